#include "activity/resources/Timetables.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "activity/decision/DecisionPosting.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/OperatedObject.h"
#include "activity/resources/SingleResource.h"
#include "kernel/engine/Process.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/MetaClass.h"
#include "support/AgendaWalk.h"
#include "support/DecisionWorld.h"
#include "support/Report.h"

namespace {

using zk_test::DecisionWorld;

// A tool of the decision world's block, and the timetables the tests give
// it. The block's make-instruction-list events are what the timetable posts.
class Timetables : public ::testing::Test {
protected:
    DecisionWorld world;
    SingleTool* tool = DecisionWorld::New<SingleTool>("press");

    Timetables() { world.pool->AddElement(tool); }

    // A timetable of that mode attached to the tool, with slots of the given
    // dates in cycle order, its index at index.
    RecurrentAvailabilityTimetable* Timetable(int mode, std::initializer_list<std::pair<int, int>> dates,
                                              int index = 0)
    {
        auto* t = new RecurrentAvailabilityTimetable();
        t->SetIntConstValue(31, mode);
        for (auto [beg, end] : dates)
            t->AddElement(Slot(beg, end));
        t->SetIntValue(12, index);
        t->AttachToResource(tool);
        return t;
    }

    static AvailabilityTimeSlot* Slot(int beg, int end)
    {
        auto* s = new AvailabilityTimeSlot();
        s->SetIntValue(157, beg);
        s->SetIntValue(166, end);
        return s;
    }

    static Entity* SlotOf(RecurrentAvailabilityTimetable* t, int i) { return static_cast<Entity*>(t->GetElement(i)); }

    // The dates of the pending make-instruction-list events of the second
    // kind (process 4) for the block, in agenda order; any other event
    // fails the test.
    std::vector<int> Posted()
    {
        std::vector<int> dates;
        for (Event* e : zk_test::AgendaEvents()) {
            EXPECT_EQ(e->ClassSymbol(), 12);
            EXPECT_EQ(e->FirstProcess()->ClassSymbol(), 4);
            EXPECT_EQ(e->FirstProcess()->ProcessedBasicEntity(), world.block);
            dates.push_back(e->OccurrenceClockTime());
        }
        return dates;
    }

    // Every slot's (begDate, endDate), in order.
    static std::vector<std::pair<int, int>> Dates(RecurrentAvailabilityTimetable* t)
    {
        std::vector<std::pair<int, int>> dates;
        for (int i = 0; i < t->GetNumberOfElements(); ++i)
            dates.emplace_back(SlotOf(t, i)->GetIntValue(157), SlotOf(t, i)->GetIntValue(166));
        return dates;
    }
};

// --- the walk at one date -------------------------------------------------------------

struct WalkCase {
    const char* label;
    int mode;
    std::vector<std::pair<int, int>> slots;
    int index;
    int clock;
    int answer;
    std::vector<int> posted; // dates of the block's events after the read
    int indexAfter;
};

TEST_F(Timetables, OneReadAnswersMovesTheIndexAndPostsTheNextEdge)
{
    const std::vector<std::pair<int, int>> twoSlots = {{8, 12}, {13, 17}};
    const WalkCase cases[] = {
        {"inside the only slot", 1, {{8, 17}}, 0, 10, 1, {17}, 0},
        {"first slot passed, second not entered", 1, twoSlots, 0, 12, 0, {13}, 0},
        {"second slot entered", 1, twoSlots, 0, 13, 1, {17}, 1},
        {"mode 0 between the slots", 0, twoSlots, 0, 12, 1, {13}, 0},
        {"mode 0 inside the first slot", 0, twoSlots, 0, 10, 0, {12}, 0},
        {"mode 0 inside the second slot", 0, twoSlots, 0, 14, 0, {17}, 1},
        {"a mode other than 0 and 1", 2, {{8, 17}}, 0, 10, 0, {17}, 0},
        {"another mode between slots", 2, twoSlots, 0, 12, 0, {13}, 0},
        // Before the first slot begins: between slots, not inside it.
        {"mode 1 before the first slot", 1, twoSlots, 0, 5, 0, {8}, 0},
        {"mode 0 before the first slot", 0, twoSlots, 0, 5, 1, {8}, 0},
        // Every slot passed and none moves: once round the cycle, then as
        // between slots, with no edge to post.
        {"mode 1, every fixed slot past", 1, twoSlots, 0, 20, 0, {}, 1},
        {"mode 0, every fixed slot past", 0, twoSlots, 1, 30, 1, {}, 0},
        {"one fixed slot past", 1, {{8, 17}}, 0, 20, 0, {}, 0},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.label);
        pCurrentSim->Clock(c.clock);
        auto* t = new RecurrentAvailabilityTimetable();
        t->SetIntConstValue(31, c.mode);
        for (auto [beg, end] : c.slots)
            t->AddElement(Slot(beg, end));
        t->SetIntValue(12, c.index);
        t->AttachToResource(tool);
        EXPECT_EQ(t->GetCurrentAvailability(), c.answer);
        EXPECT_EQ(Posted(), c.posted);
        EXPECT_EQ(t->GetIntValue(12), c.indexAfter);
        // Fixed dates are never rewritten.
        EXPECT_EQ(Dates(t), c.slots);
        zk_test::ClearAgenda();
    }
}

TEST_F(Timetables, AttachingLinksTheTimetableAndTheResourceBothWays)
{
    auto* t = Timetable(1, {{8, 17}});
    EXPECT_EQ(tool->GetEntityConstValue(32), t);
    EXPECT_EQ(t->GetEntityConstValue(41), tool);
}

bool Always(EntityMethod*) { return true; }
bool Never(EntityMethod*) { return false; }

TEST_F(Timetables, PredicatesDecideTheEdgesAndFixTheUnsetDatesAtTheClock)
{
    pCurrentSim->Clock(11);
    // The closing predicate says passed while the end is unset: the end
    // becomes the clock.
    auto* closing = Timetable(1, {{8, -9}, {13, 17}});
    SlotOf(closing, 0)->AssignBody(102, Always);
    EXPECT_EQ(closing->GetCurrentAvailability(), 0);
    EXPECT_EQ(Dates(closing), (std::vector<std::pair<int, int>>{{8, 11}, {13, 17}}));
    EXPECT_EQ(Posted(), std::vector<int>{13});
    zk_test::ClearAgenda();

    // The opening predicate says entered while the beginning is unset: the
    // beginning becomes the clock and the index moves onto the slot.
    auto* opening = Timetable(1, {{8, 10}, {-9, 17}});
    SlotOf(opening, 1)->AssignBody(101, Always);
    EXPECT_EQ(opening->GetCurrentAvailability(), 1);
    EXPECT_EQ(Dates(opening), (std::vector<std::pair<int, int>>{{8, 10}, {11, 17}}));
    EXPECT_EQ(opening->GetIntValue(12), 1);
    EXPECT_EQ(Posted(), std::vector<int>{17});
    zk_test::ClearAgenda();

    // A predicate that says passed on a set end leaves it; one that says
    // not entered keeps the walk between slots, whatever the dates say, and
    // its beginning, already past, gets no event.
    auto* kept = Timetable(0, {{8, 12}, {9, 17}});
    SlotOf(kept, 0)->AssignBody(102, Always);
    SlotOf(kept, 1)->AssignBody(101, Never);
    EXPECT_EQ(kept->GetCurrentAvailability(), 1);
    EXPECT_EQ(Dates(kept), (std::vector<std::pair<int, int>>{{8, 12}, {9, 17}}));
    EXPECT_EQ(kept->GetIntValue(12), 0);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(Timetables, NothingIsPostedTwiceNorOutsideABlockNorAtAnUnsetOrPastEdge)
{
    pCurrentSim->Clock(10);
    auto* t = Timetable(1, {{8, 17}});
    EXPECT_EQ(t->GetCurrentAvailability(), 1);
    EXPECT_EQ(t->GetCurrentAvailability(), 1);
    EXPECT_EQ(Posted(), std::vector<int>{17});
    zk_test::ClearAgenda();

    // An ordinary make-instruction-list event of the block at the edge.
    PostMakeInstructionListEvent(17, world.block, 0);
    EXPECT_EQ(t->GetCurrentAvailability(), 1);
    ASSERT_EQ(zk_test::AgendaEvents().size(), 1u);
    EXPECT_EQ(zk_test::AgendaEvents()[0]->FirstProcess()->ClassSymbol(), 3);
    zk_test::ClearAgenda();

    // A resource that serves no block.
    auto* loose = DecisionWorld::New<SingleTool>("loose");
    auto* alone = new RecurrentAvailabilityTimetable();
    alone->AddElement(Slot(8, 17));
    alone->AttachToResource(loose);
    EXPECT_EQ(alone->GetCurrentAvailability(), 1);
    // A timetable attached to nothing.
    auto* detached = new RecurrentAvailabilityTimetable();
    detached->AddElement(Slot(8, 17));
    EXPECT_EQ(detached->GetCurrentAvailability(), 1);
    EXPECT_TRUE(zk_test::AgendaEvents().empty());

    // Edges the closing predicate keeps open: unset, or before the clock.
    for (int end : {-9, 5}) {
        auto* open = Timetable(1, {{8, end}});
        SlotOf(open, 0)->AssignBody(102, Never);
        EXPECT_EQ(open->GetCurrentAvailability(), 1) << end;
        EXPECT_TRUE(zk_test::AgendaEvents().empty()) << end;
    }
}

// --- recurrence ------------------------------------------------------------------------

// A working day from 8 to 17, every 24 ticks, in one slot: its end is 9
// after its beginning, the next beginning 24 after its own.
int ShiftEnd(EntityMethod* m)
{
    return m->DescribedEntity()->GetIntValue(157) + 9;
}
int NextShift(EntityMethod* m)
{
    return m->DescribedEntity()->GetIntValue(157) + 24;
}

// The same day with a break from 12 to 13: a morning slot 8-12 and an
// afternoon slot 13-17, each 4 long; the afternoon begins 5 after the
// morning, the next morning 19 after the afternoon.
int FourLong(EntityMethod* m)
{
    return m->DescribedEntity()->GetIntValue(157) + 4;
}
int AfternoonAfterMorning(EntityMethod* m)
{
    return m->DescribedEntity()->GetIntValue(157) + 5;
}
int MorningAfterAfternoon(EntityMethod* m)
{
    return m->DescribedEntity()->GetIntValue(157) + 19;
}

struct Read {
    int clock;
    int answer;
    int index;
};

TEST_F(Timetables, DateBodiesMakeADailyShiftRecurOverThreeDays)
{
    auto* day = Timetable(1, {{8, -9}});
    SlotOf(day, 0)->AssignBody(134, ShiftEnd);
    SlotOf(day, 0)->AssignBody(135, NextShift);
    // Reads at the edges, inside the shifts and in the nights.
    const Read reads[] = {{10, 1, 0}, {17, 0, 0}, {20, 0, 0}, {32, 1, 0}, {35, 1, 0}, {41, 0, 0},
                          {50, 0, 0}, {56, 1, 0}, {65, 0, 0}, {70, 0, 0}};
    for (const Read& r : reads) {
        pCurrentSim->Clock(r.clock);
        EXPECT_EQ(day->GetCurrentAvailability(), r.answer) << r.clock;
        EXPECT_EQ(day->GetIntValue(12), r.index) << r.clock;
    }
    // One event per edge, each once.
    EXPECT_EQ(Posted(), (std::vector<int>{17, 32, 41, 56, 65, 80}));
    EXPECT_EQ(Dates(day), (std::vector<std::pair<int, int>>{{80, 65}}));
    zk_test::ClearAgenda();

    // A read after a long pause catches up in one walk.
    pCurrentSim->Clock(130);
    EXPECT_EQ(day->GetCurrentAvailability(), 1);
    EXPECT_EQ(Dates(day), (std::vector<std::pair<int, int>>{{128, 137}}));
    EXPECT_EQ(Posted(), std::vector<int>{137});
}

TEST_F(Timetables, TheIndexCyclesThroughAMorningAndAnAfternoonEachDay)
{
    auto* day = Timetable(1, {{8, -9}, {-9, -9}});
    Entity* morning = SlotOf(day, 0);
    Entity* afternoon = SlotOf(day, 1);
    morning->AssignBody(134, FourLong);
    morning->AssignBody(135, AfternoonAfterMorning);
    afternoon->AssignBody(134, FourLong);
    afternoon->AssignBody(135, MorningAfterAfternoon);
    const Read reads[] = {{8, 1, 0},  {12, 0, 0}, {13, 1, 1}, {15, 1, 1}, {17, 0, 1}, {20, 0, 1},
                          {32, 1, 0}, {36, 0, 0}, {37, 1, 1}, {41, 0, 1}, {56, 1, 0}, {60, 0, 0},
                          {61, 1, 1}, {65, 0, 1}};
    for (const Read& r : reads) {
        pCurrentSim->Clock(r.clock);
        EXPECT_EQ(day->GetCurrentAvailability(), r.answer) << r.clock;
        EXPECT_EQ(day->GetIntValue(12), r.index) << r.clock;
    }
    EXPECT_EQ(Posted(), (std::vector<int>{12, 13, 17, 32, 36, 37, 41, 56, 60, 61, 65, 80}));
}

// --- future availability ---------------------------------------------------------------

TEST_F(Timetables, FutureAvailabilityChangesNeitherTheTimetableNorTheAgenda)
{
    auto* day = Timetable(1, {{8, -9}, {-9, -9}});
    SlotOf(day, 0)->AssignBody(134, FourLong);
    SlotOf(day, 0)->AssignBody(135, AfternoonAfterMorning);
    SlotOf(day, 1)->AssignBody(134, FourLong);
    SlotOf(day, 1)->AssignBody(135, MorningAfterAfternoon);
    pCurrentSim->Clock(14);
    EXPECT_EQ(day->GetCurrentAvailability(), 1);
    const std::vector<std::pair<int, int>> dates = Dates(day);
    const std::vector<Event*> agenda = zk_test::AgendaEvents();
    const int timetables = GetMetaClass(131)->InstanceNumber();
    const int slots = GetMetaClass(130)->InstanceNumber();

    const Read future[] = {{14, 1, 1}, {17, 0, 1}, {20, 0, 1},  {33, 1, 1},  {36, 0, 1},
                           {40, 1, 1}, {60, 0, 1}, {200, 1, 1}, {204, 0, 1}, {205, 1, 1}};
    for (const Read& r : future) {
        EXPECT_EQ(day->GetFutureAvailability(r.clock), r.answer) << r.clock;
        EXPECT_EQ(day->GetIntValue(12), r.index) << r.clock;
        EXPECT_EQ(Dates(day), dates) << r.clock;
        EXPECT_EQ(zk_test::AgendaEvents(), agenda) << r.clock;
        // The copy and its slots are gone.
        EXPECT_EQ(GetMetaClass(131)->InstanceNumber(), timetables) << r.clock;
        EXPECT_EQ(GetMetaClass(130)->InstanceNumber(), slots) << r.clock;
    }
    EXPECT_EQ(pCurrentSim->Clock(), 14);
}

// --- the status of a single resource ---------------------------------------------------

TEST_F(Timetables, ASingleResourceReadsItsTimetableWhileItsStoredStatusIsOne)
{
    Timetable(1, {{8, 17}});
    pCurrentSim->Clock(10);
    EXPECT_EQ(tool->GetIntValue(156), 1);
    EXPECT_EQ(tool->IsTimeAndStateAvailable(), 1);
    // The block decides again at the slot's end, when the tool becomes
    // unavailable.
    EXPECT_EQ(Posted(), std::vector<int>{17});
    pCurrentSim->Clock(17);
    EXPECT_EQ(tool->GetIntValue(156), 0);
    EXPECT_EQ(tool->IsTimeAndStateAvailable(), 0);
    // The answer is not stored.
    EXPECT_EQ(tool->GetIntValue(156, 0), 1);
    zk_test::ClearAgenda();

    // An operated object standing for the tool reads the tool's stored
    // status, without its timetable.
    auto* object = DecisionWorld::New<OperatedResource>("pressed part");
    object->SetEntityConstValue(89, tool);
    EXPECT_EQ(object->GetIntValue(156), 1);
    EXPECT_TRUE(zk_test::AgendaEvents().empty());

    // A stored 0 answers without the timetable, which posts nothing.
    pCurrentSim->Clock(10);
    tool->SetIntValue(156, 0);
    EXPECT_EQ(tool->GetIntValue(156), 0);
    EXPECT_TRUE(zk_test::AgendaEvents().empty());
}

// --- deletion ----------------------------------------------------------------------------

TEST_F(Timetables, DeletingATimetableLeavesItsSlots)
{
    auto* t = Timetable(1, {{8, 12}, {13, 17}});
    Entity* first = SlotOf(t, 0);
    const int timetables = GetMetaClass(131)->InstanceNumber();
    C_DeleteEntity(t);
    EXPECT_EQ(GetMetaClass(131)->InstanceNumber(), timetables - 1);
    EXPECT_EQ(GetMetaClass(130)->InstanceNumber(), 2);
    EXPECT_EQ(first->GetNumberOfSuperSets(), 0);
}

// --- misuse ---------------------------------------------------------------------------------

using TimetablesDeathTest = Timetables;

TEST_F(TimetablesDeathTest, ATimetableWithoutACurrentSlotEndsTheProcessNamingIt)
{
    auto* empty = new RecurrentAvailabilityTimetable();
    empty->SetInstanceName("empty week");
    ZK_EXPECT_FATAL_ENDING(empty->GetCurrentAvailability(),
                           "\n!!! Le programme de disponibilité 'empty week' n'a aucun créneau\n");
    ZK_EXPECT_FATAL_ENDING(empty->GetFutureAvailability(10),
                           "\n!!! Le programme de disponibilité 'empty week' n'a aucun créneau\n");
    for (int index : {2, -1}) {
        auto* t = Timetable(1, {{8, 12}, {13, 17}}, index);
        t->SetInstanceName("shifts");
        std::string text = "\n!!! Le programme de disponibilité 'shifts' : l'indice du créneau courant (" +
                           std::to_string(index) + ") est hors de ses 2 créneaux\n";
        ZK_EXPECT_FATAL_ENDING(t->GetCurrentAvailability(), text);
        ZK_EXPECT_FATAL_ENDING(t->GetFutureAvailability(10), text);
    }
}

} // namespace
