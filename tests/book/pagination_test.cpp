#include "booklayout.h"
#include "fixedmeasurer.h"
#include "pagination.h"
#include "qtprint.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Pages 200 wide hold items 118 wide and text rows 180 wide; one pixel a
// character, lines 10 high.
constexpr int W = 200;
constexpr int LineH = 10;
const PageColumns Shares = ShareColumns(W);

PageGeometry Lines(int linesPerPage)
{
    PageGeometry g;
    g.columns = Shares;
    g.height = 35 + linesPerPage * LineH;
    g.lineHeight = LineH;
    g.settings = {1, 0, 1};
    return g;
}

// An item of n lines: each word fills a line of the item width.
BookRow Item(int lines, const QByteArray &code = "1")
{
    BookRow row;
    row[BookCell::Articolo] = code;
    row[BookCell::Tipo] = "0";
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += QByteArray(ItemTextWidth(Shares) - 1, char('a' + i % 26)) + ' ';
    row[BookCell::Voce] = text;
    return row;
}

// An item of n lines whose unit takes three lines of the U.M. column (8
// pixels inside): "ogni 150", "al", "giorno".
BookRow ItemWithLongUnit(int lines)
{
    BookRow row = Item(lines);
    row[BookCell::Um] = "ogni 150 al giorno";
    return row;
}

BookRow Text(int lines)
{
    BookRow row = Item(0);
    row[BookCell::Um] = "TESTO";
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += QByteArray(TextRowWidth(W) - 1, 't') + ' ';
    row[BookCell::Voce] = text;
    return row;
}

BookRow Break()
{
    BookRow row;
    row[BookCell::Saltopagina] = "SALTOPAGINA";
    row[BookCell::Tipo] = "4";
    return row;
}

BookRow Sponsor(const char *kind = "S4")
{
    BookRow row;
    row[BookCell::Categoria] = "SPONSOR";
    row[BookCell::Articolo] = kind;
    row[BookCell::Tipo] = "4";
    return row;
}

QString Pages(const BookPageList &pages)
{
    QStringList out;
    for (const BookPage &p : pages)
        out.append(QStringLiteral("%1:%2.%3-%4.%5").arg(p.number).arg(p.firstRow).arg(p.firstLine).arg(p.lastRow).arg(p.lastLine));
    return out.join(' ');
}

TEST(Pagination, Widths)
{
    EXPECT_EQ(ItemTextWidth(ShareColumns(389)), 238);
    EXPECT_EQ(TextRowWidth(389), 351);
    EXPECT_EQ(ItemTextWidth(ShareColumns(400)), 246);
    EXPECT_EQ(TextRowWidth(400), 360);
}

// Pages 200 wide: the shares are code 24, description 128, unit 12, price
// 20 and labour share 16. Prices are bold, here 2 pixels a character.
TEST(Pagination, FigureColumnsTakeTheWidthTheyNeedFromTheDescription)
{
    const FixedMeasurer regular, bold(2);
    const auto item = [](const QByteArray &um, const QByteArray &prezzo, const QByteArray &mo) {
        BookRow row = Item(1);
        row[BookCell::Um] = um;
        row[BookCell::Prezzo] = prezzo;
        row[BookCell::Mo] = mo;
        return row;
    };
    BookRow sponsor = Sponsor(), banner = Sponsor("S1");
    sponsor[BookCell::Prezzo] = "1234567890123"; // a picture's index
    sponsor[BookCell::Mo] = banner[BookCell::Mo] = "123456789012345"; // a record's ID
    BookRow text = Text(1);
    text[BookCell::Prezzo] = "1234567890123";
    struct Case {
        const char *what;
        BookRowList rows;
        int code, unit, price, share;
        bool readable;
        bool figuresReadable = true;
    };
    const Case cases[] = {
        {"the shares hold them", {item("cad", "12,00", "---")}, 24, 12, 20, 16, true},
        {"a price wider than its share (8 figures, 16 pixels, and the margins)",
         {item("cad", "12,00", "---"), item("cad", "1.824,39", "---")}, 24, 12, 22, 16, true},
        {"the widest piece of a unit, which breaks after its slash", {item("lavoratore/ anno", "", "")}, 24, 15, 20,
         16, true},
        {"a wider share", {item("", "1,00", "123456789,50")}, 24, 12, 20, 18, true},
        {"a share without unit or price is not drawn", {item("", "", "123456789,50")}, 24, 12, 20, 16, true},
        {"pictures, records and text rows hold no figures", {sponsor, banner, text}, 24, 12, 20, 16, true},
        // The description keeps half of the page, 100 pixels: the unit,
        // the share, the code and last the price give back what they took,
        // down to what holds their texts at 80% of the font (bold digits
        // are 1 pixel wide there).
        {"the description keeps half", {item("cad", QByteArray(40, '9'), "---")}, 7, 7, 77, 9, true},
        // Even at 80% the figures would leave less than half (122 pixels
        // of the 200): the description keeps half, the price and the share
        // what they need at 80% (66 and 25), the code its 7 and the unit
        // the 2 left, which it is cut to.
        {"a price that even at 80% leaves less than half",
         {item("abcdefghijklmnopqrst", QByteArray(60, '9'), "1234567890123456789")}, 7, 2, 66, 25, false},
        // One code of 150 characters (156 pixels at 80%): the unit, the
        // price and the share keep what they need there, the code takes
        // the rest of the half and is cut.
        {"a code of 150 characters",
         {item("cad", "12,00", "---"), [&] {
              BookRow row = item("cad", "1.824,39", "---");
              row[BookCell::Articolo] = QByteArray(150, 'C');
              return row;
          }()},
         70, 7, 14, 9, false},
        // One unit of 64 characters without a blank (68 pixels): the code,
        // the price and the share whole, the unit the rest.
        {"a unit of 64 characters", {item(QByteArray(64, 'q'), "1.234.567,89", "---")}, 7, 66, 18, 9, false},
        // A page too narrow even for the price at 80% (106 of the 100
        // pixels): the price and the share share the half as they need it,
        // the code and the unit keep a pixel, and the description what is
        // left.
        {"a price too wide for the half", {item("cad", QByteArray(100, '9'), "---")}, 1, 1, 92, 8, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const PageColumns columns = FitColumns(W, c.rows, regular, bold);
        EXPECT_EQ(columns.width[2], c.code);
        EXPECT_EQ(columns.width[4], c.unit);
        EXPECT_EQ(columns.width[5], c.price);
        EXPECT_EQ(columns.width[6], c.share);
        EXPECT_EQ(columns.readable, c.readable);
        EXPECT_EQ(columns.figuresReadable, c.figuresReadable);
        const int taken = c.code - 24 + c.unit - 12 + c.price - 20 + c.share - 16;
        EXPECT_EQ(columns.taken, taken);
        EXPECT_EQ(columns.width[3], 128 - taken);
        EXPECT_EQ(ItemTextWidth(columns), ItemTextWidth(Shares) - taken);
    }
    // The captions are whole: the description's keeps it readable or not.
    ColumnTexts captions;
    captions.captions = {0, 0, 30, 101, 14, 25, 18};
    const PageColumns headed = FitColumns(W, {item("cad", "12,00", "---")}, regular, bold, captions);
    EXPECT_EQ(headed.width[2], 30);
    EXPECT_EQ(headed.width[4], 14);
    EXPECT_EQ(headed.width[5], 25);
    EXPECT_EQ(headed.width[6], 18);
    EXPECT_TRUE(headed.readable); // 113 pixels left: over half, and over the caption's 101
    captions.captions[3] = 120;
    EXPECT_FALSE(FitColumns(W, {item("cad", "12,00", "---")}, regular, bold, captions).readable);

    // In a font whose digits are not all as wide, each figure is measured:
    // here a 9 is 3 pixels wide, "9.999,99" 20.
    class WideNines : public FixedMeasurer {
    public:
        int TextWidth(QByteArrayView utf8) const override
        {
            return FixedMeasurer::TextWidth(utf8) + 2 * int(std::count(utf8.begin(), utf8.end(), '9'));
        }
        QByteArray FontKey() const override { return "wide nines"; }
    } wideNines;
    EXPECT_EQ(FitColumns(W, {item("", "1.111,11", ""), item("", "9.999,99", "")}, regular, wideNines).width[5], 26);

    // The pagination lays the descriptions out at what is left: a line of
    // the shares' width takes two.
    BookRow wide = item("cad", "1.824,39", "---");
    wide[BookCell::Voce] = QByteArray(ItemTextWidth(Shares), 'a');
    PageGeometry g = Lines(10);
    EXPECT_EQ(Pages(UfcCalcoloPagine({wide}, g, regular)), "1:0.0-0.0");
    g.columns = FitColumns(W, {wide}, regular, bold);
    EXPECT_EQ(Pages(UfcCalcoloPagine({wide}, g, regular)), "1:0.0-0.1");
}

// The codes and units that no size holds whole on a page 200 wide: at 80%
// characters are a pixel wide, and the code, unit, price and share columns
// have 100 pixels beside the description's half. The widest go, one width
// at a time, until the others fit; the columns are then those of the
// chapter without them.
TEST(Pagination, OutliersAreTheCodesAndUnitsNoSizeHolds)
{
    const FixedMeasurer regular, bold(2);
    const auto item = [](const QByteArray &code, const QByteArray &um, const QByteArray &prezzo = "12,00") {
        BookRow row = Item(1, code);
        row[BookCell::Um] = um;
        row[BookCell::Prezzo] = prezzo;
        row[BookCell::Mo] = "---";
        return row;
    };
    const QByteArray code150(150, 'C'), other150(150, 'D'), code90(90, 'C'), code60(60, 'C');
    const QByteArray unit64(64, 'q'), unit30(30, 'q');
    struct Case {
        const char *what;
        BookRowList rows;
        Outliers expected;
    };
    const Case cases[] = {
        {"codes and units the page holds", {item("1.1.1.1", "cad"), item("1.1.1.2", "a corpo")}, {}},
        {"one code of 150 characters", {item("1.1.1.1", "cad"), item(code150, "cad"), item("1.1.1.3", "mq")},
         {{code150}, {}}},
        {"one unit of 64 characters without a blank", {item("1.1.1.1", "cad"), item("1.1.1.2", unit64)},
         {{}, {unit64}}},
        {"a long code and a long unit", {item(code150, "cad"), item("1.1.1.2", unit64)}, {{code150}, {unit64}}},
        {"two codes as long", {item(code150, "cad"), item(other150, "cad"), item("1.1.1.3", "cad")},
         {{code150, other150}, {}}},
        // 60 + 6 pixels of code fit beside the unit (3 + 4) and the
        // figures (5 + 6 and 3 + 6): only the longest code goes.
        {"a long code and a shorter one", {item(code150, "cad"), item(code60, "cad"), item("1.1.1.3", "cad")},
         {{code150}, {}}},
        // The code is the wider: once it is gone, the unit of 30 fits.
        {"a code of 90 and a unit of 30", {item(code90, "cad"), item("1.1.1.2", unit30)}, {{code90}, {}}},
        // The figures alone leave the codes and units no room: nothing
        // is told apart, and the page is laid out as before.
        {"a price too wide for the half", {item(code150, "cad", QByteArray(100, '9')), item("1.1.1.2", "cad")}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Outliers outliers = FindOutliers(W, c.rows, regular, bold);
        EXPECT_EQ(outliers.codes, c.expected.codes);
        EXPECT_EQ(outliers.units, c.expected.units);
        if (outliers == Outliers{})
            continue;
        // Left out of the measure, they leave the others readable, at the
        // columns of the same rows with an ordinary code and unit instead.
        ColumnTexts texts;
        texts.outliers = outliers;
        BookRowList ordinary = c.rows;
        for (BookRow &row : ordinary) {
            if (outliers.codes.contains(row[BookCell::Articolo]))
                row[BookCell::Articolo] = "1.1.1.0";
            if (outliers.units.contains(row[BookCell::Um]))
                row[BookCell::Um] = "cad";
        }
        const PageColumns columns = FitColumns(W, c.rows, regular, bold, texts);
        EXPECT_TRUE(columns.readable);
        EXPECT_EQ(columns, FitColumns(W, ordinary, regular, bold));
    }
}

TEST(Pagination, JoinedLinesKeepTheWordsWithOneBlankBetween)
{
    const JustLines lines{"Scavo   di", "sbancamento  &amp;", "roccia... "};
    const struct {
        qsizetype first, last;
        QByteArray expected;
    } cases[] = {
        {0, 2, "Scavo di sbancamento &amp; roccia..."}, // nothing decoded again
        {1, 1, "sbancamento &amp;"},
        {2, 9, "roccia..."}, // lines past the end are none
        {3, 4, ""},
        {2, 1, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JoinedLines(lines, c.first, c.last), c.expected) << c.first << "-" << c.last;
}

TEST(Pagination, PageBreaksBannersAndSponsors)
{
    const FixedMeasurer m;
    struct Case {
        const char *name;
        BookRowList rows;
        int linesPerPage;
        const char *pages;
    };
    const Case cases[] = {
        {"no rows", {}, 10, ""},
        {"break then item", {Break(), Item(3)}, 10, "1:0.0-0.0 2:1.0-1.2"},
        {"item over three pages", {Break(), Item(25)}, 10, "1:0.0-0.0 2:1.0-1.9 3:1.10-1.19 4:1.20-1.24"},
        // 7 lines used: an S2 banner (4 lines) does not fit, an S1 (2) does.
        {"S2 banner opens a page", {Item(7), Sponsor("S2")}, 10, "1:0.0-0.6 2:1.0-1.0"},
        {"S1 banner fits", {Item(8), Sponsor("S1")}, 10, "1:0.0-1.0"},
        {"banner of no kind takes no height", {Item(10), Sponsor("S")}, 10, "1:0.0-1.0"},
        {"text row between items", {Item(2), Text(3), Item(2)}, 10, "1:0.0-2.1"},
        {"sponsor first", {Sponsor(), Item(1), Item(1)}, 10, "1:0.0-0.0 2:1.0-2.0"},
        {"sponsor waits for the next page", {Item(12), Sponsor(), Item(3)}, 10, "1:0.0-0.9 2:0.10-2.2 3:1.0-1.0"},
        {"sponsors after a break", {Item(2), Break(), Sponsor(), Sponsor(), Item(1)}, 10,
         "1:0.0-0.1 2:2.0-2.0 3:3.0-3.0 4:4.0-4.0"},
        {"only sponsors", {Sponsor(), Sponsor()}, 10, "1:0.0-0.0 2:1.0-1.0"},
        // A mode change with sponsors waiting keeps the rows of the open page
        // and puts the sponsor pages after it.
        {"mode change keeps its rows", {Item(1), Text(2), Break(), Sponsor(), Item(1)}, 10,
         "1:0.0-1.1 2:3.0-3.0 3:4.0-4.0"},
        // Banners between a first sponsor and the first item keep their page.
        {"banner before the first item", {Sponsor(), Sponsor("S1"), Item(1)}, 10, "1:0.0-1.0 2:0.0-0.0 3:2.0-2.0"},
        // A row with no text still takes a line.
        {"empty row", {Item(9), Item(0, "vuota"), Item(1)}, 10, "1:0.0-1.0 2:2.0-2.0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int placed = -1;
        const BookPageList pages = UfcCalcoloPagine(c.rows, Lines(c.linesPerPage), m, &placed);
        EXPECT_EQ(Pages(pages), QString::fromLatin1(c.pages));
        EXPECT_EQ(placed, c.rows.size());
    }
}

TEST(Pagination, UnitOfSeveralLinesIsNeverSplit)
{
    const FixedMeasurer m;
    ASSERT_EQ(UnitLines(ItemWithLongUnit(1), Shares, m), (JustLines{"ogni 150", "al", "giorno"}));
    struct Case {
        const char *name;
        BookRowList rows;
        const char *pages;
    };
    const Case cases[] = {
        {"a row as tall as its unit", {ItemWithLongUnit(1)}, "1:0.0-0.2"},
        {"a unit that fits stays", {Item(7), ItemWithLongUnit(1)}, "1:0.0-1.2"},
        {"the whole row goes on", {Item(8), ItemWithLongUnit(1)}, "1:0.0-0.7 2:1.0-1.2"},
        // Five lines after six: the page takes the description's first two, the next
        // page the three that hold the unit.
        {"the row breaks above its unit", {Item(6), ItemWithLongUnit(5)}, "1:0.0-1.1 2:1.2-1.4"},
        {"a unit of one line breaks anywhere", {Item(8), Item(3)}, "1:0.0-1.1 2:1.2-1.2"},
        {"a row longer than a page", {ItemWithLongUnit(23)}, "1:0.0-0.9 2:0.10-0.19 3:0.20-0.22"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Pages(UfcCalcoloPagine(c.rows, Lines(10), m)), QString::fromLatin1(c.pages));
    }
}

TEST(Pagination, RowsAreMeasuredAtTheWidthOfTheirKind)
{
    const FixedMeasurer m;
    // A text row as the very first row: laid out at the text width (one line),
    // as it is filled and drawn, not at the item width (two lines).
    BookRow text = Text(0);
    text[BookCell::Voce] = QByteArray(150, 't');
    EXPECT_EQ(Pages(UfcCalcoloPagine({text}, Lines(10), m)), "1:0.0-0.0");
    EXPECT_EQ(RowLines(text, Shares, m, false, {1, 0, 1}).size(), 1);
    // The same text in an item takes two lines.
    BookRow item = Item(0);
    item[BookCell::Voce] = text[BookCell::Voce];
    EXPECT_EQ(Pages(UfcCalcoloPagine({item}, Lines(10), m)), "1:0.0-0.1");
}

// For generated rows: every row other than a sponsor page or a break lies on
// pages in order, each of its lines shown exactly once; no page holds more
// than its height; every full-page sponsor has a page of its own.
TEST(Pagination, EveryRowIsPlacedOnceAndNoPageOverflows)
{
    const FixedMeasurer m;
    QRandomGenerator rng(20261213);
    for (int round = 0; round < 300; ++round) {
        const int linesPerPage = rng.bounded(8, 30);
        BookRowList rows;
        const int count = rng.bounded(1, 60);
        for (int i = 0; i < count; ++i) {
            switch (rng.bounded(10)) {
            case 0: rows.append(Break()); break;
            case 1: rows.append(Sponsor()); break;
            case 2: rows.append(Sponsor(rng.bounded(2) ? "S1" : rng.bounded(2) ? "S2" : "S3")); break;
            case 3: rows.append(Text(rng.bounded(0, 12))); break;
            case 4: rows.append(ItemWithLongUnit(rng.bounded(0, 6))); break;
            default: rows.append(Item(rng.bounded(0, 40))); break;
            }
        }
        const PageGeometry g = Lines(linesPerPage);
        const BookPageList pages = UfcCalcoloPagine(rows, g, m);
        SCOPED_TRACE(testing::Message() << "round " << round << ": " << Pages(pages).toStdString());

        QList<int> linesShown(rows.size(), 0);
        QList<int> sponsorPages(rows.size(), 0);
        for (int p = 0; p < pages.size(); ++p) {
            const BookPage &page = pages[p];
            EXPECT_EQ(page.number, p + 1);
            if (IsFullPageSponsor(rows[page.firstRow]) && page.firstRow == page.lastRow) {
                ++sponsorPages[page.firstRow];
                continue;
            }
            int height = 0;
            for (int r = page.firstRow; r <= page.lastRow; ++r) {
                const BookRow &row = rows[r];
                if (IsPageBreak(row) || IsFullPageSponsor(row))
                    continue;
                if (IsSponsor(row)) {
                    const int kind = row[BookCell::Articolo] == "S1" ? 2 : row[BookCell::Articolo] == "S2" ? 4 : 8;
                    height += kind * LineH;
                    ++linesShown[r];
                    continue;
                }
                const int n = RowLineCount(RowLines(row, Shares, m, false, g.settings), UnitLines(row, Shares, m));
                const int first = r == page.firstRow ? page.firstLine : 0;
                const int last = r == page.lastRow ? page.lastLine : n - 1;
                EXPECT_LE(first, last);
                EXPECT_EQ(first, linesShown[r]) << "row " << r << " continues where it stopped";
                if (last == n - 1) {
                    EXPECT_LE(first, n - UnitLines(row, Shares, m).size()) << "row " << r << " keeps its unit whole";
                }
                linesShown[r] = last + 1;
                height += (last - first + 1) * LineH;
            }
            EXPECT_LE(height, linesPerPage * LineH) << "page " << page.number;
        }
        for (int r = 0; r < rows.size(); ++r) {
            const BookRow &row = rows[r];
            if (IsPageBreak(row))
                continue;
            if (IsFullPageSponsor(row))
                EXPECT_EQ(sponsorPages[r], 1) << "sponsor row " << r;
            else if (IsSponsor(row))
                EXPECT_EQ(linesShown[r], 1) << "banner row " << r;
            else
                EXPECT_EQ(linesShown[r], RowLineCount(RowLines(row, Shares, m, false, g.settings), UnitLines(row, Shares, m)))
                    << "row " << r;
        }
    }
}

} // namespace
