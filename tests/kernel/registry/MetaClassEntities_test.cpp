// Registry functions that read entities: common ancestry and the
// descriptors of a class's first instance.
#include <initializer_list>

#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "support/Report.h"

namespace {

// The diamond 10 (below class 0); 11, 12 below 10; 13 below 11 then 12; 14
// below 13, with one basic entity of each class and one of class 0.
class DiamondEntities : public ::testing::Test {
protected:
    void SetUp() override
    {
        Z_InstallMetaClasses();
        // The classes only count their instances: an entity built here is
        // registered in its own class and class 0, not along a chain of
        // constructors.
        CreateMetaClass(10, "top", 1, 0)->SetParentClassId(0);
        CreateMetaClass(11, "left", 1, 0)->SetParentClassId(10);
        CreateMetaClass(12, "right", 1, 0)->SetParentClassId(10);
        CreateMetaClass(13, "join", 1, 0)->SetParentClassIds(11, 12);
        CreateMetaClass(14, "bottom", 1, 0)->SetParentClassId(13);
        SetHierarchy();
        pCurrentSim = new Simulation();
        for (int k = 10; k <= 14; ++k) {
            BasicEntity* e = new BasicEntity();
            e->SetMetaClass(k);
            e->AddInstanceToClass();
            entity[k] = e;
        }
        entity[0] = new BasicEntity();
    }

    void TearDown() override
    {
        for (BasicEntity* e : entity)
            delete e;
        delete pCurrentSim;
        pCurrentSim = nullptr;
    }

    int FirstCommon(std::initializer_list<int> classes)
    {
        Tableau<BasicEntity*> t;
        for (int k : classes)
            t.push_back(entity[k]);
        return FirstCommonAncestorId(t);
    }

    BasicEntity* entity[15] = {};
};

} // namespace

TEST_F(DiamondEntities, FirstCommonAncestorOfTheEntitiesClasses)
{
    struct Case {
        std::initializer_list<int> classes;
        int expected;
    };
    const Case cases[] = {
        {{13, 14}, 11},     // ancestors 11 10 12 and 13 11 10 12: their common tail starts at 11
        {{13, 13}, 11},     // the entities' own classes do not count
        {{13}, 13},         // one entity: its own class
        {{11, 12}, 10},
        {{11, 12, 11}, 10},
        {{13, 14, 11}, 0},  // tails 11 10 12, then nothing in common with 10 0
        {{14, 13, 12}, 0},
        {{0, 0}, 0},        // no ancestors at all
        {{}, -9},           // no entity
    };
    for (const Case& c : cases) {
        std::string label;
        for (int k : c.classes)
            label += std::to_string(k) + " ";
        EXPECT_EQ(FirstCommon(c.classes), c.expected) << label;
    }
}

TEST(DescriptorOfFirstInstanceDeathTest, SymbolAndTypeByName)
{
    Z_InstallMetaClasses();
    CreateMetaClass(30, "machine")->SetParentClassId(1);
    CreateMetaClass(31, "palette")->SetParentClassId(0);
    CreateMetaClass(32, "empty")->SetParentClassId(1);
    SetHierarchy();
    pCurrentSim = new Simulation();

    DescriptedEntity* first = new DescriptedEntity();
    first->SetMetaClass(30);
    first->AddInstanceToClass();
    first->AddConstantDescriptor(new IntConstantDescriptor(14, const_cast<char*>("capacity")));
    first->AddConstantDescriptor(new IntConstantDescriptor(15, const_cast<char*>("shared")));
    first->AddVariableDescriptor(new IntVariableDescriptor(20, "load"));
    first->AddVariableDescriptor(new IntVariableDescriptor(21, "shared"));
    DescriptedEntity* second = new DescriptedEntity(); // only the first instance is read
    second->SetMetaClass(30);
    second->AddInstanceToClass();
    second->AddVariableDescriptor(new IntVariableDescriptor(22, "other"));
    BasicEntity* basic = new BasicEntity();
    basic->SetMetaClass(31);
    basic->AddInstanceToClass();

    struct Case {
        int classSymbol;
        const char* name;
        int symbol, type;
    };
    const Case cases[] = {
        {30, "capacity", 14, INT},
        {30, "load", 20, INT},
        {30, "shared", 15, INT}, // constants come first
        {30, "other", -9, -9},
        {30, "nothing", -9, -9},
        {31, "capacity", -9, -9}, // a basic entity carries no descriptors
        {32, "capacity", -9, -9}, // no instance
        {99, "capacity", -9, -9}, // no class
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetDescriptorSymbol(c.classSymbol, c.name), c.symbol) << c.classSymbol << " " << c.name;
        EXPECT_EQ(GetDescriptorType(c.classSymbol, c.name), c.type) << c.classSymbol << " " << c.name;
    }
    ZK_EXPECT_FATAL(GetDescriptorSymbol(-1, "capacity"),
                    "\n!!!============== BadEntityClassSpecification ==============\n!!! Tentative d'acces à une "
                    "métaclasse dont le symbole n'a pas pu être déterminé.\n    Le service qui effectue cette "
                    "tentative est 'GetEntityList'.");
}
