#ifndef ACTIVITY_PLANS_RELATIONHOOKS_H
#define ACTIVITY_PLANS_RELATIONHOOKS_H

// Small routines the relations' state and check hooks share (sequences,
// groups): what a son's state means for its relation, a check's answer after
// its "-ActLog" line, and a son's acceptance asked from above.

#include "activity/plans/RelationActivities.h"

namespace relation_hooks {

inline bool IsOver(Activity* a) { return a->Situation() == CLOSED || a->Situation() == CANCELLED; }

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

} // namespace relation_hooks

#endif
