// The hooks of ActivityIteration, which replays its one son (its first
// element) between a minimum and a maximum number of replications.
//
// Each closing of the son counts one replication (replicationCounter) and
// replays it (Iterate): the son and its subtree go back to SLEEPING, get a
// new begin window from the replication that ended and the delay tables,
// and wait again, until the maximum is reached or the minimum is reached
// with no room left for another replication before the iteration's earliest
// end (or, without an end window, the end of the simulation). A son that can
// never open is replayed without being counted.
//
// The update pass closes the iteration: at once when the son is not running,
// else by setting closedYetValidated, so that the end of the running
// replication closes the iteration instead of replaying the son.

#include <algorithm>
#include <cstdio>

#include "activity/plans/PlanDynamics.h"
#include "activity/plans/RelationActivities.h"
#include "activity/plans/RelationHooks.h"
#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerReporters.h"
#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"

namespace {

using namespace relation_hooks;

const char* const kMaximumBeforeEarliestEnd =
    "le nombre maximum d'it\xc3\xa9rations est atteint avant la fin au plut t\xc3\xb4t.\nV\xc3\xa9rifier la "
    "sp\xc3\xa9" "cification.";

// base + delay, unbounded when the delay is, held at the largest clock.
int After(int base, int delay) { return delay == Z_INTMAX ? Z_INTMAX : ClockAfter(base, delay); }

// The default begin window of the next replication of son: at least one
// tick after the last update of the one that ended (closeToOpenDelays,
// raised) and within openToOpenDelays of its begin (as they are), both by
// default [1, Z_INTMAX]. Plain assignments, latest begin first.
void NextReplicationWindow(NonPrimitiveActivity* r, Activity* son)
{
    const char* hook = "ActivityIteration::Iterate";
    son->SetInDepthDatesToDefault();
    NonPrimitiveActivity::Delays close = r->DelaysOf(ZA_CLOSE_TO_OPEN_DELAYS, 0, hook, 1, true);
    NonPrimitiveActivity::Delays open = r->DelaysOf(ZA_OPEN_TO_OPEN_DELAYS, 0, hook, 1, false);
    int last = son->LastActivityUpdatingDate();
    int begin = son->GetIntVarValue(ZA_BEG_DATE);
    son->SetIntVarValue(ZA_MAX_BEG_DATE, std::min(After(last, close.hi), After(begin, open.hi)));
    son->SetIntVarValue(ZA_MIN_BEG_DATE, std::max(ClockAfter(last, close.lo), ClockAfter(begin, open.lo)));
}

// Whether the iteration has an end window: an earliest or a latest end that
// is neither 0 nor unbounded.
bool Bounded(int date) { return date != 0 && date < Z_INTMAX; }

} // namespace

// --- state hooks -------------------------------------------------------------------------------------------

// A waiting iteration starts counting again; its son waits for the opening.
void ActivityIteration::PropagateWaitingToSons(NonPrimitiveActivity* r, Activity*)
{
    r->SetIntVarValue(ZA_REPLICATION_COUNTER, 0);
}

// The son waits, when it may, and begins no earlier than now.
void ActivityIteration::PropagateOpenToSons(NonPrimitiveActivity* r, Activity* from)
{
    Activity* son = FirstSon(r);
    if (son == nullptr)
        return;
    if (son != from) {
        son->CleanValidationFromChain();
        if (son->ValidateWaiting(FROM_UP, r))
            son->TurnToWaiting(FROM_UP, r);
    }
    son->NarrowDateBound(ZA_MIN_BEG_DATE, pCurrentSim->Clock());
}

// A running replication ends with the iteration only when it never would by
// itself: at the end of the simulation, or with permanent operations.
void ActivityIteration::PropagateClosedToSons(NonPrimitiveActivity* r, Activity* from)
{
    Activity* son = FirstSon(r);
    if (son == nullptr || son == from || son->Situation() != IN_COURSE)
        return;
    if (pCurrentSim->Clock() >= pCurrentSim->EndClock() || son->AreLastExecutingOperationsPermanent())
        son->TurnToClosed(FROM_UP, r);
}

void ActivityIteration::UpdateIfSonWaiting(NonPrimitiveActivity*, Activity*) {}
void ActivityIteration::UpdateIfSonOpen(NonPrimitiveActivity*, Activity*) {}

// One more replication: the iteration closes when the update pass accepted
// it during the replication, else the son is replayed.
void ActivityIteration::UpdateIfSonClosed(NonPrimitiveActivity* r, Activity* son)
{
    r->SetIntVarValue(ZA_REPLICATION_COUNTER, r->GetIntVarValue(ZA_REPLICATION_COUNTER) + 1);
    if (r->GetIntVarValue(ZA_CLOSED_YET_VALIDATED) == 1) {
        r->TurnToClosed(FROM_DOWN, son);
        r->SetIntVarValue(ZA_CLOSED_YET_VALIDATED, 0);
    } else {
        Iterate(r);
    }
}

// Replayed without being counted.
void ActivityIteration::UpdateIfSonNoLongerOpenable(NonPrimitiveActivity* r, Activity*) { Iterate(r); }

void ActivityIteration::Iterate(NonPrimitiveActivity* r)
{
    Activity* son = FirstSon(r);
    int t0 = pCurrentSim->Clock();
    if (son == nullptr) {
        if (gTraceActivityWarnings == 1)
            printf("\nATTENTION ! En [%d %d[, activité itérative %s non munie d'un élément.\n", t0,
                   ClockAfter(t0, 1), r->InstanceName());
        return;
    }
    son->TurnToSleeping();
    ZA_GiveBackAnyOrderOperands(son);
    int c = r->GetIntVarValue(ZA_REPLICATION_COUNTER);
    if (c >= r->GetIntVarValue(ZA_MAX_NUMBER_OF_REPLICATIONS)) {
        if (r->GetMinEndDate() > t0)
            PlanFailure(r, kMaximumBeforeEarliestEnd);
        return;
    }
    if (!r->OfferUpdateMethod(ZA_UPDATE_REACTIVATED_SON, 0))
        NextReplicationWindow(r, son);
    // Past the minimum, a replication is begun only when it may begin before
    // the iteration's earliest end, or, without an end window, before the
    // end of the simulation.
    bool replay;
    if (c < r->GetIntVarValue(ZA_MIN_NUMBER_OF_REPLICATIONS)) {
        replay = true;
    } else {
        int minEnd = r->GetMinEndDate();
        if (Bounded(minEnd) || Bounded(r->GetMaxEndDate()))
            replay = son->GetIntVarValue(ZA_MAX_BEG_DATE) < minEnd;
        else
            replay = pCurrentSim->Clock() < pCurrentSim->EndClock();
    }
    if (replay)
        son->TurnToWaiting(FROM_UP, r);
}

// --- checks -----------------------------------------------------------------------------------------------------

bool ActivityIteration::CheckSonsIfWaiting(NonPrimitiveActivity* r) { return Logged(r, "CheckSonsIfWaiting", true); }
bool ActivityIteration::CheckSonsIfOpen(NonPrimitiveActivity* r) { return Logged(r, "CheckSonsIfOpen", true); }
bool ActivityIteration::CheckSonsIfClosed(NonPrimitiveActivity* r) { return Logged(r, "CheckSonsIfClosed", true); }

bool ActivityIteration::CheckSonsIfWaiting(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckSonsIfWaiting", son, true);
}

bool ActivityIteration::CheckSonsIfOpen(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckSonsIfOpen", son, true);
}

bool ActivityIteration::CheckSonsIfClosed(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckSonsIfClosed", son, true);
}

bool ActivityIteration::CheckIfSonWaiting(NonPrimitiveActivity* r, Activity* son)
{
    C_StateId s = r->Situation();
    return LoggedSon(r, "CheckIfSonWaiting", son, s == WAITING || r->IsOpen());
}

bool ActivityIteration::CheckIfSonOpen(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckIfSonOpen", son, r->IsOpen());
}

bool ActivityIteration::CheckIfSonClosed(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckIfSonClosed", son, r->IsOpen());
}
