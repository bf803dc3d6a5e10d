// The pages' keyboard, mouse and wheel. The two grids share these handlers;
// where they differ (the twins), the grid's side decides. The guards are
// set for the length of a handler and restored however it ends. While a
// search walks the pages, they take nothing but Esc.

#include "tboock.h"

#include "bookhost.h"
#include "extend.h"
#include "pagegrid.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QWheelEvent>

namespace {

int LastRow(const PageGrid *grid)
{
    return grid->RowCount() - 1;
}

} // namespace

// A banner's "web" (column 5) or "info" (column 6) button: the lowest 30
// pixels of those cells of an in-line banner row. 0 when the point is on
// neither.
static int BannerButtonAt(const PageGrid *grid, QPoint pos)
{
    const QPoint cell = grid->MouseToCell(pos);
    if (cell.y() < 1 || (cell.x() != 5 && cell.x() != 6) || !IsInlineBanner(grid->Cells(cell.y())))
        return 0;
    const QPoint below = grid->MouseToCell(pos + QPoint(0, 30));
    const bool lowest = below.y() != cell.y() || cell.y() == grid->VisibleRowCount();
    return lowest ? (cell.x() == 5 ? 1 : 2) : 0;
}

bool TBoock::StringGridKeyDown(PageGrid *Grid, QKeyEvent *Event)
{
    if (KeyGuard)
        return false;
    const QScopedValueRollback guard(KeyGuard, true);
    const bool left = Grid == StringGridLibroLeft;
    const int key = Event->key();
    if (Searching && key != Qt::Key_Escape)
        return true;
    switch (key) {
    case Qt::Key_Escape:
        m_host.MnuEsciExClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        StringGridLibroDblClick(Grid);
        return true;
    case Qt::Key_Left:
        sbtnIndietroClick(left); // the left page's arrow acts as the button
        return true;
    case Qt::Key_Right:
        sbtnAvantiClick(left);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_Up:
        if (Grid->Row() != 1)
            return false;
        if (left) {
            if (CurPage <= 0)
                return false;
            TrackBarPagine.SetPosition(TrackBarPagine.Position() - 1);
            StringGridLibroLeft->SetRow(LastRow(StringGridLibroLeft));
        } else {
            TrackBarPagine.SetPosition(TrackBarPagine.Position() - 1);
        }
        return true;
    case Qt::Key_PageDown:
    case Qt::Key_Down:
        if (Grid->Row() != LastRow(Grid))
            return false;
        if (left) {
            if (BookPages.size() <= 1)
                return false;
            TrackBarPagine.SetPosition(TrackBarPagine.Position() + 1);
        } else {
            if (CurPage >= BookPages.size() - 1)
                return false;
            TrackBarPagine.SetPosition(TrackBarPagine.Position() + 1);
            StringGridLibroRight->SetRow(1);
        }
        return true;
    default:
        return false;
    }
}

bool TBoock::StringGridMouseDown(PageGrid *Grid, QMouseEvent *Event)
{
    if (Searching)
        return true;
    const bool left = Grid == StringGridLibroLeft;
    if (ActiveSide != (left ? 1 : 2)) {
        // A click on the facing page turns toward it; the grid then makes
        // the clicked row current.
        const QScopedValueRollback guard(TurnGuard, true);
        if (left)
            sbtnIndietroClick(false);
        else
            sbtnAvantiClick(false);
        return false;
    }
    if (Event->button() == Qt::LeftButton) {
        const QPoint pos = Event->position().toPoint();
        if (const int kind = BannerButtonAt(Grid, pos)) {
            LinkKind = kind;
            StringGridLibroClick(Grid, Grid->MouseToCell(pos).y());
        }
    }
    return false;
}

// A press and move over an item starts a drag: the item block is filled
// for whoever takes the item up; nothing in the program takes a drop.
void TBoock::StringGridMouseMove(PageGrid *Grid, QMouseEvent *Event)
{
    if (Event->buttons() & Qt::LeftButton) {
        if (!Dragging) {
            SelectVoce();
            TipoDrag = 1;
            Dragging = true;
        }
        return;
    }
    Dragging = false;
    const bool button = BannerButtonAt(Grid, Event->position().toPoint()) != 0;
    Grid->setCursor(button ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TBoock::StringGridMouseUp(PageGrid *Grid, QMouseEvent *)
{
    if (Dragging) {
        Dragging = false;
        Grid->setCursor(Qt::ArrowCursor);
    }
}

bool TBoock::StringGridMouseWheel(PageGrid *Grid, QWheelEvent *Event)
{
    if (Searching)
        return true;
    if (KeyGuard || Grid->RowCount() < 2)
        return false;
    const QScopedValueRollback guard(KeyGuard, true);
    const bool left = Grid == StringGridLibroLeft;
    const int delta = Event->angleDelta().y();
    const QPoint pos = Event->position().toPoint();
    if (delta > 0 && Grid->Row() == 1) {
        if (left) {
            sbtnIndietroClick(false);
        } else {
            // The pointer moves over the left page, which becomes active.
            QCursor::setPos(StringGridLibroLeft->mapToGlobal(pos));
            TrackBarPagine.SetPosition(TrackBarPagine.Position() - 1);
            StringGridLibroLeft->SetRow(LastRow(StringGridLibroLeft));
        }
        return true;
    }
    if (delta < 0 && Grid->Row() == LastRow(Grid)) {
        if (left) {
            QCursor::setPos(StringGridLibroRight->mapToGlobal(pos));
            TrackBarPagine.SetPosition(TrackBarPagine.Position() + 1);
            StringGridLibroRight->SetRow(1);
        } else {
            sbtnAvantiClick(false);
        }
        return true;
    }
    return false;
}

void TBoock::StringGridDblClick(PageGrid *Grid)
{
    if (ActiveSide == (Grid == StringGridLibroLeft ? 1 : 2))
        StringGridLibroDblClick(Grid);
}

void TBoock::ConnectGrids()
{
    for (PageGrid *grid : {StringGridLibroLeft, StringGridLibroRight}) {
        grid->OnKeyDown = [this, grid](QKeyEvent *event) { return StringGridKeyDown(grid, event); };
        grid->OnMouseDown = [this, grid](QMouseEvent *event) { return StringGridMouseDown(grid, event); };
        grid->OnMouseMove = [this, grid](QMouseEvent *event) { StringGridMouseMove(grid, event); };
        grid->OnMouseUp = [this, grid](QMouseEvent *event) { StringGridMouseUp(grid, event); };
        grid->OnWheel = [this, grid](QWheelEvent *event) { return StringGridMouseWheel(grid, event); };
        grid->OnDoubleClick = [this, grid] { StringGridDblClick(grid); };
    }
}
