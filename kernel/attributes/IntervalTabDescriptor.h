#ifndef ZK_INTERVAL_TAB_DESCRIPTOR_H
#define ZK_INTERVAL_TAB_DESCRIPTOR_H

// The interval-table attributes: a value that is a set of numbers, kept as a
// table of closed intervals (the time windows of a resource, the delay
// windows of an activity). Six classes, constant and variable for int, float
// and double bounds (value types INTDOMAIN, FLOATDOMAIN, DOUBLEDOMAIN), one
// template, IntervalTabDescriptor<Traits>.
//
// Layout and ownership:
//   - a value table and a default table, both owned, empty at construction;
//   - each table owns its intervals: a table handed to SetValue,
//     SetDefaultValue or SetToDefaultValue(table) is taken over with its
//     intervals, and the table it replaces is deleted with its own. So a
//     reset (SetToDefaultValue) and a copy of the descriptor copy the
//     intervals, and no interval is ever held by two tables: the value and
//     the default change independently;
//   - assigning one descriptor to another of its class copies the value
//     table the same way (intervals included) and nothing else;
//   - a constant left without a value table (SetValue(null)) reads as empty
//     and gets a new table from its next addition. A variable always holds a
//     table: it is handed a table, never null.
// Intervals keep the order the operations leave them in: AddValueElement
// appends, InsertValueElement inserts after every interval whose lower bound
// is not greater than the new one's. Nothing is merged, split or sorted.
// Membership asks each interval in turn, with the exact bounds, in the
// precision of the class (single precision for float). An inverted interval
// ends the run through BadIntervalBounds before the table changes.
//
// None has a domain, a record or a monitor: the forms with a flag (the
// variables', and the float and double constants') act as the forms without.

#include <cassert>
#include <type_traits>

#include "Tableau.h"
#include "kernel/attributes/DescriptorFrame.h"
#include "kernel/attributes/Interval.h"

// What differs between the six classes: base, interval type and value type;
// each class adds its trace tag. Constants write "\" " between their name
// and address in their trace, variables " : ".
template <class B, class I, ValueTypeId type>
struct IntervalTabTraits {
    using Base = B;
    using Interval = I;
    static constexpr ValueTypeId kValueType = type;
    static constexpr const char* kSeparator =
        std::is_base_of<ConstantDescriptor, B>::value ? "\" " : " : ";
};
using IntervalConstantBase = MonoDimensionalNumericalConstantDescriptor;
using IntervalVariableBase = MonoDimensionalNumericalVariableDescriptor;

struct IntDomainConstantTraits : IntervalTabTraits<IntervalConstantBase, IntInterval, INTDOMAIN> {
    static constexpr const char* kTag = "IntDomCD";
    static constexpr const char* kCopyTag = kTag;
};
struct FloatDomainConstantTraits : IntervalTabTraits<IntervalConstantBase, FloatInterval, FLOATDOMAIN> {
    static constexpr const char* kTag = "FloatDomCD";
    static constexpr const char* kCopyTag = kTag;
};
struct DoubleDomainConstantTraits : IntervalTabTraits<IntervalConstantBase, DoubleInterval, DOUBLEDOMAIN> {
    static constexpr const char* kTag = "DoubleDomCD";
    static constexpr const char* kCopyTag = kTag;
};
struct IntDomainVariableTraits : IntervalTabTraits<IntervalVariableBase, IntInterval, INTDOMAIN> {
    static constexpr const char* kTag = "IntDomVD";
    static constexpr const char* kCopyTag = kTag;
};
struct FloatDomainVariableTraits : IntervalTabTraits<IntervalVariableBase, FloatInterval, FLOATDOMAIN> {
    static constexpr const char* kTag = "FloatDomVD";
    static constexpr const char* kCopyTag = kTag;
};
struct DoubleDomainVariableTraits : IntervalTabTraits<IntervalVariableBase, DoubleInterval, DOUBLEDOMAIN> {
    static constexpr const char* kTag = "DoubleDomVD";
    static constexpr const char* kCopyTag = kTag;
};

template <class Traits>
class IntervalTabDescriptor : public DescriptorFrame<Traits> {
public:
    using Interval = typename Traits::Interval;
    using Bound = decltype(Interval::low);
    using Table = Tableau<Interval*>;

    using DescriptorFrame<Traits>::DescriptorFrame;
    IntervalTabDescriptor() = default;
    // New tables holding copies of the source's intervals.
    IntervalTabDescriptor(IntervalTabDescriptor const& source);
    // Deletes both tables with their intervals.
    ~IntervalTabDescriptor();
    // Copies the value only: the destination's value becomes a new table of
    // copies of the source's intervals, and the table it held is deleted with
    // its own. Identity, flags, unit and default stay the destination's.
    IntervalTabDescriptor& operator=(IntervalTabDescriptor const& source);

    // --- value ------------------------------------------------------------------
    // Takes t over (with its intervals); the table held is deleted, unless
    // it is t. A variable is handed a table, never null.
    void SetValue(Table* t)
    {
        assert(this->kIsConstant || t != nullptr);
        Replace(mpValue, t);
    }
    void SetValue(Table* t, int) { SetValue(t); }
    // Appends [low, high].
    void AddValueElement(Bound low, Bound high);
    // Inserts [low, high] before the first interval whose lower bound is
    // greater than low, or at the end.
    void InsertValueElement(Bound low, Bound high);
    // 1 when an interval of the value holds v, bounds included; 0 without a
    // value table.
    int IsInValue(Bound v) const;
    // The value table under the name every typed class shares (the attribute
    // store's typed access reads it so); the flag changes nothing.
    Table* GetValue() const { return mpValue; }
    Table* GetValue(int) const { return mpValue; }

    // --- default -------------------------------------------------------------------
    void SetDefaultValue(Table* t) { Replace(mpDefault, t); }
    Table* GetDefaultValue() const { return mpDefault; }
    // The value becomes a new table of copies of the default's intervals.
    void SetToDefaultValue() { Replace(mpValue, CopyTable(mpDefault)); }
    // Takes t over as default; the value becomes a copy of it.
    void SetToDefaultValue(Table* t)
    {
        Replace(mpDefault, t);
        SetToDefaultValue();
    }

protected:
    Table* Value() const { return mpValue; }

private:
    // The value table, made when there is none.
    Table& Held()
    {
        if (mpValue == nullptr)
            mpValue = new Table();
        return *mpValue;
    }
    static void Replace(Table*& held, Table* t)
    {
        if (t != held)
            DeleteTable(held);
        held = t;
    }
    static Table* CopyTable(const Table* t);
    static void DeleteTable(Table* t);

    Table* mpValue = new Table();   // owned with its intervals; null only after SetValue(null)
    Table* mpDefault = new Table(); // owned with its intervals
};

extern template class IntervalTabDescriptor<IntDomainConstantTraits>;
extern template class IntervalTabDescriptor<FloatDomainConstantTraits>;
extern template class IntervalTabDescriptor<DoubleDomainConstantTraits>;
extern template class IntervalTabDescriptor<IntDomainVariableTraits>;
extern template class IntervalTabDescriptor<FloatDomainVariableTraits>;
extern template class IntervalTabDescriptor<DoubleDomainVariableTraits>;

// --- the named classes: the value read under its family's name -----------------------

class IntDomainConstantDescriptor : public IntervalTabDescriptor<IntDomainConstantTraits> {
public:
    using IntervalTabDescriptor::IntervalTabDescriptor;
    using IntervalTabDescriptor::AddValueElement;
    // Appends [v, v].
    void AddValueElement(int v) { AddValueElement(v, v); }
    Table* GetIntDomainValue() const { return Value(); }
};

class FloatDomainConstantDescriptor : public IntervalTabDescriptor<FloatDomainConstantTraits> {
public:
    using IntervalTabDescriptor::IntervalTabDescriptor;
    Table* GetFloatDomainValue() const { return Value(); }
    Table* GetFloatDomainValue(int) const { return Value(); }
};

class DoubleDomainConstantDescriptor : public IntervalTabDescriptor<DoubleDomainConstantTraits> {
public:
    using IntervalTabDescriptor::IntervalTabDescriptor;
    Table* GetDoubleDomainValue() const { return Value(); }
    Table* GetDoubleDomainValue(int) const { return Value(); }
};

class IntDomainVariableDescriptor : public IntervalTabDescriptor<IntDomainVariableTraits> {
public:
    using IntervalTabDescriptor::IntervalTabDescriptor;
    using IntervalTabDescriptor::AddValueElement;
    void AddValueElement(int v) { AddValueElement(v, v); }
    Table* GetIntDomainValue() const { return Value(); }
    Table* GetIntDomainValue(int) const { return Value(); }
};

class FloatDomainVariableDescriptor : public IntervalTabDescriptor<FloatDomainVariableTraits> {
public:
    using IntervalTabDescriptor::IntervalTabDescriptor;
    Table* GetFloatDomainValue() const { return Value(); }
    Table* GetFloatDomainValue(int) const { return Value(); }
};

class DoubleDomainVariableDescriptor : public IntervalTabDescriptor<DoubleDomainVariableTraits> {
public:
    using IntervalTabDescriptor::IntervalTabDescriptor;
    Table* GetDoubleDomainValue() const { return Value(); }
    Table* GetDoubleDomainValue(int) const { return Value(); }
};

#endif
