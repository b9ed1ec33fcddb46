#ifndef ZA_RESOURCE_SET_H
#define ZA_RESOURCE_SET_H

// Resource sets and pools (classes 47 to 57): plain sets whose members are
// their elements, with no attribute and no operation of their own.
//
// Pools say which resources a part of the decision structure may use: the
// pool conjunction (49) of an activities-resources block holds the block's
// resources, the pool disjunction (48) of the operating system gathers pool
// conjunctions. Allocated sets (52 to 56) hold what one specification of one
// activity was given; the allocated operation set (57) holds operations and
// is not a resource set.
//
// Membership follows the kernel's element-class rule: a set names the class
// of its elements (none for 47, 49 and 52: a member is accepted through its
// own allowed set classes, and every resource accepts a resource set), and
// an entity of another class is refused (BadSubEntityClass).
//
// A set owns no member: deleting it only unlinks them. Layout: Entity's
// (LayerClass.h); copies forward to the parent's.

#include "kernel/attributes/Entity.h"

#define ZA_DECLARE_RESOURCE_SET(Class, Parent) \
    class Class : public Parent {              \
    public:                                    \
        Class();                               \
        Class(Class const& source);            \
    };

ZA_DECLARE_RESOURCE_SET(ResourceSet, Entity)                           // 47
ZA_DECLARE_RESOURCE_SET(ResourcePoolDisjunction, ResourceSet)          // 48, elements 49
ZA_DECLARE_RESOURCE_SET(ResourcePoolConjunction, ResourceSet)          // 49
ZA_DECLARE_RESOURCE_SET(MultipleResourcePool, ResourcePoolConjunction) // 50, elements 49
ZA_DECLARE_RESOURCE_SET(SimpleResourcePool, ResourcePoolConjunction)   // 51, elements 81

// 52: the base of the allocated sets; traced when destroyed as itself.
class AllocatedResourceSet : public ResourceSet {
public:
    AllocatedResourceSet();
    AllocatedResourceSet(AllocatedResourceSet const& source);
    ~AllocatedResourceSet();
};

ZA_DECLARE_RESOURCE_SET(AllocatedOperatedObjectSet, AllocatedResourceSet)     // 53, elements 105
ZA_DECLARE_RESOURCE_SET(AllocatedDestinationObjectSet, AllocatedResourceSet)  // 54, elements 105
ZA_DECLARE_RESOURCE_SET(AllocatedOperationResourceSet, AllocatedResourceSet)  // 55, elements 81
ZA_DECLARE_RESOURCE_SET(AllocatedPerformerSet, AllocatedResourceSet)          // 56, elements 81
#undef ZA_DECLARE_RESOURCE_SET

// 57: elements 71 (operations); traced when copied and when destroyed as
// itself.
class AllocatedOperationSet : public Entity {
public:
    AllocatedOperationSet();
    AllocatedOperationSet(AllocatedOperationSet const& source);
    ~AllocatedOperationSet();
};

#endif
