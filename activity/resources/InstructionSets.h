#ifndef ZA_INSTRUCTION_SETS_H
#define ZA_INSTRUCTION_SETS_H

// Instruction sets: the unit of choice of the decision cycle. An instruction
// set is a tree of kernel entities whose leaves are singles (one primitive
// activity each) and whose inner nodes are disjunctions (alternatives: one of
// them is carried out) and conjunctions (carried out together; splittable
// when a subset may be carried out when the whole cannot, else
// unsplittable).
//
// Kinds. Nothing is virtual: the kind of a set is its constant attribute 74
// (objectSetType), and every operation that depends on it switches on it:
//   0 disjunction, 1 conjunction base (never found in a tree), 2 splittable,
//   3 unsplittable, 4 single, 5 required single (an activity whose operation
//   stopped part-way and is to be continued).
// The classes add no data member: every field is an attribute of the
// kernel's attribute store, so a set of any class has the layout of an
// Entity and is deleted as an InstructionSet (whose destructor counts).
//
// Classes (symbol, parent, kind set by the constructor):
//   InstructionSet 31 (entity 2, 0), SingleInstructionSet 32 (31),
//   SinglePrimitiveInstructionSet 33 (32, 4), MultipleInstructionSet 35
//   (31), InstructionSetDisjunction 36 (35, 0), InstructionSetConjunction 37
//   (35, 1), SplittableInstructionSet 38 (37, 2), UnsplittableInstructionSet
//   39 (37, 3). Class 31 keeps the instance table; every set is listed there.
//
// Structure and ownership:
// - a multiple set's elements are instruction sets, linked by the kernel's
//   element and super-set links; one set may be an element of several sets
//   (the sums and products share elements);
// - a single refers to its activity (attribute 81) and does not own it; it
//   owns the allocation (InstructionAllocation) of its attribute 26; a
//   conjunction owns the set allocation (InstructionSetAllocation) of 98
//   and every record of 99 (AllocationRecords.h);
// - the copy constructors copy the entity without its structure, then copy
//   what the class owns; a copy keeps the class and kind of its source;
// - destructors destroy the node only; DeleteInDepth destroys the tree below
//   it, shared elements included, so callers apply it to trees they own;
// - ReducedCopy and Split give new objects owned by the caller; the sums and
//   products of a disjunction change it in place (see each).
//
// Counters: every construction (copies included) and destruction of a set of
// any kind is counted in InstructionSet::_nbConst and _nbDest.
//
// The algebra is in InstructionSetAlgebra.cpp, the trace dump in
// InstructionSetDisplay.cpp. Texts are ISO-8859-1; "%x" is the low 32 bits
// of an address.

#include <vector>

#include "kernel/attributes/Entity.h"
#include "platform/Tableau.h"

class InstructionAllocation;
class InstructionSetAllocation;
class InstructionSetConjunction;
class PrimitiveActivity;

// Values of objectSetType (74).
enum ZA_InstructionSetKind : int {
    ZA_IS_DISJUNCTION = 0,
    ZA_IS_CONJUNCTION = 1,
    ZA_IS_SPLITTABLE = 2,
    ZA_IS_UNSPLITTABLE = 3,
    ZA_IS_SINGLE = 4,
    ZA_IS_REQUIRED_SINGLE = 5
};

// Class symbols of the family.
enum ZA_InstructionSetClass : int {
    ZA_INSTRUCTION_SET_CLASS = 31,
    ZA_SINGLE_INSTRUCTION_SET_CLASS = 32,
    ZA_SINGLE_PRIMITIVE_INSTRUCTION_SET_CLASS = 33,
    ZA_MULTIPLE_INSTRUCTION_SET_CLASS = 35,
    ZA_DISJUNCTION_CLASS = 36,
    ZA_CONJUNCTION_CLASS = 37,
    ZA_SPLITTABLE_CLASS = 38,
    ZA_UNSPLITTABLE_CLASS = 39
};

class InstructionSet : public Entity {
public:
    // --- construction, copy, deletion --------------------------------------------
    // Class 31, registered in its class; objectSetType 74 (0); element class
    // and super-set class 31. Counts one construction.
    InstructionSet();
    // The entity's copy without components and elements (same class, new
    // number and name, attributes copied); counts one construction.
    InstructionSet(const InstructionSet& source);
    InstructionSet& operator=(const InstructionSet&) = delete;
    // Counts one destruction; the entity's destructor unlinks the node.
    // Elements and allocations stay.
    ~InstructionSet();
    // Deletes the elements from the last to the first (singles by
    // SingleInstructionSet::DeleteInDepth, other sets by this one), then the
    // node. The walk reads the live element table, so an element that
    // another element's deletion already took is not met again.
    void DeleteInDepth();

    // --- queries -----------------------------------------------------------------------
    int GetType() const { return GetIntConstValue(74); }
    void SetType(int kind) { SetIntConstValue(74, kind); }
    // Kind 4 or 5.
    bool IsSingle() const { return IsSingleKind(GetType()); }
    static bool IsSingleKind(int kind) { return kind == ZA_IS_SINGLE || kind == ZA_IS_REQUIRED_SINGLE; }
    // Both singles or both multiple sets.
    bool SameFamily(const InstructionSet* other) const { return IsSingle() == other->IsSingle(); }
    // 1 when a single of kind 5 lies among the elements of class 33 at any
    // depth.
    int HasSingleRequiredAsElement() const;
    // 1 when, among the elements of class 33 at any depth, one's activity
    // has an operation (155) whose achievement (151) lies strictly between
    // its suspensionThreshold (103) and 1.
    int HasSingleWithOperationToContinueAsElement() const;
    // Whether the split of this set is made by the plain construction:
    // every element a single, none of kind 5 and none whose operation is to
    // be continued (the two tests above, then each element's kind). Where
    // each element is a single that this set alone holds, once, and that
    // holds nothing, the depth walks would meet the elements themselves:
    // they are read in one pass, as the walks read them.
    bool HoldsPlainSinglesOnly() const;
    // Elements as instruction sets, read in place.
    InstructionSet* Element(int rank) const { return static_cast<InstructionSet*>(mElementTab[rank]); }
    int NumberOfElements() const { return mNumberOfElements; }

    // --- algebra by kind -----------------------------------------------------------------
    // A new copy of e by the copy constructor of its kind (0 disjunction, 2
    // splittable, 3 unsplittable, 4 and 5 single); null for another kind,
    // which the caller reports.
    static InstructionSet* CopyByKind(const InstructionSet* e);
    // The reduced copy of this set by its kind (0, 2, 3, 4, 5; 1 is the plain
    // conjunction's, which ends the run); null for another kind.
    InstructionSet* ReducedCopy() const;

    // --- trace dump (InstructionSetDisplay.cpp) --------------------------------------------
    // The tree on standard output, from level 0 or from the given level.
    void SpecialDisplay() const { SpecialDisplay(0); }
    void SpecialDisplay(int level) const;

    // --- counters ------------------------------------------------------------------------------
    static int getNbConst() { return _nbConst; }
    static int getNbDest() { return _nbDest; }
    static int _nbConst; // constructions of sets of every kind, copies included
    static int _nbDest;  // destructions of sets of every kind

    // --- prefetch hints for the walks over a tree ----------------------------------------
    // The copies and the deletion visit a tree node after node, and a tree
    // of thousands of alternatives is rarely in the cache: each node's
    // misses (the node, its descriptor tables, its descriptors, its elements)
    // would stall the walk one after the other. A walk over the elements
    // therefore asks, at each element, for the stages of the elements ahead
    // of it, each stage kPrefetchStages - s elements ahead, so that a stage
    // reads only lines that the stage before asked for a step earlier:
    //   0 the node's lines; 1 the blocks of its descriptor tables and of its
    //   element table; 2 its descriptors, and stage 0 of its elements;
    //   s >= 3 stage s - 2 of its elements.
    // Hints only: nothing the program sees changes.
    static constexpr int kPrefetchStages = 5;
    void PrefetchStage(int stage) const;
    // The hints of a walk over the elements of this set at rank `at`,
    // going up (step 1) or down (step -1).
    void PrefetchElementsAhead(int at, int step) const;

    // Where the allocation search keeps what it read of this set (its
    // activity bits): a slot of the search's table. The table's entry names
    // the set and its instance number, so a stale slot, or one that another
    // table gave, only makes the search read the set again. -1 before the
    // first read; a copy starts without one.
    int SearchSlot() const { return mSearchSlot; }
    void SetSearchSlot(int slot) const { mSearchSlot = slot; }

protected:
    // The node alone, as its destructor chain gives it (no element).
    void DeleteNode();
    // Appends a copy of each element of source, by kind; an element of
    // another kind is reported with the copy constructor's message.
    void AppendCopiesOfElementsOf(const InstructionSet& source);

private:
    mutable int mSearchSlot = -1;
};

class SingleInstructionSet : public InstructionSet {
public:
    // Class 32; attributes 81 (activity), 26 (allocation), 92 (excluded
    // resources) constant, 181 (isAllocated) and 227 (situation) variable.
    SingleInstructionSet();
    // The entity's copy. When the source has an allocation (26), the copy
    // gets a new one whose five new sets hold the same entities (made in
    // the order 53, 55, 56, 57, 54); otherwise 26 is null.
    SingleInstructionSet(const SingleInstructionSet& source);
    SingleInstructionSet& operator=(const SingleInstructionSet&) = delete;
    ~SingleInstructionSet() = default;
    // Deletes the allocation in depth, then the node.
    void DeleteInDepth();
    // The first operation of the allocation's operation set (57), or null.
    BasicEntity* GetAllocatedOperation() const;
    void DeleteInDepth100917() { DeleteInDepth(); }
    void DeleteInDepth100918() { DeleteInDepth(); }

    // The primitive activity (attribute 81), not owned.
    void SetAct(PrimitiveActivity* a);
    PrimitiveActivity* GetAct() const;
    // The same, as the entity the attribute holds.
    BasicEntity* ActEntity() const { return GetBasicEntityConstValue(81); }

    // Same activity.
    bool operator==(const SingleInstructionSet& other) const { return ActEntity() == other.ActEntity(); }
    // A new copy of this single.
    SingleInstructionSet* ReducedCopy() const { return new SingleInstructionSet(*this); }

    // --- candidate development (CandidateDevelopment.cpp) --------------------------------------
    // The candidate allocations of the activity given conjunction's set
    // allocation all (read, never changed): a new table of new records, each
    // holding the activity's own usage items only; the caller owns both.
    // Stages, each calling the one before it: performers, operation
    // resources, the operation, operated objects. Empty when the activity
    // cannot be allocated now (the conditions that refused are in its 115).
    Tableau<BasicEntity*>* GetSpecimens(InstructionSetConjunction* conjunction, InstructionSetAllocation* all);
    // The same for a transfer activity: its last stage gives sources and
    // destinations together (each source set followed by each destination
    // set developed for it).
    Tableau<BasicEntity*>* GetSpecimensForTransfer(InstructionSetConjunction* conjunction,
                                                   InstructionSetAllocation* all);
    Tableau<BasicEntity*>* GetOtRscPerfSpecimens(InstructionSetConjunction* conjunction, InstructionSetAllocation* all);
    Tableau<BasicEntity*>* GetRscPerfSpecimens(InstructionSetConjunction* conjunction, InstructionSetAllocation* all);
    Tableau<BasicEntity*>* GetPerfSpecimens(InstructionSetConjunction* conjunction, InstructionSetAllocation* all);
};

class SinglePrimitiveInstructionSet : public SingleInstructionSet {
public:
    // Class 33, kind 4.
    SinglePrimitiveInstructionSet();
    SinglePrimitiveInstructionSet(const SinglePrimitiveInstructionSet& source) : SingleInstructionSet(source) {}
    SinglePrimitiveInstructionSet& operator=(const SinglePrimitiveInstructionSet&) = delete;
};

class MultipleInstructionSet : public InstructionSet {
public:
    // Class 35.
    MultipleInstructionSet();
    MultipleInstructionSet(const MultipleInstructionSet& source) : InstructionSet(source) {}
    MultipleInstructionSet& operator=(const MultipleInstructionSet&) = delete;
    // Same number of elements and, position by position: where other's
    // element is a single, this set's is a single of the same kind with the
    // same activity; otherwise other's element equals this set's by this
    // comparison (asked of other's element). The kinds of multiple sets are
    // not compared.
    bool operator==(const MultipleInstructionSet& other) const;
};

class InstructionSetDisjunction : public MultipleInstructionSet {
public:
    // Class 36, kind 0.
    InstructionSetDisjunction();
    // The entity's copy, then a copy of each element by kind.
    InstructionSetDisjunction(const InstructionSetDisjunction& source);
    InstructionSetDisjunction& operator=(const InstructionSetDisjunction&) = delete;

    // --- algebra (InstructionSetAlgebra.cpp) ----------------------------------------------
    // Appends x's elements themselves (shared).
    void SumEqual(InstructionSet* x);
    // Appends a copy of each element of x, by kind.
    void SumCopyEqual(InstructionSet* x);
    // Empty: takes x's elements (shared); x empty: unchanged; otherwise the
    // n x m splittable pairs {a, b} of the elements themselves, a-major, in
    // place of the former elements (which stay alive).
    void ProdEqual(InstructionSet* x);
    // The same with copies: each pair holds a copy of a then a copy of b;
    // the former elements are deleted in depth.
    void ProdCopyEqual(InstructionSet* x);
    // A new normalised deep copy; this disjunction is left unchanged.
    InstructionSet* ReducedCopy() const;

    // --- allocation search (AllocationSearch.cpp) -----------------------------------------
    // Turns this disjunction of conjunctions of singles into the disjunction
    // of their consistent allocated versions, in place: clones per
    // candidate, sub-conjunctions for a conjunction that fails, fewer-resource
    // clones for MAX specifications. Every set it removes it deletes.
    void ExtendToSeveralAllocations();

    // --- dominated sets (SubsetReplacement.cpp) -------------------------------------------
    // Takes replaced out of this disjunction and adds the sets of both
    // tables that no other set includes; takes ownership of the sets (those
    // it drops are deleted in depth), not of the tables. Answers 1; a
    // replaced set that is not here ends the run.
    int ReplaceSubSet(BasicEntity* replaced, Tableau<BasicEntity*> replacing, Tableau<BasicEntity*> complements);
    // The same by the literal walk: every set compared with every other that
    // the rules allow, each comparison building the resource tables it
    // compares. ReplaceSubSet answers as it does, reading what it compares
    // in place and each replacing set once (SetView); it walks literally
    // under "-LogESA+" (the walk's trace), with complementary sets, with a
    // replacing set that holds a multiple set or a single held elsewhere
    // too, and when
    // gZA_LiteralReplacement is set (the reference of the tests).
    int ReplaceSubSetLiteral(BasicEntity* replaced, Tableau<BasicEntity*> replacing,
                             Tableau<BasicEntity*> complements);
    // A new disjunction of the consistent sets that no other dominates, last
    // first (shared with this one); the dominated ones are removed from this
    // disjunction and deleted in depth.
    InstructionSetDisjunction* GetConsistentUpperSubsets();
    // Dominance tests of x against every other element: a set holding a
    // single for each of x's activities and more (strict) or as many
    // singles; more or as many resources of x's MAX specification's class in
    // its set allocation; a better allocation of x's MAX-specified activity.
    int ExistsSetIncludingArgumentSet(InstructionSetConjunction* x, int strict);
    int ExistsSetIncludingArgumentMAXSpec(InstructionSetConjunction* x, int strict);
    int ExistsMAXSpecIncludingArgumentMAXSpec(InstructionSetConjunction* x, int strict);
};

class InstructionSetConjunction : public MultipleInstructionSet {
public:
    // Class 37, kind 1; attributes 29, 98, 99, 52, 51 constant, the kernel's
    // 14, 13 and 15, then 181, 176, 177 variable.
    InstructionSetConjunction();
    // The entity's copy, then a copy of the set allocation (98) and of each
    // record of the history (99), then a copy of each element by kind.
    InstructionSetConjunction(const InstructionSetConjunction& source);
    InstructionSetConjunction& operator=(const InstructionSetConjunction&) = delete;
    // Not supported on the plain conjunction: its message, and the run ends.
    [[noreturn]] InstructionSet* ReducedCopy() const;

    // --- order of the singles (SingleOrdering.cpp) ----------------------------------------
    // Each rewrites the element list in place. Sorts are stable (equal
    // allocation priority degrees keep their order). A single is
    // MAX-specified when its activity's performer specification, else its
    // operated-object specification, selects MAX.
    void SortByAllocPriority();
    void SortByAllocPriorityThenPushMaxSpecToBack();
    // MAX here is PrimitiveActivity::GetFirstMAXSpec (requirements included).
    void PushMaxSpecToBack();
    void PullMaxSpecToFront();
    void SortByAllocPriorityThenPullMaxSpecToFront();
    // The singles whose activity reuses entities (continuation mode other
    // than NEW_ENTITIES) first.
    void PullSameEntitySpecToFront();
    // Among the MAX-specified singles with an operation, the first of the
    // greatest operation priorityDegree (82): its activity, the single, its
    // MAX specification; null when none.
    BasicEntity* SelectMAXSpecifiedPrimitiveWithHigherPriority() const;
    SingleInstructionSet* SelectSingleOfMAXSpecifiedPrimitiveWithHigherPriority() const;
    Entity* SelectSpecOfMAXSpecifiedPrimitiveWithHigherPriority() const;
    // A new table of the activities of the MAX-specified singles, in order.
    Tableau<BasicEntity*>* GetMAXSpecifiedActivityList() const;

    // --- helpers of the search (SingleOrdering.cpp) ---------------------------------------
    // New tables: the elements at positions 0 to k; the elements up to and
    // including s (all of them when s is not here).
    Tableau<BasicEntity*>* GetLeadingSingles(int k) const;
    Tableau<BasicEntity*>* GetLeadingSingles(SingleInstructionSet* s) const;
    // The single of a, depth first: a nested conjunction's match is
    // answered at once, else the last single of a at this level; null.
    SingleInstructionSet* GetSingle(PrimitiveActivity* a) const;
    // Merges a into the set allocation (98), then appends a copy of the
    // result to the history (99). a stays the caller's.
    void AugmentInstructionSetAllocation(InstructionSetAllocation* a);
    // The single of a receives v (taken over) as its allocation, and a's
    // allocatedOperation becomes v's first operation.
    void AllocateInstruction(InstructionAllocation* v, PrimitiveActivity* a);
    // A new table of the criteria of the goals of type goalType (0 targets,
    // 1 anti-targets) of the singles' activities, each goal once.
    Tableau<BasicEntity*>* CriteriaRestriction(int goalType) const;
    // A new table of the singles' allocations, without repetition; nested
    // conjunctions give theirs.
    Tableau<BasicEntity*>* ScanForInstAllocations() const;
    // The names of the singles' activities on standard output.
    void ShallowDisplay() const;

    // --- failed-prefix replacement (SubsetReplacement.cpp) -------------------------------
    // New tables of new splittable sets. The replacing sets: this set's
    // split, without the subsets that start with the failed prefix, each
    // inheriting the allocations of the prefix's singles it starts with.
    Tableau<BasicEntity*>* ReturnNonInconsistentSubSets(Tableau<BasicEntity*>* prefix);
    // The same without the sets that ReplaceSubSet would drop at once from
    // present (the disjunction that holds this set), when no
    // complementary set joins them: a replacing set that a set of present
    // other than this one includes is not built (but the last one to
    // inherit the most steps, when it inherits: the others' numbers are
    // read off its construction), nor is a subset that starts with the
    // failed prefix. What is not built takes its instance numbers and its
    // counts, so that what is built reads, and is named, as before. Built
    // literally by the one above under "-LogESA+", when the search's
    // constructions are observed (the "-M" trace, the front end, an entity
    // output specification of one of the search's classes:
    // ZA_SearchConstructionObserved), with gZA_LiteralReplacement, and for
    // any set but a splittable one of singles without required single or
    // work to continue.
    // With taken, the subset that inherits the most takes this set's
    // singles that read as fresh ones (made fresh in this search and
    // untouched) instead of new ones, and taken lists their positions
    // here: the caller takes them out of this set before it goes.
    // With reused too, this set may itself become that subset, when it
    // reads as that subset would: every single but the failed one is its
    // own (inherited and allocated, or fresh), and its set allocation and
    // history were made, in this search, by the construction of such a
    // subset from a history of the very same usage items, whose numbers
    // were then counted. The failed single leaves it, it stands in the
    // table where the subset would, the entities the subset would have
    // made take their numbers, and *reused becomes true: the caller
    // releases the failed single only, and keeps this set.
    Tableau<BasicEntity*>* ReturnNonInconsistentSubSets(Tableau<BasicEntity*>* prefix, const InstructionSet* present,
                                                        std::vector<int>* taken = nullptr, bool* reused = nullptr);
    // The complementary sets: one per resource offered by the MAX
    // specification, whose failed single forbids it (from the last).
    Tableau<BasicEntity*>* ReturnReducedOnMAXSpecSubSets(Tableau<BasicEntity*>* prefix,
                                                        Tableau<BasicEntity*>& resources, Entity* maxSpec);
    // The MAX clones: one per size-subset of the MAX resources of single's
    // allocation, holding those in place of them (specKind 61, 63 or 64).
    Tableau<BasicEntity*>* ReturnReducedOnMAXSpecCloneSets(Entity* single, Entity* activity,
                                                          Tableau<BasicEntity*>* resources, int size, Entity* maxSpec,
                                                          int specKind);
};

// 1 when a's activity has the greater allocationPriorityDegree (27), -1 when
// the smaller, 0 when equal: the strongest priority sorts first.
int stronger_priority_first(BasicEntity* a, BasicEntity* b);

class SplittableInstructionSet : public InstructionSetConjunction {
public:
    // Class 38, kind 2.
    SplittableInstructionSet();
    SplittableInstructionSet(const SplittableInstructionSet& source) : InstructionSetConjunction(source) {}
    SplittableInstructionSet& operator=(const SplittableInstructionSet&) = delete;
    // A new normalised copy (InstructionSetAlgebra.cpp); an empty set ends
    // the run.
    InstructionSet* ReducedCopy() const;
    // A new table of new splittable sets, the candidate subsets tried when
    // the set cannot be allocated whole (InstructionSetAlgebra.cpp).
    Tableau<SplittableInstructionSet*>* Split() const;
};

class UnsplittableInstructionSet : public InstructionSetConjunction {
public:
    // Class 39, kind 3.
    UnsplittableInstructionSet();
    UnsplittableInstructionSet(const UnsplittableInstructionSet& source) : InstructionSetConjunction(source) {}
    UnsplittableInstructionSet& operator=(const UnsplittableInstructionSet&) = delete;
    // A new normalised copy; an empty set ends the run.
    InstructionSet* ReducedCopy() const;
    // An empty new table.
    Tableau<SplittableInstructionSet*>* Split() const { return new Tableau<SplittableInstructionSet*>(); }
};

// A new copy of a single made by its copy constructor (the two names serve
// the two callers of the allocation search).
SingleInstructionSet* ALQ_CopySingleInstructionSet(SingleInstructionSet& s);
SingleInstructionSet* ALQ_CopySingleInstructionSet2(SingleInstructionSet& s);

// --- dropping repetitions (InstructionSetAlgebra.cpp) ---------------------------------------
//
// Two items repeat each other when they are of the same family and equal:
// two singles when they have the same kind and the same activity, two
// multiple sets by MultipleInstructionSet::operator== asked of the earlier
// one. ZA_SortOutRepetitions splits items, in order, into kept (each item
// that repeats no earlier kept one) and dropped (the others), both in item
// order. It indexes the kept items by a hash of exactly what the comparison
// reads (family, element counts, singles' kinds and activities), so each
// item is compared only with the kept items of its bucket, and with the few
// kept items whose comparison is not structural (an empty multiple set or a
// single with elements below the top: their equality depends on which side
// is asked). ZA_SortOutRepetitionsLiteral is the plain walk over every kept
// item, kept as the reference of the indexed one.
void ZA_SortOutRepetitions(const Tableau<InstructionSet*>& items, Tableau<InstructionSet*>& kept,
                           Tableau<InstructionSet*>& dropped);
void ZA_SortOutRepetitionsLiteral(const Tableau<InstructionSet*>& items, Tableau<InstructionSet*>& kept,
                                  Tableau<InstructionSet*>& dropped);
// Whether item repeats the earlier kept one.
bool ZA_Repeats(const InstructionSet* kept, const InstructionSet* item);

// The allocation search resumes its scan at the conjunction of its last
// step; set, it rescans from the head after every step, as the detailed log
// does (the reference of the tests and the benchmark).
extern bool gZA_LiteralAllocationScan;

// Set, ReplaceSubSet always walks literally (ReplaceSubSetLiteral) and the
// replacing sets of a failure are all built (the reference of the tests).
extern bool gZA_LiteralReplacement;

// Whether releasing s may delete another entity than its own: a resource
// or a wrapper made for its candidate allocation.
bool ZA_HoldsMadeEntities(SingleInstructionSet* s);

// While one lives (the allocation search, the reduction to the upper
// subsets), the inclusion tests keep what they read of the activities of
// each set they compare, so that a set compared again is not read again,
// and whether the search's constructions are observed is read once
// (ZA_HoldSearchConstructionObserved). The sets compared meanwhile must
// keep their activities. Nested scopes share the outer one's.
class ZA_SetActivitiesScope {
public:
    ZA_SetActivitiesScope();
    ~ZA_SetActivitiesScope();
    ZA_SetActivitiesScope(const ZA_SetActivitiesScope&) = delete;
    ZA_SetActivitiesScope& operator=(const ZA_SetActivitiesScope&) = delete;

private:
    void* mPrevious;
};

#endif
