// The program's entry point. Until its windows exist it opens a price list
// (the bundled sample unless a file is named) as it will for the book, and
// prints what the list holds.

#include "apperror.h"
#include "global.h"
#include "pricelistcounts.h"
#include "pricelistdb.h"
#include "updatetrf.h"
#include "workfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    GlobalStartup(QCoreApplication::applicationFilePath());
    const QStringList args = app.arguments();
    const QString file = args.size() > 1 ? args.at(1) : ScDataPath + QStringLiteral("Tariffe/LAZIO_2023_PARTE_A.trf");
    constexpr int workSlot = 1;
    const QString workDir = ScDataPath + QStringLiteral("Temp/TRF%1").arg(workSlot);
    int status = 0;
    try {
        QString why;
        if (!PrepareWorkFolder(file, workDir, &why))
            throw AppError(why);
        PriceListDb db;
        db.TbOpenTariffa(workSlot);
        UpdateTrf(db);
        db.TbCloseTariffa();
        db.TbOpenTariffa(workSlot);
        const PriceListCounts counts = CountPriceList(db);
        std::printf("%s: %d capitoli, %d voci, %d sottovoci, %d testi\n", qUtf8Printable(file), counts.chapters,
                    counts.items, counts.subitems, counts.textRows);
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.message()));
        status = 1;
    }
    QDir(workDir).removeRecursively();
    return status;
}
