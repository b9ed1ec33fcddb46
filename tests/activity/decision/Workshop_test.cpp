#include <gtest/gtest.h>

#include <regex>
#include <utility>
#include <string>

#include "activity/decision/CriterionSet.h"
#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/InstructionSets.h"
#include "examples/workshop/Workshop.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Event.h"
#include "support/WorkshopWorld.h"
#include "support/Report.h"

namespace {

// The performers each activity starts with, noted by the model's
// setUserOperationName (105), which acting calls once it posted the
// activity's operation.
std::string gStarted;
void NoteWorkers(EntityMethod* m)
{
    Entity* activity = m->DescribedEntity();
    auto* allocation = static_cast<InstructionAllocation*>(activity->GetBasicEntityConstValue(26));
    BasicEntity* performers = allocation->Set(56);
    gStarted += std::string(gStarted.empty() ? "" : " ") + activity->InstanceName() + ":";
    for (int i = 0; i < performers->GetNumberOfElements(); ++i)
        gStarted += performers->GetElement(i)->InstanceName();
}

// The workshop run from its first update to the plan's closing.
class Workshop : public ::testing::Test, protected zk_test::WorkshopWorld {
protected:
    ~Workshop() override
    {
        g_ZA_logMIL_begClock = g_ZA_logAIL_begClock = 0;
        g_ZA_logMIL_endClock = g_ZA_logAIL_endClock = -1;
    }
    // Runs the workshop with the logs of the decisions at 0; answers its
    // standard output.
    std::string Run()
    {
        for (PrimitiveActivity* a : {shop->cut[0], shop->cut[1], shop->weld[0], shop->weld[1]})
            a->AssignBody(105, NoteWorkers);
        g_ZA_logMIL_begClock = g_ZA_logMIL_endClock = 0;
        g_ZA_logAIL_begClock = g_ZA_logAIL_endClock = 0;
        return RunPlan();
    }
    // Addresses (in parentheses, in element lists, after a set's kind and
    // after pV_alloc) and instance numbers masked.
    static std::string Masked(std::string s)
    {
        const std::pair<const char*, const char*> rules[] = {
            {"\\([0-9a-f]+\\)", "(@)"},
            {"elements : \\{[0-9a-f ]*\\}", "elements : {@}"},
            {"(Alt|Split|Unsplit|Set|Single) : ([0-9]+ )?[0-9a-f]+,", "$1 : @,"},
            {"pV_alloc [0-9a-f]+\\b", "pV_alloc @"},
            {"([A-Za-z])_[0-9]+\\b", "$1_#"},
        };
        for (const auto& rule : rules)
            s = std::regex_replace(s, std::regex(rule.first), rule.second);
        return s;
    }
};

TEST_F(Workshop, TheJobsRunToTheirEndAndTheCutsHoldDifferentWorkers)
{
    std::string out = Run();
    EXPECT_EQ(Window(shop->cut[0]), "[0,1]");
    EXPECT_EQ(Window(shop->weld[0]), "[2,3]");
    EXPECT_EQ(Window(shop->cut[1]), "[0,2]");
    EXPECT_EQ(Window(shop->weld[1]), "[3,5]");
    EXPECT_EQ(shop->root->GetIntVarValue(ZA_SITUATION), CLOSED);
    EXPECT_EQ(shop->root->GetIntVarValue(ZA_END_DATE), 5);
    EXPECT_EQ(pCurrentSim->Clock(), 6);
    EXPECT_TRUE(pCurrentSim->IsEmptyAgendaEvents());
    // Each weld keeps the worker of its cut; the two cuts hold different
    // ones.
    EXPECT_TRUE(gStarted == "cut1:W1 cut2:W2 weld1:W1 weld2:W2" || gStarted == "cut1:W2 cut2:W1 weld1:W2 weld2:W1")
        << gStarted;
    EXPECT_EQ(Masked(out), zk_test::ReadFile(zk_test::TestPath("activity/decision/Workshop_log_0_0.txt")));
}

TEST_F(Workshop, EndsAsAModelProgramWithNoObjectLeft)
{
    Run();
    ASSERT_EQ(shop->root->GetIntVarValue(ZA_SITUATION), CLOSED);
    int setsMade = InstructionSet::getNbConst();
    ASSERT_GT(setsMade, 0);
    // The installed allocation still lives; the teardown deletes it.
    EXPECT_LT(InstructionSet::getNbDest(), setsMade);
    DeleteShop();
    std::string report = zk_test::CaptureStdout([] { C_MemoryReport(1); });
    EXPECT_NE(report.find("\nnb const/dest InstructionSet    : "), std::string::npos) << report;
    C_DeleteAll();
    EXPECT_EQ(pCurrentSim, nullptr);
    EXPECT_EQ(InstructionSet::getNbConst(), setsMade);
    EXPECT_EQ(InstructionSet::getNbDest(), InstructionSet::getNbConst());
    EXPECT_EQ(CriterionSet::getNbDest(), CriterionSet::getNbConst());
    for (auto counts : {std::make_pair(Event::getNbConst(), Event::getNbDest()),
                        std::make_pair(DiscreteProcess::getNbConst(), DiscreteProcess::getNbDest())})
        EXPECT_EQ(counts.first, counts.second);
}

} // namespace
