// Value monitors: their hooks as methods, the flags, attachment with its
// checks and reports, the registry and the traces.

#include "kernel/attributes/DescValueMonitor.h"

#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "support/Monitors.h"
#include "support/Report.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Monitors live until the teardown deletes them; the tests delete them too,
// so that nothing outlives the process's static tables.
using zk_test::DeleteValueMonitors;

// Here 31 is an argument id, not the method id 31 of the get hook: for a set hook it carries the
// value being stored, so storing 4 through this body gives 5.
int Plus1(MonitorMethod* m) { return m->GetIntArgValue(31) + 1; }
int Times10(MonitorMethod* m) { return 10 * m->GetIntArgValue(31); }
// The descriptor the hook is run for, seen from the body.
Descriptor* gSeen = nullptr;
int Seen(MonitorMethod* m)
{
    // Argument 14 carries the descriptor, and argument 21 the value held before the store.
    // Returning argument 21 makes a set hook discard the new value.
    gSeen = m->GetDescriptorArgValue(14);
    return m->GetIntArgValue(21);
}

// Each test starts with a new entity that has an int descriptor 40 and a float descriptor 41. The
// monitor registry and its counters are static, so they are shared by all the tests and must be
// empty again after each one.
class ValueMonitor : public ::testing::Test {
protected:
    void SetUp() override
    {
        Z_InstallMetaClasses();
        pCurrentSim = new Simulation();
        e = new DescriptedEntity();
        e->AddVariableDescriptor(new IntVariableDescriptor(40, "speed"));
        e->AddVariableDescriptor(new FloatVariableDescriptor(41, "load"));
    }
    void TearDown() override
    {
        // The entity goes first, so that it is never alive while one of its descriptors points to
        // a deleted monitor.
        delete e;
        DeleteValueMonitors();
    }

    DescriptedEntity* e = nullptr;
};

TEST_F(ValueMonitor, TypedMonitorsHoldTheirHooksByMethodId)
{
    // The ids are listed in the order of the monitor's method table: the set hook first, then the
    // get hook, then the two extra hooks of the table types.
    struct {
        DescValueMonitor* m;
        ValueTypeId type;
        std::vector<int> ids;
    } cases[] = {
        {new IntDescValueMonitor("i"), INT, {21, 31}},
        {new FloatDescValueMonitor("f"), FLOAT, {22, 32}},
        {new DoubleDescValueMonitor("d"), DOUBLE, {23, 33}},
        {new StringDescValueMonitor("s"), STRING, {26, 36}},
        {new EntityDescValueMonitor("e"), P_ENTITY, {24, 34}},
        {new EntityTabDescValueMonitor("et"), ENTITY_TAB, {25, 35, 41, 43}},
        {new DescValueSpecTabDescValueMonitor("vt"), DESCVALUESPEC_TAB, {27, 37, 42, 44}},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.m->DescriptorType(), c.type) << c.m->ClassName();
        ASSERT_EQ(c.m->MethodTab().size(), static_cast<int>(c.ids.size())) << c.m->ClassName();
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            Method* method = c.m->GetMethod(c.ids[i]);
            // The lookup by id and the table position must give the same object, so the order of
            // the ids in the cases matters.
            EXPECT_EQ(method, c.m->MethodTab()[static_cast<int>(i)]);
            EXPECT_EQ(method->ClassSymbol(), c.ids[i]);
            EXPECT_EQ(static_cast<MonitorMethod*>(method)->DescribedDescValueMonitor(), c.m);
            EXPECT_FALSE(method->HasBodyAssigned());
        }
        // The dual table goes from a method id to a position: for the int monitor, id 21 gives 0.
        EXPECT_EQ(c.m->DualMethodTab()[c.ids[0]], 0);
    }
    // One instance per case. The exact count holds only if no earlier test left a monitor
    // registered.
    EXPECT_EQ(DescValueMonitor::mInstanceNumber, 7);
    EXPECT_EQ(DescValueMonitor::mpInstanceTab.size(), 7);
    for (auto& c : cases)
        DeleteDescValueMonitor(c.m);
    // The instance count drops back to zero, while the construction and destruction totals keep
    // growing over the process. These totals can therefore only be compared with each other.
    EXPECT_EQ(DescValueMonitor::mInstanceNumber, 0);
    EXPECT_EQ(DescValueMonitor::getNbConst(), DescValueMonitor::getNbDest());
}

// The death tests of ValueMonitor, run apart without leak checking.
using ValueMonitorDeathTest = ValueMonitor;

TEST_F(ValueMonitorDeathTest, MethodsByNameAndUnknownIds)
{
    // A monitor on the stack is destroyed at the end of the body, before TearDown deletes the
    // registered ones.
    IntDescValueMonitor m("m");
    EXPECT_EQ(m.GetMethod("whenGetInt"), m.GetMethod(31));
    EXPECT_EQ(m.GetMethod("whenSetFloat"), nullptr);
    // Id 22 is a hook of the float monitor and 60 is in none of the typed monitors. Both get the
    // same report, whereas the lookup by name above returns null for a hook the monitor lacks.
    ZK_EXPECT_FATAL_REPORT(m.GetMethod(22), "TabIndexOutOfRange", "\n!!! Dans 'DescValueMonitor::GetMethod'");
    ZK_EXPECT_FATAL_REPORT(m.GetMethod(60), "TabIndexOutOfRange", "\n!!! Dans 'DescValueMonitor::GetMethod'");
    ZK_EXPECT_FATAL_REPORT(m.ExecIntCoreMethod(22), "TabIndexOutOfRange",
        "\n!!! Dans 'DescValueMonitor::ExecIntCoreMethod'");
}

TEST_F(ValueMonitor, ExecRunsTheBodyOfTheMethod)
{
    IntDescValueMonitor m("m");
    m.AssignWhenSetIntMethod(Plus1);
    // 21 selects the set hook and 31 the argument it reads. Plus1 then turns 4 into 5 without any
    // descriptor being attached.
    m.GetMethod(21)->SetArgValue(31, 4);
    EXPECT_EQ(m.ExecIntCoreMethod(21), 5);
}

TEST_F(ValueMonitor, AddMethodAcceptsMonitorMethodsOnly)
{
    IntDescValueMonitor m("m");
    // An entity method is not a monitor method: adding it raises no report and leaves the table at
    // its two hooks.
    IntEntityMethod other(70, "other");
    m.AddMethod(&other);
    EXPECT_EQ(m.MethodTab().size(), 2);
    Method* set = m.GetMethod(21);
    // Adding a hook that is already held neither duplicates nor replaces it.
    m.AddMethod(set);
    EXPECT_EQ(m.MethodTab().size(), 2);
    EXPECT_EQ(m.GetMethod(21), set);
}

TEST_F(ValueMonitor, UnassignedHookComesBackWithItsFlag)
{
    auto* m = new IntDescValueMonitor("m");
    m->AssignWhenSetIntMethod(Times10);
    m->AttachToDescriptor(e, 40);
    e->SetIntValue(40, 2);
    EXPECT_EQ(e->GetIntValue(40), 20);
    // Unassigning clears the flag but keeps the body. With the flag at 0 the value 2 is stored as
    // it is; setting the flag again, without assigning a body, turns 3 into 30.
    m->UnassignWhenSetIntMethod();
    EXPECT_EQ(m->HasSetIntMethod(), 0);
    e->SetIntValue(40, 2);
    EXPECT_EQ(e->GetIntValue(40), 2);
    m->HasSetIntMethod(1);
    e->SetIntValue(40, 3);
    EXPECT_EQ(e->GetIntValue(40), 30);
}

TEST_F(ValueMonitor, HookSeesTheDescriptorAndTheCurrentValue)
{
    auto* m = new IntDescValueMonitor("m");
    m->AssignWhenSetIntMethod(Seen);
    m->AttachToDescriptor(e, 40);
    // The third argument 0 stores 5 without running the hook. Otherwise Seen would return the
    // value held before and 5 would never be stored.
    e->SetIntValue(40, 5, 0);
    e->SetIntValue(40, 8); // the hook keeps the current value
    EXPECT_EQ(e->GetIntValue(40), 5);
    EXPECT_EQ(gSeen, e->GetVariableDescriptor(40));
}

TEST_F(ValueMonitor, AttachingReplacesDetachingClearsTheFlagOnly)
{
    auto* first = new IntDescValueMonitor("first");
    auto* second = new IntDescValueMonitor("second");
    first->AssignWhenSetIntMethod(Plus1);
    second->AssignWhenSetIntMethod(Times10);
    VariableDescriptor* speed = e->GetVariableDescriptor(40);
    first->AttachToDescriptor(e, 40);
    second->AttachToDescriptor(e, 40);
    EXPECT_EQ(speed->GetMonitor(), second);
    // Times10 gives 10 where Plus1 would give 2, so the result shows that only the monitor
    // attached last runs.
    e->SetIntValue(40, 1);
    EXPECT_EQ(e->GetIntValue(40), 10);
    // After detaching, the value 1 is stored unchanged. Attaching again, this time through the
    // descriptor itself, brings the hook back with the body it had.
    second->DetachFromDescriptor(e, 40);
    EXPECT_EQ(speed->HasMonitor(), 0);
    e->SetIntValue(40, 1);
    EXPECT_EQ(e->GetIntValue(40), 1);
    second->AttachToDescriptor(speed);
    EXPECT_EQ(speed->HasMonitor(), 1);
    e->SetIntValue(40, 1);
    EXPECT_EQ(e->GetIntValue(40), 10);
}

TEST_F(ValueMonitorDeathTest, AttachmentTypeErrorNamesTheDescriptorsType)
{
    auto* m = new IntDescValueMonitor("m");
    // The report names the type of the descriptor, float, and not that of the monitor, int.
    ZK_EXPECT_FATAL(m->AttachToDescriptor(e, 41),
                    "\n!!!============== AttachmentTypeError ==============\n!!! Sur le descripteur 'load' "
                    "d'une entité de classe 'descriptedEntity',\n!!! on tente d'attacher un moniteur d'un type "
                    "différent de 'float'.");
    auto* f = new FloatDescValueMonitor("f");
    ZK_EXPECT_FATAL_REPORT(f->AttachToDescriptor(e, 40), "AttachmentTypeError",
        "un moniteur d'un type différent de 'int'.");
}

TEST_F(ValueMonitorDeathTest, AttachingToAMissingDescriptorIsReported)
{
    auto* m = new IntDescValueMonitor("m");
    // Neither id was added in SetUp, yet the reports differ: 2 is reported as a missing variable
    // descriptor, 90 as a missing descriptor of any kind.
    ZK_EXPECT_FATAL(m->AttachToDescriptor(e, 2), zk_test::Banner("InexistantVariableDescriptor"));
    ZK_EXPECT_FATAL(m->AttachToDescriptor(e, 90), zk_test::Banner("InexistantDescriptor"));
}

// The model calls an attachment through a monitor it never created: the
// call goes through a null pointer on purpose, which the sanitizer must not
// stop before the report.
__attribute__((no_sanitize_undefined)) void AttachNull(DescriptedEntity* e, int id)
{
    // The volatile pointer is read at run time, so the compiler cannot treat it as a known null
    // and drop or rewrite the call.
    IntDescValueMonitor* volatile never = nullptr;
    never->AttachToDescriptor(e, id);
}
__attribute__((no_sanitize_undefined)) void AttachNullDirectly(VariableDescriptor* d)
{
    IntDescValueMonitor* volatile never = nullptr;
    never->AttachToDescriptor(d);
}

TEST_F(ValueMonitorDeathTest, AttachingANullMonitorIsReported)
{
    // The two attachment paths have reports of their own: this one goes through the entity and the
    // id, the next one directly to the descriptor.
    ZK_EXPECT_FATAL(AttachNull(e, 40), "\n!!!============== AttachmentFailed ==============\n!!! Tentative "
                                       "d'attachement d'un moniteur non alloué. \n!!! (au descripteur 'speed'");
    ZK_EXPECT_FATAL(AttachNullDirectly(e->GetVariableDescriptor(40)),
                    "\n!!!============== DirectAttachmentFailed ==============\n!!! Tentative d'attachement "
                    "d'un moniteur non alloué. \n!!! (directement au descripteur 'speed') ");
}

TEST_F(ValueMonitor, DirectAttachmentSkipsTheTypeCheck)
{
    auto* f = new FloatDescValueMonitor("f");
    // The same pair, a float monitor on the int descriptor 40, is refused when it is attached
    // through the entity and the id.
    f->AttachToDescriptor(e->GetVariableDescriptor(40));
    EXPECT_EQ(e->GetVariableDescriptor(40)->GetMonitor(), f);
}

TEST_F(ValueMonitor, CopyHasMethodsOfItsOwnAndTheFlags)
{
    IntDescValueMonitor m("m");
    m.AssignWhenSetIntMethod(Plus1);
    IntDescValueMonitor copy(m);
    EXPECT_STREQ(copy.ClassName(), "m");
    EXPECT_EQ(copy.DescriptorType(), INT);
    EXPECT_EQ(copy.HasSetIntMethod(), 1);
    EXPECT_EQ(copy.HasGetIntMethod(), 0);
    // The copied hook is a new method that keeps the assigned body but points back to the copy. If
    // it were shared, it would still describe the source monitor.
    EXPECT_NE(copy.GetMethod(21), m.GetMethod(21));
    EXPECT_TRUE(copy.GetMethod(21)->HasBodyAssigned());
    EXPECT_EQ(static_cast<MonitorMethod*>(copy.GetMethod(21))->DescribedDescValueMonitor(), &copy);
    // A copy counts as an instance, just like a monitor built from a name.
    EXPECT_EQ(DescValueMonitor::mInstanceNumber, 2);
}

TEST_F(ValueMonitorDeathTest, RemovingAnUnlistedMonitorIsReported)
{
    IntDescValueMonitor m("m");
    // The registry is emptied by hand while the monitor is alive, which leaves RemoveInstance
    // nothing to find.
    DescValueMonitor::mpInstanceTab.erase();
    DescValueMonitor::mInstanceNumber = 0;
    ZK_EXPECT_FATAL(DescValueMonitor::RemoveInstance(&m), zk_test::Banner("InexistantInstance"));
    // The monitor is listed again so that its destruction at the end of the body finds it in the
    // registry.
    DescValueMonitor::AddInstance(&m);
}

TEST_F(ValueMonitor, TracesByMonitorType)
{
    // The flag is global and this test sets it itself, so it must be cleared at the end. The
    // checks in between are EXPECTs, which let the body run on to that line even when one fails.
    g_ZK_TraceNewDelMode = 1;
    struct {
        // A factory delays the construction until the output is being captured.
        std::function<DescValueMonitor*()> make;
        // The word in the trace does not tell all the types apart: the entity, entity table and
        // value specification table monitors all write "entity".
        const char* word;
    } cases[] = {
        {[] { return new IntDescValueMonitor("i"); }, "int"},
        {[] { return new FloatDescValueMonitor("f"); }, "float"},
        {[] { return new DoubleDescValueMonitor("d"); }, "double"},
        {[] { return new StringDescValueMonitor("s"); }, "string"},
        {[] { return new EntityDescValueMonitor("e"); }, "entity"},
        {[] { return new EntityTabDescValueMonitor("et"); }, "entity"},
        {[] { return new DescValueSpecTabDescValueMonitor("vt"); }, "entity"},
    };
    for (auto& c : cases) {
        DescValueMonitor* m = nullptr;
        std::string out = zk_test::CaptureStdout([&] { m = c.make(); });
        char expected[160];
        // The address is written twice, once as a pointer and once in hexadecimal after a cast to
        // unsigned, which keeps only the low 32 bits where pointers are wider.
        snprintf(expected, sizeof expected, "\n+Construction du démon-descripteur %p\n+Construction du démon-descripteur sur %s %x",
                 (void*)m, c.word, static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(m)));
        // Only the start of the output is compared, so further lines may follow.
        EXPECT_EQ(out.substr(0, strlen(expected)), expected) << c.word;
        out = zk_test::CaptureStdout([&] { DeleteDescValueMonitor(m); });
        snprintf(expected, sizeof expected, "\n-Destruction de %p", (void*)m);
        EXPECT_EQ(out.substr(0, strlen(expected)), expected) << c.word;
    }
    g_ZK_TraceNewDelMode = 0;
}

} // namespace
