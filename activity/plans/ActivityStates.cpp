// The state machine of a plan node: the transitions between situations,
// each passing the change down through the node's propagation hook and up
// through its mothers' update hooks (Notify). Transitions are plain calls
// that recurse through the tree; nothing is queued.
//
// Log lines are written while g_ZA_logUPS is 1; "%x" is the low 32 bits of
// the node's address.

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "activity/decision/DecisionPosting.h"
#include "activity/decision/Operation.h"
#include "activity/plans/Activity.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/plans/RelationActivities.h"
#include "activity/registry/LayerOptions.h"
#include "activity/resources/Specifications.h"
#include "activity/registry/LayerReporters.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/InstructionSets.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"

namespace {

// The test on g_ZA_logUPS comes after the caller has evaluated the arguments, so InstanceName()
// and the like run even with logging off. Keep side effects out of log arguments.
void LogUPS(const char* format, ...)
{
    if (g_ZA_logUPS != 1)
        return;
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
}

// The causes of a failed plan, in the reporter's UTF-8.
const char* const kNeverOpenable = "activit\xc3\xa9 plus jamais ouvrable";
const char* const kNeverOperable = "activit\xc3\xa9 plus jamais op\xc3\xa9rable";
// The two texts ending in "Below" are for a failure that came up from a son;
// TurnToNoLongerOpenable picks among the four by direction and by the situation the node had
// before.
const char* const kNeverOpenableBelow =
    "activit\xc3\xa9 plus jamais ouvrable (parce que \xc3\xa9l\xc3\xa9ment plus jamais ouvrable)";
const char* const kNeverOperableBelow =
    "activit\xc3\xa9 plus jamais op\xc3\xa9rable (parce que \xc3\xa9l\xc3\xa9ment plus jamais op\xc3\xa9rable)";

} // namespace

// --- common parts -----------------------------------------------------------------------------

void Activity::ClearValidationAnswers()
{
    // The transitions to waiting, open and closed run this before they notify, so that answers
    // recorded for an earlier situation are not taken for the new one.
    SetIntVarValue(ZA_IS_WAITING_VALID, 0);
    SetIntVarValue(ZA_IS_OPEN_VALID, 0);
    SetIntVarValue(ZA_IS_CLOSED_VALID, 0);
}

// Sons are told first, then mothers. With FROM_UP, from is a mother: the propagation hook gets
// null, and that mother is left out of the updates. Otherwise from is handed to the hook as the
// son the change came from, and every mother is updated. A situation other than WAITING or OPEN is
// treated as closing.
void Activity::Notify(C_StateId s, int dir, Activity* from)
{
    void (Activity::*propagate)(Activity*) = &Activity::PropagateClosedToSons;
    void (Activity::*update)(Activity*) = &Activity::UpdateIfSonClosed;
    if (s == WAITING) {
        propagate = &Activity::PropagateWaitingToSons;
        update = &Activity::UpdateIfSonWaiting;
    } else if (s == OPEN) {
        propagate = &Activity::PropagateOpenToSons;
        update = &Activity::UpdateIfSonOpen;
    }
    (this->*propagate)(dir == FROM_UP ? nullptr : from);
    ForEachMother([&](Activity* m) {
        if (dir != FROM_UP || m != from)
            (m->*update)(this);
    });
}

// The node owns the set held in ZA_DISJUNCTION, and a null one is accepted. inDepth chooses
// between the set's own deep deletion and deleting the entity alone.
void Activity::DeleteOwnDisjunction(bool inDepth)
{
    Entity* d = Disjunction();
    if (d == nullptr)
        return;
    if (inDepth)
        static_cast<InstructionSet*>(d)->DeleteInDepth();
    else
        C_DeleteEntity(d);
    // Reset so that a second call stops at the null test. That call does happen: closing a
    // composite deletes the sets of its whole subtree, then its sons close in turn and ask again.
    SetEntityConstValue(ZA_DISJUNCTION, nullptr);
}

void Activity::DeleteDisjunctionInDepth()
{
    for (int i = 0; i < mNumberOfElements; ++i)
        Son(i)->DeleteDisjunctionInDepth();
    DeleteOwnDisjunction(true);
}

// --- transitions -------------------------------------------------------------------------------------

void Activity::TurnToSleeping()
{
    // Accepts any situation and goes down only: no hook is called, so the mothers learn nothing of
    // it from here.
    SetIntVarValue(ZA_SITUATION, SLEEPING);
    LogUPS("\n\t\tTurnToSleeping de %s (%x)", InstanceName(), Low32(this));
    for (int i = 0; i < mNumberOfElements; ++i)
        Son(i)->TurnToSleeping();
    LogUPS("\n\t\tFIN TurnToSleeping de %s", InstanceName());
}

// The plain writes leave the situation's monitors out, as for the candidate
// itself: nothing of the plan reacts to a candidate that is put aside.
void Activity::PutCandidateToSleep()
{
    ForEachMother([&](Activity* m) { m->RemoveFromValidationFromChain(this); });
    SetIntVarValue(ZA_SITUATION, SLEEPING, 0);
    for (int i = 0; i < mNumberOfElements; ++i)
        Son(i)->PutCandidateToSleep();
    // The recursion has already dealt with the sons' sets, which leaves only this node's.
    DeleteOwnDisjunction(true);
}

// Ends in the same situations as TurnToSleeping, but writes the sons before the node and logs
// nothing.
void Activity::SetInDepthSituationsToSleeping()
{
    for (int i = 0; i < mNumberOfElements; ++i)
        Son(i)->SetInDepthSituationsToSleeping();
    SetIntVarValue(ZA_SITUATION, SLEEPING);
}

// Legal from SLEEPING, or from CLOSED when the node is iterated, which starts another round. A
// node already WAITING is left alone without complaint, so a call that comes back through a hook
// ends here.
void Activity::TurnToWaiting(int dir, Activity* from)
{
    C_StateId old = Situation();
    if (old == SLEEPING || (old == CLOSED && IsIterated() != nullptr)) {
        SetIntVarValue(ZA_SITUATION, WAITING);
        // A replayed round must not keep the dates of the round before it.
        SetIntVarValue(ZA_BEG_DATE, -9);
        SetIntVarValue(ZA_END_DATE, -9);
        LogUPS("\n\t\tTurnToWaiting de %s (%x) from %s", InstanceName(), Low32(this), DirectionWord(dir));
        ClearValidationAnswers();
        // The situation is written before this call. A hook that calls back into the node then
        // finds it WAITING and stops, instead of recursing without end.
        Notify(WAITING, dir, from);
    } else if (old != WAITING) {
        PreconditionOnState(this, old, WAITING);
    }
    LogUPS("\n\t\tFIN TurnToWaiting de %s", InstanceName());
}

// Legal from WAITING only, which is why a SLEEPING operand is first turned to waiting by its
// caller. OPEN and IN_COURSE are accepted as already done.
void Activity::TurnToOpen(int dir, Activity* from)
{
    C_StateId old = Situation();
    if (old == WAITING) {
        SetIntVarValue(ZA_SITUATION, OPEN);
        LogUPS("\n\t\tTurnToOpen de %s (%x) from %s\n", InstanceName(), Low32(this), DirectionWord(dir));
        InstructionSetDisjunction* disjunction = new InstructionSetDisjunction();
        // A primitive gets three nested sets: a disjunction holding one conjunction, which holds
        // the single set naming this activity. A composite's disjunction is left empty here.
        if (IsPrimitive()) {
            // The first alternative: this activity alone.
            SinglePrimitiveInstructionSet* single = new SinglePrimitiveInstructionSet();
            single->SetAct(static_cast<PrimitiveActivity*>(this));
            SplittableInstructionSet* conjunction = new SplittableInstructionSet();
            conjunction->AddElement(single);
            disjunction->AddElement(conjunction);
            SetEntityConstValue(ZA_DISJUNCTION, disjunction);
            SetIntConstValue(ZA_HAS_SITUATION_CHANGED, 1);
            PropagateSituationChangeToMothers();
            // The operation comes from the operation specification; without
            // one the model is warned.
            if (auto* spec = static_cast<OperationSpecification*>(GetBasicEntityVarValue(ZA_OPERATION_SPEC)))
                spec->DevelopOperation();
            else if (GetIntConstValue(ZA_NO_OPERATION_SPEC) == 0)
                ActivityWithoutOperationSpec(this);
        } else {
            SetEntityConstValue(ZA_DISJUNCTION, disjunction);
        }
        ClearValidationAnswers();
        // The begin date is that of the opening; TurnToInCourse does not touch it.
        SetIntVarValue(ZA_BEG_DATE, Clock());
        Notify(OPEN, dir, from);
    } else if (old != OPEN && old != IN_COURSE) {
        PreconditionOnState(this, old, OPEN);
    }
    LogUPS("\n\t\tFIN TurnToOpen de %s", InstanceName());
}

// Climbs only, from the node that started to its mothers. IN_COURSE is written before they are
// visited, so an ancestor reached by two paths does its work once and returns at once the second
// time.
void Activity::TurnToInCourse()
{
    LogUPS("\n\t\tTurnToInCourse de %s (%x)", InstanceName(), Low32(this));
    C_StateId old = Situation();
    if (old == IN_COURSE || old == CANCELLED)
        return;
    if (old == SLEEPING || old == WAITING || old == CLOSED)
        PreconditionOnState(this, old, IN_COURSE);
    SetIntVarValue(ZA_SITUATION, IN_COURSE);
    ForEachMother([&](Activity* m) {
        int k = m->Type();
        if (k == ZA_ACTIVITY_DISJUNCTION) {
            // Only the first mother of the disjunction is looked at. A candidate set has its
            // any-order sequence there. An ordinary disjunction that is itself an operand has the
            // candidate set there instead, so its other branches are cancelled.
            Activity* sequence = m->mNumberOfSuperSets > 0 ? static_cast<Activity*>(m->mSuperSetTab[0]) : nullptr;
            int sk = sequence != nullptr ? sequence->Type() : 0;
            bool candidates = sk == ZA_ACTIVITY_BEFORE_ANY || sk == ZA_ACTIVITY_MEETING_ANY;
            if (candidates) {
                // The other candidates go back into the rest of the sequence,
                // asleep, in the order they were given (see there).
                ZA_PutOtherCandidatesAside(static_cast<NonPrimitiveActivity*>(sequence), m, this);
            } else {
                for (int i = m->mNumberOfElements - 1; i >= 0; --i) {
                    Activity* other = m->Son(i);
                    if (other == this)
                        continue;
                    // Written directly on the sibling alone: its own sons keep their situations
                    // and no update hook runs.
                    other->SetIntVarValue(ZA_SITUATION, CANCELLED);
                    if (other->IsPrimitive())
                        static_cast<PrimitiveActivity*>(other)->ClearSpecifications();
                }
            }
            // The disjunction's alternatives change either way: the next
            // rebuild keeps only the son that started, so that the steps a
            // cancelled branch leaves OPEN are no longer offered.
            m->SetIntConstValue(ZA_HAS_SITUATION_CHANGED, 1);
            m->PropagateSituationChangeToMothers();
        } else if (k >= ZA_ACTIVITY_BEFORE && k <= ZA_ACTIVITY_MEETING_ANY) {
            // In a sequence, the sons after the one that started go back to sleep: with four sons
            // and the one at position 1 starting, those at 2 and 3. In an any-order sequence whose
            // candidate set starts, this is the rest.
            for (int i = m->GetElementPosition(this) + 1; i < m->mNumberOfElements; ++i)
                m->Son(i)->SetIntVarValue(ZA_SITUATION, SLEEPING);
        }
        m->TurnToInCourse();
    });
    LogUPS("\n\t\tFIN TurnToInCourse de %s", InstanceName());
}

void Activity::TurnToClosed(int dir, Activity* from)
{
    // Done before the situation is examined, so the answers are cleared even when the close is
    // refused or ignored.
    ClearValidationAnswers();
    C_StateId old = Situation();
    LogUPS("\n\t\tTurnToClosed de %s (%x) %s from %s", InstanceName(), Low32(this), C_StateIdToChar(old),
           DirectionWord(dir));
    // A WAITING node can end only if it has sons and all are CANCELLED; it then becomes CANCELLED
    // itself. With two sons CANCELLED and one CLOSED the test fails. The count test keeps a node
    // without sons from passing on an empty loop.
    bool allSonsCancelled = old == WAITING && mNumberOfElements > 0;
    for (int i = 0; allSonsCancelled && i < mNumberOfElements; ++i)
        allSonsCancelled = Son(i)->Situation() == CANCELLED;
    if (old == OPEN || old == IN_COURSE || allSonsCancelled) {
        SetIntVarValue(ZA_SITUATION, allSonsCancelled ? CANCELLED : CLOSED);
        SetIntVarValue(ZA_END_DATE, Clock());
        if (!IsPrimitive()) {
            DeleteDisjunctionInDepth();
            Notify(CLOSED, dir, from);
        } else {
            static_cast<PrimitiveActivity*>(this)->ReleaseAllocation();
            DeleteDisjunctionInDepth();
            SetIntConstValue(ZA_HAS_SITUATION_CHANGED, 1);
            PropagateSituationChangeToMothers();
            // A running operation's pending steps leave the agenda with it.
            auto* operation = static_cast<Operation*>(GetBasicEntityVarValue(ZA_ALLOCATED_OPERATION));
            if (operation != nullptr) {
                int state = operation->GetIntVarValue(ZA_SITUATION);
                if (state == EXECUTING || state == SUSPENDED || state == TO_STOP)
                    ZA_PurgeOperationSteps(operation);
            }
            if (operation == nullptr && IsImmediateIterated() == nullptr)
                printf("\n!!! Activite primitive '%s' fermee sans que l'operation ait demarre.\n", InstanceName());
            // The specifications and the allocated operation are cleared only after this call, so
            // the hooks it runs can still read them.
            Notify(CLOSED, dir, from);
            static_cast<PrimitiveActivity*>(this)->ClearSpecifications();
            SetEntityVarValue(ZA_ALLOCATED_OPERATION, nullptr);
        }
    } else {
        int k = Type();
        // These cases change no situation and raise no complaint. The last one serves the
        // any-order sequences: one that closes also closes its rest, which may still be asleep.
        bool silent = old == CLOSED ||
                      ((old == SLEEPING || old == WAITING) && IsImmediateIterated() != nullptr) ||
                      (old == WAITING && IsOptional()) ||
                      (old == SLEEPING && (k == ZA_ACTIVITY_BEFORE_ANY || k == ZA_ACTIVITY_MEETING_ANY));
        if (!silent)
            PreconditionOnState(this, old, CLOSED);
    }
    LogUPS("\n\t\tFIN TurnToClosed de %s\n", InstanceName());
}

// Serves two cases under one stored situation: a WAITING node can no longer open, an OPEN or
// IN_COURSE one can no longer operate. The old situation is kept because the log word and the
// failure text depend on it after the write.
void Activity::TurnToNoLongerOpenable(int dir, Activity* from)
{
    C_StateId old = Situation();
    const char* word = old == WAITING ? "Openable" : "Operable";
    LogUPS("\n\t\tTurnToNoLonger%s de %s (%x) from %s", word, InstanceName(), Low32(this), DirectionWord(dir));
    if (old != WAITING && old != OPEN && old != IN_COURSE)
        PreconditionOnState(this, old, NO_LONGER_OPENABLE);
    if (Type() == ZA_ACTIVITY_OPTIONAL) {
        // An optional is dropped: replayed by its iteration, else cancelled.
        Activity* iteration = IsImmediateIterated();
        if (iteration != nullptr) {
            iteration->SetIntVarValue(ZA_REPLICATION_COUNTER, iteration->GetIntVarValue(ZA_REPLICATION_COUNTER) - 1);
            SetInDepthSituationsToSleeping();
            // The first write leaves the monitors out, so that the second is a change from 0 to 1
            // even if the flag was already 1.
            SetIntVarValue(ZA_READY_TO_RUN, 0, 0);
            SetIntVarValue(ZA_READY_TO_RUN, 1);
            TurnToClosed(FROM_DOWN, from);
        } else {
            SetIntVarValue(ZA_SITUATION, CANCELLED);
            // A cancelled optional counts as a closed son. No mother is skipped here, not even the
            // one the call came from.
            ForEachMother([&](Activity* m) { m->UpdateIfSonClosed(this); });
        }
    } else {
        SetIntVarValue(ZA_SITUATION, NO_LONGER_OPENABLE);
        if (HasMother()) {
            ForEachMother([&](Activity* m) {
                if (dir != FROM_UP || m != from)
                    m->UpdateIfSonNoLongerOpenable(this);
            });
        } else if (dir == FROM_UP) {
            printf("\ncas inattendu : (%s)->TurnToNoLongerOpenable(FROM_UP, %s) alors qu'il n'y a pas de sur-ensembles\n",
                   InstanceName(), NameOf(from));
            // A call from above names a mother, so a node without one means the plan's links are
            // inconsistent, and the run is ended rather than reported as a plan failure.
            Activity::EndRun();
        } else if (dir == FROM_DOWN) {
            // A node without mothers has nobody to pass the failure to, so the plan fails. For
            // example, an OPEN root told by a son gives kNeverOperableBelow.
            PlanFailure(this, old == WAITING ? kNeverOpenableBelow : kNeverOperableBelow);
        } else {
            PlanFailure(this, old == WAITING ? kNeverOpenable : kNeverOperable);
        }
    }
    LogUPS("\n\t\tFIN TurnToNoLonger%s de %s", word, InstanceName());
}

// Passes itself as from, so that a son does not report back to it while still telling its other
// mothers. Sons are not filtered by situation: one that is SLEEPING or CLOSED reaches
// PreconditionOnState.
void Activity::PropagateNoLongerOpenableToSons(Activity* from)
{
    for (int i = 0; i < mNumberOfElements; ++i)
        if (Son(i) != from)
            Son(i)->TurnToNoLongerOpenable(FROM_UP, this);
}

// A CLOSED node ends the descent for its whole subtree. At a primitive, any operation not yet
// TERMINATED is marked, whether or not it is executing. The activity's own situation stays as it
// is, and TurnToClosed later purges the steps of an operation in TO_STOP.
void Activity::TurnExecutingOperationToStop()
{
    if (Situation() == CLOSED)
        return;
    if (!IsPrimitive()) {
        for (int i = 0; i < mNumberOfElements; ++i)
            Son(i)->TurnExecutingOperationToStop();
        return;
    }
    Operation* operation = ZA_OperationOf(this);
    if (operation != nullptr && operation->GetIntVarValue(ZA_SITUATION) != TERMINATED)
        operation->SetIntVarValue(ZA_SITUATION, TO_STOP);
}

// Raises the flag only; the situation is not changed here. A node that is not SLEEPING is reported
// as a failed move to WAITING.
void Activity::MakeReadyToRun()
{
    C_StateId old = Situation();
    if (old != SLEEPING)
        PreconditionOnState(this, old, WAITING);
    SetIntVarValue(ZA_READY_TO_RUN, 1);
}
