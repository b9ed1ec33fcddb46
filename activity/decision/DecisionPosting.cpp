#include "activity/decision/DecisionPosting.h"

#include "activity/decision/DecisionEvents.h"
#include "activity/decision/DecisionProcesses.h"
#include "activity/decision/Operation.h"
#include "activity/registry/Enumerations.h"
#include "activity/resources/InstructionSets.h"
#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "platform/Tableau.h"

namespace {

// Inserts e; a refused event goes at once with its process p. True when
// the agenda took it.
template <class P>
bool InsertOrDelete(Event* e, P* p)
{
    if (pCurrentSim->InsertInAgendaEvents(e))
        return true;
    p->DeleteInDepth();
    e->DeleteInDepth();
    return false;
}

// The events of the agenda that `keep` selects, in agenda order.
template <class Keep>
Tableau<Event*> Collect(Keep keep)
{
    Tableau<Event*> found;
    for (pCurrentSim->GoHeadInAgenda(); pCurrentSim->IsCurrentInAgenda(); pCurrentSim->GoNextInAgenda()) {
        Event* e = pCurrentSim->GetCurrentInAgenda();
        if (keep(e))
            found.push_back(e);
    }
    return found;
}

// Takes a make-instruction-list event off the agenda with its process.
void RemoveMakeEvent(Event* e)
{
    pCurrentSim->RemoveFromAgendaEvents(e);
    e->DeleteProcesses();
    e->DeleteInDepth();
}

BasicEntity* ServedBlock(Event* e)
{
    return e->FirstProcess()->ProcessedBasicEntity();
}

bool ServesBlockOrItsSet(Event* e, Entity* block)
{
    BasicEntity* p = ServedBlock(e);
    return p == block || p == block->GetBasicSuperSet();
}

template <class P>
void PostMake(int date, Entity* block, int purge)
{
    if (purge != 0) {
        Tableau<Event*> pending = Collect([](Event* e) { return e->ClassSymbol() == 12; });
        for (int i = 0; i < pending.size(); ++i)
            if (ServesBlockOrItsSet(pending[i], block))
                RemoveMakeEvent(pending[i]);
    }
    P* p = new P(block);
    Event* e = new MakeInstructionListEvent();
    e->IsAutoGenerate(0);
    e->SetOccurrenceClockTime(date);
    e->AddProcessAction(p, EXEC);
    InsertOrDelete(e, p);
}

} // namespace

int C_ExistUpdateSituationEventAtDate(int date)
{
    for (pCurrentSim->GoHeadInAgenda(); pCurrentSim->IsCurrentInAgenda(); pCurrentSim->GoNextInAgenda()) {
        Event* e = pCurrentSim->GetCurrentInAgenda();
        if (e->ClassSymbol() != 11)
            continue;
        if (e->OccurrenceClockTime() > date)
            return 0;
        if (e->OccurrenceClockTime() == date)
            return 1;
    }
    return 0;
}

void PostUpdateSituationEvent(int date, int priority)
{
    Event* e = new UpdateSituationEvent();
    e->IsAutoGenerate(0);
    e->SetOccurrenceClockTime(date);
    e->SetPriorityDegree(static_cast<short>(priority));
    if (pCurrentSim->InsertInAgendaEvents(e))
        return;
    e->DeleteProcesses();
    e->DeleteInDepth();
}

int C_ExistMakeInstructionListEventAtDate(int date, Entity* block)
{
    for (pCurrentSim->GoHeadInAgenda(); pCurrentSim->IsCurrentInAgenda(); pCurrentSim->GoNextInAgenda()) {
        Event* e = pCurrentSim->GetCurrentInAgenda();
        if (e->ClassSymbol() != 12)
            continue;
        if (e->OccurrenceClockTime() > date)
            return 0;
        if (e->OccurrenceClockTime() < date)
            continue;
        if (ServesBlockOrItsSet(e, block))
            return 1;
        // An event for a member of the set `block` gives way to the set's.
        BasicEntity* served = ServedBlock(e);
        if (served->GetBasicSuperSet() == block) {
            RemoveMakeEvent(e);
            return 0;
        }
    }
    return 0;
}

void PostMakeInstructionListEvent(int date, Entity* block, int purge)
{
    PostMake<MakeInstructionListProcess>(date, block, purge);
}

void PostMakeInstructionListEvent2(int date, Entity* block, int purge)
{
    PostMake<MakeInstructionListProcess2>(date, block, purge);
}

void PostMakeInstructionListEvent(int date, int priority, Entity* block, int purge)
{
    if (purge != 0) {
        Tableau<Event*> pending = Collect([](Event* e) { return e->ClassSymbol() == 12; });
        for (int i = 0; i < pending.size(); ++i)
            RemoveMakeEvent(pending[i]);
    }
    auto* p = new MakeInstructionListProcess(block);
    Event* e = new MakeInstructionListEvent();
    e->IsAutoGenerate(0);
    e->SetOccurrenceClockTime(date);
    e->AddProcessAction(p, EXEC);
    e->SetPriorityDegree(static_cast<short>(priority));
    InsertOrDelete(e, p);
}

void PostActInstructionListEvent(int date, InstructionSetConjunction* chosen)
{
    auto* p = new ActInstructionListProcess(chosen);
    Event* e = new ActInstructionListEvent();
    e->IsAutoGenerate(0);
    e->SetOccurrenceClockTime(date);
    e->AddProcessAction(p, EXEC);
    InsertOrDelete(e, p);
}

void PostActInstructionListEvent(int date, int priority, InstructionSetConjunction* chosen)
{
    auto* p = new ActInstructionListProcess(chosen);
    Event* e = new ActInstructionListEvent();
    e->IsAutoGenerate(0);
    e->SetOccurrenceClockTime(date);
    e->SetPriorityDegree(static_cast<short>(priority));
    e->AddProcessAction(p, EXEC);
    InsertOrDelete(e, p);
}

int ZA_StepDegree(Operation* operation)
{
    // The class degrees (59, 60) and the default (99) and above stay.
    int degree = operation->GetIntValue(82);
    if (degree <= 58 || (degree >= 61 && degree <= 98))
        return degree;
    return operation->IsPermanent() ? PRIORITY_PROCEED_OTPERM : PRIORITY_PROCEED_OT;
}

void PostProceedOperationEvent(int date, Operation* operation)
{
    // A longer step that ended in this clock unit had it: the next begins
    // after it, and none after the largest clock.
    long long from = operation->FirstClockForStep();
    if (date < from) {
        if (from > Z_INTMAX)
            return;
        date = static_cast<int>(from);
    }
    auto* p = new ProceedOperationProcess(operation);
    Event* e = new ProceedOperationEvent(operation);
    e->IsAutoGenerate(0);
    e->SetOccurrenceClockTime(date);
    // One that holds an interrupted step has started and moved work: it is
    // not started again.
    if (operation->GetFloatValue(151) < Z_float_EPS && operation->HoldsStep() == 0)
        e->AddProcessAction(p, INIT);
    e->AddProcessAction(p, PROCEED);
    e->SetPriorityDegree(static_cast<short>(ZA_StepDegree(operation)));
    if (!InsertOrDelete(e, p))
        return;
    // An operation that started and has not ended runs again from the
    // event's date (its start begins the run of a fresh one).
    int situation = operation->GetIntValue(ZA_OPERATION_SITUATION);
    if (situation != SLEEPING && situation != TERMINATED)
        operation->BeginRun(date);
}

namespace {

bool IsAchievementEvent(Event* e)
{
    return e->LengthListProcessAction() != 0 && e->FirstProcess()->ClassSymbol() == 8;
}

Operation* AchievedOperation(Event* e)
{
    return static_cast<Operation*>(e->FirstProcess()->ProcessedBasicEntity());
}

} // namespace

void ZA_WithdrawAchievement(Event* e)
{
    AchievedOperation(e)->InterruptStep(pCurrentSim->Clock());
    auto* p = static_cast<DiscreteProcess*>(e->FirstProcess());
    pCurrentSim->RemoveFromAgendaEvents(e);
    p->DeleteInDepth();
    e->DeleteInDepth();
}

void ZA_PurgeOperationSteps(Operation* operation)
{
    // One walk: the steps, and the achievement events of the same
    // operations (which come before their steps' continuations).
    Tableau<Event*> achievements;
    Tableau<Event*> steps = Collect([operation, &achievements](Event* e) {
        if (IsAchievementEvent(e)) {
            if (operation == nullptr || AchievedOperation(e) == operation)
                achievements.push_back(e);
            return false;
        }
        if ((e->ClassSymbol() != 14 && e->ClassSymbol() != 1) || e->LengthListProcessAction() == 0)
            return false;
        Process* p = e->FirstProcess();
        return p->ClassSymbol() == 7 && (operation == nullptr || p->ProcessedBasicEntity() == operation);
    });
    // An operation whose step's continuation lay past the end clock has
    // its achievement event alone: it stops running too.
    for (int i = 0; i < achievements.size(); ++i) {
        AchievedOperation(achievements[i])->EndRun(pCurrentSim->Clock());
        ZA_WithdrawAchievement(achievements[i]);
    }
    // A process is deleted once, however many of its steps are pending;
    // its operation stops running.
    Tableau<Process*> processes;
    for (int i = 0; i < steps.size(); ++i) {
        processes.push_back_ifnew(steps[i]->FirstProcess());
        auto* o = static_cast<Operation*>(steps[i]->FirstProcess()->ProcessedBasicEntity());
        o->EndRun(pCurrentSim->Clock());
        o->InterruptStep(pCurrentSim->Clock());
        pCurrentSim->RemoveFromAgendaEvents(steps[i]);
        steps[i]->DeleteInDepth();
    }
    for (int i = 0; i < processes.size(); ++i)
        static_cast<ContinuousProcess*>(processes[i])->DeleteInDepth();
    // A step whose last clock unit lies past the end clock has no event to
    // remove: its operation stops running all the same.
    for (Operation* o : ZA_OperationsRunningWithoutEvent())
        if (operation == nullptr || o == operation) {
            o->EndRun(pCurrentSim->Clock());
            o->InterruptStep(pCurrentSim->Clock());
        }
}

void ZA_PurgeOperationSteps()
{
    ZA_PurgeOperationSteps(nullptr);
}
