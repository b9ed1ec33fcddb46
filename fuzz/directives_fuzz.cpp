// Fuzz target of the directive file's parser (seeds: the docs' "directives"
// examples), on the small plant of tests/support/PlantModel.h: its classes
// and factories are installed once; each input gets a plant of its own (a
// simulation and its entities), deleted after it with the events the input
// posted and the processes it made.

#include "FuzzSupport.h"
#include "support/PlantModel.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zk_fuzz::FixTimeZone();
    zk_test::InstallPlantModel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zk_test::Plant plant;
    zk_fuzz::ReadBytes(data, size, "fuzz.dir", zk_parse::ReadDirectiveFile);
    return 0;
}
