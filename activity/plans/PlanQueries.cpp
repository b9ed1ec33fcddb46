// Lists drawn from a subtree of a plan (its primitives, those open or in
// course, what comes first or last in it, the operations that finish it, the
// activities that follow a node in its sequences), the progress of the
// primitives under a node, and the two tree displays of the logs.
//
// Every list is a new table that the caller deletes. A relation's list is
// built from its sons' lists by the group of its kind:
// - sequences finished by their last son: 15, 16, 19;
// - relations finished by their first son: 20, 26, 27;
// - relations finished by all their sons: 21 to 25;
// - any-order sequences 17, 18: son 0 is the candidate set of the operands
//   not yet done, son 1 (when present) the nested sequence of the rest.

#include <cstdio>

#include "activity/decision/Operation.h"
#include "activity/plans/Activity.h"
#include "activity/plans/PlanDynamics.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/registry/Comparisons.h"
#include "activity/resources/Specifications.h"
#include "kernel/attributes/Interval.h"
#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"

namespace {

using List = Tableau<BasicEntity*>;

enum Group { PRIMITIVE, LAST_SON, FIRST_SON, ALL_SONS, ANY_ORDER, OTHER };

Group GroupOf(Activity* a)
{
    switch (a->Type()) {
    case ZA_PRIMITIVE_ACTIVITY:
    case ZA_TRANSFER_ACTIVITY:
        return PRIMITIVE;
    case ZA_ACTIVITY_BEFORE:
    case ZA_ACTIVITY_MEETING:
    case ZA_ACTIVITY_OVERLAPPING:
        return LAST_SON;
    case ZA_ACTIVITY_INCLUSION:
    case ZA_ACTIVITY_ITERATION:
    case ZA_ACTIVITY_OPTIONAL:
        return FIRST_SON;
    case ZA_ACTIVITY_EQUALITY:
    case ZA_ACTIVITY_COSTARTING:
    case ZA_ACTIVITY_COENDING:
    case ZA_ACTIVITY_DISJUNCTION:
    case ZA_ACTIVITY_CONJUNCTION:
        return ALL_SONS;
    case ZA_ACTIVITY_BEFORE_ANY:
    case ZA_ACTIVITY_MEETING_ANY:
        return ANY_ORDER;
    default:
        return OTHER;
    }
}

// Appends a son's list whole, and deletes it.
void AppendWhole(List* into, List* part)
{
    into->push_back(*part);
    delete part;
}

// Appends the entries of a son's list that are not there yet, and deletes it.
void AppendNew(List* into, List* part)
{
    into->push_back_ifnew(*part);
    delete part;
}

// The message of a walk that does not know the node's kind, alone (no report
// closes it); ends the run.
[[noreturn]] void UnknownKind(const char* format, Activity* a)
{
    std::printf(format, a->InstanceName());
    Activity::EndRun();
}

// The union, each entry once, of a list over the sons, when the node is in
// one of the accepted situations (any situation for PrimitiveList).
using SubtreeList = List* (Activity::*)();

List* SonsUnion(Activity* a, SubtreeList member)
{
    List* result = new List();
    for (int i = 0; i < a->NumberOfSons(); ++i)
        AppendNew(result, (a->Son(i)->*member)());
    return result;
}


// The last elements of a subtree by group; openOnly makes a son count only
// when it is open (the executing-operations walk), and in the any-order
// sequences the sons always count only when open.
List* LastOf(Activity* a, SubtreeList member, bool openOnly)
{
    List* result = new List();
    int n = a->NumberOfSons();
    auto take = [&](Activity* son, bool mustBeOpen) {
        if (!mustBeOpen || son->IsOpen())
            AppendWhole(result, (son->*member)());
    };
    switch (GroupOf(a)) {
    case LAST_SON:
        if (n > 0)
            take(a->Son(n - 1), openOnly);
        break;
    case FIRST_SON:
        if (n > 0)
            take(a->Son(0), openOnly);
        break;
    case ALL_SONS:
        for (int i = 0; i < n; ++i)
            take(a->Son(i), openOnly);
        break;
    case ANY_ORDER:
        if (n < 2) {
            if (n > 0)
                take(a->Son(0), true);
        } else if (a->Son(1)->NumberOfSons() != 1) {
            take(a->Son(1), true);
        } else {
            take(a->Son(0), true);
        }
        break;
    default:
        break;
    }
    return result;
}

} // namespace

// --- subtree lists ---------------------------------------------------------------------------

Tableau<BasicEntity*>* Activity::PrimitiveList()
{
    if (IsPrimitive()) {
        List* self = new List();
        self->push_back(this);
        return self;
    }
    return SonsUnion(this, &Activity::PrimitiveList);
}

Tableau<BasicEntity*>* Activity::OpenPrimitiveList()
{
    if (!IsOpen())
        return new List();
    if (IsPrimitive()) {
        List* self = new List();
        self->push_back(this);
        return self;
    }
    return SonsUnion(this, &Activity::OpenPrimitiveList);
}

Tableau<BasicEntity*>* Activity::InCoursePrimitiveList()
{
    if (Situation() != IN_COURSE)
        return new List();
    if (IsPrimitive()) {
        List* self = new List();
        self->push_back(this);
        return self;
    }
    return SonsUnion(this, &Activity::InCoursePrimitiveList);
}

Tableau<BasicEntity*>* Activity::OpenActivityList()
{
    if (!IsOpen())
        return new List();
    List* result = new List();
    result->push_back(this);
    if (!IsPrimitive())
        AppendNew(result, SonsUnion(this, &Activity::OpenActivityList));
    return result;
}

// --- first and last elements ------------------------------------------------------------------

Tableau<BasicEntity*>* Activity::FirstPrimitives()
{
    List* result;
    switch (GroupOf(this)) {
    case PRIMITIVE:
        result = new List();
        result->push_back(this);
        return result;
    case LAST_SON:
    case FIRST_SON:
    case ANY_ORDER:
        result = new List();
        if (NumberOfSons() > 0)
            AppendWhole(result, Son(0)->FirstPrimitives());
        return result;
    case ALL_SONS:
        result = new List();
        for (int i = 0; i < NumberOfSons(); ++i)
            AppendWhole(result, Son(i)->FirstPrimitives());
        return result;
    default:
        UnknownKind("\n!!! Appel de (%s)->FirstPrimitives() : type d'activité non encore pris en compte !!!\n", this);
    }
}

Tableau<BasicEntity*>* Activity::LastPrimitives()
{
    Group g = GroupOf(this);
    if (g == PRIMITIVE) {
        List* self = new List();
        self->push_back(this);
        return self;
    }
    if (g == OTHER)
        UnknownKind("\n!!! Appel de (%s)->LastPrimitives() : type d'activité non encore pris en compte !!!\n", this);
    return LastOf(this, &Activity::LastPrimitives, false);
}

Tableau<BasicEntity*>* Activity::LastOperations()
{
    Group g = GroupOf(this);
    if (g == PRIMITIVE) {
        List* result = new List();
        if (BasicEntity* operation = GetEntityVarValue(ZA_ALLOCATED_OPERATION))
            result->push_back(operation);
        return result;
    }
    if (g == OTHER)
        UnknownKind("\n!!! Appel de (%s)->LastOperations() : type d'activité non encore pris en compte !!!\n", this);
    return LastOf(this, &Activity::LastOperations, false);
}

Tableau<BasicEntity*>* Activity::LastExecutingOperations()
{
    Group g = GroupOf(this);
    if (g == PRIMITIVE) {
        List* result = new List();
        Entity* operation = static_cast<Entity*>(GetEntityVarValue(ZA_ALLOCATED_OPERATION));
        if (operation != nullptr && operation->GetIntVarValue(ZA_SITUATION) == EXECUTING)
            result->push_back(operation);
        return result;
    }
    if (g == OTHER)
        return new List();
    return LastOf(this, &Activity::LastExecutingOperations, true);
}

namespace {

// Counts the permanent operations of a new table of operations, which it
// deletes.
int PermanentAmong(Tableau<BasicEntity*>* operations, int* total)
{
    int permanent = 0;
    for (int i = 0; i < operations->size(); ++i)
        permanent += static_cast<Operation*>((*operations)[i])->IsPermanent();
    *total = operations->size();
    delete operations;
    return permanent;
}

} // namespace

bool Activity::AreLastExecutingOperationsPermanent()
{
    int total;
    int permanent = PermanentAmong(LastExecutingOperations(), &total);
    return total > 0 && permanent == total;
}

bool Activity::AreLastOperationsPermanent()
{
    int total;
    int permanent = PermanentAmong(LastOperations(), &total);
    return total > 0 && permanent == total;
}

bool Activity::HasLastOperationPermanent()
{
    int total;
    return PermanentAmong(LastOperations(), &total) > 0;
}

int Activity::LastActivityUpdatingDate()
{
    List* last = LastPrimitives();
    int date = last->empty() ? -9 : 0;
    for (int i = 0; i < last->size(); ++i) {
        int d = static_cast<Activity*>((*last)[i])->GetIntVarValue(ZA_LAST_PROCEED_OPERATION_DATE);
        if (d > date)
            date = d;
    }
    delete last;
    return date;
}

// --- sequences --------------------------------------------------------------------------------

Tableau<Tableau<BasicEntity*>*>* Activity::NextActivityInSequence(Activity* mother)
{
    int kind = mother->Type();
    if (kind >= ZA_ACTIVITY_BEFORE && kind <= ZA_ACTIVITY_MEETING_ANY) {
        int position = mother->GetElementPosition(this);
        if (position >= 0 && position < mother->NumberOfSons() - 1) {
            List* pair = new List();
            pair->push_back(mother->Son(position + 1));
            pair->push_back(mother);
            Tableau<List*>* result = new Tableau<List*>();
            result->push_back(pair);
            return result;
        }
        return mother->NextActivityInSequences();
    }
    if (mother->IsOrMayBeUniqueLast(this))
        return mother->NextActivityInSequences();
    return new Tableau<List*>();
}

Tableau<Tableau<BasicEntity*>*>* Activity::NextActivityInSequences()
{
    Tableau<List*>* result = new Tableau<List*>();
    ForEachMother([&](Activity* m) {
        Tableau<List*>* pairs = NextActivityInSequence(m);
        for (int i = 0; i < pairs->size(); ++i) {
            List* pair = (*pairs)[i];
            bool known = false;
            for (int j = 0; j < result->size() && !known; ++j)
                known = (*(*result)[j])[0] == (*pair)[0];
            if (known)
                delete pair;
            else
                result->push_back(pair);
        }
        delete pairs;
    });
    return result;
}

// --- progress of the primitives -----------------------------------------------------------------

namespace {

// The clock units of a primitive's latest step of work, from its
// lastProceedOperationDate (187), the last clock unit its operation worked:
// a step of several clock units goes on at each of its clock units where a
// step of one would, so it is read as that one-clock step, whatever its
// STEP; but a permanent operation's step adds no share and is not gone on
// with, so it covers its STEP clock units from its beginning.
struct StepUnits {
    int first;
    int last;
};

StepUnits LatestStepUnits(Activity* primitive, Operation* operation, int situation)
{
    int first = primitive->GetIntVarValue(ZA_LAST_PROCEED_OPERATION_DATE);
    if (situation != TERMINATED) {
        int step = operation->GetStep();
        if (step >= 2 && operation->IsPermanent() == 1)
            return {first, ClockAfter(first, step - 1)};
    }
    return {first, first};
}

} // namespace

// A primitive in course has been updated at date when its latest step
// covers date (a step of several clock units running has covered the
// clock units it went on at, up to the current one once its place in that
// clock unit has come); one ended or told to stop, when it stepped last at
// or before date.
bool Activity::AllPrimitivesAlreadyUpdatedAtOrBefore(int date)
{
    if (IsPrimitive()) {
        Operation* operation = ZA_OperationOf(this);
        if (operation == nullptr)
            return false;
        int situation = operation->GetIntVarValue(ZA_SITUATION);
        switch (situation) {
        case TERMINATED:
        case TO_STOP:
            return GetIntVarValue(ZA_LAST_PROCEED_OPERATION_DATE) <= date;
        case EXECUTING: {
            StepUnits units = LatestStepUnits(this, operation, situation);
            return units.first <= date && date <= units.last;
        }
        default:
            return false;
        }
    }
    List* inCourse = InCoursePrimitiveList();
    bool all = true;
    for (int i = 0; i < inCourse->size() && all; ++i)
        all = static_cast<Activity*>((*inCourse)[i])->AllPrimitivesAlreadyUpdatedAtOrBefore(date);
    delete inCourse;
    return all;
}

// A primitive's clocks are those of its latest step: the primitives under a
// node were updated at one same clock when their steps share a clock unit.
IntInterval* Activity::AllPrimitivesUpdatedAtSameClock()
{
    if (IsPrimitive()) {
        Operation* operation = ZA_OperationOf(this);
        int situation = operation == nullptr ? SLEEPING : operation->GetIntVarValue(ZA_SITUATION);
        if (situation != EXECUTING && situation != TERMINATED && situation != TO_STOP)
            return new IntInterval(-9, -9);
        StepUnits units = LatestStepUnits(this, operation, situation);
        return new IntInterval(units.first, units.last);
    }
    List* inCourse = InCoursePrimitiveList();
    int low = 0;
    int high = Z_INTMAX;
    bool none = inCourse->empty();
    for (int i = 0; i < inCourse->size() && !none; ++i) {
        IntInterval* own = static_cast<Activity*>((*inCourse)[i])->AllPrimitivesUpdatedAtSameClock();
        if (own->low < 0)
            none = true;
        if (own->low > low)
            low = own->low;
        if (own->high < high)
            high = own->high;
        delete own;
    }
    delete inCourse;
    if (none || low > high)
        return new IntInterval(-9, -9);
    return new IntInterval(low, high);
}

// --- displays ----------------------------------------------------------------------------------

void Activity::DisplaySituation() { DisplaySituation(0); }

void Activity::DisplaySituation(int level)
{
    int indent = 4 * level;
    if (level == 0)
        std::printf("\n%*s---------------------", indent, "");
    std::printf("\n%*s%s\t(%x)\t%s", indent, "", InstanceName(), Low32(this), C_StateIdToChar(Situation()));
    if (Type() == ZA_PRIMITIVE_ACTIVITY) {
        // The operated objects given before the plan started.
        Entity* spec = static_cast<Entity*>(GetEntityVarValue(ZA_OPERATED_OBJECT_SPEC));
        if (spec != nullptr) {
            std::printf(" ");
            spec->GetEntityTabVarValue(ZA_SPEC_PRE_EXPANDED_LIST)->display_names();
        }
    }
    for (int i = 0; i < NumberOfSons(); ++i)
        Son(i)->DisplaySituation(level + 1);
    if (level == 0)
        std::printf("\n%*s---------------------", indent, "");
}

void Activity::DisplayOpenCloseConditions() { DisplayOpenCloseConditions(0); }

void Activity::DisplayOpenCloseConditions(int level)
{
    int indent = 4 * level;
    if (level == 0)
        std::printf("\n%*s---------------------", indent, "");
    int kind = Type();
    if (IsPrimitive() || kind == ZA_ACTIVITY_ITERATION) {
        int minBeg = GetMinBegDate();
        int maxBeg = GetMaxBegDate();
        if (maxBeg == Z_INTMAX)
            std::printf("\n%*s%s\t[%d %s]", indent, "", InstanceName(), minBeg, "MAX");
        else
            std::printf("\n%*s%s\t[%d %d]", indent, "", InstanceName(), minBeg, maxBeg);
        int minEnd = GetMinEndDate();
        int maxEnd = GetMaxEndDate();
        char minEndText[16];
        if (minEnd < Z_INTMAX)
            std::snprintf(minEndText, sizeof minEndText, "%d", minEnd);
        else
            std::snprintf(minEndText, sizeof minEndText, "MAX");
        if (maxEnd == Z_INTMAX)
            std::printf("\t[%s %s]", minEndText, "MAX");
        else
            std::printf("\t[%s %d]", minEndText, maxEnd);
        std::printf("\t\t%s", C_StateIdToChar(Situation()));
    } else {
        std::printf("\n%*s%s", indent, "", InstanceName());
    }
    for (int i = 0; i < NumberOfSons(); ++i)
        Son(i)->DisplayOpenCloseConditions(level + 1);
    if (level == 0)
        std::printf("\n%*s---------------------\n", indent, "");
}
