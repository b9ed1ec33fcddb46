#ifndef ZK_TEST_WORKSHOP_WORLD_H
#define ZK_TEST_WORKSHOP_WORLD_H

// The example workshop (examples/workshop/Workshop.h) built in a plan world,
// for the tests that run it under the decision cycle. A fixture derives
// from ::testing::Test and from this, changes the workshop in its
// constructor as it needs, and runs it with RunPlan.
//
// The teardown deletes what no instance table lists (the two jobs and the
// Workshop record), then the plan world's teardown deletes the rest.

#include <string>

#include "examples/workshop/Workshop.h"
#include "kernel/engine/Event.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

namespace zk_test {

class WorkshopWorld {
public:
    ~WorkshopWorld() { DeleteShop(); }
    WorkshopWorld() = default;
    WorkshopWorld(const WorkshopWorld&) = delete;
    WorkshopWorld& operator=(const WorkshopWorld&) = delete;

    // The two jobs and the record of the workshop; once deleted, nothing.
    void DeleteShop()
    {
        if (shop == nullptr)
            return;
        // A run that ended with steps in course leaves their allocations
        // naming the jobs, which the plan world's teardown would read.
        for (int j = 0; j < 2; ++j) {
            shop->cut[j]->ReleaseAllocation();
            shop->weld[j]->ReleaseAllocation();
        }
        for (Entity* j : shop->job)
            delete j;
        delete shop;
        shop = nullptr;
    }

    // The plan made ready to run and run by the decision cycle from a
    // situation update at 0; answers the run's standard output.
    std::string RunPlan()
    {
        shop->root->SetIntVarValue(ZA_READY_TO_RUN, 1);
        Event* first = new UpdateSituationEvent();
        first->SetOccurrenceClockTime(0);
        pCurrentSim->InsertInAgendaEvents(first);
        return CaptureStdout([] { pCurrentSim->Run(); });
    }

    // An activity's dates as "[begin,end]".
    static std::string Window(Activity* a)
    {
        return "[" + std::to_string(a->GetIntVarValue(ZA_BEG_DATE)) + "," +
               std::to_string(a->GetIntVarValue(ZA_END_DATE)) + "]";
    }

    PlanWorld world;
    workshop::Workshop* shop = workshop::BuildWorkshop();
};

} // namespace zk_test

#endif
