// Cost of the allocation search (InstructionSetDisjunction::
// ExtendToSeveralAllocations) on generated conjunctions, each family next to
// a plain C++ enumeration of the same candidate product in the same run:
//   - Product/DISJ: one conjunction of k singles, each single's performer
//     specification offering c workers of its own one at a time (DISJ): c^k
//     alternatives out (k 1 to 12 for c = 1, 1 to 8 for c = 2 and 3);
//   - Product/ANYONE: the same specifications in ANYONE mode (one worker
//     wanted): the first admitted candidate only, one alternative out;
//   - Product/LastOne: Product/DISJ whose last single has one worker:
//     c^(k-1) alternatives, each finished by a step of one candidate, which
//     compares it with every conjunction before it (the duplicate test);
//   - Product/LiteralScan: Product/DISJ with the scan rescanning from the
//     head after every step (gZA_LiteralAllocationScan), the literal loop;
//   - MAX: a conjunction of two singles whose first takes as many of r
//     workers as it can (MAX), r = 2 to 10: 1 + the clones of every size
//     from r - 1 down to ceil(r / 2);
//   - FailingAtLast: n singles of one candidate whose last has none
//     (n = 2 to 10): the conjunction fails, its subsets holding the last
//     single fail in turn, one alternative of n - 1 singles out;
//   - ActSet: Product/DISJ at k = 8, c = 2 with "-ActSet 4" (the
//     conjunction cut to its first four singles) and unbounded;
//   - Enumeration/...: the same product (or subsets) built as plain vectors
//     of worker pointers, one vector per alternative.
// Each iteration builds the disjunction, runs the search and deletes the
// result in depth, as the decision cycle does. Counters per iteration:
// alts (alternatives out), sets_made and sets_deleted (instruction sets
// constructed, copies included, and destroyed: InstructionSet's own
// counters), records (InstructionSetAllocation constructions, copies
// included, from their class's creation count), usage_items (usage item
// constructions, same), unbalanced (instruction sets and records alive after
// the iteration that were not before: 0 when the search and the deletion
// free what they make), per_alt (seconds per alternative out).

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "activity/decision/DecisionStructure.h"
#include "activity/monitors/LayerMonitors.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/plans/RelationActivities.h"
#include "activity/registry/ActivityLayer.h"
#include "activity/registry/Enumerations.h"
#include "activity/registry/LayerOptions.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/ResourceSet.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Specifications.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"

namespace {

// The layer installed with a simulation, a decision structure whose one
// block's plan is a conjunction of open primitive activities, and workers.
struct Plant {
    Plant(int activities, int workerCount)
    {
        Z_InstallMetaClasses();
        C_InstallMetaClasses();
        SetHierarchy();
        pCurrentSim = new Simulation();
        C_DefineMonitors();
        auto* ps = new ProductionSystem();
        auto* manager = new Manager();
        auto* os = new OperatingSystem();
        ps->AddComponent(manager);
        ps->AddComponent(os);
        ps->AddComponent(new ControlledSystem());
        auto* strategy = new Strategy();
        manager->AddComponent(strategy);
        auto* blocks = new ActivitiesResourcesBlockSet();
        strategy->AddComponent(blocks);
        auto* pools = new ResourcePoolDisjunction();
        os->AddComponent(pools);
        auto* plan = new ActivityConjunction();
        for (int i = 0; i < activities; ++i) {
            auto* a = new PrimitiveActivity();
            plan->AddElement(a);
            a->SetIntVarValue(227, OPEN);
            acts.push_back(a);
        }
        auto* block = new ActivitiesResourcesBlock();
        auto* pool = new ResourcePoolConjunction();
        block->AddComponent(plan);
        block->AddComponent(pool);
        blocks->AddElement(block);
        pools->AddElement(pool);
        pCurrentSim->SimulatedEntity(ps);
        for (int i = 0; i < workerCount; ++i)
            workers.push_back(new SingleWorker());
    }
    ~Plant()
    {
        gActSetSizeUpperBound = Z_INTMAX;
        gZA_LiteralAllocationScan = false;
        DeleteAll();
    }

    // Activity a's performers: count workers from first, in mode.
    PerformerSpecification* Performers(int a, int first, int count, int mode)
    {
        auto* p = new PerformerSpecification();
        p->SetIntConstValue(ZA_SELECTOR_FCT_ID, mode);
        p->SetIntConstValue(ZA_SELECTOR_FCT_ARG, 1);
        for (int i = 0; i < count; ++i)
            p->AddEntityValueElement(ZA_SPEC_PRE_EXPANDED_LIST, workers[first + i]);
        acts[a]->SetEntityVarValue(216, p);
        return p;
    }
    // A disjunction of one splittable conjunction of the first k activities.
    InstructionSetDisjunction* Alternative(int k) const
    {
        auto* c = new SplittableInstructionSet();
        for (int i = 0; i < k; ++i) {
            auto* s = new SinglePrimitiveInstructionSet();
            s->SetAct(acts[i]);
            c->AddElementNoCheckIfNew(s);
        }
        auto* d = new InstructionSetDisjunction();
        d->AddElementNoCheckIfNew(c);
        return d;
    }

    std::vector<PrimitiveActivity*> acts;
    std::vector<SingleWorker*> workers;
};

int Created(int symbol) { return GetMetaClass(symbol)->InstanceCreation(); }
int Alive(int symbol) { return GetMetaClass(symbol)->InstanceNumber(); }

// Runs the search on a new alternative of k singles per iteration and
// reports its counters.
void RunSearch(benchmark::State& state, Plant& p, int k)
{
    int setsMade = InstructionSet::getNbConst();
    int setsDeleted = InstructionSet::getNbDest();
    int records = Created(42);
    int items = Created(44);
    int setsAlive = InstructionSet::getNbConst() - InstructionSet::getNbDest();
    int recordsAlive = Alive(42);
    long alternatives = 0;
    for (auto _ : state) {
        InstructionSetDisjunction* d = p.Alternative(k);
        d->ExtendToSeveralAllocations();
        alternatives = d->NumberOfElements();
        benchmark::DoNotOptimize(d);
        d->DeleteInDepth();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["alts"] = static_cast<double>(alternatives);
    state.counters["sets_made"] = (InstructionSet::getNbConst() - setsMade) / n;
    state.counters["sets_deleted"] = (InstructionSet::getNbDest() - setsDeleted) / n;
    state.counters["records"] = (Created(42) - records) / n;
    state.counters["usage_items"] = (Created(44) - items) / n;
    state.counters["unbalanced"] =
        (InstructionSet::getNbConst() - InstructionSet::getNbDest() - setsAlive) + (Alive(42) - recordsAlive);
    state.counters["per_alt"] = benchmark::Counter(static_cast<double>(alternatives),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// --- the search -------------------------------------------------------------------------------

// Args (k, c): k singles of c workers each, in mode; with lastOne, the
// last single has one worker.
void ProductCase(benchmark::State& state, int mode, bool literal, bool lastOne = false)
{
    int k = static_cast<int>(state.range(0));
    int c = static_cast<int>(state.range(1));
    Plant p(k, k * c);
    for (int i = 0; i < k; ++i)
        p.Performers(i, i * c, lastOne && i == k - 1 ? 1 : c, mode);
    gZA_LiteralAllocationScan = literal;
    RunSearch(state, p, k);
}

void BM_Search_Product_DISJ(benchmark::State& state) { ProductCase(state, DISJ, false); }
void BM_Search_Product_ANYONE(benchmark::State& state) { ProductCase(state, ANYONE, false); }
void BM_Search_Product_LiteralScan(benchmark::State& state) { ProductCase(state, DISJ, true); }
void BM_Search_Product_LastOne(benchmark::State& state) { ProductCase(state, DISJ, false, true); }

void BM_Search_MAX(benchmark::State& state)
{
    int r = static_cast<int>(state.range(0));
    Plant p(2, r + 1);
    p.Performers(0, 0, r, MAX)->SetIntVarValue(ZA_REFERENCE_CLASS_ID, p.workers[0]->ClassId());
    p.Performers(1, r, 1, DISJ);
    RunSearch(state, p, 2);
}

void BM_Search_FailingAtLast(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    Plant p(n, n);
    for (int i = 0; i < n; ++i)
        p.Performers(i, i, 1, DISJ);
    p.workers[n - 1]->SetIntValue(156, 0); // the last single's only worker is unavailable
    RunSearch(state, p, n);
}

void BM_Search_ActSet(benchmark::State& state)
{
    int bound = static_cast<int>(state.range(0));
    Plant p(8, 16);
    for (int i = 0; i < 8; ++i)
        p.Performers(i, i * 2, 2, DISJ);
    gActSetSizeUpperBound = bound > 0 ? bound : Z_INTMAX;
    RunSearch(state, p, 8);
}

// --- the plain enumeration ------------------------------------------------------------------------

// The c^k alternatives of k singles of c workers each, as vectors of worker
// pointers, built and freed per iteration.
void BM_Enumeration_Product(benchmark::State& state)
{
    int k = static_cast<int>(state.range(0));
    int c = static_cast<int>(state.range(1));
    std::vector<int> workers(k * c);
    long alternatives = 0;
    for (auto _ : state) {
        std::vector<std::vector<const int*>> out(1);
        for (int i = 0; i < k; ++i) {
            std::vector<std::vector<const int*>> next;
            next.reserve(out.size() * c);
            for (const auto& partial : out)
                for (int j = 0; j < c; ++j) {
                    next.push_back(partial);
                    next.back().push_back(&workers[i * c + j]);
                }
            out.swap(next);
        }
        alternatives = static_cast<long>(out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["alts"] = static_cast<double>(alternatives);
    state.counters["per_alt"] = benchmark::Counter(static_cast<double>(alternatives),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// The subsets of r workers of every size from r down to ceil(r / 2), as
// vectors: the MAX case's alternatives.
void BM_Enumeration_MAX(benchmark::State& state)
{
    int r = static_cast<int>(state.range(0));
    std::vector<int> workers(r);
    int h = static_cast<int>(std::ceil(r / 2.0f));
    long alternatives = 0;
    for (auto _ : state) {
        std::vector<std::vector<const int*>> out;
        for (unsigned mask = 0; mask < (1u << r); ++mask) {
            int size = __builtin_popcount(mask);
            if (size < h || size == 0)
                continue;
            std::vector<const int*> subset;
            for (int i = 0; i < r; ++i)
                if (mask & (1u << i))
                    subset.push_back(&workers[i]);
            out.push_back(std::move(subset));
        }
        alternatives = static_cast<long>(out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["alts"] = static_cast<double>(alternatives);
    state.counters["per_alt"] = benchmark::Counter(static_cast<double>(alternatives),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void ProductArgs(benchmark::internal::Benchmark* b)
{
    for (int k = 1; k <= 12; ++k)
        b->Args({k, 1});
    for (int c = 2; c <= 3; ++c)
        for (int k = 1; k <= 8; ++k)
            b->Args({k, c});
}

void LiteralArgs(benchmark::internal::Benchmark* b)
{
    for (int k = 1; k <= 8; ++k)
        b->Args({k, 2});
    for (int k = 1; k <= 6; ++k)
        b->Args({k, 3});
}

void AnyoneArgs(benchmark::internal::Benchmark* b)
{
    for (int c = 2; c <= 3; ++c)
        for (int k = 1; k <= 8; ++k)
            b->Args({k, c});
}

} // namespace

BENCHMARK(BM_Search_Product_DISJ)->Apply(ProductArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Enumeration_Product)->Apply(ProductArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search_Product_ANYONE)->Apply(AnyoneArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search_Product_LastOne)->Apply(AnyoneArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search_Product_LiteralScan)->Apply(LiteralArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search_MAX)->DenseRange(2, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Enumeration_MAX)->DenseRange(2, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search_FailingAtLast)->DenseRange(2, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search_ActSet)->Arg(4)->Arg(0)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
