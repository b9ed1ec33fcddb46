// Plans nested deep in the input files (the workshop, examples/
// workshop_files): each level of a plan is a relation holding one step and
// the next level, or the next level alone. A question of the validation
// travels through every level, and each level keeps the activities it came
// from; kept with their repeats, those lists doubled at every level, so that
// a plan of a few tens of levels took gigabytes (measured in the closing
// note of the change). Structure files nest their blocks at most 1000 deep,
// and a layer file's ELEMENTS lines nest sets as deep at most: the deepest
// plan they allow runs to its end, one level more is refused at its line.

#include <gtest/gtest.h>

#include <string>

#include "support/ExampleModelRun.h"
#include "support/FactoryExample.h"

namespace nested_plans_test {

class NestedPlans : public zk_test::WorkshopFilesRun {
protected:
    // The workshop's job1 (cut1 then weld1) replaced by levels L1 ... Ln of
    // the relation: with steps, level k holds step sk (one clock's work on
    // M1, either worker) then level k + 1, the last level sk alone; without,
    // level k holds level k + 1 and the last level s1 alone. job2 stays.
    void WriteNestedPlan(const std::string& relation, int levels, bool steps)
    {
        std::string plan;
        for (int k = 1; k <= levels; ++k) {
            plan += "    ELEMENT " + relation + " L" + std::to_string(k) + "\n";
            if (steps || k == levels)
                plan += "      ELEMENT primitiveActivity s" + std::to_string(steps ? k : 1) + "\n      END\n";
        }
        for (int k = 1; k <= levels; ++k)
            plan += "    END\n";
        std::string structure = Read("workshop.str");
        size_t from = structure.find("    ELEMENT activityBefore job1\n");
        size_t to = structure.find("    ELEMENT activityBefore job2\n");
        ASSERT_NE(from, std::string::npos);
        ASSERT_NE(to, std::string::npos);
        Write("workshop.str", structure.replace(from, to - from, plan));

        std::string operations;
        for (int k = 1; k <= (steps ? levels : 1); ++k) {
            std::string s = "s" + std::to_string(k);
            operations += "OPERATION " + s + " timeGranulatedOperation " + s + " STEP 1 SPEED 1\nRESOURCES " + s +
                          " ANYONE 1 M1\nPERFORMERS " + s + " ANYONE 1 W1 W2\nOBJECTS " + s + " ANYONE 1 J1\n\n";
        }
        std::string layer = Read("workshop.layer");
        from = layer.find("OPERATION cut1 ");
        to = layer.find("OPERATION cut2 ");
        ASSERT_NE(from, std::string::npos);
        ASSERT_NE(to, std::string::npos);
        Write("workshop.layer", layer.replace(from, to - from, operations));
    }
};

// Each relation whose validation lists grew with the depth, at 24 levels
// (the lists of the innermost level would have held some 2^24 entries).
// The steps work one after the other on M1. Before and meeting: sk works at
// k - 1 alone. Overlapping: sk begins at k - 1 and closes when the next
// step's level is under way, at k + 1, s23 with the last step and the plan
// at 24 (a level closes only once its step is closed, so s23 is not left
// in course). Any order: each
// level's step comes first, at 0; from level 2 on, a level opens when the
// step before it closes and its step works at the next clock, so sk spans
// [k - 2, k - 1]. job2 works as in the workshop.
TEST_F(NestedPlans, EachNestingThatGrewRunsTwentyFourLevelsToItsDates)
{
    const int levels = 24;
    auto dates = [&](const std::string& relation) {
        std::string text = "t = " + std::to_string(levels) + "\n";
        for (int k = 1; k <= levels; ++k) {
            int beg = k - 1, end = k - 1;
            if (relation == "activityOverlapping")
                end = k == levels ? k : k + 1;
            if (relation == "activityBeforeAny" || relation == "activityMeetingAny")
                beg = k == 1 ? 0 : k - 2;
            text += "s" + std::to_string(k) + " [" + std::to_string(beg) + ", " + std::to_string(end) + "]\n";
        }
        return text + "cut2 [0, 2]\nweld2 [3, 5]\njobs CLOSED\n";
    };
    const std::string structure = Read("workshop.str"), layer = Read("workshop.layer");
    for (const char* relation :
         {"activityBefore", "activityMeeting", "activityOverlapping", "activityBeforeAny", "activityMeetingAny"}) {
        SCOPED_TRACE(relation);
        Write("workshop.str", structure);
        Write("workshop.layer", layer);
        WriteNestedPlan(relation, levels, true);
        zk_test::ProgramRun run = Run();
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(zk_test::WorkshopDates(run.out), dates(relation));
    }
}

// The structure file's blocks: the workshop's block, its plan jobs, 997
// levels and the step make 1000, which run: the step works at 0 and every
// level closes. One level more is refused at the step's line, its block
// being the 1001st.
TEST_F(NestedPlans, TheDeepestPlanOfTheStructureFileRunsAndOneLevelMoreIsRefusedAtItsLine)
{
    const std::string structure = Read("workshop.str"), layer = Read("workshop.layer");
    WriteNestedPlan("activityBefore", 997, false);
    zk_test::ProgramRun run = Run();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(zk_test::WorkshopDates(run.out), "t = 6\ns1 [0, 0]\ncut2 [0, 2]\nweld2 [3, 5]\njobs CLOSED\n");

    Write("workshop.str", structure);
    Write("workshop.layer", layer);
    WriteNestedPlan("activityBefore", 998, false);
    std::string text = Read("workshop.str");
    size_t at = text.find("ELEMENT primitiveActivity s1");
    ASSERT_NE(at, std::string::npos);
    int line = 1;
    for (size_t i = 0; i < at; ++i)
        line += text[i] == '\n' ? 1 : 0;
    // A refusal ends the run where it stands: no leak checks.
    run = Run({}, false);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "workshop.str:" + std::to_string(line) + ": ELEMENT : plus de 1000 blocs d'entité imbriqués\n");
}

// The layer file's ELEMENTS lines: 1001 activities of the structure file,
// each on its own, put one inside the next, line k putting N(k + 1) in Nk.
// Line 999 makes 1000 levels, which the run takes; line 1000 would make
// 1001 and is refused.
TEST_F(NestedPlans, ElementsLinesNestAThousandLevelsAndNoMore)
{
    std::string sets, lines;
    for (int k = 1; k <= 1001; ++k)
        sets += "NEW activityBefore N" + std::to_string(k) + "\nEND\n";
    for (int k = 1; k <= 1000; ++k)
        lines += "ELEMENTS N" + std::to_string(k) + " N" + std::to_string(k + 1) + "\n";
    Append("workshop.str", sets);
    const std::string layer = Read("workshop.layer");
    struct Case {
        int lines;
        int status;
        const char* err;
    };
    const Case cases[] = {
        {999, 0, ""},
        {1000, 1,
         "workshop.layer:1000: l'ensemble \"N1000\" ne peut contenir l'entité \"N1001\" : plus de 1000 niveaux "
         "d'ensembles imbriqués\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        size_t end = 0;
        for (int k = 0; k < c.lines; ++k)
            end = lines.find('\n', end) + 1;
        Write("workshop.layer", lines.substr(0, end) + layer);
        // A refusal ends the run where it stands: no leak checks then.
        zk_test::ProgramRun run = Run({}, c.status == 0);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.err, c.err);
        if (c.status == 0)
            EXPECT_EQ(zk_test::WorkshopDates(run.out),
                      "t = 6\ncut1 [0, 1]\nweld1 [2, 3]\ncut2 [0, 2]\nweld2 [3, 5]\njobs CLOSED\n");
    }
}

} // namespace nested_plans_test
