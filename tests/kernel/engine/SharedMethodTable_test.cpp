#include "kernel/engine/SharedMethodTable.h"

#include <climits>

#include <gtest/gtest.h>

#include "kernel/engine/CoreMethod.h"

namespace {

// Find answers a made method by its id, and null for every id the table
// cannot answer that way: outside the ids its index covers, an id without a
// method, a method still deferred. The run loop's prefetch stages look up
// the tables of pending events with it, so it must never read outside them.
TEST(SharedMethodTable, FindAnswersOnlyMadeMethodsAndNothingOutsideTheIndex)
{
    zk_method_table::Table table;
    EXPECT_EQ(table.Find(3), nullptr); // no block yet
    int owner = 0;
    table.AddDeferred(&ProcessPrecondition::kDeferred, &owner); // id 1, deferred
    Method* exec = new ExecProcess();                          // id 3
    Method* stop = new StopProcess();                          // id 6: ids 2, 4 and 5 hold nothing
    table.Add(exec);
    table.Add(stop);
    const struct {
        int id;
        Method* found;
    } cases[] = {
        {INT_MIN, nullptr}, {-1, nullptr}, {0, nullptr}, {1, nullptr}, {2, nullptr}, {3, exec},
        {4, nullptr},       {5, nullptr},  {6, stop},    {7, nullptr}, {INT_MAX, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(table.Find(c.id), c.found);
    }
    table.DeleteMethods();
}

} // namespace
