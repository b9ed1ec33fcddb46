// Steps of work longer than one clock unit, run from the examples' files
// with a STEP raised. A step of s clock units is s clock units of work of
// its operation: each counts when the operation runs in it (chosen by that
// clock unit's decision, its resources available), the step moves its work
// at its first and its share is credited at the end of its s-th, where a
// one-clock step is credited. So a long step's dates are those of its
// operation written in one-clock steps (its twin), whatever interrupts it:
// another machine's events change nothing, its own machine down for k clock
// units delays it by k, its last clock unit included, a decision that
// leaves it out costs the clock units it is left out, and the next step of
// its job opens one clock unit after its end. A step that cannot end before
// the largest clock counts nothing.
//
// From the worked shop's files (examples/shop): an operation's
// lastRestartingDate is the clock its latest run began at, its begDate
// unless it was suspended and resumed.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/ExampleModelRun.h"
#include "support/FactoryExample.h"
#include "support/LayerResults.h"
#include "support/Report.h"
#include "support/TempDir.h"

namespace long_steps_test {

using zk_test::ProgramRun;
using zk_test::ReadFile;

// The begin and end dates of a step in the program's closing lines
// ("cut1 [0, 9]"), as {begin, end}; {-10, -10} when the step is not there.
std::pair<long long, long long> DatesOf(const std::string& out, const std::string& step)
{
    std::string dates = zk_test::WorkshopDates(out);
    size_t at = dates.find("\n" + step + " [");
    if (at == std::string::npos)
        return {-10, -10};
    at += step.size() + 3;
    size_t comma = dates.find(", ", at);
    size_t close = dates.find(']', comma);
    return {std::stoll(dates.substr(at, comma - at)), std::stoll(dates.substr(comma + 2, close - comma - 2))};
}

const char kBreakdownOf[] = "EVENT resourceImmobilizationEvent\n  CLOCK ";

// A breakdown of resource at clock, repaired repair clock units later (none:
// never repaired).
std::string Breakdown(const std::string& resource, int clock, int repair = -1)
{
    std::string text = std::string("\n") + kBreakdownOf + std::to_string(clock) + "\n  RESOURCE " + resource + "\n";
    if (repair >= 0)
        text += "  NEXT 1.0 " + std::to_string(repair) + " " + std::to_string(repair) + "\n";
    return text + "END\n";
}

// M2's hours: available at 0, closed from 1 to 3, then open to the end.
const char kM2Hours[] = "NEW recurrentAvailabilityTimetable M2hours\n"
                        "  ELEMENT availabilityTimeSlot first\n"
                        "    SET begDate INT 0\n"
                        "    SET endDate INT 1\n"
                        "  END\n"
                        "  ELEMENT availabilityTimeSlot second\n"
                        "    SET begDate INT 3\n"
                        "    SET endDate INT 60\n"
                        "  END\n"
                        "END\n";

class LongSteps : public zk_test::WorkshopFilesRun {
protected:
    // cut1's STEP (its speed stays 0.5: two steps of work), or its STEP and
    // SPEED when work names both.
    void SetCutStep(const std::string& work)
    {
        std::string line = work.find("SPEED") == std::string::npos ? "STEP " + work + " SPEED 0.5" : work;
        ASSERT_TRUE(Replace("workshop.layer", "OPERATION cut1 timeGranulatedOperation cut1 STEP 1 SPEED 0.5",
                            "OPERATION cut1 timeGranulatedOperation cut1 " + line));
    }
};

// A step of s clock units is s clock units of work of its operation: each
// counts when the operation runs in it (chosen by that clock unit's decision,
// its resources available), and the step's share is credited at the end of
// its s-th, where a one-clock step is credited. So cut1 in steps of 5 at
// speed 0.5 (ten clock units of work) ends where its one-clock twin at speed
// 0.1 ends, whatever interrupts it, and so do the other steps; in steps of 2
// at 0.5, where its twin at 0.25 ends. Undisturbed it ends at 9 (3); a
// breakdown, a repair or a timetable edge elsewhere changes nothing; its own
// M1 down for 3 clock units delays it by 3, its last clock unit included.
TEST_F(LongSteps, ALongStepEndsWhereItsOneClockStepsWould)
{
    struct Case {
        const char* label;
        std::string layer; // appended to workshop.layer
        bool m2Hours;      // M2's timetable in the structure file and attached
        const char* end;   // END of workshop.simu, or "" as the example has it
        const char* plan;  // the plan's situation at the end, steps of 5
        long long cut1In5; // cut1's end in steps of 5
        long long cut1In2; // in steps of 2 (the plan then closes unless M2 stays down)
    };
    std::string everyOddClock;
    for (int clock = 1; clock < 60; clock += 2)
        everyOddClock += Breakdown("M2", clock, 1);
    const Case cases[] = {
        {"undisturbed", "", false, "", "CLOSED", 9, 3},
        {"M2 down at 1, repaired at 3", Breakdown("M2", 1, 2), false, "", "CLOSED", 9, 3},
        {"M2 down at 1 for good", Breakdown("M2", 1), false, "", "IN_COURSE", 9, 3},
        {"M2 down at 1 for one clock unit", Breakdown("M2", 1, 1), false, "", "CLOSED", 9, 3},
        {"M2 down at every odd clock unit from 1 to 59", everyOddClock, false, "", "CLOSED", 9, 3},
        {"a timetable edge on M2 at 1", "TIMETABLE M2hours M2\n", true, "", "CLOSED", 9, 3},
        {"W1 down at 2, repaired at 4", Breakdown("W1", 2, 2), false, "", "CLOSED", 9, 3},
        {"M1, cut1's machine, down from 2 to 5", Breakdown("M1", 2, 3), false, "", "CLOSED", 12, 6},
        {"M1 down from 4 to 7, the first step's last clock unit", Breakdown("M1", 4, 3), false, "", "CLOSED", 12,
         3},
        {"M1 down from 9 to 12, the last step's last clock unit", Breakdown("M1", 9, 3), false, "", "CLOSED", 12,
         3},
        {"the end clock at cut1's last clock unit", "", false, "2026-03-02T08:09:00", "IN_COURSE", 9, 3},
    };
    const std::string layer = Read("workshop.layer");
    const std::string structure = Read("workshop.str");
    const std::string simulation = Read("workshop.simu");
    struct Pair {
        const char* step;
        const char* twin;
        long long Case::*end;
    };
    const Pair pairs[] = {{"STEP 5 SPEED 0.5", "STEP 1 SPEED 0.1", &Case::cut1In5},
                          {"STEP 2 SPEED 0.5", "STEP 1 SPEED 0.25", &Case::cut1In2}};
    for (const Case& c : cases) {
        for (const Pair& pair : pairs) {
            SCOPED_TRACE(std::string(c.label) + ", " + pair.step);
            std::string dates[2];
            for (int k = 0; k < 2; ++k) {
                Write("workshop.layer", layer);
                Write("workshop.str", structure + (c.m2Hours ? kM2Hours : ""));
                Write("workshop.simu", simulation);
                if (*c.end != '\0') {
                    ASSERT_TRUE(Replace("workshop.simu", "END     2026-03-02T09:00:00", std::string("END     ") + c.end));
                }
                SetCutStep(k == 0 ? pair.step : pair.twin);
                Append("workshop.layer", c.layer);
                ProgramRun run = Run();
                ASSERT_EQ(run.status, 0) << run.out << run.err;
                EXPECT_EQ(run.err, "");
                bool in5 = pair.end == &Case::cut1In5;
                bool m2Stays = c.layer == Breakdown("M2", 1);
                const char* plan = in5 ? c.plan : (m2Stays ? "IN_COURSE" : "CLOSED");
                EXPECT_NE(run.out.find(std::string("\njobs ") + plan + "\n"), std::string::npos) << run.out;
                EXPECT_EQ(DatesOf(run.out, "cut1"), std::make_pair(0LL, c.*pair.end)) << run.out;
                dates[k] = zk_test::WorkshopDates(run.out);
            }
            EXPECT_EQ(dates[0], dates[1]);
        }
    }
}

// At the largest clock: the update-situation event at 2147483645 starts
// weld1 at 2147483647, where one step of one clock unit does half its work;
// a breakdown of M2 and its repair at that clock ask for decisions there,
// and the ones that the steps ending at it ask for would come after it: none
// is posted, so weld1 does not work twice in one clock unit. cut1 in steps of
// 100 from 2147483640 cannot end a step before the largest clock: it is not
// closed.
TEST_F(LongSteps, NoWorkIsCountedPastTheLargestClock)
{
    struct Case {
        const char* label;
        const char* clock; // the first update-situation event's
        const char* step;  // cut1's STEP
        std::string layer; // appended to workshop.layer
        const char* looked; // the step looked at
        std::pair<long long, long long> dates;
    };
    const Case cases[] = {
        {"a breakdown at the largest clock", "2147483645", "1", Breakdown("M2", 2147483647, 0), "weld1",
         {2147483647LL, -9LL}},
        {"cut1 in steps of 100", "2147483640", "100", "", "cut1", {2147483640LL, -9LL}},
    };
    ASSERT_TRUE(RemoveLines("workshop.simu", "END")); // no end clock but the largest
    const std::string layer = Read("workshop.layer");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Write("workshop.layer", layer);
        ASSERT_TRUE(Replace("workshop.layer", "  CLOCK 0\n", std::string("  CLOCK ") + c.clock + "\n"));
        SetCutStep(c.step);
        Append("workshop.layer", c.layer);
        ProgramRun run = RunLimited(60);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(DatesOf(run.out, c.looked), c.dates) << run.out;
    }
}

// The worked shop records each operation's begDate and lastRestartingDate
// (restarts.txt): the latter is the begDate from the start on, and 4 for
// paint2 once it resumes at 4 after the booth's break; it is never -9 once
// the operation has started, its end included.
class LongStepsShop : public zk_test::ShopRun {};

TEST_F(LongStepsShop, TheLastRestartingDateIsTheLatestRunsBeginning)
{
    ProgramRun run = Run();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Read("results/restarts.txt"),
              ReadFile(zk_test::TestPath("examples/golden_shop/restarts.txt")));
    std::map<std::string, std::vector<zk_test::TableRow>> rows = Results("restarts.txt");
    const std::map<std::string, std::string> latest = {{"saw1", "4"},   {"drill1", "6"}, {"paint1", "7"},
                                                       {"saw2", "0"},   {"paint2", "4"}, {"drill3", "0"},
                                                       {"saw3", "2"}};
    for (const auto& [step, clock] : latest) {
        SCOPED_TRACE(step);
        ASSERT_FALSE(rows[step].empty());
        // clock, begDate, lastRestartingDate
        for (const zk_test::TableRow& row : rows[step]) {
            ASSERT_EQ(row.size(), 3u);
            EXPECT_EQ(row[2] == "-9", false) << row[0];
        }
        EXPECT_EQ(rows[step].back()[2], clock);
    }
}


// The other shapes, each from an example's files: a long step and
// its one-clock twin give the same dates and the same end of the run.
class LongStepTwins : public ::testing::Test {
protected:
    struct Run {
        std::string dates;
        ProgramRun run;
        std::string operations; // results/operations.txt, when the run writes it
    };
    // Runs program on a copy of example's model, with its five input files
    // of the given stem, after the edits: {file, from, to} replaces the first
    // from, an empty from appends to, an empty to deletes the lines that
    // begin with from.
    struct Edit {
        const char* file;
        std::string from;
        std::string to;
    };
    // Leak checks are off for a run expected to end on a fatal report.
    Run RunWith(const std::string& example, const std::string& stem, const char* program,
                const std::vector<Edit>& edits, const std::vector<std::string>& options = {},
                bool leakChecks = true)
    {
        zk_test::TempDir dir;
        EXPECT_TRUE(zk_test::CopyExampleModel(example, dir.Path()));
        for (const Edit& e : edits) {
            std::string path = dir.Path() + e.file;
            std::string text = ReadFile(path);
            if (e.from.empty()) {
                text += e.to;
            } else if (e.to.empty() && text.find(e.from) != std::string::npos) {
                std::string kept;
                for (size_t at = 0; at < text.size();) {
                    size_t end = text.find('\n', at);
                    end = end == std::string::npos ? text.size() : end + 1;
                    if (text.compare(at, e.from.size(), e.from) != 0)
                        kept.append(text, at, end - at);
                    at = end;
                }
                text = kept;
            } else {
                size_t at = text.find(e.from);
                EXPECT_NE(at, std::string::npos) << e.file << ": " << e.from;
                if (at != std::string::npos)
                    text.replace(at, e.from.size(), e.to);
            }
            std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        }
        std::vector<std::string> args;
        for (const char* ext : {".param", ".simu", ".os", ".str", ".dir"})
            args.push_back(stem + ext);
        args.insert(args.end(), options.begin(), options.end());
        Run r;
        r.run = zk_test::RunInDirectory(dir.Path(), program, args, leakChecks);
        r.dates = zk_test::WorkshopDates(r.run.out);
        r.operations = ReadFile(dir.Path() + "results/operations.txt");
        return r;
    }
};

TEST_F(LongStepTwins, EachShapeGivesItsOneClockTwinsDates)
{
    struct Case {
        const char* label;
        const char* example;
        const char* stem;
        const char* program;
        std::vector<Edit> common;  // edits of both runs
        std::vector<Edit> longer;  // the long steps
        std::vector<Edit> twin;    // their one-clock twins
        std::string expected;      // lines that the dates must hold
    };
    const std::string breakdownOfFurnace = "\nEVENT resourceImmobilizationEvent\n  CLOCK 0\n  RESOURCE FURNACE\n"
                                           "  NEXT 1.0 1 1\nEND\n";
    std::vector<Edit> hardeningIn4, hardeningTwin;
    const char* const speeds[][3] = {{"opTurn1", "0.5", "0.125"},
                                     {"opHarden1", "0.333333333", "0.083333333"},
                                     {"opTurn2", "1", "0.25"},
                                     {"opHarden2", "0.5", "0.125"}};
    for (const auto& s : speeds) {
        std::string from = std::string(s[0]) + " STEP 1 SPEED " + s[1];
        hardeningIn4.push_back({"hardening.layer", from, std::string(s[0]) + " STEP 4 SPEED " + s[1]});
        hardeningTwin.push_back({"hardening.layer", from, std::string(s[0]) + " STEP 1 SPEED " + s[2]});
    }
    std::vector<Edit> hardeningBrokenIn4 = hardeningIn4, hardeningBrokenTwin = hardeningTwin;
    hardeningBrokenIn4.push_back({"hardening.layer", "", breakdownOfFurnace});
    hardeningBrokenTwin.push_back({"hardening.layer", "", breakdownOfFurnace});
    const Case cases[] = {
        // saw2 holds SAW and W2 in both its clock units: saw1 does not get
        // them at 1 (oneOperationPerMachine).
        {"the shop's saw2 in one step of 2, paint2 without performers", "shop", "shop", ZK_WORKSHOP_FILES_PROGRAM,
         {{"shop.layer", "PERFORMERS paint2", ""}},
         {{"shop.layer", "saw2 STEP 1 SPEED 1", "saw2 STEP 2 SPEED 1"}},
         {{"shop.layer", "saw2 STEP 1 SPEED 1", "saw2 STEP 1 SPEED 0.5"}},
         "saw1 [0, 5]\n"},
        // The step begun at 1 is not credited at 2, the booth being closed.
        {"the shop's paint2 in steps of 2 across the booth's break", "shop", "shop", ZK_WORKSHOP_FILES_PROGRAM, {},
         {{"shop.layer", "paint2 STEP 1 SPEED 0.333333333", "paint2 STEP 2 SPEED 0.5"}},
         {{"shop.layer", "paint2 STEP 1 SPEED 0.333333333", "paint2 STEP 1 SPEED 0.25"}},
         "paint2 [1, 6]\n"},
        // The saw's recurring breaks are not credited.
        {"the recurring break's saw1 in steps of 2", "recurring_break", "saw", ZK_RECURRING_BREAK_PROGRAM, {},
         {{"saw.layer", "saw1 STEP 1 SPEED 0.125", "saw1 STEP 2 SPEED 0.25"}},
         {{"saw.layer", "saw1 STEP 1 SPEED 0.125", "saw1 STEP 1 SPEED 0.125"}},
         "saw1 [0, 10]\ndrill1 [11, 11]\n"},
        // The saw's breaks cost the drill nothing.
        {"drill1 in steps of 4 beside the saw", "recurring_break", "saw", ZK_RECURRING_BREAK_PROGRAM,
         {{"saw.str", "ELEMENT activityBefore job1", "ELEMENT activityConjunction job1"},
          {"saw.layer", "PERFORMERS drill1", ""}},
         {{"saw.layer", "drill1 STEP 1 SPEED 1", "drill1 STEP 4 SPEED 0.5"}},
         {{"saw.layer", "drill1 STEP 1 SPEED 1", "drill1 STEP 1 SPEED 0.125"}},
         "drill1 [0, 7]\n"},
        // A meeting dates its next son from the last clock unit its first
        // son worked, the end of its long step, not the step's begin.
        {"the workshop's job1 a meeting, cut1 in one step of 2", "workshop_files", "workshop",
         ZK_WORKSHOP_FILES_PROGRAM, {{"workshop.str", "ELEMENT activityBefore job1", "ELEMENT activityMeeting job1"}},
         {{"workshop.layer", "cut1 STEP 1 SPEED 0.5", "cut1 STEP 2 SPEED 1"}},
         {{"workshop.layer", "cut1 STEP 1 SPEED 0.5", "cut1 STEP 1 SPEED 0.5"}},
         "cut1 [0, 1]\nweld1 [2, 3]\n"},
        // Whichever decision comes first at an edge, turn1 keeps its dates.
        {"hardening in steps of 4", "hardening", "hardening", ZK_WORKSHOP_FILES_PROGRAM, {}, hardeningIn4,
         hardeningTwin, "turn1 [0, 11]\n"},
        {"hardening in steps of 4, the furnace down at 0", "hardening", "hardening", ZK_WORKSHOP_FILES_PROGRAM, {},
         hardeningBrokenIn4, hardeningBrokenTwin, "turn1 [0, 11]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<Edit> longer = c.common, twin = c.common;
        longer.insert(longer.end(), c.longer.begin(), c.longer.end());
        twin.insert(twin.end(), c.twin.begin(), c.twin.end());
        Run a = RunWith(c.example, c.stem, c.program, longer);
        Run b = RunWith(c.example, c.stem, c.program, twin);
        ASSERT_EQ(a.run.status, 0) << a.run.out << a.run.err;
        ASSERT_EQ(b.run.status, 0) << b.run.out << b.run.err;
        EXPECT_NE(a.dates.find("\n" + c.expected), std::string::npos) << a.dates;
        EXPECT_EQ(a.dates, b.dates);
    }
}

// A step the decision chooses again while it is in course works: left out at
// 1 by weld2, which takes M1, cut1 (one step of 5) goes on at 2 and ends at
// 5, as its twin does, and with M1 down from 1 to 4 it ends later, never
// sooner. The act names it running, never posts a step beside it.
TEST_F(LongStepTwins, AStepChosenAgainWorksAndIsNeverPostedTwice)
{
    const std::vector<Edit> shape = {
        {"workshop.layer", "cut2 STEP 1 SPEED 0.333333333", "cut2 STEP 1 SPEED 1"},
        {"workshop.layer", "weld2 STEP 1 SPEED 0.333333333", "weld2 STEP 1 SPEED 1"},
        {"workshop.layer", "RESOURCES weld2 ANYONE 1 M2", "RESOURCES weld2 ANYONE 1 M1"},
        {"workshop.layer", "READY jobs",
         "CONDITION oneOperationPerMachine SHARING singleTool\n  COUNT operation > 1\nEND\nREADY jobs"}};
    const std::string downAt1 = "\n" + std::string(kBreakdownOf) + "1\n  RESOURCE M1\n  NEXT 1.0 3 3\nEND\n";
    struct Case {
        const char* label;
        std::string layer;
        const char* cut1;
    };
    const Case cases[] = {{"weld2 takes M1 at 1", "", "cut1 [0, 5]"}, {"M1 down from 1 to 4", downAt1, "cut1 [0, 8]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<Edit> longer = shape, twin = shape;
        longer.push_back({"workshop.layer", "cut1 STEP 1 SPEED 0.5", "cut1 STEP 5 SPEED 1"});
        twin.push_back({"workshop.layer", "cut1 STEP 1 SPEED 0.5", "cut1 STEP 1 SPEED 0.2"});
        longer.push_back({"workshop.layer", "", c.layer});
        twin.push_back({"workshop.layer", "", c.layer});
        Run a = RunWith("workshop_files", "workshop", ZK_WORKSHOP_FILES_PROGRAM, longer, {"-LogAIL", "0-20"});
        Run b = RunWith("workshop_files", "workshop", ZK_WORKSHOP_FILES_PROGRAM, twin);
        ASSERT_EQ(a.run.status, 0) << a.run.err;
        EXPECT_NE(a.dates.find(std::string("\n") + c.cut1 + "\n"), std::string::npos) << a.dates;
        EXPECT_EQ(a.dates, b.dates);
        // cut1's one step is posted at 0 and, left out at 1, once more.
        size_t posted = 0;
        for (const std::string& line : zk_test::LinesStartingWith(a.run.out, "\t==> pOt : cut1"))
            posted += line.find("POST PORCEED EVENT") != std::string::npos;
        EXPECT_EQ(posted, 2u);
    }
}

// The end clock: cut1 in steps of 5 at 0.25 has begun its third step at 10
// when the run ends at 14, the step's last clock unit, or at 13, before it
// (the step then has no event at all); no step begins beside it (the act
// names it running at 11 to the end), and its objects are not worked
// again. A plan whose last step is a long one closes, and is not failed,
// without an end clock.
TEST_F(LongStepTwins, TheEndClockAndTheLastStep)
{
    for (const char* end : {"08:14:00", "08:13:00"}) {
        SCOPED_TRACE(end);
        Run atEnd = RunWith("workshop_files", "workshop", ZK_WORKSHOP_FILES_PROGRAM,
                            {{"workshop.layer", "cut1 STEP 1 SPEED 0.5", "cut1 STEP 5 SPEED 0.25"},
                             {"workshop.simu", "END     2026-03-02T09:00:00", std::string("END     2026-03-02T") + end}},
                            {"-LogAIL", "0-14"});
        ASSERT_EQ(atEnd.run.status, 0) << atEnd.run.err;
        EXPECT_NE(atEnd.dates.find("\ncut1 [0, -9]\n"), std::string::npos) << atEnd.dates;
        size_t posted = 0;
        for (const std::string& line : zk_test::LinesStartingWith(atEnd.run.out, "\t==> pOt : cut1"))
            posted += line.find("POST PORCEED EVENT") != std::string::npos;
        EXPECT_EQ(posted, 1u); // its first step; the others are its process's own
    }

    Run noEnd = RunWith("workshop_files", "workshop", ZK_WORKSHOP_FILES_PROGRAM,
                        {{"workshop.layer", "weld1 STEP 1 SPEED 0.5", "weld1 STEP 2 SPEED 0.25"},
                         {"workshop.simu", "END", ""}});
    ASSERT_EQ(noEnd.run.status, 0) << noEnd.run.out << noEnd.run.err;
    EXPECT_EQ(noEnd.dates, "t = 10\ncut1 [0, 1]\nweld1 [2, 9]\ncut2 [0, 2]\nweld2 [3, 5]\njobs CLOSED\n");
}

// A step whose last clock unit lies past the end clock has no event, yet
// whatever ends the runs of operations with pending steps ends its run too,
// as it ends its one-clock twin's: its own machine down, another machine's
// breakdown and repair, a decision that leaves it out (weld2 takes M1 at 1),
// a timetable edge of its block (M1 closed from 2 to 4), which marks it
// SUSPENDED. cut1 in one step of 5 (at 1) or of 10 (two at 0.5) from 0 reads
// as its twin at 0.2 or 0.1 in operations.txt, its netDuration written at
// the clock it stopped. The end clock is 3.
TEST_F(LongStepTwins, AStepPastTheEndClockStopsAsItsOneClockTwinDoes)
{
    const Edit operationsFile = {"workshop.os", "",
                                 "\nWRITER TEXT operation\n  COLUMN situation 0\n  COLUMN netDuration 0\n"
                                 "  FILE operations.txt\nEND\n"};
    const Edit endAt3 = {"workshop.simu", "END     2026-03-02T09:00:00", "END     2026-03-02T08:03:00"};
    const std::string m1Hours = "NEW recurrentAvailabilityTimetable M1hours\n"
                                "  ELEMENT availabilityTimeSlot first\n    SET begDate INT 0\n    SET endDate INT 2\n  END\n"
                                "  ELEMENT availabilityTimeSlot second\n    SET begDate INT 4\n    SET endDate INT 60\n  END\n"
                                "END\n";
    struct Case {
        const char* label;
        std::vector<Edit> shape;
        const char* step; // cut1's long step, and its twin
        const char* twin;
        const char* row;  // cut1's row at the clock it stopped: clock, situation, netDuration
    };
    const Case cases[] = {
        {"M1, its machine, down at 2 for good", {{"workshop.layer", "", Breakdown("M1", 2)}}, "STEP 5 SPEED 0.5",
         "STEP 1 SPEED 0.1", "cut1     \t2\tEXECUTING\t2\n"},
        {"M2 down at 2, repaired at 3", {{"workshop.layer", "", Breakdown("M2", 2, 1)}}, "STEP 5 SPEED 0.5",
         "STEP 1 SPEED 0.1", "cut1     \t3\tEXECUTING\t3\n"},
        {"left out at 1 by weld2",
         {{"workshop.layer", "cut2 STEP 1 SPEED 0.333333333", "cut2 STEP 1 SPEED 1"},
          {"workshop.layer", "weld2 STEP 1 SPEED 0.333333333", "weld2 STEP 1 SPEED 1"},
          {"workshop.layer", "RESOURCES weld2 ANYONE 1 M2", "RESOURCES weld2 ANYONE 1 M1"},
          {"workshop.layer", "READY jobs",
           "CONDITION oneOperationPerMachine SHARING singleTool\n  COUNT operation > 1\nEND\nREADY jobs"}},
         "STEP 5 SPEED 1", "STEP 1 SPEED 0.2", "cut1     \t1\tSUSPENDED\t1\n"},
        {"M1's timetable edge at 2",
         {{"workshop.str", "", m1Hours}, {"workshop.layer", "READY jobs", "TIMETABLE M1hours M1\nREADY jobs"}},
         "STEP 5 SPEED 0.5", "STEP 1 SPEED 0.1", "cut1     \t2\tSUSPENDED\t2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<Edit> longer = c.shape, twin = c.shape;
        for (std::vector<Edit>* edits : {&longer, &twin}) {
            edits->push_back(operationsFile);
            edits->push_back(endAt3);
        }
        longer.push_back({"workshop.layer", "cut1 STEP 1 SPEED 0.5", std::string("cut1 ") + c.step});
        twin.push_back({"workshop.layer", "cut1 STEP 1 SPEED 0.5", std::string("cut1 ") + c.twin});
        Run a = RunWith("workshop_files", "workshop", ZK_WORKSHOP_FILES_PROGRAM, longer);
        Run b = RunWith("workshop_files", "workshop", ZK_WORKSHOP_FILES_PROGRAM, twin);
        ASSERT_EQ(a.run.status, 0) << a.run.out << a.run.err;
        ASSERT_EQ(b.run.status, 0) << b.run.out << b.run.err;
        EXPECT_NE(a.dates.find("\ncut1 [0, -9]\n"), std::string::npos) << a.dates;
        EXPECT_NE(a.operations.find("\n" + std::string(c.row)), std::string::npos) << a.operations;
        EXPECT_EQ(a.operations, b.operations);
        EXPECT_EQ(a.dates, b.dates);
    }
}

// A plan failure's report up to the activity it names (its banner, window
// and activity), or "" when the output has none.
std::string PlanFailureHead(const std::string& out)
{
    size_t at = out.find("!!!============== PlanFailure");
    if (at == std::string::npos)
        return "";
    return out.substr(at, out.find(" (", at) - at);
}

// Without an end clock, a step whose last clock unit lies past the largest
// clock has no event either, and stops as its twin does: cut1 in one step
// of 20 at 0.5 from 2147483640 (its twin at 0.025), its machine M1 down at
// 2147483645, for good (the plan then stalls and fails, as its twin's does)
// or for one clock unit (the run ends with cut1 running). At 2147483645 it
// writes the 5 clock units it ran.
TEST_F(LongStepTwins, AStepPastTheLargestClockStopsAsItsOneClockTwinDoes)
{
    const Edit operationsFile = {"workshop.os", "",
                                 "\nWRITER TEXT operation\n  COLUMN situation 0\n  COLUMN netDuration 0\n"
                                 "  FILE operations.txt\nEND\n"};
    struct Case {
        const char* label;
        int repair; // M1's repair after its breakdown, -1 for none
        int status;
    };
    const Case cases[] = {{"M1 down for good", -1, 1}, {"M1 down for one clock unit", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<Edit> shape = {operationsFile,
                                         {"workshop.simu", "END", ""},
                                         {"workshop.layer", "  CLOCK 0\n", "  CLOCK 2147483640\n"},
                                         {"workshop.layer", "", Breakdown("M1", 2147483645, c.repair)}};
        std::vector<Edit> longer = shape, twin = shape;
        longer.push_back({"workshop.layer", "cut1 STEP 1 SPEED 0.5", "cut1 STEP 20 SPEED 0.5"});
        twin.push_back({"workshop.layer", "cut1 STEP 1 SPEED 0.5", "cut1 STEP 1 SPEED 0.025"});
        bool leakChecks = c.status == 0;
        Run a = RunWith("workshop_files", "workshop", ZK_WORKSHOP_FILES_PROGRAM, longer, {}, leakChecks);
        Run b = RunWith("workshop_files", "workshop", ZK_WORKSHOP_FILES_PROGRAM, twin, {}, leakChecks);
        ASSERT_EQ(a.run.status, c.status) << a.run.out << a.run.err;
        ASSERT_EQ(b.run.status, c.status) << b.run.out << b.run.err;
        EXPECT_NE(a.operations.find("\ncut1     \t2147483645\tEXECUTING\t5\n"), std::string::npos) << a.operations;
        EXPECT_EQ(a.operations, b.operations);
        EXPECT_EQ(a.dates, b.dates);
        EXPECT_EQ(PlanFailureHead(a.run.out), PlanFailureHead(b.run.out));
        if (c.status == 0) {
            EXPECT_NE(a.dates.find("\ncut1 [2147483640, -9]\n"), std::string::npos) << a.dates;
        } else {
            EXPECT_NE(PlanFailureHead(a.run.out).find("l'activit\xc3\xa9 jobs"), std::string::npos) << a.run.out;
            EXPECT_NE(a.run.out.find(zk_test::kStalledCause), std::string::npos) << a.run.out;
        }
    }
}

// Several steps without an event stop at one event, each as its twin: cut1
// in one step of 5 at 0.5 and cut2 in one of 5 at 1 (their twins at 0.1 and
// 0.2) both run past the end clock 3; W1 down at 2 and back at 3 stops both
// at 2 and again at 3, and each writes its netDuration there.
TEST_F(LongStepTwins, StepsWithoutAnEventStopTogetherAtOneEvent)
{
    const std::vector<Edit> shape = {
        {"workshop.os", "",
         "\nWRITER TEXT operation\n  COLUMN situation 0\n  COLUMN netDuration 0\n  FILE operations.txt\nEND\n"},
        {"workshop.simu", "END     2026-03-02T09:00:00", "END     2026-03-02T08:03:00"},
        {"workshop.layer", "", Breakdown("W1", 2, 1)}};
    std::vector<Edit> longer = shape, twin = shape;
    longer.push_back({"workshop.layer", "cut1 STEP 1 SPEED 0.5", "cut1 STEP 5 SPEED 0.5"});
    longer.push_back({"workshop.layer", "cut2 STEP 1 SPEED 0.333333333", "cut2 STEP 5 SPEED 1"});
    twin.push_back({"workshop.layer", "cut1 STEP 1 SPEED 0.5", "cut1 STEP 1 SPEED 0.1"});
    twin.push_back({"workshop.layer", "cut2 STEP 1 SPEED 0.333333333", "cut2 STEP 1 SPEED 0.2"});
    Run a = RunWith("workshop_files", "workshop", ZK_WORKSHOP_FILES_PROGRAM, longer);
    Run b = RunWith("workshop_files", "workshop", ZK_WORKSHOP_FILES_PROGRAM, twin);
    ASSERT_EQ(a.run.status, 0) << a.run.out << a.run.err;
    ASSERT_EQ(b.run.status, 0) << b.run.out << b.run.err;
    for (const char* step : {"cut1", "cut2"}) {
        std::string rows = std::string("\n") + step + "     \t0\tEXECUTING\t_\n" + step + "     \t2\tEXECUTING\t2\n" +
                           step + "     \t3\tEXECUTING\t3\n\n";
        EXPECT_NE(a.operations.find(rows), std::string::npos) << a.operations;
    }
    EXPECT_NE(a.dates.find("\ncut1 [0, -9]\nweld1 [-9, -9]\ncut2 [0, -9]\n"), std::string::npos) << a.dates;
    EXPECT_EQ(a.operations, b.operations);
    EXPECT_EQ(a.dates, b.dates);
}

} // namespace long_steps_test
