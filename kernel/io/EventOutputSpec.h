#ifndef ZK_EVENT_OUTPUT_SPEC_H
#define ZK_EVENT_OUTPUT_SPEC_H

// The occurrences of one class of events (or of every class, under the name
// "all_eventClasses"), recorded when the run loop pops a recorded event and
// written one line each at the end of the run.

#include "Liste.h"
#include "kernel/io/OutputSpec.h"
#include "kernel/io/StructEventData.h"

class OutputFile;

class EventOutputSpec : public OutputSpec {
public:
    // --- construction: takes className as its own; registers itself ---
    EventOutputSpec(char* className, TimeType timeType, OutputFile* file);
    // Deletes the occurrences and deregisters the output specification.
    ~EventOutputSpec();

    // --- accessors ---
    int IsSaved() const { return mIsSaved; }
    void IsSaved(int flag) { mIsSaved = flag; }
    OutputFile* GetOutputFile() const { return mpOutputFile; }
    void SetOutputFile(OutputFile* file) { mpOutputFile = file; }
    const Liste<StructEventData*>& Occurrences() const { return mOccurrences; }

    // --- recording ---
    // Appends an occurrence (class name borrowed, pop clock).
    void AddOccurrenceData(const char* className, int clock);

    // --- matching, at the naming of an event ---
    // The output specification that records events of that class name: a
    // specification named "all_eventClasses" is taken and ends the walk; one
    // of the same name is taken and a later one replaces it. Null when none.
    static EventOutputSpec* MatchingSpec(const char* eventClassName);

    // --- writing ---
    // When saved and given a file: opens it, one line per occurrence, closes.
    void DisplayOneOS();
    static void DisplayAllOS();

    // --- registry ---
    static Liste<OutputSpec*> InstanceList() { return mpInstanceList; }
    static int AreOutputSpec() { return mpInstanceList.empty() ? 0 : 1; }
    static void PushBackInstanceList(OutputSpec* outputSpec) { mpInstanceList.push_back(outputSpec); }
    static void EraseInstanceList() { mpInstanceList.erase(); }
    static void RemoveFirstInstanceList(OutputSpec* outputSpec) { mpInstanceList.remove_first(outputSpec); }

private:
    int mIsSaved = 1;                     // occurrences are written
    OutputFile* mpOutputFile;             // borrowed (file registry); null: nothing written
    Liste<StructEventData*> mOccurrences; // owned, in recording order

    static Liste<OutputSpec*> mpInstanceList; // event specifications, in construction order
};

// Creates an event specification on a copy of className; its file is an
// output file on fileName (created or emptied at once in mode NEW), none when
// fileName is empty.
EventOutputSpec* SetEventOutputSpec(const char* className, TimeType timeType, const char* fileName, int mode);

#endif
