// Plans written in the input files that need more than nested routings: an
// any-order sequence whose steps are the ELEMENT blocks under it in the
// structure file (the workshop, examples/workshop_files), and a step repeated
// by an iteration, each round working as the layer file's OPERATION line says
// (the worked shop, examples/shop).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ExampleModelRun.h"
#include "support/FactoryExample.h"
#include "support/LayerResults.h"
#include "support/Report.h"

namespace file_plans_test {

using zk_test::ClocksWorked;
using zk_test::ProgramRun;

class AnyOrderFromFiles : public zk_test::WorkshopFilesRun {};

// job1 (cut1 then weld1, both on M1 at speed 1/2) made an any-order sequence
// in the structure file. Its steps start as candidates, in ascending order of
// earliest begin (ties in the file's order); the first to start comes first
// and the other sleeps in the next level. When the step that came first
// closes at t, the next level opens at once, at t, and its step may begin
// from t + 1. job2 and its dates are the workshop's.
//
// - Both steps may begin at 0: cut1 comes first and works at 0 and 1, closing
//   at 1; weld1 opens at 1 and works at 2 and 3.
// - cut1 may not begin before 2 (its minBegDate): weld1 comes first, works
//   at 0 and 1; cut1 works at 2 and 3. Before-any closes weld1 when its work
//   ends, at 1. Meeting-any has no gap between its steps: it closes weld1
//   when the next step comes, and cut1 comes only at 2, so weld1 closes at
//   2.
TEST_F(AnyOrderFromFiles, TheElementsOfAnAnyOrderSequenceAreItsStepsInTheOrderTheyStart)
{
    struct Case {
        const char* relation;
        bool cut1Later; // cut1's minBegDate 2
        const char* dates;
        const char* cut1Worked;
        const char* weld1Worked;
    };
    const Case cases[] = {
        {"activityBeforeAny", false,
         "t = 6\ncut1 [0, 1]\nweld1 [1, 3]\ncut2 [0, 2]\nweld2 [3, 5]\njobs CLOSED\n", "0 1", "2 3"},
        {"activityMeetingAny", false,
         "t = 6\ncut1 [0, 1]\nweld1 [1, 3]\ncut2 [0, 2]\nweld2 [3, 5]\njobs CLOSED\n", "0 1", "2 3"},
        {"activityBeforeAny", true,
         "t = 6\ncut1 [2, 3]\nweld1 [0, 1]\ncut2 [0, 2]\nweld2 [3, 5]\njobs CLOSED\n", "2 3", "0 1"},
        {"activityMeetingAny", true,
         "t = 6\ncut1 [2, 3]\nweld1 [0, 2]\ncut2 [0, 2]\nweld2 [3, 5]\njobs CLOSED\n", "2 3", "0 1"},
    };
    const std::string structure = Read("workshop.str");
    const std::string outputs = Read("workshop.os");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.relation) + (c.cut1Later ? ", cut1 from 2" : ""));
        Write("workshop.str", structure);
        Write("workshop.os", outputs);
        ASSERT_TRUE(Replace("workshop.str", "ELEMENT activityBefore job1", std::string("ELEMENT ") + c.relation + " job1"));
        if (c.cut1Later) {
            ASSERT_TRUE(Replace("workshop.str", "ELEMENT primitiveActivity cut1\n",
                                "ELEMENT primitiveActivity cut1\n        SET minBegDate INT 2\n"));
        }
        // jobs.txt also says when each step's operation worked.
        ASSERT_TRUE(Replace("workshop.os", "  COLUMN situation 0\n",
                            "  COLUMN situation 0\n  COLUMN lastProceedOperationDate 0\n"));
        ProgramRun run = Run();
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(zk_test::WorkshopDates(run.out), c.dates) << run.out;
        auto steps = Results("jobs.txt");
        EXPECT_EQ(ClocksWorked(steps["cut1"]), c.cut1Worked);
        EXPECT_EQ(ClocksWorked(steps["weld1"]), c.weld1Worked);
    }
}

class IteratedStepFromFiles : public zk_test::ShopRun {};

// drill3 (OPERATION drill3 timeGranulatedOperation drill3 STEP 1 SPEED 0.5)
// repeated by an iteration of three rounds. Round 1 works at 0 and 1, as in
// the shop. Each round closes at its second clock; the next may begin one
// clock later (the iteration's default delays) and finds DRILL and W1 free:
// rounds at 0-1, 2-3 and 4-5, each two steps of one clock at speed 1/2, each
// operation named drill3. After the third the iteration ends and saw3
// follows at 6 and 7.
TEST_F(IteratedStepFromFiles, EveryRoundWorksAsItsOperationLineSays)
{
    ASSERT_TRUE(Replace("shop.str",
                        "      ELEMENT primitiveActivity drill3\n      END\n",
                        "      ELEMENT activityIteration drill3rounds\n"
                        "        SET minNumberOfReplications INT 3\n"
                        "        SET maxNumberOfReplications INT 3\n"
                        "        ELEMENT primitiveActivity drill3\n"
                        "        END\n"
                        "      END\n"));
    ProgramRun run = Run();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::string dates = zk_test::WorkshopDates(run.out);
    EXPECT_NE(dates.find("\ndrill3 [4, 5]\nsaw3 [6, 7]\njobs CLOSED\n"), std::string::npos) << run.out;

    // operations.txt: begDate, endDate, situation, resourcesUsed, netDuration,
    // duration after the clock. Every operation of the run is labelled by
    // its name: the three rounds are drill3's, none bears its class's name.
    auto operations = Results("operations.txt");
    std::string rounds;
    for (const zk_test::TableRow& row : operations["drill3"])
        if (row.size() > 4 && row[3] == "TERMINATED")
            rounds += row[1] + "-" + row[2] + " ";
    EXPECT_EQ(rounds, "0-1 2-3 4-5 ");
    for (const auto& [name, rows] : operations)
        EXPECT_EQ(name.find("timeGranulatedOperation"), std::string::npos) << name;
    EXPECT_EQ(ClocksWorked(Results("steps.txt")["drill3"]), "0 1 2 3 4 5");
}

} // namespace file_plans_test
