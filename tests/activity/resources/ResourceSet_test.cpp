/*
 * Checks which members the resource and operation sets accept, that deleting a set leaves its
 * members alive, and what the sets print when built, copied and destroyed. The tests are mostly
 * tables: each row pairs a label, usually starting with the class id, with the objects or
 * factories to run through one loop. Printed lines are captured while the global trace flag is
 * raised and are matched together with the object's address. Operation sets need an explicit
 * delete, unlike the other sets, which the tests mostly leave alone.
 */
#include "activity/resources/ResourceSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activity/resources/AggregatedResource.h"
#include "activity/resources/OperatedObject.h"
#include "activity/resources/SingleResource.h"
#include "kernel/registry/CoreTypes.h"
#include "support/Report.h"
#include "support/ResourceWorld.h"

namespace {

using zk_test::ResourceWorld;

TEST(ResourceSet, EachSetTakesTheMembersOfItsElementClass)
{
    ResourceWorld world;
    auto* worker = new SingleWorker();
    auto* job = new OperatedObject();
    auto* team = new HomogeneousLaborTeam();
    auto* hetero = new HeterogeneousLaborTeam();
    auto* conjunction = new ResourcePoolConjunction();
    // Operation sets are listed by no instance table: the test deletes its own.
    auto* operations = new AllocatedOperationSet();
    struct Case {
        const char* what;
        Entity* set;
        Entity* member;
    };
    // Worker, job and team each appear in several rows, so an entity may belong to more than one
    // set at a time. Class 56 has three rows because it takes single workers as well as
    // homogeneous and heterogeneous teams.
    const Case cases[] = {
        {"47 a worker", new ResourceSet(), worker},
        {"48 a pool conjunction", new ResourcePoolDisjunction(), conjunction},
        {"49 a team", new ResourcePoolConjunction(), team},
        {"50 a pool conjunction", new MultipleResourcePool(), new SimpleResourcePool()},
        {"51 a worker", new SimpleResourcePool(), worker},
        {"53 an operated object", new AllocatedOperatedObjectSet(), job},
        {"54 an operated object", new AllocatedDestinationObjectSet(), job},
        {"55 a worker", new AllocatedOperationResourceSet(), worker},
        {"56 a worker", new AllocatedPerformerSet(), worker},
        {"56 a homogeneous performer aggregate", new AllocatedPerformerSet(), team},
        {"56 a heterogeneous performer aggregate", new AllocatedPerformerSet(), hetero},
        {"57 an operation", operations, zk_test::ActivityWorld::Make({71}, "op")},
    };
    for (const Case& c : cases) {
        c.set->AddElement(c.member);
        // HasAsElement returns the member itself when it is found, so the comparison is with the
        // pointer and not with a truth value.
        EXPECT_EQ(c.set->HasAsElement(c.member), c.member) << c.what;
    }
    DeleteEntity(operations);
}

TEST(ResourceSetDeathTest, AMemberOfAnotherClassIsRefused)
{
    ResourceWorld world;
    struct Case {
        const char* what;
        // Factories rather than objects: set and member are then built inside the EXPECT_EXIT
        // statement, in the child process that is going to exit.
        std::function<Entity*()> set;
        std::function<Entity*()> member;
    };
    const Case cases[] = {
        {"an operation in a performer set", [] { return new AllocatedPerformerSet(); },
         [] { return zk_test::ActivityWorld::Make({71}, "op"); }},
        {"a resource in an operation set", [] { return new AllocatedOperationSet(); },
         [] { return new SingleTool(); }},
        {"a tool in an operated-object set", [] { return new AllocatedOperatedObjectSet(); },
         [] { return new SingleTool(); }},
        {"a tool in a pool disjunction", [] { return new ResourcePoolDisjunction(); },
         [] { return new SingleTool(); }},
    };
    // EXPECT_EXIT matches its pattern against stderr, so the output has to be redirected before
    // AddElement makes its report. Exit code 1 is required as well as the text.
    for (const Case& c : cases)
        EXPECT_EXIT(
            {
                zk_test::StdoutToStderr();
                c.set()->AddElement(c.member());
            },
            ::testing::ExitedWithCode(1), "BadSubEntityClass")
            << c.what;
}

TEST(ResourceSet, DeletingASetOnlyUnlinksItsMembers)
{
    ResourceWorld world;
    auto* pool = new SimpleResourcePool();
    auto* tool = new SingleTool();
    pool->AddElement(tool);
    DeleteEntity(pool);
    // The tool is still read after its pool has gone: it counts no super set any more and its
    // status attribute 156 is still 1. If deletion reached the members, these reads would touch
    // freed memory.
    EXPECT_EQ(tool->GetNumberOfSuperSets(), 0);
    EXPECT_EQ(tool->GetIntValue(156), 1);
}

TEST(ResourceSet, ConstructorsWriteTheirLines)
{
    ResourceWorld world;
    struct Case {
        const char* what;
        std::function<Entity*()> make;
        const char* line; // followed by the address; null: the set's own form
    };
    // Classes 50 and 51 expect the same text, so the line alone does not tell which of the two was
    // built.
    const Case cases[] = {
        {"48", [] { return new ResourcePoolDisjunction(); }, "\n+Construction de la disjonction de pools de ressources "},
        {"50", [] { return new MultipleResourcePool(); }, "\n+Construction du pool simple de ressources "},
        {"51", [] { return new SimpleResourcePool(); }, "\n+Construction du pool simple de ressources "},
        {"52", [] { return new AllocatedResourceSet(); }, "\n+Construction du AllocatedResourceSet "},
        {"53", [] { return new AllocatedOperatedObjectSet(); }, "\n+Construction du AllocatedOperatedObjectSet "},
        {"54", [] { return new AllocatedDestinationObjectSet(); }, "\n+Construction du AllocatedDestinationObjectSet "},
        {"55", [] { return new AllocatedOperationResourceSet(); }, "\n+Construction du AllocatedOperationResourceSet "},
        {"56", [] { return new AllocatedPerformerSet(); }, "\n+Construction du AllocatedPerformerSet "},
        {"57", [] { return new AllocatedOperationSet(); }, "\n+Construction du AllocatedOperationSet "},
    };
    for (const Case& c : cases) {
        Entity* made = nullptr;
        // The flag is up only while the object is being made, which keeps the capture to that
        // construction.
        g_ZK_TraceNewDelMode = 1;
        std::string out = zk_test::CaptureStdout([&] { made = c.make(); });
        g_ZK_TraceNewDelMode = 0;
        EXPECT_NE(out.find(std::string(c.line) + zk_test::Address(made)), std::string::npos) << c.what << out;
        if (made->ClassId() == 57) // listed by no instance table
            DeleteEntity(made);
    }
    // The resource set writes its address in bare hexadecimal and its name,
    // the pool conjunction nothing of its own.
    Entity* set = nullptr;
    g_ZK_TraceNewDelMode = 1;
    std::string out = zk_test::CaptureStdout([&] { set = new ResourceSet(); });
    // Captured separately from the resource set, so that the absence checks below look at the
    // conjunction's output alone.
    std::string conjunction = zk_test::CaptureStdout([&] { new ResourcePoolConjunction(); });
    g_ZK_TraceNewDelMode = 0;
    char expected[100];
    // The address is cut to its low 32 bits to fit %x, so this line can't be matched with the full
    // address used in the loop above.
    std::snprintf(expected, sizeof expected, "\n+Construction de l'ensemble de ressources %x %s", Low32(set),
                  set->InstanceName());
    EXPECT_NE(out.find(expected), std::string::npos) << out;
    // The two absent texts are the openings used by classes 50 and 51 and by class 48.
    EXPECT_EQ(conjunction.find("\n+Construction du pool"), std::string::npos) << conjunction;
    EXPECT_EQ(conjunction.find("\n+Construction de la disjonction"), std::string::npos) << conjunction;
}

TEST(ResourceSet, TheAllocatedSetsTraceTheirDestructionAndTheOperationSetItsCopy)
{
    ResourceWorld world;
    auto* resources = new AllocatedResourceSet();
    auto* operations = new AllocatedOperationSet();
    AllocatedOperationSet* copy = nullptr;
    g_ZK_TraceNewDelMode = 1;
    std::string copied = zk_test::CaptureStdout([&] { copy = new AllocatedOperationSet(*operations); });
    // The address is turned into text before the delete, since the pointer may not be used
    // afterwards. The same holds for the copy below.
    std::string address = zk_test::Address(resources);
    std::string deleted = zk_test::CaptureStdout([&] { delete resources; });
    std::string operationAddress = zk_test::Address(copy);
    std::string deletedCopy = zk_test::CaptureStdout([&] { delete copy; });
    g_ZK_TraceNewDelMode = 0;
    EXPECT_NE(copied.find("\n+Copy construction du AllocatedOperationSet " + zk_test::Address(copy)), std::string::npos)
        << copied;
    EXPECT_NE(deleted.find("\n-Destruction du AllocatedResourceSet " + address), std::string::npos) << deleted;
    EXPECT_NE(deletedCopy.find("\n-Destruction du AllocatedOperationSet " + operationAddress), std::string::npos)
        << deletedCopy;
    // The original goes after the flag is back to 0, so its destruction appears in none of the
    // captured texts.
    delete operations;
}

} // namespace
