#ifndef ZK_ITERATED_ACTIONS_H
#define ZK_ITERATED_ACTIONS_H

// The records of the structure file's actions, and their execution.
//
// The structure parser turns each statement into a record and executes it:
// a plain statement at once (ExecuteIteratedAction), a FOR loop as a tree of
// records under one ExternEntityIterationSpec, executed once
// (execActionList) and then deleted with its tree.
//
// Every record starts with its action type, by which it is executed and
// deleted (nothing is virtual):
//
//   type  record                            effect
//   0     ExternEntityAdditionSpec          create an entity; it becomes the current container
//   1     ExternEndEntityAdditionSpec       pop the container stack
//   2     ExternEntityAdditionSpec          create an entity, plug it as a component of the
//                                           current container; it becomes the current container
//   3     ExternEntityAdditionSpec          the same as an element
//   4     ExternEntityDescAffectationSpec   give a descriptor of the current container a value
//   5     ExternEntityIterationSpec         a nested loop
//   6, 7  ExternEntityPlugSpec              nothing
//   8     ExternBodyAffectationSpec         give a BOOLEAN method of the current container a body
//
// Shared with the caller, never owned here: the container stack (its front
// is the current container) and the iterator table, indexed by loop slot.
// Each loop writes its iterator at its own slot only and its records read
// only that slot.
//
// Errors: an action that cannot be done writes its reason into gErrorString
// (empty: no error) and the record into gErrorAction, and stops its loop and
// every enclosing one; nothing done before is undone and the run goes on.
// The caller empties gErrorString before and reads it after. Besides the
// factory's refusals, an action refuses what the kernel would end the run
// on: a component without a free slot of its class, an element its set does
// not take, a predicate body for a method the entity does not hold as a
// predicate.
//
// Texts from the structure file have any length: the composed instance name
// and the string value followed by the iterator are built to their full
// length; gIterString keeps the first 49 characters of the latter.
//
// Traces (standard output, ISO-8859-1) under g_ZK_TraceParsingS; addresses
// are written by their low 32 bits. Constructions and destructions of every
// record are counted and traced under g_ZK_TraceNewDelMode.

#include <string>
#include <vector>

#include "Liste.h"
#include "Tableau.h"

class Entity;
class EntityMethod;
class EntitySpec;

// The reason why the last execution stopped; empty when it did not.
extern char gErrorString[100];
// The last string value followed by the iterator, cut to 49 characters.
extern char gIterString[50];
class ExternEntityIteratedActionSpec;
// The record whose execution wrote gErrorString (null when empty).
extern const ExternEntityIteratedActionSpec* gErrorAction;

class ExternEntityIteratedActionSpec {
public:
    // Type -9 until the parser sets it (the loop's constructor sets 5).
    ExternEntityIteratedActionSpec();
    ~ExternEntityIteratedActionSpec();
    ExternEntityIteratedActionSpec(const ExternEntityIteratedActionSpec&) = delete;
    ExternEntityIteratedActionSpec& operator=(const ExternEntityIteratedActionSpec&) = delete;

    int GetActionType() const { return mActionType; }
    void SetActionType(int type) { mActionType = type; }

    static int getNbConst() { return _nbConst; }
    static int getNbDest() { return _nbDest; }
    static int _nbConst; // constructions of any record
    static int _nbDest;  // destructions of any record

protected:
    int mActionType; // the table above; deletion and execution go by it
};

// Types 0, 2, 3.
class ExternEntityAdditionSpec : public ExternEntityIteratedActionSpec {
public:
    // Both names "", no append flag.
    ExternEntityAdditionSpec();
    ~ExternEntityAdditionSpec();

    // Each replaces its text by a copy.
    void SetClassName(const char* name);
    void SetInstanceName(const char* name);
    char* GetClassName() const { return mpClassName; }
    char* GetInstanceName() const { return mpInstanceName; }
    // Set: the entity is named the instance name followed by the iterator.
    bool mAppendIterator = false;

private:
    char* mpClassName;    // owned
    char* mpInstanceName; // owned; "" leaves the factory's name
};

// Type 1.
class ExternEndEntityAdditionSpec : public ExternEntityIteratedActionSpec {
};

// Types 6 and 7: recorded and deleted, no effect.
class ExternEntityPlugSpec : public ExternEntityIteratedActionSpec {
};

// Type 4: the value by kind (see ExecuteIteratedAction).
class ExternEntityDescAffectationSpec : public ExternEntityIteratedActionSpec {
public:
    // Not dynamic, kind VOID, texts "", numbers 0, no class name nor entity
    // specification.
    ExternEntityDescAffectationSpec();
    // Frees the descriptor name and the string value only.
    ~ExternEntityDescAffectationSpec();

    // Each replaces its text by a copy.
    void SetDescriptorName(const char* name);
    void SetStringValue(const char* value);
    char* GetDescriptorName() const { return mpDescriptorName; }
    char* GetStringValue() const { return mpStringValue; }

    int mDynamic = 0;          // non-zero: the value is the loop's iterator
    int mValueKind;            // ValueTypeId of the value given
    int mIntValue = 0;         // INT, INT_TAB; lower bound of an INTDOMAIN interval
    int mSecondIntValue = 0;   // upper bound of an INTDOMAIN interval
    double mRealValue = 0.0;   // DOUBLE, FLOAT_TAB
    const char* mpClassName;   // borrowed (the parser's): class of the entity made for P_ENTITY, ENTITY_TAB
    EntitySpec* mpEntitySpec;  // borrowed: the P_ENTITYSPEC value

private:
    char* mpDescriptorName; // owned
    char* mpStringValue;    // owned
};

// Type 8.
class ExternBodyAffectationSpec : public ExternEntityIteratedActionSpec {
public:
    // Body kind VOID, method name "", no body.
    ExternBodyAffectationSpec();
    ~ExternBodyAffectationSpec();

    // Replaces the name by a copy.
    void SetMethodName(const char* name);
    char* GetMethodName() const { return mpMethodName; }

    int mBodyKind;                              // result type; only BOOLEAN assigns a body
    bool (*mpPredicateBody)(EntityMethod*);      // the body of a BOOLEAN method

private:
    char* mpMethodName; // owned
};

// Type 5: a loop over first..last (both included) with its block.
class ExternEntityIterationSpec : public ExternEntityIteratedActionSpec {
public:
    // level: nesting level, shown in traces; slot: the iterator's position
    // in the iterator table. The block is empty.
    ExternEntityIterationSpec(int level, int slot, int first, int last);
    // Deletes every record of the block as its type (loops recursively; a
    // record of an unknown type is left alone), then the block.
    ~ExternEntityIterationSpec();

    // Appends a to the block and takes it over.
    void addAction(ExternEntityIteratedActionSpec* a);
    // Runs the block once per iterator value on the stack and table given;
    // stops at the first error (gErrorString), nested loops included.
    void execActionList(Liste<Entity*>* stack, Tableau<int>* iterators);

    int GetLevel() const { return mLevel; }
    int GetSlot() const { return mSlot; }
    int GetFirst() const { return mFirst; }
    int GetLast() const { return mLast; }
    const Liste<ExternEntityIteratedActionSpec*>& Actions() const { return *mpActions; }

private:
    int mLevel;
    int mSlot;
    int mFirst;
    int mLast;
    Liste<ExternEntityIteratedActionSpec*>* mpActions; // owned, with its records
};

// Executes one record of a block of loop level level on the stack, the
// iterator being the one of the table at slot (plain statements outside any
// loop give no table and no slot: a dynamic value cannot be resolved). False
// when the record wrote gErrorString, which stops the block.
bool ExecuteIteratedAction(ExternEntityIteratedActionSpec* a, Liste<Entity*>* stack, Tableau<int>* iterators,
                           int slot, int level);

// Deletes a record of any type as its type; an unknown type is left alone.
void DeleteIteratedAction(ExternEntityIteratedActionSpec* a);

// Under "-Warn", an action that gives an entity a name already given to an
// entity of its class (a lookup by class and name answers the first only)
// leaves a warning, which the structure parser writes at the statement's
// line. A structure file starts with no name given and no warning.
struct StructureWarning {
    const ExternEntityIteratedActionSpec* action; // the record that named the entity
    std::string text;                             // what is wrong, in French
};
void ForgetStructureNames();
// The warnings left since the last call, oldest first.
std::vector<StructureWarning> TakeStructureWarnings();

// Trace of the container stack, from its front.
void DisplayContainerEntityList(Liste<Entity*>* stack);

#endif
