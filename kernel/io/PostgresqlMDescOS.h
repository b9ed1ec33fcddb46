#ifndef ZK_POSTGRESQL_MDESC_OS_H
#define ZK_POSTGRESQL_MDESC_OS_H

// The COPY writer: the table's rows stream to the server with COPY FROM
// STDIN as they are made, one row at a time in COPY text format (fields
// separated by tabs, \N for NULL, backslash escapes in texts), so no
// statement grows with the table.
//
// The copy ends with its own result: rows the server refuses (a value its
// column does not take, a trigger that fails) are reported when the copy is
// closed, not taken for a success. A COPY the server refuses at its start
// (no such table or column, no right to insert) or a row that cannot be sent
// (the server is gone) is reported once; the rows are then dropped.

#include <string>
#include <vector>

#include "kernel/io/DatabaseMDescOS.h"

class PostgresqlMDescOS final : public DatabaseMDescOS {
public:
    // Plotted, recorded and saved flags; empty texts; no copy open.
    PostgresqlMDescOS(int plotted, int recorded, int saved);

    // Connects and sends "COPY <table>(<columns>) FROM STDIN"; a refusal is
    // reported, the connection closed, and the answer is false (no row is
    // made).
    bool BeginSQLInsertion(const std::vector<std::string>& columnNames) override;
    void BeginRecord() override;
    // A tab before every field but the row's first; \N when undefined.
    void NextValue(const std::string& value, bool undefined) override;
    // Sends the row.
    void EndRecord() override;
    // Ends the copy, reads its result, closes the connection.
    void FinishSQLInsertion() override;
    // Backslash, tab, newline and carriage return written as \\, \t, \n, \r.
    std::string FormatTextValue(const std::string& text) override;

private:
    bool mIsCopyOpen = false;  // the server takes rows for this writer
    bool mFirstValue = true;   // the row text has no field yet
    std::string mRowText;      // the row being made, in COPY text format
};

#endif
