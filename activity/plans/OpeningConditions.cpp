// Whether an activity may open now, may close now, or can no longer do
// either: its date windows against the clock and the simulation's end, the
// model's predicates 101 to 104, and the state of its operation.
//
// The opening predicate (101) is asked at most once per pass: its answer is
// kept in isOpeningPredicateChecked (185) and isOpeningPredicateNotFalse
// (186) until the decision cycle resets the plan's caches before the next
// update. Each condition writes its answer while the update pass logs.

#include <cstdio>

#include "activity/decision/Operation.h"
#include "activity/plans/Activity.h"
#include "activity/plans/PlanDynamics.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/resources/Specifications.h"
#include "activity/registry/Comparisons.h"
#include "activity/registry/LayerOptions.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"

namespace {

// Writes a condition's answer while the update pass logs, and gives it back.
bool LogCondition(const char* format, Activity* a, bool answer)
{
    if (g_ZA_logUPS == 1)
        std::printf(format, a->InstanceName(), answer ? 1 : 0);
    return answer;
}

} // namespace

// --- predicates ----------------------------------------------------------------------------

void Activity::SetOpenClosePredicates(bool (*open)(EntityMethod*), bool (*close)(EntityMethod*))
{
    AssignBody(ZA_OPENING_PREDICATE, open);
    AssignBody(ZA_CLOSING_PREDICATE, close);
}

bool Activity::TrueOpeningPredicate() { return HasBody(ZA_OPENING_PREDICATE) && ExecPredicate(ZA_OPENING_PREDICATE); }

bool Activity::TrueClosingPredicate() { return HasBody(ZA_CLOSING_PREDICATE) && ExecPredicate(ZA_CLOSING_PREDICATE); }

bool Activity::NotFalseOpeningPredicate()
{
    if (GetIntVarValue(ZA_IS_OPENING_PREDICATE_CHECKED) == 1)
        return GetIntVarValue(ZA_IS_OPENING_PREDICATE_NOT_FALSE) != 0;
    bool answer = !HasBody(ZA_OPENING_PREDICATE) || ExecPredicate(ZA_OPENING_PREDICATE);
    SetIntVarValue(ZA_IS_OPENING_PREDICATE_CHECKED, 1);
    SetIntVarValue(ZA_IS_OPENING_PREDICATE_NOT_FALSE, answer ? 1 : 0);
    return answer;
}

bool Activity::NotFalseClosingPredicate()
{
    return !HasBody(ZA_CLOSING_PREDICATE) || ExecPredicate(ZA_CLOSING_PREDICATE);
}

// The node's own cache is cleared with its sons': the decision cycle calls
// this on the plan's root before each update, and a root whose predicate
// was asked once must be asked again at the next pass.
void Activity::SetInDepthIsOpeningPredicateCheckedNotFalseToDefault()
{
    SetIntVarValue(ZA_IS_OPENING_PREDICATE_CHECKED, 0);
    SetIntVarValue(ZA_IS_OPENING_PREDICATE_NOT_FALSE, 0);
    for (int i = 0; i < NumberOfSons(); ++i)
        Son(i)->SetInDepthIsOpeningPredicateCheckedNotFalseToDefault();
}

// --- conditions -----------------------------------------------------------------------------

bool Activity::IsOpenConditionSatisfied()
{
    int clock = Clock();
    int minBeg = GetMinBegDate();
    bool stateReached = !HasBody(ZA_MIN_BEG_STATE_PREDICATE) || ExecPredicate(ZA_MIN_BEG_STATE_PREDICATE);
    int maxBeg = GetMaxBegDate();
    int missed = GetIntConstValue(ZA_MAX_BEG_STATE_REACHED);
    bool answer = clock >= minBeg && clock <= maxBeg && stateReached && missed < 1 && NotFalseOpeningPredicate();
    return LogCondition("\n\t\t\t\tIsOpenConditionSatisfied de %s -> %d", this, answer);
}

bool Activity::IsOpenConditionNoLongerSatisfiable()
{
    Activity* iteration = IsIterated();
    if (iteration != nullptr && iteration->Situation() == CLOSED)
        return LogCondition("\n\t\t\t\tIsOpenConditionNoLongerSatisfiable de %s -> %d", this, false);
    bool oneShot = false;
    if (GetIntVarValue(ZA_IS_OPEN_VALID) == 0) {
        // The nearest optional containers must agree on isOneShot; a one-shot
        // optional drops its activity as soon as it is not open-valid.
        Tableau<BasicEntity*>* optionals = GetOptionalContainers();
        if (optionals->size() > 0) {
            int first = static_cast<Activity*>((*optionals)[0])->GetIntConstValue(ZA_IS_ONE_SHOT);
            for (int i = 1; i < optionals->size(); ++i)
                if (static_cast<Activity*>((*optionals)[i])->GetIntConstValue(ZA_IS_ONE_SHOT) != first) {
                    delete optionals;
                    ActivityIncludedInDisparateOptional(this);
                }
            oneShot = first == 1;
        }
        delete optionals;
    }
    bool answer = oneShot;
    if (!answer) {
        int clock = Clock();
        answer = clock > GetMaxBegDate() || clock > pCurrentSim->EndClock() ||
                 GetIntConstValue(ZA_MAX_BEG_STATE_REACHED) == 1;
    }
    return LogCondition("\n\t\t\t\tIsOpenConditionNoLongerSatisfiable de %s -> %d", this, answer);
}

bool Activity::IsCloseConditionSatisfied()
{
    int clock = Clock();
    int minEnd = GetMinEndDate();
    int maxEnd = GetMaxEndDate();
    bool answer;
    if (Type() == ZA_ACTIVITY_ITERATION) {
        if (clock < minEnd || clock > maxEnd)
            answer = false;
        else if (HasBody(ZA_CLOSING_PREDICATE))
            answer = ExecPredicate(ZA_CLOSING_PREDICATE);
        else if (GetIntVarValue(ZA_MIN_NUMBER_OF_REPLICATIONS) != Z_INTMAX)
            answer = GetIntVarValue(ZA_REPLICATION_COUNTER) >= GetIntVarValue(ZA_MIN_NUMBER_OF_REPLICATIONS);
        else
            answer = clock > pCurrentSim->EndClock();
    } else if (clock < minEnd) {
        answer = false;
    } else if (clock <= maxEnd) {
        answer = NotFalseClosingPredicate();
    } else {
        // Past the latest end only permanent operations still executing
        // keep the activity closable.
        answer = AreLastExecutingOperationsPermanent();
    }
    return LogCondition("\n\t\t\t\tIsCloseConditionSatisfied de %s -> %d", this, answer);
}

bool Activity::IsCloseConditionNoLongerSatisfiable()
{
    int clock = Clock();
    bool answer = clock > GetMaxEndDate() || clock > pCurrentSim->EndClock();
    return LogCondition("\n\t\t\t\tIsCloseConditionNoLongerSatisfiable de %s -> %d", this, answer);
}

bool Activity::IsClosedAuthorizedByOperation()
{
    bool answer = true;
    if (IsPrimitive()) {
        Entity* specification = static_cast<Entity*>(GetEntityVarValue(ZA_OPERATION_SPEC));
        if (specification != nullptr) {
            Entity* operation = static_cast<Entity*>(specification->GetEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION));
            if (operation == nullptr) {
                // An any-order sequence closes a son only through its
                // operation.
                answer = IsInBeforeOrMeetingAny() == nullptr;
            } else if (static_cast<Operation*>(operation)->IsPermanent()) {
                answer = true;
            } else {
                // A non-permanent operation authorises the closing once its
                // achievement reaches the closing threshold, within the
                // tolerance.
                float threshold = operation->GetFloatVarValue(ZA_ACTIVITY_CLOSING_THRESHOLD);
                float achievement = operation->GetFloatVarValue(ZA_ACHIEVEMENT_DEGREE);
                answer = !(threshold - gFloatingPointEqualityTolerance > achievement);
            }
        }
    }
    return LogCondition("\n\t\t\t\tIsClosedAuthorizedByOperation de %s -> %d", this, answer);
}

// --- operation not begun, of a primitive ------------------------------------------------------

bool PrimitiveActivity::HasOperationNotBegun()
{
    Entity* operation = GetAllocatedOperation();
    return operation == nullptr || operation->GetIntVarValue(ZA_SITUATION) == SLEEPING;
}

bool PrimitiveActivity::HasOperationNotBegunAtMaxBegDate()
{
    int clock = Clock();
    bool gate = clock > GetMaxBegDate() || clock >= pCurrentSim->EndClock() ||
                GetIntConstValue(ZA_MAX_BEG_STATE_REACHED) == 1;
    return gate && HasOperationNotBegun();
}
