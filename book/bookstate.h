#pragma once

// The book's rows, pages and chapter list.

#include <QByteArray>
#include <QList>
#include <array>

// One row of the book: 16 texts, cell k going to grid column k.
//  0 its place among the rows of its load (hidden)
//  1 "SALTOPAGINA" on a page break     2 bracket code of the heading
//  4 the whole cleaned text of a row kept in part from the page before a
//    load, whose cell 10 holds only the lines that page showed; in a page
//    grid, of every row laid out in lines (hidden)
//  5 "1" on the rest of a row begun on the page before a load, kept from
//    that page: the row keeps its category in cell 7 (hidden)
//  7 CATEGORIA or "SPONSOR"            8 ARTICOLO, banner kind "S1".."S4" or index code
//  9 SOTTOART                         10 description, link tags or title
// 11 unit ("TESTO": explanatory text) 12 price, or a picture's index
// 13 labour share, or a record's ID   14 code of the chapter loaded
// 15 "0" item, "4" sponsor/break, "1".."3" index level
using BookRow = std::array<QByteArray, 16>;
using BookRowList = QList<BookRow>;

// A page: number from 1, first row, first line shown of it, last row,
// last line shown of it.
struct BookPage {
    int number = 0;
    int firstRow = 0;
    int firstLine = 0;
    int lastRow = 0;
    int lastLine = 0;
    bool operator==(const BookPage &) const = default;
};
using BookPageList = QList<BookPage>;

// A chapter: key ("1"/"2" flag followed by the code), title, flag.
struct ChapterRow {
    QByteArray key;
    QByteArray title;
    QByteArray flag;
    // The chapter's code: the key without its flag character.
    QByteArray Code() const;
    // The same, read in place.
    QByteArrayView CodeView() const;
};
using ChapterRowList = QList<ChapterRow>;

namespace BookCell {
inline constexpr int Place = 0, Saltopagina = 1, Bracket = 2, WholeText = 4, Rest = 5, Categoria = 7, Articolo = 8, Sottoart = 9, Voce = 10,
                     Um = 11, Prezzo = 12, Mo = 13, Manufatto = 14, Tipo = 15;
}

// Row kinds as the book tells them apart.
bool IsPageBreak(const BookRow &row);
bool IsSponsor(const BookRow &row);     // cell 7 "SPONSOR"
bool IsFullPageSponsor(const BookRow &row); // a sponsor whose trimmed cell 8 is "S4"
bool IsTextRow(const BookRow &row);     // cell 11 "TESTO"
// The blank row of an empty page: a text row whose cell 10 is "PAGINA VUOTA".
bool IsEmptyPageRow(const BookRow &row);
bool IsInlineBanner(const BookRow &row); // a sponsor whose trimmed cell 8 is "S1", "S2" or "S3"
// The rest of a row whose beginning lies on another page: a grid row
// marked "VOCEPART2" in cell 7, or the rest of a row kept from the page
// before a load (cell 5), wherever it shows. It is drawn without its code
// and passed over by the search.
bool IsContinuation(const BookRow &row);
// The lines an in-line banner is tall: 2, 4 or 8 for "S1", "S2", "S3";
// 0 for any other row.
int BannerLines(const BookRow &row);
// An item or sub-item whose unit is "BANNER<kind>" is a banner; its row's
// cell 8 is "S<kind>".
inline bool IsBannerUnit(QByteArrayView um)
{
    return um.startsWith("BANNER");
}
inline QByteArray BannerCode(QByteArrayView um)
{
    return "S" + um.toByteArray().mid(6, 1);
}
