#include "listsize.h"

#include "apperror.h"
#include "sqlite/sqlitedb.h"

#include <QLocale>

void CheckListRows(int64_t rows)
{
    if (rows <= MaxListRows)
        return;
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    throw AppError(QStringLiteral("Il prezzario ha %1 righe di voci e sottovoci, più di quante il programma possa "
                                  "leggerne (al massimo %2).")
                       .arg(italian.toString(qlonglong(rows)), italian.toString(qlonglong(MaxListRows))));
}

void CheckListRows(SqliteDb &db)
{
    // The span of the rowids bounds a count from above at the cost of two
    // looks; the rows are counted only when it says there may be too many.
    const auto rows = [&db](const char *aggregate) {
        int64_t total = 0;
        for (const char *table : {"Voci", "SottoVoci"})
            total += db.ScalarInt(QByteArray("SELECT ") + aggregate + " FROM " + table);
        return total;
    };
    if (rows("coalesce(max(rowid) - min(rowid) + 1, 0)") > MaxListRows)
        CheckListRows(rows("count(*)"));
}
