// Hostile price-list files opened by the real window, as a user would: each
// ends in the book shown or in one clear message, and the program goes on
// (its commands then do nothing, or work on the list shown). The files are
// made from a valid list: with SQL, by damaging its bytes, or packed with
// minizip.

#include "fakenotifier.h"
#include "global.h"
#include "panel.h"
#include "pricelistschema.h"
#include "qtprint.h"
#include "sqlite/sqlitedb.h"
#include "synthetic.h"
#include "tboock.h"
#include "umain.h"
#include "windowfixture.h"
#include "workfolders.h"
#include "zipfixture.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// Tells Run which checks to make after a case's file has been opened.
enum class Expect {
    Opens,   // the book shows the list, no message
    Refused, // one message naming the file and what is wrong; nothing shown
    Survives // damaged bytes: whatever happens is told, and the program goes on
};

// One hostile file: how to make it from a copy of the valid list, and what opening it must give. A
// message part that begins with a space is looked for right after the file's path. The extension
// is elbz unless given; the archive cases use trf.
struct Case {
    const char *what;
    std::function<void(const QString &path)> make; // turns the valid list at path into the case
    Expect expect;
    QStringList message = {}; // parts of the message of a refused file
    const char *extension = "elbz";
};

// Gives an empty array if the file cannot be opened.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is truncated before writing. The ASSERT ends only this helper, not the test that called
// it.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Runs SQL statements on the list; ? in a statement is bound to arg.
std::function<void(const QString &)> Sql(const QList<QByteArray> &statements, const QByteArray &arg = {})
{
    // The statements and the argument are captured by value, so the returned function can run
    // after this call has returned.
    return [statements, arg](const QString &path) {
        SqliteDb db;
        db.Open(path);
        for (const QByteArray &sql : statements) {
            SqliteStatement st(db, sql);
            // Only statements containing ? get the blob bound, always at index 1.
            if (sql.contains('?'))
                st.BindBlob(1, arg);
            // Step is called until it returns false, so that statements yielding rows also run to
            // their end.
            while (st.Step()) {
            }
        }
    };
}

std::function<void(const QString &)> Bytes(const std::function<QByteArray(QByteArray)> &change)
{
    // The whole file is read, changed in memory and written back in place.
    return [change](const QString &path) { WriteAll(path, change(ReadAll(path))); };
}

QByteArray RandomBytes(qsizetype n, quint32 seed)
{
    // A fixed seed gives the same bytes on every run: seed 1 for the junk file, seed 2 for the
    // cut-short archive.
    QRandomGenerator random(seed);
    QByteArray bytes(n, '\0');
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

QByteArray RandomLetters(qsizetype n)
{
    // The fixed seed 7 keeps the 1 MB word the same from run to run.
    QRandomGenerator random(7);
    QByteArray text(n, 'a');
    for (char &c : text)
        c = char('a' + random.bounded(26));
    return text;
}

// A PNG whose header claims a picture of 100000 x 100000 pixels.
QByteArray PictureBomb()
{
    // The eight-byte PNG signature, its length passed explicitly.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // The type tag of the header chunk followed by its 13 data bytes, in which the claimed size is
    // written.
    const QByteArray header = QByteArray("IHDR", 4) + QByteArray("\x00\x01\x86\xa0\x00\x01\x86\xa0\x08\x06\x00\x00\x00", 13);
    // The chunk's length, the header, four zero bytes where the checksum goes, then 100 zero
    // bytes. No valid image data follows.
    png += QByteArray("\x00\x00\x00\x0d", 4) + header + QByteArray(4, '\0') + QByteArray(100, '\0');
    return png;
}

// Zip archives holding the valid list.
std::function<void(const QString &)> Zip(const std::function<QList<ZipEntry>(const QByteArray &list)> &entries)
{
    // The valid list's bytes are read before the file is removed, then the archive is written
    // under the same path.
    return [entries](const QString &path) {
        const QList<ZipEntry> list = entries(ReadAll(path));
        QFile::remove(path);
        ASSERT_TRUE(WriteZip(path, list));
    };
}

// The words of the English messages of SQLite, Qt, the system and unzip
// that Italian does not use: none may reach the user.
QSet<QString> EnglishWords()
{
    QStringList texts;
    // sqlite3_errstr gives SQLite's English text for each code from 0 to 28, and for SQLITE_ROW
    // and SQLITE_DONE.
    for (int code : {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                     16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, SQLITE_ROW, SQLITE_DONE})
        texts.append(QString::fromUtf8(sqlite3_errstr(code)));
    texts += {"no such table", "no such column", "UNIQUE constraint failed", "NOT NULL constraint failed",
              "malformed database schema", "near: syntax error", "file is encrypted or is not a database",
              "No such file or directory", "Permission denied", "No space left on device", "Is a directory",
              "Unknown error", "Input/output error", "Read-only file system", "bad CRC (should be)",
              "End-of-central-directory signature not found", "cannot find zipfile directory",
              "write error (disk full?)", "inflating extracting skipping warning error",
              "mismatching local filename, continuing with central filename version"};
    // The texts are cut into words of two or more letters and lowercased, so a match ignores case.
    QSet<QString> words;
    static const QRegularExpression word("[A-Za-z]{2,}");
    for (const QString &text : texts) {
        for (const QRegularExpressionMatch &m : word.globalMatch(text))
            words.insert(m.captured().toLower());
    }
    // Words of Italian too, and a type that a list's schema may declare.
    for (const char *shared : {"database", "file", "in", "no", "do", "blob"})
        words.remove(QString::fromLatin1(shared));
    return words;
}

// A message of the opening speaks Italian, and of the user's file: no word
// of the libraries' English, no file of the work folder.
void ExpectItalian(const QString &message, const QString &file)
{
    // Both statics are built once and shared by every check in the run.
    static const QSet<QString> english = EnglishWords();
    static const QRegularExpression word("[A-Za-z]{2,}");
    QString text = message;
    // The file's path is taken out first, so that its own letters (ostile, elbz, trf) are never
    // taken for English.
    text.remove(file);
    for (const QRegularExpressionMatch &m : word.globalMatch(text))
        EXPECT_FALSE(english.contains(m.captured().toLower()))
            << m.captured().toStdString() << " in: " << message.toStdString();
    // The message must name neither the list inside an archive nor any path under the work folder.
    EXPECT_FALSE(text.contains("Tariffa.")) << message.toStdString();
    EXPECT_FALSE(text.contains(WorkBase())) << message.toStdString();
}

// Each tail begins with a space because it follows the file's path in the message; Run puts the
// path in front of it before searching.
const QString NotAPriceList = QStringLiteral(" non è un prezzario valido.");
const QString Damaged = QStringLiteral(" non può essere aperto: archivio danneggiato.");
const QString TooBig = QStringLiteral(" non può essere aperto: archivio troppo grande.");

class HostileTest : public MainWindowFixture {
protected:
    // A single valid list is made for the whole suite and copied for every case. An empty string
    // back from MakeSyntheticList means it was made.
    static void SetUpTestSuite()
    {
        lists = new QTemporaryDir;
        ASSERT_EQ(MakeSyntheticList(lists->filePath("valid.elbz"), 30, 5, true), "");
    }
    static void TearDownTestSuite() { delete lists; }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(ShowWindow());
    }

    // What the user does, delivered as an event, so that a failure goes to
    // the program's default handler as it would in the program.
    void Do(const std::function<void()> &action)
    {
        // The action is queued and then run by processEvents, so a failure inside it travels the
        // program's event path to its handler.
        QMetaObject::invokeMethod(window.get(), action, Qt::QueuedConnection);
        QCoreApplication::processEvents();
    }

    // Reads the book: every chapter of the tree opened, pages turned, an
    // item copied, the book start again.
    void ReadTheBook()
    {
        TBoock *book = window->BookFrame;
        // At most 12 chapters are read, each followed by a page turn.
        for (int i = 0; i < book->ChapterList.size() && i < 12; ++i) {
            Do([book, i] {
                // The current item is cleared first, so that if no node carries index i the double
                // click finds no chapter, not the one from the last round.
                book->TreeViewCapitoli->setCurrentItem(nullptr);
                for (QTreeWidgetItemIterator it(book->TreeViewCapitoli); *it; ++it)
                    if ((*it)->data(0, Qt::UserRole).toInt() == i)
                        book->TreeViewCapitoli->setCurrentItem(*it);
                book->TreeViewCapitoliDblClick();
            });
            Do([book] { book->sbtnAvantiClick(true); });
        }
        Do([book] { book->MnuCopiaVoceClick(); });
        Do([book] { book->MnuEndClick(); });
        Do([book] { book->MnuBeginClick(); });
    }

    void Run(const Case &c)
    {
        SCOPED_TRACE(c.what);
        // made numbers the files, so that each case in a test gets a file of its own.
        const QString file = data.filePath(QStringLiteral("ostile%1.").arg(++made) + c.extension);
        ASSERT_TRUE(QFile::copy(lists->filePath("valid.elbz"), file));
        // Owner read and write, so that make can change the copy.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        c.make(file);
        // The list open before, if any: a refused file leaves it open.
        const QString before = window->OpenedFile;
        const QString title = window->TitleText();
        const bool wasOpen = window->BookFrame->Db.IsOpen();
        const qsizetype chapters = window->BookFrame->ChapterList.size();
        FakeNotifier notifier;
        Do([&] { window->OpenChosenFile(file); });
        // Whatever the outcome, the centre panel must not stay disabled.
        ASSERT_TRUE(window->pnlCenter->isEnabled());
        // Every message is checked for Italian, whatever the case expects.
        for (const FakeNotifier::Shown &shown : notifier.shown)
            ExpectItalian(shown.text, file);
        switch (c.expect) {
        case Expect::Opens:
            // An opened list must show no message, neither at the opening nor while the book is
            // read.
            EXPECT_TRUE(notifier.shown.isEmpty()) << notifier.shown.value(0).text.toStdString();
            EXPECT_TRUE(window->BookFrame->Db.IsOpen());
            EXPECT_EQ(window->OpenedFile, file);
            ReadTheBook();
            EXPECT_TRUE(notifier.shown.isEmpty()) << notifier.shown.value(0).text.toStdString();
            break;
        case Expect::Refused:
            // A refusal is exactly one message, with no SQL in it. Whether a database is open, the
            // chapter count, the opened file and the title all stay as they were, and reading the
            // book afterwards adds no second message.
            ASSERT_EQ(notifier.shown.size(), 1);
            for (const QString &part : c.message)
                EXPECT_TRUE(notifier.shown[0].text.contains(part.startsWith(' ') ? file + part : part))
                    << notifier.shown[0].text.toStdString();
            EXPECT_FALSE(notifier.shown[0].text.contains("SELECT")) << notifier.shown[0].text.toStdString();
            EXPECT_EQ(window->BookFrame->Db.IsOpen(), wasOpen);
            EXPECT_EQ(window->BookFrame->ChapterList.size(), chapters);
            EXPECT_EQ(window->OpenedFile, before);
            EXPECT_EQ(window->TitleText(), title);
            ReadTheBook(); // reads the list before, if any
            EXPECT_EQ(notifier.shown.size(), 1);
            break;
        case Expect::Survives:
            // Damaged bytes may give any number of messages, but each one must be a warning.
            ReadTheBook();
            for (const FakeNotifier::Shown &shown : notifier.shown)
                EXPECT_EQ(shown.kind, FakeNotifier::Kind::Warning);
            break;
        }
    }

    static QTemporaryDir *lists;
    // Each test runs on a new fixture, so numbering starts again at 1.
    int made = 0;
};

QTemporaryDir *HostileTest::lists = nullptr;

TEST_F(HostileTest, SchemaChangesAreRefusedAtTheOpening)
{
    // Every case changes the schema of the valid list, and the message must name the missing or
    // wrong table or column.
    const Case cases[] = {
        {"no price", Sql({"ALTER TABLE Voci DROP COLUMN PREZZO"}), Expect::Refused,
         {NotAPriceList, "manca la colonna Voci.PREZZO"}},
        {"no description", Sql({"ALTER TABLE Voci DROP COLUMN DESCRIZIONE"}), Expect::Refused,
         {NotAPriceList, "manca la colonna Voci.DESCRIZIONE"}},
        {"no labour share", Sql({"ALTER TABLE Voci DROP COLUMN MANODOPERA"}), Expect::Refused,
         {NotAPriceList, "Voci.MANODOPERA"}},
        {"no heading", Sql({"ALTER TABLE Voci DROP COLUMN RIGA_EDIT"}), Expect::Refused,
         {NotAPriceList, "Voci.RIGA_EDIT"}},
        {"no sub-item flag", Sql({"ALTER TABLE Voci DROP COLUMN TIPO_ART"}), Expect::Refused,
         {NotAPriceList, "Voci.TIPO_ART"}},
        {"no sub-item price", Sql({"ALTER TABLE SottoVoci DROP COLUMN PREZZO"}), Expect::Refused,
         {NotAPriceList, "SottoVoci.PREZZO"}},
        {"a description declared as a picture",
         Sql({"ALTER TABLE Voci DROP COLUMN DESCRIZIONE", "ALTER TABLE Voci ADD COLUMN DESCRIZIONE BLOB"}),
         Expect::Refused, {NotAPriceList, "Voci.DESCRIZIONE"}},
        {"chapters as an endless view",
         Sql({"DROP TABLE Capitoli",
              "CREATE VIEW Capitoli AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
              "SELECT x AS CHIAVE, '' AS N_ORDINE, '' AS COD_MANU, 'T' AS DES_MANU, 0 AS CORPO FROM n"}),
         Expect::Refused, {NotAPriceList, "Capitoli non è una tabella"}},
        {"items as a virtual table",
         Sql({"DROP TABLE Voci", "CREATE VIRTUAL TABLE Voci USING fts5(ID, CATEGORIA, ARTICOLO)"}), Expect::Refused,
         {NotAPriceList, "Voci non è una tabella"}},
        {"a database of something else",
         Sql({"DROP TABLE Dati", "DROP TABLE Capitoli", "DROP TABLE Voci"}), Expect::Refused,
         {NotAPriceList, "manca la tabella"}},
        // Every item's "rowid" 1: read for the row numbers, each would be
        // taken for every other.
        {"items whose column rowid reads 1, without chapters",
         Sql({"ALTER TABLE Voci ADD COLUMN rowid INTEGER", "UPDATE Voci SET rowid = 1, MANUFATTO = ''"}),
         Expect::Refused, {NotAPriceList, "la colonna Voci.rowid nasconde i numeri di riga"}},
        {"items without row numbers",
         Sql({"ALTER TABLE Voci RENAME TO V2",
              QByteArray(PriceListSchema::Voci).replace(" AUTOINCREMENT", "") + " WITHOUT ROWID",
              "INSERT INTO Voci SELECT * FROM V2", "DROP TABLE V2"}),
         Expect::Refused, {NotAPriceList, "la tabella Voci non ha i numeri di riga"}},
    };
    for (const Case &c : cases)
        Run(c);
}

TEST_F(HostileTest, StrangeValuesAreReadAsWellAsTheyCanBe)
{
    // Every case damages values only, leaving the schema whole; the list must open and be read
    // with no message.
    const Case cases[] = {
        {"prices as text and pictures", Sql({"UPDATE Voci SET PREZZO = 'abc', MANODOPERA = x'00ff'",
                                             "UPDATE SottoVoci SET PREZZO = '1e999', MANODOPERA = '-nan'"}),
         Expect::Opens},
        {"texts with nul bytes and bytes that are no UTF-8",
         Sql({"UPDATE Voci SET DESCRIZIONE = x'4100424380feff41', RIGA_EDIT = x'5b00ff5d', U_M = x'ff'",
              "UPDATE SottoVoci SET DESCRIZIONE = x'c3', SOTTOART = x'00'"}),
         Expect::Opens},
        {"flags and keys out of every range",
         Sql({"UPDATE Capitoli SET CORPO = 'T'", "UPDATE Voci SET TIPO_ART = 99999999999999999999",
              "UPDATE Capitoli SET DES_MANU = NULL WHERE CHIAVE % 2 = 0"}),
         Expect::Opens},
        {"empty and missing values",
         Sql({"UPDATE Voci SET CATEGORIA = NULL, ARTICOLO = '', U_M = NULL, DESCRIZIONE = NULL, RIGA_EDIT = NULL "
              "WHERE ID % 3 = 0"}),
         Expect::Opens},
        {"absurd chapter codes",
         Sql({"UPDATE Voci SET MANUFATTO = CASE ID % 7 WHEN 0 THEN '999999999' WHEN 1 THEN 'abc' WHEN 2 THEN '-01' "
              "WHEN 3 THEN printf('%.30000c', '7') WHEN 4 THEN NULL WHEN 5 THEN '000' ELSE '001 002' END "
              "WHERE CATEGORIA <> '---'"}),
         Expect::Opens},
        {"a description of one word of 1 MB",
         Sql({"UPDATE Voci SET DESCRIZIONE = ? WHERE ID = (SELECT min(ID) FROM Voci WHERE U_M NOT LIKE 'BANNER%' "
              "AND U_M <> 'TESTO' AND CATEGORIA <> '---')"},
             RandomLetters(1 << 20)),
         Expect::Opens},
        {"a description of 1 MB of short lines and blanks",
         Sql({"UPDATE Voci SET DESCRIZIONE = ? WHERE ID % 5 = 1 AND CATEGORIA <> '---'"},
             QByteArray("a \n   ").repeated(1 << 18)),
         Expect::Opens},
        {"headings and units of 100 KB",
         Sql({"UPDATE Voci SET RIGA_EDIT = '[' || printf('%.100000c', 'x'), U_M = printf('%.100000c', 'm') "
              "WHERE ID % 4 = 2 AND CATEGORIA <> '---'"}),
         Expect::Opens},
        {"a picture that claims 100000 x 100000 pixels",
         Sql({"UPDATE Voci SET BANNER = ?, CAPITOLI = 'png' WHERE CATEGORIA = '---' OR U_M LIKE 'BANNER%'"},
             PictureBomb()),
         Expect::Opens},
        {"pictures of random bytes",
         Sql({"UPDATE Voci SET BANNER = randomblob(5000), CAPITOLI = 'jpg' WHERE CATEGORIA = '---' OR "
              "U_M LIKE 'BANNER%'"}),
         Expect::Opens},
    };
    for (const Case &c : cases)
        Run(c);
}

TEST_F(HostileTest, DamagedBytesAreToldAndSurvived)
{
    const Case cases[] = {
        {"junk", Bytes([](QByteArray) { return RandomBytes(65536, 1); }), Expect::Refused, {NotAPriceList}},
        {"an empty file", Bytes([](QByteArray) { return QByteArray(); }), Expect::Refused,
         {NotAPriceList, "manca la tabella Dati"}},
        {"the first 100 bytes", Bytes([](QByteArray b) { return b.left(100); }), Expect::Refused, {NotAPriceList}},
        {"half of it", Bytes([](QByteArray b) { return b.left(b.size() / 2); }), Expect::Refused, {NotAPriceList}},
        {"a byte of the header flipped", Bytes([](QByteArray b) { b[18] = char(b[18] ^ 0x40); return b; }),
         Expect::Survives},
        {"a byte of the schema flipped", Bytes([](QByteArray b) {
             // The sixth character from "PREZZO FLOAT" is the last O of PREZZO. Flipping its low
             // bit turns it into N, so the price column loses its name and the file is refused.
             const qsizetype at = b.indexOf("PREZZO FLOAT");
             b[at + 5] = char(b[at + 5] ^ 0x01);
             return b;
         }),
         Expect::Refused, {NotAPriceList}},
        {"bytes flipped all over", Bytes([](QByteArray b) {
             // The flips start past the first 4096 bytes, at 5073, then fall every 4093 bytes:
             // 9166, 13259 and so on.
             for (qsizetype at = 4096 + 977; at < b.size(); at += 4093)
                 b[at] = char(b[at] ^ 0x5a);
             return b;
         }),
         Expect::Survives},
    };
    for (const Case &c : cases)
        Run(c);
}

TEST_F(HostileTest, HostileArchivesAreRefusedBeforeAnythingIsShown)
{
    const Case cases[] = {
        {"a bomb that says how big it is",
         Zip([](const QByteArray &list) {
             // qint64(3) << 30 is 3,221,225,472; the message must say that the archive is too big.
             return QList<ZipEntry>{{"Tariffa.trf", list}, {"bomba.bin", "", false, 0, 3, 0, qint64(3) << 30}};
         }),
         Expect::Refused, {TooBig}, "trf"},
        {"a list beside what unpacks to hundreds of times the archive",
         Zip([](const QByteArray &list) {
             // qint64(200) << 20 is 209,715,200.
             return QList<ZipEntry>{{"Tariffa.trf", list}, {"vuoto.bin", "", false, 0, 3, qint64(200) << 20}};
         }),
         Expect::Refused, {TooBig}, "trf"},
        {"a wrong checksum besides a good list",
         Zip([](const QByteArray &list) {
             // Here the message must also give the code that unzip returned.
             return QList<ZipEntry>{{"Tariffa.trf", list}, {"leggimi.txt", "testo", false, 0, 3, 0, -1, true}};
         }),
         Expect::Refused, {Damaged, "unzip ha restituito il codice"}, "trf"},
        {"an archive cut short", Bytes([](QByteArray) {
             // The four bytes that open a zip entry, followed by 2000 random bytes, with no
             // directory at the end.
             return QByteArray("PK\x03\x04", 4) + RandomBytes(2000, 2);
         }),
         Expect::Refused, {Damaged}, "trf"},
        {"a link said to be made on MS-DOS",
         Zip([](const QByteArray &list) {
             // The entry named su points at /etc; the message must name it as not allowed.
             return QList<ZipEntry>{{"Tariffa.trf", list}, {"su", "/etc", true, 0, 0}};
         }),
         Expect::Refused, {NotAPriceList, "Voce non ammessa nell'archivio: su"}, "trf"},
    };
    for (const Case &c : cases)
        Run(c);
}

// Lists of a few MB that would make the book hold far more than it can
// show: each is refused at its opening, before its tree is built or a
// chapter loaded, and the list open before stays.
TEST_F(HostileTest, ListsThatHoldMoreThanABookCanShowAreRefused)
{
    // Every item in one chapter, with the key of the sub-items added.
    const QByteArray sameKey = "UPDATE Voci SET CATEGORIA = 'K', ARTICOLO = 'K', TIPO_ART = 1, MANUFATTO = '001' "
                               "WHERE CATEGORIA <> '---'";
    // %1 is how many sub-items to add and %2 the SQL for their description; SOTTOART takes i %
    // 1000.
    const QByteArray subItems = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                "INSERT INTO SottoVoci (CATEGORIA, ARTICOLO, SOTTOART, DESCRIZIONE, U_M) "
                                "SELECT 'K', 'K', i % 1000, %2, 'm' FROM n";
    // printf('%03d%03d', i / 998 + 1, i % 998 + 1) gives each new item its own chapter code: i 0
    // gives 001001, i 997 gives 001998, and i 998 gives 002001. The 6 MB description is 6 ×
    // 1,048,576 = 6,291,456 characters.
    const Case cases[] = {
        {"100,000 chapters more",
         Sql({"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
              "INSERT INTO Voci (CATEGORIA, ARTICOLO, MANUFATTO, U_M) "
              "SELECT 'Z', i, printf('%03d%03d', i / 998 + 1, i % 998 + 1), 'm' FROM n"}),
         Expect::Refused,
         {NotAPriceList, "capitoli, più di quanti il programma possa mostrarne (al massimo 100.000)."}},
        {"every item showing 40,000 sub-items",
         Sql({sameKey, QString::fromLatin1(subItems).arg(40000).arg("''").toLatin1()}), Expect::Refused,
         {NotAPriceList, "Il capitolo 001 ha ",
          "righe di voci e sottovoci, più di quante il programma possa mostrarne in un capitolo "
          "(al massimo 500.000)."}},
        {"every item showing a sub-item of 6 MB",
         Sql({sameKey, QString::fromLatin1(subItems).arg(1).arg("printf('%.6291456c', 'x')").toLatin1()}),
         Expect::Refused,
         {NotAPriceList, "Il capitolo 001 ha ",
          "MB di descrizioni, più di quanti il programma possa mostrarne in un capitolo (al massimo 128 MB)."}},
    };
    for (const Case &c : cases)
        Run(c);
}

// A link left in the work folder (to a folder elsewhere) is set aside with
// the rest of the folder before the next list is unpacked: an entry on its
// way lands in the work folder, never where the link leads.
TEST_F(HostileTest, ALinkLeftInTheWorkFolderIsNeverFollowed)
{
    // The archive puts an entry under fuori/ beside the list, so that the next unpacking has to
    // write into that folder.
    const auto zipped = [](const QByteArray &list) {
        return QList<ZipEntry>{{"fuori/x.txt", "dentro"}, {"Tariffa.trf", list}};
    };
    Run({"a first list", Zip(zipped), Expect::Opens, {}, "trf"});
    ASSERT_TRUE(window->WorkFolderHeld);
    const QString work = window->WorkFolderHeld->Path();
    const QString elsewhere = data.filePath("altrove");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    QFile outside(elsewhere + "/x.txt");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("fuori");
    outside.close();
    ASSERT_TRUE(QDir(work + "/fuori").removeRecursively());
    // The unpacked folder fuori is replaced by a link to a folder outside the work folder.
    ASSERT_TRUE(QFile::link(elsewhere, work + "/fuori"));

    Run({"the next list", Zip(zipped), Expect::Opens, {}, "trf"});
    // Opening the next list leaves the outside file with its own text, and no other file is added
    // beside it.
    EXPECT_EQ(ReadAll(elsewhere + "/x.txt"), "fuori");
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files), QStringList{"x.txt"});
    // fuori is a real folder again, holding the entry unpacked from the archive.
    EXPECT_FALSE(QFileInfo(work + "/fuori").isSymLink());
    EXPECT_EQ(ReadAll(work + "/fuori/x.txt"), "dentro");
}

// Only regular files are read: a pipe, a folder or a device gets the
// invalid-file warning at once.
TEST_F(HostileTest, OnlyRegularFilesAreOpened)
{
    const QString pipe = data.filePath("tubo.trf");
    // Three files that are not regular files: a pipe made with mkfifo, a folder whose name ends in
    // .trf, and a link to /dev/zero.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = data.filePath("cartella.trf");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString device = data.filePath("zero.elbz");
    ASSERT_TRUE(QFile::link("/dev/zero", device));
    for (const QString &file : {pipe, folder, device}) {
        SCOPED_TRACE(file.toStdString());
        FakeNotifier notifier;
        Do([&] { window->OpenChosenFile(file); });
        // Each gets exactly one message, naming its path, and no database is opened.
        ASSERT_EQ(notifier.shown.size(), 1);
        EXPECT_TRUE(notifier.shown[0].text.contains("non è in grado di aprire " + file));
        EXPECT_FALSE(window->BookFrame->Db.IsOpen());
        // A recent-files row leads straight to the opening: the same.
        Do([&] { window->OpenTariffaEx(file); });
        EXPECT_EQ(notifier.shown.size(), 2);
    }
}

} // namespace
