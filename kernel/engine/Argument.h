#ifndef ZK_ARGUMENT_H
#define ZK_ARGUMENT_H

// Arguments: the typed value slots of a method.
//
// An argument has a value type (its type code), an argument id unique within
// its method (the key of the method's argument index) and a name, kept by
// pointer and never copied or freed. Each of the fourteen typed classes adds
// one value. There are no virtual operations: the type code held in the
// object tells which typed class it is, and the three dispatchers at the end
// of this file (CopyArgument, AssignArgument, DeleteArgument) copy, assign
// and delete an argument as its typed class. A class derived from a typed
// class (the predefined arguments, the model's own) keeps the type code of
// its base and adds no data, so that it is copied and deleted as that base.
//
// Ownership of the value, by class:
// - int, float, double: plain values.
// - StringArgument owns a copy of its text (malloc'd, released with free).
// - EntityArgument, DescValueSpecArgument, EventArgument, DescriptorArgument
//   and DescValueSpecTabArgument hold pointers that belong to someone else.
// - EntityTabArgument refers to a table that belongs to someone else (the
//   attribute whose value the argument presents). Its copy constructor makes
//   a new table with the source's entities; that table belongs to the copy,
//   which deletes it when it is destroyed.
// - IntDomainArgument owns its interval table (not the intervals in it).
// - IntTabArgument, FloatTabArgument, DoubleTabArgument own the table they
//   hold.

#include <cstdlib>
#include <type_traits>

#include "kernel/attributes/ValueTypeId.h"
#include "kernel/registry/CoreTypes.h"
#include "platform/Pool.h"
#include "platform/Tableau.h"

class BasicEntity;
class DescValueSpec;
class Descriptor;
class Event;
class IntInterval;

class Argument {
public:
    // Made with their methods, many at a time: pooled.
    ZK_POOLED_CLASS

    // --- identity ---
    ValueTypeId ClassType() const { return mType; }
    void ClassType(ValueTypeId t) { mType = t; }
    int ClassSymbol() const { return mId; }
    void ClassSymbol(int id) { mId = id; }
    char* ClassName() const { return const_cast<char*>(mName); }
    void ClassName(const char* name) { mName = name; }

    // --- counters for the memory report ---
    static int getNbConst() { return _nbConst; }
    static int getNbDest() { return _nbDest; }
    static int _nbConst; // constructions of any argument, copies included
    static int _nbDest;  // destructions of any argument

protected:
    // Only the typed classes construct and destroy arguments. The destructor
    // is not virtual: DeleteArgument deletes by type code.
    Argument();
    Argument(const Argument& source);
    Argument& operator=(const Argument&) = delete;
    ~Argument();

    // Writes the construction trace of a typed argument under "-M".
    void TraceConstruction() const;

    ValueTypeId mType;  // the value type of the typed class
    int mId;            // argument id: key of the method's argument index
    const char* mName;  // the caller's text, never copied or freed
};

namespace zk_arg_detail {

// Storage of one typed argument's value. Only the entity-table argument
// remembers a second table: the one its copy constructor made and owns.
template <class V>
struct ArgumentSlot {
    V value;
};
template <>
struct ArgumentSlot<Tableau<BasicEntity*>*> {
    Tableau<BasicEntity*>* value;
    Tableau<BasicEntity*>* made = nullptr; // the table this argument made, owned
};

// What SetValue receives: a string argument copies a const text.
template <ValueTypeId Code, class V>
using InValue = std::conditional_t<Code == STRING, const char*, V>;

// The codes whose argument owns the table it holds.
constexpr bool OwnsTable(ValueTypeId c)
{
    return c == INTDOMAIN || c == INT_TAB || c == FLOAT_TAB || c == DOUBLE_TAB;
}

} // namespace zk_arg_detail

// The behaviour of the fourteen typed argument classes, written once. The
// differences between value kinds are the branches on Code below.
template <ValueTypeId Code, class V>
class TypedArgument : public Argument {
public:
    using ValueType = V;
    static constexpr ValueTypeId kType = Code;

    // An argument with that id and name (kept by pointer). The value is
    // zero/null, except a string ("", an own copy) and an interval domain (a
    // new empty table). Under "-M" writes the construction trace.
    TypedArgument(int id, const char* name) : Argument()
    {
        mType = Code;
        mId = id;
        mName = name;
        if constexpr (Code == STRING)
            mSlot.value = CopyText("");
        else if constexpr (Code == INTDOMAIN)
            mSlot.value = new Tableau<IntInterval*>();
        else
            mSlot.value = V();
        TraceConstruction();
    }

    // Type code, id and name pointer are copied; the value as its class says:
    // an own copy of a text, a new table of the source's items for the entity,
    // interval and numeric tables (none when the source has none), the same
    // pointer for everything else.
    TypedArgument(const TypedArgument& s) : Argument(s) { mSlot.value = CopyOf(s.mSlot.value); }

    // The value only; type code, id and name stay. Owned values are replaced
    // by an own copy of the source's, the old one released; an entity table
    // and every other pointer are shared.
    TypedArgument& operator=(const TypedArgument& s)
    {
        if (this == &s)
            return *this;
        if constexpr (Code == STRING || zk_arg_detail::OwnsTable(Code)) {
            V copy = CopyOf(s.mSlot.value);
            Release(mSlot.value);
            mSlot.value = copy;
        } else if constexpr (Code == ENTITY_TAB) {
            // A table the source made belongs to it alone and dies with it:
            // the destination gets a table of its own instead of sharing it.
            if (s.mSlot.value != nullptr && s.mSlot.value == s.mSlot.made)
                mSlot.value = KeepMade(new Tableau<BasicEntity*>(*s.mSlot.value));
            else
                mSlot.value = s.mSlot.value;
        } else {
            mSlot.value = s.mSlot.value;
        }
        return *this;
    }

    ~TypedArgument()
    {
        if constexpr (Code == STRING || zk_arg_detail::OwnsTable(Code))
            Release(mSlot.value);
        if constexpr (Code == ENTITY_TAB)
            delete mSlot.made;
    }

    // Stores the value. A string is copied. An interval table or a numeric
    // table is taken over: the argument owns it from then on and deletes the
    // table it held before (unless it is the same one). Every other pointer
    // is stored as it is.
    void SetValue(zk_arg_detail::InValue<Code, V> v)
    {
        if constexpr (Code == STRING) {
            char* copy = CopyText(v != nullptr ? v : "");
            std::free(mSlot.value);
            mSlot.value = copy;
        } else if constexpr (zk_arg_detail::OwnsTable(Code)) {
            if (v != mSlot.value)
                delete mSlot.value;
            mSlot.value = v;
        } else {
            mSlot.value = v;
        }
    }

    // What the argument holds, never a copy: its own text for a string, the
    // table pointer for a table.
    V GetValue() const { return mSlot.value; }

protected:
    // Keeps t as the table this argument made (entity tables only), deleting
    // the one it made before.
    V KeepMade(V t)
    {
        if constexpr (Code == ENTITY_TAB) {
            delete mSlot.made;
            mSlot.made = t;
        }
        return t;
    }

    zk_arg_detail::ArgumentSlot<V> mSlot;

private:
    static V CopyOf(V v)
    {
        if constexpr (Code == STRING)
            return CopyText(v);
        else if constexpr (Code == INTDOMAIN || Code == INT_TAB || Code == FLOAT_TAB ||
                           Code == DOUBLE_TAB)
            return v != nullptr ? new std::remove_pointer_t<V>(*v) : nullptr;
        else
            return v;
    }
    static void Release(V v)
    {
        if constexpr (Code == STRING)
            std::free(v);
        else
            delete v;
    }
};

// --- the fourteen typed classes ---

class IntArgument : public TypedArgument<INT, int> {
public:
    using TypedArgument::TypedArgument;
};

class FloatArgument : public TypedArgument<FLOAT, float> {
public:
    using TypedArgument::TypedArgument;
};

class DoubleArgument : public TypedArgument<DOUBLE, double> {
public:
    using TypedArgument::TypedArgument;
};

class StringArgument : public TypedArgument<STRING, char*> {
public:
    using TypedArgument::TypedArgument;
};

class EntityArgument : public TypedArgument<P_ENTITY, BasicEntity*> {
public:
    using TypedArgument::TypedArgument;
};

class EntityTabArgument : public TypedArgument<ENTITY_TAB, Tableau<BasicEntity*>*> {
public:
    using TypedArgument::TypedArgument;
    // A new table holding the source table's entities (none when the source
    // has none); the copy owns that table.
    EntityTabArgument(const EntityTabArgument& s) : TypedArgument(s)
    {
        if (s.mSlot.value != nullptr)
            mSlot.value = KeepMade(new Tableau<BasicEntity*>(*s.mSlot.value));
    }
    EntityTabArgument& operator=(const EntityTabArgument&) = default;
};

class IntDomainArgument : public TypedArgument<INTDOMAIN, Tableau<IntInterval*>*> {
public:
    using TypedArgument::TypedArgument;
    // Appends an interval to the held table (a new one when it holds none).
    void AddValue(IntInterval* interval)
    {
        if (mSlot.value == nullptr)
            mSlot.value = new Tableau<IntInterval*>();
        mSlot.value->push_back(interval);
    }
};

class DescValueSpecArgument : public TypedArgument<P_DESCVALUESPEC, DescValueSpec*> {
public:
    using TypedArgument::TypedArgument;
};

class DescValueSpecTabArgument
    : public TypedArgument<DESCVALUESPEC_TAB, Tableau<DescValueSpec*>*> {
public:
    using TypedArgument::TypedArgument;
};

class IntTabArgument : public TypedArgument<INT_TAB, Tableau<int>*> {
public:
    using TypedArgument::TypedArgument;
};

class FloatTabArgument : public TypedArgument<FLOAT_TAB, Tableau<float>*> {
public:
    using TypedArgument::TypedArgument;
};

class DoubleTabArgument : public TypedArgument<DOUBLE_TAB, Tableau<double>*> {
public:
    using TypedArgument::TypedArgument;
};

class EventArgument : public TypedArgument<P_EVENT, Event*> {
public:
    using TypedArgument::TypedArgument;
};

class DescriptorArgument : public TypedArgument<P_DESCRIPTOR, Descriptor*> {
public:
    using TypedArgument::TypedArgument;
};

// --- dispatch by type code ---

// Whether some typed argument class has this value type (2 to 7, 9, 12, 13,
// 15 to 19).
bool IsArgumentType(int code);

// A new argument of the typed class named by a's type code, made by that
// class's copy constructor.
Argument* CopyArgument(const Argument* a);

// t takes s's value through the assignment of the typed class named by s's
// type code; t must have the same type code.
void AssignArgument(Argument* t, const Argument* s);

// Destroys and frees a as the typed class named by its type code.
void DeleteArgument(Argument* a);

#endif
