#include "LayerBench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "activity/decision/DecisionStructure.h"
#include "activity/monitors/LayerMonitors.h"
#include "activity/plans/RelationActivities.h"
#include "activity/registry/ActivityLayer.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/ResourceSet.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"

namespace zk_bench {

namespace {
double gBudgetSeconds = 3.0;
}

double LayerBudgetSeconds() { return gBudgetSeconds; }
void SetLayerBudgetSeconds(double seconds) { gBudgetSeconds = seconds; }

LayerModel::LayerModel()
{
    Z_InstallMetaClasses();
    C_InstallMetaClasses();
    SetHierarchy();
    pCurrentSim = new Simulation();
    C_DefineMonitors();
}

LayerModel::~LayerModel() { C_DeleteAll(); }

DecisionModel::DecisionModel()
{
    ps = new ProductionSystem();
    manager = new Manager();
    os = new OperatingSystem();
    ps->AddComponent(manager);
    ps->AddComponent(os);
    ps->AddComponent(new ControlledSystem());
    strategy = new Strategy();
    manager->AddComponent(strategy);
    auto* blocks = new ActivitiesResourcesBlockSet();
    strategy->AddComponent(blocks);
    auto* pools = new ResourcePoolDisjunction();
    os->AddComponent(pools);
    plan = new ActivityConjunction();
    block = new ActivitiesResourcesBlock();
    auto* pool = new ResourcePoolConjunction();
    block->AddComponent(plan);
    block->AddComponent(pool);
    blocks->AddElement(block);
    pools->AddElement(pool);
    pCurrentSim->SimulatedEntity(ps);
}

bool OverBudget(benchmark::State& state, double expectedSeconds, const std::string& reason)
{
    if (expectedSeconds <= gBudgetSeconds)
        return false;
    char text[64];
    std::snprintf(text, sizeof text, "%s of %.3g s a run: ", kOverBudget, gBudgetSeconds);
    state.SkipWithError((text + reason).c_str());
    return true;
}

bool OverBudgetByGrowth(benchmark::State& state, const std::map<int, double>& times, int size, const char* unit)
{
    auto last = times.lower_bound(size);
    if (last == times.begin())
        return false;
    --last;
    double growth = 1.0;
    if (last != times.begin()) {
        auto before = std::prev(last);
        growth = std::max(1.0, std::log(last->second / before->second) /
                                   std::log(static_cast<double>(last->first) / before->first));
    }
    double expected = last->second * std::pow(static_cast<double>(size) / last->first, growth);
    char reason[160];
    std::snprintf(reason, sizeof reason, "%d %s took %.3g s, growing as %s^%.2f: %d would take about %.3g s",
                  last->first, unit, last->second, unit, growth, size, expected);
    return OverBudget(state, expected, reason);
}

} // namespace zk_bench
