// Copy and deletion of entities by kind, the teardown of a run and the
// memory report, over the workshop of BasicEntityFixture_test.h.

#include "kernel/registry/Teardown.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/attributes/Entity.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/attributes/StructureMonitor.h"
#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Method.h"
#include "kernel/io/File.h"
#include "kernel/io/OutputSpec.h"
#include "kernel/io/Parameter.h"
#include "kernel/registry/BasicEntityFixture_test.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/KernelUtilities.h"

using namespace zk_test;

namespace {

// The sixteen lines of the memory report for the counters as they are now,
// with the given field width.
std::string ExpectedMemoryReport(int width)
{
    // One line of the report. The labels are padded with spaces to 18 characters so that the
    // colons line up.
    struct Family {
        const char* label;
        int constructions;
        int destructions;
    };
    // The rows are in the order of the report. The first takes its counts from class 2 of the
    // registry, so it can be built only while that class exists; the others read static counters.
    const Family families[] = {
        {"Entity            ", GetEntityCreations(2), GetEntityDeletions(2)},
        {"EntitySpec        ", EntitySpec::getNbConst(), EntitySpec::getNbDest()},
        {"Event             ", Event::getNbConst(), Event::getNbDest()},
        {"ContinuousProcess ", ContinuousProcess::getNbConst(), ContinuousProcess::getNbDest()},
        {"DiscreteProcess   ", DiscreteProcess::getNbConst(), DiscreteProcess::getNbDest()},
        {"Descriptor        ", Descriptor::getNbConst(), Descriptor::getNbDest()},
        {"Descriptor Const  ", Descriptor::getNbConstC(), Descriptor::getNbDestC()},
        {"Descriptor Var    ", Descriptor::getNbConstV(), Descriptor::getNbDestV()},
        {"DescValueSpec     ", DescValueSpec::getNbConst(), DescValueSpec::getNbDest()},
        {"StructMonitor     ", StructureMonitor::getNbConst(), StructureMonitor::getNbDest()},
        {"DescValueMonitor  ", DescValueMonitor::getNbConst(), DescValueMonitor::getNbDest()},
        {"Method            ", Method::getNbConst(), Method::getNbDest()},
        {"Argument          ", Argument::getNbConst(), Argument::getNbDest()},
        {"Parameter         ", Parameter::getNbConst(), Parameter::getNbDest()},
        {"File              ", File::getNbConst(), File::getNbDest()},
        {"OutputSpec        ", OutputSpec::getNbConst(), OutputSpec::getNbDest()},
    };
    std::string text;
    for (const Family& f : families) {
        std::string count = std::to_string(f.constructions);
        text += std::string("\nnb const/dest ") + f.label + ": ";
        // Right-aligns the constructions: with width 5, 42 gets three spaces. The widths are
        // compared as int first because the subtraction is unsigned and would wrap for a count
        // longer than the field, which must get no padding.
        text += std::string(width > static_cast<int>(count.size()) ? width - count.size() : 0, ' ') + count;
        text += " " + std::to_string(f.destructions);
    }
    // Each line begins with its line break, so one more is needed to end the last.
    return text + "\n";
}

// Sets the kind of an entity, which no public operation changes.
struct KindOf : BasicEntity {
    // Naming the member through KindOf gives access to it, while the resulting member pointer
    // applies to any BasicEntity. No KindOf object is ever created.
    static void Set(BasicEntity* e, int kind) { e->*(&KindOf::mEntityType) = kind; }
};

} // namespace

class Teardown : public ::testing::Test {
protected:
    // Gives each test fresh classes and a simulation, which is what DeleteAll() takes down.
    void SetUp() override
    {
        InstallWorkshopClasses();
        pCurrentSim = new Simulation();
    }
    void TearDown() override
    {
        // DeleteAll() leaves pCurrentSim null, so a test that has already called it is not torn
        // down twice. The other tests may leave entities behind as long as an instance table lists
        // them.
        if (pCurrentSim != nullptr) {
            DeleteAll();
        }
    }
};

using TeardownDeathTest = Teardown;

// --- DeleteAll ---------------------------------------------------------------------------

TEST_F(Teardown, DeleteAllTearsEverythingDownSilently)
{
    new Thing(LATHE);
    new Thing(MINI_LATHE);
    new Thing(LINE);
    DescriptedEntity* d = new DescriptedEntity();
    d->SetMetaClass(MACHINE);
    // Puts the entity in the instance table of its class, which is where the teardown finds it.
    // Its descriptor must go with it, as the descriptor counts at the end check.
    d->AddInstanceToClass();
    d->AddVariableDescriptor(new IntVariableDescriptor(40, "parts"));
    new EntitySpec(LATHE);
    new StructureMonitor("watch");
    new IntDescValueMonitor("count");
    pCurrentSim->SetEndClock(40);

    std::string out = CaptureStdout([] { DeleteAll(); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(pCurrentSim, nullptr);
    EXPECT_EQ(gFinalClock, 0);
    EXPECT_TRUE(gMetaClassTab.empty());
    EXPECT_TRUE(gMetaClassIdTab.empty());
    EXPECT_TRUE(EntitySpec::mpInstanceTab.empty());
    // This table is reached through a pointer, unlike the two beside it: it must be emptied but
    // still exist.
    EXPECT_TRUE(StructureMonitor::mpInstanceTab->empty());
    EXPECT_TRUE(DescValueMonitor::mpInstanceTab.empty());
    EXPECT_EQ(Descriptor::getNbConst(), Descriptor::getNbDest());
    EXPECT_EQ(EntitySpec::getNbConst(), EntitySpec::getNbDest());
}

TEST_F(Teardown, DeleteAllPrintsTheReportUnderMR)
{
    new Thing(LATHE);
    // Class 2 keeps no instance table: the teardown leaves this entity, as it
    // leaves the prototypes of the class description files. It stays
    // reachable from here for the rest of the process.
    static Entity* survivor = nullptr;
    survivor = new Entity();
    // The switch is on only around the call and is cleared before the checks, so a failed check
    // cannot leave it on for later tests.
    g_ZK_MemoryReportMode = 1;
    std::string out = CaptureStdout([&] { DeleteAll(); });
    g_ZK_MemoryReportMode = 0;
    // The report comes after the simulation and before the classes go:
    // class 2 still answers.
    EXPECT_EQ(out.substr(0, 43), "\nnb const/dest Entity            :     1 0\n");
    // Sixteen lines that each start with a line break, plus the one that ends the report: 17.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 17);
    EXPECT_EQ(out.back(), '\n');
    // The entity is still usable after the classes have gone.
    EXPECT_EQ(survivor->EntityType(), 2);
}

// --- memory report -----------------------------------------------------------------------

TEST_F(Teardown, MemoryReportByItsSwitch)
{
    EXPECT_EQ(CaptureStdout([] { MemoryReport(0); }), "");
    EXPECT_EQ(CaptureStdout([] { MemoryReport(2); }), "");
    EXPECT_EQ(CaptureStdout([] { MemoryReport(1); }), ExpectedMemoryReport(5));
    EXPECT_EQ(CaptureStdout([] { MemoryReport(); }), ExpectedMemoryReport(5));
    g_ZK_MemoryReportMode = 1;
    EXPECT_EQ(CaptureStdout([] { MemoryReport(0); }), ExpectedMemoryReport(5));
    // Cleared here because TearDown() calls DeleteAll(), which prints the report under this
    // switch.
    g_ZK_MemoryReportMode = 0;
}

// The width of the constructions column is the number of digits in the descriptor count, but at
// least 5. The other counts have no influence on it.
TEST_F(Teardown, MemoryReportFieldFollowsTheDescriptorCount)
{
    // The counter is static and is overwritten below. Its real value is put back at the end, since
    // other tests compare it with the number of destructions.
    int saved = Descriptor::_nbConst;
    struct Case {
        int descriptors;
        int width;
    };
    // 99999 still fits the minimum of 5, 123456 is the first case to widen the field, to 6, and
    // 1234567890 needs 10.
    for (Case c : {Case{12, 5}, Case{99999, 5}, Case{123456, 6}, Case{1234567890, 10}}) {
        Descriptor::_nbConst = c.descriptors;
        std::string out = CaptureStdout([] { MemoryReport(1); });
        EXPECT_EQ(out, ExpectedMemoryReport(c.width)) << c.descriptors;
    }
    // With a width of 6, the 42 of the Parameter line gets four spaces of padding after the one
    // that follows the colon.
    Descriptor::_nbConst = 123456;
    Parameter::_nbConst = 42;
    std::string out = CaptureStdout([] { MemoryReport(1); });
    EXPECT_NE(out.find("\nnb const/dest Parameter         :     42 "), std::string::npos) << out;
    // A count wider than the field is written whole.
    Descriptor::_nbConst = 12;
    // 12 descriptors bring the width back to 5, while this count has seven digits.
    Parameter::_nbConst = 1234567;
    out = CaptureStdout([] { MemoryReport(1); });
    EXPECT_NE(out.find("\nnb const/dest Parameter         : 1234567 "), std::string::npos) << out;
    Parameter::_nbConst = 0;
    Descriptor::_nbConst = saved;
}

// --- deleting instances -------------------------------------------------------------------

TEST_F(Teardown, DeleteEntityInstancesOfAClassGoesOnToItsParents)
{
    new Thing(LATHE);
    new Thing(MINI_LATHE);
    new Thing(MACHINE);
    new Thing(DRILL);
    BasicEntity* line = new Thing(LINE);
    // Class 0 also counts the deletions of the classes below it, so the difference gives the total
    // for the whole call.
    int before = GetEntityDeletions(0);
    EXPECT_EQ(CaptureStdout([] { DeleteEntityInstances(MINI_LATHE); }), "");
    // miniLathe, then lathe, then machine (the drill with it); class 0 keeps
    // no instance table.
    EXPECT_EQ(GetMetaClass(MACHINE)->InstanceTab().size(), 0);
    EXPECT_EQ(GetMetaClass(DRILL)->InstanceTab().size(), 0);
    // The miniLathe, the lathe, the machine and the drill. The line is under none of the classes
    // climbed through and stays.
    EXPECT_EQ(GetEntityDeletions(0) - before, 4);
    EXPECT_EQ(GetMetaClass(LINE)->InstanceTab().size(), 1);
    EXPECT_EQ(GetMetaClass(LINE)->InstanceTab()[0], line);
}

TEST_F(Teardown, DeleteEntityInstancesOutsideTheRegistryPrintsItsLine)
{
    new Thing(LATHE);
    // The first symbol past the end of the class table and the one just before its start. Both
    // only print a line; the run goes on.
    for (int c : {gMetaClassTab.size(), -1}) {
        std::string expected = "\n!!! Tentative de suppression des instances d'une classe (" + std::to_string(c) +
                               ") pour laquelle la liste des instances n'a pas été créée (par AddInstanceToClass))\n";
        EXPECT_EQ(CaptureStdout([c] { DeleteEntityInstances(c); }), expected);
    }
    EXPECT_EQ(GetMetaClass(LATHE)->InstanceTab().size(), 1);
    EXPECT_EQ(CaptureStdout([] { DeleteEntityInstances(3); }), ""); // an empty slot
}

// Entities removed from the middle of a table leave holes there; the
// teardown still deletes the others oldest first, each once.
TEST_F(Teardown, DeleteEntityInstancesDeletesOldestFirstPastTheHolesOfRemovals)
{
    std::vector<BasicEntity*> lathes;
    // Enough entities for the removals below to leave single holes as well as a long run of them.
    for (int i = 0; i < 300; ++i)
        lathes.push_back(new Thing(LATHE));
    std::vector<BasicEntity*> expected;
    for (int i = 0; i < 300; ++i) {
        // Removes every third entity (1, 4, 7 and so on) and all from 101 to 179: 153 in all,
        // which leaves 147. These are kept in expected in order of creation.
        if (i % 3 == 1 || (i > 100 && i < 180))
            DeleteEntity(lathes[i]);
        else
            expected.push_back(lathes[i]);
    }
    // Tracing starts only now, so the removals made above do not appear in the captured text.
    g_ZK_TraceNewDelMode = 1;
    std::string out = CaptureStdout([] { DeleteEntityInstances(LATHE); });
    g_ZK_TraceNewDelMode = 0;
    std::vector<std::string> removed;
    // The line written on entry, "MetaClass <address> (lathe)::RemoveInstance
    // <entity>", not the one on exit.
    const std::string mark = " (lathe)::RemoveInstance ";
    // The entity's address runs from the end of the mark to the next space.
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 1))
        removed.push_back(out.substr(at + mark.size(), out.find(' ', at + mark.size()) - at - mark.size()));
    // Must stop the test on a mismatch, because the loop below indexes both vectors with one
    // counter.
    ASSERT_EQ(removed.size(), expected.size());
    // The entities have been deleted by now, so only their addresses are compared, as text.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(removed[i], Address(expected[i])) << i;
    EXPECT_EQ(GetMetaClass(LATHE)->InstanceNumber(), 0);
    EXPECT_EQ(GetEntityCreations(LATHE), GetEntityDeletions(LATHE));
}

TEST_F(Teardown, DeleteEntityInstancesLeavesEntitiesThatNoTableLists)
{
    new Thing(MINI_LATHE);
    BasicEntity* loose = new BasicEntity(); // class 0, which keeps no table
    // Without an argument the call covers the tables of the registry rather than those of one
    // class and its parents. An entity that no table lists is out of its reach.
    DeleteEntityInstances();
    EXPECT_EQ(GetEntityCreations(LATHE), GetEntityDeletions(LATHE));
    EXPECT_EQ(GetEntityDeletions(0), 1);
    EXPECT_EQ(loose->ClassId(), 0);
    // Deleted by hand, since the teardown would not find it either.
    DeleteEntity(loose);
}

// --- specifications, monitors, classes -------------------------------------------------------

TEST_F(Teardown, SpecificationsAndMonitorsAreDeleted)
{
    // Counters of specifications run on from test to test, so only the difference is checked. The
    // monitors are checked by equal totals instead, which holds only if no earlier test left one
    // undeleted.
    int specsDeleted = EntitySpec::getNbDest();
    new EntitySpec(LATHE);
    new EntitySpec(DRILL);
    new StructureMonitor("a");
    new StructureMonitor("b");
    new IntDescValueMonitor("c");
    new FloatDescValueMonitor("d");
    DeleteEntitySpecs();
    EXPECT_TRUE(EntitySpec::mpInstanceTab.empty());
    EXPECT_EQ(EntitySpec::getNbDest() - specsDeleted, 2);
    DeleteMonitors();
    EXPECT_TRUE(StructureMonitor::mpInstanceTab->empty());
    EXPECT_TRUE(DescValueMonitor::mpInstanceTab.empty());
    EXPECT_EQ(StructureMonitor::getNbDest(), StructureMonitor::getNbConst());
    EXPECT_EQ(DescValueMonitor::getNbDest(), DescValueMonitor::getNbConst());
}

TEST_F(Teardown, DeleteOneClassLeavesItsSlotEmpty)
{
    // The table must keep its length: the slot becomes null and the other classes stay at their
    // places.
    int length = gMetaClassTab.size();
    EXPECT_EQ(CaptureStdout([] { DeleteEntityClasses(DRILL); }), "");
    EXPECT_EQ(GetMetaClass(DRILL), nullptr);
    // -9 marks a symbol without a class, and looking up the deleted name gives the same value.
    EXPECT_EQ(gMetaClassIdTab[DRILL], -9);
    EXPECT_EQ(gMetaClassTab.size(), length);
    EXPECT_EQ(GetClassSymbol("drill"), -9);
    // The length is the first symbol past the table and -2 lies before it; neither deletes
    // anything.
    for (int c : {length, -2})
        EXPECT_EQ(CaptureStdout([c] { DeleteEntityClasses(c); }),
                  "\n!!! Tentative de suppression d'une classe inconnue de symbole " + std::to_string(c) + ".\n");
    EXPECT_NE(GetMetaClass(LATHE), nullptr);
}

// --- copy and deletion by kind ------------------------------------------------------------------

TEST_F(Teardown, CopyEntityByAncestry)
{
    Entity* e = new Entity();
    e->AddMethod(new IntEntityMethod(3, "three"));
    e->AddVariableDescriptor(new IntVariableDescriptor(40, "parts"));
    e->SetIntVarValue(40, 5);
    BasicEntity* copy = CopyEntity(e);
    // Stops the test if the kind is wrong, because the cast below relies on it.
    ASSERT_EQ(copy->EntityType(), 2);
    Entity* c = static_cast<Entity*>(copy);
    ASSERT_EQ(c->MethodTab().size(), e->MethodTab().size());
    // The methods are copied, not shared: the copy has its own object with the same name. Its
    // variable also carries the value 5.
    EXPECT_NE(c->GetMethod(3), e->GetMethod(3));
    EXPECT_STREQ(c->GetMethod(3)->ClassName(), "three");
    EXPECT_EQ(c->GetIntVarValue(40), 5);

    DescriptedEntity* d = new DescriptedEntity();
    BasicEntity* dc = CopyEntity(d, true);
    EXPECT_EQ(dc->EntityType(), 1);
    BasicEntity* b = new Thing(LATHE);
    BasicEntity* bc = CopyEntity(b, false);
    EXPECT_EQ(bc->EntityType(), 0);
    EXPECT_EQ(bc->ClassId(), LATHE);
    EXPECT_NE(bc, b);
    // These four are deleted by hand; the lathe and its copy are left to TearDown(). The casts
    // give the list a single element type, which the loop needs.
    for (BasicEntity* x : {static_cast<BasicEntity*>(e), copy, static_cast<BasicEntity*>(d), dc})
        DeleteEntity(x);
}

// A null pointer is accepted: nothing is printed and no deletion is counted.
TEST_F(Teardown, DeleteEntityOfNullDoesNothing)
{
    int before = GetEntityDeletions(0);
    EXPECT_EQ(CaptureStdout([] { DeleteEntity(nullptr); }), "");
    EXPECT_EQ(GetEntityDeletions(0), before);
}

TEST_F(TeardownDeathTest, CopyOfAnEntityWithoutComputedHierarchy)
{
    // Created after the hierarchy was computed, and SetHierarchy() is not called again, so the
    // ancestry of class 40 is not known. CopyEntity() chooses the kind of copy by ancestry and
    // ends the run, whatever its second argument.
    CreateMetaClass(40, "late")->SetParentClassId(0);
    BasicEntity* e = new BasicEntity();
    e->SetMetaClass(40);
    e->AddInstanceToClass();
    ZK_EXPECT_FATAL_REPORT(CopyEntity(e), "StrangeEntity", "CopyEntity");
    ZK_EXPECT_FATAL_REPORT(CopyEntity(e, true), "StrangeEntity", "CopyEntity");
}

TEST_F(TeardownDeathTest, DeleteOfAnUnknownKind)
{
    BasicEntity* e = new Thing(LATHE);
    // 7 is none of the kinds that DeleteEntity() handles, so it must end the run instead of
    // choosing a destructor.
    KindOf::Set(e, 7);
    ZK_EXPECT_FATAL_REPORT(DeleteEntity(e), "StrangeEntity", "DeleteEntity");
    // The entity still exists in this process and is listed under its class. TearDown() will
    // delete it, which needs a valid kind again.
    KindOf::Set(e, 0);
}
