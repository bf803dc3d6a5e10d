/*
 * Tells book rows apart by the fixed marker texts in their cells, and reads a chapter's code from
 * its key. A sponsor's kind is its trimmed cell 8: BannerLines turns it into a height, and
 * IsInlineBanner reuses that height.
 */
#include "bookstate.h"

#include "clipunit.h"

#include <algorithm>

QByteArray ChapterRow::Code() const
{
    return CodeView().toByteArray();
}

QByteArrayView ChapterRow::CodeView() const
{
    QByteArrayView code = QByteArrayView(key);
    // Drops the flag byte, keeps at most nine bytes, then trims trailing blanks: key "1AB  " gives
    // "AB".
    code = code.sliced(std::min<qsizetype>(1, code.size()));
    code = code.first(std::min<qsizetype>(9, code.size()));
    while (code.endsWith(' '))
        code.chop(1);
    return code;
}

bool IsPageBreak(const BookRow &row)
{
    return row[BookCell::Saltopagina] == "SALTOPAGINA";
}

bool IsSponsor(const BookRow &row)
{
    return row[BookCell::Categoria] == "SPONSOR";
}

bool IsFullPageSponsor(const BookRow &row)
{
    return IsSponsor(row) && AllTrim(row[BookCell::Articolo]) == "S4";
}

bool IsTextRow(const BookRow &row)
{
    return row[BookCell::Um] == "TESTO";
}

bool IsEmptyPageRow(const BookRow &row)
{
    return IsTextRow(row) && AllTrim(row[BookCell::Voce]) == "PAGINA VUOTA";
}

int BannerLines(const BookRow &row)
{
    if (!IsSponsor(row))
        return 0;
    const QByteArray kind = AllTrim(row[BookCell::Articolo]);
    // "S4" gives 0, so a full-page sponsor never counts as an in-line banner.
    return kind == "S1" ? 2 : kind == "S2" ? 4 : kind == "S3" ? 8 : 0;
}

bool IsInlineBanner(const BookRow &row)
{
    return BannerLines(row) != 0;
}

bool IsContinuation(const BookRow &row)
{
    // Any text in cell 5 marks a row kept from the page before, even without "VOCEPART2".
    return row[BookCell::Categoria] == "VOCEPART2" || !row[BookCell::Rest].isEmpty();
}
