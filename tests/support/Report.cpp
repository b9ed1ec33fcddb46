/*
 * Builds the texts and patterns that tests expect of reports, and captures what a callback writes.
 * Banner supplies the line that ReportStart and BannerThen extend, and Literal escapes the parts
 * that must match exactly. The capture functions flush stdio before and after the callback,
 * because Google Test captures at file descriptor level and buffered bytes would land on the wrong
 * side.
 */
#include "support/Report.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace zk_test {

void StdoutToStderr()
{
    // Text still buffered has to leave first, or it would come out on standard error after dup2.
    fflush(stdout);
    dup2(2, 1);
}

std::string Literal(const std::string& bytes)
{
    std::string rx;
    for (char c : bytes) {
        // These characters are special in an extended regular expression: a.b[0] becomes
        // a\.b\[0\].
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            rx += '\\';
        rx += c;
    }
    return rx;
}

std::string Banner(const std::string& name)
{
    return "============== " + name + " ==============";
}

std::string ReportStart(const std::string& name)
{
    return "\n!!!" + Banner(name);
}

std::string BannerThen(const std::string& name, const std::string& bytes)
{
    // Without REG_NEWLINE, '.' also matches the line breaks in between.
    return Literal(Banner(name)) + ".*" + Literal(bytes);
}

std::string Address(const void* p)
{
    if (p == nullptr)
        return "0";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", p);
    return buffer;
}

std::string CaptureStdout(const std::function<void()>& f)
{
    fflush(stdout);
    ::testing::internal::CaptureStdout();
    f();
    fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

int Occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    // Resuming one byte after each hit counts overlapping places too: aa is found twice in aaa.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

StreamsOutput CaptureStdoutAndStderr(const std::function<void()>& f)
{
    fflush(stdout);
    fflush(stderr);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    f();
    fflush(stdout);
    fflush(stderr);
    StreamsOutput captured;
    captured.err = ::testing::internal::GetCapturedStderr();
    captured.out = ::testing::internal::GetCapturedStdout();
    return captured;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string TestPath(const std::string& relative)
{
    return std::string(ZK_SOURCE_DIR) + "/tests/" + relative;
}

} // namespace zk_test
