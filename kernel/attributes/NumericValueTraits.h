#ifndef ZK_NUMERIC_VALUE_TRAITS_H
#define ZK_NUMERIC_VALUE_TRAITS_H

// What the numeric constant and variable descriptors share by value type
// (int, float, double): the value-type code, the class of their domain (a
// value specification of the same type), the time-series item a value is
// recorded as and the reporter of a value out of the domain. Each family's
// traits derive from these and add what is its own (trace tags, monitor).
//
// The domain helpers below serve both families: a domain is owned by its
// descriptor, copied deeply with it, and null admits every value.

#include "kernel/attributes/DescValueSpec.h"
#include "kernel/attributes/ValueTypeId.h"
#include "kernel/registry/DescriptorReporters.h"

class DescTimeSeries;

template <class V>
struct NumericValueTraits;

template <>
struct NumericValueTraits<int> {
    using Value = int;
    using Domain = DescIntValueSpec;
    static constexpr ValueTypeId kValueType = INT;
    template <class Descriptor>
    [[noreturn]] static void OutOfDomain(Descriptor* d, int v)
    {
        OutOfIntDomain(d, v);
    }
    static void Record(DescTimeSeries* series, int clock, int v);
};

template <>
struct NumericValueTraits<float> {
    using Value = float;
    using Domain = DescFloatValueSpec;
    static constexpr ValueTypeId kValueType = FLOAT;
    template <class Descriptor>
    [[noreturn]] static void OutOfDomain(Descriptor* d, float v)
    {
        OutOfFloatDomain(d, v);
    }
    static void Record(DescTimeSeries* series, int clock, float v);
};

template <>
struct NumericValueTraits<double> {
    using Value = double;
    using Domain = DescDoubleValueSpec;
    static constexpr ValueTypeId kValueType = DOUBLE;
    template <class Descriptor>
    [[noreturn]] static void OutOfDomain(Descriptor* d, double v)
    {
        OutOfDoubleDomain(d, v);
    }
    static void Record(DescTimeSeries* series, int clock, double v);
};

// A copy of domain of the copier's own, or null for none.
template <class Domain>
Domain* CopyDomain(Domain const* domain)
{
    return domain != nullptr ? new Domain(*domain) : nullptr;
}

// 1 when an interval of domain holds v with its exact bounds; 0 otherwise and
// without a domain.
template <class Domain, class Value>
int DomainHolds(Domain const* domain, Value v)
{
    if (domain == nullptr)
        return 0;
    auto const* intervals = domain->GetDomain();
    for (int i = 0; i < intervals->size(); ++i)
        if ((*intervals)[i]->Holds(v))
            return 1;
    return 0;
}

#endif
