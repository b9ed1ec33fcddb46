// The layer's statements of the directive file (parsers/DirectiveParser.cpp)
// read through C_ParseDirectiveFile on a decision structure built in code:
// the bounds that they take at their limit, and the refusals that need
// entities the workshop's files cannot make (sets nested in code, goals
// that the model's code made observe). The other refusals are in the
// workshop's malformed-line table (tests/examples).

#include <gtest/gtest.h>

#include <string>

#include "activity/decision/Goal.h"
#include "activity/decision/Operation.h"
#include "activity/registry/LayerFactories.h"
#include "activity/registry/LayerParserFunction.h"
#include "activity/resources/Specifications.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/FactoryHooks.h"
#include "support/DecisionWorld.h"
#include "support/Report.h"
#include "support/TempDir.h"

namespace zk_layer_statements_test {

using zk_test::DecisionWorld;

// The decision structure of DecisionWorld, whose plan, the primitive
// activity "plan", is ready; a file read here ends by naming the system, as
// the end of the file asks.
class LayerStatements : public ::testing::Test {
protected:
    void SetUp() override
    {
        Assign_App_NewEntityFromStringFunction(C_NewEntityFromString);
        world.plan->SetIntVarValue(ZA_READY_TO_RUN, 1);
    }
    std::string Write(const std::string& statements) { return mDir.Write("layer.dir", statements + "SIMULATED ps\n"); }

    DecisionWorld world;
    zk_test::TempDir mDir;
};

using LayerStatementsDeathTest = LayerStatements;

// A step begun at the end clock ends at the largest clock at most: the
// largest step is taken, whatever the end.
TEST_F(LayerStatements, TheLargestStepThatEndsAtAClockIsTaken)
{
    struct Case {
        const char* activity;
        int endClock;
        int step;
    };
    const Case cases[] = {{"cut", 60, Z_INTMAX - 60}, {"weld", 0, Z_INTMAX}, {"paint", Z_INTMAX - 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endClock);
        auto* activity = DecisionWorld::New<PrimitiveActivity>(c.activity);
        pCurrentSim->SetEndClock(c.endClock);
        // Each operation a name of its own: an entity's name is taken once.
        C_ParseDirectiveFile(Write(std::string("OPERATION ") + c.activity + " timeGranulatedOperation " +
                                   c.activity + "Op STEP " + std::to_string(c.step) + "\n")
                                 .c_str());
        auto* spec = static_cast<Entity*>(activity->GetEntityValue(ZA_OPERATION_SPEC));
        ASSERT_NE(spec, nullptr);
        auto* op = static_cast<Entity*>(spec->GetEntityValue(ZA_SPEC_SPECIFIED_OPERATION));
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->GetIntConstValue(ZA_STEP), c.step);
    }
}

// A set may not hold one of the sets that hold it, however deep: here
// a holds b, b holds c and c holds d.
TEST_F(LayerStatementsDeathTest, ASetCannotHoldASetAboveItAtAnyDepth)
{
    auto* d = DecisionWorld::New<ActivityBefore>("d");
    auto* c = DecisionWorld::Holding<ActivityBefore>("c", {d});
    auto* b = DecisionWorld::Holding<ActivityBefore>("b", {c});
    DecisionWorld::Holding<ActivityBefore>("a", {b});
    struct Case {
        const char* statement;
        const char* error;
    };
    const Case cases[] = {
        {"ELEMENTS c a\n", "l'ensemble \"c\" ne peut contenir l'entité \"a\", qui le contient"},
        {"ELEMENTS d a\n", "l'ensemble \"d\" ne peut contenir l'entité \"a\", qui le contient"},
        {"ELEMENTS d b\n", "l'ensemble \"d\" ne peut contenir l'entité \"b\", qui le contient"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.statement);
        std::string path = Write(k.statement);
        ZK_EXPECT_FATAL(C_ParseDirectiveFile(path.c_str()), path + ":1: " + k.error + "\n");
    }
}

// Goals that the model's code made observe meet no OBSERVE: GOALS counts
// the criteria that the weight lattice would hold (19 at most) before it
// attaches any of its goals.
TEST_F(LayerStatementsDeathTest, GoalsPastTheWeightLatticesReachAreRefusedAtGOALS)
{
    std::string goals;
    for (int i = 1; i <= 20; ++i) {
        std::string name = "g" + std::to_string(i);
        Goal* g = DecisionWorld::New<IntTarget>(name.c_str());
        g->SetEntitySpecConstValue(73, new EntitySpec(ZA_BLOCK_SET)); // it observes a block set
        goals += " " + name;
    }
    std::string path = Write("GOALS plan" + goals + "\n");
    ZK_EXPECT_FATAL(C_ParseDirectiveFile(path.c_str()),
                    path + ":1: GOALS : le treillis des poids aurait 20 critères, plus que les 19 qu'il peut tenir\n");
}

} // namespace zk_layer_statements_test
