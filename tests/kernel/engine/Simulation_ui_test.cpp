// In the interactive kernel, a tie is never warned about.

#include <gtest/gtest.h>

#include "support/Report.h"
#include "RunLoopFixture_test.h"

using namespace zk_engine_test;

namespace {

class SimulationAgendaUi : public EngineTest {};

TEST_F(SimulationAgendaUi, NoTieWarningEvenUnderWarn)
{
    g_ZK_TraceWarnings = 1;
    pCurrentSim->InsertInAgendaEvents(Execution(Discrete("A"), 5));
    std::string out = zk_test::CaptureStdout([] { pCurrentSim->InsertInAgendaEvents(Execution(Discrete("B"), 5)); });
    // (Processes without an entity warn about that under "-Warn"; the tie
    // warning itself is absent.)
    EXPECT_EQ(out.find("Attention"), std::string::npos);
    EXPECT_EQ(pCurrentSim->AgendaEventSize(), 2);
    g_ZK_TraceWarnings = 0;
}

} // namespace
