#include "kernel/attributes/VariableDescriptor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/DescriptorReporters.h"

// --- VariableDescriptor ---------------------------------------------------------

VariableDescriptor::VariableDescriptor()
    : mpMonitor(nullptr), mHasMonitor(0), mIsPlotted(0), mPrecisionForPlotting(0), mSamplingStep(1),
      mChangeCount(0)
{
    Subclass(VARIABLE);
    IsRecorded(0);
    SetDescTimeSeries(nullptr);
}

VariableDescriptor::VariableDescriptor(VariableDescriptor const& source)
    : Descriptor(source), mpMonitor(nullptr), mHasMonitor(source.mHasMonitor), mIsPlotted(0),
      mPrecisionForPlotting(0), mSamplingStep(1), mChangeCount(0)
{
    if (mHasMonitor == 1)
        mpMonitor = source.GetMonitor();
}

DescValueMonitor* VariableDescriptor::GetMonitor() const
{
    if (mHasMonitor != 1)
        DoNotHaveMonitorAttached(this);
    return mpMonitor;
}

void VariableDescriptor::ValueToString(char* text)
{
    if (Subclass() == CONSTANT) {
        fputs("\nsituation inattendue : appel VariableDescriptor::ValueToString sur descripteur "
              "constant\n",
              stdout);
        return;
    }
    switch (ClassType()) {
    case INT:
        sprintf(text, "%d", static_cast<IntVariableDescriptor*>(this)->GetIntValue());
        break;
    case FLOAT:
        sprintf(text, "%g",
                static_cast<double>(static_cast<FloatVariableDescriptor*>(this)->GetFloatValue()));
        break;
    case DOUBLE:
        sprintf(text, "%g", static_cast<DoubleVariableDescriptor*>(this)->GetDoubleValue());
        break;
    default:
        text[0] = '\0';
        break;
    }
}

// --- MonoDimensionalNumericalVariableDescriptor -------------------------------------

MonoDimensionalNumericalVariableDescriptor::MonoDimensionalNumericalVariableDescriptor()
    : mpUnit(CopyText(""))
{
    if (g_ZK_TraceNewDelMode) {
        fputs("\n+Construction de -MonoDimNumVD- ", stdout);
        ReportAddress(this);
    }
}

MonoDimensionalNumericalVariableDescriptor::MonoDimensionalNumericalVariableDescriptor(
    MonoDimensionalNumericalVariableDescriptor const& source)
    : VariableDescriptor(source), mpUnit(CopyText(""))
{
    if (g_ZK_TraceNewDelMode) {
        fputs("\n+Construction de -MonoDimNumVD- ", stdout);
        ReportAddress(this);
    }
}

MonoDimensionalNumericalVariableDescriptor::~MonoDimensionalNumericalVariableDescriptor()
{
    free(mpUnit);
}

void MonoDimensionalNumericalVariableDescriptor::ClassUnity(const char* unit)
{
    char* copy = CopyText(unit);
    free(mpUnit);
    mpUnit = copy;
}

MonoDimensionalNumericalVariableDescriptor& MonoDimensionalNumericalVariableDescriptor::operator=(
    MonoDimensionalNumericalVariableDescriptor const& source)
{
    UnAuthorizedAssignment(this, &source);
}

// --- deletion and copy by value type ---------------------------------------------------

void DeleteVariableDescriptor(VariableDescriptor* d)
{
    if (d == nullptr)
        return;
    switch (d->ClassType()) {
    case INT:
        delete static_cast<IntVariableDescriptor*>(d);
        break;
    case FLOAT:
        delete static_cast<FloatVariableDescriptor*>(d);
        break;
    case DOUBLE:
        delete static_cast<DoubleVariableDescriptor*>(d);
        break;
    default:
        break;
    }
}

VariableDescriptor* CopyVariableDescriptor(VariableDescriptor const* d)
{
    switch (d->ClassType()) {
    case INT:
        return new IntVariableDescriptor(*static_cast<IntVariableDescriptor const*>(d));
    case FLOAT:
        return new FloatVariableDescriptor(*static_cast<FloatVariableDescriptor const*>(d));
    case DOUBLE:
        return new DoubleVariableDescriptor(*static_cast<DoubleVariableDescriptor const*>(d));
    default:
        return nullptr;
    }
}
