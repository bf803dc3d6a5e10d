// Zoom and re-layout: the pages follow the book area's size, whoever
// changes it, and the zoom steps, and the chapter on screen is laid out
// again at the new sizes.

#include "tboock.h"

#include "bookfonts.h"
#include "booklayout.h"
#include "extend.h"
#include "pagegrid.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QSignalBlocker>
#include <QSlider>

namespace {

const char *const ZoomCaptions[] = {" 50%", " 60%", " 70%", " 80%", " 90%", "100%",
                                    "120%", "140%", "160%", "180%", "200%"};

// The font size for the book area's width; 0 for the widths that match no
// band (they keep the size in force).
int AutoFitSize(int w)
{
    int size = 0;
    const struct {
        bool holds;
        int size;
    } bands[] = {
        {w < 600, 4},           {600 < w && w < 800, 5},   {800 < w && w < 1000, 6},
        {1000 < w && w < 1200, 7}, {1200 < w && w < 1400, 8}, {1400 < w && w < 1600, 9},
        {1600 < w && w < 2800, 10}, {1800 < w && w < 2000, 11}, {2000 < w && w < 2200, 12},
        {2200 < w && w < 2400, 13}, {w > 2400, 14},
    };
    for (const auto &band : bands) {
        if (band.holds)
            size = band.size;
    }
    return size;
}

} // namespace

void TBoock::Relayout()
{
    if (Searching)
        RelayoutAfterWalk = true; // the walk owns the pages until it stops
    else
        RidimensionaLibro();
}

bool TBoock::eventFilter(QObject *watched, QEvent *event)
{
    // Shown again, the book checks the size it was laid out at: it may
    // have changed while the book was hidden.
    if (watched == PnlResize && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        m_settle.start();
    return TFrame::eventFilter(watched, event);
}

void TBoock::RidimensionaLibro()
{
    ProcessMessages();
    m_laidOutSize = PnlResize->size();
    const int left = (PnlResize->width() - pnlLibroCenter->width()) / 2;
    pnlLibroLeft->setFixedWidth(std::max(0, left));
    const int W = left - 26; // the page edge of 20 and the grid's spacing of 6
    for (PageGrid *grid : {StringGridLibroLeft, StringGridLibroRight})
        grid->SetColWidth(1, W);
    UseColumns(ShareColumns(W)); // until the rows are laid out at the new sizes
    if (QLayout *pages = PnlResize->layout())
        pages->activate();
    SetZoomFontEP(true);
}

void TBoock::SetZoomFontEP(bool AutoFit)
{
    // The size chosen stays the aim of every layout until the next choice;
    // a width that matches no band keeps it.
    if (AutoFit) {
        if (const int fitted = AutoFitSize(PnlResize->width()))
            ChosenFontSize = fitted;
    } else if (TrackBarFont->value() >= 0 && TrackBarFont->value() <= 10) {
        ChosenFontSize = TrackBarFont->value() + 4;
    }
    UseFontSize(ChosenFontSize);
    ProcessMessages();

    if (lActivateCerca)
        ShowCurrentItemAgain();
}

void TBoock::UseFontSize(int size)
{
    BaseFontSize = size;
    if (BaseFontSize >= 4 && BaseFontSize <= 14) {
        const QSignalBlocker block(TrackBarFont);
        TrackBarFont->setValue(BaseFontSize - 4);
    }
    const int position = TrackBarFont->value();
    if (position >= 0 && position <= 10)
        sTextTrack->setText(QString::fromLatin1(ZoomCaptions[position]));

    // The fonts and the line height follow the size whether or not it
    // changed: the first size fitted may be the one the book started with.
    QFont caption = lblCapitolo->font();
    caption.setPointSize(std::max(1, BaseFontSize - 2));
    lblCapitolo->setFont(caption);
    for (PageGrid *grid : {StringGridLibroLeft, StringGridLibroRight}) {
        QFont title = grid->TitleFont();
        title.setPointSize(BaseFontSize);
        grid->SetTitleFont(title);
        grid->setFont(BookFonts::Page(BaseFontSize));
    }
    const int h = QFontMetrics(StringGridLibroLeft->font()).height();
    LineHeight = h + h / 5;
}

void TBoock::TrackBarFontClick()
{
    StepZoom(0);
}

void TBoock::sBtnMinusClick()
{
    StepZoom(-1);
}

void TBoock::sBtnPlusClick()
{
    StepZoom(1);
}

// Moves the zoom slider by a number of steps (0: it stays where the reader
// put it) and zooms to it. While a search walks, the zoom in force stays
// and the slider goes back to it.
void TBoock::StepZoom(int steps)
{
    const int position = Searching ? BaseFontSize - 4 : TrackBarFont->value() + steps;
    {
        const QSignalBlocker block(TrackBarFont);
        TrackBarFont->setValue(position);
    }
    if (!Searching)
        SetZoomFontEP(false);
}
