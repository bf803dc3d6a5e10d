#include "booklayout.h"
#include "extend.h"
#include "fakebookhost.h"
#include "fixedmeasurer.h"
#include "pagegrid.h"
#include "pulisci.h"
#include "rowsieve.h"
#include "tboock.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

using Shows = RowSieve::Shows;

TEST(RowSieveTest, WhatItAdmits)
{
    struct Case {
        const char *text, *code, *bracket, *stored;
        bool admitted;
    };
    const Case cases[] = {
        {"fondazione", "01.A02", "", "Scavo di fondazione", true},
        // From the end of the codes into the start of the text.
        {"A02 scavo", "01.A02", "", "Scavo di fondazione", true},
        {"A02 fondazione", "01.A02", "", "Scavo di fondazione", false},
        {"1.2 scavo", "01.A02", "1.2", "Scavo di fondazione", true},
        {"fondazione scavo", "01.A02", "", "Scavo di fondazione", false},
        {"giraffa", "01.A02", "", "Scavo di fondazione", false},
        // Blanks and signs do not count, nor does case.
        {"di.fond", "x", "", "scavo DI FOND", true},
        {"scavo, di", "x", "", "scavo di", true},
        // The text the page shows is the cleaned one.
        {"€", "x", "", "10 Euro al mq", true},
        {"euro", "x", "", "10 Euro al mq", false},
        {"a&b", "x", "", "a&amp;b", true},
    };
    const RowSieve sieve0("");
    EXPECT_FALSE(sieve0.Sifts());
    EXPECT_TRUE(sieve0.MayHold("x", "", "y", Shows::Cleaned));
    for (const Case &c : cases) {
        const RowSieve sieve(c.text);
        EXPECT_EQ(sieve.MayHold(c.code, c.bracket, c.stored, Shows::Cleaned), c.admitted) << c.text;
    }
    // A full-page sponsor shows its text as stored; a banner of no kind
    // nothing but its code.
    EXPECT_TRUE(RowSieve("euro").MayHold("S4", "", "10 Euro al mq", Shows::AsStored));
    EXPECT_FALSE(RowSieve("link").MayHold("S5", "", "link", Shows::Nothing));
    EXPECT_TRUE(RowSieve("s5").MayHold("S5", "", "link", Shows::Nothing));
}

TEST(RowSieveTest, CleaningIsSkippedOnlyWhereItChangesNoMoreThanBlanks)
{
    for (const char *text : {"  a  b\r\nc\x1a d ", "L&apos;opera costa 10 Euro", "Fondo europeo", "a\0b", "a &lt;b&gt;",
                             "''x'' 'y'", "EURO e.u.r.o", "fine."}) {
        const QByteArray stored = QByteArray(text, qsizetype(std::strlen(text)) + (text[1] == '\0' ? 2 : 0));
        EXPECT_EQ(RowSieve::RelaxedCleaned(stored), RowSieve::Relaxed(PulisciVoce(stored, false))) << text;
    }
}

// Rows laid out at random widths and with every way of showing items, each
// run of lines a page may show of them; texts taken from the row's codes and
// whole cleaned text, with any options: whatever the search finds in any
// part of a row, the sieve admits.
TEST(RowSieveTest, AdmitsEveryRowTheSearchFindsTheTextIn)
{
    FakeBookHost host;
    TBoock book(host);
    PageGrid *grid = book.StringGridLibroRight;
    grid->SetRowCount(2);
    const FixedMeasurer measurer(1, 1);
    QRandomGenerator random(17);
    auto pick = [&](const QList<QByteArray> &from) { return from[int(random.bounded(from.size()))]; };
    // Words of letters drawn at random, and words that cleaning or the
    // layout treat apart.
    auto word = [&] {
        if (random.bounded(6) == 0)
            return pick({"Euro", "&amp;", "a.b", "b;", "c,", "  ", "\n", "qwertyuiopasdfghjkl"});
        QByteArray letters;
        for (int n = int(random.bounded(1, 8)); n > 0; --n)
            letters += char('a' + random.bounded(26));
        return letters;
    };
    int searched = 0, found = 0;
    for (int round = 0; round < 1500; ++round) {
        QByteArray stored;
        for (int w = int(random.bounded(1, 14)); w > 0; --w)
            stored += word() + (random.bounded(3) ? " " : "");
        const QByteArray code = pick({"A.1", "ab", "b", "01.A.01"});
        const QByteArray bracket = pick({"", "", "a.b", "B1"});
        const ShowSettings show{int(pick({"1", "2", "3", "5"}).toInt()), int(random.bounded(5)),
                                int(random.bounded(1, 4))};
        const JustLines lines = JustText(PulisciVoce(stored, false), {}, int(random.bounded(4, 30)), measurer, 0,
                                         random.bounded(4) == 0, show);
        BookRow row;
        row[BookCell::Articolo] = code;
        row[BookCell::Bracket] = bracket;
        row[BookCell::Voce] = stored;
        book.BookRows = {row};
        const QByteArray haystack = code + ' ' + bracket + ' ' + PulisciVoce(stored, false);
        const int count = std::max<int>(1, int(lines.size()));
        const int from = int(random.bounded(count)), to = from + int(random.bounded(count - from));
        BookRow shown = row;
        shown[BookCell::Voce] = JoinedLines(lines, from, to);
        grid->SetCells(1, shown);
        grid->SetRowLines(1, {0, from, to});
        for (int n = 0; n < 6; ++n) {
            const int at = int(random.bounded(haystack.size()));
            QByteArray text = haystack.mid(at, int(random.bounded(1, 8)));
            if (random.bounded(2))
                text = text.toLower();
            const QByteArray options = pick({"0000", "0100", "0010", "0001", "0110", "0101", "1000"});
            book.LastSearchText = text;
            book.LastSearchOptions = options;
            ++searched;
            if (!book.RowHoldsText(grid, 1))
                continue;
            ++found;
            ASSERT_TRUE(RowSieve(text).MayHold(code, bracket, stored, Shows::Cleaned))
                << "text '" << text.constData() << "' options " << options.constData() << " in '"
                << stored.constData() << "'";
        }
    }
    EXPECT_GT(found, searched / 4);
}

} // namespace
