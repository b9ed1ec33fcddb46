#ifndef ZA_DECISION_POSTING_H
#define ZA_DECISION_POSTING_H

// Finding and posting the decision cycle's events on the kernel's agenda.
//
// The layer keeps no list of its pending events: the finders walk the
// agenda with the simulation's one cursor from the head and recognise an
// event by its class symbol (and a make-instruction-list event by the block
// of its first process). Walks that remove events collect them first and
// remove them after the walk, so the cursor never stands on a removed
// event.
//
// Every poster turns the event's regeneration off, dates it and inserts it
// at its class's degree. The agenda owns what it accepts; a refused event
// (past the end clock, lost draw, tied duplicate) is deleted at once with
// its process.

class Entity;
class Event;
class InstructionSetConjunction;
class Operation;

// 1 when an update-situation event (11) is dated `date`, else 0.
int C_ExistUpdateSituationEventAtDate(int date);
// A single update-situation event at `date` with that degree.
void PostUpdateSituationEvent(int date, int priority);

// 1 when a make-instruction-list event (12) at `date` serves `block` or
// `block`'s first super set. Before that answer, the first such event at
// `date` that serves a member of `block` is removed and deleted, and the
// answer is 0.
int C_ExistMakeInstructionListEventAtDate(int date, Entity* block);
// A make-instruction-list event for `block` at `date` (process 3, or 4 for
// the second form). With `purge`, first removes the pending ones serving
// `block` or its first super set.
void PostMakeInstructionListEvent(int date, Entity* block, int purge);
void PostMakeInstructionListEvent2(int date, Entity* block, int purge);
// With the degree given; its purge removes every pending one.
void PostMakeInstructionListEvent(int date, int priority, Entity* block, int purge);

// An act-instruction-list event for the chosen set.
void PostActInstructionListEvent(int date, InstructionSetConjunction* chosen);
void PostActInstructionListEvent(int date, int priority, InstructionSetConjunction* chosen);

// The degree of an operation's steps and achievement events: its
// priorityDegree (82) when at most 58 or from 61 to 98, else the class
// degree of a proceed-operation event (59 permanent, 60 otherwise).
int ZA_StepDegree(Operation* operation);

// A proceed-operation event, at ZA_StepDegree: INIT then PROCEED while the
// operation's achievement (151) is below Z_float_EPS, else PROCEED. An
// operation that started and has not ended, once the agenda takes the
// event, runs again from date (Operation.h, "Running time"). One that holds
// an interrupted step is not started again, and one whose step of several
// clock units was credited at date gets its event at date + 1 (Operation.h,
// "Steps of several clock units").
void PostProceedOperationEvent(int date, Operation* operation);

// Removes every pending step of every operation: events 14, and the
// kernel's continuations (1), whose first process is a proceed-operation
// process (7). Their processes go with them, and their operations stop
// running. Their pending achievement events go too (ZA_WithdrawAchievement).
// An operation whose running step has no event (its last clock unit past
// the end clock) stops running too, its step keeping the clock units it ran.
void ZA_PurgeOperationSteps();
// The same for the steps of that operation alone.
void ZA_PurgeOperationSteps(Operation* operation);

// Takes the pending achievement event e (first process of class 8) off the
// agenda with its process: the step it would credit is interrupted in this
// clock unit, and its operation holds the step with the clock units it ran
// (Operation.h, "Steps of several clock units").
void ZA_WithdrawAchievement(Event* e);

#endif
