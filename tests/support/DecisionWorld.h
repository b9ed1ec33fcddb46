#ifndef ZK_TEST_DECISION_WORLD_H
#define ZK_TEST_DECISION_WORLD_H

// A model program's start-up with the whole decision structure, for the
// tests of operations, conditions, records and the decision cycle:
//
//   ps (ProductionSystem) -> manager, os, cs
//   manager -> strategy -> blocks (the block set) -> block
//   block -> plan (component 11, made as asked or a primitive "plan") and pool (a
//            ResourcePoolConjunction, component 49)
//   os -> pools (ResourcePoolDisjunction holding every block's pool) and
//         its resourceConstraintList (AddCondition)
//
// AddBlock adds further blocks, each with its plan and pool. Everything
// made here is listed by its class's instance table and deleted by the
// teardown (PlanWorld's). The production system is the simulation's
// simulated entity.

#include "activity/decision/DecisionStructure.h"
#include "activity/decision/InconsistencyConditions.h"
#include "activity/decision/Operation.h"
#include "activity/resources/ResourceSet.h"
#include "support/PlanWorld.h"

namespace zk_test {

class DecisionWorld : public PlanWorld {
public:
    // makePlan, when given, makes the first block's plan once the layer is
    // installed.
    explicit DecisionWorld(Activity* (*makePlan)() = nullptr)
    {
        ps = New<ProductionSystem>("ps");
        manager = New<Manager>("manager");
        os = New<OperatingSystem>("os");
        cs = New<ControlledSystem>("cs");
        ps->AddComponent(manager);
        ps->AddComponent(os);
        ps->AddComponent(cs);
        strategy = New<Strategy>("strategy");
        manager->AddComponent(strategy);
        blocks = New<ActivitiesResourcesBlockSet>("blocks");
        strategy->AddComponent(blocks);
        pools = New<ResourcePoolDisjunction>("pools");
        os->AddComponent(pools);
        block = AddBlock(makePlan != nullptr ? makePlan() : New<PrimitiveActivity>("plan"), "block");
        plan = static_cast<Activity*>(block->Plan());
        pool = static_cast<ResourcePoolConjunction*>(block->Pool());
        pCurrentSim->SimulatedEntity(ps);
    }

    // A new block holding plan and a new pool, listed by the block set and
    // the operating system's pools.
    ActivitiesResourcesBlock* AddBlock(Activity* blockPlan, const char* name)
    {
        auto* b = New<ActivitiesResourcesBlock>(name);
        auto* p = New<ResourcePoolConjunction>("pool");
        b->AddComponent(blockPlan);
        b->AddComponent(p);
        blocks->AddElement(b);
        pools->AddElement(p);
        return b;
    }

    // Appends c to the operating system's condition list.
    void AddCondition(Entity* c) { os->AddEntityValueElement(88, c); }

    ProductionSystem* ps;
    Manager* manager;
    OperatingSystem* os;
    ControlledSystem* cs;
    Strategy* strategy;
    ActivitiesResourcesBlockSet* blocks;
    ResourcePoolDisjunction* pools;
    ActivitiesResourcesBlock* block;
    Activity* plan;
    ResourcePoolConjunction* pool;
};

} // namespace zk_test

#endif
