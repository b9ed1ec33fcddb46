// A model program that starts its own decision cycle, and a ready plan that
// nothing starts.
//
// The self-starting program is the workshop's (examples/workshop_files)
// built a second time with ZK_WORKSHOP_FILES_SELF_STARTING: once the
// layer's file is read it posts its first update-situation event at 0, as
// examples/workshop does. On the workshop's and the shop's files without
// their EVENT updateSituationEvent block it runs as the example does on
// the whole files: status 0, the same dates, the same result files. The
// example's own program on those files starts nothing: when the run ends
// (at once, or after a breakdown and its repair), the report
// ReadyPlanNeverStarted names the plan, the output specifications' files
// hold what was recorded, and the status is 1.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/ExampleModelRun.h"
#include "support/FactoryExample.h"
#include "support/LayerResults.h"
#include "support/Report.h"

namespace self_starting_test {

using zk_test::ProgramRun;
using zk_test::ReadFile;

const std::string kSelfStarting = ZK_WORKSHOP_FILES_SELF_STARTING_PROGRAM;

// The block that starts the cycle in both examples' layer files.
const char kFirstEvent[] = "EVENT updateSituationEvent\n  CLOCK 0\nEND\n";

const char kBanner[] = "!!!============== ReadyPlanNeverStarted ==============\n";
// The report's text is UTF-8, this file's literals ISO-8859-1.
const char kJobsNeverStarted[] =
    "!!! le plan 'jobs' est pr\xc3\xaat, mais aucun \xc3\xa9v\xc3\xa9nement de mise \xc3\xa0 jour de la situation "
    "(updateSituationEvent) n'a \xc3\xa9t\xc3\xa9 ex\xc3\xa9" "cut\xc3\xa9 pour lui : il n'a jamais d\xc3\xa9marr\xc3\xa9.\n";

// An example's files run by the example's program and by the self-starting
// one.
template <class Example>
class SelfStarting : public Example {
protected:
    // Runs the example's program on its files, then the self-starting one
    // on the same files without the first event's block (in layer), and
    // compares: status 0 and nothing on standard error for both, the same
    // dates (the plan CLOSED), the same result files.
    void ExpectTheSelfStartingRunIsTheExamples(const std::string& layer, const std::vector<std::string>& files)
    {
        ProgramRun example = this->Run();
        ASSERT_EQ(example.status, 0) << example.out << example.err;
        std::map<std::string, std::string> results;
        for (const std::string& file : files)
            results[file] = this->Read("results/" + file);
        ASSERT_TRUE(this->Replace(layer, kFirstEvent, ""));
        ProgramRun self = this->RunProgram(kSelfStarting);
        ASSERT_EQ(self.status, 0) << self.out << self.err;
        EXPECT_EQ(self.err, "");
        std::string dates = zk_test::WorkshopDates(self.out);
        EXPECT_EQ(dates, zk_test::WorkshopDates(example.out)) << self.out;
        EXPECT_NE(dates.find("\njobs CLOSED\n"), std::string::npos) << dates;
        for (const std::string& file : files) {
            SCOPED_TRACE(file);
            EXPECT_NE(results[file], "");
            EXPECT_EQ(this->Read("results/" + file), results[file]);
        }
    }
};

class SelfStartingWorkshop : public SelfStarting<zk_test::WorkshopFilesRun> {};
class SelfStartingShop : public SelfStarting<zk_test::ShopRun> {};

TEST_F(SelfStartingWorkshop, RunsTheWorkshopAsItsExampleDoes)
{
    ExpectTheSelfStartingRunIsTheExamples("workshop.layer", {"events.txt", "jobs.txt"});
    EXPECT_EQ(zk_test::WorkshopDates(RunProgram(kSelfStarting).out),
              ReadFile(zk_test::TestPath("examples/golden_workshop_files/dates.txt")));
}

// The self-starting program runs the shop as the example does (its booth's
// timetable included, whose edges the decisions post); the example's
// program on the same files starts nothing, and the run ends at 0 with the
// report.
TEST_F(SelfStartingShop, RunsTheShopAsItsExampleDoesWhereTheExamplesProgramStartsNothing)
{
    ExpectTheSelfStartingRunIsTheExamples("shop.layer", {"operations.txt", "steps.txt", "events.txt"});
    ProgramRun run = Run({}, false);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find(std::string(kBanner) + "!!! t = 0, fin de la simulation :\n" + kJobsNeverStarted),
              std::string::npos)
        << run.out;
}

// The example's program on the workshop's files without the first event's
// block: no event at all, and the run ends at 0 with the report; with only
// a breakdown of M2 at 1, repaired at 3, the run ends at 3 with the report,
// and the events file holds the breakdown, the repair and the decisions
// they asked for (the output specifications write what was recorded before
// the status 1). The program's own lines after the run (its dates) are not
// written.
class ReadyPlanNeverStarted : public zk_test::WorkshopFilesRun {};

TEST_F(ReadyPlanNeverStarted, EndsTheRunWithTheReportNamingThePlanWithNoEventOrOnlyABreakdown)
{
    struct Case {
        const char* what;
        const char* events; // in place of the first event's block
        int clock;          // the run's last
        const char* recorded; // results/events.txt
    };
    const Case cases[] = {
        {"no event at all", "", 0, ""},
        // Each resource event asks the block for a decision at its date.
        {"only a breakdown", "EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M2\n  NEXT 1.0 2 2\nEND\n", 3,
         "resourceImmobilizationEvent \t1\nmakeInstructionListEvent \t1\nresourceMobilizationEvent \t3\n"
         "makeInstructionListEvent \t3\n"},
    };
    const std::string layer = Read("workshop.layer");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("workshop.layer", layer);
        ASSERT_TRUE(Replace("workshop.layer", kFirstEvent, c.events));
        ProgramRun run = Run({}, false);
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        // The file is read without a word: the report comes at the run's end.
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find(std::string(kBanner) + "!!! t = " + std::to_string(c.clock) +
                               ", fin de la simulation :\n" + kJobsNeverStarted),
                  std::string::npos)
            << run.out;
        EXPECT_EQ(zk_test::WorkshopDates(run.out), "") << run.out;
        EXPECT_EQ(Read("results/events.txt"), c.recorded);
    }
}

} // namespace self_starting_test
