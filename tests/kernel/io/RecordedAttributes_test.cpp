// Time series recorded by the attribute store and written by the text
// writer: the whole road from a variable's setter to the table.

#include <gtest/gtest.h>

#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/io/OutputFileMDescOS.h"
#include "kernel/io/OutputFixture_test.h"

namespace {

using namespace zk_test;

const int PARTS = 40; // int variable: parts made
const int LOAD = 41;  // double variable: load ratio

class Machine : public DescriptedEntity {
public:
    explicit Machine(const char* name)
    {
        SetMetaClass(MACHINE);
        AddInstanceToClass();
        SetInstanceName(name);
        AddVariableDescriptor(new IntVariableDescriptor(PARTS, "parts"));
        AddVariableDescriptor(new DoubleVariableDescriptor(LOAD, "load"));
    }
};

class RecordedAttributes : public OutputFixture {
protected:
    OutputFileMDescOS* Writer(const char* file, int allOrEnd)
    {
        OutputFileMDescOS* w = new OutputFileMDescOS(0, 0, 0, 1, GRAPH_LINES, allOrEnd);
        w->RegisterEntityOS("machine");
        w->AddDescriptorOS("load", 3);
        w->AddDescriptorOS("parts", 0);
        w->ConfigureOutputFile(Path(file).c_str(), NEW);
        return w;
    }
};

// m1 and longMachine through a short run; the table is written at clock 20.
void RunShort(Machine* m1, Machine* longMachine)
{
    m1->SetDoubleVarValue(LOAD, 0.5);
    pCurrentSim->Clock(5);
    m1->SetIntVarValue(PARTS, 3);
    m1->SetIntVarValue(PARTS, 4); // same clock: one item, the last value
    pCurrentSim->Clock(10);
    m1->SetDoubleVarValue(LOAD, 0.1 + 0.2);
    longMachine->SetIntVarValue(PARTS, 1);
    pCurrentSim->Clock(12);
    delete longMachine;
    pCurrentSim->Clock(20);
    DisplayAllOutputSpecs();
    delete m1;
}

TEST_F(RecordedAttributes, EveryValue)
{
    Writer("all.txt", ALL_VALUES);
    Machine* m1 = new Machine("m1");
    RunShort(m1, new Machine("longMachine"));
    EXPECT_EQ(Read("all.txt"), "#machine    \tclock\tload\tparts\n"
                               "m1         \t0\t0.500\t_\n"
                               "m1         \t5\t0.500\t4\n"
                               "m1         \t10\t0.300\t4\n"
                               "\n"
                               "longMachine\t10\t_\t1\n"
                               "\n");
}

TEST_F(RecordedAttributes, FinalValues)
{
    // A living instance gets one row at the clock of writing, a deleted one
    // at its deletion clock.
    Writer("final.txt", FINAL_VALUES);
    Machine* m1 = new Machine("m1");
    RunShort(m1, new Machine("longMachine"));
    EXPECT_EQ(Read("final.txt"), "#machine    \tclock\tload\tparts\n"
                                 "m1         \t20\t0.300\t4\n"
                                 "\n"
                                 "longMachine\t12\t0.000\t1\n"
                                 "\n");
}

} // namespace
