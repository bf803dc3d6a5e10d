// Requests from a caller that holds an item key in aTmpVoce: read the item
// or sub-item of that key into the row, or find the item's current code by
// its price.

#include "tboock.h"

#include "clipunit.h"
#include "extend.h"
#include "fieldtext.h"
#include "files.h"
#include "floattext.h"
#include "numbers.h"

namespace {

// What the read request takes from an item's or a sub-item's row.
struct ItemValues {
    QByteArray prezzo, descrizione, capitoli, sicurezza;
    QByteArray shares[5]; // INCIDENZA, IMATERIALI, INOLI, ITRASPORTI, MANODOPERA
};

ItemValues ValuesOf(const Sqlite3Dataset &ds)
{
    ItemValues v;
    v.prezzo = FieldNumber(ds, "PREZZO");
    v.descrizione = FieldText(ds, "DESCRIZIONE");
    v.capitoli = FieldText(ds, "CAPITOLI");
    v.sicurezza = FieldInteger(ds, "SICUREZZA");
    int i = 0;
    for (const char *name : {"INCIDENZA", "IMATERIALI", "INOLI", "ITRASPORTI", "MANODOPERA"})
        v.shares[i++] = FieldNumber(ds, name);
    return v;
}

} // namespace

void TBoock::ReadVoce()
{
    const QByteArray categoria = aTmpVoce[0], articolo = aTmpVoce[12], sottoArt = aTmpVoce[13];
    bool found = UfcLocate(Db.TbF2A, "CATEGORIA;ARTICOLO", {categoria, articolo}, false);
    ItemValues values, item;
    if (found)
        values = item = ValuesOf(Db.TbF2A);
    QByteArray subDescription;
    if (found && !Empty(sottoArt)) {
        found = UfcLocate(Db.TbF2S, "CATEGORIA;ARTICOLO;SOTTOART", {categoria, articolo, sottoArt}, false);
        if (found) {
            values = ValuesOf(Db.TbF2S);
            subDescription = values.descrizione;
        }
    }
    if (!found) {
        aTmpVoce[0].clear();
        aTmpVoce[12].clear();
        aTmpVoce[13].clear();
        return;
    }
    for (int i : {1, 4, 10, 11, 19, 24, 25, 26, 28, 29, 30, 31, 32})
        aTmpVoce[i] = "0";
    for (int i : {2, 14, 15, 16, 17, 20, 22})
        aTmpVoce[i].clear();
    aTmpVoce[3] = values.prezzo;
    for (int i = 0; i < 5; ++i)
        aTmpVoce[5 + i] = values.shares[i];
    aTmpVoce[18] = values.sicurezza;
    aTmpVoce[21] = item.descrizione;
    aTmpVoce[23] = subDescription;
    aTmpVoce[27] = values.capitoli;
}

void TBoock::RecodeVoci()
{
    const QByteArray articolo = aTmpVoce[12];
    double prezzo = 0;
    if (!StrToFloatStrict(aTmpVoce[3], prezzo, ','))
        NotANumber(aTmpVoce[3]);

    // An item without sub-items of that price whose article begins the
    // key's article; otherwise a sub-item of that price. The third column
    // holds the item's sub-item flag or the sub-item's code. The item block
    // is filled with the very row found, by its stored category, article
    // and code: another category may have an item of the same article.
    const auto recode = [&](SqlQuery &query, bool subItems) {
        query.ParamFloat("nPrezzo", prezzo);
        query.Open(Db.SQL3CTariffa);
        bool found = false;
        for (query.First(); !query.Eof() && !found; query.Next()) {
            const QByteArray stored = subItems ? query.Value(2) : QByteArray();
            const QByteArray c = Trim(query.Value(0)), a = Trim(query.Value(1)), s = Trim(stored);
            if (articolo.startsWith(a) && (subItems || query.AsInteger(2) == 0) &&
                UfcSearchVoce(query.Value(0), query.Value(1), stored)) {
                aTmpVoce[0] = c;
                aTmpVoce[12] = a;
                aTmpVoce[13] = s;
                found = true;
            }
        }
        query.Close();
        return found;
    };
    if (!recode(Db.SQLF2APrezzo, false))
        recode(Db.SQLF2SPrezzo, true);
}
