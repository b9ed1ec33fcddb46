// Lookups of processes by name in the process registry, and of events by
// name in the event being applied and on the agenda.

#include <memory>
#include <vector>

#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Process.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/MetaClass.h"

#include <gtest/gtest.h>

namespace {

class EngineLookups : public ::testing::Test {
protected:
    void SetUp() override
    {
        Z_InstallMetaClasses();
        SetHierarchy();
        pCurrentSim = new Simulation();
    }
    void TearDown() override
    {
        // The simulation deletes its agenda and every process left.
        delete pCurrentSim;
        pCurrentSim = nullptr;
    }
    static DiscreteProcess* Process(int symbol, const char* className, const char* name)
    {
        DiscreteProcess* p = new DiscreteProcess(symbol, className);
        p->SetInstanceName(name);
        return p;
    }
    // An event of that class and name put on the agenda at that clock.
    static Event* Scheduled(const char* className, const char* name, int clock)
    {
        Event* e = new Event(className);
        e->SetInstanceName(name);
        e->AddProcessAction(new DiscreteProcess(10, "Work"), EXEC);
        e->SetOccurrenceClockTime(clock);
        EXPECT_EQ(pCurrentSim->InsertInAgendaEvents(e), 1);
        return e;
    }
    static std::vector<Event*> Taken(Tableau<Event*>* t)
    {
        std::unique_ptr<Tableau<Event*>> owned(t);
        std::vector<Event*> v;
        for (int i = 0; i < t->size(); ++i)
            v.push_back((*t)[i]);
        return v;
    }
};

} // namespace

TEST_F(EngineLookups, ProcessesByInstanceAndClassName)
{
    DiscreteProcess* cut1 = Process(10, "Cutting", "cut1");
    DiscreteProcess* drill1 = Process(11, "Drilling", "drill1");
    DiscreteProcess* cut2 = Process(10, "Cutting", "cut2");
    EXPECT_EQ(GetNamedProcess("cut2"), cut2);
    EXPECT_EQ(GetNamedProcess("drill1"), drill1);
    EXPECT_EQ(GetNamedProcess("Cutting"), nullptr);
    EXPECT_EQ(GetClassNamedProcess("Cutting"), cut1);
    EXPECT_EQ(GetClassNamedProcess("Drilling"), drill1);
    EXPECT_EQ(GetClassNamedProcess("cut1"), nullptr);
    EXPECT_EQ(GetNamedProcess("nobody"), nullptr);
    // Once the first is gone, the next of its class in creation order.
    DeleteProcessInDepth(cut1);
    EXPECT_EQ(GetClassNamedProcess("Cutting"), cut2);
    EXPECT_EQ(GetNamedProcess("cut1"), nullptr);
}

TEST_F(EngineLookups, EventsOnTheAgendaInAgendaOrder)
{
    Event* late = Scheduled("Repair", "repairLate", 30);
    Event* early = Scheduled("Repair", "repairEarly", 10);
    Event* check = Scheduled("Check", "check", 20);
    EXPECT_EQ(GetNamedEvent("repairLate"), late);
    EXPECT_EQ(GetNamedEvent("check"), check);
    EXPECT_EQ(GetClassNamedEvent("Repair"), early);
    EXPECT_EQ(GetNamedEvent("Repair"), nullptr);
    EXPECT_EQ(GetClassNamedEvent("nobody"), nullptr);
    EXPECT_EQ(Taken(GetClassNamedEventTab("Repair")), (std::vector<Event*>{early, late}));
    EXPECT_EQ(Taken(GetClassNamedEventTab("Check")), (std::vector<Event*>{check}));
    EXPECT_EQ(Taken(GetClassNamedEventTab("nobody")), (std::vector<Event*>{}));
}

TEST_F(EngineLookups, TheAgendaCursorStaysWhereTheWalkEnded)
{
    Scheduled("Repair", "a", 10);
    Event* b = Scheduled("Check", "b", 20);
    Scheduled("Repair", "c", 30);
    EXPECT_EQ(GetNamedEvent("b"), b);
    ASSERT_EQ(pCurrentSim->IsCurrentInAgenda(), 1);
    EXPECT_EQ(pCurrentSim->GetCurrentInAgenda(), b);
    // The table leaves the cursor alone.
    Taken(GetClassNamedEventTab("Repair"));
    EXPECT_EQ(pCurrentSim->GetCurrentInAgenda(), b);
    // A walk that finds nothing ends off the agenda.
    EXPECT_EQ(GetNamedEvent("nobody"), nullptr);
    EXPECT_EQ(pCurrentSim->IsCurrentInAgenda(), 0);
}

TEST_F(EngineLookups, TheEventBeingAppliedComesFirst)
{
    Scheduled("Repair", "first", 10);
    Event* second = Scheduled("Repair", "second", 20);
    Event* applied = pCurrentSim->DepileAgendaEvents();
    ASSERT_EQ(pCurrentSim->CurrentlyPoppedEvent(), applied);
    EXPECT_EQ(GetClassNamedEvent("Repair"), applied);
    EXPECT_EQ(GetNamedEvent("first"), applied);
    EXPECT_EQ(GetNamedEvent("second"), second);
    // The table lists the agenda only.
    EXPECT_EQ(Taken(GetClassNamedEventTab("Repair")), (std::vector<Event*>{second}));
    applied->DeleteInDepth();
}

TEST(EngineLookupsWithoutSimulation, EventsAreNotFound)
{
    Z_InstallMetaClasses();
    ASSERT_EQ(pCurrentSim, nullptr);
    EXPECT_EQ(GetNamedEvent("e"), nullptr);
    EXPECT_EQ(GetClassNamedEvent("e"), nullptr);
    std::unique_ptr<Tableau<Event*>> t(GetClassNamedEventTab("e"));
    EXPECT_TRUE(t->empty());
}
