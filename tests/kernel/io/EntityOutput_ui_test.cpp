// The interactive kernel declares the plotted columns of an entity's
// writers to the front end when the entity is equipped for recording.

#include <gtest/gtest.h>

#include <string>

#include "kernel/io/OutputFileMDescOS.h"
#include "kernel/io/OutputFixture_test.h"
#include "kernel/io/PostgresqlMDescOS.h"
#include "kernel/registry/BasicEntity.h"

namespace {

using namespace zk_test;

class GraphDeclarations : public OutputFixture {
protected:
    // A text writer on class className.
    OutputFileMDescOS* TextWriter(const char* className, int plotted, int graphType, const char* file)
    {
        OutputFileMDescOS* w = new OutputFileMDescOS(0, plotted, 1, 1, graphType, ALL_VALUES);
        w->RegisterEntityOS(className);
        w->ConfigureOutputFile(Path(file).c_str(), NEW);
        return w;
    }
};

// One line per column of each plotted writer of each specification that
// targets the entity's class or an ancestor, in writer and column order, with
// the column's decimals in that writer and the writer's graph word: POINT,
// LINE, none for a database writer. Unplotted writers declare nothing, nor
// do specifications of other classes. A specification on an ancestor is met
// at each level of the constructor chain, under the name of that moment: a
// level equips the entity before naming it after its class.
TEST_F(GraphDeclarations, EachPlottedColumnIsDeclaredWhenTheEntityIsEquipped)
{
    OutputFileMDescOS* points = TextWriter("machine", 1, GRAPH_POINTS, "points.txt");
    points->AddDescriptorOS("speed", 2);
    points->AddDescriptorOS("position", 0);
    OutputFileMDescOS* lines = TextWriter("machine", 1, GRAPH_LINES, "lines.txt");
    lines->AddDescriptorOS("speed", 4); // the same column, its own decimals here
    TextWriter("machine", 0, GRAPH_LINES, "quiet.txt")->AddDescriptorOS("load", 1);
    PostgresqlMDescOS* database = new PostgresqlMDescOS(1, 1, 1);
    database->RegisterEntityOS("machine");
    database->AddDescriptorOS("pressure", 3);
    TextWriter("line", 1, GRAPH_POINTS, "line.txt")->AddDescriptorOS("flow", 1);

    PlantEntity* lathe = nullptr;
    std::string out = CaptureStdout([&] { lathe = new PlantEntity(LATHE); });
    const std::string machineLevel = "DRAW GRAPH basicEntity_1 speed 2 POINT\n"
                                     "DRAW GRAPH basicEntity_1 position 0 POINT\n"
                                     "DRAW GRAPH basicEntity_1 speed 4 LINE\n"
                                     "DRAW GRAPH basicEntity_1 pressure 3 \n";
    const std::string latheLevel = "DRAW GRAPH machine_1 speed 2 POINT\n"
                                   "DRAW GRAPH machine_1 position 0 POINT\n"
                                   "DRAW GRAPH machine_1 speed 4 LINE\n"
                                   "DRAW GRAPH machine_1 pressure 3 \n";
    EXPECT_EQ(out, machineLevel + latheLevel);
    PlantEntity* stranger = nullptr;
    EXPECT_EQ(CaptureStdout([&] { stranger = new PlantEntity(STRANGER); }), "");
    delete stranger;
    delete lathe;
}

} // namespace
