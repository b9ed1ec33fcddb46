#ifndef ZK_CORE_EXCEPTION_H
#define ZK_CORE_EXCEPTION_H

// The report form shared by every reporter of the kernel.
//
// A fatal report writes, on standard output, a banner
// "\n!!!============== <Name> ==============", its French lines (each opened by
// "\n!!! ", continuations by "\n    "), then calls exitOnException, which
// writes the closing line of the build and ends the process. Fatal reports end
// with status Z_EXIT_FAILURE, so that a script launching a model program sees
// the failure. A warning writes its lines only while g_ZK_TraceWarnings is 1.
//
// All output goes through C stdio so that printf-style pieces and plain pieces
// keep their program order.

// Exit status of every fatal report.
const int Z_EXIT_FAILURE = 1;

// 0 at load; "-Warn" sets it to 1. Warnings print only when it equals 1.
extern int g_ZK_TraceWarnings;

// Writes the closing line of a fatal report ("ERROR " and a flushed newline in
// libzk_ui, "\n!!!============================\n" in libzk) and ends the
// process with the given status.
[[noreturn]] void exitOnException(int status);

// Writes "\n!!!============== " name " ==============".
void ReportBanner(const char* name);

// Writes a pointer the way the standard output stream writes an untyped
// pointer: "0x..." in hexadecimal, "0" for null.
void ReportAddress(const void* p);

#endif
