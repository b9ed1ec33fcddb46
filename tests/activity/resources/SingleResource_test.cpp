/*
 * Checks single resources: the capacities they supply, the stock levels that follow their
 * elements, and the three availability checks on time, state and capacity. Most tests install
 * capacities through the resource and read them back by descriptor id with one helper: 250 is an
 * integer volume, 251 a float weight and 0 the count of elements. Plain amounts are floored at
 * zero, whereas stocks keep a level between two bounds with a room on either side, and an install
 * or an added element that would pass the upper bound ends the run. Tests of printed warnings
 * switch a global trace flag on around a single call and back off.
 */
#include "activity/resources/SingleResource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "activity/registry/LayerOptions.h"
#include "activity/resources/AvailabilityConstraint.h"
#include "activity/resources/ResourceCapacity.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "support/Report.h"
#include "support/ResourceWorld.h"

namespace {

using zk_test::ResourceWorld;

Entity* Supplied(Entity* r, int id)
{
    // Attribute 87 holds what the resource supplies, as opposed to 86, which holds what is asked
    // of it. The cast is unchecked, so r must be a capacitated resource.
    return static_cast<MultipleResourceCapacity*>(r->GetEntityConstValue(87))->GetSingleResourceCapacity(id);
}

// --- install calls ------------------------------------------------------------------

TEST(SingleCapacitatedResource, InstallsPlainAmountsNamedAfterTheirDescriptors)
{
    // Declared first in the tests, since the resources and the volume and weight descriptors are
    // made within it.
    ResourceWorld world;
    auto* r = new SingleCapacitatedReusableResource();
    r->InstallIntegerCapacity(world.Volume(), 3);
    r->InstallFloatCapacity(world.Weight(), 0.5f);
    r->InstallElementCapacity(4);
    struct Case {
        int id;
        int classId;
        const char* name;
    };
    // The element count has id 0 and is an integer capacity like volume, hence class 114 for both,
    // while the float weight has class 115.
    for (Case c : {Case{250, 114, "volume"}, Case{251, 115, "weight"}, Case{0, 114, "elements"}}) {
        Entity* capacity = Supplied(r, c.id);
        ASSERT_NE(capacity, nullptr) << c.id;
        EXPECT_EQ(capacity->ClassId(), c.classId);
        EXPECT_STREQ(capacity->GetStringConstValue(Z_DESCRIPTOR_NAME_ATTRIBUTE), c.name);
        EXPECT_EQ(capacity->GetEntityConstValue(41), nullptr);
    }
    EXPECT_EQ(Supplied(r, 250)->GetIntValue(Z_ANONYMOUS_INT_ATTRIBUTE), 3);
    EXPECT_FLOAT_EQ(Supplied(r, 251)->GetFloatValue(Z_ANONYMOUS_FLOAT_ATTRIBUTE), 0.5f);
    EXPECT_EQ(Supplied(r, 0)->GetIntValue(Z_ANONYMOUS_INT_ATTRIBUTE), 4);
}

TEST(SingleStock, InstallsALevelWithinItsBoundsAndComputesTheRooms)
{
    ResourceWorld world;
    auto* s = new SingleStock();
    s->InstallIntegerCapacity(world.Volume(), 10, 2, 4);
    s->InstallFloatCapacity(world.Weight(), 3.0f, 1.0f, 1.5f);
    Entity* volume = Supplied(s, 250);
    EXPECT_EQ(volume->ClassId(), 117);
    EXPECT_EQ(volume->GetIntValue(178), 4);
    EXPECT_EQ(volume->GetIntValue(179), 6);
    EXPECT_EQ(volume->GetIntValue(180), 2);
    Entity* weight = Supplied(s, 251);
    EXPECT_EQ(weight->ClassId(), 118);
    EXPECT_FLOAT_EQ(weight->GetFloatValue(171), 1.5f);
    EXPECT_FLOAT_EQ(weight->GetFloatValue(172), 0.5f);
}

// Level 12 lies above the upper bound 10, so the install itself fails, before any use or refill.
TEST(SingleStockDeathTest, InstallingALevelAboveTheUpperBoundEndsTheRun)
{
    ResourceWorld world;
    auto* s = new SingleStock();
    // The expected report quotes this name, so it has to be set before the install.
    s->SetInstanceName("tank");
    ZK_EXPECT_FATAL_REPORT(s->InstallIntegerCapacity(world.Volume(), 10, 2, 12), "IntegerStockLevelOutOfBounds",
                           "' sur le stock 'tank'\n    ne peut passer");
}

// A stock counting its elements in [0, 2], starting at 1.
class CountedStock : public ::testing::Test {
protected:
    ResourceWorld world;
    SingleStock* bin = nullptr;

    void SetUp() override
    {
        bin = new SingleStock();
        bin->SetInstanceName("bin");
        // Must match the class that Part gives its entities, as these are what the stock takes as
        // elements.
        bin->ElementClassId(2);
        // Upper bound 2, lower bound 0, level 1. The level is given and not counted: it starts at
        // 1 although no element has been added.
        bin->InstallElementCapacity(2, 0, 1);
    }
    Entity* Part(const char* name) { return zk_test::ActivityWorld::Make({2}, name); }
    int Level() { return Supplied(bin, 0)->GetIntValue(178); }
};

// Adding moves the level from 1 to 2, which leaves a room above of 2 - 2 = 0. Removing brings it
// back to 1, with a room below of 1 - 0 = 1.
TEST_F(CountedStock, EachElementAddedOrRemovedMovesTheLevelAndItsRooms)
{
    Entity* a = Part("a");
    bin->AddElement(a);
    EXPECT_EQ(Level(), 2);
    EXPECT_EQ(Supplied(bin, 0)->GetIntValue(179), 0);
    bin->RemoveElement(a);
    EXPECT_EQ(Level(), 1);
    EXPECT_EQ(Supplied(bin, 0)->GetIntValue(180), 1);
    DeleteEntity(a); // a plain entity, listed by no instance table
}

using CountedStockDeathTest = CountedStock;

TEST_F(CountedStockDeathTest, AnElementAddedAtTheUpperLevelEndsTheRunNamingDescriptorZero)
{
    // Takes the level from 1 to its upper bound 2, so the next element is the one that fails.
    bin->AddElement(Part("a"));
    Entity* b = Part("b");
    // The report names the descriptor of id 0 through DescIdToString, so the expected text is
    // built the same way instead of being written out.
    std::string name = DescIdToString(0);
    ZK_EXPECT_FATAL_REPORT(bin->AddElement(b), "IntegerStockLevelOutOfBounds",
                           "\n!!! Le niveau '" + name + "' sur le stock 'bin'");
}

TEST(SingleStockDeathTest, AStockWithoutAnElementsCapacityReportsItMissing)
{
    ResourceWorld world;
    auto* s = new SingleStock();
    s->SetInstanceName("bin");
    s->ElementClassId(2);
    // No element capacity is installed here, so the monitor is attached by hand. The added part
    // then reaches it, and it finds no capacity to move.
    SingleStockElementTabMonitor->AttachToEntity(s);
    Entity* part = zk_test::ActivityWorld::Make({2}, "a");
    ZK_EXPECT_FATAL_REPORT(s->AddElement(part), "InexistantResourceCapacity", "singleStockElementTab_whenAddElement'");
}

// --- use, refill, consume ------------------------------------------------------------

// A reusable and a consumable resource, each supplying 3 of volume and 0.5 of
// weight.
class Supplies : public ::testing::Test {
protected:
    ResourceWorld world;
    SingleCapacitatedReusableResource* reusable = nullptr;
    SingleCapacitatedConsumableResource* consumable = nullptr;

    void SetUp() override
    {
        reusable = new SingleCapacitatedReusableResource();
        reusable->SetInstanceName("press");
        consumable = new SingleCapacitatedConsumableResource();
        // The casts give the list one element type, so both kinds are filled by the same calls on
        // their common base.
        for (SingleCapacitatedResource* r : {static_cast<SingleCapacitatedResource*>(reusable),
                                             static_cast<SingleCapacitatedResource*>(consumable)}) {
            r->InstallIntegerCapacity(world.Volume(), 3);
            r->InstallFloatCapacity(world.Weight(), 0.5f);
        }
    }
    int Volume(Entity* r) { return Supplied(r, 250)->GetIntValue(Z_ANONYMOUS_INT_ATTRIBUTE); }
    float Weight(Entity* r) { return Supplied(r, 251)->GetFloatValue(Z_ANONYMOUS_FLOAT_ATTRIBUTE); }
};

// The cases share the two resources and run in order, each starting from the amount the last one
// left. Reusable volume goes 3, 1, 5, 0, 3, 0: using 9 of 5 stops at zero, and so does a refill of
// -5 into 3.
TEST_F(Supplies, AmountsMoveAndAreFlooredAtZero)
{
    struct Case {
        const char* what;
        std::function<void()> change;
        // Returns float for integer volumes too, so one comparison serves all cases.
        std::function<float()> read;
        float expected;
    };
    const Case cases[] = {
        {"use 2 of 3", [&] { reusable->UseCapacity(250, 2); }, [&] { return float(Volume(reusable)); }, 1},
        {"refill 4", [&] { reusable->RefillCapacity(250, 4); }, [&] { return float(Volume(reusable)); }, 5},
        {"use 9 of 5", [&] { reusable->UseCapacity(250, 9); }, [&] { return float(Volume(reusable)); }, 0},
        {"refill 3", [&] { reusable->RefillCapacity(250, 3); }, [&] { return float(Volume(reusable)); }, 3},
        {"refill -5 into 3", [&] { reusable->RefillCapacity(250, -5); }, [&] { return float(Volume(reusable)); }, 0},
        {"use 0.75 of 0.5", [&] { reusable->UseCapacity(251, 0.75f); }, [&] { return Weight(reusable); }, 0.0f},
        {"refill 0.25", [&] { reusable->RefillCapacity(251, 0.25f); }, [&] { return Weight(reusable); }, 0.25f},
        {"consume 5 of 3", [&] { consumable->ConsumeCapacity(250, 5); }, [&] { return float(Volume(consumable)); }, 0},
        {"consume 0.25 of 0.5", [&] { consumable->ConsumeCapacity(251, 0.25f); }, [&] { return Weight(consumable); },
         0.25f},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_FLOAT_EQ(c.read(), c.expected) << c.what;
    }
}

// With bounds 2 and 10, using 2 of 4 brings the level to its lower bound, and the room above
// becomes 10 - 2 = 8. Refilling exactly that 8 reaches the upper bound, which is still allowed,
// and the room below is 10 - 2 = 8.
TEST(SingleStock, UseAndRefillMoveTheLevelThroughItsMonitor)
{
    ResourceWorld world;
    auto* s = new SingleStock();
    s->InstallIntegerCapacity(world.Volume(), 10, 2, 4);
    s->UseCapacity(250, 2);
    EXPECT_EQ(Supplied(s, 250)->GetIntValue(178), 2);
    EXPECT_EQ(Supplied(s, 250)->GetIntValue(179), 8);
    s->RefillCapacity(250, 8);
    EXPECT_EQ(Supplied(s, 250)->GetIntValue(180), 8);
}

using SuppliesDeathTest = Supplies;

// The fixture installs no element count, so id 0 is missing from both supplies. The literal 1 or
// 1.0f selects the overload, and the report must name that overload.
TEST_F(SuppliesDeathTest, EachMemberNamesItselfWhenTheSupplyLacksTheId)
{
    struct Case {
        std::function<void()> call;
        const char* procedure;
    };
    const Case cases[] = {
        {[&] { reusable->UseCapacity(0, 1); }, "Use int Capacity"},
        {[&] { reusable->UseCapacity(0, 1.0f); }, "Use float Capacity"},
        {[&] { reusable->RefillCapacity(0, 1); }, "Refill int Capacity"},
        {[&] { reusable->RefillCapacity(0, 1.0f); }, "Refill float Capacity"},
        {[&] { consumable->ConsumeCapacity(0, 1); }, "Consume int Capacity"},
        {[&] { consumable->ConsumeCapacity(0, 1.0f); }, "Consume float Capacity"},
    };
    for (const Case& c : cases)
        ZK_EXPECT_FATAL_REPORT(c.call(), "InexistantResourceCapacity", std::string("'") + c.procedure + "'");
}

// Here the id is found but has the other type: 251 is a float capacity asked with an int, 250 an
// integer one asked with a float. This is reported apart from a missing id, so the lookup comes
// before the type check.
TEST_F(SuppliesDeathTest, AMemberOfTheOtherKindIsABadCapacityId)
{
    struct Case {
        std::function<void()> call;
        const char* operation;
    };
    const Case cases[] = {
        {[&] { reusable->UseCapacity(251, 1); }, "use int capacity"},
        {[&] { reusable->UseCapacity(250, 1.0f); }, "use float capacity"},
        {[&] { reusable->RefillCapacity(251, 1); }, "refill int capacity"},
        {[&] { reusable->RefillCapacity(250, 1.0f); }, "refill float capacity"},
        {[&] { consumable->ConsumeCapacity(251, 1); }, "consume int capacity"},
        {[&] { consumable->ConsumeCapacity(250, 1.0f); }, "consume float capacity"},
    };
    for (const Case& c : cases)
        ZK_EXPECT_FATAL_REPORT(c.call(), "BadCapacityId", std::string("'") + c.operation + "' sur la ressource ");
}

// --- checks --------------------------------------------------------------------------

TEST(SingleResource, ADiscreteStateSingleWithoutConstraintsAnswersOneThreeTimes)
{
    ResourceWorld world;
    auto* tool = new SingleTool();
    tool->SetInstanceName("drill");
    EXPECT_EQ(tool->CheckTimeAvailabilityConstraint(), 1);
    EXPECT_EQ(tool->CheckStateAvailabilityConstraints(), 1);
    std::string silent = zk_test::CaptureStdout([&] { EXPECT_EQ(tool->CheckCapacityAvailabilityConstraints(), 1); });
    EXPECT_EQ(silent, "");
    gTraceResourceWarnings = 1;
    std::string warned = zk_test::CaptureStdout([&] { EXPECT_EQ(tool->CheckCapacityAvailabilityConstraints(), 1); });
    // The flag is global, so it is put back at once; left on, it would add output to later tests
    // that compare captured text exactly.
    gTraceResourceWarnings = 0;
    EXPECT_NE(warned.find(zk_test::Banner("CapacityCheckingOnDiscreteStateResource")), std::string::npos) << warned;
    EXPECT_NE(warned.find("drill"), std::string::npos) << warned;
}

TEST(SingleResource, TheTimeCheckAsksItsConstraintAtTheClockAndTracesAFailure)
{
    ResourceWorld world;
    auto* tool = new SingleTool();
    tool->SetInstanceName("drill");
    auto* hours = new TimeAvailabilityConstraint();
    hours->SetInstanceName("hours");
    // Both ends belong to the domain: the clock at 17 passes and at 18 fails.
    hours->AddIntDomainValueElement(Z_TIME_DOMAIN_ATTRIBUTE, 8, 17);
    // Attribute 105 holds one time constraint, while the state constraints form a list in
    // attribute 100.
    tool->SetEntityConstValue(105, hours);
    pCurrentSim->Clock(17);
    EXPECT_EQ(tool->CheckTimeAvailabilityConstraint(), 1);
    pCurrentSim->Clock(18);
    gTraceResourceWarnings = 1;
    std::string out = zk_test::CaptureStdout([&] { EXPECT_EQ(tool->CheckTimeAvailabilityConstraint(), 0); });
    gTraceResourceWarnings = 0;
    // The whole output is compared, so a second line or a different clock, resource or constraint
    // name would fail.
    EXPECT_EQ(out, "\nt = 18 'drill'::CheckTimeAvailabilityConstraint() renvoie 0 (pCrt : hours)");
}

// A state predicate that answers the value of its constraint's "open" flag.
bool OpenFlag(EntityMethod* m)
{
    // The method's described entity is the constraint the body was assigned to, not the resource,
    // so two constraints sharing this body can answer differently.
    return m->DescribedEntity()->GetIntValue(300) == 1;
}

TEST(SingleResource, TheStateCheckStopsAtTheFirstFailingConstraintAndTracesIt)
{
    ResourceWorld world;
    auto* tool = new SingleTool();
    tool->SetInstanceName("drill");
    auto* open = new StateAvailabilityConstraint();
    auto* closed = new StateAvailabilityConstraint();
    closed->SetInstanceName("closed");
    for (StateAvailabilityConstraint* c : {open, closed}) {
        // The flag is no built-in attribute of the class, so each constraint gets its descriptor
        // before the value is set.
        c->AddVariableDescriptor(new IntVariableDescriptor(300, "open"));
        c->AssignBody(130, OpenFlag);
        tool->AddEntityValueElement(100, c);
    }
    open->SetIntValue(300, 1);
    closed->SetIntValue(300, 1);
    EXPECT_EQ(tool->CheckStateAvailabilityConstraints(), 1);
    // The constraint that fails is second in the list, so the check has to go past the first,
    // which holds, and name this one in the trace.
    closed->SetIntValue(300, 0);
    gTraceResourceWarnings = 1;
    std::string out = zk_test::CaptureStdout([&] { EXPECT_EQ(tool->CheckStateAvailabilityConstraints(), 0); });
    gTraceResourceWarnings = 0;
    EXPECT_EQ(out, "\n'drill'::CheckStateAvailabilityConstraint() renvoie 0 (pCrt : closed)");
}

// The check writes the asking resource into attribute 41 of the constraint before a predicate
// could read it back. A shared constraint has one such slot, so the value is valid for the last
// asker and must not be kept across checks.
TEST(SingleResource, ASharedStateConstraintKeepsTheLastResourceAsked)
{
    ResourceWorld world;
    auto* shared = new StateAvailabilityConstraint();
    auto* first = new SingleTool();
    auto* second = new SingleWorker();
    first->AddEntityValueElement(100, shared);
    second->AddEntityValueElement(100, shared);
    // No body was assigned to the constraint, and it then counts as satisfied.
    EXPECT_EQ(first->CheckStateAvailabilityConstraints(), 1);
    EXPECT_EQ(shared->GetEntityConstValue(41), first);
    EXPECT_EQ(second->CheckStateAvailabilityConstraints(), 1);
    EXPECT_EQ(shared->GetEntityConstValue(41), second);
}

TEST(SingleCapacitatedResource, TheCapacityCheckAsksItsStandardConstraint)
{
    ResourceWorld world;
    auto* r = new SingleStock();
    // Level 6 of 10 leaves a room above of 4, the amount the requests below are measured against.
    r->InstallIntegerCapacity(world.Volume(), 10, 0, 6);
    auto* asked = new IntegerStockCapacity();
    // The request is itself a stock capacity. Its descriptor id 250 pairs it with the supplied
    // volume, and it is added to the asked set in attribute 86.
    asked->SetIntConstValue(Z_DESCRIPTOR_ID_ATTRIBUTE, 250);
    static_cast<Entity*>(r->GetEntityConstValue(86))->AddElement(asked);
    // Asking for exactly the 4 that are free passes; asking for 5 fails.
    asked->SetIntValue(179, 4);
    EXPECT_EQ(r->CheckCapacityAvailabilityConstraints(), 1);
    asked->SetIntValue(179, 5);
    EXPECT_EQ(r->CheckCapacityAvailabilityConstraints(), 0);
    // The failing capacity request does not touch the state check, which has no constraints here
    // and still answers 1.
    EXPECT_EQ(r->CheckStateAvailabilityConstraints(), 1);
}

// The flags are independent: class 97 is discrete-state but not reusable, 99 the reverse, and 100
// neither. Attributes 65 and 156 are 1 for all six classes.
TEST(SingleResource, ConstructorsGiveEachClassItsFlagsAndSets)
{
    ResourceWorld world;
    struct Case {
        const char* what;
        // Built through a function, so a resource is made when its case runs and not while the
        // table is filled.
        std::function<Entity*()> make;
        int classId, isDiscreteState, isReusable;
    };
    const Case cases[] = {
        {"95", [] { return new SingleDiscreteStateResource(); }, 95, 1, 1},
        {"97", [] { return new SingleDiscreteStateConsumableResource(); }, 97, 1, 0},
        {"99", [] { return new SingleCapacitatedReusableResource(); }, 99, 0, 1},
        {"100", [] { return new SingleCapacitatedConsumableResource(); }, 100, 0, 0},
        {"102", [] { return new SingleWorker(); }, 102, 1, 1},
        {"104", [] { return new SingleStock(); }, 104, 0, 1},
    };
    for (const Case& c : cases) {
        Entity* r = c.make();
        EXPECT_EQ(r->ClassId(), c.classId) << c.what;
        EXPECT_EQ(r->GetIntConstValue(65), 1) << c.what;
        EXPECT_EQ(r->GetIntConstValue(67), c.isDiscreteState) << c.what;
        EXPECT_EQ(r->GetIntConstValue(69), c.isReusable) << c.what;
        EXPECT_EQ(r->GetIntValue(156), 1) << c.what;
    }
    // A worker starts with power 1, and GetPower reads attribute 217, so a value set there is
    // returned at the next call.
    auto* worker = new SingleWorker();
    EXPECT_FLOAT_EQ(worker->GetPower(), 1.0f);
    worker->SetFloatValue(217, 2.5f);
    EXPECT_FLOAT_EQ(worker->GetPower(), 2.5f);
}

} // namespace
