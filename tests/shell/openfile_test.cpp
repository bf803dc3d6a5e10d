#include "extend.h"
#include "fakechooser.h"
#include "fakenotifier.h"
#include "global.h"
#include "openfile.h"
#include "pagegrid.h"
#include "panel.h"
#include "pricelistschema.h"
#include "qtprint.h"
#include "synthetic.h"
#include "tboock.h"
#include "tdlgprinting.h"
#include "umain.h"
#include "unzip.h"
#include "windowfixture.h"
#include "zipfixture.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A book that records the commands it is sent.
class RecordingBook : public TFrame {
public:
    void Update() override { codes.append(Tag); }
    QList<int> codes;
};

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class OpenFileTest : public MainWindowFixture {
protected:
    // Price lists made once by the generator: a ".trf" zip and the database.
    static void SetUpTestSuite()
    {
        lists = new QTemporaryDir;
        ASSERT_EQ(MakeSyntheticList(List("list.trf"), 60, 3), "");
        ASSERT_EQ(MakeSyntheticList(List("list.elbz"), 60, 3, true), "");
        const QString partS = QStringLiteral(LIBRENZA_SOURCE_DIR "/tools/prezzario-2023/parte-s-sicurezza.csv");
        ASSERT_EQ(Mkprice({"--csv", partS, "--dbase", "--out", List("old.trf")}), "");
    }
    static void TearDownTestSuite() { delete lists; }
    static QString List(const QString &name) { return lists->filePath(name); }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(ShowWindow());
        notifier.shown.clear();
    }

    // A copy of a test list under another name.
    QString Copy(const QString &from, const QString &name)
    {
        const QString path = data.filePath(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(List(from), path));
        return path;
    }

    QString Work() const { return ScDataPath + QStringLiteral("Temp/TRF%1").arg(window->Tag); }

    void ExpectOpened(const QString &file)
    {
        EXPECT_TRUE(notifier.shown.isEmpty()) << (notifier.shown.isEmpty() ? "" : notifier.shown[0].text.toStdString());
        EXPECT_TRUE(window->BookFrame->Db.IsOpen());
        EXPECT_GT(window->BookFrame->ChapterList.size(), 1);
        EXPECT_EQ(window->TitleText(), TitleFor(file));
        EXPECT_EQ(window->OpenedFile, file);
        EXPECT_TRUE(QFile::exists(Work() + "/Tariffa.trf"));
    }

    // A failed opening: one message that holds every part given, the footer
    // back at rest, the window enabled, the file not recorded, no list open.
    void ExpectFailed(const QStringList &parts, const QString &previous = {})
    {
        ASSERT_EQ(notifier.shown.size(), 1);
        for (const QString &part : parts)
            EXPECT_TRUE(notifier.shown[0].text.contains(part)) << notifier.shown[0].text.toStdString();
        EXPECT_FALSE(window->BookFrame->Db.IsOpen());
        EXPECT_EQ(window->lblFooterPronto->text(), "Pronto");
        EXPECT_FALSE(window->ProgressBarOpen()->isVisible());
        EXPECT_TRUE(window->pnlCenter->isEnabled());
        EXPECT_EQ(window->OpenedFile, previous);
    }

    static QTemporaryDir *lists;
    FakeNotifier notifier;
};

QTemporaryDir *OpenFileTest::lists = nullptr;

// Whether a file dialog with `filter` ("Description (*.a *.b)") lists a
// file: its patterns matched with case, as on this system.
bool Lists(const QString &filter, const QString &name)
{
    const QString patterns = filter.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
    for (const QString &pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)).match(name).hasMatch())
            return true;
    }
    return false;
}

TEST(OpenFileNames, PriceListNames)
{
    for (const char *name : {"x.trf", "x.TRF", "x.Trf", "abctrf", "x.eLBZ", "x.elbz", "X.ELBZ"})
        EXPECT_TRUE(IsPriceListName(name)) << name;
    for (const char *name : {"x.trf.bak", "x.zip", "x.elb", ""})
        EXPECT_FALSE(IsPriceListName(name)) << name;
    EXPECT_EQ(TitleFor("/Users/a/Prezzi/Lazio 2023.trf"), "Calvenara Librenza 8.0.03 - [/.../Lazio 2023.trf]");
}

TEST_F(OpenFileTest, KindsOfPriceListFile)
{
    struct Case {
        const char *name;
        QString file;
    };
    const Case cases[] = {
        {"a zip with Tariffa.trf at its top", Copy("list.trf", "Lazio 2023.trf")},
        {".eLBZ", Copy("list.elbz", "lista.eLBZ")},
        {".ELBZ in capitals", Copy("list.elbz", "LISTA.ELBZ")},
        {"a .trf that is the database itself", Copy("list.elbz", "database.trf")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        notifier.shown.clear();
        window->OpenChosenFile(c.file);
        ExpectOpened(c.file);
        EXPECT_EQ(window->Tag, 1); // every opening of the run uses the same work folder
    }
}

TEST_F(OpenFileTest, TheBookShowsTheFirstSpread)
{
    const QString file = Copy("list.trf", "list.trf");
    window->OpenChosenFile(file);
    ExpectOpened(file);
    TBoock *book = window->BookFrame;
    EXPECT_TRUE(lActivateCerca);
    EXPECT_TRUE(window->pnlBoock->isVisible());
    EXPECT_EQ(book->TreeViewCapitoli->topLevelItem(0)->text(0), "CAPITOLI");
    EXPECT_EQ(book->TreeViewCapitoli->topLevelItem(0)->childCount(),
              std::count_if(book->ChapterList.begin(), book->ChapterList.end(),
                            [](const ChapterRow &r) { return r.key.size() == 4; }));
    // Two cover sponsors, then the index of the level-1 chapters.
    EXPECT_EQ(book->ActiveSide, 2);
    EXPECT_EQ(book->StringGridLibroLeft->RowCount(), 2);
    EXPECT_GT(book->iCapitoli.Count(), 0);
    EXPECT_FALSE(window->OpenedFile.isEmpty());
}

TEST_F(OpenFileTest, BookCommandsInOrder)
{
    RecordingBook book;
    window->BookTarget = &book;
    window->OpenChosenFile(Copy("list.trf", "list.trf"));
    // Close before the opening; close, clear; open, migrate; close, open,
    // chapters (the closing stage).
    EXPECT_EQ(book.codes, (QList<int>{BookCmdCloseDatabase, BookCmdCloseDatabase, BookCmdClear, BookCmdOpenDatabase,
                                       BookCmdMigrateSchema, BookCmdCloseDatabase, BookCmdOpenDatabase,
                                       BookCmdBuildChapters}));
    // A name that is no price list sends nothing.
    book.codes.clear();
    const QString zip = data.filePath("list.zip");
    QFile::copy(List("list.trf"), zip);
    window->OpenChosenFile(zip);
    EXPECT_TRUE(book.codes.isEmpty());
    EXPECT_EQ(window->lblFooterPronto->text(), "Pronto");
    window->BookTarget = nullptr;
}

TEST_F(OpenFileTest, FailuresAreToldOnceAndNotRecorded)
{
    const QString good = Copy("list.trf", "good.trf");
    window->OpenChosenFile(good);
    ExpectOpened(good);

    // "Tariffa.trf" only in a nested folder: the opening fails.
    const QString nested = data.filePath("nested.trf");
    ASSERT_TRUE(WriteZip(nested, {{"Temp/Tariffa.trf", ReadAll(List("list.elbz"))}}));
    notifier.shown.clear();
    window->OpenChosenFile(nested);
    ExpectFailed({"Errore durante l'apertura del file...", nested + " non è un prezzario valido."}, good);

    // A file that is neither a zip nor a database.
    const QString junk = data.filePath("junk.trf");
    QFile out(junk);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("questo non è un prezzario");
    out.close();
    notifier.shown.clear();
    window->OpenChosenFile(junk);
    ExpectFailed({junk + " non è un prezzario valido.", "file is not a database"}, good);

    // A file that does not exist: the invalid-file warning.
    notifier.shown.clear();
    window->OpenChosenFile(data.filePath("manca.trf"));
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_TRUE(notifier.shown[0].text.contains("manca.trf"));
    EXPECT_EQ(window->lblFooterPronto->text(), "Pronto");
}

TEST_F(OpenFileTest, HostileArchivesTouchNothingOutside)
{
    const QByteArray database = ReadAll(List("list.elbz"));
    struct Case {
        const char *name;
        QList<ZipEntry> entries;
    };
    const Case cases[] = {
        {"a link entry", {{"Tariffa.trf", data.filePath("outside.db").toUtf8(), true}, {"x", "y"}}},
        {"a link then a file through it", {{"up", data.path().toUtf8(), true}, {"up/outside.db", "evil"}}},
        {"a .. entry", {{"Tariffa.trf", database}, {"../../outside.db", "evil"}}},
        {"an absolute entry", {{"Tariffa.trf", database}, {data.filePath("outside.db").toUtf8(), "evil"}}},
        {"an entry named like the archive", {{"Tariffa.zip", "evil"}, {"Tariffa.trf", database}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = data.filePath("hostile.trf");
        QFile::remove(file);
        ASSERT_TRUE(WriteZip(file, c.entries));
        notifier.shown.clear();
        window->OpenChosenFile(file);
        ExpectFailed({file + " non è un prezzario valido.", "Voce non ammessa nell'archivio"});
        EXPECT_FALSE(QFile::exists(data.filePath("outside.db")));
        EXPECT_FALSE(QFile::exists(ScDataPath + "outside.db"));
    }

    // Twice the same name: unzip overwrites without asking, and does not hang.
    const QString twice = data.filePath("twice.trf");
    ASSERT_TRUE(WriteZip(twice, {{"Tariffa.trf", "vecchio"}, {"Tariffa.trf", database}}));
    notifier.shown.clear();
    window->OpenChosenFile(twice);
    ExpectOpened(twice);
}

// Closing the window while an archive is unpacked stops unzip; the window
// closes once the opening has ended, with no message, and takes its work
// folder with it.
TEST_F(OpenFileTest, ACloseDuringTheUnpackingStopsItAndCloses)
{
    const QString big = data.filePath("grande.trf");
    ASSERT_TRUE(WriteZip(big, {{"Tariffa.trf", ReadAll(List("list.elbz"))}, {"zeri.bin", "", false, 0, 3, 256 << 20}}));
    QObject::connect(window->ProgressBarOpen(), &QProgressBar::valueChanged, window.get(), [&](int value) {
        if (value > 25)
            window->close(); // as the user would, once unzip has started
    });
    window->OpenChosenFile(big);
    QCoreApplication::processEvents();
    EXPECT_TRUE(notifier.shown.isEmpty()) << notifier.shown.value(0).text.toStdString();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(QDir(ScDataPath + "Temp/TRF1").exists());
    EXPECT_FALSE(window->BookFrame->Db.IsOpen()); // the list was not opened
}

TEST_F(OpenFileTest, WorkFolderCasesAndTheTestSwitch)
{
    // No "Temp" in the data folder: it is made at the first opening.
    ASSERT_FALSE(QDir(ScDataPath + "Temp").exists());
    const QString first = Copy("list.trf", "first.trf");
    window->OpenChosenFile(first);
    ExpectOpened(first);

    // A file inside the work folder (a recent entry may point there) is read
    // before the folder is emptied.
    const QString inside = Work() + "/inside.trf";
    ASSERT_TRUE(QFile::copy(List("list.trf"), inside));
    window->OpenTariffaEx(inside);
    ExpectOpened(inside);

    // The settings' test switch opens its file without the dialog.
    QFile ini(ScDataPath + "Librenza.ini");
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write(("\n[DEBUG]\nTariffa=1\nFileTariffa=" + Copy("list.elbz", "debug.elbz") + "\n").toUtf8());
    ini.close();
    FakeChooser chooser;
    window->MnuApriClick();
    EXPECT_TRUE(chooser.asked.isEmpty());
    ExpectOpened(data.filePath("debug.elbz"));

    // Without the switch the dialog is asked; a cancel changes nothing.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.close();
    window->MnuApriClick();
    ASSERT_EQ(chooser.asked.size(), 1);
    EXPECT_EQ(chooser.asked[0].start, cPathTariffe);
    EXPECT_EQ(window->OpenedFile, data.filePath("debug.elbz"));
    // The dialog lists the files that the opening takes, in every case.
    for (const char *name : {"x.trf", "x.TRF", "x.Trf", "abctrf", "x.eLBZ", "x.elbz", "X.ELBZ", "x.ElBz", "x.trf.bak",
                             "x.zip", "x.elb", "trf.x"})
        EXPECT_EQ(Lists(chooser.asked[0].filter, name), IsPriceListName(name)) << name;
}

// The tables of the old-format list, unpacked, for archives of our own.
QList<ZipEntry> OldTables(const QString &folder, const QString &prefix, bool lowerCase)
{
    QList<ZipEntry> entries;
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        const QString entry = prefix + (lowerCase ? name.toLower() : name);
        entries.append({entry.toUtf8(), ReadAll(folder + "/" + name)});
    }
    return entries;
}

TEST_F(OpenFileTest, OldFormatTablesAreConvertedWhereverTheArchiveHoldsThem)
{
    PriceListSchema::WriteTemplate(BaseTrf + "Base.db");
    const QString tables = data.filePath("tables");
    const UnzipResult unpacked = UnzipInto(List("old.trf"), tables);
    ASSERT_TRUE(unpacked.Ok()) << unpacked.detail.toStdString();

    struct Case {
        const char *name;
        QString prefix;
        bool lowerCase;
    };
    const Case cases[] = {
        {"at the top", "", false},
        {"in Temp", "Temp/", false},
        {"nested, in lower case", "progra~1/calven~1/marbeno/Temp/", true},
        {"nested, with a further Temp", "progra~1/calven~1/marbeno/temp/Temp/", false},
    };
    QList<QByteArray> firstChapters;
    int firstItems = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = data.filePath("vecchio.trf");
        QFile::remove(file);
        ASSERT_TRUE(WriteZip(file, OldTables(tables, c.prefix, c.lowerCase)));
        notifier.shown.clear();
        window->OpenChosenFile(file);
        ExpectOpened(file);
        QString where = Work() + "/" + c.prefix;
        where.chop(1);
        EXPECT_EQ(cOldTempDir, c.prefix.isEmpty() ? Work() : where);

        TBoock *book = window->BookFrame;
        QList<QByteArray> chapters;
        for (const ChapterRow &row : std::as_const(book->ChapterList))
            chapters.append(row.key + " " + row.title);
        if (firstChapters.isEmpty()) {
            firstChapters = chapters;
            firstItems = book->Db.TbF2A.RecordCount();
            EXPECT_GT(firstItems, 100);
        }
        EXPECT_EQ(chapters, firstChapters);
        EXPECT_EQ(book->Db.TbF2A.RecordCount(), firstItems);
        EXPECT_TRUE(window->pnlBoock->isVisible());
    }
}

TEST_F(OpenFileTest, AnOldTableThatCannotBeReadIsToldOnce)
{
    PriceListSchema::WriteTemplate(BaseTrf + "Base.db");
    const QString tables = data.filePath("tables");
    const UnzipResult unpacked = UnzipInto(List("old.trf"), tables);
    ASSERT_TRUE(unpacked.Ok()) << unpacked.detail.toStdString();
    QList<ZipEntry> entries = OldTables(tables, "", false);
    for (ZipEntry &entry : entries) {
        if (entry.name == "F2A000.DBF")
            entry.data.chop(1000); // records cut off
    }
    const QString file = data.filePath("rotto.trf");
    ASSERT_TRUE(WriteZip(file, entries));
    window->OpenChosenFile(file);
    ExpectFailed({file + " non è un prezzario valido.", "Impossibile convertire la tabella F2A000.DBF del prezzario.\n"
                                                         "Errore del database F2A000.DBF: il file è troncato"});
    EXPECT_EQ(dlgPrinting, nullptr);
    // The closing steps ran: the book page is shown, with nothing of the file.
    EXPECT_TRUE(window->pnlBoock->isVisible());
    EXPECT_EQ(window->BookFrame->Db.TbF2A.RecordCount(), 0);
}

TEST_F(OpenFileTest, ClosingRecordsTheOpenedFile)
{
    const QString file = Copy("list.trf", "recente.trf");
    window->OpenChosenFile(file);
    const QString work = Work();
    window->close();
    EXPECT_FALSE(QDir(work).exists());
    EXPECT_TRUE(ReadAll(ScDataPath + "Librenza.ini").contains(("01=" + file).toUtf8()));
}

} // namespace
