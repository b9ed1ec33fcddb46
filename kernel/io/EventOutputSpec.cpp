/*
 * Keeps the occurrences of events in memory during a run and prints them as class name and date,
 * one line each. A specification joins a static list when constructed; MatchingSpec searches that
 * list, AddOccurrenceData fills a specification, and DisplayAllOS makes each one write its own
 * file.
 */
#include "kernel/io/EventOutputSpec.h"

#include <cstring>

#include "kernel/engine/CoreSimTime.h"
#include "kernel/io/OutputFile.h"

Liste<OutputSpec*> EventOutputSpec::mpInstanceList;

EventOutputSpec::EventOutputSpec(char* className, TimeType timeType, OutputFile* file)
    : OutputSpec(className, timeType, EVENT_OUTPUT_SPEC), mpOutputFile(file)
{
    mpInstanceList.push_back(this);
}

EventOutputSpec::~EventOutputSpec()
{
    for (Cell<StructEventData*>* c = mOccurrences.headCell(); c != nullptr; c = c->GetNextCell())
        delete c->GetItem();
    mpInstanceList.remove_first(this);
}

void EventOutputSpec::AddOccurrenceData(const char* className, int clock)
{
    mOccurrences.push_back(new StructEventData(className, clock));
}

EventOutputSpec* EventOutputSpec::MatchingSpec(const char* eventClassName)
{
    return MatchingOutputSpec<EventOutputSpec>(mpInstanceList, ALL_EVENT_CLASSES, eventClassName);
}

void EventOutputSpec::DisplayOneOS()
{
    // Tested before Open, since opening in "w+" would already empty the file of a specification
    // that is switched off.
    if (!mIsSaved || mpOutputFile == nullptr)
        return;
    mpOutputFile->Open();
    FILE* out = mpOutputFile->GetPhysicalFile();
    for (Cell<StructEventData*>* c = mOccurrences.headCell(); c != nullptr; c = c->GetNextCell()) {
        fprintf(out, "%s ", c->GetItem()->GetClassName());
        PrintDateFromClock(out, c->GetItem()->GetPopClock(), mTimeType);
        fputs("\n", out);
    }
    mpOutputFile->Close();
}

void EventOutputSpec::DisplayAllOS()
{
    Liste<OutputSpec*> specs = InstanceList();
    for (Cell<OutputSpec*>* c = specs.headCell(); c != nullptr; c = c->GetNextCell())
        static_cast<EventOutputSpec*>(c->GetItem())->DisplayOneOS();
}

EventOutputSpec* SetEventOutputSpec(const char* className, TimeType timeType, const char* fileName, int mode)
{
    // The constructor keeps the pointer it is given as its own, so it gets a heap copy and the
    // caller's text stays the caller's.
    return new EventOutputSpec(strdup(className), timeType, NewConfiguredOutputFile(fileName, mode));
}
