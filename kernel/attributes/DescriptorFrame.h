#ifndef ZK_DESCRIPTOR_FRAME_H
#define ZK_DESCRIPTOR_FRAME_H

// DescriptorFrame: what the entity-valued and text descriptor classes (and
// every later typed class built on it) do alike in their four constructors
// and their destructor, written once:
//   - the value type, and the id and name where the form gives them (the
//     name stored by pointer, the caller's text);
//   - one count in Descriptor::_nbConstC / _nbDestC for a constant class,
//     in _nbConstV / _nbDestV for a variable class;
//   - under "-M" one line per construction:
//       "\n+Construction de -<tag>- <address>"                  (default)
//       "\n+Construction de -<tag>- <address> (classe <id>)"    (with an id)
//       "\n+Construction du -<tag>- <name><separator><address>" (with an id and a name)
//       "\n++copy construction de -<tag>- <address> <- <source address>"
//     where the copy line has its own tag (the string variable's copy line
//     says EVD).
// A copy takes the source's identity through the base's copy constructor
// and starts unowned, public, unrecorded (a variable also unplotted, with
// the source's monitor when one is attached).
//
// Traits give: Base (ConstantDescriptor or VariableDescriptor, or a class
// derived from one of them), kValueType,
// kTag, kCopyTag, kSeparator.
//
// Nothing here is virtual; the frame adds no field.

#include <type_traits>

#include "kernel/attributes/ConstantDescriptor.h"
#include "kernel/attributes/VariableDescriptor.h"

enum DescriptorConstructorForm { DESCRIPTOR_DEFAULT_FORM, DESCRIPTOR_ID_FORM, DESCRIPTOR_ID_NAME_FORM };

// The "-M" lines above (nothing without the switch).
void TraceDescriptorConstruction(const char* tag, DescriptorConstructorForm form, const Descriptor* d,
                                 const char* separator);
void TraceDescriptorCopy(const char* tag, const void* copy, const void* source);

// Adds (clock, a copy of text) to d's time series; a descriptor without a
// series records nothing.
void RecordDescriptorText(const Descriptor* d, int clock, const char* text);

template <class Traits>
class DescriptorFrame : public Traits::Base {
public:
    using Base = typename Traits::Base;
    static constexpr bool kIsConstant = std::is_base_of<ConstantDescriptor, Base>::value;

    DescriptorFrame() { Construct(DESCRIPTOR_DEFAULT_FORM, 0, nullptr); }
    explicit DescriptorFrame(int id) { Construct(DESCRIPTOR_ID_FORM, id, nullptr); }
    DescriptorFrame(int id, const char* name) { Construct(DESCRIPTOR_ID_NAME_FORM, id, name); }
    DescriptorFrame(DescriptorFrame const& source) : Base(source)
    {
        if (kIsConstant)
            ++Descriptor::_nbConstC;
        else
            ++Descriptor::_nbConstV;
        TraceDescriptorCopy(Traits::kCopyTag, this, &source);
    }
    ~DescriptorFrame()
    {
        if (kIsConstant)
            ++Descriptor::_nbDestC;
        else
            ++Descriptor::_nbDestV;
    }
    // Assignment copies value parts only: each class writes its own, never
    // through the bases (which refuse it).
    DescriptorFrame& operator=(DescriptorFrame const&) = delete;

private:
    void Construct(DescriptorConstructorForm form, int id, const char* name)
    {
        this->ClassType(Traits::kValueType);
        if (form != DESCRIPTOR_DEFAULT_FORM)
            this->ClassSymbol(id);
        if (form == DESCRIPTOR_ID_NAME_FORM)
            this->ClassName(const_cast<char*>(name));
        if (kIsConstant)
            ++Descriptor::_nbConstC;
        else
            ++Descriptor::_nbConstV;
        TraceDescriptorConstruction(Traits::kTag, form, this, Traits::kSeparator);
    }
};

#endif
