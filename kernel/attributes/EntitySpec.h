#ifndef ZK_ENTITY_SPEC_H
#define ZK_ENTITY_SPEC_H

// EntitySpec: a specification of entities of one reference class, either
// existing instances to select (RETURN_INSTANCES) or new entities to create
// (INSTANTIATE), all of them or at most a quantity (ALLENT or NFIRST),
// constrained by value specifications on their descriptors and by four
// replaceable methods:
//   51 selectorPredicate       (EntitySelector, bool: keep the candidate;
//                               arguments 41 candidate, 42 referent)
//   52 entityInstantiator      (EntityInstantiator, a new entity or null;
//                               43 class id, 42 referent)
//   53 entityListInstantiator  (EntityListInstantiator, the whole expansion;
//                               43 class id, 44 list size, 42 referent)
//   54 quantityEvaluator       (QuantityEvaluator, int: the maximum count;
//                               42 referent)
// Expand computes the set and keeps it as the expansion. Processes use a
// specification to find their entity; the activity layer develops its
// resource and operation specifications through them.
//
// Methods are indexed by id as in every method owner (MethodTable.h). A
// method's flag (AssignSelectorPredicate ...) says that the model gave it a
// body through the entity specification; a body given on the method itself
// (GetMethod(51)->AssignBody) leaves the flag 0. A flag whose method has no
// body counts as unset.
//
// Ownership:
//   - both names are private copies;
//   - the value specifications, the methods and the expansion table are
//     owned; the entities of the expansion and the referent are not;
//   - a copy copies each value specification by its value type, so that each
//     is deleted once, and starts with an empty expansion of its own.
//
// Every specification is listed in EntitySpec::mpInstanceTab, in creation
// order, from its construction to its destruction.

#include "kernel/engine/Method.h"
#include "platform/Tableau.h"

class BasicEntity;
class DescValueSpec;

enum QuantificatorId : int {
    NFIRST = 1, // at most a quantity
    ALLENT = 2  // all
};

enum EntitySpecMode : int {
    RETURN_INSTANCES = 1, // select existing instances
    INSTANTIATE = 2       // create entities
};

class EntitySpec {
public:
    using SelectorBody = bool (*)(EntitySpecMethod*);
    using InstantiatorBody = BasicEntity* (*)(EntitySpecMethod*);
    using ListInstantiatorBody = Tableau<BasicEntity*>* (*)(EntitySpecMethod*);
    using EvaluatorBody = int (*)(EntitySpecMethod*);

    // --- construction and destruction ----------------------------------------------
    // Own name "entitySpec", no reference class (-9, name ""),
    // RETURN_INSTANCES, ALLENT, quantity -9, no referent, the four methods
    // without bodies, flags 0, an empty expansion.
    EntitySpec();
    // The same on class classId, own name "".
    explicit EntitySpec(int classId);
    // RETURN_INSTANCES under q; BadQuantitySpecification when q is NFIRST,
    // the evaluator null and the quantity 0 or less. Both functions are
    // assigned (their flags set).
    EntitySpec(int classId, QuantificatorId q, int quantity, SelectorBody selector, EvaluatorBody evaluator,
               BasicEntity* referent);
    // INSTANTIATE under NFIRST; BadQuantitySpecification when q is not
    // NFIRST, or the evaluator is null and the quantity 0 or less.
    EntitySpec(int classId, QuantificatorId q, int quantity, InstantiatorBody instantiator,
               EvaluatorBody evaluator, BasicEntity* referent);
    EntitySpec(int classId, QuantificatorId q, int quantity, ListInstantiatorBody listInstantiator,
               EvaluatorBody evaluator, BasicEntity* referent);
    // Copies of the names, the settings and flags, of each value
    // specification (by value type) and of each method; an empty expansion.
    EntitySpec(EntitySpec const& source);
    EntitySpec& operator=(EntitySpec const&) = delete;
    // Deletes the methods, the value specifications and the expansion table
    // (not its entities) and leaves the instance table.
    ~EntitySpec();

    // --- names and settings ------------------------------------------------------------
    char* ClassName() const { return mpClassName; }
    // Keeps a copy; the old one is freed.
    void ClassName(const char* name);
    // The stored id, unresolved.
    int ReferenceClassId() const { return mReferenceClassId; }
    void ReferenceClassId(int k) { mReferenceClassId = k; }
    // The id, resolved from the reference name at the first use (and
    // stored); NoInformationForReferenceClass when it cannot be known.
    int GetReferenceClassId();
    char* ReferenceClassName() const { return mpReferenceClassName; }
    // Keeps a copy; the old one is freed.
    void ReferenceClassName(const char* name);
    EntitySpecMode GetMode() const { return mMode; }
    void SetMode(EntitySpecMode m) { mMode = m; }
    QuantificatorId GetQuantificatorId() const { return mQuantificatorId; }
    void SetQuantificatorId(QuantificatorId q) { mQuantificatorId = q; }
    int IntQuantity() const { return mQuantity; }
    void IntQuantity(int n) { mQuantity = n; }
    BasicEntity* ReferentEntity() const { return mpReferentEntity; }
    void ReferentEntity(BasicEntity* e) { mpReferentEntity = e; }
    // Appends a value specification, which the entity specification owns
    // from then on.
    void AddDescValueSpec(DescValueSpec* s);

    // --- methods ---------------------------------------------------------------------------
    // Give f as body to method 51, 52, 53 or 54 and set its flag.
    void AssignSelectorPredicate(SelectorBody f);
    void AssignEntityInstantiator(InstantiatorBody f);
    void AssignEntityListInstantiator(ListInstantiatorBody f);
    void AssignQuantityEvaluator(EvaluatorBody f);
    // Takes ownership of an entity-specification method (any other is
    // ignored) and indexes it by its id; adding it again indexes its own
    // position again.
    void AddMethod(Method* m);
    // The method of that id; TabIndexOutOfRange ("EntitySpec::GetMethod")
    // for an id without a method.
    Method* GetMethod(int id) const;
    // The first method of that name, or null.
    Method* GetMethod(const char* name) const;
    Tableau<Method*> MethodTab() const { return mMethods; }
    Tableau<int> DualMethodTab() const { return mMethodIndex; }
    // Run the body of the method of that id with its arguments as set
    // (TabIndexOutOfRange for an id without a method; MethodWithoutBody for
    // a method without a body).
    bool ExecCorePredicate(int id);
    int ExecIntCoreMethod(int id);
    BasicEntity* ExecEntityCoreMethod(int id);
    Tableau<BasicEntity*>* ExecEntityTabCoreMethod(int id);

    // --- expansion ---------------------------------------------------------------------------
    // Computes the expansion (see EntitySpec.cpp).
    void Expand();
    // Removes the engine-managed entities from the expansion, then answers
    // the expansion table itself (still this entity specification's).
    Tableau<BasicEntity*>* GetExpansion();
    // The number of entities of the expansion, without removal.
    int ExpandedTabSize() const { return mpExpansion->size(); }

    // --- registry --------------------------------------------------------------------------------
    // The i-th registered specification; TabIndexOutOfRange
    // ("EntitySpec::GetInstance") out of range.
    static EntitySpec* GetInstance(int i);
    static void AddInstance(EntitySpec* s);
    // InexistantInstance("EntitySpec::RemoveInstance") when s is not listed.
    static void RemoveInstance(EntitySpec* s);
    static Tableau<EntitySpec*> mpInstanceTab; // every live specification, in creation order
    static int mInstanceNumber;                // their count
    static int getNbConst() { return _nbConst; }
    static int getNbDest() { return _nbDest; }
    static int _nbConst; // constructions, copies included
    static int _nbDest;  // destructions

private:
    // The part shared by every constructor but the copy: settings, the four
    // methods, an empty expansion, registration.
    void Init(int classId, const char* ownName, EntitySpecMode mode, QuantificatorId q, int quantity,
              BasicEntity* referent);
    // The method of that id as its typed class (no check of the type).
    template <class M>
    M* MethodAt(int id, const char* where) const;
    template <class M>
    typename M::Result ExecCore(int id, const char* where);
    // Whether a flag is set and its method has a body.
    bool Assigned(int flag, int id) const;
    // The maximum count of an expansion.
    int MaximumCount();
    // The list instantiator's answer becomes the expansion.
    void TakeListAnswer(int classId, int maximum);
    void SelectInstances(int classId, int maximum);
    void CreateEntities(int classId, int maximum);
    // Stores values drawn from the value specifications in e's descriptors.
    void DrawValues(BasicEntity* e);

    int mReferenceClassId;              // -9 until set or resolved
    char* mpReferenceClassName;         // owned; "" unless set
    EntitySpecMode mMode;
    QuantificatorId mQuantificatorId;
    int mQuantity;                      // the fixed quantity, -9 when unset
    BasicEntity* mpReferentEntity;      // handed to every method as argument 42; not owned
    Tableau<DescValueSpec*> mDescValueSpecs; // owned; tested on candidates, drawn for new entities
    Tableau<BasicEntity*>* mpExpansion; // owned table (not its entities): the last Expand's result
    Tableau<Method*> mMethods;          // owned, in order of addition
    Tableau<int> mMethodIndex;          // by method id: position in mMethods, -9 for none
    char* mpClassName;                  // owned; this entity specification's own name
    int mSelectorAssigned;              // set by AssignSelectorPredicate
    int mInstantiatorAssigned;          // set by AssignEntityInstantiator
    int mListInstantiatorAssigned;      // set by AssignEntityListInstantiator
    int mQuantityEvaluatorAssigned;     // set by AssignQuantityEvaluator
};

#endif
