// Runs without an end clock, read from an example's files: the stall check
// leaves going a plan that a timetable will let move later, whatever the
// pool holds, and runs that can reach only the largest clock end by
// themselves, in seconds (each run under a time limit: status 124 past it).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ExampleModelRun.h"
#include "support/LayerResults.h"

namespace stall_cases_test {

using zk_test::ProgramRun;

// The worked shop with no end clock.
class ShopWithoutEnd : public zk_test::ShopRun {
protected:
    void SetUp() override
    {
        zk_test::ShopRun::SetUp();
        ASSERT_TRUE(RemoveLines("shop.simu", "END"));
    }
};

// The workshop read from its files, with no end clock.
class WorkshopWithoutEnd : public zk_test::WorkshopFilesRun {
protected:
    void SetUp() override
    {
        zk_test::WorkshopFilesRun::SetUp();
        ASSERT_TRUE(RemoveLines("workshop.simu", "END"));
    }
};

// The booth opens at 20 (slots [20, 30[ and [32, 60[): paint2, open from 1,
// and paint1, open from 6, wait for it. Out of the pool, PAINT still serves
// them and the decisions at every clock read its hours, so the plan closes
// as with PAINT in the pool; only the run's last clock differs (the booth's
// edge at 30 asks its block for a decision when PAINT is in the pool).
TEST_F(ShopWithoutEnd, StepsWaitingForTheHoursOfAMachineOutOfThePoolAreRunWhenItOpens)
{
    struct Case {
        const char* pool; // the pool's line, or "" without one
        const char* last; // the run's last clock
    };
    const Case cases[] = {
        {"ELEMENTS pool SAW DRILL PAINT W1 W2\n", "t = 30\n"},
        {"ELEMENTS pool SAW DRILL W1 W2\n", "t = 25\n"},
        {"", "t = 25\n"},
    };
    ASSERT_TRUE(Replace("shop.str", "SET begDate INT 0\n    SET endDate INT 2\n",
                        "SET begDate INT 20\n    SET endDate INT 30\n"));
    ASSERT_TRUE(Replace("shop.str", "SET begDate INT 4\n    SET endDate INT 60\n",
                        "SET begDate INT 32\n    SET endDate INT 60\n"));
    const std::string layer = Read("shop.layer");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pool);
        Write("shop.layer", layer);
        ASSERT_TRUE(Replace("shop.layer", "ELEMENTS pool SAW DRILL PAINT W1 W2\n", c.pool));
        ProgramRun run = RunLimited(20);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(zk_test::WorkshopDates(run.out), std::string(c.last) +
                                                       "saw1 [0, 4]\n"
                                                       "drill1 [5, 5]\n"
                                                       "paint1 [6, 24]\n"
                                                       "saw2 [0, 0]\n"
                                                       "paint2 [1, 22]\n"
                                                       "drill3 [0, 1]\n"
                                                       "saw3 [2, 3]\n"
                                                       "jobs CLOSED\n");
    }
}

// The first update-situation event at 2147483646, its successor drawn 0 or 1
// later: at the largest clock it has none, whatever the draw, and the run
// ends there with the plan as it is.
TEST_F(WorkshopWithoutEnd, AnUpdateSituationEventWithAZeroDelayHasNoSuccessorAtTheLargestClock)
{
    ASSERT_TRUE(Replace("workshop.layer", "  CLOCK 0\n", "  CLOCK 2147483646\n  NEXT 1.0 0 1\n"));
    ProgramRun run = RunLimited(20);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(zk_test::WorkshopDates(run.out), "t = 2147483647\n"
                                               "cut1 [2147483646, 2147483647]\n"
                                               "weld1 [-9, -9]\n"
                                               "cut2 [2147483646, -9]\n"
                                               "weld2 [-9, -9]\n"
                                               "jobs IN_COURSE\n");
}

// M2 breaks down at 1 for good (its repair never occurs), and M1 reads a
// timetable of one slot that ends at the largest clock: available inside it
// (mode 1), J1's steps run and the plan stalls at 5, as without the
// timetable; available outside it (mode 0), M1 never serves, and the plan
// stalls at 2. The decision that the slot's end posts at the largest clock
// is not waited for.
TEST_F(WorkshopWithoutEnd, ASlotEndingAtTheLargestClockLeavesAStalledPlanToFail)
{
    struct Case {
        const char* mode; // the timetable's mode line
        const char* window;
    };
    const Case cases[] = {
        {"", "5 6["},
        {"  SET availabilityMode INT 1\n", "5 6["},
        {"  SET availabilityMode INT 0\n", "2 3["},
    };
    const std::string structure = Read("workshop.str");
    Append("workshop.layer", "TIMETABLE M1hours M1\n"
                             "EVENT resourceImmobilizationEvent\n"
                             "  CLOCK 1\n"
                             "  RESOURCE M2\n"
                             "  NEXT 0.0 2 2\n"
                             "END\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Write("workshop.str", structure + "NEW recurrentAvailabilityTimetable M1hours\n" + c.mode +
                                  "  ELEMENT availabilityTimeSlot always\n"
                                  "    SET begDate INT 0\n"
                                  "    SET endDate INT 2147483647\n"
                                  "  END\n"
                                  "END\n");
        ProgramRun run = RunLimited(20);
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find(zk_test::PlanFailureOn(c.window, "jobs")), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(zk_test::kStalledCause), std::string::npos) << run.out;
    }
}

} // namespace stall_cases_test
