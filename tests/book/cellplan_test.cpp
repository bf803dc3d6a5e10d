#include "cellplan.h"
#include "clipunit.h"
#include "fixedmeasurer.h"
#include "qtprint.h"
#include "searchtext.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Regular characters are 5 pixels wide, bold ones 6; lines 10 high.
const FixedMeasurer Regular(5);
const FixedMeasurer Bold(6);
constexpr int LH = 10;
const QColor Background(217, 231, 242);

// A step as text: "fill bg 3,0 61x10", "text 3,0 'abc'", "bold 37,0 'A.01'",
// "bold 4,0 'A.01' 66%" (drawn smaller), "picture voci:17 100,0 200x40".
QString Describe(const PaintStep &step)
{
    const QRect &r = step.rect;
    const QString box = QStringLiteral("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
    switch (step.kind) {
    case PaintStep::Fill:
        return QStringLiteral("fill %1 %2")
            .arg(step.colour == HighlightColour ? "yellow" : step.colour == Background ? "bg" : step.colour.name())
            .arg(box);
    case PaintStep::Text:
        return QStringLiteral("%1 %2,%3 '%4'%5")
            .arg(step.bold ? "bold" : "text")
            .arg(step.at.x())
            .arg(step.at.y())
            .arg(QString::fromUtf8(step.text))
            .arg(step.percent < 100 ? QStringLiteral(" %1%").arg(step.percent) : QString());
    case PaintStep::Picture: {
        static const char *const sources[] = {"placeholder", "capitoli", "sponsora4", "voci",
                                              "sottovoci",   "web",      "info"};
        return QStringLiteral("picture %1:%2 %3").arg(sources[step.picture.source]).arg(step.picture.index).arg(box);
    }
    }
    return {};
}

QStringList Describe(const CellPlan &plan)
{
    QStringList steps;
    for (const PaintStep &step : plan)
        steps.append(Describe(step));
    return steps;
}

// The highlight steps of a description's lines drawn from (3, 0).
QStringList Highlight(const QByteArray &mark, const JustLines &lines)
{
    CellPlan plan;
    SearchWords search = MakeSearchWords(mark);
    for (int i = 0; i < lines.size(); ++i)
        PlanHighlightLine(plan, search, lines[i], i + 1 < lines.size() ? lines[i + 1] : QByteArray(), {3, i * LH},
                          LH, Background, Regular);
    return Describe(plan);
}

BookRow ItemRow()
{
    BookRow row;
    row[BookCell::Categoria] = "A";
    row[BookCell::Articolo] = "A.01";
    row[BookCell::Voce] = "Sabbia di fiume";
    row[BookCell::Um] = "m3";
    row[BookCell::Prezzo] = "1.234,00";
    row[BookCell::Mo] = "12,50";
    row[BookCell::Manufatto] = "001";
    row[BookCell::Tipo] = "0";
    return row;
}

// The item columns of a row 30 high: Voce 64 wide from 0, the description
// 200 from 64, U.M. 64 from 264, Prezzo 64 from 328, % MO 40 from 392.
// The unit is on one line unless `unit` says otherwise.
QStringList Cell(const BookRow &row, int col, int codificaVoci = 0, const JustLines &lines = {},
                 const std::optional<JustLines> &unit = {})
{
    static const QRect rects[] = {{}, {}, {0, 0, 64, 30}, {64, 0, 200, 30}, {264, 0, 64, 30},
                                  {328, 0, 64, 30}, {392, 0, 40, 30}};
    CellInput in;
    in.cells = &row;
    in.col = col;
    in.rect = rects[col];
    in.lines = lines;
    in.unit = unit.value_or(row[BookCell::Um].isEmpty() ? JustLines() : JustLines{row[BookCell::Um]});
    in.lineHeight = LH;
    in.codificaVoci = codificaVoci;
    in.background = Background;
    return Describe(PlanCell(in, Regular, Bold));
}

TEST(SearchWordTest, WordsAreTheMarkInUpperCaseSplitAtBlanks)
{
    const struct {
        QByteArray mark;
        QList<QByteArray> words;
    } cases[] = {
        {"", {""}},
        {"sabbia", {"SABBIA"}},
        {"posa  in opera", {"POSA", "IN", "OPERA"}},
        {" sabbia ", {"", "SABBIA", ""}}, // a whole-word search text
        {"città", {"CITTà"}},             // only a to z change
    };
    for (const auto &c : cases) {
        const SearchWords search = MakeSearchWords(c.mark);
        EXPECT_EQ(search.words, c.words) << c.mark.toStdString();
        EXPECT_EQ(search.matched, QList<bool>(c.words.size(), false));
    }
}

TEST(SearchWordTest, PositionOfAMatchThatCounts)
{
    const struct {
        QByteArray mark;
        int k;
        QByteArray line, next;
        int expected;
    } cases[] = {
        {"", 0, "ANY TEXT", "", 1},          // the empty word of a row without hit
        {"", 0, "", "", -1},                 // an empty line has no position
        {"AB", 0, "XX AB YY", "", 4},
        {"AB", 0, "XX YY", "", -1},
        {"AB CD", 0, "XX AB", "CD ZZ", 4},   // the phrase goes on at the next line
        {"AB CD", 0, "XX AB", "ZZ CD", -1},  // it does not
        {"AB CD", 0, "XX AB", "", 4},        // the cell's last line
        {"AB CD", 0, "XX AB ZZ", "", -1},    // other text follows the first word
        {"AB CD", 0, "XX AB   CD YY", "", 4},
        {"AB CD", 0, "AB ZZ AB CD", "", 7},  // the first occurrence does not count
        {"AB CD", 1, "CD YY", "", 1},
        {"AB CD EF", 0, "XX AB CD", "EF ZZ", 4},
        {"AB CD EF", 0, "XX AB CD", "ZZ", -1},
        {"AB CD EF", 0, "AB EF", "", 1},     // a following word that differs is passed over
        {"AB", 0, "XXAB", "", 3},            // also inside a longer word
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SearchWord(MakeSearchWords(c.mark), c.k, c.line, c.next), c.expected)
            << c.mark.toStdString() << " / " << c.line.toStdString() << " / " << c.next.toStdString();
    }
}

TEST(HighlightTest, LineOfARowWithoutHitStartsAfterAOnePixelStrip)
{
    EXPECT_EQ(Highlight("", {"Sabbia di", "fiume"}),
              (QStringList{"fill yellow 3,0 1x10", "fill bg 3,0 1x10", "text 4,0 'Sabbia di'",
                           "fill yellow 3,10 1x10", "fill bg 3,10 1x10", "text 4,10 'fiume'"}));
}

TEST(HighlightTest, LinesOfAHitRowWithoutMatchStartAtTheMargin)
{
    EXPECT_EQ(Highlight("ghiaia", {"Sabbia di", "fiume"}), (QStringList{"text 3,0 'Sabbia di'", "text 3,10 'fiume'"}));
}

TEST(HighlightTest, OneWordInTheMiddleOfALine)
{
    // "Sabbia di " is 50 pixels, "fiume" 25.
    EXPECT_EQ(Highlight("FIUME", {"Sabbia di fiume lavata"}),
              (QStringList{"fill bg 3,0 51x10", "text 3,0 'Sabbia di '", "fill yellow 53,0 26x10",
                           "text 53,0 'fiume'", "text 79,0 ' lavata'"}));
}

TEST(HighlightTest, PhraseCutByTheLineEndGoesOnAtTheNextLine)
{
    EXPECT_EQ(Highlight("posa in opera", {"Fornitura e posa in", "opera di tubi", "posa di"}),
              (QStringList{// "Fornitura e " then "posa", the blank and "in" in yellow
                           "fill bg 3,0 61x10", "text 3,0 'Fornitura e '", "fill yellow 63,0 21x10",
                           "text 63,0 'posa'", "fill yellow 84,0 6x10", "text 84,0 ' '", "fill yellow 89,0 11x10",
                           "text 89,0 'in'",
                           // "opera" from the start of the next line
                           "fill yellow 3,10 1x10", "fill yellow 3,10 26x10", "text 3,10 'opera'",
                           "text 29,10 ' di tubi'",
                           // the phrase starts again: the first word alone does not count
                           "text 3,20 'posa di'"}));
}

TEST(HighlightTest, TwoWordsAreNotHighlightedWhenTheSecondDoesNotFollow)
{
    // The next line does not begin with the second word.
    EXPECT_EQ(Highlight("posa in", {"Fornitura e posa", "di tubi"}),
              (QStringList{"text 3,0 'Fornitura e posa'", "text 3,10 'di tubi'"}));
    // Other text follows the first word on its line.
    EXPECT_EQ(Highlight("posa in", {"posa di tubi"}), (QStringList{"text 3,0 'posa di tubi'"}));
}

// Where the search took blanks or signs out of the comparison, its mark
// (the text as compared) is found in the lines compared the same way, and
// what a match covers is highlighted, across a line's end too.
TEST(HighlightTest, AHitWithoutBlanksOrSignsHighlightsTheWordsItCovers)
{
    struct Case {
        const char *mark, *options;
        JustLines lines;
        QStringList steps;
    };
    const Case cases[] = {
        // "Demolizione di " is 75 pixels, "muro  di" 40.
        {"MURODI", "0001", {"Demolizione di muro  di mattoni"},
         {"fill yellow 78,0 41x10", "text 3,0 'Demolizione di muro  di mattoni'"}},
        // The blank between the lines is no blank to the search.
        {"MURODI", "0001", {"Demolizione di muro", "di mattoni"},
         {"fill yellow 78,0 21x10", "text 3,0 'Demolizione di muro'", "fill yellow 3,10 11x10",
          "text 3,10 'di mattoni'"}},
        // A code typed with its points, and found without them ("tipo " is
        // 25 pixels, "01A01.002" 45); the row's text in lower case.
        {"01A01", "0010", {"tipo 01A01.002"}, {"fill yellow 28,0 26x10", "text 3,0 'tipo 01A01.002'"}},
        {"01A01", "0010", {"tipo 01.a01.002"}, {"fill yellow 28,0 31x10", "text 3,0 'tipo 01.a01.002'"}},
        // Whole words with signs left out: the blanks around the word are
        // not highlighted; a longer word holding it is not a match.
        {" ARMATO ", "0110", {"cls armato, e armatore"}, {"fill yellow 23,0 31x10", "text 3,0 'cls armato, e armatore'"}},
        // Two matches in a line.
        {"AB", "0001", {"a b x ab"}, {"fill yellow 3,0 16x10", "fill yellow 33,0 11x10", "text 3,0 'a b x ab'"}},
        // No match: the line as it is.
        {"ZEBRA", "0001", {"muro di mattoni"}, {"text 3,0 'muro di mattoni'"}},
    };
    for (const Case &c : cases) {
        CellPlan plan;
        PlanRelaxedHighlight(plan, c.lines, c.mark, c.options, {3, 0}, LH, Regular);
        EXPECT_EQ(Describe(plan), c.steps) << c.mark << " " << c.options;
    }
    // The description cell of a hit row takes this way under those options
    // only.
    CellInput in;
    BookRow row = ItemRow();
    row[3] = "SABBIADI";
    in.cells = &row;
    in.col = 3;
    in.rect = {64, 0, 200, 30};
    in.lines = {"Sabbia di", "fiume"};
    in.lineHeight = LH;
    in.background = Background;
    in.searchOptions = "0001";
    EXPECT_EQ(Describe(PlanCell(in, Regular, Bold)),
              (QStringList{"fill yellow 67,0 46x10", "text 67,0 'Sabbia di'", "text 67,10 'fiume'"}));
}

// What the yellow fills of a description drawn from (3, 0) cover, line by
// line: the runs of characters under yellow.
QList<QStringList> Highlighted(const CellPlan &plan, const JustLines &lines)
{
    QList<QList<bool>> yellow;
    for (const QByteArray &line : lines)
        yellow.append(QList<bool>(line.size(), false));
    for (const PaintStep &step : plan) {
        if (step.kind != PaintStep::Fill || step.colour != HighlightColour)
            continue;
        const int first = (step.rect.left() - 3) / 5, count = (step.rect.width() - 1) / 5;
        for (int i = first; i < first + count; ++i)
            yellow[step.rect.top() / LH][i] = true;
    }
    QList<QStringList> runs(lines.size());
    for (int l = 0; l < lines.size(); ++l) {
        for (int i = 0; i < lines[l].size(); ++i) {
            if (!yellow[l][i])
                continue;
            int end = i;
            while (end < lines[l].size() && yellow[l][end])
                ++end;
            runs[l].append(QString::fromUtf8(lines[l].mid(i, end - i)));
            i = end;
        }
    }
    return runs;
}

// A hit is highlighted where the search matched it, whatever the options:
// the row's text, "Sensore con uscite programmabili , guadagno regolabile",
// stretched over two lines, sought as a reader would type it under each
// option string; two blanks left by a sign that the search drops included.
TEST(HighlightTest, AHitIsHighlightedUnderEveryOption)
{
    const QByteArray text = "Sensore con uscite programmabili , guadagno regolabile";
    const JustLines lines = {"Sensore  con  uscite  programmabili  ,", "guadagno  regolabile"};
    const QList<QStringList> withSign = {{"programmabili  ,"}, {"guadagno"}};
    const QList<QStringList> withoutSign = {{"programmabili"}, {"guadagno"}};
    struct Case {
        const char *options, *sought;
        QList<QStringList> shown;
    };
    const Case cases[] = {
        {"0000", "programmabili , guadagno", withSign},   {"1000", "programmabili , guadagno", withSign},
        {"0100", "programmabili , guadagno", withSign},   {"1100", "programmabili , guadagno", withSign},
        {"0010", "programmabili  guadagno", withoutSign}, {"1010", "programmabili  guadagno", withoutSign},
        {"0110", "programmabili  guadagno", withoutSign}, {"1110", "programmabili  guadagno", withoutSign},
        {"0001", "programmabili,guadagno", withSign},     {"1001", "programmabili ,guadagno", withSign},
        {"0101", "programmabili , guadagno", withSign},   {"1101", "programmabili, guadagno", withSign},
        {"0011", "programmabili guadagno", withoutSign},  {"1011", "programmabiliguadagno", withoutSign},
        {"0111", "programmabili  guadagno", withoutSign}, {"1111", "programmabili guadagno", withoutSign},
    };
    for (const Case &c : cases) {
        const SearchOptions options(c.options);
        // The search finds the row so.
        ASSERT_GT(At(Needle(c.sought, options), Compared({" ", text, " "}, options)), 0) << c.options;
        BookRow row = ItemRow();
        row[BookCell::Voce] = text;
        row[3] = Needle(c.sought, options);
        CellInput in;
        in.cells = &row;
        in.col = 3;
        in.rect = {0, 0, 400, 2 * LH};
        in.lines = lines;
        in.lineHeight = LH;
        in.background = Background;
        in.searchOptions = c.options;
        EXPECT_EQ(Highlighted(PlanCell(in, Regular, Bold), lines), c.shown) << c.options << " '" << c.sought << "'";
    }
}

TEST(CellPlanTest, ItemRow)
{
    const BookRow row = ItemRow();
    EXPECT_EQ(Cell(row, 2), (QStringList{"fill bg 0,0 64x30", "bold 37,0 'A.01'"}));
    EXPECT_EQ(Cell(row, 3, 0, {"Sabbia di", "fiume"}),
              (QStringList{"fill yellow 67,0 1x10", "fill bg 67,0 1x10", "text 68,0 'Sabbia di'",
                           "fill yellow 67,10 1x10", "fill bg 67,10 1x10", "text 68,10 'fiume'"}));
    EXPECT_EQ(Cell(row, 4), (QStringList{"text 291,20 'm3'"}));       // centred on the last line
    EXPECT_EQ(Cell(row, 5), (QStringList{"bold 341,20 '1.234,00'"})); // 328 + 64 - 3 - 48
    EXPECT_EQ(Cell(row, 6), (QStringList{"text 404,20 '12,50'"}));    // 392 + 40 - 3 - 25
}

TEST(CellPlanTest, TextsWiderThanTheirCellsAreDrawnWholeAndSmaller)
{
    // Each reduced to the largest size at which it fits inside the cell's
    // margins: 3 pixels for a code, a price or a share, 2 for a unit. A
    // code or a unit goes no smaller than 80% (bold characters 4 pixels
    // wide, regular ones 4): there it is cut and ends in the ellipsis,
    // while a price or a share is always drawn whole.
    struct Case {
        const char *what;
        int cell;
        QByteArray text;
        int col;
        QString expected;
    } cases[] = {
        {"a joined code, 72 pixels in 58: 4-pixel characters", BookCell::Articolo, "04.01.001+04", 2,
         "bold 13,0 '04.01.001+04' 83%"},
        {"a joined code, 114 pixels in 58: cut", BookCell::Articolo, "04.01.001+04.01.001", 2,
         "bold 5,0 '04.01.001+0...' 80%"},
        {"a price, 84 pixels in 58", BookCell::Prezzo, "123.456.789,00", 5, "bold 333,20 '123.456.789,00' 83%"},
        {"a price, 108 pixels in 58: whole all the same", BookCell::Prezzo, "123.456.789.012,00", 5,
         "bold 335,20 '123.456.789.012,00' 66%"},
        {"a share one pixel too wide", BookCell::Mo, "100,000", 6, "text 401,20 '100,000' 99%"},
        {"a unit without a break, centred", BookCell::Um, "mmmmmmmmmmmmm", 4, "text 270,20 'mmmmmmmmmmmmm' 99%"},
        {"a unit of 64 characters without a break: cut", BookCell::Um, QByteArray(64, 'q'), 4,
         "text 266,20 'qqqqqqqqqqqq...' 80%"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        BookRow row = ItemRow();
        row[c.cell] = c.text;
        const QStringList steps = Cell(row, c.col);
        EXPECT_EQ(steps.value(steps.size() - 1), c.expected);
    }
}

// A page too narrow for its columns can leave a cell narrower than its
// margins: its text, or its lack of one, is planned all the same.
TEST(CellPlanTest, CellsNarrowerThanTheirMargins)
{
    BookRow empty = ItemRow();
    empty[BookCell::Articolo] = empty[BookCell::Mo] = "";
    empty[BookCell::Prezzo] = " "; // a unit with a blank price: the share is still planned
    for (int width = 0; width <= 7; ++width) {
        for (const int col : {2, 4, 5, 6}) {
            SCOPED_TRACE(testing::Message() << "column " << col << ", " << width << " pixels");
            CellInput in;
            in.col = col;
            in.rect = {100, 0, width, 30};
            in.lineHeight = LH;
            in.background = Background;
            const BookRow full = ItemRow();
            in.cells = &full;
            in.unit = {full[BookCell::Um]};
            const CellPlan texts = PlanCell(in, Regular, Bold);
            const auto text = std::find_if(texts.begin(), texts.end(),
                                           [](const PaintStep &step) { return step.kind == PaintStep::Text; });
            ASSERT_NE(text, texts.end());
            EXPECT_GE(text->percent, 1);
            in.cells = &empty;
            in.unit = {""};
            for (const PaintStep &step : PlanCell(in, Regular, Bold))
                EXPECT_TRUE(step.kind != PaintStep::Text || Empty(step.text)) << Describe(step).toStdString();
        }
    }
}

TEST(CellPlanTest, UnitOnSeveralLinesEndsOnTheLastLine)
{
    BookRow row = ItemRow();
    row[BookCell::Um] = "lavoratore/ anno";
    // Each line centred in the column 64 wide from 264; the row is 3 lines.
    EXPECT_EQ(Cell(row, 4, 0, {}, JustLines{"lavoratore/", "anno"}),
              (QStringList{"text 268,10 'lavoratore/'", "text 286,20 'anno'"}));
    EXPECT_TRUE(Cell(row, 4, 0, {}, JustLines{}).isEmpty());
}

TEST(CellPlanTest, RowThatMatchedTheSearch)
{
    BookRow row = ItemRow();
    row[3] = "FIUME";
    EXPECT_EQ(Cell(row, 2), (QStringList{"fill yellow 0,0 64x30", "bold 37,0 'A.01'"}));
    EXPECT_EQ(Cell(row, 3, 0, {"Sabbia di", "fiume"}),
              (QStringList{"text 67,0 'Sabbia di'", "fill yellow 67,10 1x10", "fill yellow 67,10 26x10",
                           "text 67,10 'fiume'"}));
}

TEST(CellPlanTest, SubItemShowsItsSubArticleCode)
{
    BookRow row = ItemRow();
    row[BookCell::Sottoart] = "b";
    row[BookCell::Bracket] = "B.12";
    EXPECT_EQ(Cell(row, 2, 1), (QStringList{"fill bg 0,0 64x30", "bold 55,0 'b'"}));
}

TEST(CellPlanTest, BracketCodeWithCodificaVoci)
{
    BookRow row = ItemRow();
    row[BookCell::Bracket] = "B.12.5";
    EXPECT_EQ(Cell(row, 2, 1), (QStringList{"fill bg 0,0 64x30", "bold 25,0 'B.12.5'"}));
    EXPECT_EQ(Cell(row, 2, 0), (QStringList{"fill bg 0,0 64x30", "bold 37,0 'A.01'"}));
    row[BookCell::Bracket] = "  ";
    EXPECT_EQ(Cell(row, 2, 1), (QStringList{"fill bg 0,0 64x30", "bold 37,0 'A.01'"}));
}

TEST(CellPlanTest, SplitItemParts)
{
    BookRow first = ItemRow();
    first[BookCell::Categoria] = "VOCEPART1";
    EXPECT_EQ(Cell(first, 2), (QStringList{"fill bg 0,0 64x30", "bold 37,0 'A.01'"}));
    for (int col : {4, 5, 6})
        EXPECT_TRUE(Cell(first, col).isEmpty()) << col;

    BookRow continuation = ItemRow();
    continuation[BookCell::Categoria] = "VOCEPART2";
    EXPECT_TRUE(Cell(continuation, 2).isEmpty());
    EXPECT_EQ(Cell(continuation, 4), (QStringList{"text 291,20 'm3'"}));
    EXPECT_EQ(Cell(continuation, 5), (QStringList{"bold 341,20 '1.234,00'"}));
    EXPECT_EQ(Cell(continuation, 6), (QStringList{"text 404,20 '12,50'"}));

    // The rest of a row kept from the page before a load, which goes on
    // over the next page: neither its code nor its figures.
    BookRow keptRest = first;
    keptRest[BookCell::Rest] = "1";
    for (int col : {2, 4, 5, 6})
        EXPECT_TRUE(Cell(keptRest, col).isEmpty()) << col;
}

TEST(CellPlanTest, LabourShareOnlyWithAUnitOrAPrice)
{
    BookRow row = ItemRow();
    row[BookCell::Um].clear();
    EXPECT_EQ(Cell(row, 6), (QStringList{"text 404,20 '12,50'"}));
    row[BookCell::Prezzo].clear();
    EXPECT_TRUE(Cell(row, 6).isEmpty());
}

TEST(CellPlanTest, IndexEntryShowsItsCodeAndTitle)
{
    BookRow row;
    row[BookCell::Articolo] = "002";
    row[BookCell::Voce] = "OPERE MURARIE";
    row[BookCell::Tipo] = "1";
    EXPECT_EQ(Cell(row, 2), (QStringList{"fill bg 0,0 64x30", "bold 43,0 '002'"}));
    EXPECT_EQ(Cell(row, 3, 0, {"OPERE MURARIE"}),
              (QStringList{"fill yellow 67,0 1x10", "fill bg 67,0 1x10", "text 68,0 'OPERE MURARIE'"}));
    for (int col : {4, 5, 6})
        EXPECT_TRUE(Cell(row, col).isEmpty()) << col;
}

TEST(CellPlanTest, InlineBannerWithItsButtons)
{
    BookRow row;
    row[BookCell::Categoria] = "SPONSOR";
    row[BookCell::Articolo] = "S2";
    row[BookCell::Voce] = "URL=www.example.com";
    row[BookCell::Mo] = "17";
    row[BookCell::Tipo] = "4";
    EXPECT_TRUE(Cell(row, 2).isEmpty());
    EXPECT_EQ(Cell(row, 3), (QStringList{"picture voci:17 64,0 200x40"})); // 4 lines, whatever the row
    EXPECT_TRUE(Cell(row, 4).isEmpty());
    // The buttons fill the last 30 pixels of Prezzo and % MO.
    EXPECT_EQ(Cell(row, 5), (QStringList{"picture web:0 329,0 61x30"}));
    EXPECT_EQ(Cell(row, 6), (QStringList{"picture info:0 393,0 36x30"}));

    row[BookCell::Articolo] = "S1 ";
    row[BookCell::Sottoart] = "c";
    EXPECT_EQ(Cell(row, 3), (QStringList{"picture sottovoci:17 64,0 200x20"}));
    row[BookCell::Articolo] = "S3";
    row[BookCell::Mo] = "x";
    EXPECT_EQ(Cell(row, 3), (QStringList{"picture placeholder:0 64,0 200x80"}));
}

TEST(CellPlanTest, FullPageSponsorPicture)
{
    const auto plan = [](const QByteArray &voce, const QByteArray &index, const QByteArray &sottoart,
                         const QByteArray &id) {
        BookRow row;
        row[BookCell::Categoria] = "SPONSOR";
        row[BookCell::Articolo] = "S4";
        row[BookCell::Sottoart] = sottoart;
        row[BookCell::Voce] = voce;
        row[BookCell::Prezzo] = index;
        row[BookCell::Mo] = id;
        CellInput in;
        in.cells = &row;
        in.col = 1;
        in.rect = {0, 30, 400, 600};
        in.lineHeight = LH;
        return Describe(PlanCell(in, Regular, Bold));
    };
    EXPECT_EQ(plan("CAPITOLO", "2", "", ""), (QStringList{"picture capitoli:2 0,30 400x600"}));
    EXPECT_EQ(plan("URL=x", "0", "", "9"), (QStringList{"picture sponsora4:0 0,30 400x600"}));
    EXPECT_EQ(plan("URL=x", "", "", "9"), (QStringList{"picture voci:9 0,30 400x600"}));
    EXPECT_EQ(plan("URL=x", "", "a", "9"), (QStringList{"picture sottovoci:9 0,30 400x600"}));
    EXPECT_EQ(plan("URL=x", "", "", ""), (QStringList{"picture placeholder:0 0,30 400x600"}));
}

TEST(CellPlanTest, ExplanatoryTextAcrossThePage)
{
    BookRow row;
    row[BookCell::Um] = "TESTO";
    row[BookCell::Voce] = "Le voci comprendono";
    CellInput in;
    in.cells = &row;
    in.col = 1;
    in.rect = {0, 40, 400, 20};
    in.lines = {"Le voci", "comprendono"};
    in.lineHeight = LH;
    // Margin 40, of which half on the left.
    EXPECT_EQ(Describe(PlanCell(in, Regular, Bold)), (QStringList{"text 20,40 'Le voci'", "text 20,50 'comprendono'"}));
    for (int col = 2; col <= 6; ++col) {
        in.col = col;
        EXPECT_TRUE(PlanCell(in, Regular, Bold).isEmpty()) << col;
    }

    row[BookCell::Voce] = "PAGINA VUOTA";
    in.col = 1;
    in.lines = {"PAGINA VUOTA"};
    EXPECT_TRUE(PlanCell(in, Regular, Bold).isEmpty());
}

} // namespace
