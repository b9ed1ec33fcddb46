// The hooks of the relations that group sons without ordering them in time:
// ActivityConjunction (all its sons), ActivityDisjunction (exactly one; the
// son that starts first cancels the others, in the state machine),
// ActivityOptional (one son that may be dropped) and ActivityRequired (one
// son, without any constraint).
//
// The disjunction is also the candidate set of the any-order sequences,
// whose candidates may not close while there are none. None of these
// relations reports a plan failure itself: one that becomes
// NO_LONGER_OPENABLE passes it to its mothers.

#include "activity/plans/RelationActivities.h"
#include "activity/plans/RelationHooks.h"

namespace {

using namespace relation_hooks;

// An empty disjunction that is the candidate set of an any-order sequence
// may not close; elsewhere an empty disjunction may.
bool EmptyDisjunctionCloses(NonPrimitiveActivity* r)
{
    if (r->GetNumberOfSuperSets() == 0)
        return true;
    int k = Activity::TypeOf(r->GetSuperSet(0));
    return k != ZA_ACTIVITY_BEFORE_ANY && k != ZA_ACTIVITY_MEETING_ANY;
}

} // namespace

// --- ActivityConjunction: state hooks -----------------------------------------------------------------

// A son made WAITING by the conjunction begins no earlier than now.
void ActivityConjunction::PropagateWaitingToSons(NonPrimitiveActivity* r, Activity* from)
{
    int now = Clock();
    BringAlong(r, from, &Activity::ValidateWaiting, &Activity::TurnToWaiting,
               [now](Activity* son) { son->NarrowDateBound(ZA_MIN_BEG_DATE, now); });
}

void ActivityConjunction::PropagateOpenToSons(NonPrimitiveActivity* r, Activity* from)
{
    BringAlong(r, from, &Activity::ValidateOpen, &Activity::TurnToOpen);
}

void ActivityConjunction::PropagateClosedToSons(NonPrimitiveActivity* r, Activity* from) { CloseOpenSons(r, from); }

void ActivityConjunction::UpdateIfSonWaiting(NonPrimitiveActivity* r, Activity* son)
{
    if (r->Situation() == SLEEPING)
        r->TurnToWaiting(FROM_DOWN, son);
}

void ActivityConjunction::UpdateIfSonOpen(NonPrimitiveActivity* r, Activity* son)
{
    if (r->Situation() == WAITING)
        r->TurnToOpen(FROM_DOWN, son);
}

void ActivityConjunction::UpdateIfSonClosed(NonPrimitiveActivity* r, Activity* son)
{
    for (int i = 0; i < r->NumberOfSons(); ++i)
        if (!IsOver(r->Son(i)))
            return;
    r->CleanValidationFromChain();
    if (r->ValidateClosed(FROM_DOWN, son))
        r->TurnToClosed(FROM_DOWN, son);
}

void ActivityConjunction::UpdateIfSonNoLongerOpenable(NonPrimitiveActivity* r, Activity* son)
{
    r->TurnToNoLongerOpenable(FROM_DOWN, son);
}

// --- ActivityConjunction: checks --------------------------------------------------------------------------

bool ActivityConjunction::CheckSonsIfWaiting(NonPrimitiveActivity* r)
{
    return Logged(r, "CheckSonsIfWaiting", SomeSonAccepts(r, SonWaits, true));
}

bool ActivityConjunction::CheckSonsIfOpen(NonPrimitiveActivity* r)
{
    return Logged(r, "CheckSonsIfOpen", SomeSonAccepts(r, SonOpens, true));
}

bool ActivityConjunction::CheckSonsIfClosed(NonPrimitiveActivity* r)
{
    return Logged(r, "CheckSonsIfClosed", SonsStillOpenClose(r, nullptr, true));
}

bool ActivityConjunction::CheckSonsIfWaiting(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckSonsIfWaiting", son, true);
}

bool ActivityConjunction::CheckSonsIfOpen(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckSonsIfOpen", son, true);
}

bool ActivityConjunction::CheckSonsIfClosed(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckSonsIfClosed", son, SonsStillOpenClose(r, son, false));
}

// A son may wait again inside an open conjunction.
bool ActivityConjunction::CheckIfSonWaiting(NonPrimitiveActivity* r, Activity* son)
{
    bool answer = r->ValidateWaiting(FROM_DOWN, son) || r->IsOpen();
    return LoggedSon(r, "CheckIfSonWaiting", son, answer);
}

bool ActivityConjunction::CheckIfSonOpen(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckIfSonOpen", son, r->ValidateOpen(FROM_DOWN, son));
}

bool ActivityConjunction::CheckIfSonClosed(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckIfSonClosed", son, r->IsOpen());
}

// --- ActivityDisjunction: state hooks -----------------------------------------------------------------------

void ActivityDisjunction::PropagateWaitingToSons(NonPrimitiveActivity* r, Activity* from)
{
    BringAlong(r, from, &Activity::ValidateWaiting, &Activity::TurnToWaiting);
}

void ActivityDisjunction::PropagateOpenToSons(NonPrimitiveActivity* r, Activity* from)
{
    BringAlong(r, from, &Activity::ValidateOpen, &Activity::TurnToOpen);
}

void ActivityDisjunction::PropagateClosedToSons(NonPrimitiveActivity* r, Activity* from) { CloseOpenSons(r, from); }

void ActivityDisjunction::UpdateIfSonWaiting(NonPrimitiveActivity* r, Activity* son)
{
    r->TurnToWaiting(FROM_DOWN, son);
}

void ActivityDisjunction::UpdateIfSonOpen(NonPrimitiveActivity* r, Activity* son) { r->TurnToOpen(FROM_DOWN, son); }

// The other sons are all asked, even after a refusal; when none refused the
// disjunction closes without validating itself.
void ActivityDisjunction::UpdateIfSonClosed(NonPrimitiveActivity* r, Activity* son)
{
    bool refused = false;
    for (int i = 0; i < r->NumberOfSons(); ++i) {
        Activity* other = r->Son(i);
        if (other == son)
            continue;
        other->CleanValidationFromChain();
        if (!IsOver(other) && !SonCloses(r, other))
            refused = true;
    }
    if (!refused)
        r->TurnToClosed(FROM_DOWN, son);
}

// The disjunction can no longer open once none of its sons can.
void ActivityDisjunction::UpdateIfSonNoLongerOpenable(NonPrimitiveActivity* r, Activity* son)
{
    for (int i = 0; i < r->NumberOfSons(); ++i)
        if (r->Son(i) != son && r->Son(i)->Situation() != NO_LONGER_OPENABLE)
            return;
    r->TurnToNoLongerOpenable(FROM_DOWN, son);
}

// --- ActivityDisjunction: checks ----------------------------------------------------------------------------

bool ActivityDisjunction::CheckSonsIfWaiting(NonPrimitiveActivity* r)
{
    return ActivityConjunction::CheckSonsIfWaiting(r);
}

bool ActivityDisjunction::CheckSonsIfOpen(NonPrimitiveActivity* r) { return ActivityConjunction::CheckSonsIfOpen(r); }

bool ActivityDisjunction::CheckSonsIfClosed(NonPrimitiveActivity* r)
{
    bool answer = r->NumberOfSons() == 0 ? EmptyDisjunctionCloses(r) : SonsStillOpenClose(r, nullptr, true);
    return Logged(r, "CheckSonsIfClosed", answer);
}

bool ActivityDisjunction::CheckSonsIfWaiting(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckSonsIfWaiting", son, true);
}

bool ActivityDisjunction::CheckSonsIfOpen(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckSonsIfOpen", son, true);
}

bool ActivityDisjunction::CheckSonsIfClosed(NonPrimitiveActivity* r, Activity* son)
{
    bool answer = r->NumberOfSons() == 0 ? EmptyDisjunctionCloses(r) : SonsStillOpenClose(r, son, false);
    return LoggedSon(r, "CheckSonsIfClosed", son, answer);
}

bool ActivityDisjunction::CheckIfSonWaiting(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckIfSonWaiting", son, r->ValidateWaiting(FROM_DOWN, son));
}

bool ActivityDisjunction::CheckIfSonOpen(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckIfSonOpen", son, r->ValidateOpen(FROM_DOWN, son));
}

bool ActivityDisjunction::CheckIfSonClosed(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckIfSonClosed", son, r->ValidateClosed(FROM_DOWN, son));
}

// --- ActivityOptional -------------------------------------------------------------------------------------------
// The optional follows its son (F, the first son) in every transition. Its
// NO_LONGER_OPENABLE is turned by the state machine into a cancellation, or
// inside an iteration into a replay. An optional without son has nothing to
// move and nothing to refuse.

void ActivityOptional::PropagateWaitingToSons(NonPrimitiveActivity* r, Activity* from)
{
    TurnSon(r, FirstSon(r), from, &Activity::TurnToWaiting);
}

void ActivityOptional::PropagateOpenToSons(NonPrimitiveActivity* r, Activity* from)
{
    TurnSon(r, FirstSon(r), from, &Activity::TurnToOpen);
}

void ActivityOptional::PropagateClosedToSons(NonPrimitiveActivity* r, Activity* from)
{
    TurnSon(r, FirstSon(r), from, &Activity::TurnToClosed);
}

void ActivityOptional::UpdateIfSonWaiting(NonPrimitiveActivity* r, Activity* son) { r->TurnToWaiting(FROM_DOWN, son); }
void ActivityOptional::UpdateIfSonOpen(NonPrimitiveActivity* r, Activity* son) { r->TurnToOpen(FROM_DOWN, son); }
void ActivityOptional::UpdateIfSonClosed(NonPrimitiveActivity* r, Activity* son) { r->TurnToClosed(FROM_DOWN, son); }

void ActivityOptional::UpdateIfSonNoLongerOpenable(NonPrimitiveActivity* r, Activity* son)
{
    r->TurnToNoLongerOpenable(FROM_DOWN, son);
}

bool ActivityOptional::CheckSonsIfWaiting(NonPrimitiveActivity* r)
{
    return Logged(r, "CheckSonsIfWaiting", SonLets(r, FirstSon(r), SonWaits));
}

bool ActivityOptional::CheckSonsIfOpen(NonPrimitiveActivity* r)
{
    return Logged(r, "CheckSonsIfOpen", SonLets(r, FirstSon(r), SonOpens));
}

bool ActivityOptional::CheckSonsIfClosed(NonPrimitiveActivity* r)
{
    return Logged(r, "CheckSonsIfClosed", SonLets(r, FirstSon(r), SonCloses));
}

bool ActivityOptional::CheckSonsIfWaiting(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckSonsIfWaiting", son, SonLets(r, FirstSon(r), son, SonWaits));
}

bool ActivityOptional::CheckSonsIfOpen(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckSonsIfOpen", son, SonLets(r, FirstSon(r), son, SonOpens));
}

bool ActivityOptional::CheckSonsIfClosed(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckSonsIfClosed", son, SonLets(r, FirstSon(r), son, SonCloses));
}

bool ActivityOptional::CheckIfSonWaiting(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckIfSonWaiting", son, r->ValidateWaiting(FROM_DOWN, son));
}

bool ActivityOptional::CheckIfSonOpen(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckIfSonOpen", son, r->ValidateOpen(FROM_DOWN, son));
}

bool ActivityOptional::CheckIfSonClosed(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckIfSonClosed", son, r->ValidateClosed(FROM_DOWN, son));
}

// --- ActivityRequired ----------------------------------------------------------------------------------------------
// Passes its son's states neither up nor down: it only becomes
// NO_LONGER_OPENABLE with its son, and lets every validation through.

void ActivityRequired::PropagateWaitingToSons(NonPrimitiveActivity*, Activity*) {}
void ActivityRequired::PropagateOpenToSons(NonPrimitiveActivity*, Activity*) {}
void ActivityRequired::PropagateClosedToSons(NonPrimitiveActivity*, Activity*) {}
void ActivityRequired::UpdateIfSonWaiting(NonPrimitiveActivity*, Activity*) {}
void ActivityRequired::UpdateIfSonOpen(NonPrimitiveActivity*, Activity*) {}
void ActivityRequired::UpdateIfSonClosed(NonPrimitiveActivity*, Activity*) {}

void ActivityRequired::UpdateIfSonNoLongerOpenable(NonPrimitiveActivity* r, Activity* son)
{
    r->TurnToNoLongerOpenable(FROM_DOWN, son);
}

bool ActivityRequired::CheckSonsIfWaiting(NonPrimitiveActivity* r) { return Logged(r, "CheckSonsIfWaiting", true); }
bool ActivityRequired::CheckSonsIfOpen(NonPrimitiveActivity* r) { return Logged(r, "CheckSonsIfOpen", true); }
bool ActivityRequired::CheckSonsIfClosed(NonPrimitiveActivity* r) { return Logged(r, "CheckSonsIfClosed", true); }

bool ActivityRequired::CheckSonsIfWaiting(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckSonsIfWaiting", son, true);
}

bool ActivityRequired::CheckSonsIfOpen(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckSonsIfOpen", son, true);
}

bool ActivityRequired::CheckSonsIfClosed(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckSonsIfClosed", son, true);
}

bool ActivityRequired::CheckIfSonWaiting(NonPrimitiveActivity*, Activity*) { return true; }
bool ActivityRequired::CheckIfSonOpen(NonPrimitiveActivity*, Activity*) { return true; }
bool ActivityRequired::CheckIfSonClosed(NonPrimitiveActivity*, Activity*) { return true; }
