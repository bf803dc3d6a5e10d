#pragma once

// What one cell of a page shows, as a list of painting steps: fills,
// texts at a position (the text's top), pictures stretched into a box.
// The plan is worked out from the grid's copy of a book row alone, so it is
// tested without pixels; a painter carries it out on a QPainter.

#include "bookstate.h"
#include "justtext.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <functional>

class QPainter;
class QImage;

// Where a picture comes from: an image list by index, the banner of a
// Voci or SottoVoci record by ID, or one of the banner buttons. A
// placeholder stands for a picture that cannot be named.
struct PictureRef {
    enum Source { Placeholder, Capitoli, SponsorA4, Voci, SottoVoci, WebButton, InfoButton };
    Source source = Placeholder;
    int index = 0; // the list index or the record's ID
    bool operator==(const PictureRef &) const = default;
};

struct PaintStep {
    enum Kind { Fill, Text, Picture };
    Kind kind = Fill;
    QRect rect;        // Fill: the area; Picture: the box
    QColor colour;     // Fill
    QPoint at;         // Text: left and top
    QByteArray text;   // Text
    bool bold = false; // Text
    // Text: the font's size in percent of the measurer's, below 100 for a
    // text drawn smaller to fit its cell.
    int percent = 100;
    PictureRef picture;
    bool operator==(const PaintStep &) const = default;
};
using CellPlan = QList<PaintStep>;

inline const QColor HighlightColour(255, 255, 0);
// The height of the banner buttons' pictures.
inline constexpr int BannerButtonHeight = 30;

// The search words of a row's search mark: the mark in upper case split at
// blanks, each with its matched flag.
struct SearchWords {
    QList<QByteArray> words;
    QList<bool> matched;
};
SearchWords MakeSearchWords(QByteArrayView mark);

// The position (from 1) in Line at which word k (from 0) starts a match
// that counts, or -1: a word that ends the line counts when the next line
// goes on with the next word; one followed by text counts when the words
// after it follow in the line and, once the line runs out of them, the
// next line begins with the next word. Line and NextLine are upper case.
int SearchWord(const SearchWords &search, int k, QByteArrayView Line, QByteArrayView NextLine);

// Adds the steps of one line of a description, drawn from `at` with the
// search words highlighted; the flags carry a phrase over to the next line.
void PlanHighlightLine(CellPlan &plan, SearchWords &search, const QByteArray &line, const QByteArray &nextLine,
                       QPoint at, int lineHeight, const QColor &background, const TextMeasurer &measurer);

// Adds the steps of a description's lines where the row is a hit of a
// search whose options take blanks (option 4) or the signs ".,:;!?"
// (option 3) out of the comparison: the mark, the text as compared, is
// found in the lines compared the same way, one blank between lines and a
// run of blanks counted as one on both sides, and what each match covers
// is highlighted, the blanks and signs between its characters included.
void PlanRelaxedHighlight(CellPlan &plan, const JustLines &lines, QByteArrayView mark, QByteArrayView options,
                          QPoint at, int lineHeight, const TextMeasurer &measurer);

struct CellInput {
    const BookRow *cells = nullptr;
    int col = 0;
    // The cell; for a full-page sponsor the whole page, for a text row the
    // row across the page.
    QRect rect;
    // The justified lines of the row's text that this page shows.
    JustLines lines;
    // The unit's lines, the last on the row's last line.
    JustLines unit;
    int lineHeight = 0;
    int codificaVoci = 0;
    QColor background;
    // The options of the search that marked the row (cell 3).
    QByteArray searchOptions;
};

// The steps of one cell. Widths of regular text come from `measurer`, of
// bold text from `bold`. A price or share wider than its cell less the
// cell's margins is drawn whole in a font reduced to fit; a code or unit
// line too, down to LeastFigurePercent, below which it is cut and ends in
// an ellipsis.
CellPlan PlanCell(const CellInput &in, const TextMeasurer &measurer, const TextMeasurer &bold);

// Saves the painter's state and restores it when it goes, also when an
// exception passes.
class PainterState {
public:
    explicit PainterState(QPainter &painter);
    ~PainterState();
    PainterState(const PainterState &) = delete;
    PainterState &operator=(const PainterState &) = delete;

private:
    QPainter &m_painter;
};

// Carries a plan out inside `clip` in black with the fonts the plan was
// measured with (`bold` for bold texts, reduced where a step says so, on
// the baseline of the font's full size): each word of a text goes where the
// widths of the words before it put it, so a line is painted as wide as it
// was laid out. `picture` gives the image of a reference, a null image for
// a placeholder. The painter is left as it was.
void PaintCellPlan(QPainter &painter, const QRect &clip, const CellPlan &plan, const FontMeasurer &regular,
                   const FontMeasurer &bold, const std::function<QImage(const PictureRef &)> &picture);
