/*
 * Finds the first body row and the last footer row of a marked string grid by scanning its type
 * and marker cells. Row 0, the title row, is never read.
 */
#include "rowscans.h"

#include <QTableWidget>

namespace {

QString CellText(const QTableWidget &grid, int row, int col)
{
    const QTableWidgetItem *item = grid.item(row, col);
    return item ? item->text() : QString();
}

bool Marked(const QTableWidget &grid, int row)
{
    return CellText(grid, row, 14) == QLatin1String("(i)");
}

} // namespace

int UfcRowHeader(const QTableWidget &Grid)
{
    for (int r = 1; r < Grid.rowCount(); ++r) {
        const QString type = CellText(Grid, r, 15);
        const bool header = Marked(Grid, r) && (type == QLatin1String("INTESTAZIONE") || type == QLatin1String("HEADER") ||
                                                (type == QLatin1String("NOTA") && CellText(Grid, r, 16) == QLatin1String("0")));
        // A hidden row is passed over just like a header row, so any row found here is a visible
        // body row.
        if (!header && Grid.rowHeight(r) != 0)
            return r;
    }
    return 1;
}

int UfcRowFooter(const QTableWidget &Grid)
{
    for (int r = Grid.rowCount() - 1; r >= 1; --r) {
        if (Marked(Grid, r) && CellText(Grid, r, 15) == QLatin1String("FOOTER"))
            return r;
    }
    return Grid.rowCount() - 1;
}
