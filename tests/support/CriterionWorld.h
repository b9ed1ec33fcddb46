#ifndef ZK_TEST_CRITERION_WORLD_H
#define ZK_TEST_CRITERION_WORLD_H

// A world for the tests of criteria and weight lattices: PlanWorld's
// start-up, criteria named by the test whose scores the test sets (their
// method 138 answers the score given with Score), lattices built by
// extension from the empty node, and Shape(node), which writes a lattice
// as text: "ab:1.00(a:0.40 b:0.30)" is the node of criteria a and b, weight
// 1.0, whose sub-nodes are {a} (0.4) and {b} (0.3).
//
// The teardown (PlanWorld's) deletes every criterion and node still listed.

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "activity/decision/Criterion.h"
#include "activity/decision/CriterionSet.h"
#include "support/PlanWorld.h"

namespace zk_test {

class CriterionWorld : public PlanWorld {
public:
    // A plain criterion named name, scored by Score.
    static Criterion* NewCriterion(const char* name)
    {
        auto* c = New<Criterion>(name);
        c->AssignBody(138, ScoreBody);
        return c;
    }
    static void Score(const BasicEntity* c, float x) { Scores()[c] = x; }

    // The empty node extended with each criterion in turn at its weight.
    static CriterionSet* Build(const std::vector<Criterion*>& criteria, const std::vector<float>& weights)
    {
        CriterionSet* root = new CriterionSet();
        for (size_t i = 0; i < criteria.size(); ++i)
            root = root->ExtendLatticeWithCriterion(criteria[i], weights[i]);
        return root;
    }

    // The node's criteria (names joined), weight and sub-nodes, recursively.
    static std::string Shape(CriterionSet* n)
    {
        if (n == nullptr)
            return "null";
        std::string s;
        for (int i = 0; i < n->GetNumberOfElements(); ++i)
            s += n->GetElement(i)->InstanceName();
        char w[16];
        std::snprintf(w, sizeof w, ":%.2f", n->Weight());
        s += w;
        if (n->NumberOfSubNodes() > 0) {
            s += "(";
            for (int i = 0; i < n->NumberOfSubNodes(); ++i)
                s += (i > 0 ? " " : "") + Shape(n->SubNode(i));
            s += ")";
        }
        return s;
    }

private:
    static std::map<const BasicEntity*, float>& Scores()
    {
        static std::map<const BasicEntity*, float> scores;
        return scores;
    }
    static float ScoreBody(EntityMethod* m) { return Scores()[m->DescribedEntity()]; }
};

} // namespace zk_test

#endif
