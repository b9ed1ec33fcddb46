#ifndef ZA_RESOURCE_MONITORS_H
#define ZA_RESOURCE_MONITORS_H

// The hook bodies of the resource model's monitors: the availability status
// of every resource (ResourceAvailabilityStatusMonitor), the levels of stock
// capacities (IntegerStockCapacityIntCurrentLevelMonitor,
// FloatStockCapacityFloatCurrentLevelMonitor) and the element set of a stock
// that counts its elements (SingleStockElementTabMonitor). C_DefineMonitors
// gives them to their monitors.
//
// Status, written v: v is stored; when v is not 1 it is first written into
// every set holding the resource that is itself a resource, or, when no set
// holds it, into the composite holding it when that is a resource. So an
// unavailable resource makes every aggregate above it unavailable, while
// making it available again touches it alone.
//
// Status, read: a single resource answers its stored value, or, when that
// is 1 and it has a timetable (32), the timetable's availability at the
// current clock (which may post its block's next decision); when it is an
// operated object, the stored value (read without its rules) of the
// resource it stands for, 1 when that is not a resource; a homogeneous
// aggregate answers 0 at its first element reading 0, a heterogeneous one at
// its first present component reading 0, both 1 otherwise (their own stored
// value is not consulted); any other resource answers 1. A heterogeneous
// component that is not a resource ends the process with its message.
//
// Stock level, written v: stored only within [lower, upper], and then the
// rooms become upper - v (in) and v - lower (out); otherwise the run ends
// (IntegerStockLevelOutOfBounds, FloatStockLevelOutOfBounds), naming the
// resource described by the set that holds the capacity.
//
// Stock elements: an element added raises the level of the stock's capacity
// of id 0 by one, an element removed lowers it, through the level's monitor;
// a level that would leave its bounds ends the run, a stock without that
// capacity too (InexistantResourceCapacity).

class MonitorMethod;
class BasicEntity;

int resourceAvailabilityStatus_whenSetInt_Body(MonitorMethod* m);
int resourceAvailabilityStatus_whenGetInt_Body(MonitorMethod* m);
int integerStockCapacityIntCurrentLevel_whenSetInt_Body(MonitorMethod* m);
float floatStockCapacityFloatCurrentLevel_whenSetFloat_Body(MonitorMethod* m);
BasicEntity* singleStockElementTab_whenAddElement_Body(MonitorMethod* m);
BasicEntity* singleStockElementTab_whenRemoveElement_Body(MonitorMethod* m);

// Gives the bodies above to their monitors (called by C_DefineMonitors once
// the monitors exist).
void C_AssignResourceMonitorBodies();

#endif
