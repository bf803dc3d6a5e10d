// Old-format archives opened through the window when their conversion
// cannot finish: what the message says, and what is left behind.

#include "clickpanel.h"
#include "extend.h"
#include "fakenotifier.h"
#include "global.h"
#include "openfile.h"
#include "panel.h"
#include "oldtables.h"
#include "pricelistschema.h"
#include "smallfs.h"
#include "synthetic.h"
#include "tboock.h"
#include "tdlgprinting.h"
#include "umain.h"
#include "unzip.h"
#include "utrova.h"
#include "windowfixture.h"
#include "zipfixture.h"

#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QFile>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The entries of a zip archive, unpacked.
QList<ZipEntry> Entries(const QString &archive)
{
    QTemporaryDir dir;
    EXPECT_TRUE(UnzipInto(archive, dir.path()).Ok());
    QList<ZipEntry> entries;
    for (const QString &name : QDir(dir.path()).entryList(QDir::Files))
        entries.append({name.toUtf8(), ReadAll(dir.filePath(name))});
    return entries;
}

// Does something once, when the progress window's bar first reaches a value.
class AtConversionBar : public QObject {
public:
    AtConversionBar(int value, std::function<void()> act) : m_value(value), m_act(std::move(act))
    {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (auto *dialog = qobject_cast<TdlgPrinting *>(object); dialog && event->type() == QEvent::Show)
            connect(dialog->ts99ProgressBar, &QProgressBar::valueChanged, this, [this](int v) {
                if (v >= m_value && m_act)
                    std::exchange(m_act, nullptr)();
            });
        return false;
    }

private:
    int m_value;
    std::function<void()> m_act;
};

class OldFormatOpenTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowFixture::SetUp());
        // An old list of the generator: its tables, unpacked.
        const QString old = data.filePath("old.trf");
        ASSERT_EQ(Mkprice({"--synthetic", "3000", "--seed", "1", "--dbase", "--out", old}), "");
        tables = Entries(old);
        ASSERT_EQ(tables.size(), 10);
    }

    // The window on the data folder `folder`, with the template there.
    void Start(const QString &folder)
    {
        GlobalStartup(folder + QStringLiteral("/librenza"));
        PriceListSchema::WriteTemplate(BaseTrf + "Base.db");
        ASSERT_NO_FATAL_FAILURE(ShowWindow());
    }

    QString Work() const { return ScDataPath + QStringLiteral("Temp/TRF%1").arg(window->Tag); }

    // The one message of a failed opening: it names the file and holds
    // every part given, and nothing of the work folder or of SQLite; the
    // work folder is left empty.
    void ExpectRefused(const QString &file, const QStringList &parts)
    {
        ASSERT_EQ(notifier.shown.size(), 1);
        const QString text = notifier.shown[0].text;
        for (const QString &part : QStringList{QStringLiteral("Il file ") + file} + parts)
            EXPECT_TRUE(text.contains(part)) << text.toStdString();
        for (const char *foreign : {"Tariffa.trf", "database", "disk", "full"})
            EXPECT_FALSE(text.contains(QLatin1String(foreign))) << text.toStdString();
        EXPECT_FALSE(window->BookFrame->Db.IsOpen());
        EXPECT_TRUE(window->pnlCenter->isEnabled());
        EXPECT_TRUE(QDir(Work()).isEmpty()) << QDir(Work()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).join(' ').toStdString();
    }

    QList<ZipEntry> tables;
    FakeNotifier notifier;
};

TEST_F(OldFormatOpenTest, AnArchiveWithoutItsItemsTableIsNamedWithTheCause)
{
    Start(data.path());
    QList<ZipEntry> withoutItems;
    for (const ZipEntry &entry : tables) {
        if (!entry.name.startsWith("F2A000"))
            withoutItems.append(entry);
    }
    const QString file = data.filePath("senza voci.trf");
    ASSERT_TRUE(WriteZip(file, withoutItems));
    window->OpenChosenFile(file);
    ExpectRefused(file, {"non è un prezzario valido: l'archivio del formato precedente non contiene la tabella "
                         "delle voci (F2A000)."});
}

// The data folder on a small file system that holds the archive, its
// tables and the template, but not the converted list.
TEST_F(OldFormatOpenTest, AConversionThatFillsTheDiskSaysSo)
{
    const QString file = data.filePath("old.trf");
    qint64 needed = QFileInfo(file).size() + 36864 + (qint64(1) << 20);
    for (const ZipEntry &entry : tables)
        needed += entry.data.size() + 4096;
    SmallFilesystem fs(int(needed / 1024));
    if (!fs.Ok())
        GTEST_SKIP() << fs.Reason().toStdString();
    Start(fs.Path());
    window->OpenChosenFile(file);
    ExpectRefused(file, {"non può essere aperto: spazio su disco insufficiente."});
}

// Items that all point to one memo of 1 MB: an archive of a few KB that
// would convert into 200 MB.
TEST_F(OldFormatOpenTest, AnArchiveThatConvertsIntoFarMoreThanItHoldsStopsWithOneMessage)
{
    Start(data.path());
    const DbfWriter items = oldtables::SharedMemoItems(200, 1 << 20);
    const QString file = data.filePath("memo.trf");
    ASSERT_TRUE(WriteZip(file, {{"F2A000.DBF", items.Table()}, {"F2A000.DBT", items.Memo()}}));
    EXPECT_LT(QFileInfo(file).size(), 20000);
    window->OpenChosenFile(file);
    ExpectRefused(file, {"non è un prezzario valido.", "La conversione si è fermata: i dati convertiti superano 16 MB"});
}

// Blank items by the million beside a megabyte of random padding: the
// archive may unpack to a hundred times its size, and does, but the list
// holds more items than the book can, and is refused before any of them
// is converted.
TEST_F(OldFormatOpenTest, AnArchiveOfMoreItemsThanTheBookHoldsIsRefusedBeforeItsConversion)
{
    Start(data.path());
    QByteArray padding(1 << 20, Qt::Uninitialized);
    QRandomGenerator(3).fillRange(reinterpret_cast<quint32 *>(padding.data()), padding.size() / 4);
    const QString file = data.filePath("righe.trf");
    ASSERT_TRUE(WriteZip(file, {{"F2A000.DBF", oldtables::BlankRecords(2'000'001, 5)}, {"riempimento.bin", padding}}));
    EXPECT_LT(QFileInfo(file).size(), 2 << 20);
    window->OpenChosenFile(file);
    ExpectRefused(file, {"non è un prezzario valido.",
                         "Il prezzario ha 2.000.001 righe di voci e sottovoci, più di quante il programma possa "
                         "leggerne (al massimo 2.000.000)."});
}

// A long opening stopped halfway, by Esc or "Annulla" on the progress
// window during the conversion, or by Esc while the book reads the list:
// nothing is said, and the list open before is back, as the work folder
// held it.
TEST_F(OldFormatOpenTest, AStoppedOpeningPutsBackTheListBeforeWithoutAWord)
{
    Start(data.path());
    const QString good = data.filePath("buono.trf");
    ASSERT_EQ(MakeSyntheticList(good, 60, 3), "");
    const QString current = data.filePath("corrente.elbz");
    ASSERT_EQ(MakeSyntheticList(current, 200, 4, true), "");
    const QString old = data.filePath("old.trf");
    window->OpenChosenFile(good);
    ASSERT_TRUE(notifier.shown.isEmpty());
    const QByteArray before = ReadAll(Work() + "/Tariffa.trf");
    const QList<ChapterRow> chapters = window->BookFrame->ChapterList;

    struct Case {
        const char *name;
        QString file;
        std::function<void()> stop;
        bool inConversion;
    };
    const Case cases[] = {
        {"Esc on the progress window", old, [&] { QTest::keyClick(dlgPrinting, Qt::Key_Escape); }, true},
        {"Annulla during the conversion", old, [&] { dlgPrinting->btnAnnulla->click(); }, true},
        {"the window's Esc while the book reads the list", current, [&] { window->MnuEsciExClick(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        notifier.shown.clear();
        AtConversionBar atBar(15, c.inConversion ? c.stop : std::function<void()>());
        // The footer's bar reaches 50 only on its way from the main stage
        // to the book's reading of the list.
        std::function<void()> atReading = c.inConversion ? std::function<void()>() : c.stop;
        const QMetaObject::Connection reading = QObject::connect(
            window->ProgressBarOpen(), &QProgressBar::valueChanged, window.get(), [&](int value) {
                if (value == 50 && atReading)
                    std::exchange(atReading, nullptr)();
            });
        window->OpenChosenFile(c.file);
        QObject::disconnect(reading);
        EXPECT_TRUE(notifier.shown.isEmpty()) << notifier.shown.value(0).text.toStdString();
        EXPECT_EQ(window->OpenedFile, good);
        EXPECT_EQ(window->TitleText(), TitleFor(good));
        EXPECT_TRUE(window->BookFrame->Db.IsOpen());
        EXPECT_EQ(window->BookFrame->ChapterList.size(), chapters.size());
        EXPECT_EQ(ReadAll(Work() + "/Tariffa.trf"), before);
        EXPECT_EQ(dlgPrinting, nullptr);
        EXPECT_TRUE(window->pnlCenter->isEnabled());
    }
}

// While a list opens, only what can stop it takes the user's input: a
// click on the side menu or on the find dialog is held back, as the window
// pauses between the conversion's steps; the progress window's "Annulla"
// is heard.
TEST_F(OldFormatOpenTest, DuringAnOpeningOnlyWhatStopsItTakesInput)
{
    Start(data.path());
    TdlgTrova findDialog(*window->BookFrame, window.get());
    dlgTrova = &findDialog;
    findDialog.CBoxTrova->setText("prezzo");
    findDialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&findDialog));
    cOpeSearch.clear();
    window->pnlBtnViewClick();
    const int page = window->CurrentItem;

    const QString old = data.filePath("old.trf");
    // Clicks as the window system gives them, through the windows.
    const auto click = [](QWidget *widget) {
        QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {},
                          widget->mapTo(widget->window(), widget->rect().center()));
    };
    bool clicked = false;
    AtConversionBar atBar(15, [&] {
        QTimer::singleShot(0, window.get(), [&] { // in the next pause
            click(window->pnlBtnApri);
            click(findDialog.BitBtnAvanti);
            clicked = true;
        });
    });
    window->OpenChosenFile(old);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(notifier.shown.isEmpty()) << notifier.shown.value(0).text.toStdString();
    EXPECT_EQ(window->OpenedFile, old);
    EXPECT_EQ(window->CurrentItem, page);
    EXPECT_TRUE(cOpeSearch.isEmpty()); // no search started

    // "Annulla" stops the next opening.
    const QString again = data.filePath("again.trf");
    ASSERT_TRUE(QFile::copy(old, again));
    notifier.shown.clear();
    AtConversionBar atBarAgain(15, [&] {
        QTimer::singleShot(0, window.get(), [&] { click(dlgPrinting->btnAnnulla); });
    });
    window->OpenChosenFile(again);
    EXPECT_TRUE(notifier.shown.isEmpty()) << notifier.shown.value(0).text.toStdString();
    EXPECT_EQ(window->OpenedFile, old);
    dlgTrova = nullptr;
}

// The close button during a conversion that runs long stops it, and the
// program closes, keeping the list open before as the last one opened.
TEST_F(OldFormatOpenTest, ACloseDuringALongConversionStopsItAndCloses)
{
    Start(data.path());
    const QString good = data.filePath("buono.trf");
    ASSERT_EQ(MakeSyntheticList(good, 60, 3), "");
    window->OpenChosenFile(good);
    const QScopedValueRollback<int> soon(TFrmAvvio::CloseStopsBookAfterMs, 0); // as if it ran long
    const QString old = data.filePath("old.trf");
    AtConversionBar atBar(15, [&] { window->pnlBtnTitleRight05->OnClick(); });
    window->OpenChosenFile(old);
    QCoreApplication::processEvents();
    EXPECT_TRUE(notifier.shown.isEmpty()) << notifier.shown.value(0).text.toStdString();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(dlgPrinting, nullptr);
    const QByteArray ini = ReadAll(ScDataPath + "Librenza.ini");
    EXPECT_TRUE(ini.contains(("01=" + good).toUtf8())) << ini.toStdString();
    EXPECT_FALSE(ini.contains(old.toUtf8()));
}

} // namespace
