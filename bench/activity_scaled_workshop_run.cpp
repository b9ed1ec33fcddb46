// One run of the layer's scaled workshop (bench/layer/ScaledWorkshop.h) to
// its end, for bench/scaled_compare.py: n jobs in one block, each a cut
// then a weld on a machine and a worker of its own.
//
// Installs the kernel and the layer, builds the workshop and starts it
// (untimed), runs the simulation until its agenda is empty (timed: CPU time
// of the process, CLOCK_PROCESS_CPUTIME_ID, before and after Run), checks that
// every activity is CLOSED, and prints one line:
//
//   layer jobs=<n> cpu_s=<CPU seconds of the run> peak_rss_kb=<peak resident
//   size of the process, kB> clock=<last clock> events=<events applied>
//   not_closed=<activities not CLOSED> base_rss_kb=<peak resident size at
//   the start of main, kB>
//
// The peak resident size is the process's whole high-water mark (ru_maxrss):
// the installation and the model are in it as well as the run. The program
// then tears everything down (untimed) and ends with status 0, or 1 when
// an activity was left open.
//
// Usage: bench_activity_scaled_workshop_run n   (built with -DZK_BENCH=ON)

#include <cstdio>
#include <cstdlib>

#include "activity/monitors/LayerMonitors.h"
#include "activity/registry/ActivityLayer.h"
#include "activity/registry/LayerTeardown.h"
#include "bench/ProcessClock.h"
#include "bench/layer/ScaledWorkshop.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"

using bench_clock::CpuSeconds;
using bench_clock::PeakRssKb;

int main(int argc, char** argv)
{
    if (argc != 2 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: %s jobs\n", argv[0]);
        return 2;
    }
    const int jobs = std::atoi(argv[1]);
    long base = PeakRssKb();
    Z_InstallMetaClasses();
    C_InstallMetaClasses();
    SetHierarchy();
    pCurrentSim = new Simulation();
    C_DefineMonitors();
    auto* shop = new scaled_workshop::ScaledWorkshop(jobs, 1);
    shop->Start();

    double start = CpuSeconds();
    pCurrentSim->Run();
    double cpu = CpuSeconds() - start;
    long peak = PeakRssKb();

    int open = shop->NotClosed();
    std::printf("layer jobs=%d cpu_s=%.6f peak_rss_kb=%ld clock=%d events=%ld not_closed=%d base_rss_kb=%ld\n", jobs, cpu, peak,
                static_cast<int>(pCurrentSim->Clock()), static_cast<long>(pCurrentSim->GetIterationCounter()), open, base);
    delete shop;
    C_DeleteAll();
    return open == 0 ? 0 : 1;
}
