/*
 * Checks the lattice of criterion coalitions that Choquet reads its weights from: how extensions
 * build it, how searches and walks cross it, and how it is freed. An extension returns the
 * lattice's root, so the tests carry that pointer from one extension to the next. Two
 * constructions are compared, one sharing a node between the coalitions above it and a literal one
 * that does not, and two recursive helpers give the expected answers of the walks. Several tests
 * compare instance counts of classes 188 and 189 with absolute numbers, so they depend on no
 * criterion or node being left over when they start.
 */
#include "activity/decision/CriterionSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "activity/registry/LayerTeardown.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "support/CriterionWorld.h"
#include "support/Report.h"

using zk_test::CriterionWorld;

namespace {

// The literal walks of the lattice, which visit a shared node once per path:
// the reference for the walks that visit each node once.
bool SameAsSet(CriterionSet* n, const Tableau<BasicEntity*>& x)
{
    // With equal sizes, finding each member of x in n is enough for the two sets to be equal,
    // provided x holds no duplicates. The order of the criteria plays no part.
    if (n->GetNumberOfElements() != x.size())
        return false;
    for (int i = 0; i < x.size(); ++i)
        if (n->HasAsElement(x[i]) == nullptr)
            return false;
    return true;
}

// Depth first, the node itself before its sub-nodes and these in index order. That order decides
// which node is returned when several hold the same coalition, so changing it changes the expected
// match.
CriterionSet* LiteralFind(CriterionSet* n, const Tableau<BasicEntity*>& x)
{
    if (SameAsSet(n, x))
        return n;
    for (int i = 0; i < n->NumberOfSubNodes(); ++i)
        if (CriterionSet* found = LiteralFind(n->SubNode(i), x))
            return found;
    return nullptr;
}

// Goes through the sub-nodes from last to first, listing each one before what lies below it. For
// {a, b, c} with shared nodes the result is bc, c, b, ac, a, ab: {c} is skipped under ac, {b} and
// {a} under ab. Duplicates are recognised by address, so two distinct {c} nodes of a literal
// lattice are both listed. Direct sub-nodes need no such check, because siblings have the same
// size and none lies below another.
std::vector<BasicEntity*> LiteralSubsets(CriterionSet* n)
{
    std::vector<BasicEntity*> table;
    for (int i = n->NumberOfSubNodes() - 1; i >= 0; --i) {
        CriterionSet* s = n->SubNode(i);
        table.push_back(s);
        for (BasicEntity* below : LiteralSubsets(s))
            if (std::find(table.begin(), table.end(), below) == table.end())
                table.push_back(below);
    }
    return table;
}

class CriterionSetTest : public ::testing::Test {
protected:
    // Declared before the criteria because members are constructed in declaration order and
    // destroyed in reverse: the world exists before a, b and c are made.
    CriterionWorld world;
    Criterion* a = CriterionWorld::NewCriterion("a");
    Criterion* b = CriterionWorld::NewCriterion("b");
    Criterion* c = CriterionWorld::NewCriterion("c");

    // n criteria c0, c1 ... with weights 0.1, 0.2 ...
    static std::vector<Criterion*> Criteria(int n)
    {
        std::vector<Criterion*> all;
        for (int i = 0; i < n; ++i) {
            std::string name = "c" + std::to_string(i);
            all.push_back(CriterionWorld::NewCriterion(name.c_str()));
        }
        return all;
    }
    // The weights are not normalised: beyond ten criteria they exceed 1, and the sixteenth gets
    // 1.6.
    static std::vector<float> Weights(int n)
    {
        std::vector<float> w;
        for (int i = 0; i < n; ++i)
            w.push_back(0.1f * static_cast<float>(i + 1));
        return w;
    }
};

using CriterionSetDeathTest = CriterionSetTest;

} // namespace

TEST_F(CriterionSetTest, ANewNodeIsAnEmptyCoalitionOfWeightOneCounted)
{
    // The counter is static and runs on from test to test, so its change is checked and not its
    // value.
    int before = CriterionSet::getNbConst();
    auto* n = new CriterionSet();
    EXPECT_EQ(n->ClassId(), 189);
    EXPECT_EQ(n->ElementClassId(), 188);
    EXPECT_FLOAT_EQ(n->Weight(), 1.0f);
    EXPECT_EQ(n->NumberOfSubNodes(), 0);
    EXPECT_EQ(CriterionSet::getNbConst(), before + 1);
}

TEST_F(CriterionSetTest, ExtensionsGiveTheLatticeShapes)
{
    // The weight passed in belongs to the new criterion taken alone. Larger coalitions start at
    // 1.00, as the shape of {a, b} shows beside a:0.40 and b:0.30.
    CriterionSet* one = CriterionWorld::Build({a}, {0.4f});
    EXPECT_EQ(CriterionWorld::Shape(one), "a:0.40");
    CriterionSet* two = one->ExtendLatticeWithCriterion(b, 0.3f);
    EXPECT_EQ(CriterionWorld::Shape(two), "ab:1.00(a:0.40 b:0.30)");
    EXPECT_EQ(two->SubNode(0), one); // the previous root is the first sub-node
    CriterionSet* three = two->ExtendLatticeWithCriterion(c, 0.2f);
    EXPECT_EQ(CriterionWorld::Shape(three),
              "abc:1.00(ab:1.00(a:0.40 b:0.30) ac:1.00(a:0.40 c:0.20) bc:1.00(b:0.30 c:0.20))");
    // {a} and {b} are shared; {a, c} and {b, c} share one {c}.
    CriterionSet* ac = three->SubNode(1);
    CriterionSet* bc = three->SubNode(2);
    EXPECT_EQ(ac->SubNode(0), one);
    EXPECT_EQ(bc->SubNode(0), two->SubNode(1));
    EXPECT_EQ(ac->SubNode(1), bc->SubNode(1));
}

// The literal extension, the reference: the same shape, but {a, c} and
// {b, c} each have their own {c}.
TEST_F(CriterionSetTest, TheLiteralExtensionBuildsACoalitionPerPath)
{
    CriterionSet* one = (new CriterionSet())->ExtendLatticeLiterally(a, 0.4f);
    CriterionSet* two = one->ExtendLatticeLiterally(b, 0.3f);
    CriterionSet* three = two->ExtendLatticeLiterally(c, 0.2f);
    EXPECT_EQ(CriterionWorld::Shape(three),
              "abc:1.00(ab:1.00(a:0.40 b:0.30) ac:1.00(a:0.40 c:0.20) bc:1.00(b:0.30 c:0.20))");
    CriterionSet* ac = three->SubNode(1);
    CriterionSet* bc = three->SubNode(2);
    EXPECT_EQ(ac->SubNode(0), one);
    EXPECT_EQ(bc->SubNode(0), two->SubNode(1));
    // Both constructions print the same shape, so comparing addresses is what tells them apart.
    EXPECT_NE(ac->SubNode(1), bc->SubNode(1));
}

TEST_F(CriterionSetTest, GetDownRemovingGivesTheFirstSubNodeWithoutTheCriterion)
{
    CriterionSet* abc = CriterionWorld::Build({a, b, c}, {0.4f, 0.3f, 0.2f});
    EXPECT_EQ(CriterionWorld::Shape(abc->GetDownRemoving(a)), "bc:1.00(b:0.30 c:0.20)");
    EXPECT_EQ(CriterionWorld::Shape(abc->GetDownRemoving(c)), "ab:1.00(a:0.40 b:0.30)");
    // Each step down drops one criterion: abc, bc, c. Removing the last one gives null because the
    // lattice has no node for the empty coalition.
    EXPECT_EQ(abc->GetDownRemoving(a)->GetDownRemoving(b)->GetDownRemoving(c), nullptr);
}

TEST_F(CriterionSetTest, FindSetInLatticeTakesTheCriteriaInAnyOrder)
{
    CriterionSet* abc = CriterionWorld::Build({a, b, c}, {0.4f, 0.3f, 0.2f});
    Tableau<BasicEntity*> ca = zk_test::Tab({c, a});
    // The sub-nodes of the root are ab, ac and bc in that order, so {c, a} is the one at index 1.
    EXPECT_EQ(abc->FindSetInLattice(&ca), abc->SubNode(1));
    Tableau<BasicEntity*> cba = zk_test::Tab({c, b, a});
    EXPECT_EQ(abc->FindSetInLattice(&cba), abc);
    Criterion* d = CriterionWorld::NewCriterion("d");
    Tableau<BasicEntity*> ad = zk_test::Tab({a, d});
    EXPECT_EQ(abc->FindSetInLattice(&ad), nullptr);
    // A coalition with a criterion foreign to the lattice gives null from both calls, so callers
    // have to test the result.
    EXPECT_EQ(abc->ExtractNodeCopy(&ad), nullptr);
    // One {c} node; in the literal lattice two, the first one first.
    Tableau<BasicEntity*> justC = zk_test::Tab({c});
    Tableau<CriterionSet*> one = abc->FindAllSetsInLattice(&justC);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0], abc->FindSetInLattice(&justC));
    EXPECT_EQ(one[0], abc->SubNode(2)->SubNode(1));
    Criterion* e = CriterionWorld::NewCriterion("e");
    CriterionSet* literal = (new CriterionSet())->ExtendLatticeLiterally(d, 0.4f);
    // The extensions put {c} under {d, c}, sub-node 1 of the root, and again under {e, c},
    // sub-node 2. The depth-first search meets the first of these before the second.
    literal = literal->ExtendLatticeLiterally(e, 0.3f)->ExtendLatticeLiterally(c, 0.2f);
    Tableau<CriterionSet*> all = literal->FindAllSetsInLattice(&justC);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0], literal->FindSetInLattice(&justC));
    EXPECT_EQ(all[1], literal->SubNode(2)->SubNode(1));
}

TEST_F(CriterionSetTest, ExtractNodeCopySharesTheSubNodesAndCopiesTheCriteria)
{
    CriterionSet* abc = CriterionWorld::Build({a, b, c}, {0.4f, 0.3f, 0.2f});
    // A weight other than the initial 1.0 shows that the copy takes its weight from the node it
    // was extracted from.
    abc->SubNode(2)->SetWeightWithoutMonitor(0.7f);
    Tableau<BasicEntity*> cb = zk_test::Tab({c, b});
    CriterionSet* copy = abc->ExtractNodeCopy(&cb);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, abc->SubNode(2));
    EXPECT_FLOAT_EQ(copy->Weight(), 0.7f);
    ASSERT_EQ(copy->NumberOfSubNodes(), 2);
    // The copy points at the lattice's own sub-nodes, so it has to be deleted by itself: deleting
    // it in depth would reach nodes the lattice still uses.
    EXPECT_EQ(copy->SubNode(0), abc->SubNode(2)->SubNode(0));
    EXPECT_EQ(copy->SubNode(1), abc->SubNode(2)->SubNode(1));
    ASSERT_EQ(copy->GetNumberOfElements(), 2);
    EXPECT_NE(copy->GetElement(0), b);
    EXPECT_EQ(copy->GetElement(0)->ClassId(), 188);
    // The caller frees the copies of the criteria, then the copy; the
    // lattice is untouched.
    while (copy->GetNumberOfElements() > 0)
        C_DeleteEntity(copy->GetElement(copy->GetNumberOfElements() - 1));
    // The loop above ends because deleting a criterion also takes it out of the copy's elements.
    // Working from the last element keeps the remaining indexes valid.
    C_DeleteEntity(copy);
    EXPECT_EQ(CriterionWorld::Shape(abc->SubNode(2)), "bc:0.70(b:0.30 c:0.20)");
}

// One node per coalition; the literal extension's counts are the
// reference's (WeightLatticeReference_test.cpp).
TEST_F(CriterionSetTest, NodeCountsAreOnePerCoalition)
{
    for (int n = 1; n <= 6; ++n) {
        CriterionSet* root = CriterionWorld::Build(Criteria(n), Weights(n));
        Tableau<BasicEntity*>* below = root->GetAllCriterionSubsets();
        // The table leaves out the root, hence the added 1: for n = 3 it lists 6 nodes and the
        // lattice has 7.
        EXPECT_EQ(below->size() + 1, (1 << n) - 1) << "n = " << n;
        // The table belongs to the caller, while the nodes it lists still belong to the lattice.
        delete below;
        root->DeleteInDepth();
    }
}

// The walks that visit each node once answer what the literal walks answer:
// the same nodes in the same order, the same first match for every
// coalition in shuffled order, on lattices of both extensions.
TEST_F(CriterionSetTest, WalksAgreeWithTheLiteralWalks)
{
    // A fixed seed repeats the same shuffles on each run, so a failing mask can be reproduced.
    std::mt19937 rng(49);
    for (bool literally : {false, true}) {
        // The literal walks follow every path, and a path drops one criterion at a time: six
        // criteria already give 720 paths from the root down to single criteria.
        for (int n = 1; n <= 6; ++n) {
            SCOPED_TRACE(std::string(literally ? "literal" : "shared") + ", n = " + std::to_string(n));
            std::vector<Criterion*> criteria = Criteria(n);
            std::vector<float> weights = Weights(n);
            CriterionSet* root = new CriterionSet();
            for (int i = 0; i < n; ++i)
                root = literally ? root->ExtendLatticeLiterally(criteria[i], weights[i])
                                 : root->ExtendLatticeWithCriterion(criteria[i], weights[i]);
            Tableau<BasicEntity*>* below = root->GetAllCriterionSubsets();
            std::vector<BasicEntity*> fast;
            for (int i = 0; i < below->size(); ++i)
                fast.push_back((*below)[i]);
            delete below;
            EXPECT_EQ(fast, LiteralSubsets(root));
            // Each bit of the mask selects one criterion: with n = 3, mask 5 is {c0, c2}. Mask 0
            // is the empty coalition, the one case where nothing may be found.
            for (int mask = 0; mask < (1 << n); ++mask) {
                std::vector<BasicEntity*> members;
                for (int i = 0; i < n; ++i)
                    if (mask & (1 << i))
                        members.push_back(criteria[i]);
                std::shuffle(members.begin(), members.end(), rng);
                Tableau<BasicEntity*> x;
                for (BasicEntity* e : members)
                    x.push_back(e);
                CriterionSet* found = root->FindSetInLattice(&x);
                EXPECT_EQ(found == nullptr, mask == 0) << "mask = " << mask;
                // Compares addresses, so in a literal lattice an equal coalition on another path
                // would not pass.
                EXPECT_EQ(found, LiteralFind(root, x)) << "mask = " << mask;
            }
            root->DeleteInDepth();
        }
    }
}

TEST_F(CriterionSetTest, DeleteInDepthFreesSharedNodesOnceWithTheCriteria)
{
    Criterion* d = CriterionWorld::NewCriterion("d");
    int constructed = CriterionSet::getNbConst();
    // Both counters are read before the build, so a node made and dropped during the build counts
    // on both sides of the comparison.
    int destroyed = CriterionSet::getNbDest();
    CriterionSet* root = CriterionWorld::Build({a, b, c, d}, {0.1f, 0.2f, 0.3f, 0.4f});
    int made = CriterionSet::getNbConst() - constructed;
    int live = GetMetaClass(189)->InstanceNumber();
    EXPECT_EQ(live, 15);
    root->DeleteInDepth();
    EXPECT_EQ(CriterionSet::getNbDest() - destroyed, made);
    EXPECT_EQ(GetMetaClass(189)->InstanceNumber(), 0);
    // The fixture's a, b and c were in this lattice and are freed with it, so their pointers must
    // not be used after the deletion.
    EXPECT_EQ(GetMetaClass(188)->InstanceNumber(), 0);
}

TEST_F(CriterionSetTest, RemoveLatticeKeepsTheNodeAndItsCriteria)
{
    CriterionSet* abc = CriterionWorld::Build({a, b, c}, {0.4f, 0.3f, 0.2f});
    abc->RemoveLattice();
    EXPECT_EQ(CriterionWorld::Shape(abc), "abc:1.00");
    // Of the seven nodes the root alone remains. The three criteria survive because it still holds
    // them.
    EXPECT_EQ(GetMetaClass(189)->InstanceNumber(), 1);
    EXPECT_EQ(GetMetaClass(188)->InstanceNumber(), 3);
}

TEST_F(CriterionSetTest, TheGlobalsAreMadeAndDeleted)
{
    // The function returns the address of the global pointer, hence the dereference.
    EXPECT_EQ(*MakeWeightLattice(), gWeightLattice);
    EXPECT_EQ(gWeightLattice->GetNumberOfElements(), 0);
    // The global has to be assigned again, since the root is whatever the extension returns.
    gWeightLattice = gWeightLattice->ExtendLatticeWithCriterion(a, 0.5f);
    DeleteWeightLattice();
    EXPECT_EQ(gWeightLattice, nullptr);
    EXPECT_EQ(GetMetaClass(189)->InstanceNumber(), 0);
}

TEST_F(CriterionSetTest, SpecialDisplayWritesTheNodesIndented)
{
    CriterionSet* ab = CriterionWorld::Build({a, b}, {0.4f, 0.3f});
    ab->SetInstanceName("ab");
    ab->SubNode(0)->SetInstanceName("na");
    ab->SubNode(1)->SetInstanceName("nb");
    // The display prints the low 32 bits of each node's address in hexadecimal, so the expected
    // text has to be put together at run time.
    auto line = [](const char* indent, CriterionSet* n) {
        char text[128];
        std::snprintf(text, sizeof text, "\n%sSet%x, nom : %s", indent, Low32(n), n->InstanceName());
        return std::string(text);
    };
    // Each sub-node is enclosed by its own pair of rules, indented by four spaces. Between two
    // sub-nodes the closing rule of the first is therefore followed directly by the opening rule
    // of the second.
    std::string expected = "\n===================== \t" + line("", ab) + "\n(a b )\n" +
                           "\n    --------------------- \t" + line("    ", ab->SubNode(0)) + "\n(a )\n" +
                           "\n    --------------------- " + "\n    --------------------- \t" +
                           line("    ", ab->SubNode(1)) + "\n(b )\n" + "\n    --------------------- " +
                           "\n===================== ";
    EXPECT_EQ(zk_test::CaptureStdout([&] { ab->DisplayLattice(); }), expected);
}

TEST_F(CriterionSetTest, DeletingANodeThroughTheLayerCountsIt)
{
    auto* n = new CriterionSet();
    int destroyed = CriterionSet::getNbDest();
    C_DeleteEntity(n);
    EXPECT_EQ(CriterionSet::getNbDest(), destroyed + 1);
}

// Sixteen criteria: one node per coalition, every coalition found, and the
// integral over all of them reads the coalitions' weights: 1.0 for two
// criteria or more, the criterion's own weight alone.
TEST_F(CriterionSetTest, SixteenCriteriaMakeOneNodePerCoalition)
{
    const int n = 16;
    std::vector<Criterion*> criteria = Criteria(n);
    CriterionSet* root = CriterionWorld::Build(criteria, Weights(n));
    EXPECT_EQ(GetMetaClass(189)->InstanceNumber(), (1 << n) - 1);
    std::mt19937 rng(16);
    for (int k = 0; k < 200; ++k) {
        // The range starts at 1 to leave out the empty coalition, which has no node.
        unsigned mask = std::uniform_int_distribution<unsigned>(1, (1u << n) - 1)(rng);
        Tableau<BasicEntity*> x;
        for (int i = 0; i < n; ++i)
            if (mask & (1u << i))
                x.push_back(criteria[i]);
        CriterionSet* found = root->FindSetInLattice(&x);
        ASSERT_NE(found, nullptr) << "mask " << mask;
        EXPECT_TRUE(found->SameCriteria(x)) << "mask " << mask;
        // For a single criterion the count of trailing zero bits is its index: mask 8 gives 3, so
        // the weight of c3 is 0.1 * 4 = 0.4.
        EXPECT_FLOAT_EQ(found->Weight(), x.size() == 1 ? 0.1f * static_cast<float>(__builtin_ctz(mask) + 1) : 1.0f);
    }
    // Scores rising against the order of addition: c15 lowest, c0 highest,
    // so the last two coalitions are {c1, c0} (1.0) and {c0} (0.1): the
    // integral is (1 - 0.1) x(c1) + 0.1 x(c0).
    Tableau<BasicEntity*> all;
    for (int i = 0; i < n; ++i) {
        // The scores run from 0.8 for c0 and 0.75 for c1 down to 0.05 for c15.
        CriterionWorld::Score(criteria[i], 0.05f * static_cast<float>(n - i));
        all.push_back(criteria[i]);
    }
    Entity* candidate = CriterionWorld::Make({173}, "candidate");
    float v = 0.0f;
    zk_test::CaptureStdout([&] { v = Choquet(candidate, &all, root, 0.0f); });
    // Coalitions of two or more weigh 1, so the rises up to c1's score add up to 0.75. The last
    // rise, 0.05, is weighted by {c0} alone: 0.75 + 0.05 * 0.1 = 0.755, which the formula also
    // gives.
    EXPECT_NEAR(v, (1.0f - 0.1f) * 0.75f + 0.1f * 0.8f, 1e-6);
    root->DeleteInDepth();
    EXPECT_EQ(GetMetaClass(189)->InstanceNumber(), 0);
    EXPECT_EQ(GetMetaClass(188)->InstanceNumber(), 3); // the fixture's a, b and c
}

// The size an extension works out before it builds: 19 criteria fit under
// the limit, 20 do not.
TEST_F(CriterionSetTest, TheSizeOfALatticeIsKnownBeforeItIsBuilt)
{
    EXPECT_LT(CriterionSet::LatticeBytes(16), 0.15 * CriterionSet::kMaxLatticeBytes);
    EXPECT_LE(CriterionSet::LatticeBytes(19), CriterionSet::kMaxLatticeBytes);
    EXPECT_GT(CriterionSet::LatticeBytes(20), CriterionSet::kMaxLatticeBytes);
    // The node count alone more than doubles with each criterion, from 2^(n-1) - 1 to 2^n - 1: 7
    // nodes become 15.
    for (int n = 2; n <= 20; ++n)
        EXPECT_GT(CriterionSet::LatticeBytes(n), 2 * CriterionSet::LatticeBytes(n - 1)) << n;
}

// A lattice that would not fit is refused with its size, before anything is
// built: a node holding 19 criteria, extended with a twentieth.
TEST_F(CriterionSetDeathTest, ALatticeTooLargeIsRefusedWithItsSize)
{
    // This node has 19 criteria but no sub-nodes, so the refusal must come from the number of
    // criteria and not from counting existing nodes. A twentieth would make 2^20 - 1 = 1048575
    // nodes, the figure in the expected message.
    auto* big = new CriterionSet();
    for (Criterion* k : Criteria(19))
        big->AddElement(k);
    ZK_EXPECT_FATAL(big->ExtendLatticeWithCriterion(a, 0.5f),
                    "il compterait 1048575 noeuds, soit environ 1040 Mo,\n!!! au-del");
    // (The reporters write UTF-8: the whole text is in LayerReporterCases.h;
    // its unaccented part is matched here.)
}
