#ifndef ZK_BENCH_PROCESS_CLOCK_H
#define ZK_BENCH_PROCESS_CLOCK_H

// What the side-by-side programs of bench/scaled_compare.py measure of their
// own process: its CPU time (CLOCK_PROCESS_CPUTIME_ID) and its peak
// resident size (ru_maxrss, the high-water mark since the process began).

#include <sys/resource.h>
#include <time.h>

namespace bench_clock {

// The process's CPU time so far, in seconds.
inline double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The process's peak resident size so far, in kB.
inline long PeakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace bench_clock

#endif
