#include <gtest/gtest.h>

#include <set>
#include <string>

#include "activity/plans/PlanDynamics.h"
#include "activity/registry/LayerOptions.h"
#include "examples/workshop/Workshop.h"
#include "kernel/engine/Event.h"
#include "kernel/registry/FactoryHooks.h"
#include "support/WorkshopWorld.h"

namespace any_order_cycle_test {

// The activities in the order the decision cycle started them, each with its
// clock, noted by the model's setUserOperationName (105), which acting calls
// once it posted the activity's operation.
std::string gStarted;
void NoteStart(EntityMethod* m)
{
    gStarted += std::string(gStarted.empty() ? "" : " ") + m->DescribedEntity()->InstanceName() + "@" +
                std::to_string(pCurrentSim->Clock());
}

// The model's factory, by class name: each replication of the inspection
// gets a new time operation (its closing unlinks the last one from the
// specification), of steps of 1 at speed 1/2: two clock units.
Entity* NewInspectionOperation(char* className)
{
    if (std::string(className) != GetClassName(ZA_TIME_OPERATION))
        return nullptr;
    auto* o = workshop::Named<TimeGranulatedOperation>("inspect");
    o->SetIntConstValue(ZA_STEP, 1);
    o->SetFloatConstValue(ZA_TIME_SPEED, 0.5f);
    o->AssignBody(115, workshop::AcceptStep);
    return o;
}

// The workshop with its jobs' steps in any order, and an inspection on a
// third machine replayed two or three times, each replication beginning
// one or two units after the last began, ending no earlier than 5; run by
// the decision cycle:
//
//   jobs = conjunction { job1 = beforeAny { cut1, weld1 },
//                        job2 = beforeAny { cut2, weld2 },
//                        inspection = iteration { inspect } }
class AnyOrderCycle : public ::testing::Test, protected zk_test::WorkshopWorld {
protected:
    ActivityBeforeAny* job[2] = {workshop::Named<ActivityBeforeAny>("job1"), workshop::Named<ActivityBeforeAny>("job2")};
    PrimitiveActivity* inspect = workshop::Named<PrimitiveActivity>("inspect");
    ActivityIteration* inspection = workshop::Named<ActivityIteration>("inspection");

    AnyOrderCycle()
    {
        // The workshop's sequences give way to any-order ones.
        shop->root->RemoveElements();
        for (int j = 0; j < 2; ++j) {
            shop->jobs[j]->RemoveElements();
            job[j]->AddOperand(shop->cut[j]);
            job[j]->AddOperand(shop->weld[j]);
            shop->root->AddElement(job[j]);
        }
        auto* spec = new OperationSpecification();
        spec->SetIntVarValue(ZA_SPEC_OPERATION_CLASS_ID, ZA_TIME_OPERATION);
        auto* tool = new OperationResourceSpecification();
        tool->SetIntConstValue(ZA_SELECTOR_FCT_ID, ANYONE);
        tool->SetIntConstValue(ZA_SELECTOR_FCT_ARG, 1);
        tool->AddEntityValueElement(ZA_SPEC_PRE_EXPANDED_LIST, workshop::Named<SingleTool>("M3"));
        spec->AddEntityValueElement(ZA_REQUIRED_RESOURCES, tool);
        inspect->SetEntityVarValue(215, spec);
        inspection->AddElement(inspect);
        inspection->SetIntVarValue(ZA_MIN_NUMBER_OF_REPLICATIONS, 2);
        inspection->SetIntVarValue(ZA_MAX_NUMBER_OF_REPLICATIONS, 3);
        inspection->AddIntDomainValueElement(ZA_OPEN_TO_OPEN_DELAYS, 1, 2);
        inspection->SetIntVarValue(ZA_MIN_END_DATE, 5);
        shop->root->AddElement(inspection);
        Assign_App_NewEntityFromStringFunction(NewInspectionOperation);
    }
    ~AnyOrderCycle() override { Assign_App_NewEntityFromStringFunction(nullptr); }

    void Run()
    {
        for (PrimitiveActivity* a : {shop->cut[0], shop->cut[1], shop->weld[0], shop->weld[1], inspect})
            a->AssignBody(105, NoteStart);
        RunPlan();
    }
};

// Dates from the rules. A step of J1 takes two clock units, one of J2
// three (power 1). Whichever step of a job starts first runs from 0; when it
// closes, the next level opens at once (its begin date) and may start one
// unit later; the sequence closes at the update pass after its last step
// closed. So the steps of J1 run over [0,1] and [1,3] (started at 2), J1
// closes at 4; those of J2 over [0,2] and [2,5] (started at 3), J2 and the
// plan close at 6.
// The inspection takes two units: replications begin at 0, then 2 (one
// unit after the last ended, at most two after it began), then 4, since
// the third may begin (by 4) before the earliest end 5; at 5 the update
// pass accepts the closing while the third runs, and its end closes the
// iteration with the maximum count.
TEST_F(AnyOrderCycle, JobsInAnyOrderAndAReplayedInspectionRunToAllClosed)
{
    Run();
    for (Activity* a : {(Activity*)shop->root, (Activity*)job[0], (Activity*)job[1], (Activity*)inspection,
                        (Activity*)inspect, (Activity*)shop->cut[0], (Activity*)shop->cut[1],
                        (Activity*)shop->weld[0], (Activity*)shop->weld[1]})
        EXPECT_EQ(a->Situation(), CLOSED) << a->InstanceName();
    const std::set<std::string> job1 = {Window(shop->cut[0]), Window(shop->weld[0])};
    const std::set<std::string> job2 = {Window(shop->cut[1]), Window(shop->weld[1])};
    EXPECT_EQ(job1, (std::set<std::string>{"[0,1]", "[1,3]"}));
    EXPECT_EQ(job2, (std::set<std::string>{"[0,2]", "[2,5]"}));
    EXPECT_EQ(Window(job[0]), "[0,4]");
    EXPECT_EQ(Window(job[1]), "[0,6]");
    EXPECT_EQ(Window(shop->root), "[0,6]");
    EXPECT_EQ(inspection->GetIntVarValue(ZA_REPLICATION_COUNTER), 3);
    EXPECT_EQ(inspection->GetIntVarValue(ZA_CLOSED_YET_VALIDATED), 0);
    EXPECT_EQ(Window(inspection), "[0,5]");
    EXPECT_EQ(Window(inspect), "[4,5]");
    EXPECT_TRUE(pCurrentSim->IsEmptyAgendaEvents());
    // Each job's first step started at 0 and its second one unit after its
    // level opened; the inspection started three times.
    std::string inspections;
    for (size_t at = gStarted.find("inspect@"); at != std::string::npos; at = gStarted.find("inspect@", at + 1))
        inspections += gStarted.substr(at + 8, 1);
    EXPECT_EQ(inspections, "024") << gStarted;
    for (PrimitiveActivity* a : {shop->cut[0], shop->weld[0], shop->cut[1], shop->weld[1]}) {
        const std::string w = Window(a);
        const char* start = w == "[1,3]" ? "@2" : w == "[2,5]" ? "@3" : "@0";
        EXPECT_NE(gStarted.find(std::string(a->InstanceName()) + start), std::string::npos) << gStarted;
    }
}

} // namespace any_order_cycle_test
