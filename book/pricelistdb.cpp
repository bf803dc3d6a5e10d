/*
 * Opens the work slot's price-list file and reads its tables, or closes all of it. Opening always
 * starts from a closed state and ends either fully open or fully closed.
 */
#include "pricelistdb.h"

#include "global.h"
#include "listsize.h"
#include "pricelistschema.h"

QString PriceListDb::TariffaPath(int workSlot)
{
    return ScDataPath + QStringLiteral("Temp/TRF%1/Tariffa.trf").arg(unsigned(workSlot));
}

void PriceListDb::TbOpenTariffa(int workSlot)
{
    TbCloseTariffa();
    try {
        SQL3CTariffa.Open(TariffaPath(workSlot));
        PriceListSchema::CheckTables(SQL3CTariffa);
        CheckListRows(SQL3CTariffa);
        for (Sqlite3Dataset *table : Tables)
            table->Open(SQL3CTariffa);
    } catch (...) {
        // Datasets opened before the failure are closed with the connection before the error goes
        // on.
        TbCloseTariffa();
        throw;
    }
}

void PriceListDb::TbCloseTariffa()
{
    for (Sqlite3Dataset *table : Tables)
        table->Close();
    for (SqlQuery *query : {&SQLQF2A, &SQLQF2S, &SQLF2APrezzo, &SQLF2SPrezzo})
        query->Close();
    for (AppendQuery *query : {&SQLF2AEx, &SQLF2SEx, &SQLF2VEx})
        query->Close();
    TbOldVersion.Close();
    SQL3CTariffa.Close();
}
