#ifndef ZA_TRANSFER_OPERATIONS_H
#define ZA_TRANSFER_OPERATIONS_H

// Transfer operations (classes 76 to 78): what one pass of a transfer step
// does. The steps (OperationProgression.cpp) take the transfer branch for a
// transfer activity (13) whose operation is of the transfer class of its
// mode; at each pass they ask a destination, cap the amount by what the
// destination can still take, and run the operation's
// stateTransitionProcedure (115), whose answer says whether the pass
// happened: only then do the step's counters move.
//
// The three transfer classes assign the three bodies below to 115 in their
// constructors. The unit body moves one entity from the source resource's
// elements to the destination's (a refused addition moves nothing); the
// quantity bodies move a quantity of a variable descriptor and keep the
// capacities of capacitated resources in step (consumed or used on the
// source, consumed by -q or refilled on the destination).

class BasicEntity;
class Entity;
class EntityMethod;
class Operation;
class PrimitiveActivity;

// The destination of a pass: the first object of the activity's destination
// specification (162) that can still receive the capacity of that id (0:
// elements). None: the transfer cannot go on; the line naming the activity
// is written and the run ends.
Entity* ZA_TransferDestination(PrimitiveActivity* activity, int capacityId);

// The amount of a pass towards destination: amount, capped by the
// in-capacity (room left) of the destination resource's supplied stock
// capacity of id qid when that resource is a capacitated single and the
// capacity an integer (float) stock; else amount whole.
int ZA_CapTransferAmount(int amount, Entity* destination, int qid);
float ZA_CapTransferAmount(float amount, Entity* destination, int qid);

// One pass: sets the procedure's arguments (opTarget, source, destination,
// and for quantities the quantity id and the amount) and runs it; its
// answer.
bool ZA_RunUnitTransferPass(Operation* o, BasicEntity* entity, Entity* source, Entity* destination);
bool ZA_RunQuantityTransferPass(Operation* o, Entity* source, Entity* destination, int qid, int amount);
bool ZA_RunQuantityTransferPass(Operation* o, Entity* source, Entity* destination, int qid, float amount);

// The state-transition bodies of 76, 77 and 78.
bool unitGranulatedTransferOperation_stateTransitionProcedure_Body(EntityMethod* m);
bool intQuantityGranulatedTransferOperation_stateTransitionProcedure_Body(EntityMethod* m);
bool floatQuantityGranulatedTransferOperation_stateTransitionProcedure_Body(EntityMethod* m);

#endif
