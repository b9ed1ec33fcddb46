/*
 * Gives every kernel file its names, its stream, its place in the registry and its deletion.
 * Constructors register the object and the destructor closes it, frees its names and takes it out
 * again. Open needs a full name, assigned directly or composed from path and simple name. Close is
 * where lost writes are detected and counted. As the classes have no virtual functions, deletion
 * goes through DeleteKernelFile, which casts by kind.
 */
#include "kernel/io/File.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/engine/DesignOfExperiment.h"
#include "kernel/io/FactualDataFile.h"
#include "kernel/io/OutputFailures.h"
#include "kernel/io/OutputFile.h"
#include "kernel/io/SequentialDataFile.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/OutputReporters.h"

Tableau<File*> File::mpInstanceTab;
int File::mInstanceNumber = 0;
int File::_nbConst = 0;
int File::_nbDest = 0;

namespace {

void ReplaceText(char*& field, const char* text)
{
    // Copied before the old text is freed, so that text may be the field itself, as in
    // AssignFullName(GetFullName()).
    char* copy = CopyText(text);
    free(field);
    field = copy;
}

unsigned long Address(const void* p)
{
    return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p));
}

} // namespace

File::File()
    : mClassSymbol(-9), mClassType(PLAIN_FILE), mpPath(CopyText("")), mpFullName(CopyText("")),
      mpSimpleName(CopyText("")), mAccesType(0), mOutputMode(0)
{
    Register();
}

File::File(int id, AccesTypeId access, OutputMode mode)
    : mClassSymbol(id), mClassType(PLAIN_FILE), mpPath(CopyText("")), mpFullName(CopyText("")),
      mpSimpleName(CopyText("")), mAccesType(access), mOutputMode(mode)
{
    if (access != READ_ACCESS && access != WRITE_ACCESS)
        BadFileOpenMode(this, access);
    Register();
}

void File::Register()
{
    ++_nbConst;
    mpInstanceTab.push_back(this);
    // Kept equal to the number of entries in the table; GetFile bounds its search by both.
    ++mInstanceNumber;
    if (g_ZK_TraceNewDelMode)
        printf("\n##########Création d'une instance de 'File' : %lx", Address(this));
}

File::~File()
{
    if (g_ZK_TraceNewDelMode)
        printf("\nDestruction d'une instance de 'File' : %lx de classe %d", Address(this), mClassSymbol);
    // Comes before the names are freed, because Close prints the full name when a write has
    // failed.
    Close();
    free(mpPath);
    free(mpFullName);
    free(mpSimpleName);
    mpInstanceTab.remove_first(this);
    --mInstanceNumber;
    ++_nbDest;
}

void File::Open()
{
    // The output mode counts only for a written file: READ_ACCESS gives "r" even with APPEND.
    const char* mode = mAccesType == READ_ACCESS ? "r" : (mOutputMode == APPEND ? "a+" : "w+");
    mpFile = fopen(mpFullName, mode);
    if (mpFile == nullptr)
        BadFileName(this, mpFullName);
    mState = FILE_OPEN;
}

void File::Close()
{
    if (mState == FILE_OPEN && mpFile != nullptr) {
        // A written file's results are lost when one of its writes failed
        // (the stream keeps the error) or when the last buffer cannot be
        // written out: said once, with the system's reason, and counted.
        bool written = mAccesType == WRITE_ACCESS;
        bool failed = written && ferror(mpFile) != 0;
        // Cleared so that the value read after the flush belongs to the flush and not to some
        // earlier call; 0 then means that no reason is known.
        errno = 0;
        if (written && fflush(mpFile) != 0)
            failed = true;
        // Saved at once, since fclose may change errno; the reason of the flush, the first
        // failure, is the one printed.
        int reason = errno;
        if (fclose(mpFile) != 0 && written) {
            failed = true;
            if (reason == 0)
                reason = errno;
        }
        if (failed) {
            fprintf(stderr, "Echec d'écriture du fichier de résultats '%s' : %s\n", mpFullName,
                    reason != 0 ? strerror(reason) : "erreur d'écriture");
            NoteOutputFailure();
        }
    }
    // Done even when nothing was open, so a second Close, such as the destructor's, finds no
    // stream and does nothing more.
    mpFile = nullptr;
    mState = FILE_CLOSED;
}

void File::AssignFullName(const char* name)
{
    ReplaceText(mpFullName, name);
}

void File::AssignPhysicalPath(const char* path)
{
    ReplaceText(mpPath, path);
    // Composing replaces a full name assigned earlier. While the simple name is still empty the
    // full name is left alone.
    if (SimpleNameSpecified())
        ComposeFullName();
}

void File::AssignSimpleName(const char* name)
{
    ReplaceText(mpSimpleName, name);
    if (PathSpecified())
        ComposeFullName();
}

void File::ComposeFullName()
{
    // Built to the exact length: no bound on path or name.
    std::string full = std::string(mpPath) + mpSimpleName;
    // Path "out/" and name "a.txt" give "out/a.txt", but "out" gives "outa.txt": the path must
    // bring its own separator.
    ReplaceText(mpFullName, full.c_str());
}

int File::FileNameSpecified() const
{
    return FullNameSpecified() || (PathSpecified() && SimpleNameSpecified()) ? 1 : 0;
}

char* File::GetFileName() const
{
    if (FullNameSpecified())
        return CopyText(mpFullName);
    // Serves when the full name is empty although both parts are set, for instance after
    // AssignFullName(""). The object itself is not changed.
    if (PathSpecified() && SimpleNameSpecified())
        return CopyText((std::string(mpPath) + mpSimpleName).c_str());
    return nullptr;
}

File* File::GetFile(int id)
{
    for (int i = 0; i < mInstanceNumber && i < mpInstanceTab.size(); ++i) {
        if (mpInstanceTab[i]->mClassSymbol == id)
            return mpInstanceTab[i];
    }
    BadSearchByFileId(id);
}

File* File::GetSerialDataFile(int id)
{
    File* f = GetFile(id);
    // The kind must be exact: a plain SERIAL_DATA_FILE is reported too.
    if (f->mClassType != SEQUENTIAL_DATA_FILE && f->mClassType != FACTUAL_DATA_FILE)
        BadFileType(f, f->mClassType);
    return f;
}

File* GetSerialDataFile(int id)
{
    return File::GetSerialDataFile(id);
}

void File::DisplayNames() const
{
    printf("\nFile '%lx :", Address(this));
    printf("\n\tpath       : %s", mpPath);
    printf("\n\tsimpleName : %s", mpSimpleName);
    printf("\n\tfullName   : %s\n", mpFullName);
}

void File::Display() const
{
    const char* rule = "\n   -------------------------------";
    printf("\n%s", rule);
    printf("\n   -         Fichier             -");
    printf("%s", rule);
    printf("\n  .@ Instance   : %lx", Address(this));
    printf("\n  .Nb instance  : %d", mInstanceNumber);
    printf("\n  .Cl. Symbol   : %d", mClassSymbol);
    printf("\n  .Type classe  : %d (param=1, sequ =2)  ", mClassType);
    printf("%s", rule);
    printf("\n  .Nom fichier  : %s", mpFullName);
    printf("\n  .Mode ouvert. : %d (lect =1  ecrit=2)  ", mAccesType);
    printf("\n  .Etat fichier : %d (open =1, close=2)", mState);
    printf("\n   ------------------------------- \n");
}

bool DeleteKernelFile(File* f)
{
    // The static type must match the object for its whole destructor chain to run; a new kind to
    // be deleted here needs its own case. Other kinds answer false and are left untouched.
    switch (f->ClassType()) {
    case SEQUENTIAL_DATA_FILE:
        delete static_cast<SequentialDataFile*>(f);
        return true;
    case FACTUAL_DATA_FILE:
        delete static_cast<FactualDataFile*>(f);
        return true;
    case OUTPUT_FILE:
        delete static_cast<OutputFile*>(f);
        return true;
    default:
        return false;
    }
}

void DeleteFileInstances()
{
    // Each destructor removes its own entry, so the positions still to be
    // visited (below i) do not move. Lexical input files, serial data files
    // and buffered data files stay registered.
    for (int i = File::mpInstanceTab.size() - 1; i >= 0; --i)
        DeleteKernelFile(File::mpInstanceTab[i]);
    // The design of experiments goes with the files of the run.
    DeleteExpeSpecifications();
}
