/*
 * Supplies the two bodies that drive a buffered data file through a run. Initialisation obtains
 * the file, sizes its two windows, opens it and loads the records ahead; each later step asks the
 * file for one more record and stops the process when there is none. The windows and their indexes
 * live in the file object, so initialisation must come before any step.
 */
#include "activity/registry/ReadBufferizedDataFileProcess.h"

#include "activity/registry/BufferizedDataFile.h"
#include "kernel/engine/Method.h"
#include "kernel/registry/FactoryHooks.h"
#include "kernel/registry/OutputReporters.h"

// Copied and deleted as its base (see the header).
static_assert(sizeof(ReadBufferizedDataFileProcess) == sizeof(ReadSequentialDataFileProcess),
              "the buffered reading process adds no field");

ReadBufferizedDataFileProcess::ReadBufferizedDataFileProcess()
    : ReadSequentialDataFileProcess(15, "readBufferizedDataFileProcess")
{
    Install();
}

ReadBufferizedDataFileProcess::ReadBufferizedDataFileProcess(int classSymbol, const char* className)
    : ReadSequentialDataFileProcess(classSymbol, className)
{
    Install();
}

// Both constructors call this after the base constructor has run, so these two bodies are the ones
// that stay in place.
void ReadBufferizedDataFileProcess::Install()
{
    SetInitialize(readBufferizedDataFileProcess_initializeProcess_Body);
    SetGoOneStepForward(readBufferizedDataFileProcess_goOneStepForwardProcess_Body);
}

namespace {

ReadSequentialDataFileProcess* ReaderOf(ProcessMethod* m)
{
    return static_cast<ReadSequentialDataFileProcess*>(m->DescribedContinuousProcess());
}

// A window of n records, each an empty text of its own.
Tableau<char*>* EmptyWindow(int n)
{
    // An n of 0 or less gives a table without slots.
    Tableau<char*>* window = new Tableau<char*>();
    for (int i = 0; i < n; ++i)
        window->push_back(CopyText(""));
    return window;
}

} // namespace

void readBufferizedDataFileProcess_initializeProcess_Body(ProcessMethod* m)
{
    ReadSequentialDataFileProcess* p = ReaderOf(m);
    int c = p->FileClassId();
    SerialDataFile* given = zk_hooks::NewSerialDataFile(c);
    if (given == nullptr)
        UnknownFileClassSymbol("BufferizedDataFile", c);
    // Any other kind would be read as a buffered file.
    if (given->ClassType() != BUFFERED_DATA_FILE)
        BadFileType(given, given->ClassType());
    BufferizedDataFile* f = static_cast<BufferizedDataFile*>(given);
    p->SetFile(f);
    // The names are settled first, so that a missing scope function is
    // reported with the file's name.
    p->SetNamesFromFile(f);
    p->AssignFullNameToFile(f);

    f->SetMemoryTab(EmptyWindow(f->SetMemoryScope(c)));
    f->SetMemoryCurrentRecordIndex(-1);
    int ahead = f->SetPredictionScope(c);
    f->SetPredictionTab(EmptyWindow(ahead));
    f->SetPredictionCurrentRecordIndex(-1);

    // The prediction slots must exist by now, because the loop below stores into them by index.
    f->Open();
    f->Skip(f->GetNbTopCommentLines());
    // With ahead at 3 the index goes from -1 through slots 0, 1 and 2 and is left on 2; with 0
    // nothing is read and it stays at -1.
    int i = f->GetPredictionCurrentRecordIndex();
    for (int k = 0; k < ahead; ++k)
        f->SetPredictionTabItem(++i, f->ReadRecordLine());
    f->SetPredictionCurrentRecordIndex(i);
}

void readBufferizedDataFileProcess_goOneStepForwardProcess_Body(ProcessMethod* m)
{
    ReadSequentialDataFileProcess* p = ReaderOf(m);
    if (static_cast<SequentialDataFile*>(p->GetFile())->ReadNextEnrgt() == -1)
        p->ExecVoidCoreMethod(6);
    // There is no return after the stop, so a post-read method must cope with a file already
    // closed.
    if (p->HasPostRead())
        p->ExecVoidCoreMethod(7);
}
