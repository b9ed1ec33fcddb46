/*
 * Checks what a basic entity does from its creation to its deletion, by building small structures
 * and reading back class tables, names, counters and captured output. EntityWorld supplies fresh
 * classes and a simulation; EntityCopies adds a line holding a lathe and a drill and plugged into
 * a workshop, which the copy and destruction tests then alter. Expected names such as lathe_1
 * depend on the entity counter starting anew for each test, so one more creation shifts the
 * literals after it. Trace flags and the current simulation are globals: a test that sets a flag
 * sets it back, as later output is compared too. After a change of structure, StructureViolation
 * gets the whole group of live entities, since it reports a link that leads outside the group.
 */
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/attributes/StructureMonitor.h"
#include "kernel/io/EntityInstanceOS.h"
#include "kernel/registry/BasicEntityFixture_test.h"
#include "kernel/registry/Teardown.h"
#include "platform/Pool.h"

using namespace zk_test;

// --- identity and registration ------------------------------------------------------

TEST_F(EntityWorld, FirstEntityOfTheProcessIsBasicEntity1)
{
    BasicEntity* e = new BasicEntity();
    EXPECT_EQ(e->InstanceNumber(), 1);
    EXPECT_STREQ(e->InstanceName(), "basicEntity_1");
    EXPECT_EQ(e->EntityType(), 0);
    EXPECT_EQ(e->ClassSymbol(), 0);
    EXPECT_EQ(e->ClassId(), 0);
    EXPECT_STREQ(e->ClassName(), "basicEntity");
    // With no element class declared the answer is -9, since 0 is itself a class symbol. The
    // fixture's Lists reads the same value as "not found".
    EXPECT_EQ(e->ElementClassId(), -9);
    EXPECT_EQ(e->HasComponents(), 0);
    EXPECT_EQ(e->GetSuperEntity(), nullptr);
    EXPECT_EQ(e->GetEntityInstanceOS(), nullptr);
    EXPECT_EQ(e->GetSimulation(), nullptr);
    EXPECT_EQ(e->GetOutputFile(), nullptr);
    // The static counter holds the last number given, not the next one: after one creation it
    // reads 1.
    EXPECT_EQ(BasicEntity::mInstanceNumber, 1);
    delete e;
}

TEST_F(EntityWorld, InstanceNumbersOnlyGrowAndAreNeverReused)
{
    BasicEntity* a = new BasicEntity();
    BasicEntity* b = new BasicEntity();
    delete a;
    BasicEntity* c = new Thing(LATHE);
    EXPECT_EQ(b->InstanceNumber(), 2);
    EXPECT_EQ(c->InstanceNumber(), 3);
    // The number comes from one counter shared by all the classes: this is the first lathe but the
    // third entity, so it is lathe_3. Deleting number 1 beforehand does not bring that number
    // back.
    EXPECT_STREQ(c->InstanceName(), "lathe_3");
    delete b;
    delete c;
}

TEST_F(EntityWorld, CreationClockIsTheClockOfTheCurrentSimulation)
{
    // The clock is set before the construction because the entity takes its stamp while it is
    // being built; moving the clock later would not change the stamp.
    pCurrentSim->Clock(42);
    BasicEntity e;
    EXPECT_EQ(Peek::CreationClock(&e), 42);
}

TEST_F(EntityWorld, EntityOfADerivedClassIsRegisteredInEachClassOfItsChainAndLeavesThemAll)
{
    BasicEntity* e = new Thing(MINI_LATHE);
    EXPECT_STREQ(e->InstanceName(), "miniLathe_1");
    EXPECT_EQ(e->ClassSymbol(), MINI_LATHE);
    // Thing registers in 10, then 11, then 13, and skips 0 because the BasicEntity constructor has
    // already registered it there. Counting exactly 1 in each table also shows that no level
    // registered it twice.
    for (int symbol : {MACHINE, LATHE, MINI_LATHE}) {
        EXPECT_TRUE(Lists(symbol, e)) << symbol;
        EXPECT_EQ(Instances(symbol), 1) << symbol;
    }
    EXPECT_EQ(Instances(DRILL), 0);
    // Class 0 keeps no table but counts.
    EXPECT_EQ(GetMetaClass(0)->InstanceCreation(), 1);

    // A single delete has to undo each registration of the chain. A table left out would keep a
    // pointer to a dead entity, so the loop checks both the table size and the deletion counter of
    // each class.
    delete e;
    for (int symbol : {MACHINE, LATHE, MINI_LATHE}) {
        EXPECT_EQ(Instances(symbol), 0) << symbol;
        EXPECT_EQ(GetMetaClass(symbol)->InstanceDeletion(), 1) << symbol;
    }
    EXPECT_EQ(GetMetaClass(0)->InstanceDeletion(), 1);
}

TEST_F(EntityWorld, IsInstanceOfAnswersForTheClassAndItsAncestorsOnly)
{
    Thing e(LATHE);
    // The answers go up the hierarchy only: a lathe is a machine (1) but not a miniLathe (0),
    // although that class derives from its own. The direct form is 1 for the entity's own class
    // alone.
    struct Case {
        int symbol;
        int instanceOf;
        int direct;
    } cases[] = {{LATHE, 1, 1}, {MACHINE, 1, 0}, {0, 1, 0}, {MINI_LATHE, 0, 0}, {DRILL, 0, 0}, {LINE, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(e.IsInstanceOf(c.symbol), c.instanceOf) << c.symbol;
        EXPECT_EQ(e.IsDirectInstanceOf(c.symbol), c.direct) << c.symbol;
    }
    // Ancestors come nearest first and leave out the class itself: for a lathe, 10 then 0. Thing
    // relies on this order when it walks the table backwards to register the highest ancestor
    // first.
    Tableau<int> ancestors = e.AncestorIds();
    ASSERT_EQ(ancestors.size(), 2);
    EXPECT_EQ(ancestors[0], MACHINE);
    EXPECT_EQ(ancestors[1], 0);
    Tableau<int> into;
    e.AncestorIds(into);
    EXPECT_TRUE(into.sameElements(ancestors));
    EXPECT_EQ(e.ParentIds().size(), 1);
    EXPECT_EQ(e.ParentIds()[0], MACHINE);
}

// An entity holds its rank in the first table that registered it; its
// other tables, and tables handed out to callers, find it by address. Made
// and deleted in every order (oldest first, newest first, at random, tables
// handed out on the way, copies, which register their ancestors first), the
// entities leave every table of their chain in order of registration.
TEST_F(EntityWorld, EntitiesLeaveEveryTableOfTheirChainInOrderOfRegistration)
{
    const int classes[] = {STRANGER, MINI_LATHE, DRILL, MACHINE, LATHE};
    const int tables[] = {MACHINE, LATHE, DRILL, MINI_LATHE, STRANGER};
    struct Pattern {
        const char* name;
        int pick;       // 0 oldest, 1 newest, 2 at random
        int handOutAt;  // round at which every table is handed out, -1 never
        bool copies;    // every other entity a copy of the one before it
    };
    const Pattern patterns[] = {
        {"oldest first", 0, -1, false}, {"newest first", 1, -1, false}, {"at random", 2, -1, false},
        {"at random, with copies", 2, -1, true}, {"at random, tables handed out", 2, 3, false},
        {"oldest first, with copies, tables handed out", 0, 5, true},
    };
    for (const Pattern& p : patterns) {
        std::vector<BasicEntity*> alive; // in order of creation
        // The seed restarts for each pattern, so a failing pattern removes the same ranks again on
        // the next run, whatever ran before it.
        unsigned seed = 2024;
        auto random = [&seed](int n) {
            // Unsigned arithmetic wraps without undefined behaviour. The shift drops the low bits,
            // which repeat quickly in a generator of this form. The argument n must be above zero,
            // which the emptiness test in the removal loop ensures.
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
        };
        // The vector alive serves as the model: filtered by IsInstanceOf, it gives the content and
        // the order each table should have. The lambda returns nothing because ASSERT needs a void
        // function; a failure ends this check, not the test.
        auto check = [&](const std::string& when) {
            for (int t : tables) {
                std::vector<BasicEntity*> expected;
                for (BasicEntity* e : alive)
                    if (e->IsInstanceOf(t))
                        expected.push_back(e);
                MetaClass* m = GetMetaClass(t);
                ASSERT_EQ(m->InstanceNumber(), static_cast<int>(expected.size())) << p.name << when << t;
                // Read through Instances, not InstanceTab: the latter hands the table out, and the
                // patterns marked -1 are meant to run without that ever happening.
                const Tableau<BasicEntity*>& held = m->Instances();
                ASSERT_EQ(held.size(), static_cast<int>(expected.size())) << p.name << when << t;
                for (int i = 0; i < held.size(); ++i)
                    ASSERT_EQ(held[i], expected[i]) << p.name << when << " class " << t << " rank " << i;
            }
        };
        int made = 0;
        for (int round = 0; round < 8; ++round) {
            // The returned tables are dropped; the call is made for its effect on the class. It
            // comes at the start of round 3 or 5, when entities are already registered, so
            // removals before and after a hand-out are both covered.
            if (round == p.handOutAt)
                for (int t : tables)
                    GetMetaClass(t)->InstanceTab();
            for (int i = 0; i < 120; ++i, ++made) {
                // A round makes 120 entities, an even number, so it starts with an even made and
                // alive.back() is the entity made just before, even after a round that emptied the
                // vector. With copies on, the even values still reach all five classes: 0, 2, 4, 6
                // and 8 pick ranks 0, 2, 4, 1 and 3.
                if (p.copies && made % 2 == 1)
                    alive.push_back(new BasicEntity(*alive.back()));
                else
                    alive.push_back(new Thing(classes[made % 5]));
            }
            // Rounds 0 to 5 each add 120 and remove 90, leaving 30 more alive: 180 after round 5.
            // Round 6 then empties 300 entities and round 7 empties 120, so tables are also
            // refilled after having been empty.
            int removals = round < 6 ? 90 : static_cast<int>(alive.size()); // the last rounds empty the tables
            for (int r = 0; r < removals && !alive.empty(); ++r) {
                int n = static_cast<int>(alive.size());
                int k = p.pick == 0 ? 0 : p.pick == 1 ? n - 1 : random(n);
                delete alive[k];
                // Erasing shifts the later entries down without reordering them, so the vector
                // stays in order of creation. A swap with the last entry would be quicker but
                // would spoil the order that check compares against.
                alive.erase(alive.begin() + k);
                if (r % 30 == 29)
                    check(" round " + std::to_string(round));
            }
            check(" end of round " + std::to_string(round));
        }
        EXPECT_TRUE(alive.empty()) << p.name;
    }
}

// The death tests of EntityWorld, run apart without leak checking.
using EntityWorldDeathTest = EntityWorld;

TEST_F(EntityWorldDeathTest, IsInstanceOfASymbolWithoutClassEndsTheRun)
{
    Thing e(LATHE);
    ZK_EXPECT_FATAL_REPORT(e.IsInstanceOf(77), "UnknownEntityClass",
        "Le service qui effectue cette tentative est 'IsInstanceOf' sur 'lathe_1'");
}

TEST_F(EntityWorldDeathTest, SetMetaClassOfAnUnknownSymbolEndsTheRun)
{
    BasicEntity e;
    ZK_EXPECT_FATAL_REPORT(e.SetMetaClass(99), "UnknownEntityClass",
        "tentative est 'SetMetaClass' sur 'basicEntity_1'");
}

TEST_F(EntityWorldDeathTest, RemoveInstanceFromClassReportsBadSymbols)
{
    BasicEntity e;
    // Three different reports are told apart here: a negative symbol is a bad specification, 55 is
    // well formed but has no class, and 10 has a class whose table lacks this entity.
    ZK_EXPECT_FATAL(e.RemoveInstanceFromClass(-1), zk_test::Banner("BadEntityClassSpecification"));
    ZK_EXPECT_FATAL_REPORT(e.RemoveInstanceFromClass(55), "UnknownEntityClass",
        "'RemoveInstanceFromClass' sur 'basicEntity_1'");
    // Class 10 keeps a table that does not list this entity.
    ZK_EXPECT_FATAL_REPORT(e.RemoveInstanceFromClass(MACHINE), "InexistantInstance", "MetaClass::RemoveInstance");
}

TEST_F(EntityWorldDeathTest, ClassSymbolAndClassNameSettersActOnTheClass)
{
    Thing a(DRILL);
    Thing b(DRILL);
    static char name[] = "borer";
    a.ClassName(name);
    EXPECT_STREQ(b.ClassName(), "borer");
    // EXPECT_EQ on a char pointer compares addresses where EXPECT_STREQ compares text: the class
    // goes on using the caller's array. The array is therefore static, to outlast this body, and
    // not const, as the setter takes a plain char pointer.
    EXPECT_EQ(GetClassName(DRILL), name);
    ZK_EXPECT_FATAL_REPORT(a.ClassSymbol(-3), "BadEntityClassSpecification", "'ClassSymbol' sur 'drill_1'");
}

// A default name is composed when it is first read; whenever that is, it
// reads as the registration that gave it would have written it: after the
// class of that registration, with the entity's own number.
namespace {

// Registers the entity level by level as Thing does, and reads its name
// after each level.
class ReadingThing : public BasicEntity {
public:
    ReadingThing(int symbol, std::vector<std::string>& names)
    {
        Tableau<int> chain = AncestorIdTab(symbol);
        // Running down to -1 adds the entity's own class as a last step after its ancestors. For a
        // miniLathe the levels are 0 (skipped), 10, 11 and then, at -1, 13.
        for (int i = chain.size() - 1; i >= -1; --i) {
            int level = i >= 0 ? chain[i] : symbol;
            if (level == 0)
                continue;
            SetMetaClass(level);
            AddInstanceToClass();
            // Reading here composes the name in the middle of the chain. The next registration has
            // to replace a name already composed, not only one still pending, or each level would
            // go on reading as the first.
            names.push_back(InstanceName());
        }
    }
};

// The entities a test made, deleted last made first at its end.
std::vector<BasicEntity*> gMade;

// Returns its argument so that a creation can be wrapped in place and its name read in the same
// expression, while the entity stays alive for the rows that follow.
BasicEntity* Made(BasicEntity* e)
{
    gMade.push_back(e);
    return e;
}

void DeleteMade()
{
    for (auto it = gMade.rbegin(); it != gMade.rend(); ++it)
        delete *it;
    // Emptied so that a later call in the same process does not delete the same entities again.
    gMade.clear();
}

} // namespace

TEST_F(EntityWorld, ADefaultNameReadsAsItsRegistrationWroteIt)
{
    // Static so that the lambdas below can use it without a capture, and so that it stays valid as
    // long as the class is named by it.
    static char borer[] = "borer";
    static const std::string longName(40, 'k');
    CreateMetaClass(40, longName.c_str())->SetParentClassId(0);
    SetHierarchy();
    struct Case {
        const char* what;
        std::function<std::string()> name; // makes entities and reads one name
        std::string expected;
    } cases[] = {
        {"a basic entity", [] { return std::string(Made(new BasicEntity())->InstanceName()); }, "basicEntity_1"},
        {"the end of a chain", [] { return std::string(Made(new Thing(MINI_LATHE))->InstanceName()); },
         "miniLathe_2"},
        {"a name longer than the inline buffer", [] { return std::string(Made(new Thing(40))->InstanceName()); },
         longName + "_3"},
        {"an entity read after later ones were made",
         [] {
             BasicEntity* first = Made(new Thing(LATHE));
             Made(new Thing(DRILL));
             return std::string(first->InstanceName());
         },
         "lathe_4"},
        {"its class renamed after its registration",
         [] {
             BasicEntity* drill = Made(new Thing(DRILL));
             // The name has not been read when its class is renamed, so the old class name has to
             // be kept for it: drill_6, not borer_6. The next row reads borer_7 because that drill
             // registers after the renaming.
             GetMetaClass(DRILL)->ClassName(borer);
             return std::string(drill->InstanceName());
         },
         "drill_6"},
        {"an entity of the renamed class", [] { return std::string(Made(new Thing(DRILL))->InstanceName()); },
         "borer_7"},
        {"its class changed without registration",
         [] {
             BasicEntity* lathe = Made(new Thing(LATHE));
             // Changing the class without registering leaves the name alone, since a default name
             // belongs to the last registration and not to the class the entity has when it is
             // read.
             lathe->SetMetaClass(MACHINE);
             std::string name = lathe->InstanceName();
             lathe->SetMetaClass(LATHE); // as it was, for its deletion
             return name;
         },
         "lathe_8"},
        {"a copy", [] { return std::string(Made(new BasicEntity(*Made(new Thing(LATHE))))->InstanceName()); },
         "lathe_10"},
        {"the source of a copy",
         [] {
             BasicEntity* source = Made(new Thing(LATHE));
             Made(new BasicEntity(*source));
             return std::string(source->InstanceName());
         },
         "lathe_11"},
        {"its own name given back",
         [] {
             BasicEntity* e = Made(new Thing(MACHINE));
             // The argument points into the entity's own name, so the setter reads from the
             // storage it is about to write.
             e->SetInstanceName(e->InstanceName());
             return std::string(e->InstanceName());
         },
         "machine_13"},
        {"a name given before any reading",
         [] {
             BasicEntity* e = Made(new Thing(MACHINE));
             e->SetInstanceName("press");
             return std::string(e->InstanceName());
         },
         "press"},
        {"a default name given before any reading",
         [] {
             BasicEntity* e = Made(new Thing(MACHINE));
             e->SetInstanceName("station", 3);
             return std::string(e->InstanceName());
         },
         "station_3"},
    };
    // The rows run in order on one counter, and their numbers depend on it. A copy uses two
    // numbers: source 9 and copy 10, then source 11 and copy 12. The entities renamed press and
    // station still use 14 and 15, so the lathe made after the loop is 16. Adding or moving a row
    // changes the expected names after it.
    for (const Case& c : cases)
        EXPECT_EQ(c.name(), c.expected) << c.what;
    // The same text at the same place from one reading to the next.
    BasicEntity* e = Made(new Thing(LATHE));
    char* first = e->InstanceName();
    EXPECT_EQ(e->InstanceName(), first);
    EXPECT_STREQ(first, "lathe_16");
    GetMetaClass(DRILL)->ClassName("drill");
    DeleteMade();
}

TEST_F(EntityWorld, EachLevelOfAChainReadsItsOwnClassName)
{
    std::vector<std::string> names;
    ReadingThing e(MINI_LATHE, names);
    EXPECT_EQ(names, (std::vector<std::string>{"machine_1", "lathe_1", "miniLathe_1"}));
    EXPECT_STREQ(e.InstanceName(), "miniLathe_1");
}

TEST_F(EntityWorld, ANameNeverReadIsFoundByNameAndTraced)
{
    Thing line(LINE);
    line.ElementClassId(MACHINE);
    Thing a(LATHE);
    Thing b(DRILL);
    line.AddElement(&a);
    line.AddElement(&b);
    // The line is 1, the lathe 2 and the drill 3. Nobody has read these names yet, so the search
    // itself has to bring the pending ones into being to compare them.
    EXPECT_EQ(line.GetNamedElement("drill_3"), &b);
    BasicEntity* unread = new Thing(MACHINE);
    g_ZK_TraceNewDelMode = 1;
    // The name is first needed while the entity is being destroyed, when the trace prints it; it
    // must still come out as machine_4.
    std::string gone = CaptureStdout([&] { delete unread; });
    g_ZK_TraceNewDelMode = 0;
    EXPECT_NE(gone.find("\n-Destruction de l'entité basique machine_4 0x"), std::string::npos) << gone;
}

TEST_F(EntityWorld, AnEntityWithAnOutputRecordIsNamedAtItsRegistration)
{
    EntityInstanceOS record(0, nullptr);
    BasicEntity e;
    Peek::SetRecord(&e, &record);
    e.SetMetaClass(STRANGER);
    e.AddInstanceToClass(0);
    // With a record attached, the name cannot wait for a first reading: the record holds it right
    // after the registration, though InstanceName was never called on the entity.
    EXPECT_STREQ(record.GetEntityInstanceName(), "stranger_1");
    Peek::SetRecord(&e, nullptr);
    // A record attached after the registration does not take the pending
    // name when it is read, as it would not have taken the name given then.
    BasicEntity f;
    EntityInstanceOS late(0, nullptr);
    Peek::SetRecord(&f, &late);
    EXPECT_STREQ(f.InstanceName(), "basicEntity_2");
    EXPECT_STREQ(late.GetEntityInstanceName(), "");
    // Locals die in reverse order, so late goes before f. A dying entity writes its deletion clock
    // into its record, so the record has to be detached while it still exists.
    Peek::SetRecord(&f, nullptr);
}

TEST_F(EntityWorld, ALongDefaultNameTakesItsBlockWhenFirstRead)
{
    if (zk_pool::Bypassed())
        GTEST_SKIP() << "the pool is bypassed";
    const std::string longName(40, 'k');
    CreateMetaClass(40, longName.c_str())->SetParentClassId(0);
    SetHierarchy();
    Thing* e = new Thing(40);
    // Measured after the creation and before the first reading, so the growth can come only from
    // composing the name. Taken before the creation, it would include the entity itself and prove
    // nothing about the name.
    std::size_t before = zk_pool::BytesInUse();
    EXPECT_EQ(std::string(e->InstanceName()), longName + "_1");
    EXPECT_GT(zk_pool::BytesInUse(), before);
    delete e;
}

// A class gives up the text of its name: it takes another, it is deleted, or
// a new installation of the classes drops the whole registry. Its model may
// then scribble over the old text and free it; a default name that an
// earlier registration left pending still reads as that registration
// composed it.
TEST_F(EntityWorld, APendingNameOutlivesTheTextItsClassGaveUp)
{
    // A const int with a constant value can be read inside the lambdas without being captured.
    const int press = 40;
    // The classes a new installation dropped: nobody else deletes them.
    std::vector<MetaClass*> dropped;
    struct Case {
        const char* what;
        std::function<void(BasicEntity*)> giveUp;
    } cases[] = {
        {"renamed", [](BasicEntity*) { GetMetaClass(press)->ClassName("tool"); }},
        {"renamed through one of its entities",
         [](BasicEntity* e) { e->ClassName(const_cast<char*>("tool")); }},
        {"renamed twice",
         [](BasicEntity*) {
             GetMetaClass(press)->ClassName("tool");
             GetMetaClass(press)->ClassName("gear");
         }},
        {"deleted alone", [](BasicEntity*) { DeleteEntityClasses(press); }},
        {"deleted with every class", [](BasicEntity*) { DeleteEntityClasses(); }},
        {"deleted at the teardown of a run", [](BasicEntity*) { DeleteAll(); }},
        {"dropped by a new installation",
         [&dropped](BasicEntity*) {
             // The pointers are gathered before the installation, which replaces the registry and
             // leaves no other way to reach the old classes. Null entries are symbols without a
             // class.
             for (int i = 0; i < gMetaClassTab.size(); ++i)
                 if (gMetaClassTab[i] != nullptr)
                     dropped.push_back(gMetaClassTab[i]);
             Z_InstallMetaClasses();
         }},
    };
    for (const Case& c : cases) {
        // Each row starts from a new registry, because the one before it may have renamed, deleted
        // or dropped the classes.
        DeleteEntityClasses();
        Z_InstallMetaClasses();
        // The text is on the heap, five letters and the terminator, so that it can really be
        // freed. The later memset overwrites only the five letters: a name that still used the old
        // text would read as x's.
        char* text = static_cast<char*>(std::malloc(6));
        std::memcpy(text, "press", 6);
        // A class that keeps no instance table: its entities outlive the
        // teardown of a run.
        CreateMetaClass(press, text, 1, 0)->SetParentClassId(0);
        BasicEntity* e = new BasicEntity();
        e->SetMetaClass(press);
        e->AddInstanceToClass();
        // Built from the number alone. Calling InstanceName here would compose the name before the
        // class gives up its text, and the row would no longer test a pending name.
        const std::string expected = "press_" + std::to_string(e->InstanceNumber());
        c.giveUp(e);
        std::memset(text, 'x', 5);
        std::free(text);
        EXPECT_EQ(std::string(e->InstanceName()), expected) << c.what;
        // The entity leaves through a class that is still there.
        if (GetMetaClass(0) == nullptr)
            Z_InstallMetaClasses();
        // The teardown row leaves no current simulation, so one is made again here, for the
        // deletion below and for the entity the next row creates.
        if (pCurrentSim == nullptr)
            pCurrentSim = new Simulation();
        // The class the entity registered in may be gone by now, so it is moved to class 0, which
        // the lines above made sure exists, before its destructor looks for a class to leave.
        e->SetMetaClass(0);
        delete e;
        for (MetaClass* m : dropped)
            delete m;
        dropped.clear();
    }
}

TEST_F(EntityWorld, SetInstanceNameCopiesTheText)
{
    BasicEntity e;
    char text[] = "press";
    e.SetInstanceName(text);
    // Changing the caller's array after the call shows that the entity holds its own copy, unlike
    // a class, which keeps the array it is given.
    text[0] = 'd';
    EXPECT_STREQ(e.InstanceName(), "press");
    e.SetInstanceName(e.InstanceName()); // its own name
    EXPECT_STREQ(e.InstanceName(), "press");
    e.SetInstanceName("station", 12);
    EXPECT_STREQ(e.InstanceName(), "station_12");
    EXPECT_STREQ(gInstanceNameString, "station_12");
}

// Names short enough are kept inside the entity, longer ones in a block of
// their own; every rename goes from either storage to either, the entity's
// own name included, and a default name is composed in gInstanceNameString
// as "%s%s%d" writes it.
TEST_F(EntityWorld, NamesOfEveryLengthSurviveRenamesFromEitherStorage)
{
    const std::vector<std::string> names = {"", "p", std::string(26, 'a'), std::string(27, 'b'),
                                            std::string(28, 'c'), std::string(79, 'd'), std::string(200, 'e')};
    BasicEntity e;
    // Seven names give 49 ordered pairs, same-length pairs included. Each pair also sets the name
    // to itself in between, so the second rename starts from a name that has just been copied from
    // its own storage.
    for (const std::string& from : names) {
        for (const std::string& to : names) {
            e.SetInstanceName(from.c_str());
            EXPECT_EQ(std::string(e.InstanceName()), from);
            e.SetInstanceName(e.InstanceName()); // its own name
            EXPECT_EQ(std::string(e.InstanceName()), from);
            e.SetInstanceName(to.c_str());
            EXPECT_EQ(std::string(e.InstanceName()), to);
        }
    }
    // The extremes of int give the longest numbers, ten digits and a sign. The lowest is written
    // as a subtraction because 2147483648 does not fit an int and would turn the expression into a
    // wider type.
    const struct {
        std::string prefix;
        int number;
    } defaults[] = {{"station", 12}, {"station", -12}, {"x", 0}, {std::string(20, 'q'), 2147483647},
                    {std::string(20, 'q'), -2147483647 - 1}, {std::string(66, 'r'), 123456},
                    {std::string(100, 's'), 7}};
    for (const auto& d : defaults) {
        char expected[400];
        std::snprintf(expected, sizeof expected, "%s%s%d", d.prefix.c_str(), gUnderscore, d.number);
        e.SetInstanceName(d.prefix.c_str(), d.number);
        EXPECT_STREQ(e.InstanceName(), expected);
        std::string composed(expected);
        // The shared buffer has a fixed size, so it holds the start of a long name, one place
        // being kept for the terminator. The entity's own name, compared just above, is never cut.
        EXPECT_EQ(std::string(gInstanceNameString), composed.substr(0, sizeof gInstanceNameString - 1));
    }
    if (!zk_pool::Bypassed()) {
        // A short default name takes no block of its own.
        e.SetInstanceName("short");
        // The last name of the loop was over 100 characters long and had a block of its own.
        // Renaming to a short one first gives that block back, so its release cannot upset the
        // comparison.
        std::size_t before = zk_pool::BytesInUse();
        e.SetInstanceName("station", 12);
        EXPECT_EQ(zk_pool::BytesInUse(), before);
    }
}

TEST_F(EntityWorld, ADefaultNameLongerThanTheBufferIsKeptWhole)
{
    BasicEntity e;
    std::string prefix(100, 'p');
    e.SetInstanceName(prefix.c_str(), 123456);
    EXPECT_EQ(std::string(e.InstanceName()), prefix + "_123456");
}

TEST_F(EntityWorld, RenamingAnEntityWithAnOutputRecordRenamesTheRecord)
{
    BasicEntity e;
    EntityInstanceOS record(0, nullptr);
    Peek::SetRecord(&e, &record);
    e.SetInstanceName("press");
    EXPECT_STREQ(record.GetEntityInstanceName(), "press");
    e.SetInstanceName("press", 2);
    EXPECT_STREQ(record.GetEntityInstanceName(), "press_2");
    Peek::SetRecord(&e, nullptr);
}

// --- traces -------------------------------------------------------------------------

TEST_F(EntityWorld, ConstructionAndDestructionTracesUnderM)
{
    g_ZK_TraceNewDelMode = 1;
    BasicEntity* e = nullptr;
    std::string built = CaptureStdout([&] { e = new BasicEntity(); });
    char head[128];
    // The trace prints the address through %x, so it is cut to an unsigned in the same way here.
    // The text is composed after the capture because the address is known only once the entity
    // exists.
    std::snprintf(head, sizeof head, "\n+Construction de l'entité de base %x avec mThisInstanceNumber = 1",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(e)));
    EXPECT_EQ(built.substr(0, std::strlen(head)), head);
    EXPECT_NE(built.find("\n+FIN Construction de l'entité de base 0x"), std::string::npos);
    std::string gone = CaptureStdout([&] { delete e; });
    const std::string opening = "\n-Destruction de l'entité basique basicEntity_1 0x";
    EXPECT_EQ(gone.substr(0, opening.size()), opening);
    EXPECT_NE(gone.find(" (pas de ses éléments)"), std::string::npos);
    g_ZK_TraceNewDelMode = 0;
}

TEST_F(EntityWorld, NoTraceWithoutM)
{
    EXPECT_EQ(CaptureStdout([] { delete new BasicEntity(); }), "");
}

// --- simulation --------------------------------------------------------------------------

TEST(BasicEntityWithoutSimulationDeathTest, CreatingAnEntityReportsSimulationNotYetCreated)
{
    // This test does not use the fixture, whose SetUp would create a simulation. It installs only
    // the classes, so that the missing simulation is the one thing that can be reported.
    InstallWorkshopClasses();
    ZK_EXPECT_FATAL(new BasicEntity(),
                    "\n!!!============== SimulationNotYetCreated ==============\n!!! Tentative de création d'une "
                    "entité alors qu'aucune instance de Simulation\n    n'a encore été créée.");
}

TEST_F(EntityWorld, DestructionStampsTheDeletionClockOfTheOutputRecord)
{
    EntityInstanceOS record(0, nullptr);
    BasicEntity* e = new BasicEntity();
    Peek::SetRecord(e, &record);
    // The clock moves on after the creation, so 17 cannot be mistaken for the creation clock.
    pCurrentSim->Clock(17);
    delete e;
    EXPECT_EQ(record.GetDeletionClock(), 17);
}

TEST_F(EntityWorld, AnEntityDestroyedAfterTheSimulationTakesTheFinalClock)
{
    EntityInstanceOS record(0, nullptr);
    BasicEntity* e = new BasicEntity();
    Peek::SetRecord(e, &record);
    pCurrentSim->Clock(250);
    delete pCurrentSim;
    // Delete leaves the pointer aimed at the dead simulation, so it is cleared by hand. With no
    // current simulation, the entity takes its last clock from gFinalClock, where the simulation
    // left 250 as it went.
    pCurrentSim = nullptr;
    delete e;
    EXPECT_EQ(gFinalClock, 250);
    EXPECT_EQ(record.GetDeletionClock(), 250);
}

// --- declarations ----------------------------------------------------------------------------

TEST_F(EntityWorldDeathTest, ComponentAndElementDeclarationsExcludeEachOther)
{
    BasicEntity set;
    // Tried in both orders, since each declaration has its own check and its own report: whichever
    // kind is declared first shuts out the other.
    set.ElementClassId(MACHINE);
    ZK_EXPECT_FATAL(set.AddComponentClassId(MACHINE), zk_test::Banner("ComponentCannotCoexistWithElement"));
    BasicEntity composite;
    composite.AddComponentClassId(LATHE);
    ZK_EXPECT_FATAL(composite.ElementClassId(MACHINE), zk_test::Banner("ElementCannotCoexistWithComponent"));
}

TEST_F(EntityWorld, ElementClassOnAPlainEntityAfterSuperSetClassesIsAllowed)
{
    BasicEntity e;
    e.AddSuperSetClassId(LINE);
    e.SuperSetClassId(LINE); // no test for presence
    e.SuperSetClassIds(WORKSHOP, SUB_LINE);
    e.ElementClassId(MACHINE);
    EXPECT_EQ(e.ElementClassId(), MACHINE);
    Tableau<int> classes = e.SuperSetClassIdTab();
    // The setter without Add in its name appends as well, so LINE appears twice: 1 + 1 + 2 = 4
    // entries, in order of declaration.
    ASSERT_EQ(classes.size(), 4);
    EXPECT_EQ(classes[0], LINE);
    EXPECT_EQ(classes[1], LINE);
    EXPECT_EQ(classes[2], WORKSHOP);
    EXPECT_EQ(classes[3], SUB_LINE);
}

TEST_F(EntityWorld, AddComponentClassIdOpensEmptySlots)
{
    BasicEntity e;
    e.AddComponentClassId(LATHE);
    e.AddComponentClassId(DRILL);
    EXPECT_EQ(e.HasComponents(), 1);
    ASSERT_EQ(e.ComponentClassIdTab().size(), 2);
    EXPECT_EQ(e.ComponentClassIdTab()[1], DRILL);
    // Each declared class opens one null slot, and slots and classes share their ranks: slot 1
    // waits for a drill.
    Tableau<BasicEntity*> slots = e.GetComponentTab();
    ASSERT_EQ(slots.size(), 2);
    EXPECT_EQ(slots[0], nullptr);
    EXPECT_EQ(slots[1], nullptr);
}

TEST_F(EntityWorldDeathTest, GetMonitorWithoutActiveMonitorEndsTheRun)
{
    BasicEntity e;
    ZK_EXPECT_FATAL(e.GetMonitor(), zk_test::Banner("DoNotHaveMonitorAttached"));
}

// --- copies -------------------------------------------------------------------------------------

class EntityCopies : public EntityWorld {
protected:
    void SetUp() override
    {
        EntityWorld::SetUp();
        line = new Thing(LINE);
        line->ElementClassId(MACHINE);
        a = new Thing(LATHE);
        b = new Thing(DRILL);
        line->AddElement(a);
        line->AddElement(b);
        workshop = new Thing(WORKSHOP);
        workshop->AddComponentClassId(LINE);
        // This slot stays empty on purpose: b belongs to the line as an element, not to the
        // workshop. The tests of the empty-slot warning depend on it.
        workshop->AddComponentClassId(DRILL);
        workshop->AddComponent(line);
    }
    BasicEntity* line;
    BasicEntity* a;
    BasicEntity* b;
    BasicEntity* workshop;
};

TEST_F(EntityCopies, CopyWithDepthZeroOfASetHasItsElementClassButNoElements)
{
    BasicEntity* copy = nullptr;
    // Depth 0 copies what the entity declares and nothing it holds. It prints none of the step
    // lines that depth 1 does, although both go through the same constructor.
    std::string out = CaptureStdout([&] { copy = new BasicEntity(*line, 0); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(copy->ElementClassId(), MACHINE);
    EXPECT_EQ(copy->GetNumberOfElements(), 0);
    EXPECT_EQ(copy->ClassSymbol(), LINE);
    EXPECT_NE(copy->InstanceNumber(), line->InstanceNumber());
    EXPECT_EQ(std::string(copy->InstanceName()), "line_" + std::to_string(copy->InstanceNumber()));
    EXPECT_TRUE(Lists(LINE, copy));
    delete copy;
}

TEST_F(EntityCopies, CopyOfACompositeHasTheSameSlotsAllEmpty)
{
    BasicEntity copy(*workshop, 0);
    Tableau<BasicEntity*> slots = copy.GetComponentTab();
    ASSERT_EQ(slots.size(), 2);
    EXPECT_EQ(slots[0], nullptr);
    EXPECT_EQ(slots[1], nullptr);
    EXPECT_EQ(copy.ComponentClassIdTab()[0], LINE);
}

TEST_F(EntityCopies, DeepCopyCopiesComponentsAndElementsAndNeverJoinsTheSourcesOwners)
{
    BasicEntity* copy = new BasicEntity(*workshop);
    BasicEntity* lineCopy = copy->GetComponent(LINE);
    ASSERT_NE(lineCopy, nullptr);
    EXPECT_NE(lineCopy, line);
    EXPECT_EQ(lineCopy->GetSuperEntity(), copy);
    ASSERT_EQ(lineCopy->GetNumberOfElements(), 2);
    EXPECT_EQ(Peek::Elements(lineCopy)[0]->ClassSymbol(), LATHE);
    EXPECT_EQ(Peek::Elements(lineCopy)[1]->ClassSymbol(), DRILL);
    EXPECT_NE(Peek::Elements(lineCopy)[0], a);
    EXPECT_EQ(copy->GetSuperEntity(), nullptr);
    EXPECT_EQ(copy->GetNumberOfSuperSets(), 0);

    BasicEntity* aCopy = new BasicEntity(*a);
    EXPECT_EQ(aCopy->GetNumberOfSuperSets(), 0);
    EXPECT_EQ(line->GetNumberOfElements(), 2);
    // The group has to be closed: the copied line and its two elements are listed as well, since
    // StructureViolation would otherwise stop at the first link leading outside.
    std::vector<BasicEntity*> all = {line, a, b, workshop, aCopy, copy, lineCopy, Peek::Elements(lineCopy)[0],
                                     Peek::Elements(lineCopy)[1]};
    EXPECT_EQ(StructureViolation(all), "");
    // This copy belongs to no set, so the deletion in depth below would not reach it.
    delete aCopy;
    copy->DeleteInDepth();
    EXPECT_EQ(Instances(LATHE), 1);
    EXPECT_EQ(Instances(LINE), 1);
}

TEST_F(EntityCopies, TheDepthFormReportsItsStepsOnStandardOutput)
{
    BasicEntity* copy = nullptr;
    std::string out = CaptureStdout([&] { copy = new BasicEntity(*line, 1); });
    char expected[256];
    // The addresses are those of the source's elements a and b, not of their copies: a step line
    // names what is about to be copied.
    std::snprintf(expected, sizeof expected,
                  "\n\t étape 2 Elements\n\n\t étape elements 0 : %x ZK_BASIC_ENTITY\n\n\t étape elements 1 : %x "
                  "ZK_BASIC_ENTITY\n",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(a)),
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(b)));
    EXPECT_EQ(out, expected);
    EXPECT_EQ(copy->GetNumberOfElements(), 2);
    copy->DeleteInDepth();
}

// Under "-M" the step lines fall between the construction traces: the
// components are copied first, then the element count is written, then each
// element's line comes right before that element's copy.
TEST_F(EntityCopies, TheDepthFormsStepLinesComeBeforeWhatTheyAnnounce)
{
    g_ZK_TraceNewDelMode = 1;
    BasicEntity* lineCopy = nullptr;
    BasicEntity* workshopCopy = nullptr;
    std::string lineOut = CaptureStdout([&] { lineCopy = new BasicEntity(*line, 1); });
    std::string workshopOut = CaptureStdout([&] { workshopCopy = new BasicEntity(*workshop, 1); });
    g_ZK_TraceNewDelMode = 0;

    std::vector<std::string> lineOrder = {
        " <- " + zk_test::Address(line), "\n\t étape 2 Elements\n", "\n\t étape elements 0 : ",
        " <- " + zk_test::Address(a),    "\n\t étape elements 1 : ", " <- " + zk_test::Address(b),
    };
    // Each search starts where the last piece ended, so finding them all proves their order as
    // well as their presence. The pieces with an arrow come from a copy's construction trace and
    // name its source.
    size_t at = 0;
    for (const std::string& piece : lineOrder) {
        size_t found = lineOut.find(piece, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << piece << "\n" << lineOut;
        at = found + piece.size();
    }
    // The workshop's component (the line, with its elements) before the
    // workshop's own element count.
    size_t component = workshopOut.find(" <- " + zk_test::Address(line));
    // The count is 0 because the workshop has a component but no elements. The line has two, so
    // this text cannot match a count written for the line.
    size_t count = workshopOut.find("\n\t étape 0 Elements\n");
    ASSERT_NE(component, std::string::npos);
    ASSERT_NE(count, std::string::npos);
    EXPECT_LT(component, count);
    CaptureStdout([&] {
        lineCopy->DeleteInDepth();
        workshopCopy->DeleteInDepth();
    });
}

TEST_F(EntityCopies, EmptySlotOfTheSourceIsReportedOnlyUnderWarn)
{
    // The copied line is deleted in depth before the temporary workshop dies at the end of the
    // expression. Destroying the composite alone would only free its component and leave the
    // copied line and both its elements registered.
    EXPECT_EQ(CaptureStdout([&] { BasicEntity(*workshop).GetComponent(LINE)->DeleteInDepth(); }), "");
    g_ZK_TraceWarnings = 1;
    BasicEntity* copy = nullptr;
    std::string out = CaptureStdout([&] { copy = new BasicEntity(*workshop); });
    char expected[160];
    // The empty slot is the source's, but the message gives the address of the copy, so the
    // expected text can be written only after the copy is made.
    std::snprintf(expected, sizeof expected,
                  "\n!!! L'entité %x (workshop) n'est pas munie de son composant de symbole de classe %d. !!!\n",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(copy)), DRILL);
    EXPECT_EQ(out, expected);
    g_ZK_TraceWarnings = 0;
    copy->DeleteInDepth();
}

// The death tests of EntityCopies, run apart without leak checking.
using EntityCopiesDeathTest = EntityCopies;

TEST_F(EntityCopiesDeathTest, CopyOfAnEntityWithAnActiveMonitorSharesIt)
{
    StructureMonitor m("keeper");
    m.AttachToEntity(line);
    BasicEntity copy(*line, 0);
    EXPECT_EQ(copy.GetMonitor(), &m);
    BasicEntity plain(*a);
    ZK_EXPECT_FATAL(plain.GetMonitor(), zk_test::Banner("DoNotHaveMonitorAttached"));
}

TEST_F(EntityCopies, ACopyTheMonitorTurnsAwayIsNotLeftBehind)
{
    StructureMonitor m("refuser");
    // Returning null refuses the element. The copy shares the source's monitor, so the refusal
    // applies to the elements copied into it; a and b joined before the monitor was attached and
    // are not affected. A refused copy has no set to hold it and has to be deleted, or it would
    // stay registered with no owner.
    m.AssignWhenAddElementMethod([](MonitorMethod*) -> BasicEntity* { return nullptr; });
    m.AttachToEntity(line);
    BasicEntity* copy = new BasicEntity(*line);
    EXPECT_EQ(copy->GetNumberOfElements(), 0);
    // Only the originals remain registered.
    EXPECT_EQ(Instances(LATHE), 1);
    EXPECT_EQ(Instances(DRILL), 1);
    delete copy;
}

TEST_F(EntityCopies, CopyInDepthOfACycleTerminates)
{
    // b, an element of line, holds line in turn.
    b->ElementClassId(LINE);
    b->AddElement(line);
    BasicEntity* copy = new BasicEntity(*line);
    ASSERT_EQ(copy->GetNumberOfElements(), 2);
    // Element order is kept, so rank 1 is the copy of b. The walk goes from line to a and b, and
    // from b back to line, whose copy is still under way; that last link is dropped, hence the
    // empty set.
    BasicEntity* bCopy = Peek::Elements(copy)[1];
    // The way back to the entity being copied is left out.
    EXPECT_EQ(bCopy->GetNumberOfElements(), 0);
    copy->DeleteInDepth();
    EXPECT_EQ(Instances(LINE), 1);
    EXPECT_EQ(StructureViolation({line, a, b, workshop}), "");
}

// --- destruction -------------------------------------------------------------------------------

TEST_F(EntityCopies, DestroyingASetLeavesItsElementsAliveAndFree)
{
    delete line;
    EXPECT_EQ(a->GetNumberOfSuperSets(), 0);
    EXPECT_EQ(b->GetNumberOfSuperSets(), 0);
    EXPECT_EQ(Instances(LATHE), 1);
    Tableau<BasicEntity*> slots = workshop->GetComponentTab();
    EXPECT_EQ(slots[0], nullptr);
    // The dead line is left out of the group, so a super-set link to it that survived in a or b
    // would be reported.
    EXPECT_EQ(StructureViolation({a, b, workshop}), "");
}

TEST_F(EntityCopies, DestroyingAnElementRemovesEveryOccurrence)
{
    // Puts a in the set a second time: the line then holds a, b and a. Removing only the first
    // occurrence would leave a pointer to the deleted entity, so the count has to fall from 3 to
    // 1.
    line->AddElementNoCheckIfNew(a);
    ASSERT_EQ(line->GetNumberOfElements(), 3);
    delete a;
    ASSERT_EQ(line->GetNumberOfElements(), 1);
    EXPECT_EQ(Peek::Elements(line)[0], b);
    EXPECT_EQ(StructureViolation({line, b, workshop}), "");
}

TEST_F(EntityCopies, DestroyingACompositeFreesItsComponents)
{
    delete workshop;
    EXPECT_EQ(line->GetSuperEntity(), nullptr);
    EXPECT_EQ(Peek::IsPlugged(line), 0);
    EXPECT_EQ(StructureViolation({line, a, b}), "");
}

TEST_F(EntityCopies, DestroyingAComponentEmptiesItsSlot)
{
    delete line;
    EXPECT_EQ(workshop->GetComponent(LINE, 0), nullptr);
}

TEST_F(EntityCopies, ADyingElementLeavesASetWhoseMonitorRefusesRemovals)
{
    StructureMonitor m("keeper");
    // The refusal holds against a removal that is asked for, not against a death: an element being
    // destroyed leaves all the same, or the set would keep a pointer to it.
    m.AssignWhenRemoveElementMethod([](MonitorMethod*) -> BasicEntity* { return nullptr; });
    m.AttachToEntity(line);
    EXPECT_EQ(line->RemoveElement(a), a); // refused while a lives
    delete a;
    ASSERT_EQ(line->GetNumberOfElements(), 1);
    EXPECT_EQ(Peek::Elements(line)[0], b);
    EXPECT_EQ(StructureViolation({line, b, workshop}), "");
}

TEST_F(EntityCopies, DeleteInDepthDeletesTheWholeStructure)
{
    workshop->DeleteInDepth();
    for (int symbol : {MACHINE, LATHE, DRILL, LINE, WORKSHOP})
        EXPECT_EQ(Instances(symbol), 0) << symbol;
}

TEST_F(EntityCopies, DeleteInDepthDeletesAnElementHeldTwiceOnceAndSharedElementsOnce)
{
    BasicEntity* other = new Thing(SUB_LINE);
    other->ElementClassId(MACHINE);
    other->AddElement(a);
    line->AddElementNoCheckIfNew(b);
    BasicEntity* top = new Thing(LINE);
    top->ElementClassId(LINE);
    top->AddElement(line);
    top->AddElement(other);
    workshop->RemoveComponent(line);
    // From top, a is reached through both line and other, and b twice through line. Each may be
    // deleted only once, so the walk has to recognise entities it has already met. The workshop is
    // not below top and survives.
    top->DeleteInDepth();
    EXPECT_EQ(Instances(MACHINE), 0);
    EXPECT_EQ(Instances(LINE), 0);
    EXPECT_EQ(StructureViolation({workshop}), "");
}

TEST_F(EntityCopies, DeleteInDepthOnACycleTerminates)
{
    b->ElementClassId(LINE);
    b->AddElement(line);
    a->AddComponentClassId(WORKSHOP);
    workshop->RemoveComponent(line);
    a->AddComponent(workshop);
    workshop->AddComponent(line); // line -> a -> workshop -> line, and line -> b -> line
    // Both loops lead back to the entity where the deletion began, one through elements alone and
    // the other also through components. A walk that followed only one kind of link, or forgot
    // where it started, would miss entities or never end.
    line->DeleteInDepth();
    for (int symbol : {MACHINE, LINE, WORKSHOP})
        EXPECT_EQ(Instances(symbol), 0) << symbol;
}

TEST_F(EntityCopies, DeleteInDepthOfASetThatHoldsItself)
{
    BasicEntity* self = new Thing(LINE);
    self->ElementClassId(LINE);
    // The entity is now its own element and its own super-set, so its deletion has to undo both
    // ends of that link in the same object, while line still has to be reached and deleted with
    // its elements.
    self->AddElement(self);
    self->AddElement(line);
    workshop->RemoveComponent(line);
    self->DeleteInDepth();
    EXPECT_EQ(Instances(LINE), 0);
    EXPECT_EQ(Instances(MACHINE), 0);
}

TEST_F(EntityCopies, DeleteInDepthTraceAndEmptySlotWarning)
{
    g_ZK_TraceNewDelMode = 1;
    g_ZK_TraceWarnings = 1;
    std::string out = CaptureStdout([&] { workshop->DeleteInDepth(); });
    g_ZK_TraceNewDelMode = 0;
    g_ZK_TraceWarnings = 0;
    EXPECT_EQ(out.find("\n-Destruction profonde de 0x"), 0u);
    // The number counts slots, not entities held: the workshop has no elements and two slots, of
    // which only the line's is filled.
    EXPECT_NE(out.find(" (avec ses 2 elements ou composants)\n\t"), std::string::npos);
    EXPECT_NE(out.find("(workshop) n'est pas munie de son composant de symbole de classe 12. !!!\n"),
              std::string::npos);
}

TEST_F(EntityCopies, CopiesAndDepthDeletionGoByTheKindOfEachEntity)
{
    BasicEntity* bag = new Thing(SUB_LINE); // admits what declares a line as its set
    BasicEntity* plain = new BasicEntity();
    BasicEntity* described = new DescriptedEntity();
    // The bag declares no element class, so the tie is stated from the other side: each entity
    // names LINE as a class of its sets, and a subLine is a line.
    plain->AddSuperSetClassId(LINE);
    described->AddSuperSetClassId(LINE);
    bag->AddElement(plain);
    bag->AddElement(described);
    BasicEntity* copy = new BasicEntity(*bag);
    ASSERT_EQ(copy->GetNumberOfElements(), 2);
    EXPECT_EQ(Peek::Elements(copy)[0]->EntityType(), 0);
    BasicEntity* describedCopy = Peek::Elements(copy)[1];
    // Both elements are held as BasicEntity pointers, so the copy has to go by EntityType to build
    // an object of the right kind; copying through the pointer's type would lose the second one's
    // own class.
    EXPECT_EQ(describedCopy->EntityType(), 1);
    EXPECT_STREQ(describedCopy->ClassName(), "descriptedEntity");
    MetaClass* kind1 = GetMetaClass(1);
    EXPECT_EQ(kind1->InstanceCreation(), 2);
    copy->DeleteInDepth();
    EXPECT_EQ(kind1->InstanceDeletion(), 1);
    // Class 0 counts entities of derived classes too: the copied bag and the copies of its two
    // elements make three deletions. Class 1 counts one, the copy of the described entity, whose
    // original is still alive.
    EXPECT_EQ(GetMetaClass(0)->InstanceDeletion(), 3);
    EXPECT_EQ(StructureViolation({bag, plain, described}), "");
}
