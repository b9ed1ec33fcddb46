#ifndef ZK_TEST_VALUE_CLASS_WORLD_H
#define ZK_TEST_VALUE_CLASS_WORLD_H

// A small plant for the tests of entity-valued attributes: the kernel's
// classes with a few model classes above them, a current simulation, and one
// instance of three of the classes.
//
// Classes (parent in parentheses):
//   10 machine (0)   11 lathe (10)   12 drill (10)   13 miniLathe (11)   30 stranger (0)
// Instances: lathe "l1", drill "d1", stranger "s1" (plain entities,
// registered in every class of their chain).
//
// Value monitors made by a test are deleted with the world, so that nothing
// outlives the process's static tables.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"

namespace zk_test {

enum ValueClass : int { VC_MACHINE = 10, VC_LATHE = 11, VC_DRILL = 12, VC_MINI_LATHE = 13, VC_STRANGER = 30 };

class ValueClassWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        Z_InstallMetaClasses();
        CreateMetaClass(VC_MACHINE, "machine")->SetParentClassId(0);
        CreateMetaClass(VC_LATHE, "lathe")->SetParentClassId(VC_MACHINE);
        CreateMetaClass(VC_DRILL, "drill")->SetParentClassId(VC_MACHINE);
        CreateMetaClass(VC_MINI_LATHE, "miniLathe")->SetParentClassId(VC_LATHE);
        CreateMetaClass(VC_STRANGER, "stranger")->SetParentClassId(0);
        SetHierarchy();
        pCurrentSim = new Simulation();
        lathe = Make({VC_MACHINE, VC_LATHE}, "l1");
        drill = Make({VC_MACHINE, VC_DRILL}, "d1");
        stranger = Make({VC_STRANGER}, "s1");
    }
    void TearDown() override
    {
        delete lathe;
        delete drill;
        delete stranger;
        while (DescValueMonitor::mpInstanceTab.size() > 0)
            DeleteDescValueMonitor(DescValueMonitor::mpInstanceTab[0]);
        delete pCurrentSim;
        pCurrentSim = nullptr;
        DeleteEntityClasses();
    }

    // An entity registered class by class, as a model's constructor chain
    // does, named name.
    static BasicEntity* Make(std::initializer_list<int> chain, const char* name)
    {
        BasicEntity* e = new BasicEntity();
        for (int k : chain) {
            e->SetMetaClass(k);
            e->AddInstanceToClass();
        }
        e->SetInstanceName(name);
        return e;
    }

    // A new table of those entities (for the descriptors to take over).
    static Tableau<BasicEntity*>* NewTable(std::initializer_list<BasicEntity*> entities)
    {
        auto* t = new Tableau<BasicEntity*>();
        for (BasicEntity* e : entities)
            t->push_back(e);
        return t;
    }
    // The items of a table, for comparisons; none for a missing table.
    template <class T>
    static std::vector<T> Items(const Tableau<T>* t)
    {
        std::vector<T> items;
        for (int i = 0; t != nullptr && i < t->size(); ++i)
            items.push_back((*t)[i]);
        return items;
    }

    BasicEntity* lathe = nullptr;    // "l1", class lathe
    BasicEntity* drill = nullptr;    // "d1", class drill
    BasicEntity* stranger = nullptr; // "s1", class stranger
};

} // namespace zk_test

#endif
