/*
 * Checks the wording of the kernel's error reporters and whether a call ends the run or returns.
 * The fixture first puts in place the name tables, a current simulation and one entity, which
 * supply names and addresses for the texts. Tests of fatal reporters pair a closure with its
 * expected text, begun by ReportStart with the reporter's name, and hand both to ZK_EXPECT_FATAL.
 * Warnings return to their caller, so their test captures standard output and compares it under
 * several values of the shared global g_ZK_TraceWarnings.
 */
#include "kernel/registry/EngineReporters.h"

#include <cstdio>
#include <functional>
#include <string>

#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "support/Report.h"

namespace {

using zk_test::Address;

using zk_test::kReportEnd;
using zk_test::ReportCase;
using zk_test::ReportStart;

// The kernel's name tables, a simulation and one basic entity of class 0.
// The reporters about entities with methods read only the BasicEntity part,
// which such an entity starts with, so the basic entity stands for one.
class EngineReporters : public ::testing::Test {
protected:
    // The tables and pCurrentSim are in place before the entity is constructed, so its
    // construction cannot meet them unset. GoogleTest calls this before each test, which gives
    // each one its own simulation and entity.
    void SetUp() override
    {
        Z_InstallMetaClasses();
        pCurrentSim = new Simulation();
        basic = new BasicEntity();
        // The cast yields the same address as basic, which is why texts for reports that receive
        // entity can be built with Address(basic).
        entity = reinterpret_cast<Entity*>(basic);
    }
    // The entity goes first, while pCurrentSim still points to a live simulation. The global
    // outlives the fixture, so it is cleared rather than left pointing to the deleted object.
    void TearDown() override
    {
        delete basic;
        delete pCurrentSim;
        pCurrentSim = nullptr;
    }

    // Owned by the fixture and deleted in TearDown.
    BasicEntity* basic = nullptr;
    // A second pointer to the object that basic owns; deleting it as well would free that object
    // twice.
    Entity* entity = nullptr;
};

} // namespace

// The death tests of EngineReporters, run apart without leak checking.
using EngineReportersDeathTest = EngineReporters;

TEST_F(EngineReportersDeathTest, MethodAndArgumentReportsWriteTheirBannerAndLinesAndEndTheRun)
{
    // These locals must live until the loop below has finished, because the closures hold them by
    // reference and run only there. The number given to a method is its class: monitor, built with
    // 21, is reported as WHEN_SET_INT.
    IntEntityMethod speed(3, "speed");
    VoidEventMethod post(11, "post");
    IntMonitorMethod monitor(21, "whenSetInt");
    DescValueSpecArgument domainArg(37, "candidate");
    const std::string name = basic->InstanceName();
    // The InexistantMethod rows cover three ways of writing the wanted class: 3 gives the name
    // EXEC_PROCESS, -9 gives "classe inconnue", and 75, beyond the name table, gives the bare
    // number. With 3 the entity appears by instance name and its class as ZK_BASIC_ENTITY; in the
    // other two it appears by address, with class number 0.
    const ReportCase cases[] = {
        {"BadMethodValueType(Entity)", [&] { BadMethodValueType(entity, &speed, "exec float method"); },
         ReportStart("BadMethodValueType") + "\n!!! Erreur de type : opération  'exec float method'" +
             "\n    sur la méthode 'speed\" de l'entité basicEntity:" + Address(basic)},
        {"InexistantMethod named", [&] { InexistantMethod(entity, 3, ""); },
         ReportStart("InexistantMethod") + "\n!!! Tentative d'accès à une méthode EXEC_PROCESS sur l'entité '" +
             name + "' de classe ZK_BASIC_ENTITY.\n!!! Une telle méthode n'existe pas pour cette classe."},
        {"InexistantMethod by name", [&] { InexistantMethod(entity, -9, "speed"); },
         ReportStart("InexistantMethod") + "\n!!! Tentative d'accès à une méthode de classe inconnue sur l'entité " +
             Address(basic) + " de classe 0.\n!!! Une telle méthode n'existe pas pour cette classe."},
        {"InexistantMethod beyond the table", [&] { InexistantMethod(entity, 75, ""); },
         ReportStart("InexistantMethod") + "\n!!! Tentative d'accès à une méthode de classe 75 sur l'entité " +
             Address(basic) + " de classe 0.\n!!! Une telle méthode n'existe pas pour cette classe."},
        {"BadMethodTypeWhenAdd", [&] { BadMethodTypeWhenAdd(entity, &post); },
         ReportStart("BadMethodTypeWhenAdd") + "\n!!! Erreur de type : addition aux méthodes de basicEntity: '" +
             name + "'\n    d'une méthode de type d'objet incorrect : post: 'post'."},
        {"InexistantArgument", [&] { InexistantArgument(&monitor, 31); },
         ReportStart("InexistantArgument") +
             "\n!!! Tentative d'accès à un argument de classe CANDIDATEINTVALUE_ARGUMENT\n    sur la méthode " +
             Address(&monitor) + " de classe WHEN_SET_INT.\n    Un tel argument n'existe pas."},
        {"BadArgumentType", [&] { BadArgumentType(14, 33, "get arg value int"); },
         ReportStart("BadArgumentType") + "\n!!! Erreur de type : opération  'get arg value int'" +
             "\n    sur l'argument '14\" de la méthode de symbole de classe 33"},
        {"UnsupportedArgumentType", [&] { UnsupportedArgumentType("VoidMonitorMethod", &domainArg); },
         ReportStart("UnsupportedArgumentType") + "\n!!! Copie de 'VoidMonitorMethod' :" +
             "\n    un argument est d'un type ('P_DESCVALUESPEC')\n    non autorisé pour cette méthode."},
    };
    for (const ReportCase& c : cases) {
        // All rows fail at the same source line, so the trace is what tells which row was running.
        SCOPED_TRACE(c.form);
        // The common ending is added here, so a row holds only the text that belongs to its own
        // reporter.
        ZK_EXPECT_FATAL(c.report(), c.text + kReportEnd);
    }
}

TEST_F(EngineReportersDeathTest, ClockAndSimulationReportsWriteTheirBannerAndLinesAndEndTheRun)
{
    const ReportCase cases[] = {
        {"BadClockValueForTm", [] { BadClockValueForTm(-5); },
         ReportStart("BadClockValueForTm") + "\n!!! On cherche à établir une date calendaire," +
             "\n    avec une valeur d'horloge négative : -5."},
        {"BadClockTimeUnit", [] { BadClockTimeUnit(static_cast<TimeUnit>(7)); },
         ReportStart("BadClockTimeUnit") + "\n!!! L'unité de temps déclarée (7) n'est pas gérée par le système." +
             "\n    Les unités valides sont : SECOND MINUTE HOUR DAY."},
        {"NoSimulatedEntity", [] { NoSimulatedEntity(); },
         ReportStart("NoSimulatedEntity") + "\n!!! On fait référence à l'entité simulée," +
             "\n    alors qu'on n'en a pas encore attaché une à la simulation en cours!!!"},
        {"BadChronometerHandling start", [] { BadChronometerHandling("StartChrono"); },
         ReportStart("BadChronometerHandling") +
             "\n!!! StartChrono : le chronomètre n'a pas été initialisé par InitChrono()."},
        {"BadChronometerHandling close", [] { BadChronometerHandling("CloseChrono"); },
         ReportStart("BadChronometerHandling") +
             "\n!!! CloseChrono : le chronomètre n'a pas été initialisé par InitChrono()."},
        {"BadChronometerHandling pause", [] { BadChronometerHandling("PauseChrono"); },
         ReportStart("BadChronometerHandling") + "\n!!! PauseChrono : le chronomètre n'a pas été initialisé par " +
             "InitChrono() ou n'a pas été lancé par StarChrono()."},
        {"BadChronometerHandling other", [] { BadChronometerHandling("ResetChrono"); },
         ReportStart("BadChronometerHandling") + "\n!!! ResetChrono : le chronomètre n'a pas été initialisé par ???"},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.form);
        ZK_EXPECT_FATAL(c.report(), c.text + kReportEnd);
    }
}

TEST_F(EngineReportersDeathTest, EntitySpecificationReportsNameTheClassByNameOnlyWhenItLiesInTheTable)
{
    // Class 2 is found in the name table and printed as ZK_ENTITY, while 30 and 99 appear as
    // numbers. BadQuantitySpecification also changes its layout: the named form starts with a line
    // break and takes two lines, the numbered form does neither. The quantifier is printed as a
    // number in both.
    const ReportCase cases[] = {
        {"BadQuantitySpecification named", [] { BadQuantitySpecification(2, static_cast<QuantificatorId>(1), 5); },
         ReportStart("BadQuantitySpecification") +
             "\n!!! Tentative de construction d'une spécification d'ensemble d'entités de classe ZK_ENTITY" +
             "\n    avec un effectif incorrect (5) pour le quantificateur 1"},
        {"BadQuantitySpecification number", [] { BadQuantitySpecification(30, static_cast<QuantificatorId>(2), -3); },
         ReportStart("BadQuantitySpecification") +
             "!!! Tentative de construction d'une spécification d'ensemble d'entités de classe 30 avec un "
             "effectif incorrect (-3) pour le quantificateur 2"},
        {"NoReturnInstanceProcedure", [] { NoReturnInstanceProcedure("pallets", 2); },
         ReportStart("NoReturnInstanceProcedure") +
             "\n!!! Une spécification d'ensemble d'entités de classe pallets et visant ZK_ENTITY" +
             "\n    n'a été dotée ni d'un prédicat de sélection ni d'une fonction qui crée une liste d'entité."},
        {"NoInstantiationProcedure", [] { NoInstantiationProcedure("pallets", 99); },
         ReportStart("NoInstantiationProcedure") + "\n!!! Une spécification d'ensemble d'entités de classe pallets et visant 99" +
             "\n    n'a pas été dotée d'une fonction qui crée une entité ou une liste d'entités."},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.form);
        ZK_EXPECT_FATAL(c.report(), c.text + kReportEnd);
    }
}

// Uses the plain fixture and not the death test alias, because these calls must come back for the
// output to be compared.
TEST_F(EngineReporters, WarningsWriteOnlyUnderTheirSwitchAndReturn)
{
    const struct {
        const char* what;
        std::function<void()> call;
        std::string text;
    } cases[] = {
        {"BadDate", [] { BadDate("DateToClockValue", 3, 4, 2001, 5, 6, 7); },
         "\n!!! Erreur dans 'DateToClockValue' : (3 4 2001 5 6 7) :\n"
         "    la date est antérieure à la date de début de la simulation."},
        {"UnfoundProcessForAddingToEvent", [] { UnfoundProcessForAddingToEvent("press", static_cast<ActionType>(1)); },
         "\n!!! Tentative d'ajout d'un couple 'processus/action'\n    à partir du nom de classe (press/1).\n"
         "    Aucun processus n'est encore créé pour cette classe.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The switch is tested for the exact value 1, not for being non-zero: 0 and 2 must both
        // leave the output empty. The same closure runs three times, once per value.
        g_ZK_TraceWarnings = 0;
        EXPECT_EQ(zk_test::CaptureStdout(c.call), "");
        g_ZK_TraceWarnings = 2;
        EXPECT_EQ(zk_test::CaptureStdout(c.call), "");
        g_ZK_TraceWarnings = 1;
        EXPECT_EQ(zk_test::CaptureStdout(c.call), c.text);
    }
    // The switch is a global that outlives the test, and the loop leaves it at 1.
    g_ZK_TraceWarnings = 0;
}

// The report's accented letters are single ISO-8859-1 bytes, written out here
// as escapes so that the check does not depend on how this file is compiled.
TEST_F(EngineReportersDeathTest, TextsAreLatin1Bytes)
{
    // A hex escape takes in as many hex digits as follow it. The literal is therefore split where
    // the next letter is one of a to f, as in "sp\xE9" "cification", since "\xE9c" would be read
    // as a single escape. In "entit\xE9s" no split is needed, because s is not a hex digit.
    ZK_EXPECT_FATAL(NoInstantiationProcedure("pallets", 99),
                    ReportStart("NoInstantiationProcedure") + "\n!!! Une sp\xE9" "cification d'ensemble d'entit\xE9s "
                    "de classe pallets et visant 99\n    n'a pas \xE9t\xE9 dot\xE9" "e d'une fonction qui cr\xE9"
                    "e une entit\xE9 ou une liste d'entit\xE9s." + kReportEnd);
}
