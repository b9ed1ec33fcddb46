#include "kernel/registry/CoreException.h"

#include "support/Report.h"

TEST(ExitOnException, InteractiveBuildWritesErrorAndAFlushedNewline)
{
    EXPECT_EXIT({
        ::zk_test::StdoutToStderr();
        ReportBanner("Demo");
        exitOnException(Z_EXIT_FAILURE);
    }, ::testing::ExitedWithCode(1),
       ::zk_test::Literal("\n!!!============== Demo ==============ERROR \n"));
}
