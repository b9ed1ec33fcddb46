#ifndef ZK_CORE_TIME_H
#define ZK_CORE_TIME_H

// Calendar dates, broken-down times and absolute times (seconds since the
// epoch), in local time and in UTC; their texts; the chronometer that measures
// the real duration of a run; the busy pause between front-end steps.
//
// Local conversions go through the platform's mktime and localtime_r with the
// daylight-saving flag left to the platform (-1), so they follow the local
// wall clock of the process's time zone.
//
// Ownership: every tm and Date returned by pointer is new (operator new) and
// the caller deletes it; a text returned by a function named ...FromStructTm
// is new[] and the caller delete[]s it. Every other text function writes into
// the shared buffer gTimeString and returns it: the next such call overwrites
// it, so a caller copies what it keeps.

#include <sys/time.h>

#include <ctime>

// A calendar date: year (four digits), month 1 to 12, day of the month,
// hour, minute, second. -9 in every field marks no date. Owns nothing.
struct Date {
    int mYear;
    int mMonth;  // 1 to 12
    int mDay;    // day of the month
    int mHour;
    int mMinute;
    int mSecond;

    // The fields in the order in which they are declared.
    Date(int year, int month, int day, int hour, int minute, int second)
        : mYear(year), mMonth(month), mDay(day), mHour(hour), mMinute(minute), mSecond(second)
    {
    }
    Date(const Date& other) = default;
    Date& operator=(const Date& other) = default;

    // True when all six fields are equal.
    bool operator==(const Date& other) const
    {
        return mYear == other.mYear && mMonth == other.mMonth && mDay == other.mDay &&
               mHour == other.mHour && mMinute == other.mMinute && mSecond == other.mSecond;
    }
    bool operator!=(const Date& other) const { return !(*this == other); }
};

// Shared text buffer of the date and chronometer texts.
constexpr int Z_TIME_STRING_SIZE = 50;
extern char gTimeString[Z_TIME_STRING_SIZE];

// --- dates and absolute times (arguments: day, month, year, hour, minute, second)

// Absolute time of a local date (mktime; out-of-range fields are normalised,
// 31 April is 1 May).
time_t DateToAbsoluteTime(int day, int month, int year, int hour, int minute, int second);
time_t DateToAbsoluteTime2(const Date* date);
time_t StructDateToAbsoluteTime(const Date* date);

// Absolute time of a date read as UTC, whatever the local time zone.
time_t UTCDateToAbsoluteTime(int day, int month, int year, int hour, int minute, int second);
time_t StructUTCDateToAbsoluteTime(const Date* date);

// New tm of a local date, normalised by mktime (day of the week, day of the
// year, daylight-saving flag and UTC offset filled in).
tm* DateToTm(int day, int month, int year, int hour, int minute, int second);
tm* DateToTm2(const Date* date);
tm* StructDateToTm(const Date* date);

// New tm of a date read as UTC: its fields are the UTC date's, normalised, and
// its UTC offset is 0.
tm* UTCDateToTm(int day, int month, int year, int hour, int minute, int second);
tm* StructUTCDateToTm(const Date* date);

// New Date of a tm (year + 1900, month + 1).
Date* StructTmToDate(const tm* t);

// New tm of the present local time.
tm* CurrentRealDateToTm();

// --- date texts (into gTimeString) -----------------------------------------

// "dd/mm/yyyy hhhmm'ss''" (two digits but for the year); with the flag not 0
// and a tm in daylight-saving time, followed by " (heure d'été)".
char* StructTmToChar(const tm* t);
char* StructTmToChar(const tm* t, int summerTimeSuffix);

// "d/mm/yyyy hhmin'sec''": only the month has a leading zero.
char* StructDateToChar(const Date* date);

// ISO 8601 text of a tm with its UTC offset: "yyyy-mm-ddThh:mm:ss+hh:mm"
// ("-hh:mm" west of UTC).
char* StructTmToStringISO(const tm* t);
// The same text as a new[] copy that the caller delete[]s.
char* StringISOFromStructTm(const tm* t);
// Normalises the local tm in place (mktime) and writes the ISO text of the
// same instant in UTC ("+00:00").
char* StructLocalTmToUTCStringISO(tm* t);
// ISO text, in local time, of the instant given as a UTC date.
char* UTCDateToLocalStringISO(int day, int month, int year, int hour, int minute, int second);

// New tm read from "yyyy-mm-ddThh:mm:ss" followed by an offset "+hh:mm",
// "-hh:mm" or "Z" (no offset reads as 0). The tm is normalised by mktime,
// then keeps the hour that was read (a time in the gap of a daylight-saving
// change keeps its written hour) and takes the offset that was read as its
// UTC offset. A text of another form gives null.
tm* StringISOToTm(const char* text);

// --- chronometer -------------------------------------------------------------
// Exists from InitChrono to CloseChrono; measures real (wall-clock) time.

extern timeval* mytp;      // the chronometer's time record; null while none exists
extern long gMicrocumul;   // accumulated time, microseconds
extern long gSecDeb;       // start of the running interval, seconds
extern long gUSecDeb;      // and microseconds; both 0 until a start

// Creates the chronometer; the accumulated time is 0 and it is not started.
void InitChrono();
// Takes the time of day as the start of the running interval.
void StartChrono();
// Adds the time since the start to the accumulated time. The start does not
// move: a second pause without a new start adds the whole interval again.
void PauseChrono();
// Releases the chronometer.
void CloseChrono();
// The accumulated time as "12s 045ms 007".
char* MicroPrintChrono();
// As "12''045".
char* MilliPrintChrono();
// As "1h02'05", rounded to the nearest second.
char* PrintChrono();

// Busy-waits until more than ms milliseconds have passed (no sleep, so that
// the front-end dialogue keeps its timing).
void Zorva_millisleep(int ms);

#endif
