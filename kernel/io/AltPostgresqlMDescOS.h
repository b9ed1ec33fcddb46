#ifndef ZK_ALT_POSTGRESQL_MDESC_OS_H
#define ZK_ALT_POSTGRESQL_MDESC_OS_H

// The INSERT writer: every row of the table goes into one multi-row INSERT
// statement, sent when the table is complete, so the table is stored whole
// or not at all. Texts are SQL literals escaped by the client library for
// the connection; a column without value is NULL.
//
// A table without rows sends nothing. A text the library cannot escape for
// the connection (bytes that are no text in its encoding) is reported and
// the statement is not sent: no row of that writer is stored, as when the
// server refuses it.

#include <string>
#include <vector>

#include "kernel/io/DatabaseMDescOS.h"

class AltPostgresqlMDescOS final : public DatabaseMDescOS {
public:
    // Plotted, recorded and saved flags; empty texts; both flags set.
    AltPostgresqlMDescOS(int plotted, int recorded, int saved);

    // Connects and starts "INSERT INTO <table>(<columns>) VALUES ".
    bool BeginSQLInsertion(const std::vector<std::string>& columnNames) override;
    // ", " before every row but the first, then "(".
    void BeginRecord() override;
    // ", " before every field but the row's first; NULL when undefined.
    void NextValue(const std::string& value, bool undefined) override;
    // ")".
    void EndRecord() override;
    // Sends the statement when it holds a row, then closes the connection.
    void FinishSQLInsertion() override;
    // The text as a quoted SQL literal.
    std::string FormatTextValue(const std::string& text) override;

    // Sends the statement; a refusal writes "Echec POSTGRES : " and the
    // server's message on standard error. The statement is emptied.
    void ProcessSQLQuery();

private:
    // Reports a failure of the library's escaping (once) and keeps the
    // statement from being sent.
    void Spoil();

    std::string mStatement;       // "INSERT INTO ... VALUES (...), (...)"
    bool mFirstValue = true;      // the current row has no field yet
    bool mFirstRecord = true;     // the statement has no row yet
    bool mIsSpoiled = false;      // a name or text could not be escaped: nothing is sent
};

#endif
