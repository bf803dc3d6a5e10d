#include "pricelistcounts.h"

#include "clipunit.h"
#include "pricelistdb.h"

#include <QSet>

namespace {

bool IsBanner(QByteArrayView unit)
{
    return unit.startsWith("BANNER");
}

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

PriceListCounts CountPriceList(PriceListDb &db)
{
    PriceListCounts counts;
    QSet<QByteArray> chapters;
    Sqlite3Dataset &voci = db.TbF2A;
    const int categoria = voci.FieldNo("CATEGORIA");
    const int um = voci.FieldNo("U_M");
    const int manufatto = voci.FieldNo("MANUFATTO");
    for (int r = 0; r < voci.RecordCount(); ++r) {
        if (voci.ViewAt(r, categoria) == QByteArrayView("---"))
            ++counts.pictures;
        else if (IsBanner(voci.ViewAt(r, um)))
            ++counts.banners;
        else if (voci.ViewAt(r, um) == QByteArrayView("TESTO"))
            ++counts.textRows;
        else
            ++counts.items;
        AddChapters(Trim(voci.ViewAt(r, manufatto)), chapters);
    }
    Sqlite3Dataset &sottoVoci = db.TbF2S;
    const int subUm = sottoVoci.FieldNo("U_M");
    for (int r = 0; r < sottoVoci.RecordCount(); ++r) {
        if (IsBanner(sottoVoci.ViewAt(r, subUm)))
            ++counts.banners;
        else
            ++counts.subitems;
    }
    counts.chapters = int(chapters.size());
    return counts;
}
