#ifndef ZK_TEST_AGENDA_WALK_H
#define ZK_TEST_AGENDA_WALK_H

// The current simulation's agenda as the tests see it: its events in order,
// walked with the simulation's cursor, and emptied with the events' own
// processes.

#include <vector>

#include "kernel/engine/Event.h"
#include "kernel/engine/Simulation.h"

namespace zk_test {

inline std::vector<Event*> AgendaEvents()
{
    std::vector<Event*> events;
    for (pCurrentSim->GoHeadInAgenda(); pCurrentSim->IsCurrentInAgenda(); pCurrentSim->GoNextInAgenda())
        events.push_back(pCurrentSim->GetCurrentInAgenda());
    return events;
}

inline void ClearAgenda()
{
    for (Event* e : AgendaEvents()) {
        pCurrentSim->RemoveFromAgendaEvents(e);
        e->DeleteProcesses();
        e->DeleteInDepth();
    }
}

} // namespace zk_test

#endif
