#ifndef ZK_TEST_DESCRIPTOR_WORLD_H
#define ZK_TEST_DESCRIPTOR_WORLD_H

// What the descriptor tests need of a running model: the kernel's classes and
// name tables and a current simulation, set up before each test and taken
// down after it (the metaclasses deleted and the registry emptied), so that
// a test leaves nothing behind for the leak checker.

#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"

namespace zk_test {

inline void OpenDescriptorWorld()
{
    Z_InstallMetaClasses();
    pCurrentSim = new Simulation();
}

inline void CloseDescriptorWorld()
{
    delete pCurrentSim;
    pCurrentSim = nullptr;
    for (int i = 0; i < gMetaClassTab.size(); ++i)
        delete gMetaClassTab[i];
    gMetaClassTab.erase();
    gMetaClassIdTab.erase();
}

} // namespace zk_test

#endif
