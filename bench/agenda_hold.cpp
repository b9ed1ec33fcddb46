// The hold model on the agenda: pop the head, insert one event at the popped
// clock plus a random delay, with n events pending. Measured side by side:
// the agenda with its ordered index, the same agenda walking its list
// literally (the reference order), and a plain std::priority_queue.
//
// Then the agenda's index alone, as the whole engine's hold model uses it
// (bench/hold_model.cpp: delays in [1, 2n], so about one group per pending
// event): the B+ tree (BTreeMap, the index the agenda uses) against a
// calendar queue of the same groups. Each operation takes the first group's
// key, removes one event from it (the group goes when it is empty), then
// files one event at that clock plus the delay: a search for the group of
// its key, and a new group where the search ended when the key is absent,
// as the agenda's insertion does.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <memory>
#include <queue>
#include <random>
#include <vector>

#include "kernel/engine/Agenda.h"
#include "platform/BTreeMap.h"

namespace {

// The least an agenda needs of an event.
struct HoldEvent {
    int clock = 0;
    short degree = 99;
    AgendaNode<HoldEvent> locator{};
    int OccurrenceClockTime() const { return clock; }
    void SetOccurrenceClockTime(int c) { clock = c; }
    short PriorityDegree() const { return degree; }
    AgendaNode<HoldEvent>& AgendaLocator() { return locator; }
};

int ByClockDegree(HoldEvent* a, HoldEvent* b)
{
    gEquallyPlacedEventFlag = false;
    if (a->clock != b->clock)
        return a->clock < b->clock;
    if (a->degree != b->degree)
        return a->degree < b->degree;
    gEquallyPlacedEventFlag = true;
    return 0;
}

struct NoTies {
    bool Duplicate(AgendaNode<HoldEvent>*, const AgendaTieTag&) { return false; }
    void Tie(AgendaNode<HoldEvent>*) {}
    AgendaTieTag Tag() const { return AgendaTieTag(); }
    std::uint32_t TagEpoch() const { return 0; }
};

// Delays drawn uniformly in 1..1000, as clock ticks.
constexpr int kMaxDelay = 1000;

void HoldAgenda(benchmark::State& state, bool indexed)
{
    const int n = (int)state.range(0);
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> delay(1, kMaxDelay);
    std::vector<HoldEvent> events(n);
    // Initial agenda, as the hold model starts: n events at clocks drawn
    // from the delay distribution, sorted and pushed in order (the literal
    // walk would need O(n^2) to build it by insertion). Every insertion then
    // lands among the n pending events, so the walk passes about half of
    // them.
    std::vector<int> clocks(n);
    for (int& c : clocks)
        c = delay(rng);
    std::sort(clocks.begin(), clocks.end());
    Agenda<HoldEvent> agenda(indexed);
    for (int i = 0; i < n; ++i) {
        events[i].clock = clocks[i];
        agenda.PushBack(&events[i]);
    }
    NoTies ties;
    for (auto _ : state) {
        HoldEvent* e = agenda.PopFront();
        e->clock += delay(rng);
        agenda.Insert(e, ByClockDegree, true, ties);
    }
    agenda.Clear();
    state.SetItemsProcessed(state.iterations());
}

void BM_AgendaIndexed(benchmark::State& state) { HoldAgenda(state, true); }
void BM_AgendaLiteralWalk(benchmark::State& state) { HoldAgenda(state, false); }

void BM_PriorityQueue(benchmark::State& state)
{
    const int n = (int)state.range(0);
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> delay(1, kMaxDelay);
    // (key, sequence) pairs, smallest first; the sequence breaks ties first
    // come first, the cheapest stable rule.
    typedef std::pair<int64_t, uint64_t> Item;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    uint64_t sequence = 0;
    for (int i = 0; i < n; ++i)
        queue.push({(int64_t)delay(rng) * 65536 + 99, sequence++});
    for (auto _ : state) {
        Item top = queue.top();
        queue.pop();
        top.first += (int64_t)delay(rng) * 65536;
        top.second = sequence++;
        queue.push(top);
    }
    state.SetItemsProcessed(state.iterations());
}

// A group of the agenda's index (three node pointers and a tie tag, 32 bytes),
// here with a count of its events in place of the nodes.
struct IndexGroup {
    int64_t events;
    void* other[3];
};
static_assert(sizeof(IndexGroup) == 32, "a group of the agenda's index");

// A calendar queue of the groups (R. Brown, 1988): buckets of `width` key
// units each, as many as a power of two at or above the number of groups,
// each a sorted vector (its capacity kept, so the steady state allocates
// nothing); the buckets wrap around every `year`. The width is fixed at the
// mean gap between keys of the hold model at n (2 clocks), the size n: what
// a calendar tuned to the workload would settle on.
class CalendarIndex {
public:
    struct Entry {
        int64_t key;
        IndexGroup group;
    };
    CalendarIndex(size_t groups, int64_t width) : mWidth(width)
    {
        size_t nb = 1;
        while (nb < groups)
            nb *= 2;
        mBuckets.resize(nb);
        mMask = nb - 1;
    }
    // The smallest key at or above k, from its day on; a whole year without
    // one falls back to a scan of every bucket. Above the largest key filed
    // (kept as a bound), there is none.
    Entry* LowerBound(int64_t k)
    {
        if (k > mMax)
            return nullptr;
        size_t b = Bucket(k);
        int64_t dayEnd = (k / mWidth + 1) * mWidth;
        for (size_t step = 0; step <= mMask; ++step, b = (b + 1) & mMask, dayEnd += mWidth) {
            std::vector<Entry>& v = mBuckets[b];
            auto it = std::lower_bound(v.begin(), v.end(), k, [](const Entry& e, int64_t x) { return e.key < x; });
            if (it != v.end() && it->key < dayEnd)
                return &*it;
        }
        Entry* best = nullptr;
        for (std::vector<Entry>& v : mBuckets)
            for (Entry& e : v)
                if (e.key >= k && (best == nullptr || e.key < best->key))
                    best = &e;
        return best;
    }
    void Insert(int64_t k, const IndexGroup& g)
    {
        std::vector<Entry>& v = mBuckets[Bucket(k)];
        auto it = std::lower_bound(v.begin(), v.end(), k, [](const Entry& e, int64_t x) { return e.key < x; });
        v.insert(it, Entry{k, g});
        mMax = std::max(mMax, k);
    }
    void Erase(int64_t k)
    {
        std::vector<Entry>& v = mBuckets[Bucket(k)];
        auto it = std::lower_bound(v.begin(), v.end(), k, [](const Entry& e, int64_t x) { return e.key < x; });
        v.erase(it);
    }

private:
    size_t Bucket(int64_t k) const { return (size_t)(k / mWidth) & mMask; }
    std::vector<std::vector<Entry>> mBuckets;
    int64_t mWidth;
    size_t mMask;
    int64_t mMax = INT64_MIN; // no key filed lies above it
};

constexpr int64_t kClockUnit = 65536; // a clock tick in keys (Agenda::Key)

// Delays of the whole engine's hold model: uniform in [1, 2n].
int64_t IndexDelay(std::mt19937_64& rng, int n) { return 1 + (int64_t)(rng() % (uint64_t)(2 * n)); }

void BM_IndexBTree(benchmark::State& state)
{
    const int n = (int)state.range(0);
    std::mt19937_64 rng(42);
    BTreeMap<IndexGroup> index;
    auto file = [&](int64_t k) {
        BTreeMap<IndexGroup>::Place place;
        IndexGroup* g = index.FindOrPlace(k, &place);
        benchmark::DoNotOptimize(place.Smallest());
        if (g != nullptr)
            ++g->events;
        else
            index.InsertAt(place, k, IndexGroup{1, {}});
    };
    for (int i = 0; i < n; ++i)
        file(IndexDelay(rng, n) * kClockUnit);
    for (auto _ : state) {
        int64_t k;
        IndexGroup* first = index.First(&k);
        if (--first->events == 0)
            index.Erase(k);
        file(k + IndexDelay(rng, n) * kClockUnit);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["groups"] = (double)index.Size();
}

void BM_IndexCalendar(benchmark::State& state)
{
    const int n = (int)state.range(0);
    std::mt19937_64 rng(42);
    CalendarIndex index((size_t)n, 2 * kClockUnit);
    int64_t size = 0;
    int64_t now = 0; // every key pending is at or above it
    auto file = [&](int64_t k) {
        CalendarIndex::Entry* g = index.LowerBound(k);
        if (g != nullptr && g->key == k) {
            ++g->group.events;
        } else {
            index.Insert(k, IndexGroup{1, {}});
            ++size;
        }
    };
    for (int i = 0; i < n; ++i)
        file(IndexDelay(rng, n) * kClockUnit);
    for (auto _ : state) {
        CalendarIndex::Entry* first = index.LowerBound(now);
        int64_t k = first->key;
        now = k;
        if (--first->group.events == 0) {
            index.Erase(k);
            --size;
        }
        file(k + IndexDelay(rng, n) * kClockUnit);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["groups"] = (double)size;
}

} // namespace

BENCHMARK(BM_IndexBTree)->Arg(10000)->Arg(1000000);
BENCHMARK(BM_IndexCalendar)->Arg(10000)->Arg(1000000);
BENCHMARK(BM_AgendaIndexed)->RangeMultiplier(10)->Range(1000, 1000000);
BENCHMARK(BM_PriorityQueue)->RangeMultiplier(10)->Range(1000, 1000000);
// The walk is O(n) per event: fewer iterations at the large sizes.
BENCHMARK(BM_AgendaLiteralWalk)->Arg(1000)->Arg(10000);
BENCHMARK(BM_AgendaLiteralWalk)->Arg(100000)->Iterations(2000);
BENCHMARK(BM_AgendaLiteralWalk)->Arg(1000000)->Iterations(200);

BENCHMARK_MAIN();
