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
// - Position(id) answers the position recorded for id, or -9 for an id below
//   IndexSize() without an argument; callers check the id against IndexSize()
//   first.
// - Copies as Tableau (ArgsCopy, IndexCopy) serve the accessors and the
//   reports.

#include "platform/Pool.h"
#include "platform/Prefetch.h"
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
    int IndexSize() const { return mpBlock != nullptr ? mpBlock->indexEnd : 0; }
    int Position(int id) const { return id < mpBlock->indexBase ? -9 : mpBlock->Index()[id - mpBlock->indexBase]; }
    bool Contains(const Argument* a) const
    {
        for (int i = 0; i < Size(); ++i)
            if (mpBlock->Args()[i] == a)
                return true;
        return false;
    }

    void Append(Argument* a)
    {
        Reserve(Size() + 1, IndexBase(), IndexSize());
        mpBlock->Args()[mpBlock->count++] = a;
    }
    // Records position under id (id >= 0), the new slots between it and the
    // ids already covered -9.
    void SetPosition(int id, int position)
    {
        if (IndexSize() == 0)
            Reserve(Size(), id, id + 1);
        else
            Reserve(Size(), id < IndexBase() ? id : IndexBase(), id + 1 > IndexSize() ? id + 1 : IndexSize());
        mpBlock->Index()[id - mpBlock->indexBase] = position;
    }

    // Prefetch hints: the block; then, once it is in the cache, the
    // arguments it lists (their first line).
    void PrefetchBlock() const { zk_prefetch::Object(mpBlock, 48); }
    void PrefetchArguments() const
    {
        for (int i = 0; i < Size(); ++i)
            __builtin_prefetch(mpBlock->Args()[i]);
    }

    Tableau<Argument*> ArgsCopy() const
    {
        Tableau<Argument*> t(Size());
        for (int i = 0; i < Size(); ++i)
            t.push_back(mpBlock->Args()[i]);
        return t;
    }
    // The index from id 0 on, as one table (-9 below the first id covered).
    Tableau<int> IndexCopy() const
    {
        Tableau<int> t(IndexSize());
        for (int id = 0; id < IndexSize(); ++id)
            t.push_back(Position(id));
        return t;
    }

private:
    // The header, then `capacity` argument pointers, then `indexCapacity`
    // ints. The index covers the ids from indexBase (the smallest id
    // recorded) to indexEnd: the predefined arguments have ids from 11 up,
    // and an index from id 0 would be mostly -9.
    struct Block {
        int count;          // arguments held
        int capacity;       // room for arguments
        int indexBase;      // first id covered (0 while the index is empty)
        int indexEnd;       // ids covered end there (largest id + 1; 0 while empty)
        int indexCapacity;  // room for ids (indexEnd - indexBase <= indexCapacity)
        int unused;         // keeps the argument pointers 8-byte aligned
        Argument** Args() { return reinterpret_cast<Argument**>(this + 1); }
        int* Index() { return reinterpret_cast<int*>(Args() + capacity); }
    };

    int IndexBase() const { return mpBlock != nullptr ? mpBlock->indexBase : 0; }

    // Room for `args` arguments and an index covering the ids from `base` to
    // `end`, moving to a larger block when needed (arguments rounded up to
    // 2, ids to 2); the ids newly covered get -9.
    void Reserve(int args, int base, int end)
    {
        if (mpBlock != nullptr && args <= mpBlock->capacity && end - base <= mpBlock->indexCapacity) {
            if (mpBlock->indexEnd == 0) // an empty index starts where it is asked to
                mpBlock->indexBase = mpBlock->indexEnd = base;
            if (base == mpBlock->indexBase) {
                while (mpBlock->indexEnd < end)
                    mpBlock->Index()[mpBlock->indexEnd++ - base] = -9;
                return;
            }
        }
        int capacity = (args + 1) & ~1;
        // Room for two ids at least: the first argument's id follows it.
        int indexCapacity = end - base > 2 ? (end - base + 1) & ~1 : 2;
        if (mpBlock != nullptr && capacity < mpBlock->capacity)
            capacity = mpBlock->capacity;
        Block* b = static_cast<Block*>(
            zk_pool::Allocate(sizeof(Block) + capacity * sizeof(Argument*) + indexCapacity * sizeof(int)));
        b->count = 0;
        b->capacity = capacity;
        b->indexBase = base;
        b->indexEnd = end;
        b->indexCapacity = indexCapacity;
        b->unused = 0;
        for (int id = base; id < end; ++id)
            b->Index()[id - base] = -9;
        if (mpBlock != nullptr) {
            b->count = mpBlock->count;
            for (int i = 0; i < b->count; ++i)
                b->Args()[i] = mpBlock->Args()[i];
            for (int id = mpBlock->indexBase; id < mpBlock->indexEnd; ++id)
                b->Index()[id - base] = mpBlock->Index()[id - mpBlock->indexBase];
            zk_pool::Release(mpBlock);
        }
        mpBlock = b;
    }

    Block* mpBlock = nullptr;   // null until the first argument
};

#endif
