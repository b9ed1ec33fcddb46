#ifndef ZK_TEST_RESOURCE_WORLD_H
#define ZK_TEST_RESOURCE_WORLD_H

// The activity layer's start-up for the resource model's tests: the layer's
// installation, a current simulation and the layer's monitors, which the
// resource classes attach. Teardown as ActivityWorld's: the layer's
// C_DeleteAll deletes what the instance tables list (resources, capacities,
// constraints, sets) and the monitors.
//
// Quantity descriptors for capacities: Volume() and Weight(), integer and
// float variables of ids 250 and 251 named "volume" and "weight", held by
// the world and deleted with it. Their ids are named "VOLUME" and "WEIGHT"
// in the descriptor name table, as a model program names its own, so that
// reports can name them.

#include "activity/monitors/LayerMonitors.h"
#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/registry/CoreTypes.h"
#include "support/ActivityWorld.h"

namespace zk_test {

class ResourceWorld : public ActivityWorld {
public:
    ResourceWorld() : mVolume(250, "volume"), mWeight(251, "weight")
    {
        while (DescIdToCharTab.size() < 250)
            DescIdToCharTab.push_back("@");
        DescIdToCharTab.push_back("VOLUME");
        DescIdToCharTab.push_back("WEIGHT");
        gDescIdToCharTabSize = DescIdToCharTab.size();
        C_DefineMonitors();
    }

    IntVariableDescriptor* Volume() { return &mVolume; }
    FloatVariableDescriptor* Weight() { return &mWeight; }

private:
    IntVariableDescriptor mVolume;
    FloatVariableDescriptor mWeight;
};

} // namespace zk_test

#endif
