// The workshop read from its input files: the model program holds only its
// classes, its factories and its bodies (WorkshopModel.h); the population,
// the plan, the specifications, the goals and the first event come from the
// kernel's five input files and the layer's directive file.
//
// Usage: workshop_files <param> <simu> <os> <str> <dir> [options]
//
// The layer's directive file is the kernel's directive file with its
// extension replaced by ".layer" (workshop.dir: workshop.layer), so that the
// command line keeps the kernel's five files and the options. At the end the
// program writes each primitive activity's dates and the plan's situation,
// then the output specifications write their files.

#include <cstdio>
#include <string>

#include "activity/decision/CriterionSet.h"
#include "activity/plans/PlanTypes.h"
#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerParserFunction.h"
#include "activity/registry/LayerTeardown.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/OutputSpec.h"
#include "kernel/io/ParserFunction.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/MetaClass.h"
#include "WorkshopModel.h"
#ifdef ZK_WORKSHOP_FILES_SELF_STARTING
#include "activity/decision/DecisionEvents.h"
#include "kernel/engine/Event.h"
#endif

namespace {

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
    // 2-4. the installs, the hooks, the monitors (WorkshopModel.h)
    workshop_model::InstallWorkshopModel();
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
#ifdef ZK_WORKSHOP_FILES_SELF_STARTING
    // The tests' second build of this program (CMakeLists.txt) starts the
    // decision cycle itself, as examples/workshop does: its first
    // update-situation event at 0, for a layer's file that gives none.
    Event* first = new UpdateSituationEvent();
    first->SetOccurrenceClockTime(0);
    if (pCurrentSim->InsertInAgendaEvents(first) == 0)
        first->DeleteInDepth();
#endif
    // 8. the final weight lattice, from the strategy's weights
    MakeFinalWeightLattice();
    // 9. the run
    pCurrentSim->Run();
    // 10. the outputs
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
    // 11. teardown: the lattices, the memory report under "-MR", the rest
    DeleteFinalWeightLattice();
    DeleteWeightLattice();
    C_MemoryReport(0);
    C_DeleteAll();
    return 0;
}
