/*
 * Turns class names into new entities, processes and events, on top of the kernel's own factories.
 * Those three factories ask the kernel first and, when it answers null, walk a constant table that
 * pairs a name with a small function calling `new`. The entity table has a second use:
 * C_LayerConstructors and C_LayerConstructorCount expose all its rows, including those the entity
 * factory refuses to create by name. The remaining five functions hand their argument to the
 * kernel and return its answer. The tables never change after load, so the factories need no
 * set-up call before their first use.
 */
#include "activity/registry/LayerFactories.h"

#include <cstring>

#include "activity/decision/Criterion.h"
#include "activity/decision/CriterionSet.h"
#include "activity/decision/DecisionEvents.h"
#include "activity/decision/DecisionProcesses.h"
#include "activity/decision/DecisionStructure.h"
#include "activity/decision/Goal.h"
#include "activity/decision/InconsistencyConditions.h"
#include "activity/decision/Operation.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/plans/RelationActivities.h"
#include "activity/resources/ActivitySet.h"
#include "activity/resources/AggregatedResource.h"
#include "activity/resources/AvailabilityConstraint.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/ResourceCapacity.h"
#include "activity/resources/ResourceSet.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Specifications.h"
#include "activity/resources/Timetables.h"
#include "activity/resources/TransferInformation.h"
#include "kernel/registry/FactoryHooks.h"

namespace {

// One row per name the factory knows, the object made by its constructor
// without arguments.
template <class T>
struct FactoryRow {
    // Compared with strcmp, so it must be a terminated string; the rows below hold literals, which
    // live as long as the program.
    const char* name;
    // A plain function pointer, since C++ gives no way to take the address of a constructor.
    // Nothing is built until a lookup matches and calls it.
    T* (*make)();
};

// Gives constructors of different classes one function type, so that they fit in one table. A
// function returning T* could not stand in a row that expects a function returning Base*, even
// when T derives from Base; the conversion has to happen inside, on the returned pointer.
template <class Base, class T>
Base* Make()
{
    // The implicit conversion to Base* compiles only if T derives publicly and unambiguously from
    // Base, so a row naming a class of the wrong family is rejected at build time.
    return new T();
}

// Linear search shared by the process and event factories. N is deduced from the array itself, so
// a row added to a table is searched without a count to update. The name must not be null, because
// strcmp would read through it; both callers test for that first.
template <class T, int N>
T* FromTable(const FactoryRow<T> (&rows)[N], const char* name)
{
    // The first match wins. A second row with the same name would never be reached, so names must
    // stay distinct within a table.
    for (const FactoryRow<T>& row : rows)
        if (std::strcmp(row.name, name) == 0)
            return row.make();
    // Null means only that no row has the name; nothing has been constructed on this path.
    return nullptr;
}

// The Base argument is written out as Process in each row because it appears only in the return
// type of Make, where it cannot be deduced from a call. Row order has no effect on the result, as
// the names differ.
const FactoryRow<Process> kProcesses[] = {
    {"resourceImmobilizationProcess", Make<Process, ResourceImmobilizationProcess>},
    {"resourceMobilizationProcess", Make<Process, ResourceMobilizationProcess>},
};

// A new event class becomes creatable by name through a row here alone; C_NewEventFromString needs
// no change.
const FactoryRow<Event> kEvents[] = {
    {"updateSituationEvent", Make<Event, UpdateSituationEvent>},
    {"makeInstructionListEvent", Make<Event, MakeInstructionListEvent>},
    {"actInstructionListEvent", Make<Event, ActInstructionListEvent>},
    {"proceedOperationEvent", Make<Event, ProceedOperationEvent>},
    {"resourceImmobilizationEvent", Make<Event, ResourceImmobilizationEvent>},
    {"resourceMobilizationEvent", Make<Event, ResourceMobilizationEvent>},
};

// The counterpart of Make with the base fixed to Entity, which keeps the long entity table to one
// template argument per row. Its type matches the make field of C_LayerConstructor.
template <class T>
Entity* MakeEntity()
{
    // Each call gives a separate object; no instance is kept or shared here.
    return new T();
}

// The layer's user-instantiable classes, in the order of their class-file
// prototypes (C_InstantiateClassesForCls). Each constructor sets its
// object's class, registers it in that class's instance table and equips
// its attributes.
// clang-format off
const C_LayerConstructor kConstructors[] = {
    {"occurrenceDomain", 136, MakeEntity<OccurrenceDomain>, 1},
    {"occurrenceCrossDomain", 137, MakeEntity<OccurrenceCrossDomain>, 1},
    {"inconsistencyCondition", 132, MakeEntity<InconsistencyCondition>, 0},
    {"activityInconsistencyCondition", 134, MakeEntity<ActivityInconsistencyCondition>, 1},
    {"resourceSharingViolationCondition", 133, MakeEntity<ResourceSharingViolationCondition>, 1},
    {"activitiesResourcesInconsistentCommitment", 135, MakeEntity<ActivitiesResourcesInconsistentCommitment>, 1},
    {"operatedObjectSpecification", 61, MakeEntity<OperatedObjectSpecification>, 1},
    {"operationSpecification", 62, MakeEntity<OperationSpecification>, 1},
    {"operationResourceSpecification", 64, MakeEntity<OperationResourceSpecification>, 1},
    {"performerSpecification", 63, MakeEntity<PerformerSpecification>, 1},
    {"availabilityConstraint", 125, MakeEntity<AvailabilityConstraint>, 0},
    {"timeAvailabilityConstraint", 126, MakeEntity<TimeAvailabilityConstraint>, 1},
    {"stateAvailabilityConstraint", 127, MakeEntity<StateAvailabilityConstraint>, 1},
    {"capacityAvailabilityConstraint", 128, MakeEntity<CapacityAvailabilityConstraint>, 1},
    {"standardCapacityAvailabilityConstraint", 129, MakeEntity<StandardCapacityAvailabilityConstraint>, 0},
    {"availabilityTimeSlot", 130, MakeEntity<AvailabilityTimeSlot>, 1},
    {"recurrentAvailabilityTimetable", 131, MakeEntity<RecurrentAvailabilityTimetable>, 1},
    {"resource", 81, MakeEntity<Resource>, 0},
    {"singleResource", 94, MakeEntity<SingleResource>, 0},
    {"singleDiscreteStateResource", 95, MakeEntity<SingleDiscreteStateResource>, 0},
    {"singleDiscreteStateReusableResource", 96, MakeEntity<SingleDiscreteStateReusableResource>, 0},
    {"singleDiscreteStateConsumableResource", 97, MakeEntity<SingleDiscreteStateConsumableResource>, 0},
    {"singleCapacitatedResource", 98, MakeEntity<SingleCapacitatedResource>, 0},
    {"singleCapacitatedReusableResource", 99, MakeEntity<SingleCapacitatedReusableResource>, 0},
    {"singleCapacitatedConsumableResource", 100, MakeEntity<SingleCapacitatedConsumableResource>, 0},
    {"homogeneousAggregatedResource", 82, MakeEntity<HomogeneousAggregatedResource>, 0},
    {"homogeneousAggregatedDiscreteStateResource", 83, MakeEntity<HomogeneousAggregatedDiscreteStateResource>, 0},
    {"homogeneousAggregatedDiscreteStateReusableResource", 84, MakeEntity<HomogeneousAggregatedDiscreteStateReusableResource>, 0},
    {"homogeneousAggregatedDiscreteStateConsumableResource", 85, MakeEntity<HomogeneousAggregatedDiscreteStateConsumableResource>, 0},
    {"homogeneousAggregatedCapacitatedResource", 86, MakeEntity<HomogeneousAggregatedCapacitatedResource>, 0},
    {"homogeneousAggregatedCapacitatedReusableResource", 87, MakeEntity<HomogeneousAggregatedCapacitatedReusableResource>, 0},
    {"homogeneousAggregatedCapacitatedConsumableResource", 88, MakeEntity<HomogeneousAggregatedCapacitatedConsumableResource>, 0},
    {"homogeneousAggregatedPerformer", 89, MakeEntity<HomogeneousAggregatedPerformer>, 0},
    {"homogeneousLaborTeam", 90, MakeEntity<HomogeneousLaborTeam>, 1},
    {"heterogeneousAggregatedResource", 91, MakeEntity<HeterogeneousAggregatedResource>, 0},
    {"heterogeneousAggregatedPerformer", 92, MakeEntity<HeterogeneousAggregatedPerformer>, 0},
    {"heterogeneousLaborTeam", 93, MakeEntity<HeterogeneousLaborTeam>, 0},
    {"singleStock", 104, MakeEntity<SingleStock>, 0},
    {"singlePerformer", 101, MakeEntity<SinglePerformer>, 0},
    {"singleWorker", 102, MakeEntity<SingleWorker>, 1},
    {"singleTool", 103, MakeEntity<SingleTool>, 0},
    {"resourceSet", 47, MakeEntity<ResourceSet>, 1},
    {"resourcePoolDisjunction", 48, MakeEntity<ResourcePoolDisjunction>, 1},
    {"resourcePoolConjunction", 49, MakeEntity<ResourcePoolConjunction>, 1},
    {"multipleResourcePool", 50, MakeEntity<MultipleResourcePool>, 1},
    {"simpleResourcePool", 51, MakeEntity<SimpleResourcePool>, 1},
    {"resourceCapacity", 113, MakeEntity<ResourceCapacity>, 0},
    {"multipleResourceCapacity", 112, MakeEntity<MultipleResourceCapacity>, 0},
    {"integerResourceCapacity", 114, MakeEntity<IntegerResourceCapacity>, 0},
    {"floatResourceCapacity", 115, MakeEntity<FloatResourceCapacity>, 0},
    {"integerStockCapacity", 117, MakeEntity<IntegerStockCapacity>, 0},
    {"floatStockCapacity", 118, MakeEntity<FloatStockCapacity>, 0},
    {"operation", 71, MakeEntity<Operation>, 1},
    {"unitGranulatedOperation", 72, MakeEntity<UnitGranulatedOperation>, 1},
    {"intQuantityGranulatedOperation", 73, MakeEntity<IntQuantityGranulatedOperation>, 1},
    {"floatQuantityGranulatedOperation", 74, MakeEntity<FloatQuantityGranulatedOperation>, 1},
    {"timeGranulatedOperation", 75, MakeEntity<TimeGranulatedOperation>, 1},
    {"unitGranulatedTransferOperation", 76, MakeEntity<UnitGranulatedTransferOperation>, 1},
    {"intQuantityGranulatedTransferOperation", 77, MakeEntity<IntQuantityGranulatedTransferOperation>, 1},
    {"floatQuantityGranulatedTransferOperation", 78, MakeEntity<FloatQuantityGranulatedTransferOperation>, 1},
    {"activity", 11, MakeEntity<Activity>, 0},
    {"primitiveActivity", 12, MakeEntity<PrimitiveActivity>, 1},
    {"transferActivity", 13, MakeEntity<TransferActivity>, 1},
    {"transferInformation", 65, MakeEntity<TransferInformation>, 1},
    {"nonPrimitiveActivity", 14, MakeEntity<NonPrimitiveActivity>, 0},
    {"activityRequired", 28, MakeEntity<ActivityRequired>, 1},
    {"activityBefore", 15, MakeEntity<ActivityBefore>, 1},
    {"activityBeforeAny", 17, MakeEntity<ActivityBeforeAny>, 1},
    {"activityMeeting", 16, MakeEntity<ActivityMeeting>, 1},
    {"activityMeetingAny", 18, MakeEntity<ActivityMeetingAny>, 1},
    {"activityOverlapping", 19, MakeEntity<ActivityOverlapping>, 1},
    {"activityInclusion", 20, MakeEntity<ActivityInclusion>, 1},
    {"activityCostarting", 22, MakeEntity<ActivityCostarting>, 1},
    {"activityCoending", 23, MakeEntity<ActivityCoending>, 1},
    {"activityEquality", 21, MakeEntity<ActivityEquality>, 1},
    {"activityConjunction", 25, MakeEntity<ActivityConjunction>, 1},
    {"activityDisjunction", 24, MakeEntity<ActivityDisjunction>, 1},
    {"activityIteration", 26, MakeEntity<ActivityIteration>, 1},
    {"activityOptional", 27, MakeEntity<ActivityOptional>, 1},
    {"activitySet", 30, MakeEntity<ActivitySet>, 1},
    {"instructionSet", 31, MakeEntity<InstructionSet>, 0},
    {"system", 161, MakeEntity<System>, 0},
    {"productionSystem", 166, MakeEntity<ProductionSystem>, 1},
    {"operatingSystem", 164, MakeEntity<OperatingSystem>, 1},
    {"controlledSystem", 165, MakeEntity<ControlledSystem>, 1},
    {"manager", 163, MakeEntity<Manager>, 1},
    {"strategy", 171, MakeEntity<Strategy>, 1},
    {"activitiesResourcesBlockSet", 172, MakeEntity<ActivitiesResourcesBlockSet>, 1},
    {"activitiesResourcesBlock", 173, MakeEntity<ActivitiesResourcesBlock>, 1},
    {"goal", 181, MakeEntity<Goal>, 1},
    {"intGoal", 182, MakeEntity<IntGoal>, 1},
    {"floatGoal", 183, MakeEntity<FloatGoal>, 1},
    {"intTarget", 184, MakeEntity<IntTarget>, 1},
    {"floatTarget", 185, MakeEntity<FloatTarget>, 1},
    {"intAntiTarget", 186, MakeEntity<IntAntiTarget>, 1},
    {"floatAntiTarget", 187, MakeEntity<FloatAntiTarget>, 1},
    {"criterion", 188, MakeEntity<Criterion>, 1},
    {"goalCriterion", 190, MakeEntity<GoalCriterion>, 0},
    {"globalTargetCriterion", 194, MakeEntity<GlobalTargetCriterion>, 1},
    {"globalAntiTargetCriterion", 195, MakeEntity<GlobalAntiTargetCriterion>, 1},
    {"utilityCriterion", 191, MakeEntity<UtilityCriterion>, 0},
    {"targetUtilityCriterion", 192, MakeEntity<TargetUtilityCriterion>, 1},
    {"antiTargetUtilityCriterion", 193, MakeEntity<AntiTargetUtilityCriterion>, 1},
    {"criterionSet", 189, MakeEntity<CriterionSet>, 0},
    {"population", 143, MakeEntity<Population>, 0},
};
// clang-format on

} // namespace

// Gives access to every row whatever its byName value, so a caller that wants only the names known
// to C_NewEntityFromString must test that field itself.
const C_LayerConstructor* C_LayerConstructors()
{
    // The array decays to a pointer to its first row and loses its length, hence the separate
    // count function. The storage is static: the pointer stays valid for the whole run and must
    // not be freed.
    return kConstructors;
}

// Valid indexes into C_LayerConstructors() run from 0 to this value minus 1.
int C_LayerConstructorCount()
{
    // The division works only where the array type is visible, as here; applied to the pointer
    // from C_LayerConstructors it would measure a pointer instead. Being computed, the count
    // follows the table when rows are added or removed.
    return static_cast<int>(sizeof kConstructors / sizeof kConstructors[0]);
}

// A row is not enough for a class to be created here: its byName must be 1. For instance, when the
// kernel answers null, "singleWorker" (byName 1) gives a new SingleWorker, while "singleTool"
// (byName 0) matches no usable row and gives null.
Entity* C_NewEntityFromString(char* className)
{
    // Asking the kernel first gives its names precedence: a layer row bearing a name the kernel
    // already answers would never be used.
    if (Entity* e = Z_NewEntityFromString(className))
        return e;
    // The kernel has already been handed the null name; this test protects the strcmp in the loop
    // below.
    if (className == nullptr)
        return nullptr;
    // About a hundred rows, read once per entity an input file names: a
    // walk costs less than the parsing that asked.
    for (const C_LayerConstructor& row : kConstructors)
        if (row.byName == 1 && std::strcmp(row.name, className) == 0)
            return row.make();
    // Reached both for an unknown name and for one whose row has byName 0; the caller cannot tell
    // the two apart from the answer.
    return nullptr;
}

// Example: if the kernel answers null for "resourceMobilizationProcess", FromTable passes over the
// first row of kProcesses, matches the second and returns a new ResourceMobilizationProcess as a
// Process*.
Process* C_NewProcessFromString(char* className)
{
    // A non-null answer ends the search here, so at most one object is made per call.
    if (Process* p = Z_NewProcessFromString(className))
        return p;
    // The null test must come before FromTable, which compares the name without checking it.
    return className == nullptr ? nullptr : FromTable(kProcesses, className);
}

// Follows the same steps as C_NewProcessFromString, over kEvents. "proceedOperationEvent", once
// the kernel has answered null, is found at the fourth comparison.
Event* C_NewEventFromString(char* className)
{
    if (Event* e = Z_NewEventFromString(className))
        return e;
    return className == nullptr ? nullptr : FromTable(kEvents, className);
}

// Unlike the three factories above, this one and those after it have no table to fall back on, so
// the kernel's answer is final.
EntitySpec* C_NewEntitySpecFromString(char* className)
{
    return Z_NewEntitySpecFromString(className);
}

DescValueSpec* C_NewDescValueSpecFromString(char* className)
{
    return Z_NewDescValueSpecFromString(className);
}

SerialDataFile* C_NewSerialDataFileFromString(char* className)
{
    return Z_NewSerialDataFileFromString(className);
}

// Selects by integer symbol rather than by name, so no string comparison or null test is involved.
SerialDataFile* C_NewSerialDataFileFromId(int fileClassSymbol)
{
    return Z_NewSerialDataFileFromId(fileClassSymbol);
}

// The answer is an integer, not a pointer: failure is the negative value -9, so a caller must not
// test it against zero as it would a null object.
int C_SerialDataFileIdFromString(char* fileClassName)
{
    return Z_SerialDataFileIdFromString(fileClassName);
}
