#ifndef ZA_CRITERION_H
#define ZA_CRITERION_H

// Criteria: each scores a candidate alternative with a float through its
// method 138 (getCriterionValue, argument 41 the candidate), and the Choquet
// integral aggregates the scores of a table of criteria over the capacity of
// a weight lattice (CriterionSet.h).
//
// Classes (symbol, parent), each constructor running its parent's first and
// writing its own line under "-M":
//   Criterion 188 (entity): descriptorIdAttribute 3 (-9), descriptorNameAttribute
//     4, criterionValue 39 (private, the last score), weightAttribute 231
//     (1.0, watched by CriterionWeightMonitor); method 138 with the standard
//     body, which reads one float attribute of the candidate;
//   GoalCriterion 190 (188): goalAttribute 53, its goal;
//   UtilityCriterion 191 (190);
//   TargetUtilityCriterion 192, AntiTargetUtilityCriterion 193 (191): the
//     body of 138 rates the candidate by their goal;
//   GlobalTargetCriterion 194, GlobalAntiTargetCriterion 195 (188): read the
//     candidate's globalTargetValue (52), globalAntiTargetValue (51).
// Nothing is virtual; none adds a member or a destructor: they are deleted
// as kernel entities. The super-set class of every criterion is 189.

#include "kernel/attributes/Entity.h"
#include "platform/Tableau.h"

class CriterionSet;
class EntityMethod;

enum ZA_CriterionClass : int {
    ZA_CRITERION_CLASS = 188,
    ZA_CRITERION_SET_CLASS = 189,
    ZA_GOAL_CRITERION_CLASS = 190,
    ZA_UTILITY_CRITERION_CLASS = 191,
    ZA_TARGET_UTILITY_CRITERION_CLASS = 192,
    ZA_ANTI_TARGET_UTILITY_CRITERION_CLASS = 193,
    ZA_GLOBAL_TARGET_CRITERION_CLASS = 194,
    ZA_GLOBAL_ANTI_TARGET_CRITERION_CLASS = 195
};

class Criterion : public Entity {
public:
    Criterion();
    Criterion(const Criterion& source) : Entity(source) {}
    Criterion& operator=(const Criterion&) = delete;
    // The goal of a goal criterion (53), null for the others.
    Entity* GetGoal() const;
};

class GoalCriterion : public Criterion {
public:
    GoalCriterion();
};

class UtilityCriterion : public GoalCriterion {
public:
    UtilityCriterion();
};

class TargetUtilityCriterion : public UtilityCriterion {
public:
    TargetUtilityCriterion();
};

class AntiTargetUtilityCriterion : public UtilityCriterion {
public:
    AntiTargetUtilityCriterion();
};

class GlobalTargetCriterion : public Criterion {
public:
    GlobalTargetCriterion();
};

class GlobalAntiTargetCriterion : public Criterion {
public:
    GlobalAntiTargetCriterion();
};

// Bodies of method 138; the criterion is the method's entity, the candidate
// its argument 41.
float standardCriterion_getCriterionValue_Body(EntityMethod* m);
float targetUtilityCriterion_getCriterionValue_Body(EntityMethod* m);
float antiTargetUtilityCriterion_getCriterionValue_Body(EntityMethod* m);

// The discrete Choquet integral of candidate over criteria, the capacity read
// from lattice: with the scores in ascending order x_0 <= ... <= x_(n-1) and
// A_k the coalition of the criteria from rank k up, the sum of
// (mu(A_k) - mu(A_(k+1))) x_k, mu(A_0) = 1, mu(A_n) = 0. Each criterion's
// score is stored in its criterionValue. Its lines always print. No criteria
// give defaultValue + Z_float_EPS; a lattice without a node for exactly these
// criteria ends the process.
float Choquet(BasicEntity* candidate, Tableau<BasicEntity*>* criteria, CriterionSet* lattice, float defaultValue);

#endif
