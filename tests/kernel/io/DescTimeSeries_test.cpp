/*
 * Checks a time series that stores clocked values of several types and is walked with a cursor of
 * its own. A value added at the clock of the last item replaces that item's value; another clock
 * appends an item, even when it is earlier.
 */
#include "kernel/io/DescTimeSeries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Report.h"

namespace {

// (clock, value text) of every item, in order.
std::vector<std::pair<int, std::string>> Items(DescTimeSeries& s)
{
    // The walk moves the series' own cursor and leaves it past the last item.
    std::vector<std::pair<int, std::string>> items;
    for (s.GoHead(); s.IsCurrentIn(); s.GoNext())
        items.emplace_back(s.GetCurrent()->GetClock(), UnifiedValueToString(s.GetCurrent(), 2));
    return items;
}

TEST(DescTimeSeries, OneItemPerClockHoldingTheLastValue)
{
    DescTimeSeries s(nullptr);
    s.AddClockIntValueItem(5, 1);
    s.AddClockIntValueItem(5, 2);
    s.AddClockIntValueItem(5, 3);
    s.AddClockIntValueItem(7, 4);
    std::vector<std::pair<int, std::string>> expected{{5, "3"}, {7, "4"}};
    EXPECT_EQ(Items(s), expected);
}

TEST(DescTimeSeries, AppendsWhateverTheClock)
{
    DescTimeSeries s(nullptr);
    s.AddClockDoubleValueItem(10, 1.25);
    s.AddClockDoubleValueItem(4, 2.5);
    std::vector<std::pair<int, std::string>> expected{{10, "1.25"}, {4, "2.50"}};
    EXPECT_EQ(Items(s), expected);
}

TEST(DescTimeSeries, StringReplacedAtTheSameClockKeepsACopy)
{
    DescTimeSeries s(nullptr);
    char buffer[] = "running";
    s.AddClockStringValueItem(3, "idle");
    s.AddClockStringValueItem(3, buffer);
    // Changed after the call, so a series that kept the pointer would show "Xunning".
    buffer[0] = 'X';
    std::vector<std::pair<int, std::string>> expected{{3, "running"}};
    EXPECT_EQ(Items(s), expected);
}

TEST(DescTimeSeries, Cursor)
{
    DescTimeSeries s(nullptr);
    EXPECT_FALSE(s.IsCurrentIn());
    EXPECT_EQ(s.GetCurrent(), nullptr);
    s.AddClockFloatValueItem(1, 1.0f);
    s.AddClockFloatValueItem(2, 2.0f);
    s.GoTail();
    EXPECT_EQ(s.GetCurrent()->GetClock(), 2);
    // On the last item, true keeps the cursor in place and false lets it leave the series.
    s.GoNext2(true);
    EXPECT_EQ(s.GetCurrent()->GetClock(), 2);
    s.GoNext2(false);
    EXPECT_FALSE(s.IsCurrentIn());
    s.GoHead();
    EXPECT_EQ(s.GetCurrent()->GetClock(), 1);
}

TEST(DescTimeSeries, MyDisplay)
{
    DescTimeSeries s(nullptr);
    s.AddClockIntValueItem(0, 1);
    // The same value at another clock still makes an item; the display shows clocks only.
    s.AddClockIntValueItem(10, 1);
    EXPECT_EQ(zk_test::CaptureStdout([&] { s.MyDisplay(); }), "\n0 -> 10 -> ");
}

} // namespace
