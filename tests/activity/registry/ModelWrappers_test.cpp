// The wrappers through which model code creates, copies and deletes the
// layer's sets, tables and attributes.

#include "activity/registry/ModelWrappers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/ResourceSet.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/Teardown.h"
#include "support/InstructionSetWorld.h"

namespace zk_wrappers_test {

using zk_test::InstructionSetWorld;

TEST(ModelWrappers, EachMakesANewObjectOfItsClass)
{
    InstructionSetWorld world;
    struct WrapperRow {
        const char* wrapper;
        std::function<Entity*()> make;
        int classId;
    };
    SplittableInstructionSet* source = InstructionSetWorld::Split({world.S('A'), world.S('B')});
    const WrapperRow rows[] = {
        {"ALQ_CreateResourceSet", [] { return ALQ_CreateResourceSet(); }, 47},
        {"ALQ_CreateAllocatedOperatedObjectSet", [] { return ALQ_CreateAllocatedOperatedObjectSet(); }, 53},
        {"ALQ_CreateAllocatedDestinationObjectSet", [] { return ALQ_CreateAllocatedDestinationObjectSet(); }, 54},
        {"ALQ_CreateAllocatedOperationResourceSet", [] { return ALQ_CreateAllocatedOperationResourceSet(); }, 55},
        {"ALQ_CreateAllocatedPerformerSet", [] { return ALQ_CreateAllocatedPerformerSet(); }, 56},
        {"ALQ_CreateSplittableInstructionSet", [] { return ALQ_CreateSplittableInstructionSet(); }, 38},
        {"ALQ_CopySplittableInstructionSet", [&] { return ALQ_CopySplittableInstructionSet(*source); }, 38},
    };
    for (const WrapperRow& row : rows) {
        SCOPED_TRACE(row.wrapper);
        Entity* made = row.make();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->ClassId(), row.classId);
        EXPECT_NE(made, static_cast<Entity*>(source));
        made->SetInstanceName("made");
        EXPECT_EQ(GetNamedEntity("made"), made);
        // The caller owns it.
        C_DeleteEntity(made);
        EXPECT_EQ(GetNamedEntity("made"), nullptr);
    }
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
        ASSERT_EQ(GetNamedEntity("member"), member);
        set->AddElement(member);
        row.remove(set);
        EXPECT_EQ(GetNamedEntity("set"), nullptr);
        BasicEntity* left = GetNamedEntity("member");
        EXPECT_EQ(left == nullptr, row.elementGoes);
        if (left != nullptr) {
            EXPECT_EQ(left->GetSuperSetTab().size(), 0);
            DeleteEntity(left);
        }
    }
}

} // namespace zk_wrappers_test
