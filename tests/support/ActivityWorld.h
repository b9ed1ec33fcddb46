#ifndef ZK_TEST_ACTIVITY_WORLD_H
#define ZK_TEST_ACTIVITY_WORLD_H

// A model program's start-up with the activity layer, for the layer's tests:
// the kernel's and the layer's installations, the hierarchy, optionally a
// current simulation, and entities of the layer's classes made the way a
// constructor chain makes them (kernel Entity, then class by class).
//
// Teardown: the layer's C_DeleteAll, as a model program ends, which deletes
// the entities that the instance tables list (every entity made here is
// listed by one of its classes, when the chain names one that keeps a
// table), each with the destructor of its family, then entity
// specifications, files, the simulation and the metaclasses.
// Switches the tests change are theirs to restore; each test runs in a
// process of its own.

#include <initializer_list>

#include "activity/registry/ActivityLayer.h"
#include "activity/registry/LayerTeardown.h"
#include "kernel/attributes/Entity.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"

namespace zk_test {

// Both installations and the hierarchy, as a model program's install routine
// without classes of its own.
inline void InstallActivityLayer()
{
    Z_InstallMetaClasses();
    C_InstallMetaClasses();
    SetHierarchy();
}

// A table of the entities given, in order.
inline Tableau<BasicEntity*> Tab(std::initializer_list<BasicEntity*> items)
{
    Tableau<BasicEntity*> t;
    for (BasicEntity* e : items)
        t.push_back(e);
    return t;
}

class ActivityWorld {
public:
    enum Simulated { NO_SIMULATION, WITH_SIMULATION };

    explicit ActivityWorld(Simulated s = WITH_SIMULATION)
    {
        InstallActivityLayer();
        if (s == WITH_SIMULATION)
            pCurrentSim = new Simulation();
    }
    ~ActivityWorld() { C_DeleteAll(); }
    ActivityWorld(const ActivityWorld&) = delete;
    ActivityWorld& operator=(const ActivityWorld&) = delete;

    // An entity registered in each class of the chain in turn, named name;
    // the teardown deletes it. Needs the simulation.
    static Entity* Make(std::initializer_list<int> chain, const char* name)
    {
        Entity* e = new Entity();
        for (int k : chain) {
            e->SetMetaClass(k);
            e->AddInstanceToClass();
        }
        e->SetInstanceName(name);
        return e;
    }
};

} // namespace zk_test

#endif
