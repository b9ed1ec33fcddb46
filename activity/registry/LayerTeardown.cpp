#include "activity/registry/LayerTeardown.h"

#include <algorithm>
#include <cstdio>

#include "activity/decision/CriterionSet.h"
#include "activity/decision/Operation.h"
#include "activity/plans/NonPrimitiveActivity.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/resources/AggregatedResource.h"
#include "activity/resources/InstructionSets.h"
#include "activity/registry/BufferizedDataFile.h"
#include "activity/registry/LayerFactories.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Timetables.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/OutputSpec.h"
#include "kernel/io/Parameter.h"
#include "kernel/registry/ClassDescriptionFiles.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/KernelUtilities.h"
#include "kernel/registry/MetaClass.h"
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
    // An operation leaves the list of those running without an event.
    {71, [](BasicEntity* e) { delete static_cast<Operation*>(e); }},
};

// Deletes in depth, from the last to the first, the objects listed by class
// c, read from its live table. A deletion may take more than one object out
// of the table: the position goes on from what is left.
template <class T>
void DeallocateTab(int c)
{
    Tableau<BasicEntity*>* tab = GetEntityList(c);
    if (tab == nullptr)
        return;
    for (int i = tab->size() - 1; i >= 0; i = std::min(i, tab->size()) - 1)
        static_cast<T*>((*tab)[i])->DeleteInDepth();
}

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

// The kernel's walk over the instance tables, each instance deleted
// through the layer's destructor families.
void C_DeleteEntityInstances() { DeleteEntityInstancesWith(C_DeleteEntity); }

void C_DeleteEntityInstances(int c) { DeleteEntityInstancesWith(c, C_DeleteEntity); }

void C_DeleteAll()
{
    DeleteEntitySpecs();
    C_DeleteEntityInstances();
    DeleteMonitors();
    DeleteParameters();
    C_DeleteFileInstances();
    DeleteOutputSpecs();
    delete pCurrentSim;
    pCurrentSim = nullptr;
    MemoryReport(0);
    DeleteEntityClasses();
}

void DeallocatePrimitiveActivityTab()
{
    DeallocateTab<PrimitiveActivity>(12);
}

void DeallocateOperationTab()
{
    DeallocateTab<Operation>(71);
}

void C_InstantiateClassesForCls()
{
    Z_InstantiateClassesForCls();
    const C_LayerConstructor* rows = C_LayerConstructors();
    for (int i = 0; i < C_LayerConstructorCount(); ++i)
        rows[i].make();
}

void C_MemoryReport()
{
    MemoryReport();
    MemoryReportLine("\nnb const/dest InstructionSet    : ", InstructionSet::getNbConst(), InstructionSet::getNbDest());
    MemoryReportLine("\nnb const/dest CriterionSet      : ", CriterionSet::getNbConst(), CriterionSet::getNbDest());
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

void C_MemoryReport(int n)
{
    if (n == 1 || g_ZK_MemoryReportMode != 0)
        C_MemoryReport();
}
