/*
 * Checks how File objects build their names, enter the instance tables, are looked up and are
 * deleted, together with the OutputFile and LexicalInputFile classes and the designs of
 * experiments that DeleteFileInstances also clears. The tests share process-wide state: the
 * instance tables, pCurrentSim, g_ZK_DOE and the trace switch. Files on the stack leave the tables
 * at the end of their scope, and a test that sets a global puts it back, because others count
 * instances or expect no simulation. Fatal reports have a suite of their own at the end.
 */
#include "kernel/io/File.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kernel/engine/CommandLine.h"
#include "kernel/engine/DesignOfExperiment.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/LexicalInputFile.h"
#include "kernel/io/OutputFile.h"
#include "kernel/registry/CoreTypes.h"
#include "support/Report.h"

namespace {

// The full name is the path followed directly by the simple name, with no separator added: "data"
// and "a.txt" give "dataa.txt". The order of the two assignments makes no difference.
TEST(File, NamesFromPathAndSimpleName)
{
    struct Case {
        const char* path;
        const char* simple;
        bool pathFirst;
        const char* full;
    } cases[] = {
        {"data/", "a.txt", true, "data/a.txt"},
        {"data", "a.txt", true, "dataa.txt"},
        {"data/", "a.txt", false, "data/a.txt"},
    };
    for (const Case& c : cases) {
        File f(7, READ_ACCESS, NEW);
        if (c.pathFirst) {
            f.AssignPhysicalPath(c.path);
            f.AssignSimpleName(c.simple);
        } else {
            f.AssignSimpleName(c.simple);
            f.AssignPhysicalPath(c.path);
        }
        EXPECT_STREQ(f.GetFullName(), c.full);
        char* name = f.GetFileName();
        EXPECT_STREQ(name, c.full);
        // GetFileName hands over a C-allocated copy, so it is released with free and not delete.
        free(name);
    }
}

TEST(File, NameQueries)
{
    File f(7, READ_ACCESS, NEW);
    EXPECT_EQ(f.FileNameSpecified(), 0);
    EXPECT_EQ(f.GetFileName(), nullptr);
    f.AssignPhysicalPath("dir/");
    // A path alone does not count as a file name, although PathSpecified already answers 1.
    EXPECT_EQ(f.FileNameSpecified(), 0);
    EXPECT_EQ(f.PathSpecified(), 1);
    f.AssignFullName("x.txt");
    EXPECT_EQ(f.FileNameSpecified(), 1);
    std::string longName(400, 'l');
    f.AssignSimpleName(longName.c_str());
    // The directory given earlier still applies after AssignFullName, and the 400 characters are
    // kept whole.
    EXPECT_EQ(std::string(f.GetFullName()), "dir/" + longName);
}

TEST(File, RegistryAndLookups)
{
    // Counts are compared with this starting value, so the test does not depend on an empty table.
    int before = File::mInstanceNumber;
    File* older = new File(42, READ_ACCESS, NEW);
    File* newer = new File(42, WRITE_ACCESS, NEW);
    EXPECT_EQ(File::mInstanceNumber, before + 2);
    // Two files may share an id. The lookup gives the older one, and the newer one once the older
    // is gone.
    EXPECT_EQ(File::GetFile(42), older);
    delete older;
    EXPECT_EQ(File::GetFile(42), newer);
    delete newer;
    EXPECT_EQ(File::mInstanceNumber, before);
    EXPECT_EQ(File::mpInstanceTab.size(), before);
}

TEST(File, CloseOnAFileNeverOpened)
{
    File f(3, READ_ACCESS, NEW);
    f.Close();
    EXPECT_EQ(f.State(), FILE_CLOSED);
}

TEST(File, OutputFileWithoutSimulationKeepsItsName)
{
    OutputFile f("results.txt", APPEND);
    EXPECT_STREQ(f.GetFullName(), "results.txt");
    EXPECT_STREQ(f.GetSimpleName(), "results.txt");
    EXPECT_EQ(f.ClassSymbol(), -2);
    EXPECT_EQ(f.ClassType(), OUTPUT_FILE);
    EXPECT_EQ(GetOutputFile("results.txt"), &f);
    // The lookup by name is case sensitive.
    EXPECT_EQ(GetOutputFile("Results.txt"), nullptr);
    EXPECT_EQ(OutputFile::InstanceTab().size(), 1);
}

TEST(File, OutputFileTakesTheSimulationsOutputDirectory)
{
    // The output directory is read when the file object is built: plain is built with none set and
    // gets the bare name, placed gets the directory in front. Its simple name stays "a.txt".
    pCurrentSim = new Simulation();
    OutputFile plain("a.txt", NEW);
    EXPECT_STREQ(plain.GetFullName(), "a.txt");
    std::string longDir = "out/" + std::string(300, 'd') + "/";
    pCurrentSim->SetOutDir(longDir.c_str());
    OutputFile placed("a.txt", NEW);
    EXPECT_EQ(std::string(placed.GetFullName()), longDir + "a.txt");
    EXPECT_STREQ(placed.GetSimpleName(), "a.txt");
    delete pCurrentSim;
    pCurrentSim = nullptr;
}

TEST(File, DeleteFileInstancesKeepsLexicalInputFiles)
{
    // These files must be on the heap, since DeleteFileInstances deletes what it finds in the
    // table.
    new OutputFile("a.txt", NEW);
    LexicalInputFile* input = new LexicalInputFile();
    new OutputFile("b.txt", NEW);
    DeleteFileInstances();
    ASSERT_EQ(File::mInstanceNumber, 1);
    // The input file was registered between the two others; once they are gone it moves to index
    // 0.
    EXPECT_EQ(File::mpInstanceTab[0], input);
    EXPECT_EQ(OutputFile::mpInstanceTab.size(), 0);
    EXPECT_EQ(input->ClassType(), LEXICAL_INPUT_FILE);
    EXPECT_EQ(input->GetCurrentRecordIndex(), 1);
    delete input;
}

TEST(File, DeleteFileInstancesDeletesTheDesignOfExperiments)
{
    // Runs once with two factors and once with an empty design, which must be cleared just the
    // same.
    for (int serialDesigns : {2, 0}) {
        FactorialDesignOfExperiment* design = new FactorialDesignOfExperiment();
        for (int i = 0; i < serialDesigns; ++i) {
            SerialDesignOfExperiment* factor = new SerialDesignOfExperiment();
            factor->SetName("f");
            // The factor is now held by its class table and by the design; both must end up empty
            // with a single deletion of each factor.
            SerialDesignOfExperiment::AddInstance(factor);
            design->AddElement(factor);
        }
        g_ZK_DOE = design;
        new OutputFile("a.txt", NEW);
        DeleteFileInstances();
        EXPECT_EQ(GetDesignOfExperiment(), nullptr);
        EXPECT_EQ(SerialDesignOfExperiment::mpInstanceTab.size(), 0);
        EXPECT_EQ(File::mpInstanceTab.size(), 0);
    }
    DeleteFileInstances(); // no design: nothing more to delete
    EXPECT_EQ(g_ZK_DOE, nullptr);
}

TEST(File, Traces)
{
    g_ZK_TraceNewDelMode = 1;
    std::string out = zk_test::CaptureStdout([] { delete new OutputFile("t.txt", NEW); });
    g_ZK_TraceNewDelMode = 0;
    EXPECT_NE(out.find("\n##########Création d'une instance de 'File' : "), std::string::npos);
    // C++ builds the base part first and destroys it last, so the File trace opens the
    // construction and closes the destruction.
    EXPECT_LT(out.find("'File' : "), out.find("'OutputFile' : "));
    EXPECT_LT(out.find("\nDestruction d'une instance de 'OutputFile' : "),
              out.find("\nDestruction d'une instance de 'File' : "));
    EXPECT_NE(out.find(" de classe -2"), std::string::npos);
}

// GoogleTest runs suites whose names end in DeathTest ahead of the others.
TEST(FileDeathTest, Reports)
{
    ZK_EXPECT_FATAL(File(1, static_cast<AccesTypeId>(3), NEW),
                    "\n!!!============== BadFileOpenMode ==============\n!!! Tentative d'affectation à l'instance "
                    "'File' : ");
    ZK_EXPECT_FATAL_REPORT(File(1, static_cast<AccesTypeId>(3), NEW), "BadFileOpenMode",
                    " du mode d'ouverture : '3' \n    alors que ce mode n'existe pas.");
    ZK_EXPECT_FATAL(File::GetFile(-77), "\n!!!============== BadSearchByFileId ==============\n!!! Recherche "
                                        "d'une instance de 'File' inexistante, type : '-77'.");
    // An output file has class symbol -2, so the search finds an instance, but of the wrong class
    // type.
    ZK_EXPECT_FATAL_REPORT(
        {
            new OutputFile("o.txt", NEW);
            GetSerialDataFile(-2);
        }, "BadFileType",
        "\n    incompatible avec le type de classe demandé : '5'.");
    ZK_EXPECT_FATAL_REPORT(
        {
            File f(1, READ_ACCESS, NEW);
            f.AssignFullName("/nonexistent-dir/absent.txt");
            f.Open();
        }, "BadFileName",
        "\"\n    de nom physique '/nonexistent-dir/absent.txt'.\n    Soit il n'existe pas sur le disque");
}

} // namespace
