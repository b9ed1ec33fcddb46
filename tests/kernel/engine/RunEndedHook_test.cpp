// The run-end hook (pApp_RunEnded): called once as a Run returns, when the
// run has ended by itself (its agenda empty, its clock or the event a step
// popped past the end clock); not when a bounded Run(n) stopped with events
// still to come, when the model stopped the run, nor at the end of a Run
// called from inside a running one. (The front end's loop: the dialogue's
// tests, tests/kernel/frontend.)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunLoopFixture_test.h"

using namespace zk_engine_test;

namespace {

// The hook's calls: the clock of each, "!" when its simulation was not the
// current one.
std::vector<std::string>& HookCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

void NoteRunEnded(Simulation* simulation)
{
    HookCalls().push_back(std::to_string(simulation->Clock()) + (simulation == pCurrentSim ? "" : "!"));
}

class RunEndedHook : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        HookCalls().clear();
        Assign_App_RunEndedFunction(NoteRunEnded);
    }
    void TearDown() override
    {
        Assign_App_RunEndedFunction(nullptr);
        EngineTest::TearDown();
    }
    void Post(int clock, void (*body)(ProcessMethod*) = ExecBody)
    {
        DiscreteProcess* p = Discrete("D");
        p->SetExec(body);
        pCurrentSim->InsertInAgendaEvents(Execution(p, clock));
    }
};

using HookClocks = std::vector<std::string>;

TEST(RunEndedHookAtLoad, IsNull)
{
    EXPECT_EQ(pApp_RunEnded, nullptr);
}

TEST_F(RunEndedHook, AnExhaustedAgendaEndsTheRunOnceAndARunThatEndsAgainCallsAgain)
{
    for (int c = 1; c <= 3; ++c)
        Post(c);
    pCurrentSim->Run();
    EXPECT_EQ(HookCalls(), HookClocks{"3"});
    EXPECT_TRUE(pCurrentSim->HasEnded());
    pCurrentSim->Run();
    EXPECT_EQ(HookCalls(), (HookClocks{"3", "3"}));
}

TEST_F(RunEndedHook, AnEmptyAgendaEndsARunOfNoStep)
{
    pCurrentSim->Run();
    EXPECT_EQ(HookCalls(), HookClocks{"0"});
}

TEST_F(RunEndedHook, ABoundedRunStoppedWithEventsToComeHasNotEndedTheOneThatEmptiesTheAgendaHas)
{
    for (int c = 1; c <= 5; ++c)
        Post(c);
    pCurrentSim->Run(3);
    EXPECT_EQ(HookCalls(), HookClocks{});
    EXPECT_FALSE(pCurrentSim->HasEnded());
    pCurrentSim->Run(2);
    EXPECT_EQ(HookCalls(), HookClocks{"5"});
}

TEST_F(RunEndedHook, AnEventPastTheEndClockEndsTheRunWhereTheClockStands)
{
    pCurrentSim->SetEndClock(20);
    Post(4);
    Post(10);
    Post(11);
    // Lowered after the insertions: the event at 10 is popped and the run
    // ends at 4, the event at 11 still on the agenda.
    pCurrentSim->SetEndClock(9);
    pCurrentSim->Run();
    EXPECT_EQ(HookCalls(), HookClocks{"4"});
    EXPECT_EQ(pCurrentSim->AgendaEventSize(), 1);
    pCurrentSim->CurrentlyPoppedEvent()->DeleteInDepth();
}

TEST_F(RunEndedHook, AClockPastTheEndClockEndsTheRun)
{
    Post(20);
    pCurrentSim->SetEndClock(10);
    pCurrentSim->Clock(11);
    pCurrentSim->Run();
    EXPECT_EQ(HookCalls(), HookClocks{"11"});
}

void StopTheRunBody(ProcessMethod* m)
{
    Note("x", m);
    pCurrentSim->Stop();
}

TEST_F(RunEndedHook, AModelsStopDoesNotEndTheRun)
{
    Post(1, StopTheRunBody);
    Post(2);
    pCurrentSim->Run();
    EXPECT_EQ(Journal(), "xD_1@1;");
    EXPECT_EQ(HookCalls(), HookClocks{});
    EXPECT_FALSE(pCurrentSim->HasEnded());
}

void RunInsideBody(ProcessMethod* m)
{
    Note("x", m);
    pCurrentSim->Run();
    Note("y", m);
}

TEST_F(RunEndedHook, ARunInsideARunEndsNothingTheOuterOneEndsOnce)
{
    Post(1, RunInsideBody);
    Post(2);
    pCurrentSim->Run();
    // The inner run took the event at 2 and emptied the agenda.
    EXPECT_EQ(Journal(), "xD_1@1;xD_2@2;yD_1@2;");
    EXPECT_EQ(HookCalls(), HookClocks{"2"});
}

TEST_F(RunEndedHook, TheHookIsGivenTheSimulationThatRan)
{
    Simulation* current = pCurrentSim;
    Simulation other;
    other.Run();
    EXPECT_EQ(HookCalls(), HookClocks{"0!"});
    EXPECT_EQ(pCurrentSim, current);
}

} // namespace
