#include "LayerBench.h"

#include <cstdio>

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

} // namespace zk_bench
