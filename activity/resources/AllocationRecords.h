#ifndef ZA_ALLOCATION_RECORDS_H
#define ZA_ALLOCATION_RECORDS_H

// Allocation records: what was allocated, in two forms.
//
// InstructionSetAllocation (42) is the working record of the allocation
// search, for one activity or for all the activities of a conjunction: one
// usage item per resource or operation engaged (ResourceUsageItem 45,
// OperationUsageItem 46, both UsageItem 44), and in each usage item, class
// by class, the resources engaged together with it (CoengagementItem 43:
// resourceId 225 the class, resourceList 93 the entities of that class,
// without repetition, in order of first addition).
//
// InstructionAllocation (41) is what a single keeps once its activity is
// allocated: the same content sorted into five allocated sets, its
// components in slot order 53 (operated objects), 55 (operation
// resources), 56 (performers), 57 (operations), 54 (destinations).
//
// Key of a usage item: its resource, the wrapped resource (89) when that
// resource is an operated object (105), or its operation. Lookups by key are
// linear: records hold a handful of items and are copied twice per try of
// the search, so they stay plain element tables.
//
// Ownership: an InstructionAllocation owns its five sets, an
// InstructionSetAllocation its usage items, a usage item its co-engagement
// items (several new usage items of one extension share the same items);
// the resources, operated objects and operations referred to are owned
// elsewhere. Copies are the kernel's (a copied record holds copies of its
// items; referred entities are shared). Nothing is virtual: records are
// deleted through DeleteInDepth.
//
// Engagement count: every entity a usage item uses and every entity a
// co-engagement list holds is counted while the item lives
// (ZA_EngagementCount); with the entity's super-set links (an allocated set
// holding it), this says cheaply whether anything still engages a resource
// or an operated object, so that the search may delete what it made for a
// dropped candidate and nothing else (ZA_IsEngaged).
//
// The operated resources that an extension makes for the resources an
// operated-resource element involves belong to the records: each is deleted
// when the last record (or allocation) holding it is deleted in depth and
// nothing else engages it, so a holder outside the records that keeps one
// counts it (ZA_CountEngagement).
//
// Fatal ends (a usage item of another class met by an operation, an element
// of a candidate set that is no resource) write their line and end the
// process with status 1.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/registry/BasicEntity.h"

class AllocatedOperationSet;
class Entity;
class PrimitiveActivity;

enum ZA_RecordClass : int {
    ZA_INSTRUCTION_ALLOCATION = 41,
    ZA_INSTRUCTION_SET_ALLOCATION = 42,
    ZA_COENGAGEMENT_ITEM = 43,
    ZA_USAGE_ITEM = 44,
    ZA_RESOURCE_USAGE_ITEM = 45,
    ZA_OPERATION_USAGE_ITEM = 46
};

enum ZA_RecordAttribute : int {
    ZA_RESOURCE_LIST = 93,
    ZA_RESOURCE_ID = 225,
    ZA_RESOURCE_USED = 95,
    ZA_OPERATION_USED = 79
};

class InstructionAllocation : public BasicEntity {
public:
    // An empty record with its five slots declared (no set in them).
    InstructionAllocation();
    // The kernel's copy.
    InstructionAllocation(InstructionAllocation const& source);
    InstructionAllocation& operator=(InstructionAllocation const&) = delete;
    // Unlinks; deletes nothing.
    ~InstructionAllocation();
    // Deletes each set in slot order (an empty slot is written of and
    // skipped), then the record.
    void DeleteInDepth();

    // The set of slot class c (53, 55, 56, 57 or 54), or null.
    BasicEntity* Set(int c) const { return GetBasicComponent(c, 0); }
    // New tables (the caller's): the resources wrapped by the operated
    // objects (53), then the elements of 55, 56 and 57; the same without
    // 57; the wrapped resources alone; 55 alone; 56 alone.
    Tableau<BasicEntity*>* ExtractRscSet() const;
    Tableau<BasicEntity*>* ExtractRscSetButOperation() const;
    Tableau<BasicEntity*>* ExtractOOSet() const;
    Tableau<BasicEntity*>* ExtractOtRscSet() const;
    Tableau<BasicEntity*>* ExtractPerfSet() const;
    // ExtractRscSet's names on standard output.
    void DisplayRscSet() const;
    // Compares the element counts a (this) and b (other) of the set that
    // spec's kind reads (performers 56 for 63, operated objects 53 for 61,
    // operation resources 55 for 64): a > b when strict, a >= b otherwise.
    // 0 for another kind of specification.
    int IsBetterAllocatedThan(InstructionAllocation* other, Entity* spec, int strict) const;
};

// A new InstructionAllocation holding five new empty sets, 53, 55, 56, 57
// (made by ALQ_CreateAllocatedOperationSet), 54.
InstructionAllocation* ZA_NewInstructionAllocation();
// Whether v's operated or destination objects hold a wrapper an extension
// made (deleting v deletes such a wrapper once nothing holds it).
bool ZA_HoldsExtensionWrappers(const InstructionAllocation* v);
// A new empty AllocatedOperationSet.
AllocatedOperationSet* ALQ_CreateAllocatedOperationSet();

class CoengagementItem : public DescriptedEntity {
public:
    // resourceList (93, empty) and resourceId (225, 81, monitored: setting
    // it makes it the value class of resourceList).
    CoengagementItem();
    CoengagementItem(CoengagementItem const& source) : DescriptedEntity(source) {}
    CoengagementItem& operator=(CoengagementItem const&) = delete;

    int ResourceId() { return GetIntVarValue(ZA_RESOURCE_ID); }
    // The list itself, not a copy (null while empty).
    Tableau<BasicEntity*>* ResourceList() const { return GetEntityTabConstValue(ZA_RESOURCE_LIST); }
    // Appends e unless the list holds it.
    void Engage(BasicEntity* e);
};

class UsageItem : public DescriptedEntity {
public:
    UsageItem();
    // The kernel's copy (copies of its co-engagement items), counted as
    // engaging what its source engages.
    UsageItem(UsageItem const& source);
    UsageItem& operator=(UsageItem const&) = delete;
    // Deletes its co-engagement items from the last to the first, then
    // itself.
    void DeleteInDepth();
    // The first co-engagement item of class c, or null.
    CoengagementItem* GetCoengagementItem(int c) const;
    // A new table of the classes of its co-engagement items, in order.
    Tableau<int>* GetCoengagementItemIdList() const;
    CoengagementItem* Item(int i) const { return static_cast<CoengagementItem*>(GetElement(i)); }
    // The resource (45) or operation (46) used; the key (the wrapped
    // resource of an operated object). Another class of item ends the
    // process with operation's line.
    BasicEntity* Used(const void* record, const char* operation) const;
    BasicEntity* Key(const void* record, const char* operation) const;
};

class ResourceUsageItem : public UsageItem {
public:
    // resourceUsed (95), null.
    ResourceUsageItem();
    ResourceUsageItem(ResourceUsageItem const& source) : UsageItem(source) {}
};

class OperationUsageItem : public UsageItem {
public:
    // operationUsed (79), null.
    OperationUsageItem();
    OperationUsageItem(OperationUsageItem const& source) : UsageItem(source) {}
};

class UsageItemKeys;
class ExtensionView;
class OperatingSystem;

class InstructionSetAllocation : public BasicEntity {
public:
    // Empty records; the int arguments are not used.
    InstructionSetAllocation();
    explicit InstructionSetAllocation(int);
    InstructionSetAllocation(int, int);
    // The kernel's copy: copies of the usage items and of their items.
    InstructionSetAllocation(InstructionSetAllocation const& source);
    InstructionSetAllocation& operator=(InstructionSetAllocation const&) = delete;
    // The kernel's copy of the record's identity alone, without its usage
    // items (the history record's start, ZA_NewHistoryRecord).
    struct IdentityOnly {};
    InstructionSetAllocation(InstructionSetAllocation const& source, IdentityOnly);
    // Deletes its usage items from the last to the first, then itself; a
    // usage item that another record shares (a history record, see
    // ZA_NewHistoryRecord) is only taken out of this one.
    void DeleteInDepth();

    UsageItem* Item(int i) const { return static_cast<UsageItem*>(GetElement(i)); }
    // The first usage item whose key is e, or null.
    UsageItem* GetUsageItem(BasicEntity* e) const;
    // A new table of the resources (operated objects as they are) and
    // operations used, in item order.
    Tableau<BasicEntity*>* ExtractRscSet() const;
    // The operation of the first usage item (null for an empty record).
    BasicEntity* ExtractOperation() const;
    // A new table of new co-engagement items, one per class met among the
    // resources used and the items' own lists (the caller owns both).
    Tableau<BasicEntity*>* ExtractCoengItemGlobalList() const;
    // A new InstructionAllocation sorting the record into its five sets.
    InstructionAllocation* ExtractVAlloc() const;
    // 1 when a condition of the operating system over activity's plan is
    // violated (the first one is appended to the activity's 115), else 0.
    int CheckActivityInconsistencyConditions(PrimitiveActivity* activity) const;
    int CheckResourceSharingViolationConditions(PrimitiveActivity* activity) const;
    // CheckResourceSharingViolationConditions of this->ReturnExtensionWithAlloc(e)
    // without building it (the same answer, the same condition appended),
    // keys being this record's; only where ZA_SharingConditionsReadInPlace.
    int CheckResourceSharingViolationConditionsOfExtension(PrimitiveActivity* activity, const UsageItemKeys& keys,
                                                            InstructionSetAllocation* e);
    // The same, e read through a view (ExtensionView), built or not, os
    // being the activity's operating system (ZA_OperatingSystemOf).
    int CheckResourceSharingViolationConditionsOfExtension(PrimitiveActivity* activity, OperatingSystem* os,
                                                            const UsageItemKeys& keys, const ExtensionView& e);
    // A new record: this one extended with the elements of candidate set x.
    InstructionSetAllocation* ReturnExtensionWithComb(BasicEntity* x) const;
    // The same record, made of this record's usage items rather than of
    // copies where nothing would tell the two apart (no trace or output of
    // the search's entities, no monitor on additions, no item shared with
    // another record), numbered as the copy; this record is then left
    // empty. For a record that nothing reads after its extension but its
    // deletion.
    InstructionSetAllocation* TakeExtensionWithComb(BasicEntity* x);
    // A new record: this one merged with a (a unchanged).
    InstructionSetAllocation* ReturnExtensionWithAlloc(InstructionSetAllocation* a) const;
    // Merges a into this record; the items of a merged into existing ones
    // are destroyed (the caller deletes a afterwards).
    void ExtendItWithAlloc(InstructionSetAllocation* a);
    // This extended as ReturnExtensionWithAlloc extends its copy: a's usage
    // items are copied in, a is left as it is.
    void ExtendWithCopiesOf(InstructionSetAllocation* a);
    // The number of entities a copy of this makes: itself, each usage item
    // and each item of it.
    int EntitiesOfACopy() const;
    // A debugging dump on standard output.
    void SpecialDisplay() const;

private:
    // This record, holding source's usage items (copies or the very ones),
    // extended with the elements of x; source is read for what it holds,
    // named in the messages.
    InstructionSetAllocation* ExtendWithComb(BasicEntity* x, const InstructionSetAllocation& source,
                                             const InstructionSetAllocation* named);
};

// --- reading a record that does not change ------------------------------------------
// The usage items of a record by key (the first item of each key, as
// GetUsageItem finds it), taken once for a reading during which the record
// does not change: the candidate development reads its conjunction's record
// for every candidate of every stage, and a record holds four usage items per
// activity already allocated. Also what a kernel copy of the record would
// construct, for ZA_EntitiesOfExtensionWithAlloc.
class UsageItemKeys {
public:
    explicit UsageItemKeys(const InstructionSetAllocation* record);
    UsageItemKeys(const UsageItemKeys&) = delete;
    UsageItemKeys& operator=(const UsageItemKeys&) = delete;

    // The record's first usage item whose key is e, or null.
    UsageItem* Find(const BasicEntity* e) const
    {
        auto it = std::lower_bound(mFirst.begin(), mFirst.end(), e, [](const Keyed& k, const BasicEntity* x) {
            return std::less<const BasicEntity*>()(k.first, x);
        });
        return it != mFirst.end() && it->first == e ? it->second : nullptr;
    }
    // The entities a kernel copy of the record constructs: the record, each
    // usage item and each item of each usage item (a copy copies a shared
    // item once per holder).
    int CopiedEntities() const { return mCopied; }

    // What a sharing condition found of the record alone, its items read
    // with their own lists: 1 none violates it, 0 one does, -1 not asked
    // yet. The record does not change while its keys serve (one candidate
    // development), so the check of an extension reads again only the
    // items the extension merges into.
    int AloneAdmittedBy(const BasicEntity* condition) const
    {
        for (const auto& known : mAlone)
            if (known.first == condition)
                return known.second ? 1 : 0;
        return -1;
    }
    void NoteAloneAdmittedBy(const BasicEntity* condition, bool admitted) const
    {
        mAlone.emplace_back(condition, admitted);
    }

private:
    // By key, in the keys' order, the first usage item of each: a record
    // holds a few items per activity allocated, sorted once and searched by
    // halves.
    using Keyed = std::pair<const BasicEntity*, UsageItem*>;
    std::vector<Keyed> mFirst;
    int mCopied;                                               // entities of a copy
    mutable std::vector<std::pair<const BasicEntity*, bool>> mAlone; // AloneAdmittedBy, by condition
};

// The number of entities that record->ReturnExtensionWithAlloc(a) would
// construct, keys being record's: its copy, then the copies of a's usage
// items whose key the result does not hold yet and of a's items whose class
// the result's usage item of that key has no item of. Nothing is built.
int ZA_EntitiesOfExtensionWithAlloc(const UsageItemKeys& keys, InstructionSetAllocation* a);
int ZA_EntitiesOfExtensionWithAlloc(const UsageItemKeys& keys, const ExtensionView& a);

// --- a record read as a merge reads it ----------------------------------------------------
// The usage items of a record in order, each with its kind, what it uses,
// its key and its co-engagement lists (the class each lists and its
// entities), read off a built record (Read) or described without building
// it (Describe): the record that p->ReturnExtensionWithComb(x) would make.
// The admission of a candidate asks the sharing conditions about the
// extension through the description, and builds the extension only for a
// candidate they admit: most candidates of a contended search are refused
// there, and each extension built and deleted made entities by the ten (a
// step's operation joining its worker and machine makes ten).
// Several new usage items of one extension share lists, as they share
// co-engagement items. A view keeps its storage from one reading to the
// next.
class ExtensionView {
public:
    struct List {
        int classId;                        // the class the list holds entities of
        std::vector<BasicEntity*> entities; // without repetition, in order of first addition
    };
    struct Item {
        int kind;               // ZA_RESOURCE_USAGE_ITEM or ZA_OPERATION_USAGE_ITEM
        BasicEntity* used;      // the resource or operation used
        BasicEntity* key;       // the wrapped resource of an operated object, else used
        std::vector<int> lists; // its lists, by index in the view, in order
    };

    // The usage items of record as they are.
    void Read(const InstructionSetAllocation* record);
    // The record p->ReturnExtensionWithComb(x) would make, read as the
    // construction makes it; false (the view then describes nothing) when x
    // holds an element whose extension makes an operated resource, or one
    // the construction reports.
    bool Describe(const InstructionSetAllocation* p, BasicEntity* x);

    int Items() const { return mItemCount; }
    const Item& ItemAt(int i) const { return mItems[static_cast<size_t>(i)]; }
    const List& ListAt(int k) const { return mLists[static_cast<size_t>(k)]; }
    // The entities the described construction would make (Describe only).
    int Entities() const { return mEntities; }

private:
    void Clear();
    int NewItem(int kind, BasicEntity* used, BasicEntity* key);
    int NewList(int classId);
    void Engage(int list, BasicEntity* e);
    void ReadLists(int item, const UsageItem* u);

    std::vector<Item> mItems; // the first mItemCount are the view's
    std::vector<List> mLists; // the first mListCount are the view's
    int mItemCount = 0;
    int mListCount = 0;
    int mEntities = 0;
};

// The activity inconsistency conditions that a record's check would read,
// read as CheckActivityInconsistencyConditions reads them (the table of the
// operating system, each condition's class once up to the first over the
// activity's class), before the record exists: where none applies and
// nothing observes the search's constructions, the check answers 0 without
// reading the record (Unread), and only the numbers of the allocation it
// would sort are taken (Check does it). Check(record) ends the check.
class ZA_ActivityConditionCheck {
public:
    explicit ZA_ActivityConditionCheck(PrimitiveActivity* activity);
    // os being the activity's operating system (ZA_OperatingSystemOf).
    ZA_ActivityConditionCheck(PrimitiveActivity* activity, OperatingSystem* os);
    ~ZA_ActivityConditionCheck();
    ZA_ActivityConditionCheck(const ZA_ActivityConditionCheck&) = delete;
    ZA_ActivityConditionCheck& operator=(const ZA_ActivityConditionCheck&) = delete;

    bool Unread() const { return mUnread; }
    // CheckActivityInconsistencyConditions of record (null when Unread).
    int Check(const InstructionSetAllocation* record);

private:
    PrimitiveActivity* mActivity;
    Tableau<BasicEntity*>* mAll; // the operating system's conditions (owned); null when none is over the activity
    int mFirst;                  // the first over the activity's class, -1 when none
    bool mUnread;
};

// Whether the sharing conditions of activity's operating system can be
// asked of a merged record left unbuilt: each has the layer's default
// predicate (which reads nothing), no trace names the record, and
// gZA_LiteralAdmission is not set.
bool ZA_SharingConditionsReadInPlace(PrimitiveActivity* activity);
// The same, os being the activity's operating system (ZA_OperatingSystemOf).
bool ZA_SharingConditionsReadInPlace(OperatingSystem* os);

// Set, the admission test of a candidate always builds the merged record
// the sharing conditions read (the reference of the tests).
extern bool gZA_LiteralAdmission;

// --- history records --------------------------------------------------------------------
// A conjunction's history holds a copy of its set allocation after each
// step of the allocation search: the j-th record repeats the j-1 usage items
// of the one before it and adds one activity's. Made as kernel copies, a
// history of k steps holds k^2/2 activities' usage items.
//
// ZA_NewHistoryRecord(current, last) answers the record of current, the
// conjunction's set allocation, when last is the conjunction's latest
// record: a usage item of current that has, at the same position in last, a
// usage item of equal content (same class, same entity used, same items of
// the same classes listing the same entities in the same order) is shared
// with last instead of copied; the others are copied as the kernel copies
// them. The record reads as a copy does, item by item, and each usage item
// not built takes its instance numbers, so the entities made after it are
// named as before. Sharing is used only while nothing observes their
// construction (ZA_SearchConstructionObserved) and current has no monitor of its additions;
// otherwise, or without last, the record is a kernel copy.
InstructionSetAllocation* ZA_NewHistoryRecord(InstructionSetAllocation* current, InstructionSetAllocation* last);

// Whether the construction of the allocation search's own entities leaves a
// trace now: instruction sets, allocations, their records and items, the
// allocated sets (EntityConstructionObservedOf those classes). An entity
// output specification of another class, a primitive activity's say,
// leaves them untraced, so the search may leave some unbuilt.
bool ZA_SearchConstructionObserved();
// While held (a search holds it from start to end, nested holds counted),
// ZA_SearchConstructionObserved answers what it answered when first held.
void ZA_HoldSearchConstructionObserved(bool hold);

// --- engagement count --------------------------------------------------------------------
// How many usage items use e and co-engagement lists hold it, now.
int ZA_EngagementCount(const BasicEntity* e);
// Counted, or held by a set (an allocated set, a pool).
bool ZA_IsEngaged(const BasicEntity* e);
// For other holders that engage an entity (a specification's list to
// operate): delta 1 when they take it, -1 when they let it go.
void ZA_CountEngagement(const BasicEntity* e, int delta);

// --- resources made for one allocation -------------------------------------------------
// A resource with isPermanent 0 is made for the allocation that names it and
// lives while an allocation does: the activities that hold the allocations
// read it (a performer's power) until they close.
// Whether a set of an InstructionAllocation holds e now.
bool ZA_IsNamedByAllocation(const BasicEntity* e);
// Deletes allocation in depth, then each resource with isPermanent 0 it
// named (its operated objects' resources, operation resources and
// performers) that no allocation names any more.
void ZA_DeleteAllocationFreeingResources(InstructionAllocation* allocation);

#endif
