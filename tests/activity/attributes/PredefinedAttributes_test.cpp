/*
 * Compares the activity layer's predefined attribute classes with a hand-written table of expected
 * ids, names, types, initial values, value classes and trace text. The classes come from the
 * ZA_PREDEFINED_ATTRIBUTES list, which a local macro turns into a second table of id, name and
 * maker; the tests join the two tables by id and build the objects through the makers. Descriptors
 * are handed to a carrier entity, which owns them from then on. The construction trace is a global
 * flag, so the test that sets it puts it back to 0 for those that follow. Other tests build chosen
 * classes directly, to look at their specifications, converse function, setter refusals and
 * default handling.
 */
#include "activity/attributes/PredefinedAttributes.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "activity/resources/InstructionSets.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/attributes/Entity.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/engine/Method.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"
#include "support/ActivityWorld.h"
#include "support/LayerNameRule.h"
#include "support/Report.h"

namespace {

// Selects the case of the big switch below, and together with the constant or variable group it
// fixes the descriptor type each object is cast to. A row with the wrong base would therefore
// cause an invalid static_cast, not just a failed comparison.
enum PredefinedAttributeBase {
    BASE_INT,
    BASE_FLOAT,
    BASE_ENTITY,
    BASE_ENTITY_TAB,
    // Rows 73, 80 and 91, all constants. The row test looks at their type alone; the specification
    // they hold has a test of its own.
    BASE_ENTITY_SPEC,
    // Held by row 101 alone, a constant, so its case casts straight to the constant descriptor.
    BASE_DESC_VALUE_SPEC_TAB,
    // Rows 168 and 214, both variables; the case has no branch for a constant.
    BASE_STRING,
    // Rows 158, 159, 206 and 207, all variables; here too the case has no constant branch.
    BASE_INT_DOMAIN
};

// One attribute as the layer's tables give it.
struct ExpectedAttribute {
    // Also decides the group: up to 115 the tests expect a constant, above it a variable. No
    // separate flag records this, so a new id must respect that boundary.
    int id;
    // Spelling of the C++ class, compared with the stringified name from the built list and used
    // to compose the trace line.
    const char* className;
    // What ClassName() must return on the object. It differs from className by its lower-case
    // first letter, and it is also the key for the name table check.
    const char* name;
    PredefinedAttributeBase base;
    // A double holds both kinds exactly: 2147483647 for MaxNumberOfReplications survives the cast
    // back to int, and -9.0 the cast to float. Rows of other bases carry a 0 here that no test
    // reads.
    double value;     // initial value and default of the int and float rows
    // Applies to the entity table rows as well. With 0 the test expects the descriptor's list of
    // value classes to be empty, otherwise to hold exactly this id.
    int valueClass;   // the one value class of an entity row, 0 for none
    // Expected literally and not derived from base, so changing a class's trace text means
    // changing its row.
    const char* tag;  // trace tag, the whole text when it starts with "\n", null: silent
    // True when a newline follows the object's address in the trace line; when false, the address
    // is the last thing the line writes.
    bool endsLine;
};

// clang-format off
const ExpectedAttribute kExpectedAttributes[] = {
        {21, "AcceptabilityThreshold", "acceptabilityThreshold", BASE_INT, 0, 0, "I-constant", false},
        {22, "AchievementDegreeIncrement", "achievementDegreeIncrement", BASE_FLOAT, 0.0, 0, "F-constant", false},
        {23, "ActivityListAttribute", "activityListAttribute", BASE_ENTITY_TAB, 0, 12, "ETab-constant", true},
        {24, "ActivitySetDefaultUtility", "activitySetDefaultUtility", BASE_FLOAT, 0.0, 0, "F-constant", true},
        {25, "ActivitySetSatisfactionThreshold", "activitySetSatisfactionThreshold", BASE_FLOAT, 0.0, 0, "F-constant", true},
        {26, "AllocationAttribute", "allocationAttribute", BASE_ENTITY, 0, 41, "E-constant", true},
        {27, "AllocationPriorityDegree", "allocationPriorityDegree", BASE_INT, 99, 0, "I-constant", false},
        {28, "AntiTargetWeight", "antiTargetWeight", BASE_FLOAT, 0.0, 0, "F-constant", true},
        {29, "ArbAttribute", "arbAttribute", BASE_ENTITY, 0, 173, "E-constant", true},
        {30, "AttachedEntity", "attachedEntity", BASE_ENTITY, 0, 0, "E-constant", false},
        {31, "AvailabilityMode", "availabilityMode", BASE_INT, 1, 0, "I-constant", false},
        {32, "AvailabilityTimetableAttribute", "availabilityTimetableAttribute", BASE_ENTITY, 0, 131, nullptr, false},
        {33, "BinaryOperatorId", "binaryOperatorId", BASE_INT, 6, 0, "I-constant", false},
        {34, "CapacityAvailabilityAttribute", "capacityAvailabilityAttribute", BASE_ENTITY_TAB, 0, 128, "ETab-constant", false},
        {35, "ContinuationMode", "continuationMode", BASE_INT, 1, 0, "E-constant", false},
        {36, "Controlled", "controlled", BASE_INT, 0, 0, "I-constant", false},
        {37, "CriterionAttribute", "criterionAttribute", BASE_ENTITY, 0, 188, "E-constant", true},
        {38, "CriterionSetSubNodes", "criterionSetSubNodes", BASE_ENTITY_TAB, 0, 189, "E-constant", true},
        {39, "CriterionValue", "criterionValue", BASE_FLOAT, 0.0, 0, "F-constant", true},
        {40, "CurrentOperatedObject", "currentOperatedObject", BASE_ENTITY, 0, 105, "E-constant", true},
        {41, "DescribedResource", "describedResource", BASE_ENTITY, 0, 0, "E-constant", false},
        {42, "DevelopmentFailure", "developmentFailure", BASE_INT, 0, 0, "\n+Construction de -DevelopmentFailure (I-constant) ", false},
        {43, "DistributionMode", "distributionMode", BASE_INT, 1, 0, "I-constant", false},
        {44, "FloatInfCore", "floatInfCore", BASE_FLOAT, 0.0, 0, "F-constant", true},
        {45, "FloatInfSupport", "floatInfSupport", BASE_FLOAT, 0.0, 0, "F-constant", true},
        {46, "FloatLowerLevel", "floatLowerLevel", BASE_FLOAT, 0.0, 0, "F-constant", false},
        {47, "FloatQuantitySpeed", "floatQuantitySpeed", BASE_FLOAT, 1.0, 0, "F-constant", false},
        {48, "FloatSupCore", "floatSupCore", BASE_FLOAT, 0.0, 0, "F-constant", true},
        {49, "FloatSupSupport", "floatSupSupport", BASE_FLOAT, 0.0, 0, "F-constant", true},
        {50, "FloatUpperLevel", "floatUpperLevel", BASE_FLOAT, 0.0, 0, "F-constant", false},
        {51, "GlobalAntiTargetValue", "globalAntiTargetValue", BASE_FLOAT, 1.0, 0, "F-constant", true},
        {52, "GlobalTargetValue", "globalTargetValue", BASE_FLOAT, 1.0, 0, "F-constant", true},
        {53, "GoalAttribute", "goalAttribute", BASE_ENTITY, 0, 181, "E-constant", true},
        {54, "HasSituationChanged", "hasSituationChanged", BASE_INT, 0, 0, "I-constant", false},
        {55, "InstructionSetDisjunctionAttribute", "instructionSetDisjunctionAttribute", BASE_ENTITY, 0, 36, "E-constant", true},
        {56, "IntInfCore", "intInfCore", BASE_INT, 0, 0, "I-constant", true},
        {57, "IntInfSupport", "intInfSupport", BASE_INT, 0, 0, "I-constant", true},
        {58, "IntLowerLevel", "intLowerLevel", BASE_INT, 0, 0, "I-constant", false},
        {59, "IntQuantitySpeed", "intQuantitySpeed", BASE_INT, 1, 0, "I-constant", false},
        {60, "IntSupCore", "intSupCore", BASE_INT, 0, 0, "I-constant", true},
        {61, "IntSupSupport", "intSupSupport", BASE_INT, 0, 0, "I-constant", true},
        {62, "IntUpperLevel", "intUpperLevel", BASE_INT, 0, 0, "I-constant", false},
        {63, "InvolvedIntQuantity", "involvedIntQuantity", BASE_INT, 0, 0, "I-constant", true},
        {64, "InvolvedFloatQuantity", "involvedFloatQuantity", BASE_FLOAT, 0.0, 0, "F-constant", true},
        {65, "IsSingle", "isSingle", BASE_INT, 1, 0, "I-constant", false},
        {66, "IsDestination", "isDestination", BASE_INT, 0, 0, "Int-constant", false},
        {67, "IsDiscreteState", "isDiscreteState", BASE_INT, 1, 0, "I-constant", false},
        {68, "IsPermanent", "isPermanent", BASE_INT, 1, 0, "I-constant", false},
        {69, "IsReusable", "isReusable", BASE_INT, 1, 0, "I-constant", false},
        {70, "IsOneShot", "isOneShot", BASE_INT, 0, 0, "I-constant", false},
        {71, "MaxBegStateReached", "maxBegStateReached", BASE_INT, -9, 0, "I-constant", false},
        {72, "NoOperationSpec", "noOperationSpec", BASE_INT, 0, 0, "I-constant", true},
        {73, "ObjectEntitySpecAttribute", "objectEntitySpecAttribute", BASE_ENTITY_SPEC, 0, 0, "ES-constant", false},
        {74, "ObjectSetType", "objectSetType", BASE_INT, 0, 0, "I-constant", true},
        {75, "OccurrenceCrossDomainAttribute", "occurrenceCrossDomainAttribute", BASE_ENTITY, 0, 137, "E-constant", true},
        {76, "OperatedEntityId", "operatedEntityId", BASE_INT, 2, 0, "I-constant", false},
        {77, "OperatedPackAttribute", "operatedPackAttribute", BASE_ENTITY, 0, 37, "E-constant", true},
        {78, "OperationSpecContainer", "operationSpecContainer", BASE_ENTITY, 0, 62, "E-constant", true},
        {79, "OperationUsed", "operationUsed", BASE_ENTITY, 0, 71, "E-constant", false},
        {80, "PerformerEntitySpecAttribute", "performerEntitySpecAttribute", BASE_ENTITY_SPEC, 0, 0, "ES-constant", false},
        {81, "PrimitiveActivityAttribute", "primitiveActivityAttribute", BASE_ENTITY, 0, 12, "E-constant", true},
        {82, "PriorityDegree", "priorityDegree", BASE_INT, 99, 0, "I-constant", false},
        {83, "ProgressionMode", "progressionMode", BASE_INT, 0, 0, "I-constant", false},
        {84, "ProportionalityMode", "proportionalityMode", BASE_INT, 1, 0, "E-constant", false},
        {85, "QuantityDescriptorId", "quantityDescriptorId", BASE_INT, -9, 0, "I-constant", false},
        {86, "ResourceCapacityDemand", "resourceCapacityDemand", BASE_ENTITY, 0, 112, "E-constant", false},
        {87, "ResourceCapacitySupply", "resourceCapacitySupply", BASE_ENTITY, 0, 112, "E-constant", false},
        {88, "ResourceConstraintList", "resourceConstraintList", BASE_ENTITY_TAB, 0, 0, "ETab-constant", false},
        {89, "ResourceEntity", "resourceEntity", BASE_ENTITY, 0, 0, "E-constant", false},
        {90, "ResourceEntityMemory", "resourceEntityMemory", BASE_ENTITY, 0, 0, "\n+Construction de -ResourceEntity-Memory (E-constant) ", false},
        {91, "ResourceEntitySpecAttribute", "resourceEntitySpecAttribute", BASE_ENTITY_SPEC, 0, 0, "ES-constant", false},
        {92, "ResourceExclusionListAttribute", "resourceExclusionListAttribute", BASE_ENTITY_TAB, 0, 81, "ETab-constant", true},
        {93, "ResourceList", "resourceList", BASE_ENTITY_TAB, 0, 0, "ETab-constant", false},
        {94, "ResourceUsage", "resourceUsage", BASE_ENTITY, 0, 41, "E-constant", true},
        {95, "ResourceUsed", "resourceUsed", BASE_ENTITY, 0, 81, "E-constant", false},
        {96, "SelectorFctArg", "selectorFctArg", BASE_INT, 1, 0, "\n+Construction de -SelectorFctArg (E-constant) ", false},
        {97, "SelectorFctId", "selectorFctId", BASE_INT, 1, 0, "E-constant", false},
        {98, "SetAllocationAttribute", "setAllocationAttribute", BASE_ENTITY, 0, 42, "E-constant", true},
        {99, "SetAllocationsAttribute", "setAllocationsAttribute", BASE_ENTITY_TAB, 0, 42, "ETab-constant", true},
        {100, "StateAvailabilityAttribute", "stateAvailabilityAttribute", BASE_ENTITY_TAB, 0, 127, "ETab-constant", false},
        {101, "StateDomain", "stateDomain", BASE_DESC_VALUE_SPEC_TAB, 0, 0, "DVSTab-constant", false},
        {102, "Step", "step", BASE_INT, 1, 0, "I-constant", false},
        {103, "SuspensionThreshold", "suspensionThreshold", BASE_FLOAT, 1.0, 0, "F-constant", false},
        {104, "TargetWeight", "targetWeight", BASE_FLOAT, 0.0, 0, "F-constant", true},
        {105, "TimeAvailabilityAttribute", "timeAvailabilityAttribute", BASE_ENTITY, 0, 126, "E-constant", false},
        {106, "TimeSpeed", "timeSpeed", BASE_FLOAT, 1.0, 0, "F-constant", false},
        {107, "TransferQuantityId", "transferQuantityId", BASE_INT, 0, 0, "\n+Construction de -TransferQuantityId (I-constant) ", false},
        {108, "TransferQuantityIntValue", "transferQuantityIntValue", BASE_INT, -9, 0, "\n+Construction de -TransferQuantityIntvalue (I-constant) ", false},
        {109, "TransferQuantityOption", "transferQuantityOption", BASE_INT, 0, 0, "\n+Construction de -TransferQuantityOption (I-constant) ", false},
        {110, "TransferRemQuantityIntValue", "transferRemQuantityIntValue", BASE_INT, -9, 0, "\n+Construction de -TransferRemQuantityIntvalue (I-constant) ", false},
        {111, "TransferQuantityFloatValue", "transferQuantityFloatValue", BASE_FLOAT, -9.0, 0, "\n+Construction de -TransferQuantityFloatValue (I-constant) ", false},
        {112, "TransferRemQuantityFloatValue", "transferRemQuantityFloatValue", BASE_FLOAT, -9.0, 0, "\n+Construction de -TransferRemQuantityFloatValue (I-constant) ", false},
        {113, "UnitSpeed", "unitSpeed", BASE_INT, 1, 0, "I-constant", false},
        {115, "ViolatedConstraintTabAttribute", "violatedConstraintTabAttribute", BASE_ENTITY_TAB, 0, 132, "ETab-constant", true},
        {151, "AchievementDegree", "achievementDegree", BASE_FLOAT, 0.0, 0, "F-variable", false},
        {152, "ActivityActionMode", "activityActionMode", BASE_INT, 3, 0, "I-variable", false},
        {153, "ActivityClosingThreshold", "activityClosingThreshold", BASE_FLOAT, 1.0, 0, "F-variable", false},
        {154, "ActivityContainerList", "activityContainerList", BASE_ENTITY_TAB, 0, 12, "ETab-variable", false},
        {155, "AllocatedOperation", "allocatedOperation", BASE_ENTITY, 0, 71, "E-Variable", true},
        {156, "AvailabilityStatus", "availabilityStatus", BASE_INT, 1, 0, "I-variable", false},
        {157, "BegDate", "begDate", BASE_INT, -9, 0, "I-Variable", false},
        {158, "CloseToCloseDelays", "closeToCloseDelays", BASE_INT_DOMAIN, 0, 0, "ID-variable", false},
        {159, "CloseToOpenDelays", "closeToOpenDelays", BASE_INT_DOMAIN, 0, 0, "ID-variable", true},
        {160, "ClosedYetValidated", "closedYetValidated", BASE_INT, 0, 0, "I-variable", false},
        {161, "ConstrainedEntityClassId", "constrainedEntityClassId", BASE_INT, 2, 0, "I-variable", false},
        {162, "DestinationSpecAttribute", "destinationSpecAttribute", BASE_ENTITY, 0, 61, "E-Variable", true},
        {163, "DeveloppedList", "developpedList", BASE_ENTITY_TAB, 0, 52, "ETab-variable", false},
        {164, "Duration", "duration", BASE_INT, 0, 0, "I-variable", false},
        {165, "DynamicActivityToContinue", "dynamicActivityToContinue", BASE_INT, -9, 0, "I-Variable", false},
        {166, "EndDate", "endDate", BASE_INT, -9, 0, "I-Variable", false},
        {167, "EntitySpecReferenceClassId", "entitySpecReferenceClassId", BASE_INT, -9, 0, "I-Variable", false},
        {168, "EntitySpecReferenceClassName", "entitySpecReferenceClassName", BASE_STRING, 0, 0, "String-Variable", false},
        {169, "EntitySpecReferentEntity", "entitySpecReferentEntity", BASE_ENTITY, 0, 0, "E-Variable", false},
        {170, "FloatCurrentLevel", "floatCurrentLevel", BASE_FLOAT, 0.0, 0, "F-variable", false},
        {171, "FloatInCapacity", "floatInCapacity", BASE_FLOAT, -9.0, 0, "F-Variable", false},
        {172, "FloatOutCapacity", "floatOutCapacity", BASE_FLOAT, -9.0, 0, "F-Variable", false},
        {173, "FullyOperatedBy", "fullyOperatedBy", BASE_ENTITY_TAB, 0, 0, "ETab-variable", false},
        {174, "GoalList", "goalList", BASE_ENTITY_TAB, 0, 181, "ETab-variable", true},
        {175, "InstructionContainer", "instructionContainer", BASE_ENTITY, 0, 12, "E-Variable", false},
        {176, "InstructionSetConsistency", "instructionSetConsistency", BASE_INT, 1, 0, "I-variable", false},
        {177, "InstructionSetMaximality", "instructionSetMaximality", BASE_INT, 1, 0, "I-variable", false},
        {178, "IntCurrentLevel", "intCurrentLevel", BASE_INT, 0, 0, "I-variable", false},
        {179, "IntInCapacity", "intInCapacity", BASE_INT, -9, 0, "I-Variable", false},
        {180, "IntOutCapacity", "intOutCapacity", BASE_INT, -9, 0, "I-Variable", false},
        {181, "IsAllocated", "isAllocated", BASE_INT, 0, 0, "I-variable", false},
        {182, "IsClosedValid", "isClosedValid", BASE_INT, 0, 0, "I-variable", true},
        {183, "IsOpenValid", "isOpenValid", BASE_INT, 0, 0, "I-variable", true},
        {184, "IsWaitingValid", "isWaitingValid", BASE_INT, 0, 0, "I-variable", true},
        {185, "IsOpeningPredicateChecked", "isOpeningPredicateChecked", BASE_INT, 0, 0, "I-variable", true},
        {186, "IsOpeningPredicateNotFalse", "isOpeningPredicateNotFalse", BASE_INT, 0, 0, "I-variable", true},
        {187, "LastProceedOperationDate", "lastProceedOperationDate", BASE_INT, -9, 0, "i-variable", false},
        {188, "LastRestartingDate", "lastRestartingDate", BASE_INT, -9, 0, "I-Variable", false},
        {189, "LastValidationDirection", "lastValidationDirection", BASE_INT, -9, 0, "I-variable", true},
        {190, "LastValidationOrigine", "lastValidationOrigine", BASE_ENTITY, 0, 0, "E-variable", true},
        {191, "LastValidationRequest", "lastValidationRequest", BASE_INT, -9, 0, "I-variable", true},
        {192, "ListToOperate", "listToOperate", BASE_ENTITY_TAB, 0, 105, "ETab-variable", false},
        {193, "MaxBegDate", "maxBegDate", BASE_INT, -9, 0, "I-Variable", false},
        {194, "MaxEndDate", "maxEndDate", BASE_INT, -9, 0, "I-Variable", false},
        {195, "MaxNumberOfReplications", "maxNumberOfReplications", BASE_INT, 2147483647, 0, "I-Variable", true},
        {196, "MemoryScope", "memoryScope", BASE_INT, 0, 0, "I-variable", false},
        {197, "MinBegDate", "minBegDate", BASE_INT, -9, 0, "I-Variable", false},
        {198, "MinEndDate", "minEndDate", BASE_INT, -9, 0, "I-Variable", false},
        {199, "MinNumberOfReplications", "minNumberOfReplications", BASE_INT, 2147483647, 0, "I-Variable", true},
        {200, "NbInvolvedEntities", "nbInvolvedEntities", BASE_INT, 0, 0, "I-Variable", false},
        {201, "NetDuration", "netDuration", BASE_INT, 0, 0, "I-variable", false},
        {202, "NonOperatedEntityList", "nonOperatedEntityList", BASE_ENTITY_TAB, 0, 0, "ETab-variable", false},
        {203, "NonOperatedProportion", "nonOperatedProportion", BASE_FLOAT, 1.0, 0, "F-variable", false},
        {204, "NonOperatedIntQuantity", "nonOperatedIntQuantity", BASE_INT, 0, 0, "I-variable", false},
        {205, "NonOperatedFloatQuantity", "nonOperatedFloatQuantity", BASE_FLOAT, 0.0, 0, "F-variable", false},
        {206, "OpenToCloseDelays", "openToCloseDelays", BASE_INT_DOMAIN, 0, 0, "ID-variable", false},
        {207, "OpenToOpenDelays", "openToOpenDelays", BASE_INT_DOMAIN, 0, 0, "ID-variable", true},
        {208, "OperatedEntityList", "operatedEntityList", BASE_ENTITY_TAB, 0, 0, "ETab-variable", false},
        {209, "OperatedObjectSpecAttribute", "operatedObjectSpecAttribute", BASE_ENTITY, 0, 61, "E-Variable", true},
        {210, "OperatedProportion", "operatedProportion", BASE_FLOAT, 0.0, 0, "F-variable", false},
        {211, "OperatedIntQuantity", "operatedIntQuantity", BASE_INT, 0, 0, "I-variable", false},
        {212, "OperatedFloatQuantity", "operatedFloatQuantity", BASE_FLOAT, 0.0, 0, "F-variable", false},
        {213, "OperationClassId", "operationClassId", BASE_INT, -9, 0, "I-Variable", false},
        {214, "OperationClassName", "operationClassName", BASE_STRING, 0, 0, "String-Variable", false},
        {215, "OperationSpecAttribute", "operationSpecAttribute", BASE_ENTITY, 0, 62, "E-Variable", true},
        {216, "PerformerSpecAttribute", "performerSpecAttribute", BASE_ENTITY, 0, 63, "E-Variable", true},
        {217, "Power", "power", BASE_FLOAT, 1.0, 0, "F-variable", false},
        {218, "PreExpandedList", "preExpandedList", BASE_ENTITY_TAB, 0, 2, "\n+Construction de -PreExpandedListList- (ETab-variable) ", false},
        {219, "PredictionScope", "predictionScope", BASE_INT, 1, 0, "I-variable", false},
        {220, "ReadyToRun", "readyToRun", BASE_INT, 0, 0, "i-variable", false},
        {221, "ReplicationCounter", "replicationCounter", BASE_INT, 0, 0, "I-variable", true},
        {224, "RequiredResources", "requiredResources", BASE_ENTITY_TAB, 0, 64, "ETab-variable", false},
        {225, "ResourceId", "resourceId", BASE_INT, 81, 0, "I-Variable", false},
        {226, "RootTab", "rootTab", BASE_ENTITY_TAB, 0, 11, "Etab-variable", true},
        {227, "Situation", "situation", BASE_INT, 1, 0, "i-variable", false},
        {228, "SpecifiedOperation", "specifiedOperation", BASE_ENTITY, 0, 0, "E-Variable", false},
        {229, "TransferInformationAttribute", "transferInformationAttribute", BASE_ENTITY, 0, 65, "E-Variable", true},
        {230, "ValidationFrom", "validationFrom", BASE_ENTITY_TAB, 0, 11, "ETab-variable", true},
        {231, "WeightAttribute", "weightAttribute", BASE_FLOAT, 1.0, 0, "F-variable", true},
};
// clang-format on

// The row whose value (not its default) is a new splittable instruction set.
constexpr int kOperatedPack = 77;

// One built class: its id, its name and a maker.
struct BuiltAttribute {
    // Join key to the expected rows. The order of this array is that of the macro list, so lookups
    // go by id and never by position.
    int id;
    const char* className;
    // Returns a new heap object at each call. The caller owns it until GiveTo passes it to a
    // carrier.
    Descriptor* (*make)();
};

// Turns one list entry into one initializer with its trailing comma. The variadic part swallows
// whatever further arguments the list passes, and the lambda captures nothing, which is what lets
// it convert to the plain function pointer in make.
#define ZA_TEST_BUILT_ATTRIBUTE(Id, Class, ...) {Id, #Class, []() -> Descriptor* { return new Class(); }},
// Expanding the layer's own list keeps this table in step with it: a class added there appears
// here by itself, and the first test then fails until an expected row is written for it.
const BuiltAttribute kBuiltAttributes[] = {ZA_PREDEFINED_ATTRIBUTES(ZA_TEST_BUILT_ATTRIBUTE)};
#undef ZA_TEST_BUILT_ATTRIBUTE

// Linear search by id that gives null when no class is built for it. Callers count on that null,
// both to detect an unbuilt row and to confirm the gaps in the numbering.
const BuiltAttribute* BuiltAttributeOf(int id)
{
    for (const BuiltAttribute& b : kBuiltAttributes)
        if (b.id == id)
            return &b;
    return nullptr;
}

// Hands d to e as a constant or a variable, so that e deletes it.
void GiveTo(Entity* e, Descriptor* d)
{
    // Asks the object itself and not its id, so this also works for descriptors a test creates
    // without going through the tables.
    if (d->IsConstant())
        e->AddConstantDescriptor(d);
    else
        e->AddVariableDescriptor(d);
}

} // namespace

// googletest creates a fresh fixture for each test, so no test sees the world of another.
class LayerAttributes : public ::testing::Test {
protected:
    // Constructed before the test body and destroyed after it, so the entities and attributes a
    // body creates and deletes live entirely within the world's lifetime.
    zk_test::ActivityWorld world;
};

// Checks the counts and then matches both tables in both directions. A row repeated in place of
// another would leave the counts right, but the built class whose row was displaced would then
// find no match.
TEST_F(LayerAttributes, TheTablesHold94ConstantsAnd79VariablesOnceEach)
{
    int constants = 0, variables = 0;
    for (const ExpectedAttribute& a : kExpectedAttributes) {
        (a.id <= 115 ? constants : variables) += 1;
        // Constants must lie in 21 to 115 and variables in 151 to 231. An id such as 140 would be
        // counted as a variable above and then fail here, so a stray id cannot hide in the totals.
        bool inItsGroup = a.id <= 115 ? a.id >= 21 : a.id >= 151 && a.id <= 231;
        EXPECT_TRUE(inItsGroup) << a.id;
    }
    // Ids 21 to 113 make 93, and 115 makes 94; 114 is a gap.
    EXPECT_EQ(constants, 94);
    // Ids 151 to 231 make 81, less the gaps 222 and 223, which leaves 79.
    EXPECT_EQ(variables, 79);
    // Every built class is a row of the tables, and every row is built.
    for (const BuiltAttribute& b : kBuiltAttributes) {
        bool found = false;
        // Id and name have to agree within the same row. The std::string makes this a comparison
        // of text; two const char pointers would be compared by address.
        for (const ExpectedAttribute& a : kExpectedAttributes)
            found = found || (a.id == b.id && std::string(a.className) == b.className);
        EXPECT_TRUE(found) << b.className;
    }
    // The way back needs the id alone, since the loop above has already tied each built id to its
    // class name.
    for (const ExpectedAttribute& a : kExpectedAttributes)
        EXPECT_NE(BuiltAttributeOf(a.id), nullptr) << a.id;
    // The three ids inside the ranges that belong to no class. The name table still has entries
    // for them, which a later test pins down.
    EXPECT_EQ(BuiltAttributeOf(114), nullptr);
    EXPECT_EQ(BuiltAttributeOf(222), nullptr);
    EXPECT_EQ(BuiltAttributeOf(223), nullptr);
}

// Builds each row's object once and compares it with the row, with the base choosing which typed
// accessors are used.
TEST_F(LayerAttributes, EveryRowHasItsIdNameTypeValueAndValueClass)
{
    // One entity collects the descriptors of all rows, so a single deletion after the loop frees
    // them.
    auto* carrier = new Entity();
    for (const ExpectedAttribute& a : kExpectedAttributes) {
        const BuiltAttribute* b = BuiltAttributeOf(a.id);
        // A row without a class is already reported by the first test; skipping it here avoids
        // calling through a null pointer.
        if (b == nullptr)
            continue;
        // Adds the class name to any failure message in this round, as the expectations below are
        // shared by all rows and would not tell which one failed.
        SCOPED_TRACE(a.className);
        Descriptor* d = b->make();
        // Done before the checks: the expectations that follow mostly let the test run on after a
        // failure, and the object then already has an owner.
        GiveTo(carrier, d);
        EXPECT_EQ(d->ClassSymbol(), a.id);
        EXPECT_STREQ(d->ClassName(), a.name);
        // IsConstant() yields an int, hence the comparison with 1 or 0. It ties the object's own
        // answer to the boundary at 115 that the casts below depend on.
        EXPECT_EQ(d->IsConstant(), a.id <= 115 ? 1 : 0);
        bool constant = a.id <= 115;
        // Each case first compares ClassType() and then casts. A mismatch there does not stop the
        // test, so the cast that follows is valid only if the row's base and group are right.
        switch (a.base) {
        case BASE_INT: {
            EXPECT_EQ(d->ClassType(), INT);
            int v = constant ? static_cast<IntConstantDescriptor*>(d)->GetValue()
                             : static_cast<IntVariableDescriptor*>(d)->GetValue(0);
            int def = constant ? static_cast<IntConstantDescriptor*>(d)->GetDefaultValue()
                               : static_cast<IntVariableDescriptor*>(d)->GetDefaultValue();
            // Value and default are both expected to equal the one number in the row. For
            // MaxBegStateReached, for instance, both must be -9.
            EXPECT_EQ(v, static_cast<int>(a.value));
            EXPECT_EQ(def, static_cast<int>(a.value));
            break;
        }
        case BASE_FLOAT: {
            EXPECT_EQ(d->ClassType(), FLOAT);
            float v = constant ? static_cast<FloatConstantDescriptor*>(d)->GetValue()
                               : static_cast<FloatVariableDescriptor*>(d)->GetValue(0);
            float def = constant ? static_cast<FloatConstantDescriptor*>(d)->GetDefaultValue()
                                 : static_cast<FloatVariableDescriptor*>(d)->GetDefaultValue();
            // Exact comparison is fine without a tolerance, because the float rows use just 0.0,
            // 1.0 and -9.0, which float represents exactly.
            EXPECT_EQ(v, static_cast<float>(a.value));
            EXPECT_EQ(def, static_cast<float>(a.value));
            break;
        }
        case BASE_ENTITY: {
            EXPECT_EQ(d->ClassType(), P_ENTITY);
            auto classes = constant ? static_cast<EntityConstantDescriptor*>(d)->ValueClassIdTab()
                                    : static_cast<EntityVariableDescriptor*>(d)->ValueClassIdTab();
            // One id or none: AllocationAttribute must list exactly 41, while AttachedEntity, with
            // 0 in its row, must list nothing.
            EXPECT_EQ(classes.size(), a.valueClass != 0 ? 1 : 0);
            // The size check above does not end the test when it fails, so the size is tested
            // again before indexing.
            if (a.valueClass != 0 && classes.size() == 1) {
                EXPECT_EQ(classes[0], a.valueClass);
            }
            BasicEntity* v = constant ? static_cast<EntityConstantDescriptor*>(d)->GetValue()
                                      : static_cast<EntityVariableDescriptor*>(d)->GetValue(0);
            BasicEntity* def = constant ? static_cast<EntityConstantDescriptor*>(d)->GetDefaultValue()
                                        : static_cast<EntityVariableDescriptor*>(d)->GetDefaultValue();
            // The one entity row that starts with a value; all the others must start at null.
            if (a.id == kOperatedPack) {
                // Has to be fatal, since the next lines dereference v.
                ASSERT_NE(v, nullptr);
                // The object's own class symbol is 38 while the row's value class is 37, so the
                // two numbers are not interchangeable: one names the held object's class, the
                // other what the attribute declares.
                EXPECT_EQ(v->ClassSymbol(), 38);
                EXPECT_EQ(static_cast<InstructionSet*>(v)->GetType(), ZA_IS_SPLITTABLE);
            } else {
                EXPECT_EQ(v, nullptr);
            }
            // Holds for the operated pack too, whose default stays null although its value does
            // not.
            EXPECT_EQ(def, nullptr);
            break;
        }
        case BASE_ENTITY_TAB: {
            EXPECT_EQ(d->ClassType(), ENTITY_TAB);
            auto classes = constant ? static_cast<EntityTabConstantDescriptor*>(d)->ValueClassIdTab()
                                    : static_cast<EntityTabVariableDescriptor*>(d)->ValueClassIdTab();
            // Same rule as for single entities: ActivityListAttribute must list 12 alone, and
            // ResourceList must list no class.
            EXPECT_EQ(classes.size(), a.valueClass != 0 ? 1 : 0);
            if (a.valueClass != 0 && classes.size() == 1) {
                EXPECT_EQ(classes[0], a.valueClass);
            }
            Tableau<BasicEntity*>* t = constant ? static_cast<EntityTabConstantDescriptor*>(d)->GetValue()
                                                : static_cast<EntityTabVariableDescriptor*>(d)->GetValue(0);
            // A missing table and an empty one both count as no value, so the test does not depend
            // on when a descriptor allocates its table. The null test comes first to protect the
            // call to size().
            EXPECT_TRUE(t == nullptr || t->size() == 0);
            break;
        }
        case BASE_ENTITY_SPEC:
            EXPECT_EQ(d->ClassType(), P_ENTITYSPEC);
            break;
        case BASE_DESC_VALUE_SPEC_TAB: {
            EXPECT_EQ(d->ClassType(), DESCVALUESPEC_TAB);
            auto* t = static_cast<DescValueSpecTabConstantDescriptor*>(d);
            // Null and empty are again equally acceptable, for the value here and for the default
            // in the next line.
            EXPECT_TRUE(t->GetValue() == nullptr || t->GetValue()->size() == 0);
            EXPECT_TRUE(t->GetDefaultValue() == nullptr || t->GetDefaultValue()->size() == 0);
            break;
        }
        case BASE_INT_DOMAIN: {
            EXPECT_EQ(d->ClassType(), INTDOMAIN);
            auto* t = static_cast<IntDomainVariableDescriptor*>(d);
            EXPECT_TRUE(t->GetValue() == nullptr || t->GetValue()->size() == 0);
            EXPECT_TRUE(t->GetDefaultValue() == nullptr || t->GetDefaultValue()->size() == 0);
            break;
        }
        case BASE_STRING:
            EXPECT_EQ(d->ClassType(), STRING);
            EXPECT_STREQ(static_cast<StringVariableDescriptor*>(d)->GetValue(0), "");
            EXPECT_STREQ(static_cast<StringVariableDescriptor*>(d)->GetDefaultValue(), "");
            break;
        // Makes an enumerator added without a case of its own fail loudly, where it would
        // otherwise pass unchecked.
        default:
            ADD_FAILURE() << "no test for this base";
        }
    }
    DeleteEntity(carrier);
}

// The kernel's name table is indexed directly by attribute id, so an entry inserted or dropped
// would shift the names after it and show up here.
TEST_F(LayerAttributes, EachNameIsTheNameTableEntryAtItsId)
{
    // The row's name is first converted by the layer's naming rule into the spelling the table
    // uses, then compared with the entry at that id.
    for (const ExpectedAttribute& a : kExpectedAttributes)
        EXPECT_EQ(zk_test::NameTableEntryOf(a.name), DescIdToCharTab[a.id]) << a.id;
    // The gaps must stay filled, since the later names depend on their positions. Entry 114 is a
    // real name without a built class, and 222 and 223 hold a bare "@".
    EXPECT_STREQ(DescIdToCharTab[114], "VALUE_FOR_SELECTION");
    EXPECT_STREQ(DescIdToCharTab[222], "@");
    EXPECT_STREQ(DescIdToCharTab[223], "@");
}

// Captures the output of each constructor separately and looks for the line its row predicts,
// including the object's address and what may come after it.
TEST_F(LayerAttributes, UnderTheConstructionTraceEachRowWritesItsTagAfterItsBase)
{
    // Set before anything is built. The carrier is created outside a capture, so whatever it
    // writes never mixes with the text under test.
    g_ZK_TraceNewDelMode = 1;
    auto* carrier = new Entity();
    for (const BuiltAttribute& b : kBuiltAttributes) {
        // Finds the row for this class by id. The pointer refers into the constant table, so it
        // stays valid through the round.
        const ExpectedAttribute* a = nullptr;
        for (const ExpectedAttribute& x : kExpectedAttributes)
            if (x.id == b.id)
                a = &x;
        ASSERT_NE(a, nullptr);
        SCOPED_TRACE(b.className);
        Descriptor* d = nullptr;
        // Construction alone runs inside the capture, so out holds the lines of this one object
        // and of whatever its constructor creates. The pointer is assigned by reference because
        // its address is needed for the expected text.
        std::string out = zk_test::CaptureStdout([&] { d = b.make(); });
        GiveTo(carrier, d);
        // Applies to AvailabilityTimetableAttribute, the only row with a null tag.
        if (a->tag == nullptr) {
            // The base's own line only.
            EXPECT_EQ(out.find("Construction de -"), std::string::npos) << out;
            // The base's "du" line has to be there: it proves the trace was on, without which the
            // missing "de" line would mean nothing.
            EXPECT_NE(out.find("Construction du -"), std::string::npos) << out;
            continue;
        }
        // For Step the pieces give "+Construction de -Step- (I-constant) " after a leading
        // newline. DevelopmentFailure has no dash after its name, a form this pattern cannot
        // produce, so its row spells out the whole text.
        std::string text = a->tag[0] == '\n'
                               ? std::string(a->tag)
                               : "\n+Construction de -" + std::string(a->className) + "- (" + a->tag + ") ";
        // The address comes straight after the closing blank and ties the line to this very
        // object. AllocationAttribute then expects a newline, whereas Step expects nothing more.
        std::string expected = text + zk_test::Address(d) + (a->endsLine ? "\n" : "");
        // The base's lines come first; the line closes the output, but for
        // the entity-specification rows and the operated pack, whose
        // specification or instruction set is made after it and writes its
        // own lines.
        size_t at = out.find(expected);
        // Fatal because at is used below to compute offsets, which would be meaningless for npos.
        ASSERT_NE(at, std::string::npos) << out;
        // A position above 0 shows that something was written earlier, as the base constructor
        // runs before the derived one.
        EXPECT_GT(at, 0u);
        // Calling rfind with position 0 tests for a prefix: it can match only at the start, so a
        // result of 0 means the rest begins with this text. What follows the prefix is left open.
        if (a->base == BASE_ENTITY_SPEC)
            EXPECT_EQ(out.substr(at + expected.size()).rfind("\n+Construction de la EntitySpec ", 0), 0u) << out;
        else if (a->id == kOperatedPack)
            EXPECT_EQ(out.substr(at + expected.size()).rfind("\n+Construction de l'entité de base ", 0), 0u) << out;
        else
            EXPECT_EQ(at + expected.size(), out.size()) << out;
    }
    // Reset before the carrier goes, so the deletion runs with the flag at 0 and later tests in
    // the same process start without the trace.
    g_ZK_TraceNewDelMode = 0;
    DeleteEntity(carrier);
}

// Counterpart of the trace test, and dependent on the flag being 0 when it starts.
TEST_F(LayerAttributes, WithoutTheConstructionTraceNothingIsWritten)
{
    auto* carrier = new Entity();
    // The capture spans construction and handing over for the whole list, so one stray line from
    // any class or from the carrier's adders fails the test. The deletion lies outside it.
    std::string out = zk_test::CaptureStdout([&] {
        for (const BuiltAttribute& b : kBuiltAttributes)
            GiveTo(carrier, b.make());
    });
    EXPECT_EQ(out, "");
    DeleteEntity(carrier);
}

// Covers what the row test leaves out for rows 73, 80 and 91: the specification object itself and
// the predicate that filters candidates.
TEST_F(LayerAttributes, TheThreeEntitySpecificationAttributesHoldOneSpecificationThatAcceptsAnyCandidate)
{
    struct Case {
        Descriptor* d;
        // Name of the specification, not of the attribute: the attribute objectEntitySpecAttribute
        // holds a specification called objectEntitySpec.
        const char* name;
        // Expected ReferenceClassId() of the specification, different for each of the three.
        int referenceClass;
    } cases[] = {
        {new ObjectEntitySpecAttribute(), "objectEntitySpec", -9},
        {new PerformerEntitySpecAttribute(), "performerEntitySpec", 101},
        {new ResourceEntitySpecAttribute(), "resourceEntitySpec", 81},
    };
    // The three descriptors above already exist by now; each gets its owner at the start of its
    // round in the loop.
    auto* carrier = new Entity();
    Entity* candidate = zk_test::ActivityWorld::Make({2}, "candidate");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GiveTo(carrier, c.d);
        auto* d = static_cast<EntitySpecConstantDescriptor*>(c.d);
        EntitySpec* spec = d->GetValue();
        // Stops the test before the specification is dereferenced below.
        ASSERT_NE(spec, nullptr);
        // Compares pointers: value and default have to be the same object, not two equal ones.
        EXPECT_EQ(d->GetDefaultValue(), spec);
        EXPECT_STREQ(spec->ClassName(), c.name);
        EXPECT_EQ(spec->ReferenceClassId(), c.referenceClass);
        // GetMethod returns a more general type, so the cast is needed to reach the predicate's
        // body, arguments and Exec().
        auto* selector = static_cast<EntitySpecPredicate*>(spec->GetMethod(51));
        // Checked first because Exec() is meant to run this body, and without one its result would
        // say nothing about acceptance.
        ASSERT_NE(selector->GetBody(), nullptr);
        // Argument 41 carries the candidate into the predicate. The cast gives this call and the
        // one with null the same argument type, so both resolve to the same SetArgValue.
        selector->SetArgValue(41, static_cast<BasicEntity*>(candidate));
        EXPECT_TRUE(selector->Exec());
        // Even a null candidate must be accepted, which shows that the predicate does not look at
        // its argument to decide. This also replaces the candidate from the call above.
        selector->SetArgValue(41, static_cast<BasicEntity*>(nullptr));
        EXPECT_TRUE(selector->Exec());
    }
    // Can go before the carrier because each predicate's argument was last set to null, so none is
    // left pointing at the candidate.
    DeleteEntity(candidate);
    DeleteEntity(carrier);
}

// Uses the concrete classes without the table or casts, so it also proves that these accessors are
// reachable on the attribute types themselves.
TEST_F(LayerAttributes, TheAttributesWrittenOutSetWhatTheirRowSays)
{
    auto* carrier = new Entity();
    auto* timetable = new AvailabilityTimetableAttribute();
    auto* disjunction = new InstructionSetDisjunctionAttribute();
    auto* container = new InstructionContainer();
    auto* situation = new Situation();
    // The element type is spelled out because the four pointers have different types, from which a
    // bare braced list could not deduce a common one.
    for (Descriptor* d : std::initializer_list<Descriptor*>{timetable, disjunction, container, situation})
        GiveTo(carrier, d);
    EXPECT_STREQ(timetable->ClassComment(), "programme de disponibilite attache a une ressource");
    // Fatal on purpose, as the next line reads element 0. The same pairing is used for the other
    // two attributes with a value class.
    ASSERT_EQ(timetable->ValueClassIdTab().size(), 1);
    EXPECT_EQ(timetable->ValueClassIdTab()[0], 131);
    EXPECT_EQ(timetable->GetValue(), nullptr);
    ASSERT_EQ(disjunction->ValueClassIdTab().size(), 1);
    EXPECT_EQ(disjunction->ValueClassIdTab()[0], 36);
    EXPECT_EQ(disjunction->GetValue(), nullptr);
    ASSERT_EQ(container->ValueClassIdTab().size(), 1);
    EXPECT_EQ(container->ValueClassIdTab()[0], 12);
    EXPECT_EQ(situation->GetValue(0), 1);
    EXPECT_EQ(situation->GetDefaultValue(), 1);
    // Must hold before the converse is called in the next line, since it is the returned function
    // that gets invoked there.
    ASSERT_EQ(situation->HasConverseAssigned(), 1);
    // The converse turns a situation number into its label; 3 must give "OPEN", whereas the
    // initial value checked above is 1.
    EXPECT_STREQ(situation->GetConverse()(3), "OPEN");
    DeleteEntity(carrier);
}

// googletest runs suites whose name ends in DeathTest before the others, which is why these cases
// have a suite of their own. Deriving from the fixture keeps the world available.
class LayerAttributesDeathTest : public LayerAttributes {};

// One case per entity-valued base: an entity of another class is refused by
// the kernel's setter with the attribute's name.
TEST_F(LayerAttributesDeathTest, AnEntityOutsideTheValueClassIsRefusedBySetter)
{
    // Its name matters: the refusal message has to end with it.
    Entity* stranger = zk_test::ActivityWorld::Make({2}, "stranger");
    // The setter call arrives as a function so that it can be delayed until the child process runs
    // it; calling it directly would end the whole test program.
    auto expectRefused = [&](Descriptor* d, const char* kind, const std::function<void()>& set) {
        auto* carrier = new Entity();
        GiveTo(carrier, d);
        // The block runs in a child process that must exit with code 1. Its standard output is
        // redirected first, because googletest matches the expected text against standard error.
        // For the first case that text names the descriptor as constant 'allocationAttribute',
        // followed by the value stranger.
        EXPECT_EXIT(
            {
                zk_test::StdoutToStderr();
                set();
            },
            ::testing::ExitedWithCode(1),
            zk_test::BannerThen("OutOfEntityDomain", std::string("pour le descripteur ") + kind + " '" +
                                                         d->ClassName() + "'\n!!! valeur : stranger"));
    };
    // The four cases combine constant and variable with single entity and table. The value classes
    // are 41, 71, 12 and 181 in that order.
    auto* allocation = new AllocationAttribute();
    expectRefused(allocation, "constant", [&] { allocation->SetValue(stranger); });
    auto* allocated = new AllocatedOperation();
    expectRefused(allocated, "variable", [&] { allocated->SetValue(stranger); });
    // Table attributes are filled element by element, so the refusal has to come from
    // AddValueElement here and not from SetValue.
    auto* activities = new ActivityListAttribute();
    expectRefused(activities, "constant", [&] { activities->AddValueElement(stranger); });
    auto* goals = new GoalList();
    expectRefused(goals, "variable", [&] { goals->AddValueElement(stranger); });
    // No descriptor in this process ever received the stranger, because the setters ran in the
    // children, so it can be deleted on its own.
    DeleteEntity(stranger);
}

// Two instances are needed to show that the set is made per attribute and not shared.
TEST_F(LayerAttributes, TheOperatedPackHoldsANewSplittableSetAndDefaultsToNull)
{
    auto* carrier = new Entity();
    auto* first = new OperatedPackAttribute();
    auto* second = new OperatedPackAttribute();
    carrier->AddConstantDescriptor(first);
    carrier->AddConstantDescriptor(second);
    // One set each, listed by the instruction sets' class.
    EXPECT_NE(first->GetValue(), second->GetValue());
    // Here position() would give -9 for an object that is not listed. The set's own class symbol
    // is 38, yet it must appear among the instances of metaclass 31.
    EXPECT_NE(GetMetaClass(31)->InstanceTab().position(first->GetValue()), -9);
    // Comes after the checks on the set, because it replaces the value with the null default. From
    // then on value and default agree, which they do not right after construction.
    first->SetToDefaultValue();
    EXPECT_EQ(first->GetValue(), nullptr);
    // Frees both attributes, the one reset to null and the one still holding its set.
    DeleteEntity(carrier);
}
