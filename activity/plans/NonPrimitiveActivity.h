#ifndef ZA_NON_PRIMITIVE_ACTIVITY_H
#define ZA_NON_PRIMITIVE_ACTIVITY_H

// NonPrimitiveActivity: the base of the fourteen relations, the inner nodes
// of a plan. Its sons (elements, class 11 and below) are ordered; a relation
// may be the son of a relation (super-set class 14). It adds no attribute
// and no method; a plain NonPrimitiveActivity (kind 14) is never a node:
// the dispatchers refuse it.
//
// The relation classes (RelationActivities.h) are thin: each constructor
// adds its own attributes and methods from one row of a table.
//
// Hook conventions shared by the relations' hooks:
// - DelayInterval reads interval k of a delay table (207, 159, 206, 158)
//   without copy; an index beyond a non-empty table is handed to
//   TabIndexOutOfRange with the hook's qualified name, which ends the run;
// - OfferUpdateMethod offers a model update method (106, 108 to 111) with
//   the son's rank before the default computation;
// - LogCheck writes a check's "-ActLog" line;
// - WindowAfterOpening and WindowAfterClosing narrow the begin window of
//   the next son of a chain, by the model's method or the delay tables.
//
// Ownership: the relation owns its disjunction (55) and not its sons.
// Destruction through C_DeleteEntity (family 14).

#include "activity/plans/Activity.h"

class IntInterval;

class NonPrimitiveActivity : public Activity {
public:
    NonPrimitiveActivity();
    NonPrimitiveActivity(const NonPrimitiveActivity& source) = default;
    NonPrimitiveActivity& operator=(const NonPrimitiveActivity&) = delete;
    // Under "-M" "\n-destruction de l'instruction non primitive " and the
    // address; deletes the disjunction in depth; leaves the validation
    // chains; an any-order sequence deletes the levels it passed.
    ~NonPrimitiveActivity();

    // --- hook conventions ------------------------------------------------------------
    IntInterval* DelayInterval(int id, int k, const char* hook);
    // The relation's method of that id when it has a body, else null. A
    // method the relation's class does not add has no body: the row of its
    // kind (Type(), RelationActivities.cpp) says which methods it adds, so
    // nothing is fetched beyond its method table (an ActivityRequired adds
    // none and its table stops at 104). A model class derived from a
    // relation may add methods of its own: for such a class a method its
    // relation lacks is looked for in its table. Every fetch of a relation's
    // method by id (106 to 111) goes through here.
    Method* RelationMethodWithBody(int id);
    // True when method id has a body (RelationMethodWithBody) and ran with the son's rank (argument
    // 54 for 108 and 109, 55 for 110 and 111, none for 106); false when the
    // hook's default computation is to run.
    bool OfferUpdateMethod(int id, int sonRank);
    // Under "-ActLog": "\n\t\tt = <clock> '<relation>'::<operation>(...) ->
    // <answer>"; the parentheses hold nothing without a son, the son's name
    // in quotes, or a null son in hexadecimal when nullSon is set.
    void LogCheck(const char* operation, Activity* son, bool withSon, int answer);

    // --- shared routines of the hooks ---------------------------------------------------
    // Whether a is in this relation's validation chain (230): the question
    // came from there, so the relation does not ask it back.
    bool InValidationChain(Activity* a);
    // The delays [lo, hi] of interval k of delay table id for the hook named
    // hook: the table's interval, or [defaultLo, Z_INTMAX] without a table.
    // Raised: each bound of 0 or less is taken as 1.
    struct Delays {
        int lo;
        int hi; // Z_INTMAX: no upper bound
    };
    Delays DelaysOf(int id, int k, const char* hook, int defaultLo, bool raised);
    // Narrows next's begin window after the date base, latest begin first:
    // latest begin to base + hi + extra (not when hi is Z_INTMAX), then
    // earliest begin to base + lo. Both writes run the date monitors.
    static void NarrowBeginWindow(Activity* next, int base, Delays d, int extra);
    // The window of next after the son of that rank opened at base: the
    // model's method 109 with that rank when it has a body, else interval
    // rank of openToOpenDelays (by default [0, Z_INTMAX], not raised).
    void WindowAfterOpening(Activity* next, int rank, int base, int extra, const char* hook);
    // The window of next after the son of that rank closed or was last
    // updated at base: method 111 with that rank when it has a body, else
    // interval rank of closeToOpenDelays (by default [1, Z_INTMAX], raised),
    // latest begin one past the delay.
    void WindowAfterClosing(Activity* next, int rank, int base, const char* hook);

    // --- disjunction rebuilds (Rebuilds.cpp) ----------------------------------------------
    // Each replaces attribute 55 from the disjunctions of the open sons
    // whose disjunction has an alternative, in son order.
    // Sum: the copies of every counted son's alternatives side by side,
    // reduced; the working set and the former disjunction are deleted.
    void ResetSumDisjunction();
    // Product (nothing without a disjunction): the former alternatives are
    // deleted, the counted sons' disjunctions multiplied into it by copies,
    // the result reduced; the former disjunction is deleted.
    void ResetProductDisjunction();
    // Unary: a new disjunction holding a splittable copy of each alternative
    // of the first son, when that son is open and has a disjunction; not
    // reduced.
    void ResetUnaryDisjunction();

    // --- unique last ----------------------------------------------------------------
    // By kind: the last son (15 to 19), the first son (20), always (22, 24,
    // 25, 27), never (21, 23, 28), always after a warning (26).
    bool IsOrMayBeUniqueLast(Activity* son);

    // --- dates given to a son (DateWindows.cpp) ----------------------------------
    // The bound of each kind that this relation imposes on son; -9 for none.
    // The rules are those of the first relation class found among the
    // relation's class and ancestors (RelationDates.cpp).
    int PropagateMinBegDateToSon(Activity* son);
    int PropagateMaxBegDateToSon(Activity* son);
    int PropagateMinEndDateToSon(Activity* son);
    int PropagateMaxEndDateToSon(Activity* son);
};

#endif
