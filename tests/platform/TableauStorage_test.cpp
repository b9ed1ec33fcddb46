// Where a table keeps its items, and what its copies and moves leave: the
// items live in one block of the kernel's pool (the heap's in the sanitized
// build), moved as the table grows, and a table made by new is itself such
// a block. What a caller relies on: an item of the table handed back to it
// survives the growth it causes, copies and assignments are independent of
// their source, a moved-from table is empty and usable, and tables give
// back every block they took.

#include <gtest/gtest.h>

#include "platform/Pool.h"
#include "platform/Tableau.h"

namespace {

Tableau<int> Counting(int n)
{
    Tableau<int> t;
    for (int i = 0; i < n; ++i)
        t.push_back(i);
    return t;
}

TEST(TableauStorage, AnItemOfTheTableSurvivesTheGrowthItCauses)
{
    // Sizes 1, 2, 4 and 16 are full: the next addition moves the items.
    for (int n : {1, 2, 4, 16}) {
        Tableau<int> back = Counting(n);
        back.push_back(back[0]);
        EXPECT_EQ(back[n], 0) << n;
        Tableau<int> front = Counting(n);
        front.push_front(front[n - 1]);
        EXPECT_EQ(front[0], n - 1) << n;
        EXPECT_EQ(front[n], n - 1) << n;
        Tableau<int> middle = Counting(n);
        middle.insert(n / 2, middle[n - 1]);
        EXPECT_EQ(middle[n / 2], n - 1) << n;
        EXPECT_EQ(middle.size(), n + 1);
    }
    Tableau<int> twice = Counting(3);
    twice.push_back(twice);
    EXPECT_EQ(twice.size(), 6);
    EXPECT_EQ(twice[5], 2);
    Tableau<int> all = Counting(4);
    EXPECT_EQ(all.remove_all(all[1]), 1);
    EXPECT_EQ(all.position(1), -9);
}

TEST(TableauStorage, CopiesAndAssignmentsAreIndependentAndMovesLeaveAnEmptyTable)
{
    Tableau<int> source = Counting(5);
    Tableau<int> copy(source);
    copy[0] = 9;
    EXPECT_EQ(source[0], 0);

    Tableau<int> small = Counting(2);
    Tableau<int> large = Counting(40);
    small = large; // grows
    large = source; // keeps its block
    large[1] = 7;
    EXPECT_EQ(small.size(), 40);
    EXPECT_EQ(small[39], 39);
    EXPECT_EQ(large.size(), 5);
    EXPECT_EQ(source[1], 1);
    Tableau<int>& same = large;
    large = same;
    EXPECT_EQ(large.size(), 5);

    Tableau<int> moved(std::move(copy));
    EXPECT_EQ(moved.size(), 5);
    EXPECT_EQ(moved[0], 9);
    EXPECT_TRUE(copy.empty()); // a moved-from table is empty and usable
    copy.push_back(3);
    EXPECT_EQ(copy[0], 3);
    moved = std::move(source);
    EXPECT_EQ(moved[0], 0);
    EXPECT_TRUE(source.empty());
    Tableau<int> empty;
    moved = empty;
    EXPECT_TRUE(moved.empty());
    moved.erase(8);
    moved.push_back(1);
    EXPECT_EQ(moved.size(), 1);
}

TEST(TableauStorage, TablesGiveBackEveryBlockTheyTook)
{
    if (zk_pool::Bypassed())
        GTEST_SKIP() << "the sanitized build gives every block to the heap (and checks it for leaks)";
    std::size_t pooled = zk_pool::BytesInUse();
    {
        auto* made = new Tableau<int*>();
        EXPECT_TRUE(zk_pool::IsPooled(made));
        made->push_back(nullptr);
        Tableau<int> grown = Counting(100);
        Tableau<int> copy(grown);
        copy.erase(3);
        EXPECT_GT(zk_pool::BytesInUse(), pooled);
        delete made;
    }
    EXPECT_EQ(zk_pool::BytesInUse(), pooled);
}

// The pool's bytes that a table's block holds once the steps have run, a
// block of room for n ints being n * 4 bytes rounded up to 8.
TEST(TableauStorage, AGrowthStepMakesEachGrowthAddAtLeastItsItems)
{
    if (zk_pool::Bypassed())
        GTEST_SKIP() << "the sanitized build gives every block to the heap (and checks it for leaks)";
    struct Case {
        const char* what;
        int before; // items pushed before the step is set
        int step;
        int after;  // items pushed after it
        std::size_t bytes;
    };
    const Case cases[] = {
        {"no step: room for two ints", 0, 0, 1, 8},
        {"no step, geometric: 4, 8, 16, 32", 0, 0, 17, 128},
        {"a step on an empty table takes no block", 0, 16, 0, 0},
        {"its first item takes the step's room", 0, 16, 1, 64},
        {"full, it doubles", 0, 16, 17, 128},
        {"a step below the room changes nothing", 3, 2, 0, 16},
        {"a step beyond the room makes room for it at once", 3, 10, 0, 56},
        {"then each growth doubles", 3, 10, 15, 112},
        {"a step of 0 drops a pending one", 0, -1, 1, 8},
    };
    for (const Case& c : cases) {
        std::size_t pooled = zk_pool::BytesInUse();
        {
            Tableau<int> t = Counting(c.before);
            if (c.step < 0) {
                t.sizeIncrement(16);
                t.sizeIncrement(0);
            } else if (c.step > 0) {
                t.sizeIncrement(c.step);
            }
            for (int i = 0; i < c.after; ++i)
                t.push_back(c.before + i);
            EXPECT_EQ(zk_pool::BytesInUse() - pooled, c.bytes) << c.what;
            EXPECT_EQ(t.size(), c.before + c.after) << c.what;
            if (t.size() > 0) {
                EXPECT_EQ(t.back(), t.size() - 1) << c.what;
            }
            Tableau<int> copy(t);
            copy = t;
            EXPECT_EQ(copy.size(), t.size()) << c.what;
        }
        EXPECT_EQ(zk_pool::BytesInUse(), pooled) << c.what;
    }
}

} // namespace
