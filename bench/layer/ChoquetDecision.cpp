// One decision of the decision cycle, the choice among its consistent
// alternatives (OperatingSystem::SelectBestAlternative), for 1 to 32
// alternatives and 1 to 7 goals:
//   - Decision/Choquet: with the final weight lattice, every alternative is
//     judged by three Choquet integrals (its target goals' criteria, its
//     anti-target goals' criteria, then the two global criteria) and the
//     best is chosen and installed;
//   - Decision/Random: the same decision without final weight lattice and
//     without selector methods: an alternative drawn at random, installed.
//
// The model: the decision structure of LayerBench.h, g open primitive
// activities, goal j on activity j (a float target for even j, a float
// anti-target for odd j, weight 1 / (j + 2)), each goal observing one
// worker's anonymousFloatAttribute (5.0) through an entity specification,
// over the trapezoid (0, 10, 20, 30). Attaching the goals gives them their
// criteria and grows the weight lattice over them; the strategy's target and
// anti-target weights are 0.6 and 0.3. An alternative is an unsplittable
// set of one single per activity; the model foresees for each single a
// value from 1 to 9 (its per-activity future-value method), so that every
// alternative passes both goal stages and the final one (threshold 0).
//
// Each iteration is one choice among the same n alternatives (the choice
// writes its values into them and installs the chosen one). Counters:
// alts, goals, kept (alternatives the Choquet choice kept, each with its
// final value: n when all pass), per_alt (seconds per alternative), and the
// memory counters of LayerBench.h. The integral's lines go to /dev/null with
// the rest of standard output; writing them is part of the cost.

#include <unordered_map>
#include <vector>

#include "LayerBench.h"
#include "activity/decision/Criterion.h"
#include "activity/decision/CriterionSet.h"
#include "activity/decision/DecisionStructure.h"
#include "activity/decision/Goal.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/plans/RelationActivities.h"
#include "activity/registry/Enumerations.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/SingleResource.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/engine/CoreMethod.h"
#include "kernel/engine/Method.h"

namespace {

// The value foreseen for each single, by single.
std::unordered_map<const BasicEntity*, float> gForeseen;

float Foreseen(EntityMethod* m) { return gForeseen[m->GetBasicEntityArgValue(72)]; }

struct Plant : zk_bench::DecisionModel {
    Plant(int alternativeCount, int goalCount, bool finalLattice)
    {
        MakeWeightLattice();
        Entity* observed = new SingleWorker();
        observed->AddVariableDescriptor(new AnonymousFloatAttribute());
        observed->SetFloatVarValue(14, 5.0f);
        for (int j = 0; j < goalCount; ++j) {
            auto* a = new PrimitiveActivity();
            plan->AddElement(a);
            a->SetIntVarValue(227, OPEN);
            acts.push_back(a);
            FloatGoal* g = j % 2 == 0 ? static_cast<FloatGoal*>(new FloatTarget())
                                      : static_cast<FloatGoal*>(new FloatAntiTarget());
            auto* spec = new EntitySpec(observed->ClassId());
            static_cast<EntitySpecPredicate*>(spec->GetMethod(51))->AssignBody(gAlwaysTrue);
            g->SetEntitySpecConstValue(73, spec);
            g->SetFloatConstValue(45, 0.0f);
            g->SetFloatConstValue(44, 10.0f);
            g->SetFloatConstValue(48, 20.0f);
            g->SetFloatConstValue(49, 30.0f);
            g->SetStringConstValue(4, "anonymousFloatAttribute");
            g->AssignBody(141, Foreseen);
            g->SetFloatVarValue(231, 1.0f / static_cast<float>(j + 2));
            a->AddEntityValueElement(174, g);
        }
        strategy->SetFloatConstValue(104, 0.6f);
        strategy->SetFloatConstValue(28, 0.3f);
        if (finalLattice)
            MakeFinalWeightLattice();
        alternatives = new InstructionSetDisjunction();
        for (int i = 0; i < alternativeCount; ++i) {
            auto* x = new UnsplittableInstructionSet();
            for (int j = 0; j < goalCount; ++j) {
                auto* s = new SinglePrimitiveInstructionSet();
                s->SetAct(acts[static_cast<size_t>(j)]);
                x->AddElementNoCheckIfNew(s);
                gForeseen[s] = static_cast<float>(1 + (i * 7 + j * 3) % 9);
            }
            alternatives->AddElementNoCheckIfNew(x);
        }
    }
    ~Plant()
    {
        alternatives->DeleteInDepth();
        gForeseen.clear();
        if (gFinalWeightLattice != nullptr)
            DeleteFinalWeightLattice();
        DeleteWeightLattice();
    }

    std::vector<PrimitiveActivity*> acts;
    InstructionSetDisjunction* alternatives;
};

void Decision(benchmark::State& state, bool choquet)
{
    int n = static_cast<int>(state.range(0));
    int g = static_cast<int>(state.range(1));
    double kept = 0;
    zk_bench::CaseMemory memory;
    {
        Plant p(n, g, choquet);
        memory.Built();
        for (auto _ : state) {
            InstructionSetConjunction* choice = p.os->SelectBestAlternative(p.block, p.alternatives);
            benchmark::DoNotOptimize(choice);
        }
        memory.Looped();
        for (int i = 0; i < n; ++i)
            if (p.alternatives->Element(i)->GetFloatValue(14) > 0.0f)
                ++kept;
    }
    memory.Report(state);
    state.counters["alts"] = n;
    state.counters["goals"] = g;
    state.counters["kept"] = kept;
    state.counters["per_alt"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Decision_Choquet(benchmark::State& state) { Decision(state, true); }
void BM_Decision_Random(benchmark::State& state) { Decision(state, false); }

void DecisionArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"alternatives", "goals"});
    for (int g = 1; g <= 7; ++g)
        for (int n : {1, 2, 4, 8, 16, 32})
            b->Args({n, g});
}

} // namespace

BENCHMARK(BM_Decision_Choquet)->Apply(DecisionArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Decision_Random)->Apply(DecisionArgs)->Unit(benchmark::kMicrosecond);
