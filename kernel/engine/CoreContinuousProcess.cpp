/*
 * Feeds a sequential file to a continuous process through three bodies that share the process's
 * file. The initialisation must run before a step, since the step uses the file without a null
 * test. The step itself starts the stop at the end of the file, and the stop's flag is what ends
 * the stepping.
 */
#include "kernel/engine/CoreContinuousProcess.h"

#include <cstdio>

#include "kernel/engine/Method.h"
#include "kernel/io/SequentialDataFile.h"

ReadSequentialDataFileProcess::ReadSequentialDataFileProcess()
    : DataFileProcess(Z_INT_UNSIGNIFICANT, 0, "readSequentialDataFileProcess")
{
    Install();
}

ReadSequentialDataFileProcess::ReadSequentialDataFileProcess(int classSymbol, const char* className)
    : DataFileProcess(Z_INT_UNSIGNIFICANT, classSymbol, className)
{
    Install();
}

// Install is not run here, so the copy has just what the DataFileProcess copy constructor gives
// it.
ReadSequentialDataFileProcess::ReadSequentialDataFileProcess(const ReadSequentialDataFileProcess& other)
    : DataFileProcess(other)
{
}

void ReadSequentialDataFileProcess::Install()
{
    IsReadSDF(1);
    InstallPostRead();
    SetInitialize(readSequentialDataFileProcess_initializeProcess_Body);
    SetGoOneStepForward(readSequentialDataFileProcess_goOneStepForwardProcess_Body);
    SetStop(readSequentialDataFileProcess_stopProcess_Body);
}

void ReadSequentialDataFileProcess::DeleteInDepth()
{
    if (g_ZK_TraceNewDelMode)
        printf("\n-Destruction profonde du processus ReadSDF %p (%s) ", (void*)this, mpClassName);
    DeleteMethods();
    DeleteProcess(this);
}

void ReadSequentialDataFileProcess::DisplayNames() const
{
    DisplayNamesAs("ReadSequentialDataFileProcess");
}

// --- bodies --------------------------------------------------------------------------

namespace {

ReadSequentialDataFileProcess* SequentialReaderOf(ProcessMethod* m)
{
    return static_cast<ReadSequentialDataFileProcess*>(m->DescribedContinuousProcess());
}

} // namespace

void readSequentialDataFileProcess_initializeProcess_Body(ProcessMethod* m)
{
    SequentialReaderOf(m)->OpenDataFile("SequentialDataFile");
}

void readSequentialDataFileProcess_goOneStepForwardProcess_Body(ProcessMethod* m)
{
    ReadSequentialDataFileProcess* p = SequentialReaderOf(m);
    // At -1 there is no record to treat, so the early return skips the post-read body. This
    // differs from the factual reader, which still runs that body at the end of its file.
    if (static_cast<SequentialDataFile*>(p->GetFile())->ReadNextEnrgt() == -1) {
        p->ExecVoidCoreMethod(6);
        return;
    }
    if (p->HasPostRead())
        p->ExecVoidCoreMethod(7);
}

void readSequentialDataFileProcess_stopProcess_Body(ProcessMethod* m)
{
    ReadSequentialDataFileProcess* p = SequentialReaderOf(m);
    // A reader stopped before its INIT opened anything (an INIT whose
    // precondition refused posts a STOP) has no file to close.
    if (p->GetFile() != nullptr)
        p->GetFile()->Close();
    // Set outside the null test, so a process that never opened a file is stopped as well.
    p->ToBeStopped(1);
}
