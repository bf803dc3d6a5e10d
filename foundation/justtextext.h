#pragma once

// Layout on the report canvas, a painter on a PDF page, and one-line
// abstracts of a text, on the screen's measurer or on that canvas.
// The report's lines are built and chosen as the book's (see JustText), but
// measured in fractions of a pixel and never stretched: they stay
// left-aligned.

#include "justtext.h"

#include <QByteArray>
#include <QByteArrayView>

class QPainter;

// Measures texts with the current font of a painter on its paint device
// (a QPdfWriter's page), in single precision.
class ReportCanvas {
public:
    explicit ReportCanvas(const QPainter &painter)
        : m_painter(painter)
    {
    }
    float TextWidth(QByteArrayView utf8) const;

private:
    const QPainter &m_painter;
};

// The kept lines of Text (and of Text2, on a new line after it), as
// JustText keeps them, measured on the report canvas and left-aligned.
JustLines JustTextExt(QByteArrayView Text, QByteArrayView Text2, int nWidth, const ReportCanvas &canvas, int nOffset,
                      bool lAll, const ShowSettings &settings = ShowSettings::Current());

// s followed by "... ", s first shortened until the whole fits nWidth on
// the report canvas.
QByteArray AddPuntiniFinali(QByteArrayView s, int nWidth, const ReportCanvas &canvas);

// A one-line abstract of Text: its longest start that fits nWidth followed
// by " [...]", laid out with Text2 as JustText (or JustTextExt) lays texts
// out. A Text that fits whole with " [...]" after it loses nothing and is
// laid out as it is, without the mark; an empty one gives Text2's lines.
// nOffset is not used: the abstract is always laid out with none.
JustLines UfcSempliceDeduzioneLogica(QByteArrayView Text, QByteArrayView Text2, int nWidth,
                                     const TextMeasurer &canvas, int nOffset,
                                     const ShowSettings &settings = ShowSettings::Current());
JustLines UfcSempliceDeduzioneLogicaExt(QByteArrayView Text, QByteArrayView Text2, int nWidth,
                                        const ReportCanvas &canvas, int nOffset,
                                        const ShowSettings &settings = ShowSettings::Current());
