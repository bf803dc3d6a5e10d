/*
 * Holds the statements that create the six price-list tables, writes an empty template database
 * from them, and checks an opened database's schema against what the book reads. CheckTables works
 * in three passes: each name must be a real table, Voci and SottoVoci must have usable row
 * numbers, and each ReadColumns entry must exist with a declared type that reads as its kind. Each
 * failure goes through the database's Raise with a message naming the table or column.
 */
#include "pricelistschema.h"

#include "apperror.h"
#include "sqlite/dataset.h"
#include "sqlite/sqlitedb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace PriceListSchema {

// Of Capitoli, only CHIAVE (as a number), DES_MANU (as text) and CORPO (as a flag) are checked
// when a file is opened.
const char *const Capitoli =
    "CREATE TABLE Capitoli ("
    "CHIAVE INTEGER PRIMARY KEY, N_ORDINE VARCHAR(4), COD_MANU VARCHAR(9), "
    "DES_MANU VARCHAR(255), CORPO BOOL_INT)";

// Only Voci's ID is AUTOINCREMENT, so SQLite never reuses the row number of a deleted item.
const char *const Voci =
    "CREATE TABLE Voci ("
    "ID INTEGER PRIMARY KEY AUTOINCREMENT, SELEZIONE BOOL_INT, CATEGORIA VARCHAR(8), "
    "ARTICOLO VARCHAR(20) NOT NULL, MANUFATTO VARCHAR(9), FASE WORD, RIGA_EDIT VARCHAR(255), "
    "DESCRIZIONE TEXT, TIPO_ART BOOL_INT, U_M VARCHAR(7), PREZZO FLOAT, PREZZOA FLOAT, "
    "PREZZOB FLOAT, PREZZOE FLOAT, PREZZOS FLOAT, CAPITOLI VARCHAR(8), SICUREZZA WORD, "
    "INCIDENZA FLOAT, IMATERIALI FLOAT, MATERIALI FLOAT, INOLI FLOAT, NOLI FLOAT, "
    "ITRASPORTI FLOAT, TRASPORTI FLOAT, MANODOPERA FLOAT, BANNER BLOB)";

const char *const SottoVoci =
    "CREATE TABLE SottoVoci ("
    "ID INTEGER PRIMARY KEY, SELEZIONE BOOL_INT, CATEGORIA VARCHAR(8), ARTICOLO VARCHAR(20), "
    "SOTTOART VARCHAR(3), MANUFATTO VARCHAR(3), FASE WORD, RIGA_EDIT VARCHAR(255), "
    "DESCRIZIONE TEXT, U_M VARCHAR(7), PREZZO FLOAT, PREZZOA FLOAT, PREZZOB FLOAT, "
    "PREZZOE FLOAT, PREZZOS FLOAT, CAPITOLI VARCHAR(8), SICUREZZA WORD, INCIDENZA FLOAT, "
    "IMATERIALI FLOAT, MATERIALI FLOAT, INOLI FLOAT, NOLI FLOAT, ITRASPORTI FLOAT, "
    "TRASPORTI FLOAT, MANODOPERA FLOAT, BANNER BLOB)";

const char *const Analisi =
    "CREATE TABLE Analisi ("
    "ID INTEGER PRIMARY KEY, CATEGORIA VARCHAR(8), ARTICOLO VARCHAR(20), SOTTOART VARCHAR(3), "
    "TIPO_COSTI VARCHAR(2), COSTO VARCHAR(20), RIGA_EDIT VARCHAR(254), DESCRIZIONE TEXT, "
    "U_M VARCHAR(7), UNITA INTEGER, TEMPI FLOAT, QUANTITA FLOAT, PREZZO FLOAT, SCONTO FLOAT, "
    "APP_SCONTO BOOL_INT, IMPORTO FLOAT, TIPO INTEGER, VMACCHINA FLOAT, TGOMME FLOAT, "
    "VBOLLI FLOAT, PLUSVALORE FLOAT, ANNI FLOAT, TASSO FLOAT, RICAMBI FLOAT, CONSUMO FLOAT, "
    "CONSUMOKWH FLOAT, OLIGRASSI FLOAT, UGOMME FLOAT)";

// Categorie is keyed by its CATEGORIA text, the only table here whose primary key is not an
// integer row number.
const char *const Categorie =
    "CREATE TABLE Categorie ("
    "CATEGORIA VARCHAR(8) PRIMARY KEY, DESCRIZIONE VARCHAR(255), MANUFATTO VARCHAR(9), "
    "CAPITOLO VARCHAR(8), FASE INTEGER)";

const char *const Dati =
    "CREATE TABLE Dati ("
    "ID INTEGER PRIMARY KEY, COMUNE VARCHAR(255), PROVINCIA VARCHAR(255), OPERE VARCHAR(255), "
    "LAVORI VARCHAR(255), COMMITTENTE VARCHAR(255), RESPONSABILE VARCHAR(255), "
    "PROGETTISTA VARCHAR(255), DIRETTORELAVORI VARCHAR(255), COLLAUDATORE VARCHAR(255), "
    "GEOLOGO VARCHAR(255), IMPRESA VARCHAR(255), OPERATORE VARCHAR(255), LUOGO VARCHAR(255), "
    "DATA DATE, RTARIFFA VARCHAR(255), FTARIFFA VARCHAR(255), VARIAZIONE FLOAT, "
    "VARAPPLICA BOOL_INT, NOTE TEXT, FIRMA1 TEXT, FIRMA2 TEXT, FIRMA3 TEXT, "
    "INTESTAZIONE TEXT, PIEDIPAGINA TEXT, LOGOMODELLI TEXT)";

// The tables are created in the same order as TableNames, Dati first.
void CreateTables(SqliteDb &db)
{
    for (const char *ddl : {Dati, Capitoli, Categorie, Voci, SottoVoci, Analisi})
        db.Exec(ddl);
}

void WriteTemplate(const QString &path)
{
    // The database is built under a .part name and renamed to path only once all six tables exist,
    // so path never holds a partly built database.
    const QString part = path + QStringLiteral(".part");
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A .part left from before is removed first, so the build starts from no file.
    QFile::remove(part);
    try {
        SqliteDb db;
        db.Create(part);
        CreateTables(db);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    // QFile::rename does not overwrite an existing file, so the old template is removed first.
    QFile::remove(path);
    // If the rename fails, the part file is removed too and AppError names the path.
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        throw AppError(QStringLiteral("Impossibile scrivere %1").arg(path));
    }
}

namespace {

// How the program reads a column: as text, as a number, as a flag, as any
// value that reads as text or number, or as a picture (any declared type).
enum class ColumnKind { Text, Number, Flag, Value, Picture };
using enum ColumnKind;

// One column the book reads and the kind it reads it as; ReadColumns lists these.
struct ReadColumn {
    const char *table;
    const char *column;
    ColumnKind kind;
};

// Every column read, with the kind it is read as; the primary keys and the
// columns the tables are ordered by are among them.
constexpr ReadColumn ReadColumns[] = {
    {"Dati", "ID", Value},
    {"Categorie", "CATEGORIA", Value},
    {"Capitoli", "CHIAVE", Number},
    {"Capitoli", "DES_MANU", Text},
    {"Capitoli", "CORPO", Flag},
    {"Voci", "ID", Number},
    {"Voci", "CATEGORIA", Text},
    {"Voci", "ARTICOLO", Text},
    {"Voci", "MANUFATTO", Text},
    {"Voci", "RIGA_EDIT", Text},
    {"Voci", "DESCRIZIONE", Text},
    {"Voci", "TIPO_ART", Flag},
    {"Voci", "U_M", Text},
    {"Voci", "PREZZO", Number},
    {"Voci", "CAPITOLI", Text},
    {"Voci", "SICUREZZA", Number},
    {"Voci", "INCIDENZA", Number},
    {"Voci", "IMATERIALI", Number},
    {"Voci", "INOLI", Number},
    {"Voci", "ITRASPORTI", Number},
    {"Voci", "MANODOPERA", Number},
    {"Voci", "BANNER", Picture},
    {"SottoVoci", "ID", Number},
    {"SottoVoci", "CATEGORIA", Text},
    {"SottoVoci", "ARTICOLO", Text},
    {"SottoVoci", "SOTTOART", Text},
    {"SottoVoci", "DESCRIZIONE", Text},
    {"SottoVoci", "U_M", Text},
    {"SottoVoci", "PREZZO", Number},
    {"SottoVoci", "CAPITOLI", Text},
    {"SottoVoci", "SICUREZZA", Number},
    {"SottoVoci", "INCIDENZA", Number},
    {"SottoVoci", "IMATERIALI", Number},
    {"SottoVoci", "INOLI", Number},
    {"SottoVoci", "ITRASPORTI", Number},
    {"SottoVoci", "MANODOPERA", Number},
    {"SottoVoci", "BANNER", Picture},
    // Analisi's declared types are not fixed: its values only need to read.
    {"Analisi", "ID", Value},
    {"Analisi", "CATEGORIA", Value},
    {"Analisi", "ARTICOLO", Value},
    {"Analisi", "SOTTOART", Value},
    {"Analisi", "TIPO_COSTI", Value},
    {"Analisi", "COSTO", Value},
    {"Analisi", "RIGA_EDIT", Value},
    {"Analisi", "DESCRIZIONE", Value},
    {"Analisi", "U_M", Value},
    {"Analisi", "UNITA", Value},
    {"Analisi", "TEMPI", Value},
    {"Analisi", "QUANTITA", Value},
    {"Analisi", "PREZZO", Value},
    {"Analisi", "SCONTO", Value},
    {"Analisi", "APP_SCONTO", Value},
    {"Analisi", "IMPORTO", Value},
    {"Analisi", "TIPO", Value},
    {"Analisi", "VMACCHINA", Value},
    {"Analisi", "TGOMME", Value},
    {"Analisi", "VBOLLI", Value},
    {"Analisi", "PLUSVALORE", Value},
    {"Analisi", "ANNI", Value},
    {"Analisi", "TASSO", Value},
    {"Analisi", "RICAMBI", Value},
    {"Analisi", "CONSUMO", Value},
    {"Analisi", "CONSUMOKWH", Value},
    {"Analisi", "OLIGRASSI", Value},
    {"Analisi", "UGOMME", Value},
};

// True when a column declared so reads as the kind asked. A text read from
// a column of numbers would lose its leading zeros ("001" becomes 1).
bool ReadsAs(const QByteArray &declared, ColumnKind kind)
{
    using Kind = Sqlite3Dataset::Kind;
    // A picture column is accepted whatever its declared type, a blob included.
    if (kind == Picture)
        return true;
    // Every other kind rejects a column declared as a blob before KindOfType is asked.
    if (Sqlite3Dataset::IsBlobType(declared))
        return false;
    const Kind read = Sqlite3Dataset::KindOfType(declared);
    // A flag may also be declared as an integer, and a number as an integer, word or float; text
    // is accepted only as text, and Value accepts any type that is not a blob.
    switch (kind) {
    case Text:
        return read == Kind::Text;
    case Number:
        return read == Kind::Integer || read == Kind::Word || read == Kind::Float;
    case Flag:
        return read == Kind::Flag || read == Kind::Integer;
    default:
        return true;
    }
}

QString Name(const char *text)
{
    return QString::fromLatin1(text);
}

// The tables whose rows the book reads by their row numbers (the order of
// the items and sub-items, a chapter's rows, the sponsor pictures).
constexpr const char *NumberedTables[] = {"Voci", "SottoVoci"};

// A table read by its row numbers must have them, and no column of its own
// may take their name: SQLite would read that column in their place, and
// the book would take its values, which need be neither whole nor unique,
// for the rows' numbers.
void CheckRowNumbers(SqliteDb &db, const char *table)
{
    SqliteStatement numbered(db, "SELECT NOT wr FROM pragma_table_list WHERE schema = 'main' AND name = ?1 "
                                 "COLLATE NOCASE");
    numbered.BindText(1, table);
    if (!numbered.Step() || !numbered.ColumnInt(0))
        db.Raise(QStringLiteral("la tabella %1 non ha i numeri di riga").arg(Name(table)));
    // Hidden and generated columns too.
    SqliteStatement named(db, "SELECT name FROM pragma_table_xinfo(?1) "
                              "WHERE name COLLATE NOCASE IN ('rowid', 'oid', '_rowid_')");
    // Any of the three names, in any case, is caught, and the first one returned is named in the
    // error.
    named.BindText(1, table);
    if (named.Step())
        db.Raise(QStringLiteral("la colonna %1.%2 nasconde i numeri di riga")
                     .arg(Name(table), QString::fromUtf8(named.ColumnText(0))));
}

} // namespace

// Tables are checked first, then row numbers, then columns, so a missing table is reported before
// any of its columns.
void CheckTables(SqliteDb &db)
{
    // The names are matched without regard to case, as SQLite matches table names, so a table
    // stored as "voci" counts as Voci.
    SqliteStatement kind(db, "SELECT type, sql FROM sqlite_master WHERE name = ?1 COLLATE NOCASE "
                             "AND type IN ('table', 'view')");
    for (const char *table : TableNames) {
        kind.Reset();
        kind.BindText(1, table);
        if (!kind.Step())
            db.Raise(QStringLiteral("manca la tabella %1").arg(Name(table)));
        // A virtual table is stored with type 'table', so its CREATE text is also checked for
        // CREATE VIRTUAL.
        if (kind.ColumnView(0) != "table" || kind.ColumnText(1).trimmed().toUpper().startsWith("CREATE VIRTUAL"))
            db.Raise(QStringLiteral("%1 non è una tabella").arg(Name(table)));
    }
    // Row numbers are checked only after the first pass has shown both tables to be real tables.
    for (const char *table : NumberedTables)
        CheckRowNumbers(db, table);
    SqliteStatement column(db, "SELECT type FROM pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE");
    for (const ReadColumn &read : ReadColumns) {
        column.Reset();
        column.BindText(1, read.table);
        column.BindText(2, read.column);
        // A column missing from its table gives no row. A missing table cannot reach this point,
        // because the first pass has already raised.
        if (!column.Step())
            db.Raise(QStringLiteral("manca la colonna %1.%2").arg(Name(read.table), Name(read.column)));
        // The declared type goes into the message as it is, and is empty when the column was
        // declared without a type.
        if (!ReadsAs(column.ColumnText(0), read.kind))
            db.Raise(QStringLiteral("la colonna %1.%2 è dichiarata %3")
                         .arg(Name(read.table), Name(read.column), QString::fromUtf8(column.ColumnText(0))));
    }
}

} // namespace PriceListSchema
