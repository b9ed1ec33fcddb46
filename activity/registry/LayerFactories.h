#ifndef ZA_LAYER_FACTORIES_H
#define ZA_LAYER_FACTORIES_H

// The activity layer's factories for the kernel's hooks (FactoryHooks.h).
//
// Each factory asks the kernel's default first and then knows the layer's own
// class names; the model program installs them, or its own factories that
// call them first. The layer has no entity specifications, value
// specifications or serial data files of its own: those five factories
// forward to the kernel's defaults and add nothing. The entity factory comes
// with the classes it creates.

class DescValueSpec;
class EntitySpec;
class Event;
class Process;
class SerialDataFile;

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
