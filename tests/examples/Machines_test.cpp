// The machines example, run as the program it is: its result files are
// compared byte for byte with the goldens, and its teardown is checked by
// the memory report.

#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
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

// Runs the example into a new directory, its standard output in stdout.log
// there; options follow the directory. Answers the directory, "" on failure.
std::string RunExample(const std::string& options)
{
    std::string program = ExampleProgram();
    EXPECT_EQ(access(program.c_str(), X_OK), 0) << program;
    char pattern[] = "/tmp/zk-machines-XXXXXX";
    std::string dir = mkdtemp(pattern);
    std::string command = "'" + program + "' '" + dir + "' " + options + " > '" + dir + "/stdout.log'";
    EXPECT_EQ(system(command.c_str()), 0);
    return dir;
}

// Runs the example with those options and compares its files with the
// goldens.
void ExpectTheGoldens(const std::string& options)
{
    std::string dir = RunExample(options);
    for (const char* file : {"machines.txt", "machine_creations.txt", "events.txt", "processes.txt"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(zk_test::ReadFile(dir + "/" + file), zk_test::ReadFile(zk_test::TestPath("examples/golden/") + file));
    }
    EXPECT_EQ(zk_test::ReadFile(dir + "/stdout.log"),
              "machines: run ended at clock 30; results written in " + dir + "\n");
    EXPECT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
}

TEST(MachinesExample, ResultFilesMatchTheGoldens)
{
    ExpectTheGoldens("");
}

// The output-specification file of the example asks for what the program
// otherwise creates in code: the same files result.
TEST(MachinesExample, TheOutputSpecificationFileGivesTheSameResultFiles)
{
    ExpectTheGoldens("'" + std::string(ZK_SOURCE_DIR) + "/examples/machines/machines.os'");
}

// Under "-MR" the teardown's memory report closes the run: every family of
// kernel objects was destroyed as often as it was built (the machines are
// entities with descriptors, listed by their class, so no entity outlives
// the teardown).
TEST(MachinesExample, TeardownDestroysEverythingItBuilt)
{
    std::string dir = RunExample("-MR");
    std::string text = zk_test::ReadFile(dir + "/stdout.log");
    std::istringstream out(text);
    std::string line;
    int families = 0;
    while (std::getline(out, line)) {
        if (line.rfind("nb const/dest ", 0) != 0)
            continue;
        ++families;
        std::istringstream counts(line.substr(line.find(':') + 1));
        int built = -1;
        int destroyed = -2;
        counts >> built >> destroyed;
        EXPECT_EQ(built, destroyed) << line;
    }
    EXPECT_EQ(families, 16);
    EXPECT_NE(text.find("\nnb const/dest Event             :    22 22\n"), std::string::npos) << text;
    EXPECT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
}

} // namespace
