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
#include "activity/resources/TransferInformation.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"
#include "support/DecisionWorld.h"
#include "support/PlainSets.h"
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
    zk_test::PlainSets sets;

    ~CandidateStages() override
    {
        gTraceResourceWarnings = 0;
        all->DeleteInDepth();
        sets.Clear();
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
    // A sharing condition: no resource of class around may be engaged with
    // more than `most` resources of class counted.
    ResourceSharingViolationCondition* Forbid(int around, int counted, int most)
    {
        auto* c = new ResourceSharingViolationCondition();
        c->SetIntVarValue(161, around);
        auto* cross = new OccurrenceCrossDomain();
        auto* d = new OccurrenceDomain();
        d->SetIntConstValue(5, counted);
        d->SetIntConstValue(33, 6);
        d->SetIntConstValue(21, most);
        cross->AddElement(d);
        c->SetEntityConstValue(75, cross);
        world.AddCondition(c);
        return c;
    }

    // The conjunction's record made to use the given entities.
    void Use(std::initializer_list<BasicEntity*> entities)
    {
        InstructionSetAllocation* extended = all->ReturnExtensionWithComb(sets.Make(entities));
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

    // A transfer activity in a block of its own, the single's activity from
    // then on.
    TransferActivity* Transfer()
    {
        auto* transfer = DecisionWorld::New<TransferActivity>("transfer");
        world.AddBlock(transfer, "transfers");
        single->SetAct(transfer);
        activity = transfer;
        transfer->SetEntityVarValue(ZA_TRANSFER_INFORMATION, new TransferInformation());
        return transfer;
    }

    // Constructions minus destructions of records, items, sets, operated
    // objects and resources.
    static std::vector<int> Live()
    {
        std::vector<int> n;
        for (int k : {42, 43, 44, 45, 46, 53, 55, 56, 57, 81, 105, 108}) {
            MetaClass* m = GetMetaClass(k);
            n.push_back(m->InstanceCreation() - m->InstanceDeletion());
        }
        return n;
    }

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

TEST_F(CandidateStages, EachStageThatAdmitsNothingSaysSoOnce)
{
    gTraceResourceWarnings = 1;
    pCurrentSim->Clock(3);
    SingleWorker* w = Named<SingleWorker>("w");
    SingleTool* t = Named<SingleTool>("t");
    Performers(DISJ, 1, {w});
    // Operation resources: two tools asked of one, for each partial.
    auto* op = Named<Operation>("op");
    Operating(op, {Requirement(ANYONE, 2, {t})});
    std::string out = CaptureStdout([&] { EXPECT_EQ(Specimens_(), Specimens{}); });
    EXPECT_EQ(out, "\n!!! t:[3 4[ L'activite 'plan' demande des ressources d'operation non disponibles.");
    // Operated objects: none available.
    activity->SetEntityVarValue(215, nullptr);
    t->SetIntValue(156, 0);
    Objects(MAX, 1, {t});
    out = CaptureStdout([&] { EXPECT_EQ(Specimens_(), Specimens{}); });
    EXPECT_EQ(out, "\n!!! t:[3 4[ L'activite 'plan' demande des objets operes non disponibles.");
    // The clock's window held at the largest clock.
    pCurrentSim->Clock(Z_INTMAX);
    out = CaptureStdout([&] { EXPECT_EQ(Specimens_(), Specimens{}); });
    EXPECT_EQ(out, "\n!!! t:[2147483647 2147483647[ L'activite 'plan' demande des objets operes non disponibles.");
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

TEST_F(CandidateStages, UnderAnyoneALaterPartialIsOfferedOnlyTheSetsUpToTheEarliersChoice)
{
    SingleWorker* w1 = Named<SingleWorker>("w1");
    SinglePerformer* w2 = Named<SinglePerformer>("w2");
    SingleTool* x = Named<SingleTool>("x");
    SingleTool* y = Named<SingleTool>("y");
    SingleStock* z = Named<SingleStock>("z");
    Performers(DISJ, 1, {w1, w2});
    OperatedObjectSpecification* s = Objects(ANYONE, 1, {x, y, z});
    // No worker (102) may be engaged with a stock (104).
    ResourceSharingViolationCondition* c = Forbid(102, 104, 0);
    // Offered z, y, x: w1 is refused z and takes y, which drops x; w2 is
    // offered z and y, takes z and drops y.
    EXPECT_EQ(Specimens_(), (Specimens{{"w1", "y"}, {"w2", "z"}}));
    EXPECT_EQ(Developed(s), (Specimens{{"z"}}));
    Tableau<BasicEntity*>* refused = activity->GetEntityTabConstValue(115);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->position(c), 0);
}

TEST_F(CandidateStages, AMachineAlreadyUsedForAnotherOperationIsRefused)
{
    // The conjunction already runs op1 on machine m.
    SingleTool* m = Named<SingleTool>("m");
    SingleTool* m2 = Named<SingleTool>("m2");
    auto* op1 = Named<TimeGranulatedOperation>("op1");
    Use({op1, m});
    // No machine (103) may be engaged with more than one operation.
    ResourceSharingViolationCondition* sharing = Forbid(103, 71, 1);
    // op2 needs a tool s (made for this decision) and either the group mm
    // (made too, holding m) or m2.
    SingleTool* s = Named<SingleTool>("s");
    NotPermanent(s);
    auto* mm = Named<HomogeneousAggregatedDiscreteStateReusableResource>("mm");
    mm->AddElement(m);
    NotPermanent(mm);
    auto* op2 = Named<Operation>("op2");
    Operating(op2, {Requirement(MAX, 1, {s}), Requirement(DISJ, 1, {mm, m2})});
    MetaClass* groupClass = GetMetaClass(mm->ClassId());
    int groups = groupClass->InstanceNumber();
    int resources = GetMetaClass(81)->InstanceNumber();
    EXPECT_EQ(Specimens_(), (Specimens{{"s", "m2", "op2"}}));
    Tableau<BasicEntity*>* refused = activity->GetEntityTabConstValue(115);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->position(sharing), 0);
    // The refused candidate's group is gone; the tool an admitted one
    // shares, and the machine the conjunction uses, stay.
    EXPECT_EQ(groupClass->InstanceNumber(), groups - 1);
    EXPECT_EQ(GetMetaClass(81)->InstanceNumber(), resources - 1);
    EXPECT_TRUE(ZA_IsEngaged(m));
}

// The admission reads a candidate's extension unbuilt where only the
// sharing conditions would read it, and builds it for a candidate admitted:
// the same candidates, the same conditions noted as violated, as many
// instance numbers taken and as many entities of each class alive after
// as when every extension is built (the literal admission). The
// conjunction runs op1 on m with w1; no machine and no worker may serve two
// operations; each row offers the step's workers and machines in one mode
// or another, a team among the workers. Last, a transfer under a condition
// over transfers, which reads each extension built, refuses the sources
// and destinations that make two tools.
TEST_F(CandidateStages, AnExtensionReadUnbuiltAdmitsAndNumbersAsTheBuiltOne)
{
    SingleWorker* w1 = Named<SingleWorker>("w1");
    SingleWorker* w2 = Named<SingleWorker>("w2");
    SingleTool* m = Named<SingleTool>("m");
    SingleTool* m2 = Named<SingleTool>("m2");
    auto* team = Named<HomogeneousLaborTeam>("team");
    team->AddElement(w2);
    auto* op1 = Named<TimeGranulatedOperation>("op1");
    Use({op1, m, w1});
    Forbid(103, 71, 1);
    Forbid(102, 71, 1);
    // The development under both admissions, as what each gives, after a
    // first one that leaves the specifications' developed sets.
    auto both = [&](auto develop) {
        develop();
        std::string results[2];
        for (int literal = 0; literal < 2; ++literal) {
            gZA_LiteralAdmission = literal == 1;
            activity->ClearEntityTabValues(115);
            std::vector<int> before = Live();
            int start = BasicEntity::mInstanceNumber;
            Specimens specimens = develop();
            std::string& r = results[literal];
            r += "numbers " + std::to_string(BasicEntity::mInstanceNumber - start) + ":";
            for (const auto& candidate : specimens) {
                r += " {";
                for (const std::string& name : candidate)
                    r += " " + name;
                r += " }";
            }
            Tableau<BasicEntity*>* refused = activity->GetEntityTabConstValue(115);
            for (int i = 0; refused != nullptr && i < refused->size(); ++i)
                r += std::string(" refused by ") + (*refused)[i]->InstanceName();
            std::vector<int> after = Live();
            for (size_t k = 0; k < after.size(); ++k)
                r += " " + std::to_string(after[k] - before[k]);
        }
        gZA_LiteralAdmission = false;
        EXPECT_EQ(results[0], results[1]);
        return results[0];
    };
    struct Row {
        const char* name;
        int performers, machines; // selection modes
        std::initializer_list<BasicEntity*> workers, tools;
        const char* admitted;     // what both admit
    };
    const Row rows[] = {
        {"anyone, all taken", ANYONE, ANYONE, {w1}, {m}, ": "},
        {"anyone, a free worker and machine", ANYONE, ANYONE, {w1, w2}, {m, m2}, ": { w2 m2 op }"},
        {"every worker, every machine", DISJ, DISJ, {w1, w2}, {m2, m}, ": { w2 m2 op }"},
        {"a team", DISJ, ANYONE, {team, w1}, {m2}, ": { team w2 m2 op }"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Performers(row.performers, 1, row.workers);
        Operating(Named<Operation>("op"), {Requirement(row.machines, 1, row.tools)});
        std::string result = both([&] { return Specimens_(); });
        EXPECT_NE(result.find(row.admitted), std::string::npos) << result;
    }

    TransferActivity* transfer = Transfer();
    SingleTool* x = Named<SingleTool>("x");
    SingleStock* y = Named<SingleStock>("y");
    SingleTool* d = Named<SingleTool>("d");
    Objects(DISJ, 1, {x, y});
    transfer->SetEntityVarValue(162, Spec<OperatedObjectSpecification>(DISJ, 1, {d}));
    auto* twoTools = new ActivityInconsistencyCondition();
    twoTools->SetIntVarValue(161, transfer->ClassId());
    auto* cross = new OccurrenceCrossDomain();
    auto* domain = new OccurrenceDomain();
    domain->SetIntConstValue(5, 103);
    domain->SetIntConstValue(33, 6);
    domain->SetIntConstValue(21, 1);
    cross->AddElement(domain);
    twoTools->SetEntityConstValue(75, cross);
    world.AddCondition(twoTools);
    std::string result = both([&] { return Read(single->GetSpecimensForTransfer(conjunction, all)); });
    EXPECT_NE(result.find(": { y d } refused by"), std::string::npos) << result;
}

TEST_F(CandidateStages, ATransferGivesEachSourceWithEachDestinationDevelopedForIt)
{
    TransferActivity* transfer = Transfer();
    SingleTool* x = Named<SingleTool>("x");
    SingleTool* y = Named<SingleTool>("y");
    SingleTool* d1 = Named<SingleTool>("d1");
    SingleTool* d2 = Named<SingleTool>("d2");
    Objects(DISJ, 1, {x, y});
    auto* into = Spec<OperatedObjectSpecification>(DISJ, 1, {d1, d2});
    transfer->SetEntityVarValue(162, into);
    EXPECT_EQ(Read(single->GetSpecimensForTransfer(conjunction, all)),
              (Specimens{{"x", "d1"}, {"x", "d2"}, {"y", "d1"}, {"y", "d2"}}));
    // Destinations that fail for every source hand the input on.
    into->SetIntConstValue(ZA_SELECTOR_FCT_ID, ANYONE);
    into->SetIntConstValue(ZA_SELECTOR_FCT_ARG, 3);
    EXPECT_EQ(Read(single->GetSpecimensForTransfer(conjunction, all)), (Specimens{{}}));
}

TEST_F(CandidateStages, RepeatedDevelopmentsLeaveNothingBehind)
{
    SingleWorker* a = Named<SingleWorker>("a");
    SingleWorker* b = Named<SingleWorker>("b");
    SingleWorker* c = Named<SingleWorker>("c");
    SingleTool* t1 = Named<SingleTool>("t1");
    SingleTool* t2 = Named<SingleTool>("t2");
    SingleTool* x = Named<SingleTool>("x");
    SingleStock* y = Named<SingleStock>("y");
    SingleTool* z = Named<SingleTool>("z");
    Performers(ANYONE, 2, {a, b, c});
    Objects(ANYONE, 1, {z, x, y});
    auto* op = Named<Operation>("op");
    Operating(op, {Requirement(ANYONE, 1, {t1, t2})});
    Use({b, t2});
    // y is refused (a stock with workers), x taken, z dropped.
    Forbid(102, 104, 0);
    Specimens first = Specimens_();
    EXPECT_EQ(first, (Specimens{{"a", "c", "t1", "op", "x"}}));
    std::vector<int> before = Live();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Specimens_(), first);
    EXPECT_EQ(Live(), before);
}

// Operated resources that an extension made are deleted with the last
// record or allocation that holds them.
TEST_F(CandidateStages, TheOperatedResourcesOfAnExtensionGoWithTheirLastRecord)
{
    SingleTool* t = Named<SingleTool>("t");
    auto* object = new OperatedResource();
    object->SetEntityConstValue(89, t);
    Entity* x = sets.Make({object});
    // Resources alive (the operated resources are listed there).
    auto objects = [] { return GetMetaClass(81)->InstanceNumber(); };
    int before = objects();
    auto* empty = new InstructionSetAllocation();
    InstructionSetAllocation* r = empty->ReturnExtensionWithComb(x);
    empty->DeleteInDepth();
    EXPECT_EQ(objects(), before + 1);
    auto* copy = new InstructionSetAllocation(*r);
    r->DeleteInDepth();
    EXPECT_EQ(objects(), before + 1);
    InstructionAllocation* v = copy->ExtractVAlloc();
    copy->DeleteInDepth();
    EXPECT_EQ(objects(), before + 1);
    v->DeleteInDepth();
    EXPECT_EQ(objects(), before);
    // The candidate's own operated object is not the extension's.
    EXPECT_EQ(x->GetElement(0), object);
}

using CandidateStagesDeathTest = CandidateStages;

TEST_F(CandidateStagesDeathTest, APerformerCandidateThatIsNoPerformerEndsTheRun)
{
    SingleTool* t = Named<SingleTool>("t");
    Performers(ANYONE, 1, {t});
    ZK_EXPECT_FATAL_ENDING(Specimens_(), "!!! cas inattendu : un objet en position de performern'est pas un performer "
                                         "(simple ou agrege) : 't'.\n");
}

} // namespace
