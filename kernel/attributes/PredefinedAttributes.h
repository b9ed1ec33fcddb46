#ifndef ZK_PREDEFINED_ATTRIBUTES_H
#define ZK_PREDEFINED_ATTRIBUTES_H

// The kernel's predefined attributes: nine constants (ids 1 to 9) and six
// variables (ids 12 to 17) that the layers above add to their classes by
// constructing the class and adding the object to an entity. Every
// descripted entity carries InstantAttribute (id 2) and CurrentElementIndex
// (id 12); the others exist only where a class adds them.
//
// Each class only fixes, in its constructor, its id, its name (a text of the
// kernel, kept by pointer) and, for three of them, a default; it adds no
// field and no operation, so that it is copied, recorded and deleted as its
// base class. The rows below (PredefinedAttributes.cpp) hold what each
// fixes; PredefinedAttribute<Base, row> builds the base with the id and the
// name, then under "-M" writes the row's trace line and the address.

#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/EntityVariableDescriptor.h"
#include "kernel/attributes/IntervalTabDescriptor.h"
#include "kernel/attributes/StringDescriptor.h"
#include "kernel/attributes/TableDescriptor.h"

// Descriptor ids of the predefined attributes.
constexpr int Z_TYPE_ATTRIBUTE = 1;
constexpr int Z_INSTANT_ATTRIBUTE = 2;
constexpr int Z_DESCRIPTOR_ID_ATTRIBUTE = 3;
constexpr int Z_DESCRIPTOR_NAME_ATTRIBUTE = 4;
constexpr int Z_ENTITY_ID_ATTRIBUTE = 5;
constexpr int Z_ENTITY_NAME_ATTRIBUTE = 6;
constexpr int Z_TIME_DOMAIN_ATTRIBUTE = 7;
constexpr int Z_ANONYMOUS_INT_TAB_ATTRIBUTE = 8;
constexpr int Z_ANONYMOUS_FLOAT_TAB_ATTRIBUTE = 9;
constexpr int Z_CURRENT_ELEMENT_INDEX = 12;
constexpr int Z_ANONYMOUS_INT_ATTRIBUTE = 13;
constexpr int Z_ANONYMOUS_FLOAT_ATTRIBUTE = 14;
constexpr int Z_ANONYMOUS_DOUBLE_ATTRIBUTE = 15;
constexpr int Z_ANONYMOUS_STRING_ATTRIBUTE = 16;
constexpr int Z_ANONYMOUS_ENTITY_ATTRIBUTE = 17;

// What one predefined class fixes.
struct PredefinedAttributeRow {
    int id;            // descriptor id
    char* name;        // kernel text, kept by pointer
    const char* trace; // "-M" line, followed by the address
};

extern const PredefinedAttributeRow kTypeAttributeRow;
extern const PredefinedAttributeRow kInstantAttributeRow;
extern const PredefinedAttributeRow kDescriptorIdAttributeRow;
extern const PredefinedAttributeRow kDescriptorNameAttributeRow;
extern const PredefinedAttributeRow kEntityIdAttributeRow;
extern const PredefinedAttributeRow kEntityNameAttributeRow;
extern const PredefinedAttributeRow kTimeDomainAttributeRow;
extern const PredefinedAttributeRow kAnonymousIntTabAttributeRow;
extern const PredefinedAttributeRow kAnonymousFloatTabAttributeRow;
extern const PredefinedAttributeRow kCurrentElementIndexRow;
extern const PredefinedAttributeRow kAnonymousIntAttributeRow;
extern const PredefinedAttributeRow kAnonymousFloatAttributeRow;
extern const PredefinedAttributeRow kAnonymousDoubleAttributeRow;
extern const PredefinedAttributeRow kAnonymousStringAttributeRow;
extern const PredefinedAttributeRow kAnonymousEntityAttributeRow;

// Under "-M": the row's trace line and the address.
void TracePredefinedAttribute(const PredefinedAttributeRow& row, const void* address);

template <class Base, const PredefinedAttributeRow& kRow>
class PredefinedAttribute : public Base {
public:
    PredefinedAttribute() : Base(kRow.id, kRow.name) { TracePredefinedAttribute(kRow, this); }
};

// --- constants -----------------------------------------------------------------------

// INT 1 "typeAttribute", value and default 0.
class TypeAttribute : public PredefinedAttribute<IntConstantDescriptor, kTypeAttributeRow> {
};
// INT 2 "instantAttribute", value and default 0.
class InstantAttribute : public PredefinedAttribute<IntConstantDescriptor, kInstantAttributeRow> {
};
// INT 3 "descriptorIdAttribute", value and default -9.
class DescriptorIdAttribute : public PredefinedAttribute<IntConstantDescriptor, kDescriptorIdAttributeRow> {
public:
    DescriptorIdAttribute() { SetToDefaultValue(Z_INT_UNSIGNIFICANT); }
};
// STRING 4 "descriptorNameAttribute", value and default "".
class DescriptorNameAttribute
    : public PredefinedAttribute<StringConstantDescriptor, kDescriptorNameAttributeRow> {
};
// INT 5 "entityIdAttribute", value and default -9.
class EntityIdAttribute : public PredefinedAttribute<IntConstantDescriptor, kEntityIdAttributeRow> {
public:
    EntityIdAttribute() { SetToDefaultValue(Z_INT_UNSIGNIFICANT); }
};
// STRING 6 "entityNameAttribute", value and default "".
class EntityNameAttribute : public PredefinedAttribute<StringConstantDescriptor, kEntityNameAttributeRow> {
};
// INTDOMAIN 7 "timeDomainAttribute", empty interval tables.
class TimeDomainAttribute : public PredefinedAttribute<IntDomainConstantDescriptor, kTimeDomainAttributeRow> {
};
// INT_TAB 8 "anonymousIntTabAttribute", no value table, an empty default.
class AnonymousIntTabAttribute
    : public PredefinedAttribute<IntTabConstantDescriptor, kAnonymousIntTabAttributeRow> {
};
// FLOAT_TAB 9 "anonymousFloatTabAttribute", no value table, an empty default.
class AnonymousFloatTabAttribute
    : public PredefinedAttribute<FloatTabConstantDescriptor, kAnonymousFloatTabAttributeRow> {
};

// --- variables -----------------------------------------------------------------------

// INT 12 "currentElementIndex", value and default 0.
class CurrentElementIndex : public PredefinedAttribute<IntVariableDescriptor, kCurrentElementIndexRow> {
public:
    CurrentElementIndex() { SetToDefaultValue(0); }
};
// INT 13 "anonymousIntAttribute", 0 and 0.
class AnonymousIntAttribute : public PredefinedAttribute<IntVariableDescriptor, kAnonymousIntAttributeRow> {
};
// FLOAT 14 "anonymousFloatAttribute", 0 and 0.
class AnonymousFloatAttribute
    : public PredefinedAttribute<FloatVariableDescriptor, kAnonymousFloatAttributeRow> {
};
// DOUBLE 15 "anonymousDoubleAttribute", 0 and 0.
class AnonymousDoubleAttribute
    : public PredefinedAttribute<DoubleVariableDescriptor, kAnonymousDoubleAttributeRow> {
};
// STRING 16 "anonymousStringAttribute", "" and "".
class AnonymousStringAttribute
    : public PredefinedAttribute<StringVariableDescriptor, kAnonymousStringAttributeRow> {
};
// P_ENTITY 17 "anonymousEntityAttribute", null and null, no value class.
class AnonymousEntityAttribute
    : public PredefinedAttribute<EntityVariableDescriptor, kAnonymousEntityAttributeRow> {
};

#endif
