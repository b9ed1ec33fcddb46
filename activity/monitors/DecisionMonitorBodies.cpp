/*
 * These hooks act on values being written to, or read from, operations, co-engagement items and
 * inconsistency conditions. Each one finds its entity through the monitored descriptor, applies
 * the side effects or checks that go with the value, and returns the value to keep. The situation
 * hook is the one that reaches furthest: it dates the operation, closes its runs and can wake
 * other activities. C_AssignDecisionMonitorBodies attaches the bodies, so none of them takes
 * effect before it has run.
 */
#include "activity/monitors/DecisionMonitorBodies.h"

#include <cstdio>

#include "activity/decision/Operation.h"
#include "activity/monitors/LayerMonitors.h"
#include "activity/plans/Activity.h"
#include "activity/registry/LayerReporters.h"
#include "activity/resources/InstructionSets.h"
#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/attributes/Descriptor.h"
#include "kernel/attributes/EntityConstantDescriptor.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/MetaClass.h"

namespace {

// Argument ids of the hooks: current and candidate values.
enum : int { CURRENT_INT = 21, CURRENT_ENTITY_TAB = 26, CANDIDATE_INT = 31, CANDIDATE_FLOAT = 32 };


// A hook receives only its method, so the entity is reached through the descriptor passed as an
// argument. The callers' casts rely on each body being attached to the right monitor.
DescriptedEntity* Watched(MonitorMethod* m)
{
    return m->GetDescriptorArgValue(Z_MONITORED_DESCRIPTOR_ARG)->DescribedEntity();
}

Operation* WatchedOperation(MonitorMethod* m) { return static_cast<Operation*>(Watched(m)); }

// The activities behind a permanent operation's activity in its sequences
// turn WAITING when they validate it from above.
void WakeFollowers(Operation* o)
{
    auto* activity = static_cast<Activity*>(o->GetInstructionContainer());
    // Each entry is a pair: the activity that follows at index 0, and at index 1 the activity it
    // is validated from. The pairs and the table holding them are freed here; the activities they
    // point to are left alone.
    Tableau<Tableau<BasicEntity*>*>* pairs = activity->NextActivityInSequences();
    for (int i = 0; i < pairs->size(); ++i) {
        auto* next = static_cast<Activity*>((*(*pairs)[i])[0]);
        auto* origin = static_cast<Activity*>((*(*pairs)[i])[1]);
        if (next->ValidateWaiting(FROM_UP, origin))
            next->TurnToWaiting(FROM_UP, origin);
        else
            std::printf("!!! %s : passage à WAITING non effectué (derrière opération permanente)",
                        next->InstanceName());
        delete (*pairs)[i];
    }
    delete pairs;
}

} // namespace

// Effects depend on the pair of old and new situation, not on the new one alone. A pair that
// matches no branch is stored without effect: a return from SUSPENDED to EXECUTING, for instance,
// leaves the begin date at the first start.
int operationSituation_whenSetInt_Body(MonitorMethod* m)
{
    int current = m->GetIntArgValue(CURRENT_INT);
    int candidate = m->GetIntArgValue(CANDIDATE_INT);
    Operation* o = WatchedOperation(m);
    int t = pCurrentSim->Clock();
    // Both dates are written before the followers are woken, so the operation already counts as
    // begun when they are validated.
    if (current == 1 && candidate == EXECUTING) {
        o->SetIntVarValue(ZA_OPERATION_BEG_DATE, t);
        o->SetIntVarValue(ZA_LAST_RESTARTING_DATE, t);
        if (o->IsPermanent())
            WakeFollowers(o);
    } else if (current == EXECUTING && candidate == SUSPENDED) {
        o->EndRun(t);
    } else if ((current == EXECUTING || current == SUSPENDED || current == TO_STOP) && candidate == TERMINATED) {
        // The run in course, if any, is the last one: netDuration is then
        // the sum of the runs (Operation.h), equal to duration for an
        // operation never suspended.
        o->SetIntVarValue(ZA_OPERATION_END_DATE, t);
        // Must be called even from SUSPENDED, since a run may have been started again without a
        // change of situation.
        o->EndRun(t);
        // Duration includes the suspensions. An operation begun at 5, suspended at 8, restarted at
        // 10 and ended at 15 has a duration of 10, but a netDuration of 3 + 5 = 8.
        o->SetIntVarValue(ZA_DURATION, t - o->GetIntVarValue(ZA_OPERATION_BEG_DATE));
    }
    return candidate;
}

float operationActivityClosingThreshold_whenSetFloat_Body(MonitorMethod* m)
{
    float candidate = m->GetFloatArgValue(CANDIDATE_FLOAT);
    Operation* o = WatchedOperation(m);
    int mode = o->GetIntConstValue(ZA_PROGRESSION_MODE);
    // Exactly 1.0 passes. With mode 2, a candidate of 0.8 is reported; with a mode outside 1 to 3
    // it is stored as it is.
    if (mode >= 1 && mode <= 3 && candidate < 1.0f)
        BadActivityClosingThreshold(o, candidate);
    return candidate;
}

float operationPercentAchieved_whenSetFloat_Body(MonitorMethod* m)
{
    float candidate = m->GetFloatArgValue(CANDIDATE_FLOAT);
    Operation* o = WatchedOperation(m);
    // Both ends are excluded: with a suspension threshold of 0.4, a candidate of 0.6 marks the
    // single, while 0.4 and 1.0 do not.
    if (candidate < 1.0f && candidate > o->GetFloatConstValue(ZA_SUSPENSION_THRESHOLD)) {
        // The activity's first alternative, and the single first in it.
        Entity* activity = o->GetInstructionContainer();
        // A missing link anywhere in this chain makes the rest null, and the marking is then
        // skipped while the candidate is still returned.
        BasicEntity* alternatives = activity == nullptr ? nullptr : activity->GetBasicEntityConstValue(55);
        BasicEntity* first = alternatives == nullptr ? nullptr : alternatives->GetElement();
        BasicEntity* single = first == nullptr ? nullptr : first->GetElement();
        if (single != nullptr)
            static_cast<Entity*>(single)->SetIntConstValue(74, ZA_IS_REQUIRED_SINGLE);
    }
    return candidate;
}

// Fills the table lazily, on reading. Once the operation has a non-empty table of its own, that
// table is returned and the specification is no longer consulted.
Tableau<BasicEntity*>* operationRequiredResources_whenGetEntityTab_Body(MonitorMethod* m)
{
    Tableau<BasicEntity*>* current = m->GetEntityTabArgValue(CURRENT_ENTITY_TAB);
    if (current != nullptr && !current->empty())
        return current;
    Operation* o = WatchedOperation(m);
    auto* spec = static_cast<Entity*>(o->GetBasicEntityConstValue(ZA_OPERATION_SPEC_CONTAINER));
    Tableau<BasicEntity*>* listed =
        spec == nullptr ? nullptr : spec->GetEntityTabValue(ZA_OPERATION_REQUIRED_RESOURCES);
    // Nothing is stored in this case, so the caller gets the empty or null table it would have
    // had, and a later read looks at the specification again.
    if (listed == nullptr || listed->empty())
        return current;
    // The copy is needed because the attribute becomes its owner: handing over the specification's
    // own table would give it two. Only the table is duplicated, not the resources it points to.
    auto* copy = new Tableau<BasicEntity*>(*listed);
    // The attribute takes the table over.
    o->SetEntityTabVarValue(ZA_OPERATION_REQUIRED_RESOURCES, copy, 0);
    return copy;
}

int resourceId_whenSetInt_Body(MonitorMethod* m)
{
    int candidate = m->GetIntArgValue(CANDIDATE_INT);
    auto* list = static_cast<EntityTabConstantDescriptor*>(Watched(m)->GetConstantDescriptor(93));
    // The item must already have its constant descriptor 93, which is used at once.
    list->ValueClassId(candidate);
    return candidate;
}

int inconsistencyConditionEntityClassId_whenSetInt_Body(MonitorMethod* m)
{
    int candidate = m->GetIntArgValue(CANDIDATE_INT);
    auto* condition = static_cast<Entity*>(Watched(m));
    // The classes strictly below the primitive activity, or the resource:
    // the class itself is refused.
    auto checkBelow = [&](int top, const char* kind) {
        // A position of -9 means that the id is not in the table. For an activity condition,
        // candidate 12 itself is therefore refused, and only its descendants pass.
        if (DescendantIdTab(top).position(candidate) == -9)
            UnexpectedClassIdForInconsistencyCondition(condition, candidate, kind);
    };
    if (condition->IsInstanceOf(134))
        checkBelow(12, "activity");
    else if (condition->IsInstanceOf(133))
        checkBelow(81, "resource");
    else
        std::printf("\n!!! Erreur dans le moniteur sur ConditionEntityClassId : \n!!! l'entité décrite ('%s')n'est "
                    "pas une instance \n!!! d'ActivityInconsistencyCondition ou de "
                    "ResourceSharingViolationCondition.\n",
                    condition->InstanceName());
    return candidate;
}

// The monitors must exist before this call, as each pointer is used directly. Each body goes into
// the slot for its value type and event: one on reading a table, the others on setting an int or a
// float.
void C_AssignDecisionMonitorBodies()
{
    OperationSituationMonitor->AssignWhenSetIntMethod(operationSituation_whenSetInt_Body);
    OperationActivityClosingThresholdMonitor->AssignWhenSetFloatMethod(
        operationActivityClosingThreshold_whenSetFloat_Body);
    OperationPercentAchievedMonitor->AssignWhenSetFloatMethod(operationPercentAchieved_whenSetFloat_Body);
    OperationRequiredResourcesMonitor->AssignWhenGetEntityTabMethod(operationRequiredResources_whenGetEntityTab_Body);
    CoengagementItemResourceIdMonitor->AssignWhenSetIntMethod(resourceId_whenSetInt_Body);
    InconsistencyConditionEntityClassIdMonitor->AssignWhenSetIntMethod(
        inconsistencyConditionEntityClassId_whenSetInt_Body);
}
