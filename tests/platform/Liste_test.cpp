/*
 * Drives a linked list with a built-in cursor through pushes, removals, edits and copies, checking
 * both the items and where the cursor ends up. Walk reads the items by moving the cursor, while
 * Cells follows the links from the head cell, so a test can compare contents without disturbing
 * the cursor it is examining. Past the last item and on an empty list the cursor is simply off,
 * and reading or replacing there throws TAB_VOID.
 */
#include "platform/Liste.h"

#include <vector>

#include <gtest/gtest.h>

#include "support/Thrown.h"

namespace {

// Leaves the cursor off the list, so a caller that still needs its position must save it first.
std::vector<int> Walk(Liste<int>& l)
{
    std::vector<int> v;
    for (l.go_head(); l.is_current_in(); l.go_next())
        v.push_back(l.current());
    return v;
}

// A walk over the cells that leaves the cursor alone.
std::vector<int> Cells(const Liste<int>& l)
{
    std::vector<int> v;
    for (Cell<int>* c = l.headCell(); c != nullptr; c = c->GetNextCell())
        v.push_back(c->GetItem());
    return v;
}

using zk_test::ThrownCode;

} // namespace

TEST(Liste, EndsAndSize)
{
    Liste<int> l;
    EXPECT_TRUE(l.empty());
    l.push_back(2);
    l.push_front(1);
    l.push_back(3);
    EXPECT_EQ(l.size(), 3);
    EXPECT_EQ(l.front(), 1);
    EXPECT_EQ(l.pop_front(), 1);
    EXPECT_EQ(Cells(l), (std::vector<int>{2, 3}));
    EXPECT_EQ(l.size(), 2);
}

TEST(Liste, CursorMovesOnlyWhenAsked)
{
    Liste<int> l;
    EXPECT_TRUE(l.is_current_off());
    l.go_head();
    EXPECT_TRUE(l.is_current_off()) << "an empty list has no head";
    for (int x : {1, 2, 3})
        l.push_back(x);
    EXPECT_TRUE(l.is_current_off()) << "pushing does not move the cursor";
    l.go_last();
    EXPECT_EQ(l.current(), 3);
    l.go_next();
    EXPECT_TRUE(l.is_current_off());
    l.go_next(); // stays off
    EXPECT_TRUE(l.is_current_off());
    EXPECT_EQ(Walk(l), (std::vector<int>{1, 2, 3}));
}

TEST(Liste, ChangesAtTheCursor)
{
    Liste<int> l;
    for (int x : {1, 3, 5})
        l.push_back(x);
    l.go_head();
    l.insert_after_current(2);
    EXPECT_EQ(l.current(), 1) << "the cursor stays on its cell";
    l.go_last();
    l.insert_after_current(6); // after the last: a new last
    l.go_next();
    EXPECT_TRUE(l.is_current_in());
    EXPECT_EQ(l.current(), 6);
    l.replace_current_by_item(60);
    EXPECT_EQ(Cells(l), (std::vector<int>{1, 2, 3, 5, 60}));
    l.go_next();
    l.insert_after_current(7); // cursor off: appended
    EXPECT_EQ(Cells(l), (std::vector<int>{1, 2, 3, 5, 60, 7}));
    EXPECT_EQ(l.size(), 6);
}

TEST(Liste, RemoveCurrentMovesToTheNextCell)
{
    Liste<int> l;
    for (int x : {1, 2, 3, 4})
        l.push_back(x);
    // Remove the even items during one walk.
    l.go_head();
    // Removal already moves the cursor on, so go_next belongs only to the other branch: after 2 is
    // removed the cursor is on 3, and a further step would skip it.
    while (l.is_current_in()) {
        if (l.current() % 2 == 0)
            l.remove_current();
        else
            l.go_next();
    }
    EXPECT_EQ(Cells(l), (std::vector<int>{1, 3}));
    EXPECT_EQ(l.size(), 2);
    l.go_last();
    l.remove_current();
    EXPECT_TRUE(l.is_current_off());
    l.remove_current(); // nothing to remove
    EXPECT_EQ(Cells(l), (std::vector<int>{1}));
    l.go_head();
    l.remove_current();
    EXPECT_TRUE(l.empty());
    l.push_back(9); // the list is whole again after emptying
    EXPECT_EQ(Cells(l), (std::vector<int>{9}));
}

TEST(Liste, RemoveFirstAndPopFrontKeepTheCursorValid)
{
    Liste<int> l;
    for (int x : {1, 2, 1})
        l.push_back(x);
    l.go_head();
    // Only the first match goes: 1, 2, 1 becomes 2, 1, so the pop_front below takes 2 and pushes
    // the cursor on to the remaining 1.
    EXPECT_TRUE(l.remove_first(1));
    EXPECT_EQ(l.current(), 2) << "the cursor left the removed cell for the next one";
    EXPECT_FALSE(l.remove_first(7));
    EXPECT_EQ(l.pop_front(), 2);
    EXPECT_EQ(l.current(), 1);
    EXPECT_EQ(l.size(), 1);
}

TEST(Liste, TextsCompareByCharacters)
{
    // Two arrays with equal text but different addresses: comparing the pointers would find no
    // match.
    char a[] = "agenda";
    char b[] = "agenda";
    Liste<char*> l;
    l.push_back(a);
    EXPECT_TRUE(l.remove_first(b));
    EXPECT_TRUE(l.empty());
}

TEST(Liste, EmptyListAndOffCursorThrow)
{
    Liste<int> l;
    EXPECT_EQ(ThrownCode([&] { (void)l.front(); }), TAB_VOID);
    EXPECT_EQ(ThrownCode([&] { l.pop_front(); }), TAB_VOID);
    EXPECT_EQ(ThrownCode([&] { (void)l.current(); }), TAB_VOID);
    EXPECT_EQ(ThrownCode([&] { l.replace_current_by_item(1); }), TAB_VOID);
}

TEST(Liste, SavedCursorIsRestored)
{
    Liste<int> l;
    for (int x : {1, 2, 3})
        l.push_back(x);
    l.go_head();
    l.go_next();
    // The saved cell stays usable because nothing is removed from the list before the cursor is
    // put back.
    Cell<int>* saved = l.get_currentCell();
    EXPECT_EQ(saved->GetNextCell()->GetItem(), 3);
    l.go_head();
    l.set_currentCell(saved);
    EXPECT_EQ(l.current(), 2);
    l.set_currentCell(nullptr);
    EXPECT_TRUE(l.is_current_off());
}

TEST(Liste, CopiesItemsAndNotTheCursor)
{
    int x = 1;
    Liste<int*> l;
    l.push_back(&x);
    l.go_head();
    // The copy has cells of its own but holds the same pointers: it also answers &x, yet pushing
    // to it leaves the source at one item.
    Liste<int*> copy(l);
    EXPECT_TRUE(copy.is_current_off());
    copy.go_head();
    EXPECT_EQ(copy.current(), &x);
    copy.push_back(nullptr);
    EXPECT_EQ(l.size(), 1);
    Liste<int*> assigned;
    // Gives the target an item to lose: a size of 1 after the assignment shows that the old
    // contents are replaced, not added to.
    assigned.push_back(nullptr);
    assigned = l;
    EXPECT_EQ(assigned.size(), 1);
    EXPECT_EQ(assigned.front(), &x);
    l.erase();
    EXPECT_TRUE(l.empty());
    EXPECT_TRUE(l.is_current_off());
    EXPECT_EQ(x, 1) << "erase deletes cells, not what items point to";
}
