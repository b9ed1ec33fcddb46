// A resource event asks the block whose pool holds its resource to decide
// again at its date: read from the layer's directive file, the event is
// refused at its EVENT line when that pool is held by another entity than a
// block, and accepted once a block of the decision cycle holds the
// resource. (The workshop's malformed-line table in tests/examples shows the
// other refusals of the pools: a resource in no pool, a block outside the
// strategy's block set.)

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "activity/decision/DecisionStructure.h"
#include "activity/registry/LayerFactories.h"
#include "activity/resources/ResourceSet.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Specifications.h"
#include "activity/plans/PlanTypes.h"
#include "kernel/io/LexicalInputFile.h"
#include "kernel/registry/FactoryHooks.h"
#include "parsers/Parsers.h"
#include "support/DecisionWorld.h"
#include "support/TempDir.h"

namespace zk_layer_block_pools_test {

using zk_test::DecisionWorld;

// The decision structure with its plan ready to be given its operation by
// the model, a machine M3 and a pool "heldPool" that holds M3 and is a
// component of the controlled system, which the model lets hold a pool.
class LayerBlockPools : public ::testing::Test {
protected:
    void SetUp() override
    {
        Assign_App_NewEntityFromStringFunction(C_NewEntityFromString);
        Assign_App_NewEventFromStringFunction(C_NewEventFromString);
        Assign_App_NewProcessFromStringFunction(C_NewProcessFromString);
        auto* spec = new OperationSpecification();
        spec->SetIntVarValue(ZA_SPEC_OPERATION_CLASS_ID, ZA_TIME_OPERATION);
        world.plan->SetEntityVarValue(ZA_OPERATION_SPEC, spec);
        m3 = DecisionWorld::New<SingleTool>("M3");
        held = DecisionWorld::New<ResourcePoolConjunction>("heldPool");
        world.cs->AddComponentClassId(49);
        world.cs->AddComponent(held);
        held->AddElement(m3);
    }
    // The text read as the layer's file by the parser's core, which answers
    // its error instead of ending the run.
    zk_parse::Diagnostic ReadCore(const std::string& text)
    {
        std::string path = mDir.Write("core.layer", text);
        FILE* in = std::fopen(path.c_str(), "r");
        auto* file = new LexicalInputFile();
        file->AssignFullName(path.c_str());
        zk_parse::Diagnostic d = zk_parse::ReadLayerDirectiveFile(file, in);
        delete file;
        std::fclose(in);
        return d;
    }

    DecisionWorld world;
    zk_test::TempDir mDir;
    SingleTool* m3 = nullptr;
    ResourcePoolConjunction* held = nullptr;
};

TEST_F(LayerBlockPools, AResourceEventNeedsItsResourceInTheCyclesBlocksPool)
{
    const std::string text = "SIMULATED ps\n"
                             "READY plan\n"
                             "EVENT resourceImmobilizationEvent\n"
                             "  CLOCK 1\n"
                             "  RESOURCE M3\n"
                             "END\n";
    zk_parse::Diagnostic d = ReadCore(text);
    EXPECT_EQ(d.line, 3) << d.Text();
    EXPECT_EQ(d.message, "la ressource \"M3\" de l'événement \"resourceImmobilizationEvent\" n'est dans le pool "
                         "d'aucun bloc : aucun bloc ne décide à sa date");

    // In the block's pool as well, the event's block is found (the plan is
    // ready from the first file).
    world.pool->AddElement(m3);
    d = ReadCore("SIMULATED ps\nEVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M3\nEND\n");
    EXPECT_FALSE(d.Failed()) << d.Text();
}

} // namespace zk_layer_block_pools_test
