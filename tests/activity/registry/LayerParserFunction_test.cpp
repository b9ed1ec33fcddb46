// The layer's directive file: read through C_ParseDirectiveFile by the
// parser that lives with the kernel's, it posts its events through the
// installed factories, leaves no input file registered and empties nothing;
// a bad line ends the run at its line.

#include "activity/registry/LayerParserFunction.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "activity/registry/BufferizedDataFile.h"
#include "activity/registry/ReadBufferizedDataFileProcess.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/File.h"
#include "kernel/io/ParserFunction.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/FactoryHooks.h"
#include "kernel/registry/MetaClass.h"
#include "support/Report.h"
#include "support/TempDir.h"

namespace zk_layer_directives_test {

// Must stay equal to the number after FILE in the directive text below, which is how the parser's
// request reaches ModelFiles.
const int kDemandId = 64;

// What the post-read saw: the current record's int, "@" and the clock.
std::string gRead;

// Answers 1 when the line begins with an integer and 0 otherwise. sscanf returns 0 for other text
// and EOF for an empty line, so comparing with 1 catches both.
int ScanQuantity(BufferizedDataFile* f, char* text)
{
    if (sscanf(text, "%d", &f->GetDataField(0)->value.i) != 1)
        return 0;
    return 1;
}

// Ignores its argument and serves as both the memory and the prediction scope, so each is fixed at
// 1.
int OneBehindOrAhead(int) { return 1; }

// The model's factories: the layer's buffered reader and its file by name
// and id, the kernel's defaults for every other name.
Process* ModelProcesses(char* name)
{
    // Names other than the layer's reader fall through to the kernel's function, which also
    // receives the unknown name of the death test.
    if (strcmp(name, "readBufferizedDataFileProcess") == 0)
        return new ReadBufferizedDataFileProcess();
    return Z_NewProcessFromString(name);
}

// Gives null for any id but the demand file's. Field 0 is declared as INT because ScanQuantity
// writes an int there and NoteRecord reads it back as one.
SerialDataFile* ModelFiles(int id)
{
    if (id != kDemandId)
        return nullptr;
    BufferizedDataFile* f = new BufferizedDataFile(id, READ_ACCESS);
    f->AddField(0, INT);
    f->AssignScanNextEnrgtMethod(ScanQuantity);
    f->AssignSetMemoryScopeMethod(OneBehindOrAhead);
    f->AssignSetPredictionScopeMethod(OneBehindOrAhead);
    return f;
}

// Adds one entry per record read, such as "5@3;" for the value 5 at clock 3. The casts hold
// because this is attached only to the reader whose file comes from ModelFiles.
void NoteRecord(ProcessMethod* m)
{
    auto* p = static_cast<ReadBufferizedDataFileProcess*>(m->DescribedContinuousProcess());
    gRead += std::to_string(static_cast<BufferizedDataFile*>(p->GetFile())->GetIntFieldValue(0)) + "@" +
             std::to_string(pCurrentSim->Clock()) + ";";
}

class LayerDirectiveFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        Z_InstallMetaClasses();
        SetHierarchy();
        pCurrentSim = new Simulation();
        // The text is global and would otherwise keep the entries of an earlier test.
        gRead.clear();
        Assign_App_NewProcessFromStringFunction(ModelProcesses);
        Assign_App_NewEventFromStringFunction(Z_NewEventFromString);
        Assign_App_NewSerialDataFileFromIdFunction(ModelFiles);
    }
    void TearDown() override
    {
        delete pCurrentSim;
        // Leaves no dangling pointer to the deleted simulation for code that runs between tests.
        pCurrentSim = nullptr;
        C_DeleteFileInstances();
    }
    zk_test::TempDir mDir;
};

using LayerDirectiveFileDeathTest = LayerDirectiveFile;

TEST_F(LayerDirectiveFile, ItsEventsComeThroughTheInstalledFactories)
{
    // Two records, one per line, are enough to show that reading moves on with the clock.
    std::string data = mDir.Write("demand.txt", "5\n7\n");
    std::string path = mDir.Write("layer.dir", "# the demand, read from clock 3\n"
                                               "PROCESS demand readBufferizedDataFileProcess FILE 64 " +
                                                   data +
                                                   "\n"
                                                   "EVENT event\n"
                                                   "  CLOCK 3\n"
                                                   "  ACTION INIT demand\n"
                                                   "  ACTION PROCEED demand\n"
                                                   "END\n");
    // A file registered before the directives stays registered.
    SequentialDataFile* earlier = new SequentialDataFile(1, READ_ACCESS);
    C_ParseDirectiveFile(path.c_str());

    // Only the earlier file is registered, so parsing the PROCESS line has left no file of its own
    // behind.
    ASSERT_EQ(File::mpInstanceTab.size(), 1);
    EXPECT_EQ(File::mpInstanceTab[0], earlier);
    Liste<Event*> agenda = pCurrentSim->AgendaEvents();
    ASSERT_EQ(agenda.size(), 1);
    Event* e = agenda.front();
    EXPECT_EQ(e->OccurrenceClockTime(), 3);
    auto* reader = static_cast<ReadBufferizedDataFileProcess*>(e->FirstProcess());
    EXPECT_EQ(reader->ClassSymbol(), 15);
    EXPECT_EQ(reader->FileClassId(), kDemandId);
    EXPECT_STREQ(reader->GetFileFullName(), data.c_str());

    // The reader exists only once the directives are parsed, and the hook must be in place before
    // Run for the first record to be noted.
    reader->SetPostRead(NoteRecord);
    pCurrentSim->Run();
    // The event at clock 3 reads the first record, and the next one follows a clock later: 5 at 3,
    // then 7 at 4.
    EXPECT_EQ(gRead, "5@3;7@4;");
    EXPECT_EQ(C_yyin, nullptr);
}

TEST_F(LayerDirectiveFileDeathTest, ABadLineEndsTheRunAtItsLine)
{
    // The process is never declared and no factory knows its name. Its ACTION is on the third line
    // of the file, hence the ":3:" expected in the message.
    std::string path = mDir.Write("bad.dir", "EVENT event\n  CLOCK 3\n  ACTION INIT nowhereProcess\nEND\n");
    EXPECT_EXIT(C_ParseDirectiveFile(path.c_str()), ::testing::ExitedWithCode(1),
                zk_test::Literal(path + ":3: classe de processus inconnue de la fabrique : \"nowhereProcess\""));
}

} // namespace zk_layer_directives_test
