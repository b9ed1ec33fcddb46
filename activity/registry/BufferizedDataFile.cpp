/*
 * Keeps a sliding view of a sequential file in two circular tables of record texts, one behind the
 * current record and one ahead of it. A read takes the nearest text ahead, scans it into the data
 * fields, copies it into memory and refills the freed slot from the stream, so one step moves both
 * windows. The sums walk a range of either window and rescan each text through the same model
 * function, sharing the data fields with the read. The scan function has to be assigned and the
 * windows filled before the first read.
 */
#include "activity/registry/BufferizedDataFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "activity/registry/LayerReporters.h"
#include "kernel/io/FactualDataFile.h"
#include "kernel/io/OutputFile.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/OutputReporters.h"

namespace {

// The result is meant for the %lx of the traces; it is not turned back into a pointer.
unsigned long Address(const void* p)
{
    return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p));
}

// i + 1, wrapping to 0 at size: the slot after i in a circular window.
int NextSlot(int i, int size)
{
    // With size 3, slot 1 gives 2 and slot 2 gives 0. An index of -1, meaning nothing stored yet,
    // gives 0, so the first record needs no special case.
    return i + 1 == size ? 0 : i + 1;
}

// i - 1, wrapping to size - 1 below 0: the slot before i.
int PreviousSlot(int i, int size)
{
    // With size 3, slot 2 gives 1 and slot 0 gives 2.
    return i - 1 < 0 ? size - 1 : i - 1;
}

// The text in slot i of a window; a slot outside it is reported through
// TabIndexOutOfRange under where (a negative slot always, since no window
// reporter names one).
char* TextAt(const Tableau<char*>* table, int i, const char* where)
{
    // A null table takes this branch too, whatever i is, so the access below relies on the
    // reporter not returning.
    if (i < 0 || table == nullptr || i >= table->size())
        TabIndexOutOfRange(TAB_INDEX_OUT_OF_RANGE, where, table, i, true);
    return (*table)[i];
}

// The heading is used as a printf format and must hold exactly one %lx, for the table's address. A
// null table prints the heading and the closing rule only; a null text prints as an empty one.
void DisplayWindow(const char* heading, const Tableau<char*>* table, int current)
{
    printf(heading, Address(table));
    for (int i = 0; table != nullptr && i < table->size(); ++i) {
        const char* text = (*table)[i];
        printf("\n[%d] %s %s", i, text != nullptr ? text : "", i == current ? " <-" : "   ");
    }
    printf("\n-----------------------------------\n");
}

// Ends the run from a layer function that is not a reporter: the message is
// already written.
[[noreturn]] void EndRun()
{
    fflush(stdout);
    exit(Z_EXIT_FAILURE);
}

} // namespace

// --- construction --------------------------------------------------------------------------

BufferizedDataFile::BufferizedDataFile() : SequentialDataFile()
{
    Init();
}

BufferizedDataFile::BufferizedDataFile(int id, AccesTypeId access) : SequentialDataFile(id, access)
{
    Init();
}

void BufferizedDataFile::Init()
{
    // Runs after the base constructor, so these settings replace the ones made there. AsBuffered
    // and C_DeleteFileInstances test this class type before they cast a File to this class.
    mClassType = BUFFERED_DATA_FILE;
    AssignReadNextEnrgtMethod(BufferizedDataFile_ReadNextEnrgt);
}

BufferizedDataFile::~BufferizedDataFile()
{
    if (g_ZK_TraceNewDelMode)
        printf("\nDestruction d'une instance de 'BufferizedDataFile' : %lx", Address(this));
    // Setting a null table frees the texts and then the table; a window that was never made is
    // already null and returns at once.
    SetMemoryTab(nullptr);
    SetPredictionTab(nullptr);
}

// Deleting a table frees only its array of pointers, so this has to come first. The slots are
// nulled because the table may live on, as it does at the end of the file, and a second call then
// frees nothing twice.
void BufferizedDataFile::FreeTexts(Tableau<char*>* table)
{
    for (int i = 0; table != nullptr && i < table->size(); ++i) {
        free((*table)[i]);
        (*table)[i] = nullptr;
    }
}

// --- the model's functions ---------------------------------------------------------------

void BufferizedDataFile::MissingFunction(const char* role, const char* setter) const
{
    printf("\n!!! Le fichier de données tamponné '%s' (classe %d) est lu sans %s :", mpFullName, mClassSymbol, role);
    printf("\n!!! elle se donne par %s avant la lecture.\n", setter);
    EndRun();
}

int BufferizedDataFile::ScanNextEnrgt(char* text)
{
    // MissingFunction does not return, so the call below is reached only with a function assigned.
    if (mpScanNextEnrgt == nullptr)
        MissingFunction("fonction d'analyse des enregistrements", "AssignScanNextEnrgtMethod");
    return mpScanNextEnrgt(this, text);
}

int BufferizedDataFile::SetMemoryScope(int classId)
{
    if (mpSetMemoryScope == nullptr)
        MissingFunction("fonction de taille de la mémorisation", "AssignSetMemoryScopeMethod");
    // The answer is passed on as it is, without a range check; the caller sizes the window from
    // it.
    return mpSetMemoryScope(classId);
}

int BufferizedDataFile::SetPredictionScope(int classId)
{
    if (mpSetPredictionScope == nullptr)
        MissingFunction("fonction de taille de la prédiction", "AssignSetPredictionScopeMethod");
    return mpSetPredictionScope(classId);
}

// --- memory window --------------------------------------------------------------------------

void BufferizedDataFile::SetMemoryTab(Tableau<char*>* table)
{
    // Without this test, setting the table already held would free it and then keep a pointer to
    // it.
    if (table == mpMemoryTab)
        return;
    FreeTexts(mpMemoryTab);
    delete mpMemoryTab;
    mpMemoryTab = table;
}

// Each call makes the window one slot longer, so the number of calls sets the size at which the
// indexes wrap: three calls give slots 0 to 2. The current index is not moved.
void BufferizedDataFile::AddMemoryTabItem(char* text)
{
    if (mpMemoryTab == nullptr)
        mpMemoryTab = new Tableau<char*>();
    mpMemoryTab->push_back(text);
}

void BufferizedDataFile::SetMemoryTabItem(int i, char* text)
{
    if (i < 0)
        TabIndexOutOfRange(TAB_INDEX_OUT_OF_RANGE, "BufferizedDataFile::SetMemoryTabItem", mpMemoryTab, i, true);
    // A window never made has size 0, so any i from 0 up is reported here and the null table is
    // not reached.
    if (i >= SizeOf(mpMemoryTab))
        InvalidIndexForMemory(this, i);
    // The old text is freed before the new one is stored, so text must not be the pointer already
    // in the slot.
    free((*mpMemoryTab)[i]);
    (*mpMemoryTab)[i] = text;
}

// Moves on to the slot just filled, so it comes after the store. With 3 slots the index runs -1,
// 0, 1, 2, 0.
void BufferizedDataFile::UpdateMemoryCurrentRecordIndex()
{
    mMemoryCurrentRecordIndex = NextSlot(mMemoryCurrentRecordIndex, SizeOf(mpMemoryTab));
}

// Computes the slot that UpdateMemoryCurrentRecordIndex would move to, without moving. While the
// window is still filling, that slot holds no record yet; with a single slot it is the current
// one.
int BufferizedDataFile::GetMemoryOldestRecordIndex() const
{
    return NextSlot(mMemoryCurrentRecordIndex, SizeOf(mpMemoryTab));
}

int BufferizedDataFile::GetMemoryPreviousRecordIndex(int i) const
{
    return PreviousSlot(i, SizeOf(mpMemoryTab));
}

// --- prediction window ----------------------------------------------------------------------

void BufferizedDataFile::SetPredictionTab(Tableau<char*>* table)
{
    // As for the memory table, setting the table already held must not free it.
    if (table == mpPredictionTab)
        return;
    FreeTexts(mpPredictionTab);
    delete mpPredictionTab;
    mpPredictionTab = table;
}

void BufferizedDataFile::AddPredictionTabItem(char* text)
{
    if (mpPredictionTab == nullptr)
        mpPredictionTab = new Tableau<char*>();
    mpPredictionTab->push_back(text);
}

void BufferizedDataFile::SetPredictionTabItem(int i, char* text)
{
    if (i < 0)
        TabIndexOutOfRange(TAB_INDEX_OUT_OF_RANGE, "BufferizedDataFile::SetPredictionTabItem", mpPredictionTab, i,
                           true);
    // Also catches a window never made, whose size is 0, before the null table is used.
    if (i >= SizeOf(mpPredictionTab))
        InvalidIndexForPrediction(this, i);
    free((*mpPredictionTab)[i]);
    (*mpPredictionTab)[i] = text;
}

// The pointer stays valid only until the slot is set again or the window is freed; a caller that
// needs the text longer has to copy it first.
char* BufferizedDataFile::GetPredictionTabItem(int i) const
{
    if (i < 0)
        TabIndexOutOfRange(TAB_INDEX_OUT_OF_RANGE, "BufferizedDataFile::GetPredictionTabItem", mpPredictionTab, i,
                           true);
    if (i >= SizeOf(mpPredictionTab))
        InvalidIndexForPrediction(const_cast<BufferizedDataFile*>(this), i);
    return (*mpPredictionTab)[i];
}

// Has the same effect as storing the nearest slot as the current one: with 4 slots, 3 becomes 0.
void BufferizedDataFile::UpdatePredictionCurrentRecordIndex()
{
    mPredictionCurrentRecordIndex = NextSlot(mPredictionCurrentRecordIndex, SizeOf(mpPredictionTab));
}

// The slot after the furthest record is the nearest one because the window is kept full: with 3
// slots and current index 2, the records ahead lie in slots 0, 1, 2 in that order.
int BufferizedDataFile::GetPredictionNearestRecordIndex() const
{
    return NextSlot(mPredictionCurrentRecordIndex, SizeOf(mpPredictionTab));
}

int BufferizedDataFile::GetPredictionNextRecordIndex(int i) const
{
    return NextSlot(i, SizeOf(mpPredictionTab));
}

// --- the stream -----------------------------------------------------------------------------

char* BufferizedDataFile::ReadRecordLine()
{
    std::string line;
    while (!mEndOfFile) {
        // Kept as an int so that EOF stays distinct from every byte value.
        int c = fgetc(mpFile);
        if (c == EOF)
            mEndOfFile = 1;
        else if (c == '\n')
            break;
        else if (c != '\r')
            line.push_back(static_cast<char>(c));
    }
    // A last line without a line feed is still returned whole, with the flag already set; the flag
    // alone therefore does not mean that the line is empty.
    return CopyText(line.c_str());
}

// With 3 prediction slots and current index 2, a read scans slot 0, puts the new line there and
// makes 0 the current index, so slot 1 is the nearest for the next read.
int BufferizedDataFile_ReadNextEnrgt(SequentialDataFile* file)
{
    BufferizedDataFile* f = static_cast<BufferizedDataFile*>(file);
    // The nearest predicted record becomes the current one ...
    int n = f->GetPredictionNearestRecordIndex();
    char* text = f->GetPredictionTabItem(n);
    int answer = f->ScanNextEnrgt(text);
    // Memory needs its own copy, since setting the prediction slot below frees text. The copy is
    // made after the scan, so it keeps the text as the scan function leaves it.
    f->SetMemoryTabItem(f->GetMemoryOldestRecordIndex(), CopyText(text));
    f->UpdateMemoryCurrentRecordIndex();
    // ... and one more line is read ahead into its slot.
    int ended = f->IsEndOfFileReached();
    char* line = f->ReadRecordLine();
    // The flag is compared with its value before the read, so the message appears only on the read
    // that meets the end.
    if (!ended && f->IsEndOfFileReached() && g_ZK_TraceWarnings == 1)
        printf("\n!! EOF REACHED !!");
    f->SetPredictionTabItem(n, line);
    f->SetPredictionCurrentRecordIndex(n);
    // The end of the stream does not end the reading: with 3 slots, records may still wait ahead.
    // Only when the nearest slot is empty too does the read answer -1, in place of the scan's own
    // answer, even though a record has just been scanned.
    if (f->IsEndOfFileReached()) {
        const char* next = f->GetPredictionTabItem(f->GetPredictionNearestRecordIndex());
        if (next == nullptr || next[0] == '\0') {
            // No record left: the windows keep their slots, without texts;
            // the fields keep the record scanned above, the file's last.
            BufferizedDataFile::FreeTexts(f->mpMemoryTab);
            BufferizedDataFile::FreeTexts(f->mpPredictionTab);
            return -1;
        }
    }
    return answer;
}

// --- displays -------------------------------------------------------------------------------

void BufferizedDataFile::DisplayMemoryTab() const
{
    DisplayWindow("\n--------MemoryTab (%lx)--------", mpMemoryTab, mMemoryCurrentRecordIndex);
}

void BufferizedDataFile::DisplayPredictionTab() const
{
    DisplayWindow("\n------PredictionTab (%lx)------", mpPredictionTab, mPredictionCurrentRecordIndex);
}

// --- sums -----------------------------------------------------------------------------------

namespace {

// The value of a data field, read as T without a type test.
template <class T>
T FieldValue(const StructField* field);
// No conversion takes place: T picks the member that is read, so the caller must ask for the type
// the field really holds.
template <>
int FieldValue<int>(const StructField* field)
{
    return field->value.i;
}
template <>
float FieldValue<float>(const StructField* field)
{
    return field->value.f;
}
template <>
double FieldValue<double>(const StructField* field)
{
    return field->value.d;
}

// The memory window: record 0 is the one consumed last, going back in time;
// a slot without a record counts 0.
struct MemoryWindow {
    static void CheckBounds(BufferizedDataFile& f, int lower, int upper)
    {
        // With 3 slots, records 0 to 2 are accepted; with no window the highest valid bound is -1,
        // so upper 0 is already reported.
        int size = f.GetMemoryTab() != nullptr ? f.GetMemoryTab()->size() : 0;
        if (lower < 0)
            InvalidLowerBoundForMemory(&f, lower, 0);
        if (upper > size - 1)
            InvalidUpperBoundForMemory(&f, upper, size - 1);
    }
    static const Tableau<char*>* Table(const BufferizedDataFile& f) { return f.GetMemoryTab(); }
    // Steps back lower times from the current slot: with 4 slots, current slot 1 and lower 2, it
    // goes 1, 0, 3. If the current index is -1 and lower is 0, the answer is -1, which TextAt
    // reports instead of counting 0.
    static int First(const BufferizedDataFile& f, int lower)
    {
        int slot = f.GetMemoryCurrentRecordIndex();
        for (int k = 0; k < lower; ++k)
            slot = f.GetMemoryPreviousRecordIndex(slot);
        return slot;
    }
    static int Following(const BufferizedDataFile& f, int slot) { return f.GetMemoryPreviousRecordIndex(slot); }
    // Empty slots are normal here until enough records have been consumed, so the sum goes on.
    static void NoRecord(BufferizedDataFile&) {}
};

// The prediction window: record 1 is the nearest, going forward; a slot
// without a record means the file has too few left.
struct PredictionWindow {
    static void CheckBounds(BufferizedDataFile& f, int lower, int upper)
    {
        // Numbering starts at 1, so with 3 slots records 1 to 3 are accepted and upper may equal
        // the size.
        int size = f.GetPredictionTab() != nullptr ? f.GetPredictionTab()->size() : 0;
        if (lower < 1)
            InvalidLowerBoundForPrediction(&f, lower, 1);
        if (upper > size)
            InvalidUpperBoundForPrediction(&f, upper, size);
    }
    static const Tableau<char*>* Table(const BufferizedDataFile& f) { return f.GetPredictionTab(); }
    static int First(const BufferizedDataFile& f, int lower)
    {
        int slot = f.GetPredictionNearestRecordIndex();
        // Starts at 1 because record 1 is the nearest slot itself: with 3 slots, nearest slot 0
        // and lower 3, two steps lead to slot 2.
        for (int k = 1; k < lower; ++k)
            slot = f.GetPredictionNextRecordIndex(slot);
        return slot;
    }
    static int Following(const BufferizedDataFile& f, int slot) { return f.GetPredictionNextRecordIndex(slot); }
    [[noreturn]] static void NoRecord(BufferizedDataFile& f) { NotEnoughRecordsForPredictionInBDFile(&f); }
};

// Sums field over records lower to upper of the window; where names the
// operation in the report of a slot outside the window.
template <class Window, class T>
T SumUp(BufferizedDataFile& file, int field, int lower, int upper, const char* where)
{
    Window::CheckBounds(file, lower, upper);
    T sum = 0;
    int slot = Window::First(file, lower);
    // The bounds are not compared with each other; a lower above upper runs no step and gives 0.
    // Over memory with 3 slots, current slot 1 and records 0 to 2, the slots visited are 1, 0, 2,
    // so values 5, 7 and 2 there sum to 14.
    for (int k = lower; k <= upper; ++k, slot = Window::Following(file, slot)) {
        char* text = TextAt(Window::Table(file), slot, where);
        if (text == nullptr || text[0] == '\0') {
            Window::NoRecord(file);
            // Reached for the memory window only, as the prediction window's NoRecord does not
            // return.
            continue;
        }
        // The scan gets the window's own text, not a copy, so a scan function that altered it
        // would change what later sums and reads find. An answer of 0 or less adds nothing, which
        // keeps values left by an earlier scan out of the sum.
        if (file.ScanNextEnrgt(text) > 0)
            sum += FieldValue<T>(file.GetDataField(field));
    }
    return sum;
}

// The registered file of that id or full name as a buffered data file; a
// file of another kind is reported with its class type.
BufferizedDataFile* AsBuffered(File* f)
{
    // The cast below is valid only for this class type. The file must not be null, since its class
    // type is read first.
    if (f->ClassType() != BUFFERED_DATA_FILE)
        BadFileType(f, f->ClassType());
    return static_cast<BufferizedDataFile*>(f);
}

BufferizedDataFile* BufferedById(int id)
{
    return AsBuffered(GetClassNamedSDF(id));
}

// The second argument is the name of the calling sum, used only in the message. A null answer has
// to be caught here because AsBuffered reads from the file.
BufferizedDataFile* BufferedByName(const char* fullName, const char* sum)
{
    File* f = GetPathNamedSDF(fullName);
    if (f == nullptr) {
        printf("\n!!! %s : aucun fichier enregistré n'a pour nom complet '%s'.\n", sum,
               fullName != nullptr ? fullName : "(null)");
        EndRun();
    }
    return AsBuffered(f);
}

} // namespace

// W is the window (Memory, Prediction), Name and Type the value type.
#define ZA_DEFINE_SUMS(W, Name, Type)                                                                         \
    Type BufferizedDataFile::SumUp##W##Name##FieldValue(int field, int lower, int upper)                     \
    {                                                                                                          \
        return SumUp<W##Window, Type>(*this, field, lower, upper, "BufferizedDataFile::SumUp" #W #Name "FieldValue"); \
    }                                                                                                          \
    Type CommonSumUp##W##Name##FieldValue(BufferizedDataFile* file, int field, int lower, int upper)          \
    {                                                                                                          \
        return SumUp<W##Window, Type>(*file, field, lower, upper, "CommonSumUp" #W #Name "FieldValue");        \
    }                                                                                                          \
    Type SumUp##W##Name##FieldValue(int fileId, int field, int lower, int upper)                             \
    {                                                                                                          \
        return CommonSumUp##W##Name##FieldValue(BufferedById(fileId), field, lower, upper);                   \
    }                                                                                                          \
    Type SumUp##W##Name##FieldValue(const char* fullName, int field, int lower, int upper)                   \
    {                                                                                                          \
        return CommonSumUp##W##Name##FieldValue(BufferedByName(fullName, "SumUp" #W #Name "FieldValue"), field, \
                                                lower, upper);                                                 \
    }
// Each of the six rows gives a member, a Common function and two lookups, by id and by name. The
// lookups go through Common, so a bad slot is reported under the Common name for them as well.
ZA_BUFFERED_SUMS(ZA_DEFINE_SUMS)
#undef ZA_DEFINE_SUMS

// --- end-of-run deletion --------------------------------------------------------------------

void C_DeleteFileInstances()
{
    // Each destructor removes its own entry, so the positions still to be
    // visited (below i) do not move.
    for (int i = File::mpInstanceTab.size() - 1; i >= 0; --i) {
        File* f = File::mpInstanceTab[i];
        // A non-zero answer from DeleteKernelFile skips the second test, so f is not read again
        // after it. The cast gives delete the real class, so that the windows are freed as well.
        if (!DeleteKernelFile(f) && f->ClassType() == BUFFERED_DATA_FILE)
            delete static_cast<BufferizedDataFile*>(f);
    }
}
