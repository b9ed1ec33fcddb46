#ifndef ZK_RUN_LOOP_PREFETCH_H
#define ZK_RUN_LOOP_PREFETCH_H

// The prefetch stages' functions of events and processes
// (Simulation::PrefetchComingEvents), defined inline here and included by
// the run loop alone, so that the stages of one step compile into one
// function: no call, no saved register and no reload of the same event per
// stage. The stages run at every step from a few thousand pending events
// on, and their own instructions are about a sixth of a step's (the walk of
// the agenda's coming events a third of those).

#include <cstddef>
#include <type_traits>

#include "kernel/engine/Event.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Process.h"
#include "kernel/engine/StructProcessAction.h"
#include "platform/Pool.h"
#include "platform/Prefetch.h"

// --- events ---------------------------------------------------------------------------

inline const Event* Event::OfAgendaNode(const AgendaNode<Event>* node)
{
    static_assert(std::is_standard_layout<Event>::value && offsetof(Event, mAgendaNode) == 0,
                  "an event's agenda node is its first field");
    return reinterpret_cast<const Event*>(node);
}

inline void Event::PrefetchObject() const { zk_prefetch::Lines(this, sizeof(Event)); }

inline void Event::PrefetchTables() const
{
    mMethodTable.Prefetch();
    for (int i = 0; i < mPairs.size() && i < 2; ++i)
        zk_prefetch::Line(mPairs[i]);
}

inline void Event::PrefetchMethods() const { mMethodTable.PrefetchMethods(); }

// The generation sets the event into the argument 13 of the method that
// dates its successor (14 when it has a body, else 13): that method's
// argument block and arguments.
inline const Method* Event::SuccessorMethod() const
{
    const Method* m = mMethodTable.Find(14);
    return m != nullptr && m->HasBodyAssigned() ? m : mMethodTable.Find(13);
}

inline bool Event::PrefetchArgumentTables() const
{
    const Method* m = SuccessorMethod();
    return m != nullptr && m->PrefetchArgumentTable();
}

inline void Event::PrefetchArguments() const
{
    if (const Method* m = SuccessorMethod())
        m->PrefetchArguments();
}

inline void Event::PrefetchProcessRecords() const
{
    for (int i = 0; i < mPairs.size() && i < 2; ++i)
        mPairs[i]->process->PrefetchForStep();
}

inline void Event::PrefetchProcessMethods() const
{
    for (int i = 0; i < mPairs.size() && i < 2; ++i)
        mPairs[i]->process->PrefetchMethodsForStep();
}

inline void Event::PrefetchProcesses() const
{
    for (int i = 0; i < mPairs.size() && i < 2; ++i)
        zk_prefetch::Object(mPairs[i]->process, sizeof(Process)); // the address only: nothing of it is read
}

// --- processes ------------------------------------------------------------------------

inline void Process::PrefetchForStep() const
{
    if (!zk_pool::IsPooled(this))
        return;
    zk_prefetch::Lines(mpProcessedEntity, 2 * zk_prefetch::kLine);
    mMethodTable.Prefetch();
    // The step that applies this process's event removes it from the registry.
    mpInstanceTab.PrefetchSlot(this);
}

inline void Process::PrefetchMethodsForStep() const
{
    if (zk_pool::IsPooled(this))
        mMethodTable.PrefetchPooledMethods();
}

#endif
