#include "pricelistcounts.h"

#include "bookstate.h"
#include "clipunit.h"
#include "pricelistdb.h"
#include "sqlite/dataset.h"

#include <algorithm>
#include <vector>

namespace {

// The chapters an item's code names that the code before it in the
// codes' order did not: one per level, of the three, whose group is 1 to
// 998; what follows the third group names none. In that order the codes
// that share a chapter follow one another.
int NewChapters(QByteArrayView code, QByteArrayView before)
{
    int chapters = 0;
    for (int start = 0; start + 3 <= code.size() && start < 9; start += 3) {
        int group = 0;
        for (char c : code.sliced(start, 3))
            group = (c >= '0' && c <= '9' && group >= 0) ? group * 10 + (c - '0') : -1;
        const bool shared = before.size() >= start + 3 && before.first(start + 3) == code.first(start + 3);
        if (group >= 1 && group <= 998 && !shared)
            ++chapters;
    }
    return chapters;
}

} // namespace

// The tables are read a row at a time; only the chapter codes are held, a
// run of equal codes once, and sorted.
PriceListCounts CountPriceList(PriceListDb &db)
{
    PriceListCounts counts;
    QByteArray categoria, um, manufatto;
    std::vector<QByteArray> codes;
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
        const QByteArray code = Trim(manufatto);
        if (codes.empty() || codes.back() != code)
            codes.push_back(code);
    }
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    for (size_t c = 0; c < codes.size(); ++c)
        counts.chapters += NewChapters(codes[c], c ? QByteArrayView(codes[c - 1]) : QByteArrayView());
    SqliteStatement sottoVoci(db.SQL3CTariffa, "SELECT U_M FROM SottoVoci");
    while (sottoVoci.Step()) {
        take(um, sottoVoci, 0);
        if (IsBannerUnit(um))
            ++counts.banners;
        else
            ++counts.subitems;
    }
    return counts;
}
