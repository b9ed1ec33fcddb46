// Coending and equality with sons in steps of several clock units, run from
// the workshop's files with job1 made the relation. The relation closes when
// its sons' work ends in one clock unit and fails the plan when it does not,
// and a long step's work ends at the last clock unit of its last step, where
// its share is added. So each case decides as its one-clock twin (each son
// in steps of 1 at its speed divided by its STEP): the same dates when it
// closes, the same clock and son when it fails.

#include <gtest/gtest.h>

#include <string>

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

} // namespace synchronised_long_sons_test
