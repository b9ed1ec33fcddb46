#include <gtest/gtest.h>

#include <string>

#include "activity/decision/Operation.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/plans/RelationActivities.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Specifications.h"
#include "kernel/attributes/Interval.h"
#include "kernel/registry/MetaClass.h"
#include "support/DecisionWorld.h"
#include "support/Report.h"

using zk_test::DecisionWorld;

namespace {

// A plan "seq", ActivityBefore(a, b), in a block of a decision world; operations are
// given to the primitives as the operation specification gives them.
class PlanOperations : public ::testing::Test {
protected:
    DecisionWorld world;
    PrimitiveActivity* a = DecisionWorld::New<PrimitiveActivity>("a");
    PrimitiveActivity* b = DecisionWorld::New<PrimitiveActivity>("b");
    ActivityBefore* seq = DecisionWorld::Holding<ActivityBefore>("seq", {a, b});

    void SetUp() override { world.AddBlock(seq, "sequence"); }

    // A time operation of p, permanent or not, in situation s.
    static TimeGranulatedOperation* Give(PrimitiveActivity* p, bool permanent, int situation)
    {
        auto* o = new TimeGranulatedOperation();
        o->SetFloatConstValue(106, permanent ? Z_float_EPS : 0.5f);
        o->SetEntityVarValue(175, p);
        p->SetEntityVarValue(155, o);
        if (situation != 1)
            o->SetIntVarValue(227, situation);
        return o;
    }
    static int Live(int c) { return GetMetaClass(c)->InstanceCreation() - GetMetaClass(c)->InstanceDeletion(); }
};

TEST_F(PlanOperations, APrimitiveClosingReleasesItsAllocation)
{
    auto* made = new SingleTool();
    made->SetIntConstValue(68, 0);
    auto* kept = new SingleWorker();
    InstructionAllocation* v = ZA_NewInstructionAllocation();
    v->Set(55)->AddElement(made);
    v->Set(56)->AddElement(kept);
    // The root plan of the world's first block.
    auto* p = static_cast<PrimitiveActivity*>(world.plan);
    p->SetEntityConstValue(26, v);
    Give(p, false, 11);
    p->SetIntVarValue(227, 3);
    int tools = Live(103);
    int workers = Live(102);
    zk_test::CaptureStdout([&] { p->TurnToClosed(FROM_THIS, p); });
    EXPECT_EQ(p->GetBasicEntityConstValue(26), nullptr);
    EXPECT_EQ(p->GetIntVarValue(227), 5);
    EXPECT_EQ(Live(103), tools - 1);   // made for this allocation
    EXPECT_EQ(Live(102), workers);     // permanent
    EXPECT_EQ(kept->GetNumberOfSuperSets(), 0);
}

TEST_F(PlanOperations, AResourceNamedByTwoAllocationsIsFreedByTheLastToClose)
{
    // A performer made for the chosen alternative of a and b, held by both
    // activities' allocations.
    auto* made = new SingleWorker();
    made->SetIntConstValue(68, 0);
    for (PrimitiveActivity* p : {a, b}) {
        InstructionAllocation* v = ZA_NewInstructionAllocation();
        v->Set(56)->AddElement(made);
        p->SetEntityConstValue(26, v);
    }
    int workers = Live(102);
    a->ReleaseAllocation();
    EXPECT_EQ(Live(102), workers);
    EXPECT_FLOAT_EQ(made->GetPower(), 1.0f);
    b->ReleaseAllocation();
    EXPECT_EQ(Live(102), workers - 1);
    EXPECT_EQ(b->GetBasicEntityConstValue(26), nullptr);
}

TEST_F(PlanOperations, AnActivityDeletedOpenAtTheEndOrInDepthReleasesItsAllocation)
{
    // The agenda is empty: the run is over.
    auto allocate = [](PrimitiveActivity* p) {
        auto* made = new SingleTool();
        made->SetIntConstValue(68, 0);
        InstructionAllocation* v = ZA_NewInstructionAllocation();
        v->Set(55)->AddElement(made);
        p->SetEntityConstValue(26, v);
        p->SetIntVarValue(227, 3);
    };
    auto* open = DecisionWorld::New<PrimitiveActivity>("open");
    auto* deep = DecisionWorld::New<PrimitiveActivity>("deep");
    allocate(open);
    allocate(deep);
    int tools = Live(103);
    zk_test::CaptureStdout([&] {
        C_DeleteEntity(open);
        deep->DeleteInDepth();
    });
    EXPECT_EQ(Live(103), tools - 2);
}

TEST_F(PlanOperations, APermanentOperationKeepsTheActivityClosablePastItsLatestEnd)
{
    a->SetIntVarValue(194, 10);
    a->SetIntVarValue(227, 4);
    pCurrentSim->Clock(20);
    TimeGranulatedOperation* o = Give(a, false, 11);
    EXPECT_FALSE(a->IsCloseConditionSatisfied());
    o->SetFloatConstValue(106, Z_float_EPS);
    EXPECT_TRUE(a->IsCloseConditionSatisfied());
    EXPECT_TRUE(a->IsAllocatedOperationPermanent());

    // The operation specification's operation authorises the closing: a
    // permanent one at once, another from its closing threshold.
    auto* spec = new OperationSpecification();
    a->SetEntityVarValue(215, spec);
    spec->SetEntityVarValue(228, o);
    EXPECT_TRUE(a->IsClosedAuthorizedByOperation());
    o->SetFloatConstValue(106, 0.5f);
    EXPECT_FALSE(a->IsClosedAuthorizedByOperation());
    o->SetFloatVarValue(151, 1.0f);
    EXPECT_TRUE(a->IsClosedAuthorizedByOperation());
}

TEST_F(PlanOperations, TheLastOperationsOfASequenceAreItsLastSons)
{
    EXPECT_FALSE(seq->AreLastOperationsPermanent());
    Give(a, true, 11);
    EXPECT_FALSE(seq->AreLastOperationsPermanent());
    EXPECT_FALSE(seq->HasLastOperationPermanent());
    TimeGranulatedOperation* last = Give(b, true, 1);
    EXPECT_TRUE(seq->AreLastOperationsPermanent());
    EXPECT_TRUE(seq->HasLastOperationPermanent());
    // Not executing: not among the last executing operations.
    seq->SetIntVarValue(227, 4);
    b->SetIntVarValue(227, 4);
    EXPECT_FALSE(seq->AreLastExecutingOperationsPermanent());
    last->SetIntVarValue(227, 11);
    EXPECT_TRUE(seq->AreLastExecutingOperationsPermanent());
}

// The progress of a primitive is read on its latest step of work, from the
// last clock unit its operation worked (lastProceedOperationDate): a step
// of several clock units goes on at each of its clock units, so it is read
// as its one-clock twin, whether running, credited, interrupted or resumed;
// a permanent operation's step covers its STEP clock units. In course, the
// primitive is up to date at the clock units its step covers; ended or told
// to stop, at or after its last step.
struct ProgressCase {
    const char* name;
    int step;
    bool permanent;
    int situation;
    int last;                                  // lastProceedOperationDate
    void (*hold)(TimeGranulatedOperation* o); // the step's state, or nothing
    int low, high;                             // AllPrimitivesUpdatedAtSameClock
    int upToDate, notUpToDate;                 // AllPrimitivesAlreadyUpdatedAtOrBefore
};

void RunningFrom10To14(TimeGranulatedOperation* o) { o->BeginLongStep(0.2f, 14); }

const ProgressCase kProgressCases[] = {
    {"one clock, executing", 1, false, EXECUTING, 10, nullptr, 10, 10, 10, 11},
    {"one clock, terminated", 1, false, TERMINATED, 10, nullptr, 10, 10, 11, 9},
    {"long step running from 10 to 14, gone on at 12", 5, false, EXECUTING, 12, RunningFrom10To14, 12, 12, 12,
     13},
    {"long step running from 10 to 14, not yet gone on at 11", 5, false, EXECUTING, 10, RunningFrom10To14, 10, 10,
     10, 11},
    {"long step credited at its last clock unit, 14", 5, false, EXECUTING, 14,
     [](TimeGranulatedOperation* o) {
         o->BeginLongStep(0.2f, 14);
         o->EndStep(14);
     },
     14, 14, 14, 15},
    {"long step ended, terminated at 14", 5, false, TERMINATED, 14, nullptr, 14, 14, 14, 13},
    {"long step told to stop while running, gone on at 12", 5, false, TO_STOP, 12, RunningFrom10To14, 12, 12, 12,
     11},
    {"long step interrupted at 12, having worked 10 and 11", 5, false, EXECUTING, 11,
     [](TimeGranulatedOperation* o) {
         o->BeginLongStep(0.2f, 14);
         o->InterruptStep(12);
     },
     11, 11, 11, 12},
    {"resumed at 20 for the 3 clock units it lacked", 5, false, EXECUTING, 20,
     [](TimeGranulatedOperation* o) {
         o->BeginLongStep(0.2f, 14);
         o->InterruptStep(12);
         o->ResumeStep(20);
     },
     20, 20, 20, 21},
    {"permanent step of 5 from 10", 5, true, EXECUTING, 10, nullptr, 10, 14, 14, 15},
    // The shortest permanent step of several clock units covers two.
    {"permanent step of 2 from 10", 2, true, EXECUTING, 10, nullptr, 10, 11, 11, 12},
    {"permanent step of 2, told to stop", 2, true, TO_STOP, 10, nullptr, 10, 11, 10, 9},
    {"permanent step of 5, terminated at 10", 5, true, TERMINATED, 10, nullptr, 10, 10, 10, 9},
    {"long step running to past the largest clock, gone on at it", 5, false, EXECUTING, Z_INTMAX,
     [](TimeGranulatedOperation* o) { o->BeginLongStep(0.2f, static_cast<long long>(Z_INTMAX) + 3); }, Z_INTMAX,
     Z_INTMAX, Z_INTMAX, Z_INTMAX - 1},
};

TEST_F(PlanOperations, TheProgressOfAPrimitiveIsReadOnTheClockUnitsOfItsLatestStep)
{
    for (const ProgressCase& c : kProgressCases) {
        SCOPED_TRACE(c.name);
        a->SetIntVarValue(227, 4);
        TimeGranulatedOperation* o = Give(a, c.permanent, c.situation);
        o->SetIntConstValue(ZA_STEP, c.step);
        a->SetIntVarValue(187, c.last);
        if (c.hold != nullptr)
            c.hold(o);
        IntInterval* same = a->AllPrimitivesUpdatedAtSameClock();
        EXPECT_EQ(same->low, c.low);
        EXPECT_EQ(same->high, c.high);
        delete same;
        EXPECT_TRUE(a->AllPrimitivesAlreadyUpdatedAtOrBefore(c.upToDate));
        EXPECT_FALSE(a->AllPrimitivesAlreadyUpdatedAtOrBefore(c.notUpToDate));
        a->SetEntityVarValue(155, nullptr);
        delete o;
    }
}

TEST_F(PlanOperations, TheProgressOfThePrimitivesReadsTheirOperations)
{
    for (PrimitiveActivity* p : {a, b})
        p->SetIntVarValue(227, 4);
    seq->SetIntVarValue(227, 4);
    EXPECT_FALSE(a->AllPrimitivesAlreadyUpdatedAtOrBefore(10)); // no operation
    TimeGranulatedOperation* oa = Give(a, false, 11);
    TimeGranulatedOperation* ob = Give(b, false, 11);
    // Two steps of 5 running, from 10 and from 12, both gone on at 13:
    // they were updated at 13.
    oa->SetIntConstValue(ZA_STEP, 5);
    ob->SetIntConstValue(ZA_STEP, 5);
    oa->BeginLongStep(0.2f, 14);
    ob->BeginLongStep(0.2f, 16);
    a->SetIntVarValue(187, 13);
    b->SetIntVarValue(187, 13);
    IntInterval* same = seq->AllPrimitivesUpdatedAtSameClock();
    EXPECT_EQ(same->low, 13);
    EXPECT_EQ(same->high, 13);
    delete same;
    EXPECT_TRUE(seq->AllPrimitivesAlreadyUpdatedAtOrBefore(13));
    // At 13, b gone on and a's place not yet come: not up to date, and
    // no clock in common.
    a->SetIntVarValue(187, 12);
    EXPECT_FALSE(seq->AllPrimitivesAlreadyUpdatedAtOrBefore(13));
    same = seq->AllPrimitivesUpdatedAtSameClock();
    EXPECT_EQ(same->low, -9);
    delete same;
    // a's step credited at 14, b's gone on at 14: they share 14.
    a->SetIntVarValue(187, 14);
    oa->EndStep(14);
    b->SetIntVarValue(187, 14);
    same = seq->AllPrimitivesUpdatedAtSameClock();
    EXPECT_EQ(same->low, 14);
    EXPECT_EQ(same->high, 14);
    delete same;
    // b's credited at 16: no clock unit in common.
    b->SetIntVarValue(187, 16);
    ob->EndStep(16);
    same = seq->AllPrimitivesUpdatedAtSameClock();
    EXPECT_EQ(same->low, -9);
    delete same;
    // Suspended: neither.
    oa->SetIntVarValue(227, 12);
    EXPECT_FALSE(a->AllPrimitivesAlreadyUpdatedAtOrBefore(14));
    IntInterval* none = a->AllPrimitivesUpdatedAtSameClock();
    EXPECT_EQ(none->low, -9);
    delete none;
}

} // namespace
