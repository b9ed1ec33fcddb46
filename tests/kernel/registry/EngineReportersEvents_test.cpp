/*
 * Checks the French texts that the event and process reporters write, and whether each report ends
 * the run or returns. A shared fixture builds a small simulation, and tables of cases pair a
 * closure that calls one reporter with the text expected from it. Fatal reports are checked as
 * process exits with an exact ending, while warnings are captured in the same process with their
 * global switch off and then on. A last test uses the same processes to check how a method object
 * finds its owner.
 */
#include "kernel/registry/EngineReporters.h"

#include <cstdio>
#include <functional>
#include <string>

#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/engine/StructProcessAction.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "support/Report.h"

namespace {

using zk_test::Address;

using zk_test::kReportEnd;
using zk_test::ReportCase;
using zk_test::ReportStart;

// Two events at clock 40 and three processes: "press" (discrete, working on
// one basic entity), "drill" (discrete, on no entity) and "oven"
// (continuous, class 7).
class EventReporters : public ::testing::Test {
protected:
    // The global simulation is set before any entity, process or event exists, and TearDown
    // removes it last, so it is there for the whole life of the other objects.
    void SetUp() override
    {
        Z_InstallMetaClasses();
        pCurrentSim = new Simulation();
        machine = new BasicEntity();
        press = new DiscreteProcess(3, "press");
        // Only press gets an entity. Drill stays without one so that the warnings can show both
        // forms, a named entity and an unspecified one.
        press->ProcessedEntity(machine);
        drill = new DiscreteProcess(4, "drill");
        oven = new ContinuousProcess(7, "oven");
        // Both events are built with 12 and set to clock 40. The warning about two events of equal
        // date and priority expects these same numbers back, so changing either here means
        // changing the expected texts too.
        arrival = new Event(static_cast<short>(12), "arrival");
        arrival->SetOccurrenceClockTime(40);
        arrival->AddProcessAction(press, EXEC);
        departure = new Event(static_cast<short>(12), "departure");
        departure->SetOccurrenceClockTime(40);
        departure->AddProcessAction(drill, EXEC);
    }
    // Events go before the processes their actions refer to, and machine goes after press, which
    // works on it. The global pointer is cleared at the end so that nothing run later can follow
    // it to the deleted simulation.
    void TearDown() override
    {
        arrival->DeleteInDepth();
        departure->DeleteInDepth();
        press->DeleteInDepth();
        drill->DeleteInDepth();
        oven->DeleteInDepth();
        delete machine;
        delete pCurrentSim;
        pCurrentSim = nullptr;
    }

    BasicEntity* machine = nullptr;
    DiscreteProcess* press = nullptr;
    DiscreteProcess* drill = nullptr;
    ContinuousProcess* oven = nullptr;
    Event* arrival = nullptr;
    Event* departure = nullptr;
};

} // namespace

// The death tests of EventReporters, run apart without leak checking.
using EventReportersDeathTest = EventReporters;

// The suite name comes from the alias and ends in DeathTest, which makes GoogleTest run these
// tests ahead of the ordinary suites. The reporters are called directly, without first bringing
// about the error they describe.
TEST_F(EventReportersDeathTest, EventAndProcessReportsWriteTheirBannerAndLinesAndEndTheRun)
{
    IntEventMethod define(14, "defineNextEventClockTime");
    // Three of the cases below expect this address. The texts are built with the table, before a
    // report runs, so press must stay the same object throughout the test.
    const std::string pressAt = Address(press);
    // The closures capture by reference and must run while this test's locals and the fixture are
    // alive. Texts are compared as written, including double spaces and quote marks. The numbers
    // come from the call or from SetUp: 1.5 lies outside [0 1] and 120 outside [0 99], while the
    // 40 printed beside them is arrival's clock time. The continuous process reports expect the
    // class number 7 instead of the name oven.
    const ReportCase cases[] = {
        {"BadMethodValueType(Event)", [&] { BadMethodValueType(arrival, &define, "exec predicate"); },
         ReportStart("BadMethodValueType") + "\n!!! Erreur de type : opération  'exec predicate'" +
             "\n    sur la méthode 'defineNextEventClockTime' de l'événement arrival:" + Address(arrival)},
        {"BadMethodValueType(Process)", [&] { BadMethodValueType(press, &define, "exec int method"); },
         ReportStart("BadMethodValueType") + "\n!!! Erreur de type : opération  'exec int method'" +
             "\n    sur la méthode 'defineNextEventClockTime\" du processus press:" + pressAt},
        {"UnexpectedProbability", [&] { UnexpectedProbability(arrival, 1.5f); },
         ReportStart("UnexpectedProbability") +
             "\n!!! probabilité d'occurrence incorrecte (non incluse dans [0 1] !!!\n    événement : arrival" +
             "\n    date événement : 40    probabilité affectée : 1.5"},
        {"UnexpectedPriorityDegree", [&] { UnexpectedPriorityDegree(arrival, static_cast<short>(120)); },
         ReportStart("UnexpectedPriorityDegree") +
             "\n!!! degre de priorite incorrect (non inclus dans [0 99] !!!\n    événement : arrival" +
             "\n    date événement : 40      degré affecté : 120"},
        {"UnauthorizedMaxOccurenceClockTime", [&] { UnauthorizedMaxOccurenceClockTime(arrival, 90); },
         ReportStart("UnauthorizedMaxOccurenceClockTime") +
             "\n!!! date au plus tard ingérable car date au plus tôt non fournie !!!\n    événement : arrival" +
             "\n    date au plus tard : 90"},
        {"UnexpectedDelayNextEvent", [&] { UnexpectedDelayNextEvent(arrival, 5); },
         ReportStart("UnexpectedDelayNextEvent") + "\n!!! On spécifie un délai d'occurrence  : 5" +
             "\n    pour un événement supposé autogénéré : arrival,\n    alors qu'aucune méthode " +
             "d'autogénération ne lui est attachée."},
        {"UnspecifiedPredefinedMethod postconsequence", [&] { UnspecifiedPredefinedMethod("postconsequence", arrival); },
         ReportStart("UnspecifiedPredefinedMethod") + "\n!!! Une fonction de post-conséquence n'a pas été attachée à la " +
             "classe d'événement 'arrival',\n    alors qu'une déclaration HasPostConsequence(TRUE) a été faite."},
        {"UnspecifiedPredefinedMethod autogeneration", [&] { UnspecifiedPredefinedMethod("autogeneration", arrival); },
         ReportStart("UnspecifiedPredefinedMethod") + "\n!!! Aucune fonction d'autogénération n'a été attachée à la " +
             "classe d'événement 'arrival',\n    alors qu'une déclaration IsAutoGenerate(TRUE) a été faite."},
        {"UnexpectedAddToListProcessAction", [&] { UnexpectedAddToListProcessAction(arrival, oven, INIT); },
         ReportStart("UnexpectedAddToListProcessAction") + "\n!!! couple (processus action) incorrect !!!" +
             "\n    événement : arrival\n    processus : oven    l'ajout de INIT ne respecte pas l'ordre " +
             "INIT PROCEED STOP"},
        {"UnexpectedInsertInListProcessAction", [&] { UnexpectedInsertInListProcessAction(arrival, oven, PROCEED); },
         ReportStart("UnexpectedInsertInListProcessAction") + "\n!!! couple (processus action) incorrect !!!" +
             "\n    événement : arrival\n    processus : oven\n    une seule action du type suivant est " +
             "autorisée : 3"},
        {"UnfoundProcessInEvent", [&] { UnfoundProcessInEvent(arrival, 9); },
         ReportStart("UnfoundProcessInEvent") + "\n!!! Recherche sans succès d'un processus de classe 9" +
             "\n    pour l'événement '" + arrival->InstanceName() + "'."},
        {"UnAuthorizedDirective", [&] { UnAuthorizedDirective(press, "STOP"); },
         ReportStart("UnAuthorizedDirective") + "\n!!! Directive 'STOP' non autorisée sur le processus  'press'."},
        {"BadProcessedEntityClass", [&] { BadProcessedEntityClass(press, machine); },
         ReportStart("BadProcessedEntityClass") +
             "\n!!! Tentative de désignation de l'entité sur laquelle porterait le processus press (" + pressAt +
             "),\n    alors que la classe de cette entité (basicEntity) n'est pas celle spécifiée (0) pour le " +
             "processus."},
        {"BadProcessedEntitySpec", [&] { BadProcessedEntitySpec(press, 2); },
         ReportStart("BadProcessedEntitySpec") +
             "\n!!! Tentative de spécification de l'entité sur laquelle porterait le processus press (" + pressAt +
             "):\n    - la classe qui définit cette spécification (ZK_ENTITY) n'est pas celle spécifiée (0) " +
             "pour le processus.\n    - le mode n'est pas RETURN_INSTANCES\n    - on demande plus d'une entité "},
        {"InexistantInitializationMethod", [&] { InexistantInitializationMethod(oven); },
         ReportStart("InexistantInitializationMethod") +
             "\n!!! Tentative d'initialisation du processus continu '7'\n    alors qu'aucune méthode n'a été " +
             "affectée pour cela."},
        {"InexistantProceedMethod", [&] { InexistantProceedMethod(oven); },
         ReportStart("InexistantProceedMethod") +
             "\n!!! On va tenter de faire avancer le processus continu '7'\n    alors qu'aucune méthode n'a été " +
             "affectée pour cela."},
        {"InexistantStopMethod", [&] { InexistantStopMethod(oven); },
         ReportStart("InexistantStopMethod") +
             "\n!!! On tente de stopper le processus continu '7'\n    alors qu'aucune méthode n'a été affectée " +
             "pour cela."},
    };
    for (const ReportCase& c : cases) {
        // All cases fail at the same source line, so the trace is what tells which report broke.
        SCOPED_TRACE(c.form);
        // The common ending is added here, so a table entry holds only what is particular to its
        // report.
        ZK_EXPECT_FATAL(c.report(), c.text + kReportEnd);
    }
}

TEST_F(EventReportersDeathTest, UnspecifiedProcessIsTheOneFatalReportWithoutBanner)
{
    // A death test matches only the error stream, hence the redirection before the call. The
    // leading ^ ties the text to the very start of the output; without it, a banner printed in
    // front would go unnoticed.
    EXPECT_EXIT(
        {
            zk_test::StdoutToStderr();
            UnspecifiedProcess(arrival);
        },
        ::testing::ExitedWithCode(1),
        "^" + zk_test::Literal("\n!!! On n'a pas specifié le ou les processus géré(s). !!!"
                               "\n    événement : arrival") +
            zk_test::Literal(kReportEnd));
}

TEST_F(EventReporters, WarningsWriteOnlyUnderTheirSwitchAndReturn)
{
    // SetUp gives machine no name, so the expected text takes whatever name the entity reports.
    const std::string machineName = machine->InstanceName();
    const ReportCase cases[] = {
        {"TwoEventsWithSameDateAndPriority", [&] { TwoEventsWithSameDateAndPriority(departure, arrival, 40); },
         "\n!!!! Attention : les deux événements suivants :\n'arrival' ('press' sur '" + machineName +
             "')\net\n'departure' ('drill' sur <non spécifié>')\n... ont la même priorité (12) et peuvent " +
             "intervenir à la même date (40).\nArbitrairement, le premier (" + Address(departure) +
             ") est supposé intervenir avant le second (" + Address(arrival) + ")."},
        {"UnexpectedVoidListProcessAction", [&] {
             // Arrival and departure each hold an action, so an empty list needs an event of its
             // own. The closure runs twice, once per switch setting, and makes and releases a new
             // event each time. Reaching the release also shows that the warning returned.
             Event* empty = new Event("empty");
             UnexpectedVoidListProcessAction(empty);
             empty->DeleteInDepth();
         },
         "\n!!! La liste de couples (processus action) est vide :\n    événement : empty"},
        {"DoNotHaveProcessedEntity", [&] { DoNotHaveProcessedEntity(drill); },
         "\n!!! Tentative d'accès à l'entité sur laquelle porterait le processus 'drill',\n"
         "    alors qu'elle n'est pas ou plus spécifiée.\n"},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.form);
        // Silence is checked first, then the full text from the same closure, so the switch alone
        // accounts for the difference.
        g_ZK_TraceWarnings = 0;
        EXPECT_EQ(zk_test::CaptureStdout(c.report), "");
        g_ZK_TraceWarnings = 1;
        EXPECT_EQ(zk_test::CaptureStdout(c.report), c.text);
    }
    // The loop leaves this global at 1; resetting it keeps later tests in the same process from
    // printing warnings.
    g_ZK_TraceWarnings = 0;
}

// --- the owner of a process method, by the process's subclass ---

TEST_F(EventReporters, AProcessMethodNamesItsOwnerByTheOwnersSubclass)
{
    // DescribedProcess sets the owner when given an argument and reads it otherwise. With no owner
    // set, all three getters give null.
    VoidProcessMethod m(3, "execProcess");
    EXPECT_EQ(m.DescribedProcess(), nullptr);
    EXPECT_EQ(m.DescribedContinuousProcess(), nullptr);
    EXPECT_EQ(m.DescribedDiscreteProcess(), nullptr);

    m.DescribedProcess(press);
    EXPECT_EQ(m.DescribedProcess(), press);
    EXPECT_EQ(m.DescribedDiscreteProcess(), press);
    EXPECT_EQ(m.DescribedContinuousProcess(), nullptr);

    // The owner is replaced without being cleared first, and the discrete getter must fall back to
    // null.
    m.DescribedProcess(oven);
    EXPECT_EQ(m.DescribedProcess(), oven);
    EXPECT_EQ(m.DescribedContinuousProcess(), oven);
    EXPECT_EQ(m.DescribedDiscreteProcess(), nullptr);

    // The method object is not touched here, yet its answer changes from oven to null: the getter
    // looks at the owner's subclass at the time of reading, and 5 matches neither kind of process.
    oven->Subclass(static_cast<ProcessSubclassId>(5));
    EXPECT_EQ(m.DescribedProcess(), nullptr);
    // Puts the real subclass back so that TearDown deletes oven in the state it was built in.
    oven->Subclass(CONTINUOUS_PROCESS);
}
