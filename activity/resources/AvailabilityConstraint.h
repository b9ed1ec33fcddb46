#ifndef ZA_AVAILABILITY_CONSTRAINT_H
#define ZA_AVAILABILITY_CONSTRAINT_H

// Availability constraints: entities attached to a single resource (its time
// constraint, its state constraints, its capacity constraints) that say
// whether the resource is available now, or can take the demand placed on
// it. describedResource (41) names the resource a constraint is asked about;
// a state constraint may serve several resources, each setting itself there
// before asking.
//
// Each kind answers its own Check() (1 satisfied, 0 not); the resources call
// the kind's check directly. The behaviour a model gives a constraint is in
// its methods: stateRelatedPredicate (130) of state constraints and
// capacityOfferDemandComparison (131) of capacity constraints, both always
// true unless given a body; the standard capacity constraint (129), which
// every capacitated resource creates for itself, has the standard
// comparison of demand against supply as its 131.
//
// Layout: Entity's (LayerClass.h); copies forward to the parent's.

#include "kernel/attributes/Entity.h"

// The class symbols of the constraints and timetables, and the methods a
// model may give them.
enum ZA_AvailabilityClass : int {
    ZA_AVAILABILITY_CONSTRAINT = 125,
    ZA_TIME_AVAILABILITY_CONSTRAINT = 126,
    ZA_STATE_AVAILABILITY_CONSTRAINT = 127,
    ZA_CAPACITY_AVAILABILITY_CONSTRAINT = 128,
    ZA_STANDARD_CAPACITY_AVAILABILITY_CONSTRAINT = 129,
    ZA_AVAILABILITY_TIME_SLOT = 130,
    ZA_RECURRENT_AVAILABILITY_TIMETABLE = 131
};
enum ZA_AvailabilityMethod : int {
    ZA_STATE_RELATED_PREDICATE = 130,
    ZA_CAPACITY_OFFER_DEMAND_COMPARISON = 131
};

// 125: describedResource (41).
class AvailabilityConstraint : public Entity {
public:
    AvailabilityConstraint();
    AvailabilityConstraint(AvailabilityConstraint const& source);
    // The check of the constraint's kind: time (126), else state (127),
    // else capacity (128); a constraint of none of them answers 1.
    int Check();
};

// 126: timeDomainAttribute (7), the clock values at which the resource is
// available.
class TimeAvailabilityConstraint : public AvailabilityConstraint {
public:
    TimeAvailabilityConstraint();
    TimeAvailabilityConstraint(TimeAvailabilityConstraint const& source);
    // 1 when the current clock lies in one of the closed intervals of the
    // time domain; an empty domain answers 0.
    int Check();
};

// 127: stateDomain (101), value specifications the resource must satisfy,
// and method 130.
class StateAvailabilityConstraint : public AvailabilityConstraint {
public:
    StateAvailabilityConstraint();
    StateAvailabilityConstraint(StateAvailabilityConstraint const& source);
    // 0 when method 130 answers false, else 0 at the first value
    // specification of stateDomain that the described resource does not
    // satisfy, else 1.
    int Check();
};

// 128: method 131.
class CapacityAvailabilityConstraint : public AvailabilityConstraint {
public:
    CapacityAvailabilityConstraint();
    CapacityAvailabilityConstraint(CapacityAvailabilityConstraint const& source);
    // The answer of method 131.
    int Check();
};

// 129: method 131 runs the standard comparison.
class StandardCapacityAvailabilityConstraint : public CapacityAvailabilityConstraint {
public:
    StandardCapacityAvailabilityConstraint();
    StandardCapacityAvailabilityConstraint(StandardCapacityAvailabilityConstraint const& source);
};

// The standard comparison, body of 131 on class 129: every capacity of the
// described resource's demand, in order (all of them, even after a failure),
// is compared with the capacity of the same id in its supply. Only stocks
// bound a demand: a put-in request (in room 0 or more) must fit in the room
// left under the upper level, a take-out request (in room below 0) in the
// quantity above the lower level; a plain amount offers the largest value of
// its kind. A demand of one kind facing a supply of the other compares with
// -9. Demands of capacity id 41 are passed over; a demand whose id the
// supply lacks ends the run (InexistantResourceCapacity); a discrete-state
// single resource ends the process with its message.
bool capacityOfferDemandComparison_standard_Body(EntityMethod* m);

#endif
