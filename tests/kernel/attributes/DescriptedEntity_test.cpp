// The attribute store: construction, adds and position tables, lookups,
// shadowing, copies, sorting, the default-value test, and the records that
// destruction and output equipment make.

#include "kernel/attributes/DescriptedEntity.h"

#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/ClockValueItem.h"
#include "kernel/io/DescTimeSeries.h"
#include "kernel/io/EntityInstanceOS.h"
#include "kernel/io/OutputFileMDescOS.h"
#include "kernel/io/OutputSpec.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "support/Monitors.h"
#include "support/Report.h"

#include <string>
#include <vector>

namespace {

// Monitors live until the teardown deletes them; the tests delete them too,
// so that nothing outlives the process's static tables.
using zk_test::DeleteValueMonitors;

// The attribute ids keep clear of 2 and 12, which every DescriptedEntity already uses for its own
// constant and variable.
constexpr int kMachineClass = 10;
constexpr int SPEED = 40;
constexpr int LOAD = 41;
constexpr int WEIGHT = 42;

// A model class: speed (int variable 40), load (float variable 41) and
// weight (double constant 42), built in the order of every model class.
class Machine : public DescriptedEntity {
public:
    // The base constructor has already added constant 2 and variable 12, so weight gets position 1
    // among the constants, and speed and load get 1 and 2 among the variables. The base also
    // leaves the class at 1, which is why the class is set to 10 before the instance is added to
    // it.
    Machine()
    {
        SetMetaClass(kMachineClass);
        AddInstanceToClass();
        AddVariableDescriptor(new IntVariableDescriptor(SPEED, "speed"));
        AddVariableDescriptor(new FloatVariableDescriptor(LOAD, "load"));
        AddConstantDescriptor(new DoubleConstantDescriptor(WEIGHT, const_cast<char*>("weight")), 1);
    }
};

class AttributeStore : public ::testing::Test {
protected:
    // Parent 1 is the class that a plain DescriptedEntity reports, so machines stand below it in
    // the hierarchy. The parent is set before SetHierarchy is called, and the simulation exists
    // before any test builds an entity.
    void SetUp() override
    {
        Z_InstallMetaClasses();
        CreateMetaClass(kMachineClass, "machine")->SetParentClassId(1);
        SetHierarchy();
        pCurrentSim = new Simulation();
    }
    void TearDown() override
    {
        DeleteValueMonitors();
        DeleteOutputSpecs();
    }
};

TEST_F(AttributeStore, NewEntityHoldsTheInstantConstantAndTheElementIndex)
{
    DescriptedEntity e;
    EXPECT_EQ(e.ClassSymbol(), 1);
    EXPECT_EQ(e.EntityType(), 1);
    // The value -9 stands for "none": here no attribute is chosen for sorting, and the position
    // lookups answer the same number for an id without a descriptor.
    EXPECT_EQ(e.GetDescIdForSorting(), -9);
    EXPECT_EQ(e.IsEngineManaged(), 0);
    ASSERT_EQ(e.ConstantDescriptorTab().size(), 1);
    ASSERT_EQ(e.VariableDescriptorTab().size(), 1);
    EXPECT_EQ(e.HasConstantDescriptors(), 1);
    EXPECT_EQ(e.HasVariableDescriptors(), 1);
    ConstantDescriptor* instant = e.GetConstantDescriptor(2);
    VariableDescriptor* index = e.GetVariableDescriptor(12);
    EXPECT_STREQ(instant->ClassName(), "instantAttribute");
    EXPECT_STREQ(index->ClassName(), "currentElementIndex");
    EXPECT_EQ(instant->IsPrivate(), 0);
    EXPECT_EQ(index->IsPrivate(), 0);
    EXPECT_EQ(instant->DescribedEntity(), &e);
    EXPECT_EQ(index->DescribedEntity(), &e);
    // GetIntValue takes an id from either table: 12 is the variable and 2 the constant.
    EXPECT_EQ(e.GetIntValue(12), 0);
    EXPECT_EQ(e.GetIntValue(2), 0);
}

TEST_F(AttributeStore, PositionTablesGrowToTheLargestIdWithAbsentSlots)
{
    DescriptedEntity e;
    // Id 9 stretches the constants' position table from three slots to ten. The slots hold
    // positions in the descriptor table, so id 2 gives 0, id 9 gives 1 and the eight others give
    // -9.
    e.AddConstantDescriptor(new IntConstantDescriptor(9, const_cast<char*>("nine")));
    for (int id = 0; id < 10; ++id)
        EXPECT_EQ(e.GetConstantDescriptorPosition(id), id == 2 ? 0 : id == 9 ? 1 : -9) << id;
    // Ids past the end or below zero get the same -9 as an empty slot, so a caller can ask for the
    // position of any id without a fatal report.
    EXPECT_EQ(e.GetConstantDescriptorPosition(10), -9);
    EXPECT_EQ(e.GetConstantDescriptorPosition(-1), -9);
    EXPECT_EQ(e.GetVariableDescriptorPosition(12), 0);
    EXPECT_EQ(e.GetVariableDescriptorPosition(13), -9);
}

// Entities that added the same ids in the same order share their position
// tables: making more of them makes no new tables, a descriptor added to
// one of them is found on that one alone, adding a descriptor again keeps
// the tables, and the tables go with the last entity that uses them.
TEST_F(AttributeStore, EntitiesBuiltAlikeShareTheirPositionTables)
{
    // The counters cover the whole process, so the test works with differences from this starting
    // value.
    int before = DescriptorLayout::Alive();
    {
        // This machine lives until the end of the block and keeps the shared tables in use, so the
        // count cannot drop below withOne while others come and go.
        Machine first;
        int withOne = DescriptorLayout::Alive();
        EXPECT_GT(withOne, before);
        std::vector<Machine*> more;
        for (int i = 0; i < 100; ++i)
            more.push_back(new Machine());
        EXPECT_EQ(DescriptorLayout::Alive(), withOne);
        // Only the position tables are shared. The descriptors are not, and each one must point
        // back to the machine it was found on.
        for (Machine* m : more) {
            EXPECT_EQ(m->GetVariableDescriptor(SPEED)->DescribedEntity(), m);
            EXPECT_EQ(m->GetConstantDescriptor(WEIGHT)->DescribedEntity(), m);
        }

        auto* extra = new IntConstantDescriptor(60, const_cast<char*>("extra"));
        more[0]->AddConstantDescriptor(extra);
        // Just one new table: more[0] leaves the shared one for a table that also knows id 60,
        // while the other machines stay where they were and still answer -9 for it.
        EXPECT_EQ(DescriptorLayout::Alive(), withOne + 1);
        EXPECT_EQ(more[0]->GetConstantDescriptor(60), extra);
        EXPECT_EQ(more[1]->GetConstantDescriptorPosition(60), -9);
        EXPECT_EQ(first.GetConstantDescriptorPosition(60), -9);
        // The same descriptor object again, so nothing is appended: the constants remain the
        // instant attribute, weight and extra.
        more[0]->AddConstantDescriptor(extra);
        EXPECT_EQ(DescriptorLayout::Alive(), withOne + 1);
        EXPECT_EQ(more[0]->ConstantDescriptorTab().size(), 3);

        // A copy finds each descriptor of its source at the same id, its own.
        DescriptedEntity copy(*more[0]);
        for (int id : {2, WEIGHT, 60}) {
            EXPECT_EQ(copy.GetConstantDescriptorPosition(id), more[0]->GetConstantDescriptorPosition(id)) << id;
            EXPECT_EQ(copy.GetConstantDescriptor(id)->DescribedEntity(), &copy) << id;
        }
        for (int id : {12, SPEED, LOAD})
            EXPECT_EQ(copy.GetVariableDescriptor(id)->DescribedEntity(), &copy) << id;

        for (Machine* m : more)
            delete m;
    }
    EXPECT_EQ(DescriptorLayout::Alive(), before);
}

// The tables released by the last entity that uses them stay parked, and
// the next entity that adds the same ids in the same order takes them back
// instead of making them again; at most kParked of them stay so, the
// oldest going first.
TEST_F(AttributeStore, TablesOfAClassWhoseEntitiesComeAndGoAreTakenBack)
{
    int before = DescriptorLayout::Alive();
    int parkedBefore = DescriptorLayout::Parked();
    int withOne;
    {
        Machine first;
        withOne = DescriptorLayout::Alive();
    }
    // The number of tables one machine adds is measured and not written as a figure, so the test
    // holds if the constructor of Machine adds more or fewer descriptors.
    int machineTables = withOne - before;
    EXPECT_GT(machineTables, 0);
    EXPECT_EQ(DescriptorLayout::Alive(), before);
    EXPECT_EQ(DescriptorLayout::Parked(), parkedBefore + machineTables);
    {
        Machine again;
        // Taking tables back moves them from one count to the other: Alive rises to withOne again
        // while Parked falls by the same number.
        EXPECT_EQ(DescriptorLayout::Alive(), withOne);
        EXPECT_EQ(DescriptorLayout::Parked(), parkedBefore);
    }
    EXPECT_EQ(DescriptorLayout::Parked(), parkedBefore + machineTables);

    // Machines that each end on a table of their own, as many as can stay
    // parked, all deleted: the first ones' tables go, the parked ones
    // being the last ones' and the machines' own.
    std::vector<Machine*> machines;
    for (int i = 0; i < DescriptorLayout::kParked; ++i) {
        machines.push_back(new Machine());
        // A different id for each machine gives it one table that no other machine can share. The
        // tables common to all machines are counted once, in withOne.
        machines.back()->AddConstantDescriptor(new IntConstantDescriptor(100 + i, const_cast<char*>("extra")));
    }
    EXPECT_EQ(DescriptorLayout::Alive(), withOne + DescriptorLayout::kParked);
    for (Machine* m : machines)
        delete m;
    EXPECT_EQ(DescriptorLayout::Alive(), before);
    // More tables are released than can stay. If kParked were 8 and machineTables 3, eleven would
    // be released and the three oldest dropped, those for ids 100, 101 and 102. Five single tables
    // and the three common ones, released by the last machine, would remain.
    EXPECT_EQ(DescriptorLayout::Parked(), DescriptorLayout::kParked);
    // The last one's tables are taken back; the first one's own is made again.
    Machine* last = new Machine();
    last->AddConstantDescriptor(
        new IntConstantDescriptor(100 + DescriptorLayout::kParked - 1, const_cast<char*>("extra")));
    // The new machine takes back the common tables and the one for its extra id. With the figures
    // 8 and 3 that is four tables, leaving four parked.
    EXPECT_EQ(DescriptorLayout::Parked(), DescriptorLayout::kParked - machineTables - 1);
    Machine* first = new Machine();
    first->AddConstantDescriptor(new IntConstantDescriptor(100, const_cast<char*>("extra")));
    // The common tables are in use by now, and the table for id 100 was dropped, so nothing is
    // taken from the parked ones. One table is made anew, which gives withOne + 2 alive: one extra
    // table for each of the two machines.
    EXPECT_EQ(DescriptorLayout::Parked(), DescriptorLayout::kParked - machineTables - 1);
    EXPECT_EQ(DescriptorLayout::Alive(), withOne + 2);
    delete last;
    delete first;
}

TEST_F(AttributeStore, TwoArgumentAddsSetThePrivateFlag)
{
    Machine m;
    // Machine passes 1 when it adds weight and nothing when it adds speed, so an add without the
    // second argument leaves the descriptor public.
    EXPECT_EQ(m.GetConstantDescriptor(WEIGHT)->IsPrivate(), 1);
    EXPECT_EQ(m.GetVariableDescriptor(SPEED)->IsPrivate(), 0);
    EXPECT_EQ(m.ClassSymbol(), kMachineClass);
}

// The death tests of AttributeStore, run apart without leak checking.
using AttributeStoreDeathTest = AttributeStore;

TEST_F(AttributeStoreDeathTest, AddingToTheWrongTableEndsTheRun)
{
    DescriptedEntity e;
    // The add accepts a descriptor of the other kind at compile time, so the mistake can only be
    // caught while running, by a check of the descriptor itself.
    ZK_EXPECT_FATAL(e.AddConstantDescriptor(new IntVariableDescriptor(5, "v")),
        zk_test::Banner("BadDescriptorTypeWhenAdd"));
    ZK_EXPECT_FATAL(e.AddVariableDescriptor(new IntConstantDescriptor(5, const_cast<char*>("c")), 0),
        zk_test::Banner("BadDescriptorTypeWhenAdd"));
}

// A descriptor without an id (a default-constructed one holds -9) has no
// slot in the position table: the refused index is reported.
TEST_F(AttributeStoreDeathTest, ANegativeIdIsReportedAsAnIndexOutOfRange)
{
    DescriptedEntity e;
    // Of a new entity's position tables, the one for constants has three slots, ids 0 to 2, and
    // the one for variables thirteen, ids 0 to 12; these are the sizes quoted in the two messages.
    // Asking for the position of a negative id is harmless, but adding under one ends the run.
    ZK_EXPECT_FATAL_REPORT(e.AddConstantDescriptor(new IntConstantDescriptor()), "TabIndexOutOfRange",
                           "\n!!! Dans 'DescriptedEntity::AddConstantDescriptor', accès à l'indice -9 d'un "
                           "tableau de 3 élément(s) (");
    ZK_EXPECT_FATAL_REPORT(e.AddVariableDescriptor(new IntVariableDescriptor(-3, "v"), 0), "TabIndexOutOfRange",
                           "\n!!! Dans 'DescriptedEntity::AddVariableDescriptor', accès à l'indice -3 d'un "
                           "tableau de 13 élément(s) (");
}

TEST_F(AttributeStore, SameIdInBothTablesReachesTheVariableFirst)
{
    DescriptedEntity e;
    auto* v = new IntVariableDescriptor(5, "v");
    auto* c = new IntConstantDescriptor(5, const_cast<char*>("c"));
    e.AddVariableDescriptor(v);
    e.AddConstantDescriptor(c);
    // The variable wins by its kind and not by the order of adding. The constant stays reachable
    // through its own table.
    EXPECT_EQ(e.GetDescriptor(5), v);
    EXPECT_EQ(e.GetConstantDescriptor(5), c);
    EXPECT_EQ(e.GetVariableDescriptor(5), v);
}

TEST_F(AttributeStore, ANewerDescriptorOfAnIdShadowsTheOlderForIdsNotNames)
{
    DescriptedEntity e;
    auto* first = new IntConstantDescriptor(40, const_cast<char*>("same"));
    auto* second = new IntConstantDescriptor(40, const_cast<char*>("same"));
    e.AddConstantDescriptor(first);
    e.AddConstantDescriptor(second);
    // The two lookups work differently: the position table keeps one entry per id, overwritten by
    // each add, while a name is searched in the order of the descriptor table and stops at the
    // first match. The older descriptor therefore stays in the table, which holds three with the
    // instant attribute.
    EXPECT_EQ(e.GetDescriptor(40), second);
    EXPECT_EQ(e.GetDescriptor("same"), first);
    EXPECT_EQ(e.ConstantDescriptorTab().size(), 3);
    // Adding the older again makes its id name it again, and appends nothing.
    e.AddConstantDescriptor(first);
    EXPECT_EQ(e.GetDescriptor(40), first);
    EXPECT_EQ(e.ConstantDescriptorTab().size(), 3);
}

TEST_F(AttributeStoreDeathTest, LookupFailuresByTable)
{
    DescriptedEntity e;
    // The constant position table maps the ids 0 to 2.
    ZK_EXPECT_FATAL(e.GetConstantDescriptor(3), zk_test::Banner("InexistantDescriptor"));
    // Which report appears depends on where the id falls. Past the end of the position table it is
    // the general one, as for 3 above; a negative id or an empty slot, such as 1, gives the one
    // naming the table. Variables follow the same rule, with 11 as an empty slot and 13 past the
    // end.
    ZK_EXPECT_FATAL(e.GetConstantDescriptor(-1), zk_test::Banner("InexistantConstantDescriptor"));
    ZK_EXPECT_FATAL(e.GetConstantDescriptor(1), zk_test::Banner("InexistantConstantDescriptor"));
    ZK_EXPECT_FATAL(e.GetVariableDescriptor(11), zk_test::Banner("InexistantVariableDescriptor"));
    ZK_EXPECT_FATAL(e.GetVariableDescriptor(13), zk_test::Banner("InexistantDescriptor"));
    ZK_EXPECT_FATAL(e.GetDescriptor(300), zk_test::Banner("InexistantDescriptor"));
    ZK_EXPECT_FATAL_REPORT(e.GetDescriptor("nothing"), "InexistantDescriptor",
                    "\n!!! Tentative d'accès à un descripteur de nom de classe : 'nothing'");
}

TEST_F(AttributeStore, LookupByNameTriesVariablesFirst)
{
    DescriptedEntity e;
    auto* c = new IntConstantDescriptor(5, const_cast<char*>("x"));
    auto* v = new IntVariableDescriptor(6, "x");
    e.AddConstantDescriptor(c);
    e.AddVariableDescriptor(v);
    // The constant was added first and still loses, so the order is by table. A name no variable
    // has, as on the next line, is then found among the constants.
    EXPECT_EQ(e.GetDescriptor("x"), v);
    EXPECT_EQ(e.GetDescriptor("instantAttribute"), e.GetConstantDescriptor(2));
}

TEST_F(AttributeStoreDeathTest, DefaultValueTestByValueType)
{
    Machine m;
    EXPECT_EQ(m.DefaultValueIsAssigned(SPEED), 1);
    m.SetIntValue(SPEED, 3);
    EXPECT_EQ(m.DefaultValueIsAssigned(SPEED), 0);
    static_cast<IntVariableDescriptor*>(m.GetVariableDescriptor(SPEED))->SetDefaultValue(3);
    // The value is still 3 and only the default has changed, so the test compares the two at the
    // moment of the call. It does not remember whether a value was ever assigned.
    EXPECT_EQ(m.DefaultValueIsAssigned(SPEED), 1);
    EXPECT_EQ(m.DefaultValueIsAssigned(LOAD), 1);
    m.SetDoubleConstValue(WEIGHT, 2.5);
    EXPECT_EQ(m.DefaultValueIsAssigned(WEIGHT), 0);
    ZK_EXPECT_FATAL(m.DefaultValueIsAssigned(77), zk_test::Banner("InexistantDescriptor"));
}

// Monitor method for the test below: with 2 stored in speed it answers 4.
int Doubled(MonitorMethod* m) { return 2 * m->GetIntArgValue(21); }

TEST_F(AttributeStore, DefaultValueTestReadsThroughTheMonitor)
{
    Machine m;
    auto* monitor = new IntDescValueMonitor("doubled");
    monitor->AssignWhenGetIntMethod(Doubled);
    monitor->AttachToDescriptor(&m, SPEED);
    m.SetIntValue(SPEED, 2);
    static_cast<IntVariableDescriptor*>(m.GetVariableDescriptor(SPEED))->SetDefaultValue(4);
    // The stored 2 differs from the default 4, and only the value read through the monitor equals
    // it. A comparison with the stored value would answer 0 here.
    EXPECT_EQ(m.DefaultValueIsAssigned(SPEED), 1);
}

TEST_F(AttributeStore, CopiesTakeDescriptorsPublicWithFlagsAndSortingId)
{
    Machine m;
    m.SetIntValue(SPEED, 7);
    m.SetFloatValue(LOAD, 0.5f);
    m.SetDoubleConstValue(WEIGHT, 3.5);
    m.IsEngineManaged(1);
    m.SetDescIdForSorting(SPEED);
    // One entry for each constructor form. The lambdas capture nothing and so convert to plain
    // function pointers, which lets one loop run the same checks on all four. The type of the
    // second argument picks the overload: the integer 0 is a depth, true and false are the monitor
    // flag.
    struct {
        const char* form;
        DescriptedEntity* (*copy)(Machine&);
    } forms[] = {
        {"plain", [](Machine& s) { return new DescriptedEntity(s); }},
        {"depth", [](Machine& s) { return new DescriptedEntity(s, 0); }},
        {"monitor flag", [](Machine& s) { return new DescriptedEntity(s, true); }},
        {"monitor flag and depth", [](Machine& s) { return new DescriptedEntity(s, false, 1); }},
    };
    for (auto& f : forms) {
        DescriptedEntity* c = f.copy(m);
        EXPECT_EQ(c->GetIntValue(SPEED), 7) << f.form;
        EXPECT_EQ(c->GetFloatValue(LOAD), 0.5f) << f.form;
        EXPECT_EQ(c->GetDoubleValue(WEIGHT), 3.5) << f.form;
        // Private in the machine but public in the copy: the flag belongs to the way a descriptor
        // was added and is not taken over. The engine flag and the sorting id, checked below, are.
        EXPECT_EQ(c->GetConstantDescriptor(WEIGHT)->IsPrivate(), 0) << f.form;
        EXPECT_NE(c->GetVariableDescriptor(SPEED), m.GetVariableDescriptor(SPEED)) << f.form;
        EXPECT_EQ(c->GetVariableDescriptor(SPEED)->DescribedEntity(), c) << f.form;
        EXPECT_EQ(c->IsEngineManaged(), 1) << f.form;
        EXPECT_EQ(c->GetDescIdForSorting(), SPEED) << f.form;
        EXPECT_EQ(c->EntityType(), 1) << f.form;
        // Two constants and three variables, as in the source: the instant attribute and the
        // element index, which every entity holds, must not appear twice in a copy.
        EXPECT_EQ(c->ConstantDescriptorTab().size(), 2) << f.form;
        EXPECT_EQ(c->VariableDescriptorTab().size(), 3) << f.form;
        delete c;
    }
}

TEST_F(AttributeStore, CopiesReproduceShadowing)
{
    DescriptedEntity e;
    e.AddConstantDescriptor(new IntConstantDescriptor(40, const_cast<char*>("a")));
    e.AddConstantDescriptor(new IntConstantDescriptor(40, const_cast<char*>("b")));
    DescriptedEntity c(e);
    // Both descriptors of id 40 are copied in their order, so the later one, "b", is again the one
    // the id leads to.
    EXPECT_STREQ(c.GetDescriptor(40)->ClassName(), "b");
    EXPECT_EQ(c.ConstantDescriptorTab().size(), 3);
}

// operator< is strict; operator> answers "greater than or equal", so equal
// values answer 0 to the one and 1 to the other.
TEST_F(AttributeStore, SortingComparisonsOfEqualValues)
{
    // Worked through with speeds 5, 5 and 9: a < b is 0, yet a > b and b > a are both 1. Code that
    // takes > for a strict order would treat equal entities as out of place in both directions.
    Machine a, b, c;
    for (Machine* m : {&a, &b, &c})
        m->SetDescIdForSorting(SPEED);
    a.SetIntValue(SPEED, 5);
    b.SetIntValue(SPEED, 5);
    c.SetIntValue(SPEED, 9);
    EXPECT_EQ(a < b, 0);
    EXPECT_EQ(a > b, 1);
    EXPECT_EQ(b > a, 1);
    EXPECT_EQ(a < c, 1);
    EXPECT_EQ(c > a, 1);
    EXPECT_EQ(a > c, 0);
    a.SetDescIdForSorting(WEIGHT);
    a.SetDoubleConstValue(WEIGHT, 1.0);
    c.SetDoubleConstValue(WEIGHT, 2.0);
    EXPECT_EQ(a < c, 1);
}

TEST_F(AttributeStore, DescendingSortOfEqualValuesStaysInTheTable)
{
    Tableau<DescriptedEntity*> table;
    std::vector<Machine*> machines;
    for (int i = 0; i < 40; ++i) {
        Machine* m = new Machine();
        m->SetDescIdForSorting(SPEED);
        // Only two different values, so equal ones meet all the time: 14 machines have 7 and 26
        // have 4. Because > also holds for equal values, a scan that counts on stopping at an
        // equal element would run past the end of the table.
        m->SetIntValue(SPEED, i % 3 == 0 ? 7 : 4);
        machines.push_back(m);
        table.push_back(m);
    }
    // Both bounds are inclusive, hence size() - 1. The ascending sort below then starts from a
    // table in exactly the opposite order.
    table.quick_sort_inverse(0, table.size() - 1);
    ASSERT_EQ(table.size(), 40);
    for (int i = 1; i < table.size(); ++i)
        EXPECT_GE(table[i - 1]->GetIntValue(SPEED), table[i]->GetIntValue(SPEED));
    table.quick_sort(0, table.size() - 1);
    for (int i = 1; i < table.size(); ++i)
        EXPECT_LE(table[i - 1]->GetIntValue(SPEED), table[i]->GetIntValue(SPEED));
    for (Machine* m : machines)
        delete m;
}

TEST_F(AttributeStore, DestructionDeletesEveryDescriptor)
{
    int destroyedC = Descriptor::getNbDestC();
    int destroyedV = Descriptor::getNbDestV();
    {
        Machine m;
        m.AddConstantDescriptor(new IntConstantDescriptor(40, const_cast<char*>("x")));
        m.AddConstantDescriptor(new IntConstantDescriptor(40, const_cast<char*>("x")));
    }
    // Four constants: the instant attribute, weight and the two of id 40, the shadowed one
    // included. The three variables are the element index, speed and load.
    EXPECT_EQ(Descriptor::getNbDestC(), destroyedC + 4);
    EXPECT_EQ(Descriptor::getNbDestV(), destroyedV + 3);
}

TEST_F(AttributeStore, TracesOfConstructionAndDestruction)
{
    g_ZK_TraceNewDelMode = 1;
    DescriptedEntity* e = nullptr;
    std::string out = zk_test::CaptureStdout([&] { e = new DescriptedEntity(); });
    // The expected texts contain the address of the entity, so they can be composed only after the
    // captured construction has assigned e.
    char head[100];
    snprintf(head, sizeof head, "\n+Construction de l'entité avec descripteurs %p", (void*)e);
    char tail[100];
    snprintf(tail, sizeof tail, "\n+ FIN Construction de l'entité avec descripteurs %p", (void*)e);
    EXPECT_NE(out.find(head), std::string::npos);
    // The closing line must be the very end of the output, while the opening line may stand
    // anywhere in it. For the destruction it is the opening line that must come first.
    EXPECT_EQ(out.substr(out.size() - std::string(tail).size()), tail);
    out = zk_test::CaptureStdout([&] { delete e; });
    snprintf(head, sizeof head, "\n-Destruction de l'entité à descripteurs %p (pas de ses éléments)", (void*)e);
    EXPECT_EQ(out.find(head), 0u);
    g_ZK_TraceNewDelMode = 0;
}

// --- output equipment and the records of destruction ---

// The items of a series as "clock:value" texts.
std::string Items(DescTimeSeries* series)
{
    std::string s;
    for (std::size_t i = 0; series != nullptr && i < series->Size(); ++i) {
        ClockValueItem* item = series->GetItem(i);
        if (!s.empty())
            s += " ";
        s += std::to_string(item->GetClock()) + ":";
        if (item->GetValueType() == INT)
            s += std::to_string(item->GetIntValue());
        else
            s += std::to_string(item->GetDoubleValue());
    }
    return s;
}

class RecordedMachine : public AttributeStore {
protected:
    // A writer over machines: recorded (every value) or saved with the final
    // values only, listing speed and weight.
    void Writer(int recorded, int allOrEnd)
    {
        auto* w = new OutputFileMDescOS(static_cast<TimeType>(0), 0, recorded, 1, 0, allOrEnd);
        w->RegisterEntityOS("machine");
        w->AddDescriptorOS("speed", 0);
        w->AddDescriptorOS("weight", 2);
    }
};

TEST_F(RecordedMachine, EquipmentGivesSeriesAndRecordsEveryChange)
{
    Writer(1, 0);
    Machine* m = new Machine();
    VariableDescriptor* speed = m->GetVariableDescriptor(SPEED);
    ASSERT_NE(speed->GetDescTimeSeries(), nullptr);
    EXPECT_EQ(speed->IsRecorded(), 1);
    EXPECT_EQ(m->GetVariableDescriptor(LOAD)->GetDescTimeSeries(), nullptr);
    m->SetIntValue(SPEED, 3);
    m->SetIntValue(SPEED, 4);
    pCurrentSim->Clock(8);
    m->IncrValue(SPEED);
    // Two changes at clock 0 leave one item with the later value, 4; the increment at clock 8 adds
    // a second one with 5.
    EXPECT_EQ(Items(speed->GetDescTimeSeries()), "0:4 8:5");
    // The series is fetched while the descriptor still exists. It outlives the machine, and its
    // items are read after the delete.
    DescTimeSeries* weight = m->GetConstantDescriptor(WEIGHT)->GetDescTimeSeries();
    m->SetDoubleConstValue(WEIGHT, 2.5);
    // Setting a constant records nothing at that moment, unlike setting a variable. Its value is
    // written when the machine is destroyed, under clock 0 and not under the 20 of the
    // destruction.
    EXPECT_EQ(Items(weight), "");
    pCurrentSim->Clock(20);
    delete m;
    // The constant at the creation clock, once.
    EXPECT_EQ(Items(weight), "0:2.500000");
}

TEST_F(RecordedMachine, FinalValueOutputRecordsTheLastValueAtDestruction)
{
    Writer(0, 1);
    pCurrentSim->Clock(3);
    Machine* m = new Machine();
    VariableDescriptor* speed = m->GetVariableDescriptor(SPEED);
    DescTimeSeries* series = speed->GetDescTimeSeries();
    ASSERT_NE(series, nullptr);
    // Having a series and being recorded are separate: the series is there to receive the final
    // value, but the 6 set at clock 3 leaves no item.
    EXPECT_EQ(speed->IsRecorded(), 0);
    m->SetIntValue(SPEED, 6);
    EXPECT_EQ(Items(series), "");
    pCurrentSim->Clock(11);
    m->SetIntValue(SPEED, 7);
    // This pointer may be null, and Items would then answer with an empty text too.
    DescTimeSeries* weight = m->GetConstantDescriptor(WEIGHT)->GetDescTimeSeries();
    delete m;
    EXPECT_EQ(Items(series), "11:7");
    // A constant only saved for its final value is not recorded.
    EXPECT_EQ(Items(weight), "");
}

TEST_F(RecordedMachine, CopyIsEquippedWithSeriesOfItsOwn)
{
    Writer(1, 0);
    Machine m;
    DescriptedEntity c(m);
    DescTimeSeries* mine = m.GetVariableDescriptor(SPEED)->GetDescTimeSeries();
    DescTimeSeries* theirs = c.GetVariableDescriptor(SPEED)->GetDescTimeSeries();
    ASSERT_NE(theirs, nullptr);
    EXPECT_NE(mine, theirs);
    // Only the copy is changed, so the item must appear in its series while that of the source
    // stays empty.
    c.SetIntValue(SPEED, 9);
    EXPECT_EQ(Items(theirs), "0:9");
    EXPECT_EQ(Items(mine), "");
}

} // namespace
