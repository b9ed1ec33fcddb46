#ifndef ZK_EXAMPLES_RECURRING_SLOTS_H
#define ZK_EXAMPLES_RECURRING_SLOTS_H

// Timetable slots that come back every cycle. A slot read from the
// structure file has fixed dates and serves once; here the model program
// gives every slot two date bodies after reading the structure file: the
// slot's dates in the file are those of the first cycle, and each later
// cycle, `cycle` clock units on, has the slot at the same place. The
// timetable then makes its edges (and the block's decisions) cycle after
// cycle, breaks included.

#include <map>
#include <utility>

#include "activity/plans/PlanTypes.h"
#include "activity/resources/AvailabilityConstraint.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/MetaClass.h"

namespace recurring_slots {

inline int gCycle = 0; // the cycle's length in clock units
// Each slot's begin and end in the first cycle, as the structure file gives them.
inline std::map<Entity*, std::pair<int, int>> gFirstCycle;

// The begin of the slot's next turn (setThisTimeSlotBegValue, asked when
// the timetable moves on to the slot): the first cycle whose turn of the
// slot has not ended at the clock.
inline int NextTurnBegin(EntityMethod* m)
{
    auto [begin, end] = gFirstCycle[m->DescribedEntity()];
    int clock = pCurrentSim->Clock();
    int cycles = clock < end ? 0 : (clock - end) / gCycle + 1;
    return begin + cycles * gCycle;
}

// The end of the slot's current turn (setThisTimeSlotEndValue): that of
// the cycle in which it began.
inline int TurnEnd(EntityMethod* m)
{
    Entity* slot = m->DescribedEntity();
    auto [begin, end] = gFirstCycle[slot];
    return end + (slot->GetIntVarValue(ZA_BEG_DATE) - begin) / gCycle * gCycle;
}

// Makes every slot made so far recur every `cycle` clock units: called
// after the structure file and before the layer's file, which judges fixed
// dates only. A cycle of 0 or less leaves the slots' dates fixed.
inline void RecurEvery(int cycle)
{
    if (cycle <= 0)
        return;
    gCycle = cycle;
    const Tableau<BasicEntity*>& slots = GetMetaClass(ZA_AVAILABILITY_TIME_SLOT)->Instances();
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        auto* slot = static_cast<Entity*>(slots[i]);
        gFirstCycle[slot] = {slot->GetIntVarValue(ZA_BEG_DATE), slot->GetIntVarValue(ZA_END_DATE)};
        slot->AssignBody(133, NextTurnBegin);
        slot->AssignBody(134, TurnEnd);
    }
}

} // namespace recurring_slots

#endif
