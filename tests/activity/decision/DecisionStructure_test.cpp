/*
 * Checks the entity tree that the shared world sets up for each test: default values, links
 * between nodes, searches, construction traces and deletion. The search tests first attach
 * conditions or resources, then compare the answers with the very pointers they attached. One test
 * raises a global trace flag and lowers it again; another relies on the instance counters of a
 * metaclass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity/decision/DecisionStructure.h"
#include "activity/decision/InconsistencyConditions.h"
#include "activity/registry/ActivityLayer.h"
#include "activity/resources/AggregatedResource.h"
#include "activity/resources/ResourceSet.h"
#include "activity/resources/SingleResource.h"
#include "kernel/registry/CoreTypes.h"
#include "support/DecisionWorld.h"
#include "support/Report.h"

using zk_test::DecisionWorld;

namespace {

class Structure : public ::testing::Test {
protected:
    DecisionWorld world;
};

TEST_F(Structure, NewNodesHoldTheirDefaults)
{
    for (int id : {104, 28, 24, 25})
        EXPECT_FLOAT_EQ(world.strategy->GetFloatConstValue(id), 0.0f) << id;
    EXPECT_EQ(world.manager->GetIntVarValue(196), 0);
    EXPECT_EQ(world.manager->GetIntVarValue(219), 1);
    EXPECT_EQ(world.cs->GetBasicEntityConstValue(30), nullptr);
    EXPECT_EQ(world.block->GetBasicEntityConstValue(30), nullptr);
    // These methods have no body until a model assigns one.
    for (int id : {145, 147})
        EXPECT_EQ(world.manager->HasBody(id), 0) << id;
    for (int id : {146, 148})
        EXPECT_EQ(world.block->HasBody(id), 0) << id;
    EXPECT_TRUE(world.manager->IsInstanceOf(161));
    EXPECT_EQ(world.block->ClassId(), 173);
}

TEST_F(Structure, TheNavigationClimbsTheTree)
{
    EXPECT_EQ(world.manager->GetPS(), world.ps);
    EXPECT_EQ(world.manager->GetOS(), world.os);
    EXPECT_EQ(world.manager->GetCS(), world.cs);
    EXPECT_EQ(world.strategy->GetCS(), world.cs);
    EXPECT_EQ(world.block->Plan(), world.plan);
    EXPECT_EQ(world.block->Pool(), world.pool);
    EXPECT_EQ(ZA_OperatingSystemOf(world.plan), world.os);
    EXPECT_EQ(pCurrentSim->SimulatedEntity(), world.ps);
}

TEST_F(Structure, TheConditionListIsFilteredByKindInListOrder)
{
    // Even an empty answer is an allocated list that the caller deletes.
    Tableau<BasicEntity*>* none = world.os->GetAICList();
    EXPECT_TRUE(none->empty());
    delete none;
    auto* sharing = new ResourceSharingViolationCondition();
    auto* first = new ActivityInconsistencyCondition();
    auto* commitment = new ActivitiesResourcesInconsistentCommitment();
    auto* second = new ActivityInconsistencyCondition();
    // The kinds are interleaved: the filter has to skip the commitment between the two activity
    // conditions and still give first before second.
    for (Entity* c : {static_cast<Entity*>(sharing), static_cast<Entity*>(first), static_cast<Entity*>(commitment),
                      static_cast<Entity*>(second)})
        world.AddCondition(c);
    struct FilterRow {
        Tableau<BasicEntity*>* list;
        std::vector<BasicEntity*> expected;
    };
    const FilterRow rows[] = {
        {world.os->GetAICList(), {first, second}},
        {world.os->GetRSVCList(), {sharing}},
        {world.os->GetARICList(), {commitment}},
    };
    for (const FilterRow& row : rows) {
        std::vector<BasicEntity*> got;
        for (int i = 0; i < row.list->size(); ++i)
            got.push_back((*row.list)[i]);
        EXPECT_EQ(got, row.expected);
        delete row.list;
    }
}

TEST_F(Structure, ABlocksPoolIsFoundDirectlyAndThroughAnAggregate)
{
    auto* direct = new SingleTool();
    auto* team = new HomogeneousLaborTeam();
    auto* member = new SingleWorker();
    auto* loose = new SimpleResourcePool();
    auto* elsewhere = new SingleTool();
    // The worker enters the block's pool only through the team, so its search has to pass the
    // aggregate. The loose pool is attached to no block, so the tool in it finds neither pool.
    team->AddElement(member);
    world.pool->AddElement(direct);
    world.pool->AddElement(team);
    loose->AddElement(elsewhere);
    for (Resource* r : {static_cast<Resource*>(direct), static_cast<Resource*>(member)}) {
        EXPECT_EQ(r->GetARBResourcePool(), world.pool);
        EXPECT_EQ(r->GetOSResourcePool(), world.pools);
    }
    EXPECT_EQ(elsewhere->GetARBResourcePool(), nullptr);
    EXPECT_EQ(elsewhere->GetOSResourcePool(), nullptr);
}

TEST_F(Structure, ConstructionTracesNameTheBlockAndThePopulation)
{
    g_ZK_TraceNewDelMode = 1;
    std::string out = zk_test::CaptureStdout([] {
        new ActivitiesResourcesBlock();
        new Population();
    });
    g_ZK_TraceNewDelMode = 0;
    // The address after 0x changes from run to run, so the match stops there. \xE9 is the single
    // Latin-1 byte for e acute, and the s that follows ends the escape because it is no
    // hexadecimal digit.
    EXPECT_NE(out.find("\n+Construction du bloc activit\xE9s-ressource 0x"), std::string::npos) << out;
    EXPECT_NE(out.find("\n+Construction de la Population 0x"), std::string::npos) << out;
}

TEST_F(Structure, DeletingTheStrategyInDepthTakesItsBlocks)
{
    MetaClass* blocks = GetMetaClass(173);
    world.AddBlock(DecisionWorld::New<PrimitiveActivity>("second"), "second block");
    // Creations minus deletions is the number of live blocks. It is taken after the second block
    // is added, so deleting the world's own block and this one must lower it by exactly 2.
    int before = blocks->InstanceCreation() - blocks->InstanceDeletion();
    world.strategy->DeleteInDepth();
    EXPECT_EQ(blocks->InstanceCreation() - blocks->InstanceDeletion(), before - 2);
    // The manager outlives its strategy, so it must no longer point to it.
    EXPECT_EQ(world.manager->GetBasicComponent(171, 0), nullptr);
}

} // namespace
