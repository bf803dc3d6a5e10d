/*
 * Wraps the SQLite C library for the program. SqliteDb opens a file with checks and turns SQLite's
 * failures into DbError with an Italian reason, SqliteStatement prepares, binds, steps and reads
 * one statement, and SqliteTransaction begins a transaction or, inside one, a savepoint. SQLite
 * result codes reach the user through SqliteDb::Fail and SqliteReason, which name only the file
 * and the reason. Statements and transactions hold a reference to their SqliteDb, so it must
 * outlive them.
 */
#include "sqlitedb.h"

#include <QFileInfo>
#include <sqlite3.h>

// ---- DbError ----

DbError::DbError(const QString &file, const QString &reason, bool diskFull)
    : AppError(QStringLiteral("Errore del database %1: %2").arg(file, reason)), m_reason(reason), m_diskFull(diskFull)
{
}

// Picks the reason first by extended code, then by the primary code in the low byte, adding what
// SQLite's message names after ": ". Example: SQLITE_CONSTRAINT_UNIQUE with "UNIQUE constraint
// failed: t.a" gives "valore ripetuto in t.a".
QString SqliteReason(int code, const char *text)
{
    const QString said = QString::fromUtf8(text ? text : "");
    // What follows SQLite's ": " names a table, a column or a constraint.
    const QString named = said.section(QStringLiteral(": "), 1);
    const auto withName = [&](const QString &reason) {
        return named.isEmpty() ? reason : reason + QLatin1Char(' ') + named;
    };
    // Extended codes come first because masking to the low byte below would merge them into
    // SQLITE_CONSTRAINT.
    switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return withName(QStringLiteral("valore ripetuto in"));
    case SQLITE_CONSTRAINT_NOTNULL:
        return withName(QStringLiteral("valore mancante in"));
    default:
        break;
    }
    switch (code & 0xff) {
    case SQLITE_ERROR:
        if (said.startsWith(QStringLiteral("no such table: ")))
            return withName(QStringLiteral("manca la tabella"));
        if (said.startsWith(QStringLiteral("no such column: ")))
            return withName(QStringLiteral("manca la colonna"));
        if (said.startsWith(QStringLiteral("malformed database schema")))
            return QStringLiteral("la struttura del database è danneggiata");
        return QStringLiteral("il database non può essere letto");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("accesso negato");
    case SQLITE_ABORT:
    case SQLITE_INTERRUPT:
        return QStringLiteral("operazione interrotta");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("il database è in uso da un altro programma");
    case SQLITE_NOMEM:
        return QStringLiteral("memoria insufficiente");
    case SQLITE_READONLY:
        return QStringLiteral("il database non può essere modificato");
    case SQLITE_IOERR:
        return QStringLiteral("errore di lettura o di scrittura sul disco");
    case SQLITE_CORRUPT:
        return QStringLiteral("il database è danneggiato");
    case SQLITE_FULL:
        return QStringLiteral("spazio su disco insufficiente");
    case SQLITE_CANTOPEN:
        return QStringLiteral("il file non può essere aperto");
    case SQLITE_SCHEMA:
        return QStringLiteral("la struttura del database è cambiata");
    case SQLITE_TOOBIG:
    case SQLITE_NOLFS:
        return QStringLiteral("dati troppo grandi");
    case SQLITE_CONSTRAINT:
        return withName(QStringLiteral("vincolo non rispettato:"));
    case SQLITE_MISMATCH:
        return QStringLiteral("tipo di dato non ammesso");
    case SQLITE_NOTADB:
        return QStringLiteral("il file non è un database");
    default:
        // An unknown code is shown whole, extended bits included.
        return QStringLiteral("errore del database (codice %1)").arg(code);
    }
}

// ---- SqliteDb ----

SqliteDb::~SqliteDb()
{
    Close();
}

void SqliteDb::Open(const QString &path)
{
    OpenWith(path, SQLITE_OPEN_READWRITE);
}

void SqliteDb::Create(const QString &path)
{
    OpenWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

void SqliteDb::OpenWith(const QString &path, int flags)
{
    Close();
    m_path = path;
    const QByteArray name = path.toUtf8();
    // NOMUTEX leaves the handle without SQLite's own locking, so it must be used by one thread at
    // a time.
    int rc = sqlite3_open_v2(name.constData(), &m_db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can return a handle even on failure; its message is read before Close
        // frees it.
        const QString why = SqliteReason(rc, m_db ? sqlite3_errmsg(m_db) : nullptr);
        Close();
        throw DbError(QFileInfo(path).fileName(), why);
    }
    // Without extended result codes the constraint cases in SqliteReason would never be told
    // apart.
    sqlite3_extended_result_codes(m_db, 1);
    try {
        // Defensive mode refuses statements that write the file's pages directly; with an
        // untrusted schema, views and triggers may call only functions marked innocuous.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        Exec("PRAGMA trusted_schema=OFF");
        Exec("PRAGMA cell_size_check=ON");
        // A size of 0 turns memory mapping off, so pages are read with ordinary file I/O.
        Exec("PRAGMA mmap_size=0");
        // Sorting a whole table for a dataset stays in memory.
        Exec("PRAGMA temp_store=MEMORY");
        // Reading the schema now turns a file that is no database into an
        // error at the opening rather than at some later query, and a file
        // shorter than its pages were cut off (unless its newest pages are
        // still in its write-ahead log beside it).
        ScalarInt("SELECT count(*) FROM sqlite_master");
        // The size the file should have: for example 10 pages of 4096 bytes expect 40960 bytes.
        const qint64 pages = ScalarInt("PRAGMA page_count") * ScalarInt("PRAGMA page_size");
        // A file just created may hold no pages yet, so only existing files are checked.
        if ((flags & SQLITE_OPEN_CREATE) == 0 && QFileInfo(path).size() < pages && !InLogMode())
            Raise(QStringLiteral("il file è troncato"));
    } catch (...) {
        // Whatever failed, the handle is closed so the object stays closed and the error goes on
        // unchanged.
        Close();
        throw;
    }
}

void SqliteDb::Close()
{
    if (m_db) {
        // close_v2 frees the handle once any statements still open are finalized.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

// Always throws; diskFull is set when the primary code is SQLITE_FULL, whatever its extended bits.
void SqliteDb::Fail(int rc) const
{
    throw DbError(QFileInfo(m_path).fileName(), SqliteReason(rc, m_db ? sqlite3_errmsg(m_db) : nullptr),
                  (rc & 0xff) == SQLITE_FULL);
}

void SqliteDb::Raise(const QString &why) const
{
    throw DbError(QFileInfo(m_path).fileName(), why);
}

void SqliteDb::Exec(QByteArrayView sql)
{
    SqliteStatement st(*this, sql);
    // Rows a statement returns are stepped through and dropped.
    while (st.Step()) {
    }
}

int64_t SqliteDb::LastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

QByteArray SqliteDb::DeclaredCollation(const QByteArray &table, const QByteArray &column) const
{
    const char *collation = nullptr;
    if (!m_db || sqlite3_table_column_metadata(m_db, "main", table.constData(), column.constData(), nullptr,
                                               &collation, nullptr, nullptr, nullptr) != SQLITE_OK)
        return {};
    // Empty when the database is closed or the table or column is unknown; BINARY when the column
    // declares no collation.
    return collation ? QByteArray(collation) : QByteArray("BINARY");
}

bool SqliteDb::InLogMode()
{
    SqliteStatement st(*this, "PRAGMA journal_mode");
    return st.Step() && st.ColumnView(0) == "wal";
}

int64_t SqliteDb::ScalarInt(QByteArrayView sql)
{
    SqliteStatement st(*this, sql);
    // 0 when the statement returns no row.
    return st.Step() ? st.ColumnInt(0) : 0;
}

// ---- SqliteStatement ----

SqliteStatement::SqliteStatement(SqliteDb &db, QByteArrayView sql) : m_db(db)
{
    if (!db.IsOpen())
        throw AppError(QStringLiteral("Errore del database: nessun database aperto"));
    // The length is passed, so the view need not end with a zero byte.
    const int rc = sqlite3_prepare_v2(db.Handle(), sql.data(), int(sql.size()), &m_stmt, nullptr);
    // The statement stays out of the message: the user gets SQLite's words.
    if (rc != SQLITE_OK)
        db.Fail(rc);
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::Check(int rc) const
{
    if (rc != SQLITE_OK)
        m_db.Fail(rc);
}

int SqliteStatement::ParamIndex(const char *name) const
{
    return sqlite3_bind_parameter_index(m_stmt, name);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's view may end right after the call.
void SqliteStatement::BindText(int index, QByteArrayView value)
{
    // A null view would bind NULL: an empty text stays an empty text.
    Check(sqlite3_bind_text64(m_stmt, index, value.data() ? value.data() : "", sqlite3_uint64(value.size()),
                              SQLITE_TRANSIENT, SQLITE_UTF8));
}

void SqliteStatement::BindInt(int index, int64_t value)
{
    Check(sqlite3_bind_int64(m_stmt, index, value));
}

void SqliteStatement::BindDouble(int index, double value)
{
    Check(sqlite3_bind_double(m_stmt, index, value));
}

// Like BindText, an empty view binds an empty blob rather than NULL.
void SqliteStatement::BindBlob(int index, QByteArrayView value)
{
    Check(sqlite3_bind_blob64(m_stmt, index, value.data() ? value.data() : "", sqlite3_uint64(value.size()),
                              SQLITE_TRANSIENT));
}

void SqliteStatement::BindNull(int index)
{
    Check(sqlite3_bind_null(m_stmt, index));
}

bool SqliteStatement::Step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Fail always throws, so control never leaves here without a value.
    m_db.Fail(rc);
}

// Bindings are cleared too: every parameter must be bound again before the next Step, or it reads
// as NULL.
void SqliteStatement::Reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int SqliteStatement::ColumnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QByteArray SqliteStatement::ColumnName(int col) const
{
    return QByteArray(sqlite3_column_name(m_stmt, col));
}

SqliteStatement::Type SqliteStatement::ColumnType(int col) const
{
    return Type(sqlite3_column_type(m_stmt, col));
}

bool SqliteStatement::ColumnIsNull(int col) const
{
    return sqlite3_column_type(m_stmt, col) == SQLITE_NULL;
}

bool SqliteStatement::ColumnIsReal(int col) const
{
    return sqlite3_column_type(m_stmt, col) == SQLITE_FLOAT;
}

QByteArrayView SqliteStatement::ColumnView(int col) const
{
    // The text is fetched before its length so that the length counts the UTF-8 form; the view
    // lasts until the next Step, Reset or the destructor.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, col));
    return QByteArrayView(text, sqlite3_column_bytes(m_stmt, col));
}

QByteArray SqliteStatement::ColumnBlob(int col) const
{
    // As with the text, the blob is fetched before its byte count.
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, col));
    return QByteArray(data, sqlite3_column_bytes(m_stmt, col));
}

int64_t SqliteStatement::ColumnInt(int col) const
{
    return sqlite3_column_int64(m_stmt, col);
}

double SqliteStatement::ColumnDouble(int col) const
{
    return sqlite3_column_double(m_stmt, col);
}

// ---- SqliteTransaction ----

SqliteTransaction::SqliteTransaction(SqliteDb &db) : m_db(db)
{
    // Autocommit means no transaction is open. BEGIN IMMEDIATE takes the write lock now, so a busy
    // database fails here rather than at a later write.
    if (sqlite3_get_autocommit(db.Handle())) {
        db.Exec("BEGIN IMMEDIATE");
    } else {
        // Names run sp1, sp2 and so on, one counter for all databases, so nested savepoints never
        // share a name.
        static int counter = 0;
        m_name = "sp" + QByteArray::number(++counter);
        db.Exec("SAVEPOINT " + m_name);
    }
}

SqliteTransaction::~SqliteTransaction()
{
    // After Commit, or once the database is closed, there is nothing to undo.
    if (m_done || !m_db.IsOpen())
        return;
    // Rolling back cannot be allowed to throw out of a destructor.
    if (m_name.isEmpty()) {
        sqlite3_exec(m_db.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        // ROLLBACK TO undoes the changes but keeps the savepoint open; RELEASE then removes it.
        const QByteArray sql = "ROLLBACK TO " + m_name + "; RELEASE " + m_name;
        sqlite3_exec(m_db.Handle(), sql.constData(), nullptr, nullptr, nullptr);
    }
}

void SqliteTransaction::Commit()
{
    // If the commit throws, m_done stays false and the destructor rolls back.
    m_db.Exec(m_name.isEmpty() ? QByteArray("COMMIT") : "RELEASE " + m_name);
    m_done = true;
}
