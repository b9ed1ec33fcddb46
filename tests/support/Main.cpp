// main() of every test program: GoogleTest's, plus a listener that keeps the
// death-test naming convention honest.
//
// CTest discovers the tests whose suite is named *DeathTest apart and runs
// them without leak checking (their child process ends mid-run, with whatever
// it had allocated); every other test keeps leak checking. A death test
// outside such a suite would be leak-checked in a child that never cleans up,
// and a test inside one that forks nothing would lose its leak checking, so
// both fail here.
//
// Death tests fork (GoogleTest's default "fast" style), and fork() runs the
// handlers registered with pthread_atfork; system() and popen() spawn
// without them, so the test programs that run other programs count nothing.
// The "threadsafe" style starts its child without fork() and is not counted:
// the tests keep the default.

#include <gtest/gtest.h>
#include <pthread.h>

#include <string>

namespace {

// Forks since the current test started; written by the parent only.
int gForks = 0;

void CountFork()
{
    ++gForks;
}

// Whether a suite name follows the convention: "SuiteDeathTest", the typed
// "SuiteDeathTest/0" or the parameterized "Prefix/SuiteDeathTest".
bool IsDeathSuite(std::string suite)
{
    // A typed suite carries its type index after the last '/'.
    size_t slash = suite.rfind('/');
    if (slash != std::string::npos && slash + 1 < suite.size() &&
        suite.find_first_not_of("0123456789", slash + 1) == std::string::npos)
        suite.erase(slash);
    const std::string tag = "DeathTest";
    return suite.size() >= tag.size() &&
           suite.compare(suite.size() - tag.size(), tag.size(), tag) == 0;
}

class DeathSuiteNames : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { gForks = 0; }

    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        // A skipped test (a server the run does not have) forked nothing on
        // purpose: the convention is checked on tests that ran.
        if (::testing::internal::InDeathTestChild() || test.result()->Skipped())
            return;
        bool death = IsDeathSuite(test.test_suite_name());
        if (gForks > 0 && !death)
            ADD_FAILURE() << "this test runs a death test: its suite must be named *DeathTest "
                             "(docs/architecture.md), so that it runs without leak checking";
        if (gForks == 0 && death)
            ADD_FAILURE() << "this test runs no death test: its suite must not be named "
                             "*DeathTest (docs/architecture.md), so that it keeps leak checking";
    }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    pthread_atfork(&CountFork, nullptr, nullptr);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DeathSuiteNames);
    return RUN_ALL_TESTS();
}
