#ifndef ZK_SMALL_TABLE_H
#define ZK_SMALL_TABLE_H

// SmallTable<T, N>: a growable array of trivially copyable items whose first
// N items live inside the table itself.
//
// Why it is built this way
// An event's (process, action) list holds one or two pairs nearly always; a
// Tableau would take a heap block for them at every event made, that is at
// every step of a run. Here the first N items need no allocation, and a
// longer list moves to the heap, doubling as it grows. The heap array's
// address takes the place of the inline items (the capacity tells which
// form the table is in), so that a table costs its items and two ints: a
// million pending events carry one each.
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
    SmallTable() : mSize(0), mCapacity(N) {}
    ~SmallTable()
    {
        if (OnHeap())
            ::operator delete(mHeap);
    }
    SmallTable(const SmallTable&) = delete;
    SmallTable& operator=(const SmallTable&) = delete;

    int size() const { return mSize; }
    T& operator[](int i) { check(i); return Items()[i]; }
    const T& operator[](int i) const { check(i); return Items()[i]; }
    T& back()
    {
        if (mSize == 0)
            throw static_cast<int>(TAB_VOID);
        return Items()[mSize - 1];
    }
    void push_back(const T& x)
    {
        if (mSize == mCapacity)
            grow();
        Items()[mSize++] = x;
    }
    // Inserts x before item i; i == size() appends.
    void insert(int i, const T& x)
    {
        if (i < 0 || i > mSize)
            throw static_cast<int>(TAB_INDEX_OUT_OF_RANGE);
        if (mSize == mCapacity)
            grow();
        T* items = Items();
        std::memmove(items + i + 1, items + i, (mSize - i) * sizeof(T));
        items[i] = x;
        ++mSize;
    }
    // Empties the table (the storage is kept).
    void erase() { mSize = 0; }
    Tableau<T> ToTableau() const
    {
        Tableau<T> t(mSize);
        for (int i = 0; i < mSize; ++i)
            t.push_back(Items()[i]);
        return t;
    }

private:
    bool OnHeap() const { return mCapacity > N; }
    T* Items() { return OnHeap() ? mHeap : mInline; }
    const T* Items() const { return OnHeap() ? mHeap : mInline; }
    void check(int i) const
    {
        if (i < 0 || i >= mSize)
            throw static_cast<int>(TAB_INDEX_OUT_OF_RANGE);
    }
    void grow()
    {
        int capacity = mCapacity * 2;
        T* items = static_cast<T*>(::operator new(capacity * sizeof(T)));
        std::memcpy(items, Items(), mSize * sizeof(T));
        if (OnHeap())
            ::operator delete(mHeap);
        mHeap = items;
        mCapacity = capacity;
    }

    int mSize;       // number of items
    int mCapacity;   // room for items: N while they are inline, more once on the heap
    union {
        T mInline[N]; // the first N items' storage, while mCapacity == N
        T* mHeap;     // the heap array, once mCapacity > N
    };
};

#endif
