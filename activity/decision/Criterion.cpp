/*
 * Scores candidates against criteria and folds the scores into one Choquet value. The constructors
 * give each criterion its attributes, method 138 and the body that computes its score, either from
 * an attribute of the candidate or from the satisfactions of a goal. Choquet drives the scoring:
 * it puts the candidate in argument 41, runs method 138, keeps the result in attribute 39 of the
 * criterion, sorts on that attribute and walks down the weight lattice. The bodies read argument
 * 41, so it has to be set before the method runs.
 */
#include "activity/decision/Criterion.h"

#include <cstdio>
#include <cstdlib>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/decision/CriterionSet.h"
#include "activity/decision/Goal.h"
#include "activity/methods/PredefinedMethods.h"
#include "activity/monitors/LayerMonitors.h"
#include "activity/resources/LayerClass.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/EntityTables.h"
#include "kernel/registry/Teardown.h"

// --- classes --------------------------------------------------------------------------------------

Criterion::Criterion()
{
    C_EnterClass(this, ZA_CRITERION_CLASS, "\n+Construction du critère ");
    SuperSetClassId(ZA_CRITERION_SET_CLASS);
    C_AddConstant(this, new DescriptorIdAttribute());
    C_AddConstant(this, new DescriptorNameAttribute());
    C_AddConstant(this, new CriterionValue(), 1);
    C_AddVariable(this, new WeightAttribute());
    AddMethod(new GetCriterionValue());
    // This is the default body; a derived constructor runs after this one, so it can assign its
    // own body to the method 138 added just above.
    AssignBody(138, standardCriterion_getCriterionValue_Body);
    CriterionWeightMonitor->AttachToDescriptor(this, 231);
}

Entity* Criterion::GetGoal() const
{
    // Attribute 53 is added by GoalCriterion alone, so its presence is tested before the value is
    // read. Callers have to handle the null result.
    if (GetConstantDescriptorPosition(53) == -9)
        return nullptr;
    return static_cast<Entity*>(GetBasicEntityConstValue(53));
}

GoalCriterion::GoalCriterion()
{
    C_EnterClass(this, ZA_GOAL_CRITERION_CLASS, "\n+Construction du critère associé à un but ");
    C_AddConstant(this, new GoalAttribute());
}

UtilityCriterion::UtilityCriterion()
{
    C_EnterClass(this, ZA_UTILITY_CRITERION_CLASS, "\n+Construction du critère 'utilité' ");
}

TargetUtilityCriterion::TargetUtilityCriterion()
{
    C_EnterClass(this, ZA_TARGET_UTILITY_CRITERION_CLASS, "\n+Construction du critère 'utilité' vs. 'cibles'");
    // Criterion's constructor has already run and added method 138, so there is a method to
    // receive this body.
    AssignBody(138, targetUtilityCriterion_getCriterionValue_Body);
}

AntiTargetUtilityCriterion::AntiTargetUtilityCriterion()
{
    C_EnterClass(this, ZA_ANTI_TARGET_UTILITY_CRITERION_CLASS, "\n+Construction du critère 'utilité' vs. 'cibles'");
    AssignBody(138, antiTargetUtilityCriterion_getCriterionValue_Body);
}

GlobalTargetCriterion::GlobalTargetCriterion()
{
    C_EnterClass(this, ZA_GLOBAL_TARGET_CRITERION_CLASS, "\n+Construction du critère d'atteinte globale des cibles ");
    // With a non-negative id here, the standard body reads attribute 52 of the candidate directly
    // and skips the lookup by name.
    SetIntConstValue(3, 52);
}

GlobalAntiTargetCriterion::GlobalAntiTargetCriterion()
{
    C_EnterClass(this, ZA_GLOBAL_ANTI_TARGET_CRITERION_CLASS,
                 "\n+Construction du critère d'atteinte globale des anti-cibles ");
    SetIntConstValue(3, 51);
}

// --- value bodies ---------------------------------------------------------------------------------

float standardCriterion_getCriterionValue_Body(EntityMethod* m)
{
    Entity* criterion = m->DescribedEntity();
    auto* candidate = static_cast<DescriptedEntity*>(m->GetBasicEntityArgValue(41));
    int id = criterion->GetIntConstValue(3);
    // A negative id, such as the initial -9, means the attribute is designated by its name in
    // attribute 4; the candidate's own descriptor of that name then supplies the id.
    if (id < 0)
        id = candidate->GetDescriptor(criterion->GetStringConstValue(4))->ClassSymbol();
    Descriptor* d = candidate->GetDescriptor(id);
    if (d->IsConstant())
        return candidate->GetFloatConstValue(id);
    if (d->IsVariable())
        return candidate->GetFloatVarValue(id);
    // A descriptor that is neither constant nor variable scores zero.
    return 0.0f;
}

namespace {

// The satisfactions of the goal of criterion m, by future value for its
// candidate (first) and by current value; false for a goal neither int nor
// float.
bool RateByGoal(EntityMethod* m, float& future, float& current)
{
    Entity* goal = static_cast<Criterion*>(m->DescribedEntity())->GetGoal();
    auto* candidate = static_cast<Entity*>(m->GetBasicEntityArgValue(41));
    // The goal is held as a plain Entity, so its class is tested before the cast to the type whose
    // satisfaction methods are called. A null goal fails both tests and ends in false, leaving the
    // outputs untouched.
    if (goal != nullptr && C_IsOfClass(goal, ZA_INT_GOAL_CLASS)) {
        auto* g = static_cast<IntGoal*>(goal);
        future = g->SatisfactionByFutureValue(candidate);
        current = g->SatisfactionByCurrentValue();
        return true;
    }
    if (goal != nullptr && C_IsOfClass(goal, ZA_FLOAT_GOAL_CLASS)) {
        auto* g = static_cast<FloatGoal*>(goal);
        future = g->SatisfactionByFutureValue(candidate);
        current = g->SatisfactionByCurrentValue();
        return true;
    }
    return false;
}

// The future satisfaction alone (an anti-target reads no current value).
bool FutureByGoal(EntityMethod* m, float& future)
{
    Entity* goal = static_cast<Criterion*>(m->DescribedEntity())->GetGoal();
    auto* candidate = static_cast<Entity*>(m->GetBasicEntityArgValue(41));
    if (goal != nullptr && C_IsOfClass(goal, ZA_INT_GOAL_CLASS)) {
        future = static_cast<IntGoal*>(goal)->SatisfactionByFutureValue(candidate);
        return true;
    }
    if (goal != nullptr && C_IsOfClass(goal, ZA_FLOAT_GOAL_CLASS)) {
        future = static_cast<FloatGoal*>(goal)->SatisfactionByFutureValue(candidate);
        return true;
    }
    return false;
}

} // namespace

float targetUtilityCriterion_getCriterionValue_Body(EntityMethod* m)
{
    float future = 0.0f;
    float current = 0.0f;
    if (!RateByGoal(m, future, current)) {
        std::printf("\ntargetUtilityCriterion_getCriterionValue : cas ni INT ni FLOAT : non prévu !!");
        return 0.0f;
    }
    // The future satisfaction is scaled by what the goal still lacks: current 0.25 and future 0.8
    // give 0.75 * 0.8 = 0.6, while a goal already at 1 gives 0 whatever the candidate brings.
    return static_cast<float>((1.0 - static_cast<double>(current)) * static_cast<double>(future));
}

float antiTargetUtilityCriterion_getCriterionValue_Body(EntityMethod* m)
{
    float future = 0.0f;
    if (!FutureByGoal(m, future)) {
        std::printf("\nantiTargetUtilityCriterion_getCriterionValue : cas ni INT ni FLOAT : non prévu !!");
        return 0.0f;
    }
    // The score falls as the anti-target is better satisfied: future 0.3 gives 0.7. The failure
    // branch above returns 0, not 1.
    return 1.0f - future;
}

// --- the Choquet integral ---------------------------------------------------------------------------

float Choquet(BasicEntity* candidate, Tableau<BasicEntity*>* criteria, CriterionSet* lattice, float defaultValue)
{
    if (criteria == nullptr || criteria->empty()) {
        std::printf("\nPas de critères pour évaluer le candidat -> évaluation = %5.3f+\n", defaultValue);
        return defaultValue + Z_float_EPS;
    }
    // The weight set below goes to a copy of the node, not to the node found in the lattice. A
    // null lattice and a missing node both lead to the exit.
    CriterionSet* node = lattice != nullptr ? lattice->ExtractNodeCopy(criteria) : nullptr;
    if (node == nullptr) {
        std::printf("\nExtractNodeCopy n'a pas pu extraire un sous-treillis de critères\n");
        std::fflush(stdout);
        std::exit(1);
    }
    node->SetWeightWithoutMonitor(1.0f);

    int n = criteria->size();
    auto* sorted = new Tableau<DescriptedEntity*>(n);
    for (int i = 0; i < n; ++i) {
        auto* c = static_cast<Entity*>((*criteria)[i]);
        c->SetEntityArgValue(138, 41, candidate);
        // The score is stored on the criterion because SortUp orders by attribute 39 and the loop
        // below reads it back; each evaluation overwrites the previous one.
        c->SetFloatConstValue(39, c->ExecFloatMethod(138));
        sorted->push_back(c);
    }
    // Ascending order is what makes the walk valid: removing the lowest remaining criterion at
    // each rank leaves the coalition of those scoring at least as much.
    SortUp(sorted, 39);

    CriterionSet* cur = node;
    float mu = 1.0f;
    float sum = 0.0f;
    for (int k = 0; k < n; ++k) {
        auto* c = static_cast<Criterion*>((*sorted)[k]);
        float x = c->GetFloatConstValue(39);
        if (C_IsOfClass(c, ZA_GOAL_CRITERION_CLASS)) {
            Entity* goal = c->GetGoal();
            std::printf("\ncritère %s (but : %s) x_k = %5.3f", c->ClassName(),
                        goal != nullptr ? goal->InstanceName() : "", x);
        } else {
            int id = c->GetIntConstValue(3);
            const char* name = c->GetStringConstValue(4);
            // The initial id -9 falls below this bound, so the name from attribute 4 is kept;
            // other ids take their name from the table, whose index error arrives as a thrown int.
            if (id >= -8) {
                try {
                    name = DescIdToCharTab[id];
                } catch (int code) {
                    TabIndexOutOfRange(code, "Choquet", DescIdToCharTab, id, true);
                }
            }
            std::printf("\ncritère %s (desc : %s) x_k = %5.3f", c->ClassName(), name, x);
        }
        float muK = mu;
        std::printf("\n\tmu_k = %5.3f", muK);
        // At the last rank cur holds a single criterion and has no sub-node, so this returns null.
        // The test on k below keeps that null from being dereferenced and leaves muKp1 at 0, the
        // capacity of the empty coalition.
        cur = cur->GetDownRemoving(c);
        float muKp1 = 0.0f;
        if (k < n - 1) {
            muKp1 = cur->Weight();
            mu = muKp1;
        }
        std::printf("\n\tmu_kp1 = %5.3f", muKp1);
        // With scores 0.2 and 0.6 and a weight of 0.5 for the second criterion alone, the sum is
        // (1 - 0.5) * 0.2 + (0.5 - 0) * 0.6 = 0.4.
        sum = sum + (muK - muKp1) * x;
    }

    delete sorted;
    // Cleanup goes through node, which still designates the copy, since cur has moved down the
    // lattice. Elements are deleted from the last one back, before the copy itself.
    while (node->GetNumberOfElements() > 0)
        DeleteEntity(node->GetElement(node->GetNumberOfElements() - 1));
    delete node;
    std::printf("\n<------------ valeur intégrale de Choquet = %5.3f\n", sum);
    return sum;
}
