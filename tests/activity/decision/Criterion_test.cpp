/*
 * Checks the construction of the criterion classes and the Choquet integral that turns a
 * candidate's scores into one value. The class test compares construction traces and preset fields
 * with a table of expected rows. The integral tests share a fixture holding a candidate and two
 * criteria; each gives scores, builds a lattice of weights, then calls Choquet through a small
 * helper or directly. The last test takes its weights from a strategy inside the simulated system
 * and must release the global lattice it makes.
 */
#include "activity/decision/Criterion.h"

#include <gtest/gtest.h>

#include <string>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/decision/CriterionSet.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "support/CriterionWorld.h"
#include "support/Report.h"

using zk_test::CriterionWorld;

namespace {

class ChoquetTest : public ::testing::Test {
protected:
    // Stays the first member: members are initialised in declaration order, so the world is set up
    // before the criteria and the candidate are made, and torn down after them.
    CriterionWorld world;
    Criterion* a = Named("a");
    Criterion* b = Named("b");
    Entity* candidate = CriterionWorld::Make({173}, "candidate");

    // A plain criterion whose attribute name is its own.
    static Criterion* Named(const char* name)
    {
        Criterion* c = CriterionWorld::NewCriterion(name);
        // This string is what the integral's trace prints after "desc :", which lets the expected
        // output tell a from b.
        c->SetStringConstValue(4, name);
        return c;
    }
    float Integral(std::initializer_list<BasicEntity*> criteria, CriterionSet* lattice, float defaultValue = 0.0f)
    {
        // The table lives on the stack and is passed by address, so it is valid only until Choquet
        // returns.
        Tableau<BasicEntity*> t = zk_test::Tab(criteria);
        return Choquet(candidate, &t, lattice, defaultValue);
    }
};

using ChoquetDeathTest = ChoquetTest;

// The traces of the construction of each class, in constructor order.
struct ExpectedCriterionClass {
    const char* name;
    // A lambda without captures converts to this pointer only if its return type matches exactly,
    // hence the casts to Criterion* in the rows of derived classes.
    Criterion* (*make)();
    int classId;
    const char* traces; // the lines, each before the object's address
    // -9 where the constructor presets none; 52 and 51 are the ids under which the final lattice
    // test stores the candidate's global target and anti-target values.
    int descriptorId;
};

// Each row repeats the traces of its parents before its own. The target and anti-target utility
// rows expect the same text, so only the class id tells them apart.
const ExpectedCriterionClass kCriterionClasses[] = {
    {"Criterion", [] { return new Criterion(); }, 188, "\n+Construction du critère ", -9},
    {"GoalCriterion", [] { return static_cast<Criterion*>(new GoalCriterion()); }, 190,
     "\n+Construction du critère |\n+Construction du critère associé à un but ", -9},
    {"TargetUtilityCriterion", [] { return static_cast<Criterion*>(new TargetUtilityCriterion()); }, 192,
     "\n+Construction du critère |\n+Construction du critère associé à un but |\n+Construction du critère "
     "'utilité' |\n+Construction du critère 'utilité' vs. 'cibles'",
     -9},
    {"AntiTargetUtilityCriterion", [] { return static_cast<Criterion*>(new AntiTargetUtilityCriterion()); }, 193,
     "\n+Construction du critère |\n+Construction du critère associé à un but |\n+Construction du critère "
     "'utilité' |\n+Construction du critère 'utilité' vs. 'cibles'",
     -9},
    {"GlobalTargetCriterion", [] { return static_cast<Criterion*>(new GlobalTargetCriterion()); }, 194,
     "\n+Construction du critère |\n+Construction du critère d'atteinte globale des cibles ", 52},
    {"GlobalAntiTargetCriterion", [] { return static_cast<Criterion*>(new GlobalAntiTargetCriterion()); }, 195,
     "\n+Construction du critère |\n+Construction du critère d'atteinte globale des anti-cibles ", 51},
};

} // namespace

TEST(CriterionClassesTest, EachClassRunsItsParentsFirstAndSetsItsOwn)
{
    CriterionWorld world;
    for (const ExpectedCriterionClass& k : kCriterionClasses) {
        SCOPED_TRACE(k.name);
        Criterion* c = nullptr;
        // The flag is global: it is raised just for the construction and lowered again so that
        // later allocations print no traces.
        g_ZK_TraceNewDelMode = 1;
        std::string out = zk_test::CaptureStdout([&] { c = k.make(); });
        g_ZK_TraceNewDelMode = 0;
        // Each "|" of the expected text stands for the object's address.
        std::string expected;
        // The address is known only once the object exists, so the expected text is put together
        // after the run.
        std::string address = zk_test::Address(c);
        for (const char* p = k.traces; *p != '\0'; ++p)
            expected += *p == '|' ? address : std::string(1, *p);
        expected += address;
        // The attributes' own traces come between: keep the class lines.
        std::string lines;
        // Cuts out each piece from the start of a class line through the address that ends it,
        // then resumes the search at that address, which skips the attribute traces in between.
        for (size_t at = 0; (at = out.find("\n+Construction du crit", at)) != std::string::npos;) {
            size_t end = out.find(address, at);
            lines += out.substr(at, end + address.size() - at);
            at = end;
        }
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(c->ClassId(), k.classId);
        EXPECT_EQ(c->GetIntConstValue(3), k.descriptorId);
        EXPECT_FLOAT_EQ(c->GetFloatVarValue(231), 1.0f);
        EXPECT_EQ(c->SuperSetClassIdTab().position(189) != -9, true);
    }
}

TEST_F(ChoquetTest, OneCriterionGivesItsScore)
{
    // The score comes back unscaled although the criterion weighs 0.4: alone, it forms the whole
    // coalition, which counts for 1, so the result is 0.7 * (1 - 0).
    CriterionWorld::Score(a, 0.7f);
    CriterionSet* lattice = CriterionWorld::Build({a}, {0.4f});
    float v = 0.0f;
    zk_test::CaptureStdout([&] { v = Integral({a}, lattice); });
    EXPECT_FLOAT_EQ(v, 0.7f);
    EXPECT_FLOAT_EQ(a->GetFloatConstValue(39), 0.7f);
    // The extracted copy and its criteria are gone; the lattice keeps its weight.
    EXPECT_EQ(GetMetaClass(189)->InstanceNumber(), 1);
    // The two left are the fixture's a and b; a copy that outlived the call would raise the count.
    EXPECT_EQ(GetMetaClass(188)->InstanceNumber(), 2);
    EXPECT_FLOAT_EQ(lattice->Weight(), 0.4f);
}

TEST_F(ChoquetTest, TwoCriteriaWeighTheLowerScoreByTheRestOfTheCoalition)
{
    CriterionWorld::Score(a, 0.2f);
    CriterionWorld::Score(b, 0.6f);
    CriterionSet* lattice = CriterionWorld::Build({a, b}, {0.5f, 0.3f});
    float v = 0.0f;
    // The criteria are given as b, a, yet the trace below starts with a: the integral goes through
    // them by rising score, not in the order received.
    std::string out = zk_test::CaptureStdout([&] { v = Integral({b, a}, lattice); });
    // Each score is multiplied by the drop in coalition weight when its criterion leaves: 0.2 * (1
    // - 0.3) + 0.6 * (0.3 - 0) = 0.14 + 0.18 = 0.32.
    EXPECT_NEAR(v, 0.32f, 1e-6);
    EXPECT_EQ(out, "\ncritère criterion (desc : a) x_k = 0.200"
                   "\n\tmu_k = 1.000"
                   "\n\tmu_kp1 = 0.300"
                   "\ncritère criterion (desc : b) x_k = 0.600"
                   "\n\tmu_k = 0.300"
                   "\n\tmu_kp1 = 0.000"
                   "\n<------------ valeur intégrale de Choquet = 0.320\n");
}

TEST_F(ChoquetTest, NoCriteriaGiveTheDefaultJustAboveIt)
{
    // Starts from a value that no check below accepts, so a call that left v untouched would fail.
    float v = -1.0f;
    std::string out = zk_test::CaptureStdout([&] { v = Choquet(candidate, nullptr, nullptr, 0.0f); });
    EXPECT_EQ(v, Z_float_EPS);
    EXPECT_GT(v, 0.0f);
    EXPECT_EQ(out, "\nPas de critères pour évaluer le candidat -> évaluation = 0.000+\n");
    // An empty table must take the same path as a null one, again without a lattice.
    Tableau<BasicEntity*> none;
    zk_test::CaptureStdout([&] { v = Choquet(candidate, &none, nullptr, 0.25f); });
    EXPECT_EQ(v, 0.25f + Z_float_EPS);
}

TEST_F(ChoquetDeathTest, CriteriaOutsideTheLatticeEndTheProcess)
{
    CriterionSet* lattice = CriterionWorld::Build({a}, {0.4f});
    // The statement runs in a child process, so its exit leaves the other tests running. A death
    // test matches its pattern against stderr only, hence the redirection before the call.
    EXPECT_EXIT(
        {
            zk_test::StdoutToStderr();
            Integral({a, b}, lattice);
        },
        ::testing::ExitedWithCode(1),
        zk_test::Literal("\nExtractNodeCopy n'a pas pu extraire un sous-treillis de critères\n"));
}

// The final lattice reads the candidate's global target and anti-target
// values through its two criteria; the strategy's weights are copied into it.
TEST_F(ChoquetTest, TheFinalLatticeWeighsTheGlobalValues)
{
    // Builds the chain system, manager, strategy; at each level the component's class is declared
    // before the component is added. The weights sit at the end of that chain, and the simulation
    // is given only its top.
    Entity* system = CriterionWorld::Make({161, 166}, "productionSystem");
    Entity* manager = CriterionWorld::Make({161, 163}, "manager");
    Entity* strategy = CriterionWorld::Make({171}, "strategy");
    system->AddComponentClassId(163);
    system->AddComponent(manager);
    manager->AddComponentClassId(171);
    manager->AddComponent(strategy);
    strategy->AddConstantDescriptor(new TargetWeight());
    strategy->AddConstantDescriptor(new AntiTargetWeight());
    // 0.6 is the weight of the global target, 0.3 that of the global anti-target, as the lattice's
    // shape confirms further down.
    strategy->SetFloatConstValue(104, 0.6f);
    strategy->SetFloatConstValue(28, 0.3f);
    pCurrentSim->SimulatedEntity(system);
    candidate->AddConstantDescriptor(new GlobalTargetValue());
    candidate->AddConstantDescriptor(new GlobalAntiTargetValue());

    EXPECT_EQ(*MakeFinalWeightLattice(), gFinalWeightLattice);
    ASSERT_EQ(gFinalWeightLattice->GetNumberOfElements(), 2);
    BasicEntity* gt = gFinalWeightLattice->GetElement(0);
    BasicEntity* gat = gFinalWeightLattice->GetElement(1);
    EXPECT_EQ(gt->ClassId(), 194);
    EXPECT_EQ(gat->ClassId(), 195);
    // A new criterion holds 1 in this variable, as the class test checks, so 0.6 shows that the
    // strategy's weight reached it.
    EXPECT_FLOAT_EQ(static_cast<Entity*>(gt)->GetFloatVarValue(231), 0.6f);
    gt->SetInstanceName("GT");
    gat->SetInstanceName("GAT");
    // The pair weighs 1.00 although its members add up to 0.90: the weights need not be additive,
    // so the result depends on which score is the lower.
    EXPECT_EQ(CriterionWorld::Shape(gFinalWeightLattice), "GTGAT:1.00(GT:0.60 GAT:0.30)");

    struct Case {
        float target, antiTarget, expected;
    };
    // With 0.5 and 0.8 the target is the lower: 0.5 * (1 - 0.3) + 0.8 * 0.3 = 0.59. Swapped, the
    // anti-target is: 0.5 * (1 - 0.6) + 0.8 * 0.6 = 0.68.
    for (Case k : {Case{0.5f, 0.8f, 0.59f}, Case{0.8f, 0.5f, 0.68f}}) {
        candidate->SetFloatConstValue(52, k.target);
        candidate->SetFloatConstValue(51, k.antiTarget);
        float v = 0.0f;
        zk_test::CaptureStdout([&] { v = Integral({gt, gat}, gFinalWeightLattice); });
        EXPECT_NEAR(v, k.expected, 1e-6);
    }
    // The candidate still holds the values of the last case, so the anti-target is expected at
    // 0.500.
    std::string out = zk_test::CaptureStdout([&] { Integral({gt, gat}, gFinalWeightLattice); });
    EXPECT_NE(out.find("\ncritère globalAntiTargetCriterion (desc : GLOBAL_ANTI_TARGET_VALUE) x_k = 0.500"),
              std::string::npos)
        << out;
    // The lattice is held by a global and would outlive the test; deleting it must also reset the
    // pointer and leave no set instance behind.
    DeleteFinalWeightLattice();
    EXPECT_EQ(gFinalWeightLattice, nullptr);
    EXPECT_EQ(GetMetaClass(189)->InstanceNumber(), 0);
}
