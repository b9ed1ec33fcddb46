#ifndef ZA_SINGLE_RESOURCE_H
#define ZA_SINGLE_RESOURCE_H

// Single resources (class 94 and below): one atomic means each.
//
// Discrete-state singles (95 and below) are available or not by their time
// constraint (timeAvailabilityAttribute 105) and their state constraints
// (stateAvailabilityAttribute 100). Capacitated singles (98 and below) also
// carry capacities (ResourceCapacity.h): a demand (86) and a supply (87),
// both private, and a public table (34) holding the standard capacity
// constraint the resource creates for itself. Reusable ones use and refill
// their capacities, consumable ones consume them; a stock's capacities are
// stock levels, installed with their bounds.
//
// Ownership: a capacitated single owns its supply and its demand with their
// capacities, and the standard constraint it created; its destructor
// (family 98 of C_DeleteEntity) deletes them, each only while it still
// names this resource as its describedResource, so that a copy made by the
// kernel's plain copy, which shares them, never deletes them. Its own copy
// constructor gives the copy new ones (C_CopyResource).
//
// Layout: Entity's (LayerClass.h).

#include "activity/resources/Resource.h"

class Descriptor;

// 94: isDiscreteState (67) and isReusable (69), private; time and state
// constraints, timetable (32), primitive activity (81). May be an element of
// a homogeneous aggregate (82).
class SingleResource : public Resource {
public:
    SingleResource();
    SingleResource(SingleResource const& source);
    // 1 without a time constraint, else the constraint's answer at the
    // current clock; a 0 is traced under "-RscWarn".
    int CheckTimeAvailabilityConstraint();
    // 0 at the first state constraint that does not answer 1 (each made to
    // describe this resource before it is asked), else 1; a 0 is traced
    // under "-RscWarn".
    int CheckStateAvailabilityConstraints();
    // A discrete-state single answers 1 (warning under "-RscWarn"); a
    // capacitated one 0 at the first of its capacity constraints that does
    // not answer 1, else 1.
    int CheckCapacityAvailabilityConstraints();
};

class SingleDiscreteStateResource : public SingleResource { // 95
public:
    SingleDiscreteStateResource();
    SingleDiscreteStateResource(SingleDiscreteStateResource const& source);
};

class SingleDiscreteStateReusableResource : public SingleDiscreteStateResource { // 96
public:
    SingleDiscreteStateReusableResource();
    SingleDiscreteStateReusableResource(SingleDiscreteStateReusableResource const& source);
};

class SingleDiscreteStateConsumableResource : public SingleDiscreteStateResource { // 97, isReusable 0
public:
    SingleDiscreteStateConsumableResource();
    SingleDiscreteStateConsumableResource(SingleDiscreteStateConsumableResource const& source);
};

// 98: isDiscreteState 0, supply, demand, standard constraint.
class SingleCapacitatedResource : public SingleResource {
public:
    SingleCapacitatedResource();
    // The parent's copy, then a supply and a demand of the copy's own
    // (copies of the source's capacities) and a new standard constraint.
    SingleCapacitatedResource(SingleCapacitatedResource const& source);
    // Deletes the supply and the demand with their capacities and the
    // standard constraint this resource created, then the parents' parts.
    ~SingleCapacitatedResource();

    // Add to the supply a plain amount of capacity id d's id, named after d;
    // the elements form has id 0 and the name "elements".
    void InstallIntegerCapacity(Descriptor* d, int amount);
    void InstallFloatCapacity(Descriptor* d, float amount);
    void InstallElementCapacity(int amount);
};

// 99: use and refill.
class SingleCapacitatedReusableResource : public SingleCapacitatedResource {
public:
    SingleCapacitatedReusableResource();
    SingleCapacitatedReusableResource(SingleCapacitatedReusableResource const& source);
    // Take an amount from, give it back to, the supplied capacity of id id:
    // a stock's level moves (its monitor checks the bounds and sets the
    // rooms), a plain amount moves and is floored at 0. An id the supply
    // lacks ends the run with InexistantResourceCapacity; a capacity of the
    // other kind with BadCapacityId.
    void UseCapacity(int id, int n);
    void UseCapacity(int id, float x);
    void RefillCapacity(int id, int n);
    void RefillCapacity(int id, float x);
};

// 100: isReusable 0; consumption, with the arithmetic of UseCapacity.
class SingleCapacitatedConsumableResource : public SingleCapacitatedResource {
public:
    SingleCapacitatedConsumableResource();
    SingleCapacitatedConsumableResource(SingleCapacitatedConsumableResource const& source);
    void ConsumeCapacity(int id, int n);
    void ConsumeCapacity(int id, float x);
};

// 101: power (217, 1.0); may be an element of an allocated performer set
// (56).
class SinglePerformer : public SingleDiscreteStateReusableResource {
public:
    SinglePerformer();
    SinglePerformer(SinglePerformer const& source);
    float GetPower();
};

class SingleWorker : public SinglePerformer { // 102
public:
    SingleWorker();
    SingleWorker(SingleWorker const& source);
};

class SingleTool : public SingleDiscreteStateReusableResource { // 103
public:
    SingleTool();
    SingleTool(SingleTool const& source);
};

// 104: capacities that are stock levels.
class SingleStock : public SingleCapacitatedReusableResource {
public:
    SingleStock();
    SingleStock(SingleStock const& source);

    using SingleCapacitatedResource::InstallElementCapacity;
    using SingleCapacitatedResource::InstallFloatCapacity;
    using SingleCapacitatedResource::InstallIntegerCapacity;
    // Add to the supply a stock capacity, then set its capacity id (d's id,
    // or 0 for elements), its name (d's, or "elements"), its upper level,
    // its lower level and last its current level, whose monitor checks it
    // against the bounds and sets the rooms. The elements form then attaches
    // SingleStockElementTabMonitor to the stock, so that each element added
    // or removed moves that level by one.
    void InstallIntegerCapacity(Descriptor* d, int upper, int lower, int current);
    void InstallFloatCapacity(Descriptor* d, float upper, float lower, float current);
    void InstallElementCapacity(int upper, int lower, int current);
};

#endif
