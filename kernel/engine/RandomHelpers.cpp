#include "kernel/engine/RandomHelpers.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "kernel/registry/OutputReporters.h"

int ScaleDrawToRange(int r, int n)
{
    // Exact on 64 bits: with r below 2^31 the quotient stays strictly below
    // |n|. A single-precision product could round up to n * 2^31 and answer
    // n itself.
    return (int)(((int64_t)r * n) / 2147483648LL);
}

int RandomUniformInteger(int n)
{
    if (n == 0)
        return 0;
    return ScaleDrawToRange(rand(), n);
}

int RandomInteger(int n)
{
    return RandomUniformInteger(n);
}

double RandomNormalized()
{
    return rand() / 2147483647.0;
}

double RandomNormalDouble(double mean, double sd)
{
    if (sd <= 0.0)
        NonPositiveStandardDeviation("RandomNormalDoubl", sd);
    double u1 = RandomNormalized();
    double u2 = RandomNormalized();
    return sd * (cos(6.283185307179586 * u2) * sqrt(log(u1) * -2.0)) + mean;
}
