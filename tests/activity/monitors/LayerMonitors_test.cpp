/*
 * Checks the monitor globals of the activity layer: null at program start, then created by
 * C_DefineMonitors with the expected names, watched types and order. The layer's own macro table
 * is expanded into a list of records, which is compared row by row with a table written out by
 * hand. Since the globals outlive a test, the check for null runs in a new process of the same
 * program. Other tests may have registered monitors earlier, so registrations are counted from the
 * size found before the call.
 */
#include "activity/monitors/LayerMonitors.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/ActivityWorld.h"

namespace {

// One monitor global as the layer's table gives it: its name and the value
// type of the descriptors it watches (VOID for the two structure monitors).
struct ExpectedMonitor {
    // Rows must stand in the order of ZA_LAYER_MONITORS, because the two are compared by index. A
    // monitor added to the layer needs its row here at the same place, and a value monitor also
    // shifts the 30 and 29 used further down.
    const char* global;
    const char* name;
    ValueTypeId watches;
};

// clang-format off
const ExpectedMonitor kExpectedMonitors[] = {
    {"SingleStockElementTabMonitor", "singleStockElementTab", VOID},
    {"NonPrimitiveActivityElementTabMonitor", "nonPrimitiveActivityElementTab", VOID},
    {"ActivityReadyToRunMonitor", "activityReadyToRun", INT},
    {"PrimitiveActivitySpecificationMonitor", "primitiveActivitySpecification", P_ENTITY},
    {"PrimitiveActivityOperationSpecificationMonitor", "primitiveActivityOperationSpecification", P_ENTITY},
    {"OperationSituationMonitor", "operationSituation", INT},
    {"OperationActivityClosingThresholdMonitor", "operationActivityClosingThreshold", FLOAT},
    {"OperationPercentAchievedMonitor", "operationPercentAchieved", FLOAT},
    {"OperationRequiredResourcesMonitor", "operationRequiredResources", ENTITY_TAB},
    {"CoengagementItemResourceIdMonitor", "coengagementItemResourceId", INT},
    {"ActivityMinBegDateMonitor", "activityMinBegDate", INT},
    {"ActivityMaxBegDateMonitor", "activityMaxBegDate", INT},
    {"ActivityMinEndDateMonitor", "activityMinEndDate", INT},
    {"ActivityMaxEndDateMonitor", "activityMaxEndDate", INT},
    {"ActivityIterationMinNumberOfReplicationsMonitor", "activityIterationMinNumberOfReplications", INT},
    {"ActivityIterationMaxNumberOfReplicationsMonitor", "activityIterationMaxNumberOfReplications", INT},
    {"PrimitiveActivityOperationClassIdMonitor", "primitiveActivityOperationClassId", INT},
    {"PrimitiveActivityOperationClassNameMonitor", "primitiveActivityOperationClassName", STRING},
    {"ResourceAvailabilityStatusMonitor", "resourceAvailabilityStatus", INT},
    {"SpecificationReferenceClassIdMonitor", "specificationReferenceClassId", INT},
    {"SpecificationReferenceClassNameMonitor", "specificationReferenceClassName", STRING},
    {"SpecificationReferentEntityMonitor", "specificationReferentEntity", P_ENTITY},
    {"SpecificationOperationClassIdMonitor", "specificationOperationClassId", INT},
    {"SpecificationOperationClassNameMonitor", "specificationOperationClassName", STRING},
    {"IntegerStockCapacityIntCurrentLevelMonitor", "integerStockCapacityIntCurrentLevelMonitor", INT},
    {"FloatStockCapacityFloatCurrentLevelMonitor", "floatStockCapacityFloatCurrentLevelMonitor", FLOAT},
    {"PrimitiveActivityGoalListMonitor", "primitiveActivityGoalListMonitor", ENTITY_TAB},
    {"CriterionWeightMonitor", "criterionWeightMonitor", FLOAT},
    {"CriterionSetWeightMonitor", "criterionSetWeightMonitor", FLOAT},
    {"GoalActivityActionModeMonitor", "goalActivityActionModeMonitor", INT},
    {"TransferActivityInformationMonitor", "transferActivityInformationMonitor", P_ENTITY},
    {"InconsistencyConditionEntityClassIdMonitor", "inconsistencyConditionEntityClassIdMonitor", INT},
};
// clang-format on

ValueTypeId WatchedTypeOf(const StructureMonitor*)
{
    return VOID;
}
// The declared type of each global selects the overload at compile time, so one macro serves both
// kinds of monitor. Value monitors answer with their descriptor type; structure monitors have none
// and answer VOID.
ValueTypeId WatchedTypeOf(const DescValueMonitor* m)
{
    return m->DescriptorType();
}

// The globals as the layer exports them, with their names and what they
// point at (structure monitors and value monitors apart).
struct MonitorGlobal {
    const char* global;
    // Null as long as the monitor itself is null.
    const char* name;
    const void* monitor;
    ValueTypeId watches;
};

std::vector<MonitorGlobal> LayerMonitorGlobals()
{
    std::vector<MonitorGlobal> all;
// Expanded once per table entry. #Global turns the variable's name into text, and the null tests
// allow the list to be built before the monitors are defined, as the fresh process does.
#define ZA_TEST_MONITOR_GLOBAL(Global, Class, Name)                                                        \
    all.push_back({#Global, Global != nullptr ? Global->ClassName() : nullptr, Global,                     \
                   Global == nullptr ? VOID : WatchedTypeOf(Global)});
    ZA_LAYER_MONITORS(ZA_TEST_MONITOR_GLOBAL)
#undef ZA_TEST_MONITOR_GLOBAL
    return all;
}

} // namespace

class LayerMonitors : public ::testing::Test {
protected:
    zk_test::ActivityWorld world{zk_test::ActivityWorld::NO_SIMULATION};
};

namespace {

// Runs the current test alone in a fresh run of this program, with
// ZA_FRESH_PROCESS set, and answers its exit status (0: passed).
int RunCurrentTestInAFreshProcess()
{
    // Suite and test name together form a filter that matches just the running test, so the child
    // repeats nothing else.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    // On Linux this path leads to the running executable, wherever it was started from. It is an
    // array, and the filter is passed by its first character, because argv takes pointers to
    // non-const char.
    char program[] = "/proc/self/exe";
    char* argv[] = {program, &filter[0], nullptr};
    // Set before the spawn because the child receives environ as it is at that moment, and removed
    // afterwards so that this process does not take itself for the child.
    setenv("ZA_FRESH_PROCESS", "1", 1);
    pid_t child = -1;
    int spawned = posix_spawn(&child, program, nullptr, nullptr, argv, environ);
    unsetenv("ZA_FRESH_PROCESS");
    // A failed spawn, a failed wait and a child killed by a signal all answer -1, which the caller
    // cannot mistake for the 0 of a passed test.
    int status = -1;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

// What the globals hold at load, before any test of this program defined
// them: asked of a fresh process, so that the answer does not depend on the
// tests run before in this one.
TEST_F(LayerMonitors, TheGlobalsAreNullUntilDefined)
{
    // The parent takes this branch: it lets the child judge and returns. The child finds the
    // variable set and goes on to the loop; without this test it would start a further process,
    // and so on without end.
    if (getenv("ZA_FRESH_PROCESS") == nullptr) {
        EXPECT_EQ(RunCurrentTestInAFreshProcess(), 0);
        return;
    }
    // The fixture's world already exists here, so this also shows that building it defines none of
    // the monitors.
    for (const MonitorGlobal& g : LayerMonitorGlobals())
        EXPECT_EQ(g.monitor, nullptr) << g.global;
}

TEST_F(LayerMonitors, DefiningCreatesEachMonitorWithItsNameAndClassInTableOrder)
{
    int valueMonitorsBefore = DescValueMonitor::mpInstanceTab.size();
    C_DefineMonitors();
    std::vector<MonitorGlobal> globals = LayerMonitorGlobals();
    // An assertion rather than an expectation, because the loop uses one index for both tables and
    // would run past the shorter one.
    ASSERT_EQ(globals.size(), std::size(kExpectedMonitors));
    for (size_t i = 0; i < globals.size(); ++i) {
        SCOPED_TRACE(kExpectedMonitors[i].global);
        EXPECT_STREQ(globals[i].global, kExpectedMonitors[i].global);
        // Stops before the name is compared, which would be null too.
        ASSERT_NE(globals[i].monitor, nullptr);
        EXPECT_STREQ(globals[i].name, kExpectedMonitors[i].name);
        EXPECT_EQ(globals[i].watches, kExpectedMonitors[i].watches);
    }
    // Registered with the kernel's monitors (which delete them at teardown),
    // in table order.
    ASSERT_EQ(DescValueMonitor::mpInstanceTab.size(), valueMonitorsBefore + 30);
    // Of the 32 rows the first two are structure monitors, kept in a table of their own. That
    // leaves 30 value monitors, from the old size up to the old size + 29.
    EXPECT_EQ(DescValueMonitor::mpInstanceTab[valueMonitorsBefore], ActivityReadyToRunMonitor);
    EXPECT_EQ(DescValueMonitor::mpInstanceTab[valueMonitorsBefore + 29], InconsistencyConditionEntityClassIdMonitor);
    ASSERT_NE(StructureMonitor::mpInstanceTab, nullptr);
    // Presence is checked before order: a negative position for a monitor not found would
    // otherwise pass the comparison below.
    EXPECT_GE(StructureMonitor::mpInstanceTab->position(SingleStockElementTabMonitor), 0);
    EXPECT_LT(StructureMonitor::mpInstanceTab->position(SingleStockElementTabMonitor),
              StructureMonitor::mpInstanceTab->position(NonPrimitiveActivityElementTabMonitor));
}

TEST_F(LayerMonitors, DefiningAgainRepointsTheGlobalsAtANewSet)
{
    C_DefineMonitors();
    // The first pointers are saved because the second call overwrites the globals.
    IntDescValueMonitor* first = ActivityMinBegDateMonitor;
    StructureMonitor* firstStock = SingleStockElementTabMonitor;
    C_DefineMonitors();
    EXPECT_NE(ActivityMinBegDateMonitor, first);
    EXPECT_NE(SingleStockElementTabMonitor, firstStock);
    EXPECT_STREQ(ActivityMinBegDateMonitor->ClassName(), "activityMinBegDate");
    // The first set stays registered until the teardown deletes it.
    EXPECT_GE(DescValueMonitor::mpInstanceTab.position(first), 0);
}
