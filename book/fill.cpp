// Filling a page grid with one page of the loaded rows.

#include "tboock.h"

#include "booklayout.h"
#include "clipunit.h"
#include "floattext.h"
#include "numbers.h"
#include "pagegrid.h"
#include "recordpictures.h"

namespace {

constexpr int HeaderHeight = 30;

void CopyCells(PageGrid *grid, int gridRow, const BookRow &row, std::initializer_list<int> cells)
{
    for (int cell : cells)
        grid->SetCell(cell, gridRow, row[cell]);
}

} // namespace

void TBoock::UfcLoadPagina(PageGrid *Grid)
{
    Grid->SetRowCount(1);
    if (CurPage > int(BookPages.size()) - 1)
        CurPage = int(BookPages.size()) - 1;
    if (CurPage < 0)
        return;
    const BookPage &page = BookPages[CurPage];
    const BookRow &first = BookRows[page.firstRow];

    // The header and the columns follow the page's first row.
    const bool fullWidth = IsFullPageSponsor(first) || IsTextRow(first);
    Grid->SetRowHeight(0, fullWidth ? 0 : HeaderHeight);
    Grid->SetColVisible(1, fullWidth);
    for (int col = 2; col <= 6; ++col)
        Grid->SetColVisible(col, !fullWidth);
    Grid->SetTopRow(1);
    Grid->SetLeftCol(1);

    if (IsFullPageSponsor(first)) {
        Grid->SetRowCount(2);
        Grid->SetCells(1, first);
        Grid->SetCell(1, 1, {});
        Grid->SetRowLines(1, {page.firstRow, 0, -1});
        // An item's sponsor picture is read once a load, at most 40 of them;
        // the index kept is that of the picture actually added.
        if (first[BookCell::Prezzo].isEmpty() && Empty(first[BookCell::Sottoart]) && iSponsorA4.Tag < 40) {
            int32_t id = 0;
            if (!StrToIntStrict(first[BookCell::Mo], id))
                NotANumber(first[BookCell::Mo]);
            OpenPictureQuery(Db, Db.SQLQF2A, id);
            if (UfcAddImmagini()) {
                const QByteArray index = QByteArray::number(iSponsorA4.Count() - 1);
                Grid->SetCell(BookCell::Prezzo, 1, index);
                BookRows[page.firstRow][BookCell::Prezzo] = index;
                ++iSponsorA4.Tag;
            }
        }
        Grid->SetRowHeight(1, Grid->ClientHeight());
        Grid->SetRow(1);
        return;
    }

    int i = 0;
    for (int j = page.firstRow; j <= page.lastRow; ++j) {
        const BookRow &row = BookRows[j];
        if (i > 0 && IsFullPageSponsor(row))
            continue; // sponsor pages of their own
        ++i;
        Grid->SetRowCount(i + 1);
        CopyCells(Grid, i, row, {0, 2, 5, 7, 8, 9, 11, 12, 13, 14, 15});
        Grid->SetRowLines(i, {j, 0, -1});
        if (IsPageBreak(row) || (IsSponsor(row) && !IsInlineBanner(row))) {
            // A break, or a banner of no kind: no height, as in pagination.
            Grid->SetRowHeight(i, 0);
            continue;
        }
        if (IsInlineBanner(row)) {
            Grid->SetCell(BookCell::Voce, i, RowText(row));
            Grid->SetRowHeight(i, BannerLines(row) * LineHeight);
            continue;
        }
        if (IsEmptyPageRow(row)) {
            // Nothing is drawn on it; it fills the page.
            CopyCells(Grid, i, row, {BookCell::Voce});
            Grid->SetRowHeight(i, Grid->ClientHeight() - 2);
            continue;
        }
        // The lines of the row's layout that this page holds.
        const JustLines lines = RowLines(row, Columns, PageMeasurer(), FullItemFlag);
        const int count = RowLineCount(lines, UnitLines(row, Columns, PageMeasurer()));
        const int from = j == page.firstRow ? std::min(page.firstLine, count - 1) : 0;
        const int to = j == page.lastRow ? std::clamp(page.lastLine, from, count - 1) : count - 1;
        // A row the page holds whole keeps its whole cleaned text, the
        // lines that the display settings hide included; a row shown in
        // part keeps the words of its lines shown. Beside it the row keeps
        // its whole cleaned text, whatever the page shows of it: the search
        // finds the same rows at any size.
        const bool whole = to - from + 1 == count;
        const QByteArray cleaned = RowText(row);
        const QByteArray &kept = row[BookCell::WholeText];
        Grid->SetCell(BookCell::Voce, i, whole ? cleaned : JoinedLines(lines, from, to));
        Grid->SetCell(BookCell::WholeText, i, kept.isEmpty() ? cleaned : kept);
        if (!whole)
            Grid->SetCell(BookCell::Categoria, i, from == 0 ? "VOCEPART1" : "VOCEPART2");
        else if (!row[BookCell::Rest].isEmpty())
            Grid->SetCell(BookCell::Categoria, i, "VOCEPART2");
        Grid->SetRowLines(i, {j, from, to});
        Grid->SetRowHeight(i, (to - from + 1) * LineHeight);
    }
    Grid->SetRow(1);
}
