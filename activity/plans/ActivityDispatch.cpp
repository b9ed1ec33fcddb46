// Dispatch of the class-specific operations of plan nodes, and the operand
// operations.
//
// Each operation has one table of routes: 31 slots indexed by the node's
// kind (its typeAttribute), each holding the member of the class that
// answers for that kind, as a plain function. One routine per operation
// family (RouteTo) reads the slot; an empty slot, or a kind outside the
// table, writes the operation's message (its exact text is part of the
// table) and ends the run with status 1. Kinds 0, 11, 14, 29 and 30 have no
// member. The state and check hooks of a relation class fill its slots when
// its row in RelationActivities.h says it supplies them; the operands of
// the any-order sequences go to their classes' members.

#include <cstdio>

#include "activity/plans/Activity.h"
#include "activity/plans/NonPrimitiveActivity.h"
#include "activity/plans/PlanDynamics.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/plans/RelationActivities.h"
#include "activity/registry/LayerOptions.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"

namespace {

// The routes of one operation: its message and its members by kind.
template <class Hook>
struct Routes {
    const char* message;
    Hook byKind[ZA_KIND_SLOTS];

    Routes(const char* text) : message(text), byKind() {}
    Routes& Set(int first, int last, Hook h)
    {
        for (int k = first; k <= last; ++k)
            byKind[k] = h;
        return *this;
    }
    // Primitive and transfer activities.
    Routes& Primitives(Hook h) { return Set(ZA_PRIMITIVE_ACTIVITY, ZA_TRANSFER_ACTIVITY, h); }
    // The fourteen relations.
    Routes& Relations(Hook h) { return Set(ZA_ACTIVITY_BEFORE, ZA_ACTIVITY_REQUIRED, h); }
};

// What a message prints of an operation's argument.
const char* Printable(Activity* a) { return Activity::NameOf(a); }

// The member for the node's kind; an empty slot ends the run with the
// operation's message (node, the argument when the operation has one, kind).
template <class Hook, class... Args>
Hook RouteTo(const Routes<Hook>& routes, Activity* self, Args... args)
{
    int kind = self->Type();
    Hook h = kind >= 0 && kind < ZA_KIND_SLOTS ? routes.byKind[kind] : nullptr;
    if (h == nullptr) {
        printf(routes.message, self->InstanceName(), Printable(args)..., kind);
        Activity::EndRun();
    }
    return h;
}

using VoidHook = void (*)(Activity*, Activity*);
using CheckHook = bool (*)(Activity*);
using SonCheckHook = bool (*)(Activity*, Activity*);
using DateHook = int (*)(Activity*);

PrimitiveActivity* AsPrimitive(Activity* a) { return static_cast<PrimitiveActivity*>(a); }

// Members of the primitive classes, as routes.
void PrimitiveIgnores(Activity* a, Activity* other) { AsPrimitive(a)->IgnoreHook(other); }
bool PrimitiveAccepts(Activity* a) { return AsPrimitive(a)->AcceptCheck(); }
bool PrimitiveAcceptsSon(Activity* a, Activity* son) { return AsPrimitive(a)->AcceptCheck(son); }
int PrimitiveDate(Activity* a) { return AsPrimitive(a)->GetDateFromDown(); }
bool PrimitiveUniqueLast(Activity* a, Activity* son) { return AsPrimitive(a)->IsOrMayBeUniqueLast(son); }
bool RelationUniqueLast(Activity* a, Activity* son)
{
    return static_cast<NonPrimitiveActivity*>(a)->IsOrMayBeUniqueLast(son);
}

// The relations' bounds from below and the operation-not-begun answers, by
// kind (RelationDates.cpp); the primitives' answers (OpeningConditions.cpp).
int RelationMinBegFromDown(Activity* a) { return ZA_RelationDateFromDown(a, ZA_MIN_BEG); }
int RelationMaxBegFromDown(Activity* a) { return ZA_RelationDateFromDown(a, ZA_MAX_BEG); }
int RelationMinEndFromDown(Activity* a) { return ZA_RelationDateFromDown(a, ZA_MIN_END); }
int RelationMaxEndFromDown(Activity* a) { return ZA_RelationDateFromDown(a, ZA_MAX_END); }
bool PrimitiveNotBegun(Activity* a) { return AsPrimitive(a)->HasOperationNotBegun(); }
bool PrimitiveNotBegunAtMaxBeg(Activity* a) { return AsPrimitive(a)->HasOperationNotBegunAtMaxBegDate(); }

Routes<VoidHook> HookRoutes(const char* message) { return Routes<VoidHook>(message).Primitives(PrimitiveIgnores); }
Routes<CheckHook> CheckRoutes(const char* message) { return Routes<CheckHook>(message).Primitives(PrimitiveAccepts); }
Routes<SonCheckHook> SonCheckRoutes(const char* message)
{
    return Routes<SonCheckHook>(message).Primitives(PrimitiveAcceptsSon);
}
Routes<DateHook> DateRoutes(const char* message) { return Routes<DateHook>(message).Primitives(PrimitiveDate); }

// clang-format off
Routes<VoidHook> kPropagateWaiting = HookRoutes("\n!!! Dans'%s'::PropagateWaitingToSons('%s'), cas inattendu : type = %d\n");
Routes<VoidHook> kPropagateOpen = HookRoutes("\n!!! Dans'%s'::PropagateOpenToSons('%s'), cas inattendu : type = %d\n");
Routes<VoidHook> kPropagateClosed = HookRoutes("\n!!! Dans'%s'::PropagateClosedToSons('%s'), cas inattendu : type = %d\n");
Routes<VoidHook> kUpdateWaiting = HookRoutes("\n!!! Dans'%s'::UpdateIfSonWaiting('%s'), cas inattendu : type = %d\n");
Routes<VoidHook> kUpdateOpen = HookRoutes("\n!!! Dans'%s'::UpdateIfSonOpen('%s'), cas inattendu : type = %d\n");
Routes<VoidHook> kUpdateClosed = HookRoutes("\n!!! Dans'%s'::UpdateIfSonClosed('%s'), cas inattendu : type = %d\n");
Routes<VoidHook> kUpdateNoLongerOpenable = HookRoutes("\n!!! Dans'%s'::UpdateIfSonNoLongerOpenable('%s'), cas inattendu : type = %d\n");

Routes<CheckHook> kCheckSonsWaiting = CheckRoutes("\n!!! Dans'%s'::CheckSonsIfWaiting(), cas inattendu : type = %d\n");
Routes<CheckHook> kCheckSonsOpen = CheckRoutes("\n!!! Dans'%s'::CheckSonsIfOpen(), cas inattendu : type = %d\n");
Routes<CheckHook> kCheckSonsClosed = CheckRoutes("\n!!! Dans'%s'::CheckSonsIfClosed(), cas inattendu : type = %d\n");
Routes<SonCheckHook> kCheckOtherSonsWaiting = SonCheckRoutes("\n!!! Dans'%s'::CheckSonsIfWaiting('%s'), cas inattendu : type = %d\n");
Routes<SonCheckHook> kCheckOtherSonsOpen = SonCheckRoutes("\n!!! Dans'%s'::CheckSonsIfOpen('%s'), cas inattendu : type = %d\n");
Routes<SonCheckHook> kCheckOtherSonsClosed = SonCheckRoutes("\n!!! Dans'%s'::CheckSonsIfClosed('%s'), cas inattendu : type = %d\n");
Routes<SonCheckHook> kCheckSonWaiting = SonCheckRoutes("\n!!! Dans'%s'::CheckIfSonWaiting('%s'), cas inattendu : type = %d\n");
Routes<SonCheckHook> kCheckSonOpen = SonCheckRoutes("\n!!! Dans'%s'::CheckIfSonOpen('%s'), cas inattendu : type = %d\n");
Routes<SonCheckHook> kCheckSonClosed = SonCheckRoutes("\n!!! Dans'%s'::CheckIfSonClosed('%s'), cas inattendu : type = %d\n");

const Routes<DateHook> kMinBegFromDown = DateRoutes("\n!!! Dans'%s'::GetMinBegDateFromDown(), cas inattendu : type = %d\n").Relations(RelationMinBegFromDown);
const Routes<DateHook> kMaxBegFromDown = DateRoutes("\n!!! Dans'%s'::GetMaxBegDateFromDown(), cas inattendu : type = %d\n").Relations(RelationMaxBegFromDown);
const Routes<DateHook> kMinEndFromDown = DateRoutes("\n!!! Dans'%s'::GetMinEndDateFromDown(), cas inattendu : type = %d\n").Relations(RelationMinEndFromDown);
const Routes<DateHook> kMaxEndFromDown = DateRoutes("\n!!! Dans'%s'::GetMaxEndDateFromDown(), cas inattendu : type = %d\n").Relations(RelationMaxEndFromDown);

const Routes<CheckHook> kNotBegunAtMaxBeg = Routes<CheckHook>("\n!!! Dans'%s'::HasOperationNotBegunAtMaxBegDate(), cas inattendu : type = %d\n")
    .Primitives(PrimitiveNotBegunAtMaxBeg).Relations(ZA_RelationHasOperationNotBegunAtMaxBegDate);
const Routes<CheckHook> kNotBegun = Routes<CheckHook>("\n!!! Dans'%s'::HasOperationNotBegun(), cas inattendu : type = %d\n")
    .Primitives(PrimitiveNotBegun).Relations(ZA_RelationHasOperationNotBegun);

const Routes<SonCheckHook> kUniqueLast = Routes<SonCheckHook>("\n!!! Dans'%s'::IsOrMayBeUniqueLast(), cas inattendu : type = %d\n")
    .Primitives(PrimitiveUniqueLast).Relations(RelationUniqueLast);
// clang-format on

// The members of a relation class, as routes: the node is a relation of
// that class's kind.
NonPrimitiveActivity* AsRelation(Activity* a) { return static_cast<NonPrimitiveActivity*>(a); }
template <void (*H)(NonPrimitiveActivity*, Activity*)>
void RelationHook(Activity* a, Activity* other) { H(AsRelation(a), other); }
template <bool (*H)(NonPrimitiveActivity*)>
bool RelationCheck(Activity* a) { return H(AsRelation(a)); }
template <bool (*H)(NonPrimitiveActivity*, Activity*)>
bool RelationSonCheck(Activity* a, Activity* son) { return H(AsRelation(a), son); }

// The state and check hooks of relation class R, in the slots of its kind.
template <class R>
void RouteRelationHooks(int kind)
{
    kPropagateWaiting.Set(kind, kind, RelationHook<&R::PropagateWaitingToSons>);
    kPropagateOpen.Set(kind, kind, RelationHook<&R::PropagateOpenToSons>);
    kPropagateClosed.Set(kind, kind, RelationHook<&R::PropagateClosedToSons>);
    kUpdateWaiting.Set(kind, kind, RelationHook<&R::UpdateIfSonWaiting>);
    kUpdateOpen.Set(kind, kind, RelationHook<&R::UpdateIfSonOpen>);
    kUpdateClosed.Set(kind, kind, RelationHook<&R::UpdateIfSonClosed>);
    kUpdateNoLongerOpenable.Set(kind, kind, RelationHook<&R::UpdateIfSonNoLongerOpenable>);
    kCheckSonsWaiting.Set(kind, kind, RelationCheck<&R::CheckSonsIfWaiting>);
    kCheckSonsOpen.Set(kind, kind, RelationCheck<&R::CheckSonsIfOpen>);
    kCheckSonsClosed.Set(kind, kind, RelationCheck<&R::CheckSonsIfClosed>);
    kCheckOtherSonsWaiting.Set(kind, kind, RelationSonCheck<&R::CheckSonsIfWaiting>);
    kCheckOtherSonsOpen.Set(kind, kind, RelationSonCheck<&R::CheckSonsIfOpen>);
    kCheckOtherSonsClosed.Set(kind, kind, RelationSonCheck<&R::CheckSonsIfClosed>);
    kCheckSonWaiting.Set(kind, kind, RelationSonCheck<&R::CheckIfSonWaiting>);
    kCheckSonOpen.Set(kind, kind, RelationSonCheck<&R::CheckIfSonOpen>);
    kCheckSonClosed.Set(kind, kind, RelationSonCheck<&R::CheckIfSonClosed>);
}

// Filled once, after the tables above (same unit, so in this order).
#define ZA_ROUTE_ZA_HOOKS(Id, Class) RouteRelationHooks<Class>(Id);
#define ZA_ROUTE_ZA_ANY_ORDER_HOOKS(Id, Class) RouteRelationHooks<Class>(Id);
#define ZA_ROUTE_ZA_ITERATION_HOOKS(Id, Class) RouteRelationHooks<Class>(Id);
#define ZA_ROUTE_ZA_NO_HOOKS(Id, Class)
#define ZA_ROUTE_RELATION(Id, Class, Hooks) ZA_ROUTE_##Hooks(Id, Class)
const bool kRelationHooksRouted = [] {
    ZA_RELATION_ACTIVITIES(ZA_ROUTE_RELATION)
    return true;
}();
#undef ZA_ROUTE_RELATION
#undef ZA_ROUTE_ZA_NO_HOOKS
#undef ZA_ROUTE_ZA_ITERATION_HOOKS
#undef ZA_ROUTE_ZA_ANY_ORDER_HOOKS
#undef ZA_ROUTE_ZA_HOOKS

} // namespace

// IsOrMayBeUniqueLast names no argument in its message.
bool Activity::IsOrMayBeUniqueLast(Activity* son) { return RouteTo(kUniqueLast, this)(this, son); }

void Activity::PropagateWaitingToSons(Activity* from) { RouteTo(kPropagateWaiting, this, from)(this, from); }
void Activity::PropagateOpenToSons(Activity* from) { RouteTo(kPropagateOpen, this, from)(this, from); }
void Activity::PropagateClosedToSons(Activity* from) { RouteTo(kPropagateClosed, this, from)(this, from); }
void Activity::UpdateIfSonWaiting(Activity* son) { RouteTo(kUpdateWaiting, this, son)(this, son); }
void Activity::UpdateIfSonOpen(Activity* son) { RouteTo(kUpdateOpen, this, son)(this, son); }
void Activity::UpdateIfSonClosed(Activity* son) { RouteTo(kUpdateClosed, this, son)(this, son); }
void Activity::UpdateIfSonNoLongerOpenable(Activity* son) { RouteTo(kUpdateNoLongerOpenable, this, son)(this, son); }

bool Activity::CheckSonsIfWaiting() { return RouteTo(kCheckSonsWaiting, this)(this); }
bool Activity::CheckSonsIfOpen() { return RouteTo(kCheckSonsOpen, this)(this); }
bool Activity::CheckSonsIfClosed() { return RouteTo(kCheckSonsClosed, this)(this); }
bool Activity::CheckSonsIfWaiting(Activity* son) { return RouteTo(kCheckOtherSonsWaiting, this, son)(this, son); }
bool Activity::CheckSonsIfOpen(Activity* son) { return RouteTo(kCheckOtherSonsOpen, this, son)(this, son); }
bool Activity::CheckSonsIfClosed(Activity* son) { return RouteTo(kCheckOtherSonsClosed, this, son)(this, son); }
bool Activity::CheckIfSonWaiting(Activity* son) { return RouteTo(kCheckSonWaiting, this, son)(this, son); }
bool Activity::CheckIfSonOpen(Activity* son) { return RouteTo(kCheckSonOpen, this, son)(this, son); }
bool Activity::CheckIfSonClosed(Activity* son) { return RouteTo(kCheckSonClosed, this, son)(this, son); }

int Activity::GetMinBegDateFromDown() { return RouteTo(kMinBegFromDown, this)(this); }
int Activity::GetMaxBegDateFromDown() { return RouteTo(kMaxBegFromDown, this)(this); }
int Activity::GetMinEndDateFromDown() { return RouteTo(kMinEndFromDown, this)(this); }
int Activity::GetMaxEndDateFromDown() { return RouteTo(kMaxEndFromDown, this)(this); }

// Both write their answer while the update pass logs.
bool Activity::HasOperationNotBegunAtMaxBegDate()
{
    bool answer = RouteTo(kNotBegunAtMaxBeg, this)(this);
    if (g_ZA_logUPS == 1)
        printf("\n\t\t\t\tHasOperationNotBegunAtMaxBegDate de %s -> %d", InstanceName(), answer ? 1 : 0);
    return answer;
}
bool Activity::HasOperationNotBegun()
{
    bool answer = RouteTo(kNotBegun, this)(this);
    if (g_ZA_logUPS == 1)
        printf("\n\t\t\t\t\tHasOperationNotBegun de %s -> %d", InstanceName(), answer ? 1 : 0);
    return answer;
}

// --- operands --------------------------------------------------------------------------------------
// The element group (12, 13, 15, 16, 19 to 28) works on the node's elements;
// the any-order sequences (17, 18) keep their operands in levels of their
// own, through their classes' members.

namespace {

bool InElementGroup(int k)
{
    return k == ZA_PRIMITIVE_ACTIVITY || k == ZA_TRANSFER_ACTIVITY || k == ZA_ACTIVITY_BEFORE ||
           k == ZA_ACTIVITY_MEETING || (k >= ZA_ACTIVITY_OVERLAPPING && k <= ZA_ACTIVITY_REQUIRED);
}

// What an operand operation does by kind: on the elements (the element
// group), through the any-order classes' member (17, 18), or, for any other
// kind, the operation's message and the end of the run.
enum OperandRoute { ON_ELEMENTS, BEFORE_ANY, MEETING_ANY };

template <class... Args>
OperandRoute RouteOperand(Activity* self, const char* message, Args... args)
{
    int kind = self->Type();
    if (kind == ZA_ACTIVITY_BEFORE_ANY)
        return BEFORE_ANY;
    if (kind == ZA_ACTIVITY_MEETING_ANY)
        return MEETING_ANY;
    if (!InElementGroup(kind)) {
        printf(message, self->InstanceName(), args..., kind);
        Activity::EndRun();
    }
    return ON_ELEMENTS;
}

} // namespace

void Activity::AddOperand(Activity* a)
{
    switch (RouteOperand(this, "\n!!! Dans'%s'::AddOperand('%s'), cas inattendu : type = %d\n", NameOf(a))) {
    case BEFORE_ANY: static_cast<ActivityBeforeAny*>(this)->AddOperand(a); return;
    case MEETING_ANY: static_cast<ActivityMeetingAny*>(this)->AddOperand(a); return;
    case ON_ELEMENTS: AddElement(a); return;
    }
}

void Activity::RemoveOperand(Activity* a)
{
    switch (RouteOperand(this, "\n!!! Dans'%s'::RemoveOperand('%s'), cas inattendu : type = %d\n", NameOf(a))) {
    case BEFORE_ANY: static_cast<ActivityBeforeAny*>(this)->RemoveOperand(a); return;
    case MEETING_ANY: static_cast<ActivityMeetingAny*>(this)->RemoveOperand(a); return;
    case ON_ELEMENTS: RemoveElement(a); return;
    }
}

int Activity::GetNumberOfOperands()
{
    switch (RouteOperand(this, "\n!!! Dans'%s'::GetNumberOfOperands(), cas inattendu : type = %d\n")) {
    case BEFORE_ANY: return static_cast<ActivityBeforeAny*>(this)->GetNumberOfOperands();
    case MEETING_ANY: return static_cast<ActivityMeetingAny*>(this)->GetNumberOfOperands();
    case ON_ELEMENTS: break;
    }
    return GetNumberOfElements();
}

Activity* Activity::GetOperand(int i)
{
    switch (RouteOperand(this, "\n!!! Dans'%s'::GetOperand(%d), cas inattendu : type = %d\n", i)) {
    case BEFORE_ANY: return static_cast<ActivityBeforeAny*>(this)->GetOperand(i);
    case MEETING_ANY: return static_cast<ActivityMeetingAny*>(this)->GetOperand(i);
    case ON_ELEMENTS: break;
    }
    return static_cast<Activity*>(GetElement(i));
}

int Activity::GetOperandPosition(Activity* a)
{
    switch (RouteOperand(this, "\n!!! Dans'%s'::GetOperandPosition(%s), cas inattendu : type = %d\n", NameOf(a))) {
    case BEFORE_ANY: return static_cast<ActivityBeforeAny*>(this)->GetOperandPosition(a);
    case MEETING_ANY: return static_cast<ActivityMeetingAny*>(this)->GetOperandPosition(a);
    case ON_ELEMENTS: break;
    }
    return GetElementPosition(a);
}

Activity* Activity::GetLastOperand()
{
    switch (RouteOperand(this, "\n!!! Dans'%s'::GetlastOperand(), cas inattendu : type = %d\n")) {
    case BEFORE_ANY: return static_cast<ActivityBeforeAny*>(this)->GetLastOperand();
    case MEETING_ANY: return static_cast<ActivityMeetingAny*>(this)->GetLastOperand();
    case ON_ELEMENTS: break;
    }
    return static_cast<Activity*>(GetLastElement());
}
