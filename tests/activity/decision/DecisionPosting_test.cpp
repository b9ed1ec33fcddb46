/*
 * Checks the functions that post, look up and purge decision events, by reading the agenda
 * directly after each call. The run loop is never started, so events stay pending and the clock
 * does not advance. Tests with several cases clear the agenda between rows, because each expects
 * to find only its own events. The operations made through the fixture are kept in a list and
 * deleted at the end, after the events that refer to them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "activity/decision/DecisionEvents.h"
#include "activity/decision/DecisionPosting.h"
#include "activity/decision/DecisionProcesses.h"
#include "activity/decision/Operation.h"
#include "activity/plans/PlanDynamics.h"
#include "activity/resources/InstructionSets.h"
#include "kernel/engine/CoreEvent.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Simulation.h"
#include "support/AgendaWalk.h"
#include "support/DecisionWorld.h"

using zk_test::DecisionWorld;

namespace {

// The entities that the pending make-instruction-list events serve.
std::vector<BasicEntity*> ServedByMakeEvents()
{
    // The result follows agenda order, which lets tests compare it with an exact list.
    std::vector<BasicEntity*> served;
    for (Event* e : zk_test::AgendaEvents())
        if (e->ClassSymbol() == 12)
            served.push_back(e->FirstProcess()->ProcessedBasicEntity());
    return served;
}

// The decision world with a second block; both in the block set.
class Posting : public ::testing::Test {
protected:
    DecisionWorld world;
    // Built from world, so it must stay declared after it: members are initialised in declaration
    // order.
    ActivitiesResourcesBlock* other = world.AddBlock(DecisionWorld::New<PrimitiveActivity>("other plan"), "other");

    IntQuantityGranulatedOperation* NewOperation(bool permanent, float achievement, int degree)
    {
        auto* o = new IntQuantityGranulatedOperation();
        o->SetIntConstValue(ZA_INT_QUANTITY_SPEED, permanent ? 0 : 1);
        o->SetFloatValue(151, achievement);
        o->SetIntConstValue(82, degree);
        // Remembered for TearDown, so a test must not delete an operation obtained here.
        operations.push_back(o);
        return o;
    }
    std::vector<Operation*> operations;

    void TearDown() override
    {
        // Pending events hold processes that point at the operations, so the agenda is emptied
        // before the operations go.
        zk_test::ClearAgenda();
        for (Operation* o : operations)
            o->DeleteInDepth();
    }
};

TEST_F(Posting, UpdateSituationEventsAreFoundAtTheirDateOnly)
{
    PostUpdateSituationEvent(4, PRIORITY_US);
    PostUpdateSituationEvent(6, 33);
    // Events at 4 and 6 do not count for 5: the date must match exactly.
    EXPECT_EQ(C_ExistUpdateSituationEventAtDate(5), 0);
    EXPECT_EQ(C_ExistUpdateSituationEventAtDate(6), 1);
    std::vector<Event*> events = zk_test::AgendaEvents();
    ASSERT_EQ(events.size(), 2u);
    // A newly constructed update event generates its successor by itself, but a posted one has
    // that turned off, so posting one adds a single update and not a second chain.
    EXPECT_EQ(events[0]->IsAutoGenerate(), 0);
    EXPECT_EQ(events[1]->PriorityDegree(), 33);
    EXPECT_EQ(events[1]->FirstProcess()->ProcessedBasicEntity(), world.manager);
}

TEST_F(Posting, AMakeEventIsFoundForTheBlockOrItsSet)
{
    PostMakeInstructionListEvent(5, other, 0);
    EXPECT_EQ(C_ExistMakeInstructionListEventAtDate(5, world.block), 0);
    EXPECT_EQ(C_ExistMakeInstructionListEventAtDate(5, other), 1);
    // An event for the set counts for each member block, whereas the earlier one for the other
    // block did not count for this one.
    PostMakeInstructionListEvent(5, world.blocks, 0);
    EXPECT_EQ(C_ExistMakeInstructionListEventAtDate(5, world.block), 1);
    EXPECT_EQ(C_ExistMakeInstructionListEventAtDate(4, world.block), 0);
}

TEST_F(Posting, AMembersMakeEventGivesWayToTheSets)
{
    PostMakeInstructionListEvent(5, other, 0);
    // Asking for the whole set is not a pure query: it takes the member's event off the agenda and
    // still answers 0, so that the caller goes on to post the set's event, which covers the member
    // too.
    EXPECT_EQ(C_ExistMakeInstructionListEventAtDate(5, world.blocks), 0);
    EXPECT_TRUE(ServedByMakeEvents().empty());
}

TEST_F(Posting, PurgesRemoveTheBlocksAndItsSetsOrAll)
{
    PostMakeInstructionListEvent(3, world.block, 0);
    PostMakeInstructionListEvent(4, world.blocks, 0);
    PostMakeInstructionListEvent2(5, other, 0);
    EXPECT_EQ(ServedByMakeEvents().size(), 3u);

    // The last argument of 1 purges first, whatever the dates: the block's event at 3 and the
    // set's at 4 go, the other block's at 5 stays, and the new one at 7 follows it.
    PostMakeInstructionListEvent(7, world.block, 1);
    EXPECT_EQ(ServedByMakeEvents(), (std::vector<BasicEntity*>{other, world.block}));
    EXPECT_EQ(zk_test::AgendaEvents()[0]->FirstProcess()->ClassSymbol(), 4);

    // The overload with a degree purges more widely: the event at 7 belongs to a different block
    // than the one given, yet it goes as well, and only the new event is left.
    PostMakeInstructionListEvent(8, 20, other, 1);
    std::vector<Event*> events = zk_test::AgendaEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->OccurrenceClockTime(), 8);
    EXPECT_EQ(events[0]->PriorityDegree(), 20);
}

TEST_F(Posting, ActEventsCarryTheChosenSet)
{
    auto* chosen = new InstructionSetConjunction();
    PostActInstructionListEvent(2, chosen);
    PostActInstructionListEvent(3, 12, chosen);
    std::vector<Event*> events = zk_test::AgendaEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->PriorityDegree(), 50);
    EXPECT_EQ(events[1]->PriorityDegree(), 12);
    for (Event* e : events) {
        EXPECT_EQ(e->ClassSymbol(), 13);
        EXPECT_EQ(e->FirstProcess()->ClassSymbol(), 5);
        EXPECT_EQ(e->FirstProcess()->ProcessedBasicEntity(), chosen);
    }
    // The events only refer to the chosen set and do not delete it with them, so they are cleared
    // first and the set is deleted here.
    zk_test::ClearAgenda();
    delete chosen;
}

TEST_F(Posting, AProceedEventStartsAnOperationOnlyBeforeItsFirstProgress)
{
    PostProceedOperationEvent(1, NewOperation(false, 0.0f, 99));
    PostProceedOperationEvent(2, NewOperation(false, 0.4f, 99));
    std::vector<Event*> events = zk_test::AgendaEvents();
    ASSERT_EQ(events.size(), 2u);
    Tableau<StructProcessAction*> start = events[0]->ListpProcessAction();
    ASSERT_EQ(start.size(), 2);
    EXPECT_EQ(start[0]->action, INIT);
    EXPECT_EQ(start[1]->action, PROCEED);
    // Both actions share one process, started and then advanced by the same event. At an
    // achievement of 0.4 the INIT action is left out, because the operation has already begun.
    EXPECT_EQ(start[0]->process, start[1]->process);
    EXPECT_EQ(start[0]->process->ClassSymbol(), 7);
    ASSERT_EQ(events[1]->LengthListProcessAction(), 1);
    EXPECT_EQ(events[1]->FirstActionLabel(), PROCEED);
}

TEST_F(Posting, TheOperationsDegreeReplacesTheClassesOutside59To60And99Up)
{
    // An operation's degree counts below 59 and from 61 to 98, even for a permanent one (98 stays
    // 98). At 59, 60 and from 99 up the class decides: 59 for a permanent operation, 60 for
    // another, so an ordinary operation of degree 59 gets 60.
    struct Row {
        int degree;
        bool permanent;
        int expected;
    } rows[] = {{58, false, 58}, {59, false, 60}, {60, true, 59}, {61, false, 61},
                {98, true, 98},  {99, false, 60}, {99, true, 59}, {120, false, 60}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.degree);
        PostProceedOperationEvent(1, NewOperation(row.permanent, 0.0f, row.degree));
        std::vector<Event*> events = zk_test::AgendaEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]->PriorityDegree(), row.expected);
        zk_test::ClearAgenda();
    }
}

TEST_F(Posting, EventsPastTheEndClockLeaveNothing)
{
    // With the end at 5, a date of 6 is one unit too late for each of the posting functions called
    // below.
    pCurrentSim->SetEndClock(5);
    PostUpdateSituationEvent(6, PRIORITY_US);
    PostMakeInstructionListEvent(6, world.block, 0);
    PostMakeInstructionListEvent2(6, world.block, 0);
    PostMakeInstructionListEvent(6, 3, world.block, 0);
    auto* chosen = new InstructionSetConjunction();
    PostActInstructionListEvent(6, chosen);
    PostProceedOperationEvent(6, NewOperation(false, 0.0f, 99));
    EXPECT_TRUE(zk_test::AgendaEvents().empty());
    // The refused act event did not take the set with it; it still belongs to the caller.
    delete chosen;
}

// Without an argument the purge covers the steps of all operations, but it leaves events of other
// kinds, here the make event.
TEST_F(Posting, OperationStepsArePurgedWithTheirProcesses)
{
    PostProceedOperationEvent(1, NewOperation(false, 0.0f, 99));
    PostMakeInstructionListEvent(1, world.block, 0);
    ZA_PurgeOperationSteps();
    std::vector<Event*> events = zk_test::AgendaEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->ClassSymbol(), 12);
}

// A step of o begun at the clock (0), running to 4 and crediting 0.5 there
// by its achievement event.
void PostHalfAchievementAt4(Operation* o)
{
    o->BeginLongStep(0.5f, 4);
    o->SetFloatConstValue(22, 0.5f);
    // A plain event, so its class does not tell it apart; the searches below recognise it by its
    // process, whose symbol is 8.
    auto* e = new Event();
    e->AddProcessAction(new AugmentOperationPercentAchievedProcess(o), EXEC);
    ASSERT_EQ(pCurrentSim->InsertInAgendaEvents(e, 0, 4), 1);
}

// The operations whose achievement events are pending, in agenda order.
std::vector<BasicEntity*> OperationsWithAchievementPending()
{
    std::vector<BasicEntity*> found;
    // An event may have no process at all, so the length is checked before the first process is
    // read.
    for (Event* e : zk_test::AgendaEvents())
        if (e->LengthListProcessAction() != 0 && e->FirstProcess()->ClassSymbol() == 8)
            found.push_back(e->FirstProcess()->ProcessedBasicEntity());
    return found;
}

// The pending achievement events leave with the steps of their operations,
// or by themselves for the operations given; the operation then holds the
// step, with the clock units it lacks (0 to 4: all five, interrupted at 0),
// and posted again it is not started again though its achievement is
// still 0.
TEST_F(Posting, TheAchievementEventsLeaveWithTheStepsAndTheOperationHoldsTheProgress)
{
    struct Row {
        const char* road;
        // Each road takes mine's achievement event off the agenda in its own way; what the
        // operation holds afterwards must be the same for all of them.
        std::function<void(Operation* mine)> withdraw;
        bool anotherKept; // the other operation's event stays
    };
    const Row rows[] = {
        {"its steps purged", [](Operation* mine) { ZA_PurgeOperationSteps(mine); }, true},
        {"every step purged", [](Operation*) { ZA_PurgeOperationSteps(); }, false},
        {"withdrawn alone",
         [](Operation* mine) {
             for (Event* e : zk_test::AgendaEvents())
                 if (e->LengthListProcessAction() != 0 && e->FirstProcess()->ClassSymbol() == 8 &&
                     e->FirstProcess()->ProcessedBasicEntity() == mine)
                     ZA_WithdrawAchievement(e);
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.road);
        auto* mine = NewOperation(false, 0.0f, 99);
        auto* another = NewOperation(false, 0.0f, 99);
        mine->SetIntVarValue(227, EXECUTING);
        PostHalfAchievementAt4(mine);
        PostHalfAchievementAt4(another);
        // While the achievement event is pending, the operation holds nothing; the step is handed
        // to it only on withdrawal.
        EXPECT_EQ(mine->HoldsStep(), 0);
        row.withdraw(mine);
        EXPECT_EQ(OperationsWithAchievementPending(), row.anotherKept ? std::vector<BasicEntity*>{another}
                                                         : std::vector<BasicEntity*>{});
        EXPECT_EQ(mine->HoldsStep(), 1);
        EXPECT_FLOAT_EQ(mine->GetFloatValue(151), 0.0f);
        // Also drops the other operation's event where it was kept, so that the proceed event
        // posted next is the only one.
        zk_test::ClearAgenda();
        PostProceedOperationEvent(5, mine);
        std::vector<Event*> events = zk_test::AgendaEvents();
        ASSERT_EQ(events.size(), 1u);
        ASSERT_EQ(events[0]->LengthListProcessAction(), 1);
        EXPECT_EQ(events[0]->FirstActionLabel(), PROCEED);
        EXPECT_FLOAT_EQ(mine->StepIncrement(), 0.5f);
        // The five units missing from 0 to 4 are run from 5 to 9, hence running at 9 and no longer
        // at 10. Resuming also ends the hold, so the step cannot be taken up twice.
        EXPECT_EQ(mine->ResumeStep(5), 5);
        EXPECT_EQ(mine->HoldsStep(), 0);
        EXPECT_EQ(mine->StepRunsAt(9), 1);
        EXPECT_EQ(mine->StepRunsAt(10), 0);
        zk_test::ClearAgenda();
    }
}

TEST_F(Posting, AClosingPrimitiveTakesItsRunningOperationsStepsOffTheAgenda)
{
    // The plan's operation has a proceed event and a continuation; another
    // operation has a proceed event. Only a running operation is purged.
    struct Row {
        int state;
        size_t left;
    } rows[] = {{EXECUTING, 1}, {SUSPENDED, 1}, {TO_STOP, 1}, {TERMINATED, 3}};
    // Suspended and to-stop operations count as running here: mine's two events go and one is
    // left. A terminated operation's events are not touched, so all three remain.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        auto* mine = NewOperation(false, 0.0f, 99);
        auto* another = NewOperation(false, 0.0f, 99);
        mine->SetIntVarValue(227, row.state);
        world.plan->SetEntityVarValue(155, mine);
        // Set afresh in each row, because the same plan was closed by the previous one.
        world.plan->SetIntVarValue(227, OPEN);
        PostProceedOperationEvent(4, mine);
        ASSERT_EQ(pCurrentSim->InsertInAgendaEvents(new ProceedFromCurrentState(5, new ProceedOperationProcess(mine))),
                  1);
        PostProceedOperationEvent(4, another);
        world.plan->TurnToClosed(FROM_THIS, world.plan);
        std::vector<Event*> left = zk_test::AgendaEvents();
        ASSERT_EQ(left.size(), row.left);
        int others = 0;
        for (Event* e : left)
            others += e->FirstProcess()->ProcessedBasicEntity() == another;
        // Counted apart from the total, to show that the event left in the purged rows is the
        // other operation's and not one of mine's.
        EXPECT_EQ(others, 1);
        zk_test::ClearAgenda();
    }
}

} // namespace
