// The update pass on plans of primitive activities: opening at the earliest
// begin, dropping at a missed beginning, closing past the latest end, the
// model's method 104, the roots left asleep, and the "-LogUPS" window; the
// open relations whose closing is refused, and the relation methods by id on
// every path that fetches one.

#include <string>

#include <gtest/gtest.h>

#include "activity/decision/DecisionStall.h"
#include "activity/methods/PredefinedMethods.h"
#include "activity/plans/PlanDynamics.h"
#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerTeardown.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/MetaClass.h"
#include "support/CycleWorld.h"
#include "support/LayerReporterCases.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

namespace update_pass_test {

using zk_test::Hex32;
using zk_test::PlanWorld;

// A primitive activity, a plan of its own.
PrimitiveActivity* Leaf(const char* name) { return PlanWorld::New<PrimitiveActivity>(name); }

void Start(Activity* a)
{
    a->MakeReadyToRun();
    EXPECT_EQ(a->Situation(), WAITING);
}

TEST(UpdatePass, APrimitiveOpensAtItsEarliestBegin)
{
    PlanWorld w;
    PrimitiveActivity* a = Leaf("a");
    a->SetIntVarValue(ZA_MIN_BEG_DATE, 5);
    Start(a);
    for (int clock : {0, 4}) {
        pCurrentSim->Clock(clock);
        a->UpdateStatus();
        EXPECT_EQ(a->Situation(), WAITING) << clock;
    }
    pCurrentSim->Clock(5);
    a->UpdateStatus();
    EXPECT_EQ(a->Situation(), OPEN);
    EXPECT_EQ(a->GetIntVarValue(ZA_BEG_DATE), 5);
    // The per-pass caches are clean after the update.
    EXPECT_EQ(a->GetIntVarValue(ZA_IS_OPEN_VALID), 0);
    EXPECT_EQ(a->GetIntVarValue(ZA_LAST_VALIDATION_REQUEST), -9);
}

TEST(UpdatePassDeathTest, AWaitingRootPastItsLatestBeginFailsThePlan)
{
    PlanWorld w;
    PrimitiveActivity* a = Leaf("a");
    a->SetIntVarValue(ZA_MAX_BEG_DATE, 10);
    Start(a);
    pCurrentSim->Clock(10);
    a->UpdateStatus();
    EXPECT_EQ(a->Situation(), OPEN);
    PrimitiveActivity* late = Leaf("late");
    late->SetIntVarValue(ZA_MIN_BEG_DATE, 20);
    late->SetIntVarValue(ZA_MAX_BEG_DATE, 30);
    Start(late);
    pCurrentSim->Clock(31);
    ZK_EXPECT_FATAL_REPORT(late->UpdateStatus(), "PlanFailure", " plus jamais ouvrable");
}

TEST(UpdatePassDeathTest, AnOpenRootWhoseOperationHasNotBegunAtItsLatestBeginFails)
{
    PlanWorld w;
    pCurrentSim->SetEndClock(1000);
    PrimitiveActivity* a = Leaf("a");
    a->SetIntVarValue(ZA_MAX_BEG_DATE, 10);
    Start(a);
    a->UpdateStatus();
    ASSERT_EQ(a->Situation(), OPEN);
    pCurrentSim->Clock(11);
    ZK_EXPECT_FATAL_REPORT(a->UpdateStatus(), "PlanFailure", " plus jamais op\xc3\xa9rable");
}

TEST(UpdatePass, AnActivityInCoursePastItsLatestEndWithoutOperationCloses)
{
    PlanWorld w;
    pCurrentSim->SetEndClock(1000);
    PrimitiveActivity* a = Leaf("a");
    a->SetIntVarValue(ZA_MAX_END_DATE, 20);
    Start(a);
    a->UpdateStatus();
    ASSERT_EQ(a->Situation(), OPEN);
    a->TurnToInCourse();
    pCurrentSim->Clock(21);
    std::string out = zk_test::CaptureStdout([&] { a->UpdateStatus(); });
    EXPECT_EQ(a->Situation(), CLOSED);
    EXPECT_EQ(a->GetIntVarValue(ZA_END_DATE), 21);
    EXPECT_NE(out.find("fermee sans que l'operation ait demarre"), std::string::npos);
}

TEST(UpdatePassDeathTest, AnActivityThatCanNeverCloseFailsThePlanBeforeTheEnd)
{
    PlanWorld w;
    pCurrentSim->SetEndClock(1000);
    PrimitiveActivity* a = Leaf("a");
    a->SetIntVarValue(ZA_MAX_END_DATE, 20);
    Start(a);
    a->UpdateStatus();
    a->TurnToInCourse();
    // The model keeps it going: it is never validated closed.
    a->SetIntVarValue(ZA_DYNAMIC_ACTIVITY_TO_CONTINUE, 1);
    pCurrentSim->Clock(21);
    ZK_EXPECT_FATAL_REPORT(a->UpdateStatus(), "PlanFailure", "fermeture plus jamais possible");
}

TEST(UpdatePass, AtTheEndOfTheSimulationAnActivityThatCannotCloseOnlyWarns)
{
    PlanWorld w;
    PrimitiveActivity* a = Leaf("a");
    a->SetIntVarValue(ZA_MAX_END_DATE, 20);
    Start(a);
    a->UpdateStatus();
    a->TurnToInCourse();
    a->SetIntVarValue(ZA_DYNAMIC_ACTIVITY_TO_CONTINUE, 1);
    pCurrentSim->SetEndClock(21);
    pCurrentSim->Clock(21);
    gTraceActivityWarnings = 1;
    std::string out = zk_test::CaptureStdout([&] { a->UpdateStatus(); });
    gTraceActivityWarnings = 0;
    EXPECT_NE(out.find("' est encore ouverte en fin de simulation."), std::string::npos);
    EXPECT_EQ(a->Situation(), IN_COURSE);
}

int gMaxBegAsked = 0;
bool CountedMaxBegState(EntityMethod*)
{
    ++gMaxBegAsked;
    return false;
}

TEST(UpdatePass, MethodOneHundredFourIsAskedOncePerUpdate)
{
    PlanWorld w;
    PrimitiveActivity* a = Leaf("a");
    a->AssignBody(ZA_MAX_BEG_STATE_PREDICATE, CountedMaxBegState);
    Start(a);
    gMaxBegAsked = 0;
    a->UpdateStatus();
    EXPECT_EQ(gMaxBegAsked, 1);
    EXPECT_EQ(a->Situation(), OPEN);
    EXPECT_EQ(a->GetIntConstValue(ZA_MAX_BEG_STATE_REACHED), -9);
    a->UpdateStatus();
    EXPECT_EQ(gMaxBegAsked, 2);
}

TEST(UpdatePass, ASleepingRootIsNotUpdated)
{
    PlanWorld w;
    PrimitiveActivity* a = Leaf("a");
    PrimitiveActivity* other = Leaf("other");
    a->SetIntVarValue(ZA_IS_OPEN_VALID, 1);
    a->SetIntVarValue(ZA_LAST_VALIDATION_REQUEST, OPEN);
    a->GetEntityTabVarValue(ZA_VALIDATION_FROM)->push_back(other);
    a->UpdateStatus();
    EXPECT_EQ(a->Situation(), SLEEPING);
    EXPECT_EQ(a->GetIntVarValue(ZA_IS_OPEN_VALID), 1);
    EXPECT_EQ(a->GetIntVarValue(ZA_LAST_VALIDATION_REQUEST), OPEN);
    EXPECT_EQ(a->GetEntityTabVarValue(ZA_VALIDATION_FROM)->size(), 1);
}

TEST(UpdatePass, TheLogIsWrittenOnlyWithinItsWindow)
{
    PlanWorld w;
    PrimitiveActivity* a = Leaf("a");
    a->SetIntVarValue(ZA_MIN_BEG_DATE, 5);
    Start(a);
    std::string silent = zk_test::CaptureStdout([&] { a->UpdateStatus(); });
    EXPECT_EQ(silent, "");
    g_ZA_logUPS_begClock = 0;
    g_ZA_logUPS_endClock = 10;
    std::string out = zk_test::CaptureStdout([&] { a->UpdateStatus(); });
    const std::string x = Hex32(a);
    EXPECT_EQ(out, "\n\n>>> t=0 UpdateStatus de a (" + x + ")\tsit. : WAITING"
                   "\n\tValidateOpen de a (" + x + ") from this actFrom a"
                   "\n\t\t\t\tIsOpenConditionSatisfied de a -> 0"
                   "\n\t\tCheckOpenGeneralPrecondition de a from a -> 0"
                   "\n\tValidateOpen de a -> 0"
                   "\n\t\t\t\tIsOpenConditionNoLongerSatisfiable de a -> 0"
                   "\n---------------------"
                   "\na\t(" + x + ")\tWAITING"
                   "\n---------------------"
                   "\nFIN UpdateStatus de a (" + x + ")\tt=0\t new sit. : WAITING");
    EXPECT_EQ(g_ZA_logUPS, 1);
    pCurrentSim->Clock(11);
    std::string after = zk_test::CaptureStdout([&] { a->UpdateStatus(); });
    g_ZA_logUPS_endClock = -1;
    EXPECT_EQ(after, "");
    EXPECT_EQ(g_ZA_logUPS, 0);
    EXPECT_EQ(a->Situation(), OPEN);
}

TEST(UpdatePassDeathTest, AnOpenIterationWithAClosedSonEndsTheRun)
{
    PlanWorld w;
    PrimitiveActivity* son = Leaf("son");
    ActivityIteration* it = PlanWorld::Holding<ActivityIteration>("it", {son});
    it->SetIntVarValue(ZA_SITUATION, OPEN);
    son->SetIntVarValue(ZA_SITUATION, CLOSED);
    ZK_EXPECT_FATAL_ENDING(it->UpdateStatus(),
                           "\ncas inattendu : itération 'it'OPEN et activité itérée CLOSED "
                           "(en général SLEEPING ou WAITING)\n");
}

TEST(UpdatePass, CheckStillOpenAtSimulationEndWarnsForAnOpenActivity)
{
    PlanWorld w;
    PrimitiveActivity* a = Leaf("a");
    gTraceActivityWarnings = 1;
    EXPECT_EQ(zk_test::CaptureStdout([&] { a->CheckStillOpenAtSimulationEnd(); }), "");
    a->SetIntVarValue(ZA_SITUATION, OPEN);
    EXPECT_NE(zk_test::CaptureStdout([&] { a->CheckStillOpenAtSimulationEnd(); })
                  .find("\n!!! L'activit\xc3\xa9 'a' est encore ouverte en fin de simulation. !!!"),
              std::string::npos);
    gTraceActivityWarnings = 0;
}

// --- open relations whose closing is refused ---------------------------------------------

// An open relation that may not close yet is offered its method 107 only
// when its class adds one: an ActivityRequired and an ActivityOptional add
// no method, an ActivityCoending adds 107 (without a body here).
struct RefusedClosing {
    const char* name;
    // Builds the plan, the relation r open since 0, at the clock 5; answers r.
    NonPrimitiveActivity* (*build)();
};

void Open(std::initializer_list<Activity*> as)
{
    for (Activity* a : as) {
        a->SetIntVarValue(ZA_SITUATION, OPEN);
        a->SetIntVarValue(ZA_BEG_DATE, 0);
    }
}

const RefusedClosing kRefusedClosings[] = {
    // Its son's earliest end, 10, lies ahead of the clock 5: the required
    // relation's earliest end (its last son's) is 10.
    {"RequiredWhoseSonEndsLater",
     [] {
         PrimitiveActivity* p = Leaf("p");
         p->SetIntVarValue(ZA_MIN_END_DATE, 10);
         auto* must = PlanWorld::Holding<ActivityRequired>("must", {p});
         Open({must, p});
         return static_cast<NonPrimitiveActivity*>(must);
     }},
    // Its own son may end, but its coending mother refuses: the mother's
    // other son q may not end before 10.
    {"RequiredWhoseMotherRefuses",
     [] {
         PrimitiveActivity* p = Leaf("p");
         PrimitiveActivity* q = Leaf("q");
         q->SetIntVarValue(ZA_MIN_END_DATE, 10);
         auto* must = PlanWorld::Holding<ActivityRequired>("must", {p});
         auto* together = PlanWorld::Holding<ActivityCoending>("together", {must, q});
         Open({together, must, p, q});
         return static_cast<NonPrimitiveActivity*>(must);
     }},
    // The same refusal on a coending, which adds method 107.
    {"CoendingWhoseSonEndsLater",
     [] {
         PrimitiveActivity* p = Leaf("p");
         p->SetIntVarValue(ZA_MIN_END_DATE, 10);
         auto* together = PlanWorld::Holding<ActivityCoending>("together", {p});
         Open({together, p});
         return static_cast<NonPrimitiveActivity*>(together);
     }},
};

class UpdatePassRefusedClosing : public ::testing::TestWithParam<RefusedClosing> {};

TEST_P(UpdatePassRefusedClosing, TheRelationStaysOpenAndIsNotKeptGoing)
{
    PlanWorld w;
    pCurrentSim->SetEndClock(1000);
    NonPrimitiveActivity* r = GetParam().build();
    pCurrentSim->Clock(5);
    EXPECT_FALSE(r->ValidateClosed(FROM_THIS, r));
    r->CleanLocalValidationAttributes();
    r->CleanValidationFromChain();
    r->UpdateStatus();
    EXPECT_EQ(r->Situation(), OPEN);
    // Taken back to unset, and no method of the model answered.
    EXPECT_EQ(r->GetIntVarValue(ZA_DYNAMIC_ACTIVITY_TO_CONTINUE), -9);
    EXPECT_EQ(r->RelationMethodWithBody(ZA_MODIFY_IN_OPEN_SITUATION), nullptr);
    EXPECT_EQ(r->Son(0)->Situation(), OPEN);
}

INSTANTIATE_TEST_SUITE_P(UpdatePass, UpdatePassRefusedClosing, ::testing::ValuesIn(kRefusedClosings),
                         [](const ::testing::TestParamInfo<RefusedClosing>& info) { return info.param.name; });

int gModifyAsked = 0;
bool CountedModify(EntityMethod*)
{
    ++gModifyAsked;
    return true;
}

int gUpdateAsked = 0;
void CountedUpdate(EntityMethod*) { ++gUpdateAsked; }

// A relation of class T, named r.
template <class T>
NonPrimitiveActivity* Relation()
{
    return PlanWorld::New<T>("r");
}

// Each relation class, by the methods 106 to 111 its class adds, through
// every path that fetches one of them by id: the lookup itself, the hooks'
// offer of an update method (106, 108 to 111), the stall check of the
// decision cycle (107, whose body may keep the relation going) and the
// update pass (107, asked of an open relation whose closing is refused).
// Each added method has a body that counts its calls. A method the class
// does not add answers "no body" on every path, and nothing is fetched
// beyond the relation's method table. The relation is a son of the cycle
// world's plan, where nothing else may change with the clock.
TEST(UpdatePass, ARelationCarriesOnlyTheMethodsItsClassAdds)
{
    struct Row {
        NonPrimitiveActivity* (*make)();
        const char* methods; // 106 to 111: '1' where the class adds it
    };
    const Row rows[] = {
        {Relation<ActivityBefore>, "010101"},
        {Relation<ActivityMeeting>, "010000"},
        {Relation<ActivityBeforeAny>, "010000"},
        {Relation<ActivityMeetingAny>, "010000"},
        {Relation<ActivityOverlapping>, "011101"},
        {Relation<ActivityInclusion>, "010110"},
        {Relation<ActivityEquality>, "010000"},
        {Relation<ActivityCostarting>, "010000"},
        {Relation<ActivityCoending>, "010000"},
        {Relation<ActivityDisjunction>, "010000"},
        {Relation<ActivityConjunction>, "010000"},
        {Relation<ActivityIteration>, "100000"},
        {Relation<ActivityOptional>, "000000"},
        {Relation<ActivityRequired>, "000000"},
    };
    for (const Row& row : rows) {
        zk_test::CycleWorld w;
        NonPrimitiveActivity* r = row.make();
        SCOPED_TRACE(r->ClassName());
        auto adds = [&](int id) { return row.methods[id - ZA_UPDATE_REACTIVATED_SON] == '1'; };
        w.plan->AddElement(r);
        Open({r});
        for (int id = ZA_UPDATE_REACTIVATED_SON; id <= ZA_UPDATE_NEXT_WHEN_SON_CLOSED; ++id) {
            EXPECT_EQ(ZA_RelationClassAddsMethod(r->Type(), id), adds(id)) << id;
            EXPECT_EQ(r->RelationMethodWithBody(id), nullptr) << id;
            if (id == ZA_MODIFY_IN_OPEN_SITUATION && adds(id))
                r->AssignBody(id, CountedModify);
            else if (adds(id))
                r->AssignBody(id, CountedUpdate);
        }
        // The lookup, and the offers of the update methods.
        for (int id = ZA_UPDATE_REACTIVATED_SON; id <= ZA_UPDATE_NEXT_WHEN_SON_CLOSED; ++id) {
            EXPECT_EQ(r->RelationMethodWithBody(id) != nullptr, adds(id)) << id;
            if (id == ZA_MODIFY_IN_OPEN_SITUATION)
                continue;
            gUpdateAsked = 0;
            EXPECT_EQ(r->OfferUpdateMethod(id, 0), adds(id)) << id;
            EXPECT_EQ(gUpdateAsked, adds(id) ? 1 : 0) << id;
        }
        // The stall check: two rounds of idle decisions of both blocks; a
        // body of 107 keeps the run going, and is not asked.
        auto decide = [](int t, ActivitiesResourcesBlock* b) {
            auto* c = new InstructionSetDisjunction();
            bool stalled = ZA_IsDecisionStalled(t, b, c);
            c->DeleteInDepth();
            return stalled;
        };
        gModifyAsked = 0;
        for (int t : {1, 2}) {
            EXPECT_FALSE(decide(t, w.other)) << t;
            EXPECT_EQ(decide(t, w.block), t == 2 && !adds(ZA_MODIFY_IN_OPEN_SITUATION)) << t;
        }
        EXPECT_EQ(gModifyAsked, 0);
        // The update pass, the relation's closing refused.
        pCurrentSim->Clock(5);
        r->SetIntVarValue(ZA_DYNAMIC_ACTIVITY_TO_CONTINUE, 1);
        r->UpdateStatus();
        EXPECT_EQ(gModifyAsked, adds(ZA_MODIFY_IN_OPEN_SITUATION) ? 1 : 0);
    }
}

// A model program's class above the required relation that adds the method
// 107 itself, installed before the hierarchy is closed.
struct ModelRequiredWorld {
    ModelRequiredWorld()
    {
        Z_InstallMetaClasses();
        C_InstallMetaClasses();
        CreateMetaClass(300, "keptRequired")->SetParentClassId(ZA_ACTIVITY_REQUIRED);
        SetHierarchy();
        pCurrentSim = new Simulation();
        C_DefineMonitors();
    }
    ~ModelRequiredWorld() { C_DeleteAll(); }
};

TEST(UpdatePass, AModelClassAboveARequiredRelationMayKeepItGoing)
{
    ModelRequiredWorld w;
    pCurrentSim->SetEndClock(1000);
    PrimitiveActivity* p = Leaf("p");
    p->SetIntVarValue(ZA_MIN_END_DATE, 10); // kept may not close at 5
    auto* kept = PlanWorld::Holding<ActivityRequired>("kept", {p});
    kept->SetMetaClass(300);
    kept->AddInstanceToClass();
    EXPECT_EQ(kept->RelationMethodWithBody(ZA_MODIFY_IN_OPEN_SITUATION), nullptr);
    kept->AddMethod(new ModifyInOpenSituation());
    kept->AssignBody(ZA_MODIFY_IN_OPEN_SITUATION, CountedModify);
    Open({kept, p});
    pCurrentSim->Clock(5);
    gModifyAsked = 0;
    kept->UpdateStatus();
    EXPECT_EQ(gModifyAsked, 1);
    EXPECT_EQ(kept->Situation(), OPEN);
    EXPECT_EQ(kept->GetIntVarValue(ZA_DYNAMIC_ACTIVITY_TO_CONTINUE), 1);
}

} // namespace update_pass_test
