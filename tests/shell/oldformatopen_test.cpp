// Old-format archives opened through the window when their conversion
// cannot finish: what the message says, and what is left behind.

#include "fakenotifier.h"
#include "global.h"
#include "panel.h"
#include "oldtables.h"
#include "pricelistschema.h"
#include "smallfs.h"
#include "synthetic.h"
#include "tboock.h"
#include "umain.h"
#include "unzip.h"
#include "windowfixture.h"
#include "zipfixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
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

} // namespace
