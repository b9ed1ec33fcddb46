// The workshop in two blocks (tests/support/TwoBlockWorkshop.h) without an
// end clock: a plan that can no longer progress fails at the clock it fails
// at in one block, whichever block's plan closed first and whatever the
// pools share, and two plans that both close end the run with status 0 and
// the dates of one block. Each run is under a time limit (status 124 past
// it): a run that a closed block keeps going would reach only the largest
// clock, a day later.

#include <gtest/gtest.h>

#include <string>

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

    ProgramRun RunBounded() { return RunLimited(10); }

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

} // namespace two_block_stall_test
