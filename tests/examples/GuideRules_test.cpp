// Rules of docs/layer-guide.md that a modeller would read as faults of the
// run, each shown on the examples' files, edited:
// - an overlapping chain closes with its last son while its first is still
//   in course;
// - coending and equality fail the plan when their sons, started together,
//   cannot end at one clock;
// - a permanent step without operated objects closes at the next update,
//   and the step after it works in that clock;
// - conditions are asked per block, so two blocks use one machine at once;
// - an optional step is taken or dropped at the first update it could open
//   only when the optional is one-shot, and a dropped one opens its
//   successor in that update;
// - a disjunction cancels the other routing, not its steps, which stay OPEN
//   and are no longer offered;
// - a timetable's edges come only while decisions read its resource's hours;
// - a long step ends with its one-clock twin only when its last step does
//   not overshoot and the power that works a step is the one that began it;
// - the events file's rows with an empty class name are the achievement
//   events of the long steps.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/ExampleModelRun.h"
#include "support/FactoryExample.h"
#include "support/LayerResults.h"
#include "support/Report.h"
#include "support/TempDir.h"

namespace guide_rules_test {

using zk_test::ColumnChanges;
using zk_test::ProgramRun;
using zk_test::ReadFile;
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

class GuideRulesWorkshop : public Restoring<zk_test::WorkshopFilesRun> {
protected:
    // job2 made two routings: a disjunction of route2a (cut2, weld2) and
    // route2b (cut2b, weld2b on M1, at speed 0.5); the routings' situations
    // go to routings.txt.
    void MakeJob2TwoRoutings()
    {
        ASSERT_TRUE(Replace("workshop.str",
                            "    ELEMENT activityBefore job2\n"
                            "      ELEMENT primitiveActivity cut2\n      END\n"
                            "      ELEMENT primitiveActivity weld2\n      END\n    END\n",
                            "    ELEMENT activityDisjunction job2\n"
                            "      ELEMENT activityBefore route2a\n"
                            "        ELEMENT primitiveActivity cut2\n        END\n"
                            "        ELEMENT primitiveActivity weld2\n        END\n      END\n"
                            "      ELEMENT activityBefore route2b\n"
                            "        ELEMENT primitiveActivity cut2b\n        END\n"
                            "        ELEMENT primitiveActivity weld2b\n        END\n      END\n    END\n"));
        std::string steps2b;
        for (const char* step : {"cut2b", "weld2b"})
            steps2b += std::string("OPERATION ") + step + " timeGranulatedOperation " + step +
                       " STEP 1 SPEED 0.5\nRESOURCES " + step + " ANYONE 1 M1\nPERFORMERS " + step +
                       " ANYONE 1 W1 W2\nOBJECTS " + step + " ANYONE 1 J2\n";
        ASSERT_TRUE(Replace("workshop.layer", "READY jobs\n", steps2b + "READY jobs\n"));
        Append("workshop.os", "WRITER TEXT activityBefore\n  COLUMN situation 0\n  FILE routings.txt\nEND\n");
    }
};
class GuideRulesShop : public Restoring<zk_test::ShopRun> {};

// The workshop's job1 made an overlapping chain, cut1 at speed 0.1 (ten
// steps of work): weld1 opens one clock unit after cut1 and ends its work
// at 2, but may close only once cut1 is closed, and so may the chain. cut1
// works to its end at 9 and closes then; the chain closes at the next
// update, 10, and weld1 with it. job2 is done at 5 as before.
TEST_F(GuideRulesWorkshop, AnOverlappingChainClosesWithItsLastSonOnceTheSonBeforeItIsClosed)
{
    ASSERT_TRUE(Replace("workshop.str", "ELEMENT activityBefore job1", "ELEMENT activityOverlapping job1"));
    ASSERT_TRUE(Replace("workshop.layer", "cut1 STEP 1 SPEED 0.5", "cut1 STEP 1 SPEED 0.1"));
    Append("workshop.os", "WRITER TEXT activityOverlapping\n  COLUMN begDate 0\n  COLUMN endDate 0\n"
                          "  COLUMN situation 0\n  FILE chains.txt\nEND\n"
                          "WRITER TEXT operation\n  COLUMN situation 0\n  COLUMN achievementDegree 2\n"
                          "  FILE progress.txt\nEND\n");
    ProgramRun run = Run();
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(WorkshopDates(run.out), "t = 10\ncut1 [0, 9]\nweld1 [1, 10]\ncut2 [0, 2]\nweld2 [3, 5]\njobs CLOSED\n");
    auto chains = Results("chains.txt");
    EXPECT_EQ(ColumnChanges(chains["job1"], 3), "0: IN_COURSE, 10: CLOSED");
    auto steps = Results("jobs.txt");
    EXPECT_EQ(ColumnChanges(steps["cut1"], 3), "0: IN_COURSE, 9: CLOSED");
    EXPECT_EQ(ColumnChanges(steps["weld1"], 3), "0: WAITING, 1: IN_COURSE, 10: CLOSED");
    auto progress = Results("progress.txt");
    EXPECT_EQ(ColumnChanges(progress["cut1"], 1), "0: EXECUTING, 9: TERMINATED");
    EXPECT_EQ(ColumnChanges(progress["cut1"], 2),
              "0: 0.10, 1: 0.20, 2: 0.30, 3: 0.40, 4: 0.50, 5: 0.60, 6: 0.70, 7: 0.80, 8: 0.90, 9: 1.00");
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

// The shop's drill1 wrapped in an optional (rework1), its opening predicate
// given by the structure file. saw1 closes at 5 and drill1 turns WAITING.
// A one-shot optional (isOneShot 1) asks its step once, at the update of 6:
// taken when it can open then, dropped when it cannot (its predicate false,
// or its earliest begin later); dropped, the step reads NO_LONGER_OPENABLE,
// the optional CANCELLED, and paint1 opens and works in that same update.
// Without isOneShot a predicate that stays false keeps drill1 WAITING to
// the end clock, in silence, status 0 and the plan IN_COURSE; the step is
// dropped only once its latest begin has passed (9, with closeToOpenDelays
// [1, 2]), and paint1 works at 9.
TEST_F(GuideRulesShop, AnOptionalStepIsAskedOnceWhenOneShotAndADroppedOneOpensItsSuccessorInTheSameUpdate)
{
    struct Case {
        const char* label;
        const char* oneShot;   // the optional's SET line, or ""
        const char* predicate; // drill1's BODY line, or ""
        const char* delays;    // job1's SET lines, or ""
        const char* dates;     // the program's dates
        const char* drill1;    // drill1's situations
        const char* rework1;   // the optional's situations
        const char* paint1;    // paint1's situations
    };
    const std::string others = "saw2 [0, 0]\npaint2 [1, 5]\ndrill3 [0, 1]\nsaw3 [2, 3]\n";
    const Case cases[] = {
        {"one-shot, the predicate true: taken", "SET isOneShot INT 1", "BODY openingPredicate TRUE", "",
         "drill1 [6, 6]\npaint1 [7, 8]\n", "5: WAITING, 6: CLOSED", "4: SLEEPING, 5: WAITING, 6: CLOSED",
         "4: SLEEPING, 6: WAITING, 7: IN_COURSE, 8: CLOSED"},
        {"one-shot, the predicate false: dropped", "SET isOneShot INT 1", "BODY openingPredicate FALSE", "",
         "drill1 [-9, -9]\npaint1 [6, 7]\n", "5: WAITING, 6: NO_LONGER_OPENABLE", "4: SLEEPING, 5: WAITING, 6: CANCELLED",
         "4: SLEEPING, 6: IN_COURSE, 7: CLOSED"},
        {"one-shot, the earliest begin later: dropped", "SET isOneShot INT 1", "",
         "SET closeToOpenDelays INTDOMAIN 3 5\nSET closeToOpenDelays INTDOMAIN 1 1\n",
         "drill1 [-9, -9]\npaint1 [6, 7]\n", "5: WAITING, 6: NO_LONGER_OPENABLE", "4: SLEEPING, 5: WAITING, 6: CANCELLED",
         "4: SLEEPING, 6: IN_COURSE, 7: CLOSED"},
        {"not one-shot, the predicate false: waits to the end clock", "", "BODY openingPredicate FALSE", "",
         "drill1 [-9, -9]\npaint1 [-9, -9]\n", "5: WAITING", "4: SLEEPING, 5: WAITING", "4: SLEEPING"},
        {"not one-shot, the predicate false: dropped past its latest begin", "", "BODY openingPredicate FALSE",
         "SET closeToOpenDelays INTDOMAIN 1 2\nSET closeToOpenDelays INTDOMAIN 1 1\n",
         "drill1 [-9, -9]\npaint1 [9, 10]\n", "5: WAITING", "4: SLEEPING, 5: WAITING, 9: CANCELLED",
         "4: SLEEPING, 9: IN_COURSE, 10: CLOSED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Restore("shop.str");
        Restore("shop.os");
        ASSERT_TRUE(Replace("shop.str",
                            "    ELEMENT activityBefore job1\n      ELEMENT primitiveActivity saw1\n      END\n"
                            "      ELEMENT primitiveActivity drill1\n      END\n",
                            std::string("    ELEMENT activityBefore job1\n") + c.delays +
                                "      ELEMENT primitiveActivity saw1\n      END\n"
                                "      ELEMENT activityOptional rework1\n" +
                                c.oneShot + "\n        ELEMENT primitiveActivity drill1\n" + c.predicate +
                                "\n        END\n      END\n"));
        Append("shop.os", "WRITER TEXT activityOptional\n  COLUMN situation 0\n  FILE optionals.txt\nEND\n");
        ProgramRun run = Run();
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err, "");
        bool open = std::string(c.paint1) == "4: SLEEPING";
        EXPECT_EQ(WorkshopDates(run.out), "t = 60\nsaw1 [0, 5]\n" + std::string(c.dates) + others +
                                              (open ? "jobs IN_COURSE\n" : "jobs CLOSED\n"));
        // Nothing says that the plan did not finish.
        EXPECT_EQ(zk_test::WithoutChoquetLines(run.out).find("!!!"), std::string::npos) << run.out;
        auto steps = Results("steps.txt");
        EXPECT_EQ(ColumnChanges(steps["drill1"], 3), c.drill1);
        EXPECT_EQ(ColumnChanges(steps["paint1"], 3), c.paint1);
        EXPECT_EQ(ColumnChanges(Results("optionals.txt")["rework1"], 1), c.rework1);
    }
}

// The workshop's job2 as two routings (a disjunction of route2a, cut2 then
// weld2, and route2b, cut2b then weld2b on M1): route2a starts at 0 and
// route2b reads CANCELLED from then, but its first step, OPEN since 0,
// stays OPEN to the end; the plan closes at 5. So -ActWarn's end-of-run
// warning names cut2b, and not weld2b, still SLEEPING.
TEST_F(GuideRulesWorkshop, ADisjunctionCancelsTheOtherRoutingWhoseStepsStayOpen)
{
    ASSERT_NO_FATAL_FAILURE(MakeJob2TwoRoutings());
    ProgramRun run = Run({"-ActWarn"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(WorkshopDates(run.out), "t = 6\ncut1 [0, 1]\nweld1 [2, 3]\ncut2 [0, 2]\nweld2 [3, 5]\n"
                                      "cut2b [0, -9]\nweld2b [-9, -9]\njobs CLOSED\n");
    auto routings = Results("routings.txt");
    EXPECT_EQ(ColumnChanges(routings["route2a"], 1), "0: IN_COURSE, 5: CLOSED");
    EXPECT_EQ(ColumnChanges(routings["route2b"], 1), "0: CANCELLED");
    auto steps = Results("jobs.txt");
    EXPECT_EQ(ColumnChanges(steps["cut2b"], 3), "0: OPEN");
    const std::string stillOpen = "' est encore ouverte en fin de simulation. !!!";
    EXPECT_NE(run.out.find("\n!!! L'activit\xc3\xa9 'cut2b" + stillOpen), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("weld2b" + stillOpen), std::string::npos);
    EXPECT_EQ(zk_test::LinesStartingWith(run.out, "!!! L'activit\xc3\xa9 '").size(), 1u);
}

// The same, with M2 down at 1 for three clock units: cut2, in course since
// 0, does no work at 1 to 3 and holds J2 at none of them; route2b is
// cancelled since 0, so its open cut2b is no longer offered and M1 never
// takes J2. cut2b stays OPEN and never works, and J2 is worked on route2a
// alone: cut2 at 0, 4 and 5, weld2 from 6 to 8.
TEST_F(GuideRulesWorkshop, ACancelledRoutingsOpenStepIsNeverStarted)
{
    ASSERT_NO_FATAL_FAILURE(MakeJob2TwoRoutings());
    Append("workshop.layer", "EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M2\n  NEXT 1.0 3 3\nEND\n");
    Append("workshop.os", "WRITER TEXT operation\n  COLUMN situation 0\n  COLUMN achievementDegree 2\n"
                          "  FILE progress.txt\nEND\n");
    ProgramRun run = Run();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(WorkshopDates(run.out), "t = 9\ncut1 [0, 1]\nweld1 [2, 3]\ncut2 [0, 5]\nweld2 [6, 8]\n"
                                      "cut2b [0, -9]\nweld2b [-9, -9]\njobs CLOSED\n");
    EXPECT_EQ(ColumnChanges(Results("routings.txt")["route2b"], 1), "0: CANCELLED");
    EXPECT_EQ(ColumnChanges(Results("jobs.txt")["cut2b"], 3), "0: OPEN");
    auto progress = Results("progress.txt");
    EXPECT_EQ(progress.count("cut2b"), 0u);
    EXPECT_EQ(ColumnChanges(progress["cut2"], 1), "0: EXECUTING, 5: TERMINATED");
    EXPECT_EQ(ColumnChanges(progress["cut2"], 2), "0: 0.33, 4: 0.67, 5: 1.00");
}

// The recurring break's saw (examples/recurring_break): a decision reads the
// saw's hours while saw1, which may use it, is open, and each read asks for
// a decision at the next edge. Once saw1 has closed at 10 nothing reads
// them: the edges stop at 11, and the run ends at the plan's last update,
// 12, or at 21 with drill1 at speed 0.1, long before the end clock (60).
// With saw1 still open at the end clock (08:20), the edges come to it.
TEST(GuideRules, ATimetablesEdgesComeOnlyWhileDecisionsReadItsHours)
{
    struct Case {
        const char* label;
        const char* from; // an edit of saw.layer, or ""
        const char* to;
        const char* end;   // the end clock, or "" as the example has it
        const char* dates; // the program's dates
        const char* edges; // the clocks of the decisions at the saw's edges
    };
    const Case cases[] = {
        {"the example", "", "", "", "t = 12\nsaw1 [0, 10]\ndrill1 [11, 11]\njobs CLOSED\n", "2 3 5 6 8 9 11"},
        {"drill1 at speed 0.1", "drill1 STEP 1 SPEED 1\n", "drill1 STEP 1 SPEED 0.1\n", "",
         "t = 21\nsaw1 [0, 10]\ndrill1 [11, 20]\njobs CLOSED\n", "2 3 5 6 8 9 11"},
        {"saw1 open at the end clock", "saw1 STEP 1 SPEED 0.125", "saw1 STEP 1 SPEED 0.01", "2026-03-02T08:20:00",
         "t = 20\nsaw1 [0, -9]\ndrill1 [-9, -9]\njobs IN_COURSE\n", "2 3 5 6 8 9 11 12 14 15 17 18 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        zk_test::TempDir dir;
        ASSERT_TRUE(zk_test::CopyExampleModel("recurring_break", dir.Path()));
        auto edit = [&](const std::string& file, const std::string& from, const std::string& to) {
            std::string text = ReadFile(dir.Path() + file);
            size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << file << ": " << from;
            std::ofstream(dir.Path() + file, std::ios::binary | std::ios::trunc) << text.replace(at, from.size(), to);
        };
        if (*c.from != '\0')
            edit("saw.layer", c.from, c.to);
        if (*c.end != '\0')
            edit("saw.simu", "END     2026-03-02T09:00:00", std::string("END     ") + c.end);
        edit("saw.os", "WRITER", "EVENTS all_eventClasses FILE events.txt\nWRITER");
        ProgramRun run = zk_test::RunInDirectory(dir.Path(), ZK_RECURRING_BREAK_PROGRAM,
                                                 {"saw.param", "saw.simu", "saw.os", "saw.str", "saw.dir", "-LogMIL", "0"},
                                                 true);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(WorkshopDates(run.out), c.dates);
        std::string edges;
        for (const std::string& line : zk_test::LinesStartingWith(run.out, ">> t = "))
            if (line.find("preambule MIL2") != std::string::npos)
                edges += (edges.empty() ? "" : " ") + line.substr(7, line.find(' ', 7) - 7);
        EXPECT_EQ(edges, c.edges);
        // The run's last event is at its last clock.
        std::string events = ReadFile(dir.Path() + "results/events.txt");
        std::string last = c.dates + 4; // after "t = "
        last = last.substr(0, last.find('\n'));
        EXPECT_EQ(events.substr(events.rfind('\t') + 1), last + "\n");
    }
}

// A long step and its one-clock twin (STEP 1, SPEED divided by the STEP) in
// the workshop. They end together when the work of the last step ends on
// the step's last clock unit and the power that works a step is the one
// that began it: weld2 in steps of 2 at 0.5 and its twin at 0.25 both read
// [3, 6]; W2 of power 2, cut2 worked by W1 alone in steps of 6 at 0.5 and
// its twin at 0.083333333 both read [0, 11]. Otherwise they differ:
// - the last step overshoots: each step adds SPEED times the power whatever
//   is left, so weld2 in steps of 2 at 0.4 takes ceil(1 / 0.4) = 3 steps,
//   6 clock units, [3, 8], and its twin at 0.2 ceil(2 / 0.4) = 5, [3, 7];
// - a step's share is fixed when it begins: cut2 in steps of 6 at 0.5
//   begins with W1 (power 1), and W2 (power 2) takes it over at 2, when
//   job1 is done; the first step still adds 0.5 at 5, the second 1 at 11:
//   [0, 11]; the twin adds 1/12 at 0 and 1, then 1/6 a clock unit from 2:
//   [0, 6].
TEST_F(GuideRulesWorkshop, AOneClockTwinEndsWithItsLongStepOnlyWithoutOvershootOrAChangeOfPower)
{
    struct Case {
        const char* label;
        const char* w2;        // W2's SET line, or ""
        const char* cut2Team;  // cut2's PERFORMERS candidates
        const char* from;      // the step's OPERATION line's work
        const char* longer;
        const char* twin;
        const char* longDates; // the step's dates, long and twin
        const char* twinDates;
        const char* used;      // the long step's resourcesUsed changes
        const char* shares;    // its achievementDegree changes
    };
    const Case cases[] = {
        {"weld2 in steps of 2 at 0.5", "", "W1 W2", "weld2 STEP 1 SPEED 0.333333333", "weld2 STEP 2 SPEED 0.5",
         "weld2 STEP 1 SPEED 0.25", "weld2 [3, 6]", "weld2 [3, 6]", "3: M2 W1, 4: M2 W2", "3: 0.00, 4: 0.50, 6: 1.00"},
        {"weld2 in steps of 2 at 0.4: the last step overshoots", "", "W1 W2", "weld2 STEP 1 SPEED 0.333333333",
         "weld2 STEP 2 SPEED 0.4", "weld2 STEP 1 SPEED 0.2", "weld2 [3, 8]", "weld2 [3, 7]", "3: M2 W1, 4: M2 W2",
         "3: 0.00, 4: 0.40, 6: 0.80, 8: 1.00"},
        {"cut2 in steps of 6 at 0.5 by W1 alone, W2 of power 2", "  SET power DOUBLE 2\n", "W1",
         "cut2 STEP 1 SPEED 0.333333333", "cut2 STEP 6 SPEED 0.5", "cut2 STEP 1 SPEED 0.083333333", "cut2 [0, 11]",
         "cut2 [0, 11]", "0: M2 W1", "0: 0.00, 5: 0.50, 11: 1.00"},
        {"cut2 in steps of 6 at 0.5, W2 of power 2 taking it over", "  SET power DOUBLE 2\n", "W1 W2",
         "cut2 STEP 1 SPEED 0.333333333", "cut2 STEP 6 SPEED 0.5", "cut2 STEP 1 SPEED 0.083333333", "cut2 [0, 11]",
         "cut2 [0, 6]", "0: M2 W1, 2: M2 W2", "0: 0.00, 5: 0.50, 11: 1.00"},
    };
    Append("workshop.os", "WRITER TEXT operation\n  COLUMN resourcesUsed 0\n  COLUMN achievementDegree 2\n"
                          "  FILE used.txt\nEND\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (const char* work : {c.longer, c.twin}) {
            Restore("workshop.str");
            Restore("workshop.layer");
            ASSERT_TRUE(Replace("workshop.str", "NEW singleWorker W2\n", std::string("NEW singleWorker W2\n") + c.w2));
            ASSERT_TRUE(Replace("workshop.layer", "PERFORMERS cut2 ANYONE 1 W1 W2",
                                std::string("PERFORMERS cut2 ANYONE 1 ") + c.cut2Team));
            ASSERT_TRUE(Replace("workshop.layer", c.from, work));
            ProgramRun run = Run();
            ASSERT_EQ(run.status, 0) << run.out << run.err;
            const char* dates = work == c.longer ? c.longDates : c.twinDates;
            EXPECT_NE(WorkshopDates(run.out).find(std::string("\n") + dates + "\n"), std::string::npos)
                << work << "\n" << run.out;
            EXPECT_NE(run.out.find("\njobs CLOSED\n"), std::string::npos);
            if (work != c.longer)
                continue;
            // The long step's shares, each added at its step's last clock
            // unit; who works it, noted at each clock unit it works (the
            // taken-over step: begun by W1, worked by W2 from 2; its first
            // share, 0.5, comes at 5).
            std::string step(c.longer, std::string(c.longer).find(' '));
            auto used = Results("used.txt");
            EXPECT_EQ(ColumnChanges(used[step], 1), c.used);
            EXPECT_EQ(ColumnChanges(used[step], 2), c.shares);
        }
    }
}

// A step of several clock units goes on at each clock unit it works, as
// its one-clock twin's steps do: the events file of the workshop with cut1
// in steps of 5 at 0.5 is its twin's (cut1 in steps of 1 at 0.1), a
// continuation at each clock unit, and no plain kernel event (a row with an
// empty class name, a blank before the date's tab) stands for a step's end.
TEST_F(GuideRulesWorkshop, ALongStepsEventsFileRowsAreItsOneClockTwins)
{
    std::string files[2];
    const char* const works[2] = {"cut1 STEP 5 SPEED 0.5", "cut1 STEP 1 SPEED 0.1"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(works[i]);
        Restore("workshop.layer");
        ASSERT_TRUE(Replace("workshop.layer", "cut1 STEP 1 SPEED 0.5", works[i]));
        ProgramRun run = Run();
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(WorkshopDates(run.out).find("\ncut1 [0, 9]\n"), std::string::npos);
        files[i] = Read("results/events.txt");
        EXPECT_TRUE(zk_test::LinesStartingWith(files[i], " \t").empty());
    }
    EXPECT_EQ(files[0], files[1]);
    EXPECT_EQ(zk_test::LinesStartingWith(files[0], "continuation d'un processus \t").size(), 14u);
}

} // namespace guide_rules_test
