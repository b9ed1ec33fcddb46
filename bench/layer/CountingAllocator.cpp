#include "CountingAllocator.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

#include "platform/Pool.h"

namespace {

std::size_t gLive = 0;
std::size_t gPeak = 0;
std::size_t gAllocations = 0;

void Counted(void* p)
{
    gLive += malloc_usable_size(p);
    std::size_t held = gLive + zk_pool::BytesInUse();
    if (held > gPeak)
        gPeak = held;
    ++gAllocations;
}

// Asks `attempt` for a block until it gives one, calling the new-handler
// between attempts as operator new must, and counts the block.
template <class Attempt>
void* TakeWith(Attempt attempt)
{
    for (;;) {
        if (void* p = attempt()) {
            Counted(p);
            return p;
        }
        std::new_handler h = std::get_new_handler();
        if (h == nullptr)
            throw std::bad_alloc();
        h();
    }
}

void* Take(std::size_t n)
{
    return TakeWith([n] { return std::malloc(n != 0 ? n : 1); });
}

void* TakeAligned(std::size_t n, std::align_val_t a)
{
    std::size_t alignment = static_cast<std::size_t>(a);
    if (alignment < sizeof(void*))
        alignment = sizeof(void*);
    return TakeWith([n, alignment]() -> void* {
        void* p = nullptr;
        return posix_memalign(&p, alignment, n != 0 ? n : 1) == 0 ? p : nullptr;
    });
}

void Give(void* p) noexcept
{
    if (p == nullptr)
        return;
    gLive -= malloc_usable_size(p);
    std::free(p);
}

void* TakeNoThrow(std::size_t n) noexcept
{
    try {
        return Take(n);
    } catch (...) {
        return nullptr;
    }
}

void* TakeAlignedNoThrow(std::size_t n, std::align_val_t a) noexcept
{
    try {
        return TakeAligned(n, a);
    } catch (...) {
        return nullptr;
    }
}

} // namespace

namespace zk_bench {

std::size_t LiveBytes() { return gLive + zk_pool::BytesInUse(); }
std::size_t PeakBytes() { return gPeak > LiveBytes() ? gPeak : LiveBytes(); }
void ResetPeak() { gPeak = LiveBytes(); }
std::size_t Allocations() { return gAllocations; }

} // namespace zk_bench

void* operator new(std::size_t n) { return Take(n); }
void* operator new[](std::size_t n) { return Take(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return TakeNoThrow(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return TakeNoThrow(n); }
void* operator new(std::size_t n, std::align_val_t a) { return TakeAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return TakeAligned(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return TakeAlignedNoThrow(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return TakeAlignedNoThrow(n, a);
}

void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t) noexcept { Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete(void* p, std::align_val_t) noexcept { Give(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Give(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Give(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Give(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Give(p); }
