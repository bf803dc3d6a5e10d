#include "dataarchives.h"

#include "../fakelauncher.h"
#include "../fakenotifier.h"
#include "apperror.h"
#include "global.h"
#include "launcher.h"
#include "othercopy.h"
#include "qtprint.h"
#include "safefile.h"
#include "smallfs.h"
#include "zipfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>
#include <atomic>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

void WriteFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList Links(const QString &folder)
{
    QStringList links;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isSymLink())
            links.append(info.filePath());
    }
    return links;
}

// A data folder named after the product in a scratch folder: the archive
// "Prezzari" lands in the folder "Prezzari" next to it.
class DataArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        base = dir.path() + "/";
        UseDataFolder(base + "Librenza/");
    }
    void TearDown() override { ScDataPath = saved; }

    void UseDataFolder(const QString &path)
    {
        data = path;
        update = data + "update/";
        QDir().mkpath(update);
        ScDataPath = data;
    }
    void WriteList(const QByteArray &name, const QList<QByteArray> &lines, const QByteArray &end = "\n")
    {
        WriteFile(update + "Lista" + name + ".txt", lines.join(end) + end);
    }
    QString Archive(const QString &name = "Prezzari") const { return update + name + ".zip"; }
    // The message of an archive that could not be applied; empty when it was.
    static QString Failure(const QByteArray &name)
    {
        try {
            UnzipFile(name);
        } catch (const AppError &e) {
            return e.message();
        }
        return {};
    }
    static QString SetAside(const QString &name)
    {
        return "L'archivio " + name + ".zip non è stato applicato ed è stato messo da parte come " + name +
               ".zip.non-applicato.";
    }
    QString List(const QString &name = "Prezzari") const { return update + "Lista" + name + ".txt"; }
    // What the update folder holds, in name order.
    QStringList UpdateFolder() const
    {
        return QDir(update).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir dir;
    QString base;   // holds the data folder
    QString data;   // ScDataPath
    QString update; // its folder "update/"
    QString saved = ScDataPath;
};

TEST_F(DataArchiveTest, NoArchiveDoesNothingEvenWithAList)
{
    WriteFile(update + "a.png", "logo");
    WriteList("Loghi", {"Directory;SCRootPath+", "a.png;SCRootPath+"});
    UnzipFile("Loghi");
    EXPECT_TRUE(QFile::exists(List("Loghi")));
    EXPECT_EQ(ReadFile(update + "a.png"), "logo");
    EXPECT_FALSE(QFileInfo::exists(base + "Loghi"));
}

TEST_F(DataArchiveTest, ArchiveWithoutListIsUnpackedAndDeleted)
{
    ASSERT_TRUE(WriteZip(Archive(), {{"a.txt", "uno"}, {"sub/b.txt", "due"}}));
    WriteFile(update + "a.txt", "vecchio");
    UnzipFile("Prezzari");
    EXPECT_FALSE(QFile::exists(Archive()));
    EXPECT_EQ(ReadFile(update + "a.txt"), "uno");
    EXPECT_EQ(ReadFile(update + "sub/b.txt"), "due");
    EXPECT_FALSE(QFileInfo::exists(base + "Prezzari"));
}

TEST_F(DataArchiveTest, ListMovesTheFilesIntoTheirFolders)
{
    ASSERT_TRUE(
        WriteZip(Archive(), {{"x.txt", "ics"}, {"y.txt", "ipsilon"}, {"sub/logo.png", "logo"}, {"resta.txt", "r"}}));
    const QString root = base + "Prezzari/";
    WriteList("Prezzari",
              {"Directory;SCRootPath+",
               "Directory;SCRootPath+Vuota",
               "x.txt;SCRootPath+Lazio",
               "y.txt;SCRootPath+Lazio",
               "manca.txt;SCRootPath+Manca",
               "sub+Slash+logo.png;SCRootPath+Lazio+Slash+Loghi",
               ""},
              "\r\n");
    UnzipFile("Prezzari");

    EXPECT_TRUE(QFileInfo(root + "Vuota").isDir());
    EXPECT_EQ(ReadFile(root + "Lazio/x.txt"), "ics");
    EXPECT_EQ(ReadFile(root + "Lazio/y.txt"), "ipsilon");
    EXPECT_EQ(ReadFile(root + "Lazio/Loghi/logo.png"), "logo");
    EXPECT_FALSE(QFileInfo::exists(root + "Manca"));
    // Sources go once copied; what no line names stays behind.
    EXPECT_FALSE(QFile::exists(update + "x.txt"));
    EXPECT_FALSE(QFile::exists(update + "sub/logo.png"));
    EXPECT_EQ(ReadFile(update + "resta.txt"), "r");
    EXPECT_FALSE(QFile::exists(List()));
    EXPECT_FALSE(QFile::exists(Archive()));
}

TEST_F(DataArchiveTest, ACopyReplacesTheFileThatWasThere)
{
    ASSERT_TRUE(WriteZip(Archive(), {{"x.txt", "nuovo"}}));
    WriteFile(base + "Prezzari/Lazio/x.txt", "vecchio contenuto più lungo");
    WriteList("Prezzari", {"x.txt;SCRootPath+Lazio"});
    UnzipFile("Prezzari");
    EXPECT_EQ(ReadFile(base + "Prezzari/Lazio/x.txt"), "nuovo");
    EXPECT_FALSE(QFile::exists(Archive()));
}

TEST_F(DataArchiveTest, LinesNamingPlacesOutsideTheirFoldersAreSkipped)
{
    ASSERT_TRUE(WriteZip(Archive(), {{"x.txt", "ics"}}));
    WriteFile(data + "segreto.txt", "s");
    const QByteArray absolute = QByteArray(base.toUtf8()).replace("/", "+Slash+");
    WriteList("Prezzari",
              {"Directory;SCRootPath+",
               "..+Slash+segreto.txt;SCRootPath+",
               absolute + "Librenza+Slash+segreto.txt;SCRootPath+",
               "x.txt;SCRootPath+..+Slash+fuori",
               "x.txt;SCRootPath+Lazio+Slash+..+Slash+..+Slash+fuori",
               "Directory;SCRootPath+..+Slash+fuori",
               "x.txt;SCRootPath+" + absolute + "fuori",
               "x.txt;SCRootPath+Lazio"});
    UnzipFile("Prezzari");

    EXPECT_EQ(ReadFile(data + "segreto.txt"), "s");
    EXPECT_FALSE(QFile::exists(base + "Prezzari/segreto.txt"));
    EXPECT_FALSE(QFileInfo::exists(base + "fuori"));
    EXPECT_FALSE(QFileInfo::exists(base + "Prezzari/fuori"));
    // The lines that stay inside still apply, and the list is done.
    EXPECT_EQ(ReadFile(base + "Prezzari/Lazio/x.txt"), "ics");
    EXPECT_FALSE(QFile::exists(List()));
    EXPECT_FALSE(QFile::exists(Archive()));
}

// An archive that could not be applied is set aside with its list, and
// the message says so: the next start does not meet it again.
TEST_F(DataArchiveTest, AFailingCopySetsTheArchiveAside)
{
    ASSERT_TRUE(WriteZip(Archive(), {{"x.txt", "ics"}, {"y.txt", "ipsilon"}, {"sub/z.txt", "zeta"}}));
    ASSERT_TRUE(WriteZip(Archive("Loghi"), {{"a.png", "logo"}}));
    WriteList("Prezzari", {"x.txt;SCRootPath+Lazio", "y.txt;SCRootPath+Lazio"});
    // A folder where the copy of x.txt should go makes that copy fail.
    QDir().mkpath(base + "Prezzari/Lazio/x.txt");
    EXPECT_EQ(Failure("Prezzari"),
              "Impossibile copiare il file " + base + "Prezzari/Lazio/x.txt\n\n" + SetAside("Prezzari"));

    EXPECT_EQ(ReadFile(base + "Prezzari/Lazio/y.txt"), "ipsilon");
    // What the archive unpacked goes with it; the other archive stays.
    EXPECT_EQ(UpdateFolder(), (QStringList{"ListaPrezzari.txt.non-applicato", "Loghi.zip",
                                           "Prezzari.zip.non-applicato"}));
    EXPECT_NO_THROW(UnzipFile("Prezzari")); // the next start
}

// A copy that meets a full disk leaves the file that was there whole, and
// the archive is set aside with the file it holds.
TEST_F(DataArchiveTest, AFullDiskLeavesTheFileThatWasThere)
{
    SmallFilesystem fs(64);
    if (!fs.Ok())
        GTEST_SKIP() << fs.Reason().toStdString();
    WriteFile(fs.Path() + "/Lazio/x.txt", "vecchio");
    ASSERT_TRUE(QFile::link(fs.Path(), base + "Prezzari")); // the lists' folder is on the full disk
    fs.Fill();
    ASSERT_TRUE(WriteZip(Archive(), {{"x.txt", QByteArray(5000, 'n')}}));
    WriteList("Prezzari", {"x.txt;SCRootPath+Lazio"});
    EXPECT_EQ(Failure("Prezzari"),
              "Impossibile copiare il file " + base + "Prezzari/Lazio/x.txt\n\n" + SetAside("Prezzari"));
    EXPECT_EQ(ReadFile(fs.Path() + "/Lazio/x.txt"), "vecchio");
    EXPECT_EQ(QDir(fs.Path() + "/Lazio").entryList(QDir::Files | QDir::Hidden), QStringList{"x.txt"});
    EXPECT_FALSE(QFileInfo::exists(update + "x.txt"));
}

// A link in the place of a file the archive installs is replaced: the
// file it leads to, outside the lists' folder, is never written.
TEST_F(DataArchiveTest, ALinkInTheWayIsReplacedNotWrittenThrough)
{
    WriteFile(base + "altrove.txt", "da tenere");
    QDir().mkpath(base + "Prezzari/Lazio");
    ASSERT_TRUE(QFile::link(base + "altrove.txt", base + "Prezzari/Lazio/x.txt"));
    ASSERT_TRUE(WriteZip(Archive(), {{"x.txt", "nuovo"}}));
    WriteList("Prezzari", {"x.txt;SCRootPath+Lazio"});
    UnzipFile("Prezzari");
    EXPECT_EQ(ReadFile(base + "altrove.txt"), "da tenere");
    EXPECT_FALSE(QFileInfo(base + "Prezzari/Lazio/x.txt").isSymLink());
    EXPECT_EQ(ReadFile(base + "Prezzari/Lazio/x.txt"), "nuovo");
}

// On a fresh install nothing of the lists' folder is there yet: each
// folder is created with the folders above it.
TEST_F(DataArchiveTest, AFreshDataFolderGetsTheFoldersWithTheirParents)
{
    ASSERT_TRUE(WriteZip(Archive(), {{"x.txt", "ics"}, {"y.txt", "ipsilon"}}));
    WriteList("Prezzari", {"x.txt;SCRootPath+Lazio", "y.txt;SCRootPath+Lazio+Slash+2023+Slash+Loghi",
                           "Directory;SCRootPath+Vuota+Slash+Sotto"});
    EXPECT_EQ(Failure("Prezzari"), "");
    EXPECT_EQ(ReadFile(base + "Prezzari/Lazio/x.txt"), "ics");
    EXPECT_EQ(ReadFile(base + "Prezzari/Lazio/2023/Loghi/y.txt"), "ipsilon");
    EXPECT_TRUE(QFileInfo(base + "Prezzari/Vuota/Sotto").isDir());
    EXPECT_TRUE(UpdateFolder().isEmpty());
}

TEST_F(DataArchiveTest, AFolderThatCannotBeCreatedSetsTheArchiveAsideWithWhatItUnpacked)
{
    ASSERT_TRUE(WriteZip(Archive(), {{"x.txt", "ics"}, {"y.txt", "ipsilon"}, {"z.txt", "zeta"}}));
    // A file in the way of "Nuova/Sotto".
    WriteFile(base + "Prezzari/Nuova", "file");
    WriteList("Prezzari", {"x.txt;SCRootPath+Lazio", "y.txt;SCRootPath+Nuova+Slash+Sotto", "z.txt;SCRootPath+Lazio"});
    EXPECT_EQ(Failure("Prezzari"), "Impossibile creare la directory:\r\nNuova/Sotto\n\n" + SetAside("Prezzari"));
    EXPECT_EQ(ReadFile(base + "Prezzari/Lazio/x.txt"), "ics");
    EXPECT_EQ(UpdateFolder(), (QStringList{"ListaPrezzari.txt.non-applicato", "Prezzari.zip.non-applicato"}));
    EXPECT_NO_THROW(UnzipFile("Prezzari"));
}

// The copy of a file the archive installs goes to a new file beside it
// first; a run killed before that file took its place left it there. The
// next start removes it, and nothing else of the lists' folder.
TEST_F(DataArchiveTest, ACopyLeftUnfinishedByAKilledRunGoesAtTheNextStart)
{
    const QString lazio = base + "Prezzari/Lazio/";
    WriteFile(lazio + "listino.pdf", "vecchio");
    WriteFile(update + "listino.pdf", QByteArray(3 << 20, 'p'));
    QString unfinished;
    EXPECT_EQ(CopyRegularFile(update + "listino.pdf", lazio + "listino.pdf",
                              [&](qint64, qint64) {
                                  const QStringList beside = QDir(lazio).entryList(QDir::Files | QDir::Hidden);
                                  for (const QString &name : beside)
                                      if (name != "listino.pdf")
                                          unfinished = lazio + name;
                                  return false;
                              },
                              CopyKind::Kept),
              CopyResult::Stopped);
    ASSERT_FALSE(unfinished.isEmpty());
    WriteFile(unfinished, QByteArray(1 << 20, 'p')); // as the killed run left it
    WriteFile(base + "Prezzari/Loghi/a.png.incompleto-ABCDEF", "x");
    // Names that only look alike, and a folder reached through a link, stay.
    const QStringList kept = {lazio + "nota.txt.incompleto", lazio + "nota.txt.incompleto-ABC",
                              lazio + "nota.txt.incompleto-ABCDEFG", lazio + ".incompleto-ABCDEF",
                              base + "fuori/b.png.incompleto-ABCDEF"};
    for (const QString &path : kept)
        WriteFile(path, "tenere");
    ASSERT_TRUE(QFile::link(base + "fuori", base + "Prezzari/fuori"));

    UnzipFile("Prezzari"); // no archive waits
    EXPECT_FALSE(QFileInfo::exists(unfinished)) << unfinished.toStdString();
    EXPECT_FALSE(QFileInfo::exists(base + "Prezzari/Loghi/a.png.incompleto-ABCDEF"));
    EXPECT_EQ(ReadFile(lazio + "listino.pdf"), "vecchio");
    for (const QString &path : kept)
        EXPECT_EQ(ReadFile(path), "tenere") << path.toStdString();
}

TEST_F(DataArchiveTest, DataFolderNotNamedAfterTheProductKeepsTheFilesInside)
{
    UseDataFolder(base + "Altro/");
    ASSERT_TRUE(WriteZip(Archive("Loghi"), {{"a.png", "logo"}}));
    WriteList("Loghi", {"Directory;SCRootPath+", "a.png;SCRootPath+"});
    UnzipFile("Loghi");
    EXPECT_EQ(ReadFile(base + "Altro/Loghi/a.png"), "logo");
    EXPECT_FALSE(QFileInfo::exists(base + "Loghi"));
}

TEST(DataArchiveRootTest, OnlyTheProductsOwnFolderIsLeftOut)
{
    const struct {
        const char *dataPath;
        const char *name;
        const char *root;
    } cases[] = {
        {"/Applications/Librenza/", "Prezzari", "/Applications/Prezzari/"},
        {"/x/Librenza/", "Loghi", "/x/Loghi/"},
        {"/home/Librenza/apps/Librenza/", "Prezzari", "/home/Librenza/apps/Prezzari/"},
        {"/x/Librenza/y/", "Prezzari", "/x/Librenza/y/Prezzari/"},
        {"/x/Other/", "Prezzari", "/x/Other/Prezzari/"},
        {"/x/MyLibrenza/", "Prezzari", "/x/MyLibrenza/Prezzari/"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ArchiveRoot(c.dataPath, c.name), c.root) << c.dataPath;
}

// Archives that try to reach outside the update folder, or that would make
// unzip ask for something, are not applied: nothing outside changes, no
// link is left, and the archive and its list are set aside.
TEST_F(DataArchiveTest, HostileArchivesTouchNothingOutside)
{
    const QString outside = base + "fuori";
    const QByteArray outsideName = outside.toUtf8();
    const struct {
        const char *what;
        QList<ZipEntry> entries;
    } cases[] = {
        {"absolute link", {{"ok.txt", "ok"}, {"via", outsideName, true}, {"via/evil.txt", "evil"}}},
        {"relative link", {{"ok.txt", "ok"}, {"su", "../../fuori", true}, {"su/evil.txt", "evil"}}},
        {"absolute path", {{"ok.txt", "ok"}, {outsideName + "/evil.txt", "evil"}}},
        {"dot-dot path", {{"ok.txt", "ok"}, {"../../fuori/evil.txt", "evil"}}},
        {"password asked", {{.name = "cifrato.txt", .data = "segreto", .password = "parola"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(update).removeRecursively();
        QDir(outside).removeRecursively();
        QDir().mkpath(outside);
        QDir().mkpath(update);
        ASSERT_TRUE(WriteZip(Archive(), c.entries));
        WriteList("Prezzari", {"Directory;SCRootPath+", "ok.txt;SCRootPath+"});
        EXPECT_TRUE(Failure("Prezzari").startsWith("Archivio non ammesso: contiene la voce "));

        EXPECT_TRUE(QDir(outside).isEmpty());
        EXPECT_TRUE(Links(update).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(base + "Prezzari"));
        EXPECT_TRUE(QFile::exists(Archive() + ".non-applicato"));
        EXPECT_TRUE(QFile::exists(List() + ".non-applicato"));
    }
}

// A set-aside archive leaves the update folder as it was: a file, a folder
// or a link that was there before stays, whether the archive was refused
// before anything was unpacked or failed later.
TEST_F(DataArchiveTest, ASetAsideArchiveLeavesWhatWasThereBefore)
{
    const struct {
        const char *what;
        QList<ZipEntry> entries;
        const char *told;
    } cases[] = {
        {"declared too big",
         {{.name = "nota.txt", .data = "nuova", .declaredSize = qint64(15) << 28}}, // 3.75 GiB
         "Archivio troppo grande."},
        {"entry refused", {{"nota.txt", "nuova"}, {"../fuori.txt", "fuori"}}, "Archivio non ammesso"},
        {"copy failed",
         {{"nota.txt", "nuova"}, {"vecchia/y.txt", "ipsilon"}, {"nuova/z.txt", "zeta"}, {"x.txt", "ics"}},
         "Impossibile copiare il file"},
    };
    QDir().mkpath(base + "altrove");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(update).removeRecursively();
        WriteFile(update + "nota.txt", "prima");
        QDir().mkpath(update + "vecchia");
        ASSERT_TRUE(QFile::link(base + "altrove", update + "collegamento"));
        ASSERT_TRUE(WriteZip(Archive(), c.entries));
        WriteList("Prezzari", {"x.txt;SCRootPath+Lazio"});
        QDir().mkpath(base + "Prezzari/Lazio/x.txt"); // a folder in the way of the copy

        EXPECT_TRUE(Failure("Prezzari").startsWith(c.told));
        EXPECT_EQ(ReadFile(update + "nota.txt"), "prima");
        EXPECT_EQ(UpdateFolder(), (QStringList{"ListaPrezzari.txt.non-applicato", "Prezzari.zip.non-applicato",
                                               "collegamento", "nota.txt", "vecchia"}));
        EXPECT_TRUE(QDir(update + "vecchia").isEmpty());
        EXPECT_TRUE(QFileInfo(update + "collegamento").isSymLink());
    }
}

// A link that stands in the update folder, here to a folder elsewhere, is
// never written through, whether an entry of the archive lies on its way
// or a line of the list names a file through it; the link stays, and the
// archive applies.
TEST_F(DataArchiveTest, ALinkInTheUpdateFolderIsNeverWrittenThrough)
{
    const QString elsewhere = base + "altrove/";
    const struct {
        const char *what;
        QList<ZipEntry> entries;
        QList<QByteArray> lines;
        const char *installed; // what Lazio/x.trf holds afterwards
    } cases[] = {
        {"entry on the link's way", {{"evil/x.trf", "nuovo"}, {"ok.txt", "ok"}}, {"ok.txt;SCRootPath+Lazio"},
         "<missing>"},
        {"entry named by the list", {{"evil/x.trf", "nuovo"}, {"ok.txt", "ok"}},
         {"evil+Slash+x.trf;SCRootPath+Lazio", "ok.txt;SCRootPath+Lazio"}, "nuovo"},
        {"only the list names it", {{"ok.txt", "ok"}},
         {"evil+Slash+x.trf;SCRootPath+Lazio", "y.txt;SCRootPath+Lazio", "ok.txt;SCRootPath+Lazio"}, "<missing>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(update).removeRecursively();
        QDir(base + "Prezzari").removeRecursively();
        QDir(elsewhere).removeRecursively();
        WriteFile(elsewhere + "x.trf", "fuori");
        WriteFile(elsewhere + "y.txt", "fuori");
        QDir().mkpath(update);
        ASSERT_TRUE(QFile::link(elsewhere, update + "evil"));
        ASSERT_TRUE(QFile::link(elsewhere + "y.txt", update + "y.txt"));
        ASSERT_TRUE(WriteZip(Archive(), c.entries));
        WriteList("Prezzari", c.lines);

        EXPECT_EQ(Failure("Prezzari"), "");
        EXPECT_EQ(ReadFile(elsewhere + "x.trf"), "fuori");
        EXPECT_EQ(ReadFile(elsewhere + "y.txt"), "fuori");
        EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  (QStringList{"x.trf", "y.txt"}));
        EXPECT_EQ(ReadFile(base + "Prezzari/Lazio/x.trf"), c.installed);
        EXPECT_EQ(ReadFile(base + "Prezzari/Lazio/ok.txt"), "ok");
        EXPECT_FALSE(QFileInfo::exists(base + "Prezzari/Lazio/y.txt"));
        EXPECT_EQ(UpdateFolder(), (QStringList{"evil", "y.txt"}));
        EXPECT_TRUE(QFileInfo(update + "evil").isSymLink());
        EXPECT_TRUE(QFileInfo(update + "y.txt").isSymLink());
    }
}

// Only what an archive brings is taken from the update folder: links that
// were there, to a folder, to a file, to nothing, at the top or further
// down, stay after the archive applied; what no line took joins them.
TEST_F(DataArchiveTest, LinksInTheUpdateFolderStayWhenAnArchiveApplies)
{
    QDir().mkpath(base + "altrove");
    WriteFile(base + "altrove.txt", "fuori");
    QDir().mkpath(update + "sub");
    const QStringList links = {update + "cartella", update + "file.txt", update + "rotto", update + "sub/dentro"};
    ASSERT_TRUE(QFile::link(base + "altrove", links[0]));
    ASSERT_TRUE(QFile::link(base + "altrove.txt", links[1]));
    ASSERT_TRUE(QFile::link(base + "nessuno", links[2]));
    ASSERT_TRUE(QFile::link("../cartella", links[3]));
    ASSERT_TRUE(WriteZip(Archive(), {{"a.txt", "a"}, {"sub/b.txt", "b"}}));
    WriteList("Prezzari", {"a.txt;SCRootPath+Lazio"});

    EXPECT_EQ(Failure("Prezzari"), "");
    EXPECT_EQ(ReadFile(base + "Prezzari/Lazio/a.txt"), "a");
    EXPECT_EQ(ReadFile(update + "sub/b.txt"), "b");
    EXPECT_EQ(Links(update).size(), links.size());
    for (const QString &link : links)
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << link.toStdString();
    EXPECT_EQ(ReadFile(base + "altrove.txt"), "fuori");
    EXPECT_TRUE(QDir(base + "altrove").isEmpty());
}

// A run killed while it applied an archive left the folder it unpacked
// into; the next start removes it, and never what a link in it, or in its
// place, leads to.
TEST_F(DataArchiveTest, AnArchiveHalfUnpackedByAKilledRunGoesAtTheNextStart)
{
    const QString unpacking = update + ".archivio-in-corso";
    const QString elsewhere = base + "altrove/";
    const struct {
        const char *what;
        std::function<bool()> make;
    } cases[] = {
        {"a folder",
         [&] {
             WriteFile(unpacking + "/sub/x.trf", "mezzo");
             return QFile::link(elsewhere, unpacking + "/sub/via");
         }},
        {"a link in its place", [&] { return QFile::link(elsewhere, unpacking); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(elsewhere + "x.trf", "fuori");
        ASSERT_TRUE(c.make());
        UnzipFile("Prezzari"); // no archive waits
        EXPECT_FALSE(QFileInfo::exists(unpacking) || QFileInfo(unpacking).isSymLink());
        EXPECT_EQ(ReadFile(elsewhere + "x.trf"), "fuori");
    }
}

// A file the archive brought that goes from the update folder before its
// line is applied (here while unzip still writes the next entry) leaves the
// list unapplied: told, and the archive set aside, never taken as applied.
TEST_F(DataArchiveTest, AFileOfTheArchiveThatVanishesIsAFailure)
{
    ASSERT_TRUE(WriteZip(Archive(), {{"x.txt", "ics"}, {.name = "grande.bin", .data = "fine", .zeros = 256 << 20}}));
    WriteList("Prezzari", {"x.txt;SCRootPath+Lazio", "grande.bin;SCRootPath+Lazio"});
    std::atomic<bool> removed = false;
    std::thread remover([&] {
        const QString unpacking = update + ".archivio-in-corso/";
        QElapsedTimer clock;
        clock.start();
        while (!QFileInfo::exists(unpacking + "grande.bin") && clock.elapsed() < 60000)
            QThread::usleep(200);
        removed = QFile::remove(unpacking + "x.txt");
    });
    const QString told = Failure("Prezzari");
    remover.join();
    ASSERT_TRUE(removed) << "unzip ended before the file could be removed";
    EXPECT_EQ(told, "Il file x.txt dell'archivio è sparito dalla cartella \"update\" prima di essere copiato.\n\n" +
                        SetAside("Prezzari"));
    EXPECT_FALSE(QFile::exists(base + "Prezzari/Lazio/x.txt"));
    EXPECT_EQ(UpdateFolder(), (QStringList{"ListaPrezzari.txt.non-applicato", "Prezzari.zip.non-applicato"}));
}

// A line may name a file another line has already moved: that one is
// skipped, as a file the archive never had is.
TEST_F(DataArchiveTest, AFileMovedByAnEarlierLineIsNoFailure)
{
    ASSERT_TRUE(WriteZip(Archive(), {{"x.txt", "ics"}}));
    WriteList("Prezzari", {"x.txt;SCRootPath+Lazio", "x.txt;SCRootPath+Umbria", "manca.txt;SCRootPath+Lazio"});
    EXPECT_EQ(Failure("Prezzari"), "");
    EXPECT_EQ(ReadFile(base + "Prezzari/Lazio/x.txt"), "ics");
    EXPECT_FALSE(QFileInfo::exists(base + "Prezzari/Umbria"));
    EXPECT_TRUE(UpdateFolder().isEmpty());
}

// Something in the place of the lock's file that cannot be locked (a
// folder, a pipe, a link) is told, without waiting, when an archive waits,
// and the archive stays for a start that can take the lock; with no
// archive there is nothing to tell.
TEST_F(DataArchiveTest, ALockThatCannotBeTakenIsToldAndTheArchiveWaits)
{
    const QString lock = data + "update.lock";
    const struct {
        const char *what;
        std::function<bool()> make;
    } cases[] = {
        {"folder", [&] { return QDir().mkdir(lock); }},
        {"pipe", [&] { return ::mkfifo(QFile::encodeName(lock).constData(), 0644) == 0; }},
        {"link", [&] { return QFile::link(base + "altrove.lock", lock); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(lock).removeRecursively();
        QFile::remove(lock);
        ASSERT_TRUE(c.make());
        EXPECT_EQ(Failure("Prezzari"), "");
        ASSERT_TRUE(WriteZip(Archive(), {{"x.txt", "ics"}}));
        EXPECT_EQ(Failure("Prezzari"), "L'archivio Prezzari.zip non è stato applicato: impossibile creare o aprire il "
                                       "file " + lock + ".");
        EXPECT_EQ(UpdateFolder(), QStringList{"Prezzari.zip"});
        EXPECT_FALSE(QFileInfo::exists(base + "altrove.lock"));
        QFile::remove(Archive());
    }
}

// Not a test of its own: another copy of the program that applies the
// archive "Prezzari" of a data folder, stopping while unzip runs until it
// is told to go on.
TEST(DataArchiveOtherCopy, AppliesTheArchiveWhenTold)
{
    const QString data = qEnvironmentVariable("LIBRENZA_DATA");
    if (data.isEmpty())
        GTEST_SKIP() << "run by the archive tests as another copy";
    ScDataPath = data;
    QTimer::singleShot(0, [] {
        OtherCopy::TellReady("unpacking");
        OtherCopy::NextLine();
    });
    QString told = "applied";
    try {
        UnzipFile("Prezzari");
    } catch (const AppError &e) {
        told = e.message();
    }
    std::printf("\nAPPLIED %s\n", told.toUtf8().constData());
    std::fflush(stdout);
    OtherCopy::NextLine();
}

// Two copies of the program on one data folder: while one applies an
// archive, a second start leaves the archive and the copy in progress to
// it, and one that waits for it finds the work done.
TEST_F(DataArchiveTest, ASecondStartLeavesTheArchiveToTheCopyApplyingIt)
{
    const qint64 size = (qint64(256) << 20) + 4;
    ASSERT_TRUE(WriteZip(Archive(), {{.name = "listino.bin", .data = "fine", .zeros = 256 << 20}}));
    WriteList("Prezzari", {"listino.bin;SCRootPath+Lazio"});
    OtherCopy other("DataArchiveOtherCopy.AppliesTheArchiveWhenTold", {{"LIBRENZA_DATA", data}});
    ASSERT_EQ(other.ready, "unpacking");
    // As the other copy's copy of a file would stand while it is written.
    const QString inProgress = base + "Prezzari/Lazio/listino.bin.incompleto-AbC123";
    WriteFile(inProgress, "in corso");
    EXPECT_EQ(Failure("Prezzari"), "");
    EXPECT_EQ(ReadFile(inProgress), "in corso");
    EXPECT_TRUE(QFile::exists(Archive()));
    EXPECT_TRUE(QFile::exists(List()));

    int asked = 0;
    const auto waiting = [&] {
        if (++asked == 1)
            other.Send("");
        return true;
    };
    EXPECT_NO_THROW(UnzipFile("Prezzari", waiting));
    EXPECT_GT(asked, 1);
    EXPECT_EQ(other.ReadLine("APPLIED"), "applied");
    EXPECT_TRUE(other.Quit());
    const QString listino = base + "Prezzari/Lazio/listino.bin";
    EXPECT_EQ(QFileInfo(listino).size(), size);
    QFile file(listino);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly) && file.seek(size - 4));
    EXPECT_EQ(file.readAll(), "fine");
    EXPECT_TRUE(UpdateFolder().isEmpty());
    // The copy that was in progress is over: what is left of it goes.
    EXPECT_FALSE(QFileInfo::exists(inProgress));
}

// ---- The updater, in the program's folder ----

class AggiornamentoAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ScAppPath = dir.path() + "/";
    }
    void TearDown() override { ScAppPath = saved; }

    QTemporaryDir dir;
    QString saved = ScAppPath;
};

TEST_F(AggiornamentoAppTest, StartsTheUpdaterThatIsThereWithNoArguments)
{
    const QString bundled = ScAppPath + "AppUpdate.app/Contents/MacOS/AppUpdate";
    const QString sibling = ScAppPath + "MarbenoUpd";
    FakeLauncher fake;

    // Nothing to start (gone since the update was accepted) is a failure.
    EXPECT_FALSE(AggiornamentoApp());
    EXPECT_EQ(UpdaterPath(), sibling);
    WriteFile(ScAppPath + "AppUpdate", "not the bundle");
    EXPECT_FALSE(AggiornamentoApp());
    EXPECT_TRUE(fake.started.isEmpty());

    WriteFile(sibling, "#!/bin/sh\n");
    AggiornamentoApp();
    WriteFile(bundled, "#!/bin/sh\n");
    AggiornamentoApp();
    ASSERT_EQ(fake.started.size(), 2);
    EXPECT_EQ(fake.started[0].program, sibling);
    EXPECT_EQ(fake.started[1].program, bundled);
    EXPECT_TRUE(fake.started[0].args.isEmpty());
    EXPECT_TRUE(fake.started[1].args.isEmpty());

    fake.result = false; // the system would not start it
    EXPECT_FALSE(AggiornamentoApp());
}

// The path is handed over as it stands, blanks and quotes included.
TEST_F(AggiornamentoAppTest, QtLauncherStartsAPathWithBlanksAndQuotes)
{
    ScAppPath = dir.path() + "/Dati dell'utente \"prova\"/";
    const QString updater = ScAppPath + "MarbenoUpd";
    WriteFile(updater, "#!/bin/sh\n"
                       "here=$(dirname \"$0\")\n"
                       "echo \"$#\" > \"$here/avviato.tmp\" && mv \"$here/avviato.tmp\" \"$here/avviato\"\n");
    QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    AggiornamentoApp();
    for (int i = 0; i < 1000 && !QFile::exists(ScAppPath + "avviato"); ++i)
        QThread::msleep(20);
    EXPECT_EQ(ReadFile(ScAppPath + "avviato"), "0\n");
}

TEST(LauncherTest, TheInstalledLauncherIsUsedUntilItGoes)
{
    Launcher *qt = &launcher();
    {
        FakeLauncher fake;
        EXPECT_EQ(&launcher(), &fake);
    }
    EXPECT_EQ(&launcher(), qt);
    EXPECT_FALSE(QtLauncher().StartDetached("/nessun/programma/così", {}));
}

// ---- Web pages and e-mails ----

TEST(GoFeedbackTest, OpensOnlyWebAndMailAddresses)
{
    const struct {
        const char *address;
        const char *opened; // nullptr: refused
    } cases[] = {
        {"https://www.example.it/pagina?a=1&b=2", "https://www.example.it/pagina?a=1&b=2"},
        {"http://example.it", "http://example.it"},
        {"www.example.it/prezzari", "http://www.example.it/prezzari"},
        {"WWW.example.it", "http://www.example.it"},
        {"mailto:info@example.it?subject=Ciao", "mailto:info@example.it?subject=Ciao"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"ftp://example.it/listino.zip", nullptr},
        {"/etc/passwd", nullptr},
        {"example.it", nullptr},
        {"http:///senza-host", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        FakeLauncher fake;
        FakeNotifier notifier;
        EXPECT_EQ(GoFeedback(QString::fromUtf8(c.address)), c.opened != nullptr) << c.address;
        if (c.opened) {
            ASSERT_EQ(fake.opened.size(), 1) << c.address;
            EXPECT_EQ(fake.opened[0].toString(QUrl::FullyEncoded), c.opened);
            EXPECT_TRUE(notifier.shown.isEmpty()) << c.address;
        } else {
            EXPECT_TRUE(fake.opened.isEmpty()) << c.address;
            ASSERT_EQ(notifier.shown.size(), 1) << c.address;
            EXPECT_TRUE(notifier.shown[0].text.endsWith(
                "non può essere aperto: sono ammessi solo indirizzi web e di posta elettronica."))
                << notifier.shown[0].text.toStdString();
        }
    }
}

// No browser or mail client to hand the address to: the user is told.
TEST(GoFeedbackTest, TellsAnAddressThatCouldNotBeHandedOver)
{
    const struct {
        const char *address;
        const char *told;
    } cases[] = {
        {"https://example.it/prezzari/", "Impossibile aprire la pagina https://example.it/prezzari/ nel browser."},
        {"mailto:supporto@example.it?subject=Mi%20piace",
         "Impossibile aprire il programma di posta elettronica per scrivere a supporto@example.it."},
    };
    for (const auto &c : cases) {
        FakeLauncher fake;
        fake.result = false;
        FakeNotifier notifier;
        EXPECT_FALSE(GoFeedback(QString::fromUtf8(c.address)));
        EXPECT_EQ(fake.opened.size(), 1);
        ASSERT_EQ(notifier.shown.size(), 1) << c.address;
        EXPECT_EQ(notifier.shown[0].kind, FakeNotifier::Kind::Warning);
        EXPECT_EQ(notifier.shown[0].title, "Librenza");
        EXPECT_EQ(notifier.shown[0].text, c.told);
    }
}

// The debug lines written while the object lives.
class DebugLines {
public:
    DebugLines() { previous = qInstallMessageHandler(&Keep); }
    ~DebugLines()
    {
        qInstallMessageHandler(previous);
        Kept().clear();
    }
    DebugLines(const DebugLines &) = delete;
    DebugLines &operator=(const DebugLines &) = delete;
    QStringList Lines() const { return Kept(); }

private:
    static QStringList &Kept()
    {
        static QStringList kept;
        return kept;
    }
    static void Keep(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtDebugMsg)
            Kept().append(text);
    }
    QtMessageHandler previous = nullptr;
};

// Every address, handed over or refused, first writes the browser command
// as it stands, "%s" and all, on one debug line.
TEST(GoFeedbackTest, WritesTheBrowserCommandAsADebugLine)
{
    const struct {
        const char *path;
        const char *params;
        const char *address;
        const char *line;
    } cases[] = {
        {"/usr/bin/xdg-open", "%s", "https://example.it/prezzari/", "Path=/usr/bin/xdg-open Params=%s"},
        {"/opt/naviga/bin/naviga", "--nuova-finestra %s", "mailto:info@example.it",
         "Path=/opt/naviga/bin/naviga Params=--nuova-finestra %s"},
        {"", "%s", "www.example.it", "Path= Params=%s"},
        {"/usr/bin/xdg-open", "%s", "file:///etc/passwd", "Path=/usr/bin/xdg-open Params=%s"},
    };
    for (const auto &c : cases) {
        FakeLauncher fake;
        fake.browser = {QString::fromUtf8(c.path), QString::fromUtf8(c.params)};
        FakeNotifier notifier;
        const DebugLines debug;
        GoFeedback(QString::fromUtf8(c.address));
        EXPECT_EQ(debug.Lines(), QStringList{QString::fromUtf8(c.line)}) << c.address;
    }
}

// The browser command is the desktop's opener found on the PATH, or none.
TEST(LauncherTest, TheBrowserIsTheDesktopOpenerOnThePath)
{
    QTemporaryDir withOpener, without;
    ASSERT_TRUE(withOpener.isValid() && without.isValid());
    const QString opener = withOpener.filePath("xdg-open");
    QFile file(opener);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    const struct {
        QString path;
        QString found;
    } cases[] = {
        {without.path() + ":" + withOpener.path(), opener},
        {without.path(), QString()},
    };
    for (const auto &c : cases) {
        qputenv("PATH", c.path.toUtf8());
        const BrowserCommand browser = QtLauncher().DefaultBrowser();
        EXPECT_EQ(browser.path, c.found) << c.path.toStdString();
        EXPECT_EQ(browser.params, "%s");
    }
    qputenv("PATH", path);
}

TEST(MailUrlTest, SubjectAndBodyArePercentEncoded)
{
    const QString body = QString::fromUtf8("Voci & prezzi: 10%20 + IVA = più\r\nGrazie");
    const QUrl url = MailUrl("info@example.it", "Richiesta informazioni da Librenza", body);
    EXPECT_EQ(url.toString(QUrl::FullyEncoded),
              "mailto:info@example.it?subject=Richiesta%20informazioni%20da%20Librenza"
              "&body=Voci%20%26%20prezzi%3A%2010%2520%20%2B%20IVA%20%3D%20pi%C3%B9%0D%0AGrazie");
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Richiesta informazioni da Librenza");
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), body);

    FakeLauncher fake;
    EXPECT_TRUE(GoFeedback(url));
    ASSERT_EQ(fake.opened.size(), 1);
    EXPECT_EQ(fake.opened[0], url);
}

} // namespace
