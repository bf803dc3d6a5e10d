#include "justtextext.h"

#include "fixedmeasurer.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const ShowSettings ShowAll{1, 0, 1};
const FixedMeasurer OnePixel; // every character, the blank too, 1 pixel

std::string Show(const JustLines &lines)
{
    std::string s;
    for (const QByteArray &line : lines)
        s += "[" + line.toStdString() + "]";
    return s;
}

// A page of a PDF report at 96 dots an inch, its painter's font the book's.
class ReportPage {
public:
    ReportPage()
    {
        m_pdf.open(QIODevice::WriteOnly);
        m_writer.setResolution(96);
        m_painter.begin(&m_writer);
        m_painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    }
    const ReportCanvas &Canvas() const { return m_canvas; }

private:
    QBuffer m_pdf;
    QPdfWriter m_writer{&m_pdf};
    QPainter m_painter;
    ReportCanvas m_canvas{m_painter};
};

const QByteArray Long = "Scavo di sbancamento eseguito con mezzi meccanici in terreni di qualsiasi natura";
const QByteArray Sub = "compreso il carico sui mezzi di trasporto e lo smaltimento del materiale di risulta "
                       "in discarica autorizzata";

// On the screen's measurer: the longest start of the text that leaves room
// for " [...]", or the whole text when it fits with the mark, laid out with
// the second text as the book lays it out.
TEST(AbstractTest, ScreenCanvas)
{
    const struct {
        QByteArray text;
        QByteArray text2;
        int width;
        const char *expected;
    } cases[] = {
        {"Scavo a mano", "", 20, "[Scavo a mano]"},           // 18 with the mark
        {"Scavo a sezion", "", 20, "[Scavo a sezion]"},       // 20 with the mark
        {"Scavo a sezione", "", 20, "[Scavo a sezion [...]]"}, // fits only without it
        {Long, "", 20, "[Scavo di sbanc [...]]"},
        {Long, "", 30, "[Scavo di sbancamento ese [...]]"},
        {"", "", 20, ""},
        {"", "Sottovoce", 20, "[Sottovoce]"},
        {"   ", "", 20, ""},
        // The second text follows on lines of its own, stretched as the
        // book stretches them.
        {Long, "Sottovoce in due righe di testo", 20, "[Scavo di sbanc [...]][Sottovoce   in   due][righe di testo]"},
        // Characters are never split: "é" and "è" are two bytes each.
        {"Perch\xC3\xA9 \xC3\xA8 cos\xC3\xAC", "", 11, "[Perch [...]]"},
        {"Perch\xC3\xA9 \xC3\xA8 cos\xC3\xAC", "", 12, "[Perch\xC3\xA9 [...]]"},
        {"Perch\xC3\xA9 \xC3\xA8 cos\xC3\xAC", "", 14, "[Perch\xC3\xA9 \xC3\xA8 [...]]"},
        // Not even the mark fits: it is laid out alone, its blank dropped.
        {Long, "", 5, "[[...]]"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Show(UfcSempliceDeduzioneLogica(c.text, c.text2, c.width, OnePixel, 7, ShowAll)), c.expected)
            << c.text.constData() << " at " << c.width;
    }
}

// The kept start of the text is the longest that fits with the mark: one
// character more would not.
void ExpectLongestStart(const QByteArray &line, const QByteArray &text, int width, const ReportCanvas &canvas)
{
    ASSERT_TRUE(line.endsWith(" [...]")) << line.constData();
    const QByteArray kept = line.chopped(6);
    ASSERT_TRUE(text.startsWith(kept)) << line.constData();
    EXPECT_LE(canvas.TextWidth(line), width) << line.constData();
    qsizetype next = kept.size() + 1;
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
        ++next;
    EXPECT_GT(canvas.TextWidth(text.first(next) + " [...]"), width) << line.constData();
}

// On the report canvas: the same abstract, measured in fractions of a
// pixel, its lines and those of the second text left-aligned: no blank is
// added between words, however short the line.
TEST(AbstractTest, ReportCanvas)
{
    const ReportPage page;
    const ReportCanvas &canvas = page.Canvas();
    const QByteArray mano = "Scavo a mano";
    const int manoWidth = int(std::ceil(canvas.TextWidth(mano + " [...]")));

    EXPECT_EQ(Show(UfcSempliceDeduzioneLogicaExt(mano, "", manoWidth, canvas, 0, ShowAll)), "[Scavo a mano]");
    EXPECT_EQ(Show(UfcSempliceDeduzioneLogicaExt(mano, "", manoWidth - 1, canvas, 0, ShowAll)),
              "[Scavo a man [...]]");
    EXPECT_EQ(Show(UfcSempliceDeduzioneLogicaExt("", "", 200, canvas, 0, ShowAll)), "");
    EXPECT_EQ(Show(UfcSempliceDeduzioneLogicaExt("", "Sottovoce", 200, canvas, 0, ShowAll)), "[Sottovoce]");

    for (const int width : {60, 150, 233, 400}) {
        SCOPED_TRACE(width);
        const JustLines alone = UfcSempliceDeduzioneLogicaExt(Long, "", width, canvas, 0, ShowAll);
        ASSERT_EQ(alone.size(), 1) << Show(alone);
        ExpectLongestStart(alone[0], Long, width, canvas);

        const JustLines withSub = UfcSempliceDeduzioneLogicaExt(Long, Sub, width, canvas, 0, ShowAll);
        ASSERT_GT(withSub.size(), 2) << Show(withSub);
        EXPECT_EQ(withSub[0], alone[0]);
        // Not one blank added: the lines hold the second text's words, a
        // word cut at a line's end going on at the next line's start.
        const JustLines subLines = withSub.mid(1);
        QByteArray words;
        for (const QByteArray &line : subLines) {
            EXPECT_LE(canvas.TextWidth(line), width) << line.constData();
            EXPECT_FALSE(line.contains("  ")) << line.constData();
            words += line + (Sub.mid(words.size() + line.size(), 1) == " " ? " " : "");
        }
        EXPECT_EQ(words.trimmed(), Sub) << Show(withSub);
    }
}

// The report's layout builds its lines as the book's does, cuts words
// wider than the line and keeps the lines the settings allow, ending a cut
// one in its own "... " that fits the width on the report canvas.
TEST(JustTextExtTest, BuildsLeftAlignedLinesAndKeepsWhatTheSettingsAllow)
{
    const ReportPage page;
    const ReportCanvas &canvas = page.Canvas();
    const auto width = [&](QByteArrayView text) { return int(std::ceil(canvas.TextWidth(text))); };

    // Whole words while they fit, never stretched.
    const int w = width("Scavo di sbancamento ");
    EXPECT_EQ(Show(JustTextExt("Scavo di sbancamento eseguito a mano", "", w, canvas, 0, false, ShowAll)),
              "[Scavo di sbancamento][eseguito a mano]");
    // The first word fits and the second does not: the second is cut where
    // the width runs out.
    const int wordW = width("Scavo sbanc");
    EXPECT_EQ(Show(JustTextExt("Scavo sbancamento", "", wordW, canvas, 0, false, ShowAll)),
              "[Scavo sbanc][amento]");
    // A word wider than the line gives pieces that fill successive lines.
    const QByteArray word = "Precipitevolissimevolmente";
    const JustLines pieces = JustTextExt(word, "", width("Precipi"), canvas, 0, false, ShowAll);
    EXPECT_EQ(pieces.join(), word);
    for (const QByteArray &piece : pieces) {
        EXPECT_LE(canvas.TextWidth(piece), width("Precipi")) << piece.constData();
        EXPECT_FALSE(piece.contains(' ')) << piece.constData();
    }
    EXPECT_GT(pieces.size(), 3);
    // A character wider than the line stays on a line of its own.
    EXPECT_EQ(Show(JustTextExt("MW", "", 4, canvas, 0, false, ShowAll)), "[M][W]");

    // The settings' choice of lines, on a text of ten words a line each
    // (digits are all as wide, so not one character of the next word fits
    // after a word and its blank).
    QByteArray ten;
    for (int i = 1; i <= 10; ++i)
        ten += (i > 1 ? " riga" : "riga") + QByteArray::number(i).rightJustified(5, '0');
    const int one = width("riga00001 ");
    const struct {
        ShowSettings settings;
        QByteArray text2;
        bool lAll;
        const char *expected;
    } choices[] = {
        {ShowAll, "", false,
         "[riga00001][riga00002][riga00003][riga00004][riga00005][riga00006][riga00007][riga00008][riga00009]"
         "[riga00010]"},
        {{3, 4, 1}, "", false, "[riga00001][riga00002][riga00003][riga000... ]"},
        {{3, 4, 2}, "", false, "[riga00001][riga00002][riga000... ][riga00010]"},
        {{3, 10, 1}, "", false,
         "[riga00001][riga00002][riga00003][riga00004][riga00005][riga00006][riga00007][riga00008][riga00009]"
         "[riga00010]"},
        {{3, 4, 1}, "", true,
         "[riga00001][riga00002][riga00003][riga00004][riga00005][riga00006][riga00007][riga00008][riga00009]"
         "[riga00010]"},
        {{3, 0, 1}, "", false, ""},
        {{2, 4, 1}, "sub voce", false, "[riga00001][riga000... ][sub voce]"},
    };
    for (const auto &c : choices) {
        const JustLines lines = JustTextExt(ten, c.text2, one, canvas, 0, c.lAll, c.settings);
        EXPECT_EQ(Show(lines), c.expected) << c.settings.nMostraVoce << c.settings.nMostraRighe
                                           << c.settings.nMostraRigheCome << c.lAll;
        for (const QByteArray &line : lines)
            EXPECT_LE(canvas.TextWidth(line), one) << line.constData();
    }
}

// The report's ellipsis shortens its line until line and ellipsis fit,
// measured on the report canvas.
TEST(JustTextExtTest, EllipsisFitsTheWidthOnTheReportCanvas)
{
    const ReportPage page;
    const ReportCanvas &canvas = page.Canvas();
    const QByteArray line = "Scavo di sbancamento";
    for (const int width : {0, 20, 60, 100, 1000}) {
        const QByteArray cut = AddPuntiniFinali(line, width, canvas);
        ASSERT_TRUE(cut.endsWith("... ")) << width;
        const QByteArray kept = cut.chopped(4);
        EXPECT_TRUE(line.startsWith(kept)) << width;
        if (!kept.isEmpty()) {
            EXPECT_LE(canvas.TextWidth(cut), width) << cut.constData();
        }
        if (kept.size() < line.size()) {
            EXPECT_GT(canvas.TextWidth(line.first(kept.size() + 1) + "... "), width) << cut.constData();
        }
    }
}

} // namespace
