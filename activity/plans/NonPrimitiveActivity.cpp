#include "activity/plans/NonPrimitiveActivity.h"

#include <cstdio>

#include "activity/registry/LayerOptions.h"
#include "kernel/attributes/Interval.h"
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
    DeleteOwnDisjunction(true);
    RemoveFromValidationFromChain(this);
}

// --- hook conventions ----------------------------------------------------------------------

IntInterval* NonPrimitiveActivity::DelayInterval(int id, int k, const char* hook)
{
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

bool NonPrimitiveActivity::OfferUpdateMethod(int id, int sonRank)
{
    Method* m = GetMethod(id);
    if (!HasBody(id))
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
