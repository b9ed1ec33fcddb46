#ifndef ACTIVITY_PLANS_RELATIONHOOKS_H
#define ACTIVITY_PLANS_RELATIONHOOKS_H

// Small routines the relations' state and check hooks share: what a son's
// state means for its relation, a check's answer after its "-ActLog" line, a
// son's acceptance asked from above, and the moves and questions that go to
// every son in turn.

#include "activity/plans/RelationActivities.h"

namespace relation_hooks {

inline bool IsOver(Activity* a) { return a->Situation() == CLOSED || a->Situation() == CANCELLED; }

// The first and last sons, or null without sons.
inline Activity* FirstSon(Activity* r) { return r->NumberOfSons() > 0 ? r->Son(0) : nullptr; }
inline Activity* LastSon(Activity* r) { return r->NumberOfSons() > 0 ? r->Son(r->NumberOfSons() - 1) : nullptr; }

// A check's answer, after its "-ActLog" line.
inline bool Logged(NonPrimitiveActivity* r, const char* check, bool answer)
{
    r->LogCheck(check, nullptr, false, answer);
    return answer;
}
inline bool LoggedSon(NonPrimitiveActivity* r, const char* check, Activity* son, bool answer)
{
    r->LogCheck(check, son, true, answer);
    return answer;
}

// The son's acceptance asked from above by r, predicate first.
inline bool SonOpens(NonPrimitiveActivity* r, Activity* son)
{
    return son->NotFalseOpeningPredicate() && son->ValidateOpen(FROM_UP, r);
}
inline bool SonCloses(NonPrimitiveActivity* r, Activity* son)
{
    return son->NotFalseClosingPredicate() && son->ValidateClosed(FROM_UP, r);
}
inline bool SonWaits(NonPrimitiveActivity* r, Activity* son) { return son->ValidateWaiting(FROM_UP, r); }

// Whether s, a first or last son (null without sons), lets r move: it
// does when there is no such son, when the question came from it (it is in
// r's validation chain; in the second form, it is son) or when it accepts.
inline bool SonLets(NonPrimitiveActivity* r, Activity* s, bool (*accepts)(NonPrimitiveActivity*, Activity*))
{
    return s == nullptr || r->InValidationChain(s) || accepts(r, s);
}
inline bool SonLets(NonPrimitiveActivity* r, Activity* s, Activity* son,
                    bool (*accepts)(NonPrimitiveActivity*, Activity*))
{
    return s == nullptr || s == son || accepts(r, s);
}

// son (a first or last son, null without sons), unless it is from, is
// turned by r (from above).
inline void TurnSon(NonPrimitiveActivity* r, Activity* son, Activity* from, void (Activity::*turn)(int, Activity*))
{
    if (son != nullptr && son != from)
        (son->*turn)(FROM_UP, r);
}

// Every son but from is turned by r (from above).
inline void TurnEverySon(NonPrimitiveActivity* r, Activity* from, void (Activity::*turn)(int, Activity*))
{
    for (int i = 0; i < r->NumberOfSons(); ++i)
        if (r->Son(i) != from)
            (r->Son(i)->*turn)(FROM_UP, r);
}

// Every son but from is cleaned and validated from above; each that agrees
// is turned, and then given what follows.
template <class Then>
void BringAlong(NonPrimitiveActivity* r, Activity* from, bool (Activity::*validate)(int, Activity*),
                void (Activity::*turn)(int, Activity*), Then then)
{
    for (int i = 0; i < r->NumberOfSons(); ++i) {
        Activity* son = r->Son(i);
        if (son == from)
            continue;
        son->CleanValidationFromChain();
        if ((son->*validate)(FROM_UP, r)) {
            (son->*turn)(FROM_UP, r);
            then(son);
        }
    }
}
inline void BringAlong(NonPrimitiveActivity* r, Activity* from, bool (Activity::*validate)(int, Activity*),
                       void (Activity::*turn)(int, Activity*))
{
    BringAlong(r, from, validate, turn, [](Activity*) {});
}

// Every son but from that is open is closed.
inline void CloseOpenSons(NonPrimitiveActivity* r, Activity* from)
{
    for (int i = 0; i < r->NumberOfSons(); ++i) {
        Activity* son = r->Son(i);
        if (son != from && son->IsOpen())
            son->TurnToClosed(FROM_UP, r);
    }
}

// Every son still to close (but skip, and those the question came from when
// skipChain) accepts to close; false at the first that does not.
inline bool SonsStillOpenClose(NonPrimitiveActivity* r, Activity* skip, bool skipChain)
{
    for (int i = 0; i < r->NumberOfSons(); ++i) {
        Activity* son = r->Son(i);
        if (son == skip || IsOver(son) || (skipChain && r->InValidationChain(son)))
            continue;
        if (!SonCloses(r, son))
            return false;
    }
    return true;
}

// True at the first son that the question came from or that accepts, false
// when none does; without sons, answerWithout.
inline bool SomeSonAccepts(NonPrimitiveActivity* r, bool (*accepts)(NonPrimitiveActivity*, Activity*),
                           bool answerWithout)
{
    if (r->NumberOfSons() == 0)
        return answerWithout;
    for (int i = 0; i < r->NumberOfSons(); ++i)
        if (r->InValidationChain(r->Son(i)) || accepts(r, r->Son(i)))
            return true;
    return false;
}

// Every son (but skip, and those the question came from when skipChain)
// accepts; false at the first that does not; true without sons.
inline bool EverySonAccepts(NonPrimitiveActivity* r, bool (*accepts)(NonPrimitiveActivity*, Activity*),
                            Activity* skip, bool skipChain)
{
    for (int i = 0; i < r->NumberOfSons(); ++i) {
        Activity* son = r->Son(i);
        if (son == skip || (skipChain && r->InValidationChain(son)))
            continue;
        if (!accepts(r, son))
            return false;
    }
    return true;
}

} // namespace relation_hooks

#endif
