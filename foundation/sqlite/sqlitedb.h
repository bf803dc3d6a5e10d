#pragma once

// Thin RAII layer over the SQLite C API: one connection, prepared statements
// with every value bound, and a transaction guard. Errors raise DbError with
// the file's name and, in Italian, what went wrong.

#include "apperror.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

class SqliteDb;

// A failure of the database layer: "Errore del database " + the file's name
// + ": " + the reason, which callers may also take alone; and whether it
// was for want of space on the disk.
class DbError : public AppError {
public:
    DbError(const QString &file, const QString &reason, bool diskFull = false);
    const QString &Reason() const { return m_reason; }
    bool DiskFull() const { return m_diskFull; }

private:
    QString m_reason;
    bool m_diskFull;
};

// What a result code of SQLite means, in Italian; SQLite's own text (in
// English) lends only the names of tables and columns it gives.
QString SqliteReason(int code, const char *text);

class SqliteStatement {
public:
    SqliteStatement(SqliteDb &db, QByteArrayView sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // Parameters count from 1; a name includes its prefix (":ID").
    int ParamIndex(const char *name) const;
    void BindText(int index, QByteArrayView value);
    void BindInt(int index, int64_t value);
    void BindDouble(int index, double value);
    void BindBlob(int index, QByteArrayView value);
    void BindNull(int index);

    // Runs to the next row: true while a row is there.
    bool Step();
    void Reset();

    int ColumnCount() const;
    QByteArray ColumnName(int col) const;
    // SQLite's storage classes, numbered as SQLite numbers them.
    enum class Type { Integer = 1, Float, Text, Blob, Null };
    Type ColumnType(int col) const;
    bool ColumnIsNull(int col) const;
    bool ColumnIsReal(int col) const;
    // The column's value as SQLite's text, without a copy; valid until the
    // next Step or Reset.
    QByteArrayView ColumnView(int col) const;
    QByteArray ColumnText(int col) const { return ColumnView(col).toByteArray(); }
    QByteArray ColumnBlob(int col) const;
    int64_t ColumnInt(int col) const;
    double ColumnDouble(int col) const;

private:
    void Check(int rc) const;
    SqliteDb &m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

class SqliteDb {
public:
    SqliteDb() = default;
    ~SqliteDb();
    SqliteDb(const SqliteDb &) = delete;
    SqliteDb &operator=(const SqliteDb &) = delete;

    // Opens an existing database for reading and writing; never creates one.
    // The file is untrusted input: defensive mode on, schema functions off.
    void Open(const QString &path);
    // Creates a new database (or opens an existing one) with the same
    // defences: for the program's own generators.
    void Create(const QString &path);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    const QString &Path() const { return m_path; }

    // One statement, no parameters, no rows wanted.
    void Exec(QByteArrayView sql);
    int64_t LastInsertRowId() const;
    int64_t ScalarInt(QByteArrayView sql);
    // The collating sequence a table's column is declared with ("BINARY"
    // when none is named); empty when the column cannot be told.
    QByteArray DeclaredCollation(const QByteArray &table, const QByteArray &column) const;

    sqlite3 *Handle() const { return m_db; }
    // Raise DbError naming the file: with the reason for a result code
    // (never the statement), or with a reason of our own.
    [[noreturn]] void Fail(int rc) const;
    [[noreturn]] void Raise(const QString &why) const;

private:
    void OpenWith(const QString &path, int flags);
    // True when the database keeps its changes in a write-ahead log.
    bool InLogMode();
    sqlite3 *m_db = nullptr;
    QString m_path;
};

// A transaction that rolls back unless committed. Nested guards become
// savepoints, so a write-back inside a larger transaction stays part of it.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDb &db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction &) = delete;
    SqliteTransaction &operator=(const SqliteTransaction &) = delete;
    void Commit();

private:
    SqliteDb &m_db;
    QByteArray m_name;
    bool m_done = false;
};
