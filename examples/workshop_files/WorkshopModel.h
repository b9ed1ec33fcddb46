#ifndef ZK_EXAMPLES_WORKSHOP_MODEL_H
#define ZK_EXAMPLES_WORKSHOP_MODEL_H

// The workshop's model program, without its files: its classes, its
// factories and its bodies, shared by the program (workshop_files.cpp) and
// the fuzz target of the layer's directive file, which reads the same
// structure before each input.
//
// The model's classes: the jobs, the objects the operations work on, and
// the shop, which counts the steps (primitive activities) finished. Their
// symbols and the model's descriptor ids (the counter, and each operation's
// resourcesUsed) are the first above the ids the layer reserves, known once
// the layer is installed.
//
// Who did what: the layer keeps a step's allocation only while the step is
// open, so the model notes it on the operation. At each step of work (the
// activity's lastProceedOperationDate set to the clock) a monitor writes
// into the operation's resourcesUsed the names of the operation resources
// and the performers the activity holds then, separated by a space, when
// they differ from what it holds; an output specification records it.
//
// Goals' future values (method 140 of every int goal): the layer asks a
// goal's body once for each single (step) of the alternative it judges,
// the other jobs' steps included, and keeps the largest answer. A goal on
// the shop's counter answers the same for every step; a goal on a
// machine's load answers for its own steps only (GoalFutureValue).
//
// InstallWorkshopModel does a model program's installs (the kernel's
// classes, the layer's, the model's, the hierarchy), its factory hooks and
// the monitors (the layer's and the model's, deleted with the monitors by
// C_DeleteAll); it may run again after C_DeleteAll.

#include <cstring>
#include <string>

#include "activity/decision/Goal.h"
#include "activity/decision/Operation.h"
#include "activity/monitors/LayerMonitors.h"
#include "activity/plans/PlanDynamics.h"
#include "activity/plans/PlanTypes.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/registry/ActivityLayer.h"
#include "activity/registry/Enumerations.h"
#include "activity/registry/LayerFactories.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/SingleResource.h"
#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/attributes/StringDescriptor.h"
#include "kernel/engine/Method.h"
#include "kernel/registry/FactoryHooks.h"
#include "kernel/registry/MetaClass.h"

namespace workshop_model {

inline int gJob = 0;
inline int gShopClass = 0;
inline int gFinishedSteps = 0;
inline int gResourcesUsed = 0;
inline int gLoad = 0;

// The shop made by the factory (at most one), or null: the counter.
inline Entity* gShop = nullptr;
// The model's monitor of the primitive activities' situation.
inline IntDescValueMonitor* gFinishedStepMonitor = nullptr;
// The model's monitor of the primitive activities' steps of work.
inline IntDescValueMonitor* gWorkedStepMonitor = nullptr;

// The model's state transition (method 115 of an operation): every step is
// accepted.
inline bool AcceptStep(EntityMethod*) { return true; }

// The shop's counter of finished steps: a primitive activity whose situation
// turns to CLOSED adds one (when-set body of the situation's monitor; the
// candidate situation is stored as it is).
inline int CountFinishedStep(MonitorMethod* m)
{
    int current = m->GetIntArgValue(21);
    int candidate = m->GetIntArgValue(31);
    if (gShop != nullptr && candidate == CLOSED && current != CLOSED)
        gShop->SetIntVarValue(gFinishedSteps, gShop->GetIntVarValue(gFinishedSteps) + 1);
    return candidate;
}

// The names of the operation resources (55) and the performers (56) of an
// allocation, in that order, separated by a space.
inline std::string ResourceNames(const InstructionAllocation* allocation)
{
    std::string names;
    for (Tableau<BasicEntity*>* set : {allocation->ExtractOtRscSet(), allocation->ExtractPerfSet()}) {
        for (int i = 0; i < set->size(); ++i)
            names += (names.empty() ? "" : " ") + std::string((*set)[i]->InstanceName());
        delete set;
    }
    return names;
}

// A step of work of a primitive activity (when-set body of its
// lastProceedOperationDate; the candidate date is stored as it is): its
// operation's resourcesUsed names the resources the activity holds now.
inline int NoteWhoWorks(MonitorMethod* m)
{
    auto* a = static_cast<PrimitiveActivity*>(m->GetDescriptorArgValue(Z_MONITORED_DESCRIPTOR_ARG)->DescribedEntity());
    Entity* o = a->GetAllocatedOperation();
    auto* allocation = static_cast<InstructionAllocation*>(a->GetBasicEntityConstValue(ZA_ALLOCATION));
    if (o != nullptr && allocation != nullptr) {
        std::string names = ResourceNames(allocation);
        const char* held = o->GetStringVarValue(gResourcesUsed);
        if (held == nullptr || names != held)
            o->SetStringVarValue(gResourcesUsed, names.c_str());
    }
    return m->GetIntArgValue(31);
}

// An int goal's future value for one single of an alternative (method 140):
// the counter once the single's step is finished.
inline int FinishedOnceDone(EntityMethod*)
{
    return gShop != nullptr ? gShop->GetIntVarValue(gFinishedSteps) + 1 : 0;
}

// A machine's load (its int attribute `load`, the work already waiting on
// it, which the structure file may set) once the step of a single of an
// alternative is done there: the load of the machine the single's
// allocation gives its step, plus one. The single is argument 72 of method
// 140, its step the single's GetAct(). The layer asks the body for every
// single of the alternative, other jobs' steps included, and keeps the
// largest answer, so the body answers for the goal's own steps only (those
// the goal is attached to, its activityListAttribute 23) and gives any
// other step the smallest int, which the largest answer never keeps. Read
// on whatever step it is given, the goal of a step on a free machine would
// take the load of another job's machine in the same alternative.
inline int LoadOnceDone(EntityMethod* m)
{
    auto* single = static_cast<SingleInstructionSet*>(m->GetBasicEntityArgValue(72));
#ifndef ZK_WORKSHOP_FILES_LOAD_OF_ANY_STEP
    Tableau<BasicEntity*>* own = m->DescribedEntity()->GetEntityTabConstValue(23);
    if (own == nullptr || own->position(single->GetAct()) == -9)
        return Z_INTMIN;
#endif
    auto* allocation = static_cast<InstructionAllocation*>(single->GetBasicEntityConstValue(ZA_ALLOCATION));
    if (allocation == nullptr)
        return Z_INTMIN;
    Tableau<BasicEntity*>* machines = allocation->ExtractOtRscSet();
    int load = machines->empty() ? Z_INTMIN : static_cast<Entity*>((*machines)[0])->GetIntVarValue(gLoad) + 1;
    delete machines;
    return load;
}

// Method 140 of every int goal: by the attribute the goal observes (OBSERVE
// sets its descriptorIdAttribute 3), a machine's load or the shop's counter.
inline int GoalFutureValue(EntityMethod* m)
{
    return m->DescribedEntity()->GetIntConstValue(3) == gLoad ? LoadOnceDone(m) : FinishedOnceDone(m);
}

// The model's entities: its jobs and its one shop, the machines (the layer's
// factory makes no single tool by name), and the layer's classes with the
// model's bodies: a machine with a load (`loadedTool`, a single tool with
// the int attribute load; the other machines have none, so that their
// traces stay as they were), the state transition and
// resourcesUsed on every operation, the future value on every int goal,
// the counter's and the worked steps' monitors on every primitive activity.
inline Entity* NewEntityFromString(char* className)
{
    if (std::strcmp(className, "job") == 0) {
        Entity* job = new Entity();
        job->SetMetaClass(gJob);
        job->AddInstanceToClass();
        return job;
    }
    if (std::strcmp(className, "shop") == 0 && gShop == nullptr) {
        gShop = new Entity();
        gShop->SetMetaClass(gShopClass);
        gShop->AddInstanceToClass();
        gShop->AddVariableDescriptor(new IntVariableDescriptor(gFinishedSteps, "finishedSteps"));
        return gShop;
    }
    if (std::strcmp(className, "singleTool") == 0)
        return new SingleTool();
    if (std::strcmp(className, "loadedTool") == 0) {
        auto* tool = new SingleTool();
        tool->AddVariableDescriptor(new IntVariableDescriptor(gLoad, "load"));
        return tool;
    }
    Entity* e = C_NewEntityFromString(className);
    if (e != nullptr && e->IsInstanceOf(ZA_OPERATION)) {
        e->AssignBody(115, AcceptStep);
        e->AddVariableDescriptor(new StringVariableDescriptor(gResourcesUsed, "resourcesUsed"));
    }
    if (e != nullptr && e->IsInstanceOf(ZA_INT_GOAL_CLASS))
        e->AssignBody(140, GoalFutureValue);
    if (e != nullptr && e->IsInstanceOf(ZA_PRIMITIVE_ACTIVITY)) {
        gFinishedStepMonitor->AttachToDescriptor(e, ZA_SITUATION);
        gWorkedStepMonitor->AttachToDescriptor(e, ZA_LAST_PROCEED_OPERATION_DATE);
    }
    return e;
}

inline void InstallWorkshopModel()
{
    // installs: the kernel's classes, the layer's, the model's
    Z_InstallMetaClasses();
    C_InstallMetaClasses();
    gJob = g_ZK_ReservedUserClassId + 1;
    gShopClass = g_ZK_ReservedUserClassId + 2;
    gFinishedSteps = g_ZK_ReservedUserDescriptorId + 1;
    gResourcesUsed = g_ZK_ReservedUserDescriptorId + 2;
    gLoad = g_ZK_ReservedUserDescriptorId + 3;
    gShop = nullptr;
    CreateMetaClass(gJob, "job")->SetParentClassId(ZK_ENTITY);
    CreateMetaClass(gShopClass, "shop")->SetParentClassId(ZK_ENTITY);
    SetHierarchy();
    // hooks
    Assign_App_NewEntityFromStringFunction(NewEntityFromString);
    Assign_App_NewEventFromStringFunction(C_NewEventFromString);
    Assign_App_NewProcessFromStringFunction(C_NewProcessFromString);
    // the layer's monitors, and the model's (deleted with the monitors)
    C_DefineMonitors();
    gFinishedStepMonitor = new IntDescValueMonitor("finishedStepMonitor");
    gFinishedStepMonitor->AssignWhenSetIntMethod(CountFinishedStep);
    gWorkedStepMonitor = new IntDescValueMonitor("workedStepMonitor");
    gWorkedStepMonitor->AssignWhenSetIntMethod(NoteWhoWorks);
}

} // namespace workshop_model

#endif
