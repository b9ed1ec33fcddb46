/*
 * Exercises the conversions between clock ticks, seconds since the beginning and calendar dates,
 * and then the functions that write those dates as text. The fixture creates a Simulation and
 * publishes it through the global pCurrentSim, because the free conversion functions take no
 * simulation argument. Begin() fixes the beginning date, the unit and the quantity, on which the
 * expected numbers in most tests depend. The zone is Paris throughout the fixture, so the days of
 * 23 and 25 hours fall on known dates. The writer tests send one clock value through a file, a
 * stream and standard output and compare the three texts.
 */
#include "kernel/engine/CoreSimTime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "kernel/engine/Rng.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreException.h"
#include "support/Report.h"
#include "support/TimeZone.h"

namespace {

using zk_test::kParis;

// A current simulation in Paris time with the given beginning, unit and
// quantity.
class Calendar : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The zone must be in force before the Simulation is built, since a new simulation takes
        // the present moment as its beginning and breaks it down into local time.
        setenv("TZ", kParis, 1);
        tzset();
        sim = new Simulation;
        pCurrentSim = sim;
    }
    void TearDown() override
    {
        // The global is cleared before the object goes, so that it never points to a deleted
        // simulation between two tests.
        pCurrentSim = nullptr;
        delete sim;
    }
    // Setting the beginning also puts the clock back to 0. Call this before SetEndDate(), which
    // needs the unit to work out the end clock.
    void Begin(int day, int month, int year, int hour, int minute, int second, TimeUnit unit, int quantity = 1)
    {
        sim->SetBeginningDate(day, month, year, hour, minute, second);
        sim->ClockTimeUnit(unit);
        sim->ClockTimeUnitQuantity(quantity);
    }
    // Owned by the fixture: created in SetUp() and deleted in TearDown(), while pCurrentSim merely
    // borrows it.
    Simulation* sim = nullptr;
};

// Gives a date one comparable form. The error date, whose fields are all -9, passes through
// unchanged as "-9--9--9 -9:-9:-9", so failures can be compared the same way.
std::string Text(const Date& d)
{
    char text[64];
    snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d", d.mYear, d.mMonth, d.mDay, d.mHour, d.mMinute,
             d.mSecond);
    return text;
}

using CalendarDeathTest = Calendar;

} // namespace

TEST_F(Calendar, NewSimulationStartsNowWithNoUnitAndNoEnd)
{
    // The two readings bracket the construction, so the beginning can be checked without knowing
    // the exact second at which it was taken.
    time_t before = time(nullptr);
    Simulation fresh;
    time_t after = time(nullptr);
    EXPECT_EQ(fresh.ClockTimeUnit(), -1);
    EXPECT_EQ(fresh.ClockTimeUnitQuantity(), -1);
    EXPECT_EQ(fresh.Clock(), 0);
    EXPECT_EQ(fresh.EndClock(), 2147483647);
    EXPECT_EQ(fresh.EndTime(), 0);
    EXPECT_GE(fresh.AbsoluteBeginningTime(), before);
    EXPECT_LE(fresh.AbsoluteBeginningTime(), after);
    EXPECT_EQ(fresh.AbsoluteEndTime(), fresh.AbsoluteBeginningTime());
    ASSERT_NE(fresh.BeginningDate(), nullptr);
    EXPECT_TRUE(*fresh.EndDate() == *fresh.BeginningDate());
    // The two dates are equal in value but are separate objects, so changing the end cannot move
    // the beginning.
    EXPECT_NE(fresh.EndDate(), fresh.BeginningDate());
    EXPECT_EQ(StructDateToAbsoluteTime(fresh.BeginningDate()), fresh.AbsoluteBeginningTime());
    EXPECT_GE(fresh.BeginningDate()->mMonth, 1);
    EXPECT_LE(fresh.BeginningDate()->mMonth, 12);
    EXPECT_GE(fresh.BeginningDate()->mYear, 2000);
    ASSERT_NE(fresh.GetRandomGenerator(), nullptr);
    // Two simulations alive at the same time do not share a generator.
    EXPECT_NE(fresh.GetRandomGenerator(), sim->GetRandomGenerator());
    // Local time on 1 January 2000 is one hour east of UTC.
    EXPECT_EQ(g_ZK_gmtoff, 3600);
}

TEST_F(Calendar, SettingDates)
{
    Begin(1, 1, 4, 0, 0, 0, DAY); // 2004
    EXPECT_TRUE(*sim->BeginningDate() == Date(2004, 1, 1, 0, 0, 0));
    // Midnight in Paris is 23:00 UTC of the day before, hence 3600 seconds less than midnight UTC
    // on 1 January 2004 (1072915200).
    EXPECT_EQ(sim->AbsoluteBeginningTime(), 1072911600);

    sim->Clock(12);
    sim->SetEndDate(1, 1, 2005);
    EXPECT_TRUE(*sim->EndDate() == Date(2005, 1, 1, 0, 0, 0));
    // 2004 is a leap year, so the span is 366 days, or 31622400 seconds. Added to 1072911600, it
    // gives the absolute end 1104534000.
    EXPECT_EQ(sim->EndTime(), 366 * 86400);
    EXPECT_EQ(sim->AbsoluteEndTime(), 1104534000);
    EXPECT_EQ(sim->EndClock(), 366);
    EXPECT_EQ(sim->Clock(), 12);

    // A new beginning puts the clock back to 0 and leaves the end alone.
    sim->SetBeginningDate(2, 1, 2004);
    EXPECT_EQ(sim->Clock(), 0);
    EXPECT_EQ(sim->EndClock(), 366);
    // The span still runs from 1 January although the beginning is now 2 January: the end figures
    // are not worked out again when the beginning moves.
    EXPECT_EQ(sim->EndTime(), 366 * 86400);

    // Two-digit years are of this century.
    sim->SetEndDate(31, 12, 99);
    EXPECT_EQ(sim->EndDate()->mYear, 2099);

    // Takes the day from the system clock and the time of day from the arguments, so the expected
    // date has to be built from today's local date.
    sim->SetThisDayBeginningDate(6, 30, 0);
    time_t now = time(nullptr);
    tm today;
    localtime_r(&now, &today);
    EXPECT_TRUE(*sim->BeginningDate() == Date(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday, 6, 30, 0));
    EXPECT_EQ(sim->AbsoluteBeginningTime(), StructDateToAbsoluteTime(sim->BeginningDate()));
}

// The span in seconds needs no unit, but ticks do. With the unit still at -1, the end clock keeps
// its initial value, the largest int.
TEST_F(Calendar, EndDateWithoutUnitLeavesTheEndClock)
{
    sim->SetBeginningDate(1, 1, 2004);
    sim->SetEndDate(31, 12, 99);
    EXPECT_EQ(sim->EndDate()->mYear, 2099);
    EXPECT_GT(sim->EndTime(), 0);
    EXPECT_EQ(sim->EndClock(), 2147483647);
}

TEST_F(Calendar, EndFarBeyondTheIntRangeIsUnbounded)
{
    Begin(1, 1, 2004, 0, 0, 0, SECOND);
    // The 95 years hold 34699 days, or 2997993600 seconds, more than an int can count. The end
    // clock stops at the largest int while EndTime() keeps the true span.
    sim->SetEndDate(1, 1, 2099);
    EXPECT_EQ(sim->EndClock(), 2147483647);
    EXPECT_GT(sim->EndTime(), 2147483647LL);
}

TEST_F(Calendar, DayTicksAcrossTheSpringChange)
{
    // The night of 30 to 31 March 2003 lasts 23 hours.
    Begin(30, 3, 2003, 0, 0, 0, DAY);
    // 23 hours of 3600 seconds. A plain division by 86400 would give 0 ticks, yet the calendar has
    // moved on by one day.
    EXPECT_EQ(DateToRelativeTime(31, 3, 2003, 0, 0, 0), 82800);
    EXPECT_EQ(DateToClockValue(31, 3, 2003, 0, 0, 0), 1);
    EXPECT_EQ(DateToClockValue(31, 3, 2003), 1);
    EXPECT_EQ(DateToClock(1, 4, 2003, 0, 0, 0), 2);
    EXPECT_EQ(Text(ClockValueToDate(1)), "2003-03-31 00:00:00");
    EXPECT_EQ(Text(ClockToDate(2)), "2003-04-01 00:00:00");
    EXPECT_EQ(TimeIntervalToClockNumber(82800), 1);
    // One full day and one short day make 47 hours and still count as two ticks.
    EXPECT_EQ(TimeIntervalToClockNumber(86400 + 82800), 2);
    // One second less than 23 hours is no longer taken for a day, which fixes the lower edge of
    // the correction.
    EXPECT_EQ(TimeIntervalToClockNumber(82799), 0);
}

TEST_F(Calendar, DayTicksAcrossTheAutumnChange)
{
    // 26 October 2003 lasts 25 hours: no correction is needed.
    Begin(25, 10, 2003, 12, 0, 0, DAY);
    // Noon to noon takes in the repeated hour: 25 hours, or 90000 seconds. Dividing by 86400 and
    // dropping the remainder already gives 1.
    EXPECT_EQ(DateToRelativeTime(26, 10, 2003, 12, 0, 0), 90000);
    EXPECT_EQ(DateToClockValue(26, 10, 2003, 12, 0, 0), 1);
    EXPECT_EQ(DateToClockValue(27, 10, 2003, 12, 0, 0), 2);
    // A tick is a calendar day: the time of day stays that of the beginning.
    EXPECT_EQ(Text(ClockValueToDate(1)), "2003-10-26 12:00:00");
    EXPECT_EQ(Text(ClockValueToDate(2)), "2003-10-27 12:00:00");
    EXPECT_EQ(Text(ClockValueToDate(7)), "2003-11-01 12:00:00");
}

TEST_F(Calendar, HourTicksAcrossBothChanges)
{
    Begin(30, 3, 2003, 0, 0, 0, HOUR);
    // Tick 2 is 7200 real seconds after midnight, the instant at which the clocks jump from 02:00
    // to 03:00.
    EXPECT_EQ(Text(ClockValueToDate(2)), "2003-03-30 03:00:00"); // 02:00 does not exist
    EXPECT_EQ(Text(ClockValueToDate(3)), "2003-03-30 04:00:00");
    // 04:00 is 10800 real seconds after midnight, so the tick count is 3 and not 4.
    EXPECT_EQ(DateToClockValue(30, 3, 2003, 4, 0, 0), 3);

    Begin(26, 10, 2003, 0, 0, 0, HOUR);
    // 02:00 comes twice, first in summer time, then in winter time.
    EXPECT_EQ(Text(ClockValueToDate(2)), "2003-10-26 02:00:00");
    // Ticks 2 and 3 give the same text, so a local date in this hour does not tell which tick it
    // came from.
    EXPECT_EQ(Text(ClockValueToDate(3)), "2003-10-26 02:00:00");
    EXPECT_EQ(Text(ClockValueToDate(4)), "2003-10-26 03:00:00");
}

TEST_F(Calendar, IntervalsAndTicks)
{
    // One tick is now 2 hours, or 7200 seconds. Incomplete ticks are dropped: 14399 seconds give
    // 1.
    Begin(1, 1, 2004, 0, 0, 0, HOUR, 2);
    EXPECT_EQ(TimeIntervalToClockNumber(7199), 0);
    EXPECT_EQ(TimeIntervalToClockNumber(7200), 1);
    EXPECT_EQ(TimeIntervalToClockInterval(14399), 1);
    EXPECT_EQ(ClockNumberToTimeInterval(3), 21600);
    EXPECT_EQ(ClockIntervalToTimeInterval(3), 21600);
    EXPECT_EQ(ClockNumberToTimeInterval(3, 1, 2), 21600); // only DAY is corrected
    EXPECT_EQ(Text(ClockValueToDate(5)), "2004-01-01 10:00:00");

    const struct {
        TimeUnit unit;
        int quantity;
        long seconds;
        int ticks;
        // Worked out from the tick count, not from the original seconds, so the remainder is lost.
        // With 15 minutes to a tick, 3599 seconds give 3 ticks, and these give back 2700 seconds.
        long backToSeconds;
    } cases[] = {
        {DAY, 1, 86400 * 3 + 5, 3, 86400 * 3},
        {DAY, 2, 86400 * 3, 1, 86400 * 2},
        {DAY, 2, 86400 - 3600, 1, 86400 * 2}, // one hour short of a day counts it
        {MINUTE, 15, 3599, 3, 2700},
        {SECOND, 1, 1234567, 1234567, 1234567},
        {SECOND, 10, 1234567, 123456, 1234560},
    };
    for (const auto& c : cases) {
        // Changing the unit and quantity alone is enough here, because these conversions deal in
        // durations and not in dates.
        sim->ClockTimeUnit(c.unit);
        sim->ClockTimeUnitQuantity(c.quantity);
        EXPECT_EQ(TimeIntervalToClockNumber(c.seconds), c.ticks) << c.unit << " x" << c.quantity;
        EXPECT_EQ(ClockNumberToTimeInterval(c.ticks), c.backToSeconds) << c.unit << " x" << c.quantity;
    }

    sim->ClockTimeUnit(DAY);
    sim->ClockTimeUnitQuantity(1);
    EXPECT_EQ(ClockNumberToTimeInterval(2, 5, 5), 172800);
    // For DAY, the third argument minus the second is added as hours: 4 - 5 takes one hour off,
    // and 5 - 4 in the next call adds one.
    EXPECT_EQ(ClockNumberToTimeInterval(2, 5, 4), 172800 - 3600);
    EXPECT_EQ(ClockIntervalToTimeInterval(2, 4, 5), 172800 + 3600);

    // Ticks to seconds cannot overflow.
    sim->ClockTimeUnitQuantity(1000);
    // The product is 172800000000000000, far beyond 32 bits, so the multiplication must be done in
    // a 64-bit type. The L suffix does the same for the expected value.
    EXPECT_EQ(ClockNumberToTimeInterval(2000000000), 2000000000L * 1000 * 86400);

    // An unknown unit gives its own code back, and no tick count.
    sim->ClockTimeUnit(static_cast<TimeUnit>(-1));
    EXPECT_EQ(ClockNumberToTimeInterval(3), -1);
    EXPECT_EQ(TimeIntervalToClockNumber(3600), -9);
}

TEST_F(Calendar, DatesBeforeTheBeginningAndNegativeClocks)
{
    // The date tried below, 29 March 23:59:59, is a single second before this beginning.
    Begin(30, 3, 2003, 0, 0, 0, DAY);
    const std::string warning = "\n!!! Erreur dans 'DateToClockValue' : (29 3 2003 23 59 59) :\n"
                                "    la date est antérieure à la date de début de la simulation.";

    // Silent without "-Warn".
    EXPECT_EQ(zk_test::CaptureStdout([] { EXPECT_EQ(DateToClockValue(29, 3, 2003, 23, 59, 59), -9); }), "");

    // This switch is global and outlives the test, so it is put back to 0 below. Left on, it would
    // add warnings to output captured by later tests. The return value is -9 whether it is on or
    // off.
    g_ZK_TraceWarnings = 1;
    EXPECT_EQ(zk_test::CaptureStdout([] { EXPECT_EQ(DateToClockValue(29, 3, 2003, 23, 59, 59), -9); }), warning);
    EXPECT_EQ(zk_test::CaptureStdout([] { EXPECT_EQ(DateToRelativeTime(29, 3, 2003, 23, 59, 59), -9); }),
              "\n!!! Erreur dans 'DateToRelativeTime' : (29 3 2003 23 59 59) :\n"
              "    la date est antérieure à la date de début de la simulation.");
    // The caller's tm is normalised in place (0 March is 28 February), and
    // the warning names the normalised date.
    tm t{};
    // In a tm, years count from 1900 and months from 0, so 103 and 2 mean March 2003.
    t.tm_year = 103;
    t.tm_mon = 2;
    t.tm_mday = 0;
    t.tm_hour = 12;
    // Leaves the choice between summer and winter time to the library instead of forcing one.
    t.tm_isdst = -1;
    EXPECT_EQ(zk_test::CaptureStdout([&] { EXPECT_EQ(StructTmToClockValue(&t), -9); }),
              "\n!!! Erreur dans 'StructTmToClockValue' : (28 2 2003 12 0 0) :\n"
              "    la date est antérieure à la date de début de la simulation.");
    g_ZK_TraceWarnings = 0;

    // The beginning itself is a valid date and gives tick 0; the refusal starts one second
    // earlier.
    EXPECT_EQ(DateToClockValue(30, 3, 2003, 0, 0, 0), 0);
    tm inMay{};
    inMay.tm_year = 103;
    inMay.tm_mon = 4;
    inMay.tm_mday = 1;
    inMay.tm_isdst = -1;
    // Two days lead to 1 April and 30 more to 1 May. The elapsed time is an hour short of 32 days
    // because of the spring change, yet the count is 32.
    EXPECT_EQ(StructTmToClockValue(&inMay), 32);

    // Here a negative clock gives a date full of -9 and the run goes on, whereas ClockValueToTm()
    // and ClockValueToStringISO() end the run for the same input.
    EXPECT_EQ(Text(ClockValueToDate(-1)), "-9--9--9 -9:-9:-9");
    EXPECT_EQ(ClockValueToDays(-1), -9);
}

// Day numbers start at 1 on the day of the beginning, so with a one-day tick the number is the
// clock plus 1. The cases cross ends of years and a 29 February, where a simple difference between
// days of the year would fail.
TEST_F(Calendar, DayNumbers)
{
    const struct {
        int day, month, year;
        int clock;
        int dayNumber;
    } cases[] = {
        {30, 3, 2003, 0, 1},
        {31, 12, 2003, 1, 2},          // into the next year
        {1, 1, 2003, 365 + 366, 732},  // two years, 2004 a leap year
        {1, 1, 2003, 364, 365},        // 31 December 2003
        {28, 2, 2004, 2, 3},           // 29 February and 1 March 2004
        {1, 3, 1999, 3650, 3651},      // across ten years
    };
    for (const auto& c : cases) {
        Begin(c.day, c.month, c.year, 0, 0, 0, DAY);
        EXPECT_EQ(ClockValueToDays(c.clock), c.dayNumber) << c.day << "/" << c.month << "/" << c.year;
        EXPECT_EQ(ClockToDays(c.clock), c.dayNumber);
    }
    // With hours, the day number counts calendar days, not whole 24 hours.
    Begin(1, 1, 2004, 23, 0, 0, HOUR);
    EXPECT_EQ(ClockValueToDays(0), 1);
    // One hour after 23:00 is midnight, already the second day. Tick 25 reaches midnight again and
    // opens the third.
    EXPECT_EQ(ClockValueToDays(1), 2);
    EXPECT_EQ(ClockValueToDays(25), 3);
}

TEST_F(Calendar, ClockToTmAndIsoText)
{
    Begin(1, 9, 2004, 0, 0, 0, SECOND);
    // The caller owns the tm returned and must delete it. The ISO text below is an array and needs
    // the array form of unique_ptr.
    std::unique_ptr<tm> t(ClockValueToTm(374649));
    EXPECT_EQ(t->tm_mday, 5);
    EXPECT_EQ(t->tm_hour, 8);
    // tm_yday counts from 0, so the 249th day of the year appears as 248.
    EXPECT_EQ(t->tm_yday, 248);
    std::unique_ptr<tm> same(ClockToTm(374649));
    EXPECT_EQ(mktime(same.get()), mktime(t.get()));
    std::unique_ptr<char[]> iso(ClockValueToStringISO(374649));
    // The offset is that of the date itself: +02:00 in September, although the zone is one hour
    // east of UTC in winter.
    EXPECT_STREQ(iso.get(), "2004-09-05T08:04:09+02:00");

    sim->Clock(374649);
    std::unique_ptr<tm> current(sim->CurrentTmDate());
    EXPECT_EQ(current->tm_min, 4);
    EXPECT_EQ(current->tm_sec, 9);

    // A very large DAY clock stays a valid date.
    Begin(1, 1, 2000, 0, 0, 0, DAY);
    // 400 Gregorian years hold exactly 146097 days, so the date returns to 1 January.
    EXPECT_EQ(Text(ClockValueToDate(146097)), "2400-01-01 00:00:00");
    // The largest int, taken as days, is about 5.88 million years, so the year starts with 58.
    // Checking two digits is enough to show that nothing wrapped round.
    EXPECT_EQ(Text(ClockValueToDate(2147483647)).substr(0, 2), "58");
}

// GoogleTest runs suites whose name ends in DeathTest before the others, which is why the fixture
// has this second name.
TEST_F(CalendarDeathTest, NegativeClockOrUnknownUnitEndsTheRun)
{
    Begin(1, 1, 2004, 0, 0, 0, DAY);
    ZK_EXPECT_FATAL(ClockValueToTm(-3), "\n!!!============== BadClockValueForTm =============="
                                        "\n!!! On cherche à établir une date calendaire,\n"
                                        "    avec une valeur d'horloge négative : -3.");
    ZK_EXPECT_FATAL_REPORT(ClockValueToStringISO(-1), "BadClockValueForTm", "avec une valeur d'horloge négative : -1.");
    // A new simulation has unit -1. Clock 0 is valid in itself, so it is the unit alone that ends
    // the run.
    ZK_EXPECT_FATAL(
        {
            Simulation unset;
            pCurrentSim = &unset;
            ClockValueToDate(0);
        },
        "\n!!!============== BadClockTimeUnit =============="
        "\n!!! L'unité de temps déclarée (-1) n'est pas gérée par le système.\n"
        "    Les unités valides sont : SECOND MINUTE HOUR DAY.");
    ZK_EXPECT_FATAL_REPORT(
        {
            sim->ClockTimeUnit(static_cast<TimeUnit>(7));
            ClockValueToTm(0);
        }, "BadClockTimeUnit",
        "L'unité de temps déclarée (7) n'est pas gérée par le système.");
}

// --- the date writers ------------------------------------------------------------

namespace {

// 5 September 2004 08:04:09 (summer time), counted in seconds from
// 1 September 2004 00:00: day 249 of the year, day 5 of the simulation.
const int kClock = 374649;

// What the file writer writes into a file.
std::string PrintedToFile(int clock, TimeType layout)
{
    FILE* f = tmpfile();
    PrintDateFromClock(f, clock, layout);
    // Switching one stream from writing to reading requires a flush or a repositioning in between,
    // and reading must start again at the first byte.
    fflush(f);
    rewind(f);
    std::string text;
    // The character is kept in an int, so that EOF stays distinct from every byte value.
    for (int c = fgetc(f); c != EOF; c = fgetc(f))
        text += static_cast<char>(c);
    fclose(f);
    return text;
}

std::string Protocol(int clock, TimeType layout)
{
    std::ostringstream out;
    OutputDateFromClock(clock, layout, out);
    return out.str();
}

// This writer takes no stream and prints to standard output, so its text has to be captured there.
std::string Traced(int clock, TimeType layout)
{
    return zk_test::CaptureStdout([&] { TraceDateFromClock(clock, layout); });
}

} // namespace

TEST_F(Calendar, WritersGoldenTexts)
{
    Begin(1, 9, 2004, 0, 0, 0, SECOND);
    // The same layout gives a different text in each writer: tabs in the file, labels and
    // separators in the stream, zero padding in the trace. Layout 1 counts the day within the year
    // (249) and layout 3 the day within the simulation (5).
    const struct {
        int clock;
        TimeType layout;
        const char* file;
        const char* protocol;
        const char* trace;
    } cases[] = {
        {kClock, 0, "\t374649", "374649", "374649"},
        {kClock, 1, "\t4\t8\t249", "min : ; 4 ; h : ; 8 ; jour : ; 249 | ", "04min 08h j : 249"},
        {kClock, 2, "\t249\t8\t4", "jour 249 ; 8h4' | ", "j : 249 04min 08h"},
        {kClock, 3, "\t5\t8\t4", "jour 5 ; 8h4' | ", "jour 5 08h 04min"},
        {kClock, 4, "\t8\t5\t9", "h : ; 8 ; j : ; 5 ; m : ; 9 | ", "08H 05/09"},
        {kClock, 5, "\t5\t9\t2004", "j : ; 5 ; m : ; 9 ; a : ; 2004 ;  | ", "05/09/2004"},
        {kClock, 6, "\t2004-09-05 08:04:09", "2004-09-05 08:04:09", "2004-09-05 08:04:09"},
        // 31 December 2004 18:40:30, nothing to pad.
        {10525230, 1, "\t40\t18\t366", "min : ; 40 ; h : ; 18 ; jour : ; 366 | ", "40min 18h j : 366"},
        {10525230, 3, "\t122\t18\t40", "jour 122 ; 18h40' | ", "jour 122 18h 40min"},
        {10525230, 4, "\t18\t31\t12", "h : ; 18 ; j : ; 31 ; m : ; 12 | ", "18H 31/12"},
        {10525230, 6, "\t2004-12-31 18:40:30", "2004-12-31 18:40:30", "2004-12-31 18:40:30"},
        // No date: every layout, even one the writers do not have.
        {-1, 0, "\tNot a Date", "\tNot a Date | ", "\tNot a Date\n"},
        {-1, 6, "\tNot a Date", "\tNot a Date | ", "\tNot a Date\n"},
        {-5, 9, "\tNot a Date", "\tNot a Date | ", "\tNot a Date\n"},
    };
    // Clock 10525230 is 121 days plus 18:40:30, or 10521630 seconds, plus the 3600 seconds of the
    // hour repeated in October.
    for (const auto& c : cases) {
        EXPECT_EQ(PrintedToFile(c.clock, c.layout), c.file) << c.clock << " layout " << c.layout;
        EXPECT_EQ(Protocol(c.clock, c.layout), c.protocol) << c.clock << " layout " << c.layout;
        EXPECT_EQ(Traced(c.clock, c.layout), c.trace) << c.clock << " layout " << c.layout;
    }
    // One tab and ten letters: the file gets neither the separator of the stream writer nor the
    // newline of the trace.
    EXPECT_EQ(PrintedToFile(-1, 0).size(), 11u);
}

TEST_F(Calendar, UnknownLayoutWritesAnErrorLineAndTheRunGoesOn)
{
    Begin(1, 9, 2004, 0, 0, 0, SECOND);
    // Layouts 0 to 6 exist, so 7 is the first value past the end.
    for (TimeType layout : {7, -1, 100}) {
        // The file writer's notice goes to standard output, nothing to the
        // file or to standard error.
        std::string file;
        ::testing::internal::CaptureStderr();
        // The file text is stored from inside the captured call, so a single call shows both what
        // was printed and what reached the file.
        std::string out = zk_test::CaptureStdout([&] { file = PrintedToFile(kClock, layout); });
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(out, "\n!!! PrintDate : format de date inconnu\n");
        EXPECT_EQ(file, "");

        ::testing::internal::CaptureStderr();
        std::string protocol = Protocol(kClock, layout);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "\n!!! OutputDate : format de date inconnu\n");
        EXPECT_EQ(protocol, "");

        ::testing::internal::CaptureStderr();
        // The trace reports under the same name as the stream writer and on standard error, so its
        // captured standard output stays empty.
        std::string trace = Traced(kClock, layout);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "\n!!! OutputDate : format de date inconnu\n");
        EXPECT_EQ(trace, "");
    }
    // A refused layout leaves nothing behind that disturbs the next valid call.
    EXPECT_EQ(Protocol(kClock, 6), "2004-09-05 08:04:09");
}

// Layout 0 writes the bare tick count and converts no date, so the unset unit, which would end the
// run in a date conversion, does no harm.
TEST_F(Calendar, LayoutZeroNeedsNoUnit)
{
    sim->ClockTimeUnit(static_cast<TimeUnit>(-1));
    EXPECT_EQ(PrintedToFile(42, 0), "\t42");
    EXPECT_EQ(Protocol(42, 0), "42");
    EXPECT_EQ(Traced(42, 0), "42");
}

TEST_F(Calendar, StandardOutputWritersKeepTheirOrderWithPrintf)
{
    Begin(1, 9, 2004, 0, 0, 0, SECOND);
    std::string out = zk_test::CaptureStdout([] {
        printf("<");
        CoutDateFromClock(kClock, 2);
        printf("|");
        CoutDate(kClock, 0);
        TraceDateFromClock(kClock, 5);
        printf(">");
    });
    // No separator follows layout 0, so 374649 and 05/09/2004 run together. Any buffering that
    // differed between the writers and printf would change this order.
    EXPECT_EQ(out, "<jour 249 ; 8h4' | |37464905/09/2004>");
}

TEST_F(Calendar, LayoutSixReusesTheSharedBuffer)
{
    Begin(1, 9, 2004, 0, 0, 0, SECOND);
    Date d(2000, 1, 5, 8, 4, 9);
    // The pointer refers to a buffer shared with the writers, so a caller that needs the text
    // later must copy it before the next date is formatted.
    const char* text = StructDateToChar(&d);
    EXPECT_STREQ(text, "5/01/2000 8h4'9''");
    EXPECT_EQ(Protocol(kClock, 6), "2004-09-05 08:04:09");
    EXPECT_STREQ(text, "2004-09-05 08:04:09"); // overwritten by the writer
}

// Name lookups need no current simulation, so this is a plain TEST without the fixture.
TEST(CalendarNames, MonthsAndUnits)
{
    const char* months[] = {"JAN", "FEV", "MRS", "AVR", "MAI", "JUN", "JUL", "AOU", "SEP", "OCT", "NOV", "DEC"};
    for (int m = 1; m <= 12; m++) {
        EXPECT_EQ(IndexMonth(months[m - 1]), m);
        EXPECT_STREQ(MonthToChar(m), months[m - 1]);
    }
    // The names are the French ones, so FEV is known and FEB is not. Case matters too, and a null
    // pointer gives the same -9 instead of being read.
    EXPECT_EQ(IndexMonth("FEB"), -9);
    EXPECT_EQ(IndexMonth("jan"), -9);
    EXPECT_EQ(IndexMonth(nullptr), -9);
    EXPECT_STREQ(MonthToChar(0), "???");
    EXPECT_STREQ(MonthToChar(13), "???");

    const struct {
        const char* name;
        TimeUnit unit;
    } units[] = {{"DAY", DAY}, {"HOUR", HOUR}, {"MINUTE", MINUTE}, {"SECOND", SECOND}};
    for (const auto& u : units) {
        EXPECT_EQ(IndexUnite(u.name), u.unit);
        EXPECT_STREQ(TimeUnitToChar(u.unit), u.name);
    }
    EXPECT_EQ(IndexUnite("WEEK"), -9);
    EXPECT_STREQ(TimeUnitToChar(static_cast<TimeUnit>(-1)), "???");
    // The four known units have names; both the unset value -1 and a value outside the set fall
    // back to the placeholder text.
    EXPECT_STREQ(TimeUnitToChar(static_cast<TimeUnit>(4)), "???");
    Z_DefineMonitors(); // nothing to define, nothing to see
}
