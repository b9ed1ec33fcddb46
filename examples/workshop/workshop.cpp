// The workshop example: a model program that builds its plan, resources
// and decision structure in code (Workshop.h) and runs the decision cycle
// from one update-situation event at 0 until the plan is closed.
//
// Usage: workshop [layer options], e.g. "workshop -LogMIL 0-0 -LogAIL 0-0"
// for the logs of the decisions taken at 0. At the end it writes each
// activity's dates and the plan's situation, then ends as a model program
// with the activity layer does: the layer's memory report (under "-MR"),
// then the layer's teardown, which under "-MR" writes the kernel's report
// once everything is deleted.

#include <cstdio>
#include <vector>

#include "activity/monitors/LayerMonitors.h"
#include "activity/registry/ActivityLayer.h"
#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerTeardown.h"
#include "examples/workshop/Workshop.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/MetaClass.h"

int main(int argc, char** argv)
{
    // The layer's options follow five input-file places that this model,
    // built in code, leaves empty.
    std::vector<char*> words = {argv[0]};
    char none[] = "-";
    for (int i = 0; i < 5; ++i)
        words.push_back(none);
    for (int i = 1; i < argc; ++i)
        words.push_back(argv[i]);
    C_ParseMainArguments(static_cast<int>(words.size()), words.data(), 0);

    Z_InstallMetaClasses();
    C_InstallMetaClasses();
    SetHierarchy();
    C_DefineMonitors();
    pCurrentSim = new Simulation();
    workshop::Workshop* shop = workshop::BuildWorkshop();

    shop->root->SetIntVarValue(ZA_READY_TO_RUN, 1);
    Event* first = new UpdateSituationEvent();
    first->SetOccurrenceClockTime(0);
    pCurrentSim->InsertInAgendaEvents(first);
    pCurrentSim->Run();

    std::printf("\n\nt = %d", pCurrentSim->Clock());
    for (int j = 0; j < 2; ++j)
        for (PrimitiveActivity* a : {shop->cut[j], shop->weld[j]})
            std::printf("\n%s [%d, %d]", a->InstanceName(), a->GetIntVarValue(ZA_BEG_DATE),
                        a->GetIntVarValue(ZA_END_DATE));
    std::printf("\n%s %s\n", shop->root->InstanceName(),
                C_StateIdToString(static_cast<C_StateId>(shop->root->GetIntVarValue(ZA_SITUATION))));

    for (Entity* j : shop->job)
        delete j;
    delete shop;
    C_MemoryReport(0);
    C_DeleteAll();
    return 0;
}
