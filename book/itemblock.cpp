// The item block: the texts that describe the item or sub-item on the
// active page's current row, looked up in the database.

#include "tboock.h"

#include "bookhost.h"
#include "clipunit.h"
#include "dates.h"
#include "fieldtext.h"
#include "files.h"
#include "global.h"
#include "pagegrid.h"
#include "pricefile.h"
#include "tags.h"

#include <QDateTime>

namespace {

// The cost shares of the row ds stands on, as a tagged parameter text; the
// region code comes from the title when the row has none.
QByteArray Parametri(const Sqlite3Dataset &ds, QByteArrayView title)
{
    QByteArray p = PutParametri({}, "CAPITOLI", ExtractCapitoloFromFileTariffa(title, FieldText(ds, "CAPITOLI")));
    p = PutParametri(p, "SICUREZZA", FieldInteger(ds, "SICUREZZA"));
    p = PutParametri(p, "INCIDENZA", FieldNumber(ds, "INCIDENZA"));
    p = PutParametri(p, "IMATERIALI", FieldNumber(ds, "IMATERIALI"));
    p = PutParametri(p, "INOLI", FieldNumber(ds, "INOLI"));
    p = PutParametri(p, "ITRASPORTI", FieldNumber(ds, "ITRASPORTI"));
    return PutParametri(p, "MO", FieldNumber(ds, "MANODOPERA"));
}

// One cost-analysis line of the row ds stands on; Key is the item's key
// joined without its trailing blanks.
TextRow AnalisiRow(const Sqlite3Dataset &ds, const QByteArray &Key)
{
    TextRow row{Key};
    for (const char *name : {"TIPO_COSTI", "COSTO", "RIGA_EDIT", "DESCRIZIONE", "U_M"})
        row.append(FieldText(ds, name));
    row.append(FieldInteger(ds, "UNITA"));
    for (const char *name : {"TEMPI", "QUANTITA", "PREZZO", "SCONTO"})
        row.append(FieldNumber(ds, name));
    row.append(FieldText(ds, "APP_SCONTO"));
    row.append(FieldNumber(ds, "IMPORTO"));
    row.append(FieldInteger(ds, "TIPO"));
    for (const char *name : {"VMACCHINA", "TGOMME", "VBOLLI", "PLUSVALORE", "ANNI", "TASSO", "RICAMBI", "CONSUMO",
                             "CONSUMOKWH", "OLIGRASSI", "UGOMME"})
        row.append(FieldNumber(ds, name));
    return row;
}

// The cost-analysis lines of an item or sub-item: the Analisi rows from
// the first whose key matches on, trailing blanks aside.
TextTable AnalisiLines(Sqlite3Dataset &ds, const QList<QByteArray> &key)
{
    const QByteArray joined = RTrim(key[0]) + RTrim(key[1]) + RTrim(key[2]);
    TextTable lines;
    if (!UfcLocate(ds, "CATEGORIA;ARTICOLO;SOTTOART", key, false))
        return lines;
    const int fields[] = {ds.FieldNo("CATEGORIA"), ds.FieldNo("ARTICOLO"), ds.FieldNo("SOTTOART")};
    auto matches = [&] {
        for (int j = 0; j < 3; ++j)
            if (RTrim(ds.View(fields[j])) != RTrim(key[j]))
                return false;
        return true;
    };
    for (; !ds.Eof() && matches(); ds.Next())
        lines.append(AnalisiRow(ds, joined));
    return lines;
}

void ClearBlock()
{
    aBlocco.clear();
    aBloccoAnalisi.clear();
    aTaglia.clear();
}

// The current moment as the program keeps dates.
TDateTime CurrentDateTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    return EncodeDate(uint16_t(today.year()), uint16_t(today.month()), uint16_t(today.day())) +
           now.time().msecsSinceStartOfDay() / double(MSecsPerDay);
}

} // namespace

bool TBoock::SelectVoce()
{
    PageGrid *grid = ActiveGrid();
    const int row = grid->Row();
    // Only item and sub-item rows describe an item; any other row empties
    // the block.
    if (row < 1 || row >= grid->RowCount() || grid->Cell(BookCell::Tipo, row) != "0") {
        ClearBlock();
        return false;
    }
    QByteArray categoria = grid->Cell(BookCell::Categoria, row);
    // A row split between pages has its part in place of its category in
    // the grid; the book row it shows still has the category.
    const int bookRow = grid->RowLines(row).bookRow;
    if (categoria.startsWith("VOCEPART") && bookRow >= 0 && bookRow < BookRows.size())
        categoria = BookRows[bookRow][BookCell::Categoria];
    return UfcSearchVoce(categoria, grid->Cell(BookCell::Articolo, row), grid->Cell(BookCell::Sottoart, row));
}

bool TBoock::UfcSearchVoce(const QByteArray &cCategoria, const QByteArray &cArticolo, const QByteArray &cSottoArt)
{
    // Whatever happens, the block never describes another item than the one
    // asked for: it stays empty until the item is found and read whole.
    ClearBlock();

    Sqlite3Dataset &voci = Db.TbF2A;
    Sqlite3Dataset &sottoVoci = Db.TbF2S;
    if (!voci.Active())
        return false;
    // A row split between pages has its part in place of its category: the
    // item, and its sub-item, are found by the article alone, the first of
    // that article.
    const bool split = cCategoria.startsWith("VOCEPART");
    QByteArray fields = split ? "ARTICOLO" : "CATEGORIA;ARTICOLO";
    QList<QByteArray> key = split ? QList<QByteArray>{cArticolo} : QList<QByteArray>{cCategoria, cArticolo};
    if (!voci.Locate(fields, key))
        return false;

    const QByteArray title = Host().TitleText().toUtf8();
    QByteArray sottoArt, desSottoArt, um, prezzo, parametri;
    if (voci.AsBoolean(voci.FieldNo("TIPO_ART"))) {
        // Without a sub-item code, the item's first sub-item.
        if (!Empty(cSottoArt)) {
            key.append(cSottoArt);
            fields += ";SOTTOART";
        }
        if (!sottoVoci.Locate(fields, key))
            return false;
        sottoArt = FieldText(sottoVoci, "SOTTOART");
        desSottoArt = FieldText(sottoVoci, "DESCRIZIONE");
        um = FieldText(sottoVoci, "U_M");
        prezzo = FieldNumber(sottoVoci, "PREZZO");
        parametri = Parametri(sottoVoci, title);
    } else {
        um = FieldText(voci, "U_M");
        prezzo = FieldNumber(voci, "PREZZO");
        parametri = Parametri(voci, title);
    }

    TextRow block(33);
    block[0] = FieldText(voci, "CATEGORIA");
    block[1] = FieldText(voci, "ARTICOLO");
    block[2] = sottoArt;
    block[4] = DToC(CurrentDateTime());
    for (int i : {5, 16, 19, 20, 22, 23, 30})
        block[i] = "0";
    block[18] = prezzo;
    block[24] = FieldText(voci, "RIGA_EDIT");
    block[25] = FieldText(voci, "DESCRIZIONE");
    block[26] = desSottoArt;
    block[27] = um;
    block[28] = GetParametri(parametri, "INCIDENZA", "0");
    block[29] = GetParametri(parametri, "MO", "0");
    block[32] = parametri;

    // The analysis of what the block describes: for an item shown without a
    // sub-item code, that of the sub-item taken.
    TextTable analisi = AnalisiLines(Db.TbF2V, {block[0], block[1], block[2]});

    aBlocco = {block};
    aBloccoAnalisi = std::move(analisi);
    nLastCopy = CurrentDateTime();
    return true;
}
