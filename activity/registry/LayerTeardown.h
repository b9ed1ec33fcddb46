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
//
// On C_DeleteEntity rest the deletion of every instance, class by class,
// and the end-of-run C_DeleteAll: the kernel's DeleteAll with the layer's
// deletion of instances and of files, so that the entities go while the
// simulation still exists (a primitive activity's destructor reads its
// clock, end clock and agenda).
//
// Also here: one prototype per user-instantiable class for the class
// description files, the layer's lines of the memory report, and the
// deletion of every registered primitive activity or operation.

class BasicEntity;

// --- deletion ---------------------------------------------------------------------------------

// Deletes one live entity (not null) as above.
void C_DeleteEntity(BasicEntity* e);
// Deletes every instance that an instance table lists, class by class from
// slot 0 upward, each with C_DeleteEntity; a destructor that deletes other
// listed entities takes them out of their tables, so each table is read
// again after every deletion. Objects of classes without a table go with
// their owners, or stay.
void C_DeleteEntityInstances();
// The same for class c, then for each of its parents in order, recursively.
// A symbol outside the registry (negative, or at or beyond its end) prints
// a line and deletes nothing; an empty slot deletes nothing; the run goes on.
void C_DeleteEntityInstances(int c);
// The end of a run: entity specifications, entity instances (as above),
// monitors, parameters, files (buffered data files included), output
// specifications, the current simulation (pCurrentSim is then null), the
// kernel's memory report under "-MR", the metaclasses.
void C_DeleteAll();
// From the end of the instance table of class 12, respectively 71, to its
// start, deletes each object in depth. Only objects of that very class are
// listed there: transfer activities and granulated operations stay.
void DeallocatePrimitiveActivityTab();
void DeallocateOperationTab();

// --- class description files and memory report -------------------------------------------

// The kernel's prototypes, then one object of each user-instantiable layer
// class (LayerFactories.h, in the table's order), kept by their classes'
// instance tables until the teardown deletes them.
void C_InstantiateClassesForCls();
// The kernel's full report, then the construction and destruction counts of
// instruction sets and of criterion sets, in the kernel's column width, a
// newline, standard output flushed.
void C_MemoryReport();
// C_MemoryReport() when n is 1 or under "-MR"; otherwise nothing.
void C_MemoryReport(int n);

#endif
