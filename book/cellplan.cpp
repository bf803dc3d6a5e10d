#include "cellplan.h"

#include "booklayout.h"
#include "clipunit.h"
#include "numbers.h"
#include "searchtext.h"

#include <QImage>
#include <QPainter>

namespace {

const QColor PlaceholderFill(235, 235, 235);
const QColor PlaceholderBorder(190, 190, 190);

// The banner of the row's own record: a sub-item's when the row has a
// sub-article code.
PictureRef RecordPicture(const BookRow &row)
{
    int32_t id = 0;
    if (!StrToIntStrict(row[BookCell::Mo], id))
        return {};
    return {Empty(row[BookCell::Sottoart]) ? PictureRef::Voci : PictureRef::SottoVoci, id};
}

// A full-page sponsor: the picture loaded into an image list when its
// index is set, else the record's banner.
PictureRef SponsorPicture(const BookRow &row)
{
    const QByteArray &index = row[BookCell::Prezzo];
    if (index.isEmpty())
        return RecordPicture(row);
    int32_t n = 0;
    if (!StrToIntStrict(index, n))
        return {};
    return {row[BookCell::Voce] == "CAPITOLO" ? PictureRef::Capitoli : PictureRef::SponsorA4, n};
}

class Planner {
public:
    explicit Planner(CellPlan &plan) : m_plan(plan) {}

    void Fill(const QRect &rect, const QColor &colour)
    {
        PaintStep step;
        step.kind = PaintStep::Fill;
        step.rect = rect;
        step.colour = colour;
        m_plan.append(step);
    }
    void Text(int x, int y, const QByteArray &text, bool bold = false, int percent = 100)
    {
        if (text.isEmpty())
            return;
        PaintStep step;
        step.kind = PaintStep::Text;
        step.at = {x, y};
        step.text = text;
        step.bold = bold;
        step.percent = percent;
        m_plan.append(step);
    }
    // A text at y between left and right less `margin` on either side,
    // right-aligned or centred, whole: in a font reduced just enough when
    // it is wider than that. A text that may be `cut` is reduced no further
    // than LeastFigurePercent, and what does not fit there gives way to
    // the ellipsis.
    void Fitted(int left, int right, int margin, int y, const QByteArray &text, const TextMeasurer &measurer,
                bool bold, bool centred, bool cut = false)
    {
        const int room = right - left - 2 * margin;
        int percent = FitPercent(text, room, measurer);
        QByteArray shown = text;
        if (cut && percent < LeastFigurePercent) {
            percent = LeastFigurePercent;
            const TextMeasurer &least = measurer.Reduced(percent);
            // The ellipsis ends in a blank, which the cell's margin stands for.
            shown = AddPuntiniFinali(text, room + least.TextWidth(" "), least);
            shown.chop(1);
        }
        const int width = measurer.Reduced(percent).TextWidth(shown);
        Text(centred ? left + (right - left - width) / 2 : right - margin - width, y, shown, bold, percent);
    }
    void Picture(const QRect &box, PictureRef picture)
    {
        PaintStep step;
        step.kind = PaintStep::Picture;
        step.rect = box;
        step.picture = picture;
        m_plan.append(step);
    }

private:
    CellPlan &m_plan;
};

} // namespace

SearchWords MakeSearchWords(QByteArrayView mark)
{
    SearchWords search;
    QByteArray rest = Upper(mark);
    for (qsizetype blank = rest.indexOf(' '); blank >= 0; blank = rest.indexOf(' ')) {
        search.words.append(rest.left(blank));
        rest = LTrim(QByteArrayView(rest).sliced(blank));
    }
    search.words.append(rest);
    search.matched.fill(false, search.words.size());
    return search;
}

int SearchWord(const SearchWords &search, int k, QByteArrayView Line, QByteArrayView NextLine)
{
    const QList<QByteArray> &words = search.words;
    const int lastWord = int(words.size()) - 1;
    const QByteArray &word = words[k];
    int result = -1;
    int last = lastWord;
    for (int i = 1; i <= Line.size(); ++i) {
        if (!Line.sliced(i - 1).startsWith(word))
            continue;
        QByteArray after = AllTrim(Line.sliced(i - 1 + word.size()));
        if (after.isEmpty()) {
            // The word ends the line: the phrase must go on at the start of
            // the next one.
            if (k != lastWord && !NextLine.isEmpty())
                result = NextLine.startsWith(words[k + 1]) ? i : -1;
            else
                result = i;
            continue;
        }
        if (k == lastWord) {
            result = i;
        } else {
            for (int j = k + 1; j <= lastWord; ++j) {
                if (!Empty(after) && after.startsWith(words[j])) {
                    result = i;
                    last = j;
                    after = LTrim(QByteArrayView(after).sliced(words[j].size()));
                }
            }
            if (last != lastWord && !NextLine.isEmpty() && !NextLine.startsWith(words[last + 1]))
                result = -1;
        }
        if (result != -1)
            break;
    }
    return result;
}

void PlanHighlightLine(CellPlan &plan, SearchWords &search, const QByteArray &line, const QByteArray &nextLine,
                       QPoint at, int lineHeight, const QColor &background, const TextMeasurer &measurer)
{
    Planner p(plan);
    if (search.words.size() == 1 && search.words[0].isEmpty() && !Empty(line)) {
        // A row without hit: its one word, the empty one, matches at the
        // start of any line that is not blank, which gives a strip of one
        // pixel and the line after it.
        p.Fill(QRect(at.x(), at.y(), 1, lineHeight), HighlightColour);
        p.Fill(QRect(at.x(), at.y(), 1, lineHeight), background);
        p.Text(at.x() + 1, at.y(), line);
        return;
    }
    const int count = int(search.words.size());
    const QByteArray next = Upper(nextLine);
    int k = int(search.matched.indexOf(false));
    if (k >= 0 && SearchWord(search, k, Upper(line), next) == -1)
        k = -1;
    if (k < 0) {
        p.Text(at.x(), at.y(), line);
        return;
    }
    int x = at.x();
    const int y = at.y();
    QByteArray rest = line;
    for (int c = k; c < count; ++c) {
        const int pos = SearchWord(search, c, Upper(rest), next);
        if (pos == -1)
            continue;
        const qsizetype length = search.words[c].size();
        const QByteArray before = rest.left(pos - 1);
        const QByteArray match = rest.mid(pos - 1, length);
        rest = rest.mid(pos - 1 + length);
        if (c == count - 1)
            search.matched.fill(false);
        else
            search.matched[c] = true;
        // The blanks between two matched words are highlighted too.
        const int beforeWidth = measurer.TextWidth(before);
        p.Fill(QRect(x, y, beforeWidth + 1, lineHeight), Empty(before) ? HighlightColour : background);
        p.Text(x, y, before);
        x += beforeWidth;
        const int matchWidth = measurer.TextWidth(match);
        p.Fill(QRect(x, y, matchWidth + 1, lineHeight), Empty(match) ? background : HighlightColour);
        p.Text(x, y, match);
        x += matchWidth + 1;
    }
    p.Text(x, y, rest);
}

void PlanRelaxedHighlight(CellPlan &plan, const JustLines &lines, QByteArrayView mark, QByteArrayView options,
                          QPoint at, int lineHeight, const TextMeasurer &measurer)
{
    const SearchOptions compare(options);
    // The lines as the search compares a row, each character with the line
    // and byte it comes from (-1: the blank between lines and around them).
    QByteArray compared;
    QList<QPair<int, int>> from;
    const auto add = [&](char c, int line, int byte) {
        if (compare.Drops(c) || (c == ' ' && compared.endsWith(' ')))
            return;
        compared += compare.Folded(c);
        from.append({line, byte});
    };
    // The lines are stretched with blanks of their own and lose them where
    // they break: a run of blanks counts as one, in the mark as in the lines.
    QByteArray needle;
    for (const char c : Compared({mark}, compare)) {
        if (c != ' ' || !needle.endsWith(' '))
            needle += c;
    }
    add(' ', -1, 0);
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            add(' ', -1, 0);
        for (int j = 0; j < lines[i].size(); ++j)
            add(lines[i][j], i, j);
    }
    add(' ', -1, 0);

    // The bytes each match covers on each line, first to last.
    QList<QList<QPair<int, int>>> covered(lines.size());
    for (qsizetype hit = needle.isEmpty() ? -1 : compared.indexOf(needle); hit >= 0;
         hit = compared.indexOf(needle, hit + needle.size())) {
        QList<QPair<int, int>> span(lines.size(), {-1, -1});
        for (qsizetype k = hit; k < hit + needle.size(); ++k) {
            const auto [line, byte] = from[k];
            if (line < 0 || lines[line][byte] == ' ')
                continue;
            QPair<int, int> &s = span[line];
            s = {s.first < 0 ? byte : std::min(s.first, byte), std::max(s.second, byte)};
        }
        for (int line = 0; line < lines.size(); ++line) {
            if (span[line].first >= 0)
                covered[line].append(span[line]);
        }
    }

    Planner p(plan);
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const int y = at.y() + i * lineHeight;
        for (const auto &[first, last] : std::as_const(covered[i])) {
            const int x = at.x() + measurer.TextWidth(line.first(first));
            p.Fill(QRect(x, y, measurer.TextWidth(line.sliced(first, last + 1 - first)) + 1, lineHeight),
                   HighlightColour);
        }
        p.Text(at.x(), y, line);
    }
}

CellPlan PlanCell(const CellInput &in, const TextMeasurer &measurer, const TextMeasurer &bold)
{
    CellPlan plan;
    Planner p(plan);
    const BookRow &row = *in.cells;
    const QRect &r = in.rect;
    const int W = r.width();
    const int left = r.left(), top = r.top();
    const int right = left + W, bottom = top + r.height();
    const int LH = in.lineHeight;
    const QByteArray &categoria = row[BookCell::Categoria];

    switch (in.col) {
    case 1: // full-page pictures and explanatory text
        if (IsFullPageSponsor(row))
            p.Picture(r, SponsorPicture(row));
        if (IsTextRow(row) && !IsEmptyPageRow(row)) {
            const int m = W / 10 / 2;
            for (int i = 0; i < in.lines.size(); ++i)
                p.Text(left + m, top + i * LH, in.lines[i]);
        }
        break;
    case 2: { // the code, bold at the top right; yellow on a search hit
        if (categoria == "SPONSOR" || IsContinuation(row) || IsTextRow(row))
            break;
        p.Fill(r, Empty(row[3]) ? in.background : HighlightColour);
        p.Fitted(left, right, CellMargin, top, ShownCode(row, in.codificaVoci), bold, true, false, true);
        break;
    }
    case 3: // the description with the search highlight, or a banner
        if (IsInlineBanner(row)) {
            p.Picture(QRect(left, top, W, BannerLines(row) * LH), RecordPicture(row));
        } else if (!Empty(row[BookCell::Voce]) && !IsTextRow(row) && !Empty(row[3]) &&
                   SearchOptions(in.searchOptions).Relaxed()) {
            PlanRelaxedHighlight(plan, in.lines, row[3], in.searchOptions, {left + 3, top}, LH, measurer);
        } else if (!Empty(row[BookCell::Voce]) && !IsTextRow(row)) {
            SearchWords search = MakeSearchWords(row[3]);
            for (int i = 0; i < in.lines.size(); ++i) {
                const QByteArray next = i + 1 < in.lines.size() ? in.lines[i + 1] : QByteArray();
                PlanHighlightLine(plan, search, in.lines[i], next, {left + 3, top + i * LH}, LH, in.background,
                                  measurer);
            }
        }
        break;
    case 4: // the unit, each of its lines centred, the last on the row's last line
        if (categoria == "VOCEPART1" || IsTextRow(row))
            break;
        for (int i = 0; i < in.unit.size(); ++i)
            p.Fitted(left, right, UnitMargin, bottom - int(in.unit.size() - i) * LH, in.unit[i], measurer, false, true,
                     true);
        break;
    case 5: // the price, bold at the right of the last line, or the "web" button
        if (categoria == "VOCEPART1" || IsTextRow(row))
            break;
        if (IsInlineBanner(row)) {
            p.Picture(QRect(left + 1, bottom - BannerButtonHeight, W - 3, BannerButtonHeight),
                      {PictureRef::WebButton, 0});
        } else {
            p.Fitted(left, right, CellMargin, bottom - LH, row[BookCell::Prezzo], bold, true, false);
        }
        break;
    case 6: // the labour share, with a unit or a price only, or the "info" button
        if (categoria == "VOCEPART1" || IsTextRow(row))
            break;
        if (IsInlineBanner(row)) {
            p.Picture(QRect(left + 1, bottom - BannerButtonHeight, W - 4, BannerButtonHeight),
                      {PictureRef::InfoButton, 0});
        } else if (!row[BookCell::Um].isEmpty() || !row[BookCell::Prezzo].isEmpty()) {
            p.Fitted(left, right, CellMargin, bottom - LH, row[BookCell::Mo], measurer, false, false);
        }
        break;
    default:
        break;
    }
    return plan;
}

PainterState::PainterState(QPainter &painter) : m_painter(painter)
{
    m_painter.save();
}

PainterState::~PainterState()
{
    m_painter.restore();
}

void PaintCellPlan(QPainter &painter, const QRect &clip, const CellPlan &plan, const FontMeasurer &regular,
                   const FontMeasurer &bold, const std::function<QImage(const PictureRef &)> &picture)
{
    const PainterState state(painter);
    painter.setClipRect(clip, Qt::IntersectClip);
    for (const PaintStep &step : plan) {
        switch (step.kind) {
        case PaintStep::Fill:
            painter.fillRect(step.rect, step.colour);
            break;
        case PaintStep::Text: {
            const FontMeasurer &full = step.bold ? bold : regular;
            const FontMeasurer &measurer = full.Reduced(step.percent);
            painter.setFont(full.Font());
            const int baseline = step.at.y() + painter.fontMetrics().ascent();
            painter.setFont(measurer.Font());
            painter.setPen(Qt::black);
            int x = step.at.x();
            for (qsizetype at = 0, end = 0; at < step.text.size(); at = end) {
                end = WordEnd(step.text, at);
                const QByteArrayView word = QByteArrayView(step.text).sliced(at, end - at);
                if (word != " ")
                    painter.drawText(QPoint(x, baseline), QString::fromUtf8(word));
                x += measurer.TextWidth(word);
            }
            break;
        }
        case PaintStep::Picture: {
            const QImage image = picture(step.picture);
            if (image.isNull()) {
                painter.fillRect(step.rect, PlaceholderFill);
                painter.setPen(PlaceholderBorder);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(step.rect.adjusted(0, 0, -1, -1));
            } else {
                // Stretched without smoothing on black: transparent pixels
                // stay black.
                painter.fillRect(step.rect, Qt::black);
                painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
                painter.drawImage(step.rect, image);
            }
            break;
        }
        }
    }
}
