#ifndef ZK_TEST_PLANT_MODEL_H
#define ZK_TEST_PLANT_MODEL_H

// A small model program for directive files, without test framework (the
// directive fuzz target uses it too): its classes, its event and process
// factories, and a simulation with a few named entities.
//
// Classes (parent in parentheses): 10 machine (0), 11 lathe (10), 12 drill
// (10), 20 store (0).
// Event factory: "event" (the kernel's), "breakdown" (class symbol 50).
// Process factory (each process works on machines, but the data-file ones):
//   "machining"  discrete, class 100
//   "feeder"     continuous, class 101, step 1
//   "mover"      continuous, class 102, step 2
//   "readSequentialDataFileProcess", "initFactualDataFileReadingProcess",
//   "readFactualDataRecordProcess"
//                the kernel's data-file processes
// Every other name gives null.
//
// A plant: a current simulation beginning on 1 January 2024 at 00:00, one
// tick a minute, input directory "data/", with the entities lathe1, lathe2
// (lathes), drill1 (a drill) and store1 (a store). Its deletion deletes the
// simulation (with the agenda's events and every process), then the
// entities.

#include <cstring>
#include <vector>

#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/CoreContinuousProcess.h"
#include "kernel/engine/CoreDiscreteProcess.h"
#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/FactoryHooks.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"

namespace zk_test {

enum PlantModelClass : int { PLANT_MACHINE = 10, PLANT_LATHE = 11, PLANT_DRILL = 12, PLANT_STORE = 20 };

inline Event* PlantEventFactory(char* name)
{
    if (strcmp(name, "breakdown") == 0)
        return new Event(50, "breakdown");
    return Z_NewEventFromString(name);
}

inline Process* PlantProcessFactory(char* name)
{
    Process* p = nullptr;
    if (strcmp(name, "machining") == 0) {
        p = new DiscreteProcess(100, "machining");
    } else if (strcmp(name, "feeder") == 0 || strcmp(name, "mover") == 0) {
        bool feeder = name[0] == 'f';
        ContinuousProcess* c = new ContinuousProcess(feeder ? 101 : 102, feeder ? "feeder" : "mover");
        c->Step(feeder ? 1 : 2);
        p = c;
    } else if (strcmp(name, "readSequentialDataFileProcess") == 0) {
        return new ReadSequentialDataFileProcess();
    } else if (strcmp(name, "initFactualDataFileReadingProcess") == 0) {
        return new InitFactualDataFileReadingProcess();
    } else if (strcmp(name, "readFactualDataRecordProcess") == 0) {
        return new ReadFactualDataRecordProcess();
    } else {
        return nullptr;
    }
    p->ProcessedEntityClassId(PLANT_MACHINE);
    return p;
}

// The classes and factories.
inline void InstallPlantModel()
{
    Z_InstallMetaClasses();
    CreateMetaClass(PLANT_MACHINE, "machine")->SetParentClassId(0);
    CreateMetaClass(PLANT_LATHE, "lathe")->SetParentClassId(PLANT_MACHINE);
    CreateMetaClass(PLANT_DRILL, "drill")->SetParentClassId(PLANT_MACHINE);
    CreateMetaClass(PLANT_STORE, "store")->SetParentClassId(0);
    SetHierarchy();
    Assign_App_NewEventFromStringFunction(PlantEventFactory);
    Assign_App_NewProcessFromStringFunction(PlantProcessFactory);
}

// Deletes the classes (the factories stay set).
inline void RemovePlantModel()
{
    DeleteEntityClasses();
}

class Plant {
public:
    Plant()
    {
        pCurrentSim = new Simulation();
        pCurrentSim->SetBeginningDate(1, 1, 2024, 0, 0, 0);
        pCurrentSim->ClockTimeUnit(MINUTE);
        pCurrentSim->ClockTimeUnitQuantity(1);
        pCurrentSim->SetInDir("data/");
        Add(PLANT_LATHE, "lathe1");
        Add(PLANT_LATHE, "lathe2");
        Add(PLANT_DRILL, "drill1");
        Add(PLANT_STORE, "store1");
    }
    ~Plant()
    {
        delete pCurrentSim;
        pCurrentSim = nullptr;
        for (BasicEntity* e : mEntities)
            delete e;
    }
    Plant(const Plant&) = delete;
    Plant& operator=(const Plant&) = delete;

private:
    void Add(int symbol, const char* name)
    {
        BasicEntity* e = new BasicEntity();
        Tableau<int> chain = AncestorIdTab(symbol);
        for (int i = chain.size() - 1; i >= 0; --i) {
            if (chain[i] == 0)
                continue;
            e->SetMetaClass(chain[i]);
            e->AddInstanceToClass();
        }
        e->SetMetaClass(symbol);
        e->AddInstanceToClass();
        e->SetInstanceName(name);
        mEntities.push_back(e);
    }
    std::vector<BasicEntity*> mEntities;
};

} // namespace zk_test

#endif
