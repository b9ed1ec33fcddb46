#ifndef ZK_BASIC_ENTITY_H
#define ZK_BASIC_ENTITY_H

// BasicEntity: the root of every simulated object.
//
// The class has no base and no virtual function: the entity kind
// (mEntityType: 0 basic entity, 1 entity with descriptors, 2 entity with
// methods) tells which concrete class an object is, and the functions that
// copy or delete entities switch on it.
//
// An entity holds its class, its instance number and its name (owned), and
// its structure, none of which it owns:
// - a composite declares component classes, one slot per declaration, each
//   slot holding at most one component; a component knows the composite that
//   holds it (its super entity);
// - a set declares an element class and holds an ordered table of elements,
//   an entity possibly more than once; each element lists the sets that hold
//   it (its super-sets), once per occurrence;
// - an entity is a composite or a set, never both.
//
// Invariants kept by the structure operations:
// - mIsPlugged is 1 exactly while mpSuperEntity is set, and the super entity
//   holds the entity in exactly one slot;
// - an element lists a set in mSuperSetTab as many times as the set holds it
//   in mElementTab, and every set it lists holds it;
// - mNumberOfElements and mNumberOfSuperSets equal the sizes of their tables;
// - the entity is registered in its own class and in every ancestor class.
//
// Construction order of every class derived from BasicEntity: the base
// constructor, SetMetaClass(own symbol), AddInstanceToClass() (or
// AddInstanceToClass(int), without output equipment), then the class's own
// declarations. Each level registers the entity again, so it ends registered
// in every class of its chain and named after its own class.
//
// Deleting an entity unlinks it from all its relations and deletes no other
// entity; DeleteInDepth deletes its components and elements too.
//
// Storage: every entity, whatever its class, lives in the kernel's pool
// (platform/Pool.h) through this class's operator new and delete, in blocks
// rounded up to 16 bytes so that a model's class may hold members aligned on
// 16 bytes. Entities of one class are made and deleted by the thousand (a
// decision copies whole trees of them): a new one takes a block an entity of
// its size gave back. The sanitized build gives each entity its own heap
// block instead, so that an entity never deleted is reported as a leak.
// The instance name is kept inside the entity while it is shorter than
// kInlineName bytes (a class name, "_" and a number nearly always are), in a
// pooled block of its own otherwise: a name costs no block and no release,
// and the buffer takes the bytes that padding between the fields and up to
// the next multiple of 16 took before (a basic entity is 288 bytes with its
// name, where it took 280 and a block of 24 for a name such as
// "basicEntity_1000000"); since default names are composed only when read,
// four of its bytes went to the entity's rank in a class (below), and names
// of 24 bytes or more take a block.
//
// Default names are composed when first read. Every level of a class chain
// names the entity after its own class, and a search of the activity layer
// copies and deletes entities by the million without reading one name: the
// registration keeps in the name's buffer the address of its class's name
// slot (MetaClass.h, ClassNameSlot) and marks the name pending
// (mpInstanceName null); InstanceName() composes it then, from the slot's
// text and the instance number, which never changes. The slot reads a copy
// of the class's name that the kernel keeps, so that the model may change or
// free its text once the class no longer holds it (renamed, deleted, dropped
// by a new installation): a name read at any time is byte for byte what the
// registration would have written. An
// entity with an output record is named at once, since the record takes the
// name when it is given.
//
// Rank in a class. A class that keeps an instance table finds the entity
// there at its removal. The entity holds its rank in the table of the first
// class that registered it and keeps one (mClassRank, which that class
// updates when its table moves the entity), and gives it back at the
// removal: the class reads its table at that rank. Only for the other
// tables of an entity of several (a model's class below another that keeps
// a table), or once a table was handed out to callers, does the class look
// the entity up in its index by address or walk the table. The entities of
// the activity layer belong to one table each (instruction sets, resource
// sets) and are made and deleted by the million in a search: their removal
// reads one slot of the table, where the index by address missed the cache
// at the registration and again at the removal.

#include <cstddef>

#include "Tableau.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/MetaClass.h"
#include "platform/Pool.h"

class StructureMonitor;
class EntityInstanceOS;
class OutputFile;
class Simulation;

class BasicEntity {
public:
    static void* operator new(std::size_t n) { return zk_pool::Allocate((n + 15) & ~std::size_t(15)); }
    static void operator delete(void* p) { zk_pool::Release(p); }

    // --- construction, copy, destruction --------------------------------
    // A basic entity of class 0, named "basicEntity_<number>"; reports
    // SimulationNotYetCreated while no simulation is current.
    BasicEntity();
    // Copies: same class, kind, declarations and (shared) active monitor; a
    // new number and name; no super entity and no super-set. Components and
    // elements are copied in depth, unless depth is 0; monitorFlag is handed
    // to the copies of sub-entities and to the addition of copied elements.
    BasicEntity(BasicEntity const& source);
    BasicEntity(BasicEntity const& source, int depth);
    BasicEntity(BasicEntity const& source, bool monitorFlag);
    BasicEntity(BasicEntity const& source, bool monitorFlag, int depth);
    BasicEntity& operator=(BasicEntity const&) = delete;
    // Unlinks the entity from its elements, sets, super entity and components
    // and deregisters it from its class and ancestors.
    ~BasicEntity();
    // Deletes the entity with its components and elements, recursively; an
    // entity met again below itself (a cycle) is deleted once.
    void DeleteInDepth();

    // --- class and registration -----------------------------------------
    void SetMetaClass(int symbol);
    // Registers the entity in its class, equips it for output and names it
    // after the class; the int form skips the equipment (the int is unused).
    void AddInstanceToClass();
    void AddInstanceToClass(int);
    // Equips the entity for the entity output specifications that target its
    // class or an ancestor: its three record flags and its output record
    // (called by AddInstanceToClass() and by the copy constructors).
    void EquipForOSAccount();
    void RemoveInstanceFromClass(int symbol);
    MetaClass* GetMetaClassInstance() const { return mpMetaClass; }

    // --- identity -----------------------------------------------------------
    int InstanceNumber() const { return mThisInstanceNumber; }
    // The name; a pending default name is composed here (never null).
    char* InstanceName() const { return mpInstanceName != nullptr ? mpInstanceName : ComposeDefaultName(); }
    int EntityType() const { return mEntityType; }
    int ClassId() const { return mpMetaClass->ClassId(); }
    int ClassSymbol() const { return mpMetaClass->ClassId(); }
    char* ClassName() const;
    // Set the symbol, respectively the name (pointer stored), of the entity's
    // class: they change for every instance of the class, but for the
    // default names left pending, which keep the former name.
    void ClassSymbol(int symbol);
    void ClassName(char* name);
    // Copies the name (and hands it to the output record, when there is one).
    void SetInstanceName(const char* name);
    // Names the entity prefix + "_" + number, composed now in
    // gInstanceNameString.
    void SetInstanceName(const char* prefix, int number);
    Tableau<int> ParentIds() const;
    Tableau<int> AncestorIds() const;
    void AncestorIds(Tableau<int>& t) const;
    int IsDirectInstanceOf(int symbol) const;
    // 1 when the entity's class is symbol or descends from it; inline, as
    // every structure check and condition asks it. An unknown symbol is
    // reported.
    int IsInstanceOf(int symbol) const
    {
        int c = mpMetaClass->ClassId();
        if (c == symbol)
            return 1;
        MetaClass* m = GetMetaClass(symbol);
        if (m == nullptr)
            UnknownEntityClass(symbol, "IsInstanceOf", this);
        return m->IsAncestorOf(c) ? 1 : 0;
    }

    // --- allowed classes ---------------------------------------------------
    // Makes the entity a set of elements of class symbol or below.
    void ElementClassId(int symbol);
    int ElementClassId() const { return mElementClassId; }
    // Declares one more component slot, for class symbol.
    void AddComponentClassId(int symbol);
    Tableau<int> ComponentClassIdTab() const { return mComponentClassIdTab; }
    int HasComponents() const { return mComponentClassIdTab.size() > 0 ? 1 : 0; }
    // Classes of the sets that may hold this entity (no test for presence).
    void AddSuperSetClassId(int symbol);
    void SuperSetClassId(int symbol);
    void SuperSetClassIds(int a, int b);
    Tableau<int> SuperSetClassIdTab() const { return mSuperSetClassIdTab; }

    // --- components and the super entity --------------------------------
    // Plugs c into the slot of its class: the first slot declared for that
    // very class, otherwise the first slot declared for one of its ancestors.
    void AddComponent(BasicEntity* c);
    // Plugs c into the slot of its class in place of the component there.
    void ReplaceComponent(BasicEntity* c);
    void RemoveComponent(BasicEntity* c);
    // Plugs this entity into s, first unplugging it from its former super
    // entity.
    void SetSuperEntity(BasicEntity* s);
    // Unplugs every component, then plugs each entity of t in order.
    void SetComponentTab(Tableau<BasicEntity*> t);
    Tableau<BasicEntity*> GetComponentTab() const;
    void GetComponentTab(Tableau<BasicEntity*>& t) const;
    // The component of class k, looked for in the slot of class k, otherwise
    // in the first slot declared for a class below k. Without reportFlag, an
    // undeclared class or an empty slot gives null instead of a report.
    BasicEntity* GetBasicComponent(int k) const;
    BasicEntity* GetBasicComponent(int k, int reportFlag) const;
    // The content of the slot of the class named className (null when empty).
    BasicEntity* GetBasicComponent(const char* className) const;
    BasicEntity* GetComponent(int k) const { return GetBasicComponent(k); }
    BasicEntity* GetComponent(int k, int reportFlag) const { return GetBasicComponent(k, reportFlag); }
    BasicEntity* GetComponent(const char* className) const { return GetBasicComponent(className); }
    BasicEntity* GetSuperEntity() const { return mpSuperEntity; }
    BasicEntity* GetBasicSuperEntity() const { return mpSuperEntity; }

    // --- elements and super-sets --------------------------------------------
    // Additions answer null when the entity was added, the entity itself when
    // it was not (refused by the monitor, or already held where presence is
    // tested); a class mismatch ends the run.
    BasicEntity* AddElement(BasicEntity* e);
    BasicEntity* AddElementNoCheckIfNew(BasicEntity* e);
    BasicEntity* InsertElement(int rank, BasicEntity* e);
    // monitorFlag 0: no monitor, and always null.
    BasicEntity* AddElement(BasicEntity* e, int monitorFlag);
    // Appends e without class checks (with the monitor: on its answer).
    void ForceElement(BasicEntity* e);
    BasicEntity* AddElements(Tableau<BasicEntity*> t);
    BasicEntity* AddElements(Tableau<BasicEntity*> t, int monitorFlag);
    void AddElementsIfNew(Tableau<BasicEntity*> t);
    void AddElementsIfNew(Tableau<BasicEntity*> t, int monitorFlag);

    // Removals remove every occurrence of the element; the result is null
    // when removed, the element when it is not held or the monitor refused.
    BasicEntity* RemoveElement(BasicEntity* e);
    // monitorFlag 0: no monitor and no notice for the first occurrence.
    BasicEntity* RemoveElement(BasicEntity* e, int monitorFlag);
    BasicEntity* RemoveElement(int rank);
    BasicEntity* RemoveElement(int rank, int monitorFlag);
    BasicEntity* RemoveElements();
    // Removes one occurrence of e and leaves e's super-sets alone.
    BasicEntity* RemoveElementNoPropagate(BasicEntity* e);
    // Replaces e by the entities of t at e's rank; 1 when done, else 0.
    int ReplaceElement(BasicEntity* e, Tableau<BasicEntity*> t);

    // Enters this entity into the set s after the class checks.
    void AddSuperSet(BasicEntity* s);
    // Only the back-link: appends s to the super-sets.
    void ForceSuperSet(BasicEntity* s);
    // Remove the first occurrence of s from the super-sets (RemoveSuperSet
    // then asks s to remove this entity); 1, or 0 when s is not listed.
    int RemoveSuperSet(BasicEntity* s);
    int RemoveSuperSetNoPropagate(BasicEntity* s);

    // The element table becomes a copy of t without its null items; no
    // check, no monitor, no notice; the count and the back-links follow.
    void SetElementTab(Tableau<BasicEntity*>& t);
    void SetElementTabIncrement(int n);

    // --- structure queries (read-only; the non-inline ones are defined in
    // StructureQuery.cpp) ------------------------------------------------------
    Tableau<BasicEntity*> GetElementTab() const;
    void GetElementTab(Tableau<BasicEntity*>& t) const;
    BasicEntity* GetBasicElement() const;
    BasicEntity* GetElement() const;
    // The element of rank r, read inline where it is there; a rank outside
    // the table or an entity of components is reported out of line.
    BasicEntity* GetBasicElement(int r) const
    {
        if (HasComponents() || static_cast<unsigned>(r) >= static_cast<unsigned>(mElementTab.size()))
            return ReportedBasicElement(r);
        return mElementTab[r];
    }
    BasicEntity* GetElement(int r) const
    {
        if (HasComponents() || static_cast<unsigned>(r) >= static_cast<unsigned>(mElementTab.size()))
            return ReportedElement(r);
        return mElementTab[r];
    }
    BasicEntity* GetLastElement() const;
    int GetElementPosition(BasicEntity* e) const;
    BasicEntity* GetNamedElement(const char* n) const;
    BasicEntity* GetClassNamedElement(const char* n) const;
    BasicEntity* GetClassNamedElement(int k) const;
    BasicEntity* GetDepthNamedElement(const char* n) const;
    BasicEntity* GetDepthClassNamedElement(const char* n) const;
    BasicEntity* GetDepthClassNamedElement(int k) const;
    int GetNumberOfElements() const { return mNumberOfElements; }
    int HasElements() const { return mNumberOfElements > 0 ? 1 : 0; }
    Tableau<BasicEntity*> GetDepthElementTab(int k) const;
    void GetDepthElementTab(int k, Tableau<BasicEntity*>& t) const;
    int HasAsElement(int k) const;
    BasicEntity* HasAsElement(BasicEntity* e) const;
    Tableau<BasicEntity*> GetDepthComponentTab(int k) const;
    void GetDepthComponentTab(int k, Tableau<BasicEntity*>& t) const;
    Tableau<BasicEntity*> GetSuperSetTab() const { return mSuperSetTab; }
    int GetNumberOfSuperSets() const { return mNumberOfSuperSets; }
    int HasSuperSets() const { return mNumberOfSuperSets > 0 ? 1 : 0; }
    BasicEntity* GetBasicSuperSet() const;
    BasicEntity* GetSuperSet() const;
    BasicEntity* GetBasicSuperSet(int r) const;
    BasicEntity* GetSuperSet(int r) const;
    int HasInSuperSets(BasicEntity* s) const;
    int SuperSetClassId() const;
    Tableau<BasicEntity*> GetContainerTab(int k) const;
    Tableau<BasicEntity*> GetContainerTab(int k, int exact) const;
    BasicEntity* GetFirstContainer(int k, int exact) const;
    BasicEntity* GetSimulatedContainerEntity() const;

    // --- printed views of the structure (EntityDisplay.cpp) ------------------
    // French text on standard output; nothing changes. A structure in which
    // an entity is part of itself is shown with the entity met again on its
    // own path written without its structure.
    // Flat view: class, super entity, components, sets and elements.
    void Display() const;
    // Indented tree of the entity with its components and elements, 4 spaces
    // a level, from level 0 or from the given level.
    void DisplayInDepth() const;
    void DisplayInDepth(int level) const;
    // The same tree with names and addresses only.
    void DisplayShortInDepth() const;
    void DisplayShortInDepth(int level) const;
    // Class, parent classes and structure.
    void DisplayAttributes() const;
    // The attribute view's opening rule, identity, class, parent classes
    // and structure, without its closing rule; elementsMarker writes the
    // basic entity's marker line before the elements.
    void DisplayIdentityAndStructure(bool elementsMarker) const;
    // Addresses, respectively instance names, of the elements on one line.
    void DisplayElementTab() const;
    void DisplayElementNames() const;
    // The depth walks of the queries and views read the structure fields.
    friend class StructureWalk;

    // --- links ----------------------------------------------------------------
    void SetMonitor(StructureMonitor* m) { mpMonitor = m; }
    void HasMonitor(int flag) { mHasMonitor = flag; }
    // The attached monitor; reports DoNotHaveMonitorAttached when none is
    // active.
    StructureMonitor* GetMonitor() const;
    // Whether the attached monitor's add hook is to be used (a copy of this
    // entity shares it, so copying runs it).
    bool MonitorsAdditions() const;
    EntityInstanceOS* GetEntityInstanceOS() const { return mpEntityInstanceOS; }
    void SetOutputFile(OutputFile* f) { mpOutputFile = f; }
    OutputFile* GetOutputFile() const { return mpOutputFile; }
    void SetSimulation(Simulation* s) { mpSimulation = s; }
    Simulation* GetSimulation() const { return mpSimulation; }

    // Number of entities constructed so far in the process, over all kinds;
    // each new entity takes the next value, so numbers start at 1 and never
    // come back.
    static int mInstanceNumber;
    // Takes the next n instance numbers for entities left unbuilt, so that
    // the entities made after them get the numbers (and the default names)
    // they would have had.
    static void SkipInstanceNumbers(int n) { mInstanceNumber += n; }

private:
    // GetBasicElement(r) and GetElement(r) where the rank or the entity is
    // reported.
    BasicEntity* ReportedBasicElement(int r) const;
    BasicEntity* ReportedElement(int r) const;

    // Class checks of a candidate offered to this set; a refusal on the
    // element's side is reported with BadSuperSetClass when
    // superSetReport is set, with BadSubEntityClass otherwise.
    void CheckElementCandidate(BasicEntity* e, bool superSetReport) const;
    // Appends (rank -1) or inserts at rank a candidate that passed the class
    // checks, through the monitor when useMonitor is set: the add protocol
    // shared by the additions. presenceTest refuses an entity already held.
    BasicEntity* AddCheckedElement(BasicEntity* e, int rank, bool presenceTest, bool useMonitor);
    // What follows an addition that grew the table: count, notice, back-link
    // and change record.
    void ElementAdded(BasicEntity* x);
    bool MonitorsRemovals() const;
    // Runs the monitor's hook methodId (48 add, 49 remove) with this set and
    // e as arguments 39 and 40; its answer.
    BasicEntity* AskMonitor(int methodId, BasicEntity* e);
    // Whether the monitor's remove hook refuses e's removal; a refusal is
    // warned of through warn when warnings are on.
    bool RemovalRefused(BasicEntity* e, void (*warn)(BasicEntity const*, BasicEntity const*));
    // Removes e from this set because e is being destroyed: the monitor is
    // told but cannot refuse.
    void RemoveDyingElement(BasicEntity* e);
    // Takes one occurrence of s out of the super-sets, whichever is met first
    // from either end, for a set s that is being destroyed: each of its
    // elements is told once per occurrence, so every occurrence goes and the
    // sets left keep their order whichever went first. An element shared by
    // thousands of sets (a worker in every alternative that allocates it)
    // finds a set made late, or early, in a few steps.
    void DropDyingSuperSet(BasicEntity* s);
    // Removes the item at rank, which holds x; propagate runs the back-link
    // removal (which removes further occurrences), notice writes ELEMREM.
    void RemoveElementAt(int rank, BasicEntity* x, bool propagate, bool notice);
    // Index of the slot of class c (exact class first, then an ancestor), or
    // -9.
    int SlotOfClass(int c) const;
    // Empties slot i, which holds c, and unplugs c.
    void UnplugSlot(int i, BasicEntity* c);
    // Copies the components and elements of source (copy constructors).
    // Components, then elements, copied by kind; reportSteps writes the
    // element count before the elements and one line before each element.
    void CopyStructureOf(BasicEntity const& source, bool withFlag, bool monitorFlag, bool reportSteps);
    // Common part of the four copy constructors, before the structure.
    void CopyIdentityOf(BasicEntity const& source);

protected:
    // Fields, in this order; the derived kernel classes set mEntityType.
    // The class and the ints first (what a run reads of an entity, the
    // instance number, lies in its first line), then the name's buffer,
    // which fills the bytes up to the next pointer, then the pointers and
    // tables: no padding is left between them.
    MetaClass* mpMetaClass;                  // the entity's class; not owned
    int mEntityType;                         // 0 basic, 1 with descriptors, 2 with methods
    int mThisInstanceNumber;                 // unique among the entities of the process
    int mElementClassId;                     // class of the elements; -9 when not a set
    int mNumberOfSuperSets;                  // == mSuperSetTab.size()
    int mNumberOfElements;                   // == mElementTab.size()
    int mIsPlugged;                          // 1 exactly while mpSuperEntity is set
    int mHasMonitor;                         // 1 while the attached monitor is active
    int mCreationClock;                      // clock at creation
    int mIsCreationSaved;                    // flags taken from the matching entity
    int mIsChangeComponentSaved;             //   output specification
    int mIsChangeElementSaved;

private:
    // The class that holds the entity's rank updates it when it moves it.
    friend class MetaClass;
    // Rank of the entity in the instance table of the class that holds it
    // (the first to register it that keeps a table), -1 when none does.
    int mClassRank;
    static constexpr std::size_t kInlineName = 24;
    // The name while it is shorter than kInlineName bytes; while the name is
    // pending, the address of the class's name slot (the text to compose it
    // from).
    mutable char mInstanceNameBuffer[kInlineName];

protected:
    // Owned: mInstanceNameBuffer, or a pooled block; null while a default
    // name is pending (InstanceName composes it).
    mutable char* mpInstanceName;
    Tableau<int> mComponentClassIdTab;       // declared class of each slot, in order
    Tableau<BasicEntity*> mComponentTab;     // the slots (null: empty); not owned
    Tableau<int> mSuperSetClassIdTab;        // classes of the sets allowed to hold this entity
    Tableau<BasicEntity*> mSuperSetTab;      // sets holding this entity, once per occurrence
    Tableau<BasicEntity*> mElementTab;       // elements in order; not owned
    BasicEntity* mpSuperEntity;              // the composite holding this entity; not owned
    StructureMonitor* mpMonitor;             // attached structure monitor; not owned
    EntityInstanceOS* mpEntityInstanceOS;    // output record; owned by its output specification
    OutputFile* mpOutputFile;                // plain link; not owned
    Simulation* mpSimulation;                // plain link; not owned

private:
    // Stores a copy of the n bytes of text (its NUL included) as the name:
    // in the buffer when they fit, else in a pooled block; the old name is
    // released after the copy (text may be the current name itself).
    void StoreInstanceName(const char* text, std::size_t n);
    // Releases the name when it is a pooled block.
    void ReleaseInstanceName();
    // Registers the entity in m, claiming the rank it takes there when it
    // holds none yet.
    void RegisterIn(MetaClass* m);
    // Composes prefix, "_" and number in gInstanceNameString (a name longer
    // than the buffer whole in a pooled block) and stores it as the name.
    void StoreDefaultName(const char* prefix, int number);
    // The default name of a registration: after the class's name, composed
    // now when the entity has an output record, otherwise left pending on
    // the class's name slot.
    void NameAfterClass();
    // Composes and stores the pending default name; answers it.
    char* ComposeDefaultName() const;
};

// "_", between a class name and a number in default names.
extern const char* gUnderscore;
// Buffer of 80 characters in which default names are composed before they
// are copied into their entity. It holds the last name composed, not the
// last one registered: a registration leaves its default name pending and
// writes nothing here unless the entity has an output record; the name is
// composed here when first read (or by SetInstanceName(prefix, number)).
// Nothing reads the buffer after a registration, and composing a name at
// every level of every registration took 19% of the instructions of an
// allocation search: it stays so.
extern char gInstanceNameString[80];

#endif
