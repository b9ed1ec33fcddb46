// Cost of setting and reading an int attribute by id (and a double one,
// plainly), against a plain struct member write in the same run.
//
// Cases: the variable alone; with a monitor whose when-set (or when-get)
// hook is active; recorded into a time series (every set at one clock, so
// the series keeps replacing its last item). The counter "allocs" is the
// number of allocations per operation, counted by the replaced global
// operator new: it must be 0 on every path that records nothing.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/DescTimeSeries.h"
#include "kernel/registry/CoreTypes.h"

namespace {
std::atomic<long> gAllocations{0};
} // namespace

// This file replaces operator new with malloc, so the matching deletes free
// with free; GCC cannot see the pairing across the replacement and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int SPEED = 40;
constexpr int LOAD = 41;

int Candidate(MonitorMethod* m) { return m->GetIntArgValue(31); }
int Current(MonitorMethod* m) { return m->GetIntArgValue(21); }

// One machine with the int variable 40 "speed" and the double variable 41
// "load".
struct Workshop {
    Workshop()
    {
        Z_InstallMetaClasses();
        pCurrentSim = new Simulation();
        machine = new DescriptedEntity();
        machine->AddVariableDescriptor(new IntVariableDescriptor(SPEED, "speed"));
        machine->AddVariableDescriptor(new DoubleVariableDescriptor(LOAD, "load"));
    }
    ~Workshop()
    {
        delete machine;
        delete pCurrentSim;
        pCurrentSim = nullptr;
    }
    void Monitor(bool onSet, bool onGet)
    {
        auto* m = new IntDescValueMonitor("bench");
        if (onSet)
            m->AssignWhenSetIntMethod(Candidate);
        if (onGet)
            m->AssignWhenGetIntMethod(Current);
        m->AttachToDescriptor(machine, SPEED);
    }
    void Record()
    {
        VariableDescriptor* d = machine->GetVariableDescriptor(SPEED);
        d->SetDescTimeSeries(&series);
        d->IsRecorded(1);
    }

    DescriptedEntity* machine;
    DescTimeSeries series{nullptr};
};

struct Plain {
    int speed;
};

// Runs body over the state and reports the allocations per operation.
template <class Body>
void Measure(benchmark::State& state, Body body)
{
    long before = gAllocations.load();
    int i = 0;
    for (auto _ : state) {
        body(i);
        ++i;
    }
    state.counters["allocs"] =
        benchmark::Counter(double(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_PlainStructWrite(benchmark::State& state)
{
    Plain p{0};
    Plain* volatile target = &p;
    Measure(state, [&](int i) {
        target->speed = i;
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_PlainStructWrite);

void BM_SetIntVarValue(benchmark::State& state)
{
    Workshop w;
    Measure(state, [&](int i) { w.machine->SetIntVarValue(SPEED, i); });
}
BENCHMARK(BM_SetIntVarValue);

void BM_SetIntValue(benchmark::State& state)
{
    Workshop w;
    Measure(state, [&](int i) { w.machine->SetIntValue(SPEED, i); });
}
BENCHMARK(BM_SetIntValue);

void BM_GetIntVarValue(benchmark::State& state)
{
    Workshop w;
    Measure(state, [&](int) { benchmark::DoNotOptimize(w.machine->GetIntVarValue(SPEED)); });
}
BENCHMARK(BM_GetIntVarValue);

void BM_SetDoubleVarValue(benchmark::State& state)
{
    Workshop w;
    Measure(state, [&](int i) { w.machine->SetDoubleVarValue(LOAD, i); });
}
BENCHMARK(BM_SetDoubleVarValue);

void BM_GetDoubleVarValue(benchmark::State& state)
{
    Workshop w;
    Measure(state, [&](int) { benchmark::DoNotOptimize(w.machine->GetDoubleVarValue(LOAD)); });
}
BENCHMARK(BM_GetDoubleVarValue);

void BM_SetIntVarValue_Monitored(benchmark::State& state)
{
    Workshop w;
    w.Monitor(true, false);
    Measure(state, [&](int i) { w.machine->SetIntVarValue(SPEED, i); });
}
BENCHMARK(BM_SetIntVarValue_Monitored);

void BM_GetIntVarValue_Monitored(benchmark::State& state)
{
    Workshop w;
    w.Monitor(false, true);
    Measure(state, [&](int) { benchmark::DoNotOptimize(w.machine->GetIntVarValue(SPEED)); });
}
BENCHMARK(BM_GetIntVarValue_Monitored);

void BM_SetIntVarValue_Recorded(benchmark::State& state)
{
    Workshop w;
    w.Record();
    Measure(state, [&](int i) { w.machine->SetIntVarValue(SPEED, i); });
}
BENCHMARK(BM_SetIntVarValue_Recorded);

void BM_SetIntVarValue_MonitoredAndRecorded(benchmark::State& state)
{
    Workshop w;
    w.Monitor(true, false);
    w.Record();
    Measure(state, [&](int i) { w.machine->SetIntVarValue(SPEED, i); });
}
BENCHMARK(BM_SetIntVarValue_MonitoredAndRecorded);

} // namespace

BENCHMARK_MAIN();
