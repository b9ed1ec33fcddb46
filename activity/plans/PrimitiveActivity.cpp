#include "activity/plans/PrimitiveActivity.h"

#include <cstdio>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/methods/PredefinedMethods.h"
#include "activity/registry/LayerReporters.h"
#include "activity/registry/LayerTeardown.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"

namespace {

// "-M" lines: text then the address.
void TraceWithAddress(const char* text, const void* p)
{
    if (g_ZK_TraceNewDelMode) {
        fputs(text, stdout);
        ReportAddress(p);
    }
}

void TraceCopy(const char* text, const BasicEntity* copy, const BasicEntity* source)
{
    if (g_ZK_TraceNewDelMode) {
        fputs(text, stdout);
        fputs(copy->ClassName(), stdout);
        fputs(" ", stdout);
        ReportAddress(copy);
        fputs(" <- ", stdout);
        ReportAddress(source);
    }
}

} // namespace

// --- PrimitiveActivity ----------------------------------------------------------------------

PrimitiveActivity::PrimitiveActivity() : Activity()
{
    TraceWithAddress("\n+construction de l'instruction ", this);
    SetMetaClass(ZA_PRIMITIVE_ACTIVITY);
    AddInstanceToClass();
    AddSuperSetClassId(ZA_NON_PRIMITIVE_ACTIVITY);
    SetIntConstValue(ZA_TYPE_ATTRIBUTE, ZA_PRIMITIVE_ACTIVITY);

    AddConstantDescriptor(new NoOperationSpec(), 1);
    AddConstantDescriptor(new InvolvedIntQuantity(), 1);
    AddConstantDescriptor(new InvolvedFloatQuantity(), 1);
    AddConstantDescriptor(new AllocationAttribute(), 1);
    AddConstantDescriptor(new AllocationPriorityDegree());
    AddConstantDescriptor(new ViolatedConstraintTabAttribute(), 1);
    AddVariableDescriptor(new OperatedObjectSpecAttribute());
    AddVariableDescriptor(new OperationSpecAttribute());
    AddVariableDescriptor(new OperationClassId());
    AddVariableDescriptor(new OperationClassName());
    AddVariableDescriptor(new PerformerSpecAttribute());
    AddVariableDescriptor(new NbInvolvedEntities(), 1);
    AddVariableDescriptor(new AllocatedOperation(), 1);
    AddVariableDescriptor(new LastProceedOperationDate(), 1);
    AddVariableDescriptor(new GoalList());

    AddMethod(new SetUserOperationName());
}

PrimitiveActivity::PrimitiveActivity(const PrimitiveActivity& source) : Activity(source)
{
    TraceCopy("\n++copy construction de ", this, &source);
}

PrimitiveActivity::~PrimitiveActivity()
{
    TraceWithAddress("\n-destruction de l'instruction ", this);
    DeleteOwnDisjunction(false);
    Simulation* sim = pCurrentSim;
    if (sim != nullptr && (sim->Clock() >= sim->EndClock() || sim->IsEmptyAgendaEvents()) && IsOpen())
        ActivityStillOpenAtSimulationEnd(this);
    RemoveFromValidationFromChain(this);
    SetIntConstValue(ZA_HAS_SITUATION_CHANGED, 1);
    PropagateSituationChangeToMothers();
}

void PrimitiveActivity::DeleteInDepth()
{
    if (g_ZK_TraceNewDelMode)
        printf("\n-destruction profonde de l'instruction %x %s ", Low32(this), InstanceName());
    DeleteDisjunctionInDepth();
    ForEachMother([&](Activity* m) { m->RemoveFromValidationFromChain(this); });
    DeleteSpecifications();
    delete this;
}

void PrimitiveActivity::ClearSpecifications()
{
    SetIntConstValue(ZA_INVOLVED_INT_QUANTITY, 0);
    SetFloatConstValue(ZA_INVOLVED_FLOAT_QUANTITY, 0.0f);
    SetEntityConstValue(ZA_ALLOCATION, nullptr);
    SetIntVarValue(ZA_NB_INVOLVED_ENTITIES, 0);
    // The developed entries of the specifications are cleared by the
    // specification classes; the specifications themselves stay.
    if (GetBasicEntityVarValue(ZA_OPERATION_SPEC) == nullptr && GetIntConstValue(ZA_NO_OPERATION_SPEC) != 1)
        ActivityWithoutOperationSpec(this);
}

void PrimitiveActivity::DeleteSpecifications()
{
    for (int id : {ZA_OPERATED_OBJECT_SPEC, ZA_OPERATION_SPEC, ZA_PERFORMER_SPEC}) {
        BasicEntity* spec = GetBasicEntityVarValue(id);
        if (spec != nullptr) {
            C_DeleteEntity(spec);
            SetEntityVarValue(id, nullptr);
        }
    }
}

Entity* PrimitiveActivity::GetAllocatedOperation()
{
    return static_cast<Entity*>(GetBasicEntityVarValue(ZA_ALLOCATED_OPERATION));
}

// --- TransferActivity ---------------------------------------------------------------------------

TransferActivity::TransferActivity() : PrimitiveActivity()
{
    TraceWithAddress("\n+construction de l'instruction de transfert ", this);
    SetMetaClass(ZA_TRANSFER_ACTIVITY);
    AddInstanceToClass();
    SetIntConstValue(ZA_TYPE_ATTRIBUTE, ZA_TRANSFER_ACTIVITY);
    AddVariableDescriptor(new DestinationSpecAttribute());
    AddVariableDescriptor(new TransferInformationAttribute());
}

TransferActivity::TransferActivity(const TransferActivity& source) : PrimitiveActivity(source)
{
    TraceCopy("\n++copy construction de l'instruction de transfert ", this, &source);
}

TransferActivity::~TransferActivity() { TraceWithAddress("\n-destruction de l'instruction de transfert ", this); }
