#ifndef ZK_DESC_VALUE_SPEC_H
#define ZK_DESC_VALUE_SPEC_H

// Value specifications: a descriptor id, a sub-domain of values for that
// descriptor and a relational operator saying whether the wanted values lie
// inside the sub-domain (IN) or outside it (NOT_IN).
//
// They serve to select entities (IsInDomain on an entity), to draw a value
// for a new entity (GetValueInDomain) and as the domains of descriptors
// (IsOutOfDomain, which ignores the operator, and GetDomain).
//
// One base and five typed forms; nothing is virtual: the value type held in
// the base says which typed form an object is, and code holding a
// DescValueSpec switches on it. The int, float and double forms are one
// template over the value type; their real differences (float and double
// membership admits 1e-6 around each interval, int draws are discrete while
// float and double draws follow a decimal grid) stand out in the traits and
// in the two draw routines.
//
// Ownership:
//   - the class name is a private copy;
//   - a numeric form owns its interval table and the intervals in it: a copy
//     gets intervals of its own, the destructor deletes them;
//   - the string form owns the texts of its table. The texts handed to the
//     constructor with a value and to AddSubDomain(char*) are taken over
//     (allocated with malloc, strdup for instance) and freed with free(); a
//     copy copies every text;
//   - the entity form never owns its entities.
//
// Draws (GetValueInDomain) stay strictly inside what the domain admits: an IN
// draw lies in an interval, a NOT_IN draw in a gap between or around the
// intervals, never on an excluded bound nor within the float tolerance of
// one. They compute widths and gaps on 64 bits, always terminate, and a
// domain that admits nothing is reported (EmptyValueDomain).

#include "kernel/attributes/Interval.h"
#include "kernel/attributes/ValueTypeId.h"
#include "platform/Tableau.h"

class BasicEntity;
class DescriptedEntity;

enum RelationalOperator : int {
    NOT_IN = 0,
    IN = 1
};

class DescValueSpec {
public:
    // Class name "descValueSpec"; descriptor id -9 and operator IN until the
    // typed constructors or the setters give them.
    DescValueSpec();
    // Copies the class name only; the typed copies copy the rest.
    DescValueSpec(DescValueSpec const& source);
    ~DescValueSpec();
    DescValueSpec& operator=(DescValueSpec const&) = delete;

    char* ClassName() const { return mpClassName; }
    // Keeps a copy of the text; the previous one is freed.
    void ClassName(char const* name);
    int GetDescId() const { return mDescId; }
    void SetDescId(int id) { mDescId = id; }
    RelationalOperator GetRelationalOperator() const { return mOperator; }
    void SetRelationalOperator(RelationalOperator op) { mOperator = op; }
    ValueTypeId GetValueType() const { return mValueType; }
    void SetValueType(ValueTypeId type) { mValueType = type; }

    // Reads the value of e's descriptor of this id (without its monitor) and
    // answers whether it satisfies the value specification: membership as is under
    // IN, negated under any other operator. Dispatches on the value type.
    int IsInDomain(DescriptedEntity* e);

    static int getNbConst() { return _nbConst; }
    static int getNbDest() { return _nbDest; }
    static int _nbConst; // constructions, copies and typed forms included
    static int _nbDest;  // destructions

protected:
    // The operator as the draws and IsInDomain read it: IN, or outside.
    bool WantsInside() const { return mOperator == IN; }

private:
    char* mpClassName;           // owned copy
    int mDescId;                 // id of the constrained descriptor
    RelationalOperator mOperator; // IN or NOT_IN
    ValueTypeId mValueType;      // INT, FLOAT, DOUBLE, STRING or P_ENTITY
};

// What differs between the int, float and double forms.
struct IntValueSpecTraits {
    using Value = int;
    using Interval = IntInterval;
    static constexpr ValueTypeId kValueType = INT;
    static constexpr char const* kClassName = "DescIntValueSpec";
    // Exact bounds.
    static bool Found(Interval const& i, int v) { return i.low <= v && v <= i.high; }
    // Constructors that write no line of their own under "-M".
    static constexpr bool kQuietOperatorConstructor = false;
    static constexpr bool kQuietIdOperatorConstructor = false;
};

// Float and double membership admits 1e-6 around each interval, computed in
// double precision.
constexpr double Z_DOMAIN_TOLERANCE = 1e-6;

struct FloatValueSpecTraits {
    using Value = float;
    using Interval = FloatInterval;
    static constexpr ValueTypeId kValueType = FLOAT;
    static constexpr char const* kClassName = "DescFloatValueSpec";
    static bool Found(Interval const& i, float v)
    {
        return double(v) >= double(i.low) - Z_DOMAIN_TOLERANCE &&
               double(v) <= double(i.high) + Z_DOMAIN_TOLERANCE;
    }
    static constexpr bool kQuietOperatorConstructor = true;
    static constexpr bool kQuietIdOperatorConstructor = true;
};

struct DoubleValueSpecTraits {
    using Value = double;
    using Interval = DoubleInterval;
    static constexpr ValueTypeId kValueType = DOUBLE;
    static constexpr char const* kClassName = "DescDoubleValueSpec";
    static bool Found(Interval const& i, double v)
    {
        return v >= i.low - Z_DOMAIN_TOLERANCE && v <= i.high + Z_DOMAIN_TOLERANCE;
    }
    static constexpr bool kQuietOperatorConstructor = false;
    static constexpr bool kQuietIdOperatorConstructor = true;
};

// The int, float and double forms: a table of closed intervals.
template <class Traits>
class DescNumericValueSpec : public DescValueSpec {
public:
    using Value = typename Traits::Value;
    using Interval = typename Traits::Interval;

    DescNumericValueSpec();
    explicit DescNumericValueSpec(RelationalOperator op);
    DescNumericValueSpec(int descId, RelationalOperator op);
    // The single interval [v, v].
    DescNumericValueSpec(int descId, RelationalOperator op, Value v);
    // The single interval [low, high]; BadIntervalBounds when low > high.
    DescNumericValueSpec(int descId, RelationalOperator op, Value low, Value high);
    // Same id, operator and value type; intervals of its own with the same
    // bounds. Each specification owns its intervals and deletes them: shared
    // intervals would have no owner to delete them, and ReduceToDisjunction,
    // which widens an interval and deletes the ones it absorbs, would change
    // (and free) the domain of every copy.
    DescNumericValueSpec(DescNumericValueSpec const& source);
    // Deletes the intervals and their table.
    ~DescNumericValueSpec();
    DescNumericValueSpec& operator=(DescNumericValueSpec const&) = delete;

    // Appends [low, high].
    void AddSubDomain(Value low, Value high);
    // Inserts [low, high] before the first interval whose low bound is
    // strictly greater (last among equal low bounds), so that a table sorted
    // by low bound stays sorted.
    void InsertSubDomain(Value low, Value high);
    // Sorts the table by low bound.
    void SortOnLowBound();
    // Sorts the table and merges overlapping intervals, so that the table
    // holds disjoint intervals in increasing order; merged-away intervals are
    // deleted.
    void ReduceToDisjunction();
    // The interval table itself (not a copy); the value specification owns it.
    Tableau<Interval*>* GetDomain() const { return mpDomain; }

    // 1 when some interval holds v (float and double: within 1e-6), else 0.
    int IsFound(Value v) const;
    // The operator is ignored: 0 when v is found, 1 otherwise.
    int IsOutOfDomain(Value v) const { return IsFound(v) ? 0 : 1; }
    // Membership of e's descriptor value, negated unless the operator is IN.
    int IsInDomain(DescriptedEntity* e);
    // A value drawn inside the intervals (IN) or in a gap around them
    // (any other operator).
    Value GetValueInDomain();

private:
    void TraceConstruction(bool typedLine);

    Tableau<Interval*>* mpDomain; // owned, with the intervals it holds
};

using DescIntValueSpecBase = DescNumericValueSpec<IntValueSpecTraits>;
using DescFloatValueSpecBase = DescNumericValueSpec<FloatValueSpecTraits>;
using DescDoubleValueSpecBase = DescNumericValueSpec<DoubleValueSpecTraits>;

class DescIntValueSpec : public DescIntValueSpecBase {
public:
    using DescIntValueSpecBase::DescIntValueSpecBase;
    using DescIntValueSpecBase::AddSubDomain;
    using DescIntValueSpecBase::InsertSubDomain;
    // The int form alone takes single values, as the interval [v, v].
    void AddSubDomain(int v) { AddSubDomain(v, v); }
    void InsertSubDomain(int v) { InsertSubDomain(v, v); }
};

class DescFloatValueSpec : public DescFloatValueSpecBase {
public:
    using DescFloatValueSpecBase::DescFloatValueSpecBase;
};

class DescDoubleValueSpec : public DescDoubleValueSpecBase {
public:
    using DescDoubleValueSpecBase::DescDoubleValueSpecBase;
};

// The string form: a table of texts, owned.
class DescStringValueSpec : public DescValueSpec {
public:
    DescStringValueSpec();
    explicit DescStringValueSpec(RelationalOperator op);
    DescStringValueSpec(int descId, RelationalOperator op);
    // Takes s over (no copy); BadRelationalOperator when op is above 1.
    DescStringValueSpec(int descId, RelationalOperator op, char* s);
    // Copies every text.
    DescStringValueSpec(DescStringValueSpec const& source);
    // Frees every text.
    ~DescStringValueSpec();
    DescStringValueSpec& operator=(DescStringValueSpec const&) = delete;

    // Appends s, taken over (no copy).
    void AddSubDomain(char* s);
    // The table itself.
    Tableau<char*>* GetDomain() { return &mDomain; }

    int IsFound(char const* v) const;
    int IsOutOfDomain(char const* v) const { return IsFound(v) ? 0 : 1; }
    // Membership of e's text of this id (read without its monitor), negated
    // unless the operator is IN.
    int IsInDomain(DescriptedEntity* e);
    // IN: one of the texts, the pointer itself. NOT_IN: no text can be
    // drawn outside a list of texts; gives null.
    char* GetValueInDomain();

private:
    Tableau<char*> mDomain; // owned texts
};

// The entity form: a list of entities or a list of class ids.
class DescEntityValueSpec : public DescValueSpec {
public:
    DescEntityValueSpec();
    explicit DescEntityValueSpec(RelationalOperator op);
    DescEntityValueSpec(int descId, RelationalOperator op);
    // The list holding e; BadRelationalOperator when op is above 1.
    DescEntityValueSpec(int descId, RelationalOperator op, BasicEntity* e);
    // A list of class ids holding classId (none when it is negative);
    // BadRelationalOperator when op is above 1.
    DescEntityValueSpec(int descId, RelationalOperator op, int classId);
    DescEntityValueSpec(DescEntityValueSpec const& source);
    // Deletes no entity.
    ~DescEntityValueSpec();
    DescEntityValueSpec& operator=(DescEntityValueSpec const&) = delete;

    // Appends e to the entity list; UnAuthorizedEntitySubDomain on a list of
    // class ids.
    void AddSubDomain(BasicEntity* e);
    // Appends a class id; UnAuthorizedEntitySubDomain on a list of entities.
    void AddSubDomain(int classId);
    // Appends the entity of that instance name (GetNamedEntity);
    // UnfoundEntityBasedOnInstanceName when none bears it,
    // UnAuthorizedEntitySubDomain on a list of class ids.
    void AddSubDomain(const char* name);
    // The entity table itself.
    Tableau<BasicEntity*>* GetDomain() { return &mEntityDomain; }
    Tableau<int>* GetClassIdDomain() { return &mClassIdDomain; }
    int IsDomainAClass() const { return mIsDomainAClass; }

    int IsFound(BasicEntity* v) const;
    // 1 for a null v.
    int IsOutOfDomain(BasicEntity* v) const;
    // Membership of e's entity of this id (read without its monitor),
    // negated unless the operator is IN.
    int IsInDomain(DescriptedEntity* e);
    // IN: one of the listed entities. A list of class ids holds no entity to
    // draw, and NOT_IN has nothing to draw from: both give null.
    BasicEntity* GetValueInDomain();

private:
    int mIsDomainAClass;                 // 0 list of entities, 1 list of class ids
    Tableau<BasicEntity*> mEntityDomain; // borrowed entities
    Tableau<int> mClassIdDomain;         // class ids
};

// Nothing is virtual: code that holds value specifications of every type
// copies and deletes them through these, which pick the typed form from the
// value type (INT to P_ENTITY).
// A new copy made by the typed copy constructor; null for another type.
DescValueSpec* CopyDescValueSpec(DescValueSpec const* s);
// Deletes s as its typed form and answers true; a value specification of
// another type is left alone (false).
bool DeleteDescValueSpec(DescValueSpec* s);

#endif
