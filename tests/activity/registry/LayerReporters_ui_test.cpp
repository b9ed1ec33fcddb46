/*
 * Runs each report form of the layer and compares its whole output: a fatal one must end with
 * "ERROR " and exit code 1, a warning must write only while its switch is 1.
 */
#include "activity/registry/LayerReporters.h"

#include <gtest/gtest.h>

#include "support/LayerReporterCases.h"

// The layer beside the interactive kernel: the same texts, closed by the
// interactive kernel's "ERROR " line.
TEST(LayerFatalReportersInteractiveDeathTest, EachFormWritesItsBannerAndTextThenError)
{
    zk_test::LayerReportWorld world;
    for (const zk_test::ReportCase& c : zk_test::LayerFatalReportCases(world)) {
        SCOPED_TRACE(c.form);
        // The death test matches only the child's stderr, so the child redirects its stdout there
        // before reporting; the anchors refuse extra text on either side.
        EXPECT_EXIT(
            {
                ::zk_test::StdoutToStderr();
                c.report();
            },
            ::testing::ExitedWithCode(1), "^" + ::zk_test::Literal(c.text + "ERROR \n") + "$");
    }
}

TEST(LayerWarningReportersInteractive, WarnTheSameWay)
{
    zk_test::LayerReportWorld world;
    for (const zk_test::WarningReportCase& c : zk_test::LayerWarningCases(world)) {
        *c.on = 0;
        // At 0 not even a banner may appear.
        EXPECT_EQ(zk_test::CaptureStdout(c.report), "") << c.form;
        *c.on = 1;
        EXPECT_EQ(zk_test::CaptureStdout(c.report), c.text) << c.form;
        *c.on = 0;
    }
}
