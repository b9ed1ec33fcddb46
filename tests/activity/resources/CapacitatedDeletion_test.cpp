/*
 * Checks that capacitated resources are copied and deleted together with their capacity sets,
 * capacities and standard constraint. Three of the tests count the live instances before building
 * anything and compare again after the deletions, so an object left behind or removed by mistake
 * shows as a difference. Two ways of copying are contrasted: C_CopyResource gives a capacitated
 * copy sets of its own, while CopyEntity leaves it sharing those of the original.
 */
#include <gtest/gtest.h>

#include <string>

#include "activity/registry/LayerTeardown.h"
#include "activity/resources/AggregatedResource.h"
#include "activity/resources/ResourceCapacity.h"
#include "activity/resources/SingleResource.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"
#include "support/Report.h"
#include "support/ResourceWorld.h"

namespace {

using zk_test::ResourceWorld;

// The live counts of resources, capacity sets, capacities and constraints.
struct Census {
    int resources, sets, capacities, constraints;
    // The braces fill the fields in declaration order, so the class ids must stay in the order
    // resources, sets, capacities, constraints.
    static Census Now()
    {
        return {GetMetaClass(81)->InstanceNumber(), GetMetaClass(112)->InstanceNumber(),
                GetMetaClass(113)->InstanceNumber(), GetMetaClass(125)->InstanceNumber()};
    }
    bool operator==(const Census& o) const
    {
        return resources == o.resources && sets == o.sets && capacities == o.capacities &&
               constraints == o.constraints;
    }
};

// GoogleTest uses this operator to print both counts when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Census& c)
{
    return out << c.resources << " resources, " << c.sets << " sets, " << c.capacities << " capacities, "
               << c.constraints << " constraints";
}

// Attribute 87 holds the set of supplied capacities, and id picks one by its descriptor, such as
// 250 for the volume.
Entity* SuppliedOf(Entity* r, int id)
{
    return static_cast<MultipleResourceCapacity*>(r->GetEntityConstValue(87))->GetSingleResourceCapacity(id);
}

// A stock of volume [0, 10] at 4, counting its elements in [0, 5], with one
// demand of volume.
SingleStock* NewTank(ResourceWorld& world)
{
    // One tank adds 1 resource, 2 sets, 3 capacities (volume, elements, demand) and 1 constraint
    // to the census; the sums in the tests rest on this.
    auto* tank = new SingleStock();
    tank->InstallIntegerCapacity(world.Volume(), 10, 0, 4);
    tank->InstallElementCapacity(5, 0, 0);
    auto* demand = new IntegerResourceCapacity();
    demand->SetIntConstValue(Z_DESCRIPTOR_ID_ATTRIBUTE, 250);
    static_cast<Entity*>(tank->GetEntityConstValue(86))->AddElement(demand);
    return tank;
}

TEST(CapacitatedResource, DeletedThroughTheLayerTakesItsCapacitiesAndStandardConstraintAlong)
{
    ResourceWorld world;
    // Taken once the world exists, so that whatever the world holds is part of the base count.
    Census before = Census::Now();
    SingleStock* tank = NewTank(world);
    auto* team = new HomogeneousAggregatedCapacitatedReusableResource();
    auto* share = new IntegerResourceCapacity();
    static_cast<Entity*>(team->GetEntityConstValue(87))->AddElement(share);
    auto* worker = new SingleWorker();
    // On top of the tank's share, the team brings 1 resource, 2 sets, 1 capacity and 1 constraint,
    // and the worker 1 resource.
    EXPECT_EQ(Census::Now(), (Census{before.resources + 3, before.sets + 4, before.capacities + 4,
                                     before.constraints + 2}));
    g_ZK_TraceNewDelMode = 1;
    // The address is turned into text while the tank still exists; it ties the trace line to this
    // very resource.
    std::string address = zk_test::Address(tank);
    std::string out = zk_test::CaptureStdout([&] { C_DeleteEntity(tank); });
    g_ZK_TraceNewDelMode = 0;
    EXPECT_NE(out.find("\n-Destruction de la ressource " + address), std::string::npos) << out;
    g_ZK_TraceNewDelMode = 1;
    std::string teamAddress = zk_test::Address(team);
    std::string teamOut = zk_test::CaptureStdout([&] { C_DeleteEntity(team); });
    // A worker has no family: the kernel deletes it as an entity.
    std::string workerOut = zk_test::CaptureStdout([&] { C_DeleteEntity(worker); });
    g_ZK_TraceNewDelMode = 0;
    EXPECT_NE(teamOut.find("\n-Destruction de la ressource " + teamAddress), std::string::npos) << teamOut;
    EXPECT_EQ(workerOut.find("\n-Destruction de la ressource "), std::string::npos) << workerOut;
    EXPECT_EQ(Census::Now(), before);
}

TEST(CapacitatedResource, ACopyHasCapacitiesAndAStandardConstraintOfItsOwn)
{
    // Both orders of deletion are tried, since whichever goes first must leave the other's sets
    // and constraint in place.
    for (bool originalFirst : {true, false}) {
        ResourceWorld world;
        Census before = Census::Now();
        SingleStock* tank = NewTank(world);
        auto* copy = static_cast<SingleStock*>(C_CopyResource(tank));
        EXPECT_EQ(copy->ClassId(), 104);
        for (int id : {86, 87}) {
            auto* own = static_cast<Entity*>(copy->GetEntityConstValue(id));
            EXPECT_NE(own, tank->GetEntityConstValue(id)) << id;
            // Attribute 41 leads from a set back to its resource, so in the copy it has to name
            // the copy, not the tank.
            EXPECT_EQ(own->GetEntityConstValue(41), copy) << id;
            EXPECT_EQ(own->GetNumberOfElements(), static_cast<Entity*>(tank->GetEntityConstValue(id))->GetNumberOfElements());
        }
        Entity* volume = SuppliedOf(copy, 250);
        EXPECT_NE(volume, SuppliedOf(tank, 250));
        EXPECT_EQ(volume->GetIntValue(178), 4);
        // What is left of the volume: 10 - 4 = 6.
        EXPECT_EQ(volume->GetIntValue(179), 6);
        Tableau<BasicEntity*>* constraints = copy->GetEntityTabConstValue(34);
        ASSERT_EQ(constraints->size(), 1);
        EXPECT_NE((*constraints)[0], (*tank->GetEntityTabConstValue(34))[0]);
        EXPECT_EQ(static_cast<Entity*>((*constraints)[0])->GetEntityConstValue(41), copy);

        // Each moves its own levels.
        copy->UseCapacity(250, 3);
        EXPECT_EQ(SuppliedOf(copy, 250)->GetIntValue(178), 1);
        EXPECT_EQ(SuppliedOf(tank, 250)->GetIntValue(178), 4);

        C_DeleteEntity(originalFirst ? static_cast<Entity*>(tank) : copy);
        // Exactly one tank's worth must remain: 1 resource, 2 sets, 3 capacities, 1 constraint.
        EXPECT_EQ(Census::Now(), (Census{before.resources + 1, before.sets + 2, before.capacities + 3,
                                         before.constraints + 1}))
            << (originalFirst ? "original first" : "copy first");
        C_DeleteEntity(originalFirst ? static_cast<Entity*>(copy) : tank);
        EXPECT_EQ(Census::Now(), before);
    }
}

TEST(CapacitatedResource, AKernelCopySharesTheSetsAndNeverDeletesThem)
{
    ResourceWorld world;
    Census before = Census::Now();
    SingleStock* tank = NewTank(world);
    BasicEntity* plain = CopyEntity(tank);
    EXPECT_EQ(static_cast<Entity*>(plain)->GetEntityConstValue(87), tank->GetEntityConstValue(87));
    C_DeleteEntity(plain);
    // The sets must have outlived the plain copy that pointed to them: using 1 of 4 through the
    // tank still works and leaves 3.
    tank->UseCapacity(250, 1);
    EXPECT_EQ(SuppliedOf(tank, 250)->GetIntValue(178), 3);
    C_DeleteEntity(tank);
    EXPECT_EQ(Census::Now(), before);
}

TEST(CapacitatedResource, OtherEntitiesAreCopiedByTheKernel)
{
    ResourceWorld world;
    auto* worker = new SingleWorker();
    auto* team = new HomogeneousAggregatedCapacitatedResource();
    BasicEntity* copy = C_CopyResource(worker);
    EXPECT_EQ(copy->ClassId(), 102);
    BasicEntity* teamCopy = C_CopyResource(team);
    // Aggregated capacitated resources also get a supplied set of their own, unlike a copy made by
    // CopyEntity.
    EXPECT_NE(static_cast<Entity*>(teamCopy)->GetEntityConstValue(87), team->GetEntityConstValue(87));
    C_DeleteEntity(copy);
    C_DeleteEntity(teamCopy);
}

} // namespace
