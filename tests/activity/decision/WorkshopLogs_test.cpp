// The workshop built in code (examples/workshop) and the scaled workshop of
// the layer's benchmark at small sizes, run by the decision cycle with every
// log of the layer open from the first date to the last and every trace
// switch on, and once more under the kernel's construction and destruction
// trace: the standard output of the run, addresses masked, is the golden one
// byte for byte, with its choices, dates and instance names. The goldens were
// taken before the decision cycle was made cheaper.

#include <gtest/gtest.h>

#include <string>

#include "activity/registry/LayerOptions.h"
#include "bench/layer/ScaledWorkshop.h"
#include "kernel/engine/Event.h"
#include "kernel/registry/CoreTypes.h"
#include "support/LogGolden.h"
#include "support/PlanWorld.h"
#include "support/Report.h"
#include "support/WorkshopWorld.h"

namespace workshop_logs_test {

// Every log window open from 0 on and every trace switch on while it lives;
// the defaults (every log off) back afterwards. newDelTrace adds the
// kernel's "-M" trace.
class EveryLog {
public:
    explicit EveryLog(bool newDelTrace)
    {
        for (int* w : kBegins)
            *w = 0;
        for (int* w : kEnds)
            *w = Z_INTMAX;
        gTraceResourceWarnings = gTraceActivityWarnings = gTraceActivityLogs = 1;
        g_ZK_TraceNewDelMode = newDelTrace ? 1 : 0;
    }
    ~EveryLog()
    {
        for (int* w : kBegins)
            *w = 0;
        for (int* w : kEnds)
            *w = -1;
        gTraceResourceWarnings = gTraceActivityWarnings = gTraceActivityLogs = 0;
        g_ZK_TraceNewDelMode = 0;
    }
    EveryLog(const EveryLog&) = delete;
    EveryLog& operator=(const EveryLog&) = delete;

private:
    static constexpr int* kBegins[] = {&g_ZA_logUPS_begClock, &g_ZA_logMIL_begClock, &g_ZA_logMILp_begClock,
                                       &g_ZA_logAIL_begClock, &g_ZA_logESA_begClock, &g_ZA_logESAp_begClock};
    static constexpr int* kEnds[] = {&g_ZA_logUPS_endClock, &g_ZA_logMIL_endClock, &g_ZA_logMILp_endClock,
                                     &g_ZA_logAIL_endClock, &g_ZA_logESA_endClock, &g_ZA_logESAp_endClock};
};

class WorkshopLogs : public ::testing::TestWithParam<bool>, protected zk_test::WorkshopWorld {};

TEST_P(WorkshopLogs, TheRunsOutputIsTheGoldenOne)
{
    const bool trace = GetParam();
    std::string out;
    {
        EveryLog logs(trace);
        out = RunPlan();
    }
    ASSERT_EQ(shop->root->GetIntVarValue(ZA_SITUATION), CLOSED);
    zk_test::ExpectGolden(zk_test::MaskedAddresses(out), std::string("activity/decision/golden_logs/workshop") +
                                                             (trace ? "_trace" : "") + ".txt");
}

INSTANTIATE_TEST_SUITE_P(Traces, WorkshopLogs, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "NewDelTrace" : "Logs");
                         });

struct Scaled {
    int jobs;
    int blocks;
    bool newDelTrace;
};

class ScaledWorkshopLogs : public ::testing::TestWithParam<Scaled> {};

// 10 x 1: ten singles in one conjunction at each decision; 4 x 2: two blocks
// deciding at the same dates. (The construction trace is left to the
// workshop above: at these sizes it runs to megabytes.)
TEST_P(ScaledWorkshopLogs, TheRunsOutputIsTheGoldenOne)
{
    const Scaled size = GetParam();
    zk_test::PlanWorld world;
    auto* shop = new scaled_workshop::ScaledWorkshop(size.jobs, size.blocks);
    shop->Start();
    std::string out;
    {
        EveryLog logs(size.newDelTrace);
        out = zk_test::CaptureStdout([] { pCurrentSim->Run(); });
    }
    EXPECT_EQ(shop->NotClosed(), 0);
    delete shop;
    zk_test::ExpectGolden(zk_test::MaskedAddresses(out),
                          "activity/decision/golden_logs/scaled_" + std::to_string(size.jobs) + "x" +
                              std::to_string(size.blocks) + (size.newDelTrace ? "_trace" : "") + ".txt");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScaledWorkshopLogs,
                         ::testing::Values(Scaled{10, 1, false}, Scaled{4, 2, false}),
                         [](const ::testing::TestParamInfo<Scaled>& info) {
                             return std::to_string(info.param.jobs) + "x" + std::to_string(info.param.blocks) +
                                    (info.param.newDelTrace ? "Trace" : "");
                         });

} // namespace workshop_logs_test
