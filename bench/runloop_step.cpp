// The run loop's own cost per event: every step pops an event that executes
// one discrete process with an empty body, then deletes the event and its
// process. The agenda is filled with n such events before each timed run
// (the filling is not timed). The baseline does the least the same work
// needs: pop from a std::priority_queue, call the body through a function
// pointer, free the event.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <queue>
#include <vector>

#include "kernel/engine/CoreEvent.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"

namespace {

void EmptyBody(ProcessMethod*) {}

void BM_RunLoopStep(benchmark::State& state)
{
    const int n = (int)state.range(0);
    Z_InstallMetaClasses();
    pCurrentSim = new Simulation();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) {
            DiscreteProcess* p = new DiscreteProcess(10, "Empty");
            p->SetExec(EmptyBody);
            // Distinct clocks in a scattered order: no two events tie (two
            // tied "Empty" events without entity would be duplicates).
            int clock = pCurrentSim->Clock() + 1 + (int)(((int64_t)i * 7919) % n);
            pCurrentSim->InsertInAgendaEvents(new DiscreteExecution(clock, p));
        }
        state.ResumeTiming();
        pCurrentSim->Run();
    }
    delete pCurrentSim;
    pCurrentSim = nullptr;
    state.SetItemsProcessed(state.iterations() * n);
}

struct PlainEvent {
    int64_t key;
    void (*body)(void*);
};

void PlainBody(void*) {}

void BM_BaselineStep(benchmark::State& state)
{
    const int n = (int)state.range(0);
    typedef std::pair<int64_t, PlainEvent*> Item;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) {
            PlainEvent* e = new PlainEvent{(1 + ((int64_t)i * 7919) % n) * 65536 + 99, PlainBody};
            queue.push({e->key, e});
        }
        state.ResumeTiming();
        while (!queue.empty()) {
            PlainEvent* e = queue.top().second;
            queue.pop();
            e->body(e);
            benchmark::DoNotOptimize(e);
            delete e;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

BENCHMARK(BM_RunLoopStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselineStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
