// The header and footer scans over a string grid of 17 columns.

#include "rowscans.h"

#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Marker, type and note go to columns 14, 15 and 16 of a row, and a height of 0 hides the row.
struct GridRow {
    GridRow(QString marker = {}, QString type = {}, QString note = {}, int height = 20)
        : marker(std::move(marker)), type(std::move(type)), note(std::move(note)), height(height)
    {
    }
    QString marker, type, note;
    int height;
};

// A grid of a title row and the given rows.
std::unique_ptr<QTableWidget> Grid(const QList<GridRow> &rows)
{
    // Row 0 is the title row and stays empty, so given row r lands on grid row r + 1.
    auto grid = std::make_unique<QTableWidget>(int(rows.size()) + 1, 17);
    for (int r = 0; r < rows.size(); ++r) {
        grid->setItem(r + 1, 14, new QTableWidgetItem(rows[r].marker));
        grid->setItem(r + 1, 15, new QTableWidgetItem(rows[r].type));
        grid->setItem(r + 1, 16, new QTableWidgetItem(rows[r].note));
        grid->setRowHeight(r + 1, rows[r].height);
    }
    return grid;
}

TEST(RowScans, TheFirstBodyRowAndTheLastFooterRow)
{
    struct Case {
        const char *name;
        QList<GridRow> rows;
        int header, footer;
    };
    // The header value is the first body row after the title. The footer value is the lowest
    // marked FOOTER row, or the last row when there is none, and 0 when only the title row exists.
    const Case cases[] = {
        {"only the title row", {}, 1, 0},
        {"a heading and a note marked 0", {{"(i)", "INTESTAZIONE"}, {"(i)", "NOTA", "0"}, {}, {}}, 3, 4},
        {"a note marked otherwise is a body row", {{"(i)", "INTESTAZIONE"}, {"(i)", "NOTA", "1"}, {}}, 2, 3},
        {"a header without the marker is a body row", {{"", "HEADER"}, {}}, 1, 2},
        {"a hidden row is passed over", {{"", "", "", 0}, {"", "", "", 20}}, 2, 2},
        {"nothing but headers and hidden rows", {{"(i)", "HEADER"}, {"", "", "", 0}}, 1, 2},
        {"of two footers the lower", {{"(i)", "HEADER"}, {}, {"(i)", "FOOTER"}, {"(i)", "FOOTER"}, {}}, 2, 4},
        {"a footer without the marker", {{}, {"", "FOOTER"}}, 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto grid = Grid(c.rows);
        EXPECT_EQ(UfcRowHeader(*grid), c.header);
        EXPECT_EQ(UfcRowFooter(*grid), c.footer);
    }
}

TEST(RowScans, AGridWithoutAColumn16HasNoMarkedNotes)
{
    // With sixteen columns there is no column 16 for a note, so the marked NOTA row counts as a
    // body row and the header value stays 1.
    QTableWidget grid(3, 16);
    grid.setItem(1, 14, new QTableWidgetItem("(i)"));
    grid.setItem(1, 15, new QTableWidgetItem("NOTA"));
    EXPECT_EQ(UfcRowHeader(grid), 1);
}

} // namespace
