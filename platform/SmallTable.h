#ifndef ZK_SMALL_TABLE_H
#define ZK_SMALL_TABLE_H

// SmallTable<T, N>: a growable array of trivially copyable items whose first
// N items live inside the table itself.
//
// Why it is built this way
// An event's (process, action) list holds one or two pairs nearly always; a
// Tableau would take a heap block for them at every event made, that is at
// every step of a run. Here the first N items need no allocation, and a
// longer list moves to the heap, doubling as it grows.
//
// Contract
// - Indices are checked: an index outside the table throws the int
//   TAB_INDEX_OUT_OF_RANGE, back() on an empty table the int TAB_VOID, as a
//   Tableau does.
// - The table owns its storage, never what the items point to.
// - Not copyable; ToTableau() answers a Tableau copy of the items.

#include <cstring>
#include <new>
#include <type_traits>

#include "platform/Tableau.h"

template <class T, int N>
class SmallTable {
    static_assert(std::is_trivially_copyable<T>::value, "items are moved with memcpy");

public:
    SmallTable() : mp(mInline), mSize(0), mCapacity(N) {}
    ~SmallTable()
    {
        if (mp != mInline)
            ::operator delete(mp);
    }
    SmallTable(const SmallTable&) = delete;
    SmallTable& operator=(const SmallTable&) = delete;

    int size() const { return mSize; }
    T& operator[](int i) { check(i); return mp[i]; }
    const T& operator[](int i) const { check(i); return mp[i]; }
    T& back()
    {
        if (mSize == 0)
            throw static_cast<int>(TAB_VOID);
        return mp[mSize - 1];
    }
    void push_back(const T& x)
    {
        if (mSize == mCapacity)
            grow();
        mp[mSize++] = x;
    }
    // Inserts x before item i; i == size() appends.
    void insert(int i, const T& x)
    {
        if (i < 0 || i > mSize)
            throw static_cast<int>(TAB_INDEX_OUT_OF_RANGE);
        if (mSize == mCapacity)
            grow();
        std::memmove(mp + i + 1, mp + i, (mSize - i) * sizeof(T));
        mp[i] = x;
        ++mSize;
    }
    // Empties the table (the storage is kept).
    void erase() { mSize = 0; }
    Tableau<T> ToTableau() const
    {
        Tableau<T> t(mSize);
        for (int i = 0; i < mSize; ++i)
            t.push_back(mp[i]);
        return t;
    }

private:
    void check(int i) const
    {
        if (i < 0 || i >= mSize)
            throw static_cast<int>(TAB_INDEX_OUT_OF_RANGE);
    }
    void grow()
    {
        int capacity = mCapacity * 2;
        T* items = static_cast<T*>(::operator new(capacity * sizeof(T)));
        std::memcpy(items, mp, mSize * sizeof(T));
        if (mp != mInline)
            ::operator delete(mp);
        mp = items;
        mCapacity = capacity;
    }

    T* mp;           // the items: mInline, or a heap array
    int mSize;       // number of items
    int mCapacity;   // items mp has room for
    T mInline[N];    // the first N items' storage
};

#endif
