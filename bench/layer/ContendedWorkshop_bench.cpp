// The whole decision cycle on the contended workshop (ContendedWorkshop.h):
// n jobs (10, 25, 50, 100) in one block, each a cut on M1 or M2 then a weld
// on M3, either worker W1 or W2, under the two exclusivity conditions, read
// from its files; with a second weld machine (weld_machines:2), or with a
// worker of its own per job (own_workers:1). Where the scaled workshop gives
// every single one candidate, here nearly every single of the alternative
// fails: the case measures what a decision costs as the open steps grow.
//
//   - ContendedWorkshop/jobs:n/weld_machines:w/own_workers:o: the files are
//     written once per case in a directory of $TMPDIR (or /tmp); each
//     iteration reads them as the workshop's program does and starts the
//     model (untimed), runs the simulation to its end (timed), checks that
//     every job and the plan are CLOSED, and tears everything down
//     (untimed). Counters, per run:
//       decisions   make-instruction-list events applied (one a clock while
//                   the plan is open);
//       jobs_done   jobs (activityBefore) CLOSED at the end: a run that
//                   leaves one open, or the plan, fails the case;
//       clock       the last clock: about n + 1 with one weld machine;
//       events      events the run loop applied;
//       s_per_decision  seconds of the timed run per decision.
//
// The budget: as the scaled workshop's, a size is skipped when the sizes
// before it, in the same shape, say that it would take longer than the
// budget (see LayerBench.h, OverBudgetByGrowth). Today's 25 jobs take tens
// of seconds: select sizes with --benchmark_filter.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "ContendedWorkshop.h"
#include "LayerBench.h"
#include "activity/registry/LayerOptions.h"
#include "kernel/registry/CoreTypes.h"

namespace {

// The run time measured for each size so far, by shape then jobs.
std::map<std::tuple<int, int>, std::map<int, double>>& RunTimes()
{
    static std::map<std::tuple<int, int>, std::map<int, double>> times;
    return times;
}

// A directory of its own for the files, removed with them.
class FilesDirectory {
public:
    explicit FilesDirectory(const contended_workshop::ModelFiles& files)
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/contended_XXXXXX";
        std::vector<char> path(pattern.begin(), pattern.end());
        path.push_back('\0');
        if (mkdtemp(path.data()) != nullptr) {
            path_ = path.data();
            written = files.Write(path_);
        }
    }
    ~FilesDirectory()
    {
        if (path_.empty())
            return;
        for (const char* extension : {"param", "simu", "os", "str", "dir", "layer"})
            std::remove(contended_workshop::ModelFiles::Path(path_, extension).c_str());
        rmdir(path_.c_str());
    }
    FilesDirectory(const FilesDirectory&) = delete;
    FilesDirectory& operator=(const FilesDirectory&) = delete;
    const std::string& path() const { return path_; }
    bool written = false;

private:
    std::string path_;
};

void BM_ContendedWorkshop(benchmark::State& state)
{
    contended_workshop::Shape shape;
    shape.jobs = static_cast<int>(state.range(0));
    shape.weldMachines = static_cast<int>(state.range(1));
    shape.ownWorkers = state.range(2) != 0;
    std::map<int, double>& times = RunTimes()[std::make_tuple(shape.weldMachines, state.range(2))];
    if (zk_bench::OverBudgetByGrowth(state, times, shape.jobs, "jobs"))
        return;
    FilesDirectory directory{contended_workshop::ModelFiles(shape)};
    if (!directory.written) {
        state.SkipWithError("cannot write the model's files in a directory of $TMPDIR");
        return;
    }
    gActSetSizeUpperBound = Z_INTMAX; // no "-ActSet", as another case may have left it
    double seconds = 0, clocks = 0, events = 0, decisions = 0;
    int done = 0;
    bool closed = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto* shop = new contended_workshop::ContendedWorkshop(directory.path(), shape);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        shop->Run();
        auto end = std::chrono::steady_clock::now();
        state.PauseTiming();
        seconds += std::chrono::duration<double>(end - start).count();
        clocks += pCurrentSim->Clock();
        events += static_cast<double>(shop->events);
        decisions += static_cast<double>(shop->decisions);
        done = shop->JobsDone();
        closed = closed && done == shape.jobs &&
                 contended_workshop::ContendedWorkshop::Situation("jobs") == CLOSED;
        delete shop;
        state.ResumeTiming();
    }
    if (!closed)
        state.SkipWithError("a job or the plan was not CLOSED at the end of the run");
    double runs = static_cast<double>(state.iterations());
    times[shape.jobs] = seconds / runs;
    state.counters["decisions"] = decisions / runs;
    state.counters["jobs_done"] = done;
    state.counters["clock"] = clocks / runs;
    state.counters["events"] = events / runs;
    state.counters["s_per_decision"] = seconds / decisions;
}

void ContendedArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"jobs", "weld_machines", "own_workers"});
    for (auto shape : {std::make_pair(1, 0), std::make_pair(2, 0), std::make_pair(1, 1)})
        for (int jobs : {10, 25, 50, 100})
            b->Args({jobs, shape.first, shape.second});
}

} // namespace

BENCHMARK(BM_ContendedWorkshop)->Apply(ContendedArgs)->UseRealTime()->Unit(benchmark::kMillisecond);
