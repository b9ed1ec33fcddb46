/*
 * Runs the model's reading function once per record and checks the count it answers, on top of the
 * field table kept by the base class.
 */
#include "kernel/io/SequentialDataFile.h"

#include <cstdint>
#include <cstdio>

#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/OutputReporters.h"

SequentialDataFile::SequentialDataFile() : SerialDataFile()
{
    Init();
}

SequentialDataFile::SequentialDataFile(int id, AccesTypeId access) : SerialDataFile(id, access)
{
    Init();
}

void SequentialDataFile::Init()
{
    // Set after the base constructor has stored its own class type, so the more special value is
    // the one that stays.
    mClassType = SEQUENTIAL_DATA_FILE;
    if (g_ZK_TraceNewDelMode)
        printf("\n... particularisation en 'SequentialDataFile' : %lx",
               static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this)));
}

SequentialDataFile::~SequentialDataFile()
{
    if (g_ZK_TraceNewDelMode)
        printf("\nDestruction d'une instance de 'SequentialDataFile' : %lx de classe %d",
               static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this)), mClassSymbol);
}

int SequentialDataFile::ReadNextEnrgt()
{
    if (mpReadNextEnrgt == nullptr)
        BadFileRead(this);
    int n = mpReadNextEnrgt(this);
    // With 3 fields declared, 3 or 4 passes and 2 is reported; -1 needs its own test because it is
    // below any field count.
    if (n == -1 || n >= mNbFields)
        return n;
    BadFileRead(this);
}
