#pragma once

// The database of the open price list: one connection, a dataset per table
// holding the whole table in memory, the queries that fetch pictures and
// prices or append converted rows, and the reader of old-format tables.
// The book owns one; it is opened on the work folder's "Tariffa.trf".

#include "dbftable.h"
#include "sqlite/appendquery.h"
#include "sqlite/dataset.h"
#include "sqlite/sqlitedb.h"
#include "sqlite/sqlquery.h"

#include <QString>

class PriceListDb {
public:
    SqliteDb SQL3CTariffa;

    Sqlite3Dataset TbF2E{"Dati", "ID"};
    Sqlite3Dataset TbF2M{"Capitoli", "CHIAVE"};
    Sqlite3Dataset TbF2C{"Categorie", "CATEGORIA"};
    // Items sorted by chapter code, category and article; sub-items by
    // category, article and sub-article; ties keep the order of their keys.
    Sqlite3Dataset TbF2A{"Voci", "ID", "MANUFATTO;CATEGORIA;ARTICOLO", "MANUFATTO,CATEGORIA,ARTICOLO"};
    Sqlite3Dataset TbF2S{"SottoVoci", "ID", "CATEGORIA;ARTICOLO;SOTTOART", "CATEGORIA,ARTICOLO,SOTTOART"};
    Sqlite3Dataset TbF2V{"Analisi", "ID", "CATEGORIA;ARTICOLO;SOTTOART;TIPO_COSTI;COSTO"};

    // The picture of one item or sub-item row, by its ID.
    SqlQuery SQLQF2A{"SELECT ID, CAPITOLI, BANNER FROM Voci WHERE ID=:ID"};
    SqlQuery SQLQF2S{"SELECT ID, CAPITOLI, BANNER FROM SottoVoci WHERE ID=:ID"};

    // The conversion of an old-format list appends through these.
    AppendQuery SQLF2AEx{"Voci"};
    AppendQuery SQLF2SEx{"SottoVoci"};
    AppendQuery SQLF2VEx{"Analisi"};
    // The items and sub-items of one price, for the recode request.
    SqlQuery SQLF2APrezzo{"SELECT CATEGORIA, ARTICOLO, TIPO_ART FROM Voci WHERE PREZZO=:nPrezzo ORDER BY ID"};
    SqlQuery SQLF2SPrezzo{"SELECT CATEGORIA, ARTICOLO, SOTTOART FROM SottoVoci WHERE PREZZO=:nPrezzo ORDER BY ID"};
    // The reader of the old format's dBase tables.
    DbfTable TbOldVersion;

    // ScDataPath + "Temp/TRF<slot>/Tariffa.trf".
    static QString TariffaPath(int workSlot);

    // Opens the work folder's database and reads every table. A missing or
    // damaged file, one whose tables lack what the book reads, or one with
    // more items and sub-items than a list may hold, raises AppError and
    // leaves everything closed; the file is never created.
    void TbOpenTariffa(int workSlot);
    // Closes the tables, the queries and the connection; harmless when closed.
    void TbCloseTariffa();
    bool IsOpen() const { return SQL3CTariffa.IsOpen(); }

    // The six datasets in the order they open.
    Sqlite3Dataset *Tables[6] = {&TbF2E, &TbF2M, &TbF2C, &TbF2A, &TbF2S, &TbF2V};
};
