// Weight lattices of criteria, n = 1 to 16 criteria (case family
// "Lattice/..."):
//   - Lattice/Build: the lattice grown from the empty node by n extensions
//     (timed), then freed by DeleteInDepth (not timed); counters "nodes"
//     (distinct nodes, the root included), "lattice_bytes" (what the
//     lattice holds: the counting allocator's bytes, the kernel pool's
//     included)
//     and "rss_bytes" (the rise of the process's peak resident memory over
//     the first build, from its resident memory before it: what the
//     lattice costs the machine, the pool's blocks and malloc's headers
//     included; measured at the case's first run, and exact when the case
//     runs alone in its process, since memory freed by earlier cases is
//     reused without showing);
//   - Lattice/BuildLiterally: the same for the literal extension, the
//     reference (n = 1 to 8), which builds a coalition once per path;
//   - Lattice/DeleteInDepth: the same lattice freed (timed), built again
//     untimed;
//   - Lattice/Choquet: the integral of a candidate over the n criteria on
//     that lattice (its lines go to /dev/null with the rest of standard
//     output);
//   - Lattice/TextbookBitmask: the textbook integral over a capacity table
//     of 2^n floats indexed by bitmask, the same scores, in the same run:
//     what the lattice's walk costs against a direct table.
// Every case reports "unbalanced", the criterion sets built and not freed
// (0 when all is well), and the memory counters of LayerBench.h.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "LayerBench.h"
#include "activity/decision/Criterion.h"
#include "activity/decision/CriterionSet.h"
#include "kernel/engine/Method.h"
#include "kernel/registry/CoreTypes.h"

namespace {

std::vector<float> gScores;

float Score(EntityMethod* m)
{
    return gScores[static_cast<size_t>(m->DescribedEntity()->GetIntConstValue(3))];
}

// The layer with a candidate entity.
struct Plant : zk_bench::LayerModel {
    Plant()
    {
        candidate = new Entity();
        candidate->SetMetaClass(173);
        candidate->AddInstanceToClass();
    }
    Entity* candidate;
};

// n criteria i scored gScores[i], weights 1 / (i + 2), in a new lattice,
// built by the shared extension or by the literal one.
CriterionSet* Build(int n, std::vector<BasicEntity*>& criteria, bool literally = false)
{
    criteria.clear();
    CriterionSet* root = new CriterionSet();
    for (int i = 0; i < n; ++i) {
        auto* c = new Criterion();
        c->SetIntConstValue(3, i);
        c->AssignBody(138, Score);
        criteria.push_back(c);
        float w = 1.0f / static_cast<float>(i + 2);
        root = literally ? root->ExtendLatticeLiterally(c, w) : root->ExtendLatticeWithCriterion(c, w);
    }
    return root;
}

// A field of /proc/self/status in bytes ("VmRSS", resident now; "VmHWM",
// the peak), 0 when it cannot be read.
double StatusBytes(const char* field)
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr)
        return 0.0;
    char line[256];
    double kb = 0.0;
    size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f) != nullptr)
        if (std::strncmp(line, field, n) == 0 && line[n] == ':')
            kb = std::atof(line + n + 1);
    std::fclose(f);
    return kb * 1024.0;
}

// Brings the process's peak resident memory down to what it holds now.
void ResetPeakResident()
{
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

std::size_t HeldBytes() { return zk_bench::LiveBytes(); }

void Scores(int n)
{
    gScores.clear();
    for (int i = 0; i < n; ++i)
        gScores.push_back(static_cast<float>((i * 7919) % 101) / 101.0f);
}

struct Balance {
    Balance() : constructed(CriterionSet::getNbConst()), destroyed(CriterionSet::getNbDest()) {}
    void Report(benchmark::State& state) const
    {
        state.counters["unbalanced"] =
            static_cast<double>((CriterionSet::getNbConst() - constructed) - (CriterionSet::getNbDest() - destroyed));
    }
    int constructed, destroyed;
};

void LatticeBuild(benchmark::State& state, bool literally)
{
    int n = static_cast<int>(state.range(0));
    zk_bench::CaseMemory memory;
    Balance balance;
    double bytes = 0, nodes = 0, resident = 0;
    {
        Plant p;
        std::vector<BasicEntity*> criteria;
        ResetPeakResident();
        double residentBefore = StatusBytes("VmRSS");
        std::size_t before = HeldBytes();
        CriterionSet* probe = Build(n, criteria, literally);
        bytes = static_cast<double>(HeldBytes() - before);
        // The first run's figure: later runs of the case reuse its memory.
        static std::map<std::pair<bool, int>, double> firstRuns;
        resident = firstRuns.emplace(std::make_pair(literally, n), StatusBytes("VmHWM") - residentBefore).first->second;
        Tableau<BasicEntity*>* below = probe->GetAllCriterionSubsets();
        nodes = below->size() + 1;
        delete below;
        probe->DeleteInDepth();
        memory.Built();
        for (auto _ : state) {
            CriterionSet* root = Build(n, criteria, literally);
            benchmark::DoNotOptimize(root);
            state.PauseTiming();
            root->DeleteInDepth();
            state.ResumeTiming();
        }
        memory.Looped();
    }
    memory.Report(state);
    balance.Report(state);
    state.counters["lattice_bytes"] = bytes;
    state.counters["rss_bytes"] = resident;
    state.counters["nodes"] = nodes;
}

void BM_Lattice_Build(benchmark::State& state) { LatticeBuild(state, false); }
void BM_Lattice_BuildLiterally(benchmark::State& state) { LatticeBuild(state, true); }

void BM_Lattice_DeleteInDepth(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    zk_bench::CaseMemory memory;
    Balance balance;
    {
        Plant p;
        std::vector<BasicEntity*> criteria;
        memory.Built();
        for (auto _ : state) {
            state.PauseTiming();
            CriterionSet* root = Build(n, criteria);
            state.ResumeTiming();
            root->DeleteInDepth();
        }
        memory.Looped();
    }
    memory.Report(state);
    balance.Report(state);
}

void BM_Lattice_Choquet(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    zk_bench::CaseMemory memory;
    Balance balance;
    float v = 0.0f;
    {
        Plant p;
        Scores(n);
        std::vector<BasicEntity*> criteria;
        CriterionSet* root = Build(n, criteria);
        Tableau<BasicEntity*> table;
        for (BasicEntity* c : criteria)
            table.push_back(c);
        memory.Built();
        for (auto _ : state) {
            v = Choquet(p.candidate, &table, root, 0.0f);
            benchmark::DoNotOptimize(v);
        }
        memory.Looped();
        root->DeleteInDepth();
    }
    memory.Report(state);
    balance.Report(state);
    state.counters["value"] = v;
}

void BM_Lattice_TextbookBitmask(benchmark::State& state)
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

BENCHMARK(BM_Lattice_Build)->DenseRange(1, 19)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lattice_BuildLiterally)->DenseRange(1, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lattice_DeleteInDepth)->DenseRange(1, 16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lattice_Choquet)->DenseRange(1, 16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lattice_TextbookBitmask)->DenseRange(1, 16)->Unit(benchmark::kMicrosecond);
