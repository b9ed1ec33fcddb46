#ifndef ZK_DESC_TIME_SERIES_H
#define ZK_DESC_TIME_SERIES_H

// The recorded values of one descriptor of one recorded entity instance, in
// recording order, at most one item per clock.
//
// A recorded descriptor appends to its series each time it is set, so adding
// is on the attribute store's hot path: the items live in a growable array,
// and adding looks only at the last item (replaced in place when it has the
// same clock, else a new item is appended): no search, at most one
// allocation. The writers read the series through a cursor; the cursor is an
// index, the array's size standing for "off the series".
//
// Ownership: the series owns its items; the output descriptor is borrowed
// (the entity output specification owns it).

#include <cstddef>
#include <vector>

#include "kernel/io/ClockValueItem.h"

class DescriptorOS;

class DescTimeSeries {
public:
    // --- construction ---
    explicit DescTimeSeries(DescriptorOS* descriptorOS); // empty series
    ~DescTimeSeries();                                   // deletes the items
    DescTimeSeries(const DescTimeSeries&) = delete;
    DescTimeSeries& operator=(const DescTimeSeries&) = delete;

    // --- recording: (clock, value); the last item is replaced when it has
    // the same clock, otherwise a new item is appended whatever its clock ---
    void AddClockIntValueItem(int clock, int value);
    void AddClockFloatValueItem(int clock, float value);
    void AddClockDoubleValueItem(int clock, double value);
    void AddClockStringValueItem(int clock, const char* value); // keeps a copy

    // --- cursor ---
    void GoHead() { mCursor = 0; }
    void GoNext() { if (mCursor < mItems.size()) ++mCursor; }
    // Advances like GoNext; with stayOnLast true the cursor stays on the last
    // item instead of leaving the series.
    void GoNext2(bool stayOnLast);
    void GoTail() { mCursor = mItems.empty() ? 0 : mItems.size() - 1; }
    ClockValueItem* GetCurrent() const { return IsCurrentIn() ? mItems[mCursor] : nullptr; }
    bool IsCurrentIn() const { return mCursor < mItems.size(); }

    // --- queries ---
    DescriptorOS* GetDescriptorOS() const { return mpDescriptorOS; }
    std::size_t Size() const { return mItems.size(); }
    ClockValueItem* GetItem(std::size_t i) const { return mItems[i]; }

    // Writes a newline, then "<clock> -> " for each item; a debugging aid.
    void MyDisplay() const;

private:
    template <typename T> void AddValue(int clock, T value, ValueTypeId type);

    DescriptorOS* mpDescriptorOS;        // borrowed
    std::vector<ClockValueItem*> mItems; // owned, in recording order
    std::size_t mCursor = 0;             // index of the current item; mItems.size() when off
};

#endif
