// The relations' date rules and operation-not-begun answers, as tables
// indexed by kind (15 to 28) and bound.
//
// Dates given to a son. A relation gives each son, for each bound, either its
// own bound seen from above or nothing (-9), by one of six small rules. The
// rules follow the first relation class found among the relation's class
// and its ancestors in a fixed order, so that a model class derived from a
// relation behaves as that relation. That search reads the class's ancestor
// table, so its answer is kept per class symbol (kRoute below): a reading
// then costs one indexed look-up.
//
// Bounds from below. A relation derives each bound from its sons' bounds
// seen from below (a son's own bound combined with what its sons allow) by
// one of nine rules.

#include <climits>

#include "activity/plans/Activity.h"
#include "activity/plans/PlanDynamics.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int kUnset = -9;
constexpr int kFirstRelation = ZA_ACTIVITY_BEFORE;   // 15
constexpr int kLastRelation = ZA_ACTIVITY_REQUIRED;   // 28
constexpr int kRelationCount = kLastRelation - kFirstRelation + 1;

// --- dates given to a son --------------------------------------------------------------

// The relation's own bound seen from above.
int Own(Activity* r, Activity*, int bound) { return r->DateWithUp(bound); }
int FirstOnly(Activity* r, Activity* son, int bound)
{
    return r->NumberOfSons() > 0 && r->Son(0) == son ? r->DateWithUp(bound) : kUnset;
}
int LastOnly(Activity* r, Activity* son, int bound)
{
    int n = r->NumberOfSons();
    return n > 0 && r->Son(n - 1) == son ? r->DateWithUp(bound) : kUnset;
}
int NoBound(Activity*, Activity*, int) { return kUnset; }
int NotCancelled(Activity* r, Activity* son, int bound)
{
    return son->Situation() == CANCELLED ? kUnset : r->DateWithUp(bound);
}
// The relation's bound only while the son does not set one of its own (from
// below): an iteration gives its son its window only while the son has none.
int UndefinedInSon(Activity* r, Activity* son, int bound)
{
    return son->DateWithDown(bound) < 1 ? r->DateWithUp(bound) : kUnset;
}

using SonRule = int (*)(Activity*, Activity*, int);

// --- bounds from below --------------------------------------------------------------------

// Each rule reads the sons of holder: the relation itself, or its candidate
// set for the any-order sequences.
int First(Activity* holder, int bound)
{
    if (holder->NumberOfSons() == 0)
        return ZA_IsMinBound(bound) ? 0 : Z_INTMAX;
    return holder->Son(0)->DateWithDown(bound);
}
int Last(Activity* holder, int bound)
{
    int n = holder->NumberOfSons();
    if (n == 0)
        return ZA_IsMinBound(bound) ? 0 : Z_INTMAX;
    return holder->Son(n - 1)->DateWithDown(bound);
}
// The largest or the smallest of the sons' dates of bound, kUnset without
// sons. An undefined (negative) date is passed over, or, when whenUndefined
// is not kPassOver, ends the reading with that answer.
constexpr int kPassOver = INT_MIN;
int ExtremeOfSons(Activity* holder, int bound, bool largest, int whenUndefined)
{
    int n = holder->NumberOfSons();
    if (n == 0)
        return kUnset;
    int best = largest ? kUnset : Z_INTMAX;
    for (int i = 0; i < n; ++i) {
        int v = holder->Son(i)->DateWithDown(bound);
        if (v < 0) {
            if (whenUndefined == kPassOver)
                continue;
            return whenUndefined;
        }
        if (largest ? v > best : v < best)
            best = v;
    }
    return best;
}
int LargestDefined(Activity* holder, int bound) { return ExtremeOfSons(holder, bound, true, kPassOver); }
int SmallestDefined(Activity* holder, int bound) { return ExtremeOfSons(holder, bound, false, kPassOver); }
int LargestOrUnbounded(Activity* holder, int bound) { return ExtremeOfSons(holder, bound, true, Z_INTMAX); }
int SmallestOrUnboundedBelow(Activity* holder, int bound)
{
    return ExtremeOfSons(holder, bound, false, -Z_INTMAX);
}
// The candidates of an any-order sequence are the sons of its element 0.
Activity* Candidates(Activity* r) { return r->NumberOfSons() > 0 ? r->Son(0) : nullptr; }
int LargestDefinedOverCandidates(Activity* r, int bound)
{
    Activity* c = Candidates(r);
    return c != nullptr ? LargestDefined(c, bound) : kUnset;
}
int LargestOrUnboundedOverCandidates(Activity* r, int bound)
{
    Activity* c = Candidates(r);
    return c != nullptr ? LargestOrUnbounded(c, bound) : kUnset;
}
// Only the sons still in play count: the smallest begin (from Z_INTMAX), the
// largest end (from -9), values taken as they are.
int Disjunction(Activity* r, int bound)
{
    int n = r->NumberOfSons();
    if (n == 0)
        return kUnset;
    bool begin = bound == ZA_MIN_BEG || bound == ZA_MAX_BEG;
    int best = begin ? Z_INTMAX : kUnset;
    for (int i = 0; i < n; ++i) {
        Activity* son = r->Son(i);
        if (son->Situation() == CANCELLED)
            continue;
        int v = son->DateWithDown(bound);
        if (begin ? v < best : v > best)
            best = v;
    }
    return best;
}
int NoneFromDown(Activity*, int) { return kUnset; }

using DownRule = int (*)(Activity*, int);

// --- operation not begun -------------------------------------------------------------------

enum NotBegunMode { FIRST_SON, ANY_SON, EVERY_SON, NEVER };

struct RelationRow {
    SonRule toSon[4];     // by bound: min begin, max begin, min end, max end
    DownRule fromDown[4]; // the same order
    NotBegunMode notBegun;
};

// clang-format off
const RelationRow kRows[kRelationCount] = {
    /* 15 before      */ {{FirstOnly, FirstOnly, LastOnly, LastOnly}, {First, First, Last, Last}, FIRST_SON},
    /* 16 meeting     */ {{FirstOnly, FirstOnly, LastOnly, LastOnly}, {First, First, Last, Last}, FIRST_SON},
    /* 17 before any  */ {{FirstOnly, FirstOnly, Own, Own}, {First, First, LargestDefinedOverCandidates, LargestOrUnboundedOverCandidates}, FIRST_SON},
    /* 18 meeting any */ {{FirstOnly, FirstOnly, Own, Own}, {First, First, LargestDefinedOverCandidates, LargestOrUnboundedOverCandidates}, FIRST_SON},
    /* 19 overlapping */ {{FirstOnly, FirstOnly, LastOnly, LastOnly}, {First, First, Last, Last}, FIRST_SON},
    /* 20 inclusion   */ {{FirstOnly, FirstOnly, FirstOnly, FirstOnly}, {First, First, First, First}, FIRST_SON},
    /* 21 equality    */ {{Own, Own, Own, Own}, {LargestDefined, SmallestDefined, LargestDefined, SmallestDefined}, ANY_SON},
    /* 22 costarting  */ {{Own, Own, NoBound, Own}, {LargestDefined, SmallestDefined, LargestDefined, LargestOrUnbounded}, ANY_SON},
    /* 23 coending    */ {{Own, NoBound, Own, Own}, {SmallestOrUnboundedBelow, SmallestDefined, LargestDefined, SmallestDefined}, EVERY_SON},
    /* 24 disjunction */ {{NotCancelled, NotCancelled, NotCancelled, NotCancelled}, {Disjunction, Disjunction, Disjunction, Disjunction}, EVERY_SON},
    /* 25 conjunction */ {{Own, NoBound, NoBound, Own}, {SmallestOrUnboundedBelow, SmallestDefined, LargestDefined, LargestOrUnbounded}, EVERY_SON},
    /* 26 iteration   */ {{UndefinedInSon, UndefinedInSon, NoBound, NoBound}, {NoneFromDown, NoneFromDown, NoneFromDown, NoneFromDown}, NEVER},
    /* 27 optional    */ {{Own, Own, Own, Own}, {First, First, Last, Last}, FIRST_SON},
    /* 28 required    */ {{Own, Own, Own, Own}, {First, First, Last, Last}, FIRST_SON},
};
// clang-format on

const RelationRow& Row(int kind) { return kRows[kind - kFirstRelation]; }

// The order in which a class and its ancestors are searched for the relation
// whose rules give a son its dates.
const int kRouteOrder[kRelationCount] = {28, 15, 16, 17, 18, 19, 20, 22, 23, 21, 25, 24, 26, 27};

// Route of each class symbol met: the relation kind, or 0 for a class that
// is none of the relations. The metaclass is kept with it so that a class
// table installed again is searched again.
struct Route {
    MetaClass* metaClass;
    int kind;
};
std::vector<Route> gRoutes;

int RouteOf(Activity* r)
{
    int symbol = r->ClassSymbol();
    MetaClass* mc = r->GetMetaClassInstance();
    if (symbol < 0)
        return 0;
    if (symbol >= static_cast<int>(gRoutes.size()))
        gRoutes.resize(symbol + 1, Route{nullptr, 0});
    Route& route = gRoutes[symbol];
    if (route.metaClass != mc || mc == nullptr) {
        Tableau<int> ids = r->AncestorIds();
        ids.push_front(symbol);
        route.kind = 0;
        for (int k : kRouteOrder)
            if (ids.position(k) != -9) {
                route.kind = k;
                break;
            }
        route.metaClass = mc;
    }
    return route.kind;
}

bool CombineNotBegun(Activity* r, NotBegunMode mode)
{
    int n = r->NumberOfSons();
    switch (mode) {
    case FIRST_SON:
        return n > 0 && r->Son(0)->HasOperationNotBegun();
    case ANY_SON:
        for (int i = 0; i < n; ++i)
            if (r->Son(i)->HasOperationNotBegun())
                return true;
        return false;
    case EVERY_SON:
        for (int i = 0; i < n; ++i)
            if (!r->Son(i)->HasOperationNotBegun())
                return false;
        return true;
    default:
        return false;
    }
}

} // namespace

int ZA_RelationDateToSon(Activity* relation, Activity* son, int bound)
{
    int kind = RouteOf(relation);
    return kind == 0 ? kUnset : Row(kind).toSon[bound](relation, son, bound);
}

int ZA_RelationDateFromDown(Activity* relation, int bound)
{
    return Row(relation->Type()).fromDown[bound](relation, bound);
}

bool ZA_RelationHasOperationNotBegun(Activity* relation)
{
    return CombineNotBegun(relation, Row(relation->Type()).notBegun);
}

bool ZA_RelationHasOperationNotBegunAtMaxBegDate(Activity* relation)
{
    if (relation->Type() == ZA_ACTIVITY_ITERATION) {
        // The update pass never asks an iteration.
        std::printf("\nAppel inattendu de HasOperationNotBegunAtMaxBegDate \nsur une activité itérative ('%s')\n",
                    relation->InstanceName());
        Activity::EndRun(); // the lines alone: no report closes them
    }
    int clock = pCurrentSim->Clock();
    bool gate = clock > relation->GetMaxBegDate() || clock >= pCurrentSim->EndClock() ||
                relation->GetIntConstValue(ZA_MAX_BEG_STATE_REACHED) == 1;
    return gate && CombineNotBegun(relation, Row(relation->Type()).notBegun);
}
