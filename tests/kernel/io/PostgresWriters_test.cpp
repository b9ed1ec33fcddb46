// The database writers against a real PostgreSQL server (scripts/with-postgres):
// rows read back from the server, names and values that must stay what they
// are, and the failures after which the run goes on.

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <sstream>
#include <vector>

#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/engine/CommandLine.h"
#include "kernel/io/AltPostgresqlMDescOS.h"
#include "kernel/io/DescTimeSeries.h"
#include "kernel/io/EntityInstanceOS.h"
#include "kernel/io/EntityOutputSpec.h"
#include "kernel/io/EventOutputSpec.h"
#include "kernel/io/OutputFailures.h"
#include "kernel/io/OutputFileMDescOS.h"
#include "kernel/io/OutputFixture_test.h"
#include "kernel/io/PostgresqlMDescOS.h"
#include "support/Postgres.h"

namespace zk_pg_writers_test {

using namespace zk_test;

const int SPEED = 40;    // double variable
const int POSITION = 41; // int variable

// A machine whose speed and position are recorded when they are set.
class PgMachine : public DescriptedEntity {
public:
    explicit PgMachine(const char* name)
    {
        SetMetaClass(MACHINE);
        AddInstanceToClass();
        SetInstanceName(name);
        AddVariableDescriptor(new DoubleVariableDescriptor(SPEED, "speed"));
        AddVariableDescriptor(new IntVariableDescriptor(POSITION, "position"));
    }
};

// The two kinds, for the tests that hold for both.
enum Kind { COPY, INSERT };
const Kind BOTH_KINDS[] = {COPY, INSERT};
const char* KindName(Kind kind)
{
    return kind == COPY ? "COPY" : "INSERT";
}

// Occurrences of part in text.
int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

const char* const CONNECTION_LINE = "Postgresql: Impossible d'établir la connexion!!!\n";

class PostgresWriters : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        ZK_REQUIRE_POSTGRES();
        mSession = std::make_unique<PgSession>();
        ASSERT_TRUE(mSession->IsOpen());
    }
    void TearDown() override
    {
        for (auto& [name, value] : mSavedEnvironment) {
            if (value.has_value())
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        if (mSession != nullptr) {
            for (const std::string& table : mTables)
                mSession->Exec("DROP TABLE IF EXISTS " + table);
        }
        OutputFixture::TearDown();
    }

    // Sets a variable of the environment until the end of the test.
    void SetEnvironment(const std::string& name, const std::string& value)
    {
        const char* old = getenv(name.c_str());
        mSavedEnvironment.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }
    // A new table of the test's own, (id serial, <columns>); its name.
    std::string Table(const std::string& suffix, const std::string& columns)
    {
        return NamedTable(TestTableName(suffix), columns);
    }
    // The same under a name given whole (written into SQL as it is).
    std::string NamedTable(const std::string& name, const std::string& columns)
    {
        mSession->Exec("DROP TABLE IF EXISTS " + name);
        mSession->Exec("CREATE TABLE " + name + " (id serial, " + columns + ")");
        mTables.push_back(name);
        return name;
    }
    // The rows of table, in the order they were stored.
    std::vector<PgRow> Rows(const std::string& table, const std::string& columns)
    {
        return mSession->Query("SELECT " + columns + " FROM " + table + " ORDER BY id");
    }

    // A database writer of that kind on className, saved, every value kept,
    // configured on table with the library's default user and database.
    static DatabaseMDescOS* Writer(Kind kind, const char* className, const std::string& table)
    {
        DatabaseMDescOS* w = kind == COPY ? static_cast<DatabaseMDescOS*>(new PostgresqlMDescOS(0, 0, 1))
                                          : static_cast<DatabaseMDescOS*>(new AltPostgresqlMDescOS(0, 0, 1));
        w->RegisterEntityOS(className);
        w->ConfigureDatabase("", "", table.c_str(), "");
        return w;
    }
    // A record of the writer's specification named name, with a series for
    // each output descriptor given, in that order.
    static EntityInstanceOS* Record(MultipleDescriptorOS* w, const char* name, std::vector<const char*> descriptors)
    {
        EntityOutputSpec* entityOS = w->GetEntityOutputSpec();
        EntityInstanceOS* r = new EntityInstanceOS(0, entityOS);
        r->SetEntityInstanceName(name);
        for (const char* d : descriptors)
            r->AddDescTimeSeries(new DescTimeSeries(entityOS->FindDescriptorOS(d)));
        entityOS->AddInstanceData(r);
        return r;
    }
    static DescTimeSeries* Series(EntityInstanceOS* r, int i) { return r->GetDescTimeSeriesTab()[i]; }
    // Writes the tables as DisplayAllOutputSpecs does, without its end: a
    // failed writer is counted (OutputFailureCount), and the test goes on.
    static void WriteTables() { DisplayEntityOutputSpecs(0); }

    // The rows of a text table with the number-id flag: run number,
    // instance name, then every field after the label, "_" read as NULL.
    static std::vector<PgRow> TextRows(const std::string& table)
    {
        std::vector<PgRow> rows;
        std::istringstream lines(table);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            std::vector<std::string> fields;
            std::istringstream split(line);
            for (std::string f; std::getline(split, f, '\t');)
                fields.push_back(f);
            const std::string& label = fields[0];
            std::string name = label.substr(8);
            name.erase(name.find_last_not_of(' ') + 1);
            PgRow row{std::to_string(std::stoi(label.substr(0, 7))), name};
            for (size_t i = 1; i < fields.size(); ++i)
                row.push_back(fields[i] == "_" ? PgField() : PgField(fields[i]));
            rows.push_back(row);
        }
        return rows;
    }

    std::unique_ptr<PgSession> mSession;
    std::vector<std::string> mTables; // dropped at the end of the test
    std::vector<std::pair<std::string, std::optional<std::string>>> mSavedEnvironment; // restored at the end
};

TEST_F(PostgresWriters, RowsOfARunEqualTheTextTable)
{
    // The run is numbered by "-IDN 7", which the simulation copies.
    const char* words[] = {"model", "p", "s", "o", "st", "d", "-IDN", "7"};
    CaptureStdout([&] { ParseMainArguments(8, const_cast<char**>(words), 0); });
    delete pCurrentSim;
    pCurrentSim = new Simulation();
    ASSERT_EQ(pCurrentSim->GetNumId(), 7);

    // Columns in another order than the writers name them: each value must
    // land in its own column.
    const std::string columns = "position int, speed numeric, T int, instanceName text, sim_idn int";
    std::string copyTable = Table("_copy", columns);
    std::string insertTable = Table("_insert", columns);
    OutputFileMDescOS* text = new OutputFileMDescOS(0, 0, 0, 1, GRAPH_LINES, ALL_VALUES);
    text->RegisterEntityOS("machine");
    text->ConfigureOutputFile(Path("machines.txt").c_str(), NEW);
    DatabaseMDescOS* copy = Writer(COPY, "machine", copyTable);
    // The user and database named, where the other kind leaves them to the
    // library's defaults.
    copy->ConfigureDatabase(PostgresSetting("PGUSER").c_str(), PostgresSetting("PGDATABASE").c_str(),
                            copyTable.c_str(), "");
    DatabaseMDescOS* insert = Writer(INSERT, "machine", insertTable);
    for (MultipleDescriptorOS* w : std::vector<MultipleDescriptorOS*>{text, copy, insert}) {
        w->SetIsNumIdentified(1);
        w->AddDescriptorOS("speed", 2);
        w->AddDescriptorOS("position", 0);
    }

    PgMachine* m1 = new PgMachine("m1");
    PgMachine* m2 = new PgMachine("longMachine");
    m1->SetDoubleVarValue(SPEED, 1.5);
    pCurrentSim->Clock(5);
    m1->SetIntVarValue(POSITION, 3);
    m2->SetDoubleVarValue(SPEED, 0.25);
    pCurrentSim->Clock(10);
    m1->SetDoubleVarValue(SPEED, 2.25);
    m2->SetIntVarValue(POSITION, 7);
    pCurrentSim->Clock(20);
    StreamsOutput out = CaptureStdoutAndStderr([] { DisplayAllOutputSpecs(); });
    delete m1;
    delete m2;

    EXPECT_EQ(out.out, "");
    EXPECT_EQ(out.err, "");
    const std::vector<PgRow> expected = {
        {"7", "m1", "0", "1.50", std::nullopt},          {"7", "m1", "5", "1.50", "3"},
        {"7", "m1", "10", "2.25", "3"},                  {"7", "longMachine", "5", "0.25", std::nullopt},
        {"7", "longMachine", "10", "0.25", "7"},
    };
    EXPECT_EQ(TextRows(Read("machines.txt")), expected);
    const std::string read = "sim_idn, instanceName, T, speed, position";
    EXPECT_EQ(Rows(copyTable, read), expected);
    EXPECT_EQ(Rows(insertTable, read), expected);
}

TEST_F(PostgresWriters, IsoDatesAndTextsAreStoredUnchanged)
{
    pCurrentSim->ClockTimeUnit(SECOND);
    pCurrentSim->ClockTimeUnitQuantity(1);
    pCurrentSim->SetBeginningDate(5, 9, 2004, 8, 4, 0);
    const std::string awkward = "it's a \\ back\tslash\nline\r";
    const std::string name = "o'dd \\ name\twith\nbreaks";
    for (Kind kind : BOTH_KINDS) {
        SCOPED_TRACE(KindName(kind));
        std::string table = Table(KindName(kind), "instanceName text, T timestamp, note text, load numeric");
        DatabaseMDescOS* w = Writer(kind, "machine", table);
        w->SetTimeType(6);
        w->AddDescriptorOS("note", 0);
        w->AddDescriptorOS("load", 2);
        EntityInstanceOS* r = Record(w, name.c_str(), {"note", "load"});
        Series(r, 0)->AddClockStringValueItem(9, awkward.c_str());
        Series(r, 1)->AddClockDoubleValueItem(10, 0.5);
        // Texts that look like the markers of an undefined value are values.
        Series(r, 0)->AddClockStringValueItem(11, "''");
        Series(r, 0)->AddClockStringValueItem(12, "\\N");
        Series(r, 0)->AddClockStringValueItem(13, "_");
        Series(r, 0)->AddClockStringValueItem(14, "");
        EntityInstanceOS* plain = Record(w, "plain", {"note", "load"});
        Series(plain, 1)->AddClockDoubleValueItem(9, 1.25);

        StreamsOutput out = CaptureStdoutAndStderr([] { DisplayAllOutputSpecs(); });
        EXPECT_EQ(out.out, "");
        EXPECT_EQ(out.err, "");
        const std::vector<PgRow> expected = {
            {name, "2004-09-05 08:04:09", awkward, std::nullopt},
            {name, "2004-09-05 08:04:10", awkward, "0.50"},
            {name, "2004-09-05 08:04:11", "''", "0.50"},
            {name, "2004-09-05 08:04:12", "\\N", "0.50"},
            {name, "2004-09-05 08:04:13", "_", "0.50"},
            {name, "2004-09-05 08:04:14", "", "0.50"},
            {"plain", "2004-09-05 08:04:09", std::nullopt, "1.25"},
        };
        EXPECT_EQ(Rows(table, "instanceName, T::text, note, load::text"), expected);
        DeleteOutputSpecs();
    }
}

TEST_F(PostgresWriters, HostileNamesOnlyNameWhatIsMissing)
{
    // Short names, so that the longest text below stays a whole identifier.
    const std::string keep = NamedTable("zk_hostile_keep", "x int");
    const std::string table = NamedTable("zk_hostile", "instanceName text, T int, load numeric");
    const std::string hostile = "t\"; DROP TABLE " + keep + "; --";
    // Left unquoted, this one would make a valid INSERT of a row of
    // defaults into the table, then drop keep.
    const std::string ending = table + " DEFAULT VALUES; DROP TABLE " + keep + "; --";
    struct Case {
        const char* what;
        std::string table;
        const char* column;
    } cases[] = {
        {"table", hostile, "load"},
        {"column", table, hostile.c_str()},
        {"statement", ending, "load"},
    };
    for (const Case& c : cases) {
        for (Kind kind : BOTH_KINDS) {
            SCOPED_TRACE(std::string(c.what) + " " + KindName(kind));
            DatabaseMDescOS* w = Writer(kind, "machine", c.table);
            w->AddDescriptorOS(c.column, 1);
            EntityInstanceOS* r = Record(w, "m1", {c.column});
            Series(r, 0)->AddClockDoubleValueItem(1, 0.5);
            Series(r, 0)->AddClockDoubleValueItem(2, 0.75);
            int failures = OutputFailureCount();
            StreamsOutput out = CaptureStdoutAndStderr(WriteTables);
            EXPECT_EQ(out.out, "");
            EXPECT_NE(out.err.find("does not exist"), std::string::npos) << out.err;
            // Refused at its start, the COPY says so once and sends no row.
            EXPECT_EQ(out.err.rfind(kind == COPY ? "Echec POSTGRES: requête COPY (ouverture)\nERROR:  "
                                                 : "Echec POSTGRES : ERROR:  ",
                                    0),
                      0u)
                << out.err;
            EXPECT_EQ(Count(out.err, "Echec POSTGRES"), 1) << out.err;
            EXPECT_EQ(Count(out.err, "Copie vers Postgresql impossible!!"), 0) << out.err;
            EXPECT_EQ(OutputFailureCount(), failures + 1);
            EXPECT_TRUE(mSession->TableExists(keep));
            DeleteOutputSpecs();
        }
    }
    EXPECT_EQ(Rows(table, "instanceName").size(), 0u);
}

TEST_F(PostgresWriters, DefaultTableIsTheClassNameFoldedAsTheServerDoes)
{
    // Created without quotes: the server folds miniLathe and instanceName.
    NamedTable("miniLathe", "instanceName text, T int, Load numeric");
    for (Kind kind : BOTH_KINDS) {
        DatabaseMDescOS* w = Writer(kind, "miniLathe", "default");
        w->AddDescriptorOS("Load", 1);
        EntityInstanceOS* r = Record(w, KindName(kind), {"Load"});
        Series(r, 0)->AddClockDoubleValueItem(3, 0.5);
        StreamsOutput out = CaptureStdoutAndStderr([] { DisplayAllOutputSpecs(); });
        EXPECT_EQ(out.err, "");
        DeleteOutputSpecs();
    }
    EXPECT_EQ(Rows("minilathe", "instanceName, T, Load"),
              (std::vector<PgRow>{{"COPY", "3", "0.5"}, {"INSERT", "3", "0.5"}}));
}

TEST_F(PostgresWriters, NamesThatNeedQuotesArriveWhole)
{
    // A table name with a double quote, a blank and a semicolon, a column
    // name with a blank: only quoted identifiers name them.
    const std::string table = "\"" + TestTableName() + " \"\"x\"\"; --\"";
    NamedTable(table, "instanceName text, T int, \"load factor\" numeric");
    const std::string name = TestTableName() + " \"X\"; --";
    for (Kind kind : BOTH_KINDS) {
        DatabaseMDescOS* w = Writer(kind, "machine", name);
        w->AddDescriptorOS("Load Factor", 1);
        EntityInstanceOS* r = Record(w, KindName(kind), {"Load Factor"});
        Series(r, 0)->AddClockDoubleValueItem(3, 0.5);
        StreamsOutput out = CaptureStdoutAndStderr([] { DisplayAllOutputSpecs(); });
        EXPECT_EQ(out.err, "");
        DeleteOutputSpecs();
    }
    EXPECT_EQ(Rows(table, "instanceName, T, \"load factor\""),
              (std::vector<PgRow>{{"COPY", "3", "0.5"}, {"INSERT", "3", "0.5"}}));
}

TEST_F(PostgresWriters, QuotedUserAddsNoKeyword)
{
    // Left unquoted, the user's text would point the connection at another
    // socket; quoted, it is only a role name that does not exist.
    for (Kind kind : BOTH_KINDS) {
        SCOPED_TRACE(KindName(kind));
        DatabaseMDescOS* w = Writer(kind, "machine", "t");
        w->ConfigureDatabase("a' host='/x", "", "t", "");
        w->AddDescriptorOS("load", 1);
        EntityInstanceOS* r = Record(w, "m1", {"load"});
        Series(r, 0)->AddClockDoubleValueItem(1, 0.5);
        StreamsOutput out = CaptureStdoutAndStderr(WriteTables);
        EXPECT_EQ(out.out, CONNECTION_LINE);
        EXPECT_NE(out.err.find("role \"a' host='/x\" does not exist"), std::string::npos) << out.err;
        EXPECT_NE(out.err.find(PostgresSetting("PGHOST")), std::string::npos) << out.err;
        DeleteOutputSpecs();
    }
}

TEST_F(PostgresWriters, PasswordGoesToTheServerAndNowhereElse)
{
    const std::string role = PostgresSetting("ZK_TEST_POSTGRES_SECRET_ROLE");
    const std::string password = PostgresSetting("ZK_TEST_POSTGRES_SECRET_PASSWORD");
    std::string table = Table("", "instanceName text, T int, load numeric");
    mSession->Exec("GRANT INSERT ON " + table + " TO " + role + "; GRANT USAGE ON SEQUENCE " + table +
                   "_id_seq TO " + role);
    const std::string wrong = "n0t-" + password;
    struct Case {
        std::string password;
        bool connects;
    } cases[] = {{wrong, false}, {password, true}};
    for (const Case& c : cases) {
        for (Kind kind : BOTH_KINDS) {
            SCOPED_TRACE(std::string(KindName(kind)) + (c.connects ? " right" : " wrong"));
            DatabaseMDescOS* w = Writer(kind, "machine", table);
            w->ConfigureDatabase(role.c_str(), "", table.c_str(), c.password.c_str());
            w->AddDescriptorOS("load", 1);
            EntityInstanceOS* r = Record(w, KindName(kind), {"load"});
            Series(r, 0)->AddClockDoubleValueItem(1, 0.5);
            StreamsOutput out = CaptureStdoutAndStderr(WriteTables);
            if (c.connects) {
                EXPECT_EQ(out.out, "");
                EXPECT_EQ(out.err, "");
            } else {
                EXPECT_EQ(out.out, CONNECTION_LINE);
                EXPECT_NE(out.err.find("password authentication failed for user \"" + role + "\""),
                          std::string::npos)
                    << out.err;
            }
            EXPECT_EQ(out.out.find(password), std::string::npos);
            EXPECT_EQ(out.err.find(password), std::string::npos);
            DeleteOutputSpecs();
        }
    }
    EXPECT_EQ(Rows(table, "instanceName, T, load"),
              (std::vector<PgRow>{{"COPY", "1", "0.5"}, {"INSERT", "1", "0.5"}}));
}

TEST_F(PostgresWriters, ServerGoneMidCopyIsReportedOnce)
{
    // The server ends its own backend when the 500th row arrives; enough
    // rows follow for the COPY writer to find, while sending, that they
    // are lost.
    std::string table = Table("", "instanceName text, T int, load numeric");
    mSession->Exec("CREATE FUNCTION " + table + "_end() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                   "IF NEW.T = 499 THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF; "
                   "RETURN NEW; END $$");
    mSession->Exec("CREATE TRIGGER " + table + "_end BEFORE INSERT ON " + table + " FOR EACH ROW EXECUTE FUNCTION " +
                   table + "_end()");
    for (Kind kind : BOTH_KINDS) {
        SCOPED_TRACE(KindName(kind));
        OutputFileMDescOS* text = new OutputFileMDescOS(0, 0, 0, 1, GRAPH_LINES, ALL_VALUES);
        text->RegisterEntityOS("machine");
        text->ConfigureOutputFile(Path("loads.txt").c_str(), NEW);
        text->AddDescriptorOS("load", 1);
        DatabaseMDescOS* w = Writer(kind, "machine", table);
        w->AddDescriptorOS("load", 1);
        OutputFileMDescOS* after = new OutputFileMDescOS(0, 0, 0, 1, GRAPH_LINES, ALL_VALUES);
        after->RegisterEntityOS("machine");
        after->ConfigureOutputFile(Path("after.txt").c_str(), NEW);
        after->AddDescriptorOS("load", 1);
        EntityInstanceOS* r = Record(w, "m1", {"load"});
        std::string rows;
        for (int clock = 0; clock < 30000; ++clock) {
            Series(r, 0)->AddClockDoubleValueItem(clock, 0.5);
            rows += "m1     \t" + std::to_string(clock) + "\t0.5\n";
        }
        int failures = OutputFailureCount();
        StreamsOutput out = CaptureStdoutAndStderr(WriteTables);
        EXPECT_EQ(out.out, "");
        EXPECT_EQ(Count(out.err, "Echec POSTGRES"), 1) << out.err;
        EXPECT_EQ(Count(out.err, "Copie vers Postgresql impossible!!"), 0) << out.err;
        EXPECT_EQ(OutputFailureCount(), failures + 1);
        const std::string file = "#machine\tclock\tload\n" + rows + "\n";
        EXPECT_EQ(Read("loads.txt"), file);
        EXPECT_EQ(Read("after.txt"), file);
        DeleteOutputSpecs();
        DeleteFileInstances();
    }
    EXPECT_EQ(Rows(table, "T").size(), 0u);
}

TEST_F(PostgresWriters, RefusedRowsAreReported)
{
    // A text in an int column: the server refuses the rows, which the COPY
    // writer learns only from the end of the copy.
    std::string table = Table("", "instanceName text, T int, state int");
    for (Kind kind : BOTH_KINDS) {
        SCOPED_TRACE(KindName(kind));
        DatabaseMDescOS* w = Writer(kind, "machine", table);
        w->AddDescriptorOS("state", 0);
        EntityInstanceOS* r = Record(w, "m1", {"state"});
        Series(r, 0)->AddClockIntValueItem(1, 4);
        Series(r, 0)->AddClockStringValueItem(2, "busy");
        StreamsOutput out = CaptureStdoutAndStderr(WriteTables);
        EXPECT_EQ(out.out, "");
        const std::string prefix =
            kind == COPY ? "Echec POSTGRES: requête COPY (fermeture)\nERROR:  " : "Echec POSTGRES : ERROR:  ";
        EXPECT_EQ(out.err.rfind(prefix + "invalid input syntax for type integer: \"busy\"", 0), 0u) << out.err;
        EXPECT_EQ(Count(out.err, "Echec POSTGRES"), 1) << out.err;
        DeleteOutputSpecs();
    }
    EXPECT_EQ(Rows(table, "T").size(), 0u);
}

TEST_F(PostgresWriters, TableWithoutRowsSendsNothing)
{
    std::string table = Table("", "instanceName text, T int, load numeric");
    for (Kind kind : BOTH_KINDS) {
        SCOPED_TRACE(KindName(kind));
        DatabaseMDescOS* w = Writer(kind, "machine", table);
        w->AddDescriptorOS("load", 1);
        Record(w, "m1", {"load"}); // a series without item: no row
        StreamsOutput out = CaptureStdoutAndStderr([] { DisplayAllOutputSpecs(); });
        EXPECT_EQ(out.out, "");
        EXPECT_EQ(out.err, "");
        DeleteOutputSpecs();
    }
    EXPECT_EQ(Rows(table, "T").size(), 0u);
}

TEST_F(PostgresWriters, AccentedTextsArriveAsTheyRead)
{
    // The kernel's texts are ISO-8859-1 bytes ("pr\xe9s", "caf\xe9"): the
    // connection says so, whatever the client's own setting, and the server
    // stores them as the texts they are (read back here in UTF-8).
    SetEnvironment("PGCLIENTENCODING", "UTF8");
    std::string table = Table("", "instanceName text, T int, note text");
    for (Kind kind : BOTH_KINDS) {
        SCOPED_TRACE(KindName(kind));
        DatabaseMDescOS* w = Writer(kind, "machine", table);
        w->AddDescriptorOS("note", 0);
        EntityInstanceOS* r = Record(w, "pr\xe9s", {"note"});
        Series(r, 0)->AddClockStringValueItem(1, "ok");
        Series(r, 0)->AddClockStringValueItem(2, "caf\xe9 \xab\xa0sp\xe9" "cial\xa0\xbb");
        StreamsOutput out = CaptureStdoutAndStderr(WriteTables);
        EXPECT_EQ(out.out, "");
        EXPECT_EQ(out.err, "");
        DeleteOutputSpecs();
    }
    EXPECT_EQ(OutputFailureCount(), 0);
    const std::string name = "pr\xc3\xa9s";
    const std::string special = "caf\xc3\xa9 \xc2\xab\xc2\xa0sp\xc3\xa9" "cial\xc2\xa0\xc2\xbb";
    EXPECT_EQ(Rows(table, "instanceName, T, note"), (std::vector<PgRow>{{name, "1", "ok"},
                                                                         {name, "2", special},
                                                                         {name, "1", "ok"},
                                                                         {name, "2", special}}));
}

TEST_F(PostgresWriters, NoRecordedInstanceMakesNoConnection)
{
    // A connection would fail here and say so.
    SetEnvironment("PGHOST", Path(""));
    for (Kind kind : BOTH_KINDS) {
        SCOPED_TRACE(KindName(kind));
        DatabaseMDescOS* w = Writer(kind, "machine", "t");
        w->AddDescriptorOS("load", 1);
        StreamsOutput out = CaptureStdoutAndStderr([] { DisplayAllOutputSpecs(); });
        EXPECT_EQ(out.out, "\n!!! Sauvegarde série temporelle : pas d'information pour la classe \"machine\".\n"
                           "!!! Vérifier le nom de classe dans le fichier de spécification des sorties.\n"
                           "!!! Vérifier que les spécifications de sortie ont été lues avant la création \n"
                           "!!! des instances de \"machine\".\n");
        EXPECT_EQ(out.err, "");
        DeleteOutputSpecs();
    }
}

TEST_F(PostgresWriters, DeletionByCodeReachesEachKind)
{
    // Both kinds carry the database code; their kind field names the
    // destructor (a mismatch is what the sanitized build reports).
    DatabaseMDescOS* copy = Writer(COPY, "machine", "t");
    DatabaseMDescOS* insert = Writer(INSERT, "line", "t");
    EXPECT_EQ(copy->GetSubClass(), MDESC_OS_DATABASE);
    EXPECT_EQ(insert->GetSubClass(), MDESC_OS_DATABASE);
    EXPECT_EQ(copy->GetDatabaseKind(), DATABASE_COPY);
    EXPECT_EQ(insert->GetDatabaseKind(), DATABASE_INSERT);
    copy->NextValue(std::string(100, 'x'), false); // a row text of its own
    insert->BeginRecord();
    insert->NextValue(std::string(100, 'y'), false);
    DeleteOutputSpecs();
    EXPECT_EQ(EntityOutputSpec::InstanceList().size(), 0);
}

// Failed database writers end the run as a failure, once every other output
// is written: each failed writer says so once with the server's message, the
// text files are whole, the tables hold what the server took. Run apart, so
// that the end of the process is seen.
using PostgresWritersDeathTest = PostgresWriters;

// The outputs of a run with two tables of machines sent to the server
// (COPY, then INSERT), a text table of machines before them and an event
// file after them: what the process wrote and how it ended.
struct FailedRun {
    std::string out; // standard output
    std::string err; // standard error
};

class FailedWriters : public PostgresWriters {
protected:
    // Configures the run's outputs on table (both database writers).
    void Configure(const std::string& table)
    {
        OutputFileMDescOS* text = new OutputFileMDescOS(0, 0, 0, 1, GRAPH_LINES, ALL_VALUES);
        text->RegisterEntityOS("machine");
        text->ConfigureOutputFile(Path("loads.txt").c_str(), NEW);
        text->AddDescriptorOS("load", 1);
        for (Kind kind : BOTH_KINDS)
            Writer(kind, "machine", table)->AddDescriptorOS("load", 1);
        EventOutputSpec* events = SetEventOutputSpec("arrival", 0, Path("arrivals.txt").c_str(), NEW);
        events->AddOccurrenceData("arrival", 3);
        EntityInstanceOS* r = Record(text, "m1", {"load"});
        Series(r, 0)->AddClockDoubleValueItem(1, 0.5);
        Series(r, 0)->AddClockDoubleValueItem(2, 2.5);
    }
    // Runs write in a child process whose standard streams go to files;
    // the child must end with status 1.
    FailedRun RunEndingAsAFailure(const std::function<void()>& write)
    {
        const std::string out = Path("stdout.txt");
        const std::string err = Path("stderr.txt");
        EXPECT_EXIT(
            {
                fflush(stdout);
                if (freopen(out.c_str(), "w", stdout) == nullptr || freopen(err.c_str(), "w", stderr) == nullptr)
                    _exit(3);
                write();
                exit(0);
            },
            ::testing::ExitedWithCode(1), "");
        return {ReadFile(out), ReadFile(err)};
    }
    // What the text files must hold, whatever the database did.
    void ExpectTextFilesWhole()
    {
        EXPECT_EQ(Read("loads.txt"), "#machine\tclock\tload\nm1     \t1\t0.5\nm1     \t2\t2.5\n\n");
        EXPECT_EQ(Read("arrivals.txt"), "arrival \t3\n");
    }
};
using FailedWritersDeathTest = FailedWriters;

const std::string TWO_FAILED = ReportStart("ResultsNotDelivered") +
                               "\n!!! 2 sortie(s) de résultats en échec (fichier ou base de données) :"
                               "\n    les résultats de la simulation sont incomplets (voir la sortie d'erreur)." +
                               kReportEnd;

TEST_F(FailedWritersDeathTest, EachFailedWriterSaidOnceThenTheRunFails)
{
    const std::string absent = Path("no-server");
    ASSERT_EQ(mkdir(absent.c_str(), 0700), 0);
    struct FailureCase {
        const char* what;
        std::string prepare;    // SQL run on the test's table (%t) before the run
        bool serverAbsent;      // the writers find no server
        const char* copyPrefix; // the COPY writer's message starts so
        const char* reason;     // in both writers' messages
    } cases[] = {
        {"server absent", "", true, "", "No such file or directory"},
        {"table missing", "DROP TABLE %t", false, "Echec POSTGRES: requête COPY (ouverture)\nERROR:  ",
         "does not exist"},
        {"insert revoked", "REVOKE INSERT ON %t FROM CURRENT_USER", false,
         "Echec POSTGRES: requête COPY (ouverture)\nERROR:  ", "permission denied for table"},
        {"constraint broken", "ALTER TABLE %t ADD CHECK (load < 1)", false,
         "Echec POSTGRES: requête COPY (fermeture)\nERROR:  ", "violates check constraint"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string table = Table(std::to_string(&c - cases), "instanceName text, T int, load numeric");
        std::string sql = c.prepare;
        if (size_t at = sql.find("%t"); at != std::string::npos)
            sql.replace(at, 2, table);
        if (!sql.empty())
            mSession->Exec(sql);
        Configure(table);
        FailedRun run = RunEndingAsAFailure([&] {
            if (c.serverAbsent)
                setenv("PGHOST", absent.c_str(), 1);
            DisplayAllOutputSpecs();
        });
        std::string connectionLines = c.serverAbsent ? std::string(CONNECTION_LINE) + CONNECTION_LINE : "";
        EXPECT_EQ(run.out, connectionLines + TWO_FAILED);
        EXPECT_EQ(Count(run.err, c.reason), 2) << run.err;
        if (!c.serverAbsent) {
            EXPECT_EQ(run.err.rfind(c.copyPrefix, 0), 0u) << run.err;
            EXPECT_EQ(Count(run.err, "Echec POSTGRES"), 2) << run.err;
            EXPECT_NE(run.err.find("\nEchec POSTGRES : ERROR:  "), std::string::npos) << run.err;
            if (c.what != std::string("table missing")) {
                EXPECT_EQ(Rows(table, "T").size(), 0u);
            }
        }
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.back(), '\n');
        EXPECT_EQ(Count(run.err, "Copie vers Postgresql impossible!!"), 0) << run.err;
        ExpectTextFilesWhole();
        DeleteOutputSpecs();
        DeleteFileInstances();
    }
}

// The server stops (pg_ctl stop -m immediate) while the run writes its
// results: the table written before holds its rows, the writers after say
// they cannot connect, the text files are whole and the run fails. The
// server shared by the other tests must not stop: the test runs again,
// beside a server of its own (scripts/with-postgres), and stops that one.
TEST_F(FailedWritersDeathTest, ServerStoppedWhileTheResultsAreWritten)
{
    const char* own = getenv("ZK_TEST_POSTGRES_STOPPABLE");
    if (own == nullptr) {
        char self[4096];
        ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        ASSERT_GT(n, 0);
        self[n] = '\0';
        const std::string command = std::string("'") + ZK_SOURCE_DIR + "/scripts/with-postgres' env " +
                                    "ZK_TEST_POSTGRES_STOPPABLE=1 '" + self + "' --gtest_filter=" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
                                    "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        EXPECT_EXIT(
            {
                StdoutToStderr();
                exit(system(command.c_str()) == 0 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "\\[  PASSED  \\] 1 test");
        return;
    }
    const std::string data = PostgresSetting("PGHOST") + "/data";
    const std::string pgctl = PostgresSetting("ZK_TEST_POSTGRES_BINDIR") + "/pg_ctl";
    const std::string asOwner = getuid() == 0 ? "runuser -u postgres -- " : "";
    std::string before = Table("_before", "instanceName text, T int, load numeric");
    std::string after = Table("_after", "instanceName text, T int, load numeric");
    // Lines, written before the machines (class order), go to before.
    DatabaseMDescOS* lines = Writer(INSERT, "line", before);
    lines->AddDescriptorOS("load", 1);
    Series(Record(lines, "l1", {"load"}), 0)->AddClockDoubleValueItem(1, 0.5);
    Configure(after);
    FailedRun run = RunEndingAsAFailure([&] {
        // DisplayAllOutputSpecs, with the server stopped between the lines'
        // specification and the machines'.
        Liste<OutputSpec*> specs = EntityOutputSpec::InstanceList();
        for (Cell<OutputSpec*>* c = specs.headCell(); c != nullptr; c = c->GetNextCell()) {
            static_cast<EntityOutputSpec*>(c->GetItem())->DisplayChangesOneOS();
            if (c == specs.headCell() &&
                system((asOwner + "'" + pgctl + "' -D '" + data + "' -m immediate -w stop >/dev/null").c_str()) != 0)
                _exit(4);
        }
        DisplayEventOutputSpecs();
        EndIfOutputFailed();
    });
    EXPECT_EQ(run.out, std::string(CONNECTION_LINE) + CONNECTION_LINE + TWO_FAILED);
    EXPECT_EQ(Count(run.err, PostgresSetting("PGHOST")), 2) << run.err;
    ExpectTextFilesWhole();
    // Started again, the server holds the lines' row and nothing else.
    const std::string start = asOwner + "'" + pgctl + "' -D '" + data + "' -l '" + data +
                              "/../restart.log' -w -s -o \"-c listen_addresses='' -c unix_socket_directories='" +
                              PostgresSetting("PGHOST") + "' -p " + PostgresSetting("PGPORT") + "\" start";
    ASSERT_EQ(system(start.c_str()), 0);
    mSession = std::make_unique<PgSession>();
    EXPECT_EQ(Rows(before, "instanceName, T, load"), (std::vector<PgRow>{{"l1", "1", "0.5"}}));
    EXPECT_EQ(Rows(after, "T").size(), 0u);
}

// The connection string, without a server.
TEST(PostgresConnectionString, EachValueQuotedEmptyOnesLeftOut)
{
    struct Case {
        const char* user;
        const char* database;
        const char* password;
        const char* expected;
    } cases[] = {
        {"zk", "runs", "", "dbname='runs' user='zk'"},
        {"zk", "runs", "s3cret", "dbname='runs' user='zk' password='s3cret'"},
        {"", "", "", ""},
        {"a' host='/x", "", "", "user='a\\' host=\\'/x'"},
        {"zk", "c:\\runs", "it's", "dbname='c:\\\\runs' user='zk' password='it\\'s'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        PostgresqlMDescOS w(0, 0, 1);
        w.ConfigureDatabase(c.user, c.database, "t", c.password);
        EXPECT_EQ(w.ConnectionString(), c.expected);
        // The client library reads back exactly the values given, and no
        // other keyword.
        char* error = nullptr;
        PQconninfoOption* options = PQconninfoParse(w.ConnectionString().c_str(), &error);
        ASSERT_NE(options, nullptr) << error;
        for (PQconninfoOption* o = options; o->keyword != nullptr; ++o) {
            std::string keyword = o->keyword;
            const char* given = keyword == "user" ? c.user
                                : keyword == "dbname" ? c.database
                                : keyword == "password" ? c.password
                                                        : "";
            EXPECT_EQ(std::string(o->val != nullptr ? o->val : ""), given) << keyword;
        }
        PQconninfoFree(options);
    }
}

} // namespace zk_pg_writers_test
