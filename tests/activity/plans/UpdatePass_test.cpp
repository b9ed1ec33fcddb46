// The update pass on plans of primitive activities: opening at the earliest
// begin, dropping at a missed beginning, closing past the latest end, the
// model's method 104, the roots left asleep, and the "-LogUPS" window.

#include <string>

#include <gtest/gtest.h>

#include "activity/plans/PlanDynamics.h"
#include "activity/registry/LayerOptions.h"
#include "kernel/engine/Simulation.h"
#include "support/LayerReporterCases.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

namespace update_pass_test {

using zk_test::Hex32;
using zk_test::PlanWorld;

// A primitive activity, a plan of its own.
PrimitiveActivity* Leaf(const char* name) { return PlanWorld::New<PrimitiveActivity>(name); }

void Start(Activity* a)
{
    a->MakeReadyToRun();
    EXPECT_EQ(a->Situation(), WAITING);
}

TEST(UpdatePass, APrimitiveOpensAtItsEarliestBegin)
{
    PlanWorld w;
    PrimitiveActivity* a = Leaf("a");
    a->SetIntVarValue(ZA_MIN_BEG_DATE, 5);
    Start(a);
    for (int clock : {0, 4}) {
        pCurrentSim->Clock(clock);
        a->UpdateStatus();
        EXPECT_EQ(a->Situation(), WAITING) << clock;
    }
    pCurrentSim->Clock(5);
    a->UpdateStatus();
    EXPECT_EQ(a->Situation(), OPEN);
    EXPECT_EQ(a->GetIntVarValue(ZA_BEG_DATE), 5);
    // The per-pass caches are clean after the update.
    EXPECT_EQ(a->GetIntVarValue(ZA_IS_OPEN_VALID), 0);
    EXPECT_EQ(a->GetIntVarValue(ZA_LAST_VALIDATION_REQUEST), -9);
}

TEST(UpdatePassDeathTest, AWaitingRootPastItsLatestBeginFailsThePlan)
{
    PlanWorld w;
    PrimitiveActivity* a = Leaf("a");
    a->SetIntVarValue(ZA_MAX_BEG_DATE, 10);
    Start(a);
    pCurrentSim->Clock(10);
    a->UpdateStatus();
    EXPECT_EQ(a->Situation(), OPEN);
    PrimitiveActivity* late = Leaf("late");
    late->SetIntVarValue(ZA_MIN_BEG_DATE, 20);
    late->SetIntVarValue(ZA_MAX_BEG_DATE, 30);
    Start(late);
    pCurrentSim->Clock(31);
    ZK_EXPECT_FATAL_REPORT(late->UpdateStatus(), "PlanFailure", " plus jamais ouvrable");
}

TEST(UpdatePassDeathTest, AnOpenRootWhoseOperationHasNotBegunAtItsLatestBeginFails)
{
    PlanWorld w;
    pCurrentSim->SetEndClock(1000);
    PrimitiveActivity* a = Leaf("a");
    a->SetIntVarValue(ZA_MAX_BEG_DATE, 10);
    Start(a);
    a->UpdateStatus();
    ASSERT_EQ(a->Situation(), OPEN);
    pCurrentSim->Clock(11);
    ZK_EXPECT_FATAL_REPORT(a->UpdateStatus(), "PlanFailure", " plus jamais op\xc3\xa9rable");
}

TEST(UpdatePass, AnActivityInCoursePastItsLatestEndWithoutOperationCloses)
{
    PlanWorld w;
    pCurrentSim->SetEndClock(1000);
    PrimitiveActivity* a = Leaf("a");
    a->SetIntVarValue(ZA_MAX_END_DATE, 20);
    Start(a);
    a->UpdateStatus();
    ASSERT_EQ(a->Situation(), OPEN);
    a->TurnToInCourse();
    pCurrentSim->Clock(21);
    std::string out = zk_test::CaptureStdout([&] { a->UpdateStatus(); });
    EXPECT_EQ(a->Situation(), CLOSED);
    EXPECT_EQ(a->GetIntVarValue(ZA_END_DATE), 21);
    EXPECT_NE(out.find("fermee sans que l'operation ait demarre"), std::string::npos);
}

TEST(UpdatePassDeathTest, AnActivityThatCanNeverCloseFailsThePlanBeforeTheEnd)
{
    PlanWorld w;
    pCurrentSim->SetEndClock(1000);
    PrimitiveActivity* a = Leaf("a");
    a->SetIntVarValue(ZA_MAX_END_DATE, 20);
    Start(a);
    a->UpdateStatus();
    a->TurnToInCourse();
    // The model keeps it going: it is never validated closed.
    a->SetIntVarValue(ZA_DYNAMIC_ACTIVITY_TO_CONTINUE, 1);
    pCurrentSim->Clock(21);
    ZK_EXPECT_FATAL_REPORT(a->UpdateStatus(), "PlanFailure", "fermeture plus jamais possible");
}

TEST(UpdatePass, AtTheEndOfTheSimulationAnActivityThatCannotCloseOnlyWarns)
{
    PlanWorld w;
    PrimitiveActivity* a = Leaf("a");
    a->SetIntVarValue(ZA_MAX_END_DATE, 20);
    Start(a);
    a->UpdateStatus();
    a->TurnToInCourse();
    a->SetIntVarValue(ZA_DYNAMIC_ACTIVITY_TO_CONTINUE, 1);
    pCurrentSim->SetEndClock(21);
    pCurrentSim->Clock(21);
    gTraceActivityWarnings = 1;
    std::string out = zk_test::CaptureStdout([&] { a->UpdateStatus(); });
    gTraceActivityWarnings = 0;
    EXPECT_NE(out.find("' est encore ouverte en fin de simulation."), std::string::npos);
    EXPECT_EQ(a->Situation(), IN_COURSE);
}

int gMaxBegAsked = 0;
bool CountedMaxBegState(EntityMethod*)
{
    ++gMaxBegAsked;
    return false;
}

TEST(UpdatePass, MethodOneHundredFourIsAskedOncePerUpdate)
{
    PlanWorld w;
    PrimitiveActivity* a = Leaf("a");
    a->AssignBody(ZA_MAX_BEG_STATE_PREDICATE, CountedMaxBegState);
    Start(a);
    gMaxBegAsked = 0;
    a->UpdateStatus();
    EXPECT_EQ(gMaxBegAsked, 1);
    EXPECT_EQ(a->Situation(), OPEN);
    EXPECT_EQ(a->GetIntConstValue(ZA_MAX_BEG_STATE_REACHED), -9);
    a->UpdateStatus();
    EXPECT_EQ(gMaxBegAsked, 2);
}

TEST(UpdatePass, ASleepingRootIsNotUpdated)
{
    PlanWorld w;
    PrimitiveActivity* a = Leaf("a");
    PrimitiveActivity* other = Leaf("other");
    a->SetIntVarValue(ZA_IS_OPEN_VALID, 1);
    a->SetIntVarValue(ZA_LAST_VALIDATION_REQUEST, OPEN);
    a->GetEntityTabVarValue(ZA_VALIDATION_FROM)->push_back(other);
    a->UpdateStatus();
    EXPECT_EQ(a->Situation(), SLEEPING);
    EXPECT_EQ(a->GetIntVarValue(ZA_IS_OPEN_VALID), 1);
    EXPECT_EQ(a->GetIntVarValue(ZA_LAST_VALIDATION_REQUEST), OPEN);
    EXPECT_EQ(a->GetEntityTabVarValue(ZA_VALIDATION_FROM)->size(), 1);
}

TEST(UpdatePass, TheLogIsWrittenOnlyWithinItsWindow)
{
    PlanWorld w;
    PrimitiveActivity* a = Leaf("a");
    a->SetIntVarValue(ZA_MIN_BEG_DATE, 5);
    Start(a);
    std::string silent = zk_test::CaptureStdout([&] { a->UpdateStatus(); });
    EXPECT_EQ(silent, "");
    g_ZA_logUPS_begClock = 0;
    g_ZA_logUPS_endClock = 10;
    std::string out = zk_test::CaptureStdout([&] { a->UpdateStatus(); });
    const std::string x = Hex32(a);
    EXPECT_EQ(out, "\n\n>>> t=0 UpdateStatus de a (" + x + ")\tsit. : WAITING"
                   "\n\tValidateOpen de a (" + x + ") from this actFrom a"
                   "\n\t\t\t\tIsOpenConditionSatisfied de a -> 0"
                   "\n\t\tCheckOpenGeneralPrecondition de a from a -> 0"
                   "\n\tValidateOpen de a -> 0"
                   "\n\t\t\t\tIsOpenConditionNoLongerSatisfiable de a -> 0"
                   "\n---------------------"
                   "\na\t(" + x + ")\tWAITING"
                   "\n---------------------"
                   "\nFIN UpdateStatus de a (" + x + ")\tt=0\t new sit. : WAITING");
    EXPECT_EQ(g_ZA_logUPS, 1);
    pCurrentSim->Clock(11);
    std::string after = zk_test::CaptureStdout([&] { a->UpdateStatus(); });
    g_ZA_logUPS_endClock = -1;
    EXPECT_EQ(after, "");
    EXPECT_EQ(g_ZA_logUPS, 0);
    EXPECT_EQ(a->Situation(), OPEN);
}

TEST(UpdatePassDeathTest, AnOpenIterationWithAClosedSonEndsTheRun)
{
    PlanWorld w;
    PrimitiveActivity* son = Leaf("son");
    ActivityIteration* it = PlanWorld::Holding<ActivityIteration>("it", {son});
    it->SetIntVarValue(ZA_SITUATION, OPEN);
    son->SetIntVarValue(ZA_SITUATION, CLOSED);
    ZK_EXPECT_FATAL_ENDING(it->UpdateStatus(),
                           "\ncas inattendu : itération 'it'OPEN et activité itérée CLOSED "
                           "(en général SLEEPING ou WAITING)\n");
}

TEST(UpdatePass, CheckStillOpenAtSimulationEndWarnsForAnOpenActivity)
{
    PlanWorld w;
    PrimitiveActivity* a = Leaf("a");
    gTraceActivityWarnings = 1;
    EXPECT_EQ(zk_test::CaptureStdout([&] { a->CheckStillOpenAtSimulationEnd(); }), "");
    a->SetIntVarValue(ZA_SITUATION, OPEN);
    EXPECT_NE(zk_test::CaptureStdout([&] { a->CheckStillOpenAtSimulationEnd(); })
                  .find("\n!!! L'activit\xc3\xa9 'a' est encore ouverte en fin de simulation. !!!"),
              std::string::npos);
    gTraceActivityWarnings = 0;
}

} // namespace update_pass_test
