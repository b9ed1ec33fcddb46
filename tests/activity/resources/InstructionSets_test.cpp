/*
 * Exercises the instruction set classes through their whole life: construction, queries on a tree,
 * copying and deletion. Each test starts with its own InstructionSetWorld, which supplies
 * activities and short builders for singles and nested sets. Results are read from the objects
 * themselves, from the textual Shape of a tree, and from counters of constructions, destructions
 * and listed instances. Those counters are shared by the whole family, so the tests save a value
 * first and check the difference.
 */
#include "activity/resources/InstructionSets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/registry/LayerTeardown.h"
#include "kernel/registry/MetaClass.h"
#include "support/InstructionSetWorld.h"
#include "support/Report.h"

using zk_test::InstructionSetWorld;

namespace {

// One class of the family as its constructor leaves a new object.
struct ExpectedSetClass {
    const char* name;
    // A factory rather than a ready object, so that the test can read the counters just before the
    // construction.
    std::function<InstructionSet*()> make;
    int classId;
    // Four classes of the table report kind 0, so the kind alone does not tell them apart; the
    // class id does.
    int kind;
    // Compared as a whole vector, so the order in which the constructor adds the descriptors
    // counts as well as their ids.
    std::vector<int> constants; // attribute ids beyond the entity's own (2)
    std::vector<int> variables; // beyond the entity's own (12)
};

const std::vector<int> kSingleConstants = {74, 81, 26, 92};
const std::vector<int> kSingleVariables = {181, 227};
const std::vector<int> kConjunctionConstants = {74, 29, 98, 99, 52, 51};
const std::vector<int> kConjunctionVariables = {14, 13, 15, 181, 176, 177};

// A class added to the family needs a row here, as the construction test checks just the classes
// listed. Attribute 74 heads the constants in every row, the classes with kind 0 included.
const ExpectedSetClass kSetClasses[] = {
    {"InstructionSet", [] { return new InstructionSet(); }, 31, 0, {74}, {}},
    {"SingleInstructionSet", [] { return new SingleInstructionSet(); }, 32, 0, kSingleConstants, kSingleVariables},
    {"SinglePrimitiveInstructionSet", [] { return new SinglePrimitiveInstructionSet(); }, 33, 4, kSingleConstants,
     kSingleVariables},
    {"MultipleInstructionSet", [] { return new MultipleInstructionSet(); }, 35, 0, {74}, {}},
    {"InstructionSetDisjunction", [] { return new InstructionSetDisjunction(); }, 36, 0, {74}, {}},
    {"InstructionSetConjunction", [] { return new InstructionSetConjunction(); }, 37, 1, kConjunctionConstants,
     kConjunctionVariables},
    {"SplittableInstructionSet", [] { return new SplittableInstructionSet(); }, 38, 2, kConjunctionConstants,
     kConjunctionVariables},
    {"UnsplittableInstructionSet", [] { return new UnsplittableInstructionSet(); }, 39, 3, kConjunctionConstants,
     kConjunctionVariables},
};

// Keeps the descriptor order and drops each one with id 2, so the expected lists name only what
// the set classes add.
std::vector<int> ConstantIds(InstructionSet* s)
{
    std::vector<int> ids;
    Tableau<ConstantDescriptor*> t = s->ConstantDescriptorTab();
    for (int i = 0; i < t.size(); ++i)
        if (t[i]->ClassSymbol() != 2)
            ids.push_back(t[i]->ClassSymbol());
    return ids;
}

// The same filter for variables, where the id to drop is 12.
std::vector<int> VariableIds(InstructionSet* s)
{
    std::vector<int> ids;
    Tableau<VariableDescriptor*> t = s->VariableDescriptorTab();
    for (int i = 0; i < t.size(); ++i)
        if (t[i]->ClassSymbol() != 12)
            ids.push_back(t[i]->ClassSymbol());
    return ids;
}

} // namespace

TEST(InstructionSetClasses, ConstructorsGiveClassKindAttributesAndOneCount)
{
    InstructionSetWorld world;
    for (const ExpectedSetClass& c : kSetClasses) {
        SCOPED_TRACE(c.name);
        // Read again for every row, because the sets made for earlier rows have not been deleted
        // and still count.
        int built = InstructionSet::getNbConst();
        int listed = GetMetaClass(31)->InstanceNumber();
        InstructionSet* s = c.make();
        EXPECT_EQ(InstructionSet::getNbConst(), built + 1);
        EXPECT_EQ(s->ClassSymbol(), c.classId);
        EXPECT_EQ(s->GetType(), c.kind);
        EXPECT_EQ(ConstantIds(s), c.constants);
        EXPECT_EQ(VariableIds(s), c.variables);
        EXPECT_EQ(s->ElementClassId(), 31);
        EXPECT_EQ(s->SuperSetClassIdTab().size(), 1);
        EXPECT_EQ(s->SuperSetClassIdTab()[0], 31);
        // Every set is listed by the family's class.
        EXPECT_EQ(GetMetaClass(31)->InstanceNumber(), listed + 1);
        // Positions start at zero, so a new set placed last has the old count as its position:
        // with 5 listed before, it is found at 5.
        EXPECT_EQ(GetMetaClass(31)->InstanceTab().position(s), listed);
    }
}

TEST(InstructionSetClasses, DefaultsOfTheSingleAndConjunctionAttributes)
{
    InstructionSetWorld world;
    SingleInstructionSet* s = world.S('A');
    EXPECT_EQ(s->GetAct(), world.Act('A'));
    EXPECT_EQ(s->ActEntity(), world.Act('A'));
    EXPECT_EQ(s->GetEntityConstValue(26), nullptr);
    // The table in 92 exists and is empty from the start, whereas the allocation in 26 is null
    // until one is set.
    EXPECT_TRUE(s->GetEntityTabConstValue(92)->empty());
    EXPECT_EQ(s->GetIntVarValue(181), 0);
    EXPECT_EQ(s->GetIntVarValue(227), 1);

    auto* c = new UnsplittableInstructionSet();
    EXPECT_EQ(c->GetEntityConstValue(29), nullptr);
    EXPECT_EQ(c->GetEntityConstValue(98), nullptr);
    EXPECT_TRUE(c->GetEntityTabConstValue(99)->empty());
    // Both factors start at 1, not 0, and so do the variables 176 and 177 below; only 181 starts
    // at 0.
    EXPECT_FLOAT_EQ(c->GetFloatConstValue(52), 1.0f);
    EXPECT_FLOAT_EQ(c->GetFloatConstValue(51), 1.0f);
    EXPECT_EQ(c->GetIntVarValue(181), 0);
    EXPECT_EQ(c->GetIntVarValue(176), 1);
    EXPECT_EQ(c->GetIntVarValue(177), 1);
}

TEST(InstructionSetClasses, KindQueries)
{
    InstructionSetWorld world;
    SingleInstructionSet* s = world.S('A');
    SingleInstructionSet* r = world.R('B');
    auto* split = InstructionSetWorld::Split({});
    auto* alt = InstructionSetWorld::Alt({});
    EXPECT_TRUE(s->IsSingle());
    EXPECT_TRUE(r->IsSingle());
    EXPECT_FALSE(split->IsSingle());
    EXPECT_FALSE(alt->IsSingle());
    // A plain and a required single count as one family, and sets of several elements as the
    // other, whatever their kinds.
    EXPECT_TRUE(s->SameFamily(r));
    EXPECT_TRUE(split->SameFamily(alt));
    EXPECT_FALSE(s->SameFamily(split));
    EXPECT_FALSE(alt->SameFamily(r));
    // The object remains a splittable set by class; changing its kind is enough to make it answer
    // as a single.
    split->SetType(ZA_IS_REQUIRED_SINGLE);
    EXPECT_TRUE(split->IsSingle());
}

TEST(InstructionSetClasses, RequiredSingleIsFoundAtAnyDepth)
{
    InstructionSetWorld world;
    auto* flat = InstructionSetWorld::Split({world.S('A'), world.S('B')});
    EXPECT_EQ(flat->HasSingleRequiredAsElement(), 0);
    // The required single sits three levels below the root, under Alt, Split and Unsplit, so
    // looking at direct elements alone would miss it.
    auto* deep = InstructionSetWorld::Alt({InstructionSetWorld::Split({world.S('A'),
                                                                       InstructionSetWorld::Unsplit({world.R('C')})})});
    EXPECT_EQ(deep->HasSingleRequiredAsElement(), 1);
    // A set is not its own element.
    EXPECT_EQ(world.R('D')->HasSingleRequiredAsElement(), 0);
}

TEST(InstructionSetClasses, SingleWithOperationToContinue)
{
    struct Case {
        bool withOperation;
        float achievement;
        float threshold;
        int expected;
    };
    // An operation is to be continued when threshold < achievement < 1. For 0.5 and 0.2 both hold;
    // for 0.2 and 0.2 the first fails, exactly, since both values come from the same literal; for
    // 1.0 the second fails. A threshold of 1 leaves no value in between.
    const Case cases[] = {
        {false, 0.0f, 0.0f, 0}, // no operation
        {true, 0.5f, 0.2f, 1},  // strictly between
        {true, 0.2f, 0.2f, 0},  // at the threshold
        {true, 1.0f, 0.2f, 0},  // done
        {true, 0.5f, 1.0f, 0},  // the default threshold 1: never
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.achievement);
        // A new world for each case keeps the operation attached to A in one case from reaching
        // the next.
        InstructionSetWorld world;
        Entity* a = world.Act('A');
        if (c.withOperation) {
            Entity* op = InstructionSetWorld::Make({71}, "op");
            // The operation gets its two extra descriptors before values are written to attributes
            // 151 and 103, then is attached to the activity through 155.
            op->AddVariableDescriptor(new AchievementDegree());
            op->AddConstantDescriptor(new SuspensionThreshold());
            op->SetFloatVarValue(151, c.achievement);
            op->SetFloatConstValue(103, c.threshold);
            a->SetEntityVarValue(155, op);
        }
        // A is placed one level down and B, which has no operation, directly in the set, so a
        // result of 1 can only come from the nested single.
        auto* set = InstructionSetWorld::Split({world.S('B'), InstructionSetWorld::Alt({world.S('A')})});
        EXPECT_EQ(set->HasSingleWithOperationToContinueAsElement(), c.expected);
    }
}

// The split's plain construction applies to a set of singles only, none
// required and none of an operation to continue: read in one pass where
// each single is the set's own, once, and through the tests in depth
// otherwise. Each case answers as the two tests and the elements' kinds.
TEST(InstructionSetClasses, PlainSinglesOnlyAnswersAsTheTestsInDepth)
{
    enum Shape { Own, Required, ToContinue, Nested, Twice, SharedToContinue };
    struct Case {
        Shape shape;
        bool expected;
    };
    const Case cases[] = {
        {Own, true},               // one pass, nothing found
        {Required, false},         // one pass, the required single
        {ToContinue, false},       // one pass, the operation of B
        {Nested, false},           // an element that is not a single
        {Twice, true},             // A held twice: the tests in depth
        {SharedToContinue, false}, // B held by another set too: the tests in depth
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        InstructionSetWorld world;
        // Achievement 0.5 lies between the threshold 0.2 and 1, which makes the operation of B one
        // to continue. It is attached to the activity, so any single on B sees it.
        if (c.shape == ToContinue || c.shape == SharedToContinue) {
            Entity* op = InstructionSetWorld::Make({71}, "op");
            op->AddVariableDescriptor(new AchievementDegree());
            op->AddConstantDescriptor(new SuspensionThreshold());
            op->SetFloatVarValue(151, 0.5f);
            op->SetFloatConstValue(103, 0.2f);
            world.Act('B')->SetEntityVarValue(155, op);
        }
        SingleInstructionSet* a = world.S('A');
        SingleInstructionSet* b = c.shape == Required ? world.R('B') : world.S('B');
        InstructionSet* set = nullptr;
        switch (c.shape) {
        case Nested:
            set = InstructionSetWorld::Split({a, InstructionSetWorld::Split({b})});
            break;
        case Twice:
            set = InstructionSetWorld::Split({a, b});
            // The set now holds a, b, a. Its elements are still all plain singles, so the answer
            // stays true although a is no longer held just once.
            set->AddElementNoCheckIfNew(a);
            break;
        default:
            set = InstructionSetWorld::Split({a, b});
        }
        // The new set is not kept in a variable because its only purpose is to give b a second
        // super-set.
        if (c.shape == SharedToContinue)
            InstructionSetWorld::Split({b});
        // Builds the reference answer from the two searches in depth plus a check that each direct
        // element is a single. The loop ends at the first element that is not, as in the Nested
        // case, where the searches find nothing.
        bool inDepth = set->HasSingleRequiredAsElement() == 0 && set->HasSingleWithOperationToContinueAsElement() == 0;
        for (int p = 0; inDepth && p < set->NumberOfElements(); ++p)
            inDepth = set->Element(p)->IsSingle();
        EXPECT_EQ(inDepth, c.expected);
        // Checked against the same expected value as the reference, so the quick answer and the
        // slow one cannot drift apart unnoticed.
        EXPECT_EQ(set->HoldsPlainSinglesOnly(), c.expected);
    }
}

TEST(InstructionSetClasses, CopiesKeepClassAndKindAndCopyTheElements)
{
    InstructionSetWorld world;
    auto* source = InstructionSetWorld::Unsplit(
        {world.S('A'), InstructionSetWorld::Split({world.R('B'), world.S('C')}), InstructionSetWorld::Alt({world.S('D')})});
    source->SetFloatConstValue(52, 0.25f);
    int built = InstructionSet::getNbConst();
    // Copied through the base conjunction's constructor: still unsplittable.
    auto* copy = new InstructionSetConjunction(*source);
    // Seven constructions: the Unsplit, A, the Split with B and C, and the Alt with D. The copy
    // builds each node of the tree once.
    EXPECT_EQ(InstructionSet::getNbConst(), built + 7);
    EXPECT_EQ(copy->ClassSymbol(), 39);
    EXPECT_EQ(copy->GetType(), ZA_IS_UNSPLITTABLE);
    EXPECT_EQ(InstructionSetWorld::Shape(copy), "Unsplit{A, Split{R(B), C}, Alt{D}}");
    EXPECT_FLOAT_EQ(copy->GetFloatConstValue(52), 0.25f);
    EXPECT_NE(copy->Element(0), source->Element(0));
    EXPECT_EQ(copy->Element(1)->ClassSymbol(), 38);
    EXPECT_EQ(copy->Element(2)->ClassSymbol(), 36);
    EXPECT_EQ(copy->Element(0)->ClassSymbol(), 33);
    // The nodes are new but the activity is shared: the copied single refers to the same A as its
    // source.
    EXPECT_EQ(static_cast<SingleInstructionSet*>(copy->Element(0))->ActEntity(), world.Act('A'));
    EXPECT_EQ(copy->GetEntityConstValue(98), nullptr);
    EXPECT_TRUE(copy->GetEntityTabConstValue(99)->empty());
    // The source is untouched.
    EXPECT_EQ(InstructionSetWorld::Shape(source), "Unsplit{A, Split{R(B), C}, Alt{D}}");
    // Still one super-set, so the copy has not attached itself to the source's elements.
    EXPECT_EQ(source->Element(0)->GetNumberOfSuperSets(), 1);

    // The static type in the new expression is the general single, yet class 33 and the required
    // kind must come from the source.
    auto* single = new SingleInstructionSet(*world.R('E'));
    EXPECT_EQ(single->ClassSymbol(), 33);
    EXPECT_EQ(single->GetType(), ZA_IS_REQUIRED_SINGLE);
    EXPECT_EQ(single->ActEntity(), world.Act('E'));
    EXPECT_EQ(single->GetEntityConstValue(26), nullptr);
}

TEST(InstructionSetClasses, CopyOfAnElementOfAnotherKindIsReportedAndSkipped)
{
    InstructionSetWorld world;
    auto* odd = InstructionSetWorld::Split({world.S('B')});
    // The changed kind is what the copy constructor does not handle; the class of odd is still
    // splittable.
    odd->SetType(ZA_IS_CONJUNCTION);
    auto* source = InstructionSetWorld::Alt({world.S('A'), odd, world.S('C')});
    source->SetInstanceName("src");
    InstructionSetDisjunction* copy = nullptr;
    std::string out = zk_test::CaptureStdout([&] { copy = new InstructionSetDisjunction(*source); });
    // The bytes \xE9 are the Latin-1 letter e with an acute accent, so the message is not UTF-8.
    // Each escape ends where it should because the letters after it (l, m, r) are not hex digits.
    EXPECT_EQ(out, "\n!!! dans copie-constr. du ISConj src, type d'\xE9l\xE9ment non g\xE9r\xE9 : 1");
    // The skipped element leaves no gap: C follows A directly, and copying goes on after the
    // report.
    EXPECT_EQ(InstructionSetWorld::Shape(copy), "Alt{A, C}");
}

TEST(InstructionSetClasses, DeleteInDepthFreesTheTreeAndBalancesTheCounters)
{
    InstructionSetWorld world;
    int alive = InstructionSetWorld::Alive();
    int listed = GetMetaClass(31)->InstanceNumber();
    auto* tree = InstructionSetWorld::Alt(
        {InstructionSetWorld::Split({world.S('A'), InstructionSetWorld::Unsplit({world.S('B'), world.R('C')})}),
         world.S('D')});
    // Seven sets in all: Alt, Split, A, Unsplit, B, C and D.
    EXPECT_EQ(InstructionSetWorld::Alive(), alive + 7);
    tree->DeleteInDepth();
    EXPECT_EQ(InstructionSetWorld::Alive(), alive);
    EXPECT_EQ(GetMetaClass(31)->InstanceNumber(), listed);
    // The activities stay.
    EXPECT_EQ(GetMetaClass(12)->InstanceNumber(), 6);
}

TEST(InstructionSetClasses, DeleteInDepthOfSharedElementsFreesEachOnce)
{
    InstructionSetWorld world;
    int alive = InstructionSetWorld::Alive();
    SingleInstructionSet* a = world.S('A');
    SingleInstructionSet* b = world.S('B');
    // a is held twice by one set and once by another of the same tree.
    auto* inner = InstructionSetWorld::Split({a, b});
    // Here a can be reached along three paths, through inner, directly from the Alt and through
    // the Unsplit, and b along two. A deletion that simply followed every path would free them
    // more than once.
    auto* tree = InstructionSetWorld::Alt({inner, a, InstructionSetWorld::Unsplit({a, b})});
    tree->DeleteInDepth();
    EXPECT_EQ(InstructionSetWorld::Alive(), alive);
}

TEST(InstructionSetClasses, SingleDeletionsAreOneOperation)
{
    InstructionSetWorld world;
    int alive = InstructionSetWorld::Alive();
    // Created after alive was read, so it accounts for the one set still counted at the end.
    auto* holder = InstructionSetWorld::Split({});
    SingleInstructionSet* s[3] = {world.S('A'), world.S('B'), world.R('C')};
    for (SingleInstructionSet* x : s)
        holder->AddElementNoCheckIfNew(x);
    s[0]->DeleteInDepth();
    s[1]->DeleteInDepth100917();
    s[2]->DeleteInDepth100918();
    // Nobody removed the singles by hand: each of the three deletions must also take its single
    // out of the set that holds it.
    EXPECT_EQ(holder->NumberOfElements(), 0);
    EXPECT_EQ(InstructionSetWorld::Alive(), alive + 1);
}

TEST(InstructionSetClasses, DestructorDestroysTheNodeOnly)
{
    InstructionSetWorld world;
    SingleInstructionSet* a = world.S('A');
    auto* set = InstructionSetWorld::Split({a});
    int destroyed = InstructionSet::getNbDest();
    delete set;
    EXPECT_EQ(InstructionSet::getNbDest(), destroyed + 1);
    // Reading a after the deletion relies on the destructor leaving elements alive; it only drops
    // the link from a to its former super-set.
    EXPECT_EQ(a->GetNumberOfSuperSets(), 0);
    EXPECT_EQ(a->ActEntity(), world.Act('A'));
}

TEST(InstructionSetClasses, SingleCopyWrappers)
{
    InstructionSetWorld world;
    SingleInstructionSet* r = world.R('A');
    SingleInstructionSet* c1 = ALQ_CopySingleInstructionSet(*r);
    SingleInstructionSet* c2 = ALQ_CopySingleInstructionSet2(*r);
    // Both wrappers must give the same result: a separate object that keeps the class, the
    // required kind and the activity of the source.
    for (SingleInstructionSet* c : {c1, c2}) {
        EXPECT_NE(c, r);
        EXPECT_EQ(c->ClassSymbol(), 33);
        EXPECT_EQ(c->GetType(), ZA_IS_REQUIRED_SINGLE);
        EXPECT_EQ(c->ActEntity(), world.Act('A'));
    }
}

TEST(InstructionSetClasses, TheLayersDeletionRunsTheFamilysDestructor)
{
    InstructionSetWorld world;
    SingleInstructionSet* a = world.S('A');
    auto* set = InstructionSetWorld::Unsplit({a});
    int destroyed = InstructionSet::getNbDest();
    int listed = GetMetaClass(31)->InstanceNumber();
    // Deletes through the general entity function, and the family's own destruction counter shows
    // that the set's destructor really ran.
    C_DeleteEntity(set);
    EXPECT_EQ(InstructionSet::getNbDest(), destroyed + 1);
    EXPECT_EQ(GetMetaClass(31)->InstanceNumber(), listed - 1);
    // The node only.
    EXPECT_EQ(a->GetNumberOfSuperSets(), 0);
    C_DeleteEntity(a);
    // The count goes from one to two only now, which confirms that deleting the set had not
    // destroyed a already.
    EXPECT_EQ(InstructionSet::getNbDest(), destroyed + 2);
}
