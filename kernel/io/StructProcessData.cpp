/*
 * Stores one process occurrence, duplicating the entity's name, with null taken as "", but keeping
 * only the pointer to the class name, which must outlive the record.
 */
#include "kernel/io/StructProcessData.h"

#include <cstdlib>
#include <cstring>

StructProcessData::StructProcessData(int classType, const char* className, int instanceNumber, int initOrExecClock,
                                     const char* processedEntityName)
    : mClassType(classType), mpClassName(className), mInstanceNumber(instanceNumber),
      mInitOrExecClock(initOrExecClock), mpProcessedEntityInstanceName(strdup(processedEntityName ? processedEntityName : ""))
{
}

StructProcessData::~StructProcessData()
{
    free(mpProcessedEntityInstanceName);
}
