#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "activity/decision/InconsistencyConditions.h"
#include "activity/decision/Operation.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/OperatedObject.h"
#include "activity/resources/SingleResource.h"
#include "kernel/engine/Method.h"
#include "kernel/io/EntityOutputSpec.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/StructureRecord.h"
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

// The sharing conditions asked of a merged record left unbuilt answer as
// the literal check of the record built by ReturnExtensionWithAlloc: same
// answer, same condition appended to the activity's 115, over random records
// of tools and operations, random extensions (keys the
// record holds, keys it lacks, a key twice) and random conditions (the
// class constrained, the domains counted, their operators and thresholds);
// a second extension read with the same keys answers as its own literal
// check, whether the record alone is admitted or not.
TEST_F(Conditions, ASharingConditionReadsAnUnbuiltMergeAsTheBuiltOne)
{
    auto Listed = [](Tableau<BasicEntity*>* t) {
        std::vector<BasicEntity*> v;
        for (int i = 0; t != nullptr && i < t->size(); ++i)
            v.push_back((*t)[i]);
        return v;
    };
    SingleTool* t3 = DecisionWorld::New<SingleTool>("t3");
    std::vector<BasicEntity*> pool = {t1, t2, t3};
    for (int i = 0; i < 3; ++i)
        pool.push_back(new UnitGranulatedOperation());
    // Two conditions of two domains each, redrawn for every case.
    std::vector<ResourceSharingViolationCondition*> conditions;
    for (int i = 0; i < 2; ++i) {
        auto* c = new ResourceSharingViolationCondition();
        c->SetEntityConstValue(75, Cross({Domain(71, 6, 1), Domain(103, 6, 1)}));
        world.AddCondition(c);
        conditions.push_back(c);
    }
    auto* a = static_cast<PrimitiveActivity*>(world.plan);
    ASSERT_TRUE(ZA_SharingConditionsReadInPlace(a));
    std::srand(90);
    auto draw = [](int n) { return std::rand() % n; };
    auto candidate = [&]() {
        std::vector<BasicEntity*> elements;
        for (BasicEntity* e : pool)
            if (draw(3) == 0)
                elements.push_back(e);
        if (elements.empty())
            elements.push_back(pool[draw(static_cast<int>(pool.size()))]);
        Entity* x = Candidate({});
        for (BasicEntity* e : elements)
            x->ForceElement(e);
        return x;
    };
    // A record of n extensions of the empty one, each merged into the last.
    auto record = [&](int n) {
        auto* r = new InstructionSetAllocation();
        for (int i = 0; i < n; ++i) {
            InstructionSetAllocation* e = r->ReturnExtensionWithComb(candidate());
            InstructionSetAllocation* merged = draw(2) == 0 ? r->ReturnExtensionWithAlloc(e) : nullptr;
            if (merged == nullptr) {
                e->DeleteInDepth();
                continue;
            }
            r->DeleteInDepth();
            e->DeleteInDepth();
            r = merged;
        }
        return r;
    };
    // The literal check of the record built by merging e into all: the
    // answer and the conditions appended to the activity's 115.
    auto literalOf = [&](InstructionSetAllocation* all, InstructionSetAllocation* e) {
        a->ClearEntityTabValues(115);
        InstructionSetAllocation* f = all->ReturnExtensionWithAlloc(e);
        int answer = f->CheckResourceSharingViolationConditions(a);
        std::vector<BasicEntity*> violated = Listed(a->GetEntityTabConstValue(115));
        f->DeleteInDepth();
        a->ClearEntityTabValues(115);
        return std::make_pair(answer, violated);
    };
    const int classes[] = {103, 103, 101, 103};
    const int counted[] = {71, 103, 81, 105};
    int violations = 0;
    for (int n = 0; n < 400; ++n) {
        SCOPED_TRACE(n);
        for (ResourceSharingViolationCondition* c : conditions) {
            c->SetIntVarValue(161, classes[draw(4)]);
            Entity* x = static_cast<Entity*>(c->GetBasicEntityConstValue(75));
            for (int k = 0; k < x->GetNumberOfElements(); ++k) {
                auto* d = static_cast<OccurrenceDomain*>(x->GetElement(k));
                d->SetIntConstValue(5, counted[draw(4)]);
                d->SetIntConstValue(33, 1 + draw(6));
                d->SetIntConstValue(21, draw(3));
            }
        }
        InstructionSetAllocation* all = record(draw(6));
        InstructionSetAllocation* base = draw(2) == 0 ? all : new InstructionSetAllocation();
        InstructionSetAllocation* e = base->ReturnExtensionWithComb(candidate());
        if (draw(2) == 0) {
            // The same entity engaged twice in e: a key e holds twice.
            InstructionSetAllocation* again = new InstructionSetAllocation();
            InstructionSetAllocation* twice = again->ReturnExtensionWithComb(candidate());
            InstructionSetAllocation* both = e->ReturnExtensionWithAlloc(twice);
            for (int i = 0; i < twice->GetNumberOfElements(); ++i)
                both->AddElementNoCheckIfNew(CopyEntityOfKind(twice->Item(i), false, false));
            for (InstructionSetAllocation* r : {again, twice, e})
                r->DeleteInDepth();
            e = both;
        }
        if (base != all)
            base->DeleteInDepth();
        auto [literal, literalViolated] = literalOf(all, e);
        int fast;
        std::vector<BasicEntity*> fastViolated;
        {
            UsageItemKeys keys(all);
            fast = all->CheckResourceSharingViolationConditionsOfExtension(a, keys, e);
            fastViolated = Listed(a->GetEntityTabConstValue(115));
            // A second extension read with the same keys, as the stages of
            // one development read theirs: the record alone is read once.
            InstructionSetAllocation* other = all->ReturnExtensionWithComb(candidate());
            auto [literalOther, literalOtherViolated] = literalOf(all, other);
            EXPECT_EQ(all->CheckResourceSharingViolationConditionsOfExtension(a, keys, other), literalOther);
            EXPECT_EQ(Listed(a->GetEntityTabConstValue(115)), literalOtherViolated);
            other->DeleteInDepth();
        }
        EXPECT_EQ(fast, literal);
        EXPECT_EQ(fastViolated, literalViolated);
        violations += literal;
        all->DeleteInDepth();
        e->DeleteInDepth();
    }
    // Both answers were met.
    EXPECT_GT(violations, 40);
    EXPECT_LT(violations, 360);
}

// A predicate of the model's, a trace that names the record, or the literal
// setting keep the built record.
TEST_F(Conditions, ASharingConditionOfTheModelsPredicateReadsTheBuiltMerge)
{
    auto* sharing = new ResourceSharingViolationCondition();
    sharing->SetIntVarValue(161, 103);
    sharing->SetEntityConstValue(75, Cross({Domain(71, 6, 1)}));
    world.AddCondition(sharing);
    auto* a = static_cast<PrimitiveActivity*>(world.plan);
    EXPECT_TRUE(sharing->HasDefaultPredicate());
    EXPECT_TRUE(ZA_SharingConditionsReadInPlace(a));
    gZA_LiteralAdmission = true;
    EXPECT_FALSE(ZA_SharingConditionsReadInPlace(a));
    gZA_LiteralAdmission = false;
    sharing->AssignBody(132, NeverHolds);
    EXPECT_FALSE(sharing->HasDefaultPredicate());
    EXPECT_FALSE(ZA_SharingConditionsReadInPlace(a));
}

// An entity output specification observes the construction of the merged
// record only when it targets one of the record's classes or a class above
// one of them: one on the activities leaves the record unbuilt.
TEST_F(Conditions, AnOutputOfAnotherClassLeavesTheMergedRecordUntraced)
{
    const std::initializer_list<int> record = {42, 43, 44, 45, 46};
    EXPECT_FALSE(EntityConstructionObservedOf(record));
    struct Row {
        int target; // the class the output specification targets
        bool observed;
    };
    // 44, the usage items' class, lies above the two kinds of usage item.
    for (Row row : {Row{world.plan->ClassSymbol(), false}, Row{103, false}, Row{42, true}, Row{44, true},
                    Row{46, true}}) {
        SCOPED_TRACE(row.target);
        ASSERT_NE(GetMetaClass(row.target), nullptr);
        auto* spec = new EntityOutputSpec(strdup(GetClassName(row.target)), 0, 0, 0, 0, nullptr, nullptr, nullptr);
        EXPECT_TRUE(EntityConstructionObserved());
        EXPECT_EQ(EntityConstructionObservedOf(record), row.observed);
        delete spec;
    }
    EXPECT_FALSE(EntityConstructionObservedOf(record));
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

// The operating system's list mixes the kinds of condition: the first
// activity condition over the activity is found among the others, and it
// is the one noted when two would reject.
TEST_F(Conditions, TheFirstActivityConditionOverTheActivityIsFoundAmongOtherKinds)
{
    auto* sharing = new ResourceSharingViolationCondition();
    sharing->SetIntVarValue(161, 103);
    sharing->SetEntityConstValue(75, Cross({Domain(71, 6, 1)}));
    world.AddCondition(sharing);
    auto* elsewhere = new ActivityInconsistencyCondition();
    elsewhere->SetIntVarValue(161, 13); // not the plan's class: skipped
    elsewhere->SetEntityConstValue(75, Cross({Domain(103, 6, 0)}));
    world.AddCondition(elsewhere);
    std::vector<ActivityInconsistencyCondition*> rejecting;
    for (int i = 0; i < 2; ++i) {
        auto* c = new ActivityInconsistencyCondition();
        c->SetEntityConstValue(75, Cross({Domain(103, 6, 0)}));
        world.AddCondition(c);
        rejecting.push_back(c);
    }
    auto* empty = new InstructionSetAllocation();
    InstructionSetAllocation* withTool = empty->ReturnExtensionWithComb(Candidate({t1}));
    auto* a = static_cast<PrimitiveActivity*>(world.plan);
    EXPECT_EQ(withTool->CheckActivityInconsistencyConditions(a), 1);
    Tableau<BasicEntity*>* violated = a->GetEntityTabConstValue(115);
    ASSERT_EQ(violated->size(), 1);
    EXPECT_EQ((*violated)[0], rejecting[0]);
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
