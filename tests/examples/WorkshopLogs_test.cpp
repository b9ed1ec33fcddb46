// The workshop read from its input files (examples/workshop_files), each
// variant run with every log of the layer open from the first date to the
// last and with every trace switch on: its standard output, addresses masked,
// and its result files are those of the golden files, byte for byte. The
// base variant is also run under the kernel's "-M" trace of every
// construction and destruction. These goldens were taken before the decision
// cycle was made cheaper; they hold its choices, dates, logs and instance
// names as they must stay.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FactoryExample.h"
#include "support/LogGolden.h"
#include "support/Report.h"
#include "support/TempDir.h"

namespace workshop_logs_test {

const std::string kProgram = ZK_WORKSHOP_FILES_PROGRAM;

// Every layer option that opens a log or a trace, each window from 0 on.
const std::vector<std::string> kEveryLog = {"-RscWarn", "-ActWarn", "-ActLog",  "-LogUPS",  "0-",      "-LogMIL",
                                            "0-",       "-LogMIL+", "0-",       "-LogAIL",  "0-",      "-LogESA",
                                            "0-",       "-LogESA+", "0-"};

struct Variant {
    const char* name;       // the goldens' stem
    const char* directives; // the kernel's directive file (and so the layer's)
    const char* structure;  // the structure file
    bool newDelTrace;       // with "-M"
};

class WorkshopLogs : public ::testing::TestWithParam<Variant> {};

TEST_P(WorkshopLogs, EveryLogAndResultFileIsTheGoldenOne)
{
    const Variant v = GetParam();
    zk_test::TempDir dir;
    ASSERT_TRUE(zk_test::CopyExampleModel("workshop_files", dir.Path()));
    std::vector<std::string> args = {"workshop.param", "workshop.simu", "workshop.os", v.structure, v.directives};
    if (v.newDelTrace)
        args.push_back("-M");
    args.insert(args.end(), kEveryLog.begin(), kEveryLog.end());

    zk_test::ProgramRun run = zk_test::RunInDirectory(dir.Path(), kProgram, args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::string stem = std::string("examples/golden_logs/") + v.name;
    zk_test::ExpectGolden(zk_test::MaskedAddresses(run.out), stem + "_out.txt");
    for (const char* file : {"events.txt", "jobs.txt"}) {
        SCOPED_TRACE(file);
        zk_test::ExpectGolden(zk_test::ReadFile(dir.Path() + "results/" + file), stem + "_" + file);
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, WorkshopLogs,
                         ::testing::Values(Variant{"base", "workshop.dir", "workshop.str", false},
                                           Variant{"breakdown", "breakdown.dir", "workshop.str", false},
                                           Variant{"goals", "goals.dir", "goals.str", false},
                                           Variant{"base_trace", "workshop.dir", "workshop.str", true}),
                         [](const ::testing::TestParamInfo<Variant>& info) { return std::string(info.param.name); });

} // namespace workshop_logs_test
