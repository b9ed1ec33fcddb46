#ifndef ZK_TEARDOWN_H
#define ZK_TEARDOWN_H

// Copy and deletion of entities by kind, the teardown of a run and the
// memory report.
//
// No kernel class has a virtual destructor or copy operation: the functions
// below choose the constructor or destructor of an entity from its class
// ancestry (copies) or its entity kind (deletions), and are the one place
// where that choice is made.
//
// Ownership at teardown: the registry owns the metaclasses; the instance
// tables of the classes list the entities that DeleteEntityInstances
// deletes (an entity is deleted with the first class in ascending order
// that lists it; entities that no instance table lists, such as the class
// description prototypes, stay); the instance tables of entity
// specifications, structure monitors and value monitors list what the
// teardown deletes of those, each destructor removing its object from its
// table.

class BasicEntity;

// --- copy and deletion of one entity ---------------------------------------------------

// A new copy of e, made by the copy constructor of the first of classes 2
// (entity), 1 (entity with descriptors) and 0 (basic entity) that e is an
// instance of; the flagged form hands flag to the constructor. The caller
// owns the copy. An entity that is an instance of none of them (its class
// hierarchy was never computed) is reported by StrangeEntity.
BasicEntity* CopyEntity(BasicEntity* e);
BasicEntity* CopyEntity(BasicEntity* e, bool flag);
// Destroys e as its kind (0 basic entity, 1 entity with descriptors, 2
// entity) and frees it; another kind is reported by StrangeEntity. Null does
// nothing.
void DeleteEntity(BasicEntity* e);
// A copy made by the copy constructor of e's kind, the flagged form when
// withFlag; another kind is reported by StrangeEntity. The copies in depth
// of components and elements use it.
BasicEntity* CopyEntityOfKind(const BasicEntity* e, bool withFlag, bool flag);

// --- teardown ------------------------------------------------------------------------------

// Deletes every entity listed in an instance table, class by class from
// slot 0 upward.
void DeleteEntityInstances();
// Deletes the instances of class c, then those of each of its parents, in
// order, recursively. A symbol outside the registry prints a line and
// deletes nothing; the run goes on.
void DeleteEntityInstances(int c);
// The two forms above with deleteOne in place of DeleteEntity: a layer
// above the kernel deletes its instances through destructors of its own.
void DeleteEntityInstancesWith(void (*deleteOne)(BasicEntity*));
void DeleteEntityInstancesWith(int c, void (*deleteOne)(BasicEntity*));
// Deletes every entity specification.
void DeleteEntitySpecs();
// Deletes every structure monitor, then every value monitor.
void DeleteMonitors();
// Deletes every metaclass and empties the registry.
void DeleteEntityClasses();
// Deletes the metaclass of slot c and leaves the slot empty. A symbol
// outside the registry prints a line; the run goes on.
void DeleteEntityClasses(int c);
// The teardown of a run: entity specifications, entity instances, monitors,
// parameters, files, output specifications, the current simulation (then
// pCurrentSim is null), the memory report under "-MR", the metaclasses.
void DeleteAll();

// --- memory report -----------------------------------------------------------------------

// Prints the report when n is 1 or under "-MR" (g_ZK_MemoryReportMode);
// otherwise nothing.
void MemoryReport(int n);
// Sixteen lines, one a family of kernel objects: its label, the number of
// constructions right-aligned in a field as wide as the number of
// descriptors constructed (at least 5; a wider count is written whole), a
// blank and the number of destructions; then a newline, and standard output
// is flushed.
void MemoryReport();
// One more line as those: for a family that a layer above the kernel
// counts, written after the report (no newline after it, no flush).
void MemoryReportLine(const char* label, int constructions, int destructions);

#endif
