#ifndef ZK_LISTE_H
#define ZK_LISTE_H

// Liste<T>: a doubly linked list of Cell<T> with one internal cursor.
//
// Contract
// - The list owns its cells, not what pointer items point to: erase(), the
//   removals and the destructor delete cells only. Copying a list copies the
//   items (never what they point to); the copy's cursor is off.
// - The cursor is either on a cell ("in") or off the list. go_head and
//   go_last put it on the first or last cell (off for an empty list); go_next
//   moves it to the next cell, off after the last; nothing moves it otherwise
//   except the operations below that say so.
// - current() and replace_current_by_item() with the cursor off, front() and
//   pop_front() on an empty list throw the int TAB_VOID (Tableau.h).
// - insert_after_current(x) inserts after the current cell and leaves the
//   cursor where it was; with the cursor off it appends x.
// - remove_current() removes the current cell and moves the cursor to the
//   cell that followed it (off when it was the last), so that a walk can go
//   on; with the cursor off it does nothing.
// - A removal of the cell under the cursor (pop_front, remove_first) moves the
//   cursor to the following cell; erase() puts it off.
// - Equality for remove_first compares texts by characters, other items with
//   ==, as Tableau<T> does.
//
// Insertions at either end, after the cursor and removals at the cursor are
// constant time: the agenda, which inserts in the middle of a long list at a
// position found by walking it, relies on that.

#include "Cell.h"
#include "Tableau.h"

template <class T>
class Liste {
public:
    // --- construction ---
    Liste() = default;
    Liste(const Liste& other) { appendAll(other); }
    Liste& operator=(const Liste& other)
    {
        if (this != &other) {
            erase();
            appendAll(other);
        }
        return *this;
    }
    ~Liste() { erase(); }

    // --- size ---
    int size() const { return mSize; }
    bool empty() const { return mSize == 0; }

    // --- cursor ---
    void go_head() { mpCurrent = mpHead; }
    void go_next() { if (mpCurrent != nullptr) mpCurrent = mpCurrent->mpNext; }
    void go_last() { mpCurrent = mpTail; }
    bool is_current_in() const { return mpCurrent != nullptr; }
    bool is_current_off() const { return mpCurrent == nullptr; }
    T& current()
    {
        if (mpCurrent == nullptr)
            throw static_cast<int>(TAB_VOID);
        return mpCurrent->mItem;
    }
    // Saves and restores the cursor; the cell given must belong to this list
    // (or be null, which puts the cursor off).
    Cell<T>* get_currentCell() const { return mpCurrent; }
    void set_currentCell(Cell<T>* c) { mpCurrent = c; }
    // First and last cells, to walk the list without moving its cursor.
    Cell<T>* headCell() const { return mpHead; }
    Cell<T>* lastCell() const { return mpTail; }

    // --- changes at the cursor ---
    void insert_after_current(const T& x)
    {
        if (mpCurrent == nullptr) {
            push_back(x);
            return;
        }
        Cell<T>* c = new Cell<T>(x);
        c->mpPrevious = mpCurrent;
        c->mpNext = mpCurrent->mpNext;
        if (mpCurrent->mpNext != nullptr)
            mpCurrent->mpNext->mpPrevious = c;
        else
            mpTail = c;
        mpCurrent->mpNext = c;
        ++mSize;
    }
    void replace_current_by_item(const T& x) { current() = x; }
    void remove_current()
    {
        if (mpCurrent == nullptr)
            return;
        unlink(mpCurrent);
    }

    // --- changes at the ends ---
    void push_front(const T& x)
    {
        Cell<T>* c = new Cell<T>(x);
        c->mpNext = mpHead;
        if (mpHead != nullptr)
            mpHead->mpPrevious = c;
        else
            mpTail = c;
        mpHead = c;
        ++mSize;
    }
    void push_back(const T& x)
    {
        Cell<T>* c = new Cell<T>(x);
        c->mpPrevious = mpTail;
        if (mpTail != nullptr)
            mpTail->mpNext = c;
        else
            mpHead = c;
        mpTail = c;
        ++mSize;
    }
    // Removes and returns the first item.
    T pop_front()
    {
        T x = front();
        unlink(mpHead);
        return x;
    }
    T& front()
    {
        if (mpHead == nullptr)
            throw static_cast<int>(TAB_VOID);
        return mpHead->mItem;
    }
    // Removes the first item equal to x; true when there was one.
    bool remove_first(const T& x)
    {
        for (Cell<T>* c = mpHead; c != nullptr; c = c->mpNext) {
            if (zk_tab_detail::Equal(c->mItem, x)) {
                unlink(c);
                return true;
            }
        }
        return false;
    }
    // Deletes every cell (not what the items point to); the cursor goes off.
    void erase()
    {
        Cell<T>* c = mpHead;
        while (c != nullptr) {
            Cell<T>* next = c->mpNext;
            delete c;
            c = next;
        }
        mpHead = mpTail = mpCurrent = nullptr;
        mSize = 0;
    }

private:
    void appendAll(const Liste& other)
    {
        for (Cell<T>* c = other.mpHead; c != nullptr; c = c->mpNext)
            push_back(c->mItem);
    }
    // Takes c out of the list and deletes it; a cursor on c moves on.
    void unlink(Cell<T>* c)
    {
        if (mpCurrent == c)
            mpCurrent = c->mpNext;
        if (c->mpPrevious != nullptr)
            c->mpPrevious->mpNext = c->mpNext;
        else
            mpHead = c->mpNext;
        if (c->mpNext != nullptr)
            c->mpNext->mpPrevious = c->mpPrevious;
        else
            mpTail = c->mpPrevious;
        delete c;
        --mSize;
    }

    Cell<T>* mpHead = nullptr;    // first cell; null when empty
    Cell<T>* mpTail = nullptr;    // last cell; null when empty
    Cell<T>* mpCurrent = nullptr; // the cursor; null when off
    int mSize = 0;                // number of cells
};

#endif
