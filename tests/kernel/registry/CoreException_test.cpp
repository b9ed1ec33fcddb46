#include "kernel/registry/CoreException.h"

#include "support/Report.h"

TEST(ExitOnException, SilentBuildWritesTheRuleLineAndEndsWithTheStatusGiven)
{
    EXPECT_EXIT({
        ::zk_test::StdoutToStderr();
        ReportBanner("Demo");
        exitOnException(Z_EXIT_FAILURE);
    }, ::testing::ExitedWithCode(1),
       ::zk_test::Literal("\n!!!============== Demo ==============\n!!!============================\n"));
}

TEST(ReportAddress, WritesNullAsZeroAndOthersInHexadecimal)
{
    int x = 0;
    EXPECT_EQ(zk_test::CaptureStdout([] { ReportAddress(nullptr); }), "0");
    std::string text = zk_test::CaptureStdout([&] { ReportAddress(&x); });
    EXPECT_EQ(text.substr(0, 2), "0x");
}
