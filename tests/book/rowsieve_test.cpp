#include "booklayout.h"
#include "extend.h"
#include "fakebookhost.h"
#include "fixedmeasurer.h"
#include "pagegrid.h"
#include "pulisci.h"
#include "rowsieve.h"
#include "tboock.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

using Shows = RowSieve::Shows;

TEST(RowSieveTest, WhatItAdmits)
{
    const ShowSettings whole{1, 0, 1};
    struct Case {
        const char *text, *code, *bracket, *stored;
        bool admitted;
    };
    const Case cases[] = {
        {"fondazione", "01.A02", "", "Scavo di fondazione", true},
        // From the end of the codes into the text, wherever the page's part
        // of the text begins.
        {"A02 scavo", "01.A02", "", "Scavo di fondazione", true},
        {"A02 fondazione", "01.A02", "", "Scavo di fondazione", true},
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
    const RowSieve sieve0("", whole, false);
    EXPECT_FALSE(sieve0.Sifts());
    EXPECT_TRUE(sieve0.MayHold("x", "", "y", Shows::Cleaned, true));
    for (const Case &c : cases) {
        const RowSieve sieve(c.text, whole, false);
        EXPECT_EQ(sieve.MayHold(c.code, c.bracket, c.stored, Shows::Cleaned, true), c.admitted) << c.text;
    }
    // A row shown in part is searched with its stored text after the part
    // shown, where items are not shown whole.
    const ShowSettings limited{3, 2, 1};
    EXPECT_TRUE(RowSieve("euro", limited, false).MayHold("x", "", "10 Euro al mq", Shows::Cleaned, true));
    EXPECT_FALSE(RowSieve("euro", limited, false).MayHold("x", "", "10 Euro al mq", Shows::Cleaned, false));
    EXPECT_TRUE(RowSieve("mq 10", limited, false).MayHold("x", "", "10 Euro al mq", Shows::Cleaned, true));
    // A banner of no kind shows nothing but its code.
    EXPECT_FALSE(RowSieve("link", whole, false).MayHold("S5", "", "link", Shows::Nothing, false));
    EXPECT_TRUE(RowSieve("s5", whole, false).MayHold("S5", "", "link", Shows::Nothing, false));
}

TEST(RowSieveTest, CleaningIsSkippedOnlyWhereItChangesNoMoreThanBlanks)
{
    for (const char *text : {"  a  b\r\nc\x1a d ", "L&apos;opera costa 10 Euro", "Fondo europeo", "a\0b", "a &lt;b&gt;",
                             "''x'' 'y'", "EURO e.u.r.o", "fine."}) {
        const QByteArray stored = QByteArray(text, qsizetype(std::strlen(text)) + (text[1] == '\0' ? 2 : 0));
        EXPECT_EQ(RowSieve::RelaxedCleaned(stored), RowSieve::Relaxed(PulisciVoce(stored, false))) << text;
    }
}

// Rows laid out at random widths and with every way of showing items; every
// run of lines a page may show; texts taken from what it shows, with any
// options: whatever the search finds there, the sieve admits.
TEST(RowSieveTest, AdmitsEveryRowThePagesShowTheTextIn)
{
    FakeBookHost host;
    TBoock book(host);
    PageGrid *grid = book.StringGridLibroRight;
    grid->SetRowCount(2);
    const FixedMeasurer measurer(1, 1);
    const auto restore = qScopeGuard([] {
        nMostraVoce = 1;
        nMostraRighe = 0;
        nMostraRigheCome = 1;
    });
    QRandomGenerator random(17);
    auto pick = [&](const QList<QByteArray> &from) { return from[int(random.bounded(from.size()))]; };
    // Words of letters drawn at random, so that what runs across the places
    // where a page joins two pieces of text seldom stands elsewhere too;
    // and words that cleaning or the layout treat apart.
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
        const bool whole = random.bounded(4) == 0;
        nMostraVoce = show.nMostraVoce;
        nMostraRighe = show.nMostraRighe;
        nMostraRigheCome = show.nMostraRigheCome;
        const JustLines lines =
            JustText(PulisciVoce(stored, false), {}, int(random.bounded(4, 30)), measurer, 0, whole, show);
        BookRow row;
        row[BookCell::Articolo] = code;
        row[BookCell::Bracket] = bracket;
        row[BookCell::Voce] = stored;
        book.BookRows = {row};
        for (int from = 0; from < std::max<int>(1, int(lines.size())); ++from) {
            for (int to = from; to < std::max<int>(1, int(lines.size())); ++to) {
                BookRow shown = row;
                shown[BookCell::Voce] = JoinedLines(lines, from, to);
                if (from == 0 && to + 1 < lines.size())
                    shown[BookCell::Categoria] = "VOCEPART1";
                grid->SetCells(1, shown);
                const QByteArray haystack = code + ' ' + bracket + ' ' + shown[BookCell::Voce] + ' ' + stored;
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
                    ASSERT_TRUE(RowSieve(text, show, whole).MayHold(code, bracket, stored, Shows::Cleaned, true))
                        << "text '" << text.constData() << "' options " << options.constData() << " in '"
                        << stored.constData() << "' shown '" << shown[BookCell::Voce].constData() << "'";
                }
            }
        }
    }
    EXPECT_GT(found, searched / 4);
}

} // namespace
