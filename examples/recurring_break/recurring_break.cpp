// A shop whose saw stops for two breaks every cycle: the workshop's program
// (examples/workshop_files) with one step more, which makes the timetables'
// slots recur (RecurringSlots.h). The length of the cycle is the run
// parameter "Saw cycle" (an INT of the parameter file).
//
// Usage: recurring_break <param> <simu> <os> <str> <dir> [options]
//
// As the workshop's program, it reads the layer's directive file beside the
// kernel's (saw.dir: saw.layer) and writes each step's dates and the plan's
// situation, then the result files.

#include <cstdio>
#include <string>

#include "activity/decision/CriterionSet.h"
#include "activity/plans/PlanTypes.h"
#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerParserFunction.h"
#include "activity/registry/LayerTeardown.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/OutputSpec.h"
#include "kernel/io/Parameter.h"
#include "kernel/io/ParserFunction.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/MetaClass.h"
#include "RecurringSlots.h"
#include "../workshop_files/WorkshopModel.h"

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
    // 2-4. the installs, the hooks, the monitors (the workshop's)
    workshop_model::InstallWorkshopModel();
    // 5. the simulation
    pCurrentSim = new Simulation();
    // 6. the weight lattice
    MakeWeightLattice();
    // 7. the five files, the slots made to recur, then the layer's file
    ParseParameterFile(argv[1]);
    ParseSimulationFile(argv[2]);
    ParseOutputSpecFile(argv[3]);
    ParseStructureFile(argv[4]);
    ParseDirectiveFile(argv[5]);
    recurring_slots::RecurEvery(GetIntParameterValue("Saw", "cycle"));
    C_ParseDirectiveFile(const_cast<char*>(LayerFile(argv[5]).c_str()));
    // 8. the final weight lattice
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
    // 11. teardown
    DeleteFinalWeightLattice();
    DeleteWeightLattice();
    C_MemoryReport(0);
    C_DeleteAll();
    return 0;
}
