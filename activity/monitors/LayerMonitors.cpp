#include "activity/monitors/LayerMonitors.h"

#include "activity/monitors/ActivityMonitorBodies.h"
#include "activity/monitors/ResourceMonitors.h"
#include "activity/plans/PlanDynamics.h"

#define ZA_DEFINE_LAYER_MONITOR(Global, Class, Name) Class* Global = nullptr;
ZA_LAYER_MONITORS(ZA_DEFINE_LAYER_MONITOR)
#undef ZA_DEFINE_LAYER_MONITOR

void C_DefineMonitors()
{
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
    C_AssignResourceMonitorBodies();
}
