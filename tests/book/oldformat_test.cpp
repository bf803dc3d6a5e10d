// The conversion of an old-format price list through the book's command:
// dBase tables written by the tests' writer into the folder the shell
// names, converted into the template database in the work folder.

#include "apperror.h"
#include "chaptersize.h"
#include "dbfwriter.h"
#include "extend.h"
#include "fakebookhost.h"
#include "global.h"
#include "pricelistdb.h"
#include "pricelistfixture.h"
#include "pricelistschema.h"
#include "qtprint.h"
#include "tboock.h"
#include "tdlgprinting.h"
#include "oldtables.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Records = std::vector<std::vector<DbfValue>>;

const std::vector<DbfColumn> VociColumns = {
    {"CATEGORIA", 'C'}, {"ARTICOLO", 'C'},   {"MANUFATTO", 'C'}, {"FASE", 'N'},       {"RIGA_EDIT", 'C'},
    {"DESCRIZIO", 'M'}, {"TIPO_ART1", 'L'},  {"U_M", 'C'},       {"PREZZO", 'N'},     {"PREZZOA", 'N'},
    {"PREZZOB", 'N'},   {"PREZZOE", 'N'},    {"PREZZOS", 'N'},   {"CAPITOLI", 'C'},   {"SICUREZZA", 'N'},
    {"INCIDENZA", 'N'}, {"IMATERIALI", 'N'}, {"MATERIALI", 'N'}, {"INOLI", 'N'},      {"NOLI", 'N'},
    {"ITRASPORTI", 'N'}, {"TRASPORTI", 'N'}, {"MANODOPERA", 'N'},
};

// An item with every field: the shares count 1, 2, 3 ... from PREZZOA on.
std::vector<DbfValue> Item(const char *categoria, const char *articolo, const QByteArray &descrizione,
                           bool subItems = false, double prezzo = 10)
{
    std::vector<DbfValue> record = {QByteArray(categoria), QByteArray(articolo), QByteArray("001002"), 7.0,
                                    QByteArray("[A.1] Scavo   a mano"), descrizione, subItems,
                                    QByteArray("m3"), prezzo, QByteArray("CAP01")};
    record.insert(record.begin() + 9, {1.0, 2.0, 3.0, 4.0});
    for (double share = 5; share <= 13; ++share)
        record.push_back(share);
    return record;
}

// Records the progress window's bar: every value it takes, and the values
// it shows when it is painted.
class ProgressWatch : public QObject {
public:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (auto *dialog = qobject_cast<TdlgPrinting *>(object); dialog && event->type() == QEvent::Show) {
            ++shown;
            connect(dialog->ts99ProgressBar, &QProgressBar::valueChanged, this, [this, dialog](int v) {
                values.append(v);
                if (onValue)
                    onValue(*dialog, v);
            });
        }
        if (auto *bar = qobject_cast<QProgressBar *>(object);
            bar && event->type() == QEvent::Paint && qobject_cast<TdlgPrinting *>(bar->window()))
            painted.append(bar->value());
        return false;
    }
    int shown = 0;
    QList<int> values, painted;
    std::function<void(TdlgPrinting &, int)> onValue; // each value the bar takes
};

class OldFormatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        GlobalStartup(data.filePath("librenza"));
        ASSERT_TRUE(QDir().mkpath(ScDataPath + "Temp/TRF1"));
        Reset();
        book = std::make_unique<TBoock>(host);
        book->Send(BookCmdInit);
        qApp->installEventFilter(&watch);
    }

    void TearDown() override { qApp->removeEventFilter(&watch); }

    // A fresh template and an empty folder of old tables.
    void Reset()
    {
        PriceListSchema::WriteTemplate(PriceListDb::TariffaPath(1));
        old = data.filePath("old");
        QDir(old).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(old));
        cOldTempDir = old;
        watch.values.clear();
        watch.painted.clear();
        watch.onValue = nullptr;
    }

    void Write(const QString &name, const std::vector<DbfColumn> &columns, const Records &records,
               DbfMemoStyle style = DbfMemoStyle::DBase4, const QSet<int> &deleted = {},
               uint8_t driver = DbfWindows1252)
    {
        DbfWriter writer(columns, driver, style);
        for (size_t r = 0; r < records.size(); ++r)
            writer.AddRecord(records[r], deleted.contains(int(r)));
        const bool lower = name == name.toLower();
        writer.Save(old, name, lower ? "dbf" : "DBF", lower ? "dbt" : "DBT");
    }

    void Convert() { book->Send(BookCmdConvertOldFormat); }

    // The rows of a query, their columns joined by "|".
    static QList<QByteArray> Rows(const QByteArray &sql)
    {
        SqliteDb db;
        db.Open(PriceListDb::TariffaPath(1));
        SqliteStatement st(db, sql);
        QList<QByteArray> rows;
        while (st.Step()) {
            QByteArray row;
            for (int c = 0; c < st.ColumnCount(); ++c)
                row += (c ? "|" : "") + (st.ColumnIsNull(c) ? QByteArray("<null>") : st.ColumnText(c));
            rows.append(row);
        }
        return rows;
    }

    static QByteArray ReadFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QByteArray Dump()
    {
        SqliteDb db;
        db.Open(PriceListDb::TariffaPath(1));
        return DumpDatabase(db);
    }

    static bool NoDialogLeft()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return dlgPrinting == nullptr &&
               std::none_of(windows.begin(), windows.end(), [](QWidget *w) { return qobject_cast<TdlgPrinting *>(w); });
    }

    // A conversion of the tables that `write` makes, which must be refused:
    // its message and how long it took; the template stays as it was, and
    // neither the progress window nor the list is left open.
    struct Refusal {
        QString message;
        qint64 ms = 0;
    };
    Refusal RefusedConversion(const std::function<void()> &write)
    {
        Reset();
        write();
        const QByteArray before = ReadFile(PriceListDb::TariffaPath(1));
        Refusal refusal;
        QElapsedTimer timer;
        timer.start();
        try {
            Convert();
            ADD_FAILURE() << "no error";
        } catch (const AppError &e) {
            refusal.message = e.message();
        }
        refusal.ms = timer.elapsed();
        EXPECT_EQ(ReadFile(PriceListDb::TariffaPath(1)), before);
        EXPECT_TRUE(NoDialogLeft());
        EXPECT_FALSE(book->Db.IsOpen());
        return refusal;
    }

    QTemporaryDir data;
    QString old;
    FakeBookHost host;
    std::unique_ptr<TBoock> book;
    ProgressWatch watch;
};

TEST_F(OldFormatTest, EveryTableArrivesAsTheOldFormatHoldsIt)
{
    Write("F2E000",
          {{"COMUNE", 'C'}, {"PROVINCIA", 'C'}, {"OPERA", 'C'}, {"PROGETTO", 'C'}, {"COMMITTENT", 'C'},
           {"RESPONSABI", 'C'}, {"TECNICO", 'C'}, {"DIRETTORE", 'C'}, {"IMPRESA", 'C'}, {"OPERATORE", 'C'},
           {"LUOGO", 'C'}, {"DATA", 'D'}, {"RTARIFFA", 'C'}, {"FTARIFFA", 'C'}, {"VARIAZIONE", 'N'},
           {"VARAPPLICA", 'L'}, {"MINT", 'M'}, {"MPIE", 'M'}},
          {{QByteArray("Roma"), QByteArray("RM"), QByteArray("Scuola"), QByteArray("Tetto"), QByteArray("Comune"),
            QByteArray("Rossi"), QByteArray("Bianchi"), QByteArray("Verdi"), QByteArray("Edil"), QByteArray("Neri"),
            QByteArray("Via Roma"), QDate(2001, 5, 31), QByteArray("Lazio 2001"), QByteArray("lazio.trf"), 2.5, true,
            QByteArray("Intestazione"), QByteArray("Piede")},
           {QByteArray("Milano")}}); // only the first record counts
    Write("F2M000", {{"N_ORDINE", 'C'}, {"COD_MANU", 'C'}, {"DES_MANU", 'C'}, {"CORPO", 'L'}},
          {{QByteArray("0001"), QByteArray("001"), QByteArray("OPERE EDILI"), true},
           {QByteArray("0002"), QByteArray("002"), QByteArray("SCAVI"), false},
           {QByteArray("0003"), QByteArray("   001"), QByteArray(""), false}});
    Write("F2C000",
          {{"CATEGORIA", 'C'}, {"DESCRIZIO0", 'C'}, {"MANUFATTO", 'C'}, {"CAPITOLO", 'C'}, {"FASE", 'N'}},
          {{QByteArray("A"), QByteArray("Edilizia"), QByteArray("001"), QByteArray("C1"), 3.0}});
    Write("F2A000", VociColumns,
          {Item("A", "01.001", "Scavo  di\r\nsbancamento   in terreno"), Item("A", "01.TOLTO", "cancellata"),
           Item(" ", "01.002", "Muratura &amp; intonaco, prezzo in Euro.", true)},
          DbfMemoStyle::DBase4, {1});
    Write("F2S000",
          {{"CATEGORIA", 'C'}, {"ARTICOLO", 'C'}, {"SOTTOART", 'C'}, {"DESCRIZIO1", 'C'}, {"DESCRIZIO2", 'C'},
           {"DESCRIZIOC", 'M'}, {"U_M", 'C'}, {"PREZZO", 'N'}},
          {{QByteArray(""), QByteArray("01.002"), QByteArray("a"), QByteArray("uno"), QByteArray("due"),
            QByteArray("la descrizione completa"), QByteArray("m2"), 4.25},
           {QByteArray(""), QByteArray("01.002"), QByteArray(""), QByteArray("tre"), QByteArray("quattro"),
            std::monostate(), QByteArray("m2"), 5.0}});
    QByteArray longHeading;
    for (int i = 0; i < 30; ++i)
        longHeading += "Città vera"; // 300 characters, 330 bytes
    Write("F2V000",
          {{"CATEGORIA", 'C'}, {"ARTICOLO", 'C'}, {"SOTTOART", 'C'}, {"TIPO_COSTI", 'C'}, {"COSTO", 'C'},
           {"DESCRIZIOC", 'M'}, {"DESCRIZIO0", 'M'}, {"U_M", 'C'}, {"UNITA", 'N'}, {"TEMPI", 'N'},
           {"QUANTITA10", 'N'}, {"PREZZO", 'N'}, {"SCONTO", 'N'}, {"APP_SCONTO", 'L'}, {"IMPORTO10", 'N'},
           {"TIPO", 'N'}, {"VMACCHINA", 'N'}, {"TGOMME", 'N'}, {"VBOLLI", 'N'}, {"PLUSVALORE", 'N'}, {"ANNI", 'N'},
           {"TASSO", 'N'}, {"RICAMBI", 'N'}, {"CONSUMO", 'N'}, {"CONSUMOKWH", 'N'}, {"OLIGRASSI", 'N'},
           {"UGOMME", 'N'}},
          {{QByteArray("A"), QByteArray("01.001"), QByteArray(""), QByteArray("MA"), QByteArray("M01"), longHeading,
            QByteArray("Operaio  comune"), QByteArray("h"), 2.0, 1.5, 3.0, 25.5, 0.0, true, 76.5, 1.0, 11.0, 12.0,
            13.0, 14.0, 15.0, 16.0, 17.0, 18.0, 19.0, 20.0, 21.0}});

    Convert();

    EXPECT_EQ(Rows("SELECT COMUNE, PROVINCIA, OPERE, LAVORI, COMMITTENTE, RESPONSABILE, PROGETTISTA, DIRETTORELAVORI, "
                   "COLLAUDATORE, GEOLOGO, IMPRESA, OPERATORE, LUOGO, DATA, RTARIFFA, FTARIFFA, VARIAZIONE, VARAPPLICA, "
                   "NOTE, INTESTAZIONE, PIEDIPAGINA, LOGOMODELLI FROM Dati"),
              QList<QByteArray>{"Roma|RM|Scuola|Tetto|Comune|Rossi|Bianchi|Verdi|||Edil|Neri|Via Roma|2001-05-31|"
                                "Lazio 2001|lazio.trf|2.5|1||Intestazione|Piede|"});
    EXPECT_EQ(Rows("SELECT * FROM Capitoli ORDER BY CHIAVE"),
              (QList<QByteArray>{"1|0001|001|OPERE EDILI|1", "2|0002|002|SCAVI|0", "3|0003|   001||0"}));
    EXPECT_EQ(Rows("SELECT * FROM Categorie"), QList<QByteArray>{"A|Edilizia|001|C1|3"});
    // Numbered in the old order, the deleted record left out; texts cleaned
    // and closed; a blank category becomes 8 blanks.
    EXPECT_EQ(Rows("SELECT ID, SELEZIONE, CATEGORIA, ARTICOLO, MANUFATTO, FASE, RIGA_EDIT, DESCRIZIONE, TIPO_ART, U_M, "
                   "PREZZO, PREZZOA, PREZZOS, CAPITOLI, SICUREZZA, INCIDENZA, MANODOPERA, BANNER FROM Voci ORDER BY ID"),
              (QList<QByteArray>{"1|0|A|01.001|001002|7|[A.1] Scavo a mano;|Scavo di sbancamento in terreno;|0|m3|"
                                 "10.0|1.0|4.0|CAP01|5|6.0|13.0|<null>",
                                 "2|0|        |01.002|001002|7|[A.1] Scavo a mano;|Muratura & intonaco, prezzo in €.|1|"
                                 "m3|10.0|1.0|4.0|CAP01|5|6.0|13.0|<null>"}));
    // DESCRIZIOC wins over DESCRIZIO1 and 2; a blank code becomes 3 blanks.
    EXPECT_EQ(Rows("SELECT ID, SELEZIONE, CATEGORIA, ARTICOLO, SOTTOART, MANUFATTO, RIGA_EDIT, DESCRIZIONE, U_M, "
                   "PREZZO, FASE, PREZZOA, CAPITOLI FROM SottoVoci ORDER BY ID"),
              (QList<QByteArray>{"1|0|        |01.002|a|||la descrizione completa;|m2|4.25|<null>|<null>|<null>",
                                 "2|0|        |01.002|   ||||m2|5.0|<null>|<null>|<null>"}));
    const QList<QByteArray> analisi =
        Rows("SELECT ID, CATEGORIA, ARTICOLO, SOTTOART, TIPO_COSTI, COSTO, DESCRIZIONE, U_M, UNITA, TEMPI, QUANTITA, "
             "PREZZO, SCONTO, APP_SCONTO, IMPORTO, TIPO, VMACCHINA, UGOMME, RIGA_EDIT FROM Analisi");
    ASSERT_EQ(analisi.size(), 1);
    const QByteArray heading = analisi[0].split('|').last();
    EXPECT_EQ(QString::fromUtf8(heading).size(), 255); // 254 characters and the closing ";"
    EXPECT_TRUE(heading.startsWith("Città veraCittà vera") && heading.endsWith("Citt;")) << heading.toStdString();
    EXPECT_EQ(analisi[0].left(analisi[0].size() - heading.size()),
              "1|A|01.001|   |MA|M01|Operaio comune;|h|2|1.5|3.0|25.5|0.0|1|76.5|1|11.0|21.0|");

    // The bar: 10 at the start, each table's share, then on to 100; the
    // window painted on the way and gone at the end. The items' share
    // falls short by their deleted record, which the bar does not count.
    EXPECT_EQ(watch.shown, 1);
    ASSERT_FALSE(watch.values.isEmpty());
    EXPECT_EQ(watch.values.first(), 10);
    EXPECT_EQ(watch.values.last(), 100);
    EXPECT_TRUE(std::is_sorted(watch.values.begin(), watch.values.end()));
    for (int mark : {15, 30, 40, 55, 70})
        EXPECT_TRUE(watch.values.contains(mark)) << mark;
    EXPECT_TRUE(std::any_of(watch.painted.begin(), watch.painted.end(), [](int v) { return v > 10 && v < 100; }));
    EXPECT_TRUE(NoDialogLeft());
    EXPECT_FALSE(book->Db.IsOpen());
}

TEST_F(OldFormatTest, OnlyTheItemsInLowerCaseFilesWithDBase3Memos)
{
    Write("f2a000",
          {{"CATEGORIA", 'C'}, {"ARTICOLO", 'C'}, {"RIGA_EDIT", 'C'}, {"DESCRIZIO", 'M'}, {"TIPO_ART1", 'L'},
           {"U_M", 'C'}, {"PREZZO", 'N'}},
          {{QByteArray("B"), QByteArray("3"), QByteArray(""), QByteArray("terza"), false, QByteArray("m"), 3.0},
           {QByteArray("B"), QByteArray("1"), QByteArray(""), QByteArray("prima."), false, QByteArray("m"), 1.0},
           {QByteArray("B"), QByteArray("2"), QByteArray(""), QByteArray(""), false, QByteArray("m"), 2.0}},
          DbfMemoStyle::DBase3);
    Write("f2m000", {{"N_ORDINE", 'C'}, {"COD_MANU", 'C'}, {"DES_MANU", 'C'}, {"CORPO", 'L'}}, {}); // no records

    Convert();

    // Without the optional groups, their columns get no value.
    EXPECT_EQ(Rows("SELECT ID, ARTICOLO, DESCRIZIONE, MANUFATTO, FASE, PREZZOA, CAPITOLI, MANODOPERA FROM Voci "
                   "ORDER BY ID"),
              (QList<QByteArray>{"1|3|terza;|<null>|<null>|<null>|<null>|<null>",
                                 "2|1|prima.|<null>|<null>|<null>|<null>|<null>",
                                 "3|2||<null>|<null>|<null>|<null>|<null>"}));
    for (const char *table : {"Dati", "Capitoli", "Categorie", "SottoVoci", "Analisi"})
        EXPECT_TRUE(Rows("SELECT * FROM " + QByteArray(table)).isEmpty()) << table;
    QList<int> expected = {10, 15, 20, 25};
    for (int v = 26; v <= 100; ++v)
        expected.append(v);
    EXPECT_EQ(watch.values, expected);
    EXPECT_TRUE(NoDialogLeft());
}

// The bar moves by the records converted out of the records the table
// counts, deleted ones included; a deleted record is skipped and does not
// move it, so the table's share falls short and the bar runs on to 100.
TEST_F(OldFormatTest, TheBarMovesByTheRecordsConverted)
{
    Write("F2A000", VociColumns,
          {Item("A", "1", "uno"), Item("A", "TOLTO", "cancellata"), Item("A", "2", "due"), Item("A", "3", "tre")},
          DbfMemoStyle::DBase4, {1});
    Convert();
    // 10 + 15 × 1/4, 2/4 and 3/4 (7.5 rounds to even, 8).
    QList<int> expected = {10, 14, 18, 21};
    for (int v = 22; v <= 100; ++v)
        expected.append(v);
    EXPECT_EQ(watch.values, expected);
    EXPECT_EQ(Rows("SELECT ID, ARTICOLO FROM Voci ORDER BY ID"), (QList<QByteArray>{"1|1", "2|2", "3|3"}));
}

// A category code is text, as an item's code is: its bytes are decoded by
// the table's code page. Only the chapter codes pass as the table's bytes.
TEST_F(OldFormatTest, CategoryCodesAreDecodedByTheTablesCodePage)
{
    const QByteArray category = "\xC3\x87" "1"; // "Ç1", the byte 0x80 and "1" in DOS 850
    std::vector<DbfColumn> categorie = {
        {"CATEGORIA", 'C'}, {"DESCRIZIO0", 'C'}, {"MANUFATTO", 'C'}, {"CAPITOLO", 'C'}, {"FASE", 'N'}};
    categorie[2].bytes = true;
    Write("F2C000", categorie, {{category, QByteArray("Ceramiche"), QByteArray("\x80" "01"), QByteArray("C1"), 1.0}},
          DbfMemoStyle::DBase4, {}, DbfDos850);
    Write("F2A000", VociColumns, {Item(category.constData(), "1", "Piastrelle")}, DbfMemoStyle::DBase4, {},
          DbfDos850);
    Write("F2S000",
          {{"CATEGORIA", 'C'}, {"ARTICOLO", 'C'}, {"SOTTOART", 'C'}, {"U_M", 'C'}, {"PREZZO", 'N'}},
          {{category, QByteArray("1"), QByteArray("a"), QByteArray("m2"), 1.0}}, DbfMemoStyle::DBase4, {},
          DbfDos850);
    Convert();
    EXPECT_EQ(Rows("SELECT hex(CATEGORIA), hex(MANUFATTO) FROM Categorie"), QList<QByteArray>{"C38731|803031"});
    EXPECT_EQ(Rows("SELECT CATEGORIA FROM Voci UNION ALL SELECT CATEGORIA FROM SottoVoci"),
              (QList<QByteArray>{category, category}));
}

TEST_F(OldFormatTest, TheLastDescriptionFieldOfASubItemWins)
{
    struct Case {
        const char *name;
        std::vector<DbfColumn> columns;
        std::vector<DbfValue> values;
        QByteArray description;
    };
    const Case cases[] = {
        {"DESCRIZIO1 and 2", {{"DESCRIZIO1", 'C'}, {"DESCRIZIO2", 'C'}}, {QByteArray("uno"), QByteArray("due")},
         "uno due;"},
        {"and DESCRIZIOS",
         {{"DESCRIZIO1", 'C'}, {"DESCRIZIO2", 'C'}, {"DESCRIZIOS", 'M'}},
         {QByteArray("uno"), QByteArray("due"), QByteArray("esse")},
         "esse;"},
        {"DESCRIZIOS and DESCRIZIOC", {{"DESCRIZIOC", 'M'}, {"DESCRIZIOS", 'M'}}, {QByteArray("ci"), QByteArray("esse")},
         "ci;"},
        {"none of them", {{"ALTRO", 'C'}}, {QByteArray("x")}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        std::vector<DbfColumn> columns = {{"CATEGORIA", 'C'}, {"ARTICOLO", 'C'}, {"SOTTOART", 'C'},
                                          {"U_M", 'C'},       {"PREZZO", 'N'}};
        columns.insert(columns.end(), c.columns.begin(), c.columns.end());
        std::vector<DbfValue> values = {QByteArray("A"), QByteArray("1"), QByteArray("a"), QByteArray("m"), 1.0};
        values.insert(values.end(), c.values.begin(), c.values.end());
        Write("F2S000", columns, {values});
        Convert();
        EXPECT_EQ(Rows("SELECT DESCRIZIONE FROM SottoVoci"), QList<QByteArray>{c.description});
    }
}

TEST_F(OldFormatTest, AHeaderWithoutTheTariffFieldsLeavesThemWithoutValues)
{
    Write("F2E000",
          {{"COMUNE", 'C'}, {"PROVINCIA", 'C'}, {"OPERA", 'C'}, {"PROGETTO", 'C'}, {"TECNICO", 'C'}, {"IMPRESA", 'C'},
           {"LUOGO", 'C'}, {"DATA", 'D'}, {"MINT", 'M'}, {"MPIE", 'M'}},
          {{QByteArray("Roma"), QByteArray("RM"), QByteArray("O"), QByteArray("P"), QByteArray("T"), QByteArray("I"),
            QByteArray("L"), std::monostate(), std::monostate(), std::monostate()}});
    Convert();
    EXPECT_EQ(Rows("SELECT COMUNE, COMMITTENTE, RESPONSABILE, DIRETTORELAVORI, OPERATORE, DATA, RTARIFFA, FTARIFFA, "
                   "VARIAZIONE, VARAPPLICA, INTESTAZIONE FROM Dati"),
              QList<QByteArray>{"Roma|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|"});
    // The header does not move the bar.
    EXPECT_EQ(watch.values.mid(0, 2), (QList<int>{10, 11}));
}

TEST_F(OldFormatTest, AFailureLeavesTheTemplateAsItWasAndNamesTheTable)
{
    const QByteArray before = Dump();
    struct Case {
        const char *name;
        std::function<void()> write;
        QString message;
    };
    const Case cases[] = {
        {"a sub-item whose memo lies past the end",
         [&] {
             Write("F2A000", VociColumns, {Item("A", "1", "testo")});
             Write("F2S000", {{"CATEGORIA", 'C'}, {"ARTICOLO", 'C'}, {"SOTTOART", 'C'}, {"DESCRIZIOS", 'M'},
                              {"U_M", 'C'}, {"PREZZO", 'N'}},
                   {{QByteArray("A"), QByteArray("1"), QByteArray("a"), 4242.0, QByteArray("m"), 1.0}});
         },
         "Impossibile convertire la tabella F2S000.DBF del prezzario.\n"
         "Errore del database F2S000.DBF: memo oltre la fine del file nel campo DESCRIZIOS"},
        {"an item table without a field that must be there",
         [&] {
             Write("F2A000", {{"CATEGORIA", 'C'}, {"ARTICOLO", 'C'}, {"DESCRIZIO", 'M'}},
                   {{QByteArray("A"), QByteArray("1"), QByteArray("x")}});
         },
         "Impossibile convertire la tabella F2A000.DBF del prezzario.\n"
         "Errore del database F2A000.DBF: campo RIGA_EDIT mancante"},
        {"two categories of one code",
         [&] {
             Write("F2C000", {{"CATEGORIA", 'C'}, {"DESCRIZIO0", 'C'}},
                   {{QByteArray("A"), QByteArray("uno")}, {QByteArray("A"), QByteArray("due")}});
         },
         "Impossibile convertire la tabella F2C000.DBF del prezzario.\nvalore ripetuto"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        c.write();
        try {
            Convert();
            ADD_FAILURE() << "no error";
        } catch (const AppError &e) {
            EXPECT_TRUE(e.message().startsWith(c.message)) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains("Tariffa.trf")) << e.message().toStdString();
        }
        EXPECT_EQ(Dump(), before);
        EXPECT_TRUE(NoDialogLeft());
        EXPECT_FALSE(book->Db.IsOpen());
    }
}

// A conversion stopped halfway, whoever asks (the opening, "Annulla" or Esc
// on the progress window), ends as stopped with the template as it was, and
// the next conversion runs whole.
TEST_F(OldFormatTest, AConversionStoppedHalfwayLeavesTheTemplateAsItWas)
{
    struct Case {
        const char *name;
        int hostStopsAt; // the opening's pause that asks to stop; 0: none
        std::function<void(TdlgPrinting &)> stop;
    };
    const Case cases[] = {
        {"the opening is asked to stop", 6, nullptr},
        {"Annulla", 0, [](TdlgPrinting &dialog) { dialog.btnAnnulla->click(); }},
        {"Esc on the progress window", 0, [](TdlgPrinting &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
    };
    Records items;
    for (int i = 1; i <= 2000; ++i)
        items.push_back(Item("A", QByteArray::number(i), "Scavo di sbancamento"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Write("F2A000", VociColumns, items);
        const QByteArray before = ReadFile(PriceListDb::TariffaPath(1));
        host.pauses = 0;
        host.stopAt = c.hostStopsAt;
        watch.onValue = [&](TdlgPrinting &dialog, int value) {
            if (value == 15 && c.stop)
                c.stop(dialog);
        };
        EXPECT_THROW(Convert(), Stopped);
        EXPECT_GT(watch.values.last(), 10); // halfway
        EXPECT_LT(watch.values.last(), 25);
        EXPECT_EQ(ReadFile(PriceListDb::TariffaPath(1)), before);
        EXPECT_TRUE(NoDialogLeft());
        EXPECT_FALSE(book->Db.IsOpen());

        host.stopAt = 0;
        watch.onValue = nullptr;
        Convert();
        EXPECT_EQ(Rows("SELECT count(*) FROM Voci"), QList<QByteArray>{"2000"});
    }
}

// Records that all point to one memo of 1 MB, or that hold a byte a field,
// pack into an archive of a few KB and would convert into hundreds of MB:
// the conversion stops past its bound, within the first records whatever
// the table's length, and the template is as it was.
TEST_F(OldFormatTest, AListThatWritesFarMoreThanItsTablesStopsAndLeavesTheTemplate)
{
    struct Case {
        const char *name;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"200 items sharing one memo block of 1 MB",
         [&] { oldtables::SharedMemoItems(200, 1 << 20).Save(old, "F2A000"); }},
        {"1,900,000 records of a byte a field",
         [&] {
             QFile table(old + "/F2A000.DBF");
             ASSERT_TRUE(table.open(QIODevice::WriteOnly));
             table.write(oldtables::BlankRecords(1'900'000, 1));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Refusal refusal = RefusedConversion(c.write);
        EXPECT_TRUE(refusal.message.startsWith("Impossibile convertire la tabella F2A000.DBF del prezzario.\n"
                                               "La conversione si è fermata: i dati convertiti superano 16 MB"))
            << refusal.message.toStdString();
        RecordProperty(c.name, int(refusal.ms));
        // Stopped within the first few hundredths of the table.
        ASSERT_FALSE(watch.values.isEmpty());
        EXPECT_LE(watch.values.last(), 11);
    }
}

// A description larger than a chapter may show is refused before it is
// read, however few records point to it: by the length its memo block
// tells, or by the length of its UTF-8, which the table's code page may
// make three times as long.
TEST_F(OldFormatTest, ADescriptionLargerThanAChapterIsRefusedBeforeItIsConverted)
{
    const qint64 cap = MaxChapterTextBytes;
    const struct {
        const char *name;
        qint64 bytes;
        char fill;
        const char *size;
    } cases[] = {
        {"three items pointing to a memo of 128 MB and a byte", cap + 1, '\0', "129 MB"},
        {"a memo of 45 MB of euro signs, 135 MB as UTF-8", 45 << 20, '\x80', "135 MB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Refusal refusal =
            RefusedConversion([&] { ASSERT_TRUE(oldtables::LongMemoItems(old, 3, c.bytes, c.fill)); });
        EXPECT_EQ(refusal.message, QStringLiteral("Impossibile convertire la tabella F2A000.DBF del prezzario.\n"
                                                  "Una descrizione del prezzario è di %1, più di quanto il programma "
                                                  "possa mostrare in un capitolo (al massimo 128 MB).")
                                       .arg(c.size));
    }
}

// Blank records of a few bytes by the million, packed into an archive of
// a few MB: an items table of more records than the book can hold is
// refused when it is opened, before any of them is converted; a header
// table of a million records counts only the one it converts as read, and
// does not let the items table after it write a hundred times its size.
TEST_F(OldFormatTest, BlankRecordsByTheMillionAreRefusedOrStopped)
{
    struct Case {
        const char *name;
        std::function<void()> write;
        QString message;
    };
    const auto save = [&](const QString &name, const QByteArray &bytes) {
        QFile table(old + "/" + name);
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        table.write(bytes);
    };
    const Case cases[] = {
        {"2,000,001 items of 36 bytes", [&] { save("F2A000.DBF", oldtables::BlankRecords(2'000'001, 5)); },
         "Il prezzario ha 2.000.001 righe di voci e sottovoci, più di quante il programma possa leggerne (al massimo "
         "2.000.000)."},
        {"a header of a million records before a million items of 8 bytes",
         [&] {
             DbfWriter header({{"COMUNE", 'C'}, {"PROVINCIA", 'C'}, {"OPERA", 'C'}, {"PROGETTO", 'C'},
                               {"TECNICO", 'C'}, {"IMPRESA", 'C'}, {"LUOGO", 'C'}, {"DATA", 'D'},
                               {"MINT", 'C', 20}, {"MPIE", 'C', 20}});
             header.AddRecord({QByteArray("Roma"), QByteArray("RM"), QByteArray("O"), QByteArray("P"),
                               QByteArray("T"), QByteArray("I"), QByteArray("L"), std::monostate(),
                               QByteArray("Intestazione"), QByteArray("Piede")});
             save("F2E000.DBF", header.Table(1'000'000));
             save("F2A000.DBF", oldtables::BlankRecords(1'000'000, 1));
         },
         "Impossibile convertire la tabella F2A000.DBF del prezzario.\n"
         "La conversione si è fermata: i dati convertiti superano 16 MB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Refusal refusal = RefusedConversion(c.write);
        EXPECT_TRUE(refusal.message.startsWith(c.message)) << refusal.message.toStdString();
        // Within the first 16 MB written: under a sixth of the items.
        EXPECT_LE(watch.values.value(watch.values.size() - 1, 10), 12);
    }
}

// Every table's header is read before any table is converted: sub-items
// that take the list over the rows the book holds, or an analysis table
// whose header is damaged, refuse the list before a genuine items table
// ahead of them is converted.
TEST_F(OldFormatTest, EveryHeaderIsReadBeforeAnyTableIsConverted)
{
    const auto writeItems = [&] {
        Records items;
        for (int i = 0; i < 1000; ++i)
            items.push_back(Item("A", QByteArray::number(i).constData(), "Scavo"));
        Write("F2A000", VociColumns, items);
    };
    struct Case {
        const char *name;
        std::function<void()> write;
        QString message;
    };
    const Case cases[] = {
        {"1,999,001 blank sub-items after 1,000 items",
         [&] {
             writeItems();
             QFile table(old + "/F2S000.DBF");
             ASSERT_TRUE(table.open(QIODevice::WriteOnly));
             table.write(oldtables::BlankRecords(1'999'001, 1));
         },
         "Il prezzario ha 2.000.001 righe di voci e sottovoci, più di quante il programma possa leggerne (al massimo "
         "2.000.000)."},
        {"an analysis table with a field of no byte",
         [&] {
             writeItems();
             std::vector<DbfColumn> columns = {{"CATEGORIA", 'C'}, {"ARTICOLO", 'C'}};
             columns[1].zeroWidth = true;
             Write("F2V000", columns, {{QByteArray("A"), QByteArray("1")}});
         },
         "Impossibile convertire la tabella F2V000.DBF del prezzario.\n"
         "Errore del database F2V000.DBF: intestazione non valida"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Refusal refusal = RefusedConversion(c.write);
        EXPECT_EQ(refusal.message, c.message);
        // The bar never left the value it is shown with: no item was converted.
        EXPECT_LE(watch.values.value(watch.values.size() - 1, 10), 10) << watch.values.size();
    }
}

// Prices kept in a memo, every record pointing to one block of a price
// and 32 MB of blanks (a few KB packed): each price is read from the first
// bytes of the block, in both memo styles, and the table converts at once
// instead of going through 32 MB for each of its records.
TEST_F(OldFormatTest, APriceInAMemoIsReadFromItsFirstBytes)
{
    for (const DbfMemoStyle style : {DbfMemoStyle::DBase4, DbfMemoStyle::DBase3}) {
        SCOPED_TRACE(style == DbfMemoStyle::DBase4 ? "dBase IV" : "dBase III");
        Reset();
        oldtables::MemoPriceItems(3000, " 12.5", 32 << 20, style).Save(old, "F2A000");
        QElapsedTimer timer;
        timer.start();
        Convert();
        EXPECT_LT(timer.elapsed(), 10000); // a hang guard: it took minutes
        EXPECT_EQ(Rows("SELECT count(*), min(PREZZO), max(PREZZO) FROM Voci"), QList<QByteArray>{"3000|12.5|12.5"});
    }
}

// A field 0 bytes wide holds nothing: the table is damaged, and is refused
// when opened, before any of its records (here 8,000,000 of one byte).
TEST_F(OldFormatTest, ATableWithAFieldOfNoByteIsRefusedAtOnce)
{
    struct Case {
        const char *name;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"every field of no byte",
         [&] {
             QFile table(old + "/F2A000.DBF");
             ASSERT_TRUE(table.open(QIODevice::WriteOnly));
             table.write(oldtables::BlankRecords(8'000'000, 0));
         }},
        {"one field of no byte in a genuine table",
         [&] {
             std::vector<DbfColumn> columns = VociColumns;
             columns[1].zeroWidth = true; // ARTICOLO
             Write("F2A000", columns, {Item("A", "1", "Scavo"), Item("A", "2", "Rinterro")});
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Refusal refusal = RefusedConversion(c.write);
        EXPECT_EQ(refusal.message, "Impossibile convertire la tabella F2A000.DBF del prezzario.\n"
                                   "Errore del database F2A000.DBF: intestazione non valida");
        EXPECT_LT(refusal.ms, 1000); // a hang guard: it reads no record
    }
}

} // namespace
