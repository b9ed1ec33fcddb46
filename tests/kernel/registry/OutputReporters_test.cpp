/*
 * Checks the French text put out by the error reporters. Most of them are fatal, so a table pairs
 * each call with its expected text and one loop runs every row under ZK_EXPECT_FATAL. The two
 * reporters of a failed read need a File object and are checked in pieces, since part of their
 * line is left open. The single warning returns to its caller, so its output is captured instead;
 * it depends on the global g_ZK_TraceWarnings, which its test sets and leaves at 0. The last test
 * spells the accented letters as bytes.
 */
#include "kernel/registry/OutputReporters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kernel/io/File.h"
#include "kernel/registry/CoreException.h"
#include "support/Report.h"

namespace {

struct OutputReportCase {
    // Serves twice, as the trace label and as the title inside the expected banner, so it must be
    // spelled exactly like the title the reporter prints.
    const char* name;
    // Wraps the call so that building the table reports nothing; the reporter runs only when the
    // loop invokes it inside the fatal check.
    std::function<void()> report;
    // Each row brings its own leading line break, because ConnexionFailedToDataBase and
    // NonPositiveStandardDeviation start their text on the banner's own line. No row ends with a
    // break, as the closing rule starts with one.
    std::string lines; // after the banner
};

// GoogleTest runs suites whose name ends in DeathTest ahead of the others, so keep that ending
// when renaming.
TEST(OutputReportersDeathTest, BannerAndLines)
{
    // Arguments differ within a row so that swapped ones would show: 'plant' must land in the data
    // base line and 'bob' in the user line. A null file pointer is expected to print as 0.
    // Accented letters are typed directly here, so these rows depend on how the compiler encodes
    // the literals.
    OutputReportCase cases[] = {
        {"InexistantTypedParameter", [] { InexistantTypedParameter("machine", "speed", "entier", "get value"); },
         "\n!!! Tentative d'accès (get value) à un paramètre entier inexistant : 'machine\" 'speed'"},
        {"InexistantParameter", [] { InexistantParameter("machine", "speed"); },
         "\n!!! Tentative d'accès à un paramètre inexistant : 'machine\" 'speed'"},
        {"BadDateParameterValue", [] { BadDateParameterValue("machine", "start"); },
         "\n!!! La date valeur du paramètre 'machine' 'start'\n    est invalide."},
        {"UnknownFileClassSymbol", [] { UnknownFileClassSymbol("SequentialDataFile", 12); },
         "\n!!! Tentative d'instanciation de la classe de symbole '12' \n    par la fonction d'instanciation des "
         "SequentialDataFile, \n    alors que ce nom n'est pas connu de cette fonction.!!!"},
        {"UnknownClassSymbol", [] { UnknownClassSymbol("FactualDataFile", 3); },
         "\n!!! Tentative d'instanciation de la classe de symbole '3' \n    par la fonction d'instanciation des "
         "FactualDataFile, \n    alors que ce nom n'est pas connu de cette fonction.!!!"},
        {"BadFileOpenMode", [] { BadFileOpenMode(nullptr, 7); },
         "\n!!! Tentative d'affectation à l'instance 'File' : 0 du mode d'ouverture : '7' \n    alors que ce mode "
         "n'existe pas."},
        {"BadFieldValueType", [] { BadFieldValueType(nullptr, 2); },
         "\n!!! Pour l'instance de 'File' : 0 (champ en position 2)\n    on essaie d'affecter ou de récupérer une "
         "valeur dont le type est incompatible."},
        {"BadFileName", [] { BadFileName(nullptr, "in.txt"); },
         "\n!!! Echec lors de l'ouverture du fichier : 0\"\n    de nom physique 'in.txt'.\n    Soit il n'existe pas "
         "sur le disque (répertoire non créé ou mal désigné,...,)\n    soit il y a eu un problème lors de "
         "l'ouverture (permission de lecture, ...)."},
        {"BadFileType", [] { BadFileType(nullptr, 5); },
         "\n!!! Recherche d'une instance d'une sous-classe de 'File' : 0\n    incompatible avec le type de classe "
         "demandé : '5'."},
        {"BadSearchByFileId", [] { BadSearchByFileId(9); },
         "\n!!! Recherche d'une instance de 'File' inexistante, type : '9'."},
        {"VoidRecordInFactualDataFile", [] { VoidRecordInFactualDataFile("f.dat"); },
         "\n!!! Lors de la lecture de 'f.dat'\n    les champs internes recueillant les données du fichier externe "
         "sont vides.\n    Revisiter le code de la fonction ReadNextEnrgt."},
        {"UnspecifiedPath", [] { UnspecifiedPath(4); },
         "\n!!! On tente de lire un fichier de données séquentielles de symbole 4, \n    sans avoir spécifié le "
         "répertoire et le nom simple ou le nom complet du fichier."},
        {"UnspecifiedInPath", [] { UnspecifiedInPath("a.dat"); },
         "\n!!! On affecte un nom simple à un fichier de données ('a.dat'), \n    alors qu'on n'a pas spécifié de "
         "répertoire pour ce fichier\n    (dans le fichier des paramètres de la simulation (IN_DIR <path>)\n    ou "
         "par pCurrentSim->SetInDir(<path>)."},
        {"UnexpectedEndInclude", [] { UnexpectedEndInclude("s.txt"); },
         "\n!!! Rencontre d'une directive de fin d'inclusion (END INCLUDE)\n    dans le fichier 's.txt'\n    alors "
         "qu'aucune directive d'inclusion (INCLUDE) n'a été donnée ailleurs."},
        {"OverSpecificationOnParentClass", [] { OverSpecificationOnParentClass("lathe", "machine"); },
         "\n!!! Tentative de spécification de sortie sur la classe 'lathe'\n    alors qu'une spécification sur la "
         "classe aparentée 'machine'\n    a déjà été faite.!!!"},
        {"BadSyntaxInOSFile", [] { BadSyntaxInOSFile("ligne 3", "mot inattendu"); },
         "\n!!! Erreur lors de la lecture du fichier de spécification des sorties\n!!! ligne 3 : mot inattendu."},
        {"ConnexionFailedToDataBase", [] { ConnexionFailedToDataBase("plant", "bob"); },
         "Postgresql: Impossible d'établir la connexion\n    data base : 'plant'\n    user name : 'bob'"},
        {"InexistantInstance", [] { InexistantInstance("MetaClass::RemoveInstance"); },
         "\n!!! Référence à une instance inexistante dans une opération 'MetaClass::RemoveInstance'.\n    Vérifier "
         "que deux classes ne possèdent pas le même symbole\n    (notamment entre couches génériques et couches "
         "applicatives)."},
        {"NonPositiveStandardDeviation", [] { NonPositiveStandardDeviation("RandomNormalDoubl", -0.5); },
         "!!! RandomNormalDoubl : on manipule un écart-type non positif : -0.5"},
        {"Obsolescence", [] { Obsolescence("SAVE", "2004"); }, "\n!!! 'SAVE' est une obsolescence depuis 2004."},
    };
    for (const OutputReportCase& c : cases) {
        // All rows fail on the same source line, so the trace is what tells which reporter broke.
        SCOPED_TRACE(c.name);
        // For the Obsolescence row this gives the title line with "Obsolescence" between the two
        // runs of equals signs, then "!!! 'SAVE' est une obsolescence depuis 2004." on the next
        // line, then the closing rule and a final line break.
        std::string expected = std::string("\n!!!============== ") + c.name + " ==============" + c.lines +
                               "\n!!!============================\n";
        ZK_EXPECT_FATAL(c.report(), expected);
    }
}

TEST(OutputReportersDeathTest, FileReadNamesTheFullName)
{
    // Both reporters share one wording and differ only in the banner title, so the name selects
    // the call as well as the expected title.
    for (const char* name : {"BadFileRead", "BadReadFile"}) {
        SCOPED_TRACE(name);
        // Stops at the opening bracket: what the reporter prints inside the brackets is not pinned
        // by this test.
        std::string expected = std::string("\n!!!============== ") + name + " ==============\n!!! Fichier : data/a.txt (";
        // The File is built inside the checked statement, next to the call that reads its name.
        // BadFileRead is expected not to return, so BadReadFile is reached only on the pass that
        // carries its name.
        ZK_EXPECT_FATAL(
            {
                File f(3, READ_ACCESS, NEW);
                f.AssignFullName("data/a.txt");
                if (std::string(name) == "BadFileRead")
                    BadFileRead(&f);
                BadReadFile(&f);
            },
            expected);
        // Picks up the message at the closing bracket, which covers the tail that the previous
        // check leaves out. No full name is assigned here, since this part of the text does not
        // contain it.
        ZK_EXPECT_FATAL_REPORT(
            {
                File f(3, READ_ACCESS, NEW);
                BadFileRead(&f);
            }, "BadFileRead",
            ")\n!!! erreur de lecture (fin inattendue, enregistrement erroné ou vide,...).");
    }
}

// Unlike the fatal reporters, this one returns and prints no banner, so its whole output can be
// compared for equality, final line break included.
TEST(OutputReporters, BadSyntaxInDBOSFileIsAWarning)
{
    // With the switch at 0 the warning must print nothing at all, not even an empty line.
    g_ZK_TraceWarnings = 0;
    EXPECT_EQ(zk_test::CaptureStdout([] { BadSyntaxInDBOSFile(); }), "");
    g_ZK_TraceWarnings = 1;
    EXPECT_EQ(zk_test::CaptureStdout([] { BadSyntaxInDBOSFile(); }),
              "\n!!! Erreur lors de la lecture du fichier de spécification des sorties\n!!! Pour l'exportation vers "
              "une base de données, seuls les formats CLOCK et ISO_8601 sont autorisés.\n!!! L'exécution continue "
              "avec l'option CLOCK.\n");
    // The switch is a global, so leaving it at 1 would let warnings through in later tests of the
    // same process.
    g_ZK_TraceWarnings = 0;
}

// The report's accented letters are single ISO-8859-1 bytes, written out here
// as escapes so that the check does not depend on how this file is compiled.
TEST(OutputReportersDeathTest, TextsAreLatin1Bytes)
{
    // A hex escape takes in every hex digit that follows it, so the literal is split where the
    // next letter is one: before the f of "férence" and the d of "dent". The r after \xE9 in
    // "opération" is no hex digit and needs no split. The expected text ends before the report's
    // last line.
    ZK_EXPECT_FATAL(InexistantInstance("MetaClass::RemoveInstance"),
                    zk_test::Banner("InexistantInstance") + "\n!!! R\xE9" "f\xE9rence \xE0 une instance "
                    "inexistante dans une op\xE9ration 'MetaClass::RemoveInstance'.\n    V\xE9rifier que deux "
                    "classes ne poss\xE8" "dent pas le m\xEAme symbole");
}

} // namespace
