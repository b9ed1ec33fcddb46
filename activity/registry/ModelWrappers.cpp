#include "activity/registry/ModelWrappers.h"

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/ResourceSet.h"
#include "kernel/attributes/Entity.h"
#include "kernel/registry/Teardown.h"

AllocatedOperatedObjectSet* ALQ_CreateAllocatedOperatedObjectSet() { return new AllocatedOperatedObjectSet(); }
AllocatedOperationResourceSet* ALQ_CreateAllocatedOperationResourceSet() { return new AllocatedOperationResourceSet(); }
AllocatedPerformerSet* ALQ_CreateAllocatedPerformerSet() { return new AllocatedPerformerSet(); }
AllocatedDestinationObjectSet* ALQ_CreateAllocatedDestinationObjectSet()
{
    return new AllocatedDestinationObjectSet();
}

Tableau<BasicEntity*>* ALQ_CreateEntityTab() { return new Tableau<BasicEntity*>(); }
Tableau<BasicEntity*>* ALQ_CopyEntityTab(const Tableau<BasicEntity*>& table) { return new Tableau<BasicEntity*>(table); }
Tableau<Tableau<BasicEntity*>*>* ALQ_CreateEntityDTab() { return new Tableau<Tableau<BasicEntity*>*>(); }

ResourceList* ALQ_CreateDescResourceList() { return new ResourceList(); }
ResourceId* ALQ_CreateDescResourceId() { return new ResourceId(); }

SplittableInstructionSet* ALQ_CreateSplittableInstructionSet() { return new SplittableInstructionSet(); }
SplittableInstructionSet* ALQ_CopySplittableInstructionSet(SplittableInstructionSet& set)
{
    return new SplittableInstructionSet(set);
}
ResourceSet* ALQ_CreateResourceSet() { return new ResourceSet(); }

void ALQ_DeleteEntity(Entity* e) { DeleteEntity(e); }
void ALQ_DeleteInDepthEntity(Entity* e) { e->DeleteInDepth(); }
