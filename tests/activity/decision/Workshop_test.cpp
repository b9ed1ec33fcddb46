#include <gtest/gtest.h>

#include <string>

#include "activity/registry/LayerOptions.h"
#include "activity/resources/AllocationRecords.h"
#include "examples/workshop/Workshop.h"
#include "kernel/engine/Event.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

namespace {

// The workshop run from its first update to the plan's closing.
class Workshop : public ::testing::Test {
protected:
    zk_test::PlanWorld world;
    workshop::Workshop* shop = workshop::BuildWorkshop();

    ~Workshop() override
    {
        for (Entity* j : shop->job)
            delete j;
        delete shop;
    }

    // Runs the workshop; answers its standard output.
    std::string Run()
    {
        shop->root->SetIntVarValue(ZA_READY_TO_RUN, 1);
        Event* first = new UpdateSituationEvent();
        first->SetOccurrenceClockTime(0);
        pCurrentSim->InsertInAgendaEvents(first);
        return zk_test::CaptureStdout([] { pCurrentSim->Run(); });
    }
    static std::string Window(Activity* a)
    {
        return "[" + std::to_string(a->GetIntVarValue(ZA_BEG_DATE)) + "," +
               std::to_string(a->GetIntVarValue(ZA_END_DATE)) + "]";
    }
};

// The performers an activity starts with, noted by the model's
// setUserOperationName (105), which acting calls once the operation is posted.
std::string gStarted;
void NoteWorker(EntityMethod* m)
{
    auto* allocation = static_cast<InstructionAllocation*>(m->DescribedEntity()->GetBasicEntityConstValue(26));
    BasicEntity* performers = allocation->Set(56);
    gStarted += std::string(m->DescribedEntity()->InstanceName()) + ":";
    for (int i = 0; i < performers->GetNumberOfElements(); ++i)
        gStarted += performers->GetElement(i)->InstanceName();
    gStarted += " ";
}

TEST_F(Workshop, TheJobsRunToTheirEnd)
{
    for (PrimitiveActivity* a : {shop->cut[0], shop->cut[1], shop->weld[0], shop->weld[1]})
        a->AssignBody(105, NoteWorker);
    std::string out = Run();
    std::printf("%s\n%s", out.c_str(), gStarted.c_str());
    EXPECT_EQ(Window(shop->cut[0]), "[0,1]") << out;
    EXPECT_EQ(Window(shop->weld[0]), "[2,3]");
    EXPECT_EQ(Window(shop->cut[1]), "[0,2]");
    EXPECT_EQ(Window(shop->weld[1]), "[3,5]");
    EXPECT_EQ(shop->root->GetIntVarValue(ZA_SITUATION), CLOSED);
    EXPECT_EQ(pCurrentSim->Clock(), 6);
}

} // namespace
