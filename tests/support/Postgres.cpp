/*
 * Opens a libpq connection for a test, runs statements over it and copies results into plain rows.
 * Exec and Query each send their text with PQexec and free the result themselves; TableExists goes
 * through Query. Failures are recorded without stopping the test, so callers carry on with an
 * empty or false answer.
 */
#include "support/Postgres.h"

#include <libpq-fe.h>

#include <cctype>
#include <cstdlib>

namespace zk_test {

bool PostgresAnnounced()
{
    const char* flag = std::getenv("ZK_TEST_POSTGRES");
    return flag != nullptr && *flag != '\0';
}

std::string PostgresSetting(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        ADD_FAILURE() << name << " is unset: scripts/with-postgres sets it";
        return "";
    }
    return value;
}

PgSession::PgSession() : mpConnection(PQconnectdb(""))
{
    // A failed attempt normally still leaves a connection object, which holds the error text and
    // must reach PQfinish.
    if (PQstatus(mpConnection) != CONNECTION_OK)
        ADD_FAILURE() << "no test server: " << PQerrorMessage(mpConnection);
}

PgSession::~PgSession()
{
    PQfinish(mpConnection);
}

bool PgSession::IsOpen() const
{
    return PQstatus(mpConnection) == CONNECTION_OK;
}

void PgSession::Exec(const std::string& sql)
{
    PGresult* result = PQexec(mpConnection, sql.c_str());
    ExecStatusType status = PQresultStatus(result);
    // For several statements PQexec returns the last result, or that of the one that failed; a
    // SELECT ends in PGRES_TUPLES_OK, hence two accepted statuses.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        ADD_FAILURE() << sql << ": " << PQerrorMessage(mpConnection);
    PQclear(result);
}

std::vector<PgRow> PgSession::Query(const std::string& sql)
{
    std::vector<PgRow> rows;
    PGresult* result = PQexec(mpConnection, sql.c_str());
    if (PQresultStatus(result) != PGRES_TUPLES_OK) {
        ADD_FAILURE() << sql << ": " << PQerrorMessage(mpConnection);
    } else {
        for (int r = 0; r < PQntuples(result); ++r) {
            PgRow row;
            for (int f = 0; f < PQnfields(result); ++f) {
                // PQgetvalue gives an empty string for NULL, so this check keeps NULL apart from
                // empty text.
                if (PQgetisnull(result, r, f))
                    row.emplace_back(std::nullopt);
                else
                    row.emplace_back(std::string(PQgetvalue(result, r, f), PQgetlength(result, r, f)));
            }
            rows.push_back(row);
        }
    }
    PQclear(result);
    return rows;
}

bool PgSession::TableExists(const std::string& name)
{
    char* literal = PQescapeLiteral(mpConnection, name.data(), name.size());
    if (literal == nullptr) {
        ADD_FAILURE() << "cannot quote " << name;
        return false;
    }
    // to_regclass answers NULL for an unknown table instead of raising an error; literal already
    // carries its quotes.
    std::vector<PgRow> rows = Query("SELECT to_regclass(" + std::string(literal) + ") IS NOT NULL");
    PQfreemem(literal);
    return rows.size() == 1 && rows[0][0] == PgField("t");
}

std::string TestTableName(const std::string& suffix)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "zk_" + std::string(test->name()) + suffix;
    // The server folds unquoted names to lower case: test StoresRows with suffix _b gives
    // zk_storesrows_b.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name.substr(0, 63);
}

} // namespace zk_test
