/*
 * Checks the events of the decision cycle in two stages: what a newly built event carries, then
 * what the run loop leaves on the agenda after applying one. The base fixture holds the world, and
 * the two derived ones prepare an event at the current clock, which their Apply puts on the agenda
 * and runs for one step. A test must therefore set delays, probabilities and world contents before
 * Apply, because the run loop consumes the event. After that, the tests read successors, purged
 * steps and requested decisions from the agenda.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "activity/decision/DecisionEvents.h"
#include "activity/decision/DecisionPosting.h"
#include "activity/decision/DecisionProcesses.h"
#include "activity/decision/Operation.h"
#include "activity/resources/SingleResource.h"
#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/CoreEvent.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/FactoryHooks.h"
#include "support/AgendaWalk.h"
#include "support/DecisionWorld.h"
#include "support/Report.h"

using zk_test::DecisionWorld;

namespace {

// What the model's factory would give for the resource events' successors.
Event* ResourceEvents(char* name)
{
    if (std::strcmp(name, "resourceMobilizationEvent") == 0)
        return new ResourceMobilizationEvent();
    if (std::strcmp(name, "resourceImmobilizationEvent") == 0)
        return new ResourceImmobilizationEvent();
    // Other names get null, so a successor of another class cannot be made while this function is
    // installed.
    return nullptr;
}

// Used as the body of an update process, so that a step shows only what the event itself does to
// the agenda.
void NoBody(ProcessMethod*) {}

// Runs one step of the run loop.
void Step()
{
    // RunCore needs a variable for its counter; each call starts again from 0, so steps in one
    // test are independent in this respect.
    int iteration = 0;
    pCurrentSim->RunCore(iteration);
}

class DecisionEvents : public ::testing::Test {
protected:
    DecisionWorld world;

    // An operation of degree 99 (the default), permanent or not.
    IntQuantityGranulatedOperation* NewOperation(bool permanent)
    {
        auto* o = new IntQuantityGranulatedOperation();
        // A speed of 0 is what makes an operation permanent here, 1 makes an ordinary one. The
        // degree is left alone because the proceed event's own degree is under test.
        o->SetIntConstValue(ZA_INT_QUANTITY_SPEED, permanent ? 0 : 1);
        return o;
    }
};

struct EventRow {
    // A maker and not a ready event: the constructor prints the trace being checked, so it has to
    // run inside the capture.
    std::function<Event*()> make;
    int symbol;
    const char* name;
    int degree;
    int autoGenerate;
    int postConsequence;
    int processSymbol; // of the process it installs, -1 for none
    const char* label;
};

TEST_F(DecisionEvents, TheClassTable)
{
    const EventRow rows[] = {
        {[] { return new UpdateSituationEvent(); }, 11, "updateSituationEvent", 40, 1, 0, 2, "UPDATE_SITUATION"},
        {[] { return new MakeInstructionListEvent(); }, 12, "makeInstructionListEvent", 45, 0, 0, -1,
         "MAKE_INSTRUCTIONLIST"},
        {[] { return new ActInstructionListEvent(); }, 13, "actInstructionListEvent", 50, 0, 0, -1,
         "ACT_INSTRUCTIONLIST"},
        {[] { return new ProceedOperationEvent(); }, 14, "proceedOperationEvent", 60, 0, 0, -1, "PROCEED_OPERATION"},
        {[] { return new ResourceImmobilizationEvent(); }, 15, "resourceImmobilizationEvent", 35, 1, 1, 9,
         "RESOURCE_IMMOBILIZATION"},
        {[] { return new ResourceMobilizationEvent(); }, 16, "resourceMobilizationEvent", 35, 1, 1, 10,
         "RESOURCE_MOBILIZATION"},
    };
    for (const EventRow& row : rows) {
        SCOPED_TRACE(row.name);
        Event* e = nullptr;
        // The trace flag is raised for the one construction and lowered at once, so that nothing
        // built later in the test run prints.
        g_ZK_TraceNewDelMode = 1;
        std::string out = zk_test::CaptureStdout([&] { e = row.make(); });
        g_ZK_TraceNewDelMode = 0;
        // The expected line ends with the event's address, so it can only be put together after
        // the event exists.
        EXPECT_NE(out.find(std::string("\n+Construction de l'event ") + row.label + " " + zk_test::Address(e)),
                  std::string::npos)
            << out;
        EXPECT_EQ(e->ClassSymbol(), row.symbol);
        EXPECT_STREQ(e->ClassName(), row.name);
        EXPECT_EQ(e->PriorityDegree(), row.degree);
        EXPECT_EQ(e->IsAutoGenerate(), row.autoGenerate);
        EXPECT_EQ(e->HasPostConsequence(), row.postConsequence);
        // Make, act and proceed events come out of their default constructor without a process, so
        // FirstProcess is not asked of them; the other classes install exactly one, under the EXEC
        // action.
        if (row.processSymbol < 0) {
            EXPECT_EQ(e->LengthListProcessAction(), 0);
        } else {
            ASSERT_EQ(e->LengthListProcessAction(), 1);
            EXPECT_EQ(e->FirstProcess()->ClassSymbol(), row.processSymbol);
            EXPECT_EQ(e->FirstActionLabel(), EXEC);
        }
        // The processes are reached through the event, so they have to go before it does.
        e->DeleteProcesses();
        e->DeleteInDepth();
    }
}

// Each class names the other as its successor, but the defaults make that link inert until a test
// or model raises the probability and the delays, as ResourcePair does below.
TEST_F(DecisionEvents, ResourceEventsNameEachOtherWithProbabilityZeroAndNoDelay)
{
    Event* im = new ResourceImmobilizationEvent();
    Event* mo = new ResourceMobilizationEvent();
    EXPECT_STREQ(im->NextEventClassName(), "resourceMobilizationEvent");
    EXPECT_STREQ(mo->NextEventClassName(), "resourceImmobilizationEvent");
    for (Event* e : {im, mo}) {
        EXPECT_EQ(e->NextEventOccurrenceProbability(), 0.0f);
        EXPECT_EQ(e->MinDelayNextEvent(), 0);
        EXPECT_EQ(e->MaxDelayNextEvent(), 0);
        e->DeleteProcesses();
        e->DeleteInDepth();
    }
}

TEST_F(DecisionEvents, PriorityGlobalsAreReadAtConstruction)
{
    Event* before = new UpdateSituationEvent();
    PRIORITY_US = 41;
    Event* after = new UpdateSituationEvent();
    // Put back before the expectations, so that later tests see 40 again even when one fails. The
    // first event keeps 40 although the global was 41 in between, which shows that the degree is
    // copied and not looked up.
    PRIORITY_US = 40;
    EXPECT_EQ(before->PriorityDegree(), 40);
    EXPECT_EQ(after->PriorityDegree(), 41);
    for (Event* e : {before, after}) {
        e->DeleteProcesses();
        e->DeleteInDepth();
    }
}

// The constructor taking an operation lowers the class's degree of 60 by one for a permanent
// operation; the default constructor in the table above always gives 60.
TEST_F(DecisionEvents, APermanentOperationsProceedEventHasDegree59)
{
    auto* permanent = NewOperation(true);
    auto* other = NewOperation(false);
    Event* a = new ProceedOperationEvent(permanent);
    Event* b = new ProceedOperationEvent(other);
    EXPECT_EQ(a->PriorityDegree(), 59);
    EXPECT_EQ(b->PriorityDegree(), 60);
    a->DeleteInDepth();
    b->DeleteInDepth();
}

// An update-situation event at 3 whose process the test runs without a
// body of the decision cycle's, applied by the run loop.
class UpdateSituationChain : public DecisionEvents {
protected:
    Event* event = nullptr;

    void SetUp() override
    {
        // The clock and the event's date agree, so the event is due in the very step that Apply
        // runs.
        pCurrentSim->Clock(3);
        event = new UpdateSituationEvent();
        static_cast<DiscreteProcess*>(event->FirstProcess())->SetExec(NoBody);
        event->SetOccurrenceClockTime(3);
    }

    // Applies the event; the successors left on the agenda.
    std::vector<Event*> Apply()
    {
        // A return of 1 means the agenda accepted the event. From the step on, the pointer in the
        // fixture must not be used again.
        EXPECT_EQ(pCurrentSim->InsertInAgendaEvents(event), 1);
        Step();
        return zk_test::AgendaEvents();
    }
};

TEST_F(UpdateSituationChain, NoSuccessorWhenEveryPlanIsClosed)
{
    // The state is written straight into slot 227 instead of closing the plan by its methods,
    // which keeps closing's own effects on the agenda out of the result. The world has a single
    // block, so this one plan is every plan.
    world.plan->SetIntValue(227, 5);
    EXPECT_TRUE(Apply().empty());
}

TEST_F(UpdateSituationChain, NoSuccessorForAnEmptyBlockSet)
{
    world.blocks->RemoveElement(world.block);
    std::vector<Event*> left = Apply();
    // The block goes back before the expectation, so that the world is whole again when it is torn
    // down, whatever the result.
    world.blocks->AddElement(world.block);
    EXPECT_TRUE(left.empty());
}

// From clock 3 the successor lands at 4, one unit on. It generates its own successor in turn,
// which is what keeps the chain going.
TEST_F(UpdateSituationChain, DefaultDelaysDateTheSuccessorAtTheNextClock)
{
    std::vector<Event*> left = Apply();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->ClassSymbol(), 11);
    EXPECT_EQ(left[0]->OccurrenceClockTime(), 4);
    EXPECT_EQ(left[0]->IsAutoGenerate(), 1);
}

TEST_F(UpdateSituationChain, DelaysTwoToFiveDrawWithinThem)
{
    event->SetMinDelayNextEvent(2);
    event->SetMaxDelayNextEvent(5);
    std::vector<Event*> left = Apply();
    ASSERT_EQ(left.size(), 1u);
    // The delay is drawn, so only the bounds can be checked: 3 + 2 = 5 at the earliest and 3 + 5 =
    // 8 at the latest.
    EXPECT_GE(left[0]->OccurrenceClockTime(), 5);
    EXPECT_LE(left[0]->OccurrenceClockTime(), 8);
}

// Near the largest clock the successor stays within it: none when even the
// shortest delay leads past it (the run then ends as at an end clock), the
// largest clock itself when a longer drawn delay would pass it; none at the
// largest clock, whatever the delays (0 would come back at that clock).
TEST_F(UpdateSituationChain, NearTheLargestClockTheSuccessorStaysWithinIt)
{
    struct Row {
        int clock;
        int minDelay;
        int maxDelay;
        bool successor;
        int earliest; // the successor's clock is at least this (no int lies past Z_INTMAX)
    };
    // In the third row the shortest delay gives Z_INTMAX - 3 + 2 = Z_INTMAX - 1, so a successor
    // exists and is no earlier than that. In the last row even the shortest, Z_INTMAX - 1 + 2,
    // would pass the largest clock, so there is none.
    const Row rows[] = {
        {Z_INTMAX - 1, 1, 1, true, Z_INTMAX},
        {Z_INTMAX - 1, 1, 1000000, true, Z_INTMAX},
        {Z_INTMAX - 3, 2, 1000000, true, Z_INTMAX - 1},
        {Z_INTMAX, 1, 1, false, 0},
        {Z_INTMAX, 0, 1, false, 0},
        {Z_INTMAX, 0, 0, false, 0},
        {Z_INTMAX - 1, 2, 3, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.clock);
        // The first row uses the event from SetUp; each later row needs a new one, since the
        // previous was consumed by the run loop.
        if (event == nullptr) {
            event = new UpdateSituationEvent();
            static_cast<DiscreteProcess*>(event->FirstProcess())->SetExec(NoBody);
        }
        pCurrentSim->Clock(row.clock);
        event->SetOccurrenceClockTime(row.clock);
        event->SetMinDelayNextEvent(row.minDelay);
        event->SetMaxDelayNextEvent(row.maxDelay);
        std::vector<Event*> left = Apply();
        event = nullptr; // applied and deleted by the run loop
        ASSERT_EQ(left.size(), row.successor ? 1u : 0u);
        if (row.successor) {
            EXPECT_EQ(left[0]->ClassSymbol(), 11);
            EXPECT_GE(left[0]->OccurrenceClockTime(), row.earliest);
        }
        // Removes the successor, so that the count of the next row starts from an empty agenda.
        zk_test::ClearAgenda();
    }
}

// A resource of the world's block, available, immobilised at 10.
class ResourcePair : public DecisionEvents {
protected:
    SingleTool* tool = new SingleTool();
    Event* event = nullptr;

    void SetUp() override
    {
        // The successor is made from its class name through this function. It is global, so
        // TearDown takes it out again.
        Assign_App_NewEventFromStringFunction(ResourceEvents);
        // The pool ties the tool to the block. The event needs that tie to know which block to ask
        // for a new decision; the death test at the end removes it.
        world.pool->AddElement(tool);
        pCurrentSim->Clock(10);
        event = new ResourceImmobilizationEvent();
        event->FirstProcess()->ProcessedEntity(tool);
        event->SetOccurrenceClockTime(10);
    }
    void TearDown() override { Assign_App_NewEventFromStringFunction(nullptr); }

    std::string Apply()
    {
        EXPECT_EQ(pCurrentSim->InsertInAgendaEvents(event), 1);
        // The step's output is returned so that tests can compare it as a whole, including that it
        // is empty.
        return zk_test::CaptureStdout(Step);
    }

    // Events of that class symbol on the agenda.
    static std::vector<Event*> OfClass(int symbol)
    {
        std::vector<Event*> found;
        for (Event* e : zk_test::AgendaEvents())
            if (e->ClassSymbol() == symbol)
                found.push_back(e);
        return found;
    }
};

TEST_F(ResourcePair, TheSuccessorAtTheSameClockIsRefused)
{
    std::string out = Apply();
    EXPECT_EQ(tool->GetIntValue(156), 0);
    EXPECT_TRUE(OfClass(16).empty());
    // Printed when the step asks for a decision; with one already pending the same step prints
    // nothing, as NoDecisionIsAskedWhenOneIsAlreadyThere shows.
    EXPECT_EQ(out, "\nQZV Event_PostConseq 130527");
    std::vector<Event*> make = OfClass(12);
    ASSERT_EQ(make.size(), 1u);
    EXPECT_EQ(make[0]->OccurrenceClockTime(), 10);
    EXPECT_EQ(make[0]->FirstProcess()->ProcessedBasicEntity(), world.block);
}

TEST_F(ResourcePair, ARaisedProbabilityAndDelaysFiveGiveAMobilisationAt15)
{
    event->SetNextEventOccurrenceProbability(1.0f);
    event->SetMinDelayNextEvent(5);
    event->SetMaxDelayNextEvent(5);
    Apply();
    std::vector<Event*> next = OfClass(16);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0]->OccurrenceClockTime(), 15);
    EXPECT_EQ(next[0]->FirstProcess()->ProcessedBasicEntity(), tool);
    // The raised value becomes the successor's own occurrence probability, while its probability
    // for the event after it is back at the class default of 0. The pair therefore does not
    // alternate for ever.
    EXPECT_EQ(next[0]->GetOccurrenceProbability(), 1.0f);
    EXPECT_EQ(next[0]->NextEventOccurrenceProbability(), 0.0f);
}

TEST_F(ResourcePair, EveryOperationStepGoesOtherContinuationsStay)
{
    // A proceed event and a continuation of an operation that does not use
    // the tool, and the continuation of some other continuous process.
    auto* operation = NewOperation(false);
    // Dates 11 and 12 lie after the event's clock of 10, so these events are still pending when
    // the immobilisation is applied.
    PostProceedOperationEvent(12, operation);
    auto* running = new ProceedOperationProcess(operation);
    ASSERT_EQ(pCurrentSim->InsertInAgendaEvents(new ProceedFromCurrentState(11, running)), 1);
    auto* other = new ContinuousProcess(1, "otherProcess");
    ASSERT_EQ(pCurrentSim->InsertInAgendaEvents(new ProceedFromCurrentState(11, other)), 1);
    Apply();
    EXPECT_TRUE(OfClass(14).empty());
    // Symbol 1 covers both continuations, so the purge has to judge them by their process: the
    // operation's goes, the other process's stays.
    std::vector<Event*> continuations = OfClass(1);
    ASSERT_EQ(continuations.size(), 1u);
    EXPECT_EQ(continuations[0]->FirstProcess(), other);
    operation->DeleteInDepth();
}

TEST_F(ResourcePair, NoDecisionIsAskedWhenOneIsAlreadyThere)
{
    // Same block and same clock as the decision the event would ask for, so the pending one serves
    // and the count stays at 1.
    PostMakeInstructionListEvent(10, world.block, 0);
    EXPECT_EQ(Apply(), "");
    EXPECT_EQ(OfClass(12).size(), 1u);
}

using ResourcePairDeathTest = ResourcePair;

TEST_F(ResourcePairDeathTest, AResourceOfNoBlockEndsTheRun)
{
    // Undoes what SetUp did. The agenda still accepts the event; the run ends only when the step
    // applies it and finds no block for the tool.
    world.pool->RemoveElement(tool);
    ASSERT_EQ(pCurrentSim->InsertInAgendaEvents(event), 1);
    ZK_EXPECT_FATAL_REPORT(Step(), "ResourceNotYetAttachedToARB", "la ressource '");
}

} // namespace
