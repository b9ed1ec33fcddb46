#ifndef ZK_STRUCTURE_MONITOR_H
#define ZK_STRUCTURE_MONITOR_H

// StructureMonitor: the model's hooks on the element sets of entities.
//
// A monitor is attached to any number of set entities. When one of them is
// offered an element, the set runs the when-add-element hook (method 48),
// whose answer is the entity to add (the candidate, another entity in its
// place, or null to refuse); when an element is to leave, it runs the
// when-remove-element hook (method 49), whose null answer refuses. The set
// passes itself as argument 39 and the element as argument 40. Each hook is
// used only while its flag is set; the flags belong to the monitor, so they
// silence a hook for every entity holding it.
//
// The monitor owns its two methods. Every live monitor is listed in
// mpInstanceTab, from construction to destruction; deleting a monitor does
// not detach it from the entities that hold it.
//
// Hooks are found by method id through a position table indexed by id, so
// that the element operations reach a hook in one index.

#include "Tableau.h"

class BasicEntity;
class Method;
class MonitorMethod;

// Body of both hooks: receives the hook method, answers an entity.
using StructureHookBody = BasicEntity* (*)(MonitorMethod*);

class StructureMonitor {
public:
    // --- construction ------------------------------------------------------
    // Registers the monitor, creates method 48 ("whenAddElement") then 49
    // ("whenRemoveElement") without bodies, both hooks off. The name is kept
    // by pointer.
    explicit StructureMonitor(const char* name);
    // A monitor with copies of the source's methods and its two flags,
    // registered and counted as any monitor, and bearing the source's name.
    StructureMonitor(StructureMonitor const& source);
    // Copies both flags and assigns each of the source's methods onto the
    // method at the same position (body and argument values).
    StructureMonitor& operator=(StructureMonitor const& source);
    // Deletes both methods and leaves the instance table.
    ~StructureMonitor();

    // --- name --------------------------------------------------------------
    char* ClassName() const { return const_cast<char*>(mpClassName); }
    void ClassName(const char* name) { mpClassName = name; }

    // --- hooks -------------------------------------------------------------------
    // Gives f as body to method 48, respectively 49, and switches the hook
    // on.
    void AssignWhenAddElementMethod(StructureHookBody f);
    void AssignWhenRemoveElementMethod(StructureHookBody f);
    // Switch a hook off; its body stays.
    void UnassignWhenAddElementMethod() { mHasAddElementMethod = 0; }
    void UnassignWhenRemoveElementMethod() { mHasRemoveElementMethod = 0; }
    int HasAddElementMethod() const { return mHasAddElementMethod; }
    int HasRemoveElementMethod() const { return mHasRemoveElementMethod; }
    void HasAddElementMethod(int flag) { mHasAddElementMethod = flag; }
    void HasRemoveElementMethod(int flag) { mHasRemoveElementMethod = flag; }

    // --- attachment ------------------------------------------------------------
    // Makes this monitor e's active monitor; called through a null monitor
    // it reports StructAttachmentFailed.
    void AttachToEntity(BasicEntity* e);
    // Switches e's monitor off (e keeps the pointer); reports
    // DoNotHaveMonitorAttached when e has no active monitor.
    void DetachFromEntity(BasicEntity* e);

    // --- methods -----------------------------------------------------------------
    // The method of that id (48 or 49); another id is a table index error,
    // reported by TabIndexOutOfRange.
    Method* GetMethod(int id) const;
    // The first method of that name, or null.
    Method* GetMethod(const char* name) const;
    Tableau<Method*> MethodTab() const { return mMethodTab; }
    Tableau<int> DualMethodTab() const { return mMethodPositionTab; }
    // Run the body of the method of that id with the method itself; the
    // second answers the entity the body returns.
    void ExecVoidCoreMethod(int id);
    BasicEntity* ExecEntityCoreMethod(int id);
    // Takes m over when its owner kind is monitor (5), otherwise ignores it;
    // records its position under its id and becomes its owner.
    void AddMethod(Method* m);

    // --- registry ------------------------------------------------------------------
    static void AddInstance(StructureMonitor* m);
    // Reports InexistantInstance for a monitor that is not listed.
    static void RemoveInstance(StructureMonitor* m);
    static Tableau<StructureMonitor*>* mpInstanceTab; // live monitors, in creation order
    static int mInstanceNumber;                       // their number

    // --- counters for the memory report ------------------------------------------
    static int getNbConst() { return _nbConst; }
    static int getNbDest() { return _nbDest; }
    static int _nbConst; // constructions, copies included
    static int _nbDest;  // destructions

private:
    // The method at the position recorded for id.
    Method* MethodAt(int id) const;

    const char* mpClassName;        // the monitor's name, the caller's text
    int mHasAddElementMethod;       // 1: method 48 is to be used
    int mHasRemoveElementMethod;    // 1: method 49 is to be used
    Tableau<Method*> mMethodTab;    // the two hooks; owned
    Tableau<int> mMethodPositionTab; // position in mMethodTab by method id, -9 for none
};

#endif
