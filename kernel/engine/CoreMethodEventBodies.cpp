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
// (GenerateRawCopySuccessor is defined with the event, Event.cpp: the run
// loop's generation does the same at every step, with the raw copy inline.)
bool standardEvent_generateNextEvent_Body(EventMethod* m)
{
    return GenerateRawCopySuccessor(m->DescribedEvent());
}
