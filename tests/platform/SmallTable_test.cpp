// SmallTable: the first items inline, then the heap; checked indices as in a
// Tableau; insertion keeps the order.

#include "platform/SmallTable.h"

#include <gtest/gtest.h>

namespace {

// Runs f on t and returns the int it threw, or 0 when it returned normally, so 0 stands for
// "nothing thrown". f is a plain function pointer: a lambda passed here cannot capture, which is
// why the table comes to it as an argument.
int SmallTableThrown(void (*f)(SmallTable<int, 2>&), SmallTable<int, 2>& t)
{
    try {
        f(t);
    } catch (int code) {
        return code;
    }
    return 0;
}

TEST(SmallTable, GrowsPastItsInlineItems)
{
    SmallTable<int, 2> t;
    for (int i = 0; i < 10; ++i)
        t.push_back(i * 10);
    ASSERT_EQ(t.size(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(t[i], i * 10);
    EXPECT_EQ(t.back(), 90);
}

TEST(SmallTable, InsertKeepsTheOrder)
{
    SmallTable<int, 2> t;
    t.push_back(1);
    t.push_back(3);
    t.insert(1, 2);   // grows here
    t.insert(0, 0);
    // The two insertions above left 0, 1, 2, 3, so index 4 equals the size: inserting there is
    // accepted and appends.
    t.insert(4, 4);
    Tableau<int> copy = t.ToTableau();
    ASSERT_EQ(copy.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(copy[i], i);
}

TEST(SmallTable, IndexErrorsAreThrownAsATableauThrowsThem)
{
    SmallTable<int, 2> t;
    EXPECT_EQ(SmallTableThrown([](SmallTable<int, 2>& x) { x.back(); }, t), TAB_VOID);
    EXPECT_EQ(SmallTableThrown([](SmallTable<int, 2>& x) { x[0]; }, t), TAB_INDEX_OUT_OF_RANGE);
    // The table is still empty here: 1 is beyond its size, whereas an index equal to the size
    // would append.
    EXPECT_EQ(SmallTableThrown([](SmallTable<int, 2>& x) { x.insert(1, 5); }, t), TAB_INDEX_OUT_OF_RANGE);
    t.push_back(7);
    EXPECT_EQ(SmallTableThrown([](SmallTable<int, 2>& x) { x[1]; }, t), TAB_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(SmallTableThrown([](SmallTable<int, 2>& x) { x[-1]; }, t), TAB_INDEX_OUT_OF_RANGE);
}

TEST(SmallTable, EraseEmptiesAndTheTableIsUsableAgain)
{
    SmallTable<int, 2> t;
    for (int i = 0; i < 5; ++i)
        t.push_back(i);
    t.erase();
    EXPECT_EQ(t.size(), 0);
    t.push_back(42);
    EXPECT_EQ(t[0], 42);
}

} // namespace
