#ifndef ZK_STRING_DESCRIPTOR_H
#define ZK_STRING_DESCRIPTOR_H

// The text attributes: StringConstantDescriptor and StringVariableDescriptor
// (value type STRING), one template, TextDescriptor, for what they share.
//
// Ownership:
//   - the value and the default are private copies, separate from each other
//     and from the caller's text: every text given as a value or a default is
//     copied on entry and the copy it replaces freed, the new copy being made
//     first, so SetValue(GetStringValue()) keeps the text. The caller may
//     change or free its buffer afterwards;
//   - the domain, a string value specification listing the admitted texts,
//     is owned; the texts handed to SetSubDomain and AddSubDomain are taken
//     over by it (allocated texts, freed with free()). A domain that
//     SetDomain or SetSubDomain replaces is not deleted (a caller may still
//     hold it); AddSubDomain without a domain creates one (operator IN, the
//     attribute's id).
//
// Domain tests compare texts exactly, in the order of the domain's table;
// the domain's operator is not consulted (NOT_IN {"a"} still admits only
// "a"). Without a domain every text is admitted and none is "in" it.
// Defaults are never tested.
//
// The constant tests, then stores. The variable runs its monitor's when-set
// hook (26) first and stores a copy of the body's text, then tests the
// stored text (OutOfStringDomain ends the run), then records it while the
// descriptor is recorded; with the flag 0 the caller's text is tested
// first, stored and recorded, no hook run. Reads run the when-get hook (36)
// unless given the flag 0; the body's text is returned, not stored.
// Neither class plots nor counts changes.
//
// Copies take copies of value and default and a domain of their own (and,
// for the variable, the source's monitor); assignment copies the value and
// the domain.

#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/attributes/DescValueSpec.h"
#include "kernel/attributes/DescriptorFrame.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/DescriptorReporters.h"

struct StringConstantTraits {
    using Base = ConstantDescriptor;
    static constexpr ValueTypeId kValueType = STRING;
    static constexpr const char* kTag = "SCD";
    static constexpr const char* kCopyTag = "SCD";
    static constexpr const char* kSeparator = "\" ";
};

struct StringVariableTraits {
    using Base = VariableDescriptor;
    static constexpr ValueTypeId kValueType = STRING;
    static constexpr const char* kTag = "SVD";
    static constexpr const char* kCopyTag = "EVD";
    static constexpr const char* kSeparator = " : ";
};

template <class Traits>
class TextDescriptor : public DescriptorFrame<Traits> {
public:
    using DescriptorFrame<Traits>::DescriptorFrame;
    TextDescriptor() = default;
    TextDescriptor(TextDescriptor const& source);
    // Frees value and default, deletes the domain.
    ~TextDescriptor();
    TextDescriptor& operator=(TextDescriptor const& source);

    // --- default (copied; no hook, no domain test, no record) ----------------------
    void SetDefaultValue(const char* s) { Replace(mpDefault, s); }
    char* GetDefaultValue() const { return mpDefault; }
    void SetToDefaultValue() { Replace(mpValue, mpDefault); }
    // s may be the held value or default: the value is copied from s first,
    // the default from the value.
    void SetToDefaultValue(const char* s)
    {
        Replace(mpValue, s);
        Replace(mpDefault, mpValue);
    }

    // --- domain --------------------------------------------------------------------
    // Holds domain from then on.
    void SetDomain(DescStringValueSpec* domain) { mpDomain = domain; }
    // A new domain IN {s}; s is taken over.
    void SetSubDomain(char* s);
    // Adds s to the domain; s is taken over.
    void AddSubDomain(char* s);
    DescStringValueSpec* GetStringDomain() const { return mpDomain; }
    int IsInDomain(const char* s) const { return mpDomain != nullptr && mpDomain->IsFound(s) ? 1 : 0; }
    int IsOutOfDomain(const char* s) const { return mpDomain != nullptr && !mpDomain->IsFound(s) ? 1 : 0; }

protected:
    // Makes held a new copy of s, freeing the old one after the copy.
    static void Replace(char*& held, const char* s);

    char* mpValue = CopyText("");            // owned copy; never null
    char* mpDefault = CopyText("");          // owned copy, apart from the value's; never null
    DescStringValueSpec* mpDomain = nullptr; // owned; null admits every text
};

extern template class TextDescriptor<StringConstantTraits>;
extern template class TextDescriptor<StringVariableTraits>;

class StringConstantDescriptor : public TextDescriptor<StringConstantTraits> {
public:
    using TextDescriptor::TextDescriptor;

    // OutOfStringDomain for a text outside the domain (value unchanged);
    // otherwise a copy is stored.
    void SetValue(const char* s)
    {
        if (IsOutOfDomain(s))
            OutOfStringDomain(this, const_cast<char*>(s));
        Replace(mpValue, s);
    }
    // The descriptor's own copy; the caller does not free it.
    char* GetStringValue() const { return mpValue; }
    char* GetValue() const { return mpValue; }

    void RecordValue(int clock, const char* text) const { RecordDescriptorText(this, clock, text); }
};

class StringVariableDescriptor : public TextDescriptor<StringVariableTraits> {
public:
    using TextDescriptor::TextDescriptor;

    void SetValue(const char* s) { Change(s, true); }
    void SetValue(const char* s, int flag) { Change(s, flag != 0); }
    // The descriptor's own copy or the when-get body's text; never freed by
    // the caller.
    char* GetStringValue() const { return Read(true); }
    char* GetStringValue(int flag) const { return Read(flag != 0); }
    char* GetValue() const { return Read(true); }
    char* GetValue(int flag) const { return Read(flag != 0); }

    // Adds (current clock, a copy of text) to the time series.
    void RecordValue(const char* text) const;

private:
    void Change(const char* s, bool monitored);
    char* Read(bool monitored) const;
};

#endif
