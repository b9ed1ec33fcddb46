// The whole decision cycle on the scaled workshop (ScaledWorkshop.h): n jobs
// (10 to 1000) over b activities-resources blocks (1 to 10), each job a cut
// then a weld on a machine and a worker of its own, run from the first
// update-situation event until every plan is closed. Baseline in the same
// run: the kernel's hold model, events on the agenda with nothing of the
// layer.
//
//   - ScaledWorkshop/jobs:n/blocks:b: each iteration installs the kernel and the
//     layer, builds the workshop and starts it (untimed), runs the
//     simulation to its end (timed), checks every activity CLOSED, and tears
//     everything down (untimed). Counters:
//       items_per_second  events the run loop applied, per second of the
//                         timed run (real time);
//       s_per_clock       seconds of the timed run per simulated clock unit
//                         (the run ends at clock 6 whatever the size);
//       events, clock     events applied and the last clock, per run;
//       usage_items       usage items made during the run (the allocation
//                         records' entries, copies included; the class's
//                         creation count), per run: the allocation search's
//                         work;
//       activities, closed  the workshop's activities (3n + b) and those
//                         CLOSED at the end: a run that leaves one open
//                         fails the case;
//       peak_bytes        the most bytes held at once through operator new
//                         and in the kernel's pool (CountingAllocator.h),
//                         from the installation to the end of the run,
//                         above what was held before it;
//       model_bytes       bytes held once the layer is installed and the
//                         workshop built and started, above the same;
//       left_bytes        bytes still held after the teardown that were not
//                         held before the installation;
//       unbalanced        objects constructed and not destroyed over the
//                         iteration, summed over the kernel's counted
//                         families (events, processes, descriptors,
//                         methods, arguments, monitors, specifications) and
//                         the layer's (instruction sets, criterion sets).
//   - KernelHold/pending:n: n events pending, each on an entity of its own with a
//     discrete process of its own, each applied event regenerating itself at
//     the clock plus a delay drawn uniformly in [1, 2n] (the model of
//     BM_HoldModel in bench/hold_model.cpp, without its allocation counts);
//     items_per_second is events per second in the steady state.
//
// Time budget: the run time of a workshop grows faster than its size (see
// docs/performance.md, "Scaled workshop"), so a size is skipped when the
// sizes before it, in the same number of blocks, say that it would take
// longer than the budget: the last run time scaled by the growth between the
// last two sizes (at least linear), or linearly when only one size ran.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "LayerBench.h"
#include "ScaledWorkshop.h"
#include "activity/decision/CriterionSet.h"
#include "activity/resources/InstructionSets.h"
#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/attributes/DescValueSpec.h"
#include "kernel/attributes/Descriptor.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/attributes/StructureMonitor.h"
#include "kernel/engine/Argument.h"
#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"

namespace {

constexpr int kUsageItemClass = 44;

// Objects alive in the counted families: constructions less destructions.
long AliveObjects()
{
    const int pairs[][2] = {
        {Event::getNbConst(), Event::getNbDest()},
        {ContinuousProcess::getNbConst(), ContinuousProcess::getNbDest()},
        {DiscreteProcess::getNbConst(), DiscreteProcess::getNbDest()},
        {Descriptor::getNbConst(), Descriptor::getNbDest()},
        {Method::getNbConst(), Method::getNbDest()},
        {Argument::getNbConst(), Argument::getNbDest()},
        {DescValueMonitor::getNbConst(), DescValueMonitor::getNbDest()},
        {StructureMonitor::getNbConst(), StructureMonitor::getNbDest()},
        {DescValueSpec::getNbConst(), DescValueSpec::getNbDest()},
        {EntitySpec::getNbConst(), EntitySpec::getNbDest()},
        {InstructionSet::getNbConst(), InstructionSet::getNbDest()},
        {CriterionSet::getNbConst(), CriterionSet::getNbDest()},
    };
    long alive = 0;
    for (const auto& p : pairs)
        alive += p[0] - p[1];
    return alive;
}

// --- the time budget ---------------------------------------------------------------------------

// The run time measured for each size so far, by number of blocks then
// jobs (the last run of a size: Google Benchmark may call a case more than
// once while it settles its iteration count).
std::map<int, std::map<int, double>>& RunTimes()
{
    static std::map<int, std::map<int, double>> times;
    return times;
}

bool OverBudget(benchmark::State& state, int jobs, int blocks)
{
    return zk_bench::OverBudgetByGrowth(state, RunTimes()[blocks], jobs, "jobs");
}

// --- the workshop ------------------------------------------------------------------------------

void BM_ScaledWorkshop(benchmark::State& state)
{
    const int jobs = static_cast<int>(state.range(0));
    const int blocks = static_cast<int>(state.range(1));
    if (OverBudget(state, jobs, blocks))
        return;
    double seconds = 0, clocks = 0, events = 0, items = 0, peak = 0, model = 0, left = 0;
    int activities = 0, closed = 0;
    long unbalanced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        long aliveBefore = AliveObjects();
        std::size_t base = zk_bench::LiveBytes();
        zk_bench::ResetPeak();
        auto* layer = new zk_bench::LayerModel();
        auto* shop = new scaled_workshop::ScaledWorkshop(jobs, blocks);
        shop->Start();
        model = static_cast<double>(zk_bench::LiveBytes() - base);
        int itemsBefore = GetMetaClass(kUsageItemClass)->InstanceCreation();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        pCurrentSim->Run();
        auto end = std::chrono::steady_clock::now();
        state.PauseTiming();
        peak = std::max(peak, static_cast<double>(zk_bench::PeakBytes() - base));
        seconds += std::chrono::duration<double>(end - start).count();
        clocks += pCurrentSim->Clock();
        events += pCurrentSim->GetIterationCounter();
        items += GetMetaClass(kUsageItemClass)->InstanceCreation() - itemsBefore;
        activities = static_cast<int>(shop->activities.size());
        closed = activities - shop->NotClosed();
        delete shop;
        delete layer;
        left = static_cast<double>(zk_bench::LiveBytes()) - static_cast<double>(base);
        unbalanced += AliveObjects() - aliveBefore;
        state.ResumeTiming();
    }
    if (closed != activities)
        state.SkipWithError("an activity was not CLOSED at the end of the run");
    double runs = static_cast<double>(state.iterations());
    RunTimes()[blocks][jobs] = seconds / runs;
    state.SetItemsProcessed(static_cast<int64_t>(events));
    state.counters["s_per_clock"] = seconds / clocks;
    state.counters["events"] = events / runs;
    state.counters["clock"] = clocks / runs;
    state.counters["usage_items"] = items / runs;
    state.counters["activities"] = activities;
    state.counters["closed"] = closed;
    state.counters["peak_bytes"] = peak;
    state.counters["model_bytes"] = model;
    state.counters["left_bytes"] = left;
    state.counters["unbalanced"] = static_cast<double>(unbalanced);
}

void WorkshopArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"jobs", "blocks"});
    for (int blocks : {1, 2, 5, 10})
        for (int jobs : {10, 30, 100, 300, 1000})
            b->Args({jobs, blocks});
}

// --- the kernel's hold model -------------------------------------------------------------------

uint64_t gHoldRandomState = 0x9E3779B97F4A7C15ull;
int gHoldPending = 1;
uint64_t gHoldExecutions = 0;

// A delay drawn uniformly in [1, 2n] (xorshift64*).
int HoldDelay()
{
    gHoldRandomState ^= gHoldRandomState >> 12;
    gHoldRandomState ^= gHoldRandomState << 25;
    gHoldRandomState ^= gHoldRandomState >> 27;
    uint64_t r = gHoldRandomState * 2685821657736338717ull;
    return 1 + static_cast<int>((r >> 33) % static_cast<uint64_t>(2 * gHoldPending));
}

// The process body reads the entity it works on.
void HoldExec(ProcessMethod* m)
{
    gHoldExecutions += static_cast<uint64_t>(m->DescribedProcess()->ProcessedBasicEntity()->InstanceNumber()) & 1;
}

// Method 14: the successor's clock.
int HoldNextClock(EventMethod*) { return pCurrentSim->Clock() + HoldDelay(); }

void BM_KernelHold(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    constexpr int kSteps = 1000;
    gHoldPending = n;
    Z_InstallMetaClasses();
    SetHierarchy();
    pCurrentSim = new Simulation();
    std::vector<BasicEntity*> entities;
    for (int i = 0; i < n; ++i) {
        entities.push_back(new BasicEntity());
        auto* p = new DiscreteProcess(10, "holdProcess");
        p->ProcessedEntity(entities.back());
        p->SetExec(HoldExec);
        auto* e = new Event(20, "holdEvent");
        e->AddProcessAction(p, EXEC);
        e->SetDefineNextEventClockTime(HoldNextClock);
        e->SetOccurrenceClockTime(HoldDelay());
        pCurrentSim->InsertInAgendaEvents(e);
    }
    pCurrentSim->Run(2 * n); // every event applied once or twice: tables at their working size
    for (auto _ : state)
        pCurrentSim->Run(kSteps);
    if (pCurrentSim->AgendaEventSize() != n)
        state.SkipWithError("the number of pending events changed");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSteps);
    benchmark::DoNotOptimize(gHoldExecutions);
    // The simulation with its events and processes, then the entities, then
    // the rest of the kernel's teardown (the metaclasses last).
    delete pCurrentSim;
    pCurrentSim = nullptr;
    for (BasicEntity* e : entities)
        delete e;
    DeleteAll();
}

} // namespace

BENCHMARK(BM_ScaledWorkshop)->Apply(WorkshopArgs)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelHold)->ArgName("pending")->Arg(10)->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
