#ifndef ZK_BENCH_LAYER_BENCH_H
#define ZK_BENCH_LAYER_BENCH_H

// What the cases of the layer benchmark share: the memory counters of one
// case, the time budget, and the layer's start-up and teardown.
//
// Memory (CaseMemory, from the counting allocator: operator new's blocks
// and the kernel pool's, see CountingAllocator.h): a case builds its model,
// runs its iterations and tears the model down, and reports per case
//   model_bytes      bytes the model holds once built;
//   iter_peak_bytes  the most bytes held at once during the timed
//                    iterations, above the model: what one iteration needs;
//   peak_bytes       the most bytes held at once over the whole case (model,
//                    iterations and teardown), above what was held before;
//   left_bytes       bytes still held after the teardown that were not held
//                    before the case (0 when the teardown frees everything).
//
// Time budget: a case whose one iteration would take longer than the budget
// (LayerBudgetSeconds, 3 s unless "--layer_budget=SECONDS" says otherwise)
// is reported as skipped with its reason instead of being run; see
// OverBudget.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>
#include <string>

#include "CountingAllocator.h"

class ActivitiesResourcesBlock;
class ActivityConjunction;
class Manager;
class OperatingSystem;
class ProductionSystem;
class Strategy;

namespace zk_bench {

// The time one iteration of a case may take (seconds).
double LayerBudgetSeconds();
void SetLayerBudgetSeconds(double seconds);

class CaseMemory {
public:
    CaseMemory() : mBase(LiveBytes()) { ResetPeak(); }
    // The model is built; the iterations start.
    void Built()
    {
        mPeak = PeakBytes();
        mModel = LiveBytes();
        ResetPeak();
    }
    // The iterations are over; the teardown starts.
    void Looped()
    {
        mIterPeak = PeakBytes() - mModel;
        if (PeakBytes() > mPeak)
            mPeak = PeakBytes();
        ResetPeak();
    }
    // After the teardown: the counters.
    void Report(benchmark::State& state)
    {
        if (PeakBytes() > mPeak)
            mPeak = PeakBytes();
        // Read before the counters' own entries are made.
        double left = static_cast<double>(LiveBytes()) - static_cast<double>(mBase);
        state.counters["model_bytes"] = static_cast<double>(mModel - mBase);
        state.counters["iter_peak_bytes"] = static_cast<double>(mIterPeak);
        state.counters["peak_bytes"] = static_cast<double>(mPeak - mBase);
        state.counters["left_bytes"] = left;
    }

private:
    std::size_t mBase;
    std::size_t mModel = 0;
    std::size_t mPeak = 0;
    std::size_t mIterPeak = 0;
};

// The kernel's and the layer's installation, a current simulation and the
// layer's monitors, as a model program starts; the destructor is the
// layer's end-of-run teardown (C_DeleteAll), which deletes every entity the
// instance tables list, the simulation and the metaclasses.
class LayerModel {
public:
    LayerModel();
    ~LayerModel();
    LayerModel(const LayerModel&) = delete;
    LayerModel& operator=(const LayerModel&) = delete;
};

// The start of the message of a case skipped for the time budget.
constexpr const char* kOverBudget = "over the time budget";

// LayerModel with the decision structure a model program makes: a production
// system (the simulated entity) with its manager, operating system and
// controlled system, the manager's strategy with its block set, one block
// whose plan is a conjunction of activities (empty: the case adds its
// primitive activities to plan) and whose pool is listed by the operating
// system's pools. Everything is listed by an instance table and goes with
// the teardown.
class DecisionModel : public LayerModel {
public:
    DecisionModel();

    ProductionSystem* ps;
    Manager* manager;
    OperatingSystem* os;
    Strategy* strategy;
    ActivitiesResourcesBlock* block;
    ActivityConjunction* plan;
};

// Skips the case, with the reason, when its one iteration is expected to take
// longer than the budget: expectedSeconds is a lower bound computed by the
// case (from a smaller size of the same family), reason says how. Answers
// whether the case was skipped (the caller then returns without running).
bool OverBudget(benchmark::State& state, double expectedSeconds, const std::string& reason);

// OverBudget for a case of a family whose run time grows faster than its
// size: times holds the run time measured for each size of the family so
// far (the caller records it after each run), and the expected time at size
// is the last smaller size's time scaled by the growth between the last two
// smaller sizes (at least linear), or linearly when only one ran.
bool OverBudgetByGrowth(benchmark::State& state, const std::map<int, double>& times, int size, const char* unit);

} // namespace zk_bench

#endif
