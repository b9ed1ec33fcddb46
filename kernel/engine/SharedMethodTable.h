#ifndef ZK_SHARED_METHOD_TABLE_H
#define ZK_SHARED_METHOD_TABLE_H

#include "platform/Pool.h"
#include "platform/Tableau.h"

class Method;

namespace zk_method_table {

// The method table of an event or a process: the methods and the index by
// id, shared between raw copies until one side changes them.
//
// Why it is built this way
// A raw copy (a postponement, a generation's successor) shares its source's
// method objects. Were the two tables copied, every step of a run would copy
// and free two heap arrays that the copy reads exactly as the source did (and
// the source is usually deleted at once). So the tables live in one counted
// block that the copy shares; the first change on either side (a method
// added) gives that side a block of its own. The methods themselves are
// shared as before, and their owner pointer is the holder's business.
//
// Contract
// - Methods() and Index() read the tables (empty ones before any method).
// - Add changes this holder's tables only.
// - ShareWith drops this holder's tables and shares other's.
// - DeleteMethods deletes every method of the table (each as its own class)
//   and leaves this holder with an empty table; a holder that still shares
//   the block keeps its table naming those methods, as a separate copy would.
class Table {
public:
    Table() = default;
    ~Table() { Drop(); }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const Tableau<Method*>& Methods() const { return mpBlock != nullptr ? mpBlock->methods : EmptyBlock().methods; }
    const Tableau<int>& Index() const { return mpBlock != nullptr ? mpBlock->index : EmptyBlock().index; }

    // Appends m unless it is there and indexes it under its id (see
    // zk_method_table::Add); answers its position.
    int Add(Method* m);
    void ShareWith(const Table& other)
    {
        if (other.mpBlock == mpBlock)
            return;
        Drop();
        mpBlock = other.mpBlock;
        if (mpBlock != nullptr)
            ++mpBlock->refs;
    }
    void DeleteMethods();
    // Forgets the tables (the methods are not deleted).
    void Drop()
    {
        if (mpBlock != nullptr && --mpBlock->refs == 0)
            delete mpBlock;
        mpBlock = nullptr;
    }
    // Whether another holder shares these tables (for tests).
    bool IsShared() const { return mpBlock != nullptr && mpBlock->refs > 1; }

private:
    struct Block {
        ZK_POOLED_CLASS
        int refs = 1;               // holders sharing this block
        Tableau<Method*> methods;   // in order of addition
        Tableau<int> index;         // position in methods by method id, -9 for none
    };
    static const Block& EmptyBlock()
    {
        static const Block empty;
        return empty;
    }
    // Gives this holder a block of its own.
    void Own();

    Block* mpBlock = nullptr;   // null until the first method
};

} // namespace zk_method_table

#endif
