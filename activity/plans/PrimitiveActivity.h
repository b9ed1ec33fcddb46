#ifndef ZA_PRIMITIVE_ACTIVITY_H
#define ZA_PRIMITIVE_ACTIVITY_H

// PrimitiveActivity: a leaf of a plan, the unit of work that one operation
// performs with the resources its allocation gives it. TransferActivity: a
// primitive activity that moves operated objects to a destination.
//
// Attributes added after the node's, in this order: constants 72, 63, 64,
// 26, 27, 115, variables 209, 215, 213, 214, 216, 200, 155, 187, 174 (and,
// for a transfer, 162 and 229). The method setUserOperationName (105).
//
// Ownership: the activity owns its instruction-set disjunction (55), its
// allocation (26) and its three specifications (209, 215, 216), which its
// monitors link back to it (their activityContainerList); a new operation
// class id or name (213, 214) replaces the operation specification. The
// allocation (an InstructionAllocation) is released at closing, at a
// deletion in depth and when the activity is destroyed open at the end of
// the run: its non-permanent resources are deleted with it once no other
// activity's allocation names them. The operation
// (155) is not the activity's to delete.
//
// A primitive has no sons: it answers the plan's class-specific questions
// with fixed values (dates -9, checks true, not the unique last, hooks that
// do nothing), the same for both classes.
//
// Destruction: through C_DeleteEntity (family 12, which also serves the
// transfer activity) or DeleteInDepth.

#include "activity/plans/Activity.h"

class PrimitiveActivity : public Activity {
public:
    // --- construction, copy, destruction ------------------------------------------
    PrimitiveActivity();
    PrimitiveActivity(const PrimitiveActivity& source);
    PrimitiveActivity& operator=(const PrimitiveActivity&) = delete;
    // Under "-M" "\n-destruction de l'instruction " and the address; deletes
    // the disjunction object (not its alternatives); warns of an activity
    // still open at the end of the run and releases its allocation; takes the activity out of the
    // validation chains and marks the change on its mothers.
    ~PrimitiveActivity();
    // The disjunctions, the allocation and the specifications, the
    // validation chains of its containers, then the activity itself.
    void DeleteInDepth();

    // --- specifications (Specifications.h) ------------------------------------------------
    // At closing: resets the involved quantities, the allocation attribute
    // and the number of involved entities; empties the developed lists of
    // the three specifications, deleting their allocated sets (with the
    // objects in them when nothing is being operated), and the list to
    // operate with each object's resourceEntityMemory; when the activity
    // lies in an iteration the operation specification forgets its
    // operation. The specifications stay. A missing operation specification
    // is warned of (unless noOperationSpec is 1).
    void ClearSpecifications();
    // Deletes the three specifications and sets their attributes to null:
    // the operated-object one with what ClearSpecifications would free, the
    // operation one with its requiredResources, the performer one with its
    // developed sets.
    void DeleteSpecifications();
    // A new table (the caller deletes it) of the specifications in MAX
    // selection mode: the performer specification, then the operated-object
    // one.
    Tableau<BasicEntity*>* GetMAXSpecTab();
    // The performer specification in MAX mode, else the operated-object one,
    // else the first requirement in MAX mode of the operation
    // specification's requiredResources; null when none is.
    BasicEntity* GetFirstMAXSpec();

    // Deletes the allocation (26) in depth, with every allocated resource but
    // the operations that is a resource whose isPermanent is 0 and that the
    // allocation of no other primitive activity names (the last allocation
    // to let it go frees it); 26 becomes null. Nothing without an
    // allocation.
    void ReleaseAllocation();

    // --- accessors -----------------------------------------------------------------------
    Entity* GetAllocatedOperation();
    // There is an allocated operation and it is permanent.
    bool IsAllocatedOperationPermanent();
    int GetNbInvolvedEntities() { return GetIntVarValue(ZA_NB_INVOLVED_ENTITIES); }
    void SetInvolvedIntQuantity(int q) { SetIntConstValue(ZA_INVOLVED_INT_QUANTITY, q); }
    int GetInvolvedIntQuantity() const { return GetIntConstValue(ZA_INVOLVED_INT_QUANTITY); }
    void SetInvolvedFloatQuantity(float q) { SetFloatConstValue(ZA_INVOLVED_FLOAT_QUANTITY, q); }
    float GetInvolvedFloatQuantity() const { return GetFloatConstValue(ZA_INVOLVED_FLOAT_QUANTITY); }

    // --- the class-specific answers (reached through the dispatch) -------------------------
    int GetDateFromDown() const { return -9; }
    void IgnoreHook(Activity*) {}
    bool AcceptCheck() const { return true; }
    bool AcceptCheck(Activity*) const { return true; }
    bool IsOrMayBeUniqueLast(Activity*) const { return false; }

    // --- operation state (OpeningConditions.cpp, UpdatePass.cpp) --------------------
    // No allocated operation, or one still in its first situation.
    bool HasOperationNotBegun();
    // HasOperationNotBegun() once the latest begin is passed, the end clock
    // reached or the beginning marked as missed (71); false before.
    bool HasOperationNotBegunAtMaxBegDate();
    // There is an allocated operation and it is TERMINATED.
    bool IsAllocatedOperationTerminated();
};

class TransferActivity : public PrimitiveActivity {
public:
    TransferActivity();
    TransferActivity(const TransferActivity& source);
    TransferActivity& operator=(const TransferActivity&) = delete;
    // Reached only by a direct deletion: C_DeleteEntity runs the primitive
    // destructor alone.
    ~TransferActivity();
};

#endif
