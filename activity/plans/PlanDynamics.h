#ifndef ZA_PLAN_DYNAMICS_H
#define ZA_PLAN_DYNAMICS_H

// What the update of a plan reads and answers beside the node's own members:
// the ids of the per-pass caches and predicates, the four date bounds as one
// index, the relations' answers by kind (bounds from below, operation not
// begun) that the dispatchers route kinds 15 to 28 to, and the root check of
// a plan start.
//
// Date bounds. Each activity has four bounds handled alike: earliest begin,
// latest begin, earliest end, latest end. "Min" bounds combine by the larger
// defined value, "max" bounds by the smaller; -9 is unset and Z_INTMAX
// unbounded. The relation rules (the bound a relation gives a son, the bound
// it derives from its sons) are tables indexed by kind and bound
// (RelationDates.cpp), so that a reading is a few indexed calls and never
// allocates.

#include "activity/plans/PlanTypes.h"
#include "platform/Tableau.h"

class Activity;
class BasicEntity;

// The four date bounds, in the order of the readings' tables.
enum ZA_DateBound : int { ZA_MIN_BEG = 0, ZA_MAX_BEG = 1, ZA_MIN_END = 2, ZA_MAX_END = 3 };

// Ids of the per-pass attributes, the predicates and the model's method of
// open relations, beside those of PlanTypes.h.
enum ZA_PlanDynamicsId : int {
    ZA_CLOSED_YET_VALIDATED = 160,
    ZA_DYNAMIC_ACTIVITY_TO_CONTINUE = 165,
    ZA_IS_OPENING_PREDICATE_CHECKED = 185,
    ZA_IS_OPENING_PREDICATE_NOT_FALSE = 186,
    ZA_LAST_PROCEED_OPERATION_DATE = 187,
    ZA_LAST_VALIDATION_DIRECTION = 189,
    ZA_LAST_VALIDATION_ORIGINE = 190,
    ZA_LAST_VALIDATION_REQUEST = 191,
    ZA_ACHIEVEMENT_DEGREE = 151,
    ZA_ACTIVITY_CLOSING_THRESHOLD = 153,
    ZA_OPENING_PREDICATE = 101,
    ZA_CLOSING_PREDICATE = 102,
    ZA_MIN_BEG_STATE_PREDICATE = 103,
    ZA_MAX_BEG_STATE_PREDICATE = 104,
    ZA_MODIFY_IN_OPEN_SITUATION = 107
};

// Own attribute of each bound (197, 193, 198, 194) and whether it is a
// "min" bound.
int ZA_DateBoundAttribute(int bound);
inline bool ZA_IsMinBound(int bound) { return bound == ZA_MIN_BEG || bound == ZA_MIN_END; }

// A node's own bound combined with another reading (from up or from down):
// the other one when the own bound is negative; the own bound when the
// other is negative or when the own one is tighter (larger for a min bound,
// smaller for a max bound); else the other one.
int ZA_CombineDateBound(int bound, int own, int other);

// --- relations' answers by kind (15 to 28), routed by the dispatchers -----------
// The bound that a relation derives from its sons (its "from down").
int ZA_RelationDateFromDown(Activity* relation, int bound);
// The bound a relation gives one of its sons; the relation's rules are those
// of the first relation class found among its class and ancestors, in a
// fixed order; -9 when none is a relation class.
int ZA_RelationDateToSon(Activity* relation, Activity* son, int bound);
// The sons' operations have not begun, combined by kind (first son, any son,
// every son; never for an iteration).
bool ZA_RelationHasOperationNotBegun(Activity* relation);
// The same behind the gate of the latest begin; an iteration ends the run.
bool ZA_RelationHasOperationNotBegunAtMaxBegDate(Activity* relation);

// --- plan start ---------------------------------------------------------------------
// A new table (the caller deletes it) of the roots of every activity
// instance, in the order of the activities' instance table, each root once.
Tableau<BasicEntity*>* CheckUniqueRoot();

// The when-set body of readyToRun (ActivityReadyToRunMonitor): starts a plan
// when its root goes from 0 to 1.
class MonitorMethod;
int activityReadyToRun_whenSetInt_Body(MonitorMethod* m);

#endif
