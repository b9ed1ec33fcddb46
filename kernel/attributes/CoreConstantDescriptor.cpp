/*
 * Implements once, as a template, the constants that hold a single int, float or double; the
 * traits supply the value type, the trace tag and the recording call. Constructors set the value
 * type and any id and name first and trace last, since the trace reads the id and name back from
 * the object. The optional domain belongs to its descriptor, is null until a range is given, and
 * is deleted with it.
 */
#include "kernel/attributes/CoreConstantDescriptor.h"

#include <cstdio>

#include "kernel/io/DescTimeSeries.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/DescriptorReporters.h"

// --- the numeric constant template ----------------------------------------

namespace {
enum ConstructorForm { DEFAULT_FORM, ID_FORM, ID_NAME_FORM };
}

// The form is passed as an int because ConstructorForm is local to this source file, where the
// class declaration cannot name it.
template <class Traits>
void NumericConstantDescriptor<Traits>::TraceConstruction(int form) const
{
    if (!g_ZK_TraceNewDelMode)
        return;
    switch (form) {
    case DEFAULT_FORM:
        printf("\n+Construction de -%s- ", Traits::kTag);
        ReportAddress(this);
        break;
    case ID_FORM:
        printf("\n+Construction de -%s- ", Traits::kTag);
        ReportAddress(this);
        printf(" (classe %d)", ClassSymbol());
        break;
    case ID_NAME_FORM:
    default:
        printf("\n+Construction du -%s- %s\" ", Traits::kTag, ClassName());
        ReportAddress(this);
        break;
    }
}

template <class Traits>
NumericConstantDescriptor<Traits>::NumericConstantDescriptor()
    : mValue(0), mDefaultValue(0), mpDomain(nullptr)
{
    ClassType(Traits::kValueType);
    ++_nbConstC;
    TraceConstruction(DEFAULT_FORM);
}

template <class Traits>
NumericConstantDescriptor<Traits>::NumericConstantDescriptor(int id)
    : mValue(0), mDefaultValue(0), mpDomain(nullptr)
{
    ClassType(Traits::kValueType);
    ClassSymbol(id);
    ++_nbConstC;
    TraceConstruction(ID_FORM);
}

template <class Traits>
NumericConstantDescriptor<Traits>::NumericConstantDescriptor(int id, char* name)
    : mValue(0), mDefaultValue(0), mpDomain(nullptr)
{
    ClassType(Traits::kValueType);
    ClassSymbol(id);
    ClassName(name);
    ++_nbConstC;
    TraceConstruction(ID_NAME_FORM);
}

// The domain is duplicated because each destructor deletes its own pointer; sharing it would
// delete it twice.
template <class Traits>
NumericConstantDescriptor<Traits>::NumericConstantDescriptor(NumericConstantDescriptor const& source)
    : MonoDimensionalNumericalConstantDescriptor(source), mConverse(source.mConverse), mValue(source.mValue),
      mDefaultValue(source.mDefaultValue),
      mpDomain(CopyDomain(source.mpDomain))
{
    ++_nbConstC;
    if (g_ZK_TraceNewDelMode) {
        printf("\n++copy construction de -%s- ", Traits::kTag);
        ReportAddress(this);
        fputs(" <- ", stdout);
        ReportAddress(&source);
    }
}

template <class Traits>
NumericConstantDescriptor<Traits>::~NumericConstantDescriptor()
{
    ++_nbDestC;
    delete mpDomain;
}

template <class Traits>
NumericConstantDescriptor<Traits>& NumericConstantDescriptor<Traits>::operator=(
    NumericConstantDescriptor const& source)
{
    if (this == &source)
        return *this;
    // The base operator= is not called, as it ends the run; the target keeps its own id, name and
    // unit.
    mConverse = source.mConverse;
    mValue = source.mValue;
    // Copying before deleting means that a throw during the copy leaves mpDomain on a live domain.
    Domain* copy = CopyDomain(source.mpDomain);
    delete mpDomain;
    mpDomain = copy;
    return *this;
}

template <class Traits>
void NumericConstantDescriptor<Traits>::SetSubDomain(Value low, Value high)
{
    mpDomain = new Domain(ClassSymbol(), IN, low, high);
}

// Ranges accumulate: on a constant without domain, (0, 10) creates one and (20, 30) is then added
// to it. The domain takes the id at its creation, so the id has to be set before.
template <class Traits>
void NumericConstantDescriptor<Traits>::AddSubDomain(Value low, Value high)
{
    if (mpDomain == nullptr)
        mpDomain = new Domain(ClassSymbol(), IN, low, high);
    else
        mpDomain->AddSubDomain(low, high);
}

template <class Traits>
int NumericConstantDescriptor<Traits>::IsInDomain(Value v) const
{
    return DomainHolds(mpDomain, v);
}

template <class Traits>
void NumericConstantDescriptor<Traits>::RecordValue(int clock, Value v) const
{
    // Without a time series the call does nothing; otherwise the argument v is recorded, not
    // mValue.
    if (GetDescTimeSeries() != nullptr)
        Traits::Record(GetDescTimeSeries(), clock, v);
}

// The member bodies are visible in this source file alone, so another traits class needs its own
// instantiation here to link.
template class NumericConstantDescriptor<IntConstantTraits>;
template class NumericConstantDescriptor<FloatConstantTraits>;
template class NumericConstantDescriptor<DoubleConstantTraits>;
