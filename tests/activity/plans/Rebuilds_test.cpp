#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "activity/plans/Activity.h"
#include "activity/resources/InstructionSets.h"
#include "kernel/registry/CoreTypes.h"
#include "support/InstructionSetWorld.h"
#include "support/Report.h"

using zk_test::InstructionSetWorld;

namespace {

// Relations over the six primitives A to F, with disjunctions given by hand
// and situations set directly, so that each rebuild is seen alone.
class Rebuilds : public ::testing::Test {
protected:
    InstructionSetWorld world;

    // Gives node the disjunction d (or none) and the situation s.
    static void Give(Activity* node, InstructionSetDisjunction* d, int s)
    {
        node->SetEntityConstValue(ZA_DISJUNCTION, d);
        node->SetIntVarValue(ZA_SITUATION, s);
    }
    static InstructionSet* Of(Activity* node) { return static_cast<InstructionSet*>(node->Disjunction()); }
    // "%x" of an address, as the messages write it.
    static std::string Hex(const void* p)
    {
        char text[16];
        snprintf(text, sizeof text, "%x", Low32(p));
        return text;
    }
    static std::string ShapeOf(Activity* node) { return InstructionSetWorld::Shape(Of(node)); }
    // Alternatives of one activity each: Alt{Split{x}, Split{y}, ...}.
    InstructionSetDisjunction* Alternatives(const char* letters)
    {
        auto* d = new InstructionSetDisjunction();
        for (const char* l = letters; *l != '\0'; ++l)
            d->AddElementNoCheckIfNew(InstructionSetWorld::Split({world.S(*l)}));
        return d;
    }
};

TEST_F(Rebuilds, SumOverAnOpenSonWithAnEmptyDisjunctionIsEmptyAndTheOldOneGoes)
{
    auto* seq = InstructionSetWorld::Holding<ActivityBefore>("seq", {world.Act('A'), world.Act('B')});
    Give(seq, Alternatives("CD"), OPEN);
    Give(world.Act('A'), new InstructionSetDisjunction(), OPEN);
    int alive = InstructionSetWorld::Alive();
    seq->ResetSumDisjunction();
    EXPECT_EQ(ShapeOf(seq), "Alt{}");
    // The former tree (1 + 2 x 2 sets) went; one empty disjunction came.
    EXPECT_EQ(InstructionSetWorld::Alive(), alive - 5 + 1);
}

TEST_F(Rebuilds, SumCountsOnlyOpenSonsWithAlternativesInSonOrder)
{
    auto* seq = InstructionSetWorld::Holding<ActivityBefore>(
        "seq", {world.Act('A'), world.Act('B'), world.Act('C'), world.Act('D'), world.Act('E')});
    Give(world.Act('A'), Alternatives("A"), OPEN);
    Give(world.Act('B'), Alternatives("B"), CLOSED);
    Give(world.Act('C'), Alternatives("CF"), IN_COURSE);
    Give(world.Act('D'), new InstructionSetDisjunction(), OPEN);
    Give(world.Act('E'), nullptr, OPEN);
    seq->ResetSumDisjunction();
    EXPECT_EQ(ShapeOf(seq), "Alt{Split{A}, Split{C}, Split{F}}");
    // The sons' disjunctions are copied, not taken.
    EXPECT_EQ(ShapeOf(world.Act('C')), "Alt{Split{C}, Split{F}}");
    EXPECT_NE(Of(seq)->Element(1), Of(world.Act('C'))->Element(0));
}

TEST_F(Rebuilds, SumDropsRepeatedAlternatives)
{
    auto* choice = InstructionSetWorld::Holding<ActivityDisjunction>("choice", {world.Act('A'), world.Act('B')});
    Give(world.Act('A'), Alternatives("AB"), OPEN);
    Give(world.Act('B'), Alternatives("BC"), OPEN);
    int alive = InstructionSetWorld::Alive();
    choice->ResetSumDisjunction();
    EXPECT_EQ(ShapeOf(choice), "Alt{Split{A}, Split{B}, Split{C}}");
    // What stays alive is the new disjunction alone: the working sum and the
    // repeated copy were freed whole.
    EXPECT_EQ(InstructionSetWorld::Alive(), alive + 1 + 3 * 2);
}

TEST_F(Rebuilds, ProductOfTwoAndThreeAlternativesGivesSix)
{
    auto* both = InstructionSetWorld::Holding<ActivityConjunction>("both", {world.Act('A'), world.Act('B')});
    Give(both, Alternatives("F"), OPEN);
    Give(world.Act('A'), Alternatives("AC"), OPEN);
    Give(world.Act('B'), Alternatives("BDE"), OPEN);
    int alive = InstructionSetWorld::Alive();
    both->ResetProductDisjunction();
    EXPECT_EQ(ShapeOf(both), "Alt{Split{A, B}, Split{A, D}, Split{A, E}, Split{C, B}, Split{C, D}, Split{C, E}}");
    EXPECT_EQ(ShapeOf(world.Act('A')), "Alt{Split{A}, Split{C}}");
    EXPECT_EQ(ShapeOf(world.Act('B')), "Alt{Split{B}, Split{D}, Split{E}}");
    // The old disjunction and its alternative went; 1 + 6 x 3 sets came.
    EXPECT_EQ(InstructionSetWorld::Alive(), alive - 3 + 1 + 6 * 3);
}

TEST_F(Rebuilds, ProductSkipsSonsThatDoNotCountAndNeedsADisjunction)
{
    auto* both = InstructionSetWorld::Holding<ActivityEquality>(
        "both", {world.Act('A'), world.Act('B'), world.Act('C')});
    Give(world.Act('A'), Alternatives("AD"), OPEN);
    Give(world.Act('B'), Alternatives("B"), WAITING);
    Give(world.Act('C'), new InstructionSetDisjunction(), OPEN);
    // Without a disjunction nothing happens.
    Give(both, nullptr, OPEN);
    both->ResetProductDisjunction();
    EXPECT_EQ(Of(both), nullptr);
    // With one, a single counted son gives copies of its alternatives.
    Give(both, new InstructionSetDisjunction(), OPEN);
    both->ResetProductDisjunction();
    EXPECT_EQ(ShapeOf(both), "Alt{Split{A}, Split{D}}");
}

TEST_F(Rebuilds, UnaryOfAnOptionalWithAWaitingSonIsEmpty)
{
    auto* maybe = InstructionSetWorld::Holding<ActivityOptional>("maybe", {world.Act('A')});
    Give(maybe, Alternatives("B"), OPEN);
    Give(world.Act('A'), Alternatives("A"), WAITING);
    int alive = InstructionSetWorld::Alive();
    maybe->ResetUnaryDisjunction();
    EXPECT_EQ(ShapeOf(maybe), "Alt{}");
    // The former tree (3 sets) went, one empty disjunction came.
    EXPECT_EQ(InstructionSetWorld::Alive(), alive - 3 + 1);
}

TEST_F(Rebuilds, UnaryCopiesTheOpenSonsAlternativesWithoutReducingThem)
{
    auto* once = InstructionSetWorld::Holding<ActivityRequired>("once", {world.Act('A')});
    Give(once, nullptr, OPEN);
    auto* d = InstructionSetWorld::Alt({InstructionSetWorld::Split({world.S('A'), InstructionSetWorld::Split({world.S('B')})}),
                                       InstructionSetWorld::Split({world.S('A'), InstructionSetWorld::Split({world.S('B')})})});
    Give(world.Act('A'), d, OPEN);
    once->ResetUnaryDisjunction();
    EXPECT_EQ(ShapeOf(once), "Alt{Split{A, Split{B}}, Split{A, Split{B}}}");
    EXPECT_NE(Of(once)->Element(0), d->Element(0));
    EXPECT_EQ(Of(once)->Element(0)->GetType(), ZA_IS_SPLITTABLE);
}

// --- the rebuild in depth -------------------------------------------------------------------------

// root: Conjunction{x: Before{A, B}, y: Before{C}}, everything open.
class RebuildInDepth : public Rebuilds {
protected:
    void SetUp() override
    {
        x = InstructionSetWorld::Holding<ActivityBefore>("x", {world.Act('A'), world.Act('B')});
        y = InstructionSetWorld::Holding<ActivityBefore>("y", {world.Act('C')});
        root = InstructionSetWorld::Holding<ActivityConjunction>("root", {x, y});
        Give(root, new InstructionSetDisjunction(), OPEN);
        Give(x, new InstructionSetDisjunction(), OPEN);
        Give(y, Alternatives("E"), OPEN);
        Give(world.Act('A'), Alternatives("A"), OPEN);
        Give(world.Act('B'), Alternatives("B"), OPEN);
        Give(world.Act('C'), Alternatives("C"), OPEN);
    }
    static int Changed(Activity* a) { return a->GetIntConstValue(ZA_HAS_SITUATION_CHANGED); }
    static void Mark(Activity* a, int flag) { a->SetIntConstValue(ZA_HAS_SITUATION_CHANGED, flag); }

    ActivityBefore* x = nullptr;
    ActivityBefore* y = nullptr;
    ActivityConjunction* root = nullptr;
};

TEST_F(RebuildInDepth, ChangedSonsFirstUnchangedSonsKept)
{
    Mark(root, 1);
    Mark(x, 1);
    Mark(y, 0);
    root->ResetDisjunctionInDepth();
    // x rebuilt by sum, y's own disjunction kept as it was (E, not C).
    EXPECT_EQ(ShapeOf(x), "Alt{Split{A}, Split{B}}");
    EXPECT_EQ(ShapeOf(y), "Alt{Split{E}}");
    EXPECT_EQ(ShapeOf(root), "Alt{Split{A, E}, Split{B, E}}");
    EXPECT_EQ(Changed(x), 0);
    EXPECT_EQ(Changed(y), 0);
    // The node's own flag is the caller's.
    EXPECT_EQ(Changed(root), 1);
}

TEST_F(RebuildInDepth, ADeeperChangeBelowAnUnmarkedSonIsNotReached)
{
    auto* inner = InstructionSetWorld::Holding<ActivityOptional>("inner", {world.Act('D')});
    y->AddElement(inner);
    Give(inner, Alternatives("F"), OPEN);
    Give(world.Act('D'), Alternatives("D"), OPEN);
    Mark(inner, 1);
    Mark(y, 0);
    Mark(x, 0);
    root->ResetDisjunctionInDepth();
    EXPECT_EQ(ShapeOf(inner), "Alt{Split{F}}");
    EXPECT_EQ(Changed(inner), 1);
    EXPECT_EQ(ShapeOf(root), "Alt{Split{E}}");
}

TEST_F(RebuildInDepth, EveryKindTakesItsGroup)
{
    // A relation of each kind over the open A (alternatives A, B) and B
    // (alternatives C, D): sums, products and the first son's copy.
    struct Case {
        const char* name;
        Activity* (*make)();
        const char* shape;
    };
    const char* sum = "Alt{Split{A}, Split{B}, Split{C}, Split{D}}";
    const char* product = "Alt{Split{A, C}, Split{A, D}, Split{B, C}, Split{B, D}}";
    const char* unary = "Alt{Split{A}, Split{B}}";
    const Case cases[] = {
        {"Before", [] { return (Activity*)InstructionSetWorld::New<ActivityBefore>("r"); }, sum},
        {"Meeting", [] { return (Activity*)InstructionSetWorld::New<ActivityMeeting>("r"); }, sum},
        {"Disjunction", [] { return (Activity*)InstructionSetWorld::New<ActivityDisjunction>("r"); }, sum},
        {"Overlapping", [] { return (Activity*)InstructionSetWorld::New<ActivityOverlapping>("r"); }, product},
        {"Inclusion", [] { return (Activity*)InstructionSetWorld::New<ActivityInclusion>("r"); }, product},
        {"Equality", [] { return (Activity*)InstructionSetWorld::New<ActivityEquality>("r"); }, product},
        {"Costarting", [] { return (Activity*)InstructionSetWorld::New<ActivityCostarting>("r"); }, product},
        {"Coending", [] { return (Activity*)InstructionSetWorld::New<ActivityCoending>("r"); }, product},
        {"Conjunction", [] { return (Activity*)InstructionSetWorld::New<ActivityConjunction>("r"); }, product},
        {"Iteration", [] { return (Activity*)InstructionSetWorld::New<ActivityIteration>("r"); }, unary},
        {"Optional", [] { return (Activity*)InstructionSetWorld::New<ActivityOptional>("r"); }, unary},
        {"Required", [] { return (Activity*)InstructionSetWorld::New<ActivityRequired>("r"); }, unary},
    };
    Give(world.Act('A'), Alternatives("AB"), OPEN);
    Give(world.Act('B'), Alternatives("CD"), OPEN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Activity* r = c.make();
        r->AddElement(world.Act('A'));
        r->AddElement(world.Act('B'));
        Give(r, new InstructionSetDisjunction(), OPEN);
        r->ResetDisjunctionInDepth();
        EXPECT_EQ(ShapeOf(r), c.shape);
    }
}

// A step that starts under a disjunction cancels the other branches and
// marks the disjunction, and the nodes above it, as changed: the rebuild
// that the next decision makes, from a root that is marked, leaves out the
// cancelled branches' alternatives, though their steps stay OPEN. The
// branches are the steps A and C themselves, or the routings x (A then B)
// and y (C); the disjunction is beside D in the root's conjunction. Each
// case makes its own steps, so that none has the other case's mothers.
TEST_F(Rebuilds, AStartUnderADisjunctionDropsTheCancelledBranchesAtTheNextRebuild)
{
    struct Case {
        const char* branches;
        bool routings; // x and y rather than A and C
        int other;     // C's situation once A has started
    };
    const Case cases[] = {{"the steps A and C", false, CANCELLED}, {"the routings x and y", true, OPEN}};
    // An OPEN step whose one alternative is itself.
    auto step = [](const char* name) {
        auto* a = InstructionSetWorld::New<PrimitiveActivity>(name);
        auto* single = new SinglePrimitiveInstructionSet();
        single->SetAct(a);
        auto* d = new InstructionSetDisjunction();
        d->AddElementNoCheckIfNew(InstructionSetWorld::Split({single}));
        Give(a, d, OPEN);
        return a;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.branches);
        PrimitiveActivity* a = step("A");
        PrimitiveActivity* other = step("C");
        Activity* first = a;
        Activity* second = other;
        if (c.routings) {
            PrimitiveActivity* b = InstructionSetWorld::New<PrimitiveActivity>("B");
            first = InstructionSetWorld::Holding<ActivityBefore>("x", {a, b});
            second = InstructionSetWorld::Holding<ActivityBefore>("y", {other});
        }
        auto* choice = InstructionSetWorld::Holding<ActivityDisjunction>("choice", {first, second});
        auto* root = InstructionSetWorld::Holding<ActivityConjunction>("root", {choice, step("D")});
        for (Activity* r : {first, second, (Activity*)choice, (Activity*)root}) {
            if (!r->IsPrimitive())
                Give(r, new InstructionSetDisjunction(), OPEN);
            r->SetIntConstValue(ZA_HAS_SITUATION_CHANGED, 1);
        }
        // As the decision cycle does before each instruction list.
        auto rebuild = [&] {
            if (root->GetIntConstValue(ZA_HAS_SITUATION_CHANGED) == 1) {
                root->ResetDisjunctionInDepth();
                root->SetIntConstValue(ZA_HAS_SITUATION_CHANGED, 0);
            }
        };
        rebuild();
        ASSERT_EQ(ShapeOf(root), "Alt{Split{A, D}, Split{C, D}}");

        a->TurnToInCourse();
        EXPECT_EQ(second->Situation(), CANCELLED);
        EXPECT_EQ(other->Situation(), c.other);
        EXPECT_EQ(choice->GetIntConstValue(ZA_HAS_SITUATION_CHANGED), 1);
        EXPECT_EQ(root->GetIntConstValue(ZA_HAS_SITUATION_CHANGED), 1);
        rebuild();
        EXPECT_EQ(ShapeOf(choice), "Alt{Split{A}}");
        EXPECT_EQ(ShapeOf(root), "Alt{Split{A, D}}");
    }
}

class RebuildInDepthDeathTest : public RebuildInDepth {};

TEST_F(RebuildInDepthDeathTest, APrimitiveOrAnotherKindEndsTheRunWithItsMessage)
{
    PrimitiveActivity* a = world.Act('A');
    ZK_EXPECT_FATAL(a->ResetDisjunctionInDepth(),
                    "\n!!! cas inattendu : appel ResetDisjunctionInDepth sur l'activit\xe9 primitive " + Hex(a) +
                        "\n");
    auto* plain = InstructionSetWorld::New<NonPrimitiveActivity>("plain");
    ZK_EXPECT_FATAL(plain->ResetDisjunctionInDepth(),
                    "\n!!! Dans'plain'->ResetDisjunctionInDepth(), cas inattendu : type = 14\n");
}

} // namespace
