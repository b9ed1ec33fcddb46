#ifndef ZA_OPERATION_PROGRESSION_H
#define ZA_OPERATION_PROGRESSION_H

// The life of an operation on the agenda: the bodies that the
// proceed-operation process (7) and the achievement process (8) run.
//
// Start (OperationStart.cpp), run by INIT on a fresh operation: the
// operation becomes EXECUTING with achievement 0, its activity IN_COURSE,
// and every operated object of the activity's operated-object
// specification, in list order, receives what the steps will consume: the
// entities still to operate (unit), the quantity (int, float) or the
// proportion (time). The activity receives the involved total against which
// progress is measured; a transfer's information receives the total still
// to transfer. An object that will take more than one step keeps a copy of
// its resource's initial state (resourceEntityMemory, 90), made with
// C_CopyResource so that a capacitated resource's copy owns its supply and
// demand; the activity's clearing of its specifications deletes it
// (ZA_DeleteInitialStateResource).
//
// Steps (OperationProgression.cpp), run by PROCEED at the event's clock and
// then every step: one skeleton for the four kinds, which differ only by
// their move (how much of the step's amount goes onto the operated
// objects). A step of length 1 adds its progress at once; a longer one
// goes on at each of its clock units, in the place of a one-clock step of
// the operation, and adds its progress at the last. A longer step
// interrupted before its end (its pending step withdrawn with the
// operation's steps) keeps the clock units it ran:
// the operation's next step goes on with it for the clock units it lacks,
// moving nothing (Operation.h, "Steps of several clock units"); a step that
// would end past the end clock or the largest clock adds nothing.
// The operation completes when its achievement reaches 1 - 1e-5 (compared
// in double precision) or it was told to stop (TO_STOP); it is terminated
// when its activity's latest end or the simulation's end is passed. The
// stop body posts the block's next decision.
//
// Transfers (TransferOperations.h): the steps of the transfer kinds ask a
// destination at each pass and cap an amount by a stock's room.

class BasicEntity;
class ProcessMethod;

// --- starts (initialisation bodies, progression modes 0 to 3) -----------------------
void proceedUnitOperationProcess_initializeProcess_Body(ProcessMethod* m);
void proceedIntQuantityOperationProcess_initializeProcess_Body(ProcessMethod* m);
void proceedFloatQuantityOperationProcess_initializeProcess_Body(ProcessMethod* m);
void proceedTimeOperationProcess_initializeProcess_Body(ProcessMethod* m);

// --- steps (one-step bodies, progression modes 0 to 3) ------------------------------
void proceedUnitOperationProcess_goOneStepForwardProcess_Body(ProcessMethod* m);
void proceedIntQuantityOperationProcess_goOneStepForwardProcess_Body(ProcessMethod* m);
void proceedFloatQuantityOperationProcess_goOneStepForwardProcess_Body(ProcessMethod* m);
void proceedTimeOperationProcess_goOneStepForwardProcess_Body(ProcessMethod* m);

// The achievement process's exec body: adds the increment a longer step
// left, and completes the operation when it is reached.
void augmentOperationPercentAchievedProcess_execProcess_Body(ProcessMethod* m);
// The proceed process's stop body, whatever the mode: the process takes no
// further step, and the block's next make-instruction-list event is posted
// one clock unit later (TERMINATED) or one step later, unless one is there
// or that date lies past the largest clock.
void proceedOperationProcess_stopProcess_Body(ProcessMethod* m);

// Deletes an initial-state copy made by a start: the copies of its
// components and elements in depth, then the copy by its family (a
// capacitated resource's with its own supply and demand). Null: nothing.
void ZA_DeleteInitialStateResource(BasicEntity* copy);

#endif
