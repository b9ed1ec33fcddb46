#include <gtest/gtest.h>

#include <string>

#include "activity/resources/Timetables.h"
#include "examples/workshop/Workshop.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Process.h"
#include "support/AgendaWalk.h"
#include "support/WorkshopWorld.h"

namespace timetable_cycle_test {

// The block's pending decisions (make-instruction-list events) when the cut
// of J1 makes its first step, just after the decision at 0 read M1's
// timetable: the dates, in agenda order. The model's state transition (115)
// notes them; it accepts the step.
std::string gPendingDecisions;
BasicEntity* gBlock = nullptr;
bool NotePendingDecisions(EntityMethod*)
{
    for (Event* e : zk_test::AgendaEvents())
        if (e->ClassSymbol() == 12 && e->FirstProcess()->ProcessedBasicEntity() == gBlock)
            gPendingDecisions += (gPendingDecisions.empty() ? "" : " ") + std::to_string(e->OccurrenceClockTime());
    return true;
}

// The workshop with J1's machine M1 working in shifts: a timetable of mode
// 1 (available inside its slots) with the slots [0, 1[ and [3, 20[; M1 in
// the block's pool.
class TimetableCycle : public ::testing::Test, protected zk_test::WorkshopWorld {
protected:
    RecurrentAvailabilityTimetable* shifts = new RecurrentAvailabilityTimetable();

    TimetableCycle()
    {
        shifts->SetIntConstValue(31, 1);
        shifts->AddElement(Slot(0, 1));
        shifts->AddElement(Slot(3, 20));
        shifts->SetIntValue(12, 0);
        shifts->AttachToResource(shop->machine[0]);
        // M1 serves the block: its timetable posts the block's decisions.
        shop->block->Pool()->AddElement(shop->machine[0]);
    }
    static AvailabilityTimeSlot* Slot(int beg, int end)
    {
        auto* s = new AvailabilityTimeSlot();
        s->SetIntValue(157, beg);
        s->SetIntValue(166, end);
        return s;
    }
    void Run()
    {
        auto* spec = static_cast<Entity*>(shop->cut[0]->GetBasicEntityVarValue(215));
        static_cast<Entity*>(spec->GetBasicEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION))->AssignBody(115, NotePendingDecisions);
        gBlock = shop->block;
        RunPlan();
    }
};

// Dates from the rules. The cut of J1 (two steps) starts at 0 inside the
// first shift and makes its first step; reading M1's timetable, the
// decision at 0 posted the block's next decision at the shift's end, 1. At
// 1 M1 is unavailable: the block decides again and the cut, whose machine
// is no longer available, is suspended (no step at 1 or 2). At 3 the next
// shift begins, the block decides again and the cut resumes, its second
// step closing it at 3; the weld of J1 opens one unit later and runs over
// [4, 5]. J2, on M2, runs as in the workshop.
TEST_F(TimetableCycle, TheMachineStopsAtTheShiftsEndAndTheBlockDecidesAgainAtEachEdge)
{
    Run();
    EXPECT_EQ(gPendingDecisions, "1");
    EXPECT_EQ(Window(shop->cut[0]), "[0,3]");
    EXPECT_EQ(Window(shop->weld[0]), "[4,5]");
    EXPECT_EQ(Window(shop->cut[1]), "[0,2]");
    EXPECT_EQ(Window(shop->weld[1]), "[3,5]");
    EXPECT_EQ(shop->root->GetIntVarValue(ZA_SITUATION), CLOSED);
    EXPECT_EQ(shifts->GetIntValue(12), 1);
    EXPECT_TRUE(pCurrentSim->IsEmptyAgendaEvents());
}

} // namespace timetable_cycle_test
