#ifndef ZK_INDEXED_POINTERS_H
#define ZK_INDEXED_POINTERS_H

// IndexedPointers: a process-wide table that names borrowed objects by a
// 4-byte index, for the descriptors' pointers to objects that few of them
// name (a descriptor's time series, a variable's value monitor).
//
// Why it is built this way
// Every descriptor held an 8-byte pointer to each, null in nearly every
// descriptor of a run, and an entity carries a dozen descriptors that the
// activity layer copies by the thousand. An index is half the bytes, and
// reading the object is one more indexed read, of a small table that stays
// in the caches, on paths (a recorded or a monitored change) that already
// call out of line.
//
// Contract
// - Index 0 names null. Intern(p) answers the index of p, entered when new;
//   At(Intern(p)) == p. The same pointer always has the same index, so an
//   index compares as the pointer did.
// - Entries are never removed: a pointer, once entered, keeps its index for
//   the whole process (an object deleted and another made at its address
//   share it, as the pointers did). The table grows with the objects ever
//   named, which are few beside the descriptors that name them.
// - The table is usable before main (constant-initialised: index 0 only).
// - One thread, as the kernel.

#include <cstdint>
#include <cstring>

// Grows a process-wide interning table's storage (items, the first count of
// them held) to twice its capacity, or to minimum when smaller, at most
// 2^32 - 1 items; the items move with memcpy. The old storage is freed when
// owned: a table's first storage is a static array, readable before main.
// Answers the new storage; capacity becomes its room.
template <class T>
T* GrowInternTable(T* items, std::uint32_t count, std::uint32_t& capacity, std::uint32_t minimum, bool owned)
{
    std::uint32_t next = capacity < minimum ? minimum : (capacity > UINT32_MAX / 2 ? UINT32_MAX : 2 * capacity);
    T* grown = new T[next];
    std::memcpy(grown, items, sizeof(T) * count);
    if (owned)
        delete[] items;
    capacity = next;
    return grown;
}

class IndexedPointers {
public:
    // A table holding index 0 alone, in first (one null item).
    constexpr explicit IndexedPointers(void** first) : mItems(first) {}

    void* At(std::uint32_t index) const { return mItems[index]; }
    // The index of p (0 for null, answered inline: every new descriptor
    // enters its null series); throws std::bad_alloc when the table already
    // holds 2^32 - 1 pointers or cannot grow.
    std::uint32_t Intern(void* p) { return p == nullptr ? 0 : InternPointer(p); }

    IndexedPointers(IndexedPointers const&) = delete;
    IndexedPointers& operator=(IndexedPointers const&) = delete;

private:
    // Intern for a pointer that is not null.
    std::uint32_t InternPointer(void* p);
    // Where p is, or is to be entered, in the open-addressing index.
    std::uint32_t SlotOf(void* p) const;

    void** mItems;                // the pointers by index; mItems[0] is null
    std::uint32_t mCount = 1;     // pointers held, index 0 included
    std::uint32_t mCapacity = 1;  // room in mItems
    std::uint32_t* mSlots = nullptr; // the index of the pointer in each slot (0: empty); null until the first entry
    std::uint32_t mSlotMask = 0;  // slot count - 1 (a power of two, at least twice mCount)
};

#endif
