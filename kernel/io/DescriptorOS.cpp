/*
 * Frees what an output descriptor owns: its participations, then its name.
 */
#include "kernel/io/DescriptorOS.h"

#include <cstdlib>

DescriptorOS::DescriptorOS(char* name) : mpDescName(name)
{
}

DescriptorOS::~DescriptorOS()
{
    for (Cell<MDescOSParticipation*>* c = mParticipations.headCell(); c != nullptr; c = c->GetNextCell())
        delete c->GetItem();
    free(mpDescName);
}
