#include "support/Report.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace zk_test {

void StdoutToStderr()
{
    fflush(stdout);
    dup2(2, 1);
}

std::string Literal(const std::string& bytes)
{
    std::string rx;
    for (char c : bytes) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            rx += '\\';
        rx += c;
    }
    return rx;
}

std::string CaptureStdout(const std::function<void()>& f)
{
    fflush(stdout);
    ::testing::internal::CaptureStdout();
    f();
    fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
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
