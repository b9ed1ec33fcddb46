#ifndef ZK_ENTITY_TABLES_H
#define ZK_ENTITY_TABLES_H

// Free functions over tables of entities: sorting by one attribute, the
// entity holding the greatest or smallest value of an attribute, narrowing
// a table of basic entities to entities with descriptors, and writing the
// names of a table's entities to standard output or to the log file.
//
// None of them deletes an entity. The table that
// EntityTabToDescriptedEntityTab returns is new and belongs to the caller.

#include "Tableau.h"

class BasicEntity;
class DescriptedEntity;

// --- sorting and extremes --------------------------------------------------------

// Make d the sorting descriptor of every entity of t, then sort t in place,
// in increasing (SortUp) or decreasing (SortDown) order of d's values.
void SortUp(Tableau<DescriptedEntity*>* t, int d);
void SortDown(Tableau<DescriptedEntity*>* t, int d);
// The entity of t holding the greatest (MaxValued) or smallest (MinValued)
// value of its INT, FLOAT or DOUBLE attribute d, the first met among equal
// values; a NaN is never answered, and a table whose values are all NaN
// gives null. The first entity's descriptor d decides whether the constant or
// the variable is read, and of which type; a descriptor of another type
// gives null without reading any value. An empty table is reported by
// TabIndexOutOfRange, which ends the run.
DescriptedEntity* MaxValued(Tableau<DescriptedEntity*>* t, int d);
DescriptedEntity* MinValued(Tableau<DescriptedEntity*>* t, int d);

// A new table of the entities of t, in order, as entities with descriptors;
// a basic entity (kind 0) in t ends the run through
// BadEntityTypeInOrderToSort.
Tableau<DescriptedEntity*>* EntityTabToDescriptedEntityTab(Tableau<BasicEntity*> t);

// --- listing names ------------------------------------------------------------------
// An empty table writes "tableau de taille nulle " instead of its names.

// "(" then each instance name followed by a blank, then ")".
void DisplayEntityNames(Tableau<BasicEntity*> const& t);
// Each instance name followed by a blank.
void DisplayEntityNames(Tableau<DescriptedEntity*> const& t);
// With f not 0, each instance name, " (", its address and ") "; with f 0,
// each name followed by a blank.
void DisplayEntityNames(Tableau<BasicEntity*> const& t, int f);
void DisplayEntityNames(Tableau<DescriptedEntity*> const& t, int f);
// Each instance name followed by a blank, to the log file (pLogFile), which
// is flushed; nothing while the log file is not open.
void LogEntityNames(Tableau<BasicEntity*> const& t);

// --- items of tables, for model programs ---------------------------------------------

// Item i of t; an index outside t is reported by TabIndexOutOfRange.
BasicEntity* pEntity_get_nth_elem(Tableau<BasicEntity*>& t, int i);
int pEntity_get_nb_elem(Tableau<BasicEntity*>& t);
// Item i of t; an index outside t throws the container's int error.
int int_get_nth_elem(Tableau<int>& t, int i);
int int_get_nb_elem(Tableau<int>& t);

#endif
