/*
 * Holds the current record of a data file as a table of typed fields, together with the format
 * texts. Fields are declared first, a reading function then fills them through GetDataField, and
 * the typed getters check index and type before handing a value out. The functions at the end find
 * a file by id and pass the call on to it.
 */
#include "kernel/io/SerialDataFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kernel/io/FactualDataFile.h"
#include "kernel/io/SequentialDataFile.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/OutputReporters.h"

namespace {

unsigned long SerialDataFileAddress(const void* p)
{
    return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p));
}

void ReplaceFormat(char*& field, const char* text)
{
    // Copied before the old text is freed, so text may be the field's own present content, as when
    // GetFormat's answer is assigned back.
    char* copy = CopyText(text);
    free(field);
    field = copy;
}

} // namespace

SerialDataFile::SerialDataFile() : File()
{
    // A data file is read: opening it with "w+" would empty the model's file.
    mAccesType = READ_ACCESS;
    Init();
}

SerialDataFile::SerialDataFile(int id, AccesTypeId access) : File(id, access, static_cast<OutputMode>(0))
{
    Init();
}

void SerialDataFile::Init()
{
    mClassType = SERIAL_DATA_FILE;
    mNbFields = 0;
    // The formats start as allocated empty texts rather than null: RebuildRecordFormat builds a
    // std::string from the key, and ReplaceFormat and the destructor free whatever is there.
    mpKeyFormat = CopyText("");
    mpDataFormat = CopyText("");
    mpRecordFormat = CopyText("");
    mNbTopCommentLines = 0;
    if (g_ZK_TraceNewDelMode)
        printf("\n... particularisation en 'SerialDataFile' : %lx", SerialDataFileAddress(this));
}

SerialDataFile::~SerialDataFile()
{
    if (g_ZK_TraceNewDelMode)
        printf("\nDestruction d'une instance de 'SerialDataFile' : %lx de classe %d", SerialDataFileAddress(this),
               mClassSymbol);
    // The table holds bare pointers, so the fields have to be deleted one by one.
    DeleteFields(mDataFieldTab);
    free(mpKeyFormat);
    free(mpDataFormat);
    free(mpRecordFormat);
}

// --- record shape -------------------------------------------------------------------

void SerialDataFile::AddField(int position, ValueTypeId type)
{
    mDataFieldTab.push_back(new StructField(type));
    // Kept equal to the table's size. SequentialDataFile::ReadNextEnrgt compares the reading
    // function's count with it, so a field added to the table by another way would escape that
    // check.
    ++mNbFields;
}

StructField* SerialDataFile::FieldAt(const Tableau<StructField*>& table, int i, const char* where)
{
    // Valid indexes run from 0 to size - 1: with 3 fields, 2 is accepted while 3 and -1 are
    // reported.
    if (i < 0 || i >= table.size())
        TabIndexOutOfRange(TAB_INDEX_OUT_OF_RANGE, where, table, i, true);
    return table[i];
}

StructField* SerialDataFile::TypedFieldAt(const Tableau<StructField*>& table, int i, ValueTypeId type,
                                          const char* where) const
{
    // The index is checked first, since the type can only be read from a field that exists. The
    // types must be equal: nothing is converted, so asking for a DOUBLE on a FLOAT field is
    // reported.
    StructField* f = FieldAt(table, i, where);
    if (f->type != type)
        BadFieldValueType(const_cast<SerialDataFile*>(this), i);
    return f;
}

void SerialDataFile::DeleteFields(Tableau<StructField*>& table)
{
    for (int i = 0; i < table.size(); ++i)
        delete table[i];
    // Emptied after the deletions so that no dangling pointer stays in the table. The declared
    // count mNbFields is not touched here.
    table.erase();
}

StructField* SerialDataFile::GetDataField(int i) const
{
    return FieldAt(mDataFieldTab, i, "SerialDataFile::GetDataField");
}

// --- formats ------------------------------------------------------------------------

void SerialDataFile::RebuildRecordFormat()
{
    // Key "%d" and data "%f" give "%d %f". The blank is added even when one part is empty, so an
    // empty key gives " %f".
    ReplaceFormat(mpRecordFormat, (std::string(mpKeyFormat) + " " + mpDataFormat).c_str());
}

void SerialDataFile::AssignFormat(const char* record)
{
    // The key and data formats stay as they were, so a later AssignKeyFormat or AssignDataFormat
    // replaces this text with one joined from them.
    ReplaceFormat(mpRecordFormat, record);
}

void SerialDataFile::AssignFormat(const char* key, const char* data)
{
    ReplaceFormat(mpKeyFormat, key);
    ReplaceFormat(mpDataFormat, data);
    // Joined once, after both parts are in place.
    RebuildRecordFormat();
}

void SerialDataFile::AssignKeyFormat(const char* key)
{
    ReplaceFormat(mpKeyFormat, key);
    RebuildRecordFormat();
}

void SerialDataFile::AssignDataFormat(const char* data)
{
    ReplaceFormat(mpDataFormat, data);
    RebuildRecordFormat();
}

// --- reading -------------------------------------------------------------------------

void SerialDataFile::Skip(int n)
{
    // Character by character to each newline, so that a line counts once
    // whatever its length.
    for (int skipped = 0; skipped < n; ++skipped) {
        // An int, not a char: EOF lies outside the range of values fgetc gives for characters, and
        // a char could not tell the two apart.
        int c;
        do
            c = fgetc(mpFile);
        while (c != '\n' && c != EOF);
        // Without this exit a large n would go on calling fgetc at the end of the file. A count of
        // zero or less reads nothing.
        if (c == EOF)
            return;
    }
}

// --- values ----------------------------------------------------------------------------

int SerialDataFile::GetIntFieldValue(int i) const
{
    return TypedFieldAt(mDataFieldTab, i, INT, "SerialDataFile::GetIntFieldValue")->value.i;
}

float SerialDataFile::GetFloatFieldValue(int i) const
{
    return TypedFieldAt(mDataFieldTab, i, FLOAT, "SerialDataFile::GetFloatFieldValue")->value.f;
}

double SerialDataFile::GetDoubleFieldValue(int i) const
{
    return TypedFieldAt(mDataFieldTab, i, DOUBLE, "SerialDataFile::GetDoubleFieldValue")->value.d;
}

char* SerialDataFile::GetStringFieldValue(int i) const
{
    // The pointer leads into the field itself: its text changes when the field is filled again,
    // and it dangles once the file is deleted. A caller that keeps the text must copy it.
    return TypedFieldAt(mDataFieldTab, i, STRING, "SerialDataFile::GetStringFieldValue")->value.s;
}

// --- listing -----------------------------------------------------------------------------

void SerialDataFile::Display() const
{
    const char* rule = "\n   -------------------------------";
    printf("\n%s", rule);
    printf("\n   -     Fichier  Sequentiel     -");
    printf("%s", rule);
    printf("\n  .Instance   : %lx", SerialDataFileAddress(this));
    printf("\n  .Nb instance  : %d", mInstanceNumber);
    printf("\n  .Cl. Symbol   : %d", mClassSymbol);
    printf("\n  .Type classe  : %d (par=1, seq=2)  ", mClassType);
    printf("%s", rule);
    printf("\n  .Nom fichier  : %s", mpFullName);
    printf("\n  .Format clé   : %s", mpKeyFormat);
    printf("\n  .Format data  : %s", mpDataFormat);
    printf("\n  .Format enreg.: %s", mpRecordFormat);
    printf("\n  .Mode ouvert. : %d (lec=1, ecr=2)  ", mAccesType);
    printf("\n  .Etat fichier : %d (open=1,close=2)", mState);
    printf("%s", rule);
    for (int i = 0; i < mDataFieldTab.size(); ++i) {
        const StructField* f = mDataFieldTab[i];
        switch (f->type) {
        case INT:
            printf("\n  .Champ (Entier) %d : %13d.  ", i, f->value.i);
            break;
        case FLOAT:
            printf("\n  .Champ (Float)  %d : %13.5f.", i, f->value.f);
            break;
        case DOUBLE:
            printf("\n  .Champ (Double) %d : %13.5f.", i, f->value.d);
            break;
        case STRING:
            printf("\n  .Champ (String) %d : %s.", i, f->value.s);
            break;
        // A field of another type prints no line, but i still advances, so the numbers shown
        // remain the positions the getters take.
        default:
            break;
        }
    }
    printf("\n   -------------------------------\n\n");
}

// --- by id -----------------------------------------------------------------------------------

int ReadNextEnrgt(int id)
{
    File* f = File::GetSerialDataFile(id);
    // ReadNextEnrgt is not declared in SerialDataFile, so the class type decides the cast.
    // Everything that is not factual is taken as sequential, which holds as long as
    // GetSerialDataFile answers those two kinds only.
    if (f->ClassType() == FACTUAL_DATA_FILE)
        return static_cast<FactualDataFile*>(f)->ReadNextEnrgt();
    return static_cast<SequentialDataFile*>(f)->ReadNextEnrgt();
}

int GetIntFieldValue(int id, int i)
{
    return static_cast<SerialDataFile*>(File::GetSerialDataFile(id))->GetIntFieldValue(i);
}

float GetFloatFieldValue(int id, int i)
{
    return static_cast<SerialDataFile*>(File::GetSerialDataFile(id))->GetFloatFieldValue(i);
}

double GetDoubleFieldValue(int id, int i)
{
    return static_cast<SerialDataFile*>(File::GetSerialDataFile(id))->GetDoubleFieldValue(i);
}

char* GetStringFieldValue(int id, int i)
{
    return static_cast<SerialDataFile*>(File::GetSerialDataFile(id))->GetStringFieldValue(i);
}
