// Time series recorded by the attribute store and written by the text
// writer: the whole road from a variable's setter to the table.

#include <gtest/gtest.h>

#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/attributes/StringDescriptor.h"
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

// A station with a text variable "state", listed by a final-value writer.
class Station : public DescriptedEntity {
public:
    explicit Station(const char* name)
    {
        SetMetaClass(LINE);
        AddInstanceToClass();
        SetInstanceName(name);
        AddVariableDescriptor(new StringVariableDescriptor(50, "state"));
    }
};

TEST_F(RecordedAttributes, FinalTextValues)
{
    // A deleted station is recorded when it is destroyed, a living one when
    // the output is written.
    OutputFileMDescOS* w = new OutputFileMDescOS(0, 0, 0, 1, GRAPH_LINES, FINAL_VALUES);
    w->RegisterEntityOS("line");
    w->AddDescriptorOS("state", 0);
    w->ConfigureOutputFile(Path("texts.txt").c_str(), NEW);
    Station* s1 = new Station("s1");
    Station* s2 = new Station("s2");
    s1->SetStringValue(50, "busy");
    s2->SetStringValue(50, "busy");
    pCurrentSim->Clock(10);
    s1->SetStringValue(50, "idle");
    pCurrentSim->Clock(12);
    delete s2;
    pCurrentSim->Clock(20);
    DisplayAllOutputSpecs();
    delete s1;
    EXPECT_EQ(Read("texts.txt"), "#line\tclock\tstate\n"
                                 "s1  \t20\tidle\n"
                                 "\n"
                                 "s2  \t12\tbusy\n"
                                 "\n");
}

} // namespace
