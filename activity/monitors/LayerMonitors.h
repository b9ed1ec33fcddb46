#ifndef ZA_LAYER_MONITORS_H
#define ZA_LAYER_MONITORS_H

// The activity layer's 32 monitor globals: kernel monitors that the
// constructors of the layer's classes attach to variable attributes (or, for
// the stock, to its element set) to keep dependent attributes consistent.
// C_DefineMonitors creates them, in the order of ZA_LAYER_MONITORS, each
// with its name (static text kept by pointer); a constructor that attaches a
// global still null fails in the kernel, so the model program calls it once
// at start-up, before any layer object exists.
//
// The monitors are registered in the kernel's monitor registries, which own
// and delete them at teardown; a second call creates a new set and
// re-points the globals (objects built before keep the monitors they got).
//
// The activities' four date monitors and the iterations' two replication
// monitors carry their bodies (ActivityMonitorBodies.h), and so do the
// primitives' specification and operation-class monitors and the
// specifications' class-pair and referent monitors
// (SpecificationMonitorBodies.h), the availability and stock monitors
// (ResourceMonitors.h), the operations', co-engagement items' and
// inconsistency conditions' monitors (DecisionMonitorBodies.h), and the
// goal-list, weight and action-mode monitors (GoalMonitorBodies.h). The
// transfer-information monitor's body is with the specifications'
// (SpecificationMonitorBodies.h).
//
// One row per global: X(global, kernel monitor class, monitor name).

#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/attributes/StructureMonitor.h"

// clang-format off
#define ZA_LAYER_MONITORS(X) \
    X(SingleStockElementTabMonitor, StructureMonitor, "singleStockElementTab") \
    X(NonPrimitiveActivityElementTabMonitor, StructureMonitor, "nonPrimitiveActivityElementTab") \
    X(ActivityReadyToRunMonitor, IntDescValueMonitor, "activityReadyToRun") \
    X(PrimitiveActivitySpecificationMonitor, EntityDescValueMonitor, "primitiveActivitySpecification") \
    X(PrimitiveActivityOperationSpecificationMonitor, EntityDescValueMonitor, "primitiveActivityOperationSpecification") \
    X(OperationSituationMonitor, IntDescValueMonitor, "operationSituation") \
    X(OperationActivityClosingThresholdMonitor, FloatDescValueMonitor, "operationActivityClosingThreshold") \
    X(OperationPercentAchievedMonitor, FloatDescValueMonitor, "operationPercentAchieved") \
    X(OperationRequiredResourcesMonitor, EntityTabDescValueMonitor, "operationRequiredResources") \
    X(CoengagementItemResourceIdMonitor, IntDescValueMonitor, "coengagementItemResourceId") \
    X(ActivityMinBegDateMonitor, IntDescValueMonitor, "activityMinBegDate") \
    X(ActivityMaxBegDateMonitor, IntDescValueMonitor, "activityMaxBegDate") \
    X(ActivityMinEndDateMonitor, IntDescValueMonitor, "activityMinEndDate") \
    X(ActivityMaxEndDateMonitor, IntDescValueMonitor, "activityMaxEndDate") \
    X(ActivityIterationMinNumberOfReplicationsMonitor, IntDescValueMonitor, "activityIterationMinNumberOfReplications") \
    X(ActivityIterationMaxNumberOfReplicationsMonitor, IntDescValueMonitor, "activityIterationMaxNumberOfReplications") \
    X(PrimitiveActivityOperationClassIdMonitor, IntDescValueMonitor, "primitiveActivityOperationClassId") \
    X(PrimitiveActivityOperationClassNameMonitor, StringDescValueMonitor, "primitiveActivityOperationClassName") \
    X(ResourceAvailabilityStatusMonitor, IntDescValueMonitor, "resourceAvailabilityStatus") \
    X(SpecificationReferenceClassIdMonitor, IntDescValueMonitor, "specificationReferenceClassId") \
    X(SpecificationReferenceClassNameMonitor, StringDescValueMonitor, "specificationReferenceClassName") \
    X(SpecificationReferentEntityMonitor, EntityDescValueMonitor, "specificationReferentEntity") \
    X(SpecificationOperationClassIdMonitor, IntDescValueMonitor, "specificationOperationClassId") \
    X(SpecificationOperationClassNameMonitor, StringDescValueMonitor, "specificationOperationClassName") \
    X(IntegerStockCapacityIntCurrentLevelMonitor, IntDescValueMonitor, "integerStockCapacityIntCurrentLevelMonitor") \
    X(FloatStockCapacityFloatCurrentLevelMonitor, FloatDescValueMonitor, "floatStockCapacityFloatCurrentLevelMonitor") \
    X(PrimitiveActivityGoalListMonitor, EntityTabDescValueMonitor, "primitiveActivityGoalListMonitor") \
    X(CriterionWeightMonitor, FloatDescValueMonitor, "criterionWeightMonitor") \
    X(CriterionSetWeightMonitor, FloatDescValueMonitor, "criterionSetWeightMonitor") \
    X(GoalActivityActionModeMonitor, IntDescValueMonitor, "goalActivityActionModeMonitor") \
    X(TransferActivityInformationMonitor, EntityDescValueMonitor, "transferActivityInformationMonitor") \
    X(InconsistencyConditionEntityClassIdMonitor, IntDescValueMonitor, "inconsistencyConditionEntityClassIdMonitor")
// clang-format on

#define ZA_DECLARE_LAYER_MONITOR(Global, Class, Name) extern Class* Global;
ZA_LAYER_MONITORS(ZA_DECLARE_LAYER_MONITOR)
#undef ZA_DECLARE_LAYER_MONITOR

// Creates the 32 monitors in table order and points each global at its own.
void C_DefineMonitors();

#endif
