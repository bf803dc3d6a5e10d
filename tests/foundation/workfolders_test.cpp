#include "workfolders.h"

#include "apperror.h"
#include "global.h"
#include "inifile.h"
#include "othercopy.h"
#include "qtprint.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Not a test of its own: the tests below run the test program again with
// this one test selected, as another running copy that claims a work folder
// and keeps it until its standard input closes.
TEST(WorkFoldersOtherCopy, ClaimsAFolder)
{
    const QString base = qEnvironmentVariable("LIBRENZA_CLAIM_BASE");
    if (base.isEmpty())
        GTEST_SKIP() << "run by the work-folder tests as another copy";
    const auto folder = WorkFolder::Claim(base, qEnvironmentVariable("LIBRENZA_CLAIM_PREFIX"));
    OtherCopy::TellReady(QByteArray::number(folder->Number()));
    while (OtherCopy::NextLine()) {
    }
}

// Another running copy of the program holding a work folder.
struct CopyWithFolder : OtherCopy {
    CopyWithFolder(const QString &base, const QString &prefix)
        : OtherCopy("WorkFoldersOtherCopy.ClaimsAFolder", {{"LIBRENZA_CLAIM_BASE", base}, {"LIBRENZA_CLAIM_PREFIX", prefix}}),
          number(ready.isEmpty() ? -1 : ready.toInt())
    {
    }
    int number;
};

class WorkFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ScDataPath = dir.path() + "/";
        base = ScDataPath + "Temp/";
    }

    void makeFolders(const QStringList &names)
    {
        for (const QString &name : names)
            ASSERT_TRUE(QDir().mkpath(base + name));
    }
    QStringList entries() const
    {
        return QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir dir;
    QScopedValueRollback<QString> dataPath{ScDataPath};
    QString base;
};

TEST_F(WorkFoldersTest, OpenWorksGivesTheFirstNumberWithoutAFolder)
{
    struct Case {
        QStringList folders;
        QStringList files;
        int32_t expected;
    };
    const Case cases[] = {
        {{}, {}, 1},
        {{"TRF1", "TRF2"}, {}, 3},
        {{"TRF2"}, {}, 1},
        {{"TRF1", "TRF3"}, {}, 2},
        {{"TRF01", "trf1", "CST1", "TRF0"}, {}, 1},
        {{}, {"TRF1"}, 1}, // a file is no folder
    };
    for (const Case &c : cases) {
        QDir(base).removeRecursively();
        QDir().mkpath(base);
        makeFolders(c.folders);
        for (const QString &file : c.files)
            QFile(base + file).open(QIODevice::WriteOnly);
        EXPECT_EQ(UfcOpenWorks(base, "TRF"), c.expected) << c.folders.join(',').toStdString();
        EXPECT_EQ(entries().size(), c.folders.size() + c.files.size()); // creates nothing
    }
    EXPECT_EQ(UfcOpenWorks(ScDataPath + "none/", "TRF"), 1);
}

TEST_F(WorkFoldersTest, ClaimCreatesTheFolderItTakesAndReusesGaps)
{
    EXPECT_FALSE(QDir(base).exists());
    auto first = WorkFolder::Claim(base, "TRF"); // "Temp" is made when missing
    auto second = WorkFolder::Claim(base, "TRF");
    EXPECT_EQ(first->Number(), 1);
    EXPECT_EQ(second->Number(), 2);
    EXPECT_EQ(first->Path(), base + "TRF1");
    EXPECT_TRUE(QFileInfo(base + "TRF1").isDir());

    // A folder left by a copy that died, and a file in the way, are passed over.
    makeFolders({"TRF3", "TRF0"});
    QFile(base + "TRF4").open(QIODevice::WriteOnly);
    auto third = WorkFolder::Claim(base, "TRF");
    EXPECT_EQ(third->Number(), 5);

    // Removing the first folder leaves a gap that the next claim fills.
    makeFolders({"TRF1/sub/deeper"});
    QFile(base + "TRF1/Tariffa.trf").open(QIODevice::WriteOnly);
    EXPECT_TRUE(first->Remove());
    first.reset();
    EXPECT_EQ(entries(), QStringList({"TRF0", "TRF2", "TRF2.lock", "TRF3", "TRF4", "TRF5", "TRF5.lock"}));
    auto again = WorkFolder::Claim(base, "TRF");
    EXPECT_EQ(again->Number(), 1);
    EXPECT_TRUE(again->Remove());
    EXPECT_TRUE(again->Remove()); // nothing left to remove
}

TEST_F(WorkFoldersTest, CopiesClaimingAtOnceNeverShareANumber)
{
    CopyWithFolder other(base, "TRF");
    ASSERT_EQ(other.number, 1);
    auto own = WorkFolder::Claim(base, "TRF");
    EXPECT_EQ(own->Number(), 2);

    constexpr int Threads = 8;
    std::unique_ptr<WorkFolder> claimed[Threads];
    std::vector<std::thread> threads;
    for (int i = 0; i < Threads; ++i)
        threads.emplace_back([&, i] { claimed[i] = WorkFolder::Claim(base, "TRF"); });
    for (std::thread &t : threads)
        t.join();
    std::set<int32_t> numbers;
    for (const auto &folder : claimed)
        numbers.insert(folder->Number());
    EXPECT_EQ(numbers, std::set<int32_t>({3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(WorkFoldersTest, ClaimWhereNoFolderCanBeMadeRaises)
{
    QFile(ScDataPath + "Temp").open(QIODevice::WriteOnly); // a file where "Temp" should be
    EXPECT_THROW(WorkFolder::Claim(base, "TRF"), AppError);
}

TEST_F(WorkFoldersTest, ProbeFindsNothingWithoutOtherCopies)
{
    EXPECT_TRUE(UfcCtrlOpenWorks(base, TrfKind, 0)); // no "Temp" at all
    makeFolders({"TRF1", "TRF3", "CST1", "POS2"});    // folders without a holder
    QFile(base + "TRF1/Tariffa.trf").open(QIODevice::WriteOnly);
    EXPECT_TRUE(UfcCtrlOpenWorks(base, TrfKind, 0));
    EXPECT_EQ(entries(), QStringList({"CST1", "POS2", "TRF1", "TRF3"}));
    EXPECT_EQ(QDir(base + "TRF1").entryList(QDir::Files | QDir::Hidden), QStringList{"Tariffa.trf"});
}

TEST_F(WorkFoldersTest, ProbeNeverCountsTheCallersOwnFolder)
{
    auto own = WorkFolder::Claim(base, "TRF");
    EXPECT_TRUE(UfcCtrlOpenWorks(base, TrfKind, own->Number()));
    EXPECT_TRUE(UfcCtrlOpenWorks(base, 3, own->Number())); // kind 3 is "TRF" as well
    EXPECT_FALSE(UfcCtrlOpenWorks(base, TrfKind, 0));       // seen from elsewhere it is held
    EXPECT_FALSE(UfcCtrlOpenWorks(base, 4, own->Number())); // "CMP1" is not the caller's
}

TEST_F(WorkFoldersTest, ProbeCountsAFolderThatAnotherCopyHolds)
{
    struct Case {
        const char *prefix;
        QStringList leftovers; // folders of copies long gone
        int number;
        const char *gap;       // a leftover removed once both copies hold their folders
    };
    const Case cases[] = {
        {"TRF", {}, 1, nullptr},
        {"TRF", {"TRF1", "TRF2"}, 3, "TRF2"}, // found past a gap
        {"CMP", {}, 1, nullptr},              // a sibling program's folder
        {"POS", {"POS1"}, 2, nullptr},
    };
    for (const Case &c : cases) {
        QDir(base).removeRecursively();
        makeFolders(c.leftovers);
        CopyWithFolder other(base, c.prefix);
        ASSERT_EQ(other.number, c.number) << c.prefix;
        auto own = WorkFolder::Claim(base, "TRF");
        if (c.gap)
            QDir(base + c.gap).removeRecursively();
        EXPECT_FALSE(UfcCtrlOpenWorks(base, TrfKind, own->Number())) << c.prefix;
        other.Quit();
        EXPECT_TRUE(UfcCtrlOpenWorks(base, TrfKind, own->Number())) << c.prefix;
    }
}

TEST_F(WorkFoldersTest, ProbeIgnoresAndRemovesTheFolderOfACopyThatDied)
{
    CopyWithFolder other(base, "TRF");
    ASSERT_EQ(other.number, 1);
    EXPECT_FALSE(UfcCtrlOpenWorks(base, TrfKind, 0));
    other.Crash();
    EXPECT_TRUE(QFile::exists(base + "TRF1.lock")); // left behind
    EXPECT_TRUE(UfcCtrlOpenWorks(base, TrfKind, 0));
    EXPECT_EQ(entries(), QStringList()); // folder and lock gone, no copies or temporary files
}

// What copies that died leave in "Temp" goes at start-up; what live copies
// hold, and folders that no lock marks, stay as they are.
TEST_F(WorkFoldersTest, StartUpRemovesOnlyTheFoldersOfCopiesThatDied)
{
    CopyWithFolder live(base, "TRF");
    CopyWithFolder dead(base, "TRF");
    CopyWithFolder deadSibling(base, "CMP");
    ASSERT_EQ(live.number, 1);
    ASSERT_EQ(dead.number, 2);
    makeFolders({"TRF1/sub", "TRF2/sub/deeper", "TRF4", "TRF6", "TRF1.prev/sub", "TRF2.prev/sub"});
    for (const char *file : {"TRF1/Tariffa.trf", "TRF2/Tariffa.trf", "TRF2/sub/deeper/x"})
        ASSERT_TRUE(QFile(base + file).open(QIODevice::WriteOnly));
    dead.Crash();
    deadSibling.Crash();
    // A copy that died after its folder went but before its lock did.
    ASSERT_TRUE(QFile::copy(base + "TRF2.lock", base + "TRF3.lock"));
    // A link in a dead copy's place leads elsewhere: nothing behind it goes.
    const QString outside = ScDataPath + "outside";
    makeFolders({"../outside"});
    ASSERT_TRUE(QFile(outside + "/keep").open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(outside, base + "TRF5"));
    ASSERT_TRUE(QFile::copy(base + "TRF2.lock", base + "TRF5.lock"));

    ReclaimDeadWorks(base, "TRF");

    // An aside folder goes with the folder it belongs to.
    EXPECT_EQ(entries(), QStringList({"CMP1", "CMP1.lock", "TRF1", "TRF1.lock", "TRF1.prev", "TRF4", "TRF5", "TRF6"}));
    EXPECT_EQ(QDir(base + "TRF1").entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"Tariffa.trf", "sub"}));
    EXPECT_TRUE(QFile::exists(outside + "/keep"));
    EXPECT_FALSE(UfcCtrlOpenWorks(base, TrfKind, 0)); // the live copy still holds its folder
}

TEST_F(WorkFoldersTest, ClaimTakesTheNumberOfACopyThatDied)
{
    CopyWithFolder live(base, "TRF");
    CopyWithFolder dead(base, "TRF");
    ASSERT_EQ(dead.number, 2);
    ASSERT_TRUE(QFile(base + "TRF2/Tariffa.trf").open(QIODevice::WriteOnly));
    dead.Crash();
    auto own = WorkFolder::Claim(base, "TRF");
    EXPECT_EQ(own->Number(), 2);
    EXPECT_TRUE(QDir(base + "TRF2").isEmpty());
    EXPECT_EQ(entries(), QStringList({"TRF1", "TRF1.lock", "TRF2", "TRF2.lock"}));
    QLockFile held(base + "TRF2.lock");
    EXPECT_FALSE(held.tryLock(0)); // ours now
}

// Runs work and gives its result. Work held up opening one of the pipes
// (waiting for a writer that never comes) fails the test after 5 seconds,
// and is then let go by opening the pipes' other ends.
template <typename Work>
auto WithinFiveSeconds(const QStringList &pipes, Work work)
{
    auto result = std::async(std::launch::async, work);
    if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "held up by a pipe";
        while (result.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
            for (const QString &pipe : pipes)
                if (const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK); fd >= 0)
                    ::close(fd);
    }
    return result.get();
}

// A pipe in the place of a work folder's lock is no copy's lock: the start
// and a claim take it away, with its folder, instead of waiting on it.
TEST_F(WorkFoldersTest, APipeInPlaceOfALockIsTakenAway)
{
    makeFolders({"TRF1"});
    const QStringList pipes = {base + "TRF1.lock", base + "TRF2.lock"}; // TRF2 has no folder
    for (const QString &pipe : pipes)
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);

    WithinFiveSeconds(pipes, [&] { ReclaimDeadWorks(base, "TRF"); });
    EXPECT_FALSE(QFileInfo::exists(base + "TRF1"));
    const auto first = WithinFiveSeconds(pipes, [&] { return WorkFolder::Claim(base, "TRF"); });
    const auto second = WithinFiveSeconds(pipes, [&] { return WorkFolder::Claim(base, "TRF"); });
    EXPECT_EQ(first->Number(), 1);
    EXPECT_EQ(second->Number(), 2);
    for (const QString &lock : pipes)
        EXPECT_TRUE(QFileInfo(lock).isFile()) << lock.toStdString();
}

// An opening puts what the folder holds aside, then takes it back when it
// fails or drops it when it succeeds; no copy takes the aside folder for a
// work folder of its own.
TEST_F(WorkFoldersTest, ContentsPutAsideComeBackOrGo)
{
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const auto read = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    auto own = WorkFolder::Claim(base, "TRF");
    const QString work = own->Path();
    makeFolders({"TRF1/sub"});
    write(work + "/Tariffa.trf", "vecchio");

    EXPECT_EQ(own->PutAside(), base + "TRF1.prev");
    EXPECT_TRUE(QDir(work).isEmpty());
    EXPECT_EQ(read(base + "TRF1.prev/Tariffa.trf"), "vecchio");
    EXPECT_EQ(UfcOpenWorks(base, "TRF"), 2);
    EXPECT_TRUE(UfcCtrlOpenWorks(base, TrfKind, 1));
    write(work + "/Tariffa.trf", "nuovo");
    write(work + "/Tariffa.zip", "nuovo");
    EXPECT_TRUE(own->TakeBack());
    EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"Tariffa.trf", "sub"}));
    EXPECT_EQ(read(work + "/Tariffa.trf"), "vecchio");
    EXPECT_EQ(entries(), QStringList({"TRF1", "TRF1.lock"}));
    EXPECT_TRUE(own->TakeBack()); // nothing aside: nothing changes
    EXPECT_EQ(read(work + "/Tariffa.trf"), "vecchio");

    own->PutAside();
    write(work + "/Tariffa.trf", "nuovo");
    own->DropAside();
    EXPECT_EQ(read(work + "/Tariffa.trf"), "nuovo");
    EXPECT_EQ(entries(), QStringList({"TRF1", "TRF1.lock"}));

    // The folder goes at closing with whatever is aside.
    own->PutAside();
    EXPECT_TRUE(own->Remove());
    EXPECT_EQ(entries(), QStringList({"TRF1.lock"}));
}

// An aside folder that cannot be deleted (a link in its place is never
// followed) keeps nothing else back at closing.
TEST_F(WorkFoldersTest, AnAsideFolderThatStaysLeavesTheFolderToGo)
{
    auto own = WorkFolder::Claim(base, "TRF");
    makeFolders({"altrove"});
    ASSERT_TRUE(QFile::link(base + "altrove", base + "TRF1.prev"));
    EXPECT_FALSE(own->Remove());
    EXPECT_EQ(entries(), QStringList({"TRF1.lock", "TRF1.prev", "altrove"}));
}

class RecentListTest : public WorkFoldersTest {
protected:
    QString iniPath() const { return ScDataPath + "Librenza.ini"; }

    void writeList(const QStringList &list)
    {
        LockedIniFile ini(iniPath());
        for (int i = 0; i < list.size(); ++i)
            ini.WriteString(RecentSection, RecentKey(i + 1), list[i].toUtf8());
    }
    QStringList readList() const
    {
        const IniFile ini(iniPath());
        QStringList list;
        for (int place = 1; place <= RecentCount; ++place) {
            EXPECT_TRUE(ini.ValueExists(RecentSection, RecentKey(place))) << place;
            list << QString::fromUtf8(ini.ReadString(RecentSection, RecentKey(place), "<none>"));
        }
        return list;
    }
    static QStringList numbered(int from, int to)
    {
        QStringList list;
        for (int i = from; i <= to; ++i)
            list << QString("/p/f%1.trf").arg(i);
        return list;
    }
};

TEST_F(RecentListTest, KeyNames)
{
    EXPECT_EQ(RecentKey(1), "01");
    EXPECT_EQ(RecentKey(26), "26");
}

TEST_F(RecentListTest, ClosingPutsTheFileAtTheTop)
{
    const QStringList full = numbered(1, 26);
    QStringList fifthMoved = QStringList{"/p/f5.trf"} + numbered(1, 4) + numbered(6, 26);
    struct Case {
        const char *what;
        QStringList before;
        QString file;
        QStringList after;
    };
    const Case cases[] = {
        {"new file", full, "/n/è.trf", QStringList{"/n/è.trf"} + numbered(1, 25)},
        {"fifth entry", full, "/p/f5.trf", fifthMoved},
        {"first entry", full, "/p/f1.trf", full},
        {"last entry", full, "/p/f26.trf", QStringList{"/p/f26.trf"} + numbered(1, 25)},
        {"other case", full, "/p/F5.trf", QStringList{"/p/F5.trf"} + numbered(1, 25)},
        {"short list", numbered(1, 2), "/p/f2.trf",
         QStringList{"/p/f2.trf", "/p/f1.trf"} + QStringList(24, QString())},
        {"no list", {}, "/n.trf", QStringList{"/n.trf"} + QStringList(25, QString())},
    };
    for (const Case &c : cases) {
        QFile::remove(iniPath());
        LockedIniFile(iniPath()).WriteString("INTERFACCIA", "Style", "2");
        writeList(c.before);
        EXPECT_EQ(UfcCloseWorks(c.file, NameApp), 0);
        EXPECT_EQ(readList(), c.after) << c.what;
        EXPECT_EQ(IniFile(iniPath()).ReadString("INTERFACCIA", "Style", ""), "2") << c.what;
    }
}

TEST_F(RecentListTest, NamesAreWrittenInFull)
{
    // A list opened by a name relative to the working folder is recorded by
    // its full path, and opened again by another path it stays one entry.
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir().mkpath(dir.filePath("Tariffe")));
    QDir::setCurrent(dir.path());
    UfcCloseWorks("Tariffe/a.trf", NameApp);
    UfcCloseWorks("./Tariffe/../Tariffe/a.trf", NameApp);
    QDir::setCurrent(dir.filePath("Tariffe"));
    UfcCloseWorks("a.trf", NameApp);
    QDir::setCurrent(cwd);
    UfcCloseWorks(dir.filePath("Tariffe/a.trf"), NameApp);
    EXPECT_EQ(readList(), QStringList{dir.filePath("Tariffe/a.trf")} + QStringList(25, QString()));
}

TEST_F(RecentListTest, BlankNameChangesNothing)
{
    for (const char *blank : {"", "   "}) {
        EXPECT_EQ(UfcCloseWorks(blank, NameApp), 0);
        EXPECT_FALSE(QFile::exists(iniPath()));
    }
    writeList(numbered(1, 3));
    QFile f(iniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    EXPECT_EQ(UfcCloseWorks("", NameApp), 0);
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(RecentListTest, ClosingIntoAFolderThatIsGoneRaises)
{
    ScDataPath = dir.path() + "/gone/";
    EXPECT_THROW(UfcCloseWorks("/n.trf", NameApp), AppError);
}

TEST_F(RecentListTest, RecentWorkOfAnExtension)
{
    writeList({"/a/x.cmp", "", "noext", "/a/y.TRF", "/a.b/z", "/a/z.trf"});
    struct Case {
        const char *ext, *current, *expected;
    };
    const Case cases[] = {
        {"trf", "", "/a/y.TRF"},
        {"TRF", "/a/y.TRF", "/a/z.trf"},
        {"trf", "/a/y.trf", "/a/y.TRF"}, // the current one is compared exactly
        {"Cmp", "", "/a/x.cmp"},
        {"b/z", "", "/a.b/z"},           // the extension is the text from the last "."
        {"pdf", "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UfcGetRecentWork(c.ext, c.current), QString(c.expected)) << c.ext << " " << c.current;
}

} // namespace
