#include "activity/registry/LayerTeardown.h"

#include "activity/decision/CriterionSet.h"
#include "activity/plans/NonPrimitiveActivity.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/resources/AggregatedResource.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Timetables.h"
#include "kernel/registry/Teardown.h"

namespace {

// One destructor family: the class that names it and the deletion through
// that class's destructor.
struct DestructorFamily {
    int classId;
    void (*destroy)(BasicEntity*);
};

// Tested in this order; the first found among the class and its ancestors
// decides.
const DestructorFamily kFamilies[] = {
    {14, [](BasicEntity* e) { delete static_cast<NonPrimitiveActivity*>(e); }},
    {12, [](BasicEntity* e) { delete static_cast<PrimitiveActivity*>(e); }},
    {31, [](BasicEntity* e) { delete static_cast<InstructionSet*>(e); }},
    {86, [](BasicEntity* e) { delete static_cast<HomogeneousAggregatedCapacitatedResource*>(e); }},
    {131, [](BasicEntity* e) { delete static_cast<RecurrentAvailabilityTimetable*>(e); }},
    {189, [](BasicEntity* e) { delete static_cast<CriterionSet*>(e); }},
    {98, [](BasicEntity* e) { delete static_cast<SingleCapacitatedResource*>(e); }},
};

} // namespace

void C_DeleteEntity(BasicEntity* e)
{
    Tableau<int> lineage = e->AncestorIds();
    lineage.push_front(e->ClassId());
    for (const DestructorFamily& family : kFamilies)
        if (lineage.position(family.classId) != -9) {
            family.destroy(e);
            return;
        }
    DeleteEntity(e);
}
