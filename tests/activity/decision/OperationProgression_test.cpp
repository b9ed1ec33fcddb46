#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "activity/decision/DecisionCycle.h"
#include "activity/decision/DecisionPosting.h"
#include "activity/decision/DecisionProcesses.h"
#include "activity/decision/Operation.h"
#include "activity/decision/OperationProgression.h"
#include "activity/plans/RelationActivities.h"
#include "activity/registry/LayerOptions.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/AggregatedResource.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/SingleResource.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "support/AgendaWalk.h"
#include "support/OperationWorld.h"
#include "support/Report.h"

namespace operation_progression_test {

using zk_test::AgendaEvents;
using zk_test::ClearAgenda;
using zk_test::OperationWorld;

// What the model's state-transition procedure saw: the clock and the
// operation's achievement at each call.
struct Seen {
    int clock;
    float achievement;
};
std::vector<Seen> gSeenByProcedure;

bool RecordingTransition(EntityMethod* m)
{
    auto* o = static_cast<Entity*>(m->DescribedEntity());
    gSeenByProcedure.push_back({pCurrentSim->Clock(), o->GetFloatVarValue(151)});
    return true;
}

// The same, and the operation is told to stop at the call numbered
// gStopAtCall (counted from 1).
int gStopAtCall = 0;
bool StoppingTransition(EntityMethod* m)
{
    RecordingTransition(m);
    if (static_cast<int>(gSeenByProcedure.size()) == gStopAtCall) {
        auto* o = static_cast<Entity*>(m->DescribedEntity());
        static_cast<Activity*>(o->GetBasicEntityVarValue(175))->TurnExecutingOperationToStop();
    }
    return true;
}

int SpeedThree(EntityMethod*) { return 3; }

class OperationProgression : public ::testing::Test {
protected:
    OperationWorld world;

    void SetUp() override
    {
        gSeenByProcedure.clear();
        gStopAtCall = 0;
    }
    void TearDown() override { ClearAgenda(); }

    // A unit operation working on one team of n workers, m per step.
    UnitGranulatedOperation* UnitOperation(int n, int m)
    {
        auto* team = new HomogeneousLaborTeam();
        for (int i = 0; i < n; ++i)
            team->AddElement(new SingleWorker());
        world.AddObject(team);
        auto* o = world.Operate<UnitGranulatedOperation>();
        o->SetIntConstValue(76, 102);
        o->SetIntConstValue(113, m);
        o->AssignBody(115, RecordingTransition);
        return o;
    }

    // The (clock, class symbol, degree) of the agenda's events, in order.
    static std::string Agenda()
    {
        std::string text;
        for (Event* e : AgendaEvents())
            text += "(" + std::to_string(e->OccurrenceClockTime()) + " " + std::to_string(e->ClassSymbol()) + " " +
                    std::to_string(e->PriorityDegree()) + ")";
        return text;
    }
};

// The achievement each step's first call saw, by clock.
std::vector<std::pair<int, float>> FirstSeenByClock()
{
    std::vector<std::pair<int, float>> firsts;
    for (const Seen& s : gSeenByProcedure)
        if (firsts.empty() || firsts.back().first != s.clock)
            firsts.push_back({s.clock, s.achievement});
    return firsts;
}

TEST_F(OperationProgression, StepsOfOneMoveTheirAmountAndTheLastCompletes)
{
    UnitOperation(10, 4);
    PostProceedOperationEvent(0, ZA_OperationOf(world.activity));
    pCurrentSim->Run(1);
    // 4, 4 and 2 entities: the achievement is 0.4 and 0.8 before the
    // second and third steps, which completes.
    EXPECT_EQ(gSeenByProcedure.size(), 10u);
    auto firsts = FirstSeenByClock();
    ASSERT_EQ(firsts.size(), 3u);
    EXPECT_EQ(firsts[0], std::make_pair(0, 0.0f));
    EXPECT_FLOAT_EQ(firsts[1].second, 0.4f);
    EXPECT_FLOAT_EQ(firsts[2].second, 0.8f);
    EXPECT_EQ(firsts[2].first, 2);
    EXPECT_EQ(world.activity->Situation(), CLOSED);
    EXPECT_EQ(ZA_OperationOf(world.activity), nullptr);
    // The next decision comes one clock unit after the completing step.
    EXPECT_EQ(Agenda(), "(3 12 45)");
}

TEST_F(OperationProgression, CompletionIsReachedWithinTheToleranceInDoublePrecision)
{
    struct CompletionRow {
        float achievement;
        bool completes;
    };
    const CompletionRow rows[] = {{0.99999f, false}, {0.999991f, true}};
    for (const CompletionRow& row : rows) {
        SCOPED_TRACE(row.achievement);
        auto* o = world.Operate<TimeGranulatedOperation>();
        o->SetIntVarValue(227, EXECUTING);
        o->SetFloatVarValue(151, row.achievement);
        auto* p = new AugmentOperationPercentAchievedProcess(o);
        p->SetExec(augmentOperationPercentAchievedProcess_execProcess_Body);
        p->ExecVoidCoreMethod(3);
        p->DeleteInDepth();
        if (row.completes) {
            EXPECT_EQ(world.activity->Situation(), CLOSED);
            EXPECT_EQ(ZA_OperationOf(world.activity), nullptr);
        } else {
            EXPECT_EQ(o->GetIntVarValue(227), EXECUTING);
            EXPECT_NE(world.activity->Situation(), CLOSED);
        }
    }
}

// A step started at 5 whose last clock unit is the largest clock is
// credited there; one clock unit longer, it cannot run to its end: no event
// (none dated at a clock that wrapped round either): its step is in course
// until the run ends, never credited. With nothing else on the agenda, the
// process goes from 5 to the largest clock without an event between.
TEST(OperationLargestClock, AStepEndingPastTheLargestClockIsNotCredited)
{
    struct Row {
        int step;
        bool credited;
    };
    const Row rows[] = {{Z_INTMAX - 4, true}, {Z_INTMAX - 3, false}, {Z_INTMAX, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        OperationWorld local;
        local.activity->SetEntityVarValue(209, nullptr); // progress by the share per step alone
        auto* o = local.Operate<TimeGranulatedOperation>();
        o->SetFloatConstValue(106, 0.5f);
        o->SetIntConstValue(102, row.step);
        pCurrentSim->SetEndClock(Z_INTMAX);
        PostProceedOperationEvent(5, o);
        pCurrentSim->Run(1);
        EXPECT_TRUE(AgendaEvents().empty());
        EXPECT_EQ(local.activity->GetIntVarValue(187), Z_INTMAX);
        EXPECT_EQ(o->HoldsStep(), 0);
        EXPECT_EQ(o->StepRunsAt(Z_INTMAX), row.credited ? 0 : 1);
        EXPECT_FLOAT_EQ(o->GetFloatVarValue(151), row.credited ? 0.5f : 0.0f);
        ClearAgenda();
    }
}

// The step completing an operation at the largest clock asks for no
// decision: it would come at the largest clock again, where the steps that
// already ran in that clock unit would run once more.
TEST_F(OperationProgression, ACompletionAtTheLargestClockAsksForNoDecision)
{
    UnitOperation(10, 10);
    pCurrentSim->SetEndClock(Z_INTMAX);
    PostProceedOperationEvent(Z_INTMAX, ZA_OperationOf(world.activity));
    pCurrentSim->Run(1);
    EXPECT_EQ(world.activity->Situation(), CLOSED);
    EXPECT_EQ(Agenda(), "");
}

TEST_F(OperationProgression, TheOperationsStillRunningBelowANodeAreToldToStop)
{
    auto* running = OperationWorld::New<PrimitiveActivity>("running");
    auto* done = OperationWorld::New<PrimitiveActivity>("done");
    auto* closed = OperationWorld::New<PrimitiveActivity>("closed");
    auto* idle = OperationWorld::New<PrimitiveActivity>("idle");
    auto* both = OperationWorld::Holding<ActivityConjunction>("both", {running, done, closed, idle});
    struct StopRow {
        PrimitiveActivity* activity;
        int before;
        int after;
    };
    const StopRow rows[] = {{running, EXECUTING, TO_STOP}, {done, TERMINATED, TERMINATED}, {closed, EXECUTING, EXECUTING}};
    closed->SetIntVarValue(227, CLOSED, 0);
    for (const StopRow& row : rows) {
        auto* o = new TimeGranulatedOperation();
        row.activity->SetEntityVarValue(155, o);
        o->SetIntVarValue(227, row.before, 0);
    }
    both->TurnExecutingOperationToStop();
    for (const StopRow& row : rows)
        EXPECT_EQ(ZA_OperationOf(row.activity)->GetIntVarValue(227), row.after) << row.activity->InstanceName();

    // Told to stop during its first step, a step of length 1 completes
    // whatever the achievement.
    UnitGranulatedOperation* o = UnitOperation(10, 4);
    o->AssignBody(115, StoppingTransition);
    gStopAtCall = 1;
    PostProceedOperationEvent(0, o);
    pCurrentSim->Run(1);
    EXPECT_EQ(gSeenByProcedure.size(), 4u);
    EXPECT_EQ(world.activity->Situation(), CLOSED);
    EXPECT_EQ(Agenda(), "(1 12 45)");
}

TEST_F(OperationProgression, PassingTheLatestEndTerminatesTheOperationWithoutMovingAnything)
{
    UnitGranulatedOperation* o = UnitOperation(10, 4);
    o->SetIntConstValue(102, 3);
    world.activity->SetIntVarValue(194, 10, 0);
    gTraceActivityWarnings = 1;
    PostProceedOperationEvent(11, o);
    std::string out = zk_test::CaptureStdout([] { pCurrentSim->Run(1); });
    gTraceActivityWarnings = 0;
    EXPECT_TRUE(gSeenByProcedure.empty());
    EXPECT_EQ(o->GetIntVarValue(227), TERMINATED);
    EXPECT_EQ(world.activity->Situation(), CLOSED);
    EXPECT_NE(out.find("la date de fin au plus tard"), std::string::npos) << out;
    // Still running when stopped: the next decision one step later.
    EXPECT_EQ(Agenda(), "(14 12 45)");
}

// The latest end date is the last clock at which a step runs: a step on it
// moves its amount, the next one (past it) terminates the operation.
TEST(OperationProgressionLatestEnd, AStepOnTheLatestEndRunsAndTheNextOneIsInterrupted)
{
    struct Row {
        int latest;                        // the activity's latest end date
        std::vector<int> clocksSeen;       // the clocks of the procedure's calls, once each
        float achievement;                 // the operation's at the end
    };
    const Row rows[] = {
        {10, {10}, 0.4f}, // the step at 10 runs; the one at 11 is past the date
        {11, {10, 11}, 0.8f},
        {9, {}, 0.0f},
    };
    // One world per row, one at a time.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.latest);
        OperationWorld local;
        gSeenByProcedure.clear();
        auto* team = new HomogeneousLaborTeam();
        for (int i = 0; i < 10; ++i)
            team->AddElement(new SingleWorker());
        local.AddObject(team);
        auto* o = local.Operate<UnitGranulatedOperation>();
        o->SetIntConstValue(76, 102);
        o->SetIntConstValue(113, 4);
        o->AssignBody(115, RecordingTransition);
        local.activity->SetIntVarValue(194, row.latest, 0);
        PostProceedOperationEvent(10, o);
        zk_test::CaptureStdout([] { pCurrentSim->Run(1); });
        std::vector<int> clocks;
        for (const auto& first : FirstSeenByClock())
            clocks.push_back(first.first);
        EXPECT_EQ(clocks, row.clocksSeen);
        EXPECT_NEAR(o->GetFloatVarValue(151), row.achievement, 1e-5);
        EXPECT_EQ(o->GetIntVarValue(227), TERMINATED);
        EXPECT_EQ(local.activity->Situation(), CLOSED);
        ClearAgenda();
    }
}

TEST_F(OperationProgression, APermanentOperationShowsTheAmountOfEachStepAndEndsWhenToldToStop)
{
    world.AddObject(OperationWorld::WithQuantities(new SingleTool(), 100));
    auto* o = world.Operate<IntQuantityGranulatedOperation>();
    o->SetIntConstValue(85, OperationWorld::VOLUME);
    o->SetIntConstValue(59, 0);
    o->AssignBody(118, SpeedThree);
    o->AssignBody(115, StoppingTransition);
    gStopAtCall = 4;
    PostProceedOperationEvent(0, o);
    pCurrentSim->Run(1);
    // It runs the procedure at each step; the three steps before the stop
    // see the amount of one step, 3.0, after the first.
    auto firsts = FirstSeenByClock();
    ASSERT_EQ(firsts.size(), 4u);
    EXPECT_FLOAT_EQ(firsts[0].second, 0.0f);
    for (int i = 1; i < 4; ++i)
        EXPECT_FLOAT_EQ(firsts[i].second, 3.0f) << i;
    EXPECT_EQ(world.activity->Situation(), CLOSED);
    EXPECT_EQ(Agenda(), "(4 12 45)");
}

TEST_F(OperationProgression, APassThatMovesNothingEndsTheStep)
{
    // The first team offers no worker while the second offers three: the
    // first object stays current and the step ends without progress.
    world.AddObject(new HomogeneousLaborTeam());
    UnitGranulatedOperation* o = UnitOperation(3, 4);
    auto* p = new ProceedOperationProcess(o);
    p->ExecVoidCoreMethod(4);
    p->ExecVoidCoreMethod(5);
    EXPECT_TRUE(gSeenByProcedure.empty());
    EXPECT_FLOAT_EQ(o->GetFloatVarValue(151), 0.0f);
    EXPECT_EQ(o->GetIntVarValue(227), EXECUTING);
    EXPECT_EQ(world.activity->GetNbInvolvedEntities(), 3);
    p->DeleteInDepth();
}

// What a test does at a clock of a run, before the operations' steps at that
// clock: an event of degree 50 whose discrete process calls it.
std::map<int, std::function<void()>> gAtClock;
void DoAtClock(ProcessMethod*)
{
    gAtClock[pCurrentSim->Clock()]();
}
void PostAtClock(int clock, std::function<void()> what)
{
    gAtClock[clock] = std::move(what);
    auto* p = new DiscreteProcess(99);
    p->SetExec(DoAtClock);
    auto* e = new Event();
    e->AddProcessAction(p, EXEC);
    ASSERT_EQ(pCurrentSim->InsertInAgendaEvents(e, 50, clock), 1);
}

// A float operation of steps of length `step` moving a weight of 2.0 at
// 2.0 a step, with one performer in the activity's allocation, posted at 0.
class FloatPerformers : public OperationProgression {
protected:
    SingleWorker* worker = nullptr;

    FloatQuantityGranulatedOperation* Post(int step)
    {
        worker = new SingleWorker();
        InstructionAllocation* v = ZA_NewInstructionAllocation();
        v->Set(56)->AddElement(worker);
        world.activity->SetEntityConstValue(26, v);
        world.AddObject(OperationWorld::WithQuantities(new SingleTool(), 0, 2.0f));
        auto* o = world.Operate<FloatQuantityGranulatedOperation>();
        o->SetIntConstValue(85, OperationWorld::WEIGHT);
        o->SetFloatConstValue(47, 2.0f);
        o->SetIntConstValue(102, step);
        o->AssignBody(115, RecordingTransition);
        PostProceedOperationEvent(0, o);
        return o;
    }
};

TEST_F(FloatPerformers, AnImmediateCompletionReleasesThem)
{
    Post(1);
    pCurrentSim->Run(1);
    EXPECT_EQ(world.activity->Situation(), CLOSED);
    EXPECT_EQ(worker->GetBasicEntityConstValue(81), nullptr);
}

// A step of 2 completes at its second clock unit, where its progress is
// added, as by an achievement event: the performers stay bound.
TEST_F(FloatPerformers, ACompletionAtALongStepsLastClockUnitLeavesThemOnTheClosedActivity)
{
    Post(2);
    PostAtClock(1, [this] { EXPECT_EQ(worker->GetBasicEntityConstValue(81), world.activity); });
    pCurrentSim->Run(1);
    EXPECT_NE(world.activity->Situation(), CLOSED);
    pCurrentSim->Run(2);
    EXPECT_EQ(world.activity->Situation(), CLOSED);
    EXPECT_EQ(worker->GetBasicEntityConstValue(81), world.activity);
}


// A step of 5 begun at 0 goes on at its clock units where a step of one
// would: at 2, where another event comes first, its process comes back
// after it; the clock units between have nothing to take their place
// among. Its progress is added at its last clock unit, 4, which completes
// the operation; the next decision comes at 5.
TEST_F(OperationProgression, ALongerStepGoesOnAtItsClockUnitsAndAddsItsProgressAtItsLastOne)
{
    UnitGranulatedOperation* o = UnitOperation(10, 10);
    o->SetIntConstValue(102, 5);
    std::vector<int> seenAt2;
    PostAtClock(2, [&seenAt2, this] { seenAt2.push_back(world.activity->GetIntVarValue(187)); });
    PostProceedOperationEvent(0, o);
    pCurrentSim->Run(1);
    EXPECT_EQ(Agenda(), "(2 -9 50)(2 1 60)");
    EXPECT_FLOAT_EQ(o->GetFloatVarValue(151), 0.0f);
    EXPECT_FLOAT_EQ(o->GetFloatConstValue(22), 1.0f);
    EXPECT_EQ(o->StepRunsAt(4), 1);
    pCurrentSim->Run(1);
    // Before the step's place at 2, it last worked at 0.
    EXPECT_EQ(seenAt2, std::vector<int>{0});
    EXPECT_EQ(Agenda(), "(2 1 60)");
    pCurrentSim->Run(1);
    EXPECT_EQ(world.activity->Situation(), CLOSED);
    EXPECT_EQ(ZA_OperationOf(world.activity), nullptr);
    EXPECT_EQ(Agenda(), "(5 12 45)");
    // The step moved its amount at its first clock unit only.
    ASSERT_FALSE(FirstSeenByClock().empty());
    EXPECT_EQ(FirstSeenByClock().back().first, 0);
}

bool NeverClosing(EntityMethod*)
{
    return false;
}

// A time operation of 8 steps of 1 runs from 0, stops at 2, runs again from
// 5 (its steps posted again, as acting does), stops at 7, runs again from 10
// and completes at its 8th step, 13. It spent 2 + 2 + 3 = 7 running, over a
// duration of 13, by whichever road it stops: the second stop of an
// operation the cycle suspended changes no situation, and removed steps
// change none at all. (Its activity does not close, so that the operation
// stays to be read.)
TEST(OperationRunningTime, TheNetDurationIsTheSumOfTheRunsWhicheverWayTheyStop)
{
    struct Row {
        const char* road;
        std::function<void(OperationWorld&, Operation*)> stop;
        int situationStopped; // the situation while it is stopped
    };
    const Row rows[] = {
        {"the block's decision chooses nothing",
         [](OperationWorld& w, Operation*) { ZA_SuspendRunningOperations(w.block); }, SUSPENDED},
        {"acting leaves it out of the chosen set",
         [](OperationWorld& w, Operation*) {
             auto* chosen = new SplittableInstructionSet();
             chosen->SetEntityConstValue(29, w.block);
             auto* act = new ActInstructionListProcess(chosen);
             act->ExecVoidCoreMethod(3);
             act->DeleteInDepth();
         },
         SUSPENDED},
        {"its pending steps are removed", [](OperationWorld&, Operation* o) { ZA_PurgeOperationSteps(o); },
         EXECUTING},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.road);
        OperationWorld local;
        local.activity->SetEntityVarValue(209, nullptr); // progress by the share per step alone
        local.activity->AssignBody(102, NeverClosing);
        auto* o = local.Operate<TimeGranulatedOperation>();
        o->SetFloatConstValue(106, 0.125f);
        pCurrentSim->SetEndClock(13); // the decision the completion posts is refused
        PostProceedOperationEvent(0, o);
        // The situation and netDuration seen when it runs again; the
        // lastRestartingDate seen then, before and after its steps are
        // posted again.
        std::vector<std::pair<int, int>> seen;
        std::vector<std::pair<int, int>> restarts;
        auto stop = [&] { row.stop(local, o); };
        auto resume = [&] {
            seen.push_back({o->GetIntVarValue(227), o->GetIntVarValue(201)});
            int before = o->GetIntVarValue(188);
            PostProceedOperationEvent(pCurrentSim->Clock(), o);
            restarts.push_back({before, o->GetIntVarValue(188)});
        };
        PostAtClock(2, stop);
        PostAtClock(5, resume);
        PostAtClock(7, stop);
        PostAtClock(10, resume);
        pCurrentSim->Run();
        EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{row.situationStopped, 2}, {row.situationStopped, 4}}));
        // The latest run's beginning, kept while stopped and after the end.
        EXPECT_EQ(restarts, (std::vector<std::pair<int, int>>{{0, 5}, {5, 10}}));
        EXPECT_EQ(o->GetIntVarValue(188), 10);
        EXPECT_FLOAT_EQ(o->GetFloatVarValue(151), 1.0f);
        EXPECT_EQ(o->GetIntVarValue(227), TERMINATED);
        EXPECT_EQ(o->GetIntVarValue(157), 0);
        EXPECT_EQ(o->GetIntVarValue(166), 13);
        EXPECT_EQ(o->GetIntVarValue(201), 7);
        EXPECT_EQ(o->GetIntVarValue(164), 13);
        ClearAgenda();
        gAtClock.clear();
    }
}

// A time operation of 2 steps of 5 (half the work each) runs from 0: its
// first step's half would count at 4. Stopped at 2 by any road (at the
// act's degree, before the operation works in that clock unit), its pending
// achievement event leaves with its steps: clock units 0 and 1 were worked,
// nothing was counted. Posted again at 3, it is not started again, and its
// first step there goes on with the interrupted step for the 3 clock units
// it lacks, counting its half at 5; the second step, from 6, completes it
// at 10. Undisturbed it would end at 9: it ends one clock unit later, the
// one it did not work, and no half is counted twice.
TEST(OperationLongSteps, AnInterruptedStepGoesOnForTheClockUnitsItLacksAndCountsOnce)
{
    struct Row {
        const char* road;
        std::function<void(OperationWorld&, Operation*)> stop;
    };
    const Row rows[] = {
        {"the block's decision chooses nothing",
         [](OperationWorld& w, Operation*) { ZA_SuspendRunningOperations(w.block); }},
        {"acting leaves it out of the chosen set",
         [](OperationWorld& w, Operation*) {
             auto* chosen = new SplittableInstructionSet();
             chosen->SetEntityConstValue(29, w.block);
             auto* act = new ActInstructionListProcess(chosen);
             act->ExecVoidCoreMethod(3);
             act->DeleteInDepth();
         }},
        {"its pending steps are removed", [](OperationWorld&, Operation* o) { ZA_PurgeOperationSteps(o); }},
        {"every pending step is removed", [](OperationWorld&, Operation*) { ZA_PurgeOperationSteps(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.road);
        OperationWorld local;
        local.activity->SetEntityVarValue(209, nullptr); // progress by the share per step alone
        local.activity->AssignBody(102, NeverClosing);
        auto* o = local.Operate<TimeGranulatedOperation>();
        o->SetFloatConstValue(106, 0.5f);
        o->SetIntConstValue(102, 5);
        pCurrentSim->SetEndClock(10); // the decision the completion posts is refused
        PostProceedOperationEvent(0, o);
        // The achievement at clocks 3, 5, 6 and 10 (before the steps and
        // achievement events there).
        std::vector<float> achievement;
        auto look = [&] { achievement.push_back(o->GetFloatVarValue(151)); };
        PostAtClock(2, [&] { row.stop(local, o); });
        PostAtClock(3, [&] {
            look();
            PostProceedOperationEvent(3, o);
        });
        PostAtClock(5, look);
        PostAtClock(6, look);
        PostAtClock(10, look);
        pCurrentSim->Run();
        EXPECT_EQ(achievement, (std::vector<float>{0.0f, 0.0f, 0.5f, 0.5f}));
        EXPECT_FLOAT_EQ(o->GetFloatVarValue(151), 1.0f);
        EXPECT_EQ(o->GetIntVarValue(227), TERMINATED);
        EXPECT_EQ(o->GetIntVarValue(157), 0);
        EXPECT_EQ(o->GetIntVarValue(166), 10);
        EXPECT_EQ(o->GetIntVarValue(201), 9);
        EXPECT_EQ(o->HoldsStep(), 0);
        ClearAgenda();
        gAtClock.clear();
    }
}

} // namespace operation_progression_test
