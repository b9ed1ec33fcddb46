#ifndef ZK_ARGUMENT_TABLE_H
#define ZK_ARGUMENT_TABLE_H

// The argument table of a method: its arguments in order of addition and an
// index from argument id to position (-9 for an id without an argument).
//
// Why it is built this way
// Bodies read and set their arguments by id at every run of a method (the
// generation sets the previous event into method 14's argument 13 at every
// step). Kept as two growable arrays behind two headers, a lookup follows
// three pointers into memory that is cold by then; here the arguments and
// the index are one pooled block, sized to what it holds, that one miss
// reaches. The method keeps one pointer instead of two tables.
//
// Contract
// - The table owns the block, not the arguments (the method deletes them).
// - Position(id) answers the position recorded for id, or -9 for an id inside
//   the index without an argument; callers check the id against IndexSize()
//   first.
// - Copies as Tableau (ArgsCopy, IndexCopy) serve the accessors and the
//   reports.

#include "platform/Pool.h"
#include "platform/Tableau.h"

class Argument;

class ArgumentTable {
public:
    ArgumentTable() = default;
    ~ArgumentTable() { zk_pool::Release(mpBlock); }
    ArgumentTable(const ArgumentTable&) = delete;
    ArgumentTable& operator=(const ArgumentTable&) = delete;

    int Size() const { return mpBlock != nullptr ? mpBlock->count : 0; }
    Argument* operator[](int i) const { return mpBlock->Args()[i]; }
    int IndexSize() const { return mpBlock != nullptr ? mpBlock->indexSize : 0; }
    int Position(int id) const { return mpBlock->Index()[id]; }
    bool Contains(const Argument* a) const
    {
        for (int i = 0; i < Size(); ++i)
            if (mpBlock->Args()[i] == a)
                return true;
        return false;
    }

    void Append(Argument* a)
    {
        Reserve(Size() + 1, IndexSize());
        mpBlock->Args()[mpBlock->count++] = a;
    }
    // Records position under id (id >= 0), the new slots before it -9.
    void SetPosition(int id, int position)
    {
        Reserve(Size(), id + 1 > IndexSize() ? id + 1 : IndexSize());
        while (mpBlock->indexSize <= id)
            mpBlock->Index()[mpBlock->indexSize++] = -9;
        mpBlock->Index()[id] = position;
    }

    Tableau<Argument*> ArgsCopy() const
    {
        Tableau<Argument*> t(Size());
        for (int i = 0; i < Size(); ++i)
            t.push_back(mpBlock->Args()[i]);
        return t;
    }
    Tableau<int> IndexCopy() const
    {
        Tableau<int> t(IndexSize());
        for (int i = 0; i < IndexSize(); ++i)
            t.push_back(mpBlock->Index()[i]);
        return t;
    }

private:
    // The header, then `capacity` argument pointers, then `indexCapacity` ints.
    struct Block {
        int count;          // arguments held
        int capacity;       // room for arguments
        int indexSize;      // ids covered (largest id + 1)
        int indexCapacity;  // room for ids
        Argument** Args() { return reinterpret_cast<Argument**>(this + 1); }
        int* Index() { return reinterpret_cast<int*>(Args() + capacity); }
    };

    // Room for `args` arguments and ids below `ids`, moving to a larger
    // block when needed (arguments rounded up to 2, ids to 4).
    void Reserve(int args, int ids)
    {
        if (mpBlock != nullptr && args <= mpBlock->capacity && ids <= mpBlock->indexCapacity)
            return;
        int capacity = (args + 1) & ~1;
        int indexCapacity = (ids + 3) & ~3;
        if (mpBlock != nullptr) {
            if (capacity < mpBlock->capacity)
                capacity = mpBlock->capacity;
            if (indexCapacity < mpBlock->indexCapacity)
                indexCapacity = mpBlock->indexCapacity;
        }
        Block* b = static_cast<Block*>(
            zk_pool::Allocate(sizeof(Block) + capacity * sizeof(Argument*) + indexCapacity * sizeof(int)));
        b->count = 0;
        b->capacity = capacity;
        b->indexSize = 0;
        b->indexCapacity = indexCapacity;
        if (mpBlock != nullptr) {
            b->count = mpBlock->count;
            b->indexSize = mpBlock->indexSize;
            for (int i = 0; i < b->count; ++i)
                b->Args()[i] = mpBlock->Args()[i];
            for (int i = 0; i < b->indexSize; ++i)
                b->Index()[i] = mpBlock->Index()[i];
            zk_pool::Release(mpBlock);
        }
        mpBlock = b;
    }

    Block* mpBlock = nullptr;   // null until the first argument
};

#endif
