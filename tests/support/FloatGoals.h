#ifndef ZK_TEST_FLOAT_GOALS_H
#define ZK_TEST_FLOAT_GOALS_H

// Float goals as a model attaches them in the tests of criteria and of the
// ordering of alternatives: a goal on any entity of class 172 (its entity
// specification's predicate always true), observing that entity's anonymous
// float attribute (14), its target the trapezoid (., 10, 20, 30), and the
// future value it foresees for each activity answered by foreseen. The
// goal is named and listed like any node PlanWorld makes.

#include "activity/decision/Goal.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/engine/CoreMethod.h"
#include "support/PlanWorld.h"

namespace zk_test {

template <class G>
G* NewFloatGoal(const char* name, float (*foreseen)(EntityMethod*))
{
    G* g = PlanWorld::New<G>(name);
    auto* spec = new EntitySpec(172);
    static_cast<EntitySpecPredicate*>(spec->GetMethod(51))->AssignBody(gAlwaysTrue);
    g->SetEntitySpecConstValue(73, spec);
    g->SetFloatConstValue(44, 10.0f);
    g->SetFloatConstValue(48, 20.0f);
    g->SetFloatConstValue(49, 30.0f);
    g->SetIntConstValue(3, 14);
    g->AssignBody(141, foreseen);
    return g;
}

} // namespace zk_test

#endif
