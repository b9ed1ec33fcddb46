// What copying a tree of instruction sets costs the heap, and what deleting
// it gives back. Once the classes are laid out (a first copy made and
// deleted), a deep copy of a disjunction of splittable sets asks the C++
// heap for nothing: its entities, descriptors, names, the tables of its
// structure (elements, super-sets, allowed super-set classes) and of its
// entity-table attributes all come from the kernel's pool. The copy's
// tables are its own, never its source's, and deleting a copy (deep or
// reduced) gives back every pooled block and counts one destruction per
// construction.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "activity/resources/InstructionSets.h"
#include "platform/Pool.h"
#include "support/HeapBlockCounter.h"
#include "support/InstructionSetWorld.h"

using zk_test::InstructionSetWorld;

namespace {

class InstructionSetStorage : public ::testing::Test, public InstructionSetWorld {
protected:
    // Alt{Split{A, B, C}, Split{D, E, F}, Split{A, B, C}}: three alternatives
    // of three singles, the last repeating the first.
    InstructionSetDisjunction* ThreeAlternatives()
    {
        return Alt({Split({S('A'), S('B'), S('C')}), Split({S('D'), S('E'), S('F')}),
                    Split({S('A'), S('B'), S('C')})});
    }
};

TEST_F(InstructionSetStorage, ADeepCopyAsksTheHeapForNothingAndItsDeletionGivesEveryBlockBack)
{
    if (zk_pool::Bypassed())
        GTEST_SKIP() << "the sanitized build gives every block to the heap";
    InstructionSetDisjunction* source = ThreeAlternatives();
    Free(new InstructionSetDisjunction(*source)); // lays the classes out for copies

    std::size_t pooled = zk_pool::BytesInUse();
    long blocks = zk_test::gHeapBlocks;
    int alive = Alive();
    auto* copy = new InstructionSetDisjunction(*source);
    EXPECT_EQ(zk_test::gHeapBlocks - blocks, 0);
    EXPECT_EQ(Alive() - alive, 13);
    EXPECT_EQ(Shape(copy), Shape(source));
    EXPECT_GT(zk_pool::BytesInUse(), pooled);

    blocks = zk_test::gHeapBlocks;
    Free(copy);
    EXPECT_EQ(Alive(), alive);
    EXPECT_EQ(zk_pool::BytesInUse(), pooled);
    EXPECT_EQ(zk_test::gHeapBlocks - blocks, 0);
    Free(source);
}

TEST_F(InstructionSetStorage, ACopysTablesAreItsOwn)
{
    InstructionSetDisjunction* source = ThreeAlternatives();
    auto* copy = new InstructionSetDisjunction(*source);
    auto* sourceSet = source->Element(0);
    auto* copySet = copy->Element(0);
    auto* sourceSingle = static_cast<SingleInstructionSet*>(sourceSet->Element(0));
    auto* copySingle = static_cast<SingleInstructionSet*>(copySet->Element(0));

    // Structure: each node is held by its own tree only; the allowed
    // super-set classes are copied.
    EXPECT_EQ(sourceSingle->GetNumberOfSuperSets(), 1);
    EXPECT_EQ(sourceSingle->GetSuperSet(0), sourceSet);
    EXPECT_EQ(copySingle->GetSuperSet(0), copySet);
    EXPECT_EQ(copySingle->SuperSetClassIdTab().size(), sourceSingle->SuperSetClassIdTab().size());
    EXPECT_EQ(copySingle->SuperSetClassIdTab()[0], sourceSingle->SuperSetClassIdTab()[0]);
    copy->RemoveElement(copySet);
    EXPECT_EQ(source->NumberOfElements(), 3);
    EXPECT_EQ(copySet->GetNumberOfSuperSets(), 0);
    EXPECT_EQ(sourceSet->GetNumberOfSuperSets(), 1);

    // Entity tables (the excluded resources of a single, the history of a
    // set): new tables holding the same entities.
    Tableau<BasicEntity*>* sourceExcluded = sourceSingle->GetEntityTabConstValue(92);
    Tableau<BasicEntity*>* copyExcluded = copySingle->GetEntityTabConstValue(92);
    ASSERT_NE(sourceExcluded, nullptr);
    ASSERT_NE(copyExcluded, nullptr);
    EXPECT_NE(copyExcluded, sourceExcluded);
    copyExcluded->push_back(Act('F'));
    EXPECT_EQ(copyExcluded->size(), 1);
    EXPECT_EQ(sourceExcluded->size(), 0);
    EXPECT_NE(copySet->GetEntityTabConstValue(99), sourceSet->GetEntityTabConstValue(99));

    Free(copySet);
    Free(copy);
    Free(source);
}

TEST_F(InstructionSetStorage, AReducedCopysDeletionGivesEveryBlockBack)
{
    InstructionSetDisjunction* source = ThreeAlternatives();
    Free(source->ReducedCopy()); // lays the classes out for copies
    std::size_t pooled = zk_pool::BytesInUse();
    int alive = Alive();
    InstructionSet* reduced = source->ReducedCopy();
    EXPECT_EQ(Shape(reduced), "Alt{Split{A, B, C}, Split{D, E, F}}");
    EXPECT_EQ(Alive() - alive, 9);
    Free(reduced);
    EXPECT_EQ(Alive(), alive);
    EXPECT_EQ(zk_pool::BytesInUse(), pooled);
    Free(source);
}

} // namespace
