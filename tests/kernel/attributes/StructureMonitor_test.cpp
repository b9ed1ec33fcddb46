/*
 * Tests a monitor that reacts when elements are added to or removed from an entity, by way of two
 * hooks: method 48 for adding and method 49 for removing. A hook is a method that may carry a
 * body, plus a separate on/off flag; assigning a body also turns the flag on, while unassigning
 * clears the flag alone. Attaching the monitor leaves a pointer and a flag on the entity. Monitors
 * enter a shared static table when built and leave it when deleted, so several tests depend on
 * exact instance counts and on the order of deletion.
 */
#include "kernel/attributes/StructureMonitor.h"

#include <cstdint>
#include <string>

#include "kernel/engine/CoreMethod.h"
#include "kernel/engine/Method.h"
#include "kernel/registry/BasicEntityFixture_test.h"

using namespace zk_test;

namespace {

BasicEntity* gSeenEntity = nullptr;

BasicEntity* AnswerFirstArgument(MonitorMethod* m)
{
    // The two entity arguments take different ways out: 40 goes to the global, 39 is returned. A
    // test can thus tell that the body ran, which arguments it saw and whether its answer came
    // back.
    gSeenEntity = m->GetBasicEntityArgValue(40);
    return m->GetBasicEntityArgValue(39);
}

// Calls AttachToEntity through a monitor pointer that was never allocated,
// as a model that forgot to create its monitor does.
__attribute__((no_sanitize("undefined"))) void AttachThroughNull(BasicEntity* e)
{
    StructureMonitor* never = nullptr;
    asm("" : "+r"(never)); // the compiler may not see the null
    // AttachToEntity tests its own object pointer for null. A compiler may assume that a member
    // function is never called on null and drop such a test, so the asm hides the value, and the
    // attribute keeps the sanitizer from stopping the call first.
    never->AttachToEntity(e);
}

} // namespace

class StructureMonitors : public EntityWorld {};

TEST_F(StructureMonitors, ConstructionCreatesBothHooksOffAndRegisters)
{
    // The counts of 1 below need a fixture that starts with no monitor alive and the counters at
    // zero.
    StructureMonitor m("keeper");
    EXPECT_STREQ(m.ClassName(), "keeper");
    EXPECT_EQ(m.HasAddElementMethod(), 0);
    EXPECT_EQ(m.HasRemoveElementMethod(), 0);
    EXPECT_EQ(StructureMonitor::mInstanceNumber, 1);
    EXPECT_EQ(StructureMonitor::getNbConst(), 1);
    ASSERT_EQ(m.MethodTab().size(), 2);

    struct Hook {
        int id;
        const char* name;
        int type;
        int position;
    } hooks[] = {{48, "whenAddElement", P_ENTITY, 0}, {49, "whenRemoveElement", VOID, 1}};
    for (const Hook& h : hooks) {
        Method* method = m.GetMethod(h.id);
        EXPECT_EQ(method->ClassSymbol(), h.id);
        EXPECT_STREQ(method->ClassName(), h.name);
        EXPECT_EQ(method->ClassType(), h.type);
        EXPECT_EQ(method->ObjectClass(), ZK_MONITOR);
        EXPECT_FALSE(method->HasBodyAssigned());
        EXPECT_EQ(static_cast<MonitorMethod*>(method)->DescribedStructureMonitor(), &m);
        EXPECT_EQ(m.GetMethod(h.name), method);
        // DualMethodTab turns an id into a position in MethodTab: id 48 gives 0 and id 49 gives 1.
        EXPECT_EQ(m.DualMethodTab()[h.id], h.position);
        // Arguments 14, 39 and 40, in that order.
        Tableau<Argument*> args = method->ArgumentTab();
        ASSERT_EQ(args.size(), 3);
        EXPECT_EQ(args[0]->ClassSymbol(), 14);
        EXPECT_EQ(args[1]->ClassSymbol(), 39);
        EXPECT_EQ(args[2]->ClassSymbol(), 40);
    }
    // An unknown name gives null, whereas an unknown id ends the run with an index report.
    EXPECT_EQ(m.GetMethod("whenSetInt"), nullptr);
}

TEST_F(StructureMonitors, DeletingOneOfTwoMonitorsLeavesOne)
{
    StructureMonitor* a = new StructureMonitor("a");
    StructureMonitor* b = new StructureMonitor("b");
    delete a;
    EXPECT_EQ(StructureMonitor::mInstanceNumber, 1);
    // Deleting a closes the gap it left, so b, formerly at index 1, is now found at index 0.
    EXPECT_EQ((*StructureMonitor::mpInstanceTab)[0], b);
    EXPECT_EQ(StructureMonitor::getNbDest(), 1);
    delete b;
    EXPECT_EQ(StructureMonitor::mInstanceNumber, 0);
}

// The death tests of StructureMonitors, run apart without leak checking.
using StructureMonitorsDeathTest = StructureMonitors;

TEST_F(StructureMonitorsDeathTest, RemovingAMonitorThatIsNotListedEndsTheRun)
{
    StructureMonitor m("keeper");
    StructureMonitor::RemoveInstance(&m);
    ZK_EXPECT_FATAL_REPORT(StructureMonitor::RemoveInstance(&m), "InexistantInstance",
                    "Référence à une instance inexistante dans une opération 'StructureMonitor::RemoveInstance'");
    // The monitor goes back on the list because its destructor, at the end of the test, takes it
    // off again and would otherwise meet the same fatal report.
    StructureMonitor::AddInstance(&m);
}

TEST_F(StructureMonitors, AssignedBodiesRunWithTheMethodAndAnswerAnEntity)
{
    StructureMonitor m("keeper");
    m.AssignWhenAddElementMethod(AnswerFirstArgument);
    m.AssignWhenRemoveElementMethod(AnswerFirstArgument);
    EXPECT_EQ(m.HasAddElementMethod(), 1);
    EXPECT_EQ(m.HasRemoveElementMethod(), 1);
    BasicEntity set;
    BasicEntity element;
    for (int id : {48, 49}) {
        Method* method = m.GetMethod(id);
        EXPECT_TRUE(method->HasBodyAssigned());
        method->SetArgValue(39, &set);
        method->SetArgValue(40, &element);
        gSeenEntity = nullptr;
        EXPECT_EQ(m.ExecEntityCoreMethod(id), &set) << id;
        EXPECT_EQ(gSeenEntity, &element);
        gSeenEntity = nullptr;
        // The void form runs the same body and drops its answer. The global is cleared before each
        // call, so the second check cannot pass on what the first call left.
        m.ExecVoidCoreMethod(id);
        EXPECT_EQ(gSeenEntity, &element);
    }
}

TEST_F(StructureMonitors, UnassignKeepsTheBodyAndTheFlagSetterRestoresIt)
{
    StructureMonitor m("keeper");
    m.AssignWhenAddElementMethod(AnswerFirstArgument);
    m.AssignWhenRemoveElementMethod(AnswerFirstArgument);
    m.UnassignWhenAddElementMethod();
    m.UnassignWhenRemoveElementMethod();
    EXPECT_EQ(m.HasAddElementMethod(), 0);
    EXPECT_EQ(m.HasRemoveElementMethod(), 0);
    // The body survives unassigning; that is why setting the flag to 1 is enough to bring the hook
    // back, with no new assignment.
    EXPECT_TRUE(m.GetMethod(48)->HasBodyAssigned());
    m.HasAddElementMethod(1);
    m.HasRemoveElementMethod(1);
    EXPECT_EQ(m.HasAddElementMethod(), 1);
    EXPECT_EQ(m.HasRemoveElementMethod(), 1);
}

TEST_F(StructureMonitors, AHookSwitchedOnWithoutABodyLetsTheElementThrough)
{
    StructureMonitor m("keeper");
    // Flag on, body absent: the adding code must cope with a hook that has nothing to run.
    // AddElement then returns null, which here means success, since the line ends up with one
    // element.
    m.HasAddElementMethod(1);
    BasicEntity* line = new Thing(LINE);
    line->ElementClassId(MACHINE);
    m.AttachToEntity(line);
    BasicEntity* a = new Thing(LATHE);
    EXPECT_EQ(line->AddElement(a), nullptr);
    EXPECT_EQ(line->GetNumberOfElements(), 1);
}

TEST_F(StructureMonitorsDeathTest, AttachAndDetach)
{
    StructureMonitor m("keeper");
    BasicEntity e;
    m.AttachToEntity(&e);
    EXPECT_EQ(e.GetMonitor(), &m);
    EXPECT_EQ(Peek::HasMonitorFlag(&e), 1);
    m.DetachFromEntity(&e);
    EXPECT_EQ(Peek::HasMonitorFlag(&e), 0);
    // The first detach cleared the flag, so the second finds no monitor on the entity and reports
    // it by the entity's name.
    ZK_EXPECT_FATAL_REPORT(m.DetachFromEntity(&e), "DoNotHaveMonitorAttached",
        "Tentative d'accès au moniteur sur la structure de 'basicEntity_1'");
    // Another monitor detaches whatever monitor the entity holds.
    StructureMonitor other("other");
    m.AttachToEntity(&e);
    // The check looks at the entity's flag and not at which monitor is asking, so other removes an
    // attachment made by m.
    other.DetachFromEntity(&e);
    EXPECT_EQ(Peek::HasMonitorFlag(&e), 0);
}

TEST_F(StructureMonitorsDeathTest, AttachingANeverCreatedMonitorEndsTheRun)
{
    BasicEntity* e = new Thing(LINE);
    ZK_EXPECT_FATAL_REPORT(AttachThroughNull(e), "StructAttachmentFailed",
        "(à la structure d'une entité de classe 'line)");
}

TEST_F(StructureMonitorsDeathTest, AnIdWithoutHookIsATableIndexError)
{
    StructureMonitor m("keeper");
    ZK_EXPECT_FATAL_REPORT(m.GetMethod(21), "TabIndexOutOfRange",
        "Dans 'StructureMonitor::GetMethod', accès à l'indice 21");
    // 50 lies just past the last hook, 49. The bad id is reported on the execution path as well as
    // on plain lookup.
    ZK_EXPECT_FATAL(m.ExecEntityCoreMethod(50), zk_test::Banner("TabIndexOutOfRange"));
}

TEST_F(StructureMonitors, AddMethodTakesOnlyMonitorMethods)
{
    StructureMonitor m("keeper");
    IntEntityMethod* foreign = new IntEntityMethod(70, "foreign");
    m.AddMethod(foreign);
    EXPECT_EQ(m.MethodTab().size(), 2);
    // AddMethod ignored this method, as it is not a monitor method, so the test still owns it and
    // must delete it. The accepted method below is left to the monitor.
    DeleteMethod(foreign);
    IntMonitorMethod* own = new IntMonitorMethod(60, "own");
    m.AddMethod(own);
    EXPECT_EQ(m.MethodTab().size(), 3);
    EXPECT_EQ(m.GetMethod(60), own);
    EXPECT_EQ(own->DescribedStructureMonitor(), &m);
    // Adding the same method twice leaves the size at 3; a second entry would put one object in
    // the table under two positions.
    m.AddMethod(own); // already there: not appended again
    EXPECT_EQ(m.MethodTab().size(), 3);
}

TEST_F(StructureMonitors, CopyAndAssignment)
{
    StructureMonitor source("source");
    source.AssignWhenAddElementMethod(AnswerFirstArgument);
    StructureMonitor copy(source);
    EXPECT_EQ(StructureMonitor::mInstanceNumber, 2);
    EXPECT_EQ(copy.HasAddElementMethod(), 1);
    EXPECT_EQ(copy.HasRemoveElementMethod(), 0);
    ASSERT_EQ(copy.MethodTab().size(), 2);
    EXPECT_NE(copy.GetMethod(48), source.GetMethod(48));
    // A copied method must point back to the copy. If it kept the source's address, its body would
    // ask the wrong monitor, or a deleted one once the source was gone.
    EXPECT_EQ(static_cast<MonitorMethod*>(copy.GetMethod(48))->DescribedStructureMonitor(), &copy);
    EXPECT_TRUE(copy.GetMethod(48)->HasBodyAssigned());

    StructureMonitor target("target");
    Method* before = target.GetMethod(48);
    target = source;
    // Assignment works inside the existing methods: pointers to them stay valid, bodies and flags
    // come from the source, and the name remains "target".
    EXPECT_EQ(target.GetMethod(48), before); // its own methods
    EXPECT_TRUE(before->HasBodyAssigned());  // with the source's body
    EXPECT_EQ(target.HasAddElementMethod(), 1);
    EXPECT_STREQ(target.ClassName(), "target");
}

TEST_F(StructureMonitors, TracesUnderM)
{
    g_ZK_TraceNewDelMode = 1;
    StructureMonitor* m = nullptr;
    std::string built = CaptureStdout([&] { m = new StructureMonitor("keeper"); });
    // The address differs from run to run, so just the start of the line, up to "0x", is compared;
    // find giving 0 means that the output begins with that text.
    EXPECT_EQ(built.find("\n+Construction du démon-structure 0x"), 0u);
    StructureMonitor other("other");
    std::string assigned = CaptureStdout([&] { other = *m; });
    EXPECT_EQ(assigned.find("\n=assignation de 0x"), 0u);
    EXPECT_NE(assigned.find(" avec 0x"), std::string::npos);
    std::string gone = CaptureStdout([&] { delete m; });
    EXPECT_EQ(gone.find("\n-Destruction de 0x"), 0u);
    // Tracing is switched off before other is destroyed at the end of the scope, and so that later
    // tests print no trace lines.
    g_ZK_TraceNewDelMode = 0;
}
