#ifndef ZK_PREFETCH_H
#define ZK_PREFETCH_H

// zk_prefetch::Line(p), LineToWrite(p), Lines(p, bytes), Object(p, bytes):
// ask the processor to bring the cache line of p, or the cache lines of
// [p, p + bytes) in ahead of their use (Lines from p on, for blocks that
// start a line; Object wherever the object starts). A hint only: it reads nothing the
// program sees, never faults (a null or stale address is ignored), and costs
// one instruction per line. Used where a loop knows several steps ahead which
// objects it will touch (the run loop and the events next in line).

#include <cstddef>

namespace zk_prefetch {

constexpr std::size_t kLine = 64;

// The line of p. The compiler takes a prefetch for a statement without
// effect, so a loop that does nothing else (asking for the methods a table
// lists) was dropped whole, prefetch and all; the empty volatile statement
// after it is an effect that keeps such a loop, and costs no instruction.
inline void Line(const void* p)
{
    __builtin_prefetch(p);
    asm volatile("");
}

// The line of p, which is about to be written: asked for to own, so that the
// store finds it without a second trip.
inline void LineToWrite(const void* p)
{
    __builtin_prefetch(p, 1);
    asm volatile("");
}

inline void Lines(const void* p, std::size_t bytes)
{
    const char* c = static_cast<const char*>(p);
    for (std::size_t at = 0; at < bytes; at += kLine)
        Line(c + at);
}

// The lines of an object of `bytes` bytes (bytes > 0) wherever it starts:
// a line every kLine bytes from its first, and the line of its last byte
// (an object of 112 bytes starting 32 bytes into a line spans three lines,
// which Lines would ask for two of).
inline void Object(const void* p, std::size_t bytes)
{
    const char* c = static_cast<const char*>(p);
    for (std::size_t at = 0; at + 1 < bytes; at += kLine)
        Line(c + at);
    Line(c + bytes - 1);
}

} // namespace zk_prefetch

#endif
