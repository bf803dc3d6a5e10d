#pragma once

// A notifier for tests: installs itself while it lives, records every
// message box and beep instead of showing them, and answers questions from
// a queue (-1, "closed without choosing", once the queue is empty).

#include "notifier.h"

#include <QList>
#include <QString>
#include <QStringList>

class FakeNotifier : public Notifier {
public:
    enum class Kind { Warning, Message, Question };
    struct Shown {
        Kind kind;
        QString title;
        QString text;
        QStringList buttons;
        int defaultButton = -1;
    };

    FakeNotifier() { SetNotifier(this); }
    ~FakeNotifier() override { SetNotifier(nullptr); }
    FakeNotifier(const FakeNotifier &) = delete;
    FakeNotifier &operator=(const FakeNotifier &) = delete;

    void Warning(const QString &title, const QString &text) override
    {
        shown.append({Kind::Warning, title, text, {}});
    }
    void Message(const QString &title, const QString &text) override
    {
        shown.append({Kind::Message, title, text, {}});
    }
    int Question(const QString &title, const QString &text, const QStringList &buttons,
                 int defaultButton = -1) override
    {
        shown.append({Kind::Question, title, text, buttons, defaultButton});
        return answers.isEmpty() ? -1 : answers.takeFirst();
    }
    void Beep() override { ++beeps; }

    QList<Shown> shown;
    QList<int> answers; // the button indexes that the next questions get
    int beeps = 0;
};
