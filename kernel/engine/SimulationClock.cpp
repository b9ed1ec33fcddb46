// The clock and calendar operations of Simulation.

#include <ctime>
#include <type_traits>

#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/CoreTime.h"
#include "kernel/engine/Rng.h"
#include "kernel/engine/Simulation.h"

// Absolute times are held as long, the platform's time_t.
static_assert(std::is_same<time_t, long>::value, "time_t is long");

namespace {

// Years written with two digits are of this century.
int FullYear(int year)
{
    return year < 100 ? year + 2000 : year;
}

} // namespace

void Simulation::ConstructClockAndCalendar()
{
    mpRandomGenerator = new RNG;

    // The offset from UTC of local time on 1 January 2000 at 00:00.
    tm* reference = DateToTm(1, 1, 2000, 0, 0, 0);
    mktime(reference);
    g_ZK_gmtoff = static_cast<int>(reference->tm_gmtoff);
    delete reference;

    time_t now = time(nullptr);
    tm local;
    localtime_r(&now, &local);
    mpBeginningDate = new Date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                               local.tm_sec);
    mAbsoluteBeginningTime = mktime(&local);

    mEndTime = 0;
    mpEndDate = new Date(*mpBeginningDate);
    mAbsoluteEndTime = mAbsoluteBeginningTime;

    mClockTimeUnit = -1;
    mClockTimeUnitQuantity = -1;
}

void Simulation::CopyClockAndCalendar(const Simulation& other)
{
    mpBeginningDate = new Date(*other.mpBeginningDate);
    mAbsoluteBeginningTime = other.mAbsoluteBeginningTime;
    mpEndDate = new Date(*other.mpEndDate);
    mEndTime = other.mEndTime;
    mAbsoluteEndTime = other.mAbsoluteEndTime;
    mClockTimeUnit = other.mClockTimeUnit;
    mClockTimeUnitQuantity = other.mClockTimeUnitQuantity;
    // A generator of its own: two simulations never share a stream.
    mpRandomGenerator = new RNG;
}

void Simulation::DeleteClockAndCalendar()
{
    delete mpBeginningDate;
    delete mpEndDate;
    delete mpRandomGenerator;
    mpBeginningDate = nullptr;
    mpEndDate = nullptr;
    mpRandomGenerator = nullptr;
}

void Simulation::SetBeginningDate(int day, int month, int year)
{
    SetBeginningDate(day, month, year, 0, 0, 0);
}

void Simulation::SetBeginningDate(int day, int month, int year, int hour, int minute, int second)
{
    year = FullYear(year);
    *mpBeginningDate = Date(year, month, day, hour, minute, second);
    Clock(0);
    mAbsoluteBeginningTime = DateToAbsoluteTime(day, month, year, hour, minute, second);
}

void Simulation::SetThisDayBeginningDate(int hour, int minute, int second)
{
    time_t now = time(nullptr);
    tm today;
    localtime_r(&now, &today);
    int day = today.tm_mday, month = today.tm_mon + 1, year = today.tm_year + 1900;
    *mpBeginningDate = Date(year, month, day, hour, minute, second);
    Clock(0);
    mAbsoluteBeginningTime = DateToAbsoluteTime(day, month, year, hour, minute, second);
}

void Simulation::SetEndDate(int day, int month, int year)
{
    SetEndDate(day, month, year, 0, 0, 0);
}

void Simulation::SetEndDate(int day, int month, int year, int hour, int minute, int second)
{
    year = FullYear(year);
    *mpEndDate = Date(year, month, day, hour, minute, second);
    mAbsoluteEndTime = DateToAbsoluteTime(day, month, year, hour, minute, second);
    mEndTime = static_cast<long long>(mAbsoluteEndTime - mAbsoluteBeginningTime);
    // Without a unit the end date has no clock yet: the end clock is left as
    // it is rather than made -9, which would refuse every event.
    if (mClockTimeUnit >= DAY && mClockTimeUnit <= SECOND && mClockTimeUnitQuantity >= 1)
        SetEndClock(SimulationIntervalToClockNumber(*this, static_cast<long>(mEndTime)));
}

tm* Simulation::CurrentTmDate() const
{
    if (Clock() < 0)
        return ClockValueToTm(Clock()); // reports the negative clock
    tm* t = new tm;
    FillSimulationClockTm(*this, Clock(), t);
    return t;
}
