#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <tuple>
#include <string>
#include <vector>

#include "activity/decision/Operation.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/resources/AggregatedResource.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/OperatedObject.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Specifications.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/Teardown.h"
#include "support/DecisionWorld.h"
#include "support/PlainSets.h"
#include "support/Report.h"

using zk_test::DecisionWorld;

namespace {

// Workers w1, w2 (class 102), a tool m (103), a team of two workers, and
// candidate sets made of them.
class Records : public ::testing::Test {
protected:
    DecisionWorld world;
    SingleWorker* w1 = DecisionWorld::New<SingleWorker>("w1");
    SingleWorker* w2 = DecisionWorld::New<SingleWorker>("w2");
    SingleTool* m = DecisionWorld::New<SingleTool>("m");
    std::vector<InstructionSetAllocation*> records;
    // Candidate sets: plain entities, which no instance table lists.
    zk_test::PlainSets candidates;

    Entity* Candidate(std::initializer_list<BasicEntity*> elements) { return candidates.Make(elements); }
    // The record extended with x, kept for deletion.
    InstructionSetAllocation* Extend(InstructionSetAllocation* r, Entity* x)
    {
        records.push_back(r->ReturnExtensionWithComb(x));
        return records.back();
    }
    InstructionSetAllocation* Empty()
    {
        records.push_back(new InstructionSetAllocation());
        return records.back();
    }
    // What random candidate sets draw from: the workers, the tool, a team
    // of both workers (whose workers it involves) and two operations.
    std::vector<BasicEntity*> RandomPool()
    {
        auto* team = DecisionWorld::New<HomogeneousLaborTeam>("team");
        team->AddElement(w1);
        team->AddElement(w2);
        std::vector<BasicEntity*> pool = {w1, w2, m, team};
        for (int i = 0; i < 2; ++i)
            pool.push_back(new UnitGranulatedOperation());
        return pool;
    }
    static int Draw(int n) { return std::rand() % n; }
    // A candidate set of about a third of pool.
    Entity* RandomCandidate(const std::vector<BasicEntity*>& pool)
    {
        Entity* x = Candidate({});
        for (BasicEntity* e : pool)
            if (Draw(3) == 0)
                x->ForceElement(e);
        return x;
    }
    // Class id -> listed entities, per usage item, in order.
    using Items = std::vector<std::pair<int, std::vector<BasicEntity*>>>;
    // Kind, used, key and lists (class, entities) of each usage item.
    using ViewRead = std::vector<std::tuple<int, BasicEntity*, BasicEntity*, Items>>;
    static ViewRead ReadOf(const ExtensionView& v)
    {
        ViewRead r;
        for (int i = 0; i < v.Items(); ++i) {
            Items lists;
            for (int k : v.ItemAt(i).lists)
                lists.emplace_back(v.ListAt(k).classId, v.ListAt(k).entities);
            r.emplace_back(v.ItemAt(i).kind, v.ItemAt(i).used, v.ItemAt(i).key, lists);
        }
        return r;
    }
    static Items ItemsOf(UsageItem* u)
    {
        Items items;
        for (int i = 0; i < u->GetNumberOfElements(); ++i) {
            std::vector<BasicEntity*> listed;
            Tableau<BasicEntity*>* list = u->Item(i)->ResourceList();
            for (int k = 0; list != nullptr && k < list->size(); ++k)
                listed.push_back((*list)[k]);
            items.emplace_back(u->Item(i)->ResourceId(), listed);
        }
        return items;
    }
    void TearDown() override
    {
        for (InstructionSetAllocation* r : records)
            r->DeleteInDepth();
        records.clear();
        candidates.Clear();
        // Nothing engages anything once the records are gone.
        for (BasicEntity* e : {static_cast<BasicEntity*>(w1), static_cast<BasicEntity*>(w2),
                               static_cast<BasicEntity*>(m)})
            EXPECT_EQ(ZA_EngagementCount(e), 0) << e->InstanceName();
    }
};

TEST_F(Records, ExtensionsListWhatIsEngagedTogether)
{
    // {w}: one usage item, nothing engaged with it.
    InstructionSetAllocation* alone = Extend(Empty(), Candidate({w1}));
    ASSERT_EQ(alone->GetNumberOfElements(), 1);
    EXPECT_EQ(alone->Item(0)->ClassId(), 45);
    EXPECT_TRUE(ItemsOf(alone->Item(0)).empty());
    EXPECT_EQ(ZA_EngagementCount(w1), 1);
    EXPECT_TRUE(ZA_IsEngaged(w1));
    auto* unused = DecisionWorld::New<SingleWorker>("unused");
    EXPECT_FALSE(ZA_IsEngaged(unused));

    // {w1, w2}: each lists the other.
    InstructionSetAllocation* pair = Extend(Empty(), Candidate({w1, w2}));
    ASSERT_EQ(pair->GetNumberOfElements(), 2);
    EXPECT_EQ(ItemsOf(pair->Item(0)), (Items{{102, {w2}}}));
    EXPECT_EQ(ItemsOf(pair->Item(1)), (Items{{102, {w1}}}));

    // w's record extended by {m}: the copy of w's item lists m; m's item
    // holds the shared item of class 102 listing w, and none of class 103.
    InstructionSetAllocation* more = Extend(alone, Candidate({m}));
    ASSERT_EQ(more->GetNumberOfElements(), 2);
    EXPECT_EQ(ItemsOf(more->Item(0)), (Items{{103, {m}}}));
    EXPECT_EQ(ItemsOf(more->Item(1)), (Items{{102, {w1}}}));
    EXPECT_EQ(alone->GetNumberOfElements(), 1);
    EXPECT_TRUE(ItemsOf(alone->Item(0)).empty());

    // An entity already used gets no second item but is still listed with
    // the others.
    InstructionSetAllocation* again = Extend(more, Candidate({w1, w2}));
    ASSERT_EQ(again->GetNumberOfElements(), 3);
    EXPECT_EQ(ItemsOf(again->Item(0)), (Items{{103, {m}}, {102, {w2}}}));
    EXPECT_EQ(again->GetUsageItem(w2), again->Item(2));

    // Nothing new: no usage item takes the global list, which is freed
    // (AddressSanitizer) and uncounted (the teardown's counts).
    int before = ZA_EngagementCount(w1);
    InstructionSetAllocation* same = Extend(alone, Candidate({w1}));
    EXPECT_EQ(same->GetNumberOfElements(), 1);
    EXPECT_EQ(ZA_EngagementCount(w1), before + 1); // the copy's usage item alone
    int tools = ZA_EngagementCount(m);
    ZA_CountEngagement(m, 1);
    EXPECT_EQ(ZA_EngagementCount(m), tools + 1);
    ZA_CountEngagement(m, -1);
}

// A copy counts what its items engage once each, however many the record
// holds: twenty workers and a tool engaged together make some forty items,
// more than the copy looks through on the stack before it indexes them.
TEST_F(Records, ACopyOfALargeRecordCountsEachItemOnce)
{
    std::vector<BasicEntity*> team = {m};
    for (int i = 0; i < 20; ++i)
        team.push_back(DecisionWorld::New<SingleWorker>(("w" + std::to_string(i + 10)).c_str()));
    Entity* x = Candidate({});
    for (BasicEntity* e : team)
        x->ForceElement(e);
    InstructionSetAllocation* r = Extend(Empty(), x);
    int items = 0;
    for (int i = 0; i < r->GetNumberOfElements(); ++i)
        items += r->Item(i)->GetNumberOfElements();
    ASSERT_GT(items, 16);
    std::vector<int> once;
    for (BasicEntity* e : team)
        once.push_back(ZA_EngagementCount(e));
    EXPECT_EQ(once[1], 21); // its usage item and the other twenty's lists
    records.push_back(new InstructionSetAllocation(*r));
    for (size_t k = 0; k < team.size(); ++k)
        EXPECT_EQ(ZA_EngagementCount(team[k]), 2 * once[k]) << team[k]->InstanceName();
    records.back()->DeleteInDepth();
    records.pop_back();
    for (size_t k = 0; k < team.size(); ++k)
        EXPECT_EQ(ZA_EngagementCount(team[k]), once[k]);
}

TEST_F(Records, AnOperatedAggregateGivesOneObjectPerInvolvedResource)
{
    auto* team = DecisionWorld::New<HomogeneousLaborTeam>("team");
    team->AddElement(w1);
    team->AddElement(w2);
    auto* object = new OperatedResource();
    object->SetEntityConstValue(89, team);
    object->SetIntConstValue(66, 1);
    InstructionSetAllocation* r = Extend(Empty(), Candidate({object}));
    ASSERT_EQ(r->GetNumberOfElements(), 3);
    std::vector<BasicEntity*> wrapped;
    for (int i = 0; i < 3; ++i) {
        auto* made = static_cast<Entity*>(r->Item(i)->GetBasicEntityConstValue(95));
        EXPECT_EQ(made->ClassId(), 108);
        EXPECT_EQ(made->GetIntConstValue(66), 1);
        wrapped.push_back(made->GetBasicEntityConstValue(89));
    }
    EXPECT_EQ(wrapped, (std::vector<BasicEntity*>{team, w1, w2}));
    // Looked up by the resource it wraps, not by the object.
    EXPECT_EQ(r->GetUsageItem(w1), r->Item(1));
    EXPECT_EQ(r->GetUsageItem(r->Item(1)->GetBasicEntityConstValue(95)), nullptr);
    // Destinations sort into set 54.
    InstructionAllocation* v = r->ExtractVAlloc();
    EXPECT_EQ(v->Set(54)->GetNumberOfElements(), 3);
    v->DeleteInDepth();
}

TEST_F(Records, TheAllocationOfASingleSortsTheRecord)
{
    EXPECT_EQ(Empty()->ExtractOperation(), nullptr);
    InstructionAllocation* none = Empty()->ExtractVAlloc();
    for (int c : {53, 55, 56, 57, 54})
        EXPECT_EQ(none->Set(c)->GetNumberOfElements(), 0) << c;

    auto* op = new UnitGranulatedOperation();
    auto* object = new NonSpecialOperatedObject();
    object->SetEntityConstValue(89, m);
    InstructionSetAllocation* r = Extend(Empty(), Candidate({op, w1, m, object}));
    EXPECT_EQ(r->ExtractOperation(), op);
    InstructionAllocation* v = r->ExtractVAlloc();
    struct SetRow {
        int set;
        BasicEntity* held;
    };
    for (const SetRow& row : {SetRow{57, op}, SetRow{56, w1}, SetRow{55, m}, SetRow{53, object}}) {
        ASSERT_EQ(v->Set(row.set)->GetNumberOfElements(), 1) << row.set;
        EXPECT_EQ(v->Set(row.set)->GetElement(0), row.held) << row.set;
    }
    Tableau<BasicEntity*>* resources = v->ExtractRscSetButOperation();
    EXPECT_EQ(resources->size(), 3);
    EXPECT_EQ((*resources)[0], m); // the object's wrapped resource first
    delete resources;

    // Compared by the set the operation specification reads.
    auto* performers = new PerformerSpecification();
    EXPECT_EQ(v->IsBetterAllocatedThan(none, performers, 1), 1);
    EXPECT_EQ(none->IsBetterAllocatedThan(none, performers, 0), 1);
    EXPECT_EQ(none->IsBetterAllocatedThan(none, performers, 1), 0);
    EXPECT_EQ(none->IsBetterAllocatedThan(v, new OperatedObjectSpecification(), 0), 0);
    // Deleting the allocation frees its sets, not what they hold.
    int sets = w1->GetNumberOfSuperSets();
    v->DeleteInDepth();
    none->DeleteInDepth();
    EXPECT_EQ(w1->GetNumberOfSuperSets(), sets - 1);
    EXPECT_EQ(w1->ClassId(), 102);
}

TEST_F(Records, MergingAddsByKey)
{
    InstructionSetAllocation* a = Extend(Empty(), Candidate({w1, m}));
    InstructionSetAllocation* b = Extend(Empty(), Candidate({w1, w2}));
    InstructionSetAllocation* merged = a->ReturnExtensionWithAlloc(b);
    records.push_back(merged);
    ASSERT_EQ(merged->GetNumberOfElements(), 3);
    EXPECT_EQ(ItemsOf(merged->GetUsageItem(w1)), (Items{{103, {m}}, {102, {w2}}}));
    EXPECT_EQ(ItemsOf(a->GetUsageItem(w1)), (Items{{103, {m}}}));

    // In place: an item of a class new to the usage item is copied; one
    // merged into an existing item is destroyed.
    InstructionSetAllocation* c = Extend(Empty(), Candidate({w1, w2}));
    a->ExtendItWithAlloc(c);
    EXPECT_EQ(ItemsOf(a->GetUsageItem(w1)), (Items{{103, {m}}, {102, {w2}}}));
    EXPECT_EQ(c->Item(0)->GetNumberOfElements(), 1);
    EXPECT_EQ(a->GetUsageItem(w2)->GetBasicEntityConstValue(95), w2);
    InstructionSetAllocation* d = Extend(Empty(), Candidate({w1, w2}));
    a->ExtendItWithAlloc(d);
    EXPECT_EQ(d->Item(0)->GetNumberOfElements(), 0);
    EXPECT_EQ(ItemsOf(a->GetUsageItem(w1)), (Items{{103, {m}}, {102, {w2}}}));
    EXPECT_EQ(a->GetNumberOfElements(), 3);
}

// What a merge would construct, counted without building it, is what
// ReturnExtensionWithAlloc constructs: the instance numbers it takes. The
// records cover keys absent and present, items of classes new and known to
// a usage item, two usage items of one key (a worker and an operated object
// wrapping it), and a record grown in place.
TEST_F(Records, TheEntitiesOfAMergeAreCountedWithoutBuildingIt)
{
    auto* team = DecisionWorld::New<HomogeneousLaborTeam>("team");
    team->AddElement(w1);
    team->AddElement(w2);
    auto* object = new OperatedResource();
    object->SetEntityConstValue(89, team);
    InstructionSetAllocation* grown = Extend(Empty(), Candidate({w1, m}));
    grown->ExtendItWithAlloc(Extend(Empty(), Candidate({w2})));
    struct Case {
        const char* name;
        InstructionSetAllocation* record;
        InstructionSetAllocation* extension;
    };
    const Case cases[] = {
        {"empty record", Empty(), Extend(Empty(), Candidate({w1, m}))},
        {"one key known", Extend(Empty(), Candidate({w1, m})), Extend(Empty(), Candidate({w1, w2}))},
        {"no key known", Extend(Empty(), Candidate({w1})), Extend(Empty(), Candidate({w2, m}))},
        {"grown in place", grown, Extend(Empty(), Candidate({w1, w2, m}))},
        {"every key known", Extend(Empty(), Candidate({w1, w2, m})), Extend(Empty(), Candidate({m, w2}))},
        {"a wrapper shares a key", Extend(Empty(), Candidate({w2})), Extend(Extend(Empty(), Candidate({object})),
                                                                             Candidate({w1}))},
        {"empty extension", Extend(Empty(), Candidate({w1, m})), Empty()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UsageItemKeys keys(c.record);
        for (int i = 0; i < c.extension->GetNumberOfElements(); ++i) {
            BasicEntity* key = c.extension->Item(i)->Key(c.extension, "test");
            EXPECT_EQ(keys.Find(key), c.record->GetUsageItem(key));
        }
        int counted = ZA_EntitiesOfExtensionWithAlloc(keys, c.extension);
        int before = BasicEntity::mInstanceNumber;
        records.push_back(c.record->ReturnExtensionWithAlloc(c.extension));
        EXPECT_EQ(counted, BasicEntity::mInstanceNumber - before);
        EXPECT_GT(counted, 0);
    }
}

// An extension described without building it reads as the one built, and
// its construction takes as many instance numbers as the description
// counts: over random records (extensions of extensions, some grown in place
// by a merge, as the search's stages and conjunctions make them) and random
// candidate sets of workers, a tool, a team (whose workers it involves) and
// operations. A candidate holding an operated resource, whose extension
// makes wrappers, is not described.
TEST_F(Records, AnExtensionDescribedReadsAsTheOneBuilt)
{
    std::vector<BasicEntity*> pool = RandomPool();
    BasicEntity* team = pool[3];
    std::srand(7);
    auto draw = Draw;
    auto candidate = [&]() { return RandomCandidate(pool); };
    auto read = ReadOf;
    int withLists = 0;
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        InstructionSetAllocation* p = Empty();
        for (int steps = draw(4); steps > 0; --steps) {
            if (draw(3) == 0)
                p->ExtendItWithAlloc(Extend(Empty(), candidate()));
            else
                p = Extend(p, candidate());
        }
        Entity* x = candidate();
        ExtensionView described;
        ASSERT_TRUE(described.Describe(p, x));
        int before = BasicEntity::mInstanceNumber;
        InstructionSetAllocation* built = Extend(p, x);
        EXPECT_EQ(described.Entities(), BasicEntity::mInstanceNumber - before);
        ExtensionView view;
        view.Read(built);
        EXPECT_EQ(read(described), read(view));
        for (int i = 0; i < built->GetNumberOfElements(); ++i)
            withLists += built->Item(i)->GetNumberOfElements() > 1 ? 1 : 0;
    }
    // Usage items of several lists were met.
    EXPECT_GT(withLists, 100);

    auto* object = new OperatedResource();
    object->SetEntityConstValue(89, team);
    ExtensionView view;
    EXPECT_FALSE(view.Describe(Empty(), Candidate({w1, object})));
    C_DeleteEntity(object);
}

// A record's keys find the first usage item of each key, as GetUsageItem
// does, in records of a few items and of more than thirty (sorted two
// ways), each holding keys twice in a drawn order; a key the record lacks
// finds nothing.
TEST_F(Records, TheKeysOfARecordFindTheFirstItemOfEachKey)
{
    std::vector<BasicEntity*> pool = RandomPool();
    for (int i = 0; i < 40; ++i)
        pool.push_back(new UnitGranulatedOperation());
    BasicEntity* unused = new UnitGranulatedOperation();
    std::srand(11);
    int small = 0, large = 0;
    for (int n = 0; n < 60; ++n) {
        SCOPED_TRACE(n);
        InstructionSetAllocation* r = Extend(Empty(), RandomCandidate(pool));
        for (int steps = Draw(3); steps > 0; --steps)
            r->ExtendItWithAlloc(Extend(Empty(), RandomCandidate(pool)));
        if (n % 2 == 0) {
            // Keep a few items only.
            while (r->GetNumberOfElements() > 1 + Draw(6)) {
                UsageItem* last = r->Item(r->GetNumberOfElements() - 1);
                r->RemoveElement(last);
                last->DeleteInDepth();
            }
        }
        // Items of keys already held, then the items in a drawn order.
        for (int copies = 1 + Draw(4); copies > 0; --copies)
            r->AddElementNoCheckIfNew(CopyEntityOfKind(r->Item(Draw(r->GetNumberOfElements())), false, false));
        Tableau<BasicEntity*> items;
        r->GetElementTab(items);
        for (int i = items.size() - 1; i > 0; --i)
            std::swap(items[i], items[Draw(i + 1)]);
        r->SetElementTab(items);
        (r->GetNumberOfElements() > 32 ? large : small) += 1;
        UsageItemKeys keys(r);
        for (int i = 0; i < r->GetNumberOfElements(); ++i) {
            BasicEntity* key = r->Item(i)->Key(r, "test");
            EXPECT_EQ(keys.Find(key), r->GetUsageItem(key));
        }
        EXPECT_EQ(keys.Find(unused), nullptr);
    }
    // Both sizes were met.
    EXPECT_GT(small, 20);
    EXPECT_GT(large, 5);
    C_DeleteEntity(unused);
}

// An extension that takes its record's usage items reads as the one built
// from copies and takes as many instance numbers; the record is left empty,
// and once both records are gone the same entities are engaged. A record
// that shares an item with another one is copied: it keeps its items.
TEST_F(Records, AnExtensionTakingItsRecordsItemsReadsAsTheCopy)
{
    std::vector<BasicEntity*> pool = RandomPool();
    std::srand(11);
    auto draw = Draw;
    auto candidate = [&]() { return RandomCandidate(pool); };
    auto read = [](InstructionSetAllocation* r) {
        ExtensionView v;
        v.Read(r);
        return ReadOf(v);
    };
    auto engaged = [&]() {
        std::vector<bool> e;
        for (BasicEntity* r : pool)
            e.push_back(ZA_IsEngaged(r));
        return e;
    };
    for (int n = 0; n < 200; ++n) {
        SCOPED_TRACE(n);
        // Two records grown alike, as a stage's partials are.
        std::vector<Entity*> steps;
        for (int k = 1 + draw(3); k > 0; --k)
            steps.push_back(candidate());
        InstructionSetAllocation* twins[2] = {Empty(), Empty()};
        for (InstructionSetAllocation*& r : twins)
            for (Entity* x : steps)
                r = Extend(r, x);
        Entity* x = candidate();
        std::vector<bool> before = engaged();
        int start = BasicEntity::mInstanceNumber;
        InstructionSetAllocation* copied = twins[0]->ReturnExtensionWithComb(x);
        int copyNumbers = BasicEntity::mInstanceNumber - start;
        start = BasicEntity::mInstanceNumber;
        InstructionSetAllocation* taken = twins[1]->TakeExtensionWithComb(x);
        EXPECT_EQ(BasicEntity::mInstanceNumber - start, copyNumbers);
        EXPECT_EQ(read(taken), read(copied));
        EXPECT_EQ(twins[1]->GetNumberOfElements(), 0);
        records.push_back(copied);
        records.push_back(taken);
        EXPECT_EQ(engaged(), before);
    }

    // A record sharing an item with a history record keeps it.
    InstructionSetAllocation* r = Extend(Empty(), Candidate({w1, m}));
    auto* history = new InstructionSetAllocation();
    history->AddElementNoCheckIfNew(r->Item(0));
    UsageItem* shared = r->Item(0);
    InstructionSetAllocation* extended = r->TakeExtensionWithComb(Candidate({w2}));
    records.push_back(extended);
    ASSERT_EQ(r->GetNumberOfElements(), 2);
    EXPECT_EQ(r->Item(0), shared);
    EXPECT_NE(extended->Item(0), shared);
    history->RemoveElement(shared);
    DeleteEntity(history);
}

// History records share with the latest record the usage items that did not
// change: each reads as the kernel copy made at the same step would read,
// takes as many instance numbers, and the records can be deleted in any
// order, the shared usage items going with the last record that holds them.
TEST_F(Records, HistoryRecordsReadAsCopiesAndShareWhatDidNotChange)
{
    SingleWorker* w3 = DecisionWorld::New<SingleWorker>("w3");
    // Step by step: w1 and m, then w2, then w1 again with w3 (w1's usage item
    // changes: it gains w3 in its items), then w3 alone.
    std::vector<Entity*> steps = {Candidate({w1, m}), Candidate({w2}), Candidate({w1, w3}), Candidate({w3})};
    for (bool newestFirst : {false, true}) {
        SCOPED_TRACE(newestFirst ? "deleted newest first" : "deleted oldest first");
        int engagedBefore = ZA_EngagementCount(w1);
        auto* current = new InstructionSetAllocation();
        std::vector<InstructionSetAllocation*> history, copies;
        for (Entity* step : steps) {
            InstructionSetAllocation* a = Empty()->ReturnExtensionWithComb(step);
            current->ExtendItWithAlloc(a);
            a->DeleteInDepth();
            int numbers = UsageItemKeys(current).CopiedEntities();
            int before = BasicEntity::mInstanceNumber;
            history.push_back(ZA_NewHistoryRecord(current, history.empty() ? nullptr : history.back()));
            EXPECT_EQ(BasicEntity::mInstanceNumber - before, numbers);
            copies.push_back(new InstructionSetAllocation(*current));
        }
        for (size_t j = 0; j < history.size(); ++j) {
            SCOPED_TRACE(j);
            ASSERT_EQ(history[j]->GetNumberOfElements(), copies[j]->GetNumberOfElements());
            for (int i = 0; i < copies[j]->GetNumberOfElements(); ++i) {
                EXPECT_EQ(history[j]->Item(i)->ClassId(), copies[j]->Item(i)->ClassId());
                EXPECT_EQ(history[j]->Item(i)->Key(history[j], "test"), copies[j]->Item(i)->Key(copies[j], "test"));
                EXPECT_EQ(ItemsOf(history[j]->Item(i)), ItemsOf(copies[j]->Item(i)));
            }
        }
        // w2's usage item did not change from the second step on: shared;
        // w1's changed at the third: the third record holds a copy of its own.
        EXPECT_EQ(history[1]->Item(2), history[3]->Item(2));
        EXPECT_NE(history[1]->Item(0), history[2]->Item(0));
        EXPECT_EQ(history[2]->Item(0), history[3]->Item(0));
        EXPECT_EQ(history[3]->Item(2)->GetNumberOfSuperSets(), 3);
        for (InstructionSetAllocation* c : copies)
            c->DeleteInDepth();
        if (newestFirst)
            for (size_t j = history.size(); j-- > 0;)
                history[j]->DeleteInDepth();
        else
            for (InstructionSetAllocation* h : history)
                h->DeleteInDepth();
        // Only the current record engages w1 now (its usage item, m's and
        // w3's items); once it goes, w1 is engaged as before.
        EXPECT_EQ(ZA_EngagementCount(w1), engagedBefore + 3);
        current->DeleteInDepth();
        EXPECT_EQ(ZA_EngagementCount(w1), engagedBefore);
    }
}

// A history record takes over a usage item of the latest record only when
// it reads the same as the current one: same entity used, same items of the
// same classes listing the same entities. The current record engages w1
// with w2; each latest record differs from it in one of these (or not).
TEST_F(Records, AHistoryRecordSharesOnlyAUsageItemThatReadsTheSame)
{
    SingleWorker* w3 = DecisionWorld::New<SingleWorker>("w3");
    InstructionSetAllocation* current = Extend(Empty(), Candidate({w1, w2}));
    struct Case {
        const char* what;
        InstructionSetAllocation* last;
        bool shared; // w1's usage item taken over from last
    };
    // The same items, but the class of w1's item said to be any resource's.
    InstructionSetAllocation* otherClass = Extend(Empty(), Candidate({w1, w2}));
    otherClass->Item(0)->Item(0)->SetIntVarValue(ZA_RESOURCE_ID, 81, 0);
    const Case cases[] = {
        {"the same", Extend(Empty(), Candidate({w1, w2})), true},
        {"another class of item", otherClass, false},
        {"another entity used", Extend(Empty(), Candidate({w3, w2})), false},
        {"another entity listed", Extend(Empty(), Candidate({w1, w3})), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        records.push_back(ZA_NewHistoryRecord(current, c.last));
        InstructionSetAllocation* record = records.back();
        ASSERT_EQ(record->GetNumberOfElements(), 2);
        EXPECT_EQ(record->Item(0) == c.last->Item(0), c.shared);
        EXPECT_EQ(record->Item(0)->Key(record, "test"), w1);
        EXPECT_EQ(ItemsOf(record->Item(0)), (Items{{102, {w2}}}));
    }
}

// An allocation sorted from a record is six entities, the number the
// inconsistency check takes when no condition applies and it builds none.
TEST_F(Records, AnAllocationIsSixEntitiesAndAnUncheckedOneTakesTheirNumbers)
{
    InstructionSetAllocation* r = Extend(Empty(), Candidate({w1, m}));
    int before = BasicEntity::mInstanceNumber;
    InstructionAllocation* v = r->ExtractVAlloc();
    EXPECT_EQ(BasicEntity::mInstanceNumber - before, 6);
    v->DeleteInDepth();
    auto* activity = DecisionWorld::New<PrimitiveActivity>("a");
    before = BasicEntity::mInstanceNumber;
    EXPECT_EQ(r->CheckActivityInconsistencyConditions(activity), 0);
    EXPECT_EQ(BasicEntity::mInstanceNumber - before, 6);
}

// Whether the search's constructions are observed is read once while a
// search holds the answer, and again at every call otherwise: the "-M"
// trace turned on during a hold changes nothing until the last holder lets
// go.
TEST_F(Records, TheSearchReadsOnceWhetherItsConstructionsAreObserved)
{
    ASSERT_FALSE(ZA_SearchConstructionObserved());
    ZA_HoldSearchConstructionObserved(true);
    ZA_HoldSearchConstructionObserved(true);
    g_ZK_TraceNewDelMode = 1;
    EXPECT_FALSE(ZA_SearchConstructionObserved());
    ZA_HoldSearchConstructionObserved(false);
    EXPECT_FALSE(ZA_SearchConstructionObserved());
    ZA_HoldSearchConstructionObserved(false);
    EXPECT_TRUE(ZA_SearchConstructionObserved());
    g_ZK_TraceNewDelMode = 0;
    EXPECT_FALSE(ZA_SearchConstructionObserved());
}

TEST_F(Records, TheGlobalListGathersOneItemPerClass)
{
    InstructionSetAllocation* r = Extend(Empty(), Candidate({w1, w2, m}));
    Tableau<BasicEntity*>* global = r->ExtractCoengItemGlobalList();
    ASSERT_EQ(global->size(), 2);
    auto* workers = static_cast<CoengagementItem*>((*global)[0]);
    auto* tools = static_cast<CoengagementItem*>((*global)[1]);
    EXPECT_EQ(workers->ResourceId(), 102);
    EXPECT_EQ(workers->ResourceList()->size(), 2);
    EXPECT_EQ(tools->ResourceId(), 103);
    auto* holder = new ResourceUsageItem();
    holder->AddElement(workers);
    holder->AddElement(tools);
    holder->DeleteInDepth();
    delete global;
}

TEST_F(Records, TheDumpListsEachItemsCoengagedClasses)
{
    InstructionSetAllocation* r = Extend(Empty(), Candidate({w1, m}));
    char expected[512];
    std::snprintf(expected, sizeof expected,
                  "\n##################### U : %x"
                  "\nw1 coengag\xE9 avec 1 rsc :\n\tclasse :\t instances\n\tsingleTool\t(%x)\n"
                  "\nm coengag\xE9 avec 1 rsc :\n\tclasse :\t instances\n\tsingleWorker\t(%x)\n"
                  "\n##################### U : %x",
                  Low32(r), Low32(m), Low32(w1), Low32(r));
    EXPECT_EQ(zk_test::CaptureStdout([&] { r->SpecialDisplay(); }), expected);
}

using RecordsDeathTest = Records;

TEST_F(RecordsDeathTest, AnElementThatIsNoResourceEndsTheExtension)
{
    auto* x = Candidate({new Entity()});
    InstructionSetAllocation* r = Empty();
    // Not described: the admission builds the extension, which reports it.
    ExtensionView view;
    EXPECT_FALSE(view.Describe(r, x));
    EXPECT_EQ(view.Items(), 0);
    ZK_EXPECT_FATAL(r->ReturnExtensionWithComb(x), "n'est pas une ressource");
    // A record whose first item uses a resource has no operation to give.
    InstructionSetAllocation* tools = Extend(r, Candidate({m}));
    char line[128];
    std::snprintf(line, sizeof line, "\ntype 45 non g\xE9r\xE9 dans (%x)::ExtractOperation()\n", Low32(tools));
    ZK_EXPECT_FATAL(tools->ExtractOperation(), line);
}

} // namespace
