#include "activity/decision/DecisionStall.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "activity/decision/DecisionStructure.h"
#include "activity/decision/InconsistencyConditions.h"
#include "activity/decision/Operation.h"
#include "activity/plans/Activity.h"
#include "activity/plans/NonPrimitiveActivity.h"
#include "activity/plans/PlanDynamics.h"
#include "activity/registry/Enumerations.h"
#include "activity/resources/AvailabilityConstraint.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/Resource.h"
#include "activity/resources/ResourceKinds.h"
#include "activity/resources/Specifications.h"
#include "activity/resources/Timetables.h"
#include "kernel/engine/CoreMethod.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Process.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"

const char* const ZA_STALLED_PLAN_CAUSE =
    "plus aucune d\xc3\xa9" "cision ne peut faire progresser le plan (rien \xc3\xa0 l'agenda ne peut la changer)";

namespace {

// A block's latest idle decision: its clock, its plan's signature then, and
// whether that plan was as at the idle decision before.
struct IdleDecision {
    int clock;
    std::size_t signature;
    bool unchanged;
};

// By block: its latest idle decision, and the latest clock up to which no
// idle decision counts (a clock at which a block whose plan was still to
// finish made a decision that was not idle, or the clock before one at
// which a plan was found finished since its idle decision), for the run of
// one simulation, whose clock never goes back. Process-wide, like the
// agenda: another simulation, or a clock before the last one seen (a new
// run), starts them afresh.
struct IdleDecisions {
    std::unordered_map<const ActivitiesResourcesBlock*, IdleDecision> byBlock;
    int lastBusyClock = Z_INTMIN;
    const Simulation* simulation = nullptr;
    int lastClock = 0;
};

IdleDecisions& IdleDecisionsAt(int t)
{
    static IdleDecisions records;
    if (records.simulation != pCurrentSim || t < records.lastClock) {
        records.byBlock.clear();
        records.lastBusyClock = Z_INTMIN;
    }
    records.simulation = pCurrentSim;
    records.lastClock = t;
    return records;
}

bool IsFinished(Activity* a)
{
    C_StateId s = a->Situation();
    return s == CLOSED || s == CANCELLED || s == NO_LONGER_OPENABLE;
}

// Whether x holds a single whose allocated operation is not TERMINATED: the
// act body would start or continue it.
bool HoldsOperationToAct(const InstructionSet* x)
{
    for (int i = 0; i < x->NumberOfElements(); ++i) {
        const InstructionSet* s = x->Element(i);
        if (!s->IsSingle())
            continue;
        auto* o = static_cast<Entity*>(static_cast<const SingleInstructionSet*>(s)->GetAllocatedOperation());
        if (o != nullptr && o->GetIntVarValue(ZA_OPERATION_SITUATION) != TERMINATED)
            return true;
    }
    return false;
}

// 1: every pending event is an update-situation event, a make-instruction
// list event of the first kind, or an act event that acts nothing. A
// make-instruction-list event of the second kind at the largest clock (a
// timetable's edge or a performer's return there) is not waited for
// either, as a slot edge or a date bound there is none: waiting would mean
// an idle update pass and decision at every clock up to the largest, some
// two thousand million of them, so the run would not end.
bool AgendaHoldsOnlyDecisionRepeats()
{
    for (pCurrentSim->GoHeadInAgenda(); pCurrentSim->IsCurrentInAgenda(); pCurrentSim->GoNextInAgenda()) {
        Event* e = pCurrentSim->GetCurrentInAgenda();
        int kind = e->ClassSymbol();
        if (kind == 11)
            continue;
        if (e->LengthListProcessAction() == 0)
            return false;
        Process* p = e->FirstProcess();
        if (kind == 12 && (p->ClassSymbol() == 3 || (p->ClassSymbol() == 4 && e->OccurrenceClockTime() == Z_INTMAX)))
            continue;
        if (kind == 13 && p->ClassSymbol() == 5 &&
            !HoldsOperationToAct(static_cast<InstructionSet*>(p->ProcessedBasicEntity())))
            continue;
        return false;
    }
    return true;
}

// Whether e's predicate id has a body of the model's (not the layer's
// default, always true).
bool HasModelPredicate(Entity* e, int id)
{
    if (!e->HasBody(id))
        return false;
    bool (*body)(EntityMethod*) = static_cast<EntityPredicate*>(e->GetMethod(id))->GetBody();
    return body != static_cast<bool (*)(EntityMethod*)>(gAlwaysTrue);
}

// Whether a slot edge of timetable lies ahead of t: a beginning or an end
// after t (the largest clock counts as none, as for an activity's dates),
// or a slot with a body of the model (its opening and closing predicates
// and its date-setting methods decide or compute its edges), which may
// come at any clock. Fixed dates all passed leave the availability as it
// is for good.
bool HasAnEdgeAhead(Entity* timetable, int t)
{
    for (int i = 0; i < timetable->GetNumberOfElements(); ++i) {
        auto* slot = static_cast<Entity*>(timetable->GetElement(i));
        Tableau<Method*> methods = slot->MethodTab();
        for (int k = 0; k < methods.size(); ++k)
            if (methods[k]->HasBodyAssigned())
                return true;
        for (int date : {slot->GetIntValue(ZA_BEG_DATE), slot->GetIntValue(ZA_END_DATE)})
            if (date > t && date < Z_INTMAX)
                return true;
    }
    return false;
}

// Whether a single resource reads a timetable with an edge ahead of t: its
// availability may change with the clock. Pool or no pool: a resource left
// out of every pool still serves the steps that name it, and the decisions
// at every clock read its timetable (only the edge events are not posted
// for it). A timetable attached to nothing changes no decision. An operated
// object does not read its own timetable.
bool AResourceFollowsATimetable(int t)
{
    MetaClass* singles = GetMetaClass(ZA_SINGLE_RESOURCE);
    if (singles == nullptr)
        return false;
    const Tableau<BasicEntity*>& resources = singles->Instances();
    for (int i = 0; i < resources.size(); ++i) {
        auto* r = static_cast<Resource*>(resources[i]);
        auto* timetable = static_cast<Entity*>(r->GetEntityConstValue(ZA_AVAILABILITY_TIMETABLE_ATTRIBUTE));
        if (timetable == nullptr || (C_KindsOf(r) & C_KIND_OPERATED_OBJECT) != 0)
            continue;
        if (HasAnEdgeAhead(timetable, t))
            return true;
    }
    return false;
}

// 3, beside the plans: a time constraint, a resource's timetable with an
// edge ahead, or a state or capacity constraint or an inconsistency
// condition with a model body, in any class that is one of them.
bool ResourcesMayFollowTheClock(int t)
{
    for (int c = 0; c < gMetaClassTab.size(); ++c) {
        MetaClass* m = gMetaClassTab[c];
        if (m == nullptr || m->InstanceNumber() == 0)
            continue;
        int symbol = m->ClassId();
        std::uint32_t kinds = C_KindsOfClass(symbol);
        auto is = [&](int ancestor) { return symbol == ancestor || m->IsDescendantOf(ancestor); };
        if ((kinds & C_KIND_TIME_CONSTRAINT) != 0)
            return true;
        int predicate = 0;
        if ((kinds & C_KIND_STATE_CONSTRAINT) != 0)
            predicate = ZA_STATE_RELATED_PREDICATE;
        else if ((kinds & C_KIND_CAPACITY_CONSTRAINT) != 0 && !is(ZA_STANDARD_CAPACITY_AVAILABILITY_CONSTRAINT))
            predicate = ZA_CAPACITY_OFFER_DEMAND_COMPARISON;
        else if (is(ZA_INCONSISTENCY_CONDITION))
            predicate = ZA_HOLDING_CONDITION;
        const Tableau<BasicEntity*>& instances = m->Instances();
        for (int i = 0; predicate != 0 && i < instances.size(); ++i)
            if (HasModelPredicate(static_cast<Entity*>(instances[i]), predicate))
                return true;
    }
    return AResourceFollowsATimetable(t);
}

// The operation that a primitive activity runs or is to run, or null.
Entity* OperationOf(Activity* a)
{
    if (auto* o = static_cast<Entity*>(a->GetBasicEntityVarValue(ZA_ALLOCATED_OPERATION)))
        return o;
    auto* spec = static_cast<Entity*>(a->GetBasicEntityVarValue(ZA_OPERATION_SPEC));
    return spec != nullptr ? static_cast<Entity*>(spec->GetBasicEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION)) : nullptr;
}

// 2 and 3 on one activity still to finish: a date bound after t, or a body
// that the update pass or the decision may ask.
bool MayChangeWithTheClock(Activity* a, int t)
{
    for (int bound : {a->GetMinBegDate(), a->GetMaxBegDate(), a->GetMinEndDate(), a->GetMaxEndDate()})
        if (bound > t && bound < Z_INTMAX)
            return true;
    for (int id : {ZA_OPENING_PREDICATE, ZA_CLOSING_PREDICATE, ZA_MIN_BEG_STATE_PREDICATE, ZA_MAX_BEG_STATE_PREDICATE})
        if (a->HasBody(id))
            return true;
    // A relation's own: the model may keep it going while open. Asked
    // through the relation lookup, which answers "no body" for a class that
    // does not add the method (an optional, required or iteration).
    if (!a->IsPrimitive())
        return static_cast<NonPrimitiveActivity*>(a)->RelationMethodWithBody(ZA_MODIFY_IN_OPEN_SITUATION) != nullptr;
    Entity* o = OperationOf(a);
    return o != nullptr && o->HasBody(ZA_FEASIBILITY_CONDITION) != 0;
}

// Walks the plan (each node once): answers whether an activity still to
// finish may change with the clock, and gives the plan's signature (the
// situation of every node, the replication counter of every iteration).
bool WalkPlan(Activity* plan, int t, std::size_t& signature)
{
    std::unordered_set<const Activity*> seen;
    Tableau<Activity*> stack;
    stack.push_back(plan);
    signature = 0;
    auto mix = [&](std::size_t v) { signature ^= v + 0x9e3779b97f4a7c15ull + (signature << 6) + (signature >> 2); };
    bool mayChange = false;
    while (stack.size() > 0) {
        Activity* a = stack[stack.size() - 1];
        stack.remove(stack.size() - 1);
        if (!seen.insert(a).second)
            continue;
        mix(std::hash<const void*>()(a));
        mix(static_cast<std::size_t>(a->Situation()));
        if (a->Type() == ZA_ACTIVITY_ITERATION)
            mix(static_cast<std::size_t>(a->GetIntVarValue(ZA_REPLICATION_COUNTER)));
        if (!mayChange && !IsFinished(a))
            mayChange = MayChangeWithTheClock(a, t);
        if (!a->IsPrimitive())
            for (int i = 0; i < a->NumberOfSons(); ++i)
                stack.push_back(a->Son(i));
    }
    return mayChange;
}

// Whether the decision of block at t, with its consistent alternatives c, is
// idle under 1 to 3; gives its plan's signature when it is.
bool IsIdle(int t, ActivitiesResourcesBlock* block, InstructionSetDisjunction* c, std::size_t& signature)
{
    for (int i = 0; i < c->NumberOfElements(); ++i)
        if (HoldsOperationToAct(c->Element(i)))
            return false;
    if (pCurrentSim->EndClock() != Z_INTMAX || !AgendaHoldsOnlyDecisionRepeats())
        return false;
    Entity* manager = static_cast<Entity*>(block->GetSuperSet()->GetSuperEntity()->GetSuperEntity());
    if (block->HasBody(ZA_LOCAL_CANDIDATE_ACTIVITY_SET_SORT_METHOD) ||
        manager->HasBody(ZA_CANDIDATE_ACTIVITY_SET_SORT_METHOD) || ResourcesMayFollowTheClock(t))
        return false;
    return !WalkPlan(static_cast<Activity*>(block->Plan()), t, signature);
}

} // namespace

bool ZA_IsDecisionStalled(int t, ActivitiesResourcesBlock* block, InstructionSetDisjunction* c)
{
    IdleDecisions& idle = IdleDecisionsAt(t);
    auto& records = idle.byBlock;
    // A plan that finished since its block's latest decision, which was
    // idle (its record is still here), changed situation in the update pass
    // at t: that round was not as the one before, as one block holding
    // every plan would find its plan's signature changed at t. No idle
    // decision before t counts then; the round at t is the first again.
    // Asked of every block at each decision, so that whichever block
    // decides first at t sees it.
    BasicEntity* blocks = block->GetSuperSet();
    for (int i = 0; i < blocks->GetNumberOfElements(); ++i) {
        auto* other = static_cast<ActivitiesResourcesBlock*>(blocks->GetElement(i));
        if (IsFinished(static_cast<Activity*>(other->Plan())) && records.erase(other) != 0)
            idle.lastBusyClock = std::max(idle.lastBusyClock, t - 1);
    }
    // A block whose plan is finished still decides at every pass, and its
    // decisions can move no plan: they are neither waited for nor progress
    // (the loop below leaves such blocks out), and its plan is never failed.
    // The pass after the last plan closes (its update-situation event was
    // posted while that plan was open) has only finished blocks: the rule
    // below would hold for want of a plan to wait for.
    if (IsFinished(static_cast<Activity*>(block->Plan())))
        return false;
    std::size_t signature = 0;
    if (!IsIdle(t, block, c, signature)) {
        records.erase(block);
        idle.lastBusyClock = t;
        return false;
    }
    // The idle decision before counts only if its whole round was idle: no
    // block whose plan was still to finish decided otherwise at its clock or
    // since, whichever order the blocks decided in. A resource event at
    // clock e takes every pending step off the agenda until the decisions
    // at e post them again, so a block deciding at e may find the agenda
    // bare while another block's plan still works at e; that plan may close
    // at e, and its block then no longer counts. One block holding both
    // plans is not idle at e, and neither is the round.
    auto previous = records.find(block);
    bool unchanged = previous != records.end() && previous->second.clock < t &&
                     previous->second.clock > idle.lastBusyClock && previous->second.signature == signature;
    records[block] = {t, signature, unchanged};
    // Every block of the strategy whose plan is still to finish idle at t,
    // its plan as at its idle decision before. Whichever order the blocks
    // decide in, the last of these to decide at t finds it so.
    for (int i = 0; i < blocks->GetNumberOfElements(); ++i) {
        auto* other = static_cast<ActivitiesResourcesBlock*>(blocks->GetElement(i));
        if (IsFinished(static_cast<Activity*>(other->Plan())))
            continue;
        auto found = records.find(other);
        if (found == records.end() || found->second.clock != t || !found->second.unchanged)
            return false;
    }
    return true;
}
