// Plotting of numeric variables by the interactive kernel.

#include "kernel/attributes/CoreVariableDescriptor.h"

#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "support/Monitors.h"
#include "support/Report.h"

#include <string>

namespace {

// Monitors live until the teardown deletes them; the tests delete them too,
// so that nothing outlives the process's static tables.
using zk_test::DeleteValueMonitors;

// Never reset, so the count of 1 expected further down holds because a single test attaches Get5.
int gGets = 0;
int Get5(MonitorMethod*) { ++gGets; return 5; }

// Machine m1 with the int variable 40 "speed", plotted.
class Plotting : public ::testing::Test {
protected:
    void SetUp() override
    {
        Z_InstallMetaClasses();
        pCurrentSim = new Simulation();
        m1 = new DescriptedEntity();
        m1->SetInstanceName("m1");
        speed = new IntVariableDescriptor(40, "speed");
        m1->AddVariableDescriptor(speed);
        speed->IsPlotted(1);
    }
    void TearDown() override
    {
        delete m1;
        // Frees the monitor that the hook test creates with new and does not delete itself.
        DeleteValueMonitors();
    }

    DescriptedEntity* m1 = nullptr;
    IntVariableDescriptor* speed = nullptr;
};

TEST_F(Plotting, PlotLineNamesEntityDescriptorClockAndValue)
{
    // The clock gets the same number as the descriptor id, but the 40 in the plot line is the
    // clock: tests that leave the clock alone find 0 in that place.
    pCurrentSim->Clock(40);
    EXPECT_EQ(zk_test::CaptureStdout([&] { m1->SetIntValue(40, 12); }), "\nUPDATE GRAPH m1 speed 40 12\n");
    EXPECT_EQ(speed->GetChangeCount(), 1);
}

TEST_F(Plotting, SamplingStepThreePlotsTheFirstFourthSeventhAndTenth)
{
    // A change is plotted when the number of changes before it is a multiple of the step: counts
    // 0, 3, 6 and 9 belong to the values 1, 4, 7 and 10.
    speed->SetSamplingStep(3);
    std::string out = zk_test::CaptureStdout([&] {
        for (int i = 1; i <= 10; ++i)
            speed->SetValue(i);
    });
    EXPECT_EQ(out, "\nUPDATE GRAPH m1 speed 0 1\n\nUPDATE GRAPH m1 speed 0 4\n"
                   "\nUPDATE GRAPH m1 speed 0 7\n\nUPDATE GRAPH m1 speed 0 10\n");
    EXPECT_EQ(speed->GetChangeCount(), 10);
}

TEST_F(Plotting, EveryNumericSetterCountsAndPlotsAlike)
{
    speed->SetSamplingStep(2);
    std::string out = zk_test::CaptureStdout([&] {
        speed->SetValue(1, 0);   // count 0: plotted
        speed->IncrValue();      // 1
        speed->IncrValue(0);     // 2: plotted
        speed->DecrValue();      // 3
        speed->IncreaseValue(5); // 4: plotted
        // The value has gone through 1, 2, 3, 2 and 7 by now. The three default setters must
        // neither count nor plot: any counted call would push the total past 5, and a second one
        // would land on count 6, a multiple of the step.
        speed->SetToDefaultValue();
        speed->SetToDefaultValue(3);
        speed->SetDefaultValue(4);
    });
    EXPECT_EQ(out, "\nUPDATE GRAPH m1 speed 0 1\n\nUPDATE GRAPH m1 speed 0 3\n\nUPDATE GRAPH m1 speed 0 7\n");
    EXPECT_EQ(speed->GetChangeCount(), 5);
}

TEST_F(Plotting, CountRunsWhileNotPlottedSoSwitchingOnDoesNotRestartIt)
{
    speed->IsPlotted(0);
    speed->SetSamplingStep(3);
    std::string out = zk_test::CaptureStdout([&] {
        speed->SetValue(1);
        speed->SetValue(2);
        speed->IsPlotted(1);
        // If switching on restarted the count, this change would be count 0 and the 3 would be
        // plotted.
        speed->SetValue(3); // count 2
        speed->SetValue(4); // count 3: plotted
    });
    EXPECT_EQ(out, "\nUPDATE GRAPH m1 speed 0 4\n");
}

TEST_F(Plotting, SamplingStepZeroPlotsEveryChange)
{
    // Zero cannot serve as a divisor of the count; it has to act like a step of 1.
    speed->SetSamplingStep(0);
    std::string out = zk_test::CaptureStdout([&] {
        speed->SetValue(1);
        speed->SetValue(2);
    });
    EXPECT_EQ(out, "\nUPDATE GRAPH m1 speed 0 1\n\nUPDATE GRAPH m1 speed 0 2\n");
}

TEST_F(Plotting, PlottedValueIsReadThroughTheWhenGetHook)
{
    auto* m = new IntDescValueMonitor("m");
    m->AssignWhenGetIntMethod(Get5);
    m->AttachToDescriptor(m1, 40);
    // The stored value is 1 and the hook returns 5, so the printed number tells which of the two
    // is plotted.
    EXPECT_EQ(zk_test::CaptureStdout([&] { speed->SetValue(1); }), "\nUPDATE GRAPH m1 speed 0 5\n");
    // One change means one read: setting and plotting together call the hook once.
    EXPECT_EQ(gGets, 1);
}

TEST_F(Plotting, RealValuesPlotInShortestForm)
{
    auto* load = new DoubleVariableDescriptor(41, "load");
    m1->AddVariableDescriptor(load);
    load->IsPlotted(1);
    pCurrentSim->Clock(7);
    EXPECT_EQ(zk_test::CaptureStdout([&] { m1->SetDoubleValue(41, 0.25); }), "\nUPDATE GRAPH m1 load 7 0.25\n");
}

} // namespace
