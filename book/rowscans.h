#pragma once

// Scans over a string grid whose rows carry a marker "(i)" in column 14 and
// a row type in column 15: the first body row after the header rows, and
// the last footer row. Row 0 is the grid's title row and is never looked
// at; a cell the grid does not have reads as empty.

class QTableWidget;

// The first row from 1 on that is neither a header row ("INTESTAZIONE",
// "HEADER", or "NOTA" with "0" in column 16) nor hidden (height 0); 1 when
// there is none.
int UfcRowHeader(const QTableWidget &Grid);

// The last "FOOTER" row; the grid's last row when there is none.
int UfcRowFooter(const QTableWidget &Grid);
