#include "qtprint.h"
#include "unzip.h"
#include "zipfixture.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

using Outcome = UnzipResult::Outcome;

constexpr qint64 MB = qint64(1) << 20;

class UnzipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dest = dir.filePath("dest");
        ASSERT_TRUE(QDir().mkpath(dest));
        archive = dest + "/Tariffa.zip";
    }

    // What is in the destination folder besides the archive.
    QStringList Left() const
    {
        QStringList left;
        QDirIterator it(dest, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path != archive)
                left.append(QDir(dest).relativeFilePath(path));
        }
        left.sort();
        return left;
    }

    QTemporaryDir dir;
    QString dest;
    QString archive;
};

TEST_F(UnzipTest, UnpacksAnOrdinaryArchive)
{
    ASSERT_TRUE(WriteZip(archive, {{"Tariffa.trf", "dati"}, {"sub/b.txt", "due", false, 0, 0}}));
    QList<double> shares;
    UnzipOptions options;
    options.progress = [&](double done) {
        shares.append(done);
        return true;
    };
    const UnzipResult result = UnzipInto(archive, dest, options);
    EXPECT_TRUE(result.Ok()) << result.detail.toStdString();
    EXPECT_EQ(Left(), QStringList({"Tariffa.trf", "sub", "sub/b.txt"}));
    for (double share : shares)
        EXPECT_TRUE(share >= 0 && share <= 1) << share;
}

// Entries that may not be unpacked are refused before unzip runs, whatever
// system the archive says made them: nothing is written.
TEST_F(UnzipTest, RefusesSpecialEntriesAndNamesThatLeaveTheFolder)
{
    const QByteArray longName = QByteArray(5000, 'a') + "/../../fuori.txt";
    const struct {
        const char *what;
        ZipEntry entry;
    } cases[] = {
        {"a link made on Unix", {"link", "/etc/passwd", true, 0, 3}},
        {"a link made on OS X", {"link", "/etc/passwd", true, 0, 19}},
        {"a link made on MS-DOS", {"link", "/etc/passwd", true, 0, 0}},
        {"a link made on NTFS", {"link", "/etc/passwd", true, 0, 10}},
        {"a pipe", {"pipe", "", false, 0010644}},
        {"a device", {"disk", "", false, 0060644}},
        {"a name of 5000 characters with .. after them", {longName, "x"}},
        {"a .. written with backslashes", {"a\\..\\..\\fuori.txt", "x"}},
        {"the archive's own name with a backslash", {".\\Tariffa.zip", "x", false, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(archive);
        ASSERT_TRUE(WriteZip(archive, {{"prima.txt", "1"}, c.entry}));
        const UnzipResult result = UnzipInto(archive, dest);
        EXPECT_EQ(result.outcome, Outcome::Refused);
        EXPECT_TRUE(Left().isEmpty()) << Left().join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("fuori.txt")));
    }
}

// An archive that unpacks to more than the cap is refused: when it says
// so, before unzip runs; when it lies about its sizes, as soon as unzip
// writes past the cap. Either way nothing of it is left.
TEST_F(UnzipTest, ArchivesLargerThanTheCapAreRefused)
{
    const struct {
        const char *what;
        ZipEntry entry;
    } cases[] = {
        {"declared", {"bomba.bin", "", false, 0, 3, 64 * MB}},
        {"declared small", {"bomba.bin", "", false, 0, 3, 64 * MB, 1000}},
        {"spread over entries", {"a.bin", "", false, 0, 3, 9 * MB}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(archive);
        ASSERT_TRUE(WriteZip(archive, {c.entry, {"b.bin", "", false, 0, 3, 9 * MB}}));
        ASSERT_LT(QFileInfo(archive).size(), MB);
        UnzipOptions options;
        options.maxBytes = 16 * MB;
        QElapsedTimer clock;
        clock.start();
        const UnzipResult result = UnzipInto(archive, dest, options);
        EXPECT_EQ(result.outcome, Outcome::TooBig) << result.detail.toStdString();
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_TRUE(Left().isEmpty()) << Left().join(' ').toStdString();
    }
}

// unzip failing (a wrong checksum: exit code 2) leaves nothing of the
// archive; so does a time-out and a stop asked for by the caller.
TEST_F(UnzipTest, AFailedUnpackingLeavesNothing)
{
    const QList<ZipEntry> bomb = {{"a.txt", "uno"}, {"sub/bomba.bin", "", false, 0, 3, 128 * MB, 1000}};
    const struct {
        const char *what;
        QList<ZipEntry> entries;
        int timeoutMs;
        bool stop;
        Outcome outcome;
    } cases[] = {
        {"a wrong checksum", {{"a.txt", "uno"}, {"b.txt", "due", false, 0, 3, 0, -1, true}}, 120000, false,
         Outcome::Damaged},
        {"a time-out", bomb, 0, false, Outcome::TimedOut},
        {"a stop", bomb, 120000, true, Outcome::Cancelled},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(archive);
        ASSERT_TRUE(WriteZip(archive, c.entries));
        UnzipOptions options;
        options.timeoutMs = c.timeoutMs;
        options.progress = [&c](double) { return !c.stop; };
        const UnzipResult result = UnzipInto(archive, dest, options);
        EXPECT_EQ(result.outcome, c.outcome) << result.detail.toStdString();
        EXPECT_TRUE(Left().isEmpty()) << Left().join(' ').toStdString();
    }
}

// A file the archive names that was in the folder before is not taken
// back with the rest when unpacking stops before reaching it.
TEST_F(UnzipTest, AFailedUnpackingLeavesTheFilesThatWereThereBefore)
{
    QFile old(dest + "/vecchio.txt");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("vecchio");
    old.close();
    ASSERT_TRUE(WriteZip(archive, {{"bomba.bin", "", false, 0, 3, 256 * MB}, {"vecchio.txt", "nuovo"}}));
    UnzipOptions options;
    options.progress = [](double) { return false; };
    const UnzipResult result = UnzipInto(archive, dest, options);
    EXPECT_EQ(result.outcome, Outcome::Cancelled) << result.detail.toStdString();
    EXPECT_EQ(Left().join(' ').toStdString(), "vecchio.txt");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "vecchio");
}

// Links that were in the folder are not the archive's: they stay, whether
// unpacking ended well or stopped; nothing is written through them when no
// entry lies on their way.
TEST_F(UnzipTest, LinksThatWereInTheFolderStay)
{
    const QString elsewhere = dir.filePath("altrove");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir().mkpath(dest + "/sub"));
    ASSERT_TRUE(QFile::link(elsewhere, dest + "/cartella"));
    ASSERT_TRUE(QFile::link(elsewhere + "/nessuno", dest + "/sub/rotto"));
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "done");
        QFile::remove(archive);
        // Big enough for unzip to be stopped before it is done.
        ASSERT_TRUE(WriteZip(archive, {{"bomba.bin", "", false, 0, 3, 64 * MB},
                                       {"a.txt", "uno"},
                                       {"sub/b.txt", "due"},
                                       {"nuova/c.txt", "tre"}}));
        UnzipOptions options;
        options.progress = [stop](double) { return !stop; };
        const UnzipResult result = UnzipInto(archive, dest, options);
        EXPECT_EQ(result.outcome, stop ? Outcome::Cancelled : Outcome::Done) << result.detail.toStdString();
        EXPECT_TRUE(QFileInfo(dest + "/cartella").isSymLink());
        EXPECT_TRUE(QFileInfo(dest + "/sub/rotto").isSymLink());
        EXPECT_TRUE(QDir(elsewhere).isEmpty());
    }
}

// The processes whose command line names path.
int RunningWith(const QString &path)
{
    int count = 0;
    const QStringList pids = QDir("/proc").entryList(QDir::Dirs);
    for (const QString &pid : pids) {
        QFile cmdline("/proc/" + pid + "/cmdline");
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(QFile::encodeName(path)))
            ++count;
    }
    return count;
}

// unzip does not outlive the program that started it, however the program
// ends. The program here is a child that dies while unzip runs; the folder
// has a fixed name, known to the child, which runs the test body again.
TEST(UnzipDeath, UnzipDiesWithTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString folder = QDir::tempPath() + "/librenza-unzip-dies-with-the-program";
    const QString archive = folder + "/bomba.zip";
    // unzip takes a second or more over this one, unless it is stopped. The
    // child finds it made.
    QFile::remove(folder + "/bomba.bin");
    if (!QFile::exists(archive)) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(WriteZip(archive, {{"bomba.bin", "", false, 0, 3, 512 * MB, 1000}}));
    }
    EXPECT_EXIT(
        {
            UnzipOptions options;
            options.progress = [](double) {
                std::raise(SIGKILL); // the program ends while unzip runs
                return true;
            };
            UnzipInto(archive, folder, options);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    for (int i = 0; i < 10 && RunningWith(archive) > 0; ++i)
        QThread::msleep(20);
    EXPECT_EQ(RunningWith(archive), 0);
    EXPECT_LT(QFileInfo(folder + "/bomba.bin").size(), 256 * MB);
    QDir(folder).removeRecursively();
}

} // namespace
