/*
 * Manages the monitors that run hooks when a descriptor's value is set or read. A typed
 * constructor tags the monitor with its value type and fills its method table with the predefined
 * hook objects; attachment then hands the monitor to a variable descriptor and raises the flag
 * that the descriptor tests before using it. Methods enter through AddMethod, which also ties them
 * to their monitor, and the Exec functions find them by id and run them. A static registry holds
 * the monitors from construction to destruction, and DeleteDescValueMonitor picks the class to
 * delete from the type tag.
 */
#include "kernel/attributes/DescValueMonitor.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/attributes/VariableDescriptor.h"
#include "kernel/engine/CoreMethod.h"
#include "kernel/engine/MethodTable.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/DescriptorReporters.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/OutputReporters.h"

// The registry and mInstanceNumber follow the live monitors, while _nbConst and _nbDest only grow.
// After three constructions and one destruction they read 2, 3 and 1.
Tableau<DescValueMonitor*> DescValueMonitor::mpInstanceTab;
int DescValueMonitor::mInstanceNumber = 0;
int DescValueMonitor::_nbConst = 0;
int DescValueMonitor::_nbDest = 0;

namespace {

// The predefined method classes of each typed monitor's hooks.
template <class Traits>
struct HookClasses;
// The general template has no body, so a typed monitor whose traits lack a specialization here
// does not compile.
template <>
struct HookClasses<IntMonitorTraits> {
    using Set = WhenSetInt;
    using Get = WhenGetInt;
};
template <>
struct HookClasses<FloatMonitorTraits> {
    using Set = WhenSetFloat;
    using Get = WhenGetFloat;
};
template <>
struct HookClasses<DoubleMonitorTraits> {
    using Set = WhenSetDouble;
    using Get = WhenGetDouble;
};
template <>
struct HookClasses<StringMonitorTraits> {
    using Set = WhenSetString;
    using Get = WhenGetString;
};
template <>
struct HookClasses<EntityMonitorTraits> {
    using Set = WhenSetEntity;
    using Get = WhenGetEntity;
};
// Only the two table kinds name Add and Remove classes, which TableDescValueMonitor's constructor
// needs.
template <>
struct HookClasses<EntityTabMonitorTraits> {
    using Set = WhenSetEntityTab;
    using Get = WhenGetEntityTab;
    using Add = WhenAddEntity;
    using Remove = WhenRemoveEntity;
};
template <>
struct HookClasses<DescValueSpecTabMonitorTraits> {
    using Set = WhenSetDescValueSpecTab;
    using Get = WhenGetDescValueSpecTab;
    using Add = WhenAddDescValueSpec;
    using Remove = WhenRemoveDescValueSpec;
};

// Whether an attachment is asked through a monitor that was never created.
// The pointer is read back through a volatile so that the test survives the
// compiler's assumption that a member function's object exists.
bool IsNullMonitor(const DescValueMonitor* self)
{
    const DescValueMonitor* volatile p = self;
    return p == nullptr;
}

// The name that AttachmentTypeError gives a monitorable value type, or null
// for a type attached without a check.
const char* MonitoredTypeName(ValueTypeId type)
{
    // These seven types are also the ones DeleteDescValueMonitor tells apart; a new monitored type
    // needs a case in both and a HookClasses entry.
    switch (type) {
    case INT:
        return "int";
    case FLOAT:
        return "float";
    case DOUBLE:
        return "double";
    case STRING:
        return "string";
    case P_ENTITY:
        return "entity";
    case ENTITY_TAB:
        return "entityTab";
    case DESCVALUESPEC_TAB:
        return "descValueSpecTab";
    default:
        return nullptr;
    }
}

} // namespace

// --- construction and destruction -------------------------------------------

DescValueMonitor::DescValueMonitor(const char* name)
    : mpClassName(name), mDescriptorType(VOID)
{
    ++_nbConst;
    if (g_ZK_TraceNewDelMode) {
        fputs("\n+Construction du démon-descripteur ", stdout);
        ReportAddress(this);
    }
    // The tag is still VOID at this point. A monitor that keeps it fails the type check of the
    // attachment by id for the seven types named above.
    AddInstance(this);
}

DescValueMonitor::DescValueMonitor(DescValueMonitor const& source)
    : mpClassName(source.mpClassName), mDescriptorType(source.mDescriptorType)
{
    ++_nbConst;
    if (g_ZK_TraceNewDelMode) {
        fputs("\n++copy construction de ", stdout);
        ReportAddress(this);
        fputs(" <- ", stdout);
        ReportAddress(&source);
    }
    // Each monitor deletes the methods in its own table, so the copy needs clones. Passing them
    // through AddMethod fills this object's position table and ties each clone to the new monitor
    // instead of the source. A method for which CopyMethod gives null is left out.
    for (int i = 0; i < source.mMethodTab.size(); ++i) {
        Method* copy = CopyMethod(source.mMethodTab[i]);
        if (copy != nullptr)
            AddMethod(copy);
    }
    AddInstance(this);
}

DescValueMonitor::~DescValueMonitor()
{
    ++_nbDest;
    if (g_ZK_TraceNewDelMode) {
        fputs("\n-Destruction de ", stdout);
        ReportAddress(this);
    }
    // The table owns its methods. The position table is emptied with it, since its entries refer
    // to methods that are now gone. Descriptors are not told, so a monitor has to be detached from
    // them before it is deleted.
    zk_method_table::DeleteAll(mMethodTab);
    mMethodPositionTab.erase();
    RemoveInstance(this);
}

// --- attachment -----------------------------------------------------------------

void DescValueMonitor::AttachToDescriptor(DescriptedEntity* e, int descriptorId)
{
    // The descriptor is looked up first because both error reports take it. The null test must
    // come before the type check, which reads mDescriptorType through this. For example, a FLOAT
    // monitor put on an INT descriptor is reported with the name "int".
    VariableDescriptor* d = e->GetVariableDescriptor(descriptorId);
    if (IsNullMonitor(this))
        AttachmentFailed(d, e);
    const char* typeName = MonitoredTypeName(d->ClassType());
    if (typeName != nullptr && d->ClassType() != mDescriptorType)
        AttachmentTypeError(d, e, typeName);
    // The pointer is set before the flag, because a numeric descriptor uses the pointer as soon as
    // its flag is 1.
    d->SetMonitor(this);
    d->HasMonitor(1);
}

void DescValueMonitor::AttachToDescriptor(VariableDescriptor* d)
{
    // No type check is made on this path. The caller must match the types, since a numeric
    // descriptor casts the pointer to its own monitor class without testing it.
    if (IsNullMonitor(this))
        DirectAttachmentFailed(d);
    d->SetMonitor(this);
    d->HasMonitor(1);
}

void DescValueMonitor::DetachFromDescriptor(DescriptedEntity* e, int descriptorId)
{
    // Lowering the flag is enough to stop the hooks of a numeric descriptor, which tests it on
    // every monitored set and get. The monitor attached is not compared with this one, so
    // whichever it is gets switched off.
    e->GetVariableDescriptor(descriptorId)->HasMonitor(0);
}

void DescValueMonitor::DetachFromDescriptor(VariableDescriptor* d)
{
    d->HasMonitor(0);
}

// --- methods ----------------------------------------------------------------------

Method* DescValueMonitor::GetMethod(int id) const
{
    return zk_method_table::At<Method>(mMethodTab, mMethodPositionTab, id, "DescValueMonitor::GetMethod");
}

Method* DescValueMonitor::GetMethod(const char* name) const
{
    return zk_method_table::Named(mMethodTab, name);
}

void DescValueMonitor::AddMethod(Method* m)
{
    // The class test is what makes the cast to MonitorMethod below valid. A refused method is not
    // stored and stays with the caller; an accepted one is deleted by the destructor.
    if (m == nullptr || m->ObjectClass() != ZK_MONITOR)
        return;
    zk_method_table::Add(mMethodTab, mMethodPositionTab, m);
    static_cast<MonitorMethod*>(m)->DescribedMonitor(this);
}

template <class M>
typename M::Result DescValueMonitor::ExecCoreMethod(int id, const char* where)
{
    // M fixes both the method class and the result type, so the id must belong to a method of that
    // class. The same return also serves the void case, as C++ allows returning a void expression.
    return zk_method_table::At<M>(mMethodTab, mMethodPositionTab, id, where)->Exec();
}

// This wrapper and those that follow differ only in M and in the name they pass as where; the
// caller picks the one that fits the method's result.
void DescValueMonitor::ExecVoidCoreMethod(int id)
{
    ExecCoreMethod<VoidMonitorMethod>(id, "DescValueMonitor::ExecVoidCoreMethod");
}

int DescValueMonitor::ExecIntCoreMethod(int id)
{
    return ExecCoreMethod<IntMonitorMethod>(id, "DescValueMonitor::ExecIntCoreMethod");
}

float DescValueMonitor::ExecFloatCoreMethod(int id)
{
    return ExecCoreMethod<FloatMonitorMethod>(id, "DescValueMonitor::ExecFloatCoreMethod");
}

double DescValueMonitor::ExecDoubleCoreMethod(int id)
{
    return ExecCoreMethod<DoubleMonitorMethod>(id, "DescValueMonitor::ExecDoubleCoreMethod");
}

char* DescValueMonitor::ExecStringCoreMethod(int id)
{
    return ExecCoreMethod<StringMonitorMethod>(id, "DescValueMonitor::ExecStringCoreMethod");
}

BasicEntity* DescValueMonitor::ExecEntityCoreMethod(int id)
{
    return ExecCoreMethod<EntityMonitorMethod>(id, "DescValueMonitor::ExecEntityCoreMethod");
}

Tableau<BasicEntity*>* DescValueMonitor::ExecEntityTabCoreMethod(int id)
{
    return ExecCoreMethod<EntityTabMonitorMethod>(id, "DescValueMonitor::ExecEntityTabCoreMethod");
}

DescValueSpec* DescValueMonitor::ExecDescValueSpecCoreMethod(int id)
{
    return ExecCoreMethod<DescValueSpecMonitorMethod>(id,
                                                      "DescValueMonitor::ExecDescValueSpecCoreMethod");
}

Tableau<DescValueSpec*>* DescValueMonitor::ExecDescValueSpecTabCoreMethod(int id)
{
    return ExecCoreMethod<DescValueSpecTabMonitorMethod>(
        id, "DescValueMonitor::ExecDescValueSpecTabCoreMethod");
}

// --- registry ----------------------------------------------------------------------

void DescValueMonitor::AddInstance(DescValueMonitor* m)
{
    mpInstanceTab.push_back(m);
    ++mInstanceNumber;
}

void DescValueMonitor::RemoveInstance(DescValueMonitor* m)
{
    // A negative position means the monitor is not registered; this is reported before the
    // position is used for the removal.
    int position = GetPosition(mpInstanceTab, m);
    if (position < 0)
        InexistantInstance("DescValueMonitor::RemoveInstance");
    mpInstanceTab.remove(position);
    --mInstanceNumber;
}

// --- typed monitors -------------------------------------------------------------------

template <class Traits>
TypedDescValueMonitor<Traits>::TypedDescValueMonitor(const char* name)
    : DescValueMonitor(name), mHasSet(0), mHasGet(0)
{
    if (g_ZK_TraceNewDelMode)
        printf(Traits::kTrace, Low32(this));
    // Replaces the VOID left by the base constructor. Both the attachment check and
    // DeleteDescValueMonitor depend on this tag.
    DescriptorType(Traits::kType);
    // The hooks are in the table from the start, but mHasSet and mHasGet begin at 0. A numeric
    // descriptor asks HasSet or HasGet before it runs one.
    AddMethod(new typename HookClasses<Traits>::Set());
    AddMethod(new typename HookClasses<Traits>::Get());
}

template <class Traits>
TypedDescValueMonitor<Traits>::TypedDescValueMonitor(TypedDescValueMonitor const& source)
    : DescValueMonitor(source), mHasSet(source.mHasSet), mHasGet(source.mHasGet)
{
    // No hooks are added here: the base copy constructor has already cloned the source's, and
    // adding them again would double them. The two flags are copied so that the clones are as
    // active as the originals.
    if (g_ZK_TraceNewDelMode)
        printf("\n++copy construction de %x <- %x", Low32(this), Low32(&source));
}

template <class Traits>
TableDescValueMonitor<Traits>::TableDescValueMonitor(const char* name)
    : TypedDescValueMonitor<Traits>(name), mHasAdd(0), mHasRemove(0)
{
    // The typed constructor has already added Set and Get, which makes four hooks. The this-> is
    // required because AddMethod comes from a base that depends on Traits.
    this->AddMethod(new typename HookClasses<Traits>::Add());
    this->AddMethod(new typename HookClasses<Traits>::Remove());
}

template <class Traits>
TableDescValueMonitor<Traits>::TableDescValueMonitor(TableDescValueMonitor const& source)
    : TypedDescValueMonitor<Traits>(source), mHasAdd(source.mHasAdd), mHasRemove(source.mHasRemove)
{
}

// HookClasses is local to this unit, so the constructors that use it are instantiated here for the
// seven value types and, below, for the two table kinds.
template class TypedDescValueMonitor<IntMonitorTraits>;
template class TypedDescValueMonitor<FloatMonitorTraits>;
template class TypedDescValueMonitor<DoubleMonitorTraits>;
template class TypedDescValueMonitor<StringMonitorTraits>;
template class TypedDescValueMonitor<EntityMonitorTraits>;
template class TypedDescValueMonitor<EntityTabMonitorTraits>;
template class TypedDescValueMonitor<DescValueSpecTabMonitorTraits>;
template class TableDescValueMonitor<EntityTabMonitorTraits>;
template class TableDescValueMonitor<DescValueSpecTabMonitorTraits>;

void DeleteDescValueMonitor(DescValueMonitor* m)
{
    if (m == nullptr)
        return;
    // The static type given to delete comes from the tag, so the tag must agree with the class the
    // monitor was built as.
    switch (m->DescriptorType()) {
    case INT:
        delete static_cast<IntDescValueMonitor*>(m);
        break;
    case FLOAT:
        delete static_cast<FloatDescValueMonitor*>(m);
        break;
    case DOUBLE:
        delete static_cast<DoubleDescValueMonitor*>(m);
        break;
    case STRING:
        delete static_cast<StringDescValueMonitor*>(m);
        break;
    case P_ENTITY:
        delete static_cast<EntityDescValueMonitor*>(m);
        break;
    case ENTITY_TAB:
        delete static_cast<EntityTabDescValueMonitor*>(m);
        break;
    case DESCVALUESPEC_TAB:
        delete static_cast<DescValueSpecTabDescValueMonitor*>(m);
        break;
    // Takes a monitor built directly as the base class, whose tag is still VOID.
    default:
        delete m;
        break;
    }
}
