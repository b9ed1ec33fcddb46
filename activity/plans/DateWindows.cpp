// Date windows of an activity: the four bounds read from up (what the
// mothers impose), with up, from down (what the sons allow), with down, and
// whole; the checks and printouts of the windows and their resets.
//
// Nothing is cached: every reading climbs through the mothers and descends
// through the sons at the moment it is asked, so that a change anywhere in
// the plan is seen at once. The readings walk the super-set and element
// tables in place and allocate nothing.

#include <cstdio>

#include "activity/plans/Activity.h"
#include "activity/plans/NonPrimitiveActivity.h"
#include "activity/plans/PlanDynamics.h"
#include "activity/registry/Comparisons.h"
#include "kernel/registry/CoreTypes.h"

namespace {

constexpr int kUnset = -9;

const int kBoundAttribute[4] = {ZA_MIN_BEG_DATE, ZA_MAX_BEG_DATE, ZA_MIN_END_DATE, ZA_MAX_END_DATE};

} // namespace

int ZA_DateBoundAttribute(int bound) { return kBoundAttribute[bound]; }

int ZA_CombineDateBound(int bound, int own, int other)
{
    if (own < 0)
        return other;
    if (other < 0)
        return own;
    bool ownTighter = ZA_IsMinBound(bound) ? own > other : own < other;
    return ownTighter ? own : other;
}

// --- readings by bound ----------------------------------------------------------------

int Activity::OwnDate(int bound) { return GetIntVarValue(kBoundAttribute[bound]); }

int Activity::DateFromUp(int bound)
{
    switch (bound) {
    case ZA_MIN_BEG: {
        // The largest answer that is a date; unset when no mother gives one.
        int best = kUnset;
        ForEachMother([&](Activity* m) {
            int a = ZA_RelationDateToSon(m, this, bound);
            if (a >= 0 && a > best)
                best = a;
        });
        return best;
    }
    case ZA_MIN_END: {
        int best = kUnset;
        ForEachMother([&](Activity* m) {
            int a = ZA_RelationDateToSon(m, this, bound);
            if (a > best)
                best = a;
        });
        return best;
    }
    default: {
        // The smallest defined answer: a mother that sets no bound does not
        // erase another mother's. When no mother gives a defined answer the
        // smallest answer stands (-9 when one answered unset, Z_INTMAX
        // without mothers).
        int smallest = Z_INTMAX;
        int smallestDefined = Z_INTMAX;
        bool defined = false;
        ForEachMother([&](Activity* m) {
            int a = ZA_RelationDateToSon(m, this, bound);
            if (a < smallest)
                smallest = a;
            if (a >= 0 && a <= smallestDefined) {
                smallestDefined = a;
                defined = true;
            }
        });
        return defined ? smallestDefined : smallest;
    }
    }
}

int Activity::DateWithUp(int bound) { return ZA_CombineDateBound(bound, OwnDate(bound), DateFromUp(bound)); }

int Activity::DateFromDown(int bound)
{
    switch (bound) {
    case ZA_MIN_BEG:
        return GetMinBegDateFromDown();
    case ZA_MAX_BEG:
        return GetMaxBegDateFromDown();
    case ZA_MIN_END:
        return GetMinEndDateFromDown();
    default:
        return GetMaxEndDateFromDown();
    }
}

int Activity::DateWithDown(int bound) { return ZA_CombineDateBound(bound, OwnDate(bound), DateFromDown(bound)); }

int Activity::FullDate(int bound)
{
    int down = DateFromDown(bound);
    int up = DateWithUp(bound);
    if (ZA_IsMinBound(bound)) {
        if (down < 0)
            down = 0;
        return up < 0 ? down : (up > down ? up : down);
    }
    if (down < 0)
        down = Z_INTMAX;
    return up < 0 ? down : (up < down ? up : down);
}

// --- the named readings --------------------------------------------------------------------

int Activity::GetMinBegDateFromUp() { return DateFromUp(ZA_MIN_BEG); }
int Activity::GetMaxBegDateFromUp() { return DateFromUp(ZA_MAX_BEG); }
int Activity::GetMinEndDateFromUp() { return DateFromUp(ZA_MIN_END); }
int Activity::GetMaxEndDateFromUp() { return DateFromUp(ZA_MAX_END); }
int Activity::GetMinBegDateWithUp() { return DateWithUp(ZA_MIN_BEG); }
int Activity::GetMaxBegDateWithUp() { return DateWithUp(ZA_MAX_BEG); }
int Activity::GetMinEndDateWithUp() { return DateWithUp(ZA_MIN_END); }
int Activity::GetMaxEndDateWithUp() { return DateWithUp(ZA_MAX_END); }
int Activity::GetMinBegDateWithDown() { return DateWithDown(ZA_MIN_BEG); }
int Activity::GetMaxBegDateWithDown() { return DateWithDown(ZA_MAX_BEG); }
int Activity::GetMinEndDateWithDown() { return DateWithDown(ZA_MIN_END); }
int Activity::GetMaxEndDateWithDown() { return DateWithDown(ZA_MAX_END); }
int Activity::GetMinBegDate() { return FullDate(ZA_MIN_BEG); }
int Activity::GetMaxBegDate() { return FullDate(ZA_MAX_BEG); }
int Activity::GetMinEndDate() { return FullDate(ZA_MIN_END); }
int Activity::GetMaxEndDate() { return FullDate(ZA_MAX_END); }

int NonPrimitiveActivity::PropagateMinBegDateToSon(Activity* son) { return ZA_RelationDateToSon(this, son, ZA_MIN_BEG); }
int NonPrimitiveActivity::PropagateMaxBegDateToSon(Activity* son) { return ZA_RelationDateToSon(this, son, ZA_MAX_BEG); }
int NonPrimitiveActivity::PropagateMinEndDateToSon(Activity* son) { return ZA_RelationDateToSon(this, son, ZA_MIN_END); }
int NonPrimitiveActivity::PropagateMaxEndDateToSon(Activity* son) { return ZA_RelationDateToSon(this, son, ZA_MAX_END); }

// --- checks and printouts ----------------------------------------------------------------------

Tableau<int>* Activity::OpeningWindow()
{
    int minBeg = GetMinBegDate();
    int maxBeg = GetMaxBegDate();
    if (maxBeg < minBeg)
        BadEarliestLatestDates(this, minBeg, maxBeg, kUnset, kUnset);
    Tableau<int>* window = new Tableau<int>();
    window->push_back(minBeg);
    window->push_back(maxBeg);
    return window;
}

namespace {

// The four tests of a window, in order; the first that fails is reported
// with the bounds it compared (-9 for the others).
void CheckWindow(Activity* a, int minBeg, int maxBeg, int minEnd, int maxEnd)
{
    if (!tMyGE(maxBeg, minBeg))
        BadEarliestLatestDates(a, minBeg, maxBeg, kUnset, kUnset);
    if (!tMyGE(minEnd, minBeg))
        BadEarliestLatestDates(a, minBeg, maxBeg, minEnd, kUnset);
    if (!tMyGE(maxEnd, minEnd))
        BadEarliestLatestDates(a, minBeg, maxBeg, minEnd, maxEnd);
    if (!tMyGE(maxEnd, maxBeg))
        BadEarliestLatestDates(a, minBeg, maxBeg, minEnd, maxEnd);
}

// A latest bound as the printouts write it: the date, or "max" when
// unbounded.
void PrintLatest(int date)
{
    if (date <= Z_INTMAX - 1)
        std::printf("%d", date);
    else
        std::printf("max");
}

void PrintWindow(Activity* a, int minBeg, int maxBeg, int minEnd, int maxEnd)
{
    std::printf("\nFenêtres pour l'activité '%s' (%x) :\ndébut : [%d ", a->InstanceName(), Low32(a), minBeg);
    PrintLatest(maxBeg);
    std::printf("]\tfin : [%d ", minEnd);
    PrintLatest(maxEnd);
    std::printf("]\n");
}

} // namespace

void Activity::CheckLocalDates()
{
    CheckWindow(this, OwnDate(ZA_MIN_BEG), OwnDate(ZA_MAX_BEG), OwnDate(ZA_MIN_END), OwnDate(ZA_MAX_END));
}

void Activity::CheckDates() { CheckWindow(this, GetMinBegDate(), GetMaxBegDate(), GetMinEndDate(), GetMaxEndDate()); }

void Activity::PrintLocalDates()
{
    PrintWindow(this, OwnDate(ZA_MIN_BEG), OwnDate(ZA_MAX_BEG), OwnDate(ZA_MIN_END), OwnDate(ZA_MAX_END));
}

void Activity::PrintDates() { PrintWindow(this, GetMinBegDate(), GetMaxBegDate(), GetMinEndDate(), GetMaxEndDate()); }

// --- resets ---------------------------------------------------------------------------------------

void Activity::SetInDepthDatesToDefault()
{
    for (int i = 0; i < NumberOfSons(); ++i) {
        Activity* son = Son(i);
        // Written past the monitors, which refuse an unset value over a
        // defined bound.
        for (int bound = ZA_MIN_BEG; bound <= ZA_MAX_END; ++bound)
            son->SetIntVarValue(kBoundAttribute[bound], kUnset, 0);
        son->SetInDepthDatesToDefault();
    }
}

void Activity::ResetMaxBegDateInDepth()
{
    for (int i = 0; i < NumberOfSons(); ++i)
        Son(i)->ResetMaxBegDateInDepth();
    SetIntVarValue(ZA_MAX_BEG_DATE, Z_INTMAX);
}
