// The hooks of the two chains whose consecutive sons overlap in time:
// ActivityOverlapping (each son begins after its predecessor began and ends
// after it ended) and ActivityInclusion (each son lies inside its
// predecessor, so the first son encloses all the others).
//
// Both open the next son once its predecessor opened, narrow its begin
// window from openToOpenDelays, and narrow the end windows around a pair
// from openToCloseDelays and closeToCloseDelays. An absent table gives the
// delays [1, Z_INTMAX] and the intervals are used as they are: the sons of
// a chain never begin, nor end, at the same tick as their neighbours unless
// the model says so. The model's update methods (108 to 111) replace the
// default window of their pair.
//
// An overlapping chain closes with its last son, an inclusion with its
// first, the outermost. The checks of sons look at the first son, but for
// the closing of an overlapping chain, which asks its last son; they are the
// sequences' own members where they read the same.
//
// Below, p is the position of the son given to a hook, prev and next the sons
// at p - 1 and p + 1, begin and end their begDate and endDate.

#include "activity/plans/RelationActivities.h"
#include "activity/plans/RelationHooks.h"
#include "activity/registry/LayerReporters.h"
#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"

namespace {

using namespace relation_hooks;

const char* const kNeverOpenable = "activit\xc3\xa9 plus jamais ouvrable";

int BeginOf(Activity* a) { return a->GetIntVarValue(ZA_BEG_DATE); }
int EndOf(Activity* a) { return a->GetIntVarValue(ZA_END_DATE); }
// A begin or end that is set (not below -8) and that the clock passed.
bool PassedAt(int date, int clock) { return date >= -8 && clock > date; }
bool IsLast(NonPrimitiveActivity* r, int p) { return p == r->NumberOfSons() - 1; }
// The son before the last one is closed or cancelled (true below two sons).
bool LastBeforeIsOver(NonPrimitiveActivity* r)
{
    int n = r->NumberOfSons();
    return n < 2 || IsOver(r->Son(n - 2));
}

// Interval k of delay table id, used as it is: [1, Z_INTMAX] without table.
NonPrimitiveActivity::Delays ChainDelays(NonPrimitiveActivity* r, int id, int k, const char* hook)
{
    return r->DelaysOf(id, k, hook, 1, false);
}

// next's begin window from the begin of the son of that rank: the model's
// method 109 when it has a body (true), else openToOpenDelays, latest begin
// first (false).
bool BeginWindow(NonPrimitiveActivity* r, Activity* next, int rank, int base, const char* hook)
{
    if (r->OfferUpdateMethod(ZA_UPDATE_NEXT_WHEN_SON_OPEN, rank))
        return true;
    NonPrimitiveActivity::NarrowBeginWindow(next, base, ChainDelays(r, ZA_OPEN_TO_OPEN_DELAYS, rank, hook), 0);
    return false;
}

// a's end window after base, earliest end first, from interval k of table
// id; hi Z_INTMAX leaves the latest end alone.
void EndWindow(NonPrimitiveActivity* r, Activity* a, int id, int k, int base, const char* hook)
{
    NonPrimitiveActivity::Delays d = ChainDelays(r, id, k, hook);
    a->NarrowDateBound(ZA_MIN_END_DATE, ClockAfter(base, d.lo));
    if (d.hi != Z_INTMAX)
        a->NarrowDateBound(ZA_MAX_END_DATE, ClockAfter(base, d.hi));
}

// next is cleaned, validated WAITING from above and turned so when it agrees.
void NextWaits(NonPrimitiveActivity* r, Activity* next)
{
    next->CleanValidationFromChain();
    if (next->ValidateWaiting(FROM_UP, r))
        next->TurnToWaiting(FROM_UP, r);
}

// Shared by both chains: the first son opens (even cancelled, and the hook
// goes on when it asked); son 1's window from its begin, then son 1 waits,
// unless the model's method took the window.
void OpenFirstSon(NonPrimitiveActivity* r, Activity* from, const char* hook)
{
    Activity* first = FirstSon(r);
    if (first == nullptr)
        return;
    if (first != from)
        first->TurnToOpen(FROM_UP, r);
    if (r->NumberOfSons() < 2)
        return;
    if (!BeginWindow(r, r->Son(1), 0, BeginOf(first), hook))
        NextWaits(r, r->Son(1));
}

// The first son waits with the chain; another son opens a waiting
// predecessor (alwaysWindow: the inclusion's window follows in every case).
void SonWaiting(NonPrimitiveActivity* r, Activity* son, bool alwaysWindow, const char* hook)
{
    int p = r->GetElementPosition(son);
    if (p == 0) {
        r->TurnToWaiting(FROM_DOWN, son);
        return;
    }
    Activity* prev = r->Son(p - 1);
    bool waiting = prev->Situation() == WAITING;
    if (waiting)
        prev->TurnToOpen(FROM_UP, r);
    if (waiting || alwaysWindow)
        BeginWindow(r, son, p - 1, BeginOf(prev), hook);
}

void SonNeverOpens(NonPrimitiveActivity* r, Activity* son)
{
    if (r->GetElementPosition(son) == 0)
        r->TurnToNoLongerOpenable(FROM_DOWN, son);
    else
        PlanFailure(son, kNeverOpenable);
}

// The son that decides the closing (closer): without it the chain's own
// closing predicate; with it, it agrees when the question came from it (or
// when it is the son that asks), else it is asked.
bool CloserCloses(NonPrimitiveActivity* r, Activity* closer, Activity* son, bool fromChain)
{
    if (closer == nullptr)
        return r->NotFalseClosingPredicate();
    if (fromChain ? r->InValidationChain(closer) : closer == son)
        return true;
    return SonCloses(r, closer);
}

// p 0: the chain from below. Otherwise a predecessor that is open, or that
// may open.
bool SonMayWait(NonPrimitiveActivity* r, Activity* son)
{
    int p = r->GetElementPosition(son);
    if (p == 0)
        return r->ValidateWaiting(FROM_DOWN, son);
    Activity* prev = r->Son(p - 1);
    return prev->IsOpen() || SonOpens(r, prev);
}

// p 0: the chain from below. Otherwise once the predecessor has begun.
bool SonMayOpen(NonPrimitiveActivity* r, Activity* son)
{
    int p = r->GetElementPosition(son);
    if (p == 0)
        return r->ValidateOpen(FROM_DOWN, son);
    return PassedAt(BeginOf(r->Son(p - 1)), pCurrentSim->Clock());
}

} // namespace

// --- ActivityOverlapping: state hooks -------------------------------------------------------------------

void ActivityOverlapping::PropagateWaitingToSons(NonPrimitiveActivity* r, Activity* from)
{
    ActivityBefore::PropagateWaitingToSons(r, from);
}

void ActivityOverlapping::PropagateOpenToSons(NonPrimitiveActivity* r, Activity* from)
{
    OpenFirstSon(r, from, "ActivityOverlapping::PropagateOpenToSons");
}

void ActivityOverlapping::PropagateClosedToSons(NonPrimitiveActivity* r, Activity* from)
{
    ActivityBefore::PropagateClosedToSons(r, from);
}

void ActivityOverlapping::UpdateIfSonWaiting(NonPrimitiveActivity* r, Activity* son)
{
    SonWaiting(r, son, false, "ActivityOverlapping::UpdateIfSonWaiting");
}

void ActivityOverlapping::UpdateIfSonOpen(NonPrimitiveActivity* r, Activity* son)
{
    const char* hook = "ActivityOverlapping::UpdateIfSonOpen";
    int p = r->GetElementPosition(son);
    int begin = BeginOf(son);
    if (p == 0) {
        // The chain's opening makes the next son wait (PropagateOpenToSons).
        r->TurnToOpen(FROM_DOWN, son);
        if (!IsLast(r, p))
            BeginWindow(r, r->Son(1), 0, begin, hook);
        return;
    }
    // The predecessor may end only after this son began.
    if (!r->OfferUpdateMethod(ZA_UPDATE_PREV_WHEN_SON_OPEN, p))
        EndWindow(r, r->Son(p - 1), ZA_OPEN_TO_CLOSE_DELAYS, p, begin, hook);
    if (IsLast(r, p))
        return;
    Activity* next = r->Son(p + 1);
    if (!BeginWindow(r, next, p, begin, hook))
        NextWaits(r, next);
}

// The last son closes the chain; another sets the end window of the next.
void ActivityOverlapping::UpdateIfSonClosed(NonPrimitiveActivity* r, Activity* son)
{
    int p = r->GetElementPosition(son);
    if (IsLast(r, p)) {
        r->TurnToClosed(FROM_DOWN, son);
        return;
    }
    if (!r->OfferUpdateMethod(ZA_UPDATE_NEXT_WHEN_SON_CLOSED, p))
        EndWindow(r, r->Son(p + 1), ZA_CLOSE_TO_CLOSE_DELAYS, p, son->LastActivityUpdatingDate(),
                  "ActivityOverlapping::UpdateIfSonClosed");
}

void ActivityOverlapping::UpdateIfSonNoLongerOpenable(NonPrimitiveActivity* r, Activity* son)
{
    SonNeverOpens(r, son);
}

// --- ActivityOverlapping: checks ---------------------------------------------------------------------------

bool ActivityOverlapping::CheckSonsIfWaiting(NonPrimitiveActivity* r) { return ActivityBefore::CheckSonsIfWaiting(r); }
bool ActivityOverlapping::CheckSonsIfOpen(NonPrimitiveActivity* r) { return ActivityBefore::CheckSonsIfOpen(r); }

bool ActivityOverlapping::CheckSonsIfWaiting(NonPrimitiveActivity* r, Activity* son)
{
    return ActivityBefore::CheckSonsIfWaiting(r, son);
}

bool ActivityOverlapping::CheckSonsIfOpen(NonPrimitiveActivity* r, Activity* son)
{
    return ActivityBefore::CheckSonsIfOpen(r, son);
}

// The chain closes with its last son, and only once the son before it is
// over: the last son asks that itself when it closes from below, but when
// the chain asks it from above the question never comes back here. Without
// it, a last son whose work ended before its predecessor closed would close
// the chain and leave the predecessor in course for good (no end date),
// since that son may close only while the next one runs.
bool ActivityOverlapping::CheckSonsIfClosed(NonPrimitiveActivity* r)
{
    return LastBeforeIsOver(r) && ActivityBefore::CheckSonsIfClosed(r);
}

bool ActivityOverlapping::CheckSonsIfClosed(NonPrimitiveActivity* r, Activity* son)
{
    return LastBeforeIsOver(r) && ActivityBefore::CheckSonsIfClosed(r, son);
}

bool ActivityOverlapping::CheckIfSonWaiting(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckIfSonWaiting", son, SonMayWait(r, son));
}

bool ActivityOverlapping::CheckIfSonOpen(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckIfSonOpen", son, SonMayOpen(r, son));
}

// The last son closes once its predecessor is over, with the chain; the
// first while son 1 runs; a middle son after its predecessor's end and while
// its successor runs. A chain of one son asks its own closing.
bool ActivityOverlapping::CheckIfSonClosed(NonPrimitiveActivity* r, Activity* son)
{
    int p = r->GetElementPosition(son);
    int clock = pCurrentSim->Clock();
    bool answer;
    if (IsLast(r, p))
        answer = (p == 0 || IsOver(r->Son(p - 1))) && r->ValidateClosed(FROM_DOWN, son);
    else if (p == 0)
        answer = r->Son(1)->IsOpen();
    else
        answer = PassedAt(EndOf(r->Son(p - 1)), clock) && r->Son(p + 1)->IsOpen();
    return LoggedSon(r, "CheckIfSonClosed", son, answer);
}

// --- ActivityInclusion: state hooks ------------------------------------------------------------------------

void ActivityInclusion::PropagateWaitingToSons(NonPrimitiveActivity* r, Activity* from)
{
    ActivityBefore::PropagateWaitingToSons(r, from);
}

void ActivityInclusion::PropagateOpenToSons(NonPrimitiveActivity* r, Activity* from)
{
    OpenFirstSon(r, from, "ActivityInclusion::PropagateOpenToSons");
}

// The first son, the outermost, closes with the chain.
void ActivityInclusion::PropagateClosedToSons(NonPrimitiveActivity* r, Activity* from)
{
    TurnSon(r, FirstSon(r), from, &Activity::TurnToClosed);
}

void ActivityInclusion::UpdateIfSonWaiting(NonPrimitiveActivity* r, Activity* son)
{
    SonWaiting(r, son, true, "ActivityInclusion::UpdateIfSonWaiting");
}

// The next son waits inside this one, whoever set its window.
void ActivityInclusion::UpdateIfSonOpen(NonPrimitiveActivity* r, Activity* son)
{
    int p = r->GetElementPosition(son);
    if (p == 0)
        r->TurnToOpen(FROM_DOWN, son);
    if (IsLast(r, p))
        return;
    Activity* next = r->Son(p + 1);
    BeginWindow(r, next, p, BeginOf(son), "ActivityInclusion::UpdateIfSonOpen");
    NextWaits(r, next);
}

// The first son closes the chain; an inner son sets the end window of the
// son around it.
void ActivityInclusion::UpdateIfSonClosed(NonPrimitiveActivity* r, Activity* son)
{
    int p = r->GetElementPosition(son);
    if (p == 0)
        r->TurnToClosed(FROM_DOWN, son);
    if (p < 1)
        return;
    if (!r->OfferUpdateMethod(ZA_UPDATE_PREV_WHEN_SON_CLOSED, p))
        EndWindow(r, r->Son(p - 1), ZA_CLOSE_TO_CLOSE_DELAYS, p - 1, son->LastActivityUpdatingDate(),
                  "ActivityInclusion::UpdateIfSonClosed");
}

void ActivityInclusion::UpdateIfSonNoLongerOpenable(NonPrimitiveActivity* r, Activity* son)
{
    SonNeverOpens(r, son);
}

// --- ActivityInclusion: checks ------------------------------------------------------------------------------

bool ActivityInclusion::CheckSonsIfWaiting(NonPrimitiveActivity* r) { return ActivityBefore::CheckSonsIfWaiting(r); }
bool ActivityInclusion::CheckSonsIfOpen(NonPrimitiveActivity* r) { return ActivityBefore::CheckSonsIfOpen(r); }

bool ActivityInclusion::CheckSonsIfClosed(NonPrimitiveActivity* r)
{
    return Logged(r, "CheckSonsIfClosed", CloserCloses(r, FirstSon(r), nullptr, true));
}

bool ActivityInclusion::CheckSonsIfWaiting(NonPrimitiveActivity* r, Activity* son)
{
    return ActivityBefore::CheckSonsIfWaiting(r, son);
}

bool ActivityInclusion::CheckSonsIfOpen(NonPrimitiveActivity* r, Activity* son)
{
    return ActivityBefore::CheckSonsIfOpen(r, son);
}

bool ActivityInclusion::CheckSonsIfClosed(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckSonsIfClosed", son, CloserCloses(r, FirstSon(r), son, false));
}

bool ActivityInclusion::CheckIfSonWaiting(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckIfSonWaiting", son, SonMayWait(r, son));
}

bool ActivityInclusion::CheckIfSonOpen(NonPrimitiveActivity* r, Activity* son)
{
    return LoggedSon(r, "CheckIfSonOpen", son, SonMayOpen(r, son));
}

// The last son closes inside an open predecessor, with the chain; the first
// (outermost) once son 1 is over and ended before now, with the chain; a
// middle son inside an open predecessor once its successor ended (an unset
// end is before every clock). A chain of one son asks its own closing.
bool ActivityInclusion::CheckIfSonClosed(NonPrimitiveActivity* r, Activity* son)
{
    int p = r->GetElementPosition(son);
    int clock = pCurrentSim->Clock();
    bool answer;
    if (IsLast(r, p))
        answer = (p == 0 || r->Son(p - 1)->IsOpen()) && r->ValidateClosed(FROM_DOWN, son);
    else if (p == 0)
        answer = IsOver(r->Son(1)) && clock > EndOf(r->Son(1)) && r->ValidateClosed(FROM_DOWN, son);
    else
        answer = r->Son(p - 1)->IsOpen() && clock > EndOf(r->Son(p + 1));
    return LoggedSon(r, "CheckIfSonClosed", son, answer);
}
