// Opening and closing conditions: the windows against the clock, the model's
// predicates and their per-pass cache, the optional containers.

#include <string>

#include <gtest/gtest.h>

#include "activity/plans/PlanDynamics.h"
#include "activity/registry/LayerOptions.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

namespace opening_conditions_test {

using zk_test::PlanWorld;

// One counter and one answer serve all activities given CountedOpening, so a test must reset both
// before it starts counting.
int gOpeningAsked = 0;
bool gOpeningAnswer = false;
bool CountedOpening(EntityMethod*)
{
    ++gOpeningAsked;
    return gOpeningAnswer;
}
bool RefuseClosing(EntityMethod*) { return false; }
bool Refuse(EntityMethod*) { return false; }
bool Agree(EntityMethod*) { return true; }

TEST(OpeningConditions, WithoutPredicatesOrBoundsOpenAtEveryClockAndCloseFromZero)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    // An unset bound must not act as a date, so the answers are the same at 0 and at the largest
    // int.
    for (int clock : {0, 1, 1000, Z_INTMAX - 1, Z_INTMAX}) {
        pCurrentSim->Clock(clock);
        EXPECT_TRUE(a->IsOpenConditionSatisfied()) << clock;
        EXPECT_TRUE(a->IsCloseConditionSatisfied()) << clock;
        EXPECT_FALSE(a->IsCloseConditionNoLongerSatisfiable()) << clock;
        EXPECT_FALSE(a->IsOpenConditionNoLongerSatisfiable()) << clock;
    }
    // A missing predicate is neither false nor true: it does not hold the activity back, but it
    // cannot be used as a reason to act either.
    EXPECT_TRUE(a->NotFalseOpeningPredicate());
    EXPECT_TRUE(a->NotFalseClosingPredicate());
    EXPECT_FALSE(a->TrueOpeningPredicate());
    EXPECT_FALSE(a->TrueClosingPredicate());
}

TEST(OpeningConditions, TheOpeningWindowAndTheEndWindow)
{
    PlanWorld w;
    pCurrentSim->SetEndClock(100);
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    a->SetIntVarValue(ZA_MIN_BEG_DATE, 10);
    a->SetIntVarValue(ZA_MAX_BEG_DATE, 20);
    a->SetIntVarValue(ZA_MIN_END_DATE, 30);
    a->SetIntVarValue(ZA_MAX_END_DATE, 40);
    struct Case {
        int clock;
        bool open, noLongerOpenable, close, noLongerClosable;
    };
    // Both windows include their ends: opening holds at 10 and 20 and is missed for good from 21,
    // closing holds at 30 and 40 and is missed from 41. Before a window the condition is merely
    // unsatisfied, so at 9 nothing is given up yet. The activity never changes situation here:
    // these conditions answer from the dates alone, which is why closing can be satisfied without
    // an opening.
    const Case cases[] = {
        {9, false, false, false, false},  {10, true, false, false, false}, {20, true, false, false, false},
        {21, false, true, false, false},  {30, false, true, true, false},  {40, false, true, true, false},
        {41, false, true, false, true},   {101, false, true, false, true},
    };
    for (const Case& c : cases) {
        pCurrentSim->Clock(c.clock);
        EXPECT_EQ(a->IsOpenConditionSatisfied(), c.open) << c.clock;
        EXPECT_EQ(a->IsOpenConditionNoLongerSatisfiable(), c.noLongerOpenable) << c.clock;
        EXPECT_EQ(a->IsCloseConditionSatisfied(), c.close) << c.clock;
        EXPECT_EQ(a->IsCloseConditionNoLongerSatisfiable(), c.noLongerClosable) << c.clock;
    }
}

TEST(OpeningConditions, PastTheSimulationEndNothingOpensOrClosesAnyMore)
{
    PlanWorld w;
    pCurrentSim->SetEndClock(50);
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    // The end clock itself still belongs to the simulation; only 51 is past it. With no date bound
    // set, nothing else could cause the answers below.
    pCurrentSim->Clock(50);
    EXPECT_FALSE(a->IsOpenConditionNoLongerSatisfiable());
    EXPECT_FALSE(a->IsCloseConditionNoLongerSatisfiable());
    pCurrentSim->Clock(51);
    EXPECT_TRUE(a->IsOpenConditionNoLongerSatisfiable());
    EXPECT_TRUE(a->IsCloseConditionNoLongerSatisfiable());
}

TEST(OpeningConditions, TheOpeningPredicateIsAskedOncePerPass)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    ActivityConjunction* plan = PlanWorld::Holding<ActivityConjunction>("plan", {a});
    // The plan gets the same predicate as its son, so the counter adds up the questions put to
    // both.
    a->SetOpenClosePredicates(CountedOpening, RefuseClosing);
    plan->SetOpenClosePredicates(CountedOpening, RefuseClosing);
    gOpeningAsked = 0;
    gOpeningAnswer = false;
    EXPECT_FALSE(a->IsOpenConditionSatisfied());
    gOpeningAnswer = true; // the model's state changes within the pass
    // The refusal stored by the first question is returned again, so an activity keeps one answer
    // for the whole pass even though the model would now agree.
    EXPECT_FALSE(a->IsOpenConditionSatisfied());
    EXPECT_FALSE(a->NotFalseOpeningPredicate());
    EXPECT_EQ(gOpeningAsked, 1);
    EXPECT_TRUE(a->TrueOpeningPredicate()); // not cached
    EXPECT_EQ(gOpeningAsked, 2);

    // The plan's own answer is cached too; the reset before the next pass
    // clears it with its sons'.
    EXPECT_TRUE(plan->NotFalseOpeningPredicate());
    EXPECT_EQ(gOpeningAsked, 3);
    // Called on the plan alone, the reset goes down to the son. Both must then ask again, which
    // brings the count from 3 to 5.
    plan->SetInDepthIsOpeningPredicateCheckedNotFalseToDefault();
    EXPECT_EQ(plan->GetIntVarValue(ZA_IS_OPENING_PREDICATE_CHECKED), 0);
    EXPECT_EQ(a->GetIntVarValue(ZA_IS_OPENING_PREDICATE_CHECKED), 0);
    EXPECT_TRUE(a->IsOpenConditionSatisfied());
    EXPECT_TRUE(plan->NotFalseOpeningPredicate());
    EXPECT_EQ(gOpeningAsked, 5);
    // The closing predicate is asked each time.
    EXPECT_FALSE(a->NotFalseClosingPredicate());
    // No date bound is set, so this refusal can only come from the predicate.
    EXPECT_FALSE(a->IsCloseConditionSatisfied());
}

// A root refused once by its opening predicate is asked again at the next
// pass.
TEST(OpeningConditions, ARootRefusedOnceIsAskedAgainAtTheNextPass)
{
    PlanWorld w;
    PrimitiveActivity* root = PlanWorld::New<PrimitiveActivity>("root");
    root->SetOpenClosePredicates(CountedOpening, nullptr);
    gOpeningAsked = 0;
    gOpeningAnswer = false;
    for (int pass = 0; pass < 2; ++pass) {
        // This reset starts a pass. Without it the second round would return the refusal stored in
        // the first and the model would not be asked.
        root->SetInDepthIsOpeningPredicateCheckedNotFalseToDefault();
        EXPECT_EQ(root->IsOpenConditionSatisfied(), pass == 1) << pass;
        // Changed only after the check, so the first pass sees a refusal and the second an
        // agreement.
        gOpeningAnswer = true;
    }
    EXPECT_EQ(gOpeningAsked, 2);
}

TEST(OpeningConditions, TheStatePredicatesGateTheOpening)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    a->AssignBody(ZA_MIN_BEG_STATE_PREDICATE, Refuse);
    EXPECT_FALSE(a->IsOpenConditionSatisfied());
    // No reset is needed between the two questions: unlike the opening predicate, the state
    // predicate answers with its new body at once.
    a->AssignBody(ZA_MIN_BEG_STATE_PREDICATE, Agree);
    EXPECT_TRUE(a->IsOpenConditionSatisfied());
    // Once the latest begin state is reached, the opening is not just refused but missed for good,
    // although the other state predicate still agrees. The two answers have to change together, or
    // the activity would wait for an opening that cannot come.
    a->SetIntConstValue(ZA_MAX_BEG_STATE_REACHED, 1);
    EXPECT_FALSE(a->IsOpenConditionSatisfied());
    EXPECT_TRUE(a->IsOpenConditionNoLongerSatisfiable());
}

TEST(OpeningConditions, AOneShotOptionalDropsAnActivityNotOpenValid)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    ActivityOptional* optional = PlanWorld::Holding<ActivityOptional>("optional", {a});
    // Merely being in an optional does not drop an activity; no date is set either, so the changes
    // below come from the two flags alone.
    EXPECT_FALSE(a->IsOpenConditionNoLongerSatisfiable());
    optional->SetIntConstValue(ZA_IS_ONE_SHOT, 1);
    EXPECT_TRUE(a->IsOpenConditionNoLongerSatisfiable());
    // Being open-valid at the time of the question is enough to keep the activity, even though its
    // container is one-shot.
    a->SetIntVarValue(ZA_IS_OPEN_VALID, 1);
    EXPECT_FALSE(a->IsOpenConditionNoLongerSatisfiable());
}

TEST(OpeningConditionsDeathTest, OptionalsThatDisagreeOnOneShotAreReported)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    ActivityOptional* once = PlanWorld::Holding<ActivityOptional>("once", {a});
    PlanWorld::Holding<ActivityOptional>("again", {a});
    // Only one of the two containers is made one-shot. The activity looks at all its optional
    // parents, and with contradictory answers there is no rule to apply, so the question itself
    // ends in a fatal report.
    once->SetIntConstValue(ZA_IS_ONE_SHOT, 1);
    ZK_EXPECT_FATAL_REPORT(a->IsOpenConditionNoLongerSatisfiable(), "ActivityIncludedInDisparateOptional",
                           "\n!!! L'activit\xc3\xa9 'a' est \xc3\xa9l\xc3\xa9ment de plusieurs");
}

TEST(OpeningConditions, AnIterationClosesByItsPredicateItsCountOrTheEnd)
{
    PlanWorld w;
    pCurrentSim->SetEndClock(100);
    ActivityIteration* it = PlanWorld::Holding<ActivityIteration>("it", {PlanWorld::New<PrimitiveActivity>("a")});
    pCurrentSim->Clock(50);
    // Unlike a primitive, which closes from zero when nothing is specified, an iteration with
    // neither predicate nor minimum stays open until the simulation end is passed: 50 is not
    // enough, 101 is.
    EXPECT_FALSE(it->IsCloseConditionSatisfied());
    pCurrentSim->Clock(101);
    EXPECT_TRUE(it->IsCloseConditionSatisfied());
    pCurrentSim->Clock(50);
    it->SetIntVarValue(ZA_MIN_NUMBER_OF_REPLICATIONS, 2);
    // One replication out of the required two does not allow the closing; the second one does, at
    // the same clock.
    it->SetIntVarValue(ZA_REPLICATION_COUNTER, 1);
    EXPECT_FALSE(it->IsCloseConditionSatisfied());
    it->SetIntVarValue(ZA_REPLICATION_COUNTER, 2);
    EXPECT_TRUE(it->IsCloseConditionSatisfied());
    // A closing predicate takes precedence over the count: with 2 of 2 replications done, its
    // refusal still keeps the iteration open.
    it->AssignBody(ZA_CLOSING_PREDICATE, Refuse);
    EXPECT_FALSE(it->IsCloseConditionSatisfied());
    // Outside its end window an iteration never closes.
    it->AssignBody(ZA_CLOSING_PREDICATE, Agree);
    // The clock is still 50, ten ticks before the earliest end, so even an agreeing predicate and
    // a full count cannot close it.
    it->SetIntVarValue(ZA_MIN_END_DATE, 60);
    EXPECT_FALSE(it->IsCloseConditionSatisfied());
}

TEST(OpeningConditions, AnActivityUnderAClosedIterationIsNotDropped)
{
    PlanWorld w;
    pCurrentSim->SetEndClock(10);
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    ActivityIteration* it = PlanWorld::Holding<ActivityIteration>("it", {a});
    pCurrentSim->Clock(11);
    // At 11, past the end clock 10, the son would normally be given up.
    EXPECT_TRUE(a->IsOpenConditionNoLongerSatisfiable());
    // Only the parent's situation changes, not the clock or the son, so the parent alone turns the
    // answer round.
    it->SetIntVarValue(ZA_SITUATION, CLOSED);
    EXPECT_FALSE(a->IsOpenConditionNoLongerSatisfiable());
}

TEST(OpeningConditions, RelationsAndPrimitivesWithoutSpecificationAreAuthorisedToClose)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    ActivityBefore* plan = PlanWorld::Holding<ActivityBefore>("plan", {a});
    // Nothing was specified that could hold the closing back, so both kinds of activity answer
    // yes.
    EXPECT_TRUE(a->IsClosedAuthorizedByOperation());
    EXPECT_TRUE(plan->IsClosedAuthorizedByOperation());
}

TEST(OpeningConditions, ConditionsWriteTheirAnswersWhileThePassLogs)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    // The flag is still down, so the same question that writes a line below must write nothing
    // here.
    std::string silent = zk_test::CaptureStdout([&] { a->IsOpenConditionSatisfied(); });
    EXPECT_EQ(silent, "");
    g_ZA_logUPS = 1;
    // One line is written for each question, in the order of the calls. The activity has no bound
    // and no predicate, so both conditions hold, nothing is missed and, with no latest begin, no
    // beginning can be late.
    std::string out = zk_test::CaptureStdout([&] {
        a->IsOpenConditionSatisfied();
        a->IsOpenConditionNoLongerSatisfiable();
        a->IsCloseConditionSatisfied();
        a->IsCloseConditionNoLongerSatisfiable();
        a->IsClosedAuthorizedByOperation();
        // Through the dispatch, which writes the answer.
        static_cast<Activity*>(a)->HasOperationNotBegunAtMaxBegDate();
    });
    // The flag is global and has to be lowered again, or later tests that capture output would
    // find these lines in it.
    g_ZA_logUPS = 0;
    EXPECT_EQ(out, "\n\t\t\t\tIsOpenConditionSatisfied de a -> 1"
                   "\n\t\t\t\tIsOpenConditionNoLongerSatisfiable de a -> 0"
                   "\n\t\t\t\tIsCloseConditionSatisfied de a -> 1"
                   "\n\t\t\t\tIsCloseConditionNoLongerSatisfiable de a -> 0"
                   "\n\t\t\t\tIsClosedAuthorizedByOperation de a -> 1"
                   "\n\t\t\t\tHasOperationNotBegunAtMaxBegDate de a -> 0");
}

TEST(OpeningConditions, APrimitiveWithoutOperationHasNotBegunOnceItsBeginningIsMissed)
{
    PlanWorld w;
    pCurrentSim->SetEndClock(100);
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    a->SetIntVarValue(ZA_MAX_BEG_DATE, 10);
    // With no operation attached the plain question is answered yes from the start, whatever the
    // latest begin date.
    EXPECT_TRUE(a->HasOperationNotBegun());
    pCurrentSim->Clock(10);
    // The latest begin date is itself still in time: at 10 the beginning is not yet missed, at 11
    // it is.
    EXPECT_FALSE(a->HasOperationNotBegunAtMaxBegDate());
    pCurrentSim->Clock(11);
    EXPECT_TRUE(a->HasOperationNotBegunAtMaxBegDate());
}

} // namespace opening_conditions_test
