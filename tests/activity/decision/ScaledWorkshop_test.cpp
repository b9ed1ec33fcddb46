// The scaled workshop of the layer's benchmark (bench/layer/ScaledWorkshop.h)
// at its smallest sizes: every activity closes at the dates its speeds give,
// and once the model program's teardown has run, every family has destroyed
// as many objects as it constructed. The sanitized build runs it with leak
// checking on.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "activity/decision/CriterionSet.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/InstructionSets.h"
#include "bench/layer/ScaledWorkshop.h"
#include "kernel/registry/CoreTypes.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

namespace scaled_workshop_test {

struct Size {
    int jobs;
    int blocks;
};

std::string Window(Activity* a)
{
    return "[" + std::to_string(a->GetIntVarValue(ZA_BEG_DATE)) + "," + std::to_string(a->GetIntVarValue(ZA_END_DATE)) +
           "]";
}

class ScaledWorkshopRun : public ::testing::TestWithParam<Size> {};

// 2 x 2 puts the even job alone in the first block and the odd one in the
// second; 10 x 1, the benchmark's smallest size, the ten jobs in one block,
// whose conjunction holds ten singles at each decision.
TEST_P(ScaledWorkshopRun, EveryActivityClosesAtItsDatesAndTheTeardownBalances)
{
    const Size size = GetParam();
    zk_test::PlanWorld world;
    auto* shop = new scaled_workshop::ScaledWorkshop(size.jobs, size.blocks);
    shop->Start();
    pCurrentSim->Run();

    EXPECT_EQ(shop->NotClosed(), 0);
    EXPECT_EQ(static_cast<int>(shop->activities.size()), 3 * size.jobs + size.blocks);
    EXPECT_TRUE(pCurrentSim->IsEmptyAgendaEvents());
    // A step at speed 1/k lasts k units; the weld opens one unit after the
    // cut closed.
    for (int j = 0; j < size.jobs; ++j) {
        bool even = j % 2 == 0;
        EXPECT_EQ(Window(shop->cuts[j]), even ? "[0,1]" : "[0,2]") << j;
        EXPECT_EQ(Window(shop->welds[j]), even ? "[2,3]" : "[3,5]") << j;
        EXPECT_EQ(Window(shop->chains[j]), even ? "[0,3]" : "[0,5]") << j;
    }
    // A plan ends with its slowest job: 5 once it holds an odd one (job j
    // is in block j % b).
    std::vector<int> end(size.blocks, 3);
    for (int j = 1; j < size.jobs; j += 2)
        end[j % size.blocks] = 5;
    for (int k = 0; k < size.blocks; ++k)
        EXPECT_EQ(shop->roots[k]->GetIntVarValue(ZA_END_DATE), end[k]) << k;

    // The teardown writes the kernel's report under "-MR" once everything
    // is deleted, while the classes still count their instances; the layer's
    // own counters outlive it.
    delete shop;
    g_ZK_MemoryReportMode = 1;
    std::string report = zk_test::CaptureStdout([] { C_DeleteAll(); });
    g_ZK_MemoryReportMode = 0; // the world's own teardown finds nothing left to count
    EXPECT_EQ(pCurrentSim, nullptr);
    std::regex line("\nnb const/dest ([A-Za-z ]*[A-Za-z]) *: *([0-9]+) ([0-9]+)");
    std::map<std::string, std::pair<int, int>> counts; // family: constructed, destroyed
    for (std::sregex_iterator m(report.begin(), report.end(), line), end; m != end; ++m)
        counts[(*m)[1].str()] = {std::stoi((*m)[2].str()), std::stoi((*m)[3].str())};
    EXPECT_EQ(counts.size(), 16u) << report;
    for (const auto& family : counts)
        EXPECT_EQ(family.second.first, family.second.second) << family.first << report;
    for (const char* made : {"Entity", "Event", "ContinuousProcess", "DiscreteProcess", "Method", "Descriptor"})
        EXPECT_GT(counts[made].first, 0) << made << report;
    EXPECT_GT(InstructionSet::getNbConst(), 0);
    EXPECT_EQ(InstructionSet::getNbConst(), InstructionSet::getNbDest());
    EXPECT_EQ(CriterionSet::getNbConst(), CriterionSet::getNbDest());
}

INSTANTIATE_TEST_SUITE_P(Smallest, ScaledWorkshopRun, ::testing::Values(Size{2, 2}, Size{10, 1}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.jobs) + "x" + std::to_string(info.param.blocks);
                         });

} // namespace scaled_workshop_test
