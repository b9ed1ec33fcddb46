// Fuzz target of the design-of-experiments file's parser (seeds: the docs'
// "expe" examples). Each input's design, when it built one, is deleted
// after it with every serial design.

#include "FuzzSupport.h"
#include "kernel/engine/DesignOfExperiment.h"
#include "parsers/ExpeParser.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zk_fuzz::FixTimeZone();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zk_fuzz::ReadBytes(data, size, "fuzz.expe", zk_parse::ReadExpeFile);
    DeleteExpeSpecifications();
    return 0;
}
