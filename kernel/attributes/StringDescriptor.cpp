/*
 * Holds a text value and a text default as separate heap copies, with an optional owned list of
 * admitted texts, for a constant and a variable attribute. Replacing either text goes through
 * Replace, which the header's inline setters call too. The variable's SetValue forms pass through
 * Change and its reads through Read, where the monitored argument decides whether a hook may take
 * part.
 */
#include "kernel/attributes/StringDescriptor.h"

#include <cstdlib>

#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/DescriptorReporters.h"

// --- the shared part ----------------------------------------------------------------

template <class Traits>
TextDescriptor<Traits>::TextDescriptor(TextDescriptor const& source)
    : DescriptorFrame<Traits>(source), mpValue(CopyText(source.mpValue)),
      mpDefault(CopyText(source.mpDefault)),
      mpDomain(source.mpDomain != nullptr ? new DescStringValueSpec(*source.mpDomain) : nullptr)
{
}

template <class Traits>
TextDescriptor<Traits>::~TextDescriptor()
{
    free(mpValue);
    free(mpDefault);
    delete mpDomain;
}

template <class Traits>
TextDescriptor<Traits>& TextDescriptor<Traits>::operator=(TextDescriptor const& source)
{
    if (this == &source)
        return *this;
    // Only the value and the domain are taken; the default and the base part stay the
    // destination's.
    Replace(mpValue, source.mpValue);
    DescStringValueSpec* copy = source.mpDomain != nullptr ? new DescStringValueSpec(*source.mpDomain) : nullptr;
    delete mpDomain;
    mpDomain = copy;
    return *this;
}

template <class Traits>
void TextDescriptor<Traits>::Replace(char*& held, const char* s)
{
    // A null text is stored as "", which keeps the held pointer non-null. Freeing first would
    // leave s dangling when s is the held text itself.
    char* copy = CopyText(s != nullptr ? s : "");
    free(held);
    held = copy;
}

template <class Traits>
void TextDescriptor<Traits>::SetSubDomain(char* s)
{
    mpDomain = new DescStringValueSpec(this->ClassSymbol(), IN, s);
}

template <class Traits>
void TextDescriptor<Traits>::AddSubDomain(char* s)
{
    if (mpDomain == nullptr)
        mpDomain = new DescStringValueSpec(this->ClassSymbol(), IN, s);
    else
        mpDomain->AddSubDomain(s);
}

// The member bodies are visible only here, so another traits type needs its own instantiation
// here.
template class TextDescriptor<StringConstantTraits>;
template class TextDescriptor<StringVariableTraits>;

// --- the variable ---------------------------------------------------------------------

void StringVariableDescriptor::Change(const char* s, bool monitored)
{
    const StringDescValueMonitor* m =
        monitored && mHasMonitor == 1 ? static_cast<const StringDescValueMonitor*>(MonitorPointer()) : nullptr;
    if (m != nullptr && m->HasSet()) {
        // The body decides the text stored; it is tested once stored.
        Replace(mpValue, m->RunWhenSet(this, mpValue, const_cast<char*>(s)));
        if (IsOutOfDomain(mpValue))
            OutOfStringDomain(this, mpValue);
    } else {
        // Tested before storing, so a refused text does not replace the held value.
        if (IsOutOfDomain(s))
            OutOfStringDomain(this, const_cast<char*>(s));
        Replace(mpValue, s);
    }
    // Records the stored text, not s, so a text substituted by the hook is what enters the series.
    if (IsRecorded() != 0)
        RecordValue(mpValue);
}

char* StringVariableDescriptor::Read(bool monitored) const
{
    if (monitored && mHasMonitor == 1) {
        auto* m = static_cast<const StringDescValueMonitor*>(MonitorPointer());
        if (m->HasGet())
            return m->RunWhenGet(const_cast<StringVariableDescriptor*>(this), mpValue);
    }
    return mpValue;
}

void StringVariableDescriptor::RecordValue(const char* text) const
{
    RecordDescriptorText(this, RecordingClock(), text);
}
