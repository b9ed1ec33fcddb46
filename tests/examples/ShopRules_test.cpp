// The rules of docs/layer-guide.md that a shop relies on without seeing them
// in the worked shop alone, each shown by a run of the workshop's program on
// the worked shop edited, or on a small model written beside it (the shop's
// parameter, simulation, output-specification and kernel directive files,
// with a structure file and a layer file of its own):
// - a running step chosen again takes the resources of the new choice, so it
//   can move from one machine to another;
// - ANYONE takes the first admitted lathe, DISJ tries each, in order;
// - steps tied on one machine are served from the last job listed;
// - a step without performers works at its speed on its machine alone, and
//   a forgotten worker shows only in resourcesUsed;
// - a pool decides which block a resource's events reach, not which
//   resources serve;
// - a plan still open at the end clock: the run's status and what it
//   writes;
// - the Choquet evaluation lines, at every decision, and how to keep them
//   out of the rest of the output;
// - the memory report's counts, with and without entity outputs.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/FactoryExample.h"
#include "support/LayerResults.h"
#include "support/Report.h"
#include "support/TempDir.h"

namespace shop_rules_test {

using zk_test::ClocksWorked;
using zk_test::ColumnChanges;
using zk_test::ProgramRun;
using zk_test::ReadFile;
using zk_test::Rows;

const std::string kProgram = ZK_WORKSHOP_FILES_PROGRAM;
const std::vector<std::string> kFiles = {"shop.param", "shop.simu", "shop.os", "shop.str", "shop.dir"};

// The columns of operations.txt and steps.txt after the label: clock,
// begDate, endDate, situation, then resourcesUsed (operations.txt) or
// lastProceedOperationDate (steps.txt).
const size_t kBegDate = 1;
const size_t kSituation = 3;
const size_t kResourcesUsed = 4;

// The worked shop's dates, as the program writes them.
const char kShopDates[] = "t = 60\n"
                          "saw1 [0, 5]\n"
                          "drill1 [6, 6]\n"
                          "paint1 [7, 8]\n"
                          "saw2 [0, 0]\n"
                          "paint2 [1, 5]\n"
                          "drill3 [0, 1]\n"
                          "saw3 [2, 3]\n"
                          "jobs CLOSED\n";

// A job of a small model: a routing of steps (activityBefore).
struct Job {
    std::string name;
    std::vector<std::string> steps;
};

// A small model's structure file: the shop's production system, the
// machines (single tools) and the workers (single workers) named, separated
// by blanks, and the block whose plan "jobs" is the conjunction of the
// jobs, in their order, with its empty pool.
std::string Structure(const std::string& machines, const std::string& workers, const std::vector<Job>& jobs)
{
    std::string text = "NEW productionSystem shop\n"
                       "  COMPONENT manager manager\n"
                       "    COMPONENT strategy strategy\n"
                       "      COMPONENT activitiesResourcesBlockSet blocks\n"
                       "      END\n"
                       "    END\n"
                       "  END\n"
                       "  COMPONENT operatingSystem os\n"
                       "    COMPONENT resourcePoolDisjunction pools\n"
                       "    END\n"
                       "  END\n"
                       "  COMPONENT controlledSystem cs\n"
                       "  END\n"
                       "END\n";
    for (const auto& [kind, names] : {std::pair{"singleTool", machines}, std::pair{"singleWorker", workers}}) {
        std::istringstream words(names);
        std::string name;
        while (words >> name)
            text += std::string("NEW ") + kind + " " + name + "\nEND\n";
    }
    text += "NEW activitiesResourcesBlock block\n  COMPONENT activityConjunction jobs\n";
    for (const Job& job : jobs) {
        text += "    ELEMENT activityBefore " + job.name + "\n";
        for (const std::string& step : job.steps)
            text += "      ELEMENT primitiveActivity " + step + "\n      END\n";
        text += "    END\n";
    }
    return text + "  END\n  COMPONENT simpleResourcePool pool\n  END\nEND\n";
}

// A step's lines in a layer file: its time operation of one clock unit a
// step at the given speed, its machines ("<mode> <count> <candidates>") and,
// unless performers is empty, its performers.
std::string Step(const std::string& step, const std::string& speed, const std::string& machines,
                 const std::string& performers = "")
{
    std::string text = "OPERATION " + step + " timeGranulatedOperation " + step + " STEP 1 SPEED " + speed + "\n" +
                       "RESOURCES " + step + " " + machines + "\n";
    if (!performers.empty())
        text += "PERFORMERS " + step + " " + performers + "\n";
    return text;
}

// The end of a small model's layer file: the shop's two conditions (a
// machine and a worker serve one operation at a time), the start at 0.
const char kConditionsAndStart[] = "CONDITION oneOperationPerMachine SHARING singleTool\n"
                                   "  COUNT operation > 1\n"
                                   "END\n"
                                   "CONDITION oneOperationPerWorker SHARING singleWorker\n"
                                   "  COUNT operation > 1\n"
                                   "END\n"
                                   "READY jobs\n"
                                   "EVENT updateSituationEvent\n"
                                   "  CLOCK 0\n"
                                   "END\n";

// A small model's layer file: the block and its pool of the resources
// named, the steps, the conditions and the start.
std::string Layer(const std::string& pool, const std::string& steps)
{
    return "SIMULATED shop\nELEMENTS blocks block\nELEMENTS pools pool\nELEMENTS pool " + pool + "\n" + steps +
           kConditionsAndStart;
}

// The worked shop's files in a directory of the test's own, where the test
// edits them or writes a small model's structure and layer files over them.
class ShopRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(zk_test::CopyExampleModel("shop", mDir.Path()));
    }

    ProgramRun Run(const std::vector<std::string>& options = {}, bool leakChecks = true)
    {
        std::vector<std::string> args = kFiles;
        args.insert(args.end(), options.begin(), options.end());
        return zk_test::RunInDirectory(mDir.Path(), kProgram, args, leakChecks);
    }
    std::string Path(const std::string& file) const { return mDir.Path() + file; }
    void Write(const std::string& file, const std::string& text)
    {
        std::ofstream(Path(file), std::ios::binary | std::ios::trunc) << text;
    }
    // Replaces the first from of file by to; false when file has no from.
    bool Replace(const std::string& file, const std::string& from, const std::string& to)
    {
        std::string text = ReadFile(Path(file));
        size_t at = text.find(from);
        if (at == std::string::npos)
            return false;
        Write(file, text.replace(at, from.size(), to));
        return true;
    }
    // The rows of a result file, by instance.
    std::map<std::string, std::vector<zk_test::TableRow>> Results(const std::string& file)
    {
        return Rows(ReadFile(Path("results/" + file)));
    }

    zk_test::TempDir mDir;
};

// Two lathes, a mill and two workers. job1 mills (one clock unit, on MILL),
// then turns for two clock units; job2 turns for three, from 0. At 0 turn2
// is the only step that wants a lathe; at 1 turn1 opens and comes before it
// in the plan's order. Every decision installs the chosen set's allocations,
// those of the running steps included: turn2, a third turned, moves to the
// other lathe at 1 without being suspended, and still works at 0, 1 and 2.
// Under ANYONE the step decided first takes the last unused lathe (LATHE2),
// under DISJ the first (LATHE1).
TEST_F(ShopRules, ARunningStepChosenAgainMovesToTheLatheOfTheNewChoice)
{
    struct Case {
        const char* mode; // the lathes' selection mode
        const char* turn1; // from which clock turn1 has which lathe and worker
        const char* turn2;
    };
    const Case cases[] = {
        {"ANYONE", "1: LATHE2 W2", "0: LATHE2 W1, 1: LATHE1 W1"},
        {"DISJ", "1: LATHE1 W2", "0: LATHE1 W1, 1: LATHE2 W1"},
    };
    Write("shop.str", Structure("MILL LATHE1 LATHE2", "W1 W2", {{"job1", {"mill1", "turn1"}}, {"job2", {"turn2"}}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        std::string lathes = std::string(c.mode) + " 1 LATHE1 LATHE2";
        Write("shop.layer", Layer("MILL LATHE1 LATHE2 W1 W2", Step("mill1", "1", "ANYONE 1 MILL", "ANYONE 1 W1 W2") +
                                                                  Step("turn1", "0.5", lathes, "ANYONE 1 W1 W2") +
                                                                  Step("turn2", "0.333333333", lathes, "ANYONE 1 W1 W2")));
        ProgramRun run = Run();
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(zk_test::WorkshopDates(run.out), "t = 3\nmill1 [0, 0]\nturn1 [1, 2]\nturn2 [0, 2]\njobs CLOSED\n");
        auto operations = Results("operations.txt");
        EXPECT_EQ(ColumnChanges(operations["turn1"], kResourcesUsed), c.turn1);
        EXPECT_EQ(ColumnChanges(operations["turn2"], kResourcesUsed), c.turn2);
        EXPECT_EQ(ColumnChanges(operations["turn2"], kSituation), "0: EXECUTING, 2: TERMINATED");
        EXPECT_EQ(ClocksWorked(Results("steps.txt")["turn2"]), "0 1 2");
    }
}

// Two lathes for turnA, which may use either, and turnB, which needs
// LATHE2; both open at 0, turnA first in the plan's order, two clock units
// each. Under ANYONE turnA takes the first admitted lathe, the last unused
// one (LATHE2), and no other is tried: turnB finds none, the set of both
// fails, and the set without turnA wins the tie. LATHE1 stays idle and turnA
// waits for LATHE2 until 2. Under DISJ each lathe is tried for turnA: the
// set that gives it LATHE1 serves both steps at 0.
TEST_F(ShopRules, UnderANYONEAStepTakesTheLatheAnotherNeedsUnderDISJEachLatheIsTried)
{
    struct Case {
        const char* mode; // turnA's selection mode
        const char* dates;
        const char* turnA; // from which clock turnA has which lathe
    };
    const Case cases[] = {
        {"ANYONE", "t = 4\nturnA [0, 3]\nturnB [0, 1]\njobs CLOSED\n", "2: LATHE2"},
        {"DISJ", "t = 2\nturnA [0, 1]\nturnB [0, 1]\njobs CLOSED\n", "0: LATHE1"},
    };
    Write("shop.str", Structure("LATHE1 LATHE2", "", {{"jobA", {"turnA"}}, {"jobB", {"turnB"}}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Write("shop.layer", Layer("LATHE1 LATHE2", Step("turnA", "0.5", std::string(c.mode) + " 1 LATHE1 LATHE2") +
                                                       Step("turnB", "0.5", "ANYONE 1 LATHE2")));
        ProgramRun run = Run();
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(zk_test::WorkshopDates(run.out), c.dates);
        auto operations = Results("operations.txt");
        EXPECT_EQ(ColumnChanges(operations["turnA"], kResourcesUsed), c.turnA);
        EXPECT_EQ(ColumnChanges(operations["turnB"], kResourcesUsed), "0: LATHE2");
    }
}

// n jobs of one step each, one clock unit on SAW, all open at 0: at each
// decision the chosen set leaves out the earlier steps, so the saw serves
// the jobs from the last listed in the structure file to the first.
TEST_F(ShopRules, StepsTiedOnOneMachineAreServedFromTheLastJobListed)
{
    struct Case {
        int jobs;
        const char* starts; // each step's operation begDate
    };
    const Case cases[] = {
        {3, "saw1 2, saw2 1, saw3 0"},
        {4, "saw1 3, saw2 2, saw3 1, saw4 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jobs);
        std::vector<Job> jobs;
        std::string steps;
        for (int i = 1; i <= c.jobs; ++i) {
            std::string n = std::to_string(i);
            jobs.push_back({"job" + n, {"saw" + n}});
            steps += Step("saw" + n, "1", "ANYONE 1 SAW");
        }
        Write("shop.str", Structure("SAW", "", jobs));
        Write("shop.layer", Layer("SAW", steps));
        ProgramRun run = Run();
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        auto operations = Results("operations.txt");
        std::string starts;
        for (const Job& job : jobs) {
            const std::string& step = job.steps[0];
            ASSERT_FALSE(operations[step].empty()) << step;
            starts += (starts.empty() ? "" : ", ") + step + " " + operations[step].front()[kBegDate];
        }
        EXPECT_EQ(starts, c.starts);
    }
}

// The search's list of sets as docs/layer-guide.md (section 7) has a reader
// follow it, for steps of one clock unit that each need one machine and no
// worker (machine[step]): the list starts with the open steps; the first set
// with a step not served is served in order; a step whose machine an earlier
// step of its set holds fails its set, which leaves the list for its subsets
// without one step (without the last first), less those that begin like the
// failure and those whose steps a set already on the list holds, served at
// least as far; the new ones go at the end. Read from the end, a set whose
// steps another set also holds is dropped. The answer: the sets as the
// "-LogMIL" log lists them ("saw3 SAW | saw2 SAW"), the chosen one first.
std::vector<std::vector<std::string>> GuideTieSets(const std::vector<std::string>& open,
                                                   const std::map<std::string, std::string>& machine)
{
    struct Set {
        std::vector<std::string> steps;
        size_t served; // its first steps served, the others not yet
    };
    auto servedIn = [](const Set& set, const std::string& step) {
        for (size_t i = 0; i < set.steps.size(); ++i)
            if (set.steps[i] == step)
                return static_cast<int>(i < set.served);
        return -1; // not in the set
    };
    // Every step of a is in b, and served there when it is served in a.
    auto heldBy = [&](const Set& a, const Set& b) {
        for (const std::string& step : a.steps) {
            int inB = servedIn(b, step);
            if (inB < 0 || (servedIn(a, step) == 1 && inB == 0))
                return false;
        }
        return true;
    };
    std::vector<Set> list = {{open, 0}};
    for (;;) {
        size_t at = 0;
        while (at < list.size() && list[at].served == list[at].steps.size())
            ++at;
        if (at == list.size())
            break;
        Set failed = list[at];
        size_t k = failed.served;
        for (; k < failed.steps.size(); ++k) {
            bool taken = false;
            for (size_t i = 0; i < k; ++i)
                taken = taken || machine.at(failed.steps[i]) == machine.at(failed.steps[k]);
            if (taken)
                break;
        }
        list[at].served = k;
        if (k == failed.steps.size())
            continue;
        list.erase(list.begin() + static_cast<long>(at));
        std::vector<std::string> prefix(failed.steps.begin(), failed.steps.begin() + static_cast<long>(k) + 1);
        size_t present = list.size();
        for (size_t left = failed.steps.size(); left-- > 0;) {
            Set subset{failed.steps, 0};
            subset.steps.erase(subset.steps.begin() + static_cast<long>(left));
            while (subset.served < k && subset.steps[subset.served] == prefix[subset.served])
                ++subset.served;
            if (subset.steps.size() > k && subset.served == k && subset.steps[k] == prefix[k])
                continue; // begins like the failure
            list.push_back(subset);
        }
        // Drop a new set held by a set already there, and a set already there
        // held by a new one.
        std::vector<bool> dropped(list.size(), false);
        for (size_t j = list.size(); j-- > 0;)
            for (size_t i = list.size(); i-- > 0;)
                if (i != j && !dropped[i] && (i < present) != (j < present) && heldBy(list[j], list[i])) {
                    dropped[j] = true;
                    break;
                }
        std::vector<Set> kept;
        for (size_t i = 0; i < list.size(); ++i)
            if (!dropped[i])
                kept.push_back(list[i]);
        list = kept;
    }
    std::vector<std::vector<std::string>> read;
    for (size_t j = list.size(); j-- > 0;) {
        bool held = false;
        for (size_t i = 0; i < list.size() && !held; ++i)
            held = i != j && heldBy({list[j].steps, 0}, {list[i].steps, 0});
        if (held)
            list.erase(list.begin() + static_cast<long>(j));
        else
            read.push_back(list[j].steps);
    }
    return read;
}

// Jobs of one step on SAW or DRILL, one clock unit each, listed in the
// structure file in the order given; every step is open at 0. At each
// decision the procedure of section 7 gives the sets of the "-LogMIL" log
// and the chosen one, which runs and closes; the rest are open at the next
// clock. Three jobs on SAW are served job3, job2, job1; read depth first,
// keeping the first of the sets that serve the same steps, the procedure
// would serve job2 first.
TEST_F(ShopRules, FollowingTheTieProcedureGivesTheProgramsSetsAndOrder)
{
    struct Case {
        std::vector<std::pair<std::string, std::string>> steps; // in the plan's order, with their machine
        const char* starts;                                     // each step's operation begDate
    };
    const Case cases[] = {
        {{{"saw1", "SAW"}, {"saw2", "SAW"}, {"saw3", "SAW"}}, "saw1 2, saw2 1, saw3 0"},
        {{{"saw1", "SAW"}, {"saw2", "SAW"}, {"saw3", "SAW"}, {"saw4", "SAW"}}, "saw1 3, saw2 2, saw3 1, saw4 0"},
        {{{"sawA", "SAW"}, {"drillB", "DRILL"}, {"sawC", "SAW"}, {"drillD", "DRILL"}},
         "sawA 1, drillB 1, sawC 0, drillD 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starts);
        std::vector<Job> jobs;
        std::vector<std::string> open;
        std::map<std::string, std::string> machine;
        std::string steps;
        for (const auto& [step, on] : c.steps) {
            jobs.push_back({"job_" + step, {step}});
            open.push_back(step);
            machine[step] = on;
            steps += Step(step, "1", "ANYONE 1 " + on);
        }
        Write("shop.str", Structure("SAW DRILL", "", jobs));
        Write("shop.layer", Layer("SAW DRILL", steps));
        // The procedure, decision by decision, as the log writes its sets.
        std::vector<std::string> guide;
        std::map<std::string, int> start;
        for (int t = 0; !open.empty(); ++t) {
            std::string line = std::to_string(t) + ":";
            auto sets = GuideTieSets(open, machine);
            for (size_t i = 0; i < sets.size(); ++i) {
                line += i == 0 ? " " : " | ";
                for (size_t s = 0; s < sets[i].size(); ++s)
                    line += (s == 0 ? "" : ", ") + sets[i][s] + " " + machine[sets[i][s]];
            }
            guide.push_back(line);
            for (const std::string& step : sets.front()) {
                start[step] = t;
                open.erase(std::find(open.begin(), open.end(), step));
            }
        }
        std::string predicted;
        for (const auto& step : c.steps)
            predicted += (predicted.empty() ? "" : ", ") + step.first + " " + std::to_string(start[step.first]);
        EXPECT_EQ(predicted, c.starts);

        ProgramRun run = Run({"-LogMIL", "0"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        std::vector<std::string> logged = zk_test::DecisionSets(run.out, "---------> fin MIL PHASE 2");
        ASSERT_GE(logged.size(), guide.size());
        logged.resize(guide.size());
        EXPECT_EQ(logged, guide);
        auto operations = Results("operations.txt");
        std::string starts;
        for (const auto& step : c.steps) {
            ASSERT_FALSE(operations[step.first].empty()) << step.first;
            starts += (starts.empty() ? "" : ", ") + step.first + " " + operations[step.first].front()[kBegDate];
        }
        EXPECT_EQ(starts, c.starts);
    }
}

// A mill and a lathe; the lathe works by a timetable that stops it at 2
// and takes it back at 3. mill1 mills for four clock units from 0; turn2,
// on the lathe, is done at 1. The decision at the lathe's edge at 2 first
// suspends every running operation of the block, mill1's included, then
// chooses again: mill1 goes on at 2 and 3 without a gap, and its operation
// reads SUSPENDED from 2 to its end. Without the timetable it reads
// EXECUTING to its end.
TEST_F(ShopRules, ATimetablesEdgeSuspendsEveryRunningStepBeforeChoosingAgain)
{
    struct Case {
        const char* name;
        bool timetable;
        const char* mill1; // its operation's situations, from which clock
    };
    const Case cases[] = {
        {"with the lathe's timetable", true, "0: EXECUTING, 2: SUSPENDED, 3: TERMINATED"},
        {"without", false, "0: EXECUTING, 3: TERMINATED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string structure = Structure("MILL LATHE", "", {{"job1", {"mill1"}}, {"job2", {"turn2"}}});
        std::string steps = Step("mill1", "0.25", "ANYONE 1 MILL") + Step("turn2", "0.5", "ANYONE 1 LATHE");
        if (c.timetable) {
            structure += "NEW recurrentAvailabilityTimetable latheHours\n"
                         "  ELEMENT availabilityTimeSlot morning\n    SET begDate INT 0\n    SET endDate INT 2\n  END\n"
                         "  ELEMENT availabilityTimeSlot afternoon\n    SET begDate INT 3\n    SET endDate INT 60\n  END\n"
                         "END\n";
            steps += "TIMETABLE latheHours LATHE\n";
        }
        Write("shop.str", structure);
        Write("shop.layer", Layer("MILL LATHE", steps));
        ProgramRun run = Run();
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("\nmill1 [0, 3]\nturn2 [0, 1]\njobs CLOSED\n"), std::string::npos) << run.out;
        EXPECT_EQ(ColumnChanges(Results("operations.txt")["mill1"], kSituation), c.mill1);
        EXPECT_EQ(ClocksWorked(Results("steps.txt")["mill1"]), "0 1 2 3");
    }
}

// A team: saw2 needs n of the workers W1, W2 and W3 (ANYONE n), at SPEED
// 0.25, and works at the sum of their powers (1 each): ceil(1 / (n * 0.25))
// steps of work. mill1, decided first, takes one worker, the last unused
// (W3); saw2's sets of n workers that use nothing already given are tried
// from the last (W1 W2 before W1 W3 before W2 W3), then the others. So at 0
// saw2 gets W2 alone, or the pair W1 W2; from 1, mill1 done, W3 alone or
// the pair W2 W3. Three workers cannot run with mill1: saw2, later in the
// plan, takes all three at 0 and mill1 waits until 2.
TEST_F(ShopRules, ATeamWorksAtTheSumOfItsPowersItsSetsTriedFromTheLast)
{
    struct Case {
        int n;
        const char* worked; // saw2's clocks of work
        const char* saw2;   // from which clock saw2 has which machine and workers
        const char* mill1;
    };
    const Case cases[] = {
        {1, "0 1 2 3", "0: SAW W2, 1: SAW W3", "0: MILL W3"},
        {2, "0 1", "0: SAW W1 W2, 1: SAW W2 W3", "0: MILL W3"},
        {3, "0 1", "0: SAW W1 W2 W3", "2: MILL W3"},
    };
    Write("shop.str", Structure("MILL SAW", "W1 W2 W3", {{"job1", {"mill1"}}, {"job2", {"saw2"}}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        Write("shop.layer", Layer("MILL SAW W1 W2 W3",
                                  Step("mill1", "1", "ANYONE 1 MILL", "ANYONE 1 W1 W2 W3") +
                                      Step("saw2", "0.25", "ANYONE 1 SAW", "ANYONE " + std::to_string(c.n) + " W1 W2 W3")));
        ProgramRun run = Run();
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(ClocksWorked(Results("steps.txt")["saw2"]), c.worked);
        auto operations = Results("operations.txt");
        EXPECT_EQ(ColumnChanges(operations["saw2"], kResourcesUsed), c.saw2);
        EXPECT_EQ(ColumnChanges(operations["mill1"], kResourcesUsed), c.mill1);
    }
}

// Parts, then their assembly: product1 is a routing of parts1, the
// conjunction of part A (saw1, then drill1) and part B (turn1), and of
// assemble1. A routing closes with its last step, the conjunction with the
// last of its sons to close, at the same clock; the mother's next son,
// assemble1, turns WAITING then and OPEN at the next update. With turn1 of
// four clock units, part B closes last (3); of one, part A does (2).
TEST_F(ShopRules, ANestedRelationClosesWithItsLastSonAndItsMothersNextSonOpensAtTheNextUpdate)
{
    struct Case {
        const char* turn1;     // its speed
        const char* closed;    // when each relation closed (the sequences, then the conjunction)
        const char* assemble1; // its situations in steps.txt
        const char* dates;
    };
    const Case cases[] = {
        {"0.25", "partA1 2, partB1 3, product1 4, parts1 3, ", "0: SLEEPING, 3: WAITING, 4: CLOSED",
         "saw1 [0, 1]\ndrill1 [2, 2]\nturn1 [0, 3]\nassemble1 [4, 4]\njobs CLOSED\n"},
        {"1", "partA1 2, partB1 0, product1 3, parts1 2, ", "0: SLEEPING, 2: WAITING, 3: CLOSED",
         "saw1 [0, 1]\ndrill1 [2, 2]\nturn1 [0, 0]\nassemble1 [3, 3]\njobs CLOSED\n"},
    };
    std::string structure = Structure("SAW DRILL LATHE BENCH", "", {});
    const std::string root = "  COMPONENT activityConjunction jobs\n";
    structure.replace(structure.find(root) + root.size(), 0,
                      "    ELEMENT activityBefore product1\n"
                      "      ELEMENT activityConjunction parts1\n"
                      "        ELEMENT activityBefore partA1\n"
                      "          ELEMENT primitiveActivity saw1\n          END\n"
                      "          ELEMENT primitiveActivity drill1\n          END\n"
                      "        END\n"
                      "        ELEMENT activityBefore partB1\n"
                      "          ELEMENT primitiveActivity turn1\n          END\n"
                      "        END\n"
                      "      END\n"
                      "      ELEMENT primitiveActivity assemble1\n      END\n"
                      "    END\n");
    Write("shop.str", structure);
    std::string os;
    for (const auto& [kind, file] : {std::pair{"primitiveActivity", "steps.txt"}, {"activityBefore", "sequences.txt"},
                                     {"activityConjunction", "conjunctions.txt"}})
        os += std::string("WRITER TEXT ") + kind + "\n  COLUMN begDate 0\n  COLUMN endDate 0\n  COLUMN situation 0\n" +
              (std::string(kind) == "primitiveActivity" ? "  COLUMN lastProceedOperationDate 0\n" : "") + "  FILE " +
              file + "\nEND\n";
    Write("shop.os", os);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn1);
        Write("shop.layer", Layer("SAW DRILL LATHE BENCH",
                                  Step("saw1", "0.5", "ANYONE 1 SAW") + Step("drill1", "1", "ANYONE 1 DRILL") +
                                      Step("turn1", c.turn1, "ANYONE 1 LATHE") + Step("assemble1", "1", "ANYONE 1 BENCH")));
        ProgramRun run = Run();
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find(c.dates), std::string::npos) << run.out;
        // Each relation's endDate, the clock at which it closed.
        std::string closed;
        for (const char* file : {"sequences.txt", "conjunctions.txt"})
            for (const auto& [relation, rows] : Results(file))
                if (relation != "jobs")
                    closed += relation + " " + rows.back()[2] + ", ";
        EXPECT_EQ(closed, c.closed);
        EXPECT_EQ(ColumnChanges(Results("steps.txt")["assemble1"], kSituation), c.assemble1);
    }
}

// Delays between the steps of the shop's job1 (saw1, drill1, paint1), one
// interval per pair of steps. closeToOpenDelays [lo, hi]: the next step
// opens lo after its predecessor closes, and must begin by hi + 1 after it,
// or the plan fails; [3, 5] holds drill1 from 6 to 8. The upper bound of
// openToOpenDelays is not kept: the next step has no latest begin yet when
// its predecessor opens; nor is a meeting's (the next step's latest begin
// is set before its earliest, which then makes it no limit): drill1 may
// begin late. With DRILL broken from 5 to 9, a closeToOpenDelays [1, 2]
// fails the plan at 9; a meeting's drill1, open at 6, begins at 9.
TEST_F(ShopRules, DelaysBetweenStepsKeepTheirLowerBoundsAndOnlyTheCloseToOpenUpperBound)
{
    struct Case {
        const char* job1;      // its element line and its delays
        bool breakdown;        // DRILL broken from 5 to 9
        int status;
        const char* output;    // what the output holds
        const char* drill1;    // its earliest and latest begin from which clock ("": no results written)
    };
    const char kBefore[] = "    ELEMENT activityBefore job1\n";
    const Case cases[] = {
        {"    ELEMENT activityBefore job1\n      SET closeToOpenDelays INTDOMAIN 3 5\n"
         "      SET closeToOpenDelays INTDOMAIN 1 1\n",
         false, 0, "\nsaw1 [0, 5]\ndrill1 [8, 8]\npaint1 [9, 10]\n", "0: 0 2147483647, 5: 8 11"},
        {"    ELEMENT activityBefore job1\n      SET openToOpenDelays INTDOMAIN 0 2\n"
         "      SET openToOpenDelays INTDOMAIN 0 2\n",
         false, 0, "\nsaw1 [0, 5]\ndrill1 [6, 6]\npaint1 [7, 8]\n", "0: 0 2147483647, 5: 6 2147483647"},
        {"    ELEMENT activityMeeting job1\n", false, 0, "\nsaw1 [0, 5]\ndrill1 [6, 6]\npaint1 [7, 8]\n",
         "5: 6 2147483647"},
        {"    ELEMENT activityBefore job1\n      SET closeToOpenDelays INTDOMAIN 1 2\n"
         "      SET closeToOpenDelays INTDOMAIN 1 1\n",
         true, 1,
         "cause : activit\xc3\xa9 plus jamais ouvrable (\xc3\xa9l\xc3\xa9ment non initial plus jamais ouvrable) "
         "(drill1)",
         "0: 0 2147483647, 5: 6 8"},
        {"    ELEMENT activityMeeting job1\n", true, 0, "\nsaw1 [0, 5]\ndrill1 [6, 9]\npaint1 [10, 11]\n",
         "5: 6 2147483647"},
        {"    ELEMENT activityBefore job1\n      SET closeToOpenDelays INTDOMAIN 3 5\n", false, 1,
         "acc\xe8s \xe0 l'indice 1 d'un tableau de 1 \xe9l\xe9ment(s)", ""},
    };
    std::string structure = ReadFile(Path("shop.str"));
    std::string layer = ReadFile(Path("shop.layer"));
    Write("shop.os", "WRITER TEXT primitiveActivity\n  COLUMN minBegDate 0\n  COLUMN maxBegDate 0\n"
                     "  FILE bounds.txt\nEND\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job1);
        Write("shop.str", structure);
        ASSERT_TRUE(Replace("shop.str", kBefore, c.job1));
        Write("shop.layer", layer + (c.breakdown ? "EVENT resourceImmobilizationEvent\n  CLOCK 5\n  RESOURCE DRILL\n"
                                                   "  NEXT 1.0 4 4\nEND\n"
                                                 : ""));
        ProgramRun run = Run({}, c.status == 0);
        EXPECT_EQ(run.status, c.status) << run.out;
        EXPECT_NE(run.out.find(c.output), std::string::npos) << run.out;
        // Each row's two bounds, from the clock they take them on.
        std::string bounds;
        std::string last;
        auto rows = Results("bounds.txt");
        for (const zk_test::TableRow& row : rows["drill1"]) {
            ASSERT_EQ(row.size(), 3u);
            std::string pair = row[1] + " " + row[2];
            if (pair != last && row[1] != "_")
                bounds += (bounds.empty() ? "" : ", ") + row[0] + ": " + pair;
            last = pair;
        }
        EXPECT_EQ(bounds, c.drill1);
    }
}

// -ActWarn on the worked shop, a correct plan: the update pass asks each
// open job whether it may close, the job asks its last step, which refuses
// while it is not closed, and the same question asked again of the same
// step by the same job is a warning. 14 warnings, 13 of them on paint1
// asked by job1; the dates are the shop's.
TEST_F(ShopRules, ActivityWarningsComeOnACorrectPlanWhenALastStepIsAskedAgainToClose)
{
    ProgramRun run = Run({"-ActWarn"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(zk_test::WorkshopDates(run.out), kShopDates);
    EXPECT_EQ(zk_test::Occurrences(run.out, "La sp\xc3\xa9" "cification du plan est peut-\xc3\xaatre incoh\xc3\xa9rente ou "
                                            "simplifiable."),
              14);
    std::map<std::string, int> asked; // "step by job": how many warnings
    std::istringstream lines(run.out);
    std::string line;
    std::string step;
    const std::string level = "au niveau de l'activit\xc3\xa9 '";
    while (std::getline(lines, line)) {
        size_t at = line.find(level);
        if (at != std::string::npos)
            step = line.substr(at + level.size(), line.find('\'', at + level.size()) - at - level.size());
        at = line.find("Test : CLOSED    Direction : up    Origine : ");
        if (at != std::string::npos)
            ++asked[step + " by " + line.substr(at + 45)];
    }
    EXPECT_EQ(asked, (std::map<std::string, int>{{"paint1 by job1", 13}, {"saw3 by job3", 1}}));
    ProgramRun quiet = Run();
    EXPECT_EQ(zk_test::Occurrences(quiet.out, "incoh\xc3\xa9rente"), 0);
}

// An oven needs no worker: a step without PERFORMERS is served by its
// machine alone and works at its speed, as with one worker of power 1
// (ceil(1 / SPEED) clock units). resourcesUsed names the oven alone.
TEST_F(ShopRules, AStepWithoutPerformersWorksAtItsSpeedOnItsMachineAlone)
{
    struct Case {
        const char* step;
        const char* speed;
        const char* oven;
        const char* worked; // the clocks of its steps of work
    };
    const Case cases[] = {
        {"bake1", "1", "OVEN1", "0"},
        {"bake2", "0.5", "OVEN2", "0 1"},
        {"bake3", "0.333333333", "OVEN3", "0 1 2"},
    };
    std::vector<Job> jobs;
    std::string steps;
    std::string ovens;
    for (const Case& c : cases) {
        jobs.push_back({std::string("job_") + c.step, {c.step}});
        steps += Step(c.step, c.speed, std::string("ANYONE 1 ") + c.oven);
        ovens += std::string(ovens.empty() ? "" : " ") + c.oven;
    }
    Write("shop.str", Structure(ovens, "", jobs));
    Write("shop.layer", Layer(ovens, steps));
    ProgramRun run = Run();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    auto operations = Results("operations.txt");
    auto activities = Results("steps.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(ClocksWorked(activities[c.step]), c.worked);
        EXPECT_EQ(ColumnChanges(operations[c.step], kResourcesUsed), std::string("0: ") + c.oven);
    }
}

// The shop without paint2's PERFORMERS line: the file is accepted and the
// run says nothing of it (its output is the dates alone, once the Choquet
// lines are left out); paint2 works without a worker, so the dates change,
// and its resourcesUsed names the booth alone where every other step names
// its machine and a worker.
TEST_F(ShopRules, AForgottenWorkerIsAcceptedInSilenceAndShowsAsTheMachineAlone)
{
    ASSERT_TRUE(Replace("shop.layer", "PERFORMERS paint2 ANYONE 1 W1 W2\n", ""));
    ProgramRun run = Run();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(zk_test::WithoutChoquetLines(run.out), "t = 60\n"
                                                     "saw1 [0, 4]\n"
                                                     "drill1 [5, 5]\n"
                                                     "paint1 [6, 7]\n"
                                                     "saw2 [0, 0]\n"
                                                     "paint2 [1, 5]\n"
                                                     "drill3 [0, 1]\n"
                                                     "saw3 [2, 3]\n"
                                                     "jobs CLOSED\n");
    auto operations = Results("operations.txt");
    struct Case {
        const char* step;
        const char* used; // what resourcesUsed names, from which clock
    };
    const Case cases[] = {
        {"saw1", "1: SAW W2"},   {"drill1", "5: DRILL W2"},  {"paint1", "6: PAINT W2"}, {"saw2", "0: SAW W2"},
        {"paint2", "1: PAINT"}, {"drill3", "0: DRILL W1"}, {"saw3", "2: SAW W2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(ColumnChanges(operations[c.step], kResourcesUsed), c.used);
    }
}

// The pool line of the shop's layer file, with machines or workers left
// out: the candidates come from the steps' specifications, so every step
// has the same machine, worker and dates (the golden files). What the pool
// changes is which block a resource's events reach: without PAINT in the
// pool, the booth's timetable asks for no decision at its edges (2, 4 and
// 60, "preambule MIL2" in the log), and the run ends at 9, after the
// plan's last update, instead of 60.
TEST_F(ShopRules, AMachineOutOfThePoolStillServesButItsTimetableNoLongerAsksTheBlock)
{
    struct Case {
        const char* pool; // the pool's line, or "" without one
        const char* last; // the run's last clock
        std::vector<std::string> edges;
    };
    const std::vector<std::string> edges = {">> t = 2 preambule MIL2", ">> t = 4 preambule MIL2",
                                            ">> t = 60 preambule MIL2"};
    const Case cases[] = {
        {"ELEMENTS pool SAW DRILL PAINT W1 W2\n", "t = 60\n", edges},
        {"ELEMENTS pool SAW DRILL PAINT\n", "t = 60\n", edges},
        {"ELEMENTS pool SAW DRILL W1 W2\n", "t = 9\n", {}},
        {"", "t = 9\n", {}},
    };
    std::string layer = ReadFile(Path("shop.layer"));
    std::string golden = zk_test::TestPath("examples/golden_shop/");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pool);
        Write("shop.layer", layer);
        ASSERT_TRUE(Replace("shop.layer", "ELEMENTS pool SAW DRILL PAINT W1 W2\n", c.pool));
        ProgramRun run = Run({"-LogMIL", "0"});
        ASSERT_EQ(run.status, 0) << run.err;
        std::string dates = std::string(kShopDates).replace(0, 7, c.last);
        EXPECT_EQ(zk_test::WorkshopDates(run.out), dates);
        std::vector<std::string> found;
        for (const std::string& line : zk_test::LinesStartingWith(run.out, ">> t = "))
            if (line.find("preambule MIL2") != std::string::npos)
                found.push_back(line.substr(0, line.find(" pour ")));
        EXPECT_EQ(found, c.edges);
        for (const char* file : {"operations.txt", "steps.txt"}) {
            SCOPED_TRACE(file);
            EXPECT_EQ(ReadFile(Path(std::string("results/") + file)), ReadFile(golden + file));
        }
    }
}

// A breakdown asks for a decision of the block whose pool holds the
// machine: DRILL broken down at 1 and repaired at 3 delays drill3 and its
// job; out of every pool, the breakdown would find no block to decide, so
// the layer's file is refused at the breakdown's EVENT line, status 1.
TEST_F(ShopRules, ABreakdownOfAMachineOutsideEveryPoolIsRefusedAtItsEventLine)
{
    struct Case {
        const char* pool;
        int status;
        const char* report; // what the output (or, refused, the error) holds
    };
    const Case cases[] = {
        {"ELEMENTS pool SAW DRILL PAINT W1 W2\n", 0, "\ndrill3 [0, 3]\nsaw3 [4, 5]\njobs CLOSED\n"},
        {"ELEMENTS pool SAW PAINT W1 W2\n", 1,
         "shop.layer:72: la ressource \"DRILL\" de l'événement \"resourceImmobilizationEvent\" n'est dans le pool "
         "d'aucun bloc : aucun bloc ne décide à sa date\n"},
    };
    std::string layer = ReadFile(Path("shop.layer")) + "EVENT resourceImmobilizationEvent\n"
                                                       "  CLOCK 1\n"
                                                       "  RESOURCE DRILL\n"
                                                       "  NEXT 1.0 2 2\n"
                                                       "END\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pool);
        Write("shop.layer", layer);
        ASSERT_TRUE(Replace("shop.layer", "ELEMENTS pool SAW DRILL PAINT W1 W2\n", c.pool));
        ProgramRun run = Run({}, c.status == 0);
        EXPECT_EQ(run.status, c.status) << run.out;
        const std::string& where = c.status == 0 ? run.out : run.err;
        EXPECT_NE(where.find(c.report), std::string::npos) << run.out << run.err;
    }
}

// The shop's end clock moved before the plan closes (at 8). At 5 the run
// stops with status 0 and the plan IN_COURSE: drill1, WAITING since saw1
// closed at 5, and paint1, asleep, have no dates (-9). At 4 saw1 is still
// waiting for the saw, open and not started, when the clock reaches the end:
// its job can no longer open and the plan fails (PlanFailure, status 1), the
// results recorded so far written.
TEST_F(ShopRules, APlanStillOpenAtTheEndClockEndsInCourseOrFailsOnAStepNotStarted)
{
    struct Case {
        const char* end;    // the simulation file's END
        int status;
        const char* output; // what the output holds
        const char* saw1;   // saw1's situations in steps.txt, from which clock
        const char* drill1; // drill1's
    };
    const Case cases[] = {
        {"08:05", 0,
         "\nt = 5\nsaw1 [0, 5]\ndrill1 [-9, -9]\npaint1 [-9, -9]\nsaw2 [0, 0]\npaint2 [1, 5]\ndrill3 [0, 1]\n"
         "saw3 [2, 3]\njobs IN_COURSE\n",
         "0: OPEN, 4: IN_COURSE, 5: CLOSED", "4: SLEEPING, 5: WAITING"},
        {"08:04", 1,
         "\n!!!============== PlanFailure ==============\n"
         "!!! t:[4 5[ : \xc3\xa9" "chec du plan sur l'activit\xc3\xa9 jobs (",
         "0: OPEN", ""},
    };
    std::string simu = ReadFile(Path("shop.simu"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        Write("shop.simu", simu);
        ASSERT_TRUE(Replace("shop.simu", "T09:00:00", std::string("T") + c.end + ":00"));
        ProgramRun run = Run({}, c.status == 0);
        EXPECT_EQ(run.status, c.status) << run.out;
        EXPECT_NE(run.out.find(c.output), std::string::npos) << run.out;
        auto activities = Results("steps.txt");
        EXPECT_EQ(ColumnChanges(activities["saw1"], kSituation), c.saw1);
        EXPECT_EQ(ColumnChanges(activities["drill1"], kSituation), c.drill1);
    }
}

// The shop has no goal, and the program makes the final weight lattice: the
// choice is by the Choquet integral all the same, and every consistent set
// of every decision is evaluated (one integral line each), the evaluation
// lines printing whatever the switches. Left out by their beginnings, they
// leave the program's own lines, its dates.
TEST_F(ShopRules, EveryConsistentSetOfEveryDecisionPrintsItsChoquetEvaluation)
{
    ProgramRun run = Run({"-LogMIL", "0"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // For each decision, "t: n": the number of its consistent sets, then
    // that of the integrals printed before the next decision.
    std::vector<std::string> sets;
    for (const std::string& decision : zk_test::DecisionSets(run.out, "---------> fin MIL PHASE 2")) {
        size_t colon = decision.find(':');
        int n = colon + 1 == decision.size() ? 0 : 1 + zk_test::Occurrences(decision, " | ");
        sets.push_back(decision.substr(0, colon) + ": " + std::to_string(n));
    }
    std::vector<std::string> integrals;
    std::istringstream lines(run.out);
    std::string line;
    int n = 0;
    std::string clock;
    while (std::getline(lines, line)) {
        if (line.rfind(">> t = ", 0) == 0 && line.find("entree MakeInstructionList") != std::string::npos) {
            if (!clock.empty())
                integrals.push_back(clock + ": " + std::to_string(n));
            clock = line.substr(7, line.find(' ', 7) - 7);
            n = 0;
        } else if (line.rfind("<------------ valeur int\xe9grale de Choquet = ", 0) == 0) {
            ++n;
        }
    }
    integrals.push_back(clock + ": " + std::to_string(n));
    EXPECT_EQ(integrals, sets);
    EXPECT_EQ(zk_test::Occurrences(zk_test::ChoquetLines(run.out), "<------------ valeur"), 14);

    ProgramRun quiet = Run();
    ASSERT_EQ(quiet.status, 0) << quiet.out << quiet.err;
    EXPECT_NE(zk_test::ChoquetLines(quiet.out), "");
    EXPECT_EQ(zk_test::WithoutChoquetLines(quiet.out), kShopDates);
}

// The memory report's count of entities built, with the same run recorded
// in seven ways: an entity output specification of a class the allocation
// search builds (an instruction set, an allocation record, a single) makes
// the layer build the allocation records and the sets that it otherwise
// leaves unbuilt, nothing reading them; one of other classes (operations,
// jobs, steps), events and processes alone, or nothing recorded, do not.
// The dates are the same.
TEST_F(ShopRules, TheMemoryReportCountsMoreEntitiesWhenTheSearchsEntitiesAreRecorded)
{
    struct Case {
        std::string outputs; // the output-specification file
        bool entities;       // whether it records entities the search builds
    };
    const Case cases[] = {
        {ReadFile(Path("shop.os")), false},
        {"WRITER TEXT job\n  FILE jobs.txt\nEND\n", false},
        {"STRUCTURE primitiveActivity CREATIONS steps.txt\n", false},
        {"STRUCTURE instructionSetAllocation CREATIONS records.txt\n", true},
        {"STRUCTURE singlePrimitiveInstructionSet CREATIONS singles.txt\n", true},
        {"EVENTS all_eventClasses FILE events.txt\nPROCESSES all_processClasses FILE processes.txt\n", false},
        {"# nothing recorded\n", false},
    };
    const std::string label = "\nnb const/dest Entity            : ";
    long built[2] = {-1, -1}; // without, with entity outputs
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outputs);
        Write("shop.os", c.outputs);
        ProgramRun run = Run({"-MR"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(zk_test::WorkshopDates(run.out), kShopDates);
        size_t at = run.out.find(label);
        ASSERT_NE(at, std::string::npos) << run.out;
        long count = std::stol(run.out.substr(at + label.size()));
        long& same = built[c.entities ? 1 : 0];
        if (same < 0)
            same = count;
        EXPECT_EQ(count, same);
    }
    EXPECT_GT(built[1], built[0]);
}

} // namespace shop_rules_test
