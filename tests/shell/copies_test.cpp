// Several copies of the program on one data folder: what one copy leaves
// when it dies, and what two copies closing at the same moment write.

#include "filelock.h"
#include "global.h"
#include "inifile.h"
#include "othercopy.h"
#include "qtprint.h"
#include "synthetic.h"
#include "umain.h"
#include "workfolders.h"
#include "zipfixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Not a test of its own: another running copy of the program, whose main
// window shows with a price list opened in its run and closes when told.
TEST(MainWindowOtherCopy, ClosesWhenTold)
{
    const QString data = qEnvironmentVariable("LIBRENZA_DATA");
    if (data.isEmpty())
        GTEST_SKIP() << "run by the copies' tests as another copy";
    GlobalStartup(data + "/librenza");
    TFrmAvvio::ShowSplash = false;
    TFrmAvvio::WorkArea = [] { return QRect(0, 0, 1600, 1000); };
    TFrmAvvio window;
    window.AggiornaApp = [](bool, int, int) { return QStringLiteral("Non aggiornare adesso"); };
    window.OpenedFile = qEnvironmentVariable("LIBRENZA_OPENED");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    OtherCopy::TellReady();
    OtherCopy::NextLine();
    window.close();
}

QStringList RecentList(const QString &ini)
{
    const IniFile file(ini);
    QStringList list;
    for (int place = 1; place <= RecentCount; ++place)
        list << QString::fromUtf8(file.ReadString(RecentSection, RecentKey(place), ""));
    return list;
}

// Two copies told to close at once, again and again: each time both files
// stand at the top of the list, and the list below them is the one before,
// moved down two places.
TEST(Copies, ClosingTogetherKeepsTheRecentFilesOfBoth)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString ini = data.filePath("Librenza.ini");
    QStringList list;
    {
        LockedIniFile file(ini);
        for (int place = 1; place <= RecentCount; ++place) {
            list << QString("/old/f%1.trf").arg(place);
            file.WriteString(RecentSection, RecentKey(place), list.back().toUtf8());
        }
    }
    for (int round = 1; round <= 5; ++round) {
        const QString a = QString("/a/%1.trf").arg(round), b = QString("/b/%1.trf").arg(round);
        OtherCopy first("MainWindowOtherCopy.ClosesWhenTold", {{"LIBRENZA_DATA", data.path()}, {"LIBRENZA_OPENED", a}});
        OtherCopy second("MainWindowOtherCopy.ClosesWhenTold", {{"LIBRENZA_DATA", data.path()}, {"LIBRENZA_OPENED", b}});
        first.Send("");
        second.Send("");
        ASSERT_TRUE(first.Quit());
        ASSERT_TRUE(second.Quit());

        const QStringList after = RecentList(ini);
        ASSERT_EQ(after.size(), RecentCount);
        EXPECT_TRUE((after.mid(0, 2) == QStringList{a, b}) || (after.mid(0, 2) == QStringList{b, a}))
            << "round " << round << ": " << after.mid(0, 2).join(", ").toStdString();
        EXPECT_EQ(after.mid(2), list.mid(0, RecentCount - 2)) << "round " << round;
        list = after;
    }
    EXPECT_FALSE(QFile::exists(ini + ".lock"));
}

// The program itself, started from a data folder of its own: the data
// folder is the executable's, so the executable is copied there.
class Program {
public:
    // The program leads a process group of its own, as a command started
    // from a terminal does; path, when given, is where it finds the
    // programs it starts.
    Program(const QString &data, const QStringList &args, const QString &path = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        if (!path.isEmpty())
            env.insert("PATH", path);
        m_process.setProcessEnvironment(env);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
        m_process.start(data + "/librenza", args);
        m_process.waitForStarted();
    }
    ~Program() { Kill(); }
    qint64 Pid() const { return m_process.processId(); }
    bool Running() const { return m_process.state() == QProcess::Running; }
    void Signal(int number) { ::kill(pid_t(Pid()), number); }
    // The signal to the program's whole process group, as Ctrl+C in its
    // terminal sends it.
    void SignalGroup(int number) { ::kill(-pid_t(Pid()), number); }
    // True when the program ended by itself, and well, within ms.
    bool Ended(int ms = 20000)
    {
        return m_process.waitForFinished(ms) && m_process.exitStatus() == QProcess::NormalExit &&
               m_process.exitCode() == 0;
    }
    // Sends the signal again and again, a millisecond apart, until the
    // program ends (within ms); true when it ended well.
    bool EndedUnder(int number, int ms = 20000)
    {
        QElapsedTimer clock;
        clock.start();
        do
            Signal(number);
        while (!m_process.waitForFinished(1) && clock.elapsed() < ms);
        return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::NormalExit &&
               m_process.exitCode() == 0;
    }
    void Kill()
    {
        m_process.kill(); // SIGKILL: the copy leaves everything behind
        m_process.waitForFinished(20000);
    }

private:
    QProcess m_process;
};

// The process named in a work folder's lock; 0 without one.
qint64 LockHolder(const QString &folder)
{
    qint64 pid = 0;
    QString host, app;
    QLockFile(folder + ".lock").getLockInfo(&pid, &host, &app);
    return pid;
}

// The work folder in temp where copy has opened a price list; empty while
// there is none.
QString FolderOf(const QString &temp, const Program &copy)
{
    for (const char *name : {"TRF1", "TRF2"})
        if (LockHolder(temp + name) == copy.Pid() && QFile::exists(temp + name + "/Tariffa.trf"))
            return temp + name;
    return QString();
}

// A program in a data folder of its own, with no update check at start
// (the copies ask nobody outside); list: a price list to open.
void MakeDataFolder(const QTemporaryDir &data, const QString &list)
{
    ASSERT_TRUE(QFile::copy(LIBRENZA_BIN_DIR "/librenza", data.filePath("librenza")));
    ASSERT_EQ(MakeSyntheticList(list, 20, 1, true), "");
    LockedIniFile(data.filePath("Librenza.ini")).WriteString("AGGIORNAMENTO", "Frequenza", "0");
}

TEST(Copies, AStartRemovesTheWorkFolderOfACopyKilledAndSparesALiveOne)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString list = data.filePath("list.elbz");
    ASSERT_NO_FATAL_FAILURE(MakeDataFolder(data, list));

    const QString temp = data.filePath("Temp/");
    Program live(data.path(), {list});
    Program killed(data.path(), {list});
    // Both have opened the list in folders of their own, and are done
    // opening it: what an opening sets aside (".prev") is gone.
    auto folderOf = [&](const Program &copy) { return FolderOf(temp, copy); };
    const auto opened = [&](const Program &copy) {
        const QString folder = folderOf(copy);
        return !folder.isEmpty() && !QFileInfo::exists(folder + ".prev");
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened(live) && opened(killed); }, 60000));
    const QString liveFolder = folderOf(live), deadFolder = folderOf(killed);
    killed.Kill();
    ASSERT_TRUE(QFile::exists(deadFolder + "/Tariffa.trf"));

    Program next(data.path(), {});
    // The folder goes first, then its lock: wait for both.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(deadFolder) && !QFile::exists(deadFolder + ".lock"); },
                                60000));
    EXPECT_TRUE(next.Running());
    EXPECT_TRUE(QFile::exists(liveFolder + "/Tariffa.trf"));
    EXPECT_EQ(LockHolder(liveFolder), live.Pid());
    EXPECT_EQ(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
              QStringList({QFileInfo(liveFolder).fileName(), QFileInfo(liveFolder).fileName() + ".lock"}));
}

// True when the file holds zeros bytes of zero followed by tail, and
// nothing else.
bool ZerosThen(const QString &path, qint64 zeros, const QByteArray &tail)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != zeros + tail.size())
        return false;
    for (qint64 left = zeros; left > 0;) {
        const QByteArray piece = file.read(std::min<qint64>(left, 1 << 20));
        if (piece.isEmpty() || piece.count('\0') != piece.size())
            return false;
        left -= piece.size();
    }
    return file.readAll() == tail;
}

// Two copies started 0.8 s apart on a data folder where a large price list
// waits in "update/Prezzari.zip": one applies it while the other waits for
// it, and the list installed is the archive's, byte for byte. Neither has
// anything to tell: both open their list.
TEST(Copies, TwoStartsAtOnceApplyAWaitingArchiveWhole)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString list = data.filePath("list.elbz");
    ASSERT_NO_FATAL_FAILURE(MakeDataFolder(data, list));
    const qint64 zeros = qint64(384) << 20;
    const QByteArray tail = "fine del listino";
    const QString update = data.filePath("update/");
    ASSERT_TRUE(QDir().mkpath(update));
    ASSERT_TRUE(WriteZip(update + "Prezzari.zip", {{.name = "Lazio.elbz", .data = tail, .zeros = zeros}}));
    {
        QFile copyList(update + "ListaPrezzari.txt");
        ASSERT_TRUE(copyList.open(QIODevice::WriteOnly));
        copyList.write("Directory;SCRootPath+Lazio\r\nLazio.elbz;SCRootPath+Lazio\r\n");
    }

    Program first(data.path(), {list});
    QTest::qWait(800);
    Program second(data.path(), {list});
    const QString temp = data.filePath("Temp/");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !FolderOf(temp, first).isEmpty() && !FolderOf(temp, second).isEmpty(); }, 120000));
    EXPECT_TRUE(ZerosThen(data.filePath("Prezzari/Lazio/Lazio.elbz"), zeros, tail));
    EXPECT_EQ(QDir(update).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(second.Running());
}

// A copy whose splash screen waits for another that applies the data
// archives closes at once on a signal, leaving the archive to the other.
TEST(Copies, ASignalWhileTheSplashWaitsForAnotherCopyClosesTheProgram)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    ASSERT_NO_FATAL_FAILURE(MakeDataFolder(data, data.filePath("list.elbz")));
    const QString update = data.filePath("update/");
    ASSERT_TRUE(QDir().mkpath(update));
    ASSERT_TRUE(WriteZip(update + "Prezzari.zip", {{"x.txt", "ics"}}));
    // This process plays the copy that applies them.
    FileLock other(data.filePath("update.lock"));
    ASSERT_EQ(other.Lock(), FileLock::Outcome::Held);

    Program program(data.path(), {});
    // Its splash screen waits once the lock's file is open.
    const QString lock = QFileInfo(data.filePath("update.lock")).canonicalFilePath();
    const auto waits = [&] {
        const QDir fds(QString("/proc/%1/fd").arg(program.Pid()));
        for (const QFileInfo &fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (fd.symLinkTarget() == lock)
                return true;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(waits, 60000));
    QTest::qWait(500);
    ASSERT_TRUE(program.Running());
    program.Signal(SIGTERM);
    EXPECT_TRUE(program.Ended(5000));
    EXPECT_EQ(QDir(update).entryList(QDir::Files), QStringList{"Prezzari.zip"});
}

// A SIGTERM, a SIGHUP or a SIGINT (a logout, a shutdown, a kill, Ctrl+C in
// the terminal that started it) closes the program as its close button
// does: the list it had open goes to the top of the recent files, the look
// is written, and its work folder and the folder's lock go.
TEST(Copies, ASignalClosesTheProgramAsItsCloseButtonDoes)
{
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(number));
        QTemporaryDir data;
        ASSERT_TRUE(data.isValid());
        const QString list = data.filePath("list.elbz");
        ASSERT_NO_FATAL_FAILURE(MakeDataFolder(data, list));
        Program program(data.path(), {list});
        const QString temp = data.filePath("Temp/");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !FolderOf(temp, program).isEmpty(); }, 60000));
        const QString folder = FolderOf(temp, program);

        program.Signal(number);
        ASSERT_TRUE(program.Ended());
        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_FALSE(QFile::exists(folder + ".lock"));
        EXPECT_EQ(RecentList(data.filePath("Librenza.ini")).value(0), list);
        EXPECT_EQ(IniFile(data.filePath("Librenza.ini")).ReadString("INTERFACCIA", "Style", "<none>"), "1");
    }
}

// Ctrl+C pressed again and again: the first closes the program as its
// close button does, and the others, while it closes, do not cut its
// ending short.
TEST(Copies, CtrlCPressedAgainAndAgainClosesTheProgramWell)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString list = data.filePath("list.elbz");
    ASSERT_NO_FATAL_FAILURE(MakeDataFolder(data, list));
    const QString temp = data.filePath("Temp/");
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        Program program(data.path(), {list});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !FolderOf(temp, program).isEmpty(); }, 60000));
        const QString folder = FolderOf(temp, program);

        EXPECT_TRUE(program.EndedUnder(SIGINT));
        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_EQ(RecentList(data.filePath("Librenza.ini")).value(0), list);
    }
}

// What saves of the settings file and of the cached pictures left when
// their program was killed goes at the next start.
TEST(Copies, LeftCopiesOfKilledSavesGoAtTheNextStart)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    ASSERT_NO_FATAL_FAILURE(MakeDataFolder(data, data.filePath("list.elbz")));
    ASSERT_TRUE(QDir().mkpath(data.filePath("Bitmap")));
    const QStringList left = {data.filePath("Librenza.ini.incompleto-AbC123"),
                              data.filePath("Bitmap/S1_1_0_none.incompleto-AbC123")};
    for (const QString &path : left) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a metà");
    }
    Program program(data.path(), {});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return std::none_of(left.begin(), left.end(), [](const QString &p) { return QFileInfo::exists(p); }); },
        30000));
    EXPECT_TRUE(program.Running());
    program.Signal(SIGTERM);
    EXPECT_TRUE(program.Ended());
}

// Ctrl+C in the terminal while a data archive is unpacked at start: the
// program, not unzip, hears it; the archive is applied in full and the
// program closes well, instead of the archive being set aside as broken.
TEST(Copies, CtrlCWhileAnArchiveIsUnpackedLetsItBeApplied)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    ASSERT_NO_FATAL_FAILURE(MakeDataFolder(data, data.filePath("list.elbz")));
    ASSERT_TRUE(QDir().mkpath(data.filePath("update")));
    const QString archive = data.filePath("update/Prezzari.zip");
    ASSERT_TRUE(WriteZip(archive, {{"nota.txt", "prezzi nuovi"}}));
    // An unzip that tells when it starts and takes its time.
    const QString started = data.filePath("unzip-started");
    ASSERT_TRUE(QDir().mkpath(data.filePath("bin")));
    {
        QFile unzip(data.filePath("bin/unzip"));
        ASSERT_TRUE(unzip.open(QIODevice::WriteOnly));
        const QString real = QStandardPaths::findExecutable("unzip");
        ASSERT_FALSE(real.isEmpty());
        unzip.write("#!/bin/sh\n: > '" + QFile::encodeName(started) + "'\nsleep 2\nexec '" + QFile::encodeName(real) +
                    "' \"$@\"\n");
        ASSERT_TRUE(unzip.setPermissions(unzip.permissions() | QFile::ExeOwner));
    }
    Program program(data.path(), {}, data.filePath("bin") + ':' + qEnvironmentVariable("PATH"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(started); }, 60000));

    program.SignalGroup(SIGINT);
    EXPECT_TRUE(program.Ended());
    EXPECT_FALSE(QFileInfo::exists(archive));
    EXPECT_FALSE(QFileInfo::exists(archive + ".non-applicato"));
    QFile unpacked(data.filePath("update/nota.txt"));
    ASSERT_TRUE(unpacked.open(QIODevice::ReadOnly));
    EXPECT_EQ(unpacked.readAll(), "prezzi nuovi");
}

// The work folders in temp that copy holds.
QStringList FoldersHeldBy(const QString &temp, const Program &copy)
{
    QStringList held;
    for (const QString &name : QDir(temp).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (LockHolder(temp + name) == copy.Pid())
            held << temp + name;
    return held;
}

// A signal while a message is up (here the one of a list that cannot be
// opened) closes the message as its OK would and the program as its close
// button does: at once, leaving no work folder and the look written.
TEST(Copies, ASignalWithAMessageUpClosesTheProgramAtOnce)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    ASSERT_NO_FATAL_FAILURE(MakeDataFolder(data, data.filePath("list.elbz")));
    const QString bad = data.filePath("rotto.elbz");
    {
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no price list at all");
    }
    Program program(data.path(), {bad});
    const QString temp = data.filePath("Temp/");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !FoldersHeldBy(temp, program).isEmpty(); }, 60000));
    // The opening fails at once and its message stays up: give it time to show.
    QTest::qWait(1000);
    ASSERT_TRUE(program.Running());

    QElapsedTimer clock;
    clock.start();
    program.Signal(SIGTERM);
    EXPECT_TRUE(program.Ended(5000)); // a generous bound: today it takes milliseconds
    std::printf("closed %lld ms after the signal\n", clock.elapsed());
    EXPECT_TRUE(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_EQ(IniFile(data.filePath("Librenza.ini")).ReadString("INTERFACCIA", "Style", "<none>"), "1");
}

// A signal while the splash screen is up ends it at its next step, and the
// program closes as its close button does, with the status of a program
// that ended well.
TEST(Copies, ASignalDuringTheSplashClosesTheProgram)
{
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(number));
        QTemporaryDir data;
        ASSERT_TRUE(data.isValid());
        const QString list = data.filePath("list.elbz");
        ASSERT_NO_FATAL_FAILURE(MakeDataFolder(data, list));
        Program program(data.path(), {list});
        QTest::qWait(1500); // the splash screen lasts about five seconds
        ASSERT_TRUE(program.Running());
        program.Signal(number);
        EXPECT_TRUE(program.Ended(5000));
        EXPECT_EQ(IniFile(data.filePath("Librenza.ini")).ReadString("INTERFACCIA", "Style", "<none>"), "1");
        EXPECT_FALSE(QFileInfo::exists(data.filePath("Temp/TRF1"))); // the list was never opened
    }
}

} // namespace
