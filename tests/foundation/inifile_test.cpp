#include "inifile.h"

#include "apperror.h"
#include "othercopy.h"
#include "writecloses.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <csignal>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    void writeFile(const QByteArray &content)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray fileText() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    QString path = dir.filePath("Librenza.ini");
};

TEST_F(IniFileTest, ReadsFileTextAsThePlatformClassDoes)
{
    writeFile("; kept before the first section\n"
              "[interfaccia]\n"
              "sfondo=1\n"
              "Vuoto=\n"
              "Path=C:/a=b/c d \n"
              " Spazi = x \n"
              "; a comment\n"
              "[AGGIORNAMENTO]\r\n"
              "Update=05/03/2024\r\n"
              "Notifica=1x\n"
              "Frequenza= 2\n"
              "Bool=10\n"
              "Falso=01\n"
              "Data=31/02/2024\n");
    const IniFile ini(path);

    struct Case {
        const char *section, *key, *expected;
    };
    const Case cases[] = {
        {"INTERFACCIA", "Sfondo", "1"},          // names match whatever their case
        {"Interfaccia", "VUOTO", ""},            // present but empty: no default
        {"INTERFACCIA", "Path", "C:/a=b/c d "},  // the rest of the line as it stands
        {"INTERFACCIA", "Spazi", " x "},         // the key is trimmed, the value is not
        {"AGGIORNAMENTO", "Update", "05/03/2024"}, // a CR before the line break is dropped
        {"INTERFACCIA", "Missing", "<def>"},
        {"ALTRO", "Sfondo", "<def>"},
        {"AGGIORNAMENTO", "Sfondo", "<def>"},    // keys belong to their section
    };
    for (const Case &c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "<def>"), QByteArray(c.expected)) << c.section << "/" << c.key;

    EXPECT_TRUE(ini.ValueExists("interfaccia", "vuoto"));
    EXPECT_FALSE(ini.ValueExists("interfaccia", "a comment"));

    EXPECT_EQ(ini.ReadInteger("INTERFACCIA", "Sfondo", 7), 1);
    EXPECT_EQ(ini.ReadInteger("AGGIORNAMENTO", "Notifica", 7), 7);  // not a whole number
    EXPECT_EQ(ini.ReadInteger("INTERFACCIA", "Vuoto", 7), 7);
    EXPECT_EQ(ini.ReadInteger("AGGIORNAMENTO", "Frequenza", 7), 2); // leading blanks are allowed
    EXPECT_EQ(ini.ReadInteger("AGGIORNAMENTO", "Missing", 7), 7);

    EXPECT_TRUE(ini.ReadBool("AGGIORNAMENTO", "Bool", false));      // first character "1"
    EXPECT_FALSE(ini.ReadBool("AGGIORNAMENTO", "Falso", true));
    EXPECT_TRUE(ini.ReadBool("INTERFACCIA", "Vuoto", true));        // empty: the default
    EXPECT_FALSE(ini.ReadBool("INTERFACCIA", "Missing", false));

    EXPECT_EQ(ini.ReadDate("AGGIORNAMENTO", "Update", 0), EncodeDate(2024, 3, 5));
    EXPECT_EQ(ini.ReadDate("AGGIORNAMENTO", "Data", 12), 12);       // impossible date
    EXPECT_EQ(ini.ReadDate("INTERFACCIA", "Vuoto", 12), 12);
}

TEST_F(IniFileTest, TextToDateTakesOnlyDayMonthYear)
{
    struct Case {
        const char *text;
        bool ok;
        uint16_t y, m, d;
    };
    const Case cases[] = {
        {"05/03/2024", true, 2024, 3, 5},
        {"5/3/2024", true, 2024, 3, 5},
        {"29/02/2024", true, 2024, 2, 29},
        {"29/02/2023", false, 0, 0, 0},
        {"05/13/2024", false, 0, 0, 0},
        {"05/03/24", false, 0, 0, 0},
        {"2024-03-05", false, 0, 0, 0},
        {" 05/03/2024", false, 0, 0, 0},
        {"05/03/2024 ", false, 0, 0, 0},
        {"05/03/2024/1", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        TDateTime date = -1;
        EXPECT_EQ(IniFile::TextToDate(c.text, date), c.ok) << c.text;
        EXPECT_EQ(date, c.ok ? EncodeDate(c.y, c.m, c.d) : -1) << c.text;
    }
}

TEST_F(IniFileTest, FileBuiltFromNothingKeepsTheOrderOfFirstWrites)
{
    LockedIniFile ini(path);
    EXPECT_FALSE(QFile::exists(path)); // reading creates nothing
    ini.WriteString("AGGIORNAMENTO", "Modulo", "7");
    ini.WriteString("AGGIORNAMENTO", "File", "");
    ini.WriteInteger("INTERFACCIA", "Sfondo", 0);
    ini.WriteInteger("interfaccia", "Style", -3);
    ini.WriteBool("AGGIORNAMENTO", "Flag", true);
    ini.WriteDate("AGGIORNAMENTO", "Update", EncodeDate(2024, 1, 9));
    ini.WriteString("Aggiornamento", "MODULO", "8"); // replaced in place, the name as first written
    ini.WriteString("", "Key", "x");                 // ignored
    ini.WriteString("INTERFACCIA", "", "x");         // ignored
    EXPECT_EQ(fileText(), QByteArray("[AGGIORNAMENTO]\n"
                                     "Modulo=8\n"
                                     "File=\n"
                                     "Flag=1\n"
                                     "Update=09/01/2024\n"
                                     "\n"
                                     "[INTERFACCIA]\n"
                                     "Sfondo=0\n"
                                     "Style=-3\n"));
    const IniFile again(path);
    EXPECT_EQ(again.ReadString("aggiornamento", "file", "<def>"), QByteArray());
    EXPECT_EQ(again.ReadDate("AGGIORNAMENTO", "Update", 0), EncodeDate(2024, 1, 9));
}

TEST_F(IniFileTest, RewriteKeepsLeadingLinesCommentsAndOtherText)
{
    const QByteArray original = "# made by hand\n"
                                "\n"
                                "[PATH]\n"
                                "; the price lists\n"
                                "DirEditTariffe=/home/è/prezzari=2024\n"
                                "a line without equals\n"
                                "\n"
                                "\n"
                                "[RECENTI]\n"
                                "01=/x/Tariffa.trf\n";
    writeFile(original);
    LockedIniFile ini(path);
    ini.WriteString("PATH", "DirEditTariffe", "/home/è/prezzari=2024"); // same value
    EXPECT_EQ(fileText(), QByteArray("# made by hand\n"
                                     "\n"
                                     "[PATH]\n"
                                     "; the price lists\n"
                                     "DirEditTariffe=/home/è/prezzari=2024\n"
                                     "a line without equals\n"
                                     "\n"
                                     "[RECENTI]\n"
                                     "01=/x/Tariffa.trf\n"));
    ini.WriteString("path", "DirEditLavori", "/l");     // at the end of its section
    ini.WriteString("RECENTI", "02", "a\nb\r[X]");     // a value stays on its line
    EXPECT_EQ(fileText(), QByteArray("# made by hand\n"
                                     "\n"
                                     "[PATH]\n"
                                     "; the price lists\n"
                                     "DirEditTariffe=/home/è/prezzari=2024\n"
                                     "a line without equals\n"
                                     "DirEditLavori=/l\n"
                                     "\n"
                                     "[RECENTI]\n"
                                     "01=/x/Tariffa.trf\n"
                                     "02=a b [X]\n"));
}

// A change holds the file's lock from its reading to its last write: a
// second change, of another thread here as of another copy, waits for it
// and starts from everything the first one wrote.
TEST_F(IniFileTest, ChangesFollowOneAnotherUnderTheLock)
{
    std::atomic<bool> firstOpen = false;
    std::thread first([&] {
        LockedIniFile ini(path);
        ini.WriteString("S", "A", "1");
        firstOpen = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ini.WriteString("S", "B", "2");
    });
    while (!firstOpen)
        std::this_thread::yield();
    EXPECT_TRUE(QFile::exists(path + ".lock"));
    {
        LockedIniFile second(path);
        EXPECT_EQ(second.ReadString("S", "B", ""), "2");
        second.WriteString("S", "C", "3");
    }
    first.join();
    EXPECT_EQ(fileText(), QByteArray("[S]\nA=1\nB=2\nC=3\n"));
    EXPECT_FALSE(QFile::exists(path + ".lock"));
}

// Not a test of its own: another running copy that holds the lock of a
// settings file until its standard input closes.
TEST(IniFileOtherCopy, HoldsTheLock)
{
    const QString path = qEnvironmentVariable("LIBRENZA_INI_PATH");
    if (path.isEmpty())
        GTEST_SKIP() << "run by the settings-file tests as another copy";
    // "RELEASE ms": lets the lock go that many milliseconds later.
    std::optional<IniLock> lock(std::in_place, path);
    OtherCopy::TellReady();
    for (QByteArray line; OtherCopy::NextLine(&line);) {
        if (line.startsWith("RELEASE ")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(line.mid(8).toInt()));
            lock.reset();
        }
    }
}

// A copy that died while it changed the settings leaves its lock behind:
// the next change takes it over.
TEST_F(IniFileTest, LockOfACopyThatDiedIsTakenOver)
{
    OtherCopy dead("IniFileOtherCopy.HoldsTheLock", {{"LIBRENZA_INI_PATH", path}});
    dead.Crash();
    ASSERT_TRUE(QFile::exists(path + ".lock"));
    LockedIniFile ini(path);
    qint64 pid = 0;
    QString host, app;
    ASSERT_TRUE(QLockFile(path + ".lock").getLockInfo(&pid, &host, &app));
    EXPECT_EQ(pid, QCoreApplication::applicationPid());
    ini.WriteString("S", "A", "1");
    EXPECT_EQ(fileText(), QByteArray("[S]\nA=1\n"));
}

// A lock that no living copy holds is taken over at once: the change holds
// the lock (a change that waited for it would go on without it), and the
// lock goes when the change is over. What a link led to is left alone.
TEST_F(IniFileTest, ALockNoLivingCopyHoldsIsTakenOverAtOnce)
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("altro");
    const QString lock = path + ".lock";
    const auto writeLock = [&](const QByteArray &content) {
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    const auto madeAgo = [&](int seconds) {
        const struct timespec old[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(lock).constData(), old, 0), 0);
    };
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    struct Case {
        const char *what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"garbage", [&] { writeLock("\x01\x02 not a lock\n"); }},
        {"a process that is gone", [&] { writeLock("999999999\nlibrenza\n" + host + "\n"); }},
        {"another machine's, a minute ago",
         [&] {
             writeLock("4242\nlibrenza\naltro-pc\n");
             madeAgo(60);
         }},
        {"empty, a while ago",
         [&] {
             writeLock("");
             madeAgo(10);
         }},
        {"a link that leads nowhere", [&] { ASSERT_TRUE(QFile::link(elsewhere.filePath("nessuno"), lock)); }},
        {"a link to a file", [&] {
             QFile file(target);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("garbage");
             file.close();
             ASSERT_TRUE(QFile::link(target, lock));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("[S]\nA=1\n");
        ASSERT_NO_FATAL_FAILURE(c.make());
        QElapsedTimer clock;
        clock.start();
        {
            LockedIniFile ini(path);
            EXPECT_LT(clock.elapsed(), 2500); // a generous bound: a wait lasts 5 s
            qint64 pid = 0;
            QString host, app;
            ASSERT_TRUE(QLockFile(lock).getLockInfo(&pid, &host, &app));
            EXPECT_EQ(pid, QCoreApplication::applicationPid());
            ini.WriteString("S", "B", "2");
        }
        EXPECT_EQ(fileText(), "[S]\nA=1\nB=2\n");
        EXPECT_FALSE(QFileInfo::exists(lock) || QFileInfo(lock).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(lock + ".rmlock"));
    }
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "garbage");
}

// On a network drive a lock is the system's only for a file open for
// writing: the check of a lock left behind opens it so.
TEST_F(IniFileTest, TheCheckOfALockLeftBehindOpensItForWriting)
{
    const QString lock = path + ".lock";
    {
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x01\x02 not a lock\n");
    }
    WriteCloses closes(lock);
    ASSERT_TRUE(closes.Watching());
    LockedIniFile(path).WriteString("S", "A", "1");
    EXPECT_GE(closes.Take().writing, 1);
    EXPECT_EQ(fileText(), "[S]\nA=1\n");
}

// A lock that a living copy holds is waited for, never taken from it.
TEST_F(IniFileTest, ALockALivingCopyHoldsIsWaitedFor)
{
    OtherCopy holder("IniFileOtherCopy.HoldsTheLock", {{"LIBRENZA_INI_PATH", path}});
    ASSERT_TRUE(QFile::exists(path + ".lock"));
    // The copy lets go by itself: its process is driven from this thread
    // only, as Qt's processes must be.
    holder.Send("RELEASE 500");
    QElapsedTimer clock;
    clock.start();
    {
        LockedIniFile ini(path);
        EXPECT_GE(clock.elapsed(), 400);
        qint64 pid = 0;
        QString host, app;
        ASSERT_TRUE(QLockFile(path + ".lock").getLockInfo(&pid, &host, &app));
        EXPECT_EQ(pid, QCoreApplication::applicationPid());
    }
    EXPECT_TRUE(holder.Quit());
}

// Not a test of its own: another running copy that changes a settings
// file: it reads it, and writes its key "Copia" once told to go on.
TEST(IniFileOtherCopy, ChangesWhenTold)
{
    const QString path = qEnvironmentVariable("LIBRENZA_INI_PATH");
    if (path.isEmpty())
        GTEST_SKIP() << "run by the settings-file tests as another copy";
    LockedIniFile ini(path);
    OtherCopy::TellReady();
    OtherCopy::NextLine();
    ini.WriteString("S", "Copia", "1");
    while (OtherCopy::NextLine()) {
    }
}

// A holder that keeps the lock past the wait (a copy stopped in its
// change, a lock another machine has just taken) is never written over:
// what was read may be older than what the holder writes, so the change
// is refused, and the holder's change, when it comes, keeps every key.
TEST_F(IniFileTest, ALockHeldPastTheWaitIsNeverWrittenOver)
{
    const QString lock = path + ".lock";
    const QString refused = "Impossibile scrivere il file delle impostazioni: " + path +
                            "\nUn'altra copia del programma lo tiene bloccato da troppo tempo.";
    {
        SCOPED_TRACE("a copy stopped in its change");
        writeFile("[S]\nA=0\n");
        OtherCopy stopped("IniFileOtherCopy.ChangesWhenTold", {{"LIBRENZA_INI_PATH", path}});
        ASSERT_EQ(::kill(pid_t(stopped.Pid()), SIGSTOP), 0); // as Ctrl+Z stops it
        {
            LockedIniFile ini(path);
            EXPECT_EQ(ini.ReadString("S", "A", ""), "0");
            try {
                ini.WriteString("S", "Qui", "1");
                ADD_FAILURE() << "written over the lock";
            } catch (const AppError &e) {
                EXPECT_EQ(e.message(), refused);
            }
        }
        ASSERT_EQ(::kill(pid_t(stopped.Pid()), SIGCONT), 0);
        stopped.Send("");
        EXPECT_TRUE(stopped.Quit());
        EXPECT_EQ(fileText(), "[S]\nA=0\nCopia=1\n");
        EXPECT_FALSE(QFileInfo::exists(lock));
    }
    {
        SCOPED_TRACE("a lock another machine has just taken");
        writeFile("[S]\nA=0\n");
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("4242\nlibrenza\naltro-pc\n");
        file.close();
        LockedIniFile ini(path);
        EXPECT_THROW(ini.WriteString("S", "Qui", "1"), AppError);
        EXPECT_EQ(fileText(), "[S]\nA=0\n");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "4242\nlibrenza\naltro-pc\n");
    }
}

// Not a test of its own: another running copy that, once told to go,
// writes keys to a settings file, each in a change of its own.
TEST(IniFileOtherCopy, WritesKeys)
{
    const QString path = qEnvironmentVariable("LIBRENZA_INI_PATH");
    if (path.isEmpty())
        GTEST_SKIP() << "run by the settings-file tests as another copy";
    const QByteArray writer = qgetenv("LIBRENZA_INI_WRITER");
    const int keys = qEnvironmentVariableIntValue("LIBRENZA_INI_KEYS");
    OtherCopy::TellReady();
    OtherCopy::NextLine();
    for (int i = 0; i < keys; ++i)
        LockedIniFile(path).WriteString("S", writer + '_' + QByteArray::number(i), "1");
    std::printf("\nDONE %d\n", keys);
    std::fflush(stdout);
    while (OtherCopy::NextLine()) {
    }
}

// Copies that write keys to one settings file all at once lose none: each
// change starts from all that the others wrote before it.
TEST_F(IniFileTest, CopiesWritingAtOnceLoseNoKey)
{
    struct Case {
        int copies;
        int keys;
    };
    for (const Case c : {Case{2, 300}, Case{4, 150}}) {
        SCOPED_TRACE(testing::Message() << c.copies << " copies");
        QFile::remove(path);
        std::vector<std::unique_ptr<OtherCopy>> copies;
        for (int i = 0; i < c.copies; ++i)
            copies.push_back(std::make_unique<OtherCopy>(
                "IniFileOtherCopy.WritesKeys", std::initializer_list<std::pair<const char *, QString>>{
                                                   {"LIBRENZA_INI_PATH", path},
                                                   {"LIBRENZA_INI_WRITER", QString::number(i)},
                                                   {"LIBRENZA_INI_KEYS", QString::number(c.keys)}}));
        for (auto &copy : copies)
            copy->Send("go");
        for (auto &copy : copies) {
            EXPECT_EQ(copy->ReadLine("DONE", 120000).toInt(), c.keys);
            EXPECT_TRUE(copy->Quit());
        }
        const IniFile ini(path);
        int lost = 0;
        for (int i = 0; i < c.copies; ++i)
            for (int k = 0; k < c.keys; ++k)
                lost += !ini.ValueExists("S", QByteArray::number(i) + '_' + QByteArray::number(k));
        EXPECT_EQ(lost, 0);
        EXPECT_FALSE(QFileInfo::exists(path + ".lock"));
    }
}

// What saves killed midway left beside the settings file goes, and only
// that: not another file's, nor one that a copy saves while it holds the
// lock. Beside a settings file that is a link, the saves are beside the
// file it leads to.
TEST_F(IniFileTest, LeftCopiesOfSavesGoUnderTheLock)
{
    const auto make = [](const QString &file) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[S]\nA=mezzo\n");
    };
    const auto names = [](const QString &folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    };
    writeFile("[S]\nA=1\n");
    for (const char *name : {"Librenza.ini.incompleto-AbC123", "Librenza.ini.incompleto-9zZ000", "Altro.ini.incompleto-AbC123",
                             "Librenza.ini.incompleto-AbC", "Librenza.ini.incompleto-AbC1234"})
        ASSERT_NO_FATAL_FAILURE(make(dir.filePath(name)));
    {
        SCOPED_TRACE("a copy holds the lock");
        OtherCopy holder("IniFileOtherCopy.HoldsTheLock", {{"LIBRENZA_INI_PATH", path}});
        RemoveLeftSettingsCopies(path);
        EXPECT_TRUE(QFile::exists(path + ".incompleto-AbC123"));
        EXPECT_TRUE(holder.Quit());
    }
    RemoveLeftSettingsCopies(path);
    EXPECT_EQ(names(dir.path()), QStringList({"Altro.ini.incompleto-AbC123", "Librenza.ini",
                                              "Librenza.ini.incompleto-AbC", "Librenza.ini.incompleto-AbC1234"}));
    EXPECT_EQ(fileText(), "[S]\nA=1\n");

    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::rename(path, elsewhere.filePath("mine.ini")));
    ASSERT_TRUE(QFile::link(elsewhere.filePath("mine.ini"), path));
    ASSERT_NO_FATAL_FAILURE(make(elsewhere.filePath("mine.ini.incompleto-AbC123")));
    RemoveLeftSettingsCopies(path);
    EXPECT_EQ(names(elsewhere.path()), QStringList{"mine.ini"});
}

TEST_F(IniFileTest, WriteReplacesTheFileWholeAndLeavesNothingElse)
{
    writeFile("[S]\nA=old\n");
    QFile reader(path);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly)); // opened before the write

    LockedIniFile(path).WriteString("S", "A", QByteArray(100000, 'n'));

    // The reader keeps the whole old file; a new reader gets the whole new one.
    EXPECT_EQ(reader.readAll(), QByteArray("[S]\nA=old\n"));
    EXPECT_EQ(IniFile(path).ReadString("S", "A", ""), QByteArray(100000, 'n'));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"Librenza.ini"}); // nor the lock, once the change is over
}

TEST_F(IniFileTest, WriteThatCannotReachTheFileRaisesNamingIt)
{
    const QString lost = dir.filePath("missing/Librenza.ini");
    LockedIniFile ini(lost); // no lock can be had there either
    EXPECT_EQ(ini.ReadString("S", "A", "def"), "def");
    try {
        ini.WriteString("S", "A", "1");
        FAIL() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(e.message(), "Impossibile scrivere il file delle impostazioni: " + lost);
    }
    EXPECT_FALSE(QDir(dir.filePath("missing")).exists());
}

TEST_F(IniFileTest, FileThatCannotBeReadIsNeverOverwritten)
{
    QDir().mkdir(path); // a folder where the file should be: exists, cannot be read
    LockedIniFile ini(path);
    EXPECT_EQ(ini.ReadString("S", "A", "def"), "def");
    EXPECT_THROW(ini.WriteString("S", "A", "1"), AppError);
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// The settings file as a link to a file elsewhere (kept with other
// settings, say): the link stays, and the file it leads to is the one
// rewritten, keeping its permissions.
TEST_F(IniFileTest, ASettingsFileThatIsALinkStaysALink)
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("mine.ini");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[S]\nA=old\n");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(target, path));

    LockedIniFile(path).WriteString("S", "B", "new");

    EXPECT_EQ(QFileInfo(path).symLinkTarget(), target);
    EXPECT_EQ(fileText(), "[S]\nA=old\nB=new\n");
    struct stat status;
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"mine.ini"});
}

// A file far larger than any the program writes is not its settings file:
// it reads as empty and is never written over.
TEST_F(IniFileTest, AHugeSettingsFileIsNeitherReadNorWrittenOver)
{
    const QByteArray huge = "[S]\nA=1\n" + QByteArray(2 << 20, ';') + "\n";
    writeFile(huge);
    LockedIniFile ini(path);
    EXPECT_EQ(ini.ReadString("S", "A", "def"), "def");
    EXPECT_THROW(ini.WriteString("S", "A", "2"), AppError);
    EXPECT_EQ(fileText(), huge);
}

} // namespace
