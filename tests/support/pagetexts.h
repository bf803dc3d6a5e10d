#pragma once

// The pages of what a book frame has loaded, each painted in turn on the
// left page grid, and the texts the item cells of a page plan.

#include "cellplan.h"
#include "pagegrid.h"
#include "tboock.h"

#include <QImage>
#include <functional>
#include <initializer_list>

// Fills the left page grid with each page in turn, paints it and hands the
// picture on: (page, picture).
inline void PaintEveryPage(TBoock &book, const std::function<void(int, const QImage &)> &check)
{
    PageGrid &grid = *book.StringGridLibroLeft;
    for (int page = 0; page < book.BookPages.size(); ++page) {
        book.CurPage = page;
        book.UfcLoadPagina(&grid);
        QImage image(grid.size(), QImage::Format_RGB32);
        grid.render(&image);
        check(page, image);
    }
}

// The texts planned in the columns `cols` of the item rows (not pictures,
// nor explanatory text, nor hidden) that a grid shows: (row, column, its
// cell, the text's step).
inline void ForEachItemText(TBoock &book, const PageGrid &grid, std::initializer_list<int> cols,
                            const std::function<void(int, int, const QRect &, const PaintStep &)> &check)
{
    for (int row = 1; row < grid.RowCount(); ++row) {
        const BookRow &cells = grid.Cells(row);
        if (IsSponsor(cells) || IsTextRow(cells) || grid.RowHeight(row) <= 0)
            continue;
        const QRect rowRect(0, grid.CellRect(0, row).top(), grid.width(), grid.RowHeight(row));
        for (const int col : cols) {
            const QRect cell = grid.ColumnRect(col, rowRect);
            for (const PaintStep &step : book.GridCellPlan(grid, col, row, cell, Qt::white)) {
                if (step.kind == PaintStep::Text)
                    check(row, col, cell, step);
            }
        }
    }
}
