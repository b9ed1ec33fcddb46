/*
 * Checks how data files declare typed fields, read a record through a function assigned by the
 * caller, and hand values back by position or by file id. The sequential reader used here stores a
 * record straight into the data table, while the factual one fills a read table whose content then
 * moves to the data table, directly or through a buffer table. Tests about the answer of a read
 * use fixed functions that return gAnswer, so it must be set before ReadNextEnrgt; the others
 * parse small texts in a temporary directory. The fatal cases match both the report's name and
 * part of its text.
 */
#include "kernel/io/SerialDataFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kernel/io/FactualDataFile.h"
#include "kernel/io/LexicalInputFile.h"
#include "kernel/io/OutputFile.h"
#include "kernel/io/SequentialDataFile.h"
#include "kernel/registry/CoreTypes.h"
#include "support/Report.h"
#include "support/TempDir.h"

namespace zk_datafile_test {

// The answer that the fixed reading functions give.
int gAnswer = 0;
// Touches neither the file nor its fields, so a test can choose the count that ReadNextEnrgt
// judges without opening anything. The two versions differ only in their parameter, because each
// kind of file takes a reading function on its own type.
int AnswerSequential(SequentialDataFile*) { return gAnswer; }
int AnswerFactual(FactualDataFile*) { return gAnswer; }

// Reads one "int double word" record from in into the fields that field(k)
// answers: the shape of a model's reading function.
template <typename FieldOf>
int ReadIntDoubleWordInto(FILE* in, FieldOf field)
{
    // The record is parsed into locals first, so that at the end of the file the fields keep the
    // values of the previous record.
    int i;
    double d;
    char word[128];
    // The width 127 leaves one byte of word for the final NUL. The leading %d skips white space,
    // including the newline left by the previous record, so records can be read one after the
    // other.
    int n = fscanf(in, "%d %lf %127s", &i, &d, word);
    // EOF is only guaranteed to be negative, whereas -1 is the precise answer that ReadNextEnrgt
    // accepts as the end of the file.
    if (n == EOF)
        return -1;
    // The members are written with no check of the declared type: the file must have INT, DOUBLE
    // and STRING at positions 0, 1 and 2, in that order.
    field(0)->value.i = i;
    field(1)->value.d = d;
    StructField* s = field(2);
    // The bound is the size of the field's own buffer, not that of word, so a word too long for
    // the field is cut and still ends with NUL.
    snprintf(s->value.s, s->size, "%s", word);
    // The count goes back to ReadNextEnrgt, which compares it with the number of fields: "4 0.25
    // alpha" gives 3 for three fields.
    return n;
}

// A model's reading function: records "int double word" into the data table.
int ReadIntDoubleWord(SequentialDataFile* f)
{
    // The target is the data table itself, so GetIntFieldValue and the other getters see the
    // record as soon as the read returns.
    return ReadIntDoubleWordInto(f->GetPhysicalFile(), [f](int k) { return f->GetDataField(k); });
}

// The same record shape read into a factual file's read table.
int ReadFactualIntDoubleWord(FactualDataFile* f)
{
    // Only the read table changes here. The plain getters keep their former values until
    // ReadTabToDataTab, or ReadTabToBufferTab followed by BufferTabToDataTab, moves the record on.
    return ReadIntDoubleWordInto(f->GetPhysicalFile(), [f](int k) { return f->GetReadField(k); });
}

// Gives the address as bare lowercase hexadecimal digits, the form expected in the traces and in
// Display. The result of %p depends on the platform and often starts with 0x.
std::string Hex(const void* p)
{
    char buffer[32];
    snprintf(buffer, sizeof buffer, "%lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p)));
    return buffer;
}

// A stand-in for the activity layer's buffered data file: a sequential file
// of kind 6.
class BufferedStandIn : public SequentialDataFile {
public:
    // Set after the base constructor has run, so it replaces the type which that constructor
    // stored. DeleteFileInstances is expected to spare such a file although it derives from
    // SequentialDataFile.
    BufferedStandIn() { mClassType = BUFFERED_DATA_FILE; }
};

// Both parts are joined by a space, even when the key is still empty: the first step gives " %lf".
// A one-argument AssignFormat sets the record format as given, here "%d;%lf", but the next change
// of a part builds it again with a space, so the semicolon is lost and the result is "%d %s".
TEST(DataFile, FormatsKeepTheirParts)
{
    // Each step applies one setter; the record format is checked after it.
    struct Step {
        std::function<void(SerialDataFile&)> apply;
        const char* key;
        const char* data;
        const char* record;
    } steps[] = {
        {[](SerialDataFile& f) { f.AssignDataFormat("%lf"); }, "", "%lf", " %lf"},
        {[](SerialDataFile& f) { f.AssignKeyFormat("%d"); }, "%d", "%lf", "%d %lf"},
        {[](SerialDataFile& f) { f.AssignFormat("%d;%lf"); }, "%d", "%lf", "%d;%lf"},
        {[](SerialDataFile& f) { f.AssignDataFormat("%s"); }, "%d", "%s", "%d %s"},
        {[](SerialDataFile& f) { f.AssignFormat("%ld", "%f %f"); }, "%ld", "%f %f", "%ld %f %f"},
        {[](SerialDataFile& f) { f.AssignKeyFormat("%x"); }, "%x", "%f %f", "%x %f %f"},
    };
    // One file goes through all the steps, so each expected row also depends on the rows before
    // it; moving or inserting a step changes the later ones.
    SerialDataFile f(3, READ_ACCESS);
    EXPECT_STREQ(f.GetFormat(), "");
    for (const Step& s : steps) {
        s.apply(f);
        EXPECT_STREQ(f.GetFormatKey(), s.key);
        EXPECT_STREQ(f.GetFormatData(), s.data);
        EXPECT_STREQ(f.GetFormat(), s.record);
    }
}

// A position comes from the order of the AddField calls and not from their first argument:
// AddField(7, INT) comes first and is read at position 0.
TEST(DataFile, FieldsStartEmptyInDeclarationOrder)
{
    SerialDataFile f(3, READ_ACCESS);
    f.AddField(7, INT);
    f.AddField(0, FLOAT);
    f.AddField(5, DOUBLE);
    f.AddField(1, STRING);
    f.AddField(2, P_ENTITY);
    EXPECT_EQ(f.GetNbFields(), 5);
    EXPECT_EQ(f.GetIntFieldValue(0), 0);
    EXPECT_EQ(f.GetFloatFieldValue(1), 0.0f);
    EXPECT_EQ(f.GetDoubleFieldValue(2), 0.0);
    EXPECT_STREQ(f.GetStringFieldValue(3), "");
    EXPECT_EQ(f.GetDataField(4)->type, P_ENTITY);
    // An entity field has no text buffer, hence the size 0.
    EXPECT_EQ(f.GetDataField(4)->size, 0);
}

// The global gFieldMaxSize is read when a field is created, so changing it later affects new
// fields only. It is shared by the whole program, and the test puts 50 back after each change so
// that later declarations keep the usual size.
TEST(DataFile, StringFieldsHoldTheBufferSizeOfTheirDeclaration)
{
    // The sizes and the cut at 49 characters below all rest on this starting value, so the test
    // stops here if it differs.
    ASSERT_EQ(gFieldMaxSize, 50);
    FactualDataFile f(4, READ_ACCESS);
    f.AddField(0, STRING);
    gFieldMaxSize = 100;
    f.AddField(1, STRING);
    gFieldMaxSize = 50;
    EXPECT_EQ(f.GetDataField(0)->size, 50);
    // A single AddField on a factual file creates the field in its data, read and buffer tables,
    // with the same size in each.
    EXPECT_EQ(f.GetReadField(0)->size, 50);
    EXPECT_EQ(f.GetBufferField(0)->size, 50);
    EXPECT_EQ(f.GetDataField(1)->size, 100);

    // Copies are bounded by the destination's buffer: 49 characters and NUL.
    std::string longText(80, 'x');
    // The source needs a buffer of 100 to hold all 80 characters; with 50 it would already be cut
    // before CopyFrom, and the copy's own bound would go untested.
    gFieldMaxSize = 100;
    StructField wide(STRING);
    gFieldMaxSize = 50;
    snprintf(wide.value.s, wide.size, "%s", longText.c_str());
    f.GetReadField(0)->CopyFrom(wide);
    f.ReadTabToDataTab();
    EXPECT_EQ(std::string(f.GetStringFieldValue(0)), std::string(49, 'x'));
    // A field of another type takes no text; a number copies its bytes.
    StructField number(DOUBLE);
    number.value.d = 2.5;
    StructField target(DOUBLE);
    target.CopyFrom(number);
    EXPECT_EQ(target.value.d, 2.5);
    StructField notText(INT);
    notText.CopyFrom(wide);
    // The text is refused and the number keeps its initial 0.
    EXPECT_EQ(notText.value.i, 0);
}

// An answer passes when it is at least the number of fields, or -1. A factual file also takes -9,
// which ends the run for a sequential one. With three fields, 3 and 4 pass while 2 is fatal; with
// none, 0 and 7 pass.
TEST(DataFileDeathTest, ReadAnswersAgainstTheDeclaredFields)
{
    // An answer is returned as is, or ends the run with BadFileRead.
    struct Case {
        bool factual;
        int fields;
        int answer;
        bool accepted;
    } cases[] = {
        {false, 0, 0, true},   {false, 0, 7, true},  {false, 0, -1, true},  {false, 3, 3, true},
        {false, 3, 4, true},   {false, 3, -1, true}, {false, 3, 2, false},  {false, 3, -9, false},
        {false, 0, -9, false}, {true, 3, 3, true},   {true, 3, 5, true},    {true, 3, -1, true},
        {true, 3, -9, true},   {true, 0, -9, true},  {true, 3, 2, false},   {true, 3, 0, false},
        {true, 3, -2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.factual ? "factual, " : "sequential, ") + std::to_string(c.fields) + " fields, answer " +
                     std::to_string(c.answer));
        // Each call builds its own file, so no declared field carries over between cases. The
        // answer is stored just before the read because gAnswer is shared by all of them.
        auto read = [&c] {
            gAnswer = c.answer;
            if (c.factual) {
                FactualDataFile* f = new FactualDataFile(4, READ_ACCESS);
                for (int i = 0; i < c.fields; ++i)
                    f->AddField(i, INT);
                f->AssignReadNextEnrgtMethod(AnswerFactual);
                // For a refused answer the run ends inside this call, so the delete below is
                // reached only by accepted cases.
                int n = f->ReadNextEnrgt();
                delete f;
                return n;
            }
            SequentialDataFile* f = new SequentialDataFile(3, READ_ACCESS);
            for (int i = 0; i < c.fields; ++i)
                f->AddField(i, INT);
            f->AssignReadNextEnrgtMethod(AnswerSequential);
            int n = f->ReadNextEnrgt();
            delete f;
            return n;
        };
        if (c.accepted)
            EXPECT_EQ(read(), c.answer);
        else
            ZK_EXPECT_FATAL_REPORT(read(), "BadFileRead", ")\n!!! erreur de lecture (fin inattendue");
    }
}

// Three fields against an answer of 2 make the record short. The files are named but never opened,
// which is enough since the fixed functions read nothing and the report takes the name from
// AssignFullName.
TEST(DataFileDeathTest, ShortRecordsAndMissingReadingFunctions)
{
    auto shortSequential = [] {
        SequentialDataFile* f = new SequentialDataFile(3, READ_ACCESS);
        f->AssignFullName("seq.txt");
        for (int i = 0; i < 3; ++i)
            f->AddField(i, INT);
        f->AssignReadNextEnrgtMethod(AnswerSequential);
        gAnswer = 2;
        f->ReadNextEnrgt();
    };
    ZK_EXPECT_FATAL_REPORT(shortSequential(), "BadFileRead",
                           "\n!!! Fichier : seq.txt (");
    auto shortFactual = [] {
        FactualDataFile* f = new FactualDataFile(4, READ_ACCESS);
        f->AssignFullName("fact.txt");
        for (int i = 0; i < 3; ++i)
            f->AddField(i, DOUBLE);
        f->AssignReadNextEnrgtMethod(AnswerFactual);
        gAnswer = 2;
        f->ReadNextEnrgt();
    };
    ZK_EXPECT_FATAL_REPORT(shortFactual(), "BadFileRead",
                           "\n!!! Fichier : fact.txt (");
    // A file whose reading function was never assigned reports the same
    // instead of calling nothing.
    ZK_EXPECT_FATAL_REPORT((new SequentialDataFile(3, READ_ACCESS))->ReadNextEnrgt(), "BadFileRead",
                           ")\n!!! erreur de lecture (fin inattendue, enregistrement erroné ou vide,...).");
    ZK_EXPECT_FATAL_REPORT((new FactualDataFile(4, READ_ACCESS))->ReadNextEnrgt(), "BadFileRead",
                           ")\n!!! erreur de lecture");
}

// The field types are INT, FLOAT, DOUBLE and STRING at positions 0 to 3, and each case asks for a
// position whose type is not the getter's. The report must give that position, whether the getter
// works on the data table, on the read table or through a file id.
TEST(DataFileDeathTest, GettersOfAnotherType)
{
    struct Case {
        const char* name;
        std::function<void(FactualDataFile*)> get;
        int position;
    } cases[] = {
        {"int of a float", [](FactualDataFile* f) { f->GetIntFieldValue(1); }, 1},
        {"float of an int", [](FactualDataFile* f) { f->GetFloatFieldValue(0); }, 0},
        {"double of a string", [](FactualDataFile* f) { f->GetDoubleFieldValue(3); }, 3},
        {"string of a double", [](FactualDataFile* f) { f->GetStringFieldValue(2); }, 2},
        {"read int of a string", [](FactualDataFile* f) { f->GetIntFieldReadValue(3); }, 3},
        {"read float of a double", [](FactualDataFile* f) { f->GetFloatFieldReadValue(2); }, 2},
        {"read double of an int", [](FactualDataFile* f) { f->GetDoubleFieldReadValue(0); }, 0},
        {"read string of a float", [](FactualDataFile* f) { f->GetStringFieldReadValue(1); }, 1},
        {"by id, int of a float", [](FactualDataFile*) { GetIntFieldValue(44, 1); }, 1},
        {"by id, float of an int", [](FactualDataFile*) { GetFloatFieldValue(44, 0); }, 0},
        {"by id, double of an int", [](FactualDataFile*) { GetDoubleFieldValue(44, 0); }, 0},
        {"by id, string of an int", [](FactualDataFile*) { GetStringFieldValue(44, 0); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is created inside the lambda so that it exists, with its four fields, when the
        // getter is called; a lookup by id would otherwise fail with another report.
        auto run = [&c] {
            FactualDataFile* f = new FactualDataFile(44, READ_ACCESS);
            f->AddField(0, INT);
            f->AddField(1, FLOAT);
            f->AddField(2, DOUBLE);
            f->AddField(3, STRING);
            c.get(f);
        };
        ZK_EXPECT_FATAL_REPORT(run(), "BadFieldValueType",
                               " (champ en position " + std::to_string(c.position) +
                                   ")\n    on essaie d'affecter ou de récupérer une valeur dont le type est "
                                   "incompatible.");
    }
}

// No field is declared, so even index 0 is outside the table. The report names the getter that was
// called, the index and the table's size.
TEST(DataFileDeathTest, FieldIndexOutsideTheRecord)
{
    ZK_EXPECT_FATAL_REPORT((new SequentialDataFile(3, READ_ACCESS))->GetIntFieldValue(0), "TabIndexOutOfRange",
                           "\n!!! Dans 'SerialDataFile::GetIntFieldValue', accès à l'indice 0 d'un tableau de 0");
    ZK_EXPECT_FATAL_REPORT((new FactualDataFile(4, READ_ACCESS))->GetReadField(2), "TabIndexOutOfRange",
                           "'FactualDataFile::GetReadField', accès à l'indice 2");
}

// The same five calls fail in two ways: with an output file registered under -2 the lookup
// succeeds but the kind is wrong, and with no such file the lookup itself fails.
TEST(DataFileDeathTest, FreeFunctionsOnOtherFiles)
{
    auto onOutputFile = [](std::function<void()> call) {
        new OutputFile("o.txt", NEW);
        call();
    };
    std::vector<std::function<void()>> calls = {
        [] { ReadNextEnrgt(-2); },          [] { GetIntFieldValue(-2, 0); },
        [] { GetFloatFieldValue(-2, 0); },  [] { GetDoubleFieldValue(-2, 0); },
        [] { GetStringFieldValue(-2, 0); },
    };
    for (auto& call : calls) {
        ZK_EXPECT_FATAL_REPORT(onOutputFile(call), "BadFileType",
                               "\n    incompatible avec le type de classe demandé : '5'.");
        // This report needs the id -2 to be unknown, so the output file of the previous
        // expectation must not remain registered when the call is made again.
        ZK_EXPECT_FATAL_REPORT(call(), "BadSearchByFileId",
                               "\n!!! Recherche d'une instance de 'File' inexistante, type : '-2'.");
    }
}

// Both files stay alive for the whole test, as the lookup by id works on live instances; their ids
// must differ from each other.
TEST(DataFile, FreeFunctionsFindTheFileByIdAndReadByItsKind)
{
    SequentialDataFile sequential(31, READ_ACCESS);
    sequential.AddField(0, INT);
    sequential.AssignReadNextEnrgtMethod(AnswerSequential);
    FactualDataFile factual(32, READ_ACCESS);
    factual.AddField(0, STRING);
    factual.AssignReadNextEnrgtMethod(AnswerFactual);
    gAnswer = -9;
    EXPECT_EQ(ReadNextEnrgt(32), -9); // only a factual file takes -9
    gAnswer = 1;
    EXPECT_EQ(ReadNextEnrgt(31), 1);
    // The fixed function stores nothing in the fields, so the value to be found by id is put
    // directly into the data table.
    sequential.GetDataField(0)->value.i = 17;
    EXPECT_EQ(GetIntFieldValue(31, 0), 17);
    snprintf(factual.GetDataField(0)->value.s, factual.GetDataField(0)->size, "abc");
    EXPECT_STREQ(GetStringFieldValue(32, 0), "abc");
    EXPECT_EQ(GetStringFieldValue(32, 0), factual.GetDataField(0)->value.s); // the buffer, not a copy
}

// Follows two records through the three tables. The first waits in the buffer table while the
// second is read ahead, and each empty flag goes from 1 to 0 once its own table is filled.
TEST(DataFile, FactualRecordsPassThroughTheirTables)
{
    zk_test::TempDir dir;
    FactualDataFile f(4, READ_ACCESS);
    f.AssignFullName(dir.Write("f.txt", "1 1.5 one\n2 2.5 two\n").c_str());
    f.AddField(0, INT);
    f.AddField(1, DOUBLE);
    f.AddField(2, STRING);
    f.AssignReadNextEnrgtMethod(ReadFactualIntDoubleWord);
    EXPECT_EQ(f.IsBufferEmpty(), 1);
    EXPECT_EQ(f.IsDataEmpty(), 1);
    f.Open();

    ASSERT_EQ(f.ReadNextEnrgt(), 3);
    EXPECT_EQ(f.GetIntFieldReadValue(0), 1);
    EXPECT_STREQ(f.GetStringFieldReadValue(2), "one");
    EXPECT_EQ(f.GetIntFieldValue(0), 0); // not yet in the data table
    // Copies to the buffer table only, which is why the data table still counts as empty.
    f.ReadTabToBufferTab();
    EXPECT_EQ(f.IsBufferEmpty(), 0);
    EXPECT_EQ(f.IsDataEmpty(), 1);

    ASSERT_EQ(f.ReadNextEnrgt(), 3); // read ahead
    // The read table now holds record 2 and the buffer table record 1, so this move must bring 1,
    // 1.5 and "one".
    f.BufferTabToDataTab();
    EXPECT_EQ(f.IsDataEmpty(), 0);
    EXPECT_EQ(f.GetIntFieldValue(0), 1);
    EXPECT_EQ(f.GetDoubleFieldValue(1), 1.5);
    EXPECT_STREQ(f.GetStringFieldValue(2), "one");
    // This shortcut passes over the buffer table and brings record 2, the one last read.
    f.ReadTabToDataTab();
    EXPECT_EQ(f.GetIntFieldValue(0), 2);
    EXPECT_STREQ(f.GetStringFieldValue(2), "two");
    EXPECT_NE(f.GetStringFieldValue(2), f.GetStringFieldReadValue(2)); // each table owns its buffer
    EXPECT_EQ(f.ReadNextEnrgt(), -1);

    f.AssignGetRecordClockValueMethod(AnswerFactual);
    EXPECT_EQ(f.GetRecordClockValueMethod(), &AnswerFactual);
    EXPECT_EQ(f.GetReaderProcess(), nullptr);
}

// A line of 150 characters must count as one skipped line, even if it is read in several pieces;
// counting pieces would stop too early and leave part of the line to be read. Asking for more
// lines than the file has simply ends at its end, as does a last line with no newline.
TEST(DataFile, SkipCountsWholeLinesWhateverTheirLength)
{
    zk_test::TempDir dir;
    std::string longLine(150, '#');
    struct Case {
        std::string text;
        int skipped;
        const char* next; // the next line read, "" at the end of the file
    } cases[] = {
        {longLine + "\n# short\n1 2.5 a\n", 2, "1 2.5 a\n"},
        {longLine + "\n" + longLine + "\n7 0.5 b\n", 2, "7 0.5 b\n"},
        {"# one\n2 1 c\n", 1, "2 1 c\n"},
        {"2 1 c\n", 0, "2 1 c\n"},
        {"# only\n", 3, ""},
        {longLine, 1, ""},
    };
    int i = 0;
    for (const Case& c : cases) {
        SequentialDataFile f(3, READ_ACCESS);
        // The counter gives each case a file name of its own; it has already moved on when the
        // expectation below prints i - 1.
        f.AssignFullName(dir.Write("skip" + std::to_string(i++) + ".txt", c.text).c_str());
        f.Open();
        f.Skip(c.skipped);
        char line[256] = "";
        // At the end of the file fgets gives a null pointer, which is turned into the empty text
        // that the table expects.
        if (fgets(line, sizeof line, f.GetPhysicalFile()) == nullptr)
            line[0] = '\0';
        EXPECT_STREQ(line, c.next) << "case " << i - 1;
    }
}

TEST(DataFile, SequentialFileReadsRecordsThroughTheModelsFunction)
{
    zk_test::TempDir dir;
    SequentialDataFile f(3, READ_ACCESS);
    f.AssignFullName(dir.Write("s.txt", "# header\n4 0.25 alpha\n5 0.5 beta\n").c_str());
    f.AddField(0, INT);
    f.AddField(1, DOUBLE);
    f.AddField(2, STRING);
    f.AssignReadNextEnrgtMethod(ReadIntDoubleWord);
    f.SetNbTopCommentLines(1);
    f.Open();
    // Setting the number of comment lines skips nothing by itself, and neither does Open: the
    // caller skips them, after opening and before the first read. Otherwise %d would meet "#
    // header" and match nothing.
    f.Skip(f.GetNbTopCommentLines());
    ASSERT_EQ(f.ReadNextEnrgt(), 3);
    EXPECT_EQ(f.GetIntFieldValue(0), 4);
    EXPECT_EQ(f.GetDoubleFieldValue(1), 0.25);
    EXPECT_STREQ(f.GetStringFieldValue(2), "alpha");
    ASSERT_EQ(f.ReadNextEnrgt(), 3);
    EXPECT_STREQ(f.GetStringFieldValue(2), "beta");
    EXPECT_EQ(f.ReadNextEnrgt(), -1);
}

// A default-built file must open for reading. Opening it for writing would empty the existing
// text, which the last expectation would show.
TEST(DataFile, DefaultConstructorsReadWithoutEmptyingTheFile)
{
    zk_test::TempDir dir;
    std::string path = dir.Write("keep.txt", "1 2 x\n");
    SequentialDataFile s;
    FactualDataFile f;
    for (SerialDataFile* file : std::vector<SerialDataFile*>{&s, &f}) {
        EXPECT_EQ(file->AccesType(), READ_ACCESS);
        EXPECT_EQ(file->ClassSymbol(), -9);
        file->AssignFullName(path.c_str());
        file->Open();
        file->Close();
    }
    EXPECT_EQ(s.ClassType(), SEQUENTIAL_DATA_FILE);
    EXPECT_EQ(f.ClassType(), FACTUAL_DATA_FILE);
    EXPECT_EQ(f.IsDataEmpty(), 1);
    EXPECT_EQ(zk_test::ReadFile(path), "1 2 x\n");
}

TEST(DataFile, DeleteFileInstancesDeletesDataAndOutputFilesNewestFirst)
{
    // The counters run for the whole program, so the test compares differences with these starting
    // values.
    int constructed = File::_nbConst;
    int destroyed = File::_nbDest;
    LexicalInputFile* input = new LexicalInputFile();
    SequentialDataFile* s = new SequentialDataFile(3, READ_ACCESS);
    SerialDataFile* serial = new SerialDataFile(2, READ_ACCESS);
    FactualDataFile* f = new FactualDataFile(4, READ_ACCESS);
    f->AddField(0, STRING);
    BufferedStandIn* buffered = new BufferedStandIn();
    OutputFile* o = new OutputFile("out.txt", NEW);

    // The trace is on only during the call, so the captured text holds the destructions and not
    // the constructions above.
    g_ZK_TraceNewDelMode = 1;
    std::string out = zk_test::CaptureStdout(DeleteFileInstances);
    g_ZK_TraceNewDelMode = 0;

    // Newest first gives o, f, then s. Within one object the lines run from the derived class down
    // to File, the order in which C++ runs destructors.
    std::string expected = "\nDestruction d'une instance de 'OutputFile' : " + Hex(o) + " de classe -2" +
                           "\nDestruction d'une instance de 'File' : " + Hex(o) + " de classe -2" +
                           "\nDestruction d'une instance de 'FactualDataFile' : " + Hex(f) + " de classe 4" +
                           "\nDestruction d'une instance de 'SerialDataFile' : " + Hex(f) + " de classe 4" +
                           "\nDestruction d'une instance de 'File' : " + Hex(f) + " de classe 4" +
                           "\nDestruction d'une instance de 'SequentialDataFile' : " + Hex(s) + " de classe 3" +
                           "\nDestruction d'une instance de 'SerialDataFile' : " + Hex(s) + " de classe 3" +
                           "\nDestruction d'une instance de 'File' : " + Hex(s) + " de classe 3";
    EXPECT_EQ(out, expected);
    // The three survivors close up and keep their order of creation. This also requires that no
    // earlier test has left a file registered.
    ASSERT_EQ(File::mInstanceNumber, 3);
    EXPECT_EQ(File::mpInstanceTab[0], input);
    EXPECT_EQ(File::mpInstanceTab[1], serial);
    EXPECT_EQ(File::mpInstanceTab[2], buffered);
    EXPECT_EQ(File::_nbDest - destroyed, 3);
    delete static_cast<SequentialDataFile*>(buffered);
    delete serial;
    delete input;
    // Six files were built: three went through DeleteFileInstances and three through the deletes
    // just above.
    EXPECT_EQ(File::_nbConst - constructed, File::_nbDest - destroyed);
    EXPECT_EQ(File::mpInstanceTab.size(), 0);
}

// Construction is traced from the base to the derived class, and each line shows the same object's
// address.
TEST(DataFile, ConstructionTraces)
{
    g_ZK_TraceNewDelMode = 1;
    SequentialDataFile* s = nullptr;
    FactualDataFile* f = nullptr;
    std::string out = zk_test::CaptureStdout([&] {
        s = new SequentialDataFile();
        f = new FactualDataFile(8, READ_ACCESS);
    });
    // The flag is global: left at 1, it would add trace lines to the output captured by later
    // tests.
    g_ZK_TraceNewDelMode = 0;
    EXPECT_EQ(out, "\n##########Création d'une instance de 'File' : " + Hex(s) +
                       "\n... particularisation en 'SerialDataFile' : " + Hex(s) +
                       "\n... particularisation en 'SequentialDataFile' : " + Hex(s) +
                       "\n##########Création d'une instance de 'File' : " + Hex(f) +
                       "\n... particularisation en 'SerialDataFile' : " + Hex(f) +
                       "\n... particularisation en 'FactualDataFile' : " + Hex(f));
    delete s;
    delete f;
}

// Fields are listed by position with a layout for each type: numbers are right-aligned, and 1.5 is
// shown as 1.50000. The entity field at position 4 is declared but gives no line.
TEST(DataFile, Display)
{
    zk_test::TempDir dir;
    SequentialDataFile f(12, READ_ACCESS);
    f.AssignFullName(dir.Write("d.txt", "").c_str());
    f.AssignFormat("%d", "%f %lf %s");
    f.AddField(0, INT);
    f.AddField(1, FLOAT);
    f.AddField(2, DOUBLE);
    f.AddField(3, STRING);
    f.AddField(4, P_ENTITY);
    f.GetDataField(0)->value.i = -42;
    f.GetDataField(1)->value.f = 1.5f;
    f.GetDataField(2)->value.d = 3.25;
    snprintf(f.GetDataField(3)->value.s, f.GetDataField(3)->size, "mot");
    // The file is opened before the display because its state is part of the text: 1 stands for
    // open.
    f.Open();
    std::string out = zk_test::CaptureStdout([&f] { f.Display(); });
    std::string rule = "\n   -------------------------------";
    std::string expected = "\n" + rule + "\n   -     Fichier  Sequentiel     -" + rule + "\n  .Instance   : " + Hex(&f) +
                           "\n  .Nb instance  : " + std::to_string(File::mInstanceNumber) +
                           "\n  .Cl. Symbol   : 12" + "\n  .Type classe  : 3 (par=1, seq=2)  " + rule +
                           "\n  .Nom fichier  : " + f.GetFullName() + "\n  .Format clé   : %d" +
                           "\n  .Format data  : %f %lf %s" + "\n  .Format enreg.: %d %f %lf %s" +
                           "\n  .Mode ouvert. : 1 (lec=1, ecr=2)  " + "\n  .Etat fichier : 1 (open=1,close=2)" +
                           rule + "\n  .Champ (Entier) 0 :           -42.  " +
                           "\n  .Champ (Float)  1 :       1.50000." + "\n  .Champ (Double) 2 :       3.25000." +
                           "\n  .Champ (String) 3 : mot." + "\n   -------------------------------\n\n";
    EXPECT_EQ(out, expected);
    // The accented letter is given here as its single byte, so this check holds whatever the
    // encoding of this source file, unlike the comparison above, whose literals depend on it.
    EXPECT_NE(out.find("\n  .Format cl\xe9   : "), std::string::npos); // ISO-8859-1
}

} // namespace zk_datafile_test
