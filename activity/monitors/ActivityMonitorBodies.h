#ifndef ZA_ACTIVITY_MONITOR_BODIES_H
#define ZA_ACTIVITY_MONITOR_BODIES_H

// Bodies of the activities' monitors: the four own date bounds, which keep
// an activity's window consistent, and the iterations' numbers of
// replications. C_DefineMonitors gives them to their monitors.
//
// Date window. mb minBegDate (197), Mb maxBegDate (193), me minEndDate
// (198), Me maxEndDate (194); a value below -8 is unset. An unset candidate
// never replaces a set value. A set candidate completes the other bounds
// (written without their monitors) and checks them; an inconsistency is
// the fatal BadEarliestLatestDates, with -9 for the bounds not compared.
//
// Replications: a minimum (199) above the maximum, or a maximum (195) below
// the minimum, is the fatal BadNumberOfReplications.

class MonitorMethod;

int activityMinBegDate_whenSetInt_Body(MonitorMethod* m);
int activityMaxBegDate_whenSetInt_Body(MonitorMethod* m);
int activityMinEndDate_whenSetInt_Body(MonitorMethod* m);
int activityMaxEndDate_whenSetInt_Body(MonitorMethod* m);
int activityIterationMinNumberOfReplications_whenSetInt_Body(MonitorMethod* m);
int activityIterationMaxNumberOfReplications_whenSetInt_Body(MonitorMethod* m);

#endif
