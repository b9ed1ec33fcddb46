// The operating system's choice of one alternative for a block: pruning what
// can no longer run, choosing by the Choquet integral of the goals' criteria
// when a final weight lattice exists, otherwise by the model's selectors or
// at random, and installing the chosen allocations on the open activities.
//
// Every line written here prints only under the detailed make-instruction-
// list log ("-LogMIL+", g_ZA_logMILp).

#include <cstdio>
#include <unordered_set>

#include "activity/decision/Criterion.h"
#include "activity/decision/CriterionSet.h"
#include "activity/decision/DecisionStructure.h"
#include "activity/decision/Operation.h"
#include "activity/plans/Activity.h"
#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/Specifications.h"
#include "kernel/engine/RandomHelpers.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/EntityTables.h"

namespace {

const int kTerminated = 14;

template <class... A>
void Log(const char* format, A... a)
{
    if (g_ZA_logMILp)
        std::printf(format, a...);
}

void LogDump(const InstructionSet* x)
{
    if (g_ZA_logMILp)
        x->SpecialDisplay();
}

// The operations found terminated or infeasible during one pruning, in the
// order found, with a hash set beside the table for "already excluded".
class Excluded {
public:
    bool Holds(BasicEntity* o) const { return mSet.count(o) != 0; }
    void Add(BasicEntity* o)
    {
        if (mSet.insert(o).second)
            mList.push_back(o);
    }

private:
    Tableau<BasicEntity*> mList;
    std::unordered_set<BasicEntity*> mSet;
};

// True when o has a feasibility predicate and it answers false.
bool IsInfeasible(BasicEntity* o)
{
    auto* op = static_cast<Entity*>(o);
    return op->HasBody(ZA_FEASIBILITY_CONDITION) && !op->ExecPredicate(ZA_FEASIBILITY_CONDITION);
}

// Excludes o as infeasible, with its log line.
void ExcludeInfeasible(Excluded& excluded, BasicEntity* o)
{
    excluded.Add(o);
    Log("\n\t\t\t\telimination de %s / FEASIBILITY_CONDITION", o->InstanceName());
}

// Whether the single s is to be dropped from its candidate (its activity is
// open).
bool IsDropped(SingleInstructionSet* s, Excluded& excluded)
{
    if (BasicEntity* o = s->GetAllocatedOperation()) {
        if (excluded.Holds(o))
            return true;
        bool dropped = false;
        if (static_cast<Entity*>(o)->GetIntValue(227) == kTerminated) {
            excluded.Add(o);
            dropped = true;
        }
        if (IsInfeasible(o)) {
            ExcludeInfeasible(excluded, o);
            dropped = true;
        }
        return dropped;
    }
    auto* activity = static_cast<Entity*>(s->ActEntity());
    if (activity->GetIntConstValue(ZA_NO_OPERATION_SPEC) != 0)
        return false;
    auto* spec = static_cast<Entity*>(activity->GetBasicEntityVarValue(ZA_OPERATION_SPEC));
    BasicEntity* o = spec != nullptr ? spec->GetBasicEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION) : nullptr;
    if (o == nullptr || !IsInfeasible(o))
        return false;
    ExcludeInfeasible(excluded, o);
    return true;
}

// The candidate c pruned: a new alternative of the copies of its kept
// singles, or null when nothing of it is kept.
InstructionSet* Pruned(InstructionSet* c, Excluded& excluded)
{
    Tableau<InstructionSet*> kept;
    bool anyDropped = false;
    for (int i = 0; i < c->NumberOfElements(); ++i) {
        auto* s = static_cast<SingleInstructionSet*>(c->Element(i));
        if (!static_cast<Activity*>(s->ActEntity())->IsOpen())
            continue;
        if (IsDropped(s, excluded))
            anyDropped = true;
        else
            kept.push_back(s->ReducedCopy());
    }
    if (kept.empty())
        return nullptr;
    InstructionSetConjunction* result;
    if (c->GetType() == ZA_IS_SPLITTABLE) {
        result = new SplittableInstructionSet();
    } else if (anyDropped) {
        Log("\n\t\t\t\telimination de UN_SPLIT %x : au moins une operation non faisable", Low32(c));
        for (int i = 0; i < kept.size(); ++i)
            static_cast<SingleInstructionSet*>(kept[i])->DeleteInDepth();
        return nullptr;
    } else {
        result = new UnsplittableInstructionSet();
    }
    for (int i = 0; i < kept.size(); ++i)
        result->AddElementNoCheckIfNew(kept[i]);
    return result;
}

// The smallest priorityDegree of the operations of x's activities, from 100.
float SmallestOperationDegree(InstructionSet* x)
{
    float m = 100.0f;
    for (int i = 0; i < x->NumberOfElements(); ++i) {
        auto* activity = static_cast<Entity*>(x->Element(i)->GetBasicEntityConstValue(81));
        auto* o = static_cast<Entity*>(activity->GetBasicEntityValue(ZA_ALLOCATED_OPERATION));
        if (o != nullptr && o->GetIntValue(82) < m)
            m = static_cast<float>(o->GetIntValue(82));
    }
    return m;
}

// Makes a the list to operate of spec (a new table of the elements of set,
// in order); the former objects that nothing holds any more go. The list
// engages its objects: an operated resource that an extension made belongs
// to the allocations, and would go with the allocation replaced at a later
// decision while the running operation still steps through the list.
void ReplaceListToOperate(Entity* spec, BasicEntity* set)
{
    Tableau<BasicEntity*> former;
    if (Tableau<BasicEntity*>* t = spec->GetEntityTabVarValue(ZA_LIST_TO_OPERATE))
        former = *t;
    auto* list = new Tableau<BasicEntity*>();
    for (int i = 0; set != nullptr && i < set->GetNumberOfElements(); ++i) {
        list->push_back(set->GetElement(i));
        ZA_CountEngagement(set->GetElement(i), 1);
    }
    spec->SetEntityTabVarValue(ZA_LIST_TO_OPERATE, list);
    for (int i = 0; i < former.size(); ++i)
        ZA_CountEngagement(former[i], -1);
    for (int i = 0; i < former.size(); ++i)
        if (list->position(former[i]) == -9 && !ZA_IsEngaged(former[i]))
            C_DeleteEntity(former[i]);
}

// The Choquet value of candidate over criteria (deleted here).
float Score(InstructionSet* candidate, Tableau<BasicEntity*>* criteria, CriterionSet* lattice, float defaultValue)
{
    float v = Choquet(candidate, criteria, lattice, defaultValue);
    delete criteria;
    return v;
}

// The choice by the criteria: each alternative passes the threshold on its
// target goals, then on its anti-target goals (both over gWeightLattice),
// then on the final lattice's two global criteria, which read back the two
// values just stored; the best final value wins, the first on a tie. None
// passing gives a new empty unsplittable set.
InstructionSetConjunction* ChooseByCriteria(Entity* manager, InstructionSetDisjunction* consistent)
{
    auto* strategy = static_cast<Entity*>(manager->GetBasicComponent(171, 0));
    float u = strategy->GetFloatConstValue(24);
    float threshold = strategy->GetFloatConstValue(25);
    Tableau<BasicEntity*> globals;
    globals.push_back(gFinalWeightLattice->GetElement(0));
    globals.push_back(gFinalWeightLattice->GetElement(1));
    Tableau<DescriptedEntity*> kept;
    for (int i = 0; i < consistent->NumberOfElements(); ++i) {
        auto* a = static_cast<InstructionSetConjunction*>(consistent->Element(i));
        float target = Score(a, a->CriteriaRestriction(0), gWeightLattice, u);
        if (target <= threshold)
            continue;
        a->SetFloatConstValue(52, target);
        float antiTarget = Score(a, a->CriteriaRestriction(1), gWeightLattice, u);
        if (antiTarget <= threshold)
            continue;
        a->SetFloatConstValue(51, antiTarget);
        float final = Choquet(a, &globals, gFinalWeightLattice, 0.0f);
        if (final <= threshold)
            continue;
        a->SetFloatValue(14, final);
        kept.push_back(a);
    }
    if (kept.empty())
        return new UnsplittableInstructionSet();
    return static_cast<InstructionSetConjunction*>(MaxValued(&kept, 14));
}

// The allocation of each open activity of the choice replaces the one it
// held; a just-open activity operates what its allocation gives it.
void Install(InstructionSet* choice)
{
    for (int i = 0; i < choice->NumberOfElements(); ++i) {
        auto* s = static_cast<SingleInstructionSet*>(choice->Element(i));
        auto* activity = static_cast<Activity*>(s->ActEntity());
        if (!activity->IsOpen())
            continue;
        auto* allocation = static_cast<InstructionAllocation*>(s->GetBasicEntityConstValue(ZA_ALLOCATION));
        auto* held = static_cast<InstructionAllocation*>(activity->GetBasicEntityConstValue(ZA_ALLOCATION));
        activity->SetEntityConstValue(ZA_ALLOCATION, allocation);
        if (held != nullptr && held != allocation)
            ZA_DeleteAllocationFreeingResources(held);
        if (!activity->IsJustOpen())
            continue;
        BasicEntity* objects = allocation != nullptr ? allocation->Set(53) : nullptr;
        BasicEntity* destinations = allocation != nullptr ? allocation->Set(54) : nullptr;
        if (auto* spec = static_cast<Entity*>(activity->GetBasicEntityVarValue(ZA_OPERATED_OBJECT_SPEC)))
            ReplaceListToOperate(spec, objects);
        if (activity->Type() == ZA_TRANSFER_ACTIVITY)
            if (auto* spec = static_cast<Entity*>(activity->GetBasicEntityVarValue(162)))
                ReplaceListToOperate(spec, destinations);
    }
}

} // namespace

InstructionSetDisjunction* OperatingSystem::PruneInconsistentSets(InstructionSetDisjunction* alternatives)
{
    Log("\n\n\t>> entree PruneInconsistentSets sur : ");
    LogDump(alternatives);
    Log("\n");

    int n = alternatives->NumberOfElements();
    Tableau<int> continues;
    bool anyContinues = false;
    for (int i = 0; i < n; ++i) {
        continues.push_back(alternatives->Element(i)->HasSingleWithOperationToContinueAsElement());
        anyContinues = anyContinues || continues[i] == 1;
    }
    Tableau<InstructionSet*> candidates;
    if (!anyContinues) {
        for (int i = 0; i < n; ++i)
            candidates.push_back(alternatives->Element(i));
    } else {
        Log("\n\t\t\tau moins un jeu possede au moins une activite REQ ");
        for (int i = 0; i < n; ++i) {
            if (continues[i] == 1)
                candidates.push_back(alternatives->Element(i));
            else
                Log("\n\t\t\t\telimination de %x : pas d'activite REQ ", Low32(alternatives->Element(i)));
        }
        Log("\n\t\t\tapres elagage/REQ, pCandidateSubSets : ");
        if (g_ZA_logMILp) {
            // A container of the candidates for the dump, deleted alone.
            auto* shown = new InstructionSetDisjunction();
            for (int i = 0; i < candidates.size(); ++i)
                shown->AddElementNoCheckIfNew(candidates[i]);
            shown->SpecialDisplay();
            C_DeleteEntity(shown);
        }
    }

    Excluded excluded;
    auto* result = new InstructionSetDisjunction();
    for (int i = 0; i < candidates.size(); ++i)
        if (InstructionSet* kept = Pruned(candidates[i], excluded))
            result->AddElementNoCheckIfNew(kept);
    Log("\n\n\tFIN PruneInconsistentSets ");
    return result;
}

InstructionSetDisjunction* OperatingSystem::SetAllFeasibleAlternatives(ActivitiesResourcesBlock* block,
                                                                       InstructionSet* alternatives)
{
    if (BasicEntity* named = block->GetBasicEntityConstValue(ZA_ATTACHED_ENTITY))
        Log("\n\t>>entrée SetAllFeasibleAlternatives pour ARB '%s' sur :", named->InstanceName());
    else
        Log("\n\t>>entrée SetAllFeasibleAlternatives pour ARB non designe sur");
    LogDump(alternatives);

    // Each alternative is developed alone, from the last to the first.
    auto* developed = new InstructionSetDisjunction();
    for (int i = alternatives->NumberOfElements() - 1; i >= 0; --i) {
        auto* one = new InstructionSetDisjunction();
        one->AddElementNoCheckIfNew(alternatives->Element(i));
        one->ExtendToSeveralAllocations();
        Log("\n\tapres ExtendToSeveralAllocations, pPreAllocatedSets_[%d] :", i);
        LogDump(one);
        for (int k = 0; k < one->NumberOfElements(); ++k)
            developed->AddElementNoCheckIfNew(one->Element(k));
        C_DeleteEntity(one);
    }
    InstructionSetDisjunction* consistent = developed->GetConsistentUpperSubsets();
    Log("\n\tapres GetConsistentUpperSubsets, pConsistentSets :");
    LogDump(consistent);
    C_DeleteEntity(developed);
    Log("\n\tFIN SetAllFeasibleAlternatives");
    return consistent;
}

InstructionSetDisjunction* OperatingSystem::SelectAlternativesOnMaxOperationPriority(
    InstructionSetDisjunction* alternatives)
{
    auto* result = new InstructionSetDisjunction();
    if (alternatives->NumberOfElements() == 1) {
        result->AddElementNoCheckIfNew(alternatives->Element(0));
        return result;
    }
    float best = 100.0f;
    for (int i = 0; i < alternatives->NumberOfElements(); ++i) {
        InstructionSet* a = alternatives->Element(i);
        float m = SmallestOperationDegree(a);
        if (m < best) {
            result->RemoveElements();
            best = m;
        }
        if (m == best)
            result->AddElementNoCheckIfNew(a);
    }
    return result;
}

InstructionSetConjunction* OperatingSystem::SelectBestAlternative(ActivitiesResourcesBlock* block,
                                                                  InstructionSetDisjunction* consistent)
{
    auto* manager = static_cast<Entity*>(GetSuperEntity()->GetBasicComponent(163, 0));
    int n = consistent->NumberOfElements();
    Log("\n\tSelectBestAlternative ");
    Log(gFinalWeightLattice != nullptr ? " par methode de Choquet dans :" : " par methode specifique dans :");
    LogDump(consistent);

    InstructionSetConjunction* choice;
    if (gFinalWeightLattice != nullptr) {
        choice = ChooseByCriteria(manager, consistent);
    } else if (block->HasBody(146)) {
        block->SetEntityArgValue(146, 82, consistent);
        choice = static_cast<InstructionSetConjunction*>(block->ExecEntityMethod(146));
    } else if (manager->HasBody(145)) {
        manager->SetEntityArgValue(145, 81, block);
        manager->SetEntityArgValue(145, 82, consistent);
        choice = static_cast<InstructionSetConjunction*>(manager->ExecEntityMethod(145));
    } else {
        choice = static_cast<InstructionSetConjunction*>(consistent->Element(RandomInteger(n)));
    }
    if (choice != nullptr)
        Install(choice);
    Log("\n\tFIN SelectBestAlternative");
    return choice;
}
