/*
 * Inserts rows into one table from typed values set by column number. Open reads the column names
 * and must come before Append, the Set calls and Post. Append clears every cell, and Post inserts
 * only the cells that hold a value, through an INSERT chosen by which columns were set, prepared
 * once for each such set and kept until Close.
 */
#include "appendquery.h"

#include "apperror.h"
#include "dataset.h"
#include "sqlitedb.h"

AppendQuery::AppendQuery(QByteArray table) : m_table(std::move(table)) {}

AppendQuery::~AppendQuery() = default;

void AppendQuery::Open(SqliteDb &db)
{
    Close();
    SqliteStatement st(db, "SELECT name FROM pragma_table_info(?1)");
    st.BindText(1, m_table);
    while (st.Step())
        m_names.push_back(st.ColumnText(0));
    CheckColumnCount(db, m_table, m_names.size());
    m_values.assign(m_names.size(), {});
    m_db = &db;
}

void AppendQuery::Close()
{
    m_statements.clear();
    m_names.clear();
    m_values.clear();
    m_db = nullptr;
}

int AppendQuery::FieldNo(QByteArrayView name) const
{
    return ColumnNo(m_names, name, m_table);
}

void AppendQuery::Append()
{
    if (!Active())
        throw AppError(QStringLiteral("Tabella %1 non aperta").arg(QString::fromUtf8(m_table)));
    for (Value &value : m_values)
        value = std::monostate();
}

AppendQuery::Value &AppendQuery::Cell(int field)
{
    if (field < 0 || field >= int(m_values.size()))
        throw AppError(QStringLiteral("Campo inesistente nella tabella %1").arg(QString::fromUtf8(m_table)));
    return m_values[size_t(field)];
}

void AppendQuery::SetString(int field, QByteArrayView value)
{
    Cell(field) = value.toByteArray();
}

void AppendQuery::SetFloat(int field, double value)
{
    Cell(field) = value;
}

void AppendQuery::SetInteger(int field, int64_t value)
{
    Cell(field) = value;
}

SqliteStatement &AppendQuery::Statement(uint64_t mask)
{
    // One bit per column given a value: cells 0 and 2 give mask 5 and a statement naming those two
    // columns, reused by every later Post with the same mask.
    std::unique_ptr<SqliteStatement> &st = m_statements[mask];
    if (!st)
        st = std::make_unique<SqliteStatement>(*m_db, InsertSql(m_table, m_names, mask));
    return *st;
}

void AppendQuery::Post()
{
    if (!Active())
        throw AppError(QStringLiteral("Tabella %1 non aperta").arg(QString::fromUtf8(m_table)));
    uint64_t mask = 0;
    for (size_t f = 0; f < m_values.size(); ++f) {
        if (!std::holds_alternative<std::monostate>(m_values[f]))
            mask |= uint64_t(1) << f;
    }
    SqliteStatement &st = Statement(mask);
    int index = 0;
    // Placeholders follow column order, as InsertSql writes them, so each cell with a value takes
    // the next index and empty cells take none.
    for (const Value &value : m_values) {
        if (const auto *i = std::get_if<int64_t>(&value))
            st.BindInt(++index, *i);
        else if (const auto *d = std::get_if<double>(&value))
            st.BindDouble(++index, *d);
        else if (const auto *t = std::get_if<QByteArray>(&value))
            st.BindText(++index, *t);
    }
    // The statement is reset whether or not the step throws, so the next Post with this mask can
    // run it again; the cells are kept, and a Post without Append inserts the same values once
    // more.
    try {
        st.Step();
    } catch (...) {
        st.Reset();
        throw;
    }
    st.Reset();
}
