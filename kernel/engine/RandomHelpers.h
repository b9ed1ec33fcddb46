#ifndef ZK_RANDOM_HELPERS_H
#define ZK_RANDOM_HELPERS_H

// The kernel's small random helpers. They draw from the platform's rand(),
// which the libraries never seed: every run repeats the same sequence unless
// the model program seeds it. (The run's own generator, for model code, is
// the simulation's RNG.)

// An integer drawn uniformly in 0..n-1 for n > 0, in n+1..0 for n < 0, and 0
// for n = 0 (without drawing); exactly one rand() per call otherwise.
int RandomUniformInteger(int n);
// The same draw.
int RandomInteger(int n);
// The scaling of one draw r of rand() (0..2147483647) to the range of n:
// r * n as a single-precision product, divided by 2^31 in double precision
// and truncated toward zero; a product that rounds up to the bound itself
// answers the last value of the range (n - 1, or n + 1 for n < 0).
int ScaleDrawToRange(int r, int n);
// rand() / 2147483647.0: a double in [0, 1].
double RandomNormalized();
// A normal variate (Box-Muller, cosine branch; two draws per value). A
// standard deviation of 0 or less ends the run (NonPositiveStandardDeviation).
double RandomNormalDouble(double mean, double sd);

#endif
