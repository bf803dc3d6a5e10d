#pragma once

// A host for the book in tests: a work-folder number, a progress bar and a
// title, a record of the Esc and close requests, and the pauses of an
// opening, one of which may ask to stop.

#include "bookhost.h"

#include <QCoreApplication>
#include <QProgressBar>

class FakeBookHost : public BookHost {
public:
    int WorkSlot() const override { return workSlot; }
    QProgressBar *ProgressBarOpen() override { return &progress; }
    QString TitleText() const override { return title; }
    void MnuEsciExClick() override { ++escapes; }
    void CloseRequest() override { ++closeRequests; }
    // Lets the events through; asks to stop at the pause numbered stopAt.
    bool PauseInOpening() override
    {
        QCoreApplication::processEvents();
        return ++pauses == stopAt;
    }

    int workSlot = 1;
    QProgressBar progress;
    QString title = QStringLiteral("Calvenara Librenza 8.0.03");
    int escapes = 0;
    int closeRequests = 0;
    int pauses = 0;
    int stopAt = 0; // never
};
