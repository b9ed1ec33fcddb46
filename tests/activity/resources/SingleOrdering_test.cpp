/*
 * Checks conjunctions of single instruction sets: how they reorder, select and search their
 * singles, record allocations and collect the criteria of goals. The fixture builds a set from a
 * string of letters and reads its order back as a string, so a case is an input word and an
 * expected word. Degrees, specifications and operations sit on the activities, not on the singles,
 * so sets built later in a test from the same letters see them too. Sets put on the fixture's list
 * are released in depth after the test body, while the lists returned by the methods under test
 * are deleted by the test itself.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "activity/decision/Criterion.h"
#include "activity/decision/CriterionSet.h"
#include "activity/decision/Goal.h"
#include "activity/decision/Operation.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Specifications.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/engine/CoreMethod.h"
#include "support/FloatGoals.h"
#include "support/InstructionSetWorld.h"
#include "support/Report.h"

using zk_test::InstructionSetWorld;

namespace {

// Activities A to F with allocation priority degrees, specifications in a
// selection mode and operations of a priority degree, as a test sets them.
class Ordering : public ::testing::Test {
protected:
    // A member, so each test starts with fresh activities, and they outlive TearDown, which still
    // deletes singles that refer to them.
    InstructionSetWorld w;

    void Degree(char a, int degree) { w.Act(a)->SetIntConstValue(27, degree); }
    // A performer (216), operated-object (209) specification in mode.
    Entity* Spec(char a, int attribute, int mode, int continuation = 1)
    {
        // The casts give both branches of the conditional one type. Any attribute other than 216
        // yields an operated-object specification, so a wrong number is not noticed here.
        Entity* spec = attribute == 216 ? static_cast<Entity*>(new PerformerSpecification())
                                        : static_cast<Entity*>(new OperatedObjectSpecification());
        spec->SetIntConstValue(ZA_SELECTOR_FCT_ID, mode);
        spec->SetIntConstValue(ZA_CONTINUATION_MODE, continuation);
        w.Act(a)->SetEntityVarValue(attribute, spec);
        return spec;
    }
    // An operation of priority degree p on the activity.
    void Operation(char a, int p)
    {
        // Calling this again for the same activity puts a new operation in attribute 155, which
        // lets a loop try several degrees on one activity.
        auto* op = new UnitGranulatedOperation();
        op->SetIntConstValue(82, p);
        w.Act(a)->SetEntityVarValue(155, op);
    }
    // The conjunction of the singles of the letters, in order.
    SplittableInstructionSet* Of(const std::string& letters)
    {
        auto* c = new SplittableInstructionSet();
        // w.S makes a new single on each call, so two sets built from the same letter share the
        // activity but not the single.
        for (char l : letters)
            c->AddElementNoCheckIfNew(w.S(l));
        owned.push_back(c);
        return c;
    }
    // The activities' names of c's singles, in order.
    static std::string Order(const InstructionSet* c)
    {
        std::string s;
        // The cast is unchecked: this works for flat conjunctions of singles, not for those with
        // nested sets.
        for (int i = 0; i < c->NumberOfElements(); ++i)
            s += static_cast<SingleInstructionSet*>(c->Element(i))->GetAct()->InstanceName();
        return s;
    }
    void TearDown() override
    {
        // Runs before the members are destroyed, so the activities in w still exist while the sets
        // go. A set listed here must not be deleted by the test as well.
        for (InstructionSet* c : owned)
            c->DeleteInDepth();
    }
    std::vector<InstructionSet*> owned;
};

using OrderingDeathTest = Ordering;

// Crosses a plain sort with moves of the MAX singles. By degree ABCD becomes DACB: D has 1, A and
// C tie at 5 and keep their order, and B comes last with 99. Moving A to the back of that gives
// DCBA, moving it to the front gives ADCB.
TEST_F(Ordering, SortsByPriorityKeepingEqualDegreesInOrderAndMovesMAXSingles)
{
    // A 5 (performers in MAX), B 99, C 5, D 1; E is MAX only by a requirement
    // of its operation specification.
    Degree('A', 5);
    Degree('C', 5);
    Degree('D', 1);
    Degree('E', 1);
    Spec('A', 216, MAX);
    auto* ops = new OperationSpecification();
    auto* requirement = new OperationResourceSpecification();
    requirement->SetIntConstValue(ZA_SELECTOR_FCT_ID, MAX);
    ops->AddEntityValueElement(ZA_REQUIRED_RESOURCES, requirement);
    w.Act('E')->SetEntityVarValue(215, ops);
    struct Case {
        void (InstructionSetConjunction::*order)();
        const char* name;
        const char* expected;
    } cases[] = {
        {&InstructionSetConjunction::SortByAllocPriority, "sort", "DACB"},
        {&InstructionSetConjunction::SortByAllocPriorityThenPushMaxSpecToBack, "sort, MAX back", "DCBA"},
        {&InstructionSetConjunction::PushMaxSpecToBack, "MAX back", "BCDA"},
        {&InstructionSetConjunction::PullMaxSpecToFront, "MAX front", "ABCD"},
        {&InstructionSetConjunction::SortByAllocPriorityThenPullMaxSpecToFront, "MAX front, sort", "ADCB"},
    };
    for (const Case& k : cases) {
        // The methods reorder the set in place, so each case needs a new ABCD rather than the
        // result of the case before.
        SplittableInstructionSet* c = Of("ABCD");
        (c->*k.order)();
        EXPECT_EQ(Order(c), k.expected) << k.name;
    }
    // GetFirstMAXSpec reads the requirements; the MAX-specified singles of
    // the sorts do not.
    SplittableInstructionSet* withE = Of("EBA");
    // E counts as MAX here through its requirement and A through its performers. Both go behind B
    // and keep their order, so EBA becomes BEA.
    withE->PushMaxSpecToBack();
    EXPECT_EQ(Order(withE), "BEA");
    // The sort gives E 1, A 5, B 99. Only A is then moved back, since E's requirement is not read
    // on this path, which leaves EBA.
    withE->SortByAllocPriorityThenPushMaxSpecToBack();
    EXPECT_EQ(Order(withE), "EBA");
    // Nothing to move, nothing to sort.
    SplittableInstructionSet* plain = Of("DBC");
    // With no MAX single the result is the plain sort: D 1, C 5, B 99.
    plain->SortByAllocPriorityThenPushMaxSpecToBack();
    EXPECT_EQ(Order(plain), "DCB");
    SplittableInstructionSet* empty = Of("");
    empty->SortByAllocPriorityThenPushMaxSpecToBack();
    EXPECT_EQ(empty->NumberOfElements(), 0);
}

// Continuation modes 2 and 3 both count as reuse, whether they stand in a performer specification,
// an operated-object specification or a requirement of the operation specification.
TEST_F(Ordering, PullsTheActivitiesThatReuseEntitiesToTheFront)
{
    Spec('B', 216, DISJ, 1);  // new entities
    Spec('C', 209, DISJ, 2);  // reuses its operated objects
    Spec('D', 216, DISJ, 3);  // reuses its performers
    auto* ops = new OperationSpecification();
    auto* requirement = new OperationResourceSpecification();
    requirement->SetIntConstValue(ZA_CONTINUATION_MODE, 2);
    ops->AddEntityValueElement(ZA_REQUIRED_RESOURCES, requirement);
    w.Act('E')->SetEntityVarValue(215, ops);
    SplittableInstructionSet* c = Of("ABCDE");
    // C, D and E move ahead in their old order. A, which has no specification, and B, whose mode
    // is 1, follow in theirs, so ABCDE becomes CDEAB.
    c->PullSameEntitySpecToFront();
    EXPECT_EQ(Order(c), "CDEAB");
}

// A candidate needs both a MAX specification and an operation. C lacks the operation and D the
// specification, so neither wins although C stands first and D has the highest degree, 90.
TEST_F(Ordering, SelectsTheFirstMAXSingleOfTheGreatestOperationPriority)
{
    Entity* specA = Spec('A', 216, MAX);
    Entity* specB = Spec('B', 209, MAX);
    Spec('C', 216, MAX); // no operation: passed over
    Operation('D', 90);  // not MAX-specified
    struct Case {
        int a, b;
        char expected;
    } cases[] = {{40, 40, 'A'}, {40, 60, 'B'}, {60, 40, 'A'}};
    // The tie at 40 goes to A because it precedes B in CABD. With 40 and 60 B wins, so the
    // position decides nothing but ties.
    for (const Case& k : cases) {
        Operation('A', k.a);
        Operation('B', k.b);
        SplittableInstructionSet* c = Of("CABD");
        SingleInstructionSet* s = c->SelectSingleOfMAXSpecifiedPrimitiveWithHigherPriority();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetAct(), w.Act(k.expected)) << k.a << " " << k.b;
        // The three selectors must agree on one choice: they return its single, its activity and
        // its specification.
        EXPECT_EQ(c->SelectMAXSpecifiedPrimitiveWithHigherPriority(), w.Act(k.expected));
        EXPECT_EQ(c->SelectSpecOfMAXSpecifiedPrimitiveWithHigherPriority(), k.expected == 'A' ? specA : specB);
    }
    // C and D each meet just one of the two conditions, so there is no candidate and the result is
    // null.
    SplittableInstructionSet* none = Of("CD");
    EXPECT_EQ(none->SelectSingleOfMAXSpecifiedPrimitiveWithHigherPriority(), nullptr);
    EXPECT_EQ(none->SelectSpecOfMAXSpecifiedPrimitiveWithHigherPriority(), nullptr);
    // The list asks for the MAX specification alone: C is in it without an operation, and D is
    // left out. The order is that of the set, so DCAB gives C, A, B.
    Tableau<BasicEntity*>* listed = Of("DCAB")->GetMAXSpecifiedActivityList();
    ASSERT_EQ(listed->size(), 3);
    EXPECT_EQ((*listed)[0], w.Act('C'));
    EXPECT_EQ((*listed)[2], w.Act('B'));
    delete listed;
}

TEST_F(Ordering, TakesLeadingSinglesAndFindsASingleDepthFirst)
{
    SplittableInstructionSet* c = Of("ABC");
    // With 0 the list ends after the first single. Given a single, it runs up to and including
    // that one, so B in ABC gives two.
    Tableau<BasicEntity*>* first = c->GetLeadingSingles(0);
    ASSERT_EQ(first->size(), 1);
    EXPECT_EQ((*first)[0], c->Element(0));
    Tableau<BasicEntity*>* upToB = c->GetLeadingSingles(static_cast<SingleInstructionSet*>(c->Element(1)));
    EXPECT_EQ(upToB->size(), 2);
    // This single is on activity A but is not an element of c. The match is by single and not by
    // activity, so the end is never met and all three are listed.
    SingleInstructionSet* stranger = w.S('A');
    Tableau<BasicEntity*>* all = c->GetLeadingSingles(stranger);
    EXPECT_EQ(all->size(), 3);
    delete first;
    delete upToB;
    delete all;
    // It belongs to no set, so TearDown would not reach it.
    stranger->DeleteInDepth();

    // A's single both directly and, earlier, in a nested set: the nested
    // one; at one level, the last single of the activity.
    SingleInstructionSet* direct = w.S('A');
    SingleInstructionSet* nested = w.S('A');
    // The nested single stands before the direct one. GetSingle returns the nested one, so a find
    // inside a nested set ends the search before later elements are looked at.
    auto* outer = InstructionSetWorld::Split({w.S('B'), InstructionSetWorld::Unsplit({w.S('C'), nested}), direct});
    owned.push_back(outer);
    EXPECT_EQ(outer->GetSingle(w.Act('A')), nested);
    SingleInstructionSet* again = w.S('B');
    // B now stands first and last at the outer level, and the later one is expected. Adding it to
    // outer also leaves its release to TearDown.
    outer->AddElementNoCheckIfNew(again);
    EXPECT_EQ(outer->GetSingle(w.Act('B')), again);
    EXPECT_EQ(outer->GetSingle(w.Act('F')), nullptr);
}

// The suite name ends in DeathTest because GoogleTest runs suites so named before the others; the
// fixture is the same.
TEST_F(OrderingDeathTest, ADisjunctionInsideAConjunctionIsNotSearched)
{
    auto* c = InstructionSetWorld::Split({w.S('A'), InstructionSetWorld::Alt({w.S('B')})});
    owned.push_back(c);
    // B exists inside the disjunction, yet the search neither finds it nor answers null: on
    // meeting the disjunction it prints this message and ends the run.
    ZK_EXPECT_FATAL_ENDING(c->GetSingle(w.Act('B')), "\ntype 0 non traite dans GetSingle\n");
}

// First follows the record list in attribute 99 through three augmentations, then gives B an
// allocation, replaces it, and scans the set for what is left.
TEST_F(Ordering, AugmentationsLeaveOneRecordPerStepAndAllocationsReachTheActivity)
{
    SingleWorker* workers[3] = {InstructionSetWorld::New<SingleWorker>("w1"),
                                InstructionSetWorld::New<SingleWorker>("w2"),
                                InstructionSetWorld::New<SingleWorker>("w3")};
    SplittableInstructionSet* c = Of("ABC");
    // Sets an empty current allocation in attribute 98 for the first augmentation to start from.
    c->SetEntityConstValue(98, new InstructionSetAllocation());
    for (int step = 0; step < 3; ++step) {
        auto* x = new AllocatedPerformerSet();
        x->ForceElement(workers[step]);
        auto* empty = new InstructionSetAllocation();
        InstructionSetAllocation* a = empty->ReturnExtensionWithComb(x);
        c->AugmentInstructionSetAllocation(a);
        // The augmentation and its source go right after the call, so neither the current
        // allocation nor a record may depend on these objects.
        a->DeleteInDepth();
        empty->DeleteInDepth();
        delete x;
    }
    Tableau<BasicEntity*>* history = c->GetEntityTabConstValue(99);
    ASSERT_EQ(history->size(), 3);
    for (int step = 0; step < 3; ++step) {
        auto* record = static_cast<InstructionSetAllocation*>((*history)[step]);
        // A record must be an object apart from the current allocation, or a later step would
        // change it. The records grow by one worker per step and so hold 1, 2 and 3.
        EXPECT_NE(record, c->GetBasicEntityConstValue(98));
        Tableau<BasicEntity*>* held = record->ExtractRscSet();
        EXPECT_EQ(held->size(), step + 1) << step;
        EXPECT_EQ((*held)[step], workers[step]);
        delete held;
    }

    // The single of B gets the allocation; B's operation is its operation.
    auto* op = new UnitGranulatedOperation();
    InstructionAllocation* v = ZA_NewInstructionAllocation();
    // Set 57 takes the operation and set 56 the performer; the activity's allocated operation is
    // read back from the first.
    v->Set(57)->AddElement(op);
    v->Set(56)->AddElement(workers[1]);
    c->AllocateInstruction(v, w.Act('B'));
    EXPECT_EQ(c->Element(1)->GetBasicEntityConstValue(26), v);
    EXPECT_EQ(w.Act('B')->GetAllocatedOperation(), op);
    // A second allocation replaces the first, which goes.
    c->AllocateInstruction(ZA_NewInstructionAllocation(), w.Act('B'));
    EXPECT_EQ(w.Act('B')->GetAllocatedOperation(), nullptr);
    EXPECT_EQ(workers[1]->GetNumberOfSuperSets(), 0);

    Tableau<BasicEntity*>* allocations = nullptr;
    // The scan prints as it goes and returns its list, so the list is passed out of the captured
    // lambda by reference.
    std::string scan = zk_test::CaptureStdout([&] { allocations = c->ScanForInstAllocations(); });
    char line[64];
    // %x takes an unsigned int, so the address goes in through Low32, and the expected text
    // depends on where the single was allocated.
    std::snprintf(line, sizeof line, "\n suiteScanForInstAllocations() pIS : %x\n", Low32(c->Element(2)));
    EXPECT_NE(scan.find(line), std::string::npos) << scan;
    EXPECT_NE(scan.find("\n suiteScanForInstAllocations() type : 4\n"), std::string::npos);
    // A and C have no allocation, so the one in the list is the replacement on B's single.
    ASSERT_EQ(allocations->size(), 1);
    EXPECT_EQ((*allocations)[0], c->Element(1)->GetBasicEntityConstValue(26));
    delete allocations;
    std::string names = zk_test::CaptureStdout([&] { c->ShallowDisplay(); });
    EXPECT_NE(names.find("A"), std::string::npos);
    EXPECT_LT(names.find("A"), names.find("C"));
}

// Ignores its argument, so the future value is 15 whatever activity is asked.
float ForeseenFifteen(EntityMethod*) { return 15.0f; }

// Goals as a model attaches them: a float goal on an observed attribute,
// its per-activity future value given, attached to activities' goal lists.
class GoalsOfAlternatives : public Ordering {
protected:
    // The base class is built first, so the world already exists when this entity is made.
    Entity* observed = InstructionSetWorld::Make({172}, "observed");

    GoalsOfAlternatives()
    {
        // Made before the test body, which hands gWeightLattice to Choquet.
        MakeWeightLattice();
        observed->AddVariableDescriptor(new AnonymousFloatAttribute());
    }
    template <class G>
    G* NewGoal(const char* name)
    {
        return zk_test::NewFloatGoal<G>(name, ForeseenFifteen);
    }
};

// Selector 0 picks the targets and 1 the anti-targets. The list holds criteria, found in attribute
// 37 of the goals, and not the goals themselves.
TEST_F(GoalsOfAlternatives, CriteriaAreTheGoalsOfOneTypeEachGoalOnce)
{
    FloatTarget* shared = NewGoal<FloatTarget>("shared");
    FloatTarget* own = NewGoal<FloatTarget>("own");
    FloatAntiTarget* anti = NewGoal<FloatAntiTarget>("anti");
    w.Act('A')->AddEntityValueElement(174, shared);
    w.Act('A')->AddEntityValueElement(174, anti);
    w.Act('B')->AddEntityValueElement(174, own);
    w.Act('C')->AddEntityValueElement(174, shared);
    SplittableInstructionSet* c = Of("ABC");
    Tableau<BasicEntity*>* targets = c->CriteriaRestriction(0);
    // A and C both carry shared, which is listed once at its first place. A's anti-target is left
    // out, so the result is shared, then own.
    ASSERT_EQ(targets->size(), 2);
    EXPECT_EQ((*targets)[0], shared->GetBasicEntityConstValue(37));
    EXPECT_EQ((*targets)[1], own->GetBasicEntityConstValue(37));
    Tableau<BasicEntity*>* antiTargets = c->CriteriaRestriction(1);
    ASSERT_EQ(antiTargets->size(), 1);
    EXPECT_EQ((*antiTargets)[0], anti->GetBasicEntityConstValue(37));
    Tableau<BasicEntity*>* none = Of("BC")->CriteriaRestriction(1);
    // When no goal has the type, the list is empty but not null, and the caller still has to
    // delete it.
    EXPECT_TRUE(none->empty());

    // The Choquet integral finds the coalition of the listed criteria: the
    // current value 0 satisfies nothing, the foreseen 15 everything.
    observed->SetFloatVarValue(14, 0.0f);
    // Starts outside the expected result, so a value never assigned would fail the check.
    float v = -1.0f;
    zk_test::CaptureStdout([&] { v = Choquet(c, targets, gWeightLattice, 0.0f); });
    EXPECT_NEAR(v, 1.0f, 1e-5);
    delete targets;
    delete antiTargets;
    delete none;
}

} // namespace
