#ifndef ZA_ACTIVITY_H
#define ZA_ACTIVITY_H

// Activity: the node of a plan. A plan is a tree of activities whose leaves
// are primitive activities (one operation each) and whose inner nodes are
// relations (the fourteen classes above NonPrimitiveActivity).
//
// Tree. The sons of a node are its elements, in order; its mothers are its
// super-sets other than ActivitySet (class 30), in the order of its
// super-set table. A node without a mother is a root. Every walk up the tree
// goes through ForEachMother, which reads the super-set table in place (no
// copy) and skips the activity sets; an activity set carries no attribute
// but typeAttribute, so nothing reads or writes a situation on it.
//
// Kinds. Nothing is virtual: the node's kind is its constant attribute 1
// (typeAttribute), the class id of its concrete class (table in
// PlanTypes.h), and every class-specific operation is a dispatcher that
// looks the kind up in a table of routes (ActivityDispatch.cpp): one table
// per operation, 31 slots indexed by kind, each holding the member of the
// class that answers. An empty slot (kinds 0, 11, 14, 29, 30) and a kind
// beyond the table write the operation's message and end the run.
//
// Attributes (all held by the kernel's attribute store): constants 1, 55,
// 54, 71, variables 157, 197, 193, 166, 198, 194, 227, 220, 230, 191, 189,
// 190, 184, 183, 182, 185, 186, 226, 165, in this order. The four own date
// bounds and readyToRun carry the layer's monitors. The one data member is
// the index of the validation chain (230) once that chain is long (see
// "validation chain" below).
//
// Ownership: a node owns the instruction-set disjunction of its attribute
// 55 (deleted with DeleteDisjunctionInDepth, at closing and by the
// destructors of the primitive and relation classes); it does not own its
// sons, which the layer's deletion functions delete. It owns the index of
// its validation chain.
//
// Deletion goes through C_DeleteEntity (LayerTeardown.h), which picks the
// destructor of the object's family; ~Activity itself does nothing beyond
// the entity's destructor and its chain index's.

#include <memory>

#include "activity/plans/PlanTypes.h"
#include "activity/registry/Enumerations.h"
#include "kernel/attributes/Entity.h"
#include "platform/AddressIndex.h"
#include "platform/Tableau.h"

class IntInterval;

class Activity : public Entity {
public:
    // --- construction, copy, destruction ------------------------------------------
    // Class 11, registered in its class, class 30 allowed as super-set class,
    // the attributes, monitors and predicates 101 to 104. Under "-M" writes
    // "\n+construction de l'activité " and its address first.
    Activity();
    // The entity's copy, then (under "-M") "\n++copy construction de <class
    // name> <copy> <- <source>". Each primitive of the copy then gets a copy
    // of its operation specification (without the source's container list),
    // held by that primitive alone, so that two plans never share, nor
    // delete twice, a specification.
    Activity(const Activity& source);
    Activity& operator=(const Activity&) = delete;
    ~Activity() = default;

    // --- kind and plain attributes --------------------------------------------------
    int Type() const { return GetIntConstValue(ZA_TYPE_ATTRIBUTE); }
    static int TypeOf(BasicEntity* e) { return static_cast<Activity*>(e)->Type(); }
    bool IsPrimitive() const { int k = Type(); return k == ZA_PRIMITIVE_ACTIVITY || k == ZA_TRANSFER_ACTIVITY; }
    C_StateId Situation() { return static_cast<C_StateId>(GetIntVarValue(ZA_SITUATION)); }
    // OPEN or IN_COURSE; OPEN alone.
    bool IsOpen();
    bool IsJustOpen();
    // The instruction-set disjunction (attribute 55), or null.
    Entity* Disjunction() const;
    // Null-safe instance name, for messages.
    static const char* NameOf(BasicEntity* e);

    // --- tree -------------------------------------------------------------------------
    // Calls f(mother) for each mother in super-set order, activity sets
    // skipped, reading the table in place; stops at the first mother for
    // which f answers true and returns it (null when none did).
    template <class F>
    Activity* FindMother(F f) const
    {
        for (int r = 0; r < mSuperSetTab.size(); ++r) {
            Activity* m = static_cast<Activity*>(mSuperSetTab[r]);
            if (m->Type() != ZA_ACTIVITY_SET && f(m))
                return m;
        }
        return nullptr;
    }
    template <class F>
    void ForEachMother(F f) const
    {
        FindMother([&](Activity* m) { f(m); return false; });
    }
    bool HasMother() const { return FindMother([](Activity*) { return true; }) != nullptr; }
    Activity* Son(int rank) const { return static_cast<Activity*>(mElementTab[rank]); }
    int NumberOfSons() const { return mNumberOfElements; }

    // --- operands (the model's plan building) --------------------------------------------
    void AddOperand(Activity* a);
    void RemoveOperand(Activity* a);
    int GetNumberOfOperands();
    Activity* GetOperand(int i);
    Activity* GetOperand() { return GetOperand(0); }
    int GetOperandPosition(Activity* a);
    Activity* GetLastOperand();

    // --- roots -----------------------------------------------------------------------------
    // A new table (the caller deletes it) of the roots above this node, also
    // recorded in rootTab (226), each root once.
    Tableau<BasicEntity*>* SearchRoots();
    // The single root; none: the failed access is reported
    // (TabIndexOutOfRange); several: NotInUniqueRootPlan warns and the first
    // is given.
    Activity* RootActivity();

    // --- containment -------------------------------------------------------------------------
    bool IsOptional() const;
    bool IsImmediateOptional() const;
    Tableau<BasicEntity*>* GetOptionalContainers() const;
    Activity* IsInBeforeOrMeetingAny() const;
    Activity* IsIterated() const;
    Activity* IsImmediateIterated() const;
    // BadIterationSpecification (fatal) when two iterations or more.
    Tableau<BasicEntity*>* GetIterationContainers() const;

    // --- dispatch (ActivityDispatch.cpp) ------------------------------------------------------
    bool IsOrMayBeUniqueLast(Activity* son);
    void PropagateWaitingToSons(Activity* from);
    void PropagateOpenToSons(Activity* from);
    void PropagateClosedToSons(Activity* from);
    void UpdateIfSonWaiting(Activity* son);
    void UpdateIfSonOpen(Activity* son);
    void UpdateIfSonClosed(Activity* son);
    void UpdateIfSonNoLongerOpenable(Activity* son);
    bool CheckSonsIfWaiting();
    bool CheckSonsIfOpen();
    bool CheckSonsIfClosed();
    bool CheckSonsIfWaiting(Activity* son);
    bool CheckSonsIfOpen(Activity* son);
    bool CheckSonsIfClosed(Activity* son);
    bool CheckIfSonWaiting(Activity* son);
    bool CheckIfSonOpen(Activity* son);
    bool CheckIfSonClosed(Activity* son);
    int GetMinBegDateFromDown();
    int GetMaxBegDateFromDown();
    int GetMinEndDateFromDown();
    int GetMaxEndDateFromDown();
    bool HasOperationNotBegunAtMaxBegDate();
    bool HasOperationNotBegun();

    // --- state machine (ActivityStates.cpp) -----------------------------------------------------
    void TurnToSleeping();
    void SetInDepthSituationsToSleeping();
    // A candidate of an any-order sequence that another one overtook: out of
    // the validation chains above it and SLEEPING by plain writes, its
    // subtree with it, its disjunctions deleted.
    void PutCandidateToSleep();
    void TurnToWaiting(int dir, Activity* from);
    void TurnToOpen(int dir, Activity* from);
    void TurnToInCourse();
    void TurnToClosed(int dir, Activity* from);
    void TurnToNoLongerOpenable(int dir, Activity* from);
    void PropagateNoLongerOpenableToSons(Activity* from);
    // Tells the operations still running at or below this node to stop
    // (TO_STOP): nothing on a CLOSED node; a relation asks its sons in
    // order; a primitive marks its allocated operation unless it is
    // TERMINATED.
    void TurnExecutingOperationToStop();
    void MakeReadyToRun();
    void PropagateSituationChangeToMothers();
    void DeleteDisjunctionInDepth();

    // --- disjunction rebuild (Rebuilds.cpp) ----------------------------------------------------
    // Rebuilds the disjunctions (55) below and at this relation: each son
    // that is a relation with hasSituationChanged 1 first, in son order (its
    // flag then 0), then this node by its kind: sum (15 to 18, 24), product
    // (19 to 23, 25), unary (26 to 28). This node's own flag is left to the
    // caller. A primitive or another kind writes its message and ends the
    // run.
    void ResetDisjunctionInDepth();

    // --- the model's set-up of operated objects (PrimitiveActivity.cpp) -------------------------
    // For each primitive at or below this node, each once, in plan order:
    // gives it an operated-object specification when it has none and
    // appends object to that specification's preExpandedList. A list
    // already filled writes its message and ends the run.
    void AssignOperatedObjectToEachPrimitive(BasicEntity* object);

    // --- validation chain (ValidationChain.cpp) ----------------------------------------------------
    // validationFrom (230) lists the activities a question of the current
    // pass came from, each once, in the order they first came: its readers
    // only ask whether an activity is in it, so an activity that comes again
    // adds nothing (appending whole chains with their repeats made them
    // double at every level of a nested plan). A chain of kIndexedChain
    // entries or more answers through an address index kept beside it, so
    // that neither a membership test nor appending one chain to another
    // scans a long chain. The members below are the chain's writers; a chain
    // written in place (as tests do) has its index rebuilt when their sizes
    // differ.
    static constexpr int kIndexedChain = 16;
    // Whether a is in validationFrom.
    bool ValidationChainHolds(const BasicEntity* a);
    // Appends a unless it is there already.
    void AppendToValidationChain(BasicEntity* a);
    // Appends each entry of from's chain that is not there already, in
    // from's order.
    void AppendValidationChainOf(Activity* from);
    // Takes a out of validationFrom (here only); false when it was not there.
    bool EraseFromValidationChain(const BasicEntity* a);
    // Empties validationFrom.
    void EmptyValidationChain();
    // Takes a out of validationFrom here and on every ancestor, activity
    // sets skipped.
    void RemoveFromValidationFromChain(Activity* a);

    // --- date bounds ------------------------------------------------------------------------------
    // Narrows bound id (197, 198: earliest, raised only; 193, 194: latest,
    // lowered only) against its stored value unchanged, so that an unset
    // bound (-9) is always raised and never lowered; the write runs the date
    // monitors. 1 when the candidate was written.
    int NarrowDateBound(int id, int candidate);

    // Ends the run after an unexpected case's own message (status 1).
    [[noreturn]] static void EndRun();

    // Words of a direction in the logs: "down", "up", "this".
    static const char* DirectionWord(int dir);


    // --- plan dynamics ------------------------------------------------------------------------------
    // Date windows (DateWindows.cpp). A bound is read by its index (ZA_DateBound,
    // PlanDynamics.h): the own value, from up (what the mothers impose), with up
    // (own and from up combined), from down (what the sons allow, by kind), with
    // down, and whole (never unset: 0 or Z_INTMAX where nothing bounds it). Each
    // reading walks the plan at the moment it is asked and allocates nothing.
    int OwnDate(int bound);
    int DateFromUp(int bound);
    int DateWithUp(int bound);
    int DateFromDown(int bound);
    int DateWithDown(int bound);
    int FullDate(int bound);
    int GetMinBegDateFromUp();
    int GetMaxBegDateFromUp();
    int GetMinEndDateFromUp();
    int GetMaxEndDateFromUp();
    int GetMinBegDateWithUp();
    int GetMaxBegDateWithUp();
    int GetMinEndDateWithUp();
    int GetMaxEndDateWithUp();
    int GetMinBegDateWithDown();
    int GetMaxBegDateWithDown();
    int GetMinEndDateWithDown();
    int GetMaxEndDateWithDown();
    int GetMinBegDate();
    int GetMaxBegDate();
    int GetMinEndDate();
    int GetMaxEndDate();
    // A new table (the caller deletes it): earliest and latest begin;
    // BadEarliestLatestDates when the latest is before the earliest.
    Tableau<int>* OpeningWindow();
    // The four tests of a window on the own, respectively whole, bounds;
    // the first failure is the fatal BadEarliestLatestDates.
    void CheckLocalDates();
    void CheckDates();
    void PrintLocalDates();
    void PrintDates();
    // Every son's own bounds back to -9, in depth; the node's stay.
    void SetInDepthDatesToDefault();
    // Latest begin Z_INTMAX on every son, in depth, then here (monitors run).
    void ResetMaxBegDateInDepth();

    // Validation (ValidationChain.cpp), dir a C_UpDown. Cached positive
    // answers short-cut a pass; the chain (230) keeps the askers.
    bool ValidateWaiting(int dir, Activity* from);
    bool ValidateOpen(int dir, Activity* from);
    bool ValidateClosed(int dir, Activity* from);
    bool CheckWaitingGeneralPrecondition();
    bool CheckOpenGeneralPrecondition(int dir, Activity* from);
    bool CheckClosedGeneralPrecondition();
    // Cached answers, loop guard and chain back to their defaults.
    void CleanLocalValidationAttributes();
    // The chain emptied, in depth through the activities it lists, and the
    // loop guard reset; the cached answers stay.
    void CleanValidationFromChain();

    // Opening and closing conditions (OpeningConditions.cpp).
    void SetOpenClosePredicates(bool (*open)(EntityMethod*), bool (*close)(EntityMethod*));
    bool TrueOpeningPredicate();
    bool TrueClosingPredicate();
    // Method 101 asked once per pass (185, 186 keep its answer); true without
    // a body.
    bool NotFalseOpeningPredicate();
    bool NotFalseClosingPredicate();
    // Clears the opening-predicate cache here and on every son, in depth.
    void SetInDepthIsOpeningPredicateCheckedNotFalseToDefault();
    bool IsOpenConditionSatisfied();
    bool IsOpenConditionNoLongerSatisfiable();
    bool IsCloseConditionSatisfied();
    bool IsCloseConditionNoLongerSatisfiable();
    bool IsClosedAuthorizedByOperation();

    // Plan queries (PlanQueries.cpp): new tables that the caller deletes.
    Tableau<BasicEntity*>* PrimitiveList();
    Tableau<BasicEntity*>* OpenPrimitiveList();
    Tableau<BasicEntity*>* InCoursePrimitiveList();
    Tableau<BasicEntity*>* OpenActivityList();
    Tableau<BasicEntity*>* FirstPrimitives();
    Tableau<BasicEntity*>* LastPrimitives();
    Tableau<BasicEntity*>* LastOperations();
    Tableau<BasicEntity*>* LastExecutingOperations();
    // LastExecutingOperations(), respectively LastOperations(), is not
    // empty and every operation in it is permanent; at least one operation
    // of LastOperations() is permanent.
    bool AreLastExecutingOperationsPermanent();
    bool AreLastOperationsPermanent();
    bool HasLastOperationPermanent();
    int LastActivityUpdatingDate();
    // Pairs (next activity, the sequence mother that orders it), each a new
    // table of two.
    Tableau<Tableau<BasicEntity*>*>* NextActivityInSequence(Activity* mother);
    Tableau<Tableau<BasicEntity*>*>* NextActivityInSequences();
    bool AllPrimitivesAlreadyUpdatedAtOrBefore(int date);
    IntInterval* AllPrimitivesUpdatedAtSameClock();
    // Trees on standard output, four blanks a level.
    void DisplaySituation();
    void DisplaySituation(int level);
    void DisplayOpenCloseConditions();
    void DisplayOpenCloseConditions(int level);

    // Update pass (UpdatePass.cpp).
    void UpdateStatus();
    void CheckStillOpenAtSimulationEnd();

protected:
    // The walks of containment tests, over the mothers in order.
    Activity* ContainerOfTypes(int a, int b) const;
    void CollectContainers(int type, Tableau<BasicEntity*>* into) const;
    // The transitions' common tail: the propagation hook, then the update
    // hook of every mother (but from when dir is 1).
    void Notify(C_StateId s, int dir, Activity* from);
    // Deletes the disjunction of attribute 55, when there is one, in depth
    // (its alternatives with it) or alone, and sets 55 to null.
    void DeleteOwnDisjunction(bool inDepth);
    // The three cached validation answers back to 0.
    void ClearValidationAnswers();
    // The clock of the current simulation.
    static int Clock();

private:
    // The index of validationFrom, by address, in step with the chain when
    // their sizes agree; made when the chain reaches kIndexedChain, dropped
    // when it is emptied.
    void SyncValidationChainIndex(const Tableau<BasicEntity*>& chain);
    std::unique_ptr<AddressIndex> mChainIndex; // owned
};

#endif
