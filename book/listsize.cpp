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
    // The span of a table's rowids bounds its count from above at the cost
    // of two looks (one aggregate a query: SQLite goes through the whole
    // table for min and max together); the rows are counted only when the
    // spans say there may be too many. (In doubles: a span of any rowids.)
    double span = 0;
    for (const QByteArray table : {"Voci", "SottoVoci"})
        span += double(db.ScalarInt("SELECT max(rowid) FROM " + table)) -
                double(db.ScalarInt("SELECT min(rowid) FROM " + table)) + 1;
    if (span > double(MaxListRows))
        CheckListRows(db.ScalarInt("SELECT count(*) FROM Voci") + db.ScalarInt("SELECT count(*) FROM SottoVoci"));
}
