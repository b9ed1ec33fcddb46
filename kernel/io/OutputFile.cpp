#include "kernel/io/OutputFile.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/OutputReporters.h"

Tableau<File*> OutputFile::mpInstanceTab;

namespace {

// The current simulation's output directory, or null.
const char* OutputDirectory()
{
    return pCurrentSim != nullptr ? pCurrentSim->GetOutDir() : nullptr;
}

// Whether a file opened later in APPEND mode will open, without making it
// now: it exists and may be written, or its directory exists and takes new
// files.
bool CanBeAppended(const char* fullName)
{
    if (access(fullName, F_OK) == 0)
        return access(fullName, W_OK) == 0;
    std::string dir(fullName);
    size_t slash = dir.rfind('/');
    dir = slash == std::string::npos ? "." : dir.substr(0, slash + 1);
    return access(dir.c_str(), W_OK | X_OK) == 0;
}

} // namespace

OutputFile::OutputFile(const char* name, OutputMode mode) : File(-2, WRITE_ACCESS, mode)
{
    mClassType = OUTPUT_FILE;
    if (g_ZK_TraceNewDelMode)
        printf("\nCréation d'une instance de 'OutputFile' : %lx",
               static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this)));
    mpInstanceTab.push_back(this);
    // The output directory ends with its own separator; the full name is
    // built to its exact length, however long directory and name are.
    const char* outDir = OutputDirectory();
    if (outDir != nullptr && outDir[0] != '\0')
        AssignFullName((std::string(outDir) + name).c_str());
    else
        AssignFullName(name);
    AssignSimpleName(name);
}

OutputFile::~OutputFile()
{
    if (g_ZK_TraceNewDelMode)
        printf("\nDestruction d'une instance de 'OutputFile' : %lx de classe %d",
               static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this)), mClassSymbol);
    mpInstanceTab.remove_first(this);
}

File* GetOutputFile(const char* name)
{
    for (int i = 0; i < OutputFile::mpInstanceTab.size(); ++i) {
        File* f = OutputFile::mpInstanceTab[i];
        if (strcmp(f->GetSimpleName(), name) == 0)
            return f;
    }
    return nullptr;
}

OutputFile* NewConfiguredOutputFile(const char* name, int mode)
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    OutputFile* f = new OutputFile(name, static_cast<OutputMode>(mode));
    if (mode == NEW) {
        f->Open();
        f->Close();
    } else if (!CanBeAppended(f->GetFullName())) {
        // Found now, before the run, rather than when the results are
        // written, after other files took theirs.
        BadFileName(f, f->GetFullName());
    }
    return f;
}
