#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "activity/plans/Activity.h"
#include "activity/plans/PlanDynamics.h"
#include "kernel/registry/CoreTypes.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

namespace any_order_workshop_test {

using zk_test::PlanWorld;

// The steps whose operation ended: a step closes only then, as one whose
// operation is specified closes only once it is achieved.
std::set<Entity*> gEnded;
bool OperationEnded(EntityMethod* m) { return gEnded.count(m->DescribedEntity()) > 0; }

// A workshop: two jobs of two steps each, the steps of a job in any order,
// and an inspection replayed two or three times, ending no earlier than 9:
//
//   plan = conjunction { job1 = beforeAny { a1, b1 }, job2 = beforeAny { a2, b2 },
//                        inspection = iteration { check } }
//
// driven by the calls that the decision cycle makes: the update pass at a
// date, an operation starting (TurnToInCourse), an operation ending after
// its last step at the clock (the step closes when its closing validates).
class Workshop : public ::testing::Test {
protected:
    PlanWorld world;
    PrimitiveActivity* a1 = Step("a1");
    PrimitiveActivity* b1 = Step("b1");
    PrimitiveActivity* a2 = Step("a2");
    PrimitiveActivity* b2 = Step("b2");
    PrimitiveActivity* check = Step("check");
    ActivityBeforeAny* job1 = PlanWorld::New<ActivityBeforeAny>("job1");
    ActivityBeforeAny* job2 = PlanWorld::New<ActivityBeforeAny>("job2");
    ActivityIteration* inspection = PlanWorld::Holding<ActivityIteration>("inspection", {check});
    ActivityConjunction* plan = PlanWorld::Holding<ActivityConjunction>("plan", {job1, job2, inspection});

    Workshop()
    {
        for (Activity* s : {a1, b1})
            job1->AddOperand(s);
        for (Activity* s : {a2, b2})
            job2->AddOperand(s);
        inspection->SetIntVarValue(ZA_MIN_NUMBER_OF_REPLICATIONS, 2);
        inspection->SetIntVarValue(ZA_MAX_NUMBER_OF_REPLICATIONS, 3);
        inspection->AddIntDomainValueElement(ZA_OPEN_TO_OPEN_DELAYS, 1, 4);
        inspection->SetIntVarValue(ZA_MIN_END_DATE, 9);
    }
    ~Workshop() override
    {
        plan->DeleteDisjunctionInDepth();
        gEnded.clear();
    }

    static PrimitiveActivity* Step(const char* name)
    {
        PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>(name);
        p->AssignBody(ZA_CLOSING_PREDICATE, OperationEnded);
        return p;
    }
    // plan job1 a1 b1 job2 a2 b2 inspection check, one letter each.
    std::string Situations()
    {
        std::string s;
        for (Activity* a : {(Activity*)plan, (Activity*)job1, (Activity*)a1, (Activity*)b1, (Activity*)job2,
                            (Activity*)a2, (Activity*)b2, (Activity*)inspection, (Activity*)check})
            s += "?SWOICXN"[a->Situation()];
        return s;
    }
    static void Start(Activity* a)
    {
        gEnded.erase(a);
        a->TurnToInCourse();
    }
    static void End(Activity* a)
    {
        gEnded.insert(a);
        a->SetIntVarValue(ZA_LAST_PROCEED_OPERATION_DATE, pCurrentSim->Clock());
        a->CleanLocalValidationAttributes();
        if (a->ValidateClosed(FROM_THIS, a))
            a->TurnToClosed(FROM_DOWN, nullptr);
    }
    void Update() { plan->UpdateStatus(); }
};

TEST_F(Workshop, RunsToAllClosed)
{
    struct Event {
        int clock;
        const char* what;
        std::function<void()> act;
        const char* situations; // plan job1 a1 b1 job2 a2 b2 inspection check
    };
    const Event events[] = {
        {0, "the plan starts", [&] { plan->MakeReadyToRun(); }, "WWWWWWWWS"},
        {0, "update: every step may come first; the inspection opens", [&] { Update(); }, "OOOOOOOOO"},
        {1, "b1 starts: a1 comes after it", [&] { Start(b1); }, "IISIOOOOO"},
        {1, "a2 starts: b2 comes after it", [&] { Start(a2); }, "IISIIISOO"},
        {1, "the first inspection starts", [&] { Start(check); }, "IISIIISII"},
        {3, "b1 ends: a1 is the next candidate", [&] { End(b1); }, "IIOCIISII"},
        {3, "the first inspection ends: replayed", [&] { End(check); }, "IIOCIISIW"},
        {4, "a2 ends: b2 is the next candidate", [&] { End(a2); }, "IIOCICOIW"},
        {4, "update: the inspection may not end before 9; it opens again", [&] { Update(); }, "IIOCICOIO"},
        {5, "a1 starts", [&] { Start(a1); }, "IIICICOIO"},
        {5, "b2 starts, the second inspection", [&] { Start(b2); Start(check); }, "IIICICIII"},
        {6, "update: nothing may close yet", [&] { Update(); }, "IIICICIII"},
        {7, "a1 ends: job1 has no operand left", [&] { End(a1); }, "IICCICIII"},
        {7, "the second inspection ends: replayed, to begin by 8", [&] { End(check); }, "IICCICIIW"},
        {8, "update: job1 closes; the third inspection opens", [&] { Update(); }, "ICCCICIIO"},
        {8, "the third inspection starts", [&] { Start(check); }, "ICCCICIII"},
        {9, "update: the inspection's closing is accepted while it runs", [&] { Update(); }, "ICCCICIII"},
        {10, "the third inspection ends: the inspection closes", [&] { End(check); }, "ICCCICICC"},
        {11, "b2 ends", [&] { End(b2); }, "ICCCICCCC"},
        {12, "update: job2 closes, and the plan", [&] { Update(); }, "CCCCCCCCC"},
    };
    for (const Event& e : events) {
        SCOPED_TRACE(std::to_string(e.clock) + ": " + e.what);
        pCurrentSim->Clock(e.clock);
        zk_test::CaptureStdout(e.act);
        EXPECT_EQ(Situations(), e.situations);
        if (e.clock == 1 && std::string(e.situations) == "IISIIISII") {
            EXPECT_EQ(job1->GetOperandPosition(b1), 0);
            EXPECT_EQ(job1->GetOperandPosition(a1), 1);
        }
        if (e.clock == 9) {
            EXPECT_EQ(inspection->GetIntVarValue(ZA_CLOSED_YET_VALIDATED), 1);
        }
    }
    EXPECT_EQ(inspection->GetIntVarValue(ZA_REPLICATION_COUNTER), 3);
    EXPECT_EQ(inspection->GetIntVarValue(ZA_CLOSED_YET_VALIDATED), 0);
    // Each step ran once, in the order chosen by whichever started first.
    struct Realised {
        Activity* a;
        int begin;
        int end;
    };
    const Realised realised[] = {{b1, 0, 3}, {a1, 3, 7}, {a2, 0, 4}, {b2, 4, 11}, {plan, 0, 12}, {inspection, 0, 10}};
    for (const Realised& r : realised) {
        EXPECT_EQ(r.a->GetIntVarValue(ZA_BEG_DATE), r.begin) << r.a->InstanceName();
        EXPECT_EQ(r.a->GetIntVarValue(ZA_END_DATE), r.end) << r.a->InstanceName();
    }
}

} // namespace any_order_workshop_test
