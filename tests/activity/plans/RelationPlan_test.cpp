#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activity/plans/Activity.h"
#include "activity/plans/PlanDynamics.h"
#include "kernel/registry/CoreTypes.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

namespace relation_plan_test {

using zk_test::PlanWorld;

// A plan of two sequences side by side, each of two primitives:
//
//   plan = conjunction { first = before { a1, a2 }, second = before { b1, b2 } }
//
// driven through a run by the calls that the decision cycle makes: the update
// pass at a date, an operation starting (TurnToInCourse), an operation
// ending after its last step at the clock (the son closes when its closing
// validates). The sequences wait between their sons: first [0, 0] (raised to
// one tick), second [2, 4].
class TwoSequencesPlan : public ::testing::Test {
protected:
    PlanWorld world;
    PrimitiveActivity* a1 = PlanWorld::New<PrimitiveActivity>("a1");
    PrimitiveActivity* a2 = PlanWorld::New<PrimitiveActivity>("a2");
    PrimitiveActivity* b1 = PlanWorld::New<PrimitiveActivity>("b1");
    PrimitiveActivity* b2 = PlanWorld::New<PrimitiveActivity>("b2");
    ActivityBefore* first = PlanWorld::Holding<ActivityBefore>("first", {a1, a2});
    ActivityBefore* second = PlanWorld::Holding<ActivityBefore>("second", {b1, b2});
    ActivityConjunction* plan = PlanWorld::Holding<ActivityConjunction>("plan", {first, second});

    TwoSequencesPlan()
    {
        first->AddIntDomainValueElement(ZA_CLOSE_TO_OPEN_DELAYS, 0, 0);
        second->AddIntDomainValueElement(ZA_CLOSE_TO_OPEN_DELAYS, 2, 4);
    }
    ~TwoSequencesPlan() override { plan->DeleteDisjunctionInDepth(); }

    // plan first a1 a2 second b1 b2, one letter each (S W O I C X N).
    std::string Situations()
    {
        std::string s;
        for (Activity* a : {(Activity*)plan, (Activity*)first, (Activity*)a1, (Activity*)a2, (Activity*)second,
                            (Activity*)b1, (Activity*)b2})
            s += "?SWOICXN"[a->Situation()];
        return s;
    }
    static void EndOperation(Activity* a)
    {
        a->SetIntVarValue(ZA_LAST_PROCEED_OPERATION_DATE, pCurrentSim->Clock());
        a->CleanLocalValidationAttributes();
        if (a->ValidateClosed(FROM_THIS, a))
            a->TurnToClosed(FROM_DOWN, nullptr);
    }
    static std::vector<int> Dates(Activity* a, int earliest, int latest)
    {
        return {a->GetIntVarValue(earliest), a->GetIntVarValue(latest)};
    }
};

TEST_F(TwoSequencesPlan, ReachesAllClosedInTheOrderOfItsSequences)
{
    struct Step {
        int clock;
        const char* what;
        std::function<void()> act;
        const char* situations; // plan first a1 a2 second b1 b2
    };
    const Step steps[] = {
        {0, "the plan starts", [&] { plan->MakeReadyToRun(); }, "WWWSWWS"},
        {0, "update: the first sons open, and the plan with them", [&] { plan->UpdateStatus(); }, "OOOSOOS"},
        {1, "a1 starts", [&] { a1->TurnToInCourse(); }, "IIISOOS"},
        {3, "a1 ends: a2 waits", [&] { EndOperation(a1); }, "IICWOOS"},
        {4, "update: a2 opens", [&] { plan->UpdateStatus(); }, "IICOOOS"},
        {5, "b1 starts", [&] { b1->TurnToInCourse(); }, "IICOIIS"},
        {6, "a2 starts", [&] { a2->TurnToInCourse(); }, "IICIIIS"},
        {8, "b1 ends: b2 waits", [&] { EndOperation(b1); }, "IICIICW"},
        {9, "a2 ends: the first sequence closes", [&] { EndOperation(a2); }, "ICCCICW"},
        {9, "update: b2 is not due yet", [&] { plan->UpdateStatus(); }, "ICCCICW"},
        {10, "update: b2 opens", [&] { plan->UpdateStatus(); }, "ICCCICO"},
        {11, "b2 starts", [&] { b2->TurnToInCourse(); }, "ICCCICI"},
        {12, "b2 ends: the second sequence closes, and the plan", [&] { EndOperation(b2); }, "CCCCCCC"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        pCurrentSim->Clock(s.clock);
        zk_test::CaptureStdout(s.act);
        EXPECT_EQ(Situations(), s.situations);
        if (s.clock == 3) { // a1 last stepped at 3: one tick of delay at least and at most
            EXPECT_EQ(Dates(a2, ZA_MIN_BEG_DATE, ZA_MAX_BEG_DATE), (std::vector<int>{4, 5}));
        }
        if (s.clock == 8) { // b1 last stepped at 8: two to four ticks of delay
            EXPECT_EQ(Dates(b2, ZA_MIN_BEG_DATE, ZA_MAX_BEG_DATE), (std::vector<int>{10, 13}));
        }
    }
    // Each node began and ended when its sons did.
    struct Realised {
        Activity* a;
        int begin;
        int end;
    };
    const Realised realised[] = {{plan, 0, 12}, {first, 0, 9}, {a1, 0, 3}, {a2, 4, 9},
                                 {second, 0, 12}, {b1, 0, 8}, {b2, 10, 12}};
    for (const Realised& r : realised)
        EXPECT_EQ(Dates(r.a, ZA_BEG_DATE, ZA_END_DATE), (std::vector<int>{r.begin, r.end})) << r.a->InstanceName();
    // Closing deleted every disjunction.
    for (const Realised& r : realised)
        EXPECT_EQ(r.a->Disjunction(), nullptr) << r.a->InstanceName();
}

} // namespace relation_plan_test
