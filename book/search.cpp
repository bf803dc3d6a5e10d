// The search through the book. "Mostra" finds an item by its article and
// sub-article code after the chapter has been laid out again.

#include "tboock.h"

#include "clipunit.h"
#include "pagegrid.h"

QWidget *dlgTrova = nullptr;

void TBoock::sbtnCercaClick()
{
}

void TBoock::PlaceFindDialog()
{
}

void TBoock::UfcTrovaVoci(const QByteArray &Ope, const QByteArray &Text, const QByteArray &Options)
{
    Tag = BookStateSearching;
    if (Ope != "Mostra") {
        LastSearchText = Text;
        LastSearchOptions = Options;
    }
    bool found = false;
    if (Ope == "Mostra") {
        // The item is looked for on the spread shown, then page by page up
        // to the last page of what is loaded: a key that is not there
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
    }
    StringGridLibroLeft->update();
    StringGridLibroRight->update();
}

// The row of a grid whose article and sub-article codes are those of the
// key (the article padded to 20 characters, then the sub-article).
bool TBoock::SearchCodice(PageGrid *Grid, int Row, const QByteArray &Key)
{
    if (Trim(Grid->Cell(BookCell::Articolo, Row)) != Trim(Key.left(20)) ||
        Trim(Grid->Cell(BookCell::Sottoart, Row)) != Trim(Key.mid(20, 3)))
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
}
