#ifndef ZA_AGGREGATED_RESOURCE_H
#define ZA_AGGREGATED_RESOURCE_H

// Aggregated resources: several resources taken together, with isSingle 0.
//
// A homogeneous aggregate (82 and below) holds resources as its elements (and
// may itself be an element of another); a heterogeneous aggregate (91 and
// below) holds them as its components, one per slot, the slots being
// declared by the model. Their availability status is derived from their
// parts whenever it is read (ResourceAvailabilityStatusMonitor); their
// checks ask their parts.
//
// A capacitated homogeneous aggregate (86 and below) has, like a capacitated
// single, a demand, a supply and a standard capacity constraint of its own,
// all three private; it owns them and its destructor (family 86 of
// C_DeleteEntity) deletes them, under the same rule as the single's
// (SingleResource.h).
//
// Its supply is the sum of its elements' supplies, by capacity id
// (SetResourceCapacitySupplyFromElements), added to what the model put in
// it. Each call first takes back what the previous one added, then sums.
// Why: a call first has every nested capacitated aggregate among the
// elements sum its own elements, and such an aggregate is the model's, with
// a supply that lasts the run. Summing into it again without taking back
// would grow its supply at every capacity test that reaches it (the
// capacity test of a transfer runs at every decision, over objects that may
// be such aggregates). The transfer's own aggregate is not the cause: it is
// made new for each test. The capacities the model put in by hand stay.
//
// Power: a homogeneous performer aggregate has the power the model set, or
// else the sum of its members' powers; a heterogeneous one has its own.
//
// Layout: Entity's (LayerClass.h).

#include "activity/resources/Resource.h"

// 82: elements of class 81.
class HomogeneousAggregatedResource : public Resource {
public:
    HomogeneousAggregatedResource();
    HomogeneousAggregatedResource(HomogeneousAggregatedResource const& source);
    // 1 when every element, in order, answers 1 to its time check; the
    // first 0 ends the walk. No element: 1.
    int CheckTimeAvailabilityConstraint();
};

// 83: the state check over the elements; the capacity check answers 1
// (warning under "-RscWarn").
class HomogeneousAggregatedDiscreteStateResource : public HomogeneousAggregatedResource {
public:
    HomogeneousAggregatedDiscreteStateResource();
    HomogeneousAggregatedDiscreteStateResource(HomogeneousAggregatedDiscreteStateResource const& source);
    int CheckStateAvailabilityConstraints();
    int CheckCapacityAvailabilityConstraints();
};

class HomogeneousAggregatedDiscreteStateReusableResource : public HomogeneousAggregatedDiscreteStateResource { // 84
public:
    HomogeneousAggregatedDiscreteStateReusableResource();
    HomogeneousAggregatedDiscreteStateReusableResource(HomogeneousAggregatedDiscreteStateReusableResource const& source);
};

class HomogeneousAggregatedDiscreteStateConsumableResource
    : public HomogeneousAggregatedDiscreteStateResource { // 85
public:
    HomogeneousAggregatedDiscreteStateConsumableResource();
    HomogeneousAggregatedDiscreteStateConsumableResource(
        HomogeneousAggregatedDiscreteStateConsumableResource const& source);
};

// 86: supply, demand, standard constraint; the state check answers 1
// (warning under "-RscWarn"), the capacity check asks its own constraints.
class HomogeneousAggregatedCapacitatedResource : public HomogeneousAggregatedResource {
public:
    HomogeneousAggregatedCapacitatedResource();
    HomogeneousAggregatedCapacitatedResource(HomogeneousAggregatedCapacitatedResource const& source);
    ~HomogeneousAggregatedCapacitatedResource();
    int CheckStateAvailabilityConstraints();
    int CheckCapacityAvailabilityConstraints();
    // The supply (87) summed from the elements' supplies: what the last
    // call added is taken back first (the capacities it made are deleted,
    // its sums are taken off the capacities that were there before, such as
    // a capacity the model put in by hand), then each element's capacities,
    // in order, are summed into the capacity of the same id (in and out
    // rooms of stocks, amounts of plain capacities), a capacity of the
    // element's kind being made for an id first met. An element that is not
    // single is first asked to do the same; one without a supply (87) ends
    // the run with the attribute store's report, and so does an id met in
    // two kinds. The set itself stays the aggregate's supply.
    void SetResourceCapacitySupplyFromElements();

private:
    // The record of the last summation (AggregatedResource.cpp) is kept
    // beside the aggregate: dropped with it, carried over to a copy's own
    // supply.
    void ForgetLastSummation();
    void CopyLastSummation(HomogeneousAggregatedCapacitatedResource const& source);
};

class HomogeneousAggregatedCapacitatedReusableResource : public HomogeneousAggregatedCapacitatedResource { // 87
public:
    HomogeneousAggregatedCapacitatedReusableResource();
    HomogeneousAggregatedCapacitatedReusableResource(HomogeneousAggregatedCapacitatedReusableResource const& source);
};

class HomogeneousAggregatedCapacitatedConsumableResource : public HomogeneousAggregatedCapacitatedResource { // 88
public:
    HomogeneousAggregatedCapacitatedConsumableResource();
    HomogeneousAggregatedCapacitatedConsumableResource(
        HomogeneousAggregatedCapacitatedConsumableResource const& source);
};

// 89: power (217) set to 0.0; may be an element of an allocated performer
// set (56).
class HomogeneousAggregatedPerformer : public HomogeneousAggregatedDiscreteStateReusableResource {
public:
    HomogeneousAggregatedPerformer();
    HomogeneousAggregatedPerformer(HomogeneousAggregatedPerformer const& source);
    // Its power when at least Z_float_EPS (the model set it); otherwise the
    // sum, in element order, of the single performers' powers, of the
    // nested homogeneous performer aggregates' GetPower() and of the
    // heterogeneous performer aggregates' own powers; other elements add
    // nothing.
    float GetPower();
};

class HomogeneousLaborTeam : public HomogeneousAggregatedPerformer { // 90
public:
    HomogeneousLaborTeam();
    HomogeneousLaborTeam(HomogeneousLaborTeam const& source);
};

// 91: parts are components; each check walks the slots in order, skipping
// empty ones. The state check asks only discrete-state singles,
// heterogeneous aggregates and homogeneous discrete-state aggregates.
class HeterogeneousAggregatedResource : public Resource {
public:
    HeterogeneousAggregatedResource();
    HeterogeneousAggregatedResource(HeterogeneousAggregatedResource const& source);
    int CheckTimeAvailabilityConstraint();
    int CheckStateAvailabilityConstraints();
    int CheckCapacityAvailabilityConstraints();
};

// 92: power (217, 1.0); may be an element of a 56.
class HeterogeneousAggregatedPerformer : public HeterogeneousAggregatedResource {
public:
    HeterogeneousAggregatedPerformer();
    HeterogeneousAggregatedPerformer(HeterogeneousAggregatedPerformer const& source);
    // Its own power (217); the components are not consulted.
    float GetPower();
};

class HeterogeneousLaborTeam : public HeterogeneousAggregatedPerformer { // 93
public:
    HeterogeneousLaborTeam();
    HeterogeneousLaborTeam(HeterogeneousLaborTeam const& source);
};

#endif
