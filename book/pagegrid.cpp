/*
 * Implements the page grid: m_rows[0] is always the header, and most setters store a value and
 * repaint. The geometry helpers walk the visible columns from the left and the data rows from the
 * top row down, so hidden columns and zero-height rows take no space. Input reaches the owner's
 * hooks first, and the grid's own moves keep the current row within the data rows.
 */
#include "pagegrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

const QColor HeaderColour(236, 236, 236);
const QColor LineColour(200, 200, 200);
const QColor SelectedColour(217, 231, 242);

} // namespace

PageGrid::PageGrid(QWidget *parent) : QWidget(parent)
{
    // SetRowCount never drops below this header row, so m_rows[0] can always be read; columns
    // start visible but zero wide.
    m_rows.resize(1);
    m_colVisible.fill(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setEnabled(false);
}

void PageGrid::SetRowCount(int count)
{
    // With 5 rows the current row is clamped to 1..4; with the header alone it becomes 1, though
    // no data row exists.
    m_rows.resize(std::max(1, count));
    m_row = std::clamp(m_row, 1, std::max(1, RowCount() - 1));
    update();
}

void PageGrid::SetRowHeight(int row, int height)
{
    // Negative heights are stored as 0, and paintEvent skips rows of height 0.
    m_rows[row].height = std::max(0, height);
    update();
}

void PageGrid::SetColWidth(int col, int width)
{
    m_colWidths[col] = std::max(0, width);
    update();
}

void PageGrid::SetColVisible(int col, bool visible)
{
    m_colVisible[col] = visible;
    update();
}

void PageGrid::SetTitleFont(const QFont &font)
{
    m_titleFont = font;
    update();
}

void PageGrid::SetRow(int row)
{
    m_row = row;
    update();
}

void PageGrid::SetWholeRowSelection(bool on)
{
    m_wholeRow = on;
    update();
}

QRect PageGrid::CellRect(int col, int row) const
{
    int x = 0;
    for (int c = 0; c < col; ++c) {
        if (m_colVisible[c])
            x += m_colWidths[c];
    }
    int y = 0;
    // Rows above the top row get the y where data starts. Example: header 30, top row 3, rows 30
    // tall: row 5 gets y = 30 + 30 + 30 = 90.
    if (row > 0) {
        y = m_rows[0].height;
        for (int r = m_topRow; r < row && r < RowCount(); ++r)
            y += m_rows[r].height;
    }
    const int width = m_colVisible[col] ? m_colWidths[col] : 0;
    return QRect(x, y, width, m_rows[row].height);
}

QPoint PageGrid::MouseToCell(QPoint pos) const
{
    int row = -1;
    if (pos.y() >= 0 && pos.y() < m_rows[0].height) {
        row = 0;
    } else {
        int y = m_rows[0].height;
        for (int r = m_topRow; r < RowCount(); ++r) {
            if (pos.y() >= y && pos.y() < y + m_rows[r].height) {
                row = r;
                break;
            }
            y += m_rows[r].height;
        }
    }
    int col = -1, x = 0;
    for (int c = 0; c < ColumnCount; ++c) {
        const int width = m_colVisible[c] ? m_colWidths[c] : 0;
        if (pos.x() >= x && pos.x() < x + width) {
            col = c;
            break;
        }
        x += width;
    }
    if (row < 0 || col < 0)
        return {-1, -1};
    return {col, row};
}

int PageGrid::VisibleRowCount() const
{
    int y = m_rows[0].height, count = 0;
    for (int r = m_topRow; r < RowCount(); ++r) {
        // A row cut off by the bottom edge is not counted. Example: height 100, header 30, rows 30
        // tall: the bottoms at 60 and 90 count, then 120 stops the walk, giving 2.
        y += m_rows[r].height;
        if (y > ClientHeight())
            break;
        ++count;
    }
    return count;
}

QRect PageGrid::ColumnRect(int col, const QRect &rowRect) const
{
    int x = rowRect.left();
    // Widths are counted from column 2 and ignore visibility: column 4 starts at left + width 2 +
    // width 3.
    for (int c = 2; c < col; ++c)
        x += m_colWidths[c];
    return QRect(x, rowRect.top(), m_colWidths[col], rowRect.height());
}

void PageGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const int headerHeight = m_rows[0].height;
    if (headerHeight > 0) {
        int x = 0;
        painter.setFont(m_titleFont);
        for (int col = 0; col < ColumnCount; ++col) {
            const int width = m_colVisible[col] ? m_colWidths[col] : 0;
            if (width <= 0)
                continue;
            const QRect cell(x, 0, width, headerHeight);
            x += width;
            painter.fillRect(cell, HeaderColour);
            painter.setPen(LineColour);
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
            painter.setPen(Qt::black);
            painter.drawText(cell, Qt::AlignCenter, m_colTitles[col]);
        }
    }
    int y = headerHeight;
    // A partly shown last row is still painted, unlike in VisibleRowCount.
    for (int row = m_topRow; row < RowCount() && y < height(); ++row) {
        const int rowHeight = m_rows[row].height;
        if (rowHeight <= 0)
            continue;
        const QRect rowRect(0, y, width(), rowHeight);
        y += rowHeight;
        const QColor background = m_wholeRow && row == m_row ? SelectedColour : QColor(Qt::white);
        painter.fillRect(rowRect, background);
        if (OnDrawRow) {
            // The hook draws with a saved painter clipped to its row, using the widget font rather
            // than the title font and the row's background as brush; restore undoes whatever the
            // hook changes.
            painter.save();
            painter.setClipRect(rowRect);
            painter.setFont(font());
            painter.setPen(Qt::black);
            painter.setBrush(background);
            OnDrawRow(painter, *this, row, rowRect);
            painter.restore();
        }
    }
}

// ---- the grid's own handling ----

void PageGrid::keyPressEvent(QKeyEvent *event)
{
    if (OnKeyDown && OnKeyDown(event))
        return;
    const int last = RowCount() - 1;
    if (last < 1)
        return;
    // At least 1, so PageUp and PageDown always move.
    const int page = std::max(1, VisibleRowCount());
    switch (event->key()) {
    case Qt::Key_Up:
        SetRow(std::max(1, m_row - 1));
        break;
    case Qt::Key_Down:
        SetRow(std::min(last, m_row + 1));
        break;
    case Qt::Key_PageUp:
        SetRow(std::max(1, m_row - page));
        break;
    case Qt::Key_PageDown:
        SetRow(std::min(last, m_row + page));
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void PageGrid::mousePressEvent(QMouseEvent *event)
{
    if (OnMouseDown && OnMouseDown(event))
        return;
    // A click on the header or outside the cells leaves the current row as it is.
    setFocus(Qt::MouseFocusReason);
    const QPoint cell = MouseToCell(event->position().toPoint());
    if (cell.y() >= 1)
        SetRow(cell.y());
}

void PageGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (OnMouseMove)
        OnMouseMove(event);
}

void PageGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (OnMouseUp)
        OnMouseUp(event);
}

void PageGrid::mouseDoubleClickEvent(QMouseEvent *)
{
    if (OnDoubleClick)
        OnDoubleClick();
}

// The wheel moves the current row a row per whole notch.
void PageGrid::wheelEvent(QWheelEvent *event)
{
    event->accept();
    if (OnWheel && OnWheel(event)) {
        // A handled event also drops any partial notch.
        m_wheelDelta = 0;
        return;
    }
    m_wheelDelta += event->angleDelta().y();
    // Example: 60 then 60 make one notch of 120. Truncation keeps the rest in either direction, so
    // -150 gives -1 notch and keeps -30. A positive notch moves the current row up.
    const int notches = m_wheelDelta / QWheelEvent::DefaultDeltasPerStep;
    m_wheelDelta -= notches * QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0 && RowCount() > 1)
        SetRow(std::clamp(m_row - notches, 1, RowCount() - 1));
}

PageGrid::State PageGrid::SaveState() const
{
    // Column widths, titles and the title font are not saved and are left unchanged by a restore.
    State state;
    state.rows = m_rows;
    state.colVisible = m_colVisible;
    state.topRow = m_topRow;
    state.leftCol = m_leftCol;
    state.row = m_row;
    state.wholeRow = m_wholeRow;
    return state;
}

void PageGrid::RestoreState(const State &state)
{
    m_rows = state.rows;
    m_colVisible = state.colVisible;
    m_topRow = state.topRow;
    m_leftCol = state.leftCol;
    m_row = state.row;
    m_wholeRow = state.wholeRow;
    update();
}
