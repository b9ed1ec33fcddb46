/*
 * Interns non-null pointers through an open-addressed hash whose slots hold indexes into mItems,
 * so a probe compares the stored pointers themselves. InternPointer looks the pointer up first;
 * only a miss appends to mItems and then enters the new index in the slots.
 */
#include "kernel/attributes/IndexedPointers.h"

#include <new>

std::uint32_t IndexedPointers::SlotOf(void* p) const
{
    std::uint32_t s = static_cast<std::uint32_t>((reinterpret_cast<std::uintptr_t>(p) * 0x9E3779B97F4A7C15ull) >> 32) &
                      mSlotMask;
    while (mSlots[s] != 0 && mItems[mSlots[s]] != p)
        s = (s + 1) & mSlotMask;
    return s;
}

std::uint32_t IndexedPointers::InternPointer(void* p)
{
    if (mSlots != nullptr) {
        std::uint32_t s = SlotOf(p);
        if (mSlots[s] != 0)
            return mSlots[s];
    }
    if (mCount == UINT32_MAX)
        throw std::bad_alloc();
    // The first storage is the caller's (one item); later ones are ours.
    if (mCount == mCapacity)
        mItems = GrowInternTable(mItems, mCount, mCapacity, 16, mCapacity > 1);
    std::uint32_t index = mCount++;
    mItems[index] = p;
    // With 32 slots the rebuild comes when mCount reaches 17 (34 > 32) and makes 64. At least half
    // the slots thus stay empty, which is what ends the probe in SlotOf.
    if (mSlots == nullptr || 2 * std::uint64_t(mCount) > std::uint64_t(mSlotMask) + 1) {
        // Twice as many slots (at least 32), every pointer entered again.
        std::uint64_t slots = mSlots == nullptr ? 32 : 2 * (std::uint64_t(mSlotMask) + 1);
        delete[] mSlots;
        mSlots = new std::uint32_t[slots]();
        mSlotMask = static_cast<std::uint32_t>(slots - 1);
        for (std::uint32_t i = 1; i < mCount; ++i)
            mSlots[SlotOf(mItems[i])] = i;
    } else {
        mSlots[SlotOf(p)] = index;
    }
    return index;
}
