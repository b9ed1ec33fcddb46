#ifndef ZA_SPECIFICATIONS_H
#define ZA_SPECIFICATIONS_H

// Specifications: what a primitive activity needs, held by the activity in
// its attributes 209 (operated objects), 215 (operation) and 216
// (performers); a transfer activity holds a second operated-object
// specification for its destinations (162). Each class is a plain kernel
// entity whose data are attributes addressed by fixed ids, added by its
// constructor in this order ("p" private):
//   61 OperatedObjectSpecification: 73, 35, 97, 96, 42p, 66p, 167, 168,
//      169, 218, 163p, 192p, 154p;
//   62 OperationSpecification: 42p, 163, 228p, 154p, 224, 213, 214;
//   63 PerformerSpecification: 80, 35, 97, 96, 42p, 167, 168, 218, 163p,
//      154p;
//   64 OperationResourceSpecification: 91, 35, 97, 96, 84, 42p, 167, 168,
//      218.
// Monitors: the reference class id and name (167, 168) kept in step on 61,
// 63 and 64; the referent entity (169) handed to the entity specification
// (73) on 61; the operation class id and name (213, 214) kept in step on 62.
//
// Ownership: the activity owns its specifications (PrimitiveActivity::
// DeleteSpecifications); a specification owns the allocated sets of its
// developed list (163) and the operated objects of its list to operate
// (192). activityContainerList (154) lists the activities that hold it,
// filled by the activities' monitors; more than one is warned of. The
// entity specifications of 73, 80 and 91 belong to the kernel's registry of
// entity specifications.
//
// The classes add no data member and no destructor: they are deleted as
// kernel entities (C_DeleteEntity).
//
// Developments (the allocation search calls them; the caller clears
// developmentFailure, 42, first and reads it after): each turns the
// candidates (the pre-expanded list, else the expansion of the entity
// specification) into alternatives by the selection mode (97; the count n
// in 96) and, on 61 and 63, the continuation mode (35). A development that
// finds no alternative sets 42 to 1 and leaves an empty result; nothing
// sets it back to 0. The mode rules are shared (SelectionModes.h); the
// classes differ by what they screen (resources only, performers minus the
// single's exclusions), what they delete (unavailable non-permanent
// candidates, unused wrappers), the scaling of counts by performer power
// (64) and the wrapping of objects (61).

#include "activity/registry/Enumerations.h"
#include "kernel/attributes/Entity.h"

class EntitySpec;
class Operation;
class PrimitiveActivity;
class SingleInstructionSet;
class TransferInformation;

// Class symbols.
enum ZA_SpecificationClass : int {
    ZA_OPERATED_OBJECT_SPECIFICATION = 61,
    ZA_OPERATION_SPECIFICATION = 62,
    ZA_PERFORMER_SPECIFICATION = 63,
    ZA_OPERATION_RESOURCE_SPECIFICATION = 64
};

// Attribute ids of the specifications.
enum ZA_SpecificationAttribute : int {
    ZA_CONTINUATION_MODE = 35,
    ZA_DEVELOPMENT_FAILURE = 42,
    ZA_IS_DESTINATION = 66,
    ZA_OBJECT_ENTITY_SPEC = 73,
    ZA_PERFORMER_ENTITY_SPEC = 80,
    ZA_PROPORTIONALITY_MODE = 84,
    ZA_RESOURCE_ENTITY_MEMORY = 90,
    ZA_RESOURCE_ENTITY_SPEC = 91,
    ZA_SELECTOR_FCT_ARG = 96,
    ZA_SELECTOR_FCT_ID = 97,
    ZA_ACTIVITY_CONTAINER_LIST = 154,
    ZA_DEVELOPPED_LIST = 163,
    ZA_REFERENCE_CLASS_ID = 167,
    ZA_REFERENCE_CLASS_NAME = 168,
    ZA_REFERENT_ENTITY = 169,
    ZA_LIST_TO_OPERATE = 192,
    ZA_SPEC_OPERATION_CLASS_ID = 213,
    ZA_SPEC_OPERATION_CLASS_NAME = 214,
    ZA_SPEC_PRE_EXPANDED_LIST = 218,
    ZA_REQUIRED_RESOURCES = 224,
    ZA_SPEC_SPECIFIED_OPERATION = 228
};

class OperatedObjectSpecification : public Entity {
public:
    // Under "-M" "\n+construction de l'OperatedObjectSpecification " and the
    // address first, "\n+fin construction de l'OperatedObjectSpecification ",
    // the address and a line break last.
    OperatedObjectSpecification();
    OperatedObjectSpecification(const OperatedObjectSpecification&) = delete;
    OperatedObjectSpecification& operator=(const OperatedObjectSpecification&) = delete;
    // 1 when the selection mode is ANYONE or SETS with a positive count.
    int ImpliesNonVoidDeveloppedList() const;

    // Replaces the developed list by the alternatives for activity
    // (sourceSet: the source alternative a transfer's destination extends,
    // else null). SAME_PREVIOUS_ENTITIES screens the previous sets again;
    // otherwise the candidates are taken in order, resources only when
    // available (ALL stops at the first that is not), each represented by an
    // operated object: itself when it is one, else a wrapper (a resource's
    // previous wrapper is copied, another entity's is kept). A candidate whose
    // anonymous int attribute is below -98 is passed over. On a transfer
    // activity the transfer builders below replace the plain ones (the
    // destination ones when isDestination is set); a transfer without
    // transfer information, or a source whose activity has no destination
    // specification (162), ends the process naming the activity. Wrappers
    // that end in no set and old resource wrappers that nothing holds any
    // more are deleted.
    void Develop(PrimitiveActivity* activity, BasicEntity* sourceSet);
    // The builders: new tables (the caller's) of new allocated operated-object
    // sets (53); the failure flag is set when a mode that needs a set has
    // none.
    Tableau<BasicEntity*>* MakeDisjunctionByANYONE(Tableau<BasicEntity*>* candidates, int n);
    Tableau<BasicEntity*>* MakeDisjunctionByMAX(Tableau<BasicEntity*>* candidates);
    Tableau<BasicEntity*>* MakeDisjunctionByALL(Tableau<BasicEntity*>* candidates);
    Tableau<BasicEntity*>* MakeDisjunctionByDISJ(Tableau<BasicEntity*>* candidates);
    Tableau<BasicEntity*>* MakeDisjunctionBySETS(Tableau<BasicEntity*>* candidates, int n);

    // The builders of a transfer activity's alternatives: the same kinds of
    // sets, kept only when their objects can give (sources), respectively
    // receive (destinations), ti's quantity. capacitated: the reference
    // class descends from 98 or 86.
    // A source set is tested against its own demand: the capacity test when
    // capacitated, else the element test. Kept: ANYONE the first passing
    // n-subset alone; MAX and ALL the whole table when it passes; DISJ each
    // candidate alone, tested from the last, kept in candidate order; SETS
    // the spread sets that pass, in the order tested (the reverse of
    // DispatchToSets').
    // A destination set is tested, only when capacitated, against a copy of
    // the one demand of moving into it what sourceSet's objects give
    // (activity is not read); not capacitated, ANYONE keeps the first
    // n-subset and the others every set their mode builds.
    // No set kept: the failure flag (42) is set. The builders delete no
    // candidate: the development deletes the wrappers it made that end in no
    // kept set and that nothing holds.
    Tableau<BasicEntity*>* MakeSourceDisjunctionByANYONE(Tableau<BasicEntity*>* candidates, int n, bool capacitated,
                                                         TransferInformation* ti);
    Tableau<BasicEntity*>* MakeSourceDisjunctionByMAX(Tableau<BasicEntity*>* candidates, bool capacitated,
                                                      TransferInformation* ti);
    Tableau<BasicEntity*>* MakeSourceDisjunctionByALL(Tableau<BasicEntity*>* candidates, bool capacitated,
                                                      TransferInformation* ti);
    Tableau<BasicEntity*>* MakeSourceDisjunctionByDISJ(Tableau<BasicEntity*>* candidates, bool capacitated,
                                                       TransferInformation* ti);
    Tableau<BasicEntity*>* MakeSourceDisjunctionBySETS(Tableau<BasicEntity*>* candidates, int n, bool capacitated,
                                                       TransferInformation* ti);
    Tableau<BasicEntity*>* MakeDestDisjunctionByANYONE(PrimitiveActivity* activity, Tableau<BasicEntity*>* candidates,
                                                       int n, bool capacitated, TransferInformation* ti,
                                                       BasicEntity* sourceSet);
    Tableau<BasicEntity*>* MakeDestDisjunctionByMAX(PrimitiveActivity* activity, Tableau<BasicEntity*>* candidates,
                                                    bool capacitated, TransferInformation* ti, BasicEntity* sourceSet);
    Tableau<BasicEntity*>* MakeDestDisjunctionByALL(PrimitiveActivity* activity, Tableau<BasicEntity*>* candidates,
                                                    bool capacitated, TransferInformation* ti, BasicEntity* sourceSet);
    Tableau<BasicEntity*>* MakeDestDisjunctionByDISJ(PrimitiveActivity* activity, Tableau<BasicEntity*>* candidates,
                                                     bool capacitated, TransferInformation* ti, BasicEntity* sourceSet);
    Tableau<BasicEntity*>* MakeDestDisjunctionBySETS(PrimitiveActivity* activity, Tableau<BasicEntity*>* candidates,
                                                     int n, bool capacitated, TransferInformation* ti,
                                                     BasicEntity* sourceSet);

    // Over the list to operate, in order: the first object that op has not
    // fully operated; null when none.
    BasicEntity* CurrentOperatedObject(Operation* op);
    // Over the list to operate, in order: the first object whose resource
    // can still receive in the capacity capacityId; null when none.
    BasicEntity* CurrentTransferDestination(int capacityId);
    // The list to operate itself (the attribute's table, not a copy).
    Tableau<BasicEntity*>* GetOperatedObjectList();
};

class OperationResourceSpecification;

class OperationSpecification : public Entity {
public:
    // Under "-M" "\n+Construction de l'OperationSpecification " and the
    // address.
    OperationSpecification();
    // The kernel's entity copy: the same attributes and values, the
    // specified operation and the requirements shared with the source.
    OperationSpecification(const OperationSpecification& source);
    OperationSpecification& operator=(const OperationSpecification&) = delete;
    // operationClassId when it is 0 or more; otherwise the symbol of
    // operationClassName, stored in operationClassId (so the name is looked
    // up once). No usable class (no name, or a name no class bears) is the
    // fatal NoInformationForOperationClass.
    int GetOperationClassId();

    // Gives the activity that holds this operation specification its operation: one
    // already specified is detached from its allocated operation sets and
    // relinked; otherwise a new operation of the class is made through the
    // model's factory (by name when one is set, else by id), and takes the
    // name, step and speed of the operation this operation specification was given,
    // if any (an iterated activity's later rounds). Several
    // holders are warned of and served none; a transfer activity accepts
    // only an operation or a transfer operation class (else
    // TransferActivityAssignedWithNotTransferOperation).
    void DevelopOperation();
    // Develops every requirement of the specified operation's
    // requiredResources for the performers, and replaces the developed list
    // by one allocated operation-resource set per combination (the earlier
    // requirement's resources first). A requirement that fails sets this
    // specification's failure flag and leaves the list empty. Nothing
    // without a specified operation.
    void DevelopResourceSpecList(Tableau<BasicEntity*>* performers);
    // One requirement: a new table (the caller's) of new allocated
    // operation-resource sets, one per candidate table; empty, with the
    // failure flag set, when the requirement fails.
    Tableau<BasicEntity*>* DevelopResourceSpec(OperationResourceSpecification* requirement,
                                               Tableau<BasicEntity*>* performers);
    // 1 when the specified operation has a non-empty requiredResources.
    int ExistsOperationResourceRequisition();
    // 1 when a requirement of the specified operation selects ANYONE or SETS
    // with a positive count.
    int ImpliesNonVoidDeveloppedList();
};

class PerformerSpecification : public Entity {
public:
    // Under "-M" "\n+Construction de la PerformerSpecification " and the
    // instance name, once the class is set.
    PerformerSpecification();
    PerformerSpecification(const PerformerSpecification&) = delete;
    PerformerSpecification& operator=(const PerformerSpecification&) = delete;
    // 1 when the selection mode is ANYONE or SETS with a positive count.
    int ImpliesNonVoidDeveloppedList() const;

    // Replaces the developed list by the performer alternatives for single,
    // without the performers of its exclusion list. SAME_PREVIOUS_ENTITIES
    // and EXACTLY_SAME screen the previous sets again (a failed screening
    // keeps them; EXACTLY_SAME keeps them on success too);
    // SAME_FIRST_ENTITIES ends the process. The candidates are scanned from
    // the last: an unavailable one is deleted when not permanent, and under
    // ALL the scan stops there.
    void Develop(SingleInstructionSet* single);
    // The builders: new tables (the caller's) of new allocated performer
    // sets (56).
    Tableau<BasicEntity*>* MakeDisjunctionByANYONE(Tableau<BasicEntity*>* performers, int n);
    Tableau<BasicEntity*>* MakeDisjunctionByMAX(Tableau<BasicEntity*>* performers);
    Tableau<BasicEntity*>* MakeDisjunctionByALL(Tableau<BasicEntity*>* performers);
    Tableau<BasicEntity*>* MakeDisjunctionByDISJ(Tableau<BasicEntity*>* performers);
    Tableau<BasicEntity*>* MakeDisjunctionBySETS(Tableau<BasicEntity*>* performers, int n);
};

class OperationResourceSpecification : public Entity {
public:
    // Under "-M" "\n+Construction de l'OperationResourceSpecification" and
    // the address, without a blank.
    OperationResourceSpecification();
    OperationResourceSpecification(const OperationResourceSpecification&) = delete;
    OperationResourceSpecification& operator=(const OperationResourceSpecification&) = delete;

    // The candidate tables (new, the caller's) for one performer
    // alternative. The total power P of the performers (single precision,
    // in order; a member does not count again after an aggregate that
    // holds it) scales the counts of ANYONE, DISJ and SETS in PROPORTIONAL
    // mode; PROPORTIONAL MAX or ALL is fatal (BadProportionalityMode).
    // Unavailable non-permanent candidates are deleted. op becomes the
    // entity specification's referent.
    Tableau<Tableau<BasicEntity*>*>* ReturnDevelopment(Tableau<BasicEntity*>* performers, Operation* op);
    // The builders: new tables of new candidate tables.
    Tableau<Tableau<BasicEntity*>*>* MakeDisjunctionByANYONE(Tableau<BasicEntity*>* resources, int n);
    Tableau<Tableau<BasicEntity*>*>* MakeDisjunctionByMAX(Tableau<BasicEntity*>* resources);
    Tableau<Tableau<BasicEntity*>*>* MakeDisjunctionByALL(Tableau<BasicEntity*>* resources);
    Tableau<Tableau<BasicEntity*>*>* MakeDisjunctionByDISJ(Tableau<BasicEntity*>* resources, int k);
    Tableau<Tableau<BasicEntity*>*>* MakeDisjunctionBySETS(Tableau<BasicEntity*>* resources, int n);
};

// Gives spec, the entity specification of a performer or operation-resource
// specification, its reference class: that resource specification's id (167) and
// name (168) when the id is set, else spec's own id, which noInformation
// reports when below 3. A heterogeneous aggregate class cannot be
// instantiated for an allocation (a fatal report).
void SetResourceReferenceClass(Entity* specification, EntitySpec* spec, void (*noInformation)(Entity*));

// Selection mode (97) of a specification of class 61, 63 or 64.
inline int SelectionModeOf(BasicEntity* spec) { return static_cast<Entity*>(spec)->GetIntConstValue(ZA_SELECTOR_FCT_ID); }

// Forgets what every operation specification's given operation said: a new
// installation's specifications may come at the addresses, and with the
// instance numbers, of an earlier installation's.
void ZA_ForgetGivenOperations();

#endif
