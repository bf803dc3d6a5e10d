#pragma once

// A query that appends rows to one table: each row posted is inserted at
// once with a statement naming only the columns that were given a value,
// so the database fills in the others (an INTEGER PRIMARY KEY left out
// gets the next number). Columns are found by name without regard to case.

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <map>
#include <memory>
#include <variant>
#include <vector>

class SqliteDb;
class SqliteStatement;

class AppendQuery {
public:
    explicit AppendQuery(QByteArray table);
    ~AppendQuery();

    // Reads the table's columns; a missing table raises AppError.
    void Open(SqliteDb &db);
    void Close();
    bool Active() const { return m_db != nullptr; }

    // The column of that name; a missing column raises AppError.
    int FieldNo(QByteArrayView name) const;

    // Starts a new row with no values.
    void Append();
    void SetString(int field, QByteArrayView value);
    void SetFloat(int field, double value);
    void SetInteger(int field, int64_t value);
    void SetBoolean(int field, bool value) { SetInteger(field, value ? 1 : 0); }
    // Inserts the row.
    void Post();

private:
    using Value = std::variant<std::monostate, int64_t, double, QByteArray>;
    Value &Cell(int field);
    SqliteStatement &Statement(uint64_t mask);

    QByteArray m_table;
    SqliteDb *m_db = nullptr;
    std::vector<QByteArray> m_names;
    std::vector<Value> m_values;
    std::map<uint64_t, std::unique_ptr<SqliteStatement>> m_statements; // by the columns given
};
