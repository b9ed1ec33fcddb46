#include "activity/registry/LayerTeardown.h"

#include <gtest/gtest.h>

#include <string>

#include "activity/resources/InstructionSets.h"
#include "kernel/engine/Event.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

using zk_test::PlanWorld;

namespace {

class LayerDeletion : public ::testing::Test {
protected:
    PlanWorld world;

    // What deleting e through C_DeleteEntity writes under "-M".
    static std::string Deleting(BasicEntity* e)
    {
        g_ZK_TraceNewDelMode = 1;
        std::string out = zk_test::CaptureStdout([&] { C_DeleteEntity(e); });
        g_ZK_TraceNewDelMode = 0;
        return out;
    }
};

TEST_F(LayerDeletion, EachEntityGoesToTheDestructorOfItsFamily)
{
    struct Case {
        const char* name;
        BasicEntity* e;
        std::string own;  // the family destructor's line, with the address
        std::string never; // a line that must not be written
    };
    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
    TransferActivity* t = PlanWorld::New<TransferActivity>("t");
    ActivityBefore* b = PlanWorld::New<ActivityBefore>("b");
    ActivityIteration* i = PlanWorld::New<ActivityIteration>("i");
    Activity* a = PlanWorld::New<Activity>("a");
    const Case cases[] = {
        {"primitive", p, "\n-destruction de l'instruction " + zk_test::Address(p), "non primitive"},
        {"transfer: the primitive's destructor alone", t, "\n-destruction de l'instruction " + zk_test::Address(t),
         "de transfert"},
        {"relation", b, "\n-destruction de l'instruction non primitive " + zk_test::Address(b), "\n-destruction de l'instruction 0"},
        {"iteration", i, "\n-destruction de l'instruction non primitive " + zk_test::Address(i), "de transfert"},
        {"plain node: the kernel's", a, "", "\n-destruction de l'instruction"},
    };
    int before = gMetaClassTab[11]->InstanceNumber();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = Deleting(c.e);
        EXPECT_NE(out.find(c.own), std::string::npos);
        EXPECT_EQ(out.find(c.never), std::string::npos);
    }
    EXPECT_EQ(gMetaClassTab[11]->InstanceNumber(), before - 5);
}

TEST_F(LayerDeletion, ADeletedNodeLeavesTheChainsAndMarksItsMothers)
{
    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
    PrimitiveActivity* q = PlanWorld::New<PrimitiveActivity>("q");
    ActivityConjunction* c = PlanWorld::Holding<ActivityConjunction>("c", {p, q});
    ActivityBefore* top = PlanWorld::Holding<ActivityBefore>("top", {c});
    for (Activity* x : {(Activity*)c, (Activity*)top})
        x->AddEntityValueElement(230, p);
    top->AddEntityValueElement(230, q);
    C_DeleteEntity(p);
    EXPECT_EQ(c->GetEntityTabVarValue(230)->size(), 0);
    ASSERT_EQ(top->GetEntityTabVarValue(230)->size(), 1);
    EXPECT_EQ((*top->GetEntityTabVarValue(230))[0], q);
    EXPECT_EQ(c->GetIntConstValue(54), 1);
    EXPECT_EQ(top->GetIntConstValue(54), 1);
    EXPECT_EQ(c->NumberOfSons(), 1);
    C_DeleteEntity(c);
    EXPECT_EQ(top->GetEntityTabVarValue(230)->size(), 1);
    EXPECT_EQ(top->NumberOfSons(), 0);
}

TEST_F(LayerDeletion, AnOpenPrimitiveIsReportedOnlyAtTheEndOfTheRun)
{
    PrimitiveActivity* early = PlanWorld::New<PrimitiveActivity>("early");
    PrimitiveActivity* late = PlanWorld::New<PrimitiveActivity>("late");
    early->SetIntVarValue(227, OPEN);
    late->SetIntVarValue(227, IN_COURSE);
    gTraceActivityWarnings = 1;
    // The agenda is empty: the run is over.
    std::string atEnd = zk_test::CaptureStdout([&] { C_DeleteEntity(late); });
    pCurrentSim->SetEndClock(100);
    Event* pending = new Event();
    pending->SetOccurrenceClockTime(10);
    ASSERT_EQ(pCurrentSim->InsertInAgendaEvents(pending), 1);
    std::string before = zk_test::CaptureStdout([&] { C_DeleteEntity(early); });
    gTraceActivityWarnings = 0;
    EXPECT_NE(atEnd.find("'late' est encore ouverte en fin de simulation"), std::string::npos);
    EXPECT_EQ(before, "");
}

TEST_F(LayerDeletion, AnOpenPrimitiveDeletesItsDisjunctionButNotTheAlternatives)
{
    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
    p->SetIntVarValue(227, WAITING);
    p->TurnToOpen(FROM_THIS, nullptr);
    BasicEntity* alternative = p->Disjunction()->GetElement(0);
    int gone = InstructionSet::getNbDest();
    C_DeleteEntity(p);
    EXPECT_EQ(InstructionSet::getNbDest() - gone, 1);
    // The alternative lives on, without its disjunction.
    EXPECT_EQ(alternative->GetNumberOfSuperSets(), 0);
    EXPECT_EQ(alternative->GetNumberOfElements(), 1);
    static_cast<InstructionSet*>(alternative)->DeleteInDepth();
    EXPECT_EQ(InstructionSet::getNbDest() - gone, 3);
}

TEST_F(LayerDeletion, DeletingInDepthLeavesTheContainersChains)
{
    // Opened alone: the conjunction's own hooks come with its class.
    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
    p->SetIntVarValue(227, WAITING);
    p->TurnToOpen(FROM_THIS, nullptr);
    ActivityConjunction* c = PlanWorld::Holding<ActivityConjunction>("c", {p});
    c->AddEntityValueElement(230, p);
    int gone = InstructionSet::getNbDest();
    g_ZK_TraceNewDelMode = 1;
    std::string out = zk_test::CaptureStdout([&] { p->DeleteInDepth(); });
    g_ZK_TraceNewDelMode = 0;
    char head[80];
    snprintf(head, sizeof head, "\n-destruction profonde de l'instruction %x p ", Low32(p));
    EXPECT_EQ(out.find(head), 0u);
    EXPECT_EQ(InstructionSet::getNbDest() - gone, 3); // the disjunction with its alternatives
    EXPECT_EQ(c->GetEntityTabVarValue(230)->size(), 0);
    EXPECT_EQ(c->NumberOfSons(), 0);
}

} // namespace
