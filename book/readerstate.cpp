#include "readerstate.h"

#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

TBoock::ReaderState::ReaderState(const TBoock &book)
    : m_rows(book.BookRows)
    , m_pages(book.BookPages)
    , m_columns(book.Columns)
    , m_fontSize(book.BaseFontSize)
    , m_index{book.IndexRows1, book.IndexRows2, book.IndexRows3}
    , m_pictures(book.iSponsorA4)
    , m_counter(book.TrackBarPagine)
    , m_curPage(book.CurPage)
    , m_activeSide(book.ActiveSide)
    , m_rowCounter(book.RowCounter)
    , m_lastCode(book.LastCode)
    , m_lastSide(book.LastSide)
    , m_lastMode(book.LastMode)
    , m_loadedFrom(book.m_loadedFrom)
    , m_laidOutSize(book.m_laidOutSize)
    , m_left(book.StringGridLibroLeft->SaveState())
    , m_right(book.StringGridLibroRight->SaveState())
    , m_node(NodeIndex(book.TreeViewCapitoli->currentItem()))
    , m_scroll(book.TreeViewCapitoli->verticalScrollBar()->value())
{
    for (QTreeWidgetItemIterator it(book.TreeViewCapitoli); *it; ++it)
        m_expanded.append((*it)->isExpanded());
}

void TBoock::ReaderState::Restore(TBoock &book) const
{
    book.BookRows = m_rows;
    book.BookPages = m_pages;
    // A chapter laid out since may have taken another font size.
    if (book.BaseFontSize != m_fontSize)
        book.UseFontSize(m_fontSize);
    book.UseColumns(m_columns);
    book.IndexRows1 = m_index[0];
    book.IndexRows2 = m_index[1];
    book.IndexRows3 = m_index[2];
    book.iSponsorA4 = m_pictures;
    book.TrackBarPagine = m_counter;
    book.CurPage = m_curPage;
    book.ActiveSide = m_activeSide;
    book.RowCounter = m_rowCounter;
    book.LastCode = m_lastCode;
    book.LastSide = m_lastSide;
    book.LastMode = m_lastMode;
    book.m_loadedFrom = m_loadedFrom;
    book.StringGridLibroLeft->RestoreState(m_left);
    book.StringGridLibroRight->RestoreState(m_right);
    book.m_laidOutSize = m_laidOutSize;
    // Selecting the node lets the event loop run: the pages are whole by then.
    QTreeWidget *tree = book.TreeViewCapitoli;
    tree->setCurrentItem(book.NodeOf(m_node));
    qsizetype i = 0;
    for (QTreeWidgetItemIterator it(tree); *it && i < m_expanded.size(); ++it)
        (*it)->setExpanded(m_expanded[i++]);
    tree->verticalScrollBar()->setValue(m_scroll);
    // The rows are laid out at the size they were; a book area of another
    // size by now has them laid out again once it settles.
    if (book.PnlResize->size() != m_laidOutSize)
        book.m_settle.start();
    if (book.isVisible())
        book.ActiveGrid()->setFocus();
}
