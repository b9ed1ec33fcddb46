#ifndef ZA_LAYER_FACTORIES_H
#define ZA_LAYER_FACTORIES_H

// The activity layer's factories for the kernel's hooks (FactoryHooks.h).
//
// Each factory asks the kernel's default first and then knows the layer's own
// class names; the model program installs them, or its own factories that
// call them first. The layer has no entity specifications, value
// specifications or serial data files of its own: those five factories
// forward to the kernel's defaults and add nothing.
//
// The entity factory and the class-file prototypes (LayerTeardown.h) read
// one table: a row for each user-instantiable layer class, in the order in
// which the prototypes are made, with the class's registered name, its
// symbol, its constructor without arguments and whether the factory knows
// the name. A class the factory does not create by name (an abstract node,
// a resource, a capacity: the model's own factory makes those) still has
// its row, for its prototype.

class DescValueSpec;
class Entity;
class EntitySpec;
class Event;
class Process;
class SerialDataFile;

// One row of the table above.
struct C_LayerConstructor {
    const char* name; // the registered name, compared whole and case-sensitively
    int classId;      // the class the constructor registers its object in
    Entity* (*make)(); // a new object of the class; the caller owns it
    int byName;       // 1: C_NewEntityFromString knows the name
};
// The rows, C_LayerConstructorCount() of them, in prototype order.
const C_LayerConstructor* C_LayerConstructors();
int C_LayerConstructorCount();

// The kernel's answer (null), else a new object of the class registered
// under className when a row knows that name, registered in its class; null
// for any other name and for a null name.
Entity* C_NewEntityFromString(char* className);
// The kernel's answer, else "resourceImmobilizationProcess" and
// "resourceMobilizationProcess"; null for any other name (the layer's other
// processes are built by the decision cycle alone).
Process* C_NewProcessFromString(char* className);
// The kernel's answer ("event"), else one of the layer's six events by its
// class name; null for any other name.
Event* C_NewEventFromString(char* className);

// Null for every name.
EntitySpec* C_NewEntitySpecFromString(char* className);
DescValueSpec* C_NewDescValueSpecFromString(char* className);
SerialDataFile* C_NewSerialDataFileFromString(char* className);
// Null for every id.
SerialDataFile* C_NewSerialDataFileFromId(int fileClassSymbol);
// -9 for every name.
int C_SerialDataFileIdFromString(char* fileClassName);

#endif
