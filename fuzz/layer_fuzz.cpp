// Fuzz target of the activity layer's directive file, on the workshop's
// model (examples/workshop_files) and the world of fuzz/layer.str: the goals
// variant's workshop (its plan, its resources, the shop and its goals) and
// two timetables that an input may attach. Its seeds (made by scripts/fuzz)
// are the docs' "layer" examples, alone and after the workshop's layer
// file, the workshop's layer files, and the workshop's layer file followed
// by the shop's conditions and timetable or by the docs' TIMETABLE lines.
//
// For each input, the model is installed, the simulation given the
// workshop's calendar, the structure read, then the input as the layer's
// file. When the file is accepted, the final weight lattice is built and the
// simulation that the file starts is run, as the program does, to the
// workshop's end clock and at most kMaxSteps steps: an accepted file must
// run soundly, so a fault during the run is the input's finding.
// Everything is deleted after each input (the lattices, then C_DeleteAll:
// the entities, then the simulation with what its agenda still holds), so
// that a leak shows on the input that made it.
//
// The parser checks what the kernel and the layer would refuse, so that the
// error names its line: an exit while the file is read, while the lattice
// is built or while the simulation runs (a fatal report of the kernel or of
// the layer) is a fault too. libFuzzer reports an exit from the target as
// a crash ("fuzz target exited", the input kept as a crash- file), and the
// report printed before it stays in the log (zk_fuzz::ShowReportsOnExit).

#include <string>

#include "FuzzSupport.h"
#include "activity/decision/CriterionSet.h"
#include "activity/registry/LayerTeardown.h"
#include "examples/workshop_files/WorkshopModel.h"
#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/ParserFunction.h"

namespace {

// The goals variant's structure file and two timetables, none attached.
const std::string kStructure = std::string(ZK_SOURCE_DIR) + "/fuzz/layer.str";

// The cap on the steps of one run. The workshop's run takes 30 steps, one
// that decides at every clock up to the end clock about 130, and one whose
// four operations all run up to the end clock about 300. The cap lets
// those end by themselves and stops, well within the fuzzer's time limit, a
// run that the end clock does not bound (events that keep following each
// other at one clock).
constexpr int kMaxSteps = 1000;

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
    if (!d.Failed()) {
        MakeFinalWeightLattice();
        pCurrentSim->Run(kMaxSteps);
    }
    DeleteFinalWeightLattice();
    DeleteWeightLattice();
    C_DeleteAll();
    return 0;
}
