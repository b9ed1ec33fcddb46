/*
 * Holds what the kinds of output specification share, and drives the end of a run. The base part
 * owns the target class name and counts constructions and destructions. The free functions forward
 * to the static methods of each kind, first to write the results and then, through
 * DeleteOutputSpecs, to destroy the specifications. Writing must come first, because deletion
 * takes the recorded data with it.
 */
#include "kernel/io/OutputSpec.h"

#include <cstdlib>
#include <cstring>

#include "kernel/io/EntityOutputSpec.h"
#include "kernel/io/EventOutputSpec.h"
#include "kernel/io/OutputFailures.h"
#include "kernel/io/ProcessOutputSpec.h"

// The extern declarations in the header give these const pointers external linkage; otherwise they
// would be local to this file.
const char* const ALL_EVENT_CLASSES = "all_eventClasses";
const char* const ALL_PROCESS_CLASSES = "all_processClasses";

int OutputSpec::_nbConst = 0;
int OutputSpec::_nbDest = 0;

// A null name becomes an allocated empty text, so the destructor can always free the pointer. The
// type is kept as passed: unlike the setter below, this does not look for the reserved process
// name.
OutputSpec::OutputSpec(char* className, TimeType timeType, int type)
    : mTimeType(timeType), mpTargetClassName(className != nullptr ? className : strdup("")), mOutputSpecType(type)
{
    ++_nbConst;
}

OutputSpec::~OutputSpec()
{
    free(mpTargetClassName);
    ++_nbDest;
}

void OutputSpec::TargetClassName(const char* name)
{
    // Copied before the old text is freed, so that passing the specification's own current name
    // still works.
    char* copy = strdup(name != nullptr ? name : "");
    free(mpTargetClassName);
    mpTargetClassName = copy;
    // Only this reserved name changes the type; any other name leaves the type as it was.
    if (strcmp(mpTargetClassName, ALL_PROCESS_CLASSES) == 0)
        mOutputSpecType = PROCESS_OUTPUT_SPEC;
}

void DisplayAllOutputSpecs()
{
    DisplayEntityOutputSpecs(0);
    DisplayProcessOutputSpecs();
    DisplayCProcessOutputSpecs();
    DisplayDProcessOutputSpecs();
    DisplayEventOutputSpecs();
    // Every output is written: a run that lost some of its results ends
    // here, as a failure.
    EndIfOutputFailed();
}

void DisplayEntityOutputSpecs(int classSymbol)
{
    EntityOutputSpec::DisplayAllOS(classSymbol);
}

void DisplayProcessOutputSpecs()
{
    ProcessOutputSpec::DisplayAllOS();
}

void DisplayCProcessOutputSpecs()
{
    ProcessOutputSpec::DisplayAllCPOS();
}

void DisplayDProcessOutputSpecs()
{
    ProcessOutputSpec::DisplayAllDPOS();
}

void DisplayEventOutputSpecs()
{
    EventOutputSpec::DisplayAllOS();
}

void DeleteOutputSpecs()
{
    // Each destructor removes its specification from its list; a copy of
    // the list is walked.
    Liste<OutputSpec*> events = EventOutputSpec::InstanceList();
    // The cast to the real kind is required: the base destructor is not virtual, so deleting
    // through OutputSpec would skip the part that unregisters the specification and releases its
    // records.
    for (Cell<OutputSpec*>* c = events.headCell(); c != nullptr; c = c->GetNextCell())
        delete static_cast<EventOutputSpec*>(c->GetItem());
    EventOutputSpec::EraseInstanceList();

    Liste<OutputSpec*> processes = ProcessOutputSpec::InstanceList();
    for (Cell<OutputSpec*>* c = processes.headCell(); c != nullptr; c = c->GetNextCell())
        delete static_cast<ProcessOutputSpec*>(c->GetItem());
    ProcessOutputSpec::EraseInstanceList();

    Liste<OutputSpec*> entities = EntityOutputSpec::InstanceList();
    for (Cell<OutputSpec*>* c = entities.headCell(); c != nullptr; c = c->GetNextCell())
        delete static_cast<EntityOutputSpec*>(c->GetItem());
    EntityOutputSpec::EraseInstanceList();
}
