// The steps of an operation, its achievement body and its stop.
//
// One skeleton (GoOneStep) serves the four one-step bodies: the interruption
// tests (terminated at entry, latest end passed, simulation end passed),
// then the move of the kind (how much of the step's amount goes onto the
// operated objects, in list order), then the permanent ending or the
// progress: added at once for a step of length 1; for a longer step, held
// by the operation while its process goes on at each of its clock units, as
// a one-clock step's would, and credited at its last (Operation.h, "Steps
// of several clock units"). An interrupted step goes on for the clock units
// it lacks.
//
// The moves loop over the current operated object (the first of the list
// that the operation has not fully operated) while the step's amount lasts.
// A pass that moves nothing and leaves the same object current ends the
// step: the rest is left for the next step (a refused transfer may succeed
// then), where taken literally the loop would offer that object forever.
//
// A completing step destroys its own operation while the process is inside
// the step: the stop body has already told the process to stop, and nothing
// touches the operation afterwards.

#include <cstdio>

#include "activity/decision/DecisionPosting.h"
#include "activity/decision/DecisionProcesses.h"
#include "activity/decision/Operation.h"
#include "activity/decision/OperationProgression.h"
#include "activity/decision/TransferOperations.h"
#include "activity/plans/PlanDynamics.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/registry/Comparisons.h"
#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerReporters.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/OperatedObject.h"
#include "activity/resources/Specifications.h"
#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"

namespace {

enum : int {
    STATE_TRANSITION = 115,
    OP_TARGET_ARG = 51,
    CANDIDATE_INT_ARG = 31,
    CANDIDATE_FLOAT_ARG = 32,
    DESTINATION_SPEC = 162,
    TRANSFER_INFORMATION = 229,
    TRANSFER_QUANTITY_ID = 107,
    RESOURCE_ENTITY = 89,
    POPULATION = 143,
    PERFORMER_ACTIVITY = 81,
    SPECIFIED_OPERATION = 228,
    STOP_METHOD = 6
};

// The causes of a failed plan, in the reporter's UTF-8.
const char* const kNotClosedWhenTerminated = "activit\xc3\xa9 non ferm\xc3\xa9"
                                             "e (ValidateClosed = FALSE quand op\xc3\xa9ration d\xc3\xa9"
                                             "clar\xc3\xa9"
                                             "e TERMINATED)";
const char* const kNotClosedAtLatestEnd = "activit\xc3\xa9 non ferm\xc3\xa9"
                                          "e (ValidateClosed = FALSE \xc3\xa0 la fin au plus tard)";

// What one step works with.
struct Step {
    ContinuousProcess* process;
    Operation* operation;
    PrimitiveActivity* activity;
    int t; // the clock
    int s; // the process's step
};

// The completion test: a reaches 1 - tolerance, compared in double.
bool IsComplete(float a)
{
    return static_cast<double>(a) >= 1.0 - static_cast<double>(gFloatingPointEqualityTolerance);
}

// Every performer of the activity's allocation names `activity` (null:
// nothing) as the activity it works for.
void BindPerformers(PrimitiveActivity* activity, Entity* to)
{
    auto* allocation = static_cast<InstructionAllocation*>(activity->GetBasicEntityConstValue(ZA_ALLOCATION));
    if (allocation == nullptr)
        return;
    Tableau<BasicEntity*>* performers = allocation->ExtractPerfSet();
    for (int i = 0; i < performers->size(); ++i)
        static_cast<Entity*>((*performers)[i])->SetEntityConstValue(PERFORMER_ACTIVITY, to);
    delete performers;
}

Entity* ResourceOf(BasicEntity* object)
{
    return object == nullptr ? nullptr
                             : static_cast<Entity*>(static_cast<Entity*>(object)->GetBasicEntityConstValue(RESOURCE_ENTITY));
}

OperatedObjectSpecification* ObjectSpecOf(PrimitiveActivity* activity)
{
    return static_cast<OperatedObjectSpecification*>(activity->GetBasicEntityVarValue(ZA_OPERATED_OBJECT_SPEC));
}

// Runs the model's state-transition procedure; it must have a body.
bool RunStateTransition(Operation* o)
{
    if (!o->HasBody(STATE_TRANSITION))
        NoStateTransitionProcedure(o);
    return o->ExecPredicate(STATE_TRANSITION);
}

// A transfer step of that class must find its destination specification.
void RequireDestinationSpec(PrimitiveActivity* activity, const char* body)
{
    if (activity->GetBasicEntityVarValue(DESTINATION_SPEC) != nullptr)
        return;
    std::printf("\n!!! absence inattendue de DestinationSpec dans %s !!!\n", body);
    Activity::EndRun();
}

// The operation goes: destroyed, and nothing names it any more.
void DestroyOperation(Operation* o, PrimitiveActivity* activity)
{
    delete o;
    activity->SetEntityVarValue(ZA_ALLOCATED_OPERATION, nullptr);
    if (auto* spec = static_cast<Entity*>(activity->GetBasicEntityVarValue(ZA_OPERATION_SPEC)))
        spec->SetEntityVarValue(SPECIFIED_OPERATION, nullptr);
}

// The end of a completion at clock u: the activity closes when its closing
// validates, and the operation is destroyed; otherwise the operation stays
// TERMINATED and the activity open.
void CloseAfterCompletion(Operation* o, PrimitiveActivity* activity, int u)
{
    if (!activity->ValidateClosed(FROM_THIS, activity)) {
        if (gTraceActivityWarnings == 1)
            std::printf("\nATTENTION ! En [%d %d[, activité %s non fermée\n            (ValidateClosed = FALSE en "
                        "fin d'opération)\n",
                        u, u + 1, activity->InstanceName());
        return;
    }
    activity->TurnToClosed(FROM_DOWN, nullptr);
    DestroyOperation(o, activity);
}

// The completion sequence of a step; the performers are released only where
// the kind says so.
void Complete(Step& step, bool releasePerformers)
{
    step.operation->SetIntVarValue(ZA_OPERATION_SITUATION, TERMINATED);
    step.process->ExecVoidCoreMethod(STOP_METHOD);
    step.activity->CleanLocalValidationAttributes();
    if (releasePerformers)
        BindPerformers(step.activity, nullptr);
    CloseAfterCompletion(step.operation, step.activity, step.t);
}

// The interruption tests at the head of a step (terminated already, latest
// end passed, simulation end passed); true when the step ends there.
bool Interrupted(Step& step)
{
    Operation* o = step.operation;
    PrimitiveActivity* a = step.activity;
    if (o->GetIntVarValue(ZA_OPERATION_SITUATION) == TERMINATED) {
        step.process->ExecVoidCoreMethod(STOP_METHOD);
        a->SetIntVarValue(ZA_IS_CLOSED_VALID, 0);
        if (!a->ValidateClosed(FROM_THIS, a))
            PlanFailure(a, kNotClosedWhenTerminated);
        a->TurnToClosed(FROM_DOWN, nullptr);
        return true;
    }
    int latest = a->GetIntVarValue(ZA_MAX_END_DATE);
    if (latest >= -8 && step.t > latest) {
        // The stop comes first: still running, the next decision is posted
        // one step later.
        step.process->ExecVoidCoreMethod(STOP_METHOD);
        o->SetIntVarValue(ZA_OPERATION_SITUATION, TERMINATED);
        a->SetIntVarValue(ZA_IS_CLOSED_VALID, 0);
        if (!a->ValidateClosed(FROM_THIS, a))
            PlanFailure(a, kNotClosedAtLatestEnd);
        int permanent = o->IsPermanent();
        a->TurnToClosed(FROM_DOWN, nullptr);
        if (permanent == 0)
            InterruptedAtActivityEndDate(step.t, o);
        return true;
    }
    if (pCurrentSim->EndClock() < step.t) {
        o->SetIntVarValue(ZA_OPERATION_SITUATION, TERMINATED);
        step.process->ExecVoidCoreMethod(STOP_METHOD);
        int permanent = o->IsPermanent();
        a->TurnToClosed(FROM_DOWN, nullptr);
        if (permanent == 0)
            InterruptedAtSimulationEndDate(step.t, o);
        return true;
    }
    return false;
}

// A step of several clock units goes on at its next clock unit: the process
// comes back at t + 1 as its one-clock twin's would, so that each clock
// unit the step runs has the place among that clock unit's steps that its
// twin's step would have. While no other event comes before, the clock
// units in between have nothing to take their place among, and the process
// comes back at the first clock unit that has one (at most the step's last
// clock unit): the agenda is then what the twin's steps would have left.
// A step that reaches the end clock has no next clock unit in the run: it
// runs without an event until the run ends, or until something stops it, as
// it would stop a step with events.
void RunOn(Step& step)
{
    Operation* o = step.operation;
    long long next = static_cast<long long>(step.t) + 1;
    long long last = o->RunningStepLastClock();
    int end = pCurrentSim->EndClock();
    if (step.t >= end) {
        o->RunStepWithoutEvent();
        o->ShortenStep(step.process, 1);
        return;
    }
    if (last > end)
        last = end;
    if (pCurrentSim->IsEmptyAgendaEvents() == 0) {
        long long head = pCurrentSim->FrontOfAgenda()->OccurrenceClockTime();
        if (head < last)
            last = head < next ? next : head;
    }
    o->ShortenStep(step.process, static_cast<int>(last - step.t));
}

// --- the moves ------------------------------------------------------------------------

// What a move hands to the rest of the skeleton.
struct Moved {
    bool goesOn;     // false: the step ends with the move
    float increment; // the progress of the step
};

// The current operated object of the operation; null when none remains.
OperatedObject* Current(OperatedObjectSpecification* spec, Operation* o)
{
    return static_cast<OperatedObject*>(spec->CurrentOperatedObject(o));
}

Moved MoveUnits(Step& step)
{
    Operation* o = step.operation;
    PrimitiveActivity* a = step.activity;
    int n = a->GetNbInvolvedEntities();
    if (n < 1) {
        std::printf("\n\tt:[%d %d[ il n'y a pas d'unités impliquées dans les objets à opérer \n\t\t          par "
                    "l'activité %s",
                    step.t, ClockAfter(step.t, 1), a->InstanceName());
        return {false, 0.0f};
    }
    OperatedObjectSpecification* spec = ObjectSpecOf(a);
    if (spec == nullptr) {
        std::puts("\n!!! absence inattendue de OperatedObjectSpec dans "
                  "proceedUnitOperationProcess_goOneStepForwardProcess_Body !!!");
        return {false, 0.0f};
    }
    bool transfer = a->Type() == ZA_TRANSFER_ACTIVITY && o->IsInstanceOf(ZA_UNIT_TRANSFER_OPERATION);
    Entity* info = nullptr;
    if (transfer) {
        info = static_cast<Entity*>(a->GetBasicEntityVarValue(TRANSFER_INFORMATION));
        RequireDestinationSpec(a, "proceedUnitOperationProcess_goOneStepForwardProcess_Body");
    }
    int m = static_cast<UnitGranulatedOperation*>(o)->GetUnitQuantityPerStep();
    int done = 0;
    OperatedObject* object = Current(spec, o);
    Entity* r = ResourceOf(object);
    while (m >= 1 && object != nullptr) {
        o->SetEntityConstValue(ZA_CURRENT_OPERATED_OBJECT, object);
        Tableau<BasicEntity*>* left = object->GetNonOperatedEntities();
        int moved = 0;
        if (!r->IsInstanceOf(POPULATION)) {
            int k = left == nullptr ? 0 : (left->size() < m ? left->size() : m);
            for (int i = 0; i < k; ++i) {
                BasicEntity* e = (*left)[0];
                if (transfer) {
                    Entity* destination = ZA_TransferDestination(a, 0);
                    if (!ZA_RunUnitTransferPass(o, e, object, destination))
                        continue;
                    info->SetIntConstValue(110, info->GetIntConstValue(110) - 1);
                } else {
                    o->SetEntityArgValue(STATE_TRANSITION, OP_TARGET_ARG, e);
                    RunStateTransition(o);
                }
                left->remove(0);
                --m;
                ++done;
                ++moved;
                if (left->empty())
                    object->AddFullyOperatedBy(o);
            }
        }
        OperatedObject* next = Current(spec, o);
        if (moved == 0 && next == object)
            break;
        if (next != object)
            r = ResourceOf(next);
        object = next;
    }
    return {true, static_cast<float>(done) / static_cast<float>(n)};
}

// What the int and float moves read and write.
struct IntQuantityMove {
    using Value = int;
    static constexpr int kTransferClass = ZA_INT_QUANTITY_TRANSFER_OPERATION;
    static constexpr int kRemaining = 110;
    static Value PerStep(Operation* o) { return static_cast<IntQuantityGranulatedOperation*>(o)->GetIntQuantityPerStep(); }
    static Value Involved(PrimitiveActivity* a) { return a->GetInvolvedIntQuantity(); }
    static bool Lasts(Value m) { return m >= 1; }
    static bool IsNone(Value v) { return v == 0; }
    static Value Left(OperatedObject* x) { return x->GetNonOperatedIntQuantity(); }
    static Value Done(OperatedObject* x) { return x->GetOperatedIntQuantity(); }
    static void Move(OperatedObject* x, Value v)
    {
        x->SetOperatedIntQuantity(x->GetOperatedIntQuantity() + v);
        x->SetNonOperatedIntQuantity(x->GetNonOperatedIntQuantity() - v);
    }
    static void Count(Entity* info, Value v) { info->SetIntConstValue(kRemaining, info->GetIntConstValue(kRemaining) - v); }
    static void Candidate(Operation* o, Value v) { o->SetIntArgValue(STATE_TRANSITION, CANDIDATE_INT_ARG, v); }
    static float Share(Value done, Value involved)
    {
        return involved > 0 ? static_cast<float>(done) / static_cast<float>(involved) : 0.0f;
    }
};

struct FloatQuantityMove {
    using Value = float;
    static constexpr int kTransferClass = ZA_FLOAT_QUANTITY_TRANSFER_OPERATION;
    static constexpr int kRemaining = 112;
    static Value PerStep(Operation* o)
    {
        return static_cast<FloatQuantityGranulatedOperation*>(o)->GetFloatQuantityPerStep();
    }
    static Value Involved(PrimitiveActivity* a) { return a->GetInvolvedFloatQuantity(); }
    static bool Lasts(Value m) { return m > gFloatingPointEqualityTolerance; }
    static bool IsNone(Value v) { return v < gFloatingPointEqualityTolerance; }
    static Value Left(OperatedObject* x) { return x->GetNonOperatedFloatQuantity(); }
    static Value Done(OperatedObject* x) { return x->GetOperatedFloatQuantity(); }
    static void Move(OperatedObject* x, Value v)
    {
        x->SetOperatedFloatQuantity(x->GetOperatedFloatQuantity() + v);
        x->SetNonOperatedFloatQuantity(x->GetNonOperatedFloatQuantity() - v);
    }
    static void Count(Entity* info, Value v)
    {
        info->SetFloatConstValue(kRemaining, info->GetFloatConstValue(kRemaining) - v);
    }
    static void Candidate(Operation* o, Value v) { o->SetFloatArgValue(STATE_TRANSITION, CANDIDATE_FLOAT_ARG, v); }
    static float Share(Value done, Value involved)
    {
        return involved > gFloatingPointEqualityTolerance ? done / involved : 0.0f;
    }
};

// m: the amount of the step.
template <class Q>
Moved MoveQuantity(Step& step, typename Q::Value m)
{
    using Value = typename Q::Value;
    Operation* o = step.operation;
    PrimitiveActivity* a = step.activity;
    int qid = o->GetIntConstValue(ZA_QUANTITY_DESCRIPTOR_ID);
    Value involved = Q::Involved(a);
    OperatedObjectSpecification* spec = ObjectSpecOf(a);
    if (spec == nullptr) {
        std::puts("\n!!! absence inattendue de OperatedObjectSpec dans "
                  "proceedQuantityOperationProcess_goOneStepForwardProcess_Body !!!");
        return {false, 0.0f};
    }
    bool transfer = a->Type() == ZA_TRANSFER_ACTIVITY && o->IsInstanceOf(Q::kTransferClass);
    Entity* info = nullptr;
    if (transfer) {
        info = static_cast<Entity*>(a->GetBasicEntityVarValue(TRANSFER_INFORMATION));
        qid = info->GetIntConstValue(TRANSFER_QUANTITY_ID);
        RequireDestinationSpec(a, "proceedQuantityOperationProcess_goOneStepForwardProcess_Body");
    }
    bool permanent = o->IsPermanent() == 1;
    Value done = 0;
    OperatedObject* object = Current(spec, o);
    Entity* r = ResourceOf(object);
    while (Q::Lasts(m) && object != nullptr) {
        o->SetEntityConstValue(ZA_CURRENT_OPERATED_OBJECT, object);
        Value amount = m < Q::Left(object) ? m : Q::Left(object);
        Value moved = 0;
        bool accepted = true; // whatever the procedure answers, but for a transfer
        if (transfer) {
            Entity* destination = ZA_TransferDestination(a, qid);
            moved = ZA_CapTransferAmount(amount, destination, qid);
            accepted = ZA_RunQuantityTransferPass(o, object, destination, qid, moved);
            if (accepted)
                Q::Count(info, moved);
            else
                moved = 0;
        } else {
            if (Q::IsNone(Q::Done(object)) || permanent) {
                o->SetEntityArgValue(STATE_TRANSITION, OP_TARGET_ARG, r);
                Q::Candidate(o, m);
                RunStateTransition(o);
            }
            moved = amount;
        }
        if (accepted) {
            Q::Move(object, moved);
            done += moved;
            m -= moved;
            if (Q::IsNone(Q::Left(object)))
                object->AddFullyOperatedBy(o);
        }
        OperatedObject* next = Current(spec, o);
        if (Q::IsNone(moved) && next == object)
            break;
        if (next != object)
            r = ResourceOf(next);
        object = next;
    }
    return {true, Q::Share(done, involved)};
}

// pps: the share of the work of one step.
Moved MoveTime(Step& step, float pps)
{
    Operation* o = step.operation;
    PrimitiveActivity* a = step.activity;
    bool permanent = o->IsPermanent() == 1;
    OperatedObjectSpecification* spec = ObjectSpecOf(a);
    if (spec == nullptr)
        return {!permanent, pps};
    Tableau<BasicEntity*>* list = spec->GetOperatedObjectList();
    int n = list == nullptr ? 0 : list->size();
    float done = 0.0f;
    float m = pps;
    OperatedObject* object = Current(spec, o);
    Entity* r = ResourceOf(object);
    if (permanent) {
        o->SetEntityArgValue(STATE_TRANSITION, OP_TARGET_ARG, r);
        RunStateTransition(o);
        m = 0.0f;
    }
    while (m > gFloatingPointEqualityTolerance && object != nullptr) {
        o->SetEntityConstValue(ZA_CURRENT_OPERATED_OBJECT, object);
        if (object->GetOperatedProportion() < gFloatingPointEqualityTolerance || permanent) {
            o->SetEntityArgValue(STATE_TRANSITION, OP_TARGET_ARG, r);
            RunStateTransition(o);
        }
        float left = object->GetNonOperatedProportion();
        float x = left < m ? left : m;
        object->SetOperatedProportion(object->GetOperatedProportion() + x);
        object->SetNonOperatedProportion(left - x);
        done += x;
        m -= x;
        if (object->GetNonOperatedProportion() < gFloatingPointEqualityTolerance)
            object->AddFullyOperatedBy(o);
        OperatedObject* next = Current(spec, o);
        if (x < gFloatingPointEqualityTolerance && next == object)
            break;
        if (next != object)
            r = ResourceOf(next);
        object = next;
    }
    return {true, n > 0 ? done / static_cast<float>(n) : 0.0f};
}

// --- the permanent endings ----------------------------------------------------------

// A permanent int or float operation: the achievement is the step's amount.
void EndPermanentQuantityStep(Step& step, float amount)
{
    step.operation->SetFloatVarValue(ZA_OPERATION_ACHIEVEMENT, amount);
    if (step.operation->GetIntVarValue(ZA_OPERATION_SITUATION) == TO_STOP)
        Complete(step, false);
}

// A permanent time operation closes its activity as soon as the closing
// validates.
void EndPermanentTimeStep(Step& step, float pps)
{
    Operation* o = step.operation;
    PrimitiveActivity* a = step.activity;
    o->SetFloatVarValue(ZA_OPERATION_ACHIEVEMENT, pps);
    if (o->GetIntVarValue(ZA_OPERATION_SITUATION) == TO_STOP) {
        Complete(step, false);
        return;
    }
    a->CleanLocalValidationAttributes();
    if (!a->ValidateClosed(FROM_THIS, a))
        return;
    o->SetIntVarValue(ZA_OPERATION_SITUATION, TERMINATED);
    step.process->ExecVoidCoreMethod(STOP_METHOD);
    a->TurnToClosed(FROM_DOWN, nullptr);
    DestroyOperation(o, a);
}

// --- the skeleton ---------------------------------------------------------------------------

enum Mode : int { UNIT = 0, INT_QUANTITY = 1, FLOAT_QUANTITY = 2, TIME = 3 };

// The progress of a step's last clock unit, added at once: the operation
// completes when it reaches completion or was told to stop.
void Credit(Step& step, Mode mode, float increment)
{
    float a = step.operation->GetFloatVarValue(ZA_OPERATION_ACHIEVEMENT) + increment;
    step.operation->SetFloatVarValue(ZA_OPERATION_ACHIEVEMENT, a);
    if (IsComplete(a) || step.operation->GetIntVarValue(ZA_OPERATION_SITUATION) == TO_STOP) {
        // A time operation working on objects keeps its performers bound.
        bool release = !(mode == TIME && ObjectSpecOf(step.activity) != nullptr);
        Complete(step, release);
    }
}

// The progress of a step that begins: added at once for a step of one clock
// unit; for a longer one, held by the operation and credited at its last
// clock unit.
void AddProgress(Step& step, Mode mode, float increment)
{
    if (step.s >= 2) {
        step.operation->BeginLongStep(increment, static_cast<long long>(step.t) + step.s - 1);
        step.operation->SetFloatConstValue(ZA_ACHIEVEMENT_DEGREE_INCREMENT, increment);
        RunOn(step);
        return;
    }
    Credit(step, mode, increment);
}

// A running step at one of its clock units after its first: the clock unit
// is worked; at the step's last one, its progress is credited, the
// operation completing when it reaches completion or was told to stop (the
// performers stay bound, as after a credit by the achievement body).
void GoOnWithRunningStep(Step& step)
{
    Operation* o = step.operation;
    if (step.t < o->RunningStepLastClock()) {
        RunOn(step);
        return;
    }
    float a = o->GetFloatVarValue(ZA_OPERATION_ACHIEVEMENT) + o->StepIncrement();
    o->SetFloatVarValue(ZA_OPERATION_ACHIEVEMENT, a);
    o->EndStep(step.t);
    if (!IsComplete(a) && o->GetIntVarValue(ZA_OPERATION_SITUATION) != TO_STOP) {
        // The next step begins at the next clock unit.
        o->ShortenStep(step.process, 1);
        return;
    }
    o->SetIntVarValue(ZA_OPERATION_SITUATION, TERMINATED);
    step.process->ExecVoidCoreMethod(STOP_METHOD);
    step.activity->CleanLocalValidationAttributes();
    CloseAfterCompletion(o, step.activity, step.t);
}

// An interrupted step goes on at step.t for the clock units it lacks,
// moving nothing, and its progress is credited at the last of them.
void GoOnWithHeldStep(Step& step, Mode mode)
{
    Operation* o = step.operation;
    int left = o->ResumeStep(step.t);
    // The process's next step comes at the next clock unit, whether this
    // one goes on or ends the step.
    o->ShortenStep(step.process, 1);
    if (left >= 2) {
        RunOn(step);
        return;
    }
    float increment = o->StepIncrement();
    o->EndStep(step.t);
    Credit(step, mode, increment);
}

void GoOneStep(ProcessMethod* m, Mode mode)
{
    Step step;
    step.process = m->DescribedContinuousProcess();
    step.operation = static_cast<Operation*>(step.process->ProcessedBasicEntity());
    step.activity = static_cast<PrimitiveActivity*>(step.operation->GetInstructionContainer());
    step.t = pCurrentSim->Clock();
    // A step running goes on at this clock unit as a one-clock step (the
    // stop body reads the process's step); any other begins with the
    // process's own step.
    if (step.operation->StepRunsAt(step.t) == 1)
        step.operation->ShortenStep(step.process, 1);
    else
        step.operation->RestoreStep(step.process);
    step.s = step.process->Step();
    if (mode == FLOAT_QUANTITY)
        BindPerformers(step.activity, step.activity);
    if (Interrupted(step))
        return;
    step.activity->SetIntVarValue(ZA_LAST_PROCEED_OPERATION_DATE, step.t);

    // A step of several clock units running: this clock unit is one of its.
    if (step.operation->StepRunsAt(step.t) == 1) {
        GoOnWithRunningStep(step);
        return;
    }

    // A step interrupted before its end goes on: its work was moved when it
    // began, its progress is the one the operation holds.
    if (step.operation->HoldsStep() == 1) {
        GoOnWithHeldStep(step, mode);
        return;
    }

    // The amount of the step is asked once (the model's speed method may
    // answer differently at each call): the move spends it, a permanent
    // operation shows it.
    Moved moved{};
    float amountAtEntry = 0.0f;
    switch (mode) {
    case UNIT:
        moved = MoveUnits(step);
        break;
    case INT_QUANTITY: {
        int amount = IntQuantityMove::PerStep(step.operation);
        amountAtEntry = static_cast<float>(amount);
        moved = MoveQuantity<IntQuantityMove>(step, amount);
        break;
    }
    case FLOAT_QUANTITY:
        amountAtEntry = FloatQuantityMove::PerStep(step.operation);
        moved = MoveQuantity<FloatQuantityMove>(step, amountAtEntry);
        break;
    case TIME:
        amountAtEntry = static_cast<TimeGranulatedOperation*>(step.operation)->GetPercentPerStep();
        moved = MoveTime(step, amountAtEntry);
        break;
    }
    if (!moved.goesOn)
        return;

    if (step.operation->IsPermanent() == 1) {
        bool timeWithObjects = mode == TIME && ObjectSpecOf(step.activity) != nullptr;
        if (mode == INT_QUANTITY || mode == FLOAT_QUANTITY) {
            EndPermanentQuantityStep(step, amountAtEntry);
            return;
        }
        if (timeWithObjects) {
            EndPermanentTimeStep(step, amountAtEntry);
            return;
        }
    }

    AddProgress(step, mode, moved.increment);
}

// The proceed step of operation o pending on the agenda: the first event of
// class 14 or a continuation (1) whose first process is a proceed process
// (7) on o; null when none.
Event* PendingStep(Operation* o)
{
    for (pCurrentSim->GoHeadInAgenda(); pCurrentSim->IsCurrentInAgenda(); pCurrentSim->GoNextInAgenda()) {
        Event* e = pCurrentSim->GetCurrentInAgenda();
        if ((e->ClassSymbol() != 14 && e->ClassSymbol() != 1) || e->LengthListProcessAction() == 0)
            continue;
        Process* p = e->FirstProcess();
        if (p->ClassSymbol() == 7 && p->ProcessedBasicEntity() == o)
            return e;
    }
    return nullptr;
}

} // namespace

void proceedUnitOperationProcess_goOneStepForwardProcess_Body(ProcessMethod* m)
{
    GoOneStep(m, UNIT);
}

void proceedIntQuantityOperationProcess_goOneStepForwardProcess_Body(ProcessMethod* m)
{
    GoOneStep(m, INT_QUANTITY);
}

void proceedFloatQuantityOperationProcess_goOneStepForwardProcess_Body(ProcessMethod* m)
{
    GoOneStep(m, FLOAT_QUANTITY);
}

void proceedTimeOperationProcess_goOneStepForwardProcess_Body(ProcessMethod* m)
{
    GoOneStep(m, TIME);
}

void augmentOperationPercentAchievedProcess_execProcess_Body(ProcessMethod* m)
{
    auto* o = static_cast<Operation*>(m->DescribedProcess()->ProcessedBasicEntity());
    auto* activity = static_cast<PrimitiveActivity*>(o->GetInstructionContainer());
    // The step's last clock unit is a clock its operation worked: the
    // relations date what follows the activity from it, as after a step of
    // one clock unit.
    activity->SetIntVarValue(ZA_LAST_PROCEED_OPERATION_DATE, pCurrentSim->Clock());
    float a = o->GetFloatVarValue(ZA_OPERATION_ACHIEVEMENT) + o->GetFloatConstValue(ZA_ACHIEVEMENT_DEGREE_INCREMENT);
    o->SetFloatVarValue(ZA_OPERATION_ACHIEVEMENT, a);
    o->EndStep(pCurrentSim->Clock());
    if (!IsComplete(a) && o->GetIntVarValue(ZA_OPERATION_SITUATION) != TO_STOP)
        return;
    o->SetIntVarValue(ZA_OPERATION_SITUATION, TERMINATED);
    // The step waiting to go on: its process stops (posting the next
    // decision) and goes with its event.
    if (Event* pending = PendingStep(o)) {
        auto* p = static_cast<ContinuousProcess*>(pending->FirstProcess());
        p->ExecVoidCoreMethod(STOP_METHOD);
        p->DeleteInDepth();
        pCurrentSim->RemoveFromAgendaEvents(pending);
        pending->DeleteInDepth();
    }
    activity->CleanLocalValidationAttributes();
    CloseAfterCompletion(o, activity, pCurrentSim->Clock());
}

void proceedOperationProcess_stopProcess_Body(ProcessMethod* m)
{
    ContinuousProcess* p = m->DescribedContinuousProcess();
    auto* o = static_cast<Operation*>(p->ProcessedBasicEntity());
    auto* block = static_cast<Entity*>(o->GetActivitiesResourcesBlock());
    p->ToBeStopped(1);
    int d = o->GetIntVarValue(ZA_OPERATION_SITUATION) == TERMINATED ? 1 : p->Step();
    // No decision comes after the largest clock: one posted at it again
    // would let the operations work twice in its clock unit.
    long long next = static_cast<long long>(pCurrentSim->Clock()) + d;
    if (next > Z_INTMAX)
        return;
    if (C_ExistMakeInstructionListEventAtDate(static_cast<int>(next), block) == 0)
        PostMakeInstructionListEvent(static_cast<int>(next), block, 0);
}
