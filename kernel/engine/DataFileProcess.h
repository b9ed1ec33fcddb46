#ifndef ZK_DATA_FILE_PROCESS_H
#define ZK_DATA_FILE_PROCESS_H

// DataFileProcess<Base>: what the kernel's three data-file processes share,
// written once over their base (ContinuousProcess for the sequential reader,
// DiscreteProcess for the two factual processes): the file they read, the
// names by which it is found, and the post-read body (method 7) that the
// model gives to use each record.
//
// Fields, added after the base's, in this order: the file class id (the
// symbol asked from the model's data-file factory; -9 until set), the path,
// the simple name and the full name (owned copies, "" at first; a full name
// wins over path and simple name), the file (borrowed: files are deleted at
// the end of the run by DeleteFileInstances) and the post-read flag.
//
// No virtual function: each named class sets its base's kind flag (IsReadSDF,
// IsReadSDRec, IsInitSDRec), by which copies and deletions choose it
// (CopyProcess, DeleteProcess, DeleteProcessInDepth in Process.h). A copy
// takes the base's copy (methods included), the file class id, copies of the
// names, the same file and the post-read flag.
//
// Names: the names given to the process win over those the factory gave the
// file, and the file ends up with the full name (SetNamesFromFile, then
// AssignFullNameToFile).

#include <utility>

#include "kernel/registry/CoreTypes.h"

class File;
class ProcessMethod;
class SerialDataFile;

template <class Base>
class DataFileProcess : public Base {
public:
    DataFileProcess& operator=(const DataFileProcess&) = delete;

    // --- the file and its names ---
    int FileClassId() const { return mFileClassId; }
    void FileClassId(int id) { mFileClassId = id; }
    // Replace by a copy.
    void SetFilePath(const char* path);
    void SetFileSimpleName(const char* name);
    void SetFileFullName(const char* name);
    char* GetFilePath() const { return mpFilePath; }
    char* GetFileSimpleName() const { return mpFileSimpleName; }
    char* GetFileFullName() const { return mpFileFullName; }
    int PathSpecified() const { return mpFilePath[0] != '\0' ? 1 : 0; }
    int SimpleNameSpecified() const { return mpFileSimpleName[0] != '\0' ? 1 : 0; }
    int FullNameSpecified() const { return mpFileFullName[0] != '\0' ? 1 : 0; }
    // A full name, or both path and simple name.
    int FileNameSpecified() const;
    void SetFile(SerialDataFile* f) { mpFile = f; }
    SerialDataFile* GetFile() const { return mpFile; }

    // Takes the names the file has where the process has none: its path and
    // simple name each when the process lacks that name, its full name only
    // when the process was given no name at all (a path or simple name of the
    // process's own must not be outranked by the file's full name).
    void SetNamesFromFile(File* f);
    // The file's full name becomes the process's full name, else its path
    // followed by its simple name; without either, UnspecifiedPath(file class
    // id) ends the run.
    void AssignFullNameToFile(File* f);

    // --- post-read body ---
    // Sets the post-read flag and gives method 7 that body.
    void SetPostRead(void (*f)(ProcessMethod*));
    int HasPostRead() const { return mHasPostRead; }
    void HasPostRead(int flag) { mHasPostRead = flag; }

protected:
    // The base built from baseArgs (a registering constructor, or the one
    // without methods of a raw copy), the file fields at their defaults.
    template <class... Args>
    explicit DataFileProcess(int fileClassId, Args&&... baseArgs)
        : Base(std::forward<Args>(baseArgs)...), mFileClassId(fileClassId), mpFilePath(CopyText("")),
          mpFileSimpleName(CopyText("")), mpFileFullName(CopyText("")), mpFile(nullptr), mHasPostRead(0)
    {
    }
    DataFileProcess(const DataFileProcess& other);
    // Frees the names; the base's destructor follows.
    ~DataFileProcess();

    // Adds the PostRead method (7) to the method table.
    void InstallPostRead();
    // The file fields of other (names as copies), for a raw copy.
    void CopyFileFieldsFrom(const DataFileProcess& other);
    // DisplayNames under the class's label.
    void DisplayNamesAs(const char* className) const;
    // Opening, for the opening bodies: asks the data-file factory for a file
    // of the file class id (none: UnknownFileClassSymbol(kind, id)), takes it
    // as this process's file, settles the names, opens it and skips its top
    // comment lines.
    SerialDataFile* OpenDataFile(const char* kind);

    int mFileClassId;          // the factory's file class symbol; -9 until set
    char* mpFilePath;          // owned; "" initially
    char* mpFileSimpleName;    // owned; "" initially
    char* mpFileFullName;      // owned; "" initially; wins over path and simple name
    SerialDataFile* mpFile;    // borrowed; null until the process obtains its file
    int mHasPostRead;          // 1 once a post-read body was given
};

#endif
