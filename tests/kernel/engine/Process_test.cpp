// Processes: the registry, continuous stepping and its interruption, the
// posting operations.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "kernel/registry/BasicEntity.h"
#include "support/Report.h"
#include "RunLoopFixture_test.h"

using namespace zk_engine_test;

namespace {

// Adds nothing to the engine fixture; it just gives these tests their own suite name. In the
// journal strings below, a continuous step is written as a dot, the instance name and the clock,
// and an executed discrete process as x, the name and the clock, as in xLoad_2@17.
class ProcessTest : public EngineTest {};

// The number in an instance name follows the count of registered processes. Deleting P_2 leaves
// one process, so the next is number 2 again.
TEST_F(ProcessTest, InstanceNumbersAreGivenAgainAfterADeletion)
{
    DiscreteProcess* a = Discrete("P");
    DiscreteProcess* b = Discrete("P");
    EXPECT_STREQ(b->InstanceName(), "P_2");
    b->DeleteInDepth();
    DiscreteProcess* c = Discrete("P");
    EXPECT_STREQ(c->InstanceName(), "P_2");
    EXPECT_EQ(Process::GetInstance(0), a);
    EXPECT_EQ(Process::mpInstanceTab.size(), 2);
}

// The instance name is the class name the process had when it was
// numbered, however late it is first read (the old text written over after
// a change of class name, or an assignment, changes nothing).
TEST_F(ProcessTest, TheInstanceNameIsTheClassNameAtNumbering)
{
    // A writable buffer, because the process keeps the pointer to its class name and not a copy of
    // the text. Overwriting the buffer later shows which names were fixed at numbering and which
    // still read through the pointer.
    char className[16] = "first";
    DiscreteProcess* p = Discrete(className);
    DiscreteProcess* raw = p->RawCopy();
    DiscreteProcess* assigned = Discrete("third");
    p->ClassName("second");
    *assigned = *raw;
    std::strcpy(className, "XXXXXXX");
    EXPECT_STREQ(p->InstanceName(), "first_1");
    EXPECT_STREQ(raw->InstanceName(), "first_2");
    EXPECT_STREQ(assigned->InstanceName(), "third_3");
    // The assignment copied the class name pointer from raw, so the class name now shows the
    // overwritten buffer, while the instance name stays third_3.
    EXPECT_STREQ(assigned->ClassName(), "XXXXXXX");
    delete p;
    assigned->DeleteInDepth();
    raw->DeleteInDepth();
}

TEST_F(ProcessTest, TheRegistryKeepsCreationOrderAcrossRemovals)
{
    DiscreteProcess* p[5];
    for (int i = 0; i < 5; ++i)
        p[i] = Discrete("P");
    p[1]->DeleteInDepth();
    p[3]->DeleteInDepth();
    DiscreteProcess* late = Discrete("Late");
    const DiscreteProcess* expected[] = {p[0], p[2], p[4], late};
    ASSERT_EQ(Process::mpInstanceTab.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Process::GetInstance(i), expected[i]) << i;
    // Positions close up after a removal: p[4] was at 4 and moves to 2 once p[1] and p[3] are
    // gone.
    EXPECT_EQ(Process::mpInstanceTab.position(p[4]), 2);
    Tableau<Process*> copy = Process::mpInstanceTab;
    EXPECT_EQ(copy.size(), 4);
    EXPECT_EQ(copy[3], late);
    // Three processes were left when this one was created, so it gets number 4. The free number 2
    // is not looked for.
    EXPECT_STREQ(late->InstanceName(), "Late_4");
}

TEST_F(ProcessTest, TheRegistryKeepsCreationOrderWhileARunReplacesProcessesInTheMiddle)
{
    // As a run does it: a new process registered at the end, one from the
    // middle removed, many times over, with reads only now and then. The
    // registry closes its holes on the way; order and positions stay those
    // of a plain table.
    std::vector<Process*> expected;
    for (int i = 0; i < 100; ++i)
        expected.push_back(Discrete("P"));
    // A fixed seed makes the sequence of victims the same in each run, so a failure can be
    // repeated.
    uint64_t state = 12345;
    for (int step = 0; step < 1000; ++step) {
        expected.push_back(Discrete("P"));
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Takes the high bits of the generator, which are better mixed than the low ones. The
        // modulus leaves out the process just added: with 101 in the table the victim is one of 0
        // to 99.
        size_t victim = (size_t)(state >> 33) % (expected.size() - 1);
        static_cast<DiscreteProcess*>(expected[victim])->DeleteInDepth();
        expected.erase(expected.begin() + (long)victim);
        // Reads happen at steps 0, 301, 602 and 903, so hundreds of removals pile up in between.
        // Reading at each step could hide errors in how the registry deals with its holes.
        if (step % 301 == 0) {
            ASSERT_EQ(Process::mpInstanceTab.size(), (int)expected.size()) << "step " << step;
            EXPECT_EQ(Process::mpInstanceTab.position(expected[expected.size() / 2]), (int)expected.size() / 2);
        }
    }
    ASSERT_EQ(Process::mpInstanceTab.size(), (int)expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(Process::GetInstance((int)i), expected[i]) << i;
    for (size_t i = 0; i < expected.size(); i += 7)
        EXPECT_EQ(Process::mpInstanceTab.position(expected[i]), (int)i);
}

TEST_F(ProcessTest, TheRegistryKeepsCreationOrderWhileOldProcessesOutliveManyNewOnes)
{
    // A few processes that stay while thousands come and go behind them:
    // the registry renumbers its processes on the way, and once every one
    // has gone it starts afresh; order and positions stay those of a plain
    // table throughout.
    std::vector<Process*> expected;
    Process* previous = nullptr; // the newest, while it lasts
    // Compares the registry with the long-lived processes followed by the newest one, if there is
    // one. The captures are references, so each call sees the current state. A failed ASSERT
    // leaves this lambda, not the whole test.
    auto check = [&expected, &previous](const char* when) {
        std::vector<Process*> live = expected;
        if (previous != nullptr)
            live.push_back(previous);
        ASSERT_EQ(Process::mpInstanceTab.size(), (int)live.size()) << when;
        Tableau<Process*> copy = Process::mpInstanceTab;
        for (size_t i = 0; i < live.size(); ++i) {
            ASSERT_EQ(copy[(int)i], live[i]) << when << " " << i;
            ASSERT_EQ(Process::mpInstanceTab.position(live[i]), (int)i) << when << " " << i;
        }
    };
    for (int i = 0; i < 3; ++i)
        expected.push_back(Discrete("Old"));
    for (int step = 0; step < 3000; ++step) {
        Process* p = Discrete("P");
        if (previous != nullptr) {
            // The new process is already registered behind it, so the previous one stands right
            // after the long-lived ones, at index expected.size().
            EXPECT_EQ(Process::mpInstanceTab.position(previous), (int)expected.size());
            static_cast<DiscreteProcess*>(previous)->DeleteInDepth();
        }
        // Steps 0, 500 and so on up to 2500 each leave one more process in place, nine with the
        // three old ones. Clearing previous keeps the next step from deleting the one just kept.
        if (step % 500 == 0) {
            expected.push_back(p);
            previous = nullptr;
        } else {
            previous = p;
        }
        if (step % 997 == 0)
            check("while they come and go");
    }
    check("at the end");
    // Step 2999 is not a multiple of 500, so previous still points to a live process here. It
    // joins the list so that the loop below empties the registry completely.
    expected.push_back(previous);
    previous = nullptr;
    for (Process* p : expected)
        static_cast<DiscreteProcess*>(p)->DeleteInDepth();
    EXPECT_EQ(Process::mpInstanceTab.size(), 0);
    expected.clear();
    for (int i = 0; i < 70; ++i)
        expected.push_back(Discrete("Again"));
    check("after every process went");
    EXPECT_EQ(Process::GetInstance(69), expected[69]);
}

// The death tests of ProcessTest, run apart without leak checking.
using ProcessDeathTest = ProcessTest;

// One process is registered, so index 0 is valid and 3 is not. The report has to name the accessor
// that was called.
TEST_F(ProcessDeathTest, AnIndexOutsideTheRegistryIsReported)
{
    Discrete("P");
    ZK_EXPECT_FATAL_REPORT(Process::GetInstance(3), "TabIndexOutOfRange", "Process::GetInstance");
}

// A process built directly, not through the fixture helpers, has its method objects but no bodies
// in them. Without a class name the instance is named after its C++ class, and both kinds share
// one numbering.
TEST_F(ProcessTest, NewProcessesHaveNoBodies)
{
    DiscreteProcess* d = new DiscreteProcess(3);
    ContinuousProcess* c = new ContinuousProcess(4);
    EXPECT_STREQ(d->InstanceName(), "DiscreteProcess_1");
    EXPECT_STREQ(c->InstanceName(), "ContinuousProcess_2");
    for (int id : {1, 2, 3})
        EXPECT_FALSE(d->GetMethod(id)->HasBodyAssigned()) << id;
    for (int id : {1, 2, 4, 5, 6})
        EXPECT_FALSE(c->GetMethod(id)->HasBodyAssigned()) << id;
    EXPECT_EQ(c->Step(), 1);
}

// Starting at 10 with step 5, the process runs at 10, 15 and 20. The next step would be 25, past
// 22, so it stops and the clock stays at its last step instead of moving to the end clock.
TEST_F(ProcessTest, SteppingStopsAtTheStepPastTheEndClock)
{
    pCurrentSim->SetEndClock(22);
    ContinuousProcess* oven = Continuous("Oven", 5);
    pCurrentSim->InsertInAgendaEvents(new ProceedFromCurrentState(10, oven));
    pCurrentSim->Run();
    EXPECT_EQ(Journal(), ".Oven_1@10;.Oven_1@15;.Oven_1@20;");
    EXPECT_EQ(pCurrentSim->Clock(), 20);
    // Stopped and deleted with its event.
    EXPECT_EQ(Process::mInstanceNumber, 0);
}

TEST_F(ProcessTest, AnEarlierEventInterruptsTheSteppingWhichResumesItself)
{
    ContinuousProcess* oven = Continuous("Oven", 5);
    DiscreteProcess* load = Discrete("Load");
    Event* proceed = new ProceedFromCurrentState(10, oven);
    // Set explicitly so that the check on the resumption below can tell an inherited degree from a
    // default one.
    proceed->SetPriorityDegree(30);
    pCurrentSim->InsertInAgendaEvents(proceed);
    pCurrentSim->InsertInAgendaEvents(Execution(load, 17));
    pCurrentSim->SetEndClock(22);
    // Two events are run: the proceed event, which steps at 10 and 15 and gives way because 17
    // comes before 20, and then the execution of Load.
    pCurrentSim->Run(2);
    EXPECT_EQ(Journal(), ".Oven_1@10;.Oven_1@15;xLoad_2@17;");
    // The resumption waits at 20 with the degree of the interrupted event.
    ASSERT_EQ(pCurrentSim->AgendaEventSize(), 1);
    Event* resumption = pCurrentSim->FrontOfAgenda();
    EXPECT_EQ(resumption->ClassSymbol(), 1);
    EXPECT_EQ(resumption->OccurrenceClockTime(), 20);
    EXPECT_EQ(resumption->PriorityDegree(), 30);
    pCurrentSim->Run();
    EXPECT_EQ(Journal(), ".Oven_1@10;.Oven_1@15;xLoad_2@17;.Oven_1@20;");
}

TEST_F(ProcessTest, AnEventAtTheStepClockInterruptsOnlyWithASmallerDegree)
{
    struct Case { short other; std::string journal; };
    const Case cases[] = {
        {50, ".Oven_1@0;.Oven_1@1;.Oven_1@2;xOther_2@2;"}, // equal degree: stepped past
        {10, ".Oven_1@0;.Oven_1@1;xOther_2@2;.Oven_1@2;"}, // smaller: interrupts
    };
    for (const Case& c : cases) {
        // Each case starts from a new simulation and an empty journal. Deleting the old simulation
        // also removes its processes, so the names start again at Oven_1 and Other_2, as the
        // expected strings need.
        delete pCurrentSim;
        pCurrentSim = new Simulation();
        Journal().clear();
        ContinuousProcess* oven = Continuous("Oven", 1);
        pCurrentSim->SetEndClock(2);
        // The oven runs with degree 50, the value that the degree of the other event is measured
        // against when both are due at clock 2.
        pCurrentSim->InsertInAgendaEvents(new ProceedFromCurrentState(0, oven), 50, 0);
        pCurrentSim->InsertInAgendaEvents(Execution(Discrete("Other"), 2, c.other));
        pCurrentSim->Run();
        EXPECT_EQ(Journal(), c.journal) << c.other;
    }
}

// Marking a process as stopped also marks it for deletion. Its event is still accepted and run,
// but makes no step.
TEST_F(ProcessTest, AStoppedProcessRunsNoStep)
{
    ContinuousProcess* oven = Continuous("Oven", 1);
    oven->ToBeStopped(1);
    EXPECT_EQ(oven->ToBeDeleted(), 1);
    pCurrentSim->InsertInAgendaEvents(new ProceedFromCurrentState(4, oven));
    pCurrentSim->Run();
    EXPECT_EQ(Journal(), "");
}

TEST_F(ProcessTest, InitThenProceedPostsNeitherWhenTheSecondIsRefused)
{
    pCurrentSim->SetEndClock(6);
    ContinuousProcess* oven = Continuous("Oven", 1);
    // Events constructed minus events destroyed gives the number alive. Comparing it after the
    // refusal shows that the initialisation event made for clock 5 was freed too, not just kept
    // out of the agenda.
    int events = Event::_nbConst - Event::_nbDest;
    EXPECT_EQ(oven->PostInitThenProceedEvent(5, 8), 0);
    EXPECT_EQ(pCurrentSim->AgendaEventSize(), 0);
    EXPECT_EQ(Event::_nbConst - Event::_nbDest, events);
    // A proceed clock equal to the end clock, 6, is still accepted; 8 was past it.
    EXPECT_EQ(oven->PostInitThenProceedEvent(5, 6, 7), 1);
    EXPECT_EQ(pCurrentSim->AgendaEventSize(), 2);
    EXPECT_EQ(pCurrentSim->FrontOfAgenda()->PriorityDegree(), 7);
}

TEST_F(ProcessTest, PostingOperationsUseTheirEventsAndDegrees)
{
    ContinuousProcess* oven = Continuous("Oven", 1);
    // The member pointer type selects the overloads that take a clock and a degree. The symbol is
    // the class symbol of the event each operation should post.
    struct Case { int (ContinuousProcess::*post)(int, int); int symbol; };
    const Case cases[] = {{&ContinuousProcess::PostInitialisationEvent, 0},
                          {&ContinuousProcess::PostProceedEvent, 1},
                          {&ContinuousProcess::PostInitAndProceedEvent, 2}};
    int clock = 10;
    for (const Case& c : cases) {
        EXPECT_EQ((oven->*c.post)(clock, 3), 1);
        Liste<Event*> l = pCurrentSim->AgendaEvents();
        l.go_last();
        EXPECT_EQ(l.current()->ClassSymbol(), c.symbol);
        EXPECT_EQ(l.current()->OccurrenceClockTime(), clock);
        EXPECT_EQ(l.current()->PriorityDegree(), 3);
        // Later clocks put each new event at the end of the agenda, which is why the last element
        // of the list is the one just posted.
        clock += 10;
    }
    EXPECT_EQ(oven->PostProceedEvent(100), 1);
    EXPECT_EQ(pCurrentSim->AgendaEventSize(), 4);
}

int ResumeBody(EventMethod* m) { return InsertProceedFromCurrentStateEvent(m); }

// The event is not put in the agenda; its method 16 is run by hand at the event's own clock. The
// body posts a proceed event for the event's first process, which takes over degree 12.
TEST_F(ProcessTest, ResumingTheFirstProcessOfAnEvent)
{
    ContinuousProcess* oven = Continuous("Oven", 1);
    Event* owner = new SetInitialState(3, oven);
    owner->SetPriorityDegree(12);
    owner->AssignBody(16, ResumeBody);
    pCurrentSim->Clock(3);
    EXPECT_EQ(owner->ExecIntCoreMethod(16), 1);
    ASSERT_EQ(pCurrentSim->AgendaEventSize(), 1);
    EXPECT_EQ(pCurrentSim->FrontOfAgenda()->ClassSymbol(), 1);
    EXPECT_EQ(pCurrentSim->FrontOfAgenda()->PriorityDegree(), 12);
    // The same again is a duplicate; a stopped process posts nothing.
    EXPECT_EQ(owner->ExecIntCoreMethod(16), 0);
    oven->ToBeStopped(1);
    EXPECT_EQ(owner->ExecIntCoreMethod(16), 0);
    EXPECT_EQ(pCurrentSim->AgendaEventSize(), 1);
    // This event never entered the agenda, so the test has to delete it itself.
    owner->DeleteInDepth();
}

// A plain BasicEntity does not belong to class 2, so assigning it is fatal at once, before any
// event runs.
TEST_F(ProcessDeathTest, TheProcessedEntityMustBeOfTheProcessedClass)
{
    BasicEntity e;
    DiscreteProcess* p = Discrete("P");
    p->ProcessedEntityClassId(2);
    ZK_EXPECT_FATAL(p->ProcessedEntity(&e), zk_test::Banner("BadProcessedEntityClass"));
}

TEST_F(ProcessTest, AProcessWithoutEntityAnswersNullWithAWarning)
{
    DiscreteProcess* p = Discrete("P");
    // Warnings must be switched on for the text to be printed. The test checks that something is
    // printed, not its wording, and switches them off again so that later tests stay quiet.
    g_ZK_TraceWarnings = 1;
    std::string out = zk_test::CaptureStdout([&] { EXPECT_EQ(p->ProcessedBasicEntity(), nullptr); });
    EXPECT_NE(out, "");
    g_ZK_TraceWarnings = 0;
}

// Adding the STOP action and inserting the event both succeed; the directive is refused when the
// event is run.
TEST_F(ProcessDeathTest, AStopOnADiscreteProcessIsReported)
{
    DiscreteProcess* p = Discrete("P");
    Event* e = new Event("stop");
    e->AddProcessAction(p, STOP);
    pCurrentSim->InsertInAgendaEvents(e);
    ZK_EXPECT_FATAL(pCurrentSim->Run(), zk_test::Banner("UnAuthorizedDirective"));
}

TEST_F(ProcessDeathTest, AnInitWithoutInitialisationBodyIsReported)
{
    ContinuousProcess* c = new ContinuousProcess(4, "Bare");
    pCurrentSim->InsertInAgendaEvents(new SetInitialState(1, c));
    // The method exists but has no body: running it is the model's fault;
    // a process without the method at all is reported.
    ContinuousProcess* none = new ContinuousProcess();
    // Gives the default-constructed process its id and name, but no methods.
    none->AddInstance(5, "NoMethods");
    // Takes out the event for the process with an empty method, so that the run meets just the one
    // for the process without methods.
    pCurrentSim->RemoveFromAgendaEvents(pCurrentSim->FrontOfAgenda(), 1);
    pCurrentSim->InsertInAgendaEvents(new SetInitialState(1, none));
    ZK_EXPECT_FATAL(pCurrentSim->Run(), zk_test::Banner("InexistantInitializationMethod"));
}

} // namespace
