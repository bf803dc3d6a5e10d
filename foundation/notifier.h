#pragma once

// The way the program speaks to the user through message boxes and the
// beep. The program uses the Qt implementation; tests install a fake that
// records what would have been shown, so they never block on a dialog.

#include <QString>
#include <QStringList>

class Notifier {
public:
    virtual ~Notifier() = default;
    // A warning with an OK button; returns when the user closes it.
    virtual void Warning(const QString &title, const QString &text) = 0;
    // A plain message with an OK button.
    virtual void Message(const QString &title, const QString &text) = 0;
    // A question in an information box (the update check's notices) with
    // the given buttons, in order: the index of the button
    // chosen, or -1 when the box was closed without choosing one. The
    // button defaultButton, when there is one, answers the Enter key.
    virtual int Question(const QString &title, const QString &text, const QStringList &buttons,
                         int defaultButton = -1) = 0;
    virtual void Beep() = 0;
};

// Modal QMessageBox dialogs over the active window, texts shown as plain
// text (they may hold file names or database text).
class QtNotifier : public Notifier {
public:
    void Warning(const QString &title, const QString &text) override;
    void Message(const QString &title, const QString &text) override;
    int Question(const QString &title, const QString &text, const QStringList &buttons,
                 int defaultButton = -1) override;
    void Beep() override;
};

// The notifier in use: the one installed by SetNotifier, else the Qt one.
Notifier &notifier();
// Installs a notifier (not owned); nullptr goes back to the Qt one.
void SetNotifier(Notifier *n);
