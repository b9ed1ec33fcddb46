#ifndef ZA_INCONSISTENCY_CONDITIONS_H
#define ZA_INCONSISTENCY_CONDITIONS_H

// Inconsistency conditions: resource commitments that the model declares
// inconsistent. The operating system lists them (resourceConstraintList,
// 88) and the allocation search asks them about every candidate; an answer
// 1 rejects it.
//
// - ActivityInconsistencyCondition (134): for the primitive activities of a
//   class (constrainedEntityClassId, 161), a set of resources that the
//   activity must not receive.
// - ResourceSharingViolationCondition (133): around each resource (or
//   operation) of the class 161 engaged in the allocation of a set of
//   activities, a pattern of resources engaged together with it.
// - ActivitiesResourcesInconsistentCommitment (135): a conjunction of
//   conditions of the first two kinds (its elements).
// The patterns are occurrence domains (136: count the distinct resources
// of class entityIdAttribute (5), compare the count with
// acceptabilityThreshold (21) by binaryOperatorId (33): 1 <, 2 <=, 3 ==,
// 4 !=, 5 >=, 6 >, other never) grouped in a cross domain (137) whose
// domains must all accept. An operated object counts as the resource it
// wraps when that resource is of the class counted.
//
// The model's holdingCondition (132, default: always true) says whether a
// condition applies now. A missing or empty cross domain, and a commitment
// with neither elements nor predicate, end the run (NoOccurrenceCrossDomain,
// VoidOccurrenceCrossDomain, VoidARIC).
//
// No class owns the conditions or domains it refers to. Layout: Entity's;
// copies are the kernel's entity copies.

#include "kernel/attributes/Entity.h"

class InstructionSetAllocation;
class PrimitiveActivity;
class UsageItem;
class UsageItemKeys;
class ExtensionView;

// A co-engagement list as the domains count it: the class it lists, and
// its n entities.
struct ZA_CoengagedList {
    int classId;
    BasicEntity* const* entities;
    int n;
};

enum ZA_ConditionClass : int {
    ZA_INCONSISTENCY_CONDITION = 132,
    ZA_RESOURCE_SHARING_VIOLATION_CONDITION = 133,
    ZA_ACTIVITY_INCONSISTENCY_CONDITION = 134,
    ZA_INCONSISTENT_COMMITMENT = 135,
    ZA_OCCURRENCE_DOMAIN = 136,
    ZA_OCCURRENCE_CROSS_DOMAIN = 137
};

enum ZA_ConditionAttribute : int {
    ZA_CONSTRAINED_ENTITY_CLASS_ID = 161,
    ZA_OCCURRENCE_CROSS_DOMAIN_ATTRIBUTE = 75,
    ZA_ENTITY_ID_ATTRIBUTE = 5,
    ZA_BINARY_OPERATOR_ID = 33,
    ZA_ACCEPTABILITY_THRESHOLD = 21,
    ZA_HOLDING_CONDITION = 132
};

// 132: constrainedEntityClassId (161, 2, monitored), the cross domain (75)
// and holdingCondition.
class InconsistencyCondition : public Entity {
public:
    InconsistencyCondition();
    InconsistencyCondition(InconsistencyCondition const& source) : Entity(source) {}
    InconsistencyCondition& operator=(InconsistencyCondition const&) = delete;
};

class ResourceSharingViolationCondition : public InconsistencyCondition {
public:
    ResourceSharingViolationCondition();
    ResourceSharingViolationCondition(ResourceSharingViolationCondition const& source)
        : InconsistencyCondition(source) {}
    // 1 when the predicate (given u, 35) holds and around some resource or
    // operation of class 161 used in u every domain accepts that usage
    // item's co-engagement list.
    int Check(InstructionSetAllocation* u);
    // Check(F) for F = record->ReturnExtensionWithAlloc(e), F unbuilt: the
    // usage items of record (those that e's items merge into read with
    // theirs), then e's items of keys record lacks, merged by key, in F's
    // order; keys is record by key. Only for the predicate of the layer's
    // default (always true), which reads nothing.
    int CheckExtension(InstructionSetAllocation* record, const UsageItemKeys& keys, const ExtensionView& e);
    // Whether the condition's predicate is the layer's default.
    bool HasDefaultPredicate();

private:
    // The resource or operation that a usage item of that kind uses (an
    // operated object standing for its wrapped resource), when it is of
    // class c; null otherwise. Another kind of item ends the process.
    BasicEntity* Around(int kind, BasicEntity* used, int c);
    // Whether every domain of x (75) accepts the n lists, those of a usage
    // item around which the condition is checked.
    static bool Accepted(Entity* x, const ZA_CoengagedList* lists, int n);
};

class ActivityInconsistencyCondition : public InconsistencyCondition {
public:
    ActivityInconsistencyCondition();
    ActivityInconsistencyCondition(ActivityInconsistencyCondition const& source)
        : InconsistencyCondition(source) {}
    // 1 when the predicate (given a copy of resources, 36; the caller sets
    // 42 and 35) holds and every domain accepts resources. The domains are
    // asked even when the predicate said no.
    int Check(Tableau<BasicEntity*> const* resources);
};

// 135: elements of class 132; holdingCondition.
class ActivitiesResourcesInconsistentCommitment : public Entity {
public:
    ActivitiesResourcesInconsistentCommitment();
    ActivitiesResourcesInconsistentCommitment(ActivitiesResourcesInconsistentCommitment const& source)
        : Entity(source) {}
    // 1 when the predicate (given a, 42, and all, 35) holds and every
    // element answers 1: an activity condition on the resources and
    // operations of own (0 when a is not of its class), a sharing condition
    // on all. An element of another class is written of and answers 0.
    int Check(PrimitiveActivity* a, InstructionSetAllocation* own, InstructionSetAllocation* all);
};

// 136: entityIdAttribute (5, -9), binaryOperatorId (33, 6),
// acceptabilityThreshold (21, 0).
class OccurrenceDomain : public Entity {
public:
    OccurrenceDomain();
    OccurrenceDomain(OccurrenceDomain const& source) : Entity(source) {}
    // 1 when the number of distinct resources of the class counted (an
    // operated object counting as its wrapped resource) compares with the
    // threshold as the operator says.
    int CheckOnResourceList(Tableau<BasicEntity*> const* resources);
    // The same over co-engagement items: an item of the class counted or of
    // a class strictly below it adds its list; an item of a class strictly
    // below the operated object (105) adds the wrapped resources of the
    // class counted.
    int CheckOnCoengagementList(Tableau<BasicEntity*> items);
    // The same over n items read in place (the sharing conditions' check,
    // which gathers them for every usage item of a trial).
    int CheckOnCoengagementItems(BasicEntity* const* items, int n);
    // The same over n lists.
    int CheckOnLists(const ZA_CoengagedList* lists, int n);
    // Whether count compares with the threshold as the operator says.
    int Accepts(int count) const;
};

// 137: elements of class 136.
class OccurrenceCrossDomain : public Entity {
public:
    OccurrenceCrossDomain();
    OccurrenceCrossDomain(OccurrenceCrossDomain const& source) : Entity(source) {}
};

#endif
