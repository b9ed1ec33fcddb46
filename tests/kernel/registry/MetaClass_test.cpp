/*
 * Checks the class registry: creating metaclasses and finding them by symbol or name, deriving the
 * class hierarchy, and counting and listing the instances of a class. The registry is a pair of
 * global tables, gMetaClassTab and gMetaClassIdTab, both indexed by class symbol, and the free
 * functions reach a class through them. Parents are declared first, then SetHierarchy derives
 * children, ancestors and descendants, so hierarchy queries need that call before them.
 * GetMetaClass and GetClassSymbol answer null or -9 for a missing class, while the hierarchy
 * queries and GetClassName end the run with a report.
 */
#include "kernel/registry/MetaClass.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "support/Report.h"

namespace {

// A vector lets EXPECT_EQ compare the whole list, order included, and print both sides when they
// differ.
std::vector<int> Items(const Tableau<int>& t)
{
    std::vector<int> v;
    for (int i = 0; i < t.size(); ++i)
        v.push_back(t[i]);
    return v;
}

// Entities are only stored and compared by the registry: any distinct
// addresses serve.
BasicEntity* FakeEntity(int i)
{
    // Static, so the same number gives the same address at each call and a test can remove what it
    // added by number. The index must stay within 0 to 15, and the pointers must not be
    // dereferenced, as no entity stands there.
    static char storage[16];
    return reinterpret_cast<BasicEntity*>(&storage[i]);
}

using zk_test::Address;

// Classes 10 (no parent), 11 and 12 (parent 10), 13 (parents 11 then 12) and
// 14 (parent 13), on top of the kernel classes, hierarchy computed.
class Diamond : public ::testing::Test {
protected:
    void SetUp() override
    {
        Z_InstallMetaClasses();
        CreateMetaClass(10, "top");
        CreateMetaClass(11, "left")->SetParentClassId(10);
        CreateMetaClass(12, "right")->SetParentClassId(10);
        CreateMetaClass(13, "join")->SetParentClassIds(11, 12);
        CreateMetaClass(14, "bottom")->SetParentClassId(13);
        // Must come after all the classes are created, because a declared parent without a
        // metaclass ends the run. The parents of 13 were given as 11 then 12, and that order shows
        // in the lists tested below.
        SetHierarchy();
    }
};

} // namespace

TEST(Registry, CreateMetaClassFillsTheGapsAndKeepsAnExistingClass)
{
    // Symbol 5 in an empty registry makes both tables grow to 6 slots. Slots 0 to 4 receive null
    // and -9, the marks of an unused symbol.
    MetaClass* a = CreateMetaClass(5, "a");
    ASSERT_EQ(gMetaClassTab.size(), 6);
    ASSERT_EQ(gMetaClassIdTab.size(), 6);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(gMetaClassTab[i], nullptr) << i;
        EXPECT_EQ(gMetaClassIdTab[i], -9) << i;
    }
    EXPECT_EQ(gMetaClassTab[5], a);
    EXPECT_EQ(gMetaClassIdTab[5], 5);
    EXPECT_STREQ(a->ClassName(), "a");
    EXPECT_EQ(a->ClassId(), 5);
    EXPECT_EQ(a->IsUserInstantiable(), 1);
    EXPECT_EQ(a->ExistsInstanceTab(), 1);

    // Symbol 3 fills one of the gaps, so the tables keep their 6 slots. The last two arguments are
    // the user-instantiable flag and the instance-table flag, both 1 when left out, as for class
    // 5.
    MetaClass* b = CreateMetaClass(3, "b", 0, 0);
    EXPECT_EQ(gMetaClassTab[3], b);
    EXPECT_EQ(gMetaClassIdTab[3], 3);
    EXPECT_EQ(b->IsUserInstantiable(), 0);
    EXPECT_EQ(b->ExistsInstanceTab(), 0);
    EXPECT_EQ(gMetaClassTab.size(), 6);

    // The symbol is taken: the call returns the class already there and drops the new name and
    // flag.
    MetaClass* c = CreateMetaClass(5, "c", 0);
    EXPECT_EQ(c, a);
    EXPECT_STREQ(c->ClassName(), "a");
    EXPECT_EQ(c->IsUserInstantiable(), 1);
    EXPECT_EQ(c->ExistsInstanceTab(), 1);

    // A negative symbol cannot index the tables, so it gives null and adds no slot.
    EXPECT_EQ(CreateMetaClass(-1, "negative"), nullptr);
    EXPECT_EQ(gMetaClassTab.size(), 6);
}

TEST(Registry, GetMetaClassGivesNullOutsideTheRegistryAndForEmptySlots)
{
    MetaClass* a = CreateMetaClass(2, "a");
    struct Case {
        int symbol;
        MetaClass* expected;
    };
    // The registry has 3 slots here. 0 is an empty slot, 3 is the first index past the end, and -1
    // and 100 lie outside as well; all of them give null without ending the run.
    const Case cases[] = {{-1, nullptr}, {0, nullptr}, {2, a}, {3, nullptr}, {100, nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(GetMetaClass(c.symbol), c.expected) << c.symbol;
}

TEST(Registry, GetClassSymbolRules)
{
    // The kernel's names are known before any class is registered.
    EXPECT_EQ(GetClassSymbol("entity"), 2);
    EXPECT_EQ(GetClassSymbol("descriptedEntity"), 1);
    EXPECT_EQ(GetClassSymbol("basicEntity"), 0);
    CreateMetaClass(40, "machine");
    // Two classes may bear one name. The search then gives 40, the lower symbol and the first
    // created.
    CreateMetaClass(45, "machine");
    // This name begins with "machine" but keeps its own symbol, since the comparison covers the
    // whole name.
    CreateMetaClass(46, "machineEntity");
    CreateMetaClass(47, "entity"); // the kernel's name wins
    struct Case {
        const char* name;
        int symbol;
    };
    const Case cases[] = {
        {"machine", 40}, {"machineEntity", 46}, {"entity", 2}, {"nothing", -9}, {"Machine", -9}, {"", -9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetClassSymbol(c.name), c.symbol) << c.name;
}

TEST(RegistryDeathTest, GetClassName)
{
    // Leaves four slots, 0 to 3, with only the last one filled. An empty slot such as 1 is then an
    // unknown class, while 4 and -1 fall outside the table and give an index error instead.
    CreateMetaClass(3, "stock");
    EXPECT_STREQ(GetClassName(3), "stock");
    ZK_EXPECT_FATAL(GetClassName(1),
                    "\n!!!============== UnknownEntityClass ==============\n!!! Tentative d'acces à une métaclasse "
                    "à partir du symbole 1\n    alors qu'aucune classe ne possède ce symbole. \n    Le service qui "
                    "effectue cette tentative est 'GetClassName'.");
    ZK_EXPECT_FATAL(GetClassName(4), "\n!!!============== TabIndexOutOfRange ==============\n!!! Dans "
                                     "'GetClassName', accès à l'indice 4 d'un tableau de 4 élément(s) (");
    ZK_EXPECT_FATAL_REPORT(GetClassName(-1), "TabIndexOutOfRange", "\n!!! Dans 'GetClassName', accès à l'indice -1 ");
}

TEST_F(Diamond, SetHierarchyGivesChildrenAncestorsAndDescendantsInTheirOrder)
{
    struct Case {
        int c;
        std::vector<int> parents, children, ancestors, descendants;
    };
    // Both lists go deep first and hold each class once. The ancestors of 13 are 11, then its
    // parent 10, then 12, whose parent 10 is already listed. The descendants of 10 are 11, then 13
    // and 14 below it, then 12, which has nothing new below it.
    const Case cases[] = {
        {10, {}, {11, 12}, {}, {11, 13, 14, 12}},
        {11, {10}, {13}, {10}, {13, 14}},
        {12, {10}, {13}, {10}, {13, 14}},
        {13, {11, 12}, {14}, {11, 10, 12}, {14}},
        {14, {13}, {}, {13, 11, 10, 12}, {}},
        {2, {1}, {}, {1, 0}, {}},
        {0, {}, {1}, {}, {1, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Items(ParentIdTab(c.c)), c.parents) << c.c;
        EXPECT_EQ(Items(ChildIdTab(c.c)), c.children) << c.c;
        EXPECT_EQ(Items(AncestorIdTab(c.c)), c.ancestors) << c.c;
        EXPECT_EQ(Items(DescendantIdTab(c.c)), c.descendants) << c.c;
        // A class is terminal when it has no children, which here holds for 14 and for the kernel
        // class 2.
        EXPECT_EQ(IsTerminalClass(c.c), c.children.empty() ? 1 : 0) << c.c;
    }
    Tableau<int> t;
    t.push_back(99); // replaced, not appended to
    AncestorIdTab(14, t);
    EXPECT_EQ(Items(t), (std::vector<int>{13, 11, 10, 12}));
    // The overload that takes a name gives the same list as symbol 10, and also replaces what the
    // table held.
    DescendantIdTab("top", t);
    EXPECT_EQ(Items(t), (std::vector<int>{11, 13, 14, 12}));
    EXPECT_EQ(Items(DescendantIdTab("left")), (std::vector<int>{13, 14}));
}

TEST_F(Diamond, MembershipQueries)
{
    struct Case {
        const char* what;
        int (*f)(int, int);
        int a, b, expected;
    };
    // Parent and child cover one step, ancestor and descendant one or more: 10 is the parent of 11
    // but only an ancestor of 13. A class is neither its own ancestor nor its own descendant. The
    // order of the arguments counts: IsAncestorOf(10, 14) is 1 and IsAncestorOf(14, 10) is 0.
    const Case cases[] = {
        {"IsParentOf", IsParentOf, 10, 11, 1},     {"IsParentOf", IsParentOf, 10, 13, 0},
        {"IsChildOf", IsChildOf, 13, 12, 1},       {"IsChildOf", IsChildOf, 13, 10, 0},
        {"IsAncestorOf", IsAncestorOf, 10, 14, 1}, {"IsAncestorOf", IsAncestorOf, 10, 10, 0},
        {"IsAncestorOf", IsAncestorOf, 14, 10, 0}, {"IsDescendantOf", IsDescendantOf, 14, 10, 1},
        {"IsDescendantOf", IsDescendantOf, 14, 14, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.f(c.a, c.b), c.expected) << c.what << "(" << c.a << ", " << c.b << ")";
}

TEST_F(Diamond, TerminalDescendantsAppendEachPathsLeaf)
{
    Tableau<int> t;
    TerminalDescendantIdTab(10, t);
    // 14 appears once for each path that leads to it, by 11 and 13 and by 12 and 13. Callers that
    // need distinct classes must remove the duplicates themselves.
    EXPECT_EQ(Items(t), (std::vector<int>{14, 14}));
    TerminalDescendantIdTab(13, t); // appended, not replaced
    EXPECT_EQ(Items(t), (std::vector<int>{14, 14, 14}));
    Tableau<int> none;
    // A terminal class does not list itself, so nothing is added.
    TerminalDescendantIdTab(14, none);
    EXPECT_TRUE(none.empty());
}

TEST_F(Diamond, UpperMultipleParents)
{
    struct Case {
        int c;
        std::vector<int> expected;
    };
    // 13 has two parents and gives them; 14 has the single parent 13 and gives the pair found
    // there. Where no class with several parents is met on the way up, 11 and 12 give themselves,
    // and 10, which has no parent, gives nothing.
    const Case cases[] = {{10, {}}, {11, {11}}, {12, {12}}, {13, {11, 12}}, {14, {11, 12}}};
    for (const Case& c : cases) {
        Tableau<int>* t = GetMetaClass(c.c)->GetUpperMultipleParents();
        EXPECT_EQ(Items(*t), c.expected) << c.c;
        // The table is allocated for the caller, who has to delete it.
        delete t;
    }
}

TEST_F(Diamond, HaveCommonAncestorIgnoresTheKernelClasses)
{
    struct Case {
        int a, b, expected;
    };
    // 1 and 2 share only the kernel class 0, which does not count. 10 has no ancestors, so it
    // shares none with 11, even though it is the parent of 11. A class compared with itself gives
    // 1 when it has an ancestor that counts, as 11 has 10.
    const Case cases[] = {{11, 12, 1}, {13, 14, 1}, {1, 2, 0}, {10, 11, 0}, {11, 11, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(HaveCommonAncestor(c.a, c.b), c.expected) << c.a << ", " << c.b;
}

// The death tests of Diamond, run apart without leak checking.
using DiamondDeathTest = Diamond;

TEST_F(DiamondDeathTest, QueriesOnAClassWithoutMetaclassEndTheRun)
{
    struct Case {
        const char* op;
        // Some of the lambdas capture t by reference and so cannot be plain function pointers.
        std::function<void()> f;
    };
    Tableau<int> t;
    // The first column is the name given in the report, not always the function called.
    // IsTerminalClass is reported as ChildIdTab and HaveCommonAncestor as AncestorIdTab, the
    // lookups they go through.
    const Case cases[] = {
        {"ParentIdTab", [] { ParentIdTab(99); }},
        {"ChildIdTab", [] { ChildIdTab(99); }},
        {"AncestorIdTab", [] { AncestorIdTab(99); }},
        {"AncestorIdTab", [&] { AncestorIdTab(99, t); }},
        {"DescendantIdTab", [] { DescendantIdTab(99); }},
        {"DescendantIdTab", [&] { DescendantIdTab(99, t); }},
        {"TerminalDescendantIds", [&] { TerminalDescendantIdTab(99, t); }},
        {"ChildIdTab", [] { IsTerminalClass(99); }},
        {"IsParentOf", [] { IsParentOf(99, 1); }},
        {"IsChildOf", [] { IsChildOf(99, 1); }},
        {"IsAncestorOf", [] { IsAncestorOf(99, 1); }},
        {"IsDescendantOf", [] { IsDescendantOf(99, 1); }},
        {"AncestorIdTab", [] { HaveCommonAncestor(11, 99); }},
    };
    for (const Case& c : cases)
        ZK_EXPECT_FATAL_REPORT(c.f(), "UnknownEntityClass",
            std::string("symbole 99\n    alors qu'aucune classe ne possède ce symbole. \n    "
            "Le service qui effectue cette tentative est '") +
            c.op + "'.\nCauses typiques");
    // An unknown name becomes symbol -9. The report shows that symbol and also the name asked for,
    // without which the caller could not be traced.
    ZK_EXPECT_FATAL_REPORT(DescendantIdTab("nothing"), "UnknownEntityClass",
        "symbole -9\n    alors qu'aucune classe ne possède ce symbole. \n"
        "    Le service qui effectue cette tentative est "
        "'DescendantIdTab(nothing)'.");
}

TEST(HierarchyDeathTest, MissingParentEndsTheRun)
{
    Z_InstallMetaClasses();
    // Declaring a parent that has no metaclass is accepted. The run ends only when something
    // follows the link from 10 to 9.
    CreateMetaClass(10, "orphan")->SetParentClassId(9);
    ZK_EXPECT_FATAL(SetHierarchy(), "\n!!!============== MetaClassNotYetCreated ==============\n!!! Recherche "
                                    "d'informations sur une classe (de symbole 9) qui n'a pas encore reçu "
                                    "d'instances.\n!!! Opération en cours : MetaClass::SetOneLevelHierarchy !!!");
    // Called directly on the class, each operation meets the same missing parent and puts its own
    // name in the report.
    ZK_EXPECT_FATAL_REPORT(GetMetaClass(10)->SetTotalHierarchy(), "MetaClassNotYetCreated",
        "Opération en cours : SetTotalHierarchy !!!");
    ZK_EXPECT_FATAL_REPORT(delete GetMetaClass(10)->GetUpperMultipleParents(), "MetaClassNotYetCreated",
                    "Opération en cours : GetUpperMultipleParents !!!");
    Tableau<int> t;
    // This time the missing class is a child: 8 is added by hand so that the walk downwards meets
    // it.
    GetMetaClass(0)->AddChildClassId(8);
    ZK_EXPECT_FATAL_REPORT(GetMetaClass(0)->TerminalDescendantIds(t), "MetaClassNotYetCreated",
        "Opération en cours : TerminalDescendantIds !!!");
}

TEST(Hierarchy, DeclaredParentsAndChildren)
{
    // This metaclass is a local and is not in the registry. Declaring relatives only records their
    // symbols, so none of the symbols used here needs a class.
    MetaClass m(7, "m");
    m.AddParentClassId(1);
    m.AddParentClassId(1); // a repeated symbol is appended again
    EXPECT_EQ(Items(m.ParentIds()), (std::vector<int>{1, 1}));
    // Set replaces the whole list where Add appends to it. The two parents given next stay in the
    // order of the arguments, 4 before 2, and are not sorted.
    m.SetParentClassId(3);
    EXPECT_EQ(Items(m.ParentIds()), (std::vector<int>{3}));
    m.SetParentClassIds(4, 2);
    EXPECT_EQ(Items(m.ParentIds()), (std::vector<int>{4, 2}));
    m.AddChildClassId(9);
    EXPECT_EQ(Items(m.ChildIds()), (std::vector<int>{9}));
    EXPECT_TRUE(m.AncestorIds().empty()) << "nothing is computed before SetHierarchy";
    EXPECT_EQ(m.IsHierarchyDone(), 0);
}

TEST(Hierarchy, ChildrenAddedByHandComeFirst)
{
    // SetHierarchy keeps the 5 entered here, does not enter it again when class 5 declares 0 as
    // its parent, and puts 3 after it.
    CreateMetaClass(0, "root")->AddChildClassId(5);
    CreateMetaClass(3, "b")->SetParentClassId(0);
    CreateMetaClass(5, "a")->SetParentClassId(0);
    SetHierarchy();
    EXPECT_EQ(Items(ChildIdTab(0)), (std::vector<int>{5, 3}));
}

TEST(MetaClassInstances, AddAndRemoveCountAndList)
{
    MetaClass* m = CreateMetaClass(3, "machine");
    m->AddInstance(FakeEntity(0));
    m->AddInstance(FakeEntity(1));
    EXPECT_EQ(m->InstanceNumber(), 2);
    EXPECT_EQ(m->InstanceCreation(), 2);
    EXPECT_EQ(m->GetInstance(1), FakeEntity(1));
    // Removal lowers the number to 1 and raises the deletions to 1. The remaining entity moves
    // down from rank 1 to rank 0.
    m->RemoveInstance(FakeEntity(0));
    EXPECT_EQ(m->InstanceNumber(), 1);
    EXPECT_EQ(m->InstanceDeletion(), 1);
    ASSERT_EQ(m->InstanceTab().size(), 1);
    EXPECT_EQ(m->GetInstance(0), FakeEntity(1));
    // The table itself, not a copy: what is written through it is the class's.
    m->InstanceTab()[0] = FakeEntity(2);
    EXPECT_EQ(m->GetInstance(0), FakeEntity(2));
    // Given an argument, InstanceNumber overwrites the count. The count is stored apart from the
    // table, which still has one element here.
    m->InstanceNumber(7);
    EXPECT_EQ(m->InstanceNumber(), 7);
}

// Removal finds an entity wherever it stands (front, back, middle, tables
// of odd and even sizes) and keeps the others in order of registration.
TEST(MetaClassInstances, RemovalAtEveryRankKeepsTheOrder)
{
    // Each rank of each size makes 14 removals in all, each on a new metaclass so that nothing
    // carries over from one case to the next.
    for (int size : {1, 2, 5, 6}) {
        for (int gone = 0; gone < size; ++gone) {
            MetaClass m(3, "machine");
            for (int i = 0; i < size; ++i)
                m.AddInstance(FakeEntity(i));
            m.RemoveInstance(FakeEntity(gone));
            ASSERT_EQ(m.InstanceTab().size(), size - 1) << size << " " << gone;
            // Counts the survivors only: with size 5 and entity 2 gone, ranks 0 to 3 must hold
            // entities 0, 1, 3 and 4.
            int rank = 0;
            for (int i = 0; i < size; ++i) {
                if (i != gone) {
                    EXPECT_EQ(m.GetInstance(rank++), FakeEntity(i)) << size << " " << gone;
                }
            }
        }
    }
}

// Additions and removals in every order (oldest first, newest first, at
// random, many between two reads) leave the table exactly as removing from
// a plain list would: the live entities in order of registration.
TEST(MetaClassInstances, RemovalsInAnyOrderKeepTheOthersInOrderOfRegistration)
{
    // Gives each entity its own address. 20 rounds of 150 additions use 3000 of the 4096, so none
    // is registered twice.
    static char storage[4096];
    auto entity = [](int i) { return reinterpret_cast<BasicEntity*>(&storage[i]); };
    struct Pattern {
        const char* name;
        // How many removals pile up before the table is compared again. 1 compares after each
        // removal, larger values test many removals settled by one read.
        int removalsBetweenReads;
        int pick; // 0 oldest, 1 newest, 2 at random
    };
    const Pattern patterns[] = {
        {"oldest first", 1, 0}, {"oldest first, 50 between reads", 50, 0},
        {"newest first", 7, 1}, {"at random", 1, 2},
        {"at random, 40 between reads", 40, 2},
    };
    for (const Pattern& p : patterns) {
        MetaClass m(3, "machine");
        std::vector<BasicEntity*> expected;
        int next = 0;
        unsigned seed = 12345;
        // The fixed seed gives the same choices on each run, so a failure can be repeated. The
        // shift drops the lowest bits, which vary least in a generator of this kind. n must be
        // above 0, which the loop below ensures by stopping when expected is empty.
        auto random = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
        };
        for (int round = 0; round < 20; ++round) {
            for (int i = 0; i < 150 && next < 4096; ++i) {
                m.AddInstance(entity(next));
                expected.push_back(entity(next++));
            }
            // An even round adds 150 and removes 100, an odd one adds and removes 150. The table
            // therefore gains 50 every second round and holds 500 entities after the twentieth.
            int removals = round % 2 == 0 ? 100 : 150; // the last rounds empty the table
            for (int r = 0; r < removals && !expected.empty(); ++r) {
                int k = p.pick == 0 ? 0 : p.pick == 1 ? static_cast<int>(expected.size()) - 1
                                                      : random(static_cast<int>(expected.size()));
                // Must precede the erase, after which rank k of expected holds another entity or
                // none.
                m.RemoveInstance(expected[k]);
                expected.erase(expected.begin() + k);
                // With 40 between reads, the table is compared after 40, 80 and, in odd rounds,
                // 120 removals. The removals left over are checked by a later read.
                if ((r + 1) % p.removalsBetweenReads != 0)
                    continue;
                // The size is asserted first because GetInstance ends the run for a rank past the
                // end of the table.
                ASSERT_EQ(m.Instances().size(), static_cast<int>(expected.size())) << p.name;
                for (int i = 0; i < static_cast<int>(expected.size()); ++i)
                    ASSERT_EQ(m.GetInstance(i), expected[i]) << p.name << " rank " << i;
            }
            // The count has to be right even when the last removals of the round were not followed
            // by a read.
            EXPECT_EQ(m.InstanceNumber(), static_cast<int>(expected.size())) << p.name;
        }
        // Covers the removals since the last comparison: for the pattern with 40 between reads,
        // the last 30 of the final round.
        ASSERT_EQ(m.Instances().size(), static_cast<int>(expected.size())) << p.name;
        for (int i = 0; i < static_cast<int>(expected.size()); ++i)
            EXPECT_EQ(m.Instances()[i], expected[i]) << p.name << " rank " << i;
    }
}

// A caller that keeps the table itself (as the entity lists hand it out)
// sees every removal at once, wherever the entity stood.
TEST(MetaClassInstances, ATableHandedOutLosesEachRemovedEntityAtOnce)
{
    static char storage[200];
    auto entity = [](int i) { return reinterpret_cast<BasicEntity*>(&storage[i]); };
    MetaClass m(3, "machine");
    for (int i = 0; i < 200; ++i)
        m.AddInstance(entity(i));
    m.RemoveInstance(entity(100)); // a hole, closed when the table is handed out
    // The reference is taken once and the checks of the contents below go through it, without
    // asking the metaclass again. A removal therefore has to change this very table, and at once.
    Tableau<BasicEntity*>& kept = m.InstanceTab();
    ASSERT_EQ(kept.size(), 199);
    EXPECT_EQ(kept[100], entity(101));
    m.RemoveInstance(entity(0));
    ASSERT_EQ(kept.size(), 198);
    EXPECT_EQ(kept[0], entity(1));
    m.RemoveInstance(entity(150));
    ASSERT_EQ(kept.size(), 197);
    // Entities 0 and 100 are already gone, so 150 stood at rank 148 and its successor 151 takes
    // that place.
    EXPECT_EQ(kept[148], entity(151));
    // The loop ends only because each removal shortens the table that kept refers to before the
    // next test of its size.
    while (kept.size() > 0)
        m.RemoveInstance(kept[0]);
    EXPECT_EQ(m.InstanceNumber(), 0);
}

TEST(MetaClassInstancesDeathTest, ClassWithoutInstanceTableOnlyCounts)
{
    // The last argument gives the class no instance table. With no list to search, removing an
    // entity that was never added is no error here, unlike in a class that has a table.
    MetaClass* m = CreateMetaClass(0, "basicEntity", 1, 0);
    m->AddInstance(FakeEntity(0));
    m->RemoveInstance(FakeEntity(0));
    m->RemoveInstance(FakeEntity(1)); // never added: still only counted
    EXPECT_EQ(m->InstanceCreation(), 1);
    EXPECT_EQ(m->InstanceDeletion(), 2);
    // One creation and two deletions leave 0 and not -1: the number does not go below zero.
    EXPECT_EQ(m->InstanceNumber(), 0);
    EXPECT_TRUE(m->InstanceTab().empty());
    ZK_EXPECT_FATAL(m->GetInstance(0), "\n!!!============== EmptyInstanceListForMetaClass ==============\n!!! "
                                       "Tentative d'accès à l'élément de rang 0 pour la classe de symbole '0'");
}

TEST(MetaClassInstancesDeathTest, RemovingAnAbsentInstanceEndsTheRun)
{
    MetaClass* m = CreateMetaClass(3, "machine");
    m->AddInstance(FakeEntity(0));
    // This class has an instance table, so the entity must be found there to be removed. A list
    // that holds only other entities ends the run.
    ZK_EXPECT_FATAL(m->RemoveInstance(FakeEntity(1)), "\n!!!============== InexistantInstance ==============");
}

TEST(MetaClassInstancesDeathTest, GetInstanceOutsideTheTableEndsTheRun)
{
    Z_InstallMetaClasses();
    MetaClass* m = CreateMetaClass(3, "machine");
    // With the kernel's metaclasses installed, the report shows symbol 3 as the word
    // ZK_ENTITYSPEC. The name given to CreateMetaClass does not appear in it.
    ZK_EXPECT_FATAL_REPORT(m->GetInstance(0), "EmptyInstanceListForMetaClass",
        "Tentative d'accès à l'élément de rang 0 pour la classe de symbole "
        "'ZK_ENTITYSPEC'\n    alors que la liste est vide.\n    Survient "
        "notamment pour la classe Entity et ses ascendantes.");
    m->AddInstance(FakeEntity(0));
    // An empty list has a report of its own. Once it holds one element, rank 1 is an ordinary
    // index error that states the index and the size.
    ZK_EXPECT_FATAL_REPORT(m->GetInstance(1), "TabIndexOutOfRange",
        "\n!!! Dans 'MetaClass::GetInstance', accès à l'indice 1 d'un tableau de "
        "1 élément(s)");
}

TEST(MetaClassInstances, RemoveInstanceTracesUnderTheNewDelSwitch)
{
    MetaClass* m = CreateMetaClass(3, "machine");
    m->AddInstance(FakeEntity(0));
    EXPECT_EQ(zk_test::CaptureStdout([&] { m->RemoveInstance(FakeEntity(0)); }), "");
    // The first removal took the entity out, and removing an absent one ends the run, so it is
    // added again before the traced removal.
    m->AddInstance(FakeEntity(0));
    g_ZK_TraceNewDelMode = 1;
    std::string e = Address(FakeEntity(0));
    EXPECT_EQ(zk_test::CaptureStdout([&] { m->RemoveInstance(FakeEntity(0)); }),
              "\nMetaClass " + Address(m) + " (machine)::RemoveInstance " + e +
                  " \nsortie MetaClass(machine)::RemoveInstance " + e + " ");
}

TEST(MetaClassCopy, AssignmentKeepsNameAndHierarchy)
{
    // The source gets values that a new metaclass does not have: counts of 1, 2 and 1 and both
    // flags at 0. A field left out of the copy would then show in the target.
    MetaClass source(4, "source");
    source.AddInstance(FakeEntity(0));
    source.AddInstance(FakeEntity(1));
    source.RemoveInstance(FakeEntity(0));
    source.UserInstantiable(0);
    // Comes after the additions, since a class without an instance table only counts its entities
    // and would leave no table to compare.
    source.ExistsInstanceTab(0);
    source.AddParentClassId(1);
    MetaClass target(9, "target");
    target.AddParentClassId(2);
    // Copies the symbol, the counts, the instance table and the flags, but neither the name nor
    // the declared parents. The target ends with symbol 4, still named "target" and still with
    // parent 2.
    target = source;
    EXPECT_EQ(target.ClassId(), 4);
    EXPECT_STREQ(target.ClassName(), "target");
    EXPECT_EQ(target.InstanceNumber(), 1);
    EXPECT_EQ(target.InstanceCreation(), 2);
    EXPECT_EQ(target.InstanceDeletion(), 1);
    ASSERT_EQ(target.InstanceTab().size(), 1);
    EXPECT_EQ(target.InstanceTab()[0], FakeEntity(1));
    EXPECT_EQ(target.IsUserInstantiable(), 0);
    EXPECT_EQ(target.ExistsInstanceTab(), 0);
    EXPECT_EQ(Items(target.ParentIds()), (std::vector<int>{2}));
}

TEST(MetaClassCopy, DefaultMetaClass)
{
    // Without arguments the symbol is -9, the same mark as an empty slot of gMetaClassIdTab, and
    // both flags are 1. Symbol and name can be given later through the overloads that take an
    // argument.
    MetaClass m;
    EXPECT_EQ(m.ClassId(), -9);
    EXPECT_STREQ(m.ClassName(), "");
    EXPECT_EQ(m.InstanceNumber(), 0);
    EXPECT_EQ(m.IsUserInstantiable(), 1);
    EXPECT_EQ(m.ExistsInstanceTab(), 1);
    m.ClassId(3);
    m.ClassName("named");
    EXPECT_EQ(m.ClassId(), 3);
    EXPECT_STREQ(m.ClassName(), "named");
}

TEST(DisplayClasses, ListsEveryClassFromSlotOne)
{
    Z_InstallMetaClasses();
    CreateMetaClass(4, "atelier");
    CreateMetaClass(5, "machine")->SetParentClassId(4);
    SetHierarchy();
    // Slot 0 gets no block of its own, though basicEntity is named as the parent of class 1, and
    // the empty slot 3 is passed over.
    std::string text = zk_test::CaptureStdout(DisplayClasses);
    const std::string rule = "\n-------------------------------------";
    // Each line begins with its line break, so the text does not end with one. A class without
    // parents or children keeps both lines, with nothing after the colon and space.
    EXPECT_EQ(text,
              rule +
                  "\nsymbole de classe                : 1"
                  "\nnom de classe                    : descriptedEntity"
                  "\nnombre d'instances               : 0"
                  "\nnom (symbole) des classes m\xE8re   : basicEntity (0) "
                  "\nnom (symbole) des classes fille  : entity (2) " +
                  rule +
                  "\nsymbole de classe                : 2"
                  "\nnom de classe                    : entity"
                  "\nnombre d'instances               : 0"
                  "\nnom (symbole) des classes mère   : descriptedEntity (1) "
                  "\nnom (symbole) des classes fille  : " +
                  rule +
                  "\nsymbole de classe                : 4"
                  "\nnom de classe                    : atelier"
                  "\nnombre d'instances               : 0"
                  "\nnom (symbole) des classes mère   : "
                  "\nnom (symbole) des classes fille  : machine (5) " +
                  rule +
                  "\nsymbole de classe                : 5"
                  "\nnom de classe                    : machine"
                  "\nnombre d'instances               : 0"
                  "\nnom (symbole) des classes mère   : atelier (4) "
                  "\nnom (symbole) des classes fille  : ");
}

TEST(DisplayClasses, ListsNothingForClassZeroAlone)
{
    // Only slot 0 is filled and the listing starts at slot 1, so not even the separating rule is
    // written.
    CreateMetaClass(0, "basicEntity", 1, 0);
    EXPECT_EQ(zk_test::CaptureStdout(DisplayClasses), "");
}
