/*
 * Checks that setting ZA_TRANSFER_INFORMATION on a transfer activity also writes that activity
 * into constant 30 of the information being set. Three writes go to the same transfer in turn, and
 * both informations are inspected after each one.
 */
#include "activity/monitors/SpecificationMonitorBodies.h"

#include <gtest/gtest.h>

#include "activity/plans/PrimitiveActivity.h"
#include "activity/resources/TransferInformation.h"
#include "support/PlanWorld.h"

namespace specification_monitor_bodies_test {

using zk_test::PlanWorld;

TEST(TransferActivityInformationMonitor, TheInformationSetOnATransferNamesItsActivity)
{
    PlanWorld world;
    auto* transfer = PlanWorld::New<TransferActivity>("t");
    auto* first = new TransferInformation();
    auto* second = new TransferInformation();
    struct Case {
        const char* what;
        TransferInformation* set;
        BasicEntity* firstAttached;
        BasicEntity* secondAttached;
    };
    // Order matters, as each case starts from the links left by the one before. Replacing first by
    // second leaves first still naming the transfer, and the null write changes neither link.
    const Case cases[] = {
        {"attach", first, transfer, nullptr},
        {"replace", second, transfer, transfer},
        {"a null transfer information is stored", nullptr, transfer, transfer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        transfer->SetEntityVarValue(ZA_TRANSFER_INFORMATION, c.set);
        EXPECT_EQ(transfer->GetBasicEntityVarValue(ZA_TRANSFER_INFORMATION), c.set);
        EXPECT_EQ(first->GetBasicEntityConstValue(30), c.firstAttached);
        EXPECT_EQ(second->GetBasicEntityConstValue(30), c.secondAttached);
    }
}

} // namespace specification_monitor_bodies_test
