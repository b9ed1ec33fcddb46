// The factory example: a model program driven by its input files.
//
// Two machines take parts from the buffer in front of them. Parts arrive at
// the times of a data file (model/data/arrivals.txt); a part that finds the
// buffer full is lost. A machine takes the first part of the buffer as soon
// as it is free and holds it for the processing time of the run parameters
// (machine processing) plus a draw below machine spread.
//
// Everything else comes from the input files in model/, as a modeller writes
// them: the run parameters (factory.param), the calendar and directories
// (factory.simu), what is recorded (factory.os), the initial population
// (factory.str), the first events (factory.dir), and a design of experiments
// that varies the buffer's capacity and the processing time (factory.expe).
//
// Usage: factory PARAMETERS SIMULATION OUTPUTS STRUCTURE DIRECTIVES [options]
// with the kernel's options ("-MR", "-EXPE <file>" ...). Relative directories
// of the simulation file are taken from the working directory. The same
// source makes two programs: factory on libzk, factory_ui on libzk_ui, which
// a front end drives through standard input and output.
//
// Classes, above the kernel's entity class (2):
//   10 part     variable arrival (INT): the clock of its arrival
//   11 buffer   a set of parts; variables arrived, lost and level (INT)
//   12 machine  a set holding the part in process; variables busy, done
//               (INT) and label (STRING)
// Behaviour is plain functions: the post-read body of the kernel's sequential
// reader brings each part into the buffer, the body of the processing
// process releases a machine, and both then give free machines their parts.
//
// Determinism: the draws use the kernel's rand()-based helper, which the
// libraries never seed, so every program repeats the same draws and the
// replications of a design still differ from each other.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/Entity.h"
#include "kernel/attributes/StringDescriptor.h"
#include "kernel/engine/CommandLine.h"
#include "kernel/engine/CoreContinuousProcess.h"
#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/DesignOfExperiment.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/RandomHelpers.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/File.h"
#include "kernel/io/OutputFile.h"
#include "kernel/io/OutputSpec.h"
#include "kernel/io/Parameter.h"
#include "kernel/io/ParserFunction.h"
#include "kernel/io/SequentialDataFile.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/FactoryHooks.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"

namespace factory {

// --- ids of the model, above the kernel's -----------------------------------------------

enum ClassId : int { PART = 10, BUFFER = 11, MACHINE = 12 };
enum DescriptorId : int { ARRIVAL = 40, ARRIVED = 41, LOST = 42, LEVEL = 43, BUSY = 44, DONE = 45, LABEL = 46 };
const int PROCESSING = 20;        // process class of a machine's processing
const int END_OF_PROCESSING = 20; // event class that ends it
const int ARRIVALS_FILE = 1;      // file class symbol of the arrivals file

// --- run parameters, copied by InitParameterGlobalVariables -----------------------------

int gCapacity = 0;   // buffer capacity: parts it holds at most
int gProcessing = 0; // machine processing: ticks a part takes at the least
int gSpread = 0;     // machine spread: the draw added is below it (0: none)

// --- the run's entities, as the entity factory made them (borrowed: the
// kernel's teardown deletes them with their classes' instances) ---

Entity* gBuffer = nullptr;
std::vector<Entity*> gMachines;

// The line of the arrivals file last read, for error messages.
int gArrivalsLine = 0;

Entity* NewEntity(int classSymbol)
{
    Entity* e = new Entity();
    e->SetMetaClass(classSymbol);
    e->AddInstanceToClass();
    return e;
}

// --- factories ------------------------------------------------------------------------

// Entities named by the structure file: the buffer and the machines; parts
// are made by the arrivals, not by files.
Entity* NewEntityFromString(char* className)
{
    if (strcmp(className, "buffer") == 0) {
        Entity* b = NewEntity(BUFFER);
        b->ElementClassId(PART);
        b->AddVariableDescriptor(new IntVariableDescriptor(ARRIVED, "arrived"));
        b->AddVariableDescriptor(new IntVariableDescriptor(LOST, "lost"));
        b->AddVariableDescriptor(new IntVariableDescriptor(LEVEL, "level"));
        gBuffer = b;
        return b;
    }
    if (strcmp(className, "machine") == 0) {
        Entity* m = NewEntity(MACHINE);
        m->ElementClassId(PART);
        m->AddVariableDescriptor(new IntVariableDescriptor(BUSY, "busy"));
        m->AddVariableDescriptor(new IntVariableDescriptor(DONE, "done"));
        m->AddVariableDescriptor(new StringVariableDescriptor(LABEL, "label"));
        gMachines.push_back(m);
        return m;
    }
    return Z_NewEntityFromString(className);
}

void PartArrives(ProcessMethod* m);

// Processes named by the directive file: the kernel's sequential reader,
// which brings the parts of its file into the buffer it works on.
Process* NewProcessFromString(char* className)
{
    if (strcmp(className, "readSequentialDataFileProcess") == 0) {
        ReadSequentialDataFileProcess* reader = new ReadSequentialDataFileProcess();
        reader->ProcessedEntityClassId(BUFFER);
        reader->SetPostRead(PartArrives);
        return reader;
    }
    return Z_NewProcessFromString(className);
}

int ReadArrival(SequentialDataFile* f);

// Data files asked for by the reader: the arrivals file, whose records are a
// part's name and the ticks until the next arrival.
SerialDataFile* NewSerialDataFileFromId(int fileClassSymbol)
{
    if (fileClassSymbol != ARRIVALS_FILE)
        return Z_NewSerialDataFileFromId(fileClassSymbol);
    SequentialDataFile* f = new SequentialDataFile(ARRIVALS_FILE, READ_ACCESS);
    f->AddField(0, STRING);
    f->AddField(1, INT);
    f->AssignReadNextEnrgtMethod(ReadArrival);
    return f;
}

// --- the arrivals file ----------------------------------------------------------------

// Reads the next record "<part> <ticks to the next arrival>", skipping blank
// and comment ('#') lines: 2 fields, or -1 at the end of the file. A
// malformed record is reported as "file:line: message" on standard error,
// and a file that cannot be read (a directory, a failing disk) as "file:
// message"; both answer 0 fields, which the kernel reports as a bad read
// (status 1).
int ReadArrival(SequentialDataFile* f)
{
    char line[256];
    FILE* in = f->GetPhysicalFile();
    while (fgets(line, sizeof line, in) != nullptr) {
        ++gArrivalsLine;
        const char* p = line + strspn(line, " \t");
        if (*p == '#' || *p == '\n' || *p == '\r' || *p == '\0')
            continue;
        StructField* name = f->GetDataField(0);
        char word[256];
        int nameEnd = 0;
        long gap = 0;
        const char* problem = nullptr;
        if (strchr(line, '\n') == nullptr && !feof(in)) {
            problem = "line too long";
        } else if (sscanf(p, "%255s%n", word, &nameEnd) != 1) {
            problem = "expected a part name and a number of ticks";
        } else {
            // The number whole, its range checked: strtol says when it
            // does not fit, where a scanf conversion would wrap silently.
            const char* number = p + nameEnd + strspn(p + nameEnd, " \t");
            char* end = nullptr;
            errno = 0;
            gap = strtol(number, &end, 10);
            const char* rest = end + strspn(end, " \t\r\n");
            if (end == number)
                problem = "expected a part name and a number of ticks";
            else if (*rest != '\0' && *rest != '#')
                problem = "unexpected text after the number of ticks";
            else if (gap < 0)
                problem = "negative number of ticks";
            else if (errno == ERANGE || gap > INT_MAX)
                problem = "number of ticks too large";
            else if (strlen(word) >= static_cast<size_t>(name->size))
                problem = "part name too long";
        }
        if (problem != nullptr) {
            fprintf(stderr, "%s:%d: %s\n", f->GetFullName(), gArrivalsLine, problem);
            return 0;
        }
        snprintf(name->value.s, name->size, "%s", word);
        f->GetDataField(1)->value.i = static_cast<int>(gap);
        return 2;
    }
    // The end of the file, or a file that could not be read.
    if (ferror(in)) {
        fprintf(stderr, "%s: %s\n", f->GetFullName(), strerror(errno));
        return 0;
    }
    return -1;
}

// --- behaviour ------------------------------------------------------------------------

void PartDone(ProcessMethod* m);

// Gives each free machine the first part of the buffer, and posts the end of
// its processing.
void Dispatch()
{
    for (Entity* machine : gMachines) {
        if (gBuffer->GetNumberOfElements() == 0)
            return;
        if (machine->GetNumberOfElements() != 0)
            continue;
        BasicEntity* part = gBuffer->GetElement(0);
        gBuffer->RemoveElement(part);
        gBuffer->SetIntVarValue(LEVEL, gBuffer->GetNumberOfElements());
        machine->AddElement(part);
        machine->SetIntVarValue(BUSY, 1);
        DiscreteProcess* p = new DiscreteProcess(PROCESSING, "processing");
        p->SetExec(PartDone);
        p->ProcessedEntity(machine);
        Event* e = new Event(END_OF_PROCESSING, "endOfProcessing");
        e->AddProcessAction(p, EXEC);
        // ClockAfter holds a date past the largest clock there instead of
        // wrapping it: past the end clock the part stays on the machine.
        int clock = ClockAfter(ClockAfter(pCurrentSim->Clock(), gProcessing), RandomUniformInteger(gSpread));
        e->SetOccurrenceClockTime(clock);
        if (pCurrentSim->InsertInAgendaEvents(e) == 0)
            e->DeleteInDepth();
    }
}

// Post-read body of the reader: the part of the record arrives in the buffer
// (or is lost when the buffer is full), and the reader's next step comes at
// the next arrival.
void PartArrives(ProcessMethod* m)
{
    auto* reader = static_cast<ReadSequentialDataFileProcess*>(m->DescribedContinuousProcess());
    SerialDataFile* file = reader->GetFile();
    Entity* buffer = static_cast<Entity*>(reader->ProcessedEntity());
    Entity* part = NewEntity(PART);
    part->SetInstanceName(file->GetStringFieldValue(0));
    part->AddVariableDescriptor(new IntVariableDescriptor(ARRIVAL, "arrival"));
    part->SetIntVarValue(ARRIVAL, pCurrentSim->Clock());
    buffer->SetIntVarValue(ARRIVED, buffer->GetIntVarValue(ARRIVED) + 1);
    if (buffer->GetNumberOfElements() < gCapacity) {
        buffer->AddElement(part);
        buffer->SetIntVarValue(LEVEL, buffer->GetNumberOfElements());
    } else {
        buffer->SetIntVarValue(LOST, buffer->GetIntVarValue(LOST) + 1);
        DeleteEntity(part);
    }
    reader->Step(file->GetIntFieldValue(1));
    Dispatch();
}

// Body of the processing: the machine's part leaves the factory and the
// machine takes the next one.
void PartDone(ProcessMethod* m)
{
    Entity* machine = static_cast<Entity*>(m->DescribedProcess()->ProcessedEntity());
    BasicEntity* part = machine->GetElement(0);
    machine->RemoveElement(part);
    DeleteEntity(part);
    machine->SetIntVarValue(BUSY, 0);
    machine->SetIntVarValue(DONE, machine->GetIntVarValue(DONE) + 1);
    Dispatch();
}

// --- set-up and teardown ----------------------------------------------------------------

void InstallClasses()
{
    Z_InstallMetaClasses();
    CreateMetaClass(PART, "part")->SetParentClassId(ZK_ENTITY);
    CreateMetaClass(BUFFER, "buffer")->SetParentClassId(ZK_ENTITY);
    CreateMetaClass(MACHINE, "machine")->SetParentClassId(ZK_ENTITY);
    SetHierarchy();
    Assign_App_NewEntityFromStringFunction(NewEntityFromString);
    Assign_App_NewProcessFromStringFunction(NewProcessFromString);
    Assign_App_NewEventFromStringFunction(Z_NewEventFromString);
    Assign_App_NewSerialDataFileFromIdFunction(NewSerialDataFileFromId);
}

// One run: a new simulation numbered run (0 keeps the number that "-IDN"
// gave), the four files after the parameters, the run, its results, then the
// teardown of what the run made (not DeleteAll, which would also delete the
// parameters and the design). Answers the output directory.
std::string RunOnce(char** files, int run)
{
    if (run > 0)
        gCurrentSimNumId = run;
    pCurrentSim = new Simulation();
    gArrivalsLine = 0;
    ParseSimulationFile(files[2]);
    ParseOutputSpecFile(files[3]);
    ParseStructureFile(files[4]);
    ParseDirectiveFile(files[5]);
    pCurrentSim->Run();
    DisplayAllOutputSpecs();
    std::string outDir = pCurrentSim->GetOutDir();

    DeleteEntitySpecs();
    DeleteEntityInstances();
    gBuffer = nullptr;
    gMachines.clear();
    DeleteOutputSpecs();
    // The run's files, newest first: each destructor leaves the registry.
    for (int i = File::mpInstanceTab.size() - 1; i >= 0; --i) {
        File* f = File::mpInstanceTab[i];
        if (f->ClassType() == OUTPUT_FILE)
            delete static_cast<OutputFile*>(f);
        else if (f->ClassType() == SEQUENTIAL_DATA_FILE)
            delete static_cast<SequentialDataFile*>(f);
    }
    delete pCurrentSim;
    pCurrentSim = nullptr;
    return outDir;
}

} // namespace factory

// The parameter hook: after the parameter file and after each setting of
// the design, the model's globals take the parameters' values.
void InitParameterGlobalVariables()
{
    factory::gCapacity = GetIntParameterValue("buffer", "capacity");
    factory::gProcessing = GetIntParameterValue("machine", "processing");
    factory::gSpread = GetIntParameterValue("machine", "spread");
}

int main(int argc, char** argv)
{
    using namespace factory;
    if (ParseMainArguments(argc, argv) == 0)
        return argc > 1 && strcmp(argv[1], "-h") == 0 ? 0 : 2;
    InstallClasses();
    // Once: a parameter file read again would forget what the design set.
    ParseParameterFile(argv[1]);

    std::string outDir;
    int runs = 0;
    FactorialDesignOfExperiment* design = GetDesignOfExperiment();
    if (design == nullptr) {
        // A lone run is run 1, unless "-IDN" numbered it.
        outDir = RunOnce(argv, gCurrentSimNumId == -9 ? 1 : 0);
        runs = 1;
    } else {
        for (int n = design->NextSimulationSettings(); n != -9; n = design->NextSimulationSettings())
            for (int r = 0; r < n; ++r)
                outDir = RunOnce(argv, ++runs);
    }
    DeleteAll();
    printf("\nfactory: %d run%s ended; results in %s\n", runs, runs == 1 ? "" : "s",
           outDir.empty() ? "the working directory" : outDir.c_str());
    return 0;
}
