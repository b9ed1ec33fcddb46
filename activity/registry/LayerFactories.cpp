#include "activity/registry/LayerFactories.h"

#include <cstring>

#include "activity/decision/DecisionEvents.h"
#include "activity/decision/DecisionProcesses.h"
#include "kernel/registry/FactoryHooks.h"

namespace {

// One row per name the factory knows, the object made by its constructor
// without arguments.
template <class T>
struct FactoryRow {
    const char* name;
    T* (*make)();
};

template <class Base, class T>
Base* Make()
{
    return new T();
}

template <class T, int N>
T* FromTable(const FactoryRow<T> (&rows)[N], const char* name)
{
    for (const FactoryRow<T>& row : rows)
        if (std::strcmp(row.name, name) == 0)
            return row.make();
    return nullptr;
}

const FactoryRow<Process> kProcesses[] = {
    {"resourceImmobilizationProcess", Make<Process, ResourceImmobilizationProcess>},
    {"resourceMobilizationProcess", Make<Process, ResourceMobilizationProcess>},
};

const FactoryRow<Event> kEvents[] = {
    {"updateSituationEvent", Make<Event, UpdateSituationEvent>},
    {"makeInstructionListEvent", Make<Event, MakeInstructionListEvent>},
    {"actInstructionListEvent", Make<Event, ActInstructionListEvent>},
    {"proceedOperationEvent", Make<Event, ProceedOperationEvent>},
    {"resourceImmobilizationEvent", Make<Event, ResourceImmobilizationEvent>},
    {"resourceMobilizationEvent", Make<Event, ResourceMobilizationEvent>},
};

} // namespace

Process* C_NewProcessFromString(char* className)
{
    if (Process* p = Z_NewProcessFromString(className))
        return p;
    return className == nullptr ? nullptr : FromTable(kProcesses, className);
}

Event* C_NewEventFromString(char* className)
{
    if (Event* e = Z_NewEventFromString(className))
        return e;
    return className == nullptr ? nullptr : FromTable(kEvents, className);
}

EntitySpec* C_NewEntitySpecFromString(char* className)
{
    return Z_NewEntitySpecFromString(className);
}

DescValueSpec* C_NewDescValueSpecFromString(char* className)
{
    return Z_NewDescValueSpecFromString(className);
}

SerialDataFile* C_NewSerialDataFileFromString(char* className)
{
    return Z_NewSerialDataFileFromString(className);
}

SerialDataFile* C_NewSerialDataFileFromId(int fileClassSymbol)
{
    return Z_NewSerialDataFileFromId(fileClassSymbol);
}

int C_SerialDataFileIdFromString(char* fileClassName)
{
    return Z_SerialDataFileIdFromString(fileClassName);
}
