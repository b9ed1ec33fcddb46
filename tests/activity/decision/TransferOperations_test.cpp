/*
 * Exercises transfer operations, which move an amount or an entity from an activity's operated
 * objects to its destinations. The tests work at three levels: single passes called directly with
 * their source and destination, operation starts that fix how much each source contributes, and
 * whole steps run from the agenda or through the process's core methods. They share a fixture that
 * keeps sources and destinations in separate specifications and hangs the transfer information on
 * the activity. Amounts are read back both from the resource's variable and from its capacity,
 * since a pass has to change the two together.
 */
#include <gtest/gtest.h>

#include <string>

#include "activity/decision/DecisionPosting.h"
#include "activity/decision/DecisionProcesses.h"
#include "activity/decision/Operation.h"
#include "activity/decision/TransferOperations.h"
#include "activity/resources/AggregatedResource.h"
#include "activity/resources/ResourceCapacity.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/TransferInformation.h"
#include "kernel/engine/Method.h"
#include "kernel/registry/CoreTypes.h"
#include "support/AgendaWalk.h"
#include "support/OperationWorld.h"
#include "support/Report.h"

namespace transfer_operations_test {

using zk_test::LaborTeam;
using zk_test::OperationWorld;
using zk_test::StartOperation;

class TransferOperations : public ::testing::Test {
protected:
    // Built anew for each test, so sources, destinations and transfer information never carry over
    // from one test to the next.
    OperationWorld world{true};
    // Null until AddDestination is first called, so a test that never calls it leaves the activity
    // without a destination specification from this fixture.
    OperatedObjectSpecification* destinations = nullptr;

    // GoogleTest calls this before it destroys the fixture, so the agenda is emptied while world
    // still exists.
    void TearDown() override { zk_test::ClearAgenda(); }

    // The volume descriptor of a resource made by WithQuantities.
    static Descriptor* Volume(Entity* r) { return r->GetVariableDescriptor(OperationWorld::VOLUME); }

    // A stock of volume: level `level` of 10, its variable holding `level`.
    static SingleStock* Stock(int level)
    {
        auto* stock = OperationWorld::WithQuantities(new SingleStock(), level);
        // The same level goes into the capacity as into the variable, so both start equal;
        // Stock(6) has room for 10 - 6 = 4 more.
        stock->InstallIntegerCapacity(Volume(stock), 10, 0, level);
        return stock;
    }

    // Reads the volume from the resource's capacity object, not from its variable, so that a pass
    // updating only one of them is noticed. The resource must have been given a volume capacity
    // first.
    static int Capacity(Entity* r)
    {
        auto* supply = static_cast<MultipleResourceCapacity*>(r->GetBasicEntityConstValue(87));
        Entity* c = supply->GetSingleResourceCapacity(OperationWorld::VOLUME);
        // The current amount is held under a different identifier depending on the capacity's
        // class.
        return c->IsInstanceOf(117) ? c->GetIntValue(178) : c->GetIntValue(13);
    }

    // The activity's destination specification, made on first use.
    OperatedResource* AddDestination(Entity* resource)
    {
        // All destinations of a test join this one specification; sources go through AddObject
        // without it and so stay apart.
        if (destinations == nullptr) {
            destinations = new OperatedObjectSpecification();
            world.activity->SetEntityVarValue(162, destinations);
        }
        return world.AddObject(resource, destinations);
    }

    // The transfer information of the activity.
    TransferInformation* Information(int quantityId, int total, int option)
    {
        // Each call hangs a new object on the activity, so a test may call it again to change the
        // total or the option. The object is returned because the tests read under 110 what
        // remains to be transferred.
        auto* info = new TransferInformation();
        info->SetIntConstValue(107, quantityId);
        info->SetIntConstValue(108, total);
        info->SetIntConstValue(109, option);
        world.activity->SetEntityVarValue(229, info);
        return info;
    }
};

using TransferOperationsDeathTest = TransferOperations;

// The cap is the smaller of the amount asked and the room left, and it applies to stocks only:
// with room 4, asking 6 gives 4 and asking 3 gives 3.
TEST_F(TransferOperations, APassIsCappedByTheRoomOfADestinationStock)
{
    struct CapRow {
        const char* what;
        Entity* resource;
        int amount;
        int moved;
    };
    // Its capacity of 2 is below the 6 asked, so the row expecting 6 shows that a capacity which
    // is not a stock sets no limit.
    auto* plain = OperationWorld::WithQuantities(new SingleCapacitatedReusableResource(), 0);
    plain->InstallIntegerCapacity(Volume(plain), 2);
    const CapRow rows[] = {
        {"a stock with room 4", Stock(6), 6, 4},
        {"a stock with room 4, asked 3", Stock(6), 3, 3},
        {"a plain capacity", plain, 6, 6},
        {"a resource without capacities", new SingleTool(), 6, 6},
    };
    for (const CapRow& row : rows)
        EXPECT_EQ(ZA_CapTransferAmount(row.amount, AddDestination(row.resource), OperationWorld::VOLUME), row.moved)
            << row.what;
    // The same rule for float amounts: the room is 2.5 - 1.0 = 1.5, less than the 2.0 asked.
    auto* tank = OperationWorld::WithQuantities(new SingleStock(), 0, 1.0f);
    tank->InstallFloatCapacity(tank->GetVariableDescriptor(OperationWorld::WEIGHT), 2.5f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(ZA_CapTransferAmount(2.0f, AddDestination(tank), OperationWorld::WEIGHT), 1.5f);
}

TEST_F(TransferOperations, AQuantityMovesBetweenTheVariablesAndTheCapacitiesOfBothSides)
{
    struct QuantityRow {
        const char* what;
        Entity* source;
        Entity* destination;
        int sourceCapacityAfter;
        int destinationCapacityAfter;
    };
    // Gives the variable and the capacity the same amount, so that after a pass both must have
    // changed by the same 3 units.
    auto capacitated = [](SingleCapacitatedResource* r, int amount) {
        OperationWorld::WithQuantities(r, amount);
        r->InstallIntegerCapacity(Volume(r), amount);
        return r;
    };
    // Each source goes from 10 to 7; the destinations go from 1 to 4 and from 5 to 8.
    const QuantityRow rows[] = {
        {"consumable to reusable", capacitated(new SingleCapacitatedConsumableResource(), 10),
         capacitated(new SingleCapacitatedReusableResource(), 1), 7, 4},
        {"reusable into a consumable", capacitated(new SingleCapacitatedReusableResource(), 10),
         capacitated(new SingleCapacitatedConsumableResource(), 5), 7, 8},
    };
    auto* o = world.Operate<IntQuantityGranulatedTransferOperation>();
    for (const QuantityRow& row : rows) {
        SCOPED_TRACE(row.what);
        // Read before the pass, which changes the variable; the two destinations start from
        // different amounts.
        int before = row.destination->GetIntVarValue(OperationWorld::VOLUME);
        EXPECT_TRUE(ZA_RunQuantityTransferPass(o, world.AddObject(row.source), AddDestination(row.destination),
                                               OperationWorld::VOLUME, 3));
        EXPECT_EQ(row.source->GetIntVarValue(OperationWorld::VOLUME), 7);
        EXPECT_EQ(row.destination->GetIntVarValue(OperationWorld::VOLUME), before + 3);
        EXPECT_EQ(Capacity(row.source), row.sourceCapacityAfter);
        EXPECT_EQ(Capacity(row.destination), row.destinationCapacityAfter);
    }
}

// A unit pass either removes the entity from the source and adds it to the destination, or returns
// false and leaves the source as it was.
TEST_F(TransferOperations, AUnitPassMovesTheEntityOrNothing)
{
    auto* o = world.Operate<UnitGranulatedTransferOperation>();
    HomogeneousLaborTeam* from = LaborTeam(2);
    HomogeneousLaborTeam* to = LaborTeam(0);
    BasicEntity* moving = from->GetElement(0);
    OperatedResource* source = world.AddObject(from);
    OperatedResource* destination = AddDestination(to);
    EXPECT_TRUE(ZA_RunUnitTransferPass(o, moving, source, destination));
    EXPECT_EQ(from->GetNumberOfElements(), 1);
    EXPECT_EQ(to->HasAsElement(moving), moving);
    // Already there: the destination refuses it and the source keeps it.
    BasicEntity* other = from->GetElement(0);
    // The entity now belongs to both teams, which is what makes the destination refuse it.
    to->AddElement(other);
    EXPECT_FALSE(ZA_RunUnitTransferPass(o, other, source, destination));
    EXPECT_EQ(from->HasAsElement(other), other);
}

TEST_F(TransferOperations, AUnitTransferStartTakesItsTotalByTheOption)
{
    struct OptionRow {
        int option;
        int first;
        int second;
        int involved;
    };
    // Total 5 over teams of 3 and 4. PART takes 3 and then only the 2 still wanted; C_WHOLE takes
    // the second team entire, so 7 entities are involved although the total is 5.
    const OptionRow rows[] = {{PART, 3, 2, 5}, {C_WHOLE, 3, 4, 7}};
    OperatedResource* first = world.AddObject(LaborTeam(3));
    OperatedResource* second = world.AddObject(LaborTeam(4));
    // Both rows reuse the same two sources, so the second start has to set their counts afresh,
    // not add to those of the first.
    for (const OptionRow& row : rows) {
        SCOPED_TRACE(row.option);
        auto* o = world.Operate<UnitGranulatedTransferOperation>();
        o->SetIntConstValue(76, 102);
        TransferInformation* info = Information(0, 5, row.option);
        StartOperation(o);
        EXPECT_EQ(first->GetNonOperatedEntitiesNumber(), row.first);
        EXPECT_EQ(second->GetNonOperatedEntitiesNumber(), row.second);
        EXPECT_EQ(world.activity->GetNbInvolvedEntities(), row.involved);
        // Starting only assigns entities: the remaining total is still 5, even where 7 are
        // involved.
        EXPECT_EQ(info->GetIntConstValue(110), 5);
    }
}

TEST_F(TransferOperations, AnIntTransferStartStopsAtItsTotal)
{
    OperatedResource* first = world.AddObject(OperationWorld::WithQuantities(new SingleTool(), 5));
    OperatedResource* second = world.AddObject(OperationWorld::WithQuantities(new SingleTool(), 5));
    // Unlike entities, quantities are cut at the total under both options: of 7, the first source
    // gives its 5 and the second 2.
    for (int option : {PART, C_WHOLE}) {
        auto* o = world.Operate<IntQuantityGranulatedTransferOperation>();
        o->SetIntConstValue(85, OperationWorld::VOLUME);
        Information(OperationWorld::VOLUME, 7, option);
        StartOperation(o);
        EXPECT_EQ(first->GetNonOperatedIntQuantity(), 5) << option;
        EXPECT_EQ(second->GetNonOperatedIntQuantity(), 2) << option;
        EXPECT_EQ(world.activity->GetInvolvedIntQuantity(), 7) << option;
    }
}

// 6 units of volume into two stocks: the first takes what its room allows,
// the next pass asks a destination again and finds the second.
TEST_F(TransferOperations, AStepFillsOneDestinationThenAsksForTheNext)
{
    auto* source = OperationWorld::WithQuantities(new SingleTool(), 6);
    world.AddObject(source);
    // Room 4, so 4 of the 6 units go here and the other 2 are left for the empty stock.
    SingleStock* nearly = Stock(6);
    SingleStock* empty = Stock(0);
    AddDestination(nearly);
    AddDestination(empty);
    auto* o = world.Operate<IntQuantityGranulatedTransferOperation>();
    o->SetIntConstValue(85, OperationWorld::VOLUME);
    o->SetIntConstValue(59, 6);
    TransferInformation* info = Information(OperationWorld::VOLUME, 6, C_WHOLE);
    PostProceedOperationEvent(0, o);
    pCurrentSim->Run(1);
    EXPECT_EQ(source->GetIntVarValue(OperationWorld::VOLUME), 0);
    EXPECT_EQ(nearly->GetIntVarValue(OperationWorld::VOLUME), 10);
    EXPECT_EQ(Capacity(nearly), 10);
    EXPECT_EQ(empty->GetIntVarValue(OperationWorld::VOLUME), 2);
    EXPECT_EQ(Capacity(empty), 2);
    // Nothing remains to be transferred, and the activity is closed.
    EXPECT_EQ(info->GetIntConstValue(110), 0);
    EXPECT_EQ(world.activity->Situation(), CLOSED);
}

TEST_F(TransferOperations, ARefusedUnitTransferChangesNothing)
{
    HomogeneousLaborTeam* from = LaborTeam(1);
    HomogeneousLaborTeam* to = LaborTeam(0);
    // The only entity is already in the destination, so the pass has nothing it can move.
    to->AddElement(from->GetElement(0));
    OperatedResource* source = world.AddObject(from);
    AddDestination(to);
    auto* o = world.Operate<UnitGranulatedTransferOperation>();
    o->SetIntConstValue(76, 102);
    TransferInformation* info = Information(0, 1, C_WHOLE);
    // The process is driven by hand, method 4 before method 5, without an event in the agenda; the
    // test therefore deletes it itself at the end.
    auto* p = new ProceedOperationProcess(o);
    p->ExecVoidCoreMethod(4);
    p->ExecVoidCoreMethod(5);
    EXPECT_EQ(from->GetNumberOfElements(), 1);
    EXPECT_EQ(source->GetNonOperatedEntitiesNumber(), 1);
    // The remaining total goes down only for what was really moved, so a refusal leaves it at 1.
    EXPECT_EQ(info->GetIntConstValue(110), 1);
    EXPECT_FLOAT_EQ(o->GetFloatVarValue(151), 0.0f);
    p->DeleteInDepth();
}

TEST_F(TransferOperationsDeathTest, TransfersWithoutTheirTotalOrADestinationEndTheRun)
{
    world.AddObject(OperationWorld::WithQuantities(new SingleTool(), 5));
    auto* o = world.Operate<IntQuantityGranulatedTransferOperation>();
    o->SetIntConstValue(85, OperationWorld::VOLUME);
    Information(OperationWorld::VOLUME, -9, C_WHOLE);
    // The total of -9 is reported as not filled in. The literal is split after \xe9 because the
    // following e is a hexadecimal digit and would be read as part of the escape.
    ZK_EXPECT_FATAL(StartOperation(o), "\n!!! Quantit\xe9 \xe0 transf\xe9rer non renseign\xe9"
                              "e pour l'activit\xe9 de transfert 'transfer'\n");

    Information(OperationWorld::VOLUME, 5, C_WHOLE);
    // The stock is at its maximum of 10, so a destination exists but has no room, and the search
    // ends the run as if there were none.
    AddDestination(Stock(10));
    ZK_EXPECT_FATAL(ZA_TransferDestination(world.activity, OperationWorld::VOLUME),
                    "\n!!! Aucune entit\xe9 n'est trouv\xe9"
                    "e possible en position de destinataire \n    de l'activit\xe9 de transfert 'transfer'\n");
}

} // namespace transfer_operations_test
