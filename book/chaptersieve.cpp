// Which chapters a search walk has to load: those with a row that may hold
// the text sought (the rows that a chapter's load shows: its sponsor pages,
// and the index of its sub-chapters or, without any, its items with their
// sub-items), and those whose first spread shows the last page of such a
// chapter. One pass over the items' texts per text sought, in a few runs
// read side by side.

#include "tboock.h"

#include "bracketcode.h"
#include "clipunit.h"
#include "rowsieve.h"
#include "sqlite/dataset.h"
#include "sqlite/sqlitedb.h"

#include <QSet>
#include <QThread>
#include <future>
#include <limits>

namespace {

using Shows = RowSieve::Shows;

// A banner row as the page fills it: a full-page sponsor shows its stored
// text, an in-line banner its cleaned text, any other kind nothing.
Shows BannerShows(QByteArrayView code)
{
    BookRow row;
    row[BookCell::Categoria] = "SPONSOR";
    row[BookCell::Articolo] = code.toByteArray();
    return IsFullPageSponsor(row) ? Shows::AsStored : (IsInlineBanner(row) ? Shows::Cleaned : Shows::Nothing);
}

// What a run of the items or of the sub-items tells of the text sought.
struct Findings {
    QSet<QByteArray> subItemHits; // item keys of sub-items that may hold the text
    QSet<QByteArray> itemHits;    // chapter codes of items that may hold it
    // Chapter codes of the items with sub-items, by item key.
    QHash<QByteArray, QList<QByteArray>> withSubItems;

    void Merge(Findings &&part)
    {
        subItemHits.unite(part.subItemHits);
        itemHits.unite(part.itemHits);
        for (auto it = part.withSubItems.begin(); it != part.withSubItems.end(); ++it)
            withSubItems[it.key()] += it.value();
    }
};

using F = ItemSource;

// The codes in brackets of the items with sub-items, by item key: a
// sub-item without a letter of its own shows its item's.
QHash<QByteArray, QList<QByteArray>> ItemBrackets(SqliteDb &db)
{
    QHash<QByteArray, QList<QByteArray>> brackets;
    F::ScanBracketHeadings(db, [&](const F::Fields &item) {
        const QByteArray bracket = ItemBracket(item[F::IArticolo], item[F::IRigaEdit]);
        if (!bracket.isEmpty() && StoredFlag(item[F::ITipoArt]))
            brackets[F::ItemKey(item[F::ICategoria], item[F::IArticolo])].append(bracket);
    });
    return brackets;
}

Findings SiftSubItems(const QString &path, RowSieve sieve)
{
    SqliteDb db;
    db.Open(path);
    Findings sifted;
    // A sub-item without a letter of its own shows its item's code in
    // brackets: one that does not hold the text without it is tested again
    // with its item's, read only when there is such a sub-item.
    struct WithoutLetter {
        QByteArray code, description, categoria, articolo;
        Shows shows;
    };
    QList<WithoutLetter> withoutLetter;
    F::ScanSubItems(db, [&](const F::Fields &sub) {
        const QByteArrayView um = sub[F::SUm];
        const bool banner = IsBannerUnit(um);
        const QByteArray bannerCode = banner ? BannerCode(um) : QByteArray();
        const QByteArrayView code = banner ? QByteArrayView(bannerCode) : sub[F::SArticolo];
        const Shows shows = banner ? BannerShows(code) : Shows::Cleaned;
        if (sieve.MayHold(code, {}, sub[F::SDescrizione], shows))
            sifted.subItemHits.insert(F::ItemKey(sub[F::SCategoria], sub[F::SArticolo]));
        else if (Empty(sub[F::SSottoart]))
            withoutLetter.append({code.toByteArray(), sub[F::SDescrizione].toByteArray(),
                                  sub[F::SCategoria].toByteArray(), sub[F::SArticolo].toByteArray(), shows});
    });
    if (withoutLetter.isEmpty())
        return sifted;
    const QHash<QByteArray, QList<QByteArray>> brackets = ItemBrackets(db);
    for (const WithoutLetter &sub : std::as_const(withoutLetter)) {
        for (const QByteArray &bracket : brackets.value(F::ItemKey(sub.categoria, sub.articolo))) {
            if (sieve.MayHold(sub.code, bracket, sub.description, sub.shows)) {
                sifted.subItemHits.insert(F::ItemKey(sub.categoria, sub.articolo));
                break;
            }
        }
    }
    return sifted;
}

Findings SiftItems(const QString &path, RowSieve sieve, int64_t first, int64_t last)
{
    SqliteDb db;
    db.Open(path);
    Findings sifted;
    F::ScanItems(db, first, last, [&](const F::Fields &record) {
        const QByteArrayView um = record[F::IUm];
        const QByteArrayView articolo = record[F::IArticolo];
        const QByteArrayView manufatto = record[F::IManufatto];
        bool hit;
        if (IsBannerUnit(um)) {
            const QByteArray code = BannerCode(um);
            hit = sieve.MayHold(code, {}, record[F::IDescrizione], BannerShows(code));
        } else {
            const QByteArray bracket = ItemBracket(articolo, record[F::IRigaEdit]);
            hit = sieve.MayHold(articolo, bracket, record[F::IDescrizione], Shows::Cleaned);
            if (!hit && StoredFlag(record[F::ITipoArt]))
                sifted.withSubItems[F::ItemKey(record[F::ICategoria], articolo)].append(manufatto.toByteArray());
        }
        if (hit)
            sifted.itemHits.insert(manufatto.toByteArray());
    });
    return sifted;
}

} // namespace

bool TBoock::ContentMayHold(int Index)
{
    SiftChapters();
    const int at = Index + 1;
    if (at < 0 || at >= m_sifted.own.size())
        return true;
    // The load shows the last page of the content before it on its left.
    return m_sifted.own[at] || (at > 0 && m_sifted.own[at - 1]);
}

void TBoock::SiftChapters()
{
    if (m_sifted.key == LastSearchText && m_sifted.own.size() == ChapterList.size() + 1)
        return;
    m_sifted = {LastSearchText, QList<bool>(ChapterList.size() + 1, true)};
    const RowSieve sieve(LastSearchText);
    if (!sieve.Sifts())
        return;

    // The items in a few runs, side by side, each with a connection of its
    // own, and the sub-items beside them.
    const QString path = Db.SQL3CTariffa.Path();
    const int64_t lastRow = Db.SQL3CTariffa.ScalarInt("SELECT max(rowid) FROM Voci");
    const int64_t runs = std::clamp(QThread::idealThreadCount() - 1, 1, 4);
    std::vector<std::future<Findings>> parts;
    parts.push_back(std::async(std::launch::async, SiftSubItems, path, sieve));
    for (int64_t run = 0; run < runs; ++run) {
        const int64_t first = run == 0 ? std::numeric_limits<int64_t>::min() : lastRow / runs * run + 1;
        const int64_t last = run == runs - 1 ? std::numeric_limits<int64_t>::max() : lastRow / runs * (run + 1);
        parts.push_back(std::async(std::launch::async, SiftItems, path, sieve, first, last));
    }
    Findings sifted;
    for (std::future<Findings> &part : parts)
        sifted.Merge(part.get());

    // The rows a chapter's load adds before its items: sponsor pages and
    // the index of its sub-chapters.
    const bool sponsorHit = sieve.MayHold("S4", {}, "CAPITOLO", Shows::AsStored);
    QList<bool> entryHits;
    for (const ChapterRow &chapter : std::as_const(ChapterList))
        entryHits.append(sieve.MayHold(chapter.Code(), {}, chapter.title, Shows::Cleaned));

    // The items whose sub-items may hold the text.
    QSet<QByteArray> &itemHits = sifted.itemHits;
    for (const QByteArray &itemKey : std::as_const(sifted.subItemHits)) {
        for (const QByteArray &manufatto : sifted.withSubItems.value(itemKey))
            itemHits.insert(manufatto);
    }

    // A chapter's load shows the items whose code begins with its own.
    QHash<QByteArray, int> chapters;
    for (int c = 0; c < ChapterList.size(); ++c)
        chapters.insert(ChapterList[c].Code(), c);
    QList<bool> holdingItems(ChapterList.size() + 1, false);
    for (const QByteArray &manufatto : std::as_const(itemHits)) {
        holdingItems[0] = true; // the book start of a list without chapters
        for (qsizetype length : {3, 6, 9}) {
            const int c = manufatto.size() >= length ? chapters.value(manufatto.left(length), -1) : -1;
            if (c >= 0)
                holdingItems[c + 1] = true;
        }
    }

    // A chapter's load shows the index of its sub-chapters, whose keys are
    // its code and three more characters (the book start: the first level).
    struct Entries {
        bool any = false;
        bool hit = false;
    };
    QHash<QByteArray, Entries> entriesOf;
    for (int e = 0; e < ChapterList.size(); ++e) {
        const QByteArray &entry = ChapterList[e].key;
        if (entry.size() < 4)
            continue;
        Entries &of = entriesOf[entry.sliced(1, entry.size() - 4)];
        of.any = true;
        of.hit = of.hit || entryHits[e];
    }
    const QSet<QByteArray> sponsors(SponsorCodes.cbegin(), SponsorCodes.cend());

    for (int c = -1; c < ChapterList.size(); ++c) {
        const QByteArray code = c < 0 ? QByteArray() : ChapterList[c].Code();
        bool hit = sponsorHit && sponsors.contains(c < 0 ? QByteArray("<TITOLO>") : code);
        const Entries entries = entriesOf.value(code);
        hit = hit || entries.hit;
        // Without sub-chapters a load shows the items (the book start those
        // of a list without chapters).
        if (!entries.any)
            hit = hit || holdingItems[c + 1];
        m_sifted.own[c + 1] = hit;
    }
}
