// Rules of docs/layer-guide.md that a modeller would read as faults of the
// run, each shown on the examples' files, edited:
// - an overlapping chain closes with its last son while its first is still
//   in course;
// - coending and equality fail the plan when their sons, started together,
//   cannot end at one clock;
// - a permanent step without operated objects closes at the next update,
//   and the step after it works in that clock;
// - conditions are asked per block, so two blocks use one machine at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ExampleModelRun.h"
#include "support/FactoryExample.h"
#include "support/LayerResults.h"
#include "support/Report.h"

namespace guide_rules_test {

using zk_test::ColumnChanges;
using zk_test::ProgramRun;
using zk_test::WorkshopDates;

// Writes an example's file back as the example has it, for a second case.
template <class ExampleRun>
class Restoring : public ExampleRun {
protected:
    void Restore(const std::string& file)
    {
        std::string example = std::string(ZK_SOURCE_DIR) + "/examples/" + this->mExample + "/model/";
        this->Write(file, zk_test::ReadFile(example + file));
    }
};

class GuideRulesWorkshop : public Restoring<zk_test::WorkshopFilesRun> {};
class GuideRulesShop : public Restoring<zk_test::ShopRun> {};

// The workshop's job1 made an overlapping chain, cut1 at speed 0.1 (ten
// steps of work): weld1 opens one clock unit after cut1 and ends its work
// at 2, but may close only once cut1 is closed; the chain itself closes
// with its last son at the next update, 3, and weld1 with it. cut1 is left
// IN_COURSE with no end date: the decision of 3 no longer sees it, so its
// operation is suspended at 3, at 0.3, and the plan closes with job2 at 5.
TEST_F(GuideRulesWorkshop, AnOverlappingChainClosesWithItsLastSonWhileItsFirstIsInCourse)
{
    ASSERT_TRUE(Replace("workshop.str", "ELEMENT activityBefore job1", "ELEMENT activityOverlapping job1"));
    ASSERT_TRUE(Replace("workshop.layer", "cut1 STEP 1 SPEED 0.5", "cut1 STEP 1 SPEED 0.1"));
    Append("workshop.os", "WRITER TEXT activityOverlapping\n  COLUMN begDate 0\n  COLUMN endDate 0\n"
                          "  COLUMN situation 0\n  FILE chains.txt\nEND\n"
                          "WRITER TEXT operation\n  COLUMN situation 0\n  COLUMN achievementDegree 2\n"
                          "  FILE progress.txt\nEND\n");
    ProgramRun run = Run();
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(WorkshopDates(run.out), "t = 6\ncut1 [0, -9]\nweld1 [1, 3]\ncut2 [0, 2]\nweld2 [3, 5]\njobs CLOSED\n");
    auto chains = Results("chains.txt");
    EXPECT_EQ(ColumnChanges(chains["job1"], 3), "0: IN_COURSE, 3: CLOSED");
    auto steps = Results("jobs.txt");
    EXPECT_EQ(ColumnChanges(steps["cut1"], 3), "0: IN_COURSE");
    EXPECT_EQ(ColumnChanges(steps["weld1"], 3), "0: WAITING, 1: IN_COURSE, 3: CLOSED");
    auto progress = Results("progress.txt");
    EXPECT_EQ(ColumnChanges(progress["cut1"], 1), "0: EXECUTING, 3: SUSPENDED");
    EXPECT_EQ(ColumnChanges(progress["cut1"], 2), "0: 0.10, 1: 0.20, 2: 0.30");
    EXPECT_EQ(ColumnChanges(progress["weld1"], 1), "1: EXECUTING, 2: TERMINATED");
}

// job1 made a coending or an equality: its sons open and start together at
// 0. With weld1 at speed 1, weld1's work ends at 0, and its closing is
// refused (cut1 cannot close at 0); cut1's ends at 1, one clock unit after
// weld1's, and the plan fails there. With both at 0.5 they end together at
// 1 and close.
TEST_F(GuideRulesWorkshop, CoendingAndEqualityFailWhenTheirSonsCannotEndAtOneClock)
{
    for (const char* relation : {"activityCoending", "activityEquality"}) {
        SCOPED_TRACE(relation);
        Restore("workshop.str");
        Restore("workshop.layer");
        ASSERT_TRUE(
            Replace("workshop.str", "ELEMENT activityBefore job1", std::string("ELEMENT ") + relation + " job1"));
        ProgramRun run = Run();
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(WorkshopDates(run.out),
                  "t = 6\ncut1 [0, 1]\nweld1 [0, 1]\ncut2 [0, 2]\nweld2 [3, 5]\njobs CLOSED\n");

        ASSERT_TRUE(Replace("workshop.layer", "weld1 STEP 1 SPEED 0.5", "weld1 STEP 1 SPEED 1"));
        run = Run({}, false);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.out.find("!!!============== PlanFailure ==============\n"
                               "!!! t:[1 2[ : \xc3\xa9" "chec du plan sur l'activit\xc3\xa9 cut1 (0x"),
                  std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("),\n    cause : les composantes de l'activit\xc3\xa9 m\xc3\xa8re ne peuvent pas "
                               "\xc3\xaatre ferm\xc3\xa9" "es \n    au m\xc3\xaame instant (job1).\n jobs job1\n"),
                  std::string::npos)
            << run.out;
        auto steps = Results("jobs.txt");
        EXPECT_EQ(ColumnChanges(steps["weld1"], 3), "0: IN_COURSE");
        EXPECT_EQ(ColumnChanges(steps["cut1"], 3), "0: IN_COURSE");
    }
}

// A permanent time operation (SPEED 1e-38) without OBJECTS: its step closes
// at the update of the clock unit after it opens, whether its operation
// worked or not, and the step after it opens in that update and works in
// that clock if it is served. drill3 works at 0 on DRILL with W1, closes at
// 1, and saw3 works at 1 with W1 (at 2 and 3 with drill3 at speed 0.5);
// drill3's operation is never TERMINATED. saw1, which never gets the saw,
// closes at 1 all the same, and drill1 opens at 1 and works at 2, once
// drill3 has freed DRILL.
TEST_F(GuideRulesShop, APermanentStepWithoutObjectsClosesAtTheNextUpdateAndItsSuccessorWorksThen)
{
    ASSERT_TRUE(Replace("shop.layer", "drill3 STEP 1 SPEED 0.5", "drill3 STEP 1 SPEED 1e-38"));
    ASSERT_TRUE(RemoveLines("shop.layer", "OBJECTS drill3 "));
    ProgramRun run = Run();
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(WorkshopDates(run.out).find("\ndrill3 [0, 1]\nsaw3 [1, 2]\njobs CLOSED\n"), std::string::npos)
        << run.out;
    auto steps = Results("steps.txt");
    EXPECT_EQ(ColumnChanges(steps["drill3"], 3), "0: IN_COURSE, 1: CLOSED");
    EXPECT_EQ(zk_test::ClocksWorked(steps["drill3"]), "0");
    EXPECT_EQ(ColumnChanges(steps["saw3"], 3), "0: SLEEPING, 1: IN_COURSE, 2: CLOSED");
    EXPECT_EQ(zk_test::ClocksWorked(steps["saw3"]), "1 2");
    auto operations = Results("operations.txt");
    EXPECT_EQ(ColumnChanges(operations["drill3"], 3), "0: EXECUTING");
    EXPECT_EQ(ColumnChanges(operations["drill3"], 4), "0: DRILL W1");
    EXPECT_EQ(ColumnChanges(operations["saw3"], 4), "1: SAW W1, 2: SAW W2");

    Restore("shop.layer");
    ASSERT_TRUE(Replace("shop.layer", "saw1 STEP 1 SPEED 0.5", "saw1 STEP 1 SPEED 1e-38"));
    ASSERT_TRUE(RemoveLines("shop.layer", "OBJECTS saw1 "));
    run = Run();
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(WorkshopDates(run.out), "t = 60\nsaw1 [0, 1]\ndrill1 [1, 2]\npaint1 [3, 7]\nsaw2 [0, 0]\npaint2 [1, 5]\n"
                                      "drill3 [0, 1]\nsaw3 [2, 3]\njobs CLOSED\n");
    steps = Results("steps.txt");
    EXPECT_EQ(ColumnChanges(steps["saw1"], 3), "0: OPEN, 1: CLOSED");
    EXPECT_EQ(zk_test::ClocksWorked(steps["saw1"]), "");
    EXPECT_EQ(ColumnChanges(steps["drill1"], 3), "1: OPEN, 2: CLOSED");
    EXPECT_EQ(zk_test::ClocksWorked(steps["drill1"]), "2");
    EXPECT_EQ(Results("operations.txt").count("saw1"), 0u);
}

// The workshop with both jobs' steps on M1 and a condition that lets a
// machine serve one operation at a time. In one block, M1 serves J2's steps
// first and cut1 begins at 6. With job2 moved to a plan of a second block,
// each block's decision gives M1 to its own step: cut1 and cut2 both work
// on M1 at 0 and 1, and weld1 and cut2 at 2.
TEST_F(GuideRulesWorkshop, ConditionsAreAskedPerBlockSoTwoBlocksUseOneMachineAtOnce)
{
    ASSERT_TRUE(Replace("workshop.layer", "RESOURCES cut2 ANYONE 1 M2", "RESOURCES cut2 ANYONE 1 M1"));
    ASSERT_TRUE(Replace("workshop.layer", "RESOURCES weld2 ANYONE 1 M2", "RESOURCES weld2 ANYONE 1 M1"));
    ASSERT_TRUE(Replace("workshop.layer", "READY jobs\n",
                        "CONDITION oneOperationPerMachine SHARING singleTool\n  COUNT operation > 1\nEND\n"
                        "READY jobs\n"));
    Append("workshop.os",
           "WRITER TEXT operation\n  COLUMN begDate 0\n  COLUMN resourcesUsed 0\n  FILE used.txt\nEND\n");
    ProgramRun run = Run();
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(WorkshopDates(run.out), "t = 10\ncut1 [0, 7]\nweld1 [8, 9]\ncut2 [0, 2]\nweld2 [3, 5]\njobs CLOSED\n");
    auto used = Results("used.txt");
    EXPECT_EQ(ColumnChanges(used["cut1"], 1), "6: 6");
    EXPECT_EQ(ColumnChanges(used["cut1"], 2), "6: M1 W2");

    const std::string job2 = "    ELEMENT activityBefore job2\n"
                             "      ELEMENT primitiveActivity cut2\n      END\n"
                             "      ELEMENT primitiveActivity weld2\n      END\n"
                             "    END\n";
    ASSERT_TRUE(Replace("workshop.str", job2, ""));
    Append("workshop.str", "NEW activitiesResourcesBlock block2\n  COMPONENT activityConjunction jobs2\n" + job2 +
                               "  END\n  COMPONENT simpleResourcePool pool2\n  END\nEND\n");
    ASSERT_TRUE(Replace("workshop.layer", "ELEMENTS pool M1 M2 W1 W2\n",
                        "ELEMENTS pool M1 M2 W1 W2\nELEMENTS blocks block2\nELEMENTS pools pool2\n"
                        "ELEMENTS pool2 M1 W1 W2\n"));
    ASSERT_TRUE(Replace("workshop.layer", "READY jobs\n", "READY jobs\nREADY jobs2\n"));
    run = Run();
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(WorkshopDates(run.out), "t = 6\ncut1 [0, 1]\nweld1 [2, 3]\ncut2 [0, 2]\nweld2 [3, 5]\njobs CLOSED\n");
    auto steps = Results("jobs.txt");
    EXPECT_EQ(ColumnChanges(steps["weld2"], 3), "0: SLEEPING, 2: WAITING, 3: IN_COURSE, 5: CLOSED");
    used = Results("used.txt");
    EXPECT_EQ(ColumnChanges(used["cut1"], 2), "0: M1 W2");
    EXPECT_EQ(ColumnChanges(used["cut2"], 2), "0: M1 W2");
    EXPECT_EQ(ColumnChanges(used["weld1"], 2), "2: M1 W2");
    EXPECT_EQ(ColumnChanges(used["weld2"], 2), "3: M1 W2");
}

} // namespace guide_rules_test
