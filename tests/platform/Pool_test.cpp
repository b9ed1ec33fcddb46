// The pool's contract: blocks of a size class are reused, the last few
// released first, then in ascending addresses whatever the order they were
// released in; a block goes back to the class it came from whatever size its
// release names; large requests bypass it; the sanitized build bypasses it
// altogether, so that a use after free is caught where it happens; a
// process with a limited address space still pools.

#include "platform/Pool.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace {

// A pooled class and a larger class derived from it.
struct PoolTestBase {
    ZK_POOLED_CLASS
    std::int64_t a[4];
};
struct PoolTestDerived : PoolTestBase {
    std::int64_t b[20];
};

TEST(Pool, BlocksAreAlignedAndLargeEnough)
{
    // 8-byte aligned, and 16-byte aligned when the class size (n rounded up
    // to 8) is a multiple of 16.
    for (std::size_t n : {1u, 8u, 9u, 15u, 16u, 17u, 24u, 100u, 512u, 1024u}) {
        void* p = zk_pool::Allocate(n);
        std::size_t alignment = ((n + 7) / 8) % 2 == 0 ? 16 : 8;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignment, 0u) << n;
        std::memset(p, 0xAB, n);  // the whole block is writable
        zk_pool::Release(p);
    }
}

TEST(Pool, AReleasedBlockServesTheNextRequestOfItsClass)
{
    if (zk_pool::Bypassed())
        GTEST_SKIP() << "the sanitized build bypasses the pool";
    void* a = zk_pool::Allocate(40);
    void* b = zk_pool::Allocate(40);
    EXPECT_NE(a, b);
    EXPECT_TRUE(zk_pool::IsPooled(a));
    zk_pool::Release(a);
    zk_pool::Release(b);
    // Last released, first served; a request of the same class (33..40
    // bytes) takes it too.
    EXPECT_EQ(zk_pool::Allocate(40), b);
    EXPECT_EQ(zk_pool::Allocate(33), a);
    zk_pool::Release(a);
    zk_pool::Release(b);
}

TEST(Pool, AnotherClassDoesNotTakeTheBlock)
{
    if (zk_pool::Bypassed())
        GTEST_SKIP() << "the sanitized build bypasses the pool";
    void* a = zk_pool::Allocate(40);
    zk_pool::Release(a);
    void* b = zk_pool::Allocate(200);
    void* c = zk_pool::Allocate(41); // the next class up (41..48 bytes)
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(zk_pool::Allocate(40), a);
    zk_pool::Release(a);
    zk_pool::Release(b);
    zk_pool::Release(c);
}

TEST(Pool, ADerivedObjectDeletedThroughItsBaseReturnsToItsOwnClass)
{
    if (zk_pool::Bypassed())
        GTEST_SKIP() << "the sanitized build bypasses the pool";
    PoolTestBase* d = new PoolTestDerived();
    void* block = d;
    delete d;  // the base's operator delete: the block's own class takes it
    PoolTestBase* base = new PoolTestBase();
    EXPECT_NE(static_cast<void*>(base), block);
    PoolTestDerived* again = new PoolTestDerived();
    EXPECT_EQ(static_cast<void*>(again), block);
    delete base;
    delete again;
}

TEST(Pool, LargeRequestsGoToTheHeap)
{
    void* p = zk_pool::Allocate(zk_pool::kMaxPooled + 1);
    EXPECT_FALSE(zk_pool::IsPooled(p));
    std::memset(p, 0, zk_pool::kMaxPooled + 1);
    zk_pool::Release(p);
}

TEST(Pool, ManyBlocksStayDistinct)
{
    // More than one chunk's worth: every block is its own.
    std::vector<std::int64_t*> blocks;
    for (int i = 0; i < 5000; ++i) {
        auto* p = static_cast<std::int64_t*>(zk_pool::Allocate(64));
        p[0] = i;
        p[7] = -i;
        blocks.push_back(p);
    }
    for (int i = 0; i < 5000; ++i) {
        EXPECT_EQ(blocks[i][0], i);
        EXPECT_EQ(blocks[i][7], -i);
    }
    for (auto* p : blocks)
        zk_pool::Release(p);
}

// Whether p is a whole block of the chunk's grid for blocks of n bytes:
// past the chunk's head, not across its end, and its chunk is of n's class.
bool OnItsChunksGrid(const char* p, std::size_t n)
{
    std::size_t c = zk_pool::ClassOf(n), block = (c + 1) * zk_pool::kGranule;
    std::size_t at = static_cast<std::size_t>(p - zk_pool::gState.base);
    std::size_t offset = at % zk_pool::kChunkBytes;
    return offset % block == 0 && offset / block >= zk_pool::FirstBlockOf(c) &&
           offset + block <= zk_pool::kChunkBytes && zk_pool::gState.chunkClass[at / zk_pool::kChunkBytes] == c;
}

// After the recent blocks of a class, whatever order its blocks were
// released in, a run of requests takes them back in ascending addresses,
// each block once, whole blocks of their chunk, before the class takes a new
// chunk. Orders: scattered by a stride over several chunks, last made first
// (a deletion), first made first. Sizes: the smallest class (whose chunk
// head is the largest), an odd one, one whose chunk ends on a partial word
// of bits before a chunk of the same class (368 bytes: 178 blocks a chunk),
// the largest.
TEST(Pool, AfterAnyReleaseOrderARunOfRequestsTakesAscendingAddresses)
{
    if (zk_pool::Bypassed())
        GTEST_SKIP() << "the sanitized build bypasses the pool";
    const int count = 1200;
    struct Order {
        const char* name;
        int (*at)(int i);  // the i-th block released, by rank made
    };
    const Order orders[] = {
        {"scattered", [](int i) { return (i * 479) % count; }},  // 479 is prime to count: each once
        {"last made first", [](int i) { return count - 1 - i; }},
        {"first made first", [](int i) { return i; }},
    };
    for (const Order& order : orders)
        for (std::size_t n : {8u, 200u, 368u, 1024u}) {
            SCOPED_TRACE(std::string(order.name) + ", " + std::to_string(n) + " bytes");
            std::vector<char*> made;
            for (int i = 0; i < count; ++i) {
                made.push_back(static_cast<char*>(zk_pool::Allocate(n)));
                std::memset(made.back(), 0x5A, n);
            }
            std::size_t committed = zk_pool::CommittedBytes();
            for (int i = 0; i < count; ++i)
                zk_pool::Release(made[order.at(i)]);
            std::vector<char*> again;
            for (int i = 0; i < count; ++i) {
                again.push_back(static_cast<char*>(zk_pool::Allocate(n)));
                ASSERT_TRUE(OnItsChunksGrid(again.back(), n)) << i;
                std::memset(again.back(), 0x33, n);
            }
            EXPECT_EQ(zk_pool::CommittedBytes(), committed);
            for (int i = zk_pool::kRecent + 1; i < count; ++i)
                ASSERT_LT(again[i - 1], again[i]) << i;
            EXPECT_EQ(std::set<char*>(again.begin(), again.end()), std::set<char*>(made.begin(), made.end()));
            for (char* p : again)
                zk_pool::Release(p);
        }
}

// Released in an order that comes back to a lower chunk after a higher one
// has served: the lowest free block is always served next.
TEST(Pool, TheLowestFreeBlockIsServedFirst)
{
    if (zk_pool::Bypassed())
        GTEST_SKIP() << "the sanitized build bypasses the pool";
    const std::size_t n = 1000;  // 64 blocks a chunk after its head: 200 span four chunks
    std::vector<char*> made;
    for (int i = 0; i < 200 + int(zk_pool::kRecent); ++i)
        made.push_back(static_cast<char*>(zk_pool::Allocate(n)));
    // The recent list takes the first kRecent releases (the extra blocks).
    for (std::size_t i = 200; i < made.size(); ++i)
        zk_pool::Release(made[i]);
    // Then blocks of the last chunk first, of the first last.
    for (int i : {150, 190, 10, 120, 70, 5})
        zk_pool::Release(made[i]);
    for (std::size_t i = 200; i < made.size(); ++i)
        EXPECT_EQ(zk_pool::Allocate(n), made[made.size() - 1 - (i - 200)]);  // last released first
    for (int i : {5, 10, 70, 120, 150, 190})
        EXPECT_EQ(zk_pool::Allocate(n), made[i]) << i;
    for (char* p : made)
        zk_pool::Release(p);
}

TEST(Pool, TheSanitizedBuildBypassesThePool)
{
#if defined(ZK_POOL_BYPASS)
    EXPECT_TRUE(zk_pool::Bypassed());
    void* p = zk_pool::Allocate(40);
    EXPECT_FALSE(zk_pool::IsPooled(p));
    zk_pool::Release(p);
    EXPECT_EQ(zk_pool::CommittedBytes(), 0u);
#else
    EXPECT_FALSE(zk_pool::Bypassed());
    std::size_t before = zk_pool::BytesInUse();
    void* p = zk_pool::Allocate(40);
    EXPECT_TRUE(zk_pool::IsPooled(p));
    EXPECT_GE(zk_pool::CommittedBytes(), zk_pool::kChunkBytes);
    EXPECT_EQ(zk_pool::BytesInUse(), before + 40);  // the 33..40 class
    zk_pool::Release(p);
    EXPECT_EQ(zk_pool::BytesInUse(), before);
#endif
}

#if !defined(ZK_POOL_BYPASS)
// A process whose address space is limited (a limit set by its user, or a
// tool that runs programs in a smaller space) cannot reserve the whole
// region: the pool reserves what it can and still serves its blocks. Run in a
// child, on a pool state of its own that has reserved nothing yet.
// In the child: limit the address space to what is mapped plus 6 GiB,
// forget what the parent's pool reserved, and ask for a block; the status
// tells whether the block is pooled.
[[noreturn]] void AllocateUnderAnAddressSpaceLimit()
{
    long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(f);
    }
    rlimit rl{};
    rl.rlim_cur = rl.rlim_max = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (rlim_t(6) << 30);
    if (pages == 0 || setrlimit(RLIMIT_AS, &rl) != 0)
        std::_Exit(2);
    new (&zk_pool::gState) zk_pool::State();
    void* p = zk_pool::Allocate(40);
    std::_Exit(zk_pool::IsPooled(p) && zk_pool::CommittedBytes() >= zk_pool::kChunkBytes ? 0 : 1);
}

TEST(PoolDeathTest, ALimitedAddressSpaceStillPools)
{
    EXPECT_EXIT(AllocateUnderAnAddressSpaceLimit(), ::testing::ExitedWithCode(0), "");
}
#endif

#if defined(ZK_POOL_BYPASS)
// Only the sanitized build reports a use after free: the test exists there.
TEST(PoolDeathTest, AUseAfterFreeIsCaughtInTheSanitizedBuild)
{
    EXPECT_DEATH(
        {
            auto* p = new PoolTestBase();
            p->a[0] = 1;
            delete p;
            volatile std::int64_t read = p->a[0];
            (void)read;
        },
        "heap-use-after-free");
}
#endif

} // namespace
