#ifndef ZA_RESOURCE_H
#define ZA_RESOURCE_H

// Resource (class 81): what activities draw on, the root of the resource
// tree (single resources, SingleResource.h; aggregates,
// AggregatedResource.h; operated objects, OperatedObject.h).
//
// Every resource is an Entity whose data are attributes by id (isSingle 65,
// private; isPermanent 68; availabilityStatus 156, watched by
// ResourceAvailabilityStatusMonitor, whose rules make an unavailable
// resource's aggregates unavailable and derive an aggregate's status from
// its parts). It may be an element of any ResourceSet (47).
//
// There are no virtual operations: each check looks the resource's kinds up
// (ResourceKinds.h, one indexed read) and calls the operation of the first
// kind found in its order. A resource of none of the kinds a check knows (a
// bare resource, a bare homogeneous aggregate for the state and capacity
// checks) answers 1.
//
// Ownership: a resource owns nothing but what its capacitated kinds own
// (their supply, demand and standard constraint). Plain resources are
// deleted as kernel entities; the capacitated kinds by their family
// destructor (C_DeleteEntity), whose chain ends with this class's, which
// writes its "-M" line.

#include "kernel/attributes/Entity.h"

// Class symbols of the resource tree's roots.
enum ZA_ResourceClass : int { ZA_RESOURCE = 81, ZA_SINGLE_RESOURCE = 94, ZA_OPERATED_OBJECT = 105 };

class Resource : public Entity {
public:
    // --- construction, copy, destruction ----------------------------------------
    Resource();
    // Forwards to the kernel's copy; the resource's elements are copied
    // without running the set's monitor, so that no monitor reads a copy
    // still being built.
    Resource(Resource const& source);
    ~Resource();

    // --- availability (1 satisfied, 0 not) ----------------------------------------
    // Dispatch: time on single (94), heterogeneous (91), homogeneous (82);
    // state and capacity on single, heterogeneous, homogeneous discrete-state
    // (83), homogeneous capacitated (86).
    int CheckTimeAvailabilityConstraint();
    int CheckStateAvailabilityConstraints();
    int CheckCapacityAvailabilityConstraints();
    // The status read through its monitor is 1, the time check answers 1
    // and then the state check answers 1. Capacities are not part of it.
    int IsTimeAndStateAvailable();

    // --- structure --------------------------------------------------------------------
    // A new table (the caller's): this resource, then, when it is not single,
    // every resource among its components at any depth, then every resource
    // among its elements at any depth.
    Tableau<BasicEntity*>* GetInvolvedResourceTab();
    // The first pool conjunction (49), in registry order, held as a
    // component by an activities-resources block (173) and holding this
    // resource as an element at any depth; null when none.
    Entity* GetARBResourcePool();
    // The same over the pool disjunctions (48) held by an operating system
    // (164).
    Entity* GetOSResourcePool();
};

// A copy of e. A capacitated resource (single or homogeneous aggregate) is
// copied with its family's copy constructor, which gives the copy a supply
// and a demand of its own (copies of the capacities) and its own standard
// capacity constraint; any other entity by the kernel's CopyEntity. The caller owns the copy and deletes it
// with C_DeleteEntity.
BasicEntity* C_CopyResource(BasicEntity* e);

#endif
