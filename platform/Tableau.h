#ifndef ZK_TABLEAU_H
#define ZK_TABLEAU_H

// Tableau<T>: the growable array that holds every table of the system, and
// the free templates that work on tables of tables.
//
// Contract
// - T is a number, a text (char* or const char*) or a pointer. A table owns
//   its storage only: copying a table (copy constructor, assignment, every
//   operation that returns a table) copies the items, never what they point
//   to; erase() and the destructor never delete the items. depth_delete is the
//   one operation that deletes what the items point to.
// - Texts compare by their characters (strcmp) wherever items are compared for
//   equality (position, push_back_ifnew, remove_first, remove_all,
//   commonElement, commonTail, containsAllElements); every other T compares
//   with ==. A null text equals only a null text.
// - An index outside the table throws the int TAB_INDEX_OUT_OF_RANGE; front,
//   back and pop_front on an empty table throw the int TAB_VOID. Nothing else
//   throws (allocation failure aside). A caller that guards an access catches
//   the int and treats the item as absent, or hands it to TabIndexOutOfRange
//   (VoidArray for TAB_VOID), which report and end the run.
// - Operations that return a table by value return a copy; those that return
//   a Tableau* return a new table that the caller deletes (commonTail,
//   extract_class_named_entities, combine_nn).
// - position(x) gives the index of the first item equal to x, or -9.
// - quick_sort orders by the items' operator< (by the pointed objects'
//   operator< for pointer tables, by strcmp for texts); with a comparison
//   function cmp(x, y), an item whose comparison is negative comes first.
//
// Storage, and why it is built this way
// Tables are everywhere in an entity (its structure: components, elements,
// super-sets and their allowed classes) and in its attribute values, and a
// decision copies and deletes entities by the thousand: each table asking
// the C heap for its items, and each table made by new for itself, cost a
// trip through malloc and free and a header per block, and left the heap to
// be grown back page by page after every deletion. So:
// - the items live in one block of the kernel's pool (platform/Pool.h),
//   from the first item on (an empty table holds no block); a table that
//   outgrows the pool's largest block goes to the heap through the pool;
// - a table made by new is itself a block of the pool (16 bytes: the block
//   pointer, the size and the capacity: an entity holds seven tables and a
//   copied entity-table attribute two more, so each byte of a table is paid
//   many times over when a decision copies entities by the thousand);
// - the build with AddressSanitizer gives both to ::operator new instead,
//   so that a table never deleted is reported as a leak;
// - like the pool, tables are made, grown and freed in one thread.
// The storage grows geometrically, so that appending stays amortised
// constant. The growth step of sizeIncrement(n) makes every growth from then
// on add at least n items: a table with a block makes room for n more items
// at once when its room is below n (each geometric growth after it adds as
// many as it has); a table with no block yet keeps the step, as a negative
// capacity, until its first item, which takes a block of n items. A copy
// takes the items, not the step. T is trivially copyable: items move with
// memcpy.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "kernel/registry/CoreException.h"
#include "platform/Pool.h"

// Codes thrown as int by the containers.
enum TabErrorCode : int {
    TAB_INDEX_OUT_OF_RANGE = 1, // an index outside the table
    TAB_VOID = 2                // an item read from an empty table or list
};

namespace zk_tab_detail {

template <class T>
constexpr bool is_text_v = std::is_same_v<std::remove_cv_t<T>, char*> ||
                           std::is_same_v<std::remove_cv_t<T>, const char*>;

// Equality of two items: texts by characters, everything else by ==.
template <class T>
bool Equal(const T& a, const T& b)
{
    if constexpr (is_text_v<T>) {
        if (a == nullptr || b == nullptr)
            return a == b;
        return std::strcmp(a, b) == 0;
    } else {
        return a == b;
    }
}

// Order of two items: texts by strcmp, pointers by the pointed objects'
// operator<, everything else by operator<.
template <class T>
bool Less(const T& a, const T& b)
{
    if constexpr (is_text_v<T>) {
        return std::strcmp(a ? a : "", b ? b : "") < 0;
    } else if constexpr (std::is_pointer_v<T>) {
        return *a < *b;
    } else {
        return a < b;
    }
}

// How display() writes one item.
inline void Print(int x) { std::printf("%d ", x); }
inline void Print(unsigned x) { std::printf("%u ", x); }
inline void Print(long x) { std::printf("%ld ", x); }
inline void Print(short x) { std::printf("%d ", x); }
inline void Print(bool x) { std::printf("%d ", x ? 1 : 0); }
inline void Print(float x) { std::printf("%g ", x); }
inline void Print(double x) { std::printf("%g ", x); }
inline void Print(const char* x) { std::printf("%s ", x ? x : "NULL"); }
inline void Print(const void* x)
{
    ReportAddress(x);
    std::fputs(" ", stdout);
}

// A block for the items of a table, and its return: the pool's, or the
// heap's in the sanitized build (one block per table, whatever its size).
inline void* NewItems(std::size_t bytes)
{
#ifdef ZK_POOL_BYPASS
    return ::operator new(bytes);
#else
    return zk_pool::Allocate(bytes);
#endif
}
inline void DeleteItems(void* p)
{
#ifdef ZK_POOL_BYPASS
    ::operator delete(p);
#else
    zk_pool::Release(p);
#endif
}

} // namespace zk_tab_detail

template <class T>
class Tableau {
    static_assert(std::is_trivially_copyable<T>::value, "items move with memcpy");

public:
    // A table made by new takes a block of the pool (the heap's in the
    // sanitized build).
    static void* operator new(std::size_t n) { return zk_tab_detail::NewItems(n); }
    static void operator delete(void* p) { zk_tab_detail::DeleteItems(p); }

    // --- construction ---
    Tableau() = default;
    // An empty table with room for capacityHint items.
    explicit Tableau(int capacityHint)
    {
        if (capacityHint > 0)
            reallocate(static_cast<std::size_t>(capacityHint));
    }
    // The items of t, in a block of their size.
    Tableau(const Tableau& t)
    {
        if (t.mSize > 0) {
            reallocate(t.mSize);
            std::memcpy(mp, t.mp, t.mSize * sizeof(T));
            mSize = t.mSize;
        }
    }
    // Takes t's items; t is left empty.
    Tableau(Tableau&& t) noexcept : mp(t.mp), mSize(t.mSize), mCapacity(t.mCapacity)
    {
        t.mp = nullptr;
        t.mSize = t.mCapacity = 0;
    }
    Tableau& operator=(const Tableau& t)
    {
        if (this != &t) {
            if (t.mSize > 0 && t.mSize > mCapacity) {
                release();
                reallocate(t.mSize);
            }
            if (t.mSize > 0)
                std::memcpy(mp, t.mp, t.mSize * sizeof(T));
            mSize = t.mSize;
        }
        return *this;
    }
    Tableau& operator=(Tableau&& t) noexcept
    {
        if (this != &t) {
            release();
            mp = t.mp;
            mSize = t.mSize;
            mCapacity = t.mCapacity;
            t.mp = nullptr;
            t.mSize = t.mCapacity = 0;
        }
        return *this;
    }
    ~Tableau() { release(); }

    // --- size ---
    int size() const { return mSize; }
    // The items in place, size() of them (null when there are none), for a
    // loop that reads every item and needs no index check on each.
    const T* data() const { return mp; }
    bool empty() const { return mSize == 0; }
    // Growth step: every growth from now on adds at least n items (see the
    // contract above); n <= 0 drops a step still pending on a table with no
    // block.
    void sizeIncrement(int n)
    {
        if (mp == nullptr)
            mCapacity = n > 0 ? -n : 0;
        else if (n > mCapacity)
            reallocate(static_cast<std::size_t>(mCapacity) + static_cast<std::size_t>(n));
    }

    // --- item access (index errors throw TAB_INDEX_OUT_OF_RANGE) ---
    T& operator[](int i) { check(i); return mp[i]; }
    const T& operator[](int i) const { check(i); return mp[i]; }
    T& get_nth(int i) { check(i); return mp[i]; }
    const T& get_nth(int i) const { check(i); return mp[i]; }
    T& front() { checkNotEmpty(); return mp[0]; }
    const T& front() const { checkNotEmpty(); return mp[0]; }
    T& back() { checkNotEmpty(); return mp[mSize - 1]; }
    const T& back() const { checkNotEmpty(); return mp[mSize - 1]; }
    void set_nth(int i, const T& x) { check(i); mp[i] = x; }
    void replace_by_item(int i, const T& x) { check(i); mp[i] = x; }

    // --- adding (x may be an item of this table) ---
    void push_back(const T& x)
    {
        T item = x;
        grow();
        mp[mSize++] = item;
    }
    // Appends the items of t, in order (t may be this table).
    void push_back(const Tableau& t)
    {
        if (&t == this) {
            Tableau copy(t);
            push_back(copy);
            return;
        }
        reserveFor(mSize + t.mSize);
        if (t.mSize > 0)
            std::memcpy(mp + mSize, t.mp, t.mSize * sizeof(T));
        mSize += t.mSize;
    }
    void push_front(const T& x) { insertAt(0, x); }
    // Appends x unless an equal item is there; true when it appended.
    bool push_back_ifnew(const T& x)
    {
        if (position(x) != -9)
            return false;
        push_back(x);
        return true;
    }
    // Appends each item of t that is not there yet; the number appended.
    int push_back_ifnew(const Tableau& t)
    {
        Tableau copy(t);
        int n = 0;
        for (int i = 0; i < copy.mSize; ++i)
            n += push_back_ifnew(copy.mp[i]) ? 1 : 0;
        return n;
    }
    // Inserts x before item i; i == size() appends.
    void insert(int i, const T& x)
    {
        if (i < 0 || i > size())
            throw static_cast<int>(TAB_INDEX_OUT_OF_RANGE);
        insertAt(i, x);
    }

    // --- removing (the items are never deleted) ---
    void remove(int i) { check(i); removeAt(i); }
    // Removes the first item equal to x; true when there was one.
    bool remove_first(const T& x)
    {
        int i = position(x);
        if (i == -9)
            return false;
        removeAt(i);
        return true;
    }
    // Removes every item equal to x; the number removed.
    int remove_all(const T& x)
    {
        T item = x;
        int kept = 0;
        for (int i = 0; i < mSize; ++i)
            if (!zk_tab_detail::Equal(mp[i], item))
                mp[kept++] = mp[i];
        int n = mSize - kept;
        mSize = kept;
        return n;
    }
    // Removes and returns the first item.
    T pop_front()
    {
        checkNotEmpty();
        T x = mp[0];
        removeAt(0);
        return x;
    }
    // Empties the table (its block is kept).
    void erase() { mSize = 0; }
    // Empties the table and keeps room for capacityHint items only (a growth
    // step set before is forgotten).
    void erase(int capacityHint)
    {
        release();
        if (capacityHint > 0)
            reallocate(static_cast<std::size_t>(capacityHint));
    }

    // --- queries ---
    // Index of the first item equal to x, or -9.
    int position(const T& x) const
    {
        for (int i = 0; i < mSize; ++i)
            if (zk_tab_detail::Equal(mp[i], x))
                return i;
        return -9;
    }
    // Whether the two tables share an item.
    bool commonElement(const Tableau& t) const
    {
        for (int i = 0; i < mSize; ++i)
            if (t.position(mp[i]) != -9)
                return true;
        return false;
    }
    // A new table (the caller deletes it) of the longest ending common to
    // both tables, in their order.
    Tableau* commonTail(const Tableau& t) const
    {
        int n = 0;
        int a = size() - 1;
        int b = t.size() - 1;
        while (a - n >= 0 && b - n >= 0 && zk_tab_detail::Equal(mp[a - n], t.mp[b - n]))
            ++n;
        Tableau* tail = new Tableau(n);
        if (n > 0)
            std::memcpy(tail->mp, mp + mSize - n, n * sizeof(T));
        tail->mSize = n;
        return tail;
    }
    // Same items in the same order, compared by identity.
    bool sameElements(const Tableau& t) const { return mSize == t.mSize && std::equal(mp, mp + mSize, t.mp); }
    // The first n items are the same in both, in order (false when either
    // holds fewer than n).
    bool sameFirstElements(const Tableau& t, int n) const
    {
        if (n > size() || n > t.size())
            return false;
        return std::equal(mp, mp + n, t.mp);
    }
    // Every item of t is in this table.
    bool containsAllElements(const Tableau& t) const
    {
        for (int i = 0; i < t.mSize; ++i)
            if (position(t.mp[i]) == -9)
                return false;
        return true;
    }
    // A new table (the caller deletes it) of the entities of this table that
    // are instances of the class (their class or one below it).
    Tableau* extract_class_named_entities(int classId) const
    {
        Tableau* t = new Tableau();
        for (int i = 0; i < mSize; ++i)
            if (mp[i] != nullptr && mp[i]->IsInstanceOf(classId))
                t->push_back(mp[i]);
        return t;
    }

    // --- sorting (items a to b, both included) ---
    void quick_sort(int a, int b)
    {
        sortRange(a, b, [](const T& x, const T& y) { return zk_tab_detail::Less(x, y); });
    }
    void quick_sort_inverse(int a, int b)
    {
        sortRange(a, b, [](const T& x, const T& y) { return zk_tab_detail::Less(y, x); });
    }
    // cmp(x, y) < 0 puts x before y.
    template <class Cmp>
    void quick_sort(int a, int b, Cmp cmp)
    {
        sortRange(a, b, [&](const T& x, const T& y) { return cmp(x, y) < 0; });
    }
    template <class Cmp>
    void quick_sort_inverse(int a, int b, Cmp cmp)
    {
        sortRange(a, b, [&](const T& x, const T& y) { return cmp(y, x) < 0; });
    }

    // --- display on standard output ---
    // Each item followed by a blank: numbers in decimal, texts as they are,
    // pointers as addresses.
    void display() const
    {
        for (int i = 0; i < mSize; ++i) {
            const T& x = mp[i];
            if constexpr (std::is_pointer_v<T> && !zk_tab_detail::is_text_v<T>)
                zk_tab_detail::Print(static_cast<const void*>(x));
            else
                zk_tab_detail::Print(x);
        }
    }
    // The instance name of each entity followed by a blank ("NULL" for a
    // null item).
    void display_names() const
    {
        for (int i = 0; i < mSize; ++i) {
            const T& x = mp[i];
            std::fputs(x != nullptr ? x->InstanceName() : "NULL", stdout);
            std::fputs(" ", stdout);
        }
    }

private:
    void check(int i) const
    {
        if (i < 0 || i >= mSize)
            throw static_cast<int>(TAB_INDEX_OUT_OF_RANGE);
    }
    void checkNotEmpty() const
    {
        if (mSize == 0)
            throw static_cast<int>(TAB_VOID);
    }
    // Makes room for one more item, honouring the growth step.
    void grow()
    {
        if (mSize >= mCapacity)
            reserveFor(mSize + 1);
    }
    // Room for n items: twice the room, or n if more; a table with no block
    // and a pending step (negative capacity) takes the step's room, or n if
    // more, at its first item.
    void reserveFor(int n)
    {
        if (n <= mCapacity)
            return;
        if (mCapacity < 0) {
            if (n > 0)
                reallocate(static_cast<std::size_t>(std::max(n, -mCapacity)));
            return;
        }
        std::size_t cap = static_cast<std::size_t>(mCapacity);
        reallocate(std::max(cap * 2, static_cast<std::size_t>(n)));
    }
    // Moves the items into a new block with room for at least capacity
    // items (the whole block is used: a block of the pool is a multiple of
    // 8 bytes).
    void reallocate(std::size_t capacity)
    {
        std::size_t bytes = (capacity * sizeof(T) + 7) & ~std::size_t(7);
        T* items = static_cast<T*>(zk_tab_detail::NewItems(bytes));
        if (mSize > 0)
            std::memcpy(items, mp, mSize * sizeof(T));
        zk_tab_detail::DeleteItems(mp);
        mp = items;
        mCapacity = static_cast<int>(bytes / sizeof(T));
    }
    // Gives the block back; the table is empty and holds none.
    void release()
    {
        if (mp != nullptr)
            zk_tab_detail::DeleteItems(mp);
        mp = nullptr;
        mSize = mCapacity = 0;
    }
    void insertAt(int i, const T& x)
    {
        T item = x;
        grow();
        std::memmove(mp + i + 1, mp + i, (mSize - i) * sizeof(T));
        mp[i] = item;
        ++mSize;
    }
    void removeAt(int i)
    {
        std::memmove(mp + i, mp + i + 1, (mSize - i - 1) * sizeof(T));
        --mSize;
    }
    template <class Less>
    void sortRange(int a, int b, Less less)
    {
        if (a > b)
            return;
        check(a);
        check(b);
        std::sort(mp + a, mp + b + 1, less);
    }

    T* mp = nullptr;   // the items, in order: a block of mCapacity items, or null when none was needed
    int mSize = 0;     // items held, 0 <= mSize <= mCapacity while there is a block
    int mCapacity = 0; // items the block has room for; with no block, 0, or -n for a pending step n
};

// --- reporters of container errors ---

// Reports an index error caught from a table: where names the operation that
// failed, index the index it asked for. With exitFlag the run ends with the
// failure status; otherwise the report is written and the call returns.
// This form takes the table's size and address, for tables that are not a
// Tableau.
inline void TabIndexOutOfRange(int code, const char* where, int size, const void* table, int index,
                               bool exitFlag)
{
    ReportBanner("TabIndexOutOfRange");
    std::printf("\n!!! Dans '%s', accès à l'indice %d d'un tableau de %d élément(s) (", where, index, size);
    ReportAddress(table);
    std::printf(").\n!!! Code d'erreur du conteneur : %d", code);
    if (exitFlag)
        exitOnException(Z_EXIT_FAILURE);
}

template <class T>
void TabIndexOutOfRange(int code, const char* where, const Tableau<T>& t, int index, bool exitFlag)
{
    TabIndexOutOfRange(code, where, t.size(), &t, index, exitFlag);
}

template <class T>
void TabIndexOutOfRange(int code, const char* where, const Tableau<T>* t, int index, bool exitFlag)
{
    if (t == nullptr) {
        ReportBanner("TabIndexOutOfRange");
        std::printf("\n!!! Dans '%s', accès à l'indice %d d'un tableau inexistant.", where, index);
        std::printf("\n!!! Code d'erreur du conteneur : %d", code);
        if (exitFlag)
            exitOnException(Z_EXIT_FAILURE);
        return;
    }
    TabIndexOutOfRange(code, where, *t, index, exitFlag);
}

// Reports an item read from an empty table.
template <class T>
void VoidArray(int code, const char* where, const Tableau<T>& t, bool exitFlag)
{
    ReportBanner("VoidArray");
    std::printf("\n!!! Dans '%s', lecture d'un élément d'un tableau vide (", where);
    ReportAddress(&t);
    std::printf(").\n!!! Code d'erreur du conteneur : %d", code);
    if (exitFlag)
        exitOnException(Z_EXIT_FAILURE);
}

template <class T>
void VoidArray(int code, const char* where, const Tableau<T>* t, bool exitFlag)
{
    ReportBanner("VoidArray");
    std::printf("\n!!! Dans '%s', lecture d'un élément d'un tableau vide (", where);
    ReportAddress(t);
    std::printf(").\n!!! Code d'erreur du conteneur : %d", code);
    if (exitFlag)
        exitOnException(Z_EXIT_FAILURE);
}

// --- free templates on tables ---

// Stores x at index i, first extending the table with -9 up to i. A negative
// index throws TAB_INDEX_OUT_OF_RANGE.
template <class N, class X>
void set_nth_num(Tableau<N>& t, int i, X x)
{
    if (i < 0)
        throw static_cast<int>(TAB_INDEX_OUT_OF_RANGE);
    while (t.size() <= i)
        t.push_back(static_cast<N>(-9));
    t[i] = static_cast<N>(x);
}

// Stores p at index i, first extending the table with null up to i. A
// negative index throws TAB_INDEX_OUT_OF_RANGE.
template <class P, class Q>
void set_nth_obj(Tableau<P*>& t, int i, Q p)
{
    if (i < 0)
        throw static_cast<int>(TAB_INDEX_OUT_OF_RANGE);
    while (t.size() <= i)
        t.push_back(nullptr);
    t[i] = p;
}

// Deletes what every item points to (rows of a table of tables included,
// not what the rows hold) and empties the table.
template <class P>
void depth_delete(Tableau<P*>& t)
{
    for (int i = 0; i < t.size(); ++i)
        delete t[i];
    t.erase();
}

// Deletes what every item points to, then the table itself.
template <class P>
void depth_delete(Tableau<P*>* t)
{
    if (t == nullptr)
        return;
    depth_delete(*t);
    delete t;
}

// Appends x to row i of a table of tables. Missing rows up to i are created
// (new empty tables, owned by whoever owns t: depth_delete frees them).
template <class X, class Y>
void push_back_in_row(Tableau<Tableau<X>*>& t, int i, Y x)
{
    if (i < 0)
        throw static_cast<int>(TAB_INDEX_OUT_OF_RANGE);
    while (t.size() <= i)
        t.push_back(new Tableau<X>());
    if (t[i] == nullptr)
        t[i] = new Tableau<X>();
    t[i]->push_back(x);
}

// Item j of row i of a table of tables; a missing row or item throws
// TAB_INDEX_OUT_OF_RANGE.
template <class X>
X& get_nth_elem(Tableau<Tableau<X>*>& t, int i, int j)
{
    Tableau<X>* row = t[i];
    if (row == nullptr)
        throw static_cast<int>(TAB_INDEX_OUT_OF_RANGE);
    return (*row)[j];
}

// Product of two tables of tables: a new table of new tables, each a row of a
// followed by a row of b, rows of a in the outer order; while a is empty, new
// copies of b's rows. The caller deletes the result (depth_delete); a and b
// are left as they are.
template <class X>
Tableau<Tableau<X>*>* combine_nn(const Tableau<Tableau<X>*>& a, const Tableau<Tableau<X>*>& b)
{
    auto* product = new Tableau<Tableau<X>*>();
    if (a.empty()) {
        for (int j = 0; j < b.size(); ++j)
            product->push_back(b[j] ? new Tableau<X>(*b[j]) : new Tableau<X>());
        return product;
    }
    for (int i = 0; i < a.size(); ++i) {
        for (int j = 0; j < b.size(); ++j) {
            auto* row = a[i] ? new Tableau<X>(*a[i]) : new Tableau<X>();
            if (b[j])
                row->push_back(*b[j]);
            product->push_back(row);
        }
    }
    return product;
}

#endif
