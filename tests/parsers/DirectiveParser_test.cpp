// The directive file: good files post the events of the direct calls; an
// action makes its own process unless it names a declared one; data-file
// names; refused events, warned of under "-Warn"; each malformed statement
// ends the run at its line.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/CoreContinuousProcess.h"
#include "kernel/engine/CoreDiscreteProcess.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Process.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/LexicalInputFile.h"
#include "kernel/io/ParserFunction.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/EntityLookup.h"
#include "parsers/Parsers.h"
#include "support/PlantModel.h"
#include "support/Report.h"
#include "support/ScratchDir.h"

namespace directive_parser_test {

// The agenda as text, event by event in agenda order: class, clock, degree,
// probability, then each pair as action, process class, process number (in
// order of first appearance, so a shared process shows the same number) and
// entity.
std::string DescribeAgenda()
{
    std::string s;
    // Processes are numbered by address, in order of first appearance, so the text holds no
    // pointer and two separately built agendas can be compared. A process shared by two events
    // prints one number in both, while two processes of the same class print different ones.
    std::map<Process*, int> numbers;
    Liste<Event*> agenda = pCurrentSim->AgendaEvents();
    for (Cell<Event*>* c = agenda.headCell(); c != nullptr; c = c->GetNextCell()) {
        Event* e = c->GetItem();
        char head[128];
        // The probability is rounded to two decimals, so 0.996 would print as 1.00, and snprintf
        // cuts a head that does not fit its 128 bytes.
        snprintf(head, sizeof head, "%s t=%d p=%d prob=%.2f", e->ClassName(), e->OccurrenceClockTime(),
                 e->PriorityDegree(), e->GetOccurrenceProbability());
        s += head;
        Tableau<StructProcessAction*> pairs = e->ListpProcessAction();
        for (int j = 0; j < pairs.size(); ++j) {
            Process* p = pairs[j]->process;
            if (!numbers.count(p)) {
                // The size is read in its own statement, before numbers[p] inserts the key, so the
                // first process gets 0 + 1 = 1 and the count never includes the process being
                // added.
                int n = static_cast<int>(numbers.size()) + 1;
                numbers[p] = n;
            }
            // The entity is asked for only when the process has one. Otherwise the " on " part is
            // left out and the pair ends at the process number.
            BasicEntity* on = p->HasProcessedEntity() ? p->ProcessedEntity() : nullptr;
            s += std::string(" | ") + StringActionType(pairs[j]->action) + " " + p->ClassName() + "#" +
                 std::to_string(numbers[p]) + (on ? std::string(" on ") + on->InstanceName() : "");
        }
        s += "\n";
    }
    return s;
}

// The plant model is installed once for a suite, while each test gets its own Plant, and with it
// an agenda that earlier tests have not filled. The death tests use this same class under another
// name, so googletest counts them as a second suite and installs and removes the model again for
// them.
class DirectiveParser : public ::testing::Test {
protected:
    static void SetUpTestSuite() { zk_test::InstallPlantModel(); }
    static void TearDownTestSuite() { zk_test::RemovePlantModel(); }
    void SetUp() override
    {
        // The time zone is fixed before the Plant is built, so that calendar dates turn into the
        // same clock on every machine. The tzset call makes the C library take up the new value.
        setenv("TZ", "UTC0", 1);
        tzset();
        plant = new zk_test::Plant();
    }
    // Deletes whatever plant points to by then. A test may replace the Plant, provided that it
    // deletes the old one and leaves a live one, or null, in the field.
    void TearDown() override { delete plant; }
    BasicEntity* Named(const char* n) { return GetNamedEntity(n); }
    zk_test::Plant* plant = nullptr;
    zk_test::ScratchDir dir;
};

// Parses the files and keeps the agenda as text, then builds the same events by direct calls on a
// new Plant and compares the two texts. The literal at the end catches a mistake that both ways
// would share.
TEST_F(DirectiveParser, AFileGivesTheEventsOfTheDirectCalls)
{
    dir.Write("plant.dir", "# the feeder of lathe1, started and stopped by two events\n"
                           "PROCESS feed feeder ON lathe1\n"
                           "EVENT event\n"
                           "  AT 1 JAN 2024 08:00:00\n"
                           "  PRIORITY 10\n"
                           "  ACTION INIT feed\n"
                           "  ACTION EXEC machining ON lathe1\n"
                           "  ACTION PROCEED feed\n"
                           "END\n"
                           "INCLUDE more/stop.dir\n");
    // STOP feed uses a process declared in the including file, so declared names must still be
    // known inside an INCLUDE. This event gives no PRIORITY, which shows the default degree of 99.
    dir.Write("more/stop.dir", "EVENT breakdown\n  CLOCK 600\n  PROBABILITY 1\n  ACTION STOP feed\n"
                               "  ACTION EXEC machining ON drill1\nEND\n");
    ParseDirectiveFile(dir.Path("plant.dir").c_str());
    std::string parsed = DescribeAgenda();
    // The parsed agenda survives only as text, because its plant goes here. The new Plant starts
    // with an empty agenda, without which the events built below would be added to the parsed
    // ones.
    delete plant;
    plant = new zk_test::Plant();

    Process* feed = zk_test::PlantProcessFactory(const_cast<char*>("feeder"));
    feed->ProcessedEntity(Named("lathe1"));
    Event* first = zk_test::PlantEventFactory(const_cast<char*>("event"));
    // 08:00 on the first day gives clock 480, that is 8 hours of 60 minutes, since the simulation
    // starts at midnight.
    first->SetOccurrenceDate(1, 1, 2024, 8, 0, 0);
    first->SetPriorityDegree(10);
    first->AddProcessAction(feed, INIT);
    Process* machining = zk_test::PlantProcessFactory(const_cast<char*>("machining"));
    machining->ProcessedEntity(Named("lathe1"));
    first->AddProcessAction(machining, EXEC);
    // The same feed pointer is passed for INIT, PROCEED and, in the second event, STOP. That is
    // why every feeder in the expected text is #1, whereas the two machining processes are #2 and
    // #3.
    first->AddProcessAction(feed, PROCEED);
    // An accepted event answers 1. ASSERT stops here on a refusal, as the comparison below would
    // then mean nothing.
    ASSERT_EQ(pCurrentSim->InsertInAgendaEvents(first), 1);
    Event* second = zk_test::PlantEventFactory(const_cast<char*>("breakdown"));
    second->SetOccurrenceClockTime(600);
    second->AddProcessAction(feed, STOP);
    Process* drilling = zk_test::PlantProcessFactory(const_cast<char*>("machining"));
    drilling->ProcessedEntity(Named("drill1"));
    second->AddProcessAction(drilling, EXEC);
    ASSERT_EQ(pCurrentSim->InsertInAgendaEvents(second), 1);
    EXPECT_EQ(parsed, DescribeAgenda());
    EXPECT_EQ(parsed, "event t=480 p=10 prob=1.00 | INIT feeder#1 on lathe1 | EXEC machining#2 on lathe1 | PROCEED "
                      "feeder#1 on lathe1\n"
                      "breakdown t=600 p=99 prob=1.00 | STOP feeder#1 on lathe1 | EXEC machining#3 on drill1\n");
}

TEST_F(DirectiveParser, AnActionByClassMakesItsOwnProcess)
{
    // A machining process already works for lathe1: the action on drill1
    // gets a new one and leaves lathe1's alone.
    Process* lathes = zk_test::PlantProcessFactory(const_cast<char*>("machining"));
    lathes->ProcessedEntity(Named("lathe1"));
    // The count is read after lathes is made, so the difference checked below covers only the
    // processes made by the parser: one for each ACTION line, hence + 2.
    int processes = Process::mInstanceNumber;
    ParseDirectiveFile(dir.Write("d.dir", "EVENT event\n ACTION EXEC machining ON drill1\nEND\n"
                                          "EVENT event\n ACTION EXEC machining ON lathe2\nEND\n")
                           .c_str());
    EXPECT_EQ(Process::mInstanceNumber, processes + 2);
    EXPECT_EQ(lathes->ProcessedEntity(), Named("lathe1"));
    EXPECT_EQ(DescribeAgenda(), "event t=0 p=99 prob=1.00 | EXEC machining#1 on drill1\n"
                                "event t=0 p=99 prob=1.00 | EXEC machining#2 on lathe2\n");
}

// A simple name is kept apart from its directory: the path is the input directory, "data/", and
// the full name stays empty. A name with a directory of its own, such as /abs/orders.txt, goes
// whole into the full name and leaves the path empty. FILE is accepted on a PROCESS line as well
// as on an ACTION that names a class.
TEST_F(DirectiveParser, DataFileNames)
{
    ParseDirectiveFile(dir.Write("d.dir", "PROCESS rates readSequentialDataFileProcess FILE 7 rates.txt\n"
                                          "PROCESS orders initFactualDataFileReadingProcess FILE 8 /abs/orders.txt\n"
                                          "EVENT event\n ACTION INIT rates\n ACTION EXEC orders\n"
                                          " ACTION EXEC readFactualDataRecordProcess FILE 9 records.txt\nEND\n")
                           .c_str());
    // Must hold before front() is called below, since an empty agenda has no first event.
    ASSERT_EQ(pCurrentSim->AgendaEventSize(), 1);
    Tableau<StructProcessAction*> pairs = pCurrentSim->AgendaEvents().front()->ListpProcessAction();
    // The pairs follow the ACTION lines: rates, orders, then records. The static_casts check
    // nothing at run time, so reordering the actions in the file text means reordering these
    // indexes too.
    auto* rates = static_cast<ReadSequentialDataFileProcess*>(pairs[0]->process);
    EXPECT_EQ(rates->FileClassId(), 7);
    EXPECT_STREQ(rates->GetFilePath(), "data/");
    EXPECT_STREQ(rates->GetFileSimpleName(), "rates.txt");
    EXPECT_STREQ(rates->GetFileFullName(), "");
    auto* orders = static_cast<InitFactualDataFileReadingProcess*>(pairs[1]->process);
    EXPECT_EQ(orders->FileClassId(), 8);
    EXPECT_STREQ(orders->GetFilePath(), "");
    EXPECT_STREQ(orders->GetFileFullName(), "/abs/orders.txt");
    auto* records = static_cast<ReadFactualDataRecordProcess*>(pairs[2]->process);
    EXPECT_TRUE(static_cast<DiscreteProcess*>(pairs[2]->process)->IsReadSDRec());
    EXPECT_EQ(records->FileClassId(), 9);
    EXPECT_STREQ(records->GetFilePath(), "data/");
    EXPECT_STREQ(records->GetFileSimpleName(), "records.txt");
}

TEST_F(DirectiveParser, ARefusedEventIsDeletedInDepthAndTraced)
{
    pCurrentSim->SetEndClock(100);
    // These counters are static and run on from one test to the next, so the test compares
    // differences and not absolute values.
    int events = Event::_nbDest, methods = Method::getNbDest();
    std::string path = dir.Write("d.dir", "EVENT event\n CLOCK 200\n ACTION EXEC machining ON lathe1\nEND\n");
    // The trace flag is global. It is raised only around the captured call and put back to 0, or
    // later tests that compare standard output would see traces as well.
    g_ZK_TraceParsingD = 1;
    std::string out = zk_test::CaptureStdout([&] { ParseDirectiveFile(path.c_str()); });
    g_ZK_TraceParsingD = 0;
    // One rule closes the file's heading and another opens the event's part, which is why two
    // stand side by side in the expected text.
    const std::string rule = "\n" + std::string(75, '-') + "\n";
    EXPECT_EQ(out, rule + "Fichier des directives \"" + path + "\"" + rule + rule +
                       "événement \"event\"\n  horloge 200\n  EXEC \"machining\"\n  refusé par l'agenda (horloge 200, "
                       "fin 100) : supprimé" +
                       rule);
    EXPECT_EQ(pCurrentSim->AgendaEventSize(), 0);
    EXPECT_EQ(Event::_nbDest, events + 1);
    // Only an increase is asked for, so the test does not depend on how many methods a machining
    // process owns.
    EXPECT_GT(Method::getNbDest(), methods); // with its methods
}

TEST_F(DirectiveParser, ARefusedEventIsWarnedOfAtItsEndUnderWarn)
{
    pCurrentSim->SetEndClock(100);
    std::string late = "EVENT event\n CLOCK 200\n ACTION EXEC machining ON lathe2\nEND\n";
    // The same refused event is first parsed with the flag down and must print nothing: the
    // refusal is silent unless asked for.
    std::string quiet = zk_test::CaptureStdout([&] { ParseDirectiveFile(dir.Write("quiet.dir", late).c_str()); });
    std::string path = dir.Write("d.dir", "EVENT event\n CLOCK 100\n ACTION EXEC machining ON lathe1\nEND\n" + late);
    g_ZK_TraceWarnings = 1;
    std::string warned = zk_test::CaptureStdout([&] { ParseDirectiveFile(path.c_str()); });
    g_ZK_TraceWarnings = 0;
    EXPECT_EQ(quiet, "");
    EXPECT_EQ(warned, "\n" + path +
                          ":8: avertissement : l'événement \"event\" est refusé par l'agenda (horloge 200, fin 100) "
                          ": supprimé\n");
    EXPECT_EQ(DescribeAgenda(), "event t=100 p=99 prob=1.00 | EXEC machining#1 on lathe1\n");
}

TEST_F(DirectiveParser, TheCoreAnswersItsDiagnostic)
{
    static const char text[] = "EVENT event\n ACTION EXEC machining ON nobody\nEND\n";
    // The size leaves out the terminating null character, which would otherwise be read as part of
    // the file. Casting away const is harmless because the stream is opened for reading only.
    FILE* in = fmemopen(const_cast<char*>(text), sizeof text - 1, "r");
    LexicalInputFile file;
    // No file of this name is opened, as the text comes from the stream. The name only serves as
    // the prefix of the diagnostic.
    file.AssignFullName("memory.dir");
    // This entry point returns the error as a value where ParseDirectiveFile ends the run, so the
    // test can go on and look at the agenda. The stream remains the caller's to close.
    zk_parse::Diagnostic d = zk_parse::ReadDirectiveFile(&file, in);
    fclose(in);
    EXPECT_EQ(d.Text(), "memory.dir:2: entité inconnue \"nobody\"");
    // The error comes before END, so the half-read event must not have reached the agenda.
    EXPECT_EQ(pCurrentSim->AgendaEventSize(), 0);
}

using DirectiveParserDeathTest = DirectiveParser;

// The alias gives the suite a name ending in DeathTest, which googletest runs ahead of the other
// suites, while keeping the same fixture.
TEST_F(DirectiveParserDeathTest, MalformedStatementsNameTheirLine)
{
    struct Case {
        std::string text;
        std::string error; // after "path:"
    } cases[] = {
        {"POST event\n", "1: instruction inconnue \"POST\" hors d'un bloc EVENT (PROCESS, EVENT, INCLUDE)"},
        {"END\n", "1: instruction inconnue \"END\" hors d'un bloc EVENT (PROCESS, EVENT, INCLUDE)"},
        {"PROCESS p\n", "1: PROCESS attend un nom et une classe de processus"},
        {"PROCESS p feeder\nPROCESS p mover\n", "2: processus \"p\" déjà déclaré"},
        {"PROCESS p welding\n", "1: classe de processus inconnue de la fabrique : \"welding\""},
        {"PROCESS p feeder ON\n",
         "1: après la classe du processus, seuls ON <entité> et FILE <classe> <fichier> sont permis"},
        {"PROCESS p feeder ON lathe1 ON lathe2\n",
         "1: après la classe du processus, seuls ON <entité> et FILE <classe> <fichier> sont permis"},
        {"PROCESS p feeder ON lathe9\n", "1: entité inconnue \"lathe9\""},
        {"PROCESS p feeder ON store1\n",
         "1: l'entité \"store1\" n'est pas de la classe traitée par le processus \"feeder\""},
        {"PROCESS p feeder FILE 7 rates.txt\n",
         "1: FILE : le processus \"feeder\" ne lit pas de fichier de données"},
        {"PROCESS p readSequentialDataFileProcess FILE seven rates.txt\n",
         "1: FILE : classe de fichier : entier attendu au lieu de \"seven\""},
        {"EVENT\n", "1: EVENT attend une classe d'événement"},
        {"EVENT party\n", "1: classe d'événement inconnue de la fabrique : \"party\""},
        {"EVENT event\n PROCESS p feeder\nEND\n",
         "2: instruction inconnue \"PROCESS\" dans un bloc EVENT (AT, CLOCK, PRIORITY, PROBABILITY, RECORDED, "
         "ACTION, END)"},
        {"EVENT event\n AT 31 DEC 2023 23:59:59\n", "2: date antérieure au début de la simulation"},
        {"EVENT event\n AT 1 JAN 2024 x\n", "2: mots en trop après la date"},
        {"EVENT event\n CLOCK -1\n", "2: l'horloge doit être positive ou nulle"},
        {"EVENT event\n PRIORITY 100\n", "2: degré de priorité hors de 0..99"},
        {"EVENT event\n PROBABILITY 1.5\n", "2: probabilité hors de 0..1"},
        {"EVENT event\n RECORDED 2\n", "2: RECORDED attend 0 ou 1"},
        {"EVENT event\n RECORDED 1\n",
         "2: RECORDED 1 : aucune spécification de sortie pour la classe d'événement \"event\""},
        {"EVENT event\n ACTION RUN machining\n", "2: action inconnue \"RUN\" (INIT, EXEC, STOP, PROCEED)"},
        {"EVENT event\n ACTION EXEC\n", "2: ACTION attend une action (INIT, EXEC, STOP, PROCEED) et un processus"},
        {"EVENT event\n ACTION STOP machining\n",
         "2: STOP sur le processus ponctuel \"machining\" : seul un processus continu s'arrête ou avance"},
        {"PROCESS f feeder\nEVENT event\n ACTION STOP f\n ACTION INIT f\n",
         "4: action avant une action qui la suit sur le même processus (ordre INIT EXEC STOP PROCEED)"},
        {"PROCESS f feeder\nEVENT event\n ACTION PROCEED f\n ACTION PROCEED f\n",
         "4: PROCEED deux fois de suite sur le même processus"},
        {"EVENT event\n ACTION INIT mover\n ACTION INIT feeder\n",
         "3: processus continu de pas plus petit que celui de l'action précédente de même type"},
        {"PROCESS f feeder\nEVENT event\n ACTION INIT f ON lathe1\n",
         "3: ON et FILE se donnent à la déclaration du processus \"f\""},
        {"EVENT event\n ACTION EXEC machining\nEND now\n", "3: mots en trop après END"},
        {"EVENT event\nEND\n", "2: EVENT sans ACTION"},
        {"\nEVENT event\n ACTION EXEC machining\n", "2: EVENT sans END"},
    };
    for (const Case& c : cases) {
        // The cases share one file name and one check, so the trace of the text is what tells
        // which case failed.
        SCOPED_TRACE(c.text);
        std::string path = dir.Write("bad.dir", c.text);
        ZK_EXPECT_FATAL(ParseDirectiveFile(path.c_str()), path + ":" + c.error + "\n");
    }
}

TEST_F(DirectiveParserDeathTest, ASimpleDataFileNameWithoutInputDirectoryIsUnspecifiedInPath)
{
    // With no input directory, a simple name has nothing to be resolved against. Two messages are
    // expected in order: the parser's own, with file and line, then the kernel's UnspecifiedInPath
    // report.
    pCurrentSim->SetInDir("");
    std::string path = dir.Write("d.dir", "PROCESS r readSequentialDataFileProcess FILE 7 rates.txt\n");
    ZK_EXPECT_FATAL(ParseDirectiveFile(path.c_str()),
                    path + ":1: FILE : nom simple \"rates.txt\" sans répertoire d'entrée (IN_DIR)\n\n!!!============== "
                           "UnspecifiedInPath ==============\n!!! On affecte un nom simple à un fichier de données "
                           "('rates.txt')");
}

} // namespace directive_parser_test
