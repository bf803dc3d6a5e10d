#pragma once

// Justified layout of item texts: a text broken into lines of a pixel width,
// stretched to the full width with extra blanks between words, and cut to
// the lines that the display settings keep, a cut text ending in "... ".
// Pagination, page filling, drawing and the item copy all call it with the
// same text, width and measurer, so page breaks fall where drawn lines end.

#include <QByteArray>
#include <QByteArrayView>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

// Measures texts in whole pixels. Widths must add up: the width of a text
// is the sum of the widths of its words (see WordEnd), so that a line is as
// wide as the layout counted it and its words are drawn where it put them.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual int TextWidth(QByteArrayView utf8) const = 0;
    // Equal keys measure alike: layouts are shared between measurers with
    // the same key.
    virtual QByteArray FontKey() const = 0;
    // The measurer of the same face at `percent` (1 to 100) of this one's
    // size, for a text drawn smaller to fit its place. It lives as long as
    // this measurer.
    virtual const TextMeasurer &Reduced(int percent) const = 0;
};

// Measures with a font (kerning switched off): a text is as wide as its
// words, each measured on its own and rounded to whole pixels (through a
// cache). A painter that draws each word at the width of the words before
// it draws the text exactly as wide as measured, whatever fractions of a
// pixel the font's advances have.
class FontMeasurer : public TextMeasurer {
public:
    explicit FontMeasurer(const QFont &font);
    int TextWidth(QByteArrayView utf8) const override;
    QByteArray FontKey() const override { return m_key; }
    const FontMeasurer &Reduced(int percent) const override;
    const QFont &Font() const { return m_font; }

private:
    QFont m_font;
    QByteArray m_key;
    QFontMetrics m_metrics;
    mutable QHash<QByteArray, int> m_words;
    mutable std::map<int, std::unique_ptr<FontMeasurer>> m_reduced;
};

// How much of an item's description is shown (the program's settings
// nMostraVoce, nMostraRighe, nMostraRigheCome).
struct ShowSettings {
    int32_t nMostraVoce = 1;
    int32_t nMostraRighe = 0;
    int32_t nMostraRigheCome = 1;
    // The values in force in the shared settings.
    static ShowSettings Current();
    bool operator==(const ShowSettings &) const = default;
};

using JustLines = QList<QByteArray>;

// The end of the word that starts at byte `from`: up to and including its
// first blank (a blank at `from` is a word by itself), or the end of the
// text. The layout builds lines of such words and widths add up over them.
qsizetype WordEnd(QByteArrayView text, qsizetype from);

// The kept lines of Text (and of Text2, laid out after it on a new line).
// nWidth below 10 counts as 10; lAll shows every line whatever the
// settings. Results are memoised, but for texts too long to keep (8 MB and
// more): equal arguments give the cached lines.
// Call from the interface thread only (the memo is not locked).
JustLines JustText(QByteArrayView Text, QByteArrayView Text2, int nWidth, const TextMeasurer &canvas, int nOffset,
                   bool lAll, const ShowSettings &settings = ShowSettings::Current());

// The lines of a layout that the display settings keep in `mode` (1 every
// line, 2 the item's head and the sub-item, 3 limited); start2 is the first
// line of the second text, 0 when there is none. A line cut short ends
// through `ellipsis`.
JustLines KeptLines(const JustLines &lines, qsizetype start2, int mode, int nOffset, const ShowSettings &settings,
                    const std::function<QByteArray(QByteArrayView)> &ellipsis);

// s followed by "... ", s first shortened until the whole fits nWidth.
QByteArray AddPuntiniFinali(QByteArrayView s, int nWidth, const TextMeasurer &canvas);

// Forgets every memoised layout.
void ClearJustTextCache();

// The size, in percent of the measurer's, at which a text is at most nWidth
// wide: 100 when it fits as it is, else the largest size that fits (1 at
// the least). A text drawn at that size is whole and never cut.
int FitPercent(QByteArrayView text, int nWidth, const TextMeasurer &canvas);

// A short text (a unit of measure) on at most maxLines lines at most nWidth
// wide, not stretched: broken at blanks and after a "/", which stays at the
// end of its line. A piece wider than a line stands whole on a line of its
// own, to be drawn smaller to fit (see FitPercent); only a piece longer
// than any unit (over 64 bytes) is cut between characters, at least one
// character a line. Blanks at the ends of lines go. A text that needs more
// lines ends its last line in an ellipsis ("…").
JustLines BreakLines(QByteArrayView text, int nWidth, int maxLines, const TextMeasurer &canvas);

// The width of the widest piece BreakLines makes of a text, the pieces
// longer than any unit (which it cuts) aside: lines as wide hold every
// piece whole.
int WidestPiece(QByteArrayView text, const TextMeasurer &canvas);
