#ifndef ZK_CORE_CONSTANT_DESCRIPTOR_H
#define ZK_CORE_CONSTANT_DESCRIPTOR_H

// The numeric constant attributes: IntConstantDescriptor (INT),
// FloatConstantDescriptor (FLOAT) and DoubleConstantDescriptor (DOUBLE).
//
// The three are one template, NumericConstantDescriptor<Traits>: a value, a
// default and an optional domain (a value specification of the same type,
// owned by the descriptor; null admits every value). The traits hold what
// really differs: the value type, the trace tag, the out-of-domain reporter
// and the time-series item. The int class alone adds a converse function.
//
// Domains:
//   - SetValue reports a value out of the domain (IsOutOfDomain, which for
//     float and double admits 1e-6 around each interval) and ends the run;
//     nothing is stored then;
//   - defaults are never tested against the domain;
//   - IsInDomain uses the exact bounds, in the precision of the type;
//   - without a domain a value is neither in nor out of it.
// A domain handed to SetDomain, or built by SetSubDomain, becomes the
// descriptor's to delete; the one it replaces is not deleted, since a caller
// may still hold it. AddSubDomain on a descriptor without a domain creates
// one (operator IN, the attribute's id).
//
// Copies deep-copy the domain and start with an empty unit; assignment
// between two descriptors of one class copies the value and the domain (and
// for int the converse function), never sharing the domain.

#include "kernel/attributes/ConstantDescriptor.h"
#include "kernel/attributes/DescValueSpec.h"
#include "kernel/attributes/NumericValueTraits.h"

class ConstantDescriptor;

struct IntConstantTraits : NumericValueTraits<int> {
    static constexpr char const* kTag = "ICD";
};

struct FloatConstantTraits : NumericValueTraits<float> {
    static constexpr char const* kTag = "FCD";
};

struct DoubleConstantTraits : NumericValueTraits<double> {
    static constexpr char const* kTag = "DCD";
};

template <class Traits>
class NumericConstantDescriptor : public MonoDimensionalNumericalConstantDescriptor {
public:
    using Value = typename Traits::Value;
    using Domain = typename Traits::Domain;

    // --- construction and destruction ---
    NumericConstantDescriptor();
    explicit NumericConstantDescriptor(int id);
    // The name is stored by pointer (the caller's text).
    NumericConstantDescriptor(int id, char* name);
    NumericConstantDescriptor(NumericConstantDescriptor const& source);
    // Deletes the domain.
    ~NumericConstantDescriptor();
    // Copies the value and a copy of the source's domain.
    NumericConstantDescriptor& operator=(NumericConstantDescriptor const& source);

    // --- value and default ---
    // Domain check, then store.
    void SetValue(Value v)
    {
        if (IsOutOfDomain(v))
            Traits::OutOfDomain(this, v);
        mValue = v;
    }
    Value GetValue() const { return mValue; }
    void SetDefaultValue(Value v) { mDefaultValue = v; }
    Value GetDefaultValue() const { return mDefaultValue; }
    void SetToDefaultValue() { mValue = mDefaultValue; }
    void SetToDefaultValue(Value v) { mDefaultValue = mValue = v; }

    // --- domain ---
    // The descriptor holds domain from then on and deletes it with itself.
    void SetDomain(Domain* domain) { mpDomain = domain; }
    // A new domain IN [low, high] on the attribute's id.
    void SetSubDomain(Value low, Value high);
    // Adds [low, high] to the domain, creating it when there is none.
    void AddSubDomain(Value low, Value high);
    Domain* GetDomain() const { return mpDomain; }
    int IsOutOfDomain(Value v) const { return mpDomain == nullptr ? 0 : mpDomain->IsOutOfDomain(v); }
    int IsInDomain(Value v) const;

    // --- recording ---
    // Adds (clock, v) to the time series; a descriptor without one records
    // nothing.
    void RecordValue(int clock, Value v) const;

private:
    void TraceConstruction(int form) const;

protected:
    // The int class's converse function, as its index in
    // zk_descriptor_converses (Descriptor.h; 0: none). It lies here, before
    // the value, in two bytes that would otherwise pad, in every layout of
    // the family; the float and double classes keep it 0. Copies and
    // assignments take it.
    std::uint16_t mConverse = 0;

private:
    Value mValue;        // 0 after construction
    Value mDefaultValue; // 0 after construction; never tested against the domain
    Domain* mpDomain;      // owned; null admits every value
};

extern template class NumericConstantDescriptor<IntConstantTraits>;
extern template class NumericConstantDescriptor<FloatConstantTraits>;
extern template class NumericConstantDescriptor<DoubleConstantTraits>;

class IntConstantDescriptor : public NumericConstantDescriptor<IntConstantTraits> {
public:
    using NumericConstantDescriptor::NumericConstantDescriptor;

    int GetIntValue() const { return GetValue(); }
    DescIntValueSpec* GetIntDomain() const { return GetDomain(); }
    // Single values, as the interval [v, v].
    using NumericConstantDescriptor::SetSubDomain;
    using NumericConstantDescriptor::AddSubDomain;
    void SetSubDomain(int v) { SetSubDomain(v, v); }
    void AddSubDomain(int v) { AddSubDomain(v, v); }

    // The converse turns an int into a text for the model program; the
    // kernel stores it and never calls it.
    // Not owned; null removes it.
    void AssignConverse(char* (*converse)(int)) { mConverse = zk_descriptor_converses::Intern(converse); }
    // Whether a converse is assigned: its index is its own flag.
    bool HasConverseAssigned() const { return mConverse != 0; }
    char* (*GetConverse() const)(int) { return zk_descriptor_converses::gFunctions[mConverse]; }
};

class FloatConstantDescriptor : public NumericConstantDescriptor<FloatConstantTraits> {
public:
    using NumericConstantDescriptor::NumericConstantDescriptor;

    float GetFloatValue() const { return GetValue(); }
    DescFloatValueSpec* GetFloatDomain() const { return GetDomain(); }
};

class DoubleConstantDescriptor : public NumericConstantDescriptor<DoubleConstantTraits> {
public:
    using NumericConstantDescriptor::NumericConstantDescriptor;

    double GetDoubleValue() const { return GetValue(); }
    DescDoubleValueSpec* GetDoubleDomain() const { return GetDomain(); }
};

#endif
