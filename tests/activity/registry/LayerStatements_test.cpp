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
#include "activity/plans/RelationActivities.h"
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
// activity "plan", is ready and has its operation's specification from the
// model; a file read here ends by naming the system, as the end of the file
// asks.
class LayerStatements : public ::testing::Test {
protected:
    void SetUp() override
    {
        Assign_App_NewEntityFromStringFunction(C_NewEntityFromString);
        world.plan->SetIntVarValue(ZA_READY_TO_RUN, 1);
        world.plan->SetEntityVarValue(ZA_OPERATION_SPEC, TimeOperationSpec());
    }
    static Entity* TimeOperationSpec()
    {
        auto* spec = new OperationSpecification();
        spec->SetIntVarValue(ZA_SPEC_OPERATION_CLASS_ID, ZA_TIME_OPERATION);
        return spec;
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

// Each primitive of a ready plan needs its operation's specification, whoever
// gave it: the file's end walks the plan's sons at any depth. A second
// block's plan made in code, one per row; the accepted rows come first, as
// their blocks stay in the strategy's blocks. The model's operation
// specification counts without an OPERATION line, an iterated primitive keeps
// its operation specification while its operation, made anew at each
// replication by the model's factory, is not there yet, and a primitive that
// the model marks as needing none is left to it. A primitive without one, deep in the plan, is
// refused at the last statement (no READY line: the plan is made ready in
// code).
TEST_F(LayerStatementsDeathTest, APrimitiveOfAReadyPlanWithoutItsOperationIsRefused)
{
    struct Case {
        const char* label;
        Activity* (*plan)();
        const char* error; // "" when the file is accepted
    };
    const Case cases[] = {
        {"the model's specification",
         [] {
             auto* p = DecisionWorld::New<PrimitiveActivity>("given");
             p->SetEntityVarValue(ZA_OPERATION_SPEC, TimeOperationSpec());
             return static_cast<Activity*>(DecisionWorld::Holding<ActivityConjunction>("modelPlan", {p}));
         },
         ""},
        {"an iterated primitive between replications",
         [] {
             auto* p = DecisionWorld::New<PrimitiveActivity>("replicated");
             p->SetEntityVarValue(ZA_OPERATION_SPEC, TimeOperationSpec());
             return static_cast<Activity*>(DecisionWorld::Holding<ActivityIteration>("iteration", {p}));
         },
         ""},
        {"a primitive that needs none",
         [] {
             auto* p = DecisionWorld::New<PrimitiveActivity>("bare");
             p->SetIntConstValue(ZA_NO_OPERATION_SPEC, 1);
             return static_cast<Activity*>(DecisionWorld::Holding<ActivityBefore>("noneNeeded", {p}));
         },
         ""},
        {"a primitive without one, two levels down",
         [] {
             auto* given = DecisionWorld::New<PrimitiveActivity>("first");
             given->SetEntityVarValue(ZA_OPERATION_SPEC, TimeOperationSpec());
             auto* missing = DecisionWorld::New<PrimitiveActivity>("second");
             auto* inner = DecisionWorld::Holding<ActivityBefore>("inner", {given, missing});
             return static_cast<Activity*>(DecisionWorld::Holding<ActivityConjunction>("outer", {inner}));
         },
         "l'activité élémentaire \"second\" du plan \"outer\" n'a pas d'opération : elle ne sera jamais opérable "
         "(OPERATION second <classe> <nom>, ou, si le modèle s'en charge, SET noOperationSpec INT 1 dans le fichier "
         "de structure)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Activity* plan = c.plan();
        plan->SetIntVarValue(ZA_READY_TO_RUN, 1);
        world.AddBlock(plan, ("block" + std::to_string(++n)).c_str());
        std::string path = Write("");
        if (c.error[0] == '\0')
            C_ParseDirectiveFile(path.c_str());
        else
            ZK_EXPECT_FATAL(C_ParseDirectiveFile(path.c_str()), path + ":1: " + c.error + "\n");
    }
}

} // namespace zk_layer_statements_test
