// Fuzz target of the output-specification file's parser (seeds: the docs'
// "outputs" examples), on the cell model of tests/support/CellModel.h. The
// output specifications, writers and files an input made are deleted after
// it.
//
// The simulation's output directory is out/ of the working directory
// (scripts/fuzz runs the target from an empty one), which holds a directory
// sub/: every name, '/' included, is joined to out/, so that files named in
// NEW mode are created there, and names of missing directories or of
// directories are refused at their line. Inputs that could leave out/ ("..")
// or name a file the system refuses (words over 200 bytes) are skipped: the
// kernel ends the run with BadFileName on such a file, as it does for any
// caller.

#include <sys/stat.h>

#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/File.h"
#include "kernel/io/OutputSpec.h"
#include "support/CellModel.h"

namespace {

bool Runnable(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find("..") != std::string::npos)
        return false;
    std::istringstream words(text);
    std::string w;
    while (words >> w) {
        if (w.size() > 200)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zk_fuzz::FixTimeZone();
    mkdir("out", 0700);
    mkdir("out/sub", 0700);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!Runnable(data, size))
        return 0;
    {
        zk_test::CellModel model;
        pCurrentSim->SetOutDir("out/");
        zk_fuzz::ReadBytes(data, size, "fuzz.os", zk_parse::ReadOutputSpecFile);
    }
    DeleteOutputSpecs();
    DeleteFileInstances();
    return 0;
}
