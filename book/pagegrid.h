#pragma once

// One page of the book on screen: a grid whose row 0 is the header and whose
// rows 1 to RowCount-1 each hold the 16 cells of a book row, with row
// heights (0 allowed), column widths and visibility, a top row and a current
// row. The book fills it a page at a time; the grid paints the header and
// each data row's background, and hands the row to its draw hook.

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
    void SetCells(int row, const BookRow &cells) { m_rows[row].cells = cells; }
    int RowHeight(int row) const { return m_rows[row].height; }
    void SetRowHeight(int row, int height);

    // The book row a grid row shows (-1: none) and the lines of its layout
    // shown here (none when last is below first).
    struct Lines {
        int bookRow = -1;
        int first = 0;
        int last = -1;
    };
    const Lines &RowLines(int row) const { return m_rows[row].lines; }
    void SetRowLines(int row, Lines lines) { m_rows[row].lines = lines; }

    int ColWidth(int col) const { return m_colWidths[col]; }
    void SetColWidth(int col, int width);
    void SetColVisible(int col, bool visible);
    void SetColTitle(int col, const QString &title) { m_colTitles[col] = title; }
    QString ColTitle(int col) const { return m_colTitles[col]; }
    // The font of the header row.
    QFont TitleFont() const { return m_titleFont; }
    void SetTitleFont(const QFont &font);

    int TopRow() const { return m_topRow; }
    void SetTopRow(int row) { m_topRow = row; }
    int LeftCol() const { return m_leftCol; }
    void SetLeftCol(int col) { m_leftCol = col; }
    int Row() const { return m_row; }
    void SetRow(int row);
    // The current row is shown across the whole row in the selected colour.
    void SetWholeRowSelection(bool on);

    // Everything the grid shows, to be put back as it was.
    class State;
    State SaveState() const;
    void RestoreState(const State &state);

    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }

    // Geometry of what is on screen.
    QRect CellRect(int col, int row) const;
    // The cell under a point, (-1, -1) outside the cells.
    QPoint MouseToCell(QPoint pos) const;
    // Data rows that fit wholly between the header and the bottom edge.
    int VisibleRowCount() const;

    // The rectangle of a column in a data row, whether or not the column is
    // shown in the header: rows of another kind than the page's first row
    // keep their own columns.
    QRect ColumnRect(int col, const QRect &rowRect) const;

    // Paints one data row after its background: (painter, grid, row,
    // the row's rectangle across the whole grid).
    std::function<void(QPainter &, PageGrid &, int, const QRect &)> OnDrawRow;

    // The owner's handlers. A key or a button press reaches its handler
    // before the grid's own handling (moving the current row); a handler
    // that returns true has acted for good and the grid leaves the event.
    std::function<bool(QKeyEvent *)> OnKeyDown;
    std::function<bool(QMouseEvent *)> OnMouseDown;
    std::function<void(QMouseEvent *)> OnMouseMove;
    std::function<void(QMouseEvent *)> OnMouseUp;
    std::function<bool(QWheelEvent *)> OnWheel;
    std::function<void()> OnDoubleClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct GridRow {
        BookRow cells;
        int height = DefaultRowHeight;
        Lines lines;
    };
    QList<GridRow> m_rows;
    std::array<int, ColumnCount> m_colWidths{};
    std::array<bool, ColumnCount> m_colVisible{};
    std::array<QString, ColumnCount> m_colTitles;
    QFont m_titleFont;
    int m_topRow = 1;
    int m_leftCol = 1;
    int m_row = 1;
    bool m_wholeRow = false;
    int m_wheelDelta = 0; // wheel movement not yet a whole notch
};

class PageGrid::State {
    friend class PageGrid;
    QList<GridRow> rows;
    std::array<bool, ColumnCount> colVisible{};
    int topRow = 1, leftCol = 1, row = 1;
    bool wholeRow = false;
};
