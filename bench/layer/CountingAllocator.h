#ifndef ZK_BENCH_COUNTING_ALLOCATOR_H
#define ZK_BENCH_COUNTING_ALLOCATOR_H

// The layer benchmark's counting allocator: the program replaces the global
// operator new and operator delete (every form: plain, array, nothrow,
// sized, aligned) with versions that count the bytes they hold. Whatever
// the kernel, the layer and the benchmark make with new is counted, in the
// shared libraries as in the program, because the program's definitions
// take the place of the C++ library's.
//
// What a count is: the usable size of each block handed out by operator
// new as malloc reports it (malloc_usable_size), added when the block is
// handed out and taken off when it is given back, so that a block counts
// the same both ways; plus the blocks of the kernel's small-object pool in
// use (zk_pool::BytesInUse), where the kernel's entities, descriptors,
// events, processes, methods and arguments live: the pool maps a region of
// its own, so operator new never sees them (counting operator new alone
// left out most of what a layer run holds).
// The peak of the sum is taken whenever operator new hands out a block: a
// rise of the pool alone between two such calls is seen at the next one, so
// the peak may be low by what the pool took since the last operator new.
// Not counted: memory obtained from malloc directly (the kernel's C
// strings: instance names, copies made with strdup), malloc's block headers
// and the pool's free blocks (its chunks stay mapped once taken): the
// process's peak resident size is the figure that includes them.
//
// One thread: the counts are plain integers, as the kernel runs in the
// calling thread. The benchmark runs its cases one after the other.

#include <cstddef>

namespace zk_bench {

// Bytes held now: through operator new, and in the kernel's pool.
std::size_t LiveBytes();
// The most bytes held at once (operator new's and the pool's, sampled at
// each operator new) since the program started or since the last
// ResetPeak.
std::size_t PeakBytes();
// Starts a new peak from the bytes held now.
void ResetPeak();
// Blocks handed out by operator new since the program started.
std::size_t Allocations();

} // namespace zk_bench

#endif
