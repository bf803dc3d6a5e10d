#pragma once

// A chooser for tests: installs itself while it lives, records every file
// and folder dialog instead of showing it, and answers from a queue (a
// cancel, an empty text, once the queue is empty).

#include "chooser.h"

#include <QList>
#include <QString>
#include <QStringList>

class FakeChooser : public Chooser {
public:
    struct Asked {
        bool folder; // the folder dialog, else the file dialog
        QString title;
        QString start;
        QString filter;
    };

    FakeChooser() { SetChooser(this); }
    ~FakeChooser() override { SetChooser(nullptr); }
    FakeChooser(const FakeChooser &) = delete;
    FakeChooser &operator=(const FakeChooser &) = delete;

    QString OpenFile(const QString &title, const QString &folder, const QString &filter) override
    {
        asked.append({false, title, folder, filter});
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QString Folder(const QString &title, const QString &folder) override
    {
        asked.append({true, title, folder, {}});
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }

    QStringList answers;
    QList<Asked> asked;
};
