#ifndef ZK_PREDEFINED_ATTRIBUTES_H
#define ZK_PREDEFINED_ATTRIBUTES_H

// The predefined attributes that every descripted entity carries: the
// constant InstantAttribute (id 2) and the variable CurrentElementIndex
// (id 12). Each class only fixes, in its constructor, its id and its name
// (texts of the kernel, kept by pointer) and adds nothing to its base, so
// that it is copied, recorded and deleted as its base class.

#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/attributes/CoreVariableDescriptor.h"

// Descriptor ids of the two attributes.
constexpr int Z_INSTANT_ATTRIBUTE = 2;
constexpr int Z_CURRENT_ELEMENT_INDEX = 12;

// INT constant 2 "instantAttribute", value and default 0. Under "-M" its
// base's lines, then "\n+Construction de -InstantAttribute- (I-constant) "
// and its address.
class InstantAttribute : public IntConstantDescriptor {
public:
    InstantAttribute();
};

// INT variable 12 "currentElementIndex", value and default 0. Under "-M"
// its base's lines, then "\n+Construction de -CurrentElementIndex-
// (Int-variable) " and its address.
class CurrentElementIndex : public IntVariableDescriptor {
public:
    CurrentElementIndex();
};

#endif
