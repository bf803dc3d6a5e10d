/*
 * Holds a whole SQLite table in memory, with a cursor for browsing, an edit buffer for changing or
 * adding one row at a time, and a write-back of every change in one transaction. Open reads the
 * columns and checks the key and index fields; rows are read on first use, ordered by the order
 * fields and then the key. Each row is one uint32_t end offset per field, NullBit marking a null
 * cell, followed by the cell texts. Post packs the buffer into the rows, marked Inserted or
 * Modified with a bit per changed field, and ApplyUpdates turns these into INSERT and UPDATE
 * statements.
 */
#include "dataset.h"

#include "apperror.h"
#include "clipunit.h"
#include "numbers.h"
#include "sqlitedb.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Doubles each double quote inside the name: my"col becomes "my""col".
QByteArray QuoteName(QByteArrayView name)
{
    QByteArray quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
}

} // namespace

// Reads the declared type by its start, after trimming and upper-casing: "INTEGER" gives Integer,
// "DATETIME" Date, "DOUBLE PRECISION" Float, and anything unmatched, "VARCHAR(20)" or an empty
// type included, Text.
Sqlite3Dataset::Kind Sqlite3Dataset::KindOfType(const QByteArray &declared)
{
    const QByteArray type = declared.trimmed().toUpper();
    if (type.startsWith("BOOL"))
        return Kind::Flag;
    if (type.startsWith("WORD"))
        return Kind::Word;
    if (type.startsWith("INT"))
        return Kind::Integer;
    if (type.startsWith("FLOAT") || type.startsWith("REAL") || type.startsWith("DOUBLE") ||
        type.startsWith("NUMERIC") || type.startsWith("DECIMAL"))
        return Kind::Float;
    if (type.startsWith("DATE"))
        return Kind::Date;
    return Kind::Text;
}

bool Sqlite3Dataset::IsBlobType(const QByteArray &declared)
{
    return declared.trimmed().toUpper().startsWith("BLOB");
}

// Every cell is kept as text; the As readers parse numbers back from it.
void AppendStored(QByteArray &to, const SqliteStatement &st, int col)
{
    if (st.ColumnIsReal(col))
        to += FloatToStored(st.ColumnDouble(col)); // exact, unlike SQLite's 15 digits
    else
        to += st.ColumnView(col);
}

// A text that StrToFloatStrict does not take as a number with "." as separator, an empty or null
// cell included, reads as 0.
double StoredFloat(QByteArrayView text)
{
    double value = 0;
    return StrToFloatStrict(text, value, '.') ? value : 0;
}

// Only a whole number other than 0 is true: "1" and "-2" are, while "0", "" and "yes" are not.
bool StoredFlag(QByteArrayView text)
{
    int64_t whole = 0;
    return StrToInt64Strict(text, whole) && whole != 0;
}

int ColumnIndex(const std::vector<QByteArray> &names, QByteArrayView name)
{
    for (size_t f = 0; f < names.size(); ++f) {
        if (SameTextNoCase(names[f], name))
            return int(f);
    }
    return -1;
}

int ColumnNo(const std::vector<QByteArray> &names, QByteArrayView name, const QByteArray &table)
{
    const int f = ColumnIndex(names, name);
    if (f < 0)
        throw AppError(QStringLiteral("Campo %1 non trovato nella tabella %2")
                           .arg(QString::fromUtf8(name.data(), name.size()), QString::fromUtf8(table)));
    return f;
}

void CheckColumnCount(const SqliteDb &db, const QByteArray &table, size_t count)
{
    if (count == 0)
        db.Raise(QStringLiteral("tabella mancante: %1").arg(QString::fromUtf8(table)));
    if (count > 64)
        db.Raise(QStringLiteral("troppe colonne nella tabella %1").arg(QString::fromUtf8(table)));
}

// With no column given, DEFAULT VALUES stands in for an empty column list. Columns {id, a, b} with
// mask 6 give INSERT INTO "t" ("a","b") VALUES (?,?).
QByteArray InsertSql(QByteArrayView table, const std::vector<QByteArray> &names, uint64_t mask)
{
    if (!mask)
        return "INSERT INTO " + QuoteName(table) + " DEFAULT VALUES";
    QByteArray columns, marks;
    for (size_t f = 0; f < names.size(); ++f) {
        if (!(mask & (uint64_t(1) << f)))
            continue;
        columns += (columns.isEmpty() ? "" : ",") + QuoteName(names[f]);
        marks += marks.isEmpty() ? "?" : ",?";
    }
    return "INSERT INTO " + QuoteName(table) + " (" + columns + ") VALUES (" + marks + ")";
}

// indexFieldNames separates fields with ";" and is checked at Open; orderBy separates them with
// "," and orders the rows read.
Sqlite3Dataset::Sqlite3Dataset(QByteArray tableName, QByteArray primaryKey, QByteArray indexFieldNames,
                               QByteArray orderBy)
    : m_table(std::move(tableName)), m_primaryKey(std::move(primaryKey)),
      m_indexFieldNames(std::move(indexFieldNames)), m_orderBy(std::move(orderBy))
{
}

// ---- opening and closing ----

void Sqlite3Dataset::Open(SqliteDb &db)
{
    // A dataset already open stays on its database, even when another one is passed.
    if (Active())
        return;
    try {
        ReadColumns(db);
    } catch (...) {
        Close();
        throw;
    }
    // The database is kept only once the columns check out; rows wait for the first call to Rows.
    m_db = &db;
    m_loaded = false;
    m_cur = 0;
}

// Loads the rows on the first call after Open and puts the cursor on the first row; after Close,
// with no database, it gives the empty list.
const std::vector<Sqlite3Dataset::Row> &Sqlite3Dataset::Rows() const
{
    if (!m_loaded && m_db) {
        ReadRows(*m_db);
        m_loaded = true;
        m_cur = 0;
        m_bof = true;
        m_eof = m_rows.empty();
    }
    return m_rows;
}

void Sqlite3Dataset::ReadColumns(SqliteDb &db)
{
    m_names.clear();
    m_kinds.clear();
    SqliteStatement st(db, "SELECT name, type FROM pragma_table_info(?1)");
    st.BindText(1, m_table);
    while (st.Step()) {
        const QByteArray type = st.ColumnText(1);
        // BLOB columns are left out, so field numbers count only the other columns, and BLOBs are
        // never read or written.
        if (IsBlobType(type))
            continue;
        m_names.push_back(st.ColumnText(0));
        m_kinds.push_back(KindOfType(type));
    }
    CheckColumnCount(db, m_table, m_names.size());
    m_pkField = FieldIndex(m_primaryKey);
    if (m_pkField < 0)
        db.Raise(QStringLiteral("chiave %1 mancante nella tabella %2")
                                  .arg(QString::fromUtf8(m_primaryKey), QString::fromUtf8(m_table)));
    // Index fields are only checked to exist; empty names from a stray ";" are skipped.
    for (const QByteArray &name : m_indexFieldNames.split(';')) {
        if (!name.isEmpty() && FieldIndex(name) < 0)
            db.Raise(QStringLiteral("campo %1 mancante nella tabella %2")
                                      .arg(QString::fromUtf8(name), QString::fromUtf8(m_table)));
    }
}

void Sqlite3Dataset::ReadRows(SqliteDb &db) const
{
    QByteArray sql = "SELECT ";
    for (size_t f = 0; f < m_names.size(); ++f)
        sql += (f ? "," : "") + QuoteName(m_names[f]);
    // The key closes the ORDER BY, so rows equal on the order fields still keep one order: orderBy
    // "a, b" with key id gives ORDER BY "a","b","id".
    sql += " FROM " + QuoteName(m_table) + " ORDER BY ";
    for (const QByteArray &name : m_orderBy.split(',')) {
        if (!name.trimmed().isEmpty())
            sql += QuoteName(name.trimmed()) + ",";
    }
    sql += QuoteName(m_primaryKey);

    SqliteStatement st(db, sql);
    const int n = FieldCount();
    const qsizetype header = qsizetype(n * sizeof(uint32_t));
    std::vector<uint32_t> ends(static_cast<size_t>(n));
    QByteArray cells;
    m_rows.clear();
    while (st.Step()) {
        cells.clear();
        for (int f = 0; f < n; ++f) {
            if (st.ColumnIsNull(f)) {
                // A null cell adds no bytes and its end carries NullBit: cells "AB", null and "C"
                // give ends 2, 2|NullBit and 3 over the bytes "ABC".
                ends[size_t(f)] = uint32_t(cells.size()) | NullBit;
                continue;
            }
            AppendStored(cells, st, f);
            ends[size_t(f)] = uint32_t(cells.size());
        }
        Row row;
        row.data.reserve(header + cells.size());
        // The ends go in as raw uint32_t values, which CellEnd reads back with memcpy.
        row.data.append(reinterpret_cast<const char *>(ends.data()), header);
        row.data.append(cells);
        m_rows.push_back(std::move(row));
    }
}

void Sqlite3Dataset::Close()
{
    m_db = nullptr;
    m_loaded = false;
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_names.clear();
    m_kinds.clear();
    m_pkField = -1;
    m_state = State::Browse;
    m_editCells.clear();
    m_editNulls.clear();
    m_cur = 0;
    m_eof = m_bof = true;
}

// ---- fields ----

int Sqlite3Dataset::FieldIndex(QByteArrayView name) const
{
    return ColumnIndex(m_names, name);
}

int Sqlite3Dataset::FieldNo(QByteArrayView name) const
{
    return ColumnNo(m_names, name, m_table);
}

void Sqlite3Dataset::CheckField(int field) const
{
    if (field < 0 || field >= FieldCount())
        throw AppError(QStringLiteral("Campo inesistente nella tabella %1").arg(QString::fromUtf8(m_table)));
}

// ---- navigation ----

void Sqlite3Dataset::CheckBrowse() const
{
    // Post writes the buffer over the row under the cursor, so moving the cursor or locating
    // during an edit raises AppError.
    if (m_state != State::Browse)
        throw AppError(QStringLiteral("Tabella %1 in modifica").arg(QString::fromUtf8(m_table)));
}

void Sqlite3Dataset::First()
{
    CheckBrowse();
    m_cur = 0;
    m_bof = true;
    m_eof = Rows().empty();
}

void Sqlite3Dataset::Last()
{
    CheckBrowse();
    // On an empty table the cursor stays at 0 with both flags set.
    m_cur = Rows().empty() ? 0 : int(Rows().size()) - 1;
    m_bof = Rows().empty();
    m_eof = true;
}

void Sqlite3Dataset::Next()
{
    CheckBrowse();
    if (m_cur + 1 < int(Rows().size())) {
        ++m_cur;
        m_bof = false;
        m_eof = false;
    } else {
        // At the last row the cursor stays and only the end flag is set; Prior does the same at
        // the first row.
        m_eof = true;
    }
}

void Sqlite3Dataset::Prior()
{
    CheckBrowse();
    if (m_cur > 0) {
        --m_cur;
        m_bof = false;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

void Sqlite3Dataset::SetRecNo(int recNo)
{
    CheckBrowse();
    // Record numbers start at 1; one outside the rows leaves the cursor where it was.
    if (recNo < 1 || recNo > int(Rows().size()))
        return;
    m_cur = recNo - 1;
    m_bof = m_eof = false;
}

// ---- reading ----

uint32_t Sqlite3Dataset::CellEnd(const Row &row, int field) const
{
    uint32_t end;
    std::memcpy(&end, row.data.constData() + size_t(field) * sizeof(uint32_t), sizeof end);
    return end;
}

QByteArrayView Sqlite3Dataset::CellView(const Row &row, int field) const
{
    const size_t header = size_t(FieldCount()) * sizeof(uint32_t);
    // A cell starts where the one before ends, flag masked off: with ends 2, 2|NullBit and 3,
    // field 1 spans 2 to 2 and is empty, and field 2 spans 2 to 3, "C".
    const uint32_t start = field == 0 ? 0 : CellEnd(row, field - 1) & ~NullBit;
    const uint32_t end = CellEnd(row, field) & ~NullBit;
    return QByteArrayView(row.data.constData() + header + start, end - start);
}

bool Sqlite3Dataset::CellIsNull(const Row &row, int field) const
{
    return CellEnd(row, field) & NullBit;
}

QByteArrayView Sqlite3Dataset::ViewAt(int row, int field) const
{
    return CellView(Rows()[size_t(row)], field);
}

QByteArrayView Sqlite3Dataset::View(int field) const
{
    CheckField(field);
    // While editing, the value comes from the edit buffer; the view points into the buffer or the
    // stored row, not into a copy.
    if (m_state != State::Browse)
        return m_editCells[size_t(field)];
    if (Rows().empty())
        return {};
    return CellView(Rows()[size_t(m_cur)], field);
}

bool Sqlite3Dataset::IsNull(int field) const
{
    CheckField(field);
    if (m_state != State::Browse)
        return m_editNulls[size_t(field)];
    // An empty table counts every field as null.
    return Rows().empty() || CellIsNull(Rows()[size_t(m_cur)], field);
}

double Sqlite3Dataset::AsFloat(int field) const
{
    return StoredFloat(View(field));
}

int32_t Sqlite3Dataset::AsInteger(int field) const
{
    const QByteArrayView text = View(field);
    int32_t whole = 0;
    // A whole number is taken as it is; otherwise the float is cut toward zero, "12.7" giving 12
    // and "-3.9" giving -3. A value outside int32_t, or no number at all, gives 0.
    if (StrToIntStrict(text, whole))
        return whole;
    const double value = StoredFloat(text);
    return std::isfinite(value) && std::fabs(value) < 2147483648.0 ? int32_t(std::trunc(value)) : 0;
}

bool Sqlite3Dataset::AsBoolean(int field) const
{
    return StoredFlag(View(field));
}

// ---- editing ----

void Sqlite3Dataset::Append()
{
    if (!Active())
        throw AppError(QStringLiteral("Tabella %1 non aperta").arg(QString::fromUtf8(m_table)));
    CheckBrowse();
    Rows(); // an appended row goes after the rows of the table
    // The new row starts with every cell null and no field marked changed.
    m_editCells.assign(size_t(FieldCount()), QByteArray());
    m_editNulls.assign(size_t(FieldCount()), true);
    m_editChanged = 0;
    m_state = State::Insert;
}

void Sqlite3Dataset::Edit()
{
    // With no row to edit, a new one is started instead.
    if (Rows().empty()) {
        Append();
        return;
    }
    CheckBrowse();
    const Row &row = Rows()[size_t(m_cur)];
    m_editCells.resize(size_t(FieldCount()));
    m_editNulls.resize(size_t(FieldCount()));
    for (int f = 0; f < FieldCount(); ++f) {
        m_editCells[size_t(f)] = CellView(row, f).toByteArray();
        m_editNulls[size_t(f)] = CellIsNull(row, f);
    }
    m_editChanged = 0;
    m_state = State::Edit;
}

void Sqlite3Dataset::SetCell(int field, QByteArrayView value, bool isNull)
{
    CheckField(field);
    if (m_state == State::Browse)
        throw AppError(QStringLiteral("Tabella %1 non in modifica").arg(QString::fromUtf8(m_table)));
    // UpdateSql finds the row by the key held in the posted row, so the key can be set only in a
    // new row.
    if (m_state == State::Edit && field == m_pkField)
        throw AppError(QStringLiteral("La chiave della tabella %1 non si modifica").arg(QString::fromUtf8(m_table)));
    m_editCells[size_t(field)] = value.toByteArray();
    m_editNulls[size_t(field)] = isNull;
    // One bit per field set; Post adds these bits to the row's changed bits.
    m_editChanged |= uint64_t(1) << field;
}

void Sqlite3Dataset::SetString(int field, QByteArrayView value)
{
    // An unknown field counts as text here and is then refused by SetCell. An Integer, Flag or
    // Date field given "" becomes null; a Text field keeps the empty text.
    const Kind kind = (field >= 0 && field < FieldCount()) ? m_kinds[size_t(field)] : Kind::Text;
    // A number or flag field given an empty text has no value.
    SetCell(field, value, value.isEmpty() && kind != Kind::Text);
}

void Sqlite3Dataset::SetNull(int field)
{
    SetCell(field, {}, true);
}

void Sqlite3Dataset::SetBoolean(int field, bool value)
{
    SetCell(field, value ? "1" : "0", false);
}

void Sqlite3Dataset::SetInteger(int field, int64_t value)
{
    SetCell(field, QByteArray::number(value), false);
}

void Sqlite3Dataset::SetFloat(int field, double value)
{
    SetCell(field, FloatToStored(value), false);
}

Sqlite3Dataset::Row Sqlite3Dataset::PackRow(const std::vector<QByteArray> &cells,
                                            const std::vector<bool> &nulls) const
{
    std::vector<uint32_t> ends(cells.size());
    QByteArray data;
    for (size_t f = 0; f < cells.size(); ++f) {
        if (!nulls[f])
            data += cells[f];
        // Same layout as ReadRows: a null cell adds no bytes and marks its end with NullBit.
        ends[f] = uint32_t(data.size()) | (nulls[f] ? NullBit : 0);
    }
    Row row;
    row.data = QByteArray(reinterpret_cast<const char *>(ends.data()), qsizetype(ends.size() * sizeof(uint32_t))) + data;
    return row;
}

void Sqlite3Dataset::Post()
{
    if (m_state == State::Browse)
        return;
    Row row = PackRow(m_editCells, m_editNulls);
    if (m_state == State::Insert) {
        // A new row goes at the end, whatever the order fields, and the cursor follows it.
        row.state = Inserted;
        row.changed = m_editChanged;
        m_rows.push_back(std::move(row));
        m_cur = int(m_rows.size()) - 1;
    } else {
        Row &old = m_rows[size_t(m_cur)];
        // A row still Inserted stays so, as it is written whole; an edit that set nothing keeps
        // the old state. The changed bits add up: setting field 1, posting, then setting field 3
        // gives 0b1010.
        row.state = old.state == Inserted ? Inserted : (m_editChanged ? Modified : old.state);
        row.changed = old.changed | m_editChanged;
        old = std::move(row);
    }
    m_state = State::Browse;
    m_bof = m_eof = false;
}

void Sqlite3Dataset::Cancel()
{
    // The buffer is dropped; the row and the cursor stay as they were.
    m_state = State::Browse;
}

bool Sqlite3Dataset::HasUpdates() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const Row &r) { return r.state != Unchanged; });
}

// ---- writing back ----

void Sqlite3Dataset::ApplyUpdates(const std::function<void()> &step)
{
    if (!Active())
        return;
    // A row still in the buffer is posted first, so it is written too.
    Post();
    if (!HasUpdates())
        return;
    SqliteTransaction tx(*m_db);
    // Rows changed alike share one prepared statement.
    std::unique_ptr<SqliteStatement> st;
    uint64_t stMask = 0;
    RowState stKind = Unchanged;
    for (Row &row : m_rows) {
        if (row.state == Unchanged)
            continue;
        // An inserted row names only its non-null cells and leaves the others, a null key
        // included, for the database to fill; an updated row names the fields changed since the
        // last write.
        const uint64_t mask = row.state == Inserted ? GivenMask(row) : row.changed;
        if (!mask && row.state == Modified)
            continue;
        // step is called once for each row that is written.
        step();
        // A statement is prepared again only when the kind or the columns differ from the row
        // before, rows being taken in stored order.
        if (!st || mask != stMask || row.state != stKind) {
            st = std::make_unique<SqliteStatement>(
                *m_db, row.state == Inserted ? InsertSql(m_table, m_names, mask) : UpdateSql(mask));
            stMask = mask;
            stKind = row.state;
        }
        int index = 0;
        for (int f = 0; f < FieldCount(); ++f) {
            if (!(mask & (uint64_t(1) << f)))
                continue;
            if (CellIsNull(row, f))
                st->BindNull(++index);
            else
                st->BindText(++index, CellView(row, f));
        }
        // The last placeholder of an UPDATE is the key in its WHERE clause.
        if (row.state == Modified)
            st->BindText(++index, CellView(row, m_pkField));
        st->Step();
        st->Reset();
        // A new row with no key takes the database's last inserted row id, so a later edit of it
        // can find it.
        if (row.state == Inserted && CellIsNull(row, m_pkField))
            TakeNumber(row, m_db->LastInsertRowId());
    }
    tx.Commit();
    // States are cleared only once Commit has returned.
    for (Row &row : m_rows) {
        row.state = Unchanged;
        row.changed = 0;
    }
}

uint64_t Sqlite3Dataset::GivenMask(const Row &row) const
{
    uint64_t mask = 0;
    for (int f = 0; f < FieldCount(); ++f) {
        if (!CellIsNull(row, f))
            mask |= uint64_t(1) << f;
    }
    return mask;
}

// Columns {id, a} with mask 2 give UPDATE "t" SET "a"=? WHERE "id"=?.
QByteArray Sqlite3Dataset::UpdateSql(uint64_t mask) const
{
    QByteArray sets;
    for (int f = 0; f < FieldCount(); ++f) {
        if (mask & (uint64_t(1) << f))
            sets += (sets.isEmpty() ? "" : ",") + QuoteName(m_names[size_t(f)]) + "=?";
    }
    return "UPDATE " + QuoteName(m_table) + " SET " + sets + " WHERE " + QuoteName(m_names[size_t(m_pkField)]) +
           "=?";
}

// A packed row cannot grow one cell in place, so it is rebuilt from all its cells with the key
// set; the state is kept.
void Sqlite3Dataset::TakeNumber(Row &row, int64_t key) const
{
    const size_t n = size_t(FieldCount());
    std::vector<QByteArray> cells(n);
    std::vector<bool> nulls(n);
    for (int f = 0; f < FieldCount(); ++f) {
        cells[size_t(f)] = CellView(row, f).toByteArray();
        nulls[size_t(f)] = CellIsNull(row, f);
    }
    cells[size_t(m_pkField)] = QByteArray::number(key);
    nulls[size_t(m_pkField)] = false;
    Row numbered = PackRow(cells, nulls);
    numbered.state = row.state;
    row = std::move(numbered);
}

// ---- locating ----

QList<int> Sqlite3Dataset::FieldList(QByteArrayView names) const
{
    QList<int> fields;
    // "a;b" gives the numbers of a and b; empty names are skipped, and a name missing from the
    // table raises AppError through FieldNo.
    for (const QByteArray &name : names.toByteArray().split(';')) {
        if (!name.isEmpty())
            fields.append(FieldNo(name));
    }
    return fields;
}

bool Sqlite3Dataset::Locate(QByteArrayView fieldNames, const QList<QByteArray> &values, bool partialKey)
{
    return Locate(FieldList(fieldNames), values, partialKey);
}

bool Sqlite3Dataset::Locate(const QList<int> &fields, const QList<QByteArray> &values, bool partialKey)
{
    CheckBrowse();
    for (int f : fields)
        CheckField(f);
    // Fields and values are compared in pairs, only as many as the shorter list holds.
    const qsizetype n = std::min(fields.size(), values.size());
    const std::vector<Row> &rows = Rows();
    for (size_t r = 0; r < rows.size(); ++r) {
        bool match = true;
        for (qsizetype i = 0; i < n && match; ++i) {
            const QByteArrayView cell = CellView(rows[r], fields[i]);
            // Cells compare byte for byte, case included, so a null cell equals an empty value;
            // with partialKey the last pair needs only to start with the value.
            match = (partialKey && i == n - 1) ? cell.startsWith(values[i]) : cell == QByteArrayView(values[i]);
        }
        // The first row that matches, in stored order, takes the cursor; with nothing to compare
        // that is the first row, and with no match the cursor stays.
        if (match) {
            m_cur = int(r);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}
