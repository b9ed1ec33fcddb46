// The machining cell of examples/cell, run by the recurring-break program:
// an iteration of two rounds, an any-order inspection by one inspector, a
// breakdown during a step, and what the layer's guide says of each.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ExampleModelRun.h"
#include "support/LayerResults.h"
#include "support/Report.h"

namespace cell_test {

using zk_test::ProgramRun;

class CellRun : public zk_test::ExampleModelRun {
protected:
    CellRun() : ExampleModelRun("cell", {"cell.param", "cell.simu", "cell.os", "cell.str", "cell.dir"}) {}
    ProgramRun RunCell(const std::vector<std::string>& options = {})
    {
        std::vector<std::string> args = mFiles;
        args.insert(args.end(), options.begin(), options.end());
        return zk_test::RunInDirectory(mDir.Path(), ZK_RECURRING_BREAK_PROGRAM, args, true);
    }
};

// The begin and end dates of each instance of an operation's rows in a
// table ("b-e", joined by " "): one per round of an iteration.
std::string Rounds(const std::string& table, const std::string& name)
{
    std::string rounds, last;
    size_t at = 0;
    while (at < table.size()) {
        size_t end = table.find('\n', at);
        std::string line = table.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? table.size() : end + 1;
        if (line.empty() && !last.empty()) {
            std::vector<std::string> f;
            for (size_t from = 0;;) {
                size_t tab = last.find('\t', from);
                f.push_back(last.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
                if (tab == std::string::npos)
                    break;
                from = tab + 1;
            }
            if (f[0].substr(0, f[0].find(' ')) == name && f[3] != "_")
                rounds += (rounds.empty() ? "" : " ") + f[2] + "-" + f[3];
            last.clear();
        } else if (!line.empty() && line[0] != '#') {
            last = line;
        }
    }
    return rounds;
}

// minNumberOfReplications and maxNumberOfReplications, set in this order
// on the iteration, give it its rounds: each round is a new operation of
// the name its OPERATION line gives, an instance of its own in the
// operations' table; the next round turns WAITING at the clock the round
// before closes and opens and works at the next. Without them the step is
// repeated to the end clock, and the run ends with status 0, the plan in
// course. The maximum set before the minimum (still its default, the
// largest int) is refused.
TEST_F(CellRun, AnIterationRunsItsRoundsAndWithoutANumberRepeatsToTheEndClock)
{
    ProgramRun run = RunCell();
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(Rounds(Read("results/operations.txt"), "polish"), "6-7 8-9");
    auto steps = Results("steps.txt");
    EXPECT_EQ(zk_test::ColumnChanges(steps["polish"], 3), "6: IN_COURSE, 7: WAITING, 8: IN_COURSE, 9: SLEEPING");
    EXPECT_NE(run.out.find("\npolish [8, 9]\njobs CLOSED\n"), std::string::npos) << run.out;

    ASSERT_TRUE(RemoveLines("cell.str", "        SET minNumberOfReplications"));
    ASSERT_TRUE(RemoveLines("cell.str", "        SET maxNumberOfReplications"));
    run = RunCell();
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("t = 60\n"), std::string::npos);
    EXPECT_NE(run.out.find("\njobs IN_COURSE\n"), std::string::npos);
    std::string rounds = Rounds(Read("results/operations.txt"), "polish");
    EXPECT_EQ(rounds.substr(0, 12), "6-7 8-9 10-1");
    EXPECT_EQ(rounds.substr(rounds.rfind(' ') + 1), "58-59");

    ASSERT_TRUE(Replace("cell.str", "    ELEMENT activityIteration polish2\n",
                        "    ELEMENT activityIteration polish2\n        SET maxNumberOfReplications INT 2\n"
                        "        SET minNumberOfReplications INT 2\n"));
    run = RunCell();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("BadNumberOfReplications"), std::string::npos) << run.out;
}

// Both inspections open together (their sequence opens its sons at once);
// W1 can serve one: the decision's alternatives are one per son, in the
// order of their earliest begin and, on a tie, of the file, and the first
// alternative wins the tie: gauge1, listed first, goes first, look1 after
// it closes. Listed the other way round, look1 goes first.
TEST_F(CellRun, AnAnyOrderSequencesFirstListedSonGoesFirst)
{
    ProgramRun run = RunCell({"-LogMIL", "6-6"});
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("\ngauge1 [6, 7]\nlook1 [7, 8]\n"), std::string::npos) << run.out;
    auto sets = zk_test::DecisionSets(run.out, "---------> fin MIL PHASE 2");
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(sets[0].substr(0, 3), "6: ");
    EXPECT_LT(sets[0].find("gauge1"), sets[0].find("look1")) << sets[0];

    ASSERT_TRUE(Replace("cell.str",
                        "        ELEMENT primitiveActivity gauge1\n        END\n        ELEMENT primitiveActivity look1\n"
                        "        END\n",
                        "        ELEMENT primitiveActivity look1\n        END\n        ELEMENT primitiveActivity gauge1\n"
                        "        END\n"));
    run = RunCell();
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("\nlook1 [6, 6]\ngauge1 [6, 8]\n"), std::string::npos) << run.out;
}

// MILL1 breaks down at 1, during mill1's step: the breakdown removes the
// pending steps of every operation, so the act finds nothing running to
// suspend, and mill1 reads EXECUTING while it does not work (1 to 3). What
// tells it: its netDuration, written at 1 (the run ended), and no new
// lastRestartingDate before it runs again at 4. mill2, stopped at 1 too, is
// chosen again at once: its lastRestartingDate becomes 1. Each breakdown
// and repair that asks for a decision not yet posted at its clock writes
// the line "QZV Event_PostConseq 130527".
TEST_F(CellRun, AStepStoppedByABreakdownReadsExecutingItsNetDurationSaysItStopped)
{
    ProgramRun run = RunCell();
    ASSERT_EQ(run.status, 0) << run.out;
    auto operations = Results("operations.txt");
    std::string situations;
    for (const zk_test::TableRow& row : operations["mill1"])
        if (std::stoi(row[0]) < 4)
            situations += row[0] + ": " + row[3] + " ";
    EXPECT_EQ(situations, "0: EXECUTING 1: EXECUTING ");
    EXPECT_EQ(zk_test::ColumnChanges(operations["mill1"], 5).substr(0, 12), "0: _, 1: 1, ");
    auto restarts = Results("restarts.txt");
    EXPECT_EQ(zk_test::ColumnChanges(restarts["mill1"], 2).substr(0, 12), "0: 0, 4: 4, ");
    EXPECT_EQ(zk_test::ColumnChanges(restarts["mill2"], 2).substr(0, 12), "0: 0, 1: 1, ");
    EXPECT_EQ(zk_test::LinesStartingWith(run.out, "QZV"), std::vector<std::string>(2, "QZV Event_PostConseq 130527"));
}

} // namespace cell_test

namespace cell_test {

// A second breakdown of MILL1 while it is down (at 2, repaired 5 clock
// units later) changes nothing: the first repair, at 4, makes it available
// again, and mill1 works again at 4 as with one breakdown.
TEST_F(CellRun, TheFirstRepairEndsOverlappingBreakdownsOfOneResource)
{
    ASSERT_TRUE(Replace("cell.layer", "READY jobs\n",
                        "EVENT resourceImmobilizationEvent\n  CLOCK 2\n  RESOURCE MILL1\n  NEXT 1.0 5 5\nEND\n\n"
                        "READY jobs\n"));
    ProgramRun run = RunCell();
    ASSERT_EQ(run.status, 0) << run.out;
    auto resources = Results("resources.txt");
    EXPECT_EQ(zk_test::ColumnChanges(resources["MILL1"], 1), "1: 0, 4: 1");
    auto restarts = Results("restarts.txt");
    EXPECT_EQ(zk_test::ColumnChanges(restarts["mill1"], 2).substr(0, 12), "0: 0, 4: 4, ");
}

// The parsers' refusals come on standard error in ISO-8859-1 bytes (é is
// the one byte 0xe9), as the kernel's lines on standard output.
TEST_F(CellRun, TheParsersRefusalsAreISO88591OnStandardError)
{
    Prepend("cell.str", "SET begDate INT 1\n");
    ProgramRun run = RunCell();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cell.str:1: SET hors d'un bloc d'entit\xe9 (NEW ... END)"), std::string::npos)
        << run.err;
}

} // namespace cell_test
