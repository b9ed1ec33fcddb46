#ifndef ZK_PREFETCH_H
#define ZK_PREFETCH_H

// zk_prefetch::Lines(p, bytes): asks the processor to bring the cache lines
// of [p, p + bytes) in ahead of their use. A hint only: it reads nothing the
// program sees, never faults (a null or stale address is ignored), and costs
// one instruction per line. Used where a loop knows several steps ahead which
// objects it will touch (the run loop and the events next in line).

#include <cstddef>

namespace zk_prefetch {

constexpr std::size_t kLine = 64;

inline void Lines(const void* p, std::size_t bytes)
{
    const char* c = static_cast<const char*>(p);
    for (std::size_t at = 0; at < bytes; at += kLine)
        __builtin_prefetch(c + at);
}

// The lines of an object of `bytes` bytes (at most two lines) wherever it
// starts: its first and its last byte.
inline void Object(const void* p, std::size_t bytes)
{
    const char* c = static_cast<const char*>(p);
    __builtin_prefetch(c);
    __builtin_prefetch(c + bytes - 1);
}

} // namespace zk_prefetch

#endif
