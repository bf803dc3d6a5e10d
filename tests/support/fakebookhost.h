#pragma once

// A host for the book in tests: a work-folder number, a progress bar and a
// title, and a record of the Esc and close requests.

#include "bookhost.h"

#include <QProgressBar>

class FakeBookHost : public BookHost {
public:
    int WorkSlot() const override { return workSlot; }
    QProgressBar *ProgressBarOpen() override { return &progress; }
    QString TitleText() const override { return title; }
    void MnuEsciExClick() override { ++escapes; }
    void CloseRequest() override { ++closeRequests; }

    int workSlot = 1;
    QProgressBar progress;
    QString title = QStringLiteral("Calvenara Librenza 8.0.03");
    int escapes = 0;
    int closeRequests = 0;
};
