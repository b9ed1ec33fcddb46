// Counts the blocks a test program asks of the C++ heap, and those it gives
// back, by replacing operator new and delete with counting calls of malloc
// and free. Include it in exactly one source file of a test program: the
// replacement serves the whole program.
//
// The sanitized build bypasses the kernel's pool and keeps its own operator
// new (every block is then a heap block, checked for leaks): there nothing
// is replaced and the count stays 0, so a test of the count skips there.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

namespace zk_test {
inline long gHeapBlocks = 0;      // blocks asked since the start
inline long gHeapBlocksFreed = 0; // blocks given back since the start

// The blocks asked and not given back.
inline long HeapBlocksInUse()
{
    return gHeapBlocks - gHeapBlocksFreed;
}
} // namespace zk_test

#ifndef ZK_POOL_BYPASS
// operator new is replaced with malloc, so the matching deletes free with
// free; GCC cannot see the pairing across the replacement and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n)
{
    ++zk_test::gHeapBlocks;
    if (void* p = std::malloc(n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    if (p != nullptr)
        ++zk_test::gHeapBlocksFreed;
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    if (p != nullptr)
        ++zk_test::gHeapBlocksFreed;
    std::free(p);
}
#endif
