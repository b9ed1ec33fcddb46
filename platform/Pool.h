#ifndef ZK_POOL_H
#define ZK_POOL_H

// zk_pool: free lists of small blocks by size class, for the objects that the
// run loop makes and drops at every step (events, processes, methods,
// arguments, pair records, the agenda's index nodes).
//
// Why it is built this way
// A step of a run deletes the event it applied and the process copies that
// went with it, and the event's generation makes the same objects again. Given
// back to malloc and asked for again, each costs a trip through the
// allocator's bins and a header of its own; kept on a free list of their size
// class, the next object of that size takes the block just released, still in
// the cache, for two pointer moves.
//
// Layout
// - One region of address space is reserved at the first allocation
//   (kRegionBytes, inaccessible until used) and handed out in chunks of
//   kChunkBytes, each made accessible when it is taken and given to one size
//   class for good. A block is therefore known as pooled by its address alone
//   (one comparison against the region), and its size class by its chunk (one
//   byte of mChunkClass): no header in front of the blocks, and a delete
//   through a base class of another size still gives the block back to the
//   class it came from.
// - Size classes are multiples of kGranule (8) bytes up to kMaxPooled: a
//   pending event carries a dozen small objects (arguments of 24 bytes,
//   method and argument blocks), and rounding each up to 16 bytes would cost
//   a tenth of the memory of a large model. Blocks are aligned to 8 bytes,
//   and to 16 in the classes whose size is a multiple of 16; no pooled class
//   needs more than 8. A free block holds the link to the next free block of
//   its class in its first word.
// - Requests above kMaxPooled, and every request once the region is used up
//   (or could not be reserved, even at kMinRegionBytes), go to
//   ::operator new; Release tells them by their address and gives them to
//   ::operator delete.
// - The region is made accessible kCommitBytes at a time, on 2 MiB
//   boundaries, and is marked for transparent huge pages: a million pending
//   events occupy gigabytes, and in 4 KiB pages their first touch costs a
//   page fault every few objects and their later reads a TLB miss nearly
//   every time. Where the system gives no huge pages the hint is ignored.
// - Blocks are never given back to the system: a class keeps what its
//   largest population needed.
//
// Contract
// - Allocate(n) answers a block of at least n bytes, 8-byte aligned (16-byte
//   aligned when n rounded up to 8 is a multiple of 16); it throws
//   std::bad_alloc as ::operator new does. Classes placed in the pool need no
//   more than 8-byte alignment.
// - Release(p) takes back any block that Allocate answered (null is ignored).
// - One thread: the kernel runs in the calling thread, and so does the pool.
// - Builds with AddressSanitizer bypass the pool: Allocate and Release are
//   ::operator new and ::operator delete, so that a use after free or a
//   double delete is reported where it happens and the leak checker sees
//   every object that was never deleted. Bypassed() tells which build this is.

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZK_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZK_POOL_BYPASS 1
#endif
#endif

namespace zk_pool {

constexpr std::size_t kGranule = 8;                   // size classes are multiples of this
constexpr std::size_t kMaxPooled = 1024;              // larger requests go to the heap
constexpr std::size_t kClasses = kMaxPooled / kGranule;
constexpr std::size_t kChunkBytes = 64 * 1024;        // what a class takes at a time
constexpr std::size_t kRegionBytes = std::size_t(64) << 30; // address space reserved
constexpr std::size_t kRegionChunks = kRegionBytes / kChunkBytes;
constexpr std::size_t kMinRegionBytes = std::size_t(1) << 30; // the least reserved before giving up
constexpr std::size_t kCommitBytes = std::size_t(2) << 20; // made accessible at a time (a huge page)

// The size class of a request of n bytes (1 <= n <= kMaxPooled): class c
// serves blocks of (c + 1) * kGranule bytes.
constexpr std::size_t ClassOf(std::size_t n) { return (n + kGranule - 1) / kGranule - 1; }

struct FreeBlock {
    FreeBlock* next;
};

// Process-wide state (one instance: an inline variable).
struct State {
    char* base = nullptr;              // start of the reserved region; null before the first use
    std::size_t used = 0;              // bytes of the region given to classes (whole chunks)
    std::size_t limit = 0;             // bytes reserved (0 when the reservation failed)
    std::size_t committed = 0;         // bytes made accessible, from base; whole kCommitBytes
    bool tried = false;                // the reservation was attempted
    std::size_t inUse = 0;             // bytes of the pooled blocks given out and not released
    FreeBlock* free[kClasses] = {};    // released blocks of each class, last released first
    char* carve[kClasses] = {};        // next unused byte of the class's current chunk
    char* carveEnd[kClasses] = {};     // end of the usable part of that chunk
    std::uint8_t chunkClass[kRegionChunks] = {}; // size class of each chunk taken
};
inline State gState;

inline constexpr bool Bypassed()
{
#ifdef ZK_POOL_BYPASS
    return true;
#else
    return false;
#endif
}

// Whether p lies in the pool's region (a pooled block).
inline bool IsPooled(const void* p)
{
    return gState.base != nullptr && static_cast<std::size_t>(static_cast<const char*>(p) - gState.base) < gState.used;
}

// Bytes of the region given to size classes so far (0 when bypassed).
inline std::size_t CommittedBytes() { return gState.used; }
// Bytes of the pooled blocks in use: given out and not released (0 when
// bypassed; blocks of the heap are not counted).
inline std::size_t BytesInUse() { return gState.inUse; }

// A new chunk for class c, made accessible; answers its first block, or null
// when the region is used up.
inline void* Refill(std::size_t c)
{
    if (!gState.tried) {
        gState.tried = true;
        // One commit unit more than the region, so that the region can start
        // on a huge-page boundary. Where the address space is limited (a
        // process limit, or a tool that runs the program in a smaller one)
        // half as much is asked for, down to kMinRegionBytes, before the
        // pool gives its requests to the heap.
        for (std::size_t bytes = kRegionBytes; bytes >= kMinRegionBytes; bytes /= 2) {
            void* r = mmap(nullptr, bytes + kCommitBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            if (r == MAP_FAILED)
                continue;
            std::uintptr_t at = reinterpret_cast<std::uintptr_t>(r);
            at = (at + kCommitBytes - 1) & ~(std::uintptr_t)(kCommitBytes - 1);
            gState.base = reinterpret_cast<char*>(at);
            gState.limit = bytes;
            madvise(gState.base, bytes, MADV_HUGEPAGE); // a hint: its failure changes nothing
            break;
        }
    }
    if (gState.used + kChunkBytes > gState.limit)
        return nullptr;
    char* chunk = gState.base + gState.used;
    if (gState.used + kChunkBytes > gState.committed) {
        if (mprotect(gState.base + gState.committed, kCommitBytes, PROT_READ | PROT_WRITE) != 0)
            return nullptr;
        gState.committed += kCommitBytes;
    }
    gState.chunkClass[gState.used / kChunkBytes] = static_cast<std::uint8_t>(c);
    gState.used += kChunkBytes;
    std::size_t block = (c + 1) * kGranule;
    gState.carve[c] = chunk + block;
    gState.carveEnd[c] = chunk + (kChunkBytes / block) * block;
    return chunk;
}

// In the sanitized build every small pooled object takes a block of one size
// (kBypassBlock): the sanitizer's allocator keeps each size in a region of
// its own, 2^36 bytes apart, so the first objects of two sizes would share
// their low 32 bits, which the traces print as their identity; in one size
// they stay apart.
constexpr std::size_t kBypassBlock = 256;

inline void* Allocate(std::size_t n)
{
#ifdef ZK_POOL_BYPASS
    return ::operator new(n <= kBypassBlock ? kBypassBlock : n);
#else
    if (n == 0)
        n = 1;
    if (n > kMaxPooled)
        return ::operator new(n);
    std::size_t c = ClassOf(n);
    gState.inUse += (c + 1) * kGranule;
    if (FreeBlock* b = gState.free[c]) {
        gState.free[c] = b->next;
        // The next pop of this class reads that block's link, and its
        // caller writes the block: a free list is rarely in the cache after
        // a large deletion. Asked for now, its miss overlaps the work until
        // then instead of stalling the next allocation. A hint: a null link
        // is ignored.
        __builtin_prefetch(b->next, 1);
        return b;
    }
    char* p = gState.carve[c];
    if (p != gState.carveEnd[c]) {
        gState.carve[c] = p + (c + 1) * kGranule;
        return p;
    }
    if (void* q = Refill(c))
        return q;
    gState.inUse -= (c + 1) * kGranule;
    return ::operator new(n);
#endif
}

inline void Release(void* p)
{
#ifdef ZK_POOL_BYPASS
    ::operator delete(p);
#else
    if (p == nullptr)
        return;
    if (!IsPooled(p)) {
        ::operator delete(p);
        return;
    }
    std::size_t c = gState.chunkClass[static_cast<std::size_t>(static_cast<char*>(p) - gState.base) / kChunkBytes];
    gState.inUse -= (c + 1) * kGranule;
    FreeBlock* b = static_cast<FreeBlock*>(p);
    b->next = gState.free[c];
    gState.free[c] = b;
#endif
}

// An allocator for standard containers whose nodes come from the pool
// (std::map's nodes: one fixed size, made and dropped as keys come and go).
template <class T>
struct Allocator {
    typedef T value_type;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) { Release(p); }
    template <class U>
    bool operator==(const Allocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const Allocator<U>&) const { return false; }
};

} // namespace zk_pool

// Gives a class (and every class derived from it, whatever its size) pooled
// storage: its operator new and delete go through zk_pool. Placed in the
// public part of the class body.
#define ZK_POOLED_CLASS                                                        \
    static void* operator new(std::size_t n) { return zk_pool::Allocate(n); } \
    static void operator delete(void* p) { zk_pool::Release(p); }

#endif
