/*
 * Checks the conversions between Date, tm, ISO 8601 text, display text and seconds since 1970 by
 * comparing each result with a fixed text or number. Local conversions depend on the process time
 * zone, so the tests that need one run on a fixture that sets TZ first, while the UTC test
 * switches zones itself. Functions that answer a tm, a Date or a separate text give the caller a
 * heap object, held here in unique_ptr. StructDateToChar and StructTmToStringISO write into the
 * one buffer gTimeString instead, so a text needed after the next call is copied into a
 * std::string.
 */
#include "kernel/engine/CoreTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "support/TimeZone.h"

namespace {

using zk_test::kParis;

// Changing TZ is not enough by itself: tzset makes the C library read it again. The zone then
// holds for the whole process until the next call.
void UseTimeZone(const char* zone)
{
    setenv("TZ", zone, 1);
    tzset();
}

// Sets the zone again before each test, because UtcDates leaves the process in another one.
class LocalDates : public ::testing::Test {
protected:
    void SetUp() override { UseTimeZone(kParis); }
};

// A tm of 5 September 2004 08:04:09 with the given UTC offset.
tm September5(long gmtoff)
{
    tm t;
    // Clears the fields not set below too, such as tm_isdst and tm_wday, which would otherwise
    // hold indeterminate values.
    std::memset(&t, 0, sizeof t);
    // tm counts years from 1900 and months from 0, so 104 is 2004 and month 8 is September.
    t.tm_year = 104;
    t.tm_mon = 8;
    t.tm_mday = 5;
    t.tm_hour = 8;
    t.tm_min = 4;
    t.tm_sec = 9;
    t.tm_gmtoff = gmtoff;
    return t;
}

} // namespace

TEST(DateRecord, CopiesAndComparesAllSixFields)
{
    Date d(2004, 9, 5, 8, 4, 9);
    Date copy(d);
    EXPECT_TRUE(copy == d);
    // Changes one field at a time in a fresh copy, so a comparison that forgot a field fails with
    // that field's index in the message.
    for (int field = 0; field < 6; field++) {
        Date other(d);
        int* fields[] = {&other.mYear, &other.mMonth, &other.mDay, &other.mHour, &other.mMinute, &other.mSecond};
        *fields[field] += 1;
        EXPECT_FALSE(other == d) << "field " << field;
    }
}

TEST(DateTexts, StructDateToCharPadsOnlyTheMonth)
{
    // Day, hour, minute and second are single digits here, so any padding beside the month's would
    // show.
    Date d(2000, 1, 5, 8, 4, 9);
    EXPECT_STREQ(StructDateToChar(&d), "5/01/2000 8h4'9''");
    Date later(2011, 12, 25, 23, 59, 30);
    EXPECT_STREQ(StructDateToChar(&later), "25/12/2011 23h59'30''");
}

TEST(DateTexts, StructTmToStringISOWritesTheOffsetOfEitherSign)
{
    const struct {
        long gmtoff;
        const char* expected;
    } cases[] = {
        {-3600, "2004-09-05T08:04:09-01:00"},
        {3600, "2004-09-05T08:04:09+01:00"},
        {-36000, "2004-09-05T08:04:09-10:00"},
        {0, "2004-09-05T08:04:09+00:00"},
        // Zones off the whole hour keep their minutes.
        {19800, "2004-09-05T08:04:09+05:30"},
        {-12600, "2004-09-05T08:04:09-03:30"},
    };
    for (const auto& c : cases) {
        tm t = September5(c.gmtoff);
        EXPECT_STREQ(StructTmToStringISO(&t), c.expected) << c.gmtoff;
        // This text is a heap array of its own, to be freed with delete[], and must not be the
        // shared buffer that the call above filled.
        std::unique_ptr<char[]> copy(StringISOFromStructTm(&t));
        EXPECT_STREQ(copy.get(), c.expected);
        EXPECT_NE(copy.get(), gTimeString);
    }
}

TEST_F(LocalDates, StringISOToTmReadsOffsetsOfBothSigns)
{
    const struct {
        const char* text;
        // Seconds east of UTC, with the sign covering the minutes too: -03:30 is -(3 * 3600 + 30 *
        // 60) = -12600. A text ending in Z or without an offset gives 0, not the Paris offset.
        long gmtoff;
    } cases[] = {
        {"2004-09-05T08:04:09+02:00", 7200},
        {"2004-09-05T08:04:09-01:00", -3600},
        {"2004-09-05T08:04:09-10:00", -36000},
        {"2004-09-05T08:04:09+05:30", 19800},
        {"2004-09-05T08:04:09-03:30", -12600},
        {"2004-09-05T08:04:09Z", 0},
        {"2004-09-05T08:04:09", 0},
    };
    for (const auto& c : cases) {
        std::unique_ptr<tm> t(StringISOToTm(c.text));
        ASSERT_NE(t, nullptr) << c.text;
        EXPECT_EQ(t->tm_year, 104) << c.text;
        EXPECT_EQ(t->tm_mon, 8) << c.text;
        EXPECT_EQ(t->tm_mday, 5) << c.text;
        EXPECT_EQ(t->tm_hour, 8) << c.text;
        EXPECT_EQ(t->tm_min, 4) << c.text;
        EXPECT_EQ(t->tm_sec, 9) << c.text;
        EXPECT_EQ(t->tm_gmtoff, c.gmtoff) << c.text;
    }
}

TEST_F(LocalDates, IsoTextsReadBackAsWritten)
{
    // Includes offsets with minutes: 20700 is +05:45 and -9000 is -02:30.
    for (long gmtoff : {7200L, 3600L, 0L, -3600L, -18000L, -36000L, 20700L, -9000L}) {
        tm t = September5(gmtoff);
        // Must be a std::string: the second StructTmToStringISO call below writes over the same
        // buffer, and the comparison would otherwise set the new text against itself.
        std::string text = StructTmToStringISO(&t);
        std::unique_ptr<tm> back(StringISOToTm(text.c_str()));
        ASSERT_NE(back, nullptr) << text;
        EXPECT_EQ(StructTmToStringISO(back.get()), text);
    }
}

TEST_F(LocalDates, StringISOToTmRefusesWhatIsNoIsoText)
{
    // Starts with a valid text of 25 characters and goes on to 85, so only the excess length can
    // be the ground for refusal.
    const std::string tooLong = "2004-09-05T08:04:09+02:00" + std::string(60, ' ');
    for (const char* text : {"", "2004-09-05 08:04:09+02:00", "2004-09-05", "2004-09-05T08:04:09+", "2004-09-05T08:04:09+02:00x",
                             "2004-09-05T08:04:09*02:00", tooLong.c_str()})
        EXPECT_EQ(StringISOToTm(text), nullptr) << "'" << text << "'";
    EXPECT_EQ(StringISOToTm(nullptr), nullptr);
}

TEST_F(LocalDates, StringISOToTmKeepsTheWrittenHourInTheSpringGap)
{
    // 02:30 does not exist on 28 March 2004 in Paris; mktime moves it, the
    // written hour stays.
    std::unique_ptr<tm> t(StringISOToTm("2004-03-28T02:30:00+01:00"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tm_hour, 2);
    EXPECT_EQ(t->tm_min, 30);
    // The offset also stays as written, 3600 for +01:00.
    EXPECT_EQ(t->tm_gmtoff, 3600);
}

TEST_F(LocalDates, AbsoluteTimesOfLocalAndUtcDates)
{
    EXPECT_EQ(DateToAbsoluteTime(1, 1, 2000, 0, 0, 0), 946681200);  // 23:00 UTC the day before
    EXPECT_EQ(DateToAbsoluteTime(5, 9, 2004, 8, 4, 9), 1094364249); // summer time: 06:04:09 UTC
    EXPECT_EQ(UTCDateToAbsoluteTime(1, 1, 2000, 0, 0, 0), 946684800);
    EXPECT_EQ(UTCDateToAbsoluteTime(5, 9, 2004, 8, 4, 9), 1094371449);
    // A sum of hours past midnight goes to the next day.
    EXPECT_EQ(UTCDateToAbsoluteTime(31, 12, 1999, 24, 0, 0), 946684800);

    // The Date constructor takes the year first, whereas the functions above take day, month,
    // year.
    Date d(2004, 9, 5, 8, 4, 9);
    EXPECT_EQ(DateToAbsoluteTime2(&d), 1094364249);
    EXPECT_EQ(StructDateToAbsoluteTime(&d), 1094364249);
    EXPECT_EQ(StructUTCDateToAbsoluteTime(&d), 1094371449);
}

TEST(UtcDates, AreExactInZonesOffTheWholeHour)
{
    // POSIX zone strings count westward, so IST-5:30 lies five and a half hours east of UTC and
    // HST10 ten hours west. The expected seconds stay the same in each zone, because the input is
    // already UTC.
    for (const char* zone : {"IST-5:30", "NST3:30NDT,M3.2.0,M11.1.0", kParis, "UTC0", "HST10"}) {
        UseTimeZone(zone);
        EXPECT_EQ(UTCDateToAbsoluteTime(1, 1, 2000, 0, 0, 0), 946684800) << zone;
        EXPECT_EQ(UTCDateToAbsoluteTime(5, 9, 2004, 8, 4, 9), 1094371449) << zone;
    }
    // The loop ended in HST10, so the zone is set again: 08:04:09 UTC plus 5:30 is 13:34:09.
    UseTimeZone("IST-5:30");
    EXPECT_STREQ(UTCDateToLocalStringISO(5, 9, 2004, 8, 4, 9), "2004-09-05T13:34:09+05:30");
}

TEST_F(LocalDates, IsoTextsBetweenLocalTimeAndUtc)
{
    EXPECT_STREQ(UTCDateToLocalStringISO(5, 9, 2004, 8, 4, 9), "2004-09-05T10:04:09+02:00");
    EXPECT_STREQ(UTCDateToLocalStringISO(5, 1, 2004, 8, 4, 9), "2004-01-05T09:04:09+01:00");

    // Goes the other way: 10:04:09 in Paris summer time is two hours ahead, hence 08:04:09 in UTC.
    std::unique_ptr<tm> local(DateToTm(5, 9, 2004, 10, 4, 9));
    EXPECT_STREQ(StructTmToStringISO(local.get()), "2004-09-05T10:04:09+02:00");
    EXPECT_STREQ(StructLocalTmToUTCStringISO(local.get()), "2004-09-05T08:04:09+00:00");
}

TEST_F(LocalDates, DateToTmNormalises)
{
    std::unique_ptr<tm> t(DateToTm(31, 4, 2004, 12, 0, 0)); // 31 April is 1 May
    EXPECT_EQ(t->tm_mday, 1);
    EXPECT_EQ(t->tm_mon, 4);
    EXPECT_EQ(t->tm_wday, 6); // a Saturday
    // tm_yday counts from 0, and 31 + 29 + 31 + 30 = 121 days precede 1 May in the leap year 2004.
    EXPECT_EQ(t->tm_yday, 121);
    EXPECT_EQ(t->tm_isdst, 1);
    EXPECT_EQ(t->tm_gmtoff, 7200);

    Date d(2004, 1, 5, 8, 4, 9);
    std::unique_ptr<tm> winter(StructDateToTm(&d));
    EXPECT_EQ(winter->tm_isdst, 0);
    EXPECT_EQ(winter->tm_gmtoff, 3600);
    std::unique_ptr<tm> same(DateToTm2(&d));
    EXPECT_EQ(mktime(same.get()), mktime(winter.get()));

    // A UTC tm keeps the given hour and a zero offset although the process zone is Paris.
    std::unique_ptr<tm> utc(UTCDateToTm(5, 9, 2004, 8, 4, 9));
    EXPECT_EQ(utc->tm_hour, 8);
    EXPECT_EQ(utc->tm_mday, 5);
    EXPECT_EQ(utc->tm_gmtoff, 0);
    EXPECT_STREQ(StructTmToStringISO(utc.get()), "2004-09-05T08:04:09+00:00");
    std::unique_ptr<tm> utc2(StructUTCDateToTm(&d));
    EXPECT_STREQ(StructTmToStringISO(utc2.get()), "2004-01-05T08:04:09+00:00");

    // The normalised day comes back, 1 May and not the 31 April first given, with year and month
    // in Date's own counting.
    std::unique_ptr<Date> back(StructTmToDate(t.get()));
    EXPECT_TRUE(*back == Date(2004, 5, 1, 12, 0, 0));
}

TEST_F(LocalDates, StructTmToCharAddsTheSummerSuffixOnlyWhenAsked)
{
    std::unique_ptr<tm> summer(DateToTm(5, 9, 2004, 8, 4, 9));
    std::unique_ptr<tm> winter(DateToTm(5, 1, 2004, 18, 40, 0));
    const struct {
        const tm* t;
        int flag;
        const char* expected;
    } cases[] = {
        {summer.get(), 1, "05/09/2004 08h04'09'' (heure d'été)"},
        {summer.get(), 0, "05/09/2004 08h04'09''"},
        {winter.get(), 1, "05/01/2004 18h40'00''"},
        {winter.get(), 0, "05/01/2004 18h40'00''"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(StructTmToChar(c.t, c.flag)), c.expected);
    // Without the second argument the suffix is left out, as with 0.
    EXPECT_STREQ(StructTmToChar(summer.get()), "05/09/2004 08h04'09''");
    // The suffix is ISO-8859-1: "été" is three bytes.
    const size_t head = std::strlen("05/09/2004 08h04'09'' (heure d'");
    // The four bytes after the head are the three of the accented word and the closing
    // parenthesis; in UTF-8 there would be six.
    EXPECT_EQ(std::strlen(StructTmToChar(summer.get(), 1)), head + 4);
}

TEST_F(LocalDates, EveryTextFunctionOverwritesTheSharedBuffer)
{
    Date d(2000, 1, 5, 8, 4, 9);
    char* first = StructDateToChar(&d);
    std::string kept = first;
    tm t = September5(3600);
    char* second = StructTmToStringISO(&t);
    EXPECT_EQ(first, gTimeString);
    EXPECT_EQ(second, gTimeString);
    EXPECT_STREQ(first, "2004-09-05T08:04:09+01:00"); // the first text is gone
    EXPECT_EQ(kept, "5/01/2000 8h4'9''");             // a copy keeps it
}

TEST_F(LocalDates, CurrentRealDateIsNow)
{
    // Reading the clock on both sides gives bounds that hold even if the second changes during the
    // call.
    time_t before = time(nullptr);
    std::unique_ptr<tm> now(CurrentRealDateToTm());
    time_t after = time(nullptr);
    // mktime reads the fields as local time, so the zone must be the one in which they were
    // filled.
    time_t at = mktime(now.get());
    EXPECT_LE(before, at);
    EXPECT_GE(after, at);
}
