#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "activity/decision/Operation.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Specifications.h"
#include "kernel/engine/Method.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "support/DecisionWorld.h"
#include "support/Report.h"

using zk_test::DecisionWorld;

namespace {

// A primitive activity of the decision world's plan and an operation of
// kind T working for it, linked both ways.
class Operations : public ::testing::Test {
protected:
    DecisionWorld world;
    PrimitiveActivity* activity = static_cast<PrimitiveActivity*>(world.plan);

    template <class T>
    T* OperationFor(PrimitiveActivity* a)
    {
        T* o = new T();
        o->SetEntityVarValue(175, a);
        a->SetEntityVarValue(155, o);
        return o;
    }

    // A performer specification on the activity and an allocation whose
    // performer set holds one performer per power given.
    void GivePerformers(std::initializer_list<float> powers)
    {
        activity->SetEntityVarValue(216, new PerformerSpecification());
        InstructionAllocation* v = ZA_NewInstructionAllocation();
        for (float p : powers) {
            auto* w = new SingleWorker();
            w->SetFloatValue(217, p);
            v->Set(56)->AddElement(w);
        }
        activity->SetEntityConstValue(26, v);
    }

    void TearDown() override
    {
        if (auto* v = static_cast<InstructionAllocation*>(activity->GetBasicEntityConstValue(26))) {
            activity->SetEntityConstValue(26, nullptr);
            v->DeleteInDepth();
        }
    }
};

int Eleven(EntityMethod*) { return 11; }
int Seven(EntityMethod*) { return 7; }

TEST_F(Operations, TheAmountOfOneStepIsTheSpeedTimesThePerformersPower)
{
    // Unit: truncated toward zero.
    auto* unit = OperationFor<UnitGranulatedOperation>(activity);
    unit->SetIntConstValue(113, 3);
    GivePerformers({});
    EXPECT_FLOAT_EQ(unit->PerformersPower(), 0.0f);
    EXPECT_EQ(unit->GetUnitQuantityPerStep(), 0);
    TearDown();
    GivePerformers({0.5f});
    EXPECT_EQ(unit->GetUnitQuantityPerStep(), 1);
    TearDown();
    GivePerformers({0.1f, 0.2f});
    EXPECT_EQ(unit->GetUnitQuantityPerStep(), 0);
    TearDown();

    // Time: capped at the whole work.
    auto* time = OperationFor<TimeGranulatedOperation>(activity);
    time->SetFloatConstValue(106, 0.4f);
    GivePerformers({1.0f, 2.0f});
    EXPECT_FLOAT_EQ(time->GetPercentPerStep(), 1.0f);
    time->SetFloatConstValue(106, 0.1f);
    EXPECT_FLOAT_EQ(time->GetPercentPerStep(), 0.3f);
}

TEST_F(Operations, WithoutAPerformerSpecificationThePowerIsOne)
{
    auto* flow = OperationFor<FloatQuantityGranulatedOperation>(activity);
    flow->SetFloatConstValue(47, 2.5f);
    EXPECT_FLOAT_EQ(flow->GetFloatQuantityPerStep(), 2.5f);
    auto* lots = OperationFor<IntQuantityGranulatedOperation>(activity);
    lots->SetIntConstValue(59, 4);
    EXPECT_EQ(lots->GetIntQuantityPerStep(), 4);
}

TEST_F(Operations, TheModelsMethodsReplaceStepAndSpeed)
{
    auto* unit = OperationFor<UnitGranulatedOperation>(activity);
    unit->SetIntConstValue(102, 4);
    EXPECT_EQ(unit->GetStep(), 4);
    unit->AssignBody(121, Seven);
    EXPECT_EQ(unit->GetStep(), 7);
    unit->AssignBody(117, Eleven);
    EXPECT_EQ(unit->GetUnitSpeed(), 11);
    EXPECT_EQ(unit->GetUnitQuantityPerStep(), 11);
}

TEST_F(Operations, PermanenceReadsTheSpeedConstantOfTheKind)
{
    struct PermanenceRow {
        Operation* operation;
        int speedId;
        float speed;
        int permanent;
    };
    const PermanenceRow rows[] = {
        {new IntQuantityGranulatedOperation(), 59, 0, 1},
        {new IntQuantityGranulatedOperation(), 59, 1, 0},
        {new IntQuantityGranulatedTransferOperation(), 59, 0, 1},
        {new FloatQuantityGranulatedOperation(), 47, 0.0f, 0},
        {new FloatQuantityGranulatedOperation(), 47, Z_float_EPS, 1},
        {new FloatQuantityGranulatedOperation(), 47, 3 * Z_float_EPS, 0},
        {new TimeGranulatedOperation(), 106, Z_float_EPS, 1},
        {new TimeGranulatedOperation(), 106, 0.0f, 0},
        {new TimeGranulatedOperation(), 106, 1.0f, 0},
        {new UnitGranulatedOperation(), 113, 0, 0},
        {new UnitGranulatedTransferOperation(), 113, 0, 0},
    };
    for (const PermanenceRow& row : rows) {
        if (row.speedId == 47 || row.speedId == 106)
            row.operation->SetFloatConstValue(row.speedId, row.speed);
        else
            row.operation->SetIntConstValue(row.speedId, static_cast<int>(row.speed));
        EXPECT_EQ(row.operation->IsPermanent(), row.permanent)
            << row.operation->ClassName() << " speed " << row.speed;
    }
}

TEST_F(Operations, ConstructionSetsTheKindsModeAndClass)
{
    struct KindRow {
        Operation* operation;
        int symbol;
        int mode;
    };
    const KindRow rows[] = {
        {new UnitGranulatedOperation(), 72, 0},           {new IntQuantityGranulatedOperation(), 73, 1},
        {new FloatQuantityGranulatedOperation(), 74, 2},  {new TimeGranulatedOperation(), 75, 3},
        {new UnitGranulatedTransferOperation(), 76, 0},   {new IntQuantityGranulatedTransferOperation(), 77, 1},
        {new FloatQuantityGranulatedTransferOperation(), 78, 2},
    };
    for (const KindRow& row : rows) {
        EXPECT_EQ(row.operation->ClassId(), row.symbol);
        EXPECT_EQ(row.operation->GetIntConstValue(83), row.mode);
        EXPECT_TRUE(row.operation->IsInstanceOf(71));
        EXPECT_EQ(row.operation->GetIntVarValue(227), 1);
        EXPECT_FLOAT_EQ(row.operation->GetFloatVarValue(153), 1.0f);
    }
    EXPECT_EQ(GetMetaClass(71)->InstanceCreation(), 7);
}

TEST_F(Operations, TheSituationMonitorKeepsTheDates)
{
    auto* o = OperationFor<TimeGranulatedOperation>(activity);
    pCurrentSim->Clock(5);
    o->SetIntVarValue(227, 11);
    EXPECT_EQ(o->GetIntVarValue(157), 5);
    EXPECT_EQ(o->GetIntVarValue(188), 5);
    pCurrentSim->Clock(9);
    o->SetIntVarValue(227, 12);
    EXPECT_EQ(o->GetIntVarValue(201), 4);
    EXPECT_EQ(o->GetIntVarValue(227), 12);
    // No run in course while suspended, and lastRestartingDate keeps the
    // beginning of the latest run; ending then (an achievement event that
    // completes it) adds nothing to the time spent running.
    EXPECT_EQ(o->IsRunning(), 0);
    EXPECT_EQ(o->GetIntVarValue(188), 5);
    pCurrentSim->Clock(12);
    o->SetIntVarValue(227, 14);
    EXPECT_EQ(o->GetIntVarValue(166), 12);
    EXPECT_EQ(o->GetIntVarValue(201), 4);
    EXPECT_EQ(o->GetIntVarValue(164), 7);
    EXPECT_EQ(o->GetIntVarValue(188), 5);

    auto* straight = OperationFor<TimeGranulatedOperation>(activity);
    pCurrentSim->Clock(5);
    straight->SetIntVarValue(227, 11);
    pCurrentSim->Clock(20);
    straight->SetIntVarValue(227, 14);
    EXPECT_EQ(straight->GetIntVarValue(166), 20);
    EXPECT_EQ(straight->GetIntVarValue(201), 15);
    EXPECT_EQ(straight->GetIntVarValue(164), 15);
}

// A run whose steps were posted for a later clock and removed before it
// (a step posted at t + 1 after a long step, removed in clock t) never
// began: lastRestartingDate gets back the beginning of the run before it,
// and the time spent running is unchanged. A run that began at its clock
// keeps its beginning, even when it ends at that same clock.
TEST_F(Operations, ARunRemovedBeforeItsDateGivesBackTheEarlierBeginning)
{
    auto* o = OperationFor<TimeGranulatedOperation>(activity);
    pCurrentSim->Clock(2);
    o->SetIntVarValue(227, 11); // started at 2
    pCurrentSim->Clock(5);
    o->SetIntVarValue(227, 12); // suspended at 5: 3 clock units run
    ASSERT_EQ(o->GetIntVarValue(201), 3);
    ASSERT_EQ(o->IsRunning(), 0);

    o->BeginRun(8); // steps posted for 8
    EXPECT_EQ(o->IsRunning(), 1);
    EXPECT_EQ(o->GetIntVarValue(188), 8);
    o->EndRun(7); // removed at 7, before their date
    EXPECT_EQ(o->IsRunning(), 0);
    EXPECT_EQ(o->GetIntVarValue(188), 2);
    EXPECT_EQ(o->GetIntVarValue(201), 3);

    o->BeginRun(9);
    o->EndRun(9); // at its own clock: it began
    EXPECT_EQ(o->GetIntVarValue(188), 9);
    EXPECT_EQ(o->GetIntVarValue(201), 3);
}

// The operations running a step without an event are listed in the order
// their steps began, so that whatever stops several of them at once stops
// them in that order in every run: one that leaves (its step interrupted,
// the operation deleted) leaves the others in their order, one listed again
// comes last, and none is listed twice.
TEST_F(Operations, TheOperationsRunningWithoutAnEventAreListedInTheOrderTheirStepsBegan)
{
    ASSERT_TRUE(ZA_OperationsRunningWithoutEvent().empty());
    std::vector<Operation*> o;
    for (int i = 0; i < 4; ++i)
        o.push_back(new TimeGranulatedOperation());
    for (int i : {2, 0, 3, 1}) {
        o[i]->BeginLongStep(0.5f, static_cast<long long>(Z_INTMAX) + 10);
        o[i]->RunStepWithoutEvent();
    }
    EXPECT_EQ(ZA_OperationsRunningWithoutEvent(), (std::vector<Operation*>{o[2], o[0], o[3], o[1]}));
    o[0]->RunStepWithoutEvent();
    EXPECT_EQ(ZA_OperationsRunningWithoutEvent(), (std::vector<Operation*>{o[2], o[0], o[3], o[1]}));
    o[0]->InterruptStep(5);
    EXPECT_EQ(ZA_OperationsRunningWithoutEvent(), (std::vector<Operation*>{o[2], o[3], o[1]}));
    o[0]->ResumeStep(6);
    o[0]->RunStepWithoutEvent();
    EXPECT_EQ(ZA_OperationsRunningWithoutEvent(), (std::vector<Operation*>{o[2], o[3], o[1], o[0]}));
    delete o[3];
    EXPECT_EQ(ZA_OperationsRunningWithoutEvent(), (std::vector<Operation*>{o[2], o[1], o[0]}));
    for (int i : {0, 1, 2})
        delete o[i];
    EXPECT_TRUE(ZA_OperationsRunningWithoutEvent().empty());
}

TEST_F(Operations, AnAchievementPastTheSuspensionThresholdMarksTheSingleToContinue)
{
    auto* o = OperationFor<TimeGranulatedOperation>(activity);
    o->SetFloatConstValue(103, 0.3f);
    auto* alternatives = new InstructionSetDisjunction();
    auto* conjunction = new SplittableInstructionSet();
    auto* single = new SinglePrimitiveInstructionSet();
    single->SetAct(activity);
    conjunction->AddElement(single);
    alternatives->AddElement(conjunction);
    activity->SetEntityConstValue(55, alternatives);
    for (float achievement : {0.2f, 1.0f}) {
        o->SetFloatVarValue(151, achievement);
        EXPECT_EQ(single->GetType(), ZA_IS_SINGLE) << achievement;
    }
    o->SetFloatVarValue(151, 0.5f);
    EXPECT_EQ(single->GetType(), ZA_IS_REQUIRED_SINGLE);
    EXPECT_FLOAT_EQ(o->GetFloatVarValue(151), 0.5f);
}

TEST_F(Operations, AUnitOperationMayCloseBelowTheWholeWork)
{
    auto* o = new UnitGranulatedOperation();
    o->SetFloatVarValue(153, 0.9f);
    EXPECT_FLOAT_EQ(o->GetFloatVarValue(153), 0.9f);
}

using OperationsDeathTest = Operations;

TEST_F(OperationsDeathTest, AQuantityOperationMustCloseOnTheWholeWork)
{
    auto* o = new IntQuantityGranulatedOperation();
    ZK_EXPECT_FATAL_REPORT(o->SetFloatVarValue(153, 0.9f), "BadActivityClosingThreshold", "seuil de fermeture");
}

TEST_F(Operations, RequiredResourcesAreTheSpecificationsUntilTheOperationHasItsOwn)
{
    auto* spec = new OperationSpecification();
    auto* listed = new OperationResourceSpecification();
    spec->AddEntityValueElement(224, listed);
    auto* o = OperationFor<TimeGranulatedOperation>(activity);
    o->SetEntityConstValue(78, spec);
    Tableau<BasicEntity*>* seen = o->GetEntityTabVarValue(224);
    ASSERT_NE(seen, nullptr);
    ASSERT_EQ(seen->size(), 1);
    EXPECT_EQ((*seen)[0], listed);
    // A copy, not the operation specification's own table.
    EXPECT_NE(seen, spec->GetEntityTabVarValue(224));
}

TEST_F(Operations, DeletingInDepthLeavesTheSpecificationsRequirementsToIt)
{
    auto* spec = new OperationSpecification();
    auto* listed = new OperationResourceSpecification();
    spec->AddEntityValueElement(224, listed);
    auto* o = OperationFor<TimeGranulatedOperation>(activity);
    activity->SetEntityVarValue(155, nullptr);
    o->SetEntityConstValue(78, spec);
    o->GetEntityTabVarValue(224); // the monitor fills the copy
    o->AddEntityValueElement(224, new OperationResourceSpecification(), 0);
    MetaClass* requirements = GetMetaClass(64);
    int before = requirements->InstanceCreation() - requirements->InstanceDeletion();
    o->DeleteInDepth();
    // Only the operation's own requirement went; the operation specification's stays
    // for the activity to delete with its specifications (once, under
    // AddressSanitizer).
    EXPECT_EQ(requirements->InstanceCreation() - requirements->InstanceDeletion(), before - 1);
    EXPECT_EQ(spec->GetEntityTabVarValue(224)->size(), 1);
    EXPECT_EQ(listed->ClassId(), 64);
}

TEST_F(Operations, AnOperationReachesItsBlockThroughItsActivitysPlan)
{
    auto* o = OperationFor<UnitGranulatedOperation>(activity);
    EXPECT_EQ(o->GetInstructionContainer(), activity);
    EXPECT_EQ(o->GetActivitiesResourcesBlock(), world.block);
    activity->SetIntVarValue(194, 40);
    EXPECT_EQ(o->MaxEndDate(), 40);
}

TEST_F(Operations, ConstructionAndDeletionInDepthAreTraced)
{
    g_ZK_TraceNewDelMode = 1;
    Operation* o = nullptr;
    std::string made = zk_test::CaptureStdout([&] { o = new UnitGranulatedOperation(); });
    std::string name = o->InstanceName();
    std::string gone = zk_test::CaptureStdout([&] { o->DeleteInDepth(); });
    g_ZK_TraceNewDelMode = 0;
    EXPECT_NE(made.find("\n+Construction de l'op\xE9ration "), std::string::npos) << made;
    EXPECT_EQ(gone.find("\n-destruction profonde de l'operation " + name + " "), 0u) << gone;
}

} // namespace
