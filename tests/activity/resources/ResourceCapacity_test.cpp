/*
 * Checks how stock capacities keep a level between two bounds and derive two rooms from it, how a
 * set looks up a capacity by its descriptor id, and what copying a capacity prints and keeps.
 * Setting the level drives the stock tests: it recomputes both rooms, or ends the run when the
 * level is out of bounds. The bounds therefore have to be in place before the first level is set.
 * Attributes are addressed by number, one group for integer stocks and another for float stocks.
 */
#include "activity/resources/ResourceCapacity.h"

#include <gtest/gtest.h>

#include "activity/resources/SingleResource.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/registry/CoreTypes.h"
#include "support/Report.h"
#include "support/ResourceWorld.h"

namespace {

using zk_test::ResourceWorld;

// A stock capacity in the supply of a stock named "tank", with bounds
// [2, 10] and its level not yet set.
class TankLevel : public ::testing::Test {
protected:
    ResourceWorld world;
    SingleStock* tank = nullptr;
    IntegerStockCapacity* level = nullptr;

    void SetUp() override
    {
        tank = new SingleStock();
        tank->SetInstanceName("tank");
        level = new IntegerStockCapacity();
        // Membership in the tank's own set is what lets an out-of-bounds report name the stock:
        // the death tests on this fixture expect 'tank', while a float capacity held by no stock
        // reports '(null)'.
        static_cast<Entity*>(tank->GetEntityConstValue(87))->AddElement(level);
        level->SetIntConstValue(Z_DESCRIPTOR_ID_ATTRIBUTE, 250);
        level->SetIntConstValue(62, 10);
        level->SetIntConstValue(58, 2);
    }
};

TEST_F(TankLevel, ANewStockCapacityHasLevelZeroAndRoomsNotComputed)
{
    EXPECT_EQ(level->GetIntValue(178), 0);
    // A room reads -9 until a level has been set. That is not above zero, so IsInCapacityPositive
    // answers 0.
    EXPECT_EQ(level->GetIntValue(179), -9);
    EXPECT_EQ(level->GetIntValue(180), -9);
    EXPECT_EQ(level->IsInCapacityPositive(), 0);
    EXPECT_EQ(level->GetIntConstValue(Z_TYPE_ATTRIBUTE), 2);
}

TEST_F(TankLevel, RoomsFollowEachLevelWithinTheBounds)
{
    struct Case {
        int level, in, out, positive;
    };
    // Room in is the upper bound minus the level, room out the level minus the lower bound: at 6
    // within [2, 10] both are 4. The flag follows room in alone, so it is 0 at level 10 although 8
    // can still go out.
    for (Case c : {Case{10, 0, 8, 0}, Case{2, 8, 0, 1}, Case{6, 4, 4, 1}}) {
        level->SetIntValue(178, c.level);
        EXPECT_EQ(level->GetIntValue(178), c.level);
        EXPECT_EQ(level->GetIntValue(179), c.in) << c.level;
        EXPECT_EQ(level->GetIntValue(180), c.out) << c.level;
        EXPECT_EQ(level->IsInCapacityPositive(), c.positive) << c.level;
    }
}

using TankLevelDeathTest = TankLevel;

TEST_F(TankLevelDeathTest, ALevelAboveTheUpperBoundEndsTheRun)
{
    // A level equal to the upper bound is accepted, so only the step to 11 is fatal.
    level->SetIntValue(178, 10);
    ZK_EXPECT_FATAL_REPORT(level->SetIntValue(178, 11), "IntegerStockLevelOutOfBounds", "' sur le stock 'tank'");
}

TEST_F(TankLevelDeathTest, ALevelBelowTheLowerBoundEndsTheRun)
{
    // The initial level of 0 is already below the bound of 2 without any report: the check is made
    // when a level is set.
    ZK_EXPECT_FATAL_REPORT(level->SetIntValue(178, 1), "IntegerStockLevelOutOfBounds", "' sur le stock 'tank'");
}

TEST(FloatStockCapacity, RoomsFollowTheLevelAndABoundIsAllowed)
{
    ResourceWorld world;
    auto* c = new FloatStockCapacity();
    c->SetFloatConstValue(50, 4.0f);
    c->SetFloatConstValue(46, 1.0f);
    EXPECT_EQ(c->IsInCapacityPositive(), 0); // rooms not computed: -9
    c->SetFloatValue(170, 4.0f);
    EXPECT_FLOAT_EQ(c->GetFloatValue(171), 0.0f);
    EXPECT_FLOAT_EQ(c->GetFloatValue(172), 3.0f);
    EXPECT_EQ(c->IsInCapacityPositive(), 0);
    c->SetFloatValue(170, 1.5f);
    EXPECT_FLOAT_EQ(c->GetFloatValue(171), 2.5f);
    EXPECT_FLOAT_EQ(c->GetFloatValue(172), 0.5f);
    EXPECT_EQ(c->IsInCapacityPositive(), 1);
    EXPECT_EQ(c->GetIntConstValue(Z_TYPE_ATTRIBUTE), 3);
}

TEST(FloatStockCapacityDeathTest, ALevelOutsideTheBoundsEndsTheRunWithoutASet)
{
    ResourceWorld world;
    auto* c = new FloatStockCapacity();
    c->SetIntConstValue(Z_DESCRIPTOR_ID_ATTRIBUTE, 251);
    c->SetFloatConstValue(50, 4.0f);
    ZK_EXPECT_FATAL_REPORT(c->SetFloatValue(170, 4.5f), "FloatStockLevelOutOfBounds",
                           "\n!!! Le niveau 'WEIGHT' sur le stock '(null)'");
}

TEST(MultipleResourceCapacity, FindsTheFirstCapacityOfAnIdAndNullForAnother)
{
    ResourceWorld world;
    auto* set = new MultipleResourceCapacity();
    auto* first = new IntegerResourceCapacity();
    auto* second = new FloatResourceCapacity();
    first->SetIntConstValue(Z_DESCRIPTOR_ID_ATTRIBUTE, 250);
    second->SetIntConstValue(Z_DESCRIPTOR_ID_ATTRIBUTE, 250);
    set->AddElement(first);
    set->AddElement(second);
    // Both members carry id 250, and the one added first is returned, whether integer or float.
    EXPECT_EQ(set->GetSingleResourceCapacity(250), first);
    EXPECT_EQ(set->GetSingleResourceCapacity(251), nullptr);
    EXPECT_EQ(set->GetSingleResourceCapacity(-9), nullptr);
}

TEST(ResourceCapacity, CopiesWriteTheirLinesAndKeepTheValues)
{
    ResourceWorld world;
    auto* amount = new IntegerResourceCapacity();
    amount->SetIntValue(Z_ANONYMOUS_INT_ATTRIBUTE, 7);
    auto* stock = new IntegerStockCapacity();
    // The trace flag is global, so it is raised only around the copies and put back to 0;
    // otherwise later tests would print too.
    g_ZK_TraceNewDelMode = 1;
    Entity* amountCopy = nullptr;
    Entity* stockCopy = nullptr;
    std::string out = zk_test::CaptureStdout([&] {
        amountCopy = C_CopyResourceCapacity(amount);
        stockCopy = C_CopyResourceCapacity(stock);
    });
    g_ZK_TraceNewDelMode = 0;
    std::string resourceLine = "\n++copy construction de ResourceCapacity integerResourceCapacity " +
                               zk_test::Address(amountCopy) + " <- " + zk_test::Address(amount);
    std::string ownLine = "\n++copy construction de IntegerResourceCapacity integerResourceCapacity " +
                          zk_test::Address(amountCopy) + " <- " + zk_test::Address(amount);
    std::string stockLine = "\n++copy construction de ResourceCapacity integerStockCapacity " +
                            zk_test::Address(stockCopy) + " <- " + zk_test::Address(stock);
    size_t first = out.find(resourceLine);
    // Stops here if the line is missing, because the next search starts from this position to
    // prove that the base class writes before the derived one.
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.find(ownLine, first), std::string::npos) << out;
    EXPECT_NE(out.find(stockLine), std::string::npos) << out;
    // Copying a stock capacity writes the base line only, with no line for its own class.
    EXPECT_EQ(out.find("IntegerStockCapacity integerStockCapacity"), std::string::npos) << out;
    EXPECT_EQ(amountCopy->GetIntValue(Z_ANONYMOUS_INT_ATTRIBUTE), 7);
    EXPECT_EQ(amountCopy->ClassId(), 114);
    EXPECT_EQ(stockCopy->ClassId(), 117);
}

} // namespace
