#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activity/decision/DecisionCycle.h"
#include "activity/decision/DecisionProcesses.h"
#include "activity/decision/DecisionStructure.h"
#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Specifications.h"
#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/Event.h"
#include "support/CycleWorld.h"
#include "support/Report.h"

using zk_test::AgendaEvents;
using zk_test::CycleWorld;

namespace {

class Cycle : public ::testing::Test {
protected:
    CycleWorld world;

    // The proceed process of the operation's first pending step, or null.
    static ContinuousProcess* StepOf(Operation* o)
    {
        for (Event* e : AgendaEvents())
            if (e->ClassSymbol() == 14 && e->FirstProcess()->ProcessedBasicEntity() == o)
                return static_cast<ContinuousProcess*>(e->FirstProcess());
        return nullptr;
    }
    // The operations with a pending step, as their names in name order.
    static std::string Stepping()
    {
        std::string out;
        for (Event* e : AgendaEvents())
            if (e->ClassSymbol() == 14)
                out += e->FirstProcess()->ProcessedBasicEntity()->InstanceName();
        std::sort(out.begin(), out.end());
        return out;
    }
    // The act events' chosen sets.
    static std::vector<BasicEntity*> Acted()
    {
        std::vector<BasicEntity*> out;
        for (Event* e : AgendaEvents())
            if (e->ClassSymbol() == 13)
                out.push_back(e->FirstProcess()->ProcessedBasicEntity());
        return out;
    }
    // Runs the act body on the chosen set, as its event would.
    static void Act(InstructionSetConjunction* x)
    {
        auto* p = new ActInstructionListProcess(x);
        p->ExecVoidCoreMethod(3);
        p->DeleteInDepth();
    }
};

TEST_F(Cycle, NothingConsistentSuspendsOnlyThisBlocksRunningOperations)
{
    for (char c : {'A', 'B', 'E'}) {
        world.Op(c)->SetIntVarValue(227, 11); // EXECUTING
        CycleWorld::Step(world.Op(c));
    }
    world.Op('C')->SetIntVarValue(227, 11); // running, without a pending step
    InstructionSetConjunction* chosen =
        ZA_ChooseAndAct(0, world.block, world.os, new InstructionSetDisjunction(), new InstructionSetDisjunction());
    EXPECT_EQ(chosen, nullptr);
    EXPECT_TRUE(Acted().empty());
    for (char c : {'A', 'B'}) {
        EXPECT_EQ(world.Op(c)->GetIntVarValue(227), 12) << c;
        EXPECT_EQ(StepOf(world.Op(c))->ToBeStopped(), 1) << c;
    }
    EXPECT_EQ(world.Op('C')->GetIntVarValue(227), 11);
    EXPECT_EQ(world.Op('E')->GetIntVarValue(227), 11);
    EXPECT_EQ(StepOf(world.Op('E'))->ToBeStopped(), 0);
    EXPECT_EQ(Stepping(), "ABE"); // the events stay
}

TEST_F(Cycle, TheChoiceIsPostedAndTheLosersGoWithWhatOnlyTheyHold)
{
    // Three consistent alternatives; the block's selector takes the first.
    // The choice and the second share A's allocation, the second and the
    // third share B's; the third holds a set allocation with a performer
    // made for it.
    world.block->AssignBody(146, [](EntityMethod* m) -> BasicEntity* {
        return m->GetEntityArgValue(82)->GetElement(0);
    });
    SingleInstructionSet* a = world.S('A');
    SingleInstructionSet* b = world.S('B');
    SingleInstructionSet* b2 = world.Bare('B');
    b2->SetEntityConstValue(26, b->GetBasicEntityConstValue(26));
    SingleInstructionSet* a2 = world.Bare('A');
    a2->SetEntityConstValue(26, a->GetBasicEntityConstValue(26));
    InstructionSetConjunction* first = world.Unsplit({a});
    InstructionSetConjunction* second = world.Unsplit({a2, b});
    InstructionSetConjunction* third = world.Split({b2, world.S('C')});
    auto* made = new SingleWorker();
    made->SetIntConstValue(68, 0);
    auto* record = new InstructionSetAllocation();
    auto* item = new ResourceUsageItem();
    item->SetEntityConstValue(95, made);
    record->AddElement(item);
    third->SetEntityConstValue(98, record);
    InstructionSetDisjunction* c = world.Alt({first, second, third});

    int allocations = CycleWorld::Alive(41), sets = CycleWorld::Alive(31), workers = CycleWorld::Alive(102);
    InstructionSetConjunction* chosen = ZA_ChooseAndAct(3, world.block, world.os, new InstructionSetDisjunction(), c);
    ASSERT_EQ(chosen, first);
    EXPECT_EQ(Acted(), std::vector<BasicEntity*>{first});
    EXPECT_EQ(first->GetBasicEntityConstValue(29), world.block);
    EXPECT_EQ(world.Act('A')->GetBasicEntityConstValue(26), a->GetBasicEntityConstValue(26));
    // B's and C's allocations went (B's once), A's stays; the two losers,
    // their four singles and the disjunction went (the working list was made
    // and deleted by the call); so did the performer.
    EXPECT_EQ(CycleWorld::Alive(41), allocations - 2);
    EXPECT_EQ(CycleWorld::Alive(31), sets - 7);
    EXPECT_EQ(CycleWorld::Alive(102), workers - 1);
    world.Act('A')->SetEntityConstValue(26, nullptr);
    zk_test::ClearAgenda();
    first->DeleteInDepth();
}

TEST_F(Cycle, ALosersOperationAndPerformerSpecificationsLoseTheirDevelopedSets)
{
    // B, in the losing alternative, has an operation and a performer
    // specification, each holding a set developed for this decision; only
    // an operated-object specification has a list to operate.
    world.block->AssignBody(146, [](EntityMethod* m) -> BasicEntity* {
        return m->GetEntityArgValue(82)->GetElement(0);
    });
    world.Act('B')->SetIntConstValue(72, 0);
    auto* operation = new OperationSpecification();
    auto* performers = new PerformerSpecification();
    operation->AddEntityValueElement(ZA_DEVELOPPED_LIST, new AllocatedOperationResourceSet());
    performers->AddEntityValueElement(ZA_DEVELOPPED_LIST, new AllocatedPerformerSet());
    world.Act('B')->SetEntityVarValue(ZA_OPERATION_SPEC, operation);
    world.Act('B')->SetEntityVarValue(ZA_PERFORMER_SPEC, performers);
    InstructionSetConjunction* first = world.Unsplit({world.S('A')});
    InstructionSetDisjunction* c = world.Alt({first, world.Unsplit({world.S('B')})});
    ASSERT_EQ(ZA_ChooseAndAct(3, world.block, world.os, new InstructionSetDisjunction(), c), first);
    for (Entity* spec : {static_cast<Entity*>(operation), static_cast<Entity*>(performers)}) {
        Tableau<BasicEntity*>* developed = spec->GetEntityTabVarValue(ZA_DEVELOPPED_LIST);
        EXPECT_TRUE(developed == nullptr || developed->empty()) << spec->InstanceName();
    }
    world.Act('A')->SetEntityConstValue(26, nullptr);
    zk_test::ClearAgenda();
    first->DeleteInDepth();
}

TEST_F(Cycle, ActingStartsWhatIsNotRunningAndSuspendsWhatWasNotChosen)
{
    // A is chosen and already running, B chosen and not started, C chosen
    // and TERMINATED, D running and not chosen, E running in another block.
    world.Op('C')->SetIntVarValue(227, 11);
    world.Op('C')->SetIntVarValue(227, 14);
    for (char c : {'A', 'D', 'E'}) {
        world.Op(c)->SetIntVarValue(227, 11);
        CycleWorld::Step(world.Op(c));
    }
    InstructionSetConjunction* x = world.Split({world.S('A'), world.S('B'), world.S('C')});
    x->SetEntityConstValue(29, world.block);
    auto* record = new InstructionSetAllocation();
    x->SetEntityConstValue(98, record);
    x->AddEntityValueElement(99, new InstructionSetAllocation());
    // The activities hold the chosen allocations, as the choice installed them.
    for (int i = 0; i < 3; ++i)
        world.acts[i]->SetEntityConstValue(26, x->Element(i)->GetBasicEntityConstValue(26));
    int allocations = CycleWorld::Alive(41), sets = CycleWorld::Alive(31), records = CycleWorld::Alive(42);

    g_ZA_logAIL_begClock = 0;
    g_ZA_logAIL_endClock = 10;
    std::string log = zk_test::CaptureStdout([&] { Act(x); });
    g_ZA_logAIL_begClock = 0;
    g_ZA_logAIL_endClock = -1;
    EXPECT_EQ(Stepping(), "ABDE");
    EXPECT_EQ(StepOf(world.Op('A'))->ToBeStopped(), 0);
    EXPECT_EQ(world.Op('D')->GetIntVarValue(227), 12);
    EXPECT_EQ(StepOf(world.Op('D'))->ToBeStopped(), 1);
    EXPECT_EQ(StepOf(world.Op('E'))->ToBeStopped(), 0);
    EXPECT_EQ(CycleWorld::Alive(31), sets - 4);
    EXPECT_EQ(CycleWorld::Alive(41), allocations); // the activities hold them
    EXPECT_EQ(CycleWorld::Alive(42), records - 2);
    for (const char* line : {"\n\tMIL -> pOt : A\tsituation : EXECUTING\ta acter", "\n\tagenda -> pOt : D\tEXECUTING",
                             "\n\t==> pOt : A\tALREADY IN AGENDA -> removed", "\n\t==> pOt : B\tPOST PORCEED EVENT",
                             "\tTERMINATED", "\n\texecuting -> pOt : D\t--> suspended",
                             "\nFIN ActInstructionListProcess"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_EQ(log.find("==> pOt : C"), std::string::npos);
}

TEST_F(Cycle, ActingKeepsTheResourcesMadeForTheChosenAllocations)
{
    // A performer made for the chosen allocation stays while A's allocation
    // names it: A's operation reads its power at each step.
    auto* made = new SingleWorker();
    made->SetIntConstValue(68, 0);
    InstructionSetConjunction* x = world.Unsplit({world.S('A')});
    auto* v = static_cast<InstructionAllocation*>(x->Element(0)->GetBasicEntityConstValue(26));
    v->Set(56)->AddElement(made);
    auto* record = new InstructionSetAllocation();
    auto* item = new ResourceUsageItem();
    item->SetEntityConstValue(95, made);
    record->AddElement(item);
    x->SetEntityConstValue(98, record);
    x->SetEntityConstValue(29, world.block);
    world.Act('A')->SetEntityConstValue(26, v);
    world.Act('A')->SetEntityVarValue(216, new PerformerSpecification());
    made->SetFloatValue(217, 0.5f);
    int workers = CycleWorld::Alive(102);
    Act(x);
    EXPECT_EQ(CycleWorld::Alive(102), workers);
    EXPECT_EQ(v->Set(56)->GetElement(0), made);
    EXPECT_FLOAT_EQ(world.Op('A')->PerformersPower(), 0.5f);
    // Closing lets the allocation go, and the performer with it.
    world.Act('A')->ReleaseAllocation();
    EXPECT_EQ(CycleWorld::Alive(102), workers - 1);
}

TEST_F(Cycle, APerformerMadeForTwoAllocationsGoesWithTheLast)
{
    auto* made = new SingleWorker();
    made->SetIntConstValue(68, 0);
    for (char c : {'A', 'B'}) {
        InstructionAllocation* v = ZA_NewInstructionAllocation();
        v->Set(56)->AddElement(made);
        world.Act(c)->SetEntityConstValue(26, v);
    }
    int workers = CycleWorld::Alive(102);
    world.Act('A')->ReleaseAllocation();
    EXPECT_EQ(CycleWorld::Alive(102), workers);
    world.Act('B')->ReleaseAllocation();
    EXPECT_EQ(CycleWorld::Alive(102), workers - 1);
}

TEST_F(Cycle, AnUpdatePostsOneMakeEventPerBlockUnlessOneIsPending)
{
    for (PrimitiveActivity* a : world.acts)
        a->SetIntVarValue(227, SLEEPING);
    for (ActivitiesResourcesBlock* b : {world.block, world.other})
        static_cast<Activity*>(b->Plan())->SetIntVarValue(220, 1);
    zk_test::ClearAgenda();
    // Pending at another degree, so that the agenda would not refuse a
    // second one for the block as a tied duplicate.
    PostMakeInstructionListEvent(0, 44, world.block, 0);
    auto* p = new UpdateSituationProcess();
    p->ExecVoidCoreMethod(3);
    p->DeleteInDepth();
    std::vector<BasicEntity*> served;
    for (Event* e : AgendaEvents())
        if (e->ClassSymbol() == 12)
            served.push_back(e->FirstProcess()->ProcessedBasicEntity());
    EXPECT_EQ(served, (std::vector<BasicEntity*>{world.block, world.other}));
}

using CycleDeathTest = Cycle;

TEST_F(CycleDeathTest, AnUpdateNeedsTheWholeStructureAndReadyPlans)
{
    auto update = [] {
        auto* p = new UpdateSituationProcess();
        p->ExecVoidCoreMethod(3);
    };
    ZK_EXPECT_FATAL(update(), "StrategyNotReadyForInterpretation");
    world.strategy->RemoveComponent(world.blocks);
    ZK_EXPECT_FATAL(update(), "BadDecisionSystemSpecification");
    ZK_EXPECT_FATAL(update(), "ARB set.");
}

} // namespace
