#ifndef ZA_CANDIDATE_SETS_H
#define ZA_CANDIDATE_SETS_H

// Candidate-set combinatorics: the free functions with which the
// specifications turn candidates into alternative sets by selection mode
// (1 ANYONE, 2 MAX, 3 ALL, 4 DISJ, 5 SETS), and screen the sets of a previous
// development again for availability.
//
// Ownership: every table returned is new, and so is every table inside it;
// the caller deletes them all (depth_delete). The allocated sets appended to
// `out` by the screenings are new too and belong to the caller. No function
// keeps state.
//
// The subsets and the splits are enumerated iteratively, in the order the
// recursive definitions give them (subsets in lexicographic order of
// positions; splits with the first part descending, then the second ...),
// so that each result is built once instead of being copied at every level.
// Their numbers, C(n, k) and C(n + k - 1, k - 1), are not bounded here.

#include "kernel/attributes/Entity.h"

// Every k-element subset of t, in lexicographic order of positions, each in
// the order of t. k above the size of t gives none, with "Scission
// impossible" under "-RscWarn"; k of 0 or less gives none.
Tableau<Tableau<BasicEntity*>*>* SplitToSubsets(int k, Tableau<BasicEntity*>* t);
// Every subset of t that lacks one element: the first lacks the last
// element, the last lacks the first. A table of fewer than two gives none.
Tableau<Tableau<BasicEntity*>*>* SplitToSubsets(Tableau<BasicEntity*>* t);
// Every way to write n as an ordered sum of k non-negative ints, the first
// part descending, then the second, and so on. depth does not change the
// result (it counts the levels of the definition's recursion).
Tableau<Tableau<int>*>* DispatchNintoK(int n, int k, int depth);
// Sets of n available candidates spread over the terminal class families of
// the candidates (an operated object counts by the class of the resource it
// stands for; a candidate of a non-terminal class joins the family of each
// terminal class below its own), one set per split of n over the families
// that can be filled, in the reverse of the order of the splits. A candidate
// is picked at most once per set. Availability is the status alone.
Tableau<Tableau<BasicEntity*>*>* DispatchToSets(int n, Tableau<BasicEntity*>* candidates);

// Screens the candidate sets again for availability (status, time and
// state): appends new allocated sets to out, of the kind that matches the
// specification's class (61 operated objects: 53; 63 performers: 56; 64
// operation resources: 55). Answers 1 on failure, 0 otherwise:
//   ANYONE, ALL, SETS: each set whose members are all available is copied;
//     the first unavailable member fails at once (the sets already appended
//     stay in out);
//   MAX: the available members of each set; a set with none fails at once;
//   DISJ: the first member of each set, when available, alone; fails when
//     nothing is appended.
// A mode outside 1 to 5 answers 0 and does nothing. A specification of none
// of the three kinds ends the process when a set is to be made.
int ScreenForAvailable(Entity* spec, Tableau<BasicEntity*>* candidateSets, Tableau<BasicEntity*>* out, int mode);
// The same with the kind of set fixed (53, 56) and spec not read, except
// that ANYONE, MAX and ALL look at the first candidate set only.
int ScreenForAvailableOperatedObjects(Entity* spec, Tableau<BasicEntity*>* candidateSets,
                                      Tableau<BasicEntity*>* out, int mode);
int ScreenForAvailablePerformers(Entity* spec, Tableau<BasicEntity*>* candidateSets, Tableau<BasicEntity*>* out,
                                 int mode);

#endif
