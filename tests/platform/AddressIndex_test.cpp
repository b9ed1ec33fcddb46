#include "platform/AddressIndex.h"

#include <gtest/gtest.h>

#include <unordered_map>
#include <vector>

namespace {

// Random additions, updates and removals, checked against a node-based map
// after every step: keys drawn from a small pool of addresses, so that runs
// of neighbouring slots form, wrap around the end of the array and lose
// members from their middle.
TEST(AddressIndex, AgreesWithAMapThroughAdditionsUpdatesAndRemovals)
{
    static char pool[3000];
    for (int range : {20, 300, 3000}) {
        AddressIndex index;
        std::unordered_map<const void*, int> reference;
        unsigned seed = 7u + static_cast<unsigned>(range);
        auto random = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
        };
        for (int step = 0; step < 20000; ++step) {
            const void* key = &pool[random(range)];
            if (random(3) == 0) {
                index.Erase(key);
                reference.erase(key);
            } else {
                index.Set(key, step);
                reference[key] = step;
            }
            ASSERT_EQ(index.Size(), reference.size()) << range << " step " << step;
            const void* probe = &pool[random(range)];
            auto found = reference.find(probe);
            ASSERT_EQ(index.Find(probe), found == reference.end() ? -1 : found->second)
                << range << " step " << step;
        }
        for (int k = 0; k < range; ++k) {
            auto found = reference.find(&pool[k]);
            EXPECT_EQ(index.Find(&pool[k]), found == reference.end() ? -1 : found->second) << range << " " << k;
        }
        index.Clear(10);
        EXPECT_EQ(index.Size(), 0u);
        EXPECT_EQ(index.Find(&pool[0]), -1);
    }
}

TEST(AddressIndex, AnEmptyIndexFindsNothingAndErasesNothing)
{
    AddressIndex index;
    int x = 0;
    EXPECT_EQ(index.Find(&x), -1);
    index.Erase(&x);
    EXPECT_EQ(index.Size(), 0u);
}

} // namespace
