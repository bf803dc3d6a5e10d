#pragma once

// The book's host in the bench (a work folder and a progress bar, nothing
// else) and the steps every bench takes to put a book frame on screen.

#include "bookhost.h"
#include "extend.h"
#include "tboock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>

class BenchHost : public BookHost {
public:
    explicit BenchHost(int slot) : m_slot(slot) {}
    int WorkSlot() const override { return m_slot; }
    QProgressBar *ProgressBarOpen() override { return &m_progress; }
    QString TitleText() const override { return {}; }
    void MnuEsciExClick() override {}
    void CloseRequest() override {}
    bool PauseInOpening() override { return false; }

private:
    int m_slot;
    QProgressBar m_progress;
};

// Opens the list in the work folder up to its chapter tree, as the shell does.
inline void OpenUpToChapters(TBoock &book)
{
    for (int code : {BookCmdInit, BookCmdOpenDatabase, BookCmdBuildChapters})
        book.Send(code);
}

// Shows the book on screen and activates it on the book start, as the shell
// does after an opening. The frame holds two pages of pageSize with the
// chapter panel, the spine and the bars around them; an invalid size gives
// a 1400 x 900 frame.
inline void ShowOnScreen(TBoock &book, QSize pageSize)
{
    book.resize(pageSize.isValid() ? QSize(268 + 2 * (pageSize.width() + 26) + 64 + 12, pageSize.height() + 64)
                                   : QSize(1400, 900));
    book.show();
    QApplication::processEvents();
    if (pageSize.isValid()) {
        // The frame's parts around the pages as they came out: the pages
        // take what is left of the width, in two.
        book.Send(BookCmdRelayout);
        book.resize(book.width() - 2 * (book.PageWidth() - pageSize.width()), book.height());
        QApplication::processEvents();
    }
    // The program's own window has activated its book already: this one is
    // a book just opened, laid out and then activated.
    lActivateCerca = false;
    book.Send(BookCmdRelayout);
    book.Send(BookCmdActivate);
}

// The milliseconds since the timer started; it starts again.
inline double Elapsed(QElapsedTimer &timer)
{
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    return ms;
}
