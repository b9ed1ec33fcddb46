// Steps of work longer than one clock unit, run from the workshop's files
// (examples/workshop_files) with cut1's STEP raised: a step counts its share
// at its last clock unit, and one interrupted before it (a breakdown of any
// resource, a timetable edge, a decision) counts nothing and is worked again
// in full when the operation goes on. The runs end normally with the plan
// closed, and cut1 never closes before it would without the interruption;
// a machine of its own down for k clock units delays it by k at least. A
// step that cannot end before the largest clock counts nothing.
//
// From the worked shop's files (examples/shop): an operation's
// lastRestartingDate is the clock its latest run began at, its begDate
// unless it was suspended and resumed.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/ExampleModelRun.h"
#include "support/FactoryExample.h"
#include "support/LayerResults.h"
#include "support/Report.h"

namespace long_steps_test {

using zk_test::ProgramRun;
using zk_test::ReadFile;

// The begin and end dates of a step in the program's closing lines
// ("cut1 [0, 9]"), as {begin, end}; {-10, -10} when the step is not there.
std::pair<long long, long long> DatesOf(const std::string& out, const std::string& step)
{
    std::string dates = zk_test::WorkshopDates(out);
    size_t at = dates.find("\n" + step + " [");
    if (at == std::string::npos)
        return {-10, -10};
    at += step.size() + 3;
    size_t comma = dates.find(", ", at);
    size_t close = dates.find(']', comma);
    return {std::stoll(dates.substr(at, comma - at)), std::stoll(dates.substr(comma + 2, close - comma - 2))};
}

const char kBreakdownOf[] = "EVENT resourceImmobilizationEvent\n  CLOCK ";

// A breakdown of resource at clock, repaired repair clock units later (none:
// never repaired).
std::string Breakdown(const std::string& resource, int clock, int repair = -1)
{
    std::string text = std::string("\n") + kBreakdownOf + std::to_string(clock) + "\n  RESOURCE " + resource + "\n";
    if (repair >= 0)
        text += "  NEXT 1.0 " + std::to_string(repair) + " " + std::to_string(repair) + "\n";
    return text + "END\n";
}

// M2's hours: available at 0, closed from 1 to 3, then open to the end.
const char kM2Hours[] = "NEW recurrentAvailabilityTimetable M2hours\n"
                        "  ELEMENT availabilityTimeSlot first\n"
                        "    SET begDate INT 0\n"
                        "    SET endDate INT 1\n"
                        "  END\n"
                        "  ELEMENT availabilityTimeSlot second\n"
                        "    SET begDate INT 3\n"
                        "    SET endDate INT 60\n"
                        "  END\n"
                        "END\n";

class LongSteps : public zk_test::WorkshopFilesRun {
protected:
    // cut1's steps of work last step clock units (its speed stays 0.5: two
    // steps of work).
    void SetCutStep(const std::string& step)
    {
        ASSERT_TRUE(Replace("workshop.layer", "OPERATION cut1 timeGranulatedOperation cut1 STEP 1 SPEED 0.5",
                            "OPERATION cut1 timeGranulatedOperation cut1 STEP " + step + " SPEED 0.5"));
    }
};

// cut1 runs on M1 with W1 or W2 from 0. With two steps of work of 5 it
// closes at 9 undisturbed (shares at 4 and 9); of 2, at 3. Whatever
// interrupts a step of it, the run ends normally (the plan closed unless M2
// stays down), and cut1 closes no earlier than that; with M1 itself down
// from 2 to 5, no earlier than 9 + 3, as ten steps of one clock unit at
// speed 0.1 do (their yardstick rows: [0, 9], and [0, 12] with that
// breakdown). The long steps lose the clock units their interrupted step had
// run, never gain any.
TEST_F(LongSteps, AnInterruptedLongStepIsCountedOnceAndNeverEarly)
{
    struct Case {
        const char* label;
        const char* work;   // cut1's STEP and SPEED
        std::string layer;  // appended to workshop.layer
        bool m2Hours;       // M2's timetable in the structure file and attached
        bool closes;        // the plan closes (not while M2 stays down)
        long long atLeast;  // the earliest end cut1 may have
        long long exactly;  // its end where the rule fixes it, else -1
    };
    const Case cases[] = {
        {"undisturbed, steps of 5", "STEP 5 SPEED 0.5", "", false, true, 9, 9},
        {"M2 down at 1, repaired at 3", "STEP 5 SPEED 0.5", Breakdown("M2", 1, 2), false, true, 9, -1},
        {"M2 down at 1 for good", "STEP 5 SPEED 0.5", Breakdown("M2", 1), false, false, 9, -1},
        {"undisturbed, steps of 2", "STEP 2 SPEED 0.5", "", false, true, 3, 3},
        {"M2 down at 1 for good, steps of 2", "STEP 2 SPEED 0.5", Breakdown("M2", 1), false, false, 3, -1},
        {"a timetable edge on M2 at 1", "STEP 5 SPEED 0.5", "TIMETABLE M2hours M2\n", true, true, 9, -1},
        {"W1, a worker of cut1, down at 2, repaired at 4", "STEP 5 SPEED 0.5", Breakdown("W1", 2, 2), false, true, 9,
         -1},
        {"M1, cut1's machine, down from 2 to 5", "STEP 5 SPEED 0.5", Breakdown("M1", 2, 3), false, true, 12, -1},
        {"yardstick: steps of 1 at speed 0.1", "STEP 1 SPEED 0.1", "", false, true, 9, 9},
        {"yardstick: steps of 1, M1 down from 2 to 5", "STEP 1 SPEED 0.1", Breakdown("M1", 2, 3), false, true, 12,
         12},
    };
    const std::string layer = Read("workshop.layer");
    const std::string structure = Read("workshop.str");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Write("workshop.layer", layer);
        Write("workshop.str", structure + (c.m2Hours ? kM2Hours : ""));
        ASSERT_TRUE(Replace("workshop.layer", "OPERATION cut1 timeGranulatedOperation cut1 STEP 1 SPEED 0.5",
                            std::string("OPERATION cut1 timeGranulatedOperation cut1 ") + c.work));
        Append("workshop.layer", c.layer);
        ProgramRun run = Run();
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find(c.closes ? "\njobs CLOSED\n" : "\njobs IN_COURSE\n"), std::string::npos) << run.out;
        std::pair<long long, long long> cut1 = DatesOf(run.out, "cut1");
        EXPECT_EQ(cut1.first, 0) << run.out;
        EXPECT_GE(cut1.second, c.atLeast) << run.out;
        if (c.exactly >= 0) {
            EXPECT_EQ(cut1.second, c.exactly) << run.out;
        }
    }
}

// At the largest clock: the update-situation event at 2147483645 starts
// weld1 at 2147483647, where one step of one clock unit does half its work;
// a breakdown of M2 and its repair at that clock ask for decisions there,
// and the ones that the steps ending at it ask for would come after it: none
// is posted, so weld1 does not work twice in one clock unit. cut1 in steps of
// 100 from 2147483640 cannot end a step before the largest clock: it is not
// closed.
TEST_F(LongSteps, NoWorkIsCountedPastTheLargestClock)
{
    struct Case {
        const char* label;
        const char* clock; // the first update-situation event's
        const char* step;  // cut1's STEP
        std::string layer; // appended to workshop.layer
        const char* looked; // the step looked at
        std::pair<long long, long long> dates;
    };
    const Case cases[] = {
        {"a breakdown at the largest clock", "2147483645", "1", Breakdown("M2", 2147483647, 0), "weld1",
         {2147483647LL, -9LL}},
        {"cut1 in steps of 100", "2147483640", "100", "", "cut1", {2147483640LL, -9LL}},
    };
    ASSERT_TRUE(RemoveLines("workshop.simu", "END")); // no end clock but the largest
    const std::string layer = Read("workshop.layer");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Write("workshop.layer", layer);
        ASSERT_TRUE(Replace("workshop.layer", "  CLOCK 0\n", std::string("  CLOCK ") + c.clock + "\n"));
        SetCutStep(c.step);
        Append("workshop.layer", c.layer);
        ProgramRun run = RunLimited(60);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(DatesOf(run.out, c.looked), c.dates) << run.out;
    }
}

// The worked shop records each operation's begDate and lastRestartingDate
// (restarts.txt): the latter is the begDate from the start on, and 4 for
// paint2 once it resumes at 4 after the booth's break; it is never -9 once
// the operation has started, its end included.
class LongStepsShop : public zk_test::ShopRun {};

TEST_F(LongStepsShop, TheLastRestartingDateIsTheLatestRunsBeginning)
{
    ProgramRun run = Run();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Read("results/restarts.txt"),
              ReadFile(zk_test::TestPath("examples/golden_shop/restarts.txt")));
    std::map<std::string, std::vector<zk_test::TableRow>> rows = Results("restarts.txt");
    const std::map<std::string, std::string> latest = {{"saw1", "4"},   {"drill1", "6"}, {"paint1", "7"},
                                                       {"saw2", "0"},   {"paint2", "4"}, {"drill3", "0"},
                                                       {"saw3", "2"}};
    for (const auto& [step, clock] : latest) {
        SCOPED_TRACE(step);
        ASSERT_FALSE(rows[step].empty());
        // clock, begDate, lastRestartingDate
        for (const zk_test::TableRow& row : rows[step]) {
            ASSERT_EQ(row.size(), 3u);
            EXPECT_EQ(row[2] == "-9", false) << row[0];
        }
        EXPECT_EQ(rows[step].back()[2], clock);
    }
}

} // namespace long_steps_test
