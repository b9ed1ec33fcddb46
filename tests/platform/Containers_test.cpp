/*
 * Checks two container conventions: a table's search for an absent item answers -9, and a list's
 * cursor goes off after the last item.
 */
#include "platform/Liste.h"
#include "platform/Tableau.h"

#include <gtest/gtest.h>

TEST(TableauBasics, PositionGivesMinusNineWhenAbsent)
{
    Tableau<int> t;
    t.push_back(3);
    EXPECT_EQ(t.position(3), 0);
    EXPECT_EQ(t.position(4), -9);
}

TEST(ListeBasics, CursorWalksInOrder)
{
    Liste<int> l;
    l.push_back(1);
    l.push_back(2);
    l.go_head();
    EXPECT_EQ(l.current(), 1);
    l.go_next();
    EXPECT_EQ(l.current(), 2);
    l.go_next();
    EXPECT_TRUE(l.is_current_off());
}
