// The agenda's order against an independent reading of the walk.
//
// The oracle below is a plain vector that follows the insertion, delay,
// push-back, removal and pop rules word for word. The indexed agenda and the
// agenda with indexing off (the literal walk) are driven with the same random
// mixes of operations and must hold the oracle's sequence after each one.

#include "kernel/engine/Agenda.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct FakeEvent {
    int clock = 0;
    short degree = 99;
    int process = 0;   // stands for (first process class name, entity)
    std::string name;
    AgendaNode<FakeEvent> locator{};

    int OccurrenceClockTime() const { return clock; }
    void SetOccurrenceClockTime(int c) { clock = c; }
    short PriorityDegree() const { return degree; }
    AgendaNode<FakeEvent>& AgendaLocator() { return locator; }
};

int ByClockDegree(FakeEvent* a, FakeEvent* b)
{
    gEquallyPlacedEventFlag = false;
    if (a->clock < b->clock) return 1;
    if (a->clock > b->clock) return 0;
    if (a->degree < b->degree) return 1;
    if (a->degree > b->degree) return 0;
    gEquallyPlacedEventFlag = true;
    return 0;
}

// A replacement order that never reports a tie.
int ByClockNoTie(FakeEvent* a, FakeEvent* b)
{
    gEquallyPlacedEventFlag = false;
    return a->clock < b->clock;
}

// The tie test of the tests: the event itself is its tag, so that a tag the
// agenda hands back must name the event it is given with (a group whose
// first changed must have dropped its founder's tag). The tags are made at
// the low half `stamp` of the epoch `epoch`.
struct Ties {
    FakeEvent* e;
    int ties = 0;
    int tagged = 0;   // duplicate tests answered with a tag
    std::uint32_t epoch = 0;
    std::uint32_t stamp = 1;
    bool Duplicate(AgendaNode<FakeEvent>* c, const AgendaTieTag& t)
    {
        if (t.stamp != 0) {
            EXPECT_EQ(t.tag, AgendaTieTag::Digest(c->event));
            ++tagged;
        }
        return c->event->process == e->process;
    }
    void Tie(AgendaNode<FakeEvent>*) { ++ties; }
    AgendaTieTag Tag() const
    {
        AgendaTieTag t;
        t.tag = AgendaTieTag::Digest(e);
        t.stamp = stamp;
        return t;
    }
    std::uint32_t TagEpoch() const { return epoch; }
};

// The rules read literally, on a vector.
struct Oracle {
    std::vector<FakeEvent*> v;
    int (*before)(FakeEvent*, FakeEvent*) = ByClockDegree;

    int Insert(FakeEvent* e)
    {
        if (std::find(v.begin(), v.end(), e) != v.end()) return 0;
        for (size_t i = 0; i < v.size(); ++i) {
            int r = before(e, v[i]);
            bool tie = gEquallyPlacedEventFlag;
            if (tie && v[i]->process == e->process) return 0;
            if (r) { v.insert(v.begin() + i, e); return 1; }
            if (tie) { v.insert(v.begin() + i + 1, e); return 1; }
        }
        v.push_back(e);
        return 1;
    }
    int Delay(FakeEvent* e, int d)
    {
        auto it = std::find(v.begin(), v.end(), e);
        if (it == v.end()) return 0;
        size_t i = it - v.begin();
        v.erase(it);
        e->clock += d;
        for (size_t j = i; j < v.size(); ++j)
            if (before(e, v[j])) { v.insert(v.begin() + j, e); return 1; }
        v.push_back(e);
        return 1;
    }
    int Remove(FakeEvent* e)
    {
        auto it = std::find(v.begin(), v.end(), e);
        if (it == v.end()) return 0;
        v.erase(it);
        return 1;
    }
};

// The events from the head; each node's predecessor must be the node before
// it (removals and later insertions rely on both directions).
template <class A>
std::vector<FakeEvent*> Sequence(const A& a)
{
    std::vector<FakeEvent*> s;
    const AgendaNode<FakeEvent>* before = nullptr;
    for (auto n = a.First(); n != nullptr; n = A::Next(n)) {
        EXPECT_EQ(A::Prev(n), before) << "after " << s.size() << " events";
        before = n;
        s.push_back(n->event);
    }
    return s;
}

class AgendaTest : public ::testing::Test {
protected:
    std::vector<std::unique_ptr<FakeEvent>> pool;
    FakeEvent* Make(int clock, short degree, int process, const char* name = "")
    {
        pool.emplace_back(new FakeEvent{clock, degree, process, name});
        return pool.back().get();
    }
    static std::string Names(const Agenda<FakeEvent>& a)
    {
        std::string s;
        for (auto n = a.First(); n != nullptr; n = Agenda<FakeEvent>::Next(n))
            s += n->event->name;
        return s;
    }
    int Insert(Agenda<FakeEvent>& a, FakeEvent* e)
    {
        Ties t{e};
        return a.Insert(e, ByClockDegree, true, t);
    }
};

TEST_F(AgendaTest, TiesGoRightAfterTheFirstTiedEvent)
{
    for (bool indexed : {true, false}) {
        Agenda<FakeEvent> a(indexed);
        EXPECT_EQ(Insert(a, Make(5, 99, 1, "A")), 1);
        EXPECT_EQ(Insert(a, Make(5, 99, 2, "B")), 1);
        EXPECT_EQ(Insert(a, Make(5, 99, 3, "C")), 1);
        EXPECT_EQ(Names(a), "ACB");
        a.Clear();
    }
}

TEST_F(AgendaTest, SmallerDegreeFirstOnOneClockWhateverTheOrderOfInsertion)
{
    struct Case { std::vector<std::pair<short, const char*>> offered; std::string expected; };
    const Case cases[] = {
        {{{40, "a"}, {45, "b"}}, "ab"},
        {{{45, "b"}, {40, "a"}}, "ab"},
        {{{99, "z"}, {0, "u"}}, "uz"},
    };
    for (const Case& c : cases) {
        Agenda<FakeEvent> a;
        int p = 0;
        for (auto& [d, n] : c.offered)
            Insert(a, Make(5, d, ++p, n));
        EXPECT_EQ(Names(a), c.expected);
        a.Clear();
    }
}

TEST_F(AgendaTest, DuplicateOfTheFirstTiedEventIsRefusedOnly)
{
    Agenda<FakeEvent> a;
    Insert(a, Make(5, 99, 1, "A"));
    Insert(a, Make(5, 99, 2, "B"));
    FakeEvent* dupOfA = Make(5, 99, 1, "a");
    FakeEvent* dupOfB = Make(5, 99, 2, "b");
    Ties t{dupOfA};
    EXPECT_EQ(a.Insert(dupOfA, ByClockDegree, true, t), 0);
    EXPECT_EQ(t.ties, 0);
    EXPECT_EQ(a.Size(), 2);
    // Only the first tied event is compared: B's twin is placed.
    EXPECT_EQ(Insert(a, dupOfB), 1);
    EXPECT_EQ(Names(a), "AbB");
    a.Clear();
}

// A tag keeps only the low half of its stamp: once the stamp's high half
// (the epoch) has moved, the low half may come back, so every tag made
// before is forgotten; tags made in the new epoch are handed back again.
TEST_F(AgendaTest, TieTagsMadeInAnEarlierEpochAreForgotten)
{
    Agenda<FakeEvent> a;
    Ties founder{Make(5, 99, 1, "A")};
    a.Insert(founder.e, ByClockDegree, true, founder);
    Ties sameEpoch{Make(5, 99, 2, "B")};
    a.Insert(sameEpoch.e, ByClockDegree, true, sameEpoch);
    EXPECT_EQ(sameEpoch.tagged, 1);

    Ties nextEpoch{Make(5, 99, 3, "C")};
    nextEpoch.epoch = 1; // same low half: only the epoch tells the tag is stale
    a.Insert(nextEpoch.e, ByClockDegree, true, nextEpoch);
    EXPECT_EQ(nextEpoch.ties, 1);
    EXPECT_EQ(nextEpoch.tagged, 0);

    Ties founderInNewEpoch{Make(7, 99, 4, "D")};
    founderInNewEpoch.epoch = 1;
    a.Insert(founderInNewEpoch.e, ByClockDegree, true, founderInNewEpoch);
    Ties tiedInNewEpoch{Make(7, 99, 5, "E")};
    tiedInNewEpoch.epoch = 1;
    a.Insert(tiedInNewEpoch.e, ByClockDegree, true, tiedInNewEpoch);
    EXPECT_EQ(tiedInNewEpoch.tagged, 1);
    EXPECT_EQ(Names(a), "ACBDE");
    a.Clear();
}

TEST_F(AgendaTest, AnEventAlreadyOnTheAgendaIsRefused)
{
    for (bool indexed : {true, false}) {
        Agenda<FakeEvent> a(indexed);
        FakeEvent* e = Make(5, 99, 1, "A");
        EXPECT_EQ(Insert(a, e), 1);
        EXPECT_EQ(Insert(a, e), 0);
        EXPECT_EQ(a.PushBack(e), 0);
        EXPECT_EQ(a.Size(), 1);
        a.Clear();
    }
}

TEST_F(AgendaTest, DelayPassesTiesAndNeverMovesBack)
{
    struct Case { int delayed; int delay; std::string expected; };
    // Start: A(5) B(5) C(7) D(9), inserted as A, D, C then B at 5.
    const Case cases[] = {
        {0, 0, "BACD"},  // the head delayed by 0 passes its tie
        {3, 100, "ABCD"}, // the last stays last
        {2, 2, "ABDC"},  // C to 9 passes D, which it ties with
        {2, -10, "ABCD"}, // a negative delay leaves C where it was
        {0, 3, "BCAD"},
    };
    for (bool indexed : {true, false}) {
        for (const Case& c : cases) {
            Agenda<FakeEvent> a(indexed);
            FakeEvent* ev[4] = {Make(5, 99, 1, "A"), Make(5, 99, 2, "B"), Make(7, 99, 3, "C"), Make(9, 99, 4, "D")};
            for (FakeEvent* e : ev) a.PushBack(e);
            EXPECT_EQ(a.Delay(ev[c.delayed], c.delay, ByClockDegree, true), 1);
            EXPECT_EQ(Names(a), c.expected) << "delay " << c.delayed << " by " << c.delay << " indexed " << indexed;
            a.Clear();
        }
    }
}

TEST_F(AgendaTest, CursorWalksAndRemovesTheCurrentEvent)
{
    Agenda<FakeEvent> a;
    for (int i = 0; i < 4; ++i)
        Insert(a, Make(i, 99, i, std::string(1, char('A' + i)).c_str()));
    std::string seen;
    for (a.GoHead(); a.IsCurrent(); a.GoNext())
        seen += a.Current()->name;
    EXPECT_EQ(seen, "ABCD");
    a.GoHead();
    a.GoNext();
    EXPECT_EQ(a.RemoveCurrent()->name, "B");
    EXPECT_EQ(a.Current()->name, "C");
    EXPECT_EQ(Names(a), "ACD");
    a.Clear();
}

TEST_F(AgendaTest, AReplacementOrderThatReportsNoTiePlacesAfterEveryTie)
{
    Agenda<FakeEvent> a;
    Ties t1{Make(5, 99, 1, "A")}, t2{Make(5, 99, 2, "B")}, t3{Make(5, 99, 3, "C")};
    a.Insert(t1.e, ByClockNoTie, false, t1);
    a.Insert(t2.e, ByClockNoTie, false, t2);
    a.Insert(t3.e, ByClockNoTie, false, t3);
    EXPECT_EQ(Names(a), "ABC");
    EXPECT_FALSE(a.IsIndexed());
    a.Clear();
    EXPECT_TRUE(a.IsIndexed());
}

// A listed event whose clock or degree changes in place stays where it
// stands; the next insertion walks the list as it now is. Start: a(5, 40),
// b(10, 40), then one change, then c is offered.
TEST_F(AgendaTest, InPlaceChangesOfListedEventsAreSeenByTheNextInsertion)
{
    struct Case { const char* what; int changed; int clock; short degree; int cClock; short cDegree; std::string expected; };
    const Case cases[] = {
        {"a later than b (out of order)", 0, 20, 40, 15, 40, "cab"},
        {"b later, still last", 1, 12, 40, 11, 40, "acb"},
        {"b more urgent on its clock", 1, 10, 10, 10, 20, "abc"},
        {"a earlier, still first", 0, 1, 40, 3, 40, "acb"},
        {"b onto a's key: one group", 1, 5, 40, 5, 40, "acb"},
        {"b onto a's clock, before it (out of order)", 1, 5, 0, 5, 20, "cab"},
    };
    for (bool indexed : {true, false}) {
        for (const Case& c : cases) {
            Agenda<FakeEvent> a(indexed);
            FakeEvent* ev[2] = {Make(5, 40, 1, "a"), Make(10, 40, 2, "b")};
            for (FakeEvent* e : ev)
                Insert(a, e);
            ev[c.changed]->clock = c.clock;
            ev[c.changed]->degree = c.degree;
            Agenda<FakeEvent>::Rekey(ev[c.changed]);
            EXPECT_EQ(Insert(a, Make(c.cClock, c.cDegree, 3, "c")), 1);
            EXPECT_EQ(Names(a), c.expected) << c.what << ", indexed " << indexed;
            // Popping the list empty gives the index back.
            while (a.PopFront() != nullptr) {}
            EXPECT_EQ(a.IsIndexed(), indexed) << c.what;
        }
    }
}

TEST_F(AgendaTest, AnEventDetachedWhereverItIsListedLeavesItsAgenda)
{
    Agenda<FakeEvent> a;
    FakeEvent* e = Make(5, 99, 1, "A");
    FakeEvent* f = Make(6, 99, 2, "B");
    FakeEvent* off = Make(7, 99, 3, "C");
    Insert(a, e);
    Insert(a, f);
    Agenda<FakeEvent>::Detach(e);
    Agenda<FakeEvent>::Detach(off);
    EXPECT_EQ(Names(a), "B");
    EXPECT_EQ(e->locator.owner, nullptr);
    EXPECT_FALSE(a.Contains(e));
    a.Clear();
}

// The randomized differential test: the same operations on the oracle, the
// indexed agenda and the literal walk.
// With keepSorted, push-backs come after the tail, delays are not negative
// and in-place changes keep a listed event between its neighbours, so that
// the list stays sorted and the index serves throughout; otherwise anything
// goes (in-place changes included), and the agenda is drained now and then
// so that the index comes back after the walk took over.
void RunMix(unsigned seed, int operations, bool keepSorted, bool sometimesReplaceOrder)
{
    std::mt19937 rng(seed);
    std::vector<std::unique_ptr<FakeEvent>> pool;
    Oracle oracle;
    Agenda<FakeEvent> indexed(true), literal(false);
    // Each event exists three times, once per structure.
    struct Triple { FakeEvent* o; FakeEvent* i; FakeEvent* l; };
    std::vector<Triple> all;
    auto make = [&](int clock, short degree, int process) {
        Triple t;
        FakeEvent* ev[3];
        for (auto& e : ev) {
            pool.emplace_back(new FakeEvent{clock, degree, process, ""});
            e = pool.back().get();
        }
        t.o = ev[0]; t.i = ev[1]; t.l = ev[2];
        all.push_back(t);
        return t;
    };
    const short degrees[] = {0, 40, 45, 99};
    int (*order)(FakeEvent*, FakeEvent*) = ByClockDegree;
    int indexedOperations = 0;
    int taggedTies = 0;
    for (int op = 0; op < operations; ++op) {
        indexedOperations += indexed.IsIndexed();
        int kind = rng() % 100;
        if (sometimesReplaceOrder && op == operations / 2) {
            order = ByClockNoTie;
            oracle.before = order;
        }
        bool isDefault = order == ByClockDegree;
        if (kind < 45 || all.empty()) {
            Triple t = make(rng() % 30, degrees[rng() % 4], rng() % 6);
            Ties ti{t.i}, tl{t.l};
            int ro = oracle.Insert(t.o);
            ASSERT_EQ(indexed.Insert(t.i, order, isDefault, ti), ro);
            ASSERT_EQ(literal.Insert(t.l, order, isDefault, tl), ro);
            ASSERT_EQ(ti.ties, tl.ties);
            ASSERT_EQ(tl.tagged, 0);   // the walk keeps no tags
            taggedTies += ti.tagged;
        } else if (kind < 52) {
            // Re-offer an event that may already be on the agenda.
            Triple t = all[rng() % all.size()];
            Ties ti{t.i}, tl{t.l};
            int ro = oracle.Insert(t.o);
            ASSERT_EQ(indexed.Insert(t.i, order, isDefault, ti), ro);
            ASSERT_EQ(literal.Insert(t.l, order, isDefault, tl), ro);
        } else if (kind < 67) {
            Triple t = all[rng() % all.size()];
            int d = keepSorted ? int(rng() % 9) : int(rng() % 12) - 3;
            int ro = oracle.Delay(t.o, d);
            ASSERT_EQ(indexed.Delay(t.i, d, order, isDefault), ro);
            ASSERT_EQ(literal.Delay(t.l, d, order, isDefault), ro);
            if (!ro) { t.i->clock = t.o->clock; t.l->clock = t.o->clock; }
        } else if (kind < 75) {
            Triple t = all[rng() % all.size()];
            int ro = oracle.Remove(t.o);
            ASSERT_EQ(indexed.Remove(t.i), ro);
            ASSERT_EQ(literal.Remove(t.l), ro);
        } else if (kind < 80) {
            int clock = rng() % 40;
            if (keepSorted)
                clock = (oracle.v.empty() ? 0 : oracle.v.back()->clock) + 1 + rng() % 3;
            Triple t = make(clock, degrees[rng() % 4], rng() % 6);
            oracle.v.push_back(t.o);
            indexed.PushBack(t.i);
            literal.PushBack(t.l);
        } else if (kind < 88) {
            // A change of clock or degree in place: the event keeps its
            // place in the list, and the agendas are told.
            Triple t = all[rng() % all.size()];
            int clock = rng() % 30;
            short degree = degrees[rng() % 4];
            if (keepSorted) {
                if (oracle.v.empty())
                    continue;
                size_t k = rng() % oracle.v.size();
                auto it = std::find_if(all.begin(), all.end(), [&](const Triple& x) { return x.o == oracle.v[k]; });
                t = *it;
                FakeEvent probe{clock, degree, 0, ""};
                auto key = Agenda<FakeEvent>::Key;
                if ((k > 0 && key(oracle.v[k - 1]) > key(&probe)) ||
                    (k + 1 < oracle.v.size() && key(oracle.v[k + 1]) < key(&probe)))
                    continue;   // would leave the sorted state
            }
            for (FakeEvent* e : {t.o, t.i, t.l}) {
                e->clock = clock;
                e->degree = degree;
            }
            Agenda<FakeEvent>::Rekey(t.i);
            Agenda<FakeEvent>::Rekey(t.l);
        } else {
            int pops = (!keepSorted && op % 150 == 149) ? (int)oracle.v.size() + 1 : 1;
            for (int k = 0; k < pops; ++k) {
                FakeEvent* o = oracle.v.empty() ? nullptr : oracle.v.front();
                if (o) oracle.v.erase(oracle.v.begin());
                FakeEvent* i = indexed.PopFront();
                FakeEvent* l = literal.PopFront();
                ASSERT_EQ(i == nullptr, o == nullptr);
                ASSERT_EQ(l == nullptr, o == nullptr);
            }
        }
        // Compare the whole sequences (by the triple positions).
        std::vector<FakeEvent*> si = Sequence(indexed), sl = Sequence(literal);
        ASSERT_EQ(si.size(), oracle.v.size()) << "operation " << op;
        ASSERT_EQ(sl.size(), oracle.v.size()) << "operation " << op;
        ASSERT_EQ(indexed.Back(), si.empty() ? nullptr : si.back()) << "operation " << op;
        ASSERT_EQ(literal.Back(), sl.empty() ? nullptr : sl.back()) << "operation " << op;
        for (const Agenda<FakeEvent>* a : {&indexed, &literal}) {
            const std::vector<FakeEvent*>& want = a == &indexed ? si : sl;
            const AgendaNode<FakeEvent>* coming[4];
            int got = a->Coming(coming, 4);
            ASSERT_EQ(got, (int)std::min<size_t>(4, want.size())) << "operation " << op;
            for (int c = 0; c < got; ++c)
                ASSERT_EQ(coming[c]->event, want[c]) << "operation " << op << " coming " << c;
        }
        for (size_t k = 0; k < oracle.v.size(); ++k) {
            auto it = std::find_if(all.begin(), all.end(), [&](const Triple& t) { return t.o == oracle.v[k]; });
            ASSERT_EQ(si[k], it->i) << "operation " << op << " position " << k;
            ASSERT_EQ(sl[k], it->l) << "operation " << op << " position " << k;
        }
    }
    // The sorted mixes must exercise the index, not the walk it falls back to.
    if (keepSorted && !sometimesReplaceOrder) {
        EXPECT_EQ(indexedOperations, operations) << "seed " << seed;
        EXPECT_GT(taggedTies, 0) << "seed " << seed;
    }
    indexed.Clear();
    literal.Clear();
}

TEST(AgendaDifferential, IndexedAndLiteralAgendasFollowTheWalkOnRandomMixes)
{
    for (unsigned seed = 1; seed <= 30; ++seed) {
        RunMix(seed, 600, true, false);
        RunMix(seed, 600, false, false);
    }
}

TEST(AgendaDifferential, AReplacementOrderMidwayHandsOverToTheWalk)
{
    for (unsigned seed = 100; seed < 110; ++seed)
        RunMix(seed, 400, seed % 2 == 0, true);
}

} // namespace
