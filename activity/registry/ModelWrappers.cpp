/*
 * Puts object creation, copying and deletion behind free functions, so that a caller needs only
 * the forward declarations in the header and no class definition. Each body is one new-expression
 * or one forwarded call, and no state is kept between calls. What a create, copy, extension or
 * extraction call returns stays with the caller until it is deleted, for records and operations
 * through the in-depth functions at the end.
 */
#include "activity/registry/ModelWrappers.h"

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/decision/Operation.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/ResourceSet.h"
#include "kernel/attributes/Entity.h"
#include "kernel/registry/Teardown.h"

InstructionSetAllocation* ALQ_CreateInstructionSetAllocation() { return new InstructionSetAllocation(); }
InstructionSetAllocation* ALQ_CreateInstructionSetAllocation1() { return new InstructionSetAllocation(); }
// The source is taken by non-const reference, so a const record or a temporary cannot be passed
// here.
InstructionSetAllocation* ALQ_CopyInstructionSetAllocation(InstructionSetAllocation& allocation)
{
    return new InstructionSetAllocation(allocation);
}
InstructionSetAllocation* ALQ_CopyInstructionSetAllocation2(InstructionSetAllocation& allocation)
{
    return new InstructionSetAllocation(allocation);
}
InstructionAllocation* ALQ_CreateInstructionAllocation() { return new InstructionAllocation(); }
InstructionAllocation* ALQ_CreateInstructionAllocation2() { return new InstructionAllocation(); }

CoengagementItem* ALQ_CreateCoengagementItem() { return new CoengagementItem(); }
ResourceUsageItem* ALQ_CreateResourceUsageItem() { return new ResourceUsageItem(); }
ResourceUsageItem* InstancieResourceUsageItem() { return new ResourceUsageItem(); }
OperationUsageItem* ALQ_CreateOperationUsageItem() { return new OperationUsageItem(); }
OperationUsageItem* InstancieOperationUsageItem() { return new OperationUsageItem(); }
// The new object is exactly a C++ UsageItem, whatever derived object the reference names; any
// class identity it keeps comes from what the copy constructor carries over.
UsageItem* ALQ_CopyUsageItem(UsageItem& item) { return new UsageItem(item); }

AllocatedOperatedObjectSet* ALQ_CreateAllocatedOperatedObjectSet() { return new AllocatedOperatedObjectSet(); }
AllocatedOperationResourceSet* ALQ_CreateAllocatedOperationResourceSet() { return new AllocatedOperationResourceSet(); }
AllocatedPerformerSet* ALQ_CreateAllocatedPerformerSet() { return new AllocatedPerformerSet(); }
AllocatedDestinationObjectSet* ALQ_CreateAllocatedDestinationObjectSet()
{
    return new AllocatedDestinationObjectSet();
}

Tableau<BasicEntity*>* ALQ_CreateEntityTab() { return new Tableau<BasicEntity*>(); }
Tableau<BasicEntity*>* ALQ_CopyEntityTab(const Tableau<BasicEntity*>& table) { return new Tableau<BasicEntity*>(table); }
// Only the outer table is made, with no inner tables in it; each row is a separate object, for
// example one from ALQ_CreateEntityTab.
Tableau<Tableau<BasicEntity*>*>* ALQ_CreateEntityDTab() { return new Tableau<Tableau<BasicEntity*>*>(); }

ResourceList* ALQ_CreateDescResourceList() { return new ResourceList(); }
ResourceId* ALQ_CreateDescResourceId() { return new ResourceId(); }

SplittableInstructionSet* ALQ_CreateSplittableInstructionSet() { return new SplittableInstructionSet(); }
SplittableInstructionSet* ALQ_CopySplittableInstructionSet(SplittableInstructionSet& set)
{
    return new SplittableInstructionSet(set);
}
ResourceSet* ALQ_CreateResourceSet() { return new ResourceSet(); }

// The digit at the end of the name selects nothing: all four forms make the same call, so a change
// to one must be made to the others to keep them interchangeable.
InstructionSetAllocation* ALQ_ReturnExtensionWithComb0(InstructionSetAllocation* allocation, Entity* x)
{
    return allocation->ReturnExtensionWithComb(x);
}
InstructionSetAllocation* ALQ_ReturnExtensionWithComb1(InstructionSetAllocation* allocation, Entity* x)
{
    return allocation->ReturnExtensionWithComb(x);
}
InstructionSetAllocation* ALQ_ReturnExtensionWithComb2(InstructionSetAllocation* allocation, Entity* x)
{
    return allocation->ReturnExtensionWithComb(x);
}
InstructionSetAllocation* ALQ_ReturnExtensionWithComb3(InstructionSetAllocation* allocation, Entity* x)
{
    return allocation->ReturnExtensionWithComb(x);
}
InstructionAllocation* ALQ_ExtractVAlloc1(InstructionSetAllocation* allocation) { return allocation->ExtractVAlloc(); }
InstructionAllocation* ALQ_ExtractVAlloc2(InstructionSetAllocation* allocation) { return allocation->ExtractVAlloc(); }

// The overload is chosen by the declared pointer type, so a caller holding a plain Entity* finds
// no match here and uses ALQ_DeleteInDepthEntity.
void ALQ_DeleteInDepth(InstructionSetAllocation* allocation) { allocation->DeleteInDepth(); }
void ALQ_DeleteInDepth(InstructionAllocation* allocation) { allocation->DeleteInDepth(); }
void ALQ_DeleteInDepth(Operation* operation) { operation->DeleteInDepth(); }

// This goes to the kernel's deletion and not to C_DeleteEntity, so the layer's destructor families
// are not consulted.
void ALQ_DeleteEntity(Entity* e) { DeleteEntity(e); }
void ALQ_DeleteInDepthEntity(Entity* e) { e->DeleteInDepth(); }
