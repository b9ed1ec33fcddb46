/*
 * Creates typed run parameters, keeps them in one static table and answers reads and writes by
 * scanning that table. CreateParameter copies the texts, builds the object for the type code, sets
 * its value and registers it last. Typed accessors go through FindTyped, which trusts the type
 * code to choose the cast, so the code stored in a parameter must match its real class.
 * ForgetParameters moves the table's pointers to a second list, and DeleteParameters later frees
 * what both lists hold.
 */
#include "kernel/io/Parameter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/CoreTime.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/EngineReporters.h"
#include "kernel/registry/OutputReporters.h"

Tableau<Parameter*> Parameter::mpInstanceTab;
// Can exceed the table's size: 3 parameters registered, then forgotten, then 2 more registered
// give 5 here while the table holds 2.
int Parameter::mInstanceNumber = 0;
int Parameter::_nbConst = 0;
int Parameter::_nbDest = 0;

namespace {

// Parameters that a later parameter file dropped from the registry; they are
// no longer found by any lookup and wait for DeleteParameters.
Tableau<Parameter*> gForgottenParameters;

// Tag of a kind in its construction trace.
const char* KindTag(ValueTypeId type)
{
    switch (type) {
    case INT: return "IParam";
    case DOUBLE: return "RParam";
    case STRING: return "SParam";
    case VOID: return "DParam";
    default: return nullptr;
    }
}

// Both names go straight to strcmp, so a parameter must have its two key texts set before it is
// registered; one null name would break every scan that reaches it.
bool SameKey(const Parameter* p, const char* className, const char* descName)
{
    return strcmp(p->EntityClassName(), className) == 0 && strcmp(p->DescriptorName(), descName) == 0;
}

// The oldest registered parameter of the key whose value type is type, seen
// as its kind; none: InexistantTypedParameter with word and operation.
template <class Kind>
Kind* FindTyped(ValueTypeId type, const char* className, const char* descName, const char* word,
                const char* operation)
{
    // The type is tested before the key, so an older entry with the same key but another type does
    // not hide the wanted one. It also makes the cast below valid.
    for (int i = 0; i < Parameter::mpInstanceTab.size(); ++i) {
        Parameter* p = Parameter::mpInstanceTab[i];
        if (p->ValueType() == type && SameKey(p, className, descName))
            return static_cast<Kind*>(p);
    }
    // Control must not come back from this call: there is no pointer to return, and the callers
    // dereference the result at once.
    InexistantTypedParameter(className, descName, word, operation);
}

// Deletes p with the destructor of its kind.
void DeleteParameter(Parameter* p)
{
    // The destructors are not virtual, so deleting through the base pointer would skip the kind's
    // own destructor and leave a string's text or a date's Date allocated. A new kind that owns
    // memory needs its own case here.
    switch (p->ValueType()) {
    case STRING: delete static_cast<StringParameter*>(p); break;
    case VOID: delete static_cast<DateParameter*>(p); break;
    case INT: delete static_cast<IntParameter*>(p); break;
    case DOUBLE: delete static_cast<RealParameter*>(p); break;
    default: delete p; break;
    }
}

} // namespace

// --- Parameter ---------------------------------------------------------------------

Parameter::Parameter()
    : mValueType(static_cast<ValueTypeId>(Z_INT_UNSIGNIFICANT)), mpEntityClassName(nullptr),
      mpDescriptorName(nullptr), mpGroup(nullptr)
{
    ++_nbConst;
    if (g_ZK_TraceNewDelMode)
        printf("\n-Construction du paramètre %p", (void*)this);
}

Parameter::Parameter(ValueTypeId type, char* className, char* descName, char* group)
    : mValueType(type), mpEntityClassName(className), mpDescriptorName(descName), mpGroup(group)
{
    ++_nbConst;
    if (g_ZK_TraceNewDelMode) {
        printf("\n-Construction du paramètre %p", (void*)this);
        printf("\n+Construction de -%s- %p", KindTag(type), (void*)this);
    }
}

// Runs after the kind's destructor has released the value. A null group needs no test, since free
// ignores null.
Parameter::~Parameter()
{
    if (g_ZK_TraceNewDelMode)
        printf("\n-Destruction du paramètre %p", (void*)this);
    free(mpEntityClassName);
    free(mpDescriptorName);
    free(mpGroup);
    ++_nbDest;
}

void Parameter::AddInstance(Parameter* p)
{
    mpInstanceTab.push_back(p);
    ++mInstanceNumber;
}

// --- kinds ---------------------------------------------------------------------------

StringParameter::StringParameter(char* className, char* descName) : TypedParameter(className, descName)
{
    // An allocated empty text rather than null, so readers get a valid string before the first
    // SetValue, and SetValue and the destructor can free it without a test.
    mValue = CopyText("");
}

StringParameter::StringParameter(char* className, char* descName, char* group)
    : TypedParameter(className, descName, group)
{
    mValue = CopyText("");
}

StringParameter::~StringParameter()
{
    free(mValue);
}

void StringParameter::SetValue(const char* value)
{
    // The copy is made before the old text is freed, so value may point into the parameter's own
    // current text, as when a result of GetStringValue is passed back.
    char* copy = CopyText(value);
    free(mValue);
    mValue = copy;
}

DateParameter::~DateParameter()
{
    delete mValue;
}

tm* DateParameter::GetTmValue() const
{
    return StructDateToTm(mValue);
}

// Reads the Date's fields directly, so SetValue must have supplied a Date first. Every negative
// clock is turned into the one value Z_INT_UNSIGNIFICANT after the warning.
int DateParameter::GetClockValue() const
{
    const Date* d = mValue;
    int clock = DateToClockValue(d->mDay, d->mMonth, d->mYear, d->mHour, d->mMinute, d->mSecond);
    if (clock < 0) {
        BadDate("Parameter::GetClockValue", d->mDay, d->mMonth, d->mYear, d->mHour, d->mMinute, d->mSecond);
        return Z_INT_UNSIGNIFICANT;
    }
    return clock;
}

int DateParameter::GetJulianDayValue() const
{
    // The day comes from a temporary tm that is deleted here, once the field is read. Counting
    // starts at 0, so 1 February gives 31.
    tm* t = GetTmValue();
    int day = t->tm_yday;
    delete t;
    return day;
}

// --- creation ------------------------------------------------------------------------

void CreateParameter(ValueTypeId type, const char* className, const char* descName, UnifiedValue value)
{
    CreateParameter(type, className, descName, value, nullptr);
}

void CreateParameter(ValueTypeId type, const char* className, const char* descName, UnifiedValue value,
                     const char* group)
{
    // Tested before anything is allocated, so an unknown type leaves no copies behind. It also
    // means that the default case below can only be STRING.
    if (type != VOID && type != INT && type != DOUBLE && type != STRING)
        return;
    char* c = CopyText(className);
    char* d = CopyText(descName);
    char* g = group != nullptr ? CopyText(group) : nullptr;
    Parameter* p = nullptr;
    switch (type) {
    case VOID: {
        DateParameter* q = new DateParameter(c, d, g);
        // The Date is not copied: the parameter keeps this pointer and deletes it in its
        // destructor, so the caller must not delete it too.
        q->SetValue(value.dateValue);
        p = q;
        break;
    }
    case INT: {
        IntParameter* q = new IntParameter(c, d, g);
        q->SetValue(value.intValue);
        p = q;
        break;
    }
    case DOUBLE: {
        RealParameter* q = new RealParameter(c, d, g);
        q->SetValue(value.doubleValue);
        p = q;
        break;
    }
    default: {
        StringParameter* q = new StringParameter(c, d, g);
        q->SetValue(value.stringValue);
        p = q;
        break;
    }
    }
    // Registered only once the value is set, so no lookup can find a half-built parameter.
    Parameter::AddInstance(p);
}

// --- lookups -------------------------------------------------------------------------

Parameter* GetParameter(const char* className, const char* descName)
{
    for (int i = 0; i < Parameter::mpInstanceTab.size(); ++i) {
        if (SameKey(Parameter::mpInstanceTab[i], className, descName))
            return Parameter::mpInstanceTab[i];
    }
    InexistantParameter(className, descName);
}

int GetIntParameterValue(const char* className, const char* descName)
{
    return FindTyped<IntParameter>(INT, className, descName, "entier", "get value")->GetIntValue();
}

double GetRealParameterValue(const char* className, const char* descName)
{
    return FindTyped<RealParameter>(DOUBLE, className, descName, "réel", "get value")->GetRealValue();
}

char* GetStringParameterValue(const char* className, const char* descName)
{
    return FindTyped<StringParameter>(STRING, className, descName, "chaîne de caractères", "get value")
        ->GetStringValue();
}

// The parameter still owns the returned Date: the caller must not delete it, and changes made
// through the pointer change the parameter.
Date* GetDateParameterValue(const char* className, const char* descName)
{
    return FindTyped<DateParameter>(VOID, className, descName, "date", "get value")->GetDateValue();
}

tm* GetTmParameterValue(const char* className, const char* descName)
{
    return FindTyped<DateParameter>(VOID, className, descName, "date", "get value")->GetTmValue();
}

int GetClockParameterValue(const char* className, const char* descName)
{
    int clock = FindTyped<DateParameter>(VOID, className, descName, "Date", "get clock")->GetClockValue();
    // GetClockValue has already warned about the date itself; its negative result is tested again
    // because only this function knows the key to report.
    if (clock < 0)
        BadDateParameterValue(className, descName);
    return clock;
}

int GetJulianDayParameterValue(const char* className, const char* descName)
{
    return FindTyped<DateParameter>(VOID, className, descName, "Date", "get jDay")->GetJulianDayValue();
}

// No conversion between kinds: an entry of the same key stored as DOUBLE is passed over, and the
// call ends in the missing-parameter report if no INT entry exists.
void SetIntParameterValue(const char* className, const char* descName, int value)
{
    FindTyped<IntParameter>(INT, className, descName, "entier", "set value")->SetValue(value);
}

void SetRealParameterValue(const char* className, const char* descName, double value)
{
    FindTyped<RealParameter>(DOUBLE, className, descName, "réel", "set value")->SetValue(value);
}

void SetStringParameterValue(const char* className, const char* descName, const char* value)
{
    FindTyped<StringParameter>(STRING, className, descName, "chaîne de caractères", "set value")->SetValue(value);
}

// --- parameter files and teardown --------------------------------------------------

void ForgetParameters()
{
    // The pointers are appended before the table is emptied, since they are the only record from
    // which DeleteParameters can free these objects. Repeated calls add to the same list.
    gForgottenParameters.push_back(Parameter::mpInstanceTab);
    Parameter::mpInstanceTab.erase(100);
}

void DeleteParameters()
{
    for (int i = 0; i < Parameter::mpInstanceTab.size(); ++i)
        DeleteParameter(Parameter::mpInstanceTab[i]);
    // Emptied after the loop so that no deleted pointer stays reachable; a second call then finds
    // nothing to delete.
    Parameter::mpInstanceTab.erase();
    for (int i = 0; i < gForgottenParameters.size(); ++i)
        DeleteParameter(gForgottenParameters[i]);
    gForgottenParameters.erase();
}
