// One code or one unit far longer than the others changes no other cell of
// its chapter: on narrow and wide pages at 200%, the chapter takes no larger
// size than it takes without it, every other code and unit is drawn as it
// is without it, whole, and the long one alone is cut with an ellipsis.

#include "bookfixture.h"
#include "pagetexts.h"
#include "sqlite/sqlitedb.h"
#include "synthetic.h"

#include <QFile>
#include <QMap>
#include <QScopedValueRollback>
#include <QSlider>

namespace {

const QByteArray LongCode = "01.01.01.03-" + QByteArray(138, '7');   // 150 characters
const QByteArray LongUnit = "METROQUADRATO" + QByteArray(51, 'W'); // 64, without a blank

// A chapter as drawn at one page width: the font size it took, and what
// each code and unit cell of its own rows shows, by article, sub-article and
// column (the lines of a unit joined by " / ").
struct Drawn {
    int fontSize = 0;
    QMap<QByteArray, QByteArray> cells;
};

class OutlierCellsTest : public BookFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BookFixture::SetUp());
        list.reset();
        plain = data.filePath("plain.elbz");
        ASSERT_EQ(MakeSyntheticList(plain, 60, 5, true), "");
    }

    // Opens a copy of the generated list changed by `changes` in a new book.
    void OpenList(const QList<QByteArray> &changes)
    {
        book.reset();
        const QString path = PriceListDb::TariffaPath(1);
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(plain, path));
        SqliteDb db;
        db.Open(path);
        for (const QByteArray &sql : changes)
            db.Exec(sql);
        db.Close();
        OpenBook();
        ASSERT_NO_FATAL_FAILURE(ShowBook());
    }

    // The chapter opened at 200% on pages W wide, each page painted.
    Drawn Draw(const QByteArray &chapter, int W)
    {
        Drawn drawn;
        PagesOf(W, 600);
        book->TrackBarFont->setValue(10);
        book->TrackBarFontClick();
        OpenChapter(chapter);
        EXPECT_EQ(book->LastCode, chapter);
        drawn.fontSize = book->BaseFontSize;
        const PageGrid &grid = *book->StringGridLibroLeft;
        PaintEveryPage(*book, [&](int, const QImage &) {
            ForEachItemText(*book, grid, {2, 4}, [&](int row, int col, const QRect &, const PaintStep &step) {
                const BookRow &cells = grid.Cells(row);
                if (cells[BookCell::Manufatto] != chapter)
                    return; // the page kept from the chapter before
                const QByteArray &articolo = cells[BookCell::Articolo];
                const QByteArray key = (articolo == LongCode ? "01.01.01.03" : articolo) + '|' +
                                       cells[BookCell::Sottoart] + '|' + QByteArray::number(col);
                QByteArray &text = drawn.cells[key];
                text += (text.isEmpty() ? "" : " / ") + step.text;
            });
        });
        return drawn;
    }

    QString plain;
};

bool Cut(const QByteArray &text)
{
    return text.endsWith("...") || text.endsWith("\xE2\x80\xA6");
}

TEST_F(OutlierCellsTest, TheOtherCodesAndUnitsAreDrawnAsWithoutIt)
{
    struct Outlier {
        const char *what;
        QList<QByteArray> changes;
        QByteArray chapter;
        QByteArray cell; // the outlier's own, drawn cut
        QByteArray whole;
    };
    const Outlier outliers[] = {
        // Without a code in brackets, the item shows its article code.
        {"a code of 150 characters",
         {"UPDATE Voci SET RIGA_EDIT = ltrim(substr(RIGA_EDIT, instr(RIGA_EDIT, ']') + 1)) "
          "WHERE ARTICOLO = '01.01.01.03'",
          "UPDATE Voci SET ARTICOLO = '" + LongCode + "' WHERE ARTICOLO = '01.01.01.03'",
          "UPDATE SottoVoci SET ARTICOLO = '" + LongCode + "' WHERE ARTICOLO = '01.01.01.03'"},
         "001001001", "01.01.01.03||2", LongCode},
        {"a unit of 64 characters", {"UPDATE Voci SET U_M = '" + LongUnit + "' WHERE ARTICOLO = '01.02.01.02'"},
         "001002003", "01.02.01.02||4", LongUnit},
    };
    const int widths[] = {240, 421, 500};
    // The codes shown are the article codes, or those in brackets.
    const QScopedValueRollback codifica(nCodificaVoci);
    for (const int shown : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "nCodificaVoci " << shown);
        nCodificaVoci = shown;
        ASSERT_NO_FATAL_FAILURE(OpenList({}));
        QMap<QByteArray, Drawn> without;
        for (const Outlier &o : outliers) {
            for (const int W : widths)
                without[o.chapter + QByteArray::number(W)] = Draw(o.chapter, W);
        }
        for (const Outlier &o : outliers) {
            SCOPED_TRACE(o.what);
            ASSERT_NO_FATAL_FAILURE(OpenList(o.changes));
            for (const int W : widths) {
                SCOPED_TRACE(testing::Message() << "pages " << W << " wide");
                const Drawn &before = without[o.chapter + QByteArray::number(W)];
                Drawn drawn = Draw(o.chapter, W);
                EXPECT_LE(drawn.fontSize, before.fontSize);
                const QByteArray cut = drawn.cells.take(o.cell);
                EXPECT_TRUE(Cut(cut) && o.whole.startsWith(cut.first(cut.size() - 3))) << cut.constData();
                QMap<QByteArray, QByteArray> others = before.cells;
                ASSERT_EQ(others.remove(o.cell), 1);
                EXPECT_GT(others.size(), 10);
                EXPECT_EQ(drawn.cells, others);
                for (auto it = others.cbegin(); it != others.cend(); ++it)
                    EXPECT_FALSE(Cut(it.value())) << it.key().constData() << ": " << it.value().constData();
            }
        }
    }
}

} // namespace
