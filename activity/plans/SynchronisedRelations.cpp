// The hooks of the three relations that synchronise all their sons, in no
// order: ActivityCostarting (the sons start together), ActivityCoending (they
// end together) and ActivityEquality (both).
//
// The equality is the costarting on its begin side and the coending on its
// end side: its members call theirs. A synchronised relation moves with its
// first son to move and moves the others with it (the coending only those
// that validate). A coending or an equality refuses a son's closing unless
// every son ends at the same clock; once it accepts one, it closes at once,
// stopping the operations still running below it.

#include "activity/plans/RelationActivities.h"
#include "activity/plans/RelationHooks.h"
#include "activity/registry/Comparisons.h"
#include "activity/registry/LayerReporters.h"
#include "kernel/attributes/Interval.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"

namespace {

using namespace relation_hooks;

const char* const kNeverOpenable = "activit\xc3\xa9 plus jamais ouvrable";
const char* const kNotAtTheSameClock =
    "les composantes de l'activit\xc3\xa9 m\xc3\xa8re ne peuvent pas \xc3\xaatre ferm\xc3\xa9" "es \n    au m\xc3\xaame instant";

bool EveryOtherSonOver(NonPrimitiveActivity* r, Activity* son)
{
    for (int i = 0; i < r->NumberOfSons(); ++i)
        if (r->Son(i) != son && !IsOver(r->Son(i)))
            return false;
    return true;
}

// Every son's closing predicate, and its closing from above unless the
// question came from it.
bool EverySonCloses(NonPrimitiveActivity* r)
{
    for (int i = 0; i < r->NumberOfSons(); ++i) {
        Activity* son = r->Son(i);
        if (!son->NotFalseClosingPredicate())
            return false;
        if (!r->InValidationChain(son) && !son->ValidateClosed(FROM_UP, r))
            return false;
    }
    return true;
}

// Whether the others let son close now: once every other son is over, all
// ends must meet (son's is the clock); then, or while another still runs,
// each other son that may close is asked to, for its answer to be cached.
bool EndsMeet(NonPrimitiveActivity* r, Activity* son)
{
    int clock = pCurrentSim->Clock();
    if (EveryOtherSonOver(r, son)) {
        int n = r->NumberOfSons();
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                int a = r->Son(i) == son ? clock : r->Son(i)->GetIntVarValue(ZA_END_DATE);
                int b = r->Son(j) == son ? clock : r->Son(j)->GetIntVarValue(ZA_END_DATE);
                if (!AreDateEqualWRTTolerance(a, b, 1, 1))
                    return false;
            }
    }
    for (int i = 0; i < r->NumberOfSons(); ++i) {
        Activity* other = r->Son(i);
        if (other != son && other->NotFalseClosingPredicate())
            other->ValidateClosed(FROM_UP, r);
    }
    return true;
}

// Whether son may close: every son's primitives are up to date at the clock,
// every other son still running accepts to close with it, and the relation
// may close, all primitives below having been updated at one same clock
// (their latest steps share a clock unit: a step of several clock units
// ends at its last one); when they were not, the plan fails.
bool ClosesTogether(NonPrimitiveActivity* r, Activity* son)
{
    int clock = pCurrentSim->Clock();
    bool refused = false;
    for (int i = 0; i < r->NumberOfSons(); ++i) {
        Activity* other = r->Son(i);
        if (!other->AllPrimitivesAlreadyUpdatedAtOrBefore(clock))
            return false;
        if (other != son && !IsOver(other)) {
            other->CleanLocalValidationAttributes();
            if (!other->ValidateClosed(FROM_UP, r))
                refused = true;
        }
    }
    IntInterval* updated = r->AllPrimitivesUpdatedAtSameClock();
    bool sameClock = updated->low >= 0;
    delete updated;
    if (refused)
        return false;
    if (!sameClock)
        PlanFailure(son, r, kNotAtTheSameClock);
    return r->ValidateClosed(FROM_DOWN, son);
}

} // namespace

// --- ActivityCostarting -------------------------------------------------------------------------------------
// Every son moves with the relation, whatever its validation; the relation
// moves with any son.

void ActivityCostarting::PropagateWaitingToSons(NonPrimitiveActivity* r, Activity* from)
{
    TurnEverySon(r, from, &Activity::TurnToWaiting);
}

void ActivityCostarting::PropagateOpenToSons(NonPrimitiveActivity* r, Activity* from)
{
    TurnEverySon(r, from, &Activity::TurnToOpen);
}

void ActivityCostarting::PropagateClosedToSons(NonPrimitiveActivity* r, Activity* from) { CloseOpenSons(r, from); }

void ActivityCostarting::UpdateIfSonWaiting(NonPrimitiveActivity* r, Activity* son) { r->TurnToWaiting(FROM_DOWN, son); }
void ActivityCostarting::UpdateIfSonOpen(NonPrimitiveActivity* r, Activity* son) { r->TurnToOpen(FROM_DOWN, son); }

// Closes once every son is over and the relation validates its closing.
void ActivityCostarting::UpdateIfSonClosed(NonPrimitiveActivity* r, Activity* son)
{
    if (!EveryOtherSonOver(r, nullptr))
        return;
    r->CleanValidationFromChain();
    if (r->ValidateClosed(FROM_DOWN, son))
        r->TurnToClosed(FROM_DOWN, son);
}

void ActivityCostarting::UpdateIfSonNoLongerOpenable(NonPrimitiveActivity* r, Activity* son)
{
    r->TurnToNoLongerOpenable(FROM_DOWN, son);
}

bool ActivityCostarting::CheckSonsIfWaiting(NonPrimitiveActivity* r)
{
    return Logged(r, "CheckSonsIfWaiting", EverySonAccepts(r, SonWaits, nullptr, true));
}

bool ActivityCostarting::CheckSonsIfOpen(NonPrimitiveActivity* r)
{
    return Logged(r, "CheckSonsIfOpen", EverySonAccepts(r, SonOpens, nullptr, true));
}

bool ActivityCostarting::CheckSonsIfClosed(NonPrimitiveActivity* r)
{
    return Logged(r, "CheckSonsIfClosed", SonsStillOpenClose(r, nullptr, true));
}

bool ActivityCostarting::CheckSonsIfWaiting(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckSonsIfWaiting", son, EverySonAccepts(r, SonWaits, son, false));
}

bool ActivityCostarting::CheckSonsIfOpen(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckSonsIfOpen", son, EverySonAccepts(r, SonOpens, son, false));
}

bool ActivityCostarting::CheckSonsIfClosed(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckSonsIfClosed", son, SonsStillOpenClose(r, son, false));
}

bool ActivityCostarting::CheckIfSonWaiting(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckIfSonWaiting", son, r->ValidateWaiting(FROM_DOWN, son));
}

bool ActivityCostarting::CheckIfSonOpen(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckIfSonOpen", son, r->ValidateOpen(FROM_DOWN, son));
}

// The sons close as they please while the relation is open.
bool ActivityCostarting::CheckIfSonClosed(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckIfSonClosed", son, r->IsOpen());
}

// --- ActivityCoending -------------------------------------------------------------------------------------------
// The sons that validate move with the relation; the relation moves with its
// first son to move.

void ActivityCoending::PropagateWaitingToSons(NonPrimitiveActivity* r, Activity* from)
{
    BringAlong(r, from, &Activity::ValidateWaiting, &Activity::TurnToWaiting);
}

void ActivityCoending::PropagateOpenToSons(NonPrimitiveActivity* r, Activity* from)
{
    BringAlong(r, from, &Activity::ValidateOpen, &Activity::TurnToOpen);
}

// Every son ends with the relation.
void ActivityCoending::PropagateClosedToSons(NonPrimitiveActivity* r, Activity* from)
{
    TurnEverySon(r, from, &Activity::TurnToClosed);
}

void ActivityCoending::UpdateIfSonWaiting(NonPrimitiveActivity* r, Activity* son)
{
    if (r->Situation() == SLEEPING)
        r->TurnToWaiting(FROM_DOWN, son);
}

void ActivityCoending::UpdateIfSonOpen(NonPrimitiveActivity* r, Activity* son)
{
    if (r->Situation() == WAITING)
        r->TurnToOpen(FROM_DOWN, son);
}

// A son's accepted closing required every end to meet: the relation stops
// what still runs below it and closes.
void ActivityCoending::UpdateIfSonClosed(NonPrimitiveActivity* r, Activity* son)
{
    r->TurnExecutingOperationToStop();
    r->CleanValidationFromChain();
    if (r->ValidateClosed(FROM_DOWN, son))
        r->TurnToClosed(FROM_DOWN, son);
}

// Only the first son may make the relation never openable.
void ActivityCoending::UpdateIfSonNoLongerOpenable(NonPrimitiveActivity* r, Activity* son)
{
    if (r->GetElementPosition(son) == 0)
        r->TurnToNoLongerOpenable(FROM_DOWN, son);
    else
        PlanFailure(son, kNeverOpenable);
}

bool ActivityCoending::CheckSonsIfWaiting(NonPrimitiveActivity* r)
{
    return Logged(r, "CheckSonsIfWaiting", SomeSonAccepts(r, SonWaits, false));
}

bool ActivityCoending::CheckSonsIfOpen(NonPrimitiveActivity* r)
{
    return Logged(r, "CheckSonsIfOpen", SomeSonAccepts(r, SonOpens, false));
}

bool ActivityCoending::CheckSonsIfClosed(NonPrimitiveActivity* r)
{
    return Logged(r, "CheckSonsIfClosed", EverySonCloses(r));
}

bool ActivityCoending::CheckSonsIfWaiting(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckSonsIfWaiting", son, true);
}

bool ActivityCoending::CheckSonsIfOpen(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckSonsIfOpen", son, true);
}

bool ActivityCoending::CheckSonsIfClosed(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckSonsIfClosed", son, EndsMeet(r, son));
}

bool ActivityCoending::CheckIfSonWaiting(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckIfSonWaiting", son, r->IsOpen() || r->ValidateWaiting(FROM_DOWN, son));
}

bool ActivityCoending::CheckIfSonOpen(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckIfSonOpen", son, r->IsOpen() || r->ValidateOpen(FROM_DOWN, son));
}

bool ActivityCoending::CheckIfSonClosed(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckIfSonClosed", son, ClosesTogether(r, son));
}

// --- ActivityEquality ---------------------------------------------------------------------------------------------
// The costarting's begin side, the coending's end side.

void ActivityEquality::PropagateWaitingToSons(NonPrimitiveActivity* r, Activity* from)
{
    ActivityCostarting::PropagateWaitingToSons(r, from);
}

void ActivityEquality::PropagateOpenToSons(NonPrimitiveActivity* r, Activity* from)
{
    ActivityCostarting::PropagateOpenToSons(r, from);
}

void ActivityEquality::PropagateClosedToSons(NonPrimitiveActivity* r, Activity* from)
{
    ActivityCoending::PropagateClosedToSons(r, from);
}

void ActivityEquality::UpdateIfSonWaiting(NonPrimitiveActivity* r, Activity* son)
{
    ActivityCostarting::UpdateIfSonWaiting(r, son);
}

void ActivityEquality::UpdateIfSonOpen(NonPrimitiveActivity* r, Activity* son)
{
    ActivityCostarting::UpdateIfSonOpen(r, son);
}

void ActivityEquality::UpdateIfSonClosed(NonPrimitiveActivity* r, Activity* son)
{
    ActivityCoending::UpdateIfSonClosed(r, son);
}

void ActivityEquality::UpdateIfSonNoLongerOpenable(NonPrimitiveActivity* r, Activity* son)
{
    ActivityCostarting::UpdateIfSonNoLongerOpenable(r, son);
}

bool ActivityEquality::CheckSonsIfWaiting(NonPrimitiveActivity* r) { return ActivityCostarting::CheckSonsIfWaiting(r); }
bool ActivityEquality::CheckSonsIfOpen(NonPrimitiveActivity* r) { return ActivityCostarting::CheckSonsIfOpen(r); }
bool ActivityEquality::CheckSonsIfClosed(NonPrimitiveActivity* r) { return ActivityCoending::CheckSonsIfClosed(r); }

bool ActivityEquality::CheckSonsIfWaiting(NonPrimitiveActivity* r, Activity* son)
{
    return ActivityCostarting::CheckSonsIfWaiting(r, son);
}

bool ActivityEquality::CheckSonsIfOpen(NonPrimitiveActivity* r, Activity* son)
{
    return ActivityCostarting::CheckSonsIfOpen(r, son);
}

bool ActivityEquality::CheckSonsIfClosed(NonPrimitiveActivity* r, Activity* son)
{
    return ActivityCoending::CheckSonsIfClosed(r, son);
}

bool ActivityEquality::CheckIfSonWaiting(NonPrimitiveActivity* r, Activity* son)
{
    return ActivityCostarting::CheckIfSonWaiting(r, son);
}

bool ActivityEquality::CheckIfSonOpen(NonPrimitiveActivity* r, Activity* son)
{
    return ActivityCostarting::CheckIfSonOpen(r, son);
}

bool ActivityEquality::CheckIfSonClosed(NonPrimitiveActivity* r, Activity* son)
{
    return ActivityCoending::CheckIfSonClosed(r, son);
}
