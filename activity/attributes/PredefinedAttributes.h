/*
 * Drives three expansions of one macro table, so an attribute's class, name text and constructor
 * come from the same row and cannot drift apart. The expansion at the end of this header declares
 * the classes; PredefinedAttributes.cpp expands the table twice more, first into the name arrays
 * and then into the constructors, in that order because each constructor passes its array to the
 * kernel base. Construction runs from the base with id and name, through the trace, to the row's
 * set-up statements. Those statements are compiled only in the .cpp, which is why rows can call
 * helpers that are local to it.
 */
#ifndef ZA_PREDEFINED_ATTRIBUTES_H
#define ZA_PREDEFINED_ATTRIBUTES_H

// The activity layer's predefined attributes: one class per attribute, each
// derived from the kernel descriptor class of its value type, adding no
// member and no destructor (it is copied and deleted as its kernel base).
// Its only operation is its constructor, which gives the base the fixed id
// and the name (static text the kernel keeps by pointer), writes the
// construction trace under "-M" and sets the initial value and value class.
//
// The classes are generated from one table, ZA_PREDEFINED_ATTRIBUTES, one
// row per attribute:
//   X(id, class, name, kernel base, trace tag, ends line, set-up)
// - trace tag: under "-M", after the base's own lines, the constructor writes
//   "\n+Construction de -<class>- (<tag>) " and its address; a tag that
//   starts with a line break is the whole text written before the address;
//   null writes nothing. "ends line" adds a line break and flushes.
// - set-up: the statements run on the new object after the trace, with the
//   base's operations: SetToDefaultValue(v) sets value and default at once,
//   ValueClassId(c) the single class an entity (or each element of a
//   table) must be an instance of. An empty set-up leaves the base's zero.
//   The few rows whose set-up is a call (32, 73, 77, 80, 91, 227) are written
//   out in PredefinedAttributes.cpp.
//
// Ownership: a carrying entity owns the attribute it is handed
// (AddConstantDescriptor / AddVariableDescriptor). The entity specifications
// that rows 73, 80 and 91 create are not owned by the attribute: they are
// registered with the kernel's entity specifications and deleted with them.
// Likewise the splittable instruction set that row 77 creates is listed by
// its class (31) and deleted with the instances at teardown.
//
// Ids: constants 21 to 115 (114 has a name and no class), variables 151 to
// 231 (222 and 223 have neither). The ids are shared with the layer's name
// tables and every subsystem that reads an attribute by id.

#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/EntityConstantDescriptor.h"
#include "kernel/attributes/EntityVariableDescriptor.h"
#include "kernel/attributes/IntervalTabDescriptor.h"
#include "kernel/attributes/StringDescriptor.h"
#include "kernel/attributes/TableDescriptor.h"

// clang-format off
#define ZA_PREDEFINED_ATTRIBUTES(X) \
    X(21, AcceptabilityThreshold, "acceptabilityThreshold", IntConstantDescriptor, "I-constant", false, SetToDefaultValue(0)) \
    X(22, AchievementDegreeIncrement, "achievementDegreeIncrement", FloatConstantDescriptor, "F-constant", false, SetToDefaultValue(0.0f)) \
    X(23, ActivityListAttribute, "activityListAttribute", EntityTabConstantDescriptor, "ETab-constant", true, ValueClassId(12)) \
    X(24, ActivitySetDefaultUtility, "activitySetDefaultUtility", FloatConstantDescriptor, "F-constant", true, SetToDefaultValue(0.0f)) \
    X(25, ActivitySetSatisfactionThreshold, "activitySetSatisfactionThreshold", FloatConstantDescriptor, "F-constant", true, SetToDefaultValue(0.0f)) \
    X(26, AllocationAttribute, "allocationAttribute", EntityConstantDescriptor, "E-constant", true, ValueClassId(41)) \
    X(27, AllocationPriorityDegree, "allocationPriorityDegree", IntConstantDescriptor, "I-constant", false, SetToDefaultValue(99)) \
    X(28, AntiTargetWeight, "antiTargetWeight", FloatConstantDescriptor, "F-constant", true, ) \
    X(29, ArbAttribute, "arbAttribute", EntityConstantDescriptor, "E-constant", true, ValueClassId(173)) \
    X(30, AttachedEntity, "attachedEntity", EntityConstantDescriptor, "E-constant", false, ) \
    X(31, AvailabilityMode, "availabilityMode", IntConstantDescriptor, "I-constant", false, SetToDefaultValue(1)) \
    X(32, AvailabilityTimetableAttribute, "availabilityTimetableAttribute", EntityConstantDescriptor, nullptr, false, SetUpAvailabilityTimetable(this)) \
    X(33, BinaryOperatorId, "binaryOperatorId", IntConstantDescriptor, "I-constant", false, SetToDefaultValue(6)) \
    X(34, CapacityAvailabilityAttribute, "capacityAvailabilityAttribute", EntityTabConstantDescriptor, "ETab-constant", false, ValueClassId(128)) \
    X(35, ContinuationMode, "continuationMode", IntConstantDescriptor, "E-constant", false, SetToDefaultValue(1)) \
    X(36, Controlled, "controlled", IntConstantDescriptor, "I-constant", false, SetToDefaultValue(0)) \
    X(37, CriterionAttribute, "criterionAttribute", EntityConstantDescriptor, "E-constant", true, ValueClassId(188)) \
    X(38, CriterionSetSubNodes, "criterionSetSubNodes", EntityTabConstantDescriptor, "E-constant", true, ValueClassId(189)) \
    X(39, CriterionValue, "criterionValue", FloatConstantDescriptor, "F-constant", true, ) \
    X(40, CurrentOperatedObject, "currentOperatedObject", EntityConstantDescriptor, "E-constant", true, ValueClassId(105)) \
    X(41, DescribedResource, "describedResource", EntityConstantDescriptor, "E-constant", false, ) \
    X(42, DevelopmentFailure, "developmentFailure", IntConstantDescriptor, "\n+Construction de -DevelopmentFailure (I-constant) ", false, SetToDefaultValue(0)) \
    X(43, DistributionMode, "distributionMode", IntConstantDescriptor, "I-constant", false, SetToDefaultValue(1)) \
    X(44, FloatInfCore, "floatInfCore", FloatConstantDescriptor, "F-constant", true, ) \
    X(45, FloatInfSupport, "floatInfSupport", FloatConstantDescriptor, "F-constant", true, ) \
    X(46, FloatLowerLevel, "floatLowerLevel", FloatConstantDescriptor, "F-constant", false, SetToDefaultValue(0.0f)) \
    X(47, FloatQuantitySpeed, "floatQuantitySpeed", FloatConstantDescriptor, "F-constant", false, SetToDefaultValue(1.0f)) \
    X(48, FloatSupCore, "floatSupCore", FloatConstantDescriptor, "F-constant", true, ) \
    X(49, FloatSupSupport, "floatSupSupport", FloatConstantDescriptor, "F-constant", true, ) \
    X(50, FloatUpperLevel, "floatUpperLevel", FloatConstantDescriptor, "F-constant", false, SetToDefaultValue(0.0f)) \
    X(51, GlobalAntiTargetValue, "globalAntiTargetValue", FloatConstantDescriptor, "F-constant", true, SetToDefaultValue(1.0f)) \
    X(52, GlobalTargetValue, "globalTargetValue", FloatConstantDescriptor, "F-constant", true, SetToDefaultValue(1.0f)) \
    X(53, GoalAttribute, "goalAttribute", EntityConstantDescriptor, "E-constant", true, ValueClassId(181)) \
    X(54, HasSituationChanged, "hasSituationChanged", IntConstantDescriptor, "I-constant", false, SetToDefaultValue(0)) \
    X(55, InstructionSetDisjunctionAttribute, "instructionSetDisjunctionAttribute", EntityConstantDescriptor, "E-constant", true, ValueClassId(36); SetValue(nullptr)) \
    X(56, IntInfCore, "intInfCore", IntConstantDescriptor, "I-constant", true, ) \
    X(57, IntInfSupport, "intInfSupport", IntConstantDescriptor, "I-constant", true, ) \
    X(58, IntLowerLevel, "intLowerLevel", IntConstantDescriptor, "I-constant", false, SetToDefaultValue(0)) \
    X(59, IntQuantitySpeed, "intQuantitySpeed", IntConstantDescriptor, "I-constant", false, SetToDefaultValue(1)) \
    X(60, IntSupCore, "intSupCore", IntConstantDescriptor, "I-constant", true, ) \
    X(61, IntSupSupport, "intSupSupport", IntConstantDescriptor, "I-constant", true, ) \
    X(62, IntUpperLevel, "intUpperLevel", IntConstantDescriptor, "I-constant", false, SetToDefaultValue(0)) \
    X(63, InvolvedIntQuantity, "involvedIntQuantity", IntConstantDescriptor, "I-constant", true, SetToDefaultValue(0)) \
    X(64, InvolvedFloatQuantity, "involvedFloatQuantity", FloatConstantDescriptor, "F-constant", true, SetToDefaultValue(0.0f)) \
    X(65, IsSingle, "isSingle", IntConstantDescriptor, "I-constant", false, SetToDefaultValue(1)) \
    X(66, IsDestination, "isDestination", IntConstantDescriptor, "Int-constant", false, SetToDefaultValue(0)) \
    X(67, IsDiscreteState, "isDiscreteState", IntConstantDescriptor, "I-constant", false, SetToDefaultValue(1)) \
    X(68, IsPermanent, "isPermanent", IntConstantDescriptor, "I-constant", false, SetToDefaultValue(1)) \
    X(69, IsReusable, "isReusable", IntConstantDescriptor, "I-constant", false, SetToDefaultValue(1)) \
    X(70, IsOneShot, "isOneShot", IntConstantDescriptor, "I-constant", false, SetToDefaultValue(0)) \
    X(71, MaxBegStateReached, "maxBegStateReached", IntConstantDescriptor, "I-constant", false, SetToDefaultValue(-9)) \
    X(72, NoOperationSpec, "noOperationSpec", IntConstantDescriptor, "I-constant", true, SetToDefaultValue(0)) \
    X(73, ObjectEntitySpecAttribute, "objectEntitySpecAttribute", EntitySpecConstantDescriptor, "ES-constant", false, InstallEntitySpec(this, "objectEntitySpec", -9)) \
    X(74, ObjectSetType, "objectSetType", IntConstantDescriptor, "I-constant", true, SetToDefaultValue(0)) \
    X(75, OccurrenceCrossDomainAttribute, "occurrenceCrossDomainAttribute", EntityConstantDescriptor, "E-constant", true, ValueClassId(137)) \
    X(76, OperatedEntityId, "operatedEntityId", IntConstantDescriptor, "I-constant", false, SetToDefaultValue(2)) \
    X(77, OperatedPackAttribute, "operatedPackAttribute", EntityConstantDescriptor, "E-constant", true, SetUpOperatedPack(this)) \
    X(78, OperationSpecContainer, "operationSpecContainer", EntityConstantDescriptor, "E-constant", true, ValueClassId(62)) \
    X(79, OperationUsed, "operationUsed", EntityConstantDescriptor, "E-constant", false, ValueClassId(71)) \
    X(80, PerformerEntitySpecAttribute, "performerEntitySpecAttribute", EntitySpecConstantDescriptor, "ES-constant", false, InstallEntitySpec(this, "performerEntitySpec", 101)) \
    X(81, PrimitiveActivityAttribute, "primitiveActivityAttribute", EntityConstantDescriptor, "E-constant", true, ValueClassId(12)) \
    X(82, PriorityDegree, "priorityDegree", IntConstantDescriptor, "I-constant", false, SetToDefaultValue(99)) \
    X(83, ProgressionMode, "progressionMode", IntConstantDescriptor, "I-constant", false, SetToDefaultValue(0)) \
    X(84, ProportionalityMode, "proportionalityMode", IntConstantDescriptor, "E-constant", false, SetToDefaultValue(1)) \
    X(85, QuantityDescriptorId, "quantityDescriptorId", IntConstantDescriptor, "I-constant", false, SetToDefaultValue(-9)) \
    X(86, ResourceCapacityDemand, "resourceCapacityDemand", EntityConstantDescriptor, "E-constant", false, ValueClassId(112)) \
    X(87, ResourceCapacitySupply, "resourceCapacitySupply", EntityConstantDescriptor, "E-constant", false, ValueClassId(112)) \
    X(88, ResourceConstraintList, "resourceConstraintList", EntityTabConstantDescriptor, "ETab-constant", false, ) \
    X(89, ResourceEntity, "resourceEntity", EntityConstantDescriptor, "E-constant", false, ) \
    X(90, ResourceEntityMemory, "resourceEntityMemory", EntityConstantDescriptor, "\n+Construction de -ResourceEntity-Memory (E-constant) ", false, ) \
    X(91, ResourceEntitySpecAttribute, "resourceEntitySpecAttribute", EntitySpecConstantDescriptor, "ES-constant", false, InstallEntitySpec(this, "resourceEntitySpec", 81)) \
    X(92, ResourceExclusionListAttribute, "resourceExclusionListAttribute", EntityTabConstantDescriptor, "ETab-constant", true, ValueClassId(81)) \
    X(93, ResourceList, "resourceList", EntityTabConstantDescriptor, "ETab-constant", false, ) \
    X(94, ResourceUsage, "resourceUsage", EntityConstantDescriptor, "E-constant", true, ValueClassId(41)) \
    X(95, ResourceUsed, "resourceUsed", EntityConstantDescriptor, "E-constant", false, ValueClassId(81)) \
    X(96, SelectorFctArg, "selectorFctArg", IntConstantDescriptor, "\n+Construction de -SelectorFctArg (E-constant) ", false, SetToDefaultValue(1)) \
    X(97, SelectorFctId, "selectorFctId", IntConstantDescriptor, "E-constant", false, SetToDefaultValue(1)) \
    X(98, SetAllocationAttribute, "setAllocationAttribute", EntityConstantDescriptor, "E-constant", true, ValueClassId(42)) \
    X(99, SetAllocationsAttribute, "setAllocationsAttribute", EntityTabConstantDescriptor, "ETab-constant", true, ValueClassId(42)) \
    X(100, StateAvailabilityAttribute, "stateAvailabilityAttribute", EntityTabConstantDescriptor, "ETab-constant", false, ValueClassId(127)) \
    X(101, StateDomain, "stateDomain", DescValueSpecTabConstantDescriptor, "DVSTab-constant", false, ) \
    X(102, Step, "step", IntConstantDescriptor, "I-constant", false, SetToDefaultValue(1)) \
    X(103, SuspensionThreshold, "suspensionThreshold", FloatConstantDescriptor, "F-constant", false, SetToDefaultValue(1.0f)) \
    X(104, TargetWeight, "targetWeight", FloatConstantDescriptor, "F-constant", true, ) \
    X(105, TimeAvailabilityAttribute, "timeAvailabilityAttribute", EntityConstantDescriptor, "E-constant", false, ValueClassId(126)) \
    X(106, TimeSpeed, "timeSpeed", FloatConstantDescriptor, "F-constant", false, SetToDefaultValue(1.0f)) \
    X(107, TransferQuantityId, "transferQuantityId", IntConstantDescriptor, "\n+Construction de -TransferQuantityId (I-constant) ", false, SetToDefaultValue(0)) \
    X(108, TransferQuantityIntValue, "transferQuantityIntValue", IntConstantDescriptor, "\n+Construction de -TransferQuantityIntvalue (I-constant) ", false, SetToDefaultValue(-9)) \
    X(109, TransferQuantityOption, "transferQuantityOption", IntConstantDescriptor, "\n+Construction de -TransferQuantityOption (I-constant) ", false, SetToDefaultValue(0)) \
    X(110, TransferRemQuantityIntValue, "transferRemQuantityIntValue", IntConstantDescriptor, "\n+Construction de -TransferRemQuantityIntvalue (I-constant) ", false, SetToDefaultValue(-9)) \
    X(111, TransferQuantityFloatValue, "transferQuantityFloatValue", FloatConstantDescriptor, "\n+Construction de -TransferQuantityFloatValue (I-constant) ", false, SetToDefaultValue(-9.0f)) \
    X(112, TransferRemQuantityFloatValue, "transferRemQuantityFloatValue", FloatConstantDescriptor, "\n+Construction de -TransferRemQuantityFloatValue (I-constant) ", false, SetToDefaultValue(-9.0f)) \
    X(113, UnitSpeed, "unitSpeed", IntConstantDescriptor, "I-constant", false, SetToDefaultValue(1)) \
    X(115, ViolatedConstraintTabAttribute, "violatedConstraintTabAttribute", EntityTabConstantDescriptor, "ETab-constant", true, ValueClassId(132)) \
    X(151, AchievementDegree, "achievementDegree", FloatVariableDescriptor, "F-variable", false, SetToDefaultValue(0.0f)) \
    X(152, ActivityActionMode, "activityActionMode", IntVariableDescriptor, "I-variable", false, SetToDefaultValue(3)) \
    X(153, ActivityClosingThreshold, "activityClosingThreshold", FloatVariableDescriptor, "F-variable", false, SetToDefaultValue(1.0f)) \
    X(154, ActivityContainerList, "activityContainerList", EntityTabVariableDescriptor, "ETab-variable", false, ValueClassId(12)) \
    X(155, AllocatedOperation, "allocatedOperation", EntityVariableDescriptor, "E-Variable", true, ValueClassId(71)) \
    X(156, AvailabilityStatus, "availabilityStatus", IntVariableDescriptor, "I-variable", false, SetToDefaultValue(1)) \
    X(157, BegDate, "begDate", IntVariableDescriptor, "I-Variable", false, SetToDefaultValue(-9)) \
    X(158, CloseToCloseDelays, "closeToCloseDelays", IntDomainVariableDescriptor, "ID-variable", false, ) \
    X(159, CloseToOpenDelays, "closeToOpenDelays", IntDomainVariableDescriptor, "ID-variable", true, ) \
    X(160, ClosedYetValidated, "closedYetValidated", IntVariableDescriptor, "I-variable", false, SetToDefaultValue(0)) \
    X(161, ConstrainedEntityClassId, "constrainedEntityClassId", IntVariableDescriptor, "I-variable", false, SetToDefaultValue(2)) \
    X(162, DestinationSpecAttribute, "destinationSpecAttribute", EntityVariableDescriptor, "E-Variable", true, ValueClassId(61)) \
    X(163, DeveloppedList, "developpedList", EntityTabVariableDescriptor, "ETab-variable", false, ValueClassId(52)) \
    X(164, Duration, "duration", IntVariableDescriptor, "I-variable", false, SetToDefaultValue(0)) \
    X(165, DynamicActivityToContinue, "dynamicActivityToContinue", IntVariableDescriptor, "I-Variable", false, SetToDefaultValue(-9)) \
    X(166, EndDate, "endDate", IntVariableDescriptor, "I-Variable", false, SetToDefaultValue(-9)) \
    X(167, EntitySpecReferenceClassId, "entitySpecReferenceClassId", IntVariableDescriptor, "I-Variable", false, SetToDefaultValue(-9)) \
    X(168, EntitySpecReferenceClassName, "entitySpecReferenceClassName", StringVariableDescriptor, "String-Variable", false, ) \
    X(169, EntitySpecReferentEntity, "entitySpecReferentEntity", EntityVariableDescriptor, "E-Variable", false, ) \
    X(170, FloatCurrentLevel, "floatCurrentLevel", FloatVariableDescriptor, "F-variable", false, SetToDefaultValue(0.0f)) \
    X(171, FloatInCapacity, "floatInCapacity", FloatVariableDescriptor, "F-Variable", false, SetToDefaultValue(-9.0f)) \
    X(172, FloatOutCapacity, "floatOutCapacity", FloatVariableDescriptor, "F-Variable", false, SetToDefaultValue(-9.0f)) \
    X(173, FullyOperatedBy, "fullyOperatedBy", EntityTabVariableDescriptor, "ETab-variable", false, ) \
    X(174, GoalList, "goalList", EntityTabVariableDescriptor, "ETab-variable", true, ValueClassId(181)) \
    X(175, InstructionContainer, "instructionContainer", EntityVariableDescriptor, "E-Variable", false, ValueClassId(12)) \
    X(176, InstructionSetConsistency, "instructionSetConsistency", IntVariableDescriptor, "I-variable", false, SetToDefaultValue(1)) \
    X(177, InstructionSetMaximality, "instructionSetMaximality", IntVariableDescriptor, "I-variable", false, SetToDefaultValue(1)) \
    X(178, IntCurrentLevel, "intCurrentLevel", IntVariableDescriptor, "I-variable", false, SetToDefaultValue(0)) \
    X(179, IntInCapacity, "intInCapacity", IntVariableDescriptor, "I-Variable", false, SetToDefaultValue(-9)) \
    X(180, IntOutCapacity, "intOutCapacity", IntVariableDescriptor, "I-Variable", false, SetToDefaultValue(-9)) \
    X(181, IsAllocated, "isAllocated", IntVariableDescriptor, "I-variable", false, SetToDefaultValue(0)) \
    X(182, IsClosedValid, "isClosedValid", IntVariableDescriptor, "I-variable", true, SetToDefaultValue(0)) \
    X(183, IsOpenValid, "isOpenValid", IntVariableDescriptor, "I-variable", true, SetToDefaultValue(0)) \
    X(184, IsWaitingValid, "isWaitingValid", IntVariableDescriptor, "I-variable", true, SetToDefaultValue(0)) \
    X(185, IsOpeningPredicateChecked, "isOpeningPredicateChecked", IntVariableDescriptor, "I-variable", true, SetToDefaultValue(0)) \
    X(186, IsOpeningPredicateNotFalse, "isOpeningPredicateNotFalse", IntVariableDescriptor, "I-variable", true, SetToDefaultValue(0)) \
    X(187, LastProceedOperationDate, "lastProceedOperationDate", IntVariableDescriptor, "i-variable", false, SetToDefaultValue(-9)) \
    X(188, LastRestartingDate, "lastRestartingDate", IntVariableDescriptor, "I-Variable", false, SetToDefaultValue(-9)) \
    X(189, LastValidationDirection, "lastValidationDirection", IntVariableDescriptor, "I-variable", true, SetToDefaultValue(-9)) \
    X(190, LastValidationOrigine, "lastValidationOrigine", EntityVariableDescriptor, "E-variable", true, ) \
    X(191, LastValidationRequest, "lastValidationRequest", IntVariableDescriptor, "I-variable", true, SetToDefaultValue(-9)) \
    X(192, ListToOperate, "listToOperate", EntityTabVariableDescriptor, "ETab-variable", false, ValueClassId(105)) \
    X(193, MaxBegDate, "maxBegDate", IntVariableDescriptor, "I-Variable", false, SetToDefaultValue(-9)) \
    X(194, MaxEndDate, "maxEndDate", IntVariableDescriptor, "I-Variable", false, SetToDefaultValue(-9)) \
    X(195, MaxNumberOfReplications, "maxNumberOfReplications", IntVariableDescriptor, "I-Variable", true, SetToDefaultValue(Z_INTMAX)) \
    X(196, MemoryScope, "memoryScope", IntVariableDescriptor, "I-variable", false, SetToDefaultValue(0)) \
    X(197, MinBegDate, "minBegDate", IntVariableDescriptor, "I-Variable", false, SetToDefaultValue(-9)) \
    X(198, MinEndDate, "minEndDate", IntVariableDescriptor, "I-Variable", false, SetToDefaultValue(-9)) \
    X(199, MinNumberOfReplications, "minNumberOfReplications", IntVariableDescriptor, "I-Variable", true, SetToDefaultValue(Z_INTMAX)) \
    X(200, NbInvolvedEntities, "nbInvolvedEntities", IntVariableDescriptor, "I-Variable", false, SetToDefaultValue(0)) \
    X(201, NetDuration, "netDuration", IntVariableDescriptor, "I-variable", false, SetToDefaultValue(0)) \
    X(202, NonOperatedEntityList, "nonOperatedEntityList", EntityTabVariableDescriptor, "ETab-variable", false, ) \
    X(203, NonOperatedProportion, "nonOperatedProportion", FloatVariableDescriptor, "F-variable", false, SetToDefaultValue(1.0f)) \
    X(204, NonOperatedIntQuantity, "nonOperatedIntQuantity", IntVariableDescriptor, "I-variable", false, SetToDefaultValue(0)) \
    X(205, NonOperatedFloatQuantity, "nonOperatedFloatQuantity", FloatVariableDescriptor, "F-variable", false, SetToDefaultValue(0.0f)) \
    X(206, OpenToCloseDelays, "openToCloseDelays", IntDomainVariableDescriptor, "ID-variable", false, ) \
    X(207, OpenToOpenDelays, "openToOpenDelays", IntDomainVariableDescriptor, "ID-variable", true, ) \
    X(208, OperatedEntityList, "operatedEntityList", EntityTabVariableDescriptor, "ETab-variable", false, ) \
    X(209, OperatedObjectSpecAttribute, "operatedObjectSpecAttribute", EntityVariableDescriptor, "E-Variable", true, ValueClassId(61)) \
    X(210, OperatedProportion, "operatedProportion", FloatVariableDescriptor, "F-variable", false, SetToDefaultValue(0.0f)) \
    X(211, OperatedIntQuantity, "operatedIntQuantity", IntVariableDescriptor, "I-variable", false, SetToDefaultValue(0)) \
    X(212, OperatedFloatQuantity, "operatedFloatQuantity", FloatVariableDescriptor, "F-variable", false, SetToDefaultValue(0.0f)) \
    X(213, OperationClassId, "operationClassId", IntVariableDescriptor, "I-Variable", false, SetToDefaultValue(-9)) \
    X(214, OperationClassName, "operationClassName", StringVariableDescriptor, "String-Variable", false, ) \
    X(215, OperationSpecAttribute, "operationSpecAttribute", EntityVariableDescriptor, "E-Variable", true, ValueClassId(62)) \
    X(216, PerformerSpecAttribute, "performerSpecAttribute", EntityVariableDescriptor, "E-Variable", true, ValueClassId(63)) \
    X(217, Power, "power", FloatVariableDescriptor, "F-variable", false, SetToDefaultValue(1.0f)) \
    X(218, PreExpandedList, "preExpandedList", EntityTabVariableDescriptor, "\n+Construction de -PreExpandedListList- (ETab-variable) ", false, ValueClassId(2)) \
    X(219, PredictionScope, "predictionScope", IntVariableDescriptor, "I-variable", false, SetToDefaultValue(1)) \
    X(220, ReadyToRun, "readyToRun", IntVariableDescriptor, "i-variable", false, SetToDefaultValue(0)) \
    X(221, ReplicationCounter, "replicationCounter", IntVariableDescriptor, "I-variable", true, SetToDefaultValue(0)) \
    X(224, RequiredResources, "requiredResources", EntityTabVariableDescriptor, "ETab-variable", false, ValueClassId(64)) \
    X(225, ResourceId, "resourceId", IntVariableDescriptor, "I-Variable", false, SetToDefaultValue(81)) \
    X(226, RootTab, "rootTab", EntityTabVariableDescriptor, "Etab-variable", true, ValueClassId(11)) \
    X(227, Situation, "situation", IntVariableDescriptor, "i-variable", false, SetUpSituation(this)) \
    X(228, SpecifiedOperation, "specifiedOperation", EntityVariableDescriptor, "E-Variable", false, ) \
    X(229, TransferInformationAttribute, "transferInformationAttribute", EntityVariableDescriptor, "E-Variable", true, ValueClassId(65)) \
    X(230, ValidationFrom, "validationFrom", EntityTabVariableDescriptor, "ETab-variable", true, ValueClassId(11)) \
    X(231, WeightAttribute, "weightAttribute", FloatVariableDescriptor, "F-variable", true, SetToDefaultValue(1.0f))
// clang-format on

#define ZA_DECLARE_PREDEFINED_ATTRIBUTE(Id, Class, Name, Base, Tag, Ends, ...) \
    class Class : public Base {                                                \
    public:                                                                    \
        Class();                                                               \
    };
// Only the class and base columns survive here: row 21 becomes class AcceptabilityThreshold,
// derived publicly from IntConstantDescriptor, with a default constructor and nothing else, while
// its id, text, tag, flag and SetToDefaultValue(0) are dropped until the .cpp expands the row
// again. A base named in a row must be a complete type at this point, so a new kind of base needs
// its kernel header included above. The class column must be unique, since it becomes both a
// global class name and part of a name array. A set-up may hold several statements separated by
// semicolons, as row 55 does.
ZA_PREDEFINED_ATTRIBUTES(ZA_DECLARE_PREDEFINED_ATTRIBUTE)
#undef ZA_DECLARE_PREDEFINED_ATTRIBUTE

#endif
