#include "kernel/engine/DesignOfExperiment.h"

#include <cstdio>
#include <cstdlib>

#include "kernel/engine/CommandLine.h"
#include "kernel/io/Parameter.h"
#include "kernel/io/ParserFunction.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/KernelUtilities.h"

// The traces of this file are UTF-8 whatever the kernel's character set:
// their accented letters are written as bytes ("\xC3\xA0" is "à", "\xC3\xA9"
// is "é"), which the compiler leaves as they are.

Tableau<SerialDesignOfExperiment*> SerialDesignOfExperiment::mpInstanceTab;
int SerialDesignOfExperiment::mInstanceNumber = 0;

namespace {

const char* const kDesignRule = "--------------------------------";

// Writes a value as the design's traces and displays show it: a real "%f",
// a text "'%s'", an int "%d"; another type writes nothing.
void WriteValue(int type, const UnifiedValue& v)
{
    switch (type) {
    case DOUBLE: printf("%f", v.doubleValue); break;
    case STRING: printf("'%s'", v.stringValue); break;
    case INT: printf("%d", v.intValue); break;
    default: break;
    }
}

// Frees a value of the given type, with its text for a STRING.
void DeleteValue(int type, UnifiedValue* v)
{
    if (type == STRING && v != nullptr)
        free(v->stringValue);
    delete v;
}

} // namespace

// --- SerialDesignOfExperiment ----------------------------------------------------------

SerialDesignOfExperiment::SerialDesignOfExperiment()
    : mpName(CopyText("")), mNbVariables(0), mNbModalities(0), mCurrentModalityIndex(0),
      mpValues(my_newDTableauUnifiedValue())
{
    if (g_ZK_TraceNewDelMode)
        printf("\n-Construction du SED %p", (void*)this);
}

SerialDesignOfExperiment::~SerialDesignOfExperiment()
{
    if (g_ZK_TraceNewDelMode)
        printf("\n-Destruction du SED %p", (void*)this);
    free(mpName);
    for (int i = 0; i < mParamIds1.size(); ++i)
        free(mParamIds1[i]);
    for (int i = 0; i < mParamIds2.size(); ++i)
        free(mParamIds2[i]);
    for (int row = 0; row < mpValues->size(); ++row) {
        Tableau<UnifiedValue*>* values = (*mpValues)[row];
        int type = row < mParamTypes.size() ? mParamTypes[row] : Z_INT_UNSIGNIFICANT;
        for (int m = 0; m < values->size(); ++m)
            DeleteValue(type, (*values)[m]);
        delete values;
    }
    delete mpValues;
}

void SerialDesignOfExperiment::SetName(const char* name)
{
    char* copy = CopyText(name);
    free(mpName);
    mpName = copy;
}

void SerialDesignOfExperiment::AddRow()
{
    mpValues->push_back(new Tableau<UnifiedValue*>());
}

void SerialDesignOfExperiment::AddUnifiedValue(int row, UnifiedValue* value)
{
    try {
        (*mpValues)[row]->push_back(value);
    } catch (int code) {
        TabIndexOutOfRange(code, "SerialDesignOfExperiment::AddUnifiedValue", mpValues, row, true);
    }
}

UnifiedValue* SerialDesignOfExperiment::ValueAt(int row, int column) const
{
    Tableau<UnifiedValue*>* values = nullptr;
    try {
        values = (*mpValues)[row];
    } catch (int code) {
        TabIndexOutOfRange(code, "SerialDesignOfExperiment::ValueAt", mpValues, row, true);
    }
    try {
        return (*values)[column];
    } catch (int code) {
        TabIndexOutOfRange(code, "SerialDesignOfExperiment::ValueAt", values, column, true);
    }
    return nullptr;
}

void SerialDesignOfExperiment::SetVariable(int i, const UnifiedValue& value) const
{
    const char* className = mParamIds1[i];
    const char* descName = mParamIds2[i];
    // The parameter found by the key (looked up before) may be of another
    // type than the variable: the value then goes to the first parameter of
    // the key and of the variable's type (InexistantTypedParameter when
    // there is none), never into a parameter of another type.
    switch (mParamTypes[i]) {
    case DOUBLE: SetRealParameterValue(className, descName, value.doubleValue); break;
    case STRING: SetStringParameterValue(className, descName, value.stringValue); break;
    case INT: SetIntParameterValue(className, descName, value.intValue); break;
    default: break;
    }
}

int SerialDesignOfExperiment::NextSimulationSettings()
{
    printf("\n\tDEBUT SED '%s'::NSS mCurrentModalityIndex = %d", mpName, mCurrentModalityIndex);
    int endReached = 0;
    if (mCurrentModalityIndex >= mNbModalities) {
        mCurrentModalityIndex = 0;
        printf("\tretour \xC3\xA0 mCurrentModalityIndex = 0 pour '%s'", mpName);
        endReached = 1;
    }
    for (int i = 0; i < mParamTypes.size(); ++i) {
        printf("\n\tindexVar = %d id1 = '%s'\tid2 = '%s'", i, mParamIds1[i], mParamIds2[i]);
        // The parameter and the value are taken before anything is written
        // of the value: a key that names no parameter is reported here
        // (InexistantParameter), whatever the variable's type.
        GetParameter(mParamIds1[i], mParamIds2[i]);
        const UnifiedValue& value = *ValueAt(i, mCurrentModalityIndex);
        int type = mParamTypes[i];
        if (type != INT && type != DOUBLE && type != STRING)
            continue;
        printf("\tval = ");
        WriteValue(type, value);
        printf("\n");
        SetVariable(i, value);
        // The hook is null until a parameter file was read or a model
        // program assigned it.
        if (pInitParameterGlobalVariables != nullptr)
            pInitParameterGlobalVariables();
    }
    printf("\n\tFIN SED '%s'::NSS returns endReached = %d\n", mpName, endReached);
    return endReached;
}

void SerialDesignOfExperiment::Display() const
{
    for (int m = 0; m < mNbModalities; ++m) {
        if (m > 0)
            printf(" -> ");
        printf("[");
        for (int i = 0; i < mParamTypes.size(); ++i) {
            if (i > 0)
                printf(" + ");
            WriteValue(mParamTypes[i], *ValueAt(i, m));
        }
        printf("]");
    }
}

void SerialDesignOfExperiment::DisplayIds() const
{
    printf("[");
    for (int i = 0; i < mParamIds1.size() && i < mParamIds2.size(); ++i) {
        if (i > 0)
            printf(" + ");
        printf("'%s' '%s'", mParamIds1[i], mParamIds2[i]);
    }
    printf("]");
}

void SerialDesignOfExperiment::AddInstance(SerialDesignOfExperiment* d)
{
    mpInstanceTab.push_back(d);
    ++mInstanceNumber;
}

void DeleteSerialExpeSpecifications()
{
    for (int i = 0; i < SerialDesignOfExperiment::mpInstanceTab.size(); ++i)
        delete SerialDesignOfExperiment::mpInstanceTab[i];
    SerialDesignOfExperiment::mpInstanceTab.erase();
    SerialDesignOfExperiment::mInstanceNumber = 0;
}

// --- FactorialDesignOfExperiment ---------------------------------------------------------

FactorialDesignOfExperiment::FactorialDesignOfExperiment() : mNbFactors(0), mNbReplications(1), mCurrentIndex(0)
{
    if (g_ZK_TraceNewDelMode)
        printf("\n-Construction du FED %p", (void*)this);
}

FactorialDesignOfExperiment::~FactorialDesignOfExperiment()
{
    if (g_ZK_TraceNewDelMode)
        printf("\n-Destruction du FED %p", (void*)this);
    DeleteSerialExpeSpecifications();
}

void FactorialDesignOfExperiment::AddElement(SerialDesignOfExperiment* factor)
{
    mFactors.push_back(factor);
}

SerialDesignOfExperiment* FactorialDesignOfExperiment::Factor(int i) const
{
    try {
        return mFactors[i];
    } catch (int code) {
        TabIndexOutOfRange(code, "FactorialDesignOfExperiment::NextSimulationSettings", mFactors, i, true);
    }
    return nullptr;
}

int FactorialDesignOfExperiment::NextSimulationSettings()
{
    printf("\nDEBUT FED::NSS index du SEDS courant = %d\n", mCurrentIndex);
    int gone = 0;
    SerialDesignOfExperiment* f = Factor(mCurrentIndex);
    int r = f->NextSimulationSettings();
    f->IncrCurrentModalityIndex();
    // The factor went back to its first modality: carry into the one before.
    while (r == 1) {
        if (mCurrentIndex == 0) {
            gone = 1;
            break;
        }
        --mCurrentIndex;
        f = Factor(mCurrentIndex);
        f->IncrCurrentModalityIndex();
        printf("\n\tremont\xC3\xA9"
               "e sur '%s' avec modalit\xC3\xA9 d'index %d",
               f->GetName(), f->GetCurrentModalityIndex());
        r = f->NextSimulationSettings();
        if (r == 0) {
            // The last factor's first modality was set by the first step.
            mCurrentIndex = mFactors.size() - 1;
            SerialDesignOfExperiment* last = Factor(mCurrentIndex);
            last->SetCurrentModalityIndex(1);
            printf("\n\ton continuera sur '%s' avec modalit\xC3\xA9 d'index 1", last->GetName());
        }
    }
    printf("\nFIN FED::NSS goneAllOver = %d - la var qui vient de changer est d'index %d\n", gone, mCurrentIndex);
    return gone == 1 ? Z_INT_UNSIGNIFICANT : mNbReplications;
}

void FactorialDesignOfExperiment::Display() const
{
    printf("%s\n(", kDesignRule);
    for (int i = 0; i < mFactors.size(); ++i) {
        if (i > 0)
            printf("\n X\n ");
        mFactors[i]->DisplayIds();
    }
    printf(")\n%s\n(", kDesignRule);
    for (int i = 0; i < mFactors.size(); ++i) {
        if (i > 0)
            printf("\n X\n ");
        mFactors[i]->Display();
    }
    printf(")\n%s\n", kDesignRule);
}

void DeleteExpeSpecifications()
{
    FactorialDesignOfExperiment* design = g_ZK_DOE;
    g_ZK_DOE = nullptr;
    delete design;
}
