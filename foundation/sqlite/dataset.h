#pragma once

// A single-table dataset: the whole table held in memory in a fixed order,
// with a current row, locate, append and edit, and a write-back of the
// changed rows keyed on the primary key. Values pass as text and are read
// by the column's declared type. BLOB columns are left out of the cache:
// pictures are fetched by key when they are needed. Opening checks the
// table and its columns; the rows are read when they are first wanted, so
// a table that nothing reads costs nothing.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <cstdint>
#include <functional>
#include <vector>

class SqliteDb;
class SqliteStatement;

// How a dataset holds a value: the column's text as SQLite gives it, a real
// number written exactly; and how it reads that text as a number (0 when it
// spells none) or as a flag (a whole number other than 0). Readers of single
// rows use the same, so a value reads alike whichever way it was fetched.
void AppendStored(QByteArray &to, const SqliteStatement &st, int col);
double StoredFloat(QByteArrayView text);
bool StoredFlag(QByteArrayView text);

// What the writers of a table's rows share (the dataset and AppendQuery):
// the columns of a table are looked up by name without regard to case, as
// SQLite's are (ColumnIndex gives -1 for a missing one, ColumnNo raises
// AppError); a table is usable when it has columns (else it is missing) and
// no more than the 64 a row's mask of given fields can tell apart
// (CheckColumnCount raises AppError naming the file otherwise); InsertSql
// inserts a row giving the columns whose bits are set in mask, so that the
// database fills in the others.
int ColumnIndex(const std::vector<QByteArray> &names, QByteArrayView name);
int ColumnNo(const std::vector<QByteArray> &names, QByteArrayView name, const QByteArray &table);
void CheckColumnCount(const SqliteDb &db, const QByteArray &table, size_t count);
QByteArray InsertSql(QByteArrayView table, const std::vector<QByteArray> &names, uint64_t mask);

class Sqlite3Dataset {
public:
    enum class Kind { Text, Integer, Word, Float, Flag, Date };
    // The kind of a column by its declared type. A column declared BLOB is
    // no field of a dataset (pictures are fetched by key).
    static Kind KindOfType(const QByteArray &declared);
    static bool IsBlobType(const QByteArray &declared);

    // OrderBy lists the columns that order the rows; the primary key is
    // always added last, so rows that tie keep a stable order.
    // IndexFieldNames must name existing columns; it does not order rows.
    Sqlite3Dataset(QByteArray tableName, QByteArray primaryKey, QByteArray indexFieldNames = {},
                   QByteArray orderBy = {});

    const QByteArray &TableName() const { return m_table; }
    const QByteArray &PrimaryKey() const { return m_primaryKey; }

    // Opens the table. Throws AppError for a missing table or a missing
    // index column; the dataset then stays closed. Its rows are read at the
    // first use (an unreadable row raises AppError then).
    void Open(SqliteDb &db);
    // Drops the rows and any change not written back.
    void Close();
    bool Active() const { return m_db != nullptr; }

    // Fields
    int FieldCount() const { return int(m_names.size()); }
    const QByteArray &FieldName(int field) const { return m_names[size_t(field)]; }
    Kind FieldKind(int field) const { return m_kinds[size_t(field)]; }
    // Names match without regard to case, as SQLite's do; -1 when absent.
    int FieldIndex(QByteArrayView name) const;
    // As FieldIndex, but a missing field raises AppError.
    int FieldNo(QByteArrayView name) const;

    // Navigation. RecNo counts from 1 (0 on an empty table).
    int RecordCount() const { return int(Rows().size()); }
    int RecNo() const { return Rows().empty() ? 0 : m_cur + 1; }
    void SetRecNo(int recNo);
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const { return Rows(), m_eof; }
    bool Bof() const { return Rows(), m_bof; }

    // Values of the current row (of the edit buffer while editing).
    QByteArrayView View(int field) const;
    QByteArray AsString(int field) const { return View(field).toByteArray(); }
    bool IsNull(int field) const;
    double AsFloat(int field) const;
    int32_t AsInteger(int field) const;
    bool AsBoolean(int field) const;
    // The same for the row at a given index (0-based), without moving.
    QByteArrayView ViewAt(int row, int field) const;

    // Editing. Append adds an empty row at the end and makes it current;
    // Edit copies the current row into the edit buffer; Post stores the
    // buffer; Cancel drops it.
    void Append();
    void Edit();
    void SetString(int field, QByteArrayView value);
    void SetNull(int field);
    void SetBoolean(int field, bool value);
    void SetInteger(int field, int64_t value);
    void SetFloat(int field, double value);
    void Post();
    void Cancel();
    bool Editing() const { return m_state != State::Browse; }

    // Writes appended and edited rows back in one transaction (a savepoint
    // when a transaction is already open). An appended row inserts only the
    // fields that were given a value; one without a primary key gets the
    // number the database assigns.
    // `step` is called before each row is written; what it raises ends the
    // write-back, whose transaction then rolls back.
    void ApplyUpdates(const std::function<void()> &step = [] {});
    bool HasUpdates() const;

    // Moves to the first row whose fields match the values exactly (texts
    // compared byte by byte). With partialKey the last field need only
    // begin with its value. Stays put and returns false when none matches.
    bool Locate(const QList<int> &fields, const QList<QByteArray> &values, bool partialKey = false);
    bool Locate(QByteArrayView fieldNames, const QList<QByteArray> &values, bool partialKey = false);

private:
    enum class State { Browse, Edit, Insert };
    enum RowState : uint8_t { Unchanged, Modified, Inserted };

    // One row in one buffer: a table of where each cell ends (NullBit
    // marks a cell without a value), then the cells back to back.
    struct Row {
        QByteArray data;
        uint64_t changed = 0; // fields edited since the last write-back
        RowState state = Unchanged;
    };
    static constexpr uint32_t NullBit = 0x80000000u;

    uint32_t CellEnd(const Row &row, int field) const;
    QByteArrayView CellView(const Row &row, int field) const;
    bool CellIsNull(const Row &row, int field) const;
    Row PackRow(const std::vector<QByteArray> &cells, const std::vector<bool> &nulls) const;
    void ReadColumns(SqliteDb &db);
    void ReadRows(SqliteDb &db) const;
    void CheckBrowse() const;
    void CheckField(int field) const;
    void SetCell(int field, QByteArrayView value, bool isNull);
    uint64_t GivenMask(const Row &row) const;
    QByteArray UpdateSql(uint64_t mask) const;
    // Gives an appended row the key the database assigned it.
    void TakeNumber(Row &row, int64_t key) const;
    QList<int> FieldList(QByteArrayView names) const;

    QByteArray m_table;
    QByteArray m_primaryKey;
    QByteArray m_indexFieldNames;
    QByteArray m_orderBy;

    SqliteDb *m_db = nullptr;
    std::vector<QByteArray> m_names;
    std::vector<Kind> m_kinds;
    int m_pkField = -1;
    // The rows, read at the first use.
    const std::vector<Row> &Rows() const;
    mutable std::vector<Row> m_rows;
    mutable bool m_loaded = false;

    mutable int m_cur = 0;
    mutable bool m_eof = true;
    mutable bool m_bof = true;

    State m_state = State::Browse;
    std::vector<QByteArray> m_editCells;
    std::vector<bool> m_editNulls;
    uint64_t m_editChanged = 0;
};
