// The teardown of a run's entities: DeleteEntityInstances() on n entities of
// one class (10^4 to 10^6), which deletes the oldest instance of each class
// until none is left. The entities are made before each timed run (not
// timed). The figure to read is the time per entity (items per second),
// which stays flat when the teardown is linear.
//
// Two references, timed the same way on the same entities:
// - newest first: the same deletions through DeleteEntity, from the newest
//   entity back, the order in which every removal was always constant time;
// - oldest first, reading the table through Instances(): the teardown as
//   it was, which closed the holes of the table before each deletion
//   (quadratic; run at 10^4 and 3x10^4 only).

#include <benchmark/benchmark.h>

#include <vector>

#include "kernel/attributes/Entity.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"

namespace {

const int MACHINE = 10;

// The registry with one class "machine" below the kernel's entity class,
// and a simulation (entities need one).
void Install()
{
    Z_InstallMetaClasses();
    CreateMetaClass(MACHINE, "machine")->SetParentClassId(ZK_ENTITY);
    SetHierarchy();
    if (pCurrentSim == nullptr)
        pCurrentSim = new Simulation();
}

std::vector<BasicEntity*> MakeMachines(int n)
{
    std::vector<BasicEntity*> made;
    made.reserve(n);
    for (int i = 0; i < n; ++i) {
        Entity* e = new Entity();
        e->SetMetaClass(MACHINE);
        e->AddInstanceToClass();
        made.push_back(e);
    }
    return made;
}

void BM_DeleteEntityInstances(benchmark::State& state)
{
    const int n = (int)state.range(0);
    Install();
    for (auto _ : state) {
        state.PauseTiming();
        MakeMachines(n);
        state.ResumeTiming();
        DeleteEntityInstances();
    }
    state.counters["left"] = GetMetaClass(MACHINE)->InstanceNumber();
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_DeleteNewestFirst(benchmark::State& state)
{
    const int n = (int)state.range(0);
    Install();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<BasicEntity*> made = MakeMachines(n);
        state.ResumeTiming();
        for (int i = n - 1; i >= 0; --i)
            DeleteEntity(made[i]);
    }
    state.counters["left"] = GetMetaClass(MACHINE)->InstanceNumber();
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_DeleteOldestFirstThroughInstances(benchmark::State& state)
{
    const int n = (int)state.range(0);
    Install();
    for (auto _ : state) {
        state.PauseTiming();
        MakeMachines(n);
        state.ResumeTiming();
        MetaClass* m = GetMetaClass(MACHINE);
        while (m->Instances().size() > 0)
            DeleteEntity(m->Instances()[0]);
    }
    state.counters["left"] = GetMetaClass(MACHINE)->InstanceNumber();
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

BENCHMARK(BM_DeleteEntityInstances)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteNewestFirst)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteOldestFirstThroughInstances)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
