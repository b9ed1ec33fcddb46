#ifndef ZK_METHOD_H
#define ZK_METHOD_H

// Methods: units of behaviour attached to one owner (an entity, an entity
// specification, an event, a monitor or a process), whose body is a plain
// function supplied by the kernel, the activity layer or the model program.
//
// A method has a fixed identity (method id, name, owner kind, return type),
// a table of typed arguments found by argument id, and a body: a function
// that receives the method itself (typed as its family), reads its arguments
// and its owner through it, and returns a value of the method's return type.
//
// There are no virtual operations. The owner kind fixes the family
// (EntityMethod, EntitySpecMethod, EventMethod, MonitorMethod, ProcessMethod)
// and the return type the typed class (IntEntityMethod, EventPredicate ...);
// both are int codes held in the object. Code that must act on a method
// whose class it does not know uses CopyMethod, AssignMethod and DeleteMethod
// (end of this file), which pick the typed class from the two codes. A class
// derived from a typed class (the predefined methods, the model's own) adds
// no data, so that it is copied and deleted as its typed base.
//
// Ownership: a method owns its arguments and its short comment. Its name is
// the caller's text, kept by pointer; its owner, its body and whatever its
// arguments point to (beyond what each argument class owns) belong to others.
//
// Argument lookup. Bodies read their arguments by id on every run, so the
// lookup is an index: mArgs (an ArgumentTable) holds the position of the
// argument last added with each id, negative where no argument took the id. An id
// beyond the index is a container index error; a negative position is an
// argument the method does not have. Both end the run.

#include "kernel/attributes/ValueTypeId.h"
#include "kernel/engine/Argument.h"
#include "kernel/engine/ArgumentTable.h"
#include "platform/Pool.h"
#include "platform/Tableau.h"

class BasicEntity;
class ContinuousProcess;
class DescValueMonitor;
class DescValueSpec;
class Descriptor;
class DiscreteProcess;
class Entity;
class EntitySpec;
class Event;
class IntInterval;
class Process;
class StructureMonitor;

// Owner kinds of methods (and the first seven class symbols of the kernel).
enum ObjectClassId : int {
    ZK_BASIC_ENTITY = 0,
    ZK_DESCRIPTED_ENTITY = 1,
    ZK_ENTITY = 2,     // EntityMethod
    ZK_ENTITYSPEC = 3, // EntitySpecMethod
    ZK_EVENT = 4,      // EventMethod
    ZK_MONITOR = 5,    // MonitorMethod (value or structure monitor)
    ZK_PROCESS = 6     // ProcessMethod
};

class Method {
public:
    // Every event and process makes its methods, and a deep copy copies
    // them: their storage comes from the pool's free lists.
    ZK_POOLED_CLASS

    // --- identity ---
    ObjectClassId ObjectClass() const { return (ObjectClassId)mObjectClass; }
    ValueTypeId ClassType() const { return (ValueTypeId)mType; }
    void ClassType(ValueTypeId t) { mType = (unsigned char)t; }
    int ClassSymbol() const { return mId; }
    void ClassSymbol(int id) { mId = id; }
    char* ClassName() const { return const_cast<char*>(mName); }
    void ClassName(const char* name) { mName = name; }
    // The method's own copy of its short comment ("" at construction).
    char* ClassShortComment() const { return mShortComment; }
    // Frees the old comment and keeps a copy of text.
    void ClassShortComment(const char* text);

    // --- arguments ---
    // Appends a (unless that very argument is already there) and records its
    // position under its id: an argument added later with the same id
    // shadows the earlier one, which stays in the table. The method owns a.
    void AddArg(Argument* a);
    // The argument of that id; an id beyond the index goes to
    // TabIndexOutOfRange ("Method::GetArg"), an id that no argument took to
    // InexistantArgument. Both end the run. Bodies read their arguments at
    // every run: the lookup is inline, the reports out of line.
    Argument* GetArg(int id) const
    {
        if (id >= 0 && id < mArgs.IndexSize()) {
            int position = mArgs.Position(id);
            if (position >= 0)
                return mArgs[position];
        }
        return GetArgOrReport(id);
    }
    // A copy of the argument table (the arguments stay the method's).
    Tableau<Argument*> ArgumentTab() const { return mArgs.ArgsCopy(); }

    bool HasBodyAssigned() const { return mHasBody; }

    // --- prefetch hints for the run loop (nothing observable changes) ---
    // True when the arguments are left for PrefetchArguments (see
    // ArgumentTable::PrefetchBlock).
    bool PrefetchArgumentTable() const { return mArgs.PrefetchBlock(); }
    void PrefetchArguments() const { mArgs.PrefetchArguments(); } // reads the argument block

    // --- typed argument access by id ---
    // Each requires the argument to have one type code, else BadArgumentType
    // ends the run. Setters act as the argument's SetValue (a text is copied,
    // an interval or numeric table is taken over); getters return what the
    // argument holds, not a copy.
    void SetArgValue(int id, int v);
    void SetArgValue(int id, float v);
    void SetArgValue(int id, double v);
    void SetArgValue(int id, const char* v);
    void SetArgValue(int id, BasicEntity* v);
    void SetArgValue(int id, Tableau<BasicEntity*>* v);
    void SetArgValue(int id, Tableau<IntInterval*>* v);
    void SetArgValue(int id, DescValueSpec* v);
    void SetArgValue(int id, Tableau<DescValueSpec*>* v);
    void SetArgValue(int id, Tableau<int>* v);
    void SetArgValue(int id, Tableau<float>* v);
    void SetArgValue(int id, Tableau<double>* v);
    void SetArgValue(int id, Event* v);
    void SetArgValue(int id, Descriptor* v);

    int GetIntArgValue(int id) const;
    float GetFloatArgValue(int id) const;
    double GetDoubleArgValue(int id) const;
    char* GetStringArgValue(int id) const;
    BasicEntity* GetBasicEntityArgValue(int id) const;
    // GetBasicEntityArgValue with the result typed as an entity with methods.
    Entity* GetEntityArgValue(int id) const;
    Tableau<BasicEntity*>* GetEntityTabArgValue(int id) const;
    Tableau<IntInterval*>* GetIntDomainArgValue(int id) const;
    DescValueSpec* GetDescValueSpecArgValue(int id) const;
    Tableau<DescValueSpec*>* GetDescValueSpecTabArgValue(int id) const;
    Tableau<int>* GetIntTabArgValue(int id) const;
    Tableau<float>* GetFloatTabArgValue(int id) const;
    Tableau<double>* GetDoubleTabArgValue(int id) const;
    Event* GetEventArgValue(int id) const;
    Descriptor* GetDescriptorArgValue(int id) const;

    // --- counters for the memory report ---
    static int getNbConst() { return _nbConst; }
    static int getNbDest() { return _nbDest; }
    static int _nbConst; // constructions, copies included
    static int _nbDest;  // destructions

private:
    // GetArg for an id it does not find: reports it.
    Argument* GetArgOrReport(int id) const;

protected:
    // Only the families construct methods, and only the typed classes are
    // instantiated. The destructor is not virtual: DeleteMethod deletes by
    // the owner kind and the return type.
    explicit Method(ObjectClassId kind);
    // Deep copy: own copies of the comment and of every argument (same
    // order, ids, names, types and values), same kind, type, id, name
    // pointer and has-body flag.
    Method(const Method& s);
    Method& operator=(const Method&) = delete;
    // Destroys every argument as its typed class and frees the comment.
    ~Method();

    // The typed argument of that id, checked against A's type code
    // (defined in Method.cpp, its only user).
    template <class A>
    A* TypedArg(int id, const char* label) const;

    // Assignment of the arguments, position by position, from s: each
    // argument of s must have a type code in `accepted` (a bit per code),
    // else UnsupportedArgumentType(className, argument) ends the run.
    void AssignArguments(const Method& s, const char* className, unsigned accepted);

    // Every event and process carries seven methods, so their size counts:
    // the two codes and the flag share one word with the id (a typed method
    // with its owner and body pointers is then 48 bytes, not 64).
    unsigned char mObjectClass; // owner kind (an ObjectClassId), set by the family
    unsigned char mType;        // return type (a ValueTypeId), set by the typed class
    bool mHasBody;              // a body is assigned
    int mId;                    // method id: key of the owner's method index
    const char* mName;          // the caller's text, never copied or freed
    char* mShortComment;        // owned copy (the shared empty text for "")
    ArgumentTable mArgs;        // arguments (owned) in order of addition, and their position by id (-9 for none)
};

// Bit of a type code in an `accepted` mask.
constexpr unsigned ArgBit(ValueTypeId c) { return 1u << c; }

// --- the five families ---

class EntityMethod : public Method {
public:
    void DescribedEntity(Entity* e) { mpEntity = e; }
    Entity* DescribedEntity() const { return mpEntity; }

protected:
    EntityMethod() : Method(ZK_ENTITY), mpEntity(nullptr) {}
    EntityMethod(const EntityMethod& s) = default;
    ~EntityMethod() = default;

    Entity* mpEntity; // the owner, null until it adds the method; not owned
};

class EntitySpecMethod : public Method {
public:
    void DescribedEntitySpec(EntitySpec* s) { mpEntitySpec = s; }
    EntitySpec* DescribedEntitySpec() const { return mpEntitySpec; }

protected:
    EntitySpecMethod() : Method(ZK_ENTITYSPEC), mpEntitySpec(nullptr) {}
    EntitySpecMethod(const EntitySpecMethod& s) = default;
    ~EntitySpecMethod() = default;

    EntitySpec* mpEntitySpec; // the owner; not owned
};

class EventMethod : public Method {
public:
    void DescribedEvent(Event* v) { mpEvent = v; }
    Event* DescribedEvent() const { return mpEvent; }

protected:
    EventMethod() : Method(ZK_EVENT), mpEvent(nullptr) {}
    EventMethod(const EventMethod& s) = default;
    ~EventMethod() = default;

    Event* mpEvent; // the owner (re-pointed by an event's raw copy); not owned
};

class MonitorMethod : public Method {
public:
    void DescribedMonitor(DescValueMonitor* m) { mpDescValueMonitor = m; }
    DescValueMonitor* DescribedDescValueMonitor() const { return mpDescValueMonitor; }
    void DescribedMonitor(StructureMonitor* m) { mpStructureMonitor = m; }
    StructureMonitor* DescribedStructureMonitor() const { return mpStructureMonitor; }

protected:
    MonitorMethod() : Method(ZK_MONITOR), mpDescValueMonitor(nullptr), mpStructureMonitor(nullptr) {}
    MonitorMethod(const MonitorMethod& s) = default;
    ~MonitorMethod() = default;

    // Each null unless the method belongs to that kind of monitor; not owned.
    DescValueMonitor* mpDescValueMonitor;
    StructureMonitor* mpStructureMonitor;
};

class ProcessMethod : public Method {
public:
    void DescribedProcess(Process* p) { mpProcess = p; }
    // The owner when its process subclass is 0 (discrete) or 1 (continuous),
    // else null; null while the method has no owner.
    Process* DescribedProcess() const;
    // The owner only when it is continuous (subclass 1).
    ContinuousProcess* DescribedContinuousProcess() const;
    // The owner only when it is discrete (subclass 0).
    DiscreteProcess* DescribedDiscreteProcess() const;

protected:
    ProcessMethod() : Method(ZK_PROCESS), mpProcess(nullptr) {}
    ProcessMethod(const ProcessMethod& s) = default;
    ~ProcessMethod() = default;

    Process* mpProcess; // the owner (re-pointed by a raw copy); not owned
};

// --- the typed classes ---

// The behaviour of the 31 typed classes, written once. Self is the named
// class; it supplies kClassName (its name in reports), kAcceptedArgs (the
// argument type codes its assignment accepts, one ArgBit each) and
// kTakesBody (whether its assignment takes the source's body over).
template <class Self, class Family, class R, ValueTypeId Code>
class TypedMethod : public Family {
public:
    using Body = R (*)(Family*);
    using Result = R;
    using FamilyType = Family;
    static constexpr ValueTypeId kReturnType = Code;

    // A method whose id and name the caller sets before using it.
    TypedMethod() : TypedMethod(-9, nullptr) {}
    // A method with that id and name (kept by pointer), no argument and no
    // body.
    TypedMethod(int id, const char* name) : Family(), mBody(nullptr)
    {
        this->mType = (unsigned char)Code;
        this->mId = id;
        this->mName = name;
    }
    // Deep copy (see Method); the body, the has-body flag and the owner
    // pointer are copied.
    TypedMethod(const TypedMethod& s) : Family(s), mBody(s.mBody) {}

    // Copies s's argument values position by position (the caller makes sure
    // that this method has an argument of the same type at each of s's
    // positions); the classes whose kTakesBody holds also take s's body and
    // has-body flag. Id, name, comment, owner and further arguments stay.
    TypedMethod& operator=(const TypedMethod& s)
    {
        if (this == &s)
            return *this;
        this->AssignArguments(s, Self::kClassName, Self::kAcceptedArgs);
        if constexpr (Self::kTakesBody) {
            mBody = s.mBody;
            this->mHasBody = s.mHasBody;
        }
        return *this;
    }

    ~TypedMethod() = default;

    // The body becomes f; the method has a body exactly when f is not null.
    void AssignBody(Body f)
    {
        mBody = f;
        this->mHasBody = f != nullptr;
    }
    Body GetBody() const { return mBody; }

    // Runs the body with the method itself. The body must be assigned: the
    // callers test HasBodyAssigned() where a body may be missing.
    R Exec() { return mBody(this); }

private:
    Body mBody; // null until assigned
};

namespace zk_method_detail {
// Argument types accepted by the assignment of each group of classes. The
// monitor families also accept descriptors (19): every predefined monitor
// method holds the monitored descriptor as its first argument.
constexpr unsigned kScalarArgs = ArgBit(INT) | ArgBit(FLOAT) | ArgBit(DOUBLE) | ArgBit(STRING) |
                                 ArgBit(P_ENTITY) | ArgBit(P_EVENT);
constexpr unsigned kMonitorArgs = ArgBit(INT) | ArgBit(FLOAT) | ArgBit(DOUBLE) | ArgBit(STRING) |
                                  ArgBit(P_ENTITY) | ArgBit(ENTITY_TAB) | ArgBit(P_DESCRIPTOR);
constexpr unsigned kEntitySpecArgs = ArgBit(INT) | ArgBit(P_ENTITY);
} // namespace zk_method_detail

// Declares a typed class: its name, family, result, return-type code, the
// argument types its assignment accepts and whether that takes the body.
#define ZK_TYPED_METHOD(Name, Family, R, Code, Accepted, TakesBody)                     \
    class Name : public TypedMethod<Name, Family, R, Code> {                            \
    public:                                                                             \
        using TypedMethod::TypedMethod;                                                 \
        static constexpr const char* kClassName = #Name;                                \
        static constexpr unsigned kAcceptedArgs = Accepted;                             \
        static constexpr bool kTakesBody = TakesBody;                                   \
    }

// Entity methods.
ZK_TYPED_METHOD(VoidEntityMethod, EntityMethod, void, VOID, zk_method_detail::kScalarArgs, true);
ZK_TYPED_METHOD(EntityPredicate, EntityMethod, bool, BOOLEAN, zk_method_detail::kScalarArgs, true);
ZK_TYPED_METHOD(IntEntityMethod, EntityMethod, int, INT, zk_method_detail::kScalarArgs, true);
ZK_TYPED_METHOD(FloatEntityMethod, EntityMethod, float, FLOAT, zk_method_detail::kScalarArgs, true);
ZK_TYPED_METHOD(DoubleEntityMethod, EntityMethod, double, DOUBLE, zk_method_detail::kScalarArgs, true);
ZK_TYPED_METHOD(StringEntityMethod, EntityMethod, char*, STRING, zk_method_detail::kScalarArgs, true);
ZK_TYPED_METHOD(EntityEntityMethod, EntityMethod, BasicEntity*, P_ENTITY,
                zk_method_detail::kScalarArgs, true);
ZK_TYPED_METHOD(EntityTabEntityMethod, EntityMethod, Tableau<BasicEntity*>*, ENTITY_TAB,
                zk_method_detail::kScalarArgs, true);
ZK_TYPED_METHOD(IntTabEntityMethod, EntityMethod, Tableau<int>*, INT_TAB,
                ArgBit(INT) | ArgBit(INT_TAB), true);
ZK_TYPED_METHOD(FloatTabEntityMethod, EntityMethod, Tableau<float>*, FLOAT_TAB,
                ArgBit(INT) | ArgBit(FLOAT_TAB), true);
ZK_TYPED_METHOD(DoubleTabEntityMethod, EntityMethod, Tableau<double>*, DOUBLE_TAB,
                ArgBit(INT) | ArgBit(DOUBLE_TAB), true);

// Process methods: assignment keeps the target's body.
ZK_TYPED_METHOD(VoidProcessMethod, ProcessMethod, void, VOID, zk_method_detail::kScalarArgs, false);
ZK_TYPED_METHOD(IntProcessMethod, ProcessMethod, int, INT, zk_method_detail::kScalarArgs, false);
ZK_TYPED_METHOD(FloatProcessMethod, ProcessMethod, float, FLOAT, zk_method_detail::kScalarArgs, false);
ZK_TYPED_METHOD(DoubleProcessMethod, ProcessMethod, double, DOUBLE, zk_method_detail::kScalarArgs,
                false);

// Event methods: assignment keeps the target's body.
ZK_TYPED_METHOD(VoidEventMethod, EventMethod, void, VOID, zk_method_detail::kScalarArgs, false);
ZK_TYPED_METHOD(EventPredicate, EventMethod, bool, BOOLEAN, zk_method_detail::kScalarArgs, false);
ZK_TYPED_METHOD(IntEventMethod, EventMethod, int, INT, zk_method_detail::kScalarArgs, false);

// Monitor methods.
ZK_TYPED_METHOD(VoidMonitorMethod, MonitorMethod, void, VOID, zk_method_detail::kMonitorArgs, true);
ZK_TYPED_METHOD(IntMonitorMethod, MonitorMethod, int, INT, zk_method_detail::kMonitorArgs, true);
ZK_TYPED_METHOD(FloatMonitorMethod, MonitorMethod, float, FLOAT, zk_method_detail::kMonitorArgs, true);
ZK_TYPED_METHOD(DoubleMonitorMethod, MonitorMethod, double, DOUBLE, zk_method_detail::kMonitorArgs,
                true);
ZK_TYPED_METHOD(StringMonitorMethod, MonitorMethod, char*, STRING, zk_method_detail::kMonitorArgs,
                true);
ZK_TYPED_METHOD(EntityMonitorMethod, MonitorMethod, BasicEntity*, P_ENTITY,
                zk_method_detail::kMonitorArgs, true);
ZK_TYPED_METHOD(EntityTabMonitorMethod, MonitorMethod, Tableau<BasicEntity*>*, ENTITY_TAB,
                zk_method_detail::kMonitorArgs, true);
ZK_TYPED_METHOD(DescValueSpecMonitorMethod, MonitorMethod, DescValueSpec*, P_DESCVALUESPEC,
                ArgBit(P_DESCVALUESPEC) | ArgBit(DESCVALUESPEC_TAB) | ArgBit(P_DESCRIPTOR), true);
ZK_TYPED_METHOD(DescValueSpecTabMonitorMethod, MonitorMethod, Tableau<DescValueSpec*>*,
                DESCVALUESPEC_TAB,
                zk_method_detail::kMonitorArgs | ArgBit(P_DESCVALUESPEC) | ArgBit(DESCVALUESPEC_TAB),
                true);

// Entity-specification methods: only the two that create entities take the
// body over on assignment.
ZK_TYPED_METHOD(EntitySpecPredicate, EntitySpecMethod, bool, BOOLEAN,
                zk_method_detail::kEntitySpecArgs, false);
ZK_TYPED_METHOD(IntEntitySpecMethod, EntitySpecMethod, int, INT, zk_method_detail::kEntitySpecArgs,
                false);
ZK_TYPED_METHOD(EntityEntitySpecMethod, EntitySpecMethod, BasicEntity*, P_ENTITY,
                zk_method_detail::kEntitySpecArgs, true);
ZK_TYPED_METHOD(EntityTabEntitySpecMethod, EntitySpecMethod, Tableau<BasicEntity*>*, ENTITY_TAB,
                zk_method_detail::kEntitySpecArgs, true);

#undef ZK_TYPED_METHOD

// --- dispatch by owner kind and return type ---

// Whether some typed class has this owner kind and return type.
bool IsMethodClass(int kind, int returnType);

// A new method of the typed class named by m's owner kind and return type,
// made by that class's copy constructor; null for a pair that names no
// class.
Method* CopyMethod(const Method* m);

// t = s through the assignment of the typed class named by s's codes; t must
// be of the same typed class.
void AssignMethod(Method* t, const Method* s);

// Destroys and frees m as the typed class named by its codes.
void DeleteMethod(Method* m);

#endif
