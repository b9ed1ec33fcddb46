/*
 * Checks the same reporters in the interactive build, where a fatal report closes with "ERROR "
 * and a newline instead of the rule line. The shared cases supply the texts, so a changed message
 * is edited once for both builds. Warnings get no closing and must match the same bytes here.
 */
#include "kernel/registry/CoreException.h"

#include "support/Report.h"

TEST(ExitOnExceptionDeathTest, InteractiveBuildWritesErrorAndAFlushedNewline)
{
    EXPECT_EXIT({
        ::zk_test::StdoutToStderr();
        ReportBanner("Demo");
        exitOnException(Z_EXIT_FAILURE);
    }, ::testing::ExitedWithCode(1),
       ::zk_test::Literal("\n!!!============== Demo ==============ERROR \n"));
}

// --- reporters about classes, the registry and the structure of entities ---

#include "CoreExceptionCases.h"

TEST(FatalReportersDeathTest, EachFormWritesItsLinesThenErrorAndEndsWithStatusOne)
{
    zk_test::ReportWorld world;
    for (const zk_test::ReportCase& c : zk_test::FatalReportCases(world)) {
        SCOPED_TRACE(c.form);
        // ERROR follows the text directly, whereas the rule line of the silent build brings its
        // own leading newline.
        EXPECT_EXIT(
            {
                ::zk_test::StdoutToStderr();
                c.report();
            },
            ::testing::ExitedWithCode(1), ::zk_test::Literal(c.text + "ERROR \n") + "$");
    }
}

TEST(WarningReporters, InteractiveBuildWarnsTheSameWay)
{
    zk_test::ReportWorld world;
    for (const zk_test::WarningCase& c : zk_test::WarningCases(world)) {
        g_ZK_TraceWarnings = 0;
        EXPECT_EQ(zk_test::CaptureStdout(c.report), "") << c.form;
        g_ZK_TraceWarnings = 1;
        EXPECT_EQ(zk_test::CaptureStdout(c.report), c.text) << c.form;
    }
}
