// Each regional price list of the sample data, written by the generator as
// a ".trf" and in the old format, opens as the same book: the same
// chapters, items and sub-items, and the same hits for a search.

#include "clipunit.h"
#include "dbfcodepage.h"
#include "dbfwriter.h"
#include "extend.h"
#include "fakebookhost.h"
#include "fakenotifier.h"
#include "global.h"
#include "pagegrid.h"
#include "pricelistdb.h"
#include "pricelistschema.h"
#include "pulisci.h"
#include "qtprint.h"
#include "synthetic.h"
#include "tboock.h"
#include "unzip.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString CsvFolder = QStringLiteral(LIBRENZA_SOURCE_DIR "/tools/prezzario-2023/");

// A text as the old format can hold it: Windows 1252, "?" for the rest.
QByteArray In1252(const QByteArray &text)
{
    static const QSet<char32_t> known = [] {
        QSet<char32_t> chars;
        for (int b = 0; b < 256; ++b)
            chars.insert(DbfCodePage::ForDriver(DbfWindows1252)->Char(uint8_t(b)));
        return chars;
    }();
    QString out;
    for (const char32_t c : QString::fromUtf8(text).toUcs4())
        out += known.contains(c) ? QString::fromUcs4(&c, 1) : QStringLiteral("?");
    return out.toUtf8();
}

// The items or sub-items of an open book in its order, one text each:
// codes, unit, price, labour and the texts as the conversion cleans them
// (`clean` for the list that was not converted).
QList<QByteArray> Rows(Sqlite3Dataset &ds, const QList<const char *> &codes, bool clean)
{
    const auto text = [&](const char *name) {
        const QByteArray value = ds.AsString(ds.FieldNo(name));
        return clean ? PulisciVoce(In1252(value), true) : value;
    };
    QList<QByteArray> rows;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QByteArray row;
        for (const char *code : codes)
            row += Trim(ds.View(ds.FieldNo(code))) + "|";
        row += ds.AsString(ds.FieldNo("U_M")) + "|" + ds.AsString(ds.FieldNo("PREZZO")) + "|" +
               ds.AsString(ds.FieldNo("MANODOPERA")) + "|" + text("DESCRIZIONE");
        if (ds.FieldIndex("TIPO_ART") >= 0)
            row += "|" + ds.AsString(ds.FieldNo("TIPO_ART")) + "|" + text("RIGA_EDIT");
        rows.append(row);
    }
    return rows;
}

class OldFormatListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        GlobalStartup(data.filePath("librenza"));
        nMostraVoce = 1;
    }

    // Opens the file in work folder `slot` as the shell does: unpacked, the
    // old tables converted into the template, opened, migrated, reopened.
    std::unique_ptr<TBoock> Open(const QString &file, int slot, FakeBookHost &host)
    {
        const QString work = ScDataPath + QStringLiteral("Temp/TRF%1").arg(slot);
        const QString unpacked = data.filePath(QStringLiteral("unpacked%1").arg(slot));
        QDir().mkpath(work);
        const UnzipResult unzipped = UnzipInto(file, unpacked);
        EXPECT_TRUE(unzipped.Ok()) << unzipped.detail.toStdString();
        host.workSlot = slot;
        auto book = std::make_unique<TBoock>(host);
        book->Send(BookCmdInit);
        if (QFile::exists(unpacked + "/Tariffa.trf")) {
            QFile::rename(unpacked + "/Tariffa.trf", work + "/Tariffa.trf");
        } else {
            PriceListSchema::WriteTemplate(work + "/Tariffa.trf");
            cOldTempDir = unpacked;
            book->Send(BookCmdConvertOldFormat);
        }
        for (int code : {BookCmdOpenDatabase, BookCmdMigrateSchema, BookCmdCloseDatabase, BookCmdOpenDatabase,
                         BookCmdBuildChapters})
            book->Send(code);
        return book;
    }

    // Every hit of a forward search through the whole book: the chapter and
    // the row's code.
    QList<QByteArray> Hits(TBoock &book, const QByteArray &word)
    {
        lActivateCerca = false;
        book.resize(1400, 900);
        book.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&book));
        book.Send(BookCmdRelayout);
        book.Send(BookCmdActivate);
        QList<QByteArray> hits;
        while (book.UfcTrovaVoci("Avanti", word, "0000")) {
            const PageGrid *grid = book.ActiveGrid();
            const int row = grid->Row();
            hits.append(book.LastCode + " " + grid->Cell(BookCell::Articolo, row) + " " +
                        grid->Cell(BookCell::Sottoart, row));
        }
        book.hide();
        return hits;
    }

    QTemporaryDir data;
    FakeNotifier notifier;
};

TEST_F(OldFormatListsTest, EachSampleListOpensAsTheSameBookInTheOldFormat)
{
    for (const char *csv : {"parte-a-opere-edili.csv", "parte-c-verde.csv", "parte-s-sicurezza.csv"}) {
        SCOPED_TRACE(csv);
        const QString trf = data.filePath("list.trf"), old = data.filePath("old.trf");
        ASSERT_EQ(Mkprice({"--csv", CsvFolder + csv, "--out", trf}), "");
        ASSERT_EQ(Mkprice({"--csv", CsvFolder + csv, "--dbase", "--out", old}), "");

        FakeBookHost hostTrf, hostOld;
        const auto fromTrf = Open(trf, 1, hostTrf);
        const auto fromOld = Open(old, 2, hostOld);

        ASSERT_GT(fromTrf->ChapterList.size(), 1);
        ASSERT_EQ(fromOld->ChapterList.size(), fromTrf->ChapterList.size());
        for (qsizetype i = 0; i < fromTrf->ChapterList.size(); ++i) {
            EXPECT_EQ(fromOld->ChapterList[i].key, fromTrf->ChapterList[i].key);
            EXPECT_EQ(fromOld->ChapterList[i].title, fromTrf->ChapterList[i].title);
        }
        const QList<const char *> itemCodes = {"MANUFATTO", "CATEGORIA", "ARTICOLO"};
        const QList<QByteArray> items = Rows(fromTrf->Db.TbF2A, itemCodes, true);
        ASSERT_GT(items.size(), 50);
        EXPECT_EQ(Rows(fromOld->Db.TbF2A, itemCodes, false), items);
        const QList<const char *> subCodes = {"CATEGORIA", "ARTICOLO", "SOTTOART"};
        EXPECT_EQ(Rows(fromOld->Db.TbF2S, subCodes, false), Rows(fromTrf->Db.TbF2S, subCodes, true));

        const QList<QByteArray> hits = Hits(*fromTrf, "posa");
        EXPECT_GT(hits.size(), 20);
        EXPECT_EQ(Hits(*fromOld, "posa"), hits);

        for (TBoock *book : {fromTrf.get(), fromOld.get()})
            book->Send(BookCmdCloseDatabase);
        QDir(ScDataPath + "Temp").removeRecursively();
        for (const char *folder : {"unpacked1", "unpacked2"})
            QDir(data.filePath(folder)).removeRecursively();
    }
}

// Chapters past the 62 letters "A" to "~" of the old layout are coded by
// the bytes 0x7F to 0xFE: 190 chapters on level 1, 70 sub-chapters under
// the last. Converted and migrated, they are the chapters of the same list
// written in the current layout.
TEST_F(OldFormatListsTest, HighByteChapterCodesConvertIntoTheirOwnChapters)
{
    const QString csv = data.filePath("wide.csv");
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int n = 1; n <= 190; ++n)
            file.write(QStringLiteral(";%1;CAPITOLO %1;;\nA;%1.01.1.;Voce %1;m;€ 1,00\n").arg(n).toUtf8());
        for (int k = 1; k <= 70; ++k)
            file.write(QStringLiteral("A;190.%1;SOTTOCAPITOLO %2;;\nA;190.%1.1.;Voce 190 %2;m;€ 2,00\n")
                           .arg(k, 2, 10, QLatin1Char('0'))
                           .arg(k)
                           .toUtf8());
    }
    const QString trf = data.filePath("list.trf"), old = data.filePath("old.trf");
    ASSERT_EQ(Mkprice({"--csv", csv, "--out", trf}), "");
    ASSERT_EQ(Mkprice({"--csv", csv, "--old-layout", "--dbase", "--out", old}), "");

    FakeBookHost hostTrf, hostOld;
    const auto fromTrf = Open(trf, 1, hostTrf);
    const auto fromOld = Open(old, 2, hostOld);
    const auto chapters = [](const TBoock &book) {
        QList<QByteArray> rows;
        for (const ChapterRow &row : book.ChapterList)
            rows.append(row.key + " " + row.title);
        return rows;
    };
    const QList<QByteArray> expected = chapters(*fromTrf);
    EXPECT_TRUE(expected.contains("1190 CAPITOLO 190"));
    EXPECT_TRUE(expected.contains("1063 CAPITOLO 63"));
    EXPECT_TRUE(expected.contains("1190071 SOTTOCAPITOLO 70"));
    EXPECT_EQ(chapters(*fromOld), expected);
    const QList<const char *> itemCodes = {"MANUFATTO", "CATEGORIA", "ARTICOLO"};
    EXPECT_EQ(Rows(fromOld->Db.TbF2A, itemCodes, false), Rows(fromTrf->Db.TbF2A, itemCodes, true));
    for (TBoock *book : {fromTrf.get(), fromOld.get()})
        book->Send(BookCmdCloseDatabase);
}

} // namespace
