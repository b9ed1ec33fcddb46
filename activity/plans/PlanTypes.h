#ifndef ZA_PLAN_TYPES_H
#define ZA_PLAN_TYPES_H

// Kinds of plan nodes and the attribute, method and argument ids that the
// plan classes read and write.
//
// The kind of a node is the value of its constant typeAttribute (1), the
// class id of its concrete class: 11 the abstract node, 12 and 13 the
// primitive and transfer activities, 14 the relation base, 15 to 28 the
// relations, 30 the plain activity set (never a node).

#include "activity/registry/LayerReporters.h"

// The direction of a transition or a validation: asked by a son (down), by
// a mother (up), by the node itself or the update pass (this).
enum C_UpDown : int { FROM_DOWN = 0, FROM_UP = 1, FROM_THIS = 2 };

enum ZA_ActivityKind : int {
    ZA_ACTIVITY = 11,
    ZA_PRIMITIVE_ACTIVITY = 12,
    ZA_TRANSFER_ACTIVITY = 13,
    ZA_NON_PRIMITIVE_ACTIVITY = 14,
    ZA_ACTIVITY_BEFORE = 15,
    ZA_ACTIVITY_MEETING = 16,
    ZA_ACTIVITY_BEFORE_ANY = 17,
    ZA_ACTIVITY_MEETING_ANY = 18,
    ZA_ACTIVITY_OVERLAPPING = 19,
    ZA_ACTIVITY_INCLUSION = 20,
    ZA_ACTIVITY_EQUALITY = 21,
    ZA_ACTIVITY_COSTARTING = 22,
    ZA_ACTIVITY_COENDING = 23,
    ZA_ACTIVITY_DISJUNCTION = 24,
    ZA_ACTIVITY_CONJUNCTION = 25,
    ZA_ACTIVITY_ITERATION = 26,
    ZA_ACTIVITY_OPTIONAL = 27,
    ZA_ACTIVITY_REQUIRED = 28,
    ZA_ACTIVITY_SET = 30,
    // One slot per kind from 0 to ZA_ACTIVITY_SET in the dispatch tables.
    ZA_KIND_SLOTS = 31
};

// Attribute ids.
enum ZA_PlanAttributeId : int {
    ZA_TYPE_ATTRIBUTE = 1,
    ZA_ALLOCATION = 26,
    ZA_HAS_SITUATION_CHANGED = 54,
    ZA_DISJUNCTION = 55,
    ZA_INVOLVED_INT_QUANTITY = 63,
    ZA_INVOLVED_FLOAT_QUANTITY = 64,
    ZA_IS_ONE_SHOT = 70,
    ZA_MAX_BEG_STATE_REACHED = 71,
    ZA_NO_OPERATION_SPEC = 72,
    ZA_ALLOCATED_OPERATION = 155,
    ZA_BEG_DATE = 157,
    ZA_CLOSE_TO_CLOSE_DELAYS = 158,
    ZA_CLOSE_TO_OPEN_DELAYS = 159,
    ZA_END_DATE = 166,
    ZA_IS_CLOSED_VALID = 182,
    ZA_IS_OPEN_VALID = 183,
    ZA_IS_WAITING_VALID = 184,
    ZA_MAX_BEG_DATE = 193,
    ZA_MAX_END_DATE = 194,
    ZA_MAX_NUMBER_OF_REPLICATIONS = 195,
    ZA_MIN_BEG_DATE = 197,
    ZA_MIN_END_DATE = 198,
    ZA_MIN_NUMBER_OF_REPLICATIONS = 199,
    ZA_NB_INVOLVED_ENTITIES = 200,
    ZA_OPEN_TO_CLOSE_DELAYS = 206,
    ZA_OPEN_TO_OPEN_DELAYS = 207,
    ZA_OPERATED_OBJECT_SPEC = 209,
    ZA_OPERATION_SPEC = 215,
    ZA_PERFORMER_SPEC = 216,
    ZA_READY_TO_RUN = 220,
    ZA_REPLICATION_COUNTER = 221,
    ZA_ROOT_TAB = 226,
    ZA_SITUATION = 227,
    ZA_VALIDATION_FROM = 230
};

// Update methods a relation offers to the model, and their arguments.
enum ZA_PlanMethodId : int {
    ZA_UPDATE_REACTIVATED_SON = 106,
    ZA_UPDATE_PREV_WHEN_SON_OPEN = 108,
    ZA_UPDATE_NEXT_WHEN_SON_OPEN = 109,
    ZA_UPDATE_PREV_WHEN_SON_CLOSED = 110,
    ZA_UPDATE_NEXT_WHEN_SON_CLOSED = 111,
    ZA_OPEN_SON_RANK_ARG = 54,
    ZA_CLOSED_SON_RANK_ARG = 55
};

#endif
