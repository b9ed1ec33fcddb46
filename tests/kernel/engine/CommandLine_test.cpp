// Reading of the command line: usage, options, trace switches, the "-V"
// window, "-IDN", and the malformed options that must be reported.

#include "kernel/engine/CommandLine.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/engine/DesignOfExperiment.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "support/Report.h"
#include "support/ScratchDir.h"

namespace {

// The tests compare this text whole, so each tab, line end and trailing space counts, such as the
// space after the closing bracket of the "-Warn" line.
const char* const kUsage =
    "Usage : main system_parameters simulation_parameters output_specifications structure directives\n"
    "\t[-MR (memory report)] [-M(emory trace)]\n"
    "\t[-V <begClock>[-<endClock>](history of agenda of events from[-to])]\n"
    "\t[-Warn (miscellaneous warnings)] \n"
    "\t[-T(ableaux trace)] [-L(istes trace)]  [-IDN <num>] \n"
    "\t[-EXPE(rimental design)]\n";

// Runs ParseMainArguments on the words (the program's name first) and
// answers its answer.
int ParseOnly(std::vector<std::string> words, int print)
{
    // The pointers lead into the strings of words, which is a copy held until the call returns, so
    // the parser receives writable text that stays alive while it reads.
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(&w[0]);
    // A null pointer closes the array as in a real argv. It is not counted: the first parameter is
    // words.size(), one less than the size of argv.
    argv.push_back(nullptr);
    return ParseMainArguments((int)words.size(), argv.data(), print);
}

// The same, answering what it wrote; *answer receives its answer.
std::string Parse(std::vector<std::string> words, int print, int* answer)
{
    // The answer goes out through the pointer because the return value is taken by the captured
    // text. Callers must read *answer after the call, not in the same expression.
    return zk_test::CaptureStdout([&] { *answer = ParseOnly(words, print); });
}

// Puts the program's name and five file names before the options, so the first option is word 6,
// counting from 0.
std::vector<std::string> Files(std::vector<std::string> options)
{
    std::vector<std::string> w = {"main", "sys", "sim", "out", "struct", "dir"};
    w.insert(w.end(), options.begin(), options.end());
    return w;
}

TEST(CommandLine, FourFileNamesWriteTheUsageThenTheCommandLineAndAnswerZero)
{
    // The directory is fixed here because the expected output quotes it between the usage and the
    // command line.
    setenv("PWD", "/here", 1);
    int answer = -1;
    // Five words, one less than Files() gives: the missing fifth file name is what brings the
    // usage and the answer 0.
    std::string out = Parse({"main", "a", "b", "c", "d"}, 1, &answer);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(out, std::string(kUsage) + "\n'/here'\nmain a b c d ");
}

TEST(CommandLine, FiveFileNamesAnswerOneWithoutUsage)
{
    // Without PWD no quoted directory line comes before the words, so the output is the command
    // line alone, each word followed by a space.
    unsetenv("PWD");
    int answer = -1;
    std::string out = Parse(Files({}), 1, &answer);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(out, "main sys sim out struct dir ");
    // With print at 0 a well-formed command line is read in silence.
    EXPECT_EQ(Parse(Files({}), 0, &answer), "");
}

TEST(CommandLine, HelpFirstWritesTheUsageButStillReadsTheOptions)
{
    int answer = -1;
    // Seven words are enough by count, yet "-h" in first place gives the usage and 0. It takes a
    // file name's place, so "-M" stands at word 6, where options begin. Print is 0, which drops
    // the command line but not the usage.
    std::string out = Parse({"main", "-h", "a", "b", "c", "d", "-M"}, 0, &answer);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(out, kUsage);
    EXPECT_EQ(g_ZK_TraceNewDelMode, 1);
}

TEST(CommandLine, SwitchesAreSetByTheirOptions)
{
    int answer;
    // The word "unknown" matches no option and is passed over: the answer is still 1.
    Parse(Files({"-MR", "-Warn", "-T", "-L", "unknown"}), 0, &answer);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(g_ZK_MemoryReportMode, 1);
    EXPECT_EQ(g_ZK_TraceWarnings, 1);
    EXPECT_EQ(g_ZK_TraceTableauMode, 1);
    EXPECT_EQ(g_ZK_TraceListeMode, 1);
    // "-MR" begins with "-M" but must not switch on the memory trace as well.
    EXPECT_EQ(g_ZK_TraceNewDelMode, 0);
}

TEST(CommandLine, OptionsAmongTheFileNamesAreNotRead)
{
    int answer;
    // Six words satisfy the count, and "-M" stands at word 1, among the file names, so it is taken
    // as a name.
    Parse({"main", "-M", "b", "c", "d", "e"}, 0, &answer);
    EXPECT_EQ(g_ZK_TraceNewDelMode, 0);
}

TEST(CommandLine, ActionLogWindow)
{
    struct Case { const char* value; int beg; int end; };
    // A missing end gives INT_MAX, with or without the closing dash. A leading dash is skipped, so
    // "-30" starts at 30 and is neither negative nor an end. A third number is dropped: "5-10-15"
    // gives 5 to 10.
    const Case cases[] = {
        {"20", 20, INT_MAX},
        {"20-30", 20, 30},
        {"0-0", 0, 0},
        {"5-10-15", 5, 10},
        {"-30", 30, INT_MAX},
        {"20-", 20, INT_MAX},
        {"00000000000000000000000000042", 42, INT_MAX}, // 29 characters, the longest
    };
    for (const Case& c : cases) {
        int answer;
        // Cleared before each case, so that a 1 left by the case before cannot pass for this
        // one's.
        g_ZK_TraceActionMode = 0;
        Parse(Files({"-V", c.value}), 0, &answer);
        EXPECT_EQ(g_ZK_TraceActionMode, 1) << c.value;
        EXPECT_EQ(g_ZK_actionLog_begClock, c.beg) << c.value;
        EXPECT_EQ(g_ZK_actionLog_endClock, c.end) << c.value;
    }
}

TEST(CommandLine, RunNumberAndTheValueWordLookedAtInItsTurn)
{
    int answer;
    // The word "7" is read as the number and then looked at again as an option; it matches none,
    // and the reading goes on to "-M".
    Parse(Files({"-IDN", "7", "-M"}), 0, &answer);
    EXPECT_EQ(gCurrentSimNumId, 7);
    EXPECT_EQ(g_ZK_TraceNewDelMode, 1);
    // A simulation built after the parsing takes its number from the global.
    Simulation s;
    EXPECT_EQ(s.GetNumId(), 7);
}

TEST(CommandLine, RunNumberTakesTheNextWordEvenWhenItIsAnOption)
{
    int answer;
    // "-M" serves twice: as a number it gives 0, then in its own turn it sets the memory trace.
    Parse(Files({"-IDN", "-M"}), 0, &answer);
    EXPECT_EQ(gCurrentSimNumId, 0);
    EXPECT_EQ(g_ZK_TraceNewDelMode, 1);
}

TEST(CommandLine, TheDesignFileIsReadAtOnce)
{
    zk_test::ScratchDir dir;
    std::string path = dir.Write("plant.expe", "REPLICATIONS 3\nFACTOR f\nVAR INT Machine speed\nLEVEL 1\nEND\n");
    // No design may be loaded beforehand, otherwise the check after the parsing would prove
    // nothing.
    EXPECT_EQ(GetDesignOfExperiment(), nullptr);
    int answer = -1;
    Parse(Files({"-EXPE", path, "-M"}), 0, &answer);
    EXPECT_EQ(answer, 1);
    ASSERT_NE(GetDesignOfExperiment(), nullptr);
    EXPECT_EQ(GetDesignOfExperiment(), g_ZK_DOE);
    EXPECT_EQ(GetDesignOfExperiment()->GetNbReplications(), 3);
    EXPECT_EQ(g_ZK_TraceNewDelMode, 1); // the options after it are read too
    // Both the switch and the design outlive the test, so they are put back by hand for the tests
    // that follow.
    g_ZK_TraceNewDelMode = 0;
    DeleteExpeSpecifications();
}

TEST(CommandLineDeathTest, AMalformedDesignFileNamesItsLine)
{
    zk_test::ScratchDir dir;
    // One VAR is declared but LEVEL gives two values. LEVEL is on the third line, hence ":3:" in
    // the message, with lines counted from 1.
    std::string path = dir.Write("bad.expe", "FACTOR f\nVAR INT Machine speed\nLEVEL 1 2\nEND\n");
    ZK_EXPECT_FATAL(ParseOnly(Files({"-EXPE", path}), 0),
                    path + ":3: LEVEL attend 1 valeur(s), une par VAR, et en donne 2\n");
}

TEST(CommandLineDeathTest, AnOptionWithoutItsValueIsReported)
{
    // The option is the last word here, so no value follows. Any following word would count as
    // one, as "-IDN" followed by "-M" shows.
    for (const char* option : {"-V", "-IDN", "-EXPE"}) {
        SCOPED_TRACE(option);
        ZK_EXPECT_FATAL(ParseOnly(Files({option}), 0),
                        zk_test::Banner("BadCommandLineOption") + "\n!!! Option '" + option +
                            "' de la ligne de commande : valeur manquante.");
    }
}

TEST(CommandLineDeathTest, AnOverLongActionLogValueIsReported)
{
    // The value has 30 characters, one more than the longest that the window test accepts.
    ZK_EXPECT_FATAL_REPORT(ParseOnly(Files({"-V", "123456789012345678901234567890"}), 0), "BadCommandLineOption",
                    "!!! Option '-V' de la ligne de commande : valeur trop longue.");
}

} // namespace
