// The start of a plan through readyToRun, and the roots of all plans.

#include <string>

#include <gtest/gtest.h>

#include "activity/plans/PlanDynamics.h"
#include "activity/registry/LayerOptions.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

namespace plan_start_test {

using zk_test::PlanWorld;

TEST(PlanStart, ReadyToRunOneStartsThePlan)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    // Writing 1 is more than storing a value: the plan is started within the same call, so the
    // situation has already changed on the next line. MakeReadyToRun below has the same effect.
    a->SetIntVarValue(ZA_READY_TO_RUN, 1);
    EXPECT_EQ(a->Situation(), WAITING);
    EXPECT_EQ(a->GetIntVarValue(ZA_READY_TO_RUN), 1);
    EXPECT_EQ(a->GetIntVarValue(ZA_IS_WAITING_VALID), 0); // cleared by the transition
    PrimitiveActivity* b = PlanWorld::New<PrimitiveActivity>("b");
    b->MakeReadyToRun();
    EXPECT_EQ(b->Situation(), WAITING);
}

TEST(PlanStart, AnotherValueIsStoredAsZero)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    // A value other than 1 neither starts the plan nor survives as written: 2 reads back as 0.
    a->SetIntVarValue(ZA_READY_TO_RUN, 2);
    EXPECT_EQ(a->GetIntVarValue(ZA_READY_TO_RUN), 0);
    EXPECT_EQ(a->Situation(), SLEEPING);
}

TEST(PlanStartDeathTest, AStartedPlanCannotBeStartedAgain)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    a->SetIntVarValue(ZA_READY_TO_RUN, 1);
    // The first start left the situation WAITING and the value 1, and the report quotes both.
    ZK_EXPECT_FATAL_REPORT(a->SetIntVarValue(ZA_READY_TO_RUN, 1), "PreconditionOnReadyToRun",
                           "alors que sa situation est WAITING et que la valeur de READY_TO_RUN est 1.");
}

TEST(PlanStartDeathTest, ASleepingPlanAlreadyReadyIsReported)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    // With the third argument 0 the value is stored without starting the plan, which gives a state
    // a normal start does not leave: still SLEEPING, but already 1.
    a->SetIntVarValue(ZA_READY_TO_RUN, 1, 0);
    // The same call is checked twice, first for what precedes the report, then for its text.
    ZK_EXPECT_FATAL(a->SetIntVarValue(ZA_READY_TO_RUN, 1),
                    "\nQZV3\n" + zk_test::ReportStart("PreconditionOnReadyToRun"));
    ZK_EXPECT_FATAL_REPORT(a->SetIntVarValue(ZA_READY_TO_RUN, 1), "PreconditionOnReadyToRun",
                           "alors que sa situation est SLEEPING et que la valeur de READY_TO_RUN est 1.");
}

TEST(PlanStart, CheckUniqueRootGivesEachRootOnce)
{
    PlanWorld w;
    // Without activities the result is an empty list, not null, and the caller deletes it as well.
    Tableau<BasicEntity*>* none = CheckUniqueRoot();
    EXPECT_TRUE(none->empty());
    delete none;

    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    PrimitiveActivity* b = PlanWorld::New<PrimitiveActivity>("b");
    ActivityBefore* inner = PlanWorld::Holding<ActivityBefore>("inner", {a, b});
    ActivityConjunction* plan = PlanWorld::Holding<ActivityConjunction>("plan", {inner});
    PrimitiveActivity* other = PlanWorld::New<PrimitiveActivity>("other");
    Tableau<BasicEntity*>* roots = CheckUniqueRoot();
    // Five activities exist, but a, b and inner all lead up to plan, which is listed once; other
    // is a root by itself.
    ASSERT_EQ(roots->size(), 2);
    EXPECT_EQ((*roots)[0], plan);
    EXPECT_EQ((*roots)[1], other);
    delete roots;
}

} // namespace plan_start_test
