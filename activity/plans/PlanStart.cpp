// The start of a plan: the model sets its root's readyToRun from 0 to 1
// (directly or by MakeReadyToRun) and the monitor of readyToRun validates
// the root as WAITING from above and turns it WAITING, from where the
// relations spread the state down. Before that, the sons given to its
// any-order sequences as plain elements become their operands. The roots of
// all plans are checked at that moment: two plans sharing an activity are
// reported.

#include <cstdio>

#include "activity/decision/ReadyPlans.h"
#include "activity/plans/Activity.h"
#include "activity/plans/PlanDynamics.h"
#include "activity/plans/RelationActivities.h"
#include "activity/registry/LayerReporters.h"
#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/attributes/Descriptor.h"
#include "kernel/engine/Method.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/MetaClass.h"

Tableau<BasicEntity*>* CheckUniqueRoot()
{
    Tableau<BasicEntity*>* roots = new Tableau<BasicEntity*>();
    MetaClass* activities = GetMetaClass(ZA_ACTIVITY);
    if (activities == nullptr)
        return roots;
    const Tableau<BasicEntity*>& instances = activities->Instances();
    for (int i = 0; i < instances.size(); ++i) {
        Tableau<BasicEntity*>* own = static_cast<Activity*>(instances[i])->SearchRoots();
        roots->push_back_ifnew(*own);
        delete own;
    }
    return roots;
}

namespace {

// Argument ids of a when-set hook on an int: the current and the candidate
// value.
enum : int { CURRENT_INT = 21, CANDIDATE_INT = 31 };

} // namespace

int activityReadyToRun_whenSetInt_Body(MonitorMethod* m)
{
    Activity* a = static_cast<Activity*>(m->GetDescriptorArgValue(Z_MONITORED_DESCRIPTOR_ARG)->DescribedEntity());
    int current = m->GetIntArgValue(CURRENT_INT);
    int candidate = m->GetIntArgValue(CANDIDATE_INT);
    C_StateId s = a->Situation();
    int kind = a->Type();
    // An any-order sequence is started again by its own hooks while it
    // waits or after it closed.
    bool relaxed = (kind == ZA_ACTIVITY_BEFORE_ANY || kind == ZA_ACTIVITY_MEETING_ANY) &&
                   (s == WAITING || s == CLOSED);
    if (s != SLEEPING && !relaxed)
        PreconditionOnReadyToRun(a, s, current);
    int c = relaxed ? 0 : current;
    if (c == 0 && candidate == 1) {
        ZA_TakePlainSonsAsOperands(a);
        Tableau<BasicEntity*>* roots = CheckUniqueRoot();
        if (roots->size() != 1 && CommonElementInSeveralEntities(roots) != nullptr)
            NotInUniqueRootPlan(a, roots);
        delete roots;
        if (!a->ValidateWaiting(FROM_UP, a))
            // The report's own text is UTF-8, and so is the cause it writes.
            PlanFailure(a, "initialisation des \xc3\xa9tats d'activit\xc3\xa9s impossible");
        a->TurnToWaiting(FROM_UP, nullptr);
        // A plan moves once an update-situation event runs for it: the end
        // of the run reports it if none ever does.
        if (!a->HasMother())
            ZA_NoteReadyPlan(a);
        return 1;
    }
    if (c == 0)
        return 0;
    if (c == 1) {
        std::printf("\nQZV3\n");
        PreconditionOnReadyToRun(a, s, 1);
    }
    return c;
}
