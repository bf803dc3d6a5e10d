#include "updatetrf.h"

#include "clipunit.h"
#include "numbers.h"
#include "pricelistdb.h"
#include "pricelistschema.h"

#include <vector>

namespace {

constexpr int OldSlotsPerLevel = 190;
constexpr int OldRows = 3 * OldSlotsPerLevel;

struct Title {
    bool present = false; // a row of the old table gave this slot its title
    QByteArray text;
    bool corpo = false;
};

bool AllDigits(QByteArrayView code)
{
    if (code.isEmpty())
        return false;
    for (char c : code) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// True when every item that has a chapter code has one made of digits.
bool VociInDigitCodes(Sqlite3Dataset &voci, const std::function<void()> &step)
{
    const int manufatto = voci.FieldNo("MANUFATTO");
    bool any = false;
    for (int r = 0; r < voci.RecordCount(); ++r) {
        step();
        const QByteArray code = Trim(voci.ViewAt(r, manufatto));
        if (code.isEmpty())
            continue;
        if (!AllDigits(code))
            return false;
        any = true;
    }
    return any;
}

// Sets the numbering columns of the row being edited for a level and slot.
void Number(Sqlite3Dataset &capitoli, int level, int slot)
{
    capitoli.SetString(capitoli.FieldNo("N_ORDINE"),
                       StrZero((level - 1) * PriceListSchema::SlotsPerLevel + slot, 4));
    capitoli.SetString(capitoli.FieldNo("COD_MANU"), Space(3 * (level - 1)) + StrZero(slot, 3));
}

void FillEmptyCapitoli(Sqlite3Dataset &capitoli)
{
    for (int level = 1; level <= 3; ++level) {
        for (int slot = 1; slot <= PriceListSchema::SlotsPerLevel; ++slot) {
            capitoli.Append();
            Number(capitoli, level, slot);
            capitoli.Post();
        }
    }
    capitoli.ApplyUpdates();
    capitoli.First();
}

// The title that each row of the current layout will hold, indexed by the
// new row (0 to 2,996). An old list moves the titles of its first 570 rows
// from 190 slots a level to the same slot of the same level; any other
// keeps them in place.
std::vector<Title> NewTitles(Sqlite3Dataset &capitoli, bool oldLayout)
{
    const int desManu = capitoli.FieldNo("DES_MANU");
    const int corpo = capitoli.FieldNo("CORPO");
    std::vector<Title> titles(PriceListSchema::CapitoliRows);
    auto titleOf = [&](int row) {
        int64_t flag = 0;
        const bool set = StrToInt64Strict(capitoli.ViewAt(row, corpo), flag) && flag != 0;
        return Title{true, capitoli.ViewAt(row, desManu).toByteArray(), set};
    };
    const int rows = capitoli.RecordCount();
    for (int r = 0; r < rows && r < PriceListSchema::CapitoliRows; ++r) {
        if (!oldLayout) {
            titles[size_t(r)] = titleOf(r);
        } else if (r < OldRows) {
            const int level = r / OldSlotsPerLevel;
            const int slot = r % OldSlotsPerLevel;
            titles[size_t(level * PriceListSchema::SlotsPerLevel + slot)] = titleOf(r);
        }
    }
    return titles;
}

void RelayCapitoli(Sqlite3Dataset &capitoli, const std::vector<Title> &titles)
{
    const int desManu = capitoli.FieldNo("DES_MANU");
    const int corpo = capitoli.FieldNo("CORPO");
    capitoli.First();
    for (int level = 1; level <= 3; ++level) {
        for (int slot = 1; slot <= PriceListSchema::SlotsPerLevel; ++slot) {
            if (capitoli.Eof())
                capitoli.Append();
            else
                capitoli.Edit();
            Number(capitoli, level, slot);
            const Title &title = titles[size_t((level - 1) * PriceListSchema::SlotsPerLevel + slot - 1)];
            capitoli.SetString(desManu, title.text);
            if (title.present)
                capitoli.SetBoolean(corpo, title.corpo);
            else
                capitoli.SetNull(corpo);
            capitoli.Post();
            capitoli.Next();
        }
    }
    capitoli.ApplyUpdates();
    capitoli.First();
}

// An old chapter code holds one character per level, its code minus 64
// being the slot; a code made of digits is already current and stays.
// Rows whose code has another length take the code of the row before.
void RecodeVoci(Sqlite3Dataset &voci, const std::function<void()> &step)
{
    const int manufatto = voci.FieldNo("MANUFATTO");
    const int selezione = voci.FieldNo("SELEZIONE");
    QByteArray running;
    for (voci.First(); !voci.Eof(); voci.Next()) {
        step();
        const QByteArray code = Trim(voci.View(manufatto));
        if (AllDigits(code)) {
            running = code;
        } else if (code.size() >= 1 && code.size() <= 3) {
            running.clear();
            for (char c : code)
                running += StrZero(Asc(QByteArrayView(&c, 1)) - 64, 3);
        }
        voci.Edit();
        voci.SetBoolean(selezione, false);
        voci.SetString(manufatto, running);
        voci.Post();
    }
    voci.ApplyUpdates(step);
    voci.First();
}

// Renames a table, creates it anew from the current declaration and copies
// every row back with the same values.
void RebuildTable(SqliteDb &db, const char *table, const char *ddl, const char *columns)
{
    const QByteArray name(table);
    db.Exec("ALTER TABLE " + name + " RENAME TO " + name + "_old");
    db.Exec(ddl);
    db.Exec("INSERT INTO " + name + " (" + columns + ") SELECT " + columns + " FROM " + name + "_old");
    db.Exec("DROP TABLE " + name + "_old");
}

constexpr const char *CapitoliColumns = "CHIAVE,N_ORDINE,COD_MANU,DES_MANU,CORPO";
constexpr const char *VociColumns =
    "ID,SELEZIONE,CATEGORIA,ARTICOLO,MANUFATTO,FASE,RIGA_EDIT,DESCRIZIONE,TIPO_ART,U_M,PREZZO,"
    "PREZZOA,PREZZOB,PREZZOE,PREZZOS,CAPITOLI,SICUREZZA,INCIDENZA,IMATERIALI,MATERIALI,INOLI,NOLI,"
    "ITRASPORTI,TRASPORTI,MANODOPERA,BANNER";

void Rebuild(PriceListDb &db, const std::function<void()> &step)
{
    SqliteDb &conn = db.SQL3CTariffa;
    // Items coded by letters are of the old layout, whatever the length of
    // Capitoli: its first 570 rows hold their titles.
    const bool oldLayout = !VociInDigitCodes(db.TbF2A, step);
    const std::vector<Title> titles = NewTitles(db.TbF2M, oldLayout);

    SqliteTransaction tx(conn);
    db.TbF2M.Close();
    RebuildTable(conn, "Capitoli", PriceListSchema::Capitoli, CapitoliColumns);
    db.TbF2A.Close();
    RebuildTable(conn, "Voci", PriceListSchema::Voci, VociColumns);

    db.TbF2M.Open(conn);
    RelayCapitoli(db.TbF2M, titles);
    db.TbF2A.Open(conn);
    RecodeVoci(db.TbF2A, step);
    tx.Commit();
}

} // namespace

void UpdateTrf(PriceListDb &db, const std::function<void()> &step)
{
    const int rows = db.TbF2M.RecordCount();
    if (rows >= PriceListSchema::CapitoliRows)
        return;
    if (rows == 0) {
        FillEmptyCapitoli(db.TbF2M);
        return;
    }
    SqliteDb &conn = db.SQL3CTariffa;
    conn.Exec("PRAGMA foreign_keys=off");
    try {
        Rebuild(db, step);
    } catch (...) {
        // The transaction has rolled back: read the tables again as they
        // are, without letting a second failure hide the first.
        try {
            conn.Exec("PRAGMA foreign_keys=on");
            db.TbF2M.Close();
            db.TbF2A.Close();
            db.TbF2M.Open(conn);
            db.TbF2A.Open(conn);
        } catch (...) {
        }
        throw;
    }
    conn.Exec("PRAGMA foreign_keys=on");
}
