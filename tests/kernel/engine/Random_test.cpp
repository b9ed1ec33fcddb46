// The kernel's random helpers: ranges, the number of draws, the normal
// variate's report.

#include "kernel/engine/RandomHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/Report.h"

namespace {

TEST(Random, UniformIntegerStaysBelowItsBoundAndDrawsOncePerCall)
{
    struct Case { int n; int lo; int hi; };
    const Case cases[] = {{1, 0, 0}, {2, 0, 1}, {100, 0, 99}, {7, 0, 6}, {-5, -4, 0}};
    for (const Case& c : cases) {
        srand(12345);
        bool seenLo = false, seenHi = false;
        for (int i = 0; i < 200000; ++i) {
            int v = RandomUniformInteger(c.n);
            ASSERT_GE(v, c.lo) << c.n;
            ASSERT_LE(v, c.hi) << c.n;
            seenLo |= v == c.lo;
            seenHi |= v == c.hi;
        }
        EXPECT_TRUE(seenLo && seenHi) << c.n;
        // Exactly one draw per call: the platform's sequence is where a
        // second generator seeded alike has been after as many draws.
        srand(12345);
        for (int i = 0; i < 200000; ++i)
            rand();
        int expected = rand();
        for (int (*draw)(int) : {RandomUniformInteger, RandomInteger}) {
            srand(12345);
            for (int i = 0; i < 200000; ++i)
                draw(c.n);
            EXPECT_EQ(rand(), expected) << c.n;
        }
        // RandomInteger is the same draw.
        for (int i = 0; i < 1000; ++i) {
            srand(100 + i);
            int uniform = RandomUniformInteger(c.n);
            srand(100 + i);
            ASSERT_EQ(RandomInteger(c.n), uniform) << c.n << " seed " << 100 + i;
        }
    }
}

TEST(Random, ADrawIsScaledInSinglePrecisionAndNeverAnswersTheBound)
{
    // r * n is a float product: 2^30 - 1 is held as 2^30, so times 2 it
    // answers 1. The 64 largest draws times 1, and the largest times 100,
    // round up to the bound itself, which becomes the last value below it.
    struct Case { int r; int n; int expected; };
    const Case cases[] = {
        {2147483647, 1, 0},          {2147483647 - 63, 1, 0}, {2147483647 - 64, 1, 0},
        {2147483647, 100, 99},       {2147483647, 2147483647, 2147483646},
        {1073741824, 2, 1},          {1073741823, 2, 1},      {1073741759, 2, 0},
        {0, 100, 0},                 {2147483647, -5, -4},    {1073741824, -2, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleDrawToRange(c.r, c.n), c.expected) << c.r << " x " << c.n;
}

// Every value of rand() at n = 100: the answer is the single-precision
// formula's, but for the draws where the formula answers 100 itself.
//
// The plain build walks every draw and counts; the sanitized build, many
// times slower, walks every 97th draw and every draw of the top 2^16 (where
// the mended ones lie).
TEST(Random, EveryDrawAtOneHundredFollowsTheSinglePrecisionFormula)
{
#if defined(__SANITIZE_ADDRESS__)
    const long long stride = 97;
#else
    const long long stride = 1;
#endif
    const long long top = 2147483647LL - 65535;
    long long mended = 0, otherThanExact = 0;
    for (long long r = 0; r <= 2147483647LL; r += r >= top ? 1 : stride) {
        int formula = (int)((double)((float)r * 100.0f) / 2147483648.0);
        int answer = ScaleDrawToRange((int)r, 100);
        if (formula == 100) {
            ++mended;
            if (answer != 99)
                FAIL() << "draw " << r << " answers " << answer;
        } else if (answer != formula) {
            FAIL() << "draw " << r << " answers " << answer << ", the formula " << formula;
        }
        otherThanExact += answer != (int)(r * 100 / 2147483648LL);
    }
    EXPECT_EQ(mended, 64);
    // The answers that a computation exact on 64 bits would change.
    if (stride == 1) {
        EXPECT_EQ(otherThanExact, 4923);
    }
}

TEST(Random, ZeroBoundDrawsNothing)
{
    srand(7);
    int expected = rand();
    srand(7);
    EXPECT_EQ(RandomUniformInteger(0), 0);
    EXPECT_EQ(rand(), expected);
}

TEST(Random, NormalizedLiesInTheUnitInterval)
{
    srand(3);
    for (int i = 0; i < 10000; ++i) {
        double u = RandomNormalized();
        ASSERT_GE(u, 0.0);
        ASSERT_LE(u, 1.0);
    }
}

TEST(Random, NormalDoubleHasItsMeanAndDeviation)
{
    srand(11);
    const int n = 200000;
    double sum = 0, sum2 = 0;
    for (int i = 0; i < n; ++i) {
        double v = RandomNormalDouble(5.0, 2.0);
        sum += v;
        sum2 += v * v;
    }
    double mean = sum / n;
    double var = sum2 / n - mean * mean;
    EXPECT_NEAR(mean, 5.0, 0.03);
    EXPECT_NEAR(var, 4.0, 0.08);
}

TEST(RandomDeathTest, NonPositiveDeviationIsReported)
{
    ZK_EXPECT_FATAL_REPORT(RandomNormalDouble(5.0, 0.0), "NonPositiveStandardDeviation",
        "RandomNormalDoubl : on manipule un écart-type non positif");
}

} // namespace
