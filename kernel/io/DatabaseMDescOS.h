#ifndef ZK_DATABASE_MDESC_OS_H
#define ZK_DATABASE_MDESC_OS_H

// DatabaseMDescOS: the common base of the writers that send their table to a
// PostgreSQL table at the end of the run, instead of a text file, so that
// runs can be compared in SQL.
//
// Rows are those of the text table (MultipleDescriptorOS::ForEachRow): the
// base walks them and hands each field to the kind, which only encodes it.
// The fields of a row are the run number (when the number-id flag is set),
// the instance name, the date (the clock number in layout 0, the date text
// in layout 6) and one value per column. The two kinds differ in how the
// rows travel: PostgresqlMDescOS streams each row with COPY FROM STDIN,
// AltPostgresqlMDescOS gathers every row into one INSERT sent at the end.
//
// Names: the table name ("default" is the class name) and the column names
// (sim_idn, instanceName, T, then the descriptor names) come from input
// files and from the model's names. Their ASCII letters are lower-cased, as
// the server folds an unquoted name, and they are sent as quoted
// identifiers: a name can only ever name a table or a column. A column
// without value yet is sent as NULL by both kinds, whatever its type.
//
// Connection: a keyword/value string with the database, the user and the
// password, each quoted; an empty one is left out so that the client
// library's defaults serve (PG* variables, the password file), as they do
// for host and port. The password is never written anywhere.
//
// Encoding: the kernel's texts are ISO-8859-1, and the connection says so
// (client encoding LATIN1), so that the server converts an accented name
// instead of refusing it.
//
// Failures: a connection that cannot be made writes its line on standard
// output; every failure writes the server's message on standard error, once
// per writer and run (a message that ends with a newline), and the rows not
// yet sent are dropped. The failure is noted (OutputFailures.h): the other
// outputs of the run are written, then DisplayAllOutputSpecs ends the
// process with status 1.
//
// Deletion: both kinds carry the subclass code MDESC_OS_DATABASE; their kind
// field (DatabaseKind) names the destructor that DeleteDatabaseMDescOS runs,
// since no destructor here is virtual.
//
// Ownership: the texts are the writer's own copies; the connection is owned
// from BeginSQLInsertion to FinishSQLInsertion (the destructor closes one
// still open).

#include <string>
#include <vector>

#include "kernel/io/MultipleDescriptorOS.h"

typedef struct pg_conn PGconn;

// Kinds of database writer.
enum DatabaseKind : int {
    DATABASE_COPY = 1,  // PostgresqlMDescOS
    DATABASE_INSERT = 2 // AltPostgresqlMDescOS
};

class DatabaseMDescOS : public MultipleDescriptorOS {
public:
    // --- construction: plotted, recorded and saved flags; empty texts ---
    DatabaseMDescOS(int plotted, int recorded, int saved, DatabaseKind kind);
    // Closes a connection left open.
    ~DatabaseMDescOS();

    // --- configuration: each text is copied ---
    void ConfigureDatabase(const char* userName, const char* databaseName, const char* tableName,
                           const char* password);
    const std::string& GetUserName() const { return mUserName; }
    const std::string& GetDatabaseName() const { return mDatabaseName; }
    const std::string& GetTableName() const { return mTableName; }
    int GetDatabaseKind() const { return mDatabaseKind; }
    // "dbname='...' user='...' password='...'": each value enclosed in single
    // quotes with every single quote and backslash in it preceded by a
    // backslash; an empty value leaves its keyword out.
    std::string ConnectionString() const;

    // Sends the table: the notice of MultipleDescriptorOS and nothing else
    // when no instance was recorded, otherwise one record per row.
    void DisplayTimeSeries() override;

    // --- the insertion, each kind's own. DisplayTimeSeries calls
    // BeginSQLInsertion, then for each row BeginRecord, NextValue for each
    // field and EndRecord, then FinishSQLInsertion. ---
    // Connects and opens the insertion for those columns; false when no
    // connection could be made (the writer is skipped).
    virtual bool BeginSQLInsertion(const std::vector<std::string>& columnNames) = 0;
    // Completes the insertion and closes the connection.
    virtual void FinishSQLInsertion() = 0;
    // Appends one field to the current row; undefined sends NULL in place
    // of the text.
    virtual void NextValue(const std::string& value, bool undefined) = 0;
    virtual void BeginRecord() = 0;
    virtual void EndRecord() = 0;
    // A text field (instance name, date text, string value) in the form the
    // insertion needs, so that it is stored unchanged.
    virtual std::string FormatTextValue(const std::string& text) = 0;

protected:
    // --- shared by both kinds ---
    // Opens the connection in the kernel's encoding; on failure writes the
    // connection line on standard output and reports the library's message
    // (ReportFailure), leaves no connection and answers false.
    bool Connect();
    // Closes the connection, if any.
    void Disconnect();
    // Appends the quoted table name and the parenthesised, comma-separated
    // quoted column names ("t"("a", "b")); false when the library refuses a
    // name (its message is then on the connection).
    bool AppendTarget(const std::vector<std::string>& columnNames, std::string& target) const;
    // The first failure of the writer in its run: writes prefix and message
    // (the connection's error message when null), ended by a newline, on
    // standard error, and notes the failure; later failures of the same run
    // write nothing.
    void ReportFailure(const char* prefix, const char* message = nullptr);
    bool HasFailed() const { return mHasFailed; }

    PGconn* mpConnection = nullptr; // owned while the insertion runs; null otherwise

private:
    int mDatabaseKind;         // DatabaseKind: which destructor deletes the writer
    bool mHasFailed = false;   // a failure of this run was reported; cleared when the table is sent
    std::string mUserName;     // empty: the library's default
    std::string mPassword;     // empty: none given (the library may find one)
    std::string mDatabaseName; // empty: the library's default
    std::string mTableName;    // "default": the owning specification's class name
};

// Deletes a database writer as its kind.
void DeleteDatabaseMDescOS(DatabaseMDescOS* writer);

#endif
