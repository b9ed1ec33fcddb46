#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "activity/decision/Operation.h"
#include "activity/registry/LayerOptions.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/ResourceSet.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Specifications.h"
#include "support/InstructionSetWorld.h"
#include "support/Report.h"

using zk_test::InstructionSetWorld;

namespace {

// Workers w0 to w5 and the records and allocations a test gives to
// conjunctions and singles; the trees a test makes are deleted with the
// world's teardown check that every instruction set made was deleted.
class Replacement : public ::testing::Test {
protected:
    InstructionSetWorld w;
    std::vector<SingleWorker*> workers;
    int aliveAtStart = InstructionSetWorld::Alive();

    Replacement()
    {
        for (const char* name : {"w0", "w1", "w2", "w3", "w4", "w5"})
            workers.push_back(InstructionSetWorld::New<SingleWorker>(name));
    }
    // A new record engaging the workers of the numbers.
    InstructionSetAllocation* Record(std::initializer_list<int> numbers)
    {
        auto* x = new AllocatedPerformerSet();
        for (int n : numbers)
            x->ForceElement(workers[n]);
        auto* empty = new InstructionSetAllocation();
        InstructionSetAllocation* r = empty->ReturnExtensionWithComb(x);
        empty->DeleteInDepth();
        delete x;
        return r;
    }
    // The single allocated the workers of the numbers.
    SingleInstructionSet* Allocated(SingleInstructionSet* s, std::initializer_list<int> numbers)
    {
        InstructionAllocation* v = ZA_NewInstructionAllocation();
        for (int n : numbers)
            v->Set(56)->AddElement(workers[n]);
        s->SetEntityConstValue(26, v);
        s->SetIntVarValue(181, 1);
        return s;
    }
    // Names of the workers that x's set allocation engages.
    static std::string Engaged(InstructionSet* x)
    {
        auto* a = static_cast<InstructionSetAllocation*>(x->GetBasicEntityConstValue(98));
        if (a == nullptr)
            return "none";
        Tableau<BasicEntity*>* held = a->ExtractRscSet();
        std::string s;
        for (int i = 0; i < held->size(); ++i)
            s += (*held)[i]->InstanceName();
        delete held;
        return s;
    }
    static int HistorySize(InstructionSet* x)
    {
        Tableau<BasicEntity*>* h = x->GetEntityTabConstValue(99);
        return h == nullptr ? 0 : h->size();
    }
    static std::string Shapes(Tableau<BasicEntity*>* t)
    {
        std::string s;
        for (int i = 0; i < t->size(); ++i)
            s += (i > 0 ? " " : "") + InstructionSetWorld::Shape(static_cast<InstructionSet*>((*t)[i]));
        return s;
    }
    // Deletes the sets of t in depth, then t.
    static void FreeAll(Tableau<BasicEntity*>* t)
    {
        for (int i = 0; i < t->size(); ++i)
            InstructionSetWorld::Free(static_cast<InstructionSet*>((*t)[i]));
        delete t;
    }
    // {A, B, C, D} with A and B allocated w0 and w1 and the history of
    // those two steps.
    SplittableInstructionSet* FourWithTwoAllocated()
    {
        auto* c = InstructionSetWorld::Split(
            {Allocated(w.S('A'), {0}), Allocated(w.S('B'), {1}), w.S('C'), w.S('D')});
        c->SetEntityConstValue(98, Record({0, 1}));
        c->AddEntityValueElement(99, Record({0}));
        c->AddEntityValueElement(99, Record({0, 1}));
        return c;
    }
    void TearDown() override { EXPECT_EQ(InstructionSetWorld::Alive(), aliveAtStart); }
};

using ReplacementDeathTest = Replacement;

TEST_F(Replacement, AFailedPrefixIsNotRepeatedAndItsAllocationsAreInherited)
{
    SplittableInstructionSet* c = FourWithTwoAllocated();
    Tableau<BasicEntity*>* prefix = c->GetLeadingSingles(2);
    Tableau<BasicEntity*>* sets = c->ReturnNonInconsistentSubSets(prefix);
    ASSERT_EQ(Shapes(sets), "Split{A, B, D} Split{A, C, D} Split{B, C, D}");
    struct Expected {
        int inherited;
        const char* engaged;
    } expected[] = {{2, "w0w1"}, {1, "w0"}, {0, ""}};
    for (int k = 0; k < 3; ++k) {
        auto* x = static_cast<InstructionSet*>((*sets)[k]);
        EXPECT_EQ(x->GetIntVarValue(12), expected[k].inherited) << k;
        EXPECT_EQ(Engaged(x), expected[k].engaged) << k;
        EXPECT_EQ(HistorySize(x), expected[k].inherited) << k;
        EXPECT_EQ(x->GetIntVarValue(181), 0);
        for (int p = 0; p < 3; ++p) {
            InstructionSet* s = x->Element(p);
            // New singles: allocated copies for the inherited ones, fresh
            // unallocated ones after them.
            for (int q = 0; q < 4; ++q)
                EXPECT_NE(s, c->Element(q));
            bool inherited = p < expected[k].inherited;
            EXPECT_EQ(s->GetIntVarValue(181), inherited ? 1 : 0) << k << " " << p;
            EXPECT_EQ(s->GetBasicEntityConstValue(26) != nullptr, inherited) << k << " " << p;
        }
    }
    FreeAll(sets);
    delete prefix;
    c->DeleteInDepth();

    // An unsplittable set has no replacing set.
    auto* whole = InstructionSetWorld::Unsplit({w.S('A'), w.S('B')});
    Tableau<BasicEntity*>* one = whole->GetLeadingSingles(0);
    Tableau<BasicEntity*>* none = whole->ReturnNonInconsistentSubSets(one);
    EXPECT_TRUE(none->empty());
    delete none;
    delete one;
    whole->DeleteInDepth();
}

TEST_F(Replacement, SubsetsWithWorkToContinueComeAloneInReverseOrder)
{
    // B's operation stopped half-way, above its suspension threshold.
    auto* op = new UnitGranulatedOperation();
    op->SetFloatVarValue(151, 0.5f);
    op->SetFloatConstValue(103, 0.2f);
    w.Act('B')->SetEntityVarValue(155, op);
    auto* c = InstructionSetWorld::Split({Allocated(w.S('A'), {0}), Allocated(w.S('B'), {1}), w.S('C')});
    c->AddEntityValueElement(99, Record({0}));
    c->AddEntityValueElement(99, Record({0, 1}));
    Tableau<BasicEntity*>* prefix = c->GetLeadingSingles(2);
    Tableau<BasicEntity*>* sets = c->ReturnNonInconsistentSubSets(prefix);
    EXPECT_EQ(Shapes(sets), "Split{B, C} Split{A, B}");
    FreeAll(sets);
    delete prefix;
    c->DeleteInDepth();
}

TEST_F(Replacement, EachComplementaryForbidsOneMAXResourceFromTheLast)
{
    auto* c = InstructionSetWorld::Split({Allocated(w.S('A'), {0}), w.S('B'), w.S('C')});
    c->AddEntityValueElement(99, Record({0}));
    Tableau<BasicEntity*>* prefix = c->GetLeadingSingles(1);
    Tableau<BasicEntity*> offered;
    for (int n : {1, 2, 3})
        offered.push_back(workers[n]);
    Tableau<BasicEntity*>* sets = c->ReturnReducedOnMAXSpecSubSets(prefix, offered, nullptr);
    ASSERT_EQ(Shapes(sets), "Split{A, B, C} Split{A, B, C} Split{A, B, C}");
    const char* forbidden[] = {"w3", "w2", "w1"};
    for (int k = 0; k < 3; ++k) {
        auto* x = static_cast<InstructionSet*>((*sets)[k]);
        EXPECT_EQ(x->GetIntVarValue(12), 1);
        EXPECT_EQ(x->GetIntVarValue(181), 0);
        EXPECT_EQ(Engaged(x), "w0");
        EXPECT_EQ(x->Element(0)->GetIntVarValue(181), 1);
        EXPECT_NE(x->Element(0)->GetBasicEntityConstValue(26), nullptr);
        Tableau<BasicEntity*>* excluded = x->Element(1)->GetEntityTabConstValue(92);
        ASSERT_NE(excluded, nullptr);
        ASSERT_EQ(excluded->size(), 1);
        EXPECT_STREQ((*excluded)[0]->InstanceName(), forbidden[k]);
        EXPECT_EQ(x->Element(1)->GetIntVarValue(181), 0);
        EXPECT_EQ(x->Element(2)->GetBasicEntityConstValue(26), nullptr);
    }
    FreeAll(sets);
    delete prefix;
    c->DeleteInDepth();
}

TEST_F(Replacement, MAXClonesHoldEachSubsetOfTheGivenSize)
{
    auto* op = new UnitGranulatedOperation();
    SingleInstructionSet* a = Allocated(w.S('A'), {0, 1, 2, 3});
    static_cast<InstructionAllocation*>(a->GetBasicEntityConstValue(26))->Set(57)->AddElement(op);
    auto* c = InstructionSetWorld::Split({a, w.S('B')});
    c->SetEntityConstValue(98, Record({0, 1, 2, 3}));
    c->AddEntityValueElement(99, Record({0, 1, 2, 3}));
    Tableau<BasicEntity*> offered;
    for (int n : {0, 1, 2, 3})
        offered.push_back(workers[n]);
    Tableau<BasicEntity*>* clones = c->ReturnReducedOnMAXSpecCloneSets(a, w.Act('A'), &offered, 2, nullptr, 63);
    ASSERT_EQ(clones->size(), 6);
    const char* pairs[] = {"w0w1", "w0w2", "w0w3", "w1w2", "w1w3", "w2w3"};
    for (int k = 0; k < 6; ++k) {
        auto* x = static_cast<InstructionSet*>((*clones)[k]);
        EXPECT_EQ(Engaged(x), std::string(pairs[k]) + op->InstanceName()) << k;
        EXPECT_EQ(HistorySize(x), 1);
        EXPECT_EQ(x->GetIntVarValue(181), 0);
        auto* v = static_cast<InstructionAllocation*>(x->Element(0)->GetBasicEntityConstValue(26));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Set(56)->GetNumberOfElements(), 2);
        EXPECT_EQ(v->Set(57)->GetElement(0), op);
        EXPECT_EQ(x->Element(0)->GetIntVarValue(181), 1);
        EXPECT_EQ(x->Element(1)->GetIntVarValue(181), 0);
    }
    FreeAll(clones);
    c->DeleteInDepth();
}

TEST_F(Replacement, ReplacingDropsEverySetIncludedInAnother)
{
    // Y: A allocated w0, B allocated w1, already present. A replacing set
    // with A on w0 and B unallocated lies in Y and goes; a present set {A}
    // lies in the replacing {A, B} and goes; a complementary set forbidding
    // w3 to B lies in the present {A, B unallocated} and goes.
    struct Case {
        const char* name;
        std::vector<InstructionSet*> present, complements, replacing;
        const char* expected;
        char survivor; // the first survivor: the first present (p) or replacing (r) set
    };
    auto allocatedPair = [&] { return InstructionSetWorld::Split({Allocated(w.S('A'), {0}), Allocated(w.S('B'), {1})}); };
    auto looseB = [&] { return InstructionSetWorld::Split({Allocated(w.S('A'), {0}), w.S('B')}); };
    auto forbidding = [&] {
        SingleInstructionSet* b = w.S('B');
        b->AddEntityValueElement(92, workers[3]);
        return InstructionSetWorld::Split({Allocated(w.S('A'), {0}), b});
    };
    Case cases[] = {
        {"replacing inside present", {allocatedPair()}, {}, {looseB()}, "Alt{Split{A, B}}", 'p'},
        {"present inside replacing", {InstructionSetWorld::Split({w.S('A')})}, {}, {InstructionSetWorld::Split({w.S('A'), w.S('B')})},
         "Alt{Split{A, B}}", 'r'},
        {"complement inside present", {looseB()}, {forbidding()}, {}, "Alt{Split{A, B}}", 'p'},
        {"present sets are not compared", {looseB(), looseB()}, {}, {}, "Alt{Split{A, B}, Split{A, B}}", 'p'},
        {"a replacing set is not compared with another", {}, {}, {looseB(), looseB()},
         "Alt{Split{A, B}, Split{A, B}}", 'r'},
    };
    for (Case& k : cases) {
        auto* d = new InstructionSetDisjunction();
        auto* failed = InstructionSetWorld::Split({w.S('E')});
        d->AddElementNoCheckIfNew(failed);
        for (InstructionSet* x : k.present)
            d->AddElementNoCheckIfNew(x);
        Tableau<BasicEntity*> complements, replacing;
        for (InstructionSet* x : k.complements)
            complements.push_back(x);
        for (InstructionSet* x : k.replacing)
            replacing.push_back(x);
        EXPECT_EQ(d->ReplaceSubSet(failed, replacing, complements), 1);
        EXPECT_EQ(InstructionSetWorld::Shape(d), k.expected) << k.name;
        EXPECT_EQ(d->Element(0), k.survivor == 'p' ? k.present[0] : k.replacing[0]) << k.name;
        failed->DeleteInDepth();
        d->DeleteInDepth();
    }
}

// Random lists of sets of singles for the differential tests below: a set
// is described by its singles (activity letter, allocated workers as a bit
// mask or -1, excluded workers as a bit mask) and built twice alike, once
// for each way.
class RandomReplacement : public Replacement {
protected:
    struct SingleSpec {
        char letter;
        int allocated, excluded;
    };
    using SetSpec = std::vector<SingleSpec>;

    std::mt19937 random{20260317};
    // A new record engaging the workers of the numbers, in order.
    InstructionSetAllocation* RecordOf(const std::vector<int>& numbers)
    {
        auto* x = new AllocatedPerformerSet();
        for (int n : numbers)
            x->ForceElement(workers[n]);
        auto* empty = new InstructionSetAllocation();
        InstructionSetAllocation* r = empty->ReturnExtensionWithComb(x);
        empty->DeleteInDepth();
        delete x;
        return r;
    }
    int Below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

    // One to four singles on any activities, half of them allocated, a third
    // of the others excluding workers.
    SetSpec RandomSet()
    {
        SetSpec set;
        for (int i = 1 + Below(4); i > 0; --i) {
            bool allocated = Below(2) == 0;
            set.push_back({static_cast<char>('A' + Below(6)), allocated ? 1 + Below(7) : -1,
                           !allocated && Below(3) == 0 ? 1 + Below(7) : 0});
        }
        return set;
    }
    SingleInstructionSet* Build(const SingleSpec& e)
    {
        SingleInstructionSet* s = w.S(e.letter);
        if (e.allocated >= 0) {
            InstructionAllocation* v = ZA_NewInstructionAllocation();
            for (int n = 0; n < 3; ++n)
                if (e.allocated & (1 << n))
                    v->Set(56)->AddElement(workers[n]);
            s->SetEntityConstValue(26, v);
            s->SetIntVarValue(181, 1);
        }
        for (int n = 0; n < 3; ++n)
            if (e.excluded & (1 << n))
                s->AddEntityValueElement(92, workers[n]);
        return s;
    }
    SplittableInstructionSet* Build(const SetSpec& spec, const std::string& name)
    {
        auto* x = new SplittableInstructionSet();
        for (const SingleSpec& e : spec)
            x->AddElementNoCheckIfNew(Build(e));
        x->SetInstanceName(name.c_str());
        return x;
    }
    // The sets of d in order: name ("made" for a set the replacement made),
    // shape, each single's workers ("-" unallocated), and, when from is
    // given, the instance numbers of the set and its singles counted from
    // it.
    static std::string Describe(InstructionSetDisjunction* d, int from = -1)
    {
        std::string out;
        for (int i = 0; i < d->NumberOfElements(); ++i) {
            InstructionSet* x = d->Element(i);
            // The names given by the test; the default ones hold the
            // instance number, written apart.
            std::string name = x->InstanceName();
            out += (name.find('_') == std::string::npos ? name : "made") + "=" + InstructionSetWorld::Shape(x) + "[";
            if (from >= 0)
                out += "#" + std::to_string(x->InstanceNumber() - from) + " ";
            for (int p = 0; p < x->NumberOfElements(); ++p) {
                auto* v = static_cast<InstructionAllocation*>(x->Element(p)->GetBasicEntityConstValue(26));
                out += p > 0 ? " " : "";
                if (from >= 0)
                    out += "#" + std::to_string(x->Element(p)->InstanceNumber() - from);
                for (int k = 0; v != nullptr && k < v->Set(56)->GetNumberOfElements(); ++k)
                    out += v->Set(56)->GetElement(k)->InstanceName();
                out += v == nullptr ? "-" : "";
            }
            out += "] ";
        }
        return out;
    }
};

// The replacement reads each replacing set once and compares in place; the
// literal walk compares every allowed pair, building the tables it compares.
// On random lists of sets of singles (activities repeated or not, singles
// allocated some of the workers or none, with exclusion lists or not,
// replacing sets with or without complementary ones, so that both ways
// run), both keep the same sets in the same order, built alike.
TEST_F(RandomReplacement, TheReplacementKeepsWhatTheLiteralWalkKeeps)
{
    int fast = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<SetSpec> present, complements, replacing;
        for (int i = Below(7); i > 0; --i)
            present.push_back(RandomSet());
        for (int i = Below(5) == 0 ? 1 + Below(2) : 0; i > 0; --i)
            complements.push_back(RandomSet());
        for (int i = Below(5); i > 0; --i)
            replacing.push_back(RandomSet());
        fast += complements.empty() ? 1 : 0;
        std::string results[2];
        for (int literal = 0; literal < 2; ++literal) {
            auto* d = new InstructionSetDisjunction();
            InstructionSet* failed = Build({{'A', -1, 0}}, "failed");
            d->AddElementNoCheckIfNew(failed);
            for (size_t i = 0; i < present.size(); ++i)
                d->AddElementNoCheckIfNew(Build(present[i], "p" + std::to_string(i)));
            Tableau<BasicEntity*> c, r;
            for (size_t i = 0; i < complements.size(); ++i)
                c.push_back(Build(complements[i], "c" + std::to_string(i)));
            for (size_t i = 0; i < replacing.size(); ++i)
                r.push_back(Build(replacing[i], "r" + std::to_string(i)));
            gZA_LiteralReplacement = literal == 1;
            EXPECT_EQ(d->ReplaceSubSet(failed, r, c), 1);
            gZA_LiteralReplacement = false;
            results[literal] = Describe(d);
            failed->DeleteInDepth();
            d->DeleteInDepth();
        }
        EXPECT_EQ(results[0], results[1]) << "round " << round;
    }
    EXPECT_GT(fast, 200);
}

// Within one search the replacement keeps what it read of each set already
// here, by set and in the disjunction's order. Between replacements the
// disjunction also changes in other ways: a set leaves it from the middle,
// a set here gains a single, a set joins at its end. Over random sequences
// of such changes and of replacements of a set here, the disjunction after
// each step is the literal walk's. The last set may also give way to a new
// one of as many singles on other activities, which the pool often puts at
// the address of the one that went.
TEST_F(RandomReplacement, WithinASearchEachReplacementReadsTheSetsAsTheyAreNow)
{
    enum Kind { kReplace, kLeave, kGain, kJoin, kRenew };
    struct Step {
        Kind kind;
        int pick;                      // the set of the disjunction it takes, modulo its size
        std::vector<SetSpec> replacing; // kReplace; kJoin takes the first
        SingleSpec single;             // kGain
    };
    int replaced = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<SetSpec> present;
        for (int i = 2 + Below(6); i > 0; --i)
            present.push_back(RandomSet());
        std::vector<Step> steps;
        for (int k = 8; k > 0; --k) {
            int draw = Below(6);
            Step step{draw <= 1 ? kReplace : static_cast<Kind>(draw - 1), Below(64), {}, {'A', -1, 0}};
            if (step.kind == kReplace)
                for (int i = Below(4); i > 0; --i)
                    step.replacing.push_back(RandomSet());
            if (step.kind == kJoin)
                step.replacing.push_back(RandomSet());
            if (step.kind == kGain)
                step.single = RandomSet().front();
            steps.push_back(step);
        }
        std::string results[2];
        for (int literal = 0; literal < 2; ++literal) {
            ZA_SetActivitiesScope search;
            auto* d = new InstructionSetDisjunction();
            for (size_t i = 0; i < present.size(); ++i)
                d->AddElementNoCheckIfNew(Build(present[i], "p" + std::to_string(i)));
            int named = 0;
            for (const Step& step : steps) {
                int n = d->NumberOfElements();
                if (n == 0)
                    break;
                InstructionSet* x = d->Element(step.pick % n);
                switch (step.kind) {
                case kReplace: {
                    Tableau<BasicEntity*> r;
                    for (const SetSpec& spec : step.replacing)
                        r.push_back(Build(spec, "r" + std::to_string(named++)));
                    gZA_LiteralReplacement = literal == 1;
                    EXPECT_EQ(d->ReplaceSubSet(x, r, Tableau<BasicEntity*>()), 1);
                    gZA_LiteralReplacement = false;
                    x->DeleteInDepth();
                    replaced += literal == 0 ? 1 : 0;
                    break;
                }
                case kLeave:
                    d->RemoveElement(x);
                    x->DeleteInDepth();
                    break;
                case kGain: {
                    // A single of an activity the set lacks, when it lacks
                    // one: only then can the set hold more than it did.
                    SingleSpec single = step.single;
                    for (int shift = 0; shift < 6; ++shift) {
                        char letter = static_cast<char>('A' + (step.single.letter - 'A' + shift) % 6);
                        bool held = false;
                        for (int p = 0; p < x->NumberOfElements(); ++p)
                            held = held || static_cast<const SingleInstructionSet*>(x->Element(p))->ActEntity() ==
                                               w.Act(letter);
                        if (!held) {
                            single = {letter, -1, 0};
                            break;
                        }
                    }
                    x->AddElementNoCheckIfNew(Build(single));
                    break;
                }
                case kJoin:
                    d->AddElementNoCheckIfNew(Build(step.replacing.front(), "j" + std::to_string(named++)));
                    break;
                case kRenew: {
                    InstructionSet* last = d->Element(n - 1);
                    SetSpec other;
                    for (int p = 0; p < last->NumberOfElements(); ++p) {
                        auto* single = static_cast<const SingleInstructionSet*>(last->Element(p));
                        char letter = single->ActEntity()->InstanceName()[0];
                        other.push_back({static_cast<char>('A' + (letter - 'A' + 1) % 6), -1, 0});
                    }
                    d->RemoveElement(last);
                    last->DeleteInDepth();
                    d->AddElementNoCheckIfNew(Build(other, "n" + std::to_string(named++)));
                    break;
                }
                }
                results[literal] += Describe(d) + "| ";
            }
            d->DeleteInDepth();
        }
        EXPECT_EQ(results[0], results[1]) << "round " << round;
    }
    EXPECT_GT(replaced, 200);
}

// A failed set's replacing sets that the replacement would drop at once
// are not built; the others are built as the literal construction builds
// them, with the same instance numbers, and the entities made afterwards
// are numbered alike. On random failed sets (two to five activities, the
// first one twice now and then, the first ones allocated with the history
// of their steps,
// the first unallocated one failing) beside random present sets (often
// sets of the same activities, unallocated, that include some replacing
// sets), the disjunction after the replacement, the numbers of its sets
// and singles and of the next entity made, and the counts of sets made and
// destroyed are the literal construction's.
TEST_F(RandomReplacement, UnbuiltReplacingSetsLeaveWhatTheLiteralConstructionLeaves)
{
    int skipped = 0;
    int inheritingDropped = 0; // literal sets that inherited steps and went at once, the first to inherit most kept
    for (int round = 0; round < 600; ++round) {
        std::string letters = "ABCDEF";
        std::shuffle(letters.begin(), letters.end(), random);
        int n = 2 + Below(4);
        int allocated = Below(n);
        // In one round of four, an activity comes twice.
        if (Below(4) == 0)
            letters[1 + Below(n - 1)] = letters[0];
        SetSpec failedSpec;
        for (int p = 0; p < n; ++p)
            failedSpec.push_back({letters[p], p < allocated ? 1 << Below(3) : -1, 0});
        std::vector<SetSpec> present;
        for (int i = Below(6); i > 0; --i) {
            int kind = Below(4);
            SetSpec set = kind == 0 ? RandomSet() : SetSpec();
            // Sets of the same activities, unallocated or allocated at
            // random, or allocated as the failed set's first steps (which
            // include subsets that inherit those steps).
            if (set.empty())
                for (int p = 0; p < n; ++p)
                    if (Below(4) != 0)
                        set.push_back({letters[p],
                                       kind == 3 ? (p < allocated && Below(3) != 0 ? failedSpec[p].allocated : -1)
                                                 : Below(4) == 0 ? 1 << Below(3) : -1,
                                       0});
            if (!set.empty())
                present.push_back(set);
        }
        std::string results[2];
        int built[2] = {0, 0};
        for (int literal = 0; literal < 2; ++literal) {
            int start = BasicEntity::mInstanceNumber;
            int made = InstructionSet::getNbConst(), destroyed = InstructionSet::getNbDest();
            auto* d = new InstructionSetDisjunction();
            SplittableInstructionSet* c = Build(failedSpec, "failed");
            // The history of the allocated steps, each record engaging the
            // workers of the steps so far, and the set allocation.
            std::vector<int> held;
            for (int p = 0; p < allocated; ++p) {
                held.push_back(failedSpec[p].allocated == 1 ? 0 : failedSpec[p].allocated == 2 ? 1 : 2);
                c->AddEntityValueElement(99, RecordOf(held));
            }
            if (allocated > 0)
                c->SetEntityConstValue(98, RecordOf(held));
            d->AddElementNoCheckIfNew(c);
            for (size_t i = 0; i < present.size(); ++i)
                d->AddElementNoCheckIfNew(Build(present[i], "p" + std::to_string(i)));
            Tableau<BasicEntity*>* prefix = c->GetLeadingSingles(allocated);
            gZA_LiteralReplacement = literal == 1;
            Tableau<BasicEntity*>* replacing = c->ReturnNonInconsistentSubSets(prefix, d);
            built[literal] = replacing->size();
            std::vector<std::pair<BasicEntity*, int>> inheriting;
            BasicEntity* most = nullptr;
            for (int r = 0; r < replacing->size(); ++r) {
                auto* x = static_cast<InstructionSet*>((*replacing)[r]);
                inheriting.push_back({x, x->GetIntVarValue(12)});
                if (most == nullptr || x->GetIntVarValue(12) > static_cast<InstructionSet*>(most)->GetIntVarValue(12))
                    most = x;
            }
            EXPECT_EQ(d->ReplaceSubSet(c, *replacing, Tableau<BasicEntity*>()), 1);
            for (const auto& [x, steps] : inheriting)
                if (literal == 1 && steps > 0 && x != most && d->GetElementPosition(x) == -9)
                    ++inheritingDropped;
            gZA_LiteralReplacement = false;
            // The number the next entity made takes.
            int next = BasicEntity::mInstanceNumber - start;
            results[literal] = Describe(d, start) + "next #" + std::to_string(next);
            delete replacing;
            delete prefix;
            c->DeleteInDepth();
            d->DeleteInDepth();
            results[literal] += " made " + std::to_string(InstructionSet::getNbConst() - made) + " destroyed " +
                                std::to_string(InstructionSet::getNbDest() - destroyed);
        }
        EXPECT_EQ(results[0], results[1]) << "round " << round;
        skipped += built[0] < built[1] ? 1 : 0;
    }
    EXPECT_GT(skipped, 100);
    EXPECT_GT(inheritingDropped, 30);
}

TEST_F(Replacement, UpperSubsetsKeepTheConsistentSetsNoOtherDominates)
{
    struct Case {
        const char* name;
        std::vector<InstructionSet*> sets;
        const char* kept;
        const char* left;
    };
    Case cases[] = {
        {"same activities, other resources: the earlier stays",
         {InstructionSetWorld::Split({Allocated(w.S('A'), {0})}), InstructionSetWorld::Split({Allocated(w.S('A'), {1})})},
         "Alt{Split{A}}", "Alt{Split{A}}"},
        {"{A, B} dominates {A}", {InstructionSetWorld::Split({w.S('A')}), InstructionSetWorld::Split({w.S('A'), w.S('B')})},
         "Alt{Split{A, B}}", "Alt{Split{A, B}}"},
        {"kept last first", {InstructionSetWorld::Split({w.S('A')}), InstructionSetWorld::Split({w.S('B')})},
         "Alt{Split{B}, Split{A}}", "Alt{Split{A}, Split{B}}"},
    };
    for (Case& k : cases) {
        auto* d = new InstructionSetDisjunction();
        for (InstructionSet* x : k.sets)
            d->AddElementNoCheckIfNew(x);
        InstructionSetDisjunction* kept = d->GetConsistentUpperSubsets();
        EXPECT_EQ(InstructionSetWorld::Shape(kept), k.kept) << k.name;
        EXPECT_EQ(InstructionSetWorld::Shape(d), k.left) << k.name;
        delete kept;
        d->DeleteInDepth();
    }

    // An inconsistent set is passed over (and warned of under "-RscWarn").
    auto* d = InstructionSetWorld::Alt({InstructionSetWorld::Split({w.S('A')})});
    d->Element(0)->SetIntVarValue(176, 0);
    gTraceResourceWarnings = 1;
    InstructionSetDisjunction* kept = nullptr;
    std::string out = zk_test::CaptureStdout([&] { kept = d->GetConsistentUpperSubsets(); });
    gTraceResourceWarnings = 0;
    EXPECT_EQ(out, "\npassage inattendu par GETCONSISTENTUPPERSUBSETS cas 'isConsistent_i != 1'\n");
    EXPECT_EQ(kept->NumberOfElements(), 0);
    EXPECT_EQ(d->NumberOfElements(), 1);
    delete kept;
    d->DeleteInDepth();
}

// A performer specification in MAX mode on A, without reference class
// until a test gives it one, and an operation on A.
class MAXReplacement : public Replacement {
protected:
    PerformerSpecification* spec = new PerformerSpecification();

    MAXReplacement()
    {
        spec->SetIntConstValue(ZA_SELECTOR_FCT_ID, MAX);
        w.Act('A')->SetEntityVarValue(216, spec);
        w.Act('A')->SetEntityVarValue(155, new UnitGranulatedOperation());
    }
    InstructionSet* Holding(std::initializer_list<int> numbers)
    {
        auto* x = InstructionSetWorld::Split({w.S('A')});
        x->SetEntityConstValue(98, Record(numbers));
        return x;
    }
};

using MAXReplacementDeathTest = MAXReplacement;

TEST_F(MAXReplacement, AMAXSetGoesWhenAnotherHoldsMoreOfItsClass)
{
    spec->SetIntVarValue(ZA_REFERENCE_CLASS_ID, 102); // workers
    auto* d = InstructionSetWorld::Alt({Holding({0, 1}), Holding({2})});
    InstructionSet* more = d->Element(0);
    InstructionSetDisjunction* kept = d->GetConsistentUpperSubsets();
    ASSERT_EQ(kept->NumberOfElements(), 1);
    EXPECT_EQ(kept->Element(0), more);
    delete kept;
    d->DeleteInDepth();

    auto* equal = InstructionSetWorld::Alt({Holding({0}), Holding({1})});
    kept = equal->GetConsistentUpperSubsets();
    EXPECT_EQ(kept->NumberOfElements(), 2);
    delete kept;
    equal->DeleteInDepth();
}

TEST_F(MAXReplacementDeathTest, AMAXSpecificationWithoutReferenceClassIsReported)
{
    auto* d = InstructionSetWorld::Alt({Holding({0}), Holding({1})});
    ZK_EXPECT_FATAL_REPORT(d->GetConsistentUpperSubsets(), "NoInformationForPerformerClass", "");
    d->DeleteInDepth();
}

TEST_F(ReplacementDeathTest, ASetToReplaceThatIsNotThereEndsTheRun)
{
    auto* d = InstructionSetWorld::Alt({InstructionSetWorld::Split({w.S('A')})});
    d->SetInstanceName("D");
    auto* stranger = InstructionSetWorld::Split({w.S('B')});
    stranger->SetInstanceName("X");
    ZK_EXPECT_FATAL_ENDING(d->ReplaceSubSet(stranger, Tableau<BasicEntity*>(), Tableau<BasicEntity*>()),
                           "\n\n\t>> ReplaceSubSet : element a remplacer 'X' non trouvé dans 'D'\n");
    stranger->DeleteInDepth();
    d->DeleteInDepth();
}

} // namespace
