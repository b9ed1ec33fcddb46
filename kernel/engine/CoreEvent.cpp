/*
 * Defines the kernel's predefined events, each being a clock, a class symbol from 0 to 3 and a
 * list of actions for one process. The constructors differ only in these values and in their
 * label, and all go through Prepare. InsertProceedFromCurrentStateEvent uses one of them to post a
 * continuation from within an event's method.
 */
#include "kernel/engine/CoreEvent.h"

#include <cstdio>
#include <initializer_list>

#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"

namespace {

// The construction every predefined event shares: the clock, the pairs of p
// in the order given (none for an event built without a process), then the
// class symbol. A process continues the event's construction trace.
void Prepare(Event* e, int clock, int classSymbol, Process* p, std::initializer_list<ActionType> actions)
{
    if (p != nullptr && g_ZK_TraceNewDelMode)
        printf(", process : %p", (void*)p);
    e->SetOccurrenceClockTime(clock);
    // Emptied first, so the list holds exactly the pairs added below, in their order.
    e->ClearListProcessAction();
    for (ActionType a : actions)
        e->AddProcessAction(p, a);
    e->ClassSymbol(classSymbol);
}

} // namespace

SetInitialState::SetInitialState() : Event("initialisation d'un processus continu", 0, 0)
{
    Prepare(this, 0, 0, nullptr, {});
}

SetInitialState::SetInitialState(int clock, ContinuousProcess* p)
    : Event("initialisation d'un processus continu", 0, 0)
{
    Prepare(this, clock, 0, p, {INIT});
}

ProceedFromCurrentState::ProceedFromCurrentState() : Event("continuation d'un processus", 0, 0)
{
    Prepare(this, 0, 1, nullptr, {});
}

ProceedFromCurrentState::ProceedFromCurrentState(int clock, ContinuousProcess* p)
    : Event("continuation d'un processus", 0, 0)
{
    Prepare(this, clock, 1, p, {PROCEED});
}

SetInitialStateAndProceed::SetInitialStateAndProceed(int clock, ContinuousProcess* p)
    : Event("initialisation et demarrage d'un processus continu", 0, 0)
{
    // INIT must precede PROCEED, because a step relies on what the initialisation set up.
    Prepare(this, clock, 2, p, {INIT, PROCEED});
}

DiscreteExecution::DiscreteExecution() : Event("execution d'un processus discret", 0, 0)
{
    Prepare(this, 0, 3, nullptr, {});
}

DiscreteExecution::DiscreteExecution(int clock, DiscreteProcess* p)
    : Event("execution d'un processus discret", 0, 0)
{
    Prepare(this, clock, 3, p, {EXEC});
}

int InsertProceedFromCurrentStateEvent(EventMethod* m)
{
    Event* owner = m->DescribedEvent();
    // The cast is unchecked: the owner's first process must exist and be a ContinuousProcess.
    ContinuousProcess* p = static_cast<ContinuousProcess*>(owner->FirstProcess());
    if (p->ToBeStopped())
        return 0;
    Event* e = new ProceedFromCurrentState(pCurrentSim->Clock(), p);
    // The continuation keeps the owner's priority: an owner of degree 3 gives a continuation of
    // degree 3.
    e->SetPriorityDegree(owner->PriorityDegree());
    if (pCurrentSim->InsertInAgendaEvents(e))
        return 1;
    // A refused event still belongs to this function, which deletes it and returns 0.
    e->DeleteInDepth();
    return 0;
}
