#include "kernel/engine/Rng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// A generator in a known state, so that every draw below is reproducible.
RNG SeededGenerator(uint64_t z = 12345, uint64_t w = 65435, uint64_t jsr = 34221, uint64_t jcong = 12345)
{
    RNG g;
    g.z = z;
    g.w = w;
    g.jsr = jsr;
    g.jcong = jcong;
    return g;
}

// Exact moments of a distribution: mean, variance and central fourth moment.
struct Moments {
    double mean;
    double variance;
    double fourth;
};

// Draws n values and checks that their sample mean and variance lie within
// five standard errors of the exact ones.
void ExpectMoments(const std::string& what, const std::function<double()>& draw, const Moments& exact,
                   int n = 1000000)
{
    double sum = 0.0, sumSq = 0.0;
    for (int i = 0; i < n; i++) {
        double x = draw();
        sum += x;
        sumSq += x * x;
    }
    double mean = sum / n;
    double variance = sumSq / n - mean * mean;
    double meanError = std::sqrt(exact.variance / n);
    double varianceError = std::sqrt((exact.fourth - exact.variance * exact.variance) / n);
    EXPECT_NEAR(mean, exact.mean, 5 * meanError) << what << ": mean";
    EXPECT_NEAR(variance, exact.variance, 5 * varianceError) << what << ": variance";
}

Moments PoissonMoments(double mu)
{
    return {mu, mu, mu + 3 * mu * mu};
}

Moments BinomialMoments(double p, int n)
{
    double v = n * p * (1 - p);
    return {n * p, v, v * (1 + 3 * (n - 2) * p * (1 - p))};
}

Moments GammaMoments(double alpha, double beta)
{
    double b4 = beta * beta * beta * beta;
    return {alpha / beta, alpha / (beta * beta), 3 * alpha * (alpha + 2) / b4};
}

} // namespace

// Marsaglia's published check of KISS (1999): from the state
// (12345, 65435, 34221, 12345), after 256 draws that fill his table, the
// millionth draw is 1372460312; then a million steps of each component alone
// end on 1529210297 (CONG), 2642725982 (SHR3) and 904977562 (MWC).
TEST(RngKiss, GivesThePublishedReferenceValues)
{
    RNG g = SeededGenerator();
    for (int i = 0; i < 256; i++)
        g.rand_int32();
    uint32_t kiss = 0;
    for (int i = 0; i < 1000000; i++)
        kiss = g.rand_int32();
    EXPECT_EQ(kiss, 1372460312u);

    uint64_t last = 0;
    for (int i = 0; i < 1000000; i++)
        last = g.CONG();
    EXPECT_EQ(last, 1529210297u);
    for (int i = 0; i < 1000000; i++)
        last = g.SHR3();
    EXPECT_EQ(last, 2642725982u);
    for (int i = 0; i < 1000000; i++)
        last = g.MWC();
    EXPECT_EQ(last, 904977562u);
}

TEST(RngKiss, ComponentsFollowTheirRecurrences)
{
    RNG g = SeededGenerator(100000, 200000, 300000, 400000);
    EXPECT_EQ(g.znew(), 36969u * (100000 % 65536) + 100000 / 65536);
    EXPECT_EQ(g.wnew(), 18000u * (200000 % 65536) + 200000 / 65536);
    EXPECT_EQ(g.CONG(), (69069ull * 400000 + 1234567) % 4294967296ull);

    // MWC advances z first and puts it in the high half.
    RNG h = SeededGenerator(100000, 200000, 300000, 400000);
    uint64_t z = 36969u * (100000 % 65536) + 100000 / 65536;
    uint64_t w = 18000u * (200000 % 65536) + 200000 / 65536;
    EXPECT_EQ(h.MWC(), ((z << 16) + w) % 4294967296ull);

    // Every state word stays within 32 bits.
    for (int i = 0; i < 1000; i++)
        h.rand_int32();
    EXPECT_LT(h.z, 1ull << 32);
    EXPECT_LT(h.w, 1ull << 32);
    EXPECT_LT(h.jsr, 1ull << 32);
    EXPECT_LT(h.jcong, 1ull << 32);
}

TEST(RngKiss, SixtyFourBitDrawPutsTheFirstDrawInTheLowHalf)
{
    RNG a = SeededGenerator();
    RNG b = SeededGenerator();
    uint64_t low = a.rand_int32();
    uint64_t high = a.rand_int32();
    EXPECT_EQ(b.rand_int(), low | (high << 32));
}

TEST(RngSeeding, GeneratorsCreatedInOneSecondDifferBy123457)
{
    for (;;) {
        time_t before = time(nullptr);
        RNG a;
        RNG b;
        if (time(nullptr) != before)
            continue; // the second turned between the two: try again
        EXPECT_EQ(a.z, a.w);
        EXPECT_EQ(a.z, a.jsr);
        EXPECT_EQ(a.z, a.jcong);
        EXPECT_EQ(b.z - a.z, 123457u);
        EXPECT_EQ(RNG::tm - 123457, static_cast<long>(b.z - static_cast<uint64_t>(before)));
        break;
    }
}

TEST(RngHelpers, KeepTheLow32BitsAndReadThemSigned)
{
    EXPECT_EQ(ULONG32(0x1234567887654321L), 0x87654321ul);
    EXPECT_EQ(ULONG32(4294967297.0), 1ul);
    EXPECT_EQ(ULONG32(-1L), 0xfffffffful);
    EXPECT_EQ(UL32toSL32(0x7ffffffful), 2147483647L);
    EXPECT_EQ(UL32toSL32(0x80000000ul), -2147483648L);
    EXPECT_EQ(UL32toSL32(0xfffffffful), -1L);
}

TEST(RngUniform, OpenUnitIntervalExcludesBothEnds)
{
    EXPECT_GT(RNG::OpenUnitOf(0), 0.0);
    EXPECT_EQ(RNG::OpenUnitOf(0), 1.0 / 18446744073709551616.0);
    // The sum rounds up to 2^64 for the top draws: rand_open01 draws again.
    EXPECT_EQ(RNG::OpenUnitOf(std::numeric_limits<uint64_t>::max()), 1.0);

    RNG g = SeededGenerator();
    for (int i = 0; i < 1000000; i++) {
        double u = g.rand_open01();
        ASSERT_GT(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

// Builds a state whose next 64-bit draw lies in the top 1024 values, where
// the published conversion gives exactly 1: rand_open01 must skip it.
TEST(RngUniform, DrawThatRoundsToOneIsDrawnAgain)
{
    // 69069 is odd, so it has an inverse modulo 2^32 (Newton's iteration).
    uint32_t inverse = 69069;
    for (int i = 0; i < 5; i++)
        inverse *= 2 - 69069u * inverse;
    ASSERT_EQ(69069u * inverse, 1u);

    // The low half of MWC is w's and SHR3 runs alone, so z and w both vary.
    const uint64_t jsr = 34221;
    bool found = false;
    RNG crafted = SeededGenerator();
    RNG probe = SeededGenerator();
    for (uint64_t z = 1; z < (1ull << 32) && !found; z++) {
        const uint64_t w = static_cast<uint32_t>(z * 2654435761u);
        probe.z = z;
        probe.w = w;
        probe.jsr = jsr;
        uint32_t m1 = static_cast<uint32_t>(probe.MWC());
        uint32_t s1 = static_cast<uint32_t>(probe.SHR3());
        uint32_t m2 = static_cast<uint32_t>(probe.MWC());
        uint32_t s2 = static_cast<uint32_t>(probe.SHR3());
        // The second draw (the high half) must be all ones.
        uint32_t c2 = (0xffffffffu - s2) ^ m2;
        uint32_t c1 = (c2 - 1234567u) * inverse;
        uint32_t low = (m1 ^ c1) + s1;
        if (low >= 0xfffffc00u) {
            crafted = SeededGenerator(z, w, jsr, (c1 - 1234567u) * inverse);
            found = true;
        }
    }
    ASSERT_TRUE(found);

    RNG copy = crafted;
    ASSERT_GE(copy.rand_int(), std::numeric_limits<uint64_t>::max() - 1023);
    double u = crafted.rand_open01();
    EXPECT_LT(u, 1.0);
    EXPECT_GT(u, 0.0);
    // It took the draw after the skipped one.
    EXPECT_EQ(u, RNG::OpenUnitOf(copy.rand_int()));
}

TEST(RngMoments, UniformNormalAndExponential)
{
    RNG g = SeededGenerator();
    ExpectMoments("rand_open01", [&] { return g.rand_open01(); }, {0.5, 1.0 / 12, 1.0 / 80});
    ExpectMoments("RNOR", [&] { return g.RNOR(); }, {0.0, 1.0, 3.0});
    ExpectMoments("REXP", [&] { return g.REXP(); }, {1.0, 1.0, 9.0});
}

TEST(RngMoments, NormalTailsAreReached)
{
    // Beyond the right edge of the ziggurat (3.4426) the base strip samples
    // the tail: about 5.8 draws in 10^4 lie beyond |3.44|.
    RNG g = SeededGenerator();
    int beyond = 0;
    double largest = 0.0;
    for (int i = 0; i < 1000000; i++) {
        double x = std::fabs(g.RNOR());
        if (x > 3.4426)
            beyond++;
        largest = std::max(largest, x);
    }
    EXPECT_NEAR(beyond, 576, 5 * std::sqrt(576.0));
    EXPECT_GT(largest, 4.0);
}

TEST(RngMoments, Gamma)
{
    RNG g = SeededGenerator();
    const double cases[][2] = {{0.5, 2.0}, {1.0, 1.0}, {2.5, 2.0}, {10.0, 0.5}};
    for (const auto& c : cases)
        ExpectMoments("gamma(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ")",
                      [&] { return g.gamma(c[0], c[1]); }, GammaMoments(c[0], c[1]));
}

TEST(RngMoments, Poisson)
{
    RNG g = SeededGenerator();
    // Below 10 by table inversion (means whose table grows past its 35
    // entries included), from 10 by algorithm PD.
    for (double mu : {0.5, 3.0, 9.9, 10.0, 37.5, 1000.0})
        ExpectMoments("poisson(" + std::to_string(mu) + ")", [&] { return g.poisson(mu); }, PoissonMoments(mu));
}

TEST(RngMoments, Binomial)
{
    RNG g = SeededGenerator();
    // Inversion while n p' < 30, BTPE from there; p above 0.5 mirrored.
    const struct {
        double p;
        int n;
    } cases[] = {{0.3, 10}, {0.7, 10}, {0.01, 5000}, {0.4, 100}, {0.9, 1000}, {0.5, 100000}};
    for (const auto& c : cases)
        ExpectMoments("binomial(" + std::to_string(c.p) + ", " + std::to_string(c.n) + ")",
                      [&] { return g.binomial(c.p, c.n); }, BinomialMoments(c.p, c.n));
}

// The set-ups are shared by every generator and cached by parameters:
// alternating parameters must recompute them, never reuse a set-up made for
// the others. The two Poisson regimes in particular keep their tables apart.
TEST(RngMoments, AlternatingParametersKeepTheirOwnSetUps)
{
    RNG a = SeededGenerator();
    RNG b = SeededGenerator(1, 2, 3, 4);
    std::vector<double> small, large, binA, binB;
    const int n = 300000;
    for (int i = 0; i < n; i++) {
        small.push_back(a.poisson(5.0));
        large.push_back(b.poisson(12.0));
        binA.push_back(a.binomial(0.2, 40));
        binB.push_back(b.binomial(0.6, 200));
    }
    auto check = [&](const char* what, const std::vector<double>& xs, const Moments& m) {
        size_t i = 0;
        ExpectMoments(what, [&] { return xs[i++]; }, m, n);
    };
    check("poisson(5)", small, PoissonMoments(5.0));
    check("poisson(12)", large, PoissonMoments(12.0));
    check("binomial(0.2, 40)", binA, BinomialMoments(0.2, 40));
    check("binomial(0.6, 200)", binB, BinomialMoments(0.6, 200));
}

TEST(RngEdges, BinomialLimits)
{
    RNG g = SeededGenerator();
    EXPECT_EQ(g.binomial(1.0, 7), 7);
    EXPECT_EQ(g.binomial(1.5, 7), 7);
    EXPECT_EQ(g.binomial(0.5, 0), 0);
    EXPECT_EQ(g.binomial(0.5, -3), 0);
    EXPECT_EQ(g.binomial(0.0, 7), 0);
    EXPECT_EQ(g.binomial(-0.2, 7), 0);
    EXPECT_EQ(g.binomial(std::nan(""), 7), 0);
}

TEST(RngEdges, BinomialAboveOneHalfMirrorsTheDrawForTheComplement)
{
    for (int n : {10, 1000}) {
        RNG a = SeededGenerator();
        RNG b = SeededGenerator();
        for (int i = 0; i < 1000; i++)
            ASSERT_EQ(a.binomial(0.7, n), n - b.binomial(0.3, n)) << "n = " << n << ", draw " << i;
    }
}

TEST(RngEdges, PoissonOfNoMeanIsZero)
{
    RNG g = SeededGenerator();
    EXPECT_EQ(g.poisson(0.0), 0);
    EXPECT_EQ(g.poisson(-1.0), 0);
    EXPECT_EQ(g.poisson(std::nan("")), 0);
}

TEST(RngEdges, GammaOfNoShapeIsZero)
{
    RNG g = SeededGenerator();
    EXPECT_EQ(g.gamma(0.0, 1.0), 0.0);
    EXPECT_EQ(g.gamma(-1e9, 1.0), 0.0);
}

TEST(RngMultinomial, Edges)
{
    RNG g = SeededGenerator();
    const struct {
        std::vector<double> weights;
        unsigned n;
        std::vector<unsigned> expected;
    } cases[] = {
        {{0, 0}, 10, {0, 0}},
        {{1, 0}, 10, {10, 0}},
        {{0, 1}, 10, {0, 10}},
        {{-2, 1}, 10, {0, 10}},
        {{std::nan(""), 3}, 10, {0, 10}},
        {{1, 2, 3}, 0, {0, 0, 0}},
        {{5}, 7, {7}},
    };
    for (const auto& c : cases) {
        std::vector<unsigned> counts = {99};
        g.multinom(c.n, c.weights, counts);
        EXPECT_EQ(counts, c.expected);
    }

    // No category at all: nothing is written.
    unsigned untouched = 42;
    g.multinom(5, nullptr, 0, &untouched);
    EXPECT_EQ(untouched, 42u);
}

TEST(RngMultinomial, CountsFollowTheWeights)
{
    RNG g = SeededGenerator();
    const std::vector<double> weights = {1, 0, 2, 5, 2}; // sum 10
    const unsigned n = 100;
    const int draws = 100000;
    std::vector<double> sum(weights.size(), 0.0);
    for (int i = 0; i < draws; i++) {
        std::vector<unsigned> counts;
        g.multinom(n, weights, counts);
        unsigned total = 0;
        for (size_t j = 0; j < counts.size(); j++) {
            total += counts[j];
            sum[j] += counts[j];
        }
        ASSERT_EQ(total, n);
        ASSERT_EQ(counts[1], 0u);
    }
    for (size_t j = 0; j < weights.size(); j++) {
        double p = weights[j] / 10.0;
        double error = std::sqrt(n * p * (1 - p) / draws);
        EXPECT_NEAR(sum[j] / draws, n * p, 5 * error + 1e-12) << "category " << j;
    }
}
