/*
 * Exercises a job, the entity that stands for a resource being operated on, through its public
 * calls and its numbered attributes. Most tests link the job to a resource through attribute 89
 * and then check that questions about capacity, status or elements are answered from that
 * resource. Others write a value through an accessor and read it back by attribute number, or the
 * other way round. Entities made without an instance table are deleted by the test itself.
 */
#include "activity/resources/OperatedObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity/resources/AggregatedResource.h"
#include "activity/resources/ResourceCapacity.h"
#include "support/Report.h"
#include "support/ResourceWorld.h"

namespace {

using zk_test::ResourceWorld;

TEST(OperatedObject, CurrentTransferDestinationAsksTheCapacityOfItsResource)
{
    ResourceWorld world;
    // Both stocks have a capacity of 10. One holds 10 and has no room left, the other holds 9 and
    // has room for 1, which is the smallest difference that changes the answer.
    auto* full = new SingleStock();
    full->InstallIntegerCapacity(world.Volume(), 10, 0, 10);
    auto* roomy = new SingleStock();
    roomy->InstallIntegerCapacity(world.Volume(), 10, 0, 9);
    // Its amounts are 0 as well, yet it still receives. What turns a transfer away is a stock
    // without room, not a zero amount.
    auto* empty = new SingleCapacitatedReusableResource();
    empty->InstallIntegerCapacity(world.Volume(), 0);
    empty->InstallFloatCapacity(world.Weight(), 0.0f);
    auto* tool = new SingleTool();
    struct Case {
        const char* what;
        Entity* resource;
        int id;
        bool receives;
    };
    const Case cases[] = {
        {"a stock with in room 0", full, 250, false},
        {"a stock with in room 1", roomy, 250, true},
        {"a plain amount of 0", empty, 250, true},
        {"a float amount of 0", empty, 251, true},
        {"a resource that is not capacitated", tool, 250, true},
    };
    for (const Case& c : cases) {
        auto* job = new OperatedObject();
        job->SetEntityConstValue(89, c.resource);
        // The destination is the job itself, not its resource, and null means that the resource
        // cannot receive.
        EXPECT_EQ(job->CurrentTransferDestination(c.id), c.receives ? job : nullptr) << c.what;
    }
}

TEST(OperatedObjectDeathTest, ACapacityTheResourceLacksEndsTheRun)
{
    ResourceWorld world;
    auto* stock = new SingleStock();
    auto* job = new OperatedObject();
    // The stock is of a capacitated kind but has no capacity 250 installed, which ends the run.
    // The plain tool of the test above is not capacitated at all and simply receives.
    job->SetEntityConstValue(89, stock);
    ZK_EXPECT_FATAL_REPORT(job->CurrentTransferDestination(250), "InexistantResourceCapacity",
                           "'CurrentTransferDestination'");
}

TEST(OperatedObject, AccessorsReadAndWriteTheirAttributes)
{
    ResourceWorld world;
    auto* job = new OperatedObject();
    Entity* op = zk_test::ActivityWorld::Make({71}, "op");
    EXPECT_EQ(job->CurrentOperatedObject(op), job);
    // The mark is kept per operation. While op is listed the job has no current object for it, and
    // removing op makes the job available to it again.
    job->AddFullyOperatedBy(op);
    EXPECT_EQ(job->IsFullyOperatedBy(op), 1);
    EXPECT_EQ(job->CurrentOperatedObject(op), nullptr);
    job->RemoveFullyOperatedBy(op);
    EXPECT_EQ(job->IsFullyOperatedBy(op), 0);

    Tableau<BasicEntity*> parts;
    for (const char* name : {"a", "b", "c"})
        parts.push_back(zk_test::ActivityWorld::Make({2}, name));
    job->SetNonOperatedEntities(&parts);
    EXPECT_EQ(job->GetNonOperatedEntitiesNumber(), 3);
    // Setting replaces the earlier list and takes just the first 2 of the 3 parts, so the number
    // falls to 2 and does not grow to 5.
    job->SetNonOperatedEntities(&parts, 2);
    EXPECT_EQ(job->GetNonOperatedEntitiesNumber(), 2);
    Tableau<BasicEntity*> more;
    more.push_back(zk_test::ActivityWorld::Make({2}, "d"));
    more.push_back(zk_test::ActivityWorld::Make({2}, "e"));
    // Adding appends to the list: the first entity of more lands at index 2, after the two parts
    // kept, and the second is left out.
    job->AddNonOperatedEntities(&more, 1);
    ASSERT_EQ(job->GetNonOperatedEntitiesNumber(), 3);
    EXPECT_EQ((*job->GetNonOperatedEntities())[2], more[0]);

    // The values are all different, so an accessor wired to the wrong attribute would show up in
    // the checks below.
    job->SetNonOperatedIntQuantity(4);
    job->SetOperatedIntQuantity(5);
    job->SetNonOperatedFloatQuantity(0.5f);
    job->SetOperatedFloatQuantity(1.5f);
    job->SetNonOperatedProportion(0.25f);
    job->SetOperatedProportion(0.75f);
    EXPECT_EQ(job->GetIntValue(204), 4);
    EXPECT_EQ(job->GetOperatedIntQuantity(), 5);
    EXPECT_FLOAT_EQ(job->GetFloatValue(205), 0.5f);
    EXPECT_FLOAT_EQ(job->GetOperatedFloatQuantity(), 1.5f);
    EXPECT_FLOAT_EQ(job->GetNonOperatedProportion(), 0.25f);
    EXPECT_FLOAT_EQ(job->GetFloatValue(210), 0.75f);
    job->SetInitialStateResourceEntity(op);
    EXPECT_EQ(job->GetEntityConstValue(90), op);
    job->SetSubOperatedObjects(&parts);
    EXPECT_EQ(job->GetSubOperatedObjects(), nullptr);
    // Plain entities are listed by no instance table: the test deletes them.
    job->ClearEntityTabValues(202);
    for (int i = 0; i < parts.size(); ++i)
        DeleteEntity(parts[i]);
    for (int i = 0; i < more.size(); ++i)
        DeleteEntity(more[i]);
}

TEST(OperatedObject, InvolvedEntitiesIsTheResourceOrItsElementsOfTheClassAsked)
{
    ResourceWorld world;
    auto* team = new HomogeneousLaborTeam();
    auto* first = new SingleWorker();
    auto* second = new SingleWorker();
    team->AddElement(first);
    team->AddElement(second);
    // Both derived kinds must answer method 128 alike. The base class has no body for it, as the
    // last check shows.
    for (OperatedObject* job : {static_cast<OperatedObject*>(new OperatedResource()),
                                static_cast<OperatedObject*>(new NonSpecialOperatedObject())}) {
        job->SetEntityConstValue(89, team);
        // Argument 43 selects what is asked for: 90 gives the resource as a whole, 102 gives its
        // elements, here the two workers in the order they were added.
        job->SetIntArgValue(128, 43, 90);
        Tableau<BasicEntity*>* whole = job->ExecEntityTabMethod(128);
        ASSERT_EQ(whole->size(), 1);
        EXPECT_EQ((*whole)[0], team);
        // The method hands over a new table that the caller must delete; the entities listed in it
        // are not the caller's.
        delete whole;
        job->SetIntArgValue(128, 43, 102);
        Tableau<BasicEntity*>* members = job->ExecEntityTabMethod(128);
        ASSERT_EQ(members->size(), 2);
        EXPECT_EQ((*members)[0], first);
        EXPECT_EQ((*members)[1], second);
        delete members;
    }
    EXPECT_EQ(static_cast<Entity*>(new OperatedObject())->HasBody(128), 0);
}

TEST(OperatedObjectDeathTest, TheModelElementCountsAreNotAvailable)
{
    ResourceWorld world;
    auto* job = new OperatedObject();
    ZK_EXPECT_FATAL(job->SetNonOperatedModelElemNumber(1),
                    "\n!!! OperatedObject::SetNonOperatedModelElemNumber(int) à coder.\n");
    ZK_EXPECT_FATAL(job->GetNonOperatedModelElemNumber(),
                    "\n!!! OperatedObject::GetNonOperatedModelElemNumber() à coder.\n");
    ZK_EXPECT_FATAL(job->SetOperatedModelElemNumber(1),
                    "\n!!! OperatedObject::SetOperatedModelElemNumber(int) à coder.\n");
    ZK_EXPECT_FATAL(job->GetOperatedModelElemNumber(), "\n!!! OperatedObject::GetOperatedModelElemNumber() à coder.\n");
}

TEST(OperatedObject, ItsStatusIsTheStoredStatusOfItsResource)
{
    ResourceWorld world;
    auto* tool = new SingleTool();
    auto* job = new OperatedObject();
    job->SetEntityConstValue(89, tool);
    // The status is written on the tool and read through the job, so the job follows later changes
    // without being told.
    tool->SetIntValue(156, 0);
    EXPECT_EQ(job->GetIntValue(156), 0);
    EXPECT_EQ(job->IsTimeAndStateAvailable(), 0);
    tool->SetIntValue(156, 1);
    EXPECT_EQ(job->IsTimeAndStateAvailable(), 1);
}

} // namespace
