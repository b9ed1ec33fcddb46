// Fuzz target of the simulation file's parser (seeds: the docs' "simulation"
// examples). Each input sets a simulation of its own, deleted after it.

#include "FuzzSupport.h"
#include "kernel/engine/Simulation.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zk_fuzz::FixTimeZone();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pCurrentSim = new Simulation();
    zk_fuzz::ReadBytes(data, size, "fuzz.simu", zk_parse::ReadSimulationFile);
    delete pCurrentSim;
    pCurrentSim = nullptr;
    return 0;
}
