#ifndef ZK_CORE_SIM_TIME_H
#define ZK_CORE_SIM_TIME_H

// The simulation clock and its calendar.
//
// A clock value counts ticks from the beginning date of the current
// simulation (pCurrentSim, which must exist when these functions are called);
// one tick lasts the simulation's clock unit times its unit quantity. Clock
// values convert to dates in local time: a DAY tick is a calendar day of the
// local wall clock (23 or 25 hours across a daylight-saving change), the
// other units are fixed numbers of seconds. A negative clock value is no
// date. Where two names are given, both compute the same.

#include <cstdio>
#include <ctime>
#include <iosfwd>

#include "kernel/engine/CoreTime.h"

// Unit of one clock tick. The underlying type is fixed because the
// simulation holds the unset value -1 until the model program sets it.
enum TimeUnit : int { DAY = 0, HOUR = 1, MINUTE = 2, SECOND = 3 };

// Layout of a written date, 0 to 6 (see PrintDateFromClock); any other value
// makes the writers print an error line and write no date.
typedef int TimeType;

// Separators of the front-end protocol, also inside the dates it carries.
extern const char* majSep; // " | "
extern const char* minSep; // " ; "

// Offset from UTC, in seconds, of local time on 1 January 2000 at 00:00; set
// by each Simulation construction.
extern int g_ZK_gmtoff;

// --- dates to clock values ------------------------------------------------------
// A date before the beginning gives -9 and, under "-Warn", the BadDate warning.

int DateToClockValue(int day, int month, int year, int hour, int minute, int second);
int DateToClock(int day, int month, int year, int hour, int minute, int second);
// At 00:00:00.
int DateToClockValue(int day, int month, int year);
// From a broken-down local time, which mktime normalises in place.
int StructTmToClockValue(tm* t);
// Seconds from the beginning time to the date, or -9.
long DateToRelativeTime(int day, int month, int year, int hour, int minute, int second);

// --- intervals ------------------------------------------------------------------

// The clock a number of ticks after clock (before it, for a negative
// number), held at Z_INTMAX (Z_INTMIN below) instead of wrapping: a date
// past the largest clock lies past every end clock below it, where the
// agenda refuses it.
int ClockAfter(int clock, int ticks);

// Number of whole ticks in an interval of seconds. With DAY, an interval one
// hour short of whole days (across the day of 23 hours at the start of
// daylight-saving time) counts its last day. A count beyond the int range
// gives Z_INTMAX (Z_INTMIN below); an unset or unknown unit gives -9.
int TimeIntervalToClockNumber(long seconds);
int TimeIntervalToClockInterval(long seconds);
// Seconds of a number of ticks; an unknown unit gives the unit code itself.
long ClockNumberToTimeInterval(int ticks);
long ClockIntervalToTimeInterval(int ticks);
// The same, with DAY corrected by one hour: b < a one hour less, b > a one
// hour more, a == b unchanged. The other units ignore a and b.
long ClockNumberToTimeInterval(int ticks, int a, int b);
long ClockIntervalToTimeInterval(int ticks, int a, int b);

// --- clock values to dates ---------------------------------------------------------

// New tm (the caller deletes it) of the clock's local date. A negative clock
// (BadClockValueForTm) or an unknown unit (BadClockTimeUnit) ends the run.
tm* ClockValueToTm(int clock);
tm* ClockToTm(int clock);
// The clock's local date; -9 in every field for a negative clock. An unknown
// unit ends the run (BadClockTimeUnit).
Date ClockValueToDate(int clock);
Date ClockToDate(int clock);
// Calendar day number of the clock, the beginning day being day 1; -9 for a
// negative clock.
int ClockValueToDays(int clock);
int ClockToDays(int clock);
// New[] ISO 8601 text of the clock's date (the caller delete[]s it).
char* ClockValueToStringISO(int clock);

// The clock's local date and the ticks in an interval for a given simulation,
// which need not be the current one (the simulation's own calendar
// operations use them). An unknown unit ends the run in the first, gives -9
// in the second.
class Simulation;
void FillSimulationClockTm(const Simulation& sim, int clock, tm* t);
int SimulationIntervalToClockNumber(const Simulation& sim, long seconds);

// --- date writers -------------------------------------------------------------------
// Layouts (day of the year counts from 1; "2d" is two digits):
//   0  the clock
//   1  minute, hour, day of the year
//   2  day of the year, hour, minute
//   3  day number (ClockValueToDays), hour, minute
//   4  hour, day of the month, month
//   5  day of the month, month, year
//   6  yyyy-mm-dd hh:mm:ss
// A negative clock is written "Not a Date". A layout outside 0 to 6 writes an
// error line on standard error, no date, and the run goes on.

// File layout: each field after a tab ("\t5\t10\t2004").
void PrintDateFromClock(FILE* file, int clock, TimeType layout);
void PrintDate(FILE* file, int clock, TimeType layout);
// Front-end protocol layout, fields separated by minSep and closed by majSep.
void OutputDateFromClock(int clock, TimeType layout, std::ostream& out);
// OutputDateFromClock on standard output.
void CoutDateFromClock(int clock, TimeType layout);
void CoutDate(int clock, TimeType layout);
// Trace layout on standard output, without a final newline.
void TraceDateFromClock(int clock, TimeType layout);

// --- names ------------------------------------------------------------------------------

// "JAN" "FEV" "MRS" "AVR" "MAI" "JUN" "JUL" "AOU" "SEP" "OCT" "NOV" "DEC" are
// months 1 to 12; an unknown name gives -9 and an unknown number "???".
int IndexMonth(const char* name);
const char* MonthToChar(int month);
// "DAY" "HOUR" "MINUTE" "SECOND"; an unknown name gives -9 and an unknown
// unit "???".
TimeUnit IndexUnite(const char* name);
const char* TimeUnitToChar(TimeUnit unit);

// Does nothing: the kernel defines no monitor objects of its own.
void Z_DefineMonitors();

#endif
