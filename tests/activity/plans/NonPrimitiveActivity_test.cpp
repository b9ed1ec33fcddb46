/*
 * Exercises the helpers that relations share when they react to their sons: narrowing a date
 * bound, reading a delay table, offering an update to a model's method and logging a check. Tests
 * call a helper directly on newly made activities, then compare its result with what was stored,
 * recorded or printed. The method bodies report through two globals, which must be reset before
 * each offer, and the log test relies on the global clock and trace flag.
 */
#include "activity/plans/NonPrimitiveActivity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity/registry/LayerOptions.h"
#include "kernel/attributes/Interval.h"
#include "kernel/engine/Method.h"
#include "kernel/registry/CoreTypes.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

using zk_test::PlanWorld;

namespace {

class RelationHooks : public ::testing::Test {
protected:
    PlanWorld world;
};

// --- narrowing a bound --------------------------------------------------------------------------

TEST_F(RelationHooks, BoundsAreNarrowedAgainstTheStoredValueThroughTheMonitors)
{
    const int M = Z_INTMAX;
    struct Case {
        const char* name;
        int id;
        std::vector<int> candidates;
        int stored;
        int written; // how many candidates were taken
    };
    // A bound not yet set holds -9, as the untouched ones show. Earliest bounds accept only a
    // larger value: 5 beats -9, 3 is refused, 8 beats 5, so two writes. Latest bounds accept only
    // a smaller one, so against -9 neither 40 nor 0 is taken. An equal value, the second 4, does
    // not count as a write.
    const std::vector<Case> cases = {
        {"an unset earliest begin is raised", 197, {5}, 5, 1},
        {"an earliest begin only rises", 197, {5, 3, 8}, 8, 2},
        {"an unset latest end is never lowered", 194, {40}, -9, 0},
        {"a latest begin only falls", 193, {0}, -9, 0},
        {"an earliest end only rises", 198, {4, 4, 6}, 6, 2},
    };
    for (const Case& c : cases) {
        // A new activity for each case, because writing one bound can fill in others.
        Activity* a = PlanWorld::New<PrimitiveActivity>("a");
        int written = 0;
        // The call returns 1 when the candidate is stored and 0 when it is refused, so the sum
        // counts the writes.
        for (int v : c.candidates)
            written += a->NarrowDateBound(c.id, v);
        EXPECT_EQ(a->GetIntVarValue(c.id), c.stored) << c.name;
        EXPECT_EQ(written, c.written) << c.name;
    }
    // The write of an earliest begin completes the window through its monitor.
    Activity* b = PlanWorld::New<PrimitiveActivity>("b");
    // Setting the earliest begin to 10 also sets the latest begin to the largest int and the
    // earliest end to 10. From then on a latest begin of 30 can be taken, which -9 would have
    // refused.
    b->NarrowDateBound(197, 10);
    EXPECT_EQ(b->GetIntVarValue(193), M);
    EXPECT_EQ(b->GetIntVarValue(198), 10);
    // A latest bound set by the window is then lowered.
    EXPECT_EQ(b->NarrowDateBound(193, 30), 1);
    EXPECT_EQ(b->GetIntVarValue(193), 30);
    EXPECT_EQ(b->NarrowDateBound(193, 35), 0);
}

// --- delay tables ---------------------------------------------------------------------------------

TEST_F(RelationHooks, DelayIntervalsAreReadInPlace)
{
    ActivityBefore* seq = PlanWorld::New<ActivityBefore>("seq");
    // An empty table means no delay was specified, which is an ordinary answer and not an error.
    EXPECT_EQ(seq->DelayInterval(207, 0, "ActivityBefore::UpdateIfSonOpen"), nullptr);
    seq->AddIntDomainValueElement(207, 2, 5);
    seq->AddIntDomainValueElement(207, 1, Z_INTMAX);
    IntInterval* second = seq->DelayInterval(207, 1, "ActivityBefore::UpdateIfSonOpen");
    ASSERT_NE(second, nullptr);
    // The pointer is the table's own element, not a copy, so a change made through it would change
    // the relation's delays.
    EXPECT_EQ(second, (*seq->GetIntDomainValue(207))[1]);
    // Emptiness is tested before the rank: rank 3 of an empty table gives null, whereas a rank
    // past the end of a filled table is fatal.
    EXPECT_EQ(seq->DelayInterval(159, 3, "ActivityBefore::UpdateIfSonClosed"), nullptr);
}

class RelationHooksDeathTest : public RelationHooks {};

TEST_F(RelationHooksDeathTest, AnIntervalBeyondTheTableIsReportedWithTheHooksName)
{
    // A table of one interval has only rank 0, so rank 1 is already outside. The name passed by
    // the caller is the one printed in the report.
    ZK_EXPECT_FATAL_REPORT(
        {
            ActivityOverlapping* o = PlanWorld::New<ActivityOverlapping>("o");
            o->AddIntDomainValueElement(206, 0, 3);
            o->DelayInterval(206, 1, "ActivityOverlapping::UpdateIfSonClosed");
        },
        "TabIndexOutOfRange", "\n!!! Dans 'ActivityOverlapping::UpdateIfSonClosed', acc\xe8s \xe0 l'indice 1 d'un tableau de 1");
}

// --- update methods --------------------------------------------------------------------------------

int gOfferedRank = -1;
int gOfferedMethod = 0;

// The rank travels as argument 54 for the opening methods and 55 for the closing ones, which is
// why there are two recorders.
void RecordOpenRank(EntityMethod* m)
{
    gOfferedMethod = m->ClassSymbol();
    gOfferedRank = m->GetIntArgValue(54);
}

void RecordClosedRank(EntityMethod* m)
{
    gOfferedMethod = m->ClassSymbol();
    gOfferedRank = m->GetIntArgValue(55);
}

void RecordReactivated(EntityMethod* m) { gOfferedMethod = m->ClassSymbol(); }

TEST_F(RelationHooks, UpdateMethodsAreOfferedWithTheSonsRank)
{
    ActivityOverlapping* o = PlanWorld::New<ActivityOverlapping>("o");
    ActivityInclusion* in = PlanWorld::New<ActivityInclusion>("in");
    ActivityIteration* it = PlanWorld::New<ActivityIteration>("it");
    // Without a body the default computation is to run.
    EXPECT_FALSE(o->OfferUpdateMethod(109, 2));
    struct Case {
        NonPrimitiveActivity* relation;
        int method;
        void (*body)(EntityMethod*);
        int rank;
        int expectedRank;
    };
    // Each recorder is paired with methods that carry its argument. The last one reads no rank, so
    // the -1 set before the offer must still be there, whatever rank was passed.
    const Case cases[] = {
        {o, 108, RecordOpenRank, 3, 3},
        {o, 109, RecordOpenRank, 1, 1},
        {o, 111, RecordClosedRank, 4, 4},
        {in, 110, RecordClosedRank, 2, 2},
        {it, 106, RecordReactivated, 0, -1},
    };
    for (const Case& c : cases) {
        c.relation->AssignBody(c.method, c.body);
        // Without this reset the last case would still see the 2 recorded by the case before it.
        gOfferedRank = -1;
        gOfferedMethod = 0;
        EXPECT_TRUE(c.relation->OfferUpdateMethod(c.method, c.rank)) << c.method;
        EXPECT_EQ(gOfferedMethod, c.method);
        EXPECT_EQ(gOfferedRank, c.expectedRank) << c.method;
    }
}

// --- check logs -------------------------------------------------------------------------------------

TEST_F(RelationHooks, ChecksLogUnderActLogOnly)
{
    pCurrentSim->Clock(9);
    ActivityConjunction* c = PlanWorld::New<ActivityConjunction>("c");
    PrimitiveActivity* s = PlanWorld::New<PrimitiveActivity>("s");
    EXPECT_EQ(zk_test::CaptureStdout([&] { c->LogCheck("CheckSonsIfOpen", nullptr, false, 1); }), "");
    gTraceActivityLogs = 1;
    std::string out = zk_test::CaptureStdout([&] {
        // The third argument tells whether the check takes a son. False prints empty parentheses;
        // true prints the son's name in quotes, or 0 when the son is null.
        c->LogCheck("CheckSonsIfWaiting", nullptr, false, 1);
        c->LogCheck("CheckIfSonClosed", s, true, 0);
        c->LogCheck("CheckSonsIfOpen", nullptr, true, 1);
    });
    // Lowered before the comparison, since the flag is global and would make later tests log too.
    gTraceActivityLogs = 0;
    EXPECT_EQ(out, "\n\t\tt = 9 'c'::CheckSonsIfWaiting() -> 1"
                   "\n\t\tt = 9 'c'::CheckIfSonClosed('s') -> 0"
                   "\n\t\tt = 9 'c'::CheckSonsIfOpen(0) -> 1");
}

} // namespace
