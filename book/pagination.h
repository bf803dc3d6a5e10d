#pragma once

// Breaking the book's rows into pages that fit a page grid.

#include "booklayout.h"

struct PageGeometry {
    PageColumns columns; // the widths the rows are laid out at
    int height = 0;     // the page grid's client height
    int lineHeight = 1; // LineHeight
    bool lAll = false;  // every row shown whole
    ShowSettings settings;
};

// The pages of the rows. Rows are measured in whole lines; in-line banners
// take 2, 4 or 8 lines and are never split; a page break ends its page; a
// full-page sponsor gets a page of its own after the page that is open when
// it is met. rowsPlaced counts the rows looked at.
BookPageList UfcCalcoloPagine(const BookRowList &rows, const PageGeometry &geometry, const TextMeasurer &measurer,
                              int *rowsPlaced = nullptr);
