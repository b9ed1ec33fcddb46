#ifndef ZA_ACTIVITY_SET_H
#define ZA_ACTIVITY_SET_H

// ActivitySet: a plain set of activities (class 30, parent entity 2). It is
// not a plan node: it has no operation of its own, its only attribute is
// typeAttribute (1), set to 30, by which the plan's walks up the tree
// recognise it and skip it as a mother. Its elements are activities (element
// class 11); it owns none of them.

#include "kernel/attributes/Entity.h"

class ActivitySet : public Entity {
public:
    // Class 30, registered in its class; typeAttribute 30; element class 11.
    ActivitySet();
    // The kernel's entity copy.
    ActivitySet(ActivitySet const& source) : Entity(source) {}
    ActivitySet& operator=(ActivitySet const&) = delete;
};

#endif
