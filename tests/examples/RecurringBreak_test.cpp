// The saw's shop of examples/recurring_break: timetable slots made to recur
// every cycle by the model program (RecurringSlots.h), and the snippet of
// docs/layer-guide.md that shows them.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/FactoryExample.h"
#include "support/LayerResults.h"
#include "support/Report.h"
#include "support/TempDir.h"

namespace recurring_break_test {

using zk_test::ProgramRun;
using zk_test::ReadFile;

const std::vector<std::string> kSawFiles = {"saw.param", "saw.simu", "saw.os", "saw.str", "saw.dir"};

// The saw works from 0 to 2 and from 3 to 5 of every cycle of 6: saw1's
// eight steps of work fall at 0, 1, 3, 4, then 6, 7, 9, 10, around two
// breaks a cycle; each edge asks the block for a decision. The workshop's
// program, which leaves the slots' dates fixed, runs the same files: the
// saw's slots serve once, and saw1 stops after its fourth step of work,
// the plan still in course at the end clock.
TEST(RecurringBreak, TheSlotsComeBackEveryCycleAndTheBreaksWithThem)
{
    struct Case {
        const char* name;
        std::string program;
        const char* dates;
        const char* worked; // the clocks of saw1's steps of work
        const char* edges;  // the clocks of the decisions at the saw's edges
    };
    const Case cases[] = {
        {"recurring", ZK_RECURRING_BREAK_PROGRAM, "t = 12\nsaw1 [0, 10]\ndrill1 [11, 11]\njobs CLOSED\n",
         "0 1 3 4 6 7 9 10", "2 3 5 6 8 9 11"},
        {"fixed", ZK_WORKSHOP_FILES_PROGRAM, "t = 60\nsaw1 [0, -9]\ndrill1 [-9, -9]\njobs IN_COURSE\n", "0 1 3 4",
         "2 3 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zk_test::TempDir dir;
        ASSERT_TRUE(zk_test::CopyExampleModel("recurring_break", dir.Path()));
        std::vector<std::string> args = kSawFiles;
        args.insert(args.end(), {"-LogMIL", "0"});
        ProgramRun run = zk_test::RunInDirectory(dir.Path(), c.program, args, true);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(zk_test::WorkshopDates(run.out), c.dates);
        auto steps = zk_test::Rows(ReadFile(dir.Path() + "results/steps.txt"));
        EXPECT_EQ(zk_test::ClocksWorked(steps["saw1"]), c.worked);
        std::string edges;
        for (const std::string& line : zk_test::LinesStartingWith(run.out, ">> t = "))
            if (line.find("preambule MIL2") != std::string::npos)
                edges += (edges.empty() ? "" : " ") + line.substr(7, line.find(' ', 7) - 7);
        EXPECT_EQ(edges, c.edges);
    }
}

// The guide's snippet is the example's code: its block "cpp
// RecurringSlots.h" holds the header's namespace, from its first line to
// its last, as the program compiles it.
TEST(RecurringBreak, TheGuidesSnippetIsTheExamplesCode)
{
    std::string guide = ReadFile(std::string(ZK_SOURCE_DIR) + "/docs/layer-guide.md");
    const std::string open = "```cpp RecurringSlots.h\n";
    size_t from = guide.find(open);
    ASSERT_NE(from, std::string::npos) << "docs/layer-guide.md has no block \"cpp RecurringSlots.h\"";
    from += open.size();
    size_t to = guide.find("```\n", from);
    ASSERT_NE(to, std::string::npos);
    std::string header = ReadFile(std::string(ZK_SOURCE_DIR) + "/examples/recurring_break/RecurringSlots.h");
    size_t begin = header.find("namespace recurring_slots {");
    const std::string last = "} // namespace recurring_slots\n";
    size_t end = header.find(last);
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(guide.substr(from, to - from), header.substr(begin, end + last.size() - begin));
}

// The recipe does not check its slots for overlap: slots that overlap,
// refused at the layer's TIMETABLE line when their dates are fixed, are
// accepted when the program makes them recur.
TEST(RecurringBreak, TheRecipesSlotsAreNotCheckedForOverlap)
{
    struct Case {
        const char* name;
        std::string program;
        int status;
    };
    const Case cases[] = {{"recurring", ZK_RECURRING_BREAK_PROGRAM, 0}, {"fixed", ZK_WORKSHOP_FILES_PROGRAM, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zk_test::TempDir dir;
        ASSERT_TRUE(zk_test::CopyExampleModel("recurring_break", dir.Path()));
        std::string str = ReadFile(dir.Path() + "saw.str");
        size_t at = str.find("    SET begDate INT 3\n");
        ASSERT_NE(at, std::string::npos);
        str.replace(at, 22, "    SET begDate INT 1\n");
        std::ofstream(dir.Path() + "saw.str", std::ios::binary | std::ios::trunc) << str;
        ProgramRun run = zk_test::RunInDirectory(dir.Path(), c.program, kSawFiles, true);
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        if (c.status != 0) {
            EXPECT_NE(run.err.find("saw.layer:"), std::string::npos) << run.err;
        }
    }
}

} // namespace recurring_break_test
