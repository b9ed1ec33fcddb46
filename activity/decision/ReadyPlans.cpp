#include "activity/decision/ReadyPlans.h"

#include <unordered_set>

#include "activity/decision/DecisionStructure.h"
#include "activity/plans/Activity.h"
#include "activity/plans/PlanTypes.h"
#include "activity/registry/LayerReporters.h"
#include "kernel/engine/Simulation.h"
#include "platform/Tableau.h"

namespace {

// The roots made ready since an update-situation event last ran for them,
// by address only (see ReadyPlans.h): an entry may outlive its plan.
std::unordered_set<const Activity*>& NotStarted()
{
    static std::unordered_set<const Activity*> plans;
    return plans;
}

// The first component of class id of e, or null (e null included).
BasicEntity* Component(BasicEntity* e, int id)
{
    return e != nullptr ? e->GetBasicComponent(id, 0) : nullptr;
}

} // namespace

void ZA_NoteReadyPlan(const Activity* plan)
{
    NotStarted().insert(plan);
}

void ZA_NoteUpdatedPlan(const Activity* plan)
{
    std::unordered_set<const Activity*>& plans = NotStarted();
    if (!plans.empty())
        plans.erase(plan);
}

void ZA_ForgetReadyPlans()
{
    NotStarted().clear();
}

void ZA_CheckReadyPlansAtRunEnd(Simulation* simulation)
{
    const std::unordered_set<const Activity*>& plans = NotStarted();
    if (plans.empty() || simulation == nullptr || !simulation->HasSimulatedEntity())
        return;
    BasicEntity* blocks =
        Component(Component(Component(simulation->SimulatedBasicEntity(), ZA_MANAGER), ZA_STRATEGY), ZA_BLOCK_SET);
    if (blocks == nullptr)
        return;
    Tableau<BasicEntity*> neverStarted;
    for (int i = 0; i < blocks->GetNumberOfElements(); ++i) {
        auto* plan = static_cast<Activity*>(Component(blocks->GetBasicElement(i), ZA_ACTIVITY));
        if (plan != nullptr && plan->GetIntVarValue(ZA_READY_TO_RUN) >= 1 && plans.count(plan) != 0)
            neverStarted.push_back_ifnew(plan);
    }
    if (neverStarted.size() > 0)
        ReadyPlanNeverStarted(neverStarted);
}
