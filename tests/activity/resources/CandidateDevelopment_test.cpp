#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "activity/decision/Operation.h"
#include "activity/registry/Enumerations.h"
#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/AggregatedResource.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/OperatedObject.h"
#include "activity/resources/ResourceKinds.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Specifications.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"
#include "support/DecisionWorld.h"
#include "support/Report.h"

namespace {

using zk_test::CaptureStdout;
using zk_test::DecisionWorld;
// Each candidate allocation as the names of what it engages, in item order
// (an operated object by the name of the entity it stands for).
using Specimens = std::vector<std::vector<std::string>>;

// A single over the block's primitive activity, an empty conjunction and
// its record, and the specifications the tests give the activity.
class CandidateStages : public ::testing::Test {
protected:
    DecisionWorld world;
    PrimitiveActivity* activity = static_cast<PrimitiveActivity*>(world.plan);
    SinglePrimitiveInstructionSet* single = NewSingle();
    SplittableInstructionSet* conjunction = new SplittableInstructionSet();
    InstructionSetAllocation* all = new InstructionSetAllocation();
    // Candidate sets for the conjunction's record, which no instance table lists.
    std::vector<Entity*> sets;

    ~CandidateStages() override
    {
        gTraceResourceWarnings = 0;
        all->DeleteInDepth();
        for (Entity* x : sets)
            DeleteEntity(x);
    }

    SinglePrimitiveInstructionSet* NewSingle()
    {
        auto* s = new SinglePrimitiveInstructionSet();
        s->SetAct(activity);
        return s;
    }
    template <class R>
    static R* Named(const char* name)
    {
        return DecisionWorld::New<R>(name);
    }
    static void NotPermanent(BasicEntity* r) { static_cast<Entity*>(r)->SetIntConstValue(68, 0); }

    // The conjunction's record made to use the given entities.
    void Use(std::initializer_list<BasicEntity*> entities)
    {
        auto* x = new Entity();
        x->ElementClassId(2);
        for (BasicEntity* e : entities)
            x->ForceElement(e);
        sets.push_back(x);
        InstructionSetAllocation* extended = all->ReturnExtensionWithComb(x);
        all->DeleteInDepth();
        all = extended;
    }

    template <class S>
    static S* Spec(int mode, int n, std::initializer_list<BasicEntity*> candidates)
    {
        auto* s = new S();
        s->SetIntConstValue(ZA_SELECTOR_FCT_ID, mode);
        s->SetIntConstValue(ZA_SELECTOR_FCT_ARG, n);
        for (BasicEntity* c : candidates)
            s->AddEntityValueElement(ZA_SPEC_PRE_EXPANDED_LIST, c);
        return s;
    }
    PerformerSpecification* Performers(int mode, int n, std::initializer_list<BasicEntity*> candidates)
    {
        auto* p = Spec<PerformerSpecification>(mode, n, candidates);
        activity->SetEntityVarValue(216, p);
        return p;
    }
    OperatedObjectSpecification* Objects(int mode, int n, std::initializer_list<BasicEntity*> candidates)
    {
        auto* s = Spec<OperatedObjectSpecification>(mode, n, candidates);
        activity->SetEntityVarValue(209, s);
        return s;
    }
    // An operation specification whose operation op requires the given
    // requirements.
    OperationSpecification* Operating(Entity* op, std::initializer_list<OperationResourceSpecification*> required)
    {
        auto* o = new OperationSpecification();
        o->SetEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION, op);
        for (OperationResourceSpecification* r : required)
            op->AddEntityValueElement(ZA_OPERATION_REQUIRED_RESOURCES, r);
        activity->SetEntityVarValue(215, o);
        return o;
    }
    static OperationResourceSpecification* Requirement(int mode, int n, std::initializer_list<BasicEntity*> candidates)
    {
        return Spec<OperationResourceSpecification>(mode, n, candidates);
    }

    // The stage's result as names; the records are deleted as the caller
    // deletes them.
    static Specimens Read(Tableau<BasicEntity*>* result)
    {
        Specimens names;
        for (int i = 0; i < result->size(); ++i) {
            auto* r = static_cast<InstructionSetAllocation*>((*result)[i]);
            names.emplace_back();
            for (int k = 0; k < r->GetNumberOfElements(); ++k) {
                auto* used = static_cast<Entity*>(r->Item(k)->Used(r, "test"));
                BasicEntity* shown = C_IsKind(used, C_KIND_OPERATED_OBJECT) ? used->GetBasicEntityConstValue(89) : used;
                names.back().push_back(shown->InstanceName());
            }
            r->DeleteInDepth();
        }
        delete result;
        return names;
    }
    Specimens Specimens_() { return Read(single->GetSpecimens(conjunction, all)); }

    // The names of the sets of spec's developed list.
    static Specimens Developed(Entity* spec)
    {
        Specimens names;
        Tableau<BasicEntity*>* list = spec->GetEntityTabVarValue(ZA_DEVELOPPED_LIST);
        for (int i = 0; list != nullptr && i < list->size(); ++i) {
            names.emplace_back();
            for (int k = 0; k < (*list)[i]->GetNumberOfElements(); ++k) {
                auto* e = static_cast<Entity*>((*list)[i]->GetElement(k));
                BasicEntity* shown = C_IsKind(e, C_KIND_OPERATED_OBJECT) ? e->GetBasicEntityConstValue(89) : e;
                names.back().push_back(shown->InstanceName());
            }
        }
        return names;
    }
};

TEST_F(CandidateStages, WithoutSpecificationsTheActivityGetsOneEmptyAllocation)
{
    EXPECT_EQ(Specimens_(), (Specimens{{}}));
    // An operation that requires nothing: one allocation holding it, and
    // the operation-resource stage says why it hands its input on.
    auto* op = Named<Operation>("op");
    Operating(op, {});
    gTraceResourceWarnings = 1;
    Specimens got;
    std::string out = CaptureStdout([&] { got = Specimens_(); });
    EXPECT_EQ(got, (Specimens{{"op"}}));
    EXPECT_EQ(out, "\n\t\tdans GetRscPerfSpecimens() il n'y a pas de requisition de ressource propre");
}

TEST_F(CandidateStages, EmptyCandidateSetsHandTheInputOnAndAFailureEmptiesTheResult)
{
    SingleWorker* w = Named<SingleWorker>("w");
    Performers(MAX, 1, {w});
    // MAX over unavailable resources: one empty set, skipped.
    SingleTool* broken = Named<SingleTool>("broken");
    broken->SetIntValue(156, 0);
    auto* op = Named<Operation>("op");
    Operating(op, {Requirement(MAX, 1, {broken})});
    EXPECT_EQ(Specimens_(), (Specimens{{"w", "op"}}));

    // Three performers asked of one: the performer stage fails, says so
    // once, and nothing follows.
    Performers(ANYONE, 3, {w});
    gTraceResourceWarnings = 1;
    pCurrentSim->Clock(7);
    Specimens got;
    std::string out = CaptureStdout([&] { got = Specimens_(); });
    EXPECT_EQ(got, Specimens{});
    EXPECT_EQ(out, "\n!!! t:[7 8[ L'activite 'plan' demande des performers non disponibles.");
}

TEST_F(CandidateStages, AnyoneOffersFirstTheSetsThatUseNothingOfTheConjunction)
{
    SingleWorker* a = Named<SingleWorker>("a");
    SingleWorker* b = Named<SingleWorker>("b");
    SingleWorker* c = Named<SingleWorker>("c");
    // Nothing used: X3, X2, X1; the first admitted stops the stage and the
    // sets after it leave the developed list.
    PerformerSpecification* p = Performers(ANYONE, 2, {a, b, c});
    EXPECT_EQ(Specimens_(), (Specimens{{"b", "c"}}));
    EXPECT_EQ(Developed(p), (Specimens{{"b", "c"}}));
    // c used: {a,b} first, then {a,c} and {b,c} in their order.
    Use({c});
    EXPECT_EQ(Specimens_(), (Specimens{{"a", "b"}}));
    EXPECT_EQ(Developed(p), (Specimens{{"a", "b"}}));
}

TEST_F(CandidateStages, OtherModesTryEverySetWithEveryPartial)
{
    SingleWorker* w = Named<SingleWorker>("w");
    SingleTool* t1 = Named<SingleTool>("t1");
    SingleTool* t2 = Named<SingleTool>("t2");
    SingleTool* m1 = Named<SingleTool>("m1");
    SingleTool* m2 = Named<SingleTool>("m2");
    Performers(MAX, 1, {w});
    auto* op = Named<Operation>("op");
    Operating(op, {Requirement(DISJ, 1, {t1, t2}), Requirement(DISJ, 1, {m1, m2})});
    // A later requirement: its sets first, the partials of the earlier
    // one second.
    EXPECT_EQ(Read(single->GetRscPerfSpecimens(conjunction, all)),
              (Specimens{{"w", "t1", "m1"}, {"w", "t2", "m1"}, {"w", "t1", "m2"}, {"w", "t2", "m2"}}));
    // Operated objects: partials first, sets second.
    activity->SetEntityVarValue(215, nullptr);
    SingleWorker* w2 = Named<SingleWorker>("w2");
    Performers(DISJ, 1, {w, w2});
    SingleTool* x = Named<SingleTool>("x");
    SingleTool* y = Named<SingleTool>("y");
    Objects(DISJ, 1, {x, y});
    EXPECT_EQ(Specimens_(), (Specimens{{"w", "x"}, {"w", "y"}, {"w2", "x"}, {"w2", "y"}}));
}

} // namespace
