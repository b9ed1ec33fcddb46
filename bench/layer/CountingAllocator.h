#ifndef ZK_BENCH_COUNTING_ALLOCATOR_H
#define ZK_BENCH_COUNTING_ALLOCATOR_H

// The layer benchmark's counting allocator: the program replaces the global
// operator new and operator delete (every form: plain, array, nothrow,
// sized, aligned) with versions that count the bytes they hold. Whatever
// the kernel, the layer and the benchmark make with new is counted, in the
// shared libraries as in the program, because the program's definitions
// take the place of the C++ library's.
//
// What a count is: the usable size of each block as malloc reports it
// (malloc_usable_size), added when the block is handed out and taken off
// when it is given back, so that a block counts the same both ways. What is
// not counted: memory obtained from malloc directly (the kernel's C strings:
// instance names, copies made with strdup) and the blocks of the kernel's
// small-object pool (zk_pool: method tables and arguments), which live in a
// region the pool maps itself; the pool's own count is zk_pool::BytesInUse.
//
// One thread: the counts are plain integers, as the kernel runs in the
// calling thread. The benchmark runs its cases one after the other.

#include <cstddef>

namespace zk_bench {

// Bytes held now through operator new.
std::size_t LiveBytes();
// The most bytes held at once since the program started or since the last
// ResetPeak.
std::size_t PeakBytes();
// Starts a new peak from the bytes held now.
void ResetPeak();
// Blocks handed out by operator new since the program started.
std::size_t Allocations();

} // namespace zk_bench

#endif
