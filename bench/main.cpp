// librenza-bench FILE [--paginate] [--navigate] [--render OUT.png [--chapter CODE] [--page N]]
//                     [--zoom PERCENT] [--page-size WxH]
//
// Opens a price-list file as the program does (into a work folder of a
// temporary data folder), migrates it, reads it again and prints one JSON
// line of counts and timings. --paginate then loads and paginates every
// chapter through the real book frame; --navigate times page turns, a zoom
// step and the opening of a chapter on screen; --render saves a picture of
// the frame showing a spread.

#include "apperror.h"
#include "global.h"
#include "navigatebench.h"
#include "paginatebench.h"
#include "renderbench.h"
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

struct Options {
    QString file;
    bool paginate = false;
    bool navigate = false;
    RenderRequest render;
    int zoom = 100;
    QSize pageSize;
};

bool ParseOptions(const QStringList &args, Options &options)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QStringLiteral("--paginate")) {
            options.paginate = true;
        } else if (arg == QStringLiteral("--navigate")) {
            options.navigate = true;
        } else if (arg == QStringLiteral("--render") && i + 1 < args.size()) {
            options.render.out = args[++i];
        } else if (arg == QStringLiteral("--chapter") && i + 1 < args.size()) {
            options.render.chapter = args[++i].toUtf8();
        } else if (arg == QStringLiteral("--page") && i + 1 < args.size()) {
            bool ok = false;
            options.render.page = args[++i].toInt(&ok);
            if (!ok)
                return false;
        } else if (arg == QStringLiteral("--zoom") && i + 1 < args.size()) {
            bool ok = false;
            options.zoom = args[++i].toInt(&ok);
            if (!ok)
                return false;
        } else if (arg == QStringLiteral("--page-size") && i + 1 < args.size()) {
            const QStringList parts = args[++i].split(QLatin1Char('x'));
            bool okW = false, okH = false;
            if (parts.size() != 2)
                return false;
            options.pageSize = QSize(parts[0].toInt(&okW), parts[1].toInt(&okH));
            if (!okW || !okH)
                return false;
        } else if (options.file.isEmpty() && !arg.startsWith(QStringLiteral("--"))) {
            options.file = arg;
        } else {
            return false;
        }
    }
    return !options.file.isEmpty();
}

void Print(const QJsonObject &out)
{
    std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Options options;
    if (!ParseOptions(app.arguments(), options)) {
        std::fprintf(stderr, "usage: librenza-bench FILE [--paginate] [--navigate] [--render OUT.png [--chapter CODE] "
                             "[--page N]] [--zoom PERCENT] [--page-size WxH]\n");
        return 2;
    }

    QTemporaryDir data;
    GlobalStartup(data.path() + QStringLiteral("/librenza-bench"));
    constexpr int workSlot = 1;
    const QString workDir = ScDataPath + QStringLiteral("Temp/TRF%1").arg(workSlot);

    QJsonObject out;
    out.insert(QStringLiteral("file"), options.file);
    try {
        QElapsedTimer timer;
        timer.start();
        QString why;
        if (!PrepareWorkFolder(options.file, workDir, &why))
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
        db.TbCloseTariffa();

        out.insert(QStringLiteral("chapters"), counts.chapters);
        out.insert(QStringLiteral("items"), counts.items);
        out.insert(QStringLiteral("subitems"), counts.subitems);
        out.insert(QStringLiteral("text_rows"), counts.textRows);
        out.insert(QStringLiteral("banners"), counts.banners);
        out.insert(QStringLiteral("pictures"), counts.pictures);

        QList<QJsonObject> figures;
        if (options.paginate)
            figures.append(PaginateEveryChapter(workSlot, options.zoom, options.pageSize.isValid() ? options.pageSize
                                                                                                   : QSize(417, 700)));
        if (options.navigate)
            figures.append(NavigateFigures(workSlot, options.pageSize));
        if (!options.render.out.isEmpty()) {
            options.render.zoom = options.zoom;
            options.render.pageSize = options.pageSize;
            figures.append(RenderSpread(workSlot, options.render));
        }
        for (const QJsonObject &more : figures) {
            for (auto it = more.begin(); it != more.end(); ++it)
                out.insert(it.key(), it.value());
        }
    } catch (const AppError &e) {
        out.insert(QStringLiteral("error"), e.message());
        Print(out);
        return 1;
    }
    out.insert(QStringLiteral("rss_mb"), PeakRssMb());
    Print(out);
    return 0;
}
