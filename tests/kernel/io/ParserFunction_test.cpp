// The parse entry points: what they do before and after their parser, the
// parameter hook of a program that defines none, the trace helpers.

#include "kernel/io/ParserFunction.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kernel/engine/Simulation.h"
#include "kernel/io/File.h"
#include "kernel/io/OutputFile.h"
#include "kernel/io/Parameter.h"
#include "support/Report.h"
#include "support/ScratchDir.h"

namespace parser_function_test {

// Exercises the parse entry points through state shared by the whole process: the parameter table,
// the file registry, the current simulation and the parameter hook. Each test writes small input
// files into its scratch directory, parses them, then compares registry sizes, running counters or
// captured output with the values held before. The last test needs no fixture, since it only flips
// the trace switches and puts them back to 0.
class EntryPoints : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Both registries are static, so entries left here would be seen by a later test run in
        // the same process.
        DeleteParameters();
        DeleteFileInstances();
    }
    // Destroyed with the fixture, after TearDown, so the registered file objects are deleted
    // before their directory object.
    zk_test::ScratchDir dir;
};

// The kinds of the registered files, in registry order.
std::string FileKinds()
{
    // Each kind is followed by a blank: kinds 5 then 1 give "5 1 ", and an empty registry gives
    // "".
    std::string s;
    for (int i = 0; i < File::mpInstanceTab.size(); ++i)
        s += std::to_string(File::mpInstanceTab[i]->ClassType()) + " ";
    return s;
}

TEST_F(EntryPoints, ASecondParameterFileForgetsTheFirst)
{
    int registered = Parameter::mInstanceNumber;
    // The temporary string returned by Write lives until the end of the full expression, so the
    // pointer stays valid throughout the parse.
    ParseParameterFile(dir.Write("first.param", "INT Machine capacity 4\nINT Machine spare 1\n").c_str());
    EXPECT_EQ(GetIntParameterValue("Machine", "capacity"), 4);
    ParseParameterFile(dir.Write("second.param", "INT Machine capacity 6\n").c_str());
    EXPECT_EQ(GetIntParameterValue("Machine", "capacity"), 6);
    ASSERT_EQ(Parameter::mpInstanceTab.size(), 1);
    // The counter only grows here: two parameters from the first file plus one from the second
    // make 3, although the table is back to one entry.
    EXPECT_EQ(Parameter::mInstanceNumber, registered + 3);
}

using EntryPointsDeathTest = EntryPoints;

// The alias reuses the fixture under a suite name ending in DeathTest, which googletest runs ahead
// of the ordinary suites.
TEST_F(EntryPointsDeathTest, AForgottenParameterIsNoLongerFound)
{
    ParseParameterFile(dir.Write("first.param", "INT Machine spare 1\n").c_str());
    ParseParameterFile(dir.Write("second.param", "INT Machine capacity 6\n").c_str());
    ZK_EXPECT_FATAL_REPORT(GetParameter("Machine", "spare"), "InexistantParameter", "'Machine\" 'spare'");
}

TEST_F(EntryPoints, NoLexicalInputFileIsLeftAfterAnEntryPoint)
{
    pCurrentSim = new Simulation();
    dir.Write("inc.param", "INT M b 2\n");
    dir.Write("inc.simu", "OUT_DIR \"" + dir.Dir() + "\"\n");
    dir.Write("inc.dir", "# none either\n");
    dir.Write("inc.os", "# no output\n");
    dir.Write("inc.str", "# no entity\n");
    struct Case {
        std::function<void(const char*)> entry;
        std::string text;
    } cases[] = {
        {ParseParameterFile, "INT M a 1\nINCLUDE inc.param\n"},
        {ParseSimulationFile, "UNIT DAY\nINCLUDE inc.simu\n"},
        {ParseDirectiveFile, "# no event\nINCLUDE inc.dir\n"},
        {ParseOutputSpecFile, "MODE NEW\nINCLUDE inc.os\n"},
        {ParseStructureFile, "# nothing made\nINCLUDE inc.str\n"},
    };
    for (const Case& c : cases) {
        // Read again for each case, because the construction count keeps rising from one entry
        // point to the next.
        int count = File::mInstanceNumber, built = File::_nbConst;
        c.entry(dir.Write("top", c.text).c_str());
        EXPECT_EQ(File::mInstanceNumber, count);
        EXPECT_EQ(File::mpInstanceTab.size(), count);
        // A substring search, so a kind such as 11 would match too.
        EXPECT_EQ(FileKinds().find("1 "), std::string::npos);
        EXPECT_EQ(File::_nbConst, built + 2); // the file and its inclusion
    }
    // The pointer is global: it is cleared after the delete so that TearDown does not run with a
    // dangling one.
    delete pCurrentSim;
    pCurrentSim = nullptr;
}

TEST_F(EntryPoints, RegisteredFilesStayAcrossAParameterFile)
{
    // Files left registered: the registry keeps as many entries as live
    // files, so the lookups scan real entries only.
    OutputFile* result = new OutputFile(dir.Path("r.txt").c_str(), NEW);
    ParseParameterFile(dir.Write("p.param", "INT M a 1\n").c_str());
    EXPECT_EQ(File::mpInstanceTab.size(), File::mInstanceNumber);
    EXPECT_EQ(FileKinds(), "5 ");
    EXPECT_EQ(File::GetFile(-2), result);
    EXPECT_EQ(GetOutputFile(dir.Path("r.txt").c_str()), result);
}

void SomeOtherHook() {}

TEST_F(EntryPoints, TheKernelsOwnHookRunsAfterEachParameterFileAndShowsNothing)
{
    // Null at load (each test runs in a process of its own).
    EXPECT_EQ(pInitParameterGlobalVariables, nullptr);
    // Written before the capture starts, so only the parse can contribute output.
    std::string path = dir.Write("p.param", "INT M a 1\n");
    EXPECT_EQ(zk_test::CaptureStdout([&] { ParseParameterFile(path.c_str()); }), "");
    EXPECT_EQ(pInitParameterGlobalVariables, &InitParameterGlobalVariables);
    // A hook of another name is set again to InitParameterGlobalVariables by
    // the next parameter file.
    Assign_InitParameterGlobalVariablesFunction(SomeOtherHook);
    EXPECT_EQ(pInitParameterGlobalVariables, &SomeOtherHook);
    ParseParameterFile(path.c_str());
    EXPECT_EQ(pInitParameterGlobalVariables, &InitParameterGlobalVariables);
}

TEST(ParsingTraces, EachPairWritesUnderItsOwnSwitch)
{
    struct Pair {
        int* traceSwitch;
        void (*newLine)();
        void (*text)(const char*);
    } pairs[] = {
        {&g_ZK_TraceParsingD, NLd, TLd}, {&g_ZK_TraceParsingI, NLi, TLi}, {&g_ZK_TraceParsingP, NLp, TLp},
        {&g_ZK_TraceParsingS, NLs, TLs}, {&g_ZK_TraceParsingO, NLo, TLo}, {&g_ZK_TraceParsingE, NLe, TLe},
    };
    const std::string rule = "\n" + std::string(75, '-') + "\n";
    for (const Pair& p : pairs) {
        // Holds in each round because the previous one ends by resetting its switch, even after a
        // failed EXPECT.
        EXPECT_EQ(*p.traceSwitch, 0);
        EXPECT_EQ(zk_test::CaptureStdout([&] { p.newLine(); p.text("100%d"); }), "");
        *p.traceSwitch = 1;
        EXPECT_EQ(zk_test::CaptureStdout([&] { p.newLine(); }), rule);
        // The conversions have no arguments: the text must be printed as data, never used as a
        // format.
        EXPECT_EQ(zk_test::CaptureStdout([&] { p.text("100%d %s %n"); }), "100%d %s %n");
        // The other switches stay off.
        for (const Pair& q : pairs) {
            if (q.traceSwitch != p.traceSwitch) {
                EXPECT_EQ(zk_test::CaptureStdout([&] { q.newLine(); }), "");
            }
        }
        *p.traceSwitch = 0;
    }
}

} // namespace parser_function_test
