// When the decision cycle can no longer move the plans (DecisionStall.h):
// two rounds of idle decisions of both blocks of the cycle world, at clocks
// 1 and 2, with nothing else pending, stall the run at the second round's
// last decision; each reason to wait, set up before the first round (or
// between the rounds), keeps it going.

#include <gtest/gtest.h>

#include <functional>

#include "activity/decision/DecisionEvents.h"
#include "activity/decision/DecisionPosting.h"
#include "activity/decision/DecisionProcesses.h"
#include "activity/decision/DecisionStall.h"
#include "activity/resources/AvailabilityConstraint.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Timetables.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "support/CycleWorld.h"
#include "support/Report.h"

namespace decision_stall_test {

using zk_test::CycleWorld;

bool Yes(EntityMethod*) { return true; }
void Nothing(EntityMethod*) {}
int Later(EntityMethod*) { return 100; }

// A tool, in the cycle world's block when a world is given.
SingleTool* Tool(CycleWorld* w)
{
    SingleTool* tool = CycleWorld::New<SingleTool>("press");
    if (w != nullptr)
        w->pool->AddElement(tool);
    return tool;
}

// A timetable of one slot [beg, end], attached to r when one is given;
// answers the slot.
AvailabilityTimeSlot* OneSlotTimetable(SingleResource* r, int beg, int end)
{
    auto* t = new RecurrentAvailabilityTimetable();
    auto* slot = new AvailabilityTimeSlot();
    slot->SetIntValue(157, beg);
    slot->SetIntValue(166, end);
    t->AddElement(slot);
    if (r != nullptr)
        t->AttachToResource(r);
    return slot;
}

struct Row {
    const char* label;
    std::function<void(CycleWorld&)> before;  // before the first round
    std::function<void(CycleWorld&)> between; // between the two rounds
    bool stalled;                             // the verdict of the last decision
    bool otherDecidesAgain = true;            // the other block decides in the second round
    bool operationToAct = false;              // the block's alternatives hold A's operation
};

TEST(DecisionStall, TwoRoundsOfIdleDecisionsWithNothingToWaitForStallTheRun)
{
    auto none = [](CycleWorld&) {};
    const Row rows[] = {
        {"nothing pending", none, none, true},
        {"the decision cycle's own events",
         [](CycleWorld& w) {
             PostUpdateSituationEvent(3, PRIORITY_US);
             PostMakeInstructionListEvent(3, w.block, 0);
             PostActInstructionListEvent(2, w.Unsplit({w.Bare('A')})); // acts nothing
         },
         none, true},
        {"an act event with an operation to start",
         [](CycleWorld& w) {
             SingleInstructionSet* s = w.S('A');
             w.Act('A')->SetEntityConstValue(26, s->GetBasicEntityConstValue(26)); // the world deletes it
             PostActInstructionListEvent(2, w.Unsplit({s}));
         },
         none, false},
        {"a proceed step", [](CycleWorld& w) { CycleWorld::Step(w.Op('E'), 3); }, none, false},
        {"a resource event", [](CycleWorld&) { pCurrentSim->InsertInAgendaEvents(new ResourceMobilizationEvent(), 35, 5); },
         none, false},
        {"a make-instruction-list event of the second kind",
         [](CycleWorld& w) { PostMakeInstructionListEvent2(5, w.block, 0); }, none, false},
        {"a make-instruction-list event of the second kind at the largest clock",
         [](CycleWorld& w) { PostMakeInstructionListEvent2(Z_INTMAX, w.block, 0); }, none, true},
        {"a model event", [](CycleWorld&) { pCurrentSim->InsertInAgendaEvents(new Event(), 99, 5); }, none, false},
        {"an end clock", [](CycleWorld&) { pCurrentSim->SetEndClock(1000); }, none, false},
        {"an earliest beginning ahead", [](CycleWorld& w) { w.Act('A')->SetIntVarValue(197, 10); }, none, false},
        {"a latest end ahead in the other plan", [](CycleWorld& w) { w.Act('E')->SetIntVarValue(194, 50); }, none,
         false},
        {"dates passed", [](CycleWorld& w) { w.Act('A')->SetIntVarValue(194, 1); }, none, true},
        {"an opening predicate", [](CycleWorld& w) { w.Act('B')->AssignBody(101, Yes); }, none, false},
        {"a predicate on a closed activity",
         [](CycleWorld& w) {
             w.Act('B')->SetIntVarValue(227, 5, 0);
             w.Act('B')->AssignBody(101, Yes);
         },
         none, true},
        {"a feasibility condition", [](CycleWorld& w) { w.Op('C')->AssignBody(116, Yes); }, none, false},
        {"the manager's sort method", [](CycleWorld& w) { w.manager->AssignBody(147, Nothing); }, none, false},
        {"a time availability constraint", [](CycleWorld&) { new TimeAvailabilityConstraint(); }, none, false},
        // A timetable counts when a resource reads it, in a block's pool or
        // not (a step may name a resource of no pool), and an edge of it
        // lies ahead (the rounds are at 1 and 2).
        {"a timetable attached to nothing", [](CycleWorld&) { OneSlotTimetable(nullptr, 5, 10); }, none, true},
        {"a timetable of a resource in no block with an edge ahead",
         [](CycleWorld&) { OneSlotTimetable(Tool(nullptr), 5, 10); }, none, false},
        {"a timetable of a resource in no block whose edges have passed",
         [](CycleWorld&) { OneSlotTimetable(Tool(nullptr), 0, 1); }, none, true},
        {"a timetable of a block's resource with an edge ahead",
         [](CycleWorld& w) { OneSlotTimetable(Tool(&w), 0, 10); }, none, false},
        {"a timetable of a block's resource whose edges have passed",
         [](CycleWorld& w) { OneSlotTimetable(Tool(&w), 0, 1); }, none, true},
        {"a timetable of a block's resource ending at the largest clock",
         [](CycleWorld& w) { OneSlotTimetable(Tool(&w), 0, Z_INTMAX); }, none, true},
        {"a timetable of a block's resource whose slot a model body closes",
         [](CycleWorld& w) { OneSlotTimetable(Tool(&w), 0, 1)->AssignBody(102, Yes); }, none, false},
        {"a timetable of a block's resource whose slot a model body dates",
         [](CycleWorld& w) { OneSlotTimetable(Tool(&w), 0, 1)->AssignBody(134, Later); }, none, false},
        {"a state constraint without model body", [](CycleWorld&) { new StateAvailabilityConstraint(); }, none,
         true},
        {"a state constraint with a model body",
         [](CycleWorld&) { (new StateAvailabilityConstraint())->AssignBody(130, Yes); }, none, false},
        {"an inconsistency condition with a model body",
         [](CycleWorld& w) {
             auto* c = new ResourceSharingViolationCondition();
             c->AssignBody(132, Yes);
             w.AddCondition(c);
         },
         none, false},
        {"an inconsistency condition with the default body",
         [](CycleWorld& w) { w.AddCondition(new ResourceSharingViolationCondition()); }, none, true},
        {"an operation to act", none, none, false, true, true},
        {"a situation changed by the update pass", none,
         [](CycleWorld& w) { w.Act('D')->SetIntVarValue(227, 4, 0); }, false},
        {"the other block's decision still to come", none, none, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        CycleWorld w; // one world at a time
        row.before(w);
        auto decide = [&](int t, ActivitiesResourcesBlock* b, bool act) {
            InstructionSetDisjunction* c = act ? w.Alt({w.Unsplit({w.S('A')})}) : w.Alt({w.Unsplit({w.Bare('B')})});
            bool stalled = ZA_IsDecisionStalled(t, b, c);
            c->DeleteInDepth();
            return stalled;
        };
        EXPECT_FALSE(decide(1, w.other, false));
        EXPECT_FALSE(decide(1, w.block, row.operationToAct));
        row.between(w);
        if (row.otherDecidesAgain) {
            EXPECT_FALSE(decide(2, w.other, false));
        }
        EXPECT_EQ(decide(2, w.block, row.operationToAct), row.stalled);
    }
}

// A round at the same clock does not count as a second one; once stalled,
// each later round stalls again at its last decision.
TEST(DecisionStall, TheRoundsMustBeAtTwoClocks)
{
    CycleWorld w;
    auto decide = [&](int t, ActivitiesResourcesBlock* b) {
        auto* c = new InstructionSetDisjunction();
        bool stalled = ZA_IsDecisionStalled(t, b, c);
        c->DeleteInDepth();
        return stalled;
    };
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(decide(1, w.other)) << round;
        EXPECT_FALSE(decide(1, w.block)) << round;
    }
    EXPECT_FALSE(decide(2, w.other));
    EXPECT_TRUE(decide(2, w.block));
    EXPECT_FALSE(decide(3, w.other));
    EXPECT_TRUE(decide(3, w.block));
}

// A block whose plan is closed decides at every pass all the same: its
// decisions are neither waited for nor progress. Whether it decides before
// or after the other block, the other block's second idle round stalls the
// run, and the closed block's own decision never answers stalled: its plan
// is not to be failed, even once the other plan has closed too and no plan
// is left to wait for.
TEST(DecisionStall, AClosedBlocksDecisionsAreNotWaitedForAndNeverStallTheRun)
{
    struct Case {
        const char* label;
        bool closedDecidesFirst;
        bool bothClosed;
    };
    const Case cases[] = {
        {"the closed block decides first", true, false},
        {"the closed block decides last", false, false},
        {"both plans closed", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CycleWorld w;
        w.Act('E')->SetIntVarValue(227, 5, 0); // the other block's plan, CLOSED
        if (c.bothClosed)
            w.plan->SetIntVarValue(227, 5, 0);
        auto decide = [&](int t, ActivitiesResourcesBlock* b) {
            auto* x = new InstructionSetDisjunction();
            bool stalled = ZA_IsDecisionStalled(t, b, x);
            x->DeleteInDepth();
            return stalled;
        };
        // The verdict of the block's decision at t; the closed block's is
        // never stalled.
        auto round = [&](int t) {
            if (c.closedDecidesFirst)
                EXPECT_FALSE(decide(t, w.other)) << t;
            bool stalled = decide(t, w.block);
            if (!c.closedDecidesFirst)
                EXPECT_FALSE(decide(t, w.other)) << t;
            return stalled;
        };
        EXPECT_FALSE(round(1));
        EXPECT_EQ(round(2), !c.bothClosed);
        EXPECT_EQ(round(3), !c.bothClosed);
    }
}

// The make-instruction-list body ends the stalled run: the cycle world's
// plans have no alternative, and nothing else is pending; the second round's
// last decision fails the plan of its block.
TEST(DecisionStallDeathTest, TheMakeInstructionListBodyFailsTheStalledPlan)
{
    CycleWorld w;
    auto decide = [](int t, ActivitiesResourcesBlock* b) {
        pCurrentSim->Clock(t);
        auto* p = new MakeInstructionListProcess(b);
        p->ExecVoidCoreMethod(3);
        p->DeleteInDepth();
    };
    decide(1, w.other);
    decide(1, w.block);
    decide(2, w.other);
    ZK_EXPECT_FATAL(decide(2, w.block), std::string("!!! t:[2 3[ : \xc3\xa9" "chec du plan sur l'activit\xc3\xa9 jobs ("));
    ZK_EXPECT_FATAL(decide(2, w.block), std::string("cause : ") + ZA_STALLED_PLAN_CAUSE + "\n");
}

} // namespace decision_stall_test
