/*
 * Checks how the availability status, attribute 156, is read and passed on between a worker,
 * teams, a machine, a cell and an operated object. SetUp links the entities anew for each test,
 * and the tests compare two views of 156: the value read through the monitor and the value stored.
 * A zero written on a part is stored at once in the aggregates above it, while a return to 1 shows
 * only when an aggregate is read.
 */
#include "activity/monitors/ResourceMonitors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activity/resources/AggregatedResource.h"
#include "activity/resources/OperatedObject.h"
#include "activity/resources/SingleResource.h"
#include "support/Report.h"
#include "support/ResourceWorld.h"

namespace {

using zk_test::ResourceWorld;

// The availability of a worker who belongs to two teams, a machine that is
// the component of a cell, an operated object standing for the first team,
// and two empty aggregates.
class Availability : public ::testing::Test {
protected:
    ResourceWorld world;
    SingleWorker* worker = new SingleWorker();
    HomogeneousLaborTeam* day = new HomogeneousLaborTeam();
    HomogeneousLaborTeam* night = new HomogeneousLaborTeam();
    SingleTool* machine = new SingleTool();
    HeterogeneousAggregatedResource* cell = new HeterogeneousAggregatedResource();
    OperatedObject* job = new OperatedObject();
    HomogeneousAggregatedResource* emptyTeam = new HomogeneousAggregatedResource();
    HeterogeneousAggregatedResource* emptyCell = new HeterogeneousAggregatedResource();

    void SetUp() override
    {
        day->AddElement(worker);
        night->AddElement(worker);
        cell->AddComponentClassId(103);
        cell->AddComponentClassId(101);
        cell->AddComponent(machine);
        job->SetEntityConstValue(89, day);
        emptyCell->AddComponentClassId(94);
    }
    static int Read(Entity* r) { return r->GetIntValue(156); }
    // The second argument 0 returns the stored value without the monitor's computation, which is
    // why the two readers can disagree on one entity.
    static int Stored(Entity* r) { return r->GetIntValue(156, 0); }
};

TEST_F(Availability, FollowsTheStatusRules)
{
    struct Row {
        const char* what;
        std::function<void()> step;
        // read through the monitor, stored, for: worker, day, night, machine,
        // cell, job, empty team, empty cell
        std::vector<int> read, stored;
    };
    // The steps add up, so the row order matters. With the worker at 0 both teams store 0; once
    // the worker is back at 1 they read 1 but still store 0. The job stores 1 throughout and reads
    // 0 from the second row on, even when day reads 1 again.
    const Row rows[] = {
        {"at first", [] {}, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}},
        {"worker set to 0", [&] { worker->SetIntValue(156, 0); }, {0, 0, 0, 1, 1, 0, 1, 1}, {0, 0, 0, 1, 1, 1, 1, 1}},
        {"worker set back to 1", [&] { worker->SetIntValue(156, 1); }, {1, 1, 1, 1, 1, 0, 1, 1},
         {1, 0, 0, 1, 1, 1, 1, 1}},
        {"machine set to 0 climbs to its cell", [&] { machine->SetIntValue(156, 0); }, {1, 1, 1, 0, 0, 0, 1, 1},
         {1, 0, 0, 0, 0, 1, 1, 1}},
        {"machine set back to 1", [&] { machine->SetIntValue(156, 1); }, {1, 1, 1, 1, 1, 0, 1, 1},
         {1, 0, 0, 1, 0, 1, 1, 1}},
        {"an aggregate set to 0 still reads from its parts", [&] { emptyTeam->SetIntValue(156, 0); },
         {1, 1, 1, 1, 1, 0, 1, 1}, {1, 0, 0, 1, 0, 1, 0, 1}},
    };
    std::vector<Entity*> all = {worker, day, night, machine, cell, job, emptyTeam, emptyCell};
    for (const Row& row : rows) {
        row.step();
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(Read(all[i]), row.read[i]) << row.what << ", entity " << i;
            EXPECT_EQ(Stored(all[i]), row.stored[i]) << row.what << ", entity " << i;
        }
    }
}

TEST_F(Availability, AnOperatedObjectStandingForNoResourceReadsOne)
{
    // A plain entity is listed by no instance table: the test deletes it.
    Entity* thing = zk_test::ActivityWorld::Make({2}, "thing");
    auto* other = new OperatedObject();
    other->SetEntityConstValue(89, thing);
    auto* nothing = new OperatedObject();
    EXPECT_EQ(Read(other), 1);
    EXPECT_EQ(Read(nothing), 1);
    DeleteEntity(thing);
}

TEST_F(Availability, ANestedTeamPassesTheZeroUpTheChain)
{
    // crew holds day, which holds the worker, so the write on the worker has to climb two levels.
    // The stored value is checked before the first read of crew, so the zero is known to come from
    // the write.
    auto* crew = new HomogeneousAggregatedResource();
    crew->AddElement(day);
    worker->SetIntValue(156, 0);
    EXPECT_EQ(Stored(crew), 0);
    EXPECT_EQ(Read(crew), 0);
    worker->SetIntValue(156, 1);
    EXPECT_EQ(Read(crew), 1);
}

using AvailabilityDeathTest = Availability;

TEST_F(AvailabilityDeathTest, AHeterogeneousComponentThatIsNoResourceEndsTheProcess)
{
    Entity* part = zk_test::ActivityWorld::Make({2}, "bolt");
    // Declaring class 2 lets the cell accept the bolt as a component, so the run ends at the read,
    // with a message naming both the cell and the part.
    cell->AddComponentClassId(2);
    cell->AddComponent(part);
    cell->SetInstanceName("cell");
    ZK_EXPECT_FATAL(Read(cell), "\n!!! resourceAvailabilityStatus_whenGetInt_Body cas inattendu : \n!!! un composant de "
                                "cell n'est pas une ressource : 'bolt'\n\n");
}

} // namespace
