#ifndef ZK_PROCESS_OUTPUT_SPEC_H
#define ZK_PROCESS_OUTPUT_SPEC_H

// The occurrences of one class of processes (or of every class, under the
// name "all_processClasses"): a start when a process's INIT or EXEC body
// runs, a stop when a continuous process stops. The type (1 all, 2
// continuous, 3 discrete) chooses the layout of the file and the order of
// writing; it plays no part in matching.

#include "Liste.h"
#include "kernel/io/OutputSpec.h"
#include "kernel/io/StructProcessData.h"

class OutputFile;

class ProcessOutputSpec : public OutputSpec {
public:
    // --- construction: takes className as its own; registers itself ---
    ProcessOutputSpec(int type, char* className, TimeType timeType, OutputFile* file);
    ProcessOutputSpec(char* className, TimeType timeType, OutputFile* file); // type 1
    // Deletes the occurrences and deregisters the output specification.
    ~ProcessOutputSpec();

    // --- accessors ---
    int IsSaved() const { return mIsSaved; }
    void IsSaved(int flag) { mIsSaved = flag; }
    OutputFile* GetOutputFile() const { return mpOutputFile; }
    void SetOutputFile(OutputFile* file) { mpOutputFile = file; }
    int IsPOutputSpec() const { return mOutputSpecType == PROCESS_OUTPUT_SPEC ? 1 : 0; }
    int IsCPOutputSpec() const { return mOutputSpecType == CPROCESS_OUTPUT_SPEC ? 1 : 0; }
    int IsDPOutputSpec() const { return mOutputSpecType == DPROCESS_OUTPUT_SPEC ? 1 : 0; }
    const Liste<StructProcessData*>& Occurrences() const { return mOccurrences; }

    // --- recording ---
    // A start: subclass (0 discrete, 1 continuous), class name (borrowed),
    // instance number, start clock, processed entity's name (copied).
    void AddOccurrenceData(int subclass, const char* className, int instanceNumber, int clock,
                           const char* processedEntityName);
    // A stop of a continuous process: stamps clock on the latest continuous
    // occurrence with that instance number that is still running (process
    // numbers repeat, so older occurrences may bear the same number). A stop
    // told twice at one clock (STOP, then the process marking itself
    // stopped) finds its occurrence already closed at that clock and changes
    // nothing. Nothing happens when no occurrence matches.
    void AddOccurrenceData(int instanceNumber, int clock);

    // --- matching, at the naming of a process ---
    // As for events, with "all_processClasses".
    static ProcessOutputSpec* MatchingSpec(const char* processClassName);

    // --- writing (when saved and given a file) ---
    void DisplayOneOS();   // type 1 layout
    void DisplayOneCPOS(); // "cont" layout
    void DisplayOneDPOS(); // "disc" layout
    static void DisplayAllOS();   // every specification of type 1
    static void DisplayAllCPOS(); // of type 2
    static void DisplayAllDPOS(); // of type 3

    // --- registry ---
    static Liste<OutputSpec*> InstanceList() { return mpInstanceList; }
    static int AreOutputSpec() { return mpInstanceList.empty() ? 0 : 1; }
    static void PushBackInstanceList(OutputSpec* outputSpec) { mpInstanceList.push_back(outputSpec); }
    static void EraseInstanceList() { mpInstanceList.erase(); }
    static void RemoveFirstInstanceList(OutputSpec* outputSpec) { mpInstanceList.remove_first(outputSpec); }

private:
    enum class Layout { All, Continuous, Discrete };
    void Write(Layout layout);

    int mIsSaved = 1;                       // occurrences are written
    OutputFile* mpOutputFile;               // borrowed (file registry); null: nothing written
    Liste<StructProcessData*> mOccurrences; // owned, in recording order

    static Liste<OutputSpec*> mpInstanceList; // process specifications, in construction order
};

// Create a process specification on a copy of className, with its file as
// for events; the second form has type 1.
ProcessOutputSpec* SetProcessOutputSpec(int type, const char* className, TimeType timeType, const char* fileName,
                                        int mode);
ProcessOutputSpec* SetProcessOutputSpec(const char* className, TimeType timeType, const char* fileName, int mode);

#endif
