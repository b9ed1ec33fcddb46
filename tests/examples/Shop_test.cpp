// The worked shop of docs/layer-guide.md (examples/shop, run by the
// workshop's program): three jobs on three machines with two workers, the
// machines and workers made exclusive by the conditions of its layer file,
// the paint booth closed by its timetable from 2 to 4. The run gives the
// guide's hand-derived dates and the golden result files; its decision log
// gives, at each clock, the guide's chosen steps and workers; without the
// conditions, two steps share the saw.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/ExampleModelRun.h"
#include "support/FactoryExample.h"
#include "support/LayerResults.h"
#include "support/Report.h"
#include "support/TempDir.h"

namespace shop_test {

using zk_test::DecisionSets;
using zk_test::ProgramRun;
using zk_test::ReadFile;
using zk_test::Rows;

class Shop : public zk_test::ShopRun {};

// The guide's table "The dates": each step opens at its begDate and closes
// at its endDate (the program's line); the booth's last edge ends the run at
// 60.
const char kGuideDates[] = "t = 60\n"
                           "saw1 [0, 5]\n"
                           "drill1 [6, 6]\n"
                           "paint1 [7, 8]\n"
                           "saw2 [0, 0]\n"
                           "paint2 [1, 5]\n"
                           "drill3 [0, 1]\n"
                           "saw3 [2, 3]\n"
                           "jobs CLOSED\n";

TEST_F(Shop, TheRunGivesTheGuidesDatesAndTheGoldenFiles)
{
    ProgramRun run = Run();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(zk_test::WorkshopDates(run.out), kGuideDates) << run.out;
    std::string golden = zk_test::TestPath("examples/golden_shop/");
    for (const char* file : {"operations.txt", "steps.txt", "events.txt"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(ReadFile(Path(std::string("results/") + file)), ReadFile(golden + file));
    }
}

// The guide's table "The dates", column by column: the operation's begDate,
// endDate, netDuration and duration (its last row in operations.txt), the
// clocks worked (the rows of steps.txt whose lastProceedOperationDate is
// their clock), and who worked from which clock (the rows of operations.txt
// whose resourcesUsed differs from the row before: the machine, then the
// worker). Only paint2 was suspended: its time running leaves out the
// booth's break, the others' equals their duration.
TEST_F(Shop, TheOperationsDatesAndTheClocksWorkedAreTheGuides)
{
    ProgramRun run = Run();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    struct Case {
        const char* step;
        const char* begins; // the operation's begDate
        const char* ends;   // the operation's endDate
        const char* net;    // its netDuration: the time it spent running
        const char* lasted; // its duration: endDate - begDate
        const char* worked; // the clocks of its steps of work
        const char* who;    // from which clock which machine and worker
    };
    const Case cases[] = {
        {"saw1", "4", "5", "1", "1", "4 5", "4: SAW W2"},
        {"drill1", "6", "6", "0", "0", "6", "6: DRILL W2"},
        {"paint1", "7", "8", "1", "1", "7 8", "7: PAINT W2"},
        {"saw2", "0", "0", "0", "0", "0", "0: SAW W2"},
        {"paint2", "1", "5", "2", "4", "1 4 5", "1: PAINT W2, 4: PAINT W1"},
        {"drill3", "0", "1", "1", "1", "0 1", "0: DRILL W1"},
        {"saw3", "2", "3", "1", "1", "2 3", "2: SAW W2"},
    };
    auto operations = Rows(ReadFile(Path("results/operations.txt")));
    auto steps = Rows(ReadFile(Path("results/steps.txt")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        ASSERT_FALSE(operations[c.step].empty());
        // clock, begDate, endDate, situation, resourcesUsed, netDuration,
        // duration
        const std::vector<std::string>& last = operations[c.step].back();
        ASSERT_EQ(last.size(), 7u);
        EXPECT_EQ(last[1], c.begins);
        EXPECT_EQ(last[2], c.ends);
        EXPECT_EQ(last[3], "TERMINATED");
        EXPECT_EQ(last[5], c.net);
        EXPECT_EQ(last[6], c.lasted);
        EXPECT_EQ(zk_test::ColumnChanges(operations[c.step], 4), c.who);
        EXPECT_EQ(zk_test::ClocksWorked(steps[c.step]), c.worked);
    }
    // paint2 is suspended at the booth's closing, and stays so in its
    // situation until it ends, through its resumption at 4 with W1; its run
    // from 1 to 2 counts at the suspension, its run from 4 to 5 at its end.
    ASSERT_EQ(operations["paint2"].size(), 4u);
    EXPECT_EQ(operations["paint2"][1][0], "2");
    EXPECT_EQ(operations["paint2"][1][3], "SUSPENDED");
    EXPECT_EQ(operations["paint2"][1][5], "1");
    EXPECT_EQ(operations["paint2"][2][0], "4");
    EXPECT_EQ(operations["paint2"][2][3], "SUSPENDED");
    EXPECT_EQ(operations["paint2"][2][5], "1");
}

// The guide's decisions, from the log: the consistent sets of each clock in
// the search's order (section 7: the set without the earlier step first;
// at 1 and 3 a set that would leave a running step out is there too), and
// the chosen one, the first (section 11: ANYONE gives W2 first, paint2 gets
// W1 when it resumes at 4). The decisions at 9 and 60 find nothing open;
// the booth's edges ask for decisions of the second kind at 2, 4 and 60.
TEST_F(Shop, EachDecisionHasTheGuidesSetsAndChoosesTheFirst)
{
    ProgramRun run = Run({"-LogMIL", "0"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(DecisionSets(run.out, "---------> fin MIL PHASE 2"),
              (std::vector<std::string>{
                  "0: saw2 J2 SAW W2, drill3 J3 DRILL W1 | saw1 J1 SAW W2, drill3 J3 DRILL W1",
                  "1: paint2 J2 PAINT W2, drill3 J3 DRILL W1 | saw1 J1 SAW W2, drill3 J3 DRILL W1"
                  " | saw1 J1 SAW W2, paint2 J2 PAINT W1",
                  "2: saw3 J3 SAW W2 | saw1 J1 SAW W2",
                  "3: saw3 J3 SAW W2 | saw1 J1 SAW W2",
                  "4: saw1 J1 SAW W2, paint2 J2 PAINT W1",
                  "5: saw1 J1 SAW W2, paint2 J2 PAINT W1",
                  "6: drill1 J1 DRILL W2",
                  "7: paint1 J1 PAINT W2",
                  "8: paint1 J1 PAINT W2",
                  "9:",
                  "60:",
              }));
    EXPECT_EQ(DecisionSets(run.out, "---------> fin MIL PHASE 3"), (std::vector<std::string>{
                                                                       "0: saw2 J2 SAW W2, drill3 J3 DRILL W1",
                                                                       "1: paint2 J2 PAINT W2, drill3 J3 DRILL W1",
                                                                       "2: saw3 J3 SAW W2",
                                                                       "3: saw3 J3 SAW W2",
                                                                       "4: saw1 J1 SAW W2, paint2 J2 PAINT W1",
                                                                       "5: saw1 J1 SAW W2, paint2 J2 PAINT W1",
                                                                       "6: drill1 J1 DRILL W2",
                                                                       "7: paint1 J1 PAINT W2",
                                                                       "8: paint1 J1 PAINT W2",
                                                                   }));
    EXPECT_EQ(zk_test::LinesStartingWith(run.out, ">> t = 2 preambule MIL2").size(), 1u);
    EXPECT_EQ(zk_test::LinesStartingWith(run.out, ">> t = 4 preambule MIL2").size(), 1u);
    EXPECT_EQ(zk_test::LinesStartingWith(run.out, ">> t = 60 preambule MIL2").size(), 1u);
    EXPECT_EQ(zk_test::LinesStartingWith(run.out, ">> t = ").size(), 14u);
    EXPECT_EQ(zk_test::WorkshopDates(run.out), kGuideDates);
}

// Without the two conditions nothing is exclusive: saw1 and saw2 both work
// on SAW at 0, and the three jobs' first steps run together.
TEST_F(Shop, WithoutTheConditionsTwoStepsShareTheSaw)
{
    std::string layer = ReadFile(Path("shop.layer"));
    size_t from = layer.find("CONDITION oneOperationPerMachine");
    size_t to = layer.find("# The paint booth");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    layer.erase(from, to - from);
    std::ofstream(Path("shop.layer"), std::ios::binary | std::ios::trunc) << layer;
    ProgramRun run = Run();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    auto operations = Rows(ReadFile(Path("results/operations.txt")));
    for (const char* step : {"saw1", "saw2", "drill3"}) {
        SCOPED_TRACE(step);
        ASSERT_FALSE(operations[step].empty());
        EXPECT_EQ(operations[step].front()[1], "0"); // its begDate: worked from 0
    }
}

} // namespace shop_test
