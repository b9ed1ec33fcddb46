#include "activity/registry/LayerFactories.h"

#include "kernel/registry/FactoryHooks.h"

EntitySpec* C_NewEntitySpecFromString(char* className)
{
    return Z_NewEntitySpecFromString(className);
}

DescValueSpec* C_NewDescValueSpecFromString(char* className)
{
    return Z_NewDescValueSpecFromString(className);
}

SerialDataFile* C_NewSerialDataFileFromString(char* className)
{
    return Z_NewSerialDataFileFromString(className);
}

SerialDataFile* C_NewSerialDataFileFromId(int fileClassSymbol)
{
    return Z_NewSerialDataFileFromId(fileClassSymbol);
}

int C_SerialDataFileIdFromString(char* fileClassName)
{
    return Z_SerialDataFileIdFromString(fileClassName);
}
