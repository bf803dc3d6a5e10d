// librenza-bench FILE [--paginate] [--navigate] [--render OUT.png [--chapter CODE] [--page N]]
//                     [--zoom PERCENT] [--page-size WxH] [--mode 1|2|3]
//                     [--search TEXT [--options XXXX]] [--search-last-chapter] [--largest-chapter]
//
// Opens a price-list file through the program's own window (in a temporary
// data folder), from the file chosen to the first spread drawn, and prints
// one JSON line of counts and timings. --paginate then loads and paginates every
// chapter through the real book frame; --navigate times page turns, a zoom
// step and the opening of a chapter on screen; --render saves a picture of
// the frame showing a spread; --search walks the whole book forwards with
// the real search, hit after hit, at the zoom, page size and display mode
// given (--mode: how much of an item is shown); --search-last-chapter times a search that
// ends in the last chapter against the opening of that chapter from the tree;
// --largest-chapter opens, in the program's window, the chapter that most
// items name (or the one --chapter names), from the tree, and gives its time
// and the peak memory meanwhile (beside the peak up to the first spread).

#include "apperror.h"
#include "global.h"
#include "largestchapter.h"
#include "navigatebench.h"
#include "paginatebench.h"
#include "peakmemory.h"
#include "renderbench.h"
#include "searchbench.h"
#include "pricelistcounts.h"
#include "pricelistschema.h"
#include "notifier.h"
#include "pagegrid.h"
#include "tboock.h"
#include "umain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The opening's message, kept for the JSON instead of a message box.
class FakeOpeningNotifier : public Notifier {
public:
    FakeOpeningNotifier() { SetNotifier(this); }
    ~FakeOpeningNotifier() override { SetNotifier(nullptr); }
    void Warning(const QString &, const QString &message) override { text = message; }
    void Message(const QString &, const QString &message) override { text = message; }
    int Question(const QString &, const QString &, const QStringList &, int) override { return -1; }
    void Beep() override {}
    QString text;
};

struct Options {
    QString file;
    bool paginate = false;
    bool navigate = false;
    RenderRequest render;
    int zoom = 100;
    bool zoomGiven = false;
    QSize pageSize;
    int mode = 1;
    QByteArray search;
    QByteArray searchOptions = "0000";
    bool searchLastChapter = false;
    bool largestChapter = false;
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
            options.zoomGiven = true;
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
        } else if (arg == QStringLiteral("--mode") && i + 1 < args.size()) {
            bool ok = false;
            options.mode = args[++i].toInt(&ok);
            if (!ok || options.mode < 1 || options.mode > 3)
                return false;
        } else if (arg == QStringLiteral("--search") && i + 1 < args.size()) {
            options.search = args[++i].toUtf8();
        } else if (arg == QStringLiteral("--search-last-chapter")) {
            options.searchLastChapter = true;
        } else if (arg == QStringLiteral("--largest-chapter")) {
            options.largestChapter = true;
        } else if (arg == QStringLiteral("--options") && i + 1 < args.size()) {
            options.searchOptions = args[++i].toUtf8();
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
                             "[--page N]] [--zoom PERCENT] [--page-size WxH] [--mode 1|2|3] "
                             "[--search TEXT [--options XXXX]] [--search-last-chapter] [--largest-chapter]\n");
        return 2;
    }

    QTemporaryDir data;
    GlobalStartup(data.path() + QStringLiteral("/librenza-bench"));
    // The template that an old-format list is converted into.
    PriceListSchema::WriteTemplate(BaseTrf + QStringLiteral("Base.db"));
    QJsonObject out;
    out.insert(QStringLiteral("file"), options.file);

    // The program's own window opens the file, from the file chosen to the
    // first spread drawn.
    TFrmAvvio::ShowSplash = false;
    TFrmAvvio::WorkArea = [] { return QRect(0, 0, 1600, 1000); };
    FakeOpeningNotifier messages;
    TFrmAvvio window;
    window.show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    window.OpenChosenFile(options.file);
    window.BookFrame->StringGridLibroLeft->repaint();
    window.BookFrame->StringGridLibroRight->repaint();
    out.insert(QStringLiteral("open_to_first_spread_ms"), double(timer.nsecsElapsed()) / 1e6);
    out.insert(QStringLiteral("first_spread_rss_mb"), PeakRssMb());
    const TFrmAvvio::OpenTimings &t = window.LastOpenTimings;
    out.insert(QStringLiteral("copy_ms"), t.copyMs);
    out.insert(QStringLiteral("unzip_ms"), t.unzipMs);
    out.insert(QStringLiteral("convert_ms"), t.convertMs);
    out.insert(QStringLiteral("open_ms"), t.openMs);
    out.insert(QStringLiteral("migrate_ms"), t.migrateMs);
    out.insert(QStringLiteral("read_ms"), t.readMs);
    out.insert(QStringLiteral("show_ms"), t.showMs);
    // The opening against the unpacking it cannot go without.
    if (t.unzipMs > 0)
        out.insert(QStringLiteral("open_vs_unzip"),
                   out.value(QStringLiteral("open_to_first_spread_ms")).toDouble() / t.unzipMs);
    if (!messages.text.isEmpty()) {
        out.insert(QStringLiteral("error"), messages.text);
        Print(out);
        return 1;
    }
    try {
        if (options.largestChapter) {
            const QJsonObject opened = OpenLargestChapter(*window.BookFrame, options.render.chapter);
            for (auto it = opened.begin(); it != opened.end(); ++it)
                out.insert(it.key(), it.value());
        }
        const PriceListCounts counts = CountPriceList(window.BookFrame->Db);
        out.insert(QStringLiteral("chapters"), counts.chapters);
        out.insert(QStringLiteral("items"), counts.items);
        out.insert(QStringLiteral("subitems"), counts.subitems);
        out.insert(QStringLiteral("text_rows"), counts.textRows);
        out.insert(QStringLiteral("banners"), counts.banners);
        out.insert(QStringLiteral("pictures"), counts.pictures);

        QList<QJsonObject> figures;
        const int workSlot = window.Tag;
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
        if (!options.search.isEmpty())
            figures.append(SearchWholeBook(workSlot, options.search, options.searchOptions,
                                           {options.zoomGiven ? options.zoom : 0, options.pageSize, options.mode}));
        if (options.searchLastChapter)
            figures.append(SearchLastChapter(workSlot));
        for (const QJsonObject &more : figures) {
            for (auto it = more.begin(); it != more.end(); ++it)
                out.insert(it.key(), it.value());
        }
        // A search through the whole book against laying out every chapter.
        const double paginateMs = out.value(QStringLiteral("paginate_ms")).toDouble();
        if (out.contains(QStringLiteral("search_ms")) && paginateMs > 0)
            out.insert(QStringLiteral("search_vs_paginate"),
                       out.value(QStringLiteral("search_ms")).toDouble() / paginateMs);
    } catch (const AppError &e) {
        out.insert(QStringLiteral("error"), e.message());
        Print(out);
        return 1;
    }
    // The peak of the whole run (the opening of the largest chapter starts
    // a peak of its own).
    out.insert(QStringLiteral("rss_mb"),
               std::max(PeakRssMb(), out.value(QStringLiteral("first_spread_rss_mb")).toDouble()));
    Print(out);
    window.close();
    return 0;
}
