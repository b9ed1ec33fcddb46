/*
 * Links a process to the data file it reads. OpenDataFile drives the work: it gets a file from the
 * factory hook, completes the process's names from the file's, gives the file one full name, then
 * opens it and skips its top comment lines. The names are owned strings that must not be null,
 * because the tests for a specified name read their first character; the file pointer is shared
 * between copies.
 */
#include "kernel/engine/DataFileProcess.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/CoreMethod.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/io/SerialDataFile.h"
#include "kernel/registry/FactoryHooks.h"
#include "kernel/registry/OutputReporters.h"

namespace {

// The copy is made before the old text is freed, so text may be the field's own string. Fields are
// released with free, so they must not hold new[] memory.
void ReplaceFileName(char*& field, const char* text)
{
    char* copy = CopyText(text);
    free(field);
    field = copy;
}

} // namespace

// The names are duplicated because each object's destructor frees its own.
template <class Base>
DataFileProcess<Base>::DataFileProcess(const DataFileProcess& other)
    : Base(other), mFileClassId(other.mFileClassId), mpFilePath(CopyText(other.mpFilePath)),
      mpFileSimpleName(CopyText(other.mpFileSimpleName)), mpFileFullName(CopyText(other.mpFileFullName)),
      mpFile(other.mpFile), mHasPostRead(other.mHasPostRead)
{
}

template <class Base>
DataFileProcess<Base>::~DataFileProcess()
{
    free(mpFilePath);
    free(mpFileSimpleName);
    free(mpFileFullName);
}

// Works on an object already built: its old names are freed as they are replaced. The base part is
// left to the caller.
template <class Base>
void DataFileProcess<Base>::CopyFileFieldsFrom(const DataFileProcess& other)
{
    mFileClassId = other.mFileClassId;
    ReplaceFileName(mpFilePath, other.mpFilePath);
    ReplaceFileName(mpFileSimpleName, other.mpFileSimpleName);
    ReplaceFileName(mpFileFullName, other.mpFileFullName);
    mpFile = other.mpFile;
    mHasPostRead = other.mHasPostRead;
}

template <class Base>
void DataFileProcess<Base>::InstallPostRead()
{
    this->AddPredefinedMethod(PostRead::kDeferred);
}

// --- names ----------------------------------------------------------------------------

template <class Base>
void DataFileProcess<Base>::SetFilePath(const char* path)
{
    ReplaceFileName(mpFilePath, path);
}

template <class Base>
void DataFileProcess<Base>::SetFileSimpleName(const char* name)
{
    ReplaceFileName(mpFileSimpleName, name);
}

template <class Base>
void DataFileProcess<Base>::SetFileFullName(const char* name)
{
    ReplaceFileName(mpFileFullName, name);
}

template <class Base>
int DataFileProcess<Base>::FileNameSpecified() const
{
    return FullNameSpecified() || (PathSpecified() && SimpleNameSpecified()) ? 1 : 0;
}

template <class Base>
void DataFileProcess<Base>::SetNamesFromFile(File* f)
{
    // Taken before the setters below, which would make the file's path look like the process's own
    // and block the file's full name.
    bool ownName = PathSpecified() || SimpleNameSpecified() || FullNameSpecified();
    if (f->PathSpecified() && !PathSpecified())
        SetFilePath(f->GetPhysicalPath());
    if (f->SimpleNameSpecified() && !SimpleNameSpecified())
        SetFileSimpleName(f->GetSimpleName());
    if (f->FullNameSpecified() && !FullNameSpecified() && !ownName)
        SetFileFullName(f->GetFullName());
}

template <class Base>
void DataFileProcess<Base>::AssignFullNameToFile(File* f)
{
    if (!FileNameSpecified())
        UnspecifiedPath(mFileClassId);
    // Path and simple name are joined with nothing between them, so the path must end with its
    // separator: "data/" and "a.txt" give "data/a.txt". The joined text lives only until the call
    // returns.
    if (FullNameSpecified())
        f->AssignFullName(mpFileFullName);
    else
        f->AssignFullName((std::string(mpFilePath) + mpFileSimpleName).c_str());
}

template <class Base>
void DataFileProcess<Base>::DisplayNamesAs(const char* className) const
{
    printf("\n%s '%lx' :", className, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this)));
    printf("\n\tpath       : %s", mpFilePath);
    printf("\n\tsimpleName : %s", mpFileSimpleName);
    printf("\n\tfullName   : %s\n", mpFileFullName);
}

// --- post-read --------------------------------------------------------------------------

template <class Base>
void DataFileProcess<Base>::SetPostRead(void (*f)(ProcessMethod*))
{
    mHasPostRead = 1;
    // The number must stay that of the method added by InstallPostRead.
    this->AssignBody(7, f);
}

// --- opening ----------------------------------------------------------------------------

template <class Base>
SerialDataFile* DataFileProcess<Base>::OpenDataFile(const char* kind)
{
    SerialDataFile* f = zk_hooks::NewSerialDataFile(mFileClassId);
    if (f == nullptr)
        UnknownFileClassSymbol(kind, mFileClassId);
    // The names are settled before Open, which comes before Skip because skipping advances through
    // the opened file.
    SetFile(f);
    SetNamesFromFile(f);
    AssignFullNameToFile(f);
    f->Open();
    f->Skip(f->GetNbTopCommentLines());
    return f;
}

// The member bodies are visible only in this source file, so a further base needs its own
// instantiation here to link.
template class DataFileProcess<ContinuousProcess>;
template class DataFileProcess<DiscreteProcess>;
