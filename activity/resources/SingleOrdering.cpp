// The order of a conjunction's singles and the small conjunction helpers of
// the allocation search. A conjunction's singles are allocated from the
// first to the last, so their order decides which activity gets the
// contested resources first: the strongest allocation priority (the
// smallest allocationPriorityDegree) first, and the singles whose activity
// takes as many resources as it can (MAX) last, so that they take what the
// others leave.
//
// The sorts are stable: singles of equal degree keep their order, so that a
// run is the same from one build to the next.

#include <algorithm>
#include <cstdio>
#include <unordered_set>
#include <vector>

#include "activity/plans/PrimitiveActivity.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/Specifications.h"
#include "kernel/registry/EntityTables.h"

namespace {

// The activity of a single; null for another set.
PrimitiveActivity* ActivityOf(const BasicEntity* e)
{
    auto* set = static_cast<const InstructionSet*>(e);
    return set->IsSingle() ? static_cast<const SingleInstructionSet*>(set)->GetAct() : nullptr;
}

// allocationPriorityDegree (27); the attribute's default, 99, without
// activity.
int DegreeOf(const BasicEntity* single)
{
    PrimitiveActivity* a = ActivityOf(single);
    return a != nullptr ? a->GetIntConstValue(27) : 99;
}

// The activity's specification entity held in attribute id, when it selects
// MAX (97 = 2); null otherwise.
Entity* InMAXMode(PrimitiveActivity* a, int id)
{
    auto* spec = static_cast<Entity*>(a->GetBasicEntityVarValue(id));
    return spec != nullptr && SelectionModeOf(spec) == MAX ? spec : nullptr;
}

// The MAX specification of a single: its activity's performer
// specification in MAX mode, else its operated-object specification in MAX
// mode; null when neither is (or without activity).
Entity* MAXSpecOf(const BasicEntity* single)
{
    PrimitiveActivity* a = ActivityOf(single);
    if (a == nullptr)
        return nullptr;
    if (Entity* spec = InMAXMode(a, ZA_PERFORMER_SPEC))
        return spec;
    return InMAXMode(a, ZA_OPERATED_OBJECT_SPEC);
}

// The conjunction's elements, in order.
std::vector<BasicEntity*> ElementsOf(const InstructionSet& c)
{
    std::vector<BasicEntity*> v;
    v.reserve(c.NumberOfElements());
    for (int i = 0; i < c.NumberOfElements(); ++i)
        v.push_back(c.Element(i));
    return v;
}

// The element list becomes v, in v's order.
void Rewrite(InstructionSet& c, const std::vector<BasicEntity*>& v)
{
    Tableau<BasicEntity*> t(static_cast<int>(v.size()));
    for (BasicEntity* e : v)
        t.push_back(e);
    c.SetElementTab(t);
}

void StableSortByPriority(std::vector<BasicEntity*>::iterator first, std::vector<BasicEntity*>::iterator last)
{
    std::stable_sort(first, last, [](BasicEntity* a, BasicEntity* b) { return stronger_priority_first(a, b) < 0; });
}

// The elements that pred picks moved to the front (front) or the back,
// both groups keeping their order; answers where the second group starts.
template <class Pred>
std::vector<BasicEntity*>::iterator Partition(std::vector<BasicEntity*>& v, bool front, Pred pred)
{
    if (front)
        return std::stable_partition(v.begin(), v.end(), pred);
    return std::stable_partition(v.begin(), v.end(), [&](BasicEntity* e) { return !pred(e); });
}

// An activity reuses entities when its performer specification exists with
// a continuation mode (35) other than NEW_ENTITIES (1), or its
// operated-object specification does, or one of the operation-resource
// specifications of its operation specification's requiredResources does.
bool ReusesEntities(const BasicEntity* single)
{
    PrimitiveActivity* a = ActivityOf(single);
    if (a == nullptr)
        return false;
    auto reuses = [](BasicEntity* spec) {
        return spec != nullptr && static_cast<Entity*>(spec)->GetIntConstValue(ZA_CONTINUATION_MODE) != 1;
    };
    if (reuses(a->GetBasicEntityVarValue(ZA_PERFORMER_SPEC)) || reuses(a->GetBasicEntityVarValue(ZA_OPERATED_OBJECT_SPEC)))
        return true;
    auto* operation = static_cast<Entity*>(a->GetBasicEntityVarValue(ZA_OPERATION_SPEC));
    Tableau<BasicEntity*>* required = operation != nullptr ? operation->GetEntityTabVarValue(ZA_REQUIRED_RESOURCES) : nullptr;
    for (int i = 0; required != nullptr && i < required->size(); ++i)
        if (reuses((*required)[i]))
            return true;
    return false;
}

// The first MAX-specified single whose activity's operation has the
// greatest priorityDegree (82), starting from -9; singles whose activity
// has no operation are passed over.
const InstructionSet* SelectMAXSingle(const InstructionSet& c)
{
    const InstructionSet* chosen = nullptr;
    int best = -9;
    for (int i = 0; i < c.NumberOfElements(); ++i) {
        const InstructionSet* e = c.Element(i);
        if (MAXSpecOf(e) == nullptr)
            continue;
        Entity* operation = ActivityOf(e)->GetAllocatedOperation();
        if (operation == nullptr)
            continue;
        int key = operation->GetIntConstValue(82);
        if (key > best) {
            best = key;
            chosen = e;
        }
    }
    return chosen;
}

} // namespace

int stronger_priority_first(BasicEntity* a, BasicEntity* b)
{
    int da = DegreeOf(a);
    int db = DegreeOf(b);
    return da > db ? 1 : da < db ? -1 : 0;
}

// --- orderings --------------------------------------------------------------------------------

void InstructionSetConjunction::SortByAllocPriority()
{
    std::vector<BasicEntity*> v = ElementsOf(*this);
    StableSortByPriority(v.begin(), v.end());
    Rewrite(*this, v);
}

void InstructionSetConjunction::SortByAllocPriorityThenPushMaxSpecToBack()
{
    std::vector<BasicEntity*> v = ElementsOf(*this);
    StableSortByPriority(v.begin(), v.end());
    Partition(v, false, [](BasicEntity* e) { return MAXSpecOf(e) != nullptr; });
    Rewrite(*this, v);
}

void InstructionSetConjunction::PushMaxSpecToBack()
{
    std::vector<BasicEntity*> v = ElementsOf(*this);
    Partition(v, false, [](BasicEntity* e) {
        PrimitiveActivity* a = ActivityOf(e);
        return a != nullptr && a->GetFirstMAXSpec() != nullptr;
    });
    Rewrite(*this, v);
}

void InstructionSetConjunction::PullMaxSpecToFront()
{
    std::vector<BasicEntity*> v = ElementsOf(*this);
    Partition(v, true, [](BasicEntity* e) { return MAXSpecOf(e) != nullptr; });
    Rewrite(*this, v);
}

void InstructionSetConjunction::SortByAllocPriorityThenPullMaxSpecToFront()
{
    std::vector<BasicEntity*> v = ElementsOf(*this);
    auto others = Partition(v, true, [](BasicEntity* e) { return MAXSpecOf(e) != nullptr; });
    StableSortByPriority(v.begin(), others);
    StableSortByPriority(others, v.end());
    Rewrite(*this, v);
}

void InstructionSetConjunction::PullSameEntitySpecToFront()
{
    std::vector<BasicEntity*> v = ElementsOf(*this);
    Partition(v, true, ReusesEntities);
    Rewrite(*this, v);
}

// --- selections -------------------------------------------------------------------------------

BasicEntity* InstructionSetConjunction::SelectMAXSpecifiedPrimitiveWithHigherPriority() const
{
    const InstructionSet* s = SelectMAXSingle(*this);
    return s != nullptr ? ActivityOf(s) : nullptr;
}

SingleInstructionSet* InstructionSetConjunction::SelectSingleOfMAXSpecifiedPrimitiveWithHigherPriority() const
{
    return const_cast<SingleInstructionSet*>(static_cast<const SingleInstructionSet*>(SelectMAXSingle(*this)));
}

Entity* InstructionSetConjunction::SelectSpecOfMAXSpecifiedPrimitiveWithHigherPriority() const
{
    const InstructionSet* s = SelectMAXSingle(*this);
    return s != nullptr ? MAXSpecOf(s) : nullptr;
}

Tableau<BasicEntity*>* InstructionSetConjunction::GetMAXSpecifiedActivityList() const
{
    auto* t = new Tableau<BasicEntity*>();
    for (int i = 0; i < NumberOfElements(); ++i)
        if (MAXSpecOf(Element(i)) != nullptr)
            t->push_back(ActivityOf(Element(i)));
    return t;
}

// --- helpers ----------------------------------------------------------------------------------

Tableau<BasicEntity*>* InstructionSetConjunction::GetLeadingSingles(int k) const
{
    auto* t = new Tableau<BasicEntity*>(k + 1);
    for (int i = 0; i <= k && i < NumberOfElements(); ++i)
        t->push_back(Element(i));
    return t;
}

Tableau<BasicEntity*>* InstructionSetConjunction::GetLeadingSingles(SingleInstructionSet* s) const
{
    auto* t = new Tableau<BasicEntity*>();
    for (int i = 0; i < NumberOfElements(); ++i) {
        t->push_back(Element(i));
        if (Element(i) == s)
            break;
    }
    return t;
}

SingleInstructionSet* InstructionSetConjunction::GetSingle(PrimitiveActivity* a) const
{
    SingleInstructionSet* found = nullptr;
    for (int i = 0; i < NumberOfElements(); ++i) {
        InstructionSet* e = Element(i);
        int kind = e->GetType();
        switch (kind) {
        case ZA_IS_SPLITTABLE:
        case ZA_IS_UNSPLITTABLE:
            if (SingleInstructionSet* nested = static_cast<InstructionSetConjunction*>(e)->GetSingle(a))
                return nested;
            break;
        case ZA_IS_SINGLE:
        case ZA_IS_REQUIRED_SINGLE:
            if (static_cast<SingleInstructionSet*>(e)->GetAct() == a)
                found = static_cast<SingleInstructionSet*>(e);
            break;
        default:
            printf("\ntype %d non traite dans GetSingle\n", kind);
            fflush(stdout);
            exit(1);
        }
    }
    return found;
}

void InstructionSetConjunction::AugmentInstructionSetAllocation(InstructionSetAllocation* a)
{
    auto* current = static_cast<InstructionSetAllocation*>(GetBasicEntityConstValue(98));
    if (current == nullptr) {
        current = new InstructionSetAllocation();
        SetEntityConstValue(98, current);
    }
    current->ExtendItWithAlloc(a);
    // The new record shares with the latest one the usage items that did not
    // change since.
    Tableau<BasicEntity*>* history = GetEntityTabConstValue(99);
    auto* last = history != nullptr && history->size() > 0
                     ? static_cast<InstructionSetAllocation*>((*history)[history->size() - 1])
                     : nullptr;
    AddEntityValueElement(99, ZA_NewHistoryRecord(current, last));
}

void InstructionSetConjunction::AllocateInstruction(InstructionAllocation* v, PrimitiveActivity* a)
{
    SingleInstructionSet* s = GetSingle(a);
    // The single owns its allocation: one it held before goes.
    auto* former = static_cast<InstructionAllocation*>(s->GetBasicEntityConstValue(26));
    s->SetEntityConstValue(26, v);
    if (former != nullptr && former != v)
        former->DeleteInDepth();
    BasicEntity* operations = v->Set(57);
    a->SetEntityVarValue(155, operations != nullptr && operations->GetNumberOfElements() > 0
                                  ? operations->GetElement(0)
                                  : nullptr);
}

Tableau<BasicEntity*>* InstructionSetConjunction::CriteriaRestriction(int goalType) const
{
    // A goal attached to two activities of the alternative is one criterion
    // of it: listed once, where it is first met.
    auto* criteria = new Tableau<BasicEntity*>();
    std::unordered_set<const BasicEntity*> met;
    for (int i = 0; i < NumberOfElements(); ++i) {
        PrimitiveActivity* a = ActivityOf(Element(i));
        Tableau<BasicEntity*>* goals = a != nullptr ? a->GetEntityTabVarValue(174) : nullptr;
        for (int g = 0; goals != nullptr && g < goals->size(); ++g) {
            auto* goal = static_cast<Entity*>((*goals)[g]);
            if (goal->GetIntConstValue(1) == goalType && met.insert(goal).second)
                criteria->push_back(goal->GetBasicEntityConstValue(37));
        }
    }
    return criteria;
}

Tableau<BasicEntity*>* InstructionSetConjunction::ScanForInstAllocations() const
{
    auto* allocations = new Tableau<BasicEntity*>();
    for (int i = 0; i < NumberOfElements(); ++i) {
        InstructionSet* e = Element(i);
        printf("\n suiteScanForInstAllocations() pIS : %x\n", Low32(e));
        printf("\n suiteScanForInstAllocations() type : %d\n", e->GetType());
        if (e->IsSingle()) {
            if (BasicEntity* v = e->GetBasicEntityConstValue(26))
                allocations->push_back_ifnew(v);
        } else if (e->GetType() == ZA_IS_SPLITTABLE || e->GetType() == ZA_IS_UNSPLITTABLE) {
            // A nested conjunction gives every allocation of its own.
            Tableau<BasicEntity*>* nested = static_cast<InstructionSetConjunction*>(e)->ScanForInstAllocations();
            allocations->push_back_ifnew(*nested);
            delete nested;
        }
    }
    return allocations;
}

void InstructionSetConjunction::ShallowDisplay() const
{
    Tableau<BasicEntity*> activities;
    for (int i = 0; i < NumberOfElements(); ++i)
        if (PrimitiveActivity* a = ActivityOf(Element(i)))
            activities.push_back(a);
    DisplayEntityNames(activities);
}
