/*
 * Checks creation of layer entities from their registered names, along with the class tables
 * behind it. A name is turned into a class symbol, the symbol into a metaclass, and the
 * metaclass's instance list shows whether the factory really made and registered an object. The
 * same list of accepted names is then compared with the constructor table, whose rows must agree
 * with the layer's class table. The remaining tests cover the refusals: names the factory does not
 * know, calls made before a simulation exists, and forwarding factories that answer with null or
 * -9.
 */
#include "activity/registry/LayerFactories.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "activity/registry/ActivityLayer.h"
#include "kernel/attributes/Entity.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/MetaClass.h"
#include "activity/registry/LayerTeardown.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

namespace {

// The names a modeller may give the entity factory, as a structure file
// writes them.
const char* const kEntityNames[] = {
    // plans
    "primitiveActivity", "transferActivity", "activityBefore", "activityBeforeAny", "activityMeeting",
    "activityMeetingAny", "activityOverlapping", "activityInclusion", "activityEquality", "activityCostarting",
    "activityCoending", "activityDisjunction", "activityConjunction", "activityIteration", "activityOptional",
    "activityRequired",
    // resources, sets and specifications
    "activitySet", "resourceSet", "resourcePoolDisjunction", "resourcePoolConjunction", "multipleResourcePool",
    "simpleResourcePool", "homogeneousLaborTeam", "singleWorker", "timeAvailabilityConstraint",
    "stateAvailabilityConstraint", "capacityAvailabilityConstraint", "availabilityTimeSlot",
    "recurrentAvailabilityTimetable", "operatedObjectSpecification", "operationSpecification",
    "performerSpecification", "operationResourceSpecification", "transferInformation",
    // operations, decision structure, goals and criteria
    "operation", "unitGranulatedOperation", "intQuantityGranulatedOperation", "floatQuantityGranulatedOperation",
    "timeGranulatedOperation", "unitGranulatedTransferOperation", "intQuantityGranulatedTransferOperation",
    "floatQuantityGranulatedTransferOperation", "manager", "operatingSystem", "controlledSystem",
    "productionSystem", "strategy", "activitiesResourcesBlockSet", "activitiesResourcesBlock",
    "resourceSharingViolationCondition", "activityInconsistencyCondition",
    "activitiesResourcesInconsistentCommitment", "occurrenceDomain", "occurrenceCrossDomain", "goal", "intGoal",
    "floatGoal", "intTarget", "floatTarget", "intAntiTarget", "floatAntiTarget", "criterion",
    "targetUtilityCriterion", "antiTargetUtilityCriterion", "globalTargetCriterion", "globalAntiTargetCriterion",
};

// GoogleTest builds a new fixture for each test, so every test body starts with its own world. The
// tests compare counts taken before and after a call rather than absolute numbers, and so do not
// depend on what the world already holds.
class EntityFactory : public ::testing::Test {
protected:
    zk_test::PlanWorld world;

    // The factory takes a plain char*, hence the cast. The names passed here are string literals,
    // which must not be written to.
    static Entity* New(const char* name) { return C_NewEntityFromString(const_cast<char*>(name)); }
};

TEST_F(EntityFactory, EachNameGivesANewObjectRegisteredInItsClass)
{
    // A name dropped from or added to the list by mistake would otherwise go unnoticed, as the
    // loop tests just what it finds there.
    ASSERT_EQ(sizeof kEntityNames / sizeof kEntityNames[0], 66u);
    for (const char* name : kEntityNames) {
        SCOPED_TRACE(name);
        int c = GetClassSymbol(name);
        // Stops the test before a symbol of 10 or less is used to fetch a metaclass that is
        // dereferenced at once.
        ASSERT_GT(c, 10);
        MetaClass* m = GetMetaClass(c);
        int before = m->InstanceNumber();
        Entity* e = New(name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->ClassId(), c);
        EXPECT_EQ(m->InstanceNumber(), before + 1);
        // A new instance goes to the end of its class's list: with 3 instances before, the count
        // becomes 4 and the object is at index 3.
        EXPECT_EQ(m->Instances()[m->InstanceNumber() - 1], e);
        // A second call makes a second object.
        Entity* again = New(name);
        EXPECT_NE(again, e);
        EXPECT_EQ(m->InstanceNumber(), before + 2);
    }
    // The same check by numeric symbol. The loop above has already made two objects of this class,
    // so units is at least 2, and the old count is the index of the new object.
    int units = GetNumberOfEntities(72);
    Entity* unit = New("unitGranulatedOperation");
    EXPECT_EQ(unit->ClassId(), 72);
    EXPECT_EQ(GetNumberOfEntities(72), units + 1);
    EXPECT_EQ(GetMetaClass(72)->Instances()[units], unit);
}

TEST_F(EntityFactory, AnyOtherNameGivesNull)
{
    // Names must match exactly and in full: a missing last letter, an extra one, a leading space
    // or another case is enough for a refusal.
    const char* others[] = {
        // user-instantiable classes the model's own factory creates
        "activity", "nonPrimitiveActivity", "instructionSet", "resource", "homogeneousAggregatedResource",
        "homogeneousAggregatedCapacitatedResource", "homogeneousAggregatedPerformer",
        "heterogeneousAggregatedResource", "heterogeneousAggregatedPerformer", "heterogeneousLaborTeam",
        "singleResource", "singleCapacitatedResource", "singlePerformer", "singleTool", "singleStock",
        "multipleResourceCapacity", "resourceCapacity", "integerStockCapacity", "availabilityConstraint",
        "standardCapacityAvailabilityConstraint", "inconsistencyCondition", "population", "system", "criterionSet",
        "goalCriterion", "utilityCriterion",
        // classes no model instantiates
        "singleInstructionSet", "instructionSetConjunction", "instructionAllocation", "usageItem",
        "allocatedResourceSet", "allocatedOperationSet", "operatedObject", "nonSpecialOperatedObject",
        // the kernel's own, a name table's text, case, prefixes and extensions
        "entity", "basicEntity", "event", "PRIMITIVE_ACTIVITY", "PrimitiveActivity", "primitiveActivit",
        "primitiveActivityX", "primitive", " primitiveActivity", "", "updateSituationEvent"};
    // Read before and after the refused calls, so that a factory which made an object and still
    // answered null would fail the test.
    int entities = GetEntityCreations(2);
    for (const char* name : others)
        EXPECT_EQ(New(name), nullptr) << name;
    EXPECT_EQ(C_NewEntityFromString(nullptr), nullptr);
    EXPECT_EQ(GetEntityCreations(2), entities);
}

// The table behind the factory and the prototypes: a row per
// user-instantiable layer class, under the class's registered name.
TEST_F(EntityFactory, TheTableHasARowPerUserInstantiableClass)
{
    std::set<std::string> byName(std::begin(kEntityNames), std::end(kEntityNames));
    // Collects the class ids seen in the rows. insert reports false for an id already present,
    // which exposes a class with two rows.
    std::set<int> rowClasses;
    const C_LayerConstructor* rows = C_LayerConstructors();
    for (int i = 0; i < C_LayerConstructorCount(); ++i) {
        const C_LayerConstructor& row = rows[i];
        SCOPED_TRACE(row.name);
        MetaClass* m = GetMetaClass(row.classId);
        ASSERT_NE(m, nullptr);
        EXPECT_STREQ(m->ClassName(), row.name);
        EXPECT_EQ(m->IsUserInstantiable(), 1);
        EXPECT_TRUE(rowClasses.insert(row.classId).second) << "two rows";
        // The flag must be 1 for exactly the rows whose name is in kEntityNames; a
        // user-instantiable class outside that list still has a row, with the flag at 0.
        EXPECT_EQ(row.byName, byName.count(row.name) != 0 ? 1 : 0);
    }
    const C_LayerClass* classes = C_LayerClasses();
    // The opposite direction: the loop above shows that each row's class is user-instantiable,
    // this one that no such layer class lacks a row.
    for (int i = 0; i < C_LAYER_CLASS_COUNT; ++i) {
        const C_LayerClass& k = classes[i];
        EXPECT_EQ(rowClasses.count(k.symbol) != 0, k.userInstantiable == 1) << k.name;
    }
    EXPECT_EQ(C_LayerConstructorCount(), 105);
}

// A model program that creates its entities before its simulation.
TEST(EntityFactoryDeathTest, ObjectsBeforeTheSimulationAreReported)
{
    zk_test::ActivityWorld world(zk_test::ActivityWorld::NO_SIMULATION);
    const char* report = "\n!!!============== SimulationNotYetCreated ==============\n!!! Tentative de création "
                         "d'une entité alors qu'aucune instance de Simulation\n    n'a encore été créée.";
    // Creating one entity and instantiating the classes must both end in the same report when no
    // simulation exists.
    ZK_EXPECT_FATAL(C_NewEntityFromString(const_cast<char*>("primitiveActivity")), report);
    ZK_EXPECT_FATAL(C_InstantiateClassesForCls(), report);
}

TEST(LayerForwardingFactories, KnowNoNameOfTheirOwn)
{
    const char* names[] = {"entitySpec", "descValueSpec", "serialDataFile", "bufferizedDataFile", "event", ""};
    for (const char* n : names) {
        char* name = const_cast<char*>(n);
        EXPECT_EQ(C_NewEntitySpecFromString(name), nullptr) << n;
        EXPECT_EQ(C_NewDescValueSpecFromString(name), nullptr) << n;
        EXPECT_EQ(C_NewSerialDataFileFromString(name), nullptr) << n;
        // For an unknown name the id is -9. The loop below gives that id back to the id factory,
        // so a failed lookup passed on unchecked still ends in null.
        EXPECT_EQ(C_SerialDataFileIdFromString(name), -9) << n;
    }
    for (int id : {-9, 0, 1, 6, 15})
        EXPECT_EQ(C_NewSerialDataFileFromId(id), nullptr) << id;
}

} // namespace
