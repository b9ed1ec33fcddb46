// The update pass: at each update-situation event a plan is brought up to
// date for the clock, from the root down. A node whose opening became
// impossible is dropped, a node that may close is closed, one that may open
// is opened, and the walk goes on into its sons.
//
// The per-pass caches (validation answers, loop guard, chain) are cleaned
// at the start and at the end of each node's update; the answer of method
// 104 lives in maxBegStateReached (71) only during the node's update. The
// log switch g_ZA_logUPS is set from the "-LogUPS" window at every node.

#include <cstdio>

#include "activity/plans/Activity.h"
#include "activity/plans/NonPrimitiveActivity.h"
#include "activity/plans/PlanDynamics.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerReporters.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"

namespace {

constexpr int kUnset = -9;

// 1 while the clock lies in the "-LogUPS" window.
void SetLogSwitch(int clock)
{
    g_ZA_logUPS = clock >= g_ZA_logUPS_begClock && clock <= g_ZA_logUPS_endClock ? 1 : 0;
}

void UpdatePrimitive(Activity* a)
{
    if (a->GetIntVarValue(ZA_IS_OPEN_VALID) == 1)
        a->TurnToOpen(FROM_UP, a);
    // An activity whose operation is permanent or terminated closes.
    if ((a->AreLastOperationsPermanent() || static_cast<PrimitiveActivity*>(a)->IsAllocatedOperationTerminated()) &&
        a->ValidateClosed(FROM_THIS, a))
        a->TurnToClosed(FROM_THIS, a);
}

void UpdateIteration(Activity* a, C_StateId old, int clock)
{
    if (a->GetIntVarValue(ZA_IS_OPEN_VALID) == 1)
        a->TurnToOpen(FROM_UP, a);
    if (a->NumberOfSons() == 0)
        return;
    Activity* son = a->Son(0);
    if (old == OPEN || old == IN_COURSE) {
        switch (son->Situation()) {
        case SLEEPING:
            a->TurnToClosed(FROM_DOWN, a);
            break;
        case WAITING:
            if (a->ValidateClosed(FROM_THIS, a))
                a->TurnToClosed(FROM_DOWN, a);
            else if (pCurrentSim->EndClock() <= clock)
                ActivityStillOpenAtSimulationEnd(a);
            break;
        case OPEN:
        case IN_COURSE:
            if (a->ValidateClosed(FROM_THIS, a))
                a->SetIntVarValue(ZA_CLOSED_YET_VALIDATED, 1);
            else if (pCurrentSim->EndClock() <= clock)
                ActivityStillOpenAtSimulationEnd(a);
            break;
        case CLOSED:
            std::printf("\ncas inattendu : itération '%s'OPEN et activité itérée CLOSED (en général SLEEPING ou "
                        "WAITING)\n",
                        a->InstanceName());
            Activity::EndRun(); // the line alone: no report closes it
        default:
            break;
        }
    }
    son->UpdateStatus();
}

void UpdateRelation(Activity* a, C_StateId old, int clock)
{
    if (a->Type() != ZA_ACTIVITY_OPTIONAL && (old == OPEN || old == IN_COURSE)) {
        if (a->ValidateClosed(FROM_THIS, a)) {
            a->TurnToClosed(FROM_DOWN, a);
        } else if (a->GetIntVarValue(ZA_BEG_DATE) != clock) {
            // The model may keep an open relation going (method 107); a
            // relation that opened at this very clock is not asked.
            a->SetIntVarValue(ZA_DYNAMIC_ACTIVITY_TO_CONTINUE, kUnset);
            if (static_cast<NonPrimitiveActivity*>(a)->RelationMethodWithBody(ZA_MODIFY_IN_OPEN_SITUATION)) {
                bool toContinue = a->ExecPredicate(ZA_MODIFY_IN_OPEN_SITUATION);
                a->ValidateOpen(FROM_THIS, a);
                a->SetIntVarValue(ZA_DYNAMIC_ACTIVITY_TO_CONTINUE, toContinue ? 1 : 0);
                if (a->ValidateClosed(FROM_THIS, a))
                    a->TurnToClosed(FROM_DOWN, a);
            }
        }
    }
    int n = a->NumberOfSons();
    if (n == 0) {
        if (a->GetIntVarValue(ZA_IS_OPEN_VALID) == 1)
            a->TurnToOpen(FROM_UP, a);
        return;
    }
    // The sons as they were before the walk, for the report of a change of
    // the sons during the walk.
    Tableau<BasicEntity*> sons;
    a->GetElementTab(sons);
    for (int i = 0; i < n; ++i) {
        if (a->NumberOfSons() <= i)
            ChangingElementTabOfActivityWithinUpdatingStatusLoopOnElements(a, sons);
        a->Son(i)->UpdateStatus();
    }
}

} // namespace

void Activity::UpdateStatus()
{
    int clock = Clock();
    SetLogSwitch(clock);
    C_StateId old = Situation();
    if (g_ZA_logUPS == 1)
        std::printf("\n\n>>> t=%d UpdateStatus de %s (%x)\tsit. : %s", clock, InstanceName(), Low32(this),
                    C_StateIdToChar(old));
    if (old == SLEEPING || old == CLOSED || old == CANCELLED)
        return;

    CleanLocalValidationAttributes();
    CleanValidationFromChain();
    ValidateOpen(FROM_THIS, this);
    if (HasBody(ZA_MAX_BEG_STATE_PREDICATE))
        SetIntConstValue(ZA_MAX_BEG_STATE_REACHED, ExecPredicate(ZA_MAX_BEG_STATE_PREDICATE) ? 1 : 0);

    // A missed beginning drops the node.
    if ((old == WAITING && IsOpenConditionNoLongerSatisfiable()) ||
        (Type() != ZA_ACTIVITY_ITERATION && old == OPEN && HasOperationNotBegunAtMaxBegDate())) {
        TurnToNoLongerOpenable(FROM_THIS, this);
        SetIntConstValue(ZA_MAX_BEG_STATE_REACHED, kUnset);
        return;
    }
    SetIntConstValue(ZA_MAX_BEG_STATE_REACHED, kUnset);

    // A primitive past its latest end closes, or fails the plan unless the
    // simulation ends now.
    if (IsPrimitive() && IsOpen() && IsCloseConditionNoLongerSatisfiable()) {
        if (ValidateClosed(FROM_THIS, this)) {
            TurnToClosed(FROM_DOWN, this);
            return;
        }
        if (pCurrentSim->EndClock() > clock)
            PlanFailure(this, "fermeture plus jamais possible");
        ActivityStillOpenAtSimulationEnd(this);
    }

    if (IsPrimitive())
        UpdatePrimitive(this);
    else if (Type() == ZA_ACTIVITY_ITERATION)
        UpdateIteration(this, old, clock);
    else
        UpdateRelation(this, old, clock);

    CleanLocalValidationAttributes();
    CleanValidationFromChain();
    if (g_ZA_logUPS == 1) {
        DisplaySituation();
        std::printf("\nFIN UpdateStatus de %s (%x)\tt=%d\t new sit. : %s", InstanceName(), Low32(this), clock,
                    C_StateIdToChar(Situation()));
    }
}

void Activity::CheckStillOpenAtSimulationEnd()
{
    if (IsOpen())
        ActivityStillOpenAtSimulationEnd(this);
}

bool PrimitiveActivity::IsAllocatedOperationTerminated()
{
    Entity* operation = GetAllocatedOperation();
    return operation != nullptr && operation->GetIntVarValue(ZA_SITUATION) == TERMINATED;
}
