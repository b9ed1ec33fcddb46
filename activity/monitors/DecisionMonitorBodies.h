#ifndef ZA_DECISION_MONITOR_BODIES_H
#define ZA_DECISION_MONITOR_BODIES_H

// Bodies of the monitors that the operations, the co-engagement items of the
// allocation records and the inconsistency conditions attach.
//
// Operation situation (227), at clock t; the candidate is always stored:
//   1 -> 11: begDate and lastRestartingDate := t; a permanent operation
//            then wakes the activities that follow its activity in
//            sequences (each one that validates WAITING from above turns
//            WAITING, the others are written of);
//   11 -> 12: the run in course ends (netDuration grows by t -
//            lastRestartingDate, which becomes -9);
//   11, 12 or 13 -> 14: endDate := t, the run in course, if any, ends (a
//            SUSPENDED operation may have resumed, or not), duration := t -
//            begDate. netDuration is then the sum of the runs: the decision
//            cycle and the posting of steps begin and end the runs that
//            change no situation (Operation.h, "Running time").
// Closing threshold (153): below 1.0 on an int-quantity, float-quantity or
//   time operation is fatal (BadActivityClosingThreshold).
// Achievement (151): strictly between the suspension threshold and 1, the
//   single of the activity's first alternative is marked to be continued
//   (objectSetType 5).
// Required resources (224), read: an empty table is filled with a copy of
//   the operation specification's (when that is not empty).
// Co-engagement item's resourceId (225): the class becomes the value class
//   of its resourceList (93); a second setting is the kernel's error.
// Inconsistency condition's constrainedEntityClassId (161): a class strictly
//   below the primitive activity (activity conditions) or the resource
//   (sharing conditions), else fatal; a condition of another class is
//   written of and the value stored.

class BasicEntity;
class MonitorMethod;
template <class T>
class Tableau;

int operationSituation_whenSetInt_Body(MonitorMethod* m);
float operationActivityClosingThreshold_whenSetFloat_Body(MonitorMethod* m);
float operationPercentAchieved_whenSetFloat_Body(MonitorMethod* m);
Tableau<BasicEntity*>* operationRequiredResources_whenGetEntityTab_Body(MonitorMethod* m);
int resourceId_whenSetInt_Body(MonitorMethod* m);
int inconsistencyConditionEntityClassId_whenSetInt_Body(MonitorMethod* m);

// Gives the six bodies to their monitors (C_DefineMonitors).
void C_AssignDecisionMonitorBodies();

#endif
