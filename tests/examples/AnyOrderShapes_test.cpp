// Any-order sequences written in the structure file in the shapes that go
// beyond a flat sequence of steps (the worked shop, examples/shop): a
// sequence replayed by an iteration, and a relation among a sequence's
// steps. Every step works in every round, and the plan closes.

#include <gtest/gtest.h>

#include <string>

#include "support/ExampleModelRun.h"
#include "support/FactoryExample.h"
#include "support/LayerResults.h"

namespace any_order_shapes_test {

using zk_test::ProgramRun;

// The shop's job1 and job3, as shop.str writes them.
const char* const kJob1 = "    ELEMENT activityBefore job1\n"
                          "      ELEMENT primitiveActivity saw1\n      END\n"
                          "      ELEMENT primitiveActivity drill1\n      END\n"
                          "      ELEMENT primitiveActivity paint1\n      END\n"
                          "    END\n";
const char* const kJob3 = "    ELEMENT activityBefore job3\n"
                          "      ELEMENT primitiveActivity drill3\n      END\n"
                          "      ELEMENT primitiveActivity saw3\n      END\n"
                          "    END\n";

class AnyOrderShapes : public zk_test::ShopRun {
protected:
    // The operations of step that ended, each "begDate-endDate " in the
    // order of operations.txt (begDate, endDate and situation after the
    // clock).
    std::string Worked(const std::string& step)
    {
        auto operations = Results("operations.txt");
        std::string rounds;
        for (const zk_test::TableRow& row : operations[step])
            if (row.size() > 3 && row[3] == "TERMINATED")
                rounds += row[1] + "-" + row[2] + " ";
        return rounds;
    }
};

// job3 an any-order sequence of drill3 and saw3, replayed twice by an
// iteration (minimum and maximum 2): as the iteration's son, or inside the
// conjunction the iteration replays. Round 1 is the shop's: drill3 at 0-1,
// saw3 at 2-3. The second round may begin one clock after the first closed
// and gets both steps back: drill3 at 4-5, saw3 at 6-7. Then the plan
// closes.
TEST_F(AnyOrderShapes, AnIteratedSequenceRunsEveryStepInEveryRound)
{
    struct Case {
        const char* relation;
        bool deep; // job3 inside a conjunction that the iteration replays
    };
    const Case cases[] = {
        {"activityBeforeAny", false},
        {"activityMeetingAny", false},
        {"activityBeforeAny", true},
        {"activityMeetingAny", true},
    };
    const std::string structure = Read("shop.str");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.relation) + (c.deep ? " inside a conjunction" : " as the son"));
        std::string job3 = std::string("ELEMENT ") + c.relation + " job3\n"
                           "          ELEMENT primitiveActivity drill3\n          END\n"
                           "          ELEMENT primitiveActivity saw3\n          END\n"
                           "        END\n";
        std::string rounds = "    ELEMENT activityIteration job3rounds\n"
                             "      SET minNumberOfReplications INT 2\n"
                             "      SET maxNumberOfReplications INT 2\n";
        rounds += c.deep ? "      ELEMENT activityConjunction round3\n        " + job3 + "      END\n"
                         : "        " + job3;
        rounds += "    END\n";
        Write("shop.str", structure);
        ASSERT_TRUE(Replace("shop.str", kJob3, rounds));
        ProgramRun run = Run();
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("\njobs CLOSED\n"), std::string::npos) << run.out;
        EXPECT_EQ(Worked("drill3"), "0-1 4-5 ");
        EXPECT_EQ(Worked("saw3"), "2-3 6-7 ");
    }
}

// The same iteration of job3 (as the iteration's son), with DRILL down at 0
// for 2 or not. Down, round 1 runs saw3 first (0-1) and drill3 after it
// (2-3). Round 2 is ordered as round 1 was, by the file and not by the round
// before: drill3, first listed, at 4-5 and saw3 at 6-7, as without the
// breakdown.
TEST_F(AnyOrderShapes, EachRoundOrdersItsStepsByTheFileNotByTheRoundBefore)
{
    struct Case {
        const char* relation;
        bool drillDown; // DRILL down at 0 for 2
        const char* drill3;
        const char* saw3;
    };
    const Case cases[] = {
        {"activityBeforeAny", true, "2-3 4-5 ", "0-1 6-7 "},
        {"activityMeetingAny", true, "2-3 4-5 ", "0-1 6-7 "},
        {"activityBeforeAny", false, "0-1 4-5 ", "2-3 6-7 "},
        {"activityMeetingAny", false, "0-1 4-5 ", "2-3 6-7 "},
    };
    const std::string structure = Read("shop.str");
    const std::string layer = Read("shop.layer");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.relation) + (c.drillDown ? ", DRILL down at 0 for 2" : ""));
        std::string rounds = std::string("    ELEMENT activityIteration job3rounds\n"
                                         "      SET minNumberOfReplications INT 2\n"
                                         "      SET maxNumberOfReplications INT 2\n"
                                         "      ELEMENT ") +
                             c.relation + " job3\n"
                             "        ELEMENT primitiveActivity drill3\n        END\n"
                             "        ELEMENT primitiveActivity saw3\n        END\n"
                             "      END\n"
                             "    END\n";
        Write("shop.str", structure);
        ASSERT_TRUE(Replace("shop.str", kJob3, rounds));
        Write("shop.layer", layer + (c.drillDown ? "EVENT resourceImmobilizationEvent\n  CLOCK 0\n  RESOURCE DRILL\n"
                                                   "  NEXT 1.0 2 2\nEND\n"
                                                 : ""));
        ProgramRun run = Run();
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("\njobs CLOSED\n"), std::string::npos) << run.out;
        EXPECT_EQ(Worked("drill3"), c.drill3);
        EXPECT_EQ(Worked("saw3"), c.saw3);
    }
}

// job1 an any-order sequence of saw1 and sub1, a relation of drill1 then
// paint1. Both candidates open at 0. saw1 starts first and sub1, put aside
// with its steps, comes after it: the steps work as in the shop (saw1 0-4,
// drill1 5, paint1 7-8). Or saw1 may not begin before 3: drill1 starts
// first (at 2, after drill3; with meeting-any sequences at 0, and drill3
// waits for DRILL), sub1 comes first and saw1 after it. Every step works
// once, and the plan closes.
TEST_F(AnyOrderShapes, ARelationAmongTheStepsRunsEachOfItsSteps)
{
    struct Case {
        const char* sequence;
        const char* sub1;
        bool saw1Later; // saw1's minBegDate 3
        const char* saw1;
        const char* drill1;
        const char* paint1;
    };
    const Case cases[] = {
        {"activityBeforeAny", "activityBefore", false, "0-4 ", "5-5 ", "7-8 "},
        {"activityBeforeAny", "activityBeforeAny", false, "0-4 ", "5-5 ", "7-8 "},
        {"activityBeforeAny", "activityMeetingAny", false, "0-4 ", "5-5 ", "7-8 "},
        {"activityMeetingAny", "activityBefore", false, "0-4 ", "5-5 ", "7-8 "},
        {"activityMeetingAny", "activityMeetingAny", false, "0-4 ", "5-5 ", "7-8 "},
        {"activityBeforeAny", "activityBefore", true, "8-9 ", "2-2 ", "6-7 "},
        {"activityMeetingAny", "activityMeetingAny", true, "8-9 ", "0-0 ", "6-7 "},
    };
    const std::string structure = Read("shop.str");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sequence) + " of saw1 and " + c.sub1 + " sub1" + (c.saw1Later ? ", saw1 from 3" : ""));
        std::string job1 = std::string("    ELEMENT ") + c.sequence + " job1\n" +
                           "      ELEMENT primitiveActivity saw1\n" +
                           (c.saw1Later ? "        SET minBegDate INT 3\n" : "") + "      END\n" +
                           "      ELEMENT " + c.sub1 + " sub1\n" +
                           "        ELEMENT primitiveActivity drill1\n        END\n"
                           "        ELEMENT primitiveActivity paint1\n        END\n"
                           "      END\n"
                           "    END\n";
        Write("shop.str", structure);
        ASSERT_TRUE(Replace("shop.str", kJob1, job1));
        ProgramRun run = Run();
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("\njobs CLOSED\n"), std::string::npos) << run.out;
        EXPECT_EQ(Worked("saw1"), c.saw1);
        EXPECT_EQ(Worked("drill1"), c.drill1);
        EXPECT_EQ(Worked("paint1"), c.paint1);
    }
}

} // namespace any_order_shapes_test
