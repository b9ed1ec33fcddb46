#ifndef ZK_BTREE_MAP_H
#define ZK_BTREE_MAP_H

// BTreeMap<V>: an ordered map from 64-bit integer keys to small values, for
// the indexes that the run loop searches at every step (the agenda's index
// of (clock, degree) groups).
//
// Why it is built this way
// A balanced binary tree (std::map) answers lower_bound by walking about
// log2(n) nodes that were allocated one by one and lie anywhere in memory:
// with a million pending events that is some twenty cache misses per search,
// and the search is most of an insertion into the agenda. A B+ tree keeps up
// to kLeafKeys keys side by side in one leaf and up to kInnerChildren children
// in one inner node, so a search reads four or five nodes at that size, each
// a few neighbouring cache lines searched in two rounds of parallel loads
// (CountTo).
//
// Layout
// - Leaves hold the keys (up to 30, fewer when the values are large) and
//   their values in a parallel array, in decreasing order: the smallest key
//   of a leaf is its last, so that taking the smallest key of the map (the
//   agenda's pop, at every step) only shortens the first leaf, where an
//   increasing order would shift all of it. Leaves are linked both ways in
//   key order, so that the next key after a leaf's largest one is one step
//   away and the smallest key is always mFirst's last. Below, a leaf's
//   "rank" i counts from its smallest key (rank 0, stored at n - 1).
// - An inner node holds nc children and nc - 1 separators: every key under
//   child[i] is below keys[i], every key under child[i + 1] is at or above
//   keys[i]. Separators are bounds, not copies of live keys: erasing a key
//   leaves them as they are.
// - Every node is non-empty, except a root leaf of an empty map. A leaf left
//   with few keys by an erase is folded into a neighbour of the same parent
//   when both fit in one leaf, so leaves stay reasonably full under the
//   agenda's pattern (erase at the front, insert anywhere); inner nodes are
//   removed only when they lose their last child.
// - Nodes come from zk_pool (a step that splits or drops a node reuses the
//   block another one gave back), and the root's height is kept, so a search
//   knows when it has reached a leaf.
//
// Contract
// - V is trivially copyable (it is moved with plain assignment).
// - Insert(k, v) requires k absent. Erase(k) requires k present.
// - A V* answered by a query stays valid until the next Insert, Erase or
//   Clear: values move between nodes when nodes split or fold.
// - Not copyable; one thread.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/Pool.h"
#include "platform/Prefetch.h"

template <class V>
class BTreeMap {
    struct Leaf;
    // A key as the nodes store it: its sign bit flipped, so that stored keys
    // compare as unsigned numbers in the order of the keys (a search counts
    // the keys below its own with a compare and a subtract-with-borrow each).
    typedef std::uint64_t Stored;
    static Stored Bias(std::int64_t k) { return static_cast<Stored>(k) ^ (Stored(1) << 63); }
    static std::int64_t Unbias(Stored s) { return static_cast<std::int64_t>(s ^ (Stored(1) << 63)); }

public:
    // Keys per leaf at most: 30, or fewer for larger values, so that a leaf
    // stays a block of the pool.
    static constexpr int kLeafKeys =
        std::min<int>(30, int((zk_pool::kMaxPooled - 3 * sizeof(void*)) / (sizeof(Stored) + sizeof(V))));
    static constexpr int kInnerChildren = 32; // children per inner node at most

    BTreeMap() : mpRoot(NewLeaf()), mpFirst(static_cast<Leaf*>(mpRoot)) {}
    ~BTreeMap()
    {
        FreeTree(mpRoot, mHeight);
    }
    BTreeMap(const BTreeMap&) = delete;
    BTreeMap& operator=(const BTreeMap&) = delete;

    // Where a search found that an absent key would go: its leaf and its
    // place in the leaf. Only FindOrPlace fills it; it holds until the next
    // change of the map.
    class Place {
        friend class BTreeMap;
        Leaf* leaf = nullptr;
        int at = 0;

    public:
        // Whether the key searched for would be the smallest of the map.
        bool Smallest() const { return at == 0 && leaf != nullptr && leaf->prev == nullptr; }
    };

    // --- queries -------------------------------------------------------------
    std::int64_t Size() const { return mSize; }
    bool Empty() const { return mSize == 0; }
    // Value of k, or null when k is absent.
    V* Find(std::int64_t k)
    {
        Leaf* l = LeafFor(k);
        int i = LeafLowerBound(l, k);
        return i < l->n && KeyAt(l, i) == k ? ValAt(l, i) : nullptr;
    }
    // Value of k, or null when k is absent; *place then tells where k would
    // be inserted (see InsertAt). Only k's leaf is read: an insertion needs
    // neither the key after an absent k, which may lie in the next leaf, nor
    // the neighbours of k, which may lie in the leaves on either side (at
    // large n each a line from main memory).
    V* FindOrPlace(std::int64_t k, Place* place)
    {
        Leaf* l = LeafFor(k);
        int i = LeafLowerBound(l, k);
        if (i < l->n && KeyAt(l, i) == k)
            return ValAt(l, i);
        place->leaf = l;
        place->at = i;
        return nullptr;
    }
    // Value of the smallest key at or above k, or null when there is none;
    // *key receives that key.
    V* LowerBound(std::int64_t k, std::int64_t* key)
    {
        Leaf* l = LeafFor(k);
        int i = LeafLowerBound(l, k);
        if (i == l->n) {
            l = l->next;
            if (l == nullptr)
                return nullptr;
            i = 0;
        }
        *key = KeyAt(l, i);
        return ValAt(l, i);
    }
    // LowerBound(k, key), and besides the values of its neighbours in key
    // order, from the same descent: *below the value of the largest key
    // under k, *above that of the smallest key above the one answered (each
    // null when there is none; *above is null when nothing is answered).
    V* LowerBound(std::int64_t k, std::int64_t* key, V** below, V** above)
    {
        Leaf* l = LeafFor(k);
        int i = LeafLowerBound(l, k);
        if (i > 0)
            *below = ValAt(l, i - 1);
        else
            *below = l->prev != nullptr ? ValAt(l->prev, l->prev->n - 1) : nullptr;
        if (i == l->n) {
            l = l->next;
            if (l == nullptr) {
                *above = nullptr;
                return nullptr;
            }
            i = 0;
        }
        *key = KeyAt(l, i);
        if (i + 1 < l->n)
            *above = ValAt(l, i + 1);
        else
            *above = l->next != nullptr ? ValAt(l->next, 0) : nullptr;
        return ValAt(l, i);
    }
    // Calls f(value) on every value, in key order; f may change the values,
    // not the keys or the map.
    template <class F>
    void ForEach(F f)
    {
        for (Leaf* l = mpFirst; l != nullptr; l = l->next)
            for (int i = l->n - 1; i >= 0; --i)
                f(l->vals[i]);
    }
    // Value of the smallest key above k (k below the largest int64), or
    // null when there is none; *key receives that key. When that key lies in
    // the first leaf, it is found by a scan from the smallest key, without
    // a descent: a walk from the head of the agenda asks for the keys right
    // after the first ones.
    V* After(std::int64_t k, std::int64_t* key)
    {
        Leaf* l = mpFirst;
        const Stored s = Bias(k);
        if (l->n > 0 && l->keys[0] > s) {
            const Stored* at = l->keys + l->n - 1;
            while (*at <= s)
                --at;
            *key = Unbias(*at);
            return &l->vals[at - l->keys];
        }
        return LowerBound(k + 1, key);
    }
    // Value of the largest key, or null when empty; *key receives that key.
    V* Last(std::int64_t* key)
    {
        if (mSize == 0)
            return nullptr;
        void* node = mpRoot;
        for (int level = 0; level < mHeight; ++level) {
            const Inner* p = static_cast<const Inner*>(node);
            node = p->child[p->nc - 1];
        }
        Leaf* l = static_cast<Leaf*>(node);
        *key = Unbias(l->keys[0]);
        return &l->vals[0];
    }
    // A walk of the values in key order from the smallest: each Next()
    // answers the next value, null past the largest key. Valid until the
    // next change of the map (the values answered may be changed, not the
    // keys). Made for walks of a few values (the agenda's first groups, at
    // every step of a run): a compare and a decrement per value within a
    // leaf, no call.
    class Ascending {
        friend class BTreeMap;
        Leaf* l;
        V* v; // the last value answered; the smallest of l is at vals[n - 1]
        explicit Ascending(Leaf* first) : l(first), v(first->vals + first->n) {}

    public:
        V* Next()
        {
            if (v == l->vals) {
                l = l->next;
                if (l == nullptr)
                    return nullptr;
                v = l->vals + l->n;
            }
            return --v;
        }
    };
    Ascending FromSmallest() { return Ascending(mpFirst); }
    // Value of the smallest key, or null when empty; *key receives that key.
    V* First(std::int64_t* key)
    {
        if (mSize == 0)
            return nullptr;
        *key = KeyAt(mpFirst, 0);
        return ValAt(mpFirst, 0);
    }

    // --- changes ---------------------------------------------------------------
    // Adds k with value v (k must be absent); answers where v is stored.
    V* Insert(std::int64_t k, const V& v)
    {
        Path path;
        Leaf* l = Descend(k, path);
        int i = LeafLowerBound(l, k);
        ++mSize;
        if (l->n < kLeafKeys)
            return PutInLeaf(l, i, k, v);
        // Full: the upper half (ranks half and above, stored first) goes to
        // a new leaf on the right, the lower half moves to the front of l,
        // and the new key goes to whichever half its rank falls in.
        Leaf* r = NewLeaf();
        const int half = kLeafKeys / 2;
        r->n = kLeafKeys - half;
        std::memcpy(r->keys, l->keys, sizeof(Stored) * r->n);
        std::copy(l->vals, l->vals + r->n, r->vals);
        std::memmove(l->keys, l->keys + r->n, sizeof(Stored) * half);
        std::copy(l->vals + r->n, l->vals + kLeafKeys, l->vals);
        l->n = half;
        std::fill(l->keys + half, l->keys + kLeafKeys, kKeyFiller);
        r->next = l->next;
        r->prev = l;
        if (l->next != nullptr)
            l->next->prev = r;
        l->next = r;
        V* at = i <= half ? PutInLeaf(l, i, k, v) : PutInLeaf(r, i - half, k, v);
        AddChild(path, mHeight - 1, r->keys[r->n - 1], r);
        return at;
    }

    // Insert(k, v) where FindOrPlace of k, with nothing changed since, said
    // k goes (k must be absent): in place without a second descent when
    // the leaf has room, else as Insert.
    V* InsertAt(const Place& place, std::int64_t k, const V& v)
    {
        Leaf* l = place.leaf;
        if (l == nullptr || l->n >= kLeafKeys)
            return Insert(k, v);
        ++mSize;
        return PutInLeaf(l, place.at, k, v);
    }

    // Removes k (k must be present).
    void Erase(std::int64_t k)
    {
        Path path;
        Leaf* l = Descend(k, path);
        RemoveFromLeaf(l, LeafLowerBound(l, k));
        --mSize;
        if (mHeight == 0 || l->n >= kLeafKeys / 4)
            return;
        // A thin leaf folds into a neighbour under the same parent when both
        // fit in one leaf; an empty leaf simply goes.
        int level = mHeight - 1;
        Inner* parent = path.node[level];
        int at = path.slot[level];
        if (l->n > 0) {
            if (at > 0) {
                // l's keys are above the left leaf's: they go before them.
                Leaf* left = static_cast<Leaf*>(parent->child[at - 1]);
                if (left->n + l->n > kLeafKeys)
                    return;
                std::memmove(left->keys + l->n, left->keys, sizeof(Stored) * left->n);
                std::copy_backward(left->vals, left->vals + left->n, left->vals + left->n + l->n);
                std::memcpy(left->keys, l->keys, sizeof(Stored) * l->n);
                std::copy(l->vals, l->vals + l->n, left->vals);
                left->n += l->n;
            } else if (at + 1 < parent->nc) {
                // l's keys are below the right leaf's: they go after them.
                Leaf* right = static_cast<Leaf*>(parent->child[at + 1]);
                if (right->n + l->n > kLeafKeys)
                    return;
                std::memcpy(right->keys + right->n, l->keys, sizeof(Stored) * l->n);
                std::copy(l->vals, l->vals + l->n, right->vals + right->n);
                right->n += l->n;
            } else {
                return;
            }
        }
        // l is empty or folded: out of the leaf chain and out of its parent.
        if (l->prev != nullptr)
            l->prev->next = l->next;
        else
            mpFirst = l->next;
        if (l->next != nullptr)
            l->next->prev = l->prev;
        zk_pool::Release(l);
        RemoveChild(path, level);
    }

    // Removes the smallest key (the map must not be empty). The same as
    // Erase of that key, without the descent while the first leaf keeps
    // enough keys not to fold: the agenda's pop, at every step of a run.
    // The smallest key is the first leaf's last: nothing moves.
    void EraseFirst()
    {
        Leaf* l = mpFirst;
        if (mHeight > 0 && l->n - 1 < kLeafKeys / 4) {
            Erase(KeyAt(l, 0));
            return;
        }
        --l->n;
        l->keys[l->n] = kKeyFiller;
        --mSize;
    }

    // Removes every key.
    void Clear()
    {
        FreeTree(mpRoot, mHeight);
        mpRoot = NewLeaf();
        mpFirst = static_cast<Leaf*>(mpRoot);
        mHeight = 0;
        mSize = 0;
    }

    // Levels of inner nodes above the leaves (0: the root is a leaf).
    int Height() const { return mHeight; }

private:
    struct Leaf {
        int n;                           // keys held, 0..kLeafKeys
        Leaf* prev;                      // leaf of the next smaller keys, null for the first
        Leaf* next;                      // leaf of the next larger keys, null for the last
        Stored keys[kLeafKeys];          // decreasing: rank i at n - 1 - i
        V vals[kLeafKeys];               // vals[j] belongs to keys[j]
    };
    struct Inner {
        int nc;                              // children, 1..kInnerChildren
        Stored keys[kInnerChildren - 1];     // separators, see the layout above
        void* child[kInnerChildren];         // Inner* above the last level, Leaf* on it
    };
    static constexpr int kMaxHeight = 24;
    // Trees lower than this (up to kInnerChildren leaves) stay in the
    // first-level cache: their descent asks for no line ahead.
    static constexpr int kPrefetchFromHeight = 2;
    // The inner nodes met on the way down and the child taken in each.
    struct Path {
        Inner* node[kMaxHeight];
        int slot[kMaxHeight];
    };

    static Leaf* NewLeaf()
    {
        static_assert(sizeof(Leaf) <= zk_pool::kMaxPooled, "a leaf is a block of the pool");
        Leaf* l = static_cast<Leaf*>(zk_pool::Allocate(sizeof(Leaf)));
        l->n = 0;
        std::fill(l->keys, l->keys + kLeafKeys, kKeyFiller);
        l->prev = l->next = nullptr;
        return l;
    }
    static Inner* NewInner()
    {
        Inner* p = static_cast<Inner*>(zk_pool::Allocate(sizeof(Inner)));
        p->nc = 0;
        std::fill(p->keys, p->keys + kInnerChildren - 1, kSeparatorFiller);
        return p;
    }
    static void FreeTree(void* node, int height)
    {
        if (height > 0) {
            Inner* p = static_cast<Inner*>(node);
            for (int i = 0; i < p->nc; ++i)
                FreeTree(p->child[i], height - 1);
        }
        zk_pool::Release(node);
    }

    // A node's unused separators (an inner node's, from nc - 1 on) and keys
    // (a leaf's, from n on) hold these, so that a search may count over the
    // whole array whatever the count: a fixed sequence of compares that the
    // compiler writes out, with no loop and no count to test. The count then
    // bounds the answer (a key equal to a filler counts the fillers too).
    static constexpr Stored kSeparatorFiller = UINT64_MAX; // above every separator (INT64_MAX)
    static constexpr Stored kKeyFiller = 0;                // below every key (INT64_MIN)

    // Among kN stored keys of a, increasing (kDecreasing false) or
    // decreasing, the number that are at or below k (at or above k).
    //
    // In two rounds of independent loads, not a halving: a halving's every
    // step waits for the load its previous step chose, five loads in a chain
    // for a node of 25 to 31 keys, each a trip to the cache level the node
    // lies in (nodes met by the agenda's insertion are rarely in the
    // first-level cache). Here the first round compares k with the last key
    // of every block of kBlock keys (all of them sorted, so the blocks whose
    // last key counts count whole), the second with the keys of the one
    // block where the count stops. Each compare is a compare and a
    // subtract-with-borrow, no branch: the agenda's keys follow no pattern,
    // so a branch would go the wrong way about every other time.
    template <int kN, bool kDecreasing>
    static int CountTo(const Stored* a, Stored k)
    {
        constexpr int kBlock = 4;
        static_assert(kN >= kBlock, "a node holds at least a block of keys");
        int blocks = 0;
#pragma GCC unroll 32
        for (int j = 1; j <= kN / kBlock; ++j)
            blocks += kDecreasing ? a[j * kBlock - 1] >= k : a[j * kBlock - 1] <= k;
        // The block's keys but its last, which did not count (when every
        // whole block counted, the keys after them; the window then moves
        // back over keys that count, to stay within the array).
        int at = blocks * kBlock;
        if constexpr ((kN + 1) % kBlock != 0)
            at = at < kN - (kBlock - 1) ? at : kN - (kBlock - 1);
        int c = at;
#pragma GCC unroll 32
        for (int j = 0; j < kBlock - 1; ++j)
            c += kDecreasing ? a[at + j] >= k : a[at + j] <= k;
        return c;
    }
    // Index of the child of p whose keys may include k.
    static int ChildFor(const Inner* p, std::int64_t k)
    {
        int c = CountTo<kInnerChildren - 1, false>(p->keys, Bias(k));
        return c < p->nc - 1 ? c : p->nc - 1;
    }
    // Rank of the smallest key of l at or above k (l->n when none): the
    // keys below k are the last ones stored.
    static int LeafLowerBound(const Leaf* l, std::int64_t k)
    {
        int c = CountTo<kLeafKeys, true>(l->keys, Bias(k));
        return l->n - (c < l->n ? c : l->n);
    }
    // The key and value of rank i in l.
    static std::int64_t KeyAt(const Leaf* l, int i) { return Unbias(l->keys[l->n - 1 - i]); }
    static V* ValAt(Leaf* l, int i) { return &l->vals[l->n - 1 - i]; }

    // A node met on the way down, asked for whole as soon as its address is
    // known: its keys, the child or value they lead to and the values a
    // leaf's insertion shifts then come in at once, instead of one line
    // after the other as each load waits for the one before it (at large n
    // the nodes are rarely in the first-level cache). Pool blocks need not
    // start a line: the node's last byte is asked for too.
    template <class Node>
    static void PrefetchNode(const void* node, int height)
    {
        if (height < kPrefetchFromHeight)
            return;
        PrefetchLines(static_cast<const char*>(node),
                      std::make_index_sequence<(sizeof(Node) + zk_prefetch::kLine - 1) / zk_prefetch::kLine>());
        zk_prefetch::Line(static_cast<const char*>(node) + sizeof(Node) - 1);
    }
    // One prefetch per line, written out (a loop costs three more
    // instructions per line).
    template <std::size_t... kLines>
    static void PrefetchLines(const char* p, std::index_sequence<kLines...>)
    {
        (zk_prefetch::Line(p + kLines * zk_prefetch::kLine), ...);
    }
    static void PrefetchChild(const void* node, int level, int height)
    {
        if (level < height)
            PrefetchNode<Inner>(node, height);
        else
            PrefetchNode<Leaf>(node, height);
    }

    Leaf* LeafFor(std::int64_t k) const
    {
        void* node = mpRoot;
        for (int level = 0; level < mHeight; ++level) {
            const Inner* p = static_cast<const Inner*>(node);
            node = p->child[ChildFor(p, k)];
            PrefetchChild(node, level + 1, mHeight);
        }
        return static_cast<Leaf*>(node);
    }
    Leaf* Descend(std::int64_t k, Path& path)
    {
        void* node = mpRoot;
        for (int level = 0; level < mHeight; ++level) {
            Inner* p = static_cast<Inner*>(node);
            int c = ChildFor(p, k);
            path.node[level] = p;
            path.slot[level] = c;
            node = p->child[c];
            PrefetchChild(node, level + 1, mHeight);
        }
        return static_cast<Leaf*>(node);
    }

    // Puts k with rank i into l (which has room): the i smaller keys, stored
    // last, move one place on.
    static V* PutInLeaf(Leaf* l, int i, std::int64_t k, const V& v)
    {
        int at = l->n - i;
        std::memmove(l->keys + at + 1, l->keys + at, sizeof(Stored) * i);
        std::copy_backward(l->vals + at, l->vals + l->n, l->vals + l->n + 1);
        l->keys[at] = Bias(k);
        l->vals[at] = v;
        ++l->n;
        return &l->vals[at];
    }
    // Takes the key of rank i out of l: the i smaller keys move one place back.
    static void RemoveFromLeaf(Leaf* l, int i)
    {
        int at = l->n - 1 - i;
        std::memmove(l->keys + at, l->keys + at + 1, sizeof(Stored) * i);
        std::copy(l->vals + at + 1, l->vals + l->n, l->vals + at);
        --l->n;
        l->keys[l->n] = kKeyFiller;
    }
    // Puts `node`, whose keys are all at or above `sep`, right after the
    // child path.slot[level] of path.node[level] (a new root when level < 0).
    void AddChild(Path& path, int level, Stored sep, void* node)
    {
        if (level < 0) {
            Inner* root = NewInner();
            root->nc = 2;
            root->child[0] = mpRoot;
            root->child[1] = node;
            root->keys[0] = sep;
            mpRoot = root;
            ++mHeight;
            return;
        }
        Inner* p = path.node[level];
        int at = path.slot[level] + 1; // node becomes child[at], sep keys[at - 1]
        if (p->nc < kInnerChildren) {
            PutInInner(p, at, sep, node);
            return;
        }
        // Full: the upper half of the children go to a new node on the right;
        // the separator between the halves goes up.
        Inner* r = NewInner();
        const int half = kInnerChildren / 2; // children kept on the left
        Stored up = p->keys[half - 1];
        r->nc = kInnerChildren - half;
        std::memcpy(r->child, p->child + half, sizeof(void*) * r->nc);
        std::memcpy(r->keys, p->keys + half, sizeof(Stored) * (r->nc - 1));
        p->nc = half;
        std::fill(p->keys + half - 1, p->keys + kInnerChildren - 1, kSeparatorFiller);
        if (at <= half)
            PutInInner(p, at, sep, node);
        else
            PutInInner(r, at - half, sep, node);
        AddChild(path, level - 1, up, r);
    }
    static void PutInInner(Inner* p, int at, Stored sep, void* node)
    {
        std::memmove(p->child + at + 1, p->child + at, sizeof(void*) * (p->nc - at));
        std::memmove(p->keys + at, p->keys + at - 1, sizeof(Stored) * (p->nc - at));
        p->child[at] = node;
        p->keys[at - 1] = sep;
        ++p->nc;
    }

    // Takes the child path.slot[level] out of path.node[level] (its storage
    // is already released); an inner node left without children goes too,
    // and a root left with one child gives way to it.
    void RemoveChild(Path& path, int level)
    {
        Inner* p = path.node[level];
        int at = path.slot[level];
        std::memmove(p->child + at, p->child + at + 1, sizeof(void*) * (p->nc - at - 1));
        // The separator that bounded the removed child goes: the one on its
        // left, or the one on its right for the first child.
        int sep = at > 0 ? at - 1 : 0;
        if (p->nc > 1)
            std::memmove(p->keys + sep, p->keys + sep + 1, sizeof(Stored) * (p->nc - 2 - sep));
        --p->nc;
        if (p->nc > 0)
            p->keys[p->nc - 1] = kSeparatorFiller;
        if (p->nc == 0) {
            // Only an inner node below the root can empty: the root keeps at
            // least two children, or gives way below.
            zk_pool::Release(p);
            RemoveChild(path, level - 1);
            return;
        }
        while (mHeight > 0 && static_cast<Inner*>(mpRoot)->nc == 1) {
            Inner* root = static_cast<Inner*>(mpRoot);
            mpRoot = root->child[0];
            zk_pool::Release(root);
            --mHeight;
        }
    }

    void* mpRoot;            // a Leaf when mHeight is 0, else an Inner
    Leaf* mpFirst;           // leaf of the smallest keys (the root leaf when empty)
    int mHeight = 0;         // inner levels above the leaves
    std::int64_t mSize = 0;  // keys held
};

#endif
