#ifndef ZK_ENTITY_H
#define ZK_ENTITY_H

// Entity: the entity with attributes and methods, kind 2 of the kernel (class
// 2 "entity") and the base of every model or layer class whose instances
// carry behaviour of their own.
//
// A method is an entity method (owner kind ZK_ENTITY, Method.h) whose body is
// a plain function supplied by the model program; it is typed by its result
// (VoidEntityMethod ... EntityTabEntityMethod, and the three table results).
// Bodies are run by method id, so the method table is indexed as the
// attribute store is (MethodTable.h):
//   - mMethods holds the methods in order of addition, each object once;
//   - mMethodIndex, indexed by method id, gives the position in mMethods of
//     the method last added with that id, -9 where no method took the id; it
//     has one slot more than the largest id added.
// A lookup by id is two bounds-checked reads. An id beyond the index is a
// container index error (TabIndexOutOfRange); a -9 slot is a method the
// entity does not have (InexistantMethod, or 0 / null for the two queries).
//
// Invariants and ownership:
//   - every method of the table has owner kind ZK_ENTITY and names this
//     entity as its owner; the entity owns its methods and deletes them;
//   - a method added with an id the entity already maps takes the id over;
//     the earlier one stays in the table (found by name when it comes first,
//     deleted with the entity). A method added twice stays once and keeps its
//     own position.
//
// Nothing is virtual: the entity is deleted and copied as its kind
// (DeleteEntity, CopyEntity and CopyEntityOfKind of Teardown.h).

#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/engine/Method.h"
#include "platform/Tableau.h"

class Entity : public DescriptedEntity {
public:
    // --- construction and destruction ------------------------------------------
    // Class 2 (entity), kind 2, registered without output equipment, no
    // method. The derived class's constructor sets its own class, calls
    // AddInstanceToClass() and adds its descriptors and methods.
    Entity();
    // Copies: the DescriptedEntity part by the same form, then a copy of each
    // method (CopyMethod: same id, name, result type and body, copied
    // arguments) added in the source's table order, owned by the copy.
    Entity(Entity const& source);
    Entity(Entity const& source, int depth);
    Entity(Entity const& source, bool monitorFlag);
    Entity(Entity const& source, bool monitorFlag, int depth);
    Entity& operator=(Entity const&) = delete;
    // Deletes the methods, then the DescriptedEntity part. Components and
    // elements stay.
    ~Entity();

    // --- the method table ------------------------------------------------------------
    // Takes ownership of m and makes this entity its owner.
    // BadMethodTypeWhenAdd when m is not an entity method.
    void AddMethod(Method* m);
    // The method of that id: TabIndexOutOfRange ("Entity::GetMethod") beyond
    // the index, InexistantMethod for an id without a method.
    Method* GetMethod(int id) const;
    // 1 when a method has that id and a body; TabIndexOutOfRange
    // ("Entity::HasBody") beyond the index.
    int HasBody(int id) const;
    // The method of that id when it has a body, else null;
    // TabIndexOutOfRange ("Entity::GetMethodWithBody") beyond the index.
    Method* GetMethodWithBody(int id) const;
    // The first method, in table order, of that name; InexistantMethod with
    // the id -9 when none.
    Method* GetMethod(const char* name) const;
    // A copy of the table; the methods stay the entity's.
    Tableau<Method*> MethodTab() const { return mMethods; }

    // --- bodies ------------------------------------------------------------------------
    // The method of that id must have the result type of the body, else
    // BadMethodValueType ("assign ... body"). A null f leaves it without a
    // body. The bodies of the three table result types are assigned on the
    // method objects.
    void AssignBody(int id, void (*f)(EntityMethod*));
    void AssignBody(int id, bool (*f)(EntityMethod*));
    void AssignBody(int id, int (*f)(EntityMethod*));
    void AssignBody(int id, float (*f)(EntityMethod*));
    void AssignBody(int id, double (*f)(EntityMethod*));
    void AssignBody(int id, char* (*f)(EntityMethod*));
    void AssignBody(int id, BasicEntity* (*f)(EntityMethod*));
    void AssignBody(int id, Tableau<BasicEntity*>* (*f)(EntityMethod*));

    // --- arguments -----------------------------------------------------------------------
    // Hand the value to the method's SetArgValue (which finds the argument by
    // id and checks its type). The values stay set between runs.
    void SetIntArgValue(int id, int argumentId, int v);
    void SetFloatArgValue(int id, int argumentId, float v);
    void SetDoubleArgValue(int id, int argumentId, double v);
    void SetEntityArgValue(int id, int argumentId, BasicEntity* v);
    void SetEntityTabArgValue(int id, int argumentId, Tableau<BasicEntity*>* v);
    void SetStringArgValue(int id, int argumentId, const char* v);
    void SetIntTabArgValue(int id, int argumentId, Tableau<int>* v);
    void SetFloatTabArgValue(int id, int argumentId, Tableau<float>* v);
    void SetDoubleTabArgValue(int id, int argumentId, Tableau<double>* v);

    // --- execution -------------------------------------------------------------------------
    // Run the body of the method of that id with the method itself and
    // answer its result. The method must have the form's result type, else
    // BadMethodValueType ("exec ... method"); a method without a body ends
    // the run with MethodWithoutBody.
    void ExecVoidMethod(int id);
    bool ExecPredicate(int id);
    int ExecIntMethod(int id);
    float ExecFloatMethod(int id);
    double ExecDoubleMethod(int id);
    BasicEntity* ExecEntityMethod(int id);
    char* ExecStringMethod(int id);
    Tableau<BasicEntity*>* ExecEntityTabMethod(int id);
    Tableau<float>* ExecFloatTabMethod(int id);
    Tableau<int>* ExecIntTabMethod(int id);

private:
    // The method of that id seen as its typed class M, after the result-type
    // check (label op).
    template <class M>
    M* Typed(int id, const char* op) const;
    template <class M>
    void Assign(int id, typename M::Body f, const char* op);
    template <class M>
    typename M::Result Exec(int id, const char* op);
    // The slot of id in the index; TabIndexOutOfRange naming where beyond it.
    int Slot(int id, const char* where) const;
    // The copy constructors' common part, after the DescriptedEntity part.
    void CopyMethodsOf(Entity const& source);
    void InitMethodTables();

    Tableau<Method*> mMethods; // owned, in order of addition, each once
    Tableau<int> mMethodIndex; // by method id: position in mMethods, -9 for none
};

#endif
