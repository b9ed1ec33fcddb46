// The worked shop (examples/shop) with its input files edited where the
// layer's file reads them: a paint step marked permanent by its speed runs
// and its plan closes; the paint booth's timetable listed from its second
// slot, with that slot as the current one, gives the shop's own results.

#include <gtest/gtest.h>

#include <string>

#include "support/ExampleModelRun.h"
#include "support/LayerResults.h"
#include "support/Report.h"

namespace shop_layer_file_test {

using zk_test::ProgramRun;

class ShopLayerFile : public zk_test::ShopRun {};

// A time operation whose speed is positive and below twice the smallest
// normal float (about 2.35e-38; 1e-40 is held as a denormal float) is
// permanent: paint1 opens at 7, once drill1 has closed, works one step and
// closes at once, as the plan lets it; the other steps keep the shop's
// dates, and the plan closes.
TEST_F(ShopLayerFile, APermanentPaintStepRunsAndItsPlanCloses)
{
    const std::string dates = "t = 60\n"
                              "saw1 [0, 5]\n"
                              "drill1 [6, 6]\n"
                              "paint1 [7, 7]\n"
                              "saw2 [0, 0]\n"
                              "paint2 [1, 5]\n"
                              "drill3 [0, 1]\n"
                              "saw3 [2, 3]\n"
                              "jobs CLOSED\n";
    const std::string layer = Read("shop.layer");
    for (const char* speed : {"1e-38", "2.3e-38", "1e-40"}) {
        SCOPED_TRACE(speed);
        Write("shop.layer", layer);
        ASSERT_TRUE(Replace("shop.layer", "OPERATION paint1 timeGranulatedOperation paint1 STEP 1 SPEED 0.5",
                            std::string("OPERATION paint1 timeGranulatedOperation paint1 STEP 1 SPEED ") + speed));
        ProgramRun run = Run();
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(zk_test::WorkshopDates(run.out), dates) << run.out;
    }
}

// The timetable walks its slots from its current one: afterBreak [4, 60[
// listed first, beforeBreak [0, 2[ second and current, is the same cycle
// read from the same slot as the shop's own.
TEST_F(ShopLayerFile, ATimetableCycleListedFromItsCurrentSlotGivesTheShopsResults)
{
    ProgramRun unedited = Run();
    ASSERT_EQ(unedited.status, 0) << unedited.out << unedited.err;
    const std::string files[] = {"operations.txt", "steps.txt", "events.txt"};
    std::string expected[3];
    for (int i = 0; i < 3; ++i)
        expected[i] = Read("results/" + files[i]);

    ASSERT_TRUE(Replace("shop.str",
                        "NEW recurrentAvailabilityTimetable paintHours\n"
                        "  ELEMENT availabilityTimeSlot beforeBreak\n"
                        "    SET begDate INT 0\n"
                        "    SET endDate INT 2\n"
                        "  END\n"
                        "  ELEMENT availabilityTimeSlot afterBreak\n"
                        "    SET begDate INT 4\n"
                        "    SET endDate INT 60\n"
                        "  END\n",
                        "NEW recurrentAvailabilityTimetable paintHours\n"
                        "  SET currentElementIndex INT 1\n"
                        "  ELEMENT availabilityTimeSlot afterBreak\n"
                        "    SET begDate INT 4\n"
                        "    SET endDate INT 60\n"
                        "  END\n"
                        "  ELEMENT availabilityTimeSlot beforeBreak\n"
                        "    SET begDate INT 0\n"
                        "    SET endDate INT 2\n"
                        "  END\n"));
    ProgramRun rotated = Run();
    ASSERT_EQ(rotated.status, 0) << rotated.out << rotated.err;
    EXPECT_EQ(rotated.err, "");
    EXPECT_EQ(zk_test::WorkshopDates(rotated.out), zk_test::WorkshopDates(unedited.out));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(files[i]);
        EXPECT_EQ(Read("results/" + files[i]), expected[i]);
    }
}

} // namespace shop_layer_file_test
