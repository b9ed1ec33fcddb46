/*
 * Defines the layer's monitor globals and, in one start-up call, creates the monitors and gives
 * them their bodies. The definitions and the creations expand the same table, so a new row gets
 * its global and its monitor with no edit here, while a hook for it still has to be assigned by
 * hand. The assignments reach each monitor through its global, some directly and some through the
 * C_Assign functions.
 */
#include "activity/monitors/LayerMonitors.h"

#include "activity/monitors/ActivityMonitorBodies.h"
#include "activity/monitors/DecisionMonitorBodies.h"
#include "activity/monitors/GoalMonitorBodies.h"
#include "activity/monitors/ResourceMonitors.h"
#include "activity/monitors/SpecificationMonitorBodies.h"
#include "activity/plans/PlanDynamics.h"

// The globals start null by constant initialization, so they do not depend on the order in which
// source files are initialized.
#define ZA_DEFINE_LAYER_MONITOR(Global, Class, Name) Class* Global = nullptr;
ZA_LAYER_MONITORS(ZA_DEFINE_LAYER_MONITOR)
#undef ZA_DEFINE_LAYER_MONITOR

void C_DefineMonitors()
{
// The whole table is expanded before the first assignment, because the lines below and the
// C_Assign functions dereference these globals.
#define ZA_CREATE_LAYER_MONITOR(Global, Class, Name) Global = new Class(Name);
    ZA_LAYER_MONITORS(ZA_CREATE_LAYER_MONITOR)
#undef ZA_CREATE_LAYER_MONITOR
    ActivityMinBegDateMonitor->AssignWhenSetIntMethod(activityMinBegDate_whenSetInt_Body);
    ActivityMaxBegDateMonitor->AssignWhenSetIntMethod(activityMaxBegDate_whenSetInt_Body);
    ActivityMinEndDateMonitor->AssignWhenSetIntMethod(activityMinEndDate_whenSetInt_Body);
    ActivityMaxEndDateMonitor->AssignWhenSetIntMethod(activityMaxEndDate_whenSetInt_Body);
    ActivityIterationMinNumberOfReplicationsMonitor->AssignWhenSetIntMethod(
        activityIterationMinNumberOfReplications_whenSetInt_Body);
    ActivityIterationMaxNumberOfReplicationsMonitor->AssignWhenSetIntMethod(
        activityIterationMaxNumberOfReplications_whenSetInt_Body);
    ActivityReadyToRunMonitor->AssignWhenSetIntMethod(activityReadyToRun_whenSetInt_Body);
    // Unlike the assignments written out in this function, which give when-set hooks, this call
    // also installs a read hook and the stock's element hooks.
    C_AssignResourceMonitorBodies();
    C_AssignGoalMonitorBodies();
    PrimitiveActivitySpecificationMonitor->AssignWhenSetEntityMethod(primitiveActivitySpecification_whenSetEntity_Body);
    PrimitiveActivityOperationSpecificationMonitor->AssignWhenSetEntityMethod(
        primitiveActivityOperationSpecification_whenSetEntity_Body);
    PrimitiveActivityOperationClassIdMonitor->AssignWhenSetIntMethod(primitiveActivityOperationClassId_whenSetInt_Body);
    PrimitiveActivityOperationClassNameMonitor->AssignWhenSetStringMethod(
        primitiveActivityOperationClassName_whenSetString_Body);
    SpecificationReferenceClassIdMonitor->AssignWhenSetIntMethod(specificationReferenceClassId_whenSetInt_Body);
    SpecificationReferenceClassNameMonitor->AssignWhenSetStringMethod(
        specificationReferenceClassName_whenSetString_Body);
    SpecificationReferentEntityMonitor->AssignWhenSetEntityMethod(specificationReferentEntity_whenSetEntity_Body);
    SpecificationOperationClassIdMonitor->AssignWhenSetIntMethod(specificationOperationClassId_whenSetInt_Body);
    SpecificationOperationClassNameMonitor->AssignWhenSetStringMethod(
        specificationOperationClassName_whenSetString_Body);
    C_AssignDecisionMonitorBodies();
    TransferActivityInformationMonitor->AssignWhenSetEntityMethod(transferActivityInformation_whenSetEntity_Body);
}
