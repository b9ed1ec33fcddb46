// The hold model on the agenda: pop the head, insert one event at the popped
// clock plus a random delay, with n events pending. Measured side by side:
// the agenda with its ordered index, the same agenda walking its list
// literally (the reference order), and a plain std::priority_queue.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <queue>
#include <random>
#include <vector>

#include "kernel/engine/Agenda.h"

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

} // namespace

BENCHMARK(BM_AgendaIndexed)->RangeMultiplier(10)->Range(1000, 1000000);
BENCHMARK(BM_PriorityQueue)->RangeMultiplier(10)->Range(1000, 1000000);
// The walk is O(n) per event: fewer iterations at the large sizes.
BENCHMARK(BM_AgendaLiteralWalk)->Arg(1000)->Arg(10000);
BENCHMARK(BM_AgendaLiteralWalk)->Arg(100000)->Iterations(2000);
BENCHMARK(BM_AgendaLiteralWalk)->Arg(1000000)->Iterations(200);

BENCHMARK_MAIN();
