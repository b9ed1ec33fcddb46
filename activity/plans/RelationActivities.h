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
// One row per class: X(class id, class).

#include "activity/plans/NonPrimitiveActivity.h"

// clang-format off
#define ZA_RELATION_ACTIVITIES(X) \
    X(15, ActivityBefore) \
    X(16, ActivityMeeting) \
    X(17, ActivityBeforeAny) \
    X(18, ActivityMeetingAny) \
    X(19, ActivityOverlapping) \
    X(20, ActivityInclusion) \
    X(21, ActivityEquality) \
    X(22, ActivityCostarting) \
    X(23, ActivityCoending) \
    X(24, ActivityDisjunction) \
    X(25, ActivityConjunction) \
    X(26, ActivityIteration) \
    X(27, ActivityOptional) \
    X(28, ActivityRequired)
// clang-format on

#define ZA_DECLARE_RELATION(Id, Class)                 \
    class Class : public NonPrimitiveActivity {        \
    public:                                            \
        Class();                                       \
        Class(const Class& source) = default;          \
        Class& operator=(const Class&) = delete;       \
    };
ZA_RELATION_ACTIVITIES(ZA_DECLARE_RELATION)
#undef ZA_DECLARE_RELATION

#endif
