/*
 * Passes a clock and a value to the series method for the value's type; series is dereferenced, so
 * it must not be null.
 */
#include "kernel/attributes/NumericValueTraits.h"

#include "kernel/io/DescTimeSeries.h"

void NumericValueTraits<int>::Record(DescTimeSeries* series, int clock, int v)
{
    series->AddClockIntValueItem(clock, v);
}

void NumericValueTraits<float>::Record(DescTimeSeries* series, int clock, float v)
{
    series->AddClockFloatValueItem(clock, v);
}

void NumericValueTraits<double>::Record(DescTimeSeries* series, int clock, double v)
{
    series->AddClockDoubleValueItem(clock, v);
}
