/*
 * Builds int, float and double intervals directly and checks their rules: equal bounds are
 * accepted, while an inverted pair ends the run with a report that gives both bounds. Comparison
 * and copying are then checked on small intervals.
 */
#include "kernel/attributes/Interval.h"

#include <cmath>

#include "support/Report.h"

TEST(Interval, OnePointIntervalIsAccepted)
{
    IntInterval i(5, 5);
    EXPECT_EQ(i.low, 5);
    EXPECT_EQ(i.high, 5);
    FloatInterval f(1.0f, 1.0f);
    EXPECT_EQ(f.low, f.high);
    DoubleInterval d(1.0, 1.0);
    EXPECT_EQ(d.low, d.high);
}

TEST(IntervalDeathTest, InvertedIntBoundsEndTheRun)
{
    ZK_EXPECT_FATAL(IntInterval(6, 5), "\n!!!============== BadIntervalBounds ==============\n!!! Bornes "
                                       "d'intervalles incorrectes  : inf = 6 sup = 5");
}

TEST(IntervalDeathTest, InvertedFloatBoundsEndTheRun)
{
    ZK_EXPECT_FATAL_REPORT(FloatInterval(1.0f, 0.999f), "BadIntervalBounds", "inf = 1 sup = 0.999");
}

TEST(IntervalDeathTest, InvertedDoubleBoundsEndTheRun)
{
    ZK_EXPECT_FATAL_REPORT(DoubleInterval(1.0, 0.999), "BadIntervalBounds", "inf = 1 sup = 0.999");
}

TEST(Interval, BoundThatIsNotANumberPassesTheTest)
{
    // Comparisons with NaN are false, so a check for low greater than high does not catch it.
    DoubleInterval d(std::nan(""), 1.0);
    EXPECT_TRUE(std::isnan(d.low));
    EXPECT_EQ(d.high, 1.0);
}

TEST(Interval, OrderedByLowerBoundOnly)
{
    IntInterval a(1, 9), b(2, 3), c(1, 2);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b > a);
    // Both lows are 1, so neither is before the other, although the highs are 9 and 2.
    EXPECT_FALSE(a < c);
    EXPECT_FALSE(a > c);
    EXPECT_FALSE(c < a);
}

TEST(Interval, CopyKeepsBothBounds)
{
    FloatInterval a(0.5f, 2.5f);
    FloatInterval b(a);
    EXPECT_EQ(b.low, 0.5f);
    EXPECT_EQ(b.high, 2.5f);
}
