// The contended workshop of the layer's benchmark (the files
// bench/layer/ContendedWorkshop.h writes, with the events and the steps'
// dates recorded), run by the workshop's program: n jobs, each a cut then a
// weld, in one block, all cuts on M1 or M2, all welds on M3, every step by
// either of two workers, under the two exclusivity conditions. With two
// workers and some twenty open steps, nearly every set the allocation search
// tries fails, and each decision ends with every pair of open steps that can
// run together. The run's standard output (one evaluation per alternative
// kept), its events and its steps' dates are the reference files', made by
// the program as it was before the search was made faster, on these same
// files: the decisions hold, alternative for alternative. Variants: a second
// machine for the welds, workers of each job's own, the bound "-ActSet 4".

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "bench/layer/ContendedWorkshop.h"
#include "support/FactoryExample.h"
#include "support/Report.h"
#include "support/TempDir.h"

namespace contended_workshop_test {

using zk_test::ReadFile;

struct Case {
    const char* golden; // the reference files' folder in golden_contended
    contended_workshop::Shape shape;
    std::vector<std::string> options;
};

// The output with every address written X (the low 32 bits, six to eight
// hexadecimal digits alone; a whole pointer, its digits after "0x"): a
// trace names the entities by instance number, which the reference fixes,
// and by address, which changes from run to run.
std::string WithoutAddresses(const std::string& text)
{
    std::string out;
    size_t i = 0;
    auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    while (i < text.size()) {
        if (text[i] == 'x' && i > 0 && text[i - 1] == '0' && i + 1 < text.size() && hex(text[i + 1])) {
            out += "xX";
            for (++i; i < text.size() && hex(text[i]); ++i) {
            }
            continue;
        }
        size_t j = i;
        while (j < text.size() && hex(text[j]))
            ++j;
        bool alone = (i == 0 || !word(text[i - 1])) && (j == text.size() || !word(text[j]));
        if (j - i >= 6 && j - i <= 8 && alone) {
            out += 'X';
            i = j;
        } else if (j > i) {
            out.append(text, i, j - i);
            i = j;
        } else {
            out += text[i++];
        }
    }
    return out;
}

class ContendedWorkshop : public ::testing::TestWithParam<Case> {};

TEST_P(ContendedWorkshop, GivesTheReferenceDecisions)
{
    const Case& c = GetParam();
    zk_test::TempDir dir;
    contended_workshop::Shape shape = c.shape;
    shape.recorded = true;
    ASSERT_TRUE(contended_workshop::ModelFiles(shape).Write(dir.Path()));
    std::vector<std::string> args = {"workshop.param", "workshop.simu", "workshop.os", "workshop.str",
                                     "workshop.dir"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    zk_test::ProgramRun run = zk_test::RunInDirectory(dir.Path(), ZK_WORKSHOP_FILES_PROGRAM, args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::string golden = zk_test::TestPath(std::string("examples/golden_contended/") + c.golden + "/");
    // A trace of the search ("-LogESA") is compared without its addresses.
    bool traced = std::find(c.options.begin(), c.options.end(), "-LogESA") != c.options.end();
    EXPECT_TRUE((traced ? WithoutAddresses(run.out) : run.out) == ReadFile(golden + "out.txt"))
        << "standard output differs from " << golden << "out.txt";
    for (const char* file : {"events.txt", "jobs.txt"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(ReadFile(dir.Path() + file), ReadFile(golden + file));
    }
}

INSTANTIATE_TEST_SUITE_P(Shops, ContendedWorkshop,
                         ::testing::Values(Case{"base-8", {8, 1, false}, {}}, Case{"base-12", {12, 1, false}, {}},
                                           Case{"weld2-8", {8, 2, false}, {}},
                                           Case{"ownworkers-8", {8, 1, true}, {}},
                                           Case{"base-12-actset4", {12, 1, false}, {"-ActSet", "4"}},
                                           // The search at clock 4, traced after four decisions
                                           // untraced: every entity it names holds the number it
                                           // held when every search was traced.
                                           Case{"base-8-trace4", {8, 1, false}, {"-LogESA", "4-4"}}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.golden;
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

} // namespace contended_workshop_test
