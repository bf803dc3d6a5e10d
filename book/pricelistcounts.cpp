#include "pricelistcounts.h"

#include "bookstate.h"
#include "clipunit.h"
#include "pricelistdb.h"
#include "sqlite/dataset.h"

#include <QSet>

namespace {

// The chapters an item's code names: one per level, of the three, whose
// group is 1 to 998; what follows the third group names none.
void AddChapters(QByteArrayView code, QSet<QByteArray> &chapters)
{
    for (int start = 0; start + 3 <= code.size() && start < 9; start += 3) {
        int group = 0;
        for (char c : code.sliced(start, 3))
            group = (c >= '0' && c <= '9' && group >= 0) ? group * 10 + (c - '0') : -1;
        if (group >= 1 && group <= 998)
            chapters.insert(code.first(start + 3).toByteArray());
    }
}

} // namespace

// The tables are read a row at a time, not held: counting a large list
// costs no memory.
PriceListCounts CountPriceList(PriceListDb &db)
{
    PriceListCounts counts;
    QSet<QByteArray> chapters;
    QByteArray categoria, um, manufatto;
    auto take = [](QByteArray &to, const SqliteStatement &st, int col) {
        to.clear();
        AppendStored(to, st, col);
    };
    SqliteStatement voci(db.SQL3CTariffa, "SELECT CATEGORIA, U_M, MANUFATTO FROM Voci");
    while (voci.Step()) {
        take(categoria, voci, 0);
        take(um, voci, 1);
        take(manufatto, voci, 2);
        if (categoria == "---")
            ++counts.pictures;
        else if (IsBannerUnit(um))
            ++counts.banners;
        else if (um == "TESTO")
            ++counts.textRows;
        else
            ++counts.items;
        AddChapters(Trim(manufatto), chapters);
    }
    SqliteStatement sottoVoci(db.SQL3CTariffa, "SELECT U_M FROM SottoVoci");
    while (sottoVoci.Step()) {
        take(um, sottoVoci, 0);
        if (IsBannerUnit(um))
            ++counts.banners;
        else
            ++counts.subitems;
    }
    counts.chapters = int(chapters.size());
    return counts;
}
