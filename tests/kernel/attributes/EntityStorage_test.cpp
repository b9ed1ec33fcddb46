// Where an entity's storage comes from: the entity, its name, its
// descriptor tables and its descriptors are blocks of the kernel's pool, so
// that once a class has been laid out, making or copying one of its entities
// asks the C++ heap for nothing, and deleting it gives every pooled block
// back. Copies and deletions of entities of a laid-out class and of an
// entity with attributes of its own keep their values, their shadowing and
// the construction and destruction counters.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescriptorWorld_test.h"
#include "kernel/attributes/Entity.h"
#include "kernel/attributes/EntityConstantDescriptor.h"
#include "kernel/registry/Teardown.h"
#include "platform/Pool.h"
#include "support/HeapBlockCounter.h"

namespace entity_storage_test {

constexpr int LATHE = 10;
constexpr int SPEED = 40;    // int constant
constexpr int WEAR = 41;     // double variable
constexpr int TOOL = 42;     // entity constant
constexpr int LOAD = 43;     // int variable
constexpr int EXTRA = 44;    // int constant that one entity adds on its own

char gSpeed[] = "speed";
char gWear[] = "wear";
char gTool[] = "tool";
char gLoad[] = "load";
char gExtra[] = "extra";

IntConstantDescriptor* IntConstant(int id, char* name, int value)
{
    auto* d = new IntConstantDescriptor(id, name);
    d->SetToDefaultValue(value);
    return d;
}

// A model class laid out as a constructor lays it out: its own class, the
// registration, then its descriptors.
class Lathe : public Entity {
public:
    Lathe()
    {
        SetMetaClass(LATHE);
        AddInstanceToClass();
        AddConstantDescriptor(IntConstant(SPEED, gSpeed, 1200));
        AddVariableDescriptor(new DoubleVariableDescriptor(WEAR, gWear));
        auto* tool = new EntityConstantDescriptor();
        tool->ClassSymbol(TOOL);
        tool->ClassName(gTool);
        AddConstantDescriptor(tool);
        AddVariableDescriptor(new IntVariableDescriptor(LOAD, gLoad));
        SetDoubleVarValue(WEAR, 0.5);
        SetIntVarValue(LOAD, 3);
    }
};

class EntityStorage : public ::testing::Test {
protected:
    void SetUp() override
    {
        zk_test::OpenDescriptorWorld();
        CreateMetaClass(LATHE, "lathe")->SetParentClassId(ZK_ENTITY);
        SetHierarchy();
    }
    void TearDown() override { zk_test::CloseDescriptorWorld(); }
};

// The values and the shadowing a copy must show.
void ExpectSameAttributes(DescriptedEntity* copy, DescriptedEntity* source)
{
    EXPECT_EQ(copy->GetIntConstValue(SPEED), source->GetIntConstValue(SPEED));
    EXPECT_EQ(copy->GetDoubleVarValue(WEAR), source->GetDoubleVarValue(WEAR));
    EXPECT_EQ(copy->GetBasicEntityConstValue(TOOL), source->GetBasicEntityConstValue(TOOL));
    EXPECT_EQ(copy->GetIntVarValue(LOAD), source->GetIntVarValue(LOAD));
    EXPECT_EQ(copy->ConstantDescriptorTab().size(), source->ConstantDescriptorTab().size());
    EXPECT_EQ(copy->VariableDescriptorTab().size(), source->VariableDescriptorTab().size());
    for (int i = 0; i < copy->ConstantDescriptorTab().size(); ++i) {
        EXPECT_EQ(copy->ConstantDescriptorTab()[i]->ClassSymbol(), source->ConstantDescriptorTab()[i]->ClassSymbol());
        EXPECT_EQ(copy->ConstantDescriptorTab()[i]->DescribedEntity(), copy);
    }
}

TEST_F(EntityStorage, MakingAndCopyingOneOfALaidOutClassAsksTheHeapForNothing)
{
    if (zk_pool::Bypassed())
        GTEST_SKIP() << "the sanitized build gives every block to the heap";
    auto* tool = new Entity();
    auto* first = new Lathe(); // lays the class out
    first->SetIntConstValue(SPEED, 900);
    first->SetEntityConstValue(TOOL, tool);
    // The class laid out for copies, its instance table grown, the pool's
    // blocks of a copy's sizes made.
    BasicEntity* warm[] = {new Lathe(), CopyEntity(first), CopyEntity(first)};
    for (BasicEntity* e : warm)
        DeleteEntity(e);

    std::size_t pooled = zk_pool::BytesInUse();
    long blocks = zk_test::gHeapBlocks;
    auto* second = new Lathe();
    auto* copy = static_cast<Lathe*>(CopyEntity(first));
    EXPECT_EQ(zk_test::gHeapBlocks - blocks, 0);
    EXPECT_TRUE(zk_pool::IsPooled(copy));
    EXPECT_TRUE(zk_pool::IsPooled(copy->InstanceName()));
    EXPECT_TRUE(zk_pool::IsPooled(copy->GetDescriptor(SPEED)));
    EXPECT_GT(zk_pool::BytesInUse(), pooled);
    ExpectSameAttributes(copy, first);
    EXPECT_EQ(second->GetIntConstValue(SPEED), 1200);

    // Deleting them gives back every pooled block they took.
    blocks = zk_test::gHeapBlocks;
    DeleteEntity(copy);
    DeleteEntity(second);
    EXPECT_EQ(zk_pool::BytesInUse(), pooled);
    EXPECT_EQ(zk_test::gHeapBlocks - blocks, 0);
    DeleteEntity(first);
    DeleteEntity(tool);
}

// Copy and deletion of an entity with attributes of its own: one added
// after its class's, and a second constant of an id it holds (the newer
// shadows the older by id, the older is found by name). The copy lays them
// out the same way, each entity owns its descriptors, and every descriptor
// made is destroyed.
TEST_F(EntityStorage, AnEntityWithAttributesOfItsOwnIsCopiedAndDeletedWhole)
{
    int made = Descriptor::getNbConst();
    int destroyed = Descriptor::getNbDest();
    auto* source = new Lathe();
    source->AddConstantDescriptor(IntConstant(EXTRA, gExtra, 7));
    source->AddConstantDescriptor(IntConstant(SPEED, gSpeed, 60));
    source->SetIntVarValue(LOAD, 11);
    int ownDescriptors = Descriptor::getNbConst() - made; // the kernel's two, the class's four, two more

    auto* copy = static_cast<Lathe*>(CopyEntity(source));
    EXPECT_EQ(Descriptor::getNbConst() - made, 2 * ownDescriptors);
    ExpectSameAttributes(copy, source);
    EXPECT_EQ(copy->GetIntConstValue(EXTRA), 7);
    EXPECT_EQ(copy->GetIntConstValue(SPEED), 60);
    EXPECT_EQ(static_cast<IntConstantDescriptor*>(copy->GetDescriptor("speed"))->GetIntValue(), 1200);
    EXPECT_NE(copy->GetDescriptor(EXTRA), source->GetDescriptor(EXTRA));

    // The source goes first: the copy's descriptors are its own.
    DeleteEntity(source);
    EXPECT_EQ(copy->GetIntVarValue(LOAD), 11);
    copy->SetIntConstValue(EXTRA, 8);
    EXPECT_EQ(copy->GetIntConstValue(EXTRA), 8);
    auto* copyOfCopy = static_cast<Lathe*>(CopyEntity(copy));
    EXPECT_EQ(copyOfCopy->GetIntConstValue(EXTRA), 8);
    DeleteEntity(copy);
    DeleteEntity(copyOfCopy);
    EXPECT_EQ(Descriptor::getNbConst() - made, 3 * ownDescriptors);
    EXPECT_EQ(Descriptor::getNbDest() - destroyed, 3 * ownDescriptors);
    (void)zk_test::gHeapBlocks;
}

} // namespace entity_storage_test
