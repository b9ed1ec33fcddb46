#ifndef ZK_FACTUAL_DATA_FILE_H
#define ZK_FACTUAL_DATA_FILE_H

// FactualDataFile: a data file whose records take effect at their own clock
// (class type 4). A record passes through three tables of the same shape:
// the model's reading function reads it into the read table, then either
// moves it at once to the data table (ReadTabToDataTab), where the getters
// and the post-read body find it, or keeps it aside in the buffer table
// (ReadTabToBufferTab) until its clock comes (BufferTabToDataTab). The two
// flags say whether the buffer and the data table hold a record yet.
//
// Invariant: the read, buffer and data tables always have the same number of
// fields with the same types, position by position: AddField declares a
// field in all three. The file owns the fields of the three tables.
//
// The reader process (the kernel's factual reading process that reads this
// file) and the record clock function are only kept here: the kernel never
// calls the record clock function, and the reader belongs to its events.

#include "kernel/io/SerialDataFile.h"

class FactualDataFile;
class Process;

// A model's reading function for a factual file; also the form of its record
// clock function.
using FactualReadFunction = int (*)(FactualDataFile*);

class FactualDataFile : public SerialDataFile {
public:
    // Read access, id -9 until ClassSymbol(int); both tables empty.
    FactualDataFile();
    FactualDataFile(int id, AccesTypeId access);
    // Frees the read and buffer fields, then the SerialDataFile part.
    ~FactualDataFile();

    // A field of that type in the read, buffer and data tables.
    void AddField(int position, ValueTypeId type);
    // Field i of the read and the buffer table, for the reading functions;
    // an index outside the table is reported by TabIndexOutOfRange.
    StructField* GetReadField(int i) const;
    StructField* GetBufferField(int i) const;

    void AssignReadNextEnrgtMethod(FactualReadFunction f) { mpReadNextEnrgt = f; }
    void AssignGetRecordClockValueMethod(FactualReadFunction f) { mpGetRecordClockValue = f; }
    FactualReadFunction GetRecordClockValueMethod() const { return mpGetRecordClockValue; }

    // Reads the next record through the reading function: -1 (end of file),
    // -9 (no record for now) and any count of at least the declared fields
    // are answered as is; a smaller count, or a reading function never
    // assigned, is reported by BadFileRead.
    int ReadNextEnrgt();

    // --- the read table (type checked: BadFieldValueType) ---
    int GetIntFieldReadValue(int i) const;
    float GetFloatFieldReadValue(int i) const;
    double GetDoubleFieldReadValue(int i) const;
    char* GetStringFieldReadValue(int i) const;

    // --- moving a record between the tables, field by field ---
    void ReadTabToBufferTab();
    void BufferTabToDataTab();
    void ReadTabToDataTab();
    int IsBufferEmpty() const { return mIsBufferEmpty; }
    void IsBufferEmpty(int f) { mIsBufferEmpty = f; }
    int IsDataEmpty() const { return mIsDataEmpty; }
    void IsDataEmpty(int f) { mIsDataEmpty = f; }

    Process* GetReaderProcess() const { return mpReaderProcess; }
    void SetReaderProcess(Process* p) { mpReaderProcess = p; }

private:
    void Init();
    // Copies from into to, field by field.
    static void CopyFields(Tableau<StructField*>& to, const Tableau<StructField*>& from);

    Tableau<StructField*> mReadFieldTab;                 // the record as last read; owned
    Tableau<StructField*> mBufferFieldTab;               // a record read ahead; owned
    FactualReadFunction mpGetRecordClockValue = nullptr; // the model's; kept, never called
    FactualReadFunction mpReadNextEnrgt = nullptr;       // the model's; null until assigned
    int mIsBufferEmpty;                                  // 1 until a record reaches the buffer
    int mIsDataEmpty;                                    // 1 until a record reaches the data table
    Process* mpReaderProcess = nullptr;                  // the reading process; not owned
};

#endif
