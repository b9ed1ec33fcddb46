#include "activity/resources/AllocationRecords.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/decision/DecisionStructure.h"
#include "activity/decision/InconsistencyConditions.h"
#include "activity/monitors/LayerMonitors.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/OperatedObject.h"
#include "activity/resources/Resource.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/ResourceSet.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/EntityTables.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/StructureRecord.h"
#include "kernel/registry/Teardown.h"
#include "platform/AddressIndex.h"
#include "platform/SmallTable.h"

namespace {

// --- engagement count -----------------------------------------------------------------------
// Entities engaged by live usage items and co-engagement lists, with the
// number of engagements; an entity at zero is not listed. By address, in
// one table: a search engages and lets go of entities by the hundred
// thousand.
AddressIndex& Engagements()
{
    static AddressIndex counts;
    return counts;
}

void Count(const BasicEntity* e, int delta)
{
    if (e == nullptr)
        return;
    AddressIndex& counts = Engagements();
    int n = counts.Find(e);
    n = (n < 0 ? 0 : n) + delta;
    if (n <= 0)
        counts.Erase(e);
    else
        counts.Set(e, n);
}

void CountList(const CoengagementItem* item, int delta)
{
    if (Tableau<BasicEntity*>* list = item->ResourceList())
        for (int i = 0; i < list->size(); ++i)
            Count((*list)[i], delta);
}

// A co-engagement item uncounted and destroyed (unlinked from every usage
// item holding it).
void DestroyItem(CoengagementItem* item)
{
    CountList(item, -1);
    DeleteEntity(item);
}

// The items met while the copies of a record or of a usage item are
// counted, each counted once: a usage item holds a handful, looked through
// on the stack; a record may hold thousands, found by address once more
// than a handful were met.
class MetItems {
public:
    // Whether item is met for the first time (it is met from then on).
    bool Meet(const void* item)
    {
        if (mMany.Size() == 0) {
            for (int i = 0; i < mFew.size(); ++i)
                if (mFew[i] == item)
                    return false;
            if (mFew.size() < kFew) {
                mFew.push_back(item);
                return true;
            }
            for (int i = 0; i < mFew.size(); ++i)
                mMany.Set(mFew[i], 1);
        }
        if (mMany.Find(item) >= 0)
            return false;
        mMany.Set(item, 1);
        return true;
    }

private:
    static constexpr int kFew = 16;
    SmallTable<const void*, kFew> mFew;
    AddressIndex mMany;
};

// Counts what a usage item made by a kernel copy engages: its entity and
// the lists of its items not met yet (items may be shared between usage
// items).
void CountCopiedUsageItem(UsageItem* u, MetItems& met)
{
    Count(u->Used(nullptr, "Copy"), 1);
    for (int i = 0; i < u->GetNumberOfElements(); ++i)
        if (met.Meet(u->Item(i)))
            CountList(u->Item(i), 1);
}

// --- wrappers made by extensions ------------------------------------------------------------
// The operated resources that ReturnExtensionWithComb makes, one per
// resource involved by an operated-resource element. No instance table and
// no specification holds them: each is deleted once the last record,
// allocation or counted holder that engages it lets it go. Keyed by
// address, with the instance number, so that a later object at the same
// address (after a teardown freed a wrapper) is not taken for one.
std::unordered_map<const BasicEntity*, int>& ExtensionWrappers()
{
    static std::unordered_map<const BasicEntity*, int> wrappers;
    return wrappers;
}

bool IsExtensionWrapper(const BasicEntity* e)
{
    auto it = ExtensionWrappers().find(e);
    return it != ExtensionWrappers().end() && it->second == e->InstanceNumber();
}

// Appends e to found when it is a wrapper made by an extension.
void NoteExtensionWrapper(BasicEntity* e, Tableau<BasicEntity*>& found)
{
    if (e != nullptr && IsExtensionWrapper(e))
        found.push_back_ifnew(e);
}

// Deletes the wrappers of found that nothing holds any more.
void DeleteUnheldWrappers(Tableau<BasicEntity*>& found)
{
    for (int i = 0; i < found.size(); ++i) {
        BasicEntity* w = found[i];
        if (ZA_IsEngaged(w))
            continue;
        ExtensionWrappers().erase(w);
        C_DeleteEntity(w);
    }
}

// --- fatal ends --------------------------------------------------------------------------------

[[noreturn]] void EndProcess()
{
    std::fflush(stdout);
    std::exit(Z_EXIT_FAILURE);
}

[[noreturn]] void UnhandledType(int classSymbol, const void* record, const char* operation)
{
    std::printf("\ntype %d non géré dans (%x)::%s()\n", classSymbol, Low32(record), operation);
    EndProcess();
}

void Trace(const char* text, const void* p)
{
    if (!g_ZK_TraceNewDelMode)
        return;
    std::fputs(text, stdout);
    ReportAddress(p);
}

// "... <address> (avec ses <n> <what>)\n\t" under "-M".
void TraceInDepth(const char* text, const void* p, int n, const char* what)
{
    if (!g_ZK_TraceNewDelMode)
        return;
    std::fputs(text, stdout);
    ReportAddress(p);
    std::printf(" (avec ses %d %s)\n\t", n, what);
}

void Enter(BasicEntity* e, int symbol)
{
    e->SetMetaClass(symbol);
    e->AddInstanceToClass();
}

BasicEntity* WrappedResource(BasicEntity* r)
{
    return static_cast<Entity*>(r)->GetBasicEntityConstValue(89);
}

void AppendElements(Tableau<BasicEntity*>* t, const BasicEntity* set)
{
    for (int i = 0; set != nullptr && i < set->GetNumberOfElements(); ++i)
        t->push_back(set->GetElement(i));
}

// The entities that extending a record with candidate set x engages, each
// handed to engage in x's order: an operated object (109) or an operation
// (71) itself, a resource (81) with the resources it involves; an operated
// resource (108) goes to wrap instead, which answers whether to go on.
// Answers the first element of another class, null when there is none or
// wrap stopped. The construction and its description read x through it.
template <class Engage, class Wrap>
BasicEntity* ForEachEngaged(BasicEntity* x, Engage engage, Wrap wrap)
{
    for (int i = 0; i < x->GetNumberOfElements(); ++i) {
        BasicEntity* e = x->GetElement(i);
        if (e->IsInstanceOf(109)) {
            engage(e);
        } else if (e->IsInstanceOf(108)) {
            if (!wrap(e))
                return nullptr;
        } else if (e->IsInstanceOf(81)) {
            Tableau<BasicEntity*>* involved = static_cast<Resource*>(e)->GetInvolvedResourceTab();
            for (int k = 0; k < involved->size(); ++k)
                engage((*involved)[k]);
            delete involved;
        } else if (e->IsInstanceOf(71)) {
            engage(e);
        } else {
            return e;
        }
    }
    return nullptr;
}

void AppendWrapped(Tableau<BasicEntity*>* t, const BasicEntity* set)
{
    for (int i = 0; set != nullptr && i < set->GetNumberOfElements(); ++i)
        t->push_back(WrappedResource(set->GetElement(i)));
}

} // namespace

int ZA_EngagementCount(const BasicEntity* e)
{
    int n = Engagements().Find(e);
    return n < 0 ? 0 : n;
}

bool ZA_IsEngaged(const BasicEntity* e)
{
    return ZA_EngagementCount(e) > 0 || e->GetNumberOfSuperSets() > 0;
}

void ZA_CountEngagement(const BasicEntity* e, int delta)
{
    Count(e, delta);
}

// --- InstructionAllocation -----------------------------------------------------------------

InstructionAllocation::InstructionAllocation()
{
    Enter(this, ZA_INSTRUCTION_ALLOCATION);
    Trace("\n+Construction de la InstructionAllocation ", this);
    for (int c : {53, 55, 56, 57, 54})
        AddComponentClassId(c);
}

InstructionAllocation::InstructionAllocation(InstructionAllocation const& source) : BasicEntity(source)
{
    Trace("\n+Copy Construction de l'InstructionAllocation ", this);
}

InstructionAllocation::~InstructionAllocation()
{
    Trace("\n-Destruction superficielle de l'InstructionAllocation ", this);
}

bool ZA_HoldsExtensionWrappers(const InstructionAllocation* v)
{
    for (int c : {53, 54})
        for (int i = 0; v->Set(c) != nullptr && i < v->Set(c)->GetNumberOfElements(); ++i)
            if (IsExtensionWrapper(v->Set(c)->GetElement(i)))
                return true;
    return false;
}

void InstructionAllocation::DeleteInDepth()
{
    Tableau<int> slots = ComponentClassIdTab();
    TraceInDepth("\n-Destruction profonde de l'InstructionAllocation ", this, slots.size(), "composants");
    Tableau<BasicEntity*> wrappers;
    for (int c : {53, 54})
        for (int i = 0; Set(c) != nullptr && i < Set(c)->GetNumberOfElements(); ++i)
            NoteExtensionWrapper(Set(c)->GetElement(i), wrappers);
    for (int i = 0; i < slots.size(); ++i) {
        BasicEntity* set = GetBasicComponent(slots[i], 0);
        if (set == nullptr) {
            std::fputs("\n!!! L'entité ", stdout);
            ReportAddress(this);
            std::printf(" (%s) n'est pas muni de son composant de symbole de classe %d. !!!\n", ClassName(),
                        slots[i]);
            std::fflush(stdout);
            continue;
        }
        DeleteEntity(set);
    }
    DeleteUnheldWrappers(wrappers);
    delete this;
}

Tableau<BasicEntity*>* InstructionAllocation::ExtractRscSet() const
{
    Tableau<BasicEntity*>* t = ExtractRscSetButOperation();
    AppendElements(t, Set(57));
    return t;
}

Tableau<BasicEntity*>* InstructionAllocation::ExtractRscSetButOperation() const
{
    auto* t = new Tableau<BasicEntity*>();
    AppendWrapped(t, Set(53));
    AppendElements(t, Set(55));
    AppendElements(t, Set(56));
    return t;
}

Tableau<BasicEntity*>* InstructionAllocation::ExtractOOSet() const
{
    auto* t = new Tableau<BasicEntity*>();
    AppendWrapped(t, Set(53));
    return t;
}

Tableau<BasicEntity*>* InstructionAllocation::ExtractOtRscSet() const
{
    auto* t = new Tableau<BasicEntity*>();
    AppendElements(t, Set(55));
    return t;
}

Tableau<BasicEntity*>* InstructionAllocation::ExtractPerfSet() const
{
    auto* t = new Tableau<BasicEntity*>();
    AppendElements(t, Set(56));
    return t;
}

void InstructionAllocation::DisplayRscSet() const
{
    Tableau<BasicEntity*>* t = ExtractRscSet();
    DisplayEntityNames(*t);
    delete t;
}

int InstructionAllocation::IsBetterAllocatedThan(InstructionAllocation* other, Entity* spec, int strict) const
{
    int set;
    if (spec->IsInstanceOf(63))
        set = 56;
    else if (spec->IsInstanceOf(61))
        set = 53;
    else if (spec->IsInstanceOf(64))
        set = 55;
    else
        return 0;
    BasicEntity* mine = Set(set);
    BasicEntity* theirs = other->Set(set);
    int a = mine == nullptr ? 0 : mine->GetNumberOfElements();
    int b = theirs == nullptr ? 0 : theirs->GetNumberOfElements();
    return (strict ? a > b : a >= b) ? 1 : 0;
}

// The entities of a new InstructionAllocation: the record and its five sets.
constexpr int kEntitiesOfAnAllocation = 6;

InstructionAllocation* ZA_NewInstructionAllocation()
{
    auto* v = new InstructionAllocation();
    v->AddComponent(new AllocatedOperatedObjectSet());
    v->AddComponent(new AllocatedOperationResourceSet());
    v->AddComponent(new AllocatedPerformerSet());
    v->AddComponent(ALQ_CreateAllocatedOperationSet());
    v->AddComponent(new AllocatedDestinationObjectSet());
    return v;
}

AllocatedOperationSet* ALQ_CreateAllocatedOperationSet() { return new AllocatedOperationSet(); }

// --- items ------------------------------------------------------------------------------------------

CoengagementItem::CoengagementItem()
{
    Enter(this, ZA_COENGAGEMENT_ITEM);
    Trace("\n+Construction du CoengagementItem ", this);
    AddSuperSetClassId(ZA_USAGE_ITEM);
    AddConstantDescriptor(new ::ResourceList());
    AddVariableDescriptor(new ::ResourceId());
    CoengagementItemResourceIdMonitor->AttachToDescriptor(this, ZA_RESOURCE_ID);
}

void CoengagementItem::Engage(BasicEntity* e)
{
    Tableau<BasicEntity*>* list = ResourceList();
    if (list != nullptr && list->position(e) != -9)
        return;
    AddEntityValueElement(ZA_RESOURCE_LIST, e);
    Count(e, 1);
}

UsageItem::UsageItem()
{
    Enter(this, ZA_USAGE_ITEM);
    Trace("\n+Construction du UsageItem ", this);
    ElementClassId(ZA_COENGAGEMENT_ITEM);
    AddSuperSetClassId(ZA_INSTRUCTION_SET_ALLOCATION);
}

UsageItem::UsageItem(UsageItem const& source) : DescriptedEntity(source)
{
    MetItems met;
    if (ClassId() != ZA_USAGE_ITEM) {
        CountCopiedUsageItem(this, met);
        return;
    }
    // A bare usage item uses nothing: only its items' lists count.
    for (int i = 0; i < GetNumberOfElements(); ++i)
        CountList(Item(i), 1);
}

void UsageItem::DeleteInDepth()
{
    TraceInDepth("\n-Destruction profonde de l'UsageItem ", this, GetNumberOfElements(), "elements");
    while (GetNumberOfElements() > 0)
        DestroyItem(Item(GetNumberOfElements() - 1));
    Count(Used(nullptr, "DeleteInDepth"), -1);
    DeleteEntity(this);
}

CoengagementItem* UsageItem::GetCoengagementItem(int c) const
{
    for (int i = 0; i < GetNumberOfElements(); ++i)
        if (Item(i)->ResourceId() == c)
            return Item(i);
    return nullptr;
}

Tableau<int>* UsageItem::GetCoengagementItemIdList() const
{
    auto* ids = new Tableau<int>();
    for (int i = 0; i < GetNumberOfElements(); ++i)
        ids->push_back(Item(i)->ResourceId());
    return ids;
}

BasicEntity* UsageItem::Used(const void* record, const char* operation) const
{
    switch (ClassId()) {
    case ZA_RESOURCE_USAGE_ITEM:
        return GetBasicEntityConstValue(ZA_RESOURCE_USED);
    case ZA_OPERATION_USAGE_ITEM:
        return GetBasicEntityConstValue(ZA_OPERATION_USED);
    default:
        UnhandledType(ClassId(), record, operation);
    }
}

BasicEntity* UsageItem::Key(const void* record, const char* operation) const
{
    BasicEntity* used = Used(record, operation);
    if (ClassId() == ZA_RESOURCE_USAGE_ITEM && used != nullptr && used->IsInstanceOf(105))
        return WrappedResource(used);
    return used;
}

ResourceUsageItem::ResourceUsageItem()
{
    Enter(this, ZA_RESOURCE_USAGE_ITEM);
    Trace("\n+Construction du ResourceUsageItem ", this);
    AddConstantDescriptor(new ResourceUsed());
}

OperationUsageItem::OperationUsageItem()
{
    Enter(this, ZA_OPERATION_USAGE_ITEM);
    Trace("\n+Construction du OperationUsageItem ", this);
    AddConstantDescriptor(new OperationUsed());
}

namespace {

// A new usage item using e, counted: a resource or an operation; anything
// else ends the process with operation's line.
UsageItem* NewUsageItem(BasicEntity* e, const void* record, const char* operation)
{
    UsageItem* u;
    if (e->IsInstanceOf(81)) {
        u = new ResourceUsageItem();
        u->SetEntityConstValue(ZA_RESOURCE_USED, e);
    } else if (e->IsInstanceOf(71)) {
        u = new OperationUsageItem();
        u->SetEntityConstValue(ZA_OPERATION_USED, e);
    } else {
        UnhandledType(e->ClassId(), record, operation);
    }
    Count(e, 1);
    return u;
}

// A new co-engagement item of class c (set through its monitor) listing e.
CoengagementItem* NewItem(int c, BasicEntity* e)
{
    auto* item = new CoengagementItem();
    item->SetIntVarValue(ZA_RESOURCE_ID, c);
    item->Engage(e);
    return item;
}

// A counted copy of a co-engagement item.
CoengagementItem* CopyItem(CoengagementItem* e)
{
    auto* copy = new CoengagementItem(*e);
    CountList(copy, 1);
    return copy;
}

// A counted copy of a usage item with copies of its items.
UsageItem* CopyUsageItem(UsageItem* u)
{
    auto* copy = static_cast<UsageItem*>(CopyEntity(u));
    MetItems met;
    CountCopiedUsageItem(copy, met);
    return copy;
}

// Adds the entities of e's list to item.
void EngageAll(CoengagementItem* item, CoengagementItem* e)
{
    if (Tableau<BasicEntity*>* list = e->ResourceList())
        for (int i = 0; i < list->size(); ++i)
            item->Engage((*list)[i]);
}

} // namespace

// --- InstructionSetAllocation -------------------------------------------------------------------

InstructionSetAllocation::InstructionSetAllocation()
{
    Enter(this, ZA_INSTRUCTION_SET_ALLOCATION);
    if (g_ZK_TraceNewDelMode)
        std::printf("\n+Construction de la InstructionSetAllocation %x %s", Low32(this), InstanceName());
    ElementClassId(ZA_USAGE_ITEM);
}

InstructionSetAllocation::InstructionSetAllocation(int)
{
    Enter(this, ZA_INSTRUCTION_SET_ALLOCATION);
    Trace("\n+Construction de la InstructionSetAllocation ", this);
    ElementClassId(ZA_USAGE_ITEM);
}

InstructionSetAllocation::InstructionSetAllocation(int a, int) : InstructionSetAllocation(a) {}

InstructionSetAllocation::InstructionSetAllocation(InstructionSetAllocation const& source) : BasicEntity(source)
{
    if (g_ZK_TraceNewDelMode)
        std::printf("\n+Construction de la ISA %x %s <- %x %s", Low32(this), InstanceName(), Low32(&source),
                    source.InstanceName());
    MetItems met;
    for (int i = 0; i < GetNumberOfElements(); ++i)
        CountCopiedUsageItem(Item(i), met);
}

InstructionSetAllocation::InstructionSetAllocation(InstructionSetAllocation const& source, IdentityOnly)
    : BasicEntity(source, 0)
{
}

void InstructionSetAllocation::DeleteInDepth()
{
    TraceInDepth("\n-Destruction profonde de l'InstructionSetAllocation ", this, GetNumberOfElements(), "elements");
    Tableau<BasicEntity*> wrappers;
    for (int i = 0; i < GetNumberOfElements(); ++i)
        NoteExtensionWrapper(Item(i)->Used(this, "DeleteInDepth"), wrappers);
    while (GetNumberOfElements() > 0) {
        int last = GetNumberOfElements() - 1;
        UsageItem* u = Item(last);
        if (u->GetNumberOfSuperSets() > 1) {
            // Shared with another history record, which keeps it: the
            // back-link goes first, so that the removal has none left to
            // look for (it would otherwise scan this record for u).
            u->RemoveSuperSetNoPropagate(this);
            RemoveElement(last, 0);
        } else
            u->DeleteInDepth();
    }
    DeleteEntity(this);
    DeleteUnheldWrappers(wrappers);
}

UsageItem* InstructionSetAllocation::GetUsageItem(BasicEntity* e) const
{
    for (int i = 0; i < GetNumberOfElements(); ++i)
        if (Item(i)->Key(this, "GetUsageItem") == e)
            return Item(i);
    return nullptr;
}

Tableau<BasicEntity*>* InstructionSetAllocation::ExtractRscSet() const
{
    auto* t = new Tableau<BasicEntity*>();
    for (int i = 0; i < GetNumberOfElements(); ++i)
        t->push_back(Item(i)->Used(this, "ExtractRscSet"));
    return t;
}

BasicEntity* InstructionSetAllocation::ExtractOperation() const
{
    if (GetNumberOfElements() == 0)
        return nullptr;
    UsageItem* first = Item(0);
    if (first->ClassId() != ZA_OPERATION_USAGE_ITEM)
        UnhandledType(first->ClassId(), this, "ExtractOperation");
    return first->Used(this, "ExtractOperation");
}

Tableau<BasicEntity*>* InstructionSetAllocation::ExtractCoengItemGlobalList() const
{
    auto* result = new Tableau<BasicEntity*>();
    // The item of each class met, by class: a model has a few classes of
    // resources, looked through in order.
    struct ClassItem {
        int classId;
        CoengagementItem* item;
    };
    SmallTable<ClassItem, 16> byClass;
    auto itemOf = [&](int c) -> CoengagementItem* {
        for (int k = 0; k < byClass.size(); ++k)
            if (byClass[k].classId == c)
                return byClass[k].item;
        return nullptr;
    };
    for (int i = 0; i < GetNumberOfElements(); ++i) {
        UsageItem* u = Item(i);
        BasicEntity* r = u->Used(this, "ExtractCoengItemGlobalList");
        if (itemOf(r->ClassId()) == nullptr) {
            CoengagementItem* item = NewItem(r->ClassId(), r);
            byClass.push_back({r->ClassId(), item});
            result->push_back(item);
        }
        for (int j = 0; j < u->GetNumberOfElements(); ++j) {
            CoengagementItem* e = u->Item(j);
            // The item's class is read where it is looked up and again where
            // a new class is noted, as a model's monitor on it would see.
            if (CoengagementItem* known = itemOf(e->ResourceId())) {
                EngageAll(known, e);
            } else {
                CoengagementItem* copy = CopyItem(e);
                byClass.push_back({e->ResourceId(), copy});
                result->push_back(copy);
            }
        }
    }
    return result;
}

InstructionAllocation* InstructionSetAllocation::ExtractVAlloc() const
{
    InstructionAllocation* v = ZA_NewInstructionAllocation();
    for (int i = 0; i < GetNumberOfElements(); ++i) {
        UsageItem* u = Item(i);
        BasicEntity* r = u->Used(this, "ExtractVAlloc");
        int set;
        if (u->ClassId() == ZA_OPERATION_USAGE_ITEM)
            set = 57;
        else if (r->IsInstanceOf(105))
            set = static_cast<Entity*>(r)->GetIntConstValue(66) != 0 ? 54 : 53;
        else
            set = r->IsInstanceOf(101) ? 56 : 55;
        v->Set(set)->AddElement(r);
    }
    return v;
}

int InstructionSetAllocation::CheckActivityInconsistencyConditions(PrimitiveActivity* activity) const
{
    ZA_ActivityConditionCheck check(activity);
    return check.Check(this);
}

ZA_ActivityConditionCheck::ZA_ActivityConditionCheck(PrimitiveActivity* activity)
    : ZA_ActivityConditionCheck(activity, ZA_OperatingSystemOf(activity))
{
}

ZA_ActivityConditionCheck::ZA_ActivityConditionCheck(PrimitiveActivity* activity, OperatingSystem* os)
    : mActivity(activity), mAll(nullptr), mFirst(-1), mUnread(false)
{
    // The first condition over the activity's class, read in the list; each
    // condition's class is read once, as the check's loop would read it.
    // Only then are the conditions taken into a table of their own, for
    // the check's loop to run over them as they are now.
    int rank = 0;
    bool found = os != nullptr && os->AnyConditionOfClass(134, [&](BasicEntity* c) {
        if (activity->IsInstanceOf(static_cast<Entity*>(c)->GetIntVarValue(161)))
            return true;
        ++rank;
        return false;
    });
    if (found) {
        mAll = os->GetAICList();
        mFirst = rank;
    }
    mUnread = mFirst < 0 && !ZA_SearchConstructionObserved();
}

ZA_ActivityConditionCheck::~ZA_ActivityConditionCheck() { delete mAll; }

int ZA_ActivityConditionCheck::Check(const InstructionSetAllocation* record)
{
    if (mUnread) {
        // No condition over the activity: the allocation sorted for the
        // conditions would be read by none; it is left unbuilt, its entities
        // taking their instance numbers.
        BasicEntity::SkipInstanceNumbers(kEntitiesOfAnAllocation);
        return 0;
    }
    PrimitiveActivity* activity = mActivity;
    Tableau<BasicEntity*>* resources = record->ExtractRscSet();
    InstructionAllocation* v = record->ExtractVAlloc();
    int result = 0;
    int size = mAll != nullptr ? mAll->size() : 0; // no table: no condition over the activity
    for (int i = mFirst < 0 ? size : mFirst; i < size && result == 0; ++i) {
        auto* c = static_cast<ActivityInconsistencyCondition*>((*mAll)[i]);
        if (i != mFirst && !activity->IsInstanceOf(c->GetIntVarValue(161)))
            continue;
        c->SetEntityArgValue(132, 42, activity);
        c->SetEntityArgValue(132, 35, v);
        if (c->Check(resources) != 0) {
            result = 1;
            activity->AddEntityValueElement(115, c);
        }
    }
    v->DeleteInDepth();
    delete resources;
    if (result == 1 && gTraceResourceWarnings == 1)
        std::printf("\n(%x)::CheckActivityInconsistencyConditions('%s') returns %d", Low32(record),
                    activity->InstanceName(), result);
    return result;
}

int InstructionSetAllocation::CheckResourceSharingViolationConditions(PrimitiveActivity* activity) const
{
    OperatingSystem* os = ZA_OperatingSystemOf(activity);
    Tableau<BasicEntity*>* all = os == nullptr ? new Tableau<BasicEntity*>() : os->GetRSVCList();
    int result = 0;
    for (int i = 0; i < all->size() && result == 0; ++i) {
        auto* c = static_cast<ResourceSharingViolationCondition*>((*all)[i]);
        c->SetEntityArgValue(132, 42, activity);
        if (c->Check(const_cast<InstructionSetAllocation*>(this)) != 0) {
            result = 1;
            activity->AddEntityValueElement(115, c);
        }
    }
    delete all;
    if (result == 1 && gTraceResourceWarnings == 1)
        std::printf("\n(%x)::CheckResourceSharingViolationConditions('%s') returns %d", Low32(this),
                    activity->InstanceName(), result);
    return result;
}

bool ZA_SharingConditionsReadInPlace(PrimitiveActivity* activity)
{
    return ZA_SharingConditionsReadInPlace(ZA_OperatingSystemOf(activity));
}

bool ZA_SharingConditionsReadInPlace(OperatingSystem* os)
{
    if (gZA_LiteralAdmission || gTraceResourceWarnings == 1 || os == nullptr)
        return false;
    return !os->AnyConditionOfClass(133, [](BasicEntity* c) {
        return !static_cast<ResourceSharingViolationCondition*>(c)->HasDefaultPredicate();
    });
}

int InstructionSetAllocation::CheckResourceSharingViolationConditionsOfExtension(PrimitiveActivity* activity,
                                                                                 const UsageItemKeys& keys,
                                                                                 InstructionSetAllocation* e)
{
    ExtensionView view;
    view.Read(e);
    return CheckResourceSharingViolationConditionsOfExtension(activity, ZA_OperatingSystemOf(activity), keys, view);
}

int InstructionSetAllocation::CheckResourceSharingViolationConditionsOfExtension(PrimitiveActivity* activity,
                                                                                 OperatingSystem* os,
                                                                                 const UsageItemKeys& keys,
                                                                                 const ExtensionView& e)
{
    // Read in the list: the default predicates run no model code, and the
    // walk stops at the first violation noted.
    bool violated = os != nullptr && os->AnyConditionOfClass(133, [&](BasicEntity* condition) {
        auto* c = static_cast<ResourceSharingViolationCondition*>(condition);
        c->SetEntityArgValue(132, 42, activity);
        if (c->CheckExtension(this, keys, e) == 0)
            return false;
        activity->AddEntityValueElement(115, c);
        return true;
    });
    return violated ? 1 : 0;
}

InstructionSetAllocation* InstructionSetAllocation::ReturnExtensionWithComb(BasicEntity* x) const
{
    auto* extended = new InstructionSetAllocation(*this);
    return extended->ExtendWithComb(x, *this, this);
}

InstructionSetAllocation* InstructionSetAllocation::TakeExtensionWithComb(BasicEntity* x)
{
    // The copies would show (a trace, an output, the front end), or run a
    // monitor on what they are given, or this record shares an item with
    // another one: the items are copied.
    bool taken = !ZA_SearchConstructionObserved() && !MonitorsAdditions();
    for (int i = 0; taken && i < GetNumberOfElements(); ++i)
        taken = Item(i)->GetNumberOfSuperSets() == 1 && !Item(i)->MonitorsAdditions();
    if (!taken)
        return ReturnExtensionWithComb(x);
    // The extension is numbered as the copy: itself, then its items, which
    // keep the numbers they have.
    auto* extended = new InstructionSetAllocation(*this, IdentityOnly{});
    BasicEntity::SkipInstanceNumbers(EntitiesOfACopy() - 1);
    Tableau<BasicEntity*> items;
    GetElementTab(items);
    for (int i = GetNumberOfElements() - 1; i >= 0; --i) {
        Item(i)->RemoveSuperSetNoPropagate(this);
        RemoveElement(i, 0);
    }
    for (int i = 0; i < items.size(); ++i)
        extended->AddElementNoCheckIfNew(items[i]);
    // The extension's items are this record's as they were: they are read
    // there.
    return extended->ExtendWithComb(x, *extended, this);
}

InstructionSetAllocation* InstructionSetAllocation::ExtendWithComb(BasicEntity* x, const InstructionSetAllocation& source,
                                                                   const InstructionSetAllocation* named)
{
    InstructionSetAllocation* extended = this;
    // The entities to engage, in the order of x's elements.
    Tableau<BasicEntity*> engaged;
    auto wrap = [&engaged](BasicEntity* e) {
        auto* wrapped = static_cast<Resource*>(WrappedResource(e));
        Tableau<BasicEntity*>* involved = wrapped->GetInvolvedResourceTab();
        int destination = static_cast<Entity*>(e)->GetIntConstValue(66);
        for (int k = 0; k < involved->size(); ++k) {
            auto* object = new OperatedResource();
            object->SetEntityConstValue(89, (*involved)[k]);
            object->SetIntConstValue(66, destination);
            ExtensionWrappers()[object] = object->InstanceNumber();
            engaged.push_back(object);
        }
        delete involved;
        return true;
    };
    if (BasicEntity* e = ForEachEngaged(x, [&engaged](BasicEntity* r) { engaged.push_back(r); }, wrap)) {
        std::printf("\n!!! (%x)::ReturnExtensionWithComb(%x)\n!!! cas inattendu : un élément de %x n'est pas une "
                    "ressource : '%s\n'.",
                    Low32(named), Low32(x), Low32(x), e->InstanceName());
        EndProcess();
    }
    Tableau<BasicEntity*>* global = source.ExtractCoengItemGlobalList();
    Tableau<BasicEntity*>* used = source.ExtractRscSet();
    for (int i = 0; i < engaged.size(); ++i) {
        if (used->position(engaged[i]) != -9)
            continue;
        UsageItem* u = NewUsageItem(engaged[i], named, "ReturnExtensionWithComb");
        // The items of the global list are shared by every new usage item.
        for (int k = 0; k < global->size(); ++k)
            u->AddElementNoCheckIfNew((*global)[k]);
        extended->AddElementNoCheckIfNew(u);
    }
    for (int i = 0; i < extended->GetNumberOfElements(); ++i) {
        UsageItem* u = extended->Item(i);
        BasicEntity* own = u->Used(named, "ReturnExtensionWithComb");
        for (int k = 0; k < engaged.size(); ++k) {
            BasicEntity* l = engaged[k];
            if (l == own)
                continue;
            if (CoengagementItem* item = u->GetCoengagementItem(l->ClassId()))
                item->Engage(l);
            else
                u->AddElementNoCheckIfNew(NewItem(l->ClassId(), l));
        }
    }
    // Items of the global list that no new usage item took are the
    // extension's own: freed here rather than lost.
    for (int k = 0; k < global->size(); ++k)
        if ((*global)[k]->GetNumberOfSuperSets() == 0)
            DestroyItem(static_cast<CoengagementItem*>((*global)[k]));
    delete global;
    delete used;
    return extended;
}

namespace {

// Merges the usage items of from into into, by key; visiting each usage
// item's co-engagement items backward and destroying those whose list was
// added to an existing item when inPlace.
void Merge(InstructionSetAllocation* into, InstructionSetAllocation* from, bool inPlace, const char* operation)
{
    // The keys of from's usage items, and into's first usage item of each,
    // found in one walk of into (a conjunction's record holds thousands of
    // usage items, from a handful); the copies appended below are found
    // after into's own.
    int n = from->GetNumberOfElements();
    SmallTable<BasicEntity*, 16> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back(from->Item(i)->Key(from, operation));
    // By key (sorted, each once), the first usage item of into.
    struct First {
        const BasicEntity* key;
        UsageItem* item;
    };
    SmallTable<First, 16> first;
    for (int i = 0; i < n; ++i)
        first.push_back({keys[i], nullptr});
    auto byKey = [](const First& a, const First& b) { return std::less<const BasicEntity*>()(a.key, b.key); };
    First* begin = n > 0 ? &first[0] : nullptr;
    First* end = begin + n;
    std::sort(begin, end, byKey);
    end = std::unique(begin, end, [](const First& a, const First& b) { return a.key == b.key; });
    auto find = [&](const BasicEntity* key) -> First* {
        First* at = std::lower_bound(begin, end, First{key, nullptr}, byKey);
        return at != end && at->key == key ? at : nullptr;
    };
    int wanted = static_cast<int>(end - begin);
    for (int i = 0; i < into->GetNumberOfElements() && wanted > 0; ++i) {
        First* f = find(into->Item(i)->Key(into, "GetUsageItem"));
        if (f != nullptr && f->item == nullptr) {
            f->item = into->Item(i);
            --wanted;
        }
    }
    for (int i = 0; i < n; ++i) {
        UsageItem* u = from->Item(i);
        UsageItem*& v = find(keys[i])->item;
        if (v == nullptr) {
            v = CopyUsageItem(u);
            into->AddElementNoCheckIfNew(v);
            // A copy that into's monitor turned away or replaced: the key's
            // first usage item is what into holds now.
            int held = into->GetNumberOfElements();
            if (held == 0 || into->Item(held - 1) != v)
                v = into->GetUsageItem(keys[i]);
            continue;
        }
        int m = u->GetNumberOfElements();
        for (int k = 0; k < m; ++k) {
            CoengagementItem* e = inPlace ? u->Item(m - 1 - k) : u->Item(k);
            if (CoengagementItem* same = v->GetCoengagementItem(e->ResourceId())) {
                EngageAll(same, e);
                if (inPlace)
                    DestroyItem(e);
            } else {
                v->AddElementNoCheckIfNew(CopyItem(e));
            }
        }
    }
}

} // namespace

InstructionSetAllocation* InstructionSetAllocation::ReturnExtensionWithAlloc(InstructionSetAllocation* a) const
{
    auto* merged = new InstructionSetAllocation(*this);
    Merge(merged, a, false, "ReturnExtensionWithAlloc");
    return merged;
}

void InstructionSetAllocation::ExtendItWithAlloc(InstructionSetAllocation* a)
{
    Merge(this, a, true, "ExtendItWithAlloc");
}

void InstructionSetAllocation::ExtendWithCopiesOf(InstructionSetAllocation* a)
{
    Merge(this, a, false, "ReturnExtensionWithAlloc");
}

int InstructionSetAllocation::EntitiesOfACopy() const
{
    int n = 1;
    for (int i = 0; i < GetNumberOfElements(); ++i)
        n += 1 + Item(i)->GetNumberOfElements();
    return n;
}

namespace {

// Whether two usage items read alike: same class, same entity used, the same
// items (class and listed entities, in order).
bool SameContent(UsageItem* a, UsageItem* b)
{
    if (a->ClassId() != b->ClassId() || a->Used(nullptr, "Copy") != b->Used(nullptr, "Copy"))
        return false;
    int n = a->GetNumberOfElements();
    if (b->GetNumberOfElements() != n)
        return false;
    for (int k = 0; k < n; ++k) {
        CoengagementItem* x = a->Item(k);
        CoengagementItem* y = b->Item(k);
        if (x->ResourceId() != y->ResourceId())
            return false;
        Tableau<BasicEntity*>* lx = x->ResourceList();
        Tableau<BasicEntity*>* ly = y->ResourceList();
        int sx = lx != nullptr ? lx->size() : 0;
        int sy = ly != nullptr ? ly->size() : 0;
        if (sx != sy)
            return false;
        for (int i = 0; i < sx; ++i)
            if ((*lx)[i] != (*ly)[i])
                return false;
    }
    return true;
}

} // namespace

namespace {

// The answer of ZA_SearchConstructionObserved while a search holds it (-1
// otherwise), and how many holders: nothing changes the outputs, the trace
// or the front end's requests within one search, and the search asks at
// every step.
int gSearchObserved = -1;
int gSearchObservedHolders = 0;

bool SearchConstructionObservedNow()
{
    return EntityConstructionObservedOf({ZA_SINGLE_INSTRUCTION_SET_CLASS, ZA_SINGLE_PRIMITIVE_INSTRUCTION_SET_CLASS,
                                         ZA_CONJUNCTION_CLASS, ZA_SPLITTABLE_CLASS, ZA_UNSPLITTABLE_CLASS,
                                         ZA_INSTRUCTION_ALLOCATION, ZA_INSTRUCTION_SET_ALLOCATION, ZA_COENGAGEMENT_ITEM,
                                         ZA_USAGE_ITEM, ZA_RESOURCE_USAGE_ITEM, ZA_OPERATION_USAGE_ITEM, 52, 53, 54, 55,
                                         56, 57});
}

} // namespace

bool ZA_SearchConstructionObserved()
{
    return gSearchObserved >= 0 ? gSearchObserved == 1 : SearchConstructionObservedNow();
}

void ZA_HoldSearchConstructionObserved(bool hold)
{
    if (hold && gSearchObservedHolders++ == 0)
        gSearchObserved = SearchConstructionObservedNow() ? 1 : 0;
    if (!hold && --gSearchObservedHolders == 0)
        gSearchObserved = -1;
}

InstructionSetAllocation* ZA_NewHistoryRecord(InstructionSetAllocation* current, InstructionSetAllocation* last)
{
    if (last == nullptr || last == current || ZA_SearchConstructionObserved() || current->MonitorsAdditions() ||
        last->GetNumberOfElements() == 0)
        return new InstructionSetAllocation(*current);
    auto* record = new InstructionSetAllocation(*current, InstructionSetAllocation::IdentityOnly{});
    MetItems met;
    for (int i = 0; i < current->GetNumberOfElements(); ++i) {
        UsageItem* u = current->Item(i);
        UsageItem* shared = i < last->GetNumberOfElements() ? last->Item(i) : nullptr;
        if (shared != nullptr && SameContent(u, shared)) {
            BasicEntity::SkipInstanceNumbers(1 + u->GetNumberOfElements());
            record->AddElementNoCheckIfNew(shared);
            continue;
        }
        auto* copy = static_cast<UsageItem*>(CopyEntityOfKind(u, false, false));
        record->AddElementNoCheckIfNew(copy);
        CountCopiedUsageItem(copy, met);
    }
    return record;
}

UsageItemKeys::UsageItemKeys(const InstructionSetAllocation* record) : mCopied(1)
{
    int n = record->GetNumberOfElements();
    mFirst.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        UsageItem* u = record->Item(i);
        mFirst.emplace_back(u->Key(record, "GetUsageItem"), u);
        mCopied += 1 + u->GetNumberOfElements();
    }
    // Items of one key keep the record's order, and the first stays. A
    // record holds a few items per step: they are sorted in place, by
    // insertion, where a stable sort would take a buffer each time.
    auto byKey = [](const Keyed& a, const Keyed& b) { return std::less<const BasicEntity*>()(a.first, b.first); };
    auto sameKey = [](const Keyed& a, const Keyed& b) { return a.first == b.first; };
    if (mFirst.size() <= 32) {
        for (size_t i = 1; i < mFirst.size(); ++i) {
            Keyed x = mFirst[i];
            size_t j = i;
            for (; j > 0 && byKey(x, mFirst[j - 1]); --j)
                mFirst[j] = mFirst[j - 1];
            mFirst[j] = x;
        }
    } else {
        std::stable_sort(mFirst.begin(), mFirst.end(), byKey);
    }
    mFirst.erase(std::unique(mFirst.begin(), mFirst.end(), sameKey), mFirst.end());
}

// --- ExtensionView ---------------------------------------------------------------------------

void ExtensionView::Clear()
{
    mItemCount = 0;
    mListCount = 0;
    mEntities = 0;
}

int ExtensionView::NewItem(int kind, BasicEntity* used, BasicEntity* key)
{
    if (static_cast<size_t>(mItemCount) == mItems.size())
        mItems.emplace_back();
    Item& item = mItems[static_cast<size_t>(mItemCount)];
    item.kind = kind;
    item.used = used;
    item.key = key;
    item.lists.clear();
    return mItemCount++;
}

int ExtensionView::NewList(int classId)
{
    if (static_cast<size_t>(mListCount) == mLists.size())
        mLists.emplace_back();
    List& list = mLists[static_cast<size_t>(mListCount)];
    list.classId = classId;
    list.entities.clear();
    return mListCount++;
}

// As CoengagementItem::Engage: appended unless the list holds it.
void ExtensionView::Engage(int list, BasicEntity* e)
{
    std::vector<BasicEntity*>& entities = mLists[static_cast<size_t>(list)].entities;
    if (std::find(entities.begin(), entities.end(), e) == entities.end())
        entities.push_back(e);
}

// The lists of u's co-engagement items, as item's own.
void ExtensionView::ReadLists(int item, const UsageItem* u)
{
    for (int k = 0; k < u->GetNumberOfElements(); ++k) {
        CoengagementItem* c = u->Item(k);
        int list = NewList(c->ResourceId());
        if (Tableau<BasicEntity*>* entities = c->ResourceList())
            for (int j = 0; j < entities->size(); ++j)
                mLists[static_cast<size_t>(list)].entities.push_back((*entities)[j]);
        mItems[static_cast<size_t>(item)].lists.push_back(list);
    }
}

void ExtensionView::Read(const InstructionSetAllocation* record)
{
    Clear();
    for (int i = 0; i < record->GetNumberOfElements(); ++i) {
        UsageItem* u = record->Item(i);
        BasicEntity* key = u->Key(record, "ReturnExtensionWithAlloc");
        ReadLists(NewItem(u->ClassId(), u->Used(record, "ReturnExtensionWithAlloc"), key), u);
    }
}

bool ExtensionView::Describe(const InstructionSetAllocation* p, BasicEntity* x)
{
    Clear();
    // The entities to engage, in the order of x's elements, as the
    // construction takes them.
    SmallTable<BasicEntity*, 16> engaged;
    bool wraps = false; // x holds an operated resource, whose extension makes wrappers
    BasicEntity* other = ForEachEngaged(
        x, [&engaged](BasicEntity* e) { engaged.push_back(e); },
        [&wraps](BasicEntity*) {
            wraps = true;
            return false;
        });
    if (wraps || other != nullptr)
        return false;
    // The copy of p: the record, and each usage item with copies of its
    // items.
    mEntities = 1;
    int copied = p->GetNumberOfElements();
    for (int i = 0; i < copied; ++i) {
        UsageItem* u = p->Item(i);
        BasicEntity* key = u->Key(p, "ReturnExtensionWithComb");
        ReadLists(NewItem(u->ClassId(), u->Used(p, "ReturnExtensionWithComb"), key), u);
        mEntities += 1 + u->GetNumberOfElements();
    }
    // The global list (ExtractCoengItemGlobalList): one item per class met,
    // made for a resource used or copied from an item, the later items of
    // its class engaged into it.
    SmallTable<int, 16> global;
    auto globalOf = [&](int c) {
        for (int g = 0; g < global.size(); ++g)
            if (mLists[static_cast<size_t>(global[g])].classId == c)
                return global[g];
        return -1;
    };
    for (int i = 0; i < copied; ++i) {
        BasicEntity* r = mItems[static_cast<size_t>(i)].used;
        if (globalOf(r->ClassId()) < 0) {
            int list = NewList(r->ClassId());
            mLists[static_cast<size_t>(list)].entities.push_back(r);
            global.push_back(list);
        }
        for (int k : mItems[static_cast<size_t>(i)].lists) {
            int known = globalOf(mLists[static_cast<size_t>(k)].classId);
            if (known >= 0) {
                for (size_t j = 0; j < mLists[static_cast<size_t>(k)].entities.size(); ++j)
                    Engage(known, mLists[static_cast<size_t>(k)].entities[j]);
            } else {
                int list = NewList(mLists[static_cast<size_t>(k)].classId);
                mLists[static_cast<size_t>(list)].entities = mLists[static_cast<size_t>(k)].entities;
                global.push_back(list);
            }
        }
    }
    mEntities += global.size();
    // A new usage item for each entity engaged that p does not use, holding
    // every item of the global list.
    for (int i = 0; i < engaged.size(); ++i) {
        BasicEntity* e = engaged[i];
        bool used = false;
        for (int j = 0; j < copied && !used; ++j)
            used = mItems[static_cast<size_t>(j)].used == e;
        if (used)
            continue;
        bool resource = e->IsInstanceOf(81);
        if (!resource && !e->IsInstanceOf(71)) {
            Clear(); // the construction reports it
            return false;
        }
        BasicEntity* key = resource && e->IsInstanceOf(105) ? WrappedResource(e) : e;
        int item = NewItem(resource ? ZA_RESOURCE_USAGE_ITEM : ZA_OPERATION_USAGE_ITEM, e, key);
        for (int g = 0; g < global.size(); ++g)
            mItems[static_cast<size_t>(item)].lists.push_back(global[g]);
        ++mEntities;
    }
    // Every usage item engages each entity engaged but its own, into its
    // first item of the entity's class (the global list's, shared by the
    // new usage items) or a new one.
    for (int i = 0; i < mItemCount; ++i) {
        BasicEntity* own = mItems[static_cast<size_t>(i)].used;
        for (int k = 0; k < engaged.size(); ++k) {
            BasicEntity* l = engaged[k];
            if (l == own)
                continue;
            int c = l->ClassId();
            int found = -1;
            for (int list : mItems[static_cast<size_t>(i)].lists)
                if (mLists[static_cast<size_t>(list)].classId == c) {
                    found = list;
                    break;
                }
            if (found < 0) {
                found = NewList(c);
                mItems[static_cast<size_t>(i)].lists.push_back(found);
                ++mEntities;
            }
            Engage(found, l);
        }
    }
    return true;
}

bool gZA_LiteralAdmission = false;

int ZA_EntitiesOfExtensionWithAlloc(const UsageItemKeys& keys, InstructionSetAllocation* a)
{
    ExtensionView view;
    view.Read(a);
    return ZA_EntitiesOfExtensionWithAlloc(keys, view);
}

int ZA_EntitiesOfExtensionWithAlloc(const UsageItemKeys& keys, const ExtensionView& a)
{
    // The item classes the merge adds to each usage item of the result, as
    // (the usage item it copies from the record, or for one it appends the
    // usage item of a it copies; the class) pairs, and the usage items it
    // appends by key: a holds a handful, so both are short lists. A usage
    // item of the record is known by its address, one of a by its rank.
    struct Target {
        const UsageItem* item; // in the record, or null
        int rank;              // in a, when item is null
        bool operator==(const Target& o) const { return item == o.item && rank == o.rank; }
    };
    struct Added {
        Target to;
        int classId;
    };
    struct Appended {
        const BasicEntity* key;
        int rank;
    };
    SmallTable<Added, 16> added;
    SmallTable<Appended, 16> appended;
    int count = keys.CopiedEntities();
    auto hasList = [&](const Target& v, int c) {
        if (v.item != nullptr)
            return v.item->GetCoengagementItem(c) != nullptr;
        for (int k : a.ItemAt(v.rank).lists)
            if (a.ListAt(k).classId == c)
                return true;
        return false;
    };
    auto wasAdded = [&](const Target& v, int c) {
        for (int j = 0; j < added.size(); ++j)
            if (added[j].to == v && added[j].classId == c)
                return true;
        return false;
    };
    for (int i = 0; i < a.Items(); ++i) {
        const ExtensionView::Item& u = a.ItemAt(i);
        Target v{keys.Find(u.key), -1};
        if (v.item == nullptr) {
            int first = -1;
            for (int j = 0; j < appended.size() && first < 0; ++j)
                if (appended[j].key == u.key)
                    first = appended[j].rank;
            if (first < 0) {
                appended.push_back({u.key, i});
                count += 1 + static_cast<int>(u.lists.size());
                continue;
            }
            v.rank = first;
        }
        for (int k : u.lists) {
            int c = a.ListAt(k).classId;
            if (hasList(v, c) || wasAdded(v, c))
                continue;
            added.push_back({v, c});
            ++count;
        }
    }
    return count;
}

void InstructionSetAllocation::SpecialDisplay() const
{
    std::printf("\n##################### U : %x", Low32(this));
    for (int i = 0; i < GetNumberOfElements(); ++i) {
        UsageItem* u = Item(i);
        BasicEntity* r = u->Used(this, "SpecialDisplay");
        int n = u->GetNumberOfElements();
        if (u->ClassId() == ZA_RESOURCE_USAGE_ITEM && r->IsInstanceOf(105))
            std::printf("\n%s (%s) coengagé avec %d rsc :\n\tclasse :\t instances\n", r->InstanceName(),
                        WrappedResource(r)->InstanceName(), n);
        else
            std::printf("\n%s coengagé avec %d rsc :\n\tclasse :\t instances\n", r->InstanceName(), n);
        for (int k = 0; k < n; ++k) {
            CoengagementItem* item = u->Item(k);
            std::printf("\t%s\t(", GetClassName(item->ResourceId()));
            Tableau<BasicEntity*>* list = item->ResourceList();
            int m = list == nullptr ? 0 : list->size();
            for (int j = 0; j < m; ++j)
                std::printf(j + 1 < m ? "%x " : "%x)\n", Low32((*list)[j]));
        }
    }
    std::printf("\n##################### U : %x", Low32(this));
}

// --- resources made for one allocation -------------------------------------------------

bool ZA_IsNamedByAllocation(const BasicEntity* e)
{
    for (int i = 0; i < e->GetNumberOfSuperSets(); ++i) {
        BasicEntity* holder = e->GetSuperSet(i)->GetSuperEntity();
        if (holder != nullptr && holder->ClassId() == ZA_INSTRUCTION_ALLOCATION)
            return true;
    }
    return false;
}

void ZA_DeleteAllocationFreeingResources(InstructionAllocation* allocation)
{
    Tableau<BasicEntity*>* named = allocation->ExtractRscSetButOperation();
    Tableau<BasicEntity*> made;
    for (int i = 0; i < named->size(); ++i) {
        BasicEntity* r = (*named)[i];
        if (r != nullptr && r->IsInstanceOf(81) && static_cast<Entity*>(r)->GetIntConstValue(68) == 0)
            made.push_back_ifnew(r);
    }
    delete named;
    allocation->DeleteInDepth();
    for (int i = 0; i < made.size(); ++i)
        if (!ZA_IsNamedByAllocation(made[i]))
            C_DeleteEntity(made[i]);
}
