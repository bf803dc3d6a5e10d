// The program's own files on a hostile machine: a data folder on a full
// disk, a pipe or a device in the place of the settings file or of its
// lock, and a program installed in a folder that cannot be written. The
// program starts every time, loses no settings and says once what it
// could not save.

#include "extend.h"
#include "fakenotifier.h"
#include "global.h"
#include "inifile.h"
#include "othercopy.h"
#include "qtprint.h"
#include "settingsfile.h"
#include "smallfs.h"
#include "tboock.h"
#include "umain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>

namespace {

// The main window made and shown as the program does, without its update
// check.
std::unique_ptr<TFrmAvvio> StartWindow()
{
    TFrmAvvio::WorkArea = [] { return QRect(0, 0, 1600, 1000); };
    auto window = std::make_unique<TFrmAvvio>();
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

// The files under folder, but for the one that fills the disk, with their
// sizes.
QStringList FilesAndSizes(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        if (file.fileName() != "filler")
            files << QDir(folder).relativeFilePath(file.filePath()) + ":" + QString::number(file.size());
    }
    files.sort();
    return files;
}

// A run on a full disk: the start goes on without caching its pictures,
// the settings that cannot be saved are told once, and closing leaves the
// settings of the run before byte for byte. With room again, the next start
// caches its pictures and saves its settings.
TEST(OwnFiles, AFullDiskLosesNoSettingsAndStopsNoStart)
{
    SmallFilesystem fs(1024);
    if (!fs.Ok())
        GTEST_SKIP() << fs.Reason().toStdString();
    GlobalStartup(fs.Path() + "/librenza");
    const QScopedValueRollback<bool> noSplash(TFrmAvvio::ShowSplash, false);
    QByteArray before = "[INTERFACCIA]\nSfondo=0\nStyle=2\nColor=3\n\n[AGGIORNAMENTO]\nFrequenza=0\n\n[RECENTI]\n";
    for (int place = 1; place <= RecentCount; ++place)
        before += RecentKey(place) + "=/prezzari/lista" + QByteArray::number(place) + ".trf\n";
    ASSERT_NO_FATAL_FAILURE(WriteSettings(before));
    FakeNotifier notifier;

    fs.Fill();
    {
        auto window = StartWindow();
        window->OpenedFile = "/prezzari/nuova.trf";
        StyleOffice = 1;
        window->close();
    }
    EXPECT_EQ(SettingsText(), before);
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_TRUE(notifier.shown[0].text.startsWith("Impossibile scrivere il file delle impostazioni: " + SettingsPath()))
        << notifier.shown[0].text.toStdString();
    EXPECT_TRUE(notifier.shown[0].text.endsWith("le impostazioni non saranno salvate."));
    EXPECT_EQ(FilesAndSizes(fs.Path()), QStringList{"Librenza.ini:" + QString::number(before.size())});

    fs.Free();
    {
        auto window = StartWindow();
        window->OpenedFile = "/prezzari/nuova.trf";
        StyleOffice = 1;
        window->close();
    }
    EXPECT_EQ(notifier.shown.size(), 1);
    const IniFile after(SettingsPath());
    EXPECT_EQ(after.ReadString("INTERFACCIA", "Style", ""), "1");
    EXPECT_EQ(after.ReadString("RECENTI", "01", ""), "/prezzari/nuova.trf");
    EXPECT_EQ(after.ReadString("RECENTI", "26", ""), "/prezzari/lista25.trf");
    const QStringList pictures = QDir(ScDataPath + "Bitmap").entryList(QDir::Files);
    EXPECT_FALSE(pictures.isEmpty());
    for (const QString &picture : pictures)
        EXPECT_FALSE(QImage(ScDataPath + "Bitmap/" + picture, "PNG").isNull()) << picture.toStdString();
}

// Not a test of its own: the program started on the data folder that the
// test below prepares, with the splash screen; it tells when its window is
// on the screen and how many messages it gave, and closes when told.
TEST(OwnFilesOtherCopy, StartsItsWindow)
{
    const QString data = qEnvironmentVariable("LIBRENZA_DATA");
    if (data.isEmpty())
        GTEST_SKIP() << "run by the special settings files' test as the program";
    OtherCopy::TellReady();
    GlobalStartup(data + "/librenza");
    TFrmAvvio::ShowSplash = true;
    TFrmAvvio::SplashTimeScale = 0; // this copy ends with this test: nothing to put back
    FakeNotifier notifier;
    auto window = StartWindow();
    std::printf("\nSHOWN %d\n", int(notifier.shown.size()));
    std::fflush(stdout);
    OtherCopy::NextLine();
    window->close();
}

// A pipe (nobody writes to it: opening it would wait for ever) or a link to
// an endless device in the place of the settings file or of its lock. The
// window shows within a few seconds all the same. The settings file is then
// not the program's: it is read as empty, the user is told once that the
// settings are not saved, and what stands there stays. Without the lock,
// the settings are saved all the same.
TEST(OwnFiles, APipeOrADeviceInPlaceOfTheSettingsOrItsLockStopsNoStart)
{
    struct Case {
        const char *name;
        bool pipe; // otherwise a link to /dev/zero
        bool settingsSaved;
    };
    const Case cases[] = {
        {"Librenza.ini", true, false},
        {"Librenza.ini", false, false},
        {"Librenza.ini.lock", true, true},
        {"Librenza.ini.lock", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.pipe ? " as a pipe" : " linked to /dev/zero"));
        QTemporaryDir data;
        ASSERT_TRUE(data.isValid());
        const QString special = data.filePath(c.name);
        if (c.pipe)
            ASSERT_EQ(::mkfifo(QFile::encodeName(special).constData(), 0644), 0);
        else
            ASSERT_TRUE(QFile::link("/dev/zero", special));

        OtherCopy program("OwnFilesOtherCopy.StartsItsWindow", {{"LIBRENZA_DATA", data.path()}});
        const QByteArray messages = program.ReadLine("SHOWN", 5000);
        ASSERT_FALSE(messages.isEmpty()) << "no window within 5 seconds";
        EXPECT_EQ(messages, c.settingsSaved ? "0" : "1");
        program.Send("");
        EXPECT_TRUE(program.Quit());

        struct stat status;
        ASSERT_EQ(::lstat(QFile::encodeName(special).constData(), &status), 0);
        EXPECT_TRUE(c.pipe ? S_ISFIFO(status.st_mode) : S_ISLNK(status.st_mode));
        if (c.settingsSaved) {
            EXPECT_EQ(IniFile(data.filePath("Librenza.ini")).ReadString("AGGIORNAMENTO", "Modulo", ""), "7");
        }
    }
}

// The XDG data home of a test, put back afterwards.
class DataHome {
public:
    explicit DataHome(const QString &path)
    {
        if (qEnvironmentVariableIsSet("XDG_DATA_HOME"))
            m_saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(path));
    }
    ~DataHome() { m_saved ? qputenv("XDG_DATA_HOME", *m_saved) : qunsetenv("XDG_DATA_HOME"); }

private:
    std::optional<QByteArray> m_saved;
};

// The program installed with its template database and the sample list in
// a folder that nobody may write to (mounted read-only, so that root cannot
// either): it starts, opens the list, and keeps its settings, work folder
// and pictures in the user's own data folder.
TEST(OwnFiles, AProgramInAFolderThatCannotBeWrittenStartsAndOpensTheSampleList)
{
    SmallFilesystem install(1024);
    if (!install.Ok())
        GTEST_SKIP() << install.Reason().toStdString();
    const QString sample = install.Path() + "/Tariffe/LAZIO_2023_PARTE_A.trf";
    ASSERT_TRUE(QDir().mkpath(install.Path() + "/Base/tariffe"));
    ASSERT_TRUE(QDir().mkpath(install.Path() + "/Tariffe"));
    ASSERT_TRUE(QFile::copy(LIBRENZA_BIN_DIR "/Base/tariffe/Base.db", install.Path() + "/Base/tariffe/Base.db"));
    ASSERT_TRUE(QFile::copy(LIBRENZA_BIN_DIR "/Tariffe/LAZIO_2023_PARTE_A.trf", sample));
    ASSERT_TRUE(install.MakeReadOnly());
    QTemporaryDir home;
    const DataHome dataHome(home.path());

    GlobalStartup(install.Path() + "/librenza");
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/";
    ASSERT_TRUE(own.startsWith(home.path()));
    EXPECT_EQ(ScDataPath, own);
    LockedIniFile(SettingsPath()).WriteString("AGGIORNAMENTO", "Frequenza", "0");
    const QScopedValueRollback<bool> splash(TFrmAvvio::ShowSplash, true);
    const QScopedValueRollback<double> quickSplash(TFrmAvvio::SplashTimeScale, 0);
    FakeNotifier notifier;
    auto window = StartWindow();
    window->OpenChosenFile(sample);

    EXPECT_TRUE(notifier.shown.isEmpty()) << (notifier.shown.isEmpty() ? "" : notifier.shown[0].text.toStdString());
    EXPECT_TRUE(window->BookFrame->Db.IsOpen());
    EXPECT_GT(window->BookFrame->ChapterList.size(), 1);
    EXPECT_TRUE(QFile::exists(own + QString("Temp/TRF%1/Tariffa.trf").arg(window->Tag)));
    EXPECT_FALSE(QDir(own + "Bitmap").entryList(QDir::Files).isEmpty());
    window->close();
    EXPECT_EQ(IniFile(own + "Librenza.ini").ReadString("RECENTI", "01", ""), sample.toUtf8());
}

} // namespace
