#ifndef ZK_TEST_OUTPUT_FIXTURE_H
#define ZK_TEST_OUTPUT_FIXTURE_H

// A small plant for the output tests: the kernel classes with a few model
// classes above them, a current simulation, and a fresh directory for the
// files the writers write.
//
// Classes (parent in parentheses):
//   10 machine (0)   11 lathe (10)   12 miniLathe (11)   20 line (0)   30 stranger (0)

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "kernel/engine/Simulation.h"
#include "kernel/io/File.h"
#include "kernel/io/OutputSpec.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/CoreTypes.h"
#include "support/Report.h"

namespace zk_test {

enum PlantClass : int { MACHINE = 10, LATHE = 11, MINI_LATHE = 12, LINE = 20, STRANGER = 30 };

// An entity of a model class, registered level by level as the
// constructors of its class chain do, from the highest ancestor below the
// basic entity down to its own class; each level equips it again.
class PlantEntity : public BasicEntity {
public:
    explicit PlantEntity(int symbol)
    {
        Tableau<int> ancestors = GetMetaClass(symbol)->AncestorIds(); // nearest first
        for (int i = ancestors.size() - 1; i >= 0; --i) {
            if (ancestors[i] == 0)
                continue;
            SetMetaClass(ancestors[i]);
            AddInstanceToClass();
        }
        SetMetaClass(symbol);
        AddInstanceToClass();
    }
};

class OutputFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Z_InstallMetaClasses();
        CreateMetaClass(MACHINE, "machine")->SetParentClassId(0);
        CreateMetaClass(LATHE, "lathe")->SetParentClassId(MACHINE);
        CreateMetaClass(MINI_LATHE, "miniLathe")->SetParentClassId(LATHE);
        CreateMetaClass(LINE, "line")->SetParentClassId(0);
        CreateMetaClass(STRANGER, "stranger")->SetParentClassId(0);
        SetHierarchy();
        pCurrentSim = new Simulation();
        char pattern[] = "/tmp/zk-output-XXXXXX";
        mDir = mkdtemp(pattern);
        mDir += "/";
    }
    void TearDown() override
    {
        DeleteOutputSpecs();
        DeleteFileInstances();
        delete pCurrentSim;
        pCurrentSim = nullptr;
        // The last step of a model's teardown: the metaclasses.
        for (int i = 0; i < gMetaClassTab.size(); ++i)
            delete gMetaClassTab[i];
        gMetaClassTab.erase();
        std::string command = "rm -rf '" + mDir + "'";
        if (system(command.c_str()) != 0)
            ADD_FAILURE() << "cannot remove " << mDir;
    }

    // Path of a file of the test's directory.
    std::string Path(const std::string& name) const { return mDir + name; }
    std::string Read(const std::string& name) const { return ReadFile(Path(name)); }
    std::string Golden(const std::string& name) const { return ReadFile(TestPath("kernel/io/golden/" + name)); }

    std::string mDir; // ends with "/"
};

} // namespace zk_test

#endif
