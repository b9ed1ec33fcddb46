// The word readers of both builds, and the silent kernel's run loop, which
// speaks no protocol.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "kernel/engine/CoreEvent.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/FrontEndWords.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "support/Report.h"

namespace {

// Makes a fresh pipe the process's standard input; the write end is kept.
class WordInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        int p[2];
        ASSERT_EQ(pipe(p), 0);
        dup2(p[0], 0);
        close(p[0]);
        mWriteEnd = p[1];
    }
    void TearDown() override { CloseInput(); }
    void Write(const std::string& s) { ASSERT_EQ(write(mWriteEnd, s.data(), s.size()), (ssize_t)s.size()); }
    void CloseInput()
    {
        if (mWriteEnd >= 0)
            close(mWriteEnd);
        mWriteEnd = -1;
    }
    int mWriteEnd = -1;
};

TEST_F(WordInput, CheckForWordNeverWaits)
{
    std::string w = "old";
    CheckForWord(w);
    EXPECT_EQ(w, "");
    // A word not yet ended by white space is not taken.
    Write("EXE");
    CheckForWord(w);
    EXPECT_EQ(w, "");
    Write("C  CONTINU\n");
    CheckForWord(w);
    EXPECT_EQ(w, "EXEC");
    CheckForWord(w);
    EXPECT_EQ(w, "CONTINU");
    EXPECT_FALSE(FrontEndInputEnded());
}

TEST_F(WordInput, WaitForWordReadsWordsOfAnyLength)
{
    std::string longWord(5000, 'x');
    Write("\t" + longWord + "\nshort ");
    std::string w;
    WaitForWord(w);
    EXPECT_EQ(w, longWord);
    char buffer[kFrontEndWordSize];
    WaitForWord(buffer);
    EXPECT_STREQ(buffer, "short");
}

// A word brought in by many small writes, then many words in one write
// (more than the pipe holds, so a writer thread feeds it): each is read
// whole and in order, however the reads cut them.
TEST_F(WordInput, WordsCutByManyReadsAreReadWholeAndInOrder)
{
    std::string longWord;
    for (int i = 0; longWord.size() < (1u << 20); ++i)
        longWord += static_cast<char>('a' + i % 26);
    std::string many;
    for (int i = 0; i < 20000; ++i)
        many += "w" + std::to_string(i) + (i % 3 == 0 ? "\n" : " \t ");
    std::thread writer([&] {
        for (size_t at = 0; at < longWord.size(); at += 1000)
            Write(longWord.substr(at, 1000));
        Write(" " + many);
    });
    std::string w;
    WaitForWord(w);
    EXPECT_EQ(w, longWord);
    bool inOrder = true;
    for (int i = 0; i < 20000 && inOrder; ++i) {
        WaitForWord(w);
        inOrder = w == "w" + std::to_string(i);
        EXPECT_TRUE(inOrder) << i << ": " << w;
    }
    writer.join();
    CheckForWord(w);
    EXPECT_EQ(w, "");
    EXPECT_FALSE(FrontEndInputEnded());
}

TEST_F(WordInput, TheCharFormsCutALongWordToTheirBuffer)
{
    Write(std::string(80, 'y') + " z ");
    char buffer[kFrontEndWordSize + 8];
    memset(buffer, '#', sizeof buffer);
    CheckForWord(buffer);
    EXPECT_EQ(std::string(buffer), std::string(kFrontEndWordSize - 1, 'y'));
    EXPECT_EQ(buffer[kFrontEndWordSize], '#'); // nothing written past the buffer
    SkipWord();                                 // skips "z"
    EXPECT_FALSE(FrontEndInputEnded());
}

TEST_F(WordInput, EndOfInputEndsTheWaiting)
{
    Write("last");
    CloseInput();
    std::string w;
    WaitForWord(w);
    EXPECT_EQ(w, "last"); // the end of input ends the last word
    WaitForWord(w);
    EXPECT_EQ(w, "");
    EXPECT_TRUE(FrontEndInputEnded());
    CheckForWord(w);
    EXPECT_EQ(w, "");
}

// --- the silent kernel's run loop ---

void CountBody(ProcessMethod*) {}

TEST_F(WordInput, SilentRunReadsNothingAndWritesNoProtocolLine)
{
    Z_InstallMetaClasses();
    SetHierarchy();
    pCurrentSim = new Simulation();
    pCurrentSim->SetFrontEndMode(CONTINU);
    for (int c = 1; c <= 3; ++c) {
        DiscreteProcess* p = new DiscreteProcess(10, "work");
        p->SetExec(CountBody);
        pCurrentSim->InsertInAgendaEvents(new DiscreteExecution(c, p));
    }
    Write("STOP EXIT ");
    int flags = fcntl(0, F_GETFL);
    std::string out = zk_test::CaptureStdout([] { pCurrentSim->Run(400); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(pCurrentSim->Clock(), 3);
    EXPECT_EQ(fcntl(0, F_GETFL), flags);
    // The words are still there: the loop read none.
    std::string w;
    CheckForWord(w);
    EXPECT_EQ(w, "STOP");
    delete pCurrentSim;
    pCurrentSim = nullptr;
}

} // namespace
