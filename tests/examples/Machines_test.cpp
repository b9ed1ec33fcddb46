// The machines example, run as the program it is: its result files are
// compared byte for byte with the goldens.

#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/Report.h"

namespace {

// The example program, built beside this test program in the build tree.
std::string ExampleProgram()
{
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return "";
    self[n] = '\0';
    std::string dir(self);
    return dir.substr(0, dir.rfind('/')) + "/examples/machines/machines";
}

TEST(MachinesExample, ResultFilesMatchTheGoldens)
{
    std::string program = ExampleProgram();
    ASSERT_EQ(access(program.c_str(), X_OK), 0) << program;
    char pattern[] = "/tmp/zk-machines-XXXXXX";
    std::string dir = mkdtemp(pattern);
    std::string command = "'" + program + "' '" + dir + "' > '" + dir + "/stdout.log'";
    ASSERT_EQ(system(command.c_str()), 0);
    for (const char* file : {"machines.txt", "machine_creations.txt", "events.txt", "processes.txt"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(zk_test::ReadFile(dir + "/" + file), zk_test::ReadFile(zk_test::TestPath("examples/golden/") + file));
    }
    EXPECT_EQ(zk_test::ReadFile(dir + "/stdout.log"),
              "machines: run ended at clock 30; results written in " + dir + "\n");
    EXPECT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
}

} // namespace
