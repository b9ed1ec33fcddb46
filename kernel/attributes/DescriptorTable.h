#ifndef ZK_DESCRIPTOR_TABLE_H
#define ZK_DESCRIPTOR_TABLE_H

// DescriptorTable<D>: the table of an entity's constants or variables, in
// order of addition, its storage taken from the kernel's pool.
//
// Why it is built this way
// Every entity holds two such tables of a dozen pointers, made with it and
// dropped with it; the layer copies entities by the thousand. Kept in a
// std::vector, each table was a block of the C heap, and grew by doubling
// while a constructor added its descriptors one by one. Here the storage is
// a block of the pool (platform/Pool.h): a copy takes its source's size at
// once, a block that a copy of the same class gave back; a new entity
// grows through blocks of 4, 8, 16... pointers, each a free-list pop.
// The sanitized build gives each block to the heap, so that an entity whose
// table is never freed is reported as a leak.
//
// Contract
// - The table owns its storage, never the descriptors (the entity does).
// - An index outside the table throws the int TAB_INDEX_OUT_OF_RANGE, as a
//   Tableau does; the entity reads only indexes its layout gave.
// - Not copyable: ToTableau() answers a Tableau copy of the items.

#include <cstring>

#include "platform/Pool.h"
#include "platform/Tableau.h"

template <class D>
class DescriptorTable {
public:
    DescriptorTable() : mp(nullptr), mSize(0), mCapacity(0) {}
    ~DescriptorTable() { zk_pool::Release(mp); }
    DescriptorTable(DescriptorTable const&) = delete;
    DescriptorTable& operator=(DescriptorTable const&) = delete;

    int size() const { return mSize; }
    bool empty() const { return mSize == 0; }
    D* operator[](int i) const
    {
        if (static_cast<unsigned>(i) >= static_cast<unsigned>(mSize))
            throw static_cast<int>(TAB_INDEX_OUT_OF_RANGE);
        return mp[i];
    }

    // Room for n items in all, in one block (a copy takes its source's size).
    void Reserve(int n)
    {
        if (n > mCapacity)
            Move(n);
    }
    // Appends d unless the table holds it; answers d's index.
    int AddIfNew(D* d)
    {
        for (int i = 0; i < mSize; ++i)
            if (mp[i] == d)
                return i;
        if (mSize == mCapacity)
            Move(mCapacity == 0 ? 4 : 2 * mCapacity);
        mp[mSize] = d;
        return mSize++;
    }
    // Forgets the items and gives the storage back.
    void Clear()
    {
        zk_pool::Release(mp);
        mp = nullptr;
        mSize = mCapacity = 0;
    }

    // The block of the items (null while none is held), for prefetch hints.
    const void* Block() const { return mp; }

    Tableau<D*> ToTableau() const
    {
        Tableau<D*> t(mSize);
        for (int i = 0; i < mSize; ++i)
            t.push_back(mp[i]);
        return t;
    }

private:
    void Move(int capacity)
    {
        auto* block = static_cast<D**>(zk_pool::Allocate(sizeof(D*) * static_cast<std::size_t>(capacity)));
        if (mSize > 0)
            std::memcpy(block, mp, sizeof(D*) * static_cast<std::size_t>(mSize));
        zk_pool::Release(mp);
        mp = block;
        mCapacity = capacity;
    }

    D** mp;
    int mSize;
    int mCapacity;
};

#endif
