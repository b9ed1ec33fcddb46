/*
 * These hooks keep the weight lattice and the goals' evaluation methods in step with the values a
 * model sets. Adding a goal to an activity creates a criterion and extends the lattice with it;
 * setting a weight passes it on to the matching lattice nodes. The lattice is shared through
 * gWeightLattice, which each extension replaces, so it must have been made before a goal is added
 * or a weight set. Choosing an action mode instead selects the body that computes a goal's value
 * for a list of activities.
 */
#include "activity/monitors/GoalMonitorBodies.h"

#include <cstdio>
#include <cstdlib>

#include "activity/decision/Criterion.h"
#include "activity/decision/CriterionSet.h"
#include "activity/decision/Goal.h"
#include "activity/monitors/LayerMonitors.h"
#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/attributes/Descriptor.h"
#include "kernel/engine/Method.h"

namespace {

// Argument ids of the hooks: the int, float, string and entity candidates.
enum : int { CANDIDATE_INT = 31, CANDIDATE_FLOAT = 32, CANDIDATE_STRING = 34, CANDIDATE_ENTITY = 35 };

Entity* Watched(MonitorMethod* m)
{
    return static_cast<Entity*>(m->GetDescriptorArgValue(Z_MONITORED_DESCRIPTOR_ARG)->DescribedEntity());
}

// The format must hold exactly one %s for the text. Since this does not return, callers need no
// fallback value.
[[noreturn]] void EndProcess(const char* format, const char* text)
{
    std::printf(format, text);
    std::fflush(stdout);
    std::exit(1);
}

// The weight lattice, which the bodies cannot extend before it is made.
CriterionSet* Lattice(const char* body)
{
    if (gWeightLattice == nullptr)
        EndProcess("\n!!! %s : le treillis des poids des critères n'existe pas "
                   "(MakeWeightLattice n'a pas été appelé)\n",
                   body);
    return gWeightLattice;
}

} // namespace

BasicEntity* primitiveActivityGoalList_whenAddEntity_Body(MonitorMethod* m)
{
    Entity* activity = Watched(m);
    auto* goal = static_cast<Entity*>(m->GetBasicEntityArgValue(CANDIDATE_ENTITY));
    // Fetched first, so that a missing lattice ends the process before the goal or the activity
    // has been changed.
    CriterionSet* lattice = Lattice("primitiveActivityGoalList_whenAddEntity_Body");
    // Type 0 is a target and 1 an anti-target; the type decides which criterion class is created
    // below.
    int type = goal->GetIntConstValue(1);
    if (type != 0 && type != 1)
        EndProcess("\n!!! Le but '%s' n'est ni une cible ni une anti-cible : "
                   "on ne peut pas lui associer de critère\n",
                   goal->InstanceName());
    goal->AddEntityValueElement(23, activity);
    Criterion* criterion;
    if (type == 0)
        criterion = new TargetUtilityCriterion();
    else
        criterion = new AntiTargetUtilityCriterion();
    // Goal and criterion are linked both ways, 37 leading to the criterion and 53 back to the
    // goal, before the lattice receives the criterion.
    goal->SetEntityConstValue(37, criterion);
    criterion->SetEntityConstValue(53, goal);
    // The extension returns the lattice to use from now on, so the global must be replaced. The
    // criterion enters with the goal's value 231 as its weight.
    gWeightLattice = lattice->ExtendLatticeWithCriterion(criterion, goal->GetFloatVarValue(231));
    return goal;
}

float criterionWeight_whenSetFloat_Body(MonitorMethod* m)
{
    auto* criterion = static_cast<Criterion*>(Watched(m));
    float weight = m->GetFloatArgValue(CANDIDATE_FLOAT);
    CriterionSet* lattice = Lattice("criterionWeight_whenSetFloat_Body");
    // The lattice is searched by set of criteria, so a single criterion is looked up as a set of
    // one.
    Tableau<BasicEntity*> alone;
    alone.push_back(criterion);
    Tableau<CriterionSet*> nodes = lattice->FindAllSetsInLattice(&alone);
    // A criterion not yet in the lattice enters it with this weight. The loop below then has
    // nothing to do, as nodes is still empty.
    if (nodes.empty())
        gWeightLattice = lattice->ExtendLatticeWithCriterion(criterion, weight);
    for (int i = 0; i < nodes.size(); ++i)
        nodes[i]->SetWeightWithoutMonitor(weight);
    return weight;
}

float criterionSetWeight_whenSetFloat_Body(MonitorMethod* m)
{
    Entity* set = Watched(m);
    float weight = m->GetFloatArgValue(CANDIDATE_FLOAT);
    CriterionSet* lattice = Lattice("criterionSetWeight_whenSetFloat_Body");
    Tableau<BasicEntity*> criteria = set->GetElementTab();
    Tableau<CriterionSet*> nodes = lattice->FindAllSetsInLattice(&criteria);
    // Unlike a single criterion, a coalition that is not found is not added: the process ends.
    if (nodes.empty())
        EndProcess("%s", "\ndans criterionSetWeight_whenSetFloat_Body, on n'a pas trouvé le noeud avec la "
                         "coalition de critères\n");
    // Every node found gets the weight. Going past the monitor keeps this hook from being entered
    // again by its own writes.
    for (int i = 0; i < nodes.size(); ++i)
        nodes[i]->SetWeightWithoutMonitor(weight);
    return weight;
}

int goalActivityActionMode_whenSetInt_Body(MonitorMethod* m)
{
    Entity* goal = Watched(m);
    int mode = m->GetIntArgValue(CANDIDATE_INT);
    if (C_IsOfClass(goal, ZA_INT_GOAL_CLASS)) {
        int (*const bodies[])(EntityMethod*) = {minStandardIntGoal_intFutureValueByActivityList_Body,
                                                meanStandardIntGoal_intFutureValueByActivityList_Body,
                                                maxStandardIntGoal_intFutureValueByActivityList_Body};
        // The modes count from 1 and the table from 0: mode 2 picks bodies[1], the mean. The test
        // also guards the index; a mode outside 1 to 3 is still stored, but leaves the body of
        // method 142 as it was.
        if (mode >= 1 && mode <= 3)
            goal->AssignBody(142, bodies[mode - 1]);
    } else if (C_IsOfClass(goal, ZA_FLOAT_GOAL_CLASS)) {
        float (*const bodies[])(EntityMethod*) = {minStandardFloatGoal_floatFutureValueByActivityList_Body,
                                                  meanStandardFloatGoal_floatFutureValueByActivityList_Body,
                                                  maxStandardFloatGoal_floatFutureValueByActivityList_Body};
        // Same choice for a float goal, whose list evaluation is method 143.
        if (mode >= 1 && mode <= 3)
            goal->AssignBody(143, bodies[mode - 1]);
    } else {
        EndProcess("\n!!! Tentative d'affectation d'un mode de calcul de la valeur d'un but (%s) qui n'est ni "
                   "INT ni FLOAT\n",
                   goal->ClassName());
    }
    return mode;
}

char* criterionDescriptorName_whenSetString_Body(MonitorMethod* m)
{
    Descriptor* d = m->GetDescriptorArgValue(Z_MONITORED_DESCRIPTOR_ARG);
    // The descriptor's class symbol is recorded in constant 3 of the same entity, alongside the
    // name being set; the string itself is returned unchanged.
    d->DescribedEntity()->SetIntConstValue(3, d->ClassSymbol());
    return m->GetStringArgValue(CANDIDATE_STRING);
}

// The four monitors must have been created first, since their pointers are used directly.
void C_AssignGoalMonitorBodies()
{
    PrimitiveActivityGoalListMonitor->AssignWhenAddEntityMethod(primitiveActivityGoalList_whenAddEntity_Body);
    CriterionWeightMonitor->AssignWhenSetFloatMethod(criterionWeight_whenSetFloat_Body);
    CriterionSetWeightMonitor->AssignWhenSetFloatMethod(criterionSetWeight_whenSetFloat_Body);
    GoalActivityActionModeMonitor->AssignWhenSetIntMethod(goalActivityActionMode_whenSetInt_Body);
}
