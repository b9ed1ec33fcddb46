#ifndef ZK_SERIAL_DATA_FILE_H
#define ZK_SERIAL_DATA_FILE_H

// SerialDataFile: a data file whose records a process reads one by one
// (class type 2). The kernel fixes the record's shape, an ordered table of
// typed fields declared with AddField, and keeps the values of the record
// last read; a reading function that the model supplies (on the sequential
// and factual kinds) reads the stream and fills the fields. The kernel never
// parses a record itself.
//
// Layout: the data field table holds the current record, position by
// position in the order of declaration; the file owns the fields (and their
// string buffers) and the three format texts. The formats are kept for the
// model's reading functions; the kernel only displays them. The record
// format is the key format, one blank and the data format, rebuilt whenever
// one of the two changes; the one-argument AssignFormat sets it alone.
//
// Like every file, a data file is a plain class deleted as its kind
// (DeleteFileInstances deletes sequential and factual files).

#include "kernel/io/File.h"
#include "kernel/io/StructField.h"

class SerialDataFile : public File {
public:
    // --- construction ---
    // Read access (a data file is read), id -9 until ClassSymbol(int).
    SerialDataFile();
    SerialDataFile(int id, AccesTypeId access);
    // Frees the fields and the formats, then the File part.
    ~SerialDataFile();

    // --- record shape ---
    // Appends a field of that type; the position is accepted and not used:
    // fields take positions 0, 1, 2 in the order of declaration.
    void AddField(int position, ValueTypeId type);
    int GetNbFields() const { return mNbFields; }
    // Field i of the current record, for the reading functions; an index
    // outside the table is reported by TabIndexOutOfRange.
    StructField* GetDataField(int i) const;

    // --- formats (the setters keep copies) ---
    // The record format only.
    void AssignFormat(const char* record);
    // Key, data and record = key, one blank, data.
    void AssignFormat(const char* key, const char* data);
    void AssignKeyFormat(const char* key);
    void AssignDataFormat(const char* data);
    char* GetFormat() const { return mpRecordFormat; }
    char* GetFormatKey() const { return mpKeyFormat; }
    char* GetFormatData() const { return mpDataFormat; }

    // --- reading ---
    void SetNbTopCommentLines(int n) { mNbTopCommentLines = n; }
    int GetNbTopCommentLines() const { return mNbTopCommentLines; }
    // Skips n whole lines of the open stream, however long (a last line
    // without its newline counts); stops early at the end of the file.
    void Skip(int n);

    // --- values of the current record (type checked: BadFieldValueType) ---
    int GetIntFieldValue(int i) const;
    float GetFloatFieldValue(int i) const;
    double GetDoubleFieldValue(int i) const;
    // The field's own buffer, not a copy.
    char* GetStringFieldValue(int i) const;

    // Debugging listing on standard output.
    void Display() const;

protected:
    // Field i of table, or TabIndexOutOfRange naming where.
    static StructField* FieldAt(const Tableau<StructField*>& table, int i, const char* where);
    // Field i of table when its type is type, else BadFieldValueType.
    StructField* TypedFieldAt(const Tableau<StructField*>& table, int i, ValueTypeId type,
                              const char* where) const;
    // Frees every field of table and empties it.
    static void DeleteFields(Tableau<StructField*>& table);

    Tableau<StructField*> mDataFieldTab; // the current record; owns its fields
    int mNbFields;                       // fields declared
    char* mpKeyFormat;                   // owned; "" initially
    char* mpDataFormat;                  // owned; "" initially
    char* mpRecordFormat;                // owned; key, blank, data (or set alone)
    int mNbTopCommentLines;              // lines skipped after opening

private:
    void Init();
    void RebuildRecordFormat();
};

// --- on a data file found by id (File::GetSerialDataFile: a sequential or a
// factual file, else BadSearchByFileId or BadFileType) ---

// The file's ReadNextEnrgt() by its kind.
int ReadNextEnrgt(int id);
int GetIntFieldValue(int id, int i);
float GetFloatFieldValue(int id, int i);
double GetDoubleFieldValue(int id, int i);
char* GetStringFieldValue(int id, int i);

#endif
