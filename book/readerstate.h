#pragma once

// What the reader sees in the book: the rows laid out and their pages at
// the sizes of the book area, the spread, the page active and the current
// rows, the chapter loaded and the chapter tree with its open branches.
// Kept before a search walk or the opening of another list, it puts the
// book back as it was: after a walk that finds nothing, and after an
// opening that fails, once the same list has been read again.

#include "pagegrid.h"
#include "tboock.h"

#include <QSize>

class TBoock::ReaderState {
public:
    explicit ReaderState(const TBoock &book);
    void Restore(TBoock &book) const;

private:
    BookRowList m_rows;
    BookPageList m_pages;
    PageColumns m_columns;
    int m_fontSize;
    BookRowList m_index[3];
    ImageList m_pictures;
    PageCounter m_counter;
    int m_curPage, m_activeSide, m_rowCounter;
    QByteArray m_lastCode, m_lastSide;
    int m_lastMode;
    int m_loadedFrom;
    QSize m_laidOutSize;
    PageGrid::State m_left, m_right;
    // The chapter tree's node by the chapter it stands for: the tree may
    // have been built again.
    int m_node;
    QList<bool> m_expanded;
    int m_scroll;
};
