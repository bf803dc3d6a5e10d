#pragma once

// What the book needs of the window that hosts it. The main window
// implements it; tests use a fake.

#include <QString>

class QProgressBar;

class BookHost {
public:
    virtual ~BookHost() = default;
    // The number of the work folder that holds the open price list.
    virtual int WorkSlot() const = 0;
    // The progress bar that the book advances while it loads pictures.
    virtual QProgressBar *ProgressBarOpen() = 0;
    // The window's title text, which names the open file.
    virtual QString TitleText() const = 0;
    // The Esc command of the main window.
    virtual void MnuEsciExClick() = 0;
    // Asks the main window to close.
    virtual void CloseRequest() = 0;
};
