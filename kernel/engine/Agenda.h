#ifndef ZK_AGENDA_H
#define ZK_AGENDA_H

// Agenda<E>: the ordered list of the events to come, head first.
//
// Why it is built this way
// The agenda's order is part of the system's behaviour. Read literally, every
// insertion walks the list from its head, asks the ordering function about
// (new event, agenda event) and places the new event before the first agenda
// event it precedes or right after the first one it ties with. That walk costs
// O(n) per insertion and makes large models crawl.
//
// With the default order (earlier clock first, then smaller priority degree)
// and a list that is sorted by (clock, degree), the walk's answer is known in
// advance: the events of one (clock, degree) are contiguous ("a group"), and a
// new event goes right after the first event of its group, or, when its group
// is empty, before the first event of the next group. So the agenda keeps,
// beside the list, an ordered index from (clock, degree) to the first, second
// and last node of each group, and inserts, removes and pops in O(log n) (the
// index is touched only when a group appears or vanishes or its ends change).
//
// With many events pending, the events an insertion meets were listed long
// before and are cold in the cache (at a million pending, in main memory).
// So an insertion reads none of them, and an insertion that founds a group
// writes none either: while the index holds, the list's links only join the
// events of one group, in their order; the index gives the order of the
// groups, and stands for the links between the last event of a group and
// the first of the next (Next and Prev follow the index there). An event
// that ties goes between the group's first and its second, whose links it
// writes. The tie test reads what it needs of the group's
// first event from the group's record in the index (its tie tag, given by
// the tie test of the insertion that founded the group), and the event
// itself only when there is no tag: the group's first left (a group's first
// changes seldom, most groups being one event at large n), or it was listed
// otherwise than by an insertion that founded its group.
//
// The order is a doubly linked list of nodes, each node kept inside its
// event (AgendaNode.h), so that an event costs no storage of the agenda's
// own, with the index standing for the links between groups while it holds:
// removal of a given event and a step of the cursor cost O(1) within a group
// and a search of the index at a group's end (the pop takes the next group
// from the index's first leaf). Whenever the list can leave the sorted state (a
// replacement ordering function, a push-back of an event that comes before
// the tail, a negative delay that makes an event come before its neighbour,
// a listed event's clock or degree changed in place out of order),
// the index is dropped (the links between groups are written then, from
// the index) and every operation walks the list literally, as the
// reference does; the index comes back once the agenda is empty again. An
// agenda built with indexing off is that reference, the literal walk, and
// tests compare the two.
//
// Contract
// - E provides OccurrenceClockTime(), SetOccurrenceClockTime(int),
//   PriorityDegree() (a short) and AgendaLocator() (an AgendaNode<E>& inside
//   the event, that the agenda alone writes; without owner while the event
//   is on no agenda).
// - The agenda does not delete events; its owner does.
// - An event is on at most one agenda, at most once: inserting or pushing an
//   event that is already on an agenda is refused.
// - An event may have its clock or degree changed while it is on the agenda
//   (its setters, an assignment). Such a change leaves it where it stands in
//   the list, as a plain list would, and E calls Rekey(e) right after it: the
//   index then files the event under its new (clock, degree), or is dropped
//   when the event no longer fits between its neighbours (the list is then no
//   longer sorted and the walk answers).
// - An event deleted while it is on an agenda leaves it first: E's
//   destructor calls Detach(e), so the agenda never holds a freed event.
// - One cursor, moved by the cursor operations only; a removal that unlinks
//   the event under the cursor moves the cursor to the next event.

#include <cstdint>

#include "kernel/engine/AgendaNode.h"
#include "platform/BTreeMap.h"

// Set to 1 by an ordering function when its two events tie (neither goes
// first), to 0 otherwise; read right after each call.
extern bool gEquallyPlacedEventFlag;

// What an insertion's tie test keeps of the event that founds a group, so
// that a later insertion tying with it need not read it: a tag of the tie
// test's own (a digest of an address, Digest) and the low half of the stamp
// it was valid at (0: no tag). The agenda only keeps it, and forgets every
// tag it keeps when the tie test's epoch (the high half of its stamp) moves,
// so that a low half met again after 2^32 moves of the stamp never passes
// for the stamp a tag was made at.
//
// Why it is built this way: the tag is kept with each group of the index,
// and at large n there are about as many groups as events. In 8 bytes it
// keeps a group at 32 bytes (40 with an address and a 64-bit stamp), so that
// a leaf of the index holds 25 groups instead of 20. A digest is enough for
// what the tag answers: two different digests are two different addresses
// (a tie test answers "not a duplicate" from that alone); equal digests are
// not taken for equal addresses, the event is read then.
struct AgendaTieTag {
    std::uint32_t tag = 0;    // Digest of the tie test's address
    std::uint32_t stamp = 0;  // low half of the stamp the tag was made at; 0: no tag
    // The digest of an address: its bits from the fourth on (objects are
    // 8-byte aligned), so that addresses less than 32 GiB apart never share
    // one.
    static std::uint32_t Digest(const void* p)
    {
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p) >> 3);
    }
};

template <class E>
class Agenda {
public:
    // Ordering function: non-zero when a goes before b; reports a tie through
    // gEquallyPlacedEventFlag.
    typedef int (*Order)(E*, E*);

    // One place of the list, inside its event.
    typedef AgendaNode<E> Node;

    explicit Agenda(bool indexed = true) : mIndexed(indexed), mIndexValid(indexed) {}
    ~Agenda() { Clear(); }
    Agenda(const Agenda&) = delete;
    Agenda& operator=(const Agenda&) = delete;

    // --- queries -------------------------------------------------------------
    int Size() const { return mSize; }
    bool Empty() const { return mSize == 0; }
    E* Front() const { return mpHead ? mpHead->event : nullptr; }
    E* Back() const
    {
        const Node* t = const_cast<Agenda*>(this)->TailNode();
        return t ? t->event : nullptr;
    }
    bool Contains(E* e) const { return e->AgendaLocator().owner != nullptr; }
    // Whether operations currently go through the index (false: literal walk).
    bool IsIndexed() const { return mIndexValid; }
    // Walk from the head: first node, next node (null after the last), and
    // back: the node before (null before the head). n must be listed.
    const Node* First() const { return mpHead; }
    static const Node* Next(const Node* n) { return n->next != nullptr ? n->next : n->owner->NextGroupFirst(n); }
    static const Node* Prev(const Node* n) { return n->prev != nullptr ? n->prev : n->owner->PrevGroupLast(n); }
    // The first nodes of the list, head first: up to `count` of them into
    // `out`; answers how many. With the index, a group of one event is
    // known as such from the index, so that no listed event is read to find
    // the next (the run loop asks for the events coming next at every step).
    int Coming(const Node** out, int count) const
    {
        int c = 0;
        if (!mIndexValid) {
            for (const Node* n = mpHead; n != nullptr && c < count; n = n->next)
                out[c++] = n;
            return c;
        }
        if (count <= 0)
            return 0;
        typename Index::Ascending groups = const_cast<Index&>(mIndex).FromSmallest();
        while (const Group* g = groups.Next()) {
            out[c++] = g->first;
            if (c == count)
                break;
            for (const Node* n = g->second; n != nullptr; n = n == g->last ? nullptr : n->next) {
                out[c++] = n;
                if (c == count)
                    return c;
            }
        }
        return c;
    }

    // --- the composite key of the default order ------------------------------
    static int64_t Key(E* e)
    {
        return (int64_t)e->OccurrenceClockTime() * 65536 + ((int)(short)e->PriorityDegree() + 32768);
    }

    // --- insertion -------------------------------------------------------------
    // Places e by the walk's rule and answers 1, or 0 when e is refused: e is
    // already on an agenda, or the tie test says it duplicates the first agenda
    // event it ties with. `defaultOrder` says that `before` is the default
    // order, so that the index may answer in its place. `ties` provides
    // bool Duplicate(Node* c, const AgendaTieTag& t) and void Tie(Node* c),
    // called with the node of the first agenda event that e ties with (t is
    // the tag its group keeps, or none), AgendaTieTag Tag(), e's tag, asked
    // for when e founds a group of the index, and std::uint32_t TagEpoch(),
    // the high half of the stamp its tags are made at.
    template <class TieTest>
    int Insert(E* e, Order before, bool defaultOrder, TieTest& ties)
    {
        if (Contains(e))
            return 0;
        if (!defaultOrder)
            DropIndex();
        if (mIndexValid)
            return InsertIndexed(e, ties);
        return InsertWalk(e, before, ties);
    }

    // Appends e at the end without any test of order (refused, answering 0,
    // when e is already on an agenda).
    int PushBack(E* e)
    {
        if (Contains(e))
            return 0;
        Node* n = NewNode(e);
        if (mIndexValid) {
            int64_t lastKey;
            Group* last = mIndex.Last(&lastKey);
            if (last != nullptr && lastKey > n->key)
                DropIndex();
            else {
                if (last != nullptr && lastKey == n->key)
                    AppendToGroup(last, n);
                else
                    FoundGroup(n, AgendaTieTag());
                ++mSize;
                return 1;
            }
        }
        LinkBefore(n, nullptr);
        return 1;
    }

    // Moves e, which must be on this agenda, later by `delay`: e passes every
    // event from its old place on that it does not precede (ties included)
    // and never moves before its old place. Answers 0 when e is not here.
    int Delay(E* e, int delay, Order before, bool defaultOrder)
    {
        Node* n = &e->AgendaLocator();
        if (!Owns(n))
            return 0;
        if (!defaultOrder)
            DropIndex();
        Node* follower = const_cast<Node*>(Next(n));
        Unlink(n);
        // Unlinked, n has no owner while the clock moves: the setter's call
        // of Rekey finds nothing to file.
        n->owner = nullptr;
        e->SetOccurrenceClockTime(e->OccurrenceClockTime() + delay);
        n->owner = this;
        n->key = Key(e);
        if (mIndexValid)
            return DelayIndexed(n, follower);
        Node* c = follower;
        while (c != nullptr && !before(e, c->event))
            c = c->next;
        LinkBefore(n, c);
        return 1;
    }

    // Unlinks e when it is on this agenda (it is not deleted); answers 1 when
    // it was there.
    int Remove(E* e)
    {
        Node* n = &e->AgendaLocator();
        if (!Owns(n))
            return 0;
        Unlink(n);
        FreeNode(n);
        return 1;
    }

    // Unlinks and answers the head; null when empty.
    E* PopFront()
    {
        Node* n = mpHead;
        if (n == nullptr)
            return nullptr;
        E* e = n->event;
        if (mIndexValid && mpCursor != n)
            UnlinkHeadIndexed(n);
        else
            Unlink(n);
        FreeNode(n);
        return e;
    }

    // Unlinks every event (none is deleted).
    void Clear()
    {
        while (mpHead != nullptr)
            PopFront();
    }

    // --- changes made to a listed event in place ------------------------------
    // To be called after e's clock or degree changed while e may be on an
    // agenda; nothing happens when it is on none. e keeps its place in the
    // list; the index files it under its new key when it still fits between
    // its neighbours, and is dropped otherwise.
    static void Rekey(E* e)
    {
        Node* n = &e->AgendaLocator();
        if (n->owner != nullptr)
            n->owner->RekeyNode(n);
    }

    // Unlinks e from whatever agenda holds it (nothing when none): called by
    // E's destructor, so that deleting a listed event cannot leave the agenda
    // pointing at freed memory.
    static void Detach(E* e)
    {
        Node* n = &e->AgendaLocator();
        if (n->owner != nullptr)
            n->owner->Remove(e);
    }

    // --- cursor ----------------------------------------------------------------
    void GoHead() { mpCursor = mpHead; }
    void GoNext()
    {
        if (mpCursor != nullptr)
            mpCursor = ListNext(mpCursor);
    }
    bool IsCurrent() const { return mpCursor != nullptr; }
    E* Current() const { return mpCursor ? mpCursor->event : nullptr; }
    // Unlinks the event under the cursor; the cursor goes to the next event.
    E* RemoveCurrent()
    {
        if (mpCursor == nullptr)
            return nullptr;
        E* e = mpCursor->event;
        Remove(e);
        return e;
    }

private:
    // One (clock, degree) of the index: the first, second (null when the
    // group holds one node) and last of its contiguous nodes in the list,
    // and the tie tag of its first (none once the first is another event
    // than the one that founded the group). 32 bytes.
    struct Group {
        Node* first;
        Node* second;
        Node* last;
        AgendaTieTag firstTie;
    };
    static_assert(sizeof(AgendaTieTag) == 8, "a group stays 32 bytes");
    // A B+ tree: with clocks spread, nearly every insertion searches for the
    // group that follows a new key among all the groups, and a tree of wide
    // contiguous nodes does that in a few cache lines where a binary tree of
    // scattered nodes takes a miss per level. Its nodes come from the pool.
    typedef BTreeMap<Group> Index;

    bool Owns(Node* n) const { return n->owner == this; }

    // --- the links the index stands for (between groups, while it holds)
    // The first node of the group after n's, n being the last of its group;
    // null when there is none, or when the list holds every link.
    const Node* NextGroupFirst(const Node* n)
    {
        if (!mIndexValid)
            return nullptr;
        int64_t k;
        Group* g = mIndex.After(n->key, &k);
        return g != nullptr ? g->first : nullptr;
    }
    // The last node of the group before n's, n being the first of its group.
    const Node* PrevGroupLast(const Node* n)
    {
        if (!mIndexValid)
            return nullptr;
        int64_t found;
        Group* below;
        Group* above;
        mIndex.LowerBound(n->key, &found, &below, &above);
        return below != nullptr ? below->last : nullptr;
    }
    Node* ListNext(Node* n) { return const_cast<Node*>(Next(n)); }
    Node* ListPrev(Node* n) { return const_cast<Node*>(Prev(n)); }
    // The last node of the list, null when it is empty.
    Node* TailNode()
    {
        if (!mIndexValid)
            return mpTail;
        int64_t k;
        Group* g = mIndex.Last(&k);
        return g != nullptr ? g->last : nullptr;
    }

    // n, on no group, makes a group of its own (the head's when no group
    // comes before it). Index only; the caller counts it.
    void FoundGroup(Node* n, const AgendaTieTag& tag)
    {
        mIndex.Insert(n->key, Group{n, nullptr, n, tag});
        if (mpHead == nullptr || mpHead->key > n->key)
            mpHead = n;
    }
    // n, on no group, is linked after g's last and becomes g's last.
    static void AppendToGroup(Group* g, Node* n)
    {
        n->prev = g->last;
        n->next = nullptr;
        g->last->next = n;
        JoinAtEnd(g, n);
    }

    // --- nodes: each event's own, taken when it is listed and left when it
    // is unlinked.
    Node* NewNode(E* e)
    {
        Node* n = &e->AgendaLocator();
        n->event = e;
        n->prev = n->next = nullptr;
        n->key = Key(e);
        n->owner = this;
        return n;
    }
    static void FreeNode(Node* n) { n->owner = nullptr; }

    // Links n before `at` (at the end when `at` is null). List only.
    void LinkBefore(Node* n, Node* at) { LinkBetween(n, at ? at->prev : mpTail, at); }

    // Links n between pred and at, which are neighbours (null: the list's
    // ends). Reads neither: the index gave both.
    void LinkBetween(Node* n, Node* pred, Node* at)
    {
        n->prev = pred;
        n->next = at;
        if (pred)
            pred->next = n;
        else
            mpHead = n;
        if (at)
            at->prev = n;
        else
            mpTail = n;
        ++mSize;
    }

    // n, just linked after g's last node, becomes the group's last.
    static void JoinAtEnd(Group* g, Node* n)
    {
        if (g->second == nullptr)
            g->second = n;
        g->last = n;
    }

    // Takes n out of its group of the index (the list is not touched).
    void LeaveGroup(Node* n)
    {
        // The head is always the first of the first group.
        int64_t k;
        Group* g = n == mpHead ? mIndex.First(&k) : mIndex.Find(n->key);
        if (g->first == n) {
            if (g->last == n) {
                if (n == mpHead)
                    mIndex.EraseFirst();
                else
                    mIndex.Erase(n->key);
                return;
            }
            g->first = g->second;
            g->second = g->second == g->last ? nullptr : g->second->next;
            g->firstTie = AgendaTieTag();
        } else if (g->last == n) {
            g->last = n->prev;
            if (g->second == n)
                g->second = nullptr;
        } else if (g->second == n) {
            g->second = n->next;
        }
    }

    // n's event has a new (clock, degree) and stays where it is. With a
    // sorted list, n moves from its old group to the group of its new key:
    // it can only join the end of its predecessor's group or the start of
    // its follower's (it sat between them under its old key, so both cannot
    // share the new one), or make a group of its own.
    void RekeyNode(Node* n)
    {
        int64_t k = Key(n->event);
        if (k == n->key)
            return;
        if (!mIndexValid) {
            n->key = k;
            return;
        }
        Node* prev = ListPrev(n);
        Node* next = ListNext(n);
        if ((prev != nullptr && prev->key > k) || (next != nullptr && next->key < k)) {
            // Out of order where it stands: the walk takes over until the
            // agenda is empty again.
            DropIndex();
            n->key = k;
            return;
        }
        // n keeps its place: out of its old group, into the group of its
        // predecessor (at the end) or of its follower (at the start), or a
        // group of its own.
        bool head = n == mpHead;
        LeaveGroup(n);
        UnlinkInGroup(n);
        n->key = k;
        if (prev != nullptr && prev->key == k) {
            AppendToGroup(mIndex.Find(k), n);
        } else if (next != nullptr && next->key == k) {
            Group* g = mIndex.Find(k);
            n->next = g->first;
            g->first->prev = n;
            g->second = g->first;
            g->first = n;
            g->firstTie = AgendaTieTag();
        } else {
            mIndex.Insert(k, Group{n, nullptr, n, AgendaTieTag()});
        }
        if (head)
            mpHead = n;
    }

    // Unlinks n from the list and from its group. The cursor, when on n,
    // goes to the next node.
    void Unlink(Node* n)
    {
        if (mIndexValid) {
            if (mpCursor == n)
                mpCursor = ListNext(n);
            bool head = n == mpHead;
            LeaveGroup(n);
            Node* next = n->next;
            UnlinkInGroup(n);
            if (head) {
                int64_t k;
                Group* first = next != nullptr ? nullptr : mIndex.First(&k);
                mpHead = next != nullptr ? next : first != nullptr ? first->first : nullptr;
            }
            --mSize;
            return;
        }
        if (mpCursor == n)
            mpCursor = n->next;
        if (n->prev)
            n->prev->next = n->next;
        else
            mpHead = n->next;
        if (n->next)
            n->next->prev = n->prev;
        else
            mpTail = n->prev;
        n->prev = n->next = nullptr;
        --mSize;
        if (mSize == 0 && mIndexed && !mIndexValid) {
            // Empty again: the index, trivially right, comes back.
            mIndexValid = true;
        }
    }

    // Unlink of the head n while the index holds and the cursor is not on
    // n (the run loop's pop, at every step): n is the first of the first
    // group, whose record is the first leaf's last, and the next head is
    // n's follower in its group or the first of the next group: the state
    // Unlink reaches by way of LeaveGroup, without its tests for the other
    // places n could hold.
    void UnlinkHeadIndexed(Node* n)
    {
        int64_t k;
        Group* g = mIndex.First(&k);
        Node* next = n->next;
        if (next == nullptr) {
            mIndex.EraseFirst();
            g = mIndex.First(&k);
            mpHead = g != nullptr ? g->first : nullptr;
        } else {
            g->first = next;
            g->second = next == g->last ? nullptr : next->next;
            g->firstTie = AgendaTieTag();
            next->prev = nullptr;
            n->next = nullptr;
            mpHead = next;
        }
        --mSize;
    }

    // Takes n out of the links of its group (the index is not touched).
    static void UnlinkInGroup(Node* n)
    {
        if (n->prev)
            n->prev->next = n->next;
        if (n->next)
            n->next->prev = n->prev;
        n->prev = n->next = nullptr;
    }

    // The walk takes over: the links between groups, which the index stood
    // for, are written first.
    void DropIndex()
    {
        if (mIndexValid) {
            Node* last = nullptr;
            mIndex.ForEach([&last](Group& g) {
                if (last != nullptr) {
                    last->next = g.first;
                    g.first->prev = last;
                }
                last = g.last;
            });
            mpTail = last;
            mIndex.Clear();
            mIndexValid = false;
        }
    }

    // The walk of the reference: the first agenda event c that e precedes
    // takes e before it; the first one e ties with takes e right after it,
    // unless e duplicates it; else e goes last.
    template <class TieTest>
    int InsertWalk(E* e, Order before, TieTest& ties)
    {
        for (Node* c = mpHead; c != nullptr; c = c->next) {
            int r = before(e, c->event);
            bool tie = gEquallyPlacedEventFlag;
            if (tie) {
                if (ties.Duplicate(c, AgendaTieTag()))
                    return 0;
                ties.Tie(c);
            }
            if (r) {
                LinkBefore(NewNode(e), c);
                return 1;
            }
            if (tie) {
                LinkBefore(NewNode(e), c->next);
                return 1;
            }
        }
        LinkBefore(NewNode(e), nullptr);
        return 1;
    }

    // The same answer from the index, for the default order on a sorted list:
    // the groups around e's key give its neighbours, none is read.
    template <class TieTest>
    int InsertIndexed(E* e, TieTest& ties)
    {
        std::uint32_t epoch = ties.TagEpoch();
        if (epoch != mTieEpoch) {
            // Tags made before hold a low half that may come back.
            mIndex.ForEach([](Group& g) { g.firstTie = AgendaTieTag(); });
            mTieEpoch = epoch;
        }
        int64_t k = Key(e);
        typename Index::Place place;
        Group* g = mIndex.FindOrPlace(k, &place);
        if (g != nullptr) {
            if (ties.Duplicate(g->first, g->firstTie))
                return 0;
            ties.Tie(g->first);
            // Right after the group's first, before its second.
            Node* n = NewNode(e);
            n->prev = g->first;
            n->next = g->second;
            g->first->next = n;
            if (g->second != nullptr)
                g->second->prev = n;
            else
                g->last = n;
            g->second = n;
            ++mSize;
            return 1;
        }
        // A group of its own, between the groups below and above it: no
        // link to write but the index's.
        Node* n = NewNode(e);
        if (place.Smallest())
            mpHead = n;
        ++mSize;
        mIndex.InsertAt(place, k, Group{n, nullptr, n, ties.Tag()});
        return 1;
    }

    // Delay with the index: n, already unlinked and re-keyed, goes after every
    // event that does not come after it, starting from its old place.
    int DelayIndexed(Node* n, Node* follower)
    {
        if (follower == nullptr || follower->key > n->key) {
            // The old place stays the place: between the old predecessor and
            // the follower (which comes after n).
            Node* pred = follower ? ListPrev(follower) : TailNode();
            if (pred != nullptr && pred->key > n->key) {
                // Only a negative delay gets here: the list leaves the
                // sorted state, the walk takes over.
                DropIndex();
                LinkBefore(n, follower);
                return 1;
            }
            if (Group* g = mIndex.Find(n->key))
                AppendToGroup(g, n);   // pred belongs to n's group
            else
                FoundGroup(n, AgendaTieTag());
            ++mSize;
            return 1;
        }
        // The follower does not come after n (n->key >= follower's key): with
        // a sorted list, n goes at the end of its group, or before the next
        // group.
        int64_t found;
        Group* g = mIndex.LowerBound(n->key, &found);
        if (g != nullptr && found == n->key)
            AppendToGroup(g, n);
        else
            FoundGroup(n, AgendaTieTag());
        ++mSize;
        return 1;
    }

    bool mIndexed;          // this agenda may use the index
    bool mIndexValid;       // the index describes the list (the list is sorted)
    Node* mpHead = nullptr; // first event (the next to be applied)
    Node* mpTail = nullptr; // last event
    Node* mpCursor = nullptr; // the cursor, null when off the list
    int mSize = 0;          // number of events
    Index mIndex;           // (clock, degree) -> group, while mIndexValid
    std::uint32_t mTieEpoch = 0; // the tie test's epoch the groups' tags were made in
};

#endif
