/*
 * Tests what happens to the shared weight lattice and to the criteria when goals are attached to
 * an activity or weights are written. Adding a goal to attribute 174 of the activity creates its
 * criterion and extends gWeightLattice, which later weight writes then update. The criteria are
 * scored against an alternative from the goal's present and foreseen satisfaction. The fatal cases
 * cover a missing lattice, an unknown coalition and a goal of unknown type. The lattice is a
 * global, so the fixture has to make it before a goal is attached.
 */
#include "activity/monitors/GoalMonitorBodies.h"

#include <gtest/gtest.h>

#include <string>

#include "activity/decision/Criterion.h"
#include "activity/decision/CriterionSet.h"
#include "activity/decision/Goal.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/engine/CoreMethod.h"
#include "kernel/registry/MetaClass.h"
#include "support/CriterionWorld.h"
#include "support/FloatGoals.h"
#include "support/Report.h"

using zk_test::CriterionWorld;

namespace {

// The per-activity value every single is foreseen to give.
float gForeseen = 0.0f;
// Ignores its argument, so a test picks the foreseen value by setting gForeseen before it scores.
float Foreseen(EntityMethod*) { return gForeseen; }

class GoalMonitors : public ::testing::Test {
protected:
    // Declared first because members are initialised in declaration order: the entities below are
    // created once the world stands.
    CriterionWorld world;
    PrimitiveActivity* act = CriterionWorld::New<PrimitiveActivity>("act");
    // Observed by the goals through attribute 14; the alternative rated.
    Entity* observed = Observed();
    Entity* alternative = CriterionWorld::Make({173}, "alternative");

    // Without the lattice made here, attaching a goal or writing a criterion's weight is fatal, as
    // GoalsAndWeightsBeforeTheLatticeAreReported shows.
    GoalMonitors()
    {
        MakeWeightLattice();
        alternative->ElementClassId(2);
        alternative->AddElement(CriterionWorld::Make({172}, "single"));
    }

    static Entity* Observed()
    {
        Entity* e = CriterionWorld::Make({172}, "observed");
        e->AddVariableDescriptor(new AnonymousFloatAttribute());
        return e;
    }

    // A float goal on the observed attribute, trapezoid (0, 10, 20, 30),
    // of that weight.
    template <class G>
    G* NewGoal(const char* name, float weight = 1.0f)
    {
        G* g = zk_test::NewFloatGoal<G>(name, Foreseen);
        g->SetFloatVarValue(231, weight);
        return g;
    }
    // Passes the alternative as argument 41 of method 138 before running it; the method's float
    // result is the score.
    float Score(BasicEntity* criterion)
    {
        auto* c = static_cast<Entity*>(criterion);
        c->SetEntityArgValue(138, 41, alternative);
        return c->ExecFloatMethod(138);
    }
    static int Nodes(CriterionSet* root)
    {
        // The table of subsets belongs to the caller, hence the delete. It leaves out the root
        // itself, which the added 1 accounts for.
        Tableau<BasicEntity*>* below = root->GetAllCriterionSubsets();
        int n = below->size() + 1;
        delete below;
        return n;
    }
};

using GoalMonitorsDeathTest = GoalMonitors;

} // namespace

TEST_F(GoalMonitors, AttachingAGoalGivesItsCriterionAndExtendsTheLattice)
{
    FloatTarget* target = NewGoal<FloatTarget>("target", 0.4f);
    FloatAntiTarget* anti = NewGoal<FloatAntiTarget>("anti", 0.3f);
    act->AddEntityValueElement(174, target);
    act->AddEntityValueElement(174, anti);
    EXPECT_EQ(act->GetEntityTabVarValue(174)->size(), 2);
    // The links run both ways: attribute 23 of the goal lists the activity, 37 gives its
    // criterion, and 53 of the criterion leads back to the goal.
    Tableau<BasicEntity*>* acts = target->GetEntityTabConstValue(23);
    ASSERT_NE(acts, nullptr);
    ASSERT_EQ(acts->size(), 1);
    EXPECT_EQ((*acts)[0], act);
    auto* tc = static_cast<Entity*>(target->GetBasicEntityConstValue(37));
    auto* ac = static_cast<Entity*>(anti->GetBasicEntityConstValue(37));
    ASSERT_NE(tc, nullptr);
    EXPECT_EQ(tc->ClassId(), 192);
    EXPECT_EQ(ac->ClassId(), 193);
    EXPECT_EQ(tc->GetBasicEntityConstValue(53), target);
    // Short names keep the printed shape readable: a root of both criteria at weight 1.00, over
    // the singles at their goals' weights 0.40 and 0.30.
    tc->SetInstanceName("t");
    ac->SetInstanceName("a");
    EXPECT_EQ(CriterionWorld::Shape(gWeightLattice), "ta:1.00(t:0.40 a:0.30)");
}

TEST_F(GoalMonitors, UtilityCriteriaRateTheAlternativeByTheirGoal)
{
    FloatTarget* target = NewGoal<FloatTarget>("target");
    FloatAntiTarget* anti = NewGoal<FloatAntiTarget>("anti");
    act->AddEntityValueElement(174, target);
    act->AddEntityValueElement(174, anti);
    BasicEntity* tc = target->GetBasicEntityConstValue(37);
    BasicEntity* ac = anti->GetBasicEntityConstValue(37);
    // Satisfaction follows the trapezoid (0, 10, 20, 30). A target scores (1 - current) x foreseen
    // and an anti-target 1 - foreseen, both in satisfactions. In the third row, 25 lies halfway
    // down the falling side and 5 halfway up the rising one, so both satisfy 0.5, giving 0.25 and
    // 0.5.
    struct Case {
        float current, foreseen, target, antiTarget;
    } cases[] = {
        {5.0f, 15.0f, 0.5f, 0.0f},  // (1 - 0.5) x 1; 1 - 1
        {15.0f, 15.0f, 0.0f, 0.0f}, // a satisfied target scores 0 whatever the candidate
        {25.0f, 5.0f, 0.25f, 0.5f}, // (1 - 0.5) x 0.5; 1 - 0.5
        {40.0f, 40.0f, 0.0f, 1.0f}, // nothing foreseen satisfies
    };
    for (const Case& k : cases) {
        observed->SetFloatVarValue(14, k.current);
        gForeseen = k.foreseen;
        EXPECT_NEAR(Score(tc), k.target, 1e-6) << "current " << k.current;
        EXPECT_NEAR(Score(ac), k.antiTarget, 1e-6) << "current " << k.current;
    }
}

TEST_F(GoalMonitors, RewritingAnAttachedCriterionsWeightSetsItsCoalitionOfOne)
{
    FloatTarget* g1 = NewGoal<FloatTarget>("g1", 0.4f);
    FloatTarget* g2 = NewGoal<FloatTarget>("g2", 0.3f);
    FloatTarget* g3 = NewGoal<FloatTarget>("g3", 0.2f);
    for (Goal* g : {static_cast<Goal*>(g1), static_cast<Goal*>(g2), static_cast<Goal*>(g3)})
        act->AddEntityValueElement(174, g);
    auto* c3 = static_cast<Entity*>(g3->GetBasicEntityConstValue(37));
    // Node count and root are noted before the write, to show that a new weight for a criterion
    // already in the lattice changes a node in place and builds nothing.
    int before = Nodes(gWeightLattice);
    CriterionSet* root = gWeightLattice;
    c3->SetFloatVarValue(231, 0.6f);
    EXPECT_EQ(gWeightLattice, root);
    EXPECT_EQ(Nodes(gWeightLattice), before);
    Tableau<BasicEntity*> alone = zk_test::Tab({c3});
    Tableau<CriterionSet*> singles = gWeightLattice->FindAllSetsInLattice(&alone);
    ASSERT_EQ(singles.size(), 1);
    EXPECT_FLOAT_EQ(singles[0]->Weight(), 0.6f);
    // A criterion not in the lattice yet joins it at that weight.
    Criterion* fresh = CriterionWorld::NewCriterion("fresh");
    fresh->SetFloatVarValue(231, 0.1f);
    // A new criterion does change the root: the old lattice becomes its first subnode. Four
    // criteria have 2^4 - 1 = 15 non-empty coalitions, one node for each.
    EXPECT_NE(gWeightLattice, root);
    EXPECT_EQ(gWeightLattice->SubNode(0), root);
    EXPECT_EQ(Nodes(gWeightLattice), 15);
}

// In a lattice of the literal extension a coalition built along several
// paths is several nodes: its weight goes to all of them, so the integral
// reads it whichever path it walks.
TEST_F(GoalMonitors, ACoalitionWeightReachesEveryNodeOfTheCoalition)
{
    Criterion* a = CriterionWorld::NewCriterion("a");
    Criterion* b = CriterionWorld::NewCriterion("b");
    Criterion* c = CriterionWorld::NewCriterion("c");
    Criterion* d = CriterionWorld::NewCriterion("d");
    // Each extension returns the new root, which must be stored back or the next criterion would
    // extend the old lattice.
    for (Criterion* k : {a, b, c, d})
        gWeightLattice = gWeightLattice->ExtendLatticeLiterally(k, 0.25f);
    Tableau<BasicEntity*> ad = zk_test::Tab({a, d});
    // Guards the premise of the test: with a single node for {a, d}, the checks below could not
    // tell one updated node from all of them.
    ASSERT_GE(gWeightLattice->FindAllSetsInLattice(&ad).size(), 2);

    // This set is built apart from the lattice and filled in the order d, a, so the write has to
    // find the nodes by their members, not by identity or order.
    auto* coalition = new CriterionSet();
    coalition->AddElement(d);
    coalition->AddElement(a);
    coalition->SetFloatVarValue(231, 0.7f);
    Tableau<CriterionSet*> nodes = gWeightLattice->FindAllSetsInLattice(&ad);
    for (int i = 0; i < nodes.size(); ++i)
        EXPECT_FLOAT_EQ(nodes[i]->Weight(), 0.7f);
    EXPECT_FLOAT_EQ(coalition->Weight(), 0.7f);

    // The scores rank b, c, a, d, which makes {a, d} one of the coalitions the integral reads.
    // Each step is 0.1 high and is weighted by the criteria that reach it: 0.1 x (1 + 1 + 0.7 +
    // 0.25) = 0.295. An {a, d} node still at weight 1 would give 0.325.
    CriterionWorld::Score(b, 0.1f);
    CriterionWorld::Score(c, 0.2f);
    CriterionWorld::Score(a, 0.3f);
    CriterionWorld::Score(d, 0.4f);
    Tableau<BasicEntity*> all = zk_test::Tab({a, b, c, d});
    float v = 0.0f;
    zk_test::CaptureStdout([&] { v = Choquet(alternative, &all, gWeightLattice, 0.0f); });
    EXPECT_NEAR(v, 0.295f, 1e-6); // the first node alone would give 0.325
}

TEST_F(GoalMonitorsDeathTest, ACoalitionOutsideTheLatticeEndsTheProcess)
{
    Criterion* a = CriterionWorld::NewCriterion("a");
    Criterion* b = CriterionWorld::NewCriterion("b");
    // Only a joins the lattice, so the coalition {a, b} has no node to receive its weight.
    gWeightLattice = gWeightLattice->ExtendLatticeWithCriterion(a, 0.25f);
    auto* coalition = new CriterionSet();
    coalition->AddElement(a);
    coalition->AddElement(b);
    ZK_EXPECT_FATAL(coalition->SetFloatVarValue(231, 0.7f),
                    "\ndans criterionSetWeight_whenSetFloat_Body, on n'a pas trouvé le noeud avec la coalition de "
                    "critères\n");
}

TEST_F(GoalMonitorsDeathTest, AGoalOfNoKnownTypeIsReported)
{
    FloatTarget* g = NewGoal<FloatTarget>("odd");
    // The goal is built as a target, then its constant 1 is overwritten with 2, a value that fits
    // neither a target nor an anti-target.
    g->SetIntConstValue(1, 2);
    ZK_EXPECT_FATAL(act->AddEntityValueElement(174, g),
                    "\n!!! Le but 'odd' n'est ni une cible ni une anti-cible : on ne peut pas lui associer de "
                    "critère\n");
}

TEST_F(GoalMonitorsDeathTest, GoalsAndWeightsBeforeTheLatticeAreReported)
{
    // Undoes what the fixture's constructor made. NewGoal still writes attribute 231 of the goal
    // below, outside the expected failure: that write needs no lattice, whereas the same attribute
    // on a criterion does.
    DeleteWeightLattice();
    FloatTarget* g = NewGoal<FloatTarget>("early");
    ZK_EXPECT_FATAL(act->AddEntityValueElement(174, g),
                    "\n!!! primitiveActivityGoalList_whenAddEntity_Body : le treillis des poids des critères "
                    "n'existe pas (MakeWeightLattice n'a pas été appelé)\n");
    Criterion* c = CriterionWorld::NewCriterion("c");
    ZK_EXPECT_FATAL(c->SetFloatVarValue(231, 0.5f),
                    "\n!!! criterionWeight_whenSetFloat_Body : le treillis des poids des critères n'existe pas "
                    "(MakeWeightLattice n'a pas été appelé)\n");
}

TEST_F(GoalMonitors, TheDescriptorNameBodySetsTheDescriptorId)
{
    auto* monitor = new StringDescValueMonitor("criterionDescriptorName");
    monitor->AssignWhenSetStringMethod(criterionDescriptorName_whenSetString_Body);
    Criterion* c = CriterionWorld::NewCriterion("c");
    c->AddVariableDescriptor(new AnonymousStringAttribute());
    // The descriptor must exist on the criterion before the monitor is attached to it, and the
    // monitor must be attached before the write that should trigger it. The write then leaves 16,
    // the descriptor's id, in constant 3 and still stores the string.
    monitor->AttachToDescriptor(c, 16);
    c->SetStringVarValue(16, "load");
    EXPECT_EQ(c->GetIntConstValue(3), 16);
    EXPECT_STREQ(c->GetStringVarValue(16), "load");
}
