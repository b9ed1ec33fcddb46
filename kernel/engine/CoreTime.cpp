/*
 * Converts calendar dates to and from absolute times, writes and reads their texts, and times a
 * run. Date fields pass through LocalTm, then mktime for local time or timegm for UTC; the
 * variants taking a Date pointer unpack it and forward. Texts are formatted by SetTimeString into
 * the one shared gTimeString. The chronometer lives in globals and is used in the order
 * InitChrono, StartChrono, PauseChrono, CloseChrono; its print functions read only gMicrocumul, so
 * a running interval counts only once it is paused.
 */
#include "kernel/engine/CoreTime.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/registry/EngineReporters.h"

char gTimeString[Z_TIME_STRING_SIZE];

timeval* mytp = nullptr;
long gMicrocumul = 0;
long gSecDeb = 0;
long gUSecDeb = 0;

namespace {

// Writes a text into gTimeString, cut to its size.
__attribute__((format(printf, 1, 2))) char* SetTimeString(const char* format, ...)
{
    // No argument may point into gTimeString, since vsnprintf writes there while reading them. A
    // longer text keeps its first 49 characters and the final null.
    va_list args;
    va_start(args, format);
    vsnprintf(gTimeString, sizeof gTimeString, format, args);
    va_end(args);
    return gTimeString;
}

// The leading zero of a two-digit field.
const char* Pad2(int n)
{
    return n < 10 ? "0" : "";
}

// A tm holding a local date as mktime expects it.
tm LocalTm(int day, int month, int year, int hour, int minute, int second)
{
    tm t;
    // Clears the platform's extra fields too, such as tm_gmtoff. 5 October 2004 then becomes
    // tm_mday 5, tm_mon 9, tm_year 104.
    std::memset(&t, 0, sizeof t);
    t.tm_mday = day;
    t.tm_mon = month - 1;
    t.tm_year = year - 1900;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return t;
}

// Time of day as one count, so that two readings can be subtracted directly.
long NowMicroseconds()
{
    timeval now;
    gettimeofday(&now, nullptr);
    return now.tv_sec * 1000000L + now.tv_usec;
}

} // namespace

// --- dates and absolute times ---------------------------------------------------

time_t DateToAbsoluteTime(int day, int month, int year, int hour, int minute, int second)
{
    tm t = LocalTm(day, month, year, hour, minute, second);
    return mktime(&t);
}

time_t DateToAbsoluteTime2(const Date* d)
{
    return DateToAbsoluteTime(d->mDay, d->mMonth, d->mYear, d->mHour, d->mMinute, d->mSecond);
}

time_t StructDateToAbsoluteTime(const Date* d)
{
    return DateToAbsoluteTime2(d);
}

// The date is read as UTC with the platform's timegm: exact in every zone,
// whole-hour or not, and whatever the zone's offsets in other years.
time_t UTCDateToAbsoluteTime(int day, int month, int year, int hour, int minute, int second)
{
    tm t = LocalTm(day, month, year, hour, minute, second);
    // UTC has no daylight-saving time, so the -1 set by LocalTm is replaced.
    t.tm_isdst = 0;
    return timegm(&t);
}

time_t StructUTCDateToAbsoluteTime(const Date* d)
{
    return UTCDateToAbsoluteTime(d->mDay, d->mMonth, d->mYear, d->mHour, d->mMinute, d->mSecond);
}

tm* DateToTm(int day, int month, int year, int hour, int minute, int second)
{
    tm* t = new tm(LocalTm(day, month, year, hour, minute, second));
    // Called for its effect on the tm; the absolute time it returns is not needed.
    mktime(t);
    return t;
}

tm* DateToTm2(const Date* d)
{
    return DateToTm(d->mDay, d->mMonth, d->mYear, d->mHour, d->mMinute, d->mSecond);
}

tm* StructDateToTm(const Date* d)
{
    return DateToTm2(d);
}

tm* UTCDateToTm(int day, int month, int year, int hour, int minute, int second)
{
    time_t absolute = UTCDateToAbsoluteTime(day, month, year, hour, minute, second);
    tm* t = new tm;
    gmtime_r(&absolute, t);
    t->tm_gmtoff = 0;
    return t;
}

tm* StructUTCDateToTm(const Date* d)
{
    return UTCDateToTm(d->mDay, d->mMonth, d->mYear, d->mHour, d->mMinute, d->mSecond);
}

// Undoes the shifts of LocalTm: tm_year 104 and tm_mon 9 give 2004 and 10. The daylight-saving
// flag and the UTC offset are lost, so an hour repeated in autumn becomes ambiguous.
Date* StructTmToDate(const tm* t)
{
    return new Date(t->tm_year + 1900, t->tm_mon + 1, t->tm_mday, t->tm_hour, t->tm_min, t->tm_sec);
}

tm* CurrentRealDateToTm()
{
    time_t now = time(nullptr);
    tm* t = new tm;
    localtime_r(&now, t);
    return t;
}

// --- date texts -------------------------------------------------------------------

char* StructTmToChar(const tm* t)
{
    return StructTmToChar(t, 0);
}

char* StructTmToChar(const tm* t, int summerTimeSuffix)
{
    int month = t->tm_mon + 1;
    // For example "05/10/2004 08h03'09''". The suffix needs a flag of exactly 1; a negative,
    // undecided tm_isdst gets none.
    SetTimeString("%s%d/%s%d/%d %s%dh%s%d'%s%d''%s", Pad2(t->tm_mday), t->tm_mday,
             Pad2(month), month, t->tm_year + 1900, Pad2(t->tm_hour), t->tm_hour, Pad2(t->tm_min), t->tm_min,
             Pad2(t->tm_sec), t->tm_sec, summerTimeSuffix != 0 && t->tm_isdst == 1 ? " (heure d'été)" : "");
    return gTimeString;
}

char* StructDateToChar(const Date* d)
{
    SetTimeString("%d/%s%d/%d %dh%d'%d''", d->mDay, Pad2(d->mMonth), d->mMonth,
             d->mYear, d->mHour, d->mMinute, d->mSecond);
    return gTimeString;
}

// The offset is written with its minutes, so that zones half an hour or
// three quarters off UTC name the right instant; whole-hour zones write ":00".
char* StructTmToStringISO(const tm* t)
{
    long offset = t->tm_gmtoff;
    const char* sign = offset >= 0 ? "+" : "-";
    // Hours and minutes are split from the magnitude so that the sign is written once: -12600
    // gives 3 and 30, hence "-03:30".
    long size = offset >= 0 ? offset : -offset;
    int hours = static_cast<int>(size / 3600);
    int minutes = static_cast<int>(size % 3600 / 60);
    int month = t->tm_mon + 1;
    SetTimeString("%d-%s%d-%s%dT%s%d:%s%d:%s%d%s%s%d:%s%d", t->tm_year + 1900,
             Pad2(month), month, Pad2(t->tm_mday), t->tm_mday, Pad2(t->tm_hour), t->tm_hour, Pad2(t->tm_min),
             t->tm_min, Pad2(t->tm_sec), t->tm_sec, sign, Pad2(hours), hours, Pad2(minutes), minutes);
    return gTimeString;
}

char* StringISOFromStructTm(const tm* t)
{
    const char* text = StructTmToStringISO(t);
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
}

char* StructLocalTmToUTCStringISO(tm* t)
{
    // mktime reads the fields as local time and ignores the tm's own tm_gmtoff, so a tm carrying
    // another zone's offset is not converted from that zone.
    time_t absolute = mktime(t);
    tm utc;
    gmtime_r(&absolute, &utc);
    utc.tm_gmtoff = 0;
    return StructTmToStringISO(&utc);
}

char* UTCDateToLocalStringISO(int day, int month, int year, int hour, int minute, int second)
{
    time_t absolute = UTCDateToAbsoluteTime(day, month, year, hour, minute, second);
    tm local;
    localtime_r(&absolute, &local);
    return StructTmToStringISO(&local);
}

// Reads the text in place, without copying it into a buffer of fixed size.
// Offsets of both signs are read, with their minutes.
tm* StringISOToTm(const char* text)
{
    if (text == nullptr)
        return nullptr;
    int year, month, day, hour, minute, second, used = 0;
    // %n stores how many characters were read and is not counted in the result, hence 6 and not 7.
    if (sscanf(text, "%d-%d-%dT%d:%d:%d%n", &year, &month, &day, &hour, &minute, &second, &used) != 6)
        return nullptr;
    const char* rest = text + used;
    long offset = 0;
    if (*rest == '+' || *rest == '-') {
        int sign = *rest == '+' ? 1 : -1;
        int offsetHours = 0, offsetMinutes = 0, more = 0;
        // At most two characters are taken: "+05" is accepted, while "+0530" leaves "30" without a
        // colon and ends in null below. The test for a negative number rejects a second sign, as
        // in "+-5".
        if (sscanf(rest + 1, "%2d%n", &offsetHours, &more) != 1 || offsetHours < 0)
            return nullptr;
        rest += 1 + more;
        if (*rest == ':') {
            if (sscanf(rest + 1, "%2d%n", &offsetMinutes, &more) != 1 || offsetMinutes < 0)
                return nullptr;
            rest += 1 + more;
        }
        // "-03:30" gives -(10800 + 1800) = -12600.
        offset = sign * (offsetHours * 3600L + offsetMinutes * 60L);
    } else if (*rest == 'Z') {
        rest++;
    }
    // Anything left over, such as the ".5" of fractional seconds, rejects the text before a tm is
    // allocated.
    if (*rest != '\0')
        return nullptr;

    tm* t = new tm(LocalTm(day, month, year, hour, minute, second));
    // Fills in the day of the week and of the year, but also moves an hour lying in a
    // daylight-saving gap and sets the local offset. The hour and offset must therefore be
    // assigned after it; the time is not shifted to the local zone.
    mktime(t);
    t->tm_hour = hour;
    t->tm_gmtoff = offset;
    return t;
}

// --- chronometer --------------------------------------------------------------------

void InitChrono()
{
    // A repeated call reuses the existing record and only resets the counts.
    if (mytp == nullptr)
        mytp = new timeval;
    mytp->tv_sec = 0;
    mytp->tv_usec = 0;
    gMicrocumul = 0;
    gSecDeb = 0;
    gUSecDeb = 0;
}

void StartChrono()
{
    if (mytp == nullptr)
        BadChronometerHandling("StartChrono");
    gettimeofday(mytp, nullptr);
    gSecDeb = mytp->tv_sec;
    gUSecDeb = mytp->tv_usec;
}

void PauseChrono()
{
    // Both start values at 0 mean that StartChrono has not run since InitChrono.
    if (mytp == nullptr || (gSecDeb == 0 && gUSecDeb == 0))
        BadChronometerHandling("PauseChrono");
    gettimeofday(mytp, nullptr);
    // The microsecond difference may be negative and the sum still holds: from 10 s 900000 to 12 s
    // 100000 adds 2000000 - 800000 = 1200000.
    gMicrocumul += (mytp->tv_sec - gSecDeb) * 1000000L + (mytp->tv_usec - gUSecDeb);
}

void CloseChrono()
{
    if (mytp == nullptr)
        BadChronometerHandling("CloseChrono");
    // gMicrocumul is kept, so the accumulated time can still be printed after closing.
    delete mytp;
    mytp = nullptr;
}

namespace {

// Three digits with leading zeros.
const char* Pad3(long n)
{
    return n >= 100 ? "" : n >= 10 ? "0" : "00";
}

} // namespace

char* MicroPrintChrono()
{
    long seconds = gMicrocumul / 1000000;
    // With 12045007 accumulated, the remainder 45007 gives 45 ms, and the last three digits give
    // 7.
    long millis = gMicrocumul % 1000000 / 1000;
    long micros = gMicrocumul % 1000;
    SetTimeString("%lds %s%ldms %s%ld", seconds, Pad3(millis), millis, Pad3(micros),
             micros);
    return gTimeString;
}

char* MilliPrintChrono()
{
    long seconds = gMicrocumul / 1000000;
    // Microseconds are dropped, not rounded: 12045999 prints as "12''045".
    long millis = gMicrocumul % 1000000 / 1000;
    SetTimeString("%ld''%s%ld", seconds, Pad3(millis), millis);
    return gTimeString;
}

char* PrintChrono()
{
    long seconds = gMicrocumul / 1000000;
    // Rounding comes before the split into fields so that it carries: 59.6 s becomes 60 and prints
    // as "0h01'00".
    if (gMicrocumul % 1000000 / 1000 > 499)
        seconds++;
    int minutes = static_cast<int>(seconds % 3600 / 60);
    int secs = static_cast<int>(seconds % 60);
    SetTimeString("%ldh%s%d'%s%d", seconds / 3600, Pad2(minutes), minutes, Pad2(secs),
             secs);
    return gTimeString;
}

void Zorva_millisleep(int ms)
{
    long start = NowMicroseconds();
    // A wait of 0 still lasts until the clock has advanced; a negative ms returns at once.
    while (NowMicroseconds() - start <= ms * 1000L) {
    }
}
