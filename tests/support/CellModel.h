#ifndef ZK_TEST_CELL_MODEL_H
#define ZK_TEST_CELL_MODEL_H

// A small model program for structure files, without test framework (the
// structure fuzz target uses it too): workshop cells holding machines.
//
// Classes, all below the kernel's entity class:
//   20 cell     elements: machines
//   21 machine  one component slot for a tool; variables parts (INT, 60), speed (FLOAT, 61), load (DOUBLE,
//               62), label (STRING, 63), tool (P_ENTITY, 64), tools
//               (ENTITY_TAB, 65), plan (P_ENTITYSPEC, 66); constants windows
//               (INTDOMAIN, 67), times (INT_TAB, 68), rates (FLOAT_TAB, 69),
//               weights (DOUBLE_TAB, 71); the predicate method isReady (70),
//               without body
//   22 tool     nothing of its own
// Entity factory: "cell", "machine", "tool"; every other name gives null.
// Entity-specification factory: "toolSpec" (an entity specification of
// tools); every other name gives null.
//
// Entities are plain Entity objects of those classes (deleted as what they
// are); the model keeps every entity its factory made and deletes them, and
// every entity specification, with itself.

#include <cstring>
#include <vector>

#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/Entity.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/attributes/EntityVariableDescriptor.h"
#include "kernel/attributes/IntervalTabDescriptor.h"
#include "kernel/attributes/StringDescriptor.h"
#include "kernel/attributes/TableDescriptor.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/FactoryHooks.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"

namespace zk_test {

enum CellModelId : int {
    CELL = 20,
    CELL_MACHINE = 21,
    CELL_TOOL = 22,
    CELL_PARTS = 60,
    CELL_SPEED = 61,
    CELL_LOAD = 62,
    CELL_LABEL = 63,
    CELL_TOOL_VALUE = 64,
    CELL_TOOLS = 65,
    CELL_PLAN = 66,
    CELL_WINDOWS = 67,
    CELL_TIMES = 68,
    CELL_RATES = 69,
    CELL_WEIGHTS = 71,
    CELL_IS_READY = 70
};

class CellModel {
public:
    // Installs the classes and both factories, and a current simulation.
    CellModel()
    {
        sModel = this;
        Z_InstallMetaClasses();
        CreateMetaClass(CELL, "cell")->SetParentClassId(ZK_ENTITY);
        CreateMetaClass(CELL_MACHINE, "machine")->SetParentClassId(ZK_ENTITY);
        CreateMetaClass(CELL_TOOL, "tool")->SetParentClassId(ZK_ENTITY);
        SetHierarchy();
        Assign_App_NewEntityFromStringFunction(NewEntityOf);
        Assign_App_NewEntitySpecFromStringFunction(NewEntitySpecOf);
        pCurrentSim = new Simulation();
    }
    // Deletes the entities, the entity specifications, the simulation and
    // the classes; the factories are unset.
    ~CellModel()
    {
        for (Entity* e : mEntities)
            delete e;
        while (EntitySpec::mpInstanceTab.size() > 0)
            delete EntitySpec::mpInstanceTab[0];
        delete pCurrentSim;
        pCurrentSim = nullptr;
        Assign_App_NewEntityFromStringFunction(nullptr);
        Assign_App_NewEntitySpecFromStringFunction(nullptr);
        DeleteEntityClasses();
        sModel = nullptr;
    }
    CellModel(const CellModel&) = delete;
    CellModel& operator=(const CellModel&) = delete;

    // Every entity the factory made, in order.
    const std::vector<Entity*>& Entities() const { return mEntities; }
    // The entity of that instance name, or null.
    Entity* Named(const char* name) const
    {
        for (Entity* e : mEntities)
            if (strcmp(e->InstanceName(), name) == 0)
                return e;
        return nullptr;
    }
    // Made by the factory from here on, or null.
    Entity* Make(const char* className)
    {
        int symbol = strcmp(className, "cell") == 0      ? CELL
                     : strcmp(className, "machine") == 0 ? CELL_MACHINE
                     : strcmp(className, "tool") == 0    ? CELL_TOOL
                                                         : -1;
        if (symbol < 0)
            return nullptr;
        Entity* e = new Entity();
        e->SetMetaClass(symbol);
        e->AddInstanceToClass();
        if (symbol == CELL) {
            e->ElementClassId(CELL_MACHINE);
        } else if (symbol == CELL_MACHINE) {
            e->AddComponentClassId(CELL_TOOL);
            e->AddVariableDescriptor(new IntVariableDescriptor(CELL_PARTS, "parts"));
            e->AddVariableDescriptor(new FloatVariableDescriptor(CELL_SPEED, "speed"));
            e->AddVariableDescriptor(new DoubleVariableDescriptor(CELL_LOAD, "load"));
            e->AddVariableDescriptor(new StringVariableDescriptor(CELL_LABEL, "label"));
            e->AddVariableDescriptor(new EntityVariableDescriptor(CELL_TOOL_VALUE, "tool"));
            e->AddVariableDescriptor(new EntityTabVariableDescriptor(CELL_TOOLS, "tools"));
            e->AddVariableDescriptor(new EntitySpecVariableDescriptor(CELL_PLAN, "plan"));
            e->AddConstantDescriptor(new IntDomainConstantDescriptor(CELL_WINDOWS, "windows"));
            e->AddConstantDescriptor(new IntTabConstantDescriptor(CELL_TIMES, "times"));
            e->AddConstantDescriptor(new FloatTabConstantDescriptor(CELL_RATES, "rates"));
            e->AddConstantDescriptor(new DoubleTabConstantDescriptor(CELL_WEIGHTS, "weights"));
            e->AddMethod(new EntityPredicate(CELL_IS_READY, "isReady"));
        }
        mEntities.push_back(e);
        return e;
    }

private:
    static Entity* NewEntityOf(char* className) { return sModel->Make(className); }
    static EntitySpec* NewEntitySpecOf(char* className)
    {
        return strcmp(className, "toolSpec") == 0 ? new EntitySpec(CELL_TOOL) : nullptr;
    }

    static inline CellModel* sModel = nullptr; // the installed model, for the factories
    std::vector<Entity*> mEntities;            // owned, in creation order
};

} // namespace zk_test

#endif
