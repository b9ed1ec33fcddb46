/*
 * Checks what resources answer about their availability, which resources and pools they are linked
 * to, which kinds their classes have, and what their constructors print. Availability and
 * involvement go down from an aggregate to its components and elements, while the search for a
 * pool goes up from a resource through the sets that hold it. Kinds are bit masks gathered along
 * the class hierarchy, so they are complete only once that hierarchy has been set. Trace and
 * warning flags are global and are raised only around the calls being captured.
 */
#include "activity/resources/Resource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activity/decision/DecisionStructure.h"
#include "activity/registry/LayerOptions.h"
#include "activity/resources/AggregatedResource.h"
#include "activity/resources/AvailabilityConstraint.h"
#include "activity/resources/OperatedObject.h"
#include "activity/resources/ResourceKinds.h"
#include "activity/resources/ResourceSet.h"
#include "activity/resources/SingleResource.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "support/Report.h"
#include "support/ResourceWorld.h"

namespace {

using zk_test::ResourceWorld;

// Counts the runs of CountedState and is never reset. The counts expected below start from zero,
// so a second test using the same body would shift them.
int gStateChecks = 0;

// Always answers true, so a 0 from the availability check can't come from the state constraint;
// the counter tells whether it was consulted at all.
bool CountedState(EntityMethod*)
{
    ++gStateChecks;
    return true;
}

TEST(Resource, AFailingStatusOrTimeCheckSkipsTheStateCheck)
{
    ResourceWorld world;
    auto* tool = new SingleTool();
    auto* state = new StateAvailabilityConstraint();
    state->AssignBody(130, CountedState);
    // State constraints are added to a list under attribute 100, whereas the time constraint is
    // the single value of attribute 105.
    tool->AddEntityValueElement(100, state);
    auto* hours = new TimeAvailabilityConstraint();
    hours->AddIntDomainValueElement(Z_TIME_DOMAIN_ATTRIBUTE, 8, 17);
    tool->SetEntityConstValue(105, hours);

    // Time 10 lies in the domain 8 to 17, so the check goes on to the state constraint and the
    // count becomes 1.
    pCurrentSim->Clock(10);
    EXPECT_EQ(tool->IsTimeAndStateAvailable(), 1);
    EXPECT_EQ(gStateChecks, 1);
    // Time 20 is outside the domain: the answer is 0 and the count stays at 1, which shows the
    // state body was not run.
    pCurrentSim->Clock(20);
    EXPECT_EQ(tool->IsTimeAndStateAvailable(), 0);
    EXPECT_EQ(gStateChecks, 1);
    // The clock returns to a time that passes, so that only the status, set to 0 next, can make
    // the check fail.
    pCurrentSim->Clock(10);
    tool->SetIntValue(156, 0);
    EXPECT_EQ(tool->IsTimeAndStateAvailable(), 0);
    EXPECT_EQ(gStateChecks, 1);
}

TEST(Resource, ChecksDispatchOnTheFirstKindOfTheirOrder)
{
    ResourceWorld world;
    auto* closed = new TimeAvailabilityConstraint(); // an empty domain: never
    auto* late = new SingleTool();
    late->SetEntityConstValue(105, closed);
    auto* early = new SingleWorker();
    auto* team = new HomogeneousAggregatedDiscreteStateReusableResource();
    team->AddElement(early);
    team->AddElement(late);
    auto* cell = new HeterogeneousAggregatedResource();
    // Two slots are declared, one for a tool (103) and one for a stock (104). Only the stock is
    // filled at first, so the table below also covers an empty slot.
    cell->AddComponentClassId(103);
    cell->AddComponentClassId(104);
    auto* stock = new SingleStock();
    cell->AddComponent(stock);
    auto* capTeam = new HomogeneousAggregatedCapacitatedResource();
    // The closed tool is now an element of two aggregates, and both have to answer 0 for time
    // because of it.
    capTeam->AddElement(late);
    struct Case {
        const char* what;
        Resource* r;
        int time, state, capacity;
    };
    // Only the time column varies: a closed tool makes itself and any aggregate holding it answer
    // 0. An empty slot counts as available, and so do an aggregate without elements and a bare
    // resource.
    const Case cases[] = {
        {"single without constraints", early, 1, 1, 1},
        {"single closed", late, 0, 1, 1},
        {"homogeneous with a closed element", team, 0, 1, 1},
        {"heterogeneous with a stock and an empty slot", cell, 1, 1, 1},
        {"capacitated homogeneous", capTeam, 0, 1, 1},
        {"bare homogeneous", new HomogeneousAggregatedResource(), 1, 1, 1},
        {"bare resource", new Resource(), 1, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.r->CheckTimeAvailabilityConstraint(), c.time) << c.what;
        EXPECT_EQ(c.r->CheckStateAvailabilityConstraints(), c.state) << c.what;
        EXPECT_EQ(c.r->CheckCapacityAvailabilityConstraints(), c.capacity) << c.what;
    }
    // The closed tool fills the slot left empty above, and the cell's time answer goes from 1 to
    // 0. One unavailable component is enough, even with the stock still available.
    cell->AddComponent(late);
    EXPECT_EQ(cell->CheckTimeAvailabilityConstraint(), 0);
}

TEST(Resource, TheAggregatesWarnOfACheckTheirKindDoesNotMake)
{
    ResourceWorld world;
    auto* team = new HomogeneousAggregatedDiscreteStateResource();
    team->SetInstanceName("team");
    auto* pool = new HomogeneousAggregatedCapacitatedResource();
    pool->SetInstanceName("pool");
    gTraceResourceWarnings = 1;
    std::string out = zk_test::CaptureStdout([&] {
        // A check that does not apply to the kind of aggregate still answers 1: it warns but does
        // not make the resource unavailable.
        EXPECT_EQ(team->CheckCapacityAvailabilityConstraints(), 1);
        EXPECT_EQ(pool->CheckStateAvailabilityConstraints(), 1);
    });
    gTraceResourceWarnings = 0;
    // The second banner is searched from the position of the first, so the order of the two calls
    // is checked too.
    size_t first = out.find(zk_test::Banner("CapacityCheckingOnDiscreteStateResource"));
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.find(zk_test::Banner("DiscreteStateCheckingOnCapacitatedResource"), first), std::string::npos)
        << out;
}

// The items of a table the caller owns, which is deleted.
std::vector<BasicEntity*> TakeInvolvedItems(Tableau<BasicEntity*>* t)
{
    // The pointers are copied out before the table is deleted. Only the table goes; the entities
    // it lists stay alive for the comparisons.
    std::vector<BasicEntity*> items;
    for (int i = 0; i < t->size(); ++i)
        items.push_back((*t)[i]);
    delete t;
    return items;
}

TEST(Resource, TheInvolvedResourcesAreItselfThenComponentsThenElementsAtDepth)
{
    ResourceWorld world;
    auto* single = new SingleTool();
    EXPECT_EQ(TakeInvolvedItems(single->GetInvolvedResourceTab()), std::vector<BasicEntity*>{single});

    auto* cell = new HeterogeneousAggregatedResource();
    auto* machine = new SingleTool();
    auto* crew = new HomogeneousLaborTeam();
    auto* worker = new SingleWorker();
    // The worker is linked to the crew only, so it can reach the cell's table only by going down
    // through the crew.
    crew->AddElement(worker);
    cell->AddComponentClassId(103);
    cell->AddComponentClassId(90);
    cell->AddComponent(machine);
    cell->AddComponent(crew);
    // The order is part of the contract, since vectors are compared item by item: the cell, its
    // components in slot order, then the worker found inside the crew.
    EXPECT_EQ(TakeInvolvedItems(cell->GetInvolvedResourceTab()),
              (std::vector<BasicEntity*>{cell, machine, crew, worker}));

    // The crew is still a component of the cell, yet the cell is not listed here: the walk goes
    // down from the resource asked and never up to its other holders.
    auto* outer = new HomogeneousAggregatedResource();
    outer->AddElement(crew);
    EXPECT_EQ(TakeInvolvedItems(outer->GetInvolvedResourceTab()), (std::vector<BasicEntity*>{outer, crew, worker}));
}

// A block holding a pool conjunction, an operating system holding a pool
// disjunction of that pool, and a simple pool that nothing holds.
class Pools : public ::testing::Test {
protected:
    // Declared first because members are initialised in declaration order: the world has to exist
    // before the entities below are created.
    ResourceWorld world;
    ActivitiesResourcesBlock* block = new ActivitiesResourcesBlock();
    OperatingSystem* os = new OperatingSystem();
    ResourcePoolConjunction* blockPool = new ResourcePoolConjunction();
    ResourcePoolDisjunction* osPool = new ResourcePoolDisjunction();
    SimpleResourcePool* loose = new SimpleResourcePool();

    void SetUp() override
    {
        block->AddComponent(blockPool);
        os->AddComponent(osPool);
        // This link gives the block's pool a second holder, so a resource in it can be traced both
        // to the block and to the operating system.
        osPool->AddElement(blockPool);
    }
};

TEST_F(Pools, AResourceFindsThePoolsThatHoldItAtAnyDepth)
{
    auto* inBlock = new SingleTool();
    auto* team = new HomogeneousLaborTeam();
    auto* member = new SingleWorker();
    auto* elsewhere = new SingleTool();
    // The member is put in no pool itself; it has to find both pools through its team.
    team->AddElement(member);
    blockPool->AddElement(inBlock);
    blockPool->AddElement(team);
    loose->AddElement(elsewhere);
    // The block's pool is an element of the operating system's.
    for (Resource* r : {static_cast<Resource*>(inBlock), static_cast<Resource*>(team), static_cast<Resource*>(member)}) {
        // The nearest pool, a component of the block, answers the first call. The second climbs
        // one level further, to the disjunction that contains that pool.
        EXPECT_EQ(r->GetARBResourcePool(), blockPool);
        EXPECT_EQ(r->GetOSResourcePool(), osPool);
    }
    // The loose pool does hold this tool, but it is a component of neither the block nor the
    // operating system, so both answers are null.
    EXPECT_EQ(elsewhere->GetARBResourcePool(), nullptr);
    EXPECT_EQ(elsewhere->GetOSResourcePool(), nullptr);
}

TEST_F(Pools, APoolOfTheOperatingSystemIsFoundThroughItsConjunctions)
{
    auto* r = new SingleTool();
    auto* osOnly = new ResourcePoolConjunction();
    // This conjunction belongs to the disjunction but not to the block, so climbing from it finds
    // a pool of the operating system and none of the block.
    osPool->AddElement(osOnly);
    osOnly->AddElement(r);
    EXPECT_EQ(r->GetOSResourcePool(), osPool);
    EXPECT_EQ(r->GetARBResourcePool(), nullptr);
}

TEST(ResourceKinds, EveryClassHasTheKindsOfItsAncestors)
{
    ResourceWorld world;
    struct Case {
        int classId;
        std::uint32_t kinds;
    };
    // Each mask joins the kinds met on the way up: 104 is a stock, hence also capacitated, single
    // and a resource. Classes outside the resource and capacity families give 0, and so do a
    // negative id and one as high as 5000.
    const Case cases[] = {
        {81, C_KIND_RESOURCE},
        {90, C_KIND_RESOURCE | C_KIND_HOMOGENEOUS_AGGREGATE | C_KIND_HOMOGENEOUS_DISCRETE_STATE |
                 C_KIND_HOMOGENEOUS_PERFORMER},
        {93, C_KIND_RESOURCE | C_KIND_HETEROGENEOUS_AGGREGATE | C_KIND_HETEROGENEOUS_PERFORMER},
        {104, C_KIND_RESOURCE | C_KIND_SINGLE | C_KIND_SINGLE_CAPACITATED | C_KIND_SINGLE_STOCK},
        {108, C_KIND_RESOURCE | C_KIND_SINGLE | C_KIND_SINGLE_DISCRETE_STATE | C_KIND_OPERATED_OBJECT},
        {117, C_KIND_INTEGER_STOCK_CAPACITY},
        {129, C_KIND_CAPACITY_CONSTRAINT},
        {47, 0},
        {2, 0},
        {-9, 0},
        {5000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(C_KindsOfClass(c.classId), c.kinds) << c.classId;
        // Asked a second time because the answer must not depend on whether the class has been
        // looked up before.
        EXPECT_EQ(C_KindsOfClass(c.classId), c.kinds) << c.classId << " again";
    }
}

TEST(ResourceKinds, AModelClassBelowALayerClassGetsItsKinds)
{
    // No ResourceWorld here: the test installs the classes itself so that it can add its own and
    // ask for kinds before SetHierarchy is called.
    Z_InstallMetaClasses();
    C_InstallMetaClasses();
    MetaClass* press = CreateMetaClass(300, "press");
    press->SetParentClassId(99);
    // Asked before the hierarchy exists, a class has only its own kind.
    EXPECT_EQ(C_KindsOfClass(300), 0u);
    // From here on class 300 is known to descend from 99. The 0 given earlier must not be kept as
    // its final answer.
    SetHierarchy();
    EXPECT_EQ(C_KindsOfClass(300), C_KIND_RESOURCE | C_KIND_SINGLE | C_KIND_SINGLE_CAPACITATED);
    // Undoes the installation made at the top, including the added class, so that the next test
    // can install its own.
    DeleteEntityClasses();
}

// One construction line of the resource classes: the class and the texts it
// writes under "-M", each followed by the object's address.
struct ConstructionLines {
    const char* what;
    std::function<Entity*()> make;
    // Listed from base class to derived class, in the order C++ runs the constructors; the same
    // text may appear twice.
    std::vector<const char*> lines;
};

TEST(Resource, ConstructorsWriteTheirLinesInChainOrder)
{
    ResourceWorld world;
    const char* resource = "\n+Construction de la ressource ";
    const char* single = "\n+Construction de la ressource atomique ";
    const char* ds = "\n+Construction de la ressource atomique à état discret ";
    const char* dsReuse = "\n+Construction de la ressource atomique à état discret et réutilisable ";
    const char* homogeneous = "\n+Construction de la ressource agrégée homogène ";
    const char* heterogeneous = "\n+Construction de la ressource agrégée hétérogène ";
    // Classes 84, 85 and 90 expect the "DS Reuse" text twice in a row, which calls for two
    // separate lines in the output. Class 104 also writes a closing "FIN" line after its opening
    // one.
    const ConstructionLines cases[] = {
        {"81", [] { return new Resource(); }, {resource}},
        {"82", [] { return new HomogeneousAggregatedResource(); }, {resource, homogeneous}},
        {"84", [] { return new HomogeneousAggregatedDiscreteStateReusableResource(); },
         {resource, homogeneous, "\n+Construction de la ressource agrégée homogène DS Reuse ",
          "\n+Construction de la ressource agrégée homogène DS Reuse "}},
        {"85", [] { return new HomogeneousAggregatedDiscreteStateConsumableResource(); },
         {resource, homogeneous, "\n+Construction de la ressource agrégée homogène DS Reuse ",
          "\n+Construction de la ressource agrégée homogène DS Reuse "}},
        {"87", [] { return new HomogeneousAggregatedCapacitatedReusableResource(); },
         {resource, homogeneous, "\n+Construction de la ressource agrégée homogène CAP ",
          "\n+Construction de la ressource agrégée homogène CAP Reuse "}},
        {"88", [] { return new HomogeneousAggregatedCapacitatedConsumableResource(); },
         {resource, homogeneous, "\n+Construction de la ressource agrégée homogène CAP ",
          "\n+Construction de la ressource agrégée homogène CAP Consume "}},
        {"90", [] { return new HomogeneousLaborTeam(); },
         {resource, homogeneous, "\n+Construction de la ressource agrégée homogène DS Reuse ",
          "\n+Construction de la ressource agrégée homogène DS Reuse ",
          "\n+Construction de l'agrégat homogène de performers ", "\n+Construction de l'équipe homogène "}},
        {"93", [] { return new HeterogeneousLaborTeam(); },
         {resource, heterogeneous, "\n+Construction de l'agrégat hétérogène de performers ",
          "\n+Construction de l'équipe hétérogène "}},
        {"97", [] { return new SingleDiscreteStateConsumableResource(); },
         {resource, single, ds, "\n+Construction de la ressource atomique à état discret et consommable "}},
        {"100", [] { return new SingleCapacitatedConsumableResource(); },
         {resource, single, "\n+Construction de la ressource atomique à capacité ",
          "\n+Construction de la ressource atomique à capacité consommable "}},
        {"102", [] { return new SingleWorker(); },
         {resource, single, ds, dsReuse, "\n+Construction du SinglePerformer ", "\n+Construction du SingleWorker "}},
        {"103", [] { return new SingleTool(); }, {resource, single, ds, dsReuse, "\n+Construction du SingleTool "}},
        {"104", [] { return new SingleStock(); },
         {resource, single, "\n+Construction de la ressource atomique à capacité ",
          "\n+Construction de la ressource atomique à capacité réutilisable ", "\n+Construction du stock atomique ",
          "\n+FIN Construction du stock atomique "}},
        {"108", [] { return new OperatedResource(); },
         {resource, single, ds, dsReuse, "\n+Construction de l'OperatedObject ",
          "\n+Construction de la ressource en position d'objet opéré "}},
        {"109", [] { return new NonSpecialOperatedObject(); },
         {resource, single, ds, dsReuse, "\n+Construction de l'OperatedObject ",
          "\n+Construction de la ressource opérée non spéciale "}},
    };
    for (const ConstructionLines& c : cases) {
        Entity* made = nullptr;
        g_ZK_TraceNewDelMode = 1;
        std::string out = zk_test::CaptureStdout([&] { made = c.make(); });
        g_ZK_TraceNewDelMode = 0;
        // The search starts again from the beginning for each object, as each has its own captured
        // output.
        size_t at = 0;
        for (const char* line : c.lines) {
            // The address directly after the text keeps a short line from matching a longer one:
            // "ressource " followed by an address can't be found in "ressource atomique ".
            std::string expected = std::string(line) + zk_test::Address(made);
            size_t found = out.find(expected, at);
            // Ends the whole test at the first missing line, since the next position could not be
            // computed from a failed search.
            ASSERT_NE(found, std::string::npos) << c.what << ": " << line << "\n" << out;
            // Resuming after the match enforces the order and makes a repeated text match a second
            // line, not the same one again. Other output between the lines is tolerated.
            at = found + expected.size();
        }
    }
}

} // namespace
