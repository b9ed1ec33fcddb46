/*
 * Moves records from a model's reading function to the data table, directly or through a buffer.
 * ReadNextEnrgt calls the function and checks its answer; the three table moves copy fields
 * through CopyFields and lower the flag of the table they fill.
 */
#include "kernel/io/FactualDataFile.h"

#include <cstdint>
#include <cstdio>

#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/OutputReporters.h"

FactualDataFile::FactualDataFile() : SerialDataFile()
{
    Init();
}

FactualDataFile::FactualDataFile(int id, AccesTypeId access) : SerialDataFile(id, access)
{
    Init();
}

void FactualDataFile::Init()
{
    // Must come after the base constructor, which has set its own kind: DeleteKernelFile picks the
    // destructor to run from this code.
    mClassType = FACTUAL_DATA_FILE;
    mIsBufferEmpty = 1;
    mIsDataEmpty = 1;
    if (g_ZK_TraceNewDelMode)
        printf("\n... particularisation en 'FactualDataFile' : %lx",
               static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this)));
}

FactualDataFile::~FactualDataFile()
{
    if (g_ZK_TraceNewDelMode)
        printf("\nDestruction d'une instance de 'FactualDataFile' : %lx de classe %d",
               static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this)), mClassSymbol);
    DeleteFields(mReadFieldTab);
    DeleteFields(mBufferFieldTab);
}

void FactualDataFile::AddField(int position, ValueTypeId type)
{
    StructField* read = new StructField(type);
    StructField* buffer = new StructField(type);
    // The base call serves the data table, the two lines after it the others; CopyFields pairs
    // fields by position and relies on this.
    SerialDataFile::AddField(position, type);
    mReadFieldTab.push_back(read);
    mBufferFieldTab.push_back(buffer);
}

StructField* FactualDataFile::GetReadField(int i) const
{
    return FieldAt(mReadFieldTab, i, "FactualDataFile::GetReadField");
}

StructField* FactualDataFile::GetBufferField(int i) const
{
    return FieldAt(mBufferFieldTab, i, "FactualDataFile::GetBufferField");
}

int FactualDataFile::ReadNextEnrgt()
{
    if (mpReadNextEnrgt == nullptr)
        BadFileRead(this);
    int n = mpReadNextEnrgt(this);
    // With 3 declared fields, 3 or 5 is returned as it is, while 2 or 0 goes on to BadFileRead.
    if (n == -1 || n == Z_INT_UNSIGNIFICANT || n >= mNbFields)
        return n;
    BadFileRead(this);
}

int FactualDataFile::GetIntFieldReadValue(int i) const
{
    return TypedFieldAt(mReadFieldTab, i, INT, "FactualDataFile::GetIntFieldReadValue")->value.i;
}

float FactualDataFile::GetFloatFieldReadValue(int i) const
{
    return TypedFieldAt(mReadFieldTab, i, FLOAT, "FactualDataFile::GetFloatFieldReadValue")->value.f;
}

double FactualDataFile::GetDoubleFieldReadValue(int i) const
{
    return TypedFieldAt(mReadFieldTab, i, DOUBLE, "FactualDataFile::GetDoubleFieldReadValue")->value.d;
}

char* FactualDataFile::GetStringFieldReadValue(int i) const
{
    return TypedFieldAt(mReadFieldTab, i, STRING, "FactualDataFile::GetStringFieldReadValue")->value.s;
}

void FactualDataFile::CopyFields(Tableau<StructField*>& to, const Tableau<StructField*>& from)
{
    for (int i = 0; i < from.size() && i < to.size(); ++i)
        to[i]->CopyFrom(*from[i]);
}

void FactualDataFile::ReadTabToBufferTab()
{
    CopyFields(mBufferFieldTab, mReadFieldTab);
    mIsBufferEmpty = 0;
}

void FactualDataFile::BufferTabToDataTab()
{
    // The buffer keeps its record and its flag stays 0 after the move; a caller that wants it seen
    // as empty calls IsBufferEmpty(1).
    CopyFields(mDataFieldTab, mBufferFieldTab);
    mIsDataEmpty = 0;
}

void FactualDataFile::ReadTabToDataTab()
{
    CopyFields(mDataFieldTab, mReadFieldTab);
    mIsDataEmpty = 0;
}
