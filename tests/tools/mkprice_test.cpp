// The price-list generator, run as the build runs it: a separate program
// with an argument list, its files read back with our own database layer.

#include "apperror.h"
#include "dbftable.h"
#include "global.h"
#include "pricelistdb.h"
#include "qtprint.h"
#include "sqlite/sqlitedb.h"
#include "unzip.h"
#include "updatetrf.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

const QString Mkprice = QStringLiteral(LIBRENZA_BIN_DIR "/mkprice");
const QString CsvFolder = QStringLiteral(LIBRENZA_SOURCE_DIR "/tools/prezzario-2023/");

struct Result {
    int exitCode = -1;
    QByteArray err;
    QJsonObject counts; // the JSON line on stdout
};

Result RunMkprice(const QStringList &arguments)
{
    QProcess process;
    process.start(Mkprice, arguments);
    Result result;
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.err = process.readAllStandardError();
    result.counts = QJsonDocument::fromJson(process.readAllStandardOutput().trimmed()).object();
    return result;
}

int Count(const QJsonObject &counts, const char *key)
{
    return counts.value(QLatin1String(key)).toInt(-1);
}

QList<QByteArray> Column(SqliteDb &db, const char *sql)
{
    QList<QByteArray> values;
    SqliteStatement st(db, sql);
    while (st.Step())
        values.append(st.ColumnText(0));
    return values;
}

// True when the rows come in ascending ID order, that is in the order in
// which the generator wrote them.
bool InWritingOrder(SqliteDb &db, const char *sql)
{
    int64_t last = 0;
    SqliteStatement st(db, sql);
    while (st.Step()) {
        if (st.ColumnInt(0) <= last)
            return false;
        last = st.ColumnInt(0);
    }
    return true;
}

// The code in brackets at the start of a heading.
QByteArray BracketCode(const QByteArray &heading)
{
    if (!heading.startsWith('['))
        return {};
    const qsizetype end = heading.indexOf(']');
    return end < 0 ? QByteArray() : heading.mid(1, end - 1);
}

bool IsSubsequence(const QList<QByteArray> &part, const QList<QByteArray> &whole)
{
    qsizetype at = 0;
    for (const QByteArray &value : part) {
        while (at < whole.size() && whole[at] != value)
            ++at;
        if (at == whole.size())
            return false;
        ++at;
    }
    return true;
}

// ---- An independent reading of the CSV files ----

QList<QList<QByteArray>> ReadCsv(const QByteArray &text)
{
    QList<QList<QByteArray>> rows(1);
    QByteArray field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted && c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == ';') {
            rows.last().append(field);
            field.clear();
        } else if (!quoted && c == '\n') {
            rows.last().append(field);
            field.clear();
            rows.append(QList<QByteArray>());
        } else {
            field += c;
        }
    }
    return rows;
}

QByteArray Cell(const QList<QByteArray> &row, int i)
{
    return i < row.size() ? row[i].trimmed() : QByteArray();
}

QList<QByteArray> CodeParts(const QByteArray &code)
{
    QByteArray spaced = code;
    spaced.replace('.', ' ').replace(':', ' ');
    QList<QByteArray> parts = spaced.split(' ');
    parts.removeAll(QByteArray());
    return parts;
}

// "€ 1 826,34", "60%", "15", "256,82" in hundredths; -1 when no price.
long long Hundredths(QByteArray cell)
{
    cell.replace("\xE2\x82\xAC", "").replace(" ", "").replace("%", "");
    const qsizetype comma = cell.indexOf(',');
    const QByteArray whole = comma < 0 ? cell : cell.left(comma);
    QByteArray cents = comma < 0 ? QByteArray("00") : cell.mid(comma + 1);
    if (cents.size() == 1)
        cents += '0';
    bool okWhole = false;
    bool okCents = false;
    const long long w = whole.toLongLong(&okWhole);
    const long long c = cents.toLongLong(&okCents);
    if (whole.isEmpty() || !okWhole || !okCents || cents.size() != 2 || whole.startsWith('-') || whole.startsWith('+'))
        return -1;
    return w * 100 + c;
}

// A row of the list that carries a price, as the printed list shows it.
struct PricedRow {
    long long hundredths = 0;
    QByteArray unit; // "%" for a percentage
    QByteArray text; // what the row says of itself; empty when it says nothing
    bool operator<(const PricedRow &other) const
    {
        return std::tie(hundredths, unit, text) < std::tie(other.hundredths, other.unit, other.text);
    }
    bool operator==(const PricedRow &) const = default;
};

struct CsvFacts {
    int pricedRows = 0;
    long long hundredths = 0; // sum of all prices
    QList<QByteArray> level1;
    QList<QByteArray> level2;
    // The code of every coded row cut to three components, and to four
    // when it has more, in order.
    QList<QByteArray> itemCodes;
    QSet<QByteArray> items; // the codes cut to three components
    QList<PricedRow> priced;
    // The text of every row below the chapter titles, in reading order: for
    // the table of trees the species and the sizes of each variant.
    QList<QByteArray> texts;
};

// Reads a list as it is printed: columns part; code; text; unit; price. In
// the table of trees (after "Genere-specie", up to the next chapter) the
// columns are code; species; height; girth; price with root ball; price in
// pot, each price a plant. A price alone on a line prices the row above it.
CsvFacts ReadFacts(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    CsvFacts facts;
    bool trees = false;
    QByteArray unitAbove;
    for (const QList<QByteArray> &row : ReadCsv(file.readAll())) {
        const QByteArray code = Cell(row, 1);
        const QByteArray text = Cell(row, 2).simplified();
        const QList<QByteArray> parts = code.isEmpty() ? QList<QByteArray>() : CodeParts(code);
        if (parts.isEmpty() && text == "Genere-specie") {
            trees = true; // the table's column headings, which every variant names
            continue;
        }
        if (parts.size() == 1) {
            trees = false;
            facts.level1.append(Cell(row, 2));
            continue;
        }
        if (parts.size() == 2) {
            facts.level2.append(Cell(row, 2));
            continue;
        }
        if (parts.size() >= 3) {
            facts.itemCodes.append(parts.first(3).join('.'));
            facts.items.insert(parts.first(3).join('.'));
            if (parts.size() >= 4)
                facts.itemCodes.append(parts.first(4).join('.'));
        }
        if (!text.isEmpty())
            facts.texts.append(text);
        // A size of the table of trees; words there ("Alt.tronco") are
        // headings of the columns, which every variant below them names.
        const QByteArray size = Cell(row, 3);
        if (trees && !size.isEmpty() && size[0] >= '0' && size[0] <= '9')
            facts.texts.append(size);
        QByteArray unit = trees ? QByteArray("cad") : Cell(row, 3);
        if (unit.isEmpty() && text.isEmpty() && parts.isEmpty())
            unit = unitAbove;
        for (int column : trees ? QList<int>{5, 6} : QList<int>{4}) {
            const long long price = Hundredths(Cell(row, column));
            if (price < 0 || (!trees && parts.isEmpty() && text.isEmpty() && price == 0))
                continue;
            EXPECT_GT(price, 0) << "a zero price would not show in the database: " << code.constData();
            ++facts.pricedRows;
            facts.hundredths += price;
            facts.priced.append({price, Cell(row, column).endsWith('%') ? QByteArray("%") : unit,
                                 trees ? QByteArray() : text});
        }
        if (!text.isEmpty() || !parts.isEmpty())
            unitAbove = Cell(row, 3);
    }
    return facts;
}

// The texts of the book in reading order: every item's description, then
// its sub-items' (each with its item's, which a sub-item goes on from), and
// the text rows where they stand.
QList<QByteArray> BookTexts(SqliteDb &db)
{
    QList<QByteArray> texts;
    SqliteStatement voci(db, "SELECT CATEGORIA, ARTICOLO, DESCRIZIONE FROM Voci WHERE CATEGORIA<>'---' "
                             "ORDER BY MANUFATTO, CATEGORIA, ARTICOLO");
    SqliteStatement sotto(db, "SELECT DESCRIZIONE FROM SottoVoci WHERE CATEGORIA=?1 AND ARTICOLO=?2 "
                              "ORDER BY SOTTOART");
    while (voci.Step()) {
        const QByteArray item = voci.ColumnText(2).simplified();
        texts.append(item);
        sotto.BindText(1, voci.ColumnText(0));
        sotto.BindText(2, voci.ColumnText(1));
        while (sotto.Step())
            texts.append(sotto.ColumnText(0).simplified());
        sotto.Reset();
    }
    return texts;
}

// Each text of `part` is held by a text of `whole`, in the same order (one
// text of `whole` may hold several that follow each other). Gives the first
// text of `part` that is not so held, or an empty text.
QByteArray FirstNotHeldInOrder(const QList<QByteArray> &part, const QList<QByteArray> &whole)
{
    qsizetype at = 0;
    for (const QByteArray &text : part) {
        while (at < whole.size() && !whole[at].contains(text))
            ++at;
        if (at == whole.size())
            return text;
    }
    return {};
}

// The priced rows of the book: each with its price, unit and text, a
// sub-item's text being its item's followed by its own.
QList<PricedRow> BookPricedRows(SqliteDb &db)
{
    QList<PricedRow> rows;
    SqliteStatement st(db, "SELECT round(PREZZO*100), U_M, DESCRIZIONE FROM Voci WHERE PREZZO<>0 "
                           "UNION ALL SELECT round(s.PREZZO*100), s.U_M, v.DESCRIZIONE || ' ' || s.DESCRIZIONE "
                           "FROM SottoVoci s JOIN Voci v ON v.CATEGORIA=s.CATEGORIA AND v.ARTICOLO=s.ARTICOLO "
                           "WHERE s.PREZZO<>0");
    while (st.Step())
        rows.append({st.ColumnInt(0), st.ColumnText(1), st.ColumnText(2).simplified()});
    return rows;
}

QList<QByteArray> Titles(SqliteDb &db, int level)
{
    SqliteStatement st(db, "SELECT DES_MANU FROM Capitoli WHERE CHIAVE BETWEEN ?1 AND ?2 AND DES_MANU<>'' "
                           "ORDER BY CHIAVE");
    st.BindInt(1, (level - 1) * 999 + 1);
    st.BindInt(2, level * 999);
    QList<QByteArray> titles;
    while (st.Step())
        titles.append(st.ColumnText(0));
    return titles;
}

// Every titled slot of a level is used by at least one row, so the book
// lists the chapter.
bool EveryChapterHoldsRows(SqliteDb &db, int level)
{
    SqliteStatement titled(db, "SELECT CHIAVE FROM Capitoli WHERE CHIAVE BETWEEN ?1 AND ?2 AND DES_MANU<>''");
    titled.BindInt(1, (level - 1) * 999 + 1);
    titled.BindInt(2, level * 999);
    SqliteStatement rows(db, "SELECT count(*) FROM Voci WHERE substr(MANUFATTO, ?1, 3) = ?2");
    while (titled.Step()) {
        const int slot = int(titled.ColumnInt(0)) - (level - 1) * 999;
        rows.BindInt(1, 3 * level - 2);
        rows.BindText(2, QByteArray::number(slot).rightJustified(3, '0'));
        rows.Step();
        const bool used = rows.ColumnInt(0) > 0;
        rows.Reset();
        if (!used)
            return false;
    }
    return true;
}

// ---- A zip archive read without unpacking it ----

uint32_t Crc32(const QByteArray &data)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (char byte : data) {
        crc ^= uint8_t(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

uint32_t Le(const QByteArray &data, qsizetype at, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | uint8_t(data[at + i]);
    return value;
}

struct ZipEntry {
    QByteArray name;
    uint32_t method = 0;
    uint32_t crc = 0;
    uint32_t size = 0;
};

// The entries of the central directory; empty when the data is no zip.
QList<ZipEntry> ZipEntries(const QByteArray &zip)
{
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > zip.size())
        return {};
    const uint32_t count = Le(zip, end + 10, 2);
    qsizetype at = Le(zip, end + 16, 4);
    QList<ZipEntry> entries;
    for (uint32_t i = 0; i < count; ++i) {
        if (at + 46 > zip.size() || Le(zip, at, 4) != 0x02014b50)
            return {};
        ZipEntry entry;
        entry.method = Le(zip, at + 10, 2);
        entry.crc = Le(zip, at + 16, 4);
        entry.size = Le(zip, at + 24, 4);
        const uint32_t nameLength = Le(zip, at + 28, 2);
        entry.name = zip.mid(at + 46, nameLength);
        entries.append(entry);
        at += 46 + nameLength + Le(zip, at + 30, 2) + Le(zip, at + 32, 2);
    }
    return entries;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ---- Tests ----

// Each CSV read on its own, and the list made from it: the book shows every
// price with its unit, every text in the place the printed list gives it,
// every item with its description, every row with a key of its own.
TEST(mkprice, EveryRowOfTheCsvFilesArrivesAsPrintedAndInReadingOrder)
{
    struct Case {
        const char *file;
        int pricedRows; // price cells in the tree table of part C counted one by one
    };
    const Case cases[] = {
        {"parte-a-opere-edili.csv", 2862},
        {"parte-c-verde.csv", 992},
        {"parte-s-sicurezza.csv", 988},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString csv = CsvFolder + QLatin1String(c.file);
        const CsvFacts facts = ReadFacts(csv);
        EXPECT_EQ(facts.pricedRows, c.pricedRows);

        const QString out = dir.filePath(QLatin1String(c.file) + QStringLiteral(".elbz"));
        const Result run = RunMkprice({"--csv", csv, "--out", out, "--elbz"});
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        EXPECT_EQ(Count(run.counts, "priced_rows"), facts.pricedRows);
        EXPECT_EQ(Count(run.counts, "priced_items"), facts.pricedRows);

        SqliteDb db;
        db.Open(out);
        // Every price arrives once, with its value and unit (a percentage in
        // "%"), on a row that says what the printed row says.
        QList<PricedRow> expected = facts.priced, book = BookPricedRows(db);
        auto prices = [](QList<PricedRow> rows) {
            for (PricedRow &row : rows)
                row.text.clear();
            std::sort(rows.begin(), rows.end());
            return rows;
        };
        EXPECT_TRUE(prices(expected) == prices(book)) << "prices and units differ";
        EXPECT_EQ(db.ScalarInt("SELECT (SELECT total(round(PREZZO*100)) FROM Voci) + "
                               "(SELECT total(round(PREZZO*100)) FROM SottoVoci)"),
                  facts.hundredths);
        for (const PricedRow &row : std::as_const(expected)) {
            const bool said = std::any_of(book.begin(), book.end(), [&](const PricedRow &shown) {
                return shown.hundredths == row.hundredths && shown.unit == row.unit && shown.text.contains(row.text);
            });
            EXPECT_TRUE(said) << row.text.constData();
        }
        // Every text, headings and notes included, stands in the book in the
        // order of the printed list.
        EXPECT_EQ(FirstNotHeldInOrder(facts.texts, BookTexts(db)), QByteArray());
        // No item or sub-item without a description.
        EXPECT_EQ(db.ScalarInt("SELECT count(*) FROM Voci WHERE CATEGORIA<>'---' AND trim(DESCRIZIONE)=''"), 0);
        EXPECT_EQ(db.ScalarInt("SELECT count(*) FROM SottoVoci WHERE trim(DESCRIZIONE)=''"), 0);
        // Every row has a key of its own, as long as the book compares.
        EXPECT_EQ(db.ScalarInt("SELECT count(*) FROM (SELECT 1 FROM Voci GROUP BY CATEGORIA, ARTICOLO "
                               "HAVING count(*) > 1)"),
                  0);
        EXPECT_EQ(db.ScalarInt("SELECT count(*) FROM (SELECT 1 FROM SottoVoci GROUP BY CATEGORIA, ARTICOLO, "
                               "SOTTOART HAVING count(*) > 1)"),
                  0);
        EXPECT_EQ(db.ScalarInt("SELECT max(length(ARTICOLO)) <= 20 AND (SELECT max(length(SOTTOART)) FROM "
                               "SottoVoci) <= 3 FROM Voci"),
                  1);
        EXPECT_EQ(db.ScalarInt("SELECT count(*) FROM Voci WHERE U_M<>'TESTO'"), Count(run.counts, "items"));
        EXPECT_EQ(db.ScalarInt("SELECT count(*) FROM Voci WHERE U_M='TESTO'"), Count(run.counts, "text_rows"));
        EXPECT_EQ(db.ScalarInt("SELECT count(*) FROM Voci WHERE U_M='TESTO' AND (TIPO_ART<>0 OR PREZZO<>0)"), 0);

        // Every chapter row is a chapter the book lists; a chapter with
        // sub-chapters has its own rows in a first sub-chapter "Premesse".
        EXPECT_EQ(db.ScalarInt("SELECT count(*) FROM Capitoli"), 2997);
        EXPECT_EQ(Titles(db, 1), facts.level1);
        QList<QByteArray> level2 = Titles(db, 2);
        level2.removeAll("Premesse");
        EXPECT_EQ(level2, facts.level2);
        EXPECT_TRUE(Titles(db, 3).isEmpty());
        EXPECT_TRUE(EveryChapterHoldsRows(db, 1));
        EXPECT_TRUE(EveryChapterHoldsRows(db, 2));

        // The book's order is the order of the file.
        EXPECT_TRUE(InWritingOrder(db, "SELECT ID FROM Voci ORDER BY MANUFATTO, CATEGORIA, ARTICOLO, ID"));
        EXPECT_TRUE(InWritingOrder(db, "SELECT ID FROM SottoVoci ORDER BY CATEGORIA, ARTICOLO, SOTTOART, ID"));
        QList<QByteArray> codes;
        for (const QByteArray &heading : Column(db, "SELECT RIGA_EDIT FROM Voci WHERE U_M<>'TESTO' "
                                                    "ORDER BY MANUFATTO, CATEGORIA, ARTICOLO, ID")) {
            const QByteArray code = BracketCode(heading);
            EXPECT_LE(code.size(), 18);
            if (!code.isEmpty())
                codes.append(code);
        }
        EXPECT_TRUE(IsSubsequence(codes, facts.itemCodes));
        EXPECT_GE(codes.size(), facts.items.size() * 9 / 10);

        // Items own exactly the sub-items keyed to them.
        EXPECT_EQ(db.ScalarInt("SELECT count(*) FROM SottoVoci s WHERE NOT EXISTS (SELECT 1 FROM Voci v "
                               "WHERE v.CATEGORIA=s.CATEGORIA AND v.ARTICOLO=s.ARTICOLO AND v.TIPO_ART=1)"),
                  0);
        EXPECT_EQ(db.ScalarInt("SELECT count(*) FROM Voci v WHERE TIPO_ART=1 AND NOT EXISTS (SELECT 1 FROM "
                               "SottoVoci s WHERE v.CATEGORIA=s.CATEGORIA AND v.ARTICOLO=s.ARTICOLO)"),
                  0);
        EXPECT_EQ(db.ScalarInt("SELECT count(*) FROM Categorie"), 1);
        EXPECT_EQ(db.ScalarInt("SELECT count(*) FROM Dati WHERE LUOGO='Regione Lazio'"), 1);
        EXPECT_EQ(db.ScalarInt("SELECT count(*) FROM Analisi"), 0);
    }
}

// The mapping of one small list, row by row.
TEST(mkprice, CsvRowsBecomeChaptersItemsSubItemsAndTextRows)
{
    const QByteArray csv =
        ";1;CAPITOLO UNO;;\n"
        ";;Nota iniziale del capitolo.;;\n"
        ";;Seconda nota iniziale.;;\n"
        "A;1.01.;SOTTOCAPITOLO;;\n"
        "A;1.01.1.;Voce con prezzo proprio. Seconda frase.;cad;\xE2\x82\xAC 1 826,34\n"
        "A;1.01.1.a.;variante a;cad;\xE2\x82\xAC 10,00\n"
        ";;;;\n"
        "A;1.01.2.;\"Voce madre\nsu due righe:\";;\n"
        ";;Seguito della descrizione.;;\n"
        "A;1.01.2.a.;intestazione intermedia:;;\n"
        "A;1.01.2.a.1.;dettaglio uno;m;\xE2\x82\xAC 5,50\n"
        "A;1.01.2.a.2.;dettaglio due;mc;60%\n"
        ";;riga senza codice con prezzo;m;15\n"
        ";;Testo dopo la riga.;;\n"
        "A;1.01.2.b;per cave:;;\n"
        "A;1.01.2.b1;fino a 5 km;mc;\xE2\x82\xAC 1,92\n"
        "A;1.01.2.c;elaborazione senza prezzo;cad;\n"
        "A;1.01.2.d;lamine di classe A:;;\n"
        "A;1.01.2.e;larghezza 50 mm;m;\xE2\x82\xAC 2,00\n"
        "A;1.01.2.f;larghezza 100 mm;m;\xE2\x82\xAC 3,00\n"
        "A;1.01.2.g;lamine di classe B:;;\n"
        "A;1.01.2.h;larghezza 50 mm;m;\xE2\x82\xAC 4,00\n"
        ";;;;0\n"
        ";;Titolo di sezione;;\n"
        "A;1.01.3.i;Testo della voce su una riga di altro codice;;\n"
        "A;1.01.3.a;per cave di pianura;mc;\xE2\x82\xAC 0,18\n"
        "A;1.01.4.;Voce con righe di codice sbagliato:;;\n"
        "A;1.01.40.a;bianco;m;\xE2\x82\xAC 8,35\n"
        "A;1.01.40.b;satinato;m;\xE2\x82\xAC 9,18\n"
        "A;1.01.5.;TITOLO DI GRUPPO;;\n"
        "A;1.01.5.1;Voce del gruppo;;\n"
        ";;Nota della voce del gruppo.;;\n"
        "A;1.01.5.1.a;prima;m;\xE2\x82\xAC 1,00\n"
        "A;1.01.5.2;Compenso;%;20%\n"
        "A;1.01.10.;Voce dieci;mq;\n"
        ";;;;\xE2\x82\xAC 7,25\n"
        ";2;ALBERI;;\n"
        ";;Genere-specie;Altezza mt;Circ. fusto cm; Prezzo in zolla  \xE2\x82\xAC; Prezzo in vaso  \xE2\x82\xAC\n"
        "A;2.01.01;Acer campestre;3,50/4,00;16/18;;288,52\n"
        ";;;4,00/4,50;18/20;100,00;420,28\n";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("lista.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(csv);
    file.close();
    const Result run = RunMkprice({"--csv", file.fileName(), "--out", dir.filePath("lista.elbz"), "--elbz"});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(Count(run.counts, "priced_rows"), 18);
    EXPECT_EQ(Count(run.counts, "priced_items"), 18);

    SqliteDb db;
    db.Open(dir.filePath("lista.elbz"));
    EXPECT_EQ(Titles(db, 1), (QList<QByteArray>{"CAPITOLO UNO", "ALBERI"}));
    EXPECT_EQ(Titles(db, 2), (QList<QByteArray>{"Premesse", "SOTTOCAPITOLO"}));

    // Text before an item's first row below it goes on with its
    // description; text that stands alone after a blank line is a text row.
    // A number right below an item with rows of its own (1.01.5.1) is an
    // item of its own, and its item the title of such numbers.
    const QList<QByteArray> voci = Column(
        db, "SELECT MANUFATTO || '|' || U_M || '|' || TIPO_ART || '|' || PREZZO || '|' || RIGA_EDIT || '|' || "
            "DESCRIZIONE FROM Voci ORDER BY MANUFATTO, CATEGORIA, ARTICOLO");
    const QList<QByteArray> expectedVoci = {
        "001001|TESTO|0|0.0||Nota iniziale del capitolo.",
        "001001|TESTO|0|0.0||Seconda nota iniziale.",
        "001002|cad|1|0.0|[1.01.1] Voce con prezzo proprio.|Voce con prezzo proprio. Seconda frase.",
        "001002||1|0.0|[1.01.2] Voce madre su due righe:|Voce madre\nsu due righe:\nSeguito della descrizione.",
        "001002|TESTO|0|0.0||Titolo di sezione",
        "001002||1|0.0|[1.01.3] Testo della voce su una riga di altro codice|"
        "Testo della voce su una riga di altro codice",
        "001002||1|0.0|[1.01.4] Voce con righe di codice sbagliato:|Voce con righe di codice sbagliato:",
        "001002||0|0.0|[1.01.5] TITOLO DI GRUPPO|TITOLO DI GRUPPO",
        "001002||1|0.0|[1.01.5.1] Voce del gruppo|Voce del gruppo\nNota della voce del gruppo.",
        "001002|%|0|20.0|[1.01.5.2] Compenso|Compenso",
        "001002|mq|0|7.25|[1.01.10] Voce dieci|Voce dieci",
        "002|cad|1|0.0|[2.01.01] Acer campestre|Acer campestre",
    };
    EXPECT_EQ(voci, expectedVoci);

    // Priced rows carry the headings over them: by their code ("a" over
    // "a.1" and "a1") or, for a heading with no rows under it, over the rows
    // after it up to the next heading ("d" over "e" and "f"). A percentage
    // is in "%". A row without price and text among the rows stand where
    // they are, as text lines.
    const QList<QByteArray> sottoVoci =
        Column(db, "SELECT ARTICOLO || '[' || SOTTOART || ']|' || DESCRIZIONE || '|' || U_M || '|' || PREZZO "
                   "FROM SottoVoci ORDER BY CATEGORIA, ARTICOLO, SOTTOART");
    const QList<QByteArray> expectedSottoVoci = {
        "1.01.01[   ]|Voce con prezzo proprio.|cad|1826.34",
        "1.01.01[a]|variante a|cad|10.0",
        "1.01.02[a1]|intestazione intermedia: dettaglio uno|m|5.5",
        "1.01.02[a2]|intestazione intermedia: dettaglio due|%|60.0",
        "1.01.02[a2+]|intestazione intermedia: riga senza codice con prezzo|m|15.0",
        "1.01.02[a2,]|Testo dopo la riga.|TESTO|0.0",
        "1.01.02[b1]|per cave: fino a 5 km|mc|1.92",
        "1.01.02[c]|elaborazione senza prezzo|TESTO|0.0",
        "1.01.02[e]|lamine di classe A: larghezza 50 mm|m|2.0",
        "1.01.02[f]|lamine di classe A: larghezza 100 mm|m|3.0",
        "1.01.02[h]|lamine di classe B: larghezza 50 mm|m|4.0",
        "1.01.03[a]|per cave di pianura|mc|0.18",
        "1.01.04[a]|bianco|m|8.35",
        "1.01.04[b]|satinato|m|9.18",
        "1.01.05.1[a]|prima|m|1.0",
        "2.01.01[1]|altezza 3,50/4,00 m, circonferenza fusto 16/18 cm, in vaso|cad|288.52",
        "2.01.01[2]|altezza 4,00/4,50 m, circonferenza fusto 18/20 cm, in zolla|cad|100.0",
        "2.01.01[3]|altezza 4,00/4,50 m, circonferenza fusto 18/20 cm, in vaso|cad|420.28",
    };
    EXPECT_EQ(sottoVoci, expectedSottoVoci);

    // Every row has a key of its own, in reading order.
    EXPECT_EQ(db.ScalarInt("SELECT count(DISTINCT CATEGORIA || ARTICOLO) FROM Voci"),
              db.ScalarInt("SELECT count(*) FROM Voci"));
    EXPECT_TRUE(InWritingOrder(db, "SELECT ID FROM Voci ORDER BY MANUFATTO, CATEGORIA, ARTICOLO"));
    EXPECT_TRUE(InWritingOrder(db, "SELECT ID FROM SottoVoci ORDER BY CATEGORIA, ARTICOLO, SOTTOART"));
}

TEST(mkprice, TrfIsAZipHoldingOnlyTheDatabase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString csv = CsvFolder + QStringLiteral("parte-s-sicurezza.csv");
    ASSERT_EQ(RunMkprice({"--csv", csv, "--out", dir.filePath("s.trf")}).exitCode, 0);
    ASSERT_EQ(RunMkprice({"--csv", csv, "--out", dir.filePath("s.elbz"), "--elbz"}).exitCode, 0);

    // The same input gives the same database, so the archive must hold
    // exactly the bare file.
    const QByteArray database = ReadAll(dir.filePath("s.elbz"));
    ASSERT_TRUE(database.startsWith("SQLite format 3"));
    const QList<ZipEntry> entries = ZipEntries(ReadAll(dir.filePath("s.trf")));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].name, "Tariffa.trf");
    EXPECT_EQ(entries[0].method, 8u); // deflate
    EXPECT_EQ(entries[0].size, uint32_t(database.size()));
    EXPECT_EQ(entries[0].crc, Crc32(database));
    // Nothing else is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"s.elbz", "s.trf"}));
}

TEST(mkprice, DbaseWritesTheOldTablesWithoutPictures)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Result run = RunMkprice({"--synthetic", "400", "--seed", "7", "--dbase", "--out", dir.filePath("old.trf")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_GT(Count(run.counts, "banners"), 0);
    ASSERT_GT(Count(run.counts, "sponsors"), 0);

    QStringList names;
    for (const ZipEntry &entry : ZipEntries(ReadAll(dir.filePath("old.trf"))))
        names.append(QString::fromUtf8(entry.name));
    EXPECT_EQ(names, (QStringList{"F2E000.DBF", "F2E000.DBT", "F2M000.DBF", "F2C000.DBF", "F2A000.DBF", "F2A000.DBT",
                                  "F2S000.DBF", "F2S000.DBT", "F2V000.DBF", "F2V000.DBT"}));

    // Every item and text row, every sub-item and analysis line, every slot
    // of the chapters; no banner or sponsor row.
    const UnzipResult unpacked = UnzipInto(dir.filePath("old.trf"), dir.filePath("tables"));
    ASSERT_TRUE(unpacked.Ok()) << unpacked.detail.toStdString();
    DbfTable table;
    table.FilePath = dir.filePath("tables");
    auto records = [&](const char *name) {
        table.Open(QString::fromLatin1(name) + ".DBF");
        int n = 0;
        for (; !table.Eof(); table.Next())
            n += table.AsString("U_M").startsWith("BANNER") || table.AsString("CATEGORIA") == "---" ? 1000000 : 1;
        return n;
    };
    EXPECT_EQ(records("F2A000"), Count(run.counts, "items") + Count(run.counts, "text_rows"));
    EXPECT_EQ(records("F2S000"), Count(run.counts, "subitems"));
    EXPECT_EQ(records("F2V000"), Count(run.counts, "analysis_rows"));
    table.Open("F2M000.DBF");
    EXPECT_EQ(table.RecordCount(), 2997);
}

// Category codes are written as text in the table's code page, as the
// conversion reads them; the fields asked for are written 0 bytes wide, a
// damaged list that the reader refuses.
TEST(mkprice, DbaseCategoriesAreTextAndFieldsMayBeWrittenOfNoByte)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString csv = dir.filePath("lista.csv");
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(";1;CAPITOLO 1;;\nÀ;1.01.1.;Voce;m;€ 1,00\n");
    }
    ASSERT_EQ(RunMkprice({"--csv", csv, "--dbase", "--out", dir.filePath("old.trf")}).exitCode, 0);
    const Result damaged =
        RunMkprice({"--csv", csv, "--dbase", "--zero-width", "articolo,DES_MANU", "--out", dir.filePath("bad.trf")});
    ASSERT_EQ(damaged.exitCode, 0) << damaged.err.toStdString();
    for (const char *archive : {"old", "bad"})
        ASSERT_TRUE(UnzipInto(dir.filePath(archive + QString(".trf")), dir.filePath(archive)).Ok());

    DbfTable table;
    table.FilePath = dir.filePath("old");
    table.Open("F2A000.DBF");
    EXPECT_EQ(table.AsString("CATEGORIA"), "À");

    table.FilePath = dir.filePath("bad");
    for (const char *name : {"F2A000.DBF", "F2S000.DBF", "F2M000.DBF"}) {
        SCOPED_TRACE(name);
        try {
            table.Open(name);
            ADD_FAILURE() << "no error";
        } catch (const AppError &e) {
            EXPECT_EQ(e.message(), "Errore del database " + QString(name) + ": intestazione non valida");
        }
    }
    table.Open("F2C000.DBF"); // no such field there
    EXPECT_EQ(RunMkprice({"--csv", csv, "--zero-width", "ARTICOLO", "--out", dir.filePath("x.trf")}).exitCode, 2);
}

TEST(mkprice, FailuresLeaveNoFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath("x.trf");
    const QString csv = CsvFolder + QStringLiteral("parte-s-sicurezza.csv");
    // More level-1 chapters than the 190 slots of the old layout.
    QTemporaryDir inputs;
    ASSERT_TRUE(inputs.isValid());
    const QString wide = inputs.filePath("wide.csv");
    {
        QFile file(wide);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int chapter = 1; chapter <= 191; ++chapter)
            file.write(QStringLiteral(";%1;CAPITOLO %1;;\nA;%1.01.1.;Voce;m;€ 1,00\n").arg(chapter).toUtf8());
    }
    const QList<QStringList> commandLines = {
        {},
        {"--out", out},
        {"--csv", csv},
        {"--csv", csv, "--synthetic", "5", "--out", out},
        {"--synthetic", "0", "--out", out},
        {"--synthetic", "cinque", "--out", out},
        {"--synthetic", "5", "--seed", "-1", "--out", out},
        {"--csv", dir.filePath("manca.csv"), "--out", out},
        {"--csv", wide, "--out", out, "--old-layout"},
        {"--csv", csv, "--out", out, "--elbz", "--dbase"},
        {"--synthetic", "5", "--long-description", "0", "--out", out},
        {"--csv", csv, "--long-description", "1000", "--out", out},
    };
    for (const QStringList &arguments : commandLines) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Result run = RunMkprice(arguments);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST(mkprice, SyntheticListIsTheSameForASeedAndHasTheWholeMix)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto make = [&](const char *seed, const QString &name) {
        const Result run =
            RunMkprice({"--synthetic", "3000", "--seed", seed, "--out", dir.filePath(name), "--elbz"});
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
        return run;
    };
    const Result run = make("11", "a.elbz");
    make("11", "b.elbz");
    make("12", "c.elbz");
    const QByteArray a = ReadAll(dir.filePath("a.elbz"));
    EXPECT_FALSE(a.isEmpty());
    EXPECT_EQ(a, ReadAll(dir.filePath("b.elbz")));
    EXPECT_NE(a, ReadAll(dir.filePath("c.elbz")));

    SqliteDb db;
    db.Open(dir.filePath("a.elbz"));
    const char *items = "SELECT count(*) FROM Voci WHERE CATEGORIA<>'---' AND U_M<>'TESTO' AND U_M NOT LIKE 'BANNER%'";
    EXPECT_EQ(db.ScalarInt(items), 3000);
    EXPECT_EQ(Count(run.counts, "items"), 3000);
    EXPECT_EQ(db.ScalarInt("SELECT count(*) FROM SottoVoci"), Count(run.counts, "subitems"));

    // About a quarter of the items have 2 to 8 sub-items, some of them at
    // price 0 or without a labour share.
    const int64_t parents = db.ScalarInt("SELECT count(*) FROM Voci WHERE TIPO_ART=1");
    EXPECT_GT(parents, 3000 / 6);
    EXPECT_LT(parents, 3000 / 3);
    EXPECT_EQ(db.ScalarInt("SELECT count(*) FROM (SELECT count(*) n FROM SottoVoci GROUP BY CATEGORIA, ARTICOLO "
                           "HAVING n < 2 OR n > 8)"),
              0);
    EXPECT_GT(db.ScalarInt("SELECT count(*) FROM SottoVoci WHERE PREZZO=0"), 0);
    EXPECT_GT(db.ScalarInt("SELECT count(*) FROM SottoVoci WHERE MANODOPERA=0"), 0);
    EXPECT_GT(db.ScalarInt("SELECT count(*) FROM Voci WHERE MANODOPERA>0"), 3000 / 2);
    EXPECT_GT(db.ScalarInt("SELECT count(*) FROM Voci WHERE U_M='TESTO'"), 0);
    EXPECT_GT(db.ScalarInt("SELECT count(*) FROM Analisi"), 0);
    EXPECT_EQ(db.ScalarInt("SELECT count(*) FROM Analisi a WHERE NOT EXISTS (SELECT 1 FROM Voci v "
                           "WHERE v.CATEGORIA=a.CATEGORIA AND v.ARTICOLO=a.ARTICOLO)"),
              0);
    // Descriptions of 1 to 30 lines.
    EXPECT_LT(db.ScalarInt("SELECT min(length(DESCRIZIONE)) FROM Voci WHERE TIPO_ART=0 AND U_M<>'TESTO' "
                           "AND CATEGORIA<>'---' AND U_M NOT LIKE 'BANNER%'"),
              200);
    EXPECT_GT(db.ScalarInt("SELECT max(length(DESCRIZIONE)) FROM Voci WHERE U_M<>'TESTO'"), 1200);

    // Chapters on three levels; some level-1 chapters hold their items.
    EXPECT_EQ(Column(db, "SELECT DISTINCT length(MANUFATTO) FROM Voci ORDER BY 1"),
              (QList<QByteArray>{"0", "3", "6", "9"}));
    for (int level = 1; level <= 3; ++level)
        EXPECT_TRUE(EveryChapterHoldsRows(db, level)) << level;
    // Sponsor pictures are read by ID, not in the book's order.
    EXPECT_TRUE(InWritingOrder(db, "SELECT ID FROM Voci WHERE CATEGORIA<>'---' "
                                   "ORDER BY MANUFATTO, CATEGORIA, ARTICOLO, ID"));
    EXPECT_TRUE(InWritingOrder(db, "SELECT ID FROM SottoVoci ORDER BY CATEGORIA, ARTICOLO, SOTTOART, ID"));

    // Banners and sponsors carry pictures of the type they name.
    EXPECT_GT(db.ScalarInt("SELECT count(*) FROM Voci WHERE U_M IN ('BANNER1','BANNER2','BANNER3')"), 0);
    EXPECT_GT(db.ScalarInt("SELECT count(*) FROM Voci WHERE U_M='BANNER4'"), 0);
    EXPECT_EQ(db.ScalarInt("SELECT count(*) FROM Voci WHERE CATEGORIA='---' AND ARTICOLO='<TITOLO>'"), 2);
    EXPECT_GT(db.ScalarInt("SELECT count(*) FROM Voci WHERE CATEGORIA='---' AND ARTICOLO IN "
                           "(SELECT DISTINCT substr(MANUFATTO, 1, 3) FROM Voci)"),
              0);
    EXPECT_EQ(db.ScalarInt("SELECT count(*) FROM Voci WHERE CATEGORIA='---' AND MANUFATTO<>''"), 0);
    SqliteStatement pictures(db, "SELECT U_M, CAPITOLI, BANNER, DESCRIZIONE FROM Voci WHERE BANNER IS NOT NULL");
    int count = 0;
    while (pictures.Step()) {
        ++count;
        const QByteArray type = pictures.ColumnText(1);
        const QByteArray data = pictures.ColumnBlob(2);
        ASSERT_TRUE(type == "png" || type == "jpg") << type.constData();
        EXPECT_LT(data.size(), 30000);
        QImage image;
        ASSERT_TRUE(image.loadFromData(data, type == "png" ? "PNG" : "JPG"));
        const bool inLine = pictures.ColumnText(0).startsWith("BANNER") && pictures.ColumnText(0) != "BANNER4";
        EXPECT_EQ(image.size(), inLine ? QSize(700, 80) : QSize(350, 495));
        if (inLine) {
            EXPECT_TRUE(pictures.ColumnText(3).startsWith("<URL>https://"));
        }
    }
    EXPECT_EQ(count, Count(run.counts, "banners") + Count(run.counts, "sponsors"));
}

// One item of a synthetic list with a description of a given size, for
// the cases of a text thousands of pages long.
TEST(mkprice, ALongDescription)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plain = dir.filePath("plain.elbz"), lengthened = dir.filePath("long.elbz");
    ASSERT_EQ(RunMkprice({"--synthetic", "200", "--seed", "4", "--out", plain, "--elbz"}).exitCode, 0);
    const Result run =
        RunMkprice({"--synthetic", "200", "--seed", "4", "--long-description", "3000000", "--out", lengthened, "--elbz"});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(Count(run.counts, "items"), 200);

    // The rows are those of the list without the option, but one that
    // begins as it did and ends in the word, which stands nowhere else.
    const auto descriptions = [](const QString &path) {
        SqliteDb db;
        db.Open(path);
        return Column(db, "SELECT DESCRIZIONE FROM Voci ORDER BY ID");
    };
    const QList<QByteArray> before = descriptions(plain), after = descriptions(lengthened);
    ASSERT_EQ(after.size(), before.size());
    QList<qsizetype> changed;
    for (qsizetype i = 0; i < after.size(); ++i) {
        if (after[i] != before[i])
            changed.append(i);
        EXPECT_EQ(after[i].contains("lunghissima"), after[i] != before[i]) << i;
    }
    ASSERT_EQ(changed.size(), 1);
    const QByteArray &text = after[changed[0]];
    EXPECT_GE(text.size(), 3000000);
    EXPECT_TRUE(text.startsWith(before[changed[0]]));
    EXPECT_TRUE(text.endsWith(" lunghissima."));
}

// The old layout holds the same book in 570 chapter rows and letter codes:
// the migration must turn it into the current layout's list.
TEST(mkprice, OldLayoutMigratesToTheCurrentLayout)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString csv = CsvFolder + QStringLiteral("parte-a-opere-edili.csv");
    const QString oldPath = dir.filePath("old.elbz");
    const QString currentPath = dir.filePath("current.elbz");
    ASSERT_EQ(RunMkprice({"--csv", csv, "--out", oldPath, "--elbz", "--old-layout"}).exitCode, 0);
    ASSERT_EQ(RunMkprice({"--csv", csv, "--out", currentPath, "--elbz"}).exitCode, 0);

    SqliteDb old;
    old.Open(oldPath);
    EXPECT_EQ(old.ScalarInt("SELECT count(*) FROM Capitoli"), 570);
    EXPECT_EQ(Column(old, "SELECT N_ORDINE FROM Capitoli WHERE CHIAVE IN (1, 570) ORDER BY CHIAVE"),
              (QList<QByteArray>{"0001", "0570"}));
    EXPECT_EQ(Column(old, "SELECT COD_MANU FROM Capitoli WHERE CHIAVE IN (1, 2, 191, 381) ORDER BY CHIAVE"),
              (QList<QByteArray>{"A", "B", " A", "  A"}));
    for (const QByteArray &code : Column(old, "SELECT MANUFATTO FROM Voci")) {
        ASSERT_TRUE(code.size() >= 1 && code.size() <= 3) << code.constData();
        for (char c : code)
            ASSERT_TRUE(c >= 'A' && c <= '~') << code.constData();
    }

    // The migration as the book runs it on an opened file.
    GlobalStartup(dir.filePath("librenza"));
    ASSERT_TRUE(QDir().mkpath(ScDataPath + "Temp/TRF1"));
    ASSERT_TRUE(QFile::copy(oldPath, PriceListDb::TariffaPath(1)));
    {
        PriceListDb db;
        db.TbOpenTariffa(1);
        UpdateTrf(db);
        db.TbCloseTariffa();
    }
    SqliteDb migrated;
    migrated.Open(PriceListDb::TariffaPath(1));
    SqliteDb current;
    current.Open(currentPath);
    const char *chapters = "SELECT CHIAVE || '|' || N_ORDINE || '|' || COD_MANU || '|' || DES_MANU FROM Capitoli "
                           "ORDER BY CHIAVE";
    EXPECT_EQ(Column(migrated, chapters), Column(current, chapters));
    const char *rows = "SELECT ID || '|' || CATEGORIA || '|' || ARTICOLO || '|' || MANUFATTO || '|' || RIGA_EDIT "
                       "FROM Voci ORDER BY MANUFATTO, CATEGORIA, ARTICOLO, ID";
    EXPECT_EQ(Column(migrated, rows), Column(current, rows));
}

TEST(mkprice, OldLayoutOfASyntheticList)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString oldPath = dir.filePath("old.elbz");
    const QString currentPath = dir.filePath("current.elbz");
    ASSERT_EQ(RunMkprice({"--synthetic", "300", "--seed", "5", "--out", oldPath, "--elbz", "--old-layout"}).exitCode, 0);
    ASSERT_EQ(RunMkprice({"--synthetic", "300", "--seed", "5", "--out", currentPath, "--elbz"}).exitCode, 0);
    SqliteDb old;
    old.Open(oldPath);
    SqliteDb current;
    current.Open(currentPath);
    EXPECT_EQ(old.ScalarInt("SELECT count(*) FROM Capitoli"), 570);

    // Letter c of a level is slot c - 64 of the current layout.
    SqliteStatement oldRows(old, "SELECT MANUFATTO FROM Voci ORDER BY ID");
    SqliteStatement currentRows(current, "SELECT MANUFATTO FROM Voci ORDER BY ID");
    int levels = 0;
    while (oldRows.Step()) {
        ASSERT_TRUE(currentRows.Step());
        const QByteArray letters = oldRows.ColumnText(0);
        QByteArray digits;
        for (char c : letters)
            digits += QByteArray::number(c - 64).rightJustified(3, '0');
        EXPECT_EQ(digits, currentRows.ColumnText(0));
        levels = std::max(levels, int(letters.size()));
    }
    EXPECT_FALSE(currentRows.Step());
    EXPECT_EQ(levels, 3);
    for (int level = 1; level <= 3; ++level) {
        SqliteStatement oldTitles(old, "SELECT DES_MANU FROM Capitoli WHERE CHIAVE BETWEEN ?1 AND ?2 ORDER BY CHIAVE");
        oldTitles.BindInt(1, (level - 1) * 190 + 1);
        oldTitles.BindInt(2, level * 190);
        QList<QByteArray> titles;
        while (oldTitles.Step())
            titles.append(oldTitles.ColumnText(0));
        while (!titles.isEmpty() && titles.last().isEmpty())
            titles.removeLast();
        EXPECT_EQ(titles, Titles(current, level)) << level;
    }
}

} // namespace
