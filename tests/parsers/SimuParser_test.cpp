// The simulation file: settings applied in the calendar's order whatever the
// order of the lines, directories closed by '/', errors at their line.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/CoreTime.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/LexicalInputFile.h"
#include "kernel/io/ParserFunction.h"
#include "parsers/Parsers.h"
#include "support/Report.h"
#include "support/ScratchDir.h"

namespace simu_parser_test {

// What the simulation file sets, as text.
std::string DescribeSimulation(const Simulation* s)
{
    // Both dates are read straight through their pointers, also for a simulation nothing has been
    // set on, so neither may be null there.
    const Date* b = s->BeginningDate();
    const Date* e = s->EndDate();
    char text[256];
    snprintf(text, sizeof text, "unit %d x%d | begin %d/%d/%d %d:%d:%d | end %d/%d/%d %d:%d:%d | clock %d | end %d",
             s->ClockTimeUnit(), s->ClockTimeUnitQuantity(), b->mDay, b->mMonth, b->mYear, b->mHour, b->mMinute,
             b->mSecond, e->mDay, e->mMonth, e->mYear, e->mHour, e->mMinute, e->mSecond, s->Clock(), s->EndClock());
    // The directories are joined as strings outside the fixed buffer, so a long path cannot be cut
    // short and hide a difference.
    return std::string(text) + " | in '" + s->GetInDir() + "' | out '" + s->GetOutDir() + "'";
}

// The parser fills the global pCurrentSim, so the fixture owns that object: SetUp creates it,
// Renew replaces it and TearDown deletes it.
class SimuParser : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed zone without daylight saving keeps the distance between two dates the same on
        // every machine, for instance exactly 2880 minutes for two days. tzset makes the C library
        // take the new value.
        setenv("TZ", "UTC0", 1);
        tzset();
        pCurrentSim = new Simulation();
        // The output directories the files name exist in the working
        // directory, as OUT_DIR requires.
        ASSERT_EQ(chdir(dir.Dir().c_str()), 0);
        // The names are relative, so these directories land in the scratch directory only because
        // chdir came first. A failed ASSERT here skips the test body, but TearDown still runs.
        ASSERT_EQ(mkdir("results", 0700), 0);
        ASSERT_EQ(mkdir("o", 0700), 0);
    }
    void TearDown() override
    {
        delete pCurrentSim;
        // The pointer is cleared so that nothing finds the deleted simulation between two tests.
        pCurrentSim = nullptr;
    }
    // A new current simulation, the old one gone.
    void Renew()
    {
        delete pCurrentSim;
        pCurrentSim = new Simulation();
    }
    // As a member, the directory exists before SetUp enters it and is destroyed after TearDown.
    zk_test::ScratchDir dir;
};

TEST_F(SimuParser, AFileGivesTheSettingsOfTheDirectCalls)
{
    // Each text gives its settings out of order, and the function beside it makes the equivalent
    // calls in the order the parser must apply them: unit, quantity, beginning, then end.
    struct Case {
        std::string text;
        std::function<void(Simulation*)> direct; // the same settings, in the calendar's order
    } cases[] = {
        {"# end first: applied after the unit and the beginning\n"
         "END     3 JAN 2024 08:00:00\n"
         "OUT_DIR \"results/\"\n"
         "BEGIN   1 JAN 2024 08:00:00\n"
         "IN_DIR  data\n"
         "UNIT    MINUTE\n",
         [](Simulation* s) {
             // UNIT without a number means a quantity of 1, so the direct calls set it explicitly.
             s->ClockTimeUnit(MINUTE);
             s->ClockTimeUnitQuantity(1);
             s->SetBeginningDate(1, 1, 2024, 8, 0, 0);
             s->SetEndDate(3, 1, 2024, 8, 0, 0);
             // "data" gains its closing slash, while "results/" already has one and stays as it
             // is. The fixture does not create "data": only OUT_DIR must name an existing
             // directory.
             s->SetInDir("data/");
             s->SetOutDir("results/");
         }},
        {"END_CLOCK 84\nBEGIN 2024-01-01\nUNIT HOUR 2\n",
         [](Simulation* s) {
             // The end is given here as a clock and not a date: 84 clocks of 2 hours are 168
             // hours, or seven days.
             s->ClockTimeUnit(HOUR);
             s->ClockTimeUnitQuantity(2);
             s->SetBeginningDate(1, 1, 2024, 0, 0, 0);
             s->SetEndClock(84);
         }},
        {"INCLUDE calendar.simu\nIN_DIR \"/data dir\"\n",
         [](Simulation* s) {
             // The calendar comes from the included file and the input directory from the
             // including one; the order is still applied across both. A date without a time means
             // midnight.
             s->ClockTimeUnit(DAY);
             s->ClockTimeUnitQuantity(1);
             s->SetBeginningDate(1, 1, 2024, 0, 0, 0);
             s->SetEndDate(31, 12, 2024, 0, 0, 0);
             s->SetInDir("/data dir/");
         }},
    };
    dir.Write("calendar.simu", "UNIT DAY\nEND 2024-12-31\nBEGIN 1 JAN 2024\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both halves start from a new simulation, so a setting left by the previous case or by
        // the parse cannot make them agree.
        Renew();
        ParseSimulationFile(dir.Write("plant.simu", c.text).c_str());
        std::string parsed = DescribeSimulation(pCurrentSim);
        Renew();
        c.direct(pCurrentSim);
        EXPECT_EQ(parsed, DescribeSimulation(pCurrentSim));
    }
    // The end clock of the first file: two days of minutes.
    ParseSimulationFile(dir.Write("plant.simu", cases[0].text).c_str());
    // From 1 January 08:00 to 3 January 08:00 there are 2 x 24 x 60 = 2880 clocks of one minute.
    // The simulation still held the daily calendar of the last case, which the file had to
    // replace.
    EXPECT_EQ(pCurrentSim->EndClock(), 2 * 24 * 60);
}

TEST_F(SimuParser, WhatTheFileDoesNotGiveKeepsItsValue)
{
    // These values are set directly and the file gives only END, so its end clock must be worked
    // out from them: 3600 seconds by steps of 30 make 120.
    pCurrentSim->ClockTimeUnit(SECOND);
    pCurrentSim->ClockTimeUnitQuantity(30);
    pCurrentSim->SetBeginningDate(1, 1, 2024, 0, 0, 0);
    pCurrentSim->SetOutDir("out/");
    ParseSimulationFile(dir.Write("end.simu", "END 1 JAN 2024 01:00:00\n").c_str());
    EXPECT_EQ(pCurrentSim->ClockTimeUnit(), SECOND);
    EXPECT_EQ(pCurrentSim->EndClock(), 120);
    EXPECT_STREQ(pCurrentSim->GetOutDir(), "out/");
}

// An end equal to the beginning is allowed: the end clock is 0, so only the
// events of the first clock run.
TEST_F(SimuParser, AnEndEqualToTheBeginningGivesTheEndClockZero)
{
    ParseSimulationFile(dir.Write("same.simu", "UNIT MINUTE\nBEGIN 1 JAN 2024 08:00:00\nEND 1 JAN 2024 08:00:00\n").c_str());
    // Equality is the limit case: an end even earlier than the beginning is refused as an error.
    EXPECT_EQ(pCurrentSim->EndClock(), 0);
}

TEST_F(SimuParser, TracesUnderI)
{
    // The lines are out of order on purpose, since the trace below must list them in the order
    // they are applied, with the unit first and the directory last.
    std::string path = dir.Write("t.simu", "OUT_DIR o\nEND_CLOCK 5\nUNIT DAY 2\nBEGIN 2024-02-03T04:05:06\n");
    g_ZK_TraceParsingI = 1;
    std::string out = zk_test::CaptureStdout([&] { ParseSimulationFile(path.c_str()); });
    g_ZK_TraceParsingI = 0;
    const std::string rule = "\n" + std::string(75, '-') + "\n";
    // Here the month and the time are padded but the day is not: "3/02/2024 04:05:06". The
    // directory is shown with the slash already added, and IN_DIR, not given, has no line.
    EXPECT_EQ(out, rule + "Fichier de la simulation \"" + path + "\"" + rule +
                       "\nunité d'horloge : 2 DAY"
                       "\ndate de début : 3/02/2024 04:05:06"
                       "\nhorloge de fin : 5"
                       "\nrépertoire de sortie : \"o/\"" +
                       rule);
}

TEST_F(SimuParser, NothingIsSetWhenTheFileHasAnError)
{
    std::string before = DescribeSimulation(pCurrentSim);
    static const char text[] = "UNIT HOUR\nIN_DIR d\nBEGIN 1 JAN 2024\nEND 1 JAN 2023\n";
    FILE* in = fmemopen(const_cast<char*>(text), sizeof text - 1, "r");
    LexicalInputFile file;
    file.AssignFullName("memory.simu");
    zk_parse::Diagnostic d = zk_parse::ReadSimulationFile(&file, in);
    fclose(in);
    EXPECT_EQ(d.Text(), "memory.simu:4: la date de fin précède la date de début");
    // The simulation is compared with its description from before the read, which covers every
    // setting at once.
    EXPECT_EQ(DescribeSimulation(pCurrentSim), before);
}

TEST_F(SimuParser, WithoutACurrentSimulationTheCoreAnswersAnError)
{
    // The fixture's simulation is set aside and put back before the checks, because TearDown
    // deletes whatever pCurrentSim points to.
    Simulation* kept = pCurrentSim;
    pCurrentSim = nullptr;
    static const char text[] = "UNIT HOUR\n";
    FILE* in = fmemopen(const_cast<char*>(text), sizeof text - 1, "r");
    LexicalInputFile file;
    file.AssignFullName("memory.simu");
    zk_parse::Diagnostic d = zk_parse::ReadSimulationFile(&file, in);
    fclose(in);
    pCurrentSim = kept;
    EXPECT_EQ(d.Text(), "memory.simu:1: aucune simulation courante (pCurrentSim) à régler");
}

using SimuParserDeathTest = SimuParser;

TEST_F(SimuParserDeathTest, MalformedStatementsNameTheirLine)
{
    // When two statements conflict, the later one is blamed and the message cites the line of the
    // earlier. An end before the beginning is reported at the END line even if BEGIN comes after
    // it, and a missing unit is reported there too.
    struct Case {
        std::string text;
        std::string error; // after "path:"
    } cases[] = {
        {"STEP 5\n", "1: instruction inconnue \"STEP\" (UNIT, BEGIN, END, END_CLOCK, IN_DIR, OUT_DIR, INCLUDE)"},
        {"UNIT DAY\nUNIT HOUR\n", "2: UNIT déjà donné ligne 1"},
        {"BEGIN 1 JAN 2024\n\nBEGIN 2 JAN 2024\n", "3: BEGIN déjà donné ligne 1"},
        {"UNIT DAY\nEND 2 JAN 2024\nEND_CLOCK 5\n", "3: END_CLOCK et END s'excluent (END ligne 2)"},
        {"END_CLOCK 5\nUNIT DAY\nEND 2 JAN 2024\n", "3: END et END_CLOCK s'excluent (END_CLOCK ligne 1)"},
        {"UNIT DAY\nEND 1 JAN 2023\nBEGIN 1 JAN 2024\n", "2: la date de fin précède la date de début"},
        {"BEGIN 1 JAN 2024\n# no unit\nEND 2 JAN 2024\n", "3: END sans unité d'horloge : donner UNIT"},
        {"UNIT WEEK\n", "1: unité inconnue \"WEEK\" (DAY HOUR MINUTE SECOND)"},
        {"UNIT\n", "1: UNIT attend une unité et, au plus, une quantité"},
        {"UNIT DAY 1 2\n", "1: UNIT attend une unité et, au plus, une quantité"},
        {"UNIT DAY 0\n", "1: la quantité d'unités doit être positive"},
        {"UNIT DAY x\n", "1: entier attendu au lieu de \"x\""},
        {"BEGIN 1 JAN 2024 08:00:00 x\n", "1: mots en trop après la date"},
        {"BEGIN\n", "1: date attendue"},
        {"END 30 FEV 2024\n", "1: jour invalide pour ce mois"},
        {"END_CLOCK -1\n", "1: l'horloge de fin doit être positive ou nulle"},
        {"END_CLOCK\n", "1: END_CLOCK attend une horloge"},
        {"IN_DIR \"\"\n", "1: IN_DIR : répertoire vide"},
        {"OUT_DIR a b\n", "1: OUT_DIR attend un répertoire"},
        {"UNIT DAY\nOUT_DIR nodir\n", "2: OUT_DIR : répertoire inexistant \"nodir/\""},
        {"OUT_DIR \"results/bad.simu\"\n", "1: OUT_DIR : répertoire inexistant \"results/bad.simu/\""},
        {"END INCLUDE\n", "1: END INCLUDE hors d'un fichier inclus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The same file is rewritten for each case, and its path, known only at run time, starts
        // the expected message.
        std::string path = dir.Write("bad.simu", c.text);
        ZK_EXPECT_FATAL(ParseSimulationFile(path.c_str()), path + ":" + c.error + "\n");
    }
}

} // namespace simu_parser_test
