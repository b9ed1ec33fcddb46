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
