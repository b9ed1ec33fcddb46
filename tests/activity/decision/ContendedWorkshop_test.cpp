// The contended workshop of the layer's benchmark (bench/layer/
// ContendedWorkshop.h) at small sizes: the files it writes are read by the
// parsers as the workshop's program reads them, every job and the plan
// close, the conditions keep each machine and each worker to one step a
// clock, and the counters the benchmark reports say what their names say
// (one decision a clock, the last clock, the jobs done).

#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <ostream>
#include <string>

#include "activity/plans/PlanTypes.h"
#include "activity/registry/LayerOptions.h"
#include "bench/layer/ContendedWorkshop.h"
#include "kernel/registry/CoreTypes.h"
#include "support/Report.h"

namespace contended_workshop_test {

using contended_workshop::ContendedWorkshop;
using contended_workshop::ModelFiles;
using contended_workshop::Shape;

struct Case {
    const char* name;
    Shape shape;
    int lastClock; // the plan closes at the update of this clock
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// With one weld machine the welds go one at a time, the first at 1: the
// last at n, the plan closed at n + 1. With two, the two workers are the
// bottleneck (2n steps of one clock unit): the last step at n - 1.
const Case kCases[] = {
    {"OneJob", {1, 1, false}, 2},
    {"FourJobs", {4, 1, false}, 5},
    {"FourJobsTwoWeldMachines", {4, 2, false}, 4},
    {"FourJobsOwnWorkers", {4, 1, true}, 5},
    {"TenJobs", {10, 1, false}, 11},
    {"TenJobsTwoWeldMachines", {10, 2, false}, 10},
    {"TenJobsOwnWorkers", {10, 1, true}, 11},
};

class ContendedWorkshopRun : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        directory = ::testing::TempDir() + "contended_" + std::to_string(getpid()) + "_" + GetParam().name;
        ASSERT_TRUE(ModelFiles(GetParam().shape).Write(directory)) << directory;
    }
    void TearDown() override
    {
        for (const char* extension : {"param", "simu", "os", "str", "dir", "layer"})
            std::remove(ModelFiles::Path(directory, extension).c_str());
        rmdir(directory.c_str());
    }
    std::string directory;
};

TEST_P(ContendedWorkshopRun, EveryJobClosesOneStepAMachineAndAWorkerAClockOneDecisionAClock)
{
    const Case c = GetParam();
    const int n = c.shape.jobs;
    int lastClock = -1, plan = -1, done = -1;
    long decisions = -1, events = -1;
    // Clock -> steps that worked then, cuts and welds (a step of one clock
    // unit at speed 1 works once, at its endDate).
    std::map<int, int> cuts, welds;
    // The decisions write their Choquet evaluation lines.
    zk_test::CaptureStdout([&] {
        ContendedWorkshop shop(directory, c.shape);
        shop.Run();
        lastClock = pCurrentSim->Clock();
        decisions = shop.decisions;
        events = shop.events;
        done = shop.JobsDone();
        plan = ContendedWorkshop::Situation("jobs");
        for (int j = 0; j < n; ++j) {
            const std::string cut = "cut" + std::to_string(j), weld = "weld" + std::to_string(j);
            int cutWorked = ContendedWorkshop::Date(cut, ZA_END_DATE);
            int weldWorked = ContendedWorkshop::Date(weld, ZA_END_DATE);
            ++cuts[cutWorked];
            ++welds[weldWorked];
            EXPECT_LT(cutWorked, weldWorked) << j;
            EXPECT_EQ(ContendedWorkshop::Date(weld, ZA_BEG_DATE), cutWorked + 1) << j;
        }
    });

    EXPECT_EQ(done, n);
    EXPECT_EQ(plan, CLOSED);
    EXPECT_EQ(lastClock, c.lastClock);
    // One update and one decision at every clock from 0 to the last.
    EXPECT_EQ(decisions, lastClock + 1);
    EXPECT_GT(events, 2 * decisions);
    // Two cut machines; one or two weld machines; two workers unless each
    // job has its own.
    std::map<int, int> steps;
    for (const auto& k : cuts) {
        EXPECT_LE(k.second, 2) << "cuts at " << k.first;
        steps[k.first] += k.second;
    }
    for (const auto& k : welds) {
        EXPECT_LE(k.second, c.shape.weldMachines) << "welds at " << k.first;
        steps[k.first] += k.second;
    }
    if (!c.shape.ownWorkers) {
        for (const auto& k : steps)
            EXPECT_LE(k.second, 2) << "steps at " << k.first;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ContendedWorkshopRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The layer guide's example of "-ActSet" (section 14), at 6 jobs: the
// bound keeps the first four open steps of the plan's order in each
// alternative, so the plan closes at the same clock but other steps are
// chosen. Unbounded, the later jobs go first (cut5 and cut4 at 0, the last
// job listed winning each tie); bounded, cut2 and cut3 go at 0 (the later
// two of the four kept), then the jobs in the plan's order, job1's weld
// waiting from 2 to 5.
TEST(ContendedWorkshopActSet, ABoundOfFourClosesAtTheSameClockWithOtherChoices)
{
    struct Row {
        int bound;
        int lastClock;
        int cutClosed[6];
        int weldClosed[6];
    };
    const Row rows[] = {
        {Z_INTMAX, 7, {4, 3, 2, 1, 0, 0}, {6, 5, 4, 3, 2, 1}},
        {4, 7, {4, 1, 0, 0, 2, 3}, {6, 5, 2, 1, 3, 4}},
    };
    const Shape shape{6, 1, false};
    const std::string directory = ::testing::TempDir() + "contended_actset_" + std::to_string(getpid());
    ASSERT_TRUE(ModelFiles(shape).Write(directory));
    for (const Row& row : rows) {
        gActSetSizeUpperBound = row.bound;
        int lastClock = -1;
        int cuts[6] = {}, welds[6] = {};
        zk_test::CaptureStdout([&] {
            ContendedWorkshop shop(directory, shape);
            shop.Run();
            lastClock = pCurrentSim->Clock();
            for (int j = 0; j < 6; ++j) {
                cuts[j] = ContendedWorkshop::Date("cut" + std::to_string(j), ZA_END_DATE);
                welds[j] = ContendedWorkshop::Date("weld" + std::to_string(j), ZA_END_DATE);
            }
        });
        EXPECT_EQ(lastClock, row.lastClock) << row.bound;
        for (int j = 0; j < 6; ++j) {
            EXPECT_EQ(cuts[j], row.cutClosed[j]) << "cut" << j << " under " << row.bound;
            EXPECT_EQ(welds[j], row.weldClosed[j]) << "weld" << j << " under " << row.bound;
        }
    }
    gActSetSizeUpperBound = Z_INTMAX;
    for (const char* extension : {"param", "simu", "os", "str", "dir", "layer"})
        std::remove(ModelFiles::Path(directory, extension).c_str());
    rmdir(directory.c_str());
}

// The layer's file holds what a modeller writes for each shape: the two
// conditions, each step's machines and workers.
TEST(ContendedWorkshopFiles, TheLayersFileNamesEachStepsMachinesAndWorkersAndTheTwoConditions)
{
    struct Row {
        Shape shape;
        const char* lines[4];
    };
    const Row rows[] = {
        {{2, 1, false},
         {"RESOURCES cut1 ANYONE 1 M1 M2\n", "RESOURCES weld1 ANYONE 1 M3\n", "PERFORMERS weld1 ANYONE 1 W1 W2\n",
          "ELEMENTS pool M1 M2 M3 W1 W2\n"}},
        {{2, 2, false},
         {"RESOURCES cut1 ANYONE 1 M1 M2\n", "RESOURCES weld1 ANYONE 1 M3 M4\n", "PERFORMERS weld1 ANYONE 1 W1 W2\n",
          "ELEMENTS pool M1 M2 M3 M4 W1 W2\n"}},
        {{2, 1, true},
         {"RESOURCES cut1 ANYONE 1 M1 M2\n", "RESOURCES weld1 ANYONE 1 M3\n", "PERFORMERS weld1 ANYONE 1 W1\n",
          "ELEMENTS pool M1 M2 M3 W0 W1\n"}},
    };
    for (const Row& row : rows) {
        const std::string layer = ModelFiles(row.shape).layer;
        for (const char* line : row.lines)
            EXPECT_NE(layer.find(line), std::string::npos) << line << layer;
        EXPECT_NE(layer.find("CONDITION oneOperationPerMachine SHARING singleTool\n  COUNT operation > 1\nEND\n"),
                  std::string::npos);
        EXPECT_NE(layer.find("CONDITION oneOperationPerWorker SHARING singleWorker\n  COUNT operation > 1\nEND\n"),
                  std::string::npos);
        EXPECT_NE(layer.find("OPERATION cut0 timeGranulatedOperation cut0 STEP 1 SPEED 1\n"), std::string::npos);
    }
}

} // namespace contended_workshop_test
