#ifndef ZK_PARAMETER_H
#define ZK_PARAMETER_H

// Run parameters: named, typed values that a model reads instead of
// constants. The parameter file creates them (CreateParameter), model code
// reads them by key, a design of experiments changes them between runs, and
// the text writers copy them into the head of their tables.
//
// A parameter is keyed by two texts, an entity class name and a descriptor
// name, compared exactly and case-sensitively; the key is only text (no class
// or descriptor of that name needs to exist). An optional group gathers the
// parameters that are reported together.
//
// Registry: Parameter::mpInstanceTab lists the registered parameters in order
// of creation; every lookup scans it from the oldest entry and stops at the
// first match, so of two parameters with the same key (and type) the older
// shadows the newer. Nothing prevents such duplicates.
//
// Ownership: a parameter owns its three texts and frees them (free) when it
// is deleted. Constructors and setters take over the pointer they are given
// without copying it, so callers hand over malloc'ed texts; a setter does
// not free the text it replaces. CreateParameter copies the texts it is
// given. A string parameter owns a copy of its value; a date parameter owns
// its Date (operator new), taken over by SetValue.
//
// No virtual functions: the value type code tells the kind, and
// DeleteParameters deletes each parameter as its kind.

#include "kernel/attributes/ValueTypeId.h"
#include "kernel/io/UnifiedValue.h"
#include "platform/Tableau.h"

struct Date;
struct tm;

class Parameter {
public:
    // --- construction ------------------------------------------------------------
    // The three texts null; not registered (CreateParameter registers).
    Parameter();
    // Frees the three texts.
    ~Parameter();
    Parameter(const Parameter&) = delete;
    Parameter& operator=(const Parameter&) = delete;

    // --- key and group (setters take the pointer over) -----------------------------
    char* EntityClassName() const { return mpEntityClassName; }
    void EntityClassName(char* name) { mpEntityClassName = name; }
    char* DescriptorName() const { return mpDescriptorName; }
    void DescriptorName(char* name) { mpDescriptorName = name; }
    char* Group() const { return mpGroup; }
    void Group(char* group) { mpGroup = group; }
    ValueTypeId ValueType() const { return mValueType; }
    void ValueType(ValueTypeId type) { mValueType = type; }

    // --- registry ------------------------------------------------------------------
    // Appends p to the registry and counts it.
    static void AddInstance(Parameter* p);
    static int getNbConst() { return _nbConst; }
    static int getNbDest() { return _nbDest; }

    static Tableau<Parameter*> mpInstanceTab; // registered parameters, oldest first
    static int mInstanceNumber;               // parameters registered since the start; never decreases
    static int _nbConst;                      // constructions, for the memory report
    static int _nbDest;                       // destructions, for the memory report

protected:
    // The kinds' constructor: the value type and the three texts (taken over).
    Parameter(ValueTypeId type, char* className, char* descName, char* group);

private:
    ValueTypeId mValueType;   // VOID (0) date, INT, DOUBLE or STRING; -9 for a plain parameter
    char* mpEntityClassName;  // owned; first part of the key
    char* mpDescriptorName;   // owned; second part of the key
    char* mpGroup;            // owned; null when the parameter has no group
};

// One kind of parameter: its value type code and the value it stores. The two
// constructors of every kind (with and without group) are written here once.
template <class Stored, ValueTypeId Type>
class TypedParameter : public Parameter {
public:
    TypedParameter(char* className, char* descName) : Parameter(Type, className, descName, nullptr) {}
    TypedParameter(char* className, char* descName, char* group) : Parameter(Type, className, descName, group) {}

protected:
    Stored mValue{}; // the kind's value
};

class IntParameter : public TypedParameter<int, INT> {
public:
    using TypedParameter::TypedParameter;
    void SetValue(int value) { mValue = value; }
    int GetIntValue() const { return mValue; }
};

class RealParameter : public TypedParameter<double, DOUBLE> {
public:
    using TypedParameter::TypedParameter;
    void SetValue(double value) { mValue = value; }
    double GetRealValue() const { return mValue; }
};

// The value is an owned copy, "" at construction.
class StringParameter : public TypedParameter<char*, STRING> {
public:
    StringParameter(char* className, char* descName);
    StringParameter(char* className, char* descName, char* group);
    ~StringParameter();
    // Frees the old text and stores a copy of value.
    void SetValue(const char* value);
    // The stored text, not a copy.
    char* GetStringValue() const { return mValue; }
};

// The value is an owned Date, null until SetValue.
class DateParameter : public TypedParameter<Date*, VOID> {
public:
    using TypedParameter::TypedParameter;
    ~DateParameter();
    // Takes date over (the old date is not deleted).
    void SetValue(Date* date) { mValue = date; }
    Date* GetDateValue() const { return mValue; }
    // A new tm of the date, normalised by mktime; the caller deletes it.
    tm* GetTmValue() const;
    // The clock value of the date in the current simulation; a date before
    // its beginning gives the BadDate warning (under "-Warn") and -9.
    int GetClockValue() const;
    // The day of the year, 0 for 1 January.
    int GetJulianDayValue() const;
};

// --- creation by the parameter parser ---------------------------------------------
// Copies the texts (the group too, when not null), builds the parameter of
// that type with the matching member of value and registers it: VOID (0)
// takes the Date over, INT the int, DOUBLE the double, STRING a copy of the
// text. Any other type creates nothing and reports nothing.
void CreateParameter(ValueTypeId type, const char* className, const char* descName, UnifiedValue value);
void CreateParameter(ValueTypeId type, const char* className, const char* descName, UnifiedValue value,
                     const char* group);

// --- lookup by key (the oldest match wins) --------------------------------------
// Any type; none: InexistantParameter.
Parameter* GetParameter(const char* className, const char* descName);
// Typed: entries of another type are skipped; none: InexistantTypedParameter
// with the type's word ("entier", "réel", "chaîne de caractères", "date" or
// "Date") and the operation ("get value", "get clock", "get jDay").
int GetIntParameterValue(const char* className, const char* descName);
double GetRealParameterValue(const char* className, const char* descName);
// The stored text, not a copy.
char* GetStringParameterValue(const char* className, const char* descName);
// The stored Date, not a copy.
Date* GetDateParameterValue(const char* className, const char* descName);
// A new tm; the caller deletes it.
tm* GetTmParameterValue(const char* className, const char* descName);
// A date before the simulation's beginning: BadDateParameterValue.
int GetClockParameterValue(const char* className, const char* descName);
int GetJulianDayParameterValue(const char* className, const char* descName);

// Change the first parameter of the key and type ("set value").
void SetIntParameterValue(const char* className, const char* descName, int value);
void SetRealParameterValue(const char* className, const char* descName, double value);
// Stores a copy of value.
void SetStringParameterValue(const char* className, const char* descName, const char* value);

// --- parameter files and teardown -------------------------------------------------
// What a parameter file does before it is read: the registered parameters
// leave the registry (no lookup finds them any more) and are kept aside until
// DeleteParameters frees them.
void ForgetParameters();
// Deletes every registered parameter in registry order as its kind, then the
// ones set aside by ForgetParameters, and empties the registry.
// Parameter::mInstanceNumber keeps its value.
void DeleteParameters();

#endif
