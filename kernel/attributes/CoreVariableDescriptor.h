#ifndef ZK_CORE_VARIABLE_DESCRIPTOR_H
#define ZK_CORE_VARIABLE_DESCRIPTOR_H

// The numeric variable attributes: IntVariableDescriptor (INT),
// FloatVariableDescriptor (FLOAT) and DoubleVariableDescriptor (DOUBLE).
//
// The three are one template, NumericVariableDescriptor<Self, Traits>: a
// value, a default and an optional domain (a value specification of the same
// type, owned; null admits every value). The traits hold what really
// differs: the value type, the monitor class and its hooks, the trace tag
// and the lines each constructor writes, the out-of-domain reporter and the
// time-series item. The int class adds the converse function (recorded in
// place of the number) and the increments. Self is the named class, so that
// the shared code records through the int class's own RecordValue.
//
// Every change (SetValue, and for int the increments) runs, in this order:
//   1. the monitor's when-set hook, when a monitor is attached and its hook
//      is active (not in the forms given the flag 0); its result replaces
//      the value;
//   2. the domain test (OutOfIntDomain ... ends the run), made on the value
//      about to be stored, so a value chosen by SetValue's hook is tested
//      too. An increment tests its candidate before the hook instead, and
//      stores the hook's result without testing it;
//   3. the store;
//   4. the record at the current clock, while the descriptor is recorded and
//      has a time series (without one nothing is recorded);
//   5. in libzk_ui, the plot and the change count (VariableDescriptor).
// Reads run the when-get hook the same way (not with the flag 0); the value
// stored never changes by a read. Defaults only store: no hook, no domain
// test, no record, no plot, no count.
//
// With nothing attached, nothing bounded and nothing recorded, a change is
// three flag tests, one null test and one store, and allocates nothing.

#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/attributes/DescValueSpec.h"
#include "kernel/attributes/NumericValueTraits.h"
#include "kernel/attributes/VariableDescriptor.h"

class DescTimeSeries;

struct IntVariableTraits : NumericValueTraits<int> {
    using Monitor = IntDescValueMonitor;
    static constexpr const char* kTag = "IVD";
    // Which constructors write their own line under "-M" (the int class is
    // quiet in its default and (id, name) constructors and adds its name and
    // value to its copy line).
    static constexpr bool kTracesDefault = false;
    static constexpr bool kTracesIdName = false;
    static constexpr bool kCopyTraceShowsValue = true;
    static void PrintValue(int v);
};

struct FloatVariableTraits : NumericValueTraits<float> {
    using Monitor = FloatDescValueMonitor;
    static constexpr const char* kTag = "FVD";
    static constexpr bool kTracesDefault = true;
    static constexpr bool kTracesIdName = true;
    static constexpr bool kCopyTraceShowsValue = false;
    static void PrintValue(float v);
};

struct DoubleVariableTraits : NumericValueTraits<double> {
    using Monitor = DoubleDescValueMonitor;
    static constexpr const char* kTag = "DVD";
    static constexpr bool kTracesDefault = true;
    static constexpr bool kTracesIdName = true;
    static constexpr bool kCopyTraceShowsValue = false;
    static void PrintValue(double v);
};

// The clock that stamps a record: the current simulation's, or the clock of
// the last simulation when none is current (a final record made after the
// simulation was deleted).
int RecordingClock();

template <class Self, class Traits>
class NumericVariableDescriptor : public MonoDimensionalNumericalVariableDescriptor {
public:
    using Value = typename Traits::Value;
    using Domain = typename Traits::Domain;
    using Monitor = typename Traits::Monitor;

    // --- construction and destruction -------------------------------------
    // Value 0, default 0, no domain; counted in _nbConstV and traced under
    // "-M" as the traits say.
    NumericVariableDescriptor();
    explicit NumericVariableDescriptor(int id);
    // The name is stored by pointer (the caller's text).
    NumericVariableDescriptor(int id, const char* name);
    // Value, default, a domain of its own and the source's monitor when one
    // is attached; unowned, unrecorded, not plotted, empty unit.
    NumericVariableDescriptor(NumericVariableDescriptor const& source);
    // Counts in _nbDestV and deletes the domain.
    ~NumericVariableDescriptor();
    // Copies the value and a copy of the source's domain; identity, flags,
    // monitor, plotting state, default, series and unit stay.
    NumericVariableDescriptor& operator=(NumericVariableDescriptor const& source);

    // --- value --------------------------------------------------------------
    // Monitored set (steps 1 to 5 above).
    void SetValue(Value v) { Change(v, true, false); }
    // Flag 0: without the monitor; any other flag: as SetValue(v).
    void SetValue(Value v, int flag) { Change(v, flag != 0, false); }
    // The value through the when-get hook when one is active.
    Value GetValue() const { return ReadValue(true); }
    // Flag 0: the stored value; any other flag: as GetValue().
    Value GetValue(int flag) const { return ReadValue(flag != 0); }

    // --- default (no hook, no domain test, no record, no plot) ------------------
    void SetDefaultValue(Value v) { mDefaultValue = v; }
    Value GetDefaultValue() const { return mDefaultValue; }
    void SetToDefaultValue() { mValue = mDefaultValue; }
    void SetToDefaultValue(Value v) { mDefaultValue = mValue = v; }

    // --- domain -------------------------------------------------------------------
    // The descriptor holds domain from then on and deletes it with itself; the
    // domain it replaces is not deleted (a caller may still hold it).
    void SetDomain(Domain* domain) { mpDomain = domain; }
    // A new domain IN [low, high] on the attribute's id.
    void SetSubDomain(Value low, Value high);
    // Adds [low, high] to the domain, creating it (IN, the attribute's id)
    // when there is none.
    void AddSubDomain(Value low, Value high);
    Domain* GetDomain() const { return mpDomain; }
    // 0 without a domain; otherwise the value specification's test (float and
    // double admit 1e-6 around each interval).
    int IsOutOfDomain(Value v) const { return mpDomain == nullptr ? 0 : mpDomain->IsOutOfDomain(v); }
    // 0 without a domain; otherwise 1 when an interval holds v, bounds exact.
    int IsInDomain(Value v) const;

    // --- recording ------------------------------------------------------------------
    // Adds (clock, v) to the time series at the current clock; a descriptor
    // without a series records nothing.
    void RecordValue(Value v);

protected:
    // Runs one change: the when-set hook when monitored, the domain test of
    // what is to be stored (skipped when the caller tested the candidate
    // itself: an increment's hook answer is stored without a second test),
    // the store, the record and, in libzk_ui, the plot and the count.
    void Change(Value v, bool monitored, bool candidateTested)
    {
        if (monitored && mHasMonitor == 1) {
            const Monitor* m = static_cast<const Monitor*>(MonitorPointer());
            if (m->HasSet())
                v = m->RunWhenSet(this, mValue, v);
        }
        if (!candidateTested && mpDomain != nullptr && mpDomain->IsOutOfDomain(v))
            Traits::OutOfDomain(this, v);
        mValue = v;
        if (IsRecorded() != 0)
            static_cast<Self*>(this)->RecordValue(v);
        PlotAndCountChange();
    }
    Value ReadValue(bool monitored) const
    {
        if (monitored && mHasMonitor == 1) {
            const Monitor* m = static_cast<const Monitor*>(MonitorPointer());
            if (m->HasGet())
                return m->RunWhenGet(const_cast<NumericVariableDescriptor*>(this), mValue);
        }
        return mValue;
    }

    // The int class's converse function, as its index in
    // zk_descriptor_converses (Descriptor.h; 0: none). It lies here, before
    // the value, in two bytes that would otherwise pad, in every layout of
    // the family; the float and double classes keep it 0. Copies and
    // assignments take it.
    std::uint16_t mConverse = 0;
    Value mValue;        // 0 after construction
    Value mDefaultValue; // 0 after construction; never tested against the domain
    Domain* mpDomain;      // owned; null admits every value
};

class IntVariableDescriptor;
class FloatVariableDescriptor;
class DoubleVariableDescriptor;
extern template class NumericVariableDescriptor<IntVariableDescriptor, IntVariableTraits>;
extern template class NumericVariableDescriptor<FloatVariableDescriptor, FloatVariableTraits>;
extern template class NumericVariableDescriptor<DoubleVariableDescriptor, DoubleVariableTraits>;

class IntVariableDescriptor : public NumericVariableDescriptor<IntVariableDescriptor, IntVariableTraits> {
public:
    using NumericVariableDescriptor::NumericVariableDescriptor;
    // Copies take the converse function (the family's copy and assignment).

    int GetIntValue() const { return GetValue(); }
    int GetIntValue(int flag) const { return GetValue(flag); }
    DescIntValueSpec* GetIntDomain() const { return GetDomain(); }
    // Single values, as the interval [v, v].
    using NumericVariableDescriptor::AddSubDomain;
    using NumericVariableDescriptor::SetSubDomain;
    void SetSubDomain(int v) { SetSubDomain(v, v); }
    void AddSubDomain(int v) { AddSubDomain(v, v); }

    // --- increments: the candidate (value + 1, - 1, + delta, - delta) is
    // tested against the domain, then goes through the when-set hook (not
    // with the flag 0), whose result is stored without a second test,
    // recorded and plotted as by SetValue ---
    void IncrValue() { ChangeBy(1, 1); }
    void IncrValue(int flag) { ChangeBy(1, flag); }
    void DecrValue() { ChangeBy(-1, 1); }
    void DecrValue(int flag) { ChangeBy(-1, flag); }
    void IncreaseValue(int delta) { ChangeBy(delta, 1); }
    void IncreaseValue(int delta, int flag) { ChangeBy(delta, flag); }
    void DecreaseValue(int delta) { ChangeBy(-delta, 1); }
    void DecreaseValue(int delta, int flag) { ChangeBy(-delta, flag); }

    // --- converse: while assigned, records carry the function's text in
    // place of the number (the series keeps its own copy) ---
    // Not owned; null removes it.
    void AssignConverse(char* (*converse)(int)) { mConverse = zk_descriptor_converses::Intern(converse); }
    // 1 while a converse is assigned: its index is its own flag.
    int HasConverseAssigned() const { return mConverse != 0 ? 1 : 0; }
    char* (*GetConverse() const)(int) { return zk_descriptor_converses::gFunctions[mConverse]; }

    // Records the number, or the converse's text when one is assigned.
    void RecordValue(int v);

private:
    void ChangeBy(int delta, int flag)
    {
        int candidate = mValue + delta;
        if (mpDomain != nullptr && mpDomain->IsOutOfDomain(candidate))
            IntVariableTraits::OutOfDomain(this, candidate);
        Change(candidate, flag != 0, true);
    }
};

class FloatVariableDescriptor
    : public NumericVariableDescriptor<FloatVariableDescriptor, FloatVariableTraits> {
public:
    using NumericVariableDescriptor::NumericVariableDescriptor;

    float GetFloatValue() const { return GetValue(); }
    float GetFloatValue(int flag) const { return GetValue(flag); }
    DescFloatValueSpec* GetFloatDomain() const { return GetDomain(); }
};

class DoubleVariableDescriptor
    : public NumericVariableDescriptor<DoubleVariableDescriptor, DoubleVariableTraits> {
public:
    using NumericVariableDescriptor::NumericVariableDescriptor;

    double GetDoubleValue() const { return GetValue(); }
    double GetDoubleValue(int flag) const { return GetValue(flag); }
    DescDoubleValueSpec* GetDoubleDomain() const { return GetDomain(); }
};

#endif
