#pragma once

// A parameterised query whose rows are all fetched at once when it opens,
// BLOBs included; for the few rows the book reads by key.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <cstdint>
#include <variant>
#include <vector>

class SqliteDb;

class SqlQuery {
public:
    explicit SqlQuery(QByteArray sql) : m_sql(std::move(sql)) {}

    // Parameters are named in the SQL text with a colon (":ID").
    void ParamInt(QByteArrayView name, int64_t value);
    void ParamFloat(QByteArrayView name, double value);
    void ParamText(QByteArrayView name, QByteArrayView value);

    void Open(SqliteDb &db);
    void Close();
    bool Active() const { return m_active; }

    int RecordCount() const { return int(m_rows.size()); }
    void First() { m_cur = 0; }
    void Next() { ++m_cur; }
    bool Eof() const { return m_cur >= int(m_rows.size()); }

    int FieldIndex(QByteArrayView name) const;
    int FieldNo(QByteArrayView name) const;
    bool IsNull(int field) const;
    const QByteArray &Value(int field) const; // text, or the bytes of a BLOB
    int64_t AsInteger(int field) const;
    double AsFloat(int field) const;

private:
    using Param = std::variant<int64_t, double, QByteArray>;
    void SetParam(QByteArrayView name, Param value);

    QByteArray m_sql;
    QList<QPair<QByteArray, Param>> m_params;
    bool m_active = false;
    QList<QByteArray> m_names;
    std::vector<std::vector<QByteArray>> m_rows;
    std::vector<std::vector<bool>> m_nulls;
    int m_cur = 0;
};
