// The search through the book: forwards or backwards from the current row,
// over the two pages shown and then page after page and chapter after
// chapter with the book's own page turns, passing over the chapters that
// cannot hold the text, until a row holds it, the walk has gone round the
// book to where it began, or Esc asks to stop. "Mostra" finds an item by its
// article and sub-article code after the chapter has been laid out again.

#include "tboock.h"

#include "booklayout.h"
#include "clipunit.h"
#include "extend.h"
#include "global.h"
#include "inputhold.h"
#include "notifier.h"
#include "pacing.h"
#include "pagegrid.h"
#include "readerstate.h"
#include "searchtext.h"

#include <QApplication>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTreeWidget>
#include <cmath>
#include <optional>

QWidget *dlgTrova = nullptr;

namespace {

const QByteArray NoMatch = "Calvenara Librenza ha completato la ricerca all'intero documento. "
                           "Non è stata trovata alcuna corrispondenza.\n\r\n\r";
const QByteArray NoFurtherMatch = "Calvenara Librenza ha completato la ricerca all'intero documento. "
                                  "Non è stata trovata alcuna ulteriore corrispondenza.\n\r\n\r";

// The rest of a row begun on the page before.
bool Continues(const PageGrid *grid, int row)
{
    return row >= 1 && row < grid->RowCount() && IsContinuation(grid->Cells(row));
}

// Where a grid row stands in the book: the chapter whose load read it and
// its place among that load's rows. A row split over two pages, or kept on
// the page before the next chapter, stands in one place; two rows with the
// same codes stand in two.
struct RowPlace {
    QByteArray chapter, index;

    static RowPlace Of(const PageGrid *grid, int row)
    {
        if (row < 1 || row >= grid->RowCount())
            return {};
        return {grid->Cell(BookCell::Manufatto, row), grid->Cell(BookCell::Place, row)};
    }
    bool IsEmpty() const { return index.isEmpty(); }
    QByteArray Key() const { return chapter + '\n' + index; }
};

// One search through the book from the current row, forwards or backwards.
// The walk reads the near page of the spread and then the far one; its page
// turns bring the next page in on the far side (forwards the near page is
// the left one, backwards the right one). At a chapter's end it goes on
// into the next chapter of the tree that may hold the text, passing over
// the others unloaded; at the book's end it goes on from the other end, up
// to the row where it began. It ends with no new hit on coming back to a
// hit that the search has given already.
class Walk {
public:
    Walk(TBoock &book, bool forwards, QSet<QByteArray> &given, QHash<QByteArray, bool> &verdicts)
        : m_book(book)
        , m_forwards(forwards)
        , m_near(forwards ? book.StringGridLibroLeft : book.StringGridLibroRight)
        , m_far(forwards ? book.StringGridLibroRight : book.StringGridLibroLeft)
        , m_given(given)
        , m_verdicts(verdicts)
    {
    }

    // True when a row holds the text and is a new hit: it is then the
    // current, marked row.
    bool Run()
    {
        const PageGrid *active = m_book.ActiveGrid();
        m_start = Ordinal(RowPlace::Of(active, active->Row()));
        m_read = m_start;
        // Forwards from the rest of a row, the walk comes round to where
        // the row begins last; backwards, it has still to read the row.
        if (Continues(active, active->Row()))
            ++(m_forwards ? m_start : m_read).second;
        if (m_book.ActiveSide == (m_forwards ? 1 : 2)) {
            Rows(m_near, Start(m_near));
            Rows(m_far, First(m_far));
            // Only the activity moves to the far page; on the chapter's
            // last (first) page the walk's first turn brings the next page in.
            if (!Over() && !AtChapterEnd())
                Turn();
        } else {
            Rows(m_far, Start(m_far));
        }
        // Esc is seen at the start of a round: that round is the last.
        bool last = false;
        while (!Over() && !last) {
            LetEventsIn();
            last = Cancelled();
            if (!AtChapterEnd()) {
                Turn();
                Rows(m_far, First(m_far));
            } else if (!Onwards()) {
                break;
            }
        }
        return m_found;
    }

private:
    bool Over() const { return m_found || m_over; }

    // A walk that goes on over many pages lets the window repaint, and Esc
    // and a close request in, at the pace of the book's long work.
    void LetEventsIn()
    {
        if (!m_pacing.Due())
            return;
        QCoreApplication::processEvents();
        m_pacing.Paused();
    }

    bool Cancelled() const { return m_book.Tag == BookStateSearchCancelled; }
    int Step() const { return m_forwards ? 1 : -1; }
    int First(const PageGrid *grid) const { return m_forwards ? 1 : grid->RowCount() - 1; }

    // The current row, or the next one when the last hit is the current row.
    int Start(const PageGrid *grid) const
    {
        return grid->Row() == m_book.HitRow ? grid->Row() + Step() : grid->Row();
    }

    bool AtChapterEnd() const
    {
        const PageCounter &pages = m_book.TrackBarPagine;
        return m_forwards ? pages.Position() >= pages.Max() : pages.Position() <= 0;
    }

    // The search's own page turns keep the hit count.
    void Turn() { m_forwards ? m_book.sbtnAvantiClick(false) : m_book.sbtnIndietroClick(false); }

    // A place as the walk meets it: the chapter in the tree's order (the
    // book start first), then the row among its load's rows.
    std::pair<int, int> Ordinal(const RowPlace &place)
    {
        auto chapter = m_chapters.constFind(place.chapter);
        if (chapter == m_chapters.constEnd())
            chapter = m_chapters.insert(place.chapter, m_book.ChapterIndex(place.chapter));
        return {*chapter, place.index.isEmpty() ? -1 : place.index.toInt()};
    }

    // Past the book's end (start), the walk has come round to its start
    // (the row it began from, or beyond it).
    bool CameRound(std::pair<int, int> ordinal) const
    {
        return m_wrapped && (m_forwards ? ordinal >= m_start : ordinal <= m_start);
    }

    void Rows(PageGrid *grid, int from)
    {
        for (int row = from; row >= 1 && row < grid->RowCount() && !Over(); row += Step())
            Test(grid, row);
    }

    // A row is one hit however often the walk meets it (the page it is on
    // tested again, or the row again on the page kept across a chapter
    // change): a hit given already is passed over, and past the book's end
    // (start) the walk has come back to it. A row split over two pages is
    // a hit where it begins, its code drawn: its rest on the next page is
    // passed over, which a backward walk meets first. Come round to the row
    // it began from, the walk tests that row last: it stepped past it when
    // it was the last hit, and a new text or new options may be there.
    void Test(PageGrid *grid, int row)
    {
        const RowPlace place = RowPlace::Of(grid, row);
        const std::pair<int, int> ordinal = Ordinal(place);
        const bool cameRound = CameRound(ordinal);
        if (cameRound && ordinal != m_start) {
            m_over = true;
            return;
        }
        if (Continues(grid, row))
            return;
        m_read = ordinal;
        if (cameRound)
            m_over = true;
        if (!Holds(grid, row, place))
            return;
        if (!place.IsEmpty() && m_given.contains(place.Key())) {
            m_over = m_wrapped;
            return;
        }
        m_book.MarkHit(grid, row);
        m_found = true;
        if (!place.IsEmpty())
            m_given.insert(place.Key());
    }

    // A row is tested once for a text sought: its whole text does not
    // change from one page of it to the next (a long description spans
    // thousands), nor from one walk to the next.
    bool Holds(const PageGrid *grid, int row, const RowPlace &place)
    {
        if (place.IsEmpty())
            return m_book.RowHoldsText(grid, row);
        const QByteArray key = place.Key();
        auto verdict = m_verdicts.constFind(key);
        if (verdict == m_verdicts.constEnd())
            verdict = m_verdicts.insert(key, m_book.RowHoldsText(grid, row));
        return *verdict;
    }

    // From a chapter's end (start) into the next (previous) chapter of the
    // tree that may hold the text, and past the book's end (start) round
    // to the other end. False when the walk has come round past its start.
    bool Onwards()
    {
        QTreeWidget *tree = m_book.TreeViewCapitoli;
        // The chapter a page turn opens, if any: backwards, the previous
        // node, unless the turn onto this first page has selected it already.
        QTreeWidgetItem *turnOpens = m_forwards ? m_book.NextNode() : m_book.PriorNode();
        if (!m_forwards && turnOpens && m_book.TrackBarPagine.Tag == 1)
            turnOpens = tree->currentItem();
        QTreeWidgetItem *node = turnOpens;
        bool otherEnd = false;
        for (;;) {
            if (!node) {
                if (m_wrapped)
                    return false;
                m_wrapped = otherEnd = true;
                const QList<int> &nodes = m_book.NodeData;
                node = m_forwards ? tree->topLevelItem(0) : (nodes.isEmpty() ? nullptr : m_book.NodeOf(nodes.last()));
                if (!node)
                    return false;
            }
            const int index = TBoock::NodeIndex(node);
            if (m_wrapped && (m_forwards ? index > m_start.first : index < m_start.first))
                return false;
            if (!m_book.SearchSkipsChapters || Cancelled() || m_book.ContentMayHold(index))
                break;
            // Passed over; Esc can still stop the walk, in this chapter.
            QCoreApplication::processEvents();
            if (Cancelled())
                break;
            otherEnd = false;
            node = m_forwards ? TBoock::NodeAfter(node) : TBoock::NodeBefore(node);
        }
        if (otherEnd) {
            OpenAtTheOtherEnd(node);
            // A spread no page of which the walk has read.
            Rows(m_near, First(m_near));
            Rows(m_far, First(m_far));
            if (!Over() && m_book.ActiveSide == (m_forwards ? 1 : 2) && !AtChapterEnd())
                Turn();
            return true;
        }
        if (node == turnOpens)
            Turn();
        else
            Open(node);
        if (!m_forwards)
            RowsNotRead(m_near);
        Rows(m_far, First(m_far));
        return true;
    }

    // Backwards, the chapter before opens at its end laid out anew, on
    // pages that may begin elsewhere than the page kept from it, which the
    // walk has read: its last page may hold the beginning of a row that
    // the kept page showed only the rest of. Its rows that the walk has
    // not read yet are read.
    void RowsNotRead(PageGrid *grid)
    {
        for (int row = grid->RowCount() - 1; row >= 1 && !Over(); --row) {
            if (Ordinal(RowPlace::Of(grid, row)) < m_read)
                Test(grid, row);
        }
    }

    // The book start, or the last chapter at its end.
    void OpenAtTheOtherEnd(QTreeWidgetItem *node)
    {
        m_book.TreeViewCapitoli->setCurrentItem(node);
        if (m_forwards)
            m_book.LoadeBook({}, "R", 99);
        else
            m_book.VaiAFineCapitolo();
    }

    // A chapter after the chapters passed over, as the page turns through
    // them would have opened it. Backwards, that is its opening at its end;
    // forwards, it follows the last page of the chapter before it, which is
    // loaded first (and, when it has no page of its own, the one before).
    void Open(QTreeWidgetItem *node)
    {
        QTreeWidget *tree = m_book.TreeViewCapitoli;
        if (!m_forwards) {
            tree->setCurrentItem(node);
            m_book.VaiAFineCapitolo();
            return;
        }
        QList<QTreeWidgetItem *> before{TBoock::NodeBefore(node)};
        for (;;) {
            Load(before.first());
            if (m_book.BookPages.size() > 1 || TBoock::NodeIndex(before.first()) < 0 ||
                !TBoock::NodeBefore(before.first()))
                break;
            before.prepend(TBoock::NodeBefore(before.first()));
        }
        for (qsizetype i = 1; i < before.size(); ++i)
            Load(before[i]);
        tree->setCurrentItem(before.last());
        m_book.LoadNextCapitolo();
    }

    // The load that opening a node makes.
    void Load(QTreeWidgetItem *node)
    {
        const int index = TBoock::NodeIndex(node);
        if (index < 0)
            m_book.LoadeBook({}, "R", 99);
        else
            m_book.LoadeBook(m_book.ChapterList[index].Code(), "R", node->childCount() > 0 ? 99 : 0);
    }

    TBoock &m_book;
    const bool m_forwards;
    PageGrid *const m_near;
    PageGrid *const m_far;
    QSet<QByteArray> &m_given;
    QHash<QByteArray, int> m_chapters;
    QHash<QByteArray, bool> &m_verdicts;
    std::pair<int, int> m_start;
    // Backwards, the place of the last row read: the rows before it are
    // still to be read.
    std::pair<int, int> m_read;
    Pacing m_pacing;
    bool m_wrapped = false;
    bool m_found = false;
    bool m_over = false;
};

} // namespace

void TBoock::sbtnCercaClick()
{
    if (!dlgTrova)
        return;
    dlgTrova->show();
    dlgTrova->raise();
    dlgTrova->activateWindow();
}

// The find dialog goes over the middle of the pages, just under the top of
// the window that is active (the book's own window when the dialog itself
// is, or when none is).
void TBoock::PlaceFindDialog()
{
    if (!dlgTrova)
        return;
    QWidget *form = QApplication::activeWindow();
    if (!form || form == dlgTrova)
        form = window();
    const double middle = PnlResize->width() * 0.5 - dlgTrova->width() * 0.5;
    dlgTrova->move(form->x() + int(std::trunc(middle)) + 8, form->y() + 32);
}

bool TBoock::UfcTrovaVoci(const QByteArray &Ope, const QByteArray &Text, const QByteArray &Options)
{
    // One walk at a time: a request that comes in while one runs (the walk
    // lets the event loop run) is not started inside it.
    if (Searching)
        return false;
    // Tag goes back to idle however the search ends, so that the main
    // window's next Esc acts again.
    const auto idle = qScopeGuard([this] {
        Tag = BookCmdActivate;
        emit SearchEnded();
    });
    const bool found = SearchOnce(Ope, Text, Options);
    // A re-layout asked for while the walk ran (the window was resized)
    // is done now that it has stopped.
    if (std::exchange(RelayoutAfterWalk, false))
        RidimensionaLibro();
    return found;
}

// The search proper, with the walk's marks set while it runs.
bool TBoock::SearchOnce(const QByteArray &Ope, const QByteArray &Text, const QByteArray &Options)
{
    const QScopedValueRollback searching(Searching, true);
    // The walk moves through the chapters by the tree's current node: the
    // tree takes no clicks until it stops.
    TreeViewCapitoli->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    const auto treeBack =
        qScopeGuard([this] { TreeViewCapitoli->setAttribute(Qt::WA_TransparentForMouseEvents, false); });
    Tag = BookStateSearching;
    if (Ope != "Mostra") {
        LastSearchText = Text;
        LastSearchOptions = Options;
    }
    // What the reader sees, the last hit's mark included, before a walk.
    const bool walk = Ope == "Avanti" || Ope == "Precedente";
    std::optional<ReaderState> before;
    if (walk)
        before.emplace(*this);
    RowPlace lastHit;
    if (HitCount != 0 && Ope != "Mostra") {
        PageGrid *hitGrid = HitSide == 1 ? StringGridLibroLeft : StringGridLibroRight;
        if (HitRow >= 1 && HitRow < hitGrid->RowCount()) {
            SetHitMark(hitGrid, HitRow, {});
            lastHit = RowPlace::Of(hitGrid, HitRow);
        }
    }
    if (walk) {
        // The hits given for this text and these options, in this
        // direction: another text or other options start afresh; turning
        // back, the last hit is the only one given.
        const bool forwards = Ope == "Avanti";
        const QByteArray sought = Text + '\n' + Options;
        const bool sameSought = m_sought == sought;
        if (HitCount == 0 || !sameSought)
            m_hitsGiven.clear();
        else if (forwards != m_hitsForward)
            m_hitsGiven = {lastHit.Key()};
        m_hitsForward = forwards;
        if (!sameSought) {
            m_verdicts.clear();
            m_sought = sought;
        }
    }

    bool found = false;
    {
        // The pages are drawn where the walk stops, not at every page it
        // turns (the chapter caption and its progress still move).
        PnlResize->setUpdatesEnabled(false);
        const auto redraw = qScopeGuard([this] { PnlResize->setUpdatesEnabled(true); });
        if (Ope == "Mostra") {
            // The item is looked for on the spread shown, then page by page
            // up to the last page of what is loaded: a key that is not there
            // leaves the book in its chapter instead of walking into the next.
            for (PageGrid *grid : {StringGridLibroLeft, StringGridLibroRight}) {
                for (int row = 1; row < grid->RowCount() && !found; ++row)
                    found = SearchCodice(grid, row, Text);
            }
            while (!found && TrackBarPagine.Position() < TrackBarPagine.Max()) {
                sbtnAvantiClick(false);
                for (int row = 1; row < StringGridLibroRight->RowCount() && !found; ++row)
                    found = SearchCodice(StringGridLibroRight, row, Text);
            }
        } else if (walk) {
            // A text that leaves nothing to compare is in no row: no page
            // is turned for it.
            // While it walks, the window takes in only Esc and its close
            // button: nothing else (another list opened) starts under it.
            if (!Needle(Text, SearchOptions(Options)).isEmpty()) {
                const InputHold hold(InputHold::EscHeard);
                found = Walk(*this, Ope == "Avanti", m_hitsGiven, m_verdicts).Run();
            }
            // A walk that gives no new hit leaves the reader where it began;
            // one that Esc stops leaves the pages where it stopped.
            if (!found && Tag != BookStateSearchCancelled)
                before->Restore(*this);
        }
    }

    if (!found && Ope != "Mostra" && Tag != BookStateSearchCancelled)
        notifier().Message(NameApp, QString::fromUtf8(HitCount == 0 ? NoMatch : NoFurtherMatch));
    StringGridLibroLeft->update();
    StringGridLibroRight->update();
    return found;
}

// The text test of one row: the article code, the code in brackets and the
// row's whole cleaned text, which the page keeps whatever part of it it
// shows and however the display settings cut it (a banner or a sponsor
// page: the text it shows): the rows a search finds do not depend on the
// zoom, the page's width or the display mode.
bool TBoock::RowHoldsText(const PageGrid *Grid, int Row) const
{
    const SearchOptions options(LastSearchOptions);
    const QByteArray &whole = Grid->Cell(BookCell::WholeText, Row);
    const QByteArray haystack =
        Compared({" ", Trim(Grid->Cell(BookCell::Articolo, Row)), " ", Grid->Cell(BookCell::Bracket, Row), " ",
                  whole.isEmpty() ? Grid->Cell(BookCell::Voce, Row) : whole, " "},
                 options);
    return At(Needle(LastSearchText, options), haystack) != 0;
}

bool TBoock::SearchVoce(PageGrid *Grid, int Row)
{
    if (!RowHoldsText(Grid, Row))
        return false;
    MarkHit(Grid, Row);
    return true;
}

void TBoock::MarkHit(PageGrid *Grid, int Row)
{
    SetHitMark(Grid, Row, Needle(LastSearchText, SearchOptions(LastSearchOptions)));
    ++HitCount;
    Grid->SetRow(Row);
    ActivateRowPage(Grid, Row);
}

// The row of a grid whose article and sub-article codes are those of the
// key (the article padded to 20 characters, then the sub-article), and
// which shows the book row looked for when one is.
bool TBoock::SearchCodice(PageGrid *Grid, int Row, const QByteArray &Key)
{
    // The key is the article padded to 20 characters (not bytes: an
    // accented article may take more), then the sub-article.
    const QByteArray articolo = PadChars(Key, 20);
    if (PadChars(Grid->Cell(BookCell::Articolo, Row), 20) != articolo ||
        Trim(Grid->Cell(BookCell::Sottoart, Row)) != Trim(Key.mid(articolo.size(), 3)) ||
        (m_shownRow >= 0 && Grid->RowLines(Row).bookRow != m_shownRow))
        return false;
    if (HitCount != 0)
        SetHitMark(Grid, Row, LastSearchText);
    Grid->SetRow(Row);
    ActivateRowPage(Grid, Row);
    return true;
}

void TBoock::SetHitMark(PageGrid *Grid, int Row, const QByteArray &Mark)
{
    Grid->SetCell(3, Row, Mark);
    PageGrid *right = StringGridLibroRight;
    if (Grid != StringGridLibroLeft || Row != Grid->RowCount() - 1 || !Continues(right, 1))
        return;
    const RowPlace place = RowPlace::Of(Grid, Row);
    if (!place.IsEmpty() && RowPlace::Of(right, 1).Key() == place.Key())
        right->SetCell(3, 1, Mark);
}

// Makes the page of a found row the active one and remembers the row.
void TBoock::ActivateRowPage(PageGrid *Grid, int Row)
{
    if (Grid == StringGridLibroRight && ActiveSide == 1)
        TrackBarPagine.SetPosition(TrackBarPagine.Position() + 1);
    else if (Grid == StringGridLibroLeft && ActiveSide == 2)
        TrackBarPagine.SetPosition(TrackBarPagine.Position() - 1);
    HitRow = Row;
    HitSide = ActiveSide;
}

void TBoock::UfcCloseTrova()
{
    HitCount = 0;
    for (PageGrid *grid : {StringGridLibroRight, StringGridLibroLeft}) {
        for (int row = 1; row < grid->RowCount(); ++row)
            grid->SetCell(3, row, {});
        grid->update();
    }
}
