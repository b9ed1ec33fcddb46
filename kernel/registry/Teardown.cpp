#include "kernel/registry/Teardown.h"

#include <cstdio>

#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/attributes/DescValueSpec.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/attributes/Descriptor.h"
#include "kernel/attributes/Entity.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/attributes/StructureMonitor.h"
#include "kernel/engine/Argument.h"
#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/File.h"
#include "kernel/io/OutputSpec.h"
#include "kernel/io/Parameter.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/KernelUtilities.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/OutputReporters.h"

namespace {

// A new copy of e made by the copy constructor of Kind.
template <class Kind>
BasicEntity* CopyAs(const BasicEntity* e, bool withFlag, bool flag)
{
    const Kind& source = *static_cast<const Kind*>(e);
    return withFlag ? new Kind(source, flag) : new Kind(source);
}

BasicEntity* CopyByAncestry(BasicEntity* e, bool withFlag, bool flag)
{
    if (e->IsInstanceOf(2))
        return CopyAs<Entity>(e, withFlag, flag);
    if (e->IsInstanceOf(1))
        return CopyAs<DescriptedEntity>(e, withFlag, flag);
    if (e->IsInstanceOf(0))
        return CopyAs<BasicEntity>(e, withFlag, flag);
    StrangeEntity("CopyEntity", e);
}

// Deletes the instances of one metaclass: the first instance until the
// table is empty, each deletion removing the entity from the table. The
// first instance is read where it stands, past the holes that the earlier
// deletions left, so the whole teardown is linear in the instances.
void DeleteInstancesOf(MetaClass* m, void (*deleteOne)(BasicEntity*))
{
    while (BasicEntity* e = m->FirstInstance())
        deleteOne(e);
}

// Deletes every item of a copy of an instance table, front first (each
// destructor removes its object from the table itself).
template <class T, class Deleter>
void DeleteListed(Tableau<T*> const copy, Deleter deleteOne)
{
    for (int i = 0; i < copy.size(); ++i)
        deleteOne(copy[i]);
}

// One line of the memory report.
void ReportLine(const char* label, int width, int constructions, int destructions)
{
    // The width is at most that of the widest int, and a count wider than
    // the field is written whole: 12 characters hold either.
    char field[12];
    std::fputs(label, stdout);
    std::fputs(fillLeft(width, constructions, field), stdout);
    std::printf(" %d", destructions);
}

int DecimalDigits(int n)
{
    char digits[12];
    int len = 0;
    for (const char* p = itoc(n, digits); *p != '\0'; ++p)
        ++len;
    return len;
}

// The field of the report's counts: as wide as the number of descriptors
// constructed, at least 5.
int ReportWidth()
{
    int width = DecimalDigits(Descriptor::getNbConst());
    return width < 5 ? 5 : width;
}

} // namespace

// --- copy and deletion of one entity ---------------------------------------------------

BasicEntity* CopyEntity(BasicEntity* e)
{
    return CopyByAncestry(e, false, false);
}

BasicEntity* CopyEntity(BasicEntity* e, bool flag)
{
    return CopyByAncestry(e, true, flag);
}

BasicEntity* CopyEntityOfKind(const BasicEntity* e, bool withFlag, bool flag)
{
    switch (e->EntityType()) {
    case 0:
        return CopyAs<BasicEntity>(e, withFlag, flag);
    case 1:
        return CopyAs<DescriptedEntity>(e, withFlag, flag);
    case 2:
        return CopyAs<Entity>(e, withFlag, flag);
    default:
        StrangeEntity("CopyEntity", const_cast<BasicEntity*>(e));
    }
}

void DeleteEntity(BasicEntity* e)
{
    if (e == nullptr)
        return;
    switch (e->EntityType()) {
    case 0:
        delete e;
        return;
    case 1:
        delete static_cast<DescriptedEntity*>(e);
        return;
    case 2:
        delete static_cast<Entity*>(e);
        return;
    default:
        StrangeEntity("DeleteEntity", e);
    }
}

// --- teardown ------------------------------------------------------------------------------

void DeleteEntityInstances() { DeleteEntityInstancesWith(DeleteEntity); }

void DeleteEntityInstances(int c) { DeleteEntityInstancesWith(c, DeleteEntity); }

void DeleteEntityInstancesWith(void (*deleteOne)(BasicEntity*))
{
    int n = gMetaClassTab.size();
    for (int c = 0; c < n; ++c)
        if (gMetaClassTab[c] != nullptr)
            DeleteInstancesOf(gMetaClassTab[c], deleteOne);
}

void DeleteEntityInstancesWith(int c, void (*deleteOne)(BasicEntity*))
{
    // A negative symbol names no class either: the same message, rather
    // than an index error on the registry.
    if (c < 0 || c >= gMetaClassTab.size()) {
        std::printf("\n!!! Tentative de suppression des instances d'une classe (%d) pour laquelle la liste des "
                    "instances n'a pas été créée (par AddInstanceToClass))\n",
                    c);
        return;
    }
    MetaClass* m = gMetaClassTab[c];
    if (m == nullptr)
        return;
    DeleteInstancesOf(m, deleteOne);
    Tableau<int> parents = m->ParentIds();
    for (int i = 0; i < parents.size(); ++i)
        DeleteEntityInstancesWith(parents[i], deleteOne);
}

void DeleteEntitySpecs()
{
    DeleteListed(EntitySpec::mpInstanceTab, [](EntitySpec* s) { delete s; });
}

void DeleteMonitors()
{
    if (StructureMonitor::mpInstanceTab != nullptr)
        DeleteListed(*StructureMonitor::mpInstanceTab, [](StructureMonitor* m) { delete m; });
    DeleteListed(DescValueMonitor::mpInstanceTab, DeleteDescValueMonitor);
}

void DeleteEntityClasses()
{
    for (int c = 0; c < gMetaClassTab.size(); ++c)
        delete gMetaClassTab[c];
    gMetaClassTab.erase();
    gMetaClassIdTab.erase();
}

void DeleteEntityClasses(int c)
{
    if (c < 0 || c >= gMetaClassTab.size()) {
        std::printf("\n!!! Tentative de suppression d'une classe inconnue de symbole %d.\n", c);
        return;
    }
    delete gMetaClassTab[c];
    gMetaClassTab[c] = nullptr;
    gMetaClassIdTab[c] = -9;
}

void DeleteAll()
{
    DeleteEntitySpecs();
    DeleteEntityInstances();
    DeleteMonitors();
    DeleteParameters();
    DeleteFileInstances();
    DeleteOutputSpecs();
    // The simulation leaves its last clock in gFinalClock.
    delete pCurrentSim;
    pCurrentSim = nullptr;
    MemoryReport(0);
    DeleteEntityClasses();
}

// --- memory report -----------------------------------------------------------------------

void MemoryReport(int n)
{
    if (n == 1 || g_ZK_MemoryReportMode != 0)
        MemoryReport();
}

void MemoryReport()
{
    int width = ReportWidth();
    struct Line {
        const char* label;
        int constructions;
        int destructions;
    };
    const Line lines[] = {
        {"\nnb const/dest Entity            : ", GetEntityCreations(2), GetEntityDeletions(2)},
        {"\nnb const/dest EntitySpec        : ", EntitySpec::getNbConst(), EntitySpec::getNbDest()},
        {"\nnb const/dest Event             : ", Event::getNbConst(), Event::getNbDest()},
        {"\nnb const/dest ContinuousProcess : ", ContinuousProcess::getNbConst(), ContinuousProcess::getNbDest()},
        {"\nnb const/dest DiscreteProcess   : ", DiscreteProcess::getNbConst(), DiscreteProcess::getNbDest()},
        {"\nnb const/dest Descriptor        : ", Descriptor::getNbConst(), Descriptor::getNbDest()},
        {"\nnb const/dest Descriptor Const  : ", Descriptor::getNbConstC(), Descriptor::getNbDestC()},
        {"\nnb const/dest Descriptor Var    : ", Descriptor::getNbConstV(), Descriptor::getNbDestV()},
        {"\nnb const/dest DescValueSpec     : ", DescValueSpec::getNbConst(), DescValueSpec::getNbDest()},
        {"\nnb const/dest StructMonitor     : ", StructureMonitor::getNbConst(), StructureMonitor::getNbDest()},
        {"\nnb const/dest DescValueMonitor  : ", DescValueMonitor::getNbConst(), DescValueMonitor::getNbDest()},
        {"\nnb const/dest Method            : ", Method::getNbConst(), Method::getNbDest()},
        {"\nnb const/dest Argument          : ", Argument::getNbConst(), Argument::getNbDest()},
        {"\nnb const/dest Parameter         : ", Parameter::getNbConst(), Parameter::getNbDest()},
        {"\nnb const/dest File              : ", File::getNbConst(), File::getNbDest()},
        {"\nnb const/dest OutputSpec        : ", OutputSpec::getNbConst(), OutputSpec::getNbDest()},
    };
    for (const Line& l : lines)
        ReportLine(l.label, width, l.constructions, l.destructions);
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

void MemoryReportLine(const char* label, int constructions, int destructions)
{
    ReportLine(label, ReportWidth(), constructions, destructions);
}
