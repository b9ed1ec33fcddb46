#ifndef ZK_FUZZ_SUPPORT_H
#define ZK_FUZZ_SUPPORT_H

// What every fuzz target shares: one input is read by a parser core as the
// whole content of an input file, through a LexicalInputFile that lives for
// that input only. A core never ends the run (it answers a diagnostic), so
// an exit during fuzzing is a fault too. Each target leaves the kernel as it
// found it, so a leak shows on the input that made it.
//
// libFuzzer takes an exit from the target for a crash: its exit handler
// prints "fuzz target exited", keeps the input and ends the process with
// _Exit, which flushes nothing. A fatal report printed on standard output
// just before would be lost in a pipe or a file, hence ShowReportsOnExit.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "kernel/io/LexicalInputFile.h"
#include "parsers/Parsers.h"

namespace zk_fuzz {

// A fixed time zone: the calendar's conversions do not depend on the machine.
inline void FixTimeZone()
{
    setenv("TZ", "UTC0", 1);
    tzset();
}

// Once, from the first input on: an exit handler that flushes standard
// output. libFuzzer installs its own before it runs the first input, and
// handlers run last installed first, so whatever a report printed before an
// exit is out before libFuzzer's handler ends the process. Standard output
// keeps its buffer: the layer's run prints its Choquet evaluations. Every
// output stream is flushed, since a target may pass standard output through
// a stream of its own to the process's.
inline void ShowReportsOnExit()
{
    static const int installed = atexit([] { fflush(nullptr); });
    (void)installed;
}

// Runs core on the bytes as the file named name (every target calls it for
// each input, so it also sees to ShowReportsOnExit).
inline zk_parse::Diagnostic ReadBytes(const uint8_t* data, size_t size, const char* name,
                                      zk_parse::Diagnostic (*core)(LexicalInputFile*, FILE*))
{
    ShowReportsOnExit();
    // fmemopen refuses an empty buffer: an empty file reads from /dev/null.
    FILE* in = size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "r") : fopen("/dev/null", "r");
    LexicalInputFile* file = new LexicalInputFile();
    file->AssignFullName(name);
    zk_parse::Diagnostic d = core(file, in);
    delete file;
    fclose(in);
    return d;
}

} // namespace zk_fuzz

#endif
