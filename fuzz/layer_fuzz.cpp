// Fuzz target of the activity layer's directive file (seeds: the docs'
// "layer" examples and the workshop's layer files), on the workshop's model
// (examples/workshop_files): for each input, the model is installed, the
// simulation given the workshop's calendar, the goals variant's structure
// file read (the workshop, its plan, its resources, the shop and its
// goals), then the input as the layer's file; when the file is accepted,
// the final weight lattice is built, as the program does before its run.
// Everything is deleted after each input (the lattices, then C_DeleteAll),
// so that a leak shows on the input that made it.
//
// The parser checks what the kernel and the layer would refuse, so that the
// error names its line: an accepted file that ends the process while the
// lattice is built, or an exit during the reading, is a fault too.

#include <string>

#include "FuzzSupport.h"
#include "activity/decision/CriterionSet.h"
#include "activity/registry/LayerTeardown.h"
#include "examples/workshop_files/WorkshopModel.h"
#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/ParserFunction.h"

namespace {

// The goals variant's structure file, which includes the base one.
const std::string kStructure = std::string(ZK_SOURCE_DIR) + "/examples/workshop_files/model/goals.str";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zk_fuzz::FixTimeZone();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    workshop_model::InstallWorkshopModel();
    pCurrentSim = new Simulation();
    // workshop.simu: one tick a minute from 2 March 2026 08:00, for an hour.
    pCurrentSim->ClockTimeUnit(MINUTE);
    pCurrentSim->ClockTimeUnitQuantity(1);
    pCurrentSim->SetBeginningDate(2, 3, 2026, 8, 0, 0);
    pCurrentSim->SetEndClock(60);
    MakeWeightLattice();
    ParseStructureFile(kStructure.c_str());
    zk_parse::Diagnostic d = zk_fuzz::ReadBytes(data, size, "fuzz.layer", zk_parse::ReadLayerDirectiveFile);
    if (!d.Failed())
        MakeFinalWeightLattice();
    DeleteFinalWeightLattice();
    DeleteWeightLattice();
    C_DeleteAll();
    return 0;
}
