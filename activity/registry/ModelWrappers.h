#ifndef ZA_MODEL_WRAPPERS_H
#define ZA_MODEL_WRAPPERS_H

// Plain functions through which generated model code, which may not know the
// layer's constructors, creates, copies and deletes the layer's allocation,
// set and table objects.
//
// Each creating or copying wrapper makes one new object with the class's
// default or copy constructor and returns it; the caller owns it. Wrappers
// that share a line do the same thing under several names. A copied entity
// table holds the same entities as its source: the entities are shared, not
// copied, so deleting the copy deletes no entity.
//
// The copies of single instruction sets (ALQ_CopySingleInstructionSet and
// ALQ_CopySingleInstructionSet2) live with the instruction sets
// (activity/resources/InstructionSets.h), and ALQ_CreateAllocatedOperationSet
// with the allocation records (activity/resources/AllocationRecords.h):
// those files use them.
//
// A copied usage item or allocation record engages the same resources as
// its source (the engagement count of AllocationRecords.h rises with the
// copy and falls when the copy is deleted in depth).

#include "platform/Tableau.h"

class AllocatedDestinationObjectSet;
class AllocatedOperatedObjectSet;
class AllocatedOperationResourceSet;
class AllocatedPerformerSet;
class BasicEntity;
class CoengagementItem;
class Entity;
class InstructionAllocation;
class InstructionSetAllocation;
class Operation;
class OperationUsageItem;
class ResourceId;
class ResourceList;
class ResourceSet;
class ResourceUsageItem;
class SplittableInstructionSet;
class UsageItem;

// --- allocation records ---
InstructionSetAllocation* ALQ_CreateInstructionSetAllocation();
InstructionSetAllocation* ALQ_CreateInstructionSetAllocation1();
InstructionSetAllocation* ALQ_CopyInstructionSetAllocation(InstructionSetAllocation& allocation);
InstructionSetAllocation* ALQ_CopyInstructionSetAllocation2(InstructionSetAllocation& allocation);
// An empty record: no set in its five slots.
InstructionAllocation* ALQ_CreateInstructionAllocation();
InstructionAllocation* ALQ_CreateInstructionAllocation2();

// --- usage items ---
CoengagementItem* ALQ_CreateCoengagementItem();
ResourceUsageItem* ALQ_CreateResourceUsageItem();
ResourceUsageItem* InstancieResourceUsageItem();
OperationUsageItem* ALQ_CreateOperationUsageItem();
OperationUsageItem* InstancieOperationUsageItem();
// Of the source's class, with copies of its co-engagement items.
UsageItem* ALQ_CopyUsageItem(UsageItem& item);

// --- allocated resource sets ---
AllocatedOperatedObjectSet* ALQ_CreateAllocatedOperatedObjectSet();
AllocatedOperationResourceSet* ALQ_CreateAllocatedOperationResourceSet();
AllocatedPerformerSet* ALQ_CreateAllocatedPerformerSet();
AllocatedDestinationObjectSet* ALQ_CreateAllocatedDestinationObjectSet();

// --- entity tables ---
Tableau<BasicEntity*>* ALQ_CreateEntityTab();
Tableau<BasicEntity*>* ALQ_CopyEntityTab(const Tableau<BasicEntity*>& table);
Tableau<Tableau<BasicEntity*>*>* ALQ_CreateEntityDTab();

// --- attributes: the constant resourceList (93), the variable resourceId (225) ---
ResourceList* ALQ_CreateDescResourceList();
ResourceId* ALQ_CreateDescResourceId();

// --- instruction and resource sets ---
SplittableInstructionSet* ALQ_CreateSplittableInstructionSet();
SplittableInstructionSet* ALQ_CopySplittableInstructionSet(SplittableInstructionSet& set);
ResourceSet* ALQ_CreateResourceSet();

// --- what the records answer, passed through ---
// A new record (the caller's): the allocation extended with the elements
// of candidate set x.
InstructionSetAllocation* ALQ_ReturnExtensionWithComb0(InstructionSetAllocation* allocation, Entity* x);
InstructionSetAllocation* ALQ_ReturnExtensionWithComb1(InstructionSetAllocation* allocation, Entity* x);
InstructionSetAllocation* ALQ_ReturnExtensionWithComb2(InstructionSetAllocation* allocation, Entity* x);
InstructionSetAllocation* ALQ_ReturnExtensionWithComb3(InstructionSetAllocation* allocation, Entity* x);
// A new InstructionAllocation (the caller's) sorting the record into its
// five sets.
InstructionAllocation* ALQ_ExtractVAlloc1(InstructionSetAllocation* allocation);
InstructionAllocation* ALQ_ExtractVAlloc2(InstructionSetAllocation* allocation);

// --- deletion in depth of records and operations ---
void ALQ_DeleteInDepth(InstructionSetAllocation* allocation);
void ALQ_DeleteInDepth(InstructionAllocation* allocation);
void ALQ_DeleteInDepth(Operation* operation);

// --- deletion of entities ---
// The kernel's DeleteEntity: the entity as its kernel kind, alone.
void ALQ_DeleteEntity(Entity* e);
// The entity with its components and elements (BasicEntity::DeleteInDepth).
void ALQ_DeleteInDepthEntity(Entity* e);

#endif
