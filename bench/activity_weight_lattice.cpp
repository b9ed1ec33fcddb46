// Cost of the weight lattices of criteria, n = 1 to 9 criteria:
//   - Build: the lattice grown from the empty node by n extensions (timed),
//     then freed by DeleteInDepth (not timed); counters "nodes" (distinct
//     nodes, the root included) and "bytes" (heap the lattice holds);
//   - DeleteInDepth: the same lattice freed (timed), built again untimed;
//   - Choquet: the integral of a candidate over the n criteria on that
//     lattice, its trace lines written to /dev/null;
//   - TextbookBitmask: the textbook integral over a capacity table of 2^n
//     floats indexed by bitmask, the same scores, in the same run: what the
//     lattice's walk costs against a direct table.
// After each case the criterion-set counters must balance ("unbalanced" is
// the number of nodes built and not freed, 0 when all is well).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "activity/decision/Criterion.h"
#include "activity/decision/CriterionSet.h"
#include "activity/monitors/LayerMonitors.h"
#include "activity/registry/ActivityLayer.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"
#include "platform/Pool.h"

namespace {

std::vector<float> gScores;

float Score(EntityMethod* m)
{
    return gScores[static_cast<size_t>(m->DescribedEntity()->GetIntConstValue(3))];
}

// The layer installed with a simulation, its monitors and a candidate.
struct Plant {
    Plant()
    {
        Z_InstallMetaClasses();
        C_InstallMetaClasses();
        SetHierarchy();
        pCurrentSim = new Simulation();
        C_DefineMonitors();
        candidate = new Entity();
        candidate->SetMetaClass(173);
        candidate->AddInstanceToClass();
    }
    ~Plant() { DeleteAll(); }
    Entity* candidate;
};

// n criteria i scored gScores[i], weights 1 / (i + 2), in a new lattice.
CriterionSet* Build(int n, std::vector<BasicEntity*>& criteria)
{
    criteria.clear();
    CriterionSet* root = new CriterionSet();
    for (int i = 0; i < n; ++i) {
        auto* c = new Criterion();
        c->SetIntConstValue(3, i);
        c->AssignBody(138, Score);
        criteria.push_back(c);
        root = root->ExtendLatticeWithCriterion(c, 1.0f / static_cast<float>(i + 2));
    }
    return root;
}

std::size_t HeapBytes() { return mallinfo2().uordblks + zk_pool::BytesInUse(); }

void Scores(int n)
{
    gScores.clear();
    for (int i = 0; i < n; ++i)
        gScores.push_back(static_cast<float>((i * 7919) % 101) / 101.0f);
}

void Balance(benchmark::State& state, int constructed, int destroyed)
{
    state.counters["unbalanced"] =
        static_cast<double>((CriterionSet::getNbConst() - constructed) - (CriterionSet::getNbDest() - destroyed));
}

void BM_Build(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    Plant p;
    std::vector<BasicEntity*> criteria;
    int constructed = CriterionSet::getNbConst();
    int destroyed = CriterionSet::getNbDest();
    std::size_t before = HeapBytes();
    CriterionSet* probe = Build(n, criteria);
    state.counters["bytes"] = static_cast<double>(HeapBytes() - before);
    Tableau<BasicEntity*>* below = probe->GetAllCriterionSubsets();
    state.counters["nodes"] = below->size() + 1;
    delete below;
    probe->DeleteInDepth();
    for (auto _ : state) {
        CriterionSet* root = Build(n, criteria);
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        root->DeleteInDepth();
        state.ResumeTiming();
    }
    Balance(state, constructed, destroyed);
}

void BM_DeleteInDepth(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    Plant p;
    std::vector<BasicEntity*> criteria;
    int constructed = CriterionSet::getNbConst();
    int destroyed = CriterionSet::getNbDest();
    for (auto _ : state) {
        state.PauseTiming();
        CriterionSet* root = Build(n, criteria);
        state.ResumeTiming();
        root->DeleteInDepth();
    }
    Balance(state, constructed, destroyed);
}

void BM_Choquet(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    Plant p;
    Scores(n);
    std::vector<BasicEntity*> criteria;
    CriterionSet* root = Build(n, criteria);
    Tableau<BasicEntity*> table;
    for (BasicEntity* c : criteria)
        table.push_back(c);
    // The integral's lines always print: this case sends them to /dev/null.
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    float v = 0.0f;
    for (auto _ : state) {
        v = Choquet(p.candidate, &table, root, 0.0f);
        benchmark::DoNotOptimize(v);
    }
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(null);
    close(saved);
    state.counters["value"] = v;
    root->DeleteInDepth();
}

void BM_TextbookBitmask(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    Scores(n);
    // The capacity of the lattice above, as a table: a coalition of one
    // has its criterion's weight, a larger one 1.0.
    std::vector<float> mu(static_cast<size_t>(1) << n, 1.0f);
    mu[0] = 0.0f;
    for (int i = 0; i < n; ++i)
        mu[static_cast<size_t>(1) << i] = 1.0f / static_cast<float>(i + 2);
    std::vector<int> order(static_cast<size_t>(n));
    float v = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            order[static_cast<size_t>(i)] = i;
        std::sort(order.begin(), order.end(), [](int a, int b) { return gScores[a] < gScores[b]; });
        unsigned coalition = (1u << n) - 1;
        float previous = 0.0f;
        v = 0.0f;
        for (int k = 0; k < n; ++k) {
            float x = gScores[static_cast<size_t>(order[static_cast<size_t>(k)])];
            v += (x - previous) * mu[coalition];
            previous = x;
            coalition &= ~(1u << order[static_cast<size_t>(k)]);
        }
        benchmark::DoNotOptimize(v);
    }
    state.counters["value"] = v;
}

} // namespace

BENCHMARK(BM_Build)->DenseRange(1, 9)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteInDepth)->DenseRange(1, 9)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Choquet)->DenseRange(1, 9)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextbookBitmask)->DenseRange(1, 9)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
