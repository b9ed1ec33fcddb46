/*
 * Pins down what the availability constraints answer from Check(), 1 when the resource can be used
 * and 0 when it cannot. Time constraints are tested against the simulation clock, state
 * constraints against attribute values and a predicate, and capacity constraints through an
 * assigned body or by comparing a demand with a supply. Several checks are repeated through the
 * AvailabilityConstraint base, which must give the same answer. In the comparison tests a resource
 * first gets its supply, then a demand, and only then is its own constraint asked. Two death tests
 * cover the situations that end the process instead of returning an answer.
 */
#include "activity/resources/AvailabilityConstraint.h"

#include <gtest/gtest.h>

#include <string>

#include "activity/resources/ResourceCapacity.h"
#include "activity/resources/SingleResource.h"
#include "kernel/attributes/DescValueSpec.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "support/Report.h"
#include "support/ResourceWorld.h"

namespace {

using zk_test::ResourceWorld;

TEST(TimeAvailabilityConstraint, AcceptsTheClockInsideAClosedIntervalOnly)
{
    ResourceWorld world;
    auto* hours = new TimeAvailabilityConstraint();
    auto* none = new TimeAvailabilityConstraint();
    // Both bounds belong to the interval: 8 and 17 are accepted, 7 and 18 refused. The constraint
    // left without an interval refuses every clock tried.
    hours->AddIntDomainValueElement(Z_TIME_DOMAIN_ATTRIBUTE, 8, 17);
    struct Case {
        int clock, inHours;
    };
    for (Case c : {Case{7, 0}, Case{8, 1}, Case{12, 1}, Case{17, 1}, Case{18, 0}}) {
        pCurrentSim->Clock(c.clock);
        EXPECT_EQ(hours->Check(), c.inHours) << c.clock;
        EXPECT_EQ(static_cast<AvailabilityConstraint*>(hours)->Check(), c.inHours) << c.clock;
        EXPECT_EQ(none->Check(), 0) << c.clock;
    }
}

// With nothing to test, a state constraint accepts, whereas a time constraint without an interval
// refuses.
TEST(StateAvailabilityConstraint, WithoutDomainOrPredicateAnswersOne)
{
    ResourceWorld world;
    auto* c = new StateAvailabilityConstraint();
    c->SetEntityConstValue(41, new SingleTool());
    EXPECT_EQ(c->Check(), 1);
    EXPECT_EQ(static_cast<AvailabilityConstraint*>(c)->Check(), 1);
}

// Body that rejects whatever it is given; it is installed as method 130 of a state constraint and
// as method 131 of a capacity constraint.
bool Refuses(EntityMethod*)
{
    return false;
}

TEST(StateAvailabilityConstraint, APredicateSayingFalseOrAValueOutOfItsDomainMakesItFail)
{
    ResourceWorld world;
    auto* tool = new SingleTool();
    auto* c = new StateAvailabilityConstraint();
    c->SetEntityConstValue(41, tool);
    // The tool must be permanent (isPermanent in [1, 1]).
    auto* permanent = new DescIntValueSpec(68, IN, 1, 1);
    auto* domain = new Tableau<DescValueSpec*>();
    domain->push_back(permanent);
    c->SetDescValueSpecTabConstValue(101, domain);
    // Passes before the test has written attribute 68, so a new tool already satisfies [1, 1].
    EXPECT_EQ(c->Check(), 1);
    tool->SetIntConstValue(68, 0);
    EXPECT_EQ(c->Check(), 0);
    // Back inside the domain, so that the 0 expected next can only come from the predicate.
    tool->SetIntConstValue(68, 1);
    c->AssignBody(130, Refuses);
    EXPECT_EQ(c->Check(), 0);
    delete permanent; // the table does not own its value specifications
}

TEST(CapacityAvailabilityConstraint, ABareOneAnswersItsMethodAlwaysTrueByDefault)
{
    ResourceWorld world;
    auto* c = new CapacityAvailabilityConstraint();
    EXPECT_EQ(c->Check(), 1);
    c->AssignBody(131, Refuses);
    EXPECT_EQ(c->Check(), 0);
    EXPECT_EQ(static_cast<AvailabilityConstraint*>(c)->Check(), 0);
}

// A capacitated resource whose standard constraint compares one demand of
// volume (250) with its supply.
class StandardComparison : public ::testing::Test {
protected:
    ResourceWorld world;

    // r's standard constraint, asked after giving r a demand of class C for
    // volume, set up by ask.
    template <class C, class Ask>
    int Compare(Entity* r, Ask ask)
    {
        auto* demand = new C();
        demand->SetIntConstValue(Z_DESCRIPTOR_ID_ATTRIBUTE, 250);
        // The demand is added to the entity held under attribute 86, and the constraint read below
        // is the first in table 34; r must already have both.
        static_cast<Entity*>(r->GetEntityConstValue(86))->AddElement(demand);
        ask(demand);
        auto* standard = static_cast<CapacityAvailabilityConstraint*>((*r->GetEntityTabConstValue(34))[0]);
        return standard->Check();
    }
};

TEST_F(StandardComparison, OnlyStocksBoundADemand)
{
    struct Case {
        const char* what;
        int upper, lower, level; // the supplied stock of volume; upper -1: a plain amount of 2
        bool takeOut;
        int amount;
        int expected;
    };
    // The room of a stock is upper minus level, 10 - 6 = 4, so 5 in fails and 4 fits. What can be
    // taken out is level minus lower, 10 - 4 = 6, so 5 passes and 7 fails. A plain amount of 2
    // does not stop a demand of 5.
    const Case cases[] = {
        {"5 in against room 4", 10, 0, 6, false, 5, 0},
        {"4 in against room 4", 10, 0, 6, false, 4, 1},
        {"5 out against 6 above the lower level", 20, 4, 10, true, 5, 1},
        {"7 out against 6 above the lower level", 20, 4, 10, true, 7, 0},
        {"5 against a plain amount of 2", -1, 0, 0, false, 5, 1},
    };
    for (const Case& c : cases) {
        // Each case builds its own resource, because a demand added by Compare stays with the
        // resource and would be compared again in the next case.
        Entity* r = nullptr;
        if (c.upper < 0) {
            auto* plain = new SingleCapacitatedReusableResource();
            plain->InstallIntegerCapacity(world.Volume(), 2);
            r = plain;
            EXPECT_EQ(Compare<IntegerResourceCapacity>(r, [&](Entity* d) { d->SetIntValue(13, c.amount); }),
                      c.expected)
                << c.what;
            continue;
        }
        auto* stock = new SingleStock();
        stock->InstallIntegerCapacity(world.Volume(), c.upper, c.lower, c.level);
        r = stock;
        EXPECT_EQ(Compare<IntegerStockCapacity>(r,
                                                [&](Entity* d) {
                                                    // Attribute 180 carries the quantity taken out and
                                                    // 179 the quantity put in; a case sets just one of
                                                    // them.
                                                    if (c.takeOut)
                                                        d->SetIntValue(180, c.amount);
                                                    else
                                                        d->SetIntValue(179, c.amount);
                                                }),
                  c.expected)
            << c.what;
    }
}

TEST_F(StandardComparison, ADemandOfTheOtherKindComparesWithMinusNine)
{
    auto* r = new SingleCapacitatedReusableResource();
    // The supply is a float while the demand below is an integer, so the 100 is not what the
    // demand meets: 1 is refused and -9 accepted, as against a supply of -9.
    r->InstallFloatCapacity(world.Weight(), 100.0f);
    auto* demand = new IntegerResourceCapacity();
    demand->SetIntConstValue(Z_DESCRIPTOR_ID_ATTRIBUTE, 251);
    demand->SetIntValue(13, 1);
    static_cast<Entity*>(r->GetEntityConstValue(86))->AddElement(demand);
    auto* standard = static_cast<CapacityAvailabilityConstraint*>((*r->GetEntityTabConstValue(34))[0]);
    EXPECT_EQ(standard->Check(), 0);
    demand->SetIntValue(13, -9);
    EXPECT_EQ(standard->Check(), 1);
}

using StandardComparisonDeathTest = StandardComparison;

TEST_F(StandardComparisonDeathTest, ADemandTheSupplyLacksEndsTheRun)
{
    auto* r = new SingleCapacitatedReusableResource();
    r->SetInstanceName("press");
    // The resource has no volume supply to match the demand. EXPECT_EXIT matches only stderr,
    // hence the redirection of stdout before Compare runs.
    EXPECT_EXIT(
        {
            zk_test::StdoutToStderr();
            Compare<IntegerResourceCapacity>(r, [](Entity*) {});
        },
        ::testing::ExitedWithCode(1),
        zk_test::BannerThen("InexistantResourceCapacity",
                            "'VOLUME'\nn'a pas") );
}

TEST_F(StandardComparisonDeathTest, OnADiscreteStateSingleEndsTheProcessWithItsMessage)
{
    auto* tool = new SingleTool();
    tool->SetInstanceName("drill");
    auto* c = new StandardCapacityAvailabilityConstraint();
    // Attaching the constraint to a tool is accepted; it is Check() that ends the process, with a
    // message naming the tool.
    c->SetEntityConstValue(41, tool);
    ZK_EXPECT_FATAL(c->Check(), "\n!!! Une CapacityAvailabilityConstraint est attachée à la DiscreteStateResource "
                                "atomique 'drill'\n");
}

} // namespace
