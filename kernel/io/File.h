#ifndef ZK_FILE_H
#define ZK_FILE_H

// File: the root of every file the kernel touches (lexical input files handed
// to the parsers, data files read by processes, output files written by the
// output specifications).
//
// Files are plain classes without virtual functions: the kind is the code
// mClassType, which each constructor of a chain overwrites with its own, and
// code switches on it (DeleteFileInstances deletes each file as its kind).
// Every file registers itself in File::mpInstanceTab on construction and
// removes itself on destruction, so the registry always lists exactly the
// live files, oldest first.
//
// The three names are heap copies owned by the file; the stream is open
// (state 1) between Open and Close.

#include <cstdio>

#include "platform/Tableau.h"

// Kind of a file object; a plain File holds 0.
enum FileClassType : int {
    PLAIN_FILE = 0,
    LEXICAL_INPUT_FILE = 1,
    SERIAL_DATA_FILE = 2,
    SEQUENTIAL_DATA_FILE = 3,
    FACTUAL_DATA_FILE = 4,
    OUTPUT_FILE = 5,
    BUFFERED_DATA_FILE = 6 // the activity layer's
};

// Access type, fixed at construction (spelled so).
enum AccesTypeId : int { READ_ACCESS = 1, WRITE_ACCESS = 2 };

// Opening of a written file: APPEND opens with "a+"; any other value (NEW for
// output files, 0 for lexical input files) truncates with "w+".
enum OutputMode : int { APPEND = 1, NEW = 2 };

// Open state of a file.
const int FILE_OPEN = 1;
const int FILE_CLOSED = 2;

class File {
public:
    // --- construction ---
    // Closed, kind 0, names "", registered; id, access type and output mode
    // are left at -9, 0 and 0 (a data file sets its id with ClassSymbol(int)).
    File();
    // Reports BadFileOpenMode for an access type other than 1 and 2.
    File(int id, AccesTypeId access, OutputMode mode);
    // Closes the file, frees its names and deregisters it.
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // --- stream ---
    // Opens the full name with "r" (read access), "a+" (APPEND) or "w+";
    // reports BadFileName when the stream cannot be opened.
    void Open();
    // Closes an open stream; the state becomes closed in every case.
    void Close();
    FILE* GetPhysicalFile() const { return mpFile; }
    int State() const { return mState; }

    // --- identity ---
    int ClassType() const { return mClassType; }
    int ClassSymbol() const { return mClassSymbol; }
    void ClassSymbol(int id) { mClassSymbol = id; }
    int AccesType() const { return mAccesType; }
    int GetOutputMode() const { return mOutputMode; }

    // --- names (the setters keep copies) ---
    void AssignFullName(const char* name);
    // Set the path, respectively the simple name; once both are set the full
    // name becomes path followed by simple name, without separator.
    void AssignPhysicalPath(const char* path);
    void AssignSimpleName(const char* name);
    char* GetPhysicalPath() const { return mpPath; }
    char* GetFullName() const { return mpFullName; }
    char* GetSimpleName() const { return mpSimpleName; }
    int PathSpecified() const { return mpPath[0] != '\0' ? 1 : 0; }
    int FullNameSpecified() const { return mpFullName[0] != '\0' ? 1 : 0; }
    int SimpleNameSpecified() const { return mpSimpleName[0] != '\0' ? 1 : 0; }
    int FileNameSpecified() const;
    // A new text (the caller frees it with free): the full name, else path
    // and simple name, else null.
    char* GetFileName() const;

    // --- registry ---
    // The oldest registered file with that id; reports BadSearchByFileId.
    static File* GetFile(int id);
    // GetFile(id) when it is a sequential or factual data file; any other
    // kind is reported with BadFileType.
    static File* GetSerialDataFile(int id);

    // --- debugging listings on standard output ---
    void Display() const;
    void DisplayNames() const;

    static Tableau<File*> mpInstanceTab; // every live file, in construction order
    static int mInstanceNumber;          // number of live files
    static int getNbConst() { return _nbConst; }
    static int getNbDest() { return _nbDest; }
    static int _nbConst;                 // constructions, for the memory report
    static int _nbDest;                  // destructions, for the memory report

protected:
    // Full name = path + simple name, once both are set.
    void ComposeFullName();

    FILE* mpFile = nullptr;    // null until Open
    int mClassSymbol;          // the id by which processes and model code find the file
    int mClassType;            // FileClassType of the most derived constructor
    char* mpPath;              // owned; "" by default
    char* mpFullName;          // owned; the name given to fopen
    char* mpSimpleName;        // owned; the name without directory
    int mAccesType;            // AccesTypeId
    int mOutputMode;           // OutputMode
    int mState = FILE_CLOSED;  // FILE_OPEN or FILE_CLOSED

private:
    void Register();
};

// Forwards to File::GetSerialDataFile.
File* GetSerialDataFile(int id);

// End-of-run deletion of the registered files, from the newest to the
// oldest, each as its kind: sequential data files, factual data files and
// output files are deleted; lexical input files, serial data files and the
// activity layer's buffered files stay. Then the current design of
// experiments, if any (DeleteExpeSpecifications): none is current after.
void DeleteFileInstances();

// Deletes f as its kind when it is one of the kernel's deletable kinds
// (sequential, factual, output) and answers whether it did; files of other
// kinds stay. The end-of-run deletions of the kernel and of the layer share it.
bool DeleteKernelFile(File* f);

#endif
