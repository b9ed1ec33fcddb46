// Date windows: own bounds combined with what the mothers impose and what the
// sons allow; the checks and printouts of a window; the resets.

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "activity/plans/PlanDynamics.h"
#include "kernel/registry/CoreTypes.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

namespace date_windows_test {

using zk_test::PlanWorld;

// Own bounds written past the monitors, so that a test can hold any window.
void PutOwn(Activity* a, int minBeg, int maxBeg, int minEnd, int maxEnd)
{
    // The last argument, 0, keeps the monitor out of the write. With it, writing one bound may
    // fill in others, and a window with some bounds left at -9 could not be held.
    a->SetIntVarValue(ZA_MIN_BEG_DATE, minBeg, 0);
    a->SetIntVarValue(ZA_MAX_BEG_DATE, maxBeg, 0);
    a->SetIntVarValue(ZA_MIN_END_DATE, minEnd, 0);
    a->SetIntVarValue(ZA_MAX_END_DATE, maxEnd, 0);
}

// The printouts identify an activity by the low 32 bits of its address in hexadecimal. That is at
// most eight digits, so 16 characters are enough.
std::string Hex(const void* p)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", Low32(p));
    return text;
}

TEST(DateWindows, NoBoundAnywhereGivesZeroAndUnbounded)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    ActivityConjunction* plan = PlanWorld::Holding<ActivityConjunction>("plan", {a});
    for (Activity* node : {static_cast<Activity*>(a), static_cast<Activity*>(plan)}) {
        // An unset bound is stored as -9; the full getters turn it into the widest window, 0 for
        // an earliest date and Z_INTMAX for a latest one.
        EXPECT_EQ(node->GetMinBegDate(), 0);
        EXPECT_EQ(node->GetMaxBegDate(), Z_INTMAX);
        EXPECT_EQ(node->GetMinEndDate(), 0);
        EXPECT_EQ(node->GetMaxEndDate(), Z_INTMAX);
    }
}

TEST(DateWindows, AMotherRaisesAnEarlierOwnEarliestBegin)
{
    struct Case {
        int own;
        int expected;
    };
    PlanWorld w;
    // Earliest bounds combine to the larger value: 5 with 8 gives 8, and 10 with 8 stays 10. The
    // own value -9 stands for unset and leaves 8.
    for (Case c : {Case{5, 8}, Case{10, 10}, Case{-9, 8}}) {
        PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
        ActivityConjunction* plan = PlanWorld::Holding<ActivityConjunction>("plan", {a});
        plan->SetIntVarValue(ZA_MIN_BEG_DATE, 8);
        if (c.own >= 0)
            a->SetIntVarValue(ZA_MIN_BEG_DATE, c.own);
        // The bound from up is the mother's alone, so it is 8 whatever the son holds.
        EXPECT_EQ(a->GetMinBegDateFromUp(), 8) << "own " << c.own;
        EXPECT_EQ(a->GetMinBegDateWithUp(), c.expected) << "own " << c.own;
        EXPECT_EQ(a->GetMinBegDate(), c.expected) << "own " << c.own;
    }
}

// A mother that sets no latest begin does not erase another mother's: the
// smallest defined answer wins; with a single mother that sets none, the
// bound from up stays unset.
TEST(DateWindows, AnUnsetLatestBoundFromOneMotherLeavesTheOthers)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    // A conjunction gives its sons no latest begin; an equality its own.
    ActivityConjunction* none = PlanWorld::Holding<ActivityConjunction>("none", {a});
    // Only the full getter replaces an unset bound by Z_INTMAX; the two partial ones keep -9 so
    // that it can still be told from a real bound.
    EXPECT_EQ(a->GetMaxBegDateFromUp(), -9);
    EXPECT_EQ(a->GetMaxBegDateWithUp(), -9);
    EXPECT_EQ(a->GetMaxBegDate(), Z_INTMAX);

    // The same son now has two mothers, each asked for its bound.
    ActivityEquality* twenty = PlanWorld::Holding<ActivityEquality>("twenty", {a});
    twenty->SetIntVarValue(ZA_MAX_BEG_DATE, 20);
    EXPECT_EQ(none->PropagateMaxBegDateToSon(a), -9);
    EXPECT_EQ(twenty->PropagateMaxBegDateToSon(a), 20);
    // As a number, -9 is smaller than 20, so the unset answer has to be skipped before the
    // smallest is taken.
    EXPECT_EQ(a->GetMaxBegDateFromUp(), 20);
    EXPECT_EQ(a->GetMaxBegDate(), 20);
}

TEST(DateWindows, WithoutMothersFromUpIsUnsetBelowAndUnboundedAbove)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    EXPECT_EQ(a->GetMinBegDateFromUp(), -9);
    // Differs from a son whose mother sets no latest begin: there the bound from up is -9, here,
    // with no mother at all, it is Z_INTMAX.
    EXPECT_EQ(a->GetMaxBegDateFromUp(), Z_INTMAX);
    EXPECT_EQ(a->GetMinEndDateFromUp(), -9);
    EXPECT_EQ(a->GetMaxEndDateFromUp(), Z_INTMAX);
    EXPECT_EQ(a->GetMinBegDateFromDown(), -9);
}

TEST(DateWindows, CombiningTakesTheTighterDefinedValue)
{
    struct Case {
        int bound, own, other, expected;
    };
    // Earliest bounds take the larger value and latest bounds the smaller, with -9 ignored on
    // either side: a latest end of 40 with -9 stays 40. Only two unset values give -9.
    const Case cases[] = {
        {ZA_MIN_BEG, -9, 8, 8},  {ZA_MIN_BEG, 5, -9, 5},   {ZA_MIN_BEG, 5, 8, 8},
        {ZA_MIN_END, 10, 8, 10}, {ZA_MAX_BEG, -9, -9, -9}, {ZA_MAX_BEG, 20, 30, 20},
        {ZA_MAX_END, 40, 30, 30}, {ZA_MAX_END, 40, -9, 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZA_CombineDateBound(c.bound, c.own, c.other), c.expected)
            << c.bound << " " << c.own << " " << c.other;
}

TEST(DateWindows, FullBoundsTakeWhatTheSonsAllow)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    // With a single son, the plan can begin no earlier than that son and end no later.
    ActivityBefore* plan = PlanWorld::Holding<ActivityBefore>("plan", {a});
    a->SetIntVarValue(ZA_MIN_BEG_DATE, 12);
    a->SetIntVarValue(ZA_MAX_END_DATE, 50);
    EXPECT_EQ(plan->GetMinBegDateFromDown(), 12);
    EXPECT_EQ(plan->GetMinBegDate(), 12);
    EXPECT_EQ(plan->GetMaxEndDate(), 50);
    plan->SetIntVarValue(ZA_MIN_BEG_DATE, 20);
    // The plan's own 20 is tighter than the 12 its son allows, so 20 wins.
    EXPECT_EQ(plan->GetMinBegDate(), 20);
}

TEST(DateWindows, PrintDatesWritesMaxForUnboundedLatestBounds)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    std::string out = zk_test::CaptureStdout([&] { a->PrintDates(); });
    EXPECT_EQ(out, "\nFenêtres pour l'activité 'a' (" + Hex(a) + ") :\ndébut : [0 max]\tfin : [0 max]\n");
    a->SetIntVarValue(ZA_MIN_BEG_DATE, 3);
    a->SetIntVarValue(ZA_MAX_BEG_DATE, 7);
    out = zk_test::CaptureStdout([&] { a->PrintLocalDates(); });
    // Only begin bounds were written, yet the earliest end reads 3 as well: it follows the
    // earliest begin. The latest end stays unbounded.
    EXPECT_EQ(out, "\nFenêtres pour l'activité 'a' (" + Hex(a) + ") :\ndébut : [3 7]\tfin : [3 max]\n");
}

struct WindowCase {
    const char* failing; // the test that fails
    int minBeg, maxBeg, minEnd, maxEnd;
    const char* report; // the bounds the report passes
};

// The four tests in turn; the report passes the bounds compared so far.
const WindowCase kBadWindows[] = {
    {"latest begin before earliest begin", 10, 5, 12, 20, "[10 5]\tfin : [-9 -9]"},
    {"earliest end before earliest begin", 10, 20, 5, 30, "[10 20]\tfin : [5 -9]"},
    {"latest end before earliest end", 0, 20, 30, 25, "[0 20]\tfin : [30 25]"},
    {"latest end before latest begin", 0, 20, 5, 10, "[0 20]\tfin : [5 10]"},
};

// Each window breaks one of four comparisons, made in a fixed order. For 10, 20, 5, 30 the first
// passes since 20 is not before 10, and the second fails since 5 is before 10; the latest end was
// not yet compared and is reported as -9.
TEST(DateWindowsDeathTest, CheckDatesReportsTheFirstFailingTest)
{
    PlanWorld w;
    for (const WindowCase& c : kBadWindows) {
        PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
        PutOwn(a, c.minBeg, c.maxBeg, c.minEnd, c.maxEnd);
        // The literal is cut after the escape because the b that follows is a hexadecimal digit
        // and would be read as part of it.
        std::string bytes = std::string("\n    d\xc3\xa9") + "but : " + c.report;
        // The activity has neither mothers nor sons, so its full window equals its own and both
        // checks must give the same report.
        ZK_EXPECT_FATAL_REPORT(a->CheckDates(), "BadEarliestLatestDates", bytes) << c.failing;
        ZK_EXPECT_FATAL_REPORT(a->CheckLocalDates(), "BadEarliestLatestDates", bytes) << c.failing;
    }
}

TEST(DateWindows, ChecksPassWhenABoundIsUnset)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    // Own latest begin and earliest end unset: every test that compares
    // them passes.
    PutOwn(a, 10, -9, -9, 30);
    // Only the own check is asked here: in the full window the unset earliest end would read 0,
    // which is before the earliest begin of 10.
    a->CheckLocalDates();
    // Unset own bounds read 0 and Z_INTMAX in the full window.
    PutOwn(a, -9, 20, -9, 30);
    a->CheckLocalDates();
    // The full window reads [0 20] and [0 30], which passes all the comparisons.
    a->CheckDates();
    PutOwn(a, -9, -9, -9, -9);
    a->CheckLocalDates();
    a->CheckDates();
    // A failed check ends in a fatal report, so reaching this line is the result.
    SUCCEED();
}

TEST(DateWindows, OpeningWindowGivesEarliestThenLatestBegin)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    a->SetIntVarValue(ZA_MIN_BEG_DATE, 4);
    a->SetIntVarValue(ZA_MAX_BEG_DATE, 9);
    // The table returned belongs to the caller, who deletes it below.
    Tableau<int>* window = a->OpeningWindow();
    ASSERT_EQ(window->size(), 2);
    EXPECT_EQ((*window)[0], 4);
    EXPECT_EQ((*window)[1], 9);
    delete window;
}

TEST(DateWindowsDeathTest, OpeningWindowReportsALatestBeginBeforeTheEarliest)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    PutOwn(a, 10, 5, -9, -9);
    ZK_EXPECT_FATAL_REPORT(a->OpeningWindow(), "BadEarliestLatestDates",
                           std::string("\n    d\xc3\xa9") + "but : [10 5]\tfin : [-9 -9]");
}

TEST(DateWindows, SetInDepthDatesToDefaultResetsTheSonsOnly)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    ActivityBefore* inner = PlanWorld::Holding<ActivityBefore>("inner", {a});
    ActivityBefore* plan = PlanWorld::Holding<ActivityBefore>("plan", {inner});
    plan->SetIntVarValue(ZA_MIN_BEG_DATE, 1);
    inner->SetIntVarValue(ZA_MIN_BEG_DATE, 2);
    a->SetIntVarValue(ZA_MAX_END_DATE, 30);
    plan->SetInDepthDatesToDefault();
    // The activity on which the reset is called keeps its own dates; only those beneath it, at any
    // depth, go back to unset.
    EXPECT_EQ(plan->OwnDate(ZA_MIN_BEG), 1);
    // The inner loop relies on the bound constants being consecutive from ZA_MIN_BEG to
    // ZA_MAX_END.
    for (Activity* son : {static_cast<Activity*>(inner), static_cast<Activity*>(a)})
        for (int bound = ZA_MIN_BEG; bound <= ZA_MAX_END; ++bound)
            EXPECT_EQ(son->OwnDate(bound), -9) << son->InstanceName() << " " << bound;
}

TEST(DateWindows, ResetMaxBegDateInDepthUnboundsEveryLatestBegin)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    ActivityBefore* plan = PlanWorld::Holding<ActivityBefore>("plan", {a});
    plan->ResetMaxBegDateInDepth();
    // This reset, unlike SetInDepthDatesToDefault, includes the activity it is called on, and it
    // writes Z_INTMAX, an explicit unbounded date, instead of -9.
    EXPECT_EQ(plan->OwnDate(ZA_MAX_BEG), Z_INTMAX);
    EXPECT_EQ(a->OwnDate(ZA_MAX_BEG), Z_INTMAX);
    // Through the monitor, which completes the window.
    EXPECT_EQ(a->OwnDate(ZA_MIN_BEG), 0);
}

} // namespace date_windows_test
