// The workshop read from its input files (examples/workshop_files): the
// base files give the dates of the workshop built in code and the golden
// event and job series; the goals variant keeps them and evaluates each
// alternative by the Choquet integral (golden lines); a malformed line of the
// layer's directive file ends the run with its place and status 1.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/FactoryExample.h"
#include "support/LayerResults.h"
#include "support/Report.h"
#include "support/TempDir.h"

namespace workshop_files_test {

using zk_test::ChoquetLines;
using zk_test::ProgramRun;
using zk_test::ReadFile;

const std::string kProgram = ZK_WORKSHOP_FILES_PROGRAM;
const std::vector<std::string> kFiles = {"workshop.param", "workshop.simu", "workshop.os", "workshop.str",
                                         "workshop.dir"};

class WorkshopFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(zk_test::CopyExampleModel("workshop_files", mDir.Path()));
    }

    // The run on the base files, or with directives the kernel's directive
    // file of that name (and so the layer's file of the same stem) and
    // structure the structure file.
    ProgramRun Run(const std::vector<std::string>& options = {}, bool leakChecks = true,
                   const std::string& directives = "workshop.dir", const std::string& structure = "workshop.str")
    {
        std::vector<std::string> args = kFiles;
        args.back() = directives;
        args[3] = structure;
        args.insert(args.end(), options.begin(), options.end());
        return zk_test::RunInDirectory(mDir.Path(), kProgram, args, leakChecks);
    }
    std::string Path(const std::string& file) const { return mDir.Path() + file; }
    // Puts text at the head of file, so that its first line is line 1.
    void Prepend(const std::string& file, const std::string& text)
    {
        std::string old = ReadFile(Path(file));
        std::ofstream(Path(file), std::ios::binary | std::ios::trunc) << text << old;
    }

    zk_test::TempDir mDir;
};

TEST_F(WorkshopFiles, TheBaseFilesGiveTheCodeBuiltWorkshopsDatesAndTheGoldenSeries)
{
    ProgramRun run = Run();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    std::string golden = zk_test::TestPath("examples/golden_workshop_files/");
    EXPECT_EQ(zk_test::WorkshopDates(run.out), ReadFile(golden + "dates.txt")) << run.out;
    for (const char* file : {"events.txt", "jobs.txt"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(ReadFile(Path(std::string("results/") + file)), ReadFile(golden + file));
    }
}

// M2 is immobilised at 1 and repaired at 3: J2's step at 1 is dropped, J2
// gets no allocation while M2 is down and goes on from 1/3 at 3; J1 keeps its
// dates. Each resource event asks for a decision at its date (the "QZV" line).
TEST_F(WorkshopFiles, ABreakdownOfM2DelaysJ2ByTheRepairTime)
{
    ProgramRun run = Run({}, true, "breakdown.dir");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::string golden = zk_test::TestPath("examples/golden_workshop_files/breakdown_");
    EXPECT_EQ(zk_test::WorkshopDates(run.out), ReadFile(golden + "dates.txt")) << run.out;
    EXPECT_EQ(zk_test::LinesStartingWith(run.out, "QZV"),
              std::vector<std::string>(2, "QZV Event_PostConseq 130527"));
    for (const char* file : {"events.txt", "jobs.txt"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(ReadFile(Path(std::string("results/") + file)), ReadFile(golden + file));
    }
}

// A resource event's resource is looked for in the blocks' pools once the
// whole file is read: the breakdown given ahead of the statements that fill
// the pool (before the INCLUDE of the workshop) runs as the breakdown does;
// with M2 left out of the pool, the event is refused at its EVENT line.
TEST_F(WorkshopFiles, AResourceEventFindsItsPoolAtTheEndOfTheFile)
{
    const std::string event = "EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M2\n  NEXT 1.0 2 2\nEND\n";
    const std::string workshop = ReadFile(Path("workshop.layer"));
    const std::string pool = "ELEMENTS pool M1 M2 W1 W2\n";
    std::string withoutM2 = workshop;
    ASSERT_NE(withoutM2.find(pool), std::string::npos);
    withoutM2.replace(withoutM2.find(pool), pool.size(), "ELEMENTS pool M1 W1 W2\n");
    struct Case {
        const char* what;
        std::string breakdown; // breakdown.layer
        std::string workshop;  // workshop.layer, which it includes
        int status;
        std::string err;
    };
    const Case cases[] = {
        {"the event first", event + "INCLUDE \"workshop.layer\"\n", workshop, 0, ""},
        {"M2 in no pool", ReadFile(Path("breakdown.layer")), withoutM2, 1,
         "breakdown.layer:5: la ressource \"M2\" de l'événement \"resourceImmobilizationEvent\" n'est dans le pool "
         "d'aucun bloc : aucun bloc ne décide à sa date\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(Path("breakdown.layer"), std::ios::binary | std::ios::trunc) << c.breakdown;
        std::ofstream(Path("workshop.layer"), std::ios::binary | std::ios::trunc) << c.workshop;
        ProgramRun run = Run({}, c.status == 0, "breakdown.dir");
        ASSERT_EQ(run.status, c.status) << run.out << run.err;
        EXPECT_EQ(run.err, c.err);
        if (c.status == 0) {
            EXPECT_EQ(zk_test::WorkshopDates(run.out),
                      ReadFile(zk_test::TestPath("examples/golden_workshop_files/breakdown_dates.txt")));
        }
    }
}

// The base files without their end clock: the run goes on as long as the
// plan does.
class WorkshopFilesWithoutEnd : public WorkshopFiles {
protected:
    void SetUp() override
    {
        WorkshopFiles::SetUp();
        std::istringstream lines(ReadFile(Path("workshop.simu")));
        std::string line, kept;
        while (std::getline(lines, line))
            if (line.rfind("END", 0) != 0)
                kept += line + "\n";
        std::ofstream(Path("workshop.simu"), std::ios::binary | std::ios::trunc) << kept;
    }
    // The run on the base files under a time limit (status 124 past it).
    ProgramRun RunLimited(const std::vector<std::string>& options, const std::string& directives = "workshop.dir")
    {
        std::vector<std::string> args = {"20", kProgram};
        args.insert(args.end(), kFiles.begin(), kFiles.end());
        args.back() = directives;
        args.insert(args.end(), options.begin(), options.end());
        return zk_test::RunInDirectory(mDir.Path(), "/usr/bin/timeout", args, false);
    }
};

const char* const kPlanFailureBanner = "\n!!!============== PlanFailure ==============\n";

// With a bound of 0 or below on the activity sets, every alternative loses
// all its singles before the allocation: nothing is ever started. Without
// an end clock the plan fails at the second decision (at 1) that finds
// nothing to do with nothing else pending, and the events and the series
// recorded until then are written.
TEST_F(WorkshopFilesWithoutEnd, APlanThatNothingCanMoveFailsAtItsSecondIdleDecision)
{
    const std::string events = "updateSituationEvent \t0\nmakeInstructionListEvent \t0\nactInstructionListEvent \t0\n"
                               "updateSituationEvent \t1\nmakeInstructionListEvent \t1\n";
    for (const char* bound : {"0", "-3"}) {
        SCOPED_TRACE(bound);
        ProgramRun run = RunLimited({"-ActSet", bound});
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find(zk_test::PlanFailureOn("1 2[", "jobs")), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(zk_test::kStalledCause), std::string::npos) << run.out;
        EXPECT_EQ(ReadFile(Path("results/events.txt")), events);
        EXPECT_EQ(zk_test::LinesStartingWith(ReadFile(Path("results/jobs.txt")), "cut"),
                  (std::vector<std::string>{"cut1             \t0\t0\t-9\tOPEN",
                                            "cut2             \t0\t0\t-9\tOPEN"}));
    }
}

// Plans that wait, with nothing started meanwhile, are not failed: the
// base plan and the breakdown (the end clock played no part in them), and
// both machines down from 0 to 4, when only their repair is pending.
TEST_F(WorkshopFilesWithoutEnd, APlanWaitingForAnEventIsNotFailed)
{
    std::ofstream(Path("repair.dir")) << ReadFile(Path("breakdown.dir"));
    std::ofstream(Path("repair.layer")) << ReadFile(Path("workshop.layer"))
                                        << "EVENT resourceImmobilizationEvent\n  CLOCK 0\n  RESOURCE M1\n"
                                           "  NEXT 1.0 4 4\nEND\n"
                                           "EVENT resourceImmobilizationEvent\n  CLOCK 0\n  RESOURCE M2\n"
                                           "  NEXT 1.0 4 4\nEND\n";
    std::string golden = zk_test::TestPath("examples/golden_workshop_files/");
    struct Case {
        const char* directives;
        std::string dates;
    };
    const Case cases[] = {
        {"workshop.dir", ReadFile(golden + "dates.txt")},
        {"breakdown.dir", ReadFile(golden + "breakdown_dates.txt")},
        {"repair.dir", "t = 10\ncut1 [0, 5]\nweld1 [6, 7]\ncut2 [0, 6]\nweld2 [7, 9]\njobs CLOSED\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directives);
        ProgramRun run = RunLimited({}, c.directives);
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(zk_test::WorkshopDates(run.out), c.dates) << run.out;
    }
}

// Runs without an end clock that nothing can move any more end by
// themselves. A plan that holds a relation adding no method of its own
// (job2 made optional) fails as stalled under "-ActSet 0"; so does a plan
// whose M1 is out for good (its one-slot timetable has passed at 1, once
// J2 is done), and one whose every candidate a condition refuses, beside a
// timetable attached to nothing. Near the largest clock the update-situation
// event has no successor past it: the run ends there with the plan as it
// is, and a plan failure there gives the largest clock as both ends of its
// window.
TEST_F(WorkshopFilesWithoutEnd, RunsThatNothingMovesAnyMoreEndByThemselves)
{
    struct Edit {
        const char* file;
        const char* from; // "": the text goes at the end
        const char* to;
    };
    struct Case {
        const char* label;
        std::vector<Edit> edits;
        std::vector<std::string> options;
        int status;
        std::vector<std::string> texts; // each found in the output
    };
    const char* const timetable = "NEW recurrentAvailabilityTimetable M1hours\n"
                                  "  ELEMENT availabilityTimeSlot morning\n"
                                  "    SET begDate INT 0\n"
                                  "    SET endDate INT 1\n"
                                  "  END\n"
                                  "END\n";
    const std::string failure = std::string(kPlanFailureBanner) + "!!! t:[";
    const std::string onJobs = " : \xc3\xa9" "chec du plan sur l'activit\xc3\xa9 jobs (";
    const Case cases[] = {
        {"job2 optional",
         {{"workshop.str", "    ELEMENT activityBefore job2\n",
           "    ELEMENT activityOptional maybe2\n    ELEMENT activityBefore job2\n"},
          {"workshop.str", "    END\n  END\n  COMPONENT simpleResourcePool",
           "    END\n    END\n  END\n  COMPONENT simpleResourcePool"}},
         {"-ActSet", "0"},
         1,
         {failure + "1 2[" + onJobs, zk_test::kStalledCause}},
        {"M1 out for good",
         {{"workshop.str", "", timetable}, {"workshop.layer", "", "TIMETABLE M1hours M1\n"}},
         {},
         1,
         {failure + "7 8[" + onJobs, zk_test::kStalledCause}},
        {"every candidate refused, a timetable attached to nothing",
         {{"workshop.str", "", timetable},
          {"workshop.layer", "READY jobs\n",
           "CONDITION never SHARING singleTool\n  COUNT singleWorker > 0\nEND\nREADY jobs\n"}},
         {},
         1,
         {failure + "1 2[" + onJobs, zk_test::kStalledCause}},
        {"the largest clock reached",
         {{"workshop.layer", "  CLOCK 0\n", "  CLOCK 2147483645\n"}},
         {},
         0,
         {"\nt = 2147483647\ncut1 [2147483645, 2147483646]\nweld1 [2147483647, -9]\n"
          "cut2 [2147483645, 2147483647]\nweld2 [-9, -9]\njobs IN_COURSE\n"}},
        {"a plan failure at the largest clock",
         {{"workshop.layer", "  CLOCK 0\n", "  CLOCK 2147483646\n"}},
         {"-ActSet", "0"},
         1,
         {failure + "2147483647 2147483647[" + onJobs, "cause : activit\xc3\xa9 plus jamais op\xc3\xa9rable\n"}},
    };
    const std::string structure = ReadFile(Path("workshop.str"));
    const std::string layer = ReadFile(Path("workshop.layer"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string texts[] = {structure, layer};
        for (const Edit& e : c.edits) {
            std::string& text = texts[std::string(e.file) == "workshop.str" ? 0 : 1];
            size_t at = *e.from == '\0' ? text.size() : text.find(e.from);
            ASSERT_NE(at, std::string::npos) << e.from;
            text.replace(at, std::string(e.from).size(), e.to);
        }
        std::ofstream(Path("workshop.str"), std::ios::binary | std::ios::trunc) << texts[0];
        std::ofstream(Path("workshop.layer"), std::ios::binary | std::ios::trunc) << texts[1];
        ProgramRun run = RunLimited(c.options);
        EXPECT_EQ(run.status, c.status) << run.out;
        for (const std::string& text : c.texts)
            EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
    }
}

// A plan failure writes the outputs recorded so far, as the end of a run
// does: with the end clock at 60, the plan that -ActSet 0 leaves without
// work fails there, after 61 update passes.
TEST_F(WorkshopFiles, APlanFailureWritesTheOutputsRecordedSoFar)
{
    ProgramRun run = Run({"-ActSet", "0"}, false);
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find(std::string(kPlanFailureBanner) + "!!! t:[60 61[ : "), std::string::npos) << run.out;
    std::string events = ReadFile(Path("results/events.txt"));
    EXPECT_EQ(zk_test::LinesStartingWith(events, "updateSituationEvent").size(), 61u) << events;
    EXPECT_EQ(zk_test::LinesStartingWith(events, "actInstructionListEvent").size(), 60u) << events;
    EXPECT_EQ(zk_test::LinesStartingWith(ReadFile(Path("results/jobs.txt")), "cut").size(), 2u);
}

// A target per step on the shop's counter of finished steps, with the final
// lattice: one consistent alternative per decision, so the base dates and
// series; the evaluation of each alternative is golden.
TEST_F(WorkshopFiles, GoalsOnTheShopCounterKeepTheBaseDatesAndGiveTheGoldenChoquetLines)
{
    ProgramRun run = Run({}, true, "goals.dir", "goals.str");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    std::string golden = zk_test::TestPath("examples/golden_workshop_files/");
    EXPECT_EQ(zk_test::WorkshopDates(run.out), ReadFile(golden + "dates.txt")) << run.out;
    EXPECT_EQ(ChoquetLines(run.out), ReadFile(golden + "goals_choquet.txt"));
    for (const char* file : {"events.txt", "jobs.txt"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(ReadFile(Path(std::string("results/") + file)), ReadFile(golden + file));
    }
}

// Both jobs' steps on M1 (J2's moved from M2). Nothing makes M1 exclusive by
// itself: it serves cut1 and cut2 at once, with the base dates. The sharing
// condition "no singleTool engaged with more than one operation" makes M1
// serve one step at a time: J2's steps run first (cut2 at 0 to 2, weld2 at 3
// to 5), then J1's (cut1, open since 0, runs at 6 and 7, weld1 at 8 and 9);
// "more than two" lets the two jobs share M1 again. A count that holds at 0
// ("== 0", "<= 0") would hold around M1 at the stage of a candidate that
// gives it M1, before the step's operation is engaged, and one of every
// operation that holds from 1 on ("> 0") around a worker as soon as its
// step's operation is: every candidate would be refused and the plan fail
// at the end clock, so the file is refused at the condition's line. As a
// part of a commitment whose other part never holds (no transfer activity
// here), such a condition refuses nothing.
TEST_F(WorkshopFiles, ASharingConditionMakesAMachineServeOneOperationAtATime)
{
    std::string layer = ReadFile(Path("workshop.layer"));
    for (const char* step : {"cut2", "weld2"}) {
        std::string line = std::string("RESOURCES ") + step + " ANYONE 1 ";
        size_t at = layer.find(line + "M2");
        ASSERT_NE(at, std::string::npos) << step;
        layer.replace(at, line.size() + 2, line + "M1");
    }
    size_t ready = layer.find("READY jobs");
    ASSERT_NE(ready, std::string::npos);
    const std::string shared = ReadFile(zk_test::TestPath("examples/golden_workshop_files/dates.txt"));
    struct Case {
        const char* condition;
        std::string dates; // "" for a file refused at the condition's line
        const char* error = "";
    };
    const Case cases[] = {
        {"", shared},
        {"CONDITION oneJobPerMachine SHARING singleTool\n  COUNT operation > 1\nEND\n",
         "t = 10\ncut1 [0, 7]\nweld1 [8, 9]\ncut2 [0, 2]\nweld2 [3, 5]\njobs CLOSED\n"},
        {"CONDITION twoJobsPerMachine SHARING singleTool\n  COUNT operation > 2\nEND\n", shared},
        {"CONDITION idleMachine SHARING singleTool\n  COUNT operation == 0\nEND\n", "",
         "la condition \"idleMachine\" refuse toute allocation qui engage une ressource de classe \"singleTool\" : "
         "ses COUNT tiennent à 0 opération, aucune étape sur une telle ressource ne démarrerait"},
        {"CONDITION atMostNone SHARING singleTool\n  COUNT operation <= 0\nEND\n", "",
         "la condition \"atMostNone\" refuse toute allocation qui engage une ressource de classe \"singleTool\" : "
         "ses COUNT tiennent à 0 opération"},
        {"CONDITION busyWorker SHARING singleWorker\n  COUNT operation > 0\nEND\n", "",
         "la condition \"busyWorker\" refuse toute allocation qui engage une ressource de classe \"singleWorker\" : "
         "ses COUNT tiennent à 1 opération"},
        {"CONDITION idleMachine SHARING singleTool\n  COUNT operation == 0\nEND\n"
         "CONDITION toolOnTransfer ACTIVITY transferActivity\n  COUNT singleTool >= 1\nEND\n"
         "CONDITION both COMMITMENT\n  PART idleMachine\n  PART toolOnTransfer\nEND\n",
         shared},
        // A condition may be a part of two commitments.
        {"CONDITION idleMachine SHARING singleTool\n  COUNT operation == 0\nEND\n"
         "CONDITION toolOnTransfer ACTIVITY transferActivity\n  COUNT singleTool >= 1\nEND\n"
         "CONDITION workerOnTransfer ACTIVITY transferActivity\n  COUNT singleWorker >= 1\nEND\n"
         "CONDITION both COMMITMENT\n  PART idleMachine\n  PART toolOnTransfer\nEND\n"
         "CONDITION again COMMITMENT\n  PART workerOnTransfer\n  PART idleMachine\nEND\n",
         shared},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        std::string text = layer;
        text.insert(ready, c.condition);
        std::ofstream(Path("workshop.layer"), std::ios::binary | std::ios::trunc) << text;
        ProgramRun run = Run({}, c.dates != "");
        if (c.dates != "") {
            ASSERT_EQ(run.status, 0) << run.out << run.err;
            EXPECT_EQ(zk_test::WorkshopDates(run.out), c.dates) << run.out;
            continue;
        }
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_EQ(run.err.rfind("workshop.layer:35: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
}

// M1 attached to a timetable whose slots leave it out from 2 to 4: weld1,
// open at 2, waits for the afternoon slot and runs at 4 and 5. The timetable
// posted the decision at the slot's end, 20, which the run reaches.
TEST_F(WorkshopFiles, ATimetableAttachedInTheLayersFileGivesM1ABreak)
{
    std::ofstream(Path("workshop.str"), std::ios::binary | std::ios::app)
        << "NEW recurrentAvailabilityTimetable M1hours\n"
           "  ELEMENT availabilityTimeSlot morning\n"
           "    SET begDate INT 0\n"
           "    SET endDate INT 2\n"
           "  END\n"
           "  ELEMENT availabilityTimeSlot afternoon\n"
           "    SET begDate INT 4\n"
           "    SET endDate INT 20\n"
           "  END\n"
           "END\n";
    std::ofstream(Path("workshop.layer"), std::ios::binary | std::ios::app) << "TIMETABLE M1hours M1\n";
    ProgramRun run = Run();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(zk_test::WorkshopDates(run.out), "t = 20\ncut1 [0, 1]\nweld1 [2, 5]\ncut2 [0, 2]\nweld2 [3, 5]\njobs CLOSED\n");
}

// Each malformed layer statement, put at the head of the layer's file (so
// that no operation is given yet), ends the run at its line. The goals'
// statements are put at the head of the goals variant's layer file, whose
// structure file makes the shop and the goals.
TEST_F(WorkshopFiles, AMalformedLayerLineEndsTheRunAtItsLine)
{
    struct Case {
        const char* text;  // the lines put at the head of the layer's file
        int line;          // the line named
        const char* words; // a part of the message
        bool goals = false; // in the goals variant
        bool alone = false;      // the layer's file is the text alone
        bool timetables = false; // the structure file also makes the timetables and the team below
    };
    const Case cases[] = {
        {"SIMULATED\n", 1, "SIMULATED attend un syst"},
        {"SIMULATED nobody\n", 1, "inconnue \"nobody\""},
        {"SIMULATED M1\n", 1, "\"M1\" de classe \"singleTool\" n'est pas un syst"},
        {"OPERATION cut1 timeGranulatedOperation\n", 1, "OPERATION attend une activit"},
        {"OPERATION J1 timeGranulatedOperation op\n", 1, "\"J1\" de classe \"job\" n'est pas une activit"},
        // Operation, resources and performers go to a primitive activity.
        {"OPERATION jobs timeGranulatedOperation op\n", 1,
         "\"jobs\" de classe \"activityConjunction\" n'est pas une activité élémentaire"},
        {"RESOURCES job1 ANYONE 1 M1\n", 1, "\"job1\" de classe \"activityBefore\" n'est pas une activité élémentaire"},
        {"PERFORMERS jobs ANYONE 1 W1\n", 1, "n'est pas une activité élémentaire"},
        {"OPERATION cut1 drilling op\n", 1, "inconnue de la fabrique : \"drilling\""},
        {"OPERATION cut1 singleTool op\n", 1, "n'est pas une op"},
        {"OPERATION cut1 timeGranulatedOperation op STEP 0\n", 1, "STEP doit"},
        {"OPERATION cut1 timeGranulatedOperation op SPEED\n", 1, "seuls STEP"},
        {"OPERATION cut1 timeGranulatedOperation op SPEED -1\n", 1, "SPEED doit"},
        // Each once; numbers that the run could not hold.
        {"OPERATION cut1 timeGranulatedOperation op STEP 1 STEP 2\n", 1, "STEP donné deux fois"},
        {"OPERATION cut1 timeGranulatedOperation op SPEED 1 SPEED 2\n", 1, "SPEED donné deux fois"},
        {"OPERATION cut1 timeGranulatedOperation op STEP 2147483647\n", 1,
         "STEP 2147483647 mène au-delà de la plus grande horloge (2147483647) depuis la fin 60"},
        {"OPERATION cut1 timeGranulatedOperation op STEP 2147483588\n", 1, "STEP 2147483588 m"},
        {"OPERATION cut1 unitGranulatedOperation op SPEED 1e30\n", 1,
         "SPEED de l'opération \"op\" (unitGranulatedOperation) : entier de 1 à 2147483647 attendu au lieu de "
         "\"1e30\""},
        {"OPERATION cut1 unitGranulatedOperation op SPEED 0.5 STEP 2\n", 1, "attendu au lieu de \"0.5\""},
        {"OPERATION cut1 timeGranulatedOperation op SPEED 1e39\n", 1,
         "SPEED de l'opération \"op\" (timeGranulatedOperation) au-delà du plus grand flottant"},
        // The quantity operations need a quantity descriptor that the file
        // cannot give.
        {"OPERATION cut1 intQuantityGranulatedOperation op\n", 1,
         "l'opération \"op\" de classe \"intQuantityGranulatedOperation\" compte une quantité par un descripteur "
         "des ressources opérées (quantityDescriptorId) que le fichier ne donne pas : son démarrage arrêterait "
         "l'exécution (unitGranulatedOperation ou timeGranulatedOperation attendue)"},
        {"OPERATION cut1 floatQuantityGranulatedOperation op SPEED 2\n", 1,
         "l'opération \"op\" de classe \"floatQuantityGranulatedOperation\" compte une quantité"},
        // A float speed above the permanence marker (a positive speed below
        // twice the smallest normal float) that moves nothing: at or below
        // the progression tolerance, or held as 0.
        {"OPERATION cut1 timeGranulatedOperation op SPEED 0.00001\n", 1,
         "SPEED de l'opération \"op\" (timeGranulatedOperation) \"0.00001\" : l'opération n'avancerait jamais "
         "(au-dessus de la tolérance de progression, 1e-05, attendue, ou, pour une opération permanente, une "
         "vitesse positive sous 2.35099e-38)"},
        {"OPERATION cut1 timeGranulatedOperation op SPEED 1e-20\n", 1, "\"1e-20\" : l'opération n'avancerait jamais"},
        {"OPERATION cut1 timeGranulatedOperation op SPEED 2.4e-38\n", 1, "\"2.4e-38\" : l'opération n'avancerait"},
        {"OPERATION cut1 timeGranulatedOperation op SPEED 1e-50\n", 1, "\"1e-50\" : l'opération n'avancerait"},
        {"OPERATION cut1 timeGranulatedOperation op\nOPERATION cut1 timeGranulatedOperation op2\n", 2,
         "\"cut1\" a d"},
        {"RESOURCES cut1 ANYONE 1 M1\n", 1, "RESOURCES avant l'OPERATION"},
        {"PERFORMERS cut1 EVERYONE 1 W1\n", 1, "inconnu \"EVERYONE\""},
        {"PERFORMERS cut1 ANYONE -1 W1\n", 1, "le nombre"},
        {"PERFORMERS cut1 ANYONE 1 J1\n", 1, "\"J1\" de classe \"job\" n'est pas une ressource"},
        {"PERFORMERS cut1 ANYONE 1 W1 M2\n", 1,
         "la ressource \"M2\" de classe \"singleTool\" n'est pas un exécutant (singlePerformer, "
         "homogeneousAggregatedPerformer, heterogeneousAggregatedPerformer)"},
        // ANYONE and SETS choose at least one candidate.
        {"PERFORMERS cut1 ANYONE 0 W1\n", 1, "ANYONE choisit au moins 1 candidat"},
        {"OBJECTS cut1 SETS 0 J1\n", 1, "SETS choisit au moins 1 candidat"},
        // ... and no more than the candidates listed.
        {"OPERATION cut1 timeGranulatedOperation op\nRESOURCES cut1 ANYONE 2 M1\n", 2,
         "ANYONE 2 : 1 candidat distinct donné, moins que le nombre à choisir"},
        {"PERFORMERS cut1 SETS 3 W1 W2\n", 1, "SETS 3 : 2 candidats distincts donnés, moins que le nombre à choisir"},
        // A candidate named twice is one candidate.
        {"PERFORMERS cut1 ANYONE 2 W1 W1\n", 1,
         "ANYONE 2 : 1 candidat distinct donné (2 noms), moins que le nombre à choisir"},
        {"OPERATION cut1 timeGranulatedOperation op\nRESOURCES cut1 ANYONE 2 M1 M1\n", 2,
         "ANYONE 2 : 1 candidat distinct donné (2 noms)"},
        // MAX names its reference class, which takes the candidates.
        {"PERFORMERS cut1 MAX 1 W1\n", 1, "MAX attend sa classe de référence avant le nombre : classe inconnue \"1\""},
        {"PERFORMERS cut1 MAX singleWorker W1\n", 1, "attend un nombre et au moins une entit"},
        {"PERFORMERS cut1 MAX singleTool 1 W1\n", 1, "\"W1\" n'est pas de la classe de référence \"singleTool\""},
        {"PERFORMERS cut1 ANYONE 1 W1\nPERFORMERS cut1 ANYONE 1 W2\n", 2, "PERFORMERS d"},
        {"OBJECTS cut1 ANYONE 1\n", 1, "OBJECTS attend"},
        {"READY ghost\n", 1, "inconnue \"ghost\""},
        {"READY jobs\n", 36, "l'activité \"jobs\" est déjà prête (READY)"},
        {"READY jobs\nREADY cut1\n", 2, "\"cut1\" n'est plus en sommeil : son plan a déjà démarré"},
        {"ELEMENTS blocks J1\n", 1, "ne prend pas l'entit"},
        // A plan inside itself.
        {"ELEMENTS job1 job1\n", 1, "l'ensemble \"job1\" ne peut contenir lui-même"},
        {"ELEMENTS job1 jobs\n", 1, "l'ensemble \"job1\" ne peut contenir l'entité \"jobs\", qui le contient"},
        {"ELEMENTS job1 job2\nELEMENTS job2 job1\n", 2, "l'ensemble \"job2\" ne peut contenir l'entité \"job1\""},
        {"SIMULATED workshop\n", 5, "SIMULATED déjà donné ligne 1"},
        {"DEPLOY cut1\n", 1, "instruction inconnue \"DEPLOY\" hors"},
        {"EVENT resourceImmobilizationEvent\n  NEXT 2 1 1\nEND\n", 2, "hors de 0..1"},
        {"EVENT resourceImmobilizationEvent\n  NEXT 1 3 2\nEND\n", 2, "min <= max"},
        {"EVENT resourceImmobilizationEvent\n  RESOURCE J1\nEND\n", 2, "n'est pas une ressource"},
        {"EVENT event\n  RESOURCE M1\nEND\n", 2, "nement de ressource"},
        {"EVENT resourceImmobilizationEvent\n  CLOCK 1\nEND\n", 3,
         "l'événement de ressource \"resourceImmobilizationEvent\" sans RESOURCE"},
        {"EVENT resourceMobilizationEvent\n  NEXT 1 1 1\nEND\n", 3, "sans RESOURCE"},
        {"EVENT resourceImmobilizationEvent\n  RESOURCE M2\n  RESOURCE M1\nEND\n", 3, "RESOURCE déjà donné ligne 2"},
        {"EVENT resourceImmobilizationEvent\n  NEXT 1 1 1\n  NEXT 1 2 2\nEND\n", 3, "NEXT déjà donné ligne 2"},
        // A resource that no block's pool holds once the file is read (the
        // team of the structure file below).
        {"EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE team\nEND\n", 1,
         "la ressource \"team\" de l'événement \"resourceImmobilizationEvent\" n'est dans le pool d'aucun bloc : "
         "aucun bloc ne décide à sa date",
         false, false, true},
        // ... also when a draw may leave it out: whether it is kept is not
        // what the file is judged on (the draws of the lines before it,
        // which move its own, are the next case's).
        {"EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE team\n  PROBABILITY 0.5\nEND\n", 1,
         "la ressource \"team\" de l'événement", false, false, true},
        {"EVENT resourceImmobilizationEvent\n  CLOCK 50\n  RESOURCE M1\n  PROBABILITY 0.5\nEND\n"
         "EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE team\n  PROBABILITY 0.5\nEND\n", 6,
         "la ressource \"team\" de l'événement", false, false, true},
        {"EVENT resourceImmobilizationEvent\n  NEXT 1.0 2147483647 2147483647\n  CLOCK 1\n  RESOURCE M2\nEND\n", 2,
         "NEXT : l'horloge de l'événement (1) plus le délai maximal mène au-delà de la plus grande horloge"},
        // A resource event that the agenda drops, whatever the draws, as the
        // duplicate of one before it: same clock and priority degree, same
        // process class and resource, the earlier one sure to be kept (no
        // PROBABILITY below 1) and every event that may come first among
        // their ties its duplicate too. Its NEXT changes nothing. (Those
        // the agenda may keep are posted: the two tests after this one.)
        {"EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M2\nEND\n"
         "EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M2\n  NEXT 1.0 2 2\nEND\n",
         5,
         "l'événement \"resourceImmobilizationEvent\" de la ressource \"M2\" à l'horloge 1 est déjà donné ligne 1 : "
         "au même degré de priorité, l'agenda écarterait toujours celui-ci comme doublon de celui-là, toujours "
         "posté"},
        {"EVENT resourceMobilizationEvent\n  CLOCK 3\n  RESOURCE W1\n  PRIORITY 40\nEND\n"
         "EVENT resourceMobilizationEvent\n  PRIORITY 40\n  CLOCK 3\n  RESOURCE W1\n  PROBABILITY 0.5\nEND\n",
         6, "\"resourceMobilizationEvent\" de la ressource \"W1\" à l'horloge 3 est déjà donné ligne 1"},
        // An uncertain duplicate first: whichever comes first is one; the
        // line named is the one sure to be there.
        {"EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M2\n  PROBABILITY 0.5\nEND\n"
         "EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M2\nEND\n"
         "EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M2\nEND\n",
         10, "\"resourceImmobilizationEvent\" de la ressource \"M2\" à l'horloge 1 est déjà donné ligne 6"},
        // Events of other ties in between change nothing.
        {"EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M2\nEND\n"
         "EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M1\n  PRIORITY 36\nEND\n"
         "EVENT resourceMobilizationEvent\n  CLOCK 1\n  RESOURCE M2\nEND\n"
         "EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M2\nEND\n",
         14, "\"resourceImmobilizationEvent\" de la ressource \"M2\" à l'horloge 1 est déjà donné ligne 1"},
        {"EVENT updateSituationEvent\n  CLOCK 0\nEND\n", 1, "updateSituationEvent avant SIMULATED"},
        // Update-situation delays that never move the clock: none at all,
        // and the whole range of clocks, which the draw cannot hold.
        {"SIMULATED workshop\nEVENT updateSituationEvent\n  NEXT 1 0 0\n", 3,
         "NEXT : avec les délais 0 0, le successeur de \"updateSituationEvent\" vient à la même horloge, sans fin "
         "(délai maximal d'au moins 1 attendu)"},
        {"SIMULATED workshop\nEVENT updateSituationEvent\n  NEXT 0.5 0 2147483647\n", 3,
         "NEXT : les délais 0 à 2147483647 de \"updateSituationEvent\" dépassent le tirage, qui ne fait plus avancer "
         "l'horloge (max - min d'au plus 2147483646 attendu)"},
        {"OBSERVE cutGoal1 shop\n", 1, "OBSERVE attend", true},
        {"OBSERVE J1 shop finishedSteps\n", 1, "\"J1\" de classe \"job\" n'est pas un but", true},
        {"OBSERVE cutGoal1 shop size\n", 1, "\"shop\" n'a pas d'attribut \"size\"", true},
        {"OBSERVE cutGoal1 shop finishedSteps\n", 9, "OBSERVE du but \"cutGoal1\" déjà donné ligne 1", true},
        {"STRATEGY strategy 0.5 0.5\n", 25, "STRATEGY de \"strategy\" déjà donné ligne 1", true},
        {"GOALS jobs cutGoal1\n", 1, "n'est pas une activit", true},
        {"GOALS cut1 cutGoal1\n", 1, "n'observe rien", true},
        {"OBSERVE cutGoal1 shop finishedSteps\nGOALS cut1 cutGoal1\nGOALS weld1 cutGoal1\n", 3, "attach", true},
        {"WEIGHT cutGoal1 0.5\n", 1, "n'a pas de crit", true},
        {"OBSERVE cutGoal1 shop finishedSteps\nGOALS cut1 cutGoal1\nWEIGHT cutGoal1 1.5\n", 3, "poids hors de 0..1",
         true},
        {"STRATEGY strategy 0.5\n", 1, "STRATEGY attend", true},
        {"STRATEGY blocks 0.5 0.5\n", 1, "n'est pas une strat", true},
        // Conditions: after SIMULATED, a block of COUNT (or PART) lines up to END.
        {"CONDITION c SHARING singleTool\n  COUNT operation > 1\nEND\n", 1, "CONDITION avant SIMULATED"},
        {"SIMULATED workshop\nCONDITION\n", 2, "CONDITION attend un nom et une sorte"},
        {"SIMULATED workshop\nCONDITION c\n", 2, "CONDITION attend un nom et une sorte"},
        {"SIMULATED workshop\nCONDITION c SOMETIMES singleTool\n", 2, "sorte de condition inconnue \"SOMETIMES\""},
        {"SIMULATED workshop\nCONDITION c SHARING\n", 2, "SHARING attend une classe de ressources"},
        {"SIMULATED workshop\nCONDITION c SHARING singleTool M1\n", 2, "SHARING attend une classe de ressources"},
        {"SIMULATED workshop\nCONDITION c ACTIVITY\n", 2, "ACTIVITY attend une classe d'activit"},
        {"SIMULATED workshop\nCONDITION c COMMITMENT now\n", 2, "mots en trop apr"},
        {"SIMULATED workshop\nCONDITION c SHARING lathe\n", 2, "classe inconnue \"lathe\""},
        {"SIMULATED workshop\nCONDITION c SHARING job\n", 2, "\"job\" n'est pas une classe de ressources"},
        {"SIMULATED workshop\nCONDITION c SHARING resource\n", 2, "\"resource\" n'est pas une classe de ressources"},
        {"SIMULATED workshop\nCONDITION c ACTIVITY primitiveActivity\n", 2,
         "\"primitiveActivity\" n'est pas une classe d'activit"},
        {"SIMULATED workshop\nCONDITION c ACTIVITY singleTool\n", 2, "\"singleTool\" n'est pas une classe d'activit"},
        {"SIMULATED workshop\nCONDITION c SHARING singleTool\n  COUNT operation > 1\nEND\n"
         "CONDITION c SHARING singleWorker\n",
         5, "condition \"c\" d"},
        {"SIMULATED workshop\nCONDITION c SHARING singleTool\n  COUNT operation >\n", 3, "COUNT attend une classe"},
        {"SIMULATED workshop\nCONDITION c SHARING singleTool\n  COUNT operation > 1 2\n", 3, "COUNT attend une classe"},
        {"SIMULATED workshop\nCONDITION c SHARING singleTool\n  COUNT lathe > 1\n", 3, "classe inconnue \"lathe\""},
        {"SIMULATED workshop\nCONDITION c SHARING singleTool\n  COUNT operation => 1\n", 3, "rateur inconnu \"=>\""},
        {"SIMULATED workshop\nCONDITION c SHARING singleTool\n  COUNT operation GT 1\n", 3, "rateur inconnu \"GT\""},
        {"SIMULATED workshop\nCONDITION c SHARING singleTool\n  COUNT operation > one\n", 3, "seuil"},
        {"SIMULATED workshop\nCONDITION c SHARING singleTool\n  COUNT operation > 1.5\n", 3, "seuil"},
        {"SIMULATED workshop\nCONDITION c SHARING singleTool\n  COUNT operation > 99999999999\n", 3, "seuil"},
        {"SIMULATED workshop\nCONDITION c SHARING singleTool\n  PART c\n", 3, "PART hors d'une condition COMMITMENT"},
        {"SIMULATED workshop\nCONDITION c SHARING singleTool\n  READY jobs\n", 3,
         "instruction inconnue \"READY\" dans un bloc CONDITION (COUNT, END)"},
        {"SIMULATED workshop\nCONDITION c SHARING singleTool\nEND\n", 2, "SHARING sans COUNT"},
        {"SIMULATED workshop\nCONDITION c ACTIVITY transferActivity\nEND\n", 2, "ACTIVITY sans COUNT"},
        {"SIMULATED workshop\nCONDITION c SHARING singleTool\n  COUNT operation > 1\nEND now\n", 4, "mots en trop apr"},
        {"SIMULATED workshop\nCONDITION c COMMITMENT\n  COUNT operation > 1\n", 3,
         "COUNT dans une condition COMMITMENT"},
        {"SIMULATED workshop\nCONDITION c COMMITMENT\n  PART\n", 3, "PART attend une condition"},
        {"SIMULATED workshop\nCONDITION c COMMITMENT\n  PART ghost\n", 3, "condition inconnue \"ghost\""},
        {"SIMULATED workshop\nCONDITION c COMMITMENT\n  PART c\n", 3, "n'est pas une condition SHARING ou ACTIVITY"},
        {"SIMULATED workshop\nCONDITION a SHARING singleTool\n  COUNT operation > 1\nEND\n"
         "CONDITION b COMMITMENT\n  PART a\n  PART a\n",
         7, "la condition \"a\" est déjà une partie de \"b\""},
        {"SIMULATED workshop\nCONDITION c COMMITMENT\nEND\n", 2, "COMMITMENT sans PART"},
        // A commitment's parts are the PART lines of its block: ELEMENTS adds
        // neither a part of it nor a condition still in the list.
        {"SIMULATED workshop\nCONDITION a SHARING singleTool\n  COUNT operation > 1\nEND\n"
         "CONDITION b COMMITMENT\n  PART a\nEND\nELEMENTS b a\n",
         8, "ELEMENTS : la condition \"b\" est un COMMITMENT : ses parties se donnent par les lignes PART de son bloc "
            "CONDITION, pas par ELEMENTS"},
        {"SIMULATED workshop\nCONDITION a SHARING singleTool\n  COUNT operation > 1\nEND\n"
         "CONDITION b COMMITMENT\n  PART a\nEND\nCONDITION c SHARING singleWorker\n  COUNT operation > 1\nEND\n"
         "ELEMENTS b c\n",
         11, "ELEMENTS : la condition \"b\" est un COMMITMENT"},
        // A name is one entity's: a condition does not take the plan's or a
        // pool's, and no later operation takes a condition's or another
        // entity's (an operation may take its own activity's name).
        {"SIMULATED workshop\nCONDITION jobs SHARING singleTool\n", 2,
         "le nom \"jobs\" est déjà celui d'une entité de classe \"activityConjunction\""},
        {"SIMULATED workshop\nCONDITION pool SHARING singleTool\n", 2,
         "le nom \"pool\" est déjà celui d'une entité de classe \"simpleResourcePool\""},
        {"SIMULATED workshop\nCONDITION c SHARING singleTool\n  COUNT operation > 1\nEND\n"
         "OPERATION cut1 timeGranulatedOperation c\n",
         5, "le nom \"c\" est déjà celui d'une entité de classe \"resourceSharingViolationCondition\""},
        {"OPERATION cut1 timeGranulatedOperation pool\n", 1,
         "le nom \"pool\" est déjà celui d'une entité de classe \"simpleResourcePool\""},
        {"OPERATION cut1 timeGranulatedOperation cut1\nOPERATION weld1 timeGranulatedOperation cut1\n", 2,
         "le nom \"cut1\" est déjà celui d'une entité de classe \"timeGranulatedOperation\""},
        {"SIMULATED workshop\nCONDITION c SHARING singleTool\n  COUNT operation > 1\n", 2, "CONDITION sans END", false,
         true},
        // A sharing condition that would refuse every candidate engaging a
        // resource of its class, refused at its line once the file is read:
        // each line counts operations and holds at 0, or each counts every
        // operation and holds from 1 on, or each holds at every count.
        {"SIMULATED workshop\nCONDITION c SHARING singleWorker\n  COUNT timeGranulatedOperation < 1\nEND\n", 2,
         "la condition \"c\" refuse toute allocation qui engage une ressource de classe \"singleWorker\" : ses COUNT "
         "tiennent à 0 opération", false, true},
        {"SIMULATED workshop\nCONDITION c SHARING singleTool\n  COUNT operation >= 0\n  COUNT operation != 0\nEND\n",
         2, "ses COUNT tiennent à 1 opération", false, true},
        {"SIMULATED workshop\nCONDITION c SHARING singleTool\n  COUNT operation >= 1\nEND\n", 2,
         "ses COUNT tiennent à 1 opération", false, true},
        {"SIMULATED workshop\nCONDITION c SHARING singleTool\n  COUNT operation == 1\nEND\n", 2,
         "la condition \"c\" refuse toute allocation qui engage une ressource de classe \"singleTool\" : ses COUNT "
         "tiennent à 1 opération", false, true},
        // Each condition is judged on its own COUNT lines: the one before,
        // which does not hold at 1 (accepted, with or without a class given
        // to the steps), takes nothing from it.
        {"SIMULATED workshop\nCONDITION a SHARING singleWorker\n  COUNT operation > 1\nEND\n"
         "CONDITION c SHARING singleTool\n  COUNT operation == 1\nEND\n",
         5,
         "la condition \"c\" refuse toute allocation qui engage une ressource de classe \"singleTool\" : ses COUNT "
         "tiennent à 1 opération", false, true},
        {"SIMULATED workshop\nOPERATION cut1 timeGranulatedOperation op\nCONDITION a SHARING singleWorker\n"
         "  COUNT timeGranulatedOperation > 1\nEND\nCONDITION c SHARING singleTool\n  COUNT operation == 1\nEND\n",
         6, "la condition \"c\" refuse toute allocation qui engage une ressource de classe \"singleTool\"", false,
         true},
        // At 1, a line of a class below operation counts the first
        // operation only when it is of that class: the condition refuses
        // every candidate when it holds for each class that the OPERATION
        // lines give.
        {"SIMULATED workshop\nOPERATION cut1 timeGranulatedOperation op\nCONDITION c SHARING singleTool\n"
         "  COUNT timeGranulatedOperation == 1\nEND\n",
         3,
         "la condition \"c\" refuse toute allocation qui engage une ressource de classe \"singleTool\" : ses COUNT "
         "tiennent à 1 opération de classe \"timeGranulatedOperation\", celle des opérations données aux étapes, "
         "aucune étape sur une telle ressource ne démarrerait",
         false, true},
        {"SIMULATED workshop\nOPERATION cut1 timeGranulatedOperation op1\nOPERATION weld1 unitGranulatedOperation op2\n"
         "CONDITION c SHARING singleTool\n  COUNT operation == 1\n  COUNT timeGranulatedOperation <= 1\nEND\n",
         4,
         "ses COUNT tiennent à 1 opération de classe \"timeGranulatedOperation\" ou \"unitGranulatedOperation\", "
         "celles des opérations données aux étapes",
         false, true},
        // A commitment of that one part holds where its part does.
        {"SIMULATED workshop\nCONDITION a SHARING singleTool\n  COUNT operation < 1\nEND\n"
         "CONDITION c COMMITMENT\n  PART a\nEND\n",
         5, "la condition \"c\" COMMITMENT n'a qu'une PART, \"a\", qui refuse toute allocation qui engage une "
            "ressource de classe \"singleTool\" : ses COUNT tiennent à 0 opération", false, true},
        {"SIMULATED workshop\nCONDITION c SHARING singleTool\n  COUNT singleWorker >= 0\n  COUNT job <= 2147483647\n"
         "END\n",
         2, "ses COUNT tiennent pour tout compte", false, true},
        {"COUNT operation > 1\n", 1, "instruction inconnue \"COUNT\" hors"},
        {"EVENT event\n  CONDITION c SHARING singleTool\nEND\n", 2, "instruction inconnue \"CONDITION\" dans un bloc EVENT"},
        // Timetables: the structure file's hours and other (one slot each),
        // empty (no slot), the team (an aggregate) and the timetables of
        // fixed slots below.
        {"TIMETABLE hours\n", 1, "TIMETABLE attend un calendrier et une ressource simple", false, false, true},
        {"TIMETABLE hours M1 M2\n", 1, "TIMETABLE attend un calendrier et une ressource simple", false, false, true},
        {"TIMETABLE ghost M1\n", 1, "inconnue \"ghost\"", false, false, true},
        {"TIMETABLE M2 M1\n", 1, "\"M2\" de classe \"singleTool\" n'est pas un calendrier", false, false, true},
        {"TIMETABLE hours ghost\n", 1, "inconnue \"ghost\"", false, false, true},
        {"TIMETABLE hours J1\n", 1, "\"J1\" de classe \"job\" n'est pas une ressource simple", false, false, true},
        {"TIMETABLE hours team\n", 1, "n'est pas une ressource simple", false, false, true},
        {"TIMETABLE empty M1\n", 1, "\"empty\" n'a pas de cr", false, false, true},
        {"TIMETABLE hours M1\nTIMETABLE hours M2\n", 2, "\"hours\" est d", false, false, true},
        {"TIMETABLE hours M1\nTIMETABLE other M1\n", 2, "la ressource \"M1\" a d", false, false, true},
        {"TIMETABLE late M1\n", 1, "le créneau courant du calendrier \"late\" (1) n'est pas un de ses créneaux", false,
         false, true},
        {"TIMETABLE mode2 M1\n", 1, "le mode de disponibilité du calendrier \"mode2\" est 2", false, false, true},
        {"TIMETABLE unset M1\n", 1,
         "le créneau \"unset1\" du calendrier \"unset\" a une date négative ou non donnée (begDate -9, endDate -9)",
         false, false, true},
        {"TIMETABLE negative M1\n", 1, "a une date négative ou non donnée (begDate -5, endDate 30)", false, false,
         true},
        {"TIMETABLE inverted M1\n", 1,
         "le créneau \"inverted1\" du calendrier \"inverted\" finit avant de commencer (begDate 20, endDate 10)",
         false, false, true},
        {"TIMETABLE instant M1\n", 1, "ne contient aucune horloge (begDate 10, endDate 10)", false, false, true},
        {"TIMETABLE unordered M1\n", 1,
         "le créneau \"unordered2\" du calendrier \"unordered\" commence (begDate 0) avant le créneau "
         "\"unordered1\" qui le précède dans le cycle (begDate 20)",
         false, false, true},
        {"TIMETABLE overlapping M1\n", 1,
         "le créneau \"overlapping2\" du calendrier \"overlapping\" commence (begDate 10) avant la fin du créneau "
         "\"overlapping1\" qui le précède (endDate 20) : ils se chevauchent",
         false, false, true},
        // The cycle's order is read from the current slot: slot 2 (4 to
        // 60), then slot 1 (0 to 2).
        {"TIMETABLE rotated M1\n", 1,
         "le créneau \"rotated1\" du calendrier \"rotated\" commence (begDate 0) avant le créneau \"rotated2\" qui le "
         "précède dans le cycle (begDate 4) parcouru depuis le créneau courant (currentElementIndex 1)",
         false, false, true},
        // A slot added to a timetable already attached is checked with the
        // others.
        {"TIMETABLE hours M1\nELEMENTS hours stray\n", 2,
         "le créneau \"stray\" du calendrier \"hours\" commence (begDate 5) avant la fin du créneau \"hours1\" qui le "
         "précède (endDate 30) : ils se chevauchent",
         false, false, true},
        // The block that decides when M3 changes must be the cycle's: block2
        // (below) holds pool2 and is not in the strategy's blocks.
        {"ELEMENTS pools pool2\nELEMENTS pool2 M3\nEVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M3\nEND\n",
         3,
         "la ressource \"M3\" de l'événement \"resourceImmobilizationEvent\" est dans le pool \"pool2\" du bloc "
         "\"block2\", qui n'est pas dans l'ensemble de blocs \"blocks\" du cycle de décision : ce bloc ne peut décider "
         "à sa date",
         false, false, true},
        {"ELEMENTS pool2 M3\nTIMETABLE hours M3\n", 2,
         "la ressource \"M3\" du calendrier \"hours\" est dans le pool \"pool2\" du bloc \"block2\", qui n'est pas "
         "dans l'ensemble de blocs \"blocks\" du cycle de décision : ce bloc ne peut décider aux bords de ses créneaux",
         false, false, true},
    };
    // Timetables of fixed slots: name, a setting of the timetable, the
    // slots' dates (slot k of t is named t<k>).
    struct Timetable {
        const char* name;
        const char* set;
        std::vector<std::pair<int, int>> slots;
    };
    const Timetable fixed[] = {
        {"hours", "", {{0, 30}}},
        {"other", "", {{0, 30}}},
        {"late", "SET currentElementIndex INT 1", {{0, 30}}},
        {"mode2", "SET availabilityMode INT 2", {{0, 30}}},
        {"unset", "", {{-9, -9}}},
        {"negative", "", {{-5, 30}}},
        {"inverted", "", {{20, 10}}},
        {"instant", "", {{10, 10}}},
        {"unordered", "", {{20, 30}, {0, 10}}},
        {"overlapping", "", {{0, 20}, {10, 30}}},
        {"rotated", "SET currentElementIndex INT 1", {{0, 2}, {4, 60}}},
    };
    // A slot of no timetable; a machine; a second block, outside the
    // strategy's blocks, with its plan and its pool.
    std::string timetables = "NEW recurrentAvailabilityTimetable empty\nEND\nNEW homogeneousLaborTeam team\nEND\n"
                             "NEW availabilityTimeSlot stray\n  SET begDate INT 5\n  SET endDate INT 10\nEND\n"
                             "NEW singleTool M3\nEND\n"
                             "NEW activitiesResourcesBlock block2\n  COMPONENT activityConjunction plan2\n"
                             "    ELEMENT primitiveActivity x1\n    END\n  END\n  COMPONENT simpleResourcePool pool2\n"
                             "  END\nEND\n";
    for (const Timetable& t : fixed) {
        timetables += std::string("NEW recurrentAvailabilityTimetable ") + t.name + "\n  " + t.set + "\n";
        for (size_t k = 0; k < t.slots.size(); ++k)
            timetables += std::string("  ELEMENT availabilityTimeSlot ") + t.name + std::to_string(k + 1) +
                          "\n    SET begDate INT " + std::to_string(t.slots[k].first) +
                          "\n    SET endDate INT " + std::to_string(t.slots[k].second) + "\n  END\n";
        timetables += "END\n";
    }
    const std::string structure = ReadFile(Path("workshop.str"));
    const std::string originals[] = {ReadFile(Path("workshop.layer")), ReadFile(Path("goals.layer"))};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string layer = c.goals ? "goals.layer" : "workshop.layer";
        std::ofstream(Path(layer), std::ios::binary | std::ios::trunc)
            << c.text << (c.alone ? std::string() : originals[c.goals ? 1 : 0]);
        std::ofstream(Path("workshop.str"), std::ios::binary | std::ios::trunc)
            << structure << (c.timetables ? timetables : std::string());
        ProgramRun run = c.goals ? Run({}, false, "goals.dir", "goals.str") : Run({}, false);
        std::ofstream(Path(layer), std::ios::binary | std::ios::trunc) << originals[c.goals ? 1 : 0];
        EXPECT_EQ(run.status, 1) << run.out;
        std::string place = layer + ":" + std::to_string(c.line) + ": ";
        EXPECT_EQ(run.err.rfind(place, 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.words), std::string::npos) << run.err;
    }
}

// Resource events that the agenda may keep are all posted, and popped as it
// orders them: of another class, resource or clock (M2 broken down and
// given back at 1, M1 broken down at 1, M2 again at 2); of one class,
// resource and clock behind another resource's event tied before them (the
// agenda's duplicate test sees M1's breakdown first), the first repair
// making M2 available again at 2 and ending both breakdowns; of another
// priority degree; behind an event of the kernel's directive file tied
// before them, which the layer's file does not judge.
TEST_F(WorkshopFiles, ResourceEventsThatTheAgendaMayKeepAreAllPosted)
{
    struct Case {
        const char* what;
        const char* events; // appended to the workshop's layer file
        std::map<std::string, int> posted; // resource lines of events.txt, with their count
        const char* dates; // cut2 and weld2 in the dates, "" for the workshop's
        const char* kernel = ""; // appended to the kernel's directive file
    };
    const Case cases[] = {
        {"another class, resource or clock",
         "EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M2\nEND\n"
         "EVENT resourceMobilizationEvent\n  CLOCK 1\n  RESOURCE M2\nEND\n"
         "EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M1\nEND\n"
         "EVENT resourceImmobilizationEvent\n  CLOCK 2\n  RESOURCE M2\n  NEXT 1.0 1 1\nEND\n",
         {{"resourceImmobilizationEvent \t1", 2},
          {"resourceMobilizationEvent \t1", 1},
          {"resourceImmobilizationEvent \t2", 1},
          {"resourceMobilizationEvent \t3", 1}},
         "cut2 [0, 3]\nweld2 [4, 6]\n"},
        {"another resource's event tied first",
         "EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M1\n  NEXT 1.0 1 1\nEND\n"
         "EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M2\n  NEXT 1.0 1 1\nEND\n"
         "EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M2\nEND\n",
         {{"resourceImmobilizationEvent \t1", 3}, {"resourceMobilizationEvent \t2", 2}},
         "cut2 [0, 3]\nweld2 [4, 6]\n"},
        {"another priority degree",
         "EVENT resourceMobilizationEvent\n  CLOCK 3\n  RESOURCE W1\n  PRIORITY 40\nEND\n"
         "EVENT resourceMobilizationEvent\n  CLOCK 3\n  RESOURCE W1\nEND\n",
         {{"resourceMobilizationEvent \t3", 2}},
         ""},
        // An event of the kernel's directive file tied first (its process,
        // M1's repair, finds M1 available and changes nothing).
        {"the kernel's event tied first",
         "EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M2\n  NEXT 1.0 1 1\nEND\n"
         "EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M2\nEND\n",
         {{"resourceImmobilizationEvent \t1", 2}, {"resourceMobilizationEvent \t2", 1}},
         "cut2 [0, 3]\nweld2 [4, 6]\n",
         "EVENT makeInstructionListEvent\n  CLOCK 1\n  PRIORITY 35\n"
         "  ACTION EXEC resourceMobilizationProcess ON M1\nEND\n"},
    };
    const std::string workshop = ReadFile(Path("workshop.layer"));
    const std::string kernel = ReadFile(Path("workshop.dir"));
    const std::string dates = ReadFile(zk_test::TestPath("examples/golden_workshop_files/dates.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(Path("workshop.layer"), std::ios::binary | std::ios::trunc) << workshop << c.events;
        std::ofstream(Path("workshop.dir"), std::ios::binary | std::ios::trunc) << kernel << c.kernel;
        ProgramRun run = Run({"-Warn"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.out.find("avertissement : l'événement"), std::string::npos) << run.out;
        std::map<std::string, int> posted;
        for (const std::string& line : zk_test::LinesStartingWith(ReadFile(Path("results/events.txt")), "resource"))
            ++posted[line];
        EXPECT_EQ(posted, c.posted);
        std::string job2;
        for (const char* step : {"cut2 ", "weld2 "})
            for (const std::string& line : zk_test::LinesStartingWith(zk_test::WorkshopDates(run.out), step))
                job2 += line + "\n";
        std::string expected;
        for (const char* step : {"cut2 ", "weld2 "})
            for (const std::string& line : zk_test::LinesStartingWith(dates, step))
                expected += line + "\n";
        EXPECT_EQ(job2, c.dates[0] == '\0' ? expected : c.dates) << run.out;
    }
}

// Whether a file is refused is decided by its text, never by a draw: the
// lines put before the events below each take one draw and are never kept
// (PROBABILITY 0), so that each count of them gives the draws of another
// seed. Two breakdowns of M2 at 1, the first with a repair 2 clock units
// later that occurs with probability 0.5, the second repaired 5 later at
// another priority degree, run as written: M2 is back at 3 or at 6. Two
// breakdowns of M2 at 1 that each occur with probability 0.5 are posted as
// the agenda takes them (when one is kept, M2 is down for good and job2 is
// still in course at the end clock), with or without a breakdown of M1 at 5
// before them that moves the draws.
TEST_F(WorkshopFiles, ResourceEventsThatADrawMayLeaveOutAreJudgedByTheirTextAndRunAsWritten)
{
    const std::string neverKept =
        "EVENT resourceImmobilizationEvent\n  CLOCK 50\n  RESOURCE M1\n  PROBABILITY 0\nEND\n";
    const std::string twoHalves = "EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M2\n  PROBABILITY 0.5\nEND\n"
                                  "EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M2\n  PROBABILITY 0.5\nEND\n";
    const std::string workshopDates = "cut2 [0, 2]\nweld2 [3, 5]\n";
    const std::string downForGood = "cut2 [0, -9]\nweld2 [-9, -9]\n";
    struct Case {
        const char* what;
        std::string events;
        std::set<std::string> outcomes; // each seen with some count of draws before
        bool every;                     // ... and each of them seen
    };
    const Case cases[] = {
        {"a repair that may not occur, and a later one",
         "EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M2\n  NEXT 0.5 2 2\nEND\n"
         "EVENT resourceImmobilizationEvent\n  CLOCK 1\n  RESOURCE M2\n  NEXT 1.0 5 5\n  PRIORITY 36\nEND\n",
         {"cut2 [0, 4]\nweld2 [5, 7]\n", "cut2 [0, 7]\nweld2 [8, 10]\n"}, true},
        {"two breakdowns of probability 0.5", twoHalves, {workshopDates, downForGood}, false},
        {"the same after M1's breakdown of probability 0.5 at 5",
         "EVENT resourceImmobilizationEvent\n  CLOCK 5\n  RESOURCE M1\n  PROBABILITY 0.5\nEND\n" + twoHalves,
         {workshopDates, downForGood}, false},
    };
    const std::string workshop = ReadFile(Path("workshop.layer"));
    for (const Case& c : cases) {
        std::set<std::string> seen;
        for (int draws = 0; draws < 8; ++draws) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(draws) + " draws before");
            std::string before;
            for (int k = 0; k < draws; ++k)
                before += neverKept;
            std::ofstream(Path("workshop.layer"), std::ios::binary | std::ios::trunc) << workshop << before << c.events;
            ProgramRun run = Run();
            ASSERT_EQ(run.status, 0) << run.out << run.err;
            EXPECT_EQ(run.err, "");
            std::string outcome;
            for (const char* step : {"cut2 ", "weld2 "})
                for (const std::string& line : zk_test::LinesStartingWith(zk_test::WorkshopDates(run.out), step))
                    outcome += line + "\n";
            EXPECT_EQ(c.outcomes.count(outcome), 1u) << outcome;
            seen.insert(outcome);
        }
        if (c.every) {
            EXPECT_EQ(seen, c.outcomes) << c.what;
        }
    }
}

// The run needs from the layer's file its simulated system, a block for the
// decision cycle and the block's plan made ready: without them (an empty
// file, comments only, line ends that are carriage returns, which make the
// file one comment line; no block in the strategy's blocks; no READY, or
// one on a part of the plan only) the error names the file's last
// statement; a primitive of the ready plan without its operation, the
// plan's READY line.
TEST_F(WorkshopFiles, ALayerFileWithoutItsSystemOrAReadyPlanEndsAtItsLastStatement)
{
    std::string original = ReadFile(Path("workshop.layer"));
    std::string carriageReturns = original;
    for (char& c : carriageReturns)
        c = c == '\n' ? '\r' : c;
    std::string notReady = original;
    notReady.erase(notReady.find("READY jobs\n"), 11);
    std::string partReady = original;
    partReady.replace(partReady.find("READY jobs\n"), 11, "READY job1\n");
    std::string noBlock = original;
    noBlock.erase(noBlock.find("ELEMENTS blocks block\n"), 22);
    // A primitive of the plan without its operation (its resources go too).
    std::string noOperation = original;
    for (const char* line : {"OPERATION cut1 ", "RESOURCES cut1 "}) {
        size_t at = noOperation.find(line);
        noOperation.erase(at, noOperation.find('\n', at) + 1 - at);
    }
    struct Case {
        std::string text;
        std::string error; // after "workshop.layer:"
    };
    const Case cases[] = {
        {"", "1: aucun SIMULATED : le système simulé n'est pas donné"},
        {"# nothing\n\n# yet\n", "1: aucun SIMULATED : le système simulé n'est pas donné"},
        {carriageReturns, "1: aucun SIMULATED : le système simulé n'est pas donné"},
        {noBlock, "40: l'ensemble de blocs \"blocks\" est vide : le cycle de décision n'a aucun plan à faire "
                  "avancer (ELEMENTS \"blocks\" <bloc>)"},
        {notReady, "40: le plan \"jobs\" du bloc \"block\" n'est pas prêt : aucun READY ne le fait démarrer"},
        {partReady, "41: le plan \"jobs\" du bloc \"block\" n'est pas prêt : aucun READY ne le fait démarrer"},
        {noOperation, "33: l'activité élémentaire \"cut1\" du plan \"jobs\" n'a pas d'opération : elle ne sera "
                      "jamais opérable (OPERATION cut1 <classe> <nom>, ou, si le modèle s'en charge, SET "
                      "noOperationSpec INT 1 dans le fichier de structure)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(Path("workshop.layer"), std::ios::binary | std::ios::trunc) << c.text;
        ProgramRun run = Run({}, false);
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_EQ(run.err, "workshop.layer:" + c.error + "\n");
    }
    // A system without the manager in which the decision cycle looks for
    // its plans.
    std::ofstream(Path("workshop.str"), std::ios::binary | std::ios::app) << "NEW productionSystem lonely\nEND\n";
    std::ofstream(Path("workshop.layer"), std::ios::binary | std::ios::trunc) << "SIMULATED lonely\n";
    ProgramRun run = Run({}, false);
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_EQ(run.err, "workshop.layer:1: \"lonely\" n'a pas de composant \"manager\" : le cycle de décision n'y "
                       "trouve pas ses plans\n");
}

// MAX takes its reference class in the statement: the base dates are kept
// with MAX on every kind of specification (one candidate each).
TEST_F(WorkshopFiles, MAXWithItsReferenceClassRunsOnEveryKindOfSpecification)
{
    std::string layer = ReadFile(Path("workshop.layer"));
    const std::pair<std::string, std::string> changes[] = {
        {"RESOURCES cut1 ANYONE 1 M1", "RESOURCES cut1 MAX singleTool 1 M1"},
        {"PERFORMERS cut1 ANYONE 1 W1 W2", "PERFORMERS cut1 MAX singleWorker 1 W1"},
        {"OBJECTS cut1 ANYONE 1 J1", "OBJECTS cut1 MAX job 1 J1"}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.second);
        std::string text = layer;
        text.replace(text.find(change.first), change.first.size(), change.second);
        std::ofstream(Path("workshop.layer"), std::ios::binary | std::ios::trunc) << text;
        ProgramRun run = Run();
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(zk_test::WorkshopDates(run.out), ReadFile(zk_test::TestPath("examples/golden_workshop_files/dates.txt")));
    }
}

// An event that the agenda refuses (its clock past the end clock) is said
// under "-Warn" at its END, and the run goes on without it.
TEST_F(WorkshopFiles, AnEventPastTheEndIsWarnedOfAtItsEnd)
{
    std::ofstream(Path("workshop.layer"), std::ios::binary | std::ios::app)
        << "EVENT updateSituationEvent\n  CLOCK 2147483647\nEND\n";
    ProgramRun quiet = Run();
    ProgramRun warned = Run({"-Warn"});
    ASSERT_EQ(warned.status, 0) << warned.out << warned.err;
    const std::string warning = "\nworkshop.layer:44: avertissement : l'événement \"updateSituationEvent\" est "
                                "refusé par l'agenda (horloge 2147483647, fin 60) : supprimé\n";
    EXPECT_NE(warned.out.find(warning), std::string::npos) << warned.out;
    EXPECT_EQ(quiet.out.find("avertissement"), std::string::npos);
    EXPECT_EQ(zk_test::WorkshopDates(warned.out), ReadFile(zk_test::TestPath("examples/golden_workshop_files/dates.txt")));
}

// The kernel's directive file does not take the layer's statements.
TEST_F(WorkshopFiles, TheKernelsDirectiveFileRefusesTheLayersStatements)
{
    Prepend("workshop.dir", "SIMULATED workshop\n");
    ProgramRun run = Run({}, false);
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_EQ(run.err.rfind("workshop.dir:1: instruction inconnue \"SIMULATED\"", 0), 0u) << run.err;
}

// Twelve targets, three on each step (the goals variant's, written six times
// over): their criteria's weight lattice is one node per coalition (4 095),
// so the run starts, keeps the base dates and judges each alternative over
// the step's three criteria.
TEST_F(WorkshopFiles, TwelveGoalsKeepTheBaseDates)
{
    std::string structure = "INCLUDE \"workshop.str\"\nNEW shop shop\nEND\nFOR 1 6\n";
    for (const char* kind : {"cut", "weld"})
        structure += std::string("  NEW intTarget ") + kind +
                     "Goal$\n    SET intInfSupport INT 0\n    SET intInfCore INT 4\n    SET intSupCore INT 4\n"
                     "    SET intSupSupport INT 4\n    SET weightAttribute DOUBLE 0.3\n  END\n";
    structure += "ENDFOR\n";
    std::string layer = "INCLUDE \"workshop.layer\"\n";
    std::string goals[4];
    for (int k = 1; k <= 6; ++k) {
        for (const char* kind : {"cut", "weld"})
            layer += std::string("OBSERVE ") + kind + "Goal" + std::to_string(k) + " shop finishedSteps\n";
        goals[k % 2] += " cutGoal" + std::to_string(k);
        goals[2 + k % 2] += " weldGoal" + std::to_string(k);
    }
    layer += "GOALS cut1" + goals[1] + "\nGOALS cut2" + goals[0] + "\nGOALS weld1" + goals[3] + "\nGOALS weld2" +
             goals[2] + "\nSTRATEGY strategy 0.7 0.3\n";
    std::ofstream(Path("goals12.str"), std::ios::binary) << structure;
    std::ofstream(Path("goals12.layer"), std::ios::binary) << layer;
    std::ofstream(Path("goals12.dir"), std::ios::binary) << "# the layer's directives are in goals12.layer\n";
    ProgramRun run = Run({}, true, "goals12.dir", "goals12.str");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(zk_test::WorkshopDates(run.out), ReadFile(zk_test::TestPath("examples/golden_workshop_files/dates.txt"))) << run.out;
    EXPECT_NE(ChoquetLines(run.out).find("(but : cutGoal5)"), std::string::npos);
}

// Twenty targets on the shop's counter, ten for each kind of step. The weight
// lattice holds 19 criteria at most; a goal observed is there to be
// attached, so the OBSERVE that takes the goals attached and observed past
// 19 is refused at its line, before anything of that size is built. Nineteen
// observed goals run with the base dates.
TEST_F(WorkshopFiles, AnObserveBeyondTheWeightLatticesReachIsRefusedAtItsLine)
{
    std::string structure = "INCLUDE \"workshop.str\"\nNEW shop shop\nEND\nFOR 1 10\n";
    for (const char* kind : {"cut", "weld"})
        structure += std::string("  NEW intTarget ") + kind +
                     "Goal$\n    SET intInfSupport INT 0\n    SET intInfCore INT 4\n    SET intSupCore INT 4\n"
                     "    SET intSupSupport INT 4\n  END\n";
    structure += "ENDFOR\n";
    std::ofstream(Path("goals20.str"), std::ios::binary) << structure;
    std::ofstream(Path("goals20.dir"), std::ios::binary) << "# the layer's directives are in goals20.layer\n";
    // The OBSERVE lines of the goals first to last (cutGoal1 to cutGoal10,
    // then weldGoal1 to weldGoal10).
    auto observe = [](int first, int last) {
        std::string lines;
        for (int k = first; k <= last; ++k)
            lines += std::string("OBSERVE ") + (k <= 10 ? "cut" : "weld") + "Goal" + std::to_string((k - 1) % 10 + 1) +
                     " shop finishedSteps\n";
        return lines;
    };
    const std::string refused = "OBSERVE du but \"weldGoal10\" : 20 buts observés ou attachés, plus que les 19 "
                                "critères que le treillis des poids peut tenir\n";
    struct Case {
        const char* what;
        std::string statements; // after the INCLUDE of the workshop
        std::string err;
    };
    const Case cases[] = {
        {"19 observed", observe(1, 19), ""},
        {"20 observed", observe(1, 20), "goals20.layer:21: " + refused},
        {"4 attached, 16 observed", observe(1, 4) + "GOALS cut1 cutGoal1 cutGoal2 cutGoal3 cutGoal4\n" + observe(5, 20),
         "goals20.layer:22: " + refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(Path("goals20.layer"), std::ios::binary | std::ios::trunc)
            << "INCLUDE \"workshop.layer\"\n" + c.statements;
        ProgramRun run = Run({}, c.err.empty(), "goals20.dir", "goals20.str");
        EXPECT_EQ(run.status, c.err.empty() ? 0 : 1) << run.out;
        EXPECT_EQ(run.err, c.err);
        if (c.err.empty()) {
            EXPECT_EQ(zk_test::WorkshopDates(run.out),
                      ReadFile(zk_test::TestPath("examples/golden_workshop_files/dates.txt")));
        }
    }
}

} // namespace workshop_files_test
