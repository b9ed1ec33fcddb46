/*
 * Builds the tree of entities that the decision cycle walks, and the few helpers that climb or
 * filter it. Each constructor enters its class, then declares which component, element or set
 * classes it accepts and adds its attributes and methods. Links upward are read through super
 * entities, except from a block to its block set, which is a super set. The upward lookups answer
 * null where a link is absent.
 */
#include "activity/decision/DecisionStructure.h"

#include <cstdio>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/methods/PredefinedMethods.h"
#include "activity/plans/Activity.h"
#include "activity/resources/LayerClass.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"

// --- the systems -------------------------------------------------------------------------------

System::System()
{
    C_EnterClass(this, ZA_SYSTEM, nullptr);
    // Runs for the derived systems too, since the base constructor comes first: each has this
    // super set class before it enters its own class.
    AddSuperSetClassId(ZA_SET_SYSTEM);
}

Manager::Manager()
{
    C_EnterClass(this, ZA_MANAGER, nullptr);
    AddComponentClassId(ZA_STRATEGY);
    C_AddVariable(this, new MemoryScope());
    C_AddVariable(this, new PredictionScope());
    AddMethod(new BestActivitySetSelector());
    AddMethod(new CandidateActivitySetSortMethod());
}

BasicEntity* Manager::GetOS() const
{
    BasicEntity* ps = GetPS();
    return ps == nullptr ? nullptr : ps->GetBasicComponent(ZA_OPERATING_SYSTEM);
}

BasicEntity* Manager::GetCS() const
{
    BasicEntity* ps = GetPS();
    return ps == nullptr ? nullptr : ps->GetBasicComponent(ZA_CONTROLLED_SYSTEM);
}

OperatingSystem::OperatingSystem()
{
    C_EnterClass(this, ZA_OPERATING_SYSTEM, nullptr);
    AddComponentClassId(48);
    C_AddConstant(this, new ResourceConstraintList());
}

namespace {

// A new table of the entries of os's condition list that are instances of
// c, in list order.
Tableau<BasicEntity*>* ConditionsOfClass(Entity* os, int c)
{
    auto* result = new Tableau<BasicEntity*>();
    Tableau<BasicEntity*>* all = os->GetEntityTabConstValue(ZA_RESOURCE_CONSTRAINT_LIST);
    // A null list skips the loop, so the caller still gets an empty table to own. The entries
    // themselves are shared with the list, not copied.
    for (int i = 0; all != nullptr && i < all->size(); ++i)
        if ((*all)[i]->IsInstanceOf(c))
            result->push_back((*all)[i]);
    return result;
}

} // namespace

Tableau<BasicEntity*>* OperatingSystem::GetAICList() { return ConditionsOfClass(this, 134); }
Tableau<BasicEntity*>* OperatingSystem::GetRSVCList() { return ConditionsOfClass(this, 133); }
Tableau<BasicEntity*>* OperatingSystem::GetARICList() { return ConditionsOfClass(this, 135); }

ControlledSystem::ControlledSystem()
{
    C_EnterClass(this, ZA_CONTROLLED_SYSTEM, nullptr);
    C_AddConstant(this, new AttachedEntity());
}

ProductionSystem::ProductionSystem()
{
    C_EnterClass(this, ZA_PRODUCTION_SYSTEM, nullptr);
    AddComponentClassId(ZA_MANAGER);
    AddComponentClassId(ZA_OPERATING_SYSTEM);
    AddComponentClassId(ZA_CONTROLLED_SYSTEM);
}

// --- strategy and blocks -----------------------------------------------------------------------

Strategy::Strategy()
{
    C_EnterClass(this, ZA_STRATEGY, nullptr);
    AddComponentClassId(ZA_BLOCK_SET);
    C_AddConstant(this, new TargetWeight());
    C_AddConstant(this, new AntiTargetWeight());
    C_AddConstant(this, new ActivitySetDefaultUtility());
    C_AddConstant(this, new ActivitySetSatisfactionThreshold());
}

BasicEntity* Strategy::GetCS() const
{
    // The cast is unchecked: a strategy's super entity must be a Manager or null.
    auto* manager = static_cast<Manager*>(GetSuperEntity());
    return manager == nullptr ? nullptr : manager->GetCS();
}

void Strategy::DeleteInDepth()
{
    if (g_ZK_TraceNewDelMode) {
        std::fputs("\n-Destruction profonde de la stratégie ", stdout);
        ReportAddress(this);
        std::fputs(" (avec ses éléments)", stdout);
    }
    // The block set is reached through this strategy, so it has to go before the strategy does.
    if (BasicEntity* blocks = GetBasicComponent(ZA_BLOCK_SET, 0))
        blocks->DeleteInDepth();
    // Needs a strategy made with new; nothing may touch the object after this.
    delete this;
}

ActivitiesResourcesBlockSet::ActivitiesResourcesBlockSet()
{
    C_EnterClass(this, ZA_BLOCK_SET, nullptr);
    ElementClassId(ZA_BLOCK);
}

ActivitiesResourcesBlock::ActivitiesResourcesBlock()
{
    C_EnterClass(this, ZA_BLOCK, "\n+Construction du bloc activités-ressource ");
    AddSuperSetClassId(ZA_BLOCK_SET);
    // Plan() and Pool() look up their components by these same two numbers, 11 and 49.
    AddComponentClassId(11);
    AddComponentClassId(49);
    C_AddConstant(this, new AttachedEntity());
    AddMethod(new LocalBestActivitySetSelector());
    // Once this method has a body, IsIdle answers false for the block, so its decisions are never
    // recorded as idle.
    AddMethod(new LocalCandidateActivitySetSortMethod());
}

Population::Population()
{
    C_EnterClass(this, ZA_POPULATION, "\n+Construction de la Population ");
}

// Starts from the root, so an activity at any depth of the plan gives the same answer. The
// argument must be a non-null Activity.
OperatingSystem* ZA_OperatingSystemOf(BasicEntity* activity)
{
    BasicEntity* e = static_cast<Activity*>(activity)->RootActivity()->GetSuperEntity(); // block
    e = e == nullptr ? nullptr : e->GetSuperSet();                                       // block set
    // From the block set, up = 0 reaches the strategy, 1 the manager and 2 the production system,
    // whose component is then read; a null on the way ends the climb.
    for (int up = 0; up < 3 && e != nullptr; ++up)                                       // strategy, manager, PS
        e = e->GetSuperEntity();
    return e == nullptr ? nullptr : static_cast<OperatingSystem*>(e->GetBasicComponent(ZA_OPERATING_SYSTEM, 0));
}
