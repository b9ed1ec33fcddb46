// The run loop: step limits, the end clock, postponement, planned stops,
// post-consequences, auto-generation, the balance of constructions and
// destructions, and the action log under "-V 5-10".

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <regex>

#include "kernel/engine/Argument.h"
#include "support/Report.h"
#include "RunLoopFixture_test.h"

using namespace zk_engine_test;

namespace {

// Adds only a suite name to EngineTest. Each test therefore starts with an empty journal and a new
// Simulation in pCurrentSim, and leaves that simulation to TearDown.
class RunLoop : public EngineTest {};

TEST_F(RunLoop, RunZeroRunsNoStepAndRunThreeAtMostThree)
{
    // One event per clock from 1 to 5 makes the clock tell how many were applied: after Run(3),
    // the events at 1, 2 and 3 are gone, two are left and the clock stands at 3.
    for (int i = 1; i <= 5; ++i)
        pCurrentSim->InsertInAgendaEvents(Execution(Discrete("D"), i));
    // Zero is a real limit here and does not stand for "no limit": all five events must still be
    // pending.
    pCurrentSim->Run(0);
    EXPECT_EQ(pCurrentSim->GetIterationCounter(), 0);
    EXPECT_EQ(pCurrentSim->AgendaEventSize(), 5);
    pCurrentSim->Run(3);
    EXPECT_EQ(pCurrentSim->GetIterationCounter(), 3);
    EXPECT_EQ(pCurrentSim->AgendaEventSize(), 2);
    EXPECT_EQ(pCurrentSim->Clock(), 3);
    // A new Run counts from 0 again.
    pCurrentSim->Run(1);
    EXPECT_EQ(pCurrentSim->GetIterationCounter(), 1);
    EXPECT_EQ(pCurrentSim->Clock(), 4);
}

TEST_F(RunLoop, AnEmptyAgendaRunsNoStep)
{
    pCurrentSim->Run();
    EXPECT_EQ(pCurrentSim->GetIterationCounter(), 0);
}

TEST_F(RunLoop, AnEventAtTheEndClockIsAppliedAndOneBeyondStopsTheRun)
{
    pCurrentSim->SetEndClock(10);
    pCurrentSim->InsertInAgendaEvents(Execution(Discrete("A"), 10));
    // At an equal clock the lower degree goes first: B at 50 passes A, which has the helper's
    // default of 99, although A was inserted before it. A stays pending for the second half of the
    // test.
    pCurrentSim->InsertInAgendaEvents(Execution(Discrete("B"), 10, 50));
    pCurrentSim->Run(1);
    EXPECT_EQ(Journal(), "xB_2@10;");
    // Lowered after its insertion: popped, not applied, and the run stops.
    pCurrentSim->SetEndClock(9);
    // B left the clock at 10, which is itself past the new end clock of 9 and would be another
    // reason to end. Put back to 8, the clock lets the run get as far as popping A, and the 8 read
    // afterwards shows that an event popped but not applied does not move the clock.
    pCurrentSim->Clock(8);
    pCurrentSim->Run();
    EXPECT_EQ(pCurrentSim->ToBeStopped(), 1);
    EXPECT_EQ(pCurrentSim->Clock(), 8);
    Event* popped = pCurrentSim->CurrentlyPoppedEvent();
    ASSERT_NE(popped, nullptr);
    EXPECT_EQ(popped->OccurrenceClockTime(), 10);
    EXPECT_EQ(Journal(), "xB_2@10;");
    // The popped event is no longer on the agenda and was not applied, so the test has to delete
    // it.
    popped->DeleteInDepth();
}

TEST_F(RunLoop, AnEarlierEventTakesTheClockBack)
{
    // The clock starts beyond the event. It takes the event's own time, 5, and not the larger of
    // the two, so model code cannot count on a clock that only grows.
    pCurrentSim->Clock(20);
    pCurrentSim->InsertInAgendaEvents(Execution(Discrete("A"), 5));
    pCurrentSim->Run();
    EXPECT_EQ(Journal(), "xA_1@5;");
    EXPECT_EQ(pCurrentSim->Clock(), 5);
}

// What Precondition answers: 1 lets the action run, 0 postpones it by one tick, and -1 refuses it,
// which drops an EXEC and turns an INIT into a planned STOP. The value outlives a test, so each
// test that installs Precondition sets it before running.
int gAnswer = 0;
int Precondition(ProcessMethod*) { return gAnswer; }

TEST_F(RunLoop, APostponedEventRunsLaterWithItsMethods)
{
    DiscreteProcess* p = Discrete("Wait");
    p->SetPrecondition(Precondition);
    gAnswer = 0;
    pCurrentSim->InsertInAgendaEvents(Execution(p, 4));
    // The postponement uses up the single step allowed: the body has not run, and the event is
    // pending again at 4 + 1 = 5.
    pCurrentSim->Run(1);
    EXPECT_EQ(Journal(), "");
    ASSERT_EQ(pCurrentSim->AgendaEventSize(), 1);
    Event* copy = pCurrentSim->FrontOfAgenda();
    EXPECT_EQ(copy->OccurrenceClockTime(), 5);
    // The copy's methods name it as their owner and still work.
    EXPECT_EQ(static_cast<EventMethod*>(copy->GetMethod(15))->DescribedEvent(), copy);
    // With the answer left at 0 the event would be put off once more instead of running.
    gAnswer = 1;
    pCurrentSim->Run();
    // The process that runs is named Wait_2, not Wait_1 like the one built above: the postponed
    // copy of the event works on a process of its own.
    EXPECT_EQ(Journal(), "xWait_2@5;");
}

TEST_F(RunLoop, ARefusedPostponementLetsTheOtherPairsRun)
{
    // The event is at 4, so postponing it would date the copy 5, past the end clock, and the
    // insertion is refused.
    pCurrentSim->SetEndClock(4);
    DiscreteProcess* waiting = Discrete("Wait");
    waiting->SetPrecondition(Precondition);
    gAnswer = 0;
    Event* e = new Event("two");
    // The waiting process is added first, so that its refusal comes before the turn of Other and
    // would show if it cut the event short.
    e->AddProcessAction(waiting, EXEC);
    e->AddProcessAction(Discrete("Other"), EXEC);
    e->SetOccurrenceClockTime(4);
    pCurrentSim->InsertInAgendaEvents(e);
    // Constructions less destructions give the methods now alive. The figure is taken with the
    // event on the agenda, so it must be lower once the event has gone.
    int methods = Method::_nbConst - Method::_nbDest;
    pCurrentSim->Run();
    EXPECT_EQ(Journal(), "xOther_2@4;");
    EXPECT_EQ(pCurrentSim->AgendaEventSize(), 0);
    // The event went with its methods, once.
    EXPECT_LT(Method::_nbConst - Method::_nbDest, methods);
}

TEST_F(RunLoop, TwoRefusedPostponementsInOneEventAreSafe)
{
    // Both pairs would be postponed to 5, past the end clock of 4. The first refusal must not
    // delete the event, because the second pair is still to be read from it.
    pCurrentSim->SetEndClock(4);
    DiscreteProcess* first = Discrete("First");
    DiscreteProcess* second = Discrete("Second");
    first->SetPrecondition(Precondition);
    second->SetPrecondition(Precondition);
    gAnswer = 0;
    Event* e = new Event("two");
    e->AddProcessAction(first, EXEC);
    e->AddProcessAction(second, EXEC);
    e->SetOccurrenceClockTime(4);
    pCurrentSim->InsertInAgendaEvents(e);
    pCurrentSim->Run();
    EXPECT_EQ(Journal(), "");
    EXPECT_EQ(pCurrentSim->AgendaEventSize(), 0);
}

TEST_F(RunLoop, AnInitRefusedByItsPreconditionPlansTheStopAtTheSameClock)
{
    ContinuousProcess* oven = Continuous("Oven", 1);
    oven->SetPrecondition(Precondition);
    gAnswer = -1;
    Event* start = new SetInitialStateAndProceed(6, oven);
    start->SetPriorityDegree(20);
    pCurrentSim->InsertInAgendaEvents(start);
    // Same clock and same degree as the oven's event, but inserted after it: the oven is taken
    // first, and its STOP copy then has to queue behind this one.
    pCurrentSim->InsertInAgendaEvents(Execution(Discrete("Tied"), 6, 20));
    pCurrentSim->Run(1);
    EXPECT_EQ(Journal(), "");
    // The STOP copy comes after the event it ties with.
    ASSERT_EQ(pCurrentSim->AgendaEventSize(), 2);
    Liste<Event*> l = pCurrentSim->AgendaEvents();
    // The copy ties with Tied on clock and degree, so it is found at the tail and not at the
    // front.
    l.go_last();
    Event* stop = l.current();
    EXPECT_EQ(stop->OccurrenceClockTime(), 6);
    EXPECT_EQ(stop->PriorityDegree(), 20);
    EXPECT_EQ(stop->LengthListProcessAction(), 1);
    EXPECT_EQ(stop->FirstProcess(), oven);
    EXPECT_EQ(stop->FirstActionLabel(), STOP);
    pCurrentSim->Run();
    // The stop names Oven_1, the process first built, whereas a postponed EXEC runs under a new
    // instance name.
    EXPECT_EQ(Journal(), "xTied_2@6;!Oven_1@6;");
}

// Each refused INIT plans its stop with a copy of its event that names the
// process itself: no copy of a process is left behind, registered and
// findable by its class name.
TEST_F(RunLoop, RefusedInitsLeaveNoCopiesOfTheirProcesses)
{
    // Counts the registered processes whose class name is "Oven" by walking the instance table, so
    // that a copy left behind would raise the count.
    auto ovens = [] {
        int n = 0;
        for (int i = 0; i < Process::mpInstanceTab.size(); ++i)
            n += strcmp(Process::mpInstanceTab[i]->ClassName(), "Oven") == 0;
        return n;
    };
    gAnswer = -1;
    for (int k = 1; k <= 5; ++k) {
        ContinuousProcess* oven = Continuous("Oven", 1);
        oven->SetPrecondition(Precondition);
        pCurrentSim->InsertInAgendaEvents(new SetInitialStateAndProceed(10 * k, oven));
    }
    int processes = Process::mpInstanceTab.size();
    // One step refuses only the INIT at 10. Its oven stays registered, waiting for its stop, so
    // neither the table nor the count of five may change yet.
    pCurrentSim->Run(1);
    EXPECT_EQ(Process::mpInstanceTab.size(), processes);
    EXPECT_EQ(ovens(), 5);
    // Five stops and the four INITs at 20 to 50 remain; each of those INITs is refused in turn and
    // adds its own stop.
    pCurrentSim->Run();
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), '!'), 5) << Journal();
    // Every oven was stopped and went with its stop event.
    EXPECT_EQ(ovens(), 0);
}

TEST_F(RunLoop, AnExecRefusedByItsPreconditionRunsNothing)
{
    DiscreteProcess* p = Discrete("No");
    p->SetPrecondition(Precondition);
    gAnswer = -1;
    pCurrentSim->InsertInAgendaEvents(Execution(p, 2));
    pCurrentSim->Run();
    EXPECT_EQ(Journal(), "");
    // Unlike an answer of 0, which keeps the event for later, -1 ends it: the process has been
    // deleted along with the event.
    EXPECT_EQ(Process::mInstanceNumber, 0);
}

TEST_F(RunLoop, InitAndProceedInOneApplication)
{
    pCurrentSim->SetEndClock(3);
    pCurrentSim->InsertInAgendaEvents(new SetInitialStateAndProceed(1, Continuous("Oven", 1)));
    pCurrentSim->Run();
    // The initialisation and the first step share clock 1. The step of 1 then gives 2 and 3, and
    // the end clock of 3 is still included, while 4 would be past it.
    EXPECT_EQ(Journal(), "+Oven_1@1;.Oven_1@1;.Oven_1@2;.Oven_1@3;");
}

void PostConsequence(EventMethod* m)
{
    Journal() += "post;";
}

TEST_F(RunLoop, ThePostConsequenceRunsAfterAnApplicationThatRanToItsEnd)
{
    Event* e = new Event("with post-consequence");
    e->AddProcessAction(Discrete("A"), EXEC);
    e->SetOccurrenceClockTime(1);
    e->SetPostConsequence(PostConsequence);
    pCurrentSim->InsertInAgendaEvents(e);
    pCurrentSim->Run();
    EXPECT_EQ(Journal(), "xA_1@1;post;");
}

// The death tests of RunLoop, run apart without leak checking.
using RunLoopDeathTest = RunLoop;

TEST_F(RunLoopDeathTest, APostConsequenceWithoutBodyIsReported)
{
    Event* e = new Event("with post-consequence");
    e->AddProcessAction(Discrete("A"), EXEC);
    e->SetOccurrenceClockTime(1);
    // Raises the flag without attaching a body, which SetPostConsequence would do. The insertion
    // accepts this; the report comes only from the run.
    e->HasPostConsequence(1);
    pCurrentSim->InsertInAgendaEvents(e);
    ZK_EXPECT_FATAL(pCurrentSim->Run(), zk_test::Banner("UnspecifiedPredefinedMethod") +
                                            "\n!!! Une fonction de post-conséquence n'a pas été attachée à la "
                                            "classe d'événement 'with post-consequence',");
}

TEST_F(RunLoopDeathTest, AnAutoGeneratingEventWithoutGenerationBodyIsReported)
{
    Event* e = new Event("gen");
    e->AddProcessAction(Discrete("A"), EXEC);
    e->IsAutoGenerate(1);
    // An auto-generating event has a default generation body, so it must be taken away for the
    // report to appear. The cast gives the null pointer the type of such a body.
    e->AssignBody(12, static_cast<bool (*)(EventMethod*)>(nullptr));
    pCurrentSim->InsertInAgendaEvents(e);
    ZK_EXPECT_FATAL(pCurrentSim->Run(), zk_test::Banner("UnspecifiedPredefinedMethod") +
                                            "\n!!! Aucune fonction d'autogénération n'a été attachée à la "
                                            "classe d'événement 'gen',");
}

TEST_F(RunLoop, TheDefaultGenerationDatesTheSuccessorAndSharesTheMethods)
{
    Event* e = new Event("tick");
    e->AddProcessAction(Discrete("Tick"), EXEC);
    e->IsAutoGenerate(1);
    e->SetMinDelayNextEvent(5);
    e->SetMaxDelayNextEvent(5);
    e->SetOccurrenceClockTime(100);
    // Kept from before the run to compare addresses: the successor must hold this very method, not
    // a copy, and the method must then name the successor as its owner.
    Method* draw = e->GetMethod(15);
    // With a delay of 5 from 100, the successors at 105 and 110 fit under 112 and the one at 115
    // does not, which ends the chain after three applications.
    pCurrentSim->SetEndClock(112);
    pCurrentSim->InsertInAgendaEvents(e);
    // Notes the first value of this seed, then seeds again. If the generation drew even once, the
    // rand() after the run would give a later value of the sequence.
    srand(9);
    int expected = rand();
    srand(9);
    pCurrentSim->Run(1);
    // No draw for equal delays.
    EXPECT_EQ(rand(), expected);
    ASSERT_EQ(pCurrentSim->AgendaEventSize(), 1);
    Event* successor = pCurrentSim->FrontOfAgenda();
    EXPECT_EQ(successor->OccurrenceClockTime(), 105);
    EXPECT_EQ(successor->GetMethod(15), draw);
    EXPECT_EQ(static_cast<EventMethod*>(draw)->DescribedEvent(), successor);
    pCurrentSim->Run();
    // The suffix is not a running count of the processes made: the second and third applications
    // both read Tick_2.
    EXPECT_EQ(Journal(), "xTick_1@100;xTick_2@105;xTick_2@110;");
    EXPECT_EQ(gNbGenInsert, 3);
}

// What methods 14 and 13 see when the generation runs them: the event
// being applied in their argument 13, the successor as their owner.
Event* gToldEvent = nullptr;
Event* gToldOwner = nullptr;
// Method 14 answers with the clock at which the successor is due and leaves the dating to its
// caller.
int TellDefine(EventMethod* m)
{
    gToldEvent = m->GetEventArgValue(13);
    gToldOwner = m->DescribedEvent();
    return pCurrentSim->Clock() + 3;
}
// Method 13 returns nothing, so it must date the successor itself, through its owner. Without that
// call the test's check of Clock() + 3 would have nothing to rest on.
void TellUpdate(EventMethod* m)
{
    gToldEvent = m->GetEventArgValue(13);
    gToldOwner = m->DescribedEvent();
    gToldOwner->SetOccurrenceClockTime(pCurrentSim->Clock() + 3);
}

TEST_F(RunLoop, TheDatingMethodIsToldTheGeneratingEventAtEachGeneration)
{
    struct TellRow {
        int id;
        void (*install)(Event*);
    };
    const TellRow rows[] = {
        {14, [](Event* e) { e->SetDefineNextEventClockTime(TellDefine); }},
        {13, [](Event* e) { e->SetUpdateNextEvent(TellUpdate); }},
    };
    for (const TellRow& row : rows) {
        SCOPED_TRACE(row.id);
        Event* e = new Event("tell");
        e->AddProcessAction(Discrete("Tell"), EXEC);
        // Installing either dating method is enough to make the event generate successors;
        // IsAutoGenerate is not called here.
        row.install(e);
        // Dated from the current clock because the rows share one simulation. The first row
        // applies events at 1, 4 and 7, so the second starts at 8 and goes on to 11 and 14.
        e->SetOccurrenceClockTime(pCurrentSim->Clock() + 1);
        pCurrentSim->InsertInAgendaEvents(e);
        for (int step = 0; step < 3; ++step) {
            Event* applied = pCurrentSim->FrontOfAgenda();
            // Cleared before each step, so that pointers left by the previous generation cannot
            // satisfy the checks.
            gToldEvent = gToldOwner = nullptr;
            pCurrentSim->Run(1);
            // The applied event is gone by now: only its address is compared.
            EXPECT_EQ(gToldEvent, applied);
            ASSERT_EQ(pCurrentSim->AgendaEventSize(), 1);
            Event* successor = pCurrentSim->FrontOfAgenda();
            EXPECT_EQ(gToldOwner, successor);
            EXPECT_EQ(successor->OccurrenceClockTime(), pCurrentSim->Clock() + 3);
            // Read later through the method, the argument still holds it.
            EXPECT_EQ(successor->GetMethod(row.id)->GetEventArgValue(13), applied);
        }
        Event* last = pCurrentSim->FrontOfAgenda();
        // The chain never ends by itself. Its pending event is taken out because the next row
        // expects exactly one event on the agenda after each step.
        pCurrentSim->RemoveFromAgendaEvents(last, 1);
    }
}

// With many events pending, each step asks for the memory of the coming
// events a few steps ahead, their processes included. Model code may delete
// a process that a listed event still names, and take that event off the
// agenda before its turn: the run goes on as with few events pending.
Event* gStaleEvent = nullptr;
// Runs at clock 1, while the stale event is still listed for clock 3: from here until
// DropStaleEvent, the agenda holds an event whose process pointer must not be followed.
void DeleteStaleProcess(ProcessMethod* m)
{
    Note("x", m);
    DeleteProcessInDepth(gStaleEvent->FirstProcess());
}
void DropStaleEvent(ProcessMethod* m)
{
    Note("x", m);
    // Taken off the agenda before it is deleted, or the agenda would keep a pointer to a dead
    // event.
    pCurrentSim->RemoveFromAgendaEvents(gStaleEvent);
    gStaleEvent->DeleteInDepth(); // its process is gone already
}

TEST_F(RunLoop, ManyPendingEventsRunOnWhenAListedEventLosesItsProcess)
{
    // The margin of 16 keeps the agenda above the threshold during the whole run: six events leave
    // it, so kPrefetchFromPending + 10 are still pending at the end.
    const int n = Simulation::kPrefetchFromPending + 16;
    DiscreteProcess* first = Discrete("First");
    first->SetExec(DeleteStaleProcess);
    DiscreteProcess* second = Discrete("Second");
    second->SetExec(DropStaleEvent);
    pCurrentSim->InsertInAgendaEvents(Execution(first, 1));
    pCurrentSim->InsertInAgendaEvents(Execution(second, 2));
    gStaleEvent = Execution(Discrete("Stale"), 3);
    pCurrentSim->InsertInAgendaEvents(gStaleEvent);
    for (int clock = 4; clock <= n; ++clock)
        pCurrentSim->InsertInAgendaEvents(Execution(Discrete("D"), clock));
    pCurrentSim->Run(5);
    // Five steps apply the events at 1, 2, 4, 5 and 6. The one at 3 was removed without taking a
    // step, hence six events fewer for five journal entries.
    EXPECT_EQ(pCurrentSim->Clock(), 6);
    EXPECT_EQ(pCurrentSim->AgendaEventSize(), n - 6);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), ';'), 5);
    EXPECT_EQ(Journal().find("Stale"), std::string::npos);
    // A search backwards from position 0 can match only at the start, so this checks that the
    // journal begins with First.
    EXPECT_EQ(Journal().rfind("xFirst_", 0), 0u);
    EXPECT_NE(Journal().find("@2;xD_"), std::string::npos);
    EXPECT_NE(Journal().find("@6;"), std::string::npos);
}

TEST_F(RunLoop, DrawnDelaysLieBetweenTheBoundsAndStayInTheSharedArguments)
{
    Event* e = new Event("tick");
    e->AddProcessAction(Discrete("Tick"), EXEC);
    e->IsAutoGenerate(1);
    e->SetMinDelayNextEvent(2);
    e->SetMaxDelayNextEvent(4);
    pCurrentSim->InsertInAgendaEvents(e);
    pCurrentSim->SetEndClock(1000);
    // There are 199 delays between the first and the 200th application, so the clock ends between
    // 398 and 796. Even the last successor, at 800 at most, stays under the end clock of 1000.
    pCurrentSim->Run(200);
    Event* last = pCurrentSim->FrontOfAgenda();
    // The successors share these arguments, so a draw written back into them would alter the
    // bounds of every later generation. After 200 steps they must still read 2 and 4.
    EXPECT_EQ(last->GetMethod(15)->GetIntArgValue(11), 2);
    EXPECT_EQ(last->GetMethod(15)->GetIntArgValue(12), 4);
    // 200 steps of 2 to 4 ticks each.
    EXPECT_GE(pCurrentSim->Clock(), 2 * 199);
    EXPECT_LE(pCurrentSim->Clock(), 4 * 199);
}

TEST_F(RunLoop, ARefusedSuccessorIsDeletedAndLogged)
{
    Event* e = new Event("tick");
    e->AddProcessAction(Discrete("Tick"), EXEC);
    e->IsAutoGenerate(1);
    e->SetOccurrenceClockTime(5);
    pCurrentSim->SetEndClock(5);
    pCurrentSim->InsertInAgendaEvents(e);
    g_ZK_actionLog_begClock = 0;
    g_ZK_actionLog_endClock = 100;
    std::string out = zk_test::CaptureStdout([] { pCurrentSim->Run(); });
    EXPECT_NE(out.find("\n     ** génération, mais échec insertion"), std::string::npos);
    EXPECT_EQ(pCurrentSim->AgendaEventSize(), 0);
    // The log bounds are globals that outlive the test; an end clock of -1 closes the window
    // again.
    g_ZK_actionLog_endClock = -1;
}

// A model generation body that builds a successor of another class.
bool OtherClassSuccessor(EventMethod* m)
{
    Event* e = m->DescribedEvent();
    Event* n = new Event(7, "other");
    DiscreteProcess* next = new DiscreteProcess(10, "Next");
    next->SetExec(ExecBody);
    n->AddProcessAction(next, EXEC);
    n->SetOccurrenceClockTime(e->OccurrenceClockTime() + 1);
    // The body only hands the successor to the applied event and does not insert it. The successor
    // has no generation method of its own, so the chain stops after it.
    e->SetNextEvent(n);
    return true;
}

TEST_F(RunLoop, ConstructionsAndDestructionsBalanceAfterARunAndTheDeletion)
{
    // Differences are recorded rather than expected to be zero, since objects built before this
    // test may still be alive.
    int events = Event::_nbConst - Event::_nbDest;
    int methods = Method::_nbConst - Method::_nbDest;
    int arguments = Argument::_nbConst - Argument::_nbDest;
    {
        // Postponements, a planned stop, auto-generation of both kinds,
        // continuous stepping with an interruption, and events left on the
        // agenda at the end.
        DiscreteProcess* waiting = Discrete("Wait");
        waiting->SetPrecondition(Precondition);
        gAnswer = 0;
        pCurrentSim->InsertInAgendaEvents(Execution(waiting, 1));
        Event* gen = new Event("gen");
        gen->AddProcessAction(Discrete("Gen"), EXEC);
        gen->IsAutoGenerate(1);
        gen->SetMinDelayNextEvent(1);
        gen->SetMaxDelayNextEvent(3);
        pCurrentSim->InsertInAgendaEvents(gen);
        Event* other = new Event("other-gen");
        other->AddProcessAction(Discrete("Other"), EXEC);
        other->SetGenerateNextEvent(OtherClassSuccessor);
        other->SetOccurrenceClockTime(2);
        pCurrentSim->InsertInAgendaEvents(other);
        ContinuousProcess* oven = Continuous("Oven", 2);
        oven->PostInitAndProceedEvent(3);
        ContinuousProcess* refused = Continuous("Refused", 1);
        refused->SetPrecondition(Precondition);
        pCurrentSim->SetEndClock(30);
        // While the answer is 0, the waiting process is put off from tick to tick. The limit of 12
        // steps stops the run so that the answer can change midway.
        pCurrentSim->Run(12);
        // From now on the waiting EXEC is dropped, and the INIT posted next is refused and leaves
        // a planned stop.
        gAnswer = -1;
        refused->PostInitialisationEvent(pCurrentSim->Clock() + 1);
        pCurrentSim->Run(20);
    }
    // Events still on the agenda count as alive, so the simulation must be deleted before the
    // totals are compared.
    delete pCurrentSim;
    pCurrentSim = nullptr;
    EXPECT_EQ(Process::mInstanceNumber, 0);
    EXPECT_EQ(DiscreteProcess::_nbConst, DiscreteProcess::_nbDest);
    EXPECT_EQ(ContinuousProcess::_nbConst, ContinuousProcess::_nbDest);
    EXPECT_EQ(Event::_nbConst - Event::_nbDest, events);
    EXPECT_EQ(Method::_nbConst - Method::_nbDest, methods);
    EXPECT_EQ(Argument::_nbConst - Argument::_nbDest, arguments);
    // Restores a current simulation for TearDown to delete, as after the other tests.
    pCurrentSim = new Simulation();
}

// The action log with its addresses (identities for the reader only, which
// the allocator may give again) written "@" and its wall-clock times masked.
std::string Mask(const std::string& s)
{
    // The second pattern masks any run of the characters 0-9 and a-f between "(" or "processus "
    // and a space or ")": "(5581ab)" becomes "(@)", but so does a plain number such as "(12)". The
    // lookahead leaves the closing character in place.
    std::string out = std::regex_replace(s, std::regex("à partir de :  [0-9]+h[0-9]+'[0-9]+"), "à partir de :  HhM'S");
    return std::regex_replace(out, std::regex("(\\(|processus )[0-9a-f]+(?=[) ])"), "$1@");
}

TEST_F(RunLoop, ActionLogBetweenFiveAndTen)
{
    // The events are laid around the window's edges: A at 4 and D at 11 fall just outside, B at 5
    // is on the lower edge, and the oven, stepping by 2 from 6, reaches 10 and goes on beyond it.
    g_ZK_actionLog_begClock = 5;
    g_ZK_actionLog_endClock = 10;
    pCurrentSim->SetEndClock(14);
    pCurrentSim->InsertInAgendaEvents(Execution(Discrete("A"), 4));
    pCurrentSim->InsertInAgendaEvents(Execution(Discrete("B"), 5));
    ContinuousProcess* oven = Continuous("Oven", 2);
    oven->PostInitAndProceedEvent(6, 10);
    pCurrentSim->InsertInAgendaEvents(Execution(Discrete("C"), 9, 5));
    pCurrentSim->InsertInAgendaEvents(Execution(Discrete("D"), 11));
    std::string out = zk_test::CaptureStdout([] { pCurrentSim->Run(); });
    // The whole masked output is compared with a stored text, so a change in the log's wording or
    // spacing within the window needs that file updated too.
    EXPECT_EQ(Mask(out), zk_test::ReadFile(zk_test::TestPath("kernel/engine/RunLoop_actionlog_5_10.txt")));
}

} // namespace
