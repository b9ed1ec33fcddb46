#include "activity/resources/AggregatedResource.h"

#include <gtest/gtest.h>

#include <string>

#include "activity/registry/LayerOptions.h"
#include "activity/resources/AvailabilityConstraint.h"
#include "activity/resources/ResourceCapacity.h"
#include "activity/resources/SingleResource.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "support/Report.h"
#include "support/ResourceWorld.h"

namespace aggregated_resource_test {

using zk_test::ResourceWorld;

int gStateChecks = 0;

// A state constraint that answers 1 and counts that it was asked.
bool CountedState(EntityMethod*)
{
    ++gStateChecks;
    return true;
}

template <class R>
R* Named(const char* name)
{
    auto* r = new R();
    r->SetInstanceName(name);
    return r;
}

TEST(AggregatedResource, TheTimeCheckStopsAtTheFirstElementThatFails)
{
    ResourceWorld world;
    auto* team = new HomogeneousAggregatedResource();
    auto* first = Named<SingleTool>("first");
    auto* second = Named<SingleTool>("second");
    auto* third = Named<SingleTool>("third");
    // Closed: an empty time domain. Each asked closed element writes its
    // line under "-RscWarn", so the third's line would show it was asked.
    second->SetEntityConstValue(105, new TimeAvailabilityConstraint());
    third->SetEntityConstValue(105, new TimeAvailabilityConstraint());
    team->AddElement(first);
    team->AddElement(second);
    team->AddElement(third);
    gTraceResourceWarnings = 1;
    std::string out = zk_test::CaptureStdout([&] { EXPECT_EQ(team->CheckTimeAvailabilityConstraint(), 0); });
    gTraceResourceWarnings = 0;
    EXPECT_NE(out.find("'second'::CheckTimeAvailabilityConstraint() renvoie 0"), std::string::npos) << out;
    EXPECT_EQ(out.find("'third'"), std::string::npos) << out;
}

TEST(AggregatedResource, TheHeterogeneousStateCheckAsksOnlyDiscreteStateParts)
{
    ResourceWorld world;
    auto* cell = new HeterogeneousAggregatedResource();
    cell->AddComponentClassId(103); // a tool: left empty
    cell->AddComponentClassId(104); // a stock: capacitated
    cell->AddComponentClassId(102); // a worker: discrete-state
    auto* stock = new SingleStock();
    auto* counted = new StateAvailabilityConstraint();
    counted->AssignBody(130, CountedState);
    stock->AddEntityValueElement(100, counted);
    cell->AddComponent(stock);
    gStateChecks = 0;
    EXPECT_EQ(cell->CheckStateAvailabilityConstraints(), 1);
    EXPECT_EQ(gStateChecks, 0) << "the capacitated component was asked";
    // The same constraint on the worker is asked.
    auto* worker = new SingleWorker();
    worker->AddEntityValueElement(100, counted);
    cell->AddComponent(worker);
    EXPECT_EQ(cell->CheckStateAvailabilityConstraints(), 1);
    EXPECT_EQ(gStateChecks, 1);
}

SinglePerformer* Performer(float power)
{
    auto* p = new SingleWorker();
    p->SetFloatValue(217, power);
    return p;
}

TEST(AggregatedResource, APerformerTeamHasItsOwnPowerOrTheSumOfItsMembers)
{
    ResourceWorld world;
    auto* team = new HomogeneousAggregatedPerformer();
    team->AddElement(Performer(1.0f));
    team->AddElement(Performer(2.5f));
    EXPECT_FLOAT_EQ(team->GetPower(), 3.5f);

    auto* pair = new HomogeneousAggregatedPerformer();
    pair->AddElement(Performer(1.0f));
    pair->AddElement(Performer(1.0f));
    team->AddElement(pair);
    EXPECT_FLOAT_EQ(team->GetPower(), 5.5f);

    // A tool counts nothing; a heterogeneous team has its own power, not
    // its components'.
    team->AddElement(new SingleTool());
    EXPECT_FLOAT_EQ(team->GetPower(), 5.5f);
    auto* crew = new HeterogeneousLaborTeam();
    crew->AddComponentClassId(102);
    crew->AddComponent(Performer(4.0f));
    EXPECT_FLOAT_EQ(crew->GetPower(), 1.0f);
    crew->SetFloatValue(217, 0.25f);
    EXPECT_FLOAT_EQ(crew->GetPower(), 0.25f);

    team->SetFloatValue(217, 2.0f);
    EXPECT_FLOAT_EQ(team->GetPower(), 2.0f);
}

// The capacities of r's supply, as (id, in, out) for stocks and (id,
// amount) for plain amounts.
std::string Supply(Entity* r)
{
    std::string text;
    Tableau<BasicEntity*> capacities = static_cast<Entity*>(r->GetEntityConstValue(87))->GetElementTab();
    for (int i = 0; i < capacities.size(); ++i) {
        auto* c = static_cast<Entity*>(capacities[i]);
        text += "(" + std::to_string(c->GetIntConstValue(Z_DESCRIPTOR_ID_ATTRIBUTE));
        switch (c->ClassId()) {
        case 117: text += " " + std::to_string(c->GetIntValue(179)) + " " + std::to_string(c->GetIntValue(180)); break;
        case 118:
            text += " " + std::to_string(c->GetFloatValue(171)) + " " + std::to_string(c->GetFloatValue(172));
            break;
        case 114: text += " " + std::to_string(c->GetIntValue(Z_ANONYMOUS_INT_ATTRIBUTE)); break;
        case 115: text += " " + std::to_string(c->GetFloatValue(Z_ANONYMOUS_FLOAT_ATTRIBUTE)); break;
        }
        text += ")";
    }
    return text;
}

SingleStock* Stock(ResourceWorld& world, int upper, int current)
{
    auto* s = new SingleStock();
    s->InstallIntegerCapacity(world.Volume(), upper, 0, current);
    return s;
}

TEST(AggregatedResource, TheSupplySumsTheElementsByCapacityIdAndIsRebuiltAtEachCall)
{
    ResourceWorld world;
    auto* depot = new HomogeneousAggregatedCapacitatedResource();
    depot->AddElement(Stock(world, 10, 7)); // in 3, out 7
    auto* tank = Stock(world, 10, 6);        // in 4, out 6
    tank->InstallFloatCapacity(world.Weight(), 8.0f, 0.0f, 2.0f);
    depot->AddElement(tank);
    auto* oven = new SingleCapacitatedReusableResource();
    oven->InstallElementCapacity(9);
    depot->AddElement(oven);

    depot->SetResourceCapacitySupplyFromElements();
    const std::string once = "(250 7 13)(251 6.000000 2.000000)(0 9)";
    EXPECT_EQ(Supply(depot), once);
    // Asked again, the sums stay: the supply is rebuilt, not added to.
    depot->SetResourceCapacitySupplyFromElements();
    EXPECT_EQ(Supply(depot), once);

    // A nested aggregate is summed first, then counted as one element.
    auto* site = new HomogeneousAggregatedCapacitatedResource();
    site->AddElement(depot);
    site->AddElement(Stock(world, 10, 9)); // in 1, out 9
    for (int i = 0; i < 3; ++i)
        site->SetResourceCapacitySupplyFromElements();
    EXPECT_EQ(Supply(site), "(250 8 22)(251 6.000000 2.000000)(0 9)");
    EXPECT_EQ(Supply(depot), once);
}

// Capacities the model put in the aggregate's supply by hand stay as it set
// them: a summation adds into them, the next one takes its own sums off
// before adding again.
TEST(AggregatedResource, ASummationKeepsTheCapacitiesTheModelPutInTheSupply)
{
    ResourceWorld world;
    auto* depot = new HomogeneousAggregatedCapacitatedResource();
    auto* supply = static_cast<Entity*>(depot->GetEntityConstValue(87));
    auto* rooms = new IntegerStockCapacity(); // in 5, out 1, under the elements' id 250
    rooms->SetIntConstValue(Z_DESCRIPTOR_ID_ATTRIBUTE, 250);
    rooms->SetIntValue(179, 5);
    rooms->SetIntValue(180, 1);
    supply->AddElement(rooms);
    auto* crew = new IntegerResourceCapacity(); // an amount 2 under an id of its own
    crew->SetIntConstValue(Z_DESCRIPTOR_ID_ATTRIBUTE, 300);
    crew->SetIntValue(Z_ANONYMOUS_INT_ATTRIBUTE, 2);
    supply->AddElement(crew);
    EXPECT_EQ(Supply(depot), "(250 5 1)(300 2)");

    SingleStock* tank = Stock(world, 10, 6); // in 4, out 6
    tank->InstallFloatCapacity(world.Weight(), 8.0f, 0.0f, 2.0f);
    depot->AddElement(Stock(world, 10, 7)); // in 3, out 7
    depot->AddElement(tank);
    const std::string summed = "(250 12 14)(300 2)(251 6.000000 2.000000)";
    for (int call = 0; call < 3; ++call) {
        depot->SetResourceCapacitySupplyFromElements();
        EXPECT_EQ(Supply(depot), summed) << call;
    }

    // The model raises the in room by 3 (its own part becomes 8) and drops
    // an element: the next summation keeps the change and counts the
    // elements that are left; the capacity made for 251 goes.
    rooms->SetIntValue(179, 15);
    depot->RemoveElement(tank);
    depot->SetResourceCapacitySupplyFromElements();
    EXPECT_EQ(Supply(depot), "(250 11 8)(300 2)");

    // Without its elements the supply is the model's alone again; so is a
    // copy's, made before the next summation: the copy carries the record
    // over to its own supply.
    depot->RemoveElement(0);
    auto* copy = new HomogeneousAggregatedCapacitatedResource(*depot);
    EXPECT_NE(copy->GetEntityConstValue(87), depot->GetEntityConstValue(87));
    EXPECT_EQ(Supply(copy), "(250 11 8)(300 2)");
    copy->SetResourceCapacitySupplyFromElements();
    EXPECT_EQ(Supply(copy), "(250 8 1)(300 2)");
    depot->SetResourceCapacitySupplyFromElements();
    EXPECT_EQ(Supply(depot), "(250 8 1)(300 2)");
}

TEST(AggregatedResourceDeathTest, AnIdMetInTwoKindsEndsTheRun)
{
    ResourceWorld world;
    auto* depot = new HomogeneousAggregatedCapacitatedResource();
    depot->AddElement(Stock(world, 10, 7));
    auto* press = new SingleCapacitatedReusableResource();
    press->InstallIntegerCapacity(world.Volume(), 5);
    depot->AddElement(press);
    ZK_EXPECT_FATAL(depot->SetResourceCapacitySupplyFromElements(), zk_test::Banner("InexistantDescriptor"));
}

} // namespace aggregated_resource_test
