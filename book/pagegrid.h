#pragma once

// One page of the book on screen: a grid whose row 0 is the header and whose
// rows 1 to RowCount-1 each hold the 16 cells of a book row, with row
// heights (0 allowed), column widths and visibility, a top row and a current
// row. The book fills it a page at a time and draws its cells.

#include "bookstate.h"

#include <QWidget>
#include <array>
#include <functional>

class PageGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 16;
    static constexpr int DefaultRowHeight = 30;

    explicit PageGrid(QWidget *parent = nullptr);

    int RowCount() const { return int(m_rows.size()); }
    // Rows added are empty and DefaultRowHeight tall; the header stays.
    void SetRowCount(int count);
    const QByteArray &Cell(int col, int row) const { return m_rows[row].cells[col]; }
    void SetCell(int col, int row, const QByteArray &text) { m_rows[row].cells[col] = text; }
    const BookRow &Cells(int row) const { return m_rows[row].cells; }
    int RowHeight(int row) const { return m_rows[row].height; }
    void SetRowHeight(int row, int height) { m_rows[row].height = height; }

    int ColWidth(int col) const { return m_colWidths[col]; }
    void SetColWidth(int col, int width) { m_colWidths[col] = width; }
    bool ColVisible(int col) const { return m_colVisible[col]; }
    void SetColVisible(int col, bool visible) { m_colVisible[col] = visible; }

    int TopRow() const { return m_topRow; }
    void SetTopRow(int row) { m_topRow = row; }
    int LeftCol() const { return m_leftCol; }
    void SetLeftCol(int col) { m_leftCol = col; }
    int Row() const { return m_row; }
    void SetRow(int row) { m_row = row; }
    bool WholeRowSelection() const { return m_wholeRow; }
    void SetWholeRowSelection(bool on) { m_wholeRow = on; }

    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }

private:
    struct GridRow {
        BookRow cells;
        int height = DefaultRowHeight;
    };
    QList<GridRow> m_rows;
    std::array<int, ColumnCount> m_colWidths{};
    std::array<bool, ColumnCount> m_colVisible{};
    int m_topRow = 1;
    int m_leftCol = 1;
    int m_row = 1;
    bool m_wholeRow = false;
};
