/*
 * Exercises how the object reached as os narrows candidate instruction sets and settles on one of
 * them: pruning, selector bodies, random draw, priority filter and multi-criteria evaluation,
 * followed by acting on the result. Candidates are built from a CycleWorld, passed to os, and
 * judged by the returned pointer, the allocations installed on activities and the counts of live
 * entities. Choosing an alternative also installs its allocation, so tests clear that link from
 * the activity before deleting the candidates in depth. Predicate and selector bodies are plain
 * functions that report through globals, which have to be reset between rows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "activity/decision/Criterion.h"
#include "activity/decision/CriterionSet.h"
#include "activity/decision/DecisionCycle.h"
#include "activity/decision/DecisionProcesses.h"
#include "activity/decision/DecisionStructure.h"
#include "activity/decision/Goal.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/OperatedObject.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Specifications.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/RandomHelpers.h"
#include "support/CycleWorld.h"
#include "support/Report.h"

using zk_test::CycleWorld;

namespace {

// Each test makes its worlds, one at a time.
class Selection : public ::testing::Test {
protected:
    // Each alternative of d as its kind's letter (U unsplittable, S
    // splittable) and its activities: "U:AB S:C".
    static std::string Shapes(const InstructionSetDisjunction* d)
    {
        // The separator goes before every alternative except the first, so an empty disjunction
        // gives an empty string and a row's expected text needs no trailing space.
        std::string out;
        for (int i = 0; i < d->NumberOfElements(); ++i) {
            const InstructionSet* a = d->Element(i);
            out += std::string(i > 0 ? " " : "") + (a->GetType() == ZA_IS_SPLITTABLE ? "S:" : "U:") +
                   CycleWorld::Names(a);
        }
        return out;
    }
};

// Counts the feasibility predicate's calls; the operations named in
// gInfeasible answer false.
int gFeasibilityCalls = 0;
// Outlives the world of a row, so a row that fills it must have it cleared before the next one
// starts.
std::string gInfeasible;
bool CountedFeasibility(EntityMethod* m)
{
    ++gFeasibilityCalls;
    // The operation's name is what is searched for and gInfeasible is the text searched, so one
    // string can list several infeasible operations.
    return gInfeasible.find(m->DescribedEntity()->InstanceName()) == std::string::npos;
}

// A row of the pruning table. Both functions take the world as a parameter because it does not
// exist yet when the table is built; setUp alters activities and operations, then input builds the
// candidates.
struct PruneRow {
    const char* label;
    std::function<void(CycleWorld&)> setUp;
    std::function<InstructionSetDisjunction*(CycleWorld&)> input;
    const char* expected;
    // Exact, not an upper bound: it shows both that the predicate is asked and that its answer is
    // reused. It stays 0 in rows that do not install CountedFeasibility.
    int predicateCalls;
};

TEST_F(Selection, PruningDropsWhatCanNoLongerRun)
{
    auto none = [](CycleWorld&) {};
    const PruneRow rows[] = {
        {"everything runs", none, [](CycleWorld& w) { return w.Alt({w.Unsplit({w.S('A'), w.S('B')}), w.Split({w.S('C')})}); },
         "U:AB S:C", 0},
        {"a closed activity is left out without eliminating",
         [](CycleWorld& w) { w.Act('B')->SetIntVarValue(227, 5); },
         [](CycleWorld& w) { return w.Alt({w.Unsplit({w.S('A'), w.S('B')})}); }, "U:A", 0},
        {"a terminated operation eliminates an unsplittable whole and leaves a splittable its others",
         [](CycleWorld& w) { w.Op('B')->SetIntVarValue(227, 14); },
         [](CycleWorld& w) { return w.Alt({w.Unsplit({w.S('A'), w.S('B')}), w.Split({w.S('B'), w.S('C')})}); },
         "S:C", 0},
        {"an infeasible operation is asked once and dropped from the later candidates",
         [](CycleWorld& w) {
             gInfeasible = "A";
             // All three operations get the counter, not just A, so the expected count also covers
             // the feasible ones.
             for (char c : {'A', 'B', 'C'})
                 w.Op(c)->AssignBody(116, CountedFeasibility);
         },
         [](CycleWorld& w) {
             // A stands in all three candidates but costs one call; B and C cost one each, which
             // makes 3. Without A the first two shrink to B and to C, and the third has nothing
             // left and disappears.
             return w.Alt({w.Split({w.S('A'), w.S('B')}), w.Split({w.S('A'), w.S('C')}), w.Unsplit({w.S('A')})});
         },
         "S:B S:C", 3},
        {"an operation to continue eliminates the alternatives that continue none",
         [](CycleWorld& w) {
             // These two values make C the operation to continue. The set AB lacks C and goes,
             // while the set CD is kept whole: D stays although it is not being continued itself.
             w.Op('C')->SetFloatConstValue(103, 0.2f);
             w.Op('C')->SetFloatValue(151, 0.5f);
         },
         [](CycleWorld& w) { return w.Alt({w.Unsplit({w.S('A'), w.S('B')}), w.Split({w.S('C'), w.S('D')}), w.Unsplit({w.S('C')})}); },
         "S:CD U:C", 0},
        {"without allocation, the operation its specification would create is asked",
         [](CycleWorld& w) {
             gInfeasible = "D";
             // The bare instruction for D carries no allocation to name an operation, so the link
             // runs from the activity through this specification to D. Only D has the counting
             // body, and the two calls match its two bare instructions: here the answer is not
             // shared between candidates as it is in the row for A above.
             auto* spec = new OperationSpecification();
             spec->SetEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION, w.Op('D'));
             w.Act('D')->SetEntityVarValue(215, spec);
             w.Act('D')->SetIntConstValue(72, 0);
             w.Op('D')->AssignBody(116, CountedFeasibility);
         },
         [](CycleWorld& w) { return w.Alt({w.Split({w.Bare('D'), w.S('A')}), w.Split({w.Bare('D')})}); }, "S:A",
         2},
    };
    for (const PruneRow& row : rows) {
        SCOPED_TRACE(row.label);
        CycleWorld w;
        gFeasibilityCalls = 0;
        row.setUp(w);
        InstructionSetDisjunction* input = row.input(w);
        // Taken after the input is built, so its allocations belong to the baseline and only those
        // made by the pruning show up as a difference.
        int before = CycleWorld::Alive(41);
        InstructionSetDisjunction* pruned = w.os->PruneInconsistentSets(input);
        EXPECT_EQ(Shapes(pruned), row.expected);
        EXPECT_EQ(gFeasibilityCalls, row.predicateCalls);
        // The input is left as it was; the copies hold copies of the
        // allocations, and nothing else is made.
        for (int i = 0; i < pruned->NumberOfElements(); ++i)
            for (int k = 0; k < pruned->Element(i)->NumberOfElements(); ++k)
                EXPECT_EQ(pruned->Element(i)->Element(k)->GetSuperSet(), pruned->Element(i));
        // Each comparison adds 0 or 1, so an instruction without an allocation counts for nothing.
        // If the three instructions kept by the first row each hold one, the live count must rise
        // by exactly 3.
        int copies = 0;
        for (int i = 0; i < pruned->NumberOfElements(); ++i)
            for (int k = 0; k < pruned->Element(i)->NumberOfElements(); ++k)
                copies += pruned->Element(i)->Element(k)->GetBasicEntityConstValue(26) != nullptr;
        EXPECT_EQ(CycleWorld::Alive(41), before + copies);
        // The pruned result is made of copies, so it and the input are each deleted in depth,
        // separately.
        pruned->DeleteInDepth();
        input->DeleteInDepth();
        gInfeasible.clear();
    }
}

// Argument 82 is the disjunction of candidates, and it must hold at least two elements here.
// Choosing the second makes this selector distinguishable from the manager's, which takes the
// first.
BasicEntity* PickSecond(EntityMethod* m)
{
    return m->GetEntityArgValue(82)->GetElement(1);
}
BasicEntity* gSelectorBlock = nullptr;
BasicEntity* PickFirstNotingTheBlock(EntityMethod* m)
{
    // Argument 81 is the block the choice is made for. Storing it tells the test both that this
    // selector ran and which block it received.
    gSelectorBlock = m->GetEntityArgValue(81);
    return m->GetEntityArgValue(82)->GetElement(0);
}
BasicEntity* PickNothing(EntityMethod*) { return nullptr; }

TEST_F(Selection, TheBlocksSelectorComesBeforeTheManagersAndNullIsNoChoice)
{
    // With both selectors present the block's wins: index 1, where the manager's would give 0.
    // Without a local one the manager's gives 0. When the local one returns null the result is
    // null, so null is an answer and does not fall through to the manager.
    struct Row {
        bool local;
        BasicEntity* (*local146)(EntityMethod*);
        bool manager;
        int expected; // -1: null
    } rows[] = {{true, PickSecond, true, 1}, {false, nullptr, true, 0}, {true, PickNothing, true, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        CycleWorld w;
        InstructionSetDisjunction* c = w.Alt({w.Unsplit({w.S('A')}), w.Unsplit({w.S('B')})});
        if (row.local)
            w.block->AssignBody(146, row.local146);
        if (row.manager)
            w.manager->AssignBody(145, PickFirstNotingTheBlock);
        // Cleared for each row, so a block noted by an earlier row cannot be mistaken for a call
        // made in this one.
        gSelectorBlock = nullptr;
        InstructionSetConjunction* choice = w.os->SelectBestAlternative(w.block, c);
        if (row.expected < 0) {
            EXPECT_EQ(choice, nullptr);
            // No choice also means no side effect: the activity receives no allocation.
            EXPECT_EQ(w.Act('A')->GetBasicEntityConstValue(26), nullptr);
        } else {
            ASSERT_EQ(choice, c->Element(row.expected));
            // Null when the block has its own selector, which proves that the manager's was not
            // even consulted.
            EXPECT_EQ(gSelectorBlock, row.local ? nullptr : static_cast<BasicEntity*>(w.block));
            char letter = row.expected == 0 ? 'A' : 'B';
            EXPECT_EQ(w.Act(letter)->GetBasicEntityConstValue(26), choice->Element(0)->GetBasicEntityConstValue(26));
            // The activity and the chosen instruction point at the same allocation, not at copies.
            // The activity lets go of it before the candidates are deleted in depth.
            w.Act(letter)->SetEntityConstValue(26, nullptr);
        }
        c->DeleteInDepth();
    }
}

TEST_F(Selection, WithoutSelectorsTheChoiceIsDrawnUniformly)
{
    CycleWorld world;
    InstructionSetDisjunction* c =
        world.Alt({world.Unsplit({world.Bare('A')}), world.Unsplit({world.Bare('B')}), world.Unsplit({world.Bare('C')})});
    // The draws are recorded first, then the same seed is set again and the selections replay
    // them. This holds only if each selection consumes exactly one RandomInteger(3); an extra or
    // missing draw would shift the sequence and fail at the first mismatch.
    std::srand(11);
    std::vector<int> draws;
    for (int i = 0; i < 300; ++i)
        draws.push_back(RandomInteger(3));
    std::srand(11);
    std::vector<int> counts(3, 0);
    for (int i = 0; i < 300; ++i) {
        InstructionSetConjunction* choice = world.os->SelectBestAlternative(world.block, c);
        ASSERT_EQ(choice, c->Element(draws[i])) << "draw " << i;
        ++counts[draws[i]];
    }
    // An even split of 300 draws gives 100 for each alternative; the bound of 70 leaves room for
    // random spread while still catching a biased draw.
    for (int k = 0; k < 3; ++k)
        EXPECT_GT(counts[k], 70) << k;
    for (PrimitiveActivity* a : world.acts)
        a->SetEntityConstValue(26, nullptr);
    c->DeleteInDepth();
}

// An allocation naming the activity's operation, the operated objects and
// the performers given.
InstructionAllocation* AllocationWith(CycleWorld& w, char letter, std::initializer_list<BasicEntity*> objects,
                                      std::initializer_list<BasicEntity*> performers)
{
    InstructionAllocation* v = ZA_NewInstructionAllocation();
    v->Set(57)->AddElement(w.Op(letter));
    for (BasicEntity* o : objects)
        v->Set(53)->AddElement(o);
    for (BasicEntity* p : performers)
        v->Set(56)->AddElement(p);
    return v;
}

TEST_F(Selection, InstallingReplacesTheAllocationAndGivesAJustOpenActivityItsObjects)
{
    // The same steps run for both situations, and only the operated object's fate differs: it
    // reaches the specification's list in situation 3 and not in 4.
    for (int situation : {3, 4}) { // OPEN, IN_COURSE
        SCOPED_TRACE(situation);
        CycleWorld w;
        PrimitiveActivity* a = w.Act('A');
        a->SetIntVarValue(227, situation);
        auto* spec = new OperatedObjectSpecification();
        a->SetEntityVarValue(209, spec);
        auto* job = new OperatedObject();
        InstructionAllocation* held = AllocationWith(w, 'A', {}, {});
        a->SetEntityConstValue(26, held);
        InstructionSetDisjunction* c = w.Alt({w.Unsplit({w.Bare('A')})});
        InstructionAllocation* chosen = AllocationWith(w, 'A', {job}, {});
        c->Element(0)->Element(0)->SetEntityConstValue(26, chosen);
        // Both the held and the chosen allocation are alive at this point. Installing the chosen
        // one must free the held one, hence one less afterwards.
        int before = CycleWorld::Alive(41);
        w.os->SelectBestAlternative(w.block, c);
        EXPECT_EQ(a->GetBasicEntityConstValue(26), chosen);
        EXPECT_EQ(CycleWorld::Alive(41), before - 1); // the former one went
        Tableau<BasicEntity*>* list = spec->GetEntityTabVarValue(ZA_LIST_TO_OPERATE);
        // The whole condition is compared with the situation, so one line covers both cases. The
        // null test comes first because the list may not exist when nothing was added.
        EXPECT_EQ(list != nullptr && list->size() == 1 && (*list)[0] == job, situation == 3);
        spec->ClearEntityTabValues(ZA_LIST_TO_OPERATE);
        a->SetEntityConstValue(26, nullptr);
        c->DeleteInDepth();
    }
}

TEST_F(Selection, AReplacedAllocationFreesTheResourcesMadeForItThatNoAllocationNames)
{
    CycleWorld world;
    // Performers made for one allocation (isPermanent 0): p1 only in the
    // former allocation, p2 in both, p3 also in another activity's.
    SingleWorker* made[3];
    // The loop variable is a reference to the pointer, so the array itself is filled.
    for (auto*& p : made) {
        p = new SingleWorker();
        p->SetIntConstValue(68, 0);
    }
    // Attribute 68 is left at its default here, unlike for the three above; this worker must
    // survive although the new allocation does not name it.
    auto* permanent = new SingleWorker();
    world.Act('A')->SetEntityConstValue(26, AllocationWith(world, 'A', {}, {made[0], made[1], made[2], permanent}));
    world.Act('B')->SetEntityConstValue(26, AllocationWith(world, 'B', {}, {made[2]}));
    InstructionSetDisjunction* c = world.Alt({world.Unsplit({world.Bare('A')})});
    c->Element(0)->Element(0)->SetEntityConstValue(26, AllocationWith(world, 'A', {}, {made[1]}));
    int workers = CycleWorld::Alive(102);
    world.os->SelectBestAlternative(world.block, c);
    EXPECT_EQ(CycleWorld::Alive(102), workers - 1);
    const Tableau<BasicEntity*>& alive = GetMetaClass(102)->Instances();
    // Position gives -9 for an entity that is not in the table. The search uses the pointer's
    // value only, since made[0] must not be dereferenced once it is freed.
    EXPECT_EQ(alive.position(made[0]), -9);
    for (BasicEntity* kept : {static_cast<BasicEntity*>(made[1]), static_cast<BasicEntity*>(made[2]),
                              static_cast<BasicEntity*>(permanent)})
        EXPECT_NE(GetMetaClass(102)->Instances().position(kept), -9);
    world.Act('A')->SetEntityConstValue(26, nullptr);
    c->DeleteInDepth();
}

TEST_F(Selection, TheStrongestOperationPriorityIsKept)
{
    CycleWorld world;
    world.Op('A')->SetIntConstValue(82, 40);
    world.Op('B')->SetIntConstValue(82, 20);
    world.Op('C')->SetIntConstValue(82, 20);
    InstructionSetDisjunction* c = world.Alt(
        {world.Split({world.Bare('A')}), world.Split({world.Bare('B'), world.Bare('D')}), world.Split({world.Bare('C')})});
    // The smaller number is the stronger priority: 20 beats 40, so A's set goes. The sets of B and
    // C tie at 20 and are both kept, in their original order, and D does not weaken the set it
    // shares with B.
    InstructionSetDisjunction* best = world.os->SelectAlternativesOnMaxOperationPriority(c);
    ASSERT_EQ(best->NumberOfElements(), 2);
    EXPECT_EQ(best->Element(0), c->Element(1));
    EXPECT_EQ(best->Element(1), c->Element(2));
    // The result holds the very elements of c, not copies. Only the container is deleted here; a
    // deletion in depth would take away elements that c still has to delete.
    C_DeleteEntity(best);
    c->DeleteInDepth();
}

} // namespace

namespace {

// A final weight lattice over the strategy's weights (0.6 and 0.3), and a
// weight lattice.
class Criteria : public ::testing::Test {
protected:
    CycleWorld world;

    void SetUp() override
    {
        // The weights are set before the lattices are made, because the final lattice is built
        // over them.
        world.strategy->SetFloatConstValue(104, 0.6f);
        world.strategy->SetFloatConstValue(28, 0.3f);
        MakeWeightLattice();
        MakeFinalWeightLattice();
    }
    void TearDown() override
    {
        // Runs while the world still exists, since that member is destroyed later together with
        // the fixture. The lattices go in the reverse order of their making.
        DeleteFinalWeightLattice();
        DeleteWeightLattice();
    }
    // Attaching the goal gives it its criterion in the weight lattice; the
    // criterion then reads the candidate's attribute 14 as its score.
    void GiveATargetGoal()
    {
        auto* goal = new IntTarget();
        world.Act('A')->AddEntityValueElement(174, goal);
        auto* criterion = static_cast<Criterion*>(goal->GetBasicEntityConstValue(37));
        criterion->SetIntConstValue(3, 14);
        criterion->AssignBody(138, standardCriterion_getCriterionValue_Body);
    }
    InstructionSetConjunction* Choose(InstructionSetDisjunction* c)
    {
        InstructionSetConjunction* choice = nullptr;
        // The evaluation prints its computation, so the output is captured and kept for tests that
        // check the text.
        output = zk_test::CaptureStdout([&] { choice = world.os->SelectBestAlternative(world.block, c); });
        return choice;
    }
    std::string output;
};

TEST_F(Criteria, TheBestFinalValueIsChosen)
{
    GiveATargetGoal();
    InstructionSetDisjunction* c = world.Alt({world.Unsplit({world.Bare('A')}), world.Unsplit({world.Bare('A')})});
    // Attribute 14 serves twice: it holds the score read by the criterion before the choice, and
    // the final value afterwards. An alternative that has been evaluated therefore no longer
    // carries its original score.
    c->Element(0)->SetFloatValue(14, 0.2f);
    c->Element(1)->SetFloatValue(14, 0.6f);
    InstructionSetConjunction* choice = Choose(c);
    ASSERT_EQ(choice, c->Element(1));
    EXPECT_FLOAT_EQ(choice->GetFloatConstValue(52), 0.6f);
    EXPECT_FLOAT_EQ(choice->GetFloatConstValue(51), Z_float_EPS); // no anti-target goal
    // Final: (1 - 0.6) * eps + 0.6 * 0.6 over GAT then GT.
    EXPECT_NEAR(choice->GetFloatValue(14), 0.36f, 1e-5);
    // The loser is evaluated to the end as well: 0.6 * 0.2 gives 0.12, plus an epsilon term that
    // the tolerance absorbs.
    EXPECT_NEAR(c->Element(0)->GetFloatValue(14), 0.12f, 1e-5);
    EXPECT_NE(output.find("valeur intégrale de Choquet = 0.360"), std::string::npos);
    c->DeleteInDepth();
}

// An alternative passes the target stage only above the threshold: a target
// value equal to it is refused (nothing stored), the float just below it
// lets the same value through. The default utility 0.9 lets the anti-target
// and final stages pass, so the target stage alone decides.
TEST_F(Criteria, ATargetValueEqualToTheThresholdIsRefused)
{
    GiveATargetGoal();
    world.strategy->SetFloatConstValue(24, 0.9f);
    // Builds a new alternative for each run, because an evaluation overwrites the score in
    // attribute 14 and may store a target value in attribute 52.
    auto one = [&] {
        InstructionSetDisjunction* c = world.Alt({world.Unsplit({world.Bare('A')})});
        c->Element(0)->SetFloatValue(14, 0.6f);
        return c;
    };
    // The target value of the score 0.6, as the evaluation computes it.
    InstructionSetDisjunction* probe = one();
    ASSERT_EQ(Choose(probe), probe->Element(0));
    // Measured instead of written as 0.6f: the test needs the threshold to equal the computed
    // value exactly, and rounding in the evaluation could make the two differ.
    const float target = probe->Element(0)->GetFloatConstValue(52);
    probe->DeleteInDepth();

    struct Row {
        float threshold;
        bool kept;
    };
    const Row rows[] = {
        {target, false},
        {std::nextafter(target, 0.0f), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.threshold);
        world.strategy->SetFloatConstValue(25, row.threshold);
        InstructionSetDisjunction* c = one();
        // Read before the choice, so that a refused alternative can be shown to keep whatever
        // value the attribute had at the start.
        const float unset = c->Element(0)->GetFloatConstValue(52);
        InstructionSetConjunction* choice = Choose(c);
        if (row.kept) {
            EXPECT_EQ(choice, c->Element(0));
            EXPECT_EQ(c->Element(0)->GetFloatConstValue(52), target);
        } else {
            // Has to stop the test on failure: if the choice were an element of c, the two
            // deletions below would free it twice.
            ASSERT_NE(choice, c->Element(0));
            EXPECT_EQ(choice->NumberOfElements(), 0); // the empty set of "none kept"
            EXPECT_EQ(c->Element(0)->GetFloatConstValue(52), unset);
            choice->DeleteInDepth();
        }
        c->DeleteInDepth();
    }
}

TEST_F(Criteria, GoallessAlternativesTieAndTheFirstIsChosen)
{
    // None of B, C and D has a goal, so nothing separates them. Unlike in the test of the uniform
    // draw, the tie goes to the first and not to chance.
    InstructionSetDisjunction* c =
        world.Alt({world.Unsplit({world.Bare('B')}), world.Unsplit({world.Bare('C')}), world.Unsplit({world.Bare('D')})});
    EXPECT_EQ(Choose(c), c->Element(0));
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(c->Element(i)->GetFloatValue(14), 0.0f) << i; // judged by the final stage alone
    c->DeleteInDepth();
}

TEST_F(Criteria, WhenEveryAlternativeIsRejectedAnEmptySetIsActedAndSuspendsTheBlock)
{
    // Neither B nor C has a target goal, so neither alternative gets above this threshold and both
    // are rejected.
    world.strategy->SetFloatConstValue(25, 0.5f);
    world.Op('A')->SetIntVarValue(227, 11);
    CycleWorld::Step(world.Op('A'));
    InstructionSetDisjunction* c = world.Alt({world.Unsplit({world.S('B')}), world.Unsplit({world.S('C')})});
    int sets = CycleWorld::Alive(31);
    InstructionSetConjunction* chosen = nullptr;
    // The call takes over both disjunctions, which is why c is not deleted at the end of this
    // test.
    output = zk_test::CaptureStdout(
        [&] { chosen = ZA_ChooseAndAct(0, world.block, world.os, new InstructionSetDisjunction(), c); });
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->GetType(), ZA_IS_UNSPLITTABLE);
    EXPECT_EQ(chosen->NumberOfElements(), 0);
    // The five are c, its two alternatives and the one instruction in each. The empty disjunction
    // is created after the count was taken, so it must be gone too for the sum to hold.
    EXPECT_EQ(CycleWorld::Alive(31), sets - 5 + 1); // the losers and c went; the empty set came
    EXPECT_EQ(world.Op('A')->GetIntVarValue(227), 11); // not suspended yet: the act event does it
    auto* p = new ActInstructionListProcess(chosen);
    // Runs the act step directly, without waiting for the event. Acting on the empty set is what
    // moves A from 11 to 12, the suspended situation.
    p->ExecVoidCoreMethod(3);
    p->DeleteInDepth();
    EXPECT_EQ(world.Op('A')->GetIntVarValue(227), 12);
}

} // namespace
