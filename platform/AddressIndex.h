#ifndef ZK_ADDRESS_INDEX_H
#define ZK_ADDRESS_INDEX_H

// AddressIndex: a number by address, for indexes that follow a table of
// objects (an object's rank in its table) and change at every addition and
// removal.
//
// Open addressing with linear probing in one array of (address, number)
// slots, its size a power of two and at most half full; a removal shifts
// the slots that follow back into the gap instead of leaving a tombstone,
// so that lookups stay short however many removals there were. Nothing is
// allocated per entry: a node-based map would call the allocator twice for
// each object that comes and goes.
//
// Contract: null is not a key. Find answers -1 for an absent key. One
// thread.

#include <cstddef>
#include <cstdint>
#include <vector>

class AddressIndex {
public:
    // The number of key, or -1.
    int Find(const void* key) const
    {
        if (mCount == 0)
            return -1;
        for (std::size_t i = Home(key);; i = Next(i)) {
            if (mSlots[i].key == key)
                return mSlots[i].value;
            if (mSlots[i].key == nullptr)
                return -1;
        }
    }

    // Sets the number of key, adding key when absent.
    void Set(const void* key, int value)
    {
        if (2 * (mCount + 1) > mSlots.size())
            Resize(mSlots.empty() ? 16 : 2 * mSlots.size());
        std::size_t i = Home(key);
        for (; mSlots[i].key != nullptr; i = Next(i)) {
            if (mSlots[i].key == key) {
                mSlots[i].value = value;
                return;
            }
        }
        mSlots[i] = Slot{key, value};
        ++mCount;
    }

    // Removes key; an absent key changes nothing.
    void Erase(const void* key)
    {
        if (mCount == 0)
            return;
        std::size_t gap = Home(key);
        while (mSlots[gap].key != key) {
            if (mSlots[gap].key == nullptr)
                return;
            gap = Next(gap);
        }
        // Each following slot of the run moves into the gap unless its home
        // lies cyclically after the gap, up to the slot itself.
        for (std::size_t j = Next(gap); mSlots[j].key != nullptr; j = Next(j)) {
            std::size_t home = Home(mSlots[j].key);
            bool stays = gap <= j ? (gap < home && home <= j) : (gap < home || home <= j);
            if (stays)
                continue;
            mSlots[gap] = mSlots[j];
            gap = j;
        }
        mSlots[gap] = Slot{nullptr, 0};
        --mCount;
    }

    // Removes every key, keeping room for expected keys.
    void Clear(std::size_t expected)
    {
        std::size_t size = 16;
        while (size < 2 * expected)
            size *= 2;
        mSlots.assign(size, Slot{nullptr, 0});
        SetShift(size);
        mCount = 0;
    }

    std::size_t Size() const { return mCount; }

private:
    struct Slot {
        const void* key;
        int value;
    };

    std::size_t Home(const void* key) const
    {
        // Fibonacci hashing of the address: its high bits pick the slot.
        std::uint64_t h = reinterpret_cast<std::uintptr_t>(key) * 0x9e3779b97f4a7c15ULL;
        return static_cast<std::size_t>(h >> mShift);
    }
    std::size_t Next(std::size_t i) const { return (i + 1) & (mSlots.size() - 1); }

    void Resize(std::size_t size)
    {
        std::vector<Slot> old;
        old.swap(mSlots);
        mSlots.assign(size, Slot{nullptr, 0});
        SetShift(size);
        mCount = 0;
        for (const Slot& s : old)
            if (s.key != nullptr)
                Set(s.key, s.value);
    }

    void SetShift(std::size_t size)
    {
        mShift = 64;
        for (std::size_t s = size; s > 1; s /= 2)
            --mShift;
    }

    std::vector<Slot> mSlots;
    std::size_t mCount = 0;
    int mShift = 64; // 64 - log2(size)
};

#endif
