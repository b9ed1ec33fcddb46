/*
 * Gathers the rows of one table into a single string and runs it as one INSERT. BeginSQLInsertion
 * comes first, then BeginRecord, NextValue and EndRecord for each row, and FinishSQLInsertion
 * sends the text and disconnects. Two flags place the commas; a third withholds the whole
 * statement once a name or text could not be escaped.
 */
#include "kernel/io/AltPostgresqlMDescOS.h"

#include <libpq-fe.h>

#include <cstdio>

namespace {

const char* const INSERT_FAILURE = "Echec POSTGRES : ";

} // namespace

AltPostgresqlMDescOS::AltPostgresqlMDescOS(int plotted, int recorded, int saved)
    : DatabaseMDescOS(plotted, recorded, saved, DATABASE_INSERT)
{
}

bool AltPostgresqlMDescOS::BeginSQLInsertion(const std::vector<std::string>& columnNames)
{
    if (!Connect())
        return false;
    mIsSpoiled = false;
    mStatement = "INSERT INTO ";
    // Needs the open connection to escape the names. After a refusal the rows still run through,
    // so that FinishSQLInsertion closes the connection.
    if (!AppendTarget(columnNames, mStatement))
        Spoil();
    mStatement += " VALUES ";
    mFirstValue = true;
    mFirstRecord = true;
    return true;
}

void AltPostgresqlMDescOS::BeginRecord()
{
    if (!mFirstRecord)
        mStatement += ", ";
    mStatement += '(';
    mFirstValue = true;
}

void AltPostgresqlMDescOS::NextValue(const std::string& value, bool undefined)
{
    if (!mFirstValue)
        mStatement += ", ";
    mStatement += undefined ? "NULL" : value;
    mFirstValue = false;
}

void AltPostgresqlMDescOS::EndRecord()
{
    mStatement += ')';
    mFirstRecord = false;
}

void AltPostgresqlMDescOS::FinishSQLInsertion()
{
    if (!mFirstRecord && !mIsSpoiled)
        ProcessSQLQuery();
    mStatement.clear();
    Disconnect();
}

std::string AltPostgresqlMDescOS::FormatTextValue(const std::string& text)
{
    char* literal = PQescapeLiteral(mpConnection, text.data(), text.size());
    if (literal == nullptr) {
        Spoil();
        // Keeps the row well formed; FinishSQLInsertion will not send the spoiled statement.
        return "NULL";
    }
    std::string quoted(literal);
    PQfreemem(literal);
    return quoted;
}

void AltPostgresqlMDescOS::ProcessSQLQuery()
{
    PGresult* result = PQexec(mpConnection, mStatement.c_str());
    ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        ReportFailure(INSERT_FAILURE);
    PQclear(result);
    mStatement.clear();
}

void AltPostgresqlMDescOS::Spoil()
{
    if (!mIsSpoiled)
        ReportFailure(INSERT_FAILURE);
    mIsSpoiled = true;
}
