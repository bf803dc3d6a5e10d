#include "extend.h"
#include "fakechooser.h"
#include "fakenotifier.h"
#include "global.h"
#include "openfile.h"
#include "pagegrid.h"
#include "panel.h"
#include "pricelistschema.h"
#include "qtprint.h"
#include "settingsfile.h"
#include "smallfs.h"
#include "sqlite/sqlitedb.h"
#include "synthetic.h"
#include "tboock.h"
#include "tdlgprinting.h"
#include "umain.h"
#include "unzip.h"
#include "windowfixture.h"
#include "zipfixture.h"

#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace {

// A book that records the commands it is sent, and fails the command
// failAt the times it is sent that failing lists (1: the first); it notes
// whether it was closed after a failure by the time the event loop next ran.
class RecordingBook : public TFrame {
public:
    void Update() override
    {
        codes.append(Tag);
        if (Tag == failAt && failing.contains(++sent)) {
            QTimer::singleShot(0, this, [this, after = codes.size()] {
                closedBeforeEvents = codes.value(after, -1) == BookCmdCloseDatabase;
            });
            throw DbError("Tariffa.trf", "rotto");
        }
    }
    void FailAt(int code, const QList<int> &times)
    {
        failAt = code;
        failing = times;
        sent = 0;
    }
    QList<int> codes;
    bool closedBeforeEvents = false;

private:
    int failAt = -1;
    QList<int> failing;
    int sent = 0;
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
    // back at rest, the window enabled, the file not recorded; the list open
    // before (none when previous is empty) is open again under its title.
    void ExpectFailed(const QStringList &parts, const QString &previous = {})
    {
        ASSERT_EQ(notifier.shown.size(), 1);
        for (const QString &part : parts)
            EXPECT_TRUE(notifier.shown[0].text.contains(part)) << notifier.shown[0].text.toStdString();
        EXPECT_EQ(window->BookFrame->Db.IsOpen(), !previous.isEmpty());
        EXPECT_EQ(window->TitleText(), previous.isEmpty() ? ProductTitle() : TitleFor(previous));
        EXPECT_EQ(window->lblFooterPronto->text(), "Pronto");
        EXPECT_FALSE(window->ProgressBarOpen()->isVisible());
        EXPECT_TRUE(window->pnlCenter->isEnabled());
        EXPECT_EQ(window->OpenedFile, previous);
        EXPECT_FALSE(QFileInfo::exists(Work() + ".prev"));
    }

    // What the reader sees: the title, the chapter tree's node and its open
    // branches, the chapter laid out and the text of both pages.
    struct Reading {
        QString title, node;
        QStringList open;
        QByteArray chapter, pages;
    };
    Reading Read() const
    {
        TBoock *book = window->BookFrame;
        const QTreeWidgetItem *node = book->TreeViewCapitoli->currentItem();
        Reading reading{window->TitleText(), node ? node->text(0) : QString(), {}, book->LastCode, {}};
        for (QTreeWidgetItemIterator it(book->TreeViewCapitoli); *it; ++it) {
            if ((*it)->isExpanded())
                reading.open.append((*it)->text(0));
        }
        for (const PageGrid *grid : {book->StringGridLibroLeft, book->StringGridLibroRight}) {
            for (int row = 0; row < grid->RowCount(); ++row) {
                for (const QByteArray &cell : grid->Cells(row))
                    reading.pages += cell + '|';
            }
        }
        return reading;
    }
    void ExpectReading(const Reading &before) const
    {
        const Reading now = Read();
        EXPECT_EQ(now.title, before.title);
        EXPECT_EQ(now.node, before.node);
        EXPECT_EQ(now.open, before.open);
        EXPECT_EQ(now.chapter, before.chapter);
        EXPECT_EQ(now.pages, before.pages);
    }

    // Every file under the folder "Temp", with its size.
    QStringList TempFiles() const
    {
        QStringList files;
        QDirIterator it(ScDataPath + "Temp", QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            files.append(info.filePath() + " " + QString::number(info.size()));
        }
        files.sort();
        return files;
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

// A failed opening loses nothing: the list open before is open again, at
// the chapter it showed, under its title; only it is recorded at closing.
TEST_F(OpenFileTest, AFailedOpeningPutsBackTheListAtItsChapter)
{
    const QString good = Copy("list.trf", "buono.trf");
    window->OpenChosenFile(good);
    ExpectOpened(good);
    TBoock *book = window->BookFrame;
    QTreeWidgetItem *chapter = book->NodeOf(int(book->ChapterList.size()) / 2);
    book->TreeViewCapitoli->setCurrentItem(chapter);
    chapter->setExpanded(true);
    book->TreeViewCapitoliDblClick();
    const Reading before = Read();
    ASSERT_FALSE(before.chapter.isEmpty());

    const QByteArray archive = ReadAll(List("list.trf"));
    const QByteArray database = ReadAll(List("list.elbz"));
    struct Case {
        const char *name;
        const char *file;
        QByteArray bytes;
        QString message;
    };
    const Case cases[] = {
        {"an archive cut short", "tronco.trf", archive.left(archive.size() / 2),
         " non può essere aperto: archivio danneggiato."},
        {"a text file renamed", "testo.trf", "Questo è un testo, non un prezzario.\n",
         " non è un prezzario valido.\n\nil file non è un database"},
        {"a database of something else", "altro.elbz", database.left(database.size() / 2),
         " non è un prezzario valido."},
    };
    QStringList failedFiles;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = data.filePath(c.file);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        out.close();
        notifier.shown.clear();
        window->OpenChosenFile(file);
        ExpectFailed({"Errore durante l'apertura del file...\n", file + c.message}, good);
        ExpectReading(before);
        EXPECT_TRUE(window->pnlBoock->isVisible());
        failedFiles.append(file);
    }

    const QString work = Work();
    window->close();
    EXPECT_FALSE(QDir(work).exists());
    const QByteArray ini = ReadAll(ScDataPath + "Librenza.ini");
    EXPECT_TRUE(ini.contains(("01=" + good).toUtf8())) << ini.toStdString();
    for (const QString &file : failedFiles)
        EXPECT_FALSE(ini.contains(file.toUtf8())) << file.toStdString();
}

// Wherever the opening fails, the files of the list before come back into
// the work folder and the book reads them again; a list that cannot be
// read again leaves an empty book under the product's title.
TEST_F(OpenFileTest, TheListBeforeIsReadAgainWhereverTheOpeningFails)
{
    RecordingBook book;
    window->BookTarget = &book;
    const QString first = Copy("list.elbz", "primo.elbz");
    window->OpenChosenFile(first);
    const QByteArray firstDatabase = ReadAll(Work() + "/Tariffa.trf");
    ASSERT_FALSE(firstDatabase.isEmpty());

    struct Case {
        const char *name;
        int failAt;
        QList<int> codes;
    };
    const Case cases[] = {
        {"the main stage", BookCmdMigrateSchema,
         {BookCmdCloseDatabase, BookCmdClear, BookCmdOpenDatabase, BookCmdMigrateSchema, BookCmdCloseDatabase,
          BookCmdCloseDatabase, BookCmdOpenDatabase, BookCmdBuildChapters}},
        {"the closing stage", BookCmdBuildChapters,
         {BookCmdCloseDatabase, BookCmdClear, BookCmdOpenDatabase, BookCmdMigrateSchema, BookCmdCloseDatabase,
          BookCmdOpenDatabase, BookCmdBuildChapters, BookCmdCloseDatabase, BookCmdCloseDatabase,
          BookCmdOpenDatabase, BookCmdBuildChapters}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = Copy("list.trf", "secondo.trf");
        book.codes.clear();
        book.FailAt(c.failAt, {1});
        notifier.shown.clear();
        window->OpenChosenFile(file);
        EXPECT_EQ(book.codes, c.codes);
        // The list that failed is closed before anything else may run (a
        // re-layout that would read it with the reader's state back).
        EXPECT_TRUE(book.closedBeforeEvents);
        ASSERT_EQ(notifier.shown.size(), 1);
        EXPECT_TRUE(notifier.shown[0].text.contains(file + " non è un prezzario valido.\n\nrotto"))
            << notifier.shown[0].text.toStdString();
        EXPECT_EQ(ReadAll(Work() + "/Tariffa.trf"), firstDatabase);
        EXPECT_EQ(window->OpenedFile, first);
        EXPECT_EQ(window->TitleText(), TitleFor(first));
        EXPECT_FALSE(QFileInfo::exists(Work() + ".prev"));
    }

    // The list before fails too when it is read again.
    book.FailAt(BookCmdOpenDatabase, {2, 3});
    notifier.shown.clear();
    window->OpenChosenFile(Copy("list.trf", "terzo.trf"));
    EXPECT_EQ(notifier.shown.size(), 1);
    EXPECT_EQ(window->TitleText(), ProductTitle());
    EXPECT_EQ(window->OpenedFile, first); // it did open in this run
    window->BookTarget = nullptr;
}

// A file larger than any list may unpack to is refused before anything is
// copied or closed.
TEST_F(OpenFileTest, AHugeFileIsRefusedBeforeAnyCopy)
{
    const QString good = Copy("list.trf", "buono.trf");
    window->OpenChosenFile(good);
    const Reading before = Read();
    const QStringList temp = TempFiles();

    const QString huge = data.filePath("enorme.trf");
    QFile sparse(huge);
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    ASSERT_TRUE(sparse.resize(qint64(8) << 30));
    sparse.close();
    notifier.shown.clear();
    window->OpenChosenFile(huge);
    ExpectFailed({huge + " non può essere aperto: è più grande di 2 GB."}, good);
    EXPECT_EQ(TempFiles(), temp);
    ExpectReading(before);
}

// A copy stopped by a full disk says so, naming the user's file.
TEST_F(OpenFileTest, ACopyOntoAFullDiskSaysSo)
{
    SmallFilesystem fs(4096);
    if (!fs.Ok())
        GTEST_SKIP() << fs.Reason().toStdString();
    ASSERT_TRUE(QDir().mkpath(ScDataPath));
    ASSERT_TRUE(QFile::link(fs.Path(), ScDataPath + "Temp"));
    const QString good = Copy("list.elbz", "buono.elbz");
    window->OpenChosenFile(good);
    ExpectOpened(good);

    fs.Fill();
    const QString other = Copy("list.trf", "altro.trf");
    notifier.shown.clear();
    window->OpenChosenFile(other);
    ExpectFailed({"Errore durante l'apertura del file...\n",
                  other + " non può essere aperto: spazio su disco insufficiente."},
                 good);
}

// A close asked for while a large file is copied stops the copy: the window
// painted meanwhile, and it closes with the list before recorded.
TEST_F(OpenFileTest, ACloseDuringTheCopyStopsIt)
{
    const QString good = Copy("list.trf", "buono.trf");
    window->OpenChosenFile(good);
    const QString big = data.filePath("grande.elbz");
    QFile sparse(big);
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    ASSERT_TRUE(sparse.resize(64 << 20));
    sparse.close();

    bool ranDuringTheOpening = false;
    QTimer::singleShot(0, window.get(), [&] { ranDuringTheOpening = window->Opening; });
    QList<int> bar;
    QObject::connect(window->ProgressBarOpen(), &QProgressBar::valueChanged, window.get(), [&](int value) {
        bar.append(value);
        if (value > 20 && value < 25)
            window->close();
    });
    notifier.shown.clear();
    window->OpenChosenFile(big);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ranDuringTheOpening);
    EXPECT_TRUE(std::any_of(bar.begin(), bar.end(), [](int v) { return v > 20 && v < 25; }));
    EXPECT_TRUE(notifier.shown.isEmpty()) << notifier.shown.value(0).text.toStdString();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(TempFiles().isEmpty()) << TempFiles().join('\n').toStdString();
    const QByteArray ini = ReadAll(ScDataPath + "Librenza.ini");
    EXPECT_TRUE(ini.contains(("01=" + good).toUtf8())) << ini.toStdString();
    EXPECT_FALSE(ini.contains(big.toUtf8()));
}

TEST_F(OpenFileTest, BookCommandsInOrder)
{
    RecordingBook book;
    window->BookTarget = &book;
    window->OpenChosenFile(Copy("list.trf", "list.trf"));
    // Close, clear; open, migrate; close, open, chapters (the closing stage).
    EXPECT_EQ(book.codes, (QList<int>{BookCmdCloseDatabase, BookCmdClear, BookCmdOpenDatabase, BookCmdMigrateSchema,
                                       BookCmdCloseDatabase, BookCmdOpenDatabase, BookCmdBuildChapters}));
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
    ExpectFailed({junk + " non è un prezzario valido.", "il file non è un database"}, good);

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
    // As much as an archive this small may unpack to.
    ASSERT_TRUE(WriteZip(big, {{"Tariffa.trf", ReadAll(List("list.elbz"))}, {"zeri.bin", "", false, 0, 3, 60 << 20}}));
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
    EXPECT_EQ(chooser.asked[0].start, data.path()); // no price-list folder: where the last list lies
    EXPECT_EQ(window->OpenedFile, data.filePath("debug.elbz"));
    // The dialog lists the files that the opening takes, in every case.
    for (const char *name : {"x.trf", "x.TRF", "x.Trf", "abctrf", "x.eLBZ", "x.elbz", "X.ELBZ", "x.ElBz", "x.trf.bak",
                             "x.zip", "x.elb", "trf.x"})
        EXPECT_EQ(Lists(chooser.asked[0].filter, name), IsPriceListName(name)) << name;
}

// The open dialog starts in the price-list folder; where that folder does
// not exist, in the folder of the last list opened: in this run, else the
// first of the recent files.
TEST_F(OpenFileTest, TheOpenDialogStartsWhereTheListsAre)
{
    const QString prices = data.filePath("prezzari"), opened = data.filePath("aperti"),
                  recent = data.filePath("recenti");
    struct Case {
        const char *name;
        bool pricesExist;
        QString openedFile; // in this run
        QString start;
    };
    const Case cases[] = {
        {"the price-list folder", true, opened + "/a.trf", prices},
        {"the list opened in this run", false, opened + "/a.trf", opened},
        {"the first recent file", false, {}, recent},
    };
    WriteSettings(("[RECENTI]\n01=" + recent + "/b.elbz\n02=" + prices + "/c.trf\n").toUtf8());
    FakeChooser chooser;
    const QScopedValueRollback<QString> keep(cPathTariffe);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.pricesExist ? QDir().mkpath(prices) : QDir(prices).removeRecursively());
        cPathTariffe = prices;
        window->OpenedFile = c.openedFile;
        chooser.asked.clear();
        window->MnuApriClick();
        ASSERT_EQ(chooser.asked.size(), 1);
        EXPECT_EQ(chooser.asked[0].start, c.start);
    }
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

// The template takes the place of a "Tariffa.trf" that an old archive holds
// beside its tables, and a template that cannot be copied refuses the file.
TEST_F(OpenFileTest, TheTemplateCopyIsChecked)
{
    PriceListSchema::WriteTemplate(BaseTrf + "Base.db");
    const QString tables = data.filePath("tables");
    ASSERT_TRUE(UnzipInto(List("old.trf"), tables).Ok());
    const QString plain = data.filePath("vecchio.trf");
    ASSERT_TRUE(WriteZip(plain, OldTables(tables, "", false)));
    window->OpenChosenFile(plain);
    ExpectOpened(plain);
    const int items = window->BookFrame->Db.TbF2A.RecordCount();

    QList<ZipEntry> entries = OldTables(tables, "Temp/", false);
    entries.prepend({"Tariffa.trf", ReadAll(List("list.elbz"))});
    const QString mixed = data.filePath("misto.trf");
    ASSERT_TRUE(WriteZip(mixed, entries));
    notifier.shown.clear();
    window->OpenChosenFile(mixed);
    ExpectOpened(mixed);
    EXPECT_EQ(window->BookFrame->Db.TbF2A.RecordCount(), items);

    ASSERT_TRUE(QFile::remove(BaseTrf + "Base.db"));
    notifier.shown.clear();
    window->OpenChosenFile(plain);
    ExpectFailed({"Errore durante l'apertura del file...\n",
                  plain + " non può essere convertito: il modello Base.db non può essere letto."},
                 mixed);
}

} // namespace
