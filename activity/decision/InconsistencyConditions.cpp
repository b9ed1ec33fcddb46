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

// The lists around one usage item, gathered on the stack: the sharing
// conditions gather them for every usage item of every trial of the search.
using Lists = SmallTable<ZA_CoengagedList, 16>;

const ZA_CoengagedList* Data(const Lists& lists) { return lists.size() > 0 ? &lists[0] : nullptr; }

// What item uses, by its kind; null for another kind (reported by the
// check).
BasicEntity* UsedBy(UsageItem* item)
{
    switch (item->ClassId()) {
    case ZA_RESOURCE_USAGE_ITEM:
        return item->GetBasicEntityConstValue(ZA_RESOURCE_USED);
    case ZA_OPERATION_USAGE_ITEM:
        return item->GetBasicEntityConstValue(ZA_OPERATION_USED);
    default:
        return nullptr;
    }
}

// The co-engagement item read as a list; empty while its list is.
ZA_CoengagedList ListOf(CoengagementItem* item)
{
    int id = item->ResourceId();
    Tableau<BasicEntity*>* list = item->ResourceList();
    if (list == nullptr || list->size() == 0)
        return {id, nullptr, 0};
    return {id, &(*list)[0], list->size()};
}

void AddListsOf(UsageItem* item, Lists& lists)
{
    for (int k = 0; k < item->GetNumberOfElements(); ++k)
        lists.push_back(ListOf(static_cast<CoengagementItem*>(item->GetElement(k))));
}

void AddListsOf(const ExtensionView& e, int i, Lists& lists)
{
    for (int k : e.ItemAt(i).lists) {
        const std::vector<BasicEntity*>& entities = e.ListAt(k).entities;
        lists.push_back({e.ListAt(k).classId, entities.empty() ? nullptr : entities.data(),
                         static_cast<int>(entities.size())});
    }
}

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
    Lists lists;
    for (int i = 0; i < u->GetNumberOfElements(); ++i) {
        UsageItem* item = u->Item(i);
        if (Around(item->ClassId(), UsedBy(item), c) == nullptr)
            continue;
        lists.erase();
        AddListsOf(item, lists);
        if (Accepted(x, Data(lists), lists.size()))
            return 1;
    }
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
                                                      const ExtensionView& e)
{
    // The record F would be, read in place; the literal check leaves the
    // argument naming F, deleted after it, which nothing reads.
    SetEntityTabArgValue(ZA_HOLDING_CONDITION, CANDIDATE_ENTITY_TAB_ARG, nullptr);
    SetEntityArgValue(ZA_HOLDING_CONDITION, CANDIDATE_ENTITY_ARG, nullptr);
    // Each usage item of e merges into the record's item of its key or, for
    // a key the record lacks, is appended by F (the first of a key copied,
    // the others merged into it). e holds a handful: its items' targets sit
    // in a table, and each group is gathered in e's order when its item is
    // checked.
    int n = e.Items();
    SmallTable<const UsageItem*, 16> target;
    bool anyMerged = false;
    for (int i = 0; i < n; ++i) {
        target.push_back(keys.Find(e.ItemAt(i).key));
        anyMerged = anyMerged || target[i] != nullptr;
    }
    int c = GetIntVarValue(ZA_CONSTRAINED_ENTITY_CLASS_ID);
    Entity* x = CrossDomainOf(this, false);
    Lists lists;
    // An item of the record that e merges nothing into is read as in the
    // record alone: where the record alone is admitted, only the items e
    // merges into are read again, each once, with what e merges into it.
    // The record alone is read once a development; an item it cannot read
    // without a fault (another kind, nothing used) leaves every check to
    // the reading of every item, as a fault must come where it comes.
    int alone = keys.AloneAdmittedBy(this);
    if (alone < 0) {
        alone = 1;
        for (int i = 0; alone == 1 && i < record->GetNumberOfElements(); ++i) {
            UsageItem* item = record->Item(i);
            int kind = item->ClassId();
            BasicEntity* used = UsedBy(item);
            if ((kind != ZA_RESOURCE_USAGE_ITEM && kind != ZA_OPERATION_USAGE_ITEM) || used == nullptr) {
                alone = 0;
                break;
            }
            if (Around(kind, used, c) == nullptr)
                continue;
            lists.erase();
            AddListsOf(item, lists);
            if (Accepted(x, Data(lists), lists.size()))
                alone = 0;
        }
        keys.NoteAloneAdmittedBy(this, alone == 1);
    }
    if (alone == 1) {
        for (int i = 0; i < n; ++i) {
            auto* item = const_cast<UsageItem*>(target[i]);
            bool first = item != nullptr;
            for (int j = 0; first && j < i; ++j)
                first = target[j] != item;
            if (!first || Around(item->ClassId(), UsedBy(item), c) == nullptr)
                continue;
            lists.erase();
            AddListsOf(item, lists);
            for (int j = i; j < n; ++j)
                if (target[j] == item)
                    AddListsOf(e, j, lists);
            if (Accepted(x, Data(lists), lists.size()))
                return 1;
        }
    }
    for (int i = 0; alone == 0 && i < record->GetNumberOfElements(); ++i) {
        UsageItem* item = record->Item(i);
        if (Around(item->ClassId(), UsedBy(item), c) == nullptr)
            continue;
        lists.erase();
        AddListsOf(item, lists);
        for (int j = 0; anyMerged && j < n; ++j)
            if (target[j] == item)
                AddListsOf(e, j, lists);
        if (Accepted(x, Data(lists), lists.size()))
            return 1;
    }
    for (int i = 0; i < n; ++i) {
        BasicEntity* key = e.ItemAt(i).key;
        bool first = target[i] == nullptr;
        for (int j = 0; first && j < i; ++j)
            first = !(target[j] == nullptr && e.ItemAt(j).key == key);
        if (!first || Around(e.ItemAt(i).kind, e.ItemAt(i).used, c) == nullptr)
            continue;
        lists.erase();
        AddListsOf(e, i, lists);
        for (int j = i + 1; j < n; ++j)
            if (target[j] == nullptr && e.ItemAt(j).key == key)
                AddListsOf(e, j, lists);
        if (Accepted(x, Data(lists), lists.size()))
            return 1;
    }
    return 0;
}

BasicEntity* ResourceSharingViolationCondition::Around(int kind, BasicEntity* used, int c)
{
    BasicEntity* r = used;
    if (kind == ZA_RESOURCE_USAGE_ITEM) {
        if (BasicEntity* wrapped = Wrapped(r))
            r = wrapped;
    } else if (kind != ZA_OPERATION_USAGE_ITEM) {
        std::printf("\ntype %d non géré dans (%x)::Check()\n", kind, Low32(this));
        std::fflush(stdout);
        std::exit(Z_EXIT_FAILURE);
    }
    return r->IsInstanceOf(c) ? r : nullptr;
}

bool ResourceSharingViolationCondition::Accepted(Entity* x, const ZA_CoengagedList* lists, int n)
{
    // The domains count distinct resources over the lists: an item merged
    // into one of the same class adds its lists to that one's, which counts
    // as reading both.
    for (int k = 0; k < x->GetNumberOfElements(); ++k)
        if (Domain(x, k)->CheckOnLists(lists, n) == 0)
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
    Lists lists;
    for (int i = 0; i < n; ++i)
        lists.push_back(ListOf(static_cast<CoengagementItem*>(items[i])));
    return CheckOnLists(Data(lists), lists.size());
}

int OccurrenceDomain::CheckOnLists(const ZA_CoengagedList* lists, int n)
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
        const ZA_CoengagedList& list = lists[i];
        if (list.n == 0)
            continue;
        // The list's class decides for the whole list.
        bool counts = list.classId == c || StrictlyBelow(list.classId, c);
        bool wraps = !counts && StrictlyBelow(list.classId, 105);
        for (int k = 0; k < list.n; ++k) {
            BasicEntity* r = list.entities[k];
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
