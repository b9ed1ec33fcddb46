#ifndef ZA_READY_PLANS_H
#define ZA_READY_PLANS_H

// The plans made ready that no update-situation event has run for yet, and
// the check of a run's end that reports them.
//
// A ready plan moves only when an update-situation event runs for it (its
// body updates every block's plan and asks for its decision), and that
// event comes from the layer's file (EVENT updateSituationEvent) or from
// the model program, which may post it at any time before or during the
// run. Nothing can tell when the file is read whether it will come; once
// the run has ended, a plan that is ready and that none ran for never
// started, and a run that ends so has failed, whatever state its plan
// shows (WAITING). The kernel calls ZA_CheckReadyPlansAtRunEnd at the end
// of a run that has ended by itself (pApp_RunEnded, Simulation.h): not
// after a bounded Run(n), a Stop of the model's or a run that a front end
// stopped while events were still to come, which may go on; a Stop that
// leaves the agenda empty has ended the run (HasEnded) and is checked. The layer sets the hook when it is installed.
//
// The record: the roots whose readyToRun went from 0 to 1 (the readyToRun
// monitor: a READY of the layer's file, the model's own setting) since an
// update-situation event last ran for them. The check reads only the plans
// of the blocks of the run's decision cycle (the simulated system's
// manager, strategy and block set, as the update-situation body walks
// them) that are ready, and answers each by its address in the record: an
// address left there by a plan deleted since (a plan of a former run of a
// design) is never read through, and a new plan at that address enters the
// record when it is made ready and leaves it at its first update, so it is
// answered right. Process-wide; the layer's installation empties it.

class Activity;
class Simulation;

// The readyToRun monitor: the root plan has just been made ready.
void ZA_NoteReadyPlan(const Activity* plan);
// The update-situation body: it has run for plan.
void ZA_NoteUpdatedPlan(const Activity* plan);
// Empties the record (C_InstallMetaClasses).
void ZA_ForgetReadyPlans();
// The run-end hook (pApp_RunEnded): every plan of simulation's decision
// cycle that is ready and that no update-situation event ran for ends the
// process with the report ReadyPlanNeverStarted (status 1). Nothing when the
// record is empty (the usual case: one test) or the simulation has no
// simulated system with a block set.
void ZA_CheckReadyPlansAtRunEnd(Simulation* simulation);

#endif
