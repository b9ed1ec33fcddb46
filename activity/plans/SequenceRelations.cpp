// The hooks of the two sequences: ActivityBefore (each son begins after its
// predecessor closed, within the delays of the model) and ActivityMeeting
// (each son begins when its predecessor ends, without gap).
//
// Both move their first son when they move, move themselves when their first
// (or last) son moves, and hand the chain on from son to son. The windows of
// the next son go through the relation base's shared routines
// (WindowAfterOpening, WindowAfterClosing), which offer the model's update
// methods first; the any-order sequences call these members too.
//
// Below, p is the position of the son given to a hook, prev and next the sons
// at p - 1 and p + 1. A relation without sons never dereferences one: the
// checks answer as for an absent first or last son, the operations on it do
// nothing.
//
// Permanent operations never end by themselves: an ActivityBefore closes a
// predecessor whose last executing operations are permanent as soon as its
// successor opens, and an ActivityMeeting meets at the end date of a son
// whose last operations are permanent.
//
// An ActivityMeeting whose son closes asks for an update of situations at
// its meeting date, unless that date is past or one is already asked for
// then.

#include <cstdio>

#include "activity/decision/DecisionEvents.h"
#include "activity/decision/DecisionPosting.h"
#include "activity/plans/RelationActivities.h"
#include "activity/plans/RelationHooks.h"
#include "activity/registry/LayerReporters.h"
#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/Simulation.h"

namespace {

const char* const kNonFirstNeverOpenable =
    "activit\xc3\xa9 plus jamais ouvrable (\xc3\xa9l\xc3\xa9ment non initial plus jamais ouvrable)";
const char* const kPermanentClosingRefused = "fermeture non autoris\xc3\xa9" "e (op\xc3\xa9ration permanente)";

using namespace relation_hooks;

// A son of a meeting that becomes WAITING or OPEN closes its predecessor;
// the first son takes the meeting with it (turn, from below).
void MeetingFollowsSon(NonPrimitiveActivity* r, Activity* son, void (Activity::*turn)(int, Activity*))
{
    int p = r->GetElementPosition(son);
    if (p == 0)
        (r->*turn)(FROM_DOWN, son);
    else
        r->Son(p - 1)->TurnToClosed(FROM_UP, r);
}

} // namespace

// --- ActivityBefore: state hooks ------------------------------------------------------------

void ActivityBefore::PropagateWaitingToSons(NonPrimitiveActivity* r, Activity* from)
{
    TurnSon(r, FirstSon(r), from, &Activity::TurnToWaiting);
}

void ActivityBefore::PropagateOpenToSons(NonPrimitiveActivity* r, Activity* from)
{
    Activity* first = FirstSon(r);
    if (first == nullptr || first == from || first->Situation() == CANCELLED)
        return;
    first->TurnToOpen(FROM_UP, r);
    // Son 1's window from the first son's begin, without the one tick that a
    // son opening by itself adds.
    if (r->NumberOfSons() >= 2)
        r->WindowAfterOpening(r->Son(1), 0, first->GetIntVarValue(ZA_BEG_DATE), 0,
                              "ActivityBefore::PropagateOpenToSons");
}

void ActivityBefore::PropagateClosedToSons(NonPrimitiveActivity* r, Activity* from)
{
    TurnSon(r, LastSon(r), from, &Activity::TurnToClosed);
}

void ActivityBefore::UpdateIfSonWaiting(NonPrimitiveActivity* r, Activity* son)
{
    int p = r->GetElementPosition(son);
    if (p == 0) {
        r->TurnToWaiting(FROM_DOWN, son);
        return;
    }
    Activity* prev = r->Son(p - 1);
    if (prev->IsOpen())
        r->WindowAfterClosing(son, p - 1, prev->GetIntVarValue(ZA_END_DATE), "ActivityBefore::UpdateIfSonWaiting");
}

void ActivityBefore::UpdateIfSonOpen(NonPrimitiveActivity* r, Activity* son)
{
    int p = r->GetElementPosition(son);
    bool cancelledBefore = true;
    for (int i = 0; i < p && cancelledBefore; ++i)
        cancelledBefore = r->Son(i)->Situation() == CANCELLED;
    if (cancelledBefore) // also p == 0
        r->TurnToOpen(FROM_DOWN, son);
    if (p < r->NumberOfSons() - 1)
        r->WindowAfterOpening(r->Son(p + 1), p, son->GetIntVarValue(ZA_BEG_DATE), 1,
                              "ActivityBefore::UpdateIfSonOpen");
    // A predecessor still running permanent operations would never end by
    // itself: its successor's opening closes it, or the plan fails.
    if (p >= 1) {
        Activity* prev = r->Son(p - 1);
        if (!prev->AreLastExecutingOperationsPermanent())
            return;
        prev->CleanValidationFromChain();
        if (!prev->ValidateClosed(FROM_UP, r))
            PlanFailure(prev, kPermanentClosingRefused);
        prev->TurnToClosed(FROM_UP, r);
    }
}

void ActivityBefore::UpdateIfSonClosed(NonPrimitiveActivity* r, Activity* son)
{
    int p = r->GetElementPosition(son);
    if (p == r->NumberOfSons() - 1) {
        if (r->ValidateClosed(FROM_DOWN, son))
            r->TurnToClosed(FROM_DOWN, son);
        return;
    }
    Activity* next = r->Son(p + 1);
    next->CleanValidationFromChain();
    if (!next->ValidateWaiting(FROM_UP, r))
        return;
    next->TurnToWaiting(FROM_UP, r);
    r->WindowAfterClosing(next, p, son->LastActivityUpdatingDate(), "ActivityBefore::UpdateIfSonClosed");
}

void ActivityBefore::UpdateIfSonNoLongerOpenable(NonPrimitiveActivity* r, Activity* son)
{
    if (r->GetElementPosition(son) == 0)
        r->TurnToNoLongerOpenable(FROM_DOWN, son);
    else
        PlanFailure(r, son, kNonFirstNeverOpenable);
}

// --- ActivityBefore: checks ---------------------------------------------------------------------

bool ActivityBefore::CheckSonsIfWaiting(NonPrimitiveActivity* r)
{
    return Logged(r, "CheckSonsIfWaiting", SonLets(r, FirstSon(r), SonWaits));
}

bool ActivityBefore::CheckSonsIfWaiting(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckSonsIfWaiting", son, SonLets(r, FirstSon(r), son, SonWaits));
}

bool ActivityBefore::CheckSonsIfOpen(NonPrimitiveActivity* r)
{
    return Logged(r, "CheckSonsIfOpen", SonLets(r, FirstSon(r), SonOpens));
}

bool ActivityBefore::CheckSonsIfOpen(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckSonsIfOpen", son, SonLets(r, FirstSon(r), son, SonOpens));
}

bool ActivityBefore::CheckSonsIfClosed(NonPrimitiveActivity* r)
{
    Activity* last = LastSon(r);
    bool answer;
    if (last == nullptr)
        answer = r->NotFalseClosingPredicate();
    else
        answer = r->InValidationChain(last) || SonCloses(r, last);
    return Logged(r, "CheckSonsIfClosed", answer);
}

bool ActivityBefore::CheckSonsIfClosed(NonPrimitiveActivity* r, Activity* son)
{
    Activity* last = LastSon(r);
    bool answer;
    if (last == nullptr)
        answer = r->NotFalseClosingPredicate();
    else
        answer = last == son || SonCloses(r, last);
    return LoggedSon(r, "CheckSonsIfClosed", son, answer);
}

bool ActivityBefore::CheckIfSonWaiting(NonPrimitiveActivity* r, Activity* son)
{
    int p = r->GetElementPosition(son);
    bool answer;
    if (p == 0)
        answer = r->ValidateWaiting(FROM_DOWN, son);
    else
        answer = IsOver(r->Son(p - 1)) || SonCloses(r, r->Son(p - 1));
    return LoggedSon(r, "CheckIfSonWaiting", son, answer);
}

bool ActivityBefore::CheckIfSonOpen(NonPrimitiveActivity* r, Activity* son)
{
    int p = r->GetElementPosition(son);
    bool answer = p == 0 ? r->ValidateOpen(FROM_DOWN, son) : r->Son(p - 1)->ValidateClosed(FROM_UP, r);
    return LoggedSon(r, "CheckIfSonOpen", son, answer);
}

bool ActivityBefore::CheckIfSonClosed(NonPrimitiveActivity* r, Activity* son)
{
    bool answer = son != LastSon(r) || r->ValidateClosed(FROM_DOWN, son);
    return LoggedSon(r, "CheckIfSonClosed", son, answer);
}

// --- ActivityMeeting: state hooks ------------------------------------------------------------------
// A CANCELLED first son is moved like any other.

void ActivityMeeting::PropagateWaitingToSons(NonPrimitiveActivity* r, Activity* from)
{
    ActivityBefore::PropagateWaitingToSons(r, from);
}

void ActivityMeeting::PropagateOpenToSons(NonPrimitiveActivity* r, Activity* from)
{
    TurnSon(r, FirstSon(r), from, &Activity::TurnToOpen);
}

void ActivityMeeting::PropagateClosedToSons(NonPrimitiveActivity* r, Activity* from)
{
    ActivityBefore::PropagateClosedToSons(r, from);
}

void ActivityMeeting::UpdateIfSonWaiting(NonPrimitiveActivity* r, Activity* son)
{
    MeetingFollowsSon(r, son, &Activity::TurnToWaiting);
}

void ActivityMeeting::UpdateIfSonOpen(NonPrimitiveActivity* r, Activity* son)
{
    MeetingFollowsSon(r, son, &Activity::TurnToOpen);
}

void ActivityMeeting::UpdateIfSonClosed(NonPrimitiveActivity* r, Activity* son)
{
    int p = r->GetElementPosition(son);
    if (p == r->NumberOfSons() - 1) {
        if (r->ValidateClosed(FROM_DOWN, son))
            r->TurnToClosed(FROM_DOWN, son);
        return;
    }
    // The next son waits, without validation, for the meeting date d: the
    // end of a son whose last operations are permanent (they never step to
    // an end of their own), else the tick after the closed son's last
    // update; its window is [d, d + 1].
    Activity* next = r->Son(p + 1);
    next->TurnToWaiting(FROM_UP, r);
    int d = son->AreLastOperationsPermanent() ? son->GetIntVarValue(ZA_END_DATE)
                                              : ClockAfter(son->LastActivityUpdatingDate(), 1);
    next->NarrowDateBound(ZA_MAX_BEG_DATE, ClockAfter(d, 1));
    next->NarrowDateBound(ZA_MIN_BEG_DATE, d);
    // The situations are updated at the meeting date, once.
    if (d >= pCurrentSim->Clock() && C_ExistUpdateSituationEventAtDate(d) == 0)
        PostUpdateSituationEvent(d, PRIORITY_US);
}

// The failure names the son (an ActivityBefore names itself and the son).
void ActivityMeeting::UpdateIfSonNoLongerOpenable(NonPrimitiveActivity* r, Activity* son)
{
    if (r->GetElementPosition(son) == 0)
        r->TurnToNoLongerOpenable(FROM_DOWN, son);
    else
        PlanFailure(son, kNonFirstNeverOpenable);
}

// --- ActivityMeeting: checks ---------------------------------------------------------------------------

bool ActivityMeeting::CheckSonsIfWaiting(NonPrimitiveActivity* r) { return ActivityBefore::CheckSonsIfWaiting(r); }

bool ActivityMeeting::CheckSonsIfWaiting(NonPrimitiveActivity* r, Activity* son)
{
    return ActivityBefore::CheckSonsIfWaiting(r, son);
}

// The first son's validation answers without a line of its own.
bool ActivityMeeting::CheckSonsIfOpen(NonPrimitiveActivity* r)
{
    Activity* first = FirstSon(r);
    if (first == nullptr || r->InValidationChain(first))
        return Logged(r, "CheckSonsIfOpen", true);
    return SonOpens(r, first);
}

bool ActivityMeeting::CheckSonsIfOpen(NonPrimitiveActivity* r, Activity* son)
{
    return ActivityBefore::CheckSonsIfOpen(r, son);
}

// Without a last son to ask, the meeting's own closing predicate.
bool ActivityMeeting::CheckSonsIfClosed(NonPrimitiveActivity* r)
{
    Activity* last = LastSon(r);
    bool answer = last != nullptr && !r->InValidationChain(last) ? SonCloses(r, last) : r->NotFalseClosingPredicate();
    return Logged(r, "CheckSonsIfClosed", answer);
}

bool ActivityMeeting::CheckSonsIfClosed(NonPrimitiveActivity* r, Activity* son)
{
    return ActivityBefore::CheckSonsIfClosed(r, son);
}

// A predecessor, even CLOSED or CANCELLED, is asked to close.
bool ActivityMeeting::CheckIfSonWaiting(NonPrimitiveActivity* r, Activity* son)
{
    int p = r->GetElementPosition(son);
    bool answer = p == 0 ? r->ValidateWaiting(FROM_DOWN, son) : SonCloses(r, r->Son(p - 1));
    return LoggedSon(r, "CheckIfSonWaiting", son, answer);
}

bool ActivityMeeting::CheckIfSonOpen(NonPrimitiveActivity* r, Activity* son)
{
    int p = r->GetElementPosition(son);
    bool answer = p == 0 ? r->ValidateOpen(FROM_DOWN, son) : SonCloses(r, r->Son(p - 1));
    return LoggedSon(r, "CheckIfSonOpen", son, answer);
}

// A son other than the last closes only when its successor may open.
bool ActivityMeeting::CheckIfSonClosed(NonPrimitiveActivity* r, Activity* son)
{
    int p = r->GetElementPosition(son);
    bool answer = p == r->NumberOfSons() - 1 || SonOpens(r, r->Son(p + 1));
    return LoggedSon(r, "CheckIfSonClosed", son, answer);
}
