#include "kernel/engine/RandomHelpers.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "kernel/registry/OutputReporters.h"

int ScaleDrawToRange(int r, int n)
{
    // The product is taken in single precision, as every seeded run of the
    // system has always drawn it: the answers (the agenda's probability
    // test, the sampling bodies) follow from it. That product can round up
    // to n * 2^31 (or beyond, for an n that a float does not hold exactly)
    // and give n itself or more, outside the range; such an answer becomes
    // the last value of the range.
    double q = (double)((float)r * (float)n) / 2147483648.0;
    if (n > 0 && q >= (double)n)
        return n - 1;
    if (n < 0 && q <= (double)n)
        return n + 1;
    return (int)q;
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
