// Result files that cannot be written (a full disk: /dev/full): each failed
// file is said once with its name and the system's reason, the other files
// are written, and the run ends as a failure once every output is written.

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "kernel/io/DescTimeSeries.h"
#include "kernel/io/EntityInstanceOS.h"
#include "kernel/io/EntityOutputSpec.h"
#include "kernel/io/EventOutputSpec.h"
#include "kernel/io/OutputFailures.h"
#include "kernel/io/OutputFile.h"
#include "kernel/io/OutputFileMDescOS.h"
#include "kernel/io/OutputFixture_test.h"
#include "kernel/io/ProcessOutputSpec.h"

namespace zk_output_failures_test {

using namespace zk_test;

const char* const FULL_DISK = "/dev/full";
const std::string FULL_DISK_LINE = "Echec d'écriture du fichier de résultats '/dev/full' : No space left on device\n";

class OutputFailures : public OutputFixture {
protected:
    // A time-series table of machines with one column, load, on file.
    static EntityInstanceOS* LoadTable(const char* file, int rows)
    {
        OutputFileMDescOS* w = new OutputFileMDescOS(0, 0, 0, 1, GRAPH_LINES, ALL_VALUES);
        w->RegisterEntityOS("machine");
        w->ConfigureOutputFile(file, NEW);
        w->AddDescriptorOS("load", 1);
        EntityOutputSpec* entityOS = w->GetEntityOutputSpec();
        EntityInstanceOS* r = new EntityInstanceOS(0, entityOS);
        r->SetEntityInstanceName("m1");
        r->AddDescTimeSeries(new DescTimeSeries(entityOS->FindDescriptorOS("load")));
        entityOS->AddInstanceData(r);
        for (int clock = 0; clock < rows; ++clock)
            r->GetDescTimeSeriesTab()[0]->AddClockDoubleValueItem(clock, 0.5);
        return r;
    }
    // An event file of n arrivals.
    static void Arrivals(const char* file, int n, int mode = NEW)
    {
        EventOutputSpec* s = SetEventOutputSpec("arrival", 0, file, mode);
        for (int clock = 0; clock < n; ++clock)
            s->AddOccurrenceData("arrival", clock);
    }
    // Writes every output without the end of DisplayAllOutputSpecs.
    static void WriteEveryOutput()
    {
        DisplayEntityOutputSpecs(0);
        DisplayProcessOutputSpecs();
        DisplayCProcessOutputSpecs();
        DisplayDProcessOutputSpecs();
        DisplayEventOutputSpecs();
    }
};

TEST_F(OutputFailures, EachFileOnAFullDiskIsSaidOnce)
{
    // Small files fail when they are closed, large ones while they are
    // written: both are seen.
    struct FullDiskCase {
        const char* what;
        std::function<void()> configure;
    } cases[] = {
        {"small event file", [] { Arrivals(FULL_DISK, 3); }},
        {"large event file", [] { Arrivals(FULL_DISK, 5000); }},
        {"process file",
         [] {
             ProcessOutputSpec* s = SetProcessOutputSpec(3, "drilling", 0, FULL_DISK, APPEND);
             s->AddOccurrenceData(0, "drilling", 1, 4, "m1");
         }},
        {"creation file",
         [] {
             EntityOutputSpec* s =
                 static_cast<EntityOutputSpec*>(SetEntityStructureOS("line", 0, 1, 0, 0, FULL_DISK, "", "", NEW));
             EntityInstanceOS* r = new EntityInstanceOS(4, s);
             r->SetEntityInstanceName("l1");
             s->AddInstanceData(r);
         }},
        {"small table", [] { LoadTable(FULL_DISK, 2); }},
        {"large table", [] { LoadTable(FULL_DISK, 5000); }},
    };
    for (const FullDiskCase& c : cases) {
        SCOPED_TRACE(c.what);
        int before = OutputFailureCount();
        c.configure();
        StreamsOutput out = CaptureStdoutAndStderr(WriteEveryOutput);
        EXPECT_EQ(out.out, "");
        EXPECT_EQ(out.err, FULL_DISK_LINE);
        EXPECT_EQ(OutputFailureCount(), before + 1);
        DeleteOutputSpecs();
        DeleteFileInstances();
    }
}

TEST_F(OutputFailures, FilesWrittenWholeAreNoFailure)
{
    Arrivals(Path("arrivals.txt").c_str(), 5000);
    LoadTable(Path("loads.txt").c_str(), 3);
    StreamsOutput out = CaptureStdoutAndStderr([] { DisplayAllOutputSpecs(); });
    EXPECT_EQ(out.err, "");
    EXPECT_EQ(OutputFailureCount(), 0);
    EXPECT_EQ(Read("loads.txt"), "#machine\tclock\tload\nm1     \t0\t0.5\nm1     \t1\t0.5\nm1     \t2\t0.5\n\n");
    std::string arrivals;
    for (int clock = 0; clock < 5000; ++clock)
        arrivals += "arrival \t" + std::to_string(clock) + "\n";
    EXPECT_EQ(Read("arrivals.txt"), arrivals);
}

TEST_F(OutputFailures, AnAppendedFileIsCheckedNotMadeAtItsConfiguration)
{
    // A new file in an existing directory, and an existing file: both will
    // open; neither is made nor touched before the results are written.
    const std::string existing = Path("kept.txt");
    FILE* f = fopen(existing.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("earlier run\n", f);
    fclose(f);
    Arrivals(Path("new.txt").c_str(), 1, APPEND);
    SetProcessOutputSpec(3, "drilling", 0, existing.c_str(), APPEND);
    EXPECT_NE(access(Path("new.txt").c_str(), F_OK), 0);
    EXPECT_EQ(Read("kept.txt"), "earlier run\n");
}

using OutputFailuresDeathTest = OutputFailures;

TEST_F(OutputFailuresDeathTest, AnAppendedFileThatCannotOpenEndsTheRunAtItsConfiguration)
{
    // Found before the run, not after other files took its results.
    const std::string missing = Path("nodir/machines.txt");
    const char* forms[] = {"event file", "table"};
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        ZK_EXPECT_FATAL_REPORT(
            {
                if (form == forms[0]) {
                    SetEventOutputSpec("arrival", 0, missing.c_str(), APPEND);
                } else {
                    OutputFileMDescOS* w = new OutputFileMDescOS(0, 0, 0, 1, GRAPH_LINES, ALL_VALUES);
                    w->ConfigureOutputFile(missing.c_str(), APPEND);
                }
            },
            "BadFileName", "\"\n    de nom physique '" + missing + "'.");
    }
}

TEST_F(OutputFailuresDeathTest, RunEndsAsAFailureAfterTheOtherFiles)
{
    // The table comes first and fails; the event file after it is written
    // whole, then the run ends with status 1.
    const std::string events = Path("arrivals.txt");
    EXPECT_EXIT(
        {
            StdoutToStderr();
            LoadTable(FULL_DISK, 3);
            Arrivals(events.c_str(), 2);
            DisplayAllOutputSpecs();
            exit(0);
        },
        ::testing::ExitedWithCode(1),
        "^" + Literal(FULL_DISK_LINE) + Literal(ReportStart("ResultsNotDelivered") +
                                                "\n!!! 1 sortie(s) de résultats en échec (fichier ou base de données) :"
                                                "\n    les résultats de la simulation sont incomplets (voir la sortie "
                                                "d'erreur)." +
                                                kReportEnd) +
            "$");
    EXPECT_EQ(ReadFile(events), "arrival \t0\narrival \t1\n");
}

} // namespace zk_output_failures_test
