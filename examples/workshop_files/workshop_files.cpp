// The workshop read from its input files: the model program holds only its
// classes, its factories and its bodies; the population, the plan, the
// specifications, the goals and the first event come from the kernel's five
// input files and the layer's directive file.
//
// Usage: workshop_files <param> <simu> <os> <str> <dir> [options]
//
// The layer's directive file is the kernel's directive file with its
// extension replaced by ".layer" (workshop.dir: workshop.layer), so that the
// command line keeps the kernel's five files and the options. At the end the
// program writes each primitive activity's dates and the plan's situation,
// then the output specifications write their files.

#include <cstdio>
#include <cstring>
#include <string>

#include "activity/decision/CriterionSet.h"
#include "activity/decision/Goal.h"
#include "activity/decision/Operation.h"
#include "activity/monitors/LayerMonitors.h"
#include "activity/plans/PlanTypes.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/registry/ActivityLayer.h"
#include "activity/registry/Enumerations.h"
#include "activity/registry/LayerFactories.h"
#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerParserFunction.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/SingleResource.h"
#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/OutputSpec.h"
#include "kernel/io/ParserFunction.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/FactoryHooks.h"
#include "kernel/registry/MetaClass.h"

namespace {

// The model's classes: the jobs, the objects the operations work on, and
// the shop, which counts the steps (primitive activities) finished. Their
// symbols and the counter's descriptor id are the first above the ids the
// layer reserves, known once the layer is installed.
int gJob = 0;
int gShopClass = 0;
int gFinishedSteps = 0;

// The shop made by the factory (at most one), or null: the counter.
Entity* gShop = nullptr;
// The model's monitor of the primitive activities' situation.
IntDescValueMonitor* gFinishedStepMonitor = nullptr;

// The model's state transition (method 115 of an operation): every step is
// accepted.
bool AcceptStep(EntityMethod*) { return true; }

// The shop's counter of finished steps: a primitive activity whose situation
// turns to CLOSED adds one (when-set body of the situation's monitor; the
// candidate situation is stored as it is).
int CountFinishedStep(MonitorMethod* m)
{
    int current = m->GetIntArgValue(21);
    int candidate = m->GetIntArgValue(31);
    if (gShop != nullptr && candidate == CLOSED && current != CLOSED)
        gShop->SetIntVarValue(gFinishedSteps, gShop->GetIntVarValue(gFinishedSteps) + 1);
    return candidate;
}

// An int goal's future value for one single of an alternative (method 140):
// the counter once the single's step is finished.
int FinishedOnceDone(EntityMethod*)
{
    return gShop != nullptr ? gShop->GetIntVarValue(gFinishedSteps) + 1 : 0;
}

// The model's entities: its jobs and its one shop, the machines (the layer's
// factory makes no single tool by name), and the layer's classes with the
// model's bodies: the state transition on every operation, the future value
// on every int goal, the counter's monitor on every primitive activity.
Entity* NewEntityFromString(char* className)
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
    Entity* e = C_NewEntityFromString(className);
    if (e != nullptr && e->IsInstanceOf(ZA_OPERATION))
        e->AssignBody(115, AcceptStep);
    if (e != nullptr && e->IsInstanceOf(ZA_INT_GOAL_CLASS))
        e->AssignBody(140, FinishedOnceDone);
    if (e != nullptr && e->IsInstanceOf(ZA_PRIMITIVE_ACTIVITY))
        gFinishedStepMonitor->AttachToDescriptor(e, ZA_SITUATION);
    return e;
}

// The layer's directive file: the kernel's with ".layer" for its extension.
std::string LayerFile(const char* directives)
{
    std::string path = directives;
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.erase(dot);
    return path + ".layer";
}

} // namespace

int main(int argc, char** argv)
{
    // 1. options
    if (C_ParseMainArguments(argc, argv, 0) == 0)
        return 1;
    // 2. installs: the kernel's classes, the layer's, the model's
    Z_InstallMetaClasses();
    C_InstallMetaClasses();
    gJob = g_ZK_ReservedUserClassId + 1;
    gShopClass = g_ZK_ReservedUserClassId + 2;
    gFinishedSteps = g_ZK_ReservedUserDescriptorId + 1;
    CreateMetaClass(gJob, "job")->SetParentClassId(ZK_ENTITY);
    CreateMetaClass(gShopClass, "shop")->SetParentClassId(ZK_ENTITY);
    SetHierarchy();
    // 3. hooks
    Assign_App_NewEntityFromStringFunction(NewEntityFromString);
    Assign_App_NewEventFromStringFunction(C_NewEventFromString);
    Assign_App_NewProcessFromStringFunction(C_NewProcessFromString);
    // 4. the layer's monitors, and the model's (deleted with the monitors)
    C_DefineMonitors();
    gFinishedStepMonitor = new IntDescValueMonitor("finishedStepMonitor");
    gFinishedStepMonitor->AssignWhenSetIntMethod(CountFinishedStep);
    // 5. the simulation
    pCurrentSim = new Simulation();
    // 6. the weight lattice
    MakeWeightLattice();
    // 7. the five files, then the layer's
    ParseParameterFile(argv[1]);
    ParseSimulationFile(argv[2]);
    ParseOutputSpecFile(argv[3]);
    ParseStructureFile(argv[4]);
    ParseDirectiveFile(argv[5]);
    C_ParseDirectiveFile(const_cast<char*>(LayerFile(argv[5]).c_str()));
    MakeFinalWeightLattice();
    // 8. the run
    pCurrentSim->Run();
    // 9. the outputs
    std::printf("\n\nt = %d", pCurrentSim->Clock());
    const Tableau<BasicEntity*>& primitives = GetMetaClass(ZA_PRIMITIVE_ACTIVITY)->Instances();
    for (int i = 0; i < static_cast<int>(primitives.size()); ++i) {
        auto* a = static_cast<Entity*>(primitives[i]);
        std::printf("\n%s [%d, %d]", a->InstanceName(), a->GetIntVarValue(ZA_BEG_DATE), a->GetIntVarValue(ZA_END_DATE));
    }
    Entity* root = static_cast<Entity*>(GetNamedEntity("jobs"));
    if (root != nullptr)
        std::printf("\n%s %s", root->InstanceName(),
                    C_StateIdToString(static_cast<C_StateId>(root->GetIntVarValue(ZA_SITUATION))));
    std::printf("\n");
    DisplayAllOutputSpecs();
    // 10. teardown: the lattices, the memory report under "-MR", the rest
    DeleteFinalWeightLattice();
    DeleteWeightLattice();
    C_MemoryReport(0);
    C_DeleteAll();
    return 0;
}
