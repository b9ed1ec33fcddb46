// The factory example on libzk_ui (factory_ui), driven as a front end
// drives it: "EXEC CONTINU 0" starts each run, "STOP" ends the inspection
// of a finished run, and the end of input lets the last one go. Its result
// files are those of the silent program, byte for byte.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/FactoryExample.h"
#include "support/FrontEndDriver.h"
#include "support/Report.h"
#include "support/TempDir.h"
#include "support/TimeZone.h"

namespace factory_example_ui_test {

using zk_test::ReadFile;

// Runs factory_ui with options in dir as a front end would, answering each
// of its runs; the wait status of the program.
int DriveRuns(const std::string& dir, const std::vector<std::string>& options, int runs)
{
    // The program finds its files from its working directory, which the
    // driver's child inherits; its calendar is in the tests' time zone.
    char previous[PATH_MAX];
    if (getcwd(previous, sizeof previous) == nullptr || chdir(dir.c_str()) != 0)
        return -1;
    setenv("TZ", zk_test::kParis, 1);
    zk_test::FrontEndDriver driver(ZK_FACTORY_UI_PROGRAM, zk_test::FactoryArguments(options));
    int status = -1;
    if (chdir(previous) == 0) {
        for (int r = 1; r <= runs; ++r) {
            SCOPED_TRACE("run " + std::to_string(r));
            driver.Send("EXEC CONTINU 0\n");
            bool ended = false;
            driver.Expect("FIN RUN", &ended);
            EXPECT_TRUE(ended);
            if (r < runs)
                driver.Send("STOP\n");
        }
        driver.CloseInput();
        status = driver.Wait();
    }
    return status;
}

bool ExitedWithZero(int status)
{
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(FactoryExampleUi, OneRunWritesTheGoldenResultFiles)
{
    zk_test::TempDir dir;
    ASSERT_TRUE(zk_test::CopyFactoryModel(dir.Path()));
    EXPECT_TRUE(ExitedWithZero(DriveRuns(dir.Path(), {}, 1)));
    for (const std::string& file : zk_test::kFactoryResultFiles) {
        SCOPED_TRACE(file);
        EXPECT_EQ(ReadFile(dir.Path() + "results/" + file), ReadFile(zk_test::TestPath("examples/golden/") + file));
    }
}

TEST(FactoryExampleUi, TheDesignWritesWhatTheSilentProgramWrites)
{
    zk_test::TempDir driven;
    zk_test::TempDir silent;
    ASSERT_TRUE(zk_test::CopyFactoryModel(driven.Path()));
    ASSERT_TRUE(zk_test::CopyFactoryModel(silent.Path()));
    EXPECT_TRUE(ExitedWithZero(DriveRuns(driven.Path(), {"-EXPE", "factory.expe"}, 8)));
    zk_test::ProgramRun run = zk_test::RunInDirectory(silent.Path(), ZK_FACTORY_PROGRAM,
                                                      zk_test::FactoryArguments({"-EXPE", "factory.expe"}));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    for (const std::string& file : zk_test::kFactoryResultFiles) {
        SCOPED_TRACE(file);
        std::string expected = ReadFile(silent.Path() + "results/" + file);
        EXPECT_NE(expected, "");
        EXPECT_EQ(ReadFile(driven.Path() + "results/" + file), expected);
    }
}

} // namespace factory_example_ui_test

namespace factory_example_ui_test {

// The entities a structure answer names: every word followed by the word
// of a tree ("VOID", "ELEM" or "COMP").
std::vector<std::string> NamesIn(const std::string& answer)
{
    std::vector<std::string> words;
    size_t begin = 0;
    while (begin < answer.size()) {
        size_t end = answer.find(' ', begin);
        if (end == std::string::npos)
            end = answer.size();
        if (end > begin)
            words.push_back(answer.substr(begin, end - begin));
        begin = end + 1;
    }
    std::vector<std::string> names;
    for (size_t i = 0; i + 1 < words.size(); ++i)
        if ((words[i + 1] == "VOID" || words[i + 1] == "ELEM" || words[i + 1] == "COMP") && words[i] != "ROOT")
            names.push_back(words[i]);
    return names;
}

// Sets without elements (the empty buffer, an idle machine), sets holding
// parts and the root are asked for at several steps of a run, at both
// depths: each gets its tree, and the run goes on to its end.
TEST(FactoryExampleUi, EveryEntityCanBeQueriedForItsStructureAtEveryStep)
{
    zk_test::TempDir dir;
    ASSERT_TRUE(zk_test::CopyFactoryModel(dir.Path()));
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    setenv("TZ", zk_test::kParis, 1);
    zk_test::FrontEndDriver driver(ZK_FACTORY_UI_PROGRAM, zk_test::FactoryArguments({}));
    ASSERT_EQ(chdir(previous), 0);
    // The program's command line is written without a newline: an answer
    // that is nothing but a newline ends that line.
    driver.Send("QUERY NOTHING\n");

    std::string first;
    for (int steps : {0, 1, 4, 20, 60}) {
        SCOPED_TRACE("after " + std::to_string(steps) + " more steps");
        for (int s = 0; s < steps; ++s) {
            driver.Send("EXEC EVENTSTEP\n");
            bool paused = false;
            driver.Expect("WAIT MESSAGE", &paused);
            ASSERT_TRUE(paused);
        }
        driver.Send("QUERY STRUCTURE_D ROOT\n");
        std::string root = driver.Expect("ANSWER STRUCTURE ");
        ASSERT_EQ(root.rfind("ANSWER STRUCTURE ROOT FREE {", 0), 0u) << root;
        if (first.empty())
            first = root;
        std::vector<std::string> names = NamesIn(root);
        ASSERT_GE(names.size(), 3u) << root;
        for (const std::string& name : names)
            for (const char* query : {"STRUCTURE ", "STRUCTURE_D "}) {
                driver.Send(std::string("QUERY ") + query + name + "\n");
                std::string answer = driver.Expect("ANSWER STRUCTURE ");
                EXPECT_EQ(answer.rfind("ANSWER STRUCTURE " + name + " ", 0), 0u) << query << name;
                EXPECT_EQ(driver.NextLine(), "") << query << name;
            }
    }
    // Before the first step the buffer and the machines hold nothing.
    EXPECT_EQ(first, "ANSWER STRUCTURE ROOT FREE {buffer VOID {} m1 VOID {} m2 VOID {} } ");
    driver.Send("EXEC CONTINU 0\n");
    bool ended = false;
    driver.Expect("FIN RUN", &ended);
    EXPECT_TRUE(ended);
    driver.Send("STOP\n");
    EXPECT_TRUE(ExitedWithZero(driver.Wait()));
    for (const std::string& file : zk_test::kFactoryResultFiles) {
        SCOPED_TRACE(file);
        EXPECT_EQ(ReadFile(dir.Path() + "results/" + file), ReadFile(zk_test::TestPath("examples/golden/") + file));
    }
}

} // namespace factory_example_ui_test

namespace factory_example_ui_test {

// The front end goes in the middle of the design's second run: that run's
// results are written as far as it went, no later run is made, and the
// program ends with status 1.
TEST(FactoryExampleUi, FrontEndGoneMidDesignEndsAfterTheCutRunsFiles)
{
    zk_test::TempDir dir;
    ASSERT_TRUE(zk_test::CopyFactoryModel(dir.Path()));
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    setenv("TZ", zk_test::kParis, 1);
    zk_test::FrontEndDriver driver(ZK_FACTORY_UI_PROGRAM, zk_test::FactoryArguments({"-EXPE", "factory.expe"}));
    ASSERT_EQ(chdir(previous), 0);
    driver.Send("EXEC CONTINU 0\n");
    bool ended = false;
    driver.Expect("FIN RUN", &ended);
    ASSERT_TRUE(ended);
    driver.Send("STOP\n");
    for (int s = 0; s < 3; ++s) {
        driver.Send("EXEC EVENTSTEP\n");
        bool paused = false;
        driver.Expect("WAIT MESSAGE", &paused);
        ASSERT_TRUE(paused);
    }
    driver.CloseInput();
    int status = driver.Wait();
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    std::string machines = ReadFile(dir.Path() + "results/machines.txt");
    EXPECT_NE(machines.find("\n      1 m1"), std::string::npos) << machines;
    EXPECT_NE(machines.find("\n      2 m1"), std::string::npos) << machines;
    EXPECT_EQ(machines.find("\n      3 m1"), std::string::npos) << machines;
}

} // namespace factory_example_ui_test
