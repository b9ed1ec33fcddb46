#ifndef ZK_SHARED_METHOD_TABLE_H
#define ZK_SHARED_METHOD_TABLE_H

#include <cstdint>

#include "platform/Pool.h"
#include "platform/Prefetch.h"
#include "platform/Tableau.h"

class Method;

namespace zk_method_table {

// The record of a predefined method class of an event or a process (a
// process's methods 1 to 7, an event's 11 to 17). Such a method is born with
// its class's predefined arguments, unset, and its class's default body, or
// none: it is the same as every other of its class until someone gives it a
// body or argument values, or asks for it by address. A table holds it as a
// reference to this record (a deferred entry) and makes it then.
struct Deferred {
    int id;
    const char* name;
    Method* (*make)();                   // a new method of the class
    void (*claim)(Method*, void* owner); // names owner as its owner
    int arguments;                       // predefined arguments a new method carries
    bool hasBody;                        // whether a new method has a (default) body
};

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
//   its own (the deferred methods of a shared block are made first, so that
//   both sides keep naming the same ones). Copying the tables at every step would cost an allocation and a
//   free for tables the copy reads exactly as the source did, when the source
//   is usually deleted at once.
// - The block comes from the pool and is sized to what it holds (methods
//   rounded up to 4, index up to 4 ids, from the smallest id on; exactly,
//   when the owner reserves room for its predefined methods).
// - A predefined method as its class makes it (unset arguments, default
//   body or none) is all of an owner's methods at birth and most often never
//   used: its entry refers to its class's record (Deferred, the low bit of
//   the entry set), and the method is made when it is first read through
//   the table (operator[], At, Named, MethodsCopy) and named as the owner the
//   table was last claimed for (Claim), as it would have been had it been
//   made at once. The deferred entry counts as a made method and as its
//   made arguments (Method::_nbConst and Argument::_nbConst when added or
//   copied, the _nbDest counters when deleted), and the method made later is
//   not counted again; under "-M" the owners make their methods at once, so
//   the traces are written where they always were, and a deferred entry
//   still there when "-M" is switched on is made before it is copied or
//   deleted, so that its copy or destruction writes its lines.
// - A raw copy names itself the owner of every method made (Claim, then
//   ForEachMade) at every step of a run, where most entries are still
//   deferred: the block keeps a mask of the positions below 32 that hold a
//   made method, so that the walk visits those only. The mask lies after
//   the index, in the 4 bytes that an odd number of index slots leaves
//   unused up to the pool's 8-byte size classes (an event's 7 predefined
//   ids, a discrete process's 3).
//
// Contract
// - Size(), operator[] (0 <= i < Size()), Has(id) and Position(id, where)
//   read the tables; Position reports an id outside the index, or one
//   without a method, with TabIndexOutOfRange naming `where`, and ends the
//   run, as the lookups of zk_method_table do.
// - Add changes this holder's tables only; a negative id throws the int
//   TAB_INDEX_OUT_OF_RANGE, as storing in a Tableau index would.
// - ShareWith drops this holder's tables and shares other's; ShareAsNew
//   shares other's in a holder that has none yet.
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
    // The method at position i (made first when it was deferred).
    Method* operator[](int i) const
    {
        Method* m = mpBlock->Methods()[i];
        return IsDeferred(m) ? Make(i) : m;
    }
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
        return static_cast<M*>((*this)[Position(id, where)]);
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
    // A table still without block takes one with room for exactly that many
    // methods and ids (its owner knows how many predefined methods it is
    // about to add): the additions then fit, where growing by fours would
    // take two or three blocks and leave room unused. Nothing else changes.
    void Reserve(int methods, int ids);
    // Room a copy of this table needs: its methods and the span of its ids.
    void ReserveAsCopyOf(const Table& other)
    {
        if (other.mpBlock != nullptr && other.mpBlock->count > 0)
            Reserve(other.mpBlock->count, other.mpBlock->indexEnd - other.mpBlock->indexBase);
    }
    // Appends a deferred entry of record d (counted as a made method with
    // its arguments) and names owner as the owner of the methods made from
    // the table's deferred entries.
    void AddDeferred(const Deferred* d, void* owner);
    // Appends a copy of other's deferred entry at position i, for owner (the
    // copy is counted, as a copied method is), and answers true; answers
    // false, changing nothing, when the entry is a method, or when "-M" is on
    // (the caller then copies other[i], which writes its trace).
    bool CopyDeferred(const Table& other, int i, void* owner);
    // The owner that methods made from deferred entries are named for: the
    // owner that last took the table's methods (a raw copy sharing them, an
    // owner claiming them back).
    void Claim(void* owner)
    {
        if (mpBlock != nullptr)
            mpBlock->claimant = owner;
    }
    // ShareWith for a holder still without tables (a raw copy being built):
    // nothing to drop.
    void ShareAsNew(const Table& other)
    {
        mpBlock = other.mpBlock;
        if (mpBlock != nullptr)
            ++mpBlock->refs;
    }
    void ShareWith(const Table& other)
    {
        if (other.mpBlock == mpBlock)
            return;
        Drop();
        ShareAsNew(other);
    }
    // Assigns the bodies and arguments of other's methods to this table's,
    // position by position, as far as both go (AssignMethod).
    void AssignFrom(const Table& other) const;
    void DeleteMethods();
    // Asks for the block's first lines (header, index and method pointers of
    // a predefined table) ahead of a lookup; a hint, nothing is read.
    void Prefetch() const { zk_prefetch::Lines(mpBlock, 3 * zk_prefetch::kLine); }
    // Asks for every made method of the table (the block is read: ask for
    // it with Prefetch a step before), by the mask of made methods.
    void PrefetchMethods() const
    {
        ForEachMade([](const Method* m) { zk_prefetch::Object(m, kMethodBytes); });
    }
    // PrefetchMethods for a table whose holder may have been deleted (see
    // Process::PrefetchForStep): the block, its mask and its method pointers
    // are read only where they lie in the pool's region, and at most the
    // first kPooledPrefetch of them; what is read is only used as an address.
    void PrefetchPooledMethods() const
    {
        const char* b = reinterpret_cast<const char*>(mpBlock);
        if (!zk_pool::IsPooled(b) || !zk_pool::IsPooled(b + sizeof(Block) + kPooledPrefetch * sizeof(Method*) - 1))
            return;
        const char* made = reinterpret_cast<const char*>(&mpBlock->Made());
        if (!zk_pool::IsPooled(made) || !zk_pool::IsPooled(made + sizeof(std::uint32_t) - 1))
            return;
        Method** methods = mpBlock->Methods();
        for (std::uint32_t bits = mpBlock->Made() & ((1u << kPooledPrefetch) - 1); bits != 0; bits &= bits - 1)
            zk_prefetch::Object(methods[__builtin_ctz(bits)], kMethodBytes);
    }
    // The method of that id, or null (a deferred one included); nothing is
    // reported or made (for the prefetch stages, which must not stop a run).
    // Each range is one unsigned comparison: an id below the index, or a
    // negative position, wraps to a large number.
    Method* Find(int id) const
    {
        if (mpBlock == nullptr)
            return nullptr;
        unsigned at = unsigned(id) - unsigned(mpBlock->indexBase);
        if (at >= unsigned(mpBlock->indexEnd) - unsigned(mpBlock->indexBase))
            return nullptr;
        unsigned position = unsigned(mpBlock->Index()[at]);
        if (position >= unsigned(mpBlock->count))
            return nullptr;
        Method* m = mpBlock->Methods()[position];
        return IsDeferred(m) ? nullptr : m;
    }
    // Whether the method at position i is still deferred and its class gives
    // it no body: it has none, and assigning it none changes nothing.
    bool IsBareAt(int i) const
    {
        Method* m = mpBlock->Methods()[i];
        return IsDeferred(m) && !Record(m)->hasBody;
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
    // Whether the entry at position i is still deferred (for tests).
    bool IsDeferredAt(int i) const { return IsDeferred(mpBlock->Methods()[i]); }
    // The record of the entry at position i while it is deferred, else null.
    const Deferred* DeferredAt(int i) const
    {
        Method* m = mpBlock->Methods()[i];
        return IsDeferred(m) ? Record(m) : nullptr;
    }
    // Whether the method at position i has a body, without making it.
    // Inline, in MethodTable.h (it reads the method's class): the run loop's
    // generation asks it at every step.
    inline bool HasBodyAt(int i) const;
    // The owner methods made from deferred entries are named for (see
    // Claim); null without a table.
    void* Claimant() const { return mpBlock != nullptr ? mpBlock->claimant : nullptr; }
    // Calls f(method) for every made method of the table, in order; the
    // deferred entries are not visited (nor made).
    template <class F>
    void ForEachMade(F f) const
    {
        if (mpBlock == nullptr)
            return;
        Method** methods = mpBlock->Methods();
        for (std::uint32_t made = mpBlock->Made(); made != 0; made &= made - 1)
            f(methods[__builtin_ctz(made)]);
        for (int i = kMaskedPositions; i < mpBlock->count; ++i)
            if (!IsDeferred(methods[i]))
                f(methods[i]);
    }

private:
    // The header, then `capacity` method pointers, then `indexCapacity` ints,
    // then the mask of made methods. The index covers the ids from indexBase
    // (the smallest id recorded) to indexEnd: an event's methods have ids 11
    // to 17, and an index from id 0 would be mostly -9.
    struct Block {
        void* claimant;     // the owner methods made from deferred entries are named for
        int refs;           // holders sharing this block
        int count;          // methods held
        int capacity;       // room for methods
        int indexBase;      // first id covered (0 while the index is empty)
        int indexEnd;       // ids covered end there (largest id + 1; 0 while empty)
        int indexCapacity;  // room for ids (indexEnd - indexBase <= indexCapacity)
        Method** Methods() { return reinterpret_cast<Method**>(this + 1); }
        int* Index() { return reinterpret_cast<int*>(Methods() + capacity); }
        // Bit i set: position i (below kMaskedPositions) holds a made method.
        std::uint32_t& Made() { return *reinterpret_cast<std::uint32_t*>(Index() + indexCapacity); }
        // Records whether position i now holds a made method.
        void Mark(int i, bool made)
        {
            if (i < kMaskedPositions)
                Made() = made ? Made() | (std::uint32_t(1) << i) : Made() & ~(std::uint32_t(1) << i);
        }
    };
    // Positions the mask of made methods covers.
    static constexpr int kMaskedPositions = 32;
    // Bytes of a typed method, for the prefetch (its class is not known here).
    static constexpr int kMethodBytes = 48;
    // Method pointers PrefetchPooledMethods reads at most (a process's
    // predefined methods are 1 to 7).
    static constexpr int kPooledPrefetch = 8;

    // A deferred entry: the record's address with the low bit set (records
    // are aligned, methods too).
    static bool IsDeferred(const Method* entry) { return (reinterpret_cast<uintptr_t>(entry) & 1) != 0; }
    static Method* Tag(const Deferred* d)
    {
        return reinterpret_cast<Method*>(reinterpret_cast<uintptr_t>(d) | 1);
    }
    static const Deferred* Record(const Method* entry)
    {
        return reinterpret_cast<const Deferred*>(reinterpret_cast<uintptr_t>(entry) & ~uintptr_t(1));
    }
    // Makes the deferred method at position i, without trace or count (it
    // was counted as an entry), names the claimant as its owner and puts it
    // in the entry's place; answers it.
    Method* Make(int i) const;
    // Makes every deferred method of the block.
    void MakeAll() const;
    // Appends entry (unless search finds it there) and indexes it under id.
    int Insert(Method* entry, int id, bool search);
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
