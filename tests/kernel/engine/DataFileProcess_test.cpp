// The kernel's data-file processes: the sequential reader in a run, the
// factual initialising and reading processes, their names, copies and
// deletions by kind flag.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "kernel/engine/CoreContinuousProcess.h"
#include "kernel/engine/CoreDiscreteProcess.h"
#include "kernel/engine/CoreMethod.h"
#include "kernel/io/FactualDataFile.h"
#include "kernel/io/SequentialDataFile.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/FactoryHooks.h"
#include "support/Report.h"
#include "support/TempDir.h"
#include "RunLoopFixture_test.h"

namespace zk_datafile_process_test {

using zk_engine_test::Journal;

// File class ids that the test factory knows.
const int kSequentialId = 70;
const int kFactualId = 71;

// The names the factory gives its files ("" for none).
std::string gFactoryPath;
// Globals, because the factory is a plain function that is handed nothing but the class id.
std::string gFactorySimple;
std::string gFactoryFull;
// What the factual reading function answers instead of reading: 0 reads.
int gFactualOverride = 0;
// Set by the factual reading function at the end of its file.
bool gFactualEnded = false;

// One int per record.
int ReadOneInt(SequentialDataFile* f)
{
    // Scanned into a local first, so a failed scan leaves the field with its former value.
    int v;
    // Anything but one converted item answers -1, be it the end of the file or text that is not a
    // number; the sequential process then closes the file and stops.
    if (fscanf(f->GetPhysicalFile(), "%d", &v) != 1)
        return -1;
    f->GetDataField(0)->value.i = v;
    // The answer counts the fields read, here the single INT field.
    return 1;
}

// "int double word" per record, taken into the data table at once.
int ReadFactualRecord(FactualDataFile* f)
{
    // Tested before any scan, so an overridden turn leaves the file position alone and the record
    // is still there for a later turn.
    if (gFactualOverride != 0)
        return gFactualOverride;
    int i;
    double d;
    // 63 characters at most come from the scan, which leaves the last byte for the terminator.
    char word[64];
    if (fscanf(f->GetPhysicalFile(), "%d %lf %63s", &i, &d, word) != 3) {
        // The post-read body also runs after the failed read, and this flag is how it tells the
        // end from a record.
        gFactualEnded = true;
        return -1;
    }
    // The values go to the read fields first. GetIntFieldValue and GetStringFieldValue show them
    // only after the transfer to the data table below.
    f->GetReadField(0)->value.i = i;
    f->GetReadField(1)->value.d = d;
    // Bounded by the field's own size, so a longer word is cut instead of running past the field's
    // buffer.
    snprintf(f->GetReadField(2)->value.s, f->GetReadField(2)->size, "%s", word);
    // Without this transfer the data table would stay empty after the first record, which ends in
    // the VoidRecordInFactualDataFile report tested at the end.
    f->ReadTabToDataTab();
    // Must match the three declared fields: an answer of 2 is reported as BadFileRead.
    return 3;
}

// Builds a new file object on each call for a known id. The tests never delete these objects one
// by one; DeleteFileInstances does it in TearDown.
SerialDataFile* TestFileFactory(int id)
{
    // Held through the common base, so that the comment count and the names are set once for both
    // kinds.
    SerialDataFile* f = nullptr;
    if (id == kSequentialId) {
        SequentialDataFile* s = new SequentialDataFile(id, READ_ACCESS);
        s->AddField(0, INT);
        s->AssignReadNextEnrgtMethod(ReadOneInt);
        f = s;
    } else if (id == kFactualId) {
        FactualDataFile* a = new FactualDataFile(id, READ_ACCESS);
        a->AddField(0, INT);
        a->AddField(1, DOUBLE);
        a->AddField(2, STRING);
        a->AssignReadNextEnrgtMethod(ReadFactualRecord);
        f = a;
    } else {
        // A null answer is how the factory says that it does not know the id; opening then ends in
        // the UnknownFileClassSymbol report.
        return nullptr;
    }
    // One line is skipped at the top, which is why the test files start with a line such as "#
    // values" or "#". Without it the first record would be lost.
    f->SetNbTopCommentLines(1);
    // Names are assigned only when there is one, so an empty global leaves the file without that
    // name instead of giving it an empty one.
    if (!gFactoryPath.empty())
        f->AssignPhysicalPath(gFactoryPath.c_str());
    if (!gFactorySimple.empty())
        f->AssignSimpleName(gFactorySimple.c_str());
    if (!gFactoryFull.empty())
        f->AssignFullName(gFactoryFull.c_str());
    return f;
}

// Post-read bodies: the sequential one notes the record's int and the clock.
void NoteSequentialRecord(ProcessMethod*)
{
    // The value is looked up by file class id, not through the process. A record 10 read at clock
    // 5 gives "10@5;".
    Journal() += std::to_string(GetIntFieldValue(kSequentialId, 0)) + "@" +
                 std::to_string(pCurrentSim->Clock()) + ";";
}

// The factual one notes the record (or the end) and, while records come,
// posts the next execution of a copy of its reader one tick later.
void NoteFactualRecordAndGoOn(ProcessMethod* m)
{
    // This body runs once more after the last record. Without the early return it would note the
    // old record again and post yet another reader.
    if (gFactualEnded) {
        Journal() += "end@" + std::to_string(pCurrentSim->Clock()) + ";";
        return;
    }
    // Record "1 0.5 one" read at clock 4 gives "1:one@4;". The double is not noted.
    Journal() += std::to_string(GetIntFieldValue(kFactualId, 0)) + ":" + GetStringFieldValue(kFactualId, 2) + "@" +
                 std::to_string(pCurrentSim->Clock()) + ";";
    // The cast holds because the initialising process hands this body to the factual reader it
    // posts, and the initialiser itself does not run it.
    auto* reader = static_cast<ReadFactualDataRecordProcess*>(m->DescribedDiscreteProcess());
    // The running reader goes away with its event, so the next event needs a reader of its own.
    // The copy carries the file, the names and this same body, and so the chain keeps itself going
    // until the end of the file.
    Event* next = new DiscreteExecution(pCurrentSim->Clock() + 1, new ReadFactualDataRecordProcess(*reader));
    // Degree 0 is also what the initialising process gives to the first reader.
    next->SetPriorityDegree(0);
    pCurrentSim->InsertInAgendaEvents(next);
}

// A precondition that postpones the first execution it is asked about.
int gPreconditionCalls = 0;
// The answer 0 postpones, 1 lets the execution go and -1, used in another test, refuses it. The
// counter is read before it grows: the first call sees 0 and answers 0, the later ones answer 1.
int PostponeOnce(ProcessMethod*)
{
    return gPreconditionCalls++ == 0 ? 0 : 1;
}

// Installs the factory above for each test and offers ready-made processes over files in a
// temporary directory. The processes are returned as raw pointers: an event that takes one in
// deletes it, and a test that drives one directly leaves it among the live instances.
class DataFileProcessTest : public zk_engine_test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // These globals outlive a test. A gFactualEnded left true, for instance, would make the
        // next test note "end" in place of its first record.
        gFactoryPath = gFactorySimple = gFactoryFull = "";
        gFactualOverride = 0;
        gFactualEnded = false;
        gPreconditionCalls = 0;
        Assign_App_NewSerialDataFileFromIdFunction(TestFileFactory);
    }
    void TearDown() override
    {
        // The engine is taken down first, then the files, and the factory is withdrawn last so
        // that it does not stay registered after this fixture.
        EngineTest::TearDown();
        DeleteFileInstances();
        Assign_App_NewSerialDataFileFromIdFunction(nullptr);
    }

    // A sequential reader of the file written at name, with the journalling
    // post-read body.
    ReadSequentialDataFileProcess* SequentialReader(const std::string& name, const std::string& text)
    {
        // The file is written under the same directory and simple name that the process gets
        // below. The two are joined as they stand, so the directory has to end with its separator.
        mDir.Write(name, text);
        ReadSequentialDataFileProcess* p = new ReadSequentialDataFileProcess();
        p->FileClassId(kSequentialId);
        p->SetFilePath(mDir.Path().c_str());
        p->SetFileSimpleName(name.c_str());
        p->SetPostRead(NoteSequentialRecord);
        return p;
    }
    // An initialising process of the factual file written at name.
    InitFactualDataFileReadingProcess* FactualInit(const std::string& name, const std::string& text)
    {
        InitFactualDataFileReadingProcess* p = new InitFactualDataFileReadingProcess();
        p->FileClassId(kFactualId);
        // The full path comes as a temporary string that is gone after this statement, so the
        // process has to keep its own copy of the characters.
        p->SetFileFullName(mDir.Write(name, text).c_str());
        // Given to the initialiser but meant for the readers: it is passed on when the first
        // reader is posted.
        p->SetPostRead(NoteFactualRecordAndGoOn);
        return p;
    }

    // A member of the fixture, so the directory object outlives TearDown, where the files are
    // deleted.
    zk_test::TempDir mDir;
};

// The kind flags checked here are what later tests rely on before they cast a Process or
// DiscreteProcess pointer to its real class.
TEST_F(DataFileProcessTest, TheClassesTheirIdsFlagsAndMethods)
{
    ReadSequentialDataFileProcess* s = new ReadSequentialDataFileProcess();
    ReadFactualDataRecordProcess* r = new ReadFactualDataRecordProcess();
    InitFactualDataFileReadingProcess* i = new InitFactualDataFileReadingProcess();
    ReadSequentialDataFileProcess* named = new ReadSequentialDataFileProcess(40, "myReader");
    EXPECT_EQ(s->ClassSymbol(), 0);
    EXPECT_STREQ(s->ClassName(), "readSequentialDataFileProcess");
    EXPECT_EQ(r->ClassSymbol(), 1);
    EXPECT_STREQ(r->ClassName(), "readFactualDataRecordProcess");
    EXPECT_EQ(i->ClassSymbol(), 2);
    EXPECT_STREQ(i->ClassName(), "initFactualDataFileReadingProcess");
    EXPECT_EQ(named->ClassSymbol(), 40);
    // The suffix fits its place as the fourth process built in this test.
    EXPECT_STREQ(named->InstanceName(), "myReader_4");
    // -9 stands for a file class id that has not been given yet.
    EXPECT_EQ(named->FileClassId(), -9);
    EXPECT_EQ(s->IsReadSDF(), 1);
    EXPECT_EQ(r->IsReadSDRec(), 1);
    EXPECT_EQ(r->IsInitSDRec(), 0);
    EXPECT_EQ(i->IsInitSDRec(), 1);
    EXPECT_EQ(i->IsReadSDRec(), 0);
    EXPECT_EQ(s->Subclass(), CONTINUOUS_PROCESS);
    EXPECT_EQ(r->Subclass(), DISCRETE_PROCESS);
    // Method 7 holds the post-read body once one is given.
    for (Process* p : {(Process*)s, (Process*)r, (Process*)i}) {
        // Asserted, because the next lines follow the method pointer.
        ASSERT_TRUE(p->HasMethod(7));
        EXPECT_STREQ(p->GetMethod(7)->ClassName(), "postRead");
        EXPECT_FALSE(p->GetMethod(7)->HasBodyAssigned());
    }
    // The flag starts at 0 and SetPostRead raises it together with the body. It can be lowered
    // again on its own, which a later test does.
    EXPECT_EQ(s->HasPostRead(), 0);
    s->SetPostRead(NoteSequentialRecord);
    EXPECT_EQ(s->HasPostRead(), 1);
    EXPECT_TRUE(s->GetMethod(7)->HasBodyAssigned());
    // Slots 4, 5 and 6 of a continuous process hold its start, step and stop; slot 3 of a discrete
    // one holds its execution. ExecVoidCoreMethod takes these same numbers in the tests below.
    EXPECT_EQ(static_cast<VoidProcessMethod*>(s->GetMethod(4))->GetBody(),
              &readSequentialDataFileProcess_initializeProcess_Body);
    EXPECT_EQ(static_cast<VoidProcessMethod*>(s->GetMethod(5))->GetBody(),
              &readSequentialDataFileProcess_goOneStepForwardProcess_Body);
    EXPECT_EQ(static_cast<VoidProcessMethod*>(s->GetMethod(6))->GetBody(),
              &readSequentialDataFileProcess_stopProcess_Body);
    EXPECT_EQ(static_cast<VoidProcessMethod*>(r->GetMethod(3))->GetBody(),
              &readFactualDataRecordProcess_execProcess_Body);
    EXPECT_EQ(static_cast<VoidProcessMethod*>(i->GetMethod(3))->GetBody(),
              &initFactualDataFileReadingProcess_execProcess_Body);
}

TEST_F(DataFileProcessTest, ASequentialFileOfThreeRecordsInARun)
{
    ReadSequentialDataFileProcess* p = SequentialReader("s.txt", "# values\n10\n20\n30\n");
    int destroyed = ContinuousProcess::_nbDest;
    // The first step runs at the clock of the initialisation, so the records are read at 5, 6 and
    // 7 and the end is met at 8.
    ASSERT_EQ(pCurrentSim->InsertInAgendaEvents(new SetInitialStateAndProceed(5, p)), 1);
    pCurrentSim->Run();
    // Three steps run the post-read body; the fourth meets the end of the
    // file: it stops the process without running the body.
    EXPECT_EQ(Journal(), "10@5;20@6;30@7;");
    EXPECT_EQ(pCurrentSim->Clock(), 8);
    // The file object is still registered after the run, although the process that opened it is
    // gone.
    EXPECT_EQ(File::GetFile(kSequentialId)->State(), FILE_CLOSED);
    EXPECT_EQ(ContinuousProcess::_nbDest, destroyed + 1); // stopped, so deleted with its event
    EXPECT_EQ(Process::mInstanceNumber, 0);
}

// Calls the slots directly, without an event. The clock therefore stays at 0, which is why each
// note ends in "@0".
TEST_F(DataFileProcessTest, TheSequentialBodiesStepByStep)
{
    ReadSequentialDataFileProcess* p = SequentialReader("s.txt", "# values\n1\n2\n3\n");
    // Slot 4 asks the factory for the file, names it and opens it; before that the process has
    // none.
    p->ExecVoidCoreMethod(4);
    ASSERT_NE(p->GetFile(), nullptr);
    EXPECT_EQ(p->GetFile()->State(), FILE_OPEN);
    for (int i = 0; i < 3; ++i)
        p->ExecVoidCoreMethod(5);
    EXPECT_EQ(Journal(), "1@0;2@0;3@0;");
    // Reading the last record does not stop the process: the end is known only when the next read
    // fails.
    EXPECT_EQ(p->ToBeStopped(), 0);
    // The fourth step finds no number, so it closes the file and raises both flags without running
    // the post-read body.
    p->ExecVoidCoreMethod(5);
    EXPECT_EQ(Journal(), "1@0;2@0;3@0;");
    EXPECT_EQ(p->GetFile()->State(), FILE_CLOSED);
    EXPECT_EQ(p->ToBeStopped(), 1);
    EXPECT_EQ(p->ToBeDeleted(), 1);
}

TEST_F(DataFileProcessTest, AReaderStoppedBeforeItOpenedAnything)
{
    // An INIT refused by its precondition posts a STOP of the reader, which
    // then has no file to close.
    ReadSequentialDataFileProcess* p = SequentialReader("s.txt", "# values\n1\n");
    // -1 refuses the initialisation for good, where 0 would only postpone it.
    p->SetPrecondition([](ProcessMethod*) { return -1; });
    ASSERT_EQ(p->PostInitAndProceedEvent(0), 1);
    pCurrentSim->Run();
    EXPECT_EQ(Journal(), "");
    // No file instance at all shows that the factory was not even asked, so the stop has to cope
    // with a process without a file.
    EXPECT_EQ(File::mInstanceNumber, 0);
}

TEST_F(DataFileProcessTest, AFactualFileReadRecordByRecord)
{
    InitFactualDataFileReadingProcess* init = FactualInit("f.txt", "# id value word\n1 0.5 one\n2 1.5 two\n");
    ASSERT_EQ(pCurrentSim->InsertInAgendaEvents(new DiscreteExecution(4, init)), 1);
    // Run(1) handles a single event, which stops the run between the opening and the first
    // reading.
    pCurrentSim->Run(1);
    // The initialising process opened the file and posted its reader at the
    // same clock with degree 0.
    FactualDataFile* f = static_cast<FactualDataFile*>(File::GetFile(kFactualId));
    EXPECT_EQ(f->State(), FILE_OPEN);
    ASSERT_EQ(pCurrentSim->AgendaEvents().size(), 1);
    Event* e = pCurrentSim->AgendaEvents().front();
    EXPECT_EQ(e->OccurrenceClockTime(), 4);
    EXPECT_EQ(e->PriorityDegree(), 0);
    EXPECT_EQ(e->ClassSymbol(), 3);
    Process* reader = e->FirstProcess();
    // The link goes both ways: the file knows its reader and the reader its file.
    EXPECT_EQ(f->GetReaderProcess(), reader);
    EXPECT_STREQ(reader->ClassName(), "readFactualDataRecordProcess");
    auto* r = static_cast<ReadFactualDataRecordProcess*>(reader);
    EXPECT_EQ(r->GetFile(), f);
    EXPECT_EQ(r->HasPostRead(), 1);
    // The reader carries the resolved name of the file, here the full name given to the
    // initialiser.
    EXPECT_STREQ(r->GetFileFullName(), f->GetFullName());

    // The first reader runs at 4 and its body posts a copy for 5; that one posts another for 6,
    // which finds the end and posts nothing, so the agenda runs dry.
    pCurrentSim->Run();
    // At the end of the file the post-read body still runs, then the file
    // closes.
    EXPECT_EQ(Journal(), "1:one@4;2:two@5;end@6;");
    EXPECT_EQ(f->State(), FILE_CLOSED);
    // The initialiser and the three readers have all been deleted with their events.
    EXPECT_EQ(Process::mInstanceNumber, 0);
}

TEST_F(DataFileProcessTest, TheReaderTakesTheInitialisersEntityAndBody)
{
    // Lives on the stack and only lends its address; it outlasts the run at the end of the test.
    BasicEntity entity;
    InitFactualDataFileReadingProcess* init = FactualInit("f.txt", "#\n1 0.5 one\n");
    init->ProcessedEntity(&entity);
    init->HasPostRead(0); // a body without the flag is given but not run
    // Run without an event, so the reader is posted at clock 0 and the initialiser is not deleted
    // afterwards.
    init->ExecVoidCoreMethod(3);
    Process* reader = pCurrentSim->AgendaEvents().front()->FirstProcess();
    EXPECT_EQ(reader->ProcessedEntity(), &entity);
    EXPECT_EQ(static_cast<ReadFactualDataRecordProcess*>(reader)->HasPostRead(), 0);
    // The body travels whatever the flag says, and the flag travels beside it.
    EXPECT_EQ(static_cast<VoidProcessMethod*>(reader->GetMethod(7))->GetBody(), &NoteFactualRecordAndGoOn);
    pCurrentSim->Run();
    // As the body did not run, nothing was noted and no further reader was posted: this run reads
    // one record only.
    EXPECT_EQ(Journal(), "");
}

TEST_F(DataFileProcessTest, AFactualReadingFunctionThatHasNoRecordForNow)
{
    InitFactualDataFileReadingProcess* init = FactualInit("f.txt", "#\n1 0.5 one\n2 1.5 two\n");
    init->ExecVoidCoreMethod(3);
    pCurrentSim->Run(1); // reads the first record
    // The reading function now returns before it scans, so the second record stays unread in the
    // file.
    gFactualOverride = -9;
    // The post-read body still runs on the kept record. It notes "1:one" a second time, at clock
    // 1, and posts the reader for clock 2.
    pCurrentSim->Run(1); // -9: no error, the data table keeps its record
    EXPECT_EQ(Journal(), "1:one@0;1:one@1;");
    // Reading takes up again where it stopped, so record 2 arrives at clock 2, one tick later than
    // it would have without the pause.
    gFactualOverride = 0;
    pCurrentSim->Run();
    EXPECT_EQ(Journal(), "1:one@0;1:one@1;2:two@2;end@3;");
}

TEST_F(DataFileProcessTest, RefusedReaderExecutionIsDeletedWithItsReader)
{
    // Two files opened by one event: both readers are posted at the same
    // clock and degree for the same (absent) entity, so the agenda refuses
    // the second.
    InitFactualDataFileReadingProcess* a = FactualInit("a.txt", "#\n1 0.5 one\n");
    InitFactualDataFileReadingProcess* b = FactualInit("b.txt", "#\n2 0.5 two\n");
    b->FileClassId(kFactualId);
    Event* both = new DiscreteExecution(0, a);
    // Both initialisers sit in one event, so the single Run(1) below executes a and then b.
    both->AddProcessAction(b, EXEC);
    ASSERT_EQ(pCurrentSim->InsertInAgendaEvents(both), 1);
    // Taken after the insertion, so that only methods destroyed during the run are counted.
    int methodsDestroyed = Method::_nbDest;
    pCurrentSim->Run(1);
    ASSERT_EQ(pCurrentSim->AgendaEvents().size(), 1);
    // The instance table follows the order of creation: a's file first, then b's.
    FactualDataFile* fa = static_cast<FactualDataFile*>(File::mpInstanceTab[0]);
    FactualDataFile* fb = static_cast<FactualDataFile*>(File::mpInstanceTab[1]);
    EXPECT_EQ(pCurrentSim->AgendaEvents().front()->FirstProcess(), fa->GetReaderProcess());
    // The file must not keep the address of the reader that was deleted with its refused event.
    EXPECT_EQ(fb->GetReaderProcess(), nullptr);
    // Both initialisers went with their event, and b's reader with the refused one.
    EXPECT_EQ(Process::mInstanceNumber, 1); // a's reader only
    EXPECT_GT(Method::_nbDest, methodsDestroyed);
}

TEST_F(DataFileProcessTest, FileNamesFromTheProcessAndTheFactory)
{
    // The process's full name wins over all names from the factory. Otherwise path and simple name
    // are put together, each taken from the process first and from the factory if the process has
    // none, and such a pair wins over the factory's full name. In the sixth case the process gives
    // "rates.txt" and the factory "data/", so "x.txt" and "other.txt" are passed over.
    struct Case {
        const char* path;   // given to the process
        const char* simple;
        const char* full;
        const char* fPath;  // given to the file by the factory
        const char* fSimple;
        const char* fFull;
        const char* expected; // the file's full name after opening
    } cases[] = {
        {"data/", "rates.txt", "", "", "", "other.txt", "data/rates.txt"},
        {"data/", "rates.txt", "", "old/", "x.txt", "", "data/rates.txt"},
        {"", "", "", "", "", "data/rates.txt", "data/rates.txt"},
        {"", "", "", "data/", "rates.txt", "", "data/rates.txt"},
        {"", "", "data/rates.txt", "old/", "x.txt", "other.txt", "data/rates.txt"},
        {"", "rates.txt", "", "data/", "x.txt", "other.txt", "data/rates.txt"},
        {"data/", "", "", "", "rates.txt", "other.txt", "data/rates.txt"},
    };
    // The only data file in the directory, so a wrong choice of name would fail at the opening
    // too.
    mDir.Write("data/rates.txt", "# one record\n5\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + "|" + c.simple + "|" + c.full + " / " + c.fPath + "|" + c.fSimple +
                     "|" + c.fFull);
        // The directory is put only before names that exist. Otherwise an empty entry would turn
        // into the bare directory and count as a name that was given.
        auto inDir = [this](const char* name) { return name[0] ? mDir.Path() + name : std::string(); };
        gFactoryPath = inDir(c.fPath);
        gFactorySimple = c.fSimple;
        gFactoryFull = inDir(c.fFull);
        ReadSequentialDataFileProcess* p = new ReadSequentialDataFileProcess();
        p->FileClassId(kSequentialId);
        p->SetFilePath(inDir(c.path).c_str());
        p->SetFileSimpleName(c.simple);
        p->SetFileFullName(inDir(c.full).c_str());
        p->ExecVoidCoreMethod(4);
        EXPECT_EQ(std::string(p->GetFile()->GetFullName()), mDir.Path() + c.expected);
        EXPECT_EQ(p->GetFile()->State(), FILE_OPEN);
        // Closes the file before its process is deleted, so that each case starts with a fresh
        // process and file.
        p->ExecVoidCoreMethod(6);
        p->DeleteInDepth();
    }
}

TEST_F(DataFileProcessTest, NameQueriesAndDisplay)
{
    ReadFactualDataRecordProcess* p = new ReadFactualDataRecordProcess();
    EXPECT_EQ(p->FileNameSpecified(), 0);
    p->SetFilePath("dir/");
    EXPECT_EQ(p->PathSpecified(), 1);
    // A path alone does not name a file; with the simple name added below, the answer becomes 1.
    EXPECT_EQ(p->FileNameSpecified(), 0);
    p->SetFileSimpleName("a.txt");
    EXPECT_EQ(p->SimpleNameSpecified(), 1);
    EXPECT_EQ(p->FileNameSpecified(), 1);
    EXPECT_EQ(p->FullNameSpecified(), 0);
    char address[32];
    // The display prints the address in bare hexadecimal, so it is formatted by hand: %p may add a
    // prefix that depends on the platform.
    snprintf(address, sizeof address, "%lx", (unsigned long)(uintptr_t)p);
    std::string out = zk_test::CaptureStdout([p] { p->DisplayNames(); });
    EXPECT_EQ(out, std::string("\nReadFactualDataRecordProcess '") + address +
                       "' :\n\tpath       : dir/\n\tsimpleName : a.txt\n\tfullName   : \n");
    ReadSequentialDataFileProcess* s = new ReadSequentialDataFileProcess();
    InitFactualDataFileReadingProcess* i = new InitFactualDataFileReadingProcess();
    i->SetFileFullName("f.txt");
    // rfind with position 0 can match only at the start, so this tests the beginning of the output
    // and leaves out the address that follows.
    EXPECT_EQ(zk_test::CaptureStdout([s] { s->DisplayNames(); }).rfind("\nReadSequentialDataFileProcess '", 0), 0u);
    std::string initOut = zk_test::CaptureStdout([i] { i->DisplayNames(); });
    EXPECT_EQ(initOut.rfind("\nInitFactualDataFileReadingProcess '", 0), 0u);
    EXPECT_NE(initOut.find("\n\tfullName   : f.txt\n"), std::string::npos);
}

TEST_F(DataFileProcessTest, CopiesKeepTheirClassNamesFileAndPostRead)
{
    // Its id 9 differs from the 77 given to the processes, so a copy that looked its file up by
    // class id would not find this one.
    SequentialDataFile* file = new SequentialDataFile(9, READ_ACCESS);
    ReadSequentialDataFileProcess* s = new ReadSequentialDataFileProcess();
    ReadFactualDataRecordProcess* r = new ReadFactualDataRecordProcess();
    InitFactualDataFileReadingProcess* i = new InitFactualDataFileReadingProcess();
    // A generic lambda, as it has to call the same setters on three different classes through
    // their own types.
    auto prepare = [file](auto* p) {
        p->FileClassId(77);
        p->SetFilePath("p/");
        p->SetFileSimpleName("s.txt");
        p->SetFileFullName("f.txt");
        p->SetFile(file);
        p->SetPostRead(NoteSequentialRecord);
    };
    prepare(s);
    prepare(r);
    prepare(i);
    // sharesMethods tells the two kinds of copy apart: false for copies with methods of their own,
    // true for raw copies, whose slot 7 is the very same object as the original's.
    auto check = [file](auto* original, auto* copy, bool sharesMethods) {
        EXPECT_NE(copy, original);
        EXPECT_EQ(copy->FileClassId(), 77);
        EXPECT_STREQ(copy->GetFilePath(), "p/");
        EXPECT_STREQ(copy->GetFileSimpleName(), "s.txt");
        EXPECT_STREQ(copy->GetFileFullName(), "f.txt");
        // Compares addresses, not text: equal names in separate storage, so that deleting one
        // process leaves the other's names alone.
        EXPECT_NE(copy->GetFilePath(), original->GetFilePath()); // its own copies
        EXPECT_EQ(copy->GetFile(), file);
        EXPECT_EQ(copy->HasPostRead(), 1);
        EXPECT_STREQ(copy->ClassName(), original->ClassName());
        EXPECT_EQ(copy->GetMethod(7) == original->GetMethod(7), sharesMethods);
        EXPECT_EQ(static_cast<VoidProcessMethod*>(copy->GetMethod(7))->GetBody(), &NoteSequentialRecord);
    };
    // Copy constructors.
    ReadSequentialDataFileProcess* sc = new ReadSequentialDataFileProcess(*s);
    ReadFactualDataRecordProcess* rc = new ReadFactualDataRecordProcess(*r);
    InitFactualDataFileReadingProcess* ic = new InitFactualDataFileReadingProcess(*i);
    check(s, sc, false);
    check(r, rc, false);
    check(i, ic, false);
    EXPECT_EQ(sc->IsReadSDF(), 1);
    EXPECT_EQ(rc->IsReadSDRec(), 1);
    EXPECT_EQ(ic->IsInitSDRec(), 1);
    // Copies by kind, as an event's deep copy makes them.
    Process* deep = CopyProcess(r);
    check(r, static_cast<ReadFactualDataRecordProcess*>(deep), false);
    // Raw copies share the methods, which name the copy from then on.
    DiscreteProcess* raw = static_cast<DiscreteProcess*>(i)->RawCopy();
    // Asserted before the cast to the initialiser class that follows.
    ASSERT_EQ(raw->IsInitSDRec(), 1);
    check(i, static_cast<InitFactualDataFileReadingProcess*>(raw), true);
    // A shared method can describe one process only, and the raw copy has become that process.
    EXPECT_EQ(static_cast<ProcessMethod*>(raw->GetMethod(3))->DescribedProcess(), raw);
    DiscreteProcess* rawReader = static_cast<DiscreteProcess*>(r)->RawCopy();
    check(r, static_cast<ReadFactualDataRecordProcess*>(rawReader), true);
    // The raw copies go without their methods, which the originals own again.
    DeleteProcess(raw);
    DeleteProcess(rawReader);
    // Sets the shared methods to describe the originals again, since they still name the deleted
    // raw copies.
    i->ClaimMethods();
    r->ClaimMethods();
    // The originals stay alive, so exactly the four copies deleted below, three constructed and
    // one made by kind, account for the difference.
    int before = Process::mInstanceNumber;
    for (Process* p : {(Process*)sc, (Process*)rc, (Process*)ic, deep})
        DeleteProcessInDepth(p);
    EXPECT_EQ(Process::mInstanceNumber, before - 4);
}

TEST_F(DataFileProcessTest, EventCopiesCopyEachProcessAsItsClass)
{
    ReadSequentialDataFileProcess* s = new ReadSequentialDataFileProcess();
    ReadFactualDataRecordProcess* r = new ReadFactualDataRecordProcess();
    InitFactualDataFileReadingProcess* i = new InitFactualDataFileReadingProcess();
    s->SetFileFullName("s.txt");
    r->SetFileFullName("r.txt");
    i->SetFileFullName("i.txt");
    // The processes go in as r, i, s, and the copies are read back by position in that same order.
    Event* e = Keep(new Event("E"));
    e->AddProcessAction(r, EXEC);
    e->AddProcessAction(i, EXEC);
    e->AddProcessAction(s, INIT);
    // One event is copied twice, so the first round must leave it and its processes unchanged for
    // the second.
    for (bool raw : {false, true}) {
        SCOPED_TRACE(raw ? "raw copy" : "deep copy");
        Event* copy = raw ? e->RawCopy() : new Event(*e);
        Tableau<StructProcessAction*> pairs = copy->ListpProcessAction();
        ASSERT_EQ(pairs.size(), 3);
        auto* rc = static_cast<ReadFactualDataRecordProcess*>(pairs[0]->process);
        auto* ic = static_cast<InitFactualDataFileReadingProcess*>(pairs[1]->process);
        auto* sc = static_cast<ReadSequentialDataFileProcess*>(pairs[2]->process);
        EXPECT_NE(rc, r);
        EXPECT_EQ(rc->IsReadSDRec(), 1);
        EXPECT_STREQ(rc->GetFileFullName(), "r.txt");
        EXPECT_EQ(ic->IsInitSDRec(), 1);
        EXPECT_STREQ(ic->GetFileFullName(), "i.txt");
        EXPECT_EQ(sc->IsReadSDF(), 1);
        EXPECT_STREQ(sc->GetFileFullName(), "s.txt");
        // The method is the same object exactly when the copy is raw.
        EXPECT_EQ(rc->GetMethod(3) == r->GetMethod(3), raw);
        // Deleted by kind, each with its own destructor: the raw copies of
        // discrete processes without the methods they share.
        sc->ToBeDeleted(1);
        // The argument says whether the methods go too: true for the deep copy, which has its own,
        // and false for the raw one, whose methods the originals still use.
        copy->DeleteProcessesIfNeeded(!raw);
        if (raw) {
            // The raw copy took the methods over: give them back.
            r->ClaimMethods();
            i->ClaimMethods();
            // The event's own methods were shared in the same way, so they are pointed back to e
            // before the copy is deleted.
            Tableau<Method*> methods = e->MethodTab();
            for (int k = 0; k < methods.size(); ++k)
                static_cast<EventMethod*>(methods[k])->DescribedEvent(e);
            // A plain delete leaves the shared event methods alive; the deep copy below takes its
            // own along.
            delete copy;
        } else {
            copy->DeleteInDepth();
        }
    }
}

TEST_F(DataFileProcessTest, APostponedFactualReaderRunsAsItsOwnClass)
{
    // The event holding the reader is postponed once: its raw copy runs the
    // reader's execution body one tick later, on a copy that is a factual
    // reader with its file and names, and is deleted as one.
    InitFactualDataFileReadingProcess* init = FactualInit("f.txt", "#\n1 0.5 one\n");
    init->ExecVoidCoreMethod(3);
    Process* reader = pCurrentSim->AgendaEvents().front()->FirstProcess();
    // Set on the reader that is already in the agenda, so the refusal falls on the reader's event
    // and not on the initialiser.
    reader->SetPrecondition(PostponeOnce);
    // The precondition answers 0, nothing is read, and the event is put back for the next tick.
    pCurrentSim->Run(1);
    ASSERT_EQ(pCurrentSim->AgendaEvents().size(), 1);
    Process* copy = pCurrentSim->AgendaEvents().front()->FirstProcess();
    // Only the old address is compared; nothing is read through reader after the run.
    EXPECT_NE(copy, reader);
    ASSERT_EQ(static_cast<DiscreteProcess*>(copy)->IsReadSDRec(), 1);
    EXPECT_STREQ(static_cast<ReadFactualDataRecordProcess*>(copy)->GetFileFullName(), (mDir.Path() + "f.txt").c_str());
    pCurrentSim->Run();
    // The second question is answered 1, so the record is read at clock 1 instead of 0 and the end
    // follows at 2.
    EXPECT_EQ(Journal(), "1:one@1;end@2;");
    // Only the initialising process, run outside any event, is left.
    ASSERT_EQ(Process::mInstanceNumber, 1);
    EXPECT_EQ(Process::GetInstance(0), init);
}

TEST_F(DataFileProcessTest, DeepDeletionTracesAndBalancedCounters)
{
    // The counters are static and keep growing from test to test, so only differences from these
    // starting values mean anything.
    int discreteBuilt = DiscreteProcess::_nbConst, discreteGone = DiscreteProcess::_nbDest;
    int continuousBuilt = ContinuousProcess::_nbConst, continuousGone = ContinuousProcess::_nbDest;
    int methodsBuilt = Method::_nbConst, methodsGone = Method::_nbDest;
    struct Case {
        Process* process;
        const char* deep; // the class's own line
        const char* base; // the line of its continuous or discrete base
    } cases[] = {
        {new ReadSequentialDataFileProcess(), "\n-Destruction profonde du processus ReadSDF ",
         "\n-Destruction du processus continu "},
        {new ReadFactualDataRecordProcess(), "\n-Destruction profonde du processus ReadSDRec ",
         "\n-Destruction du processus ponctuel "},
        {new InitFactualDataFileReadingProcess(), "\n-Destruction profonde du processus InitSDFReading ",
         "\n-Destruction du processus ponctuel "},
    };
    for (const Case& c : cases) {
        // The class's line, its methods in table order, then the process
        // through its base.
        auto named = [&c](const char* line) {
            // Rebuilds one trace line: the text, the address, the class name in brackets and a
            // trailing space.
            char text[200];
            snprintf(text, sizeof text, "%s%p (%s) ", line, (void*)c.process, c.process->ClassName());
            return std::string(text);
        };
        // Put together before the deletion, because it needs the class name and the method
        // addresses of a process that is still alive.
        std::string expected = named(c.deep);
        Tableau<Method*> methods = c.process->MethodTab();
        ASSERT_GE(methods.size(), 4);
        for (int i = 0; i < methods.size(); ++i) {
            char text[80];
            snprintf(text, sizeof text, "\n-Destruction de la méthode %p", (void*)methods[i]);
            expected += text;
        }
        // The base lines come last because C++ runs destructors from the derived class down to its
        // base.
        expected += named(c.base) + named("\n-Destruction du processus ");
        // Tracing is on for this one deletion only, so no other output gets into the comparison.
        g_ZK_TraceNewDelMode = 1;
        std::string out = zk_test::CaptureStdout([&c] { DeleteProcessInDepth(c.process); });
        g_ZK_TraceNewDelMode = 0;
        EXPECT_EQ(out, expected);
    }
    EXPECT_EQ(DiscreteProcess::_nbConst - discreteBuilt, DiscreteProcess::_nbDest - discreteGone);
    // Shows that the balance is not just zero against zero: the reader and the initialiser are the
    // two discrete processes.
    EXPECT_EQ(DiscreteProcess::_nbConst - discreteBuilt, 2);
    EXPECT_EQ(ContinuousProcess::_nbConst - continuousBuilt, ContinuousProcess::_nbDest - continuousGone);
    EXPECT_EQ(Method::_nbConst - methodsBuilt, Method::_nbDest - methodsGone);
    EXPECT_EQ(Process::mInstanceNumber, 0);
}

TEST_F(DataFileProcessTest, AWholeFactualRunBalancesItsCounters)
{
    // All starting values are taken before the initialiser is built, so it counts on both sides.
    int processesBuilt = DiscreteProcess::_nbConst, processesGone = DiscreteProcess::_nbDest;
    int eventsBuilt = Event::_nbConst, eventsGone = Event::_nbDest;
    int methodsBuilt = Method::_nbConst, methodsGone = Method::_nbDest;
    int filesBuilt = File::_nbConst, filesGone = File::_nbDest;
    InitFactualDataFileReadingProcess* init = FactualInit("f.txt", "#\n1 0.5 a\n2 0.5 b\n3 0.5 c\n");
    pCurrentSim->InsertInAgendaEvents(new DiscreteExecution(0, init));
    pCurrentSim->Run();
    EXPECT_EQ(Journal(), "1:a@0;2:b@1;3:c@2;end@3;");
    // Files outlive the run, so they are deleted here; otherwise the file counters could not
    // balance.
    DeleteFileInstances();
    EXPECT_EQ(DiscreteProcess::_nbConst - processesBuilt, DiscreteProcess::_nbDest - processesGone);
    EXPECT_EQ(Event::_nbConst - eventsBuilt, Event::_nbDest - eventsGone);
    EXPECT_EQ(Method::_nbConst - methodsBuilt, Method::_nbDest - methodsGone);
    EXPECT_EQ(File::_nbConst - filesBuilt, File::_nbDest - filesGone);
}

TEST_F(DataFileProcessTest, DeletingNoProcessDoesNothing)
{
    // The live count and the destruction counters are watched together with the output, so a null
    // process must neither print nor count as a deletion.
    int live = Process::mInstanceNumber;
    int discrete = DiscreteProcess::getNbDest();
    int continuous = ContinuousProcess::getNbDest();
    EXPECT_EQ(zk_test::CaptureStdout([] { DeleteProcess(nullptr); }), "");
    EXPECT_EQ(Process::mInstanceNumber, live);
    EXPECT_EQ(DiscreteProcess::getNbDest(), discrete);
    EXPECT_EQ(ContinuousProcess::getNbDest(), continuous);
}

// The suffix DeathTest makes GoogleTest run this suite ahead of the ordinary ones; the fixture
// itself adds nothing.
class DataFileProcessDeathTest : public DataFileProcessTest {};

TEST_F(DataFileProcessDeathTest, FactoriesThatKnowNoFile)
{
    struct Case {
        const char* kind;
        // Holds the opening as a callable, so that it runs inside the macro that expects the fatal
        // report. The sequential kind opens in slot 4, the factual one in slot 3.
        std::function<void()> open;
    } cases[] = {
        {"SequentialDataFile",
         [] {
             ReadSequentialDataFileProcess* p = new ReadSequentialDataFileProcess();
             p->FileClassId(55);
             p->SetFileFullName("x.txt");
             p->ExecVoidCoreMethod(4);
         }},
        {"FactualDataFile",
         [] {
             InitFactualDataFileReadingProcess* p = new InitFactualDataFileReadingProcess();
             p->FileClassId(55);
             p->SetFileFullName("x.txt");
             p->ExecVoidCoreMethod(3);
         }},
    };
    for (const Case& c : cases) {
        // The message names the id 55 and the kind of file that was asked for, the only part that
        // differs between the two cases.
        std::string lines = std::string("\n!!! Tentative d'instanciation de la classe de symbole '55' \n    par la "
                                         "fonction d'instanciation des ") +
                            c.kind + ", \n    alors que ce nom n'est pas connu de cette fonction.!!!";
        ZK_EXPECT_FATAL_REPORT(c.open(), "UnknownFileClassSymbol", lines);
        // With no factory assigned at all, the same.
        ZK_EXPECT_FATAL_REPORT(
            {
                Assign_App_NewSerialDataFileFromIdFunction(nullptr);
                c.open();
            },
            "UnknownFileClassSymbol", lines);
    }
}

TEST_F(DataFileProcessDeathTest, NoFileNameAnywhere)
{
    auto open = [] {
        ReadSequentialDataFileProcess* p = new ReadSequentialDataFileProcess();
        p->FileClassId(kSequentialId);
        p->SetFileSimpleName("rates.txt"); // a simple name alone does not name the file
        p->ExecVoidCoreMethod(4);
    };
    ZK_EXPECT_FATAL_REPORT(open(), "UnspecifiedPath",
                           "\n!!! On tente de lire un fichier de données séquentielles de symbole 70, \n    sans "
                           "avoir spécifié le répertoire et le nom simple ou le nom complet du fichier.");
}

TEST_F(DataFileProcessDeathTest, AnUnopenableFile)
{
    auto open = [this] {
        InitFactualDataFileReadingProcess* p = FactualInit("f.txt", "");
        // Replaces the name of the file just written with one in a directory that does not exist.
        p->SetFileFullName((mDir.Path() + "absent/f.txt").c_str());
        p->ExecVoidCoreMethod(3);
    };
    // Only the end of the path is matched, as the temporary directory in front of it is not fixed.
    ZK_EXPECT_FATAL_REPORT(open(), "BadFileName", "absent/f.txt'.");
}

TEST_F(DataFileProcessDeathTest, FactualRecordsThatAreShortOrLeaveTheDataEmpty)
{
    auto readWith = [this](int answer) {
        InitFactualDataFileReadingProcess* init = FactualInit("f.txt", "#\n1 0.5 one\n");
        init->ExecVoidCoreMethod(3);
        // Set after the opening, so the very first reading already gets this answer.
        gFactualOverride = answer;
        pCurrentSim->Run();
    };
    // The file has three fields, so an answer of 2 means an incomplete record.
    ZK_EXPECT_FATAL_REPORT(readWith(2), "BadFileRead", "f.txt (");
    // -9 is no error for the file, but the first record left the data table
    // empty.
    ZK_EXPECT_FATAL_REPORT(readWith(-9), "VoidRecordInFactualDataFile",
                           "f.txt'\n    les champs internes recueillant les données du fichier externe sont vides."
                           "\n    Revisiter le code de la fonction ReadNextEnrgt.");
}

} // namespace zk_datafile_process_test
