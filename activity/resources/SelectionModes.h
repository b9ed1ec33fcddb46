#ifndef ZA_SELECTION_MODES_H
#define ZA_SELECTION_MODES_H

// The selection modes shared by the specifications (1 ANYONE, 2 MAX, 3 ALL,
// 4 DISJ, 5 SETS): the tables of candidates each mode builds from the
// candidates that survived a specification's screening. Each class keeps
// its own rules on when a mode fails (the operation resources fail less
// often) and wraps the tables into its own kind of allocated set.
//
// Ownership: every table returned is new, and so is every table in it; the
// caller deletes them (depth_delete), or hands them to WrapInSets, which
// frees them.

#include "kernel/attributes/Entity.h"

using ZA_CandidateTables = Tableau<Tableau<BasicEntity*>*>;

// One table per n-subset of a, in lexicographic order of positions.
ZA_CandidateTables* SelectSubsets(Tableau<BasicEntity*>* a, int n);
// One table, a copy of a.
ZA_CandidateTables* SelectWhole(Tableau<BasicEntity*>* a);
// One table per member of a, in order.
ZA_CandidateTables* SelectEach(Tableau<BasicEntity*>* a);
// The sets that spread n candidates over the class families of a, in the
// reverse of the order in which DispatchToSets gives them.
ZA_CandidateTables* SelectSpread(Tableau<BasicEntity*>* a, int n);

// The failure rules the specifications share: the development failure flag
// (42) of spec is set when a mode finds nothing. SelectSubsetsOrFail is
// ANYONE's subsets, none when a has fewer than n members; FailWhenNone
// returns tables as given.
ZA_CandidateTables* SelectSubsetsOrFail(Entity* spec, Tableau<BasicEntity*>* a, int n);
ZA_CandidateTables* FailWhenNone(Entity* spec, ZA_CandidateTables* tables);

// A new table of new allocated sets of class kind (53, 55 or 56), one per
// table, in order, each holding that table's entities; frees the tables.
Tableau<BasicEntity*>* WrapInSets(ZA_CandidateTables* tables, int kind);
// Empties spec's developed list (163), deleting its allocated sets (their
// members stay).
void DeleteDevelopedSets(Entity* spec);
// Appends the sets to spec's developed list and frees the table.
void AppendDevelopedSets(Entity* spec, Tableau<BasicEntity*>* sets);

// A selection mode outside 1 to 5: "\n!! Valeur '%d' non gérée, pour le
// descripteur SELECTOR_FCT_ID de '%s' !!!\n", and the process ends.
[[noreturn]] void UnhandledSelectionMode(Entity* spec, int mode);

#endif
