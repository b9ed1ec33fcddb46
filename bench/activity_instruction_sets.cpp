// Cost of the instruction-set algebra, each case next to a plain deep copy of
// the same tree (the disjunction's copy constructor) in the same run:
//   - Product: the product (ProdCopyEqual) of k disjunctions of m singles,
//     then its ReducedCopy, m^k alternatives (k 2 to 6, m 2 to 4);
//   - Reduce: the ReducedCopy of a disjunction of N alternatives (splittable
//     sets of three singles) of which half repeat an earlier one;
//   - ReduceLiteral: the same repetitions sorted out by the literal walk
//     (each copy against every kept one), for comparison with the index;
//   - Split: the Split of a splittable set of n singles (n subsets of n - 1
//     shared elements, so n(n - 1) links by nature).
// Every case deletes what it made inside the timed loop, as a caller does.
// The counter "per_alt" is the time per alternative (per element for Split)
// in nanoseconds; "bytes_per_alt" (deep copy of the half-repeated
// alternatives) the heap that the copy holds per alternative;
// "allocs_per_alt" and "frees_per_alt" (copies of the half-repeated
// alternatives) the calls of the C heap (malloc, calloc, realloc, free, and
// through them operator new and delete) that one copy, respectively its
// deletion, makes per alternative, counted by the replacements below;
// "faults_per_alt" the page faults that one copy with its deletion takes per
// alternative (memory touched for the first time); "copy_ns_per_alt" and
// "deletion_ns_per_alt" the CPU time of the copy and of its deletion apart,
// per alternative, over all iterations.
//
// The two copies of the half-repeated alternatives are timed as a caller that
// copies again and again sees them: one untimed copy and deletion comes
// first (the pool keeps the blocks it gives out, so the timed iterations
// reuse memory that is already mapped; without it the first iteration at
// 4 096 alternatives touches some 30 MB for the first time), and each runs
// three repetitions whose best ("_best": the smallest time and time per
// alternative of the three) is what docs/performance.md reports.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/registry/ActivityLayer.h"
#include "activity/resources/InstructionSets.h"
#include "kernel/attributes/Entity.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"
#include "platform/Pool.h"

// The C heap's entry points, counted, then handed to the C library's own
// (which the other allocation functions of the C library share, so blocks
// stay interchangeable). One thread: plain counters.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
}

namespace {
long gHeapCalls = 0; // blocks asked for: malloc, calloc, realloc
long gHeapFrees = 0; // blocks given back: free of a non-null block
} // namespace

extern "C" {
void* malloc(std::size_t n)
{
    ++gHeapCalls;
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size)
{
    ++gHeapCalls;
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n)
{
    ++gHeapCalls;
    return __libc_realloc(p, n);
}
void free(void* p)
{
    if (p != nullptr)
        ++gHeapFrees;
    __libc_free(p);
}
}

namespace {

// The layer installed with a simulation and a pool of activities.
struct Plant {
    explicit Plant(int activities)
    {
        Z_InstallMetaClasses();
        C_InstallMetaClasses();
        SetHierarchy();
        pCurrentSim = new Simulation();
        for (int i = 0; i < activities; ++i) {
            auto* a = new Entity();
            a->SetMetaClass(11);
            a->AddInstanceToClass();
            a->SetMetaClass(12);
            a->AddInstanceToClass();
            acts.push_back(a);
        }
    }
    ~Plant() { DeleteAll(); }

    SingleInstructionSet* Single(int act) const
    {
        auto* s = new SinglePrimitiveInstructionSet();
        s->SetEntityConstValue(81, acts[act]);
        return s;
    }

    std::vector<Entity*> acts;
};

// Never inlined: bench/count_instructions.sh counts the deletion's
// instructions by this function's name, which an inlined copy would not
// carry.
__attribute__((noinline)) void FreeTree(InstructionSet* x)
{
    if (x->IsSingle())
        static_cast<SingleInstructionSet*>(x)->DeleteInDepth();
    else
        x->DeleteInDepth();
}

// The k disjunctions of m singles, each single on its own activity.
std::vector<InstructionSetDisjunction*> Factors(const Plant& p, int k, int m)
{
    std::vector<InstructionSetDisjunction*> factors;
    for (int f = 0; f < k; ++f) {
        auto* d = new InstructionSetDisjunction();
        for (int j = 0; j < m; ++j)
            d->AddElementNoCheckIfNew(p.Single(f * m + j));
        factors.push_back(d);
    }
    return factors;
}

InstructionSetDisjunction* Product(const std::vector<InstructionSetDisjunction*>& factors)
{
    auto* product = new InstructionSetDisjunction();
    for (InstructionSetDisjunction* d : factors)
        product->ProdCopyEqual(d);
    return product;
}

// Bytes held by the process's heap and by the kernel's pool.
std::size_t HeapBytes() { return mallinfo2().uordblks + zk_pool::BytesInUse(); }

// Page faults taken by the process so far (minor and major).
long PageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// CPU time of the process so far, in nanoseconds.
double CpuNanoseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e9 + t.tv_nsec;
}

// The heap calls of a case's copy and of its deletion, and the page faults
// of both, per alternative, in the last iteration (the steady state of a
// caller that copies again and again); the CPU time of the copies and of the
// deletions apart, per alternative, over all iterations.
class HeapCallCount {
public:
    HeapCallCount(benchmark::State& state, int alternatives) : mState(state), mAlternatives(alternatives) {}
    ~HeapCallCount()
    {
        mState.counters["allocs_per_alt"] = static_cast<double>(mCopyCalls) / mAlternatives;
        mState.counters["frees_per_alt"] = static_cast<double>(mDeletionFrees) / mAlternatives;
        mState.counters["faults_per_alt"] = static_cast<double>(mLastFaults) / mAlternatives;
        double alternatives = static_cast<double>(mAlternatives) * (mIterations > 0 ? mIterations : 1);
        mState.counters["copy_ns_per_alt"] = mCopyNs / alternatives;
        mState.counters["deletion_ns_per_alt"] = mDeletionNs / alternatives;
    }
    void BeforeCopy()
    {
        mCalls = gHeapCalls;
        mFaults = PageFaults();
        mStart = CpuNanoseconds();
    }
    void AfterCopy()
    {
        double now = CpuNanoseconds();
        mCopyNs += now - mStart;
        mStart = now;
        mCopyCalls = gHeapCalls - mCalls;
        mFrees = gHeapFrees;
    }
    void AfterDeletion()
    {
        mDeletionNs += CpuNanoseconds() - mStart;
        ++mIterations;
        mDeletionFrees = gHeapFrees - mFrees;
        mLastFaults = PageFaults() - mFaults;
    }

private:
    benchmark::State& mState;
    int mAlternatives;
    long mCalls = 0, mFrees = 0, mCopyCalls = 0, mDeletionFrees = 0;
    long mFaults = 0, mLastFaults = 0;
    long mIterations = 0;
    double mStart = 0, mCopyNs = 0, mDeletionNs = 0;
};

long Power(int m, int k)
{
    long n = 1;
    for (int i = 0; i < k; ++i)
        n *= m;
    return n;
}

void SetPerAlternative(benchmark::State& state, long alternatives)
{
    state.counters["alts"] = static_cast<double>(alternatives);
    state.counters["per_alt"] = benchmark::Counter(static_cast<double>(alternatives) * 1e-9,
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// Product then reduced copy; args (k, m).
void BM_ProductThenReducedCopy(benchmark::State& state)
{
    int k = static_cast<int>(state.range(0));
    int m = static_cast<int>(state.range(1));
    Plant p(k * m);
    std::vector<InstructionSetDisjunction*> factors = Factors(p, k, m);
    for (auto _ : state) {
        InstructionSetDisjunction* product = Product(factors);
        InstructionSet* reduced = product->ReducedCopy();
        benchmark::DoNotOptimize(reduced);
        FreeTree(reduced);
        FreeTree(product);
    }
    SetPerAlternative(state, Power(m, k));
}

// The same product, then a plain deep copy of it.
void BM_ProductThenDeepCopy(benchmark::State& state)
{
    int k = static_cast<int>(state.range(0));
    int m = static_cast<int>(state.range(1));
    Plant p(k * m);
    std::vector<InstructionSetDisjunction*> factors = Factors(p, k, m);
    for (auto _ : state) {
        InstructionSetDisjunction* product = Product(factors);
        auto* copy = new InstructionSetDisjunction(*product);
        benchmark::DoNotOptimize(copy);
        FreeTree(copy);
        FreeTree(product);
    }
    SetPerAlternative(state, Power(m, k));
}

void ProductArgs(benchmark::internal::Benchmark* b)
{
    for (int m = 2; m <= 4; ++m)
        for (int k = 2; k <= 6; ++k)
            b->Args({k, m});
}

// N alternatives, splittable sets of three singles; alternative i repeats
// alternative i - 1 when i is odd, so half of them repeat.
InstructionSetDisjunction* HalfRepeated(const Plant& p, int n)
{
    auto* d = new InstructionSetDisjunction();
    int pool = static_cast<int>(p.acts.size());
    for (int i = 0; i < n; ++i) {
        int j = i / 2;
        auto* s = new SplittableInstructionSet();
        s->AddElementNoCheckIfNew(p.Single(j % pool));
        s->AddElementNoCheckIfNew(p.Single((j / pool) % pool));
        s->AddElementNoCheckIfNew(p.Single((j / pool / pool + 1) % pool));
        d->AddElementNoCheckIfNew(s);
    }
    return d;
}

void BM_ReducedCopyHalfRepeated(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    Plant p(64);
    InstructionSetDisjunction* d = HalfRepeated(p, n);
    FreeTree(d->ReducedCopy()); // warm-up, untimed
    HeapCallCount count(state, n);
    for (auto _ : state) {
        count.BeforeCopy();
        InstructionSet* reduced = d->ReducedCopy();
        benchmark::DoNotOptimize(reduced);
        count.AfterCopy();
        FreeTree(reduced);
        count.AfterDeletion();
    }
    SetPerAlternative(state, n);
}

void BM_DeepCopyHalfRepeated(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    Plant p(64);
    InstructionSetDisjunction* d = HalfRepeated(p, n);
    {
        // Warm-up, untimed; what the copy holds: the memory of an
        // alternative's entities.
        std::size_t before = HeapBytes();
        auto* copy = new InstructionSetDisjunction(*d);
        state.counters["bytes_per_alt"] = static_cast<double>(HeapBytes() - before) / n;
        FreeTree(copy);
    }
    HeapCallCount count(state, n);
    for (auto _ : state) {
        count.BeforeCopy();
        auto* copy = new InstructionSetDisjunction(*d);
        benchmark::DoNotOptimize(copy);
        count.AfterCopy();
        FreeTree(copy);
        count.AfterDeletion();
    }
    SetPerAlternative(state, n);
}

// Sorting out the repetitions of the N alternatives themselves: the index
// against the literal walk (nothing is copied or deleted).
template <bool literal>
void BM_SortOutRepetitions(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    Plant p(64);
    InstructionSetDisjunction* d = HalfRepeated(p, n);
    Tableau<InstructionSet*> items;
    for (int i = 0; i < d->NumberOfElements(); ++i)
        items.push_back(d->Element(i));
    for (auto _ : state) {
        Tableau<InstructionSet*> kept, dropped;
        if (literal)
            ZA_SortOutRepetitionsLiteral(items, kept, dropped);
        else
            ZA_SortOutRepetitions(items, kept, dropped);
        benchmark::DoNotOptimize(kept.size());
    }
    SetPerAlternative(state, n);
}

void BM_Split(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    Plant p(n);
    auto* set = new SplittableInstructionSet();
    for (int i = 0; i < n; ++i)
        set->AddElementNoCheckIfNew(p.Single(i));
    for (auto _ : state) {
        Tableau<SplittableInstructionSet*>* subsets = set->Split();
        benchmark::DoNotOptimize(subsets);
        // The subsets share the elements: their nodes alone go.
        for (int i = 0; i < subsets->size(); ++i)
            delete (*subsets)[i];
        delete subsets;
    }
    SetPerAlternative(state, n);
}

void BM_SplitDeepCopy(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    Plant p(n);
    auto* set = new SplittableInstructionSet();
    for (int i = 0; i < n; ++i)
        set->AddElementNoCheckIfNew(p.Single(i));
    for (auto _ : state) {
        auto* copy = new SplittableInstructionSet(*set);
        benchmark::DoNotOptimize(copy);
        FreeTree(copy);
    }
    SetPerAlternative(state, n);
}

// The best of a benchmark's repetitions: the smallest of each figure.
double Best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

} // namespace

BENCHMARK(BM_ProductThenReducedCopy)->Apply(ProductArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProductThenDeepCopy)->Apply(ProductArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReducedCopyHalfRepeated)
    ->Arg(100)->Arg(1000)->Arg(4096)->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)->ComputeStatistics("best", Best);
BENCHMARK(BM_DeepCopyHalfRepeated)
    ->Arg(100)->Arg(1000)->Arg(4096)->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)->ComputeStatistics("best", Best);
BENCHMARK_TEMPLATE(BM_SortOutRepetitions, false)->Arg(100)->Arg(1000)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SortOutRepetitions, true)->Arg(100)->Arg(1000)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Split)->RangeMultiplier(4)->Range(4, 256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplitDeepCopy)->RangeMultiplier(4)->Range(4, 256)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
