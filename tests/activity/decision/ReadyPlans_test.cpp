// A ready plan that no update-situation event ran for, reported when the
// run ends (activity/decision/ReadyPlans.h), on the workshop built in code:
// not while the run may go on (a bounded Run with events still to come),
// so that a model may start the cycle itself after a first Run; not a plan
// that the cycle updated, however it ended, nor a plan that is not ready.

#include <gtest/gtest.h>

#include <string>

#include "activity/decision/DecisionEvents.h"
#include "activity/decision/DecisionStructure.h"
#include "activity/plans/PrimitiveActivity.h"
#include "kernel/engine/CoreEvent.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Event.h"
#include "support/Report.h"
#include "support/WorkshopWorld.h"

namespace {

class ReadyPlans : public ::testing::Test, protected zk_test::WorkshopWorld {
protected:
    // An event of the model's own at clock, which does nothing.
    static void PostModelEvent(int clock)
    {
        DiscreteProcess* p = new DiscreteProcess(10, "modelProcess");
        p->SetExec([](ProcessMethod*) {});
        pCurrentSim->InsertInAgendaEvents(new DiscreteExecution(clock, p));
    }
    static void PostFirstUpdate(int clock)
    {
        Event* first = new UpdateSituationEvent();
        first->SetOccurrenceClockTime(clock);
        pCurrentSim->InsertInAgendaEvents(first);
    }
};

class ReadyPlansDeathTest : public ReadyPlans {
protected:
    // A block of the workshop's cycle named name, whose plan is a step of
    // that name that needs no operation: the plan, not yet ready.
    Activity* AddBlock(const char* name, const char* planName)
    {
        auto* step = zk_test::PlanWorld::New<PrimitiveActivity>(planName);
        step->SetIntConstValue(72, 1); // no operation specification wanted
        auto* block = zk_test::PlanWorld::New<ActivitiesResourcesBlock>(name);
        block->AddComponent(step);
        shop->block->GetSuperSet()->AddElement(block);
        return step;
    }
};

// The report's line for the plan of that name. Its text is UTF-8, this
// file's literals ISO-8859-1.
std::string NeverStartedLine(const char* plan)
{
    return std::string("\n!!! le plan '") + plan +
           "' est pr\xc3\xaat, mais aucun \xc3\xa9v\xc3\xa9nement de mise \xc3\xa0 jour de la situation "
           "(updateSituationEvent) n'a \xc3\xa9t\xc3\xa9 ex\xc3\xa9" "cut\xc3\xa9 pour lui : il n'a jamais "
           "d\xc3\xa9marr\xc3\xa9.";
}
const std::string kNeverStarted = NeverStartedLine("jobs");

TEST_F(ReadyPlansDeathTest, AReadyPlanThatNoUpdateRanForEndsTheRunWithTheReport)
{
    shop->root->SetIntVarValue(ZA_READY_TO_RUN, 1);
    PostModelEvent(2);
    ZK_EXPECT_FATAL_REPORT(pCurrentSim->Run(), "ReadyPlanNeverStarted",
                           std::string("\n!!! t = 2, fin de la simulation :") + kNeverStarted);
}

TEST_F(ReadyPlansDeathTest, AnEmptyAgendaEndsTheRunAtOnceWithTheReport)
{
    shop->root->SetIntVarValue(ZA_READY_TO_RUN, 1);
    ZK_EXPECT_FATAL_REPORT(pCurrentSim->Run(), "ReadyPlanNeverStarted",
                           std::string("\n!!! t = 0, fin de la simulation :") + kNeverStarted);
}

// A model that runs a while before it starts the cycle: the bounded Run
// leaves events to come, the run has not ended, and the cycle started at 2
// closes the plan as from 0, two clocks later; its run ends at 9 without a
// word. A plan made ready once the cycle stopped (a second block's, at 9)
// is reported at the end of the next run, and it alone.
TEST_F(ReadyPlansDeathTest, AModelMayStartTheCycleAfterABoundedRunAPlanReadiedOnceTheCycleStoppedIsReported)
{
    shop->root->SetIntVarValue(ZA_READY_TO_RUN, 1);
    PostModelEvent(1);
    PostModelEvent(9);
    pCurrentSim->Run(1);
    EXPECT_EQ(pCurrentSim->Clock(), 1);
    PostFirstUpdate(2);
    zk_test::CaptureStdout([] { pCurrentSim->Run(); });
    EXPECT_EQ(shop->root->GetIntVarValue(ZA_SITUATION), CLOSED);
    EXPECT_EQ(Window(shop->cut[0]), "[2,3]");
    EXPECT_EQ(Window(shop->weld[1]), "[5,7]");
    EXPECT_EQ(pCurrentSim->Clock(), 9);
    ZK_EXPECT_FATAL_REPORT(
        {
            AddBlock("late", "extra")->SetIntVarValue(ZA_READY_TO_RUN, 1);
            PostModelEvent(12);
            pCurrentSim->Run();
        },
        "ReadyPlanNeverStarted", std::string("\n!!! t = 12, fin de la simulation :") + NeverStartedLine("extra"));
}

// At the end of a run, the plans of the cycle that are named: only those
// ready that no update ran for. The workshop's plan, updated at 0 and 1,
// ends in course at the end clock 1 and is not named; a second block's
// plan that is not ready is not named; a third's, made ready once the
// cycle stopped, is.
TEST_F(ReadyPlansDeathTest, OnlyAReadyPlanThatNoUpdateRanForIsNamed)
{
    pCurrentSim->SetEndClock(1);
    RunPlan();
    EXPECT_EQ(shop->root->GetIntVarValue(ZA_SITUATION), IN_COURSE);
    ZK_EXPECT_FATAL_REPORT(
        {
            AddBlock("idle", "notReady");
            AddBlock("late", "extra")->SetIntVarValue(ZA_READY_TO_RUN, 1);
            pCurrentSim->Run();
        },
        "ReadyPlanNeverStarted", std::string("\n!!! t = 1, fin de la simulation :") + NeverStartedLine("extra") +
                                     "\n!!! Le cycle de d\xc3\xa9" "cision");
}

} // namespace
