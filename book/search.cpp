// The search through the book: forwards or backwards from the current row,
// over the two pages shown and then page after page and chapter after
// chapter with the book's own page turns, until a row holds the text, the
// book ends or Esc asks to stop. "Mostra" finds an item by its article and
// sub-article code after the chapter has been laid out again.

#include "tboock.h"

#include "booklayout.h"
#include "clipunit.h"
#include "extend.h"
#include "global.h"
#include "notifier.h"
#include "pagegrid.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QScopedValueRollback>
#include <cmath>

QWidget *dlgTrova = nullptr;

namespace {

const QByteArray NoMatch = "Calvenara Librenza ha completato la ricerca all'intero documento. "
                           "Non è stata trovata alcuna corrispondenza.\n\r\n\r";
const QByteArray NoFurtherMatch = "Calvenara Librenza ha completato la ricerca all'intero documento. "
                                  "Non è stata trovata alcuna ulteriore corrispondenza.\n\r\n\r";

// Option n (from 1) of an option string is on.
bool OptionOn(QByteArrayView options, int n)
{
    return options.size() >= n && options[n - 1] == '1';
}

QByteArray Without(QByteArray text, QByteArrayView characters)
{
    text.removeIf([characters](char c) { return characters.contains(c); });
    return text;
}

// What both the text sought and the text searched go through: upper case
// unless case matters, punctuation and blanks taken out when asked to.
QByteArray Compared(QByteArray text, QByteArrayView options)
{
    if (!OptionOn(options, 1))
        text = Upper(text);
    if (OptionOn(options, 3))
        text = Without(std::move(text), ".,:;!?");
    if (OptionOn(options, 4))
        text = Without(std::move(text), " ");
    return text;
}

// The text sought as rows are compared with it: with blanks around it for
// whole words (a blank before and after every row lets the first and last
// words match).
QByteArray Needle(const QByteArray &text, QByteArrayView options)
{
    return Compared(OptionOn(options, 2) ? ' ' + text + ' ' : text, options);
}

bool IsContinued(const PageGrid *grid, int row)
{
    return grid->Cell(BookCell::Categoria, row).startsWith("VOCEPART1");
}

// The item or sub-item a grid row shows, by its chapter and codes; empty
// for rows of any other kind.
struct ShownItem {
    QByteArray chapter, articolo, sottoart;

    static ShownItem Of(const PageGrid *grid, int row)
    {
        if (grid->Cell(BookCell::Tipo, row) != "0")
            return {};
        return {grid->Cell(BookCell::Manufatto, row), grid->Cell(BookCell::Articolo, row),
                grid->Cell(BookCell::Sottoart, row)};
    }
    bool IsEmpty() const { return articolo.isEmpty(); }
    bool operator==(const ShownItem &) const = default;
};

// One search through the book from the current row, forwards or backwards.
// The walk reads the near page of the spread and then the far one; its page
// turns bring the next page in on the far side (forwards the near page is
// the left one, backwards the right one).
class Walk {
public:
    Walk(TBoock &book, bool forwards, ShownItem lastHit)
        : m_book(book)
        , m_forwards(forwards)
        , m_near(forwards ? book.StringGridLibroLeft : book.StringGridLibroRight)
        , m_far(forwards ? book.StringGridLibroRight : book.StringGridLibroLeft)
        , m_lastHit(std::move(lastHit))
    {
    }

    // True when a row holds the text: it is then the current, marked row.
    bool Run()
    {
        if (m_book.ActiveSide == (m_forwards ? 1 : 2)) {
            Rows(m_near, Start(m_near));
            Rows(m_far, First(m_far));
            // Only the activity moves to the far page; on the chapter's
            // last (first) page the walk's first turn brings the next page in.
            if (!m_found && !AtChapterEnd())
                Turn();
        } else {
            Rows(m_far, Start(m_far));
        }
        // Esc is seen at the start of a round: that round is the last.
        bool last = false;
        while (!m_found && !last) {
            last = m_book.Tag == BookStateSearchCancelled;
            if (AtChapterEnd() && !(m_forwards ? m_book.NextNode() : m_book.PriorNode()))
                break;
            Turn();
            Rows(m_far, First(m_far));
        }
        return m_found;
    }

private:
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

    void Rows(PageGrid *grid, int from)
    {
        for (int row = from; row >= 1 && row < grid->RowCount() && !m_found; row += Step())
            Test(grid, row);
    }

    // A row is one hit however it is shown: the rows next to the last hit
    // that show the same item (its part on the next page when it is split,
    // or the item again on the page kept across a chapter change) are
    // passed over.
    void Test(PageGrid *grid, int row)
    {
        if (!m_lastHit.IsEmpty() && ShownItem::Of(grid, row) == m_lastHit)
            return;
        m_lastHit = {};
        m_found = m_book.SearchVoce(grid, row);
    }

    TBoock &m_book;
    const bool m_forwards;
    PageGrid *const m_near;
    PageGrid *const m_far;
    ShownItem m_lastHit;
    bool m_found = false;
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
    const auto idle = qScopeGuard([this] { Tag = BookCmdActivate; });
    if (Ope != "Mostra" && (Text.isEmpty() || Needle(Text, Options).isEmpty()))
        return false; // nothing to look for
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
    ShownItem lastHit;
    if (HitCount != 0 && Ope != "Mostra") {
        PageGrid *hitGrid = HitSide == 1 ? StringGridLibroLeft : StringGridLibroRight;
        if (HitRow >= 1 && HitRow < hitGrid->RowCount()) {
            hitGrid->SetCell(3, HitRow, {});
            lastHit = ShownItem::Of(hitGrid, HitRow);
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
        } else if (Ope == "Avanti" || Ope == "Precedente") {
            found = Walk(*this, Ope == "Avanti", lastHit).Run();
        }
    }

    if (!found && Ope != "Mostra" && Tag != BookStateSearchCancelled)
        notifier().Message(NameApp, QString::fromUtf8(HitCount == 0 ? NoMatch : NoFurtherMatch));
    StringGridLibroLeft->update();
    StringGridLibroRight->update();
    return found;
}

// The text test of one row: the article code, the code in brackets and the
// text the page shows; a row that goes on over the next page is searched
// with the whole text of its item.
bool TBoock::SearchVoce(PageGrid *Grid, int Row)
{
    QByteArray haystack = Trim(Grid->Cell(BookCell::Articolo, Row)) + ' ' + Grid->Cell(BookCell::Bracket, Row) + ' ' +
                          Grid->Cell(BookCell::Voce, Row);
    if (IsContinued(Grid, Row) && nMostraVoce != 1) {
        const QByteArray &articolo = Grid->Cell(BookCell::Articolo, Row);
        const QByteArray &sottoart = Grid->Cell(BookCell::Sottoart, Row);
        for (const BookRow &row : std::as_const(BookRows)) {
            if (row[BookCell::Articolo] == articolo && row[BookCell::Sottoart] == sottoart)
                haystack += ' ' + RowText(row);
        }
    }
    const QByteArray needle = Needle(LastSearchText, LastSearchOptions);
    if (At(needle, Compared(' ' + haystack + ' ', LastSearchOptions)) == 0)
        return false;
    Grid->SetCell(3, Row, needle);
    ++HitCount;
    Grid->SetRow(Row);
    ActivateRowPage(Grid, Row);
    return true;
}

// The row of a grid whose article and sub-article codes are those of the
// key (the article padded to 20 characters, then the sub-article), and
// which shows the book row looked for when one is.
bool TBoock::SearchCodice(PageGrid *Grid, int Row, const QByteArray &Key)
{
    if (Trim(Grid->Cell(BookCell::Articolo, Row)) != Trim(Key.left(20)) ||
        Trim(Grid->Cell(BookCell::Sottoart, Row)) != Trim(Key.mid(20, 3)) ||
        (m_shownRow >= 0 && Grid->RowLines(Row).bookRow != m_shownRow))
        return false;
    if (HitCount != 0)
        Grid->SetCell(3, Row, LastSearchText);
    Grid->SetRow(Row);
    ActivateRowPage(Grid, Row);
    return true;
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
