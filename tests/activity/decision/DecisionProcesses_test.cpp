/*
 * Exercises the decision processes and the two name factories directly, without running the
 * agenda. Processes are built by hand, questioned about their symbol, name, subclass and processed
 * entity or made to execute their body, and deleted on the spot. Operations, instruction sets and
 * tools belong to the test and outlive the processes that work on them. The warning test depends
 * on a global trace flag, raised for its duration, and on captured standard output.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "activity/decision/DecisionEvents.h"
#include "activity/decision/DecisionProcesses.h"
#include "activity/decision/Operation.h"
#include "activity/registry/LayerFactories.h"
#include "activity/registry/LayerOptions.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Timetables.h"
#include "kernel/engine/Method.h"
#include "support/DecisionWorld.h"
#include "support/Report.h"

namespace decision_processes_test {

using zk_test::DecisionWorld;

// Ignores its argument; 9 differs from the constant 4 set on the operation, so the result tells
// which of the two was read.
int NineTicks(EntityMethod*) { return 9; }

// Picks the cast from Subclass(), so a process whose subclass code did not match its real type
// would be deleted through the wrong class.
void DeleteInDepth(Process* p)
{
    if (p->Subclass() == CONTINUOUS_PROCESS)
        static_cast<ContinuousProcess*>(p)->DeleteInDepth();
    else
        static_cast<DiscreteProcess*>(p)->DeleteInDepth();
}

class DecisionProcesses : public ::testing::Test {
protected:
    DecisionWorld world;
};

struct ProcessRow {
    std::function<Process*()> make;
    int symbol;
    const char* name;
    int subclass;
    int processedClass; // -9: the kernel's default
    // Null means the process is expected to hold no entity yet.
    BasicEntity* processed;
};

TEST_F(DecisionProcesses, TheClassTable)
{
    auto* operation = new UnitGranulatedOperation();
    auto* chosen = new InstructionSetConjunction();
    // A plain process shows which class id the kernel gives by default; the rows compare with that
    // rather than with a literal.
    auto* probe = new DiscreteProcess(99);
    const int any = probe->ProcessedEntityClassId();
    probe->DeleteInDepth();
    const ProcessRow rows[] = {
        {[] { return new UpdateSituationProcess(); }, 2, "updateSituationProcess", DISCRETE_PROCESS, any,
         world.manager},
        {[&] { return new MakeInstructionListProcess(world.block); }, 3, "makeInstructionListProcess",
         DISCRETE_PROCESS, any, world.block},
        {[&] { return new MakeInstructionListProcess2(world.block); }, 4, "makeInstructionListProcess2",
         DISCRETE_PROCESS, any, world.block},
        {[&] { return new ActInstructionListProcess(chosen); }, 5, "actInstructionListProcess", DISCRETE_PROCESS,
         37, chosen},
        {[&] { return new ProceedOperationProcess(operation); }, 7, "proceedOperationProcess",
         CONTINUOUS_PROCESS, 71, operation},
        {[&] { return new AugmentOperationPercentAchievedProcess(operation); }, 8, "augmentPercentAchievedProcess",
         DISCRETE_PROCESS, 71, operation},
        {[] { return new ResourceImmobilizationProcess(); }, 9, "resourceImmobilizationProcess", DISCRETE_PROCESS,
         81, nullptr},
        {[] { return new ResourceMobilizationProcess(); }, 10, "resourceMobilizationProcess", DISCRETE_PROCESS, 81,
         nullptr},
    };
    // Two rows share one operation, so deleting the first process must leave it usable for the
    // second.
    for (const ProcessRow& row : rows) {
        SCOPED_TRACE(row.name);
        Process* p = row.make();
        EXPECT_EQ(p->ClassSymbol(), row.symbol);
        EXPECT_STREQ(p->ClassName(), row.name);
        EXPECT_EQ(p->Subclass(), row.subclass);
        EXPECT_EQ(p->ProcessedEntityClassId(), row.processedClass);
        if (row.processed != nullptr)
            EXPECT_EQ(p->ProcessedBasicEntity(), row.processed);
        else
            EXPECT_EQ(p->HasProcessedEntity(), 0);
        DeleteInDepth(p);
    }
    delete chosen;
    operation->DeleteInDepth();
}

TEST_F(DecisionProcesses, TheProceedProcessTakesTheOperationsStep)
{
    auto* operation = new UnitGranulatedOperation();
    operation->SetIntConstValue(102, 4);
    for (int expected : {4, 9}) {
        if (expected == 9)
            operation->AssignBody(121, NineTicks);
        // A new process is made after the change, so the test holds whether the step is read at
        // construction or at the call. In the first pass constant 102 gives 4; in the second, body
        // 121 is present and its 9 wins over the constant, which is still 4.
        auto* p = new ProceedOperationProcess(operation);
        EXPECT_EQ(p->Step(), expected);
        p->DeleteInDepth();
    }
    operation->DeleteInDepth();
}

// Runs the body of a resource process on the tool.
void RunOn(DiscreteProcess* p, SingleTool* tool)
{
    // The resource processes are constructed without an entity, so the tool has to be set before
    // the body runs. The process is consumed here; the tool stays with the caller, which reads its
    // status afterwards.
    p->ProcessedEntity(tool);
    p->ExecVoidCoreMethod(3);
    p->DeleteInDepth();
}

// The processes compare and move the stored status. During a break of the
// resource's timetable (its one slot [5, 10], the clock at 0) the resource
// reads 0 whatever is stored: a breakdown beginning then still stores 0,
// and a repair then stores 1.
TEST_F(DecisionProcesses, ResourceProcessesMoveTheStatusOrWarn)
{
    // A warning goes with a status that is already the wanted one: immobilising from 1 stores 0
    // silently, immobilising from 0 leaves 0 and warns.
    struct Row {
        bool immobilise;
        bool duringBreak; // the tool has a timetable whose break holds the clock
        int before;       // the stored status
        int after;
        bool warns;
    } rows[] = {{true, false, 1, 0, false}, {true, false, 0, 0, true},  {false, false, 0, 1, false},
                {false, false, 1, 1, true}, {true, true, 1, 0, false},   {true, true, 0, 0, true},
                {false, true, 0, 1, false}, {false, true, 1, 1, true}};
    gTraceResourceWarnings = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.immobilise ? "immobilise" : "mobilise") + (row.duringBreak ? " in a break" : "") +
                     " from " + std::to_string(row.before));
        auto* tool = new SingleTool();
        if (row.duringBreak) {
            auto* hours = new RecurrentAvailabilityTimetable();
            hours->SetIntConstValue(31, 1);
            auto* slot = new AvailabilityTimeSlot();
            slot->SetIntValue(157, 5);
            slot->SetIntValue(166, 10);
            hours->AddElement(slot);
            hours->AttachToResource(tool);
            // Confirms that the break is in force: clock 0 lies before the slot, so the plain read
            // gives 0.
            ASSERT_EQ(tool->GetIntValue(156), 0);
        }
        tool->SetIntValue(156, row.before);
        DiscreteProcess* p = row.immobilise ? static_cast<DiscreteProcess*>(new ResourceImmobilizationProcess())
                                            : new ResourceMobilizationProcess();
        std::string out = zk_test::CaptureStdout([&] { RunOn(p, tool); });
        // The two-argument read gives the stored status, not the one masked by the break:
        // mobilising from 0 in a break must show 1 here, where the plain read would still give 0.
        EXPECT_EQ(tool->GetIntValue(156, 0), row.after);
        if (row.warns)
            EXPECT_NE(out.find(row.immobilise ? "immobilisation" : "mobilisation"), std::string::npos) << out;
        else
            EXPECT_EQ(out, "");
    }
    gTraceResourceWarnings = 0;
}

TEST_F(DecisionProcesses, TheProcessAndEventFactoriesKnowTheirNames)
{
    for (const char* name : {"resourceImmobilizationProcess", "resourceMobilizationProcess"}) {
        Process* p = C_NewProcessFromString(const_cast<char*>(name));
        ASSERT_NE(p, nullptr) << name;
        EXPECT_STREQ(p->ClassName(), name);
        static_cast<DiscreteProcess*>(p)->DeleteInDepth();
    }
    // Real process names are among these: the factory answers null for a process it does not build
    // by name, just as for an unknown or empty one.
    for (const char* name : {"updateSituationProcess", "proceedOperationProcess", "event", "", "Resource"})
        EXPECT_EQ(C_NewProcessFromString(const_cast<char*>(name)), nullptr) << name;
    EXPECT_EQ(C_NewProcessFromString(nullptr), nullptr);

    for (const char* name : {"event", "updateSituationEvent", "makeInstructionListEvent", "actInstructionListEvent",
                             "proceedOperationEvent", "resourceImmobilizationEvent", "resourceMobilizationEvent"}) {
        Event* e = C_NewEventFromString(const_cast<char*>(name));
        ASSERT_NE(e, nullptr) << name;
        EXPECT_STREQ(e->ClassName(), name);
        // The processes go first, while the event that leads to them still exists.
        e->DeleteProcesses();
        e->DeleteInDepth();
    }
    // Names must match exactly, with the full suffix and the same case.
    for (const char* name : {"updateSituation", "UpdateSituationEvent", ""})
        EXPECT_EQ(C_NewEventFromString(const_cast<char*>(name)), nullptr) << name;
    EXPECT_EQ(C_NewEventFromString(nullptr), nullptr);
}

} // namespace decision_processes_test
