// Counts the blocks a test program asks of the C++ heap, by replacing
// operator new with a counting call of malloc. Include it in exactly one
// source file of a test program: the replacement serves the whole program.
//
// The sanitized build bypasses the kernel's pool and keeps its own operator
// new (every block is then a heap block, checked for leaks): there nothing
// is replaced and the count stays 0, so a test of the count skips there.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

namespace zk_test {
inline long gHeapBlocks = 0;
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
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif
