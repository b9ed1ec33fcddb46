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
//   byte of chunkClass): no header in front of each block, and a delete
//   through a base class of another size still gives the block back to the
//   class it came from.
// - Size classes are multiples of kGranule (8) bytes up to kMaxPooled: a
//   pending event carries a dozen small objects (arguments of 24 bytes,
//   method and argument blocks), and rounding each up to 16 bytes would cost
//   a tenth of the memory of a large model. Blocks are aligned to 8 bytes,
//   and to 16 in the classes whose size is a multiple of 16; no pooled class
//   needs more than 8.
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
// - A chunk's first bytes are its head (below): one bit per block and a
//   cursor, rounded up to whole blocks; at most 1.6% of a chunk (1 032 bytes
//   in the 8-byte class, one block of 1 024 bytes in the largest).
//
// Which free block serves a request
// - The last kRecent blocks released of a class (at most; fewer once taken)
//   are kept on a list, last released first: a run step releases an event
//   and its companions and makes the same objects again, and takes back the
//   blocks just released, still in the cache, for two pointer moves. A
//   failed allocation of the activity layer's search makes and deletes some
//   hundreds of blocks, a hundred or more of one class (the descriptors of
//   its records' items), thousands of times in a decision: kRecent holds
//   them, where 32 sent most of each deletion through the bitmaps below and
//   each making back through them (a failure 4 to 6% faster).
// - A block released while that list is full goes back to its chunk: each
//   chunk opens with a ChunkHead, a bitmap of its free blocks (bit i for the
//   block at i times the block size from the chunk's start; the head's own
//   bytes are never blocks). Once the list is empty, a class serves the
//   lowest free block of its lowest chunk that has one, then carves its
//   newest chunk, then takes a new chunk. So, whatever the class made and
//   freed before, a run of requests after its recent blocks takes free
//   blocks in ascending addresses: a structure made at once lies in
//   neighbouring blocks, which the hardware's prefetching follows, where a
//   list of blocks last released first would scatter it over the order of
//   earlier deletions (after other work an alternative of an instruction set
//   found half its blocks next to each other, against nine in ten in a fresh
//   process).
// - The bitmap is read and written a word (64 blocks) at a time: a request
//   takes the lowest word that has a bit set whole (word, wordAt) and serves
//   its blocks by a count of trailing zeros, without touching the chunk
//   again; releases of blocks of one word, as a deletion makes them one
//   after another, gather in a word held apart (released, releasedAt) that
//   is written to its chunk when a release falls in another word or a
//   request needs the chunks. The word taken always lies below every other
//   free block of the class outside the recent list (a release below it
//   sends it back to its chunk).
// - Each class knows the chunks that may have a bit set in its own bitmap
//   (one bit per chunk of the region), so that the next one is found by a
//   count of trailing zeros too when its lowest chunk runs out.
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
constexpr std::size_t kChunkShift = 16;               // log2(kChunkBytes)
#ifdef ZK_POOL_BYPASS
// Under the sanitizers every request goes to the heap and no region is ever
// reserved, so the tables sized by the region shrink to one word of chunks:
// the leak check scans every global at each process's exit, and 17 MB of
// unused tables cost a sanitized test about a third of its CPU time.
constexpr std::size_t kRegionBytes = 64 * kChunkBytes;
#else
constexpr std::size_t kRegionBytes = std::size_t(64) << 30; // address space reserved
#endif
constexpr std::size_t kRegionChunks = kRegionBytes / kChunkBytes;
constexpr std::size_t kMinRegionBytes = std::size_t(1) << 30; // the least reserved before giving up
constexpr std::size_t kCommitBytes = std::size_t(2) << 20; // made accessible at a time (a huge page)
constexpr std::uint32_t kRecent = 256;                // recent blocks a class keeps last released first
static_assert(kChunkBytes == std::size_t(1) << kChunkShift, "kChunkShift is log2(kChunkBytes)");

// The size class of a request of n bytes (1 <= n <= kMaxPooled): class c
// serves blocks of (c + 1) * kGranule bytes.
constexpr std::size_t ClassOf(std::size_t n) { return (n + kGranule - 1) / kGranule - 1; }

struct FreeBlock {
    FreeBlock* next;
};

// The head of a chunk: its free blocks apart from the recent list and the
// word taken. Invariants: no bit is set in the words below cursor; no bit is
// ever set for the head's own bytes.
struct ChunkHead {
    std::uint32_t cursor;  // index of the lowest word of bits that may have a bit set
    std::uint32_t unused;  // keeps bits 8-byte aligned
    std::uint64_t bits[1]; // bit i: the block at i * block size from the chunk's start is free (WordsOf(c) words)
};

// Words of a chunk's bitmap in class c, and the index of its first block
// (the first that lies wholly after the head).
constexpr std::size_t WordsOf(std::size_t c) { return (kChunkBytes / ((c + 1) * kGranule) + 63) / 64; }
constexpr std::size_t FirstBlockOf(std::size_t c)
{
    return (offsetof(ChunkHead, bits) + WordsOf(c) * 8 + (c + 1) * kGranule - 1) / ((c + 1) * kGranule);
}
static_assert(FirstBlockOf(kClasses - 1) < kChunkBytes / kMaxPooled, "every class has blocks in a chunk");
static_assert(64 * kMaxPooled <= kChunkBytes, "a word of bits never spans two chunks");

// The index of the block at byte offset o of a chunk of class c, without a
// division: o / 8 is below 2^13 and the divisor c + 1 at most 128, so the
// product by the rounded-up reciprocal 2^32 / (c + 1) is exact.
struct Reciprocals {
    std::uint64_t of[kClasses];
    constexpr Reciprocals() : of()
    {
        for (std::size_t c = 0; c < kClasses; ++c)
            of[c] = ((std::uint64_t(1) << 32) + c) / (c + 1);
    }
};
inline constexpr Reciprocals kReciprocals{};
inline std::size_t BlockIndex(std::size_t offsetInChunk, std::size_t c)
{
    return static_cast<std::size_t>(((offsetInChunk / kGranule) * kReciprocals.of[c]) >> 32);
}

// The blocks of a class released last, last released first; the count
// beside the link, so that both lie in one cache line.
struct RecentList {
    FreeBlock* first = nullptr; // last released; null when none
    std::size_t count = 0;      // blocks on the list, at most kRecent
};

// Process-wide state (one instance: an inline variable).
struct State {
    char* base = nullptr;              // start of the reserved region; null before the first use
    std::size_t used = 0;              // bytes of the region given to classes (whole chunks)
    std::size_t limit = 0;             // bytes reserved (0 when the reservation failed)
    std::size_t committed = 0;         // bytes made accessible, from base; whole kCommitBytes
    bool tried = false;                // the reservation was attempted
    std::size_t inUse = 0;             // bytes of the pooled blocks given out and not released
    RecentList recent[kClasses] = {};  // recently released blocks of each class
    std::uint64_t word[kClasses] = {}; // free blocks of the class taken from a chunk's word of bits, as bits
    char* wordAt[kClasses] = {};       // the block of that word's bit 0; null when no word is taken
    char* wordEnd[kClasses] = {};      // the end of that word's blocks in their chunk; null when no word is taken
    std::uint64_t released[kClasses] = {}; // blocks of one word of bits released and not yet in their chunk, as bits
    char* releasedAt[kClasses] = {};   // the block of that word's bit 0; null when none
    char* releasedEnd[kClasses] = {};  // the end of that word's blocks in their chunk; null when none
    ChunkHead* serve[kClasses] = {};   // lowest chunk of the class that may have a bit set; null when none
    char* carve[kClasses] = {};        // next unused block of the class's newest chunk
    char* carveEnd[kClasses] = {};     // end of the usable part of that chunk
    std::uint8_t chunkClass[kRegionChunks] = {}; // size class of each chunk taken
    std::uint64_t chunksWithFree[kClasses][kRegionChunks / 64] = {}; // bit k: chunk k (of that class) may have a bit set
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

// A new chunk for class c, made accessible, its head written and its blocks
// left to be carved; answers its first block, or null when the region is
// used up.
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
    gState.chunkClass[gState.used >> kChunkShift] = static_cast<std::uint8_t>(c);
    gState.used += kChunkBytes;
    // The head: fresh pages read as zeros, no bit set, the cursor at 0.
    std::size_t block = (c + 1) * kGranule;
    char* first = chunk + FirstBlockOf(c) * block;
    gState.carve[c] = first + block;
    gState.carveEnd[c] = chunk + (kChunkBytes / block) * block;
    return first;
}

// The next chunk of class c above chunk k that may have a bit set, or null.
inline ChunkHead* NextChunkWithFree(std::size_t c, std::size_t k)
{
    const std::uint64_t* words = gState.chunksWithFree[c];
    std::size_t end = ((gState.used >> kChunkShift) + 63) / 64;
    std::size_t from = k + 1;
    std::size_t w = from / 64;
    if (w >= end)
        return nullptr;
    std::uint64_t x = words[w] & (~std::uint64_t(0) << (from % 64));
    while (x == 0) {
        if (++w >= end)
            return nullptr;
        x = words[w];
    }
    return reinterpret_cast<ChunkHead*>(gState.base + ((w * 64 + __builtin_ctzll(x)) << kChunkShift));
}

// The end of the blocks of the word of bits whose bit 0 is the block at, in
// class c: 64 blocks on, or the end of their chunk (whose next chunk may be
// of the same class, on another grid of blocks).
inline char* WordEnd(char* at, std::size_t c)
{
    char* chunkEnd = gState.base + (((static_cast<std::size_t>(at - gState.base)) >> kChunkShift) + 1) * kChunkBytes;
    char* end = at + 64 * (c + 1) * kGranule;
    return end < chunkEnd ? end : chunkEnd;
}

// Whether p lies in [at, end) (false when both are null).
inline bool Within(const char* p, const char* at, const char* end)
{
    return reinterpret_cast<std::uintptr_t>(p) - reinterpret_cast<std::uintptr_t>(at) <
           reinterpret_cast<std::uintptr_t>(end) - reinterpret_cast<std::uintptr_t>(at);
}

// Chunk k of class c may have a bit set from now on.
inline void ChunkHasFree(std::size_t c, std::size_t k, ChunkHead* h)
{
    gState.chunksWithFree[c][k / 64] |= std::uint64_t(1) << (k % 64);
    if (gState.serve[c] == nullptr || h < gState.serve[c])
        gState.serve[c] = h;
}

// Sets the bits of the free blocks m of word w of chunk k (class c).
inline void SetBits(std::size_t c, std::size_t k, std::uint32_t w, std::uint64_t m)
{
    ChunkHead* h = reinterpret_cast<ChunkHead*>(gState.base + (k << kChunkShift));
    h->bits[w] |= m;
    if (w < h->cursor)
        h->cursor = w;
    ChunkHasFree(c, k, h);
}

// Gives the word taken of class c back to its chunk.
inline void ReturnWord(std::size_t c)
{
    char* at = gState.wordAt[c];
    std::size_t k = static_cast<std::size_t>(at - gState.base) >> kChunkShift;
    std::size_t i = BlockIndex(static_cast<std::size_t>(at - (gState.base + (k << kChunkShift))), c);
    if (gState.word[c] != 0)
        SetBits(c, k, static_cast<std::uint32_t>(i / 64), gState.word[c]);
    gState.word[c] = 0;
    gState.wordAt[c] = gState.wordEnd[c] = nullptr;
}

// Gives the blocks released of class c and held apart back to their chunk.
inline void ReturnReleased(std::size_t c)
{
    char* at = gState.releasedAt[c];
    std::size_t k = static_cast<std::size_t>(at - gState.base) >> kChunkShift;
    std::size_t i = BlockIndex(static_cast<std::size_t>(at - (gState.base + (k << kChunkShift))), c);
    SetBits(c, k, static_cast<std::uint32_t>(i / 64), gState.released[c]);
    gState.released[c] = 0;
    gState.releasedAt[c] = gState.releasedEnd[c] = nullptr;
}

// A request of class c once its recent list and its word taken are empty:
// the lowest word of bits of its chunks that has a bit set is taken whole
// (its lowest block answers), else the next block is carved, else a new
// chunk's first block; null when the region is used up.
[[gnu::noinline]] inline void* AllocateInOrder(std::size_t c)
{
    if (gState.releasedAt[c] != nullptr)
        ReturnReleased(c);
    std::size_t block = (c + 1) * kGranule;
    std::uint32_t words = static_cast<std::uint32_t>(WordsOf(c));
    while (ChunkHead* h = gState.serve[c]) {
        for (std::uint32_t w = h->cursor; w < words; ++w)
            if (std::uint64_t x = h->bits[w]) {
                h->bits[w] = 0;
                h->cursor = w + 1;
                gState.word[c] = x & (x - 1);
                gState.wordAt[c] = reinterpret_cast<char*>(h) + std::size_t(w) * 64 * block;
                gState.wordEnd[c] = WordEnd(gState.wordAt[c], c);
                return gState.wordAt[c] + __builtin_ctzll(x) * block;
            }
        h->cursor = words;
        std::size_t k = static_cast<std::size_t>(reinterpret_cast<char*>(h) - gState.base) >> kChunkShift;
        gState.chunksWithFree[c][k / 64] &= ~(std::uint64_t(1) << (k % 64));
        gState.serve[c] = NextChunkWithFree(c, k);
    }
    char* p = gState.carve[c];
    if (p != gState.carveEnd[c]) {
        gState.carve[c] = p + block;
        return p;
    }
    return Refill(c);
}

// ReleaseInOrder's case of a block outside the word taken and the word held
// apart: those go to their chunk (the word taken only when p lies below it,
// so that the lowest free block is always served first), and p's word is
// held apart.
[[gnu::noinline]] inline void ReleaseInAnotherWord(char* p, std::size_t c, std::size_t k)
{
    if (gState.releasedAt[c] != nullptr)
        ReturnReleased(c);
    char* chunk = gState.base + (k << kChunkShift);
    std::size_t i = BlockIndex(static_cast<std::size_t>(p - chunk), c);
    gState.releasedAt[c] = chunk + (i & ~std::size_t(63)) * ((c + 1) * kGranule);
    gState.releasedEnd[c] = WordEnd(gState.releasedAt[c], c);
    gState.released[c] = std::uint64_t(1) << (i % 64);
    if (gState.wordAt[c] != nullptr && p < gState.wordAt[c])
        ReturnWord(c);
}

// Gives block p of class c, in chunk k, back once the recent list is full:
// to the word taken when it lies in that word's blocks, else to the blocks
// released and held apart when it lies in their word (a deletion gives
// back neighbours one after another: their chunk is written once a word).
// A word held apart always lies above the word taken: one below it sends
// the word taken back to its chunk, and a word is taken only once the word
// held apart is back in its chunk.
[[gnu::noinline]] inline void ReleaseInOrder(char* p, std::size_t c, std::size_t k)
{
    char* at = gState.wordAt[c];
    if (Within(p, at, gState.wordEnd[c])) {
        gState.word[c] |= std::uint64_t(1) << BlockIndex(static_cast<std::size_t>(p - at), c);
        return;
    }
    char* held = gState.releasedAt[c];
    if (Within(p, held, gState.releasedEnd[c])) {
        gState.released[c] |= std::uint64_t(1) << BlockIndex(static_cast<std::size_t>(p - held), c);
        return;
    }
    ReleaseInAnotherWord(p, c, k);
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
    RecentList& recent = gState.recent[c];
    if (FreeBlock* b = recent.first) {
        recent.first = b->next;
        --recent.count;
        // The next pop of this class reads that block's link, and its
        // caller writes the block: a free list is rarely in the cache after
        // a large deletion. Asked for now, its miss overlaps the work until
        // then instead of stalling the next allocation. A hint: a null link
        // is ignored.
        __builtin_prefetch(b->next, 1);
        return b;
    }
    if (std::uint64_t x = gState.word[c]) {
        gState.word[c] = x & (x - 1);
        return gState.wordAt[c] + __builtin_ctzll(x) * ((c + 1) * kGranule);
    }
    if (void* q = AllocateInOrder(c))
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
    std::size_t k = static_cast<std::size_t>(static_cast<char*>(p) - gState.base) >> kChunkShift;
    std::size_t c = gState.chunkClass[k];
    gState.inUse -= (c + 1) * kGranule;
    RecentList& recent = gState.recent[c];
    if (recent.count < kRecent) {
        ++recent.count;
        FreeBlock* b = static_cast<FreeBlock*>(p);
        b->next = recent.first;
        recent.first = b;
        return;
    }
    // A deletion's next block mostly lies in the word of its last one.
    char* held = gState.releasedAt[c];
    if (Within(static_cast<char*>(p), held, gState.releasedEnd[c])) {
        gState.released[c] |= std::uint64_t(1) << BlockIndex(static_cast<std::size_t>(static_cast<char*>(p) - held), c);
        return;
    }
    ReleaseInOrder(static_cast<char*>(p), c, k);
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
