// The layer's Choquet values for the independent check (choquet_check.py).
//
// Reads cases on standard input and, for each, builds the weight lattice the
// way a model program does, sets every coalition's weight through a
// CriterionSet entity (the monitor carries it into the lattice) and prints
// the layer's integral on a line of its own, "VALUE <value>", among the
// integral's own trace lines. A case:
//   CASE <n>
//   SCORES <x_0> ... <x_(n-1)>
//   WEIGHT <mask> <mu>        one line per coalition but the whole set
//   END
// where bit i of a mask stands for criterion i.

#include <cstdio>
#include <cstring>
#include <vector>

#include "activity/decision/Criterion.h"
#include "activity/decision/CriterionSet.h"
#include "activity/monitors/LayerMonitors.h"
#include "activity/registry/ActivityLayer.h"
#include "activity/registry/LayerTeardown.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"

namespace {

std::vector<float> gScores;

// Criterion i scores gScores[i]; i is its descriptorIdAttribute.
float Score(EntityMethod* m)
{
    return gScores[static_cast<size_t>(m->DescribedEntity()->GetIntConstValue(3))];
}

float Evaluate(int n, Entity* candidate, const std::vector<std::pair<int, float>>& weights)
{
    MakeWeightLattice();
    std::vector<Criterion*> criteria;
    for (int i = 0; i < n; ++i) {
        auto* c = new Criterion();
        c->SetIntConstValue(3, i);
        c->AssignBody(138, Score);
        criteria.push_back(c);
        gWeightLattice = gWeightLattice->ExtendLatticeWithCriterion(c, 0.5f);
    }
    std::vector<CriterionSet*> coalitions;
    for (auto [mask, mu] : weights) {
        auto* s = new CriterionSet();
        for (int i = 0; i < n; ++i)
            if (mask & (1 << i))
                s->AddElement(criteria[static_cast<size_t>(i)]);
        s->SetFloatVarValue(231, mu);
        coalitions.push_back(s);
    }
    // The criteria handed in reverse order: the lattice takes them as a set.
    Tableau<BasicEntity*> table;
    for (int i = n - 1; i >= 0; --i)
        table.push_back(criteria[static_cast<size_t>(i)]);
    float v = Choquet(candidate, &table, gWeightLattice, 0.0f);
    DeleteWeightLattice();
    for (CriterionSet* s : coalitions)
        C_DeleteEntity(s);
    return v;
}

} // namespace

int main()
{
    Z_InstallMetaClasses();
    C_InstallMetaClasses();
    SetHierarchy();
    pCurrentSim = new Simulation();
    C_DefineMonitors();
    auto* candidate = new Entity();
    candidate->SetMetaClass(173);
    candidate->AddInstanceToClass();

    char word[32];
    int n = 0;
    std::vector<std::pair<int, float>> weights;
    while (std::scanf("%31s", word) == 1) {
        if (std::strcmp(word, "CASE") == 0) {
            if (std::scanf("%d", &n) != 1)
                return 2;
            gScores.assign(static_cast<size_t>(n), 0.0f);
            weights.clear();
        } else if (std::strcmp(word, "SCORES") == 0) {
            for (int i = 0; i < n; ++i)
                if (std::scanf("%f", &gScores[static_cast<size_t>(i)]) != 1)
                    return 2;
        } else if (std::strcmp(word, "WEIGHT") == 0) {
            int mask = 0;
            float mu = 0.0f;
            if (std::scanf("%d %f", &mask, &mu) != 2)
                return 2;
            weights.emplace_back(mask, mu);
        } else if (std::strcmp(word, "END") == 0) {
            float v = Evaluate(n, candidate, weights);
            std::printf("\nVALUE %.9g\n", static_cast<double>(v));
        } else {
            return 2;
        }
    }
    std::printf("\nCOUNTERS %d %d\n", CriterionSet::getNbConst(), CriterionSet::getNbDest());
    DeleteAll();
    return 0;
}
