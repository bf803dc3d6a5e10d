// librenza-bench FILE: opens a price-list file as the program does (into a
// work folder of a temporary data folder), migrates it, reads it again and
// prints one JSON line of counts and timings.

#include "global.h"
#include "apperror.h"
#include "pricelistcounts.h"
#include "pricelistdb.h"
#include "updatetrf.h"
#include "workfolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Peak resident memory of this process in MB.
double PeakRssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

double Ms(QElapsedTimer &timer)
{
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: librenza-bench FILE\n");
        return 2;
    }
    const QString file = args.at(1);

    QTemporaryDir data;
    GlobalStartup(data.path() + QStringLiteral("/librenza-bench"));
    constexpr int workSlot = 1;
    const QString workDir = ScDataPath + QStringLiteral("Temp/TRF%1").arg(workSlot);

    QJsonObject out;
    out.insert(QStringLiteral("file"), file);
    try {
        QElapsedTimer timer;
        timer.start();
        QString why;
        if (!PrepareWorkFolder(file, workDir, &why))
            throw AppError(why);
        out.insert(QStringLiteral("unpack_ms"), Ms(timer));

        PriceListDb db;
        db.TbOpenTariffa(workSlot);
        out.insert(QStringLiteral("open_ms"), Ms(timer));
        UpdateTrf(db);
        out.insert(QStringLiteral("migrate_ms"), Ms(timer));
        db.TbCloseTariffa();
        db.TbOpenTariffa(workSlot);
        const PriceListCounts counts = CountPriceList(db);
        out.insert(QStringLiteral("read_ms"), Ms(timer));

        out.insert(QStringLiteral("chapters"), counts.chapters);
        out.insert(QStringLiteral("items"), counts.items);
        out.insert(QStringLiteral("subitems"), counts.subitems);
        out.insert(QStringLiteral("text_rows"), counts.textRows);
        out.insert(QStringLiteral("banners"), counts.banners);
        out.insert(QStringLiteral("pictures"), counts.pictures);
        db.TbCloseTariffa();
    } catch (const AppError &e) {
        out.insert(QStringLiteral("error"), e.message());
        std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
        return 1;
    }
    out.insert(QStringLiteral("rss_mb"), PeakRssMb());
    std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
    return 0;
}
