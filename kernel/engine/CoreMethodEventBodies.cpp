// The default bodies of the kernel's predefined event methods that need
// events and the simulation; CoreMethod.cpp attaches them.

#include "kernel/engine/CoreMethod.h"
#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"

// Method 12: the successor is a raw copy of the event (same class, sharing
// the event's methods, which now name the successor as their owner), dated
// at the current clock plus the delay: the fixed one when both delays are
// equal, otherwise the answer of method 15 given both delays. The run loop
// offers the successor to the agenda.
bool standardEvent_generateNextEvent_Body(EventMethod* m)
{
    return GenerateRawCopySuccessor(m->DescribedEvent());
}

bool GenerateRawCopySuccessor(Event* e)
{
    // Even the shortest delay leads past the largest clock, hence past every
    // end clock: no successor is made (the run loop then deletes the event).
    if (static_cast<long long>(pCurrentSim->Clock()) + e->MinDelayNextEvent() > Z_INTMAX)
        return false;
    Event* n = e->RawCopy();
    e->SetNextEvent(n);
    int lo = e->MinDelayNextEvent();
    int hi = e->MaxDelayNextEvent();
    int clock;
    if (lo == hi) {
        clock = ClockAfter(pCurrentSim->Clock(), hi);
    } else {
        IntEventMethod* draw = static_cast<IntEventMethod*>(n->GetMethod(15));
        draw->SetArgValue(11, lo);
        draw->SetArgValue(12, hi);
        clock = ClockAfter(pCurrentSim->Clock(), draw->GetBody()(draw));
    }
    n->SetOccurrenceClockTime(clock);
    return true;
}
