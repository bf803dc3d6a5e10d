/*
 * Writes the SQLite tables as dBase files. Each Table entry names its output file, gives the query
 * that yields its rows in order, and lists its fields, each an old field name with the column it
 * is read from. ExportDbase goes through Tables in order. For each one, ExportTable buffers every
 * row, picks the final field types, feeds the rows to a DbfWriter and returns a .DBF file, plus a
 * .DBT file when the writer produced memo data. The writer's replacement counts are added up in
 * the caller's counter.
 */
#include "dbaseexport.h"

#include "dbfwriter.h"
#include "sqlite/sqlitedb.h"

#include <QHash>
#include <span>

namespace {

// An old field and the column it is read from. A 'C' field whose texts do
// not fit in 254 characters is written as a memo. A code ('K') is a 'C'
// field written byte for byte: an old chapter code's bytes are its slots.
struct Field {
    // Passed to the writer with the field and matched against the zeroWidth list.
    const char *old;
    // Looked up among the query's upper-cased column names, so it must be written in upper case. A
    // name the query lacks gives an empty value in every row.
    const char *column;
    char type;
};

constexpr char Code = 'K';

struct Table {
    const char *name;
    const char *select;
    std::span<const Field> fields;
    // Appended after fields, so Voci and SottoVoci both end with the same price and share fields.
    std::span<const Field> more = {};
};

constexpr Field Dati[] = {
    {"COMUNE", "COMUNE", 'C'},           {"PROVINCIA", "PROVINCIA", 'C'},
    {"OPERA", "OPERE", 'C'},             {"PROGETTO", "LAVORI", 'C'},
    {"COMMITTENT", "COMMITTENTE", 'C'},  {"RESPONSABI", "RESPONSABILE", 'C'},
    {"TECNICO", "PROGETTISTA", 'C'},     {"DIRETTORE", "DIRETTORELAVORI", 'C'},
    {"IMPRESA", "IMPRESA", 'C'},         {"OPERATORE", "OPERATORE", 'C'},
    {"LUOGO", "LUOGO", 'C'},             {"DATA", "DATA", 'D'},
    {"RTARIFFA", "RTARIFFA", 'C'},       {"FTARIFFA", "FTARIFFA", 'C'},
    {"VARIAZIONE", "VARIAZIONE", 'N'},   {"VARAPPLICA", "VARAPPLICA", 'L'},
    {"MINT", "INTESTAZIONE", 'M'},       {"MPIE", "PIEDIPAGINA", 'M'},
};

constexpr Field Capitoli[] = {
    {"N_ORDINE", "N_ORDINE", Code},
    {"COD_MANU", "COD_MANU", Code},
    {"DES_MANU", "DES_MANU", 'C'},
    {"CORPO", "CORPO", 'L'},
};

constexpr Field Categorie[] = {
    {"CATEGORIA", "CATEGORIA", 'C'}, {"DESCRIZIO0", "DESCRIZIONE", 'C'}, {"MANUFATTO", "MANUFATTO", Code},
    {"CAPITOLO", "CAPITOLO", 'C'},   {"FASE", "FASE", 'N'},
};

// Prices and cost shares of items and sub-items.
constexpr Field Shares[] = {
    {"PREZZO", "PREZZO", 'N'},         {"PREZZOA", "PREZZOA", 'N'},       {"PREZZOB", "PREZZOB", 'N'},
    {"PREZZOE", "PREZZOE", 'N'},       {"PREZZOS", "PREZZOS", 'N'},       {"CAPITOLI", "CAPITOLI", 'C'},
    {"SICUREZZA", "SICUREZZA", 'N'},   {"INCIDENZA", "INCIDENZA", 'N'},   {"IMATERIALI", "IMATERIALI", 'N'},
    {"MATERIALI", "MATERIALI", 'N'},   {"INOLI", "INOLI", 'N'},           {"NOLI", "NOLI", 'N'},
    {"ITRASPORTI", "ITRASPORTI", 'N'}, {"TRASPORTI", "TRASPORTI", 'N'},   {"MANODOPERA", "MANODOPERA", 'N'},
};

constexpr Field Voci[] = {
    {"CATEGORIA", "CATEGORIA", 'C'}, {"ARTICOLO", "ARTICOLO", 'C'}, {"MANUFATTO", "MANUFATTO", Code},
    {"FASE", "FASE", 'N'},           {"RIGA_EDIT", "RIGA_EDIT", 'C'}, {"DESCRIZIO", "DESCRIZIONE", 'M'},
    {"TIPO_ART1", "TIPO_ART", 'L'},  {"U_M", "U_M", 'C'},
};

constexpr Field SottoVoci[] = {
    {"CATEGORIA", "CATEGORIA", 'C'},   {"ARTICOLO", "ARTICOLO", 'C'}, {"SOTTOART", "SOTTOART", 'C'},
    {"FASE", "FASE", 'N'},              {"DESCRIZIOS", "DESCRIZIONE", 'M'}, {"U_M", "U_M", 'C'},
};

constexpr Field Analisi[] = {
    {"CATEGORIA", "CATEGORIA", 'C'},  {"ARTICOLO", "ARTICOLO", 'C'},     {"SOTTOART", "SOTTOART", 'C'},
    {"TIPO_COSTI", "TIPO_COSTI", 'C'}, {"COSTO", "COSTO", 'C'},           {"DESCRIZIOC", "RIGA_EDIT", 'M'},
    {"DESCRIZIO0", "DESCRIZIONE", 'M'}, {"U_M", "U_M", 'C'},              {"UNITA", "UNITA", 'N'},
    {"TEMPI", "TEMPI", 'N'},           {"QUANTITA10", "QUANTITA", 'N'},   {"PREZZO", "PREZZO", 'N'},
    {"SCONTO", "SCONTO", 'N'},         {"APP_SCONTO", "APP_SCONTO", 'L'}, {"IMPORTO10", "IMPORTO", 'N'},
    {"TIPO", "TIPO", 'N'},             {"VMACCHINA", "VMACCHINA", 'N'},   {"TGOMME", "TGOMME", 'N'},
    {"VBOLLI", "VBOLLI", 'N'},         {"PLUSVALORE", "PLUSVALORE", 'N'}, {"ANNI", "ANNI", 'N'},
    {"TASSO", "TASSO", 'N'},           {"RICAMBI", "RICAMBI", 'N'},       {"CONSUMO", "CONSUMO", 'N'},
    {"CONSUMOKWH", "CONSUMOKWH", 'N'}, {"OLIGRASSI", "OLIGRASSI", 'N'},   {"UGOMME", "UGOMME", 'N'},
};

// Rows in the order they were written, pictures left out.
constexpr Table Tables[] = {
    {"F2E000", "SELECT * FROM Dati ORDER BY ID", Dati},
    {"F2M000", "SELECT * FROM Capitoli ORDER BY CHIAVE", Capitoli},
    {"F2C000", "SELECT * FROM Categorie ORDER BY rowid", Categorie},
    {"F2A000",
     "SELECT * FROM Voci WHERE CATEGORIA IS NOT '---' AND coalesce(U_M, '') NOT LIKE 'BANNER%' ORDER BY ID", Voci,
     Shares},
    {"F2S000", "SELECT * FROM SottoVoci WHERE coalesce(U_M, '') NOT LIKE 'BANNER%' ORDER BY ID", SottoVoci, Shares},
    {"F2V000", "SELECT * FROM Analisi ORDER BY ID", Analisi},
};

// A NULL cell is empty whatever the type. A 'D' cell is read as ISO date text, so a malformed date
// gives an invalid QDate. Any other type returns the text bytes.
DbfValue ValueOf(const SqliteStatement &st, int col, char type)
{
    if (st.ColumnIsNull(col))
        return std::monostate();
    switch (type) {
    case 'N': return st.ColumnDouble(col);
    case 'L': return st.ColumnInt(col) != 0;
    case 'D': return QDate::fromString(QString::fromUtf8(st.ColumnText(col)), Qt::ISODate);
    default: return st.ColumnText(col);
    }
}

std::vector<DbaseFile> ExportTable(SqliteDb &db, const Table &table, int &replaced,
                                   const QList<QByteArray> &zeroWidth)
{
    // Read the rows first: a text field too long for 254 characters
    // becomes a memo.
    SqliteStatement st(db, table.select);
    // Keys are upper-cased so that the column names in the tables above match regardless of the
    // database's spelling.
    QHash<QByteArray, int> columns;
    for (int c = 0; c < st.ColumnCount(); ++c)
        columns.insert(st.ColumnName(c).toUpper(), c);
    std::vector<Field> all(table.fields.begin(), table.fields.end());
    all.insert(all.end(), table.more.begin(), table.more.end());
    std::vector<DbfColumn> fields;
    std::vector<int> sources; // each field's column, -1 when the table has none
    for (const Field &f : all) {
        // A Code field goes out as 'C' with the byte-for-byte flag set. The last flag is set only
        // for names listed in zeroWidth.
        fields.push_back({f.old, f.type == Code ? 'C' : f.type, 0, 0, f.type == Code, zeroWidth.contains(f.old)});
        sources.push_back(columns.value(f.column, -1));
    }
    std::vector<std::vector<DbfValue>> rows;
    while (st.Step()) {
        std::vector<DbfValue> row;
        for (size_t f = 0; f < fields.size(); ++f) {
            const int col = sources[f];
            // The type passed may already have become 'M' on an earlier row; ValueOf still returns
            // the text.
            row.push_back(col < 0 ? DbfValue() : ValueOf(st, col, fields[f].type));
            // Length is counted in decoded characters, not bytes: 200 accented letters take 400
            // bytes but stay under 254. Once a field turns into 'M', it stays a memo for all rows.
            if (const auto *text = std::get_if<QByteArray>(&row.back());
                text && fields[f].type == 'C' && QString::fromUtf8(*text).size() > 254)
                fields[f].type = 'M';
        }
        rows.push_back(std::move(row));
    }
    // The writer is built only after every row has been read, because a later row can still turn a
    // field into a memo.
    DbfWriter writer(fields);
    for (const auto &row : rows)
        writer.AddRecord(row);
    std::vector<DbaseFile> files{{QString::fromLatin1(table.name) + QStringLiteral(".DBF"), writer.Table()}};
    // A .DBT file is added only when some field became or was declared a memo and the writer
    // produced memo bytes.
    if (const QByteArray memo = writer.Memo(); !memo.isEmpty())
        files.push_back({QString::fromLatin1(table.name) + QStringLiteral(".DBT"), memo});
    // Adds to the counter rather than setting it, so the caller must start it at zero.
    replaced += writer.Replaced();
    return files;
}

} // namespace

// Files come out in the order of Tables, each .DBT right after its .DBF.
std::vector<DbaseFile> ExportDbase(SqliteDb &db, int &replaced, const QList<QByteArray> &zeroWidth)
{
    std::vector<DbaseFile> files;
    for (const Table &table : Tables) {
        for (DbaseFile &file : ExportTable(db, table, replaced, zeroWidth))
            files.push_back(std::move(file));
    }
    return files;
}
