// A small model program on libzk_ui that the front-end tests drive through
// its standard input and output (tests/support/FrontEndDriver.h).
//
// Usage: dialogue_model DIRECTORY SCENARIO [hook]
// Classes: machine (variables parts INT, load DOUBLE, label STRING, the
// kernel's entity class above it) and line (a set of machines). The line
// "line1" holds the machines "lathe" and "drill"; "press" is free. Ticks are
// hours from 1 January 2001 at 00:00. The parts of every machine are
// recorded into DIRECTORY/parts.txt; the load is not recorded, except in
// the scenario "loads".
// Scenarios:
//   five     five production events on the lathe, clocks 1 to 5; Run()
//   loads    ten production events on the lathe, clocks 1 to 10, the load
//            recorded too; Run()
//   hourly   a production event each hour, clocks 1 to 100; Run()
//   enddate  end date 1000 ticks after the beginning; events at 250 and 500
//   short    end date 30 minutes after the beginning (end clock 0); an
//            event at 0
//   steps    a production event at each clock 1 to 1000; Run(400)
//   empty    no event; Run()
//   grow     at clocks 1 to 3 a new machine joins line1
// The chronometer runs from the start. After Run the program writes
// "MODEL RETURNED", tears everything down and writes "MODEL END". With
// "hook", the run-end hook (pApp_RunEnded) writes "RUN ENDED <clock>".

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/attributes/StringDescriptor.h"
#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/CoreTime.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/EntityOutputSpec.h"
#include "kernel/io/File.h"
#include "kernel/io/OutputFileMDescOS.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"

namespace {

const int MACHINE = 10;
const int LINE = 11;
const int PARTS = 40;
const int LOAD = 41;
const int LABEL = 42;
const int PRODUCE = 10;
const int GROW = 11;

class Machine : public DescriptedEntity {
public:
    explicit Machine(const char* name)
    {
        SetMetaClass(MACHINE);
        AddInstanceToClass();
        SetInstanceName(name);
        AddVariableDescriptor(new IntVariableDescriptor(PARTS, "parts"));
        AddVariableDescriptor(new DoubleVariableDescriptor(LOAD, "load"));
        AddVariableDescriptor(new StringVariableDescriptor(LABEL, "label"));
    }
};

class Line : public DescriptedEntity {
public:
    explicit Line(const char* name)
    {
        SetMetaClass(LINE);
        AddInstanceToClass();
        SetInstanceName(name);
        ElementClassId(MACHINE);
    }
};

Machine* gLathe = nullptr;
Line* gLine = nullptr;
int gGrown = 0;

void ProduceBody(ProcessMethod* m)
{
    gLathe->SetIntVarValue(PARTS, gLathe->GetIntVarValue(PARTS) + 1);
}

void GrowBody(ProcessMethod* m)
{
    std::string name = "new" + std::to_string(++gGrown);
    gLine->AddElement(new Machine(name.c_str()));
}

void Post(const char* eventClass, int processClass, void (*body)(ProcessMethod*), int clock)
{
    DiscreteProcess* p = new DiscreteProcess(processClass, eventClass);
    p->SetExec(body);
    p->ProcessedEntity(gLathe);
    Event* e = new Event(eventClass);
    e->AddProcessAction(p, EXEC);
    e->SetOccurrenceClockTime(clock);
    if (pCurrentSim->InsertInAgendaEvents(e) == 0)
        e->DeleteInDepth();
}

void NoteRunEnded(Simulation* simulation)
{
    printf("RUN ENDED %d\n", simulation->Clock());
    fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4 || chdir(argv[1]) != 0)
        return 2;
    std::string scenario = argv[2];
    if (argc == 4 && std::string(argv[3]) == "hook")
        Assign_App_RunEndedFunction(NoteRunEnded);
    Z_InstallMetaClasses();
    CreateMetaClass(MACHINE, "machine")->SetParentClassId(1);
    CreateMetaClass(LINE, "line")->SetParentClassId(1);
    SetHierarchy();
    pCurrentSim = new Simulation();
    pCurrentSim->ClockTimeUnit(HOUR);
    pCurrentSim->ClockTimeUnitQuantity(1);
    pCurrentSim->SetBeginningDate(1, 1, 2001);
    if (scenario == "enddate")
        pCurrentSim->SetEndDate(11, 2, 2001, 16, 0, 0);
    if (scenario == "short")
        pCurrentSim->SetEndDate(1, 1, 2001, 0, 30, 0);

    OutputFileMDescOS* series = new OutputFileMDescOS(0, 0, 1, 1, GRAPH_LINES, ALL_VALUES);
    series->RegisterEntityOS("machine");
    series->AddDescriptorOS("parts", 0);
    if (scenario == "loads")
        series->AddDescriptorOS("load", 9);
    series->ConfigureOutputFile("parts.txt", NEW);

    gLine = new Line("line1");
    gLathe = new Machine("lathe");
    gLine->AddElement(gLathe);
    gLine->AddElement(new Machine("drill"));
    new Machine("press");

    if (scenario == "five")
        for (int c = 1; c <= 5; ++c)
            Post("production", PRODUCE, ProduceBody, c);
    if (scenario == "loads")
        for (int c = 1; c <= 10; ++c)
            Post("production", PRODUCE, ProduceBody, c);
    if (scenario == "hourly")
        for (int c = 1; c <= 100; ++c)
            Post("production", PRODUCE, ProduceBody, c);
    if (scenario == "enddate") {
        Post("production", PRODUCE, ProduceBody, 250);
        Post("production", PRODUCE, ProduceBody, 500);
    }
    if (scenario == "short")
        Post("production", PRODUCE, ProduceBody, 0);
    if (scenario == "steps")
        for (int c = 1; c <= 1000; ++c)
            Post("production", PRODUCE, ProduceBody, c);
    if (scenario == "grow")
        for (int c = 1; c <= 3; ++c)
            Post("arrival", GROW, GrowBody, c);

    InitChrono();
    StartChrono();
    if (scenario == "steps")
        pCurrentSim->Run(400);
    else
        pCurrentSim->Run();
    printf("MODEL RETURNED\n");
    fflush(stdout);
    CloseChrono();
    DeleteAll();
    printf("MODEL END\n");
    return 0;
}
