// Dates at the ends of the clock: steps and delays that lead past the
// largest clock, and events dated before the clock of a running simulation.

#include <gtest/gtest.h>

#include <string>

#include "kernel/engine/CoreSimTime.h"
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

Event* gPast = nullptr;

// Posts an event at the clock minus 1 from inside the run.
void PostInThePast(ProcessMethod*)
{
    DiscreteProcess* p = new DiscreteProcess(10, "Past");
    p->SetExec(ExecBody);
    gPast = new DiscreteExecution(pCurrentSim->Clock() - 1, p);
    gPast->SetPriorityDegree(7);
    pCurrentSim->InsertInAgendaEvents(gPast);
}

const char* const kPastText = "\n!!! événement daté avant l'horloge de la simulation en cours !!!"
                              "\n    événement : execution d'un processus discret"
                              "\n    date événement : 39\n    horloge : 40";

TEST_F(ClockLimitsDeathTest, AnEventPostedBeforeTheClockOfTheRunIsReported)
{
    DiscreteProcess* p = new DiscreteProcess(10, "Poster");
    p->SetExec(PostInThePast);
    pCurrentSim->InsertInAgendaEvents(Execution(p, 40));
    ZK_EXPECT_FATAL_REPORT(pCurrentSim->Run(), "EventDatedBeforeClock", kPastText);
}

// A negative delay to a successor, or a negative postponement, would date
// the new event before the clock.
TEST_F(ClockLimitsDeathTest, NegativeDelaysAreReportedWhereTheEventIsPosted)
{
    Event* tick = new Event("tick");
    tick->AddProcessAction(Discrete("Tick"), EXEC);
    tick->IsAutoGenerate(1);
    tick->SetMinDelayNextEvent(-6);
    tick->SetMaxDelayNextEvent(-6);
    tick->SetOccurrenceClockTime(40);
    pCurrentSim->InsertInAgendaEvents(tick);
    ZK_EXPECT_FATAL_REPORT(pCurrentSim->Run(), "EventDatedBeforeClock",
                           "\n    événement : tick\n    date événement : 34\n    horloge : 40");

    delete pCurrentSim;
    pCurrentSim = new Simulation();
    DiscreteProcess* late = Discrete("Late");
    late->SetPrecondition([](ProcessMethod*) { return 0; });
    late->PostponementDelay(-6);
    pCurrentSim->InsertInAgendaEvents(Execution(late, 40));
    ZK_EXPECT_FATAL_REPORT(pCurrentSim->Run(), "EventDatedBeforeClock",
                           "\n    événement : execution d'un processus discret"
                           "\n    date événement : 34\n    horloge : 40");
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
