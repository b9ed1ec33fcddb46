/*
 * These hooks run when one bound of an activity's date window, or one of an iteration's
 * replication counts, is being set, and each returns the value to store. A hook gathers its
 * activity, current value and candidate in a DateWrite, then reads and adjusts the neighbouring
 * bounds on the activity itself before returning. Neighbours are written past their monitors, so
 * adjusting one date does not set off another hook. Bounds filled in by one hook are what the next
 * one compares with.
 */
#include "activity/monitors/ActivityMonitorBodies.h"

#include "activity/registry/LayerReporters.h"
#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/attributes/Descriptor.h"
#include "kernel/attributes/Entity.h"
#include "kernel/engine/Method.h"
#include "kernel/registry/CoreTypes.h"

namespace {

enum : int { MIN_BEG = 197, MAX_BEG = 193, MIN_END = 198, MAX_END = 194, MIN_REPLICATIONS = 199, MAX_REPLICATIONS = 195 };
// Argument ids of a when-set hook: the current and the candidate int.
enum : int { CURRENT = 21, CANDIDATE = 31 };

// -9 is the mark the bodies compare with, yet dates from -8 to -1 count as set.
bool IsSet(int date) { return date >= -8; }

// The hook's activity, its current value and its candidate.
struct DateWrite {
    Entity* a;
    int current;
    int v;

    explicit DateWrite(MonitorMethod* m)
        : a(static_cast<Entity*>(m->GetDescriptorArgValue(Z_MONITORED_DESCRIPTOR_ARG)->DescribedEntity())),
          current(m->GetIntArgValue(CURRENT)), v(m->GetIntArgValue(CANDIDATE))
    {
    }
    int Get(int id) const { return a->GetIntVarValue(id); }
    // Written without the bound's monitor.
    void Put(int id, int value) const { a->SetIntVarValue(id, value, 0); }
    [[noreturn]] void Report(int mb, int Mb, int me, int Me) const { BadEarliestLatestDates(a, mb, Mb, me, Me); }
    // An unset candidate keeps a set value.
    int Unset() const { return IsSet(current) ? current : v; }
};

} // namespace

int activityMinBegDate_whenSetInt_Body(MonitorMethod* m)
{
    DateWrite w(m);
    if (!IsSet(w.v))
        return w.Unset();
    if (!IsSet(w.Get(MAX_BEG)))
        w.Put(MAX_BEG, Z_INTMAX);
    else if (w.Get(MAX_BEG) < w.v)
        w.Report(w.v, w.Get(MAX_BEG), -9, -9);
    // The earliest end may not precede the earliest beginning. With minEndDate 12 and maxEndDate
    // 30, a candidate of 20 raises minEndDate to 20, while 35 is reported.
    if (!IsSet(w.Get(MIN_END))) {
        w.Put(MIN_END, w.v);
        if (w.Get(MAX_END) == -9)
            w.Put(MAX_END, Z_INTMAX);
    } else if (w.Get(MIN_END) < w.v) {
        // This counts on maxEndDate being set whenever minEndDate is: an unset -9 lies below every
        // set candidate.
        if (w.v > w.Get(MAX_END))
            w.Report(w.v, -9, w.Get(MIN_END), w.Get(MAX_END));
        w.Put(MIN_END, w.v);
    }
    return w.v;
}

int activityMaxBegDate_whenSetInt_Body(MonitorMethod* m)
{
    DateWrite w(m);
    if (!IsSet(w.v))
        return w.Unset();
    if (!IsSet(w.Get(MIN_BEG)))
        w.Put(MIN_BEG, 0);
    else if (w.v < w.Get(MIN_BEG))
        w.Report(w.Get(MIN_BEG), w.v, -9, -9);
    if (!IsSet(w.Get(MAX_END))) {
        w.Put(MAX_END, Z_INTMAX);
        if (w.Get(MIN_END) == -9)
            w.Put(MIN_END, 0);
    } else if (w.Get(MAX_END) < w.v) {
        // A latest beginning after the latest end is refused, not trimmed: 40 against a maxEndDate
        // of 30 is reported, whereas setting maxEndDate to 30 lowers a maxBegDate of 40.
        w.Report(-9, w.v, -9, w.Get(MAX_END));
    }
    return w.v;
}

int activityMinEndDate_whenSetInt_Body(MonitorMethod* m)
{
    DateWrite w(m);
    if (!IsSet(w.v))
        return w.Unset();
    if (!IsSet(w.Get(MAX_END)))
        w.Put(MAX_END, Z_INTMAX);
    else if (w.Get(MAX_END) < w.v)
        w.Report(-9, -9, w.v, w.Get(MAX_END));
    if (!IsSet(w.Get(MIN_BEG))) {
        w.Put(MIN_BEG, 0);
        if (w.Get(MAX_BEG) == -9)
            w.Put(MAX_BEG, Z_INTMAX);
    } else if (w.v < w.Get(MIN_BEG)) {
        w.Report(w.Get(MIN_BEG), -9, w.v, -9);
    }
    return w.v;
}

int activityMaxEndDate_whenSetInt_Body(MonitorMethod* m)
{
    DateWrite w(m);
    if (!IsSet(w.v))
        return w.Unset();
    // May still be unset here; both blocks below allow for that.
    int mb = w.Get(MIN_BEG);
    if (!IsSet(w.Get(MIN_END)))
        w.Put(MIN_END, IsSet(mb) ? mb : 0);
    else if (w.v < w.Get(MIN_END))
        w.Report(-9, -9, w.Get(MIN_END), w.v);
    if (!IsSet(w.Get(MAX_BEG))) {
        // An unset mb is -9, below any set candidate, so the test passes then too and minBegDate
        // becomes 0.
        if (mb <= w.v) {
            w.Put(MAX_BEG, w.v);
            if (mb == -9)
                w.Put(MIN_BEG, 0);
        }
    } else if (w.v < w.Get(MAX_BEG)) {
        if (w.v < mb)
            w.Report(mb, w.Get(MAX_BEG), -9, w.v);
        w.Put(MAX_BEG, w.v);
    }
    return w.v;
}

int activityIterationMinNumberOfReplications_whenSetInt_Body(MonitorMethod* m)
{
    // DateWrite serves only to fetch the activity and the candidate here; the unset rule of the
    // dates is not applied, and equal numbers pass.
    DateWrite w(m);
    int maximum = w.Get(MAX_REPLICATIONS);
    if (w.v > maximum)
        BadNumberOfReplications(w.a, w.v, maximum);
    return w.v;
}

int activityIterationMaxNumberOfReplications_whenSetInt_Body(MonitorMethod* m)
{
    DateWrite w(m);
    int minimum = w.Get(MIN_REPLICATIONS);
    if (w.v < minimum)
        BadNumberOfReplications(w.a, minimum, w.v);
    return w.v;
}
