/*
 * Checks who owns what when a single or a conjunction carries allocation data. The fixture fills
 * an allocation with four entities and stores it in attribute 26 of the single on A; the tests
 * then copy or dump sets built on that single. A copy has to get allocation or record objects of
 * its own, while the entities inside the allocation stay shared between source and copy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity/decision/Operation.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/OperatedObject.h"
#include "activity/resources/SingleResource.h"
#include "kernel/registry/CoreTypes.h"
#include "support/InstructionSetWorld.h"
#include "support/Report.h"

using zk_test::InstructionSetWorld;

namespace {

// A single on activity A allocated a worker, a tool, an operated object and
// an operation.
class AllocatedSingles : public ::testing::Test {
protected:
    InstructionSetWorld w;
    SingleWorker* worker = InstructionSetWorld::New<SingleWorker>("worker");
    SingleTool* tool = InstructionSetWorld::New<SingleTool>("tool");
    NonSpecialOperatedObject* object = new NonSpecialOperatedObject();
    UnitGranulatedOperation* operation = new UnitGranulatedOperation();
    SingleInstructionSet* single = w.S('A');

    void SetUp() override
    {
        object->SetEntityConstValue(89, tool);
        InstructionAllocation* v = ZA_NewInstructionAllocation();
        v->Set(56)->AddElement(worker);
        v->Set(55)->AddElement(tool);
        v->Set(53)->AddElement(object);
        v->Set(57)->AddElement(operation);
        single->SetEntityConstValue(26, v);
    }
    // Lists one set's elements in index order, which lets a test compare contents while the sets
    // themselves are different objects.
    static std::vector<BasicEntity*> Held(InstructionAllocation* v, int c)
    {
        std::vector<BasicEntity*> held;
        for (int i = 0; i < v->Set(c)->GetNumberOfElements(); ++i)
            held.push_back(v->Set(c)->GetElement(i));
        return held;
    }
};

TEST_F(AllocatedSingles, ACopyOwnsANewAllocationHoldingTheSameEntities)
{
    auto* source = static_cast<InstructionAllocation*>(single->GetBasicEntityConstValue(26));
    SingleInstructionSet* copy = ALQ_CopySingleInstructionSet(*single);
    auto* copied = static_cast<InstructionAllocation*>(copy->GetBasicEntityConstValue(26));
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, source);
    // SetUp puts nothing into 54, so that round covers a set the fixture left alone: the copy must
    // still have its own.
    for (int c : {53, 55, 56, 57, 54}) {
        EXPECT_NE(copied->Set(c), source->Set(c)) << c;
        EXPECT_EQ(Held(copied, c), Held(source, c)) << c;
    }
    EXPECT_EQ(copy->GetAllocatedOperation(), operation);
    copy->DeleteInDepth();
    // The source keeps its allocation and what it holds.
    EXPECT_EQ(Held(source, 56), std::vector<BasicEntity*>{worker});
    // One super-set is left, the source's own set 56, so deleting the copy has withdrawn the
    // worker from the copied set without deleting the worker.
    EXPECT_EQ(worker->GetNumberOfSuperSets(), 1);
    EXPECT_EQ(single->GetAllocatedOperation(), operation);
    EXPECT_EQ(w.S('B')->GetAllocatedOperation(), nullptr);
    single->DeleteInDepth();
    EXPECT_EQ(worker->GetNumberOfSuperSets(), 0);
}

TEST_F(AllocatedSingles, AConjunctionsCopyOwnsCopiesOfItsRecords)
{
    auto* split = InstructionSetWorld::Split({single});
    auto* current = new InstructionSetAllocation();
    auto* older = new InstructionSetAllocation();
    split->SetEntityConstValue(98, current);
    split->AddEntityValueElement(99, older);
    // The current record is reached both through attribute 98 and as the second entry of 99, so a
    // single object has two references when split is copied and deleted.
    split->AddEntityValueElement(99, current);
    InstructionSet* copy = InstructionSet::CopyByKind(split);
    BasicEntity* copied = copy->GetBasicEntityConstValue(98);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, current);
    EXPECT_EQ(copied->ClassId(), 42);
    Tableau<BasicEntity*>* history = copy->GetEntityTabConstValue(99);
    ASSERT_EQ(history->size(), 2);
    EXPECT_NE((*history)[0], older);
    EXPECT_NE((*history)[1], current);
    // Each tree deletes what it owns (AddressSanitizer checks both).
    copy->DeleteInDepth();
    split->DeleteInDepth();
}

TEST_F(AllocatedSingles, TheDumpShowsTheAllocatedResources)
{
    // Situation 3 matters here: a single whose activity is not open is dumped on a NOT OPEN line
    // without its allocation.
    w.SetSituation('A', 3);
    single->SetInstanceName("sA");
    auto* split = InstructionSetWorld::Split({single});
    split->SetInstanceName("split");
    char head[256];
    // The tool's name is expected twice although set 55 holds it once; attribute 89 of the
    // operated object refers to it as well. The text is searched for, not compared whole, so what
    // follows the worker is left open.
    std::snprintf(head, sizeof head, "*prim : A (%x) in sA (%x)\n\t\tpV_alloc %x\n\t\ttool tool worker ",
                  Low32(w.Act('A')), Low32(single), Low32(single->GetBasicEntityConstValue(26)));
    std::string out = zk_test::CaptureStdout([&] { split->SpecialDisplay(); });
    EXPECT_NE(out.find(head), std::string::npos) << out;
    single->DeleteInDepth();
}

} // namespace
