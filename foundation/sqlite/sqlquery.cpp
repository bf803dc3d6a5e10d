/*
 * Runs a parameterised SQL text and keeps its result in memory: Open binds the named parameters,
 * copies every row as bytes with a NULL flag per cell and drops the statement, so First, Next and
 * the field readers work on the copy alone. Close, which Open calls first, clears the rows but
 * keeps the parameters.
 */
#include "sqlquery.h"

#include "apperror.h"
#include "numbers.h"
#include "sqlitedb.h"

#include <cmath>

// A name set twice keeps its first place in the list and takes the last value.
void SqlQuery::SetParam(QByteArrayView name, Param value)
{
    for (auto &param : m_params) {
        if (param.first == name) {
            param.second = std::move(value);
            return;
        }
    }
    m_params.append({name.toByteArray(), std::move(value)});
}

void SqlQuery::ParamInt(QByteArrayView name, int64_t value)
{
    SetParam(name, value);
}

void SqlQuery::ParamFloat(QByteArrayView name, double value)
{
    SetParam(name, value);
}

void SqlQuery::ParamText(QByteArrayView name, QByteArrayView value)
{
    SetParam(name, value.toByteArray());
}

void SqlQuery::Open(SqliteDb &db)
{
    Close();
    SqliteStatement st(db, m_sql);
    for (const auto &[name, value] : m_params) {
        const int index = st.ParamIndex((":" + name).constData());
        // A parameter the SQL text does not name gets index 0 and is skipped rather than raising
        // an error.
        if (index == 0)
            continue;
        if (const auto *i = std::get_if<int64_t>(&value))
            st.BindInt(index, *i);
        else if (const auto *d = std::get_if<double>(&value))
            st.BindDouble(index, *d);
        else
            st.BindText(index, std::get<QByteArray>(value));
    }
    for (int c = 0; c < st.ColumnCount(); ++c)
        m_names.append(st.ColumnName(c));
    while (st.Step()) {
        std::vector<QByteArray> row(size_t(m_names.size()));
        std::vector<bool> nulls(size_t(m_names.size()));
        for (int c = 0; c < m_names.size(); ++c) {
            nulls[size_t(c)] = st.ColumnIsNull(c);
            // Real columns become the text FloatToStored gives; every other column is kept as its
            // bytes.
            row[size_t(c)] = st.ColumnIsReal(c) ? FloatToStored(st.ColumnDouble(c)) : st.ColumnBlob(c);
        }
        m_rows.push_back(std::move(row));
        m_nulls.push_back(std::move(nulls));
    }
    m_active = true;
    m_cur = 0;
}

void SqlQuery::Close()
{
    m_active = false;
    m_names.clear();
    m_rows.clear();
    m_nulls.clear();
    m_cur = 0;
}

int SqlQuery::FieldIndex(QByteArrayView name) const
{
    for (int f = 0; f < m_names.size(); ++f) {
        // Names match case-insensitively, and the first of two columns with the same name wins.
        if (QByteArrayView(m_names[f]).compare(name, Qt::CaseInsensitive) == 0)
            return f;
    }
    return -1;
}

int SqlQuery::FieldNo(QByteArrayView name) const
{
    const int f = FieldIndex(name);
    if (f < 0)
        throw AppError(QStringLiteral("Campo %1 non trovato").arg(QString::fromUtf8(name.data(), name.size())));
    return f;
}

bool SqlQuery::IsNull(int field) const
{
    // Past the last row every field counts as NULL and Value gives empty bytes.
    return Eof() || m_nulls[size_t(m_cur)][size_t(field)];
}

const QByteArray &SqlQuery::Value(int field) const
{
    static const QByteArray none;
    return Eof() ? none : m_rows[size_t(m_cur)][size_t(field)];
}

int64_t SqlQuery::AsInteger(int field) const
{
    int64_t value = 0;
    if (StrToInt64Strict(Value(field), value))
        return value;
    const double d = AsFloat(field);
    // Text that is no whole number is read as a real and cut toward zero, so "3.7" gives 3 and
    // "-2.5" gives -2; a value that is not finite, or that reaches 9.2e18, gives 0.
    return std::isfinite(d) && std::fabs(d) < 9.2e18 ? int64_t(std::trunc(d)) : 0;
}

double SqlQuery::AsFloat(int field) const
{
    double value = 0;
    return StrToFloatStrict(Value(field), value, '.') ? value : 0;
}
