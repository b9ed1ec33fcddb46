// Occurrences recorded by the engine: at the pop of an event, when a
// process's INIT or EXEC body runs, and when a continuous process stops.

#include <gtest/gtest.h>

#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Event.h"
#include "kernel/io/EventOutputSpec.h"
#include "kernel/io/OutputFixture_test.h"
#include "kernel/io/ProcessOutputSpec.h"
#include "kernel/registry/BasicEntity.h"

namespace {

using namespace zk_test;

// Empty body handed to the processes here, so whatever the output files hold comes from the engine
// and not from a body.
void Nothing(ProcessMethod*) {}

class EngineOccurrences : public OutputFixture {};

// Builds an event with one action on p, dates it and puts it in the agenda of pCurrentSim, which
// must exist. A refused insertion fails the test under the event's class name but does not stop
// it.
Event* Post(const char* eventClass, Process* p, ActionType action, int clock)
{
    Event* e = new Event(eventClass);
    e->AddProcessAction(p, action);
    e->SetOccurrenceClockTime(clock);
    EXPECT_NE(pCurrentSim->InsertInAgendaEvents(e), 0) << eventClass;
    return e;
}

TEST_F(EngineOccurrences, PopExecInitAndStop)
{
    SetEventOutputSpec("all_eventClasses", 0, Path("events.txt").c_str(), NEW);
    SetProcessOutputSpec("all_processClasses", 0, Path("processes.txt").c_str(), NEW);
    BasicEntity* m1 = new BasicEntity();
    m1->SetInstanceName("m1");
    // The end clock stays at 20 until all four events, the latest at 15, are in the agenda; it
    // drops to 12 just before the run.
    pCurrentSim->SetEndClock(20);

    DiscreteProcess* load = new DiscreteProcess(10, "load");
    load->SetExec(Nothing);
    load->ProcessedEntity(m1);
    Post("arrival", load, EXEC, 3);

    ContinuousProcess* turn = new ContinuousProcess(11, "turn");
    turn->SetInitialize(Nothing);
    turn->SetGoOneStepForward(Nothing);
    turn->SetStop(Nothing);
    turn->ProcessedEntity(m1);
    Post("start", turn, INIT, 5);
    Post("halt", turn, STOP, 9);

    DiscreteProcess* never = new DiscreteProcess(10, "load");
    never->SetExec(Nothing);
    never->ProcessedEntity(m1);
    Post("late", never, EXEC, 15);
    pCurrentSim->SetEndClock(12); // "late" is popped and recorded, not applied

    pCurrentSim->Run();
    // The run loop leaves the event it popped beyond the end clock to its
    // caller.
    Event* late = pCurrentSim->CurrentlyPoppedEvent();
    ASSERT_NE(late, nullptr);
    EXPECT_STREQ(late->ClassName(), "late");
    // The popped event belongs to the test now. It goes before the files are written and "late"
    // still has its line, so a record may not read its event at display time.
    late->DeleteInDepth();
    DisplayAllOutputSpecs();
    EXPECT_EQ(Read("events.txt"), "arrival \t3\nstart \t5\nhalt \t9\nlate \t15\n");
    // Load ran at 3 and turn from 5 to 9. The second load process has no line, its event at 15
    // being past the end clock 12.
    EXPECT_EQ(Read("processes.txt"), "disc load -9 -9 \t3 m1\ncont turn \t5 \t9 m1\n");
    delete m1;
}

TEST_F(EngineOccurrences, OnlyTheMatchingClassesAreRecorded)
{
    SetEventOutputSpec("arrival", 0, "", NEW);
    EventOutputSpec* later = SetEventOutputSpec("arrival", 0, "", NEW);
    SetProcessOutputSpec(DPROCESS_OUTPUT_SPEC, "load", 0, "", NEW);
    Event* arrival = new Event("arrival");
    Event* other = new Event("departure");
    EXPECT_EQ(arrival->IsRecorded(), 1);
    // Of two specifications on the same class, the event refers to the one set last.
    EXPECT_EQ(arrival->GetOutputSpec(), later);
    EXPECT_EQ(other->IsRecorded(), 0);
    DiscreteProcess* load = new DiscreteProcess(10, "load");
    DiscreteProcess* drill = new DiscreteProcess(12, "drill");
    EXPECT_EQ(load->IsRecorded(), 1);
    EXPECT_EQ(drill->IsRecorded(), 0);
    arrival->DeleteInDepth();
    other->DeleteInDepth();
    load->DeleteInDepth();
    drill->DeleteInDepth();
}

} // namespace
