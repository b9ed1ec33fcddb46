#ifndef ZK_CORE_EVENT_H
#define ZK_CORE_EVENT_H

// The kernel's predefined events: they hold (process, action) pairs for one
// process and have no behaviour of their own. None auto-generates or has a
// post-consequence; they hold only the event methods 15, 16 and 17.
//
//   class symbol  class                      pairs
//   0             SetInitialState            (p, INIT)
//   1             ProceedFromCurrentState    (p, PROCEED)
//   2             SetInitialStateAndProceed  (p, INIT), (p, PROCEED)
//   3             DiscreteExecution          (p, EXEC)

#include "kernel/engine/Event.h"

class ContinuousProcess;
class DiscreteProcess;
class EventMethod;

class SetInitialState : public Event {
public:
    SetInitialState();
    SetInitialState(int clock, ContinuousProcess* p);
};

class ProceedFromCurrentState : public Event {
public:
    ProceedFromCurrentState();
    ProceedFromCurrentState(int clock, ContinuousProcess* p);
};

class SetInitialStateAndProceed : public Event {
public:
    SetInitialStateAndProceed(int clock, ContinuousProcess* p);
};

class DiscreteExecution : public Event {
public:
    DiscreteExecution();
    DiscreteExecution(int clock, DiscreteProcess* p);
};

// An event-method body that resumes the owning event's first process (taken
// as continuous): posts a ProceedFromCurrentState at the current clock with
// the event's degree; 0 when the process is stopped or the agenda refuses.
int InsertProceedFromCurrentStateEvent(EventMethod* m);

#endif
