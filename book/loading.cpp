// Loading the book start or a chapter into book rows, joined to the page
// shown before, paginated and shown as a spread.

#include "tboock.h"

#include "bookhost.h"
#include "booklayout.h"
#include "bracketcode.h"
#include "clipunit.h"
#include "numbers.h"
#include "pagegrid.h"
#include "recordpictures.h"
#include "sqlite/dataset.h"

#include <QProgressBar>
#include <QScopeGuard>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

namespace {

QByteArray FormatOrEmpty(double value)
{
    return value != 0 ? FormatPrice(value) : QByteArray();
}

BookRow PageBreakRow(const QByteArray &code, const QByteArray &kind)
{
    BookRow row;
    row[BookCell::Saltopagina] = "SALTOPAGINA";
    row[BookCell::Manufatto] = code;
    row[BookCell::Tipo] = kind;
    return row;
}

} // namespace

QByteArray UfcCodiceDei(QByteArrayView heading)
{
    if (!heading.startsWith('['))
        return {};
    const QByteArray head = Substr(heading, 2, 19);
    const qsizetype close = head.indexOf(']');
    return close < 0 ? head : head.left(close);
}

void TBoock::LoadeBook(const QByteArray &Code, const QByteArray &Side, int Mode)
{
    // Without an open list there is nothing to load or show; a list that
    // would load more than a chapter may hold is refused before anything of
    // it is loaded.
    if (!Db.IsOpen())
        return;
    CheckChapterLoads();
    LastCode = Code;
    LastSide = Side;
    LastMode = Mode;
    if (Code == "Display") {
        DisplayPage(Side, -1);
        return;
    }

    // Keep a page of what was shown. A row that the page showed only in
    // part keeps only the lines shown, so the kept page stays one page.
    BookRowList savedPage;
    if (!BookPages.isEmpty()) {
        // Ahead of the new rows goes the last page; after them, the first
        // page of the content shown, not the page kept ahead of it, which
        // as a rule ends the very chapter now loaded before it.
        CurPage = (Side == "R" || Side == "C") ? int(BookPages.size()) - 1 : PageFrom(m_loadedFrom);
        const BookPage &page = BookPages[CurPage];
        for (int r = page.firstRow; r <= page.lastRow && r < BookRows.size(); ++r) {
            BookRow row = BookRows[r];
            if (IsFullPageSponsor(row) && row[BookCell::Voce] != "CAPITOLO")
                row[BookCell::Prezzo].clear(); // its picture is loaded again
            if ((r == page.firstRow && page.firstLine > 0) || r == page.lastRow) {
                // The search still finds the row by all of its text.
                if (row[BookCell::WholeText].isEmpty() && !IsSponsor(row) && !IsPageBreak(row))
                    row[BookCell::WholeText] = RowText(row);
                row[BookCell::Voce] = ShownText(row, r == page.firstRow ? page.firstLine : 0,
                                                r == page.lastRow ? page.lastLine : -1);
                // The rest of a row begun on the page before is drawn, and
                // passed over by the search, as such; it keeps its category,
                // by which its item is looked up.
                if (r == page.firstRow && page.firstLine > 0)
                    row[BookCell::Rest] = "1";
            }
            savedPage.append(row);
        }
    }
    BookRows.clear();
    BookPages.clear();
    RowCounter = 0;

    // Sub-chapters to list as an index.
    BookRowList collection;
    if (Mode != 0 && (Code.size() == 0 || Code.size() == 3 || Code.size() == 6)) {
        const int keyLength = int(Code.size()) + 4;
        const QByteArray level = QByteArray::number(Code.size() / 3 + 1);
        const auto take = [&](const ChapterRow &chapter) {
            BookRow entry;
            entry[BookCell::Articolo] = chapter.Code();
            entry[BookCell::Voce] = chapter.title;
            entry[BookCell::Manufatto] = Code;
            entry[BookCell::Tipo] = level;
            collection.append(entry);
            ++RowCounter;
        };
        // A blank code lists every chapter of its level.
        if (Empty(Code)) {
            for (const ChapterRow &chapter : std::as_const(ChapterList)) {
                if (chapter.key.size() == keyLength)
                    take(chapter);
            }
        } else {
            for (int row : m_subChapters.value(Code))
                take(ChapterList[row]);
        }
        if (Code.size() == 0) {
            IndexRows1 = collection;
            IndexRows2.clear();
            IndexRows3.clear();
        } else if (Code.size() == 3) {
            IndexRows2 = collection;
            IndexRows3.clear();
        } else {
            IndexRows3 = collection;
        }
    }

    // The opening pages: sponsor pages, then an index page.
    CurPage = 0;
    auto sponsorPage = [&](int sponsor) {
        BookRow row;
        row[BookCell::Categoria] = "SPONSOR";
        row[BookCell::Articolo] = "S4";
        row[BookCell::Voce] = "CAPITOLO";
        row[BookCell::Prezzo] = QByteArray::number(sponsor);
        row[BookCell::Manufatto] = Code;
        row[BookCell::Tipo] = "4";
        BookRows.append(row);
        ++CurPage;
    };
    auto indexPage = [&](const BookRowList &entries) {
        BookRows.append(entries);
        BookRows.append(PageBreakRow(Code, "4"));
    };
    if (Code.isEmpty() && !IndexRows1.isEmpty() && Mode != 0) {
        for (int i = 0; i < SponsorCodes.size(); ++i) {
            if (SponsorCodes[i] == "<TITOLO>")
                sponsorPage(i);
        }
        indexPage(IndexRows1);
    } else if (Code.size() == 3 && ((!IndexRows2.isEmpty() && Mode != 0) || (!SponsorCodes.isEmpty() && Mode == 0))) {
        for (int i = 0; i < SponsorCodes.size(); ++i) {
            if (SponsorCodes[i] == Code)
                sponsorPage(i);
        }
        indexPage(Mode != 0 ? IndexRows2 : BookRowList());
        ++CurPage;
    } else if (Code.size() == 6 && !IndexRows3.isEmpty() && Mode != 0) {
        indexPage(IndexRows3);
        ++CurPage;
    }
    TrackBarPagine.SetMax(CurPage);

    // The items, unless the chapter is shown as the index of its sub-chapters.
    if (RowCounter == 0 || Mode != 99) {
        iSponsorA4.Clear();
        iSponsorA4.SetSize(700, 990);
        iSponsorA4.Tag = 0;
        QByteArray code = Code;
        if (Mode == 1) {
            code.clear();
            for (const BookRow &row : std::as_const(BookRows)) {
                if (!code.isEmpty())
                    break;
                if (!IsSponsor(row))
                    code = row[BookCell::Manufatto];
            }
        }
        // The rows of a chapter without rows before them are taken, not
        // copied: a large chapter is not held twice.
        BookRowList items = ChapterItemRows(code);
        if (BookRows.isEmpty())
            BookRows = std::move(items);
        else
            BookRows.append(std::move(items));
        RowCounter = int(BookRows.size());
        ++CurPage;
    }

    m_loadedFrom = 0;
    // Each row knows its place among the rows of this load (cell 0), which
    // goes with it onto the page kept before the next load: the search
    // tells rows apart by their place, not by their codes.
    for (qsizetype r = 0; r < BookRows.size(); ++r)
        BookRows[r][BookCell::Place] = QByteArray::number(r);

    // Where the page kept after the new rows begins; -1 none.
    int keptFrom = -1;
    if (!LastCode.isEmpty()) {
        // UfcMergeVoci: the kept page and the new rows, a page break between;
        // the rows are moved, not copied.
        const bool keptFirst = Side == "R";
        if (keptFirst)
            m_loadedFrom = int(savedPage.size()) + 1;
        BookRowList &first = keptFirst ? savedPage : BookRows;
        BookRowList &second = keptFirst ? BookRows : savedPage;
        first.append(PageBreakRow(second.isEmpty() ? QByteArray() : second.first()[BookCell::Manufatto],
                                  second.isEmpty() ? QByteArray() : second.first()[BookCell::Tipo]));
        if (!keptFirst && !second.isEmpty())
            keptFrom = int(first.size());
        first.append(std::move(second));
        if (keptFirst)
            BookRows = std::move(savedPage);
    }
    // The book start is paginated too, so that an index longer than a page
    // goes on to the next page instead of being cut.
    RowCounter = 0;
    UfcCalcoloPagine();
    DisplayPage(Side, keptFrom);
}

int TBoock::PageFrom(int row) const
{
    int page = 0;
    while (page + 1 < BookPages.size() && BookPages[page].firstRow < row)
        ++page;
    return page;
}

// The text of the lines first to last (-1: the last) of a row's layout.
QByteArray TBoock::ShownText(const BookRow &row, int first, int last)
{
    if (IsSponsor(row) || IsPageBreak(row))
        return row[BookCell::Voce];
    const JustLines lines = RowLines(row, Columns, PageMeasurer(), FullItemFlag);
    if (last < 0 || last >= lines.size())
        last = int(lines.size()) - 1;
    if (first == 0 && last == lines.size() - 1)
        return row[BookCell::Voce];
    return JoinedLines(lines, first, last);
}

BookRowList TBoock::ChapterItemRows(const QByteArray &Code)
{
    auto cached = m_chapterRows.constFind(Code);
    if (cached != m_chapterRows.constEnd())
        return *cached;
    BookRowList saved = std::exchange(BookRows, {});
    const int savedCounter = RowCounter;
    // The rows and the counter come back, also when the load is stopped.
    const auto restore = qScopeGuard([&] {
        BookRows = std::exchange(saved, {});
        RowCounter = savedCounter;
    });
    RowCounter = 0;
    // The items of a chapter follow one another in the items' order.
    const int first = m_items.FirstItem(Code);
    int end = first;
    while (end >= 0 && end < m_items.Count() && m_items.Manufatto(end).startsWith(Code))
        ++end;
    if (first >= 0) {
        // A run of items at a time: the items of a large chapter are not
        // held twice, as read and as rows.
        constexpr int ItemsARun = 4096;
        BookRows.reserve(end - first);
        for (int from = first; from < end; from += ItemsARun) {
            for (const ItemSource::Item &item : m_items.ReadItems(from, std::min(end, from + ItemsARun)))
                LoadVociCapitoli(Code, item);
            StepOfLongWork();
        }
    }
    BookRowList rows = std::exchange(BookRows, {});
    // The database does not change while it is open, so a chapter's rows
    // are read once; the cache is bounded so that a large book browsed
    // end to end does not end up held whole, and a chapter larger than it
    // is not kept at all.
    if (rows.size() > MaxCachedRows)
        return rows;
    m_cachedRows += int(rows.size());
    if (m_cachedRows > MaxCachedRows) {
        m_chapterRows.clear();
        m_cachedRows = int(rows.size());
    }
    return *m_chapterRows.insert(Code, std::move(rows));
}

void TBoock::LoadVociCapitoli(const QByteArray &Code, const ItemSource::Item &Voce)
{
    using F = ItemSource;
    const ItemSource::Record &Item = Voce.record;
    ++RowCounter;
    BookRow row;
    const QByteArray &um = Item[F::IUm];
    if (IsBannerUnit(um)) {
        row[BookCell::Categoria] = "SPONSOR";
        row[BookCell::Articolo] = BannerCode(um);
        row[BookCell::Voce] = Item[F::IDescrizione];
        row[BookCell::Mo] = Item[F::IId];
        row[BookCell::Manufatto] = Code;
        row[BookCell::Tipo] = "4";
        BookRows.append(row);
        return;
    }
    const QByteArray &categoria = Item[F::ICategoria];
    const QByteArray &articolo = Item[F::IArticolo];
    const bool hasSubItems = StoredFlag(Item[F::ITipoArt]);
    row[BookCell::Bracket] = ItemBracket(articolo, Item[F::IRigaEdit]);
    row[BookCell::Categoria] = categoria;
    row[BookCell::Articolo] = articolo;
    row[BookCell::Voce] = Item[F::IDescrizione];
    if (um == "TESTO" || !hasSubItems)
        row[BookCell::Um] = um;
    if (!hasSubItems) {
        const double prezzo = StoredFloat(Item[F::IPrezzo]);
        const double mo = StoredFloat(Item[F::IManodopera]);
        row[BookCell::Prezzo] = FormatOrEmpty(prezzo);
        row[BookCell::Mo] = mo != 0 ? FormatPrice(mo) : (prezzo != 0 ? QByteArray("---") : QByteArray());
    }
    row[BookCell::Manufatto] = Code;
    row[BookCell::Tipo] = "0";
    BookRows.append(row);
    if (!hasSubItems)
        return;

    // The sub-items follow their item.
    for (const ItemSource::Record &sotto : Voce.subItems) {
        ++RowCounter;
        BookRow sub;
        const QByteArray &subUm = sotto[F::SUm];
        sub[BookCell::Sottoart] = sotto[F::SSottoart];
        // A sub-item without a letter of its own (the item's own price)
        // goes by its item's printed code.
        if (Empty(sub[BookCell::Sottoart]))
            sub[BookCell::Bracket] = row[BookCell::Bracket];
        sub[BookCell::Voce] = sotto[F::SDescrizione];
        sub[BookCell::Manufatto] = Code;
        if (IsBannerUnit(subUm)) {
            sub[BookCell::Categoria] = "SPONSOR";
            sub[BookCell::Articolo] = BannerCode(subUm);
            sub[BookCell::Mo] = sotto[F::SId];
            sub[BookCell::Tipo] = "4";
        } else {
            const double mo = StoredFloat(sotto[F::SManodopera]);
            sub[BookCell::Categoria] = sotto[F::SCategoria];
            sub[BookCell::Articolo] = sotto[F::SArticolo];
            sub[BookCell::Um] = subUm;
            sub[BookCell::Prezzo] = FormatPrice(StoredFloat(sotto[F::SPrezzo]));
            sub[BookCell::Mo] = mo != 0 ? FormatPrice(mo) : QByteArray("---");
            sub[BookCell::Tipo] = "0";
        }
        BookRows.append(sub);
    }
}

void TBoock::DisplayPage(const QByteArray &Side, int keptFrom)
{
    const bool visible = isVisible();
    if (CurPage == 0) {
        UfcLoadPagina(StringGridLibroLeft);
        // The right page shows the next page when there is one, so that
        // turning on reaches it (an index longer than a page, say).
        if (BookPages.size() > 1) {
            CurPage = 1;
            UfcLoadPagina(StringGridLibroRight);
            CurPage = 0;
        } else {
            StringGridLibroRight->SetRowCount(1);
        }
        StringGridLibroLeft->SetWholeRowSelection(true);
        StringGridLibroRight->SetWholeRowSelection(false);
        StringGridLibroRight->update();
        ActiveSide = 1;
        if (visible)
            StringGridLibroLeft->setFocus();
    } else {
        if (Side == "L") {
            // The first page of the page kept after the new rows, which may
            // take two pages when its rows take more lines at the columns
            // of this load; without one, the last page.
            CurPage = keptFrom < 0 ? int(BookPages.size()) - 1 : PageFrom(keptFrom);
        } else if (Side == "R" || Side == "C") {
            // The first page of the rows this load brought. The page kept
            // from before comes before it, on two pages when its rows take
            // more lines at the columns of this load.
            CurPage = std::max(1, PageFrom(m_loadedFrom));
        }
        CurPage = std::max(0, CurPage - 1);
        UfcLoadPagina(StringGridLibroLeft);
        ++CurPage;
        UfcLoadPagina(StringGridLibroRight);
        if (Side == "R") {
            StringGridLibroRight->SetWholeRowSelection(true);
            StringGridLibroLeft->SetWholeRowSelection(false);
            ActiveSide = 2;
            if (visible)
                StringGridLibroRight->setFocus();
        } else {
            if (CurPage > 0)
                --CurPage;
            StringGridLibroLeft->SetWholeRowSelection(true);
            StringGridLibroRight->SetWholeRowSelection(false);
            ActiveSide = 1;
            if (visible)
                StringGridLibroLeft->setFocus();
        }
    }
    TrackBarPagine.SetPosition(CurPage);
}

void TBoock::LoadeCapitoli()
{
    iCapitoli.Clear();
    iCapitoli.SetSize(700, 990);
    SponsorCodes.clear();
    QProgressBar *progress = m_host.ProgressBarOpen();
    const int p0 = progress ? progress->value() : 0;
    // The pictures are decoded a few side by side, a batch at a time, until
    // they take what the sponsor pictures may keep, or cost what they may.
    struct Decoded {
        QImage image;
        qint64 work = 0;
    };
    const QList<ItemSource::Picture> &pictures = m_items.Pictures();
    QThreadPool decoders;
    decoders.setMaxThreadCount(2);
    constexpr qsizetype Batch = 8;
    qint64 held = 0, work = 0;
    const qsizetype n = pictures.size();
    for (qsizetype from = 0; from < n; from += Batch) {
        const QList<ItemSource::Picture> batch = pictures.mid(from, Batch);
        QList<Decoded> decoded(batch.size());
        if (held < MaxSponsorBytes && work < MaxSponsorWork) {
            decoded = QtConcurrent::blockingMapped(&decoders, batch, [](const ItemSource::Picture &picture) {
                Decoded one;
                one.image = DecodePicture(picture.type, picture.data, &one.work);
                return one;
            });
        }
        for (qsizetype i = 0; i < batch.size(); ++i) {
            // A code and its picture go in together: a picture that cannot
            // be decoded, or no longer fits, is passed over like one of a
            // type not accepted.
            const QImage &image = decoded[i].image;
            work += decoded[i].work;
            if (!image.isNull() && held + PictureCost(image) <= MaxSponsorBytes) {
                held += PictureCost(image);
                iCapitoli.Add(image);
                SponsorCodes.append(batch[i].code);
            }
            if (progress)
                progress->setValue(p0 + int(RoundToInt((from + i + 1) * 15.0 / n)));
            ProcessMessages();
        }
    }
    if (progress) {
        for (int step = 1; step <= 1000; ++step)
            progress->setValue(std::min(progress->maximum(), progress->value() + int(RoundToInt(step / 100.0))));
    }
    ProcessMessages();
}

bool TBoock::UfcAddImmagini()
{
    SqlQuery &query = Db.SQLQF2A;
    if (query.Eof())
        return false;
    const QImage picture = DecodePicture(query.Value(query.FieldNo("CAPITOLI")), query.Value(query.FieldNo("BANNER")));
    if (picture.isNull())
        return false;
    iSponsorA4.Add(picture);
    return true;
}
