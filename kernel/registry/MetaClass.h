#ifndef ZK_META_CLASS_H
#define ZK_META_CLASS_H

// MetaClass: the registry entry of one class, and the registry itself.
//
// Every object of the system belongs to a class named by a small non-negative
// integer, its class symbol. The registry is two exported tables of equal
// length indexed by symbol: gMetaClassTab holds the metaclass of slot i or
// null, gMetaClassIdTab holds i or -9, null and -9 always together. Lookups by
// symbol are therefore one index; only GetClassSymbol(name) scans.
//
// A metaclass holds the class name (by pointer: the caller keeps the text
// alive), the parents as declared and the children, ancestors and
// descendants computed once all classes exist (SetHierarchy), the table of
// live instances (of the class and of its descendants, in order of
// registration) and three counters. It owns its five tables, not its name and
// not its instances. The registry owns the metaclasses.
//
// Calling order: create every metaclass and declare its parents, then call
// SetHierarchy() once; until then children, ancestors and descendants are
// empty and the queries on them answer accordingly.
//
// The name that pending default names read. An entity's registration leaves
// its default name to be composed when first read (BasicEntity, "Default
// names"), from the name its class held at the registration. The entity
// keeps for that the class's ClassNameSlot, not the text: the slot reads a
// copy of the name that the kernel keeps, made when the class took the name
// (at its creation or a renaming; a renamed class takes the slot of its new
// name). The model may then change or free its text whenever the class no
// longer holds it (a new name, its deletion, the registry emptied by a new
// installation of the classes): the names still pending read the copy, byte
// for byte what their registration would have written. A registration
// stores the slot where it stored the text (nothing more to do), a first
// reading reads one pointer more. Slots and copies are never freed, since an
// entity may leave its name pending until the end of the process; there is
// one of each per distinct text, shared by every class of that name, so that
// a process that installs the same classes run after run keeps no more than
// after its first installation.

#include <cstdint>
#include <memory>
#include <vector>

#include "Tableau.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "platform/AddressIndex.h"

class BasicEntity;

// The text from which the default names left pending by a class's
// registrations are composed (above).
struct ClassNameSlot {
    const char* text; // the kernel's copy of a class name (null for a null name)
};

class MetaClass {
public:
    // --- construction ------------------------------------------------------
    // Symbol -9 and name "".
    MetaClass();
    // The name is stored by pointer, never copied or freed.
    MetaClass(int symbol, const char* name);
    MetaClass(MetaClass const&) = delete;
    // Copies the symbol, the three counters, the instance table (the
    // pointers) and both flags; the name, the hierarchy tables and the
    // hierarchy-done flag of the target stay as they were.
    MetaClass& operator=(MetaClass const& other);
    // Releases the tables; the names left pending on its name read the
    // kernel's copy of it.
    ~MetaClass();

    // --- accessors -------------------------------------------------------------
    int ClassId() const { return mClassId; }
    void ClassId(int symbol) { mClassId = symbol; }
    char* ClassName() const { return mpClassName; }
    // The name is stored by pointer. The names left pending on the former
    // name read the kernel's copy of it: its text may go.
    void ClassName(const char* name);
    // The slot that the default names left pending by a registration in this
    // class read (above).
    const ClassNameSlot* NameSlot() const { return mpNameSlot; }
    // The live count.
    int InstanceNumber() const { return mInstanceNumber; }
    void InstanceNumber(int n) { mInstanceNumber = n; }
    int InstanceCreation() const { return mInstanceCreation; }
    int InstanceDeletion() const { return mInstanceDeletion; }
    // The instance table itself, not a copy: a caller may keep it and write
    // into it. From the first call on, removals take their entity out of
    // the table at once, as a table kept by a caller expects.
    Tableau<BasicEntity*>& InstanceTab()
    {
        CloseHoles();
        mExposed = true;
        mHeld.clear(); // a caller may change the table: no rank is held in it from now on
        return mInstanceTab;
    }
    // The instance table for a reading made now, in order of registration:
    // valid until the next registration or removal in this class.
    const Tableau<BasicEntity*>& Instances()
    {
        CloseHoles();
        return mInstanceTab;
    }
    // The oldest live instance, or null when there is none. The holes are
    // left as they are: a teardown that deletes the oldest instance until
    // none is left reads the table once per deletion, and closing the holes
    // at each reading would make it quadratic.
    BasicEntity* FirstInstance() const { return mInstanceTab.size() > mFront ? mInstanceTab[mFront] : nullptr; }
    void UserInstantiable(int flag) { mUserInstantiable = flag; }
    int IsUserInstantiable() const { return mUserInstantiable; }
    void ExistsInstanceTab(int flag) { mExistsInstanceTab = flag; }
    int ExistsInstanceTab() const { return mExistsInstanceTab; }

    // --- instances -------------------------------------------------------------
    // Appends e to the instance table (when the class keeps one) and counts
    // the creation.
    void AddInstance(BasicEntity* e);
    // Removes e from the instance table (when the class keeps one; an absent
    // e reports InexistantInstance) and counts the deletion.
    void RemoveInstance(BasicEntity* e);
    // The registration and removal of an entity that holds its own rank
    // (BasicEntity, "Rank in a class"). AddInstanceHoldingRank adds e as
    // AddInstance does and answers its rank, which e holds from then on and
    // which the class keeps up to date in e (mClassRank) when the table moves
    // it; -1 when the class keeps no table or has handed it out (e holds
    // nothing then). RemoveInstanceHoldingRank removes e as RemoveInstance
    // does, reading the table at rank first; it answers whether e held its
    // rank here, which it no longer does.
    // A class without a table (the kernel's three, most of the activity
    // layer's) only counts: every entity passes through several of them.
    int AddInstanceHoldingRank(BasicEntity* e)
    {
        if (!mExistsInstanceTab) {
            ++mInstanceCreation;
            return -1;
        }
        return AddHeld(e);
    }
    bool RemoveInstanceHoldingRank(BasicEntity* e, int rank)
    {
        if (!mExistsInstanceTab && !g_ZK_TraceNewDelMode) {
            ++mInstanceDeletion;
            return false;
        }
        return Remove(e, rank);
    }
    // The instance of that rank; an empty table reports
    // EmptyInstanceListForMetaClass, a rank outside it TabIndexOutOfRange.
    BasicEntity* GetInstance(int rank);

    // --- declared parents and children -------------------------------------
    void AddParentClassId(int symbol);
    void SetParentClassId(int symbol);
    void SetParentClassIds(int first, int second);
    void AddChildClassId(int symbol);

    // --- copies of the hierarchy tables ------------------------------------
    Tableau<int> ParentIds() const { return mParentIdTab; }
    Tableau<int> ChildIds() const { return mChildIdTab; }
    Tableau<int> AncestorIds() const { return mAncestorIdTab; }
    Tableau<int> DescendantIds() const { return mDescendantIdTab; }
    void AncestorIds(Tableau<int>& t) const { t = mAncestorIdTab; }
    // The ancestors read in place, for the entity's registration and
    // removal, which copy and delete entities by the thousand.
    Tableau<int> const& AncestorIdsHeld() const { return mAncestorIdTab; }
    void DescendantIds(Tableau<int>& t) const { t = mDescendantIdTab; }

    // --- membership (1 or 0) ---------------------------------------------------
    int IsParentOf(int c) const { return mChildIdTab.position(c) != -9 ? 1 : 0; }
    int IsChildOf(int c) const { return mParentIdTab.position(c) != -9 ? 1 : 0; }
    // Read off a bit per class symbol (every instance test asks it).
    int IsAncestorOf(int c) const
    {
        return c >= 0 && static_cast<size_t>(c) < mIsDescendant.size() && mIsDescendant[c] ? 1 : 0;
    }
    int IsDescendantOf(int c) const { return mAncestorIdTab.position(c) != -9 ? 1 : 0; }

    // --- hierarchy computation -------------------------------------------------
    // Appends this class to the children of each declared parent.
    void SetOneLevelHierarchy();
    // Computes ancestors (each parent followed by its ancestors) and
    // descendants (each child followed by its descendants), recursing into
    // classes not done yet.
    void SetTotalHierarchy();
    int IsHierarchyDone() const { return mHierarchyDone ? 1 : 0; }
    // Appends to t the terminal descendants met under each child, in order
    // (a leaf reached along two paths is appended twice).
    void TerminalDescendantIds(Tableau<int>& t) const;
    // A new table (the caller deletes it) of the highest classes reached by
    // following first and second parents upward.
    Tableau<int>* GetUpperMultipleParents() const;

private:
    // Rank of e in the instance table (holes counted), or
    // Z_INT_UNSIGNIFICANT.
    int InstanceRank(BasicEntity* e);
    // Fills mRanks from the table (the entities that hold no rank here).
    void IndexRanks();
    // RemoveInstance, rank being the rank e may hold here (-1: none); answers
    // whether it held it.
    bool Remove(BasicEntity* e, int rank);
    // AddInstanceHoldingRank in a class that keeps a table.
    int AddHeld(BasicEntity* e);
    // Removing an entity from the middle of the instance table leaves a hole
    // (the address kHole) in its slot instead of moving every later entity
    // down: a table of thousands of instances loses entities in any order
    // for a constant cost each. The holes are closed, the order kept, before
    // anything reads the table, and once they fill half of it. The table
    // never ends with a hole, and mFront is the first slot that may hold an
    // entity, so that the oldest and the newest entities are still found in
    // a step or two. Once the table itself has been handed out
    // (InstanceTab), removals no longer leave holes.
    void CloseHoles()
    {
        if (mHoles > 0)
            Compact();
    }
    void Compact();
    static BasicEntity* const kHole;

    int mClassId;                        // slot of the class in the registry
    char* mpClassName;                   // class name, the caller's text
    ClassNameSlot* mpNameSlot;           // read by pending names; never null, never freed, shared
    Tableau<int> mParentIdTab;           // parents, in order of declaration
    Tableau<int> mAncestorIdTab;         // filled by SetTotalHierarchy
    Tableau<int> mChildIdTab;            // filled by SetOneLevelHierarchy
    Tableau<int> mDescendantIdTab;       // filled by SetTotalHierarchy
    std::vector<bool> mIsDescendant;     // by class symbol, the members of mDescendantIdTab
    bool mHierarchyDone;                 // SetTotalHierarchy has run on the class
    int mInstanceNumber;                 // number of entities in mInstanceTab
    int mInstanceCreation;               // every AddInstance
    int mInstanceDeletion;               // every RemoveInstance
    Tableau<BasicEntity*> mInstanceTab;  // live instances, in order of registration, and holes
    int mHoles;                          // holes in mInstanceTab
    int mFront;                          // slots before it are holes
    bool mExposed;                       // InstanceTab has handed the table out
    // 1 for each slot whose entity holds its rank (parallel to mInstanceTab
    // until the table is handed out, empty from then on): the class writes
    // only into those entities, and leaves them out of mRanks. Any other
    // pointer a caller registers is only stored and compared.
    std::vector<std::uint8_t> mHeld;
    // The rank by address of each entity of the table that holds no rank
    // here, made the first time a search walks far (entities leaving from
    // the middle of a large table) and kept up to date from then on; a rank
    // is checked against the table before it is used, since callers may
    // write into the table.
    std::unique_ptr<AddressIndex> mRanks;
    int mUserInstantiable;               // may be described to the user and the front end
    int mExistsInstanceTab;              // 0: the class only counts its instances
};

// --- the registry ----------------------------------------------------------------
// The two tables live until the process ends (they are never destroyed, not
// even by the end of the process), so that the metaclasses and the instances
// they list stay reachable for the last teardown of a run and for the leak
// checkers.
extern Tableau<MetaClass*>& gMetaClassTab; // metaclass of slot i, or null
extern Tableau<int>& gMetaClassIdTab;      // i when slot i holds a class, else -9

// The metaclass of the symbol, created when its slot is empty (the flags
// omitted are 1); a slot that holds a class returns it unchanged, ignoring
// the name and flags given. A negative symbol creates nothing and gives null.
MetaClass* CreateMetaClass(int symbol, const char* name);
MetaClass* CreateMetaClass(int symbol, const char* name, int userInstantiable);
MetaClass* CreateMetaClass(int symbol, const char* name, int userInstantiable, int keepsInstanceTable);
// Null for a negative symbol, one beyond the registry or an empty slot.
// Inline, as every instance and class test reads it.
inline MetaClass* GetMetaClass(int symbol)
{
    if (symbol < 0 || symbol >= gMetaClassTab.size())
        return nullptr;
    return gMetaClassTab[symbol];
}
// Symbol of the class of that name, or -9. Names containing "ntity" are the
// kernel's: "entity" 2, "descriptedEntity" 1, "basicEntity" 0, registered or
// not.
int GetClassSymbol(const char* name);
// The class name; an empty slot reports UnknownEntityClass, a symbol outside
// the registry TabIndexOutOfRange.
char* GetClassName(int symbol);
// Computes children, then ancestors and descendants, of every class.
void SetHierarchy();
// Lists the classes from slot 1 upward on standard output.
void DisplayClasses();

// --- hierarchy queries by symbol ---------------------------------------------------
// A symbol without metaclass reports UnknownEntityClass and ends the run.
Tableau<int> ParentIdTab(int c);
Tableau<int> ChildIdTab(int c);
Tableau<int> AncestorIdTab(int c);
void AncestorIdTab(int c, Tableau<int>& t);
Tableau<int> DescendantIdTab(int c);
void DescendantIdTab(int c, Tableau<int>& t);
Tableau<int> DescendantIdTab(const char* name);
void DescendantIdTab(const char* name, Tableau<int>& t);
void TerminalDescendantIdTab(int c, Tableau<int>& t);
int IsTerminalClass(int c);
int IsParentOf(int a, int b);
int IsChildOf(int a, int b);
// Whether a is b's ancestor; inline, for the same reason. An unknown a is
// reported.
inline int IsAncestorOf(int a, int b)
{
    MetaClass* m = GetMetaClass(a);
    if (m == nullptr)
        UnknownEntityClass(a, "IsAncestorOf");
    return m->IsAncestorOf(b);
}
int IsDescendantOf(int a, int b);

// 1 when a and b have an ancestor in common other than the kernel classes 0,
// 1 and 2 (a and b themselves are not compared).
int HaveCommonAncestor(int a, int b);
// The nearest ancestor common to the classes of the entities (their own
// classes excluded): one entity gives its own class, no common ancestor 0,
// an empty table -9.
int FirstCommonAncestorId(Tableau<BasicEntity*> const& entities);

// The descriptor symbol, respectively the value type, of the attribute named
// descriptorName of the first instance of class classSymbol (its constants
// first, then its variables, in order); -9 when the class has no instance,
// when the first instance carries no descriptors (a basic entity) or none
// bears that name. A negative class symbol is reported by
// BadEntityClassSpecification("GetEntityList").
int GetDescriptorSymbol(int classSymbol, const char* descriptorName);
int GetDescriptorType(int classSymbol, const char* descriptorName);

#endif
