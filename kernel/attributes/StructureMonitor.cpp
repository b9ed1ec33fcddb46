#include "kernel/attributes/StructureMonitor.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "kernel/engine/CoreMethod.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/MethodTable.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/DescriptorReporters.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/OutputReporters.h"

namespace {
Tableau<StructureMonitor*> gStructureMonitors;

const int kElementArgument = 40;

// Function pointers of one signature converted to another and back, through
// the generic function pointer type (a pointer converted back to its own type
// calls the function as it is).
using AnyFunction = void (*)();
template <class To, class From>
To ConvertBody(From f)
{
    return reinterpret_cast<To>(reinterpret_cast<AnyFunction>(f));
}
} // namespace

Tableau<StructureMonitor*>* StructureMonitor::mpInstanceTab = &gStructureMonitors;
int StructureMonitor::mInstanceNumber = 0;
int StructureMonitor::_nbConst = 0;
int StructureMonitor::_nbDest = 0;

StructureMonitor::StructureMonitor(const char* name)
    : mpClassName(name), mHasAddElementMethod(0), mHasRemoveElementMethod(0)
{
    ++_nbConst;
    if (g_ZK_TraceNewDelMode) {
        std::fputs("\n+Construction du démon-structure ", stdout);
        ReportAddress(this);
    }
    AddInstance(this);
    AddMethod(new WhenAddElement());
    AddMethod(new WhenRemoveElement());
}

StructureMonitor::StructureMonitor(StructureMonitor const& source)
    : mpClassName(source.mpClassName), mHasAddElementMethod(source.mHasAddElementMethod),
      mHasRemoveElementMethod(source.mHasRemoveElementMethod)
{
    // Registered and counted like any monitor, since its destructor leaves
    // the instance table.
    ++_nbConst;
    if (g_ZK_TraceNewDelMode) {
        std::fputs("\n++copy construction de ", stdout);
        ReportAddress(this);
        std::fputs(" <- ", stdout);
        ReportAddress(&source);
    }
    AddInstance(this);
    for (int i = 0; i < source.mMethodTab.size(); ++i)
        AddMethod(CopyMethod(source.mMethodTab[i]));
}

StructureMonitor& StructureMonitor::operator=(StructureMonitor const& source)
{
    if (g_ZK_TraceNewDelMode) {
        std::fputs("\n", stdout);
        std::fflush(stdout);
        std::fputs("=assignation de ", stdout);
        ReportAddress(this);
        std::fputs(" avec ", stdout);
        ReportAddress(&source);
    }
    if (this == &source)
        return *this;
    mHasAddElementMethod = source.mHasAddElementMethod;
    mHasRemoveElementMethod = source.mHasRemoveElementMethod;
    zk_method_table::AssignAll(mMethodTab, source.mMethodTab);
    return *this;
}

StructureMonitor::~StructureMonitor()
{
    ++_nbDest;
    if (g_ZK_TraceNewDelMode) {
        std::fputs("\n-Destruction de ", stdout);
        ReportAddress(this);
    }
    zk_method_table::DeleteAll(mMethodTab);
    mMethodPositionTab.erase();
    RemoveInstance(this);
}

// --- hooks ---------------------------------------------------------------------

void StructureMonitor::AssignWhenAddElementMethod(StructureHookBody f)
{
    static_cast<EntityMonitorMethod*>(MethodAt(48))->AssignBody(f);
    mHasAddElementMethod = 1;
}

void StructureMonitor::AssignWhenRemoveElementMethod(StructureHookBody f)
{
    // Method 49 is of the void kind but its body answers an entity: the body
    // is kept under the void signature and called back under its own
    // (ExecEntityCoreMethod).
    static_cast<VoidMonitorMethod*>(MethodAt(49))
        ->AssignBody(ConvertBody<VoidMonitorMethod::Body>(f));
    mHasRemoveElementMethod = 1;
}

// --- attachment -------------------------------------------------------------------

void StructureMonitor::AttachToEntity(BasicEntity* e)
{
    // A monitor pointer that was never allocated: the address is read
    // through an opaque copy, since the compiler may assume 'this' is set.
    std::uintptr_t self = reinterpret_cast<std::uintptr_t>(this);
    asm("" : "+r"(self));
    if (self == 0)
        StructAttachmentFailed(e);
    e->SetMonitor(this);
    e->HasMonitor(1);
}

void StructureMonitor::DetachFromEntity(BasicEntity* e)
{
    if (e->GetMonitor() != nullptr)
        e->HasMonitor(0);
}

// --- methods ---------------------------------------------------------------------------

Method* StructureMonitor::MethodAt(int id) const
{
    try {
        return mMethodTab[mMethodPositionTab[id]];
    } catch (int code) {
        TabIndexOutOfRange(code, "StructureMonitor::GetMethod", mMethodPositionTab, id, true);
    }
    return nullptr;
}

Method* StructureMonitor::GetMethod(int id) const
{
    return MethodAt(id);
}

Method* StructureMonitor::GetMethod(const char* name) const
{
    return zk_method_table::Named(mMethodTab, name);
}

BasicEntity* StructureMonitor::ExecEntityCoreMethod(int id)
{
    Method* m = MethodAt(id);
    StructureHookBody body = nullptr;
    if (m->ClassType() == P_ENTITY)
        body = static_cast<EntityMonitorMethod*>(m)->GetBody();
    else if (m->ClassType() == VOID)
        body = ConvertBody<StructureHookBody>(static_cast<VoidMonitorMethod*>(m)->GetBody());
    // A hook switched on without a body lets the element through, as if it
    // were off.
    if (body == nullptr)
        return m->GetBasicEntityArgValue(kElementArgument);
    return body(static_cast<MonitorMethod*>(m));
}

void StructureMonitor::ExecVoidCoreMethod(int id)
{
    ExecEntityCoreMethod(id);
}

void StructureMonitor::AddMethod(Method* m)
{
    if (m->ObjectClass() != ZK_MONITOR)
        return;
    zk_method_table::Add(mMethodTab, mMethodPositionTab, m);
    static_cast<MonitorMethod*>(m)->DescribedMonitor(this);
}

// --- registry ---------------------------------------------------------------------------

void StructureMonitor::AddInstance(StructureMonitor* m)
{
    mpInstanceTab->push_back(m);
    ++mInstanceNumber;
}

void StructureMonitor::RemoveInstance(StructureMonitor* m)
{
    int i = GetPosition(*mpInstanceTab, m);
    if (i < 0)
        InexistantInstance("StructureMonitor::RemoveInstance");
    mpInstanceTab->remove(i);
    --mInstanceNumber;
}
