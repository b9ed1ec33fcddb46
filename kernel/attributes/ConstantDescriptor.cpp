#include "kernel/attributes/ConstantDescriptor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/DescriptorReporters.h"

ConstantDescriptor::ConstantDescriptor()
{
    Subclass(CONSTANT);
    IsRecorded(0);
    SetDescTimeSeries(nullptr);
}

ConstantDescriptor::ConstantDescriptor(ConstantDescriptor const& source) : Descriptor(source) {}

ConstantDescriptor::~ConstantDescriptor() {}

void ConstantDescriptor::ValueToString(char* buffer)
{
    if (Subclass() != CONSTANT) {
        fputs("\nsituation inattendue : appel ConstantDescriptor::ValueToString sur descripteur "
              "variable\n",
              stdout);
        return;
    }
    switch (ClassType()) {
    case INT:
        sprintf(buffer, "%d", static_cast<IntConstantDescriptor*>(this)->GetIntValue());
        break;
    case FLOAT:
        sprintf(buffer, "%g", double(static_cast<FloatConstantDescriptor*>(this)->GetFloatValue()));
        break;
    case DOUBLE:
        sprintf(buffer, "%g", static_cast<DoubleConstantDescriptor*>(this)->GetDoubleValue());
        break;
    default:
        buffer[0] = '\0';
        break;
    }
}

// ---------------------------------------------------------------------------

namespace {
void TraceMonoDimensional(void const* address)
{
    if (g_ZK_TraceNewDelMode) {
        fputs("\n+Construction de -MonoDimNumCD- ", stdout);
        ReportAddress(address);
    }
}
} // namespace

MonoDimensionalNumericalConstantDescriptor::MonoDimensionalNumericalConstantDescriptor()
    : mpUnit(CopyText(""))
{
    TraceMonoDimensional(this);
}

MonoDimensionalNumericalConstantDescriptor::MonoDimensionalNumericalConstantDescriptor(
    MonoDimensionalNumericalConstantDescriptor const& source)
    : ConstantDescriptor(source), mpUnit(CopyText(""))
{
    TraceMonoDimensional(this);
}

MonoDimensionalNumericalConstantDescriptor::~MonoDimensionalNumericalConstantDescriptor()
{
    free(mpUnit);
}

MonoDimensionalNumericalConstantDescriptor& MonoDimensionalNumericalConstantDescriptor::operator=(
    MonoDimensionalNumericalConstantDescriptor const& source)
{
    UnAuthorizedAssignment(this, &source);
}

void MonoDimensionalNumericalConstantDescriptor::ClassUnity(char const* unit)
{
    char* copy = CopyText(unit);
    free(mpUnit);
    mpUnit = copy;
}
