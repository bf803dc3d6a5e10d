// The dBase reader on tables written by the tests' own writer: fields of
// every kind, both memo styles, three code pages; and on damaged files,
// which must raise the reader's error and never read out of bounds (this
// suite also runs under the address and undefined-behaviour sanitizers).

#include "apperror.h"
#include "dbftable.h"
#include "dbfwriter.h"
#include "qtprint.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <functional>

namespace {

// One column of each kind the reader handles: C, N, F, D, L and M. The names mix case, and ReadAll
// asks for codice, PREZZO and Quota, so lookups must ignore case. TESTO must stay last, because
// MemoCell counts on it.
const std::vector<DbfColumn> Columns = {
    {"CODICE", 'C'}, {"prezzo", 'N'}, {"QUOTA", 'F'}, {"DATA", 'D'}, {"FLAG", 'L'}, {"TESTO", 'M'},
};

// Accented letters that all three code pages have.
const QByteArray Accents = "perché è già più così, 20°";

// Accented letters end every line, so decoding is checked all through the memo and not only at its
// start.
QByteArray LongText()
{
    QByteArray text;
    for (int i = 0; i < 40; ++i)
        text += "Riga " + QByteArray::number(i) + " di un testo lungo, àèìòù. ";
    return text; // well over one memo block
}

// Four records. The second is written as deleted by the trailing true. The third has a blank
// number and date and a long memo, and the fourth has a blank flag and memo; std::monostate writes
// an empty field.
DbfWriter SampleTable(uint8_t driver, DbfMemoStyle style)
{
    DbfWriter writer(Columns, driver, style);
    writer.AddRecord({QByteArray("A1"), 12.5, 0.25, QDate(2023, 3, 1), true, Accents});
    writer.AddRecord({QByteArray("TOLTO"), 1.0, 1.0, QDate(2023, 3, 2), true, QByteArray("cancellato")}, true);
    writer.AddRecord({QByteArray(" B2"), std::monostate(), -3.0, std::monostate(), false, LongText()});
    writer.AddRecord({QByteArray(Accents), 1234567.125, 0.0, QDate(1999, 12, 31), std::monostate(), std::monostate()});
    return writer;
}

// ASSERT_TRUE in a void helper returns only from Save, not from the test that calls it.
void Save(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// quota is read back with AsInteger although its column is F, so the -3.0 written comes back as
// -3.
struct Record {
    QByteArray codice;
    double prezzo;
    int32_t quota;
    QDate data;
    bool flag;
    QByteArray testo;
};

// It walks from First with Next until Eof. The reader passes over deleted records, so only live
// ones are collected, and a second call starts again from the top.
std::vector<Record> ReadAll(DbfTable &table)
{
    std::vector<Record> records;
    for (table.First(); !table.Eof(); table.Next())
        records.push_back({table.AsString("codice"), table.AsFloat("PREZZO"), table.AsInteger("Quota"),
                           table.AsDate("DATA"), table.AsBoolean("FLAG"), table.AsString("TESTO")});
    return records;
}

TEST(DbfTable, ReadsEveryKindOfFieldInBothMemoStylesAndThreeCodePages)
{
    struct Case {
        const char *name;
        uint8_t driver;
        DbfMemoStyle style;
        QString table, memo; // file names on disk
    };
    // The table and memo names differ in case within a case, so the reader must find the memo file
    // whatever case its name has on disk.
    const Case cases[] = {
        {"dBase IV, Windows 1252", DbfWindows1252, DbfMemoStyle::DBase4, "F2A000.DBF", "F2A000.DBT"},
        {"dBase III, DOS 850, lower case", DbfDos850, DbfMemoStyle::DBase3, "f2a000.dbf", "f2a000.dbt"},
        {"dBase IV, DOS 437, mixed case", DbfDos437, DbfMemoStyle::DBase4, "f2a000.DBF", "F2A000.dbt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const DbfWriter writer = SampleTable(c.driver, c.style);
        Save(dir.filePath(c.table), writer.Table());
        Save(dir.filePath(c.memo), writer.Memo());
        // 0 is expected for each code page, which agrees with the comment on Accents that all
        // three hold its letters.
        EXPECT_EQ(writer.Replaced(), 0);

        DbfTable table;
        table.FilePath = dir.path();
        table.Open(c.table);
        EXPECT_EQ(table.RecordCount(), 4); // the deleted record too
        // Lookup ignores case, and a name that only begins like a field gives -1, so there is no
        // prefix match.
        EXPECT_EQ(table.FieldIndex("testo"), 5);
        EXPECT_EQ(table.FieldIndex("PREZZOA"), -1);

        const std::vector<Record> records = ReadAll(table);
        ASSERT_EQ(records.size(), 3u); // the deleted record is skipped
        EXPECT_EQ(records[0].codice, "A1");
        EXPECT_EQ(records[0].prezzo, 12.5);
        EXPECT_EQ(records[0].data, QDate(2023, 3, 1));
        EXPECT_TRUE(records[0].flag);
        EXPECT_EQ(records[0].testo, Accents);
        EXPECT_EQ(records[1].codice, " B2"); // leading blanks stay
        EXPECT_EQ(records[1].prezzo, 0);     // a blank number
        EXPECT_EQ(records[1].quota, -3);
        EXPECT_FALSE(records[1].data.isValid());
        EXPECT_FALSE(records[1].flag);
        EXPECT_EQ(records[1].testo, LongText());
        EXPECT_EQ(records[2].codice, Accents);
        EXPECT_EQ(records[2].prezzo, 1234567.125);
        // A record with no memo reads its memo field as an empty string.
        EXPECT_EQ(records[2].testo, "");

        // Walking again from the top gives the same records.
        EXPECT_EQ(ReadAll(table).size(), 3u);
        table.Close();
        // After Close the table reports itself inactive.
        EXPECT_FALSE(table.Active());
    }
}

TEST(DbfTable, TheLanguageDriverChoosesTheCodePageOrTheTableIsRefused)
{
    QTemporaryDir dir;
    struct Case {
        uint8_t driver;
        QByteArray text;
    };
    // DOS 852 by its two drivers, letters Windows 1252 lacks; the ANSI
    // driver and no driver at all read as Windows 1252.
    for (const Case &c : {Case{DbfDos852, "Łódź, Plzeň, Győr"}, Case{0x1F, "Łódź"}, Case{0x57, "Città — 5 €"},
                          Case{0x00, "Città — 5 €"}}) {
        SCOPED_TRACE(c.driver);
        DbfWriter writer({{"TESTO", 'C'}}, c.driver);
        writer.AddRecord({c.text});
        EXPECT_EQ(writer.Replaced(), 0);
        Save(dir.filePath("T.DBF"), writer.Table());
        DbfTable table;
        table.FilePath = dir.path();
        table.Open("T.DBF");
        // AsString decodes with the code page the driver byte chose, so the text reads back
        // exactly as it was written.
        EXPECT_EQ(table.AsString("TESTO"), c.text);
    }

    // A driver whose code page nothing here decodes, and one that names
    // none: the table is refused, never read as another code page.
    for (const auto &[driver, why] : {std::pair{0x68, "driver di lingua 0x68, tabella codici 895"},
                                      std::pair{0x5A, "driver di lingua 0x5A"}}) {
        DbfWriter writer({{"TESTO", 'C'}}, uint8_t(driver));
        writer.AddRecord({QByteArray("testo")});
        Save(dir.filePath("T.DBF"), writer.Table());
        DbfTable table;
        table.FilePath = dir.path();
        // ADD_FAILURE is used instead of FAIL so that the loop continues and the check that the
        // table stayed inactive still runs.
        try {
            table.Open("T.DBF");
            ADD_FAILURE() << "no error for driver " << driver;
        } catch (const AppError &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Errore del database T.DBF: codifica dei caratteri non supportata (%1)").arg(why));
        }
        EXPECT_FALSE(table.Active());
    }
}

TEST(DbfTable, CodesComeAsTheTablesBytes)
{
    QTemporaryDir dir;
    DbfWriter writer({{"CODICE", 'C', 0, 0, true}});
    writer.AddRecord({QByteArray("A\xC0\x86  ")});
    Save(dir.filePath("T.DBF"), writer.Table());
    DbfTable table;
    table.FilePath = dir.path();
    table.Open("T.DBF");
    EXPECT_EQ(table.AsBytes("CODICE"), "A\xC0\x86");       // trailing blanks gone, bytes as they stand
    EXPECT_EQ(table.AsString("CODICE"), "AÀ†"); // the same bytes decoded
}

TEST(DbfTable, AMissingFieldRaisesTheErrorWithTheTablesName)
{
    QTemporaryDir dir;
    DbfWriter writer({{"A", 'C'}});
    writer.AddRecord({QByteArray("x")});
    Save(dir.filePath("F2S000.DBF"), writer.Table());
    DbfTable table;
    table.FilePath = dir.path();
    table.Open("F2S000.DBF");
    try {
        // A missing field throws, and the message names both the table and the field.
        table.AsString("DESCRIZIOS");
        FAIL() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(e.message(), "Errore del database F2S000.DBF: campo DESCRIZIOS mancante");
    }
    // Opening a file that is not there throws the same error type.
    EXPECT_THROW(table.Open("MANCA.DBF"), AppError);
}

// ---- damaged files ----

// Every error met while opening the table and reading every field of every
// record in every way; an empty list when the table reads whole.
QStringList Errors(const QString &folder, const QString &name)
{
    QStringList errors;
    DbfTable table;
    table.FilePath = folder;
    try {
        table.Open(name);
    } catch (const AppError &e) {
        // A failed open ends the walk, since there is no table to read: that one message is the
        // whole list.
        return {e.message()};
    }
    // Every field is read in all five ways, so each decoding path meets any damaged bytes.
    const std::function<void(DbfTable &, int)> reads[] = {
        [](DbfTable &t, int f) { t.AsString(f); }, [](DbfTable &t, int f) { t.AsFloat(f); },
        [](DbfTable &t, int f) { t.AsInteger(f); }, [](DbfTable &t, int f) { t.AsBoolean(f); },
        [](DbfTable &t, int f) { t.AsDate(f); },
    };
    // This outer try catches errors thrown by First and Next as they move between records. The
    // walk stops at the first of these.
    try {
        for (table.First(); !table.Eof(); table.Next()) {
            for (int f = 0; f < int(table.Fields().size()); ++f) {
                for (const auto &read : reads) {
                    try {
                        read(table, f);
                    } catch (const AppError &e) {
                        // A text field read as a number or a date is no damage.
                        const char type = table.Fields()[size_t(f)].type;
                        // For text and memo fields only errors that mention the memo are kept,
                        // since converting their text is not damage but reading the memo file can
                        // be.
                        if (type != 'C' && type != 'M')
                            errors.append(e.message());
                        else if (e.message().contains("memo"))
                            errors.append(e.message());
                    }
                }
            }
        }
    } catch (const AppError &e) {
        errors.append(e.message());
    }
    return errors;
}

// Where the memo field of the first record lies in a sample table.
int MemoCell(const QByteArray &table)
{
    // The header length is a little-endian 16-bit value at byte 8 of the table.
    const int headerLength = qFromLittleEndian<quint16>(table.constData() + 8);
    // It starts at 1 to skip the deletion flag byte that opens each dBase record.
    int offset = 1;
    // It adds the width at byte 16 of each 32-byte descriptor after the 32-byte header, for every
    // column but the last. Since TESTO is last, the sum lands on its cell.
    for (size_t f = 0; f + 1 < Columns.size(); ++f)
        offset += uint8_t(table[32 + 32 * int(f) + 16]);
    return headerLength + offset;
}

struct Files {
    QByteArray table, memo;
    // When false the memo file is not written at all, for the case of a missing memo.
    bool withMemo = true;
};

Files GoodFiles(DbfMemoStyle style = DbfMemoStyle::DBase4)
{
    const DbfWriter writer = SampleTable(DbfWindows1252, style);
    return {writer.Table(), writer.Memo()};
}

// A table whose fields hold what the writer is given as it stands.
Files FilesWith(const std::vector<DbfValue> &record)
{
    DbfWriter writer(Columns);
    // The first record is valid, so the damage sits only in the second, which holds values passed
    // through as given.
    writer.AddRecord({QByteArray("A1"), 1.0, 1.0, QDate(2023, 1, 1), true, QByteArray("testo")});
    writer.AddRecord(record);
    return {writer.Table(), writer.Memo()};
}

TEST(DbfDamaged, EveryDamageRaisesTheReadersErrorNamingTheTable)
{
    struct Case {
        const char *name;
        std::function<Files()> files;
    };
    // Each case damages one part: the header counts and lengths, the descriptors, the record area,
    // a memo pointer, a memo block's length or end mark, the memo file itself, or a number or date
    // field.
    const Case cases[] = {
        {"an empty file", [] { return Files{{}, {}}; }},
        {"a header cut short", [] { Files f = GoodFiles(); f.table.truncate(20); return f; }},
        {"descriptors cut short", [] { Files f = GoodFiles(); f.table.truncate(70); return f; }},
        {"records cut short", [] { Files f = GoodFiles(); f.table.chop(60); return f; }},
        {"a header that claims billions of records",
         [] { Files f = GoodFiles(); qToLittleEndian<quint32>(0xFFFFFFFF, f.table.data() + 4); return f; }},
        {"a record length of 0",
         [] { Files f = GoodFiles(); qToLittleEndian<quint16>(0, f.table.data() + 10); return f; }},
        {"a header length past the end",
         [] { Files f = GoodFiles(); qToLittleEndian<quint16>(0xFFFF, f.table.data() + 8); return f; }},
        {"a header length inside the header",
         [] { Files f = GoodFiles(); qToLittleEndian<quint16>(12, f.table.data() + 8); return f; }},
        {"a field longer than the record", [] { Files f = GoodFiles(); f.table[32 + 16] = char(250); return f; }},
        {"no dBase version", [] { Files f = GoodFiles(); f.table[0] = char(0x30); return f; }},
        {"a memo pointer past the end",
         [] { return FilesWith({QByteArray("X"), 1.0, 1.0, QDate(), true, 99999.0}); }},
        {"a memo pointer past every number",
         [] { return FilesWith({QByteArray("X"), 1.0, 1.0, QDate(), true, 1e20}); }},
        {"a memo pointer that is no number",
         [] { Files f = GoodFiles(); f.table.replace(MemoCell(f.table), 10, "      12ab"); return f; }},
        {"a memo length past the end",
         [] { Files f = GoodFiles(); qToLittleEndian<quint32>(0x7FFFFFFF, f.memo.data() + 512 + 4); return f; }},
        {"a memo length shorter than its header",
         [] { Files f = GoodFiles(); qToLittleEndian<quint32>(3, f.memo.data() + 512 + 4); return f; }},
        {"a dBase III memo without its end mark",
         [] { Files f = GoodFiles(DbfMemoStyle::DBase3); f.memo.replace('\x1A', ' '); return f; }},
        {"the memo file missing", [] { Files f = GoodFiles(); f.withMemo = false; return f; }},
        {"the memo file empty", [] { Files f = GoodFiles(); f.memo.clear(); return f; }},
        {"a number that is none",
         [] { return FilesWith({QByteArray("X"), QByteArray("12x"), 1.0, QDate(), true, std::monostate()}); }},
        {"a number past every integer",
         [] { return FilesWith({QByteArray("X"), 1.0, QByteArray("9e99"), QDate(), true, std::monostate()}); }},
        {"a date that is none",
         [] { return FilesWith({QByteArray("X"), 1.0, 1.0, QByteArray("2023AB01"), true, std::monostate()}); }},
        {"a date that does not exist",
         [] { return FilesWith({QByteArray("X"), 1.0, 1.0, QByteArray("20230231"), true, std::monostate()}); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const Files files = c.files();
        Save(dir.filePath("F2A000.DBF"), files.table);
        if (files.withMemo)
            Save(dir.filePath("F2A000.DBT"), files.memo);
        const QStringList errors = Errors(dir.path(), "F2A000.DBF");
        // At least one error must come out, and each must carry the reader's prefix with the
        // table's name.
        ASSERT_FALSE(errors.isEmpty());
        for (const QString &error : errors)
            EXPECT_TRUE(error.startsWith("Errore del database F2A000.DBF: ")) << error.toStdString();
    }
}

TEST(DbfDamaged, FlippedBytesNeverReadOutOfBounds)
{
    // Bytes flipped at random in the table and the memo file, in both memo
    // styles: each read either works or raises the reader's error.
    QRandomGenerator random(20231213);
    int damaged = 0;
    for (int round = 0; round < 400; ++round) {
        // The memo style alternates with the parity of the round, so both styles get damaged.
        Files files = GoodFiles(round % 2 ? DbfMemoStyle::DBase3 : DbfMemoStyle::DBase4);
        // Each round flips one to six bytes.
        const int flips = 1 + int(random.bounded(6));
        for (int i = 0; i < flips; ++i) {
            // bounded(3) is nonzero two times in three, so about two flips in three hit the table.
            QByteArray &target = random.bounded(3) ? files.table : files.memo;
            // Mostly the header, the descriptors and the memo blocks' heads.
            const int limit = random.bounded(2) ? std::min<int>(600, int(target.size())) : int(target.size());
            target[int(random.bounded(limit))] = char(random.bounded(256));
        }
        QTemporaryDir dir;
        Save(dir.filePath("F2A000.DBF"), files.table);
        Save(dir.filePath("F2A000.DBT"), files.memo);
        const QStringList errors = Errors(dir.path(), "F2A000.DBF");
        for (const QString &error : errors)
            EXPECT_TRUE(error.startsWith("Errore del database F2A000.DBF: ")) << error.toStdString();
        // It counts rounds that raised at least one error.
        damaged += errors.isEmpty() ? 0 : 1;
    }
    EXPECT_GT(damaged, 50); // the damage was seen, not just survived
}

} // namespace
