#ifndef ZA_LAYER_TEARDOWN_H
#define ZA_LAYER_TEARDOWN_H

// Deletion of the layer's entities. No destructor is virtual and the
// kernel's DeleteEntity runs only the destructor of an entity's kernel kind,
// so the layer deletes through C_DeleteEntity, which runs the destructor of
// the first family (table in LayerTeardown.cpp, in its fixed order) found
// among the entity's class and its ancestors; an entity of no family goes to
// the kernel's DeleteEntity. The chosen destructor frees the object; a class
// between the family and the object (the transfer activity below the
// primitive) does not have its own destructor run.

class BasicEntity;

// Deletes one live entity (not null) as above.
void C_DeleteEntity(BasicEntity* e);

#endif
