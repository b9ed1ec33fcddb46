// Draws per second of the simulation's generator against the standard
// library's 64-bit Mersenne twister with its distributions, in the same run.
//
//   bench_rng_bench --benchmark_min_time=0.5
//
// Each pair (Rng... / Std...) draws the same variate; the items-per-second
// column is the number of draws per second.

#include <benchmark/benchmark.h>

#include <random>

#include "kernel/engine/Rng.h"

namespace {

RNG& Generator()
{
    static RNG g;
    return g;
}

std::mt19937_64& Twister()
{
    static std::mt19937_64 g(12345);
    return g;
}

void RngUniformInt32(benchmark::State& state)
{
    RNG& g = Generator();
    for (auto _ : state)
        benchmark::DoNotOptimize(g.rand_int32());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RngUniformInt32);

void StdUniformInt64(benchmark::State& state)
{
    std::mt19937_64& g = Twister();
    for (auto _ : state)
        benchmark::DoNotOptimize(g());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StdUniformInt64);

void RngUniformOpen01(benchmark::State& state)
{
    RNG& g = Generator();
    for (auto _ : state)
        benchmark::DoNotOptimize(g.rand_open01());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RngUniformOpen01);

void StdUniformReal(benchmark::State& state)
{
    std::mt19937_64& g = Twister();
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(uniform(g));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StdUniformReal);

void RngNormal(benchmark::State& state)
{
    RNG& g = Generator();
    for (auto _ : state)
        benchmark::DoNotOptimize(g.RNOR());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RngNormal);

void StdNormal(benchmark::State& state)
{
    std::mt19937_64& g = Twister();
    std::normal_distribution<double> normal(0.0, 1.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(normal(g));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StdNormal);

void RngExponential(benchmark::State& state)
{
    RNG& g = Generator();
    for (auto _ : state)
        benchmark::DoNotOptimize(g.REXP());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RngExponential);

void StdExponential(benchmark::State& state)
{
    std::mt19937_64& g = Twister();
    std::exponential_distribution<double> exponential(1.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(exponential(g));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StdExponential);

// The mean is the argument: 3 takes the table inversion, 40 and 1000 the
// normal-based algorithm. The mean stays the same between draws, as in a
// model that draws arrivals of one rate, so the set-up is cached.
void RngPoisson(benchmark::State& state)
{
    RNG& g = Generator();
    const double mu = static_cast<double>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(g.poisson(mu));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RngPoisson)->Arg(3)->Arg(40)->Arg(1000);

void StdPoisson(benchmark::State& state)
{
    std::mt19937_64& g = Twister();
    std::poisson_distribution<int> poisson(static_cast<double>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(poisson(g));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StdPoisson)->Arg(3)->Arg(40)->Arg(1000);

void RngBinomial(benchmark::State& state)
{
    RNG& g = Generator();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(g.binomial(0.3, n));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RngBinomial)->Arg(20)->Arg(1000);

void StdBinomial(benchmark::State& state)
{
    std::mt19937_64& g = Twister();
    std::binomial_distribution<int> binomial(static_cast<int>(state.range(0)), 0.3);
    for (auto _ : state)
        benchmark::DoNotOptimize(binomial(g));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StdBinomial)->Arg(20)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
