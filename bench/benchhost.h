#pragma once

// The book's host in the bench: a work folder and a progress bar, nothing else.

#include "bookhost.h"
#include "tboock.h"

#include <QProgressBar>

class BenchHost : public BookHost {
public:
    explicit BenchHost(int slot) : m_slot(slot) {}
    int WorkSlot() const override { return m_slot; }
    QProgressBar *ProgressBarOpen() override { return &m_progress; }
    QString TitleText() const override { return {}; }
    void MnuEsciExClick() override {}
    void CloseRequest() override {}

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
