#ifndef ZK_DESC_VALUE_MONITOR_H
#define ZK_DESC_VALUE_MONITOR_H

// Value monitors: named objects that carry the model's hooks for the
// variable descriptors of one value type. A when-set hook may replace a value
// being stored, a when-get hook a value being read, and for the two table
// types a when-add and a when-remove hook an element being added or removed.
//
// A monitor holds its hooks as monitor methods (the predefined WhenSetInt ...
// classes, created without a body) and one flag per hook saying whether the
// hook is active. One monitor may be attached to any number of variable
// descriptors, of any entities; the descriptors call the hooks (Run... below)
// while the flag is set. Unassigning a hook clears its flag for every
// descriptor that holds the monitor; detaching a monitor from a descriptor
// clears that descriptor's flag only.
//
// Method lookup is on the path of every monitored change: mMethodPositionTab
// is indexed by method id and gives the method's position in mMethodTab
// (-9 where the monitor has no method of that id), so a hook is found by two
// indexed reads.
//
// Ownership: a monitor owns its methods (deleted with it) and stores its name
// by pointer (the caller's text). Every monitor is listed in
// DescValueMonitor::mpInstanceTab from construction to destruction; the
// teardown deletes the listed monitors (DeleteDescValueMonitor, since no
// destructor is virtual). Descriptors only borrow monitors.
//
// The seven typed monitors are one template (TypedDescValueMonitor, with
// TableDescValueMonitor adding the element hooks of the two table types);
// the named classes only give the hooks their names.

#include "kernel/attributes/ValueTypeId.h"
#include "kernel/engine/Method.h"
#include "platform/Tableau.h"

class BasicEntity;
class DescValueSpec;
class DescriptedEntity;
class Descriptor;
class VariableDescriptor;

// Argument id of the monitored descriptor, first argument of every hook.
constexpr int Z_MONITORED_DESCRIPTOR_ARG = 14;

class DescValueMonitor {
public:
    // --- construction and destruction -------------------------------------
    // Counts a construction, starts with no method, registers the monitor in
    // the instance table and keeps the name by pointer. The typed
    // constructors set the descriptor type and create the hooks.
    explicit DescValueMonitor(const char* name);
    // A monitor of the same name and descriptor type holding a copy of every
    // method of the source (owned by the copy); registered and counted as
    // any monitor, so that its destruction finds it listed.
    DescValueMonitor(DescValueMonitor const& source);
    DescValueMonitor& operator=(DescValueMonitor const&) = delete;
    // Counts a destruction, deletes every method and leaves the instance
    // table. Descriptors that hold the monitor are not detached.
    ~DescValueMonitor();

    // --- identity ---------------------------------------------------------
    char* ClassName() const { return const_cast<char*>(mpClassName); }
    void ClassName(const char* name) { mpClassName = name; }
    ValueTypeId DescriptorType() const { return mDescriptorType; }
    void DescriptorType(ValueTypeId type) { mDescriptorType = type; }

    // --- attachment ---------------------------------------------------------
    // Attaches this monitor to e's variable descriptor of that id, after the
    // checks (AttachmentFailed for a null monitor, AttachmentTypeError when
    // the descriptor has a monitorable type other than the monitor's). A
    // descriptor holds one monitor: attaching another replaces it.
    void AttachToDescriptor(DescriptedEntity* e, int descriptorId);
    // Attaches without a type check (DirectAttachmentFailed for a null
    // monitor).
    void AttachToDescriptor(VariableDescriptor* d);
    // Clears the descriptor's monitor flag; the pointer stays.
    void DetachFromDescriptor(DescriptedEntity* e, int descriptorId);
    void DetachFromDescriptor(VariableDescriptor* d);

    // --- methods --------------------------------------------------------------
    // The method of that id; an id the monitor has no method for is reported
    // through TabIndexOutOfRange ("DescValueMonitor::GetMethod").
    Method* GetMethod(int id) const;
    // The first method of that name (strcmp), or null.
    Method* GetMethod(const char* name) const;
    Tableau<Method*> MethodTab() const { return mMethodTab; }
    Tableau<int> DualMethodTab() const { return mMethodPositionTab; }
    // Accepts monitor methods only (owner kind ZK_MONITOR), silently ignoring
    // others; appends m unless it is there, indexes it under its id and makes
    // this monitor its owner. The monitor owns it from then on.
    void AddMethod(Method* m);

    // Run the body of the method of that id and return its result; an id the
    // monitor has no method for is reported through TabIndexOutOfRange with
    // the operation's qualified name.
    void ExecVoidCoreMethod(int id);
    int ExecIntCoreMethod(int id);
    float ExecFloatCoreMethod(int id);
    double ExecDoubleCoreMethod(int id);
    char* ExecStringCoreMethod(int id);
    BasicEntity* ExecEntityCoreMethod(int id);
    Tableau<BasicEntity*>* ExecEntityTabCoreMethod(int id);
    DescValueSpec* ExecDescValueSpecCoreMethod(int id);
    Tableau<DescValueSpec*>* ExecDescValueSpecTabCoreMethod(int id);

    // --- running a hook (the descriptors' side) -------------------------------
    // Takes the method of methodId, sets its arguments by id in the order
    // descriptor, current, candidate, runs its body with the method itself
    // and returns the body's result. M is the method's typed class.
    template <class M, class Current, class Candidate>
    typename M::Result RunHook(int methodId, Descriptor* d, int currentArg, Current current,
                               int candidateArg, Candidate candidate) const
    {
        Method* m = HookMethod(methodId);
        m->SetArgValue(Z_MONITORED_DESCRIPTOR_ARG, d);
        m->SetArgValue(currentArg, current);
        m->SetArgValue(candidateArg, candidate);
        return static_cast<M*>(m)->Exec();
    }
    template <class M, class Current>
    typename M::Result RunHook(int methodId, Descriptor* d, int currentArg, Current current) const
    {
        Method* m = HookMethod(methodId);
        m->SetArgValue(Z_MONITORED_DESCRIPTOR_ARG, d);
        m->SetArgValue(currentArg, current);
        return static_cast<M*>(m)->Exec();
    }

    // --- registry ---------------------------------------------------------------
    static void AddInstance(DescValueMonitor* m);
    // InexistantInstance("DescValueMonitor::RemoveInstance") when m is not
    // listed.
    static void RemoveInstance(DescValueMonitor* m);

    static Tableau<DescValueMonitor*> mpInstanceTab; // every monitor, in creation order
    static int mInstanceNumber;                      // == mpInstanceTab.size()

    static int getNbConst() { return _nbConst; }
    static int getNbDest() { return _nbDest; }
    static int _nbConst; // constructions, copies included
    static int _nbDest;  // destructions

private:
    // GetMethod on the hooks' path: the two indexed reads inline, the
    // reporting lookup only for an id without method.
    Method* HookMethod(int id) const
    {
        int position = id >= 0 && id < mMethodPositionTab.size() ? mMethodPositionTab[id] : -9;
        return position >= 0 ? mMethodTab[position] : GetMethod(id);
    }
    // Runs the body of the method of that id as the typed class M; where
    // names the operation in a report.
    template <class M>
    typename M::Result ExecCoreMethod(int id, const char* where);

    const char* mpClassName;         // the caller's text, kept by pointer
    ValueTypeId mDescriptorType;     // value type of the descriptors it may watch
    Tableau<Method*> mMethodTab;     // owned, in order of addition
    Tableau<int> mMethodPositionTab; // by method id: position in mMethodTab, -9 for none
};

// --- the typed monitors ---------------------------------------------------------

// What the typed monitors differ in: their value, the method classes of
// their hooks, the ids of the hooks and of their arguments, and the trace of
// their construction.
struct IntMonitorTraits;
struct FloatMonitorTraits;
struct DoubleMonitorTraits;
struct StringMonitorTraits;
struct EntityMonitorTraits;
struct EntityTabMonitorTraits;
struct DescValueSpecTabMonitorTraits;

// A monitor with a when-set and a when-get hook; flags in this order.
template <class Traits>
class TypedDescValueMonitor : public DescValueMonitor {
public:
    using Value = typename Traits::Value;
    using SetHook = typename Traits::SetHook; // typed class of the when-set method
    using GetHook = typename Traits::GetHook; // typed class of the when-get method

    // Gives f to the hook's method and activates the hook.
    void AssignWhenSet(typename SetHook::Body f)
    {
        static_cast<SetHook*>(DescValueMonitor::GetMethod(Traits::kSetId))->AssignBody(f);
        mHasSet = 1;
    }
    void AssignWhenGet(typename GetHook::Body f)
    {
        static_cast<GetHook*>(DescValueMonitor::GetMethod(Traits::kGetId))->AssignBody(f);
        mHasGet = 1;
    }
    // Deactivate the hook; its body stays with the method.
    void UnassignWhenSet() { mHasSet = 0; }
    void UnassignWhenGet() { mHasGet = 0; }
    int HasSet() const { return mHasSet; }
    void HasSet(int flag) { mHasSet = flag; }
    int HasGet() const { return mHasGet; }
    void HasGet(int flag) { mHasGet = flag; }

    // The when-set hook on d: current is the stored value, candidate the
    // value about to be stored; the result is stored in its place.
    Value RunWhenSet(Descriptor* d, Value current, Value candidate) const
    {
        return RunHook<SetHook>(Traits::kSetId, d, Traits::kCurrentArg, current,
                                  Traits::kCandidateArg, candidate);
    }
    // The when-get hook on d: the result is returned in place of current.
    Value RunWhenGet(Descriptor* d, Value current) const
    {
        return RunHook<GetHook>(Traits::kGetId, d, Traits::kCurrentArg, current);
    }

protected:
    // Base construction, the descriptor type, both flags 0, then the hooks
    // (set, get), added with AddMethod; under "-M" the typed trace line.
    explicit TypedDescValueMonitor(const char* name);
    // Copies the methods (base copy) and the flags.
    TypedDescValueMonitor(TypedDescValueMonitor const& source);
    ~TypedDescValueMonitor() = default;

private:
    int mHasSet; // the when-set hook is active
    int mHasGet; // the when-get hook is active
};

// A table monitor: the when-set and when-get hooks, then the when-add and
// when-remove hooks of one element; flags in this order after the base's.
template <class Traits>
class TableDescValueMonitor : public TypedDescValueMonitor<Traits> {
public:
    using Element = typename Traits::Element;
    using ElementHook = typename Traits::ElementHook;

    void AssignWhenAdd(typename ElementHook::Body f)
    {
        static_cast<ElementHook*>(DescValueMonitor::GetMethod(Traits::kAddId))->AssignBody(f);
        mHasAdd = 1;
    }
    void AssignWhenRemove(typename ElementHook::Body f)
    {
        static_cast<ElementHook*>(DescValueMonitor::GetMethod(Traits::kRemoveId))->AssignBody(f);
        mHasRemove = 1;
    }
    void UnassignWhenAdd() { mHasAdd = 0; }
    void UnassignWhenRemove() { mHasRemove = 0; }
    int HasAdd() const { return mHasAdd; }
    void HasAdd(int flag) { mHasAdd = flag; }
    int HasRemove() const { return mHasRemove; }
    void HasRemove(int flag) { mHasRemove = flag; }

    // The element hooks on d: current is the table held, candidate the
    // element offered; the result is the element added or removed.
    Element RunWhenAdd(Descriptor* d, typename Traits::Value current, Element candidate) const
    {
        return this->template RunHook<ElementHook>(Traits::kAddId, d, Traits::kCurrentArg, current,
                                                     Traits::kElementArg, candidate);
    }
    Element RunWhenRemove(Descriptor* d, typename Traits::Value current, Element candidate) const
    {
        return this->template RunHook<ElementHook>(Traits::kRemoveId, d, Traits::kCurrentArg,
                                                     current, Traits::kElementArg, candidate);
    }

protected:
    explicit TableDescValueMonitor(const char* name);
    TableDescValueMonitor(TableDescValueMonitor const& source);
    ~TableDescValueMonitor() = default;

private:
    int mHasAdd;    // the when-add hook is active
    int mHasRemove; // the when-remove hook is active
};

struct IntMonitorTraits {
    using Value = int;
    using SetHook = IntMonitorMethod;
    using GetHook = IntMonitorMethod;
    static constexpr ValueTypeId kType = INT;
    static constexpr int kSetId = 21, kGetId = 31, kCurrentArg = 21, kCandidateArg = 31;
    static constexpr const char* kTrace = "\n+Construction du démon-descripteur sur int %x";
};
struct FloatMonitorTraits {
    using Value = float;
    using SetHook = FloatMonitorMethod;
    using GetHook = FloatMonitorMethod;
    static constexpr ValueTypeId kType = FLOAT;
    static constexpr int kSetId = 22, kGetId = 32, kCurrentArg = 22, kCandidateArg = 32;
    static constexpr const char* kTrace = "\n+Construction du démon-descripteur sur float %x";
};
struct DoubleMonitorTraits {
    using Value = double;
    using SetHook = DoubleMonitorMethod;
    using GetHook = DoubleMonitorMethod;
    static constexpr ValueTypeId kType = DOUBLE;
    static constexpr int kSetId = 23, kGetId = 33, kCurrentArg = 23, kCandidateArg = 33;
    static constexpr const char* kTrace = "\n+Construction du démon-descripteur sur double %x";
};
struct StringMonitorTraits {
    using Value = char*;
    using SetHook = StringMonitorMethod;
    using GetHook = StringMonitorMethod;
    static constexpr ValueTypeId kType = STRING;
    static constexpr int kSetId = 26, kGetId = 36, kCurrentArg = 24, kCandidateArg = 34;
    static constexpr const char* kTrace = "\n+Construction du démon-descripteur sur string %x";
};
struct EntityMonitorTraits {
    using Value = BasicEntity*;
    using SetHook = EntityMonitorMethod;
    using GetHook = EntityMonitorMethod;
    static constexpr ValueTypeId kType = P_ENTITY;
    static constexpr int kSetId = 24, kGetId = 34, kCurrentArg = 25, kCandidateArg = 35;
    static constexpr const char* kTrace = "\n+Construction du démon-descripteur sur entity %x";
};
struct EntityTabMonitorTraits {
    using Value = Tableau<BasicEntity*>*;
    using SetHook = EntityTabMonitorMethod;
    using GetHook = EntityTabMonitorMethod;
    using Element = BasicEntity*;
    using ElementHook = EntityMonitorMethod;
    static constexpr ValueTypeId kType = ENTITY_TAB;
    static constexpr int kSetId = 25, kGetId = 35, kCurrentArg = 26, kCandidateArg = 36;
    static constexpr int kAddId = 41, kRemoveId = 43, kElementArg = 35;
    static constexpr const char* kTrace = "\n+Construction du démon-descripteur sur entity %x";
};
struct DescValueSpecTabMonitorTraits {
    using Value = Tableau<DescValueSpec*>*;
    using SetHook = DescValueSpecTabMonitorMethod;
    using GetHook = DescValueSpecTabMonitorMethod;
    using Element = DescValueSpec*;
    using ElementHook = DescValueSpecMonitorMethod;
    static constexpr ValueTypeId kType = DESCVALUESPEC_TAB;
    static constexpr int kSetId = 27, kGetId = 37, kCurrentArg = 27, kCandidateArg = 38;
    static constexpr int kAddId = 42, kRemoveId = 44, kElementArg = 37;
    static constexpr const char* kTrace = "\n+Construction du démon-descripteur sur entity %x";
};

class IntDescValueMonitor : public TypedDescValueMonitor<IntMonitorTraits> {
public:
    explicit IntDescValueMonitor(const char* name) : TypedDescValueMonitor(name) {}
    IntDescValueMonitor(IntDescValueMonitor const& source) = default;
    void AssignWhenSetIntMethod(int (*f)(MonitorMethod*)) { AssignWhenSet(f); }
    void AssignWhenGetIntMethod(int (*f)(MonitorMethod*)) { AssignWhenGet(f); }
    void UnassignWhenSetIntMethod() { UnassignWhenSet(); }
    void UnassignWhenGetIntMethod() { UnassignWhenGet(); }
    int HasSetIntMethod() const { return HasSet(); }
    void HasSetIntMethod(int flag) { HasSet(flag); }
    int HasGetIntMethod() const { return HasGet(); }
    void HasGetIntMethod(int flag) { HasGet(flag); }
};

class FloatDescValueMonitor : public TypedDescValueMonitor<FloatMonitorTraits> {
public:
    explicit FloatDescValueMonitor(const char* name) : TypedDescValueMonitor(name) {}
    FloatDescValueMonitor(FloatDescValueMonitor const& source) = default;
    void AssignWhenSetFloatMethod(float (*f)(MonitorMethod*)) { AssignWhenSet(f); }
    void AssignWhenGetFloatMethod(float (*f)(MonitorMethod*)) { AssignWhenGet(f); }
    void UnassignWhenSetFloatMethod() { UnassignWhenSet(); }
    void UnassignWhenGetFloatMethod() { UnassignWhenGet(); }
    int HasSetFloatMethod() const { return HasSet(); }
    void HasSetFloatMethod(int flag) { HasSet(flag); }
    int HasGetFloatMethod() const { return HasGet(); }
    void HasGetFloatMethod(int flag) { HasGet(flag); }
};

class DoubleDescValueMonitor : public TypedDescValueMonitor<DoubleMonitorTraits> {
public:
    explicit DoubleDescValueMonitor(const char* name) : TypedDescValueMonitor(name) {}
    DoubleDescValueMonitor(DoubleDescValueMonitor const& source) = default;
    void AssignWhenSetDoubleMethod(double (*f)(MonitorMethod*)) { AssignWhenSet(f); }
    void AssignWhenGetDoubleMethod(double (*f)(MonitorMethod*)) { AssignWhenGet(f); }
    void UnassignWhenSetDoubleMethod() { UnassignWhenSet(); }
    void UnassignWhenGetDoubleMethod() { UnassignWhenGet(); }
    int HasSetDoubleMethod() const { return HasSet(); }
    void HasSetDoubleMethod(int flag) { HasSet(flag); }
    int HasGetDoubleMethod() const { return HasGet(); }
    void HasGetDoubleMethod(int flag) { HasGet(flag); }
};

class StringDescValueMonitor : public TypedDescValueMonitor<StringMonitorTraits> {
public:
    explicit StringDescValueMonitor(const char* name) : TypedDescValueMonitor(name) {}
    StringDescValueMonitor(StringDescValueMonitor const& source) = default;
    void AssignWhenSetStringMethod(char* (*f)(MonitorMethod*)) { AssignWhenSet(f); }
    void AssignWhenGetStringMethod(char* (*f)(MonitorMethod*)) { AssignWhenGet(f); }
    void UnassignWhenSetStringMethod() { UnassignWhenSet(); }
    void UnassignWhenGetStringMethod() { UnassignWhenGet(); }
    int HasSetStringMethod() const { return HasSet(); }
    void HasSetStringMethod(int flag) { HasSet(flag); }
    int HasGetStringMethod() const { return HasGet(); }
    void HasGetStringMethod(int flag) { HasGet(flag); }
};

class EntityDescValueMonitor : public TypedDescValueMonitor<EntityMonitorTraits> {
public:
    explicit EntityDescValueMonitor(const char* name) : TypedDescValueMonitor(name) {}
    EntityDescValueMonitor(EntityDescValueMonitor const& source) = default;
    void AssignWhenSetEntityMethod(BasicEntity* (*f)(MonitorMethod*)) { AssignWhenSet(f); }
    void AssignWhenGetEntityMethod(BasicEntity* (*f)(MonitorMethod*)) { AssignWhenGet(f); }
    void UnassignWhenSetEntityMethod() { UnassignWhenSet(); }
    void UnassignWhenGetEntityMethod() { UnassignWhenGet(); }
    int HasSetEntityMethod() const { return HasSet(); }
    void HasSetEntityMethod(int flag) { HasSet(flag); }
    int HasGetEntityMethod() const { return HasGet(); }
    void HasGetEntityMethod(int flag) { HasGet(flag); }
};

class EntityTabDescValueMonitor : public TableDescValueMonitor<EntityTabMonitorTraits> {
public:
    explicit EntityTabDescValueMonitor(const char* name) : TableDescValueMonitor(name) {}
    EntityTabDescValueMonitor(EntityTabDescValueMonitor const& source) = default;
    void AssignWhenSetEntityTabMethod(Tableau<BasicEntity*>* (*f)(MonitorMethod*)) { AssignWhenSet(f); }
    void AssignWhenGetEntityTabMethod(Tableau<BasicEntity*>* (*f)(MonitorMethod*)) { AssignWhenGet(f); }
    void AssignWhenAddEntityMethod(BasicEntity* (*f)(MonitorMethod*)) { AssignWhenAdd(f); }
    void AssignWhenRemoveEntityMethod(BasicEntity* (*f)(MonitorMethod*)) { AssignWhenRemove(f); }
    void UnassignWhenSetEntityTabMethod() { UnassignWhenSet(); }
    void UnassignWhenGetEntityTabMethod() { UnassignWhenGet(); }
    void UnassignWhenAddEntityMethod() { UnassignWhenAdd(); }
    void UnassignWhenRemoveEntityMethod() { UnassignWhenRemove(); }
    int HasSetEntityTabMethod() const { return HasSet(); }
    void HasSetEntityTabMethod(int flag) { HasSet(flag); }
    int HasGetEntityTabMethod() const { return HasGet(); }
    void HasGetEntityTabMethod(int flag) { HasGet(flag); }
    int HasAddEntityMethod() const { return HasAdd(); }
    void HasAddEntityMethod(int flag) { HasAdd(flag); }
    int HasRemoveEntityMethod() const { return HasRemove(); }
    void HasRemoveEntityMethod(int flag) { HasRemove(flag); }
};

class DescValueSpecTabDescValueMonitor : public TableDescValueMonitor<DescValueSpecTabMonitorTraits> {
public:
    explicit DescValueSpecTabDescValueMonitor(const char* name) : TableDescValueMonitor(name) {}
    DescValueSpecTabDescValueMonitor(DescValueSpecTabDescValueMonitor const& source) = default;
    void AssignWhenSetDescValueSpecTabMethod(Tableau<DescValueSpec*>* (*f)(MonitorMethod*))
    {
        AssignWhenSet(f);
    }
    void AssignWhenGetDescValueSpecTabMethod(Tableau<DescValueSpec*>* (*f)(MonitorMethod*))
    {
        AssignWhenGet(f);
    }
    void AssignWhenAddDescValueSpecMethod(DescValueSpec* (*f)(MonitorMethod*)) { AssignWhenAdd(f); }
    void AssignWhenRemoveDescValueSpecMethod(DescValueSpec* (*f)(MonitorMethod*)) { AssignWhenRemove(f); }
    void UnassignWhenSetDescValueSpecTabMethod() { UnassignWhenSet(); }
    void UnassignWhenGetDescValueSpecTabMethod() { UnassignWhenGet(); }
    void UnassignWhenAddDescValueSpecMethod() { UnassignWhenAdd(); }
    void UnassignWhenRemoveDescValueSpecMethod() { UnassignWhenRemove(); }
    int HasSetDescValueSpecTabMethod() const { return HasSet(); }
    void HasSetDescValueSpecTabMethod(int flag) { HasSet(flag); }
    int HasGetDescValueSpecTabMethod() const { return HasGet(); }
    void HasGetDescValueSpecTabMethod(int flag) { HasGet(flag); }
    int HasAddDescValueSpecMethod() const { return HasAdd(); }
    void HasAddDescValueSpecMethod(int flag) { HasAdd(flag); }
    int HasRemoveDescValueSpecMethod() const { return HasRemove(); }
    void HasRemoveDescValueSpecMethod(int flag) { HasRemove(flag); }
};

// Destroys m as its typed class, chosen by its descriptor type (the
// teardown's way to delete a listed monitor, destructors not being virtual).
void DeleteDescValueMonitor(DescValueMonitor* m);

#endif
