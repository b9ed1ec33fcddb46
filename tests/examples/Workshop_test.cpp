// The workshop example (examples/workshop) run as a modeller runs it: the
// program ends normally with the plan's dates and situation, and under
// "-MR" its teardown leaves no object of any family behind.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/FactoryExample.h"
#include "support/TempDir.h"

namespace workshop_example_test {

const std::string kWorkshop = ZK_WORKSHOP_PROGRAM;

// The counts of the last line of report labelled label.
struct Counts {
    int constructions = -1, destructions = -1;
};
Counts LastCountsOf(const std::string& report, const std::string& label)
{
    Counts counts;
    std::string::size_type at = report.rfind("\nnb const/dest " + label);
    if (at != std::string::npos)
        std::sscanf(report.c_str() + report.find(':', at) + 1, "%d %d", &counts.constructions, &counts.destructions);
    return counts;
}

TEST(WorkshopExample, RunsToTheClosingOfThePlanAndDeletesEverything)
{
    zk_test::TempDir dir;
    zk_test::ProgramRun run = zk_test::RunInDirectory(dir.Path(), kWorkshop, {"-MR"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("\n\nt = 6\ncut1 [0, 1]\nweld1 [2, 3]\ncut2 [0, 2]\nweld2 [3, 5]\njobs CLOSED\n"),
              std::string::npos)
        << run.out;
    // The layer's report, before the teardown, counts the instruction sets
    // that the decisions made; the kernel's, after it, shows every family
    // destroyed.
    Counts sets = LastCountsOf(run.out, "InstructionSet");
    EXPECT_GT(sets.constructions, 0) << run.out;
    for (const char* label : {"Entity ", "Event ", "DiscreteProcess", "Descriptor ", "DescValueMonitor", "Method "}) {
        Counts c = LastCountsOf(run.out, label);
        EXPECT_GT(c.constructions, 0) << label;
        EXPECT_EQ(c.constructions, c.destructions) << label << run.out;
    }
}

} // namespace workshop_example_test
