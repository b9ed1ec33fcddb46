// A process that installs the classes and tears them down run after run, as
// a program that runs many simulations in one process does: once the first
// runs have laid out what every run shares, each run gives back to the heap
// every block it took, so that the process stays flat however many runs it
// makes. Each run's entities leave their default names pending and read
// them after their class was renamed or dropped.

#include <gtest/gtest.h>

#include <string>

#include "kernel/engine/Simulation.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"
#include "platform/Pool.h"
#include "support/HeapBlockCounter.h"

namespace repeated_installation_test {

// A model's classes, below the kernel's entity class; the first is renamed
// during each run.
const char* const kModelClasses[] = {"lathe",  "press",   "drill",  "saw",    "grinder", "oven",
                                     "robot",  "conveyor", "buffer", "crane",  "worker",  "tool",
                                     "pallet", "order",   "batch",  "part",   "fixture", "gauge"};
constexpr int kModelClassCount = sizeof kModelClasses / sizeof kModelClasses[0];
// The kernel's class "entity", which the model's classes derive from.
constexpr int kEntityClass = 2;

// One run: the kernel's classes and the model's installed, one entity per
// class with its default name pending, the first class renamed, then the
// teardown. Answers the default name of the first class's entity, read
// after the renaming.
std::string OneRun()
{
    Z_InstallMetaClasses();
    const int first = g_ZK_ReservedUserClassId + 1;
    for (int i = 0; i < kModelClassCount; ++i)
        CreateMetaClass(first + i, kModelClasses[i])->SetParentClassId(kEntityClass);
    SetHierarchy();
    pCurrentSim = new Simulation();
    BasicEntity* renamed = nullptr;
    for (int i = 0; i < kModelClassCount; ++i) {
        auto* e = new BasicEntity();
        e->SetMetaClass(first + i);
        e->AddInstanceToClass();
        if (i == 0)
            renamed = e;
    }
    GetMetaClass(first)->ClassName("lathe2");
    std::string name = renamed->InstanceName();
    DeleteAll();
    return name;
}

TEST(RepeatedInstallation, EachRunGivesBackEveryBlockItTook)
{
    if (zk_pool::Bypassed())
        GTEST_SKIP() << "the sanitized build keeps its own operator new";
    // The first runs lay out what every run shares (the name tables, the
    // pool's blocks, the tables' room).
    for (int run = 0; run < 20; ++run)
        OneRun();
    const long inUse = zk_test::HeapBlocksInUse();
    for (int run = 0; run < 2000; ++run)
        ASSERT_EQ(OneRun().rfind("lathe_", 0), 0u) << run;
    EXPECT_EQ(zk_test::HeapBlocksInUse() - inUse, 0);
}

} // namespace repeated_installation_test
