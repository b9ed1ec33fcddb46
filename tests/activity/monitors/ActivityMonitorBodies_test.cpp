/*
 * Tests how a write to one date bound of an activity completes or tightens the other three, and
 * how contradictory bounds end in a fatal report. A case lists writes as id and value pairs,
 * applied in order to a new activity, since the result depends on what earlier writes left behind.
 * The accepted cases compare the whole window, the rejected ones the report text. The minimum and
 * maximum replication counts of an iteration are checked in the same way.
 */
#include "activity/monitors/ActivityMonitorBodies.h"

#include <gtest/gtest.h>

#include <vector>

#include "kernel/registry/CoreTypes.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

using zk_test::PlanWorld;

namespace {

class ActivityDateWindow : public ::testing::Test {
protected:
    PlanWorld world;
};

// The window of an activity as its four bounds.
struct Window {
    int minBeg, maxBeg, minEnd, maxEnd;
    bool operator==(const Window& o) const
    {
        return minBeg == o.minBeg && maxBeg == o.maxBeg && minEnd == o.minEnd && maxEnd == o.maxEnd;
    }
};
std::ostream& operator<<(std::ostream& os, const Window& w)
{
    return os << "[" << w.minBeg << " " << w.maxBeg << "] [" << w.minEnd << " " << w.maxEnd << "]";
}

// Ids 197 and 193 hold the earliest and latest begin, 198 and 194 the earliest and latest end; the
// braces must keep the field order of Window.
Window WindowOf(Activity* a)
{
    return {a->GetIntVarValue(197), a->GetIntVarValue(193), a->GetIntVarValue(198), a->GetIntVarValue(194)};
}

struct DateWrite {
    int id;
    int value;
};

struct WindowCase {
    const char* name;
    std::vector<DateWrite> writes;
    Window expected;
};

TEST_F(ActivityDateWindow, WritesCompleteTheOtherBounds)
{
    const int M = Z_INTMAX;
    // M stands for a bound left open above. In the last row, the latest begin 40 gives [0 40] [0
    // M]; the latest end 30 then pulls the latest begin down to 30, as a begin may not lie after
    // the end.
    const std::vector<WindowCase> cases = {
        {"earliest begin on a fresh window", {{197, 10}}, {10, M, 10, M}},
        {"latest begin on a fresh window", {{193, 40}}, {0, 40, 0, M}},
        {"earliest end on a fresh window", {{198, 30}}, {0, M, 30, M}},
        {"latest end on a fresh window", {{194, 50}}, {0, 50, 0, 50}},
        {"latest end after an earliest begin", {{197, 10}, {194, 50}}, {10, 50, 10, 50}},
        {"an unset value keeps a set one", {{197, 20}, {197, -9}}, {20, M, 20, M}},
        {"an unset value over an unset one", {{197, -9}}, {-9, -9, -9, -9}},
        {"earliest begin pushes the earliest end", {{194, 50}, {198, 5}, {197, 12}}, {12, 50, 12, 50}},
        {"latest end lowers the latest begin", {{193, 40}, {194, 30}}, {0, 30, 0, 30}},
    };
    for (const WindowCase& c : cases) {
        Activity* a = PlanWorld::New<Activity>("a");
        for (DateWrite w : c.writes)
            a->SetIntVarValue(w.id, w.value);
        EXPECT_EQ(WindowOf(a), c.expected) << c.name;
    }
}

class ActivityDateWindowDeathTest : public ActivityDateWindow {};

TEST_F(ActivityDateWindowDeathTest, InconsistentBoundsAreReported)
{
    struct Case {
        const char* name;
        std::vector<DateWrite> writes;
        const char* window; // the dates the report compares
    };
    // The pair in conflict is printed as minimum then maximum, so [30 20] appears whichever of the
    // two was written first. The pair not being compared prints as -9 -9.
    const std::vector<Case> cases = {
        {"earliest begin over a latest begin", {{193, 20}, {197, 30}}, "[30 20]\tfin : [-9 -9]"},
        {"latest begin under an earliest begin", {{197, 30}, {193, 20}}, "[30 20]\tfin : [-9 -9]"},
        {"earliest end over a latest end", {{194, 20}, {198, 30}}, "[-9 -9]\tfin : [30 20]"},
        {"latest end under an earliest end", {{198, 30}, {194, 20}}, "[-9 -9]\tfin : [30 20]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZK_EXPECT_FATAL_REPORT(
            {
                Activity* a = PlanWorld::New<Activity>("a");
                for (DateWrite w : c.writes)
                    a->SetIntVarValue(w.id, w.value);
            },
            "BadEarliestLatestDates", c.window);
    }
}

// Both numbers start at the largest int: a fresh iteration takes its
// minimum before its maximum.
TEST_F(ActivityDateWindowDeathTest, AMinimumAboveTheMaximumOfReplicationsIsReported)
{
    // A minimum of 2 and a maximum of 5 agree; raising the minimum to 6 is what triggers the
    // report. The second block gets there from the other side, with a maximum of 3 written under a
    // minimum of 4.
    ZK_EXPECT_FATAL_REPORT(
        {
            ActivityIteration* it = PlanWorld::New<ActivityIteration>("it");
            it->SetIntVarValue(199, 2);
            it->SetIntVarValue(195, 5);
            it->SetIntVarValue(199, 6);
        },
        "BadNumberOfReplications", "'it' : \n    min : 6\tmax : 5");
    ZK_EXPECT_FATAL_REPORT(
        {
            ActivityIteration* it = PlanWorld::New<ActivityIteration>("it");
            it->SetIntVarValue(199, 4);
            it->SetIntVarValue(195, 3);
        },
        "BadNumberOfReplications", "'it' : \n    min : 4\tmax : 3");
}

} // namespace
