#ifndef ZK_FUZZ_SUPPORT_H
#define ZK_FUZZ_SUPPORT_H

// What every fuzz target shares: one input is read by a parser core as the
// whole content of an input file, through a LexicalInputFile that lives for
// that input only. A core never ends the run (it answers a diagnostic), so
// an exit during fuzzing is a fault too. Each target leaves the kernel as it
// found it, so a leak shows on the input that made it.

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

// Runs core on the bytes as the file named name.
inline zk_parse::Diagnostic ReadBytes(const uint8_t* data, size_t size, const char* name,
                                      zk_parse::Diagnostic (*core)(LexicalInputFile*, FILE*))
{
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
