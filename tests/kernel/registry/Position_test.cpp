/*
 * Pins down the searches over a Tableau: each answers the zero-based index of the first matching
 * slot, or -9 when none matches. What counts as a match depends on the type of the key: value for
 * ints, content for texts, identity for objects, and class or instance name for entities.
 * GetPositionAncestor also accepts a slot holding an ancestor of the class sought.
 */
#include "kernel/attributes/StructureMonitor.h"
#include "kernel/engine/CoreMethod.h"
#include "kernel/registry/BasicEntityFixture_test.h"
#include "kernel/registry/EntityLookup.h"

using namespace zk_test;

TEST(GetPosition, IntsTextsAndEmptyTables)
{
    Tableau<int> ints;
    EXPECT_EQ(GetPosition(ints, 3), -9);
    for (int x : {4, 3, 7, 3})
        ints.push_back(x);
    // The table is 4, 3, 7, 3, so the value 3 sits at 1 and 3 and the lower index is answered.
    EXPECT_EQ(GetPosition(ints, 3), 1);
    EXPECT_EQ(GetPosition(ints, 7), 2);
    EXPECT_EQ(GetPosition(ints, 5), -9);

    char a[] = "press";
    char b[] = "drill";
    char c[] = "press"; // same text, another buffer
    Tableau<char*> texts;
    texts.push_back(a);
    texts.push_back(b);
    EXPECT_EQ(GetPosition(texts, c), 0);
    EXPECT_EQ(GetPosition(texts, "drill"), 1);
    EXPECT_EQ(GetPosition(texts, "Drill"), -9); // exact, case included
}

TEST_F(EntityWorld, GetPositionOfEntitiesByIdentityClassAndName)
{
    BasicEntity* a = new Thing(LATHE);
    BasicEntity* b = new Thing(DRILL);
    BasicEntity* c = new Thing(LATHE);
    BasicEntity* outside = new Thing(DRILL);
    // Slot 0 is null on purpose: the searches by class and by name have to pass over it to reach
    // the entities behind it.
    Tableau<BasicEntity*> t;
    t.push_back(nullptr);
    t.push_back(a);
    t.push_back(b);
    t.push_back(c);
    // The lathes sit at 1 and 3, so the class search answers 1 while the search for object c
    // answers 3. The cast gives the null a pointer type, which selects the search by object.
    struct Case {
        const char* what;
        int got;
        int expected;
    } cases[] = {
        {"object", GetPosition(t, c), 3},
        {"null object", GetPosition(t, static_cast<BasicEntity*>(nullptr)), 0},
        {"absent object", GetPosition(t, outside), -9},
        {"class symbol", GetPosition(t, LATHE), 1},
        {"class symbol of none", GetPosition(t, MACHINE), -9},
        {"instance name", GetPosition(t, "drill_2"), 2},
        {"absent name", GetPosition(t, "drill_9"), -9},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.got, k.expected) << k.what;
    // A derived pointer searches a table of base pointers.
    Thing* derived = static_cast<Thing*>(b);
    EXPECT_EQ(GetPosition(t, derived), 2);
}

TEST_F(EntityWorld, GetPositionOfOtherObjectsByIdentity)
{
    StructureMonitor first("first");
    StructureMonitor second("second");
    // Index 1 holds only if no other monitor was registered before these two.
    EXPECT_EQ(GetPosition(*StructureMonitor::mpInstanceTab, &second), 1);
    Tableau<Method*> methods = first.MethodTab();
    EXPECT_EQ(GetPosition(methods, first.GetMethod(49)), 1);
    // The same method number in the other monitor is a different object, so it is not found.
    EXPECT_EQ(GetPosition(methods, second.GetMethod(49)), -9);
}

TEST_F(EntityWorld, GetPositionAncestorTakesTheFirstItemThatIsTheClassOrAnAncestor)
{
    // Drill is unrelated to lathe; machine is the parent of lathe.
    struct Case {
        std::vector<int> slots;
        int k;
        int expected;
    } cases[] = {
        {{DRILL, MACHINE}, LATHE, 1},
        {{MACHINE, LATHE}, LATHE, 0}, // the ancestor before the exact match wins
        {{LATHE, MACHINE}, LATHE, 0},
        {{DRILL, LINE}, LATHE, -9},
        {{}, LATHE, -9},
        {{MINI_LATHE}, LATHE, -9}, // a descendant is no match
    };
    for (const Case& c : cases) {
        Tableau<int> t;
        for (int s : c.slots)
            t.push_back(s);
        EXPECT_EQ(GetPositionAncestor(t, c.k), c.expected) << c.slots.size() << " " << c.k;
    }
}
