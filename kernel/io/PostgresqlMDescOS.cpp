#include "kernel/io/PostgresqlMDescOS.h"

#include <libpq-fe.h>

#include <cstdio>

PostgresqlMDescOS::PostgresqlMDescOS(int plotted, int recorded, int saved)
    : DatabaseMDescOS(plotted, recorded, saved, DATABASE_COPY)
{
}

bool PostgresqlMDescOS::BeginSQLInsertion(const std::vector<std::string>& columnNames)
{
    if (!Connect())
        return false;
    mIsCopyOpen = false;
    mRowText.clear();
    std::string statement = "COPY ";
    if (AppendTarget(columnNames, statement)) {
        statement += " FROM STDIN";
        PGresult* result = PQexec(mpConnection, statement.c_str());
        mIsCopyOpen = PQresultStatus(result) == PGRES_COPY_IN;
        PQclear(result);
    }
    if (!mIsCopyOpen) {
        // Nothing of the table can reach the server: said once, and no row
        // is made.
        ReportFailure("Echec POSTGRES: requête COPY (ouverture)\n");
        Disconnect();
        return false;
    }
    return true;
}

void PostgresqlMDescOS::BeginRecord()
{
    mFirstValue = true;
}

void PostgresqlMDescOS::NextValue(const std::string& value, bool undefined)
{
    if (!mFirstValue)
        mRowText += '\t';
    mRowText += undefined ? "\\N" : value;
    mFirstValue = false;
}

void PostgresqlMDescOS::EndRecord()
{
    mRowText += '\n';
    if (HasFailed()) {
        // Reported once already: the server is not taking rows any more.
    } else if (PQputCopyData(mpConnection, mRowText.data(), static_cast<int>(mRowText.size())) != 1 ||
               PQstatus(mpConnection) != CONNECTION_OK) {
        // The library may keep a row it cannot write and answer success:
        // a connection gone bad says the row is lost all the same.
        ReportFailure("Echec POSTGRES: requête COPY (envoi)\n");
    }
    mRowText.clear();
}

void PostgresqlMDescOS::FinishSQLInsertion()
{
    const char* closing = "Echec POSTGRES: requête COPY (fermeture)\n";
    if (HasFailed()) {
        // Reported when the send failed; the end of the copy would only
        // repeat it.
    } else if (PQputCopyEnd(mpConnection, nullptr) != 1) {
        ReportFailure(closing);
    } else {
        mIsCopyOpen = false;
        // The copy's own result says whether the server stored the rows.
        while (PGresult* result = PQgetResult(mpConnection)) {
            ExecStatusType status = PQresultStatus(result);
            if (status != PGRES_COMMAND_OK) {
                const char* message = PQresultErrorMessage(result);
                ReportFailure(closing, message[0] != '\0' ? message : nullptr);
            }
            PQclear(result);
            if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || PQstatus(mpConnection) != CONNECTION_OK)
                break;
        }
    }
    mIsCopyOpen = false;
    Disconnect();
}

std::string PostgresqlMDescOS::FormatTextValue(const std::string& text)
{
    std::string copy;
    copy.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\': copy += "\\\\"; break;
        case '\t': copy += "\\t"; break;
        case '\n': copy += "\\n"; break;
        case '\r': copy += "\\r"; break;
        default: copy += c; break;
        }
    }
    return copy;
}
