// mkbasedb OUT: writes the template price-list database, the six tables
// with no rows, which the program copies for an old-format price list.

#include "apperror.h"
#include "pricelistschema.h"
#include "sqlite/sqlitedb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: mkbasedb OUT\n");
        return 2;
    }
    const QString out = args.at(1);
    const QString part = out + QStringLiteral(".part");
    try {
        QDir().mkpath(QFileInfo(out).absolutePath());
        QFile::remove(part);
        {
            SqliteDb db;
            db.Create(part);
            PriceListSchema::CreateTables(db);
        }
        QFile::remove(out);
        if (!QFile::rename(part, out))
            throw AppError(QStringLiteral("cannot write %1").arg(out));
    } catch (const AppError &e) {
        QFile::remove(part);
        std::fprintf(stderr, "mkbasedb: %s\n", qUtf8Printable(e.message()));
        return 1;
    }
    return 0;
}
