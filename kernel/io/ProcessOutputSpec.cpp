/*
 * Records when processes run and writes them as text lines to an output file. Each spec adds
 * itself to a shared instance list on construction and leaves it on destruction. One
 * AddOccurrenceData overload appends an occurrence and the other later fills in its stop clock.
 * The Display methods all end in Write, whose layout decides the form of the lines.
 */
#include "kernel/io/ProcessOutputSpec.h"

#include <cstring>

#include "kernel/engine/CoreSimTime.h"
#include "kernel/io/OutputFile.h"

Liste<OutputSpec*> ProcessOutputSpec::mpInstanceList;

namespace {

const int DISCRETE = 0;
const int CONTINUOUS = 1;

} // namespace

ProcessOutputSpec::ProcessOutputSpec(int type, char* className, TimeType timeType, OutputFile* file)
    : OutputSpec(className, timeType, type), mpOutputFile(file)
{
    mpInstanceList.push_back(this);
}

// Delegates to the constructor above, so the spec is registered just once.
ProcessOutputSpec::ProcessOutputSpec(char* className, TimeType timeType, OutputFile* file)
    : ProcessOutputSpec(PROCESS_OUTPUT_SPEC, className, timeType, file)
{
}

ProcessOutputSpec::~ProcessOutputSpec()
{
    // The occurrences were allocated by AddOccurrenceData and are deleted here; the output file is
    // not.
    for (Cell<StructProcessData*>* c = mOccurrences.headCell(); c != nullptr; c = c->GetNextCell())
        delete c->GetItem();
    mpInstanceList.remove_first(this);
}

void ProcessOutputSpec::AddOccurrenceData(int subclass, const char* className, int instanceNumber, int clock,
                                          const char* processedEntityName)
{
    mOccurrences.push_back(new StructProcessData(subclass, className, instanceNumber, clock, processedEntityName));
}

void ProcessOutputSpec::AddOccurrenceData(int instanceNumber, int clock)
{
    // From the latest occurrence back: the first running one with that
    // number is the one that stops; one closed at this very clock is the
    // same stop told again.
    for (Cell<StructProcessData*>* c = mOccurrences.lastCell(); c != nullptr; c = c->GetPreviousCell()) {
        StructProcessData* d = c->GetItem();
        if (d->GetClassType() != CONTINUOUS || d->GetInstanceNumber() != instanceNumber)
            continue;
        // A stop clock of -9 marks an occurrence as still running.
        if (d->GetStopOrVoidClock() == -9) {
            d->SetStopOrVoidClock(clock);
            return;
        }
        // Without this test a repeated stop would close an older run. Say instance 4 has runs
        // begun at 10 and 30: a stop at 40 closes the later one, and a second stop at 40 ends
        // here, leaving the first still running.
        if (d->GetStopOrVoidClock() == clock)
            return;
    }
}

ProcessOutputSpec* ProcessOutputSpec::MatchingSpec(const char* processClassName)
{
    return MatchingOutputSpec<ProcessOutputSpec>(mpInstanceList, ALL_PROCESS_CLASSES, processClassName);
}

void ProcessOutputSpec::Write(Layout layout)
{
    // Checked before Open, so an unsaved spec never touches its file.
    if (!mIsSaved || mpOutputFile == nullptr)
        return;
    mpOutputFile->Open();
    // Fetched after Open, and valid for the writes only until Close below.
    FILE* out = mpOutputFile->GetPhysicalFile();
    TimeType timeType = mTimeType;
    for (Cell<StructProcessData*>* c = mOccurrences.headCell(); c != nullptr; c = c->GetNextCell()) {
        const StructProcessData* d = c->GetItem();
        bool continuous;
        // Only the All layout looks at each occurrence's class type and skips unknown ones. The
        // other two write every occurrence in their own form, whatever its type.
        if (layout == Layout::All) {
            if (d->GetClassType() != DISCRETE && d->GetClassType() != CONTINUOUS)
                continue;
            continuous = d->GetClassType() == CONTINUOUS;
        } else {
            continuous = layout == Layout::Continuous;
        }
        if (continuous) {
            fprintf(out, "cont %s ", d->GetClassName());
            PrintDateFromClock(out, d->GetInitOrExecClock(), timeType);
            fputs(" ", out);
            PrintDateFromClock(out, d->GetStopOrVoidClock(), timeType);
        } else if (layout == Layout::All) {
            // In the mixed layout a discrete line has two -9 fields before its single date, where
            // a continuous line goes straight to its start and stop dates.
            fprintf(out, "disc %s -9 -9 ", d->GetClassName());
            PrintDateFromClock(out, d->GetInitOrExecClock(), timeType);
        } else {
            fprintf(out, "disc %s ", d->GetClassName());
            PrintDateFromClock(out, d->GetInitOrExecClock(), timeType);
        }
        fprintf(out, " %s\n", d->GetProcessedEntityInstanceName());
    }
    mpOutputFile->Close();
}

void ProcessOutputSpec::DisplayOneOS()
{
    Write(Layout::All);
}

void ProcessOutputSpec::DisplayOneCPOS()
{
    Write(Layout::Continuous);
}

void ProcessOutputSpec::DisplayOneDPOS()
{
    Write(Layout::Discrete);
}

namespace {

template <class F> void ForEachOfType(int type, F write)
{
    Liste<OutputSpec*> specs = ProcessOutputSpec::InstanceList();
    for (Cell<OutputSpec*>* c = specs.headCell(); c != nullptr; c = c->GetNextCell()) {
        // The cast is unchecked and rests on this test, so type must be a code that only
        // ProcessOutputSpec objects carry.
        if (c->GetItem()->GetOutputSpecType() == type)
            write(static_cast<ProcessOutputSpec*>(c->GetItem()));
    }
}

} // namespace

void ProcessOutputSpec::DisplayAllOS()
{
    ForEachOfType(PROCESS_OUTPUT_SPEC, [](ProcessOutputSpec* s) { s->DisplayOneOS(); });
}

void ProcessOutputSpec::DisplayAllCPOS()
{
    ForEachOfType(CPROCESS_OUTPUT_SPEC, [](ProcessOutputSpec* s) { s->DisplayOneCPOS(); });
}

void ProcessOutputSpec::DisplayAllDPOS()
{
    ForEachOfType(DPROCESS_OUTPUT_SPEC, [](ProcessOutputSpec* s) { s->DisplayOneDPOS(); });
}

ProcessOutputSpec* SetProcessOutputSpec(int type, const char* className, TimeType timeType, const char* fileName,
                                        int mode)
{
    // The class name is duplicated because the constructor takes a modifiable char*; the caller
    // keeps its own text. The new spec is already in the instance list when it is returned.
    return new ProcessOutputSpec(type, strdup(className), timeType, NewConfiguredOutputFile(fileName, mode));
}

ProcessOutputSpec* SetProcessOutputSpec(const char* className, TimeType timeType, const char* fileName, int mode)
{
    return SetProcessOutputSpec(PROCESS_OUTPUT_SPEC, className, timeType, fileName, mode);
}
