// Lookups of entities with methods, entity specifications, data files and
// methods by name.

#include <string>

#include "kernel/attributes/Entity.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/File.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/FactoryHooks.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"
#include "support/Report.h"

namespace entity_lookup_methods_test {

constexpr int ROBOT = 10;  // entities with methods
constexpr int CRATE = 11;  // entities with descriptors only
constexpr int EMPTY = 12;  // no instance
constexpr int WELD = 61;   // method id
constexpr int GRIP = 62;   // method id

class Robot : public Entity {
public:
    Robot()
    {
        SetMetaClass(ROBOT);
        AddInstanceToClass();
        AddMethod(new VoidEntityMethod(WELD, "weld"));
        AddMethod(new IntEntityMethod(GRIP, "grip"));
    }
};

class Crate : public DescriptedEntity {
public:
    Crate()
    {
        SetMetaClass(CRATE);
        AddInstanceToClass();
    }
};

int FileClassOf(char* name) { return std::string(name) == "weather" ? 4 : -9; }

class LookupsOfMethods : public ::testing::Test {
protected:
    void SetUp() override
    {
        Z_InstallMetaClasses();
        CreateMetaClass(ROBOT, "robot")->SetParentClassId(ZK_ENTITY);
        CreateMetaClass(CRATE, "crate")->SetParentClassId(ZK_DESCRIPTED_ENTITY);
        CreateMetaClass(EMPTY, "empty")->SetParentClassId(ZK_ENTITY);
        SetHierarchy();
        pCurrentSim = new Simulation();
        robot = new Robot();
        robot->SetInstanceName("r2");
        crate = new Crate();
        crate->SetInstanceName("box");
    }
    void TearDown() override
    {
        while (EntitySpec::mpInstanceTab.size() > 0)
            delete EntitySpec::mpInstanceTab[0];
        robot->DeleteInDepth();
        crate->DeleteInDepth();
        delete pCurrentSim;
        pCurrentSim = nullptr;
        DeleteEntityClasses();
    }
    Robot* robot = nullptr;
    Crate* crate = nullptr;
};
using LookupsOfMethodsDeathTest = LookupsOfMethods;

TEST_F(LookupsOfMethods, FirstEntityOfAClass)
{
    Entity* e = GetFirstEntity(ROBOT);
    EXPECT_EQ(e, robot);
    EXPECT_EQ(e->GetMethod(WELD), robot->GetMethod(WELD));
    EXPECT_EQ(GetFirstEntity(EMPTY), nullptr);
}

TEST_F(LookupsOfMethods, MethodSymbolsByName)
{
    EXPECT_EQ(GetMethodSymbol(ROBOT, "grip"), GRIP);
    EXPECT_EQ(GetMethodSymbol(ROBOT, "weld"), WELD);
    EXPECT_EQ(GetMethodSymbol(ROBOT, "Grip"), -9);
    EXPECT_EQ(GetMethodSymbol(CRATE, "grip"), -9); // no methods to read
    EXPECT_EQ(GetMethodSymbol(EMPTY, "grip"), -9);
    EXPECT_EQ(GetMethodSymbol(ZK_ENTITY, "grip"), -9); // lists no instance
    EXPECT_EQ(GetMethodSymbol(99, "grip"), -9);
}

TEST_F(LookupsOfMethods, NamedMethodsByOwnerKind)
{
    EXPECT_EQ(GetNamedMethod(ZK_ENTITY, "r2", "grip"), robot->GetMethod(GRIP));
    // A descripted entity has no methods.
    EXPECT_EQ(GetNamedMethod(ZK_ENTITY, "box", "grip"), nullptr);
    EXPECT_EQ(GetNamedMethod(ZK_MONITOR, "r2", "grip"), nullptr);

    DiscreteProcess* p = new DiscreteProcess(3, "welding");
    EXPECT_EQ(GetNamedMethod(ZK_PROCESS, p->InstanceName(), "execProcess"), p->GetMethod(3));
    EXPECT_EQ(GetNamedMethod(ZK_PROCESS, p->InstanceName(), "nothing"), nullptr);

    Event* e = new Event("shift");
    e->SetOccurrenceClockTime(5);
    e->AddProcessAction(p, EXEC);
    ASSERT_EQ(pCurrentSim->InsertInAgendaEvents(e), 1);
    EXPECT_EQ(GetNamedMethod(ZK_EVENT, e->InstanceName(), e->GetMethod(12)->ClassName()), e->GetMethod(12));
}

TEST_F(LookupsOfMethodsDeathTest, NamedMethodsWithoutOwnerOrMethodAreReported)
{
    ZK_EXPECT_FATAL(GetNamedMethod(ZK_ENTITY, "c3po", "grip"),
                    zk_test::Banner("UnfoundEntityBasedOnInstanceName") +
                        "\n!!! Lors d'une opération 'GetNamedMethod(grip)', recherche infructueuse d'une instance "
                        "à partir du nom 'c3po'.");
    ZK_EXPECT_FATAL_REPORT(GetNamedMethod(ZK_PROCESS, "welding_9", "grip"), "UnfoundEntityBasedOnInstanceName",
                           "'GetNamedMethod(grip)'");
    ZK_EXPECT_FATAL_REPORT(GetNamedMethod(ZK_EVENT, "shift_9", "grip"), "UnfoundEntityBasedOnInstanceName",
                           "'GetNamedMethod(grip)'");
    ZK_EXPECT_FATAL_REPORT(GetNamedMethod(ZK_ENTITY, "r2", "paint"), "InexistantMethod",
                           "Tentative d'accès à une méthode de classe inconnue");
    ZK_EXPECT_FATAL_REPORT(GetMethodSymbol(-1, "grip"), "BadEntityClassSpecification", "GetEntityList");
}

TEST_F(LookupsOfMethods, EntitySpecificationsByNameAndClass)
{
    EntitySpec robots(ROBOT);
    robots.ClassName("fleet");
    EntitySpec crates(CRATE);
    crates.ClassName("fleet");
    EntitySpec named;
    named.ReferenceClassName("crate");
    EXPECT_EQ(GetNamedEntitySpec("fleet"), &robots);
    EXPECT_EQ(GetNamedEntitySpec("entitySpec"), &named);
    EXPECT_EQ(GetNamedEntitySpec("Fleet"), nullptr);
    EXPECT_EQ(GetFirstEntitySpec(CRATE), &crates);
    EXPECT_EQ(GetFirstEntitySpec(EMPTY), nullptr);
    // The name is resolved on the way.
    EXPECT_EQ(named.ReferenceClassId(), CRATE);
}

TEST_F(LookupsOfMethodsDeathTest, AnUnresolvableSpecificationStopsTheClassSearch)
{
    EntitySpec nameless;
    EntitySpec robots(ROBOT);
    ZK_EXPECT_FATAL_REPORT(GetFirstEntitySpec(ROBOT), "NoInformationForReferenceClass", "'entitySpec'");
}

TEST_F(LookupsOfMethods, DataFilesBySymbolNameAndPath)
{
    File* weather = new File(4, READ_ACCESS, APPEND);
    weather->AssignFullName("/data/weather.txt");
    File* unnumbered = new File(); // symbol -9
    EXPECT_EQ(GetClassNamedSDF(4), weather);
    // Without a conversion the name gives no symbol, not the unnumbered file.
    EXPECT_EQ(GetClassNamedSDF("weather"), nullptr);
    // The kernel's default conversion answers -9 for every name: no file.
    Assign_App_SerialDataFileIdFromStringFunction(Z_SerialDataFileIdFromString);
    EXPECT_EQ(GetClassNamedSDF("weather"), nullptr);
    Assign_App_SerialDataFileIdFromStringFunction(FileClassOf);
    EXPECT_EQ(GetClassNamedSDF("weather"), weather);
    EXPECT_EQ(GetClassNamedSDF("tides"), nullptr);
    weather->ClassSymbol(5);
    EXPECT_EQ(GetClassNamedSDF("weather"), nullptr);
    EXPECT_EQ(GetPathNamedSDF("/data/weather.txt"), weather);
    EXPECT_EQ(GetPathNamedSDF("weather.txt"), nullptr);
    delete unnumbered;
    delete weather;
}

TEST_F(LookupsOfMethodsDeathTest, AMissingFileSymbolIsReported)
{
    ZK_EXPECT_FATAL(GetClassNamedSDF(4), zk_test::Banner("BadSearchByFileId"));
}

} // namespace entity_lookup_methods_test
