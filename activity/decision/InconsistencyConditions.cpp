#include "activity/decision/InconsistencyConditions.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/methods/PredefinedMethods.h"
#include "activity/monitors/LayerMonitors.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/registry/LayerReporters.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/LayerClass.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/engine/CoreMethod.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "platform/SmallTable.h"

namespace {

enum : int { CANDIDATE_ENTITY_ARG = 35, CANDIDATE_ENTITY_TAB_ARG = 36, REFERENCE_ENTITY_ARG = 42 };

// The wrapped resource of r when r is an operated object, else null.
BasicEntity* Wrapped(BasicEntity* r)
{
    return r->IsInstanceOf(105) ? static_cast<Entity*>(r)->GetBasicEntityConstValue(89) : nullptr;
}

// Class a strictly below class c.
bool StrictlyBelow(int a, int c)
{
    MetaClass* m = GetMetaClass(a);
    return m != nullptr && m->IsDescendantOf(c);
}

// The cross domain of condition, checked: present, and with domains
// unless the condition's predicate may stand alone.
Entity* CrossDomainOf(Entity* condition, bool emptyAllowed)
{
    auto* x = static_cast<Entity*>(condition->GetBasicEntityConstValue(ZA_OCCURRENCE_CROSS_DOMAIN_ATTRIBUTE));
    if (x == nullptr)
        NoOccurrenceCrossDomain(condition);
    if (x->GetNumberOfElements() == 0 && !emptyAllowed)
        VoidOccurrenceCrossDomain(condition, x);
    return x;
}

OccurrenceDomain* Domain(Entity* x, int i) { return static_cast<OccurrenceDomain*>(x->GetElement(i)); }

} // namespace

// --- conditions --------------------------------------------------------------------------------

InconsistencyCondition::InconsistencyCondition()
{
    C_EnterClass(this, ZA_INCONSISTENCY_CONDITION, nullptr);
    C_AddVariable(this, new ConstrainedEntityClassId());
    C_AddConstant(this, new OccurrenceCrossDomainAttribute());
    AddMethod(new HoldingCondition());
    InconsistencyConditionEntityClassIdMonitor->AttachToDescriptor(this, ZA_CONSTRAINED_ENTITY_CLASS_ID);
}

ResourceSharingViolationCondition::ResourceSharingViolationCondition()
{
    C_EnterClass(this, ZA_RESOURCE_SHARING_VIOLATION_CONDITION, nullptr);
}

ActivityInconsistencyCondition::ActivityInconsistencyCondition()
{
    C_EnterClass(this, ZA_ACTIVITY_INCONSISTENCY_CONDITION, nullptr);
}

int ActivityInconsistencyCondition::Check(Tableau<BasicEntity*> const* resources)
{
    int answer = 1;
    bool predicate = HasBody(ZA_HOLDING_CONDITION) != 0;
    if (predicate) {
        // The predicate sees its own copy, freed once it has answered.
        auto* copy = new Tableau<BasicEntity*>(*resources);
        SetEntityTabArgValue(ZA_HOLDING_CONDITION, CANDIDATE_ENTITY_TAB_ARG, copy);
        if (!ExecPredicate(ZA_HOLDING_CONDITION))
            answer = 0;
        SetEntityTabArgValue(ZA_HOLDING_CONDITION, CANDIDATE_ENTITY_TAB_ARG, nullptr);
        delete copy;
    }
    Entity* x = CrossDomainOf(this, predicate);
    for (int i = 0; i < x->GetNumberOfElements(); ++i)
        if (!Domain(x, i)->CheckOnResourceList(resources))
            return 0;
    return answer;
}

int ResourceSharingViolationCondition::Check(InstructionSetAllocation* u)
{
    SetEntityTabArgValue(ZA_HOLDING_CONDITION, CANDIDATE_ENTITY_TAB_ARG, nullptr);
    SetEntityArgValue(ZA_HOLDING_CONDITION, CANDIDATE_ENTITY_ARG, u);
    if (!ExecPredicate(ZA_HOLDING_CONDITION))
        return 0;
    int c = GetIntVarValue(ZA_CONSTRAINED_ENTITY_CLASS_ID);
    Entity* x = CrossDomainOf(this, false);
    for (int i = 0; i < u->GetNumberOfElements(); ++i)
        if (Violates(u->Item(i), nullptr, 0, c, x))
            return 1;
    return 0;
}

bool ResourceSharingViolationCondition::HasDefaultPredicate()
{
    if (!HasBody(ZA_HOLDING_CONDITION))
        return false;
    bool (*body)(EntityMethod*) = static_cast<EntityPredicate*>(GetMethod(ZA_HOLDING_CONDITION))->GetBody();
    return body == static_cast<bool (*)(EntityMethod*)>(gAlwaysTrue);
}

int ResourceSharingViolationCondition::CheckExtension(InstructionSetAllocation* record, const UsageItemKeys& keys,
                                                      InstructionSetAllocation* e)
{
    // The record F would be, read in place; the literal check leaves the
    // argument naming F, deleted after it, which nothing reads.
    SetEntityTabArgValue(ZA_HOLDING_CONDITION, CANDIDATE_ENTITY_TAB_ARG, nullptr);
    SetEntityArgValue(ZA_HOLDING_CONDITION, CANDIDATE_ENTITY_ARG, nullptr);
    // Each usage item of e merges into the record's item of its key or, for
    // a key the record lacks, is appended by F (the first of a key copied,
    // the others merged into it). e holds a handful: its items' targets and
    // keys sit in the tables themselves, and each group is gathered in e's
    // order when its item is checked.
    int n = e->GetNumberOfElements();
    SmallTable<const UsageItem*, 16> target;
    SmallTable<BasicEntity*, 16> key;
    bool anyMerged = false;
    for (int i = 0; i < n; ++i) {
        key.push_back(e->Item(i)->Key(e, "ReturnExtensionWithAlloc"));
        target.push_back(keys.Find(key[i]));
        anyMerged = anyMerged || target[i] != nullptr;
    }
    SmallTable<UsageItem*, 16> more;
    auto gathered = [&]() { return more.size() > 0 ? &more[0] : nullptr; };
    int c = GetIntVarValue(ZA_CONSTRAINED_ENTITY_CLASS_ID);
    Entity* x = CrossDomainOf(this, false);
    for (int i = 0; i < record->GetNumberOfElements(); ++i) {
        UsageItem* item = record->Item(i);
        more.erase();
        for (int j = 0; anyMerged && j < n; ++j)
            if (target[j] == item)
                more.push_back(e->Item(j));
        if (Violates(item, gathered(), static_cast<size_t>(more.size()), c, x))
            return 1;
    }
    for (int i = 0; i < n; ++i) {
        bool first = target[i] == nullptr;
        for (int j = 0; first && j < i; ++j)
            first = !(target[j] == nullptr && key[j] == key[i]);
        if (!first)
            continue;
        more.erase();
        for (int j = i + 1; j < n; ++j)
            if (target[j] == nullptr && key[j] == key[i])
                more.push_back(e->Item(j));
        if (Violates(e->Item(i), gathered(), static_cast<size_t>(more.size()), c, x))
            return 1;
    }
    return 0;
}

bool ResourceSharingViolationCondition::Violates(UsageItem* item, UsageItem* const* more, size_t nMore, int c,
                                                 Entity* x)
{
    BasicEntity* r;
    if (item->ClassId() == ZA_RESOURCE_USAGE_ITEM) {
        r = item->GetBasicEntityConstValue(ZA_RESOURCE_USED);
        if (BasicEntity* wrapped = Wrapped(r))
            r = wrapped;
    } else if (item->ClassId() == ZA_OPERATION_USAGE_ITEM) {
        r = item->GetBasicEntityConstValue(ZA_OPERATION_USED);
    } else {
        std::printf("\ntype %d non géré dans (%x)::Check()\n", item->ClassId(), Low32(this));
        std::fflush(stdout);
        std::exit(Z_EXIT_FAILURE);
    }
    if (!r->IsInstanceOf(c))
        return false;
    // The domains count distinct resources over the items' lists: an item
    // merged into one of the same class adds its list to that one's, which
    // counts as reading both.
    // They are gathered on the stack: this runs for every usage item of
    // every trial of the search.
    SmallTable<BasicEntity*, 16> items;
    for (int k = 0; k < item->GetNumberOfElements(); ++k)
        items.push_back(item->GetElement(k));
    for (size_t i = 0; i < nMore; ++i)
        for (int k = 0; k < more[i]->GetNumberOfElements(); ++k)
            items.push_back(more[i]->GetElement(k));
    BasicEntity* const* first = items.size() > 0 ? &items[0] : nullptr;
    for (int k = 0; k < x->GetNumberOfElements(); ++k)
        if (Domain(x, k)->CheckOnCoengagementItems(first, items.size()) == 0)
            return false;
    return true;
}

ActivitiesResourcesInconsistentCommitment::ActivitiesResourcesInconsistentCommitment()
{
    C_EnterClass(this, ZA_INCONSISTENT_COMMITMENT, nullptr);
    ElementClassId(ZA_INCONSISTENCY_CONDITION);
    AddMethod(new HoldingCondition());
}

int ActivitiesResourcesInconsistentCommitment::Check(PrimitiveActivity* a, InstructionSetAllocation* own,
                                                     InstructionSetAllocation* all)
{
    int n = GetNumberOfElements();
    if (HasBody(ZA_HOLDING_CONDITION)) {
        SetEntityArgValue(ZA_HOLDING_CONDITION, REFERENCE_ENTITY_ARG, a);
        SetEntityArgValue(ZA_HOLDING_CONDITION, CANDIDATE_ENTITY_ARG, all);
        if (!ExecPredicate(ZA_HOLDING_CONDITION))
            return 0;
    } else if (n == 0) {
        VoidARIC(this);
    }
    for (int i = 0; i < n; ++i) {
        BasicEntity* e = GetElement(i);
        int result;
        if (e->IsInstanceOf(ZA_ACTIVITY_INCONSISTENCY_CONDITION)) {
            auto* condition = static_cast<ActivityInconsistencyCondition*>(e);
            result = 0;
            if (a->IsInstanceOf(condition->GetIntVarValue(ZA_CONSTRAINED_ENTITY_CLASS_ID))) {
                Tableau<BasicEntity*>* resources = own->ExtractRscSet();
                result = condition->Check(resources);
                delete resources;
            }
        } else if (e->IsInstanceOf(ZA_RESOURCE_SHARING_VIOLATION_CONDITION)) {
            result = static_cast<ResourceSharingViolationCondition*>(e)->Check(all);
        } else {
            std::printf("\n!!! '%s'::Check : un des éléments ('%s')\n!!! n'est pas une contrainte instance d'une "
                        "classe autorisée.\n",
                        InstanceName(), e->InstanceName());
            result = 0;
        }
        if (result == 0)
            return 0;
    }
    return 1;
}

// --- domains -----------------------------------------------------------------------------------

OccurrenceDomain::OccurrenceDomain()
{
    C_EnterClass(this, ZA_OCCURRENCE_DOMAIN, nullptr);
    C_AddConstant(this, new EntityIdAttribute());
    C_AddConstant(this, new BinaryOperatorId());
    C_AddConstant(this, new AcceptabilityThreshold());
}

int OccurrenceDomain::Accepts(int count) const
{
    int threshold = GetIntConstValue(ZA_ACCEPTABILITY_THRESHOLD);
    switch (GetIntConstValue(ZA_BINARY_OPERATOR_ID)) {
    case 1:
        return count < threshold ? 1 : 0;
    case 2:
        return count <= threshold ? 1 : 0;
    case 3:
        return count == threshold ? 1 : 0;
    case 4:
        return count != threshold ? 1 : 0;
    case 5:
        return count >= threshold ? 1 : 0;
    case 6:
        return count > threshold ? 1 : 0;
    default:
        return 0;
    }
}

int OccurrenceDomain::CheckOnResourceList(Tableau<BasicEntity*> const* resources)
{
    int c = GetIntConstValue(ZA_ENTITY_ID_ATTRIBUTE);
    // Lists are a handful of resources: distinctness by a linear look.
    Tableau<BasicEntity*> counted;
    for (int i = 0; i < resources->size(); ++i) {
        BasicEntity* r = (*resources)[i];
        if (r->IsInstanceOf(c)) {
            counted.push_back_ifnew(r);
        } else if (BasicEntity* wrapped = Wrapped(r)) {
            if (wrapped->IsInstanceOf(c))
                counted.push_back_ifnew(wrapped);
        }
    }
    return Accepts(counted.size());
}

int OccurrenceDomain::CheckOnCoengagementList(Tableau<BasicEntity*> items)
{
    return CheckOnCoengagementItems(items.size() > 0 ? &items[0] : nullptr, items.size());
}

int OccurrenceDomain::CheckOnCoengagementItems(BasicEntity* const* items, int n)
{
    int c = GetIntConstValue(ZA_ENTITY_ID_ATTRIBUTE);
    // A handful of resources: distinctness by a linear look, on the stack.
    SmallTable<BasicEntity*, 16> counted;
    auto count = [&counted](BasicEntity* r) {
        for (int i = 0; i < counted.size(); ++i)
            if (counted[i] == r)
                return;
        counted.push_back(r);
    };
    for (int i = 0; i < n; ++i) {
        auto* item = static_cast<CoengagementItem*>(items[i]);
        int id = item->ResourceId();
        Tableau<BasicEntity*>* list = item->ResourceList();
        if (list == nullptr || list->size() == 0)
            continue;
        // The item's class decides for its whole list.
        bool counts = id == c || StrictlyBelow(id, c);
        bool wraps = !counts && StrictlyBelow(id, 105);
        for (int k = 0; k < list->size(); ++k) {
            BasicEntity* r = (*list)[k];
            if (counts) {
                count(r);
            } else if (wraps) {
                BasicEntity* wrapped = static_cast<Entity*>(r)->GetBasicEntityConstValue(89);
                if (wrapped != nullptr && wrapped->IsInstanceOf(c))
                    count(wrapped);
            }
        }
    }
    return Accepts(counted.size());
}

OccurrenceCrossDomain::OccurrenceCrossDomain()
{
    C_EnterClass(this, ZA_OCCURRENCE_CROSS_DOMAIN, nullptr);
    ElementClassId(ZA_OCCURRENCE_DOMAIN);
}
