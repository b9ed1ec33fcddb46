// The pool's contract: blocks of a size class are reused, last released
// first; a block goes back to the class it came from whatever size its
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
    zk_pool::gState.tried = false;
    zk_pool::gState.base = nullptr;
    zk_pool::gState.used = zk_pool::gState.limit = zk_pool::gState.committed = 0;
    std::memset(zk_pool::gState.free, 0, sizeof zk_pool::gState.free);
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
