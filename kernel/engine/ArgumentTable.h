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
// A method with one argument (method 14 of every event: the previous event)
// keeps no block: the table's one word holds the argument's address and its
// id, packed, and the lookups answer from it as they would from a block of
// one argument. An event so costs a 48-byte block less, and the run loop
// reaches the argument in one miss instead of two. A second argument, or an
// id or address that does not pack, moves the table to a block.
//
// Contract
// - The table owns the block, not the arguments (the method deletes them).
// - Position(id) answers the position recorded for id, or -9 for an id below
//   IndexSize() without an argument; callers check the id against IndexSize()
//   first.
// - Copies as Tableau (ArgsCopy, IndexCopy) serve the accessors and the
//   reports.

#include <cstdint>

#include "platform/Pool.h"
#include "platform/Prefetch.h"
#include "platform/Tableau.h"

class Argument;

class ArgumentTable {
public:
    ArgumentTable() = default;
    ~ArgumentTable()
    {
        if (!IsSingle())
            zk_pool::Release(Held());
    }
    ArgumentTable(const ArgumentTable&) = delete;
    ArgumentTable& operator=(const ArgumentTable&) = delete;

    int Size() const { return IsSingle() ? 1 : Held() != nullptr ? Held()->count : 0; }
    Argument* operator[](int i) const { return IsSingle() ? SingleArgument() : Held()->Args()[i]; }
    int IndexSize() const { return IsSingle() ? SingleId() + 1 : Held() != nullptr ? Held()->indexEnd : 0; }
    int Position(int id) const
    {
        if (IsSingle())
            return id == SingleId() ? 0 : -9;
        return id < Held()->indexBase ? -9 : Held()->Index()[id - Held()->indexBase];
    }
    bool Contains(const Argument* a) const
    {
        for (int i = 0; i < Size(); ++i)
            if ((*this)[i] == a)
                return true;
        return false;
    }

    // Appends a unless it is there, then records the last position under id
    // (id >= 0; the new slots between it and the ids already covered -9).
    void Add(Argument* a, int id)
    {
        if (mWord == 0 && Packs(a, id)) {
            mWord = reinterpret_cast<std::uintptr_t>(a) | (std::uintptr_t(id) << kIdShift) | kSingle;
            return;
        }
        if (IsSingle()) {
            if (a == SingleArgument() && id == SingleId())
                return; // the same record again: nothing changes
            Unfold();
        }
        if (!Contains(a))
            Append(a);
        SetPosition(id, Size() - 1);
    }

    // Prefetch hints: the block (the argument itself when it is the only
    // one), answering whether arguments are left to ask for; then, once the
    // block is in the cache, the arguments it lists (their first line).
    bool PrefetchBlock() const
    {
        if (IsSingle()) {
            zk_prefetch::Line(SingleArgument());
            return false;
        }
        if (Held() == nullptr)
            return false;
        zk_prefetch::Object(Held(), 48);
        return true;
    }
    void PrefetchArguments() const
    {
        if (IsSingle())
            return; // asked for with the block
        for (int i = 0; i < Size(); ++i)
            zk_prefetch::Line(Held()->Args()[i]);
    }

    Tableau<Argument*> ArgsCopy() const
    {
        Tableau<Argument*> t(Size());
        for (int i = 0; i < Size(); ++i)
            t.push_back((*this)[i]);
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

    // The packed form of one argument: its address in the low 48 bits (an
    // argument is 8-byte aligned, so the lowest bit is free and marks the
    // form), its id in the high 16.
    static constexpr std::uintptr_t kSingle = 1;
    static constexpr int kIdShift = 48;
    static constexpr std::uintptr_t kAddressBits = (std::uintptr_t(1) << kIdShift) - 1;
    static bool Packs(const Argument* a, int id)
    {
        std::uintptr_t address = reinterpret_cast<std::uintptr_t>(a);
        return id >= 0 && id < (1 << 16) && (address & ~kAddressBits) == 0 && (address & kSingle) == 0;
    }
    bool IsSingle() const { return (mWord & kSingle) != 0; }
    Argument* SingleArgument() const { return reinterpret_cast<Argument*>(mWord & kAddressBits & ~kSingle); }
    int SingleId() const { return static_cast<int>(mWord >> kIdShift); }
    Block* Held() const { return reinterpret_cast<Block*>(mWord); }

    int IndexBase() const { return Held() != nullptr ? Held()->indexBase : 0; }

    // The packed argument moves to a block of one argument, as Append and
    // SetPosition would have made it.
    void Unfold()
    {
        Argument* a = SingleArgument();
        int id = SingleId();
        mWord = 0;
        Append(a);
        SetPosition(id, 0);
    }

    void Append(Argument* a)
    {
        Reserve(Size() + 1, IndexBase(), IndexSize());
        Held()->Args()[Held()->count++] = a;
    }
    // Records position under id (id >= 0), the new slots between it and the
    // ids already covered -9.
    void SetPosition(int id, int position)
    {
        if (IndexSize() == 0)
            Reserve(Size(), id, id + 1);
        else
            Reserve(Size(), id < IndexBase() ? id : IndexBase(), id + 1 > IndexSize() ? id + 1 : IndexSize());
        Held()->Index()[id - Held()->indexBase] = position;
    }

    // Room for `args` arguments and an index covering the ids from `base` to
    // `end`, moving to a larger block when needed (arguments rounded up to
    // 2, ids to 2); the ids newly covered get -9.
    void Reserve(int args, int base, int end)
    {
        Block* held = Held();
        if (held != nullptr && args <= held->capacity && end - base <= held->indexCapacity) {
            if (held->indexEnd == 0) // an empty index starts where it is asked to
                held->indexBase = held->indexEnd = base;
            if (base == held->indexBase) {
                while (held->indexEnd < end)
                    held->Index()[held->indexEnd++ - base] = -9;
                return;
            }
        }
        int capacity = (args + 1) & ~1;
        // Room for two ids at least: the first argument's id follows it.
        int indexCapacity = end - base > 2 ? (end - base + 1) & ~1 : 2;
        if (held != nullptr && capacity < held->capacity)
            capacity = held->capacity;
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
        if (held != nullptr) {
            b->count = held->count;
            for (int i = 0; i < b->count; ++i)
                b->Args()[i] = held->Args()[i];
            for (int id = held->indexBase; id < held->indexEnd; ++id)
                b->Index()[id - base] = held->Index()[id - held->indexBase];
            zk_pool::Release(held);
        }
        mWord = reinterpret_cast<std::uintptr_t>(b);
    }

    std::uintptr_t mWord = 0;   // 0 until the first argument; a Block*, or one argument packed (kSingle set)
};

#endif
