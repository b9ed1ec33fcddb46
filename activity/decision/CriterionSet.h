#ifndef ZA_CRITERION_SET_H
#define ZA_CRITERION_SET_H

// CriterionSet (class 189): one node of a weight lattice, the capacity that
// the Choquet evaluation reads. A node is a coalition of criteria (its
// elements, in order of addition) with its weight mu (weightAttribute, 231,
// watched by CriterionSetWeightMonitor) and its sub-nodes (attribute 38), the
// coalitions with one criterion fewer.
//
// Shape. A node of k >= 2 criteria has exactly k sub-nodes, each with one of
// its criteria removed, the last added first (sub-node i, from 0, lacks the
// (k - i)-th of the node's criteria); a node of one criterion has
// none; the empty lattice is one node with neither. A node's criteria are in
// the order they joined the lattice.
//
// Why the construction shares every coalition. The Choquet integral reads a
// weight per coalition, and the weights depend on the coalitions only: a new
// coalition holding the newest criterion weighs 1.0, its coalition of one the
// criterion's weight, and the monitors give a weight to every node of a
// coalition. The literal extension (ExtendLatticeLiterally, kept as the
// reference) re-extends a shared sub-node once per path that reaches it, so
// a coalition of k criteria whose newest is the m-th exists as (m - k)!
// nodes: 1, 3, 8, 24, 89, 415, 2372, 16072, 125673 ... nodes after n
// criteria, 11 MB at 8, 144 MB at 9 and out of reach from 10 on.
// ExtendLatticeWithCriterion extends each node of the previous lattice once
// (a table from the old node to its extension) and makes the new criterion's
// coalition of one once, so that every coalition is one node: 2^n - 1 nodes
// after n criteria. Both give the same criteria in the same order, the same
// sub-nodes in the same order (as coalitions) and the same weights, so every
// walk below reads the same coalitions and weights on both; the tests
// compare them (weights, Choquet lines, choices) for n up to 8.
//
// Size. Before it builds anything, an extension works out what the lattice
// will hold (LatticeBytes, from the node and entry counts, about a tenth
// above the measured peak resident memory: 57 MB at 16 criteria, 476 MB at
// 19) and refuses, with a report giving the size, a lattice above
// kMaxLatticeBytes (1 GiB): 19 criteria fit, 20 do not.
//
// Walks. A lattice is a DAG; the walks below visit each node once:
// - FindSetInLattice and ExtractNodeCopy go down from the node: at each node
//   the first sub-node that still holds every wanted criterion. A node that
//   holds them all and more always has such a sub-node (the shape above), so
//   this answers the first match of the depth-first search along the
//   sub-node lists, in about k^2 steps instead of a search of the nodes below;
//   FindAllSetsInLattice keeps the nodes already searched in a hash set and
//   skips them, and does not descend below a node that lacks one of the
//   wanted criteria (its sub-nodes are subsets of it);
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
    // monitors on c's own node), each coalition one node. The empty lattice
    // is deleted and replaced. A lattice that would hold more than
    // kMaxLatticeBytes is refused (WeightLatticeTooLarge, the process ends)
    // before anything is built. A criterion the root holds already is not
    // added again: w goes to its coalition of one and the root is answered.
    CriterionSet* ExtendLatticeWithCriterion(Criterion* c, float w);
    // The reference: the literal extension, which builds a coalition holding
    // c once per path that reaches it (see above). No size check; for the
    // tests and the benchmark, which compare it with the extension above.
    CriterionSet* ExtendLatticeLiterally(Criterion* c, float w);
    // An upper estimate of the bytes that a lattice of n criteria built by
    // ExtendLatticeWithCriterion holds (2^n - 1 nodes), its criteria apart.
    static double LatticeBytes(int n);
    static constexpr double kMaxLatticeBytes = 1024.0 * 1024.0 * 1024.0;
    // The first node (depth first along the sub-node lists) whose criteria
    // are x, in any order; null when none.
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
