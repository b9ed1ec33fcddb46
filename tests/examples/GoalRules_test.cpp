// Rules of docs/layer-guide.md on goals and on a choice between routings,
// shown on the workshop program's routes variant (examples/workshop_files,
// routes.str and routes.layer) and on its goals variant, edited:
// - a goal's future-value body is asked about every step of the set judged,
//   other jobs' steps included, and the largest answer is kept: the
//   example's body answers for its own step only, a body reading whatever
//   step it is given takes another job's machine load;
// - an anti-target scores 1 - its satisfaction to come, a target
//   (1 - its satisfaction now) x its satisfaction to come; a set whose
//   total is 0 is refused, and when every set is refused nothing runs and
//   the plan fails at the end clock; a threshold of -1 lets every set
//   through;
// - without a STRATEGY the final value is the lower of the two totals;
// - on a tie the first routing's set wins, even when it serves fewer steps;
// - a breakdown at the clock of the same resource's repair has no effect.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ExampleModelRun.h"
#include "support/FactoryExample.h"
#include "support/LayerResults.h"
#include "support/Report.h"

namespace goal_rules_test {

using zk_test::ChoquetLines;
using zk_test::ColumnChanges;
using zk_test::ProgramRun;
using zk_test::WorkshopDates;

// The routes variant: job1 is millA on M1 (load 2) or millB on M2 (load 0),
// job2 is mill2 on M3 (load 6); millA and mill2 need W1. The anti-targets
// loadA (millA) and loadB (millB) are fully satisfied from a load of 8.
class RoutesRun : public zk_test::ExampleModelRun {
protected:
    RoutesRun()
        : ExampleModelRun("workshop_files",
                          {"workshop.param", "workshop.simu", "workshop.os", "routes.str", "routes.dir"})
    {
    }
};

// The routes variant or the goals variant, for a table of cases.
struct Model : zk_test::ExampleModelRun {
    explicit Model(bool routes)
        : ExampleModelRun("workshop_files", {"workshop.param", "workshop.simu", "workshop.os",
                                             routes ? "routes.str" : "goals.str", routes ? "routes.dir" : "goals.dir"})
    {
    }
    void TestBody() override {}
    using ExampleModelRun::Read;
    using ExampleModelRun::Results;
    using ExampleModelRun::Run;
    using ExampleModelRun::SetUp;
    using ExampleModelRun::Write;
};

// The integrals of the Choquet lines, in their order.
std::vector<std::string> Integrals(const std::string& out)
{
    return zk_test::LinesStartingWith(ChoquetLines(out), "<------------ valeur int\xe9grale de Choquet = ");
}

const std::string kIntegral = "<------------ valeur int\xe9grale de Choquet = ";

// At 0 the consistent sets are {millA} and {millB, mill2}. The example's
// body answers for its own step: loadA 2 + 1 = 3, satisfaction 3/8, score
// 1 - 3/8 = 0.625; loadB 0 + 1 = 1, score 1 - 1/8 = 0.875; {millB, mill2}
// wins and both work at 0. A body reading whatever step it is given
// answers 7 for mill2 (M3's load 6, plus one), the largest answer: loadB's
// score falls to 1 - 7/8 = 0.125, {millA} wins, and mill2 waits for W1:
// the decision of 1 has mill2 alone, without goals (its final value 0).
TEST_F(RoutesRun, AGoalsBodyAnswersForItsOwnStepAndABodyReadingAnyStepTakesAnotherJobsLoad)
{
    ProgramRun run = Run({"-ActWarn"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(WorkshopDates(run.out), "t = 1\nmillA [0, -9]\nmillB [0, 0]\nmill2 [0, 0]\njobs CLOSED\n");
    // The losing routing, one step, reads CANCELLED, and -ActWarn does not
    // name it at the end of the run.
    EXPECT_EQ(ColumnChanges(Results("jobs.txt")["millA"], 3), "0: CANCELLED");
    EXPECT_EQ(run.out.find("encore ouverte"), std::string::npos) << run.out;
    EXPECT_EQ(Integrals(run.out),
              (std::vector<std::string>{kIntegral + "0.625", kIntegral + "0.625", kIntegral + "0.875",
                                        kIntegral + "0.875"}));
    run = RunProgram(ZK_WORKSHOP_FILES_LOAD_OF_ANY_STEP_PROGRAM);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(WorkshopDates(run.out), "t = 2\nmillA [0, 0]\nmillB [0, -9]\nmill2 [0, 1]\njobs CLOSED\n");
    EXPECT_EQ(Integrals(run.out),
              (std::vector<std::string>{kIntegral + "0.625", kIntegral + "0.625", kIntegral + "0.125",
                                        kIntegral + "0.125", kIntegral + "0.000"}));
}

// Every set refused: the anti-targets fully satisfied to come (both
// machines at load 7, 8 once the step is done, score 0), or the goals
// variant's targets already met (their core from 0: satisfaction now 1,
// score 0). No step ever works, mill2 and the goal-less steps included;
// the plan waits to the end clock, 60, and fails there with the cause of a
// step open and never started.
TEST(GoalRules, WhenEverySetIsRefusedNothingRunsAndThePlanFailsAtTheEndClock)
{
    struct Case {
        const char* name;
        bool routes;
        std::vector<std::pair<std::string, std::string>> edits; // structure file: from, to
        const char* idle;                                       // a step that never works
    };
    const std::vector<Case> cases = {
        {"anti-targets fully satisfied to come", true,
         {{"SET load INT 2", "SET load INT 7"}, {"SET load INT 0", "SET load INT 7"}}, "mill2"},
        {"targets already met", false, {{"SET intInfCore INT 4", "SET intInfCore INT 0"}}, "cut2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model model(c.routes);
        model.SetUp();
        const std::string structure = c.routes ? "routes.str" : "goals.str";
        for (const auto& [from, to] : c.edits) {
            std::string text = model.Read(structure);
            size_t at;
            ASSERT_NE(text.find(from), std::string::npos);
            while ((at = text.find(from)) != std::string::npos)
                text.replace(at, from.size(), to);
            model.Write(structure, text);
        }
        ProgramRun run = model.Run({}, false);
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        EXPECT_NE(run.out.find(zk_test::PlanFailureOn("60 61[", "jobs")), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("cause : activit\xc3\xa9 plus jamais op\xc3\xa9rable"), std::string::npos);
        EXPECT_EQ(ColumnChanges(model.Results("jobs.txt")[c.idle], 3), "0: OPEN");
    }
}

// The same refused sets with the strategy's threshold at -1: a total of 0
// is above it, every set goes through, and the tie goes to the first set,
// {millA}.
TEST_F(RoutesRun, AThresholdOfMinusOneLetsEverySetThrough)
{
    ASSERT_TRUE(Replace("routes.str", "SET load INT 2", "SET load INT 7"));
    ASSERT_TRUE(Replace("routes.str", "SET load INT 0", "SET load INT 7"));
    ASSERT_TRUE(Replace("routes.str", "    COMPONENT strategy strategy\n",
                        "    COMPONENT strategy strategy\n      SET activitySetSatisfactionThreshold DOUBLE -1\n"));
    ProgramRun run = Run();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(WorkshopDates(run.out), "t = 2\nmillA [0, 0]\nmillB [0, -9]\nmill2 [0, 1]\njobs CLOSED\n");
}

// Without STRATEGY both weights are 0: the final value is the lower of the
// two totals. Here the targets' total of a set without targets, 0 (just
// above), whatever the anti-targets' 0.625 or 0.875: the sets tie and the
// first, {millA}, is chosen; mill2 alone follows at 1.
TEST_F(RoutesRun, WithoutAStrategyTheFinalValueIsTheLowerOfTheTwoTotals)
{
    ASSERT_TRUE(RemoveLines("routes.layer", "STRATEGY"));
    ProgramRun run = Run();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(WorkshopDates(run.out), "t = 2\nmillA [0, 0]\nmillB [0, -9]\nmill2 [0, 1]\njobs CLOSED\n");
    EXPECT_EQ(Integrals(run.out),
              (std::vector<std::string>{kIntegral + "0.625", kIntegral + "0.000", kIntegral + "0.875",
                                        kIntegral + "0.000", kIntegral + "0.000"}));
}

// millB given a second anti-target on M2's load, loadB2, fully satisfied
// from a load of 4: it scores 1 - 1/4 = 0.75, below loadB's 0.875. The
// group {loadB, loadB2} weighs 1.0, and its integral is (1 - w) 0.75 +
// w 0.875, w the weight of loadB alone, the higher-scored: 0.875 at w 1,
// the same whatever loadB2's weight, 0.775 with loadB at 0.2.
TEST_F(RoutesRun, InAGroupOfTwoCriteriaOnlyTheHigherScoredOnesWeightCounts)
{
    Append("routes.str", "NEW intAntiTarget loadB2\n  SET intInfSupport INT 0\n  SET intInfCore INT 4\n"
                         "  SET intSupCore INT 4\n  SET intSupSupport INT 4\nEND\n");
    ASSERT_TRUE(Replace("routes.layer", "GOALS millB loadB\n", "OBSERVE loadB2 M2 load\nGOALS millB loadB loadB2\n"));
    const std::string unweighted = Read("routes.layer");
    struct Case {
        const char* weight;
        const char* integral;
    };
    for (const Case& c : std::vector<Case>{{"", "0.875"}, {"WEIGHT loadB2 0.1\n", "0.875"},
                                           {"WEIGHT loadB 0.2\n", "0.775"}}) {
        SCOPED_TRACE(c.weight);
        Write("routes.layer", unweighted);
        ASSERT_TRUE(Replace("routes.layer", "STRATEGY", std::string(c.weight) + "STRATEGY"));
        ProgramRun run = Run();
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        // {millA}'s integrals, then {millB, mill2}'s group and final value.
        EXPECT_EQ(Integrals(run.out), (std::vector<std::string>{kIntegral + "0.625", kIntegral + "0.625",
                                                                kIntegral + c.integral, kIntegral + c.integral}));
    }
}

// Without goals every set ties. job1's routings become alternatives in
// their order, each multiplied by job2's step: {millA, mill2} then
// {millB, mill2}; millA and mill2 both want W1, so the consistent sets are
// {millA} and {millB, mill2}, and the first routing's set wins the tie
// though it serves one step of two: mill2 waits while M3 and W2 stand idle.
TEST_F(RoutesRun, OnATieTheFirstRoutingsSetWinsEvenServingFewerSteps)
{
    ASSERT_TRUE(RemoveLines("routes.layer", "STRATEGY"));
    ASSERT_TRUE(RemoveLines("routes.layer", "GOALS"));
    ASSERT_TRUE(RemoveLines("routes.layer", "OBSERVE"));
    ProgramRun run = Run({"-LogMIL", "0-0"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(WorkshopDates(run.out), "t = 2\nmillA [0, 0]\nmillB [0, -9]\nmill2 [0, 1]\njobs CLOSED\n");
    EXPECT_EQ(zk_test::DecisionSets(run.out, "---------> fin MIL PHASE 2"),
              (std::vector<std::string>{"0: millA J1 M1 W1 | millB J1 M2 W2, mill2 J2 M3 W1"}));
}

// The workshop with M2 down at 1, repaired at 2, and down again at 2 for
// three clock units: the second breakdown comes at the clock of the first
// one's repair, and the repair makes M2 available again all the same. cut2
// loses clock 1 only and works at 0, 2 and 3.
class WorkshopRun : public zk_test::WorkshopFilesRun {};

TEST_F(WorkshopRun, ABreakdownAtTheClockOfTheSameResourcesRepairHasNoEffect)
{
    Append("workshop.layer", "EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M2\n  NEXT 1.0 1 1\nEND\n"
                                   "EVENT resourceImmobilizationEvent\n  CLOCK 2\n  RESOURCE M2\n  NEXT 1.0 3 3\nEND\n");
    ProgramRun run = Run();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(WorkshopDates(run.out), "t = 7\ncut1 [0, 1]\nweld1 [2, 3]\ncut2 [0, 3]\nweld2 [4, 6]\njobs CLOSED\n");
}

// The worked shop with SAW's hours in two slots, [0, 3[ and [3, 60[: at
// the edge of 3 every running operation is suspended, and saw3, chosen
// again, makes its last step of work and ends at 3. operations.txt writes
// a row per clock with the values at its end: saw3's rows are EXECUTING at
// 2 and TERMINATED at 3, with no SUSPENDED row.
class ShopRun : public zk_test::ShopRun {};

TEST_F(ShopRun, AnOperationSuspendedAtAnEdgeAndEndingThenHasOnlyItsTerminatedRow)
{
    Append("shop.str", "NEW recurrentAvailabilityTimetable sawHours\n"
                       "  ELEMENT availabilityTimeSlot s1\n    SET begDate INT 0\n    SET endDate INT 3\n  END\n"
                       "  ELEMENT availabilityTimeSlot s2\n    SET begDate INT 3\n    SET endDate INT 60\n  END\nEND\n");
    ASSERT_TRUE(Replace("shop.layer", "TIMETABLE paintHours PAINT\n",
                        "TIMETABLE paintHours PAINT\nTIMETABLE sawHours SAW\n"));
    ProgramRun run = Run({"-LogMIL", "3-3"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("preambule MIL2"), std::string::npos);
    auto operations = Results("operations.txt");
    EXPECT_EQ(ColumnChanges(operations["saw3"], 3), "2: EXECUTING, 3: TERMINATED");
    EXPECT_EQ(operations["saw3"].size(), 2u);
}

} // namespace goal_rules_test
