#ifndef ZK_TEST_REPORT_H
#define ZK_TEST_REPORT_H

// Helpers for tests of what the kernel writes on standard output.
//
// Reports go to standard output, but a death test matches what its child
// writes on standard error: ZK_EXPECT_FATAL points the child's standard output
// at its standard error before running the statement, and matches the given
// bytes literally (they are escaped into a regular expression), with the exit
// status of a fatal report.

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zk_test {

// Makes the calling process's standard output write to its standard error.
void StdoutToStderr();

// A regular expression that matches the given bytes literally.
std::string Literal(const std::string& bytes);

// The banner line that opens the report named name:
// "============== name ==============".
std::string Banner(const std::string& name);

// The bytes that open a report in its output: a line break, "!!!" and the
// banner of the report named name.
std::string ReportStart(const std::string& name);

// The bytes that close every report.
inline constexpr const char* kReportEnd = "\n!!!============================\n";

// A row of a table of reports.
struct ReportCase {
    const char* form;             // the reporter and its form
    std::function<void()> report; // the call, which ends the run
    std::string text;             // banner and lines, before the closing line
};

// A regular expression that matches the banner of the report named name and,
// anywhere after it, the given bytes.
std::string BannerThen(const std::string& name, const std::string& bytes);

// A pointer as the reports write it: "0" for null, else "%p".
std::string Address(const void* p);

// Runs f and returns every byte it wrote on standard output.
std::string CaptureStdout(const std::function<void()>& f);

// The number of places at which part begins in text.
int Occurrences(const std::string& text, const std::string& part);

// What a statement wrote on each standard stream.
struct StreamsOutput {
    std::string out; // standard output
    std::string err; // standard error
};
// Runs f and returns every byte it wrote on standard output and on standard
// error.
StreamsOutput CaptureStdoutAndStderr(const std::function<void()>& f);

// Reads a whole file as bytes; an absent file gives "".
std::string ReadFile(const std::string& path);

// Path of a file below the project's tests/ folder (golden files).
std::string TestPath(const std::string& relative);

} // namespace zk_test

// The statement must end the process with a fatal report whose output contains
// the given bytes.
#define ZK_EXPECT_FATAL(statement, bytes)                                     \
    EXPECT_EXIT(                                                              \
        {                                                                     \
            ::zk_test::StdoutToStderr();                                      \
            statement;                                                        \
        },                                                                    \
        ::testing::ExitedWithCode(1), ::zk_test::Literal(bytes))

// The statement must end the process, its output ending with the given bytes
// (no closing line after them).
#define ZK_EXPECT_FATAL_ENDING(statement, bytes)                              \
    EXPECT_EXIT(                                                              \
        {                                                                     \
            ::zk_test::StdoutToStderr();                                      \
            statement;                                                        \
        },                                                                    \
        ::testing::ExitedWithCode(1), ::zk_test::Literal(bytes) + "$")

// The statement must end the process with the fatal report named name, whose
// output holds the given bytes after its banner.
#define ZK_EXPECT_FATAL_REPORT(statement, name, bytes)                       \
    EXPECT_EXIT(                                                              \
        {                                                                     \
            ::zk_test::StdoutToStderr();                                      \
            statement;                                                        \
        },                                                                    \
        ::testing::ExitedWithCode(1), ::zk_test::BannerThen(name, bytes))

#endif
