#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "activity/decision/InconsistencyConditions.h"
#include "activity/decision/Operation.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/OperatedObject.h"
#include "activity/resources/SingleResource.h"
#include "kernel/engine/Method.h"
#include "kernel/registry/Teardown.h"
#include "support/DecisionWorld.h"
#include "support/PlainSets.h"
#include "support/Report.h"

using zk_test::DecisionWorld;

namespace {

bool NeverHolds(EntityMethod*) { return false; }

// Tools (103) t1 and t2, an operated resource wrapping t1, and helpers for
// domains, cross domains and co-engagement lists.
class Conditions : public ::testing::Test {
protected:
    DecisionWorld world;
    SingleTool* t1 = DecisionWorld::New<SingleTool>("t1");
    SingleTool* t2 = DecisionWorld::New<SingleTool>("t2");
    OperatedResource* onT1 = Wrapping(t1);
    // The usage items holding the co-engagement lists made by a test.
    std::vector<UsageItem*> holders;
    // Candidate sets: plain entities, which no instance table lists.
    zk_test::PlainSets candidates;

    Entity* Candidate(std::initializer_list<BasicEntity*> elements) { return candidates.Make(elements); }

    static OperatedResource* Wrapping(BasicEntity* r)
    {
        auto* o = new OperatedResource();
        o->SetEntityConstValue(89, r);
        return o;
    }
    static OccurrenceDomain* Domain(int counted, int op, int threshold)
    {
        auto* d = new OccurrenceDomain();
        d->SetIntConstValue(5, counted);
        d->SetIntConstValue(33, op);
        d->SetIntConstValue(21, threshold);
        return d;
    }
    static OccurrenceCrossDomain* Cross(std::initializer_list<OccurrenceDomain*> domains)
    {
        auto* x = new OccurrenceCrossDomain();
        for (OccurrenceDomain* d : domains)
            x->AddElement(d);
        return x;
    }
    // A co-engagement list of one item of class c listing entities.
    Tableau<BasicEntity*> Items(int c, const std::vector<BasicEntity*>& entities)
    {
        auto* holder = new ResourceUsageItem();
        auto* item = new CoengagementItem();
        item->SetIntVarValue(225, c);
        for (BasicEntity* e : entities)
            item->Engage(e);
        holder->AddElement(item);
        holders.push_back(holder);
        return holder->GetElementTab();
    }
    void TearDown() override
    {
        for (UsageItem* u : holders)
            u->DeleteInDepth();
        holders.clear();
        candidates.Clear();
    }
};

TEST_F(Conditions, ADomainCountsDistinctResourcesOnBothListKinds)
{
    struct CountRow {
        int op, threshold;
        std::vector<BasicEntity*> resources;
        int accepted;
    };
    const CountRow rows[] = {
        {1, 2, {}, 1},
        {1, 2, {t1}, 1},
        {1, 2, {t1, t2}, 0},
        {6, 0, {t1}, 1}, // the defaults: at least one
        {6, 0, {}, 0},
        {3, 1, {t1, t1}, 1}, // a repetition counts once
        {9, 0, {t1}, 0},     // an unknown operator never accepts
    };
    for (const CountRow& row : rows) {
        OccurrenceDomain* d = Domain(103, row.op, row.threshold);
        Tableau<BasicEntity*> list;
        for (BasicEntity* r : row.resources)
            list.push_back(r);
        EXPECT_EQ(d->CheckOnResourceList(&list), row.accepted) << row.op << " " << row.resources.size();
        EXPECT_EQ(d->CheckOnCoengagementList(Items(103, row.resources)),
                  row.accepted);
    }
    OccurrenceDomain* defaults = new OccurrenceDomain();
    defaults->SetIntConstValue(5, 103);
    Tableau<BasicEntity*> one;
    one.push_back(t1);
    EXPECT_EQ(defaults->CheckOnResourceList(&one), 1);
}

TEST_F(Conditions, AnOperatedObjectCountsAsTheResourceItWraps)
{
    OccurrenceDomain* exactlyOne = Domain(103, 3, 1);
    Tableau<BasicEntity*> both;
    both.push_back(t1);
    both.push_back(onT1);
    EXPECT_EQ(exactlyOne->CheckOnResourceList(&both), 1);
    // Below the operated object, a list looks through to the wrapped tools.
    EXPECT_EQ(exactlyOne->CheckOnCoengagementList(Items(108, {onT1})), 1);
    // An item of class exactly 105 adds its own list when 105 is counted,
    // and nothing for the tools.
    OccurrenceDomain* objects = Domain(105, 3, 1);
    EXPECT_EQ(objects->CheckOnCoengagementList(Items(105, {onT1})), 1);
    EXPECT_EQ(exactlyOne->CheckOnCoengagementList(Items(105, {onT1})), 0);
}

TEST_F(Conditions, AnActivityConditionNeedsItsPredicateAndEveryDomain)
{
    auto* c = new ActivityInconsistencyCondition();
    c->SetEntityConstValue(75, Cross({Domain(103, 6, 0), Domain(103, 5, 2)}));
    Tableau<BasicEntity*> two;
    two.push_back(t1);
    two.push_back(t2);
    Tableau<BasicEntity*> one;
    one.push_back(t1);
    EXPECT_EQ(c->Check(&two), 1);
    EXPECT_EQ(c->Check(&one), 0);
    c->AssignBody(132, NeverHolds);
    EXPECT_EQ(c->Check(&two), 0);
}

TEST_F(Conditions, ACommitmentCombinesItsConditions)
{
    auto* a = static_cast<PrimitiveActivity*>(world.plan);
    auto* own = new InstructionSetAllocation();
    auto* all = new InstructionSetAllocation();
    auto* commitment = new ActivitiesResourcesInconsistentCommitment();
    EXPECT_EQ(commitment->Check(a, own, all), 1); // predicate true, no element
    auto* elsewhere = new ActivityInconsistencyCondition();
    elsewhere->SetIntVarValue(161, 13); // transfer activities only
    elsewhere->SetEntityConstValue(75, Cross({Domain(103, 1, 5)}));
    commitment->AddElement(elsewhere);
    EXPECT_EQ(commitment->Check(a, own, all), 0);
    own->DeleteInDepth();
    all->DeleteInDepth();
}

// A machine (103) serving operations: the sharing condition forbids more
// than one operation (71) around one machine.
TEST_F(Conditions, ASharingConditionRejectsAMachineServingTwoOperations)
{
    auto* sharing = new ResourceSharingViolationCondition();
    sharing->SetIntVarValue(161, 103);
    sharing->SetEntityConstValue(75, Cross({Domain(71, 6, 1)}));
    auto* op1 = new UnitGranulatedOperation();
    auto* op2 = new UnitGranulatedOperation();
    auto candidate = [&](Operation* op) { return Candidate({t1, op}); };
    auto* empty = new InstructionSetAllocation();
    InstructionSetAllocation* first = empty->ReturnExtensionWithComb(candidate(op1));
    InstructionSetAllocation* second = empty->ReturnExtensionWithComb(candidate(op2));
    InstructionSetAllocation* merged = first->ReturnExtensionWithAlloc(second);
    EXPECT_EQ(sharing->Check(first), 0);
    EXPECT_EQ(sharing->Check(merged), 1);

    // Through the operating system: the condition is recorded as violated.
    world.AddCondition(sharing);
    auto* a = static_cast<PrimitiveActivity*>(world.plan);
    EXPECT_EQ(first->CheckResourceSharingViolationConditions(a), 0);
    EXPECT_EQ(merged->CheckResourceSharingViolationConditions(a), 1);
    EXPECT_EQ(a->GetEntityTabConstValue(115)->size(), 1);
    for (InstructionSetAllocation* r : {empty, first, second, merged})
        r->DeleteInDepth();
}

TEST_F(Conditions, AnActivityConditionOfTheOperatingSystemRejectsACandidate)
{
    auto* c = new ActivityInconsistencyCondition();
    c->SetIntVarValue(161, 13); // not the plan's class: skipped
    c->SetEntityConstValue(75, Cross({Domain(103, 6, 0)}));
    world.AddCondition(c);
    Entity* x = Candidate({t1});
    auto* empty = new InstructionSetAllocation();
    InstructionSetAllocation* withTool = empty->ReturnExtensionWithComb(x);
    auto* a = static_cast<PrimitiveActivity*>(world.plan);
    EXPECT_EQ(withTool->CheckActivityInconsistencyConditions(a), 0);
    auto* transfer = DecisionWorld::New<TransferActivity>("transfer");
    world.AddBlock(transfer, "transfers");
    EXPECT_EQ(withTool->CheckActivityInconsistencyConditions(transfer), 1);
    EXPECT_EQ((*transfer->GetEntityTabConstValue(115))[0], c);
    empty->DeleteInDepth();
    withTool->DeleteInDepth();
}

using ConditionsDeathTest = Conditions;

TEST_F(ConditionsDeathTest, MissingDomainsAndEmptyCommitmentsEndTheRun)
{
    Tableau<BasicEntity*> none;
    auto* bare = new ActivityInconsistencyCondition();
    ZK_EXPECT_FATAL_REPORT(bare->Check(&none), "NoOccurrenceCrossDomain", "domaine d'inconsistance");
    auto* sharing = new ResourceSharingViolationCondition();
    sharing->SetEntityConstValue(75, Cross({}));
    auto* u = new InstructionSetAllocation();
    ZK_EXPECT_FATAL_REPORT(sharing->Check(u), "VoidOccurrenceCrossDomain", "vide.");
    auto* commitment = new ActivitiesResourcesInconsistentCommitment();
    commitment->AssignBody(132, static_cast<bool (*)(EntityMethod*)>(nullptr));
    ZK_EXPECT_FATAL_REPORT(commitment->Check(static_cast<PrimitiveActivity*>(world.plan), u, u), "VoidARIC",
                           "de contraintes-");
    u->DeleteInDepth();
}

TEST_F(ConditionsDeathTest, TheConstrainedClassLiesStrictlyBelowTheKindsRoot)
{
    auto* activityCondition = new ActivityInconsistencyCondition();
    activityCondition->SetIntVarValue(161, 13);
    EXPECT_EQ(activityCondition->GetIntVarValue(161), 13);
    ZK_EXPECT_FATAL_REPORT(activityCondition->SetIntVarValue(161, 12), "UnexpectedClassIdForInconsistencyCondition",
                           "'12'");
    auto* sharing = new ResourceSharingViolationCondition();
    sharing->SetIntVarValue(161, 103);
    ZK_EXPECT_FATAL_REPORT(sharing->SetIntVarValue(161, 81), "UnexpectedClassIdForInconsistencyCondition", "'81'");
}

} // namespace
