// The design-of-experiments file: a good file builds the design as the
// kernel expects it; each malformed statement ends the run naming its file
// and line, and a failed file builds nothing.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kernel/engine/CommandLine.h"
#include "kernel/engine/DesignOfExperiment.h"
#include "kernel/io/LexicalInputFile.h"
#include "kernel/io/Parameter.h"
#include "kernel/io/ParserFunction.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "parsers/ExpeParser.h"
#include "support/Report.h"
#include "support/ScratchDir.h"

namespace expe_parser_test {

// A factor as text: "name: type class desc ... | values of modality 0 | ...".
std::string DescribeFactor(SerialDesignOfExperiment* s)
{
    // The size reads variables x modalities: two VAR and two LEVEL lines give 2x2, one VAR and
    // three LEVEL lines give 1x3.
    std::string text = std::string(s->GetName()) + " (" + std::to_string(s->GetNbVariables()) + "x" +
                       std::to_string(s->GetNbModalities()) + ", at " +
                       std::to_string(s->GetCurrentModalityIndex()) + "):";
    // The types, classes and descriptors are parallel tables, so index i reads one variable across
    // all three. A type declared REAL in the file comes out as DOUBLE.
    for (int i = 0; i < s->GetParamTypes()->size(); ++i)
        text += std::string(" ") + ValueTypeToChar(static_cast<ValueTypeId>((*s->GetParamTypes())[i])) + " " +
                (*s->GetParamIds1())[i] + " " + (*s->GetParamIds2())[i];
    // Display writes the modalities to standard output and returns no text, so its output is
    // captured to be joined to the heading.
    return text + " | " + zk_test::CaptureStdout([&] { s->Display(); });
}

// The design and its factors are global and outlive a test. TearDown removes them, or a check that
// a design exists could pass on one left by an earlier test.
class ExpeParser : public ::testing::Test {
protected:
    void TearDown() override { DeleteExpeSpecifications(); }
    zk_test::ScratchDir dir;
};

TEST_F(ExpeParser, AFileBuildsTheDesignAsTheKernelExpectsIt)
{
    // The quotes keep "south yard" as one value. Without them the line would give three values for
    // two variables and be refused.
    std::string path = dir.Write("plant.expe", "# two factors\n"
                                               "REPLICATIONS 5\n"
                                               "FACTOR layout\n"
                                               "  VAR STRING Plant site\n"
                                               "  VAR REAL   Plant rate\n"
                                               "  LEVEL north 1.5\n"
                                               "  LEVEL \"south yard\" 2\n"
                                               "END\n"
                                               "FACTOR lines\n"
                                               "  VAR INT Line count\n"
                                               "  LEVEL 1\n  LEVEL 2\n  LEVEL 3\n"
                                               "END\n");
    ParseExpeFile(path.c_str());
    FactorialDesignOfExperiment* d = GetDesignOfExperiment();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetNbFactors(), 2);
    EXPECT_EQ(d->GetNbReplications(), 5);
    // The current factor starts at the last one: index 1 for two factors, and index 0 for the
    // single factor of the next test.
    EXPECT_EQ(d->GetCurrentSerialExpeDesignIndex(), 1);
    // The size is asserted first because the checks below index the table directly.
    ASSERT_EQ(SerialDesignOfExperiment::mpInstanceTab.size(), 2);
    EXPECT_EQ(DescribeFactor(SerialDesignOfExperiment::mpInstanceTab[0]),
              "layout (2x2, at 0): STRING Plant site DOUBLE Plant rate | ['north' + 1.500000] -> ['south yard' + "
              "2.000000]");
    EXPECT_EQ(DescribeFactor(SerialDesignOfExperiment::mpInstanceTab[1]),
              "lines (1x3, at 0): INT Line count | [1] -> [2] -> [3]");
    // The factors are the registered ones, in order.
    EXPECT_EQ(zk_test::CaptureStdout([&] { d->Display(); }),
              "--------------------------------\n(['Plant' 'site' + 'Plant' 'rate']\n X\n ['Line' 'count'])\n"
              "--------------------------------\n(['north' + 1.500000] -> ['south yard' + 2.000000]\n X\n [1] -> "
              "[2] -> [3])\n--------------------------------\n");
}

TEST_F(ExpeParser, WithoutReplicationsOneRunASetting)
{
    std::string path = dir.Write("one.expe", "FACTOR f\nVAR INT M s\nLEVEL 3\nEND\n");
    ParseExpeFile(path.c_str());
    ASSERT_NE(g_ZK_DOE, nullptr);
    EXPECT_EQ(g_ZK_DOE->GetNbReplications(), 1);
    EXPECT_EQ(g_ZK_DOE->GetCurrentSerialExpeDesignIndex(), 0);
}

TEST_F(ExpeParser, ASecondFileReplacesTheDesign)
{
    // The first file has two factors on purpose. If the second were added to them instead of
    // replacing them, the table would hold 3 entries and not 1.
    ParseExpeFile(dir.Write("a.expe", "FACTOR a\nVAR INT M s\nLEVEL 1\nEND\nFACTOR b\nVAR INT M t\nLEVEL 1\nEND\n").c_str());
    ParseExpeFile(dir.Write("b.expe", "FACTOR c\nVAR INT M s\nLEVEL 1\nEND\n").c_str());
    ASSERT_EQ(SerialDesignOfExperiment::mpInstanceTab.size(), 1);
    EXPECT_STREQ(SerialDesignOfExperiment::mpInstanceTab[0]->GetName(), "c");
    EXPECT_EQ(g_ZK_DOE->GetNbFactors(), 1);
}

TEST_F(ExpeParser, TheCoreAnswersItsDiagnosticAndBuildsNothing)
{
    // A valid design is put in place first, so the test can show that a failed file leaves it
    // standing as well as adding nothing to it.
    ParseExpeFile(dir.Write("a.expe", "FACTOR a\nVAR INT M s\nLEVEL 1\nEND\n").c_str());
    FactorialDesignOfExperiment* before = g_ZK_DOE;
    static const char text[] = "FACTOR f\nVAR INT M s\nLEVEL 1\nLEVEL 2 3\nEND\n";
    // The terminating null character is left out of the size so that it is not read as file
    // content.
    FILE* in = fmemopen(const_cast<char*>(text), sizeof text - 1, "r");
    LexicalInputFile file;
    file.AssignFullName("memory.expe");
    zk_parse::Diagnostic d = zk_parse::ReadExpeFile(&file, in);
    fclose(in);
    EXPECT_EQ(d.Text(), "memory.expe:4: LEVEL attend 1 valeur(s), une par VAR, et en donne 2");
    // The same pointer means that the earlier design was neither rebuilt nor replaced, and the
    // table size of 1 that no factor was registered on the way.
    EXPECT_EQ(g_ZK_DOE, before);
    EXPECT_EQ(SerialDesignOfExperiment::mpInstanceTab.size(), 1);
}

TEST_F(ExpeParser, TracesUnderE)
{
    // The descriptor contains a printf conversion. It has to come out unchanged in the trace,
    // which would fail if the text were ever used as a format.
    std::string path = dir.Write("t.expe", "REPLICATIONS 2\nFACTOR f\nVAR REAL M \"100%d\"\nLEVEL 0.5\nEND\n");
    g_ZK_TraceParsingE = 1;
    std::string out = zk_test::CaptureStdout([&] { ParseExpeFile(path.c_str()); });
    g_ZK_TraceParsingE = 0;
    const std::string rule = "\n" + std::string(75, '-') + "\n";
    EXPECT_EQ(out, rule + "Fichier du plan d'expériences \"" + path + "\"" + rule +
                       "\nréplications : 2\nfacteur \"f\"\n\tvariable REAL \"M\" \"100%d\"\n\tmodalité 0 : \"0.5\"" +
                       rule);
}

TEST_F(ExpeParser, RepeatedFactorsAndVariablesAreWarnedOfUnderWarn)
{
    // Allowed (nothing finds a factor by name; the later variable's value
    // holds), and said under "-Warn" at the line that repeats.
    std::string path = dir.Write("twice.expe", "FACTOR f\nVAR INT M a\nLEVEL 1\nEND\n"
                                               "FACTOR f\nVAR INT M b\nVAR INT M a\nLEVEL 2 3\nEND\n");
    // The file is parsed twice, first with warnings off to show that the repeats are accepted in
    // silence. The second parse replaces the design of the first, so the count at the end is 2 and
    // not 4.
    EXPECT_EQ(zk_test::CaptureStdout([&] { ParseExpeFile(path.c_str()); }), "");
    g_ZK_TraceWarnings = 1;
    std::string out = zk_test::CaptureStdout([&] { ParseExpeFile(path.c_str()); });
    g_ZK_TraceWarnings = 0;
    EXPECT_EQ(out, "\n" + path + ":5: avertissement : facteur \"f\" déjà déclaré ligne 1\n\n" + path +
                       ":7: avertissement : le paramètre \"M\" \"a\" est déjà une variable du facteur \"f\" (ligne 1)\n");
    EXPECT_EQ(GetDesignOfExperiment()->GetNbFactors(), 2);
}

using ExpeParserDeathTest = ExpeParser;

TEST_F(ExpeParserDeathTest, MalformedStatementsNameTheirLine)
{
    const std::string factor = "FACTOR f\nVAR INT M s\nLEVEL 1\nEND\n";
    struct Case {
        std::string text;
        std::string error; // after "path:"
    } cases[] = {
        {"FACTORS f\n", "1: instruction inconnue \"FACTORS\" (REPLICATIONS, FACTOR, VAR, LEVEL, END, INCLUDE)"},
        {"REPLICATIONS\n", "1: REPLICATIONS attend un nombre de réplications"},
        {"REPLICATIONS five\n", "1: entier attendu au lieu de \"five\""},
        {"REPLICATIONS 0\n", "1: le nombre de réplications doit être positif"},
        {"REPLICATIONS 2\nREPLICATIONS 3\n", "2: REPLICATIONS déjà donné ligne 1"},
        {"FACTOR f\nREPLICATIONS 2\n", "2: REPLICATIONS dans le facteur \"f\" : END attendu"},
        {"FACTOR\n", "1: FACTOR attend un nom"},
        {"FACTOR f\nVAR INT M s\nFACTOR g\n", "3: FACTOR dans le facteur \"f\" ouvert ligne 1 : END attendu"},
        {"VAR INT M s\n", "1: VAR hors d'un facteur : FACTOR attendu"},
        {"FACTOR f\nVAR INT M\n", "2: VAR attend un type (INT, REAL, STRING), une classe et un descripteur"},
        {"FACTOR f\nVAR DATE M s\n", "2: type de variable inconnu \"DATE\" (INT, REAL, STRING)"},
        {"FACTOR f\nVAR INT M s\nLEVEL 1\nVAR INT M t\n", "4: VAR après le premier LEVEL du facteur \"f\""},
        {"LEVEL 1\n", "1: LEVEL hors d'un facteur : FACTOR attendu"},
        {"FACTOR f\nLEVEL 1\n", "2: LEVEL avant toute VAR du facteur \"f\""},
        {"FACTOR f\nVAR INT M s\nVAR REAL M t\nLEVEL 1\n", "4: LEVEL attend 2 valeur(s), une par VAR, et en donne 1"},
        {"FACTOR f\nVAR INT M s\nLEVEL 1 2\n", "3: LEVEL attend 1 valeur(s), une par VAR, et en donne 2"},
        {"FACTOR f\nVAR INT M s\nLEVEL 1.5\n", "3: entier attendu au lieu de \"1.5\""},
        {"FACTOR f\nVAR REAL M s\nLEVEL fast\n", "3: nombre réel attendu au lieu de \"fast\""},
        {"END\n", "1: END hors d'un facteur"},
        {"FACTOR f\nVAR INT M s\nLEVEL 1\nEND f\n", "4: mots en trop après END"},
        {"FACTOR f\nEND\n", "2: le facteur \"f\" n'a aucune VAR"},
        {"FACTOR f\nVAR INT M s\nEND\n", "3: le facteur \"f\" n'a aucun LEVEL"},
        {factor + "FACTOR g\nVAR INT M t\nLEVEL 1\n", "5: FACTOR sans END"},
        {"REPLICATIONS 2\n# no factor\n", "1: aucun FACTOR : le plan d'expériences est vide"},
        {"", "1: aucun FACTOR : le plan d'expériences est vide"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string path = dir.Write("bad.expe", c.text);
        // The expected text runs on past the parser's message to the closing bar of the report, so
        // anything printed between the two would fail the check.
        ZK_EXPECT_FATAL(ParseExpeFile(path.c_str()), path + ":" + c.error + "\n\n!!!============================\n");
    }
}

TEST_F(ExpeParserDeathTest, AMissingFileIsBadFileName)
{
    // Path only makes the name, where Write would create the file, so the file is absent. With no
    // line to name, the check is on the exception class and the path.
    ZK_EXPECT_FATAL_REPORT(ParseExpeFile(dir.Path("absent.expe").c_str()), "BadFileName", dir.Path("absent.expe"));
}

} // namespace expe_parser_test
