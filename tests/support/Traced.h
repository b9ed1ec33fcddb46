#ifndef ZK_TEST_TRACED_H
#define ZK_TEST_TRACED_H

// Output of the construction and deletion trace ("-M"), for the tests that
// count what a call made and destroyed (with Occurrences, Report.h).

#include <functional>
#include <string>

#include "kernel/registry/CoreTypes.h"
#include "support/Report.h"

namespace zk_test {

// Runs f under the trace, then turns the trace off, and returns every byte
// f wrote on standard output.
inline std::string CaptureTraced(const std::function<void()>& f)
{
    g_ZK_TraceNewDelMode = 1;
    std::string out = CaptureStdout(f);
    g_ZK_TraceNewDelMode = 0;
    return out;
}

} // namespace zk_test

#endif
