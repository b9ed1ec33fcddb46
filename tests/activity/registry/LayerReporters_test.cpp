#include "activity/registry/LayerReporters.h"

#include <gtest/gtest.h>

#include "support/LayerReporterCases.h"

// The layer beside the silent kernel: every fatal report closes with the
// kernel's closing line and ends the run with status 1.
TEST(LayerFatalReportersDeathTest, EachFormWritesItsBannerAndTextThenEndsWithStatusOne)
{
    zk_test::LayerReportWorld world;
    std::vector<zk_test::ReportCase> cases = zk_test::LayerFatalReportCases(world);
    // 48 reporters; the advice lines, the null capacity and the largest clock add four cases.
    EXPECT_EQ(cases.size(), 52u);
    for (const zk_test::ReportCase& c : cases) {
        SCOPED_TRACE(c.form);
        EXPECT_EXIT(
            {
                ::zk_test::StdoutToStderr();
                c.report();
            },
            ::testing::ExitedWithCode(1), "^" + ::zk_test::Literal(c.text + zk_test::kReportEnd) + "$");
    }
}

TEST(LayerWarningReporters, PrintOnlyWhileTheirSwitchIsOne)
{
    zk_test::LayerReportWorld world;
    for (const zk_test::WarningReportCase& c : zk_test::LayerWarningCases(world)) {
        for (int off : {0, 2}) {
            *c.on = off;
            EXPECT_EQ(zk_test::CaptureStdout(c.report), "") << c.form << " at " << off;
        }
        *c.on = 1;
        EXPECT_EQ(zk_test::CaptureStdout(c.report), c.text) << c.form;
        *c.on = 0;
    }
}

TEST(LayerWarningReporters, EachSwitchGovernsItsOwnWarnings)
{
    zk_test::LayerReportWorld world;
    gTraceResourceWarnings = 1;
    EXPECT_EQ(zk_test::CaptureStdout([&] { ActivityStillOpenAtSimulationEnd(world.leaf); }), "");
    gTraceResourceWarnings = 0;
    gTraceActivityWarnings = 1;
    EXPECT_EQ(zk_test::CaptureStdout([&] { BadStatusForMobilizationImmobilization(world.res, "immobilisation"); }),
              "");
    gTraceActivityWarnings = 0;
}

TEST(LayerWarningReporters, TextsAreUtf8)
{
    zk_test::LayerReportWorld world;
    gTraceActivityWarnings = 1;
    std::string out = zk_test::CaptureStdout([&] { ActivityStillOpenAtSimulationEnd(world.leaf); });
    gTraceActivityWarnings = 0;
    // "L'activité": the e acute is the two bytes C3 A9.
    EXPECT_EQ(out.substr(0, 16), std::string("\n!!! L'activit\xC3\xA9"));
}

TEST(LayerWarningReporters, CallersTextsAreWrittenAsGiven)
{
    zk_test::LayerReportWorld world;
    gTraceResourceWarnings = 1;
    // An ISO-8859-1 text from a caller stays one byte per letter.
    std::string out =
        zk_test::CaptureStdout([&] { BadStatusForMobilizationImmobilization(world.res, "mobili\xE9"); });
    gTraceResourceWarnings = 0;
    EXPECT_NE(out.find("'mobili\xE9'"), std::string::npos) << out;
}
