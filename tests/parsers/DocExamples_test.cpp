// The examples of docs/input-files.md are read by the parsers: every fenced
// block whose info string is "<kind> <file>" is written to <file>, and every
// such block not marked "included" is parsed by its entry point. (The fuzz
// targets start from the same blocks.)

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/engine/CommandLine.h"
#include "kernel/engine/DesignOfExperiment.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/OutputSpec.h"
#include "kernel/io/File.h"
#include "kernel/io/Parameter.h"
#include "kernel/io/ParserFunction.h"
#include "support/CellModel.h"
#include "support/PlantModel.h"
#include "support/Report.h"
#include "support/ScratchDir.h"

namespace doc_examples_test {

struct Example {
    std::string kind;  // param, simulation, directives, expe, outputs, structure, layer
    std::string file;
    bool included;     // read only through an INCLUDE
    std::string text;
};

std::vector<Example> ExamplesOfTheDocs()
{
    std::istringstream doc(zk_test::ReadFile(std::string(ZK_SOURCE_DIR) + "/docs/input-files.md"));
    std::vector<Example> examples;
    std::string line;
    Example* open = nullptr;
    bool inBlock = false;
    while (std::getline(doc, line)) {
        if (line.rfind("```", 0) == 0) {
            if (inBlock) {
                inBlock = false;
                open = nullptr;
                continue;
            }
            inBlock = true;
            std::istringstream info(line.substr(3));
            Example e{};
            std::string mark;
            if (info >> e.kind >> e.file) {
                e.included = (info >> mark) && mark == "included";
                examples.push_back(e);
                open = &examples.back();
            }
            continue;
        }
        if (open != nullptr)
            open->text += line + "\n";
    }
    return examples;
}

TEST(DocExamples, EveryExampleIsReadWithoutError)
{
    setenv("TZ", "UTC0", 1);
    tzset();
    std::vector<Example> examples = ExamplesOfTheDocs();
    zk_test::ScratchDir dir;
    for (const Example& e : examples)
        dir.Write(e.file, e.text);
    // The simulation examples write into results/ of the working directory.
    ASSERT_EQ(chdir(dir.Dir().c_str()), 0);
    ASSERT_EQ(mkdir("results", 0700), 0);
    // The directive examples name the classes, processes and entities of the
    // small plant; the plant's simulation serves the simulation examples.
    zk_test::InstallPlantModel();
    zk_test::Plant* plant = new zk_test::Plant();
    int parsed = 0;
    for (const Example& e : examples) {
        if (e.included || e.kind == "outputs" || e.kind == "structure")
            continue; // on the cell model, below
        if (e.kind == "layer")
            continue; // on the workshop's model: the seeds of the layer's fuzz target
        SCOPED_TRACE(e.file);
        std::string path = dir.Path(e.file);
        if (e.kind == "param")
            ParseParameterFile(path.c_str());
        else if (e.kind == "simulation")
            ParseSimulationFile(path.c_str());
        else if (e.kind == "directives")
            ParseDirectiveFile(path.c_str());
        else if (e.kind == "expe")
            ParseExpeFile(path.c_str());
        else
            ADD_FAILURE() << "unknown kind of example " << e.kind;
        ++parsed;
    }
    EXPECT_EQ(parsed, 6);
    // What the examples say they set.
    ParseParameterFile(dir.Path("plant.param").c_str());
    EXPECT_EQ(GetIntParameterValue("Shift", "count"), 3);
    EXPECT_STREQ(GetStringParameterValue("Machine", "site"), "north yard");
    ParseSimulationFile(dir.Path("plant.simu").c_str());
    EXPECT_EQ(pCurrentSim->EndClock(), 2 * 24 * 60);
    EXPECT_STREQ(pCurrentSim->GetInDir(), "data/");
    int events = pCurrentSim->AgendaEventSize();
    ParseDirectiveFile(dir.Path("plant.dir").c_str());
    EXPECT_EQ(pCurrentSim->AgendaEventSize(), events + 2);
    ASSERT_NE(GetDesignOfExperiment(), nullptr);
    EXPECT_EQ(GetDesignOfExperiment()->GetNbReplications(), 5);
    EXPECT_EQ(GetDesignOfExperiment()->GetNbFactors(), 2);
    DeleteExpeSpecifications();
    DeleteParameters();
    delete plant;
    zk_test::RemovePlantModel();
}

TEST(DocExamples, OutputAndStructureExamplesAreReadOnTheCellModel)
{
    std::vector<Example> examples = ExamplesOfTheDocs();
    zk_test::ScratchDir dir;
    for (const Example& e : examples)
        dir.Write(e.file, e.text);
    auto* model = new zk_test::CellModel();
    pCurrentSim->SetOutDir(dir.Dir().c_str());
    int parsed = 0;
    // Output specifications first, as a run reads them.
    for (const char* kind : {"outputs", "structure"}) {
        for (const Example& e : examples) {
            if (e.included || e.kind != kind)
                continue;
            SCOPED_TRACE(e.file);
            if (e.kind == "outputs")
                ParseOutputSpecFile(dir.Path(e.file).c_str());
            else
                ParseStructureFile(dir.Path(e.file).c_str());
            ++parsed;
        }
    }
    EXPECT_EQ(parsed, 3);
    // What the examples say they make: 2 cells, 6 machines and their tools,
    // the spare machine and its two tools.
    EXPECT_EQ(model->Entities().size(), 17u);
    EXPECT_NE(model->Named("spare"), nullptr);
    EXPECT_EQ(model->Named("cell2")->GetElementTab().size(), 3);
    EXPECT_EQ(access(dir.Path("machines.txt").c_str(), F_OK), 0); // created by MODE NEW
    // The entities go before the output specifications that record them.
    delete model;
    DeleteOutputSpecs();
    DeleteFileInstances();
}

} // namespace doc_examples_test
