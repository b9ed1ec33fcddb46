/*
 * Builds goals that rate an integer or float value by a trapezoid, and supplies the standard
 * bodies that reduce per-activity forecasts to one value. Satisfaction by future value passes an
 * alternative's elements and a time domain to the goal's list method; a standard list body then
 * runs the per-activity method on each element and folds the results. Satisfaction by current
 * value instead reads the attribute from the first observed entity. Both paths end in the same
 * trapezoid function. Data passes between methods through numbered argument slots, so these must
 * be filled before each execution.
 */
#include "activity/decision/Goal.h"

#include <type_traits>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/methods/PredefinedMethods.h"
#include "activity/monitors/LayerMonitors.h"
#include "activity/registry/LayerReporters.h"
#include "activity/resources/LayerClass.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/registry/CoreTypes.h"

bool C_IsOfClass(const BasicEntity* e, int symbol)
{
    if (e->ClassId() == symbol)
        return true;
    // The position lookup yields -9 when the symbol is absent, so any other result means an
    // ancestor matched.
    return e->AncestorIds().position(symbol) != -9;
}

// --- Goal ---------------------------------------------------------------------------------------

Goal::Goal()
{
    C_EnterClass(this, ZA_GOAL_CLASS, "\n+Construction du but ");
    C_AddConstant(this, new TypeAttribute(), 1);
    C_AddConstant(this, new DescriptorIdAttribute());
    C_AddConstant(this, new DescriptorNameAttribute());
    C_AddConstant(this, new ObjectEntitySpecAttribute());
    C_AddConstant(this, new TimeDomainAttribute());
    C_AddConstant(this, new ActivityListAttribute());
    C_AddConstant(this, new CriterionAttribute());
    C_AddVariable(this, new WeightAttribute());
    C_AddVariable(this, new ActivityActionMode());
    // Attached after attribute 152 has been added above, and before the derived constructors
    // assign it, so that their assignment is seen by the monitor.
    GoalActivityActionModeMonitor->AttachToDescriptor(this, 152);
}

// --- the int and float goals ----------------------------------------------------------------------

namespace {

constexpr bool kIsInt(int kClass) { return kClass == ZA_INT_GOAL_CLASS; }

template <class Traits>
typename Traits::Value Bound(Entity* g, int id)
{
    if constexpr (kIsInt(Traits::kClass))
        return g->GetIntConstValue(id);
    else
        return g->GetFloatConstValue(id);
}

// A time domain the argument may take over: a new table of the same
// intervals (the argument deletes the table, never the intervals).
Tableau<IntInterval*>* FreshDomain(Tableau<IntInterval*>* domain)
{
    // A null domain becomes an empty table, so the receiving argument gets a table of its own in
    // both cases.
    return domain != nullptr ? new Tableau<IntInterval*>(*domain) : new Tableau<IntInterval*>();
}

} // namespace

template <class Traits>
TrapezoidGoal<Traits>::TrapezoidGoal()
{
    C_EnterClass(this, Traits::kClass, Traits::kTrace);
    if constexpr (kIsInt(Traits::kClass)) {
        C_AddConstant(this, new IntInfSupport());
        C_AddConstant(this, new IntInfCore());
        C_AddConstant(this, new IntSupCore());
        C_AddConstant(this, new IntSupSupport());
        AddMethod(new IntFutureValueByActivity());
        AddMethod(new IntFutureValueByActivityList());
    } else {
        C_AddConstant(this, new FloatInfSupport());
        C_AddConstant(this, new FloatSupSupport());
        C_AddConstant(this, new FloatInfCore());
        C_AddConstant(this, new FloatSupCore());
        AddMethod(new FloatFutureValueByActivity());
        AddMethod(new FloatFutureValueByActivityList());
    }
    // Must follow the AddMethod calls: setting the mode makes the monitor install the maximum body
    // on the list method, which has to exist by then.
    SetIntVarValue(152, 3);
}

// Expects a <= b <= c <= d. With (0, 10, 20, 40) and eps 0, v = 5 gives 5/10 = 0.5, v = 30 gives
// 10/20 = 0.5, and v = 15 gives 1.
template <class Traits>
float TrapezoidGoal<Traits>::Trapezoid(Value v, Value a, Value b, Value c, Value d, float eps)
{
    if (v < a || v > d)
        return 0.0f;
    // Testing the core before the slopes means that, with ordered bounds, a slope is reached only
    // when its width is above zero: past this line, v >= b implies v > c.
    if (b <= v && v <= c)
        return 1.0f;
    // Differences in the value type, divided as floats.
    if (v >= b)
        return static_cast<float>(d - v) / (static_cast<float>(d - c) + eps);
    return static_cast<float>(v - a) / (static_cast<float>(b - a) + eps);
}

template <class Traits>
float TrapezoidGoal<Traits>::SatisfactionByFutureValue(Entity* x)
{
    if (!HasBody(Traits::kByList))
        NoGoalEvaluationByActivityList(this);
    // A local copy of the element table, whose address is lent to argument 73 for the duration of
    // the call; the slot is cleared before this frame ends.
    Tableau<BasicEntity*> singles = x->GetElementTab();
    Method* list = GetMethod(Traits::kByList);
    list->SetArgValue(73, &singles);
    // The argument deletes the table it holds, so it is given a copy and the goal's own time
    // domain stays intact.
    list->SetArgValue(76, FreshDomain(GetIntDomainConstValue(7)));
    Value v;
    if constexpr (kIsInt(Traits::kClass))
        v = ExecIntMethod(Traits::kByList);
    else
        v = ExecFloatMethod(Traits::kByList);
    // The table lives on this frame only.
    list->SetArgValue(73, static_cast<Tableau<BasicEntity*>*>(nullptr));
    return Trapezoid(v, Bound<Traits>(this, Traits::kInfSupport), Bound<Traits>(this, Traits::kInfCore),
                     Bound<Traits>(this, Traits::kSupCore), Bound<Traits>(this, Traits::kSupSupport),
                     Traits::kSlopeEps);
}

template <class Traits>
typename TrapezoidGoal<Traits>::Value TrapezoidGoal<Traits>::CurrentValue()
{
    EntitySpec* spec = GetEntitySpecConstValue(73);
    // The expansion is computed before it is fetched, since the observed entity is taken from its
    // first position.
    spec->Expand();
    Tableau<BasicEntity*>* expansion = spec->GetExpansion();
    BasicEntity* observed = nullptr;
    try {
        observed = (*expansion)[0];
    } catch (int code) {
        TabIndexOutOfRange(code, Traits::kCurrentValueName, expansion, 0, true);
    }
    auto* e = static_cast<DescriptedEntity*>(observed);
    int id = GetIntConstValue(3);
    // A negative id means the attribute was not given by number; it is then found by the name in
    // attribute 4, and its class symbol serves as the id from here on.
    if (id < 0)
        id = e->GetDescriptor(GetStringConstValue(4))->ClassSymbol();
    Descriptor* d = e->GetDescriptor(id);
    // Constants and variables have separate accessors, so the descriptor's kind picks the one to
    // call. A descriptor that is neither falls through to the final return of 0.
    if constexpr (kIsInt(Traits::kClass)) {
        if (d->IsConstant())
            return e->GetIntConstValue(id);
        if (d->IsVariable())
            return e->GetIntVarValue(id);
    } else {
        if (d->IsConstant())
            return e->GetFloatConstValue(id);
        if (d->IsVariable())
            return e->GetFloatVarValue(id);
    }
    return 0;
}

template <class Traits>
float TrapezoidGoal<Traits>::SatisfactionByCurrentValue()
{
    return Trapezoid(CurrentValue(), Bound<Traits>(this, Traits::kInfSupport),
                     Bound<Traits>(this, Traits::kInfCore), Bound<Traits>(this, Traits::kSupCore),
                     Bound<Traits>(this, Traits::kSupSupport), 0.0f);
}

// The template's members are defined in this source file, so both instantiations are made
// explicitly here for other translation units to link against.
template class TrapezoidGoal<IntGoalTraits>;
template class TrapezoidGoal<FloatGoalTraits>;

// --- the four kinds -------------------------------------------------------------------------------

namespace {

// Called from the most derived constructors, after the base ones have entered their classes and
// added attribute 1, which is set here to 0 for targets and 1 for anti-targets.
void SetKind(Goal* g, int symbol, const char* trace, int type)
{
    C_EnterClass(g, symbol, trace);
    g->SetIntConstValue(1, type);
}

} // namespace

IntTarget::IntTarget() { SetKind(this, ZA_INT_TARGET_CLASS, "\n+Construction de la cible à valeur entière", 0); }
FloatTarget::FloatTarget()
{
    SetKind(this, ZA_FLOAT_TARGET_CLASS, "\n+Construction de la cible à valeur flottante", 0);
}
IntAntiTarget::IntAntiTarget()
{
    SetKind(this, ZA_INT_ANTI_TARGET_CLASS, "\n+Construction de l'anticible à valeur entière", 1);
}
FloatAntiTarget::FloatAntiTarget()
{
    SetKind(this, ZA_FLOAT_ANTI_TARGET_CLASS, "\n+Construction de l'anticible à valeur flottante", 1);
}

// --- the standard list bodies ---------------------------------------------------------------------

namespace {

// The fold of one list body: its start, how a value joins, what an empty
// list gives and what a non-empty one gives.
enum class Fold { MIN, MEAN, MAX };

// Runs as the body of list method m: it takes the goal from m, reads the elements and domain from
// m's arguments, and executes the goal's per-activity method once per element.
template <class Value, int kByActivity, Fold kFold>
Value FoldByActivity(EntityMethod* m)
{
    Entity* goal = m->DescribedEntity();
    if (!goal->HasBody(kByActivity))
        NoGoalEvaluationByActivity(goal);
    Method* each = goal->GetMethod(kByActivity);
    Tableau<BasicEntity*>* singles = m->GetEntityTabArgValue(73);
    Tableau<IntInterval*>* domain = m->GetIntDomainArgValue(76);
    constexpr bool isInt = std::is_same_v<Value, int>;
    // Minimum and maximum start from the opposite extreme so that the first value can replace it;
    // the mean starts from a zero sum.
    Value acc = kFold == Fold::MIN ? (isInt ? Value(Z_INTMAX) : Value(Z_FLOATMAX))
                                   : kFold == Fold::MAX ? (isInt ? Value(Z_INTMIN) : Value(Z_FLOATMIN)) : Value(0);
    int count = 0;
    // A null element table is treated like an empty one.
    int n = singles != nullptr ? singles->size() : 0;
    for (int i = 0; i < n; ++i) {
        each->SetArgValue(72, (*singles)[i]);
        // Each execution needs its own copy, because the argument deletes its table; sharing m's
        // table would have it deleted more than once.
        each->SetArgValue(76, FreshDomain(domain));
        Value v;
        if constexpr (isInt)
            v = goal->ExecIntMethod(kByActivity);
        else
            v = goal->ExecFloatMethod(kByActivity);
        if (kFold == Fold::MIN && v < acc)
            acc = v;
        else if (kFold == Fold::MAX && v > acc)
            acc = v;
        else if (kFold == Fold::MEAN)
            acc += v;
        ++count;
    }
    // With no elements, minimum and maximum return their starting extreme unchanged.
    if (kFold != Fold::MEAN)
        return acc;
    // An empty mean returns -9, which also avoids dividing by zero.
    if (count == 0)
        return Value(-9);
    // For integers this division truncates toward zero: values 3 and 4 give 7 / 2 = 3.
    return acc / static_cast<Value>(count);
}

} // namespace

// These wrappers fix the template arguments, giving plain functions that share the signature of a
// method body. The integer ones fold method 140.
int minStandardIntGoal_intFutureValueByActivityList_Body(EntityMethod* m)
{
    return FoldByActivity<int, 140, Fold::MIN>(m);
}
int meanStandardIntGoal_intFutureValueByActivityList_Body(EntityMethod* m)
{
    return FoldByActivity<int, 140, Fold::MEAN>(m);
}
int maxStandardIntGoal_intFutureValueByActivityList_Body(EntityMethod* m)
{
    return FoldByActivity<int, 140, Fold::MAX>(m);
}
// The float versions fold method 141, so their mean keeps its fraction: 3 and 4 give 3.5.
float minStandardFloatGoal_floatFutureValueByActivityList_Body(EntityMethod* m)
{
    return FoldByActivity<float, 141, Fold::MIN>(m);
}
float meanStandardFloatGoal_floatFutureValueByActivityList_Body(EntityMethod* m)
{
    return FoldByActivity<float, 141, Fold::MEAN>(m);
}
float maxStandardFloatGoal_floatFutureValueByActivityList_Body(EntityMethod* m)
{
    return FoldByActivity<float, 141, Fold::MAX>(m);
}
