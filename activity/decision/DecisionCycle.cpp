#include "activity/decision/DecisionCycle.h"

#include <cstdio>
#include <unordered_set>

#include "activity/decision/DecisionPosting.h"
#include "activity/decision/DecisionStall.h"
#include "activity/decision/DecisionStructure.h"
#include "activity/decision/Operation.h"
#include "activity/decision/ReadyPlans.h"
#include "activity/plans/Activity.h"
#include "activity/registry/Enumerations.h"
#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerReporters.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/SelectionModes.h"
#include "activity/resources/Specifications.h"
#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"

namespace {

const int kExecuting = 11;
const int kSuspended = 12;
const int kTerminated = 14;

// The switch of a log window at clock t.
int InWindow(int t, int beg, int end) { return beg <= t && t <= end ? 1 : 0; }

template <class... A>
void LogIf(int on, const char* format, A... a)
{
    if (on)
        std::printf(format, a...);
}

void DumpIf(int on, const InstructionSet* x)
{
    if (on)
        x->SpecialDisplay();
}

Entity* EntityOf(ProcessMethod* m) { return static_cast<Entity*>(m->DescribedProcess()->ProcessedBasicEntity()); }

// A table kept "without repetition": a hash set beside it answers "held".
template <class T>
class Distinct {
public:
    bool Holds(T x) const { return mSet.count(x) != 0; }
    void Add(T x)
    {
        if (mSet.insert(x).second)
            mList.push_back(x);
    }
    int size() const { return mList.size(); }
    T operator[](int i) const { return mList[i]; }

private:
    Tableau<T> mList;
    std::unordered_set<T> mSet;
};

// The pending work of a block's operations, from one walk of the agenda:
// their steps (an event 14, or the kernel's continuation 1, whose first
// process is a proceed-operation process, 7) with their processes, and
// their achievement events (first process of class 8); the operations with
// either, once each, in agenda order. Beside them, the block's operations
// whose running step has no event (its last clock unit past the end clock):
// they stop as the others do.
struct PendingWork {
    Tableau<Event*> steps;
    Tableau<Event*> achievements;
    Distinct<Operation*> operations;
    Tableau<Operation*> withoutEvent;
};

PendingWork PendingWorkOfBlock(BasicEntity* block)
{
    PendingWork w;
    for (pCurrentSim->GoHeadInAgenda(); pCurrentSim->IsCurrentInAgenda(); pCurrentSim->GoNextInAgenda()) {
        Event* e = pCurrentSim->GetCurrentInAgenda();
        if (e->LengthListProcessAction() == 0)
            continue;
        Process* p = e->FirstProcess();
        bool step = p->ClassSymbol() == 7 && (e->ClassSymbol() == 14 || e->ClassSymbol() == 1);
        if (!step && p->ClassSymbol() != 8)
            continue;
        auto* o = static_cast<Operation*>(p->ProcessedBasicEntity());
        if (o->GetActivitiesResourcesBlock() != block)
            continue;
        (step ? w.steps : w.achievements).push_back(e);
        w.operations.Add(o);
    }
    for (Operation* o : ZA_OperationsRunningWithoutEvent())
        if (o->GetActivitiesResourcesBlock() == block)
            w.withoutEvent.push_back(o);
    return w;
}

// What stopping does to a pending step: a step due in this clock unit
// stays, its process told to stop (a one-clock step's continuation); a step
// dated later leaves the agenda, and so does its process, since a step of
// several clock units would otherwise keep its operation counted as running
// until that date; ALL removes every one.
enum class Pending { KEEP_CURRENT, ALL };

// The operations of w that `stops` selects stop running at clock t:
// EXECUTING turns SUSPENDED (its monitor ends the run), the run in course
// ends, a step of several clock units keeps the clock units it ran, and
// their pending steps and achievement events go as `pending` says. Those
// running without an event stop the same way.
// Under `log` (the act's), each is named in the act's log first.
template <class Stops>
void StopRunning(const PendingWork& w, Stops stops, Pending pending, int log = 0)
{
    int t = pCurrentSim->Clock();
    auto stop = [t, log](Operation* o) {
        LogIf(log, "\n\texecuting -> pOt : %s", o->InstanceName());
        if (o->GetIntValue(227) == kExecuting) {
            LogIf(log, "\t--> suspended");
            o->SetIntValue(227, kSuspended);
        }
        o->EndRun(t);
        o->InterruptStep(t);
    };
    for (int i = 0; i < w.operations.size(); ++i)
        if (stops(w.operations[i]))
            stop(w.operations[i]);
    for (int i = 0; i < w.withoutEvent.size(); ++i)
        if (stops(w.withoutEvent[i]))
            stop(w.withoutEvent[i]);
    for (int i = 0; i < w.achievements.size(); ++i)
        if (stops(static_cast<Operation*>(w.achievements[i]->FirstProcess()->ProcessedBasicEntity())))
            ZA_WithdrawAchievement(w.achievements[i]);
    // A process is deleted once, after its events have left, and only when
    // none of its events stays.
    Distinct<ContinuousProcess*> doomed, kept;
    for (int i = 0; i < w.steps.size(); ++i) {
        Event* e = w.steps[i];
        auto* p = static_cast<ContinuousProcess*>(e->FirstProcess());
        if (!stops(static_cast<Operation*>(p->ProcessedBasicEntity())))
            continue;
        if (pending == Pending::KEEP_CURRENT && e->OccurrenceClockTime() <= t) {
            p->ToBeStopped(1);
            kept.Add(p);
            continue;
        }
        doomed.Add(p);
        pCurrentSim->RemoveFromAgendaEvents(e);
        e->DeleteInDepth();
    }
    for (int i = 0; i < doomed.size(); ++i)
        if (!kept.Holds(doomed[i]))
            doomed[i]->DeleteInDepth();
}

// The resources with isPermanent 0 used by the resource usage items of a
// set allocation, added to into.
void CollectMadeResources(BasicEntity* setAllocation, Distinct<BasicEntity*>& into)
{
    for (int i = 0; i < setAllocation->GetNumberOfElements(); ++i) {
        BasicEntity* item = setAllocation->GetElement(i);
        if (item->ClassId() != ZA_RESOURCE_USAGE_ITEM)
            continue;
        BasicEntity* r = static_cast<Entity*>(item)->GetBasicEntityConstValue(ZA_RESOURCE_USED);
        if (r != nullptr && r->IsInstanceOf(81) && static_cast<Entity*>(r)->GetIntConstValue(68) == 0)
            into.Add(r);
    }
}

Tableau<BasicEntity*> History(InstructionSet* x)
{
    Tableau<BasicEntity*> h;
    if (Tableau<BasicEntity*>* t = x->GetEntityTabConstValue(99))
        h = *t;
    return h;
}

// What the operated-object, operation and performer specifications of
// activity developed for this decision goes: the developed sets, and the
// operated objects that nothing holds any more.
void ClearDevelopments(Entity* activity)
{
    for (int id : {ZA_OPERATED_OBJECT_SPEC, ZA_OPERATION_SPEC, ZA_PERFORMER_SPEC}) {
        auto* spec = static_cast<Entity*>(activity->GetBasicEntityVarValue(id));
        if (spec == nullptr)
            continue;
        if (id != ZA_OPERATED_OBJECT_SPEC) {
            DeleteDevelopedSets(spec);
            continue;
        }
        // Only an operated-object specification has a list to operate.
        Tableau<BasicEntity*> held;
        if (Tableau<BasicEntity*>* sets = spec->GetEntityTabVarValue(ZA_DEVELOPPED_LIST))
            for (int i = 0; i < sets->size(); ++i)
                for (int k = 0; k < (*sets)[i]->GetNumberOfElements(); ++k)
                    held.push_back_ifnew((*sets)[i]->GetElement(k));
        DeleteDevelopedSets(spec);
        Tableau<BasicEntity*>* toOperate = spec->GetEntityTabVarValue(ZA_LIST_TO_OPERATE);
        for (int i = 0; i < held.size(); ++i)
            if (!ZA_IsEngaged(held[i]) && (toOperate == nullptr || toOperate->position(held[i]) == -9))
                C_DeleteEntity(held[i]);
    }
}

// Deletes the losing alternative l: its history entries that the choice
// does not share go to doomedRecords, the resources made for its set
// allocation to doomedResources; its singles' allocations not yet deleted
// nor kept go (and join kept, so that none goes twice).
void DeleteLoser(InstructionSet* l, Distinct<BasicEntity*>& kept, const Distinct<BasicEntity*>& keptRecords,
                 Distinct<BasicEntity*>& doomedRecords, Distinct<BasicEntity*>& doomedResources)
{
    Tableau<BasicEntity*> history = History(l);
    for (int i = 0; i < history.size(); ++i)
        if (!keptRecords.Holds(history[i]))
            doomedRecords.Add(history[i]);
    l->ClearEntityTabValues(99);
    if (auto* setAllocation = static_cast<InstructionSetAllocation*>(l->GetBasicEntityConstValue(98))) {
        CollectMadeResources(setAllocation, doomedResources);
        l->SetEntityConstValue(98, nullptr);
        setAllocation->DeleteInDepth();
    }
    for (int i = l->NumberOfElements() - 1; i >= 0; --i) {
        auto* s = static_cast<SingleInstructionSet*>(l->Element(i));
        auto* allocation = static_cast<InstructionAllocation*>(s->GetBasicEntityConstValue(ZA_ALLOCATION));
        if (allocation != nullptr && !kept.Holds(allocation)) {
            s->SetEntityConstValue(ZA_ALLOCATION, nullptr);
            allocation->DeleteInDepth();
            kept.Add(allocation);
        }
        if (auto* activity = static_cast<Entity*>(s->ActEntity()))
            ClearDevelopments(activity);
        C_DeleteEntity(s);
    }
    C_DeleteEntity(l);
}

} // namespace

// --- update situation ----------------------------------------------------------------------

void updateSituationProcess_execProcess_Body(ProcessMethod* m)
{
    int t = pCurrentSim->Clock();
    Entity* manager = EntityOf(m);
    if (manager == nullptr)
        BadDecisionSystemSpecification("manager");
    BasicEntity* strategy = manager->GetBasicComponent(ZA_STRATEGY, 0);
    if (strategy == nullptr)
        BadDecisionSystemSpecification("strategy");
    BasicEntity* blocks = strategy->GetBasicComponent(ZA_BLOCK_SET, 0);
    if (blocks == nullptr)
        BadDecisionSystemSpecification("ARB set");
    for (int i = 0; i < blocks->GetNumberOfElements(); ++i) {
        auto* block = static_cast<Entity*>(blocks->GetElement(i));
        auto* plan = static_cast<Activity*>(block->GetBasicComponent(11, 0));
        if (plan->GetIntVarValue(ZA_READY_TO_RUN) < 1)
            StrategyNotReadyForInterpretation(plan);
        plan->SetInDepthIsOpeningPredicateCheckedNotFalseToDefault();
        plan->UpdateStatus();
        ZA_NoteUpdatedPlan(plan);
        if (!C_ExistMakeInstructionListEventAtDate(t, block))
            PostMakeInstructionListEvent(t, block, 0);
    }
}

// --- make instruction list ---------------------------------------------------------------------

namespace {

// The singles of every alternative of w ordered, alternatives taken from the
// last to the first: by the block's method 148, else the manager's 147,
// else by allocation priority with the MAX-specified singles last.
void OrderSingles(Entity* block, Entity* manager, InstructionSetDisjunction* w)
{
    int n = w->NumberOfElements();
    if (block->HasBody(ZA_LOCAL_CANDIDATE_ACTIVITY_SET_SORT_METHOD)) {
        LogIf(g_ZA_logMIL, "\n\ttri des activites dans les jeux : methode specifique sur '%s'", block->InstanceName());
        for (int i = n - 1; i >= 0; --i) {
            block->SetEntityArgValue(ZA_LOCAL_CANDIDATE_ACTIVITY_SET_SORT_METHOD, 83, w->Element(i));
            block->ExecVoidMethod(ZA_LOCAL_CANDIDATE_ACTIVITY_SET_SORT_METHOD);
        }
    } else if (manager->HasBody(ZA_CANDIDATE_ACTIVITY_SET_SORT_METHOD)) {
        LogIf(g_ZA_logMIL, "\n\ttri des activites dans les jeux : methode specifique sur '%s'", manager->InstanceName());
        manager->SetEntityArgValue(ZA_CANDIDATE_ACTIVITY_SET_SORT_METHOD, 81, block);
        for (int i = n - 1; i >= 0; --i) {
            manager->SetEntityArgValue(ZA_CANDIDATE_ACTIVITY_SET_SORT_METHOD, 83, w->Element(i));
            manager->ExecVoidMethod(ZA_CANDIDATE_ACTIVITY_SET_SORT_METHOD);
        }
    } else {
        LogIf(g_ZA_logMIL,
              "\n\ttri des activites dans les jeux : pas de methode sur ARB ni Manager\n\t\t--> methode standard "
              "SortByAllocPriorityThenPushMaxSpecToBack sur '%s'",
              manager->InstanceName());
        for (int i = n - 1; i >= 0; --i)
            static_cast<InstructionSetConjunction*>(w->Element(i))->SortByAllocPriorityThenPushMaxSpecToBack();
    }
}

} // namespace

void makeInstructionListProcess_execProcess_Body(ProcessMethod* m)
{
    int t = pCurrentSim->Clock();
    g_ZA_logMIL = InWindow(t, g_ZA_logMIL_begClock, g_ZA_logMIL_endClock);
    g_ZA_logMILp = InWindow(t, g_ZA_logMILp_begClock, g_ZA_logMILp_endClock);
    auto* block = static_cast<ActivitiesResourcesBlock*>(EntityOf(m));
    auto* manager = static_cast<Entity*>(block->GetSuperSet()->GetSuperEntity()->GetSuperEntity());
    auto* os = static_cast<OperatingSystem*>(manager->GetSuperEntity()->GetBasicComponent(ZA_OPERATING_SYSTEM, 0));
    auto* plan = static_cast<Activity*>(block->Plan());
    LogIf(g_ZA_logMIL, "\n\n>> t = %d entree MakeInstructionList pour ARB %s OS %s (%x)\n", t, block->InstanceName(),
          os->InstanceName(), Low32(os));
    if (g_ZA_logMIL)
        plan->DisplaySituation();

    if (plan->GetIntConstValue(ZA_HAS_SITUATION_CHANGED) == 1) {
        plan->ResetDisjunctionInDepth();
        plan->SetIntConstValue(ZA_HAS_SITUATION_CHANGED, 0);
    }
    InstructionSetDisjunction* w;
    if (auto* d = static_cast<InstructionSetDisjunction*>(plan->Disjunction())) {
        LogIf(g_ZA_logMIL, "\n--> MIL apres ResetDisjunction eventuel :");
        DumpIf(g_ZA_logMIL, d);
        w = os->PruneInconsistentSets(d);
    } else {
        w = new InstructionSetDisjunction();
    }
    LogIf(g_ZA_logMIL, "\n--> MIL apres pruning :");
    DumpIf(g_ZA_logMIL, w);
    LogIf(g_ZA_logMIL, "\n");

    OrderSingles(block, manager, w);
    LogIf(g_ZA_logMIL, "\n---------> fin MIL PHASE 1, possiblyInconsistentSets ordonne:");
    DumpIf(g_ZA_logMIL, w);
    LogIf(g_ZA_logMIL, "\n");

    InstructionSetDisjunction* c = os->SetAllFeasibleAlternatives(block, w);
    LogIf(g_ZA_logMIL, "\n---------> fin MIL PHASE 2, consistentSets :");
    DumpIf(g_ZA_logMIL, c);
    LogIf(g_ZA_logMIL, "\n");

    // A plan that nothing can move any more fails here, as it would at the
    // end clock (DecisionStall.h says when).
    if (ZA_IsDecisionStalled(t, block, c))
        PlanFailure(plan, ZA_STALLED_PLAN_CAUSE);

    ZA_ChooseAndAct(t, block, os, w, c);
}

void makeInstructionListProcess2_execProcess_Body(ProcessMethod* m)
{
    int t = pCurrentSim->Clock();
    g_ZA_logMIL = InWindow(t, g_ZA_logMIL_begClock, g_ZA_logMIL_endClock);
    auto* block = static_cast<ActivitiesResourcesBlock*>(EntityOf(m));
    auto* manager = block->GetSuperSet()->GetSuperEntity()->GetSuperEntity();
    BasicEntity* os = manager->GetSuperEntity()->GetBasicComponent(ZA_OPERATING_SYSTEM, 0);
    LogIf(g_ZA_logMIL, "\n\n>> t = %d preambule MIL2 pour %s OS en %x\n", t, block->InstanceName(), Low32(os));
    // The block's running operations stop here, and their pending steps
    // and achievement events leave the agenda with their processes.
    StopRunning(PendingWorkOfBlock(block), [](Operation*) { return true; }, Pending::ALL);
    makeInstructionListProcess_execProcess_Body(m);
    LogIf(g_ZA_logMIL, "\n<< sortie MIL2");
}

// --- make instruction list: the choice and what follows -----------------------------------------

void ZA_SuspendRunningOperations(ActivitiesResourcesBlock* block)
{
    StopRunning(PendingWorkOfBlock(block), [](Operation*) { return true; }, Pending::KEEP_CURRENT);
}

InstructionSetConjunction* ZA_ChooseAndAct(int t, ActivitiesResourcesBlock* block, OperatingSystem* os,
                                           InstructionSetDisjunction* w, InstructionSetDisjunction* c)
{
    InstructionSetConjunction* best = nullptr;
    if (c->NumberOfElements() > 0) {
        best = os->SelectBestAlternative(block, c);
        if (best != nullptr) {
            LogIf(g_ZA_logMIL, "\n---------> fin MIL PHASE 3, bestConsistentPack :");
            DumpIf(g_ZA_logMIL, best);
            LogIf(g_ZA_logMIL, "\n");
            best->SetEntityConstValue(29, block);
            PostActInstructionListEvent(t, best);
        } else {
            LogIf(g_ZA_logMIL, "\n---------> fin MIL PHASE 3, bestConsistentPack NULL");
        }
    }
    if (best == nullptr)
        ZA_SuspendRunningOperations(block);

    // What the choice keeps: its open activities' allocations, its history.
    Distinct<BasicEntity*> kept, keptRecords, madeForChoice, doomedRecords, doomedResources;
    if (best != nullptr) {
        for (int i = 0; i < best->NumberOfElements(); ++i) {
            auto* s = static_cast<SingleInstructionSet*>(best->Element(i));
            if (static_cast<Activity*>(s->ActEntity())->IsOpen())
                kept.Add(s->GetBasicEntityConstValue(ZA_ALLOCATION));
        }
        Tableau<BasicEntity*> history = History(best);
        for (int i = 0; i < history.size(); ++i)
            keptRecords.Add(history[i]);
    }
    for (int i = c->NumberOfElements() - 1; i >= 0; --i) {
        InstructionSet* a = c->Element(i);
        if (a == best) {
            if (BasicEntity* setAllocation = a->GetBasicEntityConstValue(98))
                CollectMadeResources(setAllocation, madeForChoice);
            continue;
        }
        DeleteLoser(a, kept, keptRecords, doomedRecords, doomedResources);
    }
    for (int i = 0; i < doomedRecords.size(); ++i)
        static_cast<InstructionSetAllocation*>(doomedRecords[i])->DeleteInDepth();
    // A resource made for a loser goes unless the choice uses it, or an
    // allocation that an activity holds still names it.
    for (int i = 0; i < doomedResources.size(); ++i)
        if (!madeForChoice.Holds(doomedResources[i]) && !ZA_IsNamedByAllocation(doomedResources[i]))
            C_DeleteEntity(doomedResources[i]);

    // The containers alone: the choice lives on with the act event.
    C_DeleteEntity(w);
    C_DeleteEntity(c);
    LogIf(g_ZA_logMIL, "\nFIN MakeInstructionList");
    return best;
}

// --- act instruction list ------------------------------------------------------------------------

void actInstructionListProcess_execProcess_Body(ProcessMethod* m)
{
    int t = pCurrentSim->Clock();
    g_ZA_logAIL = InWindow(t, g_ZA_logAIL_begClock, g_ZA_logAIL_endClock);
    auto* x = static_cast<InstructionSetConjunction*>(EntityOf(m));
    LogIf(g_ZA_logAIL, "\n\n>> t = %d entree ActInstructionListProcess BestIS :", t);
    DumpIf(g_ZA_logAIL, x);
    LogIf(g_ZA_logAIL, "\n");

    Tableau<Operation*> toAct;
    for (int i = 0; i < x->NumberOfElements(); ++i) {
        auto* s = static_cast<SingleInstructionSet*>(x->Element(i));
        auto* a = static_cast<Entity*>(s->ActEntity());
        auto* o = static_cast<Operation*>(s->GetAllocatedOperation());
        if (o != nullptr) {
            int situation = o->GetIntValue(227);
            LogIf(g_ZA_logAIL, "\n\tpInst[%d] : %s", i, a->InstanceName());
            LogIf(g_ZA_logAIL, "\n\tMIL -> pOt : %s\tsituation : %s", o->InstanceName(),
                  C_StateIdToString(static_cast<C_StateId>(situation)));
            if (situation != kTerminated) {
                LogIf(g_ZA_logAIL, "\ta acter");
                toAct.push_back(o);
            } else {
                LogIf(g_ZA_logAIL, "\tTERMINATED");
            }
        } else if (a->GetIntConstValue(ZA_NO_OPERATION_SPEC) == 0) {
            ActivityWithoutOperationSpec(a);
        }
    }

    // The block's operations with a pending step or achievement event.
    PendingWork pending = PendingWorkOfBlock(x->GetBasicEntityConstValue(29));
    for (int i = 0; i < pending.operations.size(); ++i)
        LogIf(g_ZA_logAIL, "\n\tagenda -> pOt : %s\tEXECUTING", pending.operations[i]->InstanceName());

    Distinct<Operation*> goOn;
    for (int i = 0; i < toAct.size(); ++i) {
        Operation* o = toAct[i];
        LogIf(g_ZA_logAIL, "\n\t==> pOt : %s", o->InstanceName());
        // A step whose last clock unit lies past the end clock runs without
        // an event (OperationProgression.cpp): it is running all the same.
        if (pending.operations.Holds(o) || o->StepRunsAt(t) == 1) {
            LogIf(g_ZA_logAIL, "\tALREADY IN AGENDA -> removed");
            goOn.Add(o);
            continue;
        }
        LogIf(g_ZA_logAIL, "\tPOST PORCEED EVENT");
        PostProceedOperationEvent(t, o);
        Entity* activity = o->GetInstructionContainer();
        if (activity->HasBody(105))
            activity->ExecVoidMethod(105);
    }
    StopRunning(pending, [&goOn](Operation* o) { return !goOn.Holds(o); }, Pending::KEEP_CURRENT, g_ZA_logAIL);

    // The set goes; the allocations of its singles stay with the activities,
    // and so do the resources made for them.
    Tableau<BasicEntity*> elements = x->GetElementTab();
    for (int i = elements.size() - 1; i >= 0; --i)
        if (InstructionSet::IsSingleKind(static_cast<InstructionSet*>(elements[i])->GetType()))
            C_DeleteEntity(elements[i]);
    if (auto* setAllocation = static_cast<InstructionSetAllocation*>(x->GetBasicEntityConstValue(98))) {
        x->SetEntityConstValue(98, nullptr);
        setAllocation->DeleteInDepth();
    }
    Tableau<BasicEntity*> history = History(x);
    for (int i = 0; i < history.size(); ++i)
        static_cast<InstructionSetAllocation*>(history[i])->DeleteInDepth();
    x->ClearEntityTabValues(99);
    C_DeleteEntity(x);
    LogIf(g_ZA_logAIL, "\nFIN ActInstructionListProcess");
}
