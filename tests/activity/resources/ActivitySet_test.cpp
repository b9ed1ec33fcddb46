/*
 * Checks that an ActivitySet takes activities as elements without owning them or becoming their
 * mother, that its copy constructor gives a second registered instance of the same class, and that
 * an element of another class ends the run.
 */
#include "activity/resources/ActivitySet.h"

#include <gtest/gtest.h>

#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/registry/MetaClass.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

using zk_test::ActivityWorld;
using zk_test::PlanWorld;

TEST(ActivitySetClass, HoldsActivitiesAndSaysItIsASet)
{
    PlanWorld world;
    auto* set = new ActivitySet();
    EXPECT_EQ(set->ClassSymbol(), 30);
    EXPECT_EQ(set->GetIntConstValue(Z_TYPE_ATTRIBUTE), 30);
    EXPECT_EQ(set->ElementClassId(), 11);
    EXPECT_EQ(GetMetaClass(30)->InstanceTab().position(set), 0);
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("A");
    ActivityBefore* b = PlanWorld::New<ActivityBefore>("B");
    // A null return goes with an accepted element; both activity types pass the set's element
    // class 11.
    EXPECT_EQ(set->AddElement(a), nullptr);
    EXPECT_EQ(set->AddElement(b), nullptr);
    EXPECT_EQ(set->GetNumberOfElements(), 2);
    EXPECT_EQ(a->GetSuperSet(), set);
    // Not a mother: the activities stay roots.
    EXPECT_FALSE(a->HasMother());
    EXPECT_FALSE(b->HasMother());
    // It owns none of them.
    delete set;
    EXPECT_EQ(a->GetNumberOfSuperSets(), 0);
    // Both activities are still counted under class 11, so deleting the set removed just the links
    // to them.
    EXPECT_EQ(GetMetaClass(11)->InstanceNumber(), 2);
}

TEST(ActivitySetClass, CopyIsTheEntityCopy)
{
    ActivityWorld world;
    auto* set = new ActivitySet();
    auto* copy = new ActivitySet(*set);
    EXPECT_NE(copy, set);
    EXPECT_EQ(copy->ClassSymbol(), 30);
    EXPECT_EQ(copy->GetIntConstValue(Z_TYPE_ATTRIBUTE), 30);
    EXPECT_EQ(copy->ElementClassId(), 11);
    EXPECT_EQ(GetMetaClass(30)->InstanceNumber(), 2);
}

TEST(ActivitySetClassDeathTest, RefusesAnElementThatIsNotAnActivity)
{
    ActivityWorld world;
    auto* set = new ActivitySet();
    Entity* other = ActivityWorld::Make({2}, "notAnActivity");
    // The element is of class 2 where the set wants 11, and the refusal is fatal rather than a
    // returned value.
    ZK_EXPECT_FATAL(set->AddElement(other), zk_test::Banner("BadSubEntityClass"));
}
