/*
 * Builds the four kinds of specification entity a primitive activity uses, and settles which class
 * an operation or a resource specification refers to. The classes hold no data members: each
 * constructor registers the entity under its class id, adds attribute descriptors, then attaches
 * monitors to some of them by attribute id. Later code reaches the values through those same ids,
 * so an attribute has to be added before a monitor or an accessor names it. Small file-local
 * helpers add the groups of attributes several classes share. Two lookups work on the finished
 * entities: one turns an operation class name into an id and stores it, the other passes a
 * reference class on to a kernel entity specification.
 */
#include "activity/resources/Specifications.h"

#include <cstdio>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/monitors/LayerMonitors.h"
#include "activity/registry/LayerReporters.h"
#include "activity/resources/ResourceKinds.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/MetaClass.h"

namespace {

// "-M" line: text then the address.
void TraceWithAddress(const char* text, const void* p)
{
    if (g_ZK_TraceNewDelMode) {
        fputs(text, stdout);
        ReportAddress(p);
    }
}

// The class, registered in its instance table.
void Register(Entity* spec, int classId)
{
    // The class goes first because AddInstanceToClass takes no class argument and relies on the
    // one the entity already carries.
    spec->SetMetaClass(classId);
    spec->AddInstanceToClass();
}

// The reference class pair (167, 168) with its monitors.
void AddReferenceClass(Entity* spec)
{
    spec->AddVariableDescriptor(new EntitySpecReferenceClassId());
    spec->AddVariableDescriptor(new EntitySpecReferenceClassName());
}

// Call only after AddReferenceClass on the same entity, since the monitors attach to attributes
// 167 and 168 by id.
void AttachReferenceClassMonitors(Entity* spec)
{
    SpecificationReferenceClassIdMonitor->AttachToDescriptor(spec, ZA_REFERENCE_CLASS_ID);
    SpecificationReferenceClassNameMonitor->AttachToDescriptor(spec, ZA_REFERENCE_CLASS_NAME);
}

// The selection triple after the entity specification: 35, 97, 96.
void AddSelection(Entity* spec)
{
    spec->AddConstantDescriptor(new ContinuationMode());
    spec->AddConstantDescriptor(new SelectorFctId());
    spec->AddConstantDescriptor(new SelectorFctArg());
}

// Tells whether the selection asks for a definite number of entities. ANYONE with 2 gives 1, SETS
// with 0 gives 0, and any other mode gives 0 whatever its count.
int ImpliesNonVoid(const Entity* spec)
{
    int mode = spec->GetIntConstValue(ZA_SELECTOR_FCT_ID);
    return (mode == ANYONE || mode == SETS) && spec->GetIntConstValue(ZA_SELECTOR_FCT_ARG) > 0 ? 1 : 0;
}

} // namespace

// --- OperatedObjectSpecification -----------------------------------------------------------

OperatedObjectSpecification::OperatedObjectSpecification()
{
    TraceWithAddress("\n+construction de l'OperatedObjectSpecification ", this);
    Register(this, ZA_OPERATED_OBJECT_SPECIFICATION);
    AddConstantDescriptor(new ObjectEntitySpecAttribute());
    AddSelection(this);
    // The second argument 1 makes the attribute private. The developed list below is private too,
    // whereas OperationSpecification adds the same attribute as a public one.
    AddConstantDescriptor(new DevelopmentFailure(), 1);
    AddConstantDescriptor(new IsDestination(), 1);
    AddReferenceClass(this);
    AddVariableDescriptor(new EntitySpecReferentEntity());
    AddVariableDescriptor(new PreExpandedList());
    AddVariableDescriptor(new DeveloppedList(), 1);
    AddVariableDescriptor(new ListToOperate(), 1);
    AddVariableDescriptor(new ActivityContainerList(), 1);
    AttachReferenceClassMonitors(this);
    SpecificationReferentEntityMonitor->AttachToDescriptor(this, ZA_REFERENT_ENTITY);
    if (g_ZK_TraceNewDelMode) {
        fputs("\n+fin construction de l'OperatedObjectSpecification ", stdout);
        ReportAddress(this);
        fputs("\n", stdout);
    }
}

int OperatedObjectSpecification::ImpliesNonVoidDeveloppedList() const { return ImpliesNonVoid(this); }

// --- OperationSpecification ------------------------------------------------------------------

OperationSpecification::OperationSpecification()
{
    TraceWithAddress("\n+Construction de l'OperationSpecification ", this);
    Register(this, ZA_OPERATION_SPECIFICATION);
    AddConstantDescriptor(new DevelopmentFailure(), 1);
    AddVariableDescriptor(new DeveloppedList());
    AddVariableDescriptor(new SpecifiedOperation(), 1);
    AddVariableDescriptor(new ActivityContainerList(), 1);
    AddVariableDescriptor(new RequiredResources());
    AddVariableDescriptor(new OperationClassId());
    AddVariableDescriptor(new OperationClassName());
    SpecificationOperationClassIdMonitor->AttachToDescriptor(this, ZA_SPEC_OPERATION_CLASS_ID);
    SpecificationOperationClassNameMonitor->AttachToDescriptor(this, ZA_SPEC_OPERATION_CLASS_NAME);
}

// Only the base copy runs: nothing is added or attached here, so the attributes are not created a
// second time.
OperationSpecification::OperationSpecification(const OperationSpecification& source) : Entity(source) {}

int OperationSpecification::GetOperationClassId()
{
    int id = GetIntVarValue(ZA_SPEC_OPERATION_CLASS_ID);
    // 0 is a valid id; only a negative value leads to the lookup by name.
    if (id >= 0)
        return id;
    const char* name = GetStringVarValue(ZA_SPEC_OPERATION_CLASS_NAME);
    // The report is fatal, so the name is neither null nor empty when GetClassSymbol receives it.
    if (name == nullptr || name[0] == '\0')
        NoInformationForOperationClass(this);
    id = GetClassSymbol(name);
    if (id < 0)
        NoInformationForOperationClass(this, name);
    // Stored without the monitor: the name is already the class's.
    SetIntVarValue(ZA_SPEC_OPERATION_CLASS_ID, id, 0);
    return id;
}

// --- PerformerSpecification ------------------------------------------------------------------

PerformerSpecification::PerformerSpecification()
{
    // Registration precedes the trace here, unlike in the other constructors, because the trace
    // prints the instance name and not the address.
    Register(this, ZA_PERFORMER_SPECIFICATION);
    if (g_ZK_TraceNewDelMode)
        printf("\n+Construction de la PerformerSpecification %s", InstanceName());
    AddConstantDescriptor(new PerformerEntitySpecAttribute());
    AddSelection(this);
    AddConstantDescriptor(new DevelopmentFailure(), 1);
    AddReferenceClass(this);
    AddVariableDescriptor(new PreExpandedList());
    AddVariableDescriptor(new DeveloppedList(), 1);
    AddVariableDescriptor(new ActivityContainerList(), 1);
    AttachReferenceClassMonitors(this);
}

int PerformerSpecification::ImpliesNonVoidDeveloppedList() const { return ImpliesNonVoid(this); }

// --- OperationResourceSpecification ----------------------------------------------------------

OperationResourceSpecification::OperationResourceSpecification()
{
    TraceWithAddress("\n+Construction de l'OperationResourceSpecification", this);
    Register(this, ZA_OPERATION_RESOURCE_SPECIFICATION);
    AddConstantDescriptor(new ResourceEntitySpecAttribute());
    AddSelection(this);
    AddConstantDescriptor(new ProportionalityMode());
    AddConstantDescriptor(new DevelopmentFailure(), 1);
    AddReferenceClass(this);
    // No developed list is added, because ReturnDevelopment hands its candidate tables to the
    // caller instead of storing them in the entity.
    AddVariableDescriptor(new PreExpandedList());
    AttachReferenceClassMonitors(this);
}

// --- Shared by the developments of 63 and 64 --------------------------------------------------

void SetResourceReferenceClass(Entity* specification, EntitySpec* spec, void (*noInformation)(Entity*))
{
    int classId = specification->GetIntVarValue(ZA_REFERENCE_CLASS_ID);
    // Only values below -8 count as unset: -9 falls back on spec's own class, while -8 would be
    // handed to spec as it is.
    if (classId < -8) {
        // classId is overwritten so that the aggregate test at the end sees the class really in
        // force.
        classId = spec->ReferenceClassId();
        if (classId < 3)
            noInformation(specification);
    } else {
        spec->ReferenceClassId(classId);
        const char* name = specification->GetStringVarValue(ZA_REFERENCE_CLASS_NAME);
        // An empty name is not passed on, so spec then receives the id alone.
        if (name != nullptr && name[0] != '\0')
            spec->ReferenceClassName(name);
    }
    // Runs after both branches, so it covers spec's own class as well as one just given to it. The
    // kinds are bit flags, hence the mask; a heterogeneous aggregate is refused only in
    // INSTANTIATE mode.
    if ((C_KindsOfClass(classId) & C_KIND_HETEROGENEOUS_AGGREGATE) != 0 && spec->GetMode() == INSTANTIATE)
        InstantiateHeterogeneousResourceNotAllowedInAllocation(spec);
}
