/*
 * Registers the activity layer with the simulation kernel by filling id-to-name tables and
 * creating a metaclass for each row of a class list. The data sits in constants of the anonymous
 * namespace, where a name's id follows from its position in a group instead of being written
 * beside it. C_InstallMetaClasses drives the work: it clears earlier records, has the table
 * builders append their groups through Extend, creates the classes, links each to its parent, and
 * last sets the ceilings of reserved ids. Name groups, class rows and ceilings describe the same
 * id ranges, so a change to one usually means a change to the others.
 */
#include "activity/registry/ActivityLayer.h"

#include <vector>

#include "activity/decision/ReadyPlans.h"
#include "activity/registry/Enumerations.h"
#include "activity/resources/Specifications.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"

namespace {

// A run of consecutive ids of one name table: the id of its first name, the
// filler appended before it up to that id, and its names in id order (fillers
// inside the run written as names of their own). A run without names only
// pads the table up to its first id.
struct NameGroup {
    // Id of the first name; the following names take first + 1, first + 2 and so on, so inserting
    // or dropping a name in the middle of a run shifts each id after it. In the class run starting
    // at 30, SPLITTABLE_INSTRUCTION_SET is the ninth name and therefore gets 38, the symbol its
    // class row uses. Groups of one list must ascend without overlapping, because a run can only
    // start at its stated id while the table has not grown past it.
    int first;
    // Applies to the gap in front of the run, not to the one behind it. In the method names the
    // group at 115 carries "", so ids 112 to 114 become empty strings, while the "@" of the group
    // at 101 covers the ids below 101.
    const char* filler;
    // The pointers refer to string literals, which last as long as the program, so the tables can
    // hold on to them and nobody has to free them.
    std::vector<const char*> names;
};

// Appends each group after padding the table with the group's filler up to
// the group's first id, then records the table's size.
void Extend(Tableau<const char*>& table, int& size, const std::vector<NameGroup>& groups)
{
    // An entry's position is its id, so the groups have to be taken in list order: the size left
    // by one group is where the padding for the next begins. With the argument names and an empty
    // table, 51 fillers take ids 0 to 50, five names take 51 to 55, five fillers take 56 to 60,
    // and IN_OUT_ACCESS_MODE lands on 61 as its group states.
    for (const NameGroup& g : groups) {
        // Padding stops when the size equals the group's first id, since the next push_back then
        // writes at exactly that index. A table already beyond that id gets no filler, and the
        // names would follow the existing entries at higher ids than intended. Each builder
        // therefore needs a table that has not passed its first group yet: at most 11 entries for
        // classes, 21 for descriptors, 101 for methods and 51 for arguments.
        while (table.size() < g.first)
            table.push_back(g.filler);
        // A filler written inside a run is appended like any name and holds the place of an id.
        // Descriptors 222 and 223 are two such "@" entries; without them REQUIRED_RESOURCES would
        // slide from 224 to 222, and the names after it would move as well.
        for (const char* name : g.names)
            table.push_back(name);
        // The size is overwritten, not added to, so it matches the table even if entries were
        // there before the call. Ids count from 0, which makes the final value one more than the
        // highest id stored. An empty group list would leave the size as it was.
        size = table.size();
    }
}

// --- class names -------------------------------------------------------------
// The registered name of each class in capitals, an underscore before each
// former capital letter; twelve names stand for ids without a class.
const std::vector<NameGroup> kClassNames = {
    {11, "@", {"ACTIVITY", "PRIMITIVE_ACTIVITY", "TRANSFER_ACTIVITY", "NON_PRIMITIVE_ACTIVITY",
               "ACTIVITY_BEFORE", "ACTIVITY_MEETING", "ACTIVITY_BEFORE_ANY", "ACTIVITY_MEETING_ANY",
               "ACTIVITY_OVERLAPPING", "ACTIVITY_INCLUSION", "ACTIVITY_EQUALITY", "ACTIVITY_COSTARTING",
               "ACTIVITY_COENDING", "ACTIVITY_DISJUNCTION", "ACTIVITY_CONJUNCTION", "ACTIVITY_ITERATION",
               "ACTIVITY_OPTIONAL", "ACTIVITY_REQUIRED"}},
    {30, "@", {"ACTIVITY_SET", "INSTRUCTION_SET", "SINGLE_INSTRUCTION_SET", "SINGLE_PRIMITIVE_INSTRUCTION_SET",
               "SINGLE_REQUIRED_INSTRUCTION_SET", "MULTIPLE_INSTRUCTION_SET", "INSTRUCTION_SET_DISJUNCTION",
               "INSTRUCTION_SET_CONJUNCTION", "SPLITTABLE_INSTRUCTION_SET", "UNSPLITTABLE_INSTRUCTION_SET"}},
    {41, "@", {"INSTRUCTION_ALLOCATION", "INSTRUCTION_SET_ALLOCATION", "COENGAGEMENT_ITEM", "USAGE_ITEM",
               "RESOURCE_USAGE_ITEM", "OPERATION_USAGE_ITEM", "RESOURCE_SET", "RESOURCE_POOL_DISJUNCTION",
               "RESOURCE_POOL_CONJUNCTION", "MULTIPLE_RESOURCE_POOL", "SIMPLE_RESOURCE_POOL",
               "ALLOCATED_RESOURCE_SET", "ALLOCATED_OPERATED_OBJECT_SET", "ALLOCATED_DESTINATION_OBJECT_SET",
               "ALLOCATED_OPERATION_RESOURCE_SET", "ALLOCATED_PERFORMER_SET", "ALLOCATED_OPERATION_SET"}},
    {61, "@", {"OPERATED_OBJECT_SPECIFICATION", "OPERATION_SPECIFICATION", "PERFORMER_SPECIFICATION",
               "OPERATION_RESOURCE_SPECIFICATION", "TRANSFER_INFORMATION"}},
    {71, "@", {"OPERATION", "UNIT_GRANULATED_OPERATION", "INT_QUANTITY_GRANULATED_OPERATION",
               "FLOAT_QUANTITY_GRANULATED_OPERATION", "TIME_GRANULATED_OPERATION",
               "UNIT_GRANULATED_TRANSFER_OPERATION", "INT_QUANTITY_GRANULATED_TRANSFER_OPERATION",
               "FLOAT_QUANTITY_GRANULATED_TRANSFER_OPERATION"}},
    {81, "@", {"RESOURCE", "HOMOGENEOUS_AGGREGATED_RESOURCE", "HOMOGENEOUS_AGGREGATED_DISCRETE_STATE_RESOURCE",
               "HOMOGENEOUS_AGGREGATED_DISCRETE_STATE_REUSABLE_RESOURCE",
               "HOMOGENEOUS_AGGREGATED_DISCRETE_STATE_CONSUMABLE_RESOURCE",
               "HOMOGENEOUS_AGGREGATED_CAPACITATED_RESOURCE", "HOMOGENEOUS_AGGREGATED_CAPACITATED_REUSABLE_RESOURCE",
               "HOMOGENEOUS_AGGREGATED_CAPACITATED_CONSUMABLE_RESOURCE", "HOMOGENEOUS_AGGREGATED_PERFORMER",
               "HOMOGENEOUS_LABOR_TEAM", "HETEROGENEOUS_AGGREGATED_RESOURCE", "HETEROGENEOUS_AGGREGATED_PERFORMER",
               "HETEROGENEOUS_LABOR_TEAM", "SINGLE_RESOURCE", "SINGLE_DISCRETE_STATE_RESOURCE",
               "SINGLE_DISCRETE_STATE_REUSABLE_RESOURCE", "SINGLE_DISCRETE_STATE_CONSUMABLE_RESOURCE",
               "SINGLE_CAPACITATED_RESOURCE", "SINGLE_CAPACITATED_REUSABLE_RESOURCE",
               "SINGLE_CAPACITATED_CONSUMABLE_RESOURCE", "SINGLE_PERFORMER", "SINGLE_WORKER", "SINGLE_TOOL",
               "SINGLE_STOCK", "OPERATED_OBJECT", "OPERATED_LOCATION", "OPERATED_POPULATION", "OPERATED_RESOURCE",
               "NON_SPECIAL_OPERATED_OBJECT"}},
    {112, "@", {"MULTIPLE_RESOURCE_CAPACITY", "RESOURCE_CAPACITY", "INTEGER_RESOURCE_CAPACITY",
                "FLOAT_RESOURCE_CAPACITY", "STOCK_CAPACITY", "INTEGER_STOCK_CAPACITY", "FLOAT_STOCK_CAPACITY"}},
    {125, "@", {"AVAILABILITY_CONSTRAINT", "TIME_AVAILABILITY_CONSTRAINT", "STATE_AVAILABILITY_CONSTRAINT",
                "CAPACITY_AVAILABILITY_CONSTRAINT", "STANDARD_CAPACITY_AVAILABILITY_CONSTRAINT",
                "AVAILABILITY_TIME_SLOT", "RECURRENT_AVAILABILITY_TIMETABLE", "INCONSISTENCY_CONDITION",
                "RESOURCE_SHARING_VIOLATION_CONDITION", "ACTIVITY_INCONSISTENCY_CONDITION",
                "ACTIVITIES_RESOURCES_INCONSISTENT_COMMITMENT", "OCCURRENCE_DOMAIN", "OCCURRENCE_CROSS_DOMAIN"}},
    {141, "@", {"SETTLEMENT", "MULTIPLE_SETTLEMENT", "POPULATION", "MULTIPLE_POPULATION", "SIMPLE_POPULATION",
                "SIMPLE_HOMOGENEOUS_POPULATION", "SIMPLE_HETEROGENEOUS_POPULATION"}},
    {151, "@", {"LOCATION"}},
    {161, "@", {"SYSTEM", "SET_SYSTEM", "MANAGER", "OPERATING_SYSTEM", "CONTROLLED_SYSTEM", "PRODUCTION_SYSTEM"}},
    {171, "@", {"STRATEGY", "ACTIVITIES_RESOURCES_BLOCK_SET", "ACTIVITIES_RESOURCES_BLOCK"}},
    {181, "@", {"GOAL", "INT_GOAL", "FLOAT_GOAL", "INT_TARGET", "FLOAT_TARGET", "INT_ANTI_TARGET",
                "FLOAT_ANTI_TARGET", "CRITERION", "CRITERION_SET", "GOAL_CRITERION", "UTILITY_CRITERION",
                "TARGET_UTILITY_CRITERION", "ANTI_TARGET_UTILITY_CRITERION", "GLOBAL_TARGET_CRITERION",
                "GLOBAL_ANTI_TARGET_CRITERION"}},
};

// --- descriptor names: the constant attributes 21 to 115, the variable
// attributes 151 to 231 ----------------------------------------------------------
const std::vector<NameGroup> kDescriptorNames = {
    {21, "@", {"ACCEPTABILITY_THRESHOLD", "ACHIEVEMENT_DEGREE_INCREMENT", "ACTIVITY_LIST_ATTRIBUTE",
               "ACTIVITY_SET_DEFAULT_UTILITY", "ACTIVITY_SET_SATISFACTION_THRESHOLD", "ALLOCATION_ATTRIBUTE",
               "ALLOCATION_PRIORITY_DEGREE", "ANTI_TARGET_WEIGHT", "ARB_ATTRIBUTE", "ATTACHED_ENTITY",
               "AVAILABILITY_MODE", "AVAILABILITY_TIMETABLE_ATTRIBUTE", "BINARY_OPERATOR_ID",
               "CAPACITY_AVAILABILITY_ATTRIBUTE", "CONTINUATION_MODE", "CONTROLLED", "CRITERION_ATTRIBUTE",
               "CRITERION_SET_SUB_NODES", "CRITERION_VALUE", "CURRENT_OPERATED_OBJECT", "DESCRIBED_RESOURCE",
               "DEVELOPMENT_FAILURE", "DISTRIBUTION_MODE", "FLOAT_INF_CORE", "FLOAT_INF_SUPPORT",
               "FLOAT_LOWER_LEVEL", "FLOAT_QUANTITY_SPEED", "FLOAT_SUP_CORE", "FLOAT_SUP_SUPPORT",
               "FLOAT_UPPER_LEVEL", "GLOBAL_ANTI_TARGET_VALUE", "GLOBAL_TARGET_VALUE", "GOAL_ATTRIBUTE",
               "HAS_SITUATION_CHANGED", "INSTRUCTION_SET_DISJUNCTION_ATTRIBUTE", "INT_INF_CORE",
               "INT_INF_SUPPORT", "INT_LOWER_LEVEL", "INT_QUANTITY_SPEED", "INT_SUP_CORE", "INT_SUP_SUPPORT",
               "INT_UPPER_LEVEL", "INVOLVED_INT_QUANTITY", "INVOLVED_FLOAT_QUANTITY", "IS_SINGLE",
               "IS_DESTINATION", "IS_DISCRETE_STATE", "IS_PERMANENT", "IS_REUSABLE", "IS_ONE_SHOT",
               "MAX_BEG_STATE_REACHED", "NO_OPERATION_SPEC", "OBJECT_ENTITY_SPEC_ATTRIBUTE", "OBJECT_SET_TYPE",
               "OCCURRENCE_CROSS_DOMAIN_ATTRIBUTE", "OPERATED_ENTITY_ID", "OPERATED_PACK_ATTRIBUTE",
               "OPERATION_SPEC_CONTAINER", "OPERATION_USED", "PERFORMER_ENTITY_SPEC_ATTRIBUTE",
               "PRIMITIVE_ACTIVITY_ATTRIBUTE", "PRIORITY_DEGREE", "PROGRESSION_MODE", "PROPORTIONALITY_MODE",
               "QUANTITY_DESCRIPTOR_ID", "RESOURCE_CAPACITY_DEMAND", "RESOURCE_CAPACITY_SUPPLY",
               "RESOURCE_CONSTRAINT_LIST", "RESOURCE_ENTITY", "RESOURCE_ENTITY_MEMORY",
               "RESOURCE_ENTITY_SPEC_ATTRIBUTE", "RESOURCE_EXCLUSION_LIST_ATTRIBUTE", "RESOURCE_LIST",
               "RESOURCE_USAGE", "RESOURCE_USED", "SELECTOR_FCT_ARG", "SELECTOR_FCT_ID", "SET_ALLOCATION_ATTRIBUTE",
               "SET_ALLOCATIONS_ATTRIBUTE", "STATE_AVAILABILITY_ATTRIBUTE", "STATE_DOMAIN", "STEP",
               "SUSPENSION_THRESHOLD", "TARGET_WEIGHT", "TIME_AVAILABILITY_ATTRIBUTE", "TIME_SPEED",
               "TRANSFER_QUANTITY_ID", "TRANSFER_QUANTITY_INT_VALUE", "TRANSFER_QUANTITY_OPTION",
               "TRANSFER_REM_QUANTITY_INT_VALUE", "TRANSFER_QUANTITY_FLOAT_VALUE",
               "TRANSFER_REM_QUANTITY_FLOAT_VALUE", "UNIT_SPEED", "VALUE_FOR_SELECTION",
               "VIOLATED_CONSTRAINT_TAB_ATTRIBUTE"}},
    {151, "@", {"ACHIEVEMENT_DEGREE", "ACTIVITY_ACTION_MODE", "ACTIVITY_CLOSING_THRESHOLD",
                "ACTIVITY_CONTAINER_LIST", "ALLOCATED_OPERATION", "AVAILABILITY_STATUS", "BEG_DATE",
                "CLOSE_TO_CLOSE_DELAYS", "CLOSE_TO_OPEN_DELAYS", "CLOSED_YET_VALIDATED",
                "CONSTRAINED_ENTITY_CLASS_ID", "DESTINATION_SPEC_ATTRIBUTE", "DEVELOPPED_LIST", "DURATION",
                "DYNAMIC_ACTIVITY_TO_CONTINUE", "END_DATE", "ENTITY_SPEC_REFERENCE_CLASS_ID",
                "ENTITY_SPEC_REFERENCE_CLASS_NAME", "ENTITY_SPEC_REFERENT_ENTITY", "FLOAT_CURRENT_LEVEL",
                "FLOAT_IN_CAPACITY", "FLOAT_OUT_CAPACITY", "FULLY_OPERATED_BY", "GOAL_LIST",
                "INSTRUCTION_CONTAINER", "INSTRUCTION_SET_CONSISTENCY", "INSTRUCTION_SET_MAXIMALITY",
                "INT_CURRENT_LEVEL", "INT_IN_CAPACITY", "INT_OUT_CAPACITY", "IS_ALLOCATED", "IS_CLOSED_VALID",
                "IS_OPEN_VALID", "IS_WAITING_VALID", "IS_OPENING_PREDICATE_CHECKED",
                "IS_OPENING_PREDICATE_NOT_FALSE", "LAST_PROCEED_OPERATION_DATE", "LAST_RESTARTING_DATE",
                "LAST_VALIDATION_DIRECTION", "LAST_VALIDATION_ORIGINE", "LAST_VALIDATION_REQUEST",
                "LIST_TO_OPERATE", "MAX_BEG_DATE", "MAX_END_DATE", "MAX_NUMBER_OF_REPLICATIONS", "MEMORY_SCOPE",
                "MIN_BEG_DATE", "MIN_END_DATE", "MIN_NUMBER_OF_REPLICATIONS", "NB_INVOLVED_ENTITIES",
                "NET_DURATION", "NON_OPERATED_ENTITY_LIST", "NON_OPERATED_PROPORTION",
                "NON_OPERATED_INT_QUANTITY", "NON_OPERATED_FLOAT_QUANTITY", "OPEN_TO_CLOSE_DELAYS",
                "OPEN_TO_OPEN_DELAYS", "OPERATED_ENTITY_LIST", "OPERATED_OBJECT_SPEC_ATTRIBUTE",
                "OPERATED_PROPORTION", "OPERATED_INT_QUANTITY", "OPERATED_FLOAT_QUANTITY", "OPERATION_CLASS_ID",
                "OPERATION_CLASS_NAME", "OPERATION_SPEC_ATTRIBUTE", "PERFORMER_SPEC_ATTRIBUTE", "POWER",
                "PRE_EXPANDED_LIST", "PREDICTION_SCOPE", "READY_TO_RUN", "REPLICATION_COUNTER", "@", "@",
                "REQUIRED_RESOURCES", "RESOURCE_ID", "ROOT_TAB", "SITUATION", "SPECIFIED_OPERATION",
                "TRANSFER_INFORMATION_ATTRIBUTE", "VALIDATION_FROM", "WEIGHT_ATTRIBUTE"}},
};

// --- method names: "@" below 101, "" for the gaps above ------------------------
const std::vector<NameGroup> kMethodNames = {
    {101, "@", {"OPENING_PREDICATE", "CLOSING_PREDICATE", "MIN_BEG_STATE_PREDICATE", "MAX_BEG_STATE_PREDICATE",
                "SET_USER_OPERATION_NAME", "UPDATE_REACTIVATED_SON", "MODIFY_IN_OPEN_SITUATION",
                "UPDATE_PREV_WHEN_SON_OPEN", "UPDATE_NEXT_WHEN_SON_OPEN", "UPDATE_PREV_WHEN_SON_CLOSED",
                "UPDATE_NEXT_WHEN_SON_CLOSED"}},
    {115, "", {"STATE_TRANSITION_PROCEDURE", "FEASIBILITY_CONDITION", "SET_USER_UNIT_SPEED",
               "SET_USER_INT_QUANTITY_SPEED", "SET_USER_FLOAT_QUANTITY_SPEED", "SET_USER_TIME_SPEED",
               "SET_USER_STEP"}},
    {125, "", {"SET_USER_TRANSFERED_INT_QUANTITY", "SET_USER_TRANSFERED_FLOAT_QUANTITY", "", "INVOLVED_ENTITIES",
               "", "STATE_RELATED_PREDICATE", "CAPACITY_OFFER_DEMAND_COMPARISON", "HOLDING_CONDITION",
               "SET_THIS_TIME_SLOT_BEG_VALUE", "SET_THIS_TIME_SLOT_END_VALUE", "SET_NEXT_TIME_SLOT_BEG_VALUE", "",
               "", "GET_CRITERION_VALUE", "UTILITY_BY_ACTIVITY_LIST", "INT_FUTURE_VALUE_BY_ACTIVITY",
               "FLOAT_FUTURE_VALUE_BY_ACTIVITY", "INT_FUTURE_VALUE_BY_ACTIVITY_LIST",
               "FLOAT_FUTURE_VALUE_BY_ACTIVITY_LIST", "", "BEST_ACTIVITY_SET_SELECTOR",
               "LOCAL_BEST_ACTIVITY_SET_SELECTOR", "CANDIDATE_ACTIVITY_SET_SORT_METHOD",
               "LOCAL_CANDIDATE_ACTIVITY_SET_SORT_METHOD"}},
    {161, "", {}}, // the next free method id is one above the reserved 160
};

// --- argument names ------------------------------------------------------------
const std::vector<NameGroup> kArgumentNames = {
    {51, "@", {"OPERATION_TARGET", "TRANSFER_OPERATION_SOURCE", "TRANSFER_OPERATION_DESTINATION", "OPEN_SON_RANK",
               "CLOSED_SON_RANK"}},
    {61, "@", {"IN_OUT_ACCESS_MODE", "QUANTITY_ID", "QUANTITY_OPTION", "QUANTITY_INTEGER_VALUE",
               "QUANTITY_FLOAT_VALUE"}},
    {71, "@", {"ACTIVITY_ARGUMENT", "SINGLE_ACTIVITY_SET_ARGUMENT", "SINGLE_LIST_ARGUMENT", "ACTIVITY_LIST_ARGUMENT",
               "RESOURCE_LIST_ARGUMENT", "TIME_DOMAIN_ARGUMENT"}},
    {81, "@", {"ACTIVITIES_RESOURCES_BLOCK_ARGUMENT", "ACTIVITY_SETS_ARGUMENT", "ACTIVITY_SET_ARGUMENT"}},
    {91, "@", {}}, // the next free argument id is one above the reserved 90
};

// --- the classes -----------------------------------------------------------------
// Symbol, registered name, user-instantiable, instance table, parent. The 22
// classes with both flags off are reached only through the objects holding
// them.
const C_LayerClass kClasses[C_LAYER_CLASS_COUNT] = {
    // plans
    {11, "activity", 1, 1, 2},
    {12, "primitiveActivity", 1, 1, 11},
    {13, "transferActivity", 1, 1, 12},
    {14, "nonPrimitiveActivity", 1, 1, 11},
    {15, "activityBefore", 1, 1, 14},
    {16, "activityMeeting", 1, 1, 14},
    {17, "activityBeforeAny", 1, 1, 14},
    {18, "activityMeetingAny", 1, 1, 14},
    {19, "activityOverlapping", 1, 1, 14},
    {20, "activityInclusion", 1, 1, 14},
    {21, "activityEquality", 1, 1, 14},
    {22, "activityCostarting", 1, 1, 14},
    {23, "activityCoending", 1, 1, 14},
    {24, "activityDisjunction", 1, 1, 14},
    {25, "activityConjunction", 1, 1, 14},
    {26, "activityIteration", 1, 1, 14},
    {27, "activityOptional", 1, 1, 14},
    {28, "activityRequired", 1, 1, 14},
    // activity and instruction sets
    {30, "activitySet", 1, 1, 2},
    {31, "instructionSet", 1, 1, 2},
    {32, "singleInstructionSet", 0, 0, 31},
    {33, "singlePrimitiveInstructionSet", 0, 0, 32},
    {35, "multipleInstructionSet", 0, 0, 31},
    {36, "instructionSetDisjunction", 0, 0, 35},
    {37, "instructionSetConjunction", 0, 0, 35},
    {38, "splittableInstructionSet", 0, 0, 37},
    {39, "unsplittableInstructionSet", 0, 0, 37},
    // allocation records and resource sets
    {41, "instructionAllocation", 0, 0, 0},
    {42, "instructionSetAllocation", 0, 0, 0},
    {43, "coengagementItem", 0, 0, 1},
    {44, "usageItem", 0, 0, 1},
    {45, "resourceUsageItem", 0, 0, 44},
    {46, "operationUsageItem", 0, 0, 44},
    {47, "resourceSet", 1, 1, 2},
    {48, "resourcePoolDisjunction", 1, 1, 47},
    {49, "resourcePoolConjunction", 1, 1, 47},
    {50, "multipleResourcePool", 1, 1, 49},
    {51, "simpleResourcePool", 1, 1, 49},
    {52, "allocatedResourceSet", 0, 0, 47},
    {53, "allocatedOperatedObjectSet", 0, 0, 52},
    {54, "allocatedDestinationObjectSet", 0, 0, 52},
    {55, "allocatedOperationResourceSet", 0, 0, 52},
    {56, "allocatedPerformerSet", 0, 0, 52},
    {57, "allocatedOperationSet", 0, 0, 2},
    // specifications
    {61, "operatedObjectSpecification", 1, 1, 2},
    {62, "operationSpecification", 1, 1, 2},
    {63, "performerSpecification", 1, 1, 2},
    {64, "operationResourceSpecification", 1, 1, 2},
    {65, "transferInformation", 1, 1, 2},
    // operations
    {71, "operation", 1, 1, 2},
    {72, "unitGranulatedOperation", 1, 1, 71},
    {73, "intQuantityGranulatedOperation", 1, 1, 71},
    {74, "floatQuantityGranulatedOperation", 1, 1, 71},
    {75, "timeGranulatedOperation", 1, 1, 71},
    {76, "unitGranulatedTransferOperation", 1, 1, 72},
    {77, "intQuantityGranulatedTransferOperation", 1, 1, 73},
    {78, "floatQuantityGranulatedTransferOperation", 1, 1, 74},
    // resources
    {81, "resource", 1, 1, 2},
    {82, "homogeneousAggregatedResource", 1, 1, 81},
    {83, "homogeneousAggregatedDiscreteStateResource", 1, 1, 82},
    {84, "homogeneousAggregatedDiscreteStateReusableResource", 1, 1, 83},
    {85, "homogeneousAggregatedDiscreteStateConsumableResource", 1, 1, 83},
    {86, "homogeneousAggregatedCapacitatedResource", 1, 1, 82},
    {87, "homogeneousAggregatedCapacitatedReusableResource", 1, 1, 86},
    {88, "homogeneousAggregatedCapacitatedConsumableResource", 1, 1, 86},
    {89, "homogeneousAggregatedPerformer", 1, 1, 84},
    {90, "homogeneousLaborTeam", 1, 1, 89},
    {91, "heterogeneousAggregatedResource", 1, 1, 81},
    {92, "heterogeneousAggregatedPerformer", 1, 1, 91},
    {93, "heterogeneousLaborTeam", 1, 1, 92},
    {94, "singleResource", 1, 1, 81},
    {95, "singleDiscreteStateResource", 1, 1, 94},
    {96, "singleDiscreteStateReusableResource", 1, 1, 95},
    {97, "singleDiscreteStateConsumableResource", 1, 1, 95},
    {98, "singleCapacitatedResource", 1, 1, 94},
    {99, "singleCapacitatedReusableResource", 1, 1, 98},
    {100, "singleCapacitatedConsumableResource", 1, 1, 98},
    {101, "singlePerformer", 1, 1, 96},
    {102, "singleWorker", 1, 1, 101},
    {103, "singleTool", 1, 1, 96},
    {104, "singleStock", 1, 1, 99},
    {105, "operatedObject", 0, 0, 96},
    {108, "operatedResource", 0, 0, 105},
    {109, "nonSpecialOperatedObject", 0, 0, 105},
    // capacities and availability
    {112, "multipleResourceCapacity", 1, 1, 2},
    {113, "resourceCapacity", 1, 1, 2},
    {114, "integerResourceCapacity", 1, 1, 113},
    {115, "floatResourceCapacity", 1, 1, 113},
    {117, "integerStockCapacity", 1, 1, 113},
    {118, "floatStockCapacity", 1, 1, 113},
    {125, "availabilityConstraint", 1, 1, 2},
    {126, "timeAvailabilityConstraint", 1, 1, 125},
    {127, "stateAvailabilityConstraint", 1, 1, 125},
    {128, "capacityAvailabilityConstraint", 1, 1, 125},
    {129, "standardCapacityAvailabilityConstraint", 1, 1, 128},
    {130, "availabilityTimeSlot", 1, 1, 2},
    {131, "recurrentAvailabilityTimetable", 1, 1, 2},
    // inconsistency conditions
    {132, "inconsistencyCondition", 1, 1, 2},
    {133, "resourceSharingViolationCondition", 1, 1, 132},
    {134, "activityInconsistencyCondition", 1, 1, 132},
    {135, "activitiesResourcesInconsistentCommitment", 1, 1, 2},
    {136, "occurrenceDomain", 1, 1, 2},
    {137, "occurrenceCrossDomain", 1, 1, 2},
    {143, "population", 1, 1, 2},
    // decision structure
    {161, "system", 1, 1, 2},
    {163, "manager", 1, 1, 161},
    {164, "operatingSystem", 1, 1, 161},
    {165, "controlledSystem", 1, 1, 161},
    {166, "productionSystem", 1, 1, 161},
    {171, "strategy", 1, 1, 2},
    {172, "activitiesResourcesBlockSet", 1, 1, 2},
    {173, "activitiesResourcesBlock", 1, 1, 2},
    // goals and criteria
    {181, "goal", 1, 1, 2},
    {182, "intGoal", 1, 1, 181},
    {183, "floatGoal", 1, 1, 181},
    {184, "intTarget", 1, 1, 182},
    {185, "floatTarget", 1, 1, 183},
    {186, "intAntiTarget", 1, 1, 182},
    {187, "floatAntiTarget", 1, 1, 183},
    {188, "criterion", 1, 1, 2},
    {189, "criterionSet", 1, 1, 1},
    {190, "goalCriterion", 1, 1, 188},
    {191, "utilityCriterion", 1, 1, 190},
    {192, "targetUtilityCriterion", 1, 1, 191},
    {193, "antiTargetUtilityCriterion", 1, 1, 191},
    {194, "globalTargetCriterion", 1, 1, 188},
    {195, "globalAntiTargetCriterion", 1, 1, 188},
};

} // namespace

// Hands out the address of the first row. No row marks the end, so a caller has to stop after
// C_LAYER_CLASS_COUNT rows. The rows ascend by symbol but the symbols have gaps, so a row's index
// is not its symbol: symbol 35 stands at index 22. Find a class by comparing the symbol field.
const C_LayerClass* C_LayerClasses()
{
    // The array lives for the whole program and is const, so callers neither free nor alter it.
    // Adding or removing a row goes together with changing C_LAYER_CLASS_COUNT: with too many rows
    // the array does not compile, and with too few the language fills the rest with zeroed rows.
    // Parents 0, 1 and 2 have no row here; any other parent stands in an earlier row than its
    // children, so a walk from the front meets it first.
    return kClasses;
}

// Makes a class id usable as an index into ClassIdToCharTab. Starting from an empty table, the
// last name takes id 195 and the recorded size is 196. A name found here does not prove that a
// class exists: 34 and 151, for example, have names but no row in kClasses.
void C_MakeClassIdToCharTab()
{
    // The group list holds vectors that are built during static initialisation. This builder, like
    // the three below it, must therefore not be reached from the initialiser of a global in
    // another source file, as the order between the two is not fixed and the list might not be
    // built yet.
    Extend(ClassIdToCharTab, gClassIdToCharTabSize, kClassNames);
}

// Constant and variable attributes share this one table, so an id alone is enough to find either
// kind. Ids 0 to 20 and 116 to 150 read "@", and from an empty table the size ends at 232.
void C_MakeDescIdToCharTab()
{
    // The padding between the two runs absorbs growth of the first. A name appended after
    // VIOLATED_CONSTRAINT_TAB_ATTRIBUTE takes id 116, the filler count drops from 35 to 34, and
    // ACHIEVEMENT_DEGREE stays at 151. That works for up to 35 new names; one more would push the
    // whole variable run upwards.
    Extend(DescIdToCharTab, gDescIdToCharTabSize, kDescriptorNames);
}

// Unnamed ids read differently on the two sides of 101: "@" below it and an empty string in the
// gaps above it, for instance at 127 and 129. Code that asks whether a method id has a name has to
// test for both.
void C_MakeMethodIdToCharTab()
{
    // The last name, LOCAL_CANDIDATE_ACTIVITY_SET_SORT_METHOD, has id 148, and the closing group
    // without names adds twelve empty strings for 149 to 160. The size thus comes to 161 from an
    // empty table. New names at the end of the run use up this padding first, so up to twelve of
    // them leave the size unchanged.
    Extend(MethodIdToCharTab, gMethodIdToCharTabSize, kMethodNames);
}

// Every unnamed id reads "@" here, unlike in the method table, so a single comparison tells a gap
// from a name.
void C_MakeArgumentIdToCharTab()
{
    // The last name has id 83; the closing group then pads 84 to 90 with seven fillers and brings
    // the size to 91 from an empty table.
    Extend(ArgumentIdToCharTab, gArgumentIdToCharTabSize, kArgumentNames);
}

// Runs the whole registration in a fixed order, with the name tables complete before the first
// metaclass is created. The loop uses the result of CreateMetaClass at once to set the parent, so
// that call has to hand back a class for each row, including one whose slot was already taken. The
// parent is passed as an id, not as a pointer: singleTool, symbol 103, is given 96, the symbol of
// singleDiscreteStateReusableResource.
void C_InstallMetaClasses()
{
    // Comes before any set-up, so that what is recorded from here on belongs to the new
    // installation.
    ZA_ForgetGivenOperations();
    // A ready plan that no update-situation event ran for is reported once
    // the run has ended (ReadyPlans.h).
    ZA_ForgetReadyPlans();
    // Only the function's address is handed over; the check does not run here. The ready plans are
    // forgotten just before, so the check at the end of the run is not meant to see plans from an
    // earlier one.
    Assign_App_RunEndedFunction(ZA_CheckReadyPlansAtRunEnd);
    // These four builders write to separate tables and do not read each other's, so their order
    // among themselves is free. They append, however, and do not clear: a class table that already
    // holds its 196 entries would get the 139 names again from id 196 on, while the entries below
    // keep their places.
    C_MakeClassIdToCharTab();
    C_MakeDescIdToCharTab();
    C_MakeMethodIdToCharTab();
    C_MakeArgumentIdToCharTab();

    C_MakeStateIdToCharTab();
    C_MakeContinuationModeToCharTab();
    C_MakeDistributionModeToCharTab();
    C_MakeProportionalityModeToCharTab();
    C_MakeSelectionModeToCharTab();
    C_MakeStockAccesModeToCharTab();
    C_MakeQuantityIdToCharTab();
    C_MakeQuantityOptionToCharTab();
    C_MakeGoalIdToCharTab();
    C_MakeActivityActionToCharTab();

    // A slot that already holds a class keeps it; its parent is replaced.
    for (const C_LayerClass& c : kClasses)
        CreateMetaClass(c.symbol, c.name, c.userInstantiable, c.keepsInstanceTable)->SetParentClassId(c.parent);

    // The highest ids the layer reserves. Its descriptors reach 231 and its
    // process classes 15 nevertheless: a model program numbering from these
    // values starts above both.
    g_ZK_ReservedUserClassId = 195;
    g_ZK_ReservedUserDescriptorId = 230;
    // Tied to the closing group of kMethodNames, whose first id is this value plus one. Raise both
    // together, or the recorded table size no longer equals the next free method id.
    g_ZK_ReservedUserMethodId = 160;
    // Paired in the same way with the closing group of kArgumentNames, which pads up to 91.
    g_ZK_ReservedUserArgumentId = 90;
    g_ZK_ReservedUserProcessId = 9;
    g_ZK_ReservedUserEventId = 16;
    g_ZK_ReservedUserFileId = Z_INT_UNSIGNIFICANT;
}
