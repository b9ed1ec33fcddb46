// Breakdowns of resources that work by a timetable, from the examples'
// files (run by the workshop's program): a breakdown that begins while the
// timetable has the resource off still makes it unavailable, so that it
// works again only once repaired, whatever its timetable says in between.
// The hardening shop's furnace and its turner (given hours of his own), and
// the shop's paint booth.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ExampleModelRun.h"
#include "support/FactoryExample.h"
#include "support/LayerResults.h"

namespace breakdowns_test {

using zk_test::ProgramRun;

// The layer's block of a breakdown of resource at clock, repaired after
// repair clock units.
std::string Breakdown(const std::string& resource, int clock, int repair)
{
    std::string r = std::to_string(repair);
    return "EVENT resourceImmobilizationEvent\n  CLOCK " + std::to_string(clock) + "\n  RESOURCE " + resource +
           "\n  NEXT 1.0 " + r + " " + r + "\nEND\n";
}

// The warning of an immobilisation refused because the resource would
// already be down (its head, up to the resource's name).
std::string RefusedImmobilisation(const std::string& resource)
{
    return "L'op\xc3\xa9ration 'immobilisation' sur la ressource " + resource;
}

// The line of step among the dates the program writes after its run.
std::string DatesOf(const std::string& out, const std::string& step)
{
    for (const std::string& line : zk_test::LinesStartingWith(zk_test::WorkshopDates(out), step + " ["))
        return line;
    return "";
}

class HardeningBreakdowns : public zk_test::ExampleModelRun {
protected:
    HardeningBreakdowns()
        : ExampleModelRun("hardening", {"hardening.param", "hardening.simu", "hardening.os", "hardening.str",
                                        "hardening.dir"})
    {
    }
};

class ShopBreakdowns : public zk_test::ShopRun {};

// The furnace works 0-3, 5-7 and from 9 (hardening.str): down from 3 to 8,
// it is in its second break at 8, and harden1 (three steps of work, open
// from 3) works once both allow it, at 9, 10 and 11. The turner, given the
// hours 0-1 and from 2, breaks down at 1, in his break, for three clock
// units: turn1 (two steps, open from 0, turn2 having him at 0) works at 4
// and 5, not at 2 as his hours alone would allow.
TEST_F(HardeningBreakdowns, ABreakdownBegunDuringABreakHoldsUntilTheRepair)
{
    struct Case {
        const char* resource;
        int clock;  // the breakdown's
        int repair; // its length
        const char* hours; // the structure's lines of the resource's own timetable, if any
        const char* timetable; // its TIMETABLE line
        const char* step;
        const char* dates; // the step's line of dates
        const char* worked; // the clocks of its steps of work
    };
    const Case cases[] = {
        {"FURNACE", 3, 5, "", "", "harden1", "harden1 [3, 11]", "9 10 11"},
        {"T1", 1, 3,
         "NEW recurrentAvailabilityTimetable turnerHours\n"
         "  ELEMENT availabilityTimeSlot morning\n    SET begDate INT 0\n    SET endDate INT 1\n  END\n"
         "  ELEMENT availabilityTimeSlot afternoon\n    SET begDate INT 2\n    SET endDate INT 60\n  END\n"
         "END\n",
         "TIMETABLE turnerHours T1\n", "turn1", "turn1 [0, 5]", "4 5"},
    };
    const std::string structure = Read("hardening.str");
    const std::string layer = Read("hardening.layer");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        Write("hardening.str", structure + c.hours);
        Write("hardening.layer", layer + c.timetable + Breakdown(c.resource, c.clock, c.repair));
        ProgramRun run = Run({"-RscWarn"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.out.find(RefusedImmobilisation(c.resource)), std::string::npos);
        EXPECT_EQ(DatesOf(run.out, c.step), c.dates) << run.out;
        EXPECT_EQ(zk_test::ClocksWorked(Results("steps.txt")[c.step]), c.worked);
    }
}

// The booth is closed from 2 to 4 (shop.str) and breaks down at 3 for two
// clock units: paint2, suspended at 2, works again from the repair at 5, and
// ends at 6 instead of 5.
TEST_F(ShopBreakdowns, ABreakdownBegunDuringTheBoothsBreakHoldsUntilTheRepair)
{
    Append("shop.layer", Breakdown("PAINT", 3, 2));
    ProgramRun run = Run({"-RscWarn"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find(RefusedImmobilisation("PAINT")), std::string::npos);
    EXPECT_EQ(DatesOf(run.out, "paint2"), "paint2 [1, 6]") << run.out;
    EXPECT_EQ(zk_test::ClocksWorked(Results("steps.txt")["paint2"]), "1 5 6");
}

} // namespace breakdowns_test
