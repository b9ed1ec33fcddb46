// Fuzz target of the parameter file's parser (seeds: the docs' "param"
// examples). Each input's parameters are deleted after it.

#include "FuzzSupport.h"
#include "kernel/io/Parameter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zk_fuzz::FixTimeZone();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zk_fuzz::ReadBytes(data, size, "fuzz.param", zk_parse::ReadParameterFile);
    DeleteParameters();
    return 0;
}
