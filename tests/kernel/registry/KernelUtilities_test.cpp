// The kernel's small services: the log file (in a directory of the test's
// own), text copies, the value table of designs of experiments, element
// reads by rank, decimal digits and the forced front-end line.

#include "kernel/registry/KernelUtilities.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/engine/Simulation.h"
#include "kernel/io/UnifiedValue.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreTypes.h"
#include "support/Report.h"
#include "support/TempDir.h"

using namespace zk_test;

// Runs the test in a directory of its own and closes the log file after it.
class LogFileDir : public ::testing::Test {
protected:
    // OpenLogFile takes no path and the tests find its file in the current directory, so each test
    // moves into its own TempDir. The home directory must be read before the move, or TearDown
    // could not return to it.
    void SetUp() override
    {
        ASSERT_NE(getcwd(mHome, sizeof mHome), nullptr);
        ASSERT_EQ(chdir(mDir.Path().c_str()), 0);
    }
    void TearDown() override
    {
        // The handle is null when the open failed or was never tried, and fclose must not be given
        // null. Clearing it afterwards gives the next test the null it expects.
        if (pLogFile != nullptr)
            std::fclose(pLogFile);
        pLogFile = nullptr;
        // Goes back before mDir is destroyed with the fixture, so the process does not stay in the
        // test's directory.
        ASSERT_EQ(chdir(mHome), 0);
    }
    // The name is joined without a slash, so Path() has to end with one.
    std::string LogText() const { return ReadFile(mDir.Path() + "Z_logFile"); }

    TempDir mDir;
    char mHome[4096];
};

TEST_F(LogFileDir, OpensZLogFileForAppending)
{
    mDir.Write("Z_logFile", "before ");
    EXPECT_EQ(pLogFile, nullptr);
    OpenLogFile();
    ASSERT_NE(pLogFile, nullptr);
    std::fputs("after", pLogFile);
    // The log stays open, so its text may still sit in the stream's buffer. LogText reads the file
    // by name and would miss it without the flush.
    std::fflush(pLogFile);
    EXPECT_EQ(LogText(), "before after");
}

TEST_F(LogFileDir, CreatesTheFileWhenAbsent)
{
    OpenLogFile();
    ASSERT_NE(pLogFile, nullptr);
    EXPECT_EQ(LogText(), "");
}

TEST_F(LogFileDir, AFileThatCannotBeOpenedLeavesTheHandleNullSilently)
{
    // A directory of that name cannot be opened for writing.
    mDir.Write("Z_logFile/inside", "");
    std::string out = CaptureStdout([] { OpenLogFile(); });
    EXPECT_EQ(pLogFile, nullptr);
    EXPECT_EQ(out, "");
}

TEST(KernelUtilities, TextCopiesAreNewAndFreedByTheCaller)
{
    // The three functions keep one contract: equal text, a new address, and memory released with
    // free, not delete.
    for (char* (*copy)(char const*) : {my_strdup, my_strdup1, my_strdup2}) {
        const char* source = "lathe";
        char* c = copy(source);
        EXPECT_STREQ(c, "lathe");
        EXPECT_NE(c, source);
        std::free(c);
        char* empty = copy("");
        EXPECT_STREQ(empty, "");
        std::free(empty);
    }
}

TEST(KernelUtilities, NewValueTableIsEmptyAndOwnedByTheCaller)
{
    Tableau<Tableau<UnifiedValue*>*>* a = my_newDTableauUnifiedValue();
    // A second table shows that the calls share nothing: pushing into the first leaves this one
    // empty.
    Tableau<Tableau<UnifiedValue*>*>* b = my_newDTableauUnifiedValue();
    EXPECT_NE(a, b);
    EXPECT_EQ(a->size(), 0);
    a->push_back(new Tableau<UnifiedValue*>());
    EXPECT_EQ(b->size(), 0);
    // The outer table holds the only pointer to the inner one, so the inner one goes first.
    delete (*a)[0];
    delete a;
    delete b;
}

TEST(KernelUtilities, ElementByRank)
{
    Z_InstallMetaClasses();
    pCurrentSim = new Simulation();
    BasicEntity* set = new BasicEntity();
    BasicEntity* first = new BasicEntity();
    BasicEntity* second = new BasicEntity();
    // Ranks start at 0 and follow the order of these calls: first is at 0, second at 1.
    set->ForceElement(first);
    set->ForceElement(second);
    EXPECT_EQ(QZV_GetElement(set, 0), first);
    EXPECT_EQ(QZV2_GetElement(set, 1), second);
    delete set;
    delete first;
    delete second;
    delete pCurrentSim;
    pCurrentSim = nullptr;
}

TEST(KernelUtilities, Digits)
{
    struct Case {
        int value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {42, "42"},
        {100, "100"},
        {1000000000, "1000000000"},
        {INT_MAX, "2147483647"},
        {-5, "-5"},
        {INT_MIN, "-2147483648"},
    };
    for (const Case& c : cases) {
        // Room for the longest case, INT_MIN: a sign, ten digits and the terminating null. The
        // fill with 'x' makes a missing terminator show up in the comparison.
        char s[12];
        std::memset(s, 'x', sizeof s);
        EXPECT_EQ(itoc(c.value, s), s);
        EXPECT_STREQ(s, c.text) << c.value;
    }
}

TEST(KernelUtilities, DigitsRightAligned)
{
    struct Case {
        int width;
        int value;
        const char* text;
    };
    // The width is a minimum, padded with spaces on the left. 42 in 5 gets three spaces; -3 in 4
    // gets two, since the sign takes a place.
    const Case cases[] = {
        {5, 42, "   42"},
        {5, 0, "    0"},
        {6, 42, "    42"},
        {5, 12345, "12345"},
        // A number wider than its field is written whole.
        {5, 1234567, "1234567"},
        {0, 42, "42"},
        {4, -3, "  -3"},
    };
    for (const Case& c : cases) {
        char s[16];
        EXPECT_EQ(fillLeft(c.width, c.value, s), s);
        EXPECT_STREQ(s, c.text) << c.width << " " << c.value;
    }
}

TEST(KernelUtilities, ForceToStdoutWritesTheGlobalText)
{
    std::strcpy(gGlobalString, "pause 3");
    EXPECT_EQ(CaptureStdout([] { ForceToStdout(); }), "STDOUTpause 3");
    gGlobalString[0] = '\0';
    // The prefix is written even when the global text is empty.
    EXPECT_EQ(CaptureStdout([] { ForceToStdout(); }), "STDOUT");
    EXPECT_EQ(sizeof gGlobalString, 100u);
}

TEST(KernelUtilities, CheckInputFromIHMWritesNothing)
{
    EXPECT_EQ(CaptureStdout([] { CheckInputFromIHM(); }), "");
}
