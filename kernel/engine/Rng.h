#ifndef ZK_RNG_H
#define ZK_RNG_H

// The random generator that each simulation offers model code
// (Simulation::GetRandomGenerator). The engine's own draws use the platform's
// rand instead.
//
// Uniform integers come from Marsaglia's KISS generator (1999): two
// multiply-with-carry generators, a three-shift-register generator and a
// linear congruential generator, combined. Every state word is 64 bits wide
// but always holds a 32-bit value. The normal and exponential variates use
// the ziggurat method of Marsaglia and Tsang (2000), whose tables are built
// once per process; gamma variates Marsaglia and Tsang's squeeze (2000);
// Poisson variates Ahrens and Dieter's table inversion below a mean of 10 and
// their algorithm PD above (1982); binomial variates inversion below a mean of
// 30 and Kachitvichyanukul and Schmeiser's BTPE above (1988); multinomial
// variates conditional binomials.
//
// The set-ups of the last Poisson mean and of the last binomial parameters
// are kept between calls and shared by every generator, so repeated draws
// with unchanged parameters skip them. One thread.

#include <cstdint>
#include <vector>

class RNG {
public:
    // init(), then zigset().
    RNG();
    ~RNG() {}

    // Seeds the four state words with time(nullptr) + RNG::tm, then raises
    // RNG::tm by 123457, so that generators seeded within one second differ.
    void init();

    // One step of each component, returning its new value (32 bits).
    uint64_t znew();
    uint64_t wnew();
    uint64_t MWC();
    uint64_t SHR3();
    uint64_t CONG();

    // KISS: ((MWC ^ CONG) + SHR3) mod 2^32, the components advanced in that order.
    uint32_t rand_int32();
    // 64 bits: a first rand_int32 as the low half, a second as the high half.
    uint64_t rand_int();
    // A double in the open interval (0, 1): (rand_int() + 1.0) / 2^64.
    double rand_open01();
    // The conversion rand_open01 applies to 64 random bits. Near 2^64 the sum
    // rounds to 2^64 and gives 1.0, which lies outside the interval:
    // rand_open01 then draws again.
    static double OpenUnitOf(uint64_t bits) { return (static_cast<double>(bits) + 1.0) / 18446744073709551616.0; }

    // Standard normal variate (ziggurat, 128 strips) and its slow path.
    double RNOR();
    double nfix(int32_t hz, uint32_t iz);
    // Exponential variate of mean 1 (ziggurat, 256 strips) and its slow path.
    double REXP();
    double efix(uint32_t jz, uint32_t iz);
    // Builds the ziggurat tables at the first call of the process.
    static void zigset();

    // Gamma variate of shape alpha and rate beta (mean alpha / beta). A shape
    // of 0 or less (or not a number) gives 0.
    double gamma(double alpha, double beta);
    // Poisson variate of mean mu; a mean of 0 or less (or not a number) gives 0.
    int poisson(double mu);
    // Number of successes in n trials of probability p: 0 when n < 1 or
    // p <= 0 (or not a number), n when p >= 1.
    int binomial(double p, int n);
    // Spreads n trials over k categories in proportion to the weights; a
    // negative weight, or one that is not a number, counts as 0.
    void multinom(unsigned n, const double* weights, unsigned k, unsigned* counts);
    // The same; counts is resized to the number of weights.
    void multinom(unsigned n, const std::vector<double>& weights, std::vector<unsigned>& counts);

    // --- state, in this order: public so that a generator can be set to a
    // known state (reference sequences, reproducible runs). -------------------
    uint64_t z;     // first multiply-with-carry generator
    uint64_t w;     // second multiply-with-carry generator
    uint64_t jsr;   // three-shift-register generator, never 0
    uint64_t jcong; // linear congruential generator

    // --- shared by every generator --------------------------------------------
    static long tm; // seeding counter, 1234567 at load

    // Ziggurat tables, built by the first zigset() of the process.
    static uint32_t kn[128];
    static double wn[128];
    static double fn[128];
    static uint32_t ke[256];
    static double we[256];
    static double fe[256];
};

// The low 32 bits of a value (a double is first converted to a 64-bit
// integer).
unsigned long ULONG32(long x);
unsigned long ULONG32(double x);
// A 32-bit value read as signed: values from 2^31 become negative.
long UL32toSL32(unsigned long x);

#endif
