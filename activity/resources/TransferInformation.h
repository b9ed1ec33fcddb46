#ifndef ZA_TRANSFER_INFORMATION_H
#define ZA_TRANSFER_INFORMATION_H

// What a transfer activity moves, and the quantity tests of its source and
// destination alternatives.
//
// TransferInformation (65) says which quantity moves (107: a descriptor id,
// or 0 for the number of elements), whether all of it or a part (109), and
// how much (108 and 111, totals; 110 and 112, private, what is still to
// move, counted down by the transfer operations). The model may give the
// integer and real quantities through methods 125 and 126 instead. A
// transfer activity holds one in its transferInformationAttribute (229),
// whose monitor makes the activity the information's attachedEntity (30).
//
// A quantity to move becomes a capacity demand (SetCapacityDemand): a new
// MultipleResourceCapacity holding one capacity whose kind follows the
// quantity and the first object's resource (a stock gives and receives
// through its rooms; a plain capacitated resource through its amount). An
// alternative of operated objects is tested against a demand either
// through a temporary capacitated aggregate of their resources, which
// sums their supplies and runs its standard comparison (capacity test), or,
// for sources that are not capacitated, by counting elements (element
// test).
//
// Ownership: SetCapacityDemand's set and capacity are the caller's. The
// capacity test takes over the demand it is given: the temporary aggregate
// adopts it (its describedResource becomes the aggregate) and deletes it
// with itself, after its own empty demand was deleted on replacement. The
// element test leaves the demand to its caller. The information itself is
// a plain kernel entity (no data member, no destructor of its own).

#include "kernel/attributes/Entity.h"

class AllocatedOperatedObjectSet;
class HomogeneousAggregatedCapacitatedResource;
class MultipleResourceCapacity;

enum ZA_TransferAttribute : int {
    ZA_TRANSFER_QUANTITY_ID = 107,
    ZA_TRANSFER_QUANTITY_INT_VALUE = 108,
    ZA_TRANSFER_QUANTITY_OPTION = 109,
    ZA_TRANSFER_REM_QUANTITY_INT_VALUE = 110,
    ZA_TRANSFER_QUANTITY_FLOAT_VALUE = 111,
    ZA_TRANSFER_REM_QUANTITY_FLOAT_VALUE = 112,
    ZA_TRANSFER_INFORMATION = 229,
    ZA_SET_USER_TRANSFERED_INT_QUANTITY = 125,
    ZA_SET_USER_TRANSFERED_FLOAT_QUANTITY = 126
};

class TransferInformation : public Entity {
public:
    // Under "-M" "\n+Construction du TransferInformation " and the address;
    // attributes 107, 109, 108, 110 (private), 111, 112 (private), 43, 30,
    // methods 125 and 126 without bodies.
    TransferInformation();
    TransferInformation(const TransferInformation&) = delete;
    TransferInformation& operator=(const TransferInformation&) = delete;
};

// The demand of moving ti's quantity out of (destination false) or into
// (destination true) the operated objects: a new set (the caller's) of one
// new capacity, with describedResource null and capacity id the quantity
// id.
//   - Elements (id 0): an integer stock capacity named "elements" holding
//     the number of elements of the objects' resources, or the integer
//     quantity when the option is not WHOLE and that is smaller; in its in
//     room for a destination, its out room for a source.
//   - Another id, named "'?'": an integer quantity that is set (-8 or more)
//     gives an integer stock capacity when the first object's resource is a
//     single stock (in or out room as above), else an integer resource
//     capacity; an unset one gives the float kinds with the real quantity.
// The integer and real quantities are methods 125 and 126 when they have
// bodies, else the remaining quantities 110 and 112. An empty table with a
// non-zero id ends the run (TabIndexOutOfRange, "SetCapacityDemand").
MultipleResourceCapacity* SetCapacityDemand(TransferInformation* ti, Tableau<BasicEntity*>* objects,
                                            bool destination);

// A new capacitated aggregate (the caller's) whose elements are the
// resources (89) of the operated objects, in order.
HomogeneousAggregatedCapacitatedResource* MakeAggregatedCapacitatedResource(Tableau<BasicEntity*>* objects);
HomogeneousAggregatedCapacitatedResource* MakeAggregatedCapacitatedResource(AllocatedOperatedObjectSet* set);

// Capacity test: whether the operated objects together can take demand,
// compared by a temporary aggregate of their resources with its supply
// summed from theirs. The demand is taken over and deleted with the
// aggregate; hand a copy of a demand that serves several tests.
bool ZA_PassesCapacityTest(Tableau<BasicEntity*>* objects, MultipleResourceCapacity* demand);
// Element test of a source that is not capacitated: a demand of elements
// passes when the objects' resources hold at least its out room; one of
// id 41 passes; another id passes after the warning
// NonElementTransferActivityFromNotCapacitatedResource (under "-ActWarn").
// The demand stays the caller's.
bool ZA_PassesElementTest(Tableau<BasicEntity*>* objects, MultipleResourceCapacity* demand);

#endif
