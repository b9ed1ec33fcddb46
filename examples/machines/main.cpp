// A first model program on the silent kernel: three machines of a workshop
// make parts. Each production event runs a discrete process that raises the
// machine's parts counter (an int variable) and recomputes its load (a
// double variable); a breakdown stops the drill's load for a while. The
// output specifications are read from an output-specification file when one
// is given, else created here in code, before the machines; both ask for
//   - the creations of machines,
//   - the time series of parts and load of every machine,
//   - every event and every process occurrence
// (machines.os beside this program is that file).
//
// Usage: machines OUTPUT_DIRECTORY [-MR] [OUTPUT_SPECIFICATION_FILE]
// The files are written into OUTPUT_DIRECTORY, which must exist. The run
// ends with the kernel's teardown, which prints the memory report under
// "-MR".

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/EntityOutputSpec.h"
#include "kernel/io/EventOutputSpec.h"
#include "kernel/io/File.h"
#include "kernel/io/OutputFileMDescOS.h"
#include "kernel/io/ParserFunction.h"
#include "kernel/io/ProcessOutputSpec.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"

namespace {

// Ids of the model, above the kernel's reserved ones.
const int MACHINE = 10;   // class symbol
const int PARTS = 40;     // int variable: parts made so far
const int LOAD = 41;      // double variable: share of the elapsed ticks spent producing
const int PRODUCE = 10;   // process class
const int BREAKDOWN = 11; // process class

const int END_CLOCK = 30;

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

Machine* ProcessedMachine(ProcessMethod* m)
{
    return static_cast<Machine*>(m->DescribedProcess()->ProcessedEntity());
}

// A part is made: one more part, and the load is parts over elapsed ticks.
void ProduceBody(ProcessMethod* m)
{
    Machine* machine = ProcessedMachine(m);
    int parts = machine->GetIntVarValue(PARTS) + 1;
    machine->SetIntVarValue(PARTS, parts);
    machine->SetDoubleVarValue(LOAD, parts / static_cast<double>(pCurrentSim->Clock() + 1));
}

// A breakdown: the machine stands, its load falls to zero.
void BreakdownBody(ProcessMethod* m)
{
    ProcessedMachine(m)->SetDoubleVarValue(LOAD, 0.0);
}

// Posts an event of class eventClass at clock that runs a new discrete
// process of the given class on machine.
void Post(const char* eventClass, int processClass, const char* processName, void (*body)(ProcessMethod*),
          Machine* machine, int clock)
{
    DiscreteProcess* p = new DiscreteProcess(processClass, processName);
    p->SetExec(body);
    p->ProcessedEntity(machine);
    Event* e = new Event(eventClass);
    e->AddProcessAction(p, EXEC);
    e->SetOccurrenceClockTime(clock);
    if (pCurrentSim->InsertInAgendaEvents(e) == 0)
        e->DeleteInDepth();
}

void InstallClasses()
{
    Z_InstallMetaClasses();
    CreateMetaClass(MACHINE, "machine")->SetParentClassId(1);
    SetHierarchy();
}

void CreateOutputSpecifications()
{
    SetEntityStructureOS("machine", 0, 1, 0, 0, "machine_creations.txt", "", "", NEW);
    OutputFileMDescOS* series = new OutputFileMDescOS(0, 0, 1, 1, GRAPH_LINES, ALL_VALUES);
    series->RegisterEntityOS("machine");
    series->AddDescriptorOS("parts", 0);
    series->AddDescriptorOS("load", 3);
    series->ConfigureOutputFile("machines.txt", NEW);
    SetEventOutputSpec("all_eventClasses", 0, "events.txt", NEW);
    SetProcessOutputSpec("all_processClasses", 0, "processes.txt", NEW);
}

} // namespace

int main(int argc, char** argv)
{
    bool memoryReport = false;
    std::string outputSpecFile;
    bool usage = argc < 2;
    for (int i = 2; i < argc && !usage; ++i) {
        if (strcmp(argv[i], "-MR") == 0 && !memoryReport && outputSpecFile.empty())
            memoryReport = true;
        else if (outputSpecFile.empty())
            outputSpecFile = argv[i];
        else
            usage = true;
    }
    if (usage) {
        printf("usage: machines OUTPUT_DIRECTORY [-MR] [OUTPUT_SPECIFICATION_FILE]\n"
               "Runs the machines example and writes its result files into OUTPUT_DIRECTORY;\n"
               "with -MR, prints the memory report at the end; the output specifications\n"
               "come from the file when one is given.\n");
        return 0;
    }
    // The file is named from the directory the program was started in.
    if (!outputSpecFile.empty() && outputSpecFile[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd) != nullptr)
            outputSpecFile = std::string(cwd) + "/" + outputSpecFile;
    }
    if (memoryReport)
        g_ZK_MemoryReportMode = 1;
    if (chdir(argv[1]) != 0) {
        perror(argv[1]);
        return 1;
    }

    InstallClasses();
    pCurrentSim = new Simulation();
    pCurrentSim->SetEndClock(END_CLOCK);
    if (outputSpecFile.empty())
        CreateOutputSpecifications();
    else
        ParseOutputSpecFile(outputSpecFile.c_str());

    Machine* lathe = new Machine("lathe");
    Machine* drill = new Machine("drill");
    Machine* press = new Machine("press");
    struct Rhythm {
        Machine* machine;
        int first;
        int period;
    } rhythms[] = {{lathe, 2, 4}, {drill, 3, 5}, {press, 5, 7}};
    for (const Rhythm& r : rhythms) {
        for (int clock = r.first; clock <= END_CLOCK + r.period; clock += r.period)
            Post("production", PRODUCE, "produce", ProduceBody, r.machine, clock);
    }
    Post("breakdown", BREAKDOWN, "breakdown", BreakdownBody, drill, 14);

    pCurrentSim->Run();

    DisplayAllOutputSpecs();
    // The machines, the files, the output specifications and the simulation
    // go with the teardown.
    DeleteAll();
    printf("machines: run ended at clock %d; results written in %s\n", gFinalClock, argv[1]);
    return 0;
}
