#ifndef ZA_TIMETABLES_H
#define ZA_TIMETABLES_H

// Recurrent availability timetables: working and non-working periods of one
// single resource, as a cycle of time slots.
//
// A slot (130) is entered when the date reaches its begDate (157) and
// passed when it reaches its endDate (166), both clock values, -9 while
// unset. A model makes slots recur with date-setting bodies, which compute
// the next dates and have them stored (setThisTimeSlotBegValue 133,
// setThisTimeSlotEndValue 134, setNextTimeSlotBegValue 135, asked of the
// slot being left), or with predicates that decide entry and exit
// (openingPredicate 101, closingPredicate 102). No method has a body until
// the model gives one; a body reaches its slot through its method's
// described entity.
//
// A timetable (131) holds its slots as elements, in cycle order; its
// currentElementIndex (12) is the slot the last read left it in, its
// availabilityMode (31) says whether the resource is available inside the
// slots (1) or between them (0), and its describedResource (41) is the
// resource it is attached to.
//
// Reading the timetable at a date walks forward over the slots passed since
// the last read, moves the index onto the slot the date lies in, and
// answers; a read at the current clock also makes sure that the block the
// resource serves has a make-instruction-list event of the second kind at
// the next edge (the end of the slot it is in, or the beginning of the next
// one), so that the decision cycle runs again when availability changes.
// The walk is written once (Timetables.cpp) and told whether it may post.
//
// Where the walk would otherwise go wrong, it is made safe:
// - a date before the set beginning of the slot the index stands on (before
//   the first slot, or between two recurrences of a one-slot cycle, whose
//   look-ahead has moved the slot to its next beginning) answers as between
//   slots, with that beginning as the next edge;
// - a walk that goes round the whole cycle without any slot's dates moving
//   (every slot passed at that date, nothing computing later dates) stops
//   there, answers as between slots and posts nothing;
// - an edge that is still unset (-9) or lies before the current clock gets
//   no event;
// - a timetable without slots, or whose index lies outside its slots, ends
//   the process with a message naming it.
//
// Ownership: the timetable does not own its slots (deleting it, family 131
// of C_DeleteEntity, runs the entity destructor only) nor its resource.
// GetFutureAvailability works on a copy in depth that it deletes with its
// slot copies before answering.
//
// Layout: Entity's (LayerClass.h); copies forward to Entity's.

#include "kernel/attributes/Entity.h"

class SingleResource;

enum ZA_TimetableClass : int { ZA_AVAILABILITY_TIME_SLOT = 130, ZA_RECURRENT_AVAILABILITY_TIMETABLE = 131 };

enum ZA_TimetableAttribute : int {
    ZA_AVAILABILITY_MODE = 31,
    ZA_AVAILABILITY_TIMETABLE_ATTRIBUTE = 32, // of a single resource: its timetable
    ZA_DESCRIBED_RESOURCE = 41                // of a timetable: its resource
};

// 130: begDate (157) and endDate (166), methods 101, 102, 133, 134 and 135.
// May be an element of a timetable.
class AvailabilityTimeSlot : public Entity {
public:
    AvailabilityTimeSlot();
    AvailabilityTimeSlot(AvailabilityTimeSlot const& source);
};

// 131: elements of class 130; describedResource (41), availabilityMode (31).
class RecurrentAvailabilityTimetable : public Entity {
public:
    RecurrentAvailabilityTimetable();
    RecurrentAvailabilityTimetable(RecurrentAvailabilityTimetable const& source);

    // Availability (1 or 0) at the current clock; walks the timetable (its
    // index and the slot dates move) and may post the block's next
    // make-instruction-list event. A mode other than 0 and 1 answers 0.
    int GetCurrentAvailability();
    // Availability at clock t, computed on a copy: the timetable, its slots
    // and the agenda are left as they were.
    int GetFutureAvailability(int t);
    // r's availabilityTimetableAttribute (32) becomes this timetable, and
    // this timetable's describedResource r.
    void AttachToResource(SingleResource* r);
};

#endif
