// The factory example (examples/factory) run as a modeller runs it: the
// silent program on its input files in a run directory. One run writes the
// golden result files; the design of experiments makes eight numbered runs;
// every object built is destroyed; a malformed line of any input file stops
// the run at its place; the design also fills a PostgreSQL table.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/FactoryExample.h"
#include "support/Postgres.h"
#include "support/Report.h"
#include "support/TempDir.h"

namespace factory_example_test {

using zk_test::ProgramRun;
using zk_test::ReadFile;

const std::string kFactory = ZK_FACTORY_PROGRAM;

// The rows of a numbered text table (every line but the '#' header lines and
// the blank line after each table), counted by run number.
std::map<int, int> RowsPerRun(const std::string& table)
{
    std::map<int, int> rows;
    std::istringstream in(table);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#')
            ++rows[atoi(line.c_str())];
    return rows;
}

// The rows of run number run in a numbered text table, without the number.
std::string RowsOfRun(const std::string& table, int run)
{
    std::string rows;
    std::istringstream in(table);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#' && atoi(line.c_str()) == run)
            rows += line.substr(line.find_first_not_of(" -0123456789")) + "\n";
    return rows;
}

class FactoryExample : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(zk_test::CopyFactoryModel(mDir.Path())); }

    ProgramRun Run(const std::vector<std::string>& options, const std::string& outputs = "factory.os")
    {
        return zk_test::RunInDirectory(mDir.Path(), kFactory, zk_test::FactoryArguments(options, outputs));
    }
    std::string Result(const std::string& file) const { return ReadFile(mDir.Path() + "results/" + file); }

    zk_test::TempDir mDir;
};

TEST_F(FactoryExample, OneRunWritesTheGoldenResultFiles)
{
    ProgramRun run = Run({});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("\nfactory: 1 run ended; results in results/\n"), std::string::npos) << run.out;
    for (const std::string& file : zk_test::kFactoryResultFiles) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Result(file), ReadFile(zk_test::TestPath("examples/golden/") + file));
    }
}

// 2 by 2 settings, 2 replications: runs 1 to 8, in the order of the design
// (the last factor, the processing time, moves fastest), each headed by its
// own parameters.
TEST_F(FactoryExample, TheDesignMakesEightNumberedRunsOfItsSettings)
{
    ProgramRun run = Run({"-EXPE", "factory.expe"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("\nfactory: 8 runs ended; results in results/\n"), std::string::npos);

    std::string final = Result("buffer_final.txt");
    std::vector<std::string> capacity;
    std::vector<std::string> processing;
    for (const char* setting : {"36", "36", "38", "38", "56", "56", "58", "58"}) {
        capacity.push_back(std::string("#\"buffer\" \"capacity\" = ") + setting[0]);
        processing.push_back(std::string("#\"machine\" \"processing\" = ") + setting[1]);
    }
    EXPECT_EQ(zk_test::LinesStartingWith(final, "#\"buffer\" \"capacity\""), capacity);
    EXPECT_EQ(zk_test::LinesStartingWith(final, "#\"machine\" \"processing\""), processing);
    std::map<int, int> oneRowEach;
    for (int r = 1; r <= 8; ++r)
        oneRowEach[r] = 1;
    EXPECT_EQ(RowsPerRun(final), oneRowEach);

    std::string machines = Result("machines.txt");
    std::map<int, int> rows = RowsPerRun(machines);
    ASSERT_EQ(rows.size(), 8u) << machines;
    EXPECT_EQ(rows.begin()->first, 1);
    EXPECT_EQ(rows.rbegin()->first, 8);
    // The replications of a setting draw different processing times.
    EXPECT_NE(RowsOfRun(machines, 1), RowsOfRun(machines, 2));
    EXPECT_NE(RowsOfRun(machines, 7), RowsOfRun(machines, 8));
    // The first run is the run without design, which is run 1 too.
    ProgramRun alone = zk_test::RunInDirectory(mDir.Path(), kFactory, zk_test::FactoryArguments({}));
    ASSERT_EQ(alone.status, 0) << alone.out << alone.err;
    EXPECT_EQ(RowsOfRun(Result("machines.txt"), 1), RowsOfRun(machines, 1) + RowsOfRun(machines, 1));
}

// Under "-MR" the teardown after the whole design reports each family of
// kernel objects destroyed as often as it was built: eight runs of a buffer,
// two machines and sixty parts.
TEST_F(FactoryExample, AfterAWholeDesignEveryObjectBuiltIsDestroyed)
{
    ProgramRun run = Run({"-EXPE", "factory.expe", "-MR"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::vector<std::string> families = zk_test::LinesStartingWith(run.out, "nb const/dest ");
    EXPECT_EQ(families.size(), 16u) << run.out;
    for (const std::string& line : families) {
        std::istringstream counts(line.substr(line.find(':') + 1));
        int built = -1;
        int destroyed = -2;
        counts >> built >> destroyed;
        EXPECT_EQ(built, destroyed) << line;
    }
    EXPECT_EQ(zk_test::LinesStartingWith(run.out, "nb const/dest Entity "),
              std::vector<std::string>{"nb const/dest Entity            :   504 504"});
}

// --- malformed input ---

// One line of a file of the model, and what replaces it.
struct MalformedCase {
    const char* file;
    const char* line;
    const char* replacement;
    const char* said = ""; // what the message says, when it matters
};

const MalformedCase kMalformedCases[] = {
    {"factory.param", "INT    buffer  capacity 3", "INT    buffer  capacity three"},
    {"rates.param", "INT machine spread     4", "INT machine spread     4.5"},
    {"factory.simu", "UNIT    MINUTE", "UNIT    MINUTES"},
    {"factory.os", "  COLUMN done 0", "  COLUMN done"},
    {"factory.str", "    SET busy  INT 0", "    SET busy  INT zero"},
    {"factory.dir", "  PRIORITY 10", "  PRIORITY 100"},
    {"factory.expe", "  LEVEL 5", "  LEVEL 5 6"},
    {"data/arrivals.txt", "p10 ", "p10 x"},
    // Found before the run: a column no machine carries, a directory that
    // does not exist.
    {"factory.os", "  COLUMN busy 0", "  COLUMN blocke 0", "n'ont pas de descripteur \"blocke\""},
    {"factory.os", "  FILE machines.txt", "  FILE nodir/machines.txt", "répertoire inexistant \"results/nodir/\""},
    {"factory.simu", "OUT_DIR results", "OUT_DIR nodir", "répertoire inexistant \"nodir/\""},
    // Numbers the reader's int cannot hold.
    {"data/arrivals.txt", "p10 ", "p10 4294967297", "number of ticks too large"},
    {"data/arrivals.txt", "p10 ", "p10 99999999999999999999", "number of ticks too large"},
};

// Each stops the run with status 1, naming the file and the line: on
// standard error ("file:line: message"), or in the report of the
// output-specification file ("file:line : message").
TEST(FactoryExampleInput, AMalformedLineOfEachFileStopsTheRunAtIt)
{
    for (const MalformedCase& c : kMalformedCases) {
        SCOPED_TRACE(c.file);
        zk_test::TempDir dir;
        ASSERT_TRUE(zk_test::CopyFactoryModel(dir.Path()));
        std::string text = ReadFile(dir.Path() + c.file);
        size_t at = text.find(std::string("\n") + c.line);
        ASSERT_NE(at, std::string::npos);
        ++at;
        text.replace(at, strlen(c.line), c.replacement);
        dir.Write(c.file, text);
        int line = 1;
        for (size_t i = 0; i < at; ++i)
            line += text[i] == '\n' ? 1 : 0;
        std::string where = std::string(c.file) + ":" + std::to_string(line);

        ProgramRun run = zk_test::RunInDirectory(dir.Path(), kFactory,
                                                 zk_test::FactoryArguments({"-EXPE", "factory.expe"}), false);
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        std::string said = run.err + run.out;
        EXPECT_TRUE(said.find(where + ": ") != std::string::npos || said.find(where + " : ") != std::string::npos)
            << where << "\n" << run.err << run.out;
        EXPECT_NE(run.out.find("!!!============================"), std::string::npos) << run.out;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // Stopped before the run: no result was written.
        EXPECT_EQ(ReadFile(dir.Path() + "results/machines.txt"), "");
    }
}

// A data file that cannot be read (here a directory) is said, with the
// system's reason, and stops the run; it is not read as an empty file.
TEST(FactoryExampleInput, ADataFileThatCannotBeReadStopsTheRun)
{
    zk_test::TempDir dir;
    ASSERT_TRUE(zk_test::CopyFactoryModel(dir.Path()));
    ASSERT_EQ(std::remove((dir.Path() + "data/arrivals.txt").c_str()), 0);
    ASSERT_EQ(mkdir((dir.Path() + "data/arrivals.txt").c_str(), 0700), 0);
    ProgramRun run = zk_test::RunInDirectory(dir.Path(), kFactory, zk_test::FactoryArguments({}), false);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("data/arrivals.txt: Is a directory\n"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("!!!============================"), std::string::npos) << run.out;
}

// Runs the example once with one line of one of its files replaced.
ProgramRun RunWithLine(zk_test::TempDir& dir, const char* file, const char* line, const std::string& replacement,
                       const std::vector<std::string>& options = {})
{
    EXPECT_TRUE(zk_test::CopyFactoryModel(dir.Path()));
    std::string text = ReadFile(dir.Path() + file);
    size_t at = text.find(std::string("\n") + line);
    EXPECT_NE(at, std::string::npos) << line;
    if (at != std::string::npos)
        text.replace(at + 1, strlen(line), replacement);
    dir.Write(file, text);
    return zk_test::RunInDirectory(dir.Path(), kFactory, zk_test::FactoryArguments(options), false);
}

// A result file without its '#' header lines (they name the parameters'
// values).
std::string WithoutHeaders(const std::string& text)
{
    std::string kept;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.empty() || line[0] != '#')
            kept += line + "\n";
    return kept;
}

// Processing times and arrival gaps that lead past the largest clock are
// past the end (4 hours of minutes) like any other: the run writes what it
// writes with a value merely past the end (the part stays on its machine,
// the next part never arrives).
TEST(FactoryExampleInput, DatesPastTheLargestClockAreAfterTheEnd)
{
    struct ClockCase {
        const char* file;
        const char* line;
        const char* pastTheEnd;
        const char* pastTheLargestClock;
    };
    const ClockCase cases[] = {
        {"rates.param", "INT machine processing 6", "INT machine processing 100000",
         "INT machine processing 2147483647"},
        {"rates.param", "INT machine processing 6", "INT machine processing 100000",
         "INT machine processing 2147483600"},
        {"data/arrivals.txt", "p2 3", "p2 100000", "p2 2147483640"},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.pastTheLargestClock);
        zk_test::TempDir reference;
        zk_test::TempDir dir;
        ProgramRun expected = RunWithLine(reference, c.file, c.line, c.pastTheEnd);
        ProgramRun run = RunWithLine(dir, c.file, c.line, c.pastTheLargestClock);
        ASSERT_EQ(expected.status, 0) << expected.out << expected.err;
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        for (const std::string& file : zk_test::kFactoryResultFiles) {
            std::string written = ReadFile(dir.Path() + "results/" + file);
            EXPECT_EQ(WithoutHeaders(written), WithoutHeaders(ReadFile(reference.Path() + "results/" + file)))
                << file;
            EXPECT_NE(written, "") << file;
        }
    }
}

// A negative processing time dates the end of a processing before the
// clock: the event is taken, the clock goes back to its date when it is
// applied, and the run ends normally; "-Warn" says so on standard error, one
// line an event.
TEST(FactoryExampleInput, ANegativeProcessingTimeMovesTheClockBack)
{
    zk_test::TempDir dir;
    ProgramRun run = RunWithLine(dir, "rates.param", "INT machine processing 6", "INT machine processing -6");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("Attention"), std::string::npos) << run.err;
    zk_test::TempDir warned;
    ProgramRun warn =
        RunWithLine(warned, "rates.param", "INT machine processing 6", "INT machine processing -6", {"-Warn"});
    EXPECT_EQ(warn.status, 0) << warn.out << warn.err;
    std::vector<std::string> lines = zk_test::LinesStartingWith(warn.err, "!!!! Attention : ");
    ASSERT_FALSE(lines.empty()) << warn.err;
    for (const std::string& line : lines)
        EXPECT_NE(line.find("'endOfProcessing' dat"), std::string::npos) << line;
}

// --- PostgreSQL ---

// The design with the output-specification file that adds the COPY writer:
// the table made by the example's schema gets the machines' rows of the
// eight runs, as many for each run as the text file holds.
TEST(FactoryExampleDatabase, TheDesignFillsTheTableRunByRun)
{
    ZK_REQUIRE_POSTGRES();
    zk_test::PgSession db;
    ASSERT_TRUE(db.IsOpen());
    db.Exec("DROP TABLE IF EXISTS factory_machine");
    db.Exec(ReadFile(std::string(ZK_SOURCE_DIR) + "/examples/factory/schema.sql"));
    zk_test::TempDir dir;
    ASSERT_TRUE(zk_test::CopyFactoryModel(dir.Path()));

    ProgramRun run = zk_test::RunInDirectory(dir.Path(), kFactory,
                                             zk_test::FactoryArguments({"-EXPE", "factory.expe"}, "factory-db.os"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    std::map<int, int> stored;
    for (const zk_test::PgRow& row : db.Query("SELECT sim_idn, count(*) FROM factory_machine GROUP BY sim_idn"))
        stored[atoi(row[0].value_or("").c_str())] = atoi(row[1].value_or("").c_str());
    std::map<int, int> written = RowsPerRun(ReadFile(dir.Path() + "results/machines.txt"));
    EXPECT_EQ(written.size(), 8u);
    EXPECT_EQ(stored, written);
    // The first row: machine m1 made by the structure file, at clock 0.
    std::vector<zk_test::PgRow> first =
        db.Query("SELECT sim_idn, instanceName, T, busy, done FROM factory_machine ORDER BY id LIMIT 1");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], (zk_test::PgRow{"1", "m1", "0", "0", "0"}));
    db.Exec("DROP TABLE factory_machine");
}

// Without its table, the design stops after its first run, whose text files
// are whole: the writer says so once, and the program ends with status 1.
TEST(FactoryExampleDatabase, AFailedWriterStopsTheDesignAfterTheRunsFiles)
{
    ZK_REQUIRE_POSTGRES();
    zk_test::PgSession db;
    ASSERT_TRUE(db.IsOpen());
    zk_test::TempDir dir;
    ASSERT_TRUE(zk_test::CopyFactoryModel(dir.Path()));
    // A table of the test's own, which nobody made.
    std::string outputs = ReadFile(dir.Path() + "factory-db.os");
    size_t at = outputs.find("TABLE factory_machine");
    ASSERT_NE(at, std::string::npos);
    outputs.replace(at, strlen("TABLE factory_machine"), "TABLE zk_factory_absent");
    dir.Write("factory-db.os", outputs);
    db.Exec("DROP TABLE IF EXISTS zk_factory_absent");

    ProgramRun run = zk_test::RunInDirectory(
        dir.Path(), kFactory, zk_test::FactoryArguments({"-EXPE", "factory.expe"}, "factory-db.os"), false);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_EQ(run.err.rfind("Echec POSTGRES: requête COPY (ouverture)\nERROR:  relation \"zk_factory_absent\" does "
                            "not exist\n",
                            0),
              0u)
        << run.err;
    EXPECT_EQ(run.err.find("Echec POSTGRES", 1), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("ResultsNotDelivered"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("runs ended"), std::string::npos) << run.out;
    std::map<int, int> written = RowsPerRun(ReadFile(dir.Path() + "results/machines.txt"));
    EXPECT_EQ(written.size(), 1u);
    EXPECT_GT(written[1], 0);
}

} // namespace factory_example_test
