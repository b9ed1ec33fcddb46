#ifndef ZA_DECISION_EVENTS_H
#define ZA_DECISION_EVENTS_H

// The layer's six event classes, which run the decision cycle and the
// changes of a resource's availability on the kernel's agenda:
//
//   symbol  class name                       priority global   trace label
//   11      "updateSituationEvent"           PRIORITY_US       UPDATE_SITUATION
//   12      "makeInstructionListEvent"       PRIORITY_MAKE     MAKE_INSTRUCTIONLIST
//   13      "actInstructionListEvent"        PRIORITY_ACT      ACT_INSTRUCTIONLIST
//   14      "proceedOperationEvent"          PRIORITY_PROCEED_OT (or _OTPERM)
//                                                              PROCEED_OPERATION
//   15      "resourceImmobilizationEvent"    PRIORITY_MOBIL    RESOURCE_IMMOBILIZATION
//   16      "resourceMobilizationEvent"      PRIORITY_MOBIL    RESOURCE_MOBILIZATION
//
// The priority degree is read from its global when the event is built, so
// a model program that changes a global changes the events built after.
// A smaller degree applies first at one clock: availability changes, then
// situations, instruction lists made, acted, operations progressed.
//
// - An update-situation event carries its own UpdateSituationProcess (EXEC)
//   and regenerates itself while a block's plan is not CLOSED (5), a raw
//   copy dated the clock plus a delay drawn by its method 15 between its
//   minimum and maximum delays. The decision cycle's own posting turns the
//   regeneration off.
// - Make, act and proceed events are single: their poster adds the process.
//   ProceedOperationEvent(Operation*) takes the permanent operation's
//   degree; it does not keep the operation.
// - The resource events carry their process (EXEC, the resource set by the
//   poster) and name each other as successor, built through the
//   application's event factory at the clock plus the delays (0 and 0) with
//   the next-event probability (0.0), so the agenda refuses it unless the
//   model raised that probability. After the change their post-consequence
//   drops every pending step of every operation and asks for a decision for
//   the resource's block.
//
// No class adds a field to Event; the kernel's event rules own and delete
// the processes they install.

#include "kernel/engine/Event.h"

class EventMethod;
class Operation;

extern short PRIORITY_MOBIL;            // 35
extern short PRIORITY_US;               // 40
extern short PRIORITY_MAKE;             // 45
extern short PRIORITY_ACT;              // 50
extern short PRIORITY_CHECK_TRAJECTORY; // 55, read by nothing
extern short PRIORITY_PROCEED_OTPERM;   // 59
extern short PRIORITY_PROCEED_OT;       // 60

class UpdateSituationEvent : public Event {
public:
    // Needs the current simulation's simulated entity and its manager.
    UpdateSituationEvent();
};

class MakeInstructionListEvent : public Event {
public:
    MakeInstructionListEvent();
};

class ActInstructionListEvent : public Event {
public:
    ActInstructionListEvent();
};

class ProceedOperationEvent : public Event {
public:
    ProceedOperationEvent();
    explicit ProceedOperationEvent(Operation* operation);
};

class ResourceImmobilizationEvent : public Event {
public:
    ResourceImmobilizationEvent();
};

class ResourceMobilizationEvent : public Event {
public:
    ResourceMobilizationEvent();
};

// The event bodies (see above). The generators answer whether a successor
// was registered with SetNextEvent.
bool updateSituationEvent_generateNextEvent_Body(EventMethod* m);
bool resourceImmobilizationEvent_generateNextEvent_Body(EventMethod* m);
bool resourceMobilizationEvent_generateNextEvent_Body(EventMethod* m);
void resourceEvent_postConsequence_Body(EventMethod* m);

#endif
