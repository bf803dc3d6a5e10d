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
    // Called between the steps of the book's long work while a price list
    // opens (its conversion, migration, chapters and first chapter): the
    // window repaints, taking in only what can stop the opening (Esc, the
    // close button, the book's own progress window). True once the opening
    // is asked to stop. Outside an opening it does nothing and gives false.
    virtual bool PauseInOpening() = 0;
};
