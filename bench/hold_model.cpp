// The hold model on the whole engine: n events pending, each on an entity of
// its own with a discrete process of its own. Every applied event executes
// its process (EXEC), then regenerates itself through the default generation
// body (a raw copy sharing its methods) dated by its method 14 at the clock
// plus a delay drawn uniformly in [1, 2n]; the popped event and its process
// copy are then deleted shallowly. This is the model that
// bench/hold_simpy.py runs on SimPy, and that bench/hold_compare.py runs
// side by side with it.
//
// Counters:
// - BM_HoldModel/n: items_per_second is events per second in the steady
//   state; "allocs_per_step" counts every malloc, calloc, realloc and
//   operator new made while the timed steps ran (the allocator functions are
//   replaced below and count each call), divided by the steps;
//   "run_bytes_per_triple" the heap's and the pool's growth from before the
//   build to the end of the timed steps, per triple (what a pending triple
//   holds once its methods have run: at 10^4 every event has run many times).
// - BM_HoldCreate/n: building the n (entity, process, event) triples and
//   posting the events: "us_per_triple" wall time, "bytes_per_triple" the
//   growth of the heap's bytes in use (malloc's own statistics) plus the
//   growth of the pool's blocks in use (zk_pool::BytesInUse), and
//   "allocs_per_triple"; "create_s" and "create_cpu_s" the wall and CPU
//   time of the whole build, and "create_sys_s" the part of that CPU time
//   the system spent for the process (nearly all of it clearing the fresh
//   pages the build touches first: on a virtual machine that varies from
//   run to run with what the host still backs).
// - BM_HoldBare/n: the same model reduced to what any event loop does: a
//   std::priority_queue of (clock, sequence, entity) records, the entity
//   allocated on its own as the kernel's are, read once per event (its
//   number), and the successor pushed at the clock plus the same delay. The
//   floor the kernel's rate is compared with.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <new>
#include <queue>
#include <vector>

#include "kernel/engine/CoreEvent.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "platform/Pool.h"

// --- allocation counter ---------------------------------------------------------
// The C allocator is replaced for the whole program (the kernel library's
// calls resolve to these too); each forwards to glibc's own entry point and
// counts the call. operator new of libstdc++ goes through malloc.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

namespace {
uint64_t gHoldAllocations = 0;
}

extern "C" {
void* malloc(size_t n)
{
    ++gHoldAllocations;
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t s)
{
    ++gHoldAllocations;
    return __libc_calloc(n, s);
}
void* realloc(void* p, size_t n)
{
    ++gHoldAllocations;
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
}

namespace {

// A small fast generator for the delays (xorshift64*), so that the draw
// costs the model nothing noticeable.
uint64_t gHoldRandomState = 0x9E3779B97F4A7C15ull;
int HoldDelay(int n)
{
    gHoldRandomState ^= gHoldRandomState >> 12;
    gHoldRandomState ^= gHoldRandomState << 25;
    gHoldRandomState ^= gHoldRandomState >> 27;
    uint64_t r = gHoldRandomState * 2685821657736338717ull;
    return 1 + (int)((r >> 33) % (uint64_t)(2 * n));
}

int gHoldPending = 1;       // n of the running model
uint64_t gHoldExecutions = 0; // bodies run, so the body has an effect

// The process body: touches the entity it works on.
void HoldExec(ProcessMethod* m)
{
    BasicEntity* e = m->DescribedProcess()->ProcessedBasicEntity();
    gHoldExecutions += (uint64_t)e->InstanceNumber() & 1;
}

// Method 14: the successor's clock.
int HoldNextClock(EventMethod*)
{
    return pCurrentSim->Clock() + HoldDelay(gHoldPending);
}

// The model: n triples on the current simulation's agenda.
struct HoldModel {
    std::vector<BasicEntity*> entities;

    explicit HoldModel(int n)
    {
        gHoldPending = n;
        Z_InstallMetaClasses();
        SetHierarchy();
        pCurrentSim = new Simulation();
        entities.reserve(n);
    }
    void Build(int n)
    {
        for (int i = 0; i < n; ++i) {
            BasicEntity* entity = new BasicEntity();
            entities.push_back(entity);
            DiscreteProcess* p = new DiscreteProcess(10, "holdProcess");
            p->ProcessedEntity(entity);
            p->SetExec(HoldExec);
            Event* e = new Event(20, "holdEvent");
            e->AddProcessAction(p, EXEC);
            e->SetDefineNextEventClockTime(HoldNextClock);
            e->SetOccurrenceClockTime(HoldDelay(n));
            pCurrentSim->InsertInAgendaEvents(e);
        }
    }
    ~HoldModel()
    {
        delete pCurrentSim;
        pCurrentSim = nullptr;
        for (BasicEntity* e : entities)
            delete e;
    }
};

constexpr int kStepsPerIteration = 1000;

// The heap's bytes in use (malloc's own statistics) plus the pool's.
double HeldBytes()
{
    struct mallinfo2 m = mallinfo2();
    return (double)(m.uordblks + m.hblkhd) + (double)zk_pool::BytesInUse();
}

void BM_HoldModel(benchmark::State& state)
{
    const int n = (int)state.range(0);
    HoldModel model(n);
    double heldBefore = HeldBytes();
    model.Build(n);
    // Warm-up: every pool and table reaches its working size.
    pCurrentSim->Run(n < 200000 ? 2 * n : 200000);
    uint64_t allocations = 0;
    uint64_t steps = 0;
    for (auto _ : state) {
        uint64_t before = gHoldAllocations;
        pCurrentSim->Run(kStepsPerIteration);
        allocations += gHoldAllocations - before;
        steps += kStepsPerIteration;
    }
    if (pCurrentSim->AgendaEventSize() != n)
        state.SkipWithError("the number of pending events changed");
    state.SetItemsProcessed((int64_t)steps);
    state.counters["allocs_per_step"] = (double)allocations / (double)steps;
    state.counters["run_bytes_per_triple"] = (HeldBytes() - heldBefore) / n;
    benchmark::DoNotOptimize(gHoldExecutions);
}

// The system time spent for this process so far, in seconds.
double SystemSeconds()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return (double)usage.ru_stime.tv_sec + (double)usage.ru_stime.tv_usec / 1e6;
}

void BM_HoldCreate(benchmark::State& state)
{
    const int n = (int)state.range(0);
    for (auto _ : state) {
        HoldModel model(n);
        struct mallinfo2 before = mallinfo2();
        double pooledBefore = (double)zk_pool::BytesInUse();
        uint64_t allocations = gHoldAllocations;
        auto start = std::chrono::steady_clock::now();
        std::clock_t cpuStart = std::clock();
        double sysStart = SystemSeconds();
        model.Build(n);
        double sysEnd = SystemSeconds();
        std::clock_t cpuEnd = std::clock();
        auto end = std::chrono::steady_clock::now();
        struct mallinfo2 after = mallinfo2();
        allocations = gHoldAllocations - allocations;
        double bytes = (double)(after.uordblks + after.hblkhd) - (double)(before.uordblks + before.hblkhd) +
                       (double)zk_pool::BytesInUse() - pooledBefore;
        state.counters["us_per_triple"] = std::chrono::duration<double, std::micro>(end - start).count() / n;
        state.counters["bytes_per_triple"] = bytes / n;
        state.counters["allocs_per_triple"] = (double)allocations / n;
        state.counters["create_s"] = std::chrono::duration<double>(end - start).count();
        state.counters["create_cpu_s"] = (double)(cpuEnd - cpuStart) / CLOCKS_PER_SEC;
        state.counters["create_sys_s"] = sysEnd - sysStart;
    }
}

// The bare loop's entity and record.
struct BareEntity {
    uint64_t number;
};
struct BareRecord {
    int64_t clock;
    uint64_t sequence; // ties leave in the order they came
    BareEntity* entity;
};
struct BareLater {
    bool operator()(const BareRecord& a, const BareRecord& b) const
    {
        return a.clock != b.clock ? a.clock > b.clock : a.sequence > b.sequence;
    }
};

void BM_HoldBare(benchmark::State& state)
{
    const int n = (int)state.range(0);
    std::vector<BareEntity*> entities;
    entities.reserve(n);
    std::priority_queue<BareRecord, std::vector<BareRecord>, BareLater> queue;
    uint64_t sequence = 0;
    for (int i = 0; i < n; ++i) {
        entities.push_back(new BareEntity{(uint64_t)i});
        queue.push(BareRecord{HoldDelay(n), sequence++, entities.back()});
    }
    auto step = [&]() {
        BareRecord top = queue.top();
        queue.pop();
        gHoldExecutions += top.entity->number & 1;
        queue.push(BareRecord{top.clock + HoldDelay(n), sequence++, top.entity});
    };
    for (int i = 0, warm = n < 200000 ? 2 * n : 200000; i < warm; ++i)
        step();
    uint64_t steps = 0;
    for (auto _ : state) {
        for (int i = 0; i < kStepsPerIteration; ++i)
            step();
        steps += kStepsPerIteration;
    }
    state.SetItemsProcessed((int64_t)steps);
    benchmark::DoNotOptimize(gHoldExecutions);
    for (BareEntity* e : entities)
        delete e;
}

} // namespace

// One call per size (fixed iterations), since building the model is the
// costly part.
BENCHMARK(BM_HoldModel)->Arg(100)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoldModel)->Arg(10000)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoldModel)->Arg(1000000)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoldBare)->Arg(100)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoldBare)->Arg(10000)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoldBare)->Arg(1000000)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoldCreate)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
