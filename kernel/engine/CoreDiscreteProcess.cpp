/*
 * Reads a factual data file by discrete events, in two stages. The initialising process opens the
 * file, builds a reader that shares it and posts the reader's first execution on the agenda of the
 * current simulation. Each execution then reads one record and hands over to the post-read body.
 * File and reader point at each other, so the links have to be set before the event is posted and
 * undone if the agenda refuses it.
 */
#include "kernel/engine/CoreDiscreteProcess.h"

#include <cstdio>

#include "kernel/engine/CoreEvent.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/FactualDataFile.h"
#include "kernel/registry/OutputReporters.h"

// --- ReadFactualDataRecordProcess ------------------------------------------------------

ReadFactualDataRecordProcess::ReadFactualDataRecordProcess()
    : DataFileProcess(Z_INT_UNSIGNIFICANT, 1, "readFactualDataRecordProcess")
{
    Install();
}

ReadFactualDataRecordProcess::ReadFactualDataRecordProcess(int classSymbol, const char* className)
    : DataFileProcess(Z_INT_UNSIGNIFICANT, classSymbol, className)
{
    Install();
}

ReadFactualDataRecordProcess::ReadFactualDataRecordProcess(const ReadFactualDataRecordProcess& other)
    : DataFileProcess(other)
{
}

// Skips Install on purpose: a raw copy takes over existing methods, so it must not be given new
// ones.
ReadFactualDataRecordProcess::ReadFactualDataRecordProcess(bool withoutMethods)
    : DataFileProcess(Z_INT_UNSIGNIFICANT, withoutMethods)
{
}

void ReadFactualDataRecordProcess::Install()
{
    IsReadSDRec(1);
    InstallPostRead();
    SetExec(readFactualDataRecordProcess_execProcess_Body);
}

ReadFactualDataRecordProcess* ReadFactualDataRecordProcess::RawCopy()
{
    // The copy starts without methods, RawCopyInto fills in the process part, and the file fields
    // are added last because they belong to the DataFileProcess layer.
    ReadFactualDataRecordProcess* c = new ReadFactualDataRecordProcess(true);
    RawCopyInto(c);
    c->CopyFileFieldsFrom(*this);
    return c;
}

void ReadFactualDataRecordProcess::DeleteInDepth()
{
    if (g_ZK_TraceNewDelMode)
        printf("\n-Destruction profonde du processus ReadSDRec %p (%s) ", (void*)this, mpClassName);
    DeleteMethods();
    // Must stay last, since it deletes this object and no member may be used afterwards.
    DeleteProcess(this);
}

void ReadFactualDataRecordProcess::DisplayNames() const
{
    DisplayNamesAs("ReadFactualDataRecordProcess");
}

// --- InitFactualDataFileReadingProcess ---------------------------------------------------

InitFactualDataFileReadingProcess::InitFactualDataFileReadingProcess()
    : DataFileProcess(Z_INT_UNSIGNIFICANT, 2, "initFactualDataFileReadingProcess")
{
    Install();
}

InitFactualDataFileReadingProcess::InitFactualDataFileReadingProcess(int classSymbol, const char* className)
    : DataFileProcess(Z_INT_UNSIGNIFICANT, classSymbol, className)
{
    Install();
}

InitFactualDataFileReadingProcess::InitFactualDataFileReadingProcess(
    const InitFactualDataFileReadingProcess& other)
    : DataFileProcess(other)
{
}

InitFactualDataFileReadingProcess::InitFactualDataFileReadingProcess(bool withoutMethods)
    : DataFileProcess(Z_INT_UNSIGNIFICANT, withoutMethods)
{
}

void InitFactualDataFileReadingProcess::Install()
{
    IsInitSDRec(1);
    InstallPostRead();
    SetExec(initFactualDataFileReadingProcess_execProcess_Body);
}

InitFactualDataFileReadingProcess* InitFactualDataFileReadingProcess::RawCopy()
{
    InitFactualDataFileReadingProcess* c = new InitFactualDataFileReadingProcess(true);
    RawCopyInto(c);
    c->CopyFileFieldsFrom(*this);
    return c;
}

void InitFactualDataFileReadingProcess::DeleteInDepth()
{
    if (g_ZK_TraceNewDelMode)
        printf("\n-Destruction profonde du processus InitSDFReading %p (%s) ", (void*)this, mpClassName);
    DeleteMethods();
    DeleteProcess(this);
}

void InitFactualDataFileReadingProcess::DisplayNames() const
{
    DisplayNamesAs("InitFactualDataFileReadingProcess");
}

// --- bodies ----------------------------------------------------------------------------------

void readFactualDataRecordProcess_execProcess_Body(ProcessMethod* m)
{
    ReadFactualDataRecordProcess* p = static_cast<ReadFactualDataRecordProcess*>(m->DescribedDiscreteProcess());
    FactualDataFile* f = static_cast<FactualDataFile*>(p->GetFile());
    // At the end of the file the post-read body runs before Close, so it still finds the file
    // open. The return then keeps the empty record test from running when nothing was read.
    if (f->ReadNextEnrgt() == -1) {
        if (p->HasPostRead())
            p->ExecVoidCoreMethod(7);
        f->Close();
        return;
    }
    // An empty record is reported but is not taken for the end of the file: this branch has no
    // return of its own.
    if (f->IsDataEmpty())
        VoidRecordInFactualDataFile(p->GetFileFullName());
    if (p->HasPostRead())
        p->ExecVoidCoreMethod(7);
}

void initFactualDataFileReadingProcess_execProcess_Body(ProcessMethod* m)
{
    InitFactualDataFileReadingProcess* p =
        static_cast<InitFactualDataFileReadingProcess*>(m->DescribedDiscreteProcess());
    FactualDataFile* f = static_cast<FactualDataFile*>(p->OpenDataFile("FactualDataFile"));

    ReadFactualDataRecordProcess* reader = new ReadFactualDataRecordProcess();
    f->SetReaderProcess(reader);
    // The reader has its own method 7, and only the body is taken from this process. The flag is
    // copied afterwards, so it ends equal to this process's flag whatever SetPostRead does to it.
    reader->SetPostRead(static_cast<VoidProcessMethod*>(p->GetMethod(7))->GetBody());
    reader->HasPostRead(p->HasPostRead());
    reader->ProcessedEntity(p->ProcessedEntity());
    reader->SetFile(f);
    reader->SetNamesFromFile(f);
    reader->AssignFullNameToFile(f);

    // The first read falls at the clock of the initialisation itself: opened at 120, the file has
    // its first record read by an event at 120.
    int clock = pCurrentSim->Clock();
    Event* e = new DiscreteExecution(clock, reader);
    e->SetOccurrenceClockTime(clock);
    e->SetPriorityDegree(0);
    if (!pCurrentSim->InsertInAgendaEvents(e)) {
        // Refused (it ties with the execution of a reader of the same
        // entity): the event goes with its methods, and the reader, which
        // nothing else holds, with it; the file names no reader.
        e->DeleteInDepth();
        // Cleared before the reader is deleted, so that the file is not left with a pointer to a
        // deleted process.
        f->SetReaderProcess(nullptr);
        reader->DeleteInDepth();
    }
}
