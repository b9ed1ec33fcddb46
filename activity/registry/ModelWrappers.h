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
// (activity/resources/InstructionSets.h), which use them.

#include "platform/Tableau.h"

class AllocatedDestinationObjectSet;
class AllocatedOperatedObjectSet;
class AllocatedOperationResourceSet;
class AllocatedPerformerSet;
class BasicEntity;
class Entity;
class ResourceId;
class ResourceList;
class ResourceSet;
class SplittableInstructionSet;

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

// --- deletion of entities ---
// The kernel's DeleteEntity: the entity as its kernel kind, alone.
void ALQ_DeleteEntity(Entity* e);
// The entity with its components and elements (BasicEntity::DeleteInDepth).
void ALQ_DeleteInDepthEntity(Entity* e);

#endif
