// The shared extension of the weight lattice (each coalition one node)
// against the literal one, the reference, which builds a coalition once per
// path: grown by the same random programs of extensions and weight settings
// (through the monitors, as models set them), for 1 to 8 criteria, the two
// must give every coalition the same criteria, sub-nodes and weight (to the
// bit), every Choquet integral the same lines and value, and every decision
// by the criteria the same choice.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "activity/decision/Criterion.h"
#include "activity/decision/CriterionSet.h"
#include "activity/decision/DecisionStructure.h"
#include "activity/decision/Goal.h"
#include "activity/registry/LayerTeardown.h"
#include "kernel/engine/Method.h"
#include "kernel/registry/CoreTypes.h"
#include "support/CriterionWorld.h"
#include "support/CycleWorld.h"
#include "support/Report.h"

using zk_test::CriterionWorld;

namespace {

std::uint32_t Bits(float f)
{
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

std::string Names(const CriterionSet* n)
{
    std::string s;
    for (int i = 0; i < n->GetNumberOfElements(); ++i)
        s += std::string(i > 0 ? "," : "") + n->GetElement(i)->InstanceName();
    return s;
}

// A node as the walks read it: its criteria in order, its weight's bits, and
// its sub-nodes' criteria in order.
std::string Node(CriterionSet* n)
{
    std::string s = Names(n) + " w=" + std::to_string(Bits(n->Weight())) + " [";
    for (int i = 0; i < n->NumberOfSubNodes(); ++i)
        s += std::string(i > 0 ? " | " : "") + Names(n->SubNode(i));
    return s + "]";
}

int DistinctNodes(CriterionSet* root)
{
    Tableau<BasicEntity*>* below = root->GetAllCriterionSubsets();
    int n = below->size() + 1;
    delete below;
    return n;
}

// The criteria of mask, in a shuffled order.
Tableau<BasicEntity*> Coalition(const std::vector<Criterion*>& criteria, unsigned mask, std::mt19937& rng)
{
    std::vector<BasicEntity*> members;
    for (size_t i = 0; i < criteria.size(); ++i)
        if (mask & (1u << i))
            members.push_back(criteria[i]);
    std::shuffle(members.begin(), members.end(), rng);
    Tableau<BasicEntity*> x;
    for (BasicEntity* e : members)
        x.push_back(e);
    return x;
}

// Weights a program draws from: round ones, and ones whose float rounding
// shows in the integral's last digits.
const float kWeights[] = {0.1f, 0.25f, 0.3f, 0.4f, 0.5f, 0.7f, 0.9f, 1.0f, 0.123456f, 0.987654f, 0.0f};

float Draw(std::mt19937& rng)
{
    return kWeights[std::uniform_int_distribution<int>(0, std::size(kWeights) - 1)(rng)];
}

class Reference : public ::testing::Test {
protected:
    CriterionWorld world;
    Entity* candidate = CriterionWorld::Make({173}, "candidate");
    CriterionSet* shared = new CriterionSet();
    CriterionSet* literal = new CriterionSet();
    std::vector<Criterion*> criteria;

    void SetUp() override { MakeWeightLattice(); }
    // The shared lattice frees the criteria with its nodes, then the
    // literal lattice's nodes go (a node freed first would look its
    // criteria's long back-link tables through).
    void TearDown() override
    {
        Tableau<BasicEntity*>* below = literal->GetAllCriterionSubsets();
        shared->DeleteInDepth();
        for (int i = below->size() - 1; i >= 0; --i)
            C_DeleteEntity((*below)[i]);
        delete below;
        C_DeleteEntity(literal);
        C_DeleteEntity(gWeightLattice);
        gWeightLattice = nullptr;
    }

    void Extend(float w)
    {
        std::string name = "c" + std::to_string(criteria.size());
        Criterion* c = CriterionWorld::NewCriterion(name.c_str());
        criteria.push_back(c);
        shared = shared->ExtendLatticeWithCriterion(c, w);
        literal = literal->ExtendLatticeLiterally(c, w);
    }
    // A setting through the monitors on each lattice in turn.
    template <class F>
    void OnBoth(F set)
    {
        CriterionSet* made = gWeightLattice;
        gWeightLattice = shared;
        set();
        gWeightLattice = literal;
        set();
        EXPECT_EQ(gWeightLattice, literal); // a setting never extends here
        gWeightLattice = made;
    }
    // A model's coalition weight: a criterion set of those criteria whose
    // weight is written through its monitor.
    void SetCoalitionWeight(unsigned mask, float w, std::mt19937& rng)
    {
        Tableau<BasicEntity*> x = Coalition(criteria, mask, rng);
        auto* set = new CriterionSet();
        for (int i = 0; i < x.size(); ++i)
            set->AddElement(x[i]);
        OnBoth([&] { set->SetFloatVarValue(231, w); });
        C_DeleteEntity(set);
    }
    void SetCriterionWeight(Criterion* c, float w)
    {
        OnBoth([&] { c->SetFloatVarValue(231, w); });
    }

    // Every coalition: the same node on both; every node of it in the
    // literal lattice has its weight; one node of it in the shared one.
    void ExpectSameCoalitions(std::mt19937& rng)
    {
        unsigned all = (1u << criteria.size()) - 1;
        for (unsigned mask = 1; mask <= all; ++mask) {
            SCOPED_TRACE("mask " + std::to_string(mask));
            Tableau<BasicEntity*> x = Coalition(criteria, mask, rng);
            CriterionSet* s = shared->FindSetInLattice(&x);
            CriterionSet* l = literal->FindSetInLattice(&x);
            ASSERT_NE(s, nullptr);
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(Node(s), Node(l));
            Tableau<CriterionSet*> copies = literal->FindAllSetsInLattice(&x);
            for (int i = 0; i < copies.size(); ++i)
                EXPECT_EQ(Bits(copies[i]->Weight()), Bits(l->Weight())) << "copy " << i;
            EXPECT_EQ(shared->FindAllSetsInLattice(&x).size(), 1);
        }
    }
    // Every coalition's integral, under scores with ties: the same lines and
    // the same value.
    void ExpectSameIntegrals(std::mt19937& rng)
    {
        const float scores[] = {0.0f, 0.2f, 0.2f, 0.35f, 0.5f, 0.61803f, 0.8f, 1.0f};
        unsigned all = (1u << criteria.size()) - 1;
        for (unsigned mask = 1; mask <= all; ++mask) {
            SCOPED_TRACE("mask " + std::to_string(mask));
            for (Criterion* c : criteria)
                CriterionWorld::Score(c, scores[std::uniform_int_distribution<int>(0, 7)(rng)]);
            Tableau<BasicEntity*> x = Coalition(criteria, mask, rng);
            float vs = 0.0f;
            float vl = 0.0f;
            std::string ls = zk_test::CaptureStdout([&] { vs = Choquet(candidate, &x, shared, 0.0f); });
            std::string ll = zk_test::CaptureStdout([&] { vl = Choquet(candidate, &x, literal, 0.0f); });
            EXPECT_EQ(ls, ll);
            EXPECT_EQ(Bits(vs), Bits(vl));
        }
    }
};

} // namespace

// The literal lattice has (m - k)! nodes for a coalition of k criteria whose
// newest is the m-th; the shared one a node per coalition.
TEST_F(Reference, NodeCountsOfTheTwoExtensions)
{
    const int literalNodes[] = {1, 3, 8, 24, 89, 415, 2372, 16072};
    for (int n = 1; n <= 8; ++n) {
        Extend(0.5f);
        EXPECT_EQ(DistinctNodes(shared), (1 << n) - 1) << "n = " << n;
        EXPECT_EQ(DistinctNodes(literal), literalNodes[n - 1]) << "n = " << n;
    }
}

// Random programs: extensions at random weights, between them coalition
// weights and criterion weights set through the monitors; after each step
// every coalition and every integral agree.
TEST_F(Reference, RandomProgramsGiveTheSameCoalitionsWeightsAndIntegrals)
{
    std::mt19937 rng(64);
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE("criteria " + std::to_string(n));
        Extend(Draw(rng));
        int settings = std::uniform_int_distribution<int>(0, 3)(rng);
        for (int k = 0; k < settings; ++k) {
            if (std::uniform_int_distribution<int>(0, 2)(rng) == 0) {
                Criterion* c = criteria[std::uniform_int_distribution<size_t>(0, criteria.size() - 1)(rng)];
                SetCriterionWeight(c, Draw(rng));
            } else {
                unsigned mask = std::uniform_int_distribution<unsigned>(1, (1u << n) - 1)(rng);
                SetCoalitionWeight(mask, Draw(rng), rng);
            }
        }
        ExpectSameCoalitions(rng);
        ExpectSameIntegrals(rng);
    }
}

// The integral over the whole set after weights set on many coalitions, on
// several seeds: the case that walks the longest paths.
TEST_F(Reference, ManyCoalitionWeightsAtEightCriteria)
{
    std::mt19937 rng(8);
    for (int n = 1; n <= 8; ++n)
        Extend(Draw(rng));
    for (int k = 0; k < 60; ++k)
        SetCoalitionWeight(std::uniform_int_distribution<unsigned>(1, 255)(rng), Draw(rng), rng);
    SetCriterionWeight(criteria[3], 0.05f);
    ExpectSameCoalitions(rng);
    ExpectSameIntegrals(rng);
}

// A criterion that the root holds already does not join it a second time:
// its coalition of one takes the weight, and the lattice keeps its nodes.
TEST_F(Reference, ExtendingWithAHeldCriterionSetsItsWeight)
{
    Extend(0.4f);
    Extend(0.3f);
    Extend(0.2f);
    CriterionSet* root = shared;
    shared = shared->ExtendLatticeWithCriterion(criteria[1], 0.6f);
    EXPECT_EQ(shared, root);
    EXPECT_EQ(DistinctNodes(shared), 7);
    Tableau<BasicEntity*> one = zk_test::Tab({criteria[1]});
    EXPECT_FLOAT_EQ(shared->FindSetInLattice(&one)->Weight(), 0.6f);
}

namespace {

// The decision by the criteria on the cycle's world: goals on its
// activities, each goal's criterion scoring each alternative from a table.
std::vector<std::pair<std::pair<const BasicEntity*, const BasicEntity*>, float>> gTable;
float TableScore(EntityMethod* m)
{
    const BasicEntity* c = m->DescribedEntity();
    const BasicEntity* a = m->GetBasicEntityArgValue(41);
    for (const auto& row : gTable)
        if (row.first.first == c && row.first.second == a)
            return row.second;
    return 0.0f;
}

class Choice : public ::testing::Test {
protected:
    zk_test::CycleWorld world;
    std::vector<BasicEntity*> goalCriteria;
    CriterionSet* literal = nullptr;

    void SetUp() override
    {
        world.strategy->SetFloatConstValue(104, 0.6f);
        world.strategy->SetFloatConstValue(28, 0.3f);
        MakeWeightLattice();
        MakeFinalWeightLattice();
    }
    // The literal lattice's nodes go after the criteria, which the shared
    // lattice frees (a node freed first would look its criteria's long
    // back-link tables through).
    void TearDown() override
    {
        Tableau<BasicEntity*>* below = literal != nullptr ? literal->GetAllCriterionSubsets() : nullptr;
        DeleteFinalWeightLattice();
        DeleteWeightLattice();
        for (int i = below != nullptr ? below->size() - 1 : -1; i >= 0; --i)
            C_DeleteEntity((*below)[i]);
        delete below;
        if (literal != nullptr)
            C_DeleteEntity(literal);
    }
    // A goal of that kind and weight on activity letter; its criterion
    // scores from the table.
    void Goal(char letter, bool target, float weight)
    {
        Entity* goal = target ? static_cast<Entity*>(new IntTarget()) : static_cast<Entity*>(new IntAntiTarget());
        std::string name = std::string("g") + std::to_string(goalCriteria.size());
        goal->SetInstanceName(name.c_str());
        goal->SetFloatVarValue(231, weight);
        world.Act(letter)->AddEntityValueElement(174, goal);
        auto* criterion = static_cast<Entity*>(goal->GetBasicEntityConstValue(37));
        criterion->AssignBody(138, TableScore);
        goalCriteria.push_back(criterion);
    }
};

} // namespace

// Eight goals on the five activities, their criteria's lattice built by the
// monitors (the shared extension), and the literal lattice over the same
// criteria in the same order with the same weights; coalition weights set
// on both; random alternatives (the activities' subsets) with random scores
// are chosen among on each lattice in turn: the same lines, the same choice
// and the same values.
TEST_F(Choice, TheSameChoiceOnBothLattices)
{
    std::mt19937 rng(107);
    const char letters[] = {'A', 'B', 'C', 'D', 'E', 'A', 'C', 'E'};
    for (int g = 0; g < 8; ++g)
        Goal(letters[g], g % 3 != 2, Draw(rng));
    CriterionSet* shared = gWeightLattice;
    ASSERT_EQ(shared->GetNumberOfElements(), 8);
    literal = new CriterionSet();
    for (int i = 0; i < 8; ++i) {
        auto* c = static_cast<Criterion*>(shared->GetElement(i));
        Tableau<BasicEntity*> one = zk_test::Tab({c});
        literal = literal->ExtendLatticeLiterally(c, shared->FindSetInLattice(&one)->Weight());
    }
    for (int k = 0; k < 30; ++k) {
        auto* set = new CriterionSet();
        unsigned mask = std::uniform_int_distribution<unsigned>(1, 255)(rng);
        for (int i = 0; i < 8; ++i)
            if (mask & (1u << i))
                set->AddElement(goalCriteria[i]);
        float w = Draw(rng);
        gWeightLattice = literal;
        set->SetFloatVarValue(231, w);
        gWeightLattice = shared;
        set->SetFloatVarValue(231, w);
        C_DeleteEntity(set);
    }
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        InstructionSetDisjunction* d = world.Alt({});
        int count = std::uniform_int_distribution<int>(1, 6)(rng);
        for (int i = 0; i < count; ++i) {
            UnsplittableInstructionSet* a = world.Unsplit({});
            for (char letter = 'A'; letter <= 'E'; ++letter)
                if (std::uniform_int_distribution<int>(0, 1)(rng) == 1 || (letter == 'E' && a->NumberOfElements() == 0))
                    a->AddElementNoCheckIfNew(world.Bare(letter));
            d->AddElementNoCheckIfNew(a);
        }
        gTable.clear();
        for (int i = 0; i < d->NumberOfElements(); ++i)
            for (BasicEntity* c : goalCriteria)
                gTable.push_back({{c, d->Element(i)}, 0.1f * std::uniform_int_distribution<int>(0, 10)(rng)});
        std::string lines[2];
        int chosen[2] = {-2, -2}; // the choice's rank in d, -1 a new empty set
        std::vector<std::uint32_t> values[2];
        CriterionSet* lattices[2] = {shared, literal};
        for (int l = 0; l < 2; ++l) {
            gWeightLattice = lattices[l];
            InstructionSetConjunction* choice = nullptr;
            lines[l] = zk_test::CaptureStdout([&] { choice = world.os->SelectBestAlternative(world.block, d); });
            ASSERT_NE(choice, nullptr);
            for (int i = 0; i < d->NumberOfElements(); ++i) {
                if (d->Element(i) == choice)
                    chosen[l] = i;
                for (int id : {52, 51})
                    values[l].push_back(Bits(d->Element(i)->GetFloatConstValue(id)));
                values[l].push_back(Bits(d->Element(i)->GetFloatValue(14)));
            }
            if (chosen[l] == -2 && choice->NumberOfElements() == 0) {
                chosen[l] = -1;
                choice->DeleteInDepth();
            }
        }
        gWeightLattice = shared;
        EXPECT_NE(lines[0].find("valeur intégrale de Choquet"), std::string::npos);
        EXPECT_EQ(lines[0], lines[1]);
        EXPECT_EQ(chosen[0], chosen[1]);
        EXPECT_NE(chosen[0], -2);
        EXPECT_EQ(values[0], values[1]);
        d->DeleteInDepth();
    }
}
