/*
 * Checks how an operation specification gets its operation and how resource requirements are
 * turned into alternative sets. Each test starts with counting factory hooks, which show whether
 * an operation was made anew or an existing one was linked again. The first tests follow an
 * operation through making, relinking, renewal after a closed round, sharing and copying. The
 * later ones develop requirements, alone or combined, and compare the names in the resulting sets
 * with expected combinations. Failures are read from a flag that the development sets, while
 * unusable settings end the run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "activity/decision/Operation.h"
#include "activity/registry/Enumerations.h"
#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/AggregatedResource.h"
#include "activity/resources/ResourceSet.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Specifications.h"
#include "kernel/registry/FactoryHooks.h"
#include "kernel/registry/MetaClass.h"
#include "support/CandidateNames.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

namespace {

using zk_test::CaptureStdout;
using zk_test::PlanWorld;
using zk_test::NamesOf;
using zk_test::NamesOfSets;
using Names = zk_test::CandidateNames;
using EntityTab = Tableau<BasicEntity*>;
using zk_test::Tab;

// The model's factory: counts its calls and makes the operation classes it
// is asked for by name or by id.
int gFactoryCalls = 0;

// Any class without a case of its own gives a plain Operation, so this factory does not return
// null.
Entity* Make(int c)
{
    switch (c) {
    case ZA_UNIT_OPERATION: return new UnitGranulatedOperation();
    case ZA_TIME_OPERATION: return new TimeGranulatedOperation();
    case ZA_UNIT_TRANSFER_OPERATION: return new UnitGranulatedTransferOperation();
    default: return new Operation();
    }
}

Entity* MakeById(int c)
{
    ++gFactoryCalls;
    return Make(c);
}

// The name is turned into a class id first, so both hooks share one switch and one counter.
Entity* MakeByName(char* name)
{
    ++gFactoryCalls;
    return Make(GetClassSymbol(name));
}

class Developments : public ::testing::Test {
protected:
    PlanWorld world;

    Developments()
    {
        // The counter is a global that outlives a test, so it has to start from zero for each
        // fixture. The hooks are assigned in the constructor body, when the world member has
        // already been built.
        gFactoryCalls = 0;
        Assign_App_NewEntityFromIdFunction(MakeById);
        Assign_App_NewEntityFromStringFunction(MakeByName);
    }

    template <class R>
    static R* Named(const char* name, float power = 1.0f)
    {
        auto* r = new R();
        r->SetInstanceName(name);
        if (power != 1.0f) // performers only: the default is 1.0
            r->SetFloatValue(ZA_POWER, power);
        return r;
    }
    // A requirement over the given candidates.
    static OperationResourceSpecification* Requirement(int mode, int n, std::initializer_list<BasicEntity*> candidates,
                                                       int proportionality = NON_PROPORTIONAL)
    {
        auto* r = new OperationResourceSpecification();
        r->SetIntConstValue(ZA_SELECTOR_FCT_ID, mode);
        r->SetIntConstValue(ZA_SELECTOR_FCT_ARG, n);
        r->SetIntConstValue(ZA_PROPORTIONALITY_MODE, proportionality);
        for (BasicEntity* c : candidates)
            r->AddEntityValueElement(ZA_SPEC_PRE_EXPANDED_LIST, c);
        return r;
    }
    // A primitive activity holding a new operation specification of the
    // operation class c.
    static OperationSpecification* SpecOn(PrimitiveActivity* a, int c)
    {
        // Attribute 215 is where the activity holds its operation specification. Just the class id
        // is set, so no operation exists until DevelopOperation runs.
        auto* spec = new OperationSpecification();
        spec->SetIntVarValue(ZA_SPEC_OPERATION_CLASS_ID, c);
        a->SetEntityVarValue(215, spec);
        return spec;
    }
};

TEST_F(Developments, TheOperationIsMadeOnceAndRelinkedAfterwards)
{
    auto* a = PlanWorld::New<PrimitiveActivity>("a");
    OperationSpecification* spec = SpecOn(a, ZA_UNIT_OPERATION);
    spec->DevelopOperation();
    auto* op = static_cast<Entity*>(spec->GetBasicEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION));
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->ClassId(), ZA_UNIT_OPERATION);
    EXPECT_EQ(gFactoryCalls, 1);
    // The operation is linked both ways: to the activity it works for and to the specification it
    // came from.
    EXPECT_EQ(op->GetBasicEntityVarValue(ZA_INSTRUCTION_CONTAINER), a);
    EXPECT_EQ(op->GetBasicEntityConstValue(ZA_OPERATION_SPEC_CONTAINER), spec);

    // Held by two alternatives, then developed again: nothing is made, the
    // operation leaves the alternatives and is linked again.
    auto* first = new AllocatedOperationSet();
    auto* second = new AllocatedOperationSet();
    first->AddElement(op);
    second->AddElement(op);
    // The link is cut by hand so that the second development has something to restore. Without
    // this the last check on the link would pass even if nothing were done.
    op->SetEntityVarValue(ZA_INSTRUCTION_CONTAINER, nullptr);
    spec->DevelopOperation();
    EXPECT_EQ(gFactoryCalls, 1);
    EXPECT_EQ(spec->GetBasicEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION), op);
    EXPECT_EQ(first->GetNumberOfElements(), 0);
    EXPECT_EQ(second->GetNumberOfElements(), 0);
    EXPECT_EQ(op->GetBasicEntityVarValue(ZA_INSTRUCTION_CONTAINER), a);
    // The two sets are the test's: their class keeps no instance table.
    delete first;
    delete second;
}

TEST_F(Developments, TheOperationClassNameGoesToTheFactoryByName)
{
    auto* a = PlanWorld::New<TransferActivity>("t");
    auto* spec = new OperationSpecification();
    // The class id is left unset, so the name is the only thing the factory can be asked with.
    spec->SetStringVarValue(ZA_SPEC_OPERATION_CLASS_NAME, GetClassName(ZA_UNIT_TRANSFER_OPERATION));
    a->SetEntityVarValue(215, spec);
    spec->DevelopOperation();
    auto* op = static_cast<Entity*>(spec->GetBasicEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION));
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->ClassId(), ZA_UNIT_TRANSFER_OPERATION);
    EXPECT_EQ(op->GetBasicEntityVarValue(ZA_INSTRUCTION_CONTAINER), a);
}

// An iterated activity's closing takes its operation away from the
// operation specification, and the next round's comes new from the class: it
// takes the name, step and speed of the operation the operation
// specification was given, which it served first. A name the kernel made up is the first operation's own.
TEST_F(Developments, AnOperationMadeAnewTakesTheNameStepAndSpeedOfTheOneGiven)
{
    auto* a = PlanWorld::New<PrimitiveActivity>("a");
    auto* u = PlanWorld::New<PrimitiveActivity>("u");
    auto* drill = new TimeGranulatedOperation();
    drill->SetInstanceName("drill");
    drill->SetIntConstValue(ZA_STEP, 2);
    drill->SetFloatConstValue(ZA_TIME_SPEED, 0.5f);
    // No name is set on this one, so it covers the rule that a name made up by the kernel is not
    // handed on.
    auto* unnamed = new UnitGranulatedOperation();
    unnamed->SetIntConstValue(ZA_STEP, 3);
    unnamed->SetIntConstValue(ZA_UNIT_SPEED, 4);
    struct Case {
        PrimitiveActivity* activity;
        Entity* given;
        int speedId;
        const char* name; // the new operation's; null: not the given one's
        int step;
        double speed;
    };
    // The speed column is a double so that it can hold both kinds: the time speed is a float
    // attribute and the unit speed an integer one.
    const Case cases[] = {
        {a, drill, ZA_TIME_SPEED, "drill", 2, 0.5},
        {u, unnamed, ZA_UNIT_SPEED, nullptr, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activity->InstanceName());
        OperationSpecification* spec = SpecOn(c.activity, c.given->ClassId());
        spec->SetEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION, c.given);
        // This first development uses the operation given, and it is here that its name, step and
        // speed become known for later rounds.
        spec->DevelopOperation();
        std::string givenName = c.given->InstanceName() != nullptr ? c.given->InstanceName() : "";
        // Taking the operation away stands for the closing of a round, so the next development
        // finds none and has to make one.
        spec->SetEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION, nullptr);
        // The count is taken here, just before the renewal, so that the check below sees this one
        // call whatever happened in the earlier case.
        int calls = gFactoryCalls;
        spec->DevelopOperation();
        auto* next = static_cast<Entity*>(spec->GetBasicEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION));
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, c.given);
        EXPECT_EQ(gFactoryCalls, calls + 1);
        // A null name is turned into an empty string, since a std::string cannot be built from a
        // null pointer.
        std::string name = next->InstanceName() != nullptr ? next->InstanceName() : "";
        if (c.name != nullptr) {
            EXPECT_EQ(name, c.name);
        } else {
            EXPECT_NE(name, givenName);
        }
        EXPECT_EQ(next->GetIntConstValue(ZA_STEP), c.step);
        if (c.speedId == ZA_TIME_SPEED) {
            EXPECT_EQ(next->GetFloatConstValue(c.speedId), static_cast<float>(c.speed));
        } else {
            EXPECT_EQ(next->GetIntConstValue(c.speedId), static_cast<int>(c.speed));
        }
    }
}

// What a specification's given operation said belongs to its installation:
// a specification of a new installation may come at the address, and with
// the instance number, of an earlier one's (the same specification stands
// for it here, given another operation after the layer is installed
// again), and the next round's operation takes the new settings, not the
// earlier ones.
TEST_F(Developments, AnInstallationForgetsWhatTheGivenOperationsSaid)
{
    auto* a = PlanWorld::New<PrimitiveActivity>("a");
    OperationSpecification* spec = SpecOn(a, ZA_TIME_OPERATION);
    auto* earlier = new TimeGranulatedOperation();
    earlier->SetIntConstValue(ZA_STEP, 2);
    earlier->SetFloatConstValue(ZA_TIME_SPEED, 0.5f);
    spec->SetEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION, earlier);
    // The step of 2 and the speed of 0.5 are learnt here and must not outlast the installation
    // that follows.
    spec->DevelopOperation();

    // Installing the classes and their hierarchy again begins a new installation, while the
    // specification object stays the same and so keeps its address.
    C_InstallMetaClasses();
    SetHierarchy();
    auto* given = new TimeGranulatedOperation();
    given->SetIntConstValue(ZA_STEP, 3);
    given->SetFloatConstValue(ZA_TIME_SPEED, 0.25f);
    spec->SetEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION, given);
    spec->DevelopOperation();
    spec->SetEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION, nullptr);
    spec->DevelopOperation();
    auto* next = static_cast<Entity*>(spec->GetBasicEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION));
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, given);
    // A step of 2 or a speed of 0.5 here would mean that the settings of the earlier installation
    // had been found again under the same specification.
    EXPECT_EQ(next->GetIntConstValue(ZA_STEP), 3);
    EXPECT_EQ(next->GetFloatConstValue(ZA_TIME_SPEED), 0.25f);
}

TEST_F(Developments, ASpecificationHeldByTwoActivitiesServesNeither)
{
    auto* a = PlanWorld::New<PrimitiveActivity>("a");
    auto* b = PlanWorld::New<PrimitiveActivity>("b");
    OperationSpecification* spec = SpecOn(a, ZA_OPERATION);
    // The warnings are printed only while this global is set, so it goes on before the capture and
    // back to 0 at the end, to keep the other tests quiet.
    gTraceActivityWarnings = 1;
    // Giving the specification to a second activity is allowed but warned about at once. The
    // development then warns a second time, with another text.
    std::string out = CaptureStdout([&] { b->SetEntityVarValue(215, spec); });
    EXPECT_NE(out.find("ATTENTION"), std::string::npos);
    out = CaptureStdout([&] { spec->DevelopOperation(); });
    EXPECT_NE(out.find("plusieurs activit"), std::string::npos) << out;
    auto* op = static_cast<Entity*>(spec->GetBasicEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION));
    ASSERT_NE(op, nullptr);
    // The operation is still made, but with two holders there is no single activity to link it to,
    // so the link stays null.
    EXPECT_EQ(op->GetBasicEntityVarValue(ZA_INSTRUCTION_CONTAINER), nullptr);
    gTraceActivityWarnings = 0;
}

TEST_F(Developments, OpeningAPrimitiveDevelopsItsOperation)
{
    auto* p = PlanWorld::New<PrimitiveActivity>("p");
    OperationSpecification* spec = SpecOn(p, ZA_TIME_OPERATION);
    // The activity is put in the waiting state before it is opened.
    p->SetIntVarValue(227, WAITING);
    p->SetIntVarValue(183, 1);
    // DevelopOperation is not called by the test: opening the activity has to do it, with the same
    // class, link and single factory call as a direct development.
    p->TurnToOpen(FROM_THIS, nullptr);
    auto* op = static_cast<Entity*>(spec->GetBasicEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION));
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->ClassId(), ZA_TIME_OPERATION);
    EXPECT_EQ(op->GetBasicEntityVarValue(ZA_INSTRUCTION_CONTAINER), p);
    EXPECT_EQ(gFactoryCalls, 1);
}

TEST_F(Developments, ACopiedPrimitiveHoldsACopyOfItsOperationSpecification)
{
    auto* p = PlanWorld::New<PrimitiveActivity>("p");
    OperationSpecification* spec = SpecOn(p, ZA_UNIT_OPERATION);
    // The copy constructor must give the copy its own specification. If both activities shared
    // one, its operation would serve neither of them.
    auto* copy = new PrimitiveActivity(*p);
    auto* copied = static_cast<Entity*>(copy->GetBasicEntityVarValue(215));
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, spec);
    EXPECT_EQ(copied->ClassId(), ZA_OPERATION_SPECIFICATION);
    EXPECT_EQ(copied->GetIntVarValue(ZA_SPEC_OPERATION_CLASS_ID), ZA_UNIT_OPERATION);
    // Each specification lists its own activity only.
    Tableau<BasicEntity*>* holders = copied->GetEntityTabVarValue(ZA_ACTIVITY_CONTAINER_LIST);
    ASSERT_NE(holders, nullptr);
    ASSERT_EQ(holders->size(), 1);
    EXPECT_EQ((*holders)[0], copy);
    ASSERT_EQ(spec->GetEntityTabVarValue(ZA_ACTIVITY_CONTAINER_LIST)->size(), 1);
    EXPECT_EQ(p->GetBasicEntityVarValue(215), spec);
    // Developed, the copy's operation belongs to the copy.
    static_cast<OperationSpecification*>(copied)->DevelopOperation();
    auto* op = static_cast<Entity*>(copied->GetBasicEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION));
    EXPECT_EQ(op->GetBasicEntityVarValue(ZA_INSTRUCTION_CONTAINER), copy);
    // Developing the copy's specification leaves the original without an operation, so the two do
    // not share state.
    EXPECT_EQ(spec->GetBasicEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION), nullptr);
}

TEST_F(Developments, RequirementsCombineTheEarlierOnesResourcesFirst)
{
    auto* a = PlanWorld::New<PrimitiveActivity>("a");
    OperationSpecification* spec = SpecOn(a, ZA_OPERATION);
    // The operation must exist before the requirements are developed, since they are read through
    // its own list of required resources.
    spec->DevelopOperation();
    auto* op = static_cast<Entity*>(spec->GetBasicEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION));
    EntityTab none;

    // No requirement: an empty list and no failure.
    EXPECT_EQ(spec->ExistsOperationResourceRequisition(), 0);
    EXPECT_EQ(spec->ImpliesNonVoidDeveloppedList(), 0);
    // No performers are passed. As the requirements below are not proportional, their power plays
    // no part.
    spec->DevelopResourceSpecList(&none);
    EXPECT_EQ(NamesOfSets(spec->GetEntityTabVarValue(ZA_DEVELOPPED_LIST), 55), Names{});
    EXPECT_EQ(spec->GetIntConstValue(ZA_DEVELOPMENT_FAILURE), 0);

    // Listed on the operation specification: the operation's empty list reads them.
    BasicEntity* t1 = Named<SingleTool>("t1");
    BasicEntity* t2 = Named<SingleTool>("t2");
    BasicEntity* m1 = Named<SingleTool>("m1");
    BasicEntity* m2 = Named<SingleTool>("m2");
    // Each requirement can be met in two ways, so together they give 2 x 2 = 4 sets. The first one
    // listed changes slowest, which puts both sets with t1 ahead of those with t2.
    OperationResourceSpecification* tools = Requirement(DISJ, 1, {t1, t2});
    OperationResourceSpecification* machines = Requirement(ANYONE, 1, {m1, m2});
    spec->AddEntityValueElement(ZA_REQUIRED_RESOURCES, tools);
    spec->AddEntityValueElement(ZA_REQUIRED_RESOURCES, machines);
    EXPECT_EQ(spec->ExistsOperationResourceRequisition(), 1);
    EXPECT_EQ(spec->ImpliesNonVoidDeveloppedList(), 1);
    spec->DevelopResourceSpecList(&none);
    EXPECT_EQ(NamesOfSets(spec->GetEntityTabVarValue(ZA_DEVELOPPED_LIST), 55),
              (Names{{"t1", "m1"}, {"t1", "m2"}, {"t2", "m1"}, {"t2", "m2"}}));
    // The operation's list was empty, and the development filled it with the two requirements of
    // the specification.
    EXPECT_EQ(op->GetEntityTabVarValue(ZA_OPERATION_REQUIRED_RESOURCES)->size(), 2);

    // One requirement alone, wrapped in allocated sets.
    EntityTab* sets = spec->DevelopResourceSpec(tools, &none);
    // The sets are handed over to the caller, who deletes the sets first and then the table that
    // lists them.
    EXPECT_EQ(NamesOfSets(sets, 55), (Names{{"t1"}, {"t2"}}));
    for (int i = 0; i < sets->size(); ++i)
        C_DeleteEntity((*sets)[i]);
    delete sets;

    // A requirement that cannot be met fails the whole list, which is left
    // empty.
    static_cast<Entity*>(m1)->SetIntValue(156, 0);
    static_cast<Entity*>(m2)->SetIntValue(156, 0);
    spec->DevelopResourceSpecList(&none);
    EXPECT_EQ(spec->GetIntConstValue(ZA_DEVELOPMENT_FAILURE), 1);
    EXPECT_EQ(NamesOfSets(spec->GetEntityTabVarValue(ZA_DEVELOPPED_LIST), 55), Names{});
    sets = spec->DevelopResourceSpec(machines, &none);
    EXPECT_TRUE(sets->empty());
    delete sets;

    // Only ANYONE and SETS with a positive count imply a non-empty list.
    machines->SetIntConstValue(ZA_SELECTOR_FCT_ARG, 0);
    EXPECT_EQ(spec->ImpliesNonVoidDeveloppedList(), 0);
    // The tools keep their count of 1, and under SETS that is enough: one such requirement in the
    // list gives a positive answer.
    tools->SetIntConstValue(ZA_SELECTOR_FCT_ID, SETS);
    EXPECT_EQ(spec->ImpliesNonVoidDeveloppedList(), 1);
}

TEST_F(Developments, OperationResourcesFollowTheModeAndThePerformersPower)
{
    auto* op = new Operation();
    BasicEntity* r[5];
    const char* names[] = {"r1", "r2", "r3", "r4", "r5"};
    for (int i = 0; i < 5; ++i)
        r[i] = Named<SingleTool>(names[i]);
    BasicEntity* w1 = Named<SingleWorker>("w1", 1.0f);
    BasicEntity* w15 = Named<SingleWorker>("w15", 1.5f);
    // The two powers add up to 2.5. They are summed before the fraction is cut, and the result
    // multiplies the requirement's count.
    EntityTab powers = Tab({w1, w15});

    // 2 x (int)2.5 = 4 resources each.
    OperationResourceSpecification* anyone = Requirement(ANYONE, 2, {r[0], r[1], r[2], r[3], r[4]}, PROPORTIONAL);
    Names fours = NamesOf(anyone->ReturnDevelopment(&powers, op));
    // Four out of five tools can be chosen in C(5, 4) = 5 ways, listed in the order of the
    // candidates.
    EXPECT_EQ(fours.size(), 5u);
    EXPECT_EQ(fours[0], (std::vector<std::string>{"r1", "r2", "r3", "r4"}));
    EXPECT_EQ(anyone->GetIntConstValue(ZA_DEVELOPMENT_FAILURE), 0);
    // Not proportional: the count alone.
    anyone->SetIntConstValue(ZA_PROPORTIONALITY_MODE, NON_PROPORTIONAL);
    // Without the power the count stays at 2, and two out of five tools give C(5, 2) = 10 sets.
    EXPECT_EQ(NamesOf(anyone->ReturnDevelopment(&powers, op)).size(), 10u);
    // More than there are: failure, nothing built.
    anyone->SetIntConstValue(ZA_SELECTOR_FCT_ARG, 6);
    EXPECT_EQ(NamesOf(anyone->ReturnDevelopment(&powers, op)), Names{});
    EXPECT_EQ(anyone->GetIntConstValue(ZA_DEVELOPMENT_FAILURE), 1);

    // DISJ in proportion to a power of 3.0: the 3-subsets.
    BasicEntity* w3 = Named<SingleWorker>("w3", 3.0f);
    EntityTab three = Tab({w3});
    OperationResourceSpecification* disj = Requirement(DISJ, 1, {r[0], r[1], r[2], r[3]}, PROPORTIONAL);
    EXPECT_EQ(NamesOf(disj->ReturnDevelopment(&three, op)),
              (Names{{"r1", "r2", "r3"}, {"r1", "r2", "r4"}, {"r1", "r3", "r4"}, {"r2", "r3", "r4"}}));
    disj->SetIntConstValue(ZA_PROPORTIONALITY_MODE, NON_PROPORTIONAL);
    // The same performer of power 3.0 is passed, but it no longer matters: the sets go back to one
    // tool each.
    EXPECT_EQ(NamesOf(disj->ReturnDevelopment(&three, op)), (Names{{"r1"}, {"r2"}, {"r3"}, {"r4"}}));

    // SETS: the spreads in the order of the splits (tools then workers).
    BasicEntity* w = Named<SingleWorker>("w");
    // Two can be split as two tools, or as one tool and the one worker; two workers are not to be
    // had. Each split gives one set, made of the first candidates of each class.
    OperationResourceSpecification* sets = Requirement(SETS, 2, {r[0], w, r[1]});
    EXPECT_EQ(NamesOf(sets->ReturnDevelopment(&three, op)), (Names{{"r1", "r2"}, {"r1", "w"}}));

    // An aggregate before its member counts alone; after it both count.
    auto* team = Named<HomogeneousLaborTeam>("team", 2.0f);
    auto* member = Named<SingleWorker>("member", 1.5f);
    team->AddElement(member);
    OperationResourceSpecification* one = Requirement(ANYONE, 1, {r[0], r[1], r[2], r[3]}, PROPORTIONAL);
    // The team comes first and its member is then skipped, so the power is 2.0 and two of the four
    // tools are needed.
    EntityTab teamFirst = Tab({team, member});
    // The member is counted before the team is met, so the power is 1.5 + 2.0 = 3.5, cut to 3, and
    // three of the four tools are needed.
    EntityTab memberFirst = Tab({member, team});
    EXPECT_EQ(NamesOf(one->ReturnDevelopment(&teamFirst, op)).size(), 6u); // C(4, 2)
    EXPECT_EQ(NamesOf(one->ReturnDevelopment(&memberFirst, op)).size(), 4u); // C(4, 3)
}

TEST_F(Developments, MaxAndAllSucceedWithNothingAndAllDeletesTheUnavailable)
{
    auto* op = new Operation();
    EntityTab none;
    BasicEntity* a = Named<SingleTool>("a");
    BasicEntity* gone = Named<SingleTool>("gone");
    static_cast<Entity*>(a)->SetIntValue(156, 0);
    OperationResourceSpecification* max = Requirement(MAX, 1, {a});
    // One empty set is a success and differs from no set at all. Names{{}} stands for the former,
    // Names{} for the latter.
    EXPECT_EQ(NamesOf(max->ReturnDevelopment(&none, op)), Names{{}});
    EXPECT_EQ(max->GetIntConstValue(ZA_DEVELOPMENT_FAILURE), 0);

    // No candidate at all: the class has no instance.
    auto* all = new OperationResourceSpecification();
    all->SetIntConstValue(ZA_SELECTOR_FCT_ID, ALL);
    // No candidate is listed, so they are looked for among the instances of the reference class.
    // There are none, and ALL is met by an empty set.
    all->SetIntVarValue(ZA_REFERENCE_CLASS_ID, GetClassSymbol("singleStock"));
    EXPECT_EQ(NamesOf(all->ReturnDevelopment(&none, op)), Names{{}});
    EXPECT_EQ(all->GetIntConstValue(ZA_DEVELOPMENT_FAILURE), 0);

    // One unavailable: failure, and the non-permanent one is deleted.
    static_cast<Entity*>(gone)->SetIntValue(156, 0);
    static_cast<Entity*>(gone)->SetIntConstValue(68, 0);
    BasicEntity* b = Named<SingleTool>("b");
    // Counted after b is made, so it covers a, gone and b. The class id is read from gone here,
    // while it still exists.
    int before = GetMetaClass(gone->ClassId())->InstanceNumber();
    OperationResourceSpecification* strict = Requirement(ALL, 1, {b, gone});
    EXPECT_EQ(NamesOf(strict->ReturnDevelopment(&none, op)), Names{});
    EXPECT_EQ(strict->GetIntConstValue(ZA_DEVELOPMENT_FAILURE), 1);
    // One less shows that gone was deleted by the development. The class is asked of b, because
    // gone can no longer be used.
    EXPECT_EQ(GetMetaClass(b->ClassId())->InstanceNumber(), before - 1);
}

using DevelopmentsDeathTest = Developments;

TEST_F(DevelopmentsDeathTest, UnknownModesWrongClassesAndProportionalMaxEndTheRun)
{
    auto* op = new Operation();
    op->SetInstanceName("op");
    EntityTab none;
    BasicEntity* t = Named<SingleTool>("t");
    OperationResourceSpecification* zero = Requirement(0, 1, {t});
    zero->SetInstanceName("zero");
    ZK_EXPECT_FATAL(zero->ReturnDevelopment(&none, op),
                    "\n!! Valeur '0' non g\xE9r\xE9" "e, pour le descripteur SELECTOR_FCT_ID de 'zero' !!!\n");
    // The tool is available and the count is valid, so what ends the run is MAX combined with a
    // proportional requirement.
    OperationResourceSpecification* max = Requirement(MAX, 1, {t}, PROPORTIONAL);
    ZK_EXPECT_FATAL(max->ReturnDevelopment(&none, op), zk_test::Banner("BadProportionalityMode"));

    auto* a = PlanWorld::New<TransferActivity>("t");
    // The factory can make this operation. It is rejected because a transfer activity needs a
    // transfer operation and a time operation is not one.
    OperationSpecification* spec = SpecOn(a, ZA_TIME_OPERATION);
    ZK_EXPECT_FATAL(spec->DevelopOperation(), zk_test::Banner("TransferActivityAssignedWithNotTransferOperation"));

    // A factory that makes nothing for the class.
    Assign_App_NewEntityFromIdFunction(nullptr);
    Assign_App_NewEntityFromStringFunction(nullptr);
    auto* b = PlanWorld::New<PrimitiveActivity>("b");
    OperationSpecification* orphan = SpecOn(b, ZA_UNIT_OPERATION);
    ZK_EXPECT_FATAL(orphan->DevelopOperation(), zk_test::Banner("NoInformationForOperationClass"));
}

} // namespace
