#ifndef ZA_RESOURCE_CAPACITY_H
#define ZA_RESOURCE_CAPACITY_H

// Capacities: the quantities of a capacitated resource, one entity each,
// gathered in two sets per resource, its supply (what it offers) and its
// demand (what an allocation asks of it).
//
// A capacity is found by its capacity id (descriptorIdAttribute, 3): the id
// of the descriptor whose quantity it measures, or 0 (C_ELEMENTS) for the
// count of the resource's elements. It is either a plain amount (integer or
// float, in anonymousIntAttribute 13 or anonymousFloatAttribute 14) or a
// stock level kept between a lower and an upper level, with the room left to
// put in and the quantity that can be taken out. Rooms are -9 until a level
// is first set; the level monitors (attached by the stock constructors)
// refuse a level outside its bounds and recompute both rooms on each
// accepted level.
//
// Ownership: a set owns its capacities and a resource its two sets; the
// capacitated resources delete them (SingleCapacitatedResource,
// HomogeneousAggregatedCapacitatedResource). Deleting a set alone deletes no
// capacity.
//
// Layout: as every class of the resource model, Entity's (LayerClass.h).

#include "kernel/attributes/Entity.h"

// 112: a supply or a demand; its elements are capacities (class 113);
// describedResource (41) names the resource.
class MultipleResourceCapacity : public Entity {
public:
    MultipleResourceCapacity();
    // The kernel's copy (capacities copied in depth as entities) and its
    // "-M" line.
    MultipleResourceCapacity(MultipleResourceCapacity const& source);
    // A copy of the set alone, without its capacities (depth 0).
    MultipleResourceCapacity(MultipleResourceCapacity const& source, int depth);

    // The first capacity, in element order, of capacity id id; null when
    // none has it.
    Entity* GetSingleResourceCapacity(int id) const;
};

// 113: the attributes of every capacity: typeAttribute (1, private; 2 for
// the integer kinds, 3 for the float ones), descriptorIdAttribute (3),
// descriptorNameAttribute (4), describedResource (41).
class ResourceCapacity : public Entity {
public:
    ResourceCapacity();
    ResourceCapacity(ResourceCapacity const& source);
};

// 114: an integer amount.
class IntegerResourceCapacity : public ResourceCapacity {
public:
    IntegerResourceCapacity();
    IntegerResourceCapacity(IntegerResourceCapacity const& source);
};

// 115: a float amount.
class FloatResourceCapacity : public ResourceCapacity {
public:
    FloatResourceCapacity();
    FloatResourceCapacity(FloatResourceCapacity const& source);
};

// 117: intUpperLevel (62), intLowerLevel (58), intCurrentLevel (178, with
// its level monitor), intInCapacity (179) and intOutCapacity (180), the two
// rooms being private.
class IntegerStockCapacity : public ResourceCapacity {
public:
    IntegerStockCapacity();
    IntegerStockCapacity(IntegerStockCapacity const& source);
    // 1 when the room to put in is above 0.
    int IsInCapacityPositive();
};

// 118: the float levels and rooms (50, 46, 170, 171, 172).
class FloatStockCapacity : public ResourceCapacity {
public:
    FloatStockCapacity();
    FloatStockCapacity(FloatStockCapacity const& source);
    // 1 when the room to put in is above 0.0.
    int IsInCapacityPositive();
};

// A copy of capacity c made by the copy constructor of its class.
Entity* C_CopyResourceCapacity(Entity* c);
// A copy of the set s holding copies of its capacities, in order, each made
// by its class's copy constructor; its describedResource is resource.
MultipleResourceCapacity* C_CopyCapacitySet(MultipleResourceCapacity* s, Entity* resource);
// Deletes the set s with its capacities (null: nothing).
void C_DeleteCapacitySet(Entity* s);

// The owned parts of a capacitated resource r (single or homogeneous
// aggregate), shared by both kinds' constructors, copies and destructors:
// a new demand (86) and supply (87) describing r, both private, and a table
// (34) holding one new standard capacity constraint describing r, private
// when constraintPrivate.
void C_AddCapacityParts(Entity* r, bool constraintPrivate);
// In a copy r: new sets holding copies of the capacities of the sets it
// shares with its source, and a new standard constraint in place of the
// source's (other constraints of the table are kept).
void C_OwnCapacityParts(Entity* r);
// Deletes the sets and the standard constraint that r owns (those naming r
// as their describedResource).
void C_DeleteCapacityParts(Entity* r);

#endif
