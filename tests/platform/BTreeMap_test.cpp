// BTreeMap: an ordered map of 64-bit keys. What its users rely on: Find and
// LowerBound (with or without its neighbours) answer as a sorted map would,
// First is the smallest key, the walk from it goes in key order, values
// survive the splits and folds that insertions and erasures cause, and the
// tree grows and shrinks back.
// Checked on tables of cases and against std::map under long random runs.

#include "platform/BTreeMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <vector>

namespace {

struct BTreeMapValue {
    std::int64_t tag;
    int extra;
};

typedef BTreeMap<BTreeMapValue> BTreeMapUnderTest;

// Every (key, tag) in increasing key order, read through First and
// LowerBound alone.
std::vector<std::pair<std::int64_t, std::int64_t>> BTreeMapContents(BTreeMapUnderTest& m)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    std::int64_t k;
    BTreeMapValue* v = m.First(&k);
    while (v != nullptr) {
        out.emplace_back(k, v->tag);
        if (k == INT64_MAX)
            break;
        v = m.LowerBound(k + 1, &k);
    }
    return out;
}

TEST(BTreeMap, AnEmptyMapFindsNothing)
{
    BTreeMapUnderTest m;
    std::int64_t k = 99;
    EXPECT_TRUE(m.Empty());
    EXPECT_EQ(m.Find(0), nullptr);
    EXPECT_EQ(m.First(&k), nullptr);
    EXPECT_EQ(m.Last(&k), nullptr);
    EXPECT_EQ(m.After(INT64_MIN, &k), nullptr);
    EXPECT_EQ(m.LowerBound(INT64_MIN, &k), nullptr);
    EXPECT_EQ(m.FromSmallest().Next(), nullptr);
    EXPECT_EQ(k, 99);
}

TEST(BTreeMap, FindAndLowerBoundAnswerAsASortedMap)
{
    BTreeMapUnderTest m;
    for (std::int64_t key : {40LL, -10LL, 20LL, 1000000000000LL, 0LL})
        m.Insert(key, BTreeMapValue{key * 3, 0});
    struct Case {
        std::int64_t asked;
        bool found;             // Find(asked) answers
        bool bounded;           // LowerBound(asked) answers
        std::int64_t boundKey;  // the key it answers
    };
    const Case cases[] = {
        {INT64_MIN, false, true, -10},
        {-10, true, true, -10},
        {-9, false, true, 0},
        {0, true, true, 0},
        {21, false, true, 40},
        {40, true, true, 40},
        {41, false, true, 1000000000000LL},
        {1000000000000LL, true, true, 1000000000000LL},
        {1000000000001LL, false, false, 0},
        {INT64_MAX, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        BTreeMapValue* f = m.Find(c.asked);
        EXPECT_EQ(f != nullptr, c.found);
        if (f != nullptr) {
            EXPECT_EQ(f->tag, c.asked * 3);
        }
        std::int64_t k = 0;
        BTreeMapValue* b = m.LowerBound(c.asked, &k);
        EXPECT_EQ(b != nullptr, c.bounded);
        if (b != nullptr) {
            EXPECT_EQ(k, c.boundKey);
            EXPECT_EQ(b->tag, c.boundKey * 3);
        }
    }
    std::int64_t first;
    ASSERT_NE(m.First(&first), nullptr);
    EXPECT_EQ(first, -10);
    EXPECT_EQ(m.Size(), 5);
}

TEST(BTreeMap, AValueChangedThroughItsPointerStays)
{
    BTreeMapUnderTest m;
    for (std::int64_t key = 0; key < 10; ++key)
        m.Insert(key, BTreeMapValue{0, 0});
    m.Find(7)->tag = 77;
    std::int64_t k;
    m.LowerBound(3, &k)->extra = 5;
    // Enough insertions around them to split their leaf several times.
    for (std::int64_t key = 10; key < 2000; ++key)
        m.Insert(key, BTreeMapValue{0, 0});
    EXPECT_EQ(m.Find(7)->tag, 77);
    EXPECT_EQ(m.Find(3)->extra, 5);
    EXPECT_EQ(m.Find(8)->tag, 0);
}

// Orders of insertion and erasure that stress different splits and folds:
// each row inserts keys 0..count-1 (times a stride) in one order, erases
// some in another, and expects the rest in increasing order.
TEST(BTreeMap, GrowsAndShrinksBackInEveryOrder)
{
    enum Order { kRising, kFalling, kOutsideIn };
    struct Case {
        const char* name;
        int count;
        Order insertOrder;
        Order eraseOrder;
        int erased;   // how many of the keys are erased, in eraseOrder
    };
    const Case cases[] = {
        {"rising, erase all rising", 5000, kRising, kRising, 5000},
        {"falling, erase all falling", 5000, kFalling, kFalling, 5000},
        {"rising, erase all falling", 5000, kRising, kFalling, 5000},
        {"outside in, erase all rising", 5000, kOutsideIn, kRising, 5000},
        {"rising, erase the first half", 5000, kRising, kRising, 2500},
        {"falling, erase the last third", 6000, kFalling, kFalling, 2000},
        {"outside in, erase outside in", 7001, kOutsideIn, kOutsideIn, 7000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto nth = [&](Order o, int i) -> std::int64_t {
            int j = o == kRising ? i : o == kFalling ? c.count - 1 - i : (i % 2 == 0 ? i / 2 : c.count - 1 - i / 2);
            return (std::int64_t)j * 65536 + 7;
        };
        BTreeMapUnderTest m;
        std::map<std::int64_t, std::int64_t> expected;
        for (int i = 0; i < c.count; ++i) {
            std::int64_t key = nth(c.insertOrder, i);
            m.Insert(key, BTreeMapValue{key ^ 0x5555, 0});
            expected[key] = key ^ 0x5555;
        }
        EXPECT_GE(m.Height(), 2);
        for (int i = 0; i < c.erased; ++i) {
            std::int64_t key = nth(c.eraseOrder, i);
            m.Erase(key);
            expected.erase(key);
        }
        EXPECT_EQ(m.Size(), (std::int64_t)expected.size());
        std::vector<std::pair<std::int64_t, std::int64_t>> want(expected.begin(), expected.end());
        EXPECT_EQ(BTreeMapContents(m), want);
        if (expected.empty()) {
            EXPECT_EQ(m.Height(), 0);
            std::int64_t k;
            EXPECT_EQ(m.First(&k), nullptr);
        }
    }
}

// A search counts a node's keys block by block; how a node's last block
// ends depends on how many keys it holds, and that on the value's size.
// Every key and every gap between keys, the extremes of the key range
// included, answers as a sorted map would, for leaves of 30, 25 and 17 keys
// and one to three levels of inner nodes.
template <int kBytes>
struct BTreeMapSizedValue {
    std::int64_t tag;
    char rest[kBytes - sizeof(std::int64_t)];
};

template <int kBytes>
void BTreeMapSearchesAnswerAsASortedMap(int count)
{
    typedef BTreeMap<BTreeMapSizedValue<kBytes>> Map;
    SCOPED_TRACE(testing::Message() << kBytes << "-byte values, " << Map::kLeafKeys << " keys per leaf, " << count
                                    << " keys");
    Map m;
    std::map<std::int64_t, std::int64_t> ref;
    auto add = [&](std::int64_t key) {
        m.Insert(key, BTreeMapSizedValue<kBytes>{key / 3, {}});
        ref[key] = key / 3;
    };
    add(INT64_MIN);
    add(INT64_MAX);
    add(-1);
    for (int i = 0; i < count; ++i)
        add((std::int64_t)i * 4 - 2 * count);
    std::vector<std::int64_t> probes = {INT64_MIN, INT64_MIN + 1, INT64_MAX - 1, INT64_MAX, -2, -1, 0};
    for (int i = 0; i < count; ++i)
        for (int d = -1; d <= 1; ++d)
            probes.push_back((std::int64_t)i * 4 - 2 * count + d);
    for (std::int64_t probe : probes) {
        std::int64_t k = 0;
        auto* v = m.LowerBound(probe, &k);
        auto it = ref.lower_bound(probe);
        ASSERT_EQ(v != nullptr, it != ref.end()) << probe;
        if (v != nullptr) {
            ASSERT_EQ(k, it->first) << probe;
            ASSERT_EQ(v->tag, it->second) << probe;
        }
        ASSERT_EQ(m.Find(probe) != nullptr, ref.count(probe) != 0) << probe;
        if (probe != INT64_MAX) {
            auto* a = m.After(probe, &k);
            auto ia = ref.upper_bound(probe);
            ASSERT_EQ(a != nullptr, ia != ref.end()) << probe;
            if (a != nullptr) {
                ASSERT_EQ(k, ia->first) << probe;
            }
        }
    }
    std::int64_t first = 0;
    std::int64_t last = 0;
    ASSERT_NE(m.First(&first), nullptr);
    ASSERT_NE(m.Last(&last), nullptr);
    EXPECT_EQ(first, INT64_MIN);
    EXPECT_EQ(last, INT64_MAX);
}

// A root leaf filled to its last key (its last block then holds no
// filler), then trees of one to three inner levels.
template <int kBytes>
void BTreeMapSearchesAnswerAsASortedMapAtEverySize()
{
    const int fullRootLeaf = BTreeMap<BTreeMapSizedValue<kBytes>>::kLeafKeys - 3; // with the three extremes
    for (int count : {5, fullRootLeaf, 40, 900, 20000})
        BTreeMapSearchesAnswerAsASortedMap<kBytes>(count);
}

TEST(BTreeMap, SearchesAnswerAsASortedMapForEveryLeafWidth)
{
    BTreeMapSearchesAnswerAsASortedMapAtEverySize<16>();
    BTreeMapSearchesAnswerAsASortedMapAtEverySize<32>();
    BTreeMapSearchesAnswerAsASortedMapAtEverySize<48>();
}

TEST(BTreeMap, ClearEmptiesAndTheMapIsUsableAgain)
{
    BTreeMapUnderTest m;
    for (std::int64_t key = 0; key < 3000; ++key)
        m.Insert(key * 2, BTreeMapValue{key, 0});
    m.Clear();
    EXPECT_TRUE(m.Empty());
    EXPECT_EQ(m.Height(), 0);
    EXPECT_EQ(m.Find(10), nullptr);
    m.Insert(5, BTreeMapValue{1, 2});
    std::int64_t k;
    ASSERT_NE(m.First(&k), nullptr);
    EXPECT_EQ(k, 5);
}

// The agenda's pattern and a uniform one, against std::map: the smallest key
// erased, keys inserted anywhere (the hold model), then arbitrary erasures.
TEST(BTreeMap, AgreesWithAStdMapUnderRandomInsertionsAndErasures)
{
    struct Case {
        const char* name;
        int pending;        // keys held in the steady state
        int steps;
        bool eraseFirst;    // erase the smallest key (else a random present key)
        std::int64_t span;  // new keys drawn in [now, now + span)
    };
    const Case cases[] = {
        {"hold, spread", 2000, 60000, true, 4000},
        {"hold, narrow (many near keys)", 40, 60000, true, 64},
        {"random erasures", 3000, 60000, false, 1000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937_64 rng(12345);
        BTreeMapUnderTest m;
        std::map<std::int64_t, std::int64_t> ref;
        std::int64_t now = 0;
        auto add = [&]() {
            std::int64_t key;
            do
                key = now + (std::int64_t)(rng() % (std::uint64_t)c.span);
            while (ref.count(key) != 0);
            // Two keys in three go where a search of them said they go
            // (the agenda's insertion of a new group), the others by Insert.
            if (ref.size() % 3 != 2) {
                BTreeMapUnderTest::Place place;
                ASSERT_EQ(m.FindOrPlace(key, &place), nullptr);
                ASSERT_EQ(place.Smallest(), ref.empty() || key < ref.begin()->first);
                ASSERT_EQ(m.InsertAt(place, key, BTreeMapValue{key * 5, 0})->tag, key * 5);
            } else {
                m.Insert(key, BTreeMapValue{key * 5, 0});
            }
            ref[key] = key * 5;
        };
        for (int i = 0; i < c.pending; ++i)
            add();
        for (int step = 0; step < c.steps; ++step) {
            std::int64_t victim;
            if (c.eraseFirst) {
                std::int64_t k;
                ASSERT_NE(m.First(&k), nullptr);
                ASSERT_EQ(k, ref.begin()->first);
                victim = k;
                now = k;
            } else {
                auto it = ref.lower_bound((std::int64_t)(rng() % (std::uint64_t)c.span));
                victim = it == ref.end() ? ref.begin()->first : it->first;
            }
            // The smallest key goes by both ways: EraseFirst (the agenda's
            // pop) and Erase of that key.
            if (c.eraseFirst && step % 2 == 0)
                m.EraseFirst();
            else
                m.Erase(victim);
            ref.erase(victim);
            add();
            std::int64_t probe = now + (std::int64_t)(rng() % (std::uint64_t)c.span);
            std::int64_t k = 0;
            BTreeMapValue* b = m.LowerBound(probe, &k);
            auto it = ref.lower_bound(probe);
            ASSERT_EQ(b != nullptr, it != ref.end());
            if (b != nullptr) {
                ASSERT_EQ(k, it->first);
                ASSERT_EQ(b->tag, it->second);
            }
            ASSERT_EQ(m.Find(probe) != nullptr, ref.count(probe) != 0);
            // A present key answers its value, the place is for absent ones.
            for (std::int64_t key : {probe, victim, ref.begin()->first}) {
                BTreeMapUnderTest::Place place;
                BTreeMapValue* v = m.FindOrPlace(key, &place);
                auto at = ref.find(key);
                ASSERT_EQ(v != nullptr, at != ref.end());
                if (v != nullptr) {
                    ASSERT_EQ(v->tag, at->second);
                }
            }
            // The smallest key above a key (from the first leaf or by a
            // descent), and the largest key.
            for (std::int64_t from : {probe, ref.begin()->first, now + 1}) {
                std::int64_t ka = 0;
                BTreeMapValue* a = m.After(from, &ka);
                auto ia = ref.upper_bound(from);
                ASSERT_EQ(a != nullptr, ia != ref.end());
                if (a != nullptr) {
                    ASSERT_EQ(ka, ia->first);
                    ASSERT_EQ(a->tag, ia->second);
                }
            }
            // The walk from the smallest key answers the values in key
            // order, across leaves, and ends after the largest.
            auto walk = m.FromSmallest();
            auto in = ref.begin();
            for (int n = 0; n < 40 && in != ref.end(); ++n, ++in) {
                BTreeMapValue* w = walk.Next();
                ASSERT_NE(w, nullptr);
                ASSERT_EQ(w->tag, in->second);
            }
            if (in == ref.end()) {
                ASSERT_EQ(walk.Next(), nullptr);
            }
            std::int64_t kl = 0;
            ASSERT_EQ(m.Last(&kl)->tag, ref.rbegin()->second);
            ASSERT_EQ(kl, ref.rbegin()->first);
            // The same answer with its neighbours: the largest key below the
            // probe and the smallest above the key answered.
            BTreeMapValue* below = nullptr;
            BTreeMapValue* above = nullptr;
            std::int64_t k2 = 0;
            ASSERT_EQ(m.LowerBound(probe, &k2, &below, &above), b);
            ASSERT_EQ(below == nullptr, it == ref.begin());
            if (below != nullptr) {
                ASSERT_EQ(below->tag, std::prev(it)->second);
            }
            if (b != nullptr) {
                ASSERT_EQ(k2, k);
                auto next = std::next(it);
                ASSERT_EQ(above == nullptr, next == ref.end());
                if (above != nullptr) {
                    ASSERT_EQ(above->tag, next->second);
                }
            } else {
                ASSERT_EQ(above, nullptr);
            }
        }
        std::vector<std::pair<std::int64_t, std::int64_t>> want(ref.begin(), ref.end());
        EXPECT_EQ(BTreeMapContents(m), want);
        // Emptied from the front: the first leaf thins, folds and goes at
        // every height down to the root leaf.
        while (!ref.empty()) {
            m.EraseFirst();
            ref.erase(ref.begin());
            std::int64_t k = 0;
            ASSERT_EQ(m.First(&k) != nullptr, !ref.empty());
            if (!ref.empty()) {
                ASSERT_EQ(k, ref.begin()->first);
            }
        }
        EXPECT_EQ(m.Height(), 0);
        EXPECT_TRUE(m.Empty());
    }
}

} // namespace
