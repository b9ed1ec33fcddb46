/*
 * Converts between calendar dates, seconds and clock values, and writes clock values as dates.
 * Dates become seconds since the simulation's beginning and then ticks through
 * SimulationIntervalToClockNumber; in the other direction FillSimulationClockTm turns a clock
 * value into a local tm, from which the writers take their fields. Most functions work on the
 * simulation that pCurrentSim points to, so it must be set before they are called. A DAY tick
 * follows the calendar while the other units are fixed numbers of seconds, and this is why
 * daylight-saving time needs care in several places.
 */
#include "kernel/engine/CoreSimTime.h"

#include <climits>
#include <cstring>
#include <iostream>
#include <ostream>

#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/EngineReporters.h"

int g_ZK_gmtoff = 0;

// Both separators are plain global pointers that OutputDateFromClock reads at each call, so
// repointing them changes its later output.
const char* majSep = " | ";
const char* minSep = " ; ";

namespace {

const long kSecondsPerDay = 86400;

// Seconds of one unit; 0 for an unknown unit.
long UnitSeconds(int unit)
{
    // The 0 for an unknown unit also serves as a signal: callers test for it before they divide or
    // multiply. The DAY value is the nominal length, which a day with a clock change does not
    // have.
    switch (unit) {
    case DAY:
        return kSecondsPerDay;
    case HOUR:
        return 3600;
    case MINUTE:
        return 60;
    case SECOND:
        return 1;
    default:
        return 0;
    }
}

// Returns only the prefix; the caller prints the number right after it, so 7 comes out as 07 and
// 12 stays 12.
const char* Pad2(int n)
{
    return n < 10 ? "0" : "";
}

// An int count of ticks, saturated at the ends of the int range.
int ClampToInt(long long n)
{
    // Takes a long long so that callers can do their arithmetic in the wider type first:
    // 3000000000 gives Z_INTMAX instead of wrapping. The lower test also catches INT_MIN itself.
    if (n > INT_MAX)
        return Z_INTMAX;
    if (n < INT_MIN + 1)
        return Z_INTMIN;
    return static_cast<int>(n);
}

// The local broken-down time of the beginning.
tm BeginningTm(const Simulation& sim)
{
    time_t begin = sim.AbsoluteBeginningTime();
    tm t;
    localtime_r(&begin, &t);
    return t;
}

// The local date of a clock value of the current simulation.
void FillClockTm(int clock, tm* t)
{
    FillSimulationClockTm(*pCurrentSim, clock, t);
}

} // namespace

// The local date of a clock value that is 0 or more, in a tm of the caller's.
// DAY moves the day of the month, so that a tick is a calendar day and the
// time of day stays that of the beginning; the other units add seconds.
void FillSimulationClockTm(const Simulation& sim, int clock, tm* t)
{
    int unit = sim.ClockTimeUnit();
    // The clock is widened before the product, which could exceed an int for a large clock and
    // quantity.
    long long ticks = static_cast<long long>(clock) * sim.ClockTimeUnitQuantity();
    switch (unit) {
    case DAY: {
        *t = BeginningTm(sim);
        // The Gregorian calendar repeats every 400 years (146097 days): whole
        // cycles go to the year, so that the day of the month stays an int.
        long long cycles = ticks / 146097;
        // For example, 150000 ticks make one cycle: the year moves by 400 and the remaining 3903
        // days go to the day of the month.
        t->tm_year = static_cast<int>(t->tm_year + 400 * cycles);
        t->tm_mday = static_cast<int>(t->tm_mday + ticks % 146097);
        // The copied tm still has the daylight-saving flag of the beginning. With -1 mktime works
        // out the flag for the target date; keeping the old one could move the time of day by an
        // hour.
        t->tm_isdst = -1;
        // Normalises the overlong day of the month, so 32 January becomes 1 February, and
        // recomputes tm_yday, which the day counts rely on.
        mktime(t);
        break;
    }
    case HOUR:
    case MINUTE:
    case SECOND: {
        // These units count elapsed seconds, so the time of day can shift: from midnight, 24
        // one-hour ticks across a 23-hour day end at 01:00.
        time_t at = sim.AbsoluteBeginningTime() + static_cast<time_t>(ticks * UnitSeconds(unit));
        localtime_r(&at, t);
        break;
    }
    default:
        BadClockTimeUnit(static_cast<TimeUnit>(unit));
    }
}

int SimulationIntervalToClockNumber(const Simulation& sim, long seconds)
{
    long quantity = sim.ClockTimeUnitQuantity();
    long unit = UnitSeconds(sim.ClockTimeUnit());
    // Both values are divisors below, so this test must come first.
    if (unit == 0 || quantity < 1)
        return Z_INT_UNSIGNIFICANT;
    // Partial ticks are dropped: with 15-minute ticks, 3600 seconds give 3600 / 15 / 60 = 4, and
    // 1799 seconds give 1. With one-day ticks, two days of which one has 23 hours last 169200
    // seconds; the division gives 1 and the correction below makes it 2. A 25-hour day needs none,
    // as its extra hour is dropped.
    long long ticks = seconds / quantity / unit;
    // A day of 23 hours (daylight-saving time starts) still counts as a day.
    if (unit == kSecondsPerDay && seconds % kSecondsPerDay == 82800)
        ticks += 1;
    return ClampToInt(ticks);
}

namespace {

bool IsLeap(int year)
{
    // Century years are leap only when divisible by 400: 2000 is, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// 0-based day of the year of 31 December.
int LastDayOfYear(int year)
{
    return IsLeap(year) ? 365 : 364;
}

// The fields of a written date, taken from the clock's local date.
struct DateFields {
    int yday;     // day of the year, from 1
    int days;     // day number (ClockValueToDays), computed only for layout 3
    int year, month, mday, hour, minute, second;
};

// Shifts the tm fields to their written form: month and day of the year count from 1, and the year
// is complete. The day number needs two more date conversions, so it is computed for layout 3
// alone.
DateFields FieldsOf(int clock, TimeType layout)
{
    tm t;
    FillClockTm(clock, &t);
    DateFields f;
    f.yday = t.tm_yday + 1;
    f.days = layout == 3 ? ClockValueToDays(clock) : 0;
    f.year = t.tm_year + 1900;
    f.month = t.tm_mon + 1;
    f.mday = t.tm_mday;
    f.hour = t.tm_hour;
    f.minute = t.tm_min;
    f.second = t.tm_sec;
    return f;
}

// Layout 6 without its tab, into gTimeString.
const char* Layout6(const DateFields& f)
{
    // Gives text such as 2024-03-07 09:05:00. The result lives in the shared gTimeString, so the
    // next call overwrites it and callers print it at once.
    snprintf(gTimeString, sizeof gTimeString, "%d-%s%d-%s%d %s%d:%s%d:%s%d", f.year, Pad2(f.month), f.month,
             Pad2(f.mday), f.mday, Pad2(f.hour), f.hour, Pad2(f.minute), f.minute, Pad2(f.second), f.second);
    return gTimeString;
}

bool IsKnownLayout(TimeType layout)
{
    return layout >= 0 && layout <= 6;
}

// The notice of a layout that the writer does not have, on `stream`
// (standard output for the file writer, standard error for the others).
void UnknownLayout(const char* writer, FILE* stream)
{
    // Pushes out buffered standard output first, so that a notice on standard error appears after
    // the text written before it.
    fflush(stdout);
    fprintf(stream, "\n!!! %s : format de date inconnu\n", writer);
}

} // namespace

// --- dates to clock values ------------------------------------------------------

long DateToRelativeTime(int day, int month, int year, int hour, int minute, int second)
{
    // The result is in seconds, not ticks. The beginning itself gives 0; an earlier date is
    // reported through BadDate and gives Z_INT_UNSIGNIFICANT.
    long difference = static_cast<long>(DateToAbsoluteTime(day, month, year, hour, minute, second) -
                                        pCurrentSim->AbsoluteBeginningTime());
    if (difference < 0) {
        BadDate("DateToRelativeTime", day, month, year, hour, minute, second);
        return Z_INT_UNSIGNIFICANT;
    }
    return difference;
}

int DateToClockValue(int day, int month, int year, int hour, int minute, int second)
{
    // The same difference as in DateToRelativeTime, but turned into ticks, with a date inside a
    // tick rounded down: with one-hour ticks, 90 minutes after the beginning is clock 1.
    long difference = static_cast<long>(DateToAbsoluteTime(day, month, year, hour, minute, second) -
                                        pCurrentSim->AbsoluteBeginningTime());
    if (difference < 0) {
        BadDate("DateToClockValue", day, month, year, hour, minute, second);
        return Z_INT_UNSIGNIFICANT;
    }
    return TimeIntervalToClockNumber(difference);
}

int DateToClock(int day, int month, int year, int hour, int minute, int second)
{
    return DateToClockValue(day, month, year, hour, minute, second);
}

int DateToClockValue(int day, int month, int year)
{
    // Midnight can lie before the beginning: if the simulation starts at 08:00, the date of its
    // first day is refused as too early.
    return DateToClockValue(day, month, year, 0, 0, 0);
}

int StructTmToClockValue(tm* t)
{
    // mktime normalises the caller's tm in place, so *t may change, and a report below shows the
    // normalised fields.
    long difference = static_cast<long>(mktime(t) - pCurrentSim->AbsoluteBeginningTime());
    if (difference < 0) {
        BadDate("StructTmToClockValue", t->tm_mday, t->tm_mon + 1, t->tm_year + 1900, t->tm_hour, t->tm_min,
                t->tm_sec);
        return Z_INT_UNSIGNIFICANT;
    }
    return TimeIntervalToClockNumber(difference);
}

// --- intervals ------------------------------------------------------------------

int ClockAfter(int clock, int ticks)
{
    // The sum is made in long long and then saturated, so a clock near the end of the range stops
    // at Z_INTMAX instead of turning negative.
    return ClampToInt(static_cast<long long>(clock) + ticks);
}

int TimeIntervalToClockNumber(long seconds)
{
    return SimulationIntervalToClockNumber(*pCurrentSim, seconds);
}

int TimeIntervalToClockInterval(long seconds)
{
    return TimeIntervalToClockNumber(seconds);
}

long ClockNumberToTimeInterval(int ticks)
{
    int unit = pCurrentSim->ClockTimeUnit();
    long seconds = UnitSeconds(unit);
    if (seconds == 0)
        return unit;
    // The cast comes first so that the whole product is computed in long. Negative ticks give a
    // negative interval, and DAY counts 86400 seconds whatever the calendar says.
    return static_cast<long>(ticks) * pCurrentSim->ClockTimeUnitQuantity() * seconds;
}

long ClockIntervalToTimeInterval(int ticks)
{
    return ClockNumberToTimeInterval(ticks);
}

long ClockNumberToTimeInterval(int ticks, int a, int b)
{
    long seconds = ClockNumberToTimeInterval(ticks);
    // Only the order of a and b matters, not their distance, and other units ignore them. For one
    // tick of one day, b < a gives 82800 seconds, the length that SimulationIntervalToClockNumber
    // still counts as a day, and b > a gives 90000.
    if (pCurrentSim->ClockTimeUnit() == DAY) {
        if (b < a)
            seconds -= 3600;
        else if (b > a)
            seconds += 3600;
    }
    return seconds;
}

long ClockIntervalToTimeInterval(int ticks, int a, int b)
{
    return ClockNumberToTimeInterval(ticks, a, b);
}

// --- clock values to dates ---------------------------------------------------------

tm* ClockValueToTm(int clock)
{
    if (clock < 0)
        BadClockValueForTm(clock);
    // The tm is allocated for the caller, who must delete it, as ClockValueToStringISO does.
    tm* t = new tm;
    FillClockTm(clock, t);
    return t;
}

tm* ClockToTm(int clock)
{
    return ClockValueToTm(clock);
}

Date ClockValueToDate(int clock)
{
    // A negative clock gives a Date with all six fields set to Z_INT_UNSIGNIFICANT, without the
    // report that ClockValueToTm makes. Note that Date takes the year first, while
    // DateToClockValue takes the day first.
    if (clock < 0)
        return Date(Z_INT_UNSIGNIFICANT, Z_INT_UNSIGNIFICANT, Z_INT_UNSIGNIFICANT, Z_INT_UNSIGNIFICANT,
                    Z_INT_UNSIGNIFICANT, Z_INT_UNSIGNIFICANT);
    tm t;
    FillClockTm(clock, &t);
    return Date(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

Date ClockToDate(int clock)
{
    return ClockValueToDate(clock);
}

// Numbers calendar days from 1, the day of the beginning, whatever the time of day: a start at
// 23:00 reaches day 2 one hour later.
int ClockValueToDays(int clock)
{
    if (clock < 0)
        return Z_INT_UNSIGNIFICANT;
    tm first, at;
    FillClockTm(0, &first);
    FillClockTm(clock, &at);
    int y0 = first.tm_year + 1900, d0 = first.tm_yday;
    int y = at.tm_year + 1900, d = at.tm_yday;
    if (y == y0)
        return d - d0 + 1;
    // Adds the days left in the first year, LastDayOfYear(y0) - d0 + 1, to those reached in the
    // last, d + 1. From 30 December 2023 to 2 January 2024 this is 364 - 363 + 1 + 2 = 4.
    long days = LastDayOfYear(y0) - d0 + d + 2;
    // Adds the full years strictly between the two; it does not run when they are consecutive.
    for (int year = y0 + 1; year < y; year++)
        days += LastDayOfYear(year) + 1;
    return ClampToInt(days);
}

int ClockToDays(int clock)
{
    return ClockValueToDays(clock);
}

char* ClockValueToStringISO(int clock)
{
    tm* t = ClockValueToTm(clock);
    char* text = StringISOFromStructTm(t);
    delete t;
    return text;
}

// --- date writers -------------------------------------------------------------------

void PrintDateFromClock(FILE* file, int clock, TimeType layout)
{
    // The order of the tests matters: a negative clock is answered before the layout is looked at,
    // and layout 0 writes the bare clock before any date is computed. Each column starts with a
    // tab and no newline is added.
    if (clock < 0) {
        fputs("\tNot a Date", file);
        return;
    }
    if (!IsKnownLayout(layout)) {
        UnknownLayout("PrintDate", stdout);
        return;
    }
    if (layout == 0) {
        fprintf(file, "\t%d", clock);
        return;
    }
    DateFields f = FieldsOf(clock, layout);
    switch (layout) {
    case 1:
        fprintf(file, "\t%d\t%d\t%d", f.minute, f.hour, f.yday);
        break;
    case 2:
        fprintf(file, "\t%d\t%d\t%d", f.yday, f.hour, f.minute);
        break;
    case 3:
        fprintf(file, "\t%d\t%d\t%d", f.days, f.hour, f.minute);
        break;
    case 4:
        fprintf(file, "\t%d\t%d\t%d", f.hour, f.mday, f.month);
        break;
    case 5:
        fprintf(file, "\t%d\t%d\t%d", f.mday, f.month, f.year);
        break;
    case 6:
        fprintf(file, "\t%s", Layout6(f));
        break;
    }
}

void PrintDate(FILE* file, int clock, TimeType layout)
{
    PrintDateFromClock(file, clock, layout);
}

void OutputDateFromClock(int clock, TimeType layout, std::ostream& out)
{
    // Layouts 1 to 5 and the negative case end with majSep, while layouts 0 and 6 add no
    // separator. Layout 1 at 09:05 on day 67 gives "min : ; 5 ; h : ; 9 ; jour : ; 67 | " with the
    // initial separators.
    if (clock < 0) {
        out << "\tNot a Date" << majSep;
        return;
    }
    if (!IsKnownLayout(layout)) {
        UnknownLayout("OutputDate", stderr);
        return;
    }
    if (layout == 0) {
        out << clock;
        return;
    }
    DateFields f = FieldsOf(clock, layout);
    switch (layout) {
    case 1:
        out << "min :" << minSep << f.minute << minSep << "h :" << minSep << f.hour << minSep << "jour :" << minSep
            << f.yday << majSep;
        break;
    case 2:
        out << "jour " << f.yday << minSep << f.hour << "h" << f.minute << "'" << majSep;
        break;
    case 3:
        out << "jour " << f.days << minSep << f.hour << "h" << f.minute << "'" << majSep;
        break;
    case 4:
        out << "h :" << minSep << f.hour << minSep << "j :" << minSep << f.mday << minSep << "m :" << minSep
            << f.month << majSep;
        break;
    case 5:
        out << "j :" << minSep << f.mday << minSep << "m :" << minSep << f.month << minSep << "a :" << minSep
            << f.year << minSep << majSep;
        break;
    case 6:
        out << Layout6(f);
        break;
    }
}

void CoutDateFromClock(int clock, TimeType layout)
{
    OutputDateFromClock(clock, layout, std::cout);
}

void CoutDate(int clock, TimeType layout)
{
    CoutDateFromClock(clock, layout);
}

void TraceDateFromClock(int clock, TimeType layout)
{
    // Only the negative case ends its line; a valid date leaves the line open for the caller.
    // Unlike the other writers, layouts 1 to 5 here pad hours, minutes, days and months: layout 4
    // gives 09H 07/03.
    if (clock < 0) {
        fputs("\tNot a Date\n", stdout);
        return;
    }
    if (!IsKnownLayout(layout)) {
        UnknownLayout("OutputDate", stderr);
        return;
    }
    if (layout == 0) {
        printf("%d", clock);
        return;
    }
    DateFields f = FieldsOf(clock, layout);
    switch (layout) {
    case 1:
        printf("%s%dmin %s%dh j : %d", Pad2(f.minute), f.minute, Pad2(f.hour), f.hour, f.yday);
        break;
    case 2:
        printf("j : %d %s%dmin %s%dh", f.yday, Pad2(f.minute), f.minute, Pad2(f.hour), f.hour);
        break;
    case 3:
        printf("jour %d %s%dh %s%dmin", f.days, Pad2(f.hour), f.hour, Pad2(f.minute), f.minute);
        break;
    case 4:
        printf("%s%dH %s%d/%s%d", Pad2(f.hour), f.hour, Pad2(f.mday), f.mday, Pad2(f.month), f.month);
        break;
    case 5:
        printf("%s%d/%s%d/%d", Pad2(f.mday), f.mday, Pad2(f.month), f.month, f.year);
        break;
    case 6:
        fputs(Layout6(f), stdout);
        break;
    }
}

// --- names ------------------------------------------------------------------------------

namespace {

// The position carries the number: entry i is month i + 1, so the order must not change.
const char* const kMonthNames[12] = {"JAN", "FEV", "MRS", "AVR", "MAI", "JUN",
                                     "JUL", "AOU", "SEP", "OCT", "NOV", "DEC"};
// Must stay in the order of the TimeUnit values, because IndexUnite casts a position to a unit and
// TimeUnitToChar uses the unit as a position.
const char* const kUnitNames[4] = {"DAY", "HOUR", "MINUTE", "SECOND"};

} // namespace

int IndexMonth(const char* name)
{
    // The match is exact and case-sensitive: AOU gives 8, while aou or a null name gives
    // Z_INT_UNSIGNIFICANT.
    for (int i = 0; name != nullptr && i < 12; i++)
        if (std::strcmp(name, kMonthNames[i]) == 0)
            return i + 1;
    return Z_INT_UNSIGNIFICANT;
}

const char* MonthToChar(int month)
{
    return month >= 1 && month <= 12 ? kMonthNames[month - 1] : "???";
}

TimeUnit IndexUnite(const char* name)
{
    // Position 0 is a valid answer, DAY, so failure needs the separate Z_INT_UNSIGNIFICANT value;
    // test for that and not for 0.
    for (int i = 0; name != nullptr && i < 4; i++)
        if (std::strcmp(name, kUnitNames[i]) == 0)
            return static_cast<TimeUnit>(i);
    return static_cast<TimeUnit>(Z_INT_UNSIGNIFICANT);
}

const char* TimeUnitToChar(TimeUnit unit)
{
    // The range test protects the array, since IndexUnite can return a value that is not one of
    // the four units.
    return unit >= DAY && unit <= SECOND ? kUnitNames[unit] : "???";
}

void Z_DefineMonitors()
{
}
