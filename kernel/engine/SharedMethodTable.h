#ifndef ZK_SHARED_METHOD_TABLE_H
#define ZK_SHARED_METHOD_TABLE_H

#include <cstdint>

#include "platform/Pool.h"
#include "platform/Prefetch.h"
#include "platform/Tableau.h"

class Method;

namespace zk_method_table {

// The method table of an event or a process: the methods in the order they
// were added, and an index from method id to position (-9 for an id without
// a method), shared between raw copies until one side changes them.
//
// Why it is built this way
// - Every step of a run looks methods up by id (the process's execution, the
//   event's generation and its successor's clock) in tables that were made
//   long before and are cold in the cache. The methods and the index are
//   therefore one block: one miss reaches the index and the method pointer,
//   where two growable arrays behind a header cost three.
// - A raw copy (a postponement, a generation's successor) shares its
//   source's method objects; it shares this block too, counted, and the
//   first change on either side (a method added) gives that side a block of
//   its own. Copying the tables at every step would cost an allocation and a
//   free for tables the copy reads exactly as the source did, when the source
//   is usually deleted at once.
// - The block comes from the pool and is sized to what it holds (methods
//   rounded up to 4, index up to 4 ids, from the smallest id on).
//
// Contract
// - Size(), operator[] (0 <= i < Size()), Has(id) and Position(id, where)
//   read the tables; Position reports an id outside the index, or one
//   without a method, with TabIndexOutOfRange naming `where`, and ends the
//   run, as the lookups of zk_method_table do.
// - Add changes this holder's tables only; a negative id throws the int
//   TAB_INDEX_OUT_OF_RANGE, as storing in a Tableau index would.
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

    // --- reading ---
    int Size() const { return mpBlock != nullptr ? mpBlock->count : 0; }
    Method* operator[](int i) const { return mpBlock->Methods()[i]; }
    bool Has(int id) const
    {
        return mpBlock != nullptr && id >= mpBlock->indexBase && id < mpBlock->indexEnd &&
               mpBlock->Index()[id - mpBlock->indexBase] >= 0;
    }
    int Position(int id, const char* where) const
    {
        if (mpBlock != nullptr && id >= mpBlock->indexBase && id < mpBlock->indexEnd) {
            int position = mpBlock->Index()[id - mpBlock->indexBase];
            if (position >= 0 && position < mpBlock->count)
                return position;
        }
        ReportBadId(id, where);
        return -1;
    }
    template <class M>
    M* At(int id, const char* where) const
    {
        return static_cast<M*>(mpBlock->Methods()[Position(id, where)]);
    }
    // The first method of that name, or null (a null name matches none).
    Method* Named(const char* name) const;
    // Copies of the tables, as Tableau (the index from id 0 on, -9 below
    // the first id covered).
    Tableau<Method*> MethodsCopy() const;
    Tableau<int> IndexCopy() const;

    // --- changing ---
    // Appends m unless it is there and indexes its position under its id
    // (a later method of the same id shadows the earlier); answers that
    // position.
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
    // Assigns the bodies and arguments of other's methods to this table's,
    // position by position, as far as both go (AssignMethod).
    void AssignFrom(const Table& other) const;
    void DeleteMethods();
    // Asks for the block's first lines (header, index and method pointers of
    // a predefined table) ahead of a lookup; a hint, nothing is read.
    void Prefetch() const { zk_prefetch::Lines(mpBlock, 3 * zk_prefetch::kLine); }
    // Asks for every method of the table (the block is read: ask for it with
    // Prefetch a step before).
    void PrefetchMethods() const
    {
        if (mpBlock == nullptr)
            return;
        for (int i = 0; i < mpBlock->count; ++i)
            zk_prefetch::Object(mpBlock->Methods()[i], kMethodBytes);
    }
    // The method of that id, or null; nothing is reported (for the prefetch
    // stages, which must not stop a run).
    Method* Find(int id) const
    {
        if (mpBlock == nullptr || id < mpBlock->indexBase || id >= mpBlock->indexEnd)
            return nullptr;
        int position = mpBlock->Index()[id - mpBlock->indexBase];
        return position >= 0 && position < mpBlock->count ? mpBlock->Methods()[position] : nullptr;
    }
    // Forgets the tables (the methods are not deleted).
    void Drop()
    {
        if (mpBlock != nullptr && --mpBlock->refs == 0)
            zk_pool::Release(mpBlock);
        mpBlock = nullptr;
    }
    // Whether another holder shares these tables.
    bool IsShared() const { return mpBlock != nullptr && mpBlock->refs > 1; }

private:
    // The header, then `capacity` method pointers, then `indexCapacity` ints.
    // The index covers the ids from indexBase (the smallest id recorded) to
    // indexEnd: an event's methods have ids 11 to 17, and an index from id 0
    // would be mostly -9.
    struct Block {
        int refs;           // holders sharing this block
        int count;          // methods held
        int capacity;       // room for methods
        int indexBase;      // first id covered (0 while the index is empty)
        int indexEnd;       // ids covered end there (largest id + 1; 0 while empty)
        int indexCapacity;  // room for ids (indexEnd - indexBase <= indexCapacity)
        Method** Methods() { return reinterpret_cast<Method**>(this + 1); }
        int* Index() { return reinterpret_cast<int*>(Methods() + capacity); }
    };
    // Bytes of a typed method, for the prefetch (its class is not known here).
    static constexpr int kMethodBytes = 48;

    static Block* NewBlock(int capacity, int indexCapacity);
    // Gives this holder a block of its own with room for `methods` methods
    // and an index covering the ids from `base` to `end` (the ids newly
    // covered get -9).
    void Own(int methods, int base, int end);
    // The position recorded for id, -9 for an id below the end without one.
    int RecordedPosition(int id) const
    {
        return id < mpBlock->indexBase ? -9 : mpBlock->Index()[id - mpBlock->indexBase];
    }
    [[noreturn]] void ReportBadId(int id, const char* where) const;

    Block* mpBlock = nullptr;   // null until the first method
};

} // namespace zk_method_table

#endif
