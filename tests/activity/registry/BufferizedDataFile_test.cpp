// Buffered data files: the reads and their windows, the displays, the sums
// over either window in every form, the layer's reading process in a run,
// the kernel's by-id functions and the layer's file teardown.

#include "activity/registry/BufferizedDataFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "activity/registry/ReadBufferizedDataFileProcess.h"
#include "kernel/engine/CommandLine.h"
#include "kernel/engine/CoreEvent.h"
#include "kernel/engine/CoreMethod.h"
#include "kernel/engine/DesignOfExperiment.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/FactualDataFile.h"
#include "kernel/io/LexicalInputFile.h"
#include "kernel/io/OutputFile.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/FactoryHooks.h"
#include "kernel/registry/MetaClass.h"
#include "support/Report.h"
#include "support/TempDir.h"

namespace zk_bdf_test {

// The file class id that the test factory knows.
const int kBufferedId = 60;

// What the scans saw, "text;" each.
std::string gScanned;
// The window sizes the scope functions answer.
int gMemoryScope = 2;
// Both sizes are read when the initialising event makes the windows, so a test has to change them
// before it calls Started(). SetUp puts back 2 and 3.
int gPredictionScope = 3;
// The full name the factory gives its file ("" for none).
std::string gFactoryFullName;

// A record "label int float double": the four fields, and 4; any other text
// gives 0 fields.
int ScanRecord(BufferizedDataFile* f, char* text)
{
    // Noted before the text is analysed, so a record that yields no fields still shows up. The
    // tests use this log to tell which records were scanned, and in what order.
    gScanned += std::string(text) + ";";
    // %s is given no width, but a word taken from the text is never longer than the text, so this
    // size always holds it with its final null.
    std::vector<char> label(strlen(text) + 1);
    int i = 0;
    float x = 0;
    double d = 0;
    // A record that does not match leaves the four fields as they were, since nothing is written
    // before this check has passed.
    if (sscanf(text, "%s %d %f %lf", label.data(), &i, &x, &d) != 4)
        return 0;
    // The copy is limited by the field's own size, so a longer label is cut.
    snprintf(f->GetDataField(0)->value.s, f->GetDataField(0)->size, "%s", label.data());
    f->GetDataField(1)->value.i = i;
    f->GetDataField(2)->value.f = x;
    f->GetDataField(3)->value.d = d;
    return 4;
}

// The argument is ignored: the answer depends on the global alone.
int MemoryScope(int) { return gMemoryScope; }
int PredictionScope(int) { return gPredictionScope; }

// A buffered file with the four fields and the model's three functions.
BufferizedDataFile* NewRecordFile(int id)
{
    // Field numbers and types have to agree with ScanRecord, which writes the matching union
    // member for each: 0 string, 1 int, 2 float, 3 double. The sums below use the same numbers.
    BufferizedDataFile* f = new BufferizedDataFile(id, READ_ACCESS);
    f->AddField(0, STRING);
    f->AddField(1, INT);
    f->AddField(2, FLOAT);
    f->AddField(3, DOUBLE);
    f->AssignScanNextEnrgtMethod(ScanRecord);
    f->AssignSetMemoryScopeMethod(MemoryScope);
    f->AssignSetPredictionScopeMethod(PredictionScope);
    return f;
}

// Stands for the model's factory, which the kernel calls to turn a file class id into a file
// object. A null answer means an unknown id, which is what the test with id 99 relies on.
SerialDataFile* BufferedFactory(int id)
{
    if (id != kBufferedId)
        return nullptr;
    BufferizedDataFile* f = NewRecordFile(id);
    // Must equal the number of comment lines that Reader() puts at the head of the file, or the
    // windows would start with a comment or miss a record.
    f->SetNbTopCommentLines(2);
    if (!gFactoryFullName.empty())
        f->AssignFullName(gFactoryFullName.c_str());
    return f;
}

// Record k of the test files: "Lk", 10k, k + 0.5, k / 4.
std::string Record(int k)
{
    char line[64];
    // Record(3) is "L3 30 3.5 0.75". Halves and quarters are exact in binary, so sums over these
    // fields can be compared with plain equality.
    snprintf(line, sizeof line, "L%d %d %.1f %.2f", k, 10 * k, k + 0.5, k / 4.0);
    return line;
}

// Records first to last, each ended by end, the last by lastEnd.
std::string Records(int first, int last, const std::string& end, const std::string& lastEnd)
{
    std::string text;
    // Records(1, 2, "\n", "") has one line feed, between the two records, and none at the end. A
    // last below first gives an empty text.
    for (int k = first; k <= last; ++k)
        text += Record(k) + (k == last ? lastEnd : end);
    return text;
}

// The texts of a window, "|" between them ("(null)" for a slot without text).
std::string Slots(const Tableau<char*>* window)
{
    std::string s;
    // An empty text and a missing one look different: three empty slots give "||", three null ones
    // "(null)|(null)|(null)". A window that was never made gives an empty string.
    for (int i = 0; window != nullptr && i < window->size(); ++i)
        s += std::string(i ? "|" : "") + ((*window)[i] != nullptr ? (*window)[i] : "(null)");
    return s;
}

std::string Hex(const void* p)
{
    char text[32];
    // Lowercase digits without "0x", the form in which addresses appear in the displays and traces
    // compared below.
    snprintf(text, sizeof text, "%lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p)));
    return text;
}

class BufferizedDataFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Z_InstallMetaClasses();
        SetHierarchy();
        pCurrentSim = new Simulation();
        gScanned.clear();
        gMemoryScope = 2;
        gPredictionScope = 3;
        gFactoryFullName.clear();
        // The hook is global. TearDown sets it back to null so that this factory does not serve
        // later tests.
        Assign_App_NewSerialDataFileFromIdFunction(BufferedFactory);
    }
    void TearDown() override
    {
        // The simulation is a global too, hence the reset after the delete. Files stay registered
        // when a run is over and need the separate teardown that follows.
        delete pCurrentSim;
        pCurrentSim = nullptr;
        C_DeleteFileInstances();
        Assign_App_NewSerialDataFileFromIdFunction(nullptr);
    }

    // A reading process of the file written with that text (after two top
    // comment lines), initialised by an event of the run: windows made, file
    // open, lines read ahead.
    BufferizedDataFile* Started(const std::string& text)
    {
        ReadBufferizedDataFileProcess* p = Reader(text);
        // The event only initialises the process, so the run ends with the lines read ahead and no
        // record consumed; each test then calls ReadNextEnrgt itself. The file belongs to the
        // registry, and a test that calls Started() in a loop deletes the files between two
        // rounds.
        EXPECT_EQ(pCurrentSim->InsertInAgendaEvents(new SetInitialState(pCurrentSim->Clock(), p)), 1);
        pCurrentSim->Run();
        return static_cast<BufferizedDataFile*>(p->GetFile());
    }
    ReadBufferizedDataFileProcess* Reader(const std::string& text)
    {
        ReadBufferizedDataFileProcess* p = new ReadBufferizedDataFileProcess();
        // This id is the link to the factory: the initialisation asks for a file of class 60 and
        // gets the one from BufferedFactory.
        p->FileClassId(kBufferedId);
        p->SetFileFullName(mDir.Write("demand.txt", "# demand\n# label qty rate share\n" + text).c_str());
        return p;
    }
    std::string Path() const { return mDir.Path() + "demand.txt"; }

    zk_test::TempDir mDir;
};

using BufferizedDataFileDeathTest = BufferizedDataFileTest;

// --- reading ------------------------------------------------------------------------------------

TEST_F(BufferizedDataFileTest, TheClassTypeAndItsOwnRead)
{
    // Made without a reading process, so there are no windows yet and the two indexes have their
    // starting values 0 and -1. After an initialisation with sizes 2 and 3 they are -1 and 2
    // instead.
    BufferizedDataFile* f = NewRecordFile(kBufferedId);
    EXPECT_EQ(f->ClassType(), 6);
    EXPECT_EQ(f->GetMemoryTab(), nullptr);
    EXPECT_EQ(f->GetPredictionTab(), nullptr);
    EXPECT_EQ(f->GetMemoryCurrentRecordIndex(), 0);
    EXPECT_EQ(f->GetPredictionCurrentRecordIndex(), -1);
    EXPECT_EQ(f->IsEndOfFileReached(), 0);
    // The setters return what the model's function answers, here 2 and 3, whatever argument they
    // were given.
    EXPECT_EQ(f->SetMemoryScope(7), 2);
    EXPECT_EQ(f->SetPredictionScope(7), 3);
}

// The five-line example, with a final line feed and without one (and with
// carriage returns, which the windows do not keep).
TEST_F(BufferizedDataFileTest, FiveLinesWithThreeAheadAndTwoBehind)
{
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"line feeds, the last one too", Records(1, 5, "\n", "\n")},
        {"carriage returns, no final line feed", Records(1, 5, "\r\n", "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gScanned.clear();
        BufferizedDataFile* f = Started(c.text);
        std::vector<int> answers;
        for (int k = 1; k <= 2; ++k)
            answers.push_back(f->ReadNextEnrgt());
        // Memory starts at index -1, so the two reads fill slots 0 and 1.
        EXPECT_EQ(Slots(f->GetMemoryTab()), Record(1) + "|" + Record(2));
        EXPECT_EQ(f->GetMemoryCurrentRecordIndex(), 1);
        EXPECT_EQ(f->GetPredictionCurrentRecordIndex(), 1);
        EXPECT_EQ(f->GetPredictionNearestRecordIndex(), 2);
        // The window is a ring and is printed by slot, not by age. It starts as L1, L2, L3; the
        // first read takes L1 and puts L4 in slot 0, the second takes L2 and puts L5 in slot 1.
        // The newest record is therefore at 1 and the nearest, L3, at 2.
        EXPECT_EQ(Slots(f->GetPredictionTab()), Record(4) + "|" + Record(5) + "|" + Record(3));

        std::string memory = zk_test::CaptureStdout([&] { f->DisplayMemoryTab(); });
        // The arrow marks the current index. Other rows end in four blanks, as wide as the arrow
        // with its two spaces, and the heading holds the address of the window.
        EXPECT_EQ(memory, "\n--------MemoryTab (" + Hex(f->GetMemoryTab()) + ")--------\n[0] " + Record(1) +
                              "    \n[1] " + Record(2) + "  <-\n-----------------------------------\n");
        std::string prediction = zk_test::CaptureStdout([&] { f->DisplayPredictionTab(); });
        EXPECT_EQ(prediction, "\n------PredictionTab (" + Hex(f->GetPredictionTab()) + ")------\n[0] " +
                                  Record(4) + "    \n[1] " + Record(5) + "  <-\n[2] " + Record(3) +
                                  "    \n-----------------------------------\n");

        for (int k = 3; k <= 5; ++k)
            answers.push_back(f->ReadNextEnrgt());
        // The fifth read gives -1 although it scans L5, as the log below shows: the value says
        // that no record follows, not that nothing was read. A loop that stops on -1 still has a
        // last record to handle.
        EXPECT_EQ(answers, (std::vector<int>{4, 4, 4, 4, -1}));
        EXPECT_EQ(gScanned, Records(1, 5, ";", ";"));
        // No record left: the slots stay, without texts; the fields hold L5.
        EXPECT_EQ(Slots(f->GetMemoryTab()), "(null)|(null)");
        EXPECT_EQ(Slots(f->GetPredictionTab()), "(null)|(null)|(null)");
        EXPECT_STREQ(f->GetStringFieldValue(0), "L5");
        EXPECT_EQ(f->IsEndOfFileReached(), 1);
        // The next round makes another file with the same class id, so this one has to leave the
        // registry first.
        C_DeleteFileInstances();
    }
}

TEST_F(BufferizedDataFileTest, TheEndOfTheStreamIsTracedUnderWarn)
{
    BufferizedDataFile* f = Started(Records(1, 3, "\n", "\n"));
    // Turned on only after the initialisation, so the captured text holds nothing but what the
    // reads themselves report. The flag is global and is cleared again below.
    g_ZK_TraceWarnings = 1;
    std::string out = zk_test::CaptureStdout([&] {
        for (int k = 0; k < 3; ++k)
            f->ReadNextEnrgt();
    });
    g_ZK_TraceWarnings = 0;
    // The first read meets the end of the stream; later reads read nothing.
    EXPECT_EQ(out, "\n!! EOF REACHED !!");
}

TEST_F(BufferizedDataFileTest, AnEmptyLineEndsTheReadingOnceTheStreamHasEnded)
{
    // L1, an empty line, L2: all three are read ahead; the first read meets
    // the end of the stream, and the empty line, now the nearest, ends the
    // reading before L2.
    BufferizedDataFile* f = Started(Record(1) + "\n\n" + Record(2) + "\n");
    // This read does scan L1. The -1 comes from the empty text that is now nearest, the same
    // content as the slots that a file shorter than the window leaves unfilled.
    EXPECT_EQ(f->ReadNextEnrgt(), -1);
    EXPECT_EQ(gScanned, Record(1) + ";");
}

// Records longer than any fixed buffer are read whole, ahead and behind.
TEST_F(BufferizedDataFileTest, ALongRecordIsReadWhole)
{
    std::string label(300, 'x');
    std::string longRecord = label + " 7 1.5 0.25";
    // With one slot each, the nearest and the newest record ahead share the same place, and every
    // read empties and refills it. The slot holds the long record, then L2, then the long record
    // again, so texts of very different lengths follow each other in it.
    gPredictionScope = 1;
    gMemoryScope = 1;
    BufferizedDataFile* f = Started(longRecord + "\n" + Record(2) + "\n" + longRecord + "\n");
    EXPECT_EQ(Slots(f->GetPredictionTab()), longRecord);
    EXPECT_EQ(f->ReadNextEnrgt(), 4);
    EXPECT_EQ(Slots(f->GetMemoryTab()), longRecord);
    EXPECT_EQ(f->ReadNextEnrgt(), 4);
    EXPECT_EQ(Slots(f->GetPredictionTab()), longRecord);
    EXPECT_EQ(gScanned, longRecord + ";" + Record(2) + ";");
}

// --- sums ---------------------------------------------------------------------------------------

// After two reads of L1 to L5: memory L1, L2 (L2 the last consumed),
// prediction L3, L4, L5. Record k: int 10k, float k + 0.5, double k / 4.
TEST_F(BufferizedDataFileTest, SumsOverEitherWindowInEveryForm)
{
    // A sum scans the stored texts again into the file's own fields, so afterwards the fields no
    // longer hold the current record but the last one summed. The label column checks this side
    // effect.
    struct Case {
        const char* what;
        int reads;
        std::function<double(BufferizedDataFile*)> sum;
        double expected;
        const char* last; // the label in the fields afterwards
    };
    const std::string path = Path();
    // Memory is counted back from 0, the last record consumed, and prediction forward from 1, the
    // next one. Memory 0..1 is thus L2 then L1, 20 + 10 = 30, and prediction 1..3 is 30 + 40 + 50
    // = 120. A slot not yet filled adds nothing, and an empty range scans nothing, so the label
    // stays at L2. The last rows reach the same sums by class id, by full name or by pointer.
    const Case cases[] = {
        {"memory int 0..0", 2, [](BufferizedDataFile* f) { return f->SumUpMemoryIntFieldValue(1, 0, 0); }, 20, "L2"},
        {"memory int 0..1", 2, [](BufferizedDataFile* f) { return f->SumUpMemoryIntFieldValue(1, 0, 1); }, 30, "L1"},
        {"memory int 1..1", 2, [](BufferizedDataFile* f) { return f->SumUpMemoryIntFieldValue(1, 1, 1); }, 10, "L1"},
        {"memory, a slot never filled", 1,
         [](BufferizedDataFile* f) { return f->SumUpMemoryIntFieldValue(1, 0, 1); }, 10, "L1"},
        {"memory, empty range", 2, [](BufferizedDataFile* f) { return f->SumUpMemoryIntFieldValue(1, 1, 0); }, 0,
         "L2"},
        {"memory float", 2, [](BufferizedDataFile* f) { return f->SumUpMemoryFloatFieldValue(2, 0, 1); }, 4.0f,
         "L1"},
        {"memory double", 2, [](BufferizedDataFile* f) { return f->SumUpMemoryDoubleFieldValue(3, 0, 1); }, 0.75,
         "L1"},
        {"prediction int 1..3", 2,
         [](BufferizedDataFile* f) { return f->SumUpPredictionIntFieldValue(1, 1, 3); }, 120, "L5"},
        {"prediction int 2..2", 2,
         [](BufferizedDataFile* f) { return f->SumUpPredictionIntFieldValue(1, 2, 2); }, 40, "L4"},
        {"prediction float", 2,
         [](BufferizedDataFile* f) { return f->SumUpPredictionFloatFieldValue(2, 1, 2); }, 8.0f, "L4"},
        {"prediction double", 2,
         [](BufferizedDataFile* f) { return f->SumUpPredictionDoubleFieldValue(3, 1, 3); }, 3.0, "L5"},
        {"by id", 2, [](BufferizedDataFile*) { return SumUpPredictionIntFieldValue(kBufferedId, 1, 1, 3); }, 120,
         "L5"},
        {"by full name", 2,
         [&](BufferizedDataFile*) { return SumUpMemoryDoubleFieldValue(path.c_str(), 3, 0, 1); }, 0.75, "L1"},
        {"common", 2, [](BufferizedDataFile* f) { return CommonSumUpMemoryFloatFieldValue(f, 2, 0, 0); }, 2.5f,
         "L2"},
        {"by id, float", 2, [](BufferizedDataFile*) { return SumUpMemoryFloatFieldValue(kBufferedId, 2, 0, 1); },
         4.0f, "L1"},
        {"by full name, int", 2,
         [&](BufferizedDataFile*) { return SumUpPredictionIntFieldValue(path.c_str(), 1, 2, 3); }, 90, "L5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BufferizedDataFile* f = Started(Records(1, 5, "\n", "\n"));
        for (int k = 0; k < c.reads; ++k)
            f->ReadNextEnrgt();
        EXPECT_EQ(c.sum(f), c.expected);
        EXPECT_STREQ(f->GetStringFieldValue(0), c.last);
        C_DeleteFileInstances();
    }
}

TEST_F(BufferizedDataFileTest, FloatSumsAreSummedInSinglePrecision)
{
    // The values are in field 2. A total kept in double would reach 16777218, which a float can
    // hold exactly, so the expected 16777216 appears only if each addition is rounded to single
    // precision.
    BufferizedDataFile* f = Started("a 0 16777216 0\nb 0 1 0\nc 0 1 0\n");
    // 2^24 + 1 + 1 is 2^24 in single precision, one step at a time.
    EXPECT_EQ(f->SumUpPredictionFloatFieldValue(2, 1, 3), 16777216.0f);
}

// The fixture's second name ends in DeathTest, and GoogleTest runs suites named that way before
// the others.
TEST_F(BufferizedDataFileDeathTest, SumsOutsideTheirWindow)
{
    const std::string path = Path();
    struct Case {
        const char* what;
        int reads;
        std::function<void(BufferizedDataFile*)> sum;
        const char* report;
        std::string text;
    };
    // Memory takes bounds from 0 to M - 1 and prediction from 1 to P, so with sizes 2 and 3 the
    // values 2 and 4 are the first too large. In the last row the bounds are valid but the current
    // index is still -1, so it is the table access that reports, under the name of the function
    // called.
    const Case cases[] = {
        {"memory upper bound 2 with M 2", 2, [](BufferizedDataFile* f) { f->SumUpMemoryIntFieldValue(1, 0, 2); },
         "InvalidUpperBoundForMemory", ""},
        {"memory lower bound -1", 2, [](BufferizedDataFile* f) { f->SumUpMemoryIntFieldValue(1, -1, 0); },
         "InvalidLowerBoundForMemory", ""},
        {"prediction lower bound 0", 2,
         [](BufferizedDataFile* f) { f->SumUpPredictionIntFieldValue(1, 0, 1); }, "InvalidLowerBoundForPrediction",
         ""},
        {"prediction upper bound 4 with P 3", 2,
         [](BufferizedDataFile* f) { f->SumUpPredictionIntFieldValue(1, 1, 4); }, "InvalidUpperBoundForPrediction",
         ""},
        {"memory before any read, under the common form's name", 0,
         [](BufferizedDataFile* f) { CommonSumUpMemoryIntFieldValue(f, 1, 0, 0); }, "TabIndexOutOfRange",
         "Dans 'CommonSumUpMemoryIntFieldValue', accès à l'indice -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BufferizedDataFile* f = Started(Records(1, 5, "\n", "\n"));
        for (int k = 0; k < c.reads; ++k)
            f->ReadNextEnrgt();
        ZK_EXPECT_FATAL_REPORT(c.sum(f), c.report, c.text);
        C_DeleteFileInstances();
    }
}

TEST_F(BufferizedDataFileDeathTest, APredictionPastTheLastRecord)
{
    BufferizedDataFile* f = Started(Records(1, 5, "\n", "\n"));
    for (int k = 0; k < 3; ++k)
        f->ReadNextEnrgt();
    // L4 and L5 are left: three records ahead are too many.
    EXPECT_EQ(f->SumUpPredictionIntFieldValue(1, 1, 2), 90);
    // The bound 3 is within the window size, so the range check accepts it. The sum is refused
    // because the third slot ahead has no record left.
    ZK_EXPECT_FATAL(f->SumUpPredictionIntFieldValue(1, 1, 3),
                    "\n!!!======== NotEnoughRecordsForPredictionInBDFile ========\n!!! Le fichier " + Path());
}

// --- what is not a buffered file, and what was never made ------------------------------------

TEST_F(BufferizedDataFileDeathTest, TheFreeSumsRefuseWhatIsNotABufferedFile)
{
    SequentialDataFile* other = new SequentialDataFile(61, READ_ACCESS);
    other->AssignFullName("plain.txt");
    // The number quoted in the report is the type of the file that was found: 3 for this
    // sequential file, and 6 in the next test, where the kernel's functions meet a buffered one.
    ZK_EXPECT_FATAL_REPORT(SumUpMemoryIntFieldValue(61, 0, 0, 0), "BadFileType",
                           "incompatible avec le type de classe demandé : '3'.");
    ZK_EXPECT_FATAL_REPORT(SumUpPredictionFloatFieldValue("plain.txt", 0, 1, 1), "BadFileType",
                           "type de classe demandé : '3'.");
    // No file has class id 62, so the search itself fails before any type is compared. A search by
    // name fails with a different message, which gives the name of the function called.
    ZK_EXPECT_FATAL_REPORT(SumUpMemoryIntFieldValue(62, 0, 0, 0), "BadSearchByFileId", "type : '62'.");
    ZK_EXPECT_FATAL(SumUpPredictionDoubleFieldValue("nowhere.txt", 0, 1, 1),
                    "\n!!! SumUpPredictionDoubleFieldValue : aucun fichier enregistré n'a pour nom complet "
                    "'nowhere.txt'.\n");
}

TEST_F(BufferizedDataFileDeathTest, TheKernelsFunctionsByIdRefuseABufferedFile)
{
    Started(Records(1, 5, "\n", "\n"));
    // These functions look the file up by id and accept other kinds only. A buffered file is read
    // through its pointer, as the tests above do with the members of the same names.
    ZK_EXPECT_FATAL_REPORT(ReadNextEnrgt(kBufferedId), "BadFileType", "type de classe demandé : '6'.");
    ZK_EXPECT_FATAL_REPORT(GetIntFieldValue(kBufferedId, 1), "BadFileType", "type de classe demandé : '6'.");
    ZK_EXPECT_FATAL_REPORT(GetStringFieldValue(kBufferedId, 0), "BadFileType", "type de classe demandé : '6'.");
}

TEST_F(BufferizedDataFileDeathTest, AFileReadWithoutItsWindowsOrFunctions)
{
    // Read without the process: no window, so size 0, and the report names
    // the scope setter as the likely cause.
    BufferizedDataFile* bare = NewRecordFile(63);
    // (The reporters write UTF-8: only their unaccented words are matched.)
    ZK_EXPECT_FATAL_REPORT(bare->ReadNextEnrgt(), "InvalidIndexForPrediction", "par SetPredictionScope.");
    // The index 0 is refused because a window that was never made counts as having size 0.
    ZK_EXPECT_FATAL_REPORT(bare->SetMemoryTabItem(0, CopyText("x")), "InvalidIndexForMemory",
                           "par SetMemoryScope.");
    // Started, but without a scan function.
    BufferizedDataFile* f = Started(Records(1, 5, "\n", "\n"));
    // The function can be taken away this late because the initialisation keeps the lines as plain
    // text. A record is scanned only when it is consumed, so the lack is reported by the first
    // read.
    f->AssignScanNextEnrgtMethod(nullptr);
    ZK_EXPECT_FATAL(f->ReadNextEnrgt(), "\n!!! Le fichier de données tamponné '" + Path() +
                                            "' (classe 60) est lu sans fonction d'analyse des enregistrements :"
                                            "\n!!! elle se donne par AssignScanNextEnrgtMethod avant la lecture.\n");
}

// --- the reading process --------------------------------------------------------------------

// Post-read: notes the current record's label, or "end" once the records
// have ended, and whether the process was stopped by then.
void NotePostRead(ProcessMethod* m)
{
    // The casts hold because this function is attached only to a ReadBufferizedDataFileProcess
    // whose factory makes buffered files.
    auto* p = static_cast<ReadBufferizedDataFileProcess*>(m->DescribedContinuousProcess());
    auto* f = static_cast<BufferizedDataFile*>(p->GetFile());
    // Writes for example "post L1@5;", and "post stopped L3@7;" once the process has been told to
    // stop. The label comes from the fields, which still hold the last record scanned.
    gScanned += std::string("post ") + (p->ToBeStopped() ? "stopped " : "") + f->GetStringFieldValue(0) + "@" +
                std::to_string(pCurrentSim->Clock()) + ";";
}

TEST_F(BufferizedDataFileTest, TheProcessClassAndItsBodies)
{
    ReadBufferizedDataFileProcess* p = new ReadBufferizedDataFileProcess();
    // The two-argument form lets a model class derived from this one bring its own symbol and
    // name.
    ReadBufferizedDataFileProcess* named = new ReadBufferizedDataFileProcess(40, "demandReader");
    EXPECT_EQ(p->ClassSymbol(), 15);
    EXPECT_STREQ(p->ClassName(), "readBufferizedDataFileProcess");
    // The value before FileClassId(id) has been called. A process needs a real file class id
    // before it is initialised, since the factory is asked with it.
    EXPECT_EQ(p->FileClassId(), -9);
    EXPECT_EQ(named->ClassSymbol(), 40);
    EXPECT_EQ(p->IsReadSDF(), 1);
    // Methods 4, 5, 6 and 7 are the initialisation, the step, the stop and the post-read.
    // Comparing the addresses of the bodies shows that the stop is the one of the sequential
    // reading process, while the first two are specific to buffered files.
    EXPECT_EQ(static_cast<VoidProcessMethod*>(p->GetMethod(4))->GetBody(),
              &readBufferizedDataFileProcess_initializeProcess_Body);
    EXPECT_EQ(static_cast<VoidProcessMethod*>(p->GetMethod(5))->GetBody(),
              &readBufferizedDataFileProcess_goOneStepForwardProcess_Body);
    EXPECT_EQ(static_cast<VoidProcessMethod*>(p->GetMethod(6))->GetBody(), &readSequentialDataFileProcess_stopProcess_Body);
    EXPECT_STREQ(p->GetMethod(7)->ClassName(), "postRead");
}

TEST_F(BufferizedDataFileTest, TheInitialisationFillsTheWindows)
{
    struct Case {
        const char* what;
        std::string text;
        std::string prediction;
        int endOfFile;
    };
    // With one line for three slots the others get empty texts, not null ones, hence "||" after
    // the record. The end flag is set only when the filling itself ran out of lines: five lines
    // leave two unread and the flag at 0.
    const Case cases[] = {
        {"more lines than P", Records(1, 5, "\r\n", "\r\n"), Record(1) + "|" + Record(2) + "|" + Record(3), 0},
        {"fewer lines than P", Record(1) + "\n", Record(1) + "||", 1},
        {"no data line", "", "||", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BufferizedDataFile* f = Started(c.text);
        EXPECT_EQ(Slots(f->GetPredictionTab()), c.prediction);
        // The current index is the last slot filled, 3 - 1 = 2, so the nearest record is one
        // further round the ring, at 0. Memory starts at -1 so that the first read writes slot 0.
        EXPECT_EQ(f->GetPredictionCurrentRecordIndex(), 2);
        EXPECT_EQ(f->GetPredictionNearestRecordIndex(), 0);
        EXPECT_EQ(Slots(f->GetMemoryTab()), "|");
        EXPECT_EQ(f->GetMemoryCurrentRecordIndex(), -1);
        EXPECT_EQ(f->IsEndOfFileReached(), c.endOfFile);
        EXPECT_EQ(f->State(), FILE_OPEN);
        EXPECT_STREQ(f->GetFullName(), Path().c_str());
        C_DeleteFileInstances();
    }
}

TEST_F(BufferizedDataFileTest, ARunReadsARecordPerStepAndPostReadsOnceMoreAtTheEnd)
{
    ReadBufferizedDataFileProcess* p = Reader(Records(1, 3, "\n", "\n"));
    p->SetPostRead(NotePostRead);
    // Unlike the event used in Started(), this one also sets the process going: it starts at time
    // 5 and takes one step per unit of time until the file ends.
    ASSERT_EQ(pCurrentSim->InsertInAgendaEvents(new SetInitialStateAndProceed(5, p)), 1);
    pCurrentSim->Run();
    // Three records give three post-reads, at 5, 6 and 7. The read of L3 finds nothing behind it
    // and stops the process, yet the post-read of that step still runs, so the last record is not
    // lost to the model.
    EXPECT_EQ(gScanned, Record(1) + ";post L1@5;" + Record(2) + ";post L2@6;" + Record(3) +
                            ";post stopped L3@7;");
    // The stop closes the file but leaves it registered, so it can still be found by id. The
    // process itself is gone once the run is over.
    EXPECT_EQ(File::GetFile(kBufferedId)->State(), FILE_CLOSED);
    EXPECT_EQ(Process::mInstanceNumber, 0);
}

TEST_F(BufferizedDataFileDeathTest, AReadingProcessWithoutItsFile)
{
    ReadBufferizedDataFileProcess* unknown = new ReadBufferizedDataFileProcess();
    unknown->FileClassId(99);
    // Method 4 is the initialisation, called here directly without an event or a run. The factory
    // answers null for 99, which leads to this report.
    ZK_EXPECT_FATAL_REPORT(unknown->ExecVoidCoreMethod(4), "UnknownFileClassSymbol", "BufferizedDataFile");
    // A factory that gives a file of another kind for the id.
    Assign_App_NewSerialDataFileFromIdFunction([](int id) -> SerialDataFile* {
        // Without captures the lambda converts to the plain function pointer that the hook takes.
        // The type of the file is checked when the process is initialised, not when the factory is
        // installed.
        return new SequentialDataFile(id, READ_ACCESS);
    });
    ReadBufferizedDataFileProcess* other = Reader(Records(1, 2, "\n", "\n"));
    ZK_EXPECT_FATAL_REPORT(other->ExecVoidCoreMethod(4), "BadFileType", "type de classe demandé : '3'.");
    // A file without its scope function.
    Assign_App_NewSerialDataFileFromIdFunction([](int id) -> SerialDataFile* {
        BufferizedDataFile* f = NewRecordFile(id);
        // The window sizes are asked for during the initialisation, so a missing scope function is
        // reported there, earlier than a missing scan function. The file already has its full name
        // by then, since the message quotes it.
        f->AssignSetPredictionScopeMethod(nullptr);
        return f;
    });
    ReadBufferizedDataFileProcess* scopeless = Reader(Records(1, 2, "\n", "\n"));
    ZK_EXPECT_FATAL(scopeless->ExecVoidCoreMethod(4),
                    "\n!!! Le fichier de données tamponné '" + Path() +
                        "' (classe 60) est lu sans fonction de taille de la prédiction :"
                        "\n!!! elle se donne par AssignSetPredictionScopeMethod avant la lecture.\n");
}

// --- teardown -----------------------------------------------------------------------------------

TEST_F(BufferizedDataFileTest, TheLayersFileTeardownKeepsTheDesignOfExperiments)
{
    zk_test::TempDir dir;
    // The files register themselves when they are built, which is why the result of new can be
    // dropped. The order of creation matters here, as the teardown is expected to go through it
    // backwards.
    new LexicalInputFile();
    new SerialDataFile(1, READ_ACCESS);
    SequentialDataFile* first = new SequentialDataFile(2, READ_ACCESS);
    new FactualDataFile(3, READ_ACCESS);
    new OutputFile((dir.Path() + "out.txt").c_str(), NEW);
    BufferizedDataFile* buffered = Started(Records(1, 5, "\n", "\n"));
    buffered->ReadNextEnrgt();
    g_ZK_DOE = new FactorialDesignOfExperiment();
    g_ZK_TraceNewDelMode = 1;
    // The only view of the order of deletion is the trace, so tracing is switched on for just this
    // call and off again afterwards.
    std::string trace = zk_test::CaptureStdout(C_DeleteFileInstances);
    g_ZK_TraceNewDelMode = 0;
    // From the last registered to the first.
    size_t last = trace.find("'BufferizedDataFile'");
    size_t factual = trace.find("'FactualDataFile'");
    // The address and the class number tie the match to this very object, where the type name
    // alone could be found elsewhere in the trace.
    size_t sequential = trace.find("'SequentialDataFile' : " + Hex(first) + " de classe 2");
    ASSERT_NE(last, std::string::npos);
    EXPECT_LT(last, factual);
    EXPECT_LT(factual, sequential);
    // npos is the largest size_t, so the comparison above would also pass if the sequential file
    // had not been traced at all. A missing factual file needs no such check, because npos is not
    // less than anything.
    EXPECT_NE(sequential, std::string::npos);
    // The lexical input file and the plain serial file stay, in their old order, along with the
    // design of experiments.
    ASSERT_EQ(File::mpInstanceTab.size(), 2);
    EXPECT_EQ(File::mpInstanceTab[0]->ClassType(), LEXICAL_INPUT_FILE);
    EXPECT_EQ(File::mpInstanceTab[1]->ClassType(), SERIAL_DATA_FILE);
    EXPECT_NE(g_ZK_DOE, nullptr);
    // What the layer's teardown keeps has to be released here, or it would remain in the globals
    // for the next test.
    DeleteExpeSpecifications();
    delete static_cast<LexicalInputFile*>(File::mpInstanceTab[0]);
    // Index 0 again: deleting the first file took it out of the table, and the second one moved
    // down.
    delete static_cast<SerialDataFile*>(File::mpInstanceTab[0]);
}

} // namespace zk_bdf_test
