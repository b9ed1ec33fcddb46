#ifndef ZA_CRITERION_SET_H
#define ZA_CRITERION_SET_H

// CriterionSet (class 189): one node of a weight lattice, the capacity that
// the Choquet evaluation reads. A node is a coalition of criteria (its
// elements, in order of addition) with its weight mu (weightAttribute, 231,
// watched by CriterionSetWeightMonitor) and its sub-nodes (attribute 38), the
// coalitions with one criterion fewer.
//
// Shape, as ExtendLatticeWithCriterion grows it: a node of k >= 2 criteria
// has exactly k sub-nodes, each with one of its criteria removed; a node of
// one criterion has none; the empty lattice is one node with neither. Nodes
// without the newest criterion are shared between parents, and a coalition
// holding it is built once per path that reaches it, so a coalition may
// exist as several nodes. The number of distinct nodes after n criteria
// (1, 3, 8, 24, 89, 415, 2372, 16072, 125673 ...) is the rule's own.
//
// Walks. A lattice is a DAG whose paths outnumber its nodes by far (623,530
// paths against 125,673 nodes at n = 9), so every walk below visits each
// node once:
// - the searches (FindSetInLattice, ExtractNodeCopy, FindAllSetsInLattice)
//   keep the nodes already searched in a hash set and skip them, and do not
//   descend below a node that lacks one of the wanted criteria (its
//   sub-nodes are subsets of it). A node searched once without a match has
//   none below it, so the first match in depth-first order of the sub-node
//   lists is the one the whole walk would give;
// - GetAllCriterionSubsets lists every distinct node below this one in the
//   order of the recursive definition (sub-nodes from the last to the first,
//   each followed by its own list less what is held), with a hash set beside
//   the table for "held". The set of what is held is always closed downward
//   below the node being listed, so a held sub-node is skipped with all it
//   holds, which is what filtering its own list would give.
// The literal walks stay in the tests, which compare both on random lattices.
//
// Ownership: a lattice owns its nodes and its criteria; DeleteInDepth on the
// root frees them all, shared nodes once. A copy (ExtractNodeCopy) holds
// new copies of the criteria and shares the sub-nodes of its source; its
// caller deletes the copied criteria and the copy.
//
// Counters: every construction (copies included) and destruction counts in
// _nbConst and _nbDest, read by the memory report.
//
// Globals: gWeightLattice (over the goals' utility criteria) and
// gFinalWeightLattice (over the global target and anti-target criteria),
// null until made.

#include "kernel/attributes/Entity.h"
#include "platform/Tableau.h"

class Criterion;

class CriterionSet : public Entity {
public:
    // --- construction, copy, deletion ---------------------------------------------
    // Class 189, registered; element class 188; sub-nodes (38) empty; weight
    // (231) 1.0, watched. Counts one construction.
    CriterionSet();
    // The entity copy: the weight and the sub-node list (the same sub-nodes)
    // copied, the criteria copied as new entities. Counts one construction.
    CriterionSet(const CriterionSet& source);
    CriterionSet& operator=(const CriterionSet&) = delete;
    // Counts one destruction; the entity's destructor unlinks the node.
    ~CriterionSet();
    // Frees the criteria, every node below and this node (each once).
    void DeleteInDepth();
    // Frees every node below, each once; this node keeps its criteria and
    // an empty sub-node list.
    void RemoveLattice();

    // --- the lattice ---------------------------------------------------------------
    // The new root of this lattice extended with c at weight w (w set without
    // monitors on c's own node). The empty lattice is deleted and replaced.
    CriterionSet* ExtendLatticeWithCriterion(Criterion* c, float w);
    // The first node whose criteria are x, in any order; null when none.
    CriterionSet* FindSetInLattice(Tableau<BasicEntity*>* x);
    // Every node whose criteria are x, in depth-first order.
    Tableau<CriterionSet*> FindAllSetsInLattice(Tableau<BasicEntity*>* x);
    // A new detached copy of FindSetInLattice(x), or null.
    CriterionSet* ExtractNodeCopy(Tableau<BasicEntity*>* x);
    // The first sub-node that does not hold c, or null.
    CriterionSet* GetDownRemoving(Criterion* c);
    // A new table (the caller deletes it) of every distinct node below.
    Tableau<BasicEntity*>* GetAllCriterionSubsets();

    // --- node ----------------------------------------------------------------------
    // The sub-node table (attribute 38), read in place; may be null.
    Tableau<BasicEntity*>* SubNodes() const { return GetEntityTabConstValue(38); }
    int NumberOfSubNodes() const;
    CriterionSet* SubNode(int rank) const { return static_cast<CriterionSet*>((*SubNodes())[rank]); }
    float Weight() { return GetFloatVarValue(231, 0); }
    void SetWeightWithoutMonitor(float w) { SetFloatVarValue(231, w, 0); }
    // The criteria are exactly those of x, in any order (x holds each once).
    bool SameCriteria(const Tableau<BasicEntity*>& x) const;
    // Every criterion of x is held.
    bool HoldsAll(const Tableau<BasicEntity*>& x) const;

    // --- display (standard output) --------------------------------------------------
    void SpecialDisplay(int level);
    void SpecialDisplay() { SpecialDisplay(0); }
    void DisplayLattice(int level) { SpecialDisplay(level); }
    void DisplayLattice() { SpecialDisplay(0); }

    // --- counters ------------------------------------------------------------------
    static int getNbConst() { return _nbConst; }
    static int getNbDest() { return _nbDest; }
    static int _nbConst; // constructions, copies included
    static int _nbDest;  // destructions
};

extern CriterionSet* gWeightLattice;
extern CriterionSet* gFinalWeightLattice;

// gWeightLattice := a new empty node; answers the global's address.
CriterionSet** MakeWeightLattice();
// gFinalWeightLattice := {GT, GAT} with the strategy's targetWeight and
// antiTargetWeight (component 171 of component 163 of the simulated entity);
// answers the global's address.
CriterionSet** MakeFinalWeightLattice();
// DeleteInDepth of the global's lattice, then the global is null.
void DeleteWeightLattice();
void DeleteFinalWeightLattice();

#endif
