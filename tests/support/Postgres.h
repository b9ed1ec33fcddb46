#ifndef ZK_TEST_POSTGRES_H
#define ZK_TEST_POSTGRES_H

// The tests' own access to the throwaway PostgreSQL server of
// scripts/with-postgres, to prepare tables for the database writers and to
// read back what they stored.
//
// scripts/with-postgres starts a server on a socket of its own, exports the
// PG* settings of the role and database it made for the tests and sets
// ZK_TEST_POSTGRES=1; scripts/test runs every test under it. A test that
// needs the server skips, saying why, only when ZK_TEST_POSTGRES is unset;
// when it is set, a server that cannot be reached fails the test.
//
// The role that needs a password is announced by ZK_TEST_POSTGRES_SECRET_ROLE
// and ZK_TEST_POSTGRES_SECRET_PASSWORD.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

typedef struct pg_conn PGconn;

namespace zk_test {

// One field read back: its text, or nothing for NULL.
using PgField = std::optional<std::string>;
using PgRow = std::vector<PgField>;

// Whether scripts/with-postgres announced its server (ZK_TEST_POSTGRES set).
bool PostgresAnnounced();

// A variable of the test environment that scripts/with-postgres sets; a
// missing one is a test failure and gives "".
std::string PostgresSetting(const char* name);

// A connection with the client library's defaults (the PG* settings).
class PgSession {
public:
    // A connection that fails is a test failure.
    PgSession();
    ~PgSession();
    PgSession(const PgSession&) = delete;
    PgSession& operator=(const PgSession&) = delete;

    bool IsOpen() const;
    // Runs one or more statements; a refusal is a test failure.
    void Exec(const std::string& sql);
    // The rows of a query; a refusal is a test failure and gives no row.
    std::vector<PgRow> Query(const std::string& sql);
    // Whether a table of that (unquoted) name exists.
    bool TableExists(const std::string& name);

private:
    PGconn* mpConnection; // owned
};

// A table name of the running test's own: "zk_", the test's name in lower
// case and suffix, cut to the server's 63 bytes.
std::string TestTableName(const std::string& suffix = "");

} // namespace zk_test

// Skips the test, saying why, when no test server was announced.
#define ZK_REQUIRE_POSTGRES()                                                                                   \
    do {                                                                                                        \
        if (!::zk_test::PostgresAnnounced())                                                                    \
            GTEST_SKIP() << "ZK_TEST_POSTGRES is unset: the PostgreSQL tests run under scripts/with-postgres " \
                            "(scripts/test does so)";                                                           \
    } while (0)

#endif
