#ifndef ZK_TABLE_DESCRIPTOR_H
#define ZK_TABLE_DESCRIPTOR_H

// The attributes whose value is a list: texts (STRING_TAB, constant and
// variable), value specifications (DESCVALUESPEC_TAB, constant and variable)
// and numbers (INT_TAB, FLOAT_TAB, DOUBLE_TAB, constants only). What they
// share is one template, SharedTableDescriptor<Traits>.
//
// Reset by sharing. Unlike the entity and interval tables, these classes
// reset a value to its default by holding the default table itself as value:
// after SetToDefaultValue() the value and the default are one table, and an
// element added to the value is in the default too, until a SetValue,
// SetDefaultValue or SetToDefaultValue(table) parts them again.
//
// Ownership, written once here:
//   - the descriptor owns the tables it holds as value and default, and a
//     text table owns its texts too (private copies, freed with free());
//     value specifications and numbers are not owned by their tables;
//   - a table is released only when neither role holds it any more: giving
//     up one role of a shared table frees nothing;
//   - which replacements release the table replaced is the class's, by its
//     traits (kReleaseOnSetValue, kReleaseOnSetDefault, kReleaseOnReset):
//     a text table releases on every replacement; a number table releases
//     the value SetValue replaces and nothing else; a value-specification
//     table never releases a table it replaces (a caller may still use it);
//   - tables handed to SetValue, SetDefaultValue and SetToDefaultValue(table)
//     are taken over; handing back the very table a role holds keeps it;
//   - destruction releases the value table, then the default, a shared
//     table once;
//   - assignment between two descriptors of one class gives the destination
//     tables of its own (copies, as the copy constructor makes them) and
//     releases the ones replaced, in every class (a value-specification
//     table too, though its SetValue keeps the table it replaces).
// A null value means no value table: reads give null, the adding operations
// start a new one (with room for 10 numbers for the number tables).
//
// None has a domain (every element is admitted), a record or a plot; only
// the value-specification variable runs monitor hooks.

#include <cstdlib>
#include <type_traits>

#include "Tableau.h"
#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/attributes/DescriptorFrame.h"

class DescValueSpec;

// What differs between the seven classes besides their element operations:
// base, value type, trace tags, element type, which tables exist at
// construction and which replacements release.
template <class B, ValueTypeId type, class E, bool valueAtStart, int room, bool releaseOnSetValue,
          bool releaseOnSetDefault, bool releaseOnReset>
struct SharedTableTraits {
    using Base = B;
    using Element = E;
    static constexpr ValueTypeId kValueType = type;
    static constexpr bool kValueAtStart = valueAtStart;             // an empty value table at construction
    static constexpr int kRoom = room;                              // room reserved in a new table
    static constexpr bool kReleaseOnSetValue = releaseOnSetValue;   // SetValue releases the value replaced
    static constexpr bool kReleaseOnSetDefault = releaseOnSetDefault; // SetDefaultValue releases the default replaced
    static constexpr bool kReleaseOnReset = releaseOnReset;         // the SetToDefaultValue forms release
};

struct StringTabConstantTraits
    : SharedTableTraits<ConstantDescriptor, STRING_TAB, char*, true, 0, true, true, true> {
    static constexpr const char* kTag = "StringTabCD";
    static constexpr const char* kCopyTag = "StringTabCD";
    static constexpr const char* kSeparator = " : ";
};
struct StringTabVariableTraits
    : SharedTableTraits<VariableDescriptor, STRING_TAB, char*, true, 0, true, true, true> {
    static constexpr const char* kTag = "StringVD";
    static constexpr const char* kCopyTag = "StringVD";
    static constexpr const char* kSeparator = " : ";
};
struct DescValueSpecTabConstantTraits
    : SharedTableTraits<ConstantDescriptor, DESCVALUESPEC_TAB, DescValueSpec*, false, 0, false, false, false> {
    static constexpr const char* kTag = "DVSTabCD";
    static constexpr const char* kCopyTag = "DVSTabCD";
    static constexpr const char* kSeparator = "\" ";
};
struct DescValueSpecTabVariableTraits
    : SharedTableTraits<VariableDescriptor, DESCVALUESPEC_TAB, DescValueSpec*, false, 0, false, false, false> {
    static constexpr const char* kTag = "EVD";
    static constexpr const char* kCopyTag = "EVD";
    static constexpr const char* kSeparator = " : ";
};
struct IntTabConstantTraits : SharedTableTraits<ConstantDescriptor, INT_TAB, int, false, 10, true, false, false> {
    static constexpr const char* kTag = "IntTabCD";
    static constexpr const char* kCopyTag = "IntTabCD";
    static constexpr const char* kSeparator = "\" ";
    static constexpr const char* kGetElement = "IntTabConstantDescriptor::GetIntValueElement";
    static constexpr const char* kSetElement = "IntTabConstantDescriptor::SetValueElement";
};
struct FloatTabConstantTraits
    : SharedTableTraits<ConstantDescriptor, FLOAT_TAB, float, false, 10, true, false, false> {
    static constexpr const char* kTag = "FloatTabCD";
    static constexpr const char* kCopyTag = "FloatTabCD";
    static constexpr const char* kSeparator = "\" ";
    static constexpr const char* kGetElement = "FloatTabConstantDescriptor::GetFloatValueElement";
    static constexpr const char* kSetElement = "FloatTabConstantDescriptor::SetValueElement";
};
struct DoubleTabConstantTraits
    : SharedTableTraits<ConstantDescriptor, DOUBLE_TAB, double, false, 10, true, false, false> {
    static constexpr const char* kTag = "DoubleTabCD";
    static constexpr const char* kCopyTag = "DoubleTabCD";
    static constexpr const char* kSeparator = "\" ";
    static constexpr const char* kGetElement = "DoubleTabConstantDescriptor::GetDoubleValueElement";
    static constexpr const char* kSetElement = "DoubleTabConstantDescriptor::SetValueElement";
};

template <class Traits>
class SharedTableDescriptor : public DescriptorFrame<Traits> {
public:
    using Element = typename Traits::Element;
    using Table = Tableau<Element>;
    static constexpr bool kOwnsElements = std::is_same<Element, char*>::value;

    SharedTableDescriptor() { Start(); }
    explicit SharedTableDescriptor(int id) : DescriptorFrame<Traits>(id) { Start(); }
    SharedTableDescriptor(int id, const char* name) : DescriptorFrame<Traits>(id, name) { Start(); }
    // Tables of the copy's own with the same elements (copies of the texts),
    // made where the source has them; a number table without a default gets
    // an empty one. A shared source gives two tables of equal content.
    SharedTableDescriptor(SharedTableDescriptor const& source);
    // Releases the value table, then the default, a shared table once.
    ~SharedTableDescriptor()
    {
        Table* value = mpValue;
        Table* byDefault = mpDefault;
        mpValue = mpDefault = nullptr;
        Drop(value, byDefault, true);
    }
    // Copies the value part as the copy constructor makes it: the value
    // table (texts copied) and, for the number tables, the default too
    // (kAssignsDefault). The tables replaced are released, a table still
    // held in the other role excepted. Identity, flags and monitor stay the
    // destination's.
    SharedTableDescriptor& operator=(SharedTableDescriptor const& source);
    static constexpr bool kAssignsDefault = Traits::kRoom > 0;

    // --- default -------------------------------------------------------------------------
    void SetDefaultValue(Table* t)
    {
        Table* old = mpDefault;
        mpDefault = t;
        Drop(old, nullptr, Traits::kReleaseOnSetDefault);
    }
    // The default table itself, not a copy.
    Table* GetDefaultValue() const { return mpDefault; }
    // The value becomes the default table itself.
    void SetToDefaultValue()
    {
        Table* old = mpValue;
        mpValue = mpDefault;
        Drop(old, nullptr, Traits::kReleaseOnReset);
    }
    // The value and the default become t.
    void SetToDefaultValue(Table* t)
    {
        Table* oldValue = mpValue;
        Table* oldDefault = mpDefault;
        mpValue = mpDefault = t;
        Drop(oldValue, oldDefault, Traits::kReleaseOnReset);
    }

    // --- value ----------------------------------------------------------------------------
    // Empties the value table, when there is one; a text table frees the
    // texts it drops.
    void ClearValues()
    {
        if (mpValue == nullptr)
            return;
        ReleaseElements(mpValue);
        mpValue->erase();
    }

    // --- domain: none, every element is admitted -----------------------------------------
    int IsInDomain(Element) const { return 1; }
    int IsOutOfDomain(Element) const { return 0; }

protected:
    // t becomes the value; the table held is released by the class's rule.
    void TakeValue(Table* t)
    {
        Table* old = mpValue;
        mpValue = t;
        Drop(old, nullptr, Traits::kReleaseOnSetValue);
    }
    // The value table, made when there is none.
    Table& Held()
    {
        if (mpValue == nullptr)
            mpValue = new Table(Traits::kRoom);
        return *mpValue;
    }
    // Gives up both tables as value and default, then, when release, frees
    // each (a and then b) that neither role holds any more.
    void Drop(Table* a, Table* b, bool release)
    {
        if (release) {
            ReleaseUnlessHeld(a);
            if (b != a)
                ReleaseUnlessHeld(b);
        }
    }
    void ReleaseUnlessHeld(Table* t)
    {
        if (t == nullptr || t == mpValue || t == mpDefault)
            return;
        ReleaseElements(t);
        delete t;
    }
    // Frees the texts of a text table, from the last to the first.
    static void ReleaseElements(Table* t)
    {
        if constexpr (kOwnsElements) {
            for (int i = t->size() - 1; i >= 0; --i)
                free((*t)[i]);
        }
    }
    static Table* CopyTable(const Table* t);

    Table* mpValue = nullptr;   // owned (see above); null: no value table
    Table* mpDefault = nullptr; // owned; may be the value table itself

private:
    void Start()
    {
        mpValue = Traits::kValueAtStart ? new Table() : nullptr;
        mpDefault = new Table(Traits::kRoom);
    }
};

// --- texts ------------------------------------------------------------------------------------

template <class Traits>
class TextTabDescriptor : public SharedTableDescriptor<Traits> {
public:
    using typename SharedTableDescriptor<Traits>::Table;
    using SharedTableDescriptor<Traits>::SharedTableDescriptor;

    // t becomes the value, its texts the descriptor's; the table held is
    // released with its texts unless it is the default.
    void SetValue(Table* t) { this->TakeValue(t); }
    // Takes s over: a copy of s is appended unless an equal text is held
    // (a table is made when there is none), then s is freed.
    void AddValueElement(char* s);
    // Takes s over: the first held text equal to s is removed and freed,
    // then s is freed.
    void RemoveValue(char* s);
    // Gives up the value table: freed with its texts, from the last to the
    // first, unless it is also the default, which keeps it whole.
    void DepthDeleteValue()
    {
        Table* old = this->mpValue;
        this->mpValue = nullptr;
        this->ReleaseUnlessHeld(old);
    }
    // The same for the default table.
    void DepthDeleteDefaultValue()
    {
        Table* old = this->mpDefault;
        this->mpDefault = nullptr;
        this->ReleaseUnlessHeld(old);
    }
    Table* GetStringTabValue() const { return this->mpValue; }
    // The same table under the name every typed class shares.
    Table* GetValue() const { return this->mpValue; }
};

class StringTabConstantDescriptor : public TextTabDescriptor<StringTabConstantTraits> {
public:
    using TextTabDescriptor::TextTabDescriptor;
};

class StringTabVariableDescriptor : public TextTabDescriptor<StringTabVariableTraits> {
public:
    using TextTabDescriptor::TextTabDescriptor;
    using TextTabDescriptor::SetValue;
    using TextTabDescriptor::GetStringTabValue;
    // No monitor: the flag changes nothing (no text is ever out of domain).
    void SetValue(Table* t, int) { SetValue(t); }
    Table* GetStringTabValue(int) const { return mpValue; }
    using TextTabDescriptor::GetValue;
    Table* GetValue(int) const { return mpValue; }
};

// --- value specifications ----------------------------------------------------------------------

class DescValueSpecTabConstantDescriptor : public SharedTableDescriptor<DescValueSpecTabConstantTraits> {
public:
    using SharedTableDescriptor::SharedTableDescriptor;

    // t becomes the value; the table held is not released.
    void SetValue(Table* t) { TakeValue(t); }
    // Appended, even when already held (a table is made when there is none).
    void AddValueElement(DescValueSpec* s) { Held().push_back(s); }
    // The first occurrence is removed; nothing without a value table.
    void RemoveValue(DescValueSpec* s)
    {
        if (mpValue != nullptr)
            mpValue->remove_first(s);
    }
    Table* GetDescValueSpecTabValue() const { return mpValue; }
    Table* GetValue() const { return mpValue; }
};

// The variable runs its monitor's hooks (when-set 27, when-get 37, when-add
// 42, when-remove 44) in its forms without flag and with a non-zero flag;
// the flag 0 runs none. A hook runs only while a monitor is attached and
// has that hook. Unlike the constant, it adds a specification only once.
// What the hooks return:
//   - when-set: the table that becomes the value (the table held before is
//     not released);
//   - when-get: the table returned, not stored;
//   - when-add, when-remove: the value specification added or removed in
//     place of the caller's.
// ClearValues runs no hook: with a when-set or when-remove hook active it
// warns (MonitorNotSupportedForEraseDescValueSpecTabDescriptor, under
// "-Warn") and empties the table all the same.
class DescValueSpecTabVariableDescriptor : public SharedTableDescriptor<DescValueSpecTabVariableTraits> {
public:
    using SharedTableDescriptor::SharedTableDescriptor;

    void SetValue(Table* t) { SetTable(t, true); }
    void SetValue(Table* t, int flag) { SetTable(t, flag != 0); }
    void AddValueElement(DescValueSpec* s) { Add(s, true); }
    void AddValueElement(DescValueSpec* s, int flag) { Add(s, flag != 0); }
    void RemoveValue(DescValueSpec* s) { Remove(s, true); }
    void RemoveValue(DescValueSpec* s, int flag) { Remove(s, flag != 0); }
    Table* GetDescValueSpecTabValue() const { return Read(true); }
    Table* GetDescValueSpecTabValue(int flag) const { return Read(flag != 0); }
    Table* GetValue() const { return Read(true); }
    Table* GetValue(int flag) const { return Read(flag != 0); }
    void ClearValues();

private:
    // The monitor while one is attached, else null.
    const DescValueSpecTabDescValueMonitor* Monitor() const
    {
        return mHasMonitor == 1 ? static_cast<const DescValueSpecTabDescValueMonitor*>(MonitorPointer()) : nullptr;
    }
    void SetTable(Table* t, bool monitored);
    void Add(DescValueSpec* s, bool monitored);
    void Remove(DescValueSpec* s, bool monitored);
    Table* Read(bool monitored) const;
};

// --- numbers -------------------------------------------------------------------------------------

template <class Traits>
class NumberTabConstantDescriptor : public SharedTableDescriptor<Traits> {
public:
    using typename SharedTableDescriptor<Traits>::Element;
    using typename SharedTableDescriptor<Traits>::Table;
    using SharedTableDescriptor<Traits>::SharedTableDescriptor;

    // t becomes the value; the table held is deleted unless it is the
    // default.
    void SetValue(Table* t) { this->TakeValue(t); }
    // Appended (a table with room for 10 is made when there is none).
    void AddValueElement(Element v) { this->Held().push_back(v); }
    // Written at index i (a table is made when there is none); an index
    // outside the table is reported through TabIndexOutOfRange.
    void SetValueElement(int i, Element v);
    // The element at index i; an index outside the table, or no table, is
    // reported through TabIndexOutOfRange.
    Element GetValueElement(int i) const;
    // The value table (null when there is none).
    Table* GetValue() const { return this->mpValue; }
};

class IntTabConstantDescriptor : public NumberTabConstantDescriptor<IntTabConstantTraits> {
public:
    using NumberTabConstantDescriptor::NumberTabConstantDescriptor;
    Table* GetIntTabValue() const { return mpValue; }
    int GetIntValueElement(int i) const { return GetValueElement(i); }
};

class FloatTabConstantDescriptor : public NumberTabConstantDescriptor<FloatTabConstantTraits> {
public:
    using NumberTabConstantDescriptor::NumberTabConstantDescriptor;
    Table* GetFloatTabValue() const { return mpValue; }
    float GetFloatValueElement(int i) const { return GetValueElement(i); }
};

class DoubleTabConstantDescriptor : public NumberTabConstantDescriptor<DoubleTabConstantTraits> {
public:
    using NumberTabConstantDescriptor::NumberTabConstantDescriptor;
    Table* GetDoubleTabValue() const { return mpValue; }
    double GetDoubleValueElement(int i) const { return GetValueElement(i); }
};

extern template class SharedTableDescriptor<StringTabConstantTraits>;
extern template class SharedTableDescriptor<StringTabVariableTraits>;
extern template class SharedTableDescriptor<DescValueSpecTabConstantTraits>;
extern template class SharedTableDescriptor<DescValueSpecTabVariableTraits>;
extern template class SharedTableDescriptor<IntTabConstantTraits>;
extern template class SharedTableDescriptor<FloatTabConstantTraits>;
extern template class SharedTableDescriptor<DoubleTabConstantTraits>;
extern template class TextTabDescriptor<StringTabConstantTraits>;
extern template class TextTabDescriptor<StringTabVariableTraits>;
extern template class NumberTabConstantDescriptor<IntTabConstantTraits>;
extern template class NumberTabConstantDescriptor<FloatTabConstantTraits>;
extern template class NumberTabConstantDescriptor<DoubleTabConstantTraits>;

#endif
