#ifndef ZA_OPERATED_OBJECT_H
#define ZA_OPERATED_OBJECT_H

// Operated objects (class 105 and below): single resources that stand for
// the entity an operation works on (resourceEntity, 89, as a rule a
// resource) and record how far the work on it has gone: entities, int and
// float quantities and proportions operated and not yet operated, and the
// operations that have finished with it (fullyOperatedBy, 173). Its
// availability is that of the resource it stands for (stored status, read
// without that resource's own rules).
//
// The method involvedEntities (128) has a body only in the operated resource
// (108) and the non-special operated object (109): the resource entity when
// it is an instance of the class asked, else its elements at any depth that
// are.
//
// The classes keep no instance table of their own (they are listed by their
// ancestors'); the objects are made by the development of operated-object
// specifications. Layout: Entity's (LayerClass.h).

#include "activity/resources/SingleResource.h"

// 105: the attributes listed above, isDestination (66), resourceEntityMemory
// (90); may be an element of an allocated operated-object set (53) or an
// allocated destination-object set (54).
class OperatedObject : public SingleDiscreteStateReusableResource {
public:
    OperatedObject();
    OperatedObject(OperatedObject const& source);

    // Null when op is in fullyOperatedBy, else this object.
    Entity* CurrentOperatedObject(Entity* op);
    // This object when it can still receive the capacity of id id, else
    // null: always when its resource is not a capacitated single; else, by
    // the kind of the resource's supplied capacity of that id, a stock with
    // room to put in above 0, an amount of 0 or more. A resource without
    // supply, or without that capacity, ends the run
    // (InexistantResourceCapacity).
    Entity* CurrentTransferDestination(int id);

    BasicEntity* GetInitialStateResourceEntity();
    void SetInitialStateResourceEntity(BasicEntity* e);
    void AddFullyOperatedBy(Entity* op);
    void RemoveFullyOperatedBy(Entity* op);
    int IsFullyOperatedBy(Entity* op);
    // Empty nonOperatedEntityList, then append the table's entities (all, or
    // the first n); the Add form appends without emptying.
    void SetNonOperatedEntities(Tableau<BasicEntity*>* t);
    void SetNonOperatedEntities(Tableau<BasicEntity*>* t, int n);
    void AddNonOperatedEntities(Tableau<BasicEntity*>* t, int n);
    // The attribute's own table, not a copy.
    Tableau<BasicEntity*>* GetNonOperatedEntities();
    int GetNonOperatedEntitiesNumber();
    void SetNonOperatedIntQuantity(int v);
    int GetNonOperatedIntQuantity();
    void SetOperatedIntQuantity(int v);
    int GetOperatedIntQuantity();
    void SetNonOperatedFloatQuantity(float v);
    float GetNonOperatedFloatQuantity();
    void SetOperatedFloatQuantity(float v);
    float GetOperatedFloatQuantity();
    void SetNonOperatedProportion(float v);
    float GetNonOperatedProportion();
    void SetOperatedProportion(float v);
    float GetOperatedProportion();
    // No behaviour.
    void SetSubOperatedObjects(Tableau<BasicEntity*>* t);
    Tableau<BasicEntity*>* GetSubOperatedObjects();
    // Not available: each writes its line and ends the process.
    [[noreturn]] void SetNonOperatedModelElemNumber(int n);
    [[noreturn]] int GetNonOperatedModelElemNumber();
    [[noreturn]] void SetOperatedModelElemNumber(int n);
    [[noreturn]] int GetOperatedModelElemNumber();
};

// 108: involvedEntities has its body.
class OperatedResource : public OperatedObject {
public:
    OperatedResource();
    OperatedResource(OperatedResource const& source);
};

// 109: involvedEntities has its body.
class NonSpecialOperatedObject : public OperatedObject {
public:
    NonSpecialOperatedObject();
    NonSpecialOperatedObject(NonSpecialOperatedObject const& source);
};

// The body of involvedEntities (128) of 108 and 109: a new table (the
// caller's) holding the resource entity alone when it is an instance of the
// class of argument 43, else its elements at any depth that are.
Tableau<BasicEntity*>* involvedEntities_Body(EntityMethod* m);

#endif
