#ifndef ZK_INTERVAL_H
#define ZK_INTERVAL_H

// IntInterval, FloatInterval, DoubleInterval: the closed intervals [low, high]
// of value domains (numeric value specifications) and the values of the
// interval-table attributes. Plain value objects without a base class; their
// holders keep them by pointer in tables.
//
// Invariant: low <= high, checked by the constructor from two bounds, which
// reports BadIntervalBounds and ends the run otherwise. For float and double
// the test is the ordered comparison low > high, so a bound that is not a
// number passes and is stored. The copy constructor copies without a check.
//
// Intervals order by their lower bound alone: two intervals with equal lower
// bounds are neither smaller nor greater than each other.

#include "kernel/registry/DescriptorReporters.h"

template <typename T>
class BasicInterval {
public:
    BasicInterval(T lowBound, T highBound)
    {
        if (lowBound > highBound)
            BadIntervalBounds(lowBound, highBound);
        low = lowBound;
        high = highBound;
    }
    BasicInterval(BasicInterval const& source) = default;
    BasicInterval& operator=(BasicInterval const& source) = default;

    bool operator<(BasicInterval const& other) const { return low < other.low; }
    bool operator>(BasicInterval const& other) const { return low > other.low; }

    // Both bounds belong to the interval.
    bool Holds(T v) const { return low <= v && v <= high; }

    T low;  // lower bound, included
    T high; // upper bound, included; not below low
};

class IntInterval : public BasicInterval<int> {
public:
    using BasicInterval<int>::BasicInterval;
};

class FloatInterval : public BasicInterval<float> {
public:
    using BasicInterval<float>::BasicInterval;
};

class DoubleInterval : public BasicInterval<double> {
public:
    using BasicInterval<double>::BasicInterval;
};

#endif
