#ifndef ZA_GOAL_H
#define ZA_GOAL_H

// Goals: how satisfied the model is with the value of one attribute of one
// observed entity. A trapezoid (a, b, c, d) = (InfSupport, InfCore, SupCore,
// SupSupport) over the value gives a satisfaction between 0 and 1: 0 outside
// [a, d], 1 on [b, c], the slopes between. A goal answers it for the
// attribute's current value and for the value the model foresees once an
// alternative is carried out (its methods 142 or 143 over the alternative's
// singles, whose standard bodies fold method 140 or 141 over each single).
//
// Classes (symbol, parent): Goal 181 (entity), IntGoal 182 and FloatGoal 183
// (181), IntTarget 184 and IntAntiTarget 186 (182), FloatTarget 185 and
// FloatAntiTarget 187 (183). The int and float goals are one template,
// TrapezoidGoal<Traits>, over the value type, the ids of their four bounds
// and methods, and one difference: the float goal's slopes by future value
// add Z_float_EPS to their denominators (a slope of width 0 never divides
// by 0), the int goal's take their differences in integers and divide them as
// floats. Nothing is virtual; no class adds a member or a destructor.
//
// Attachment: adding a goal to a primitive activity's goalList (174) gives it
// its utility criterion and extends the weight lattice (GoalMonitorBodies.h).

#include "kernel/attributes/Entity.h"
#include "kernel/registry/CoreTypes.h"
#include "platform/Tableau.h"

class EntityMethod;

enum ZA_GoalClass : int {
    ZA_GOAL_CLASS = 181,
    ZA_INT_GOAL_CLASS = 182,
    ZA_FLOAT_GOAL_CLASS = 183,
    ZA_INT_TARGET_CLASS = 184,
    ZA_FLOAT_TARGET_CLASS = 185,
    ZA_INT_ANTI_TARGET_CLASS = 186,
    ZA_FLOAT_ANTI_TARGET_CLASS = 187
};

// True when e's class or one of its ancestors is symbol.
bool C_IsOfClass(const BasicEntity* e, int symbol);

class Goal : public Entity {
public:
    // Class 181: typeAttribute 1 (private, 0), descriptorIdAttribute 3 (-9),
    // descriptorNameAttribute 4, objectEntitySpecAttribute 73,
    // timeDomainAttribute 7, activityListAttribute 23, criterionAttribute 37,
    // weightAttribute 231 (1.0), activityActionMode 152 (3, watched by
    // GoalActivityActionModeMonitor).
    Goal();
    Goal(const Goal& source) : Entity(source) {}
    Goal& operator=(const Goal&) = delete;
};

struct IntGoalTraits {
    using Value = int;
    static constexpr int kClass = ZA_INT_GOAL_CLASS;
    static constexpr int kInfSupport = 57, kInfCore = 56, kSupCore = 60, kSupSupport = 61;
    static constexpr int kByActivity = 140, kByList = 142;
    static constexpr float kSlopeEps = 0.0f;
    static constexpr const char* kCurrentValueName = "IntGoal::CurrentValue";
    static constexpr const char* kTrace = "\n+Construction du but à valeur entière";
};

struct FloatGoalTraits {
    using Value = float;
    static constexpr int kClass = ZA_FLOAT_GOAL_CLASS;
    static constexpr int kInfSupport = 45, kInfCore = 44, kSupCore = 48, kSupSupport = 49;
    static constexpr int kByActivity = 141, kByList = 143;
    static constexpr float kSlopeEps = Z_float_EPS;
    static constexpr const char* kCurrentValueName = "FloatGoal::CurrentValue";
    static constexpr const char* kTrace = "\n+Construction du but à valeur flottante";
};

template <class Traits>
class TrapezoidGoal : public Goal {
public:
    using Value = typename Traits::Value;

    // The class, the four bounds (0) and the two future-value methods, then
    // activityActionMode set to 3 through its monitor (the maximum body).
    TrapezoidGoal();
    TrapezoidGoal(const TrapezoidGoal& source) : Goal(source) {}

    // Satisfaction once alternative x (a set of singles) is carried out:
    // method 142/143 over x's elements and a copy of the time domain, rated
    // by the trapezoid. A list method without body ends the run
    // (NoGoalEvaluationByActivityList).
    float SatisfactionByFutureValue(Entity* x);
    // The observed attribute's value on the first entity of the
    // objectEntitySpecAttribute's expansion (an empty one is an index error).
    Value CurrentValue();
    // The current value rated by the trapezoid, without the float's epsilon.
    float SatisfactionByCurrentValue();

    // The trapezoid (a, b, c, d) at v, slopes' denominators plus eps.
    static float Trapezoid(Value v, Value a, Value b, Value c, Value d, float eps);
};

class IntGoal : public TrapezoidGoal<IntGoalTraits> {
public:
    IntGoal() = default;
};

class FloatGoal : public TrapezoidGoal<FloatGoalTraits> {
public:
    FloatGoal() = default;
};

class IntTarget : public IntGoal {
public:
    IntTarget();
};

class FloatTarget : public FloatGoal {
public:
    FloatTarget();
};

class IntAntiTarget : public IntGoal {
public:
    IntAntiTarget();
};

class FloatAntiTarget : public FloatGoal {
public:
    FloatAntiTarget();
};

// The standard list bodies of methods 142 (int) and 143 (float), installed
// by the action-mode monitor: the minimum, mean and maximum of the
// per-activity method (140, 141) over the singles of argument 73. A
// per-activity method without body ends the run (NoGoalEvaluationByActivity).
int minStandardIntGoal_intFutureValueByActivityList_Body(EntityMethod* m);
int meanStandardIntGoal_intFutureValueByActivityList_Body(EntityMethod* m);
int maxStandardIntGoal_intFutureValueByActivityList_Body(EntityMethod* m);
float minStandardFloatGoal_floatFutureValueByActivityList_Body(EntityMethod* m);
float meanStandardFloatGoal_floatFutureValueByActivityList_Body(EntityMethod* m);
float maxStandardFloatGoal_floatFutureValueByActivityList_Body(EntityMethod* m);

#endif
