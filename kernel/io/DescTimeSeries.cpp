/*
 * Records clocked values in one descriptor's series: the four typed adders pass through one
 * template that overwrites the last item or pushes a new one. Each add also moves the cursor to
 * the last item, so a reader calls GoHead before walking the series.
 */
#include "kernel/io/DescTimeSeries.h"

#include <cstdio>

DescTimeSeries::DescTimeSeries(DescriptorOS* descriptorOS) : mpDescriptorOS(descriptorOS)
{
}

DescTimeSeries::~DescTimeSeries()
{
    for (ClockValueItem* item : mItems)
        delete item;
}

template <typename T> void DescTimeSeries::AddValue(int clock, T value, ValueTypeId type)
{
    // Two values at clock 5 leave one item; clocks 5, 6, 5 leave three, since only the last item
    // is compared.
    if (!mItems.empty() && mItems.back()->GetClock() == clock) {
        mItems.back()->ReplaceValue(value);
        mCursor = mItems.size() - 1;
        return;
    }
    mItems.push_back(new ClockValueItem(clock, value, type));
    mCursor = mItems.size() - 1;
}

void DescTimeSeries::AddClockIntValueItem(int clock, int value)
{
    AddValue(clock, value, INT);
}

void DescTimeSeries::AddClockFloatValueItem(int clock, float value)
{
    AddValue(clock, value, FLOAT);
}

void DescTimeSeries::AddClockDoubleValueItem(int clock, double value)
{
    AddValue(clock, value, DOUBLE);
}

void DescTimeSeries::AddClockStringValueItem(int clock, const char* value)
{
    AddValue(clock, value, STRING);
}

void DescTimeSeries::GoNext2(bool stayOnLast)
{
    if (stayOnLast && mCursor + 1 >= mItems.size())
        return;
    GoNext();
}

void DescTimeSeries::MyDisplay() const
{
    printf("\n");
    for (const ClockValueItem* item : mItems)
        printf("%d -> ", item->GetClock());
}
