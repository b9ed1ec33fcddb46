// The floor under the layer's scaled workshop (bench/layer/ScaledWorkshop.h):
// the same workshop decided by a plain greedy dispatcher, for
// bench/scaled_compare.py. n jobs in one block, each a cut then a weld;
// job j has machine j and worker j of its own, each of capacity 1, seized by
// each of its steps for 2 units (even jobs, speed 1/2) or 3 units (odd
// jobs, speed 1/3).
//
// A priority queue holds the steps' ends by date. At each date the block
// makes one decision: every job whose next step waits is given its step
// when its machine and its worker are both free (the first free resources:
// each job names exactly one of each), and the step's end goes on the
// queue; the ends of the date free their resources and put the job's next
// step among the waiting ones. Nothing else is kept: no plan relations, no
// records, no alternatives.
//
// Prints one line:
//   greedy jobs=<n> cpu_s=<CPU seconds of one run> runs=<r> clock=<last date>
//   decisions=<decisions of one run> peak_rss_kb=<peak resident size, kB>
//   base_rss_kb=<the same before the first run>
// cpu_s is the CPU time of the process (CLOCK_PROCESS_CPUTIME_ID) over r
// runs, divided by r: one run at 10 jobs lasts microseconds, so the program
// repeats the run until at least 20 ms of CPU time have passed (r is
// printed). Ends with status 1 when a job is left unfinished.
//
// Usage: bench_scaled_greedy n   (built with -DZK_BENCH=ON)

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "bench/ProcessClock.h"

namespace {

using bench_clock::CpuSeconds;
using bench_clock::PeakRssKb;

struct Outcome {
    int clock = 0;
    long decisions = 0;
    int unfinished = 0;
};

Outcome RunWorkshop(int n)
{
    std::vector<int> nextStep(n, 0); // 0: cut, 1: weld, 2: done
    std::vector<char> machineFree(n, 1), workerFree(n, 1);
    std::vector<int> waiting, still;
    waiting.reserve(n);
    still.reserve(n);
    for (int j = 0; j < n; ++j)
        waiting.push_back(j);
    using End = std::pair<int, int>; // date, job
    std::priority_queue<End, std::vector<End>, std::greater<End>> ends;
    Outcome out;
    int date = 0;
    for (;;) {
        // One decision of the block at this date.
        ++out.decisions;
        still.clear();
        for (int j : waiting) {
            int machine = j, worker = j;
            if (machineFree[machine] && workerFree[worker]) {
                machineFree[machine] = 0;
                workerFree[worker] = 0;
                ends.push({date + (j % 2 == 0 ? 2 : 3), j});
            } else {
                still.push_back(j);
            }
        }
        waiting.swap(still);
        if (ends.empty())
            break;
        date = ends.top().first;
        while (!ends.empty() && ends.top().first == date) {
            int j = ends.top().second;
            ends.pop();
            machineFree[j] = 1;
            workerFree[j] = 1;
            if (++nextStep[j] < 2)
                waiting.push_back(j);
        }
    }
    out.clock = date;
    for (int j = 0; j < n; ++j)
        out.unfinished += nextStep[j] != 2;
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: %s jobs\n", argv[0]);
        return 2;
    }
    const int n = std::atoi(argv[1]);
    long base = PeakRssKb();
    Outcome out;
    long runs = 0;
    double start = CpuSeconds(), spent = 0;
    do {
        out = RunWorkshop(n);
        ++runs;
        spent = CpuSeconds() - start;
    } while (spent < 0.02);
    std::printf("greedy jobs=%d cpu_s=%.9f runs=%ld clock=%d decisions=%ld peak_rss_kb=%ld base_rss_kb=%ld\n", n,
                spent / static_cast<double>(runs), runs, out.clock, out.decisions, PeakRssKb(), base);
    return out.unfinished == 0 ? 0 : 1;
}
