/*
 * Rates goals against known numbers. A goal turns a value into a satisfaction between 0 and 1
 * along a trapezoid a, b, c, d; the value is either an attribute of an observed entity or one
 * foreseen for an alternative. In the second case a list body folds the answers of a per-activity
 * body over the singles. The bodies here answer from a global vector that building an alternative
 * overwrites, so an alternative is to be rated before the next one is built.
 */
#include "activity/decision/Goal.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activity/decision/Criterion.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/engine/CoreMethod.h"
#include "kernel/registry/CoreTypes.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

using zk_test::PlanWorld;

namespace {

// What the model foresees for each single, by single: the per-activity
// bodies answer it, and count their calls.
std::vector<float> gForeseen;
int gCalls = 0;
// The single arrives as argument 72, and its constant 1 is the index into gForeseen. The cast to
// int drops any fraction.
int IntForeseen(EntityMethod* m)
{
    ++gCalls;
    BasicEntity* single = m->GetBasicEntityArgValue(72);
    return static_cast<int>(gForeseen[static_cast<size_t>(static_cast<Entity*>(single)->GetIntConstValue(1))]);
}
float FloatForeseen(EntityMethod* m)
{
    ++gCalls;
    BasicEntity* single = m->GetBasicEntityArgValue(72);
    return gForeseen[static_cast<size_t>(static_cast<Entity*>(single)->GetIntConstValue(1))];
}

class GoalTest : public ::testing::Test {
protected:
    PlanWorld world;
    // The observed entity, whose int (13) and float (14) attributes the
    // goals read; the goals' specification selects it.
    Entity* observed = Observed();

    static Entity* Observed()
    {
        Entity* e = PlanWorld::Make({172}, "observed");
        e->AddVariableDescriptor(new AnonymousIntAttribute());
        e->AddVariableDescriptor(new AnonymousFloatAttribute());
        return e;
    }

    // Builds a goal whose satisfaction climbs from 0 at a to 1 at b, stays there until c and is
    // back at 0 at d.
    template <class G>
    G* NewGoal(double a, double b, double c, double d)
    {
        G* g = PlanWorld::New<G>("goal");
        // Class 172 is that of the observed entity and the predicate accepts all, so the selection
        // contains it; alternatives and singles are made with 173.
        auto* spec = new EntitySpec(172);
        static_cast<EntitySpecPredicate*>(spec->GetMethod(51))->AssignBody(gAlwaysTrue);
        g->SetEntitySpecConstValue(73, spec);
        // The limits do not follow the order of the ids: a goes into 57 and b into 56, and
        // likewise into 45 and 44 for floats. An int goal finds its attribute by number, a float
        // goal by name.
        if constexpr (std::is_base_of_v<IntGoal, G>) {
            g->SetIntConstValue(57, static_cast<int>(a));
            g->SetIntConstValue(56, static_cast<int>(b));
            g->SetIntConstValue(60, static_cast<int>(c));
            g->SetIntConstValue(61, static_cast<int>(d));
            g->SetIntConstValue(3, 13);
            g->AssignBody(140, IntForeseen);
        } else {
            g->SetFloatConstValue(45, static_cast<float>(a));
            g->SetFloatConstValue(44, static_cast<float>(b));
            g->SetFloatConstValue(48, static_cast<float>(c));
            g->SetFloatConstValue(49, static_cast<float>(d));
            g->SetStringConstValue(4, "anonymousFloatAttribute");
            g->AssignBody(141, FloatForeseen);
        }
        return g;
    }

    // An alternative of one single per value foreseen; the single's
    // typeAttribute is its rank in gForeseen.
    Entity* Alternative(std::vector<float> values)
    {
        gForeseen = values;
        Entity* x = PlanWorld::Make({173}, "alternative");
        x->ElementClassId(2);
        for (size_t i = 0; i < values.size(); ++i) {
            Entity* single = PlanWorld::Make({173}, "single");
            single->AddConstantDescriptor(new TypeAttribute());
            single->SetIntConstValue(1, static_cast<int>(i));
            x->AddElement(single);
        }
        return x;
    }
};

using GoalDeathTest = GoalTest;

} // namespace

TEST_F(GoalTest, TheKindsSetTheirTypeAndTheMaximumBody)
{
    struct Case {
        const char* name;
        std::function<Goal*()> make;
        int classId, type, byActivity, byList;
    } cases[] = {
        {"IntTarget", [] { return new IntTarget(); }, 184, 0, 140, 142},
        {"FloatTarget", [] { return new FloatTarget(); }, 185, 0, 141, 143},
        {"IntAntiTarget", [] { return new IntAntiTarget(); }, 186, 1, 140, 142},
        {"FloatAntiTarget", [] { return new FloatAntiTarget(); }, 187, 1, 141, 143},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Goal* g = k.make();
        EXPECT_EQ(g->ClassId(), k.classId);
        EXPECT_EQ(g->GetIntConstValue(1), k.type);
        EXPECT_EQ(g->GetIntVarValue(152), 3);
        EXPECT_FLOAT_EQ(g->GetFloatVarValue(231), 1.0f);
        EXPECT_EQ(g->GetIntConstValue(3), -9);
        EXPECT_EQ(g->HasBody(k.byActivity), 0); // the model's
        EXPECT_EQ(g->HasBody(k.byList), 1);     // the standard maximum
    }
}

TEST_F(GoalTest, TheIntTrapezoidRatesTheCurrentValue)
{
    IntGoal* g = NewGoal<IntTarget>(0, 10, 20, 30);
    // On the rising side 5 gives (5 - 0) / 10 = 0.5; on the falling side 28 gives (30 - 28) / 10 =
    // 0.2. The limits 10 and 20 already count as 1.
    const std::pair<int, float> table[] = {{10, 1.0f}, {20, 1.0f}, {5, 0.5f}, {25, 0.5f},
                                           {-1, 0.0f}, {31, 0.0f}, {0, 0.0f}, {28, 0.2f}};
    for (auto [value, satisfaction] : table) {
        observed->SetIntVarValue(13, value);
        EXPECT_EQ(g->CurrentValue(), value);
        EXPECT_FLOAT_EQ(g->SatisfactionByCurrentValue(), satisfaction) << "value " << value;
    }
}

TEST_F(GoalTest, TheFloatTrapezoidRatesTheFutureValueWithItsEpsilon)
{
    FloatGoal* g = NewGoal<FloatTarget>(0, 10, 20, 30);
    const std::pair<float, float> table[] = {{10, 1.0f}, {20, 1.0f}, {5, 0.5f}, {30, 0.0f}, {31, 0.0f}};
    for (auto [value, satisfaction] : table) {
        Entity* x = Alternative({value});
        EXPECT_NEAR(g->SatisfactionByFutureValue(x), satisfaction, 1e-6) << "value " << value;
    }
    // A slope of width 0: b = a gives 1 at a, and nothing divides by 0.
    FloatGoal* edge = NewGoal<FloatTarget>(4, 4, 8, 12);
    EXPECT_EQ(edge->SatisfactionByFutureValue(Alternative({4.0f})), 1.0f);
    EXPECT_EQ(FloatGoal::Trapezoid(4.0f, 4.0f, 4.0f, 8.0f, 12.0f, 0.0f), 1.0f);
    observed->SetFloatVarValue(14, 4.0f);
    EXPECT_EQ(edge->SatisfactionByCurrentValue(), 1.0f);
}

TEST_F(GoalTest, TheListBodiesFoldEachSingle)
{
    IntGoal* ig = NewGoal<IntTarget>(0, 10, 20, 30);
    FloatGoal* fg = NewGoal<FloatTarget>(0, 10, 20, 30);
    // Mode 3 is the maximum, 1 the minimum and 2 the mean. The int mean of {1, 2} is 3 / 2 = 1
    // where the float one is 1.5. Without singles, the minimum answers the largest value, the
    // maximum the smallest, and the mean -9, so nothing is divided by 0.
    struct Case {
        int mode;
        std::vector<float> values;
        int intValue;
        float floatValue;
    } cases[] = {
        {3, {1, 7, 2}, 7, 7.0f},
        {1, {3, 1, 2}, 1, 1.0f},
        {2, {1, 2}, 1, 1.5f},
        {2, {}, -9, -9.0f},
        {1, {}, Z_INTMAX, Z_FLOATMAX},
        {3, {}, Z_INTMIN, Z_FLOATMIN},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("mode " + std::to_string(k.mode) + ", " + std::to_string(k.values.size()) + " values");
        // Setting the mode also installs the matching list body, so it has to precede the call.
        ig->SetIntVarValue(152, k.mode);
        fg->SetIntVarValue(152, k.mode);
        Entity* x = Alternative(k.values);
        Tableau<BasicEntity*> singles = x->GetElementTab();
        // The goals get a pointer to this local list, so it is withdrawn below before the list
        // goes out of scope.
        ig->SetEntityTabArgValue(142, 73, &singles);
        fg->SetEntityTabArgValue(143, 73, &singles);
        gCalls = 0;
        EXPECT_EQ(ig->ExecIntMethod(142), k.intValue);
        EXPECT_EQ(fg->ExecFloatMethod(143), k.floatValue);
        // One call per single for each of the two goals.
        EXPECT_EQ(gCalls, 2 * static_cast<int>(k.values.size()));
        ig->SetEntityTabArgValue(142, 73, nullptr);
        fg->SetEntityTabArgValue(143, 73, nullptr);
    }
    // Another mode leaves the body in place.
    ig->SetIntVarValue(152, 7);
    EXPECT_EQ(ig->GetIntVarValue(152), 7);
    // The last table row left the maximum installed. The minimum would rate 1 as 0.1 and the int
    // mean 2 as 0.2, so 0.3 singles it out.
    Entity* x = Alternative({3, 1});
    EXPECT_FLOAT_EQ(ig->SatisfactionByFutureValue(x), 0.3f); // still the maximum: 3 rates 0.3
}

TEST_F(GoalDeathTest, AGoalNeitherIntNorFloatRefusesAnActionMode)
{
    Goal* g = PlanWorld::New<Goal>("plain");
    ZK_EXPECT_FATAL(g->SetIntVarValue(152, 1),
                    "\n!!! Tentative d'affectation d'un mode de calcul de la valeur d'un but (goal) qui n'est ni "
                    "INT ni FLOAT\n");
}

TEST_F(GoalDeathTest, MissingEvaluationsEndTheRun)
{
    IntGoal* g = NewGoal<IntTarget>(0, 10, 20, 30);
    // The cast gives the body's type, which nullptr alone does not carry. The standard list body
    // stays, and reports that the per-activity one is absent.
    g->AssignBody(140, static_cast<int (*)(EntityMethod*)>(nullptr));
    Entity* x = Alternative({1});
    // The statement runs in a child process, so the goal here is not changed by it. Death tests
    // match stderr, hence the redirection of stdout.
    EXPECT_EXIT(
        {
            zk_test::StdoutToStderr();
            g->SatisfactionByFutureValue(x);
        },
        ::testing::ExitedWithCode(1), zk_test::BannerThen("NoGoalEvaluationByActivity", "'goal'"));
    // With the list body gone too, evaluation stops one stage earlier and the error names the
    // list.
    g->AssignBody(142, static_cast<int (*)(EntityMethod*)>(nullptr));
    EXPECT_EXIT(
        {
            zk_test::StdoutToStderr();
            g->SatisfactionByFutureValue(x);
        },
        ::testing::ExitedWithCode(1), zk_test::BannerThen("NoGoalEvaluationByActivityList", "'goal'"));
}

TEST_F(GoalDeathTest, AnObservedSpecificationThatSelectsNothingIsAnIndexError)
{
    IntGoal* g = NewGoal<IntTarget>(0, 10, 20, 30);
    // The predicate accepts all, so it is the class, 171, that leaves the selection empty, and
    // CurrentValue finds no entity to read.
    auto* nothing = new EntitySpec(171);
    static_cast<EntitySpecPredicate*>(nothing->GetMethod(51))->AssignBody(gAlwaysTrue);
    g->SetEntitySpecConstValue(73, nothing);
    EXPECT_EXIT(
        {
            zk_test::StdoutToStderr();
            g->CurrentValue();
        },
        ::testing::ExitedWithCode(1), zk_test::BannerThen("TabIndexOutOfRange", "'IntGoal::CurrentValue'"));
}
