#ifndef ZK_OUTPUT_SPEC_H
#define ZK_OUTPUT_SPEC_H

// OutputSpec: what a run records about one class of entities, one class of
// events or one kind of processes, and where it is written at the end.
//
// The kinds (EntityOutputSpec, EventOutputSpec, ProcessOutputSpec) have no
// virtual function: the type code tells them apart and DeleteOutputSpecs
// deletes each as its kind. Each kind keeps its own registry, in
// construction order. Specifications are created before the structure file
// is read: an entity, event or process meets them when it is created, and
// one created earlier is not recorded.

#include <cstring>

#include "Liste.h"
#include "kernel/engine/CoreSimTime.h"

// Type code of a specification (no kind has the code 4).
enum OutputSpecType : int {
    EVENT_OUTPUT_SPEC = 0,
    PROCESS_OUTPUT_SPEC = 1,  // every process
    CPROCESS_OUTPUT_SPEC = 2, // continuous processes
    DPROCESS_OUTPUT_SPEC = 3, // discrete processes
    ENTITY_OUTPUT_SPEC = 5
};

// The reserved target names of the specifications that take every class.
extern const char* const ALL_EVENT_CLASSES;   // "all_eventClasses"
extern const char* const ALL_PROCESS_CLASSES; // "all_processClasses"

class OutputSpec {
public:
    // --- construction ---
    // Takes className as its own (a text allocated with malloc, freed by the
    // destructor).
    OutputSpec(char* className, TimeType timeType, int type);
    ~OutputSpec();
    OutputSpec(const OutputSpec&) = delete;
    OutputSpec& operator=(const OutputSpec&) = delete;

    // --- accessors ---
    char* TargetClassName() const { return mpTargetClassName; }
    // Keeps a copy of name; "all_processClasses" also makes the type 1.
    void TargetClassName(const char* name);
    int GetOutputSpecType() const { return mOutputSpecType; }
    TimeType GetTimeType() const { return mTimeType; }
    void SetTimeType(TimeType timeType) { mTimeType = timeType; }

    static int getNbConst() { return _nbConst; }
    static int getNbDest() { return _nbDest; }
    static int _nbConst; // constructions, for the memory report
    static int _nbDest;  // destructions, for the memory report

protected:
    TimeType mTimeType;           // date layout of the dates written (0: the raw clock)
    char* mpTargetClassName; // owned
    int mOutputSpecType;     // OutputSpecType
};

// --- matching, at the naming of an event or a process ---
// The output specification of list (all of class S) that records the class
// named className: one whose target is the wildcard name is taken and ends
// the walk; one of the same name is taken and a later one replaces it. Null
// when none.
template <class S>
S* MatchingOutputSpec(const Liste<OutputSpec*>& list, const char* wildcard, const char* className)
{
    S* taken = nullptr;
    for (Cell<OutputSpec*>* c = list.headCell(); c != nullptr; c = c->GetNextCell()) {
        S* outputSpec = static_cast<S*>(c->GetItem());
        if (std::strcmp(outputSpec->TargetClassName(), wildcard) == 0)
            return outputSpec;
        if (className != nullptr && std::strcmp(outputSpec->TargetClassName(), className) == 0)
            taken = outputSpec;
    }
    return taken;
}

// --- end of run ---
// Writes every file, in this order: entity specifications, processes of type
// 1, 2 and 3, events; then, when an output failed (OutputFailures.h), ends
// the process with the fatal report ResultsNotDelivered.
void DisplayAllOutputSpecs();
void DisplayEntityOutputSpecs(int classSymbol);
void DisplayProcessOutputSpecs();
void DisplayCProcessOutputSpecs();
void DisplayDProcessOutputSpecs();
void DisplayEventOutputSpecs();
// Deletes every specification with everything it recorded and empties the
// three registries; output files stay with the file registry.
void DeleteOutputSpecs();

#endif
