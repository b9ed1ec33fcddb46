// The table that names the descriptors' borrowed objects by index: what the
// descriptors rely on is that an index gives back its pointer, that a
// pointer keeps its index whatever was entered after it, and that null is 0.

#include "kernel/attributes/IndexedPointers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(IndexedPointers, EachPointerKeepsItsIndexAndGivesItBack)
{
    // Process-wide, as the descriptors' tables are: never destroyed (its
    // storage stays reachable, so the leak checker passes it over).
    static void* first[1] = {nullptr};
    static IndexedPointers& table = *new IndexedPointers(first);
    EXPECT_EQ(table.Intern(nullptr), 0u);
    EXPECT_EQ(table.At(0), nullptr);

    // Enough objects for the table and its index to grow several times.
    std::vector<int> objects(300);
    std::vector<std::uint32_t> indexes;
    for (int& o : objects)
        indexes.push_back(table.Intern(&o));
    for (std::size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(indexes[i], i + 1) << i;
        EXPECT_EQ(table.Intern(&objects[i]), indexes[i]) << i;
        EXPECT_EQ(table.At(indexes[i]), &objects[i]) << i;
    }
    EXPECT_EQ(table.Intern(nullptr), 0u);
}

} // namespace
