// The workshop in two blocks (tests/support/TwoBlockWorkshop.h) without an
// end clock: a plan that can no longer progress fails at the clock it fails
// at in one block, whichever block's plan closed first and whatever the
// pools share, and two plans that both close end the run with status 0 and
// the dates of one block. Each run is under a time limit (status 124 past
// it): a run that a closed block keeps going would reach only the largest
// clock, a day later.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ExampleModelRun.h"
#include "support/LayerResults.h"
#include "support/TwoBlockWorkshop.h"

namespace two_block_stall_test {

using zk_test::ProgramRun;

class TwoBlocksWithoutEnd : public zk_test::WorkshopFilesRun {
protected:
    void SetUp() override
    {
        zk_test::WorkshopFilesRun::SetUp();
        ASSERT_TRUE(RemoveLines("workshop.simu", "END"));
        mStructure = Read("workshop.str");
        mLayer = Read("workshop.layer");
    }

    // The files back to the workshop's in one block, every step of step
    // clock units, and resource down at 0 for good (none: "").
    void OneBlock(int step, const std::string& resource)
    {
        Write("workshop.str", mStructure);
        Write("workshop.layer", mLayer);
        while (step != 1 && Replace("workshop.layer", " STEP 1 SPEED", " STEP " + std::to_string(step) + " SPEED")) {
        }
        if (!resource.empty())
            Append("workshop.layer", "EVENT resourceImmobilizationEvent\n  CLOCK 0\n  RESOURCE " + resource + "\nEND\n");
    }

    void TwoBlocks(bool sharedWorkers)
    {
        for (const zk_test::FileEdit& e : zk_test::TwoBlockWorkshopEdits(sharedWorkers)) {
            if (e.from.empty())
                Append(e.file, e.to);
            else
                ASSERT_TRUE(Replace(e.file, e.from, e.to)) << e.file << ": " << e.from;
        }
    }

    // A third job in one block: cut3 then weld3 on M3 by W3, at J1's speed.
    void AddThirdJob()
    {
        ASSERT_TRUE(Replace("workshop.str", "NEW singleWorker W2\nEND\n",
                            "NEW singleWorker W2\nEND\nNEW job J3\nEND\nNEW singleTool M3\nEND\n"
                            "NEW singleWorker W3\nEND\n"));
        ASSERT_TRUE(Replace("workshop.str", kJob2, kJob2 + kJob3));
        ASSERT_TRUE(Replace("workshop.layer", "ELEMENTS pool M1 M2 W1 W2\n", "ELEMENTS pool M1 M2 M3 W1 W2 W3\n"));
        ASSERT_TRUE(Replace("workshop.layer", "# The plan may start.",
                            "OPERATION cut3 timeGranulatedOperation cut3 STEP 1 SPEED 0.5\n"
                            "RESOURCES cut3 ANYONE 1 M3\nPERFORMERS cut3 ANYONE 1 W3\nOBJECTS cut3 ANYONE 1 J3\n\n"
                            "OPERATION weld3 timeGranulatedOperation weld3 STEP 1 SPEED 0.5\n"
                            "RESOURCES weld3 ANYONE 1 M3\nPERFORMERS weld3 ANYONE 1 W3\nOBJECTS weld3 ANYONE 1 J3\n\n"
                            "# The plan may start."));
    }

    // From one block with the third job: the workshop's two blocks, and the
    // third job in a third block with pool3 holding M3 and W3.
    void ThreeBlocks(bool sharedWorkers)
    {
        ASSERT_TRUE(Replace("workshop.layer", "ELEMENTS pool M1 M2 M3 W1 W2 W3\n", "ELEMENTS pool M1 M2 W1 W2\n"));
        TwoBlocks(sharedWorkers);
        ASSERT_TRUE(Replace("workshop.str", kJob3, ""));
        Append("workshop.str", "\nNEW activitiesResourcesBlock block3\n  COMPONENT activityConjunction jobs3\n" + kJob3 +
                                   "  END\n  COMPONENT simpleResourcePool pool3\n  END\nEND\n");
        ASSERT_TRUE(Replace("workshop.layer", "ELEMENTS pool2 M2 W2\n",
                            "ELEMENTS pool2 M2 W2\nELEMENTS blocks block3\nELEMENTS pools pool3\n"
                            "ELEMENTS pool3 M3 W3\n"));
        ASSERT_TRUE(Replace("workshop.layer", "READY jobs2\n", "READY jobs2\nREADY jobs3\n"));
    }

    ProgramRun RunBounded() { return RunLimited(10); }

    const std::string kJob2 = "    ELEMENT activityBefore job2\n"
                              "      ELEMENT primitiveActivity cut2\n"
                              "      END\n"
                              "      ELEMENT primitiveActivity weld2\n"
                              "      END\n"
                              "    END\n";
    const std::string kJob3 = "    ELEMENT activityBefore job3\n"
                              "      ELEMENT primitiveActivity cut3\n"
                              "      END\n"
                              "      ELEMENT primitiveActivity weld3\n"
                              "      END\n"
                              "    END\n";

    std::string mStructure, mLayer;
};

// One job's machine down at 0 for good: that job never starts, and the run
// stalls once the other job's last step of work, at clock e, is done. Until
// e a step is pending, so the run waits; at e + 1 the first idle decision
// of the stalled plan's block, at e + 2 the second, with the plan as at
// e + 1: PlanFailure at [e + 2, e + 3[. In one block e is the last clock of
// the other job; in two blocks that job is the other block's plan, which
// closes at e. From then on the closed block still decides at every clock,
// and its decisions are not counted as progress, so the stalled plan fails
// at the same clock as in one block, whether its block decides before the
// closed one (M1 down: block, listed first) or after it (M2 down: block2).
// With STEP 1, job2 works cut2 [0, 2] and weld2 [3, 5] (e = 5), job1 cut1
// [0, 1] and weld1 [2, 3] (e = 3); with STEP 2, each step of work takes two
// clock units: cut2 [0, 5] and weld2 [6, 11] (e = 11), cut1 [0, 3] and weld1
// [4, 7] (e = 7).
TEST_F(TwoBlocksWithoutEnd, AStalledPlanFailsAtTheClockItFailsAtInOneBlock)
{
    struct Case {
        const char* down;    // the machine down for good
        bool sharedWorkers;  // W1 and W2 in both pools
        int step;            // every operation's STEP
        const char* window;  // the failure's clock
        const char* stalled; // the plan that fails in two blocks
    };
    const Case cases[] = {
        {"M1", false, 1, "7 8[", "jobs"},   {"M1", true, 1, "7 8[", "jobs"},
        {"M1", false, 2, "13 14[", "jobs"}, {"M1", true, 2, "13 14[", "jobs"},
        {"M2", false, 1, "5 6[", "jobs2"},  {"M2", true, 2, "9 10[", "jobs2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.down) + (c.sharedWorkers ? " shared" : "") + " STEP " + std::to_string(c.step));
        OneBlock(c.step, c.down);
        ProgramRun one = RunBounded();
        ASSERT_NE(one.status, 124) << "past the time limit";
        EXPECT_EQ(one.status, 1) << one.out;
        EXPECT_NE(one.out.find(zk_test::PlanFailureOn(c.window, "jobs")), std::string::npos) << one.out;
        EXPECT_NE(one.out.find(zk_test::kStalledCause), std::string::npos) << one.out;

        TwoBlocks(c.sharedWorkers);
        ProgramRun two = RunBounded();
        ASSERT_NE(two.status, 124) << "past the time limit";
        EXPECT_EQ(two.status, 1) << two.out;
        EXPECT_NE(two.out.find(zk_test::PlanFailureOn(c.window, c.stalled)), std::string::npos) << two.out;
        EXPECT_NE(two.out.find(zk_test::kStalledCause), std::string::npos) << two.out;
    }
}

// Nothing down: each block's plan closes, jobs at 3 and jobs2 at 5 (STEP 1;
// 7 and 11 with STEP 2), and the run ends with status 0 and the dates of
// one block. The update-situation event that follows the last close was
// posted while jobs2 was open: both blocks decide once more, with no plan
// left to finish, and neither closed plan is failed.
TEST_F(TwoBlocksWithoutEnd, TwoPlansThatBothCloseEndTheRunAsOneBlock)
{
    struct Case {
        bool sharedWorkers;
        int step;
    };
    const Case cases[] = {{false, 1}, {true, 1}, {false, 2}, {true, 2}};
    Append("workshop.os", "WRITER TEXT activityConjunction\n  COLUMN situation 0\n  FILE plans.txt\nEND\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sharedWorkers ? "shared" : "") + " STEP " + std::to_string(c.step));
        OneBlock(c.step, "");
        ProgramRun one = RunBounded();
        ASSERT_EQ(one.status, 0) << one.out;
        if (c.step == 1) {
            EXPECT_EQ(zk_test::WorkshopDates(one.out),
                      "t = 6\ncut1 [0, 1]\nweld1 [2, 3]\ncut2 [0, 2]\nweld2 [3, 5]\njobs CLOSED\n");
        }

        TwoBlocks(c.sharedWorkers);
        ProgramRun two = RunBounded();
        ASSERT_EQ(two.status, 0) << two.out;
        EXPECT_EQ(zk_test::WorkshopDates(two.out), zk_test::WorkshopDates(one.out));
        auto plans = Results("plans.txt");
        ASSERT_EQ(plans.count("jobs2"), 1u);
        EXPECT_EQ(zk_test::ColumnChanges(plans["jobs2"], 1), c.step == 1 ? "0: IN_COURSE, 5: CLOSED"
                                                                          : "0: IN_COURSE, 11: CLOSED");
        EXPECT_EQ(zk_test::ColumnChanges(plans["jobs"], 1), c.step == 1 ? "0: IN_COURSE, 3: CLOSED"
                                                                         : "0: IN_COURSE, 7: CLOSED");
    }
}

// A resource event at clock e, the last clock of work of a plan other than
// the stalled one, takes its block's pending steps off the agenda until the
// decisions at e post them again, so a block deciding at e may find the
// agenda bare while that plan still works. The stalled plan fails at the
// clock it fails at in one block all the same, with every date of one block:
// an idle decision counts only when its whole round was idle. Each case runs
// in one block, then in its blocks; a case of steps of several clock units
// runs their one-clock twins too (each STEP s SPEED v as STEP 1 SPEED v / s),
// which fail at the same clock with the same dates.
// - M2 down for good at 3, in the workshop's two blocks: weld2 never runs;
//   job1 works cut1 [0, 1] and weld1 [2, 3] (e = 3): [5 6[ on jobs2.
// - M1 down for good at 0, W1 down at 4 and back at 5: job1 never starts;
//   job2 works cut2 [0, 2] and weld2 [3, 5] (e = 5): [7 8[ on jobs, with
//   the workers shared or not.
// - A third job (cut3 then weld3 at J1's speed, on M3 by W3) in a third
//   block with pool3 holding M3 and W3, STEP 2: M3 down for good at 0
//   stops cut3; job1 works [0, 7], job2 cut2 [0, 5] and weld2 [6, 11]
//   (e = 11), and W3 breaks down at 11: [13 14[ on jobs3.
TEST_F(TwoBlocksWithoutEnd, AResourceEventAtAnotherPlansLastClockOfWorkMovesNoFailure)
{
    struct Event {
        const char* kind; // resourceImmobilizationEvent or resourceMobilizationEvent
        int clock;
        const char* resource;
    };
    struct Case {
        const char* name;
        int blocks;          // 2: the workshop's two blocks; 3: with a third job in a third block
        bool sharedWorkers;  // W1 and W2 in both first pools
        int step;            // every operation's STEP
        std::vector<Event> events;
        const char* window;  // the failure's clock
        const char* stalled; // the plan that fails in several blocks
    };
    const Case cases[] = {
        {"M2 down at 3", 2, false, 1, {{"resourceImmobilizationEvent", 3, "M2"}}, "5 6[", "jobs2"},
        {"M1 down at 0, W1 down at 4 to 5",
         2,
         false,
         1,
         {{"resourceImmobilizationEvent", 0, "M1"},
          {"resourceImmobilizationEvent", 4, "W1"},
          {"resourceMobilizationEvent", 5, "W1"}},
         "7 8[",
         "jobs"},
        {"M1 down at 0, W1 down at 4 to 5, shared workers",
         2,
         true,
         1,
         {{"resourceImmobilizationEvent", 0, "M1"},
          {"resourceImmobilizationEvent", 4, "W1"},
          {"resourceMobilizationEvent", 5, "W1"}},
         "7 8[",
         "jobs"},
        {"three blocks, STEP 2, M3 down at 0, W3 down at 11",
         3,
         false,
         2,
         {{"resourceImmobilizationEvent", 0, "M3"}, {"resourceImmobilizationEvent", 11, "W3"}},
         "13 14[",
         "jobs3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string events;
        for (const Event& e : c.events)
            events += std::string("EVENT ") + e.kind + "\n  CLOCK " + std::to_string(e.clock) + "\n  RESOURCE " +
                      e.resource + "\nEND\n";
        // The case in one block (twin: its one-clock twin), then in its
        // blocks; the results of the one-block run of the case's own steps.
        std::string oneBlockSteps;
        for (bool twin : {false, true}) {
            if (twin && c.step == 1)
                continue;
            SCOPED_TRACE(twin ? "one-clock twin" : "own steps");
            OneBlock(1, "");
            if (c.blocks == 3)
                AddThirdJob();
            if (twin) {
                // The speeds at STEP 2: J1's and J3's 0.5, J2's 0.333333333.
                ASSERT_EQ(c.step, 2) << "the twins' speeds are written for STEP 2";
                while (Replace("workshop.layer", " STEP 1 SPEED 0.5\n", " STEP 1 SPEED 0.25\n")) {
                }
                while (Replace("workshop.layer", " STEP 1 SPEED 0.333333333\n", " STEP 1 SPEED 0.1666666665\n")) {
                }
            } else {
                while (c.step != 1 &&
                       Replace("workshop.layer", " STEP 1 SPEED", " STEP " + std::to_string(c.step) + " SPEED")) {
                }
            }
            Append("workshop.layer", events);
            ProgramRun one = RunBounded();
            ASSERT_NE(one.status, 124) << "past the time limit";
            EXPECT_EQ(one.status, 1) << one.out;
            EXPECT_NE(one.out.find(zk_test::PlanFailureOn(c.window, "jobs")), std::string::npos) << one.out;
            EXPECT_NE(one.out.find(zk_test::kStalledCause), std::string::npos) << one.out;
            std::string oneDates = Read("results/jobs.txt");
            if (!twin)
                oneBlockSteps = oneDates;
            else
                EXPECT_EQ(oneDates, oneBlockSteps) << "the twin's dates";

            if (c.blocks == 3)
                ThreeBlocks(c.sharedWorkers);
            else
                TwoBlocks(c.sharedWorkers);
            ProgramRun several = RunBounded();
            ASSERT_NE(several.status, 124) << "past the time limit";
            EXPECT_EQ(several.status, 1) << several.out;
            EXPECT_NE(several.out.find(zk_test::PlanFailureOn(c.window, c.stalled)), std::string::npos)
                << several.out;
            EXPECT_NE(several.out.find(zk_test::kStalledCause), std::string::npos) << several.out;
            EXPECT_EQ(Read("results/jobs.txt"), oneDates) << "the dates of one block";
        }
    }
}

// A breakdown takes the pending steps of every block off the agenda, not
// only those of its resource's block; the decision it asks for is its own
// block's, and each other block's steps are chosen again by that block's
// decision at the same clock. M1, block's machine, down at 1 and back at
// 2: cut2, in block2 on M2, has its run ended at 1 (netDuration 1) and
// restarts at once (lastRestartingDate 1), and every date is the one
// block's (cut1 waits for M1: [0, 2]).
TEST_F(TwoBlocksWithoutEnd, ABreakdownInOneBlockStopsThePendingStepsOfEveryBlock)
{
    OneBlock(1, "");
    TwoBlocks(false);
    Append("workshop.layer", "EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M1\n  NEXT 1.0 1 1\nEND\n");
    Append("workshop.os", "WRITER TEXT operation\n  COLUMN situation 0\n  COLUMN netDuration 0\n"
                          "  COLUMN lastRestartingDate 0\n  FILE operations2.txt\nEND\n");
    ProgramRun run = RunBounded();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(zk_test::WorkshopDates(run.out),
              "t = 6\ncut1 [0, 2]\nweld1 [3, 4]\ncut2 [0, 2]\nweld2 [3, 5]\njobs CLOSED\n");
    auto operations = Results("operations2.txt");
    EXPECT_EQ(zk_test::ColumnChanges(operations["cut2"], 2), "0: _, 1: 1, 2: 2");
    EXPECT_EQ(zk_test::ColumnChanges(operations["cut2"], 3), "0: 0, 1: 1, 2: 2");
    EXPECT_EQ(zk_test::ColumnChanges(operations["cut1"], 3), "0: 0, 2: 2");
}

// A plan that closes by an update pass after a clock at which its block's
// decision was idle: the plan of the stalled one's round changes then, and
// a round counts from there, as in one block, whose plan's situation
// changes at that clock. In the workshop with the third job (STEP 1), job1
// made two rounds of an any-order sequence of cut1 and weld1 under the
// exclusive-resource conditions, and W3 down for good: job3 never starts.
// job1's last step of work ends at e, the iteration closes two clocks later
// (its last round's sequence first): the idle decisions after it count from
// the close, and jobs3 fails where jobs does in one block, every date as
// there, in three blocks as in one, whether job3 never starts or stops
// after cut3.
TEST_F(TwoBlocksWithoutEnd, APlanClosingAfterAnIdleRoundMovesNoFailure)
{
    struct Case {
        const char* name;
        bool sharedWorkers;  // W1 and W2 in both first pools
        int w3Down;          // the clock W3 goes down for good
        const char* window;  // the failure's clock
    };
    const Case cases[] = {
        {"W3 down at 0", false, 0, "10 11["},
        {"W3 down at 2", false, 2, "10 11["},
    };
    const std::string job1 = "    ELEMENT activityBefore job1\n"
                             "      ELEMENT primitiveActivity cut1\n"
                             "      END\n"
                             "      ELEMENT primitiveActivity weld1\n"
                             "      END\n"
                             "    END\n";
    const std::string rounds = "    ELEMENT activityIteration job1rounds\n"
                               "      SET minNumberOfReplications INT 2\n"
                               "      SET maxNumberOfReplications INT 2\n"
                               "      ELEMENT activityBeforeAny job1\n"
                               "        ELEMENT primitiveActivity cut1\n"
                               "        END\n"
                               "        ELEMENT primitiveActivity weld1\n"
                               "        END\n"
                               "      END\n"
                               "    END\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneBlock(1, "");
        AddThirdJob();
        ASSERT_TRUE(Replace("workshop.str", job1, rounds));
        ASSERT_TRUE(Replace("workshop.layer", "READY jobs\n",
                            "CONDITION oneOperationPerMachine SHARING singleTool\n  COUNT operation > 1\nEND\n"
                            "CONDITION oneOperationPerWorker SHARING singleWorker\n  COUNT operation > 1\nEND\n"
                            "READY jobs\n"));
        Append("workshop.layer", "EVENT resourceImmobilizationEvent\n  CLOCK " + std::to_string(c.w3Down) +
                                     "\n  RESOURCE W3\nEND\n");
        ProgramRun one = RunBounded();
        ASSERT_NE(one.status, 124) << "past the time limit";
        EXPECT_EQ(one.status, 1) << one.out;
        EXPECT_NE(one.out.find(zk_test::PlanFailureOn(c.window, "jobs")), std::string::npos) << one.out;
        EXPECT_NE(one.out.find(zk_test::kStalledCause), std::string::npos) << one.out;
        std::string oneDates = Read("results/jobs.txt");

        ThreeBlocks(c.sharedWorkers);
        ProgramRun three = RunBounded();
        ASSERT_NE(three.status, 124) << "past the time limit";
        EXPECT_EQ(three.status, 1) << three.out;
        EXPECT_NE(three.out.find(zk_test::PlanFailureOn(c.window, "jobs3")), std::string::npos) << three.out;
        EXPECT_NE(three.out.find(zk_test::kStalledCause), std::string::npos) << three.out;
        EXPECT_EQ(Read("results/jobs.txt"), oneDates) << "the dates of one block";
    }
}

} // namespace two_block_stall_test
