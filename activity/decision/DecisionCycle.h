#ifndef ZA_DECISION_CYCLE_H
#define ZA_DECISION_CYCLE_H

// The bodies of the decision cycle's processes, bound by their constructors
// (DecisionProcesses.cpp):
//
//   2 update situation     on the manager: every block's plan is updated and
//                          gets a make-instruction-list event at the clock;
//   3 make instruction list on a block: its alternatives are pruned,
//                          ordered, developed into consistent allocated
//                          alternatives and one is chosen (installed on its
//                          activities) and posted to be acted; the losers,
//                          what only they hold and the resources made for
//                          them are deleted;
//   4 the same, first suspending the block's running operations and
//                          removing their pending steps (and achievement
//                          events);
//   5 act instruction list on the chosen set: its operations not running yet
//                          are posted to proceed, the block's other running
//                          ones suspended; the set is deleted, its
//                          allocations staying with the activities.
//
// Ownership: the chosen alternative belongs to the act event's process from
// the make-instruction-list body to the end of the act body. Resources with
// isPermanent 0 made for the chosen allocations live on with the
// allocations the activities hold (AllocationRecords.h).
//
// Logs: "-LogMIL" (3 and 4), "-LogMIL+" (the choice's details), "-LogAIL"
// (5), each switch set from its window by the body at the clock.

class ActivitiesResourcesBlock;
class InstructionSetConjunction;
class InstructionSetDisjunction;
class OperatingSystem;
class ProcessMethod;

void updateSituationProcess_execProcess_Body(ProcessMethod* m);
void makeInstructionListProcess_execProcess_Body(ProcessMethod* m);
void makeInstructionListProcess2_execProcess_Body(ProcessMethod* m);
void actInstructionListProcess_execProcess_Body(ProcessMethod* m);

// The last phase of the make-instruction-list body at clock t for block,
// given the pruned working list w and the consistent alternatives c (both
// taken over): chooses among c, posts the act event or suspends the block's
// running operations, deletes the losers and the containers; answers the
// choice (null when none).
InstructionSetConjunction* ZA_ChooseAndAct(int t, ActivitiesResourcesBlock* block, OperatingSystem* os,
                                           InstructionSetDisjunction* w, InstructionSetDisjunction* c);

// Every operation of block with a pending step (a proceed event or its
// continuation) or achievement event stops running: EXECUTING becomes
// SUSPENDED, a SUSPENDED one that had resumed included (Operation.h,
// "Running time"); a step due in this clock unit stays, its process told to
// stop, while later steps and the achievement events leave the agenda, and
// a step of several clock units keeps the clock units it ran (Operation.h,
// "Steps of several clock units"). The act does the same to the running
// operations it leaves out.
void ZA_SuspendRunningOperations(ActivitiesResourcesBlock* block);

#endif
