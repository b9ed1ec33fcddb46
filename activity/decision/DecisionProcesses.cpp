#include "activity/decision/DecisionProcesses.h"

#include "activity/decision/DecisionCycle.h"
#include "activity/decision/Operation.h"
#include "activity/decision/OperationProgression.h"
#include "activity/registry/LayerReporters.h"
#include "kernel/attributes/Entity.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"

static_assert(sizeof(UpdateSituationProcess) == sizeof(DiscreteProcess), "no field of its own");
static_assert(sizeof(ResourceMobilizationProcess) == sizeof(DiscreteProcess), "no field of its own");
static_assert(sizeof(ProceedOperationProcess) == sizeof(ContinuousProcess), "no field of its own");

namespace {

// The processed-entity class (when the process fixes one) and the entity.
void WorkOn(Process* p, int classId, BasicEntity* e)
{
    if (classId >= 0)
        p->ProcessedEntityClassId(classId);
    if (e != nullptr)
        p->ProcessedEntity(e);
}

} // namespace

UpdateSituationProcess::UpdateSituationProcess() : DiscreteProcess(2, "updateSituationProcess")
{
    WorkOn(this, -1, pCurrentSim->SimulatedEntity()->GetBasicComponent(163));
    SetExec(updateSituationProcess_execProcess_Body);
}

MakeInstructionListProcess::MakeInstructionListProcess(Entity* block)
    : DiscreteProcess(3, "makeInstructionListProcess")
{
    WorkOn(this, -1, block);
    SetExec(makeInstructionListProcess_execProcess_Body);
}

MakeInstructionListProcess2::MakeInstructionListProcess2(Entity* block)
    : DiscreteProcess(4, "makeInstructionListProcess2")
{
    WorkOn(this, -1, block);
    SetExec(makeInstructionListProcess2_execProcess_Body);
}

ActInstructionListProcess::ActInstructionListProcess(DescriptedEntity* chosen)
    : DiscreteProcess(5, "actInstructionListProcess")
{
    WorkOn(this, 37, chosen);
    SetExec(actInstructionListProcess_execProcess_Body);
}

ProceedOperationProcess::ProceedOperationProcess(Operation* operation)
    : ContinuousProcess(7, "proceedOperationProcess")
{
    WorkOn(this, 71, operation);
    Step(operation->GetStep());
    // The start and one-step bodies of the operation's progression mode;
    // another mode gets neither. The stop body serves every mode.
    struct ModeBodies {
        void (*start)(ProcessMethod*);
        void (*step)(ProcessMethod*);
    };
    static const ModeBodies kByMode[] = {
        {proceedUnitOperationProcess_initializeProcess_Body, proceedUnitOperationProcess_goOneStepForwardProcess_Body},
        {proceedIntQuantityOperationProcess_initializeProcess_Body,
         proceedIntQuantityOperationProcess_goOneStepForwardProcess_Body},
        {proceedFloatQuantityOperationProcess_initializeProcess_Body,
         proceedFloatQuantityOperationProcess_goOneStepForwardProcess_Body},
        {proceedTimeOperationProcess_initializeProcess_Body, proceedTimeOperationProcess_goOneStepForwardProcess_Body},
    };
    int mode = operation->GetIntConstValue(ZA_PROGRESSION_MODE);
    if (mode >= 0 && mode <= 3) {
        SetInitialize(kByMode[mode].start);
        SetGoOneStepForward(kByMode[mode].step);
    }
    SetStop(proceedOperationProcess_stopProcess_Body);
}

AugmentOperationPercentAchievedProcess::AugmentOperationPercentAchievedProcess(Operation* operation)
    : DiscreteProcess(8, "augmentPercentAchievedProcess")
{
    WorkOn(this, 71, operation);
    SetExec(augmentOperationPercentAchievedProcess_execProcess_Body);
}

ResourceImmobilizationProcess::ResourceImmobilizationProcess()
    : DiscreteProcess(9, "resourceImmobilizationProcess")
{
    WorkOn(this, 81, nullptr);
    SetExec(resourceImmobilizationProcess_execProcess_Body);
}

ResourceMobilizationProcess::ResourceMobilizationProcess() : DiscreteProcess(10, "resourceMobilizationProcess")
{
    WorkOn(this, 81, nullptr);
    SetExec(resourceMobilizationProcess_execProcess_Body);
}

namespace {

constexpr int kAvailabilityStatus = 156;

// Moves the resource's stored status from `from` to its opposite, or warns.
// The stored value is compared, not the monitored read: during a break of
// its timetable a resource reads 0 while its stored status is still 1, and
// a breakdown that begins then must still store 0, or the resource would
// work while down once the break ends. The write goes through the monitor,
// so that a 0 climbs to the aggregates holding the resource.
void ChangeAvailability(ProcessMethod* m, int from, const char* operation)
{
    Entity* r = static_cast<Entity*>(m->DescribedProcess()->ProcessedBasicEntity());
    if (r->GetIntValue(kAvailabilityStatus, 0) == from)
        r->SetIntValue(kAvailabilityStatus, 1 - from);
    else
        BadStatusForMobilizationImmobilization(r, operation);
}

} // namespace

void resourceImmobilizationProcess_execProcess_Body(ProcessMethod* m)
{
    ChangeAvailability(m, 1, "immobilisation");
}

void resourceMobilizationProcess_execProcess_Body(ProcessMethod* m)
{
    ChangeAvailability(m, 0, "mobilisation");
}
