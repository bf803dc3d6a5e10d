// Drawing the rows of the page grids: explanatory text across the page,
// full-page pictures, and the item columns with the search highlight. The
// drawing reads the layout and the grid; it changes neither.

#include "tboock.h"

#include "apperror.h"
#include "booklayout.h"
#include "extend.h"
#include "pagegrid.h"
#include "recordpictures.h"

#include <QLabel>
#include <QPainter>

namespace {

const QColor SeparatorColour(200, 200, 200);

// The banner of one Voci or SottoVoci record, decoded once while the cache
// holds it; a record that is missing or holds no picture of an accepted
// type gives a null image, kept like any other. A database failure gives a
// null image that is not kept, so that a later paint tries again.
QImage RecordBanner(PriceListDb &db, QCache<QPair<bool, int>, QImage> &cache, bool subItem, int id)
{
    const QPair<bool, int> key(subItem, id);
    if (const QImage *cached = cache.object(key))
        return *cached;
    SqlQuery &query = subItem ? db.SQLQF2S : db.SQLQF2A;
    QImage image;
    try {
        OpenPictureQuery(db, query, id);
        if (!query.Eof())
            image = DecodePicture(query.Value(query.FieldNo("CAPITOLI")), query.Value(query.FieldNo("BANNER")));
        query.Close();
    } catch (const AppError &) {
        query.Close();
        return {};
    }
    cache.insert(key, new QImage(image), qsizetype(PictureCost(image) >> 10));
    return image;
}

QImage ListImage(const ImageList &list, int index)
{
    return index >= 0 && index < list.Count() ? list.Image(index) : QImage();
}

// The picture of a banner button, taken from the button once.
const QImage &ButtonImage(QImage &kept, const QLabel *button)
{
    if (kept.isNull())
        kept = button->pixmap().toImage();
    return kept;
}

} // namespace

JustLines TBoock::GridRowLines(const PageGrid &Grid, int Row)
{
    const PageGrid::Lines &shown = Grid.RowLines(Row);
    if (shown.bookRow >= 0 && shown.bookRow < BookRows.size()) {
        const JustLines lines = RowLines(BookRows[shown.bookRow], Columns, PageMeasurer(), FullItemFlag);
        return lines.mid(shown.first, shown.last - shown.first + 1);
    }
    const BookRow &cells = Grid.Cells(Row);
    return JustText(cells[BookCell::Voce], {}, RowTextWidth(cells, Columns), PageMeasurer(), 0, FullItemFlag);
}

void TBoock::DrawRow(QPainter &Canvas, PageGrid &Grid, int ARow, const QRect &RowRect)
{
    // Nothing may leave a paint: a row that fails stays as far as it got.
    try {
        const BookRow &cells = Grid.Cells(ARow);
        if (IsFullPageSponsor(cells)) {
            DrawCellStrGrid(Canvas, Grid, 1, ARow, QRect(RowRect.topLeft(), QSize(Grid.ClientWidth(), Grid.ClientHeight())));
            return;
        }
        if (IsTextRow(cells)) {
            DrawCellStrGrid(Canvas, Grid, 1, ARow, QRect(RowRect.left(), RowRect.top(), Grid.ClientWidth(), RowRect.height()));
            return;
        }
        for (int col = 2; col <= 6; ++col)
            DrawCellStrGrid(Canvas, Grid, col, ARow, Grid.ColumnRect(col, RowRect));
        const PainterState state(Canvas);
        Canvas.setPen(SeparatorColour);
        for (int col = 3; col <= 6; ++col) {
            const int x = Grid.ColumnRect(col, RowRect).left();
            Canvas.drawLine(x, RowRect.top(), x, RowRect.bottom());
        }
    } catch (const std::exception &) {
    }
}

CellPlan TBoock::GridCellPlan(const PageGrid &Grid, int ACol, int ARow, const QRect &Rect, const QColor &Background)
{
    if (ARow <= 0 || ARow >= Grid.RowCount())
        return {};
    CellInput in;
    in.cells = &Grid.Cells(ARow);
    in.col = ACol;
    in.rect = Rect;
    // Only explanatory text (column 1) and the descriptions of the item
    // columns (column 3, where no banner stands) are laid out.
    const BookRow &cells = *in.cells;
    if ((ACol == 1 && IsTextRow(cells)) || (ACol == 3 && !IsInlineBanner(cells) && !IsTextRow(cells)))
        in.lines = GridRowLines(Grid, ARow);
    if (ACol == 4)
        in.unit = UnitLines(cells, Columns, PageMeasurer());
    in.lineHeight = LineHeight;
    in.codificaVoci = nCodificaVoci;
    in.background = Background;
    in.searchOptions = LastSearchOptions;
    return PlanCell(in, PageMeasurer(), BoldMeasurer());
}

void TBoock::DrawCellStrGrid(QPainter &Canvas, PageGrid &Grid, int ACol, int ARow, const QRect &Rect)
{
    const CellPlan plan = GridCellPlan(Grid, ACol, ARow, Rect, Canvas.brush().color());
    if (plan.isEmpty())
        return;

    auto picture = [this](const PictureRef &ref) -> QImage {
        switch (ref.source) {
        case PictureRef::Capitoli:
            return ListImage(iCapitoli, ref.index);
        case PictureRef::SponsorA4:
            return ListImage(iSponsorA4, ref.index);
        case PictureRef::Voci:
        case PictureRef::SottoVoci:
            return RecordBanner(Db, m_pictures, ref.source == PictureRef::SottoVoci, ref.index);
        case PictureRef::WebButton:
            return ButtonImage(m_webImage, BtnWeb);
        case PictureRef::InfoButton:
            return ButtonImage(m_infoImage, BtnInfo);
        case PictureRef::Placeholder:
            break;
        }
        return {};
    };
    PaintCellPlan(Canvas, Rect, plan, PageMeasurer(), BoldMeasurer(), picture);
}
