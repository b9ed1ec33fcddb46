#ifndef ZA_EXAMPLE_WORKSHOP_H
#define ZA_EXAMPLE_WORKSHOP_H

// The workshop, built in code: two jobs, each a cut then a weld (an
// ActivityBefore), done together (an ActivityConjunction) in one
// activities-resources block.
//
//   job   machine   speed   workers
//   J1    M1        1/2     W1 or W2 (ANYONE, 1), power 1
//   J2    M2        1/3     W1 or W2 (ANYONE, 1), power 1
//
// Each of the four primitive activities has a time operation of step 1 on
// its job (the operated object), its job's machine as operation resource
// and one of the two workers as performer. The model's state transition
// (method 115) accepts every step. One update-situation event at 0
// regenerates itself until the plan is closed.
//
// With a worker's power of 1, a cut of J1 takes two steps and one of J2
// three; a weld opens one clock unit after its cut closed (the sequence's
// default close-to-open delays).
//
// Build after the layer is installed, the monitors defined and the
// simulation made current. The operations are made with their activities'
// specifications. Everything is deleted by the teardown but the two jobs,
// plain kernel entities that no instance table lists, and the Workshop
// record itself.

#include "activity/decision/DecisionEvents.h"
#include "activity/decision/DecisionStructure.h"
#include "activity/decision/Operation.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/plans/RelationActivities.h"
#include "activity/registry/Enumerations.h"
#include "activity/resources/ResourceSet.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Specifications.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"

namespace workshop {

// The model's state transition: every step is accepted.
inline bool AcceptStep(EntityMethod*) { return true; }

template <class T>
T* Named(const char* name)
{
    T* e = new T();
    e->SetInstanceName(name);
    return e;
}

struct Workshop {
    ProductionSystem* ps;
    ActivitiesResourcesBlock* block;
    ActivityConjunction* root;
    ActivityBefore* jobs[2];
    PrimitiveActivity* cut[2];
    PrimitiveActivity* weld[2];
    Entity* job[2];
    SingleTool* machine[2];
    SingleWorker* worker[2];

    // A primitive activity of job j: its time operation at speed, its
    // machine, either worker, the job as operated object.
    PrimitiveActivity* Step(const char* name, int j, float speed)
    {
        auto* a = Named<PrimitiveActivity>(name);
        auto* operation = new OperationSpecification();
        operation->SetIntVarValue(ZA_SPEC_OPERATION_CLASS_ID, ZA_TIME_OPERATION);
        auto* tool = new OperationResourceSpecification();
        tool->SetIntConstValue(ZA_SELECTOR_FCT_ID, ANYONE);
        tool->SetIntConstValue(ZA_SELECTOR_FCT_ARG, 1);
        tool->AddEntityValueElement(ZA_SPEC_PRE_EXPANDED_LIST, machine[j]);
        operation->AddEntityValueElement(ZA_REQUIRED_RESOURCES, tool);
        a->SetEntityVarValue(215, operation);
        auto* performers = new PerformerSpecification();
        performers->SetIntConstValue(ZA_SELECTOR_FCT_ID, ANYONE);
        performers->SetIntConstValue(ZA_SELECTOR_FCT_ARG, 1);
        for (SingleWorker* w : worker)
            performers->AddEntityValueElement(ZA_SPEC_PRE_EXPANDED_LIST, w);
        a->SetEntityVarValue(216, performers);
        auto* objects = new OperatedObjectSpecification();
        objects->SetIntConstValue(ZA_SELECTOR_FCT_ID, ANYONE);
        objects->SetIntConstValue(ZA_SELECTOR_FCT_ARG, 1);
        objects->AddEntityValueElement(ZA_SPEC_PRE_EXPANDED_LIST, job[j]);
        a->SetEntityVarValue(209, objects);
        // The operation is made here, with its speed; opening the activity
        // links it.
        auto* o = Named<TimeGranulatedOperation>(name);
        o->SetIntConstValue(ZA_STEP, 1);
        o->SetFloatConstValue(ZA_TIME_SPEED, speed);
        o->AssignBody(115, AcceptStep);
        operation->SetEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION, o);
        return a;
    }
};

inline Workshop* BuildWorkshop()
{
    auto* w = new Workshop();
    w->ps = Named<ProductionSystem>("workshop");
    auto* manager = Named<Manager>("manager");
    auto* os = Named<OperatingSystem>("os");
    w->ps->AddComponent(manager);
    w->ps->AddComponent(os);
    w->ps->AddComponent(Named<ControlledSystem>("cs"));
    auto* strategy = Named<Strategy>("strategy");
    manager->AddComponent(strategy);
    auto* blocks = Named<ActivitiesResourcesBlockSet>("blocks");
    strategy->AddComponent(blocks);
    auto* pools = Named<ResourcePoolDisjunction>("pools");
    os->AddComponent(pools);
    pCurrentSim->SimulatedEntity(w->ps);

    const char* jobNames[] = {"J1", "J2"};
    const char* machineNames[] = {"M1", "M2"};
    const char* workerNames[] = {"W1", "W2"};
    for (int j = 0; j < 2; ++j) {
        w->job[j] = new Entity();
        w->job[j]->SetInstanceName(jobNames[j]);
        w->machine[j] = Named<SingleTool>(machineNames[j]);
        w->worker[j] = Named<SingleWorker>(workerNames[j]);
    }
    const char* cutNames[] = {"cut1", "cut2"};
    const char* weldNames[] = {"weld1", "weld2"};
    const char* beforeNames[] = {"job1", "job2"};
    const float speed[] = {0.5f, 1.0f / 3.0f};
    w->root = Named<ActivityConjunction>("jobs");
    for (int j = 0; j < 2; ++j) {
        w->cut[j] = w->Step(cutNames[j], j, speed[j]);
        w->weld[j] = w->Step(weldNames[j], j, speed[j]);
        w->jobs[j] = Named<ActivityBefore>(beforeNames[j]);
        w->jobs[j]->AddElement(w->cut[j]);
        w->jobs[j]->AddElement(w->weld[j]);
        w->root->AddElement(w->jobs[j]);
    }
    w->block = Named<ActivitiesResourcesBlock>("block");
    auto* pool = Named<ResourcePoolConjunction>("pool");
    w->block->AddComponent(w->root);
    w->block->AddComponent(pool);
    blocks->AddElement(w->block);
    pools->AddElement(pool);
    return w;
}

} // namespace workshop

#endif
