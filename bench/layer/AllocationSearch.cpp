// The allocation search (InstructionSetDisjunction::ExtendToSeveralAllocations)
// on generated alternatives, each family next to a plain C++ enumeration of
// the same candidate product in the same run. One alternative is a
// splittable conjunction of k singles, open primitive activities of one
// block, each with a performer specification over workers of its own.
// Arguments: singles k (1 to 12), candidates c (1 to 4) or MAX resources r
// (2 to 10), and actset: 0 for no bound, 4 for the option "-ActSet 4" (the
// conjunction cut to its first four singles before allocation).
//
//   - Search/DISJ: every worker a candidate of its own, c^k alternatives out;
//   - Search/ANYONE: one worker wanted among c (the first admitted one), one
//     alternative out;
//   - Search/MAX: the first single takes as many as it can of r workers
//     (MAX), the others one worker each: 1 + the clones of every size from
//     r - 1 down to ceil(r / 2);
//   - Search/LastOne: DISJ whose last single has one worker: c^(k-1)
//     alternatives, each finished by a step of one candidate, which compares
//     it with every conjunction before it (the duplicate test);
//   - Search/FailingAtLast: k singles of one candidate whose last one has
//     none: the conjunction fails, its subsets holding the last single fail
//     in turn, one alternative of k - 1 singles out;
//   - Search/LiteralScan: DISJ with the scan started again from the head
//     after every step (gZA_LiteralAllocationScan);
//   - Enumeration/DISJ, Enumeration/ANYONE, Enumeration/MAX: the same
//     products as plain vectors of worker pointers, one per alternative
//     (ANYONE: the first available worker of each single's c).
//
// Each iteration builds the disjunction, runs the search and deletes the
// result in depth, as the decision cycle does. Counters per iteration: alts
// (alternatives out), conjunctions (conjunctions made, copies included),
// sets_made (instruction sets of every kind made), records
// (InstructionSetAllocation made), usage_items (usage items made), per_alt
// (seconds per alternative out), unbalanced (sets and records alive after
// the iterations that were not before: 0 when the search and the deletion
// free what they make), cold_s (seconds of an untimed first search, made
// before the timed ones: see RunSearch), and the memory counters of
// LayerBench.h (model_bytes counts the model after that first search).
//
// Time budget: a case is skipped when its one search would take longer than
// the budget, judged from the last size of its family that ran (the time per
// alternative does not fall as the alternatives grow, so that time scaled by
// the ratio of alternatives is a lower bound), or when it would make more
// than kMostAlternatives alternatives.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "LayerBench.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/plans/RelationActivities.h"
#include "activity/registry/Enumerations.h"
#include "activity/registry/LayerOptions.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Specifications.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"

namespace {

constexpr double kMostAlternatives = 20000;
constexpr int kActSet = 4;
constexpr double kNever = 1e30; // the time of a case too large to run

// The decision structure, the plan's open primitive activities and workers.
struct Plant : zk_bench::DecisionModel {
    Plant(int activities, int workerCount)
    {
        for (int i = 0; i < activities; ++i) {
            auto* a = new PrimitiveActivity();
            plan->AddElement(a);
            a->SetIntVarValue(227, OPEN);
            acts.push_back(a);
        }
        for (int i = 0; i < workerCount; ++i)
            workers.push_back(new SingleWorker());
    }
    ~Plant()
    {
        gActSetSizeUpperBound = Z_INTMAX;
        gZA_LiteralAllocationScan = false;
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
int Conjunctions() { return Created(ZA_SPLITTABLE_CLASS) + Created(ZA_UNSPLITTABLE_CLASS); }

// --- the time budget ---------------------------------------------------------------------------

// The last size that ran (or was judged) in each family: its alternatives
// and its seconds per search.
struct LastSize {
    double alternatives;
    double seconds;
    bool estimated = false; // judged, not run
};
std::map<std::string, LastSize>& LastSizes()
{
    static std::map<std::string, LastSize> last;
    return last;
}

// Whether the case (of family key, making alternatives) is to be skipped.
bool Skip(benchmark::State& state, const std::string& key, double alternatives)
{
    char reason[200];
    if (alternatives > kMostAlternatives) {
        std::snprintf(reason, sizeof reason, "%.0f alternatives, more than the %.0f a case may make", alternatives,
                      kMostAlternatives);
        LastSizes()[key] = {alternatives, kNever, true};
        return zk_bench::OverBudget(state, kNever, reason);
    }
    auto it = LastSizes().find(key);
    if (it == LastSizes().end() || it->second.alternatives >= alternatives)
        return false;
    const LastSize last = it->second;
    double expected = last.seconds >= kNever ? kNever : last.seconds * alternatives / last.alternatives;
    if (last.seconds >= kNever)
        std::snprintf(reason, sizeof reason, "a smaller size of the family was over it");
    else
        std::snprintf(reason, sizeof reason, "%.0f alternatives %s %.3g s, %.0f would take at least %.3g s",
                      last.alternatives, last.estimated ? "would take at least" : "took", last.seconds,
                      alternatives, expected);
    if (!zk_bench::OverBudget(state, expected, reason))
        return false;
    LastSizes()[key] = {alternatives, expected, true};
    return true;
}

// --- the search --------------------------------------------------------------------------------

// What one case measured, published as counters once the case's memory
// is counted (the counters' own entries are allocations).
struct Figures {
    double alternatives = 0, conjunctions = 0, setsMade = 0, records = 0, usageItems = 0, unbalanced = 0;
    double secondsPerSearch = 0;
    double coldSeconds = 0; // the untimed first search

    void Publish(benchmark::State& state) const
    {
        state.counters["alts"] = alternatives;
        state.counters["conjunctions"] = conjunctions;
        state.counters["sets_made"] = setsMade;
        state.counters["records"] = records;
        state.counters["usage_items"] = usageItems;
        state.counters["unbalanced"] = unbalanced;
        state.counters["cold_s"] = coldSeconds;
        state.counters["per_alt"] = benchmark::Counter(
            alternatives, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
};

// Runs the search on a new alternative of k singles per iteration; answers
// the figures per iteration.
Figures RunSearch(benchmark::State& state, Plant& p, int k, zk_bench::CaseMemory& memory)
{
    long alternatives = 0;
    // One untimed search first: the first search of a process grows the heap
    // and touches its pages for the first time, which costs two to five times
    // a later search of the same size; the timed ones are the later ones, as
    // in a run whose decision cycle comes back to the block.
    auto coldStart = std::chrono::steady_clock::now();
    {
        InstructionSetDisjunction* d = p.Alternative(k);
        d->ExtendToSeveralAllocations();
        d->DeleteInDepth();
    }
    double cold = std::chrono::duration<double>(std::chrono::steady_clock::now() - coldStart).count();
    int setsMade = InstructionSet::getNbConst();
    int conjunctions = Conjunctions();
    int records = Created(42);
    int items = Created(44);
    int setsAlive = InstructionSet::getNbConst() - InstructionSet::getNbDest();
    int recordsAlive = Alive(42);
    memory.Built();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        InstructionSetDisjunction* d = p.Alternative(k);
        d->ExtendToSeveralAllocations();
        alternatives = d->NumberOfElements();
        benchmark::DoNotOptimize(d);
        d->DeleteInDepth();
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    memory.Looped();
    double n = static_cast<double>(state.iterations());
    Figures f;
    f.alternatives = static_cast<double>(alternatives);
    f.conjunctions = (Conjunctions() - conjunctions) / n;
    f.setsMade = (InstructionSet::getNbConst() - setsMade) / n;
    f.records = (Created(42) - records) / n;
    f.usageItems = (Created(44) - items) / n;
    f.unbalanced =
        (InstructionSet::getNbConst() - InstructionSet::getNbDest() - setsAlive) + (Alive(42) - recordsAlive);
    f.secondsPerSearch = seconds / n;
    f.coldSeconds = cold;
    return f;
}

// After the case: its counters, and its size and time for the budget.
void Finish(benchmark::State& state, zk_bench::CaseMemory& memory, const Figures& f, const std::string& key)
{
    memory.Report(state);
    f.Publish(state);
    LastSizes()[key] = {f.alternatives, f.secondsPerSearch, false};
}

int Kept(int k, int actset) { return actset > 0 && actset < k ? actset : k; }

std::string Key(const char* family, int fixed, int actset)
{
    return std::string(family) + "/" + std::to_string(fixed) + "/" + std::to_string(actset);
}

// Args (k, c, actset): k singles of c workers each, in mode; with lastOne,
// the last single has one worker.
void ProductCase(benchmark::State& state, const char* family, int mode, bool literal, bool lastOne)
{
    int k = static_cast<int>(state.range(0));
    int c = static_cast<int>(state.range(1));
    int actset = static_cast<int>(state.range(2));
    int kept = Kept(k, actset);
    double out = mode == ANYONE ? 1.0 : std::pow(c, lastOne && kept == k ? kept - 1 : kept);
    std::string key = Key(family, c, actset);
    if (Skip(state, key, out))
        return;
    Figures figures;
    zk_bench::CaseMemory memory;
    {
        Plant p(k, k * c);
        for (int i = 0; i < k; ++i)
            p.Performers(i, i * c, lastOne && i == k - 1 ? 1 : c, mode);
        gZA_LiteralAllocationScan = literal;
        gActSetSizeUpperBound = actset > 0 ? actset : Z_INTMAX;
        figures = RunSearch(state, p, k, memory);
    }
    Finish(state, memory, figures, key);
}

void BM_Search_DISJ(benchmark::State& state) { ProductCase(state, "DISJ", DISJ, false, false); }
void BM_Search_ANYONE(benchmark::State& state) { ProductCase(state, "ANYONE", ANYONE, false, false); }
void BM_Search_LastOne(benchmark::State& state) { ProductCase(state, "LastOne", DISJ, false, true); }
void BM_Search_LiteralScan(benchmark::State& state) { ProductCase(state, "LiteralScan", DISJ, true, false); }

// The alternatives of a MAX single over r workers that is not the last.
double MaxAlternatives(int r)
{
    int h = static_cast<int>(std::ceil(r / 2.0f));
    double out = 1;
    for (int s = h; s <= r - 1; ++s)
        out += std::round(std::tgamma(r + 1) / (std::tgamma(s + 1) * std::tgamma(r - s + 1)));
    return out;
}

// Args (k, r, actset): k singles, the first MAX over r workers, the others
// one worker each.
void BM_Search_MAX(benchmark::State& state)
{
    int k = static_cast<int>(state.range(0));
    int r = static_cast<int>(state.range(1));
    int actset = static_cast<int>(state.range(2));
    double out = Kept(k, actset) >= 2 ? MaxAlternatives(r) : 1.0;
    std::string key = Key("MAX", k, actset);
    if (Skip(state, key, out))
        return;
    Figures figures;
    zk_bench::CaseMemory memory;
    {
        Plant p(k, r + k - 1);
        p.Performers(0, 0, r, MAX)->SetIntVarValue(ZA_REFERENCE_CLASS_ID, p.workers[0]->ClassId());
        for (int i = 1; i < k; ++i)
            p.Performers(i, r + i - 1, 1, DISJ);
        gActSetSizeUpperBound = actset > 0 ? actset : Z_INTMAX;
        figures = RunSearch(state, p, k, memory);
    }
    Finish(state, memory, figures, key);
}

// Arg k: k singles of one worker each, the last one's unavailable.
void BM_Search_FailingAtLast(benchmark::State& state)
{
    int k = static_cast<int>(state.range(0));
    Figures figures;
    zk_bench::CaseMemory memory;
    {
        Plant p(k, k);
        for (int i = 0; i < k; ++i)
            p.Performers(i, i, 1, DISJ);
        p.workers[k - 1]->SetIntValue(156, 0); // the last single's only worker is unavailable
        figures = RunSearch(state, p, k, memory);
    }
    Finish(state, memory, figures, Key("FailingAtLast", 0, 0));
}

// --- the plain enumeration ---------------------------------------------------------------------

using Alternatives = std::vector<std::vector<const int*>>;

void Report(benchmark::State& state, long alternatives)
{
    state.counters["alts"] = static_cast<double>(alternatives);
    state.counters["per_alt"] = benchmark::Counter(static_cast<double>(alternatives),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// out times each of the c candidates of one more single (workers from first).
void Extend(Alternatives& out, const std::vector<int>& workers, int first, int c)
{
    Alternatives next;
    next.reserve(out.size() * c);
    for (const auto& partial : out)
        for (int j = 0; j < c; ++j) {
            next.push_back(partial);
            next.back().push_back(&workers[first + j]);
        }
    out.swap(next);
}

// Args (k, c, actset): the c^k alternatives (k cut to actset) as vectors of
// worker pointers, built and freed per iteration.
void BM_Enumeration_DISJ(benchmark::State& state)
{
    int k = Kept(static_cast<int>(state.range(0)), static_cast<int>(state.range(2)));
    int c = static_cast<int>(state.range(1));
    if (std::pow(c, k) > kMostAlternatives) {
        zk_bench::OverBudget(state, kNever, "more alternatives than the search is run on");
        return;
    }
    std::vector<int> workers(k * c);
    long alternatives = 0;
    for (auto _ : state) {
        Alternatives out(1);
        for (int i = 0; i < k; ++i)
            Extend(out, workers, i * c, c);
        alternatives = static_cast<long>(out.size());
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, alternatives);
}

// Args (k, c, actset): the first available worker of each single's c (the
// last one of each single is), as one vector.
void BM_Enumeration_ANYONE(benchmark::State& state)
{
    int k = Kept(static_cast<int>(state.range(0)), static_cast<int>(state.range(2)));
    int c = static_cast<int>(state.range(1));
    std::vector<int> available(k * c, 0);
    for (int i = 0; i < k; ++i)
        available[i * c + c - 1] = 1;
    for (auto _ : state) {
        Alternatives out(1);
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < c; ++j)
                if (available[i * c + j]) {
                    out[0].push_back(&available[i * c + j]);
                    break;
                }
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, 1);
}

// Args (k, r, actset): the subsets of r workers of every size from r down to
// ceil(r / 2), each followed by the one worker of each other single.
void BM_Enumeration_MAX(benchmark::State& state)
{
    int k = Kept(static_cast<int>(state.range(0)), static_cast<int>(state.range(2)));
    int r = static_cast<int>(state.range(1));
    std::vector<int> workers(r + k);
    int h = k >= 2 ? static_cast<int>(std::ceil(r / 2.0f)) : r;
    long alternatives = 0;
    for (auto _ : state) {
        Alternatives out;
        for (unsigned mask = 1; mask < (1u << r); ++mask) {
            int size = __builtin_popcount(mask);
            if (size < h)
                continue;
            std::vector<const int*> alternative;
            for (int i = 0; i < r; ++i)
                if (mask & (1u << i))
                    alternative.push_back(&workers[i]);
            for (int i = 1; i < k; ++i)
                alternative.push_back(&workers[r + i]);
            out.push_back(std::move(alternative));
        }
        alternatives = static_cast<long>(out.size());
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, alternatives);
}

// --- the grid ------------------------------------------------------------------------------------

// singles 1 to 12 by candidates 1 to 4, unbounded then "-ActSet 4".
void ProductArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"singles", "cands", "actset"});
    for (int actset : {0, kActSet})
        for (int c = 1; c <= 4; ++c)
            for (int k = 1; k <= 12; ++k)
                b->Args({k, c, actset});
}

// singles 1, 2, 4, 8, 12 by MAX resources 2 to 10, unbounded then "-ActSet 4".
void MaxArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"singles", "resources", "actset"});
    for (int actset : {0, kActSet})
        for (int k : {1, 2, 4, 8, 12})
            for (int r = 2; r <= 10; ++r)
                b->Args({k, r, actset});
}

void LastOneArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"singles", "cands", "actset"});
    for (int c = 2; c <= 3; ++c)
        for (int k = 2; k <= 8; ++k)
            b->Args({k, c, 0});
}

void LiteralArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"singles", "cands", "actset"});
    for (int k = 1; k <= 8; ++k)
        b->Args({k, 2, 0});
}

} // namespace

BENCHMARK(BM_Search_DISJ)->Apply(ProductArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Enumeration_DISJ)->Apply(ProductArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search_ANYONE)->Apply(ProductArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Enumeration_ANYONE)->Apply(ProductArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search_MAX)->Apply(MaxArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Enumeration_MAX)->Apply(MaxArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search_LastOne)->Apply(LastOneArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search_LiteralScan)->Apply(LiteralArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search_FailingAtLast)->ArgName("singles")->DenseRange(2, 10)->Unit(benchmark::kMicrosecond);
