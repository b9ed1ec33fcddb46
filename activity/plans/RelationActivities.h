#ifndef ZA_RELATION_ACTIVITIES_H
#define ZA_RELATION_ACTIVITIES_H

// The fourteen relation classes above NonPrimitiveActivity. Each is one
// constructor: the base's, then its "-M" line and address, its class
// (registered in its own instance table), typeAttribute set to its class
// id, and its own attributes and methods in the order of its row in
// RelationActivities.cpp. The any-order sequences (17, 18) then create
// their candidate set, an ActivityDisjunction, as element 0: an ordinary
// son, not owned. Nothing else: copied and deleted as the base.
//
// Hooks. Every class supplies the relation's state and check hooks
// (ZA_HOOKS_MEMBERS below): the sequences in SequenceRelations.cpp, the
// any-order sequences in AnyOrderRelations.cpp, the overlapping and
// inclusion chains in ChainRelations.cpp, the costarting, coending and
// equality relations in SynchronisedRelations.cpp, the grouping and choice
// relations in GroupRelations.cpp, the iteration in IterationRelation.cpp.
// The any-order sequences add their operand members (ZA_ANY_ORDER_HOOKS),
// the iteration its replay (ZA_ITERATION_HOOKS). The dispatch
// (ActivityDispatch.cpp) routes the kind of every row to its class's
// members; a row that says ZA_NO_HOOKS would leave those routes empty. The
// hooks are static members that take the
// relation: the dispatch calls them with a node of that kind, and a relation
// that behaves as another for some hook calls the other class's member with
// itself (an ActivityMeeting checks its first son as an ActivityBefore).
// They hide, on a pointer of the class, the node's dispatchers of the same
// names; code that holds an Activity* reaches them through the dispatch.
//
// One row per class: X(class id, class, hooks).

#include "activity/plans/NonPrimitiveActivity.h"

// Whether the relation class of that id (15 to 28) adds the method of that
// id in its row; false for any other class id or method id.
bool ZA_RelationClassAddsMethod(int type, int id);

// clang-format off
#define ZA_RELATION_ACTIVITIES(X) \
    X(15, ActivityBefore, ZA_HOOKS) \
    X(16, ActivityMeeting, ZA_HOOKS) \
    X(17, ActivityBeforeAny, ZA_ANY_ORDER_HOOKS) \
    X(18, ActivityMeetingAny, ZA_ANY_ORDER_HOOKS) \
    X(19, ActivityOverlapping, ZA_HOOKS) \
    X(20, ActivityInclusion, ZA_HOOKS) \
    X(21, ActivityEquality, ZA_HOOKS) \
    X(22, ActivityCostarting, ZA_HOOKS) \
    X(23, ActivityCoending, ZA_HOOKS) \
    X(24, ActivityDisjunction, ZA_HOOKS) \
    X(25, ActivityConjunction, ZA_HOOKS) \
    X(26, ActivityIteration, ZA_ITERATION_HOOKS) \
    X(27, ActivityOptional, ZA_HOOKS) \
    X(28, ActivityRequired, ZA_HOOKS)

// The hooks of the relation contract. Propagations: right after the
// relation became WAITING, OPEN, CLOSED (from: the son that asked, or null).
// Updates: after son changed. Checks of sons: whether the sons (all, or the
// others than son) accept that the relation changes. Checks of a son:
// whether the relation lets son change.
#define ZA_HOOKS_MEMBERS \
    static void PropagateWaitingToSons(NonPrimitiveActivity* r, Activity* from); \
    static void PropagateOpenToSons(NonPrimitiveActivity* r, Activity* from); \
    static void PropagateClosedToSons(NonPrimitiveActivity* r, Activity* from); \
    static void UpdateIfSonWaiting(NonPrimitiveActivity* r, Activity* son); \
    static void UpdateIfSonOpen(NonPrimitiveActivity* r, Activity* son); \
    static void UpdateIfSonClosed(NonPrimitiveActivity* r, Activity* son); \
    static void UpdateIfSonNoLongerOpenable(NonPrimitiveActivity* r, Activity* son); \
    static bool CheckSonsIfWaiting(NonPrimitiveActivity* r); \
    static bool CheckSonsIfOpen(NonPrimitiveActivity* r); \
    static bool CheckSonsIfClosed(NonPrimitiveActivity* r); \
    static bool CheckSonsIfWaiting(NonPrimitiveActivity* r, Activity* son); \
    static bool CheckSonsIfOpen(NonPrimitiveActivity* r, Activity* son); \
    static bool CheckSonsIfClosed(NonPrimitiveActivity* r, Activity* son); \
    static bool CheckIfSonWaiting(NonPrimitiveActivity* r, Activity* son); \
    static bool CheckIfSonOpen(NonPrimitiveActivity* r, Activity* son); \
    static bool CheckIfSonClosed(NonPrimitiveActivity* r, Activity* son);
#define ZA_NO_HOOKS_MEMBERS
// The any-order sequences keep their operands in levels: element 0, the
// candidate set, holds the operands that may come next; element 1, the rest,
// a sequence of the same class, holds the others. The operand members run
// across the levels; they are the node's own (the model calls them on the
// class, Activity's operand operations reach them by kind).
#define ZA_ANY_ORDER_HOOKS_MEMBERS \
    ZA_HOOKS_MEMBERS \
    void AddOperand(Activity* op); \
    void RemoveOperand(Activity* op); \
    int GetNumberOfOperands(); \
    Activity* GetOperand(int i); \
    Activity* GetOperand() { return GetOperand(0); } \
    Activity* GetLastOperand(); \
    int GetOperandPosition(Activity* op);
// The iteration replays its son: the next replication, or none.
#define ZA_ITERATION_HOOKS_MEMBERS \
    ZA_HOOKS_MEMBERS \
    static void Iterate(NonPrimitiveActivity* r);
// clang-format on

#define ZA_DECLARE_RELATION(Id, Class, Hooks)          \
    class Class : public NonPrimitiveActivity {        \
    public:                                            \
        Class();                                       \
        Class(const Class& source) = default;          \
        Class& operator=(const Class&) = delete;       \
        Hooks##_MEMBERS                                \
    };
ZA_RELATION_ACTIVITIES(ZA_DECLARE_RELATION)
#undef ZA_DECLARE_RELATION

// The any-order sequence s's levels that it passed or dropped (detached
// candidate sets and rests) are its own: deleted with it, never while the
// plan can reach them. The destructor of every relation calls this: it
// deletes what the relation owns, and a level deleted first leaves its
// owner's list.
void ZA_ReleaseAnyOrderLevels(NonPrimitiveActivity* r);

// The sons given as plain elements to the any-order sequences of the plan
// under root (the structure file's ELEMENT blocks under a sequence) become
// their operands, in their order, as AddOperand makes them; the operands
// that AddOperand gave stay where they are. The plan's start calls it.
void ZA_TakePlainSonsAsOperands(Activity* root);

// One candidate of the any-order sequence s, started, stays alone in the
// candidate set candidates (s's element 0); every other one is taken out of
// it, put to SLEEPING with its subtree (PutCandidateToSleep: the
// alternatives it offered while open go with its disjunctions, since its
// next opening makes new ones), and given to s's rest, so that a relation
// among the candidates may wait again later. They are given in the order
// they were first given to s (the file's), so that the rest, which sorts
// them by earliest begin with a stable sort, keeps that order among those
// of one earliest begin, at every start. The state machine calls it when a
// candidate starts.
void ZA_PutOtherCandidatesAside(NonPrimitiveActivity* s, Activity* candidates, Activity* started);

// An iteration replays its son: every any-order sequence under top (top
// included) gets back, as candidates of its first level, the operands of
// the round that ended, those of the levels it passed (detached since) with
// those it still holds, each put to SLEEPING with its subtree, in the order
// they were first given to it (the file's), whatever order the round ran
// them in: each round orders them as the first did. The levels it passed
// stay its own, empty. Without this the next round would find only
// the last level, its operands over, and close at once.
void ZA_GiveBackAnyOrderOperands(Activity* top);

#endif
