// Which chapters a search walk has to load: those with a row that may hold
// the text sought (the rows that a chapter's load shows: its sponsor pages,
// and the index of its sub-chapters or, without any, its items with their
// sub-items), and those whose first spread shows the last page of such a
// chapter. One pass over the items' texts per text sought.

#include "tboock.h"

#include "bracketcode.h"
#include "rowsieve.h"
#include "sqlite/dataset.h"

#include <QSet>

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

QByteArray BannerCode(QByteArrayView um)
{
    return "S" + um.toByteArray().mid(6, 1);
}

// Cells 8 and 9 of a row: a row that goes on over the next page is searched
// with the stored text of every row with the same two.
QByteArray CodePair(QByteArrayView code, QByteArrayView sottoart)
{
    return code.toByteArray() + '\n' + sottoart.toByteArray();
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
    const ShowSettings show = ShowSettings::Current();
    const QByteArray key = LastSearchText + '\n' + QByteArray::number(show.nMostraVoce) + ' ' +
                           QByteArray::number(show.nMostraRighe) + ' ' + QByteArray::number(show.nMostraRigheCome) +
                           (FullItemFlag ? " 1" : " 0");
    if (m_sifted.key == key && m_sifted.own.size() == ChapterList.size() + 1)
        return;
    m_sifted = {key, QList<bool>(ChapterList.size() + 1, true)};
    const RowSieve sieve(LastSearchText, show, FullItemFlag);
    if (!sieve.Sifts())
        return;

    // Where a split row is searched with the stored texts of the rows with
    // its codes, a row whose codes another row shares may hold the text
    // across the two stored texts: such a row is taken as holding it.
    const bool shared = sieve.SearchesStoredText();
    QHash<QByteArray, int> pairs;
    auto count = [&](const QByteArray &pair) {
        if (shared)
            ++pairs[pair];
    };
    QList<QPair<QByteArray, QByteArray>> unsureSubItems; // pair, item key
    QList<QPair<QByteArray, QByteArray>> unsureItems;    // pair, chapter code

    using F = ItemSource;
    QSet<QByteArray> subItemHits; // item keys
    m_items.ScanSubItems([&](const F::Fields &sub) {
        const QByteArrayView um = sub[F::SUm];
        const bool banner = um.startsWith("BANNER");
        const QByteArray bannerCode = banner ? BannerCode(um) : QByteArray();
        const QByteArrayView code = banner ? QByteArrayView(bannerCode) : sub[F::SArticolo];
        const bool hit = sieve.MayHold(code, {}, sub[F::SDescrizione], banner ? BannerShows(code) : Shows::Cleaned,
                                       !banner);
        count(CodePair(code, sub[F::SSottoart]));
        if (hit)
            subItemHits.insert(F::ItemKey(sub[F::SCategoria], sub[F::SArticolo]));
        else if (shared && !banner)
            unsureSubItems.append({CodePair(code, sub[F::SSottoart]), F::ItemKey(sub[F::SCategoria], sub[F::SArticolo])});
    });

    // The chapter codes of the items that may hold the text.
    QSet<QByteArray> itemHits;
    QHash<QByteArray, QList<QByteArray>> itemsByKey; // chapter codes of the items with sub-items
    m_items.ScanItems([&](const F::Fields &record) {
        const QByteArrayView um = record[F::IUm];
        const QByteArrayView articolo = record[F::IArticolo];
        const QByteArrayView manufatto = record[F::IManufatto];
        bool hit;
        if (um.startsWith("BANNER")) {
            const QByteArray code = BannerCode(um);
            count(CodePair(code, {}));
            hit = sieve.MayHold(code, {}, record[F::IDescrizione], BannerShows(code), false);
        } else {
            const QByteArray bracket = articolo.startsWith("TOS") ? QByteArray() : UfcCodiceDei(record[F::IRigaEdit]);
            count(CodePair(articolo, {}));
            hit = sieve.MayHold(articolo, bracket, record[F::IDescrizione], Shows::Cleaned, true);
            if (StoredFlag(record[F::ITipoArt])) {
                const QByteArray itemKey = F::ItemKey(record[F::ICategoria], articolo);
                hit = hit || subItemHits.contains(itemKey);
                if (shared)
                    itemsByKey[itemKey].append(manufatto.toByteArray());
            }
            if (!hit && shared)
                unsureItems.append({CodePair(articolo, {}), manufatto.toByteArray()});
        }
        if (hit)
            itemHits.insert(manufatto.toByteArray());
    });

    // The rows a chapter's load adds before its items: sponsor pages and
    // the index of its sub-chapters.
    const bool sponsorHit = sieve.MayHold("S4", {}, "CAPITOLO", Shows::AsStored, false);
    for (qsizetype s = 0; s < SponsorCodes.size(); ++s)
        count(CodePair("S4", {}));
    for (const ChapterRow &chapter : std::as_const(ChapterList))
        count(CodePair(chapter.Code(), {}));
    QList<bool> entryHits;
    for (const ChapterRow &chapter : std::as_const(ChapterList)) {
        entryHits.append(sieve.MayHold(chapter.Code(), {}, chapter.title, Shows::Cleaned, true) ||
                         (shared && pairs.value(CodePair(chapter.Code(), {})) > 1));
    }

    // The rows whose codes another row shares.
    for (const auto &[pair, manufatto] : std::as_const(unsureItems)) {
        if (pairs.value(pair) > 1)
            itemHits.insert(manufatto);
    }
    for (const auto &[pair, itemKey] : std::as_const(unsureSubItems)) {
        if (pairs.value(pair) > 1) {
            for (const QByteArray &manufatto : itemsByKey.value(itemKey))
                itemHits.insert(manufatto);
        }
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

    for (int c = -1; c < ChapterList.size(); ++c) {
        const QByteArray code = c < 0 ? QByteArray() : ChapterList[c].Code();
        bool hit = false;
        for (const QByteArray &sponsor : std::as_const(SponsorCodes))
            hit = hit || (sponsorHit && (c < 0 ? sponsor == "<TITOLO>" : sponsor == code));
        bool entries = false;
        for (int e = 0; e < ChapterList.size(); ++e) {
            const QByteArray &entry = ChapterList[e].key;
            if (entry.size() == code.size() + 4 && QByteArrayView(entry).sliced(1, code.size()) == code) {
                entries = true;
                hit = hit || entryHits[e];
            }
        }
        // A load shows the index of the sub-chapters, or, without any, the
        // items (the book start those of a list without chapters).
        if (!entries)
            hit = hit || holdingItems[c + 1];
        m_sifted.own[c + 1] = hit;
    }
}
