// The floor under the layer's contended workshop (bench/layer/
// ContendedWorkshop.h): the same shop decided by a plain greedy dispatcher,
// for bench/scaled_compare.py. n jobs, each a cut then a weld of one unit;
// a cut takes M1 or M2, a weld M3 (or M3 or M4 with --weld-machines 2),
// each step either worker W1 or W2 (or its job's own worker with
// --own-workers), every machine and worker of capacity 1.
//
// A priority queue holds the steps' ends by date. At each date one
// decision: every job whose next step waits, in the jobs' order, is given
// its step when one of its machines and one of its workers are free (the
// first free of each), and the step's end goes on the queue; the ends of
// the date free their resources and put the job's next step among the
// waiting ones. Nothing else is kept: no plan relations, no records, no
// alternatives, no conditions.
//
// Prints one line:
//   greedy jobs=<n> cpu_s=<CPU seconds of one run> runs=<r> clock=<last date>
//   decisions=<decisions of one run> jobs_done=<jobs done>
//   peak_rss_kb=<peak resident size, kB> base_rss_kb=<the same before the
//   first run>
// cpu_s is the CPU time of the process (CLOCK_PROCESS_CPUTIME_ID) over r
// runs, divided by r: one run lasts microseconds, so the program repeats
// the run until at least 20 ms of CPU time have passed (r is printed). Ends
// with status 1 when a job is left unfinished.
//
// Usage: bench_contended_greedy n [--weld-machines 2] [--own-workers]
//   (built with -DZK_BENCH=ON)

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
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
    int done = 0;
};

// The first free of the resources [first, first + count), taken; -1 when
// none is free.
int TakeFirstFree(std::vector<char>& freeNow, int first, int count)
{
    for (int r = first; r < first + count; ++r)
        if (freeNow[r]) {
            freeNow[r] = 0;
            return r;
        }
    return -1;
}

Outcome RunWorkshop(int n, int weldMachines, bool ownWorkers)
{
    // Machines: 0 and 1 cut, 2 (and 3) weld. Workers: 0 and 1 shared, or j.
    std::vector<char> machineFree(2 + weldMachines, 1), workerFree(ownWorkers ? n : 2, 1);
    std::vector<int> nextStep(n, 0); // 0: cut, 1: weld, 2: done
    std::vector<int> machineOf(n), workerOf(n);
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
        // One decision at this date.
        ++out.decisions;
        still.clear();
        for (int j : waiting) {
            bool cut = nextStep[j] == 0;
            int machine = TakeFirstFree(machineFree, cut ? 0 : 2, cut ? 2 : weldMachines);
            if (machine < 0) {
                still.push_back(j);
                continue;
            }
            int worker = TakeFirstFree(workerFree, ownWorkers ? j : 0, ownWorkers ? 1 : 2);
            if (worker < 0) {
                machineFree[machine] = 1;
                still.push_back(j);
                continue;
            }
            machineOf[j] = machine;
            workerOf[j] = worker;
            ends.push({date + 1, j});
        }
        waiting.swap(still);
        if (ends.empty())
            break;
        date = ends.top().first;
        while (!ends.empty() && ends.top().first == date) {
            int j = ends.top().second;
            ends.pop();
            machineFree[machineOf[j]] = 1;
            workerFree[workerOf[j]] = 1;
            if (++nextStep[j] < 2)
                waiting.push_back(j);
        }
        // The jobs' order among the waiting steps.
        std::sort(waiting.begin(), waiting.end());
    }
    out.clock = date;
    for (int j = 0; j < n; ++j)
        out.done += nextStep[j] == 2;
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    int weldMachines = 1;
    bool ownWorkers = false;
    int n = argc > 1 ? std::atoi(argv[1]) : 0;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--weld-machines") == 0 && i + 1 < argc)
            weldMachines = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--own-workers") == 0)
            ownWorkers = true;
        else
            n = 0;
    }
    if (n < 1 || (weldMachines != 1 && weldMachines != 2)) {
        std::fprintf(stderr, "usage: %s jobs [--weld-machines 2] [--own-workers]\n", argv[0]);
        return 2;
    }
    long base = PeakRssKb();
    Outcome out;
    long runs = 0;
    double start = CpuSeconds(), spent = 0;
    do {
        out = RunWorkshop(n, weldMachines, ownWorkers);
        ++runs;
        spent = CpuSeconds() - start;
    } while (spent < 0.02);
    std::printf("greedy jobs=%d cpu_s=%.9f runs=%ld clock=%d decisions=%ld jobs_done=%d peak_rss_kb=%ld "
                "base_rss_kb=%ld\n",
                n, spent / static_cast<double>(runs), runs, out.clock, out.decisions, out.done, PeakRssKb(), base);
    return out.done == n ? 0 : 1;
}
