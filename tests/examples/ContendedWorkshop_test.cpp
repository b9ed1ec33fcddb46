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

// The entity names of a trace in their order, one a line: the names that
// end in an instance number ("splittableInstructionSet_76623"). A trace
// names entities by instance number, which the reference fixes, and by
// address, which changes from run to run and from build to build.
std::string NumberedNames(const std::string& text)
{
    std::string out;
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    size_t i = 0;
    while (i < text.size()) {
        if (!word(text[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && word(text[j]))
            ++j;
        std::string token = text.substr(i, j - i);
        size_t underscore = token.rfind('_');
        bool numbered = underscore != std::string::npos && underscore > 0 && underscore + 1 < token.size() &&
                        std::isalpha(static_cast<unsigned char>(token[0])) &&
                        token.find_first_not_of("0123456789", underscore + 1) == std::string::npos;
        if (numbered)
            out += token + "\n";
        i = j;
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
    // A trace of the search ("-LogESA") is compared by the entities it names.
    bool traced = std::find(c.options.begin(), c.options.end(), "-LogESA") != c.options.end();
    if (traced)
        EXPECT_TRUE(NumberedNames(run.out) == ReadFile(golden + "names.txt"))
            << "the names of the trace differ from " << golden << "names.txt";
    else
        EXPECT_TRUE(run.out == ReadFile(golden + "out.txt")) << "standard output differs from " << golden << "out.txt";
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
                                           Case{"base-8-trace4", {8, 1, false}, {"-LogESA", "4-4"}},
                                           // The same in the two other shapes, whose untraced
                                           // searches reuse failed sets that inherit two steps
                                           // (a second weld machine) and three (own workers);
                                           // the names are those of the run with every search
                                           // up to the traced one traced.
                                           Case{"weld2-8-trace4", {8, 2, false}, {"-LogESA", "4-4"}},
                                           Case{"ownworkers-8-trace3", {8, 1, true}, {"-LogESA", "3-3"}}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.golden;
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

} // namespace contended_workshop_test
