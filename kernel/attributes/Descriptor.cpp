#include "kernel/attributes/Descriptor.h"

#include <cstdio>
#include <cstring>

#include "kernel/attributes/ConstantDescriptor.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/attributes/VariableDescriptor.h"
#include "kernel/engine/Simulation.h"
#include "kernel/build/Build.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/DescriptorReporters.h"

int Descriptor::_nbConst = 0;
int Descriptor::_nbDest = 0;
int Descriptor::_nbConstC = 0;
int Descriptor::_nbDestC = 0;
int Descriptor::_nbConstV = 0;
int Descriptor::_nbDestV = 0;

namespace {
// The name of a descriptor whose name was not set yet; never written.
char gNoDescriptorName[] = "";
} // namespace

Descriptor::Descriptor()
    : mSubclass(CONSTANT), mValueType(VOID), mClassSymbol(Z_INT_UNSIGNIFICANT),
      mpClassName(gNoDescriptorName), mpOwner(nullptr), mpClassComment(nullptr), mIsPrivate(0),
      mIsRecorded(0), mpDescTimeSeries(nullptr)
{
    ++_nbConst;
}

Descriptor::Descriptor(Descriptor const& source)
    : mSubclass(source.mSubclass), mValueType(source.mValueType),
      mClassSymbol(source.mClassSymbol), mpClassName(source.mpClassName), mpOwner(nullptr),
      mpClassComment(nullptr), mIsPrivate(0), mIsRecorded(0), mpDescTimeSeries(nullptr)
{
    ++_nbConst;
}

Descriptor::~Descriptor()
{
    if (g_ZK_TraceNewDelMode) {
        fputs("\n-Destruction du descripteur ", stdout);
        ReportAddress(this);
        printf(" (%s)", mpClassName != nullptr ? mpClassName : "");
    }
    ++_nbDest;
}

Descriptor& Descriptor::operator=(Descriptor const& source)
{
    UnAuthorizedAssignment(this, &source);
}

std::string Descriptor::ValueToString()
{
    switch (mSubclass) {
    case CONSTANT:
        return static_cast<ConstantDescriptor*>(this)->ValueToString();
    case VARIABLE:
        return static_cast<VariableDescriptor*>(this)->ValueToString();
    default:
        return "";
    }
}

void Descriptor::ValueToString(char* buffer)
{
    switch (mSubclass) {
    case CONSTANT:
        static_cast<ConstantDescriptor*>(this)->ValueToString(buffer);
        break;
    case VARIABLE:
        static_cast<VariableDescriptor*>(this)->ValueToString(buffer);
        break;
    default:
        break;
    }
}

void Descriptor::CopyValueText(char* buffer, std::string const& text)
{
    size_t n = text.size() < size_t(kValueTextBufferSize) ? text.size() : size_t(kValueTextBufferSize - 1);
    memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

void Descriptor::PlotValue()
{
    // Written by both kernels (only the interactive one calls it, from the
    // setters of plotted descriptors); the line needs the owner's name and
    // the current clock.
    if (mpOwner == nullptr || pCurrentSim == nullptr)
        return;
    BasicEntity const* owner = mpOwner;
    fputs("\nUPDATE GRAPH ", stdout);
    printf("%s %s %d ", owner->InstanceName(), mpClassName, pCurrentSim->Clock());
    fputs(ValueToString().c_str(), stdout);
    fputs("\n", stdout);
    fflush(stdout);
}
