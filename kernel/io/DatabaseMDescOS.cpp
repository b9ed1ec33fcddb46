/*
 * Writes the recorded series of an entity's instances into a PostgreSQL table, leaving to the
 * derived writers how rows are sent. DisplayTimeSeries names the columns, then drives
 * BeginSQLInsertion, BeginRecord, NextValue, EndRecord and FinishSQLInsertion over the rows. They
 * share one connection, which Connect opens, AppendTarget needs for quoting and Disconnect closes.
 * ReportFailure prints only the first failure until DisplayTimeSeries clears mHasFailed.
 */
#include "kernel/io/DatabaseMDescOS.h"

#include <libpq-fe.h>

#include <cstdio>
#include <cstring>
#include <sstream>

#include "kernel/io/AltPostgresqlMDescOS.h"
#include "kernel/io/DescriptorOS.h"
#include "kernel/io/EntityInstanceOS.h"
#include "kernel/io/EntityOutputSpec.h"
#include "kernel/io/OutputFailures.h"
#include "kernel/io/PostgresqlMDescOS.h"

DatabaseMDescOS::DatabaseMDescOS(int plotted, int recorded, int saved, DatabaseKind kind)
    : MultipleDescriptorOS(plotted, recorded, saved), mDatabaseKind(kind)
{
    mSubClass = MDESC_OS_DATABASE;
}

DatabaseMDescOS::~DatabaseMDescOS()
{
    // Does nothing when the connection was already closed, since Disconnect leaves the pointer
    // null.
    Disconnect();
}

void DatabaseMDescOS::ConfigureDatabase(const char* userName, const char* databaseName, const char* tableName,
                                        const char* password)
{
    mUserName = userName;
    mDatabaseName = databaseName;
    mTableName = tableName;
    mPassword = password;
}

namespace {

// Appends " keyword='value'" (no blank before the first), the value quoted
// for the keyword/value syntax; nothing for an empty value.
void AppendConnectionValue(const char* keyword, const std::string& value, std::string& text)
{
    // A keyword left out makes libpq fall back on its own default, such as the environment.
    if (value.empty())
        return;
    if (!text.empty())
        text += ' ';
    text += keyword;
    text += "='";
    for (char c : value) {
        // Quote and backslash are special inside a quoted value: the password a'b is written
        // password='a\'b'.
        if (c == '\'' || c == '\\')
            text += '\\';
        text += c;
    }
    text += '\'';
}

} // namespace

std::string DatabaseMDescOS::ConnectionString() const
{
    std::string text;
    AppendConnectionValue("dbname", mDatabaseName, text);
    AppendConnectionValue("user", mUserName, text);
    AppendConnectionValue("password", mPassword, text);
    return text;
}

void DatabaseMDescOS::DisplayTimeSeries()
{
    mHasFailed = false;
    Liste<EntityInstanceOS*> records = mpEntityOutputSpec->GetInstancesData();
    if (records.empty()) {
        NoRecordedInstanceNotice();
        return;
    }
    // The first instance's columns serve for the whole table.
    std::vector<TableColumn> columns = TableColumns(records.front());
    std::vector<std::string> columnNames;
    // The names must stand in the order in which the row callback below sends its values: run
    // number if any, instance name, date, then descriptors.
    if (mIsNumIdentified)
        columnNames.emplace_back("sim_idn");
    columnNames.emplace_back("instanceName");
    columnNames.emplace_back("T");
    for (const TableColumn& column : columns)
        columnNames.emplace_back(column.descriptor->GetDescName());
    // Must precede every FormatTextValue, which may need the open connection to escape a text.
    if (!BeginSQLInsertion(columnNames))
        return;

    const std::string runNumber = std::to_string(RunNumber());
    // The instance name in its sent form, made at the instance's first row.
    const EntityInstanceOS* named = nullptr;
    std::string name;
    std::ostringstream date;
    ForEachRow(
        records, columns,
        [&](const TableRow& row) {
            if (row.record != named) {
                named = row.record;
                name = FormatTextValue(row.record->GetEntityInstanceName());
            }
            BeginRecord();
            if (mIsNumIdentified)
                NextValue(runNumber, false);
            NextValue(name, false);
            // The stream is reused from row to row; without this each date would be appended to
            // the earlier ones.
            date.str("");
            OutputDateFromClock(row.clock, mTimeType, date);
            // With mTimeType 0 the date goes out bare; in the other forms it is a text and must be
            // formatted as one.
            NextValue(mTimeType == 0 ? date.str() : FormatTextValue(date.str()), false);
            for (const TableValue& value : row.values)
                NextValue(value.isString ? FormatTextValue(value.text) : value.text, value.undefined);
            EndRecord();
        },
        nullptr);
    FinishSQLInsertion();
}

bool DatabaseMDescOS::Connect()
{
    mpConnection = PQconnectdb(ConnectionString().c_str());
    if (PQstatus(mpConnection) != CONNECTION_OK) {
        printf("Postgresql: Impossible d'établir la connexion!!!\n");
        fflush(stdout);
        // Must come before Disconnect, because the message is read from the connection.
        ReportFailure("");
        // A failed attempt still leaves a connection object, which has to be released with
        // PQfinish.
        Disconnect();
        return false;
    }
    // The kernel's texts are ISO-8859-1 bytes.
    if (PQsetClientEncoding(mpConnection, "LATIN1") != 0) {
        ReportFailure("Echec POSTGRES: encodage LATIN1\n");
        Disconnect();
        return false;
    }
    return true;
}

void DatabaseMDescOS::Disconnect()
{
    if (mpConnection != nullptr)
        PQfinish(mpConnection);
    // The null pointer makes a second call harmless and tells ReportFailure that there is no
    // connection to ask for a message.
    mpConnection = nullptr;
}

namespace {

// Appends name as a quoted identifier, its ASCII letters lower-cased first
// (what the server does to an unquoted name, so that a table created
// without quotes is the one named); false when the library refuses it.
bool AppendIdentifier(PGconn* connection, const std::string& name, std::string& text)
{
    std::string folded(name);
    for (char& c : folded) {
        // Only ASCII letters change, so "instanceName" becomes "instancename" and accented LATIN1
        // bytes stay as they are.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    char* quoted = PQescapeIdentifier(connection, folded.data(), folded.size());
    if (quoted == nullptr)
        return false;
    text += quoted;
    PQfreemem(quoted);
    return true;
}

} // namespace

// Appends the table and its columns, for example "results"("sim_idn", "instancename", "t"). On
// false the target holds a partial text that must not be sent.
bool DatabaseMDescOS::AppendTarget(const std::vector<std::string>& columnNames, std::string& target) const
{
    const std::string table = mTableName == "default" ? mpEntityOutputSpec->TargetClassName() : mTableName;
    if (!AppendIdentifier(mpConnection, table, target))
        return false;
    target += '(';
    for (size_t i = 0; i < columnNames.size(); ++i) {
        if (i > 0)
            target += ", ";
        if (!AppendIdentifier(mpConnection, columnNames[i], target))
            return false;
    }
    target += ')';
    return true;
}

void DatabaseMDescOS::ReportFailure(const char* prefix, const char* message)
{
    // Later failures of the same run are dropped, so the run is also noted only once by
    // NoteOutputFailure.
    if (mHasFailed)
        return;
    mHasFailed = true;
    if (message == nullptr)
        message = mpConnection != nullptr ? PQerrorMessage(mpConnection) : "";
    fputs(prefix, stderr);
    fputs(message, stderr);
    size_t length = strlen(message);
    // libpq messages normally end with a newline already; one is added only where it is missing.
    // Testing the length first keeps the index from going below zero on an empty message.
    if (length == 0 || message[length - 1] != '\n')
        fputc('\n', stderr);
    NoteOutputFailure();
}

// Deletes through the concrete type chosen by the kind given at construction, so each writer must
// pass its own kind, as AltPostgresqlMDescOS does with DATABASE_INSERT. A new kind needs a case
// here, or its writers would not be deleted.
void DeleteDatabaseMDescOS(DatabaseMDescOS* writer)
{
    switch (writer->GetDatabaseKind()) {
    case DATABASE_COPY:
        delete static_cast<PostgresqlMDescOS*>(writer);
        break;
    case DATABASE_INSERT:
        delete static_cast<AltPostgresqlMDescOS*>(writer);
        break;
    default:
        // The base is abstract: every writer is one of the kinds.
        break;
    }
}
