/*
 * Gives plan activities that have sons their shared support: construction and teardown, the check
 * trace, and the begin window of a next son. WindowAfterOpening and WindowAfterClosing first offer
 * the work to an update method of the model; only when none runs do they read the delay tables and
 * narrow the window themselves. The iteration relation uses the same offer and delay reading for
 * its replications. The file also answers whether a son is, or may be, the unique last one of its
 * relation.
 */
#include "activity/plans/NonPrimitiveActivity.h"

#include <cstdio>

#include "activity/plans/RelationActivities.h"
#include "activity/registry/LayerOptions.h"
#include "kernel/attributes/Interval.h"
#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"

NonPrimitiveActivity::NonPrimitiveActivity() : Activity()
{
    if (g_ZK_TraceNewDelMode) {
        fputs("\n+construction de l'activité agrégée", stdout);
        ReportAddress(this);
    }
    SetMetaClass(ZA_NON_PRIMITIVE_ACTIVITY);
    AddInstanceToClass();
    ElementClassId(ZA_ACTIVITY);
    AddSuperSetClassId(ZA_NON_PRIMITIVE_ACTIVITY);
    SetIntConstValue(ZA_TYPE_ATTRIBUTE, ZA_NON_PRIMITIVE_ACTIVITY);
}

NonPrimitiveActivity::~NonPrimitiveActivity()
{
    if (g_ZK_TraceNewDelMode) {
        fputs("\n-destruction de l'instruction non primitive ", stdout);
        ReportAddress(this);
    }
    // This activity has to leave the validation chain before it is gone, or the chain would keep a
    // pointer to a destroyed object.
    DeleteOwnDisjunction(true);
    RemoveFromValidationFromChain(this);
    ZA_ReleaseAnyOrderLevels(this);
}

// --- hook conventions ----------------------------------------------------------------------

IntInterval* NonPrimitiveActivity::DelayInterval(int id, int k, const char* hook)
{
    // No table, or an empty one, means no delay was given and is not an error. Only a filled table
    // too short for k reaches the report below; if that report returns, the caller gets null and
    // DelaysOf keeps its defaults.
    Tableau<IntInterval*>* delays = GetIntDomainValue(id, 0);
    if (delays == nullptr || delays->empty())
        return nullptr;
    try {
        return delays->get_nth(k);
    } catch (int code) {
        TabIndexOutOfRange(code, hook, *delays, k, true);
    }
    return nullptr;
}

Method* NonPrimitiveActivity::RelationMethodWithBody(int id)
{
    int type = Type();
    if (ZA_RelationClassAddsMethod(type, id))
        return GetMethodWithBody(id);
    // The activity's class is the relation itself, so no model class can have added a method.
    if (ClassId() == type)
        return nullptr;
    // A model class above the relation: its table tells whether it added a
    // method of that id (only then is the id within its index).
    Tableau<Method*> methods = MethodTab();
    for (int i = 0; i < methods.size(); ++i)
        if (methods[i]->ClassSymbol() == id)
            return GetMethodWithBody(id);
    return nullptr;
}

// Returns true when a model method ran, which tells the caller to skip its default window. sonRank
// matters only for the four ids tested below and is ignored for others.
bool NonPrimitiveActivity::OfferUpdateMethod(int id, int sonRank)
{
    Method* m = RelationMethodWithBody(id);
    if (m == nullptr)
        return false;
    if (id == ZA_UPDATE_PREV_WHEN_SON_OPEN || id == ZA_UPDATE_NEXT_WHEN_SON_OPEN)
        m->SetArgValue(ZA_OPEN_SON_RANK_ARG, sonRank);
    else if (id == ZA_UPDATE_PREV_WHEN_SON_CLOSED || id == ZA_UPDATE_NEXT_WHEN_SON_CLOSED)
        m->SetArgValue(ZA_CLOSED_SON_RANK_ARG, sonRank);
    ExecVoidMethod(id);
    return true;
}

void NonPrimitiveActivity::LogCheck(const char* operation, Activity* son, bool withSon, int answer)
{
    if (gTraceActivityLogs != 1)
        return;
    printf("\n\t\tt = %d '%s'::%s(", Clock(), InstanceName(), operation);
    if (withSon && son != nullptr)
        printf("'%s'", son->InstanceName());
    else if (withSon)
        printf("%x", Low32(son));
    printf(") -> %d", answer);
}

// --- shared routines of the hooks -----------------------------------------------------------

bool NonPrimitiveActivity::InValidationChain(Activity* a)
{
    return ValidationChainHolds(a);
}

NonPrimitiveActivity::Delays NonPrimitiveActivity::DelaysOf(int id, int k, const char* hook, int defaultLo,
                                                            bool raised)
{
    Delays d = {defaultLo, Z_INTMAX};
    if (IntInterval* interval = DelayInterval(id, k, hook)) {
        d.lo = interval->low;
        d.hi = interval->high;
    }
    if (raised) {
        // Raising keeps both delays at one tick or more: [0, 0] becomes [1, 1].
        if (d.lo <= 0)
            d.lo = 1;
        if (d.hi <= 0)
            d.hi = 1;
    }
    return d;
}

void NonPrimitiveActivity::NarrowBeginWindow(Activity* next, int base, Delays d, int extra)
{
    // An unbounded delay leaves the latest begin as it is. With base 10, delays [2, 5] and extra
    // 1, the window is narrowed to 12..16.
    if (d.hi != Z_INTMAX)
        next->NarrowDateBound(ZA_MAX_BEG_DATE, ClockAfter(ClockAfter(base, d.hi), extra));
    next->NarrowDateBound(ZA_MIN_BEG_DATE, ClockAfter(base, d.lo));
}

void NonPrimitiveActivity::WindowAfterOpening(Activity* next, int rank, int base, int extra, const char* hook)
{
    if (OfferUpdateMethod(ZA_UPDATE_NEXT_WHEN_SON_OPEN, rank))
        return;
    NarrowBeginWindow(next, base, DelaysOf(ZA_OPEN_TO_OPEN_DELAYS, rank, hook, 0, false), extra);
}

void NonPrimitiveActivity::WindowAfterClosing(Activity* next, int rank, int base, const char* hook)
{
    if (OfferUpdateMethod(ZA_UPDATE_NEXT_WHEN_SON_CLOSED, rank))
        return;
    // After a closing at 10 with delays [0, 3], the low delay is raised to 1, giving 11..14.
    NarrowBeginWindow(next, base, DelaysOf(ZA_CLOSE_TO_OPEN_DELAYS, rank, hook, 1, true), 1);
}

// --- unique last ----------------------------------------------------------------------------

bool NonPrimitiveActivity::IsOrMayBeUniqueLast(Activity* son)
{
    switch (Type()) {
    case ZA_ACTIVITY_BEFORE:
    case ZA_ACTIVITY_MEETING:
    case ZA_ACTIVITY_BEFORE_ANY:
    case ZA_ACTIVITY_MEETING_ANY:
    case ZA_ACTIVITY_OVERLAPPING:
        return mNumberOfElements > 0 && mElementTab[mNumberOfElements - 1] == son;
    case ZA_ACTIVITY_INCLUSION:
        // Inclusion looks at the first element, not the last: with sons A and B, the answer is
        // true for A.
        return mNumberOfElements > 0 && mElementTab[0] == son;
    case ZA_ACTIVITY_ITERATION:
        if (gTraceActivityWarnings == 1)
            printf("\n!!! Appel inattendu de IsOrMayBeUniqueLast sur une activité itérative (%s).\n",
                   InstanceName());
        return true;
    case ZA_ACTIVITY_EQUALITY:
    case ZA_ACTIVITY_COENDING:
    case ZA_ACTIVITY_REQUIRED:
        return false;
    default: // 22, 24, 25, 27
        return true;
    }
}
