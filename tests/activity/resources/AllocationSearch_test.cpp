#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "activity/decision/InconsistencyConditions.h"
#include "activity/decision/Operation.h"
#include "activity/plans/RelationActivities.h"
#include "activity/registry/Enumerations.h"
#include "activity/registry/LayerOptions.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Specifications.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "support/DecisionWorld.h"
#include "support/InstructionSetWorld.h"
#include "support/Report.h"

using zk_test::DecisionWorld;
using zk_test::InstructionSetWorld;

namespace {

// A block whose plan is a conjunction of eight open primitive activities A
// to H, workers w0 to w9, and the performer specifications a test gives the
// activities (each over workers by number, DISJ unless said: one candidate
// per worker). Every instruction set and record made is deleted by the
// test, which the teardown checks.
class Search : public ::testing::Test {
protected:
    DecisionWorld world;
    std::vector<PrimitiveActivity*> acts;
    std::vector<SingleWorker*> workers;
    int setsAtStart = InstructionSetWorld::Alive();
    int recordsAtStart = 0;

    Search()
    {
        auto* plan = DecisionWorld::New<ActivityConjunction>("plan8");
        for (char c = 'A'; c <= 'H'; ++c) {
            char name[2] = {c, 0};
            auto* a = DecisionWorld::New<PrimitiveActivity>(name);
            plan->AddElement(a);
            a->SetIntVarValue(227, OPEN);
            acts.push_back(a);
        }
        world.AddBlock(plan, "block8");
        for (int i = 0; i < 10; ++i) {
            std::string name = "w" + std::to_string(i);
            workers.push_back(DecisionWorld::New<SingleWorker>(name.c_str()));
        }
        recordsAtStart = Records();
    }
    ~Search() override
    {
        gActSetSizeUpperBound = Z_INTMAX;
        g_ZA_logESA_endClock = g_ZA_logESAp_endClock = -1;
        gZA_LiteralAllocationScan = false;
    }
    void TearDown() override
    {
        EXPECT_EQ(InstructionSetWorld::Alive(), setsAtStart);
        EXPECT_EQ(Records(), recordsAtStart);
    }
    static int Records() { return GetMetaClass(42)->InstanceNumber(); }

    PrimitiveActivity* Act(char c) const { return acts[c - 'A']; }
    // c's performers: the workers of the numbers, in mode.
    PerformerSpecification* Performers(char c, std::initializer_list<int> numbers, int mode = DISJ)
    {
        auto* p = new PerformerSpecification();
        p->SetIntConstValue(ZA_SELECTOR_FCT_ID, mode);
        p->SetIntConstValue(ZA_SELECTOR_FCT_ARG, 1);
        for (int n : numbers)
            p->AddEntityValueElement(ZA_SPEC_PRE_EXPANDED_LIST, workers[n]);
        Act(c)->SetEntityVarValue(216, p);
        return p;
    }
    // c's operation, stopped at achievement with the threshold, in situation.
    Entity* Operation(char c, float achievement, float threshold, int situation)
    {
        auto* op = new UnitGranulatedOperation();
        op->SetFloatVarValue(151, achievement);
        op->SetFloatConstValue(103, threshold);
        op->SetIntVarValue(227, situation);
        Act(c)->SetEntityVarValue(155, op);
        return op;
    }
    SplittableInstructionSet* Split(const std::string& letters)
    {
        auto* c = new SplittableInstructionSet();
        for (char l : letters) {
            auto* s = new SinglePrimitiveInstructionSet();
            s->SetAct(Act(l));
            c->AddElementNoCheckIfNew(s);
        }
        return c;
    }
    UnsplittableInstructionSet* Unsplit(const std::string& letters)
    {
        auto* c = new UnsplittableInstructionSet();
        for (char l : letters) {
            auto* s = new SinglePrimitiveInstructionSet();
            s->SetAct(Act(l));
            c->AddElementNoCheckIfNew(s);
        }
        return c;
    }
    static InstructionSetDisjunction* Alt(std::initializer_list<InstructionSet*> sets)
    {
        return InstructionSetWorld::Alt(sets);
    }
    // Each conjunction's singles as "A:w0", its workers joined, "A:-" when
    // not allocated; conjunctions separated by " | ".
    static std::string Allocations(InstructionSet* d)
    {
        std::string out;
        for (int i = 0; i < d->NumberOfElements(); ++i) {
            InstructionSet* c = d->Element(i);
            out += i > 0 ? " | " : "";
            for (int p = 0; p < c->NumberOfElements(); ++p) {
                auto* s = static_cast<SingleInstructionSet*>(c->Element(p));
                out += std::string(p > 0 ? " " : "") + s->GetAct()->InstanceName() + ":";
                auto* v = static_cast<InstructionAllocation*>(s->GetBasicEntityConstValue(26));
                if (v == nullptr) {
                    out += "-";
                    continue;
                }
                for (int k = 0; k < v->Set(56)->GetNumberOfElements(); ++k)
                    out += v->Set(56)->GetElement(k)->InstanceName();
            }
        }
        return out;
    }
    static int HistorySize(InstructionSet* c)
    {
        Tableau<BasicEntity*>* h = c->GetEntityTabConstValue(99);
        return h == nullptr ? 0 : h->size();
    }
    // The search, its trace kept (written under "-LogESA" when log is set).
    std::string Extend(InstructionSetDisjunction* d, bool log = false)
    {
        g_ZA_logESA_endClock = log ? 100 : -1;
        return zk_test::CaptureStdout([&] { d->ExtendToSeveralAllocations(); });
    }
};

using SearchDeathTest = Search;

// A waits (its single is left unallocated) ahead of B, whose MAX
// specification offers w0 and w1 together, which a sharing condition
// refuses (no worker engaged with another worker); C waits too. The
// conjunction fails at B with an empty history: each complementary set
// (B without w1, B without w0) starts with A's single, which it takes as
// a copy, since the failed conjunction's own singles are released at the
// end of the search. Both sets keep their three activities.
TEST_F(Search, AWaitingSingleAheadOfAFailingMAXSingleStaysInTheComplementarySets)
{
    Act('A')->SetIntVarValue(227, WAITING);
    Act('C')->SetIntVarValue(227, WAITING);
    Performers('A', {5});
    PerformerSpecification* max = Performers('B', {0, 1}, MAX);
    max->SetIntVarValue(ZA_REFERENCE_CLASS_ID, workers[0]->ClassId());
    Performers('C', {6});
    auto* sharing = new ResourceSharingViolationCondition();
    sharing->SetIntVarValue(ZA_CONSTRAINED_ENTITY_CLASS_ID, workers[0]->ClassId());
    auto* cross = new OccurrenceCrossDomain();
    auto* domain = new OccurrenceDomain();
    domain->SetIntConstValue(ZA_ENTITY_ID_ATTRIBUTE, workers[0]->ClassId());
    domain->SetIntConstValue(ZA_BINARY_OPERATOR_ID, 6); // more than none
    domain->SetIntConstValue(ZA_ACCEPTABILITY_THRESHOLD, 0);
    cross->AddElement(domain);
    sharing->SetEntityConstValue(ZA_OCCURRENCE_CROSS_DOMAIN_ATTRIBUTE, cross);
    world.AddCondition(sharing);

    SplittableInstructionSet* abc = Split("ABC");
    Tableau<BasicEntity*> singles = abc->GetElementTab();
    InstructionSetDisjunction* d = Alt({abc});
    std::string trace = Extend(d, true);
    EXPECT_NE(trace.find("\n\t\tnombre de jeux complementaires (/ spec. MAX) = 2"), std::string::npos);
    EXPECT_EQ(Allocations(d), "A:- B:w0 C:- | A:- B:w1 C:-");
    for (int i = 0; i < d->NumberOfElements(); ++i) {
        InstructionSet* x = d->Element(i);
        ASSERT_EQ(x->NumberOfElements(), 3) << i;
        // None of them is a single of the failed conjunction.
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(singles.position(x->Element(p)), -9) << i << " " << p;
    }
    d->DeleteInDepth();
}

TEST_F(Search, SinglesOfOneCandidateEndAllocatedAndTwoCandidatesCloneInPlace)
{
    Performers('A', {0});
    Performers('B', {1});
    Performers('C', {2});
    Performers('E', {4});
    InstructionSetDisjunction* d = Alt({Split("ABC")});
    EXPECT_EQ(Extend(d), "");
    ASSERT_EQ(d->NumberOfElements(), 1);
    EXPECT_EQ(Allocations(d), "A:w0 B:w1 C:w2");
    EXPECT_EQ(d->Element(0)->GetIntVarValue(181), 1);
    EXPECT_EQ(HistorySize(d->Element(0)), 3);
    d->DeleteInDepth();

    Performers('B', {1, 3});
    d = Alt({Split("ABC"), Split("E")});
    std::string trace = Extend(d, true);
    EXPECT_EQ(InstructionSetWorld::Shape(d), "Alt{Split{A, B, C}, Split{A, B, C}, Split{E}}");
    EXPECT_EQ(Allocations(d), "A:w0 B:w1 C:w2 | A:w0 B:w3 C:w2 | E:w4");
    EXPECT_NE(trace.find("\n\t\tallocation 1 / 2 pour l'activite : \nw1 "), std::string::npos) << trace;
    EXPECT_NE(trace.find("\n\t\tallocation 2 / 2 pour l'activite : \nw3 "), std::string::npos);
    EXPECT_EQ(trace.find("allocation 0 / "), std::string::npos);
    EXPECT_NE(trace.find("\n\n>>>>>> t = 0 ExtendToSeveralAllocations de "), std::string::npos);
    EXPECT_NE(trace.find("\n\telagage non necessaire / option '-ActSet ' --> disjonction avant allocation :"),
              std::string::npos);
    EXPECT_NE(trace.find("\n\tPLUS AUCUN JEU CANDIDAT A L'ALLOCATION nbSetsAtCurrentLevel = 3"), std::string::npos);
    d->DeleteInDepth();
}

TEST_F(Search, ALaterDuplicateGoesAtItsLastSingleUnlessASingleStaysUnallocated)
{
    Performers('A', {0});
    Performers('B', {1});
    InstructionSetDisjunction* d = Alt({Split("AB"), Split("AB")});
    std::string trace = Extend(d, true);
    EXPECT_EQ(Allocations(d), "A:w0 B:w1");
    EXPECT_NE(trace.find("\n\t\t!!! le meme jeu d'activites est deja present avec la meme allocation --> retire de "
                         "l'ensemble"),
              std::string::npos);
    d->DeleteInDepth();

    // F waits: it is never allocated, and its conjunctions stay unmarked.
    Act('F')->SetIntVarValue(227, WAITING);
    d = Alt({Split("ABF"), Split("ABF")});
    Extend(d);
    EXPECT_EQ(Allocations(d), "A:w0 B:w1 F:- | A:w0 B:w1 F:-");
    EXPECT_EQ(d->Element(0)->GetIntVarValue(181), 0);
    d->DeleteInDepth();
}

TEST_F(Search, TheSizeBoundKeepsTheFirstSinglesAndWorkToContinueFirst)
{
    for (char c : std::string("ABCD"))
        Performers(c, {c - 'A'});
    gActSetSizeUpperBound = 2;
    InstructionSetDisjunction* d = Alt({Split("ABCD")});
    std::string trace = Extend(d, true);
    EXPECT_EQ(Allocations(d), "A:w0 B:w1");
    EXPECT_NE(trace.find("\n\telagage effectue / option '-ActSet '(mais conservation des REQ) --> disjonction avant "
                         "allocation :"),
              std::string::npos);
    d->DeleteInDepth();

    Operation('C', 0.5f, 0.2f, SUSPENDED);
    d = Alt({Split("ABCD")});
    Extend(d);
    EXPECT_EQ(InstructionSetWorld::Shape(d), "Alt{Split{C, A}}");
    d->DeleteInDepth();
}

TEST_F(Search, TerminatedWorkDisappearsBeforeAllocation)
{
    Performers('A', {0});
    Performers('B', {1});
    Operation('B', 1.0f, 0.2f, TERMINATED);
    InstructionSetDisjunction* d = Alt({Split("AB"), Split("B")});
    Extend(d);
    EXPECT_EQ(Allocations(d), "A:w0");
    d->DeleteInDepth();
}

TEST_F(Search, AMAXSingleThatIsNotLastSpawnsClonesWithFewerResources)
{
    PerformerSpecification* max = Performers('A', {0, 1, 2, 3}, MAX);
    max->SetIntVarValue(ZA_REFERENCE_CLASS_ID, workers[0]->ClassId());
    Performers('B', {4});
    InstructionSetDisjunction* d = Alt({Split("AB")});
    Extend(d);
    EXPECT_EQ(Allocations(d), "A:w0w1w2w3 B:w4 | "
                              "A:w0w1w2 B:w4 | A:w0w1w3 B:w4 | A:w0w2w3 B:w4 | A:w1w2w3 B:w4 | "
                              "A:w0w1 B:w4 | A:w0w2 B:w4 | A:w0w3 B:w4 | A:w1w2 B:w4 | A:w1w3 B:w4 | A:w2w3 B:w4");
    d->DeleteInDepth();

    Performers('A', {0}, MAX)->SetIntVarValue(ZA_REFERENCE_CLASS_ID, workers[0]->ClassId());
    d = Alt({Split("AB")});
    Extend(d);
    EXPECT_EQ(Allocations(d), "A:w0 B:w4");
    d->DeleteInDepth();
}

TEST_F(SearchDeathTest, AMAXSpecificationWithoutReferenceClassEndsTheRun)
{
    Performers('A', {0, 1}, MAX);
    Performers('B', {4});
    InstructionSetDisjunction* d = Alt({Split("AB")});
    ZK_EXPECT_FATAL_REPORT(d->ExtendToSeveralAllocations(), "NoInformationForPerformerClass", "");
    d->DeleteInDepth();
}

// H can never be allocated (its only worker is unavailable): the
// conjunction of eight fails at its last single, its subsets that hold H
// fail in turn, and what is left is the seven others, allocated.
TEST_F(Search, AFailingCascadeOfEightSinglesLeavesTheSevenOthers)
{
    for (char c : std::string("ABCDEFG"))
        Performers(c, {c - 'A'});
    Performers('H', {9});
    workers[9]->SetIntValue(156, 0);
    InstructionSetDisjunction* d = Alt({Split("ABCDEFGH")});
    std::string trace = Extend(d, true);
    EXPECT_EQ(Allocations(d), "A:w0 B:w1 C:w2 D:w3 E:w4 F:w5 G:w6");
    EXPECT_NE(trace.find("\n\t\tnombre de jeux remplacants = 8"), std::string::npos);
    d->DeleteInDepth();

    // An unsplittable conjunction has nothing to replace it; its singles go
    // with their candidate allocations. A's own allocation, installed by an
    // earlier decision, stays, and so does a non-permanent worker that its
    // specification still holds.
    InstructionAllocation* installed = ZA_NewInstructionAllocation();
    installed->Set(56)->AddElement(workers[8]);
    Act('A')->SetEntityConstValue(26, installed);
    workers[0]->SetIntConstValue(68, 0);
    InstructionSetDisjunction* d2 = Alt({Unsplit("AH")});
    int workersBefore = GetMetaClass(workers[0]->ClassId())->InstanceNumber();
    Extend(d2);
    EXPECT_EQ(d2->NumberOfElements(), 0);
    EXPECT_EQ(Act('A')->GetBasicEntityConstValue(26), installed);
    EXPECT_EQ(installed->Set(56)->GetElement(0), workers[8]);
    EXPECT_EQ(GetMetaClass(workers[0]->ClassId())->InstanceNumber(), workersBefore);
    d2->DeleteInDepth();
    Act('A')->SetEntityConstValue(26, nullptr);
    installed->DeleteInDepth();
}

// The detailed log ("-LogESA+") names every single the scan examines, and
// the replacement of a failed conjunction writes its steps.
TEST_F(Search, TheDetailedLogFollowsTheScanAndTheReplacement)
{
    Performers('A', {0});
    Performers('H', {9});
    workers[9]->SetIntValue(156, 0);
    InstructionSetDisjunction* d = Alt({Split("AH")});
    g_ZA_logESAp_endClock = 100;
    std::string trace = Extend(d, true);
    EXPECT_EQ(Allocations(d), "A:w0");
    for (const char* expected :
         {"\n\n\t>> entree ReturnNonInconsistentSubSets sur ", "\n\tFIN ReturnNonInconsistentSubSets\n",
          "\n\n\t>> entree ReplaceSubSet ", "\n\tFIN ReplaceSubSet\n", "\n\t\tsous-ensemble initial en echec d'allocation : ",
          "\nFIN ExtendToSeveralAllocations de "})
        EXPECT_NE(trace.find(expected), std::string::npos) << expected;
    EXPECT_NE(trace.find(std::string(" allocated : 0 pAct 'A' situation : ") + C_StateIdToString(OPEN)),
              std::string::npos);
    EXPECT_NE(trace.find("\n\t\tpSingle : "), std::string::npos);
    d->DeleteInDepth();
}

// The scan that resumes at the last conjunction worked on makes the same
// choices as the rescan from the head after every step.
TEST_F(Search, ResumingTheScanChoosesAsTheRescanFromTheHead)
{
    Performers('A', {0});
    Performers('B', {1, 2});
    Performers('C', {3, 4, 5});
    Performers('D', {6});
    Performers('H', {9});
    workers[9]->SetIntValue(156, 0);
    std::string results[2];
    for (int literal = 0; literal < 2; ++literal) {
        gZA_LiteralAllocationScan = literal == 1;
        InstructionSetDisjunction* d =
            Alt({Split("ABC"), Split("BCD"), Split("AHB"), Split("AB"), Split("DCB"), Split("CH")});
        Extend(d);
        results[literal] = InstructionSetWorld::Shape(d) + " " + Allocations(d);
        d->DeleteInDepth();
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_NE(results[0].find("A:w0 B:w2 C:w5"), std::string::npos) << results[0];
}

} // namespace
