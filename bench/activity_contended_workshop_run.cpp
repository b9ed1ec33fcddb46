// One run of the contended workshop (bench/layer/ContendedWorkshop.h) to its
// end, for bench/scaled_compare.py: n jobs in one block, each a cut on M1 or
// M2 then a weld on M3, either worker W1 or W2, under the two exclusivity
// conditions, read from its files by the kernel's parsers and the layer's.
//
// Writes the model's files in a directory of its own under $TMPDIR (or
// /tmp), reads them as the workshop's program does (with the layer options
// given after the shape, "-ActSet 4" say), removes them, runs the
// simulation until its agenda is empty (timed: CPU time of the process,
// CLOCK_PROCESS_CPUTIME_ID, around the run only), and prints one line. The
// decisions write their Choquet evaluation lines whatever the switches:
// standard output goes to /dev/null from the reading of the files to the
// end of the run (writing them is part of what is timed, as in bench_layer),
// so that the line below is the only one the program prints:
//
//   layer jobs=<n> cpu_s=<CPU seconds of the run> peak_rss_kb=<peak
//   resident size of the process, kB> clock=<last clock> events=<events
//   applied> decisions=<make-instruction-list events applied>
//   jobs_done=<jobs CLOSED> not_closed=<jobs not CLOSED, and 1 more when
//   the plan is not CLOSED> base_rss_kb=<peak resident size at the start
//   of main, kB>
//
// then tears everything down (untimed) and ends with status 0, or 1 when a
// job or the plan was left open.
//
// Usage: bench_activity_contended_workshop_run n [--weld-machines 2]
//          [--own-workers] [--files DIR] [layer options]
//   --weld-machines 2  the welds may use M3 or M4;
//   --own-workers      job j's steps have a worker Wj of their own;
//   --files DIR        writes the model's files in DIR and ends without a
//                      run: the workshop's program runs them
//                      (workshop_files DIR/workshop.param DIR/workshop.simu
//                      DIR/workshop.os DIR/workshop.str DIR/workshop.dir
//                      [options]) and prints each step's dates.
// (built with -DZK_BENCH=ON)

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "activity/registry/LayerOptions.h"
#include "bench/ProcessClock.h"
#include "bench/layer/ContendedWorkshop.h"

using bench_clock::CpuSeconds;
using bench_clock::PeakRssKb;

namespace {

int Usage(const char* program)
{
    std::fprintf(stderr, "usage: %s jobs [--weld-machines 2] [--own-workers] [--files DIR] [layer options]\n", program);
    return 2;
}

// A directory of its own for the files (removed by RemoveFiles).
std::string MakeDirectory()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/contended_XXXXXX";
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    return mkdtemp(path.data()) != nullptr ? std::string(path.data()) : std::string();
}

void RemoveFiles(const std::string& directory)
{
    for (const char* extension : {"param", "simu", "os", "str", "dir", "layer"})
        std::remove(contended_workshop::ModelFiles::Path(directory, extension).c_str());
    rmdir(directory.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::atoi(argv[1]) < 1)
        return Usage(argv[0]);
    long base = PeakRssKb();
    contended_workshop::Shape shape;
    shape.jobs = std::atoi(argv[1]);
    std::string filesOnly;
    std::vector<std::string> options;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--weld-machines") == 0 && i + 1 < argc)
            shape.weldMachines = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--own-workers") == 0)
            shape.ownWorkers = true;
        else if (std::strcmp(argv[i], "--files") == 0 && i + 1 < argc)
            filesOnly = argv[++i];
        else
            options.push_back(argv[i]);
    }
    if (shape.weldMachines != 1 && shape.weldMachines != 2)
        return Usage(argv[0]);
    const contended_workshop::ModelFiles files(shape);
    if (!filesOnly.empty()) {
        if (files.Write(filesOnly))
            return 0;
        std::fprintf(stderr, "%s: cannot write the files in %s\n", argv[0], filesOnly.c_str());
        return 2;
    }
    std::string directory = MakeDirectory();
    if (directory.empty() || !files.Write(directory)) {
        std::fprintf(stderr, "%s: cannot write the files in a directory of $TMPDIR\n", argv[0]);
        return 2;
    }

    // The layer's options as a model program reads them, after its five files.
    std::vector<std::string> words = {argv[0]};
    for (const char* extension : {"param", "simu", "os", "str", "dir"})
        words.push_back(contended_workshop::ModelFiles::Path(directory, extension));
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> arguments;
    for (std::string& w : words)
        arguments.push_back(&w[0]);
    arguments.push_back(nullptr);
    std::fflush(stdout);
    int kept = dup(STDOUT_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (kept < 0 || null < 0 || dup2(null, STDOUT_FILENO) < 0) {
        std::fprintf(stderr, "%s: cannot send standard output to /dev/null\n", argv[0]);
        return 2;
    }
    close(null);
    if (C_ParseMainArguments(static_cast<int>(words.size()), arguments.data(), 0) == 0) {
        RemoveFiles(directory);
        return 2;
    }
    auto* shop = new contended_workshop::ContendedWorkshop(directory, shape);
    RemoveFiles(directory);

    double start = CpuSeconds();
    shop->Run();
    double cpu = CpuSeconds() - start;
    long peak = PeakRssKb();

    int done = shop->JobsDone();
    int left = shape.jobs - done + (contended_workshop::ContendedWorkshop::Situation("jobs") != CLOSED);
    std::fflush(stdout);
    dup2(kept, STDOUT_FILENO);
    close(kept);
    std::printf("layer jobs=%d cpu_s=%.6f peak_rss_kb=%ld clock=%d events=%ld decisions=%ld jobs_done=%d "
                "not_closed=%d base_rss_kb=%ld\n",
                shape.jobs, cpu, peak, static_cast<int>(pCurrentSim->Clock()),
                shop->events, shop->decisions, done, left, base);
    delete shop;
    return left == 0 ? 0 : 1;
}
