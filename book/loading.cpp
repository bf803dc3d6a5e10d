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

#include <QProgressBar>

namespace {

QByteArray FormatOrEmpty(double value)
{
    return value != 0 ? FormatPrice(value) : QByteArray();
}

// The padded key of an item: CATEGORIA to 8 characters, ARTICOLO to 20.
QByteArray ItemKey(QByteArrayView categoria, QByteArrayView articolo)
{
    return PadR(categoria, 8) + PadR(articolo, 20);
}

QByteArray SubItemIndexKey(QByteArrayView categoria, QByteArrayView articolo)
{
    return Trim(categoria) + '\n' + Trim(articolo);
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

// The fields of Voci and SottoVoci that the rows of a chapter read, looked
// up once a load.
struct ItemFields {
    explicit ItemFields(const PriceListDb &db)
        : um(db.TbF2A.FieldNo("U_M"))
        , descrizione(db.TbF2A.FieldNo("DESCRIZIONE"))
        , id(db.TbF2A.FieldNo("ID"))
        , categoria(db.TbF2A.FieldNo("CATEGORIA"))
        , articolo(db.TbF2A.FieldNo("ARTICOLO"))
        , tipoArt(db.TbF2A.FieldNo("TIPO_ART"))
        , rigaEdit(db.TbF2A.FieldNo("RIGA_EDIT"))
        , prezzo(db.TbF2A.FieldNo("PREZZO"))
        , manodopera(db.TbF2A.FieldNo("MANODOPERA"))
        , subCategoria(db.TbF2S.FieldNo("CATEGORIA"))
        , subArticolo(db.TbF2S.FieldNo("ARTICOLO"))
        , subSottoart(db.TbF2S.FieldNo("SOTTOART"))
        , subDescrizione(db.TbF2S.FieldNo("DESCRIZIONE"))
        , subUm(db.TbF2S.FieldNo("U_M"))
        , subPrezzo(db.TbF2S.FieldNo("PREZZO"))
        , subManodopera(db.TbF2S.FieldNo("MANODOPERA"))
        , subId(db.TbF2S.FieldNo("ID"))
    {
    }
    const int um, descrizione, id, categoria, articolo, tipoArt, rigaEdit, prezzo, manodopera;
    const int subCategoria, subArticolo, subSottoart, subDescrizione, subUm, subPrezzo, subManodopera, subId;
};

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
    // Without an open list there is nothing to load or show.
    if (!Db.IsOpen())
        return;
    LastCode = Code;
    LastSide = Side;
    LastMode = Mode;
    if (Code == "Display") {
        DisplayPage(Side);
        return;
    }

    // Keep a page of what was shown. A row that the page showed only in
    // part keeps only the lines shown, so the kept page stays one page.
    BookRowList savedPage;
    if (!BookPages.isEmpty()) {
        CurPage = (Side == "R" || Side == "C") ? int(BookPages.size()) - 1 : 0;
        const BookPage &page = BookPages[CurPage];
        for (int r = page.firstRow; r <= page.lastRow && r < BookRows.size(); ++r) {
            BookRow row = BookRows[r];
            if (IsFullPageSponsor(row) && row[BookCell::Voce] != "CAPITOLO")
                row[BookCell::Prezzo].clear(); // its picture is loaded again
            if ((r == page.firstRow && page.firstLine > 0) || r == page.lastRow)
                row[BookCell::Voce] = ShownText(row, r == page.firstRow ? page.firstLine : 0,
                                                r == page.lastRow ? page.lastLine : -1);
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
        for (const ChapterRow &chapter : std::as_const(ChapterList)) {
            if (chapter.key.size() != keyLength)
                continue;
            if (!Empty(Code) && chapter.key.mid(1, keyLength - 4) != Code)
                continue;
            BookRow entry;
            entry[BookCell::Articolo] = chapter.Code();
            entry[BookCell::Voce] = chapter.title;
            entry[BookCell::Manufatto] = Code;
            entry[BookCell::Tipo] = level;
            collection.append(entry);
            ++RowCounter;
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
        BookRows.append(ChapterItemRows(code));
        RowCounter = int(BookRows.size());
        ++CurPage;
    }

    m_loadedFrom = 0;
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
        first.append(std::move(second));
        if (keptFirst)
            BookRows = std::move(savedPage);
    }
    // The book start is paginated too, so that an index longer than a page
    // goes on to the next page instead of being cut.
    RowCounter = 0;
    UfcCalcoloPagine();
    DisplayPage(Side);
}

// The text of the lines first to last (-1: the last) of a row's layout.
QByteArray TBoock::ShownText(const BookRow &row, int first, int last)
{
    if (IsSponsor(row) || IsPageBreak(row))
        return row[BookCell::Voce];
    const JustLines lines = RowLines(row, PageWidth(), PageMeasurer(), FullItemFlag);
    if (last < 0 || last >= lines.size())
        last = int(lines.size()) - 1;
    if (first == 0 && last == lines.size() - 1)
        return row[BookCell::Voce];
    return JoinedLines(lines, first, last);
}

const BookRowList &TBoock::ChapterItemRows(const QByteArray &Code)
{
    auto cached = m_chapterRows.constFind(Code);
    if (cached != m_chapterRows.constEnd())
        return *cached;
    const BookRowList saved = std::exchange(BookRows, {});
    const int savedCounter = RowCounter;
    RowCounter = 0;
    Sqlite3Dataset &voci = Db.TbF2A;
    const int manufatto = voci.FieldNo("MANUFATTO");
    const ItemFields fields(Db);
    for (int r = FirstItemRow(Code); r >= 0 && r < voci.RecordCount(); ++r) {
        if (!voci.ViewAt(r, manufatto).startsWith(Code))
            break;
        voci.SetRecNo(r + 1);
        LoadVociCapitoli(Code, fields);
    }
    BookRowList rows = std::exchange(BookRows, saved);
    RowCounter = savedCounter;
    // The database does not change while it is open, so a chapter's rows
    // are read once; the cache is bounded so that a large book browsed
    // end to end does not end up held twice.
    m_cachedRows += int(rows.size());
    if (m_cachedRows > MaxCachedRows) {
        m_chapterRows.clear();
        m_cachedRows = int(rows.size());
    }
    return *m_chapterRows.insert(Code, std::move(rows));
}

// The first item of a chapter: Voci is sorted by MANUFATTO, so a binary
// search finds it. -1 when the chapter holds none.
int TBoock::FirstItemRow(const QByteArray &Code)
{
    Sqlite3Dataset &voci = Db.TbF2A;
    if (!voci.Active())
        return -1;
    const int manufatto = voci.FieldNo("MANUFATTO");
    int low = 0, high = voci.RecordCount();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (voci.ViewAt(mid, manufatto) < QByteArrayView(Code))
            low = mid + 1;
        else
            high = mid;
    }
    return low < voci.RecordCount() && voci.ViewAt(low, manufatto).startsWith(Code) ? low : -1;
}

void TBoock::LoadVociCapitoli(const QByteArray &Code, const ItemFields &Fields)
{
    Sqlite3Dataset &voci = Db.TbF2A;
    ++RowCounter;
    BookRow row;
    const QByteArray um = voci.AsString(Fields.um);
    if (um.startsWith("BANNER")) {
        row[BookCell::Categoria] = "SPONSOR";
        row[BookCell::Articolo] = "S" + um.mid(6, 1);
        row[BookCell::Voce] = voci.AsString(Fields.descrizione);
        row[BookCell::Mo] = voci.AsString(Fields.id);
        row[BookCell::Manufatto] = Code;
        row[BookCell::Tipo] = "4";
        BookRows.append(row);
        return;
    }
    const QByteArray categoria = voci.AsString(Fields.categoria);
    const QByteArray articolo = voci.AsString(Fields.articolo);
    const bool hasSubItems = voci.AsBoolean(Fields.tipoArt);
    if (!articolo.startsWith("TOS"))
        row[BookCell::Bracket] = UfcCodiceDei(voci.View(Fields.rigaEdit));
    row[BookCell::Categoria] = categoria;
    row[BookCell::Articolo] = articolo;
    row[BookCell::Voce] = voci.AsString(Fields.descrizione);
    if (um == "TESTO" || !hasSubItems)
        row[BookCell::Um] = um;
    if (!hasSubItems) {
        const double prezzo = voci.AsFloat(Fields.prezzo);
        const double mo = voci.AsFloat(Fields.manodopera);
        row[BookCell::Prezzo] = FormatOrEmpty(prezzo);
        row[BookCell::Mo] = mo != 0 ? FormatPrice(mo) : (prezzo != 0 ? QByteArray("---") : QByteArray());
    }
    row[BookCell::Manufatto] = Code;
    row[BookCell::Tipo] = "0";
    BookRows.append(row);
    if (!hasSubItems)
        return;

    // The sub-items follow their item, found through the index by item key.
    if (m_subItems.isEmpty())
        IndexSubItems();
    Sqlite3Dataset &sotto = Db.TbF2S;
    const QByteArray key = ItemKey(categoria, articolo);
    for (int r = m_subItems.value(SubItemIndexKey(categoria, articolo), sotto.RecordCount());
         r < sotto.RecordCount(); ++r) {
        if (ItemKey(sotto.ViewAt(r, Fields.subCategoria), sotto.ViewAt(r, Fields.subArticolo)) != key)
            break;
        ++RowCounter;
        BookRow sub;
        const QByteArrayView subUm = sotto.ViewAt(r, Fields.subUm);
        sub[BookCell::Sottoart] = sotto.ViewAt(r, Fields.subSottoart).toByteArray();
        sub[BookCell::Voce] = sotto.ViewAt(r, Fields.subDescrizione).toByteArray();
        sub[BookCell::Manufatto] = Code;
        if (subUm.startsWith("BANNER")) {
            sub[BookCell::Categoria] = "SPONSOR";
            sub[BookCell::Articolo] = "S" + subUm.toByteArray().mid(6, 1);
            sub[BookCell::Mo] = sotto.ViewAt(r, Fields.subId).toByteArray();
            sub[BookCell::Tipo] = "4";
        } else {
            double prezzo = 0, mo = 0;
            StrToFloatStrict(sotto.ViewAt(r, Fields.subPrezzo), prezzo);
            StrToFloatStrict(sotto.ViewAt(r, Fields.subManodopera), mo);
            sub[BookCell::Categoria] = sotto.ViewAt(r, Fields.subCategoria).toByteArray();
            sub[BookCell::Articolo] = sotto.ViewAt(r, Fields.subArticolo).toByteArray();
            sub[BookCell::Um] = subUm.toByteArray();
            sub[BookCell::Prezzo] = FormatPrice(prezzo);
            sub[BookCell::Mo] = mo != 0 ? FormatPrice(mo) : QByteArray("---");
            sub[BookCell::Tipo] = "0";
        }
        BookRows.append(sub);
    }
}

// The first sub-item of every item, by its category and article.
void TBoock::IndexSubItems()
{
    Sqlite3Dataset &sotto = Db.TbF2S;
    const int fCategoria = sotto.FieldNo("CATEGORIA"), fArticolo = sotto.FieldNo("ARTICOLO");
    for (int r = sotto.RecordCount() - 1; r >= 0; --r)
        m_subItems.insert(SubItemIndexKey(sotto.ViewAt(r, fCategoria), sotto.ViewAt(r, fArticolo)), r);
}

void TBoock::DisplayPage(const QByteArray &Side)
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
        if (Side == "L")
            CurPage = int(BookPages.size()) - 1;
        else if (Side == "R" || Side == "C")
            CurPage = 1;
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
    SqlQuery &query = Db.SQLCapitoli;
    query.Open(Db.SQL3CTariffa);
    QProgressBar *progress = m_host.ProgressBarOpen();
    const int p0 = progress ? progress->value() : 0;
    const int n = query.RecordCount();
    const int fArticolo = query.FieldNo("ARTICOLO"), fCapitoli = query.FieldNo("CAPITOLI");
    const int fBanner = query.FieldNo("BANNER");
    int k = 0;
    for (query.First(); !query.Eof(); query.Next()) {
        ++k;
        // A code and its picture go in together: a picture that cannot be
        // decoded is passed over like one of a type not accepted.
        const QImage picture = DecodePicture(query.Value(fCapitoli), query.Value(fBanner));
        if (!picture.isNull()) {
            iCapitoli.Add(picture);
            SponsorCodes.append(query.Value(fArticolo));
        }
        if (progress)
            progress->setValue(p0 + int(RoundToInt(k * 15.0 / n)));
        ProcessMessages();
    }
    query.Close();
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
