// The wrappers through which model code creates, copies and deletes the
// layer's allocation records, usage items, sets, tables and attributes.

#include "activity/registry/ModelWrappers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/decision/Operation.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/ResourceSet.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Specifications.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"
#include "support/InstructionSetWorld.h"

namespace zk_wrappers_test {

using zk_test::InstructionSetWorld;

// Workers w1, w2 and a candidate set of both, beside the instruction-set
// world; the record of the two workers, made through the wrappers.
struct RecordWorld {
    // Members are built in declaration order, and the later ones use the earlier: the candidate
    // set needs both workers, and the record needs the empty record and the candidate set.
    InstructionSetWorld world;
    SingleWorker* w1 = InstructionSetWorld::New<SingleWorker>("w1");
    SingleWorker* w2 = InstructionSetWorld::New<SingleWorker>("w2");
    Entity* candidate = Candidate();
    // The extension below comes back as a record of its own and leaves this one empty, so both are
    // owned here and both must be deleted.
    InstructionSetAllocation* empty = ALQ_CreateInstructionSetAllocation();
    InstructionSetAllocation* record = ALQ_ReturnExtensionWithComb0(empty, candidate);

    // A plain entity, which no instance table lists.
    Entity* Candidate()
    {
        auto* x = new Entity();
        x->ElementClassId(2);
        x->ForceElement(w1);
        x->ForceElement(w2);
        return x;
    }
    ~RecordWorld()
    {
        // A destructor's body runs before its members are destroyed, so the world still exists
        // while the records, and then the set they were built from, are deleted.
        ALQ_DeleteInDepth(record);
        ALQ_DeleteInDepth(empty);
        DeleteEntity(candidate);
    }
};

// Instances of each class made and not yet deleted, by class symbol, for
// the classes from the instruction sets (38) to the operations (78).
std::vector<int> Live()
{
    // Indexed directly by class symbol, hence 79 slots for symbols up to 78. Slots below 38, and
    // those of symbols without a metaclass, stay 0, so two snapshots can be compared whole.
    std::vector<int> live(79, 0);
    for (int c = 38; c < 79; ++c)
        if (const MetaClass* m = GetMetaClass(c))
            live[c] = m->InstanceCreation() - m->InstanceDeletion();
    return live;
}

// The wrapper table holds what it makes as BasicEntity*, so these three cast back to the concrete
// type first. The cast is unchecked: a row that names a remover must pair class 41 with
// DeleteAllocation, 42 with DeleteRecord, and 45 or 46 with DeleteUsageItem.
void DeleteRecord(BasicEntity* e) { ALQ_DeleteInDepth(static_cast<InstructionSetAllocation*>(e)); }
void DeleteAllocation(BasicEntity* e) { ALQ_DeleteInDepth(static_cast<InstructionAllocation*>(e)); }
void DeleteUsageItem(BasicEntity* e) { static_cast<UsageItem*>(e)->DeleteInDepth(); }

// Takes every row through the same steps: make the object, check its class and identity, check the
// instance count of that class, delete it, then compare all counts with the baseline.
TEST(ModelWrappers, EachMakesANewObjectOfItsClass)
{
    RecordWorld records;
    InstructionSetAllocation* record = records.record;
    Entity* x = records.candidate;
    struct WrapperRow {
        const char* wrapper;
        // A std::function, because several rows capture the record, the candidate set or the
        // source, which a plain function pointer can't carry. The removers capture nothing, so a
        // pointer does for them.
        std::function<BasicEntity*()> make;
        int classId;
        // How the caller deletes what it got; null: C_DeleteEntity.
        void (*remove)(BasicEntity*);
    };
    SplittableInstructionSet* source = InstructionSetWorld::Split({records.world.S('A'), records.world.S('B')});
    // Class 41 appears with both deletions: an allocation extracted from a record comes with its
    // five sets and goes in depth, while for the two Create wrappers C_DeleteEntity alone must
    // bring the counts back.
    const WrapperRow rows[] = {
        {"ALQ_CreateResourceSet", [] { return ALQ_CreateResourceSet(); }, 47, nullptr},
        {"ALQ_CreateAllocatedOperatedObjectSet", [] { return ALQ_CreateAllocatedOperatedObjectSet(); }, 53, nullptr},
        {"ALQ_CreateAllocatedDestinationObjectSet", [] { return ALQ_CreateAllocatedDestinationObjectSet(); }, 54,
         nullptr},
        {"ALQ_CreateAllocatedOperationResourceSet", [] { return ALQ_CreateAllocatedOperationResourceSet(); }, 55,
         nullptr},
        {"ALQ_CreateAllocatedPerformerSet", [] { return ALQ_CreateAllocatedPerformerSet(); }, 56, nullptr},
        {"ALQ_CreateAllocatedOperationSet", [] { return ALQ_CreateAllocatedOperationSet(); }, 57, nullptr},
        {"ALQ_CreateSplittableInstructionSet", [] { return ALQ_CreateSplittableInstructionSet(); }, 38, nullptr},
        {"ALQ_CopySplittableInstructionSet", [&] { return ALQ_CopySplittableInstructionSet(*source); }, 38, nullptr},
        {"ALQ_CreateInstructionAllocation", [] { return ALQ_CreateInstructionAllocation(); }, 41, nullptr},
        {"ALQ_CreateInstructionAllocation2", [] { return ALQ_CreateInstructionAllocation2(); }, 41, nullptr},
        {"ALQ_ExtractVAlloc1", [&] { return ALQ_ExtractVAlloc1(record); }, 41, DeleteAllocation},
        {"ALQ_ExtractVAlloc2", [&] { return ALQ_ExtractVAlloc2(record); }, 41, DeleteAllocation},
        {"ALQ_CreateInstructionSetAllocation", [] { return ALQ_CreateInstructionSetAllocation(); }, 42, DeleteRecord},
        {"ALQ_CreateInstructionSetAllocation1", [] { return ALQ_CreateInstructionSetAllocation1(); }, 42,
         DeleteRecord},
        {"ALQ_CopyInstructionSetAllocation", [&] { return ALQ_CopyInstructionSetAllocation(*record); }, 42,
         DeleteRecord},
        {"ALQ_CopyInstructionSetAllocation2", [&] { return ALQ_CopyInstructionSetAllocation2(*record); }, 42,
         DeleteRecord},
        {"ALQ_ReturnExtensionWithComb0", [&] { return ALQ_ReturnExtensionWithComb0(record, x); }, 42, DeleteRecord},
        {"ALQ_ReturnExtensionWithComb1", [&] { return ALQ_ReturnExtensionWithComb1(record, x); }, 42, DeleteRecord},
        {"ALQ_ReturnExtensionWithComb2", [&] { return ALQ_ReturnExtensionWithComb2(record, x); }, 42, DeleteRecord},
        {"ALQ_ReturnExtensionWithComb3", [&] { return ALQ_ReturnExtensionWithComb3(record, x); }, 42, DeleteRecord},
        {"ALQ_CreateCoengagementItem", [] { return ALQ_CreateCoengagementItem(); }, 43, nullptr},
        {"ALQ_CreateResourceUsageItem", [] { return ALQ_CreateResourceUsageItem(); }, 45, DeleteUsageItem},
        {"InstancieResourceUsageItem", [] { return InstancieResourceUsageItem(); }, 45, DeleteUsageItem},
        {"ALQ_CreateOperationUsageItem", [] { return ALQ_CreateOperationUsageItem(); }, 46, DeleteUsageItem},
        {"InstancieOperationUsageItem", [] { return InstancieOperationUsageItem(); }, 46, DeleteUsageItem},
        {"ALQ_CopyUsageItem", [&] { return ALQ_CopyUsageItem(*record->Item(0)); }, 45, DeleteUsageItem},
    };
    const std::vector<int> before = Live();
    for (const WrapperRow& row : rows) {
        SCOPED_TRACE(row.wrapper);
        BasicEntity* made = row.make();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->ClassId(), row.classId);
        for (BasicEntity* existing : {static_cast<BasicEntity*>(source), static_cast<BasicEntity*>(record),
                                      static_cast<BasicEntity*>(record->Item(0))})
            EXPECT_NE(made, existing);
        // The records keep no instance table: their classes count the
        // instances made and deleted.
        std::vector<int> live = Live();
        // Checks just the row's own class, since some wrappers make other objects as well: a copy
        // of the record adds 1 to class 42 but also 2 usage items of class 45 and 2 items of class
        // 43.
        EXPECT_EQ(live[row.classId], before[row.classId] + 1);
        // The caller owns it; deleted as the row says, it takes along
        // everything made with it.
        if (row.remove != nullptr)
            row.remove(made);
        else
            C_DeleteEntity(made);
        // The whole vector is compared inside the loop, so a part left behind, of whatever counted
        // class, shows up first under the name of the row that made it.
        EXPECT_EQ(Live(), before);
    }
    // What the rows made and deleted engages nothing any more: only the
    // record's item of each worker does.
    EXPECT_EQ(ZA_EngagementCount(records.w1), 2);
    // Two per worker: one for the usage item that uses it and one for its place in the other
    // worker's item.
    EXPECT_EQ(ZA_EngagementCount(records.w2), 2);
}

// The wrappers answer what the records answer.
TEST(ModelWrappers, RecordsAnswerThroughTheWrappers)
{
    RecordWorld records;
    InstructionSetAllocation* record = records.record;
    // Each worker used once and listed once in the other's item.
    ASSERT_EQ(record->GetNumberOfElements(), 2);
    // Items follow the order in which the candidate set was filled, w1 then w2, and the lookup
    // returns the record's own item rather than a copy.
    EXPECT_EQ(record->GetUsageItem(records.w1), record->Item(0));
    EXPECT_EQ(record->GetUsageItem(records.w2), record->Item(1));
    EXPECT_EQ(records.empty->GetNumberOfElements(), 0);

    // Both wrappers must sort the record in the same way: the two workers go into set 56, in
    // record order, and the other four sets exist but hold nothing.
    InstructionAllocation* (*extracts[])(InstructionSetAllocation*) = {ALQ_ExtractVAlloc1, ALQ_ExtractVAlloc2};
    for (auto extract : extracts) {
        InstructionAllocation* v = extract(record);
        ASSERT_EQ(v->Set(56)->GetNumberOfElements(), 2);
        EXPECT_EQ(v->Set(56)->GetElement(0), records.w1);
        EXPECT_EQ(v->Set(56)->GetElement(1), records.w2);
        for (int c : {53, 55, 57, 54})
            EXPECT_EQ(v->Set(c)->GetNumberOfElements(), 0) << c;
        ALQ_DeleteInDepth(v);
    }
}

TEST(ModelWrappers, CopiesOfRecordsAndUsageItemsAreIndependentOfTheirSources)
{
    RecordWorld records;
    InstructionSetAllocation* record = records.record;
    UsageItem* used = record->Item(0);
    for (auto copyOf : {ALQ_CopyInstructionSetAllocation, ALQ_CopyInstructionSetAllocation2}) {
        InstructionSetAllocation* copy = copyOf(*record);
        ASSERT_EQ(copy->GetNumberOfElements(), 2);
        EXPECT_NE(copy->Item(0), used);
        EXPECT_EQ(copy->GetUsageItem(records.w1), copy->Item(0));
        // A copy engages the workers again: 2 from the record plus 2 from the copy.
        EXPECT_EQ(ZA_EngagementCount(records.w1), 4);
        // Deleting an item also takes it out of the record that holds it, so the copy drops from 2
        // items to 1 while the source keeps its 2.
        copy->Item(0)->DeleteInDepth();
        EXPECT_EQ(copy->GetNumberOfElements(), 1);
        EXPECT_EQ(record->GetNumberOfElements(), 2);
        ALQ_DeleteInDepth(copy);
        EXPECT_EQ(ZA_EngagementCount(records.w1), 2);
    }

    // A usage item's copy uses the same worker, with copies of its items
    // listing the same workers.
    UsageItem* copy = ALQ_CopyUsageItem(*used);
    EXPECT_EQ(copy->Used(copy, "test"), records.w1);
    ASSERT_EQ(copy->GetNumberOfElements(), 1);
    EXPECT_NE(copy->Item(0), used->Item(0));
    EXPECT_EQ(copy->Item(0)->ResourceId(), 102);
    ASSERT_NE(copy->Item(0)->ResourceList(), nullptr);
    ASSERT_EQ(copy->Item(0)->ResourceList()->size(), 1);
    EXPECT_EQ((*copy->Item(0)->ResourceList())[0], records.w2);
    // The copy adds one engagement to each worker: it uses w1 and its item lists w2, so both go
    // from 2 to 3.
    EXPECT_EQ(ZA_EngagementCount(records.w1), 3);
    EXPECT_EQ(ZA_EngagementCount(records.w2), 3);
    // The copied item has a list of its own: engaging w1 makes it hold two entities and leaves the
    // source's list at one. The deletion below must undo this engagement too, for w1 to be back at
    // 2.
    copy->Item(0)->Engage(records.w1);
    EXPECT_EQ(copy->Item(0)->ResourceList()->size(), 2);
    EXPECT_EQ(used->Item(0)->ResourceList()->size(), 1);
    copy->DeleteInDepth();
    EXPECT_EQ(ZA_EngagementCount(records.w1), 2);
    EXPECT_EQ(ZA_EngagementCount(records.w2), 2);
    EXPECT_EQ(used->Item(0)->ResourceList()->size(), 1);
}

// One baseline serves all three parts, so each must restore it before the next begins. Instance
// counts show that owned parts went; name lookups and super-set counts show that the workers
// stayed.
TEST(ModelWrappers, DeletionInDepthOfRecordsAndOperations)
{
    RecordWorld records;
    // A record: its usage items and their items go, the workers stay.
    const std::vector<int> before = Live();
    InstructionSetAllocation* copy = ALQ_CopyInstructionSetAllocation(*records.record);
    std::vector<int> live = Live();
    EXPECT_EQ(live[42], before[42] + 1);
    // One usage item per worker, and inside each one item of class 43 that lists the other worker,
    // hence 2 and 2.
    EXPECT_EQ(live[45], before[45] + 2);
    EXPECT_EQ(live[43], before[43] + 2);
    ALQ_DeleteInDepth(copy);
    EXPECT_EQ(Live(), before);
    EXPECT_EQ(GetNamedEntity("w1"), records.w1);

    // An allocation: its five sets go, not what they hold.
    int sets = records.w1->GetNumberOfSuperSets();
    InstructionAllocation* v = ALQ_ExtractVAlloc1(records.record);
    // The allocation's set 56 holds w1, which so gains one super-set. The deletion must remove
    // that link as well, or w1 would still count a set that is gone.
    EXPECT_EQ(records.w1->GetNumberOfSuperSets(), sets + 1);
    EXPECT_EQ(Live()[56], before[56] + 1);
    ALQ_DeleteInDepth(v);
    EXPECT_EQ(Live(), before);
    EXPECT_EQ(records.w1->GetNumberOfSuperSets(), sets);
    EXPECT_EQ(GetNamedEntity("w1"), records.w1);

    // An operation with a requirement of its own, which goes with it.
    auto* o = InstructionSetWorld::New<UnitGranulatedOperation>("op");
    o->AddEntityValueElement(224, new OperationResourceSpecification(), 0);
    live = Live();
    EXPECT_EQ(live[72], before[72] + 1);
    EXPECT_EQ(live[64], before[64] + 1);
    // The pointer is passed as an Operation*, the type this deletion is asked for. The
    // specification added above must go too, which brings class 64 back to the baseline.
    ALQ_DeleteInDepth(static_cast<Operation*>(o));
    EXPECT_EQ(GetNamedEntity("op"), nullptr);
    EXPECT_EQ(Live(), before);
}

TEST(ModelWrappers, ACopyOfASplittableSetIsIndependentOfItsSource)
{
    InstructionSetWorld world;
    SplittableInstructionSet* source = InstructionSetWorld::Split({world.S('A'), world.S('B')});
    SplittableInstructionSet* copy = ALQ_CopySplittableInstructionSet(*source);
    EXPECT_EQ(InstructionSetWorld::Shape(copy), "Split{A, B}");
    copy->AddElement(world.S('C'));
    EXPECT_EQ(InstructionSetWorld::Shape(copy), "Split{A, B, C}");
    EXPECT_EQ(InstructionSetWorld::Shape(source), "Split{A, B}");
}

TEST(ModelWrappers, EntityTablesShareTheirEntities)
{
    InstructionSetWorld world;
    Tableau<BasicEntity*>* table = ALQ_CreateEntityTab();
    EXPECT_EQ(table->size(), 0);
    for (char letter : {'A', 'B', 'C'})
        table->push_back(world.Act(letter));
    // The copy duplicates the pointers, not the entities: both tables name the same three, while
    // each keeps its own length, so the fourth entry pushed below shows in the copy alone.
    Tableau<BasicEntity*>* copy = ALQ_CopyEntityTab(*table);
    ASSERT_EQ(copy->size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((*copy)[i], (*table)[i]);
    copy->push_back(world.Act('D'));
    EXPECT_EQ(table->size(), 3);
    // Deleting the copy deletes no entity.
    delete copy;
    for (const char* name : {"A", "B", "C"})
        EXPECT_NE(GetNamedEntity(name), nullptr) << name;
    delete table;

    Tableau<Tableau<BasicEntity*>*>* tables = ALQ_CreateEntityDTab();
    EXPECT_EQ(tables->size(), 0);
    delete tables;
}

TEST(ModelWrappers, TheTwoAttributes)
{
    InstructionSetWorld world;
    Entity* holder = InstructionSetWorld::Make({2}, "holder");
    ResourceList* list = ALQ_CreateDescResourceList();
    ResourceId* id = ALQ_CreateDescResourceId();
    EXPECT_EQ(list->ClassSymbol(), 93);
    EXPECT_EQ(list->IsConstant(), 1);
    EXPECT_EQ(id->ClassSymbol(), 225);
    EXPECT_EQ(id->IsConstant(), 0);
    // The holder deletes them; no instance table lists it (class 2).
    holder->AddConstantDescriptor(list);
    holder->AddVariableDescriptor(id);
    DeleteEntity(holder);
}

TEST(ModelWrappers, DeletionAloneOrInDepth)
{
    InstructionSetWorld world;
    // Both wrappers delete the set they are given; elementGoes says whether its element must be
    // deleted with it.
    struct DeletionRow {
        const char* what;
        void (*remove)(Entity*);
        bool elementGoes;
    };
    const DeletionRow rows[] = {
        {"ALQ_DeleteEntity", ALQ_DeleteEntity, false},
        {"ALQ_DeleteInDepthEntity", ALQ_DeleteInDepthEntity, true},
    };
    for (const DeletionRow& row : rows) {
        SCOPED_TRACE(row.what);
        // Plain entities in classes that keep instance tables, so that a
        // lookup by name tells whether they are still there.
        Entity* set = InstructionSetWorld::Make({47}, "set");
        Entity* member = InstructionSetWorld::Make({81}, "member");
        set->ElementClassId(81);
        member->AddSuperSetClassId(47);
        // Shows that the lookup finds the member to begin with, so that a null answer after the
        // removal can be put down to the deletion.
        ASSERT_EQ(GetNamedEntity("member"), member);
        set->AddElement(member);
        row.remove(set);
        EXPECT_EQ(GetNamedEntity("set"), nullptr);
        BasicEntity* left = GetNamedEntity("member");
        EXPECT_EQ(left == nullptr, row.elementGoes);
        if (left != nullptr) {
            // A surviving member must not keep the deleted set among its super-sets. It is then
            // deleted by hand, which also frees the name for the next row.
            EXPECT_EQ(left->GetSuperSetTab().size(), 0);
            DeleteEntity(left);
        }
    }
}

} // namespace zk_wrappers_test
