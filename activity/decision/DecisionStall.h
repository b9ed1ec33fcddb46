#ifndef ZA_DECISION_STALL_H
#define ZA_DECISION_STALL_H

// Whether the decision cycle can still move the plans, asked by the
// make-instruction-list body of each block once its consistent alternatives
// are known. The update-situation event regenerates itself at every clock
// while a plan is open, so a plan that nothing will ever move again would,
// without an end clock, keep the run going forever (for instance under
// "-ActSet 0", which leaves every alternative without a single to allocate).
//
// A block's decision at clock t is idle when no consistent alternative holds
// an operation to start or continue (an allocated operation not TERMINATED):
// whatever the choice, the act body starts nothing. The run is stalled when,
// at clock t, the decision of every block of the strategy whose plan is
// still to finish is idle and:
//
//   1. the agenda holds nothing that could change a decision: only
//      update-situation events (11), make-instruction-list events of the
//      first kind (12 with process 3) and act events (13) whose chosen set
//      holds no operation to act. A resource event, a make-instruction-list
//      event of the second kind (a timetable edge, a performer's return)
//      before the largest clock, a proceed step or its continuation, an
//      achievement event, any kernel or model event is a reason to wait;
//   2. no date lies ahead: the end clock is unbounded (Z_INTMAX; with an end
//      clock the run ends there, as before) and no activity still to finish
//      has a date bound (earliest or latest beginning or end) after t;
//   3. nothing that may read the clock is asked: no activity still to
//      finish has a body for its opening, closing, state or
//      modify-in-open-situation predicates (101 to 104, 107), no operation
//      of theirs a feasibility condition (116), no block or manager a sort
//      method (148, 147); no time availability constraint exists, nor a
//      state or capacity constraint or an inconsistency condition whose
//      predicate (130, 131, 132) is the model's (not the layer's default,
//      always true, nor the standard capacity comparison); no single
//      resource reads a recurrent availability timetable with an edge ahead
//      (a slot beginning or end after t, or a slot with a body of the
//      model, which may decide or compute its edges at any clock), whether
//      or not the resource is in a block's pool: one left out of every pool
//      still serves the steps that name it, and every decision reads its
//      timetable (its edges only post no decision of their own). A
//      timetable attached to nothing, or whose fixed dates have all passed,
//      changes no decision;
//   4. each of these plans is as it was at its block's previous decision,
//      itself idle under 1 to 3 at an earlier clock: the update pass in
//      between changed no situation (nor an iteration's replication
//      counter). That decision counts only if no block whose plan was still
//      to finish made a decision that was not idle at its clock or since:
//      a round counts when it was idle whole. A resource event at clock e
//      takes pending steps off the agenda until the decisions at e post
//      them again, so one block may find the agenda bare at e while
//      another block's plan still works at e (and may close then); one
//      block holding both plans would not be idle at e. Likewise a plan
//      found finished (by the update pass at t) since its block's idle
//      decision changed situation at t, as one block's plan would: no
//      idle decision before t counts, and the round at t is the first.
//
// A block whose plan is finished (closed, cancelled or no longer openable)
// still decides at every pass, but its decisions can move no plan: they are
// neither waited for nor counted as progress, and the answer for one is
// always no, so a finished plan is never failed. Whichever order the blocks
// decide in, the last block with a plan still to finish to decide at t
// finds the run stalled. The pass that follows the last plan's close (its
// update-situation event was posted while that plan was open) has finished
// blocks only, and ends with none failed.
//
// The largest clock (Z_INTMAX) is the one date not waited for: a date bound
// or a slot edge there counts as none under 2 and 3, and a
// make-instruction-list event of the second kind there as none under 1, as
// reaching it would take an idle pass at every clock before it.
//
// Each block's latest idle decision is remembered (its clock and its plan's
// signature); any decision that is not idle under 1 to 3 forgets it. Under
// 1, nothing but update passes and idle decisions can run between two such
// decisions, so by 2 to 4 every later pass and decision repeats the last
// ones: the plan can no longer progress.

class ActivitiesResourcesBlock;
class InstructionSetDisjunction;

// Records block's decision at clock t (c: its consistent alternatives) and
// answers whether the run is stalled as above.
bool ZA_IsDecisionStalled(int t, ActivitiesResourcesBlock* block, InstructionSetDisjunction* c);

// The cause given to PlanFailure when the run is stalled.
extern const char* const ZA_STALLED_PLAN_CAUSE;

#endif
