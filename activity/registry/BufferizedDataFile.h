#ifndef ZA_BUFFERIZED_DATA_FILE_H
#define ZA_BUFFERIZED_DATA_FILE_H

// BufferizedDataFile: a sequential data file (class type 6) that keeps two
// windows on its records, so that model code can use the current record,
// look back at the last M records consumed and ahead at the next P records
// not yet consumed, and sum a field over a range of either window (the
// demand of the next three periods, say).
//
// Windows. Each is a circular table of record texts, sized by the model's
// scope functions when the layer's reading process (ReadBufferizedDataFile-
// Process) starts the file:
// - memory: the current index is the slot of the record consumed last (-1
//   before any); the oldest slot, current + 1 wrapping to 0, is the one the
//   next consumed record overwrites; the record before slot i is in slot
//   i - 1, wrapping to M - 1;
// - prediction: the current index is the slot of the record read furthest
//   ahead; the nearest slot, current + 1 wrapping to 0, holds the next record
//   to consume; the slot after i is i + 1, wrapping to 0.
// An empty (or null) text in a slot means no record. A window that was never
// made (the file read without the process) counts as size 0, so every slot of
// it is invalid: the index reporters name that cause.
//
// Reading. The file installs its own read (BufferizedDataFile_ReadNextEnrgt)
// as the sequential file's reading function: the kind is the class type, not
// a virtual. A read scans the nearest predicted record into the data fields
// with the model's scan function, moves it into memory and reads one more
// line into its prediction slot; lines have any length (a carriage return is
// dropped, a line feed ends the line). Once the stream has ended and no
// predicted record is left, both windows are emptied (their slots null) and
// the read answers -1.
//
// Ownership: the file owns both tables and every text in them; texts are
// malloc'ed (CopyText) and freed with free. The Add/Set item operations take
// over the text they are given, and SetMemoryTab/SetPredictionTab take over
// the table, freeing the one they replace.
//
// Sums: one template over the window and the value type writes the six sums
// (float sums in single precision); each has three free forms (by file id,
// by full name, and Common on the file itself). Scanning refills the fields,
// so after a sum they hold the last record of the range.

#include "kernel/io/SequentialDataFile.h"

class BufferizedDataFile;

// The model's scan function: turns one record text into the values of the
// file's data fields and answers the number of fields read (0 or less: none).
using BufferizedScanFunction = int (*)(BufferizedDataFile*, char*);
// The model's scope functions: the size of a window for a file class id.
using BufferizedScopeFunction = int (*)(int);

// The six sums: window, value type name, value type.
#define ZA_BUFFERED_SUMS(X)           \
    X(Memory, Int, int)               \
    X(Memory, Float, float)           \
    X(Memory, Double, double)         \
    X(Prediction, Int, int)           \
    X(Prediction, Float, float)       \
    X(Prediction, Double, double)

class BufferizedDataFile : public SequentialDataFile {
public:
    // --- construction ---
    // The sequential file's constructors, class type 6, no windows, memory
    // index 0, prediction index -1, and this file's own read installed. The
    // scan and scope functions are left for the model to assign.
    BufferizedDataFile();
    BufferizedDataFile(int id, AccesTypeId access);
    // Traces under "-M", frees both windows and their texts.
    ~BufferizedDataFile();

    // --- the model's functions ---
    // A file read, or started by the reading process, before its function is
    // assigned ends the run with a message naming the file and the function.
    void AssignScanNextEnrgtMethod(BufferizedScanFunction f) { mpScanNextEnrgt = f; }
    int ScanNextEnrgt(char* text);
    void AssignSetMemoryScopeMethod(BufferizedScopeFunction f) { mpSetMemoryScope = f; }
    void AssignSetPredictionScopeMethod(BufferizedScopeFunction f) { mpSetPredictionScope = f; }
    // The scope function's answer; the tables are not sized here.
    int SetMemoryScope(int classId);
    int SetPredictionScope(int classId);

    // --- memory window ---
    Tableau<char*>* GetMemoryTab() const { return mpMemoryTab; }
    void SetMemoryTab(Tableau<char*>* table);
    // Appends the text, taken over; makes the table when there is none.
    void AddMemoryTabItem(char* text);
    // Frees the text in slot i and stores text there (taken over); i at or
    // beyond the size: InvalidIndexForMemory; negative: TabIndexOutOfRange.
    void SetMemoryTabItem(int i, char* text);
    int GetMemoryCurrentRecordIndex() const { return mMemoryCurrentRecordIndex; }
    void SetMemoryCurrentRecordIndex(int i) { mMemoryCurrentRecordIndex = i; }
    void UpdateMemoryCurrentRecordIndex();
    int GetMemoryOldestRecordIndex() const;
    int GetMemoryPreviousRecordIndex(int i) const;

    // --- prediction window ---
    Tableau<char*>* GetPredictionTab() const { return mpPredictionTab; }
    void SetPredictionTab(Tableau<char*>* table);
    void AddPredictionTabItem(char* text);
    void SetPredictionTabItem(int i, char* text);
    // The text in slot i, not a copy; i at or beyond the size:
    // InvalidIndexForPrediction; negative: TabIndexOutOfRange.
    char* GetPredictionTabItem(int i) const;
    int GetPredictionCurrentRecordIndex() const { return mPredictionCurrentRecordIndex; }
    void SetPredictionCurrentRecordIndex(int i) { mPredictionCurrentRecordIndex = i; }
    void UpdatePredictionCurrentRecordIndex();
    int GetPredictionNearestRecordIndex() const;
    int GetPredictionNextRecordIndex(int i) const;

    // --- the stream ---
    int IsEndOfFileReached() const { return mEndOfFile; }
    void IsEndOfFileReached(int flag) { mEndOfFile = flag; }
    // The next line of the open stream, whole (a new malloc'ed text that the
    // caller owns): a carriage return is dropped, a line feed ends the line
    // and is not kept; the end of the stream ends the line and sets the
    // end-of-file flag. Once the flag is set nothing is read: the line is "".
    char* ReadRecordLine();

    // --- debugging listings on standard output ---
    void DisplayMemoryTab() const;
    void DisplayPredictionTab() const;

    // --- sums of field f over a range of a window ---
    // Memory: 0 is the record consumed last, bounds 0 to M - 1; slots without
    // a record count 0. Prediction: 1 is the nearest record, bounds 1 to P;
    // a slot without a record ends the run (NotEnoughRecordsForPredictionInBDFile).
#define ZA_DECLARE_SUM(Window, Name, Type) Type SumUp##Window##Name##FieldValue(int field, int lower, int upper);
    ZA_BUFFERED_SUMS(ZA_DECLARE_SUM)
#undef ZA_DECLARE_SUM

    // The file's own read, installed as its reading function.
    friend int BufferizedDataFile_ReadNextEnrgt(SequentialDataFile* file);

private:
    void Init();
    // The size of a window, 0 when it was never made.
    static int SizeOf(const Tableau<char*>* table) { return table != nullptr ? table->size() : 0; }
    // Frees every text of the table (slots left null).
    static void FreeTexts(Tableau<char*>* table);
    [[noreturn]] void MissingFunction(const char* role, const char* setter) const;

    BufferizedScanFunction mpScanNextEnrgt = nullptr;        // the model's; null until assigned
    BufferizedScopeFunction mpSetMemoryScope = nullptr;      // the model's; null until assigned
    BufferizedScopeFunction mpSetPredictionScope = nullptr;  // the model's; null until assigned
    Tableau<char*>* mpMemoryTab = nullptr;      // owned, with its texts; null until made
    Tableau<char*>* mpPredictionTab = nullptr;  // owned, with its texts; null until made
    int mMemoryCurrentRecordIndex = 0;          // slot of the record consumed last
    int mPredictionCurrentRecordIndex = -1;     // slot of the record read furthest ahead
    int mEndOfFile = 0;                         // 1 once the stream has ended
};

// Reads a record of a buffered file (the algorithm above); the reading
// function that the file installs on itself.
int BufferizedDataFile_ReadNextEnrgt(SequentialDataFile* file);

// --- the sums, as free functions ---
// By the id of a registered file (none: BadSearchByFileId), by the full name
// of a registered file (none: the run ends with a message naming it), and on
// the file given (Common..., which reports a negative slot under its own
// name). A file found that is not a buffered data file: BadFileType with its
// class type.
#define ZA_DECLARE_FREE_SUMS(Window, Name, Type)                                             \
    Type SumUp##Window##Name##FieldValue(int fileId, int field, int lower, int upper);      \
    Type SumUp##Window##Name##FieldValue(const char* fullName, int field, int lower, int upper); \
    Type CommonSumUp##Window##Name##FieldValue(BufferizedDataFile* file, int field, int lower, int upper);
ZA_BUFFERED_SUMS(ZA_DECLARE_FREE_SUMS)
#undef ZA_DECLARE_FREE_SUMS

// End-of-run deletion of the registered files, from the newest to the oldest,
// each as its kind: sequential, factual, output and buffered data files;
// lexical input files and plain serial data files stay registered. Unlike the
// kernel's DeleteFileInstances it leaves the design of experiments, which
// outlives the layer's teardown.
void C_DeleteFileInstances();

#endif
