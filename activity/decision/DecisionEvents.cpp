#include "activity/decision/DecisionEvents.h"

#include <cstdio>

#include "activity/decision/DecisionPosting.h"
#include "activity/decision/DecisionProcesses.h"
#include "activity/decision/Operation.h"
#include "activity/registry/LayerReporters.h"
#include "activity/resources/Resource.h"
#include "kernel/attributes/Entity.h"
#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Process.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/FactoryHooks.h"

short PRIORITY_MOBIL = 35;
short PRIORITY_US = 40;
short PRIORITY_MAKE = 45;
short PRIORITY_ACT = 50;
short PRIORITY_CHECK_TRAJECTORY = 55;
short PRIORITY_PROCEED_OTPERM = 59;
short PRIORITY_PROCEED_OT = 60;

static_assert(sizeof(UpdateSituationEvent) == sizeof(Event), "no field of its own");
static_assert(sizeof(ResourceMobilizationEvent) == sizeof(Event), "no field of its own");

namespace {

// The construction trace every class writes after its Event base.
void Trace(Event* e, const char* label)
{
    if (g_ZK_TraceNewDelMode)
        std::printf("\n+Construction de l'event %s %p", label, (void*)e);
}

// Make, act and proceed events: single, no post-consequence, no pair yet.
void MakeSingle(Event* e, const char* label, short priority)
{
    Trace(e, label);
    e->IsAutoGenerate(0);
    e->HasPostConsequence(0);
    e->ClearListProcessAction();
    e->SetPriorityDegree(priority);
}

// The two resource events: their process, the other class as successor,
// probability 0.0 and delays 0 (set once the event generates, as the kernel
// accepts delays only then).
void MakeResourceEvent(Event* e, const char* label, const char* successor, Process* p,
                       bool (*generate)(EventMethod*))
{
    Trace(e, label);
    e->ClearListProcessAction();
    e->SetPriorityDegree(PRIORITY_MOBIL);
    e->SetNextEventClassName(successor);
    e->SetNextEventOccurrenceProbability(0.0f);
    e->AddProcessAction(p, EXEC);
    e->SetGenerateNextEvent(generate);
    e->SetMinDelayNextEvent(0);
    e->SetMaxDelayNextEvent(0);
    e->SetPostConsequence(resourceEvent_postConsequence_Body);
}

} // namespace

UpdateSituationEvent::UpdateSituationEvent() : Event(11, "updateSituationEvent")
{
    Trace(this, "UPDATE_SITUATION");
    SetGenerateNextEvent(updateSituationEvent_generateNextEvent_Body);
    HasPostConsequence(0);
    ClearListProcessAction();
    SetPriorityDegree(PRIORITY_US);
    AddProcessAction(new UpdateSituationProcess(), EXEC);
}

MakeInstructionListEvent::MakeInstructionListEvent() : Event(12, "makeInstructionListEvent")
{
    MakeSingle(this, "MAKE_INSTRUCTIONLIST", PRIORITY_MAKE);
}

ActInstructionListEvent::ActInstructionListEvent() : Event(13, "actInstructionListEvent")
{
    MakeSingle(this, "ACT_INSTRUCTIONLIST", PRIORITY_ACT);
}

ProceedOperationEvent::ProceedOperationEvent() : Event(14, "proceedOperationEvent")
{
    MakeSingle(this, "PROCEED_OPERATION", PRIORITY_PROCEED_OT);
}

ProceedOperationEvent::ProceedOperationEvent(Operation* operation) : Event(14, "proceedOperationEvent")
{
    MakeSingle(this, "PROCEED_OPERATION", operation->IsPermanent() ? PRIORITY_PROCEED_OTPERM : PRIORITY_PROCEED_OT);
}

ResourceImmobilizationEvent::ResourceImmobilizationEvent() : Event(15, "resourceImmobilizationEvent")
{
    MakeResourceEvent(this, "RESOURCE_IMMOBILIZATION", "resourceMobilizationEvent",
                      new ResourceImmobilizationProcess(), resourceImmobilizationEvent_generateNextEvent_Body);
}

ResourceMobilizationEvent::ResourceMobilizationEvent() : Event(16, "resourceMobilizationEvent")
{
    MakeResourceEvent(this, "RESOURCE_MOBILIZATION", "resourceImmobilizationEvent",
                      new ResourceMobilizationProcess(), resourceMobilizationEvent_generateNextEvent_Body);
}

bool updateSituationEvent_generateNextEvent_Body(EventMethod* m)
{
    Event* e = m->DescribedEvent();
    BasicEntity* manager = e->ProcessedBasicEntity(2);
    BasicEntity* blocks = manager->GetBasicComponent(171)->GetBasicComponent(172);
    bool open = false;
    for (int i = 0; i < blocks->GetNumberOfElements() && !open; ++i) {
        Entity* plan = static_cast<Entity*>(blocks->GetBasicElement(i)->GetBasicComponent(11));
        open = plan->GetIntValue(227) != 5;
    }
    if (!open)
        return false;
    // As the kernel's own events: when even the shortest delay leads past
    // the largest clock, hence past every end clock, no successor is made,
    // and the run ends once nothing else is pending, as at an end clock.
    // At the largest clock itself there is none whatever the delay: a delay
    // of 0 would come back at the same clock, and a longer one is held
    // there, so the event would repeat at that clock for ever.
    int clock = pCurrentSim->Clock();
    if (clock == Z_INTMAX || static_cast<long long>(clock) + e->MinDelayNextEvent() > Z_INTMAX)
        return false;
    Event* next = e->RawCopy();
    e->SetNextEvent(next);
    // The delay is drawn even when the two bounds are equal; a longer delay
    // than the clocks left is held at the largest clock.
    Method* draw = next->GetMethod(15);
    draw->SetArgValue(11, e->MinDelayNextEvent());
    draw->SetArgValue(12, e->MaxDelayNextEvent());
    next->SetOccurrenceClockTime(ClockAfter(clock, static_cast<IntEventMethod*>(draw)->Exec()));
    return true;
}

namespace {

// The successor of the other class on the same resource; none when the
// application's factory does not know its class.
bool GenerateResourceSuccessor(EventMethod* m)
{
    Event* e = m->DescribedEvent();
    Event* next = zk_hooks::NewEvent(e->NextEventClassName());
    if (next == nullptr) {
        e->SetNextEvent(nullptr);
        return false;
    }
    next->SetMinOccurrenceClockTime(ClockAfter(e->OccurrenceClockTime(), e->MinDelayNextEvent()));
    next->SetMaxOccurrenceClockTime(ClockAfter(e->OccurrenceClockTime(), e->MaxDelayNextEvent()));
    next->SetOccurrenceProbability(e->NextEventOccurrenceProbability());
    next->FirstProcess()->ProcessedEntity(e->FirstProcess()->ProcessedBasicEntity());
    e->SetNextEvent(next);
    return true;
}

} // namespace

bool resourceImmobilizationEvent_generateNextEvent_Body(EventMethod* m)
{
    return GenerateResourceSuccessor(m);
}

bool resourceMobilizationEvent_generateNextEvent_Body(EventMethod* m)
{
    return GenerateResourceSuccessor(m);
}

void resourceEvent_postConsequence_Body(EventMethod* m)
{
    Resource* r = static_cast<Resource*>(m->DescribedEvent()->FirstProcess()->ProcessedBasicEntity());
    ZA_PurgeOperationSteps();
    Entity* pool = r->GetARBResourcePool();
    if (pool == nullptr)
        ResourceNotYetAttachedToARB(r);
    Entity* block = static_cast<Entity*>(pool->GetSuperEntity());
    int t = pCurrentSim->Clock();
    if (C_ExistMakeInstructionListEventAtDate(t, block) == 0) {
        std::fputs("\nQZV Event_PostConseq 130527", stdout);
        PostMakeInstructionListEvent(t, block, 0);
    }
}
