/*
 * Times the book's own forward search in fresh book frames. SearchWholeBook repeats the search
 * from the book start until it finds nothing more, counting the hits at the view given.
 * SearchLastChapter picks an item code of the last chapter that only one row holds, then compares
 * opening that chapter from the tree with a search that has to reach it. A CountingNotifier takes
 * in the search's messages while it is timed.
 */
#include "searchbench.h"

#include "benchhost.h"
#include "booklayout.h"
#include "extend.h"
#include "notifier.h"
#include "paginatebench.h"
#include "pagegrid.h"
#include "sqlite/sqlitedb.h"
#include "tboock.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QSlider>
#include <QTreeWidget>

namespace {

// The search's closing message is counted instead of shown; the notifier
// in use before comes back afterwards.
class CountingNotifier : public Notifier {
public:
    // The notifier installs itself when built and puts back the previous one when destroyed, so
    // nested instances must end in reverse order.
    CountingNotifier() : m_previous(&notifier()) { SetNotifier(this); }
    ~CountingNotifier() override { SetNotifier(m_previous); }
    void Warning(const QString &, const QString &) override { ++shown; }
    void Message(const QString &, const QString &) override { ++shown; }
    int Question(const QString &, const QString &, const QStringList &, int) override { return -1; }
    void Beep() override {}
    int shown = 0;

private:
    Notifier *m_previous;
};

// A book frame on screen at the book start, with no layout kept from
// another frame.
struct FreshBook {
    // The text caches are cleared before opening, so that no layout kept from an earlier frame
    // speeds this one up.
    explicit FreshBook(int workSlot) : host(workSlot), book(host)
    {
        ClearJustTextCache();
        ForgetRowTexts();
        OpenUpToChapters(book);
        ShowOnScreen(book, QSize());
    }
    ~FreshBook() { book.Send(BookCmdCloseDatabase); }
    BenchHost host;
    TBoock book;
};

// The code of the last item of a chapter that no other row of the list
// holds, as the search compares texts (letters a to z in either case).
QByteArray UniqueCodeOfChapter(SqliteDb &db, const QByteArray &chapter)
{
    // Items of the chapter, matched by prefix and taken last first, leaving out rows with
    // CATEGORIA '---' or with a U_M that starts with BANNER.
    SqliteStatement items(db, "SELECT ARTICOLO FROM Voci WHERE MANUFATTO LIKE ?1 || '%' AND CATEGORIA <> '---' "
                              "AND U_M NOT LIKE 'BANNER%' ORDER BY MANUFATTO DESC, CATEGORIA DESC, ARTICOLO DESC");
    // Counts the rows of Voci and SottoVoci whose joined texts contain ?1, with both sides
    // upper-cased, so ab12 and AB12 match the same rows.
    SqliteStatement holders(db, "SELECT (SELECT count(*) FROM Voci WHERE instr(upper(ARTICOLO || ' ' || "
                                "coalesce(RIGA_EDIT, '') || ' ' || coalesce(DESCRIZIONE, '')), upper(?1)) > 0) + "
                                "(SELECT count(*) FROM SottoVoci WHERE instr(upper(ARTICOLO || ' ' || "
                                "coalesce(DESCRIZIONE, '')), upper(?1)) > 0)");
    items.BindText(1, chapter);
    while (items.Step()) {
        const QByteArray code = items.ColumnText(0).trimmed();
        holders.Reset();
        holders.BindText(1, code);
        // The first code longer than 3 characters that exactly one row holds is taken. If there is
        // none, the result is empty and the caller skips the search.
        if (code.size() > 3 && holders.Step() && holders.ColumnInt(0) == 1)
            return code;
    }
    return {};
}

} // namespace

QJsonObject SearchWholeBook(int workSlot, const QByteArray &text, const QByteArray &options, const SearchView &view)
{
    nMostraVoce = view.mode;
    nMostraRighe = 4;
    nMostraRigheCome = 1;
    BenchHost host(workSlot);
    TBoock book(host);
    OpenUpToChapters(book);
    ShowOnScreen(book, view.pageSize);
    // A zoom of 0 keeps the frame's own zoom, and main passes 0 when no --zoom is given.
    if (view.zoom > 0) {
        book.TrackBarFont->setValue(ZoomPosition(view.zoom));
        book.TrackBarFontClick();
    }

    QJsonObject out;
    // The zoom in use: a page too narrow for the one asked for takes a smaller.
    out.insert(QStringLiteral("zoom"), book.sTextTrack->text().trimmed().remove(QLatin1Char('%')).toInt());
    out.insert(QStringLiteral("page_width"), book.PageWidth());
    out.insert(QStringLiteral("mode"), view.mode);
    QJsonArray columns;
    for (int col = 2; col <= 6; ++col)
        columns.append(book.Columns.width[col]);
    out.insert(QStringLiteral("columns"), columns);

    CountingNotifier messages;
    int hits = 0;
    QElapsedTimer timer;
    timer.start();
    // The loop ends the first time UfcTrovaVoci returns false, and each true return counts as one
    // hit.
    while (book.UfcTrovaVoci("Avanti", text, options))
        ++hits;
    const double ms = Elapsed(timer);

    out.insert(QStringLiteral("search_hits"), hits);
    out.insert(QStringLiteral("search_ms"), ms);
    book.Send(BookCmdCloseDatabase);
    return out;
}

QJsonObject SearchLastChapter(int workSlot)
{
    nMostraVoce = 1;
    QJsonObject out;
    QByteArray code, text;
    double openMs = 0;
    {
        FreshBook fresh(workSlot);
        TBoock &book = fresh.book;
        // With an empty tree, no figures are returned.
        if (book.NodeData.isEmpty())
            return out;
        const int last = book.NodeData.last();
        code = book.ChapterList[last].Code();
        text = UniqueCodeOfChapter(book.Db.SQL3CTariffa, code);
        QElapsedTimer timer;
        timer.start();
        book.TreeViewCapitoli->setCurrentItem(book.NodeOf(last));
        book.TreeViewCapitoliDblClick();
        openMs = Elapsed(timer);
    }
    out.insert(QStringLiteral("last_chapter"), QString::fromUtf8(code));
    out.insert(QStringLiteral("last_chapter_text"), QString::fromUtf8(text));
    out.insert(QStringLiteral("open_last_chapter_ms"), openMs);
    if (text.isEmpty())
        return out;

    FreshBook fresh(workSlot);
    CountingNotifier messages;
    QElapsedTimer timer;
    timer.start();
    const bool found = fresh.book.UfcTrovaVoci("Avanti", text, "0000");
    const double searchMs = Elapsed(timer);
    // LastCode is reported only when the search found the text; otherwise the entry is empty.
    out.insert(QStringLiteral("last_chapter_found_in"), QString::fromUtf8(found ? fresh.book.LastCode : QByteArray()));
    out.insert(QStringLiteral("search_last_chapter_ms"), searchMs);
    // The ratio is 0 when the opening took no measurable time. For example, a 120 ms search
    // against a 40 ms opening gives 3.
    out.insert(QStringLiteral("last_chapter_search_vs_open"), openMs > 0 ? searchMs / openMs : 0);
    return out;
}
