/*
 * Builds, copies, traces and records the numeric variable attributes through one template body
 * that the traits adapt to int, float and double. A change runs in the header's Change and comes
 * here for its record: RecordValue takes the descriptor's time series, stamps the value with
 * RecordingClock and adds it. The descriptor owns its domain, so copy construction and assignment
 * clone it and the destructor deletes it. The int class has its own RecordValue, which writes the
 * converse's text in place of the number while a converse is assigned.
 */
#include "kernel/attributes/CoreVariableDescriptor.h"

#include <cstdio>

#include "kernel/engine/Simulation.h"
#include "kernel/io/DescTimeSeries.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/DescriptorReporters.h"

// --- traits ------------------------------------------------------------------

// Values in the copy trace of the int class.
void IntVariableTraits::PrintValue(int v) { printf("%d", v); }
// %g keeps six significant digits: 1234567 prints as 1.23457e+06. The copy constructor's call is
// compiled for each traits type, so float and double need a PrintValue although their
// kCopyTraceShowsValue is false.
void FloatVariableTraits::PrintValue(float v) { printf("%g", static_cast<double>(v)); }
void DoubleVariableTraits::PrintValue(double v) { printf("%g", v); }

int RecordingClock()
{
    return pCurrentSim != nullptr ? pCurrentSim->Clock() : gFinalClock;
}

// --- construction and destruction -----------------------------------------------

template <class Self, class Traits>
NumericVariableDescriptor<Self, Traits>::NumericVariableDescriptor()
    : mValue(0), mDefaultValue(0), mpDomain(nullptr)
{
    ClassType(Traits::kValueType);
    ++_nbConstV;
    if (g_ZK_TraceNewDelMode && Traits::kTracesDefault) {
        printf("\n+Construction de -%s- ", Traits::kTag);
        ReportAddress(this);
    }
}

template <class Self, class Traits>
NumericVariableDescriptor<Self, Traits>::NumericVariableDescriptor(int id)
    : mValue(0), mDefaultValue(0), mpDomain(nullptr)
{
    ClassType(Traits::kValueType);
    // SetSubDomain and AddSubDomain read this id back for the domains they create, so a later
    // change of id does not reach a domain already built.
    ClassSymbol(id);
    ++_nbConstV;
    if (g_ZK_TraceNewDelMode) {
        printf("\n+Construction de -%s- ", Traits::kTag);
        ReportAddress(this);
        printf(" (classe %d)", id);
    }
}

template <class Self, class Traits>
NumericVariableDescriptor<Self, Traits>::NumericVariableDescriptor(int id, const char* name)
    : mValue(0), mDefaultValue(0), mpDomain(nullptr)
{
    ClassType(Traits::kValueType);
    ClassSymbol(id);
    ClassName(const_cast<char*>(name));
    ++_nbConstV;
    if (g_ZK_TraceNewDelMode && Traits::kTracesIdName) {
        printf("\n+Construction du -%s- %s : ", Traits::kTag, name != nullptr ? name : "");
        ReportAddress(this);
    }
}

template <class Self, class Traits>
NumericVariableDescriptor<Self, Traits>::NumericVariableDescriptor(NumericVariableDescriptor const& source)
    : MonoDimensionalNumericalVariableDescriptor(source), mConverse(source.mConverse), mValue(source.mValue),
      mDefaultValue(source.mDefaultValue),
      mpDomain(CopyDomain(source.mpDomain))
{
    ++_nbConstV;
    if (g_ZK_TraceNewDelMode) {
        printf("\n++copy construction de -%s- ", Traits::kTag);
        ReportAddress(this);
        fputs(" <- ", stdout);
        ReportAddress(&source);
        if (Traits::kCopyTraceShowsValue) {
            printf(" %s ", ClassName() != nullptr ? ClassName() : "");
            Traits::PrintValue(mValue);
        }
    }
}

template <class Self, class Traits>
NumericVariableDescriptor<Self, Traits>::~NumericVariableDescriptor()
{
    ++_nbDestV;
    // A domain passed to SetDomain ends here too, so it must come from new and belong to one
    // descriptor only.
    delete mpDomain;
}

template <class Self, class Traits>
NumericVariableDescriptor<Self, Traits>&
NumericVariableDescriptor<Self, Traits>::operator=(NumericVariableDescriptor const& source)
{
    if (this == &source)
        return *this;
    mConverse = source.mConverse;
    mValue = source.mValue;
    // The clone is made before the old domain goes, so an exception while copying leaves mpDomain
    // on a live object. No hook, domain test or record runs here, unlike in SetValue.
    Domain* copy = CopyDomain(source.mpDomain);
    delete mpDomain;
    mpDomain = copy;
    return *this;
}

// --- domain -------------------------------------------------------------------------

template <class Self, class Traits>
void NumericVariableDescriptor<Self, Traits>::SetSubDomain(Value low, Value high)
{
    mpDomain = new Domain(ClassSymbol(), IN, low, high);
}

template <class Self, class Traits>
void NumericVariableDescriptor<Self, Traits>::AddSubDomain(Value low, Value high)
{
    // Starting without a domain, AddSubDomain(1, 3) then AddSubDomain(7, 9) build one domain with
    // two intervals; an existing domain keeps its own operator.
    if (mpDomain == nullptr)
        mpDomain = new Domain(ClassSymbol(), IN);
    mpDomain->AddSubDomain(low, high);
}

template <class Self, class Traits>
int NumericVariableDescriptor<Self, Traits>::IsInDomain(Value v) const
{
    return DomainHolds(mpDomain, v);
}

// --- recording ------------------------------------------------------------------------

template <class Self, class Traits>
void NumericVariableDescriptor<Self, Traits>::RecordValue(Value v)
{
    // The recorded flag is tested by Change, not here: a direct call records whenever a series
    // exists.
    DescTimeSeries* series = GetDescTimeSeries();
    if (series == nullptr)
        return;
    Traits::Record(series, RecordingClock(), v);
}

// The header declares these three extern, so the member bodies above reach other units only
// through these lines; a further numeric class needs its own.
template class NumericVariableDescriptor<IntVariableDescriptor, IntVariableTraits>;
template class NumericVariableDescriptor<FloatVariableDescriptor, FloatVariableTraits>;
template class NumericVariableDescriptor<DoubleVariableDescriptor, DoubleVariableTraits>;

// --- the int class ------------------------------------------------------------------------

void IntVariableDescriptor::RecordValue(int v)
{
    DescTimeSeries* series = GetDescTimeSeries();
    if (series == nullptr)
        return;
    // Index 0 means no converse, and v = 5 is then stored as the number 5. With index 2,
    // gFunctions[2](5) supplies the text. The function runs only once a series is known to exist.
    if (mConverse != 0)
        series->AddClockStringValueItem(RecordingClock(), zk_descriptor_converses::gFunctions[mConverse](v));
    else
        series->AddClockIntValueItem(RecordingClock(), v);
}
