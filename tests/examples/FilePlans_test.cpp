// Plans written in the input files that need more than nested routings: an
// any-order sequence whose steps are the ELEMENT blocks under it in the
// structure file (the workshop, examples/workshop_files), and a step repeated
// by an iteration, each round working as the layer file's OPERATION line says
// (the worked shop, examples/shop).

#include <gtest/gtest.h>

#include <string>
#include <utility>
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
// - A third step grind1 after weld1 in the file, on M1 as cut1 is (speed
//   1/2, either worker, J1): the three tie, and at every start the others
//   come back in the file's order. cut1 comes first, works at 0 and 1,
//   closes at 1; weld1 and grind1 open at 1, weld1 first, and weld1 works at
//   2 and 3, closing at 3 (grind1 sleeps from 2); grind1 opens again at 3
//   (its begDate) and works at 4 and 5. Both sequences close each step at
//   the end of its work, the next one beginning the clock after. job2 ends
//   at 5 too, and the update at 6 closes the plan.
TEST_F(AnyOrderFromFiles, TheElementsOfAnAnyOrderSequenceAreItsStepsInTheOrderTheyStart)
{
    struct Case {
        const char* relation;
        bool cut1Later; // cut1's minBegDate 2
        bool grind1;    // a third step grind1
        const char* dates;
        const char* cut1Worked;
        const char* weld1Worked;
        const char* grind1Worked;
    };
    const Case cases[] = {
        {"activityBeforeAny", false, false,
         "t = 6\ncut1 [0, 1]\nweld1 [1, 3]\ncut2 [0, 2]\nweld2 [3, 5]\njobs CLOSED\n", "0 1", "2 3", ""},
        {"activityMeetingAny", false, false,
         "t = 6\ncut1 [0, 1]\nweld1 [1, 3]\ncut2 [0, 2]\nweld2 [3, 5]\njobs CLOSED\n", "0 1", "2 3", ""},
        {"activityBeforeAny", true, false,
         "t = 6\ncut1 [2, 3]\nweld1 [0, 1]\ncut2 [0, 2]\nweld2 [3, 5]\njobs CLOSED\n", "2 3", "0 1", ""},
        {"activityMeetingAny", true, false,
         "t = 6\ncut1 [2, 3]\nweld1 [0, 2]\ncut2 [0, 2]\nweld2 [3, 5]\njobs CLOSED\n", "2 3", "0 1", ""},
        {"activityBeforeAny", false, true,
         "t = 6\ncut1 [0, 1]\nweld1 [1, 3]\ngrind1 [3, 5]\ncut2 [0, 2]\nweld2 [3, 5]\njobs CLOSED\n", "0 1", "2 3",
         "4 5"},
        {"activityMeetingAny", false, true,
         "t = 6\ncut1 [0, 1]\nweld1 [1, 3]\ngrind1 [3, 5]\ncut2 [0, 2]\nweld2 [3, 5]\njobs CLOSED\n", "0 1", "2 3",
         "4 5"},
    };
    const std::string structure = Read("workshop.str");
    const std::string layer = Read("workshop.layer");
    const std::string outputs = Read("workshop.os");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.relation) + (c.cut1Later ? ", cut1 from 2" : "") + (c.grind1 ? ", grind1" : ""));
        Write("workshop.str", structure);
        Write("workshop.layer", layer);
        Write("workshop.os", outputs);
        ASSERT_TRUE(Replace("workshop.str", "ELEMENT activityBefore job1", std::string("ELEMENT ") + c.relation + " job1"));
        if (c.cut1Later) {
            ASSERT_TRUE(Replace("workshop.str", "ELEMENT primitiveActivity cut1\n",
                                "ELEMENT primitiveActivity cut1\n        SET minBegDate INT 2\n"));
        }
        if (c.grind1) {
            ASSERT_TRUE(Replace("workshop.str", "      ELEMENT primitiveActivity weld1\n      END\n",
                                "      ELEMENT primitiveActivity weld1\n      END\n"
                                "      ELEMENT primitiveActivity grind1\n      END\n"));
            ASSERT_TRUE(Replace("workshop.layer", "OPERATION cut2 ",
                                "OPERATION grind1 timeGranulatedOperation grind1 STEP 1 SPEED 0.5\n"
                                "RESOURCES grind1 ANYONE 1 M1\n"
                                "PERFORMERS grind1 ANYONE 1 W1 W2\n"
                                "OBJECTS grind1 ANYONE 1 J1\n\n"
                                "OPERATION cut2 "));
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
        EXPECT_EQ(ClocksWorked(steps["grind1"]), c.grind1Worked);
    }
}

// job1 an any-order sequence of n tied steps s0 ... s(n-1), each of one
// clock (STEP 1 SPEED 1) with either worker on J1, all on M1 but s1, on M2;
// job2 left out. Alone or replayed by an iteration of two rounds, and M2
// down for one clock at the second clock of round 1 or of round 2, after
// that round's first step started and before its second. A round works one
// step a clock from its first clock, and at every start the steps left come
// back as candidates in the file's order, the first of them that can start
// starting: s0, s1, s2, ... in the file's order; with M2 down, s1 cannot
// start at the round's second clock, s2 starts in its place, and s1 at the
// third, when M2 is back: s0, s2, s1, s3, ... Round 2 begins the clock
// after round 1's last step.
TEST_F(AnyOrderFromFiles, TiedStepsStartInTheFilesOrderAtEveryStartOfEveryRound)
{
    enum Down { kNone, kRound1, kRound2 };
    struct Case {
        const char* relation;
        int steps;
        bool iterated;
        Down down;
    };
    const Case cases[] = {
        {"activityBeforeAny", 3, false, kNone},   {"activityBeforeAny", 4, false, kNone},
        {"activityBeforeAny", 5, false, kNone},   {"activityBeforeAny", 17, false, kNone},
        {"activityMeetingAny", 5, false, kNone},  {"activityBeforeAny", 4, false, kRound1},
        {"activityMeetingAny", 5, false, kRound1}, {"activityBeforeAny", 17, false, kRound1},
        {"activityBeforeAny", 3, true, kNone},    {"activityBeforeAny", 3, true, kRound1},
        {"activityMeetingAny", 4, true, kRound1}, {"activityBeforeAny", 5, true, kRound2},
        {"activityBeforeAny", 24, true, kRound1}, {"activityMeetingAny", 24, true, kRound2},
    };
    const std::string structure = Read("workshop.str");
    const std::string layer = Read("workshop.layer");
    const std::string outputs = Read("workshop.os");
    const std::string plan = "    ELEMENT activityBefore job1\n";
    const std::string pool = "  COMPONENT simpleResourcePool pool\n";
    const std::string firstOperation = "OPERATION cut1 ";
    const std::string ready = "# The plan may start.\n";
    ASSERT_NE(structure.find(plan), std::string::npos);
    ASSERT_NE(structure.find(pool), std::string::npos);
    ASSERT_NE(layer.find(firstOperation), std::string::npos);
    ASSERT_NE(layer.find(ready), std::string::npos);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.relation) + ", " + std::to_string(c.steps) + " steps" +
                     (c.iterated ? ", two rounds" : "") +
                     (c.down == kNone ? "" : c.down == kRound1 ? ", M2 down in round 1" : ", M2 down in round 2"));
        // The structure: the jobs' conjunction holding job1 alone.
        std::string sequence = std::string("ELEMENT ") + c.relation + " job1\n";
        std::string operations;
        for (int i = 0; i < c.steps; ++i) {
            std::string step = "s" + std::to_string(i);
            sequence += "        ELEMENT primitiveActivity " + step + "\n        END\n";
            operations += "OPERATION " + step + " timeGranulatedOperation " + step + " STEP 1 SPEED 1\n" +
                          "RESOURCES " + step + " ANYONE 1 " + (i == 1 ? "M2" : "M1") + "\n" + "PERFORMERS " + step +
                          " ANYONE 1 W1 W2\n" + "OBJECTS " + step + " ANYONE 1 J1\n\n";
        }
        sequence += "      END\n";
        std::string job1 = c.iterated ? "    ELEMENT activityIteration rounds\n"
                                        "      SET minNumberOfReplications INT 2\n"
                                        "      SET maxNumberOfReplications INT 2\n"
                                        "      " +
                                            sequence + "    END\n"
                                      : "    " + sequence;
        size_t from = structure.find(plan);
        size_t to = structure.find(pool);
        Write("workshop.str", structure.substr(0, from) + job1 + "  END\n" + structure.substr(to));
        // The directives: the steps' operations in place of the workshop's,
        // and the breakdown.
        int roundLength = c.steps;
        std::string directives =
            layer.substr(0, layer.find(firstOperation)) + operations + layer.substr(layer.find(ready));
        if (c.down != kNone)
            directives += "\nEVENT resourceImmobilizationEvent\n  CLOCK " +
                          std::to_string((c.down == kRound1 ? 0 : roundLength) + 1) +
                          "\n  RESOURCE M2\n  NEXT 1.0 1 1\nEND\n";
        Write("workshop.layer", directives);
        Write("workshop.os", outputs);
        ASSERT_TRUE(Replace("workshop.os", "  COLUMN situation 0\n",
                            "  COLUMN situation 0\n  COLUMN lastProceedOperationDate 0\n"));
        ProgramRun run = Run();
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("\njobs CLOSED\n"), std::string::npos) << run.out;
        // By step, the clocks it worked at, one a round.
        std::vector<std::string> expected(c.steps);
        for (int round = 0; round < (c.iterated ? 2 : 1); ++round) {
            std::vector<int> order;
            for (int i = 0; i < c.steps; ++i)
                order.push_back(i);
            if ((round == 0 && c.down == kRound1) || (round == 1 && c.down == kRound2))
                std::swap(order[1], order[2]);
            for (int p = 0; p < c.steps; ++p) {
                std::string& worked = expected[order[p]];
                worked += (worked.empty() ? "" : " ") + std::to_string(round * roundLength + p);
            }
        }
        auto steps = Results("jobs.txt");
        for (int i = 0; i < c.steps; ++i)
            EXPECT_EQ(ClocksWorked(steps["s" + std::to_string(i)]), expected[i]) << "s" << i;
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
