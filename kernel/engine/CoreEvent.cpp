#include "kernel/engine/CoreEvent.h"

#include <cstdio>

#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"

namespace {

// Continues the event's construction trace with the process.
void TraceProcess(const void* p)
{
    if (g_ZK_TraceNewDelMode)
        printf(", process : %p", p);
}

} // namespace

SetInitialState::SetInitialState() : Event("initialisation d'un processus continu", 0, 0)
{
    SetOccurrenceClockTime(0);
    ClearListProcessAction();
    ClassSymbol(0);
}

SetInitialState::SetInitialState(int clock, ContinuousProcess* p)
    : Event("initialisation d'un processus continu", 0, 0)
{
    TraceProcess(p);
    SetOccurrenceClockTime(clock);
    ClearListProcessAction();
    AddProcessAction(p, INIT);
    ClassSymbol(0);
}

ProceedFromCurrentState::ProceedFromCurrentState() : Event("continuation d'un processus", 0, 0)
{
    SetOccurrenceClockTime(0);
    ClearListProcessAction();
    ClassSymbol(1);
}

ProceedFromCurrentState::ProceedFromCurrentState(int clock, ContinuousProcess* p)
    : Event("continuation d'un processus", 0, 0)
{
    TraceProcess(p);
    SetOccurrenceClockTime(clock);
    ClearListProcessAction();
    AddProcessAction(p, PROCEED);
    ClassSymbol(1);
}

SetInitialStateAndProceed::SetInitialStateAndProceed(int clock, ContinuousProcess* p)
    : Event("initialisation et demarrage d'un processus continu", 0, 0)
{
    TraceProcess(p);
    SetOccurrenceClockTime(clock);
    ClearListProcessAction();
    AddProcessAction(p, INIT);
    AddProcessAction(p, PROCEED);
    ClassSymbol(2);
}

DiscreteExecution::DiscreteExecution() : Event("execution d'un processus discret", 0, 0)
{
    SetOccurrenceClockTime(0);
    ClearListProcessAction();
    ClassSymbol(3);
}

DiscreteExecution::DiscreteExecution(int clock, DiscreteProcess* p)
    : Event("execution d'un processus discret", 0, 0)
{
    TraceProcess(p);
    SetOccurrenceClockTime(clock);
    ClearListProcessAction();
    AddProcessAction(p, EXEC);
    ClassSymbol(3);
}

int InsertProceedFromCurrentStateEvent(EventMethod* m)
{
    Event* owner = m->DescribedEvent();
    ContinuousProcess* p = static_cast<ContinuousProcess*>(owner->FirstProcess());
    if (p->ToBeStopped())
        return 0;
    Event* e = new ProceedFromCurrentState(pCurrentSim->Clock(), p);
    e->SetPriorityDegree(owner->PriorityDegree());
    if (pCurrentSim->InsertInAgendaEvents(e))
        return 1;
    e->DeleteInDepth();
    return 0;
}
