/*
 * Tests the helpers that stand between the program and its files. These cover finding a table file
 * whatever its case, searching a dataset by text fields, reading numbers from text, emptying,
 * creating and merging folders, copying files with progress and cleanup, database error texts, and
 * checking a database file. Each test works in its own QTemporaryDir, so the files and links it
 * makes disappear with it. FakeNotifier collects the warnings that would be shown, and
 * SmallFilesystem provides a tiny volume for the full-disk case.
 */
#include "files.h"

#include "apperror.h"
#include "safefile.h"
#include "sqlite/dataset.h"
#include "sqlite/sqlitedb.h"

#include "../fakenotifier.h"
#include "../support/smallfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Creates or truncates the file and writes content. An ASSERT failing inside this helper only
// returns from the helper, not from the test.
void touch(const QString &path, const QByteArray &content = {})
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

// Only lower-case extensions without a dot, from this exact set, are accepted, so "jpeg", "PNG"
// and "svg" are refused.
TEST(FilesTest, ValidTypeImage)
{
    for (const char *ext : {"bmp", "xpm", "ico", "png", "pnm", "pbm", "pgm", "ppm", "jpg", "gif"})
        EXPECT_TRUE(ValidTypeImage(ext)) << ext;
    for (const char *ext : {"PNG", "JPG", ".png", "jpeg", "", "png ", "svg", "tif"})
        EXPECT_FALSE(ValidTypeImage(ext)) << ext;
}

struct DbfCase {
    QStringList files;
    const char *name;
    const char *expected;
};

TEST(FilesTest, CtrlNameFileDbfFindsTheTableWhateverItsCase)
{
    // With no match the answer is the upper-cased name plus ".dbf". An existing UPPER.dbf ends the
    // search at once. Otherwise a later existing case variant overrides an earlier one, and a
    // mixed-case name is used only when no exact variant exists. Files such as "F2A000.dbf.bak" or
    // another number never match.
    const DbfCase cases[] = {
        {{}, "F2A000", "F2A000.dbf"},
        {{"f2a000.DBF"}, "F2A000", "f2a000.DBF"},
        {{"F2a000.Dbf"}, "F2A000", "F2a000.Dbf"},
        {{"F2a000.Dbf"}, "f2a000", "F2a000.Dbf"},
        {{"F2A000.dbf", "f2a000.DBF"}, "F2A000", "F2A000.dbf"},             // the first probe ends the search
        {{"F2A000.DBF", "f2a000.dbf"}, "F2A000", "f2a000.dbf"},             // the last existing probe wins
        {{"F2A000.DBF", "f2a000.dbf", "f2a000.DBF"}, "F2A000", "f2a000.DBF"},
        {{"F2A000.DBF", "F2a000.Dbf"}, "F2A000", "F2A000.DBF"},             // exact names before mixed case
        {{"F2A000.dbf"}, "f2a000", "F2A000.dbf"},
        {{"F2A001.dbf", "F2A000.dbf.bak"}, "F2A000", "F2A000.dbf"},
    };
    for (const DbfCase &c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const QString &file : c.files)
            touch(dir.filePath(file));
        EXPECT_EQ(CtrlNameFileDbf(dir.path() + "/", c.name), QString::fromLatin1(c.expected))
            << c.files.join(',').toStdString() << " / " << c.name;
    }
}

// A folder named like the table is skipped, so the default name comes back.
TEST(FilesTest, CtrlNameFileDbfIgnoresAFolderOfThatName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("f2a000.DBF"));
    EXPECT_EQ(CtrlNameFileDbf(dir.path() + "/", "F2A000"), "F2A000.dbf");
}

// ds is declared after db, so it is destroyed before the database it reads.
class UfcLocateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db.Create(dir.filePath("t.trf"));
        db.Exec("CREATE TABLE Dati(ID INTEGER PRIMARY KEY, MANUFATTO TEXT, CATEGORIA TEXT, ARTICOLO TEXT, A TEXT)");
        db.Exec("CREATE TABLE Vuota(ID INTEGER PRIMARY KEY, MANUFATTO TEXT)");
        // The blanks are deliberate: row 1 has CATEGORIA '01 ', row 2 has ARTICOLO 'B  ', and row
        // 4 has CATEGORIA ' 01'.
        db.Exec("INSERT INTO Dati VALUES"
                "(1, '001', '01 ', 'A', 'x'),"
                "(2, '001', '01', 'B  ', 'y'),"
                "(3, '001', '01', 'B', 'z'),"
                "(4, '002', ' 01', 'C', 'w')");
        ds.Open(db);
    }

    QTemporaryDir dir;
    SqliteDb db;
    Sqlite3Dataset ds{"Dati", "ID"};
};

struct LocateCase {
    const char *fields;
    QList<QByteArray> values;
    bool lLocate;
    bool found;
    int recNo; // where the dataset stands afterwards
};

TEST_F(UfcLocateTest, FindsTheFirstMatchingRow)
{
    // Without lLocate, trailing blanks are trimmed on both sides while leading blanks and letter
    // case still count, so "B" hits row 2 before row 3. A miss leaves the dataset on row 1. With
    // lLocate the dataset's exact Locate is used, so "B" finds only row 3 and "01 " finds row 1.
    const LocateCase cases[] = {
        {"MANUFATTO;CATEGORIA;ARTICOLO", {"001", "01", "B"}, false, true, 2},   // first of two, blanks trimmed
        {"MANUFATTO;CATEGORIA;ARTICOLO", {"001  ", "01 ", "B "}, false, true, 2},
        {"MANUFATTO;CATEGORIA;ARTICOLO", {"001", "01", "A"}, false, true, 1},
        {"MANUFATTO;CATEGORIA;ARTICOLO", {" 001", "01", "A"}, false, false, 1}, // a leading blank counts
        {"MANUFATTO;CATEGORIA;ARTICOLO", {"002", "01", "C"}, false, false, 1},
        {"MANUFATTO;CATEGORIA;ARTICOLO", {"002", " 01", "C"}, false, true, 4},
        {"MANUFATTO;CATEGORIA;ARTICOLO", {"001", "01", "b"}, false, false, 1},  // case-sensitive
        {"MANUFATTO;A", {"001", "z"}, false, true, 3},                          // one-letter last name
        {"MANUFATTO;", {"002", "nothing"}, false, true, 4},                     // the ";" at the end names nothing
        {"ID", {"3"}, false, true, 3},                                          // numbers compared as text
        {"MANUFATTO;CATEGORIA;ARTICOLO", {"001", "01", "B"}, true, true, 3},    // the dataset's exact Locate
        {"MANUFATTO;CATEGORIA;ARTICOLO", {"001", "01 ", "A"}, true, true, 1},
    };
    for (const LocateCase &c : cases) {
        // Every case starts from row 4, so any move, or the return to row 1 after a miss, can be
        // seen.
        ds.SetRecNo(4);
        EXPECT_EQ(UfcLocate(ds, c.fields, c.values, c.lLocate), c.found) << c.fields << " " << c.values.join('|').data();
        EXPECT_EQ(ds.RecNo(), c.recNo) << c.fields << " " << c.values.join('|').data();
    }
}

TEST_F(UfcLocateTest, ExactLocateStaysPutWhenNothingMatches)
{
    ds.SetRecNo(3);
    EXPECT_FALSE(UfcLocate(ds, "MANUFATTO;CATEGORIA;ARTICOLO", {"001", "01", "A"}, true));
    EXPECT_EQ(ds.RecNo(), 3);
}

TEST_F(UfcLocateTest, AMissingFieldRaises)
{
    EXPECT_THROW(UfcLocate(ds, "MANUFATTO;NESSUNO", {"001", "x"}, false), AppError);
}

// An empty table or a closed dataset gives false instead of throwing, even for the unknown field
// NESSUNO. Calling UfcLocate does not reopen a closed dataset.
TEST_F(UfcLocateTest, EmptyTableOrClosedDatasetGivesFalse)
{
    Sqlite3Dataset empty("Vuota", "ID");
    empty.Open(db);
    EXPECT_FALSE(UfcLocate(empty, "MANUFATTO", {"001"}, false));
    EXPECT_FALSE(UfcLocate(empty, "MANUFATTO", {"001"}, true));

    Sqlite3Dataset closed("Dati", "ID");
    EXPECT_FALSE(UfcLocate(closed, "MANUFATTO", {"001"}, false));
    EXPECT_FALSE(UfcLocate(closed, "NESSUNO", {"001"}, true));
    ds.Close();
    EXPECT_FALSE(UfcLocate(ds, "MANUFATTO", {"001"}, false));
    EXPECT_FALSE(ds.Active());
}

TEST(FilesTest, IntManuEx)
{
    struct Case {
        const char *text;
        bool lNext;
        std::optional<int> expected;
    };
    // lNext adds one, so "007" gives 8. A sign may come once and leading blanks are allowed, but
    // trailing blanks, letters and dots give nothing. Any result above the int range, including
    // 2147483647 plus one, also gives nothing.
    const Case cases[] = {
        {"007", true, 8},
        {"007", false, 7},
        {"120", false, 120},
        {"000", true, 1},
        {"-3", false, -3},
        {"+4", false, 4},
        {" 12", false, 12},
        {"0A7", false, std::nullopt},
        {"0A7", true, std::nullopt},
        {"", false, std::nullopt},
        {"   ", false, std::nullopt},
        {"12 ", false, std::nullopt},
        {"1.5", false, std::nullopt},
        {"+-4", false, std::nullopt},
        {"+", false, std::nullopt},
        {"2147483647", false, 2147483647},
        {"2147483647", true, std::nullopt},
        {"99999999999", false, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IntManuEx(c.text, c.lNext), c.expected) << "'" << c.text << "' " << c.lNext;
}

// An existing folder is emptied, subfolders and hidden files included, and a missing one is
// created.
TEST(FilesTest, MakeDirectoryEmptiesAndCreatesTheFolder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cartella");
    ASSERT_TRUE(QDir().mkpath(path + "/sotto"));
    touch(path + "/sotto/file.txt", "x");
    touch(path + "/file.txt", "x");

    EXPECT_TRUE(MakeDirectory(path));
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_TRUE(QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));

    const QString fresh = dir.filePath("nuova");
    EXPECT_TRUE(MakeDirectory(fresh));
    EXPECT_TRUE(QFileInfo(fresh).isDir());
}

// Creation fails when the parent is a plain file. The message is in Italian, with a CR LF pair
// before the path, and an empty path raises too.
TEST(FilesTest, MakeDirectoryRaisesWhenTheFolderCannotBeCreated)
{
    QTemporaryDir dir;
    touch(dir.filePath("file"));
    const QString path = dir.filePath("file/sotto");
    try {
        MakeDirectory(path);
        FAIL() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(e.message(), "Impossibile creare la directory:\r\n" + path);
    }
    EXPECT_THROW(MakeDirectory(QString()), AppError);
}

// Emptying the folder removes the link inside it without touching the link's target folder.
TEST(FilesTest, MakeDirectoryDoesNotFollowLinks)
{
    QTemporaryDir dir;
    const QString outside = dir.filePath("fuori");
    ASSERT_TRUE(QDir().mkpath(outside));
    touch(outside + "/tenere.txt", "x");
    const QString path = dir.filePath("cartella");
    ASSERT_TRUE(QDir().mkpath(path));
    ASSERT_TRUE(QFile::link(outside, path + "/collegamento"));

    EXPECT_TRUE(MakeDirectory(path));
    EXPECT_TRUE(QFileInfo::exists(outside + "/tenere.txt"));

    // Given a link itself, however it is written, the link makes way for a
    // folder of its own.
    const QString link = dir.filePath("collegamento");
    for (const char *ending : {"", "/", "/.", "/./", "//", "/.//."}) {
        SCOPED_TRACE(ending);
        // Removes the link, or the folder made from it on the previous pass, so each ending starts
        // from a fresh link.
        ASSERT_TRUE(QFile::remove(link) || QDir(link).removeRecursively());
        ASSERT_TRUE(QFile::link(outside, link));
        EXPECT_TRUE(MakeDirectory(link + ending));
        EXPECT_TRUE(QFileInfo::exists(outside + "/tenere.txt"));
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        EXPECT_TRUE(QFileInfo(link).isDir());
        EXPECT_TRUE(QDir(link).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    }
}

// A path that names no folder of its own (the current folder, a folder's
// parent; the root is refused alike, but not tried here) is never emptied.
TEST(FilesTest, MakeDirectoryEmptiesNoFolderAPathOnlyPassesThrough)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cartella");
    ASSERT_TRUE(QDir().mkpath(path + "/sotto"));
    touch(path + "/tenere.txt", "x");
    const QString current = QDir::currentPath();
    // The working folder is moved into path so "." names it. It is restored at the end.
    ASSERT_TRUE(QDir::setCurrent(path));
    for (const QString &named : {path + "/sotto/..", path + "/sotto/../", path + "/sotto/../.", QString("."),
                                 QString("./"), QString("./.")}) {
        SCOPED_TRACE(named.toStdString());
        EXPECT_THROW(MakeDirectory(named), AppError);
        EXPECT_TRUE(QFileInfo::exists(path + "/tenere.txt"));
    }
    ASSERT_TRUE(QDir::setCurrent(current));
}

// A file that cannot be opened reads as empty, so a missing file compares equal to "".
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Moving one folder into another merges them: files take the place of
// files and links, folders are made or filled. What would go into or
// through a link of the destination, or meets a file where a folder goes
// or a folder where a file goes, stays where it was.
TEST(FilesTest, MoveIntoMergesAndNeverFollowsALink)
{
    // The destination holds four traps: via links to a folder elsewhere, collegato.txt links to a
    // file, file is a file where the source has a folder, and campo.txt is a folder where the
    // source has a file.
    QTemporaryDir dir;
    const QString from = dir.filePath("da/");
    const QString to = dir.filePath("a/");
    const QString elsewhere = dir.filePath("altrove/");
    for (const QString &folder : {from + "vecchia", from + "nuova/sotto", from + "via", from + "file",
                                  to + "vecchia", elsewhere})
        ASSERT_TRUE(QDir().mkpath(folder));
    touch(elsewhere + "x.txt", "fuori");
    touch(to + "vecchia/resta.txt", "resta");
    touch(to + "vecchia/x.txt", "vecchio");
    touch(to + "file", "un file");
    ASSERT_TRUE(QDir().mkpath(to + "campo.txt"));
    ASSERT_TRUE(QFile::link(elsewhere, to + "via"));
    ASSERT_TRUE(QFile::link(elsewhere + "x.txt", to + "collegato.txt"));
    touch(from + "vecchia/x.txt", "nuovo");
    touch(from + "nuova/sotto/y.txt", "ipsilon");
    touch(from + "via/x.txt", "attraverso");
    touch(from + "collegato.txt", "al posto del collegamento");
    touch(from + "file/z.txt", "zeta");
    touch(from + "campo.txt", "campo");

    MoveInto(from, to);

    EXPECT_EQ(readAll(to + "vecchia/x.txt"), "nuovo");
    EXPECT_EQ(readAll(to + "vecchia/resta.txt"), "resta");
    EXPECT_EQ(readAll(to + "nuova/sotto/y.txt"), "ipsilon");
    EXPECT_FALSE(QFileInfo(to + "collegato.txt").isSymLink());
    EXPECT_EQ(readAll(to + "collegato.txt"), "al posto del collegamento");
    EXPECT_TRUE(QFileInfo(to + "via").isSymLink());
    EXPECT_EQ(readAll(elsewhere + "x.txt"), "fuori");
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files), QStringList{"x.txt"});
    EXPECT_EQ(readAll(to + "file"), "un file");
    EXPECT_TRUE(QFileInfo(to + "campo.txt").isDir());
    // What found no place stays behind, and only that.
    EXPECT_EQ(readAll(from + "via/x.txt"), "attraverso");
    EXPECT_EQ(readAll(from + "file/z.txt"), "zeta");
    EXPECT_EQ(readAll(from + "campo.txt"), "campo");
    EXPECT_FALSE(QFileInfo::exists(from + "vecchia/x.txt"));
    EXPECT_FALSE(QFileInfo::exists(from + "nuova/sotto/y.txt"));
}

// A copy replaces what is in Dest's place (a link is replaced, its target
// kept), reads only regular files, tells how far it got and stops when told;
// one it does not finish leaves Dest as it was and nothing beside it.
TEST(FilesTest, CopyRegularFile)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("sorgente");
    // 3,000,000 bytes are copied in 1 MiB pieces, so progress is reported at 1048576, 2097152 and
    // then 3000000.
    const QByteArray bytes = QByteArray("prezzario ").repeated(300000); // three pieces
    touch(source, bytes);
    const QString dest = dir.filePath("copia");
    touch(dest, "vecchio e più lungo di niente");
    QList<qint64> heard;
    EXPECT_EQ(CopyRegularFile(source, dest, [&](qint64 done, qint64 size) {
                  EXPECT_EQ(size, bytes.size());
                  heard.append(done);
                  return true;
              }),
              CopyResult::Done);
    EXPECT_EQ(readAll(dest), bytes);
    EXPECT_EQ(heard, (QList<qint64>{1 << 20, 2 << 20, bytes.size()}));

    const QString target = dir.filePath("bersaglio");
    touch(target, "da tenere");
    const QString link = dir.filePath("collegamento");
    ASSERT_TRUE(QFile::link(target, link));
    // Copying onto a link replaces the link with a regular file and leaves the link's target as it
    // was.
    EXPECT_EQ(CopyRegularFile(source, link), CopyResult::Done);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(target), "da tenere");

    // This snapshot of the folder shows that the failed copies below leave no extra files behind.
    const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    touch(dest, "vecchio");
    EXPECT_EQ(CopyRegularFile(source, dest, [](qint64, qint64) { return false; }), CopyResult::Stopped);
    // A missing file, a directory and a device that is not a regular file are all Unreadable.
    for (const QString &unreadable : {dir.filePath("manca"), dir.path(), QStringLiteral("/dev/zero")})
        EXPECT_EQ(CopyRegularFile(unreadable, dest), CopyResult::Unreadable) << unreadable.toStdString();
    EXPECT_EQ(CopyRegularFile(source, dir.filePath("manca/copia")), CopyResult::WriteFailed);
    EXPECT_EQ(readAll(dest), "vecchio");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), entries);
}

// Another running copy may be saving a file while this one removes what
// saves killed midway left: the new file it writes stays, and its save ends
// well; one that nobody writes any more goes.
TEST(FilesTest, LeftCopiesGoAndCopiesInProgressStay)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("sorgente");
    const QByteArray bytes = QByteArray("prezzario ").repeated(300000); // three pieces
    touch(source, bytes);
    // The Bitmap file with the ".incompleto-" part stands for a copy left behind by an interrupted
    // save.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("Bitmap")));
    touch(dir.filePath("Bitmap/S1_1_0_none.incompleto-AbC123"), "lasciata");
    const QString dest = dir.filePath("Bitmap/F1_4_2_217346");
    int removals = 0;
    // RemoveLeftCopies runs during each of the three progress calls while this copy is still being
    // written. Afterwards only the finished copy remains in Bitmap.
    EXPECT_EQ(CopyRegularFile(source, dest, [&](qint64, qint64) {
                  RemoveLeftCopies(dir.path());
                  ++removals;
                  return true;
              }),
              CopyResult::Done);
    EXPECT_EQ(removals, 3);
    EXPECT_EQ(readAll(dest), bytes);
    EXPECT_EQ(QDir(dir.filePath("Bitmap")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"F1_4_2_217346"});
}

TEST(FilesTest, CopyRegularFileOntoAFullDisk)
{
    SmallFilesystem fs(256);
    // When the small volume cannot be made here, the test is skipped rather than failed.
    if (!fs.Ok())
        GTEST_SKIP() << fs.Reason().toStdString();
    QTemporaryDir dir;
    touch(dir.filePath("grande"), QByteArray(1 << 20, 'x'));
    // A 1 MiB file cannot fit, so the copy reports DiskFull and leaves nothing on the volume.
    EXPECT_EQ(CopyRegularFile(dir.filePath("grande"), fs.Path() + "/copia"), CopyResult::DiskFull);
    EXPECT_TRUE(QDir(fs.Path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// The database layer says in Italian what went wrong; of SQLite's English
// only the names of tables and columns remain.
TEST(FilesTest, DatabaseErrorsSpeakItalian)
{
    QTemporaryDir dir;
    const QString text = dir.filePath("testo.db");
    // 200 lines of text are not a database. Opening the file throws DbError whose message names
    // only the file name, not the whole path.
    touch(text, QByteArray("Questo è un testo, non un database.\n").repeated(200));
    SqliteDb db;
    try {
        db.Open(text);
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.Reason(), "il file non è un database");
        EXPECT_EQ(e.message(), "Errore del database testo.db: il file non è un database");
    }
    db.Create(dir.filePath("vero.db"));
    db.Exec("CREATE TABLE Voci (ID INTEGER PRIMARY KEY, CODICE TEXT UNIQUE NOT NULL)");
    db.Exec("INSERT INTO Voci (CODICE) VALUES ('A')");
    // One case each for a UNIQUE clash, a NOT NULL violation, a missing table, a missing column
    // and unreadable SQL, each paired with its Italian reason.
    const struct {
        const char *sql;
        const char *reason;
    } cases[] = {
        {"INSERT INTO Voci (CODICE) VALUES ('A')", "valore ripetuto in Voci.CODICE"},
        {"INSERT INTO Voci (CODICE) VALUES (NULL)", "valore mancante in Voci.CODICE"},
        {"SELECT * FROM Capitoli", "manca la tabella Capitoli"},
        {"SELECT PREZZO FROM Voci", "manca la colonna PREZZO"},
        {"SELEZIONA", "il database non può essere letto"},
    };
    for (const auto &c : cases) {
        try {
            db.Exec(c.sql);
            ADD_FAILURE() << "no error: " << c.sql;
        } catch (const DbError &e) {
            EXPECT_EQ(e.Reason(), c.reason) << c.sql;
        }
    }
}

// A file passes only if it opens as a database with the table Dati. A file without Dati, a
// non-database file and a missing file each give false and exactly one warning titled with the
// second argument.
TEST(FilesTest, UfcCtrlFile)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("buono.trf");
    {
        SqliteDb db;
        db.Create(good);
        db.Exec("CREATE TABLE Dati(ID INTEGER PRIMARY KEY, MANUFATTO TEXT)");
    }
    const QString noTable = dir.filePath("senza.trf");
    {
        SqliteDb db;
        db.Create(noTable);
        db.Exec("CREATE TABLE Altro(ID INTEGER PRIMARY KEY)");
    }
    const QString garbage = dir.filePath("rotto.trf");
    touch(garbage, QByteArray(4096, 'x'));
    const QString missing = dir.filePath("manca.trf");

    // fake collects what would be shown, so the warnings can be checked through fake.shown.
    FakeNotifier fake;
    EXPECT_TRUE(UfcCtrlFile(good, "Librenza"));
    EXPECT_TRUE(fake.shown.isEmpty());

    for (const QString &bad : {noTable, garbage, missing}) {
        fake.shown.clear();
        EXPECT_FALSE(UfcCtrlFile(bad, "Librenza")) << bad.toStdString();
        ASSERT_EQ(fake.shown.size(), 1) << bad.toStdString();
        EXPECT_EQ(fake.shown[0].kind, FakeNotifier::Kind::Warning);
        EXPECT_EQ(fake.shown[0].title, "Librenza");
        EXPECT_TRUE(fake.shown[0].text.contains(" di aprire " + bad + " perchè")) << fake.shown[0].text.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(missing)); // testing a file never creates it
}

// Trailing blanks are ignored on both sides, while leading blanks and letter case count. An empty
// list never matches, not even an empty string.
TEST(FilesTest, AScan)
{
    const QList<QByteArray> list{"uno  ", "due", " tre"};
    EXPECT_TRUE(AScan(list, "uno"));
    EXPECT_TRUE(AScan(list, "due   "));
    EXPECT_TRUE(AScan(list, " tre"));
    EXPECT_FALSE(AScan(list, "tre"));
    EXPECT_FALSE(AScan(list, "DUE"));
    EXPECT_FALSE(AScan({}, ""));
}

} // namespace
