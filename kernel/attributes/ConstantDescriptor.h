#ifndef ZK_CONSTANT_DESCRIPTOR_H
#define ZK_CONSTANT_DESCRIPTOR_H

// ConstantDescriptor: the base of every constant attribute class (subclass
// CONSTANT). It adds no field to Descriptor. The typed constant classes
// (CoreConstantDescriptor.h and their siblings) each count their
// constructions in Descriptor::_nbConstC and their destructions in
// _nbDestC, and write under "-M" the lines
//   "\n+Construction de -<tag>- <address>"                 (default)
//   "\n+Construction de -<tag>- <address> (classe <id>)"   (with an id)
//   "\n+Construction du -<tag>- <name>\" <address>"        (with an id and a name)
//   "\n++copy construction de -<tag>- <address> <- <source address>"
// A copy takes the source's subclass, value type, name pointer and id and
// starts unowned, public, unrecorded, without time series or comment.
//
// MonoDimensionalNumericalConstantDescriptor adds the unit text shared by
// the numeric and interval-table constants.

#include "kernel/attributes/Descriptor.h"

class ConstantDescriptor : public Descriptor {
public:
    ConstantDescriptor();
    ~ConstantDescriptor();

    // The value of any constant as text: INT "%d", FLOAT and DOUBLE "%g",
    // STRING the text itself, P_ENTITY the entity's instance name ("no_name"
    // for none), ENTITY_TAB each instance name followed by one blank
    // ("no_name" for an empty or missing table), INT_TAB each element as
    // "%10d" and FLOAT_TAB, DOUBLE_TAB as "%10.5f", each followed by one
    // blank ("no_value" for an empty or missing table); other value types
    // give the empty text. On a descriptor that is not a constant it writes
    // "\nsituation inattendue : appel ConstantDescriptor::ValueToString sur
    // descripteur variable" and a line break on standard output and gives ""
    // (the buffer form leaves the buffer untouched).
    std::string ValueToString();
    // The same text, cut to Descriptor::kValueTextBufferSize bytes.
    void ValueToString(char* buffer);

protected:
    ConstantDescriptor(ConstantDescriptor const& source);
    // The text of ValueToString; false (after the notice) on a variable.
    bool ValueText(std::string* text);
    ConstantDescriptor& operator=(ConstantDescriptor const& source) = default;
};

class MonoDimensionalNumericalConstantDescriptor : public ConstantDescriptor {
public:
    // Empty unit. Under "-M" every constructor, the copy included, first
    // writes "\n+Construction de -MonoDimNumCD- <address>".
    MonoDimensionalNumericalConstantDescriptor();
    // The copy's unit is empty: the unit is not carried over.
    MonoDimensionalNumericalConstantDescriptor(MonoDimensionalNumericalConstantDescriptor const& source);
    ~MonoDimensionalNumericalConstantDescriptor();
    // Descriptors are never assigned through this base: reports
    // UnAuthorizedAssignment and ends the run.
    MonoDimensionalNumericalConstantDescriptor& operator=(
        MonoDimensionalNumericalConstantDescriptor const& source);

    // The unit, "" while none is set.
    char* ClassUnity() const;
    // Releases the held unit and keeps a copy of the text.
    void ClassUnity(char const* unit);

private:
    // 1 while a unit is held (in zk_descriptor_units, Descriptor.h); 0 for
    // the empty unit, which nearly every numeric attribute has.
    std::int8_t mHasUnit;
};

#endif
