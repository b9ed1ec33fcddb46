// Descriptors in the interactive kernel: the plot line for the front end.
#include "kernel/attributes/Descriptor.h"

#include <string>

#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/attributes/DescriptorWorld_test.h"
#include "support/Report.h"

namespace {
char gSpeed[] = "speed";
char gRate[] = "rate";

// A simulation at clock 40 and an entity m1 with two constants.
class PlotLine : public ::testing::Test {
protected:
    // The world comes first: the clock can only be set once OpenDescriptorWorld has created
    // pCurrentSim.
    void SetUp() override
    {
        zk_test::OpenDescriptorWorld();
        pCurrentSim->Clock(40);
        machine = new DescriptedEntity();
        machine->SetInstanceName("m1");
        speed = new IntConstantDescriptor(30, gSpeed);
        rate = new DoubleConstantDescriptor(31, gRate);
        machine->AddConstantDescriptor(speed);
        machine->AddConstantDescriptor(rate);
    }
    void TearDown() override
    {
        // Deleting the entity also deletes both constants, and it happens while the simulation
        // still exists.
        delete machine;
        zk_test::CloseDescriptorWorld();
    }
    DescriptedEntity* machine = nullptr;
    // Shortcuts to descriptors that belong to machine; tests must not delete them.
    IntConstantDescriptor* speed = nullptr;
    DoubleConstantDescriptor* rate = nullptr;
};
} // namespace

TEST_F(PlotLine, WritesInstanceNameClockAndValue)
{
    speed->SetValue(12);
    EXPECT_EQ(zk_test::CaptureStdout([&] { speed->PlotValue(); }), "\nUPDATE GRAPH m1 speed 40 12\n");
    rate->SetValue(0.25);
    // Moving the clock between the two plots shows that the line carries the time of the call, 41,
    // and not the time of creation.
    pCurrentSim->Clock(41);
    EXPECT_EQ(zk_test::CaptureStdout([&] { rate->PlotValue(); }), "\nUPDATE GRAPH m1 rate 41 0.25\n");
}

TEST(PlotLineDeathTest, FatalReportsEndWithTheFrontEndsLine)
{
    IntConstantDescriptor d(30, gSpeed);
    // The domain runs from 1 to 3, so 4 is just above it. The report must close with the ERROR
    // line after the domain text.
    d.SetSubDomain(1, 3);
    ZK_EXPECT_FATAL_REPORT(d.SetValue(4), "OutOfIntDomain", "!!! domaine : [1, 3] ERROR \n");
}
