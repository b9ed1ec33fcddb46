/*
 * Exercises the functions that enumerate and screen candidate resource sets: subsets of a given
 * size, splits of a count into parts, sets spread over resource families, and sets filtered by
 * availability. Results are turned into tables of instance names, so an expectation lists the sets
 * in the order in which they must appear. The two plain enumerations are also compared with slow
 * recursive definitions over small sizes. The screening functions put newly allocated sets into an
 * output table, which a helper reads by name and then deletes.
 */
#include "activity/resources/CandidateSets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity/registry/Enumerations.h"
#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/OperatedObject.h"
#include "activity/resources/ResourceSet.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Specifications.h"
#include "kernel/registry/MetaClass.h"
#include "support/CandidateNames.h"
#include "support/Report.h"
#include "support/ResourceWorld.h"

namespace {

using zk_test::CaptureStdout;
using zk_test::ResourceWorld;
using zk_test::NamesOf;
using zk_test::NamesOfSets;
using Names = zk_test::CandidateNames;
using EntityTab = Tableau<BasicEntity*>;
using zk_test::Tab;

// The names of the elements of each allocated set, with their class; the
// sets are deleted.
Names TakenSets(EntityTab& sets, int classId)
{
    // The names have to be read first, because the loop below deletes the sets they come from.
    Names names = NamesOfSets(&sets, classId);
    for (int i = 0; i < sets.size(); ++i)
        C_DeleteEntity(sets[i]);
    // The table belongs to the caller and still holds pointers to the deleted sets, so it is
    // erased before returning.
    sets.erase();
    return names;
}

// Copies the result of DispatchNintoK into plain vectors, which compare directly with literals: n
// = 2 and k = 2 give {2, 0}, {1, 1}, {0, 2}. The nested tables belong to the caller and are
// released here by depth_delete.
std::vector<std::vector<int>> Splits(int n, int k)
{
    Tableau<Tableau<int>*>* splits = DispatchNintoK(n, k, 0);
    std::vector<std::vector<int>> values;
    for (int i = 0; i < splits->size(); ++i) {
        values.emplace_back();
        for (int j = 0; j < (*splits)[i]->size(); ++j)
            values.back().push_back((*(*splits)[i])[j]);
    }
    depth_delete(splits);
    return values;
}

class CandidateSets : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts with a world of its own.
    ResourceWorld world;

    // A status of 0 sets attribute 156 to 0, which the enumerations and screenings below treat as
    // unavailable. With another status the attribute keeps the value the constructor gave it.
    template <class R>
    static R* Named(const char* name, int status = 1)
    {
        auto* r = new R();
        r->SetInstanceName(name);
        if (status == 0)
            r->SetIntValue(156, 0);
        return r;
    }
    // Members keep the order of the list, and this matters: screening in DISJ mode looks at the
    // first member of a set. The result is typed BasicEntity* so that it can go straight into a
    // candidate table.
    static BasicEntity* PerformerSet(std::initializer_list<BasicEntity*> members)
    {
        auto* set = new AllocatedPerformerSet();
        for (BasicEntity* m : members)
            set->AddElement(m);
        return set;
    }
};

TEST_F(CandidateSets, SubsetsSplitsAndSpreadsComeInTheirOrder)
{
    BasicEntity* a = Named<SingleTool>("a");
    BasicEntity* b = Named<SingleTool>("b");
    BasicEntity* c = Named<SingleTool>("c");
    BasicEntity* d = Named<SingleTool>("d");
    EntityTab abc = Tab({a, b, c});
    EntityTab abcd = Tab({a, b, c, d});
    // Subsets come in rising order of position: those starting with a, then those starting with b.
    EXPECT_EQ(NamesOf(SplitToSubsets(2, &abc)), (Names{{"a", "b"}, {"a", "c"}, {"b", "c"}}));
    EXPECT_EQ(NamesOf(SplitToSubsets(3, &abc)), (Names{{"a", "b", "c"}}));
    EXPECT_EQ(NamesOf(SplitToSubsets(1, &abc)), (Names{{"a"}, {"b"}, {"c"}}));
    EXPECT_EQ(NamesOf(SplitToSubsets(0, &abc)), Names{});
    EXPECT_EQ(NamesOf(SplitToSubsets(2, &abcd)),
              (Names{{"a", "b"}, {"a", "c"}, {"a", "d"}, {"b", "c"}, {"b", "d"}, {"c", "d"}}));
    // Without a size, the subsets have one element fewer than the table: three elements give the
    // pairs, and one element gives size 0, hence nothing.
    EXPECT_EQ(NamesOf(SplitToSubsets(&abc)), (Names{{"a", "b"}, {"a", "c"}, {"b", "c"}}));
    EntityTab one = Tab({a});
    EXPECT_EQ(NamesOf(SplitToSubsets(&one)), Names{});

    // Too large a size: nothing, said under "-RscWarn" only.
    EXPECT_EQ(CaptureStdout([&] { EXPECT_EQ(NamesOf(SplitToSubsets(4, &abc)), Names{}); }), "");
    // The flag is global, so it is set back to 0 below; otherwise later calls would print as well.
    gTraceResourceWarnings = 1;
    // The message contains the low 32 bits of the table's address, so the text is built at run
    // time. The literal is cut after \xE9 because the letter e that follows would be read as one
    // more hexadecimal digit.
    char expected[200];
    snprintf(expected, sizeof expected,
             "\n!!! Scission impossible : la taille demand\xE9" "e (4) est sup\xE9rieure \xE0 la taille de "
             "l'ensemble en %x (3)\n",
             Low32(&abc));
    EXPECT_EQ(CaptureStdout([&] { EXPECT_EQ(NamesOf(SplitToSubsets(4, &abc)), Names{}); }), expected);
    gTraceResourceWarnings = 0;

    using V = std::vector<std::vector<int>>;
    // Zero units over three parts still make one split, all zeros, whereas zero parts make none.
    EXPECT_EQ(Splits(0, 3), (V{{0, 0, 0}}));
    EXPECT_EQ(Splits(3, 0), V{});
    EXPECT_EQ(Splits(3, 1), (V{{3}}));
    EXPECT_EQ(Splits(2, 2), (V{{2, 0}, {1, 1}, {0, 2}}));
    EXPECT_EQ(Splits(1, 3), (V{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
    // The first part falls from n to 0, and the remainder is split over the other parts by the
    // same rule.
    EXPECT_EQ(Splits(2, 3), (V{{2, 0, 0}, {1, 1, 0}, {1, 0, 1}, {0, 2, 0}, {0, 1, 1}, {0, 0, 2}}));
    // Five units and three separators fill eight places, and choosing the places of the separators
    // gives 56.
    EXPECT_EQ(Splits(5, 4).size(), 56u); // C(8, 3)

    // Families: workers {a1, a2}, tools {b1}.
    BasicEntity* a1 = Named<SingleWorker>("a1");
    BasicEntity* a2 = Named<SingleWorker>("a2");
    BasicEntity* b1 = Named<SingleTool>("b1");
    EntityTab mixed = Tab({a1, b1, a2});
    // A split takes the first members of each family, not every combination: one worker and one
    // tool give {a1, b1}, so {a2, b1} is not listed. Two tools cannot be had from a family of one,
    // so that split yields nothing.
    EXPECT_EQ(NamesOf(DispatchToSets(2, &mixed)), (Names{{"a1", "b1"}, {"a1", "a2"}}));
    EXPECT_EQ(NamesOf(DispatchToSets(3, &mixed)), (Names{{"a1", "a2", "b1"}}));
    EXPECT_EQ(NamesOf(DispatchToSets(4, &mixed)), Names{});
    // An unavailable member is skipped: the split (2, 0) no longer fills.
    static_cast<Entity*>(a1)->SetIntValue(156, 0);
    EXPECT_EQ(NamesOf(DispatchToSets(2, &mixed)), (Names{{"a2", "b1"}}));
}

// The definitions, literally: recursive, copying at every level.
std::vector<std::vector<int>> LiteralSubsets(int k, const std::vector<int>& t)
{
    int n = static_cast<int>(t.size());
    // A size of 0 gives no subset at all, not one empty subset, in agreement with
    // SplitToSubsets(0, ...).
    if (k > n || k <= 0)
        return {};
    if (k == 1) {
        std::vector<std::vector<int>> r;
        for (int x : t)
            r.push_back({x});
        return r;
    }
    if (k == n)
        return {t};
    std::vector<std::vector<int>> r;
    for (int i = 0; i < n; ++i) {
        // Only later elements may follow t[i], so each subset is formed once. With t = {0, 1, 2}
        // and k = 2, i = 0 gives {0, 1} and {0, 2}, i = 1 gives {1, 2}, and i = 2 leaves nothing
        // to add.
        std::vector<int> rest(t.begin() + i + 1, t.end());
        if (static_cast<int>(rest.size()) < k - 1)
            continue;
        for (auto& s : LiteralSubsets(k - 1, rest)) {
            s.insert(s.begin(), t[i]);
            r.push_back(s);
        }
    }
    return r;
}

std::vector<std::vector<int>> LiteralSplits(int n, int k)
{
    // Tested before n == 0, so that n = 0 with k = 0 gives no split instead of one empty split.
    if (k == 0)
        return {};
    if (n == 0)
        return {std::vector<int>(k, 0)};
    if (k == 1)
        return {{n}};
    std::vector<std::vector<int>> r;
    // For n = 2 and k = 2, f = 2 leaves 0 and gives {2, 0}, f = 1 gives {1, 1}, and f = 0 gives
    // {0, 2}.
    for (int f = n; f >= 0; --f) {
        for (auto& s : LiteralSplits(n - f, k - 1)) {
            s.insert(s.begin(), f);
            r.push_back(s);
        }
    }
    return r;
}

TEST_F(CandidateSets, TheIterativeEnumerationsGiveTheDefinitionsResultsInTheirOrder)
{
    std::vector<BasicEntity*> pool;
    for (int i = 0; i < 7; ++i)
        pool.push_back(Named<SingleTool>(("e" + std::to_string(i)).c_str()));
    for (int n = 0; n <= 7; ++n) {
        EntityTab t;
        std::vector<int> positions;
        for (int i = 0; i < n; ++i) {
            t.push_back(pool[i]);
            positions.push_back(i);
        }
        // The sizes include 0 and go one past the largest table, so both refused ends are compared
        // too.
        for (int k = 0; k <= 8; ++k) {
            SCOPED_TRACE("n = " + std::to_string(n) + ", k = " + std::to_string(k));
            Names expected;
            // The definition works on positions, which are then turned into the names of the
            // pool's elements.
            for (const auto& s : LiteralSubsets(k, positions)) {
                expected.emplace_back();
                for (int i : s)
                    expected.back().push_back(pool[i]->InstanceName());
            }
            EXPECT_EQ(NamesOf(SplitToSubsets(k, &t)), expected);
            EXPECT_EQ(Splits(n, k), LiteralSplits(n, k));
        }
    }
}

TEST_F(CandidateSets, ACandidateOfANonTerminalClassJoinsEveryFamilyBelowItButIsPickedOnce)
{
    Tableau<int> terminals;
    TerminalDescendantIdTab(96, terminals); // single discrete-state reusable resources
    // With a single family the repeated result expected below could not be told from an ordinary
    // one.
    ASSERT_GE(terminals.size(), 2);
    auto* p = new SingleDiscreteStateReusableResource();
    p->SetInstanceName("p");
    EntityTab candidates = Tab({p});
    // One set per family that holds it...
    Names once = NamesOf(DispatchToSets(1, &candidates));
    EXPECT_EQ(once, Names(terminals.size(), {"p"}));
    // ... and never twice in one set.
    EXPECT_EQ(NamesOf(DispatchToSets(2, &candidates)), Names{});
}

TEST_F(CandidateSets, ScreeningKeepsTheAvailableSetsByMode)
{
    BasicEntity* a = Named<SingleWorker>("a");
    BasicEntity* b = Named<SingleWorker>("b");
    BasicEntity* c = Named<SingleWorker>("c", 0);
    BasicEntity* d = Named<SingleWorker>("d");
    BasicEntity* e = Named<SingleWorker>("e", 0);
    // The class of the specification decides the class of the sets made: 56 for performers, 53 for
    // operated objects, 55 for an operation's requirement.
    auto* performers = new PerformerSpecification();
    auto* objects = new OperatedObjectSpecification();
    auto* requirement = new OperationResourceSpecification();
    EntityTab sets = Tab({PerformerSet({a, b}), PerformerSet({c, d}), PerformerSet({e})});
    // These tables hold the same set objects as the full one, in other selections and orders.
    EntityTab firstTwo = Tab({sets[0], sets[1]});
    EntityTab cdFirst = Tab({sets[1], sets[0]});
    EntityTab onlyE = Tab({sets[2]});
    EntityTab none;

    // One call of a screening function, with the value it must return and the sets it must leave
    // in the output table.
    struct Case {
        const char* name;
        int (*screen)(Entity*, EntityTab*, EntityTab*, int);
        Entity* spec;
        EntityTab* candidates;
        int mode;
        int answer;
        int setClass;
        Names kept;
    };
    // An answer of 1 reports failure, but sets made before it stay in the output. MAX over {a, b},
    // {c, d}, {e} keeps {a, b} and {d}, then answers 1 because e is unavailable. DISJ over the
    // same table looks at a, c and e, keeps {a}, and answers 0.
    const Case cases[] = {
        {"ANYONE stops at c", ScreenForAvailable, performers, &firstTwo, ANYONE, 1, 56, {{"a", "b"}}},
        {"ALL stops at c at once", ScreenForAvailable, performers, &cdFirst, ALL, 1, 56, {}},
        {"SETS copies whole sets", ScreenForAvailable, requirement, &firstTwo, SETS, 1, 55, {{"a", "b"}}},
        {"MAX keeps the available members", ScreenForAvailable, performers, &firstTwo, MAX, 0, 56, {{"a", "b"}, {"d"}}},
        {"MAX fails on a set with none", ScreenForAvailable, performers, &sets, MAX, 1, 56, {{"a", "b"}, {"d"}}},
        {"DISJ takes each available first member", ScreenForAvailable, performers, &sets, DISJ, 0, 56, {{"a"}}},
        {"DISJ with nothing available fails", ScreenForAvailable, performers, &onlyE, DISJ, 1, 56, {}},
        {"the kind is the one asked for", ScreenForAvailable, objects, &none, ANYONE, 0, 53, {}},
        {"a mode outside 1 to 5 does nothing", ScreenForAvailable, performers, &firstTwo, 0, 0, 56, {}},
        {"performers look at the first set only", ScreenForAvailablePerformers, nullptr, &firstTwo, ANYONE, 0, 56,
         {{"a", "b"}}},
        {"first set only, unavailable", ScreenForAvailablePerformers, nullptr, &cdFirst, ALL, 1, 56, {}},
        {"first set only, MAX", ScreenForAvailablePerformers, nullptr, &cdFirst, MAX, 0, 56, {{"d"}}},
        {"DISJ over every set", ScreenForAvailablePerformers, nullptr, &cdFirst, DISJ, 0, 56, {{"a"}}},
        {"SETS over every set", ScreenForAvailablePerformers, nullptr, &cdFirst, SETS, 1, 56, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new output table for each case keeps the sets of one case out of the next.
        EntityTab out;
        EXPECT_EQ(k.screen(k.spec, k.candidates, &out, k.mode), k.answer);
        EXPECT_EQ(TakenSets(out, k.setClass), k.kept);
    }
    // The screened sets are left as they were.
    EXPECT_EQ(sets[1]->GetNumberOfElements(), 2);
}

TEST_F(CandidateSets, OperatedObjectsAreScreenedIntoOperatedObjectSets)
{
    auto* object = new OperatedResource();
    object->SetInstanceName("o");
    auto* set = new AllocatedOperatedObjectSet();
    set->AddElement(object);
    EntityTab sets = Tab({set});
    EntityTab out;
    EXPECT_EQ(ScreenForAvailableOperatedObjects(nullptr, &sets, &out, ALL), 0);
    EXPECT_EQ(TakenSets(out, 53), (Names{{"o"}}));
}

using CandidateSetsDeathTest = CandidateSets;

TEST_F(CandidateSetsDeathTest, AnEmptyCandidateTableInModesOneToThreeIsAnIndexError)
{
    EntityTab none;
    EntityTab out;
    // With modes such as MAX and ANYONE these functions read the first set, so an empty table is
    // fatal. ScreenForAvailable answers 0 for one.
    ZK_EXPECT_FATAL(ScreenForAvailablePerformers(nullptr, &none, &out, MAX),
                    "\n!!! Dans 'ScreenForAvailablePerformers MAX'");
    ZK_EXPECT_FATAL(ScreenForAvailableOperatedObjects(nullptr, &none, &out, ANYONE),
                    "\n!!! Dans 'ScreenForAvailableOperatedObjects ANYONE'");
}

TEST_F(CandidateSetsDeathTest, ASpecificationOfAnotherKindEndsTheProcessWhenASetIsToBeMade)
{
    BasicEntity* a = Named<SingleWorker>("a");
    Entity* other = ResourceWorld::Make({1}, "other");
    EntityTab sets = Tab({PerformerSet({a})});
    EntityTab out;
    // No set to make: no error.
    EntityTab none;
    EXPECT_EQ(ScreenForAvailable(other, &none, &out, ALL), 0);
    char plain[120];
    snprintf(plain, sizeof plain, "\ndans ScreenForAvailable, type de sp\xE9" "cification inattendu : %d\n",
             other->ClassSymbol());
    char typo[120];
    snprintf(typo, sizeof typo, "\nd\xB2" "ans ScreenForAvailable, type de sp\xE9" "cification inattendu : %d\n",
             other->ClassSymbol());
    // The texts for ANYONE and ALL differ by one byte, so each mode needs its own expected buffer.
    ZK_EXPECT_FATAL(ScreenForAvailable(other, &sets, &out, ANYONE), plain);
    ZK_EXPECT_FATAL(ScreenForAvailable(other, &sets, &out, ALL), typo);
}

} // namespace
