/*
 * Installs the activity layer in a program that runs the interactive kernel and samples the table
 * sizes, a name, a class lookup, an ancestry and a reserved id.
 */
#include "activity/registry/ActivityLayer.h"

#include <gtest/gtest.h>

#include "kernel/build/Build.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "support/ActivityWorld.h"

// The layer loaded beside the interactive kernel installs the same way.
TEST(LayerInstallationInteractive, FillsTheInteractiveKernelsTablesAndRegistry)
{
    // Stops at once if the program was linked with the other kernel, where the checks below would
    // prove nothing.
    ASSERT_EQ(gZK_Interactive, 1);
    zk_test::ActivityWorld world(zk_test::ActivityWorld::NO_SIMULATION);
    EXPECT_EQ(gClassIdToCharTabSize, 196);
    EXPECT_EQ(gDescIdToCharTabSize, 232);
    EXPECT_EQ(gMethodIdToCharTabSize, 161);
    EXPECT_EQ(gArgumentIdToCharTabSize, 91);
    EXPECT_STREQ(ClassIdToString(93), "HETEROGENEOUS_LABOR_TEAM");
    EXPECT_EQ(GetClassSymbol("heterogeneousLaborTeam"), 93);
    EXPECT_EQ(IsDescendantOf(93, 81), 1);
    EXPECT_EQ(g_ZK_ReservedUserMethodId, 160);
}
