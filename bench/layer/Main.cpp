// The layer's benchmark program: every case of bench/layer/ in one binary.
//
//   bench_layer [Google Benchmark's options] [--layer_budget=SECONDS]
//               [--layer_stdout]
//
// The run is silent: the traces of "-M" and the layer's logs are off (their
// switches and windows as a model program leaves them without options), and
// standard output goes to /dev/null for the whole run, since the Choquet
// integral writes its lines whatever the switches. The report therefore goes
// to standard error (the console table), and to the file of
// "--benchmark_out=FILE" as Google Benchmark writes it. The families report
// different counters, which the library's CSV writer refuses in one file
// (it stops the program): write JSON ("--benchmark_out_format=json") and
// turn it into CSV with bench/layer/csv_from_json.py.
//
// A fatal report of the kernel or the layer ends the process inside a case
// with its lines on standard output: the program then says so on standard
// error, and "--layer_stdout" keeps standard output to read the report.
//
// "--layer_budget=SECONDS" (default 3) is the time one iteration of a case
// may take: cases expected to take longer are reported as skipped, with
// their reason, instead of being run.
//
// The program ends with status 1 when a case reports a non-zero
// "unbalanced" counter (objects its iterations made and did not free) or
// fails for another reason than the time budget; otherwise 0.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "LayerBench.h"
#include "activity/registry/LayerOptions.h"
#include "kernel/registry/CoreTypes.h"

namespace {

bool gKeepStdout = false;
bool gRunning = false; // the cases are running

// Takes the program's own options out of the arguments.
void ReadOptions(int& argc, char** argv)
{
    const char* budget = "--layer_budget=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], budget, std::strlen(budget)) == 0)
            zk_bench::SetLayerBudgetSeconds(std::atof(argv[i] + std::strlen(budget)));
        else if (std::strcmp(argv[i], "--layer_stdout") == 0)
            gKeepStdout = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
}

// At exit: a process ended by a fatal report inside a case.
void SayWhereItEnded()
{
    if (gRunning)
        std::fprintf(stderr, "bench_layer: a case ended the process (a fatal report on standard output%s)\n",
                     gKeepStdout ? "" : ", sent to /dev/null: run again with --layer_stdout to read it");
}

void Silence()
{
    g_ZK_TraceNewDelMode = 0;
    g_ZK_MemoryReportMode = 0;
    gTraceResourceWarnings = 0;
    gTraceActivityWarnings = 0;
    gTraceActivityLogs = 0;
    if (gKeepStdout)
        return;
    std::fflush(stdout);
    int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, STDOUT_FILENO) < 0) {
        std::perror("bench_layer: /dev/null");
        std::exit(1);
    }
    close(null);
}

// The console table, which also watches each run for a fault.
class CheckingReporter : public benchmark::ConsoleReporter {
public:
    CheckingReporter() : benchmark::ConsoleReporter(benchmark::ConsoleReporter::OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            auto unbalanced = run.counters.find("unbalanced");
            if (unbalanced != run.counters.end() && unbalanced->second.value != 0)
                Fault(run, "objects made and not freed");
            if (run.error_occurred && run.error_message.rfind(zk_bench::kOverBudget, 0) != 0)
                Fault(run, run.error_message);
        }
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
    bool Failed() const { return mFailed; }

private:
    void Fault(const Run& run, const std::string& what)
    {
        mFailed = true;
        GetErrorStream() << "bench_layer: " << run.benchmark_name() << ": " << what << "\n";
    }
    bool mFailed = false;
};

} // namespace

int main(int argc, char** argv)
{
    ReadOptions(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Silence();
    CheckingReporter display;
    display.SetOutputStream(&std::cerr);
    display.SetErrorStream(&std::cerr);
    std::atexit(SayWhereItEnded);
    gRunning = true;
    benchmark::RunSpecifiedBenchmarks(&display);
    gRunning = false;
    benchmark::Shutdown();
    return display.Failed() ? 1 : 0;
}
