// Dates at the ends of the clock: steps and delays that lead past the
// largest clock, and events dated before the clock of a running simulation.

#include <gtest/gtest.h>

#include <string>

#include "kernel/engine/CoreSimTime.h"
#include "kernel/registry/CoreException.h"
#include "support/Report.h"
#include "RunLoopFixture_test.h"

using namespace zk_engine_test;

namespace clock_limits_test {

class ClockLimits : public EngineTest {};
class ClockLimitsDeathTest : public EngineTest {};

TEST(ClockAfter, HoldsAtTheEndsOfTheIntRange)
{
    EXPECT_EQ(ClockAfter(10, 5), 15);
    EXPECT_EQ(ClockAfter(10, -5), 5);
    EXPECT_EQ(ClockAfter(Z_INTMAX - 1, 1), Z_INTMAX);
    EXPECT_EQ(ClockAfter(Z_INTMAX - 1, 2), Z_INTMAX);
    EXPECT_EQ(ClockAfter(10, Z_INTMAX), Z_INTMAX);
    EXPECT_EQ(ClockAfter(-10, Z_INTMIN), Z_INTMIN);
}

// A continuous process whose next step lies past the largest clock stops
// there, as at a step past the end clock: the clock stays at its last step
// and the process goes with its event.
TEST_F(ClockLimits, ASteppingThatWouldPassTheLargestClockStops)
{
    struct Case {
        int start, step, endClock;
        std::string journal;
        int clock;
    };
    const Case cases[] = {
        {10, Z_INTMAX, Z_INTMAX, ".Oven_1@10;", 10},
        {10, Z_INTMAX - 5, 1000, ".Oven_1@10;", 10},
        {Z_INTMAX - 3, 2, Z_INTMAX, ".Oven_1@2147483644;.Oven_1@2147483646;", Z_INTMAX - 1},
        {Z_INTMAX - 3, 3, Z_INTMAX, ".Oven_1@2147483644;.Oven_1@2147483647;", Z_INTMAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " step " + std::to_string(c.step));
        delete pCurrentSim;
        pCurrentSim = new Simulation();
        Journal().clear();
        pCurrentSim->SetEndClock(c.endClock);
        ContinuousProcess* oven = Continuous("Oven", c.step);
        pCurrentSim->InsertInAgendaEvents(new ProceedFromCurrentState(c.start, oven));
        pCurrentSim->Run();
        EXPECT_EQ(Journal(), c.journal);
        EXPECT_EQ(pCurrentSim->Clock(), c.clock);
        EXPECT_EQ(Process::mInstanceNumber, 0);
        EXPECT_TRUE(pCurrentSim->IsEmptyAgendaEvents());
    }
}

// The successor of an auto-generating event, and a postponed event, dated
// past the largest clock are past every end clock, the largest one
// included: the run ends after the event.
TEST_F(ClockLimits, ASuccessorOrAPostponementPastTheLargestClockIsNotPosted)
{
    for (int endClock : {1000, Z_INTMAX}) {
        SCOPED_TRACE(endClock);
        delete pCurrentSim;
        pCurrentSim = new Simulation();
        Journal().clear();
        pCurrentSim->SetEndClock(endClock);
        Event* tick = new Event("tick");
        tick->AddProcessAction(Discrete("Tick"), EXEC);
        tick->IsAutoGenerate(1);
        tick->SetMinDelayNextEvent(Z_INTMAX - 5);
        tick->SetMaxDelayNextEvent(Z_INTMAX - 5);
        tick->SetOccurrenceClockTime(10);
        pCurrentSim->InsertInAgendaEvents(tick);
        DiscreteProcess* late = Discrete("Late");
        late->SetPrecondition([](ProcessMethod*) { return 0; });
        late->PostponementDelay(Z_INTMAX);
        pCurrentSim->InsertInAgendaEvents(Execution(late, 20));
        pCurrentSim->Run();
        EXPECT_EQ(Journal(), "xTick_1@10;");
        EXPECT_EQ(pCurrentSim->Clock(), 20);
        EXPECT_TRUE(pCurrentSim->IsEmptyAgendaEvents());
    }
}

// --- events dated before the clock ---

// Posts an event at the clock minus 1 from inside the run, and one more
// step later at the clock.
void PostInThePast(ProcessMethod* m)
{
    ExecBody(m);
    DiscreteProcess* p = new DiscreteProcess(10, "Past");
    p->SetExec(ExecBody);
    Event* past = new DiscreteExecution(pCurrentSim->Clock() - 1, p);
    past->SetPriorityDegree(7);
    pCurrentSim->InsertInAgendaEvents(past);
}

const char* const kPastWarning =
    "!!!! Attention : événement 'execution d'un processus discret' daté 39, avant l'horloge 40 : "
    "l'horloge y reviendra\n";

// An event posted during the run with a date before the clock is taken: it
// is applied when it reaches the head, the clock goes back to its date, and
// the run goes on to its end. "-Warn" writes one line on standard error.
TEST_F(ClockLimits, AnEventPostedBeforeTheClockIsAppliedAndTheClockGoesBack)
{
    for (int warn : {0, 1}) {
        SCOPED_TRACE(warn);
        g_ZK_TraceWarnings = warn;
        Journal().clear();
        DiscreteProcess* poster = new DiscreteProcess(10, "Poster");
        poster->SetExec(PostInThePast);
        pCurrentSim->InsertInAgendaEvents(Execution(poster, 40));
        pCurrentSim->InsertInAgendaEvents(Execution(Discrete("Later"), 45));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        pCurrentSim->Run();
        std::string err = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(Journal(), "xPoster_1@40;xPast_3@39;xLater_2@45;");
        EXPECT_EQ(pCurrentSim->Clock(), 45);
        EXPECT_EQ(err, warn == 1 ? kPastWarning : "");
    }
    g_ZK_TraceWarnings = 0;
}

// A negative delay to a successor, or a negative postponement, dates the
// new event before the clock: it is applied there, and the clock follows.
TEST_F(ClockLimits, NegativeDelaysMoveTheClockBack)
{
    Event* tick = new Event("tick");
    tick->AddProcessAction(Discrete("Tick"), EXEC);
    tick->IsAutoGenerate(1);
    tick->SetMinDelayNextEvent(-6);
    tick->SetMaxDelayNextEvent(-6);
    tick->SetOccurrenceClockTime(40);
    pCurrentSim->InsertInAgendaEvents(tick);
    pCurrentSim->Run(3);
    EXPECT_EQ(Journal(), "xTick_1@40;xTick_2@34;xTick_2@28;");
    EXPECT_EQ(pCurrentSim->Clock(), 28);

    delete pCurrentSim;
    pCurrentSim = new Simulation();
    Journal().clear();
    DiscreteProcess* late = Discrete("Late");
    late->SetPrecondition([](ProcessMethod*) { return 0; });
    late->PostponementDelay(-6);
    pCurrentSim->InsertInAgendaEvents(Execution(late, 40));
    pCurrentSim->Run(2);
    EXPECT_EQ(pCurrentSim->Clock(), 34);
    EXPECT_EQ(pCurrentSim->IsEmptyAgendaEvents(), false);
}

// Outside a run the agenda takes any date, as before; during the run, the
// clock itself is not the past.
TEST_F(ClockLimits, TheClockItselfAndDatesPostedOutsideARunAreAccepted)
{
    pCurrentSim->Clock(50);
    DiscreteProcess* early = Discrete("Early");
    EXPECT_EQ(pCurrentSim->InsertInAgendaEvents(Execution(early, 10)), 1);
    pCurrentSim->Run();
    EXPECT_EQ(Journal(), "xEarly_1@10;");
    DiscreteProcess* now = new DiscreteProcess(10, "Now");
    now->SetExec([](ProcessMethod* m) {
        ExecBody(m);
        DiscreteProcess* again = Discrete("Again");
        EXPECT_EQ(pCurrentSim->InsertInAgendaEvents(Execution(again, pCurrentSim->Clock())), 1);
    });
    pCurrentSim->InsertInAgendaEvents(Execution(now, 20));
    pCurrentSim->Run();
    // (Process numbers are given again once their process is deleted.)
    EXPECT_EQ(Journal(), "xEarly_1@10;xNow_1@20;xAgain_2@20;");
    EXPECT_EQ(pCurrentSim->Clock(), 20);
}

} // namespace clock_limits_test
