#ifndef ZA_LAYER_CLASS_H
#define ZA_LAYER_CLASS_H

// The constructor pattern of the resource, capacity, set and constraint
// classes, written once.
//
// These classes add no data member to Entity: their data are attributes
// added by id, and each class differs from its parent only by what its
// constructor adds. Every constructor runs its parent's first (so an object
// is built base class first), then enters its own class with C_EnterClass:
// the class symbol is set, the object registered in that class (so it ends
// listed in every class of its chain, named after its own), and under "-M"
// the class's construction line is written with the object's address. Then
// the constructor adds its attributes, methods and allowed set classes.
//
// Copy constructors forward to the parent's and add nothing, but where a
// class says otherwise (the capacitated resources, which own their supply
// and demand). Nothing is virtual: objects are deleted by family
// (C_DeleteEntity) or as kernel entities, and all classes share Entity's
// layout.

class DescriptedEntity;
class Descriptor;
class Entity;

// Sets e's class to symbol, registers e there and, under "-M", writes trace
// (when not null) followed by e's address.
void C_EnterClass(Entity* e, int symbol, const char* trace);

// Adds d to e as a constant, respectively a variable, private when isPrivate
// (left out of class descriptions and of the lookup by name). e owns d.
void C_AddConstant(DescriptedEntity* e, Descriptor* d, int isPrivate = 0);
void C_AddVariable(DescriptedEntity* e, Descriptor* d, int isPrivate = 0);

// Writes, under "-M", text then source's class name, " ", copy's address,
// " <- " and source's address: the trace of the copy constructors that
// print one.
void C_TraceCopy(const char* text, const Entity* copy, const Entity* source);

#endif
