// Coending and equality with sons in steps of several clock units, run from
// the workshop's files with job1 made the relation. The relation closes when
// its sons' work ends in one clock unit and fails the plan when it does not,
// and a long step's work ends at the last clock unit of its last step, where
// its share is added. So each case decides as its one-clock twin (each son
// in steps of 1 at its speed divided by its STEP): the same dates when it
// closes, the same clock and son when it fails.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "support/ExampleModelRun.h"
#include "support/FactoryExample.h"
#include "support/Report.h"

namespace synchronised_long_sons_test {

using zk_test::ProgramRun;

class SynchronisedLongSons : public zk_test::WorkshopFilesRun {};

// What a run decided: "CLOSED cut1 [b, e] weld1 [b, e]" when job1 and the
// plan closed, "PlanFailure t:[a b[ on <son>" when job1 failed the plan
// because its sons' ends did not meet; anything else is shown whole.
std::string Outcome(const ProgramRun& run)
{
    if (run.status == 0) {
        std::string dates = zk_test::WorkshopDates(run.out);
        if (dates.find("\njobs CLOSED\n") == std::string::npos)
            return "status 0 without the plan closed:\n" + run.out;
        std::string outcome = "CLOSED";
        for (const char* step : {"\ncut1 [", "\nweld1 ["}) {
            size_t at = dates.find(step);
            if (at == std::string::npos)
                return "no dates of" + std::string(step) + ":\n" + run.out;
            outcome += " " + dates.substr(at + 1, dates.find('\n', at + 1) - at - 1);
        }
        return outcome;
    }
    const std::string head = "!!!============== PlanFailure ==============\n!!! t:[";
    const std::string on = " : \xc3\xa9" "chec du plan sur l'activit\xc3\xa9 ";
    const std::string cause = "cause : les composantes de l'activit\xc3\xa9 m\xc3\xa8re ne peuvent pas "
                              "\xc3\xaatre ferm\xc3\xa9" "es \n    au m\xc3\xaame instant (job1).\n jobs job1\n";
    size_t at = run.out.find(head);
    if (run.status != 1 || at == std::string::npos || run.out.find(cause) == std::string::npos)
        return "status " + std::to_string(run.status) + ":\n" + run.out;
    size_t window = at + head.size() - 1;
    size_t son = run.out.find(on, window);
    if (son == std::string::npos)
        return run.out;
    son += on.size();
    return "PlanFailure " + run.out.substr(window, run.out.find(on, window) - window) + " on " +
           run.out.substr(son, run.out.find(' ', son) - son);
}

// Each row: the sons' steps, the twin's, a breakdown of M1 (the machine of
// both sons) or none, and what both decide. The two first are the cases of
// a long son ending one clock unit after the other, and of a long son ending
// with a one-clock son in the same clock unit.
TEST_F(SynchronisedLongSons, CoendingAndEqualityDecideAsTheirOneClockTwins)
{
    struct Case {
        const char* cut1;
        const char* weld1;
        const char* cut1Twin;
        const char* weld1Twin;
        const char* breakdown; // appended to workshop.layer
        const char* outcome;
    };
    const char* const m1DownAt1For1 = "\nEVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M1\n"
                                      "  NEXT 1.0 1 1\nEND\n";
    const Case cases[] = {
        // a long son ends after the other: the plan fails where it ends
        {"STEP 2 SPEED 1", "STEP 1 SPEED 1", "STEP 1 SPEED 0.5", "STEP 1 SPEED 1", "",
         "PlanFailure [1 2[ on cut1"},
        {"STEP 3 SPEED 1", "STEP 1 SPEED 0.5", "STEP 1 SPEED 0.333333333", "STEP 1 SPEED 0.5", "",
         "PlanFailure [2 3[ on cut1"},
        {"STEP 2 SPEED 0.5", "STEP 1 SPEED 0.333333333", "STEP 1 SPEED 0.25", "STEP 1 SPEED 0.333333333", "",
         "PlanFailure [3 4[ on cut1"},
        // a long son ends before the other
        {"STEP 1 SPEED 0.333333333", "STEP 2 SPEED 1", "STEP 1 SPEED 0.333333333", "STEP 1 SPEED 0.5", "",
         "PlanFailure [2 3[ on cut1"},
        {"STEP 1 SPEED 0.25", "STEP 3 SPEED 1", "STEP 1 SPEED 0.25", "STEP 1 SPEED 0.333333333", "",
         "PlanFailure [3 4[ on cut1"},
        // both long, ending apart
        {"STEP 3 SPEED 1", "STEP 2 SPEED 1", "STEP 1 SPEED 0.333333333", "STEP 1 SPEED 0.5", "",
         "PlanFailure [2 3[ on cut1"},
        {"STEP 2 SPEED 0.5", "STEP 3 SPEED 1", "STEP 1 SPEED 0.25", "STEP 1 SPEED 0.333333333", "",
         "PlanFailure [3 4[ on cut1"},
        // ends that meet close the relation
        {"STEP 3 SPEED 1", "STEP 1 SPEED 0.333333333", "STEP 1 SPEED 0.333333333", "STEP 1 SPEED 0.333333333", "",
         "CLOSED cut1 [0, 2] weld1 [0, 2]"},
        {"STEP 1 SPEED 0.5", "STEP 2 SPEED 1", "STEP 1 SPEED 0.5", "STEP 1 SPEED 0.5", "",
         "CLOSED cut1 [0, 1] weld1 [0, 1]"},
        {"STEP 2 SPEED 0.5", "STEP 2 SPEED 0.5", "STEP 1 SPEED 0.25", "STEP 1 SPEED 0.25", "",
         "CLOSED cut1 [0, 3] weld1 [0, 3]"},
        // M1 down at 1 for one clock unit: cut1's step goes on at 2 for the
        // clock unit it lacks and ends there
        {"STEP 2 SPEED 1", "STEP 1 SPEED 0.5", "STEP 1 SPEED 0.5", "STEP 1 SPEED 0.5", m1DownAt1For1,
         "CLOSED cut1 [0, 2] weld1 [0, 2]"},
        {"STEP 2 SPEED 1", "STEP 1 SPEED 0.333333333", "STEP 1 SPEED 0.5", "STEP 1 SPEED 0.333333333",
         m1DownAt1For1, "PlanFailure [3 4[ on weld1"},
        {"STEP 1 SPEED 0.5", "STEP 3 SPEED 1", "STEP 1 SPEED 0.5", "STEP 1 SPEED 0.333333333", m1DownAt1For1,
         "PlanFailure [3 4[ on weld1"},
    };
    const std::string layer = Read("workshop.layer");
    const std::string structure = Read("workshop.str");
    for (const char* relation : {"activityCoending", "activityEquality"}) {
        Write("workshop.str", structure);
        ASSERT_TRUE(
            Replace("workshop.str", "ELEMENT activityBefore job1", std::string("ELEMENT ") + relation + " job1"));
        for (const Case& c : cases) {
            for (bool twin : {false, true}) {
                SCOPED_TRACE(std::string(relation) + ": cut1 " + c.cut1 + ", weld1 " + c.weld1 +
                             (c.breakdown[0] != '\0' ? ", M1 down at 1 for 1" : "") + (twin ? ", the twin" : ""));
                Write("workshop.layer", layer + c.breakdown);
                ASSERT_TRUE(Replace("workshop.layer", "cut1 STEP 1 SPEED 0.5",
                                    std::string("cut1 ") + (twin ? c.cut1Twin : c.cut1)));
                ASSERT_TRUE(Replace("workshop.layer", "weld1 STEP 1 SPEED 0.5",
                                    std::string("weld1 ") + (twin ? c.weld1Twin : c.weld1)));
                bool closes = std::string(c.outcome).compare(0, 6, "CLOSED") == 0;
                EXPECT_EQ(Outcome(Run({}, closes)), c.outcome);
            }
        }
    }
}


// Three sons and more, each on a machine of its own (cut1 on M1, the next on
// M3, M4, ...), with as many workers as sons serving every step, one
// operation per machine and per worker; job2 (cut2 then weld2, on M2) as
// given. A long son ends its steps at the clock units where its twin's
// would, and in its place among each clock unit's steps: so the relation
// closes or fails at the twin's clock, on the twin's son, after the same
// work of every other job in that clock unit.
class SynchronisedSons : public SynchronisedLongSons {
protected:
    struct Son {
        const char* name;
        const char* work; // "STEP s SPEED v"
    };

    // The model with job1 the relation of sons; each son's work, or its
    // twin's when twin.
    void Model(const char* relation, const std::vector<Son>& sons, const char* cut2, bool twin)
    {
        Write("workshop.str", mStructure);
        Write("workshop.layer", mLayer);
        Write("workshop.os", mOs);
        std::string machines, workers = "W1 W2", added;
        for (size_t i = 1; i < sons.size(); ++i) {
            machines += " M" + std::to_string(i + 2);
            added += "NEW singleTool M" + std::to_string(i + 2) + "\nEND\n";
        }
        for (size_t i = 3; i <= sons.size(); ++i) {
            workers += " W" + std::to_string(i);
            added += "NEW singleWorker W" + std::to_string(i) + "\nEND\n";
        }
        ASSERT_TRUE(Replace("workshop.str", "NEW singleWorker W2\nEND\n", "NEW singleWorker W2\nEND\n" + added));
        std::string job1 = std::string("    ELEMENT ") + relation + " job1\n";
        std::string operations;
        for (size_t i = 0; i < sons.size(); ++i) {
            const std::string name = sons[i].name;
            const std::string machine = i == 0 ? "M1" : "M" + std::to_string(i + 2);
            job1 += "      ELEMENT primitiveActivity " + name + "\n      END\n";
            operations += "OPERATION " + name + " timeGranulatedOperation " + name + " " +
                          (twin ? Twin(sons[i].work) : std::string(sons[i].work)) + "\nRESOURCES " + name +
                          " ANYONE 1 " + machine + "\nPERFORMERS " + name + " ANYONE 1 " + workers + "\nOBJECTS " +
                          name + " ANYONE 1 J1\n\n";
        }
        job1 += "    END\n";
        ASSERT_TRUE(Replace("workshop.str",
                            "    ELEMENT activityBefore job1\n      ELEMENT primitiveActivity cut1\n      END\n"
                            "      ELEMENT primitiveActivity weld1\n      END\n    END\n",
                            job1));
        std::string layer = Read("workshop.layer");
        size_t from = layer.find("OPERATION cut1 ");
        size_t to = layer.find("OPERATION cut2 ");
        ASSERT_TRUE(from != std::string::npos && to != std::string::npos);
        Write("workshop.layer", layer.replace(from, to - from, operations));
        ASSERT_TRUE(Replace("workshop.layer", "ELEMENTS pool M1 M2 W1 W2", "ELEMENTS pool M1 M2" + machines + " " + workers));
        ASSERT_TRUE(Replace("workshop.layer", "PERFORMERS cut2 ANYONE 1 W1 W2", "PERFORMERS cut2 ANYONE 1 " + workers));
        ASSERT_TRUE(Replace("workshop.layer", "PERFORMERS weld2 ANYONE 1 W1 W2", "PERFORMERS weld2 ANYONE 1 " + workers));
        ASSERT_TRUE(Replace("workshop.layer", "cut2 STEP 1 SPEED 0.333333333",
                            std::string("cut2 ") + (twin ? Twin(cut2) : std::string(cut2))));
        ASSERT_TRUE(Replace("workshop.layer", "READY jobs",
                            "CONDITION oneOperationPerMachine SHARING singleTool\n  COUNT operation > 1\nEND\n"
                            "CONDITION oneOperationPerWorker SHARING singleWorker\n  COUNT operation > 1\nEND\n"
                            "READY jobs"));
        Append("workshop.os", "WRITER TEXT operation\n  COLUMN begDate 0\n  COLUMN endDate 0\n"
                              "  COLUMN situation 0\n  FILE operations.txt\nEND\n");
    }

    // "STEP s SPEED v" written in steps of one clock unit: SPEED v / s.
    static std::string Twin(const char* work)
    {
        int step = 0;
        double speed = 0.0;
        EXPECT_EQ(std::sscanf(work, "STEP %d SPEED %lf", &step, &speed), 2) << work;
        char text[64];
        std::snprintf(text, sizeof text, "STEP 1 SPEED %.9g", speed / step);
        return text;
    }

    // The last row of each step in jobs.txt (dates and situation) and
    // operations.txt (clock, dates, situation): "name clock field...", one a line.
    std::string LastRows(const std::string& file)
    {
        std::string rows;
        for (const auto& named : Results(file)) {
            rows += named.first;
            for (const std::string& field : named.second.back())
                rows += " " + field;
            rows += "\n";
        }
        return rows;
    }

    // What a run decided, then where every step of both jobs stands.
    std::string Decided(const ProgramRun& run)
    {
        std::string head = Outcome(run);
        if (head.compare(0, 6, "CLOSED") == 0)
            head = "CLOSED";
        return head + "\njobs.txt:\n" + LastRows("jobs.txt") + "operations.txt:\n" + LastRows("operations.txt");
    }

    void SetUp() override
    {
        SynchronisedLongSons::SetUp();
        mStructure = Read("workshop.str");
        mLayer = Read("workshop.layer");
        mOs = Read("workshop.os");
    }

    std::string mStructure, mLayer, mOs;
};

// Each row: the relation, its sons, cut2's work, what both runs decide and
// where cut2 stands then (its last row in jobs.txt). The first rows are
// those where a long son, credited in the clock unit where the relation
// fails, took its place before cut2's step, which its twin takes after it;
// the next ones, where the son that fails the plan is the last of the
// clock unit's sons, which is another son's twin.
TEST_F(SynchronisedSons, ThreeSonsAndMoreDecideAsTheirOneClockTwins)
{
    struct Case {
        const char* relation;
        std::vector<Son> sons;
        const char* cut2;
        const char* outcome;
        const char* cut2Row; // cut2's last row in jobs.txt: clock, begDate, endDate, situation
    };
    const Case cases[] = {
        {"activityEquality",
         {{"cut1", "STEP 2 SPEED 1"}, {"weld1", "STEP 4 SPEED 1"}, {"fin1", "STEP 2 SPEED 1"}},
         "STEP 1 SPEED 0.25", "PlanFailure [3 4[ on cut1", "3 0 3 CLOSED"},
        {"activityCoending",
         {{"cut1", "STEP 2 SPEED 1"}, {"weld1", "STEP 4 SPEED 1"}, {"fin1", "STEP 2 SPEED 1"}},
         "STEP 1 SPEED 0.25", "PlanFailure [3 4[ on cut1", "3 0 3 CLOSED"},
        {"activityEquality",
         {{"cut1", "STEP 2 SPEED 1"}, {"weld1", "STEP 1 SPEED 1"}, {"fin1", "STEP 1 SPEED 0.25"}},
         "STEP 1 SPEED 0.25", "PlanFailure [3 4[ on fin1", "3 0 3 CLOSED"},
        {"activityCoending",
         {{"cut1", "STEP 4 SPEED 1"}, {"weld1", "STEP 2 SPEED 0.333333333"}, {"fin1", "STEP 2 SPEED 1"}},
         "STEP 1 SPEED 0.25", "PlanFailure [5 6[ on cut1", "3 0 3 CLOSED"},
        {"activityEquality",
         {{"cut1", "STEP 2 SPEED 0.333333333"},
          {"weld1", "STEP 2 SPEED 0.333333333"},
          {"fin1", "STEP 3 SPEED 0.333333333"},
          {"pol1", "STEP 3 SPEED 0.25"}},
         "STEP 1 SPEED 0.25", "PlanFailure [11 12[ on pol1", "3 0 3 CLOSED"},
        {"activityCoending",
         {{"cut1", "STEP 4 SPEED 1"},
          {"weld1", "STEP 2 SPEED 1"},
          {"fin1", "STEP 4 SPEED 0.25"},
          {"pol1", "STEP 4 SPEED 0.25"}},
         "STEP 2 SPEED 0.5", "PlanFailure [15 16[ on pol1", "3 0 3 CLOSED"},
        {"activityCoending",
         {{"cut1", "STEP 1 SPEED 1"},
          {"weld1", "STEP 2 SPEED 0.5"},
          {"fin1", "STEP 3 SPEED 0.5"},
          {"pol1", "STEP 3 SPEED 0.5"},
          {"pack1", "STEP 3 SPEED 0.5"}},
         "STEP 2 SPEED 0.5", "PlanFailure [5 6[ on pack1", "3 0 3 CLOSED"},
        {"activityEquality",
         {{"cut1", "STEP 2 SPEED 0.333333333"},
          {"weld1", "STEP 1 SPEED 0.5"},
          {"fin1", "STEP 4 SPEED 0.25"},
          {"pol1", "STEP 4 SPEED 0.25"},
          {"pack1", "STEP 2 SPEED 1"}},
         "STEP 1 SPEED 0.333333333", "PlanFailure [15 16[ on pol1", "2 0 2 CLOSED"},
        // ends that meet: the relation closes with its three sons at 7
        {"activityEquality",
         {{"cut1", "STEP 3 SPEED 1"}, {"weld1", "STEP 4 SPEED 0.5"}, {"fin1", "STEP 4 SPEED 0.5"}},
         "STEP 1 SPEED 0.5", "CLOSED", "1 0 1 CLOSED"},
    };
    for (const Case& c : cases) {
        std::string label = std::string(c.relation) + " of";
        for (const Son& son : c.sons)
            label += std::string(" ") + son.name + " (" + son.work + ")";
        label += std::string(", cut2 ") + c.cut2;
        SCOPED_TRACE(label);
        std::string decided[2];
        for (bool twin : {false, true}) {
            Model(c.relation, c.sons, c.cut2, twin);
            bool closes = std::string(c.outcome) == "CLOSED";
            decided[twin ? 1 : 0] = Decided(Run({}, closes));
        }
        EXPECT_EQ(decided[0], decided[1]) << "the long run, then its twin";
        EXPECT_EQ(decided[1].substr(0, decided[1].find('\n')), c.outcome) << decided[1];
        size_t row = decided[1].find("\ncut2 ");
        ASSERT_NE(row, std::string::npos) << decided[1];
        EXPECT_EQ(decided[1].substr(row + 6, decided[1].find('\n', row + 1) - row - 6), c.cut2Row) << decided[1];
    }
}

} // namespace synchronised_long_sons_test
